// CGameArea: the pointer, scrolling and music duties of the area tick, and the helpers the area's
// pointer code shares.
#include <cstdlib>

#include "AreaPointer.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"

namespace AreaPointer {

// Turns the mouse position and the view into the cursor shown over the area, keeps drags in step
// with a scrolling view, picks the object under the pointer and steers the music. AIUpdatePointer
// stores the pointer's area point, which the cursor choice and the pick pass both read. The pick
// pass offers objects to AIUpdatePick and is closed by AIUpdatePickEnd; the object it leaves in
// m_iPicked then decides the cursor in a later AIUpdatePointer. The game's m_nIconIndex overrules
// that choice unless it holds CURSOR_WALK, which leaves the decision to the picked object and the
// terrain.
COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

COmnCursor* Cursor() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL; }

CScreenWorld* WorldScreen() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL; }

INT CurrentCursor()
{
    COmnCursor* pCursor = Cursor();
    return pCursor != NULL ? pCursor->m_nCurrentCursor : -1;
}

void SetCursor(INT nCursor, INT nNumber)
{
    COmnCursor* pCursor = Cursor();
    if (pCursor != NULL) {
        pCursor->SetCursor(nCursor, FALSE, nNumber);
    }
}

BOOL ShiftKey()
{
    CScreenWorld* pWorld = WorldScreen();
    return pWorld != NULL && pWorld->GetShiftKey();
}

BOOL CtrlKey()
{
    CScreenWorld* pWorld = WorldScreen();
    return pWorld != NULL && pWorld->GetCtrlKey();
}

// When set, these two take the place of the area's own lookups. Points with a negative coordinate
// are answered before they are called.
BOOL (*s_pfnTileExplored)(CGameArea* pArea, const CPoint& areaPt) = NULL;
BYTE (*s_pfnCellCost)(CGameArea* pArea, const CPoint& areaPt, SHORT* pTerrainCode) = NULL;

BOOL TileExplored(CGameArea* pArea, const CPoint& areaPt)
{
    if (areaPt.x < 0 || areaPt.y < 0) {
        return FALSE;
    }
    if (s_pfnTileExplored != NULL) {
        return s_pfnTileExplored(pArea, areaPt);
    }
    return pArea->m_visibility.IsPointExplored(areaPt);
}

BYTE CellCost(CGameArea* pArea, const CPoint& areaPt, SHORT* pTerrainCode)
{
    // Outside the search map: impassable, code 0 (negative points too; a division would round
    // them onto the first row or column).
    *pTerrainCode = 0;
    if (areaPt.x < 0 || areaPt.y < 0) {
        return 255;
    }
    if (s_pfnCellCost != NULL) {
        return s_pfnCellCost(pArea, areaPt, pTerrainCode);
    }
    SHORT nCode = 0;
    // A search cell covers 16 by 12 area points: the point (100, 50) lies in cell (6, 4).
    const BYTE nCost = pArea->m_search.GetCost(CPoint(areaPt.x / 16, areaPt.y / 12), pArea->m_terrainTable, nCode, FALSE);
    *pTerrainCode = nCode;
    return nCost;
}

void EndTargetMode(COmnGame* pGame)
{
    pGame->m_nTargetAction = 0;
    pGame->m_nState = 0;
    pGame->ClearTargetLists();
    pGame->m_cButtonArray.m_nSelectedType = 100;
    // Comes last, when the state, the target lists and the selected type have already been reset.
    pGame->m_cButtonArray.RefreshState();
}

void ForgetLastMove(COmnGame* pGame)
{
    pGame->m_ptLastOrder = CPoint(-1, -1);
    pGame->m_iLastOrderTarget = -1;
}

INT GroupCount(COmnGame* pGame) { return pGame->m_group.GetCount(); }

} // namespace AreaPointer

using namespace AreaPointer;

