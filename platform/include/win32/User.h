// Windows, window classes, focus and activation, painting, cursors and icons, and the display
// queries (system metrics and parameters).
//
// Threads. The system's windowing layer may only be driven from one thread: the first thread
// that creates a window or queries the display (GetSystemMetrics, GetDeviceCaps ...) becomes
// the main thread. Windows can be created only there, window procedures run only there, and
// only its GetMessage / PeekMessage / WaitMessage pump the system's events. The queries (IsWindow,
// GetClientRect, GetWindowRect, ClientToScreen, ScreenToClient, GetWindowLong, IsIconic, GetFocus,
// GetActiveWindow, GetSystemMetrics ...) may be called from any thread: they read state that the main thread
// keeps, under a lock. The functions that change a window (ShowWindow, SetWindowPos,
// MoveWindow, SetWindowText, PlSetWindowFullScreen, SetFocus, SetForegroundWindow) called from
// another thread are carried out by the main thread while the caller waits, as a sent message
// would be; DestroyWindow only works on the main thread.
//
// Coordinates. A window's rectangle is its client area: frames and title bars belong to the
// desktop's window manager and are not counted (AdjustWindowRect changes nothing). The client
// area's top-left corner in screen coordinates is the window rectangle's top-left corner.
//
// What the system's events become (pumped on the main thread):
//   close request / quit request -> WM_CLOSE (posted; a quit request goes to the active window,
//                                   else the first window)
//   focus gained    -> WM_ACTIVATEAPP (TRUE) when no window of the program was active,
//                      WM_ACTIVATE (WA_ACTIVE), then WM_SETFOCUS (from DefWindowProc)
//   focus lost      -> WM_ACTIVATE (WA_INACTIVE), WM_ACTIVATEAPP (FALSE), WM_KILLFOCUS
//   minimised / restored / maximised -> WM_SIZE (SIZE_MINIMIZED / RESTORED / MAXIMIZED)
//   moved / resized -> WM_MOVE (client origin, screen coordinates) / WM_SIZE (client size)
//   exposed         -> the window is invalidated (WM_PAINT follows)
//   display change  -> WM_DISPLAYCHANGE (wParam bits per pixel, lParam width | height << 16)
//   keys            -> WM_KEYDOWN / WM_KEYUP, or WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is held
//                      without Ctrl, for F10, and for Alt itself (see Messages.h for lParam)
//   text input      -> WM_CHAR (WM_SYSCHAR while Alt is held), one per character of the
//                      program's single-byte character set (Windows-1252); others are dropped
//   pointer motion  -> WM_SETCURSOR (sent, HTCLIENT) then WM_MOUSEMOVE (client coordinates in
//                      lParam, MK_* in wParam); buttons likewise WM_*BUTTONDOWN/UP, and
//                      WM_*BUTTONDBLCLK for a second click when the class has CS_DBLCLKS
//   wheel           -> WM_MOUSEWHEEL (see Messages.h)
// Notifications (activation, focus, WM_SETCURSOR, WM_SIZE, WM_MOVE) are sent to the window
// procedure during the pump; input and close requests are posted in the order they happened.
#pragma once

#include "PlTypes.h"
#include "win32/Messages.h"

typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif

// Last-error codes of the window functions (GetLastError, win32/Errors.h).
#define ERROR_INVALID_WINDOW_HANDLE 1400u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u
#define ERROR_WINDOW_OF_OTHER_THREAD 1408u
#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CLASS_DOES_NOT_EXIST 1411u
#define ERROR_CLASS_HAS_WINDOWS 1412u
#define ERROR_INVALID_THREAD_ID 1444u

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// Window styles. Of these, WS_VISIBLE shows the window, WS_POPUP (without WS_CAPTION) makes it
// borderless, WS_THICKFRAME makes it resizable and WS_MINIMIZE / WS_MAXIMIZE set its first
// state; the others are kept and reported but change nothing.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW                                                                                  \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

// Extended styles: WS_EX_TOPMOST keeps the window above others; the rest are kept only.
#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_APPWINDOW 0x00040000u
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)

#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

// GetWindowLong / SetWindowLong indexes.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASS* LPWNDCLASS;

struct WNDCLASSEX {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
typedef WNDCLASSEX* LPWNDCLASSEX;

// WM_CREATE and WM_NCCREATE: lParam points at this.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Window classes, matched by name with case ignored. Registering a name twice fails
// (ERROR_CLASS_ALREADY_EXISTS); a class still used by a window stays registered
// (ERROR_CLASS_HAS_WINDOWS). The result is a non-zero class id, 0 on failure.
// Functions given a handle that is no window fail with ERROR_INVALID_WINDOW_HANDLE.
WORD RegisterClass(const WNDCLASS* lpWndClass);
WORD RegisterClassEx(const WNDCLASSEX* lpWndClass);
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);

// Makes a top-level window of a registered class on the main thread (NULL elsewhere, for an
// unknown class, or when the system cannot make the window). CW_USEDEFAULT places it at the
// top-left of the usable area and, as a width, gives 640 by 480. Sends WM_NCCREATE and WM_CREATE
// (a result of FALSE or -1 destroys the window and answers NULL), then WM_SIZE and WM_MOVE;
// with WS_VISIBLE the window is shown (WM_SHOWWINDOW) and activated (WM_ACTIVATEAPP when the
// program was not active, WM_ACTIVATE, WM_SETFOCUS), as ShowWindow(SW_SHOW) does.
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// Main thread only. An active window is deactivated first (WM_ACTIVATE WA_INACTIVE,
// WM_ACTIVATEAPP FALSE, WM_KILLFOCUS); then WM_DESTROY and WM_NCDESTROY are sent, the system
// window goes, messages still queued for the window are dropped and calls sent to it from
// other threads answer 0. From then on the handle is no window (IsWindow answers FALSE).
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
// The first window with this class name and title (either NULL: any), or NULL.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);

