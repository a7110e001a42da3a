// The message functions of Messages.h.
#include "win32/Messages.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "CPlEventPump.h"
#include "CPlIme.h"
#include "CPlMessageQueue.h"
#include "CPlPointer.h"
#include "CPlWindowManager.h"
#include "win32/Errors.h"
#include "win32/Imm.h"
#include "win32/Input.h"
#include "win32/Kernel.h"
#include "win32/Time.h"
#include "win32/User.h"

namespace {

// While the main thread waits for a message it looks at the system's events this often: the
// system's event queue and our condition variable cannot be waited on together, and a short
// slice keeps input latency well under a frame. Posted and sent messages wake it at once.
const DWORD MAIN_THREAD_WAIT_SLICE_MS = 5;

// The message this thread last got from PeekOrWait, kept for GetMessageTime and GetMessagePos. A
// peek that leaves the message in the queue updates it too.
thread_local MSG t_lastMsg = {};

// Window filter of -1, which asks for messages without a window. It is not a real window, so it
// has to be compared before any lookup.
const HWND THREAD_MESSAGES_ONLY = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

// Time and pointer position are taken when the message is built, so a posted message carries the
// moment of posting and not that of retrieval.
MSG MakeMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hWnd;
    msg.message = uMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = CPlPointer::Get().GetPosition();
    return msg;
}

bool InRange(UINT uMsg, UINT nMin, UINT nMax)
{
    // A range of 0 to 0 means no filter. Otherwise both ends count: 0x100 to 0x102 accepts 0x100,
    // 0x101 and 0x102.
    return (nMin == 0 && nMax == 0) || (uMsg >= nMin && uMsg <= nMax);
}

// A window of the calling thread that needs painting and matches the filter.
HWND FindWindowToPaint(HWND hWndFilter, UINT nMin, UINT nMax)
{
    if (hWndFilter == THREAD_MESSAGES_ONLY || !InRange(WM_PAINT, nMin, nMax)) {
        return NULL;
    }
    DWORD nThread = CPlMessageQueue::CurrentThreadId();
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    for (PlWindow* pWindow : manager.WindowsLocked()) {
        // The owner is compared by thread because a thread may paint just its own windows. The
        // filter has to be this very window; a parent's handle does not select its children.
        if (pWindow->m_bInvalid && pWindow->m_bVisible && !pWindow->m_bDestroying
            && pWindow->m_pQueue->GetThreadId() == nThread && (hWndFilter == NULL || hWndFilter == pWindow)) {
            return pWindow;
        }
    }
    return NULL;
}

// Sent calls run first, then system events are pumped, then posted messages are looked at, and
// painting comes last. WM_PAINT is made up on the spot from the window's invalid flag, so it is
// returned again on each call until BeginPaint or ValidateRect clears that flag.
BOOL PeekOrWait(LPMSG lpMsg, HWND hWnd, UINT nMin, UINT nMax, UINT uRemove, bool bWait)
{
    CPlMessageQueue& queue = CPlMessageQueue::Current();
    for (;;) {
        // Read before the checks. Something that arrives after them changes the count, so the wait
        // below ends instead of sleeping through it.
        uint64_t nSeen = queue.GetGeneration();
        queue.RunSentCalls();
        CPlEventPump::Pump();
        if (queue.TakePosted(lpMsg, hWnd, nMin, nMax, (uRemove & PM_REMOVE) != 0)) {
            t_lastMsg = *lpMsg;
            return TRUE;
        }
        if (HWND hPaint = FindWindowToPaint(hWnd, nMin, nMax)) {
            *lpMsg = MakeMessage(hPaint, WM_PAINT, 0, 0);
            t_lastMsg = *lpMsg;
            return TRUE;
        }
        if (!bWait) {
            return FALSE;
        }
        // The main thread has to come back to pump system events once video is up. Other threads
        // can sleep until their queue is woken.
        bool bPumps = CPlEventPump::IsMainThread() && CPlEventPump::IsVideoReady();
        queue.Wait(nSeen, bPumps ? MAIN_THREAD_WAIT_SLICE_MS : INFINITE);
    }
}