namespace {

// The picked object chooses the cursor; the arrow when it cannot be shared.
void PickedObjectCursor(COmnGame* pGame, LONG iPicked, LONG nPickedTime)
{
    CGameObject* pObject = NULL;
    // A refusal is not retried within the tick, and the share is released only where it was
    // granted.
    if (pGame->m_cObjectArray.GetShare(iPicked, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
        == CGameObjectArray::SUCCESS) {
        pObject->SetCursor(nPickedTime);
        pGame->m_cObjectArray.ReleaseShare(iPicked, CGameObjectArray::THREAD_ASYNCH, -1);
    } else {
        SetCursor(CURSOR_ARROW);
    }
}

// The item pointer of the pending action.
void ItemCursor(COmnGame* pGame)
{
    SetCursor(CURSOR_ITEM);
    COmnCursor* pCursor = Cursor();
    if (pCursor != NULL) {
        pCursor->SetItemPointer(pGame->m_targetingResRef, 0, pGame->m_nTargetsRemaining);
    }
}

BOOL IsActiveEngine(const CEngine* pEngine)
{
    // The NULL test matters: without it a missing screen would count as active whenever no engine
    // is active.
    return pEngine != NULL && g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine == pEngine;
}

} // namespace

void CGameArea::AIUpdatePointer()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }

    // Viewport state.
    LONG vx = 0;
    LONG vy = 0;
    m_cOmnara.GetViewPosition(vx, vy);
    const CRect rView = m_cOmnara.rViewPort;
    m_ptPointerArea = AreaPointUnder(m_cOmnara, m_ptMousePos);
    m_bPointerInView = InRect(rView, m_ptMousePos);

    // Battle music request and the party-death marker count.
    if (pGame->m_nCombatCounter > 0) {
        SetSong(3, 3, TRUE);
    }
    if (pGame->m_nDeathCountdown > 0) {
        m_nCharacters = 255;
    }

    UpdatePointerAndScrolling(pGame, vx, vy, rView);

    // Hover time.
    m_nPickedTime++;
}

void CGameArea::UpdatePointerAndScrolling(COmnGame* pGame, LONG vx, LONG vy, const CRect& rView)
{
    // Cut-scene modes: no scrolling, the game's cursor (the arrow instead of "object chooses").
    if ((pGame->GetGameSave().m_mode & 0x4000) == 0) {
        m_nScrollState = 0;
        m_nScrollStateOnce = 0;
        // The index is shared as an atomic; relaxed order is enough for a value that is used by
        // itself.
        const INT nCursor = pGame->m_nIconIndex.load(std::memory_order_relaxed);
        SetCursor(nCursor == CURSOR_WALK ? CURSOR_ARROW : nCursor);
        return;
    }
    if (pGame->GetVisibleArea() != this || !IsActiveEngine(WorldScreen())) {
        return;
    }
    // Cleared on each run and set again only by ChoosePointerCursor, so it stays FALSE while the
    // view scrolls.
    m_bTravelCursor = FALSE;

    SHORT nMode = pGame->m_nState;
    // A drag has to be corrected only when the view moved: the mouse may be still while the area
    // point under it changes.
    if (vx != m_lastViewPos.x || vy != m_lastViewPos.y) {
        if (m_nStartDelay == 0) {
            StopScrollAtBorder(vx, vy, rView);
        } else {
            // During the start delay a moved view ends the scrolling instead of being tested
            // against the borders.
            m_nScrollState = 0;
            m_cOmnara.nScrollSlowdown = 15;
        }
        LONG dx = vx - m_lastViewPos.x;
        LONG dy = vy - m_lastViewPos.y;
        if (!m_bFormationDrag) {
            if (m_rSelectionBox.left != -1) {
                // A left of -1 means that there is no box. The left and top corner stays fixed in
                // the area and the other follows the view: a right edge at 150 becomes 170 when
                // the view moves 20 to the right.
                m_rSelectionBox.right += dx;
                m_rSelectionBox.bottom += dy;
                if (nMode == 0) {
                    pGame->m_nIconIndex.store(CURSOR_ARROW, std::memory_order_relaxed);
                }
            }
        } else {
            // The pointer as an area point, clamped into the view when it lies outside.
            CPoint pt = m_ptPointerArea;
            if (!m_bPointerInView) {
                CPoint screenPt(m_ptMousePos);
                // The right and bottom edges of the view are exclusive, hence the - 1: in a view
                // from 0 to 800, a mouse at 800 is taken as 799.
                screenPt.x = screenPt.x < rView.left ? rView.left : (screenPt.x >= rView.right ? rView.right - 1 : screenPt.x);
                screenPt.y = screenPt.y < rView.top ? rView.top : (screenPt.y >= rView.bottom ? rView.bottom - 1 : screenPt.y);
                pt = AreaPointUnder(m_cOmnara, screenPt);
            }
            // Up to 8 points on both axes the drag does not count yet. From a start of (200, 200),
            // (208, 195) still hides the destinations and (209, 195) shows them.
            if (std::labs(pt.x - m_ptFormationStart.x) <= 8 && std::labs(pt.y - m_ptFormationStart.y) <= 8) {
                pGame->m_group.HideDestinations();
                if (nMode == 0) {
                    pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
                }
            } else {
                // The last two arguments are the pointer mirrored through the start: with a start
                // x of 200 and a pointer x of 230, 170 is passed.
                pGame->m_group.ShowDestinations(m_ptFormationStart.x, m_ptFormationStart.y,
                    pGame->m_gameSave.m_curFormation, 2 * m_ptFormationStart.x - pt.x, 2 * m_ptFormationStart.y - pt.y);
                if (nMode == 0) {
                    pGame->m_nIconIndex.store(CURSOR_FORMATION, std::memory_order_relaxed);
                }
                if (nMode == 3 && m_rSelectionBox.left != -1) {
                    m_rSelectionBox.right += dx;
                    m_rSelectionBox.bottom += dy;
                }
            }
        }
        // Stored only now, since dx and dy were measured from the old position.
        m_lastViewPos = CPoint(vx, vy);
    }

    // Any other scroll state, including the 9 set at a border, keeps the cursor that the scrolling
    // chose.
    if (m_nScrollState == 0) {
        ChoosePointerCursor(pGame);
    }
}

