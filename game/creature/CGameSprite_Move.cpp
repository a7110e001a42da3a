// CGameSprite: walking to objects and points. Once per AI pass these steps decide whether the
// creature still has to walk toward an object, a point or a formation place, hand a path request
// to the path-search thread at a measured pace, and report arrival through the action state.
//
// Distances are in search cells of 16 x 12 pixels; the distance of two cells is the larger of the
// x and y differences, compared squared. A followed object or leader gets at most one new request
// per 8 passes, and none while the goal cell is unchanged and a path or a request exists: a crowd
// of followers never floods the single search thread.
#include "CGameSprite.h"

#include <algorithm>
#include <new>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CMessageHandler.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "win32/Random.h"

namespace {

constexpr LONG MOVE_CELL_X = 16;
constexpr LONG MOVE_CELL_Y = 12;
// The animation that never walks: it hides instead.
constexpr DWORD MOVE_HIDDEN_ANIMATION = 0x3000;
// Passes with the target in another area after which the move gives up.
constexpr LONG MOVE_OTHER_AREA_PASSES = 150;
// Requests of a followed object or leader go out on passes that are multiples of this.
constexpr SHORT MOVE_REQUEST_PACE = 8;
// A point move whose walk ended short is tried this many times at most.
constexpr LONG MOVE_MAX_TRIES = 5;
// The search limits of a queued move (specific id -2).
constexpr LONG MOVE_QUEUED_MIN_NODES = 110;
constexpr LONG MOVE_QUEUED_MAX_NODES = 200;
// Encumbrance statistic and its values.
constexpr SHORT MOVE_STAT_ENCUMBRANCE = 71;

COmnGame* MoveGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CPoint MoveCellOf(const CPoint& pt)
{
    return CPoint(pt.x / MOVE_CELL_X, pt.y / MOVE_CELL_Y);
}

// The cell of a path node ((319 - cy) * 320 + cx).
CPoint PathNodeCell(DWORD nNode)
{
    return CPoint(static_cast<LONG>(nNode % 320), 319 - static_cast<LONG>(nNode / 320));
}

// The squared cell distance of two points.
LONG MoveBoxDistance2(const CPoint& a, const CPoint& b)
{
    const CPoint ca = MoveCellOf(a);
    const CPoint cb = MoveCellOf(b);
    const LONG d = std::max(std::abs(ca.x - cb.x), std::abs(ca.y - cb.y));
    return d * d;
}

// The area's size in pixels (the search map's cells).
CSize MoveAreaSize(CGameArea* pArea)
{
    const CSize cells = pArea->m_search.m_gridSquareDimensions;
    return CSize(cells.cx * MOVE_CELL_X, cells.cy * MOVE_CELL_Y);
}

BOOL MoveOutsideArea(CGameArea* pArea, const CPoint& pt)
{
    const CSize size = MoveAreaSize(pArea);
    return pt.x < 0 || pt.y < 0 || pt.x >= size.cx || pt.y >= size.cy;
}

BOOL MoveIsFamiliar(COmnGame* pGame, LONG nId)
{
    if (pGame == nullptr) {
        return FALSE;
    }
    POSITION pos = pGame->m_lstFamiliars.GetHeadPosition();
    while (pos != nullptr) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))) == nId) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

// The encumbrance opening: overloaded creatures do not move (feedback 15); burdened ones go on
// with feedback 14. FALSE when the move must fail.
static BOOL MoveCheckEncumbrance(CGameSprite& sprite)
{
    const LONG nEncumbrance = sprite.GetActiveStats()->GetAtOffset(MOVE_STAT_ENCUMBRANCE);
    if (nEncumbrance == 2) {
        sprite.FeedBack(15, 0, 0, 0, 0, 0, CString());
        return FALSE;
    }
    if (nEncumbrance == 1) {
        sprite.FeedBack(14, 0, 0, 0, 0, 0, CString());
    }
    return TRUE;
}

