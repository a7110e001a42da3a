// Tests of the main window procedure, called directly (which also covers messages that the
// platform never sends), of the exit question and of the display reset.
#include "CTessel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CBiffFixture.h"
#include "CEngine.h"
#include "CKeyFixture.h"
#include "CMessageBoxRecorder.h"
#include "MixerCallLog.h"
#include "CRecordingTessel.h"
#include "CTestCallLog.h"
#include "CTestEngine.h"
#include "CTestIni.h"
#include "TempDir.h"
#include "TsLog.h"
#include "dx/DPlay.h"
#include "win32/Input.h"
#include "win32/MessageBox.h"
#include "win32/Imm.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"

namespace {

// The entries of the stand-in log, in order, that are one of wanted.
std::vector<std::string> LogEntries(const std::vector<std::string>& wanted)
{
    // The result follows the order of the log, not that of wanted, and keeps repeated calls, so a
    // comparison with an expected list checks both order and count. The break adds an entry once
    // even if wanted names it twice.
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

// Drives MainWndproc through Send and judges it by its result, the application's fields and the
// calls recorded in CTestCallLog. There is no application until a test calls MakeApp, so App,
// Engine, Window and Send may be used only after that.
class TesselWndProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        // The mixer's entry points that the application calls go into the log beside the others.
        LogMixerCalls();
        // Fixed metrics keep the window set-up independent of the screen of the machine that runs
        // the tests.
        PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
        PlHookSystemMetric(SM_CYFULLSCREEN, 768);
    }
    void TearDown() override
    {
        // The application goes first, while the hooks and g_pTessel are still in place. The queue
        // is drained after it because a WM_QUIT left behind would be counted by a later test on
        // the same thread.
        m_pApp.reset();
        DrainQueue();
        LogClose();
        g_bLoggingOn = 0;
        PlResetTestHooks();
        g_pTessel = nullptr;
        CTessel::FRAME_RATE = 30;
    }

    // Builds the application with its main window (at 200, 150 when windowed) and its recording
    // engine active; the logs of the set-up are cleared.
    void MakeApp(BOOL bFullScreen, int nConfirm = 1)
    {
        // The ini and key files have to exist before the application is built and initialised,
        // since the window mode, the position and the confirm setting come from them. An nConfirm
        // of 0 turns yes/no questions off.
        CTestIni ini;
        ini.Set("Program Options", "Full Screen", bFullScreen ? 1 : 0);
        ini.Set("Program Options", "Screen Position X", 200);
        ini.Set("Program Options", "Screen Position Y", 150);
        ini.Set("Program Options", "Over Confirm Everything", nConfirm);
        ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
        ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "Tessel.key", CKeyFixture::OneArchiveKey()));
        m_pApp = std::make_unique<CRecordingTessel>(m_dir.Path().c_str());
        m_pApp->Init();
        ASSERT_TRUE(m_pApp->InitInstance(NULL, 1));
        m_pApp->SelectEngine(m_pApp->m_pTestEngine);
        // Cleared last, so a count of 1 in a test means one call caused by the test's own messages
        // and none from the set-up.
        CTestCallLog::Clear();
    }

    CRecordingTessel& App() { return *m_pApp; }
    CTestEngine* Engine() { return m_pApp->m_pTestEngine; }
    HWND Window() { return m_pApp->GetWnd()->GetSafeHwnd(); }
    LRESULT Send(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // An explicit m_hWnd lets a test address a window that the application has replaced or let
        // go of, for which Window() would answer something else.
        return MainWndproc(m_hWnd != NULL ? m_hWnd : Window(), uMsg, wParam, lParam);
    }

    // Reads away every message of this thread's queue (validating windows that ask to be
    // painted); answers how many were WM_QUIT.
    static int DrainQueue()
    {
        int nQuits = 0;
        MSG msg;
        // A NULL window filter also returns messages posted to the thread, such as WM_QUIT.
        // Messages are removed without being dispatched, so draining never runs the window
        // procedure on a posted message.
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                nQuits++;
            }
            // A window the display mode resized stays invalid until validated.
            if (msg.message == WM_PAINT) {
                // PeekMessage does not remove WM_PAINT while the window has an update region, so
                // without this call the loop would get the same message for ever.
                ValidateRect(msg.hwnd, NULL);
            }
        }
        return nQuits;
    }

    TempDir m_dir;
    std::unique_ptr<CRecordingTessel> m_pApp;
    HWND m_hWnd = NULL; // the window the messages go to (the main window when NULL)
};

