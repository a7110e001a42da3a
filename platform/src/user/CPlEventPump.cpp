/*
 * Starts SDL's video layer and turns its events into window messages, key state and pointer
 * positions. The first thread to call EnsureVideo becomes the main thread, and Pump does nothing
 * on any other. A pass applies pending pointer and screen saver requests, gathers events, hands
 * them one by one to Translate and then closes the input method's pass. Handlers update the shared
 * key and pointer state before they post a message, because the message's flags are read from that
 * state. Other threads reach the pump through atomics and g_initMutex.
 */
#include "CPlEventPump.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "CPlDisplay.h"
#include "CPlIme.h"
#include "CPlKeyMap.h"
#include "CPlKeyState.h"
#include "CPlMessageQueue.h"
#include "CPlPointer.h"
#include "CPlTextCodec.h"
#include "CPlWindowManager.h"
#include "PlDisplaySettings.h"
#include "PlOpenGLWindows.h"
#include "win32/Input.h"
#include "win32/Nls.h"

namespace {

// EnumDisplaySettings answers from the window layer's list from the start, in every program that
// has the window layer (win32/DisplaySettings.h).
[[maybe_unused]] const bool g_bDisplayModesRegistered = (PlRegisterWindowLayerDisplayModes(), true);

// The state leaves STATE_NONE once, for ready or failed, and a failed start is not tried again.
enum { STATE_NONE, STATE_READY, STATE_FAILED };

// Serialises the start, so that one thread runs it while others wait for its outcome.
std::mutex g_initMutex;
std::atomic<int> g_nState { STATE_NONE };
// 0 until the first EnsureVideo call, so no thread counts as the main one before that.
std::atomic<DWORD> g_nMainThread { 0 };
std::shared_ptr<CPlMessageQueue> g_pMainQueue; // guarded by g_initMutex
// -1: leave the screen saver as it is; 0: keep it off; 1: let it run.
std::atomic<int> g_nScreenSaverWanted { -1 };
// The last requested setting, kept apart from the pending request above because Pump resets that
// one to -1.
std::atomic<bool> g_bScreenSaverAllowed { false };

// The pointer has left the program's windows: the system then sends no motion, so the pump
// asks where it is now and then (the engine tells "outside the window" from the position).
// Main thread only.
bool g_bPointerOutside = false;
// 0 means that the next pass polls at once.
Uint32 g_nLastGlobalPoll = 0;
const Uint32 GLOBAL_POLL_INTERVAL_MS = 10;

// The virtual key each system key went down with, so that it goes up with the same one even
// when NumLock or the layout changed meanwhile. Main thread only.
UINT g_aDownKey[SDL_NUM_SCANCODES];

// The lock is gone when the handle is returned, so code that needs the window's fields must look
// it up again under the lock.
HWND FindWindowById(Uint32 nWindowId)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    return manager.FindBySdlIdLocked(nWindowId);
}

HWND FirstWindow()
{
    std::vector<HWND> windows = CPlWindowManager::Get().Windows();
    return windows.empty() ? NULL : windows.front();
}

// Keys and text go to the focus window; failing that the active one, the event's, the first.
HWND KeyTarget(Uint32 nWindowId)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    if (HWND hWnd = manager.GetFocusWindow()) {
        return hWnd;
    }
    if (HWND hWnd = manager.GetActive()) {
        return hWnd;
    }
    if (HWND hWnd = FindWindowById(nWindowId)) {
        return hWnd;
    }
    return FirstWindow();
}

// The pointer goes to the window it is over; failing that the active one, the first.
HWND MouseTarget(Uint32 nWindowId)
{
    if (HWND hWnd = FindWindowById(nWindowId)) {
        return hWnd;
    }
    if (HWND hWnd = CPlWindowManager::Get().GetActive()) {
        return hWnd;
    }
    return FirstWindow();
}

// The screen position of a point in a window's client area.
POINT ClientToScreenPoint(HWND hWnd, int x, int y)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    POINT pt = { x, y };
    if (PlWindow* pWindow = manager.FindLocked(hWnd)) {
        pt.x += pWindow->m_rcWindow.left;
        pt.y += pWindow->m_rcWindow.top;
    }
    return pt;
}

