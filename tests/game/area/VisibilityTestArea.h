// VisibilityTestArea: an area with a grid sized from its pixel size and a search map of terrain
// codes given cell by cell, for the visibility map's tests.
#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "CGameArea.h"
#include "CVisibilityMap.h"

class VisibilityTestArea {
public:
    // The default sight table: codes 0, 10 and 13 block sight.
    static const BYTE SIGHT_TABLE[16];

    // An area of nAreaX x nAreaY pixels whose search map has nCellsX x nCellsY cells of code.
    VisibilityTestArea(LONG nAreaX, LONG nAreaY, LONG nCellsX, LONG nCellsY, BYTE code, WORD areaType = 0);
    ~VisibilityTestArea();

    // Sets one cell's terrain code / marks it as an opaque door cell. Before Init.
    void SetCode(LONG x, LONG y, BYTE code);
    void MarkOpaqueDoor(LONG x, LONG y);
    // Builds the search map from the codes and initialises the visibility map.
    void Init();

    CGameArea& Area() { return *m_pArea; }
    CVisibilityMap& Map() { return m_pArea->m_visibility; }

    // The tiles (x, y) whose word holds every bit of mask.
    std::set<std::pair<LONG, LONG>> TilesWith(WORD mask);

private:
    std::unique_ptr<CGameArea> m_pArea;
    LONG m_nCellsX;
    LONG m_nCellsY;
    std::vector<BYTE> m_codes;
    std::vector<BYTE> m_doors;
};
