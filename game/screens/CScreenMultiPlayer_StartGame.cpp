// CScreenMultiPlayer: whether the game may start and the start itself on every machine: the host
// saves the game as "default" and loads it again, every client fetches and loads that game, and
// all enter the world screen together (see the header). The start runs on the game-loop thread
// without the render lock, so that the main thread keeps drawing the loading screen.
#include "CScreenMultiPlayer.h"

#include <cstdlib>

#include "CDimm.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIManager.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

constexpr LONG TARGET_CLIENT = 3000000 + 5000000 + 5000000;
constexpr LONG TARGET_HOST = TARGET_CLIENT + 5000000 + 3000000;
constexpr STRREF STRREF_LOADING = 9887;
constexpr STRREF STRREF_HOST_WAITING = 16617;
constexpr STRREF STRREF_CLIENT_WAITING = 16618;
constexpr INT SERVE_ROUNDS = 100;
constexpr DWORD WAIT_SLEEP_MS = 60;
// Signals of the start.
constexpr BYTE SIGNAL_SAVED = 64;
constexpr BYTE SIGNAL_CLIENT_LOADED = 'A';
constexpr BYTE SIGNAL_GO_ON = 'B';
constexpr BYTE SIGNAL_HOST_LOADED = 'C';

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

CProgressBar& Progress()
{
    return g_pTessel->m_cProgressBar;
}

// The waiting caption and flag of the progress bar.
void SetWaiting(STRREF strCaption, BOOL bWaiting)
{
    if (bWaiting) {
        Progress().m_nStatusB = static_cast<LONG>(strCaption);
    }
    Progress().m_bStatusB = bWaiting ? 1 : 0;
}

// The time-out shown on the loading screen (seconds remaining).
void ShowTimeout(BOOL bShown, LONG nSeconds)
{
    Progress().m_bStatusC = bShown ? 1 : 0;
    Progress().m_nStatusC = nSeconds;
}

// The visible players of the session.
INT CountPlayers(CTavrelMessage::CNetworkPort& net)
{
    INT n = 0;
    for (INT nSlot = 0; nSlot < CTavrelMessage::MAX_PLAYERS; nSlot++) {
        if (net.GetPlayerID(nSlot) != 0) {
            n++;
        }
    }
    return n;
}

// Answers one waiting resource demand of any player; TRUE when there was one.
BOOL ServeOneDemand(CTavrelMessage* pMessage)
{
    INT nSlot = -1;
    std::vector<BYTE> aMessage;
    if (!pMessage->FetchSpecificMessage(
            CTavrelMessage::MSG_TYPE_RESOURCE, CTavrelMessage::MSG_SUBTYPE_RESOURCE_DEMAND, &nSlot, aMessage)) {
        return FALSE;
    }
    pMessage->OnDemandResourceFromServer(nSlot, aMessage.data(), static_cast<DWORD>(aMessage.size()));
    return TRUE;
}

// Sets the progress to the target minus one and waits until that frame is drawn.
void DrawAlmostDone()
{
    Progress().m_nActionProgress = Progress().m_nActionTarget.load() - 1;
    g_pTavrelTessel->GetTavrelMessage()->Network().RequestFrame();
    while (g_pTessel->m_bFrameRequested.load() || g_pTessel->m_bRendering.load()) {
        if (g_pTessel->m_bShutDown.load()) {
            return;
        }
        SleepEx(50, FALSE);
    }
}

