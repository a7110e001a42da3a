// Windows: creation and destruction, the messages that go with them, close requests,
// activation and focus, placement, styles and full screen.
#include <gtest/gtest.h>

#include <vector>

#include <thread>

#include "UserTestSupport.h"
#include "win32/Errors.h"

namespace {

// Drives window creation, closing, activation, placement and styles, then compares the messages
// received, the window's state and the last error with fixed expectations. MakeWindow creates the
// window under test, and its messages are read back through RecordedIds for their order and
// Recorded for their parameters. A test can set s_handler to answer a message itself; an empty
// optional leaves that message to the default handling. Events from the system are pushed as SDL
// events and turned into messages when PumpAll runs, so a test pumps before it checks.
class UserWindow : public UserTest { };

TEST_F(UserWindow, CreationSendsItsMessagesInOrderAndActivatesAVisibleWindow)
{
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 20, 320, 200);
    ASSERT_NE(nullptr, hWnd);
    // The whole list is compared, so an extra, missing or reordered message fails. Nothing is
    // pumped first: these messages must have arrived by the time the create call returns.
    std::vector<UINT> expected = { WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATEAPP,
        WM_ACTIVATE, WM_SETFOCUS };
    EXPECT_EQ(expected, RecordedIds());
    // Both parameters pack two 16-bit halves, width or x in the low word and height or y in the
    // high word. For 320 by 200 that is 200 * 65536 + 320 = 13107520.
    EXPECT_EQ(MAKELPARAM(320, 200), Recorded(WM_SIZE)[0].lParam);
    EXPECT_EQ(MAKELPARAM(10, 20), Recorded(WM_MOVE)[0].lParam);
    EXPECT_EQ(static_cast<WPARAM>(TRUE), Recorded(WM_ACTIVATEAPP)[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>(WA_ACTIVE), Recorded(WM_ACTIVATE)[0].wParam);
    EXPECT_EQ(hWnd, GetActiveWindow());
    EXPECT_EQ(hWnd, GetFocus());
    EXPECT_TRUE(IsWindowVisible(hWnd));
    // The class is spelled in lower case here and as UserTestClass in the worker thread test, so
    // the search has to ignore case.
    EXPECT_EQ(hWnd, FindWindow("usertestclass", "Test"));
    EXPECT_EQ(nullptr, FindWindow("MouseZ", "Magellan MSWHEEL"));
}

TEST_F(UserWindow, ACreateFailureDestroysTheWindowAgain)
{
    // The value returned becomes the result of the message. For WM_CREATE, -1 refuses the
    // creation, and the create call then has to give null.
    s_handler = [](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_CREATE) {
            return -1;
        }
        return std::nullopt;
    };
    EXPECT_EQ(nullptr, MakeWindow());
    // The refused window still goes through WM_DESTROY, exactly once, so a window procedure can
    // release what it had set up.
    EXPECT_EQ(1u, Recorded(WM_DESTROY).size());
    EXPECT_EQ(nullptr, CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL));
    EXPECT_EQ(ERROR_CANNOT_FIND_WND_CLASS, GetLastError());
}

TEST_F(UserWindow, CloseRequestPostsCloseAndTheDefaultDestroysTheWindow)
{
    HWND hWnd = MakeWindow();
    // Pumping and clearing first removes the creation messages and any events still queued, so the
    // exact list below starts with the close.
    PumpAll();
    ClearRecorded();
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PumpAll();
    // No handler is set, so the default answer to WM_CLOSE destroys the window. Activation and
    // focus are given up before WM_DESTROY, and WM_NCDESTROY comes last.
    std::vector<UINT> expected
        = { WM_CLOSE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY };
    EXPECT_EQ(expected, RecordedIds());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(nullptr, GetActiveWindow());
    EXPECT_EQ(nullptr, GetFocus());
}

