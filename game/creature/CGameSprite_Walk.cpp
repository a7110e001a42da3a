// CGameSprite: path requests and walking, the creature's marks on the search map and the pushing
// of stationary occupants (see the header's Walk block).
//
// A walk is a path of search-cell codes, (319 - cy) * 320 + cx. A free straight line becomes a
// two-node path at once; anything else goes to the path-search thread as a CSearchRequest, whose
// result comes back to the creature as a CMessageSetPath it sends itself. The exact position
// m_posExact keeps x * 1024 and y * 4/3 * 1024, so that a step covers the same ground in every
// direction.
//
// Threads: the game-loop thread, under the caller's deny on the creature. The current request's
// state, the two request lists and the long-search flag change only under the game object's search
// lock; a request the search thread holds (queued or being served) is never deleted here, only
// marked stale.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "CAIGroup.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetFormationMove.h"
#include "CMessageSetSequence.h"
#include "CMessageSpriteUpdate.h"
#include "CMessageStopMoving.h"
#include "CMessageSetPath.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "PathSearchThread.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"

namespace {

constexpr LONG GRID_X = CSearchBitmap::GRID_SQUARE_SIZEX;
constexpr LONG GRID_Y = CSearchBitmap::GRID_SQUARE_SIZEY;
// Actions during which a standing creature may be pushed aside: none, and four waiting actions.
constexpr SHORT PUSHABLE_ACTIONS[] = { 0, 63, 84, 85, 200 };
// Stationary occupants are pushed on at most this many levels of blockers.
constexpr INT MAX_PUSH_DEPTH = 8;
// The live statistic that lets a creature of any allegiance push.
constexpr SHORT STAT_CAN_PUSH = 190;
// Active state bit: the creature is seen where it stands, not where it is heading.
constexpr DWORD STATE_POSITION_EXACT = 0x20;

COmnGame* GameOf()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

BOOL SessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

CPoint CellOf(const CPoint& pt)
{
    return CPoint(pt.x / GRID_X, pt.y / GRID_Y);
}

CPoint CellCentre(const CPoint& cell)
{
    return CPoint(cell.x * GRID_X + GRID_X / 2, cell.y * GRID_Y + GRID_Y / 2);
}

DWORD CellCode(const CPoint& cell)
{
    return static_cast<DWORD>((CSearchBitmap::GRID_ACTUALY - 1 - cell.y) * CSearchBitmap::GRID_ACTUALX + cell.x);
}

// The cell of a code; a code past the grid gives a row above it.
CPoint CodeCell(DWORD code)
{
    const LONGLONG row = CSearchBitmap::GRID_ACTUALY - 1 - static_cast<LONGLONG>(code / CSearchBitmap::GRID_ACTUALX);
    return CPoint(static_cast<LONG>(code % CSearchBitmap::GRID_ACTUALX), static_cast<LONG>(std::max<LONGLONG>(row, -1)));
}

// A cell code that names a cell of the map.
BOOL CodeInMap(DWORD code, const CSearchBitmap& map)
{
    const CPoint cell = CodeCell(code);
    return map.IsInside(cell.x, cell.y);
}

// The pixel position of an exact position (y unscaled from 4/3; both shifts arithmetic).
CPoint ExactToPixel(const CPoint& exact)
{
    return CPoint(exact.x >> 10, static_cast<LONG>((static_cast<LONGLONG>(exact.y) * 3 / 4) >> 10));
}

// Whether the search thread holds the request (the caller holds the search lock): it is being
// served, or it waits on one of the lists.
BOOL HeldBySearch(COmnGame* pGame, CSearchRequest* pRequest)
{
    if (pRequest->m_serviceState == CSearchRequest::STATE_SEARCHING) {
        return TRUE;
    }
    return pRequest->m_serviceState == CSearchRequest::STATE_WAITING
        && (pGame->m_lstSearchRequestsFront.Find(pRequest) != nullptr
            || pGame->m_lstSearchRequests.Find(pRequest) != nullptr);
}

void AssertNotStale(const CSearchRequest* pRequest)
{
    if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
        AssertionFailed(
            __LINE__, __FILE__, "m_currentSearchRequest->m_serviceState != CSearchRequest::STATE_STALE", NULL);
    }
}

void AddMessage(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

LONG ListId(void* p)
{
    return static_cast<LONG>(reinterpret_cast<intptr_t>(p));
}

} // namespace

// ---- helpers shared by the walking, facing and sequence code ----

BYTE CGameSprite::GetMovementRate()
{
    return m_animation.m_animation != NULL ? m_animation.GetPersonalSpace() : 0;
}

BYTE CGameSprite::GetFootprintSize()
{
    return m_animation.m_animation != NULL ? m_animation.GetSize() : 3;
}

BOOL CGameSprite::IsFlying()
{
    return m_animation.m_animation != NULL && m_animation.GetListType() == CGameObject::LIST_TOP;
}

BOOL CGameSprite::IsControlledHere()
{
    if (!SessionOpen()) {
        return TRUE;
    }
    return m_remotePlayerId == static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID());
}

BOOL CGameSprite::IsSilenced()
{
    return (GetActiveStats()->m_generalState & STATE_SILENCED) != 0;
}