void LogStarted(COmnGame* pGame)
{
    if (!g_bLoggingOn) {
        return;
    }
    CGameArea* pArea = pGame->GetVisibleArea();
    CString sLine("TKMain: multiplayer game started in ");
    sLine += pArea != NULL ? pArea->m_resRef.GetResRefStr() : CString("-");
    sLine += " with";
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->GetCharacterSlot(n);
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CGameObject* pObject = NULL;
        BYTE rc;
        do {
            rc = pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            if (auto* pSprite = dynamic_cast<CGameSprite*>(pObject)) {
                sLine += " " + pSprite->GetScriptName();
            }
            pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    g_logLine = sLine + "\n";
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

} // namespace

CString CScreenMultiPlayer::StartWorldMapName(const COmnGame& game)
{
    // The expansion's areas merged into the first map keep its name; only the campaign's phase
    // reads and writes the second one.
    return game.m_bExpansionCampaign ? CString("WORLDM25") : CString("WORLDMAP");
}

BOOL CScreenMultiPlayer::CanStartGame()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage::CNetworkPort& net = g_pTavrelTessel->GetTavrelMessage()->Network();
    switch (m_nEngineState) {
    case 1:
        break;
    case 2:
        return TRUE;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return FALSE;
    }
    if (settings.m_bJoinedLate) {
        return FALSE;
    }
    if (net.GetSessionOpen()) {
        for (INT nSlot = 0; nSlot < CTavrelMessage::MAX_PLAYERS; nSlot++) {
            // A slot holds a player when its id is there, visible or not.
            const BOOL bHeld = net.GetPlayerID(nSlot) != 0 || g_pTessel->cNetwork.GetSlotPlayerID(nSlot) != 0;
            if (bHeld && !settings.GetPlayerReady(nSlot)) {
                return FALSE;
            }
        }
    }
    for (INT n = 0; n < MAX_CHARACTERS; n++) {
        if (settings.GetCharacterStatus(n) == 2) {
            return FALSE;
        }
        if (pGame->GetCharacterSlot(n) != CGameObjectArray::INVALID_INDEX && !settings.GetCharacterReady(n)) {
            return FALSE;
        }
    }
    if (!net.GetSessionHosting() && settings.m_bArbitrationLockStatus) {
        return FALSE;
    }
    return pGame->GetCharacterSlot(0) != CGameObjectArray::INVALID_INDEX;
}

void CScreenMultiPlayer::StartGame()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    if (!CanStartGame()) {
        return;
    }
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    CTavrelMessage::CNetworkPort& net = pMessage->Network();
    if (m_nEngineState == 2) {
        if (g_pTavrelTessel->m_pEngineWorld != NULL) {
            SelectEngine(g_pTavrelTessel->m_pEngineWorld);
        }
        return;
    }
    if (m_nEngineState != 1) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }

    // 1-3, every machine.
    LogCharacterSlots();
    pGame->m_sSaveGame = "default";
    pGame->m_nLoadingScreen = static_cast<BYTE>(g_nLoadScreenCount != 0 ? rand() % g_nLoadScreenCount : 0);
    WaitForFrameIdle();
    m_bStartingGame = TRUE;
    Progress().m_nStatusA = static_cast<LONG>(STRREF_LOADING);
    g_pTessel->UpdateProgressBar(1, STRREF_LOADING, 0, 0, 0, 0, 0, 0, 0, 0, 255);
    Progress().m_nActionProgress = 0;
    Progress().m_nActionTarget = net.GetSessionHosting() ? TARGET_HOST : TARGET_CLIENT;

    if (net.GetSessionHosting()) {
        StartGameHost();
    } else {
        StartGameClient();
    }

    // 12-14, every machine.
    if (net.GetSessionOpen()) {
        net.RequestFrame();
        SleepEx(200, FALSE);
    }
    WaitForFrameIdle();
    ShowTimeout(FALSE, 0);
    g_pTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255);
    m_bStartingGame = FALSE;
    if (net.GetSessionOpen()) {
        if (g_pTavrelTessel->m_pEngineWorld != NULL) {
            SelectEngine(g_pTavrelTessel->m_pEngineWorld);
        }
        const LONG idFirst = pGame->GetCharacterSlot(0);
        if (idFirst != CGameObjectArray::INVALID_INDEX) {
            pGame->SelectCharacter(idFirst, FALSE);
        }
        pGame->UpdateActionBar();
        LogStarted(pGame);
        return;
    }
    if (CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart) {
        pStart->m_nEngineState = 0;
        SelectEngine(pStart);
        pStart->ShowDisconnectMessage();
    }
    if (pGame->m_bGameLoaded) {
        pGame->DestroyGame(TRUE, FALSE);
    }
}

