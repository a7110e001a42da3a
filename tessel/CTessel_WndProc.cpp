// The main window procedure and what belongs to it: the wheel queue's producer, the exit
// question and the reaction to a desktop display change.
//
// The procedure runs on the main thread. It feeds the wheel queue, keeps the client rectangle and
// the caps-lock state that input polling reads, turns Alt+Enter into a full-screen switch, routes
// activation to OnActivateApp, asks the exit question before the window closes, forwards the
// input-method messages while the input method is in use, carries out the network calls that
// other threads send to the main thread, logs failed host-name look-ups, and swallows what would
// disturb a full-screen game (screen saver, monitor power-off, the F10 and Alt menus, background
// erasing, AutoPlay). Buttons and keys are not taken from messages: they are polled.
#include "CTessel.h"

#include <atomic>

#include "CEngine.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Input.h"
#include "win32/MessageBox.h"
#include "win32/Messages.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"

namespace {

// Messages that the network layer and the matchmaking reporter send to the main thread.
const UINT WM_TESSEL_CREATE_PLAYER = WM_USER + 4;
const UINT WM_TESSEL_HOST_LOOKUP_DONE = WM_USER + 2;
const UINT WM_TESSEL_CONNECTION_PROBE = WM_USER + 3;
const UINT WM_TESSEL_CREATE_LOBBY = WM_USER + 5;
const UINT WM_TESSEL_CREATE_SESSION = WM_USER + 6;

// GUID_NULL: the session object that the main thread makes for the network layer is the
// platform's own.
const GUID DIRECTPLAY_OWN_OBJECT = {};

// Errors of an asynchronous host-name look-up and the log text of each.
struct LookupError {
    WORD nError;
    const char* szText;
};

const LookupError LOOKUP_ERRORS[] = {
    { 10014,
        "MainWndproc::WSAGETASYNCHERROR : The name or buf parameter is not in a valid part of the process "
        "address space. \n" },
    { 10035,
        "MainWndproc::WSAGETASYNCHERROR : The asynchronous operation cannot be scheduled at this time due to "
        "resource or other constraints within the Windows Sockets implementation. \n" },
    { 10036,
        "MainWndproc::WSAGETASYNCHERROR : A blocking Windows Sockets 1.1 call is in progress, or the service "
        "provider is still processing a callback function. \n" },
    { 10050, "MainWndproc::WSAGETASYNCHERROR : The network subsystem has failed.\n" },
    { 10055, "MainWndproc::WSAGETASYNCHERROR : Insufficient buffer space is available. \n" },
    { 10093, "MainWndproc::WSAGETASYNCHERROR : A successful WSAStartup must occur before using this function. \n" },
    { 11001, "MainWndproc::WSAGETASYNCHERROR : Authoritative Answer Host not found. \n" },
    { 11002, "MainWndproc::WSAGETASYNCHERROR : Non-Authoritative Host not found, or SERVERFAIL. \n" },
    { 11003, "MainWndproc::WSAGETASYNCHERROR : Nonrecoverable errors, FORMERR, REFUSED, NOTIMP. \n" },
    { 11004, "MainWndproc::WSAGETASYNCHERROR : Valid name, no data record of requested type. \n" },
};

// The log text of a look-up error, or NULL when the error is not one of them (the look-up is
// then done, whatever its outcome).
const char* LookupErrorText(WORD nError)
{
    for (const LookupError& error : LOOKUP_ERRORS) {
        if (error.nError == nError) {
            return error.szText;
        }
    }
    return NULL;
}

BOOL IsSupportedDesktopDepth(int nBitsPerPixel)
{
    return nBitsPerPixel == 16 || nBitsPerPixel == 24 || nBitsPerPixel == 32;
}

// The client rectangle of the window in screen coordinates.
RECT ClientRectOnScreen(HWND hWnd)
{
    RECT rClient = { 0, 0, 0, 0 };
    GetClientRect(hWnd, &rClient);
    POINT ptTopLeft = { rClient.left, rClient.top };
    POINT ptBottomRight = { rClient.right, rClient.bottom };
    ClientToScreen(hWnd, &ptTopLeft);
    ClientToScreen(hWnd, &ptBottomRight);
    RECT rScreen = { ptTopLeft.x, ptTopLeft.y, ptBottomRight.x, ptBottomRight.y };
    return rScreen;
}

} // namespace

