// CGameAIBase: the actions that play a sound in the middle of the view, scroll the player's view
// to a point or an object, and drive the world screen as if the player moved the view and clicked.
// Only the view scroll travels to the other machines; the sound, the view steps and the clicks
// happen on the machine that runs the action. Game-loop thread, inside the acting object's pass.
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "CMessageStartScroll.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

namespace {

// The base view step and the straight, slanted and half steps made from it (per unit of speed).
constexpr LONG VIEW_STEP = 4;
// At speed 1 the steps are 4, 3 and 2.
constexpr LONG VIEW_STEP_STRAIGHT = VIEW_STEP;
// The multiplication has to come first: 4 * 3 / 4 is 3, while 3 / 4 alone would be 0 in integer
// arithmetic.
constexpr LONG VIEW_STEP_SLANTED = VIEW_STEP * 3 / 4;
constexpr LONG VIEW_STEP_HALF = VIEW_STEP / 2;
// Straight horizontal steps are taken while the point lies at most this far below the view.
constexpr LONG VIEW_HORIZONTAL_BAND_BELOW = 6;
// The channel of the view sound.
constexpr INT VIEW_SOUND_CHANNEL = 2;

// A step size of the speed, as the 16-bit value the view arithmetic uses: the product is taken in
// 64 bits and kept to its low 16 bits, signed.
LONG ViewStep(LONG nPerSpeed, SHORT nSpeed)
{
    // A large speed wraps instead of saturating: 4 * 10000 is 40000, which comes back as -25536.
    const long long product = static_cast<long long>(nPerSpeed) * nSpeed;
    return static_cast<SHORT>(static_cast<unsigned short>(product & 0xFFFF));
}

// Null until the global and its game both exist, so callers check the result.
COmnGame* ViewGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

enum EViewClick { VIEW_LEFT, VIEW_LEFT_DOUBLE, VIEW_RIGHT, VIEW_RIGHT_DOUBLE };

// The world screen's mouse slots of one click at the screen point.
void ViewClick(EViewClick click, const CPoint& pt)
{
    // With no world screen the click is dropped silently; ClickView still reports the action as
    // done.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld == nullptr) {
        return;
    }
    switch (click) {
    case VIEW_LEFT:
        pWorld->OnLButtonDown(pt.x, pt.y);
        pWorld->OnLButtonUp(pt.x, pt.y);
        break;
    // The second press arrives as the double-click call, not as another button-down, and has its
    // own button-up, the order in which Windows delivers a double click.
    case VIEW_LEFT_DOUBLE:
        pWorld->OnLButtonDown(pt.x, pt.y);
        pWorld->OnLButtonUp(pt.x, pt.y);
        pWorld->OnLButtonDblClk(pt.x, pt.y);
        pWorld->OnLButtonUp(pt.x, pt.y);
        break;
    case VIEW_RIGHT:
        pWorld->OnRButtonDown(pt.x, pt.y);
        pWorld->OnRButtonUp(pt.x, pt.y);
        break;
    case VIEW_RIGHT_DOUBLE:
        pWorld->OnRButtonDown(pt.x, pt.y);
        pWorld->OnRButtonUp(pt.x, pt.y);
        pWorld->OnRButtonDblClk(pt.x, pt.y);
        pWorld->OnRButtonUp(pt.x, pt.y);
        break;
    }
}

// Picks button and click count from the action number. The default covers 51 and 52, the single
// left clicks.
EViewClick ViewClickOf(SHORT nAction)
{
    switch (nAction) {
    case 55:
    case 56:
        return VIEW_LEFT_DOUBLE;
    case 53:
    case 54:
        return VIEW_RIGHT;
    case 57:
    case 58:
        return VIEW_RIGHT_DOUBLE;
    default:
        return VIEW_LEFT;
    }
}

} // namespace

SHORT CGameAIBase::PlayViewSound()
{
    COmnGame* pGame = ViewGame();
    // The sound belongs to the area on display, which need not be the acting object's area. With
    // none on display the action ends as done, without a sound.
    CGameArea* pVisible = pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
    if (pVisible == nullptr) {
        return ACTION_DONE;
    }
    INT vx = 0;
    INT vy = 0;
    pVisible->m_cOmnara.GetViewPosition(vx, vy);
    const CRect& rView = pVisible->m_cOmnara.rViewPort;
    CSound sound(CResRef(m_curAction.m_string1), 1, 0, FALSE, 0);
    sound.SetFireForget(TRUE);
    sound.SetChannel(VIEW_SOUND_CHANNEL, pVisible);
    // View corner plus half the viewport: a corner at (1000, 600) with a 640 by 480 viewport plays
    // at (1320, 840).
    sound.PlayAt(vx + (rView.Width() >> 1), vy + (rView.Height() >> 1), 0, FALSE);
    return ACTION_DONE;
}

