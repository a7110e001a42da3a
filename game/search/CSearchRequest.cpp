// CSearchRequest: a walk to plan.
#include "CSearchRequest.h"

#include <cstring>
#include <new>

#include "COmnGame.h"
#include "CPathSearch.h"

namespace {

// A new copy of n entries of pSource, or null (for n 0 or when it cannot be allocated).
template <typename T>
T* CopyArray(const T* pSource, BYTE n)
{
    // A null result for n = 0 is not a failure: the setters then store a count of 0, which equals
    // n, and return TRUE.
    if (n == 0 || pSource == nullptr) {
        return nullptr;
    }
    T* pCopy = new (std::nothrow) T[n];
    if (pCopy != nullptr) {
        for (BYTE i = 0; i < n; i++) {
            pCopy[i] = pSource[i];
        }
    }
    return pCopy;
}

// A first budget scaled by the active screen's path-search level: kept whole from 9, otherwise
// (level + 1) tenths of it.
LONG ScaledBudget(LONG nBudget)
{
    const LONG nLevel = COmnGame::GetSearchNodeLevel();
    // Level 4 turns a budget of 1000 into 5 * 1000 / 10 = 500. Multiplying before dividing keeps
    // the tenths exact.
    return nLevel >= 9 ? nBudget : (nLevel + 1) * nBudget / 10;
}

} // namespace

// A new request has no map and no source, and PathSearchServeRequest fails a request without a
// map, so the creator has to fill in both before queuing it.
CSearchRequest::CSearchRequest()
    : m_serviceState(STATE_WAITING)
    , m_nDelay(0)
    , m_bRetry(FALSE)
    , m_nEA(2)
    , m_nGroupIds(0)
    , m_nTargetIds(0)
    , m_nTargetPoints(0)
    , m_bRemoveSelf(TRUE)
    , m_nPriority(PRIORITY_FRONT)
    , m_pSearchBitmap(nullptr)
    , m_bSmooth(0)
    , m_bFirstPointOnly(FALSE)
    , m_sourceId(-1)
    , m_startPoint(-1, -1)
    , m_pGroupIds(nullptr)
    , m_pTargetIds(nullptr)
    , m_pTargetPoints(nullptr)
    , m_nMinNodes(ScaledBudget(CPathSearch::GetNodeQuarter()))
    , m_nMaxNodes(CPathSearch::GetNodeSetting())
    , m_nMinNodesBack(ScaledBudget(CPathSearch::GetNodeTenth()))
    , m_nMaxNodesBack(CPathSearch::GetNodeHalf())
    , m_bBumpableCost(TRUE)
    , m_nResult(0)
    , m_nPath(0)
    , m_pPath(nullptr)
{
    // Every terrain code starts at 0xFF, so a table that is never filled opens no cell to the
    // search.
    std::memset(m_terrainTable, 0xFF, sizeof(m_terrainTable));
}

// Copies what to search for, not how far it got: state, delay, retry flag, priority, start point,
// result and path begin as in a new request.
CSearchRequest::CSearchRequest(const CSearchRequest& other)
    : m_serviceState(STATE_WAITING)
    , m_nDelay(0)
    , m_bRetry(FALSE)
    , m_nEA(other.m_nEA)
    , m_nGroupIds(0)
    , m_nTargetIds(0)
    , m_nTargetPoints(0)
    , m_bRemoveSelf(other.m_bRemoveSelf)
    , m_nPriority(PRIORITY_FRONT)
    , m_pSearchBitmap(other.m_pSearchBitmap)
    , m_bSmooth(other.m_bSmooth)
    , m_bFirstPointOnly(other.m_bFirstPointOnly)
    , m_sourceId(other.m_sourceId)
    , m_startPoint(-1, -1)
    , m_pGroupIds(nullptr)
    , m_pTargetIds(nullptr)
    , m_pTargetPoints(nullptr)
    , m_nMinNodes(other.m_nMinNodes)
    , m_nMaxNodes(other.m_nMaxNodes)
    , m_nMinNodesBack(other.m_nMinNodesBack)
    , m_nMaxNodesBack(other.m_nMaxNodesBack)
    , m_bBumpableCost(other.m_bBumpableCost)
    , m_nResult(0)
    , m_nPath(0)
    , m_pPath(nullptr)
{
    std::memcpy(m_terrainTable, other.m_terrainTable, sizeof(m_terrainTable));
    // The setters make separate arrays, since both requests delete their own. They also delete the
    // old pointer first, which is why the initialisers above set the three to null.
    SetGroupIds(other.m_pGroupIds, other.m_nGroupIds);
    SetTargetIds(other.m_pTargetIds, other.m_nTargetIds);
    SetTargetPoints(other.m_pTargetPoints, other.m_nTargetPoints);
}

// Also frees the path, which PathSearchServeRequest hands over once the search ends. That thread
// deletes requests marked stale itself, so whoever marks one must not delete it too.
CSearchRequest::~CSearchRequest()
{
    delete[] m_pGroupIds;
    delete[] m_pTargetIds;
    delete[] m_pTargetPoints;
    delete[] m_pPath;
}

// The old array goes first, so pPoints must not point into it. FALSE means that n was above 0 but
// pPoints was null or the allocation failed; the request then has no target points.
BOOL CSearchRequest::SetTargetPoints(const CPoint* pPoints, BYTE n)
{
    delete[] m_pTargetPoints;
    m_pTargetPoints = CopyArray(pPoints, n);
    m_nTargetPoints = m_pTargetPoints != nullptr ? n : 0;
    return m_nTargetPoints == n;
}

BOOL CSearchRequest::SetTargetIds(const LONG* pIds, BYTE n)
{
    delete[] m_pTargetIds;
    m_pTargetIds = CopyArray(pIds, n);
    // The count follows the array actually held, so a loop over m_nTargetIds never runs into a
    // null pointer.
    m_nTargetIds = m_pTargetIds != nullptr ? n : 0;
    return m_nTargetIds == n;
}

BOOL CSearchRequest::SetGroupIds(const LONG* pIds, BYTE n)
{
    delete[] m_pGroupIds;
    m_pGroupIds = CopyArray(pIds, n);
    m_nGroupIds = m_pGroupIds != nullptr ? n : 0;
    return m_nGroupIds == n;
}