TEST_F(UserWindow, AWindowThatRefusesTheCloseStays)
{
    s_handler = [](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_CLOSE) {
            // A returned value counts as handled, even 0, so the default that would destroy the
            // window does not run.
            return 0;
        }
        return std::nullopt;
    };
    HWND hWnd = MakeWindow();
    // This is the request to end the whole program, not the window's own close event, yet it must
    // reach the window as the same refusable WM_CLOSE.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&quit));
    PumpAll();
    EXPECT_EQ(1u, Recorded(WM_CLOSE).size());
    EXPECT_TRUE(IsWindow(hWnd));
}

TEST_F(UserWindow, DefaultHandlingOfSystemKeysAndCommands)
{
    // In the key-up below, 0xC0000001 sets bits 31 and 30 (the key is being released and was down
    // before) and a repeat count of 1.
    HWND hWnd = MakeWindow();
    // Alt released alone asks for the (absent) menu; a screen saver request changes nothing.
    SendMessage(hWnd, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u));
    SendMessage(hWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    // Entry 0 was sent by the default handling of the Alt release, entry 1 is the screen saver
    // request sent directly above.
    ASSERT_EQ(2u, Recorded(WM_SYSCOMMAND).size());
    EXPECT_EQ(static_cast<WPARAM>(SC_KEYMENU), Recorded(WM_SYSCOMMAND)[0].wParam);
    EXPECT_TRUE(IsWindow(hWnd));
    // Alt+F4 closes.
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
    // The modifier travels on the F4 event itself. No key release is pushed, so the close has to
    // follow from the key going down.
    PushKey(SDL_SCANCODE_F4, SDLK_F4, true, KMOD_LALT);
    PumpAll();
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(1u, Recorded(WM_CLOSE).size());
}

TEST_F(UserWindow, FocusLossAndGainFromTheSystemDeactivateAndReactivate)
{
    HWND hWnd = MakeWindow();
    PumpAll();
    ClearRecorded();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PumpAll();
    // On loss WM_ACTIVATE comes before WM_ACTIVATEAPP; on gain further down the two change places.
    // In both lists the focus message is last.
    std::vector<UINT> lost = { WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS };
    EXPECT_EQ(lost, RecordedIds());
    EXPECT_EQ(static_cast<WPARAM>(FALSE), Recorded(WM_ACTIVATEAPP)[0].wParam);
    EXPECT_EQ(nullptr, GetActiveWindow());
    ClearRecorded();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpAll();
    std::vector<UINT> gained = { WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS };
    EXPECT_EQ(gained, RecordedIds());
    EXPECT_EQ(hWnd, GetActiveWindow());
}

TEST_F(UserWindow, MinimiseAndRestoreFromTheSystemSendSize)
{
    HWND hWnd = MakeWindow();
    PumpAll();
    ClearRecorded();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PumpAll();
    EXPECT_TRUE(IsIconic(hWnd));
    ASSERT_EQ(1u, Recorded(WM_SIZE).size());
    EXPECT_EQ(static_cast<WPARAM>(SIZE_MINIMIZED), Recorded(WM_SIZE)[0].wParam);
    // The style word must show the minimised state too, because code may test the bit instead of
    // calling IsIconic.
    EXPECT_NE(0, GetWindowLong(hWnd, GWL_STYLE) & static_cast<LONG>(WS_MINIMIZE));
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PumpAll();
    EXPECT_FALSE(IsIconic(hWnd));
    // The record was not cleared after minimising, so the restore adds a second entry, at index 1.
    ASSERT_EQ(2u, Recorded(WM_SIZE).size());
    EXPECT_EQ(static_cast<WPARAM>(SIZE_RESTORED), Recorded(WM_SIZE)[1].wParam);
    // The restored size is the one from before minimising; MakeWindow without arguments is relied
    // on to give 320 by 200.
    EXPECT_EQ(MAKELPARAM(320, 200), Recorded(WM_SIZE)[1].lParam);
}

