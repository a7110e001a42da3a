/*
 * Holds the process-wide switches that tests set and the surface code reads back. Settings, armed
 * results and the last picture sit in one HookState behind one mutex; the present counter and two
 * flags are atomics outside it, so reading them never waits. A test arms a result with Inject, and
 * a surface call such as Flip asks TakeInjection before its real work and returns that result
 * instead. Pictures go the other way: RecordPresent stores one and PresentedFrame hands it out.
 */
#include "CPlDDrawHooks.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "CPlFrameConverter.h"
#include "dx/DDraw.h"

namespace {

struct Injection {
    HRESULT m_hr = DD_OK;
    // Calls that still get m_hr; 0 means nothing is armed, whatever m_hr holds.
    UINT m_nLeft = 0;
};

struct HookState {
    std::mutex m_mutex;
    Injection m_aInjections[PLDDRAW_CALL_COUNT];
    BOOL m_bRefuseVideoMemory = FALSE;
    DWORD m_dwVideoMemoryCap = 0xFFFFFFFFu;
    // Kept apart from m_modes so that a supplied but empty list differs from no list at all.
    BOOL m_bModesSet = FALSE;
    std::vector<PlDDrawMode> m_modes;
    HRESULT m_hrCooperative = DD_OK;
    std::vector<DWORD> m_frame;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    BOOL m_bFrameKept = FALSE;
};

// Made on first use and never deleted, so a call during static destruction still finds a live
// mutex and state.
HookState& State()
{
    static HookState* s_pState = new HookState;
    return *s_pState;
}

std::atomic<bool> g_bRgb555 { false };
// Presents are counted always, their pictures copied only while a test asks: the copy of every
// frame under the lock would cost the game a share of each frame.
std::atomic<UINT> g_nPresents { 0 };
std::atomic<bool> g_bKeepFrames { false };

bool IsValidCall(PlDDrawCall eCall)
{
    return eCall >= 0 && eCall < PLDDRAW_CALL_COUNT;
}

} // namespace

// Test and decrement happen under one lock, so two threads can't both use up the last injection.
// After Inject with nTimes 2, the next two calls get the result and the third runs normally. *phr
// is written only with TRUE.
BOOL CPlDDrawHooks::TakeInjection(PlDDrawCall eCall, HRESULT* phr)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    Injection& injection = state.m_aInjections[eCall];
    if (injection.m_nLeft == 0) {
        return FALSE;
    }
    --injection.m_nLeft;
    *phr = injection.m_hr;
    return TRUE;
}

// Replaces what was armed for the call rather than adding to it; nTimes 0 disarms it. An eCall
// outside the table is ignored.
void CPlDDrawHooks::Inject(PlDDrawCall eCall, HRESULT hr, UINT nTimes)
{
    if (!IsValidCall(eCall)) {
        return;
    }
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_aInjections[eCall].m_hr = hr;
    state.m_aInjections[eCall].m_nLeft = nTimes;
}

UINT CPlDDrawHooks::Pending(PlDDrawCall eCall)
{
    if (!IsValidCall(eCall)) {
        return 0;
    }
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    return state.m_aInjections[eCall].m_nLeft;
}

void CPlDDrawHooks::SetRefuseVideoMemory(BOOL bRefuse)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_bRefuseVideoMemory = bRefuse;
}

void CPlDDrawHooks::SetVideoMemoryCap(DWORD dwBytes)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_dwVideoMemoryCap = dwBytes;
}

BOOL CPlDDrawHooks::IsVideoMemoryRefused()
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    return state.m_bRefuseVideoMemory;
}

DWORD CPlDDrawHooks::VideoMemoryCap()
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    return state.m_dwVideoMemoryCap;
}

void CPlDDrawHooks::SetModes(const PlDDrawMode* pModes, UINT nModes)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_bModesSet = TRUE;
    // A null pModes gives an empty list, whatever nModes says; Modes still answers TRUE then, with
    // no modes.
    state.m_modes.assign(pModes, pModes + (pModes != nullptr ? nModes : 0));
}

BOOL CPlDDrawHooks::Modes(std::vector<PlDDrawMode>* pModes)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (!state.m_bModesSet) {
        return FALSE;
    }
    *pModes = state.m_modes;
    return TRUE;
}

void CPlDDrawHooks::SetCooperativeRefusal(HRESULT hr)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_hrCooperative = hr;
}

HRESULT CPlDDrawHooks::CooperativeRefusal()
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    return state.m_hrCooperative;
}

void CPlDDrawHooks::SetRgb555(BOOL bRgb555)
{
    g_bRgb555 = bRgb555 != FALSE;
}

BOOL CPlDDrawHooks::IsRgb555()
{
    return g_bRgb555 ? TRUE : FALSE;
}

void CPlDDrawHooks::CountPresent()
{
    g_nPresents.fetch_add(1, std::memory_order_relaxed);
}

BOOL CPlDDrawHooks::KeepsFrames()
{
    return g_bKeepFrames.load(std::memory_order_relaxed) ? TRUE : FALSE;
}

void CPlDDrawHooks::SetKeepFrames(BOOL bKeep)
{
    g_bKeepFrames = bKeep != FALSE;
}

void CPlDDrawHooks::RecordPresent(
    const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight, const CPlPixelFormat& format)
{
    // Checked before the lock, so a call costs one atomic load while pictures aren't kept; the
    // size test also keeps negative values out of the size_t product below.
    if (!KeepsFrames() || nWidth <= 0 || nHeight <= 0) {
        return;
    }
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_frame.resize(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
    CPlFrameConverter::Convert(pSrc, lPitch, nWidth, nHeight, format, state.m_frame.data());
    state.m_nFrameWidth = nWidth;
    state.m_nFrameHeight = nHeight;
    state.m_bFrameKept = TRUE;
}

BOOL CPlDDrawHooks::PresentedFrame(DWORD* pdwPixels, UINT nCapacity, UINT* pnWidth, UINT* pnHeight)
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    // Stays TRUE after SetKeepFrames(FALSE), so the last picture can be read until Reset.
    if (!state.m_bFrameKept) {
        return FALSE;
    }
    if (pdwPixels != nullptr) {
        // nCapacity counts pixels, not bytes. For a 640 x 480 picture and a capacity of 100, the
        // first 100 of 307200 pixels are copied, while the size reported below is still the full
        // one; a null pdwPixels asks for the size alone.
        std::copy_n(state.m_frame.begin(), std::min<size_t>(nCapacity, state.m_frame.size()), pdwPixels);
    }
    if (pnWidth != nullptr) {
        *pnWidth = static_cast<UINT>(state.m_nFrameWidth);
    }
    if (pnHeight != nullptr) {
        *pnHeight = static_cast<UINT>(state.m_nFrameHeight);
    }
    return TRUE;
}

UINT CPlDDrawHooks::PresentCount()
{
    return g_nPresents.load(std::memory_order_relaxed);
}

void CPlDDrawHooks::Reset()
{
    HookState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.m_mutex);
        for (Injection& injection : state.m_aInjections) {
            injection = Injection();
        }
        state.m_bRefuseVideoMemory = FALSE;
        state.m_dwVideoMemoryCap = 0xFFFFFFFFu;
        state.m_bModesSet = FALSE;
        state.m_modes.clear();
        state.m_hrCooperative = DD_OK;
        state.m_frame.clear();
        state.m_frame.shrink_to_fit();
        state.m_nFrameWidth = 0;
        state.m_nFrameHeight = 0;
        state.m_bFrameKept = FALSE;
    }
    g_nPresents = 0;
    g_bKeepFrames = false;
    g_bRgb555 = false;
}