// Takes the corner the view should reach and sends centres: half the viewport is added to the
// corner for the destination, and to the current view position for the start.
SHORT CGameAIBase::StartViewScroll(LONG x, LONG y, SHORT nSpeed)
{
    COmnGame* pGame = ViewGame();
    CGameArea* pVisible = pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
    // The viewport size comes from the object's own area, or from the visible one when the object
    // is in none.
    CGameArea* pOwn = GetArea() != nullptr ? GetArea() : pVisible;
    const LONG w = pOwn != nullptr ? pOwn->m_cOmnara.rViewPort.Width() : 0;
    const LONG h = pOwn != nullptr ? pOwn->m_cOmnara.rViewPort.Height() : 0;
    CPoint ptCentre(w >> 1, h >> 1);
    CString sArea;
    if (pVisible != nullptr) {
        INT vx = 0;
        INT vy = 0;
        pVisible->m_cOmnara.GetViewPosition(vx, vy);
        ptCentre += CPoint(vx, vy);
        sArea = pVisible->m_resRef.GetResRefStr();
    }
    auto* pMessage
        = new CMessageStartScroll(sArea, ptCentre, CPoint(x + (w >> 1), y + (h >> 1)), nSpeed, m_id, m_id);
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        // Without the handler nothing takes the message over, so it is freed here.
        delete pMessage;
    }
    return ACTION_DONE;
}

// Converts the point to the view corner that would centre it. For an object in an area,
// StartViewScroll adds the same halves back: x 1000 with a 640 wide viewport goes in as 680 and is
// sent as 1000.
SHORT CGameAIBase::ScrollViewToPoint()
{
    const CRect rView = GetArea() != nullptr ? CRect(GetArea()->m_cOmnara.rViewPort) : CRect();
    return StartViewScroll(m_curAction.m_dest.x - (rView.Width() >> 1), m_curAction.m_dest.y - (rView.Height() >> 1),
        static_cast<SHORT>(m_curAction.m_specificID));
}

SHORT CGameAIBase::ScrollViewToObject(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    const CRect rView = GetArea() != nullptr ? CRect(GetArea()->m_cOmnara.rViewPort) : CRect();
    const CPoint pt = pTarget->GetPos();
    return StartViewScroll(
        pt.x - (rView.Width() >> 1), pt.y - (rView.Height() >> 1), static_cast<SHORT>(m_curAction.m_specificID));
}

// Moves the view one step per call and keeps no state between calls; the remaining distance is
// measured afresh from the current view position. ACTION_INTERRUPTABLE means still under way,
// ACTION_DONE means arrived.
SHORT CGameAIBase::StepViewToward(LONG x, LONG y, SHORT nSpeed)
{
    CGameArea* pArea = GetArea();
    if (pArea == nullptr) {
        return ACTION_FAILED;
    }
    COmnara& view = pArea->m_cOmnara;
    // Speed 0 jumps straight to the exact position and is done in the same call, so ClickView
    // clicks at once.
    if (nSpeed == 0) {
        view.SetViewPosition(x, y, TRUE);
        return ACTION_DONE;
    }
    INT vx = 0;
    INT vy = 0;
    view.GetViewPosition(vx, vy);
    const LONG dx = x - vx;
    const LONG dy = y - vy;
    // The arrival tolerance equals one step, so the view does not swing back and forth across the
    // target. At speed 2 it is 8 across and 6 down; an offset of (7, -6) counts as arrived, and
    // the view stays where it is.
    const LONG ex = ViewStep(VIEW_STEP_STRAIGHT, nSpeed);
    const LONG ey = ViewStep(VIEW_STEP_SLANTED, nSpeed);
    const BOOL bInX = -ex <= dx && dx <= ex;
    if (bInX && -ey <= dy && dy <= ey) {
        return ACTION_DONE;
    }
    const LONG s4 = ViewStep(VIEW_STEP_STRAIGHT, nSpeed);
    const LONG s3 = ViewStep(VIEW_STEP_SLANTED, nSpeed);
    const LONG s2 = ViewStep(VIEW_STEP_HALF, nSpeed);
    // The band is uneven: above, it grows with speed; below, it is fixed. At speed 4, dy -10 with
    // dx 100 moves straight by 16, but dy 10 moves slanted by 12 across and 8 down.
    const BOOL bHorizontalBand = -ey <= dy && dy <= VIEW_HORIZONTAL_BAND_BELOW;
    // The vertical cases must be tested first: once x is within tolerance, only y may still
    // change.
    if (bInX && dy > 0) {
        vy += s3;
    } else if (bInX && dy < 0) {
        vy -= s3;
    } else if (dx > 0 && bHorizontalBand) {
        vx += s4;
    } else if (dx < 0 && bHorizontalBand) {
        vx -= s4;
    } else if (dx > 0 && dy > 0) {
        vx += s3;
        vy += s2;
    } else if (dx < 0 && dy > 0) {
        vx -= s3;
        vy += s2;
    } else if (dx > 0 && dy < 0) {
        vx += s3;
        vy -= s2;
    } else {
        vx -= s3;
        vy -= s2;
    }
    view.SetViewPosition(vx, vy, TRUE);
    return ACTION_INTERRUPTABLE;
}

