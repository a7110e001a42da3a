// Window classes and windows: creation, destruction, placement, styles, full screen, focus
// and activation (User.h).
#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "CPlDisplay.h"
#include "CPlEventPump.h"
#include "CPlMessageQueue.h"
#include "CPlTextCodec.h"
#include "CPlWindowManager.h"
#include "PlOpenGLWindows.h"
#include "PlSdlWindow.h"
#include "win32/Errors.h"
#include "win32/User.h"

namespace {

// Runs fn on the window with the manager's lock held; FALSE when the handle is no window.
template <typename Fn> BOOL WithWindow(HWND hWnd, Fn fn)
{
    // The manager's mutex is a plain std::mutex and stays locked while fn runs, so fn must not
    // call anything that locks it again, such as IsWindow or another WithWindow: that would
    // deadlock. Callers therefore copy the fields they need out through captured variables and
    // make their SDL calls and send their messages after this returns.
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    PlWindow* pWindow = manager.FindLocked(hWnd);
    if (pWindow == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    fn(*pWindow);
    return TRUE;
}

// Gives null for an unknown handle. The pointer is used after the lock is released, so callers
// should be on the main thread, the one thread on which DestroyWindow tears the SDL window down.
SDL_Window* SdlWindowOf(HWND hWnd)
{
    SDL_Window* pSdlWindow = nullptr;
    WithWindow(hWnd, [&](PlWindow& w) { pSdlWindow = w.m_pSdlWindow; });
    return pSdlWindow;
}

// WS_CAPTION is made of two bits (WS_BORDER and WS_DLGFRAME), hence the comparison with the whole
// mask: WS_POPUP | WS_BORDER is still borderless, while WS_POPUP | WS_CAPTION gets a frame. A
// style without WS_POPUP has a frame whatever else it holds.
bool IsBorderless(DWORD dwStyle)
{
    return (dwStyle & WS_POPUP) != 0 && (dwStyle & WS_CAPTION) != WS_CAPTION;
}

// Another visible window of the program to activate when hWnd goes away, or NULL.
HWND NextWindowToActivate(HWND hWnd)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    // The first match in the manager's own order wins. Windows with m_bDestroying set are passed
    // over, so closing several windows from inside each other's handlers does not activate one
    // that is already on its way out.
    for (PlWindow* pWindow : manager.WindowsLocked()) {
        if (pWindow != hWnd && pWindow->m_bVisible && !pWindow->m_bDestroying) {
            return pWindow;
        }
    }
    return NULL;
}

// hWnd stops being the active window (it is hidden or goes away).
void HandOnActivation(HWND hWnd)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    if (manager.GetActive() == hWnd) {
        // NextWindowToActivate has released the lock by the time it returns, so Activate runs
        // without it. With no candidate left, the whole program is marked inactive instead.
        if (HWND hNext = NextWindowToActivate(hWnd)) {
            manager.Activate(hNext);
        } else {
            manager.DeactivateApp();
        }
    } else if (manager.GetFocusWindow() == hWnd) {
        manager.SetFocusWindow(NULL);
    }
}

// Shows the SDL window only when the record says it is hidden, but reports it visible to the
// manager either way. For an unknown handle the captured values stay false and null, which skips
// the SDL call.
void ShowSystemWindow(HWND hWnd)
{
    bool bVisible = false;
    SDL_Window* pSdlWindow = nullptr;
    WithWindow(hWnd, [&](PlWindow& w) {
        bVisible = w.m_bVisible;
        pSdlWindow = w.m_pSdlWindow;
    });
    if (!bVisible && pSdlWindow != nullptr) {
        SDL_ShowWindow(pSdlWindow);
    }
    CPlWindowManager::Get().NoteVisible(hWnd, true);
}

