// CGameArea: mouse input over the visible area and the group orders it gives.
//
// The handlers run on the thread that dispatches the world screen's input, serialised with the
// area tick by the world screen's lock; objects are taken on THREAD_ASYNCH.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "AreaPointer.h"
#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CVidMode.h"
#include "TsAssert.h"

using namespace AreaPointer;

namespace {

// Turns pointer presses, moves and releases over the area view into selections, object clicks,
// group moves, edge travel and view scrolling. A left press stores the picked object, a zero-size
// selection box and the drag start; moves stretch the box or refresh the shown destinations; the
// release reads that stored state, picks an action and resets the box. The right button shares the
// drag start and the formation flag with the left one. What a gesture means depends on the game's
// m_nState. A box whose left is -1 means that no left press is in progress, so a release then does
// nothing.
const CPoint NO_POINT(-1, -1);

// Both axes must stay strictly under CLICK_SIZE in either direction; a drag of exactly CLICK_SIZE
// on one axis is no longer a click.
BOOL IsClickSize(LONG dx, LONG dy) { return std::labs(dx) < CLICK_SIZE && std::labs(dy) < CLICK_SIZE; }

// The offset of a screen point in the viewport, each coordinate clamped into it.
CPoint ClampedViewOffset(const CRect& rView, const CPoint& screenPt)
{
    // The last valid offset is the size minus one. In a view 100 wide whose left is 20, screen x
    // 150 gives 130 and is clamped to 99, while x 5 gives -15 and becomes 0.
    LONG x = screenPt.x - rView.left;
    LONG y = screenPt.y - rView.top;
    x = x < 0 ? 0 : (x > rView.Width() - 1 ? rView.Width() - 1 : x);
    y = y < 0 ? 0 : (y > rView.Height() - 1 ? rView.Height() - 1 : y);
    return CPoint(x, y);
}

// One row of the edge-scroll table: the pointer's zone on a screen edge.
struct SScrollRow {
    LONG nState; // while scrolling
    INT nDirection; // the scroll arrow
    // FALSE when the pointer is on an edge but the view has no room left in that direction.
    BOOL bCanScroll;
};

// The object under an area point as the tick's pick pass finds it: the front list, then the back
// list, each from tail to head; the first object over the point on an explored tile. Each object is
// tested under the exclusive access, as the pass does (the test reads the figure's current frame,
// which drawing moves on).
LONG PickAt(CGameArea& area, COmnGame* pGame, const CPoint& a)
{
    // An unexplored tile ends the pick before any object is locked, so nothing hidden there can be
    // found.
    if (!TileExplored(&area, a)) {
        return CGameObjectArray::INVALID_INDEX;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    for (CPtrList* pList : { &area.m_lVertSort, &area.m_lVertSortBack }) {
        POSITION pos = pList->GetTailPosition();
        while (pos != NULL) {
            // GetPrev moves pos on before the object is tested, so the continue below goes to the
            // next node rather than repeating this one.
            const LONG id = CGameArea::NodeId(pList->GetPrev(pos));
            CGameObject* pObject = NULL;
            BYTE result;
            do {
                result = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
            } while (result == CGameObjectArray::SHARED);
            // SHARED is only a passing state and is retried above; any other failure means this id
            // cannot be tested and is skipped.
            if (result != CGameObjectArray::SUCCESS) {
                continue;
            }
            // The answer is kept in a local so that the object is released on both outcomes before
            // the function can return.
            const BOOL bOver = pObject->IsOver(a);
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            if (bOver) {
                return id;
            }
        }
    }
    return CGameObjectArray::INVALID_INDEX;
}

} // namespace

// Records the start of a left gesture and gives no order itself; OnLButtonUp acts on what is
// stored here. A press outside the viewport stores nothing.
void CGameArea::OnLButtonDown(const CPoint& screenPt)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || !InRect(m_cOmnara.rViewPort, screenPt)) {
        return;
    }
    const CPoint a = AreaPointUnder(m_cOmnara, screenPt);
    // The tick picked at the pointer's place as it last saw it. When the pointer moved and the
    // button went down within one update, that pick belongs to the former place: the press takes
    // the object under its own point.
    LONG iPicked = m_iPicked;
    if (a != m_ptPointerArea && pGame->GetVisibleArea() == this) {
        iPicked = PickAt(*this, pGame, a);
    }
    SHORT nCode = 0;
    // In state 3 a press on an unexplored tile of cost 255 with no object under it is dropped
    // before the box is set, so it starts no gesture for the release to finish.
    if (pGame->m_nState == 3 && iPicked == CGameObjectArray::INVALID_INDEX && !TileExplored(this, a)
        && CellCost(this, a, &nCode) == 255) {
        return;
    }
    // An empty box at the press point; from here on its left differs from -1, which marks the
    // press as in progress.
    m_rSelectionBox.SetRect(a.x, a.y, a.x, a.y);
    // The pick is frozen at the press, so the release acts on the object that was pressed even if
    // another one is under the pointer by then.
    m_iLastClicked = iPicked;
    m_nClickTimer = 15;
    m_ptFormationStart = a;
    if (CurrentCursor() == CURSOR_WALK) {
        pGame->m_group.ShowDestinations(a.x, a.y, pGame->m_gameSave.m_curFormation, -1, -1);
    }
    // In state 3 the left button starts the formation drag; in state 0 only the right button does,
    // in OnRButtonDown.
    if (pGame->m_nState == 3 && GroupCount(pGame) > 0) {
        m_bFormationDrag = TRUE;
    }
    COmnButtonArray& bar = pGame->m_cButtonArray;
    if (pGame->m_nState == 0 && bar.m_nState != bar.m_nSavedState) {
        bar.m_nSelectedType = 100;
        bar.ResetState();
    }
}

