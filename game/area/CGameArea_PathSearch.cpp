// CGameArea: the goals of a path search (run on the path-search thread over its snapshot).
#include "CGameArea.h"

#include <cstdlib>

#include "CPathSearch.h"

BOOL CGameArea::AdjustGoalPoint(LONG startX, LONG startY, CPoint* pGoal, BOOL bBumpableCost, SHORT maxSteps)
{
    // 64-bit: a goal from far outside the map must not overflow the fixed point.
    const long long gx = pGoal->x;
    const long long gy = pGoal->y;
    if (gx == startX && gy == startY) {
        return FALSE;
    }
    // The line from the goal toward the start in 1/1024 cells: one whole cell per step along the
    // longer axis.
    const long long adx = std::llabs(startX - gx);
    const long long ady = std::llabs(startY - gy);
    long long stepX;
    long long stepY;
    if (ady < adx) {
        stepX = startX > gx ? 1024 : -1024;
        stepY = ((startY - gy) * 1024) / adx;
    } else {
        stepY = startY > gy ? 1024 : -1024;
        stepX = ((startX - gx) * 1024) / ady;
    }
    long long posX = gx * 1024 + 512;
    long long posY = gy * 1024 + 512;
    for (SHORT nStep = 0; nStep < maxSteps; nStep++) {
        const long long cellX = posX >> 10;
        const long long cellY = posY >> 10;
        if (cellX == startX && cellY == startY) {
            break;
        }
        // Beyond the LONG range nothing can be entered (and the map is far smaller).
        if (cellX < -0x7FFFFFFFLL || cellX > 0x7FFFFFFFLL || cellY < -0x7FFFFFFFLL || cellY > 0x7FFFFFFFLL) {
            posX += stepX;
            posY += stepY;
            continue;
        }
        const CPoint cell(static_cast<LONG>(cellX), static_cast<LONG>(cellY));
        if (m_search.GetSnapshotCost(cell, bBumpableCost) != CPathSearch::COST_IMPASSABLE) {
            *pGoal = cell;
            return TRUE;
        }
        posX += stepX;
        posY += stepY;
    }
    return FALSE;
}