// Returns whether the window was visible before. SW_SHOW, SW_SHOWNORMAL, SW_RESTORE and
// SW_SHOWMAXIMIZED also activate the window; hiding the active window hands activation to
// another visible window of the program, or deactivates the program. Minimising sends WM_SIZE
// (SIZE_MINIMIZED).
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// Minimises the window (it is not destroyed).
BOOL CloseWindow(HWND hWnd);
// Restores a minimised window to its place and activates it (ShowWindow SW_RESTORE). FALSE
// when hWnd is no window.
BOOL OpenIcon(HWND hWnd);
// Sends WM_PAINT at once when the window has an invalid area.
BOOL UpdateWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
// Position and size of the client area in screen coordinates; HWND_TOPMOST / HWND_NOTOPMOST
// as hWndInsertAfter change the always-on-top state. WM_MOVE / WM_SIZE follow any change.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
// Client area: (0, 0, width, height). Window rectangle: the client area in screen coordinates.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Frames are not counted: the rectangle is left as it is.
BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
BOOL SetWindowText(HWND hWnd, LPCSTR lpString);
// Copies at most nMaxCount - 1 bytes and a terminating zero; returns the bytes copied.
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);

// GWL_STYLE, GWL_EXSTYLE, GWL_USERDATA and GWL_ID; SetWindowLong returns the previous value.
// GWL_WNDPROC and pointer-sized user data need the ...Ptr forms.
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// Switches a window between full screen (covering the whole display it is on, at the
// desktop's resolution) and its windowed rectangle, which is remembered and given back.
// WM_MOVE / WM_SIZE follow. Used by the engine's Alt+Enter.
BOOL PlSetWindowFullScreen(HWND hWnd, BOOL bFullScreen);
BOOL PlIsWindowFullScreen(HWND hWnd);

// Focus and activation. The active window is the program's window that has the desktop's
// focus (NULL while another program has it); the focus window receives the keys.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND GetForegroundWindow();
// Activates the window (as a gained focus would) and asks the desktop to raise it.
BOOL SetForegroundWindow(HWND hWnd);

// Painting. The invalid area is kept as one rectangle (the union of what was invalidated).
// While a window has one, GetMessage / PeekMessage give it WM_PAINT when nothing else is
// queued, until the area is validated (ValidateRect, BeginPaint, or DefWindowProc(WM_PAINT)).
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Validates the window; sends WM_ERASEBKGND first when the area was invalidated with bErase.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);

// Cursors and icons: stand-in handles. The system pointer is shown while the current cursor
// is not NULL and the ShowCursor count is not negative (the count starts at 0).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// A non-NULL handle for any name (the program has no resources of its own to look in).
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
// Sets the current cursor (NULL hides the pointer) and returns the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// Adds 1 (bShow) or subtracts 1 from the display count and returns the new count.
int ShowCursor(BOOL bShow);

// System metrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_DBCSENABLED 42
#define SM_CMOUSEBUTTONS 43
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_MOUSEWHEELPRESENT 75
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80
#define SM_SAMEDISPLAYFORMAT 81
#define SM_REMOTESESSION 0x1000

// The screen is the desktop mode of the first display (1024 x 768 when there is no display);
// SM_CXFULLSCREEN / SM_CYFULLSCREEN its usable area (without panels); the virtual screen the
// union of all displays. Double-click rectangle 4 x 4, buttons not swapped, 3 buttons and a
// wheel, no double-byte character set. Unknown indexes answer 0.
int GetSystemMetrics(int nIndex);
// 500 milliseconds.
UINT GetDoubleClickTime();

// SystemParametersInfo actions.
#define SPI_GETKEYBOARDSPEED 0x000A
#define SPI_GETSCREENSAVETIMEOUT 0x000E
#define SPI_SETSCREENSAVETIMEOUT 0x000F
#define SPI_GETSCREENSAVEACTIVE 0x0010
#define SPI_SETSCREENSAVEACTIVE 0x0011
#define SPI_GETKEYBOARDDELAY 0x0016
#define SPI_GETWORKAREA 0x0030
#define SPI_GETLOWPOWERACTIVE 0x0053
#define SPI_GETPOWEROFFACTIVE 0x0054
#define SPI_SETLOWPOWERACTIVE 0x0055
#define SPI_SETPOWEROFFACTIVE 0x0056
#define SPI_GETMOUSEHOVERWIDTH 0x0062
#define SPI_GETWHEELSCROLLLINES 0x0068
#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDCHANGE 0x0002

// SPI_GETWHEELSCROLLLINES (UINT) 3; SPI_GETKEYBOARDDELAY (int) 1, i.e. 500 ms;
// SPI_GETKEYBOARDSPEED (DWORD) 31, the fastest; SPI_GETWORKAREA (RECT) the usable area;
// SPI_GET/SETSCREENSAVEACTIVE (BOOL in uiParam / pvParam) lets the desktop's screen saver
// run or not (it does not while the program runs, unless allowed here);
// SPI_GET/SETLOWPOWERACTIVE and POWEROFFACTIVE keep their value only. Others answer FALSE.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni);