// ---------------------------------------------------------------------------------------------
// Direct calls

TEST_F(TesselWndProcTest, WheelMessagesAreQueuedUnlessTheQueueIsBusy)
{
    MakeApp(TRUE);
    // The high word of wParam is the wheel delta: 0x0078 is 120, one notch forward. The list
    // stores the whole wParam as a pointer-sized value, which is why the head is compared as an
    // integer.
    EXPECT_EQ(Send(WM_MOUSEWHEEL, 0x00780000), 0);
    ASSERT_EQ(App().m_lMouseWheel.GetCount(), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(App().m_lMouseWheel.GetHead()), 0x00780000u);
    // While the queue is in use a wheel message is still answered with 0 but dropped, not
    // postponed: the count stays at 1 and does not grow later.
    App().m_bInMouseWheelQueue = TRUE;
    EXPECT_EQ(Send(WM_MOUSEWHEEL, 0x00780000), 0);
    EXPECT_EQ(App().m_lMouseWheel.GetCount(), 1);
    App().m_bInMouseWheelQueue = FALSE;

    // The legacy wheel message, once such a driver answered.
    App().m_bLegacyWheel = TRUE;
    // Registering the same name gives the same id everywhere in the session. The message is
    // recognised by this stored id, and its high word 0xFF88 is -120, one notch back; it joins the
    // same list as the ordinary wheel message.
    App().m_nLegacyWheelMessage = RegisterWindowMessage("MSWHEEL_ROLLMSG");
    EXPECT_EQ(Send(App().m_nLegacyWheelMessage, 0xFF880000), 0);
    EXPECT_EQ(App().m_lMouseWheel.GetCount(), 2);
}

TEST_F(TesselWndProcTest, HostLookUpRepliesLogTheirErrorsOrMarkTheLookUpDone)
{
    MakeApp(TRUE);
    // Writing needs both the flag and an open log. The end of the test opens the log with the flag
    // at 0 and finds that the same error adds nothing.
    g_bLoggingOn = 1;
    LogOpen();
    // Only listed errors produce a text, and they leave the look-up pending. A code outside the
    // list, such as 10060, is handled like 0: nothing is logged and the look-up counts as done.
    const struct {
        WORD nError;
        const char* szText; // NULL: the look-up is done
    } cases[] = {
        { 10014,
            "MainWndproc::WSAGETASYNCHERROR : The name or buf parameter is not in a valid part of the process address "
            "space. \n" },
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
        { 0, NULL },
        { 10060, NULL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nError);
        App().cGameSpy.m_bLookupDone = 0;
        // The log grows from case to case, so only the part beyond its earlier length belongs to
        // this message.
        std::string sBefore = m_dir.ReadFile("Tessel.log");
        // The error code travels in the high word of lParam, where WSAGETASYNCERROR looks for it;
        // the low word is not used here.
        EXPECT_EQ(Send(WM_USER + 2, 0, MAKELPARAM(0, c.nError)), 0);
        std::string sAdded = m_dir.ReadFile("Tessel.log").substr(sBefore.size());
        if (c.szText != NULL) {
            EXPECT_EQ(sAdded, c.szText);
            EXPECT_EQ(App().cGameSpy.m_bLookupDone.load(), 0);
        } else {
            EXPECT_EQ(sAdded, "");
            EXPECT_EQ(App().cGameSpy.m_bLookupDone.load(), 1);
        }
    }
    // With logging off nothing is written.
    LogClose();
    g_bLoggingOn = 0;
    LogOpen();
    std::string sBefore = m_dir.ReadFile("Tessel.log");
    Send(WM_USER + 2, 0, MAKELPARAM(0, 11001));
    EXPECT_EQ(m_dir.ReadFile("Tessel.log"), sBefore);
}

