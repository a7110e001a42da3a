// Window messages and the message queue.
//
// Every thread that uses these functions has a queue of its own, made on first use. A window
// belongs to the thread that created it (always the main thread, see User.h): messages posted
// to a window go to that thread's queue, and its window procedure runs only on that thread.
//
// - PostMessage / PostThreadMessage may be called from any thread; they never block.
// - SendMessage from the window's own thread calls the window procedure at once. From another
//   thread it queues the call, wakes the window's thread and blocks until that thread has run
//   the procedure (inside its GetMessage, PeekMessage, WaitMessage or its own SendMessage);
//   the sender meanwhile still answers calls sent to its own queue, so two threads sending to
//   each other do not deadlock. A window destroyed before the call ran answers 0.
// - MSG.time is GetTickCount's clock.
// - GetMessage / PeekMessage return, in this order: posted messages and input (one queue, in
//   the order they arrived), WM_QUIT once the queue holds nothing else, then WM_PAINT for a
//   window with an invalid area. Calls sent from other threads are carried out before any of
//   these is looked at.
// - On the main thread (the one that owns the windows) they also pump the system's events and
//   turn them into window messages; see User.h for which events become which messages.
#pragma once

#include "PlTypes.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

typedef LRESULT(CALLBACK* WNDPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time; // GetTickCount when the message was queued
    POINT pt; // pointer position (screen coordinates) when the message was queued
};
typedef MSG* LPMSG;

// Message ids.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
#define WM_WININICHANGE WM_SETTINGCHANGE
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_POWER 0x0048
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_INPUTLANGCHANGEREQUEST 0x0050
#define WM_INPUTLANGCHANGE 0x0051
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086

#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108

#define WM_IME_STARTCOMPOSITION 0x010D
#define WM_IME_ENDCOMPOSITION 0x010E
#define WM_IME_COMPOSITION 0x010F
#define WM_IME_KEYLAST 0x010F

#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121

#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
#define WM_MOUSELAST 0x020D

#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_POWERBROADCAST 0x0218
#define WM_DEVICECHANGE 0x0219
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232

#define WM_IME_SETCONTEXT 0x0281
#define WM_IME_NOTIFY 0x0282
#define WM_IME_CONTROL 0x0283
#define WM_IME_COMPOSITIONFULL 0x0284
#define WM_IME_SELECT 0x0285
#define WM_IME_CHAR 0x0286
#define WM_IME_REQUEST 0x0288
#define WM_IME_KEYDOWN 0x0290
#define WM_IME_KEYUP 0x0291

#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_HOTKEY 0x0312

#define WM_USER 0x0400
#define WM_APP 0x8000
// RegisterWindowMessage hands out ids from here up to 0xFFFF.
#define PL_FIRST_REGISTERED_MESSAGE 0xC000

// WM_ACTIVATE: low word of wParam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE: wParam.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_SETCURSOR and WM_NCHITTEST: hit-test codes (low word of lParam).
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2

// WM_SYSCOMMAND: wParam & 0xFFF0 (the low four bits are the system's own).
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150
#define SC_DEFAULT 0xF160
#define SC_MONITORPOWER 0xF170
#define SC_CONTEXTHELP 0xF180

// Mouse messages: key and button flags in wParam.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040

// WM_MOUSEWHEEL: the signed delta is the high word of wParam, 120 per notch, positive away
// from the user; the low word holds the MK_* flags; lParam the pointer in screen coordinates.
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) ((SHORT)HIWORD(w))
#define GET_KEYSTATE_WPARAM(w) (LOWORD(w))
#define GET_XBUTTON_WPARAM(w) (HIWORD(w))
#define XBUTTON1 0x0001
#define XBUTTON2 0x0002

// Keyboard messages: lParam bits 0-15 repeat count, 16-23 scan code, 24 extended key,
// 29 context code (Alt held), 30 previous key state (1 when the key was already down),
// 31 transition state (1 for a release). Bit 25, reserved in the classic layout, is set by
// this layer on the key messages it makes while Ctrl is held: TranslateMessage reads Ctrl from
// it, as the key state has moved on by the time the message is read.
#define PL_KF_CONTROL_HELD 0x02000000u
#define KF_EXTENDED 0x0100
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