// ShowWindow on the main thread.
BOOL ShowWindowHere(HWND hWnd, int nCmdShow)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    bool bWasVisible = false;
    bool bIconic = false;
    bool bZoomed = false;
    SDL_Window* pSdlWindow = nullptr;
    if (!WithWindow(hWnd, [&](PlWindow& w) {
            bWasVisible = w.m_bVisible;
            bIconic = w.m_bIconic;
            bZoomed = w.m_bZoomed;
            pSdlWindow = w.m_pSdlWindow;
        })) {
        return FALSE;
    }
    bool bActivate = false;
    switch (nCmdShow) {
    case SW_HIDE:
        // Hiding a window that is already hidden does nothing, so the activation is not handed on
        // a second time.
        if (bWasVisible) {
            SDL_HideWindow(pSdlWindow);
            manager.NoteVisible(hWnd, false);
            HandOnActivation(hWnd);
        }
        break;
    // All three minimising commands behave alike here: the window is made visible first, then
    // minimised, and none of them activates it.
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        ShowSystemWindow(hWnd);
        SDL_MinimizeWindow(pSdlWindow);
        manager.NoteShowState(hWnd, SIZE_MINIMIZED);
        break;
    case SW_SHOWMAXIMIZED:
        ShowSystemWindow(hWnd);
        SDL_MaximizeWindow(pSdlWindow);
        manager.NoteShowState(hWnd, SIZE_MAXIMIZED);
        bActivate = true;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        ShowSystemWindow(hWnd);
        // The flags are those from before ShowSystemWindow. A window that was neither minimised
        // nor maximised is just shown, with no restore and no SIZE_RESTORED note.
        if (bIconic || bZoomed) {
            SDL_RestoreWindow(pSdlWindow);
            manager.NoteShowState(hWnd, SIZE_RESTORED);
        }
        bActivate = true;
        break;
    // Unlike SW_RESTORE, this leaves a minimised or maximised window in that state.
    case SW_SHOW:
        ShowSystemWindow(hWnd);
        bActivate = true;
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        ShowSystemWindow(hWnd);
        break;
    default:
        break;
    }
    // Activation comes last, once the visibility and show state have been noted with the manager.
    if (bActivate) {
        manager.Activate(hWnd);
    }
    return bWasVisible ? TRUE : FALSE;
}

