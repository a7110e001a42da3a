// CGameSprite: leaving the area on foot (actions 108, 176, 276 and 277). The creature walks to the
// nearest exit it can see or off the part of the area that is on screen, and then vanishes (it is
// flagged for removal) or, when the action names an area, jumps there.
//
// The action's numbers: the first is 176's time limit in seconds; with a destination area the
// first two are the point there, otherwise the second marks that the edge scan found the way out
// (later passes go straight to the scan). The third is the facing at the destination.
//
// Game-loop thread, under the creature's deny; an exit is held with a share while walked to.
#include "CGameSprite.h"

#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CMessageHandler.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageSetSpriteFlagOn.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

constexpr LONG ESCAPE_CELL_X = 16;
constexpr LONG ESCAPE_CELL_Y = 12;
// Passes before a walk gives up (action 176: its first number in seconds of 15 passes).
constexpr SHORT ESCAPE_PASSES = 119;
constexpr LONGLONG ESCAPE_PASSES_PER_SECOND = 15;
// A new path is planned every 16 passes while the walk's goal is still on screen.
constexpr SHORT ESCAPE_REPLAN_PASSES = 16;
// Cells the line test steps from an edge point toward the creature.
constexpr SHORT ESCAPE_LINE_STEPS = 10;
// Look-ups of an exit: any scripted object.
constexpr BYTE ESCAPE_TARGET_SCRIPTED = 1;
// The area-transition trace (a build switch, off in the delivered program).
constexpr BOOL AREA_TRANSITION_TRACE = FALSE;

void EscapeLogRefusal(LONG id, LONG nSeconds)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("Tavrel: CGameSprite::EscapeArea: %ld: a time limit of %ld seconds is past the pass "
                     "counter; the walk is timed by the other tests\n",
        static_cast<long>(id), static_cast<long>(nSeconds));
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

BOOL EscapeInside(const CRect& r, const CPoint& pt)
{
    return r.left <= pt.x && pt.x < r.right && r.top <= pt.y && pt.y < r.bottom;
}

CPoint EscapeCellOf(const CPoint& pt)
{
    return CPoint(pt.x / ESCAPE_CELL_X, pt.y / ESCAPE_CELL_Y);
}

// The walk off screen: the candidate point and cell of each try, tested by a free line toward
// the creature.
struct SEscapeWalk {
    CGameSprite& sprite;
    CGameArea& area;
    CRect rView;
    LONG nWidth;
    LONG nHeight;
    CPoint dest;
    CPoint cell;

    // The point held inside the area becomes the candidate; TRUE when a cell that is explored and
    // open for the creature lies on the line from it toward the creature's own cell (that cell is
    // then the candidate cell).
    BOOL Try(CPoint pt)
    {
        pt.x = pt.x < 0 ? 0 : (pt.x > nWidth - 1 ? nWidth - 1 : pt.x);
        pt.y = pt.y < 0 ? 0 : (pt.y > nHeight - 1 ? nHeight - 1 : pt.y);
        dest = pt;
        cell = EscapeCellOf(pt);
        const CPoint own = EscapeCellOf(sprite.m_pos);
        return area.GetPointOnLine(own.x, own.y, &cell, sprite.GetFootprintSize(), ESCAPE_LINE_STEPS) != FALSE;
    }
    // Every point of the view's edges in cell steps: top and bottom, then left and right.
    BOOL Scan()
    {
        for (LONG x = rView.left; x <= rView.right; x += ESCAPE_CELL_X) {
            if (Try(CPoint(x, rView.top)) || Try(CPoint(x, rView.bottom))) {
                return TRUE;
            }
        }
        for (LONG y = rView.top; y <= rView.bottom; y += ESCAPE_CELL_Y) {
            if (Try(CPoint(rView.left, y)) || Try(CPoint(rView.right, y))) {
                return TRUE;
            }
        }
        return FALSE;
    }
};

} // namespace