// Runs in two parts: first the box or the formation preview is brought up to date, then edge
// scrolling. Which preview applies depends on m_bFormationDrag, set by the button handlers.
void CGameArea::OnMouseMove(const CPoint& screenPt)
{
    if (!m_bAreaLoaded) {
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    m_ptMousePos = screenPt;
    m_nPickedTime = 0;
    const BOOL bLeft = screenPt.x == -1;
    const CPoint a = bLeft ? CPoint(-2, -2) : AreaPointUnder(m_cOmnara, screenPt);
    const CRect rView = m_cOmnara.rViewPort;
    LONG vx = 0;
    LONG vy = 0;
    // The view's origin in area coordinates, needed both to place the box corner and to tell how
    // far the view can still scroll.
    m_cOmnara.GetViewPosition(vx, vy);
    const SHORT nMode = pGame->m_nState;
    CAIGroup& group = pGame->m_group;

    // The selection box's second corner follows the pointer but never leaves the view.
    auto followPointer = [&]() {
        CPoint offset = ClampedViewOffset(rView, screenPt);
        // Only right and bottom move, so a drag up or left leaves the box inverted until
        // OnLButtonUp normalises it; size tests before that must allow negative sizes.
        m_rSelectionBox.right = vx + offset.x;
        m_rSelectionBox.bottom = vy + offset.y;
    };

    if (!m_bFormationDrag || bLeft) {
        if (m_rSelectionBox.left != -1 && a.x > -2) {
            followPointer();
            // While the drag is still click-sized the release would order a move, so the
            // destinations stay shown at the press point. Once it is larger it is a selection box
            // and they are hidden.
            if (IsClickSize(m_rSelectionBox.right - m_rSelectionBox.left, m_rSelectionBox.bottom - m_rSelectionBox.top)) {
                if (CurrentCursor() == CURSOR_WALK) {
                    group.ShowDestinations(m_ptFormationStart.x, m_ptFormationStart.y, pGame->m_gameSave.m_curFormation, -1, -1);
                } else {
                    group.HideDestinations();
                }
                if (nMode == 0) {
                    // The relaxed store keeps the icon index itself atomic but orders no other
                    // memory, so a reader must not conclude anything about other fields from its
                    // value.
                    pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
                }
            } else {
                if (nMode == 0) {
                    pGame->m_nIconIndex.store(CURSOR_ARROW, std::memory_order_relaxed);
                }
                group.HideDestinations();
            }
        }
    } else {
        // The facing point reflects the pointer (clamped into the view) through the drag start.
        const CPoint p = InRect(rView, screenPt) ? a : AreaPointUnder(m_cOmnara, rView.TopLeft() + ClampedViewOffset(rView, screenPt));
        // The tolerance differs by axis: strictly under CLICK_SIZE across, up to and including 8
        // down. Inside it no facing is given, which the pair -1, -1 expresses.
        if (std::labs(p.x - m_ptFormationStart.x) < CLICK_SIZE && std::labs(p.y - m_ptFormationStart.y) <= 8) {
            INT nCursor = CurrentCursor();
            if (nCursor == CURSOR_WALK || nCursor == CURSOR_FORMATION) {
                group.ShowDestinations(m_ptFormationStart.x, m_ptFormationStart.y, pGame->m_gameSave.m_curFormation, -1, -1);
            } else {
                group.HideDestinations();
            }
            if (nMode == 0) {
                pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
            }
        } else {
            // Doubling the start and subtracting the pointer mirrors it: start (100, 100) and
            // pointer (90, 120) give the facing point (110, 80).
            group.ShowDestinations(m_ptFormationStart.x, m_ptFormationStart.y, pGame->m_gameSave.m_curFormation,
                2 * m_ptFormationStart.x - p.x, 2 * m_ptFormationStart.y - p.y);
            if (nMode == 0) {
                pGame->m_nIconIndex.store(CURSOR_FORMATION, std::memory_order_relaxed);
            }
        }
        // The box must follow the pointer here too, because PointAction works out its range from
        // the box size on release.
        if (nMode == 3 && m_rSelectionBox.left != -1) {
            followPointer();
        }
    }

    // OnActivate sets this delay to 8. While it is non-zero a pointer resting on an edge does not
    // scroll the newly shown area.
    if (m_nStartDelay != 0) {
        m_nScrollState = 0;
        m_cOmnara.nScrollSlowdown = 15;
        return;
    }
    UpdateEdgeScroll(screenPt, vx, vy, rView);
}

// Maps the pointer to at most one table row. The left and right edges are tested before the top
// and bottom ones, so a corner pixel is handled by the first pair. States run clockwise from 1 at
// the top to 8 at the upper left, and the arrow is the state minus one.
void CGameArea::UpdateEdgeScroll(const CPoint& screenPt, LONG vx, LONG vy, const CRect& rView)
{
    const LONG W = CVidMode::SCREENWIDTH;
    const LONG H = CVidMode::SCREENHEIGHT;
    // The view position at which scrolling right stops: an area 1000 wide with a view of 640 gives
    // 359, and the right edge can scroll while vx is below that.
    const LONG maxX = m_cOmnara.nAreaX - rView.Width() - 1;
    const LONG maxY = m_cOmnara.nAreaY - rView.Height() - 1;
    const LONG x = screenPt.x;
    const LONG y = screenPt.y;
    // Corner zones: a twelfth of the height on the left and right edges, a sixteenth of the width
    // on the top and bottom edges.
    const BOOL bUpperZone = y <= H / 12;
    const BOOL bLowerZone = y >= 11 * H / 12 - 1;
    // With W at 800 the left zone is x up to 50 and the right zone starts at 749.
    const BOOL bLeftZone = x <= W / 16;
    const BOOL bRightZone = x >= 15 * W / 16 - 1;

    // Direction -1 stands for a pointer on no edge and survives only if none of the branches below
    // replaces the row.
    SScrollRow row { 0, -1, FALSE };
    if (x == 0) {
        if (!bUpperZone && !bLowerZone) {
            row = { 7, 6, vx >= 1 };
        } else if (bLowerZone) {
            // A diagonal row needs room on just one of its two axes, so the view can still slide
            // along one side after reaching the other.
            row = { 6, 5, vx >= 1 || vy < maxY };
        } else {
            row = { 8, 7, vx >= 1 || vy >= 1 };
        }
    } else if (x == W - 1) {
        if (!bUpperZone && !bLowerZone) {
            row = { 3, 2, vx < maxX };
        } else if (bLowerZone) {
            row = { 4, 3, vx < maxX || vy < maxY };
        } else {
            row = { 2, 1, vx < maxX || vy > 0 };
        }
    } else if (y == 0) {
        if (!bLeftZone && !bRightZone) {
            row = { 1, 0, vy >= 1 };
        } else if (bRightZone) {
            row = { 2, 1, vx < maxX || vy > 0 };
        } else {
            row = { 8, 7, vx >= 1 || vy >= 1 };
        }
    } else if (y == H - 1) {
        if (!bLeftZone && !bRightZone) {
            row = { 5, 4, vy < maxY };
        } else if (bRightZone) {
            row = { 4, 3, vx < maxX || vy < maxY };
        } else {
            row = { 6, 5, vx >= 1 || vy < maxY };
        }
    }
    if (row.nDirection < 0) {
        // Returns before any cursor call: leaving the edge stops the scroll state but does not
        // choose a new cursor here.
        m_nScrollState = 0;
        return;
    }
    if (row.bCanScroll) {
        SetCursor(CURSOR_SCROLL);
        m_nScrollState = row.nState;
    } else {
        SetCursor(CURSOR_BLOCKED);
        // State 9 means on an edge but unable to scroll, as distinct from 0, which means on no
        // edge at all.
        m_nScrollState = 9;
    }
    if (COmnCursor* pCursor = Cursor()) {
        pCursor->m_nScrollDirection = row.nDirection;
    }
}

// Finishes the left gesture. The choice is made by state, then click or drag, then whether the
// pressed tile is explored, and an object pressed comes before the ground beneath it.
void CGameArea::OnLButtonUp(const CPoint& screenPt)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || m_rSelectionBox.left == -1) {
        return;
    }
    // A drag up or left has its corners reversed; SelectInRect tests objects against this box and
    // needs them in order.
    m_rSelectionBox.NormalizeRect();
    const CPoint start = m_ptFormationStart;
    // The viewport test is needed as well as the size: the corner is clamped into the view, so a
    // pointer released outside can still leave a tiny box, and that must not count as a click.
    const BOOL bClick = IsClickSize(m_rSelectionBox.Width(), m_rSelectionBox.Height())
        && InRect(m_cOmnara.rViewPort, screenPt);
    // Judged at the press point, not at the release point.
    const BOOL bExplored = TileExplored(this, start);
    const SHORT nMode = pGame->m_nState;

    if (nMode == 0 || nMode == 3) {
        if (bClick) {
            if (bExplored) {
                if (m_iLastClicked != CGameObjectArray::INVALID_INDEX) {
                    ClickObject(start);
                } else if (nMode == 3) {
                    PointAction(pGame, screenPt);
                } else if (m_bTravelCursor) {
                    TravelToEdge(start);
                } else {
                    OnActionButtonClickGround(start);
                }
            }
        } else if (nMode == 3) {
            // A drag in state 3 acts whether or not the start tile is explored; only the click
            // branch above checks that.
            PointAction(pGame, screenPt);
        } else {
            SelectInRect(pGame);
        }
        pGame->m_group.HideDestinations();
    } else if ((nMode == 1 || nMode == 2) && bClick && bExplored) {
        if (nMode == 2) {
            if (m_iLastClicked != CGameObjectArray::INVALID_INDEX) {
                ClickObject(start);
            }
        } else {
            OnActionButtonClickGround(start);
        }
    }
    // Back to the idle mark, so a second release without a press is ignored and OnRButtonDown
    // accepts a new drag.
    m_rSelectionBox.SetRect(-1, -1, -1, -1);
    pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
}