// Reads the current state under the lock, works out the target rectangle, passes only the
// differences to SDL, then records the geometry and finally shows or hides. From { 100, 100, 740,
// 580 } with X = 50, Y = 60 and SWP_NOSIZE, the target is { 50, 60, 690, 540 }; with cx = 800, cy
// = 600 and no SWP_NOSIZE it is { 50, 60, 850, 660 }.
BOOL SetWindowPosHere(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    RECT rc;
    DWORD dwStyle = 0;
    bool bFullScreen = false;
    SDL_Window* pSdlWindow = nullptr;
    if (!WithWindow(hWnd, [&](PlWindow& w) {
            bFullScreen = w.m_bFullScreen;
            // A full-screen window keeps covering the display: what it is asked for is where it
            // goes when it leaves full screen.
            rc = bFullScreen ? w.m_rcWindowed : w.m_rcWindow;
            dwStyle = w.m_dwStyle;
            pSdlWindow = w.m_pSdlWindow;
            // Only the two topmost markers mean anything for the order. Any other hWndInsertAfter,
            // NULL or a real window, changes neither the style bit here nor the SDL window below.
            if ((uFlags & SWP_NOZORDER) == 0) {
                if (hWndInsertAfter == HWND_TOPMOST) {
                    w.m_dwExStyle |= WS_EX_TOPMOST;
                } else if (hWndInsertAfter == HWND_NOTOPMOST) {
                    w.m_dwExStyle &= ~WS_EX_TOPMOST;
                }
            }
        })) {
        return FALSE;
    }
    RECT rcNew = rc;
    // The move keeps the old size, and the sizing below starts from the already moved corner, so
    // either flag can be left out without disturbing the other half.
    if ((uFlags & SWP_NOMOVE) == 0) {
        rcNew = { X, Y, X + (rc.right - rc.left), Y + (rc.bottom - rc.top) };
    }
    if ((uFlags & SWP_NOSIZE) == 0) {
        rcNew.right = rcNew.left + std::max(cx, 0);
        rcNew.bottom = rcNew.top + std::max(cy, 0);
    }
    // In full screen the new rectangle is only stored; SetFullScreenHere reads it back when the
    // window leaves full screen.
    if (bFullScreen) {
        WithWindow(hWnd, [&](PlWindow& w) { w.m_rcWindowed = rcNew; });
    } else if (rcNew.left != rc.left || rcNew.top != rc.top) {
        SDL_SetWindowPosition(pSdlWindow, rcNew.left, rcNew.top);
    }
    if (!bFullScreen
        && (rcNew.right - rcNew.left != rc.right - rc.left
            || rcNew.bottom - rcNew.top != rc.bottom - rc.top)) {
        // A width or height of 0 is allowed in the recorded rectangle, but SDL rejects sizes below
        // 1, so the system window gets at least 1 x 1.
        SDL_SetWindowSize(pSdlWindow, std::max<int>(rcNew.right - rcNew.left, 1),
            std::max<int>(rcNew.bottom - rcNew.top, 1));
    }
    if ((uFlags & SWP_NOZORDER) == 0) {
        if (hWndInsertAfter == HWND_TOPMOST) {
            SDL_SetWindowAlwaysOnTop(pSdlWindow, SDL_TRUE);
        } else if (hWndInsertAfter == HWND_NOTOPMOST) {
            SDL_SetWindowAlwaysOnTop(pSdlWindow, SDL_FALSE);
        }
    }
    // The frame follows the style when asked to, and whenever the size changes (the system
    // works out the frame afresh at each resize), so a popup window given a caption by its
    // style and then resized gets its title bar.
    const bool bResized
        = rcNew.right - rcNew.left != rc.right - rc.left || rcNew.bottom - rcNew.top != rc.bottom - rc.top;
    // With SWP_FRAMECHANGED the next block sets the border anyway, so this one covers only the
    // plain resize.
    if (!bFullScreen && bResized && (uFlags & SWP_FRAMECHANGED) == 0) {
        SDL_SetWindowBordered(pSdlWindow, IsBorderless(dwStyle) ? SDL_FALSE : SDL_TRUE);
    }
    // Resizing by the user follows WS_THICKFRAME only through this flag; a plain resize refreshes
    // the border alone.
    if ((uFlags & SWP_FRAMECHANGED) != 0) {
        SDL_SetWindowBordered(pSdlWindow, IsBorderless(dwStyle) ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowResizable(pSdlWindow, (dwStyle & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
    }
    // Skipped in full screen because the window still covers the display and its actual rectangle
    // has not changed.
    if (!bFullScreen) {
        CPlWindowManager::Get().ApplyGeometry(hWnd, rcNew);
    }
    // Showing wins when both flags are given. The result of ShowWindowHere is dropped since it
    // tells the former visibility, not success.
    if ((uFlags & SWP_SHOWWINDOW) != 0) {
        ShowWindowHere(hWnd, (uFlags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    } else if ((uFlags & SWP_HIDEWINDOW) != 0) {
        ShowWindowHere(hWnd, SW_HIDE);
    }
    return TRUE;
}

// Switches the SDL window first and the recorded state after it, so a refusal by SDL returns FALSE
// with m_bFullScreen and m_rcWindowed unchanged.
BOOL SetFullScreenHere(HWND hWnd, BOOL bFullScreen)
{
    bool bNow = false;
    RECT rc;
    RECT rcWindowed;
    SDL_Window* pSdlWindow = nullptr;
    if (!WithWindow(hWnd, [&](PlWindow& w) {
            bNow = w.m_bFullScreen;
            rc = w.m_rcWindow;
            rcWindowed = w.m_rcWindowed;
            pSdlWindow = w.m_pSdlWindow;
        })) {
        return FALSE;
    }
    // Asking for the state the window is already in must stop here: entering twice would store the
    // full-screen rectangle as m_rcWindowed and lose the place to return to.
    if (bNow == (bFullScreen != FALSE)) {
        return TRUE;
    }
    RECT rcNew;
    if (bFullScreen) {
        // The desktop variant keeps the display's current mode and stretches the window over it,
        // so no mode switch takes place.
        if (SDL_SetWindowFullscreen(pSdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return FALSE;
        }
        SDL_Rect bounds;
        int nDisplay = SDL_GetWindowDisplayIndex(pSdlWindow);
        // The window covers the display it is on, not always the first one: bounds of x = 1920, y
        // = 0, 1920 x 1080 give { 1920, 0, 3840, 1080 }. If SDL cannot tell, the size from
        // CPlDisplay is used with its corner at the origin.
        if (nDisplay < 0 || SDL_GetDisplayBounds(nDisplay, &bounds) != 0) {
            PlDisplayInfo info = CPlDisplay::Get().Info();
            bounds = { 0, 0, info.m_nWidth, info.m_nHeight };
        }
        rcNew = { bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h };
        // rc was read before the switch, so it is still the windowed rectangle.
        WithWindow(hWnd, [&](PlWindow& w) {
            w.m_bFullScreen = true;
            w.m_rcWindowed = rc;
        });
    } else {
        if (SDL_SetWindowFullscreen(pSdlWindow, 0) != 0) {
            return FALSE;
        }
        // Back in a window, the frame is the style's again (it may have changed meanwhile).
        DWORD dwStyle = 0;
        WithWindow(hWnd, [&](PlWindow& w) { dwStyle = w.m_dwStyle; });
        SDL_SetWindowBordered(pSdlWindow, IsBorderless(dwStyle) ? SDL_FALSE : SDL_TRUE);
        // This is the rectangle saved on entry, or a later one if SetWindowPosHere was called
        // during full screen.
        rcNew = rcWindowed;
        SDL_SetWindowSize(pSdlWindow, std::max<int>(rcNew.right - rcNew.left, 1),
            std::max<int>(rcNew.bottom - rcNew.top, 1));
        SDL_SetWindowPosition(pSdlWindow, rcNew.left, rcNew.top);
        WithWindow(hWnd, [&](PlWindow& w) { w.m_bFullScreen = false; });
    }
    CPlWindowManager::Get().ApplyGeometry(hWnd, rcNew);
    return TRUE;
}

} // namespace

// Returns the atom, or 0 on failure. A null structure or class name gives 0 without setting the
// last error. The menu name and the extra byte counts are not carried into PlWindowClass.
WORD RegisterClass(const WNDCLASS* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr) {
        return 0;
    }
    PlWindowClass cls;
    cls.m_nStyle = lpWndClass->style;
    cls.m_pfnWndProc = lpWndClass->lpfnWndProc;
    cls.m_hInstance = lpWndClass->hInstance;
    cls.m_hIcon = lpWndClass->hIcon;
    cls.m_hCursor = lpWndClass->hCursor;
    cls.m_hbrBackground = lpWndClass->hbrBackground;
    cls.m_sName = lpWndClass->lpszClassName;
    CPlWindowManager& manager = CPlWindowManager::Get();
    // The lookup and the registration share one lock, so two threads cannot both find the name
    // free and register it.
    std::lock_guard<std::mutex> lock(manager.Mutex());
    if (manager.FindClassLocked(cls.m_sName) != nullptr) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WORD nAtom = manager.RegisterClassLocked(cls);
    if (nAtom == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    return nAtom;
}

// Copies the fields the two structures have in common and leaves the rest to RegisterClass,
// including the check for a null class name. cbSize and hIconSm are not read.
WORD RegisterClassEx(const WNDCLASSEX* lpWndClass)
{
    if (lpWndClass == nullptr) {
        return 0;
    }
    WNDCLASS wc;
    wc.style = lpWndClass->style;
    wc.lpfnWndProc = lpWndClass->lpfnWndProc;
    wc.cbClsExtra = lpWndClass->cbClsExtra;
    wc.cbWndExtra = lpWndClass->cbWndExtra;
    wc.hInstance = lpWndClass->hInstance;
    wc.hIcon = lpWndClass->hIcon;
    wc.hCursor = lpWndClass->hCursor;
    wc.hbrBackground = lpWndClass->hbrBackground;
    wc.lpszMenuName = lpWndClass->lpszMenuName;
    wc.lpszClassName = lpWndClass->lpszClassName;
    return RegisterClass(&wc);
}

BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE)
{
    if (lpClassName == nullptr) {
        return FALSE;
    }
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    // The separate lookup is there to tell the two failures apart: a name that is not registered,
    // and a class the manager refuses to remove because windows still use it. The instance
    // argument plays no part.
    if (manager.FindClassLocked(lpClassName) == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (!manager.UnregisterClassLocked(lpClassName)) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    return TRUE;
}

// Makes a hidden SDL window, registers a PlWindow for it, then runs the creation messages in
// order: WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE. Only then is it shown, if the style asks for
// it. The message handlers may destroy the window at each stage, so the handle is checked again
// before it is used or returned.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    if (lpClassName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    // Creation is not passed over to the main thread as ShowWindow is; a call from another thread
    // fails. Failure to start video reports the same error code.
    if (!CPlEventPump::EnsureVideo() || !CPlEventPump::IsMainThread()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return NULL;
    }
    CPlWindowManager& manager = CPlWindowManager::Get();
    PlWindowClass cls;
    {
        std::lock_guard<std::mutex> lock(manager.Mutex());
        const PlWindowClass* pClass = manager.FindClassLocked(lpClassName);
        if (pClass == nullptr) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return NULL;
        }
        // Copied so that the lock can be released before the SDL calls and the messages; the
        // pointer is into the manager's own data and is only dependable under the lock.
        cls = *pClass;
    }
    // CW_USEDEFAULT in x decides for both coordinates and y is then ignored; nWidth does the same
    // for nHeight below.
    if (x == CW_USEDEFAULT) {
        PlDisplayInfo info = CPlDisplay::Get().Info();
        x = info.m_rcUsable.left;
        y = info.m_rcUsable.top;
    }
    if (nWidth == CW_USEDEFAULT) {
        nWidth = 640;
        nHeight = 480;
    }
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);

    // Created hidden so that nothing appears before the window procedure has handled WM_CREATE;
    // ShowWindowHere makes it visible at the end.
    Uint32 nFlags = SDL_WINDOW_HIDDEN;
    if (IsBorderless(dwStyle)) {
        nFlags |= SDL_WINDOW_BORDERLESS;
    }
    if ((dwStyle & WS_THICKFRAME) != 0) {
        nFlags |= SDL_WINDOW_RESIZABLE;
    }
    if ((dwExStyle & WS_EX_TOPMOST) != 0) {
        nFlags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    // Once the OpenGL driver is loaded, windows are made for OpenGL (and never get a 2D
    // renderer).
    const bool bOpenGL = PlOpenGLWindowsEnabled();
    if (bOpenGL) {
        // SDL reads the OpenGL attributes while it creates the window, so they have to be set
        // before SDL_CreateWindow.
        PlSetOpenGLWindowAttributes();
        nFlags |= SDL_WINDOW_OPENGL;
    }
    // The title is kept as the caller gave it, for GetWindowText and FindWindow; only SDL receives
    // the converted text.
    std::string sTitle = lpWindowName != nullptr ? lpWindowName : "";
    SDL_Window* pSdlWindow = SDL_CreateWindow(CPlTextCodec::ToSystem(sTitle.c_str()).c_str(), x, y,
        std::max(nWidth, 1), std::max(nHeight, 1), nFlags);
    if (pSdlWindow == nullptr) {
        SDL_Log("CreateWindowEx: the system window could not be made: %s", SDL_GetError());
        return NULL;
    }

    auto* pWindow = new PlWindow;
    pWindow->m_sClassName = cls.m_sName;
    pWindow->m_nClassStyle = cls.m_nStyle;
    pWindow->m_pfnWndProc = cls.m_pfnWndProc;
    pWindow->m_hClassCursor = cls.m_hCursor;
    pWindow->m_hInstance = hInstance;
    pWindow->m_sTitle = sTitle;
    // The window starts hidden and neither minimised nor maximised, so these bits are left out of
    // the record. The caller's full dwStyle still reaches the window procedure through
    // CREATESTRUCT and picks the show command below.
    pWindow->m_dwStyle = dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    pWindow->m_dwExStyle = dwExStyle;
    pWindow->m_rcWindow = { x, y, x + nWidth, y + nHeight };
    pWindow->m_rcWindowed = pWindow->m_rcWindow;
    pWindow->m_pSdlWindow = pSdlWindow;
    pWindow->m_bOpenGL = bOpenGL;
    pWindow->m_pDC = std::make_unique<PlDC>();
    pWindow->m_pDC->m_hWnd = pWindow;
    pWindow->m_nSdlId = SDL_GetWindowID(pSdlWindow);
    // The window is tied to the creating thread's queue, which DestroyWindow later tells to forget
    // it.
    pWindow->m_pQueue = CPlMessageQueue::CurrentShared();
    {
        // The window must be in the manager's list before the first message, since the handle is
        // looked up there and handlers call back into these functions. The lock is released again
        // before sending.
        std::lock_guard<std::mutex> lock(manager.Mutex());
        manager.AddLocked(pWindow);
    }
    // The handle is the address of the PlWindow itself; it counts as valid only while the
    // manager's list holds it.
    HWND hWnd = pWindow;

    // Lives on this stack frame, so a window procedure may use it, and the strings it points to,
    // only during the two creation messages.
    CREATESTRUCT cs;
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = y;
    cs.x = x;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    // WM_NCCREATE refuses with 0, WM_CREATE with -1. The IsWindow test catches a handler that
    // destroyed the window itself; DestroyWindow then finds no such handle and simply returns
    // FALSE.
    if (manager.Send(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0
        || manager.Send(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !IsWindow(hWnd)) {
        DestroyWindow(hWnd);
        return NULL;
    }
    // The low word carries the width and the high word the height: 640 x 480 becomes 0x01E00280.
    manager.Send(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(nWidth, nHeight));
    manager.Send(hWnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if ((dwStyle & WS_VISIBLE) != 0 && IsWindow(hWnd)) {
        // When both state bits are set, minimised wins over maximised.
        int nShow = (dwStyle & WS_MINIMIZE) != 0 ? SW_SHOWMINIMIZED
            : (dwStyle & WS_MAXIMIZE) != 0       ? SW_SHOWMAXIMIZED
                                                 : SW_SHOW;
        ShowWindowHere(hWnd, nShow);
    }
    return IsWindow(hWnd) ? hWnd : NULL;
}

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    return CreateWindowEx(
        0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu, hInstance, lpParam);
}

// Marks the window as going, hands on the activation, sends WM_DESTROY and WM_NCDESTROY while the
// handle still works, then unregisters it and releases the SDL window. The PlWindow is not deleted
// here but given to the manager's Retire.
BOOL DestroyWindow(HWND hWnd)
{
    if (!CPlEventPump::IsMainThread()) {
        SetLastError(IsWindow(hWnd) ? ERROR_WINDOW_OF_OTHER_THREAD : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    CPlWindowManager& manager = CPlWindowManager::Get();
    if (!WithWindow(hWnd,
            [&](PlWindow& w) {
                // The flag is tested and set under one lock, so a DestroyWindow called from the
                // window's own WM_DESTROY handler returns FALSE instead of starting over. Clearing
                // the captured hWnd is how the lambda reports that case.
                if (w.m_bDestroying) {
                    hWnd = NULL;
                } else {
                    w.m_bDestroying = true;
                }
            })
        || hWnd == NULL) {
        return FALSE;
    }
    // Done before the messages, while the window is still registered. The flag set above also
    // keeps other windows' closing from choosing this one.
    HandOnActivation(hWnd);
    manager.Send(hWnd, WM_DESTROY, 0, 0);
    manager.Send(hWnd, WM_NCDESTROY, 0, 0);

    PlWindow* pWindow;
    {
        std::lock_guard<std::mutex> lock(manager.Mutex());
        pWindow = manager.FindLocked(hWnd);
        if (pWindow == nullptr) {
            return FALSE;
        }
        // From here on IsWindow fails for the handle. Removal comes before SDL_DestroyWindow so
        // that no later lookup can fetch the SDL pointer that is about to die.
        manager.RemoveLocked(pWindow);
    }
    if (pWindow->m_pSdlWindow != nullptr) {
        SDL_DestroyWindow(pWindow->m_pSdlWindow);
    }
    pWindow->m_pQueue->ForgetWindow(hWnd);
    manager.Retire(pWindow);
    return TRUE;
}

// The lookup alone is the answer, so the callback is empty. It takes the manager's mutex and must
// not be called with it held, and a failed check sets the last error. A window being destroyed
// still counts until it is removed from the list.
BOOL IsWindow(HWND hWnd)
{
    return WithWindow(hWnd, [](PlWindow&) {});
}

// A null argument matches every window, so two nulls give the first one not being destroyed. Class
// names compare without regard to case, titles must match exactly.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    for (PlWindow* pWindow : manager.WindowsLocked()) {
        if (pWindow->m_bDestroying) {
            continue;
        }
        if (lpClassName != nullptr && strcasecmp(lpClassName, pWindow->m_sClassName.c_str()) != 0) {
            continue;
        }
        if (lpWindowName != nullptr && pWindow->m_sTitle != lpWindowName) {
            continue;
        }
        return pWindow;
    }
    return NULL;
}

// The work runs on the main thread and its result comes back through RunOnMainThread. The lambda
// may capture the arguments by reference because it has finished by the time that result is
// returned.
BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    return static_cast<BOOL>(
        CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT { return ShowWindowHere(hWnd, nCmdShow); }));
}

// Minimises the window; it does not destroy it. The handle is checked separately because
// ShowWindow's result only tells the former visibility.
BOOL CloseWindow(HWND hWnd)
{
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    ShowWindow(hWnd, SW_MINIMIZE);
    return TRUE;
}

// Through SW_RESTORE this also shows a hidden window and activates it.
BOOL OpenIcon(HWND hWnd)
{
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    ShowWindow(hWnd, SW_RESTORE);
    return TRUE;
}

// Paints at once, but only a visible window with something invalid; otherwise it succeeds without
// a message. WM_PAINT is sent after the lock is released because its handler calls functions that
// take it.
BOOL UpdateWindow(HWND hWnd)
{
    bool bPaint = false;
    if (!WithWindow(hWnd, [&](PlWindow& w) { bPaint = w.m_bInvalid && w.m_bVisible; })) {
        return FALSE;
    }
    if (bPaint) {
        SendMessage(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

// Answers from the recorded flag, not from SDL, and gives FALSE for an unknown handle too.
// IsIconic and IsZoomed work the same way.
BOOL IsWindowVisible(HWND hWnd)
{
    bool b = false;
    WithWindow(hWnd, [&](PlWindow& w) { b = w.m_bVisible; });
    return b ? TRUE : FALSE;
}

BOOL IsIconic(HWND hWnd)
{
    bool b = false;
    WithWindow(hWnd, [&](PlWindow& w) { b = w.m_bIconic; });
    return b ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    bool b = false;
    WithWindow(hWnd, [&](PlWindow& w) { b = w.m_bZoomed; });
    return b ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    return static_cast<BOOL>(CPlWindowManager::Get().RunOnMainThread(
        [&]() -> LRESULT { return SetWindowPosHere(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags); }));
}

// Position and size are both applied, while order and activation stay as they are. The repaint
// argument is ignored.
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL)
{
    return SetWindowPos(hWnd, NULL, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The recorded rectangle is the client area itself, without the system's frame: { 100, 50, 740,
// 530 } gives { 0, 0, 640, 480 }. For an unknown handle lpRect is left untouched.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    return WithWindow(hWnd, [&](PlWindow& w) {
        *lpRect = { 0, 0, w.m_rcWindow.right - w.m_rcWindow.left, w.m_rcWindow.bottom - w.m_rcWindow.top };
    });
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    return WithWindow(hWnd, [&](PlWindow& w) { *lpRect = w.m_rcWindow; });
}

// With the window at (100, 50), client point (10, 20) becomes (110, 70); ScreenToClient subtracts
// the same corner.
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    if (lpPoint == nullptr) {
        return FALSE;
    }
    return WithWindow(hWnd, [&](PlWindow& w) {
        lpPoint->x += w.m_rcWindow.left;
        lpPoint->y += w.m_rcWindow.top;
    });
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    if (lpPoint == nullptr) {
        return FALSE;
    }
    return WithWindow(hWnd, [&](PlWindow& w) {
        lpPoint->x -= w.m_rcWindow.left;
        lpPoint->y -= w.m_rcWindow.top;
    });
}

// The rectangle is left as it is because window and client rectangles have the same size here, so
// no frame needs adding. AdjustWindowRectEx does the same.
BOOL AdjustWindowRect(LPRECT lpRect, DWORD, BOOL)
{
    return lpRect != nullptr ? TRUE : FALSE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD, BOOL, DWORD)
{
    return lpRect != nullptr ? TRUE : FALSE;
}

BOOL SetWindowText(HWND hWnd, LPCSTR lpString)
{
    // A null string sets an empty title. The text is copied before the work moves to the main
    // thread.
    std::string sTitle = lpString != nullptr ? lpString : "";
    return static_cast<BOOL>(CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT {
        SDL_Window* pSdlWindow = nullptr;
        if (!WithWindow(hWnd, [&](PlWindow& w) {
                w.m_sTitle = sTitle;
                pSdlWindow = w.m_pSdlWindow;
            })) {
            return FALSE;
        }
        SDL_SetWindowTitle(pSdlWindow, CPlTextCodec::ToSystem(sTitle.c_str()).c_str());
        return TRUE;
    }));
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (lpString == nullptr || nMaxCount <= 0) {
        return 0;
    }
    int nCopied = 0;
    // Ends the string up front, so an unknown handle yields an empty text and 0.
    lpString[0] = '\0';
    WithWindow(hWnd, [&](PlWindow& w) {
        // One place is kept for the terminator: a title of 8 characters with nMaxCount = 5 copies
        // 4 and returns 4.
        nCopied = static_cast<int>(std::min<size_t>(w.m_sTitle.size(), static_cast<size_t>(nMaxCount - 1)));
        std::memcpy(lpString, w.m_sTitle.data(), static_cast<size_t>(nCopied));
        lpString[nCopied] = '\0';
    });
    return nCopied;
}

// Unknown handles and unknown indexes both give 0, which cannot be told from a stored 0. The
// styles pass through LONG, so one with the top bit set, such as WS_POPUP, comes back negative.
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    LONG_PTR nValue = 0;
    WithWindow(hWnd, [&](PlWindow& w) {
        switch (nIndex) {
        case GWL_STYLE:
            nValue = static_cast<LONG>(w.m_dwStyle);
            break;
        case GWL_EXSTYLE:
            nValue = static_cast<LONG>(w.m_dwExStyle);
            break;
        case GWL_USERDATA:
            nValue = w.m_nUserData;
            break;
        case GWL_ID:
            nValue = w.m_nId;
            break;
        case GWL_WNDPROC:
            nValue = reinterpret_cast<LONG_PTR>(w.m_pfnWndProc);
            break;
        case GWL_HINSTANCE:
            nValue = reinterpret_cast<LONG_PTR>(w.m_hInstance);
            break;
        default:
            break;
        }
    });
    return nValue;
}

// Returns the former value, or 0 for an unknown handle or index. GWL_HINSTANCE can be read but not
// set: it falls into the default case.
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    LONG_PTR nOld = 0;
    WithWindow(hWnd, [&](PlWindow& w) {
        // The visibility and minimised / maximised bits of the style follow the window's
        // real state; the others are kept as given (SetWindowPos with SWP_FRAMECHANGED
        // applies the frame).
        const DWORD dwStateBits = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
        switch (nIndex) {
        case GWL_STYLE:
            nOld = static_cast<LONG>(w.m_dwStyle);
            // Giving WS_CAPTION to a window whose style is WS_POPUP | WS_VISIBLE stores WS_CAPTION
            // | WS_VISIBLE.
            w.m_dwStyle = (static_cast<DWORD>(dwNewLong) & ~dwStateBits) | (w.m_dwStyle & dwStateBits);
            break;
        case GWL_EXSTYLE:
            nOld = static_cast<LONG>(w.m_dwExStyle);
            // Changes the record only; the always-on-top state of the SDL window is set through
            // SetWindowPos.
            w.m_dwExStyle = static_cast<DWORD>(dwNewLong);
            break;
        case GWL_USERDATA:
            nOld = w.m_nUserData;
            w.m_nUserData = dwNewLong;
            break;
        case GWL_ID:
            nOld = w.m_nId;
            w.m_nId = static_cast<LONG>(dwNewLong);
            break;
        case GWL_WNDPROC:
            nOld = reinterpret_cast<LONG_PTR>(w.m_pfnWndProc);
            // A null procedure is not stored, since messages would have nowhere to go; the current
            // one is still returned.
            if (dwNewLong != 0) {
                w.m_pfnWndProc = reinterpret_cast<WNDPROC>(dwNewLong);
            }
            break;
        default:
            break;
        }
    });
    return nOld;
}