LRESULT MainWndproc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CTessel* g = g_pTessel;
    if (g == NULL) {
        return DefWindowProc(hWnd, uMsg, wParam, lParam);
    }

    // The registered messages first: their ids are known only at run time.
    if (g->m_bLegacyWheel && g->m_nLegacyWheelMessage != 0 && uMsg == g->m_nLegacyWheelMessage) {
        g->QueueMouseWheel(wParam);
        return 0;
    }
    if (g->m_nQueryCancelAutoPlay != 0 && uMsg == g->m_nQueryCancelAutoPlay) {
        // AutoPlay of an inserted disc is cancelled while the game runs.
        return 1;
    }

    switch (uMsg) {
    case WM_TESSEL_CREATE_PLAYER: {
        // The sender passes a value in wParam and reads back what the network layer left in it.
        int nValue = static_cast<int>(wParam);
        g->cNetwork.CreatePlayer(&nValue);
        return static_cast<LRESULT>(nValue);
    }

    case WM_IME_KEYDOWN:
        if (g->m_bIMEEnabled) {
            return 0;
        }
        break;

    case WM_TESSEL_HOST_LOOKUP_DONE: {
        WORD nError = HIWORD(lParam);
        const char* szText = LookupErrorText(nError);
        if (szText != NULL) {
            if (g_bLoggingOn) {
                g_logLine = szText;
                LogWrite(&g_logFile, &g_logLine);
                LogFlush(&g_logFile);
            }
        } else {
            g->cGameSpy.OnLookupAnswer(reinterpret_cast<HANDLE>(wParam));
        }
        return 0;
    }

    case WM_TESSEL_CONNECTION_PROBE:
        if (g->cNetwork.m_bProbeWaiting == 1) {
            g->cNetwork.m_bProbeNotified = 1;
        }
        return 0;

    case WM_TESSEL_CREATE_LOBBY:
        // wParam is where the new lobby interface goes.
        return static_cast<LRESULT>(
            g->cNetwork.CreateDirectPlayLobbyInterface(reinterpret_cast<IDirectPlayLobby3A**>(wParam)));

    case WM_TESSEL_CREATE_SESSION:
        // wParam is where the new session interface goes.
        return static_cast<LRESULT>(g->cNetwork.CreateDirectPlayInterface(
            DIRECTPLAY_OWN_OBJECT, reinterpret_cast<IDirectPlay4A**>(wParam)));

    case WM_SYSCOMMAND: {
        UINT nCommand = LOWORD(wParam) & 0xFFF0;
        if (nCommand == SC_SCREENSAVE || nCommand == SC_MONITORPOWER) {
            return 0;
        }
        break;
    }

    case WM_IME_STARTCOMPOSITION:
        if (g->m_bIMEEnabled) {
            g->m_cImeUI.m_dwImeFlags |= 1;
            return 0;
        }
        break;

    case WM_IME_ENDCOMPOSITION:
        if (g->m_bIMEEnabled) {
            g->m_cImeUI.m_dwImeFlags &= ~static_cast<DWORD>(1);
            return 0;
        }
        break;

    case WM_IME_COMPOSITION:
        if (g->m_bIMEEnabled) {
            g->m_cImeUI.OnImeComposition(hWnd, wParam, lParam);
            return 0;
        }
        break;

    case WM_MOUSEWHEEL:
        g->QueueMouseWheel(wParam);
        return 0;

    case WM_IME_SETCONTEXT:
    case WM_IME_CONTROL:
    case WM_IME_COMPOSITIONFULL:
    case WM_INPUTLANGCHANGE:
        if (g->m_bIMEEnabled) {
            return 0;
        }
        break;

    case WM_IME_NOTIFY:
        if (g->m_bIMEEnabled) {
            g->m_cImeUI.OnImeNotify(hWnd, wParam, lParam);
            return 0;
        }
        break;

    case WM_SYSCHAR:
        return 0;

    case WM_ACTIVATEAPP:
        // A window that is being rebuilt, or an application that has shut down, keeps its state.
        if (g->m_bRebuildingWindow || g->m_bShutDown) {
            return 0;
        }
        SetCursor(NULL);
        g->OnActivateApp(hWnd, static_cast<BOOL>(wParam));
        break;

    case WM_SETCURSOR:
        // The video mode draws the pointer; the system's stays hidden over the game.
        if (g->FullScreen()) {
            SetCursor(NULL);
            return 1;
        }
        if (static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && GetFocus() != NULL) {
            SetCursor(NULL);
            return 1;
        }
        break;

    case WM_DISPLAYCHANGE:
        g->ResetDisplay();
        break;

    case WM_KEYDOWN:
        // The game loop's update reads the caps-lock state: written and read as a relaxed atomic.
        std::atomic_ref<WORD>(g->m_wCapsLockState)
            .store(static_cast<WORD>(GetKeyState(VK_CAPITAL)), std::memory_order_relaxed);
        if (wParam == VK_F10) {
            return 0;
        }
        if (wParam == VK_PROCESSKEY && g->m_bIMEEnabled && g->m_cImeUI.m_bImeOpen) {
            g->m_cImeUI.OnImeComposition(hWnd, VK_PROCESSKEY, lParam);
        }
        break;

    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN) {
            // Alt+Enter switches between window and full screen.
            g->SwitchFullScreen(TRUE);
        } else if (wParam == VK_F10) {
            return 0;
        }
        break;

    case WM_SYSKEYUP:
        // Alt or F10 released would open the system menu.
        if (wParam == VK_MENU || wParam == VK_F10) {
            return 0;
        }
        break;

    case WM_ERASEBKGND:
        return 1;

    case WM_DESTROY:
        // A window destroyed for a rebuild does not end the application.
        if (!g->m_bRebuildingWindow) {
            g->ShutDown(-1, NULL, NULL);
        }
        break;

    case WM_MOVE:
    case WM_SIZE: {
        RECT rClient;
        if (!g->FullScreen()) {
            rClient = ClientRectOnScreen(hWnd);
        } else {
            rClient.left = 0;
            rClient.top = 0;
            rClient.right = GetSystemMetrics(SM_CXSCREEN);
            rClient.bottom = GetSystemMetrics(SM_CYSCREEN);
        }
        // The game loop reads the rectangle as it maps the pointer.
        g->m_csPointer.Lock();
        g->m_rClient = rClient;
        g->m_csPointer.Unlock();
        if (!g->FullScreen()) {
            g->OnWindowMoved();
        }
        break;
    }

    case WM_KILLFOCUS:
        SetCursor(LoadCursor(NULL, IDC_ARROW));
        return 0;

    case WM_PAINT: {
        // The game draws on its own; the region is only validated.
        RECT rUpdate;
        if (GetUpdateRect(hWnd, &rUpdate, FALSE)) {
            PAINTSTRUCT ps;
            BeginPaint(hWnd, &ps);
            EndPaint(hWnd, &ps);
        }
        return 1;
    }

    case WM_CLOSE:
        if (g->cDimm.m_bDiscPrompt) {
            // The disc prompt's loop ends the program.
            g->cDimm.m_bExitRequested = 1;
        } else if (g->m_cProgressBar.m_bShowing) {
            // The window cannot be closed during a load. A close the system asked for is kept
            // and sent again when the load is over (SynchronousUpdate).
            if (wParam == 1) {
                g->m_bCloseDeferred = 1;
            }
            if (g_bLoggingOn) {
                g_logLine = wParam == 1 ? "Tessel: the window is closed once the load is over\n"
                                        : "Tessel: the window is not closed during a load\n";
                LogWrite(&g_logFile, &g_logLine);
                LogFlush(&g_logFile);
            }
        } else {
            int nAnswer = g->ConfirmExit();
            // 0: the question could not be shown at all. The player asked to close and could
            // not be asked back, so the close goes ahead rather than leave a game that cannot
            // be closed.
            if (nAnswer == IDYES || nAnswer == IDOK || nAnswer == 0) {
                // Its WM_DESTROY shuts the application down. After the full-screen question the
                // window is already gone and the application shut down: this then fails harmlessly.
                DestroyWindow(hWnd);
            }
        }
        return 0;

    case WM_QUERYENDSESSION:
        if (g->cDimm.m_bDiscPrompt) {
            return TRUE;
        }
        if (g->m_cProgressBar.m_bShowing) {
            return FALSE;
        }
        return (g->ConfirmExit() == IDYES) ? TRUE : FALSE;

    default:
        break;
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------

