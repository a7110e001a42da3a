// CTiledObject: a group of map tiles and wall polygons of the area that shows one of two states,
// bound to one entry of the door table of the area's WED. Doors embed one (state 1 open, 2
// closed); CGameTiledObject is the stand-alone kind.
//
// State 1 shows the entry's primary tiles with its first polygon list active and the second
// inactive; state 2 the alternate tiles with the lists the other way round. The object keeps only
// the requested state; Update applies it to the tiles and polygons at the area's next render.
//
// The WED's entries, cells, lookups and polygons are reached only through its bounded accessors:
// a name that no entry has leaves m_nEntry -1 (one log line); cells and polygons outside their
// tables are skipped with one log line per object.
//
// Threads: m_nState is written on the game loop (doors and tiled objects under their deny) and
// read by Update on the main thread inside the area's render: a relaxed atomic. Init, SetWED and
// Update run while the area's m_critSect is held.
#pragma once

#include <atomic>
#include <vector>

#include "CAreaFile.h"
#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"

class COmnara;
class CResWED;

class CGameArea;

class CTiledObject {
public:
    static constexpr WORD STATE_PRIMARY = 1;
    static constexpr WORD STATE_SECONDARY = 2;

    CTiledObject();

    // Binds to the entry named resRef of pResWed, keeps the list node and the requested state;
    // the tiles show state 1 until the next Update.
    void Init(CResWED* pResWed, const CResRef& resRef, POSITION pos, WORD state);
    // Binds again to a new WED of the area (day or night); the next Update re-applies m_nState.
    void SetWED(CResWED* pResWed);
    // Applies the requested state to the tiles (through pViewport's tile set) and polygons.
    void Update(COmnara* pViewport);
    // Joins the area's list of tiled objects (under the area's m_critSect) and binds to the entry
    // named resRef of the area's WED with the requested state (Init).
    void AddToArea(CGameArea* pArea, const CResRef& resRef, WORD state);
    // Leaves the area's list of tiled objects (under the area's m_critSect); nothing when not on it
    // or without an area.
    void RemoveFromArea(CGameArea* pArea);
    // Switches the requested state between 1 and 2.
    void Toggle();
    // Clears (bActive) or sets the inactive bit of every polygon of the entry's first or second list.
    void SetPolygonsActive1(LONG nEntry, BOOL bActive);
    void SetPolygonsActive2(LONG nEntry, BOOL bActive);

    // The search cells nCount from dwStart of an area's vertex section (nVertices points of 4 bytes
    // at pVertices), for the owners' cell lists. A range that leaves the section gives no cells
    // and one log line naming the area, the object and the start.
    static std::vector<CPoint> ReadCells(const char* szArea, const char* szObject, const BYTE* pVertices,
        DWORD nVertices, DWORD dwStart, WORD nCount);
    // The cells as the record's points.
    static std::vector<CPoint16> ToPoints(const std::vector<CPoint>& cells);

    WORD GetState() const { return m_nState.load(std::memory_order_relaxed); }
    void SetState(WORD state) { m_nState.store(state, std::memory_order_relaxed); }

    LONG m_nEntry;
    CResWED* m_pResWed;
    std::atomic<WORD> m_nState;
    WORD m_nCurrentState;
    POSITION m_posList;
    CResRef m_resRef;

private:
    // m_nEntry from the WED's door table (-1 with one log line when no entry has the name).
    void FindEntry();
};