// PeekMessage flags.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Posts a message to the queue of the window's thread (hWnd NULL: the calling thread, as a
// thread message). FALSE for a window that does not exist. Never blocks.
BOOL PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Posts a thread message (hwnd NULL) to the queue of the thread with that id. FALSE when that
// thread has never used the message functions (it has no queue) or has ended.
BOOL PostThreadMessage(DWORD idThread, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Calls the window procedure, on the window's thread, and returns its result (see above).
// 0 for a window that does not exist.
LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// TRUE while the calling thread's window procedure is running a call sent from another thread.
BOOL InSendMessage();

// Looks for a message for hWnd (NULL: any window or thread message of this thread;
// (HWND)-1: thread messages only) with an id in [wMsgFilterMin, wMsgFilterMax] (both 0: any).
// TRUE with *lpMsg filled when one is there; PM_REMOVE takes it out of the queue. Never blocks.
// A pending WM_QUIT is found whatever the filter says.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Waits for a message as PeekMessage would find it and removes it. Returns 0 when it is
// WM_QUIT, -1 when hWnd is not a window, otherwise non-zero.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Waits until the calling thread's queue has something new (a message or a sent call).
BOOL WaitMessage();

// What MsgWaitForMultipleObjects waits for besides the handles. Every kind of input wakes it:
// the mask is accepted for its classic shape.
#define QS_KEY 0x0001u
#define QS_MOUSEMOVE 0x0002u
#define QS_MOUSEBUTTON 0x0004u
#define QS_POSTMESSAGE 0x0008u
#define QS_TIMER 0x0010u
#define QS_PAINT 0x0020u
#define QS_SENDMESSAGE 0x0040u
#define QS_HOTKEY 0x0080u
#define QS_ALLPOSTMESSAGE 0x0100u
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_ALLEVENTS | QS_SENDMESSAGE)

// Waits up to dwMilliseconds until one of the handles is signalled (all of them with
// bWaitAll) or a message is waiting in the calling thread's queue (SDL input included, on the
// main thread). Answers WAIT_OBJECT_0 + i for handle i, WAIT_OBJECT_0 + nCount for a message,
// WAIT_TIMEOUT, or WAIT_FAILED (more than 64 handles, or a bad handle). Calls sent from other
// threads are run while waiting. A signalled handle ends the wait at once.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL bWaitAll, DWORD dwMilliseconds,
    DWORD dwWakeMask);
// Turns key messages into character messages, posted at the head of the queue so that they
// are the next messages read: WM_KEYDOWN of Backspace, Tab, Enter and Escape give WM_CHAR
// 8, 9, 13, 27, and Ctrl with a letter (see PL_KF_CONTROL_HELD) gives 1-26; WM_SYSKEYDOWN of
// the first four gives WM_SYSCHAR.
// Printable characters do not come from here: the system's text input delivers them as
// WM_CHAR (WM_SYSCHAR while Alt is held) in the order they were typed, already composed by the
// keyboard layout (shifted characters, dead keys). TRUE for any key message.
BOOL TranslateMessage(const MSG* lpMsg);
// Calls the procedure of lpMsg->hwnd with the message and returns its result; 0 for thread
// messages and windows that no longer exist.
LRESULT DispatchMessage(const MSG* lpMsg);
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The default handling (see User.h): WM_CLOSE destroys the window, WM_SYSCOMMAND SC_CLOSE
// sends WM_CLOSE, Alt+F4 sends SC_CLOSE, Alt and F10 released send SC_KEYMENU (which does
// nothing: there are no menus), WM_PAINT validates, WM_ERASEBKGND answers 1, WM_ACTIVATE gives
// the window the focus, WM_SETCURSOR shows the class cursor in the client area, WM_NCCREATE
// and WM_QUERYENDSESSION answer TRUE; everything else answers 0.
LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Asks the calling thread's message loop to end: its GetMessage returns 0 (WM_QUIT with this
// exit code in wParam) once the messages already queued have been read.
void PostQuitMessage(int nExitCode);
// The id of a message named szName: the same name (case ignored) always gives the same id,
// from 0xC000 up. 0 for a NULL or empty name or when the ids are used up.
UINT RegisterWindowMessage(LPCSTR szName);
// Time and pointer position of the message last read by the calling thread.
LONG GetMessageTime();
DWORD GetMessagePos();
