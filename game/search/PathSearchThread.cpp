// The path-search thread: serves the queued search requests by priority.
#include "PathSearchThread.h"

#include <memory>
#include <new>
#include <vector>

#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPathSearch.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "win32/Kernel.h"

namespace {

// The walk sequence that CGameSprite::SetPath starts, and the group move of CAIGroup::GroupMove.
constexpr SHORT SEQ_WALK = 10;
constexpr SHORT ACTION_GROUP_MOVE = 23;
// A target object or group member denied this often is left out.
constexpr INT MAX_SHARE_ATTEMPTS = 256;

// Target points outside these pixel bounds are reported (and kept).
constexpr LONG POINT_MAX_X = 5119;
constexpr LONG POINT_MAX_Y = 3839;

// What the preparation notes of an object taking part in a search: a target object or a group
// member, held with a THREAD_SEARCH share until the snapshot is taken.
struct SSearchObject {
    LONG id = -1;
    BOOL bShared = FALSE;
    BYTE nSize = 0;
    BOOL bBumpable = FALSE;
    CPoint cell { -1, -1 };
    // Group members: walking (taken out of the snapshot).
    BOOL bMoving = FALSE;
};

// A shared access on THREAD_SEARCH: retried while the answer is SHARED or DENIED (at most
// nAttempts times when nAttempts > 0). SUCCESS or the table's failure.
BYTE ShareForSearch(CGameObjectArray& table, LONG id, CGameObject** ppObject, INT nAttempts, BOOL bRetryShared)
{
    for (INT nTry = 0;; nTry++) {
        const BYTE result = table.GetShare(id, CGameObjectArray::THREAD_SEARCH, ppObject, INFINITE);
        const BOOL bRetry
            = result == CGameObjectArray::DENIED || (bRetryShared && result == CGameObjectArray::SHARED);
        if (!bRetry) {
            return result;
        }
        if (nAttempts > 0 && nTry + 1 >= nAttempts) {
            return result;
        }
        SleepEx(0, FALSE);
    }
}

// The creature's footprint size and bump flag (size 0 and clear for any other object).
void NoteCreature(CGameObject* pObject, BYTE* pSize, BOOL* pBumpable)
{
    *pSize = 0;
    *pBumpable = FALSE;
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
    *pSize = pSprite->GetAnimation() != nullptr ? pSprite->GetAnimation()->GetSize() : 3;
    *pBumpable = pSprite->m_bStationary;
}

CPoint PixelToCell(const CPoint& pt)
{
    return CPoint(pt.x / CPathSearch::GRID_SQUARE_SIZEX, pt.y / CPathSearch::GRID_SQUARE_SIZEY);
}

BOOL CellInMap(const CPoint& cell, const CSearchBitmap* pMap)
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < pMap->m_gridSquareDimensions.cx
        && cell.y < pMap->m_gridSquareDimensions.cy;
}

// The goal of a door target: its use point nearer the requester.
CPoint PathSearchDoorGoal(CGameObject* pDoor, const CPoint& requesterPos)
{
    return static_cast<CGameDoor*>(pDoor)->GetNearestUsePoint(requesterPos);
}

// Ends a request (lock held): a request that turned stale meanwhile is deleted instead.
void EndRequest(CSearchRequest* pRequest, BYTE nState)
{
    if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
        delete pRequest;
        return;
    }
    pRequest->m_serviceState = nState;
}

} // namespace

