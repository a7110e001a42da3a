// CScreenConnection: posted steps (hosting in two steps, listing and joining), the join result, the
// entry with a session already open (popup 21) and the two ways a hosted session becomes a game.
#include "CScreenConnection.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenMultiPlayer.h"
#include "CScreenStart.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"

namespace {

// The message the main window answers by creating the local player (0: created).
constexpr UINT WM_CREATE_PLAYER = WM_USER + 4;
// The listing's waits: passes of 500 ms, ten per attempt; the budget in passes.
constexpr DWORD LISTING_PASS = 500;
// Ten passes of 500 ms make one attempt last at least five seconds, with the music updated twice a
// second meanwhile.
constexpr INT LISTING_PASSES_PER_ATTEMPT = 10;
// Counted in passes: ListSessionsForJoin starts at 60 when an address is set and stops retrying at
// 10, which gives five more listings.
constexpr INT LISTING_BUDGET_ADDRESS = 60;
// Doubles as the floor of the retry loop, so a budget that starts here allows a single retry.
constexpr INT LISTING_BUDGET_BROADCAST = 10;
// The frame wait's sleep.
constexpr DWORD FRAME_WAIT_SLEEP = 25;

// No null test here: callers need g_pTessel to be set already.
CNetwork& Net()
{
    return g_pTessel->cNetwork;
}

// NULL until the application object exists, so a non-NULL result also proves that g_pTavrelTessel
// is set.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

void Log(const char* szLine)
{
    LogLineWhenOn(&g_logFile, szLine);
}

// Ten passes of music and a 500 ms sleep; the budget loses one per pass when given.
void ListingWait(INT* pnBudget)
{
    // Blocks the calling thread for about five seconds. A budget of 60 comes back as 50; NULL
    // waits the same time and counts nothing.
    for (INT n = 0; n < LISTING_PASSES_PER_ATTEMPT; n++) {
        g_pTessel->cSoundMixer.UpdateMusic();
        SleepEx(LISTING_PASS, FALSE);
        if (pnBudget != NULL) {
            (*pnBudget)--;
        }
    }
}

} // namespace

void CScreenConnection::LogHosting()
{
    // Logging is tested first, so the line is not formatted when nobody would read it.
    if (g_bLoggingOn && g_pTessel != NULL) {
        CString sLine;
        sLine.Format("TKMain: hosting %s\n", static_cast<const char*>(g_pTessel->cNetwork.m_sSessionName));
        Log(sLine);
    }
}

// Requests a frame and sleeps in 25 ms steps until the request has been taken and rendering is
// over. There is no timeout; only m_bShutDown ends the wait early, so another thread has to do the
// drawing.
void CScreenConnection::WaitForFrame()
{
    if (g_pTessel == NULL) {
        return;
    }
    g_pTessel->RequestFrame();
    while ((g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering) && !g_pTessel->m_bShutDown) {
        SleepEx(FRAME_WAIT_SLEEP, FALSE);
    }
}

// Returns 0 when the player was created, any other value on failure. With a main window the work
// is handed to it by message; without one the network is called directly on this thread.
INT CScreenConnection::CreatePlayerOnMainThread()
{
    if (g_pTessel == NULL) {
        return 2;
    }
    // The answer starts as "any other error": a refusal that leaves no code of its own (no open
    // session, no player name) must not read as a created player.
    constexpr int CREATE_PLAYER_FAILED = 2;
    CWnd* pWnd = g_pTessel->GetWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) {
        int nResult = CREATE_PLAYER_FAILED;
        g_pTessel->cNetwork.CreatePlayer(&nResult);
        return nResult;
    }
    // SendMessage returns only after the window procedure has answered, so do not hold a lock here
    // that the window's thread may need. RunPendingStep takes m_csRender only after this call.
    return static_cast<INT>(SendMessage(pWnd->GetSafeHwnd(), WM_CREATE_PLAYER, CREATE_PLAYER_FAILED, 0));
}