// The burrowing-animation rule: the animation 0x3000 burrows instead of walking. TRUE when the
// operation answers the walking state now.
static BOOL MoveHiddenAnimation(CGameSprite& sprite)
{
    CAnimationBase* pAnimation = sprite.GetAnimation();
    if (pAnimation == nullptr || pAnimation->m_animationID != MOVE_HIDDEN_ANIMATION) {
        return FALSE;
    }
    if (sprite.m_animation.CanMove()) {
        sprite.Burrow();
        return TRUE;
    }
    return sprite.m_nSequence == CGameSprite::SEQ_HIDE;
}

// A new request toward one goal point (bGroup: the selection group and the queued-move limits as
// the point moves give them); NULL when it cannot be allocated.
static CSearchRequest* MoveNewPointRequest(CGameSprite& sprite, const CPoint& goal, BOOL bPointMove)
{
    CSearchRequest* pRequest = new (std::nothrow) CSearchRequest();
    if (pRequest == nullptr) {
        return nullptr;
    }
    const BOOL bFlying = sprite.IsFlying();
    pRequest->m_pSearchBitmap = sprite.m_pArea != nullptr ? &sprite.m_pArea->m_search : nullptr;
    const BYTE* pTerrain = bFlying ? sprite.m_flightTerrainTable : sprite.m_walkingTerrainTable;
    std::copy(pTerrain, pTerrain + 16, pRequest->m_terrainTable);
    pRequest->m_bRemoveSelf = !bFlying;
    pRequest->m_bSmooth = sprite.m_animation.m_animation != nullptr ? sprite.m_animation.GetMoveType() : 0;
    pRequest->m_sourceId = sprite.m_id;
    pRequest->m_nEA = sprite.m_typeAI.m_ea;
    if (!pRequest->SetTargetPoints(&goal, 1)) {
        delete pRequest;
        return nullptr;
    }
    pRequest->m_bFirstPointOnly = TRUE;
    if (bPointMove) {
        COmnGame* pGame = MoveGame();
        if (pGame != nullptr && pGame->GetGroup()->InList(sprite.m_id)) {
            LONG* pIds = pGame->GetGroup()->GetGroupList();
            const BYTE nIds = static_cast<BYTE>(std::min<SHORT>(pGame->GetGroup()->GetCount(), 255));
            const BOOL bOk = pIds == nullptr || pRequest->SetGroupIds(pIds, nIds);
            delete[] pIds;
            if (!bOk) {
                delete pRequest;
                return nullptr;
            }
        }
        if (sprite.m_curAction.m_specificID == -2) {
            pRequest->m_startPoint = sprite.GetSearchCell();
            pRequest->m_nMinNodes = MOVE_QUEUED_MIN_NODES;
            pRequest->m_nMaxNodes = MOVE_QUEUED_MAX_NODES;
        }
    }
    return pRequest;
}

