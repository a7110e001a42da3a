/*
 * Holds display settings, a video memory count and the primary surface pointer, each read or
 * changed under one mutex. That mutex is not recursive, so a method must not call another locking
 * method while holding it. Memory is only counted here, not allocated: what TakeVideoMemory adds,
 * ReturnVideoMemory must subtract with the same size.
 */
#include "CPlDDrawDevice.h"

#include "CPlDDrawHooks.h"
#include "CPlPresenter.h"
#include "dx/DDraw.h"

CPlDDrawDevice::~CPlDDrawDevice()
{
    CPlPresenter::Get().Detach(this);
}

BOOL CPlDDrawDevice::TakeVideoMemory(DWORD dwBytes)
{
    if (CPlDDrawHooks::IsVideoMemoryRefused()) {
        return FALSE;
    }
    DWORD dwCap = CPlDDrawHooks::VideoMemoryCap();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compared by subtraction because a sum could wrap: with a cap of 1000 and 900 used, 200 more
    // is refused as 900 > 800. The first test keeps dwCap - dwBytes from going below zero.
    if (dwCap != 0xFFFFFFFFu && (dwBytes > dwCap || m_dwVideoMemoryUsed > dwCap - dwBytes)) {
        return FALSE;
    }
    m_dwVideoMemoryUsed += dwBytes; // may wrap without a cap: only the capped sum matters
    return TRUE;
}

void CPlDDrawDevice::ReturnVideoMemory(DWORD dwBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dwVideoMemoryUsed -= dwBytes;
}

void CPlDDrawDevice::VideoMemory(DWORD* pdwTotal, DWORD* pdwFree)
{
    DWORD dwCap = CPlDDrawHooks::IsVideoMemoryRefused() ? 0 : CPlDDrawHooks::VideoMemoryCap();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (pdwTotal != nullptr) {
        *pdwTotal = dwCap;
    }
    if (pdwFree != nullptr) {
        *pdwFree = dwCap == 0xFFFFFFFFu   ? dwCap
            : dwCap > m_dwVideoMemoryUsed ? dwCap - m_dwVideoMemoryUsed
                                          : 0;
    }
}

void CPlDDrawDevice::SetCooperativeLevel(HWND hWnd, DWORD dwFlags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hWnd = hWnd;
    m_dwCooperativeFlags = dwFlags;
    m_bCooperativeSet = TRUE;
}

BOOL CPlDDrawDevice::HasCooperativeLevel()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bCooperativeSet;
}

BOOL CPlDDrawDevice::IsExclusive()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bCooperativeSet && (m_dwCooperativeFlags & DDSCL_EXCLUSIVE) != 0;
}

HWND CPlDDrawDevice::CooperativeWindow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hWnd;
}

void CPlDDrawDevice::SetMode(
    DWORD dwWidth, DWORD dwHeight, DWORD dwBpp, DWORD dwRefreshRate, BOOL bFullScreen)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bModeSet = TRUE;
    m_dwWidth = dwWidth;
    m_dwHeight = dwHeight;
    m_dwBpp = dwBpp;
    m_dwRefreshRate = dwRefreshRate;
    // Stays set across mode changes until ClearMode, so a later call with FALSE does not lose the
    // fact that the window was put in full screen.
    m_bFullScreen = m_bFullScreen || bFullScreen;
}

BOOL CPlDDrawDevice::ClearMode(HWND* phWnd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    BOOL bFullScreen = m_bFullScreen;
    *phWnd = m_hWnd;
    m_bModeSet = FALSE;
    m_dwWidth = 0;
    m_dwHeight = 0;
    // Without a mode the depth is 16 again, as at construction, so SurfaceFormat still has a depth
    // to work with.
    m_dwBpp = 16;
    m_dwRefreshRate = 0;
    m_bFullScreen = FALSE;
    return bFullScreen;
}

CPlPixelFormat CPlDDrawDevice::SurfaceFormat()
{
    // Depth takes the lock itself, so none is held here.
    DWORD dwBpp = Depth();
    CPlPixelFormat format;
    CPlPixelFormat::ForDepth(dwBpp, CPlDDrawHooks::IsRgb555(), &format);
    return format;
}

BOOL CPlDDrawDevice::FullScreenMode(DWORD* pdwWidth, DWORD* pdwHeight, DWORD* pdwRefreshRate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bModeSet || !m_bFullScreen) {
        return FALSE;
    }
    *pdwWidth = m_dwWidth;
    *pdwHeight = m_dwHeight;
    *pdwRefreshRate = m_dwRefreshRate;
    return TRUE;
}

DWORD CPlDDrawDevice::Depth()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dwBpp;
}

BOOL CPlDDrawDevice::SetPrimary(CPlDDrawSurface* pPrimary)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second primary is refused, even the same surface again, until ClearPrimary.
    if (m_pPrimary != nullptr) {
        return FALSE;
    }
    m_pPrimary = pPrimary;
    return TRUE;
}

void CPlDDrawDevice::ClearPrimary(CPlDDrawSurface* pPrimary)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the registered surface can clear the entry; a call from another one changes nothing.
    if (m_pPrimary == pPrimary) {
        m_pPrimary = nullptr;
    }
}
