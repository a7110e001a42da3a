// CGameArea: lines of sight, straight walks and the occupancy marks.
//
// The lines work on the live search map and the visibility map without their locks: they run on
// the game-loop thread, the only writer of the marks they read.
#include "CGameArea.h"

#include <cmath>

#include "TsAssert.h"

namespace {

// The default range of CheckLOS and the fixed range of CheckWalkable, in pixels.
constexpr LONG kDefaultRange = 448;
constexpr LONG kTileSize = 32;

inline LONG Abs(LONG n) { return n < 0 ? -n : n; }

// Division rounding toward minus infinity: a point left of or above the area lies in a cell
// outside the map, never in cell 0.
inline LONG FloorDiv(LONG a, LONG b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The search cell of a pixel point.
inline CPoint CellOf(const CPoint& pt)
{
    return CPoint(FloorDiv(pt.x, CSearchBitmap::GRID_SQUARE_SIZEX), FloorDiv(pt.y, CSearchBitmap::GRID_SQUARE_SIZEY));
}

// The fog tile of a pixel point.
inline LONG TileOf(LONG v) { return FloorDiv(v, 32); }

// A walk from cell to cell in fixed point with 10 fraction bits: the major axis moves one cell a
// step, the minor one by its share; the walk starts at the centre of the first cell and reaches
// the last after max(|dx|, |dy|) steps.
class CCellLine {
public:
    CCellLine(const CPoint& from, const CPoint& to)
        : m_x(from.x * 1024 + 512)
        , m_y(from.y * 1024 + 512)
    {
        const LONG dx = to.x - from.x;
        const LONG dy = to.y - from.y;
        if (Abs(dy) < Abs(dx)) {
            m_stepX = dx > 0 ? 1024 : -1024;
            m_stepY = dy * 1024 / Abs(dx);
            m_nSteps = Abs(dx);
        } else if (dy != 0) {
            m_stepY = dy > 0 ? 1024 : -1024;
            m_stepX = dx * 1024 / Abs(dy);
            m_nSteps = Abs(dy);
        } else {
            m_stepX = 0;
            m_stepY = 0;
            m_nSteps = 0;
        }
    }
    CPoint Cell() const { return CPoint(m_x >> 10, m_y >> 10); }
    void Step()
    {
        m_x += m_stepX;
        m_y += m_stepY;
    }
    // The number of steps that lead to the last cell.
    LONG Steps() const { return m_nSteps; }

private:
    LONG m_x;
    LONG m_y;
    LONG m_stepX;
    LONG m_stepY;
    LONG m_nSteps;
};

} // namespace

LONGLONG CGameArea::GetSquaredDistance(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = static_cast<LONGLONG>(b.x) - a.x;
    const LONGLONG dy = static_cast<LONGLONG>(b.y) - a.y;
    return dx * dx + (dy * dy * 16) / 9;
}

BOOL CGameArea::IsTileExplored(LONG tx, LONG ty) const
{
    const CVisibilityMap& map = m_visibility;
    if (map.m_pMap == nullptr || tx < 0 || ty < 0 || tx >= map.m_nWidth || ty >= map.m_nHeight) {
        return FALSE;
    }
    const WORD w = map.m_pMap[ty * map.m_nWidth + tx];
    return (w & 0x8000) != 0;
}

BOOL CGameArea::IsTileSeen(LONG tx, LONG ty) const
{
    const CVisibilityMap& map = m_visibility;
    if (map.m_pMap == nullptr || tx < 0 || ty < 0 || tx >= map.m_nWidth || ty >= map.m_nHeight) {
        return FALSE;
    }
    const WORD w = map.m_pMap[ty * map.m_nWidth + tx];
    return (w & 0x7FFF) != 0;
}

BOOL CGameArea::CheckLOS(const CPoint& start, const CPoint& goal, const BYTE* terrainTable, BOOL bCheckVisible, SHORT range)
{
    TESSEL_ASSERT(terrainTable != NULL);
    const LONGLONG r = range == 0 ? kDefaultRange : range;
    if (start == goal) {
        return TRUE;
    }
    if (GetSquaredDistance(start, goal) > r * r) {
        return FALSE;
    }
    const CPoint startCell = CellOf(start);
    const CPoint goalCell = CellOf(goal);
    if (!m_search.IsInside(startCell.x, startCell.y) || !m_search.IsInside(goalCell.x, goalCell.y)) {
        return FALSE;
    }
    if (startCell == goalCell) {
        return TRUE;
    }
    if (bCheckVisible
        && (!IsTileExplored(TileOf(start.x), TileOf(start.y))
            || !IsTileSeen(TileOf(goal.x), TileOf(goal.y)))) {
        return FALSE;
    }
    CCellLine line(startCell, goalCell);
    for (LONG i = 0; i <= line.Steps(); i++, line.Step()) {
        const CPoint cell = line.Cell();
        if (cell == goalCell) {
            return TRUE;
        }
        SHORT nCode;
        if (m_search.GetCost(cell, terrainTable, nCode, FALSE) == CSearchBitmap::COST_IMPASSABLE) {
            return FALSE;
        }
        if (bCheckVisible
            && !IsTileExplored(cell.x * CSearchBitmap::GRID_SQUARE_SIZEX / kTileSize,
                cell.y * CSearchBitmap::GRID_SQUARE_SIZEY / kTileSize)) {
            return FALSE;
        }
    }
    // The line lands on the goal cell after its steps; this is not reached.
    return FALSE;
}

BOOL CGameArea::CheckWalkable(const CPoint& start, const CPoint& goal, const BYTE* terrainTable, BYTE nSize, BOOL bCheckVisible)
{
    TESSEL_ASSERT(terrainTable != NULL);
    if (start == goal) {
        return TRUE;
    }
    const LONGLONG d2 = GetSquaredDistance(start, goal);
    if (d2 > static_cast<LONGLONG>(kDefaultRange) * kDefaultRange) {
        return FALSE;
    }
    const CPoint startCell = CellOf(start);
    const CPoint goalCell = CellOf(goal);
    if (!m_search.IsInside(startCell.x, startCell.y) || !m_search.IsInside(goalCell.x, goalCell.y)) {
        return FALSE;
    }
    if (startCell == goalCell) {
        return TRUE;
    }
    if (bCheckVisible
        && (!IsTileExplored(TileOf(start.x), TileOf(start.y))
            || !IsTileSeen(TileOf(goal.x), TileOf(goal.y)))) {
        return FALSE;
    }
    // Steps of about 12 pixels in 1/1024 pixels; the last one lands on the goal.
    const LONG length = static_cast<LONG>(std::sqrt(static_cast<double>(d2)));
    const LONG n = (length + 11) / 12;
    const LONG stepX = (goal.x - start.x) * 1024 / n;
    const LONG stepY = (goal.y - start.y) * 1024 / n;
    LONG x = start.x * 1024;
    LONG y = start.y * 1024;
    for (LONG i = 0; i < n; i++) {
        x += stepX;
        y += stepY;
        const CPoint pt(x >> 10, y >> 10);
        if (bCheckVisible && !IsTileExplored(TileOf(pt.x), TileOf(pt.y))) {
            return FALSE;
        }
        SHORT nCode;
        if (m_search.GetCostForSize(CellOf(pt), terrainTable, nSize, nCode, TRUE) == CSearchBitmap::COST_IMPASSABLE) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CGameArea::GetPointOnLine(LONG targetX, LONG targetY, CPoint* pCell, BYTE nSize, SHORT nSteps)
{
    const CPoint target(targetX, targetY);
    if (pCell == nullptr || *pCell == target) {
        return FALSE;
    }
    CCellLine line(*pCell, target);
    for (LONG n = 0; n <= line.Steps(); n++, line.Step()) {
        const CPoint cell = line.Cell();
        if (cell == target || n >= nSteps) {
            return FALSE;
        }
        const LONG px = cell.x * CSearchBitmap::GRID_SQUARE_SIZEX + CSearchBitmap::GRID_SQUARE_SIZEX / 2;
        const LONG py = cell.y * CSearchBitmap::GRID_SQUARE_SIZEY + CSearchBitmap::GRID_SQUARE_SIZEY / 2;
        SHORT nCode;
        if (IsTileExplored(px / kTileSize, py / kTileSize)
            && m_search.GetCostForSize(cell, CSearchBitmap::DEFAULT_TERRAIN_TABLE, nSize, nCode, TRUE)
                != CSearchBitmap::COST_IMPASSABLE) {
            *pCell = cell;
            return TRUE;
        }
    }
    return FALSE;
}

namespace {

// The occupancy byte of the cell pair of a point; null outside the search map or without the map.
BYTE* OccupancyByte(BYTE* pOccupancy, const CSearchBitmap& search, const CPoint& pt)
{
    if (pOccupancy == nullptr) {
        return nullptr;
    }
    const CPoint cell = CellOf(pt);
    if (!search.IsInside(cell.x, cell.y)) {
        return nullptr;
    }
    return &pOccupancy[(cell.x + cell.y * search.m_gridSquareDimensions.cx) / 2];
}

} // namespace

void CGameArea::MarkCreatureCell(const CPoint& pt)
{
    BYTE* p = OccupancyByte(m_pCellOccupancy, m_search, pt);
    if (p != nullptr && (*p >> 4) < 15) {
        *p = static_cast<BYTE>(*p + 0x10);
    }
}

void CGameArea::UnmarkCreatureCell(const CPoint& pt)
{
    BYTE* p = OccupancyByte(m_pCellOccupancy, m_search, pt);
    if (p != nullptr && (*p >> 4) > 0) {
        *p = static_cast<BYTE>(*p - 0x10);
    }
}

BYTE CGameArea::GetCreatureCellCount(const CPoint& pt) const
{
    const BYTE* p = OccupancyByte(m_pCellOccupancy, m_search, pt);
    return p != nullptr ? static_cast<BYTE>(*p >> 4) : 0;
}