SHORT CGameSprite::MoveToObject(CGameObject* pTarget)
{
    const SHORT nWalking = (m_curAction.m_actionID == 208) ? ACTION_NORMAL : ACTION_INTERRUPTABLE;
    if (m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    if (!MoveCheckEncumbrance(*this)) {
        return ACTION_ERROR;
    }
    if (pTarget == nullptr) {
        return ACTION_ERROR;
    }
    if (MoveHiddenAnimation(*this)) {
        return nWalking;
    }

    // A target in another area is followed through the exit toward it, for a while.
    if (pTarget->m_pArea != m_pArea) {
        m_nOtherAreaPasses++;
        COmnGame* pGame = MoveGame();
        const BOOL bPartyMember = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;
        if (MoveIsFamiliar(pGame, m_id) || bPartyMember || pTarget->m_pArea == nullptr
            || m_nOtherAreaPasses > MOVE_OTHER_AREA_PASSES) {
            return ACTION_ERROR;
        }
        return MoveToAreaExit(pTarget->m_pArea->m_resRef);
    }
    m_nOtherAreaPasses = 0;

    // The reach is measured from where the creature stands: the cell it heads for (GetPos) is the
    // far end of a straight path from its first step, which would count the walk as done at once.
    // The target is taken where other objects see it.
    const CPoint pos = m_pos;
    CPoint goal = pTarget->GetPos();
    if (pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
        goal = static_cast<CGameDoor*>(pTarget)->GetNearestUsePoint(pos);
    }
    const LONG d2 = MoveBoxDistance2(pos, goal);

    // The reach: the animation's size, or between two creatures the halves of both sizes.
    BYTE nReach = m_animation.m_animation != nullptr ? m_animation.GetSize() : 0;
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pTarget);
        const BYTE nOwn = nReach;
        const BYTE nOther = pSprite->m_animation.m_animation != nullptr ? pSprite->m_animation.GetSize() : 0;
        nReach = static_cast<BYTE>(static_cast<BYTE>(nOwn - 1) / 2 + static_cast<BYTE>(nOther - 1) / 2 - 1);
    }
    const LONG r = nReach;

    // Action 180 follows its target and never arrives.
    if (m_curAction.m_actionID == 180 && d2 <= (r + 4) * (r + 4)) {
        if (m_pPath != nullptr && g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageStopMoving(m_id, m_id), FALSE);
        }
        return nWalking;
    }
    if (d2 > (r + 1) * (r + 1)) {
        if (MoveCellOf(goal) == MoveCellOf(m_ptGoal) && m_bGoalRequested
            && (m_pPath != nullptr || m_currentSearchRequest != nullptr)) {
            return nWalking;
        }
        m_bGoalRequested = FALSE;
        if (m_nMovePasses % MOVE_REQUEST_PACE != 0) {
            m_nMovePasses++;
            return nWalking;
        }
        m_ptGoal = goal;
        CSearchRequest* pRequest = new (std::nothrow) CSearchRequest();
        if (pRequest == nullptr) {
            return ACTION_ERROR;
        }
        pRequest->m_pSearchBitmap = &m_pArea->m_search;
        std::copy(m_walkingTerrainTable, m_walkingTerrainTable + 16, pRequest->m_terrainTable);
        pRequest->m_bSmooth = m_animation.m_animation != nullptr ? m_animation.GetMoveType() : 0;
        pRequest->m_sourceId = m_id;
        pRequest->m_nEA = m_typeAI.m_ea;
        const LONG nTargetId = pTarget->m_id;
        if (!pRequest->SetTargetIds(&nTargetId, 1)) {
            delete pRequest;
            return ACTION_ERROR;
        }
        m_bGoalRequested = TRUE;
        SubmitSearchRequest(pRequest, FALSE, FALSE);
        m_nMovePasses++;
        return nWalking;
    }
    if (m_curAction.m_actionID == 180) {
        return nWalking;
    }
    m_homePoint = pos;
    return ACTION_DONE;
}

SHORT CGameSprite::WalkToPoint(const CPoint& destination)
{
    if (MoveCellOf(destination) == MoveCellOf(m_pos)) {
        return ACTION_DONE;
    }
    if (m_pArea == nullptr || MoveOutsideArea(m_pArea, destination)) {
        return ACTION_ERROR;
    }
    if (MoveHiddenAnimation(*this)) {
        return ACTION_INTERRUPTABLE;
    }
    if (destination == m_ptGoal) {
        // Requested already (also when that request found no path).
        return ACTION_INTERRUPTABLE;
    }
    m_ptGoal = destination;
    CSearchRequest* pRequest = MoveNewPointRequest(*this, destination, TRUE);
    if (pRequest == nullptr) {
        return ACTION_ERROR;
    }
    SubmitSearchRequest(pRequest, FALSE, FALSE);
    return ACTION_INTERRUPTABLE;
}