// Scroll states 1 to 8 run clockwise from up, so 3 is right and 8 is up and left. Scrolling is
// blocked only when the view can move no further: a diagonal needs both of its borders reached, so
// state 8 goes on at vx 0 while vy is 40.
void CGameArea::StopScrollAtBorder(LONG vx, LONG vy, const CRect& rView)
{
    const LONG W = CVidMode::SCREENWIDTH;
    const LONG H = CVidMode::SCREENHEIGHT;
    // In an area 2000 wide with a view of 800, the right border counts as reached from vx 1199.
    const BOOL bRight = vx >= m_cOmnara.nAreaX - rView.Width() - 1;
    const BOOL bBottom = vy >= m_cOmnara.nAreaY - rView.Height() - 1;
    const LONG s = m_nScrollState;
    INT nDirection = -1;
    // The sides are tested before top and bottom, so a pointer in the top left corner with both
    // borders reached gets direction 6, not 0.
    if (m_ptMousePos.x == 0 && vx < 1 && (s == 7 || (s == 8 && vy < 1) || (s == 6 && bBottom))) {
        nDirection = 6;
    } else if (m_ptMousePos.x == W - 1 && bRight && (s == 3 || (s == 2 && vy < 1) || (s == 4 && bBottom))) {
        nDirection = 2;
    } else if (m_ptMousePos.y == 0 && vy < 1 && (s == 1 || (s == 8 && vx < 1) || (s == 2 && bRight))) {
        nDirection = 0;
    } else if (m_ptMousePos.y == H - 1 && bBottom && (s == 5 || (s == 6 && vx < 1) || (s == 4 && bRight))) {
        nDirection = 4;
    }
    if (nDirection >= 0) {
        SetCursor(CURSOR_BLOCKED);
        if (COmnCursor* pCursor = Cursor()) {
            pCursor->m_nScrollDirection = nDirection;
        }
        // Not 0, so the caller skips ChoosePointerCursor and the blocked cursor is not replaced in
        // the same tick.
        m_nScrollState = 9;
    }
}