void CTessel::QueueMouseWheel(WPARAM wParam)
{
    // Whoever finds the flag clear owns the queue until it clears it again. While the game loop
    // drains the queue, the event is lost.
    if (m_bInMouseWheelQueue.exchange(TRUE)) {
        WarningFailed(__LINE__, __FILE__, "m_bInMouseWheelQueue == FALSE", NULL);
        return;
    }
    m_lMouseWheel.AddTail(reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<DWORD>(wParam))));
    m_bInMouseWheelQueue = FALSE;
}

int CTessel::ConfirmExit()
{
    CString sText;
    GetExitMessageText(sText);
    UINT uStyle = GetExitMessageStyle();
    int nResult = IDYES;
    // A yes/no question is asked only when the player wants questions; any other box always.
    BOOL bAsk = (uStyle & MB_YESNO) == 0 || m_bConfirmQuestions;

    if (!m_bFullScreen) {
        if (bAsk) {
            m_bSuspended = 1;
            nResult = MessageBox(m_cWnd.GetSafeHwnd(), sText, g_sProductName, uStyle);
            ClearInputState();
        }
        return nResult;
    }

    // Full screen: the box cannot show over the game's display, so the display is taken down
    // first and rebuilt when the player stays.
    BeginWindowRebuild(TRUE);
    if (bAsk) {
        nResult = MessageBox(NULL, sText, g_sProductName, uStyle);
    }
    if (nResult != IDNO && nResult != IDCANCEL) {
        ShutDown(-1, NULL, NULL);
        return nResult;
    }
    cVideo.m_pCurrentVidMode = m_pRebuildVidMode;
    if (!CreateMainWindow()) {
        ShutDown(-1, NULL, NULL);
        return IDYES;
    }
    FinishWindowRebuild();
    return nResult;
}

void CTessel::ResetDisplay()
{
    if (m_bFullScreen) {
        return;
    }
    HWND hWnd = m_cWnd.GetSafeHwnd();
    RECT rWindow;
    if (GetWindowRect(hWnd, &rWindow)) {
        m_nWindowX = rWindow.left;
        m_nWindowY = rWindow.top;
    }
    BeginWindowRebuild(FALSE);

    if (!IsSupportedDesktopDepth(GetDesktopBitsPerPixel())) {
        CString sText = LoadStringText(m_hInstance, GetWindowsModeErrorId());
        MessageBox(hWnd, sText, g_sProductName, MB_OK);
    }

    cVideo.m_pCurrentVidMode = m_pRebuildVidMode;
    if (!InitializeVideoAndSound(hWnd)) {
        ShutDown(-1, NULL, NULL);
        return;
    }
    FinishWindowRebuild();
}
