// The object behind an HWND (internal to the user area).
//
// Every field is guarded by the window manager's lock (CPlWindowManager::Mutex); the main
// thread, which owns every window, is the only one that changes them or deletes the object,
// and every other thread reaches a window only through the manager, which checks that the
// handle is still a window.
#pragma once

#include <memory>
#include <string>

#include "PlDC.h"
#include "win32/User.h"

struct SDL_Window;
class CPlMessageQueue;

struct PlWindow {
    // Copied from the class at creation.
    std::string m_sClassName;
    UINT m_nClassStyle = 0;
    WNDPROC m_pfnWndProc = nullptr;
    HCURSOR m_hClassCursor = NULL;
    HINSTANCE m_hInstance = NULL;

    std::string m_sTitle;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    LONG_PTR m_nUserData = 0;
    LONG m_nId = 0;

    RECT m_rcWindow = { 0, 0, 0, 0 }; // the client area in screen coordinates
    RECT m_rcWindowed = { 0, 0, 0, 0 }; // the rectangle to go back to when leaving full screen
    bool m_bVisible = false;
    bool m_bIconic = false;
    bool m_bZoomed = false;
    bool m_bFullScreen = false;
    bool m_bDestroying = false;

    bool m_bInvalid = false; // m_rcInvalid needs painting
    bool m_bErase = false; // ... and its background erasing
    RECT m_rcInvalid = { 0, 0, 0, 0 };

    // The window's own device context (GetDC), kept as long as the object's memory.
    std::unique_ptr<PlDC> m_pDC;

    // OpenGL: the system window was made for OpenGL (SDL_WINDOW_OPENGL, no SDL renderer); the
    // pixel format set on it (0: none) with the colour bits asked for; and the size of the frame
    // the OpenGL context made for it draws into (0 x 0 while it has none).
    bool m_bOpenGL = false;
    int m_nPixelFormat = 0;
    int m_nColorBits = 0;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;

    SDL_Window* m_pSdlWindow = nullptr;
    unsigned m_nSdlId = 0;
    std::shared_ptr<CPlMessageQueue> m_pQueue; // the owning (main) thread's queue
};