SHORT CGameSprite::EscapeArea(CGameObject* pTarget)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    const SHORT nId = m_curAction.m_actionID;
    const BOOL bNamed = !m_curAction.m_string1.IsEmpty();

    // 1. The part of the area on screen.
    CRect rView(0, 0, 0, 0);
    if (m_pArea != nullptr) {
        INT x = 0;
        INT y = 0;
        m_pArea->m_cOmnara.GetViewPosition(x, y);
        const CRect& rPort = m_pArea->m_cOmnara.rViewPort;
        rView = CRect(x, y, x + rPort.Width(), y + rPort.Height());
    }
    const CPoint jump(m_curAction.m_specificID, m_curAction.m_specificID2);

    // The end: vanish, or jump to the named area.
    auto finish = [&]() -> SHORT {
        if (!bNamed) {
            if (AREA_TRANSITION_TRACE && g_bLoggingOn) {
                g_logLine.Format(
                    "AREA-TRANSITION: CGameSprite::EscapeArea calling SetRemoveFromArea(TRUE) id = %i\n", static_cast<int>(m_id));
                LogWrite(&g_logFile, &g_logLine);
                LogFlush(&g_logFile);
            }
            SetRemoveFromArea(TRUE);
            return ACTION_DONE;
        }
        SessionServices::SendGameMessage(new CMessageSetSpriteFlagOff(m_id, m_id));
        m_bEscapingArea = 0;
        return JumpToArea(m_curAction.m_string1, jump, static_cast<BYTE>(m_curAction.m_specificID3), 0, FALSE);
    };

    // 2.-3. Announced on every pass; a party member leaves the party first.
    SessionServices::SendGameMessage(new CMessageSetSpriteFlagOn(m_id, m_id));
    m_bEscapingArea = 1;
    if (pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1) {
        LeaveParty();
    }

    // 4. The time limit, in 64 bits: a limit past the pass counter never ends the walk by time.
    if (nId == 176) {
        const LONGLONG nLimit = static_cast<LONGLONG>(m_curAction.m_specificID) * ESCAPE_PASSES_PER_SECOND;
        if (m_actionCount == 0 && nLimit > 0x7FFF) {
            EscapeLogRefusal(m_id, m_curAction.m_specificID);
        }
        if (m_actionCount >= nLimit) {
            return finish();
        }
    } else if (m_actionCount > ESCAPE_PASSES) {
        return finish();
    }
    // 5. Nobody sees it.
    if (m_nCountdown < 1) {
        return finish();
    }
    // 6. Without a destination the creature expires as soon as nobody sees it.
    if (!bNamed && pGame != nullptr) {
        m_nExpiryTime = pGame->m_worldTime.m_gameTime;
    }
    // 7. Already off screen (a creature in no area has no screen).
    LONG nFrameW = 0;
    LONG nFrameH = 0;
    if (m_animation.m_animation != nullptr) {
        RECT rFrame = { 0, 0, 0, 0 };
        POINT ptCenter = { 0, 0 };
        m_animation.GetNominalCenter(rFrame, ptCenter, m_posZ);
        nFrameW = rFrame.right - rFrame.left;
        nFrameH = rFrame.bottom - rFrame.top;
    }
    if (m_pArea == nullptr || !EscapeInside(rView, m_pos)) {
        return finish();
    }

    // 8.-9.
    BOOL bNeedPoint = TRUE;
    if (m_pPath == nullptr && !bNamed) {
        m_curAction.m_specificID2 = 0;
    }
    const BOOL bReplan = m_actionCount % ESCAPE_REPLAN_PASSES == 0 && EscapeInside(rView, m_curAction.m_dest);
    // 10.
    const LONG idExit = nId == 276 || nId == 277
        ? -1
        : m_pArea->GetNearestExit(m_id, GetVisualRange(), GetVisibleTerrainTable(), FALSE, FALSE);
    // 11.-12. Toward the target or the exit.
    if ((nId == 277 && pTarget != nullptr) || idExit != -1) {
        SHORT nResult = ACTION_NORMAL;
        if (nId == 277 && pTarget != nullptr) {
            nResult = MoveToObject(pTarget);
        } else {
            CAIObjectType exit;
            exit.m_instanceId = idExit;
            CGameObject* pExit = GetTargetShare(exit, ESCAPE_TARGET_SCRIPTED);
            nResult = MoveToObject(pExit);
            if (pExit != nullptr) {
                ReleaseObjectShare(pExit);
            }
        }
        return nResult == ACTION_DONE || nResult == ACTION_FAILED ? finish() : ACTION_NORMAL;
    }

    // 13. Off screen.
    if (!bReplan && (m_pPath != nullptr || m_currentSearchRequest != nullptr)) {
        return ACTION_NORMAL;
    }
    SEscapeWalk walk { *this, *m_pArea, rView, static_cast<LONG>(m_pArea->m_cOmnara.nAreaX),
        static_cast<LONG>(m_pArea->m_cOmnara.nAreaY), CPoint(0, 0), CPoint(0, 0) };
    const LONG nMidX = rView.left + (rView.right - rView.left) / 2;
    const LONG nMidY = rView.top + (rView.bottom - rView.top) / 2;
    const LONG nCellsX = walk.nWidth / ESCAPE_CELL_X;
    const LONG nCellsY = walk.nHeight / ESCAPE_CELL_Y;
    // 13.2 Just beyond the nearer edges, turned back where that leaves the area.
    if (bNeedPoint && m_curAction.m_specificID2 == 0) {
        CPoint pt(m_pos.x < nMidX ? rView.left - (nFrameW + 1) : rView.right + 1 + nFrameW,
            m_pos.y < nMidY ? rView.top - (nFrameH + 1) : rView.bottom + 1 + nFrameH);
        if (pt.x / ESCAPE_CELL_X < 1) {
            pt.x = rView.right + 1 + nFrameW;
        }
        if (pt.y / ESCAPE_CELL_Y < 1) {
            pt.y = rView.bottom + 1 + nFrameH;
        }
        if (pt.x / ESCAPE_CELL_X >= nCellsX) {
            pt.x = rView.left - (nFrameW + 1);
        }
        if (pt.y / ESCAPE_CELL_Y >= nCellsY) {
            pt.y = rView.top - (nFrameH + 1);
        }
        bNeedPoint = !walk.Try(pt);
    }
    // 13.3 On the farther edges.
    if (bNeedPoint && m_curAction.m_specificID2 == 0) {
        CPoint pt(m_pos.x < nMidX ? rView.right : rView.left, m_pos.y < nMidY ? rView.bottom : rView.top);
        if (pt.x / ESCAPE_CELL_X == 0) {
            pt.x = rView.right;
        }
        if (pt.y / ESCAPE_CELL_Y == 0) {
            pt.y = rView.bottom;
        }
        if (pt.x / ESCAPE_CELL_X == nCellsX) {
            pt.x = rView.left;
        }
        if (pt.y / ESCAPE_CELL_Y == nCellsY) {
            pt.y = rView.top;
        }
        bNeedPoint = !walk.Try(pt);
    }
    // 13.4 Every point of the view's edges.
    if (bNeedPoint) {
        if (m_pPath != nullptr) {
            return ACTION_NORMAL;
        }
        if (!walk.Scan()) {
            return finish();
        }
        if (!bNamed) {
            m_curAction.m_specificID2 = 1;
        }
    }
    // 13.5 The walk.
    if (walk.cell == EscapeCellOf(m_pos)) {
        return finish();
    }
    m_curAction.m_dest = walk.dest;
    const SHORT nResult = WalkToPoint(walk.dest);
    if (nResult == ACTION_DONE || nResult == ACTION_INTERRUPTABLE) {
        m_ptGoal = walk.dest;
        return ACTION_NORMAL;
    }
    if (nResult == ACTION_FAILED) {
        SetRemoveFromArea(TRUE);
    }
    return nResult;
}
