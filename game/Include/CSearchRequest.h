// CSearchRequest: one walk that a creature asks the path-search thread to plan: where from, where to
// (target points in area pixels and target objects), with which terrain table and footprint, and,
// once served, the outcome.
//
// Ownership: the creature that made it while it is not queued; the game object's search lists while
// queued; the creature again once served. A stale request (abandoned by its creature) belongs to the
// path-search thread, which deletes it.
//
// Threads: m_serviceState changes under the game object's search lock (COmnGame::m_searchLock); it is
// an atomic because the running search polls it without the lock. The other fields are written by
// the creature before it queues the request and read by the thread while it serves it.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CPoint.h"

class CSearchBitmap;

class CSearchRequest {
public:
    // Values of m_serviceState.
    static constexpr BYTE STATE_WAITING = 0;
    static constexpr BYTE STATE_SEARCHING = 1;
    static constexpr BYTE STATE_NO_GOAL = 2;
    static constexpr BYTE STATE_DONE = 3;
    static constexpr BYTE STATE_STALE = 4;
    static constexpr BYTE STATE_FAILED = 5;

    // Values of m_nPriority: front requests search from the requester's cell with m_nMinNodes /
    // m_nMaxNodes; the others from m_startPoint with m_nMinNodesBack / m_nMaxNodesBack.
    static constexpr BYTE PRIORITY_FRONT = 0;
    static constexpr BYTE PRIORITY_CONTINUE = 1;
    static constexpr BYTE PRIORITY_BACKGROUND = 2;

    // The initial values; the node limits come from the "Path Search Nodes" figures.
    CSearchRequest();
    // Copies the search's description (arrays deep; a count stays 0 when its copy cannot be
    // allocated), not its state: waiting, no delay, no retry, priority 0, no start point, no result.
    CSearchRequest(const CSearchRequest& other);
    CSearchRequest& operator=(const CSearchRequest&) = delete;
    ~CSearchRequest();

    // Replace the owned arrays with copies of n entries (n = 0 frees them); FALSE and count 0 when
    // the copy cannot be allocated.
    BOOL SetTargetPoints(const CPoint* pPoints, BYTE n);
    BOOL SetTargetIds(const LONG* pIds, BYTE n);
    BOOL SetGroupIds(const LONG* pIds, BYTE n);

    std::atomic<BYTE> m_serviceState;
    BYTE m_nDelay;
    BOOL m_bRetry;
    BYTE m_nEA;
    BYTE m_nGroupIds;
    BYTE m_nTargetIds;
    BYTE m_nTargetPoints;
    BOOL m_bRemoveSelf;
    BYTE m_nPriority;
    CSearchBitmap* m_pSearchBitmap;
    BYTE m_terrainTable[16];
    LONG m_bSmooth;
    BOOL m_bFirstPointOnly;
    LONG m_sourceId;
    CPoint m_startPoint;
    LONG* m_pGroupIds;
    LONG* m_pTargetIds;
    CPoint* m_pTargetPoints;
    LONG m_nMinNodes;
    LONG m_nMaxNodes;
    LONG m_nMinNodesBack;
    LONG m_nMaxNodesBack;
    BOOL m_bBumpableCost;
    // FindPath's result: 1 reached, 0 partial, -1 out of memory.
    SHORT m_nResult;
    // The walk: m_nPath grid indices (32-bit: a walk on the largest map may pass 32,767 cells).
    LONG m_nPath;
    LONG* m_pPath;
};