TEST_F(UserWindow, PlacementAndCoordinateConversion)
{
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 20, 320, 200);
    RECT rc;
    ASSERT_TRUE(GetWindowRect(hWnd, &rc));
    EXPECT_EQ(10, rc.left);
    EXPECT_EQ(20, rc.top);
    // Right and bottom are exclusive edges: 10 + 320 = 330 and 20 + 200 = 220.
    EXPECT_EQ(330, rc.right);
    EXPECT_EQ(220, rc.bottom);
    // A plain popup has no frame, so its client area is as large as the window but starts at 0, 0.
    ASSERT_TRUE(GetClientRect(hWnd, &rc));
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(320, rc.right);
    EXPECT_EQ(200, rc.bottom);
    POINT pt = { 5, 6 };
    ASSERT_TRUE(ClientToScreen(hWnd, &pt));
    // The client origin lies at 10, 20 on the screen, so 5, 6 becomes 15, 26, and the way back
    // must undo it exactly.
    EXPECT_EQ(15, pt.x);
    EXPECT_EQ(26, pt.y);
    ASSERT_TRUE(ScreenToClient(hWnd, &pt));
    EXPECT_EQ(5, pt.x);
    EXPECT_EQ(6, pt.y);

    ClearRecorded();
    ASSERT_TRUE(MoveWindow(hWnd, 40, 50, 640, 480, TRUE));
    ASSERT_EQ(1u, Recorded(WM_MOVE).size());
    EXPECT_EQ(MAKELPARAM(40, 50), Recorded(WM_MOVE)[0].lParam);
    ASSERT_EQ(1u, Recorded(WM_SIZE).size());
    EXPECT_EQ(MAKELPARAM(640, 480), Recorded(WM_SIZE)[0].lParam);
    // The two flags make the call ignore the zeros given for place and size. The right edge
    // therefore stays at 40 + 640 = 680 below.
    ASSERT_TRUE(SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(1u, Recorded(WM_MOVE).size()); // nothing moved
    EXPECT_NE(0, GetWindowLong(hWnd, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_TOPMOST));
    ASSERT_TRUE(GetWindowRect(hWnd, &rc));
    EXPECT_EQ(680, rc.right);
    // A handle that is no window.
    EXPECT_FALSE(GetWindowRect(reinterpret_cast<HWND>(&rc), &rc));
    EXPECT_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

TEST_F(UserWindow, FullScreenCoversTheDisplayAndGivesTheWindowedPlaceBack)
{
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 20, 320, 200);
    ClearRecorded();
    ASSERT_TRUE(PlSetWindowFullScreen(hWnd, TRUE));
    EXPECT_TRUE(PlIsWindowFullScreen(hWnd));
    RECT rc;
    ASSERT_TRUE(GetWindowRect(hWnd, &rc));
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(0, rc.top);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), rc.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), rc.bottom);
    // Going full screen may send more than one WM_SIZE, so the last one counts. Stopping on an
    // empty record matters because back() on an empty vector is undefined.
    ASSERT_FALSE(Recorded(WM_SIZE).empty());
    EXPECT_EQ(MAKELPARAM(rc.right, rc.bottom), Recorded(WM_SIZE).back().lParam);
    ASSERT_TRUE(PlSetWindowFullScreen(hWnd, FALSE));
    EXPECT_FALSE(PlIsWindowFullScreen(hWnd));
    ASSERT_TRUE(GetWindowRect(hWnd, &rc));
    // The earlier rectangle must come back whole: left 10, and bottom 20 + 200 = 220.
    EXPECT_EQ(10, rc.left);
    EXPECT_EQ(220, rc.bottom);
}