void CScreenMultiPlayer::StartGameHost()
{
    COmnGame* pGame = Game();
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();

    // 4-7: the party, its place, the save.
    pGame->BuildParty();
    const BYTE bJoinRequests = settings.GetJoinRequestOption();
    settings.SetJoinRequestOption(FALSE, FALSE);
    settings.SetArbitrationLockStatus(FALSE);
    pGame->SetupCharacters(TRUE);
    if (pGame->m_bExpansion) {
        pGame->StartExpansion(0, TRUE, -1);
    }
    for (INT nArea = 0; nArea < COMNGAME_MAX_AREAS; nArea++) {
        if (CGameArea* pArea = pGame->GetArea(static_cast<BYTE>(nArea))) {
            pArea->UpdateVertLists();
        }
    }
    pGame->SaveGame(0, TRUE, 0);
    if (CUIControlBase* pFocus = m_cUIManager.GetCapture()) {
        pFocus->KillFocus();
        m_cUIManager.ClearCapture();
    }

    // 8-12: the clients fetch the save, everybody loads it.
    pMessage->SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_SAVED);
    SetWaiting(STRREF_HOST_WAITING, TRUE);
    ServeDemands(pMessage);
    SetWaiting(0, FALSE);
    g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
    pGame->DestroyGame(FALSE, TRUE);
    pGame->LoadGame(FALSE, TRUE);
    pMessage->SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_HOST_LOADED);
    ServeDemands(pMessage);

    // 13-14: wait for every client, kicking the ones that do not report in time.
    WaitForClients(pMessage);

    // 15.
    ShowTimeout(FALSE, 0);
    pMessage->SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_GO_ON);
    settings.SetJoinRequestOption(bJoinRequests, FALSE);
}

// The host's serving phase: up to 100 rounds while fewer than 2n - 2 demands are served; with
// other players present, the rounds left are spent waiting, so the phase always lasts 100 rounds.
void CScreenMultiPlayer::ServeDemands(CTavrelMessage* pMessage)
{
    CTavrelMessage::CNetworkPort& net = pMessage->Network();
    INT nPlayers = CountPlayers(net);
    INT nServed = 0;
    INT nRound = 0;
    for (; nRound < SERVE_ROUNDS && nServed < 2 * nPlayers - 2; nRound++) {
        if (ServeOneDemand(pMessage)) {
            nServed++;
        }
        net.RequestFrame();
        SleepEx(WAIT_SLEEP_MS, FALSE);
        nPlayers = CountPlayers(net);
    }
    if (nPlayers > 1) {
        for (; nRound < SERVE_ROUNDS; nRound++) {
            net.RequestFrame();
            SleepEx(WAIT_SLEEP_MS, FALSE);
        }
    }
}

// Steps 13 and 14 of the host: the time-out shown in whole seconds, counted down from the client
// time-out; once it has passed, every client that has not reported is kicked.
void CScreenMultiPlayer::WaitForClients(CTavrelMessage* pMessage)
{
    CTavrelMessage::CNetworkPort& net = pMessage->Network();
    DrawAlmostDone();
    const LONG nTimeout = static_cast<LONG>(pMessage->m_nClientTimeout);
    ShowTimeout(TRUE, nTimeout);
    const DWORD nStart = GetTickCount();
    Progress().m_nActionProgress = Progress().m_nActionTarget.load();
    if (net.GetSessionOpen()) {
        pMessage->SendProgressBarStatus(Progress());
    }
    LONG nShown = nTimeout;
    while (pMessage->CheckSignal(CTavrelMessage::SIGNAL_SERVER, SIGNAL_CLIENT_LOADED) != TRUE) {
        if (!net.GetSessionOpen()) {
            break;
        }
        const LONG nElapsed = static_cast<LONG>((GetTickCount() - nStart) / 1000);
        LONG nLeft = nTimeout - nElapsed;
        if (nLeft <= 0) {
            nLeft = 0;
            pMessage->KickPlayersWithoutSignal(CTavrelMessage::SIGNAL_SERVER, SIGNAL_CLIENT_LOADED);
        }
        if (nLeft != nShown) {
            nShown = nLeft;
            ShowTimeout(TRUE, nLeft);
            pMessage->SendProgressBarStatus(Progress());
        }
        // The clients' progress (what is waiting, at most a round's worth, so that a peer that
        // floods cannot hold the wait), then one resource demand.
        for (INT nApplied = 0; nApplied < 64; nApplied++) {
            INT nSlot = -1;
            std::vector<BYTE> aProgress;
            if (!pMessage->FetchSpecificMessage(CTavrelMessage::MSG_TYPE_PROGRESS,
                    CTavrelMessage::MSG_SUBTYPE_PROGRESS_STATUS, &nSlot, aProgress)) {
                break;
            }
            pMessage->OnProgressBarStatus(nSlot, aProgress.data(), static_cast<DWORD>(aProgress.size()));
        }
        ServeOneDemand(pMessage);
        net.RequestFrame();
        SleepEx(WAIT_SLEEP_MS, FALSE);
    }
}

