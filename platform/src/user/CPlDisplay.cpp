/*
 * Keeps one locked snapshot of the display's size, depth, refresh rate and bounds. Refresh builds
 * a new snapshot from SDL and swaps it in, while Info hands out a copy, so a reader never sees a
 * half-updated one.
 */
#include "CPlDisplay.h"

#include <SDL.h>

#include <algorithm>

#include "CPlEventPump.h"

CPlDisplay& CPlDisplay::Get()
{
    static CPlDisplay* s_pDisplay = new CPlDisplay;
    return *s_pDisplay;
}

PlDisplayInfo CPlDisplay::Info()
{
    // Called before locking: the first start runs Refresh, which takes m_mutex itself.
    CPlEventPump::EnsureVideo();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_info;
}

bool CPlDisplay::Refresh()
{
    // Starts from the defaults, which stay wherever a query below fails.
    PlDisplayInfo info;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        info.m_nWidth = mode.w;
        info.m_nHeight = mode.h;
        // Four bytes per pixel is what the system's own queries call 32 bits.
        int nBytes = SDL_BYTESPERPIXEL(mode.format);
        int nBits = SDL_BITSPERPIXEL(mode.format);
        info.m_nBitsPerPixel = nBytes == 4 ? 32 : nBytes == 3 ? 24 : nBits > 8 ? 16 : nBits > 0 ? 8 : 32;
        if (mode.refresh_rate > 0) {
            info.m_nRefreshRate = mode.refresh_rate;
        }
        info.m_rcUsable = { 0, 0, mode.w, mode.h };
        info.m_rcVirtual = info.m_rcUsable;
    }
    SDL_Rect rc;
    if (SDL_GetDisplayUsableBounds(0, &rc) == 0 && rc.w > 0 && rc.h > 0) {
        info.m_rcUsable = { rc.x, rc.y, rc.x + rc.w, rc.y + rc.h };
    }
    int nDisplays = SDL_GetNumVideoDisplays();
    if (nDisplays > 0) {
        info.m_nDisplays = nDisplays;
        // The virtual rectangle is the union of all displays: one at 0..1920 and one at -1280..0
        // give left -1280 and right 1920.
        for (int i = 0; i < nDisplays; ++i) {
            if (SDL_GetDisplayBounds(i, &rc) != 0) {
                continue;
            }
            RECT& rv = info.m_rcVirtual;
            if (i == 0) {
                rv = { rc.x, rc.y, rc.x + rc.w, rc.y + rc.h };
            } else {
                rv.left = std::min<LONG>(rv.left, rc.x);
                rv.top = std::min<LONG>(rv.top, rc.y);
                rv.right = std::max<LONG>(rv.right, rc.x + rc.w);
                rv.bottom = std::max<LONG>(rv.bottom, rc.y + rc.h);
            }
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // A new refresh rate or usable area is stored too, but does not count as a change.
    bool bChanged = info.m_nWidth != m_info.m_nWidth || info.m_nHeight != m_info.m_nHeight
        || info.m_nBitsPerPixel != m_info.m_nBitsPerPixel;
    m_info = info;
    return bChanged;
}
