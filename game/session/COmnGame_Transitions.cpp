// COmnGame: the area transitions of a session. A creature that leaves by a script (LeaveAreaLUA)
// or a party that leaves through a travel region (LeaveAreaName) changes areas on every machine
// in step: the host announces the move and serves the clients' area demands, each machine moves
// the creatures it controls, and the machines meet at a two-step signal barrier (('S', '3') from
// each client, ('C', '4') from the host) before play goes on. Also the visible area's setter and
// the start location of a session's new characters.
//
// Runs on the game-loop thread and blocks it for the whole transition; the main thread keeps
// drawing the loading screen through the frame handshake. Only the message kinds named here are
// taken from the network while a transition waits; every other kind stays queued. Every wait is
// bounded: the host's by its countdown and kicks, a client's by the client time-out, the session's
// end and the host's departure.
#include "COmnGame.h"

#include <cstdlib>
#include <cstring>

#include "CAIAction.h"
#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CFrameWait.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageSpriteUpdate.h"
#include "CScreenMap.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

using namespace SessionServices;

namespace {

// The loading screen's texts and the wait text while the host serves the clients' demands.
constexpr LONG STRREF_LOADING_A = 9891;
constexpr LONG STRREF_LOADING_B = 9885;
constexpr LONG STRREF_SERVING_DEMANDS = 19715;
// Progress units of a transition, and of the host's save before a party travels.
constexpr LONG PROGRESS_TRANSITION = 6000000;
constexpr LONG PROGRESS_SAVE = 5000000;
// The host's demand window: passes of 60 ms.
constexpr INT DEMAND_PASSES = 40;
constexpr DWORD PASS_SLEEP = 60;
// Seconds left on the host's countdown at which players keeping characters behind are kicked.
constexpr LONG KICK_SECONDS = 10;
// A search-map cell in pixels.
constexpr LONG CELL_X = 16;
constexpr LONG CELL_Y = 12;
// The resource type of an area record.
constexpr WORD RES_TYPE_ARE = 1010;
// The barrier's signals: a client has arrived, the host releases the clients.
constexpr BYTE SIGNAL_ARRIVED = '3';
constexpr BYTE SIGNAL_RELEASE = '4';
// The formation of a party's arrival, and the number of its places asked for.
constexpr SHORT ARRIVAL_FORMATION = 6;
// The placing search's "no preferred direction".
constexpr SHORT NO_DIRECTION = 0xFF;

void LogLine(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

CTavrelMessage* Layer()
{
    return g_pTavrelTessel != nullptr ? &g_pTavrelTessel->m_cTavrelMessage : nullptr;
}

CProgressBar* Progress()
{
    return g_pTessel != nullptr ? &g_pTessel->m_cProgressBar : nullptr;
}

void RequestFrame()
{
    if (g_pTessel != nullptr) {
        g_pTessel->RequestFrame();
    }
}

// Asks the main thread for a frame and sleeps until it is drawn (or the application ends).
void WaitForFrame(DWORD nSleep, BOOL bMusic)
{
    if (g_pTessel == nullptr) {
        return;
    }
    const CFrameWait::CScope waiting;
    g_pTessel->RequestFrame();
    while ((g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering) && !g_pTessel->m_bShutDown) {
        Sleep(nSleep);
        if (bMusic) {
            FeedMusic();
        }
    }
}

// Waits until the main thread is neither asked for nor drawing a frame.
void WaitForIdleFrame(DWORD nSleep)
{
    if (g_pTessel == nullptr) {
        return;
    }
    while ((g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering) && !g_pTessel->m_bShutDown) {
        Sleep(nSleep);
    }
}

void LoadingScreenOn(LONG nTarget)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    g_pTavrelTessel->UpdateProgressBar(1, STRREF_LOADING_A, 0, 0, 1, STRREF_LOADING_B, 0, 0, 0, 0, 0xFF);
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = 0;
    bar.m_nActionTarget = nTarget;
}

void LoadingScreenOff()
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->UpdateProgressBar(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
    }
}

void SendProgress()
{
    CTavrelMessage* pLayer = Layer();
    CProgressBar* pBar = Progress();
    if (pLayer != nullptr && pBar != nullptr && InSession()) {
        pLayer->SendProgressBarStatus(*pBar);
    }
}

CGameSprite* AsSprite(CGameObject* pObject)
{
    return pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
        ? static_cast<CGameSprite*>(pObject)
        : nullptr;
}

// Exclusive access, asked again while another thread shares the object (and, with bDenied, while
// another holds it exclusively); NULL on any other answer.
CGameObject* Deny(COmnGame& game, LONG id, BOOL bRetryDenied)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = game.GetObjectArray().GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || (bRetryDenied && rc == CGameObjectArray::DENIED));
    return rc == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

