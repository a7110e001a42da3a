// Tests of the frame updates and input polling: the wheel queue, the pointer mapping, buttons with
// double clicks, keys with auto-repeat, modifier keys, the synchronous update, engine selection,
// the full-screen switch, activation and the sound on/off pair. The updates are called directly;
// input comes from the platform's test hooks.
#include "CTessel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CBiffFixture.h"
#include "CEngine.h"
#include "CKeyFixture.h"
#include "CMessageBoxRecorder.h"
#include "FakeDirectSound.h"
#include "MixerCallLog.h"
#include "CRes.h"
#include "CResRef.h"
#include "CRecordingTessel.h"
#include "CRecordingVidMode.h"
#include "CWarningRecorder.h"
#include "CTestCallLog.h"
#include "CTestEngine.h"
#include "CTestIni.h"
#include "CVidMode.h"
#include "dx/DDrawTestHooks.h"
#include "TempDir.h"
#include "TsLog.h"
#include "win32/Input.h"
#include "win32/MessageBox.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"

namespace {

// Oldest event first, with the delta signed as the mouse driver gave it: 120 is one notch forward
// and -120 one notch back.
typedef std::vector<std::pair<int, WORD>> WheelEvents; // delta, key flags

// The one resource of the small key written into every test folder, in "hd0:\data\BASE.bif".
const char* const TESSEL_UPDATE_KEY_RES_NAME = "SWORD01";
const WORD TESSEL_UPDATE_KEY_RES_TYPE = 1005;

// A thread created suspended that does nothing once resumed: it stands in for the resource thread
// to show whether an update resumed it.
HANDLE ParkedThread()
{
    // The new thread starts with a suspend count of 1, which WasResumed later reads back. The
    // thread body captures nothing, so it converts to the plain function pointer that CreateThread
    // takes.
    return CreateThread(NULL, 0, [](LPVOID) -> DWORD { return 0; }, NULL, CREATE_SUSPENDED, NULL);
}

// TRUE when the parked thread had been resumed; it is then let run, joined and closed.
BOOL WasResumed(HANDLE hThread)
{
    // ResumeThread returns the count from before the call: 1 if nobody had touched the thread, 0
    // if an update had already let it run. The call is also what lets the wait below end, since a
    // thread still parked would never finish. The handle is closed afterwards, so the caller must
    // not use it again.
    DWORD nBefore = ResumeThread(hThread); // 1: still parked
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    return nBefore != 1;
}

// Gives each test its own folder with a key file and one archive, then an application built by
// MakeApp on demand. Tests that run a table build a fresh application for each row and drop it
// with m_pApp.reset(), so no frame counter or pressed key count carries over. State held by the
// platform hooks does outlive the application, which is why rows let go of the keys they pressed.
class TesselUpdateTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a folder
    // that is only partly written.
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        PlResetDDrawTestHooks();
        // The mixer's entry points that the application calls go into the log beside the others.
        LogMixerCalls();
        // The settings the tables are written for.
        PlHookDoubleClickTime(500);
        // The double click rectangle is centred on the first press, so a size of 4 allows 2 pixels
        // to either side: from x = 100 a second press at 102 counts and one at 103 does not.
        PlHookSystemMetric(SM_CXDOUBLECLK, 4);
        PlHookSystemMetric(SM_CYDOUBLECLK, 4);
        // Init loads the key file of the folder: one archive with one resource.
        CKeyFixture key;
        ASSERT_EQ(key.AddArchive("data\\BASE.bif", 100, 0x001), 0u);
        ASSERT_TRUE(key.AddResource(TESSEL_UPDATE_KEY_RES_NAME, TESSEL_UPDATE_KEY_RES_TYPE, 0));
        ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "Tessel.key", key.Build()));
        CBiffFixture biff;
        // Name and type must be the ones given to the key file above, because a resource is looked
        // up by that pair.
        biff.AddFile(TESSEL_UPDATE_KEY_RES_NAME, TESSEL_UPDATE_KEY_RES_TYPE, 100);
        ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "data/BASE.bif", biff.Build()));
    }
    void TearDown() override
    {
        // A test that stops on a failed ASSERT may leave the clock frozen, so it is started again
        // here and not only at the end of the row that froze it.
        PlFreezeTickCount(FALSE);
        // The application goes before the message queue is drained and the hooks are reset, so
        // that messages posted while its window is destroyed are drained too and its destructor
        // still runs under the hooks it was built with.
        m_pApp.reset();
        MSG msg;
        // The tests share one thread and so one message queue; a message left here would reach the
        // next test's window.
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_PAINT) {
                // PeekMessage does not take WM_PAINT off the queue while the window has an invalid
                // area. Without this call the loop would get the same message again and never end.
                ValidateRect(msg.hwnd, NULL);
            }
        }
        PlResetTestHooks();
        PlResetDDrawTestHooks();
        g_pTessel = nullptr;
        // The frame rate is a static member, so a value set during one test would stay for the
        // next and shift every expected frame count.
        CTessel::FRAME_RATE = 30;
    }

    // Builds the application with its recording engine active; with bWindow its main window
    // exists too (at the ini's position). The logs of the set-up are cleared.
    void MakeApp(BOOL bFullScreen, BOOL bWindow, const CTestIni& extra = CTestIni())
    {
        // The caller's settings are copied first and the full-screen entry is set on top, so
        // bFullScreen wins over an entry of the same name in extra. The file has to be written
        // before the application is constructed on that folder and initialised.
        CTestIni ini = extra;
        ini.Set("Program Options", "Full Screen", bFullScreen ? 1 : 0);
        ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
        m_pApp = std::make_unique<CRecordingTessel>(m_dir.Path().c_str());
        m_pApp->Init();
        ASSERT_NE(m_pApp->m_pTestEngine, nullptr);
        if (bWindow) {
            ASSERT_TRUE(m_pApp->InitInstance(NULL, 1));
        }
        // Selected after the window exists, so that the engine's video mode is activated for that
        // window. Selecting also logs calls, and both logs are therefore emptied after it and not
        // before.
        m_pApp->SelectEngine(m_pApp->m_pTestEngine);
        CTestCallLog::Clear();
        Engine().ClearCalls();
    }

    // App, Engine and Window all go through m_pApp, so they may be used only between MakeApp and
    // m_pApp.reset(). A reference kept from an earlier row is dangling in the next.
    CRecordingTessel& App() { return *m_pApp; }
    CTestEngine& Engine() { return *m_pApp->m_pTestEngine; }
    // GetSafeHwnd gives NULL for a null window object, so a test can ask for the handle even when
    // the application has no window and compare it with nullptr.
    HWND Window() { return m_pApp->GetWnd()->GetSafeHwnd(); }

    // One asynchronous update; the engine's calls made in it (the input calls only, unless
    // bAll).
    std::vector<std::string> Update(BOOL bAll = FALSE)
    {
        // Emptying the engine's record first makes the result cover exactly one update, so calls
        // caused by a selection or an earlier update do not show up in it.
        Engine().ClearCalls();
        App().AsynchronousUpdate(0, 0, 0, 0, 0);
        std::vector<std::string> calls;
        for (const std::string& sCall : Engine().Calls()) {
            // The prefixes let through names such as OnMouseMove, OnKeyDown and SetAltKey and drop
            // UpdateTimers and TimerAsynchronousUpdate, which an update with a ready engine makes
            // whether or not there is input.
            if (bAll || sCall.compare(0, 2, "On") == 0 || sCall.compare(0, 3, "Set") == 0) {
                calls.push_back(sCall);
            }
        }
        return calls;
    }

    void Queue(int nDelta, WORD wFlags)
    {
        // WM_MOUSEWHEEL carries the delta in the high word and the key flags in the low word.
        // Going through SHORT and WORD keeps a negative delta to 16 bits: -200 becomes 0xFF38 and
        // does not spill into the flags.
        App().QueueMouseWheel(MAKEWPARAM(wFlags, static_cast<WORD>(static_cast<SHORT>(nDelta))));
    }

    // Reads the queue from the head without removing anything, so it can be called between
    // updates.
    WheelEvents QueuedWheel()
    {
        WheelEvents events;
        POSITION pos = App().m_lMouseWheel.GetHeadPosition();
        while (pos != NULL) {
            // Each list item is not a real pointer but the 32-bit event itself, widened to pointer
            // size: delta in the high word, flags in the low word. The cast to SHORT below brings
            // the sign back, so 0xFF38 reads as -200 again. GetNext also moves pos on, and the
            // loop ends when it becomes NULL.
            DWORD dwEvent = static_cast<DWORD>(reinterpret_cast<uintptr_t>(App().m_lMouseWheel.GetNext(pos)));
            events.emplace_back(static_cast<SHORT>(HIWORD(dwEvent)), LOWORD(dwEvent));
        }
        return events;
    }

    // Presses and releases with no poll in between. The key is then up at the next poll, and the
    // one trace of the tap is the low bit of GetAsyncKeyState, which says that the key went down
    // since the last call and is cleared by being read. Any extra read of that key loses the tap.
    static void Tap(int nKey)
    {
        PlInjectKey(nKey, TRUE);
        PlInjectKey(nKey, FALSE);
    }

    // Declared before m_pApp and so destroyed after it: the folder outlasts an application that
    // works in it.
    TempDir m_dir;
    std::unique_ptr<CRecordingTessel> m_pApp;
};

