// The message queue: posting and sending across threads, the pump's order, WM_QUIT, thread
// messages, filters, WM_PAINT and registered messages. These suites also run under
// ThreadSanitizer (scripts/test --tsan), hence the UserMessage prefix.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "UserTestSupport.h"
#include "WaitUntil.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// Drives one window's message queue from the thread that made the window, while worker threads
// post, send, invalidate or poll against it. Each test starts with a live window, an empty queue
// and no recorded messages. The tests pump by hand, and where a handler is set it returns a value
// for the message under test and nullopt for the others. Workers are joined before their results
// are judged, which also orders the memory they share with the test.
class UserMessageQueue : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        ASSERT_NE(nullptr, MakeWindow());
        // The creation messages have to be pumped before the records are cleared; the other way
        // round they would be counted by tests that expect an exact number, such as the single
        // WM_MOVE.
        PumpAll();
        ClearRecorded();
    }
};

TEST_F(UserMessageQueue, MessagesPostedFromAWorkerArriveInOrderAndWakeGetMessage)
{
    const int nCount = 200;
    std::atomic<int64_t> nFirstPostNs { 0 };
    std::thread worker([&] {
        // Give the main thread time to block in GetMessage first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < nCount; ++i) {
            EXPECT_TRUE(PostMessage(m_hWnd, WM_APP + 1, static_cast<WPARAM>(i), -i));
            if (i == 0) {
                // Once the message is in the queue: a stall of this thread before it posted
                // must not count as the main thread's delay.
                nFirstPostNs = Clock::now().time_since_epoch().count();
            }
            if (i % 50 == 0) {
                std::this_thread::yield();
            }
        }
    });
    MSG msg;
    std::vector<WPARAM> received;
    int64_t nFirstReceivedNs = 0;
    // The count is tested first: after the 200th message another GetMessage would block, since
    // nobody posts any more.
    while (static_cast<int>(received.size()) < nCount && GetMessage(&msg, NULL, 0, 0) > 0) {
        if (msg.message != WM_APP + 1) {
            DispatchMessage(&msg);
            continue;
        }
        if (received.empty()) {
            nFirstReceivedNs = Clock::now().time_since_epoch().count();
        }
        EXPECT_EQ(m_hWnd, msg.hwnd);
        // Both parameters carry the same number, so post 3 arrives as 3 and -3, and a mix of two
        // messages would show.
        EXPECT_EQ(-static_cast<LPARAM>(msg.wParam), msg.lParam);
        received.push_back(msg.wParam);
    }
    // The worker stores its time after the post, so the main thread may already have the message
    // by then. Joining makes sure the time is set before it is read below; the difference can come
    // out negative, which passes the limit of 100 ms.
    worker.join();
    ASSERT_EQ(static_cast<size_t>(nCount), received.size());
    for (int i = 0; i < nCount; ++i) {
        EXPECT_EQ(static_cast<WPARAM>(i), received[static_cast<size_t>(i)]);
    }
    // A blocked GetMessage wakes promptly (well under a frame; generous for loaded machines).
    EXPECT_LT(nFirstReceivedNs - nFirstPostNs.load(), 100'000'000);
}

TEST_F(UserMessageQueue, SendMessageFromAWorkerRunsOnTheWindowsThreadAndReturnsItsResult)
{
    const DWORD nMainThread = GetCurrentThreadId();
    std::atomic<DWORD> nHandlerThread { 0 };
    std::atomic<BOOL> bInSend { FALSE };
    s_handler = [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_USER + 5) {
            nHandlerThread = GetCurrentThreadId();
            bInSend = InSendMessage();
            return static_cast<LRESULT>(wParam * 2);
        }
        return std::nullopt;
    };
    std::atomic<LRESULT> lResult { 0 };
    std::thread worker([&] {
        // This blocks until the main thread has run the handler, so WM_APP + 9 is posted only once
        // the result is stored.
        lResult = SendMessage(m_hWnd, WM_USER + 5, 21, 0);
        PostMessage(m_hWnd, WM_APP + 9, 0, 0);
    });
    MSG msg;
    // The loop has to serve the sent call while it waits for WM_APP + 9. The handler doubles
    // wParam, so 21 comes back to the worker as 42.
    while (GetMessage(&msg, NULL, 0, 0) > 0 && msg.message != WM_APP + 9) {
        DispatchMessage(&msg);
    }
    worker.join();
    EXPECT_EQ(42, lResult.load());
    EXPECT_EQ(nMainThread, nHandlerThread.load());
    EXPECT_TRUE(bInSend.load());
    EXPECT_FALSE(InSendMessage());
    // On the window's own thread SendMessage is a plain call.
    EXPECT_EQ(10, SendMessage(m_hWnd, WM_USER + 5, 5, 0));
}