// Gives the state 3 order: the group moves to the press point, facing the release point mirrored
// through it, with a range taken from the size of the drag.
void CGameArea::PointAction(COmnGame* pGame, const CPoint& screenPt)
{
    const CPoint release = AreaPointUnder(m_cOmnara, screenPt);
    const LONG dx = m_rSelectionBox.Width();
    // Heights are stretched by 4/3, the ratio of the 16 by 12 map cells, before the diagonal is
    // taken. A box 30 wide and 30 high gives 30 and 40, hence a range of 50.
    const LONG dy = m_rSelectionBox.Height() * 4 / 3;
    const LONG nRange = static_cast<LONG>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    pGame->m_group.GroupMoveRange(m_ptFormationStart.x, m_ptFormationStart.y, pGame->m_gameSave.m_curFormation,
        2 * m_ptFormationStart.x - release.x, 2 * m_ptFormationStart.y - release.y, nRange);
    m_bFormationDrag = FALSE;
    EndTargetMode(pGame);
}

// The old selection is dropped only when the first object qualifies and neither Ctrl nor Shift is
// held, so a box around nothing leaves the selection as it was.
void CGameArea::SelectInRect(COmnGame* pGame)
{
    // Party members in portrait order, then familiars, then allies.
    std::vector<LONG> aCandidates;
    for (SHORT i = 0; i < pGame->m_nCharacters && i < COmnGame::MAX_CHARACTERS; i++) {
        aCandidates.push_back(pGame->m_characterPortraits[i]);
    }
    for (CPtrList* pList : { &pGame->m_lstFamiliars, &pGame->m_lstAllies }) {
        POSITION pos = pList->GetHeadPosition();
        while (pos != NULL) {
            // The list nodes hold object ids in place of pointers; the value is cast back to an id
            // and must never be dereferenced.
            aCandidates.push_back(static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos))));
        }
    }
    const BOOL bKeep = CtrlKey() || ShiftKey();
    BOOL bAny = FALSE;
    for (LONG id : aCandidates) {
        CGameObject* pObject = NULL;
        if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        // The order of the tests matters: the type check comes before the cast to CGameSprite, and
        // short-circuiting keeps other objects from reaching it.
        const BOOL bCounts = pObject->m_nCountdown > 0 && pObject->GetArea() == this
            && pObject->IsWithinRect(m_rSelectionBox) && pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            && static_cast<CGameSprite*>(pObject)->IsControllable(FALSE);
        // The share is given back before the selection calls below, so those run without this hold
        // on the object.
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        if (!bCounts) {
            continue;
        }
        if (!bAny && !bKeep) {
            pGame->UnselectAll();
        }
        // The second argument is TRUE only for the first object found: three in the box give TRUE,
        // FALSE, FALSE.
        pGame->SelectCharacter(id, !bAny);
        bAny = TRUE;
    }
    if (bAny) {
        pGame->UpdateActionBar();
    }
}