// Fills a one-entry mailbox: a second post before the first is taken overwrites it.
void CScreenConnection::PostStep(BYTE nOperation, BYTE nStage, BYTE bExclusive)
{
    m_bPendingStepReady.store(0, std::memory_order_relaxed);
    m_bPendingStepExclusive.store(bExclusive, std::memory_order_relaxed);
    m_nPendingOperation.store(nOperation, std::memory_order_relaxed);
    m_nPendingStage.store(nStage, std::memory_order_relaxed);
    // This flag is stored last and with release order, so a thread that reads it with acquire also
    // sees the four relaxed stores above. Moving it up could expose a half-written step.
    m_bPendingStep.store(1, std::memory_order_release);
}

// Each operation runs in two stages: stage 1 does the session work and posts stage 2, which joins
// or creates the player. Any operation other than OPERATION_JOIN is treated as hosting.
void CScreenConnection::RunPendingStep(BYTE nOperation, BYTE nStage)
{
    CNetwork& net = Net();
    // Starts at 0 so the comparisons below read a defined value even if the lookup writes nothing.
    INT nType = 0;
    net.GetServiceProviderType(net.m_nServiceProvider, &nType);
    if (nOperation == OPERATION_JOIN) {
        if (nStage == 1) {
            Log("Message 10 - Non-Exclusive Mode Set\n");
            // Providers other than TCP/IP get one synchronous listing; TCP/IP goes through the
            // longer search with waits and retries.
            if (nType != CNetwork::SERVICE_PROVIDER_TCPIP) {
                RefreshSessionList(FALSE);
            } else {
                ListSessionsForJoin();
            }
            // Posted whether or not a session was found, so an empty list is left for the join
            // itself to deal with.
            PostStep(OPERATION_JOIN, 2, 1);
        } else {
            // No choice is offered on this path: the join takes the first entry of the list built
            // in stage 1.
            m_nSessionIndex = 0;
            StartJoin();
        }
        return;
    }
    if (nStage == 1) {
        if (nType == CNetwork::SERVICE_PROVIDER_TCPIP && net.m_bConnectionInitialized) {
            net.EnumerateSessions(FALSE, FALSE);
        }
        // A failure only raises the release flag; stage 2 is still posted and ends at its
        // GetSessionHosting test.
        if (!net.HostNewSession()) {
            m_bReleaseConnection.store(1, std::memory_order_release);
        }
        PostStep(nOperation, 2, 1);
        return;
    }
    if (!net.GetSessionHosting()) {
        return;
    }
    // Hosting without a local player is of no use, so a failure closes the session again and asks
    // for the connection to be released.
    if (CreatePlayerOnMainThread() != 0) {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        net.CloseSession(TRUE);
        m_bReleaseConnection.store(1, std::memory_order_release);
        return;
    }
    LogHosting();
    if (nOperation == OPERATION_NEW_GAME) {
        {
            // The inner block ends the lock before the game is built, so m_csRender is not held
            // through StartNewMultiplayerGame.
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            DismissPopup();
        }
        StartNewMultiplayerGame();
    } else {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        DismissPopup();
        StartLoadMultiplayerGame();
    }
    g_pTessel->cSoundMixer.StartSong(33, 2, 0);
}

BOOL CScreenConnection::ProbeHost()
{
    // The probe would need a host's reporter sockets to answer it, which a host only has while
    // it is listed with a master server; so the probe counts as passed and the listing that
    // follows finds the session or does not.
    Log("Message 11a - Attempting to Retrieve IP address\n");
    return TRUE;
}