TEST_F(UserMessageQueue, ManyThreadsPostingAndSendingAtOnceAreAllServed)
{
    std::atomic<int> nSent { 0 };
    s_handler = [&](HWND, UINT uMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_USER + 7) {
            ++nSent;
            return static_cast<LRESULT>(wParam + 1);
        }
        return std::nullopt;
    };
    const int nThreads = 4;
    const int nEach = 100;
    std::atomic<int> nDone { 0 };
    std::vector<std::thread> workers;
    for (int t = 0; t < nThreads; ++t) {
        // t is captured by value because the loop variable moves on while the thread runs.
        workers.emplace_back([&, t] {
            for (int i = 0; i < nEach; ++i) {
                PostMessage(m_hWnd, WM_APP + 2, static_cast<WPARAM>(t), i);
                // The answer is wParam + 1, so each call checks that it got a reply to its own
                // number.
                EXPECT_EQ(i + 1, SendMessage(m_hWnd, WM_USER + 7, static_cast<WPARAM>(i), 0));
            }
            ++nDone;
            PostMessage(m_hWnd, WM_APP + 3, 0, 0);
        });
    }
    // Holds, for each sender, the lParam expected next; it ends at 100 when all of that sender's
    // posts were seen.
    std::vector<int> nextFromThread(nThreads, 0);
    int nDoneSeen = 0;
    MSG msg;
    // WM_APP + 3 is each thread's last post. As one thread's posts keep their order, four of them
    // mean that all 400 numbered posts have been read.
    while (nDoneSeen < nThreads && GetMessage(&msg, NULL, 0, 0) > 0) {
        if (msg.message == WM_APP + 2) {
            // Each thread's posts keep their order.
            EXPECT_EQ(nextFromThread[msg.wParam], msg.lParam);
            // Set from the message rather than counted up, so one gap gives one failure: if 6
            // comes when 5 is expected, the next expected is 7.
            nextFromThread[msg.wParam] = static_cast<int>(msg.lParam) + 1;
        } else if (msg.message == WM_APP + 3) {
            ++nDoneSeen;
        }
        DispatchMessage(&msg);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(nThreads * nEach, nSent.load());
    for (int n : nextFromThread) {
        EXPECT_EQ(nEach, n);
    }
}

TEST_F(UserMessageQueue, PostQuitMessageEndsThePumpAfterWhatIsQueued)
{
    s_handler = [](HWND, UINT uMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (uMsg == WM_APP + 1) {
            // WM_APP + 2 is still queued at this point, and the quit must not overtake it.
            PostQuitMessage(7);
            return 0;
        }
        return std::nullopt;
    };
    PostMessage(m_hWnd, WM_APP + 1, 0, 0);
    PostMessage(m_hWnd, WM_APP + 2, 0, 0);
    MSG msg;
    int nLoops = 0;
    BOOL bResult;
    while ((bResult = GetMessage(&msg, NULL, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // Bounds the pump, so that a queue that keeps giving messages fails the test instead of
        // looping forever.
        ASSERT_LT(++nLoops, 100);
    }
    EXPECT_EQ(0, bResult);
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
    // WM_QUIT carries the exit code given to PostQuitMessage in wParam.
    EXPECT_EQ(7u, msg.wParam);
    EXPECT_EQ(1u, Recorded(WM_APP + 2).size()); // read before the quit
    // WM_QUIT was taken: the queue is empty now.
    EXPECT_FALSE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(UserMessageQueue, PeekNoRemoveLeavesTheQuitForGetMessage)
{
    // The engine's pump: PeekMessage(PM_NOREMOVE) until something is there, then GetMessage.
    PostQuitMessage(3);
    MSG msg;
    // Peeking must not use up the quit, or the GetMessage below would block instead of returning
    // 0.
    ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
    EXPECT_EQ(0, GetMessage(&msg, NULL, 0, 0));
    EXPECT_EQ(3u, msg.wParam);
}

TEST_F(UserMessageQueue, ThreadMessagesReachTheThreadWithThatId)
{
    std::atomic<DWORD> nWorkerId { 0 };
    std::atomic<bool> bReady { false };
    MSG received = {};
    std::thread worker([&] {
        MSG msg;
        PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE); // makes the queue
        nWorkerId = GetCurrentThreadId();
        // Set last: once the main thread sees it, the queue exists and the id is stored, so the
        // post cannot come too early.
        bReady = true;
        if (GetMessage(&msg, NULL, 0, 0) > 0) {
            received = msg;
        }
    });
    while (!bReady) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(PostThreadMessage(nWorkerId, WM_APP + 4, 11, 12));
    // received is a plain struct, so it may be read only after this join.
    worker.join();
    EXPECT_EQ(static_cast<UINT>(WM_APP + 4), received.message);
    EXPECT_EQ(nullptr, received.hwnd);
    EXPECT_EQ(11u, received.wParam);
    EXPECT_EQ(12, received.lParam);
    // That thread has ended: its queue is gone.
    EXPECT_FALSE(PostThreadMessage(nWorkerId, WM_APP + 4, 0, 0));
}

TEST_F(UserMessageQueue, SendToAWindowDestroyedBeforeItRanAnswersZero)
{
    std::atomic<bool> bSending { false };
    // Starts at a value that is not the expected 0, so an answer that was never stored would show.
    std::atomic<LRESULT> lResult { -5 };
    std::thread worker([&] {
        bSending = true;
        lResult = SendMessage(m_hWnd, WM_USER + 8, 0, 0);
    });
    while (!bSending) {
        std::this_thread::yield();
    }
    // The flag is set just before the call, so the pause gives the worker time to get into
    // SendMessage.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(DestroyWindow(m_hWnd)); // does not read the queue: the call is still waiting
    worker.join();
    EXPECT_EQ(0, lResult.load());
    EXPECT_TRUE(Recorded(WM_USER + 8).empty());
    EXPECT_FALSE(PostMessage(m_hWnd, WM_APP, 0, 0));
    EXPECT_EQ(0, SendMessage(m_hWnd, WM_USER + 8, 0, 0));
}

TEST_F(UserMessageQueue, FiltersPickByWindowAndRange)
{
    PostMessage(NULL, WM_APP + 1, 0, 0); // a thread message
    PostMessage(m_hWnd, WM_APP + 2, 0, 0);
    PostMessage(m_hWnd, WM_USER + 1, 0, 0);
    MSG msg;
    // The window filter passes over the thread message, although that was posted first.
    ASSERT_TRUE(PeekMessage(&msg, m_hWnd, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_APP + 2), msg.message);
    // The range filter takes the newest of the three posts and leaves the two older ones in place.
    ASSERT_TRUE(PeekMessage(&msg, NULL, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER + 1), msg.message);
    // A window handle of -1 selects only messages that belong to no window.
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_APP + 1), msg.message);
    EXPECT_EQ(nullptr, msg.hwnd);
    ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_APP + 2), msg.message);
    EXPECT_FALSE(PeekMessage(&msg, NULL, WM_APP, WM_APP + 5, PM_REMOVE));
    // A bad window gives -1, not 0, which is why the pumps here test for a result above 0 rather
    // than for nonzero.
    EXPECT_EQ(-1, GetMessage(&msg, reinterpret_cast<HWND>(&msg), 0, 0)); // not a window
}

