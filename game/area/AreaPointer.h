// Helpers shared by the area's pointer code (the mouse handlers and the tick's pointer steps).
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "COmnara.h"

class CGameArea;
class COmnCursor;
class COmnGame;
class CScreenWorld;

namespace AreaPointer {

// A press or release closer than this in x and in y is a click.
constexpr LONG CLICK_SIZE = 9;
// The search map's and the fog map's cell sizes in area pixels.
constexpr LONG CELL_WIDTH = 16;
constexpr LONG CELL_HEIGHT = 12;
constexpr LONG FOG_TILE = 32;
// Cursor numbers the area chooses.
constexpr INT CURSOR_ARROW = 0;
constexpr INT CURSOR_WALK = 4;
constexpr INT CURSOR_BLOCKED = 6;
constexpr INT CURSOR_FORMATION = 8;
constexpr INT CURSOR_POINT_ACTION = 16;
constexpr INT CURSOR_TARGET = 20;
constexpr INT CURSOR_TRAVEL = 34;
constexpr INT CURSOR_SCROLL = 100;
constexpr INT CURSOR_TOOLTIP = 101;
constexpr INT CURSOR_ITEM = 102;

COmnGame* Game();
COmnCursor* Cursor();
CScreenWorld* WorldScreen();
// The cursor shown now (-1 without a cursor object).
INT CurrentCursor();
// Shows a cursor (nothing without a cursor object).
void SetCursor(INT nCursor, INT nNumber = -1);
// The shift and control keys of the world screen.
BOOL ShiftKey();
BOOL CtrlKey();
// The point lies in the rectangle, left and top inclusive.
inline BOOL InRect(const CRect& r, const CPoint& pt) { return r.PtInRect(pt); }

// The area point under a screen point of the viewport; (-1, -1) outside it (left and top
// inclusive, right and bottom exclusive: the viewport's own transform also takes its right and
// bottom edges, which can name the pixel just past the area).
inline CPoint AreaPointUnder(COmnara& viewport, const CPoint& screenPt)
{
    CPoint a(-1, -1);
    if (InRect(viewport.rViewPort, screenPt)) {
        viewport.ScreenToWorld(a, screenPt);
    }
    return a;
}
// The fog tile under an area point is explored (FALSE outside the map).
BOOL TileExplored(CGameArea* pArea, const CPoint& areaPt);
// The search map's cost of the cell under an area point with the area's walking table, and its
// terrain code (255 and code 0 outside the map).
BYTE CellCost(CGameArea* pArea, const CPoint& areaPt, SHORT* pTerrainCode);
// Test hooks: when set, the two map queries above answer through them instead of the area's
// visibility map (explored bit of the 32 x 32 tile) and search map (GetCost of the 16 x 12 cell
// with the area's walking table), so that the pointer tests can lay out fog and terrain directly.
extern BOOL (*s_pfnTileExplored)(CGameArea* pArea, const CPoint& areaPt);
extern BYTE (*s_pfnCellCost)(CGameArea* pArea, const CPoint& areaPt, SHORT* pTerrainCode);
// Ends the pending action's targeting mode: no action, mode 0, no picks, no pending button.
void EndTargetMode(COmnGame* pGame);
// Forgets the party's last move order, so that the next click on the same ground orders again.
void ForgetLastMove(COmnGame* pGame);
// The number of party members in the selection group.
INT GroupCount(COmnGame* pGame);

} // namespace AreaPointer