// Lists sessions with retries, blocking between them. The first listing runs at once, the second
// after five seconds, and the rest follow until a session turns up or the budget runs down.
void CScreenConnection::ListSessionsForJoin()
{
    CNetwork& net = Net();
    Log("Message 11 - Session List First\n");
    char szValue[129] = {};
    // A missing key gives "0". The size passed is one less than the buffer, which was zeroed, so
    // the text stays terminated.
    GetPrivateProfileString(
        "Multiplayer", "AsyncEnumeration", "0", szValue, sizeof(szValue) - 1, g_pTessel->GetIniFileName());
    // Any text other than exactly "0" turns asynchronous listing on, even an empty value or "00".
    m_bAsyncEnumeration = CString(szValue) != "0" ? 1 : 0;
    if (!ProbeHost()) {
        return;
    }
    const BOOL bAddress = !net.m_sTCPIPAddress.IsEmpty();
    RefreshSessionList(m_bAsyncEnumeration);
    INT nBudget = bAddress ? LISTING_BUDGET_ADDRESS : LISTING_BUDGET_BROADCAST;
    // A synchronous broadcast is finished after its one listing; the other three combinations go
    // on to wait and list again.
    if (!m_bAsyncEnumeration && !bAddress) {
        return;
    }
    ListingWait(NULL);
    Log("Message 12 - Session List Second\n");
    RefreshSessionList(m_bAsyncEnumeration);
    if (net.m_nSessions > 0) {
        return;
    }
    // With an address the budget runs 60, 50, 40, 30, 20, 10: five listings over about 25 seconds.
    // Without one it drops from 10 to 0 after a single listing. A session found ends the loop
    // sooner.
    do {
        ListingWait(&nBudget);
        Log("Message 14 - Session List Third\n");
        RefreshSessionList(m_bAsyncEnumeration);
    } while (nBudget > LISTING_BUDGET_BROADCAST && net.m_nSessions <= 0);
}

// Turns the stored join result into a popup: an error message on failure, the player name panel on
// success. The selected session is cleared in both cases.
void CScreenConnection::OnJoinResult(BYTE nJoinRequestKind)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const BOOL bSucceeded = m_bJoinSucceeded.load(std::memory_order_relaxed) != 0;
    m_nSessionIndex = -1;
    if (!bSucceeded) {
        const INT nError = m_nJoinError.load(std::memory_order_relaxed);
        // Only a join without a password gives up the connection on failure; after a password join
        // it stays.
        if (nJoinRequestKind == JOIN_NO_PASSWORD) {
            m_bReleaseConnection.store(1, std::memory_order_release);
        }
        if (nError == 4) {
            m_nErrorState = 0;
            m_strErrorText = 18985;
        } else {
            m_nErrorState = 1;
            m_strErrorText = 18986;
        }
        SetErrorButtonText(0, 11973);
        SummonPopup(PANEL_MESSAGE_1);
        if (g_bLoggingOn) {
            CString sLine;
            sLine.Format("TKMain: join failed (error %d)\n", nError);
            Log(sLine);
        }
        return;
    }
    // The popup still on top after a password join is removed first, so the name panel does not
    // stack on it.
    if (nJoinRequestKind == JOIN_PASSWORD && GetTopPopup() != NULL) {
        DismissPopup();
    }
    SummonPopup(PANEL_PLAYER_NAME);
    CTavrelTessel* pApp = g_pTavrelTessel;
    // A join from the command line with a name goes on to fill in the panel and press Done by
    // itself; otherwise the player types the name.
    if (pApp == NULL || !m_bCommandLineJoin || pApp->m_sCommandName.IsEmpty()) {
        return;
    }
    auto* pEdit = dynamic_cast<CUIControlEdit*>(m_cUIManager.GetPanel(PANEL_PLAYER_NAME)->GetControl(5));
    TESSEL_ASSERT(pEdit != NULL);
    if (pEdit == NULL) {
        return;
    }
    pEdit->SetText(pApp->m_sCommandName);
    // The Done handler runs without this lock. It is taken again before the flag is cleared, so
    // the handler still sees m_bCommandLineJoin set.
    lock.Unlock();
    OnDoneButtonClick();
    lock.Lock();
    m_bCommandLineJoin = FALSE;
}

// A host is offered the open-session popup; a client goes straight to the lobby with fresh
// settings, marked as having joined late.
void CScreenConnection::ResumeOpenSession()
{
    CNetwork& net = Net();
    if (net.GetSessionHosting()) {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        SummonPopup(PANEL_OPEN_SESSION);
        m_bInputEnabled = TRUE;
    } else {
        {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            m_nErrorState = 4;
            m_strErrorText = 20274;
            SummonPopup(PANEL_MESSAGE_0);
        }
        // The lock has been released by now, and waiting for a frame lets the message be drawn
        // before the slow work starts.
        WaitForFrame();
        COmnGame* pGame = Game();
        TESSEL_ASSERT(pGame != NULL);
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        settings.Reset();
        settings.m_bJoinedLate = 1;
        settings.SetPlayerReady(net.GetLocalPlayerID(), FALSE, TRUE);
        {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            DismissPopup();
        }
        pGame->NewGame(TRUE, FALSE);
        EnterLobby();
    }
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_bConnectionScreenFlag = FALSE;
    }
    m_bCommandLineJoin = FALSE;
}

