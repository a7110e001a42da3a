// CPathSearch: the path search.
#include "CPathSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "TsAssert.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CTessel.h"
#include "win32/Ini.h"

// Finds a walk between grid cells with an A* search and thins it out to waypoints. FindPath takes
// nodes from a pool shared by all instances, finds the node of a cell through the caller's list
// grid and expands the lowest f from a binary heap. ExtractPath then copies the parent chain into
// an array of cell indexes, in which SmoothSegment marks needless waypoints with -1. TakePath
// drops those marks and hands the array over. Since pool and grid are reused, nodes are valid
// during one search only, while the finished walk no longer depends on them.
CPathNode* CPathSearch::s_pPool = nullptr;
LONG CPathSearch::s_nPoolCapacity = 0;
LONG CPathSearch::s_nInstances = 0;
LONG CPathSearch::s_nNodes = CPathSearch::NODES_DEFAULT;
LONG CPathSearch::s_nNodesQuarter = CPathSearch::NODES_DEFAULT / 4;
LONG CPathSearch::s_nNodesTenth = CPathSearch::NODES_DEFAULT / 10;
LONG CPathSearch::s_nNodesHalf = CPathSearch::NODES_DEFAULT / 2;

// ---- open list ----

CPathOpenList::CPathOpenList()
    : m_pHeap(nullptr)
    , m_nCapacity(0)
    , m_nCount(0)
{
}

CPathOpenList::~CPathOpenList() { delete[] m_pHeap; }

// The heap counts from 1, so that the parent of a slot is its number halved; slot 0 stays unused
// and the array is one longer than the capacity. When memory runs out the old heap stays as it
// was.
BOOL CPathOpenList::Reserve(LONG nCapacity)
{
    if (nCapacity <= m_nCapacity) {
        return TRUE;
    }
    CPathNode** pHeap = new (std::nothrow) CPathNode*[static_cast<size_t>(nCapacity) + 1];
    if (pHeap == nullptr) {
        return FALSE;
    }
    if (m_nCount > 0) {
        std::memcpy(pHeap, m_pHeap, sizeof(CPathNode*) * (static_cast<size_t>(m_nCount) + 1));
    }
    delete[] m_pHeap;
    m_pHeap = pHeap;
    m_nCapacity = nCapacity;
    return TRUE;
}

void CPathOpenList::Clear()
{
    // The nodes are not touched: they may belong to a pool that has been reallocated since.
    m_nCount = 0;
}

// Counts how often the node count can be halved before it reaches zero: 5 nodes go 5, 2, 1 and
// give 3 levels, an empty list gives 0.
LONG CPathOpenList::GetLevels() const
{
    LONG nLevels = 0;
    for (LONG n = m_nCount; n > 0; n >>= 1) {
        nLevels++;
    }
    return nLevels;
}

// The position stored in each node must follow its slot, so the two are updated together.
void CPathOpenList::Swap(LONG a, LONG b)
{
    CPathNode* pA = m_pHeap[a];
    CPathNode* pB = m_pHeap[b];
    if (pA == nullptr || pB == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "ancestor != NULL && descendant != NULL", NULL);
    }
    m_pHeap[a] = pB;
    m_pHeap[b] = pA;
    pB->m_nHeapPos = a;
    pA->m_nHeapPos = b;
}

void CPathOpenList::Insert(CPathNode* pNode)
{
    if (pNode == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "insertNode != NULL", NULL);
    }
    if (m_nCount >= m_nCapacity) {
        // The search reserves one slot per pool node, and a node is in the list at most once.
        AssertionFailed(__LINE__, __FILE__, "m_nCount < m_nCapacity", NULL);
    }
    pNode->m_bInOpen = TRUE;
    LONG pos = ++m_nCount;
    m_pHeap[pos] = pNode;
    pNode->m_nHeapPos = pos;
    // Rises above a parent of greater f, and above one of equal f whose g is not greater.
    while (pos > 1) {
        const CPathNode* pParent = m_pHeap[pos / 2];
        // f is g plus the estimate, so at equal f the greater g has less left to go. With f 100
        // for both, a node of g 60 rises above a parent of g 40, which drives the search towards
        // the goal instead of widening it.
        if (pNode->m_f < pParent->m_f || (pNode->m_f == pParent->m_f && pNode->m_g >= pParent->m_g)) {
            Swap(pos, pos / 2);
            pos /= 2;
        } else {
            break;
        }
    }
}