void ReleaseDeny(COmnGame& game, LONG id)
{
    game.GetObjectArray().ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

// Exclusive access to a creature; another kind of object is released again (NULL).
CGameSprite* DenySprite(COmnGame& game, LONG id, BOOL bRetryDenied)
{
    CGameObject* pObject = Deny(game, id, bRetryDenied);
    CGameSprite* pSprite = AsSprite(pObject);
    if (pObject != nullptr && pSprite == nullptr) {
        ReleaseDeny(game, id);
    }
    return pSprite;
}

void SendSpriteUpdate(CGameSprite* pSprite)
{
    if (pSprite->m_pos != CPoint(-1, -1) || pSprite->GetArea() != nullptr) {
        SendGameMessage(new CMessageSpriteUpdate(pSprite, pSprite->m_id, pSprite->m_id));
    }
}

// The session's client time-out in milliseconds.
DWORD ClientTimeoutMilliseconds()
{
    const CTavrelMessage* pLayer = Layer();
    return (pLayer != nullptr ? pLayer->m_nClientTimeout : 200) * 1000;
}

// The player slots that hold a player (the host among them).
INT CountPlayers(CTavrelMessage& layer)
{
    INT n = 0;
    for (INT nSlot = 0; nSlot < CTavrelMessage::MAX_PLAYERS; nSlot++) {
        n += layer.Network().GetPlayerID(nSlot) != 0 ? 1 : 0;
    }
    return n;
}

// The local player's slot (-1 when it has none).
INT LocalPlayerSlot(CTavrelMessage& layer)
{
    CTavrelMessage::CNetworkPort& net = layer.Network();
    return net.FindPlayerLocationByID(net.GetLocalPlayerID(), TRUE);
}

// A client's host is still in the open session.
BOOL HostPresent(CTavrelMessage& layer)
{
    CTavrelMessage::CNetworkPort& net = layer.Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    const INT nHost = net.GetHostPlayerSlot();
    return nHost >= 0 && net.GetPlayerID(nHost) != 0;
}

// Answers one waiting resource demand ('R', 'D'); FALSE when none was waiting.
BOOL AnswerOneDemand(CTavrelMessage& layer)
{
    INT nSlot = -1;
    std::vector<BYTE> message;
    if (!layer.FetchSpecificMessage(CTavrelMessage::MSG_TYPE_RESOURCE,
            CTavrelMessage::MSG_SUBTYPE_RESOURCE_DEMAND, &nSlot, message)) {
        return FALSE;
    }
    layer.OnDemandResourceFromServer(nSlot, message.data(), static_cast<DWORD>(message.size()));
    return TRUE;
}

void AnswerDemands(CTavrelMessage& layer)
{
    while (AnswerOneDemand(layer)) { }
}

// Takes in every waiting progress report ('B', 'S') of the peers through the layer's dispatch.
void TakeInProgressReports(CTavrelMessage& layer)
{
    INT nSlot = -1;
    std::vector<BYTE> message;
    while (layer.FetchSpecificMessage('B', 'S', &nSlot, message)) {
        layer.DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        message.clear();
    }
}

// Takes in every waiting sprite update ('C', 57): each is read into a fresh message and run at
// once when it belongs to the destination (or to no area) and comes from the creature's
// controller; the others are dropped.
void TakeInSpriteUpdates(CTavrelMessage& layer, const CString& sDestination)
{
    INT nSlot = -1;
    std::vector<BYTE> message;
    while (layer.FetchSpecificMessage(
        CTavrelMessage::MSG_TYPE_GAME_CHANGE, CMessageSpriteUpdate::SUBTYPE, &nSlot, message)) {
        CMessageSpriteUpdate update(nullptr, 0, 0);
        if (g_pTavrelTessel != nullptr
            && update.UnmarshalMessage(message.data(), static_cast<DWORD>(message.size())) == TRUE
            && update.IsForArea(sDestination) && g_pTavrelTessel->m_cMessageHandler.SenderMayRun(nSlot, &update)) {
            update.Run();
        }
        message.clear();
    }
}

// The sound of the area being left and its weather stop (step 3 of the common opening).
void StopAreaSounds(BOOL bRestartDevice)
{
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.SetCurrentArea(CSoundMixer::NO_AREA_SHOWN);
        g_pTessel->cSoundMixer.UpdateSoundList();
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->m_weather.ResetWeather(TRUE);
    }
    if (bRestartDevice && g_pTessel != nullptr) {
        g_pTessel->StopSound();
        g_pTessel->StartSound();
    }
}

