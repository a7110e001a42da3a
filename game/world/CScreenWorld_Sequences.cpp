// CScreenWorld: the host's sequences that every machine goes through together (rest, movie, save,
// world-map travel, the return to the world for a party choice, the scripts' synchronisation
// point) and the requests the tick carries out later.
#include "CScreenWorld.h"

#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorldMap.h"
#include "ScreenWorldTrace.h"
#include "CTavrelMessage.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "TsAssert.h"

namespace {

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

LONG LocalPlayerId()
{
    return g_pTessel != NULL ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
}

// The session layer's non-blocking check of a signal from every client: 255 outside a session
// (and without the application), which the callers take as complete.
BYTE CheckClientSignal(BYTE nSignal)
{
    return g_pTavrelTessel != NULL
        ? g_pTavrelTessel->m_cTavrelMessage.CheckSignal(CTavrelMessage::SIGNAL_SERVER, nSignal)
        : 255;
}

BOOL CutSceneMode(const COmnGame* pGame)
{
    return pGame != NULL && (pGame->m_gameSave.m_mode == 0x1016E || pGame->m_gameSave.m_mode == 0x3016E);
}

} // namespace

// ---- the requests kept for the tick ----

void CScreenWorld::SetPendingChapter(BYTE nChapter, const CResRef& resRef)
{
    if (nChapter < 12) {
        m_bChapterPending = 1;
        m_nPendingChapter = nChapter;
        m_pendingChapterResRef = resRef;
    } else {
        m_bChapterPending = 0;
        m_nPendingChapter = 255;
        m_pendingChapterResRef = CResRef();
    }
}

void CScreenWorld::SetPendingText(const CResRef& resRef)
{
    m_bChapterTextPending = 1;
    m_pendingTextResRef = resRef;
}

void CScreenWorld::SetPendingMovie(const CResRef& resRef)
{
    m_bMoviePending = 1;
    m_pendingHostMovieResRef = resRef;
}

void CScreenWorld::SetPendingWorldMap(LONG nPlayerId, WORD nParam)
{
    m_bWorldMapPending = 1;
    m_nWorldMapPlayerId = nPlayerId;
    m_nWorldMapParam = nParam;
}

void CScreenWorld::SetRestParameters(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    ScreenWorldTrace("CScreenWorld::SetRestParameters %d %d %d %d", nHeal, bRenting, bMovie, nCost);
    m_bRestPending = 1;
    m_nRestParam1 = nHeal;
    m_bRestParam2 = bRenting;
    m_bRestParam3 = bMovie;
    m_nRestParam4 = nCost;
}

void CScreenWorld::SetReturnToWorldPending()
{
    m_bReturnToWorldPending = 1;
}

// ---- the blocking sequences ----

// Joins refused, the pause state remembered, and, when the game runs, the notice to every
// machine and the pause.
void CScreenWorld::BeginBlockingSequence(STRREF strNotice, BOOL bNotice)
{
    COmnGame* pGame = Game();
    if (pGame != NULL) {
        m_nSavedJoinRequestOption = pGame->m_multiplayerSettings.GetJoinRequestOption();
    }
    SessionSetJoinRequestOption(0);
    m_bPausedBeforeSequence = m_bPaused;
    m_bHardPaused = 1;
    if (!m_bPaused) {
        if (bNotice && g_pTavrelTessel != NULL) {
            CMessageDisplayTextRef* pNotice = new CMessageDisplayTextRef(
                static_cast<STRREF>(-1), strNotice, 0xFF, 0xFF, -1, -1, -1);
            pNotice->m_bShowInMode502 = 1;
            g_pTavrelTessel->m_cMessageHandler.AddMessage(pNotice, FALSE);
        }
        TogglePauseGame(FALSE, TRUE, LocalPlayerId());
    }
}

void CScreenWorld::StartRest(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    BeginBlockingSequence(STRREF_REST_NOTICE, bMovie != 0);
    COmnGame* pGame = Game();
    const BOOL bDone = pGame != NULL && pGame->RestPartyLocal(0xFF, nHeal, bRenting, bMovie, nCost);
    if (bDone && bRenting == 1) {
        // A rest in a rented room is over at once; the game stays paused.
        m_bHardPaused = 0;
        SessionSetJoinRequestOption(m_nSavedJoinRequestOption);
    }
}