// Takes out the lowest f by moving the last node to the root and letting it sink. The node's
// m_bInOpen stays set here; FindPath clears it when it has finished with the node.
CPathNode* CPathOpenList::RemoveTop()
{
    if (m_nCount == 0) {
        AssertionFailed(__LINE__, __FILE__, "m_openList != NULL", NULL);
        return nullptr;
    }
    CPathNode* pTop = m_pHeap[1];
    pTop->m_nHeapPos = 0;
    CPathNode* pLast = m_pHeap[m_nCount];
    m_pHeap[m_nCount] = nullptr;
    m_nCount--;
    if (m_nCount == 0) {
        return pTop;
    }
    m_pHeap[1] = pLast;
    pLast->m_nHeapPos = 1;
    // Sinks only below a strictly lower f; the right child only when strictly lower than the left.
    LONG pos = 1;
    for (;;) {
        const LONG left = pos * 2;
        if (left > m_nCount) {
            break;
        }
        LONG child = left;
        if (left + 1 <= m_nCount && m_pHeap[left + 1]->m_f < m_pHeap[left]->m_f) {
            child = left + 1;
        }
        if (m_pHeap[child]->m_f < m_pHeap[pos]->m_f) {
            Swap(pos, child);
            pos = child;
        } else {
            break;
        }
    }
    return pTop;
}

// ---- the search ----

CPathSearch::CPathSearch(CPathNode** pListGrid, const std::atomic<LONG>* pExtendedSearch)
    : m_bSmooth(TRUE)
    , m_pListGrid(pListGrid)
    , m_pPath(nullptr)
    , m_nPath(0)
    , m_nPathPosition(-1)
    , m_pExtendedSearch(pExtendedSearch)
    , m_pGoals(nullptr)
    , m_nGoals(0)
{
    if (pListGrid == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pListGrid != NULL", NULL);
    }
    // The first instance reads the option and creates the shared pool; later ones use the same
    // figures. If the allocation fails the capacity is 0, and EnsurePool tries again at the next
    // search.
    if (s_nInstances++ == 0) {
        // [Program Options] "Path Search Nodes": default 32000; outside 2000..400000 gives 32000.
        LONG nNodes = NODES_DEFAULT;
        if (g_pTessel != NULL) {
            nNodes = static_cast<LONG>(GetPrivateProfileInt(
                "Program Options", "Path Search Nodes", NODES_DEFAULT, g_pTessel->GetIniFileName()));
        }
        if (nNodes < NODES_MIN || nNodes > NODES_MAX) {
            nNodes = NODES_DEFAULT;
        }
        s_nNodes = nNodes;
        s_nNodesQuarter = nNodes / 4;
        s_nNodesTenth = nNodes / 10;
        s_nNodesHalf = nNodes / 2;
        g_nPathSearchNodes = nNodes;
        const LONG nPool = std::min(s_nNodesHalf, MAX_NODES);
        s_pPool = new (std::nothrow) CPathNode[static_cast<size_t>(nPool)];
        s_nPoolCapacity = s_pPool != nullptr ? nPool : 0;
    }
}

CPathSearch::~CPathSearch()
{
    ClearPath();
    // The last instance frees the pool. The list grid belongs to the caller and is left alone.
    if (--s_nInstances == 0) {
        delete[] s_pPool;
        s_pPool = nullptr;
        s_nPoolCapacity = 0;
    }
}

