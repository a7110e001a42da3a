/*
 * Keeps one process-wide set of test controls for the sound layer: a result with a countdown per
 * call kind, a loopback flag and one supplied DirectSound object. Inject arms a call kind, and
 * TakeInjection uses up one count each time it hands the result out. One mutex guards the
 * injections and the supplied pointer; the loopback flag is a separate atomic, read without that
 * lock.
 */
#include "CPlDSoundHooks.h"

#include <atomic>
#include <mutex>

namespace {

struct Injection {
    HRESULT m_hr = DS_OK;
    UINT m_nLeft = 0;
};

struct HookState {
    std::mutex m_mutex;
    Injection m_aInjections[PLDSOUND_CALL_COUNT];
    LPDIRECTSOUND m_pSupplied = nullptr;
};

HookState& State()
{
    // Allocated on first use and not deleted, so a call made while static objects are being
    // destroyed still finds a live mutex.
    static HookState* s_pState = new HookState;
    return *s_pState;
}

std::atomic<bool> g_bLoopback { false };

bool IsValidCall(PlDSoundCall eCall)
{
    return eCall >= 0 && eCall < PLDSOUND_CALL_COUNT;
}

} // namespace

BOOL CPlDSoundHooks::TakeInjection(PlDSoundCall eCall, HRESULT* phr)
{
    if (!IsValidCall(eCall)) {
        return FALSE;
    }
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    Injection& injection = state.m_aInjections[eCall];
    if (injection.m_nLeft == 0) {
        return FALSE;
    }
    // After Inject with nTimes 2, two calls get the result; the third returns FALSE and leaves
    // *phr untouched.
    --injection.m_nLeft;
    *phr = injection.m_hr;
    return TRUE;
}

void CPlDSoundHooks::Inject(PlDSoundCall eCall, HRESULT hr, UINT nTimes)
{
    if (!IsValidCall(eCall)) {
        return;
    }
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    state.m_aInjections[eCall].m_hr = hr;
    state.m_aInjections[eCall].m_nLeft = nTimes;
}

UINT CPlDSoundHooks::Pending(PlDSoundCall eCall)
{
    if (!IsValidCall(eCall)) {
        return 0;
    }
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    return state.m_aInjections[eCall].m_nLeft;
}

void CPlDSoundHooks::SetLoopback(BOOL bLoopback)
{
    g_bLoopback = bLoopback != FALSE;
}

BOOL CPlDSoundHooks::IsLoopback()
{
    return g_bLoopback ? TRUE : FALSE;
}

void CPlDSoundHooks::Supply(LPDIRECTSOUND pDirectSound)
{
    // The new reference is taken before the old one is dropped, so supplying the object already
    // held cannot destroy it in between.
    if (pDirectSound != nullptr) {
        pDirectSound->AddRef();
    }
    LPDIRECTSOUND pOld = nullptr;
    {
        HookState& state = State();
        std::lock_guard<std::mutex> lock(state.m_mutex);
        pOld = state.m_pSupplied;
        state.m_pSupplied = pDirectSound;
    }
    // Released outside the lock: the object's last release may run code of its own.
    if (pOld != nullptr) {
        pOld->Release();
    }
}

LPDIRECTSOUND CPlDSoundHooks::TakeSupplied()
{
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    if (state.m_pSupplied != nullptr) {
        // Added under the lock; otherwise a concurrent Supply could release the object between the
        // read and the AddRef.
        state.m_pSupplied->AddRef();
    }
    return state.m_pSupplied;
}

void CPlDSoundHooks::Reset()
{
    // Supply locks the mutex itself, and the mutex is not recursive, so this call has to come
    // before the lock below.
    Supply(nullptr);
    g_bLoopback = false;
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.m_mutex);
    for (Injection& injection : state.m_aInjections) {
        injection = Injection();
    }
}
