// CGameSprite: scripted area travel. LeaveAreaLUA moves a global creature into another area (or
// to a point of its own) on the order of a script, the console, a message or the restore code:
// the target area is loaded behind the loading screen when it is not in memory, the area being
// left is stored into the temp folder once, and the creature stands on the open cell nearest the
// point, turned, with the view and the selection following it. Actions 110 (LeaveAreaLuaAction)
// and 350 (LeaveAreaLuaEntryAction, the point from "Entries" and the party formation) call it.
//
// An "Entries" cell must hold two numbers around a "."; any other text refuses the move. Facings
// are taken modulo 16.
//
// Threads: the game-loop thread, with the creature held exclusively by its area update. The
// creature stays held while the loading screen waits for frames: the waits run inside a
// CFrameWait scope, so that the main thread's frame leaves the held creature out instead of
// waiting for it. The main thread reads the transition flag as an atomic byte.
#include <cstdio>
#include <cstring>

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "CFrameWait.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageSpriteUpdate.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenMap.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"

namespace {

constexpr SHORT ACTION_LEAVE_AREA_LUA = 110;
constexpr LONG CELL_X = 16;
constexpr LONG CELL_Y = 12;
constexpr LONG AREA_STEP = 3000000;
constexpr LONG STRREF_LOADING = 9891;
constexpr LONG STRREF_LOADING_HINT = 9885;
constexpr WORD RES_TYPE_ARE = 1010;
constexpr BYTE LOADING_PICTURE_NAMED = 6;
constexpr SHORT FORMATION_SESSION = 6;

COmnGame* TravelGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

void TravelLog(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

// A main thread draws frames and this is not it: only then is there a frame to wait for.
BOOL TravelMainThreadDraws()
{
    return g_pTessel != nullptr && g_pTessel->m_hMainThread != nullptr && !g_pTessel->m_bShutDown
        && GetThreadId(g_pTessel->m_hMainThread) != GetCurrentThreadId();
}

// Waits, nStep milliseconds at a time, while the main thread is asked for or draws a frame.
void TravelWaitForIdleFrame(DWORD nStep)
{
    const CFrameWait::CScope waiting;
    while (TravelMainThreadDraws() && (g_pTessel->m_bFrameRequested || g_pTessel->m_bRendering)) {
        COmnGame::s_pfnLoadAreaSleep(nStep);
    }
}

void TravelShowLoading(LONG nTotal)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    TravelWaitForIdleFrame(25);
    g_pTavrelTessel->UpdateProgressBar(TRUE, STRREF_LOADING, 0, 0, TRUE, STRREF_LOADING_HINT, 0, 0, 0, 0, 0xFF);
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = 0;
    bar.m_nActionTarget = nTotal;
    bar.m_bStatusC = 1;
}

void TravelHideLoading()
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CProgressBar& bar = g_pTavrelTessel->m_cProgressBar;
    bar.m_nActionProgress = bar.m_nActionTarget.load();
    bar.m_bStatusC = 1;
    if (TravelMainThreadDraws()) {
        g_pTessel->RequestFrame();
    }
    TravelWaitForIdleFrame(50);
    g_pTavrelTessel->UpdateProgressBar(FALSE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF);
}

// Stores the area being left into the temp folder, once per transition and area.
BOOL TravelStoreArea(COmnGame& game, CGameArea* pArea, BOOL& bStored)
{
    if (pArea == nullptr || (SessionServices::InSession() && !SessionServices::IsHost()) || bStored
        || (pArea->m_header.m_flags & 1) != 0 || pArea->m_bLeaveSaved != 0) {
        return FALSE;
    }
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    if (!pArea->Marshal(&pData, &nSize, TRUE) || pData == nullptr || g_pTessel == nullptr) {
        delete[] pData;
        return FALSE;
    }
    CRes* pRes = g_pTessel->cDimm.GetResObject(pArea->m_resRef, RES_TYPE_ARE);
    const BOOL bWritten = pRes != nullptr
        ? g_pTessel->cDimm.WriteDataToDirectory(game.m_sTempDir, pRes, pData, nSize)
        : g_pTessel->cDimm.WriteFile(game.m_sTempDir, pArea->m_resRef.GetResRefStr() + ".ARE", pData, nSize);
    delete[] pData;
    if (bWritten) {
        pArea->m_bLeaveSaved = 1;
        pArea->m_nLeaveSavedTime = static_cast<LONG>(game.m_worldTime.m_gameTime.load());
        bStored = TRUE;
    }
    return bWritten;
}