// Passes the click to the object stored at the press. It may have gone or changed area since then,
// so both the lookup and its area are checked, and a failure drops the click silently.
void CGameArea::ClickObject(const CPoint& areaPt)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const LONG id = m_iLastClicked;
    CGameObject* pObject = NULL;
    if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
        != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetArea() == this) {
        pObject->OnLeftClick(areaPt);
    }
    pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

// Orders a ground action: state 0 moves the group, state 1 performs the pending action at the
// point. OnLButtonUp passes the press point, OnRButtonUp the release point.
void CGameArea::OnActionButtonClickGround(const CPoint& areaPt)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    CAIGroup& group = pGame->m_group;
    switch (pGame->m_nState) {
    case 0: {
        // The same point again with an unchanged group is not a new order; letting it through
        // would clear the members' actions and start the same move over.
        if (!group.m_bChanged && areaPt == pGame->m_ptLastOrder) {
            return;
        }
        group.m_bChanged = FALSE;
        pGame->m_ptLastOrder = areaPt;
        pGame->m_iLastOrderTarget = -1;
        const INT nMembers = GroupCount(pGame);
        if (nMembers == 0) {
            return;
        }
        // With Shift held the existing actions are kept, and the flag is also passed on to
        // GroupMove.
        const BOOL bShift = ShiftKey();
        if (!bShift) {
            group.ClearActions();
        }
        // A lone member is given formation 12 and no facing, whatever formation is chosen and even
        // during a formation drag.
        if (nMembers == 1) {
            group.GroupMove(areaPt.x, areaPt.y, bShift, 12, -1, -1);
        } else if (!m_bFormationDrag) {
            group.GroupMove(areaPt.x, areaPt.y, bShift, pGame->m_gameSave.m_curFormation, -1, -1);
        } else {
            // Here areaPt is where the drag ended. Start (200, 100) and release (180, 130) face
            // the group towards (220, 70); markers and move then use the same values, so they
            // agree.
            const CPoint facing(2 * m_ptFormationStart.x - areaPt.x, 2 * m_ptFormationStart.y - areaPt.y);
            group.ShowDestinations(m_ptFormationStart.x, m_ptFormationStart.y, pGame->m_gameSave.m_curFormation, facing.x, facing.y);
            group.GroupMove(m_ptFormationStart.x, m_ptFormationStart.y, bShift, pGame->m_gameSave.m_curFormation, facing.x, facing.y);
        }
        break;
    }
    case 1: {
        // Clearing the last order lets the next state 0 click at the former point count as new
        // instead of being dropped as a repeat.
        pGame->m_ptLastOrder = NO_POINT;
        pGame->m_iLastOrderTarget = -1;
        SHORT nCode = 0;
        // A cell of cost 255 is refused and targeting stays on, so another point can be chosen.
        if (CellCost(this, areaPt, &nCode) == 255) {
            return;
        }
        if (pGame->m_nActionButtonMode != CURSOR_TARGET && pGame->m_nActionButtonMode != 255) {
            TESSEL_ASSERT(FALSE);
        }
        // Targeting ends only when ActOnPosition returns non-zero; otherwise the mode goes on for
        // a further click.
        if (pGame->ActOnPosition(areaPt)) {
            EndTargetMode(pGame);
        }
        break;
    }
    default:
        TESSEL_ASSERT(FALSE);
    }
}