// Registered message names (upper case) and their ids.
struct RegisteredMessages {
    std::mutex mutex;
    std::map<std::string, UINT> ids;
    UINT nNext = PL_FIRST_REGISTERED_MESSAGE;
};

RegisteredMessages& Registered()
{
    // Allocated once and not freed, so the table can still be used while static objects are being
    // destroyed at exit.
    static RegisteredMessages* s_pRegistered = new RegisteredMessages;
    return *s_pRegistered;
}

} // namespace

BOOL PostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    MSG msg = MakeMessage(hWnd, uMsg, wParam, lParam);
    // Without a window the message goes to the calling thread's own queue.
    if (hWnd == NULL) {
        return CPlMessageQueue::Current().Post(msg);
    }
    // The shared pointer keeps the queue alive once the manager's lock is released, so Post can
    // run outside that lock even if the window goes away meanwhile.
    std::shared_ptr<CPlMessageQueue> pQueue;
    {
        CPlWindowManager& manager = CPlWindowManager::Get();
        std::lock_guard<std::mutex> lock(manager.Mutex());
        PlWindow* pWindow = manager.FindLocked(hWnd);
        if (pWindow == nullptr || pWindow->m_bDestroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        pQueue = pWindow->m_pQueue;
    }
    return pQueue->Post(msg);
}

BOOL PostThreadMessage(DWORD idThread, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<CPlMessageQueue> pQueue = CPlMessageQueue::ForThread(idThread);
    if (!pQueue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return pQueue->Post(MakeMessage(NULL, uMsg, wParam, lParam));
}

LRESULT SendMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return CPlWindowManager::Get().Send(hWnd, uMsg, wParam, lParam);
}

BOOL InSendMessage()
{
    return CPlWindowManager::InSentCall();
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr) {
        return FALSE;
    }
    return PeekOrWait(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, false);
}

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    // The filter -1 is let through before IsWindow, which would reject it.
    if (lpMsg == nullptr || (hWnd != NULL && hWnd != THREAD_MESSAGES_ONLY && !IsWindow(hWnd))) {
        return -1;
    }
    PeekOrWait(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE, true);
    // There are three results: -1 for bad arguments, 0 for WM_QUIT and 1 for anything else. Since
    // -1 is not zero, a loop that tests just for non-zero keeps running on an error.
    return lpMsg->message == WM_QUIT ? 0 : 1;
}

// Follows the same steps as PeekOrWait but takes nothing from the queue, so the caller still has
// to fetch the message that ended the wait.
BOOL WaitMessage()
{
    CPlMessageQueue& queue = CPlMessageQueue::Current();
    for (;;) {
        uint64_t nSeen = queue.GetGeneration();
        queue.RunSentCalls();
        CPlEventPump::Pump();
        if (queue.HasPosted() || FindWindowToPaint(NULL, 0, 0) != NULL) {
            return TRUE;
        }
        bool bPumps = CPlEventPump::IsMainThread() && CPlEventPump::IsVideoReady();
        queue.Wait(nSeen, bPumps ? MAIN_THREAD_WAIT_SLICE_MS : INFINITE);
    }
}