// Built from the key state, so a button's own change must be recorded before this is called for
// its message.
WPARAM MouseKeyFlags()
{
    CPlKeyState& keys = CPlKeyState::Get();
    WPARAM wFlags = 0;
    if (keys.IsHeld(VK_LBUTTON))
        wFlags |= MK_LBUTTON;
    if (keys.IsHeld(VK_RBUTTON))
        wFlags |= MK_RBUTTON;
    if (keys.IsHeld(VK_SHIFT))
        wFlags |= MK_SHIFT;
    if (keys.IsHeld(VK_CONTROL))
        wFlags |= MK_CONTROL;
    if (keys.IsHeld(VK_MBUTTON))
        wFlags |= MK_MBUTTON;
    if (keys.IsHeld(VK_XBUTTON1))
        wFlags |= MK_XBUTTON1;
    if (keys.IsHeld(VK_XBUTTON2))
        wFlags |= MK_XBUTTON2;
    return wFlags;
}

// Messages carry the key without its side, while the key state is given the left or right key.
UINT SharedKey(UINT nVirtKey)
{
    switch (nVirtKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return nVirtKey;
    }
}

void OnKey(const SDL_KeyboardEvent& key)
{
    const bool bDown = key.type == SDL_KEYDOWN;
    const SDL_Scancode nScan = key.keysym.scancode;
    CPlKeyState& keys = CPlKeyState::Get();
    // Lock states are copied from the event rather than flipped on each press, so changes made
    // while another program had the focus are picked up.
    keys.SetToggle(VK_CAPITAL, (key.keysym.mod & KMOD_CAPS) != 0);
    keys.SetToggle(VK_NUMLOCK, (key.keysym.mod & KMOD_NUM) != 0);
    keys.SetToggle(VK_SCROLL, (key.keysym.mod & KMOD_SCROLL) != 0);

    PlKeyInfo info = CPlKeyMap::FromSdl(nScan, key.keysym.sym, key.keysym.mod);
    if (nScan > SDL_SCANCODE_UNKNOWN && nScan < SDL_NUM_SCANCODES) {
        if (bDown) {
            // Auto-repeat keeps the key of the first press, and a fresh press replaces whatever
            // was stored. If a key went down as VK_NUMPAD7 and NumLock then changes so that it
            // maps to VK_HOME, its repeats and release still say VK_NUMPAD7.
            if (g_aDownKey[nScan] != 0 && key.repeat) {
                info.m_nVirtKey = g_aDownKey[nScan];
            } else {
                g_aDownKey[nScan] = info.m_nVirtKey;
            }
        } else {
            if (g_aDownKey[nScan] != 0) {
                info.m_nVirtKey = g_aDownKey[nScan];
            }
            g_aDownKey[nScan] = 0;
        }
    }
    // A key without a virtual key changes no held state and sends no message.
    if (info.m_nVirtKey == 0) {
        return;
    }

    // Both are read before the update below: the first tells a repeat from a new press, the second
    // is needed for Alt's own release.
    const bool bWasHeld = keys.IsHeld(info.m_nVirtKey);
    const bool bAltBefore = keys.IsHeld(VK_MENU);
    if (bDown) {
        keys.KeyDown(info.m_nVirtKey);
    } else {
        keys.KeyUp(info.m_nVirtKey);
    }
    const UINT nMsgKey = SharedKey(info.m_nVirtKey);
    // A release counts Alt as it was while the key was down (so Alt's own release is a
    // system key, as is its press).
    const bool bAlt = (bDown ? keys.IsHeld(VK_MENU) : bAltBefore) && !keys.IsHeld(VK_CONTROL);
    // F10 is a system key even without Alt, as in Windows.
    const bool bSystem = bAlt || nMsgKey == VK_F10;
    UINT nMsg = bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
    // The repeat count is 1 and the scan code starts at bit 16. For scan code 0x1E without
    // modifiers, the first press gives 0x001E0001 and the release, with bits 30 and 31 set,
    // 0xC01E0001.
    DWORD dwFlags = 1u | (static_cast<DWORD>(info.m_nScanCode) << 16);
    if (info.m_bExtended)
        dwFlags |= 1u << 24;
    if (keys.IsHeld(VK_CONTROL))
        dwFlags |= PL_KF_CONTROL_HELD;
    // Bit 29 is the context code, which says that Alt was down.
    if (bAlt)
        dwFlags |= 1u << 29;
    // Bit 30 says the key was down before this message, which holds for a release and for
    // auto-repeat.
    if (!bDown || bWasHeld)
        dwFlags |= 1u << 30;
    if (!bDown)
        dwFlags |= 1u << 31;
    // The key state is already updated here, so it stays right even when no window exists to
    // receive the message.
    if (HWND hWnd = KeyTarget(key.windowID)) {
        PostMessage(hWnd, nMsg, nMsgKey, static_cast<LPARAM>(dwFlags));
    }
}