// The pointer-valued indexes are turned away because a LONG may be too narrow for an address; they
// need GetWindowLongPtr. SetWindowLong keeps the same rule.
LONG GetWindowLong(HWND hWnd, int nIndex)
{
    if (nIndex == GWL_WNDPROC || nIndex == GWL_HINSTANCE) {
        return 0;
    }
    return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex));
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    if (nIndex == GWL_WNDPROC || nIndex == GWL_HINSTANCE) {
        return 0;
    }
    return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, dwNewLong));
}

SDL_Window* PlSdlWindowOf(HWND hWnd)
{
    return SdlWindowOf(hWnd);
}

namespace {
// Atomic, so the function can be set on one thread while another is converting a rectangle.
std::atomic<PlPictureToWindowFn> g_pfnPictureToWindow { nullptr };
}

void PlSetPictureToWindow(PlPictureToWindowFn pfn)
{
    g_pfnPictureToWindow.store(pfn);
}

BOOL PlPictureToWindow(HWND hWnd, RECT& r)
{
    // The OpenGL side is asked first; the registered function is used only when it declines.
    if (PlOpenGLFrameToWindow(hWnd, r)) {
        return TRUE;
    }
    // Loaded once, so the null test and the call use the same pointer even if it is replaced in
    // between.
    PlPictureToWindowFn pfn = g_pfnPictureToWindow.load();
    return pfn != nullptr ? pfn(hWnd, r) : FALSE;
}

