// CGameDoor: the pointer over a door, a left click on it, its cursor, its outlines and the effects
// that reach it.
//
// Targeting modes and pending cursors outside the tables below (the pending cursor comes from item
// and spell data) take the base object's operation, with one log line.
#include "CGameDoor.h"

#include "AreaObjectEffects.h"
#include "AreaPointer.h"
#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetObjectFlags.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidPoly.h"
#include "CVisibilityMap.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// In COLORREF order, with red in the low byte, these four are cyan, green, red and magenta.
// OutlineColour uses 0 to mean no outline, so black cannot be one of them.
constexpr COLORREF RGB_POINTED = 0xFFFF00;
constexpr COLORREF RGB_TARGET = 0x00FF00;
constexpr COLORREF RGB_TRAP = 0x0000FF;
constexpr COLORREF RGB_HIGHLIGHT = 0xFF00FF;
constexpr SHORT ACTION_MOVE_TO_POINT = 23;
constexpr SHORT ACTION_DISARM = 28;
constexpr SHORT ACTION_PICK_LOCK = 145;
constexpr SHORT ACTION_FORCE_LOCK = 148;
// Fallback text for a lock that resists, used when the door has no locked text of its own.
constexpr STRREF STR_LOCK_RESISTS = 23169;
constexpr DWORD EFFECT_APPLY_FILE = 177;
constexpr DWORD EFFECT_KNOCK = 125;
constexpr DWORD EFFECT_DETECT_TRAPS = 150;

void LogUnknown(const char* szWhere, INT nMode, INT nCursor)
{
    AreaObjectEffects::LogUnknownPointerState("CGameDoor", szWhere, nMode, nCursor);
}

BOOL PartyGroupAnswers(COmnGame* pGame)
{
    return pGame->GetGroup()->IsPartyGroup();
}

} // namespace

// Tells whether the pointer hits the door in the current mode. A secret door that has not been
// found never answers. An open door answers only in state 0, while a closed one also answers in
// state 2 when the chosen action has something to work on.
BOOL CGameDoor::IsOver(const CPoint& pt)
{
    COmnGame* pGame = AreaPointer::Game();
    if (pGame == nullptr || ((m_dwFlags & FLAG_SECRET) != 0 && (m_dwFlags & FLAG_SECRET_FOUND) == 0)) {
        return FALSE;
    }
    const SHORT nMode = pGame->m_nState;
    if (IsOpen()) {
        // The cheap rectangle test comes before the polygon test. A door without an outline is hit
        // anywhere in its rectangle.
        return nMode == 0 && m_rOpenBounding.PtInRect(pt) && PartyGroupAnswers(pGame)
            && (m_openPolygon.empty()
                || IsPointInPoly(m_openPolygon.data(), static_cast<SHORT>(m_openPolygon.size()), pt));
    }
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    switch (nMode) {
    case 0:
        break;
    case 2:
        switch (pGame->m_nActionButtonMode) {
        case 18:
        case 40:
        case 255:
            return FALSE;
        case 36:
            // This mode handles traps and locks, so the door needs a detected trap or a lock. A
            // trap that is still undetected does not make the door a target, which would give it
            // away.
            if (!((m_trapped != 0 && m_trapDetected != 0) || bLocked)) {
                return FALSE;
            }
            break;
        case 12:
        case 20:
            // Modes 12 and 20 act on the lock alone, so an unlocked door is no target.
            if (!bLocked) {
                return FALSE;
            }
            break;
        default:
            LogUnknown("IsOver", nMode, pGame->m_nActionButtonMode);
            return CGameObject::IsOver(pt);
        }
        break;
    case 1:
    case 3:
        return FALSE;
    default:
        LogUnknown("IsOver", nMode, pGame->m_nActionButtonMode);
        return CGameObject::IsOver(pt);
    }
    // Reached only with the door closed and the mode accepted above; the closed shape then
    // decides.
    return m_rClosedBounding.PtInRect(pt) && PartyGroupAnswers(pGame)
        && (m_closedPolygon.empty()
            || IsPointInPoly(m_closedPolygon.data(), static_cast<SHORT>(m_closedPolygon.size()), pt));
}