// The closing steps: the progress completes, the last frame is drawn, the loading screen goes and
// the area's sounds and weather come back.
void CloseTransition(CGameArea* pSoundArea, LONG nTarget)
{
    if (CProgressBar* pBar = Progress()) {
        pBar->m_bStatusC = 0;
        pBar->m_nActionProgress = nTarget;
    }
    WaitForFrame(50, TRUE);
    LoadingScreenOff();
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.SetCurrentArea(pSoundArea);
        g_pTessel->cSoundMixer.UpdateSoundList();
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->m_weather.ResetWeather(FALSE);
    }
}

// The first step of the barrier: the progress reaches its target on this machine and the peers
// learn it.
void CompleteProgress(LONG nTarget)
{
    CProgressBar* pBar = Progress();
    if (pBar == nullptr) {
        return;
    }
    pBar->m_nActionProgress = nTarget - 1;
    WaitForFrame(50, FALSE);
    pBar->m_nActionProgress = nTarget;
    SendProgress();
}

// The centre of a search-map cell.
CPoint CellCentre(const CPoint& cell)
{
    return CPoint(cell.x * CELL_X + CELL_X / 2, cell.y * CELL_Y + CELL_Y / 2);
}

// Places the creature on the passable cell nearest to the cell asked for.
void PlaceCreature(CGameSprite* pSprite, CGameArea* pArea, const CPoint& cell, SHORT nDirection, BYTE nList)
{
    const CPoint found = pArea->m_search.GetNearestOpenSquare(
        cell, pSprite->GetVisibleTerrainTable(), pSprite->GetFootprintSize(), nDirection);
    pSprite->AddToArea(pArea, CellCentre(found), 0, nList);
}

// The creature leaves its area without being deleted and keeps its place in the object table.
void TakeOutOfArea(CGameSprite* pSprite)
{
    const LONG bDelete = pSprite->m_bDeleteOnRemove;
    pSprite->m_bDeleteOnRemove = FALSE;
    pSprite->RemoveFromArea();
    pSprite->m_bDeleteOnRemove = bDelete;
}

// A dead creature whose animation lies down arrives on the back list.
BOOL LiesDown(CGameSprite* pSprite, BOOL bDead)
{
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    return bDead && pAnimation != nullptr && pAnimation->CanLieDown();
}

// Centres the area's view on a point, for a viewport rectangle.
void CentreView(CGameArea* pArea, const CPoint& pt, const CRect& rView)
{
    pArea->m_cOmnara.SetViewPosition(pt.x - rView.Width() / 2, pt.y - rView.Height() / 2, TRUE);
}

} // namespace

void COmnGame::SetVisibleArea(BYTE nArea)
{
    // The area-transition trace line "COmnGame::SetVisibleArea" is not written: its switch is off.
    if (nArea >= COMNGAME_MAX_AREAS) {
        CString sLine;
        sLine.Format("COmnGame::SetVisibleArea: slot %u ignored (there are %d)\n",
            static_cast<unsigned>(nArea), COMNGAME_MAX_AREAS);
        LogLine(sLine);
        return;
    }
    m_nVisibleArea.store(nArea, std::memory_order_relaxed);
}

void COmnGame::MultiplayerSetCharacterCreationLocation()
{
    BOOL bValueSet = FALSE;
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS && !bValueSet; n++) {
        const LONG id = m_characters[n];
        if (id == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc != CGameObjectArray::SUCCESS) {
            continue;
        }
        CGameArea* pArea = pObject->GetArea();
        if (pArea != nullptr) {
            m_multiplayerSettings.SetStartArea(pArea->m_resRef.GetResRefStr(), pObject->m_pos);
            bValueSet = TRUE;
        }
        m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    if (!bValueSet) {
        WarningFailed(__LINE__, "COmnGame_Transitions.cpp", "bValueSet == TRUE",
            "MultiplayerSetCharacterCreationLocation: Can't find a character's start location");
    }
}

INT COmnGame::ServeTransitionDemands()
{
    CTavrelMessage* pLayer = Layer();
    if (!IsHost() || pLayer == nullptr) {
        return 0;
    }
    CProgressBar* pBar = Progress();
    INT nPlayers = CountPlayers(*pLayer);
    if (pBar != nullptr) {
        pBar->m_nStatusC = STRREF_SERVING_DEMANDS;
        pBar->m_bStatusB = 1;
    }
    INT nServed = 0;
    INT nPass = 0;
    while (nServed < nPlayers - 1 && nPass < DEMAND_PASSES) {
        if (AnswerOneDemand(*pLayer)) {
            nServed++;
        }
        RequestFrame();
        Sleep(PASS_SLEEP);
        nPlayers = CountPlayers(*pLayer);
        nPass++;
    }
    // With another player present the window always lasts all its passes.
    if (nPlayers > 1) {
        for (; nPass < DEMAND_PASSES; nPass++) {
            RequestFrame();
            Sleep(PASS_SLEEP);
        }
    }
    if (pBar != nullptr) {
        pBar->m_bStatusB = 0;
    }
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cLoadingStatus.ResetProgress();
    }
    return nPass;
}