TEST_F(TesselWndProcTest, NetworkRequestsOfOtherThreads)
{
    MakeApp(TRUE);
    // The connection probe: the second flag only while the first is 1.
    App().cNetwork.m_bProbeWaiting = 0;
    EXPECT_EQ(Send(WM_USER + 3), 0);
    EXPECT_EQ(App().cNetwork.m_bProbeNotified, 0);
    App().cNetwork.m_bProbeWaiting = 1;
    EXPECT_EQ(Send(WM_USER + 3), 0);
    EXPECT_EQ(App().cNetwork.m_bProbeNotified, 1);

    // The creators' answers come back as the result; the interfaces go where wParam points.
    IDirectPlayLobby3A* pLobby = nullptr;
    // Both pointers start as null, so the assertions below show that the handler stored an
    // interface through the address in wParam.
    IDirectPlay4A* pDirectPlay = nullptr;
    EXPECT_EQ(Send(WM_USER + 5, reinterpret_cast<WPARAM>(&pLobby)), 1);
    ASSERT_NE(pLobby, nullptr);
    // The interface arrives with a reference that belongs to the requester, so the test has to
    // release it.
    pLobby->Release();
    EXPECT_EQ(Send(WM_USER + 6, reinterpret_cast<WPARAM>(&pDirectPlay)), 1);
    ASSERT_NE(pDirectPlay, nullptr);
    pDirectPlay->Release();
    // Without a session no player is made and the value in wParam comes back untouched.
    EXPECT_EQ(Send(WM_USER + 4, 7), 7);
}

