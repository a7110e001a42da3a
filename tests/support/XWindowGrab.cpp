// Reads the game window's picture back from the X server.
#include "XWindowGrab.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

BOOL OnX11()
{
    const char* szDriver = std::getenv("SDL_VIDEODRIVER");
    return szDriver != nullptr && std::string(szDriver) == "x11";
}

// The game window's client area as the X server holds it, 0x00RRGGBB per pixel; empty when it
// cannot be read.
std::vector<DWORD> GrabWindow(int nWidth, int nHeight)
{
    SDL_Window* pWindow = nullptr;
    for (Uint32 nId = 1; nId < 64 && pWindow == nullptr; nId++) {
        pWindow = SDL_GetWindowFromID(nId);
    }
    if (pWindow == nullptr) {
        return {};
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    Display* pDisplay = info.info.x11.display;
    XSync(pDisplay, False);
    XImage* pImage = XGetImage(pDisplay, info.info.x11.window, 0, 0, static_cast<unsigned>(nWidth),
        static_cast<unsigned>(nHeight), AllPlanes, ZPixmap);
    if (pImage == nullptr) {
        return {};
    }
    std::vector<DWORD> aPixels(static_cast<size_t>(nWidth) * nHeight);
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            aPixels[static_cast<size_t>(y) * nWidth + x] = static_cast<DWORD>(XGetPixel(pImage, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(pImage);
    return aPixels;
}