BOOL PlSetWindowFullScreen(HWND hWnd, BOOL bFullScreen)
{
    return static_cast<BOOL>(CPlWindowManager::Get().RunOnMainThread(
        [&]() -> LRESULT { return SetFullScreenHere(hWnd, bFullScreen); }));
}

BOOL PlIsWindowFullScreen(HWND hWnd)
{
    bool b = false;
    WithWindow(hWnd, [&](PlWindow& w) { b = w.m_bFullScreen; });
    return b ? TRUE : FALSE;
}

// Returns the window that had the focus before, and NULL for an invalid handle. A NULL hWnd is
// valid and takes the focus away without changing the active window.
HWND SetFocus(HWND hWnd)
{
    return reinterpret_cast<HWND>(CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT {
        CPlWindowManager& manager = CPlWindowManager::Get();
        if (hWnd != NULL && !IsWindow(hWnd)) {
            return 0;
        }
        // Read before Activate, which can itself move the focus.
        HWND hOld = manager.GetFocusWindow();
        if (hWnd != NULL && manager.GetActive() != hWnd) {
            manager.Activate(hWnd); // its WM_ACTIVATE gives it the focus by default
        }
        // Needed when the window was active already, or when its handling of the activation left
        // the focus elsewhere.
        if (manager.GetFocusWindow() != hWnd) {
            manager.SetFocusWindow(hWnd);
        }
        return reinterpret_cast<LRESULT>(hOld);
    }));
}