// Turns a click into orders for the selected group. State 0 orders them to use the door, and state
// 2 carries out the chosen action and then leaves targeting mode. Cases the door has no use for go
// to the base object.
void CGameDoor::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = AreaPointer::Game();
    if (pGame == nullptr) {
        return;
    }
    if (pGame->GetButtonArray()->m_nState == 0) {
        AreaPointer::ForgetLastMove(pGame);
        CGameObject::OnLeftClick(pt);
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    switch (pGame->m_nState) {
    case 0: {
        AreaPointer::ForgetLastMove(pGame);
        const SHORT nMembers = pGroup->GetCount();
        if (nMembers <= 0) {
            return;
        }
        // The door is passed by id, not by pointer.
        CAIAction work(ACTION_TOGGLE_DOOR, CPoint(-1, -1), m_id, -1);
        pGroup->GroupAction(work, TRUE, nullptr);
        LONG* pMembers = pGroup->GetGroupList();
        if (pMembers == nullptr) {
            return;
        }
        BOOL bInRange = FALSE;
        BOOL bHaveUsePoint = FALSE;
        CPoint ptUse(-1, -1);
        // Stops at the first member within range of a use point, since one is enough to do without
        // the walk.
        for (SHORT n = 0; n < nMembers && !bInRange; n++) {
            CGameObject* pMember = nullptr;
            if (pGame->m_cObjectArray.GetShare(
                    pMembers[n], CGameObjectArray::THREAD_ASYNCH, &pMember, static_cast<INT>(INFINITE))
                != CGameObjectArray::SUCCESS) {
                // A member that cannot be fetched at once is skipped, not waited for.
                continue;
            }
            const CPoint ptMember = pMember->GetPos();
            ptUse = GetNearestUsePoint(ptMember);
            bHaveUsePoint = TRUE;
            // Both sides are squared, and UseDistance counts vertical gaps 4/3 longer, so the
            // range is an ellipse.
            bInRange = UseDistance(ptMember, ptUse) <= DOOR_USE_RANGE_SQUARED;
            pGame->m_cObjectArray.ReleaseShare(
                pMembers[n], CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
        // GetGroupList hands over an array that the caller must free. The loop has no early
        // return, so this line is always reached.
        delete[] pMembers;
        // Nobody stands at a use point: everyone first walks to the one nearest the last member
        // looked at (no walk when no member could be looked at).
        if (!bInRange && bHaveUsePoint) {
            CAIAction walk(ACTION_MOVE_TO_POINT, ptUse, 0, -1);
            pGroup->GroupAction(walk, FALSE, nullptr);
        }
        return;
    }
    case 2:
        AreaPointer::ForgetLastMove(pGame);
        switch (pGame->m_nActionButtonMode) {
        case 12:
            if (IsOpen() || !bLocked) {
                CGameObject::OnLeftClick(pt);
                return;
            }
            {
                // The forcing action is passed as the third argument beside a blank first one,
                // unlike the other orders here, which pass their action first.
                CAIAction force(ACTION_FORCE_LOCK);
                force.m_target = GetAIType();
                pGroup->GroupAction(CAIAction(), TRUE, &force);
            }
            AreaPointer::EndTargetMode(pGame);
            return;
        case 18:
        case 40:
        case 255:
            CGameObject::OnLeftClick(pt);
            return;
        case 20:
            // Targeting ends only if the action was accepted. After a refusal the mode stays on
            // and the player can pick another target.
            if (pGame->ActOnObject(m_id)) {
                AreaPointer::EndTargetMode(pGame);
            }
            return;
        case 36: {
            SHORT nAction = 0;
            // A detected trap goes before the lock. On a door with both, the first click orders
            // the disarming, and only once the trap is gone does a click order the lock picked.
            if (m_trapped != 0 && m_trapDetected != 0) {
                nAction = ACTION_DISARM;
            } else if (bLocked) {
                nAction = ACTION_PICK_LOCK;
            } else {
                CGameObject::OnLeftClick(pt);
                return;
            }
            CAIAction act(nAction);
            act.m_target = GetAIType();
            pGroup->GroupAction(act, TRUE, nullptr);
            AreaPointer::EndTargetMode(pGame);
            return;
        }
        default:
            LogUnknown("OnLeftClick", pGame->m_nState, pGame->m_nActionButtonMode);
            CGameObject::OnLeftClick(pt);
            return;
        }
    case 3:
        AreaPointer::ForgetLastMove(pGame);
        CGameObject::OnLeftClick(pt);
        return;
    default:
        LogUnknown("OnLeftClick", pGame->m_nState, pGame->m_nActionButtonMode);
        CGameObject::OnLeftClick(pt);
        return;
    }
}

// Chooses the pointer shape for the door. An undiscovered secret door takes the base object's
// cursor, so the pointer does not reveal it.
void CGameDoor::SetCursor(LONG nPickedTime)
{
    COmnGame* pGame = AreaPointer::Game();
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
    if (pGame == nullptr || pCursor == nullptr) {
        return;
    }
    if (pGame->GetButtonArray()->m_nState == 0
        || ((m_dwFlags & FLAG_SECRET) != 0 && (m_dwFlags & FLAG_SECRET_FOUND) == 0)) {
        CGameObject::SetCursor(nPickedTime);
        return;
    }
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    switch (pGame->m_nState) {
    case 0:
        // The record's own cursor is shown only when someone is selected to use the door; with an
        // empty group it is cursor 0.
        pCursor->SetCursor(pGame->GetGroup()->GetCount() > 0 ? static_cast<INT>(m_cursor) : 0, FALSE, -1);
        return;
    case 2:
        // The lock is passed twice, once as closed and locked and once as the bare flag. A FALSE
        // result means the helper set no cursor, and the base object takes over.
        if (!AreaObjectEffects::SetLockAndTrapCursor("CGameDoor", pGame, pCursor, !IsOpen() && bLocked,
                bLocked, m_trapped != 0 && m_trapDetected != 0)) {
            CGameObject::SetCursor(nPickedTime);
        }
        return;
    case 1:
    case 3:
        CGameObject::SetCursor(nPickedTime);
        return;
    default:
        LogUnknown("SetCursor", pGame->m_nState, pGame->m_nActionButtonMode);
        CGameObject::SetCursor(nPickedTime);
        return;
    }
}

void CGameDoor::DrawOutline(
    CGameArea* pArea, const std::vector<CPoint>& polygon, const CRect& bounding, COLORREF rgb) const
{
    // Fewer than two points make no line, which also covers a door without an outline.
    if (pArea == nullptr || polygon.size() < 2) {
        return;
    }
    const RECT r = { bounding.left, bounding.top, bounding.right, bounding.bottom };
    pArea->m_cOmnara.DrawLines(polygon.data(), static_cast<SHORT>(polygon.size()), r, rgb);
}

// One explored point out of the door's position and its two use points is enough. The caller must
// pass an area, as the pointer is not tested here.
BOOL CGameDoor::AnyAnchorExplored(CGameArea* pArea) const
{
    const CVisibilityMap& map = pArea->m_visibility;
    for (const CPoint& pt : { m_pos, m_ptUse1, m_ptUse2 }) {
        if (map.IsPointExplored(pt)) {
            return TRUE;
        }
    }
    return FALSE;
}

// Returns the outline's colour, or 0 for none, and reports through bClosedShape which shape to
// draw. The pointer's colours are tried first, then the timed trap highlight, then the general
// highlight.
COLORREF CGameDoor::OutlineColour(CGameArea* pArea, BOOL& bClosedShape) const
{
    bClosedShape = !IsOpen();
    COmnGame* pGame = AreaPointer::Game();
    if (pArea == nullptr || pGame == nullptr) {
        return 0;
    }
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    const BOOL bTrapFound = m_trapped != 0 && m_trapDetected != 0;
    // A secret door never gets the pointer's colours, even after it is found, and goes on to the
    // highlights below.
    if (pArea->m_iPicked.load() == m_id && (m_dwFlags & FLAG_SECRET) == 0) {
        const SHORT nMode = pGame->m_nState;
        const INT nCursor = pGame->m_nActionButtonMode;
        if (pGame->GetGroup()->GetCount() > 0 && nMode == 0) {
            return RGB_POINTED;
        }
        if (nMode == 2 && nCursor == 36 && (bTrapFound || bLocked)) {
            return RGB_TARGET;
        }
        if (nMode == 2 && (nCursor == 12 || nCursor == 20) && !IsOpen() && bLocked) {
            bClosedShape = TRUE;
            return RGB_TARGET;
        }
    }
    // With no timed highlight running, the general one applies: its delay must be above 0, some
    // anchor explored and a secret door already found.
    if (m_nTrapHighlightTime.load(std::memory_order_relaxed) <= 0) {
        CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
        if (pWorld == nullptr || pWorld->m_nContainerHighlightDelay <= 0 || !AnyAnchorExplored(pArea)
            || ((m_dwFlags & FLAG_SECRET) != 0 && (m_dwFlags & FLAG_SECRET_FOUND) == 0)) {
            return 0;
        }
        // Only a detected trap shows in red here. An undetected one looks like an ordinary door,
        // so the highlight does not give it away.
        return bTrapFound ? RGB_TRAP : RGB_HIGHLIGHT;
    }
    return m_trapped != 0 ? RGB_TRAP : RGB_HIGHLIGHT;
}

// The colour and the shape come from one call, so the outline and the bounding rectangle handed to
// DrawOutline always belong together.
void CGameDoor::Render(CGameArea* pArea, CVidMode* pVidMode, INT /*nSurface*/)
{
    if (pVidMode == nullptr || pArea == nullptr || AreaPointer::Game() == nullptr) {
        return;
    }
    BOOL bClosedShape = FALSE;
    const COLORREF rgb = OutlineColour(pArea, bClosedShape);
    if (rgb == 0) {
        return;
    }
    if (bClosedShape) {
        DrawOutline(pArea, m_closedPolygon, m_rClosedBounding, rgb);
    } else {
        DrawOutline(pArea, m_openPolygon, m_rOpenBounding, rgb);
    }
}

// Takes ownership of the effect: every path with a non-null pointer deletes it before returning.
// The effect does its work at once, and the door keeps no list of effects.
void CGameDoor::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    if (pEffect == nullptr) {
        return;
    }
    switch (pEffect->m_effectId) {
    case EFFECT_APPLY_FILE:
        if (pEffect->m_param1 == 0
            && AreaObjectEffects::ApplyEffectFile(*this, *pEffect, list, bFlag, bImmediate)) {
            delete pEffect;
            return;
        }
        break;
    case EFFECT_KNOCK:
        // A difficulty of exactly 100 resists the knock. Any other value unlocks the door and
        // sends the message that opens it.
        if (m_lockDifficulty != 100) {
            m_dwFlags &= ~FLAG_LOCKED;
            SessionServices::SendGameMessage(new CMessageOpenDoor(TRUE, m_id, m_id));
        } else {
            // Both 0 and -1 count as no text, and then the standard message is used.
            const STRREF text = (m_lockedText != 0 && m_lockedText != static_cast<STRREF>(-1))
                ? m_lockedText
                : STR_LOCK_RESISTS;
            AreaObjectEffects::QueueEffectText(*this, text);
            // The controlling machine takes the unchanged flags and announces the door's status.
            SessionServices::SendGameMessage(new CMessageSetObjectFlags(m_dwFlags, m_id, m_id));
        }
        break;
    case EFFECT_DETECT_TRAPS:
        if (m_trapped == 0) {
            break;
        }
        // A trap with a detection difficulty of 100 or more cannot be found this way. At 99 it is
        // found, announced once and its new status sent.
        if (m_trapDetected == 0 && m_trapDetectionDifficulty < 100) {
            AreaObjectEffects::AnnounceTrapFound(*this);
            m_trapDetected = 1;
            AnnounceStatus();
        }
        // Also runs for a trap found earlier, so each detection restarts the highlight without
        // announcing the trap again.
        if (m_trapDetected != 0) {
            SetTrapHighlightTime(TRAP_HIGHLIGHT_TICKS);
        }
        break;
    default:
        AreaObjectEffects::ApplyCommonEffect(*this, pEffect);
        break;
    }
    delete pEffect;
}