void OnText(const SDL_TextInputEvent& text)
{
    HWND hWnd = KeyTarget(text.windowID);
    // Text that ends a composition is its result (posted at the end of the pump pass).
    if (CPlIme::OnText(hWnd, text.text)) {
        return;
    }
    const UINT nCodePage = GetACP();
    // The text arrives as UTF-8 and leaves in the ANSI code page. A character that takes two bytes
    // there is posted as two messages.
    std::string sChars = nCodePage == 1252 ? CPlTextCodec::FromSystem(text.text)
                                           : CPlIme::FromUtf8(text.text, std::strlen(text.text), nCodePage);
    if (sChars.empty()) {
        return;
    }
    CPlKeyState& keys = CPlKeyState::Get();
    // Alt together with Ctrl is how AltGr appears, and its characters are ordinary text.
    const bool bAlt = keys.IsHeld(VK_MENU) && !keys.IsHeld(VK_CONTROL);
    if (hWnd == NULL) {
        return;
    }
    for (char c : sChars) {
        // The cast to BYTE stops sign extension where char is signed: 0xE9 is posted as 233, not
        // as a negative number.
        PostMessage(hWnd, bAlt ? WM_SYSCHAR : WM_CHAR, static_cast<BYTE>(c), bAlt ? (1 | (1 << 29)) : 1);
    }
}

void OnMotion(const SDL_MouseMotionEvent& motion)
{
    HWND hWnd = MouseTarget(motion.windowID);
    if (hWnd == NULL) {
        return;
    }
    int x = motion.x;
    int y = motion.y;
    // An OpenGL window shows a scaled frame: positions are the frame's pixels, as the 2D
    // presenter's renderer gives them.
    PlOpenGLWindowToFrame(hWnd, &x, &y);
    // The stored position is the window's origin plus the frame position, so it agrees with the
    // coordinates in the message.
    CPlPointer::Get().SetReported(ClientToScreenPoint(hWnd, x, y));
    // Sent, not posted, so the window can choose its cursor before it takes the move from the
    // queue.
    CPlWindowManager::Get().Send(
        hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    PostMessage(hWnd, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(x, y));
}

void OnButton(const SDL_MouseButtonEvent& button)
{
    UINT nVirtKey;
    UINT nDown;
    // Stays 0 for the three main buttons, whose messages carry no button number.
    WORD nXButton = 0;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        nVirtKey = VK_LBUTTON;
        nDown = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        nVirtKey = VK_RBUTTON;
        nDown = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        nVirtKey = VK_MBUTTON;
        nDown = WM_MBUTTONDOWN;
        break;
    case SDL_BUTTON_X1:
        nVirtKey = VK_XBUTTON1;
        nDown = WM_XBUTTONDOWN;
        nXButton = XBUTTON1;
        break;
    case SDL_BUTTON_X2:
        nVirtKey = VK_XBUTTON2;
        nDown = WM_XBUTTONDOWN;
        nXButton = XBUTTON2;
        break;
    default:
        return;
    }
    const bool bDown = button.state == SDL_PRESSED;
    HWND hWnd = MouseTarget(button.windowID);
    int x = button.x;
    int y = button.y;
    if (hWnd != NULL) {
        PlOpenGLWindowToFrame(hWnd, &x, &y);
        CPlPointer::Get().SetReported(ClientToScreenPoint(hWnd, x, y));
    }
    // Done before the flags are built, and also without a target window, so that a release is
    // never lost and the button left held. A press therefore includes its own MK_ flag and a
    // release does not.
    if (bDown) {
        CPlKeyState::Get().KeyDown(nVirtKey);
    } else {
        CPlKeyState::Get().KeyUp(nVirtKey);
    }
    if (hWnd == NULL) {
        return;
    }
    // The messages of one button are down, up, double click in this order of ids.
    UINT nMsg = bDown ? nDown : nDown + 1;
    if (bDown) {
        CPlWindowManager& manager = CPlWindowManager::Get();
        manager.Send(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTCLIENT, nDown));
        // The class style is read under the lock, and the window may already be gone after the
        // WM_SETCURSOR handler has run.
        bool bDoubleClicks;
        {
            std::lock_guard<std::mutex> lock(manager.Mutex());
            PlWindow* pWindow = manager.FindLocked(hWnd);
            bDoubleClicks = pWindow != nullptr && (pWindow->m_nClassStyle & CS_DBLCLKS) != 0;
        }
        // SDL counts clicks onward, so the even ones are double clicks: four quick presses give
        // down, double, down, double. Classes without CS_DBLCLKS get plain presses.
        if (bDoubleClicks && button.clicks >= 2 && button.clicks % 2 == 0) {
            nMsg = nDown + 2;
        }
    }
    PostMessage(hWnd, nMsg, MAKEWPARAM(MouseKeyFlags(), nXButton), MAKELPARAM(x, y));
}