void PathSearchServeRequest(COmnGame* pGame, CSearchRequest* pRequest, BOOL bQuit, BYTE* pSnapshot)
{
    // 1. A stale request is deleted; anything but a waiting one is a broken invariant.
    if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
        delete pRequest;
        return;
    }
    if (pRequest->m_serviceState != CSearchRequest::STATE_WAITING) {
        AssertionFailed(
            __LINE__, __FILE__, "searchRequest->m_serviceState == CSearchRequest::STATE_WAITING", NULL);
    }
    // 2. The game is ending.
    if (bQuit) {
        pRequest->m_serviceState = CSearchRequest::STATE_FAILED;
        return;
    }
    // 3. Extended searching again once the last front request is taken.
    if (pRequest->m_nPriority == CSearchRequest::PRIORITY_FRONT && pGame->m_lstSearchRequestsFront.IsEmpty()) {
        pGame->m_bSearchIdle = TRUE;
    }
    pRequest->m_serviceState = CSearchRequest::STATE_SEARCHING;
    pGame->m_searchLock.Unlock();

    CGameObjectArray& table = pGame->m_cObjectArray;
    CPathSearch* pSearch = pGame->m_pPathSearch;
    CSearchBitmap* pMap = pRequest->m_pSearchBitmap;

    // 4. Smoothing as asked, never for a retry.
    pSearch->m_bSmooth = pRequest->m_bRetry ? FALSE : (pRequest->m_bSmooth != 0);

    // 5. The work arrays: goals (target points, then target objects), targets, group members.
    const LONG nPoints = pRequest->m_nTargetPoints;
    const LONG nTargets = pRequest->m_nTargetIds;
    const LONG nMembers = pRequest->m_bRetry ? 0 : pRequest->m_nGroupIds;
    std::unique_ptr<CPoint[]> pGoals(new (std::nothrow) CPoint[static_cast<size_t>(nPoints + nTargets + 1)]);
    std::unique_ptr<SSearchObject[]> pTargets(new (std::nothrow) SSearchObject[static_cast<size_t>(nTargets + 1)]);
    std::unique_ptr<SSearchObject[]> pMembers(new (std::nothrow) SSearchObject[static_cast<size_t>(nMembers + 1)]);
    if (!pGoals || !pTargets || !pMembers || pMap == nullptr) {
        pGame->m_searchLock.Lock();
        EndRequest(pRequest, CSearchRequest::STATE_FAILED);
        return;
    }

    // 6. The target points (pixels) in the first goal slots.
    for (LONG i = 0; i < nPoints; i++) {
        const CPoint& pt = pRequest->m_pTargetPoints[i];
        if (pt.x < -1 || pt.x > POINT_MAX_X || pt.y < -1 || pt.y > POINT_MAX_Y) {
            WarningFailed(__LINE__, __FILE__, "target point inside the area", NULL);
        }
        pGoals[i] = pt;
    }

    // 7. The requester, on the map when it occupies it, in the area of the request's map.
    CGameObject* pRequester = nullptr;
    const BYTE nShare = ShareForSearch(table, pRequest->m_sourceId, &pRequester, 0, TRUE);
    CGameArea* pArea = nShare == CGameObjectArray::SUCCESS ? pRequester->GetArea() : nullptr;
    if (nShare != CGameObjectArray::SUCCESS || (pRequest->m_bRemoveSelf && !pRequester->IsOnMap())
        || pArea == nullptr || &pArea->m_search != pMap) {
        if (nShare == CGameObjectArray::SUCCESS) {
            table.ReleaseShare(pRequest->m_sourceId, CGameObjectArray::THREAD_SEARCH, INFINITE);
        }
        pGame->m_searchLock.Lock();
        EndRequest(pRequest, CSearchRequest::STATE_FAILED);
        return;
    }
    // A map narrower or lower than two cells has no search rectangle.
    const LONG nWidth = pMap->m_gridSquareDimensions.cx;
    const LONG nHeight = pMap->m_gridSquareDimensions.cy;
    if (nWidth < 2 || nHeight < 2) {
        table.ReleaseShare(pRequest->m_sourceId, CGameObjectArray::THREAD_SEARCH, INFINITE);
        pGame->m_searchLock.Lock();
        EndRequest(pRequest, CSearchRequest::STATE_FAILED);
        return;
    }

    // 8. The requester's cell, footprint and bump flag; only creatures of EA 30 or below price
    // bumpable creatures.
    const CPoint requesterPos = pRequester->GetPos();
    CPoint startCell = PixelToCell(requesterPos);
    if (requesterPos.x < 0 || startCell.x >= nWidth) {
        WarningFailed(__LINE__, __FILE__, "startPoint.x inside the search map", NULL);
        startCell.x = 0;
    }
    if (requesterPos.y < 0 || startCell.y >= nHeight) {
        WarningFailed(__LINE__, __FILE__, "startPoint.y inside the search map", NULL);
        startCell.y = 0;
    }
    BYTE nRequesterSize = 0;
    BOOL bRequesterBumpable = FALSE;
    BOOL bBumpableCost = pRequest->m_bBumpableCost;
    if (pRequester->GetObjectType() == CGameObject::TYPE_SPRITE) {
        NoteCreature(pRequester, &nRequesterSize, &bRequesterBumpable);
        if (pRequester->GetAIType().m_ea > 30) {
            bBumpableCost = FALSE;
        }
    } else {
        bBumpableCost = FALSE;
    }

    // 9. The target objects: goals where they stand (a door: its use point nearer the requester).
    LONG nTargetsLeft = 0;
    for (LONG i = 0; i < nTargets; i++) {
        SSearchObject& target = pTargets[i];
        target.id = pRequest->m_pTargetIds[i];
        pGoals[nPoints + i] = CPoint(-1, -1);
        CGameObject* pTarget = nullptr;
        if (ShareForSearch(table, target.id, &pTarget, MAX_SHARE_ATTEMPTS, FALSE) != CGameObjectArray::SUCCESS) {
            target.id = -1;
            continue;
        }
        CPoint goal = pTarget->GetPos();
        if (pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
            goal = PathSearchDoorGoal(pTarget, requesterPos);
        }
        const CPoint cell = PixelToCell(goal);
        if (!pTarget->IsOnMap() || pTarget->GetArea() != pArea || goal.x < 0 || goal.y < 0 || !CellInMap(cell, pMap)) {
            table.ReleaseShare(target.id, CGameObjectArray::THREAD_SEARCH, INFINITE);
            target.id = -1;
            continue;
        }
        target.bShared = TRUE;
        target.cell = cell;
        NoteCreature(pTarget, &target.nSize, &target.bBumpable);
        pGoals[nPoints + i] = cell;
        nTargetsLeft++;
    }

    // 10. The group members (not for a retry): where they stand and whether they walk.
    for (LONG i = 0; i < nMembers; i++) {
        SSearchObject& member = pMembers[i];
        member.id = pRequest->m_pGroupIds[i];
        CGameObject* pMember = nullptr;
        if (ShareForSearch(table, member.id, &pMember, MAX_SHARE_ATTEMPTS, FALSE) != CGameObjectArray::SUCCESS) {
            member.id = -1;
            continue;
        }
        member.bShared = TRUE;
        if (pMember->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pMember);
            NoteCreature(pMember, &member.nSize, &member.bBumpable);
            const CPoint pos = pMember->GetPos();
            member.cell = PixelToCell(pos);
            member.bMoving = pSprite->m_nSequence == SEQ_WALK || pSprite->m_nCurrentActionId == ACTION_GROUP_MOVE;
            if (pos.x < 0 || pos.y < 0 || pMember->GetArea() != pArea) {
                member.bMoving = FALSE;
            }
        }
    }

    auto releaseShares = [&]() {
        for (LONG i = 0; i < nTargets; i++) {
            if (pTargets[i].bShared) {
                table.ReleaseShare(pTargets[i].id, CGameObjectArray::THREAD_SEARCH, INFINITE);
                pTargets[i].bShared = FALSE;
            }
        }
        for (LONG i = 0; i < nMembers; i++) {
            if (pMembers[i].bShared) {
                table.ReleaseShare(pMembers[i].id, CGameObjectArray::THREAD_SEARCH, INFINITE);
                pMembers[i].bShared = FALSE;
            }
        }
    };

    // 11. Nothing to walk to.
    if (nPoints == 0 && nTargetsLeft == 0) {
        releaseShares();
        table.ReleaseShare(pRequest->m_sourceId, CGameObjectArray::THREAD_SEARCH, INFINITE);
        pGame->m_searchLock.Lock();
        EndRequest(pRequest, CSearchRequest::STATE_NO_GOAL);
        return;
    }

    // 12. The snapshot, taken while the requester and its targets are held so that their positions
    // match the copied marks; the area keeps its maps while the flag is set (it is set before the
    // requester is given back, so an unload that waits for the requester also waits for the search).
    pArea->m_bSearchInProgress = TRUE;
    pMap->SnapshotDynamicCost(pRequest->m_terrainTable, pSnapshot, pRequest->m_nEA, nRequesterSize);
    table.ReleaseShare(pRequest->m_sourceId, CGameObjectArray::THREAD_SEARCH, INFINITE);
    for (LONG i = 0; i < nTargets; i++) {
        if (pTargets[i].bShared) {
            table.ReleaseShare(pTargets[i].id, CGameObjectArray::THREAD_SEARCH, INFINITE);
            pTargets[i].bShared = FALSE;
            pMap->RemoveFromSnapshot(pTargets[i].cell, pTargets[i].nSize, pTargets[i].bBumpable);
        }
    }
    for (LONG i = 0; i < nMembers; i++) {
        if (pMembers[i].bShared) {
            table.ReleaseShare(pMembers[i].id, CGameObjectArray::THREAD_SEARCH, INFINITE);
            pMembers[i].bShared = FALSE;
            if (pMembers[i].bMoving && pMembers[i].id != pRequest->m_sourceId) {
                pMap->RemoveFromSnapshot(pMembers[i].cell, pMembers[i].nSize, pMembers[i].bBumpable);
            }
        }
    }
    if (pRequest->m_bRemoveSelf) {
        pMap->RemoveFromSnapshot(startCell, nRequesterSize, bRequesterBumpable);
        if (pRequest->m_bRetry) {
            pMap->AddCornersToSnapshot(startCell, nRequesterSize, bRequesterBumpable);
        }
    }

    // 13. The target points as cells, moved out of walls toward the requester (at most 10 cells).
    BOOL bPointKept = FALSE;
    for (LONG i = 0; i < nPoints; i++) {
        const CPoint pt = pGoals[i];
        if (pt.x == -1 && pt.y == -1) {
            continue;
        }
        if (pRequest->m_bFirstPointOnly && bPointKept) {
            pGoals[i] = CPoint(-1, -1);
            continue;
        }
        CPoint cell = PixelToCell(pt);
        if (pArea->AdjustGoalPoint(startCell.x, startCell.y, &cell, bBumpableCost, 10)) {
            pGoals[i] = cell;
            bPointKept = TRUE;
        } else {
            pGoals[i] = CPoint(-1, -1);
        }
    }

    // 14. No goal left.
    if (!bPointKept && nTargetsLeft == 0) {
        pArea->m_bSearchInProgress = FALSE;
        pGame->m_searchLock.Lock();
        EndRequest(pRequest, CSearchRequest::STATE_NO_GOAL);
        return;
    }

    // 15. The search, from the requester's cell (front) or the request's start cell.
    CPoint searchStart = startCell;
    LONG nMin = pRequest->m_nMinNodes;
    LONG nMax = pRequest->m_nMaxNodes;
    if (pRequest->m_nPriority != CSearchRequest::PRIORITY_FRONT) {
        searchStart = pRequest->m_startPoint;
        if (!CellInMap(searchStart, pMap)) {
            WarningFailed(__LINE__, __FILE__, "m_startPoint inside the search map", NULL);
            searchStart = startCell;
        }
        nMin = pRequest->m_nMinNodesBack;
        nMax = pRequest->m_nMaxNodesBack;
    }
    const CRect grid(0, 0, nWidth - 1, nHeight - 1);
    const SHORT nResult = pSearch->FindPath(&searchStart, pGoals.get(), static_cast<SHORT>(nPoints + nTargets), nMin,
        nMax, pMap, pRequest, bBumpableCost, &grid);

    // 16. The walk into the request.
    pArea->m_bSearchInProgress = FALSE;
    pGame->m_searchLock.Lock();
    LONG nPath = 0;
    LONG* pPath = pSearch->TakePath(&nPath);
    if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
        delete[] pPath;
        delete pRequest;
        return;
    }
    delete[] pRequest->m_pPath;
    pRequest->m_pPath = pPath;
    pRequest->m_nPath = nPath;
    pRequest->m_nResult = nResult;
    pRequest->m_serviceState = CSearchRequest::STATE_DONE;
}