// Growing throws the old nodes away instead of copying them, so pointers into the pool are invalid
// afterwards. FindPath therefore calls this before it clears the grid and places the start node.
BOOL CPathSearch::EnsurePool(LONG nNodes)
{
    if (nNodes <= s_nPoolCapacity && s_pPool != nullptr) {
        return TRUE;
    }
    delete[] s_pPool;
    s_pPool = new (std::nothrow) CPathNode[static_cast<size_t>(nNodes)];
    s_nPoolCapacity = s_pPool != nullptr ? nNodes : 0;
    return s_pPool != nullptr;
}

void CPathSearch::ClearPath()
{
    delete[] m_pPath;
    m_pPath = nullptr;
    m_nPath = 0;
    m_nPathPosition = -1;
}

// Passes ownership to the caller, who must release the array with delete[]. A walk of 12, -1, -1,
// 40 comes back as 12, 40 with nSteps 2; an empty walk gives a null pointer and nSteps 0.
LONG* CPathSearch::TakePath(LONG* nSteps)
{
    if (nSteps == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "nSteps != NULL", NULL);
        return nullptr;
    }
    LONG nKept = 0;
    for (LONG i = 0; i < m_nPath; i++) {
        if (m_pPath[i] != -1) {
            // Compacting in place works because the write position never passes the read position.
            m_pPath[nKept++] = m_pPath[i];
        }
    }
    LONG* pPath = m_pPath;
    *nSteps = nKept;
    m_pPath = nullptr;
    m_nPath = 0;
    m_nPathPosition = -1;
    if (nKept == 0) {
        delete[] pPath;
        return nullptr;
    }
    return pPath;
}

// The estimate is the cost of the shortest open-ground walk to the nearest goal, diagonals first,
// times 5. For a goal 3 columns and 1 row away that is 2 orthogonal steps and 1 diagonal one,
// times 5. It needs m_pGoals, which is set during FindPath alone.
LONG CPathSearch::Estimate(LONG index) const
{
    const CPoint cell = GridCell(index);
    LONG best = -1;
    for (LONG i = 0; i < m_nGoals; i++) {
        const LONG dx = std::labs(static_cast<long>(m_pGoals[i].x - cell.x));
        const LONG dy = std::labs(static_cast<long>(m_pGoals[i].y - cell.y));
        const LONG lo = std::min(dx, dy);
        const LONG hi = std::max(dx, dy);
        const LONG h = COST_ORTHOGONAL * (hi - lo) + COST_DIAGONAL * lo;
        if (best < 0 || h < best) {
            best = h;
        }
    }
    return best < 0 ? 0 : best * 5;
}