// Picks one neighbouring area from where the point lies, then queues a walk to the point followed
// by the edge travel for the group.
void CGameArea::TravelToEdge(const CPoint& areaPt)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const LONG w = m_cOmnara.nAreaX;
    const LONG h = m_cOmnara.nAreaY;
    const LONG cx = areaPt.x / CELL_WIDTH;
    const LONG cy = areaPt.y / CELL_HEIGHT;
    INT nDirection = -1;
    // The two outermost cells on each side decide first: with 100 columns, 0 and 1 lead west, 98
    // and 99 east. West and east are tested before north and south, so they win where strips
    // cross.
    if (cx < 2) {
        nDirection = 4;
    } else if (cx >= w / CELL_WIDTH - 2) {
        nDirection = 12;
    } else if (cy < 2) {
        nDirection = 8;
    } else if (cy >= h / CELL_HEIGHT - 2) {
        nDirection = 0;
    } else {
        // The corner ninths of the area; the middle third of either axis leads nowhere.
        const BOOL bLeft = 3 * areaPt.x < w;
        const BOOL bRight = 3 * areaPt.x >= 2 * w;
        const BOOL bUpper = 3 * areaPt.y < h;
        const BOOL bLower = 3 * areaPt.y >= 2 * h;
        // Each corner leads to a single edge: upper left to north, lower left to west, lower right
        // to south, upper right to east.
        if (bLeft && bUpper) {
            nDirection = 8;
        } else if (bLeft && bLower) {
            nDirection = 4;
        } else if (bRight && bLower) {
            nDirection = 0;
        } else if (bRight && bUpper) {
            nDirection = 12;
        }
    }
    // Returns before the last order is cleared, so a point that leads nowhere changes nothing.
    if (nDirection < 0) {
        return;
    }
    const CResRef* pEdgeArea = NULL;
    DWORD nEdgeFlags = 0;
    switch (nDirection) {
    case 0:
        pEdgeArea = &m_header.m_southArea;
        nEdgeFlags = m_header.m_southFlags;
        break;
    case 4:
        pEdgeArea = &m_header.m_westArea;
        nEdgeFlags = m_header.m_westFlags;
        break;
    case 8:
        pEdgeArea = &m_header.m_northArea;
        nEdgeFlags = m_header.m_northFlags;
        break;
    default:
        pEdgeArea = &m_header.m_eastArea;
        nEdgeFlags = m_header.m_eastFlags;
        break;
    }
    pGame->m_ptLastOrder = NO_POINT;
    pGame->m_iLastOrderTarget = -1;

    // The group actions land at the head of each member's queue: the walk to the point runs first,
    // then the edge travel.
    CAIAction travel(CAIAction::LEAVEAREA_EDGE);
    travel.m_string1 = pEdgeArea->GetResRefStr();
    // The direction sits in the low bits and bit 0 of the edge flags is moved to bit 16: east (12)
    // with the flag set gives 12 + 65536 = 65548.
    travel.m_specificID = static_cast<LONG>(static_cast<DWORD>(nDirection) | ((nEdgeFlags & 1) << 16));
    travel.m_specificID2 = 0;
    travel.m_dest = areaPt;
    pGame->m_group.GroupAction(travel, TRUE, NULL);
    // Must be issued after the travel action; in the other order the members would leave before
    // walking to the point.
    CAIAction move(CAIAction::MOVETOPOINT);
    move.m_dest = areaPt;
    move.m_specificID = 0;
    move.m_specificID2 = -1;
    pGame->m_group.GroupAction(move, FALSE, NULL);
}