TEST_F(UserMessageQueue, InvalidWindowGetsOnePaintAfterThePostedMessages)
{
    PostMessage(m_hWnd, WM_APP + 1, 0, 0);
    ASSERT_TRUE(InvalidateRect(m_hWnd, NULL, TRUE));
    RECT rc;
    EXPECT_TRUE(GetUpdateRect(m_hWnd, &rc, FALSE));
    // A NULL rectangle invalidates the whole client area, so the update rectangle reaches the
    // window's full width of 320.
    EXPECT_EQ(320, rc.right);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_APP + 1), msg.message);
    ASSERT_TRUE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_PAINT), msg.message);
    DispatchMessage(&msg); // DefWindowProc validates
    // The TRUE given to InvalidateRect asks for the background to be erased, and painting does
    // that once.
    EXPECT_EQ(1u, Recorded(WM_ERASEBKGND).size());
    EXPECT_FALSE(GetUpdateRect(m_hWnd, &rc, FALSE));
    // Once the area is valid no further WM_PAINT is made; a paint that did not validate would come
    // back on each peek.
    EXPECT_FALSE(PeekMessage(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(UserMessageQueue, InvalidatingFromAWorkerWakesTheMainThread)
{
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Nothing is posted here: the invalid area alone has to wake the blocked GetMessage.
        InvalidateRect(m_hWnd, NULL, FALSE);
    });
    MSG msg;
    ASSERT_GT(GetMessage(&msg, NULL, 0, 0), 0);
    worker.join();
    EXPECT_EQ(static_cast<UINT>(WM_PAINT), msg.message);
    DispatchMessage(&msg);
}

TEST_F(UserMessageQueue, RegisteredMessagesShareIdsByNameWithCaseIgnored)
{
    UINT nFirst = RegisterWindowMessage("QueryCancelAutoPlay");
    // Registered messages have the range 0xC000 to 0xFFFF to themselves, apart from WM_USER and
    // WM_APP numbers; 0 means failure.
    EXPECT_GE(nFirst, 0xC000u);
    EXPECT_LE(nFirst, 0xFFFFu);
    EXPECT_EQ(nFirst, RegisterWindowMessage("QUERYCANCELAUTOPLAY"));
    EXPECT_NE(nFirst, RegisterWindowMessage("MSWHEEL_ROLLMSG"));
    EXPECT_EQ(0u, RegisterWindowMessage(""));
    EXPECT_EQ(0u, RegisterWindowMessage(NULL));
}