// Returns 1 when a goal was reached, 0 when the walk leads to the closest cell expanded, and -1
// for bad arguments or lack of memory. Arguments are checked before ClearPath, so a call refused
// there leaves the previous walk in place.
SHORT CPathSearch::FindPath(const CPoint* startPoint, const CPoint* goalPoints, SHORT nGoalPoints,
    LONG minNodeLimit, LONG maxNodeLimit, CSearchBitmap* pSearchBitmap, const CSearchRequest* pRequest,
    BOOL bBumpableCost, const CRect* gridVirtual)
{
    // 1. The arguments.
    if (startPoint == nullptr || goalPoints == nullptr || nGoalPoints <= 0) {
        AssertionFailed(__LINE__, __FILE__, "startPoint != NULL && goalPoints != NULL && nGoalPoints > 0", NULL);
        return -1;
    }
    if (!(startPoint->x >= 0 && startPoint->x < GRID_ACTUALX && startPoint->y >= 0 && startPoint->y < GRID_ACTUALY)) {
        AssertionFailed(__LINE__, __FILE__,
            "startPoint->x >= 0 && startPoint->x < GRID_ACTUALX && startPoint->y >= 0 && startPoint->y < GRID_ACTUALY",
            NULL);
        return -1;
    }
    // The start node is number 0 and the first neighbour number 1, which a limit of 1 would
    // already shut out.
    if (minNodeLimit <= 1) {
        AssertionFailed(__LINE__, __FILE__, "minNodeLimit > 1", NULL);
        return -1;
    }
    // The limits are cut before they are compared, so two values above MAX_NODES become equal and
    // pass.
    minNodeLimit = std::min(minNodeLimit, MAX_NODES);
    maxNodeLimit = std::min(maxNodeLimit, MAX_NODES);
    if (maxNodeLimit < minNodeLimit) {
        AssertionFailed(__LINE__, __FILE__, "maxNodeLimit >= minNodeLimit", NULL);
        return -1;
    }
    if (pSearchBitmap == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pSearchBitmap != NULL", NULL);
        return -1;
    }
    // The edges of the rectangle are themselves walkable cells, unlike the usual CRect convention,
    // hence the -1.
    const CRect whole(0, 0, GRID_ACTUALX - 1, GRID_ACTUALY - 1);
    const CRect& grid = gridVirtual != nullptr ? *gridVirtual : whole;
    if (!(grid.left >= 0 && grid.left < grid.right && grid.right - grid.left < GRID_ACTUALX)) {
        AssertionFailed(__LINE__, __FILE__,
            "gridVirtual->left >= 0 && gridVirtual->left < gridVirtual->right && "
            "gridVirtual->right-gridVirtual->left < GRID_ACTUALX",
            NULL);
        return -1;
    }
    if (!(grid.top >= 0 && grid.bottom > grid.top && grid.bottom - grid.top < GRID_ACTUALY)) {
        AssertionFailed(__LINE__, __FILE__,
            "gridVirtual->top >= 0 && gridVirtual->bottom > gridVirtual->top && "
            "gridVirtual->bottom-gridVirtual->top < GRID_ACTUALY",
            NULL);
        return -1;
    }
    for (SHORT cnt = 0; cnt < nGoalPoints; cnt++) {
        const CPoint& g = goalPoints[cnt];
        // -1 is let through because it marks an empty goal entry, which is left out below.
        if (!(g.x >= -1 && g.x < GRID_ACTUALX && g.y >= -1 && g.y < GRID_ACTUALY)) {
            AssertionFailed(__LINE__, __FILE__,
                "goalPoints[cnt].x >= -1 && goalPoints[cnt].x < GRID_ACTUALX && goalPoints[cnt].y >= -1 && "
                "goalPoints[cnt].y < GRID_ACTUALY",
                NULL);
            return -1;
        }
    }

    // 2. The goals (empty entries left out).
    CPoint* pGoals = new (std::nothrow) CPoint[static_cast<size_t>(nGoalPoints)];
    if (pGoals == nullptr) {
        return -1;
    }
    LONG nGoals = 0;
    for (SHORT cnt = 0; cnt < nGoalPoints; cnt++) {
        if (goalPoints[cnt].x != -1 && goalPoints[cnt].y != -1) {
            pGoals[nGoals++] = goalPoints[cnt];
        }
    }
    m_pGoals = pGoals;
    m_nGoals = nGoals;
    // Frees the goals on each way out from here on, so that no pointer to them outlives the
    // search.
    struct SGoalsGuard {
        CPathSearch* p;
        ~SGoalsGuard()
        {
            delete[] p->m_pGoals;
            p->m_pGoals = nullptr;
            p->m_nGoals = 0;
        }
    } goalsGuard { this };

    // 3. A fresh walk, the pool, an empty open list and node grid.
    ClearPath();
    // The order matters: the heap is sized by the pool's capacity, which EnsurePool may just have
    // raised.
    if (!EnsurePool(maxNodeLimit) || !m_openList.Reserve(s_nPoolCapacity)) {
        return -1;
    }
    m_openList.Clear();
    // Entries from the last search point to nodes that are about to be reused or have been freed.
    // The caller's grid must hold MAX_NODES pointers.
    std::memset(m_pListGrid, 0, sizeof(CPathNode*) * static_cast<size_t>(MAX_NODES));

    // 4. The start node.
    CPathNode* pStart = &s_pPool[0];
    pStart->m_pParent = nullptr;
    pStart->m_nHeapPos = 0;
    pStart->m_index = GridIndex(startPoint->x, startPoint->y);
    pStart->m_g = 0;
    // If all goal entries were empty the estimate is 0, so the start passes for a goal and the
    // result is 1 with a walk of one cell.
    pStart->m_f = Estimate(pStart->m_index);
    pStart->m_bInOpen = FALSE;
    m_pListGrid[pStart->m_index] = pStart;
    m_openList.Insert(pStart);
    CPathNode* pBest = pStart;
    LONG nNodes = 0;

    // 5. Expand the lowest f until a goal, the limits, an empty list or a stale request.
    for (;;) {
        // A stale request still gets the walk to the best cell so far, with the result 0.
        if (pRequest != nullptr && pRequest->m_serviceState.load() == CSearchRequest::STATE_STALE) {
            break;
        }
        if (m_openList.IsEmpty()) {
            break;
        }
        // The flag is read again on each pass, so the limit can change in mid-search. With limits
        // 1000 and 4000, a search at 2500 nodes stops on the next pass once the flag is cleared.
        // Without a flag the larger limit holds.
        const BOOL bExtended = m_pExtendedSearch == nullptr || m_pExtendedSearch->load() != 0;
        const LONG nLimit = bExtended ? maxNodeLimit : minNodeLimit;
        if (!(nNodes < minNodeLimit || (bExtended && nNodes < maxNodeLimit))) {
            break;
        }
        CPathNode* pCurrent = m_openList.RemoveTop();
        // f less g is the estimate, so equality means that the node lies on a goal.
        if (pCurrent->m_f == pCurrent->m_g) {
            pCurrent->m_bInOpen = FALSE;
            return ExtractPath(pCurrent, pSearchBitmap, bBumpableCost) ? 1 : -1;
        }
        const CPoint cell = GridCell(pCurrent->m_index);
        for (LONG dy = -1; dy <= 1; dy++) {
            // Rows: beyond the bottom edge never; beyond the top edge when not on the bottom edge.
            if (dy == 1 && cell.y == grid.bottom) {
                continue;
            }
            if (dy == -1 && cell.y != grid.bottom && cell.y == grid.top) {
                continue;
            }
            for (LONG dx = -1; dx <= 1; dx++) {
                if (dx == 0 && dy == 0) {
                    continue;
                }
                if (dx == -1 && cell.x == grid.left) {
                    continue;
                }
                if (dx == 1 && cell.x != grid.left && cell.x == grid.right) {
                    continue;
                }
                const CPoint next(cell.x + dx, cell.y + dy);
                const BYTE c = pSearchBitmap->GetSnapshotCost(next, bBumpableCost);
                if (c == COST_IMPASSABLE) {
                    continue;
                }
                // A step is charged by the cell it enters: a diagonal step into a cell of cost 3
                // adds three times COST_DIAGONAL.
                const LONG g = pCurrent->m_g + (dx != 0 && dy != 0 ? COST_DIAGONAL : COST_ORTHOGONAL) * c;
                const LONG index = GridIndex(next.x, next.y);
                CPathNode* pNode = m_pListGrid[index];
                // A cell already known is taken up again only for a strictly cheaper way. An
                // expanded node can return to the open list like this.
                if (pNode != nullptr && g >= pNode->m_g) {
                    continue;
                }
                // The counter is also the pool index of a new node. It rises for cheaper ways to
                // known cells too, which leaves some slots unused, and staying below nLimit keeps
                // it inside the pool.
                nNodes++;
                if (nNodes >= nLimit) {
                    continue;
                }
                if (pNode == nullptr) {
                    pNode = &s_pPool[nNodes];
                    pNode->m_index = index;
                    pNode->m_bInOpen = FALSE;
                    pNode->m_nHeapPos = 0;
                    m_pListGrid[index] = pNode;
                }
                pNode->m_g = g;
                pNode->m_f = g + Estimate(index);
                pNode->m_pParent = pCurrent;
                if (!pNode->m_bInOpen) {
                    m_openList.Insert(pNode);
                }
            }
        }
        // The smallest estimate among the expanded nodes decides where a failed search leads; on a
        // tie the earlier node stays.
        if (pCurrent->m_f - pCurrent->m_g < pBest->m_f - pBest->m_g) {
            pBest = pCurrent;
        }
        pCurrent->m_bInOpen = FALSE;
    }

    // 6. No goal reached: the walk to the closest cell.
    return ExtractPath(pBest, pSearchBitmap, bBumpableCost) ? 0 : -1;
}