// Recentres the view in state 0. In states 1 and 2 it ends targeting early by passing NO_POINT or
// -1 in place of a target, and does nothing if no targets remain.
void CGameArea::OnLButtonDblClk(const CPoint& screenPt)
{
    COmnGame* pGame = Game();
    const CRect rView = m_cOmnara.rViewPort;
    if (pGame == NULL || !InRect(rView, screenPt)) {
        return;
    }
    switch (pGame->m_nState) {
    case 0: {
        const CPoint a = AreaPointUnder(m_cOmnara, screenPt);
        // Half the view is taken off so that the point ends up in the middle: (800, 600) in a 640
        // by 400 view asks for (480, 400).
        m_cOmnara.SetViewPosition(a.x - rView.Width() / 2, a.y - rView.Height() / 2, TRUE);
        break;
    }
    case 1:
        if (pGame->m_nTargetsRemaining > 0) {
            pGame->ActOnPosition(NO_POINT);
            EndTargetMode(pGame);
        }
        break;
    case 2:
        if (pGame->m_nTargetsRemaining > 0) {
            pGame->ActOnObject(-1);
            EndTargetMode(pGame);
        }
        break;
    default:
        TESSEL_ASSERT(FALSE);
    }
}

void CGameArea::OnRButtonDown(const CPoint& screenPt)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || !InRect(m_cOmnara.rViewPort, screenPt) || pGame->m_nState != 0) {
        return;
    }
    const CPoint a = AreaPointUnder(m_cOmnara, screenPt);
    // A left gesture in progress or an unexplored tile refuses the drag. The start becomes (-9,
    // -9), so OnRButtonUp does not measure its click from an older press.
    if (m_rSelectionBox.left != -1 || !TileExplored(this, a)) {
        m_ptFormationStart = CPoint(-9, -9);
        return;
    }
    m_ptFormationStart = a;
    // The start is recorded even for an empty group, since a right click on an object needs it;
    // only the drag requires members.
    if (GroupCount(pGame) > 0) {
        if (CurrentCursor() == CURSOR_WALK) {
            pGame->m_group.ShowDestinations(a.x, a.y, pGame->m_gameSave.m_curFormation, -1, -1);
        }
        m_bFormationDrag = TRUE;
    }
}