BOOL TravelOwnedLocally(CGameSprite& sprite)
{
    return !SessionServices::InSession()
        || static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) == sprite.m_remotePlayerId;
}

// Reads "x.y": FALSE unless both parts are numbers.
BOOL TravelReadEntry(const CString& sCell, CPoint* pPoint)
{
    const char* sz = static_cast<const char*>(sCell);
    const char* pDot = std::strchr(sz, '.');
    if (pDot == nullptr) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    char aFirst[64] = {};
    const size_t nFirst = static_cast<size_t>(pDot - sz);
    if (nFirst == 0 || nFirst >= sizeof(aFirst)) {
        return FALSE;
    }
    std::memcpy(aFirst, sz, nFirst);
    if (std::sscanf(aFirst, "%d", &x) != 1 || std::sscanf(pDot + 1, "%d", &y) != 1) {
        return FALSE;
    }
    *pPoint = CPoint(x, y);
    return TRUE;
}

void TravelLogFirstPass(CGameSprite& sprite, SHORT nActionId)
{
    if (!g_bLoggingOn) {
        return;
    }
    const CString& sArea = sprite.m_curAction.m_string1;
    CString sLine;
    sLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetScriptName()), static_cast<int>(nActionId),
        static_cast<const char*>(sArea.IsEmpty() ? CString("-") : sArea));
    TravelLog(sLine);
}

} // namespace