void OnWheel(const SDL_MouseWheelEvent& wheel)
{
    // The precise value keeps part notches of fine wheels and touchpads; the whole count serves
    // when it is 0. Half a notch becomes a delta of 60.
    float fNotches = wheel.preciseY != 0.0f ? wheel.preciseY : static_cast<float>(wheel.y);
    // Undoes the system's reversed scrolling, so that a positive delta has the same meaning in
    // both settings.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        fNotches = -fNotches;
    }
    long nDelta = std::lround(fNotches * WHEEL_DELTA);
    // The delta travels in a signed 16-bit half of wParam. 300 notches would be 36000, which would
    // wrap to a negative value, so it is held at 32767.
    nDelta = nDelta > 32767 ? 32767 : nDelta < -32768 ? -32768 : nDelta;
    // The wheel goes to the window with the keyboard focus, not to the one under the pointer.
    HWND hWnd = KeyTarget(wheel.windowID);
    if (nDelta == 0 || hWnd == NULL) {
        return;
    }
    POINT pt = CPlPointer::Get().GetPosition();
    // Unlike the other mouse messages, this one carries screen coordinates. The casts keep the
    // sign bits, so a delta of -120 is stored as 0xFF88.
    PostMessage(hWnd, WM_MOUSEWHEEL,
        MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<SHORT>(nDelta))), MAKELPARAM(pt.x, pt.y));
}

