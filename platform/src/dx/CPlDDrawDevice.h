// The state one DirectDraw object shares with its surfaces: the cooperative level, the display
// mode, the video memory in use and the primary surface. Surfaces keep it alive, so they may
// outlive the object. Guarded by its own lock; any thread.
#pragma once

#include <mutex>

#include "CPlPixelFormat.h"
#include "PlTypes.h"

class CPlDDrawSurface;

class CPlDDrawDevice {
public:
    CPlDDrawDevice() = default;
    ~CPlDDrawDevice();
    CPlDDrawDevice(const CPlDDrawDevice&) = delete;
    CPlDDrawDevice& operator=(const CPlDDrawDevice&) = delete;

    // Video memory: TRUE when dwBytes more fit the budget (and they are taken).
    BOOL TakeVideoMemory(DWORD dwBytes);
    void ReturnVideoMemory(DWORD dwBytes);
    // The budget (0xFFFFFFFF: none) and what is left.
    void VideoMemory(DWORD* pdwTotal, DWORD* pdwFree);

    void SetCooperativeLevel(HWND hWnd, DWORD dwFlags);
    BOOL HasCooperativeLevel();
    BOOL IsExclusive();
    HWND CooperativeWindow();

    // The mode set by SetDisplayMode (bFullScreen: the window was put in full screen).
    void SetMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp, DWORD dwRefreshRate, BOOL bFullScreen);
    // Forgets the mode; TRUE when the window was in full screen because of it.
    BOOL ClearMode(HWND* phWnd);
    // The format new surfaces take.
    CPlPixelFormat SurfaceFormat();
    // TRUE in full screen with the mode's size and refresh rate.
    BOOL FullScreenMode(DWORD* pdwWidth, DWORD* pdwHeight, DWORD* pdwRefreshRate);
    DWORD Depth();

    // The primary surface (one at a time).
    BOOL SetPrimary(CPlDDrawSurface* pPrimary);
    void ClearPrimary(CPlDDrawSurface* pPrimary);

private:
    std::mutex m_mutex;
    DWORD m_dwVideoMemoryUsed = 0;
    HWND m_hWnd = NULL;
    DWORD m_dwCooperativeFlags = 0;
    BOOL m_bCooperativeSet = FALSE;
    BOOL m_bModeSet = FALSE;
    DWORD m_dwWidth = 0;
    DWORD m_dwHeight = 0;
    DWORD m_dwBpp = 16;
    DWORD m_dwRefreshRate = 0;
    BOOL m_bFullScreen = FALSE;
    CPlDDrawSurface* m_pPrimary = nullptr;
};