BOOL CGameSprite::FootstepsAllowed()
{
    if (IsSilenced()) {
        return FALSE;
    }
    COmnGame* pGame = GameOf();
    if (pGame == nullptr) {
        return TRUE;
    }
    if (m_pArea != nullptr && pGame->GetOptions().m_bDisableFootStepsDuringCombat && m_pArea->m_nCombatCountdown >= 1) {
        return FALSE;
    }
    // The automated footsteps state (position 9), which the speed adjustment leaves as the
    // options reader set it.
    const BOOL bAutomaticFootsteps = pGame->GetOptions().m_aAutomatedState[9] != 0;
    if (pGame->GetCharacterPortraitNum(m_id) != -1 && !(pGame->GetOptions().m_soundFootStepsOn && bAutomaticFootsteps)) {
        return FALSE;
    }
    return TRUE;
}

LONG CGameSprite::GetSoundPriority()
{
    if (g_pTessel == nullptr) {
        return 99;
    }
    CPoint listener;
    INT nZ = 0;
    g_pTessel->cSoundMixer.GetListenerPosition(listener, nZ);
    const LONGLONG dx = static_cast<LONGLONG>(m_pos.x) - listener.x;
    const LONGLONG dy = static_cast<LONGLONG>(m_pos.y) - listener.y;
    const LONGLONG nPriority = 99 - ((dx * dx / 256 + dy * dy / 144) * 99) / 6400;
    return static_cast<LONG>(std::max<LONGLONG>(nPriority, 0));
}

void CGameSprite::SetSoundResource(CSound& sound, const CString& sName)
{
    if (sound.m_cResRef.GetResRef() != CResRef(sName)) {
        sound.m_cResRef.SetResRef(CResRef(sName), TRUE, FALSE);
    }
}

void CGameSprite::PlayCreatureSound(CSound& sound, const CString& sName)
{
    SetSoundResource(sound, sName);
    sound.SetPriority(GetSoundPriority());
    sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
}

CString CGameSprite::TakeSoundName(const char* szName)
{
    if (szName == nullptr || szName[0] == '\0') {
        // NULL and the animation's constant empty name are never freed.
        return CString();
    }
    CString sName(szName);
    delete[] szName;
    return sName;
}

// ---- requests ----

void CGameSprite::StartWalking(const CPoint& dest, BOOL bDelayed)
{
    ClearPath();
    DropSearchRequest();
    if (GetMovementRate() == 0) {
        // A creature whose animation cannot walk (rate 0) would step 0 pixels for ever: it gets
        // no path and stands as at arrival.
        Arrive();
        return;
    }
    const int nMoveType = m_animation.m_animation != NULL ? m_animation.GetMoveType() : 0;
    if (nMoveType == 1 && !bDelayed && TryDirectPath(dest, FALSE, nullptr)) {
        return;
    }
    CSearchRequest* pRequest = new (std::nothrow) CSearchRequest();
    if (pRequest == nullptr) {
        return;
    }
    const BOOL bFlying = IsFlying();
    pRequest->m_pSearchBitmap = m_pArea != nullptr ? &m_pArea->m_search : nullptr;
    std::copy(bFlying ? m_flightTerrainTable : m_walkingTerrainTable,
        (bFlying ? m_flightTerrainTable : m_walkingTerrainTable) + 16, pRequest->m_terrainTable);
    pRequest->m_bRetry = bDelayed;
    pRequest->m_nDelay = bDelayed ? static_cast<BYTE>((static_cast<LONG>(rand()) * 15) >> 15) : 0;
    pRequest->m_bRemoveSelf = !bFlying;
    pRequest->m_bSmooth = nMoveType;
    pRequest->m_sourceId = m_id;
    pRequest->m_nEA = m_typeAI.m_ea;
    pRequest->m_nPriority = CSearchRequest::PRIORITY_FRONT;
    if (!pRequest->SetTargetPoints(&dest, 1)) {
        delete pRequest;
        m_currentSearchRequest = nullptr;
        return;
    }
    m_currentSearchRequest = pRequest;
    if (pRequest->m_nDelay == 0) {
        Queue(pRequest);
    }
    SetSequence(SEQ_READY);
}

void CGameSprite::SubmitSearchRequest(CSearchRequest* pRequest, BOOL bDelayed, BOOL bContinuation)
{
    if (pRequest == nullptr) {
        return;
    }
    if (GetMovementRate() == 0) {
        // A creature whose animation cannot walk (rate 0) would step 0 pixels for ever: the
        // request goes (the current one through DropSearchRequest, which knows whether the search
        // thread holds it) and the creature stands as at arrival.
        if (pRequest != m_currentSearchRequest) {
            delete pRequest;
        }
        DropSearchRequest();
        Arrive();
        return;
    }
    // A single goal point (not for a delayed request) or a single goal object: straight there when
    // the line is free.
    const int nMoveType = m_animation.m_animation != NULL ? m_animation.GetMoveType() : 0;
    if (nMoveType != 0) {
        if (pRequest->m_nTargetIds == 0 && pRequest->m_nTargetPoints >= 1 && pRequest->m_pTargetPoints != nullptr) {
            if (!bDelayed && TryDirectPath(pRequest->m_pTargetPoints[0], FALSE, pRequest)) {
                return;
            }
        } else if (pRequest->m_nTargetIds == 1 && pRequest->m_nTargetPoints == 0 && pRequest->m_pTargetIds != nullptr) {
            CPoint goal;
            if (GetObjectPosition(pRequest->m_pTargetIds[0], &goal) && TryDirectPath(goal, TRUE, pRequest)) {
                return;
            }
        }
    }
    if (!bContinuation) {
        ClearPath();
    }
    if (pRequest != m_currentSearchRequest) {
        DropSearchRequest();
    }
    m_currentSearchRequest = pRequest;
    COmnGame* pGame = GameOf();
    CSingleLock lock(pGame != nullptr ? &pGame->m_searchLock : nullptr, pGame != nullptr);
    pRequest->m_serviceState = CSearchRequest::STATE_WAITING;
    pRequest->m_bRetry = bDelayed;
    pRequest->m_nDelay = bDelayed ? static_cast<BYTE>((static_cast<LONG>(rand()) * 15) >> 15) : 0;
    pRequest->m_nPriority = bContinuation ? CSearchRequest::PRIORITY_CONTINUE : CSearchRequest::PRIORITY_FRONT;
    if (pRequest->m_nDelay == 0 && pGame != nullptr) {
        PathSearchQueueLocked(pGame, pRequest);
    }
    lock.Unlock();
    SetSequence(SEQ_READY);
}