// The first rule that applies wins: an icon set by the game, the picked object, an empty group,
// unexplored ground, and last the terrain together with the game's state.
void CGameArea::ChoosePointerCursor(COmnGame* pGame)
{
    const INT nAreaCursor = pGame->m_nIconIndex.load(std::memory_order_relaxed);
    if (!m_bPointerInView) {
        if (nAreaCursor == CURSOR_WALK) {
            PickedObjectCursor(pGame, m_iPicked, m_nPickedTime);
        } else {
            SetCursor(nAreaCursor);
        }
        return;
    }
    if (nAreaCursor != CURSOR_WALK) {
        SetCursor(nAreaCursor);
        return;
    }
    const BOOL bExplored = TileExplored(this, m_ptPointerArea);
    // On unexplored ground a picked object does not change the cursor, so the pointer does not
    // give it away.
    if (m_iPicked != CGameObjectArray::INVALID_INDEX && bExplored) {
        PickedObjectCursor(pGame, m_iPicked, m_nPickedTime);
        return;
    }
    if (GroupCount(pGame) == 0) {
        SetCursor(CURSOR_ARROW);
        return;
    }
    if (!bExplored) {
        SetCursor(CURSOR_BLOCKED);
        return;
    }
    SHORT nCode = 0;
    const BOOL bPassable = CellCost(this, m_ptPointerArea, &nCode) != 255;
    // 255 means that the action brings no cursor of its own; the target or item pointer is then
    // used.
    const BYTE nTargetCursor = pGame->m_nActionButtonMode;
    switch (pGame->m_nState) {
    case 0:
        if (bPassable) {
            SetCursor(CURSOR_WALK);
        } else if (nCode == 14 && pGame->m_cButtonArray.m_nState != 0) {
            SetCursor(CURSOR_TRAVEL);
            m_bTravelCursor = TRUE;
        } else {
            SetCursor(CURSOR_BLOCKED);
        }
        break;
    case 1:
    case 2:
        // Without a cursor of its own, an action shows the item pointer even on impassable ground.
        // On passable ground state 1 shows CURSOR_TARGET in that case and state 2 the item
        // pointer; a cursor of its own serves both, greyed in state 2.
        if (!bPassable) {
            if (nTargetCursor == 255) {
                ItemCursor(pGame);
            } else {
                SetCursor(CURSOR_BLOCKED);
            }
        } else if (pGame->m_nState == 1) {
            SetCursor(nTargetCursor == 255 ? CURSOR_TARGET : nTargetCursor, pGame->m_nTargetsRemaining);
        } else if (nTargetCursor == 255) {
            ItemCursor(pGame);
        } else {
            SetCursor(nTargetCursor, pGame->m_nTargetsRemaining);
            if (COmnCursor* pCursor = Cursor()) {
                pCursor->SetGreyScale(TRUE);
            }
        }
        break;
    case 3:
        SetCursor(bPassable ? CURSOR_POINT_ACTION : CURSOR_BLOCKED);
        break;
    default:
        TESSEL_ASSERT(FALSE);
    }
}

// Called for one object at a time, so the order of the calls decides between overlapping objects.
// The first hit is kept, except that a creature hit only on its figure gives way to a later object
// that is hit on its feet or is no creature.
void CGameArea::AIUpdatePick(CGameObject* pObject)
{
    if ((m_bPickDone && !m_bPickByFigure) || !m_bPointerInView) {
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == NULL || pGame->GetVisibleArea() != this) {
        return;
    }
    if (!pObject->IsOver(m_ptPointerArea) || !TileExplored(this, m_ptPointerArea)) {
        return;
    }
    const BOOL bFigureOnly = pObject->GetObjectType() == CGameObject::TYPE_SPRITE
        && !static_cast<CGameSprite*>(pObject)->IsOverFeet(m_ptPointerArea);
    // One figure does not displace another: if creature A is hit on its figure, creature B needs a
    // hit on its feet to take over.
    if (m_bPickDone && bFigureOnly) {
        return;
    }
    // A new pick starts its hover time afresh and takes down the tooltip of the old one.
    if (pObject->GetId() != m_iPicked) {
        if (pGame->m_nIconIndex.load(std::memory_order_relaxed) == CURSOR_TOOLTIP) {
            pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
        }
        m_nPickedTime = 0;
    }
    m_iPicked = pObject->GetId();
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE
        && static_cast<CGameSprite*>(pObject)->IsControllable(FALSE)) {
        m_iPickedTarget = pObject->GetTargetId();
    }
    m_bPickDone = TRUE;
    m_bPickByFigure = bFigureOnly;
}

// Has to follow the last AIUpdatePick of the pass. If nothing was hit, the old pick and its
// tooltip are dropped; otherwise the id stays and its hover time goes on.
void CGameArea::AIUpdatePickEnd()
{
    // The pass is over: the next tick's pass picks afresh, so that the pick follows the pointer.
    const BOOL bPicked = m_bPickDone;
    // Reset before the returns below, so that an area that is not visible also begins its next
    // pass without an old hit.
    m_bPickDone = FALSE;
    m_bPickByFigure = FALSE;
    COmnGame* pGame = Game();
    if (pGame == NULL || pGame->GetVisibleArea() != this || bPicked) {
        return;
    }
    if (pGame->m_nIconIndex.load(std::memory_order_relaxed) == CURSOR_TOOLTIP) {
        pGame->m_nIconIndex.store(CURSOR_WALK, std::memory_order_relaxed);
    }
    m_nPickedTime = 0;
    m_iPicked = CGameObjectArray::INVALID_INDEX;
    m_iPickedTarget = CGameObjectArray::INVALID_INDEX;
}