SHORT CGameSprite::LeaveAreaLUA(
    const CString& sArea, LONG x, LONG y, SHORT nFacing, const CResRef& loadingPicture, LONG bNoHostRequest)
{
    COmnGame* pGame = TravelGame();
    const CPoint dest(x, y);
    const SHORT facing = static_cast<SHORT>(((nFacing % 16) + 16) % 16);
    // 1.
    if (sArea.IsEmpty() || pGame == nullptr) {
        return ACTION_FAILED;
    }
    const BOOL bLocal = TravelOwnedLocally(*this);
    // 2. The familiars follow the creature of character slot 0.
    if (bLocal && pGame->GetCharacterId(0) == m_id) {
        CAIAction order;
        order.m_actionID = ACTION_LEAVE_AREA_LUA;
        order.m_specificID = nFacing;
        order.m_specificID2 = bNoHostRequest;
        order.m_specificID3 = 0;
        order.m_string1 = sArea;
        order.m_string2 = loadingPicture.GetResRefStr();
        order.m_dest = dest;
        for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos)));
            SessionServices::SendGameMessage(new CMessageAddAction(order, m_id, id));
        }
    }
    // 3. The creature's own area: a jump.
    if (m_pArea != nullptr && m_pArea->m_resRef == CResRef(sArea)) {
        JumpToPoint(dest.x, dest.y, TRUE, FALSE, TRUE);
        return ACTION_DONE;
    }
    // 4.
    if (m_bGlobal == 0) {
        return ACTION_FAILED;
    }
    // 5.
    const BOOL bAsk = !bNoHostRequest && SessionServices::InSession();
    CGameArea* pTarget = pGame->GetArea(sArea);
    const BOOL bNew = pTarget == nullptr;
    // 6.
    if (m_bLeaveAreaPending) {
        if (!bNew) {
            m_bLeaveAreaPending = FALSE;
            return ACTION_DONE;
        }
        return ACTION_NORMAL;
    }
    // 8. The host's word on a move into an area this machine has not loaded.
    if (bAsk && bNew) {
        switch (g_pTavrelTessel->m_cTavrelMessage.SendLeaveAreaLuaRequestToServer(
            m_id, dest.x, dest.y, facing, sArea, loadingPicture.GetResRefStr())) {
        case CTavrelMessage::LEAVEAREA_REFUSED:
            return ACTION_FAILED;
        case CTavrelMessage::LEAVEAREA_DONE:
            // The host moves the creature; the move ends once the area is here.
            m_bLeaveAreaPending = TRUE;
            return ACTION_NORMAL;
        case CTavrelMessage::LEAVEAREA_MOVE_LOCALLY:
            break;
        default:
            // Asked and not answered yet, or the host's game is paused: ask again next pass.
            return ACTION_NORMAL;
        }
    }
    // 9.
    if (!bNew && bLocal && pTarget->m_bAreaLoaded == 0) {
        return ACTION_NORMAL;
    }
    // 10.
    g_pTavrelTessel->m_cTavrelMessage.ClearLeaveAreaLua();
    // 11.
    if (SessionServices::InSession() && g_pTavrelTessel->m_pEngineMap != nullptr
        && g_pTessel->m_pActiveEngine == static_cast<CEngine*>(g_pTavrelTessel->m_pEngineMap)
        && g_pTavrelTessel->m_pEngineWorld != nullptr) {
        g_pTavrelTessel->m_pEngineMap->SelectEngine(g_pTavrelTessel->m_pEngineWorld);
    }
    // 12.
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (g_pTessel != nullptr) {
        g_pTessel->cSoundMixer.SetCurrentArea(CSoundMixer::NO_AREA_SHOWN);
        g_pTessel->cSoundMixer.UpdateSoundList();
    }
    if (pWorld != nullptr) {
        pWorld->m_weather.ResetWeather(TRUE);
    }
    // 13.
    if (!loadingPicture.IsEmpty()) {
        pGame->m_loadingScreenResRef = loadingPicture;
    }
    // 14.
    BOOL bStored = FALSE;
    BOOL bShown = FALSE;
    if (bNew) {
        TravelShowLoading(2 * AREA_STEP);
        bShown = TRUE;
    }
    // 15.
    CGameArea* pNew = pGame->LoadArea(sArea, LOADING_PICTURE_NAMED, FALSE, static_cast<BYTE>(bNew));
    auto restoreSounds = [&]() {
        if (g_pTessel != nullptr) {
            g_pTessel->cSoundMixer.SetCurrentArea(pGame->GetVisibleArea());
            g_pTessel->cSoundMixer.UpdateSoundList();
        }
        if (pWorld != nullptr) {
            pWorld->m_weather.ResetWeather(FALSE);
        }
    };
    if (pNew == nullptr) {
        CString sLine;
        sLine.Format("CGameSprite::LeaveAreaLUA: %ld cannot load %s %ld %ld %d %s\n", static_cast<long>(m_id),
            static_cast<const char*>(sArea), static_cast<long>(x), static_cast<long>(y), static_cast<int>(nFacing),
            static_cast<const char*>(loadingPicture.GetResRefStr()));
        TravelLog(sLine);
        if (bShown) {
            TravelHideLoading();
        }
        restoreSounds();
        return ACTION_FAILED;
    }
    // 16.
    const CPoint cell(dest.x / CELL_X, dest.y / CELL_Y);
    m_bClearActionsOnRemove = FALSE;
    CGameArea* pOld = m_pArea;
    // 17. The area being left is stored once (behind the loading screen).
    if (pOld != nullptr && !bStored && (pOld->m_header.m_flags & 1) == 0 && pOld->m_bLeaveSaved == 0
        && (!SessionServices::InSession() || SessionServices::IsHost())) {
        if (!bShown) {
            TravelShowLoading(AREA_STEP);
            bShown = TRUE;
        }
        TravelStoreArea(*pGame, pOld, bStored);
    }
    // 18, 19.
    pGame->m_bInAreaTransition = 1;
    if (m_pArea != nullptr) {
        RemoveFromArea();
        m_bClearActionsOnRemove = TRUE;
        CAnimationBase* pAnimation = GetAnimation();
        const CPoint open = pNew->m_search.GetNearestOpenSquare(
            cell, GetVisibleTerrainTable(), GetFootprintSize(), static_cast<SHORT>(facing));
        const CPoint position(open.x * CELL_X + CELL_X / 2, open.y * CELL_Y + CELL_Y / 2);
        const BOOL bDead = (m_baseStats.m_generalState & CDerivedStats::STATE_DEAD) != 0;
        AddToArea(pNew, position, 0,
            bDead && pAnimation != nullptr && pAnimation->CanLieDown() ? LIST_BACK : LIST_FRONT);
    }
    // 20.
    pGame->m_bInAreaTransition = 0;
    SetFacing(facing);
    if (pGame->m_cWorldMap.GetNumMaps() > 0) {
        pGame->m_cWorldMap.SetAreaFlag(0, CResRef(sArea), TRUE);
    }
    // 21, 22.
    pGame->FollowWithView(this, pNew, pOld, bLocal);
    pGame->SelectCharacter(m_id, FALSE);
    pGame->UpdateActionBar();
    // 23.
    if ((m_pos != CPoint(-1, -1) || m_pArea != nullptr) && bLocal && SessionServices::InSession()) {
        SessionServices::SendGameMessage(new CMessageSpriteUpdate(this, m_id, m_id));
    }
    // 24 to 26.
    if (bShown) {
        TravelHideLoading();
    }
    restoreSounds();
    return ACTION_DONE;
}

