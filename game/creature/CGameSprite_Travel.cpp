// CGameSprite: moving a creature between areas (see the header's "travel between areas" block).
//
// A creature leaves its area with m_bDeleteOnRemove cleared around RemoveFromArea, so that it
// stays alive in the object table while it waits in a move list or crosses into a loaded area.
//
// Threads: the game-loop thread, with the caller holding the creature under a THREAD_ASYNCH deny;
// other objects (the travel regions) are reached through the object table under THREAD_ASYNCH
// shares, each given back before the call returns.
#include "CGameSprite.h"

#include <cstring>

#include "AIStrings.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameTrigger.h"
#include "CMessageHandler.h"
#include "CMessageMoveGlobal.h"
#include "CMessageSpriteUpdate.h"
#include "CMoveList.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "TsLog.h"

namespace {

// The area-transition trace lines; a build switch, off in the delivered program.
constexpr BOOL AREA_TRANSITION_TRACE = FALSE;
// How far (pixels) the exit search looks for a travel region.
constexpr LONG EXIT_SEARCH_RANGE = 5120;
// Statistic that keeps a placed creature on its own cell (set by effect 184).
constexpr SHORT STAT_PLACE_EXACTLY = 75;

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

void TraceRemoval(LONG id)
{
    if (AREA_TRANSITION_TRACE && g_bLoggingOn) {
        g_logLine.Format("AREA-TRANSITION: CGameSprite::JumpToArea calling RemoveFromArea() id = %i\n", static_cast<int>(id));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// A THREAD_ASYNCH share of the object, asked again while another thread holds it; NULL when the
// object is gone.
CGameObject* ShareObject(COmnGame* pGame, LONG id)
{
    if (pGame == NULL || id == CGameObjectArray::INVALID_INDEX) {
        return NULL;
    }
    CGameObject* pObject = NULL;
    BYTE result;
    do {
        result = pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    return result == CGameObjectArray::SUCCESS ? pObject : NULL;
}

void ReleaseObject(COmnGame* pGame, LONG id)
{
    pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

// The entrance a travel region names (its record's field, up to the first NUL).
CString EntranceName(const CGameTrigger& exit)
{
    const char* p = exit.m_destEntryPoint;
    return CString(p, static_cast<int>(strnlen(p, sizeof(exit.m_destEntryPoint))));
}

} // namespace

SHORT CGameSprite::JumpToArea(CString areaName, const CPoint& dest, BYTE facing, SHORT delay, BOOL bOutsideArea)
{
    COmnGame* pGame = Game();
    // 1. A creature that follows the party moves only on the machine that controls it.
    if (m_bGlobal) {
        Send(new CMessageMoveGlobal(areaName, dest, m_id, m_id));
        return ACTION_DONE;
    }
    if (pGame == NULL) {
        return ACTION_FAILED;
    }
    const CResRef area(areaName);
    // Out of its area for the move, kept alive in the object table.
    auto leaveArea = [this]() {
        TraceRemoval(m_id);
        const LONG bDelete = m_bDeleteOnRemove;
        m_bDeleteOnRemove = FALSE;
        RemoveFromArea();
        m_bDeleteOnRemove = bDelete;
    };

    // 2. Placed from nowhere.
    if (m_pArea == NULL && ((m_baseStats.m_flags & CREATURE_FLAG_NOT_PLACED) != 0 || bOutsideArea)) {
        if (delay > 0) {
            pGame->m_cMoveListSaved.Add(new CMoveListEntry(m_id, area, dest, facing, delay));
            return ACTION_DONE;
        }
        CGameArea* pArea = pGame->GetArea(areaName);
        if (pArea == NULL) {
            pGame->m_cMoveList.Add(new CMoveListEntry(m_id, area, dest, facing, 0));
        } else {
            PlaceInArea(pArea, dest, facing);
        }
        return ACTION_DONE;
    }

    // 3. The ordinary path.
    if (m_pArea != NULL && m_pArea->m_resRef == area) {
        JumpToPoint(dest.x, dest.y, TRUE, FALSE, FALSE);
        return ACTION_DONE;
    }
    if (m_pArea == NULL) {
        return ACTION_FAILED;
    }
    if (m_bLoadingCreatureData && m_posVertList == NULL) {
        // Still on the area's add list: let the area take it into its lists first.
        m_pArea->UpdateVertLists();
    }
    if (delay > 0) {
        pGame->m_cMoveListSaved.Add(new CMoveListEntry(m_id, area, dest, facing, delay));
        leaveArea();
        return ACTION_DONE;
    }
    CGameArea* pArea = pGame->GetArea(areaName);
    if (pArea == m_pArea) {
        JumpToPoint(dest.x, dest.y, TRUE, FALSE, FALSE);
        return ACTION_DONE;
    }
    if (pArea == NULL) {
        pGame->m_cMoveList.Add(new CMoveListEntry(m_id, area, dest, facing, 0));
        leaveArea();
        if (!SessionOpen() || IsControlledHere()) {
            Send(new CMessageSpriteUpdate(this, m_id, m_id));
        }
        return ACTION_DONE;
    }
    // Into a loaded area at once, keeping the action queue.
    m_bClearActionsOnRemove = FALSE;
    leaveArea();
    PlaceInArea(pArea, dest, facing);
    return ACTION_DONE;
}

void CGameSprite::PlaceInArea(CGameArea* pArea, const CPoint& dest, BYTE facing)
{
    if (pArea == NULL || m_pArea != NULL) {
        return;
    }
    // 1-3. The centre of the nearest cell open to the creature.
    CPoint cell(dest.x / 16, dest.y / 12);
    if (GetActiveStats()->GetAtOffset(STAT_PLACE_EXACTLY) == 0) {
        cell = pArea->m_search.GetNearestOpenSquare(cell, m_sightTerrainTable, GetFootprintSize(), facing);
    }
    const CPoint pt(cell.x * 16 + 8, cell.y * 12 + 6);
    // 4. A dead creature that can lie down lies on the back list.
    CAnimationBase* pAnimation = GetAnimation();
    const BOOL bLying = (m_baseStats.m_generalState & STATE_DEAD) != 0 && pAnimation != NULL && pAnimation->CanLieDown();
    AddToArea(pArea, pt, 0, bLying ? LIST_BACK : LIST_FRONT);
    // 5, 6.
    SetFacing(facing);
    if ((m_pos != CPoint(-1, -1) || m_pArea != NULL) && (!SessionOpen() || IsControlledHere())) {
        Send(new CMessageSpriteUpdate(this, m_id, m_id));
    }
    // 7. Scripts of the area find it by its script name.
    CVariable named;
    const CString sScript = GetScriptName();
    memcpy(named.m_name, static_cast<const char*>(sScript), strnlen(static_cast<const char*>(sScript), sizeof(named.m_name)));
    named.m_nValue = m_id;
    pArea->m_namedObjects.AddKey(named);
    // 8. It stands where it arrived.
    m_posDest = m_pos;
}

SHORT CGameSprite::UseAreaExit(CGameTrigger* pExit, SHORT delay)
{
    COmnGame* pGame = Game();
    if (pExit == NULL || pGame == NULL) {
        return ACTION_FAILED;
    }
    const CString sArea = pExit->m_destArea.GetResRefStr();
    const CString sEntrance = EntranceName(*pExit);
    CPoint pt;
    SHORT nFacing = 0;
    CGameArea* pArea = pGame->GetArea(sArea);
    const BOOL bFound = pArea != NULL ? pArea->GetEntryPoint(sEntrance, &pt, &nFacing)
                                      : CGameArea::GetEntryPointFromRecord(pExit->m_destArea, sEntrance, &pt, &nFacing);
    if (!bFound) {
        return ACTION_FAILED;
    }
    return JumpToArea(sArea, pt, static_cast<BYTE>(nFacing), delay, FALSE);
}

namespace {

// The exit search of TravelToArea and TravelToAreaDelayed: the travel region of m_travelExitId
// while it still leads to the area, else the nearest one that does. The region is returned shared
// (the caller releases it); NULL when none is found or it cannot be reached.
CGameTrigger* FindExit(CGameSprite& sprite, COmnGame* pGame, const CString& areaName, LONG& travelExitId)
{
    if (pGame == NULL) {
        return NULL;
    }
    const CResRef area(areaName);
    if (CGameObject* pObject = ShareObject(pGame, travelExitId)) {
        if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER
            && static_cast<CGameTrigger*>(pObject)->m_destArea == area) {
            return static_cast<CGameTrigger*>(pObject);
        }
        ReleaseObject(pGame, travelExitId);
    }
    if (sprite.GetArea() == NULL) {
        return NULL;
    }
    travelExitId = sprite.GetArea()->GetNearestExitTo(sprite.GetId(), area, EXIT_SEARCH_RANGE);
    if (travelExitId == CGameObjectArray::INVALID_INDEX) {
        return NULL;
    }
    CGameObject* pObject = ShareObject(pGame, travelExitId);
    if (pObject == NULL) {
        return NULL;
    }
    if (pObject->GetObjectType() != CGameObject::TYPE_TRIGGER) {
        ReleaseObject(pGame, travelExitId);
        return NULL;
    }
    return static_cast<CGameTrigger*>(pObject);
}

} // namespace

SHORT CGameSprite::TravelToArea(CString areaName)
{
    COmnGame* pGame = Game();
    CGameTrigger* pExit = FindExit(*this, pGame, areaName, m_travelExitId);
    if (pExit == NULL) {
        return ACTION_FAILED;
    }
    const LONG exitId = pExit->GetId();
    SHORT result;
    if (pExit->IsOver(m_pos)) {
        result = UseAreaExit(pExit, 0);
    } else {
        result = MoveToObject(pExit);
        if (result == ACTION_DONE) {
            result = UseAreaExit(pExit, 0);
        } else if (result == ACTION_INTERRUPTABLE) {
            result = ACTION_NORMAL;
        }
    }
    ReleaseObject(pGame, exitId);
    return result;
}

SHORT CGameSprite::TravelToAreaDelayed(CString areaName)
{
    COmnGame* pGame = Game();
    CGameTrigger* pExit = FindExit(*this, pGame, areaName, m_travelExitId);
    if (pExit == NULL) {
        return ACTION_FAILED;
    }
    const LONG exitId = pExit->GetId();
    const CPoint exitPos = pExit->GetPos();
    const LONG nDistance = GetBoxDistance(GetSearchCell(), CPoint(exitPos.x / 16, exitPos.y / 12)) * 16;
    const BYTE nRate = GetMovementRate();
    SHORT result = ACTION_FAILED;
    if (nRate != 0) {
        result = UseAreaExit(pExit, static_cast<SHORT>(nDistance / nRate));
    }
    ReleaseObject(pGame, exitId);
    return result;
}