SHORT CGameSprite::MoveToPoint()
{
    const SHORT nId = m_curAction.m_actionID;
    SHORT nWalking = nId == 207 ? ACTION_NORMAL : ACTION_INTERRUPTABLE;

    // The destination: the action's point, a point kept in a game variable (x in the high and y
    // in the low 16 bits), or the centre of the view.
    CPoint dest = m_curAction.m_dest;
    if (nId == 297) {
        const CString sName = m_curAction.m_string1;
        CVariable* pVariable = GetVariable(sName.Left(6), sName.Mid(6));
        dest = CPoint(0, 0);
        if (pVariable != nullptr) {
            const DWORD nValue = static_cast<DWORD>(pVariable->m_nValue);
            dest = CPoint(static_cast<LONG>(nValue >> 16), static_cast<LONG>(nValue & 0xFFFF));
        }
    } else if (nId == 239 && m_pArea != nullptr) {
        INT x = 0;
        INT y = 0;
        m_pArea->m_cOmnara.GetViewPosition(x, y);
        const CRect rView = m_pArea->m_cOmnara.rViewPort;
        dest = CPoint(x + rView.Width() / 2, y + rView.Height() / 2);
    }

    if (!MoveCheckEncumbrance(*this)) {
        return ACTION_ERROR;
    }
    const CPoint pos = m_pos;
    if (MoveCellOf(dest) == MoveCellOf(pos)) {
        m_homePoint = pos;
        return ACTION_DONE;
    }
    if (m_pArea == nullptr || MoveOutsideArea(m_pArea, dest)) {
        return ACTION_ERROR;
    }
    CAnimationBase* pAnimation = GetAnimation();
    if (pAnimation != nullptr && pAnimation->m_animationID == MOVE_HIDDEN_ANIMATION && nId == 239
        && m_animation.CanMove() && m_actionCount < m_curAction.m_specificID) {
        nWalking = ACTION_NORMAL;
    }
    if (MoveHiddenAnimation(*this)) {
        return nWalking;
    }

    const BOOL bStopped = m_pPath == nullptr && m_currentSearchRequest == nullptr && m_actionCount > 0;
    if (bStopped && m_curAction.m_specificID != -2) {
        // The walk ended short: wait a moment, then try again, at most four times.
        const LONG nTries = m_curAction.m_specificID2 + 1;
        m_curAction.m_specificID2 = nTries;
        if (nTries >= MOVE_MAX_TRIES) {
            return ACTION_ERROR;
        }
        SHORT nTerrain = 0;
        if (m_pArea->m_search.GetCost(MoveCellOf(dest), m_walkingTerrainTable, nTerrain, FALSE)
            == CSearchBitmap::COST_IMPASSABLE) {
            return ACTION_ERROR;
        }
        m_ptGoal = dest;
        CAIAction leave;
        BOOL bLeave = FALSE;
        const CAIAction* pHead = GetQueuedAction(0);
        if (pHead != nullptr && (pHead->m_actionID == 91 || pHead->m_actionID == 93)) {
            leave = *pHead;
            bLeave = TRUE;
        }
        if (!m_bInterruptPending) {
            CAIAction retry(nId == 90 ? 90 : 23);
            retry.m_dest = dest;
            retry.m_specificID = m_curAction.m_specificID;
            retry.m_specificID2 = nTries;
            InsertAction(retry);
            CAIAction wait(83);
            wait.m_specificID = static_cast<LONG>(rand()) * 8 / 32768 + 1;
            InsertAction(wait);
        }
        m_homePoint = pos;
        if (bLeave) {
            InsertAction(leave);
        }
        return ACTION_DONE;
    }
    if (bStopped) {
        return ACTION_ERROR;
    }

    // The request: a new goal gets a fresh one; with "Enhanced Path Search" a party member walking
    // toward an unchanged goal refreshes its path now and then.
    BOOL bRequest = FALSE;
    COmnGame* pGame = MoveGame();
    if (dest == m_ptGoal) {
        if (pGame != nullptr && pGame->GetOptions().m_bEnhancedPathSearch) {
            m_nRepathPasses++;
            const BOOL bPartyMember = pGame->GetCharacterPortraitNum(m_id) != -1;
            if (bPartyMember && nId == 23 && m_nRepathPasses > 60) {
                m_nRepathPasses = static_cast<LONG>(rand()) * 30 / 32768;
                bRequest = m_pPath == nullptr || m_nPath - m_nPathIndex >= 3
                    || PathNodeCell(m_pPath[m_nPath - 1]) != MoveCellOf(dest);
            }
        }
    } else {
        bRequest = TRUE;
        m_nRepathPasses = static_cast<LONG>(rand()) * 15 / 32768;
    }
    if (bRequest) {
        m_ptGoal = dest;
        CSearchRequest* pRequest = MoveNewPointRequest(*this, dest, TRUE);
        if (pRequest == nullptr) {
            return ACTION_ERROR;
        }
        SubmitSearchRequest(pRequest, FALSE, FALSE);
    }
    return nWalking;
}