void PathSearchServeLists(COmnGame* pGame, BOOL bQuit, BYTE* pSnapshot)
{
    while (!pGame->m_lstSearchRequestsFront.IsEmpty() || !pGame->m_lstSearchRequests.IsEmpty()) {
        CPtrList& list = !pGame->m_lstSearchRequestsFront.IsEmpty() ? pGame->m_lstSearchRequestsFront : pGame->m_lstSearchRequests;
        CSearchRequest* pRequest = static_cast<CSearchRequest*>(list.RemoveHead());
        PathSearchServeRequest(pGame, pRequest, bQuit, pSnapshot);
    }
}

void __cdecl PathSearchThread(void* pParam)
{
    COmnGame* pGame = static_cast<COmnGame*>(pParam);
    if (g_pTessel != NULL) {
        g_pTessel->RegisterThread();
    }
    // The snapshot buffer lives as long as the thread.
    std::vector<BYTE> snapshot(static_cast<size_t>(CPathSearch::MAX_NODES));

    pGame->m_searchLock.Lock();
    HANDLE hSemaphore = pGame->m_hSearchThreadSemaphore;
    pGame->m_searchLock.Unlock();

    BOOL bLocked = FALSE;
    for (;;) {
        if (WaitForSingleObject(hSemaphore, INFINITE) != WAIT_OBJECT_0) {
            break;
        }
        pGame->m_searchLock.Lock();
        bLocked = TRUE;
        if (pGame->m_lstSearchRequestsFront.IsEmpty() && pGame->m_lstSearchRequests.IsEmpty()) {
            break;
        }
        const BOOL bQuit = pGame->m_bExitSearchThread;
        PathSearchServeLists(pGame, bQuit, snapshot.data());
        // Leaves the count at 0 whether or not a creature released it meanwhile: the lists were
        // emptied under the lock, so no request is lost.
        ReleaseSemaphore(hSemaphore, 1, NULL);
        if (WaitForSingleObject(hSemaphore, INFINITE) != WAIT_OBJECT_0) {
            break;
        }
        // The quit flag is read again: the release of an ending game during the search was
        // swallowed by the wait just above.
        const BOOL bQuitNow = pGame->m_bExitSearchThread;
        pGame->m_searchLock.Unlock();
        bLocked = FALSE;
        if (bQuit || bQuitNow) {
            break;
        }
    }
    if (!bLocked) {
        pGame->m_searchLock.Lock();
    }
    // The thread's entry in the application's thread table is given back while the game object
    // (and so the application) is certain to live: a game object built again starts a new thread.
    if (g_pTessel != NULL) {
        g_pTessel->UnregisterThread();
    }
    CloseHandle(hSemaphore);
    pGame->m_hSearchThreadSemaphore = nullptr;
    // The game object may be destroyed as soon as this lock is given back.
    pGame->m_searchLock.Unlock();
}

void PathSearchQueueLocked(COmnGame* pGame, CSearchRequest* pRequest)
{
    if (pRequest->m_nPriority == CSearchRequest::PRIORITY_FRONT) {
        pGame->m_lstSearchRequestsFront.AddTail(pRequest);
        pGame->m_bSearchIdle = FALSE;
    } else {
        pGame->m_lstSearchRequests.AddTail(pRequest);
    }
    if (pGame->m_hSearchThreadSemaphore != nullptr) {
        ReleaseSemaphore(pGame->m_hSearchThreadSemaphore, 1, NULL);
    }
}