BOOL COmnGame::IsStraggler(INT nSlot, const CString& sArea)
{
    if (nSlot < 0 || nSlot >= COMNGAME_MAXCHARACTERS
        || m_characters[nSlot] == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    const LONG id = m_characters[nSlot];
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    CGameSprite* pSprite = AsSprite(pObject);
    const BOOL bStraggler = pSprite != nullptr && pSprite->IsAlive() && pSprite->GetArea() != nullptr
        && !(pSprite->GetArea()->m_resRef == CResRef(sArea));
    m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return bStraggler;
}

void COmnGame::PullStraggler(INT nSlot, const CString& sArea, const CPoint& pt)
{
    CTavrelMessage* pLayer = Layer();
    if (nSlot < 0 || nSlot >= COMNGAME_MAXCHARACTERS
        || m_characters[nSlot] == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    const LONG id = m_characters[nSlot];
    CGameSprite* pSprite = DenySprite(*this, id, TRUE);
    if (pSprite == nullptr) {
        return;
    }
    // 1. The slot goes to the local player when another controls the character.
    if (!pSprite->IsControlledHere() && pLayer != nullptr) {
        const INT nLocal = LocalPlayerSlot(*pLayer);
        if (nLocal >= 0) {
            ReleaseDeny(*this, id);
            m_multiplayerSettings.SetCharacterControlledByPlayer(nSlot, nLocal, TRUE, TRUE);
            pSprite = DenySprite(*this, id, TRUE);
            if (pSprite == nullptr) {
                return;
            }
        }
    }
    // 3-6. What the peers last saw of it is forgotten; it walks into the destination at once.
    pSprite->m_lastUpdate.Reset(TRUE);
    CAIAction action(CAIACTION_LEAVEAREALUA);
    action.SetString1(sArea);
    action.m_dest = pt;
    action.m_specificID = 0;
    action.m_specificID2 = 1;
    action.m_specificID3 = 0;
    pSprite->ClearActions(FALSE);
    pSprite->m_posDest = CPoint(-1, -1);
    pSprite->m_bInterruptPending = TRUE;
    pSprite->SetCurrAction(action);
    pSprite->ExecuteAction();
    // 7. With no party member left in view, the view follows the character.
    CGameArea* pVisible = GetVisibleArea();
    CGameArea* pNew = pSprite->GetArea();
    if (pVisible != nullptr && pNew != nullptr && pVisible != pNew && pVisible->m_nCharacters == 0) {
        UnselectAll();
        pVisible->m_iPicked = CGameObjectArray::INVALID_INDEX;
        pVisible->m_nPickedTime = 0;
        pVisible->m_bPickDone = 0;
        pVisible->OnDeactivate();
        SetVisibleArea(pNew->m_nAreaId);
        pNew->OnActivate();
    }
    ReleaseDeny(*this, id);
}

BOOL COmnGame::WriteBackLeftArea(CGameArea* pOld, BOOL& bWrittenThisTransition)
{
    if (pOld == nullptr || (InSession() && !IsHost()) || bWrittenThisTransition || (pOld->m_header.m_flags & 1) != 0
        || pOld->m_bLeaveSaved) {
        return FALSE;
    }
    BYTE* pRecord = nullptr;
    DWORD nRecord = 0;
    BOOL bWritten = FALSE;
    if (pOld->Marshal(&pRecord, &nRecord, TRUE) && pRecord != nullptr && g_pTessel != nullptr) {
        CRes* pRes = g_pTessel->cDimm.GetResObject(pOld->m_resRef, RES_TYPE_ARE);
        bWritten = pRes != nullptr ? g_pTessel->cDimm.WriteDataToDirectory(m_sTempDir, pRes, pRecord, nRecord)
                                   : g_pTessel->cDimm.WriteFile(
                                       m_sTempDir, pOld->m_resRef.GetResRefStr() + ".ARE", pRecord, nRecord);
    }
    delete[] pRecord;
    if (bWritten) {
        bWrittenThisTransition = TRUE;
        const DWORD nNow = m_worldTime.m_gameTime.load();
        pOld->m_bLeaveSaved = 1;
        pOld->m_nLeaveSavedTime = static_cast<LONG>(nNow);
        pOld->m_header.m_lastSaved = nNow / 15;
    }
    return bWritten;
}

void COmnGame::RunTransitionBarrier(
    const CString& sDestination, BOOL bPartyTravel, const CPoint& ptStragglers)
{
    CTavrelMessage* pLayer = Layer();
    if (pLayer == nullptr || !InSession()) {
        return;
    }
    CTavrelMessage& layer = *pLayer;
    CProgressBar* pBar = Progress();
    const DWORD nTimeout = ClientTimeoutMilliseconds();
    const DWORD nStart = GetTickCount();
    if (IsHost()) {
        const LONG nSeconds = static_cast<LONG>(nTimeout / 1000);
        LONG nShown = nSeconds;
        if (pBar != nullptr) {
            pBar->m_bStatusC = 1;
            pBar->m_nWaitNumber = nSeconds;
        }
        while (layer.CheckSignal(CTavrelMessage::SIGNAL_SERVER, SIGNAL_ARRIVED) == FALSE) {
            const DWORD nElapsed = GetTickCount() - nStart;
            const LONG nLeft = nElapsed >= nTimeout ? 0 : nSeconds - static_cast<LONG>(nElapsed / 1000);
            if (nElapsed >= nTimeout) {
                // A player that a kick does not remove cannot hold the session for ever: a second
                // time-out ends the wait.
                if (nElapsed - nTimeout >= nTimeout) {
                    LogLine("COmnGame: players that did not arrive stay after their kick; play goes on\n");
                    break;
                }
                layer.KickPlayersWithoutSignal(CTavrelMessage::SIGNAL_SERVER, SIGNAL_ARRIVED);
            }
            // A player who keeps a living character out of the destination goes at 10 seconds.
            if (bPartyTravel && nLeft <= KICK_SECONDS && nShown > KICK_SECONDS) {
                const INT nLocal = LocalPlayerSlot(layer);
                for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
                    if (!IsStraggler(n, sDestination)) {
                        continue;
                    }
                    const INT nPlayer = m_multiplayerSettings.GetCharacterControlledByPlayer(n);
                    const DWORD idPlayer = nPlayer >= 0 ? layer.Network().GetPlayerID(nPlayer) : 0;
                    if (nPlayer != nLocal && nPlayer != -1 && idPlayer != 0) {
                        layer.Network().KickPlayer(idPlayer, TRUE);
                    }
                }
            }
            if (nLeft != nShown) {
                nShown = nLeft;
                if (pBar != nullptr) {
                    pBar->m_nWaitNumber = nLeft;
                }
                SendProgress();
            }
            AnswerDemands(layer);
            TakeInProgressReports(layer);
            if (bPartyTravel) {
                TakeInSpriteUpdates(layer, sDestination);
                // The host's own characters still outside are pulled over.
                const INT nLocal = LocalPlayerSlot(layer);
                for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
                    if (nLocal >= 0 && m_multiplayerSettings.GetCharacterControlledByPlayer(n) == nLocal
                        && IsStraggler(n, sDestination)) {
                        PullStraggler(n, sDestination, ptStragglers);
                    }
                }
            }
            RequestFrame();
            Sleep(PASS_SLEEP);
        }
        if (bPartyTravel) {
            TakeInSpriteUpdates(layer, sDestination);
        }
        layer.SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_RELEASE);
        m_multiplayerSettings.SetJoinRequestOption(m_nTransitionJoinOption, FALSE);
        return;
    }

    // A client: its own characters first arrive, then it signals and waits for the release. Each
    // wait ends early when the session closes, the host leaves or the client time-out passes.
    auto bWaitGoesOn = [&](DWORD nFrom) { return HostPresent(layer) && GetTickCount() - nFrom < nTimeout; };
    if (bPartyTravel) {
        for (;;) {
            BOOL bStragglers = FALSE;
            for (INT n = 0; n < COMNGAME_MAXCHARACTERS && !bStragglers; n++) {
                bStragglers = IsStraggler(n, sDestination);
            }
            if (!bStragglers || !bWaitGoesOn(nStart)) {
                break;
            }
            TakeInProgressReports(layer);
            TakeInSpriteUpdates(layer, sDestination);
            RequestFrame();
            Sleep(PASS_SLEEP);
        }
    }
    if (!HostPresent(layer)) {
        return;
    }
    layer.SendSignal(CTavrelMessage::SIGNAL_SERVER, SIGNAL_ARRIVED);
    const DWORD nSignalled = GetTickCount();
    while (layer.CheckSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_RELEASE) == FALSE) {
        if (!bWaitGoesOn(nSignalled)) {
            LogLine("COmnGame: the host's release of an area transition did not come; play goes on\n");
            break;
        }
        TakeInProgressReports(layer);
        RequestFrame();
        Sleep(PASS_SLEEP);
    }
}