TEST_F(TesselWndProcTest, SwallowedAndAnsweredMessages)
{
    MakeApp(TRUE);
    // Registered messages have no fixed number. The id must be stored before the table below is
    // built, because the table copies it.
    App().m_nQueryCancelAutoPlay = RegisterWindowMessage("QueryCancelAutoPlay");
    // A result of 0 tells Windows that the command or key has been dealt with, so the screen saver
    // and monitor power requests go no further. For WM_ERASEBKGND, 1 means the background needs no
    // erasing, and for WM_SETCURSOR it stops further cursor handling.
    const struct {
        const char* szName;
        UINT uMsg;
        WPARAM wParam;
        LRESULT nResult;
    } cases[] = {
        { "screen saver", WM_SYSCOMMAND, SC_SCREENSAVE, 0 },
        { "monitor power", WM_SYSCOMMAND, SC_MONITORPOWER, 0 },
        { "system character", WM_SYSCHAR, 'x', 0 },
        { "F10", WM_KEYDOWN, VK_F10, 0 },
        { "Alt+F10", WM_SYSKEYDOWN, VK_F10, 0 },
        { "Alt released", WM_SYSKEYUP, VK_MENU, 0 },
        { "F10 released", WM_SYSKEYUP, VK_F10, 0 },
        { "background", WM_ERASEBKGND, 0, 1 },
        { "paint", WM_PAINT, 0, 1 },
        { "focus lost", WM_KILLFOCUS, 0, 0 },
        { "full-screen cursor", WM_SETCURSOR, 0, 1 },
        { "AutoPlay", App().m_nQueryCancelAutoPlay, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(Send(c.uMsg, c.wParam), c.nResult);
    }
    // One application receives the whole list, so these two checks cover every message in it: none
    // may shut the program down or destroy the window.
    EXPECT_EQ(App().m_nShutDownCalls, 0u);
    EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(TesselWndProcTest, KeyDownKeepsTheCapsLockState)
{
    MakeApp(TRUE);
    // The low bit of a key's state is its toggle, which is why only bit 0 is compared. The state
    // is taken again at each key press, whichever key it is: 'A' is enough to pick up a change of
    // Caps Lock.
    PlInjectKeyToggle(VK_CAPITAL, TRUE);
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(App().m_wCapsLockState & 1, 1);
    PlInjectKeyToggle(VK_CAPITAL, FALSE);
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(App().m_wCapsLockState & 1, 0);
}

TEST_F(TesselWndProcTest, AltEnterTogglesFullScreen)
{
    MakeApp(FALSE);
    // The system may reuse a handle value, so equal handles do not prove that it is the same
    // window. The tag belongs to the window itself and is missing on a newly created one.
    CRecordingTessel::TagWindow(Window());
    // Bit 29 of lParam (0x20000000) is the context code, set while Alt is held down; with it,
    // Return means the full-screen switch.
    Send(WM_SYSKEYDOWN, VK_RETURN, 0x20000000);
    EXPECT_EQ(App().m_bFullScreen, 1);
    EXPECT_EQ(App().m_bNextFullScreen, 1);
    EXPECT_FALSE(CRecordingTessel::IsTaggedWindow(Window()));
    ASSERT_TRUE(IsWindow(Window()));
    EXPECT_TRUE(PlIsWindowFullScreen(Window()));
    // Switching replaces the window, and the destruction of the old one must not be taken for the
    // end of the program.
    EXPECT_EQ(App().m_nShutDownCalls, 0u);

    m_hWnd = Window();
    Send(WM_SYSKEYDOWN, VK_RETURN, 0x20000000);
    EXPECT_EQ(App().m_bFullScreen, 0);
    EXPECT_TRUE(IsWindow(Window()));
    EXPECT_FALSE(PlIsWindowFullScreen(Window()));
    EXPECT_EQ(App().m_nShutDownCalls, 0u);
}

TEST_F(TesselWndProcTest, DestroyShutsDownUnlessTheWindowIsRebuilt)
{
    MakeApp(TRUE);
    App().m_bRebuildingWindow = 1;
    // Sending WM_DESTROY directly runs only the handler and leaves the real window alive, so the
    // same window can serve for both halves. The rebuild flag alone decides between no shut-down
    // and exactly one.
    Send(WM_DESTROY);
    EXPECT_EQ(App().m_nShutDownCalls, 0u);
    App().m_bRebuildingWindow = 0;
    Send(WM_DESTROY);
    EXPECT_EQ(App().m_nShutDownCalls, 1u);
    EXPECT_TRUE(App().m_bShutDown);
}

TEST_F(TesselWndProcTest, ActivationIsIgnoredWhileRebuildingOrShutDown)
{
    MakeApp(TRUE);
    // A rebuild can itself cause activation changes. While the flag is set they must reach neither
    // OnActivateApp nor m_bSuspended, or the application would suspend itself in the middle of it.
    App().m_bRebuildingWindow = 1;
    EXPECT_EQ(Send(WM_ACTIVATEAPP, FALSE), 0);
    App().m_bRebuildingWindow = 0;
    EXPECT_EQ(CTestCallLog::Count("app:OnActivateApp(0)"), 0);
    EXPECT_EQ(App().m_bSuspended, 0);

    // In normal running a loss of activation suspends the application and a gain resumes it, with
    // one OnActivateApp call each.
    Send(WM_ACTIVATEAPP, FALSE);
    EXPECT_EQ(CTestCallLog::Count("app:OnActivateApp(0)"), 1);
    EXPECT_EQ(App().m_bSuspended, 1);
    Send(WM_ACTIVATEAPP, TRUE);
    EXPECT_EQ(CTestCallLog::Count("app:OnActivateApp(1)"), 1);
    EXPECT_EQ(App().m_bSuspended, 0);

    App().m_bShutDown = TRUE;
    EXPECT_EQ(Send(WM_ACTIVATEAPP, FALSE), 0);
    EXPECT_EQ(CTestCallLog::Count("app:OnActivateApp(0)"), 1);
    // The flag was set by hand with no shut-down behind it, so it is put back before the fixture
    // destroys the application.
    App().m_bShutDown = FALSE;
}

TEST_F(TesselWndProcTest, InputMethodMessagesGoToTheInputMethodWindowOnlyWhenItIsInUse)
{
    MakeApp(TRUE);
    PlHookImeContext(1);
    const char* apszCandidates[] = { "a" };
    PlHookImeCandidateList(0, apszCandidates, 1, 0, 0);
    App().m_cImeUI.m_bImeOpen = TRUE;
    // FALSE has to come first: the composition text survives WM_IME_ENDCOMPOSITION, so the enabled
    // pass would leave "abc" behind and break the empty-text checks of the disabled one.
    for (BOOL bEnabled : { FALSE, TRUE }) {
        SCOPED_TRACE(bEnabled);
        App().m_bIMEEnabled = bEnabled;
        App().m_cImeUI.m_dwImeFlags = 0;
        // These messages are answered with 0 whether or not the input method is in use.
        for (UINT uMsg : { WM_IME_KEYDOWN, WM_IME_SETCONTEXT, WM_IME_CONTROL, WM_IME_COMPOSITIONFULL, WM_INPUTLANGCHANGE }) {
            EXPECT_EQ(Send(uMsg, 1, 2), 0);
        }
        Send(WM_IME_STARTCOMPOSITION);
        // Bit 0 of m_dwImeFlags is set by the start of a composition and cleared by its end. With
        // the input method disabled it stays 0 throughout.
        EXPECT_EQ(App().m_cImeUI.m_dwImeFlags, bEnabled ? 1u : 0u);
        PlHookImeText(GCS_COMPSTR, "ab");
        EXPECT_EQ(Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR), 0);
        EXPECT_EQ(App().m_cImeUI.GetCompositionText(), CString(bEnabled ? "ab" : ""));
        // Each bit of lParam names a candidate list, so 1 means list 0, the one hooked above. Its
        // single entry "a" is shown as its number, a colon, the text and two spaces.
        EXPECT_EQ(Send(WM_IME_NOTIFY, IMN_OPENCANDIDATE, 1), 0);
        EXPECT_EQ(App().m_cImeUI.GetCandidateText(), CString(bEnabled ? "1:a  " : ""));
        // A process key reads the composition while the input method is open.
        PlHookImeText(GCS_COMPSTR, "abc");
        Send(WM_KEYDOWN, VK_PROCESSKEY, GCS_COMPSTR);
        EXPECT_EQ(App().m_cImeUI.GetCompositionText(), CString(bEnabled ? "abc" : ""));
        Send(WM_IME_ENDCOMPOSITION);
        EXPECT_EQ(App().m_cImeUI.m_dwImeFlags & 1u, 0u);
    }
    // A process key goes there only while the input method is open.
    App().m_cImeUI.m_bImeOpen = FALSE;
    PlHookImeText(GCS_COMPSTR, "abcd");
    Send(WM_KEYDOWN, VK_PROCESSKEY, GCS_COMPSTR);
    EXPECT_EQ(App().m_cImeUI.GetCompositionText(), CString("abc"));
}

TEST_F(TesselWndProcTest, MoveKeepsTheClientRectangle)
{
    PlHookSystemMetric(SM_CXSCREEN, 800);
    PlHookSystemMetric(SM_CYSCREEN, 600);
    {
        SCOPED_TRACE("windowed");
        MakeApp(FALSE);
        // Cleared because the set-up may already have filled it; the values checked below must
        // come from the message.
        App().m_rClient = { 0, 0, 0, 0 };
        RECT rWindow;
        ASSERT_TRUE(GetWindowRect(Window(), &rWindow));
        // The message carries no position (lParam is 0), so 200 and 150 can only have been read
        // from the window. Despite its name, m_rClient receives the whole window rectangle here,
        // as GetWindowRect reports it.
        EXPECT_EQ(Send(WM_MOVE), 0);
        EXPECT_EQ(App().m_rClient.left, rWindow.left);
        EXPECT_EQ(App().m_rClient.top, rWindow.top);
        EXPECT_EQ(App().m_rClient.right, rWindow.right);
        EXPECT_EQ(App().m_rClient.bottom, rWindow.bottom);
        EXPECT_EQ(App().m_rClient.left, 200);
        EXPECT_EQ(App().m_rClient.top, 150);
        EXPECT_EQ(CTestCallLog::Count("app:OnWindowMoved"), 1);
        // Released before the next block: MakeApp constructs the new application before the
        // assignment destroys the old one, so two would otherwise exist at once.
        m_pApp.reset();
    }
    {
        SCOPED_TRACE("full screen");
        MakeApp(TRUE);
        // In full screen the rectangle comes from the hooked screen size, 0, 0, 800, 600, whatever
        // was there before, and OnWindowMoved is not called.
        App().m_rClient = { 1, 2, 3, 4 };
        Send(WM_SIZE);
        EXPECT_EQ(App().m_rClient.left, 0);
        EXPECT_EQ(App().m_rClient.top, 0);
        EXPECT_EQ(App().m_rClient.right, 800);
        EXPECT_EQ(App().m_rClient.bottom, 600);
        EXPECT_EQ(CTestCallLog::Count("app:OnWindowMoved"), 0);
    }
}

TEST_F(TesselWndProcTest, CloseAndEndOfSessionDuringADiscPromptOrALoad)
{
    // The recorder would answer yes, so a question asked by mistake would let the program close;
    // the empty list further down shows that none was asked.
    CMessageBoxRecorder boxes(IDYES);
    MakeApp(FALSE);
    // During a disc prompt a close is only noted in m_bExitRequested, and the window stays. The
    // end of the session is agreed to at once, without a question.
    App().cDimm.m_bDiscPrompt = 1;
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_TRUE(App().cDimm.m_bExitRequested);
    EXPECT_EQ(Send(WM_QUERYENDSESSION), TRUE);
    App().cDimm.m_bDiscPrompt = 0;
    App().cDimm.m_bExitRequested = FALSE;

    // A load refuses both: the close is dropped without setting m_bExitRequested, and the session
    // is told that it may not end yet.
    App().m_cProgressBar.m_bShowing = 1;
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_EQ(Send(WM_QUERYENDSESSION), FALSE);
    App().m_cProgressBar.m_bShowing = 0;
    EXPECT_FALSE(App().cDimm.m_bExitRequested);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(IsWindow(Window()));
    EXPECT_EQ(App().m_nShutDownCalls, 0u);

    // Otherwise the session may end exactly when the player says yes; nothing closes here.
    EXPECT_EQ(Send(WM_QUERYENDSESSION), TRUE);
    boxes.SetAnswer(IDNO);
    EXPECT_EQ(Send(WM_QUERYENDSESSION), FALSE);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(IsWindow(Window()));
    EXPECT_EQ(App().m_nShutDownCalls, 0u);
}

// A termination signal reaches the window as a system close (wParam 1): during a load it is kept
// and sent again by the main thread's update once the load is over, so the program still ends; a
// close of the player's own during a load stays refused.
TEST_F(TesselWndProcTest, ASystemCloseDuringALoadIsSentAgainAfterIt)
{
    CMessageBoxRecorder boxes(IDYES);
    MakeApp(FALSE);
    if (App().cVideo.m_hWnd == NULL) {
        App().cVideo.m_hWnd = Window();
    }
    // The filter takes only WM_CLOSE, and taking it off the queue without dispatching keeps the
    // window open for the next step. It also checks that the repeated close still has wParam 1;
    // with 0 it would count as the player's own and be refused during a load.
    auto closesQueued = []() {
        int nCloses = 0;
        MSG msg;
        while (PeekMessage(&msg, NULL, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
            nCloses++;
            EXPECT_EQ(msg.wParam, 1u);
        }
        return nCloses;
    };
    App().m_cProgressBar.m_bShowing = 1;
    EXPECT_EQ(Send(WM_CLOSE, 0), 0);
    EXPECT_FALSE(App().m_bCloseDeferred);
    EXPECT_EQ(Send(WM_CLOSE, 1), 0);
    EXPECT_TRUE(App().m_bCloseDeferred);
    EXPECT_TRUE(IsWindow(Window()));

    // The update leaves the deferred close alone while the progress bar shows. The first update
    // after that posts it and clears m_bCloseDeferred, so a further update finds nothing to send.
    App().SynchronousUpdate();
    EXPECT_EQ(closesQueued(), 0) << "sent again while the load still shows";
    App().m_cProgressBar.m_bShowing = 0;
    App().SynchronousUpdate();
    EXPECT_EQ(closesQueued(), 1);
    EXPECT_FALSE(App().m_bCloseDeferred);
    App().SynchronousUpdate();
    EXPECT_EQ(closesQueued(), 0) << "sent once";
    EXPECT_TRUE(boxes.Boxes().empty());
}

// ---------------------------------------------------------------------------------------------
// The exit question

TEST_F(TesselWndProcTest, CloseAsksTheExitQuestion)
{
    // Style 0x24 is a yes/no question, which nConfirm 0 suppresses and counts as yes. 0x40 is a
    // plain OK box with an information icon, shown even with nConfirm 0, and its OK leads to the
    // exit. 0x124 adds MB_DEFBUTTON2, which makes No the default, yet an answer of 0 still shuts
    // down.
    const struct {
        const char* szName;
        BOOL bFullScreen;
        UINT uStyle;
        int nConfirm;
        int nAnswer;
        BOOL bBox;
        BOOL bShutDown;
    } cases[] = {
        { "windowed, no question", FALSE, 0x24, 0, IDYES, FALSE, TRUE },
        { "windowed, no", FALSE, 0x24, 1, IDNO, TRUE, FALSE },
        { "windowed, yes", FALSE, 0x24, 1, IDYES, TRUE, TRUE },
        { "windowed, not a question", FALSE, 0x40, 0, IDOK, TRUE, TRUE },
        { "full screen, no", TRUE, 0x24, 1, IDNO, TRUE, FALSE },
        { "full screen, yes", TRUE, 0x24, 1, IDYES, TRUE, TRUE },
        // A box that could not be shown (0) never keeps the window open, whatever its default.
        { "windowed, box not shown", FALSE, 0x124, 1, 0, TRUE, TRUE },
        { "full screen, box not shown", TRUE, 0x124, 1, 0, TRUE, TRUE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CMessageBoxRecorder boxes(c.nAnswer);
        MakeApp(c.bFullScreen, c.nConfirm);
        App().m_uExitStyle = c.uStyle;
        // Gives the music a known number, so that the restart after a rebuild appears in the log
        // as StartSong(5, 1, 0).
        App().cSoundMixer.m_nCurrentSong = 5;
        // Markers that differ from the real position 200, 150. If they are still 11 and 12
        // afterwards, the shut-down did not measure a window; if they were replaced, it did.
        App().m_nWindowX = 11;
        App().m_nWindowY = 12;
        HWND hOld = Window();
        CRecordingTessel::TagWindow(hOld);
        m_hWnd = hOld;
        // Removes what the set-up left in the queue, so that the WM_QUIT counted after the close
        // belongs to this case.
        DrainQueue();

        EXPECT_EQ(Send(WM_CLOSE), 0);

        std::vector<SRecordedBox> shown = boxes.Boxes();
        ASSERT_EQ(shown.size(), c.bBox ? 1u : 0u);
        if (c.bBox) {
            EXPECT_EQ(shown[0].sText, "Quit?");
            EXPECT_EQ(shown[0].uType, c.uStyle);
            // The application is already suspended while the box is up, in windowed and
            // full-screen mode alike.
            EXPECT_EQ(shown[0].bSuspended, TRUE);
            if (c.bFullScreen) {
                EXPECT_EQ(shown[0].hMainWindow, nullptr); // the display was taken down first
            } else {
                EXPECT_EQ(shown[0].hMainWindow, hOld); // owned by the main window
            }
        }
        EXPECT_EQ(App().m_nShutDownCalls, c.bShutDown ? 1u : 0u);
        // Exactly one WM_QUIT accompanies a shut-down, and none follows a refused exit; a stray
        // one would end the message loop although the player chose to stay.
        EXPECT_EQ(DrainQueue(), c.bShutDown ? 1 : 0);
        if (c.bShutDown) {
            EXPECT_FALSE(CRecordingTessel::IsTaggedWindow(hOld));
            EXPECT_EQ(Engine()->m_nDestroyed, 1);
        } else {
            EXPECT_EQ(App().m_bSuspended, 0); // input cleared, running on
            EXPECT_TRUE(IsWindow(Window()));
            EXPECT_EQ(App().m_bRebuildingWindow, 0);
        }
        if (!c.bFullScreen) {
            if (c.bShutDown) {
                // The shut-down kept where the window was.
                EXPECT_EQ(App().m_nWindowX, 200);
                EXPECT_EQ(App().m_nWindowY, 150);
            } else {
                // A windowed application asks on top of its window, so after a refusal both the
                // handle and the tag are unchanged.
                EXPECT_EQ(Window(), hOld);
                EXPECT_TRUE(CRecordingTessel::IsTaggedWindow(hOld));
            }
        } else if (c.nAnswer == IDNO) {
            // Taken down, asked, rebuilt.
            EXPECT_FALSE(CRecordingTessel::IsTaggedWindow(hOld));
            EXPECT_TRUE(IsWindow(Window()));
            EXPECT_FALSE(CRecordingTessel::IsTaggedWindow(Window()));
            EXPECT_TRUE(PlIsWindowFullScreen(Window()));
            // The order matters: the engine stops before the video mode is taken down, and becomes
            // active again only once the mode is back and the song restarted.
            EXPECT_EQ(LogEntries({ "engine:EngineDeactivated", "mode0::DeactivateVideoMode(NULL)",
                          "mode0::ActivateVideoMode(NULL, window, 1)", "CSoundMixer::StartSong(5, 1, 0)",
                          "engine:EngineActivated" }),
                std::vector<std::string>({ "engine:EngineDeactivated", "mode0::DeactivateVideoMode(NULL)",
                    "mode0::ActivateVideoMode(NULL, window, 1)", "CSoundMixer::StartSong(5, 1, 0)",
                    "engine:EngineActivated" }));
        } else {
            // The window was already gone: the shut-down found no window to measure.
            EXPECT_EQ(App().m_nWindowX, 11);
            EXPECT_EQ(App().m_nWindowY, 12);
            EXPECT_EQ(Window(), nullptr);
        }
        // The application must be gone before the next case builds its own, and m_hWnd may name a
        // window that no longer exists.
        m_pApp.reset();
        m_hWnd = NULL;
    }
}

TEST_F(TesselWndProcTest, ConfirmExitReturnsTheAnswer)
{
    CMessageBoxRecorder boxes(IDNO);
    MakeApp(FALSE, 0);
    // The recorder would say IDNO, so IDYES can only come from the path that shows no box.
    EXPECT_EQ(App().ConfirmExit(), IDYES); // no question asked
    App().m_bConfirmQuestions = 1;
    EXPECT_EQ(App().ConfirmExit(), IDNO);
    // A box that is not a yes/no question is shown even when questions are off.
    App().m_bConfirmQuestions = 0;
    App().m_uExitStyle = MB_OKCANCEL;
    boxes.SetAnswer(IDCANCEL);
    EXPECT_EQ(App().ConfirmExit(), IDCANCEL);
    // Of the three calls only the last two showed a box. ConfirmExit merely reports the answer;
    // acting on it is left to the caller, so no shut-down has happened.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(App().m_nShutDownCalls, 0u);
}

// ---------------------------------------------------------------------------------------------
// Display reset

TEST_F(TesselWndProcTest, DisplayChangeResetsVideoAndSoundOnlyWhenWindowed)
{
    CMessageBoxRecorder boxes(IDOK);
    {
        SCOPED_TRACE("full screen");
        MakeApp(TRUE);
        // wParam is the new colour depth in bits per pixel. In full screen the message must cause
        // no logged call at all, and MakeApp cleared the log just before.
        Send(WM_DISPLAYCHANGE, 16);
        EXPECT_TRUE(CTestCallLog::Entries().empty());
        m_pApp.reset();
    }
    {
        SCOPED_TRACE("windowed");
        MakeApp(FALSE);
        App().cSoundMixer.m_nCurrentSong = 3;
        HWND hWnd = Window();
        Send(WM_DISPLAYCHANGE, 16);
        // Sound is part of this reset, unlike the rebuild after a refused exit: the music is
        // stopped before the video mode goes, and the volumes are applied again before song 3
        // restarts. The engine is the first to stop and the last to resume.
        EXPECT_EQ(LogEntries({ "engine:EngineDeactivated", "CSoundMixer::StopMusic(1)",
                      "mode0::DeactivateVideoMode(NULL)", "mode0::ActivateVideoMode(NULL, window, 0)",
                      "app:ApplyVolumeSettings", "CSoundMixer::StartSong(3, 1, 0)", "engine:EngineActivated" }),
            std::vector<std::string>({ "engine:EngineDeactivated", "CSoundMixer::StopMusic(1)",
                "mode0::DeactivateVideoMode(NULL)", "mode0::ActivateVideoMode(NULL, window, 0)",
                "app:ApplyVolumeSettings", "CSoundMixer::StartSong(3, 1, 0)", "engine:EngineActivated" }));
        // Only the video mode is renewed; the window, its position and the running state come
        // through unchanged.
        EXPECT_EQ(Window(), hWnd); // the same window
        EXPECT_EQ(App().m_nWindowX, 200);
        EXPECT_EQ(App().m_bSuspended, 0);
        EXPECT_EQ(App().m_bRebuildingWindow, 0);
        EXPECT_TRUE(boxes.Boxes().empty());
        m_pApp.reset();
    }
    {
        SCOPED_TRACE("windowed on an 8-bit desktop");
        MakeApp(FALSE);
        // The hook stays in force until TearDown, so the last block runs with it too.
        PlHookDesktopBitsPerPixel(8);
        Send(WM_DISPLAYCHANGE, 8);
        std::vector<SRecordedBox> shown = boxes.Boxes();
        // One recorder serves all the blocks and was still empty after the previous one, so this
        // box comes from the 8-bit case. It is a notice with only an OK button, and the reset goes
        // on after it.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].sText, CTestTessel::WINDOWS_MODE_ERROR_TEXT);
        EXPECT_EQ(shown[0].uType, static_cast<UINT>(MB_OK));
        EXPECT_EQ(CTestCallLog::Count("mode0::ActivateVideoMode(NULL, window, 0)"), 1); // re-initialised all the same
        EXPECT_EQ(CTestCallLog::Count("engine:EngineActivated"), 1);
        m_pApp.reset();
    }
    {
        SCOPED_TRACE("video cannot be set up again");
        MakeApp(FALSE);
        // Without its window the video object cannot be set up again.
        m_hWnd = App().m_cWnd.Detach();
        Send(WM_DISPLAYCHANGE, 16);
        // A failed set-up ends in one shut-down, and the engine is not activated again.
        EXPECT_EQ(App().m_nShutDownCalls, 1u);
        EXPECT_EQ(CTestCallLog::Count("engine:EngineActivated"), 0);
        // The detached window goes without reaching the application.
        CTessel* pApp = g_pTessel;
        // DestroyWindow sends WM_DESTROY straight to the window procedure, which would otherwise
        // find the application through this pointer. It is restored afterwards so that the
        // application's destructor runs with it in place.
        g_pTessel = nullptr;
        DestroyWindow(m_hWnd);
        g_pTessel = pApp;
        m_hWnd = NULL;
    }
}

} // namespace