void CGameSprite::Queue(CSearchRequest* pRequest)
{
    COmnGame* pGame = GameOf();
    if (pGame == nullptr) {
        return;
    }
    CSingleLock lock(&pGame->m_searchLock, TRUE);
    PathSearchQueueLocked(pGame, pRequest);
}

void CGameSprite::DropSearchRequest()
{
    CSearchRequest* pRequest = m_currentSearchRequest;
    if (pRequest == nullptr) {
        return;
    }
    m_currentSearchRequest = nullptr;
    COmnGame* pGame = GameOf();
    if (pGame == nullptr) {
        AssertNotStale(pRequest);
        delete pRequest;
        return;
    }
    CSingleLock lock(&pGame->m_searchLock, TRUE);
    if (pRequest->m_serviceState == CSearchRequest::STATE_STALE) {
        lock.Unlock();
        AssertNotStale(pRequest);
    }
    // The thread deletes what it holds once it meets it stale; anything else is the creature's.
    if (HeldBySearch(pGame, pRequest)) {
        pRequest->m_serviceState = CSearchRequest::STATE_STALE;
    } else {
        delete pRequest;
    }
}

BOOL CGameSprite::GetObjectPosition(LONG id, CPoint* pPos)
{
    COmnGame* pGame = GameOf();
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    BYTE result;
    do {
        result = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    if (result != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    *pPos = pObject->GetPos();
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

BOOL CGameSprite::TryDirectPath(const CPoint& goal, BOOL bGoalObject, CSearchRequest* pGiven)
{
    if (m_pArea == nullptr) {
        return FALSE;
    }
    CSearchBitmap& map = m_pArea->m_search;
    const BOOL bFlying = IsFlying();
    const CPoint cell = CellOf(m_pos);
    const BYTE nSize = GetFootprintSize();
    const BYTE nEA = m_typeAI.m_ea;
    // The creature's own marks stay out of the test.
    if (!bFlying) {
        RemoveFromSearchMap(cell, nEA, nSize, m_bStationary);
    }
    BOOL bFree = TRUE;
    const CPoint goalCell = CellOf(goal);
    if (!bGoalObject) {
        SHORT nCode = 0;
        bFree = map.GetCostForSize(goalCell, m_walkingTerrainTable, nSize, nCode, FALSE) != CSearchBitmap::COST_IMPASSABLE;
    }
    if (bFree) {
        bFree = m_pArea->CheckWalkable(m_pos, goal, m_walkingTerrainTable, nSize, TRUE);
    }
    if (bFree) {
        DWORD* pPath = new (std::nothrow) DWORD[2];
        if (pPath == nullptr) {
            bFree = FALSE;
        } else {
            pPath[0] = CellCode(cell);
            pPath[1] = CellCode(goalCell);
            ClearPath();
            if (pGiven != nullptr && pGiven != m_currentSearchRequest) {
                delete pGiven;
            }
            DropSearchRequest();
            SetPath(pPath, 2);
            m_bSpriteUpdatePending = 1;
            UpdateTerrainSound();
            HandOverPath(m_pPath, m_nPath);
        }
    }
    if (!bFlying) {
        AddToSearchMap(cell, nEA, nSize, m_bStationary, TRUE);
    }
    return bFree;
}

void CGameSprite::HandOverPath(const DWORD* pPath, SHORT nPath)
{
    COmnGame* pGame = GameOf();
    if (m_bGroupPathPending) {
        if (pGame != nullptr) {
            pGame->GetGroup()->HandPathToFollowers(
                pPath, nPath, m_posDest.x, m_posDest.y, m_pos.x, m_pos.y, m_nGroupPathArg != 0);
        }
        m_bGroupPathPending = FALSE;
        m_nGroupPathArg = 0;
    }
    if (m_lFollowerId != CGameObjectArray::INVALID_INDEX) {
        AddMessage(new CMessageSetFormationMove(m_id, m_lFollowerId));
        m_lFollowerId = CGameObjectArray::INVALID_INDEX;
    }
}

// ---- the path ----

void CGameSprite::SetPath(DWORD* pPath, SHORT nPath)
{
    // Paths come from the search thread and from other machines: one that is empty or leaves the
    // area's search map is refused, and the creature stands.
    BOOL bValid = pPath != nullptr && nPath >= 1 && m_pArea != nullptr;
    for (SHORT i = 0; bValid && i < nPath; i++) {
        bValid = CodeInMap(pPath[i], m_pArea->m_search);
    }
    if (!bValid) {
        if (g_bLoggingOn) {
            g_logLine.Format("CGameSprite::SetPath: id %ld refuses a path of %d nodes\n", static_cast<long>(m_id),
                static_cast<int>(nPath));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        delete[] pPath;
        ClearPath();
        DropSearchRequest();
        SetSequence(SEQ_PAUSE);
        return;
    }
    ClearPath();
    m_pPath = pPath;
    m_nPath = nPath;
    m_nPathIndex = 1;
    // Node 0 (the start cell) counts as reached at the first step.
    m_posNodeTarget = CPoint(m_pos.x + 4, m_pos.y + 3);
    const CPoint first = CodeCell(pPath[0]);
    const CPoint last = CodeCell(pPath[nPath - 1]);
    m_bWalkBackwards = std::labs(static_cast<long>(first.x - last.x)) < 5
        && std::labs(static_cast<long>(first.y - last.y)) < 5 && nPath < 5;
    m_bSearchFailed = FALSE;
    SetSequence(SEQ_WALK);
}

void CGameSprite::ClearPath()
{
    delete[] m_pPath;
    m_pPath = nullptr;
}

CPoint CGameSprite::GetPos()
{
    if (m_pPath != nullptr && m_nPathIndex >= 1 && m_nPathIndex <= m_nPath
        && (GetActiveStats()->m_generalState & STATE_POSITION_EXACT) == 0) {
        return CellCentre(CodeCell(m_pPath[m_nPathIndex - 1]));
    }
    return m_pos;
}

// ---- one update of walking ----

void CGameSprite::WalkPath()
{
    if (m_pPath == nullptr && m_currentSearchRequest != nullptr) {
        CollectSearchResult();
    }
    if (m_pPath == nullptr) {
        return;
    }

    // 1. At the node: arrival, or the step toward the next node.
    if (m_posNodeTarget.x / 8 == (m_pos.x + 4) / 8 && m_posNodeTarget.y / 6 == (m_pos.y + 3) / 6) {
        if (m_nPathIndex < 0 || m_nPathIndex >= m_nPath) {
            Arrive();
            return;
        }
        const CPoint nodeCell = CodeCell(m_pPath[m_nPathIndex]);
        m_nPathIndex++;
        m_posNodeTarget = CellCentre(nodeCell);
        const LONGLONG dx = static_cast<LONGLONG>(nodeCell.x) * 16 + 8 - m_pos.x;
        const LONGLONG dy = static_cast<LONGLONG>(nodeCell.y) * 16 + 8 - static_cast<LONGLONG>(m_pos.y) * 4 / 3;
        const LONGLONG d = static_cast<LONGLONG>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        if (d == 0) {
            ClearPath();
            SetSequence(m_currentSearchRequest != nullptr ? SEQ_READY : SEQ_PAUSE);
            return;
        }
        const LONGLONG r = GetMovementRate();
        if (r < 9) {
            m_posStep = CPoint(static_cast<LONG>(dx * 1024 * r / d), static_cast<LONG>(dy * 1024 * r / d));
        } else {
            // Fast creatures land on the node in a whole number of updates.
            const LONGLONG n = d < r ? 1 : (d + r / 2) / r;
            m_posStep = CPoint(static_cast<LONG>(dx * 1024 / n), static_cast<LONG>(dy * 1024 / n));
        }
        SetDirection(GetDirectionTo(m_posNodeTarget));
    }

    // 2. Turns of more than a quarter play the walk frames backwards for this step.
    const LONG nTurn = std::labs(static_cast<long>(m_nTargetDirection - m_nDirection));
    m_bReverseWalkFrames = !m_bWalkBackwards && nTurn >= 5 && nTurn <= 8;

    // 3.
    SetSequence(SEQ_WALK);

    // 4. The step.
    const CPoint exactBefore = m_posExact;
    m_posExact.x += m_posStep.x;
    m_posExact.y += m_posStep.y;
    m_posOld = m_pos;
    m_posLastStep = m_pos;
    m_pos = ExactToPixel(m_posExact);

    // 5. Into a new cell: the marks follow, and the cells crossed must be free.
    const CPoint oldCell = CellOf(m_posOld);
    const CPoint newCell = CellOf(m_pos);
    if (oldCell != newCell && !IsFlying() && m_pArea != nullptr) {
        const BYTE nEA = m_typeAI.m_ea;
        const BYTE nSize = GetFootprintSize();
        RemoveFromSearchMap(oldCell, nEA, nSize, m_bStationary);
        BOOL bBlocked = FALSE;
        if (IsControlledHere()) {
            const LONG nSub = std::max(std::labs(static_cast<long>(newCell.x - oldCell.x)),
                std::labs(static_cast<long>(newCell.y - oldCell.y)));
            CPoint previous = oldCell;
            for (LONG k = 1; k <= nSub && !bBlocked; k++) {
                const CPoint subExact(static_cast<LONG>(exactBefore.x + static_cast<LONGLONG>(m_posStep.x) * k / nSub),
                    static_cast<LONG>(exactBefore.y + static_cast<LONGLONG>(m_posStep.y) * k / nSub));
                const CPoint subCell = CellOf(ExactToPixel(subExact));
                if (m_pArea->m_search.GetDynamicCost(subCell, m_walkingTerrainTable, nSize, TRUE)
                        == CSearchBitmap::COST_IMPASSABLE
                    && !PushBlockers(previous, subCell)) {
                    bBlocked = TRUE;
                }
                previous = subCell;
            }
        }
        if (bBlocked) {
            AddToSearchMap(oldCell, nEA, nSize, m_bStationary, TRUE);
            m_pos = m_posOld;
            UpdateFrontPoint();
            m_posExact = exactBefore;
            Replan();
            return;
        }
        AddToSearchMap(newCell, nEA, nSize, m_bStationary, TRUE);
        SetWalkingSoundOfCell(oldCell);
    }

    // 6. Footsteps; the creature's sounds follow it.
    PlayFootstep();
    m_sndTerrain.SetPosition3D(m_pos.x, m_pos.y, 0);
    m_sndAmbient.SetPosition3D(m_pos.x, m_pos.y, 0);

    // 7. The sight circle moves tile by tile.
    UpdateSightWhileWalking();
}

void CGameSprite::CollectSearchResult()
{
    COmnGame* pGame = GameOf();
    if (pGame == nullptr) {
        return;
    }
    CSearchRequest* pRequest = m_currentSearchRequest;
    CSingleLock lock(&pGame->m_searchLock, TRUE);
    const BYTE nState = pRequest->m_serviceState;
    if (nState == CSearchRequest::STATE_STALE) {
        lock.Unlock();
        AssertNotStale(pRequest);
    }
    switch (nState) {
    case CSearchRequest::STATE_WAITING:
        if (pRequest->m_nDelay >= 2) {
            pRequest->m_nDelay--;
            return;
        }
        if (pRequest->m_nDelay == 1) {
            pRequest->m_nDelay = 0;
            PathSearchQueueLocked(pGame, pRequest);
            return;
        }
        if (pRequest->m_nPriority != CSearchRequest::PRIORITY_FRONT && HeldBySearch(pGame, pRequest)) {
            // The partial path ended before its continuation was served: search again from here.
            pRequest->m_serviceState = CSearchRequest::STATE_STALE;
            CSearchRequest* pCopy = new (std::nothrow) CSearchRequest(*pRequest);
            m_currentSearchRequest = pCopy;
            lock.Unlock();
            if (pCopy != nullptr) {
                SubmitSearchRequest(pCopy, FALSE, FALSE);
            } else {
                SetSequence(SEQ_PAUSE);
            }
        }
        return;
    case CSearchRequest::STATE_NO_GOAL:
    case CSearchRequest::STATE_FAILED:
        lock.Unlock();
        delete pRequest;
        m_currentSearchRequest = nullptr;
        m_bSearchFailed = nState == CSearchRequest::STATE_NO_GOAL;
        SetSequence(SEQ_PAUSE);
        return;
    case CSearchRequest::STATE_DONE:
        break;
    default:
        // Being served: wait.
        return;
    }

    // Served: the path leaves the request.
    LONG* pPath = pRequest->m_pPath;
    const LONG nPathLong = pRequest->m_nPath;
    const SHORT nResult = pRequest->m_nResult;
    pRequest->m_pPath = nullptr;
    pRequest->m_nPath = 0;
    lock.Unlock();
    // A search that ran out of memory returns no nodes, and a path longer than a walk can hold is
    // not walked: the creature stands as after a search without a path.
    if (pPath == nullptr || nPathLong < 1 || nPathLong > MAX_PATH_NODES) {
        if (g_bLoggingOn) {
            g_logLine.Format("CGameSprite::WalkPath: id %ld got a search result of %ld nodes\n",
                static_cast<long>(m_id), static_cast<long>(nPathLong));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        delete[] pPath;
        delete pRequest;
        m_currentSearchRequest = nullptr;
        SetSequence(SEQ_PAUSE);
        return;
    }
    const SHORT nPath = static_cast<SHORT>(nPathLong);

    // The path reaches m_pPath through a message to the creature itself, so that every machine
    // walks the same path.
    // (The search writes codes as signed values; a code is the same 32 bits either way.)
    const DWORD* pCodes = reinterpret_cast<const DWORD*>(pPath);
    AddMessage(new CMessageSetPath(
        CellCode(CellOf(m_pos)), pCodes, nPath, 1, m_posDest.x, m_posDest.y, m_id, m_id));
    if (SessionOpen()) {
        AddMessage(new CMessageSpriteUpdate(this, m_id, m_id));
        m_bSpriteUpdatePending = 0;
    }
    if (nResult == 0 && nPath != 1) {
        // A partial path: walk it while the rest is searched from its end.
        pRequest->m_startPoint = CodeCell(pCodes[nPath - 1]);
        SubmitSearchRequest(pRequest, FALSE, TRUE);
    } else {
        delete pRequest;
        m_currentSearchRequest = nullptr;
        if (nPath == 1) {
            AddMessage(new CMessageStopMoving(m_id, m_id));
            if (m_nSequence != SEQ_PAUSE) {
                AddMessage(new CMessageSetSequence(m_id, m_id, static_cast<BYTE>(SEQ_PAUSE)));
            }
            delete[] pPath;
            return;
        }
    }
    SetSequence(SEQ_WALK);
    UpdateTerrainSound();
    HandOverPath(pCodes, nPath);
    delete[] pPath;
}

void CGameSprite::Arrive()
{
    ClearPath();
    SetSequence(m_currentSearchRequest != nullptr ? SEQ_READY : SEQ_PAUSE);
    if (!m_bSightPlaced) {
        PlaceSightCircle();
    }
}

void CGameSprite::Replan()
{
    // The last node is read before the path goes.
    const CPoint goal = CellCentre(CodeCell(m_pPath[m_nPath - 1]));
    CSearchRequest* pRequest = m_currentSearchRequest;
    if (pRequest == nullptr) {
        StartWalking(goal, TRUE);
        return;
    }
    COmnGame* pGame = GameOf();
    CSingleLock lock(pGame != nullptr ? &pGame->m_searchLock : nullptr, pGame != nullptr);
    AssertNotStale(pRequest);
    if (pGame != nullptr && HeldBySearch(pGame, pRequest)) {
        pRequest->m_serviceState = CSearchRequest::STATE_STALE;
        CSearchRequest* pCopy = new (std::nothrow) CSearchRequest(*pRequest);
        m_currentSearchRequest = pCopy;
        lock.Unlock();
        if (pCopy != nullptr) {
            SubmitSearchRequest(pCopy, TRUE, FALSE);
        } else {
            ClearPath();
            SetSequence(SEQ_PAUSE);
        }
        return;
    }
    delete[] pRequest->m_pPath;
    pRequest->m_pPath = nullptr;
    pRequest->m_nPath = 0;
    lock.Unlock();
    SubmitSearchRequest(pRequest, TRUE, FALSE);
}

// ---- sounds and sight of walking ----

void CGameSprite::SetWalkingSoundOfCell(const CPoint& cell)
{
    if (m_pArea == nullptr || m_animation.m_animation == NULL) {
        return;
    }
    const SHORT nCode = m_pArea->m_search.GetTerrainCode(cell.x, cell.y);
    const CString sName = TakeSoundName(m_animation.GetWalkingSound(nCode));
    SetSoundResource(m_sndWalk[m_nCurrentWalkSound & 1], sName);
}

void CGameSprite::PlayFootstep()
{
    COmnGame* pGame = GameOf();
    if (!FootstepsAllowed() || m_pArea == nullptr || pGame == nullptr || m_pArea != pGame->GetVisibleArea()
        || m_animation.m_animation == NULL) {
        return;
    }
    const DWORD nCount = m_nFootstepCounter++;
    const DWORD nInterval = m_animation.GetWalkingSoundFreq();
    if (nInterval == 0 || nCount % nInterval != 0) {
        return;
    }
    const BYTE nOther = m_nCurrentWalkSound & 1;
    m_nCurrentWalkSound = static_cast<BYTE>(nOther ^ 1);
    CSound& sound = m_sndWalk[m_nCurrentWalkSound];
    sound.Stop();
    SetSoundResource(sound, m_sndWalk[nOther].m_cResRef.GetResRef().GetResRefStr());
    sound.SetPriority(GetSoundPriority());
    sound.SetVolume(100);
    sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
}

void CGameSprite::PlaceSightCircle()
{
    if (m_pArea == nullptr) {
        return;
    }
    m_pArea->m_visibility.UpdateCharacter(m_posLastSight, m_pos, m_id, m_sightTerrainTable, m_nVisualRange, FALSE);
    m_posLastSight = m_pos;
    m_bSightPlaced = TRUE;
}

void CGameSprite::UpdateSightWhileWalking()
{
    if (m_pArea == nullptr) {
        return;
    }
    if (m_pos.x / 32 == m_posLastSight.x / 32 && m_pos.y / 32 == m_posLastSight.y / 32) {
        return;
    }
    if (!m_pArea->m_visibility.IsCharacterIdOnMap(m_id)) {
        return;
    }
    COmnGame* pGame = GameOf();
    if (pGame != nullptr && pGame->m_gameSave.m_bArenaMode && SessionOpen() && !IsControlledHere()) {
        return;
    }
    SHORT nCode = 0;
    if (m_pArea->m_search.GetCost(CellOf(m_pos), m_walkingTerrainTable, nCode, FALSE) == CSearchBitmap::COST_IMPASSABLE) {
        m_bSightPlaced = FALSE;
    } else {
        PlaceSightCircle();
    }
    // The area map redraws this member's marker.
    MarkMapMarkersMoved(FALSE);
}

// The footstep sound of the terrain under the creature (the high four bits of an 8-bit search-map
// cell), put on the first walking sound; the walking code alternates the two.
void CGameSprite::UpdateTerrainSound()
{
    m_nFootstepCounter = 0;
    m_nCurrentWalkSound = 0;
    TESSEL_ASSERT(m_animation.m_animation != NULL);
    if (m_pArea == nullptr) {
        return;
    }
    const CPoint cell = CellOf(m_pos);
    const SHORT nCode = m_pArea->m_search.GetTerrainCode(cell.x, cell.y);
    const CString sName = TakeSoundName(m_animation.GetWalkingSound(nCode));
    SetSoundResource(m_sndWalk[0], sName);
}

// ---- marks on the search map ----

void CGameSprite::AddToSearchMap(const CPoint& cell, BYTE ea, BYTE personalSpace, BOOL bStationary, BOOL bOnlyIfRemoved)
{
    if (!m_bInSearchMap && (!bOnlyIfRemoved || m_bRemovedFromSearchMap) && m_pArea != nullptr) {
        m_pArea->m_search.AddCreature(cell, ea, personalSpace, bStationary);
        m_bInSearchMap = TRUE;
        m_searchMapCell = cell;
        m_nSearchMapSize = personalSpace;
        m_bSearchMapBumpable = bStationary;
    }
    m_bRemovedFromSearchMap = FALSE;
}

void CGameSprite::RemoveFromSearchMap(const CPoint& /*cell*/, BYTE ea, BYTE /*personalSpace*/, BOOL /*bStationary*/)
{
    if (m_bInSearchMap) {
        // The marks go where they were put, even when the creature moved or changed its kind
        // without re-marking: other counts of the map are never touched.
        if (m_pArea != nullptr) {
            m_pArea->m_search.RemoveCreature(m_searchMapCell, ea, m_nSearchMapSize, m_bSearchMapBumpable);
        }
        m_bInSearchMap = FALSE;
        m_bRemovedFromSearchMap = TRUE;
    } else {
        m_bRemovedFromSearchMap = FALSE;
    }
}

void CGameSprite::AddToSearchMap()
{
    AddToSearchMap(CellOf(m_pos), m_typeAI.m_ea, GetFootprintSize(), m_bStationary, FALSE);
}

void CGameSprite::RemoveFromSearchMap()
{
    RemoveFromSearchMap(CellOf(m_pos), m_typeAI.m_ea, GetFootprintSize(), m_bStationary);
}

BOOL CGameSprite::IsStationary()
{
    if (IsFlying() || !IsControlledHere() || GetMovementRate() == 0 || m_typeAI.m_ea == 255 || !IsAlive()) {
        return FALSE;
    }
    if (m_pPath != nullptr && m_typeAI.m_ea <= 30) {
        return FALSE;
    }
    const SHORT nAction = GetCurrentActionId();
    return std::find(std::begin(PUSHABLE_ACTIONS), std::end(PUSHABLE_ACTIONS), nAction) != std::end(PUSHABLE_ACTIONS);
}

BOOL CGameSprite::OccupiesCell(const CPoint& cell)
{
    const LONG h = GetFootprintSize() / 2;
    const LONG i = cell.x - m_pos.x / GRID_X;
    const LONG j = cell.y - m_pos.y / GRID_Y;
    return std::labs(static_cast<long>(i)) <= h && std::labs(static_cast<long>(j)) <= h
        && std::labs(static_cast<long>(i)) + std::labs(static_cast<long>(j)) <= h + 1;
}

BOOL CGameSprite::PushBlockers(const CPoint& fromCell, const CPoint& toCell)
{
    // The reservation of the next cell is written straight to the map at every level of the push,
    // so that nested pushes keep the walker's own marks as they were.
    return PushBlockersAt(fromCell, toCell, 0, m_bRemovedFromSearchMap && !m_bInSearchMap);
}

BOOL CGameSprite::PushBlockersAt(const CPoint& fromCell, const CPoint& toCell, INT nDepth, BOOL bReserve)
{
    if (nDepth > MAX_PUSH_DEPTH) {
        return FALSE;
    }
    // 1. Only stationary, friendly or specially gifted creatures push.
    if (!IsStationary() && m_typeAI.m_ea > 30 && GetActiveStats()->GetAtOffset(STAT_CAN_PUSH) == 0) {
        return FALSE;
    }
    // 2. A blocker tries the cell that continues the walker's step first, the one toward the
    // walker last.
    const LONG dx = std::clamp<LONG>(toCell.x - fromCell.x, -1, 1);
    const LONG dy = std::clamp<LONG>(toCell.y - fromCell.y, -1, 1);
    const INT d = static_cast<INT>((dy + 1) * 3 + dx + 1);
    INT order[9] = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    std::swap(order[0], *std::find(order, order + 9, d));
    std::swap(order[8], *std::find(order, order + 9, 8 - d));

    // 3.
    if (fromCell == toCell) {
        return TRUE;
    }
    if (m_pArea == nullptr) {
        return FALSE;
    }
    CSearchBitmap& map = m_pArea->m_search;
    const BYTE nSize = GetFootprintSize();
    SHORT nCode = 0;
    if (map.GetCostForSize(toCell, m_walkingTerrainTable, nSize, nCode, FALSE) == CSearchBitmap::COST_IMPASSABLE) {
        return FALSE;
    }
    COmnGame* pGame = GameOf();
    if (pGame == nullptr || map.m_pDynamicCost == nullptr) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();

    // 4. Every cell of the walker's footprint at the next cell.
    const LONG h = (static_cast<LONG>(nSize) - 2) / 2;
    CPtrList ids;
    BOOL bCollected = FALSE;
    for (LONG i = -h; i <= h; i++) {
        for (LONG j = -h; j <= h; j++) {
            const LONG x = toCell.x + i;
            const LONG y = toCell.y + j;
            if (std::labs(static_cast<long>(i)) + std::labs(static_cast<long>(j)) > h + 1 || !map.IsInside(x, y)) {
                continue;
            }
            const BYTE nCount = map.m_pDynamicCost[y * map.m_gridSquareDimensions.cx + x] >> 1;
            if (nCount > 7) {
                // An ordinary occupant or a door.
                return FALSE;
            }
            LONG c = nCount;
            if (c == 0) {
                continue;
            }
            if (!bCollected) {
                const LONG nRange = ((static_cast<LONG>(nSize) + 15) / 2) * GRID_X;
                m_pArea->GetAllInRangeFromObject(GetVertListPos(), CellCentre(toCell), CAIObjectType::ANYONE,
                    static_cast<SHORT>(nRange), m_walkingTerrainTable, ids, FALSE, FALSE);
                bCollected = TRUE;
            }
            const CPoint cell(x, y);
            POSITION pos = ids.GetHeadPosition();
            while (pos != nullptr && c != 0) {
                const POSITION here = pos;
                const LONG id = ListId(ids.GetNext(pos));
                CGameObject* pObject = nullptr;
                if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) != CGameObjectArray::SUCCESS) {
                    continue;
                }
                if (pObject == this || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                    continue;
                }
                CGameSprite* pBlocker = static_cast<CGameSprite*>(pObject);
                if (!pBlocker->m_bStationary || pBlocker->m_bPushing || !pBlocker->OccupiesCell(cell)) {
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                    continue;
                }
                if (PushBlocker(pBlocker, toCell, order, nDepth, bReserve)) {
                    ids.RemoveAt(here);
                    c--;
                }
                objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
            if (c != 0) {
                return FALSE;
            }
        }
    }
    // 5.
    return TRUE;
}

BOOL CGameSprite::PushBlocker(CGameSprite* pBlocker, const CPoint& toCell, const INT* order, INT nDepth, BOOL bReserve)
{
    COmnGame* pGame = GameOf();
    CGameObjectArray& objects = pGame->GetObjectArray();
    CSearchBitmap& map = m_pArea->m_search;
    const BYTE nSize = GetFootprintSize();
    // The next cell is kept for the walker while the blocker looks for room.
    if (bReserve) {
        map.AddCreature(toCell, m_typeAI.m_ea, nSize, m_bStationary);
    }
    const LONG id = pBlocker->GetId();
    CGameObject* pDenied = nullptr;
    BYTE result;
    do {
        result = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pDenied, INFINITE);
    } while (result == CGameObjectArray::SHARED);
    BOOL bMoved = FALSE;
    if (result == CGameObjectArray::SUCCESS) {
        const CPoint blockerCell = CellOf(pBlocker->m_pos);
        const BYTE nBlockerEA = pBlocker->m_typeAI.m_ea;
        const BYTE nBlockerSize = pBlocker->GetFootprintSize();
        pBlocker->RemoveFromSearchMap(blockerCell, nBlockerEA, nBlockerSize, pBlocker->m_bStationary);
        for (INT k = 0; k < 9 && !bMoved; k++) {
            if (order[k] == 4) {
                continue;
            }
            const CPoint neighbour(blockerCell.x + order[k] % 3 - 1, blockerCell.y + order[k] / 3 - 1);
            SHORT nCode = 0;
            if (map.GetCostForSize(neighbour, pBlocker->m_walkingTerrainTable, nBlockerSize, nCode, TRUE)
                != CSearchBitmap::COST_IMPASSABLE) {
                pBlocker->AddToSearchMap(blockerCell, nBlockerEA, nBlockerSize, pBlocker->m_bStationary, TRUE);
                MoveBlockerTo(pBlocker, neighbour, TRUE);
                bMoved = TRUE;
            }
        }
        if (!bMoved) {
            // No room: push on whoever stands in the blocker's way.
            const BOOL bWasPushing = m_bPushing;
            m_bPushing = TRUE;
            for (INT k = 0; k < 9 && !bMoved; k++) {
                if (order[k] == 4) {
                    continue;
                }
                const CPoint neighbour(blockerCell.x + order[k] % 3 - 1, blockerCell.y + order[k] / 3 - 1);
                if (PushBlockersAt(blockerCell, neighbour, nDepth + 1, bReserve)) {
                    pBlocker->AddToSearchMap(blockerCell, nBlockerEA, nBlockerSize, pBlocker->m_bStationary, TRUE);
                    MoveBlockerTo(pBlocker, neighbour, FALSE);
                    bMoved = TRUE;
                }
            }
            m_bPushing = bWasPushing;
            if (!bMoved) {
                pBlocker->AddToSearchMap(blockerCell, nBlockerEA, nBlockerSize, pBlocker->m_bStationary, TRUE);
            }
        }
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    if (bReserve) {
        map.RemoveCreature(toCell, m_typeAI.m_ea, nSize, m_bStationary);
    }
    return bMoved;
}

void CGameSprite::MoveBlockerTo(CGameSprite* pBlocker, const CPoint& cell, BOOL bTurn)
{
    const CPoint blockerCell = CellOf(pBlocker->m_pos);
    const CPoint centre = CellCentre(cell);
    if (bTurn) {
        pBlocker->SetFacing(pBlocker->GetDirectionTo(centre));
    }
    pBlocker->JumpToPoint(centre.x, centre.y, TRUE, TRUE, FALSE);
    // The blocker's marks and exact position follow it to where it now stands.
    pBlocker->RemoveFromSearchMap();
    pBlocker->AddToSearchMap();
    pBlocker->m_posExact
        = CPoint(pBlocker->m_pos.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(pBlocker->m_pos.y) * 4096 / 3));
    if (pBlocker->m_nPushedCountdown == 0) {
        pBlocker->m_cellPushedFrom = blockerCell;
    }
    pBlocker->m_nPushedCountdown = 5;
    pBlocker->SetSequence(SEQ_WALK);
}
