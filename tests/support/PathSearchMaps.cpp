// PathSearchMaps: search maps made in memory for the path-search tests.
#include "PathSearchMaps.h"

#include <cstdlib>
#include <cstring>

#include "CPathSearch.h"
#include "CSearchBitmap.h"

void MakeSearchMap(CSearchBitmap& map, LONG nWidth, LONG nHeight, BYTE nCode)
{
    // Both sides are widened before multiplying, so the product is not cut to the range of LONG.
    // Negative sizes are not allowed.
    const std::vector<BYTE> aValues(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), nCode);
    map.InitFromValues(map.m_pArea, aValues.data(), nWidth, nHeight, 4);
}

// The first row sets the width. Shorter rows leave their missing cells at code 0 and longer ones
// are cut: "111" above "1" gives a 3 x 2 map whose second row is 1, 0, 0. No rows give a 0 x 0
// map.
void MakeSearchMap(CSearchBitmap& map, const std::vector<std::string>& aRows)
{
    const LONG nHeight = static_cast<LONG>(aRows.size());
    const LONG nWidth = nHeight > 0 ? static_cast<LONG>(aRows[0].size()) : 0;
    MakeSearchMap(map, nWidth, nHeight, 0);
    for (LONG y = 0; y < nHeight; y++) {
        for (LONG x = 0; x < nWidth && x < static_cast<LONG>(aRows[y].size()); x++) {
            // strtol needs a terminated string, hence the second char. 'A' gives 10, and a
            // character that is no hex digit gives 0.
            const char sz[2] = { aRows[y][x], 0 };
            SetSearchCell(map, x, y, static_cast<BYTE>(std::strtol(sz, nullptr, 16)));
        }
    }
}

void SetSearchCell(CSearchBitmap& map, LONG x, LONG y, BYTE nCode)
{
    if (x >= 0 && y >= 0 && x < map.m_gridSquareDimensions.cx && y < map.m_gridSquareDimensions.cy) {
        // Cells are stored row by row: in a map 30 wide, cell (2, 5) is index 152. Cells outside
        // the map are ignored.
        map.m_pTerrain[y * map.m_gridSquareDimensions.cx + x] = nCode;
    }
}

// Parts outside the map are skipped by SetSearchCell, and corners given in reverse order set
// nothing.
void SetSearchRect(CSearchBitmap& map, LONG x0, LONG y0, LONG x1, LONG y1, BYTE nCode)
{
    for (LONG y = y0; y <= y1; y++) {
        for (LONG x = x0; x <= x1; x++) {
            SetSearchCell(map, x, y, nCode);
        }
    }
}

std::vector<BYTE> PathTestTable()
{
    std::vector<BYTE> table(CSearchBitmap::DEFAULT_TERRAIN_TABLE, CSearchBitmap::DEFAULT_TERRAIN_TABLE + 16);
    // This changes a copy; the shared default table stays as it is.
    table[2] = 10;
    return table;
}

void SnapshotFor(CSearchBitmap& map, const BYTE* pTable, BYTE* pSnapshot, BYTE nEA, BYTE nSize)
{
    map.SnapshotDynamicCost(pTable, pSnapshot, nEA, nSize);
}

std::vector<CPoint> WalkCells(const LONG* pPath, LONG nPath)
{
    std::vector<CPoint> aCells;
    for (LONG i = 0; i < nPath; i++) {
        aCells.push_back(CPathSearch::GridCell(pPath[i]));
    }
    return aCells;
}

std::string CellsText(const std::vector<CPoint>& aCells)
{
    std::string s;
    // A space goes before each cell but the first, and an empty walk gives an empty string.
    for (const CPoint& c : aCells) {
        if (!s.empty()) {
            s += ' ';
        }
        s += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    }
    return s;
}

std::string WalkText(const LONG* pPath, LONG nPath) { return CellsText(WalkCells(pPath, nPath)); }