void CScreenWorld::PlayMovieForAll(const CResRef& movie)
{
    BeginBlockingSequence(STRREF_MOVIE_NOTICE, TRUE);
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTavrelMessage.SendMovieAnnouncement(movie);
    }
    m_movieResRef = movie;
    CTavrelProjector* pProjector = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineProjector : NULL;
    COmnCursor* pCursor = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
    const BOOL bNightToDay = IsNightToDayMovie(movie);
    const BOOL bDayToNight = IsDayToNightMovie(movie);
    if ((bNightToDay || bDayToNight || movie == CResRef(MOVIE_DEATH)) && pProjector != NULL) {
        pProjector->m_bSkippable = TRUE;
    }
    if (bNightToDay) {
        m_bNightToDayPending = 1;
    } else if (bDayToNight) {
        m_bDayToNightPending = 1;
    }
    if (pCursor != NULL) {
        pCursor->SetVisible(FALSE);
    }
    if (pProjector != NULL) {
        pProjector->PlayMovie(m_movieResRef);
    }
    if ((pProjector == NULL || g_pTavrelTessel->m_pActiveEngine != pProjector) && !CutSceneMode(Game())
        && pCursor != NULL) {
        pCursor->SetVisible(TRUE);
    }
    m_movieResRef = CResRef();
}

void CScreenWorld::StartSaveSequence()
{
    BeginBlockingSequence(STRREF_SAVE_NOTICE, TRUE);
}

void CScreenWorld::CheckSequenceEnd()
{
    if (!CheckClientSignal(CTavrelMessage::SIGNAL_VALUE_1)) {
        return;
    }
    m_bHardPaused = 0;
    if (!m_bPausedBeforeSequence && m_bPaused) {
        TogglePauseGame(FALSE, TRUE, LocalPlayerId());
    }
    SessionSetJoinRequestOption(m_nSavedJoinRequestOption);
}

void CScreenWorld::StartWorldMapForAll(LONG nPlayerId, WORD nParam)
{
    m_nWorldMapPlayerId = nPlayerId;
    m_nWorldMapParam = nParam;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTavrelMessage.SendWorldMapStatus(1, nPlayerId, nParam);
    }
    CScreenWorldMap* pWorldMap = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorldMap : NULL;
    if (pWorldMap == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pWorldMap != NULL", NULL);
        return;
    }
    pWorldMap->StartWorldMap(1, nParam, nPlayerId == LocalPlayerId());
    if (g_pTavrelTessel->m_pActiveEngine != NULL) {
        g_pTavrelTessel->m_pActiveEngine->SelectEngine(pWorldMap);
    }
}

void CScreenWorld::ReturnToWorld()
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTavrelMessage.SendReturnToWorld();
    }
    m_nPausedBeforeDialog = m_bPaused;
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine != NULL
        && g_pTavrelTessel->m_pActiveEngine != this) {
        g_pTavrelTessel->m_pActiveEngine->SelectEngine(this);
    }
    StartPartyChoice();
}

void CScreenWorld::EndDialog()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const DWORD nMode = pGame->GetGameSave().m_mode;
    const BOOL bInDialog = nMode == CGameSave::INPUT_MODE_DIALOG || nMode == CGameSave::INPUT_MODE_DIALOG_WATCH;
    pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    if (bInDialog) {
        // The dialog bar gives way to the bottom bar again, as when a conversation closes.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DIALOG_BAR)) {
            pPanel->SetActive(FALSE);
        }
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_BOTTOM_BAR)) {
            pPanel->SetActive(TRUE);
            pPanel->InvalidateRect(NULL);
        }
    }
}

// The host's side of the scripts' synchronisation point: while one runs and is not complete,
// signal '5' from every client completes it, and the clients that asked for it are released
// (a synchronisation the host's own script started is ended by that script).
void CScreenWorld::CheckSyncSignals()
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
    if (!layer.Network().GetSessionOpen() || !layer.Network().GetSessionHosting()) {
        return;
    }
    if (layer.m_bSyncRunning != 1 || layer.m_bSyncComplete != 0) {
        return;
    }
    if (CheckClientSignal(CTavrelMessage::SIGNAL_VALUE_5) != TRUE) {
        return;
    }
    layer.m_bSyncComplete = 1;
    if (!layer.m_bSyncRequested) {
        layer.SendSyncRelease();
    }
}

// ---- the session messages ----

void CScreenWorld::SessionPurgeDepartedPlayers()
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->GetTavrelMessage()->PurgeDepartedPlayers();
    }
}

// The join-request option with the settings sent to every machine (in a session only).
void CScreenWorld::SessionSetJoinRequestOption(BYTE nValue)
{
    COmnGame* pGame = Game();
    if (pGame != NULL) {
        pGame->m_multiplayerSettings.SetJoinRequestOption(nValue, TRUE);
    }
}