// In state 0 a right click on an object goes to that object, and otherwise a formation drag
// becomes a move order. In other states the release cancels targeting.
void CGameArea::OnRButtonUp(const CPoint& screenPt)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const SHORT nMode = pGame->m_nState;
    if (nMode != 0) {
        // With the left button's state 3 gesture still open, the right release is ignored and that
        // gesture goes on.
        if (nMode == 3 && m_rSelectionBox.left != -1) {
            return;
        }
        EndTargetMode(pGame);
        pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
        return;
    }
    const CPoint a = AreaPointUnder(m_cOmnara, screenPt);
    const BOOL bValid = a.x >= 0 && a.y >= 0;
    const BOOL bClick = IsClickSize(a.x - m_ptFormationStart.x, a.y - m_ptFormationStart.y);
    // Uses the tick's current pick, since a right press stores no object of its own.
    if (bValid && bClick && m_iPicked != CGameObjectArray::INVALID_INDEX) {
        const LONG id = m_iPicked;
        CGameObject* pObject = NULL;
        if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            == CGameObjectArray::SUCCESS) {
            pObject->OnRightClick(a);
            pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    } else if (m_bFormationDrag) {
        OnActionButtonClickGround(a);
    }
    // Cleared only after the order above, because OnActionButtonClickGround reads the flag to
    // decide whether to apply the facing.
    if (m_bFormationDrag) {
        m_bFormationDrag = FALSE;
        pGame->m_group.HideDestinations();
        pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
    }
}

void CGameArea::ClearPick()
{
    m_nPickedTime = 0;
    m_iPicked = CGameObjectArray::INVALID_INDEX;
    if (COmnGame* pGame = Game()) {
        pGame->m_nIconIndex.store(CURSOR_ARROW, std::memory_order_relaxed);
    }
}

void CGameArea::CancelPointerState()
{
    // Must come first: ClearPick sets the arrow icon, which the walk icon below then replaces.
    ClearPick();
    if (COmnGame* pGame = Game()) {
        pGame->m_group.HideDestinations();
        pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
    }
    m_bFormationDrag = FALSE;
    // Drops a left gesture in progress, so its later release finds left at -1 and gives no order.
    m_rSelectionBox.SetRect(-1, -1, -1, -1);
}