void CGameSprite::LeaveAreaGlobal(const CString& sArea, const CPoint& dest)
{
    COmnGame* pGame = TravelGame();
    if (pGame == nullptr) {
        return;
    }
    // 1. The familiars follow the creature of character slot 0.
    if (TravelOwnedLocally(*this) && pGame->GetCharacterId(0) == m_id) {
        CAIAction order;
        order.m_actionID = ACTION_LEAVE_AREA_LUA;
        order.m_string1 = sArea;
        order.m_dest = dest;
        for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos)));
            SessionServices::SendGameMessage(new CMessageAddAction(order, m_id, id));
        }
    }
    // 2.
    if (m_bGlobal == 0) {
        return;
    }
    // 3. An area that is not in memory is never loaded here: the creature stays where it is.
    CGameArea* pNew = pGame->GetArea(sArea);
    if (pNew == nullptr) {
        CString sLine;
        sLine.Format("CGameSprite::LeaveAreaGlobal: %ld: %s is not in memory\n", static_cast<long>(m_id),
            static_cast<const char*>(sArea));
        TravelLog(sLine);
        return;
    }
    CGameArea* pOld = m_pArea;
    CGameArea* pVisible = pGame->GetVisibleArea();
    // 4.
    if (pOld == pNew) {
        JumpToPoint(dest.x, dest.y, TRUE, FALSE, TRUE);
        return;
    }
    pGame->m_bInAreaTransition = 1;
    if (pOld != nullptr) {
        if (m_bSelected) {
            Unselect();
            pGame->UpdateActionBar();
        }
        RemoveFromArea();
    }
    // 6. At the point itself, without an open-cell search.
    CAnimationBase* pAnimation = GetAnimation();
    const BOOL bDead = (m_baseStats.m_generalState & CDerivedStats::STATE_DEAD) != 0;
    AddToArea(pNew, dest, 0, bDead && pAnimation != nullptr && pAnimation->CanLieDown() ? LIST_BACK : LIST_FRONT);
    if (pOld == pVisible && m_pArea != nullptr && m_pArea != pVisible) {
        pGame->FollowWithView(this, m_pArea, pOld, TravelOwnedLocally(*this));
        pGame->SelectCharacter(m_id, FALSE);
        pGame->UpdateActionBar();
        if (g_pTessel != nullptr) {
            g_pTessel->cSoundMixer.SetCurrentArea(pGame->GetVisibleArea());
            g_pTessel->cSoundMixer.UpdateSoundList();
        }
        if (CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld()) {
            pWorld->m_weather.ResetWeather(FALSE);
        }
    }
    // 7.
    pGame->m_bInAreaTransition = 0;
}