void OnWindowEvent(const SDL_WindowEvent& event)
{
    HWND hWnd = FindWindowById(event.windowID);
    if (hWnd == NULL) {
        return;
    }
    CPlWindowManager& manager = CPlWindowManager::Get();
    // A move event brings just the position and a size event just the size, so the other half
    // comes from the stored rectangle. A window at { 100, 100, 740, 580 } moved to 200, 50 becomes
    // { 200, 50, 840, 530 }.
    RECT rc = { 0, 0, 0, 0 };
    {
        std::lock_guard<std::mutex> lock(manager.Mutex());
        if (PlWindow* pWindow = manager.FindLocked(hWnd)) {
            rc = pWindow->m_rcWindow;
        }
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
        manager.NoteVisible(hWnd, true);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        manager.NoteVisible(hWnd, false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        InvalidateRect(hWnd, NULL, TRUE);
        break;
    case SDL_WINDOWEVENT_MOVED:
        manager.ApplyGeometry(hWnd,
            { event.data1, event.data2, event.data1 + (rc.right - rc.left),
                event.data2 + (rc.bottom - rc.top) });
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        manager.ApplyGeometry(hWnd, { rc.left, rc.top, rc.left + event.data1, rc.top + event.data2 });
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        manager.NoteShowState(hWnd, SIZE_MINIMIZED);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        manager.NoteShowState(hWnd, SIZE_MAXIMIZED);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        manager.NoteShowState(hWnd, SIZE_RESTORED);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        manager.Activate(hWnd);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // If another of the program's windows is already active, focus has moved within the
        // program and it stays active.
        if (manager.GetActive() == hWnd) {
            manager.DeactivateApp();
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(hWnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        g_bPointerOutside = false;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        g_bPointerOutside = true;
        // Makes the next pass ask for the pointer without waiting out the interval.
        g_nLastGlobalPoll = 0;
        break;
    default:
        break;
    }
}

void OnDisplayChange()
{
    // Other display events, such as a new refresh rate alone, end here without a message. The new
    // values are stored before windows are told, so their handlers already read them.
    if (!CPlDisplay::Get().Refresh()) {
        return;
    }
    PlDisplayInfo info = CPlDisplay::Get().Info();
    for (HWND hWnd : CPlWindowManager::Get().Windows()) {
        CPlWindowManager::Get().Send(hWnd, WM_DISPLAYCHANGE, static_cast<WPARAM>(info.m_nBitsPerPixel),
            MAKELPARAM(info.m_nWidth, info.m_nHeight));
    }
}

// A quit request is turned into a close request, which leaves the program free to ask the user or
// refuse.
void OnQuit()
{
    HWND hWnd = CPlWindowManager::Get().GetActive();
    if (hWnd == NULL) {
        hWnd = FirstWindow();
    }
    if (hWnd != NULL) {
        // wParam 1: the request comes from the system (a termination signal or the session
        // ending), not from the window's own close button.
        PostMessage(hWnd, WM_CLOSE, 1, 0);
    }
}

} // namespace

// Starts the video layer on the first call; later calls return the stored outcome without locking.
// That first call fixes the main thread, so it has to come from the thread that will pump.
bool CPlEventPump::EnsureVideo()
{
    int nState = g_nState.load(std::memory_order_acquire);
    if (nState != STATE_NONE) {
        return nState == STATE_READY;
    }
    std::lock_guard<std::mutex> lock(g_initMutex);
    // Checked again because another thread may have finished the start while this one waited for
    // the lock.
    nState = g_nState.load(std::memory_order_acquire);
    if (nState != STATE_NONE) {
        return nState == STATE_READY;
    }
    // Thread and queue are recorded before SDL starts and stay set if it fails, so main-thread
    // work still has a place to go.
    g_nMainThread.store(CPlMessageQueue::CurrentThreadId(), std::memory_order_release);
    g_pMainQueue = CPlMessageQueue::CurrentShared();

    // A close request of the last window is a WM_CLOSE like any other, not a quit request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Editing texts arrive whole (the plain editing event cuts them at 32 bytes).
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_Log("The windowing layer could not start: %s", SDL_GetError());
        g_nState.store(STATE_FAILED, std::memory_order_release);
        return false;
    }
    // Runs before the state becomes ready, so a thread that sees it ready also finds the real
    // display values. Info must not be called here: it calls EnsureVideo, which would lock
    // g_initMutex a second time.
    CPlDisplay::Get().Refresh();
    g_nState.store(STATE_READY, std::memory_order_release);
    // Comes after the state is set, since IsHeadless asks SDL for the actual driver once the layer
    // is ready.
    if (!IsHeadless()) {
        int x;
        int y;
        SDL_GetGlobalMouseState(&x, &y);
        CPlPointer::Get().SetReported({ x, y });
    }
    // Picks up CapsLock, NumLock and ScrollLock as they already are, before the first key event.
    SDL_Keymod nMod = SDL_GetModState();
    CPlKeyState::Get().SetToggle(VK_CAPITAL, (nMod & KMOD_CAPS) != 0);
    CPlKeyState::Get().SetToggle(VK_NUMLOCK, (nMod & KMOD_NUM) != 0);
    CPlKeyState::Get().SetToggle(VK_SCROLL, (nMod & KMOD_SCROLL) != 0);
    return true;
}

bool CPlEventPump::IsVideoReady()
{
    return g_nState.load(std::memory_order_acquire) == STATE_READY;
}

bool CPlEventPump::IsMainThread()
{
    DWORD nMain = g_nMainThread.load(std::memory_order_acquire);
    return nMain != 0 && nMain == CPlMessageQueue::CurrentThreadId();
}

std::shared_ptr<CPlMessageQueue> CPlEventPump::MainQueue()
{
    // The returned pointer shares ownership, so the queue outlives the lock; it is empty before
    // the first start.
    std::lock_guard<std::mutex> lock(g_initMutex);
    return g_pMainQueue;
}

// Once SDL runs, the driver in use decides. Before that the answer is a forecast from the
// environment: a driver without a screen, or neither an X11 nor a Wayland display.
bool CPlEventPump::IsHeadless()
{
    int nState = g_nState.load(std::memory_order_acquire);
    if (nState == STATE_FAILED) {
        return true;
    }
    if (nState == STATE_READY) {
        const char* pszDriver = SDL_GetCurrentVideoDriver();
        return pszDriver == nullptr || std::strcmp(pszDriver, "dummy") == 0
            || std::strcmp(pszDriver, "offscreen") == 0;
    }
    const char* pszDriver = std::getenv("SDL_VIDEODRIVER");
    if (pszDriver != nullptr
        && (std::strcmp(pszDriver, "dummy") == 0 || std::strcmp(pszDriver, "offscreen") == 0)) {
        return true;
    }
    return std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
}

void CPlEventPump::SetScreenSaverAllowed(bool bAllowed)
{
    // Any thread may call this; SDL is told in the next Pump. Until then IsScreenSaverAllowed
    // already gives the new answer, and of several calls between passes the last one counts.
    g_bScreenSaverAllowed.store(bAllowed);
    g_nScreenSaverWanted.store(bAllowed ? 1 : 0);
}

bool CPlEventPump::IsScreenSaverAllowed()
{
    return g_bScreenSaverAllowed.load();
}

void CPlEventPump::Pump()
{
    if (!IsVideoReady() || !IsMainThread()) {
        return;
    }
    CPlPointer::Get().Apply();
    // Taking the request and resetting it to -1 in one step keeps a request made meanwhile for the
    // next pass.
    int nScreenSaver = g_nScreenSaverWanted.exchange(-1);
    if (nScreenSaver == 1) {
        SDL_EnableScreenSaver();
    } else if (nScreenSaver == 0) {
        SDL_DisableScreenSaver();
    }
    SDL_PumpEvents();
    if (g_bPointerOutside && !IsHeadless()) {
        Uint32 nNow = SDL_GetTicks();
        // The unsigned difference stays right when the tick counter wraps.
        if (g_nLastGlobalPoll == 0 || nNow - g_nLastGlobalPoll >= GLOBAL_POLL_INTERVAL_MS) {
            // A tick of 0 is stored as 1, because 0 would mean that a poll is due at once.
            g_nLastGlobalPoll = nNow == 0 ? 1 : nNow;
            int x;
            int y;
            SDL_GetGlobalMouseState(&x, &y);
            CPlPointer::Get().SetReported({ x, y });
        }
    }
    // One event at a time: translating one may run window procedures that pump again.
    SDL_Event event;
    // Each event is removed before it is handled, so a nested Pump goes on with the next one and
    // none is handled twice.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        Translate(event);
    }
    // Waits until the queue is empty, so that editing and committed text from the same pass are
    // seen together.
    CPlIme::EndPass();
}

void CPlEventPump::Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        OnQuit();
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    case SDL_DISPLAYEVENT:
        OnDisplayChange();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_TEXTINPUT:
        OnText(event.text);
        break;
    case SDL_TEXTEDITING:
        CPlIme::OnEditing(KeyTarget(event.edit.windowID), event.edit.text);
        break;
    case SDL_TEXTEDITING_EXT:
        CPlIme::OnEditing(KeyTarget(event.editExt.windowID), event.editExt.text);
        // SDL allocates this text and leaves it to the receiver to free, after its last use. The
        // plain editing event holds its text inside the event and needs no such call.
        SDL_free(event.editExt.text);
        break;
    case SDL_MOUSEMOTION:
        OnMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        OnWheel(event.wheel);
        break;
    default:
        break;
    }
}
