// CPathSearch: the A* search over a snapshot of an area's search map, from one start cell to the
// nearest of several goal cells, bounded by node counts, with the walk thinned where a straight line
// over ground of one cost allows (smoothing).
//
// Cells are addressed by a grid index (319 - y) * 320 + x (rows counted from the bottom); -1 is no
// cell. The nodes come from one pool shared by every instance; the first instance constructed reads
// [Program Options] "Path Search Nodes" and sizes the pool, the last one destroyed frees it.
//
// Threads: there is one instance, owned by the game object and used only by the path-search thread,
// one search at a time. The request being served and the extended-search flag are polled without a
// lock once per expanded node (both are atomics written under the game object's search lock).
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

class CSearchBitmap;
class CSearchRequest;

// One node per cell reached by a search.
struct CPathNode {
    // The node from which this one was last reached (null for the start).
    CPathNode* m_pParent;
    // Position in the open list's heap (1-based; 0 when not in it).
    LONG m_nHeapPos;
    LONG m_index;
    LONG m_g;
    LONG m_f;
    BYTE m_bInOpen;
};

// The open list: a binary min-heap on f over node pointers. On equal f the node with the greater g
// (nearer a goal) rises, and a newcomer with equal f and g rises above the older node; removal
// never exchanges nodes of equal f. The counts are 32-bit (a search reaches up to 102,400 nodes).
class CPathOpenList {
public:
    CPathOpenList();
    ~CPathOpenList();

    CPathOpenList(const CPathOpenList&) = delete;
    CPathOpenList& operator=(const CPathOpenList&) = delete;

    // Room for nCapacity nodes; FALSE (nothing kept) when it cannot be allocated.
    BOOL Reserve(LONG nCapacity);
    void Clear();
    BOOL IsEmpty() const { return m_nCount == 0; }
    LONG GetCount() const { return m_nCount; }
    // Number of levels of the complete tree (0 when empty).
    LONG GetLevels() const;
    CPathNode* Top() const { return m_nCount > 0 ? m_pHeap[1] : nullptr; }
    // Sets the node's in-open flag and places it by the rule above.
    void Insert(CPathNode* pNode);
    // Takes the root out (the in-open flag is left to the caller).
    CPathNode* RemoveTop();

private:
    void Swap(LONG a, LONG b);

    // m_pHeap[1..m_nCount]; entry 0 unused.
    CPathNode** m_pHeap;
    LONG m_nCapacity;
    LONG m_nCount;
};

class CPathSearch {
public:
    // The largest search map and the search cell in pixels.
    static constexpr LONG GRID_ACTUALX = 320;
    static constexpr LONG GRID_ACTUALY = 320;
    static constexpr LONG GRID_SQUARE_SIZEX = 16;
    static constexpr LONG GRID_SQUARE_SIZEY = 12;
    // A terrain cost that cannot be entered.
    static constexpr BYTE COST_IMPASSABLE = 255;
    // No search takes more nodes than this (the cells of the largest map).
    static constexpr LONG MAX_NODES = GRID_ACTUALX * GRID_ACTUALY;
    // Step costs per unit of terrain cost.
    static constexpr LONG COST_ORTHOGONAL = 5;
    static constexpr LONG COST_DIAGONAL = 7;
    // "Path Search Nodes" default and its accepted range.
    static constexpr LONG NODES_DEFAULT = 32000;
    static constexpr LONG NODES_MIN = 2000;
    static constexpr LONG NODES_MAX = 400000;

    // pListGrid: 320 x 320 node pointers, allocated by the caller ("pListGrid != NULL").
    // pExtendedSearch: the game object's flag that lets a search go on to its maximum node limit
    // (null: always allowed).
    explicit CPathSearch(CPathNode** pListGrid, const std::atomic<LONG>* pExtendedSearch = nullptr);
    ~CPathSearch();

    CPathSearch(const CPathSearch&) = delete;
    CPathSearch& operator=(const CPathSearch&) = delete;

    // Searches from startPoint to the nearest of the goal cells (entries with a -1 coordinate are
    // empty). 1: a goal was reached; 0: the search ended without one (the walk leads to the cell
    // with the lowest estimate); -1: out of memory. The walk stays in m_pPath. pRequest (may be
    // null) stops the search once it turns stale. gridVirtual null means cells 0..319 both ways.
    SHORT FindPath(const CPoint* startPoint, const CPoint* goalPoints, SHORT nGoalPoints, LONG minNodeLimit,
        LONG maxNodeLimit, CSearchBitmap* pSearchBitmap, const CSearchRequest* pRequest, BOOL bBumpableCost,
        const CRect* gridVirtual);
    // Hands the walk to the caller (delete[]): the grid indices without the dropped waypoints, from
    // the start cell to the end cell; *nSteps gets its length. The search forgets it.
    LONG* TakePath(LONG* nSteps);
    void ClearPath();

    // Grid index of a cell and back.
    static LONG GridIndex(LONG x, LONG y) { return (GRID_ACTUALY - 1 - y) * GRID_ACTUALX + x; }
    static CPoint GridCell(LONG index)
    {
        return CPoint(index % GRID_ACTUALX, GRID_ACTUALY - 1 - index / GRID_ACTUALX);
    }

    // The figures of the node setting: N, N / 4, N / 10, N / 2 (read by the first instance).
    static LONG GetNodeSetting() { return s_nNodes; }
    static LONG GetNodeQuarter() { return s_nNodesQuarter; }
    static LONG GetNodeTenth() { return s_nNodesTenth; }
    static LONG GetNodeHalf() { return s_nNodesHalf; }
    // Nodes the pool holds now.
    static LONG GetPoolCapacity() { return s_nPoolCapacity; }

    BOOL m_bSmooth;
    CPathNode** m_pListGrid;
    CPathOpenList m_openList;
    LONG* m_pPath;
    LONG m_nPath;
    LONG m_nPathPosition;

private:
    // Makes the pool hold at least nNodes nodes; FALSE when it cannot.
    static BOOL EnsurePool(LONG nNodes);
    // The estimate from a grid index to the nearest goal.
    LONG Estimate(LONG index) const;
    // The walk ending at pEnd into m_pPath (smoothed when m_bSmooth); FALSE when out of memory.
    BOOL ExtractPath(CPathNode* pEnd, CSearchBitmap* pSearchBitmap, BOOL bBumpableCost);
    // The smoothing's segment rule over pivots a > b > c of the raw walk with run cost k.
    void SmoothSegment(const LONG* pRaw, LONG a, LONG b, LONG c, BYTE k, LONG* pivots,
        CSearchBitmap* pSearchBitmap, BOOL bBumpableCost);

    const std::atomic<LONG>* m_pExtendedSearch;
    // Goals of the running search as cells (x, y); entries of an empty goal are skipped.
    CPoint* m_pGoals;
    LONG m_nGoals;

    static CPathNode* s_pPool;
    static LONG s_nPoolCapacity;
    static LONG s_nInstances;
    static LONG s_nNodes;
    static LONG s_nNodesQuarter;
    static LONG s_nNodesTenth;
    static LONG s_nNodesHalf;
};