// The parent chain runs from the end back to the start, so it is counted first and then written
// from the back, which puts the start at index 0.
BOOL CPathSearch::ExtractPath(CPathNode* pEnd, CSearchBitmap* pSearchBitmap, BOOL bBumpableCost)
{
    if (pEnd == nullptr || pSearchBitmap == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "startNode != NULL && pSearchBitmap != NULL", NULL);
        return FALSE;
    }
    LONG n = 0;
    for (const CPathNode* p = pEnd; p != nullptr; p = p->m_pParent) {
        n++;
    }
    m_pPath = new (std::nothrow) LONG[static_cast<size_t>(n)];
    if (m_pPath == nullptr) {
        m_nPath = 0;
        return FALSE;
    }
    m_nPath = n;
    // The smoothing below compares the last two cells, so a walk of one cell has to leave here.
    if (n == 1) {
        m_pPath[0] = pEnd->m_index;
        return TRUE;
    }
    if (!m_bSmooth) {
        LONG j = n - 1;
        for (const CPathNode* p = pEnd; p != nullptr; p = p->m_pParent) {
            m_pPath[j--] = p->m_index;
        }
        return TRUE;
    }

    // Smoothing: the raw walk is kept beside m_pPath, in which dropped waypoints become -1.
    LONG* pRaw = new (std::nothrow) LONG[static_cast<size_t>(n)];
    if (pRaw == nullptr) {
        ClearPath();
        return FALSE;
    }
    {
        LONG j = n - 1;
        for (const CPathNode* p = pEnd; p != nullptr; p = p->m_pParent) {
            pRaw[j] = p->m_index;
            m_pPath[j] = p->m_index;
            j--;
        }
    }
    // Positions in pRaw, from the end of the walk towards the start: the anchor of the line to
    // try, the corner between, and the newest point; -1 means none. Each shift makes the middle
    // one the next anchor.
    LONG pivots[3] = { -1, -1, n - 1 };
    auto shift = [&pivots](LONG next) {
        pivots[0] = pivots[1];
        pivots[1] = pivots[2];
        pivots[2] = next;
    };
    LONG direction = pRaw[n - 2] - pRaw[n - 1];
    BYTE cost = pSearchBitmap->GetSnapshotCost(GridCell(pRaw[n - 1]), bBumpableCost);
    for (LONG j = n - 2; j >= 0; j--) {
        const LONG step = pRaw[j] - pRaw[j + 1];
        // A changed index difference means a turn. With 10 cells and turns found at j 5 and 1, the
        // pivots become 9, 5, 3 at the second turn, and a line from cell 9 to cell 3 is tried.
        if (step != direction) {
            direction = step;
            shift(j + 2);
            SmoothSegment(pRaw, pivots[0], pivots[1], pivots[2], cost, pivots, pSearchBitmap, bBumpableCost);
            pivots[2] = j;
        }
        const BYTE c = pSearchBitmap->GetSnapshotCost(GridCell(pRaw[j]), bBumpableCost);
        // The segment ends at j + 1, the last cell of the old cost. Clearing the middle pivot
        // leaves the next shift without an anchor, so no line is drawn across the change of cost.
        if (c != cost) {
            shift(j + 1);
            SmoothSegment(pRaw, pivots[0], pivots[1], pivots[2], cost, pivots, pSearchBitmap, bBumpableCost);
            cost = c;
            pivots[1] = -1;
            pivots[2] = j;
        }
    }
    // The start of the walk closes the last segment, which no turn or change of cost would do.
    shift(0);
    SmoothSegment(pRaw, pivots[0], pivots[1], pivots[2], cost, pivots, pSearchBitmap, bBumpableCost);
    delete[] pRaw;
    return TRUE;
}