void COmnGame::LeaveAreaLuaMultiplayer(
    LONG id, LONG x, LONG y, SHORT facing, CString sArea, CString sLoadingScreen)
{
    // 1. Outside a session the creature's own action handlers travel.
    if (!InSession()) {
        return;
    }
    // The trace lines of the transitions are not written: their switch is off.
    const BOOL bHost = IsHost();
    const LONG nTarget = PROGRESS_TRANSITION;
    // 2, 3.
    if (g_pTavrelTessel != nullptr && g_pTavrelTessel->m_pEngineMap != nullptr
        && g_pTessel->m_pActiveEngine == g_pTavrelTessel->m_pEngineMap
        && g_pTavrelTessel->m_pEngineWorld != nullptr) {
        g_pTavrelTessel->m_pEngineMap->SelectEngine(g_pTavrelTessel->m_pEngineWorld);
    }
    StopAreaSounds(TRUE);
    // 5. The host tells every client to make the same move.
    if (bHost) {
        if (CTavrelMessage* pLayer = Layer()) {
            pLayer->SendLeaveAreaLuaAnnouncement(id, x, y, facing, sArea, sLoadingScreen);
        }
    }
    // 6-9.
    WaitForIdleFrame(25);
    if (!sLoadingScreen.IsEmpty()) {
        m_nLoadingScreen = g_nLoadScreenCount;
        m_loadingScreenResRef = CResRef(sLoadingScreen);
    } else {
        m_nLoadingScreen = static_cast<BYTE>(g_nLoadScreenCount != 0 ? rand() % g_nLoadScreenCount : 0);
    }
    LoadingScreenOn(nTarget);
    if (bHost) {
        m_nTransitionJoinOption = m_multiplayerSettings.GetJoinRequestOption();
        m_multiplayerSettings.SetJoinRequestOption(0, FALSE);
    }
    ServeTransitionDemands();

    // 1, 2.
    CGameArea* pArea = LoadArea(sArea, sLoadingScreen.IsEmpty() ? 0xFF : g_nLoadScreenCount, 0, 1);
    CGameSprite* pSprite = DenySprite(*this, id, FALSE);
    // 3. An area that does not load ends the transition; the host still releases the clients.
    if (pArea == nullptr) {
        WarningFailed(__LINE__, "COmnGame_Transitions.cpp", "FALSE", nullptr);
        LoadingScreenOff();
        if (bHost) {
            m_multiplayerSettings.SetJoinRequestOption(m_nTransitionJoinOption, FALSE);
            if (CTavrelMessage* pLayer = Layer()) {
                pLayer->SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_RELEASE);
            }
        }
        if (pSprite != nullptr) {
            ReleaseDeny(*this, id);
        }
        return;
    }
    // 4. The creature this machine controls moves.
    if (pSprite != nullptr && pSprite->IsControlledHere()) {
        const CPoint cell(x / CELL_X, y / CELL_Y);
        pSprite->m_bClearActionsOnRemove = FALSE;
        BOOL bWritten = FALSE;
        CGameArea* pOld = pSprite->GetArea();
        WriteBackLeftArea(pOld, bWritten);
        m_bInAreaTransition = 1;
        if (pOld != nullptr) {
            TakeOutOfArea(pSprite);
            pSprite->m_bClearActionsOnRemove = TRUE;
            const BOOL bDead = (pSprite->GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) != 0;
            PlaceCreature(pSprite, pArea, cell, facing,
                LiesDown(pSprite, bDead) ? CGameObject::LIST_BACK : CGameObject::LIST_FRONT);
        }
        m_bInAreaTransition = 0;
        pSprite->SetFacing(facing);
        if (m_cWorldMap.GetNumMaps() > 0) {
            m_cWorldMap.SetAreaFlag(0, CResRef(sArea), TRUE);
        }
        FollowWithView(pSprite, pArea, pOld, TRUE);
        SelectCharacter(id, FALSE);
        UpdateActionBar();
        SendSpriteUpdate(pSprite);
    }
    // 5.
    if (pSprite != nullptr) {
        ReleaseDeny(*this, id);
    }
    // 6.
    CompleteProgress(nTarget);
    RunTransitionBarrier(sArea, FALSE, CPoint(0, 0));
    CloseTransition(GetVisibleArea(), nTarget);
}