void CScreenConnection::ResetOpenSessionPanel()
{
    SetHelpText(PANEL_OPEN_SESSION, 4, 11699);
}

void CScreenConnection::OnOpenSessionNewGame()
{
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        DismissPopup();
    }
    StartNewMultiplayerGame();
}

void CScreenConnection::OnOpenSessionLoadGame()
{
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        DismissPopup();
    }
    StartLoadMultiplayerGame();
}

void CScreenConnection::OnOpenSessionCancel()
{
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        DismissPopup();
    }
    // The popup goes first, then the session is closed, and only then does control return to the
    // start screen.
    Net().CloseSession(TRUE);
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    TESSEL_ASSERT(pStart != NULL);
    if (pStart != NULL) {
        pStart->m_nEngineState = 0;
        SelectEngine(pStart);
    }
}

namespace {

// Steps 4.1 to 4.3: the settings of a new session, every character slot the host's, the host ready.
CMultiplayerSettings* ResetHostSettings()
{
    // Returns NULL when there is no game, and both callers then stop before changing anything.
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return NULL;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    // Reset comes before the slots and the ready flag, so that these are written onto cleared
    // settings.
    settings.Reset();
    for (INT nSlot = 0; nSlot < CMultiplayerSettings::MAX_CHARACTERS; nSlot++) {
        settings.SetCharacterControlledByPlayer(nSlot, 0, TRUE, FALSE);
    }
    settings.SetPlayerReady(Net().GetLocalPlayerID(), TRUE, TRUE);
    return &settings;
}

} // namespace

void CScreenConnection::StartNewMultiplayerGame()
{
    CMultiplayerSettings* pSettings = ResetHostSettings();
    if (pSettings == NULL) {
        return;
    }
    // Cannot be NULL here, since ResetHostSettings found the same game.
    COmnGame* pGame = Game();
    pGame->NewGame(TRUE, FALSE);
    CRuleTables& rules = pGame->GetRuleTables();
    CResRef cArea;
    POINT ptArea {};
    POINT ptStart {};
    // The flag picks the tutorial or the normal start area and is cleared once used, so the next
    // new game begins normally unless it is set again.
    if (pGame->m_bStartTutorial) {
        rules.GetStartAreaTutorial(&cArea, &ptArea);
        ptStart = rules.GetStartPointTutorial(0);
    } else {
        rules.GetStartArea(&cArea, &ptArea);
        ptStart = rules.GetStartPoint(0);
    }
    pGame->m_bStartTutorial = 0;
    CString sArea;
    cArea.CopyToString(sArea);
    pSettings->SetStartArea(sArea, CPoint(ptStart.x, ptStart.y));
    pGame->LoadMultiplayerPreferences();
    EnterLobby();
    pSettings->SetArbitrationLockStatus(TRUE);
}

void CScreenConnection::StartLoadMultiplayerGame()
{
    CMultiplayerSettings* pSettings = ResetHostSettings();
    if (pSettings == NULL) {
        return;
    }
    // Needs no null test on g_pTavrelTessel: ResetHostSettings fails without it.
    CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad;
    TESSEL_ASSERT(pLoad != NULL);
    if (pLoad != NULL) {
        pLoad->StartLoad(1);
        SelectEngine(pLoad);
    }
    Game()->LoadMultiplayerPreferences();
    pSettings->SetGameLoadedFlag(FALSE);
    pSettings->SetArbitrationLockStatus(TRUE);
}

void CScreenConnection::EnterLobby()
{
    CScreenMultiPlayer* pLobby = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineMultiPlayer : NULL;
    if (pLobby == NULL) {
        return;
    }
    // State and panel are prepared before SelectEngine makes the lobby the active screen. Without
    // a lobby object the current screen stays.
    pLobby->m_nEngineState = 1;
    pLobby->UpdateMainPanel(1);
    SelectEngine(pLobby);
}