// Here the destination is the view's corner, not its centre as in ScrollViewToPoint.
SHORT CGameAIBase::MoveViewToPoint()
{
    return StepViewToward(m_curAction.m_dest.x, m_curAction.m_dest.y, static_cast<SHORT>(m_curAction.m_specificID));
}

// Runs over several calls: each one steps the view, and the click happens in the call that finds
// it arrived.
SHORT CGameAIBase::ClickView(CGameObject* pTarget, BOOL bObject)
{
    if (bObject && pTarget == nullptr) {
        return ACTION_FAILED;
    }
    const CPoint pt = bObject ? pTarget->GetPos() : m_curAction.m_dest;
    const SHORT nStep = StepViewToward(pt.x, pt.y, static_cast<SHORT>(m_curAction.m_specificID));
    if (nStep != ACTION_DONE) {
        return nStep;
    }
    // Not null here, because StepViewToward fails without an area.
    CGameArea* pArea = GetArea();
    if (bObject) {
        // Set before the click, so that code run by the mouse calls already finds the target as
        // the picked object.
        pArea->m_iPicked = pTarget->m_id;
        pArea->m_nPickedTime = 0;
    }
    CPoint ptScreen;
    // Converted only after the last step, since the screen point depends on where the view
    // stopped.
    pArea->m_cOmnara.WorldToScreen(ptScreen, pt.x, pt.y);
    ViewClick(ViewClickOf(m_curAction.m_actionID), ptScreen);
    return ACTION_DONE;
}

// These eight differ only in whether they pass a target. Button and click count come from
// m_curAction.m_actionID, so that field must hold the matching action number when one is called.
SHORT CGameAIBase::ClickLeftPoint() { return ClickView(nullptr, FALSE); }
SHORT CGameAIBase::ClickLeftObject(CGameObject* pTarget) { return ClickView(pTarget, TRUE); }
SHORT CGameAIBase::DoubleClickLeftPoint() { return ClickView(nullptr, FALSE); }
SHORT CGameAIBase::DoubleClickLeftObject(CGameObject* pTarget) { return ClickView(pTarget, TRUE); }
SHORT CGameAIBase::ClickRightPoint() { return ClickView(nullptr, FALSE); }
SHORT CGameAIBase::ClickRightObject(CGameObject* pTarget) { return ClickView(pTarget, TRUE); }
SHORT CGameAIBase::DoubleClickRightPoint() { return ClickView(nullptr, FALSE); }
SHORT CGameAIBase::DoubleClickRightObject(CGameObject* pTarget) { return ClickView(pTarget, TRUE); }

SHORT CGameAIBase::ExecuteViewAction(SHORT nActionId)
{
    // Actions on a point return from this first switch, before any target share is taken.
    switch (nActionId) {
    case 26:
        return PlayViewSound();
    case 49:
        return ScrollViewToPoint();
    case 59:
        return MoveViewToPoint();
    case 51:
        return ClickLeftPoint();
    case 53:
        return ClickRightPoint();
    case 55:
        return DoubleClickLeftPoint();
    case 57:
        return DoubleClickRightPoint();
    default:
        break;
    }
    // From here on each case must break rather than return, or the share would not be released
    // below.
    CGameObject* pTarget = GetActionTargetShare();
    SHORT nResult = ACTION_FAILED;
    switch (nActionId) {
    case 50:
        nResult = ScrollViewToObject(pTarget);
        break;
    case 52:
        nResult = ClickLeftObject(pTarget);
        break;
    case 54:
        nResult = ClickRightObject(pTarget);
        break;
    case 56:
        nResult = DoubleClickLeftObject(pTarget);
        break;
    case 58:
        nResult = DoubleClickRightObject(pTarget);
        break;
    default:
        nResult = ACTION_FAILED;
        break;
    }
    COmnGame* pGame = ViewGame();
    if (pTarget != nullptr && pGame != nullptr) {
        // The target must not be used after this; its result is already held in nResult.
        pGame->m_cObjectArray.ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return nResult;
}