SHORT CGameSprite::KeepFormation(CGameObject* pLeader)
{
    if (pLeader == nullptr || pLeader->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return ACTION_ERROR;
    }
    CGameSprite* pLeaderSprite = static_cast<CGameSprite*>(pLeader);
    if (!pLeaderSprite->m_bScheduled || !pLeaderSprite->m_bEnabled || !pLeaderSprite->m_bActive) {
        return ACTION_ERROR;
    }
    if (!MoveCheckEncumbrance(*this)) {
        return ACTION_ERROR;
    }
    if (MoveHiddenAnimation(*this)) {
        return ACTION_INTERRUPTABLE;
    }
    if (m_pArea == nullptr) {
        return ACTION_ERROR;
    }
    COmnGame* pGame = MoveGame();
    CAIGroup* pGroup = pGame != nullptr ? pGame->GetGroup() : nullptr;
    const SHORT nFormation = static_cast<SHORT>(m_curAction.m_specificID & 0xFF);
    SHORT nPlace = static_cast<SHORT>(m_curAction.m_specificID2 & 0xFF);
    const SHORT nMembers = pGroup != nullptr ? pGroup->GetCount() : 0;
    const SHORT nPlaces = nMembers < 7 ? 6 : nMembers;
    if (nPlace >= nPlaces) {
        nPlace = 0;
    }
    const SHORT nAngle = static_cast<SHORT>(((pLeaderSprite->m_nDirection + 8) * 360 / 16) % 360);
    CPoint* pOffsets = pGroup != nullptr ? pGroup->GetOffsets(nFormation, nAngle, TRUE) : nullptr;
    if (pOffsets == nullptr) {
        return ACTION_ERROR;
    }
    const INT nOffsets = pGroup->GetOffsetCount(TRUE);
    const CPoint offset = nPlace < nOffsets ? pOffsets[nPlace] : CPoint(0, 0);
    delete[] pOffsets;
    const CPoint leaderPos = pLeaderSprite->GetPos();
    const CPoint cell(
        leaderPos.x / MOVE_CELL_X + offset.x / 1000, leaderPos.y / MOVE_CELL_Y + offset.y / 1000);
    const CPoint goal(cell.x * MOVE_CELL_X + MOVE_CELL_X / 2, cell.y * MOVE_CELL_Y + MOVE_CELL_Y / 2);

    if (cell == MoveCellOf(m_pos)) {
        return ACTION_INTERRUPTABLE;
    }
    if (cell == MoveCellOf(m_ptGoal) && m_bGoalRequested
        && (m_pPath != nullptr || m_currentSearchRequest != nullptr)) {
        return ACTION_INTERRUPTABLE;
    }
    m_bGoalRequested = FALSE;
    if (m_nMovePasses % MOVE_REQUEST_PACE == 0) {
        m_ptGoal = goal;
        CSearchRequest* pRequest = new (std::nothrow) CSearchRequest();
        if (pRequest == nullptr) {
            return ACTION_ERROR;
        }
        pRequest->m_pSearchBitmap = &m_pArea->m_search;
        std::copy(m_walkingTerrainTable, m_walkingTerrainTable + 16, pRequest->m_terrainTable);
        pRequest->m_bSmooth = m_animation.m_animation != nullptr ? m_animation.GetMoveType() : 0;
        pRequest->m_sourceId = m_id;
        pRequest->m_nEA = m_typeAI.m_ea;
        if (!pRequest->SetTargetPoints(&goal, 1)) {
            delete pRequest;
            return ACTION_ERROR;
        }
        pRequest->m_bFirstPointOnly = TRUE;
        m_bGoalRequested = TRUE;
        SubmitSearchRequest(pRequest, FALSE, FALSE);
    }
    m_nMovePasses++;
    return ACTION_INTERRUPTABLE;
}

void CGameSprite::ClearPathQueue()
{
    while (!m_pathQueue.m_paths.IsEmpty()) {
        delete[] static_cast<DWORD*>(m_pathQueue.m_paths.RemoveHead());
    }
    m_pathQueue.m_lengths.RemoveAll();
}