TEST_F(UserMessageQueue, WindowChangesAskedForOnAWorkerAreMadeByTheMainThread)
{
    std::atomic<BOOL> bMoved { FALSE };
    std::thread worker([&] {
        // SWP_NOSIZE makes the two zero sizes ignored, so this is a move alone.
        bMoved = SetWindowPos(m_hWnd, NULL, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PostMessage(m_hWnd, WM_APP + 9, 0, 0);
    });
    MSG msg;
    // The main thread has to keep pumping here, since the worker posts WM_APP + 9 only after
    // SetWindowPos has returned.
    while (GetMessage(&msg, NULL, 0, 0) > 0 && msg.message != WM_APP + 9) {
        DispatchMessage(&msg);
    }
    worker.join();
    EXPECT_TRUE(bMoved.load());
    std::vector<RecordedMessage> moves = Recorded(WM_MOVE);
    ASSERT_EQ(1u, moves.size());
    // WM_MOVE packs x into the low word and y into the high one: 100 and 50 give 0x00320064.
    EXPECT_EQ(MAKELPARAM(100, 50), moves[0].lParam);
}

TEST_F(UserMessageQueue, KeyStatePolledFromAWorkerSeesThePumpsPresses)
{
    // The engine's game loop polls GetAsyncKeyState while the main thread pumps.
    std::atomic<bool> bStop { false };
    std::atomic<int> nPressesSeen { 0 };
    std::thread poller([&] {
        while (!bStop) {
            // Bit 0 says that the key went down since the last call, and reading it clears it. Two
            // taps between two polls would therefore count as one.
            if (GetAsyncKeyState('K') & 1) {
                ++nPressesSeen;
            }
            std::this_thread::yield();
        }
        // One more read after the stop flag, for a press that came in after the loop's last poll.
        if (GetAsyncKeyState('K') & 1) {
            ++nPressesSeen;
        }
    });
    const int nTaps = 20;
    for (int i = 0; i < nTaps; ++i) {
        PushKey(SDL_SCANCODE_K, SDLK_k, true);
        PushKey(SDL_SCANCODE_K, SDLK_k, false);
        PumpAll();
        // Wait until the poller has taken this tap, so that taps do not merge.
        if (!WaitUntil([&] { return nPressesSeen.load() > i; })) {
            // Records the failure and leaves the loop instead of returning, because the poller
            // must still be stopped and joined: destroying a joinable std::thread ends the
            // process.
            ADD_FAILURE() << "the poller did not see tap " << i;
            break;
        }
    }
    bStop = true;
    poller.join();
    EXPECT_EQ(nTaps, nPressesSeen.load());
}

TEST_F(UserMessageQueue, MsgWaitAnswersTheHandleTheMessageOrTheTimeOut)
{
    // A manual-reset event, not signalled at first. It stays signalled after a wait, so it has to
    // be reset by hand before the next case.
    HANDLE hEvent = CreateEvent(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(nullptr, hEvent);

    // Nothing happens: the wait ends after its time-out.
    Clock::time_point tStart = Clock::now();
    EXPECT_EQ(WAIT_TIMEOUT, MsgWaitForMultipleObjects(1, &hEvent, FALSE, 50, QS_ALLINPUT));
    auto nWaited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - tStart).count();
    // The lower limit is 5 ms under the time-out, to allow for timer rounding.
    EXPECT_GE(nWaited, 45);
    EXPECT_LT(nWaited, 500);

    // A handle signalled by a worker ends the wait with its index.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(hEvent);
    });
    EXPECT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjects(1, &hEvent, FALSE, TEST_PATIENCE_MS, QS_ALLINPUT));
    setter.join();
    // Without this the next wait would end at once with WAIT_OBJECT_0 and never get to the
    // message.
    ResetEvent(hEvent);

    // A message posted by a worker ends it with nCount, and stays in the queue.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessage(m_hWnd, WM_APP + 7, 0, 0);
    });
    // With one handle, index 0 stands for the event and WAIT_OBJECT_0 + 1 for input.
    EXPECT_EQ(WAIT_OBJECT_0 + 1, MsgWaitForMultipleObjects(1, &hEvent, FALSE, TEST_PATIENCE_MS, QS_ALLINPUT));
    poster.join();
    MSG msg;
    // A filter with equal ends takes just this message, and finding it shows that the wait did not
    // remove it.
    EXPECT_TRUE(PeekMessage(&msg, NULL, WM_APP + 7, WM_APP + 7, PM_REMOVE));

    // Without handles it waits for input alone.
    EXPECT_EQ(WAIT_TIMEOUT, MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT));
    CloseHandle(hEvent);
}

} // namespace