// The steps exclude one another from the top down: a dead leader, an area or screen without its
// own music, a song still to be started, and only then the battle and day changes.
void CGameArea::AIUpdateMusic()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || g_pTavrelTessel == NULL) {
        return;
    }
    CSoundMixer& mixer = g_pTavrelTessel->cSoundMixer;

    // The party leader's death silences the music.
    BOOL bSilenced = FALSE;
    if (pGame->m_nCharacters > 0) {
        LONG idLeader = pGame->m_characterPortraits[0];
        CGameObject* pLeader = NULL;
        if (pGame->m_cObjectArray.GetShare(idLeader, CGameObjectArray::THREAD_ASYNCH, &pLeader, -1)
            == CGameObjectArray::SUCCESS) {
            if (pLeader->GetObjectType() == CGameObject::TYPE_SPRITE
                && (static_cast<CGameSprite*>(pLeader)->GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD)
                    != 0) {
                mixer.StartSong(-1, 5, 0);
                bSilenced = TRUE;
            }
            pGame->m_cObjectArray.ReleaseShare(idLeader, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    }
    // Counted before the return for a silenced area, so the combat countdown also runs while the
    // leader is dead.
    if (m_nCombatCountdown > 0) {
        m_nCombatCountdown--;
    }
    if (bSilenced) {
        return;
    }

    CEngine* pActive = g_pTavrelTessel->m_pActiveEngine;
    if (pGame->GetVisibleArea() != this || (pActive != NULL && pActive == g_pTavrelTessel->m_pEngineStore)) {
        // Out of view or in the store the battle countdown still runs, but stops at -1.
        if (m_nBattleCountdown >= 0) {
            m_nBattleCountdown--;
        }
        return;
    }

    if (m_nSongDelay != 0) {
        m_nSongDelay--;
    }
    if (!m_bSongStarted && m_nSongDelay == 0) {
        m_bSongStarted = TRUE;
        if (m_nSongType == -1) {
            mixer.StartSong(-1, 3, 0);
        } else {
            // The countdown is put back after SetSong, less the one tick that this call stands
            // for: 10 becomes 9, and -1 stays.
            LONG nKeep = m_nBattleCountdown;
            SetSong(m_nSongType, 3, FALSE);
            m_nBattleCountdown = nKeep >= 0 ? nKeep - 1 : nKeep;
        }
        return;
    }
    if (m_nSongDelay != 0) {
        return;
    }
    // Below 1 the countdown goes on to -45, and only while world time runs. Song type 3 is ended
    // once it is below 1 and started while it is at least 1.
    if (m_nBattleCountdown > -45) {
        if (pGame->m_worldTime.m_active) {
            m_nBattleCountdown--;
        }
        if (m_nBattleCountdown < 1 && m_nSongType == 3) {
            SetSong(256, 4, TRUE);
        } else if (m_nBattleCountdown >= 1 && m_nSongType != 3) {
            LONG nKeep = m_nBattleCountdown;
            SetSong(3, 3, FALSE);
            m_nBattleCountdown = nKeep;
        }
    }
    // The cast also gives NULL when no engine is active; the song type is then reset as soon as
    // the mixer has no song.
    CTavrelEngine* pScreen = dynamic_cast<CTavrelEngine*>(pActive);
    if (mixer.m_nCurrentSong == -1 && (pScreen == NULL || !pScreen->RetainAreaHover())) {
        m_nSongType = -1;
    }
    // Day and night: the song of the other half of the day follows 600 ticks after a fade.
    const DWORD t = pGame->m_worldTime.m_gameTime % 108000;
    const BOOL bDay = t >= 31500 && t <= 94499;
    // Two gaps, 27000 to 31499 and 94500 to 98999, are neither day nor night, so the song does not
    // change there. A game time of 250000 gives t = 34000, which is day.
    const BOOL bNight = t >= 99000 || t < 27000;
    if ((bDay && m_nSongType == 1) || (bNight && m_nSongType == 0)) {
        SetSong(-1, 6, TRUE);
        // Set after the fade call, so that the new type is the one that stays. With m_bSongStarted
        // cleared, the start branch above plays it in the call that brings the delay to 0.
        m_nSongType = bDay ? 0 : 1;
        m_bSongStarted = FALSE;
        m_nSongDelay = 600;
    }
}
