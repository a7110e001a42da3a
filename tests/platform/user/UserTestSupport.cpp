/*
 * Drives a test window through SDL's event queue and records what its window procedure receives.
 * The Push helpers queue events addressed to m_hWnd, PumpAll dispatches the resulting messages,
 * and TestWndProc stores each one before a handler or DefWindowProc answers it. A test therefore
 * makes its window first, then pushes, pumps and reads the records. The handler and the records
 * are static and outlive each fixture object, so SetUp clears both before a test.
 */
#include "UserTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "user/PlWindow.h"

std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> UserTest::s_handler;
std::vector<RecordedMessage> UserTest::s_recorded;

namespace {

const char* const TEST_CLASS = "UserTestClass";

} // namespace

void UserTest::SetUpTestSuite()
{
    // Run without a display even outside ctest (which sets these too).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument 0 keeps a value already in the environment, so a run started with
    // SDL_VIDEODRIVER=x11 stays on X11.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Each suite built on this fixture can come through here, but a class name registers only once
    // per process. After a failed registration the flag stays false and the next suite tries
    // again.
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
        WNDCLASSEX wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TestWndProc;
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = TEST_CLASS;
        s_bRegistered = RegisterClassEx(&wc) != 0;
    }
}

bool UserTest::IsHeadlessDriver()
{
    // SDL names no current driver until its video part is started, so without this call the answer
    // could be false under the dummy driver.
    GetSystemMetrics(SM_CXSCREEN); // starts the windowing layer
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    return pszDriver != nullptr && std::strcmp(pszDriver, "dummy") == 0;
}

void UserTest::SetUp()
{
    PlResetTestHooks();
    s_handler = nullptr;
    ClearRecorded();
}

void UserTest::TearDown()
{
    // The test may have destroyed the window itself. Only the first window is tracked here; a test
    // destroys its others.
    if (IsWindow(m_hWnd)) {
        DestroyWindow(m_hWnd);
    }
    m_hWnd = NULL;
    // Leave nothing behind for the next test: queued events, messages, a pending WM_QUIT.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) { }
    s_handler = nullptr;
    PlResetTestHooks();
}

HWND UserTest::MakeWindow(DWORD dwStyle, int x, int y, int cx, int cy)
{
    HWND hWnd = CreateWindowEx(0, TEST_CLASS, "Test", dwStyle, x, y, cx, cy, NULL, NULL, NULL, NULL);
    // The first window becomes the target of the Push helpers; later ones are only returned. A
    // test that destroys it and wants a new target sets m_hWnd to NULL first.
    if (m_hWnd == NULL) {
        m_hWnd = hWnd;
    }
    return hWnd;
}

void UserTest::PumpAll()
{
    MSG msg;
    // Looks without removing, so that WM_QUIT can stay queued; a further PumpAll then stops at it
    // again.
    while (PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) {
            return;
        }
        PeekMessage(&msg, NULL, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

std::vector<RecordedMessage> UserTest::Recorded(UINT uMsg) const
{
    std::vector<RecordedMessage> result;
    for (const RecordedMessage& m : s_recorded) {
        if (m.uMsg == uMsg) {
            result.push_back(m);
        }
    }
    return result;
}

std::vector<UINT> UserTest::RecordedIds() const
{
    std::vector<UINT> ids;
    for (const RecordedMessage& m : s_recorded) {
        ids.push_back(m.uMsg);
    }
    return ids;
}

void UserTest::ClearRecorded()
{
    s_recorded.clear();
}

LRESULT CALLBACK UserTest::TestWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the handler runs, so answered messages are kept too, and a message sent from
    // inside the handler comes after the one that caused it.
    s_recorded.push_back({ hWnd, uMsg, wParam, lParam });
    if (s_handler) {
        // Tests whether there is an answer, not its value: a handler returning 0 ends here, and
        // only std::nullopt goes on to DefWindowProc.
        if (std::optional<LRESULT> lResult = s_handler(hWnd, uMsg, wParam, lParam)) {
            return *lResult;
        }
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

void UserTest::PushKey(SDL_Scancode nScan, SDL_Keycode nKey, bool bDown, Uint16 nMod, bool bRepeat)
{
    SDL_Event event = {};
    event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    // Without a window the event carries id 0, which is no SDL window's id.
    event.key.windowID = m_hWnd != NULL ? m_hWnd->m_nSdlId : 0;
    event.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = bRepeat ? 1 : 0;
    event.key.keysym.scancode = nScan;
    event.key.keysym.sym = nKey;
    event.key.keysym.mod = nMod;
    // SDL_PushEvent gives 1 when queued, 0 when filtered and a negative number on error. A failed
    // ASSERT leaves only this helper; the test body runs on.
    ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}

void UserTest::PushText(const char* pszUtf8)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = m_hWnd != NULL ? m_hWnd->m_nSdlId : 0;
    // Copies at most one byte less than the field holds; the zeroed event supplies the terminator.
    // Longer text is cut by bytes, even inside a UTF-8 character.
    std::strncpy(event.text.text, pszUtf8, sizeof(event.text.text) - 1);
    ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}

void UserTest::PushMotion(int x, int y)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = m_hWnd != NULL ? m_hWnd->m_nSdlId : 0;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}

void UserTest::PushButton(Uint8 nButton, bool bDown, int x, int y, Uint8 nClicks)
{
    SDL_Event event = {};
    event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = m_hWnd != NULL ? m_hWnd->m_nSdlId : 0;
    event.button.button = nButton;
    event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = nClicks;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}

void UserTest::PushWheel(float fNotches)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = m_hWnd != NULL ? m_hWnd->m_nSdlId : 0;
    // The cast drops the fraction: 0.5 notches give y 0 and preciseY 0.5, and -1.5 gives y -1.
    event.wheel.y = static_cast<Sint32>(fNotches);
    event.wheel.preciseY = fNotches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}

void UserTest::PushWindowEvent(SDL_WindowEventID nEvent, int nData1, int nData2)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = m_hWnd != NULL ? m_hWnd->m_nSdlId : 0;
    event.window.event = static_cast<Uint8>(nEvent);
    event.window.data1 = nData1;
    event.window.data2 = nData2;
    ASSERT_EQ(1, SDL_PushEvent(&event)) << SDL_GetError();
}