namespace {

void WakeQueue(void* pContext)
{
    static_cast<CPlMessageQueue*>(pContext)->Wake();
}

// Keeps a queue woken by every kernel signal while it waits for handles too.
class CWakeOnKernelSignal {
public:
    // When inactive the pointer stays null, which tells the destructor that there is no listener
    // to remove.
    CWakeOnKernelSignal(CPlMessageQueue& queue, bool bActive)
        : m_pQueue(bActive ? &queue : nullptr)
    {
        if (m_pQueue != nullptr) {
            PlAddKernelSignalListener(WakeQueue, m_pQueue);
        }
    }
    ~CWakeOnKernelSignal()
    {
        if (m_pQueue != nullptr) {
            PlRemoveKernelSignalListener(WakeQueue, m_pQueue);
        }
    }
    // A copy would remove the same listener a second time, or while the first object still relies
    // on it.
    CWakeOnKernelSignal(const CWakeOnKernelSignal&) = delete;
    CWakeOnKernelSignal& operator=(const CWakeOnKernelSignal&) = delete;

private:
    CPlMessageQueue* m_pQueue;
};

} // namespace

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL bWaitAll, DWORD dwMilliseconds,
    DWORD /*dwWakeMask*/)
{
    if (nCount > 64 || (nCount > 0 && pHandles == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    CPlMessageQueue& queue = CPlMessageQueue::Current();
    // A handle signalled while the queue waits wakes it through the kernel's listener, and the
    // queue's generation count makes a signal between the checks and the wait count too.
    CWakeOnKernelSignal wake(queue, nCount > 0);
    const DWORD nStart = GetTickCount();
    for (;;) {
        uint64_t nSeen = queue.GetGeneration();
        queue.RunSentCalls();
        CPlEventPump::Pump();
        if (nCount > 0) {
            // A timeout of 0 just polls the handles. Any result but WAIT_TIMEOUT ends the call,
            // including WAIT_FAILED. Handles come before messages, so a signalled handle wins when
            // both are ready.
            DWORD nResult = WaitForMultipleObjects(nCount, pHandles, bWaitAll, 0);
            if (nResult != WAIT_TIMEOUT) {
                return nResult;
            }
        }
        if (queue.HasPosted() || FindWindowToPaint(NULL, 0, 0) != NULL) {
            // The index just past the handles means input: with 3 handles it is WAIT_OBJECT_0 + 3.
            // This ends the wait even when bWaitAll is set and no handle is signalled.
            return WAIT_OBJECT_0 + nCount;
        }
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives
        // 0x20, which is 32 ms.
        DWORD nElapsed = GetTickCount() - nStart;
        // Tested after the handles and the queue, so a timeout of 0 still makes one full check.
        if (dwMilliseconds != INFINITE && nElapsed >= dwMilliseconds) {
            return WAIT_TIMEOUT;
        }
        // The main thread also polls SDL at its usual slice.
        DWORD nSlice = dwMilliseconds == INFINITE ? INFINITE : dwMilliseconds - nElapsed;
        // With a timeout of 100 ms and 30 elapsed, 70 remain and the main thread waits 5 of them
        // per turn. INFINITE is the largest DWORD, so it is cut down as well.
        if (CPlEventPump::IsMainThread() && CPlEventPump::IsVideoReady() && nSlice > MAIN_THREAD_WAIT_SLICE_MS) {
            nSlice = MAIN_THREAD_WAIT_SLICE_MS;
        }
        queue.Wait(nSeen, nSlice);
    }
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (lpMsg == nullptr) {
        return FALSE;
    }
    switch (lpMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
    const UINT nVirtKey = static_cast<UINT>(lpMsg->wParam);
    // Zero means that the key yields no character here. Such a key-down still returns TRUE, but
    // nothing is posted for it.
    UINT nChar = 0;
    switch (nVirtKey) {
    case VK_BACK:
        nChar = 8;
        break;
    case VK_TAB:
        nChar = 9;
        break;
    case VK_RETURN:
        nChar = 13;
        break;
    case VK_ESCAPE:
        nChar = 27;
        break;
    default:
        // Ctrl as it was when the key went down (the pump marks it), not as it is now.
        if (nVirtKey >= 'A' && nVirtKey <= 'Z'
            && (static_cast<DWORD>(lpMsg->lParam) & PL_KF_CONTROL_HELD) != 0
            && lpMsg->message == WM_KEYDOWN) {
            // Ctrl+C gives 'C' - 'A' + 1 = 3, the usual control code.
            nChar = nVirtKey - 'A' + 1;
        }
        break;
    }
    if (nChar != 0) {
        UINT uCharMsg = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
        // Put at the front so that the character is fetched before messages already waiting, such
        // as the key's own release.
        CPlMessageQueue::Current().PostFront(MakeMessage(lpMsg->hwnd, uCharMsg, nChar, lpMsg->lParam));
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    // A thread message has no window and so no procedure to call.
    if (lpMsg == nullptr || lpMsg->hwnd == NULL) {
        return 0;
    }
    return CPlWindowManager::Get().CallProcedure(
        lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam, FALSE);
}

LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc != nullptr ? lpPrevWndFunc(hWnd, uMsg, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so 0xF063 has to
        // match as 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hWnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hWnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hWnd, SW_RESTORE);
            break;
        default:
            break; // SC_KEYMENU: there are no menus; SC_SCREENSAVE etc.: nothing to do
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is down. The close then passes through WM_SYSCOMMAND
        // and WM_CLOSE, and the window's procedure can stop it at either step before
        // DestroyWindow.
        if (wParam == VK_F4 && (lParam & (1 << 29)) != 0) {
            SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        if (wParam == VK_MENU || wParam == VK_F10) {
            SendMessage(hWnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        SendMessage(hWnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_IME_COMPOSITION:
        // A result that the window did not take arrives as characters, so no typed text is lost.
        if ((static_cast<DWORD>(lParam) & GCS_RESULTSTR) != 0) {
            CPlIme::PostResultAsChars(hWnd);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint clears the invalid flag. Without this pair a window that ignores WM_PAINT
        // would be offered it endlessly.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nothing is drawn, yet the non-zero answer counts as erased, so BeginPaint leaves fErase
        // at FALSE.
        return 1;
    case WM_ACTIVATE:
        // The high word is non-zero for a minimized window, which must not take the focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            SetFocus(hWnd);
        }
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            // The handle is copied under the lock and SetCursor is called after it is released.
            HCURSOR hCursor = NULL;
            {
                CPlWindowManager& manager = CPlWindowManager::Get();
                std::lock_guard<std::mutex> lock(manager.Mutex());
                if (PlWindow* pWindow = manager.FindLocked(hWnd)) {
                    hCursor = pWindow->m_hClassCursor;
                }
            }
            if (hCursor != NULL) {
                SetCursor(hCursor);
            }
            return TRUE;
        }
        return FALSE;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        return 1;
    case WM_NCCREATE:
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        // FALSE would abort creation for WM_NCCREATE and refuse the end of the session for
        // WM_QUERYENDSESSION.
        return TRUE;
    default:
        return 0;
    }
}

void PostQuitMessage(int nExitCode)
{
    CPlMessageQueue::Current().PostQuit(nExitCode);
}

UINT RegisterWindowMessage(LPCSTR szName)
{
    if (szName == nullptr || *szName == '\0') {
        return 0;
    }
    std::string sKey = szName;
    for (char& c : sKey) {
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    RegisteredMessages& registered = Registered();
    std::lock_guard<std::mutex> lock(registered.mutex);
    auto it = registered.ids.find(sKey);
    if (it != registered.ids.end()) {
        return it->second;
    }
    // Ids end at 0xFFFF. Names already registered are found above, so they keep working when no
    // new id is left.
    if (registered.nNext > 0xFFFF) {
        return 0;
    }
    UINT nId = registered.nNext++;
    registered.ids.emplace(sKey, nId);
    return nId;
}

LONG GetMessageTime()
{
    return static_cast<LONG>(t_lastMsg.time);
}

DWORD GetMessagePos()
{
    // x goes in the low 16 bits and y in the high ones: (100, 50) gives 0x00320064. Negative
    // coordinates come back right when each half is read as a signed short.
    return static_cast<DWORD>(MAKELONG(t_lastMsg.pt.x, t_lastMsg.pt.y));
}