HWND GetFocus()
{
    return CPlWindowManager::Get().GetFocusWindow();
}

HWND GetActiveWindow()
{
    return CPlWindowManager::Get().GetActive();
}

// Returns the formerly active window, so NULL means either that none was active or that the handle
// is invalid.
HWND SetActiveWindow(HWND hWnd)
{
    return reinterpret_cast<HWND>(CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT {
        HWND hOld = CPlWindowManager::Get().GetActive();
        if (!IsWindow(hWnd)) {
            return 0;
        }
        CPlWindowManager::Get().Activate(hWnd);
        return reinterpret_cast<LRESULT>(hOld);
    }));
}

// Gives the same answer as GetActiveWindow: the manager's active window.
HWND GetForegroundWindow()
{
    return CPlWindowManager::Get().GetActive();
}

BOOL SetForegroundWindow(HWND hWnd)
{
    return static_cast<BOOL>(CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT {
        SDL_Window* pSdlWindow = SdlWindowOf(hWnd);
        if (pSdlWindow == nullptr) {
            return FALSE;
        }
        // Unlike SetActiveWindow, this also asks the system to bring the window to the front
        // before the manager activates it.
        SDL_RaiseWindow(pSdlWindow);
        CPlWindowManager::Get().Activate(hWnd);
        return TRUE;
    }));
}