SHORT CGameSprite::LeaveAreaLuaAction()
{
    if (m_actionCount == 0) {
        TravelLogFirstPass(*this, ACTION_LEAVE_AREA_LUA);
    }
    COmnGame* pGame = TravelGame();
    // 1. Leaving the party's gathering area ends the wait for the gathering.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pGame != nullptr && pWorld != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1 && m_pArea != nullptr
        && m_pArea->m_resRef == CResRef("AR4000") && m_curAction.m_string1 != "AR4000") {
        pWorld->m_bPartyInAR4000 = FALSE;
    }
    // 2.
    if (pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1) {
        m_dialog = CResRef(pGame->GetRuleTables().GetJoinDialogFile(GetScriptName()));
    }
    // 4.
    return LeaveAreaLUA(m_curAction.m_string1, m_curAction.m_dest.x, m_curAction.m_dest.y,
        static_cast<SHORT>(m_curAction.m_specificID), CResRef(m_curAction.m_string2), m_curAction.m_specificID2);
}

SHORT CGameSprite::LeaveAreaLuaEntryAction()
{
    if (m_actionCount == 0) {
        TravelLogFirstPass(*this, 350);
    }
    COmnGame* pGame = TravelGame();
    if (pGame == nullptr) {
        return ACTION_FAILED;
    }
    // 2. The entry point; a cell that is not "x.y" refuses the move.
    const CString& sCell = pGame->GetRuleTables().m_tEntries.GetAt(m_curAction.m_string2, m_curAction.m_string1);
    CPoint pt;
    if (!TravelReadEntry(sCell, &pt)) {
        CString sLine;
        sLine.Format("CGameSprite::LeaveAreaLuaEntryAction: %ld: entry %s of %s is \"%s\", not x.y\n",
            static_cast<long>(m_id), static_cast<const char*>(m_curAction.m_string2),
            static_cast<const char*>(m_curAction.m_string1), static_cast<const char*>(sCell));
        TravelLog(sLine);
        return ACTION_FAILED;
    }
    // 3. The creature's place in the formation.
    const SHORT nFormation
        = SessionServices::InSession() ? FORMATION_SESSION : static_cast<SHORT>(pGame->m_gameSave.m_curFormation);
    const LONG nFacing = m_curAction.m_specificID;
    const SHORT nAngle = static_cast<SHORT>(((nFacing + 8) * 360 / 16) % 360);
    CPoint* pOffsets = pGame->GetGroup()->GetOffsets(nFormation, nAngle, TRUE);
    const SHORT nPortrait = pGame->GetCharacterPortraitNum(m_id);
    CPoint offset(0, 0);
    if (pOffsets != nullptr) {
        const CPoint o = pOffsets[nPortrait >= 0 && nPortrait < COMNGAME_MAXCHARACTERS ? nPortrait : 0];
        offset = CPoint(o.x / 1000 * CELL_X, o.y / 1000 * CELL_Y);
    }
    delete[] pOffsets;
    // 4.
    return LeaveAreaLUA(m_curAction.m_string1, pt.x + offset.x, pt.y + offset.y, static_cast<SHORT>(nFacing),
        CResRef(), m_curAction.m_specificID2);
}