// Copies the texts into strings of its own, so a caller may pass the c_str() of a temporary
// string.
std::vector<std::string> Calls(std::initializer_list<const char*> calls)
{
    return std::vector<std::string>(calls.begin(), calls.end());
}

// The entries of the stand-in log, in order, that are one of szWanted.
std::vector<std::string> LogEntriesAmong(const std::vector<std::string>& wanted)
{
    // Walks the log and not the wanted list, so the result has the order in which things happened.
    // An entry logged twice is found twice, which makes an unexpected repeat fail the comparison.
    // The break keeps a name listed twice in wanted from doubling an entry.
    std::vector<std::string> found;
    for (const std::string& sEntry : CTestCallLog::Entries()) {
        for (const std::string& sWanted : wanted) {
            if (sEntry == sWanted) {
                found.push_back(sEntry);
                break;
            }
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// Wheel

TEST_F(TesselUpdateTest, WheelStepsAndRemainders)
{
    // One step is a batch of events followed by a single update: what that update tells the
    // engine, and what it leaves in the queue for the next one.
    struct Step {
        WheelEvents events;
        std::vector<std::string> calls;
        WheelEvents left;
    };
    // A notch is 120. The first argument of OnMouseWheel is 1 for forward and 0 for backward, the
    // second is the number of whole notches, the last the key flags. -200 with Shift gives one
    // notch back and leaves -80; 250 gives two forward and leaves 10. In the carried-over row 60
    // and 30 merge into one event of 90 with the flags of the newer one, and 30 more complete the
    // notch. An engine that does not check the wheel gets no call, yet the queue is still emptied.
    const struct {
        const char* szName;
        BOOL bCheckWheel;
        std::vector<Step> steps;
    } cases[] = {
        { "two halves", TRUE, { { { { 60, 0 }, { 60, 0 } }, Calls({ "OnMouseWheel(1, 1, 3, 0)" }), {} } } },
        { "one half", TRUE, { { { { 60, 0 } }, {}, { { 60, 0 } } } } },
        { "backward", TRUE, { { { { -200, MK_SHIFT } }, Calls({ "OnMouseWheel(0, 1, 3, 4)" }), { { -80, MK_SHIFT } } } } },
        { "two notches", TRUE, { { { { 250, 0 } }, Calls({ "OnMouseWheel(1, 2, 3, 0)" }), { { 10, 0 } } } } },
        { "carried over", TRUE,
            { { { { 60, MK_SHIFT }, { 30, MK_CONTROL } }, {}, { { 90, MK_CONTROL } } },
                { { { 30, 0 } }, Calls({ "OnMouseWheel(1, 1, 3, 0)" }), {} } } },
        { "not checked", FALSE, { { { { 120, 0 } }, {}, {} } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeApp(TRUE, FALSE);
        Engine().m_bCheckMouseWheel = c.bCheckWheel;
        PlHookCursorPos(10, 10);
        // Takes in the pointer position before any event is queued, so the updates that follow see
        // a pointer at rest.
        Update();
        for (const Step& step : c.steps) {
            for (const auto& event : step.events) {
                Queue(event.first, event.second);
            }
            // The queue is compared after the call list because the update itself writes the
            // remainder back: less than a notch stays as a single event, and a whole number of
            // notches leaves the queue empty.
            EXPECT_EQ(Update(), step.calls);
            EXPECT_EQ(QueuedWheel(), step.left);
        }
        m_pApp.reset();
    }
}

TEST_F(TesselUpdateTest, WheelStepRepeatsTheMoveOfAnUnmovedPointerOnce)
{
    MakeApp(TRUE, FALSE);
    Engine().m_bCheckMouseWheel = TRUE;
    Engine().m_bCheckMouseMove = TRUE;
    PlHookCursorPos(30, 40);
    EXPECT_EQ(Update(), Calls({ "OnMouseMove(30, 40)" }));
    EXPECT_EQ(Update(), Calls({}));
    // The pointer has not moved since the first update, and the update before this one was silent.
    // The wheel step alone makes the next update report the same position again, after the wheel
    // call, since what lies under the pointer may have scrolled. The last update shows that the
    // repeat happens once.
    Queue(120, 0);
    EXPECT_EQ(Update(), Calls({ "OnMouseWheel(1, 1, 3, 0)", "OnMouseMove(30, 40)" }));
    EXPECT_EQ(Update(), Calls({}));
}

TEST_F(TesselUpdateTest, WheelIsLeftAloneWhileTheWindowProcedureHoldsTheQueue)
{
    MakeApp(TRUE, FALSE);
    Engine().m_bCheckMouseWheel = TRUE;
    Queue(120, 0);
    // The flag marks the queue as in use by the window procedure. The update does not wait for it:
    // it passes over the wheel and leaves the event where it is, and the first update after the
    // flag is cleared delivers it.
    App().m_bInMouseWheelQueue = TRUE;
    EXPECT_EQ(Update(), Calls({}));
    EXPECT_EQ(QueuedWheel(), WheelEvents({ { 120, 0 } }));
    App().m_bInMouseWheelQueue = FALSE;
    EXPECT_EQ(Update(), Calls({ "OnMouseWheel(1, 1, 3, 0)" }));
}

TEST_F(TesselUpdateTest, ConcurrentWheelQueueBetweenTheWindowProcedureAndTheGameLoop)
{
    MakeApp(TRUE, FALSE);
    Engine().m_bCheckMouseWheel = TRUE;
    std::atomic<int> nSteps(0);
    // Adds up notches, not calls, because one update may merge several events into one call. The
    // prefix is 15 characters long and a space follows, so the count starts at position 16: from
    // OnMouseWheel(1, 12, 3, 0) stoi reads 12 and stops at the comma.
    Engine().m_fnOnCall = [&nSteps](CTestEngine*, const std::string& sCall) {
        if (sCall.compare(0, 15, "OnMouseWheel(1,") == 0) {
            nSteps += std::stoi(sCall.substr(16));
        }
    };
    // The loop below makes a large and unknown number of updates, so the engine does not keep
    // their texts; the m_fnOnCall hook is still called and does the counting.
    Engine().m_bRecord = FALSE;
    CWarningRecorder cWarnings; // an event that meets a busy queue is dropped with a warning
    const int nEvents = 2000;
    std::atomic<bool> bDone(false);
    // Plays the window procedure's part from a second thread while this one runs the updates, so
    // that both sides meet at the queue.
    std::thread producer([&] {
        for (int i = 0; i < nEvents; i++) {
            MainWndproc(NULL, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        }
        bDone = true;
    });
    while (!bDone) {
        App().AsynchronousUpdate(0, 0, 0, 0, 0);
    }
    producer.join();
    // The producer may queue its last event after the loop's final update and then set bDone. This
    // update, made once the thread has ended, collects it; without it the sum below could come out
    // short.
    App().AsynchronousUpdate(0, 0, 0, 0, 0);
    // Whole notches only: nothing is left over, and every event was either delivered as one
    // step or dropped with the warning (how many of each depends on how the threads met).
    EXPECT_TRUE(QueuedWheel().empty());
    int nDropped = 0;
    for (const CWarningRecorder::SWarning& w : cWarnings.Warnings()) {
        EXPECT_EQ(w.sExpression, "m_bInMouseWheelQueue == FALSE");
        nDropped++;
    }
    // Every event is one full notch, so merging cannot change the total: if 3 of the 2000 events
    // were dropped, the engine must have been told of 1997 steps.
    EXPECT_EQ(nSteps.load() + nDropped, nEvents);
}

// ---------------------------------------------------------------------------------------------
// Pointer

TEST_F(TesselUpdateTest, ConcurrentPointerReadsSeeBothCoordinatesOfOneUpdate)
{
    MakeApp(TRUE, FALSE);
    Engine().m_bRecord = FALSE;
    std::atomic<bool> bDone(false);
    std::atomic<int> nTorn(0);
    // Reads the position without pause while the main thread changes it. Both coordinates are
    // equal in each update, so a pair that differs was put together from two updates.
    std::thread reader([&] {
        while (!bDone) {
            POINT pt;
            App().GetPointerPosition(pt);
            if (pt.x != pt.y) {
                nTorn++;
            }
        }
    });
    for (int i = 0; i < 5000; i++) {
        // Neighbouring updates use values about 1000 apart, 1000 for i = 0 and 2001 for i = 1, so
        // x and y both change every time and a mixed pair such as 1000 and 2001 cannot pass for a
        // valid one.
        LONG n = (i % 2 == 0) ? 1000 + i : 2000 + i;
        PlHookCursorPos(n, n);
        App().AsynchronousUpdate(0, 0, 0, 0, 0);
    }
    bDone = true;
    reader.join();
    EXPECT_EQ(nTorn.load(), 0);
}

TEST_F(TesselUpdateTest, PointerMappingInAWindow)
{
    PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
    PlHookSystemMetric(SM_CYFULLSCREEN, 768);
    MakeApp(FALSE, TRUE,
        CTestIni().Set("Program Options", "Screen Position X", 100).Set("Program Options", "Screen Position Y", 100));
    ASSERT_NE(Window(), nullptr);
    // Set by hand to 640 by 480 pixels at 100, 100, so the expected numbers do not depend on the
    // size of the window's frame.
    App().m_rClient = { 100, 100, 740, 580 };
    Engine().m_bCheckMouseMove = TRUE;
    CVidMode* pMode = Engine().pVidMode;
    ASSERT_NE(pMode, nullptr);

    // Without the edge flag the client corner is subtracted: 420, 340 gives 320, 240. The left
    // border belongs to the client area and the right one does not, so x = 740 is outside. With
    // the flag, positions on the border of the 1024 by 768 screen are scaled to 640 by 480 and
    // rounded down: 1023 * 640 / 1024 gives 639, 383 * 480 / 768 gives 239, and 500 gives 312.
    // Positions away from that border, such as 100, 300, count as outside and map to -1, -1.
    const struct {
        LONG x, y;
        BYTE bEdge;
        LONG nPointerX, nPointerY;
        BOOL bInWindow;
    } cases[] = {
        { 420, 340, 0, 320, 240, TRUE },
        { 100, 300, 0, 0, 200, TRUE },
        { 100, 300, 1, -1, -1, FALSE },
        { 740, 300, 0, -1, -1, FALSE },
        { 1023, 383, 1, 639, 239, TRUE },
        { 0, 767, 1, 0, 479, TRUE },
        { 500, 0, 1, 312, 0, TRUE },
        { 50, 50, 1, -1, -1, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + (c.bEdge ? " edge" : ""));
        App().m_bScreenEdgePointer = c.bEdge;
        // Start from elsewhere, so that every case is a change.
        App().m_ptPointer = { 7, 7 };
        // This flag and the next start with the opposite of what is expected, so the checks below
        // pass only if the update itself wrote them.
        App().m_bPointerDrawn = TRUE;
        pMode->m_bPointerInWindow = !c.bInWindow;
        PlHookCursorPos(c.x, c.y);
        std::vector<std::string> calls = Update();
        EXPECT_EQ(App().m_ptPointer.x, c.nPointerX);
        EXPECT_EQ(App().m_ptPointer.y, c.nPointerY);
        EXPECT_EQ(pMode->m_bPointerInWindow, c.bInWindow);
        EXPECT_FALSE(App().m_bPointerDrawn);
        // Leaving the window is reported as well: the engine gets a move to -1, -1 and can drop
        // whatever it had highlighted.
        EXPECT_EQ(calls, Calls({ ("OnMouseMove(" + std::to_string(c.nPointerX) + ", " + std::to_string(c.nPointerY) + ")")
                                     .c_str() }));
        // The public getter must agree with the field that the update wrote, also for the outside
        // value.
        POINT pt;
        App().GetPointerPosition(pt);
        EXPECT_EQ(pt.x, c.nPointerX);
        EXPECT_EQ(pt.y, c.nPointerY);
    }
}

TEST_F(TesselUpdateTest, NoButtonIsPolledWhileThePointerIsOffTheWindow)
{
    PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
    PlHookSystemMetric(SM_CYFULLSCREEN, 768);
    MakeApp(FALSE, TRUE,
        CTestIni().Set("Program Options", "Screen Position X", 100).Set("Program Options", "Screen Position Y", 100));
    App().m_rClient = { 100, 100, 740, 580 };
    Engine().m_bCheckMouseLButton = TRUE;
    // With the queries recorded and the full list asked for, the search below also finds a call
    // that merely asks the engine about a button, not just the press itself.
    Engine().m_bRecordQueries = TRUE;
    // Right of the client area, which ends at 740, and above its top at 100. The button goes down
    // here and stays down.
    PlHookCursorPos(800, 50);
    PlInjectKey(VK_LBUTTON, TRUE);
    std::vector<std::string> calls = Update(TRUE);
    EXPECT_EQ(App().m_ptPointer.x, -1);
    for (const std::string& sCall : calls) {
        EXPECT_EQ(sCall.find("Button"), std::string::npos) << sCall;
    }
    // Back on the window, the press that was left waiting arrives.
    PlHookCursorPos(150, 150);
    // The press was not read while the pointer was outside, so it is still there to be found. It
    // is reported where the pointer is now, 150 - 100 = 50 in both directions, and not where the
    // button went down.
    EXPECT_EQ(Update(), Calls({ "OnLButtonDown(50, 50)" }));
}

// ---------------------------------------------------------------------------------------------
// Buttons

TEST_F(TesselUpdateTest, ButtonPressesReleasesAndDoubleClicks)
{
    MakeApp(TRUE, FALSE);
    // The rows below follow each other at one update apiece, so all of them lie well inside this
    // limit and position alone decides between a click and a double click.
    ASSERT_EQ(App().m_nDoubleClickFrames, 16u);
    Engine().m_bCheckMouseLButton = TRUE;
    // The rows are one continuous story, each building on the state left by the one before. The
    // press at 102, 102 is 2 pixels from the first and so a double click, which uses up the pair:
    // the third press is a plain one. The last tap is 3 pixels from the very first press but 1
    // from the third, and it is a double click because the third is the one it is measured
    // against.
    const struct {
        const char* szEvent; // "press", "release", "tap"
        LONG x, y;
        std::vector<std::string> calls;
    } updates[] = {
        { "press", 100, 100, Calls({ "OnLButtonDown(100, 100)" }) },
        { "release", 100, 100, Calls({ "OnLButtonUp(100, 100)" }) },
        { "press", 102, 102, Calls({ "OnLButtonDblClk(102, 102)" }) },
        { "release", 102, 102, Calls({ "OnLButtonUp(102, 102)" }) },
        { "press", 102, 102, Calls({ "OnLButtonDown(102, 102)" }) }, // a third press
        { "release", 102, 102, Calls({ "OnLButtonUp(102, 102)" }) },
        { "tap", 103, 102, Calls({ "OnLButtonDblClk(103, 102)", "OnLButtonUp(103, 102)" }) },
    };
    int nUpdate = 0;
    for (const auto& u : updates) {
        SCOPED_TRACE(++nUpdate);
        PlHookCursorPos(u.x, u.y);
        if (std::string(u.szEvent) == "press") {
            PlInjectKey(VK_LBUTTON, TRUE);
        } else if (std::string(u.szEvent) == "release") {
            PlInjectKey(VK_LBUTTON, FALSE);
        } else {
            Tap(VK_LBUTTON);
        }
        EXPECT_EQ(Update(), u.calls);
    }
}

TEST_F(TesselUpdateTest, DoubleClickNeedsTheRectangleAndTheTime)
{
    const struct {
        const char* szName;
        LONG x2, y2;
        int nUpdatesBetween; // updates from the first press to the second
        const char* szSecond;
    } cases[] = {
        { "3 px away", 103, 100, 1, "OnLButtonDown(103, 100)" },
        { "2 px away", 102, 98, 1, "OnLButtonDblClk(102, 98)" },
        { "15 updates later", 100, 100, 15, "OnLButtonDblClk(100, 100)" },
        { "16 updates later", 100, 100, 16, "OnLButtonDown(100, 100)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeApp(TRUE, FALSE);
        Engine().m_bCheckMouseLButton = TRUE;
        PlHookCursorPos(100, 100);
        Tap(VK_LBUTTON);
        EXPECT_EQ(Update(), Calls({ "OnLButtonDown(100, 100)", "OnLButtonUp(100, 100)" }));
        // The update that sees the second press is itself one of the updates counted, so the loop
        // makes one fewer: for 15 it runs 14 idle updates and the press arrives in the fifteenth.
        for (int i = 1; i < c.nUpdatesBetween; i++) {
            Update();
        }
        PlHookCursorPos(c.x2, c.y2);
        PlInjectKey(VK_LBUTTON, TRUE);
        EXPECT_EQ(Update(), Calls({ c.szSecond }));
        // The button state lives in the platform hooks and not in the application, so it would
        // still be down for the next row's new application.
        PlInjectKey(VK_LBUTTON, FALSE);
        m_pApp.reset();
    }
}

// A second press where the first was, quickly, after the interface changed under the pointer (a
// popup's button, then the one that took its place): a new click on each button, however soon;
// the change is carried out once, at the next poll, and reads no press away.
TEST_F(TesselUpdateTest, AChangedInterfaceMakesTheNextPressANewClick)
{
    // The first row is the control: the same input without a change of the interface must give a
    // double click, otherwise the other rows would prove nothing.
    const struct {
        const char* szName;
        BOOL bForget; // the interface changes after the first click
        int nButton;
        const char* szFirst;
        const char* szSecond;
    } cases[] = {
        { "left, unchanged", FALSE, VK_LBUTTON, "OnLButtonDown(100, 100)", "OnLButtonDblClk(100, 100)" },
        { "left, changed", TRUE, VK_LBUTTON, "OnLButtonDown(100, 100)", "OnLButtonDown(100, 100)" },
        { "right, changed", TRUE, VK_RBUTTON, "OnRButtonDown(100, 100)", "OnRButtonDown(100, 100)" },
        { "middle, changed", TRUE, VK_MBUTTON, "OnMButtonDown(100, 100)", "OnMButtonDown(100, 100)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeApp(TRUE, FALSE);
        Engine().m_bCheckMouseLButton = TRUE;
        Engine().m_bCheckMouseRButton = TRUE;
        Engine().m_bCheckMouseMButton = TRUE;
        PlHookCursorPos(100, 100);
        PlInjectKey(c.nButton, TRUE);
        EXPECT_EQ(Update(), Calls({ c.szFirst }));
        PlInjectKey(c.nButton, FALSE);
        // The release changes the interface, as a popup's Done does.
        Engine().m_fnOnCall = [&](CTestEngine*, const std::string& sCall) {
            if (c.bForget && sCall.find("ButtonUp") != std::string::npos) {
                App().ForgetPendingDoubleClick();
            }
        };
        Update();
        // Removed before the second click, whose release would otherwise call into the interface
        // change again.
        Engine().m_fnOnCall = nullptr;
        PlInjectKey(c.nButton, TRUE);
        EXPECT_EQ(Update(), Calls({ c.szSecond }));
        PlInjectKey(c.nButton, FALSE);
        Update();
        m_pApp.reset();
    }
}

// The change noted between the updates: a tap made meanwhile is not read away, and a third
// press right after the new click is its double click.
TEST_F(TesselUpdateTest, AChangedInterfaceKeepsTheTapMadeMeanwhile)
{
    MakeApp(TRUE, FALSE);
    Engine().m_bCheckMouseLButton = TRUE;
    PlHookCursorPos(100, 100);
    Tap(VK_LBUTTON);
    EXPECT_EQ(Update(), Calls({ "OnLButtonDown(100, 100)", "OnLButtonUp(100, 100)" }));
    // This tap lies close enough to the first to be a double click, and it is already waiting when
    // the change is noted. It must come out as a plain press and release: dropped as a double
    // click, but not lost as input.
    Tap(VK_LBUTTON);
    App().ForgetPendingDoubleClick();
    EXPECT_EQ(Update(), Calls({ "OnLButtonDown(100, 100)", "OnLButtonUp(100, 100)" }));
    // Forgetting applies to the first click only. The tap delivered just now has started a new
    // pair, so this one completes it.
    Tap(VK_LBUTTON);
    EXPECT_EQ(Update(), Calls({ "OnLButtonDblClk(100, 100)", "OnLButtonUp(100, 100)" }));
}

// A held button let go and pressed again between two polls (a drag ended and a quick click made
// while an update is late): the hold ends, then the new press comes as a click of its own (tapped)
// or a new hold; near the first press and soon, it is that press's double click.
TEST_F(TesselUpdateTest, AReleaseAndAPressBetweenTwoPollsEndTheHoldFirst)
{
    const struct {
        const char* szName;
        LONG x, y; // the pointer at the release and the new press
        BOOL bHeldAgain; // the new press is still held at the poll
        std::vector<std::string> calls;
    } cases[] = {
        { "tapped elsewhere", 220, 175, FALSE,
            Calls({ "OnLButtonUp(220, 175)", "OnLButtonDown(220, 175)", "OnLButtonUp(220, 175)" }) },
        { "held elsewhere", 220, 175, TRUE, Calls({ "OnLButtonUp(220, 175)", "OnLButtonDown(220, 175)" }) },
        { "tapped where it was pressed", 101, 100, FALSE,
            Calls({ "OnLButtonUp(101, 100)", "OnLButtonDblClk(101, 100)", "OnLButtonUp(101, 100)" }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeApp(TRUE, FALSE);
        Engine().m_bCheckMouseLButton = TRUE;
        PlHookCursorPos(100, 100);
        PlInjectKey(VK_LBUTTON, TRUE);
        EXPECT_EQ(Update(), Calls({ "OnLButtonDown(100, 100)" }));
        PlHookCursorPos(c.x, c.y);
        // No update runs between these events, so the poll sees only their outcome. When the
        // button is held again it is down at both polls, and the low bit of GetAsyncKeyState is
        // all that shows the second press; a poll that looked at the held state alone would take
        // it for one unbroken hold.
        PlInjectKey(VK_LBUTTON, FALSE);
        PlInjectKey(VK_LBUTTON, TRUE);
        if (!c.bHeldAgain) {
            PlInjectKey(VK_LBUTTON, FALSE);
        }
        // The order matters to the engine: the old hold must end before the new press starts. In
        // the third row the new press is 1 pixel from the first and one update later, hence the
        // double click.
        EXPECT_EQ(Update(), c.calls);
        // Nothing is left over for the next poll but the new hold's own release.
        PlInjectKey(VK_LBUTTON, FALSE);
        const std::string sUp = "OnLButtonUp(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        // Only a button held again still has a release to come. After a tap both press and release
        // have been delivered, and a further call would mean one was reported twice.
        EXPECT_EQ(Update(), c.bHeldAgain ? Calls({ sUp.c_str() }) : Calls({}));
        m_pApp.reset();
    }
}

TEST_F(TesselUpdateTest, EachButtonDrivesItsOwnOperationsAndOnlyWhenChecked)
{
    MakeApp(TRUE, FALSE);
    PlHookCursorPos(5, 6);
    Engine().m_bCheckMouseRButton = TRUE;
    Engine().m_bCheckMouseMButton = TRUE;
    // The left button is the one this engine does not check, so its tap must not turn up under any
    // name. The other two come out right before middle, each with its press and release together.
    Tap(VK_LBUTTON); // not checked: left alone
    Tap(VK_RBUTTON);
    Tap(VK_MBUTTON);
    EXPECT_EQ(Update(),
        Calls({ "OnRButtonDown(5, 6)", "OnRButtonUp(5, 6)", "OnMButtonDown(5, 6)", "OnMButtonUp(5, 6)" }));
}

TEST_F(TesselUpdateTest, SwappedButtonsMakeThePhysicalLeftButtonTheRightOne)
{
    // Set before the application is built. GetAsyncKeyState reports the physical buttons and knows
    // nothing of the swap, so the application has to exchange them itself.
    PlHookSystemMetric(SM_SWAPBUTTON, 1);
    MakeApp(TRUE, FALSE);
    Engine().m_bCheckMouseLButton = TRUE;
    Engine().m_bCheckMouseRButton = TRUE;
    PlHookCursorPos(5, 6);
    PlInjectKey(VK_LBUTTON, TRUE);
    EXPECT_EQ(Update(), Calls({ "OnRButtonDown(5, 6)" }));
    PlInjectKey(VK_LBUTTON, FALSE);
    EXPECT_EQ(Update(), Calls({ "OnRButtonUp(5, 6)" }));
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(TesselUpdateTest, KeysWithAutoRepeat)
{
    // The updates (1-based) in which A is reported, for a script of key events before updates.
    const struct {
        const char* szName;
        BOOL bHeldBeforeSelect;
        std::function<void(int)> fnBeforeUpdate; // called with the update number
        int nUpdates;
        std::vector<int> reported;
    } cases[] = {
        { "held from update 1", FALSE,
            [](int n) {
                if (n == 1) {
                    PlInjectKey('A', TRUE);
                }
            },
            40, { 1, 30, 34, 38 } },
        { "tapped in updates 5 and 6", FALSE,
            [](int n) {
                if (n == 5 || n == 6) {
                    Tap('A');
                }
            },
            8, { 5, 6 } },
        { "held before the engine became active", TRUE,
            [](int n) {
                if (n == 38) {
                    PlInjectKey('A', FALSE);
                } else if (n == 39) {
                    PlInjectKey('A', TRUE);
                }
            },
            40, { 29, 33, 37, 39 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeApp(TRUE, FALSE);
        CTestEngine& engine = Engine();
        std::vector<CKeyInfo> keys = { CKeyInfo('A', 30, 4), CKeyInfo('B', 0, 0) };
        if (c.bHeldBeforeSelect) {
            // A second engine takes over while A is down.
            CTestEngine other("other");
            // Moves the engine under test out of the active place, so that selecting it again
            // below is a real switch with A already down.
            App().SelectEngine(&other);
            engine.SetKeys(keys);
            PlInjectKey('A', TRUE);
            App().SelectEngine(&engine);
            // Selecting stored the address of the local engine here. It is cleared because that
            // engine is destroyed at the end of this block.
            engine.pLastEngine = nullptr;
        } else {
            engine.SetKeys(keys);
        }
        std::vector<int> reported;
        for (int n = 1; n <= c.nUpdates; n++) {
            c.fnBeforeUpdate(n);
            std::vector<std::string> calls = Update();
            if (!calls.empty()) {
                // The key is the same in all the rows, so any update that reports something must
                // report exactly this; the update number in the message tells which one did not.
                EXPECT_EQ(calls, Calls({ "OnKeyDown(1, [65])" })) << n;
                reported.push_back(n);
            }
        }
        EXPECT_EQ(reported, c.reported);
        PlInjectKey('A', FALSE);
        m_pApp.reset();
    }
}

TEST_F(TesselUpdateTest, KeysPressedInOneUpdateComeInOneCallInArrayOrder)
{
    MakeApp(TRUE, FALSE);
    Engine().SetKeys({ CKeyInfo('A', 30, 4), CKeyInfo('B', 0, 0) });
    // B goes down first, yet the call lists A first: the order comes from the key array, not from
    // the order of the presses. In the second update both are still held and nothing is due, as A
    // waits for its thirtieth update and B, with zero for both repeat values, does not repeat.
    PlInjectKey('B', TRUE);
    PlInjectKey('A', TRUE);
    EXPECT_EQ(Update(), Calls({ "OnKeyDown(2, [65, 66])" }));
    EXPECT_EQ(Update(), Calls({}));
}

TEST_F(TesselUpdateTest, WhileAltIsHeldClicksAndKeysWaitForItsRelease)
{
    MakeApp(TRUE, FALSE);
    Engine().m_bCheckMouseLButton = TRUE;
    Engine().SetKeys({ CKeyInfo('A', 30, 4) });
    PlHookCursorPos(5, 6);
    PlInjectKey(VK_MENU, TRUE);
    EXPECT_EQ(Update(), Calls({}));
    // Two updates pass over these taps. Neither may even read the two keys, since reading clears
    // the trace that a tap leaves, and the calls after Alt is released would then be missing.
    Tap(VK_LBUTTON);
    Tap('A');
    EXPECT_EQ(Update(), Calls({}));
    EXPECT_EQ(Update(), Calls({}));
    PlInjectKey(VK_MENU, FALSE);
    // One update delivers everything that waited, the mouse before the keys.
    EXPECT_EQ(Update(), Calls({ "OnLButtonDown(5, 6)", "OnLButtonUp(5, 6)", "OnKeyDown(1, [65])" }));

    // An engine that checks Alt gets both at once, and the Alt state with them.
    Engine().m_bCheckAltKey = TRUE;
    PlInjectKey(VK_MENU, TRUE);
    Tap('A');
    EXPECT_EQ(Update(), Calls({ "SetAltKey(1)", "OnKeyDown(1, [65])" }));
    PlInjectKey(VK_MENU, FALSE);
    EXPECT_EQ(Update(), Calls({ "SetAltKey(0)" }));
}

TEST_F(TesselUpdateTest, ModifierKeysGoOnlyToEnginesThatCheckThem)
{
    MakeApp(TRUE, FALSE);
    PlInjectKey(VK_CONTROL, TRUE);
    PlInjectKey(VK_SHIFT, TRUE);
    App().m_wCapsLockState = 1;
    EXPECT_EQ(Update(), Calls({}));

    Engine().m_bCheckCtrlKey = TRUE;
    EXPECT_EQ(Update(), Calls({ "SetCtrlKey(1)" }));
    Engine().m_bCheckShiftKey = TRUE;
    Engine().m_bCheckCapsLockKey = TRUE;
    // The states are sent in every update and not just when they change: Ctrl was already reported
    // as down in the update before.
    EXPECT_EQ(Update(), Calls({ "SetCtrlKey(1)", "SetShiftKey(1)", "SetCapsLockKey(1)" }));

    // Caps lock is bit 0 of the state kept by the window procedure; other bits do not count.
    PlInjectKey(VK_CONTROL, FALSE);
    PlInjectKey(VK_SHIFT, FALSE);
    App().m_wCapsLockState = 0xFF80;
    EXPECT_EQ(Update(), Calls({ "SetCtrlKey(0)", "SetShiftKey(0)", "SetCapsLockKey(0)" }));
}

TEST_F(TesselUpdateTest, SuspendedUpdatesDoNothingAndTheResourceThreadIsWokenOnlyWhileServicesRun)
{
    MakeApp(TRUE, FALSE, CTestIni().Set("Alias", "HD0:", m_dir.Path()));
    // A queued request: the manager wakes the resource thread only when there is work. No thread
    // services it; each update sees a fresh parked stand-in for the resource thread.
    CRes* pRes = App().cDimm.GetResObject(CResRef(TESSEL_UPDATE_KEY_RES_NAME), TESSEL_UPDATE_KEY_RES_TYPE);
    ASSERT_NE(pRes, nullptr);
    pRes->Request();
    ASSERT_TRUE(App().cDimm.HasRequests());
    App().m_bSuspended = 1;
    DWORD nFrames = App().m_nFrameCount;
    // WasResumed closes the handle it is given, so the field must get a fresh thread, or NULL at
    // the end, before the next update uses it.
    App().m_hResourceThread = ParkedThread();
    // Suspended means that nothing happens at all: no call, no frame counted, and no thread woken
    // although a request is waiting.
    EXPECT_EQ(Update(TRUE), Calls({}));
    EXPECT_EQ(App().m_nFrameCount, nFrames);
    EXPECT_FALSE(WasResumed(App().m_hResourceThread));
    App().m_bSuspended = 0;

    App().m_hResourceThread = ParkedThread();
    EXPECT_EQ(Update(TRUE), Calls({ "UpdateTimers", "TimerAsynchronousUpdate" }));
    EXPECT_EQ(App().m_nFrameCount, nFrames + 1);
    EXPECT_FALSE(WasResumed(App().m_hResourceThread)); // services not started

    App().m_bServicesStarted = TRUE;
    // Twice, to show that each update wakes the thread while the request is still open, not just
    // the first one after the services start.
    for (int i = 0; i < 2; i++) {
        App().m_hResourceThread = ParkedThread();
        Update();
        EXPECT_TRUE(WasResumed(App().m_hResourceThread)) << i;
    }
    // The request is still open and the services still run, so the exit flag alone is what keeps
    // the thread parked now.
    App().m_bExitResourceThread = TRUE;
    App().m_hResourceThread = ParkedThread();
    Update();
    EXPECT_FALSE(WasResumed(App().m_hResourceThread));
    App().m_hResourceThread = NULL;
    // One update before the services started, two with them and one with the exit flag set make 4;
    // the suspended one did not count.
    EXPECT_EQ(App().m_nFrameCount, nFrames + 4);
    // The request is withdrawn before the object is released, so that the manager is not left with
    // a request for a resource nobody holds.
    pRes->CancelRequest();
    App().cDimm.ReleaseResObject(pRes);

    // No engine ready: the music and counters still run, the engine hears nothing.
    App().m_bEngineReady = FALSE;
    EXPECT_EQ(Update(TRUE), Calls({}));
    EXPECT_EQ(App().m_nFrameCount, nFrames + 5);
}

// ---------------------------------------------------------------------------------------------
// Synchronous update

TEST_F(TesselUpdateTest, SynchronousUpdateByState)
{
    const char* const RENDER = "engine:TimerSynchronousUpdate";
    const struct {
        const char* szName;
        std::function<void(CRecordingTessel&)> fnSetUp;
        std::vector<std::string> expected; // in this order, among the entries named in any case
        // Tells whether the engine's synchronous update ran, which the render counter must
        // confirm.
        BOOL bRenders;
    } cases[] = {
        { "depth change", [](CRecordingTessel& app) { app.cVideo.m_nNextBitsPerPixel = 24; },
            { "mode0::DeactivateVideoMode(NULL)", "app:SaveBitsPerPixel(24)",
                "mode0::ActivateVideoMode(NULL, window, 1)", RENDER },
            TRUE },
        { "blitter request", [](CRecordingTessel& app) { app.cVideo.cSoftBlt.m_bReInitRequested = 1; },
            { "CVidSoftBlt::ReInitialize", "mode0::DeactivateVideoMode(NULL)",
                "mode0::ActivateVideoMode(NULL, window, 1)", RENDER },
            TRUE },
        { "full screen requested with a depth change",
            [](CRecordingTessel& app) {
                // The application is built in full screen, so a 0 here differs from the present
                // state and asks for a switch. The new depth is then saved, but the mode is not
                // taken down and brought up as in the plain depth change, because the row expects
                // the switch alone to follow.
                app.m_bNextFullScreen = 0;
                app.cVideo.m_nNextBitsPerPixel = 32;
                app.m_bRecordSwitchOnly = TRUE;
            },
            { "app:SaveBitsPerPixel(32)", "app:SwitchFullScreen(1)", RENDER }, TRUE },
        { "full screen requested",
            [](CRecordingTessel& app) {
                app.m_bNextFullScreen = 0;
                app.m_bRecordSwitchOnly = TRUE;
            },
            { "app:SwitchFullScreen(1)", RENDER }, TRUE },
        { "engine not ready", [](CRecordingTessel& app) { app.m_bEngineReady = FALSE; }, {}, FALSE },
        { "suspended", [](CRecordingTessel& app) { app.m_bSuspended = 1; }, {}, FALSE },
        { "disc prompt",
            [](CRecordingTessel& app) {
                app.cDimm.m_bDiscPrompt = 1;
                app.cDimm.m_nDiscWanted = 2;
                app.cDimm.m_sDiscDrive = "D";
                app.cDimm.m_bDiscPresent = 0;
                // With progress showing too, the prompt must still be the one thing drawn, and the
                // engine does not render underneath it.
                app.m_cProgressBar.m_bShowing = 1; // the prompt comes first
                app.m_cProgressBar.m_nActionTarget = 10;
            },
            { "app:DrawDiscSwapPrompt(1, 1, 2, D, 0)" }, FALSE },
        { "progress 5/10",
            [](CRecordingTessel& app) {
                // The ninth argument is the one that varies between the progress rows. It is 1
                // only when the progress has reached its target, a session is open and m_bNoWait
                // is not set; here 5 of 10 is not enough. A target of 0, as in the 0/0 row, draws
                // no bar, and the engine renders as usual.
                app.m_cProgressBar.m_bShowing = 1;
                app.m_cProgressBar.m_nActionProgress = 5;
                app.m_cProgressBar.m_nActionTarget = 10;
                app.cNetwork.m_bSessionOpen = TRUE;
            },
            { "app:UpdateProgressBar(1, 11, 5, 10, 3, 12, 4, 13, 0, 7, 8)" }, FALSE },
        { "progress 10/10 in a session",
            [](CRecordingTessel& app) {
                app.m_cProgressBar.m_bShowing = 1;
                app.m_cProgressBar.m_nActionProgress = 10;
                app.m_cProgressBar.m_nActionTarget = 10;
                app.cNetwork.m_bSessionOpen = TRUE;
            },
            { "app:UpdateProgressBar(1, 11, 10, 10, 3, 12, 4, 13, 1, 7, 8)" }, FALSE },
        { "progress 10/10 without waiting",
            [](CRecordingTessel& app) {
                app.m_cProgressBar.m_bShowing = 1;
                app.m_cProgressBar.m_nActionProgress = 10;
                app.m_cProgressBar.m_nActionTarget = 10;
                // Same numbers and same open session as the row before, so this flag alone turns
                // the ninth argument back to 0.
                app.m_cProgressBar.m_bNoWait = 1;
                app.cNetwork.m_bSessionOpen = TRUE;
            },
            { "app:UpdateProgressBar(1, 11, 10, 10, 3, 12, 4, 13, 0, 7, 8)" }, FALSE },
        { "progress 10/10 alone",
            [](CRecordingTessel& app) {
                app.m_cProgressBar.m_bShowing = 1;
                app.m_cProgressBar.m_nActionProgress = 10;
                app.m_cProgressBar.m_nActionTarget = 10;
            },
            { "app:UpdateProgressBar(1, 11, 10, 10, 3, 12, 4, 13, 0, 7, 8)" }, FALSE },
        { "progress 0/0", [](CRecordingTessel& app) { app.m_cProgressBar.m_bShowing = 1; }, { RENDER }, TRUE },
        { "nothing up", [](CRecordingTessel&) {}, { RENDER }, TRUE },
    };
    // The union of what the rows expect. Looking for all of it in each row also catches a step
    // that belongs to another case. A new row has to add its entries here, otherwise they are
    // filtered out and the row cannot match.
    const std::vector<std::string> named = { "mode0::DeactivateVideoMode(NULL)", "app:SaveBitsPerPixel(24)",
        "mode0::ActivateVideoMode(NULL, window, 1)", "CVidSoftBlt::ReInitialize",
        "app:SaveBitsPerPixel(32)", "app:SwitchFullScreen(1)", "app:DrawDiscSwapPrompt(1, 1, 2, D, 0)",
        "app:UpdateProgressBar(1, 11, 5, 10, 3, 12, 4, 13, 0, 7, 8)",
        "app:UpdateProgressBar(1, 11, 10, 10, 3, 12, 4, 13, 1, 7, 8)",
        "app:UpdateProgressBar(1, 11, 10, 10, 3, 12, 4, 13, 0, 7, 8)", RENDER };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeApp(TRUE, TRUE);
        CProgressBar& progress = App().m_cProgressBar;
        // Each value is different, so two arguments passed in the wrong order would show in the
        // text: status A appears as 11 and 3, B as 12 and 4, C as 13 and 7, and the wait number is
        // 8 at the end.
        progress.m_nStatusA = 11;
        progress.m_bStatusA = 3;
        progress.m_nStatusB = 12;
        progress.m_bStatusB = 4;
        progress.m_nStatusC = 13;
        progress.m_bStatusC = 7;
        progress.m_nWaitNumber = 8;
        // The clock stands still through the row: rebuilding the surfaces may take longer than
        // a second on a slow machine, and no new second of the render rate may start inside it.
        PlFreezeTickCount(TRUE);
        // Starts the current second of the render rate at the frozen time, so the counter compared
        // below is not started afresh in the middle of the row.
        App().m_nRenderRateTime = GetTickCount();
        DWORD nRenders = App().m_nRenderCount;
        c.fnSetUp(App());
        // Cleared after the row's preparation, so that only what the update itself does is
        // compared.
        CTestCallLog::Clear();
        App().SynchronousUpdate();
        EXPECT_EQ(LogEntriesAmong(named), c.expected);
        EXPECT_EQ(App().m_nRenderCount, nRenders + (c.bRenders ? 1 : 0));
        PlFreezeTickCount(FALSE);
        m_pApp.reset();
    }
}

TEST_F(TesselUpdateTest, SynchronousUpdateUpdatesTheListenerOfActive3DSound)
{
    MakeApp(TRUE, FALSE);
    App().cSoundMixer.m_bA3DActive = 1;
    App().SynchronousUpdate();
    // The listener is brought up to date before the engine renders, and both happen once.
    EXPECT_EQ(LogEntriesAmong({ "CSoundMixer::UpdateListener", "engine:TimerSynchronousUpdate" }),
        Calls({ "CSoundMixer::UpdateListener", "engine:TimerSynchronousUpdate" }));
}

// ---------------------------------------------------------------------------------------------
// Engine selection

TEST_F(TesselUpdateTest, SelectEngineSwitchesInOrder)
{
    MakeApp(TRUE, TRUE);
    // These modes and engines are locals that the application will point to. The test therefore
    // selects the application's own engine again at the end, before they are destroyed.
    CRecordingVidMode modeA("modeA");
    CRecordingVidMode modeB("modeB");
    CTestEngine a("A");
    CTestEngine b("B");
    a.pVidMode = &modeA;
    b.pVidMode = &modeB;
    App().SelectEngine(&a);
    b.SetKeys({ CKeyInfo('K', 0, 0) });
    Queue(60, 0);
    // Three counts below the limit of 16, each of which would let a quick press pass as a double
    // click. After the switch all of them must stand at the limit, so that a click made for the
    // old engine cannot pair with one for the new.
    App().m_nLButtonFrames = 0;
    App().m_nRButtonFrames = 1;
    App().m_nMButtonFrames = 2;
    PlInjectKey('K', TRUE); // held before B becomes active: its press is read away
    PlInjectKey(VK_LBUTTON, TRUE);
    PlInjectKey(VK_LBUTTON, FALSE);

    // What B sees as it is activated.
    BOOL bReadyAtActivation = TRUE;
    CEngine* pActiveAtActivation = nullptr;
    BOOL bActiveAtDeactivation = FALSE;
    // The hooks note the application's state at the moment of each call, which can no longer be
    // seen once SelectEngine has returned.
    a.m_fnOnCall = [&](CTestEngine*, const std::string& sCall) {
        if (sCall == "EngineDeactivated") {
            bActiveAtDeactivation = App().m_pActiveEngine == &a;
        }
    };
    b.m_fnOnCall = [&](CTestEngine*, const std::string& sCall) {
        if (sCall == "EngineActivated") {
            bReadyAtActivation = App().m_bEngineReady;
            pActiveAtActivation = App().m_pActiveEngine;
        }
    };
    CTestCallLog::Clear();
    App().SelectEngine(&b);

    // The old engine is told first, while it is still the active one. The modes then hand over,
    // each being given the other, and the new engine is told last, when its video mode is up. It
    // is already the active engine by then but not yet marked ready, so no update would reach a
    // half-activated engine.
    EXPECT_EQ(CTestCallLog::Entries(),
        Calls({ "A:EngineDeactivated", "modeA::DeactivateVideoMode(modeB)", "modeB::ActivateVideoMode(modeA, window, 1)",
            "CVidSoftBlt::Init", "B:EngineActivated" }));
    EXPECT_TRUE(bActiveAtDeactivation);
    EXPECT_FALSE(bReadyAtActivation);
    EXPECT_EQ(pActiveAtActivation, &b);
    EXPECT_TRUE(App().m_bEngineReady);
    EXPECT_EQ(b.pLastEngine, &a);
    EXPECT_TRUE(QueuedWheel().empty());
    EXPECT_EQ(App().m_nLButtonFrames, 16u);
    EXPECT_EQ(App().m_nRButtonFrames, 16u);
    EXPECT_EQ(App().m_nMButtonFrames, 16u);
    // A count of 1 says that the key is down and its press already dealt with, so the first update
    // does not report it as new.
    EXPECT_EQ(b.m_aKeys[0].m_nPressedFrames, 1u);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0); // the click made meanwhile was read away
    // The high bit says that K is still down. The low bit is clear because the switch has read the
    // press away.
    EXPECT_EQ(GetAsyncKeyState('K'), static_cast<SHORT>(0x8000));

    // NULL changes nothing.
    CTestCallLog::Clear();
    App().SelectEngine(nullptr);
    EXPECT_TRUE(CTestCallLog::Entries().empty());
    EXPECT_EQ(App().m_pActiveEngine, &b);
    PlInjectKey('K', FALSE);
    App().SelectEngine(App().m_pTestEngine);
}

// A key struck once the new engine is active but before its first poll (a player who presses
// Escape as soon as a screen shows) is that engine's new press, tapped or held; a key held across
// the switch is not, until it is let go and pressed again.
TEST_F(TesselUpdateTest, AKeyStruckBeforeTheNewEnginesFirstPollIsANewPress)
{
    const struct {
        const char* szName;
        BOOL bHeldAcrossTheSwitch;
        std::function<void()> fnAfterSelect;
        std::vector<std::vector<std::string>> updates;
    } cases[] = {
        { "tapped", FALSE, [] { Tap(VK_ESCAPE); }, { Calls({ "OnKeyDown(1, [27])" }), Calls({}) } },
        { "pressed and held", FALSE, [] { PlInjectKey(VK_ESCAPE, TRUE); },
            { Calls({ "OnKeyDown(1, [27])" }), Calls({}) } },
        { "held across the switch", TRUE, [] {}, { Calls({}), Calls({}) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeApp(TRUE, FALSE);
        CTestEngine other("other");
        App().SelectEngine(&other);
        // Set while the other engine is active, so the selection below finds the key in the array
        // and can tell whether it is held.
        Engine().SetKeys({ CKeyInfo(VK_ESCAPE, 255, 0) });
        if (c.bHeldAcrossTheSwitch) {
            PlInjectKey(VK_ESCAPE, TRUE);
        }
        // The selection is the dividing point: it reads away the trace of earlier presses, and
        // whatever is struck after it must survive until the first poll.
        App().SelectEngine(&Engine());
        Engine().pLastEngine = nullptr;
        c.fnAfterSelect();
        // The first update must report the strike and the second must be silent: a tap is over by
        // then, and a held key is far from its first repeat.
        for (const auto& calls : c.updates) {
            EXPECT_EQ(Update(), calls);
        }
        PlInjectKey(VK_ESCAPE, FALSE);
        m_pApp.reset();
    }
}

TEST_F(TesselUpdateTest, ClearInputStateForgetsPendingInputAndResumes)
{
    MakeApp(TRUE, FALSE);
    Engine().m_bCheckMouseLButton = TRUE;
    Engine().SetKeys({ CKeyInfo('A', 30, 4) });
    PlHookCursorPos(5, 6);
    App().m_bSuspended = 1;
    Tap(VK_LBUTTON);
    Tap('A');
    App().m_nLButtonFrames = 0;
    // A count as if A had long been held. As the key is in fact up, the count has to go to 0 and
    // not to 1, the value for a key that is down.
    Engine().m_aKeys[0].m_nPressedFrames = 7;
    App().ClearInputState();
    EXPECT_EQ(App().m_bSuspended, 0);
    EXPECT_EQ(App().m_nLButtonFrames, 16u);
    EXPECT_EQ(Engine().m_aKeys[0].m_nPressedFrames, 0u); // up, its tap read away
    // The application is no longer suspended, so this update does poll. Its silence shows that
    // both taps were read away and not merely held back.
    EXPECT_EQ(Update(), Calls({}));
}

// ---------------------------------------------------------------------------------------------
// Full-screen switch

TEST_F(TesselUpdateTest, SwitchToFullScreenRebuildsTheWindowInOrder)
{
    PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
    PlHookSystemMetric(SM_CYFULLSCREEN, 768);
    MakeApp(FALSE, TRUE,
        CTestIni().Set("Program Options", "Screen Position X", 200).Set("Program Options", "Screen Position Y", 150));
    HWND hOld = Window();
    ASSERT_NE(hOld, nullptr);
    // A handle value can be used again for a new window, so comparing handles does not prove that
    // the window was rebuilt. The mark belongs to the old window and is gone with it.
    CRecordingTessel::TagWindow(hOld);
    // Set to other values than the window's position, so that the 200 and 150 found afterwards
    // must have been stored by the switch.
    App().m_nWindowX = 0;
    App().m_nWindowY = 0;
    App().cSoundMixer.m_nCurrentSong = 5;
    BYTE bSuspendedAtActivation = 0;
    BYTE bRebuildingAtActivation = 0;
    BOOL bOldWindowGoneAtActivation = FALSE;
    // Notes what holds when the engine comes back: the old window is already gone, while the
    // application is still suspended and still marked as rebuilding.
    Engine().m_fnOnCall = [&](CTestEngine*, const std::string& sCall) {
        if (sCall == "EngineActivated") {
            bSuspendedAtActivation = App().m_bSuspended;
            bRebuildingAtActivation = App().m_bRebuildingWindow;
            bOldWindowGoneAtActivation = !CRecordingTessel::IsTaggedWindow(hOld);
        }
    };

    EXPECT_TRUE(App().SwitchFullScreen(TRUE));

    EXPECT_EQ(App().m_nWindowX, 200);
    EXPECT_EQ(App().m_nWindowY, 150);
    // The engine is stopped before the sound and the video are taken down, and it is started last,
    // when screen, volume and song are all back. The song is number 5 again although the mixer was
    // cleaned up in between.
    EXPECT_EQ(LogEntriesAmong({ "engine:EngineDeactivated", "CSoundMixer::StopMusic(1)", "CSoundMixer::CleanUp",
                  "mode0::DeactivateVideoMode(NULL)", "mode0::ActivateVideoMode(NULL, window, 1)",
                  "app:ApplyVolumeSettings", "CSoundMixer::StartSong(5, 1, 0)", "engine:EngineActivated" }),
        Calls({ "engine:EngineDeactivated", "CSoundMixer::StopMusic(1)", "CSoundMixer::CleanUp",
            "mode0::DeactivateVideoMode(NULL)", "mode0::ActivateVideoMode(NULL, window, 1)", "app:ApplyVolumeSettings",
            "CSoundMixer::StartSong(5, 1, 0)", "engine:EngineActivated" }));
    EXPECT_FALSE(CRecordingTessel::IsTaggedWindow(hOld));
    EXPECT_EQ(App().m_nShutDownCalls, 0u);
    EXPECT_EQ(App().m_bFullScreen, 1);
    EXPECT_EQ(App().m_bNextFullScreen, 1);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(IsWindow(Window()));
    EXPECT_FALSE(CRecordingTessel::IsTaggedWindow(Window())); // a new one
    EXPECT_TRUE(PlIsWindowFullScreen(Window())); // as the window system shows it
    EXPECT_TRUE(bOldWindowGoneAtActivation);
    EXPECT_EQ(bSuspendedAtActivation, 1); // input is cleared after the screen is back
    EXPECT_EQ(bRebuildingAtActivation, 1);
    EXPECT_EQ(App().m_bSuspended, 0);
    EXPECT_EQ(App().m_bRebuildingWindow, 0);
}

TEST_F(TesselUpdateTest, SwitchFullScreenOtherCases)
{
    CMessageBoxRecorder boxes(IDOK);
    {
        SCOPED_TRACE("forced full screen");
        MakeApp(TRUE, TRUE);
        // With full screen forced, the call succeeds without doing anything: same window, same
        // state and no other entry in the log.
        App().m_bForceFullScreen = TRUE;
        HWND hWnd = Window();
        EXPECT_TRUE(App().SwitchFullScreen(TRUE));
        EXPECT_EQ(CTestCallLog::Entries(), Calls({ "app:SwitchFullScreen(1)" })); // and nothing else
        EXPECT_EQ(Window(), hWnd);
        EXPECT_EQ(App().m_bFullScreen, 1);
        m_pApp.reset();
    }
    {
        SCOPED_TRACE("8-bit desktop");
        MakeApp(FALSE, TRUE);
        // The switch ends with one message and the application stays in a window. It still returns
        // TRUE, because the window was rebuilt and the engine activated again; FALSE is kept for
        // the case where nothing could be brought back.
        PlHookDesktopBitsPerPixel(8);
        CRecordingTessel::TagWindow(Window());
        EXPECT_TRUE(App().SwitchFullScreen(TRUE));
        std::vector<SRecordedBox> shown = boxes.Boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].sText, CTestTessel::WINDOWS_MODE_ERROR_TEXT);
        EXPECT_EQ(shown[0].uType, static_cast<UINT>(MB_OK));
        EXPECT_EQ(shown[0].hMainWindow, nullptr); // taken down before the box
        EXPECT_EQ(App().m_bFullScreen, 0);
        EXPECT_TRUE(IsWindow(Window()));
        EXPECT_FALSE(CRecordingTessel::IsTaggedWindow(Window())); // rebuilt
        EXPECT_EQ(CTestCallLog::Count("engine:EngineActivated"), 1);
        boxes.Clear();
        m_pApp.reset();
        // The 8-bit desktop is a platform hook and would otherwise apply to the blocks that
        // follow. The boxes are cleared for the same reason: the last check of the test expects
        // none from the later blocks.
        PlResetTestHooks();
    }
    {
        SCOPED_TRACE("the window cannot be rebuilt");
        MakeApp(FALSE, TRUE);
        // The display refuses exclusive full screen: the video object says so, and fails.
        PlDDrawRefuseCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
        // Nothing is left to go on with here, so the call fails, the shut-down is asked for
        // exactly once, and the engine is not activated again.
        EXPECT_FALSE(App().SwitchFullScreen(TRUE));
        EXPECT_EQ(App().m_nShutDownCalls, 1u);
        EXPECT_TRUE(App().m_bShutDown);
        EXPECT_EQ(CTestCallLog::Count("engine:EngineActivated"), 0);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        boxes.Clear();
        m_pApp.reset();
        PlResetDDrawTestHooks();
    }
    {
        SCOPED_TRACE("disc prompt up");
        MakeApp(FALSE, TRUE);
        App().cDimm.m_bDiscPrompt = 1;
        // Both are up, and the prompt takes precedence: it alone is restored. The engine stays
        // inactive in this case, because the prompt and not the engine owns the screen.
        App().m_cProgressBar.m_bShowing = 1;
        EXPECT_TRUE(App().SwitchFullScreen(TRUE));
        EXPECT_EQ(CTestCallLog::Count("app:RestoreDiscSwapPrompt(1)"), 1);
        EXPECT_EQ(CTestCallLog::Count("app:RestoreProgressBar(1)"), 0);
        EXPECT_EQ(CTestCallLog::Count("engine:EngineActivated"), 0);
        m_pApp.reset();
    }
    {
        SCOPED_TRACE("progress up");
        MakeApp(FALSE, TRUE);
        App().m_cProgressBar.m_bShowing = 1;
        EXPECT_TRUE(App().SwitchFullScreen(TRUE));
        EXPECT_EQ(CTestCallLog::Count("app:RestoreProgressBar(1)"), 1);
        EXPECT_EQ(CTestCallLog::Count("engine:EngineActivated"), 0);
        m_pApp.reset();
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// ---------------------------------------------------------------------------------------------
// Activation and sound

TEST_F(TesselUpdateTest, FocusLostSuspendsAndFocusRegainedRestores)
{
    MakeApp(TRUE, TRUE);
    // Losing the focus deactivates the engine and leaves the surfaces alone; they are restored
    // when the focus comes back, before the engine is activated and may draw on them.
    App().OnActivateApp(Window(), FALSE);
    EXPECT_EQ(App().m_bSuspended, 1);
    EXPECT_EQ(LogEntriesAmong({ "engine:EngineDeactivated", "mode0::RestoreSurfaces", "engine:EngineActivated" }),
        Calls({ "engine:EngineDeactivated" }));
    EXPECT_EQ(Update(TRUE), Calls({})); // suspended: the engine hears nothing

    CTestCallLog::Clear();
    Engine().SetKeys({ CKeyInfo('A', 30, 4) });
    // A leftover count, as if A had been held when the focus went. Its release would have gone to
    // another program, so the count has to be cleared on return.
    Engine().m_aKeys[0].m_nPressedFrames = 7;
    App().OnActivateApp(Window(), TRUE);
    EXPECT_EQ(LogEntriesAmong({ "engine:EngineDeactivated", "mode0::RestoreSurfaces", "engine:EngineActivated" }),
        Calls({ "mode0::RestoreSurfaces", "engine:EngineActivated" }));
    EXPECT_EQ(App().m_bSuspended, 0);
    EXPECT_EQ(App().m_bRebuildingWindow, 0);
    EXPECT_EQ(Engine().m_aKeys[0].m_nPressedFrames, 0u); // ClearInputState: A is up
    EXPECT_EQ(Update(TRUE), Calls({ "UpdateTimers", "TimerAsynchronousUpdate" }));
}

TEST_F(TesselUpdateTest, StopAndStartSoundEachActOnce)
{
    // The device is a fake: its calls show the device released and made again and the reverb
    // that comes back.
    FakeDirectSound fake;
    // Installed before the application is built, so that the mixer opens the fake device and the
    // reference count taken next is free of the mixer's own.
    fake.Install();
    const ULONG nRefsBefore = fake.DeviceRefs(); // the installed object's own
    MakeApp(TRUE, TRUE);
    ASSERT_TRUE(App().cSoundMixer.m_bSoundOn);
    ASSERT_GT(fake.DeviceRefs(), nRefsBefore);
    App().cSoundMixer.m_nCurrentSong = 7;
    const FLOAT afReverb[3] = { 0.5f, 2.309f, 0.888f };
    DWORD adwReverb[4] = { 5, 0, 0, 0 };
    // SetEnvironment takes DWORDs but the last three are really floats. Copying the bytes keeps
    // the bit pattern, so 0.5f travels as 0x3F000000, where a cast would have turned it into 0.
    // The order is volume, decay time and damping, as the reverb read back further down shows.
    memcpy(&adwReverb[1], afReverb, sizeof(afReverb));
    App().cSoundMixer.SetEnvironment(adwReverb[0], adwReverb[1], adwReverb[2], adwReverb[3]);
    ASSERT_TRUE(App().m_bVideoAndSoundReady);
    CTestCallLog::Clear();

    EXPECT_TRUE(App().StopSound());
    EXPECT_EQ(CTestCallLog::Entries(), Calls({ "CSoundMixer::StopMusic(1)", "CSoundMixer::CleanUp" }));
    EXPECT_EQ(App().m_nSavedSong, 7);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(App().m_dwSavedEnvironment[i], adwReverb[i]) << i;
    }
    EXPECT_FALSE(App().cSoundMixer.m_bSoundOn);
    EXPECT_EQ(fake.DeviceRefs(), nRefsBefore) << fake.Log(); // every reference of the mixer and the library given back
    EXPECT_FALSE(App().m_bVideoAndSoundReady);
    // The second call finds the sound already stopped and reports that it did nothing. Were it to
    // run again, it would save the state of an empty mixer over the saved song and reverb.
    EXPECT_FALSE(App().StopSound());

    // Reverb and song are overwritten in the mixer, so whatever StartSound brings back must come
    // from the values that StopSound saved.
    App().cSoundMixer.SetEnvironment(0, 0, 0, 0);
    App().cSoundMixer.m_nCurrentSong = -1;
    CTestCallLog::Clear();
    fake.ClearCalls();
    EXPECT_TRUE(App().StartSound());
    CString sSetEnvironment;
    sSetEnvironment.Format("CSoundMixer::SetEnvironment(%lu, %lu, %lu, %lu)", adwReverb[0], adwReverb[1], adwReverb[2],
        adwReverb[3]);
    // Volume and reverb are set before the song starts, so that its first sound already has them.
    EXPECT_EQ(CTestCallLog::Entries(),
        Calls({ "CSoundMixer::Initialize(8, 16)", "app:ApplyVolumeSettings", static_cast<const char*>(sSetEnvironment),
            "CSoundMixer::StartSong(7, 1, 0)" }));
    EXPECT_TRUE(App().cSoundMixer.m_bSoundOn);
    EXPECT_GT(fake.DeviceRefs(), nRefsBefore);
    EAX_REVERBPROPERTIES reverb = {};
    ASSERT_TRUE(fake.ListenerReverb(&reverb));
    EXPECT_EQ(reverb.environment, 5u);
    // Exact comparison of floats is right here, since the bits pass through unchanged and nothing
    // is calculated.
    EXPECT_EQ(reverb.fVolume, 0.5f);
    EXPECT_EQ(reverb.fDecayTime_sec, 2.309f);
    EXPECT_EQ(reverb.fDamping, 0.888f);
    EXPECT_TRUE(App().m_bVideoAndSoundReady);
    CTestCallLog::Clear();
    // Sound is on, so this call must refuse and leave no trace in the log: a second start would
    // restart the song and take further device references.
    EXPECT_FALSE(App().StartSound());
    EXPECT_TRUE(CTestCallLog::Entries().empty());
}

} // namespace