BOOL CScreenMultiPlayer::StartGameClient()
{
    COmnGame* pGame = Game();
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    CTavrelMessage::CNetworkPort& net = pMessage->Network();
    CDimm& dimm = g_pTessel->cDimm;

    // 4-5: the client's own game goes; the save folder is emptied.
    if (CUIControlBase* pFocus = m_cUIManager.GetCapture()) {
        pFocus->KillFocus();
        m_cUIManager.ClearCapture();
    }
    if (pGame->m_bGameLoaded) {
        pGame->DestroyGame(FALSE, TRUE);
    }
    const CString sFolder = pGame->GetSaveGameFolder();
    if (!s_pfnDeleteDirectoryFiles(sFolder)) {
        // The old save's files would mix with the host's: end the start as a failed fetch does.
        CTavrelMessage::LogLine("StartGame: %s: the old files could not be deleted", static_cast<const char*>(sFolder));
        SetWaiting(0, FALSE);
        g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
        s_pfnCloseSession();
        dimm.RemoveDirectory(sFolder, TRUE);
        return FALSE;
    }
    dimm.ReadKeyFile();

    // 6-7: the host's save and world map.
    SetWaiting(STRREF_CLIENT_WAITING, TRUE);
    pMessage->WaitForSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_SAVED);
    const CString sWorldMap = StartWorldMapName(*pGame);
    if (!pMessage->DemandResourceFromServer(CString("TAVREL"), CTavrelMessage::RESOURCE_TYPE_GAME, TRUE, TRUE)
        || !pMessage->DemandResourceFromServer(sWorldMap, CTavrelMessage::RESOURCE_TYPE_WORLD_MAP, TRUE, TRUE)) {
        SetWaiting(0, FALSE);
        g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
        s_pfnCloseSession();
        dimm.RemoveDirectory(sFolder, TRUE);
        return FALSE;
    }

    // 8-10: load, the override texts, report.
    SetWaiting(0, FALSE);
    g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
    pGame->LoadGame(FALSE, TRUE);
    pMessage->WaitForSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_HOST_LOADED);
    pMessage->DemandResourceFromServer(CString("DEFAULT"), CTavrelMessage::RESOURCE_TYPE_TALK_OVERRIDE, TRUE, TRUE);
    DrawAlmostDone();
    if (net.GetSessionOpen()) {
        pMessage->SendProgressBarStatus(Progress());
    }
    dimm.RemoveDirectory(sFolder, TRUE);
    pMessage->SendSignal(CTavrelMessage::SIGNAL_SERVER, SIGNAL_CLIENT_LOADED);
    Progress().m_nActionProgress = Progress().m_nActionTarget.load();

    // 11: wait for the host's go.
    while (net.GetSessionOpen() && pMessage->CheckSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_GO_ON) != TRUE) {
        net.RequestFrame();
        SleepEx(WAIT_SLEEP_MS, FALSE);
    }
    return TRUE;
}