// Tries to replace the cells between a and c, where a is the greater index, by a straight line
// over cells of cost k. On success pivots[1] becomes a, so the next try stretches the line from
// the same anchor; otherwise it stays at b and the next try starts there. The cells a and c are
// never marked, so both ends of the walk survive.
void CPathSearch::SmoothSegment(const LONG* pRaw, LONG a, LONG b, LONG c, BYTE k, LONG* pivots,
    CSearchBitmap* pSearchBitmap, BOOL bBumpableCost)
{
    // Without an anchor there is no line, and two stretches of at most 3 steps each are not worth
    // one: 9, 7, 5 is left alone, 9, 5, 3 is tried.
    if (a == -1 || (a - b <= 3 && b - c <= 3)) {
        return;
    }
    const CPoint P = GridCell(pRaw[a]);
    const CPoint Q = GridCell(pRaw[c]);
    const LONG dx = Q.x - P.x;
    const LONG dy = Q.y - P.y;
    const LONG adx = std::labs(static_cast<long>(dx));
    const LONG ady = std::labs(static_cast<long>(dy));
    // Ends on one row, column or diagonal keep their waypoints, but a remains the anchor.
    if (dx == 0 || dy == 0 || adx == ady) {
        pivots[1] = a;
        return;
    }
    const LONG nSteps = a - c;
    // The line needs as many steps as the walk. That holds when the walk moves one column, or in
    // the other branch one row, at each step; a walk with a longer detour is left as it is.
    if (adx == nSteps) {
        // Starts at the middle of the cell, scaled by adx to stay in whole numbers. From (2, 3) to
        // (10, 5) acc starts at 28 and grows by 2: step 1 gives 30 / 8, row 3, step 2 gives 32 /
        // 8, row 4, and step 6 gives 40 / 8, row 5.
        LONG acc = ((2 * P.y + 1) * adx) / 2;
        const LONG sx = dx > 0 ? 1 : -1;
        for (LONG s = 1; s < nSteps; s++) {
            acc += dy;
            const CPoint cell(P.x + s * sx, acc / adx);
            // One cell of another cost, dearer or cheaper, rejects the whole line before anything
            // has been marked.
            if (pSearchBitmap->GetSnapshotCost(cell, bBumpableCost) != k) {
                return;
            }
        }
    } else if (ady == nSteps) {
        LONG acc = ((2 * P.x + 1) * ady) / 2;
        const LONG sy = dy > 0 ? 1 : -1;
        for (LONG s = 1; s < nSteps; s++) {
            acc += dx;
            const CPoint cell(acc / ady, P.y + s * sy);
            if (pSearchBitmap->GetSnapshotCost(cell, bBumpableCost) != k) {
                return;
            }
        }
    } else {
        return;
    }
    // For a 9 and c 3 this marks cells 4 to 8, including points that an earlier, shorter line had
    // kept as its end.
    for (LONG j = c + 1; j < a; j++) {
        m_pPath[j] = -1;
    }
    pivots[1] = a;
}