TEST_F(UserWindow, WindowLongsKeepStylesAndUserData)
{
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS);
    LONG nStyle = GetWindowLong(hWnd, GWL_STYLE);
    EXPECT_EQ(static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS), nStyle);
    // The call returns the previous value, which is 0 for a new window. The read on the next line
    // shows that the new value was stored.
    EXPECT_EQ(0, SetWindowLong(hWnd, GWL_USERDATA, 1234));
    EXPECT_EQ(1234, GetWindowLong(hWnd, GWL_USERDATA));
    int nValue = 0;
    // A pointer needs the LONG_PTR calls, since a LONG is too narrow for it in a 64-bit program.
    SetWindowLongPtr(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&nValue));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&nValue), GetWindowLongPtr(hWnd, GWLP_USERDATA));
    // The visibility bit follows the window, not SetWindowLong.
    SetWindowLong(hWnd, GWL_STYLE, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(static_cast<LONG>(WS_OVERLAPPEDWINDOW | WS_VISIBLE), GetWindowLong(hWnd, GWL_STYLE));
    ShowWindow(hWnd, SW_HIDE);
    EXPECT_EQ(0, GetWindowLong(hWnd, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE));
    EXPECT_EQ(nullptr, GetActiveWindow()); // the hidden window was the only one
    ASSERT_TRUE(SetWindowText(hWnd, "Caption"));
    // Five bytes hold four characters and the terminator, so "Caption" is cut to "Capt" and the
    // returned length leaves the terminator out.
    char szText[5];
    EXPECT_EQ(4, GetWindowText(hWnd, szText, sizeof(szText)));
    EXPECT_STREQ("Capt", szText);
}

TEST_F(UserWindow, WindowsCanOnlyBeMadeAndDestroyedOnTheMainThread)
{
    HWND hWnd = MakeWindow();
    ASSERT_NE(nullptr, hWnd);
    // Both variables start with the opposite of the expected result, so the checks fail if the
    // worker never assigns them.
    HWND hFromWorker = reinterpret_cast<HWND>(1);
    BOOL bDestroyed = TRUE;
    std::thread worker([&] {
        hFromWorker = CreateWindowEx(0, "UserTestClass", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
        bDestroyed = DestroyWindow(hWnd);
    });
    // The worker writes both variables by reference, so they may be read only after the join.
    worker.join();
    EXPECT_EQ(nullptr, hFromWorker);
    EXPECT_FALSE(bDestroyed);
    EXPECT_TRUE(IsWindow(hWnd));
}

TEST_F(UserWindow, ClassesAreRegisteredOnceByNameWithCaseIgnored)
{
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TesselClassForTest";
    EXPECT_NE(0, RegisterClass(&wc));
    wc.lpszClassName = "tesselclassfortest";
    // The second name differs from the first in case alone and has to count as the same class.
    EXPECT_EQ(0, RegisterClass(&wc));
    EXPECT_EQ(ERROR_CLASS_ALREADY_EXISTS, GetLastError());
    HWND hWnd = CreateWindow("TESSELCLASSFORTEST", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hWnd);
    EXPECT_FALSE(UnregisterClass("TesselClassForTest", NULL)); // in use
    EXPECT_EQ(ERROR_CLASS_HAS_WINDOWS, GetLastError());
    // The window has to go first, because a class with a living window refuses to be unregistered.
    DestroyWindow(hWnd);
    EXPECT_TRUE(UnregisterClass("TesselClassForTest", NULL));
}

} // namespace

TEST_F(UserWindow, ANewWindowNeverTakesTheHandleOfOneJustDestroyed)
{
    std::vector<HWND> gone;
    for (int i = 0; i < 8; ++i) {
        HWND hWnd = MakeWindow();
        ASSERT_NE(nullptr, hWnd);
        // Each new handle is checked against all earlier ones, 0 + 1 + ... + 7 = 28 comparisons.
        // If a value came back, code still holding the old handle would reach a different window.
        for (HWND hOld : gone) {
            EXPECT_NE(hOld, hWnd);
            EXPECT_FALSE(IsWindow(hOld));
        }
        ASSERT_TRUE(DestroyWindow(hWnd));
        gone.push_back(hWnd);
    }
}