void COmnGame::LeaveAreaNameMultiplayer(LONG id, LONG idTravelRegion, CString sArea)
{
    if (!InSession()) {
        return;
    }
    const BOOL bHost = IsHost();
    const LONG nTarget = bHost ? PROGRESS_TRANSITION + PROGRESS_SAVE : PROGRESS_TRANSITION;
    // 1. The common opening; the host saves to the auto-save slot before anything moves.
    if (g_pTavrelTessel != nullptr && g_pTavrelTessel->m_pEngineMap != nullptr
        && g_pTessel->m_pActiveEngine == g_pTavrelTessel->m_pEngineMap
        && g_pTavrelTessel->m_pEngineWorld != nullptr) {
        g_pTavrelTessel->m_pEngineMap->SelectEngine(g_pTavrelTessel->m_pEngineWorld);
    }
    StopAreaSounds(FALSE);
    if (bHost) {
        m_sSaveGame = GetReservedSaveName(m_bExpansionCampaign ? 3 : 0);
        SaveGame(TRUE, FALSE, TRUE);
        if (CTavrelMessage* pLayer = Layer()) {
            pLayer->SendLeaveAreaNameAnnouncement(id, idTravelRegion, sArea);
        }
    }
    WaitForIdleFrame(25);
    m_nLoadingScreen = static_cast<BYTE>(g_nLoadScreenCount != 0 ? rand() % g_nLoadScreenCount : 0);
    LoadingScreenOn(nTarget);
    if (bHost) {
        m_nTransitionJoinOption = m_multiplayerSettings.GetJoinRequestOption();
        m_multiplayerSettings.SetJoinRequestOption(0, FALSE);
    }

    // Ending early: the loading screen goes, the host's join option comes back and the host still
    // releases the clients that run the same transition.
    LONG idHeld = CGameObjectArray::INVALID_INDEX;
    auto endEarly = [&]() {
        LoadingScreenOff();
        if (bHost) {
            m_multiplayerSettings.SetJoinRequestOption(m_nTransitionJoinOption, FALSE);
            if (CTavrelMessage* pLayer = Layer()) {
                pLayer->SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, SIGNAL_RELEASE);
            }
        }
        if (idHeld != CGameObjectArray::INVALID_INDEX) {
            ReleaseDeny(*this, idHeld);
        }
    };

    // 2. The travel region's destination and entry point.
    CString sDestination;
    CString sEntry;
    {
        CGameObject* pObject = nullptr;
        const BYTE rc
            = m_cObjectArray.GetShare(idTravelRegion, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        if (rc != CGameObjectArray::SUCCESS) {
            WarningFailed(__LINE__, "COmnGame_Transitions.cpp", "FALSE", nullptr);
            endEarly();
            return;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
            const CGameTrigger* pRegion = static_cast<const CGameTrigger*>(pObject);
            sDestination = pRegion->m_destArea.GetResRefStr();
            sEntry = CString(pRegion->m_destEntryPoint,
                static_cast<int>(strnlen(pRegion->m_destEntryPoint, sizeof(pRegion->m_destEntryPoint))));
        }
        m_cObjectArray.ReleaseShare(idTravelRegion, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (sDestination.IsEmpty()) {
            WarningFailed(__LINE__, "COmnGame_Transitions.cpp", "FALSE", "not a travel region");
            endEarly();
            return;
        }
    }
    // 3, 4.
    ServeTransitionDemands();
    CGameArea* pArea = LoadArea(sDestination, 0xFF, 0, 1);
    CGameSprite* pSprite = DenySprite(*this, id, FALSE);
    if (pSprite != nullptr) {
        idHeld = id;
    }
    // 5.
    if (pArea == nullptr) {
        endEarly();
        return;
    }
    // 6.
    CPoint ptEntry;
    SHORT nFacing = 0;
    if (!pArea->GetEntryPoint(sEntry, &ptEntry, &nFacing)) {
        WarningFailed(__LINE__, "COmnGame_Transitions.cpp", "FALSE", sDestination + " missing " + sEntry);
        endEarly();
        return;
    }
    // 7. The party in formation around the entry point, then the familiars.
    const CPoint cellEntry(ptEntry.x / CELL_X, ptEntry.y / CELL_Y);
    if (pSprite != nullptr) {
        const SHORT nDirection = static_cast<SHORT>(((static_cast<LONG>(nFacing) + 8) * 360 / 16) % 360);
        CPoint* pOffsets = m_group.GetOffsets(ARRIVAL_FORMATION, nDirection, TRUE);
        TESSEL_ASSERT(pOffsets != NULL);
        const INT nOffsets = m_group.GetOffsetCount(TRUE);
        BOOL bWritten = FALSE;
        auto moveOne = [&](LONG idMember, INT nOffset, BOOL bFamiliar) -> BOOL {
            const BOOL bHeld = idMember == idHeld;
            CGameSprite* pMember = bHeld ? pSprite : DenySprite(*this, idMember, FALSE);
            if (pMember == nullptr) {
                return FALSE;
            }
            if (pMember->IsControlledHere()) {
                pMember->m_lTravelRegionId = CGameObjectArray::INVALID_INDEX;
                pMember->ClearActions(FALSE);
                pMember->m_posDest = CPoint(-1, -1);
                CGameArea* pOld = pMember->GetArea();
                WriteBackLeftArea(pOld, bWritten);
                m_bInAreaTransition = 1;
                if (pOld != nullptr) {
                    TakeOutOfArea(pMember);
                    const CPoint offset = pOffsets[nOffset < nOffsets ? nOffset : 0];
                    const CPoint cell(cellEntry.x + offset.x / 1000, cellEntry.y + offset.y / 1000);
                    if (LiesDown(pMember, !pMember->IsAlive())) {
                        PlaceCreature(pMember, pArea, cell, NO_DIRECTION, CGameObject::LIST_BACK);
                    } else {
                        PlaceCreature(pMember, pArea, cell, NO_DIRECTION, CGameObject::LIST_FRONT);
                        pMember->SetFacing(nFacing);
                        FollowWithView(pMember, pArea, pOld, pOld != pArea);
                        if (pOld != pArea) {
                            SelectCharacter(idMember, FALSE);
                        }
                    }
                    if (!bFamiliar && m_cWorldMap.GetNumMaps() > 0) {
                        m_cWorldMap.SetAreaFlag(0, CResRef(sDestination), TRUE);
                    }
                }
                m_bInAreaTransition = 0;
                SendSpriteUpdate(pMember);
            }
            if (!bHeld) {
                ReleaseDeny(*this, idMember);
            }
            return TRUE;
        };
        BOOL bMoved = TRUE;
        for (INT k = 0; k < COMNGAME_MAXCHARACTERS && bMoved; k++) {
            if (m_characters[k] != CGameObjectArray::INVALID_INDEX) {
                bMoved = moveOne(m_characters[k], k, FALSE);
            }
        }
        POSITION pos = m_lstFamiliars.GetHeadPosition();
        while (pos != nullptr && bMoved) {
            bMoved = moveOne(
                static_cast<LONG>(reinterpret_cast<intptr_t>(m_lstFamiliars.GetNext(pos))), 0, TRUE);
        }
        delete[] pOffsets;
        UpdateActionBar();
        if (!bMoved) {
            WarningFailed(__LINE__, "COmnGame_Transitions.cpp", "FALSE", nullptr);
            endEarly();
            return;
        }
        if (pSprite->IsControlledHere()) {
            SendSpriteUpdate(pSprite);
        }
    }
    // 8.
    if (idHeld != CGameObjectArray::INVALID_INDEX) {
        ReleaseDeny(*this, idHeld);
        idHeld = CGameObjectArray::INVALID_INDEX;
    }
    // 9, 10.
    const CPoint ptStragglers(cellEntry.x * CELL_X, cellEntry.y * CELL_Y);
    CompleteProgress(nTarget);
    RunTransitionBarrier(sDestination, TRUE, ptStragglers);
    CloseTransition(pArea, nTarget);
    // 11. The host walks every character still outside into the destination.
    if (bHost && InSession()) {
        for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
            if (IsStraggler(n, sDestination)) {
                PullStraggler(n, sDestination, ptStragglers);
            }
        }
    }
}

void COmnGame::FollowWithView(CGameSprite* pSprite, CGameArea* pNew, CGameArea* pOld, BOOL bUnselect)
{
    CGameArea* pVisible = GetVisibleArea();
    const CPoint pt = pSprite->m_pos;
    if (pVisible == pNew) {
        if (pOld == pNew) {
            CentreView(pNew, pt, pNew->m_cOmnara.rViewPort);
        }
        return;
    }
    if (pNew == nullptr) {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    CRect rView(pNew->m_cOmnara.rViewPort);
    if (pWorld != nullptr) {
        rView = pWorld->GetViewportRect();
        if (!(rView == pNew->m_cOmnara.rViewPort)) {
            pWorld->SetPendingViewport(rView, FALSE);
        }
    }
    CentreView(pNew, pt, rView);
    if (bUnselect) {
        UnselectAll();
    }
}
