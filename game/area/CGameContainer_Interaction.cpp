// CGameContainer: the pointer over a container, its clicks, cursor and outline, and the effects
// that reach it.
#include "CGameContainer.h"

#include "AreaObjectEffects.h"
#include "AreaPointer.h"
#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CMessageSetObjectFlags.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Reads pGame without a check, so callers must already have ruled out a null game, as OnLeftClick
// and SetCursor do.
void LogUnknown(const char* szWhere, COmnGame* pGame)
{
    AreaObjectEffects::LogUnknownPointerState(
        "CGameContainer", szWhere, pGame->m_nState, pGame->m_nActionButtonMode);
}

// Even-odd test with 64-bit products; points on an edge count as inside.
BOOL PointInPolygon(const CPoint* p, WORD n, const CPoint& pt)
{
    if (p == nullptr || n == 0) {
        return FALSE;
    }
    BOOL bInside = FALSE;
    // j trails i by one and starts at the last point, so the closing edge from last to first is
    // tested first.
    for (WORD i = 0, j = static_cast<WORD>(n - 1); i < n; j = i++) {
        const CPoint& a = p[i];
        const CPoint& b = p[j];
        // A zero cross product puts pt on the infinite line through a and b; the range tests below
        // then limit it to the segment itself.
        const long long cross = static_cast<long long>(b.x - a.x) * (pt.y - a.y)
            - static_cast<long long>(b.y - a.y) * (pt.x - a.x);
        if (cross == 0 && pt.x >= std::min(a.x, b.x) && pt.x <= std::max(a.x, b.x)
            && pt.y >= std::min(a.y, b.y) && pt.y <= std::max(a.y, b.y)) {
            return TRUE;
        }
        // Exactly one end must have a y greater than pt.y. A corner shared by two edges is thus
        // not counted twice, and a horizontal edge never counts, so b.y - a.y is not zero below.
        if ((a.y > pt.y) != (b.y > pt.y)) {
            const long long lhs = static_cast<long long>(pt.x - a.x) * (b.y - a.y);
            const long long rhs = static_cast<long long>(b.x - a.x) * (pt.y - a.y);
            // Asks whether the edge crosses pt's row to the right of pt, without dividing; the
            // comparison turns round when b.y - a.y is negative. With a (0,0), b (10,10) and pt
            // (2,5), lhs is 20 and rhs 50, so the edge counts and bInside flips.
            if ((b.y > a.y) ? (lhs < rhs) : (lhs > rhs)) {
                bInside = !bInside;
            }
        }
    }
    return bInside;
}

// The world screen's highlight countdown: the ticks left of the outlines the highlight key (Tab
// held over the empty view) shows; 0 without a world screen.
INT HighlightCountdown()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr ? pWorld->m_nContainerHighlightDelay.load() : 0;
}

} // namespace

BOOL CGameContainer::IsOver(const CPoint& pt)
{
    if (!m_rBounding.PtInRect(pt) || (m_dwFlags & FLAG_DISABLED) != 0) {
        return FALSE;
    }
    // An emptied pile cannot be picked, but one still marked m_bNewPile can, even with no items.
    // CompressTime clears that mark.
    if (IsPile() && !m_bNewPile && GetNumItems() == 0) {
        return FALSE;
    }
    COmnGame* pGame = AreaPointer::Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // Without a polygon the bounding box, already tested above, decides alone.
    if (m_pPolygon == nullptr || m_nPolygon == 0) {
        return TRUE;
    }
    return PointInPolygon(m_pPolygon, m_nPolygon, pt);
}

void CGameContainer::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = AreaPointer::Game();
    if (pGame == nullptr) {
        return;
    }
    // These cases go to the base class before the group is looked up, so the switch below never
    // sees an empty pile.
    if (pGame->m_cButtonArray.m_nState == 0 || (IsPile() && m_lstItems.IsEmpty())) {
        AreaPointer::ForgetLastMove(pGame);
        CGameObject::OnLeftClick(pt);
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    switch (pGame->m_nState) {
    case 0: {
        AreaPointer::ForgetLastMove(pGame);
        // With an empty group the click does nothing and is not passed to the base class.
        // Otherwise action 112, which names the container by id, is issued before action 23, which
        // carries its position.
        if (pGroup->GetCount() > 0) {
            CAIAction use(112);
            use.m_specificID = m_id;
            pGroup->GroupAction(CAIAction(), TRUE, &use);
            CAIAction walk(23, m_pos, 0, -1);
            pGroup->GroupAction(CAIAction(), FALSE, &walk);
        }
        break;
    }
    case 2: {
        AreaPointer::ForgetLastMove(pGame);
        const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
        switch (pGame->m_nActionButtonMode) {
        case 12:
            // Mode 12 acts on a locked container only. On an unlocked one the base class takes the
            // click and target mode is not ended here.
            if (bLocked) {
                CAIAction action(148);
                action.m_target = m_typeAI;
                pGroup->GroupAction(action, TRUE, nullptr);
                AreaPointer::EndTargetMode(pGame);
            } else {
                CGameObject::OnLeftClick(pt);
            }
            break;
        case 20:
            // Target mode ends only if ActOnObject reports success, so after a failure the player
            // can pick another target.
            if (pGame->ActOnObject(m_id)) {
                AreaPointer::EndTargetMode(pGame);
            }
            break;
        case 36:
            // A detected trap comes before the lock: a container with both gets action 28 and
            // needs another order for 145. An undetected trap is ignored here, so a locked
            // container then gets 145 at once.
            if (m_trapped != 0 && m_trapDetected != 0) {
                CAIAction action(28);
                action.m_target = m_typeAI;
                pGroup->GroupAction(action, TRUE, nullptr);
            } else if (bLocked) {
                CAIAction action(145);
                action.m_target = m_typeAI;
                pGroup->GroupAction(action, TRUE, nullptr);
            } else {
                CGameObject::OnLeftClick(pt);
                // Leaves the inner switch before EndTargetMode, since no action was given to the
                // group.
                break;
            }
            AreaPointer::EndTargetMode(pGame);
            break;
        case 18:
        case 40:
        case 255:
            CGameObject::OnLeftClick(pt);
            break;
        default:
            // A cursor from item or spell data that this object does not know.
            LogUnknown("OnLeftClick", pGame);
            CGameObject::OnLeftClick(pt);
            break;
        }
        break;
    }
    case 3:
        AreaPointer::ForgetLastMove(pGame);
        CGameObject::OnLeftClick(pt);
        break;
    default:
        LogUnknown("OnLeftClick", pGame);
        CGameObject::OnLeftClick(pt);
        break;
    }
}

void CGameContainer::SetCursor(LONG nPickedTime)
{
    COmnGame* pGame = AreaPointer::Game();
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
    if (pGame == nullptr || pCursor == nullptr) {
        return;
    }
    if (pGame->m_cButtonArray.m_nState == 0) {
        CGameObject::SetCursor(nPickedTime);
        return;
    }
    const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
    switch (pGame->m_nState) {
    case 0:
        // Uses the same group test as state 0 in OnLeftClick, so cursor 2 shows only when a click
        // would issue actions.
        pCursor->SetCursor(pGame->GetGroup()->GetCount() > 0 ? 2 : 0, FALSE, -1);
        break;
    case 2:
        // A zero result means the helper set no cursor for this mode, and the base class chooses
        // one.
        if (!AreaObjectEffects::SetLockAndTrapCursor(
                "CGameContainer", pGame, pCursor, bLocked, bLocked, m_trapped != 0 && m_trapDetected != 0)) {
            CGameObject::SetCursor(nPickedTime);
        }
        break;
    case 1:
    case 3:
        CGameObject::SetCursor(nPickedTime);
        break;
    default:
        LogUnknown("SetCursor", pGame);
        CGameObject::SetCursor(nPickedTime);
        break;
    }
}

void CGameContainer::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    if (pVidMode == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pVidMode != NULL", nullptr);
        return;
    }
    // Piles draw their icons here first. RenderOutline still runs for them, but OutlineColour can
    // then return only the trap colour.
    if (IsPile()) {
        RenderPile(pArea, pVidMode, nSurface);
    }
    RenderOutline(pArea);
}

// Returns 0 for no outline, so black cannot be used as a colour. The order of the tests is the
// priority: as COLORREF values, cyan wins over green and green over red.
COLORREF CGameContainer::OutlineColour(CGameArea* pArea)
{
    COmnGame* pGame = AreaPointer::Game();
    if (pArea == nullptr || pGame == nullptr) {
        return 0;
    }
    const BOOL bUnderPointer = pArea->m_iPicked.load() == m_id;
    const INT nHighlight = HighlightCountdown();
    if (!IsPile() && (bUnderPointer || nHighlight > 0)) {
        const BOOL bLocked = (m_dwFlags & FLAG_LOCKED) != 0;
        const INT nCursor = pGame->m_nActionButtonMode;
        if (pGame->GetGroup()->GetCount() > 0 && pGame->m_nState == 0 && bUnderPointer) {
            return 0xFFFF00;
        }
        // The highlight key does not give away containers in unexplored ground.
        if (nHighlight > 0 && pArea->m_visibility.IsPointExplored(m_pos)) {
            return 0xFFFF00;
        }
        // Green marks a container the current mode can act on. A trapped but unlocked one, with
        // its trap detected, turns green in mode 36 but not in mode 12, where it can still fall
        // through to red.
        if (pGame->m_nState == 2
            && ((nCursor == 36 && ((m_trapped != 0 && m_trapDetected != 0) || bLocked))
                || ((nCursor == 12 || nCursor == 20) && bLocked))) {
            return 0x00FF00;
        }
    }
    // Stands outside the block above, so the trap colour needs neither the pointer nor the
    // highlight key.
    if (m_nTrapHighlightTime.load(std::memory_order_relaxed) > 0) {
        return 0x0000FF;
    }
    return 0;
}

void CGameContainer::RenderOutline(CGameArea* pArea)
{
    const COLORREF rgb = OutlineColour(pArea);
    // Also guards pArea below, because OutlineColour returns 0 when it is null. A line needs at
    // least two points.
    if (rgb == 0 || m_nPolygon < 2) {
        return;
    }
    const RECT r = { m_rBounding.left, m_rBounding.top, m_rBounding.right, m_rBounding.bottom };
    pArea->m_cOmnara.DrawLines(m_pPolygon, static_cast<SHORT>(m_nPolygon), r, rgb);
}

// Takes ownership of pEffect: each path with a non-null effect ends in its deletion, so callers
// must not use it afterwards and the helpers called here must not keep it.
void CGameContainer::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    if (pEffect == nullptr) {
        return;
    }
    COmnGame* pGame = AreaPointer::Game();
    switch (pEffect->m_effectId) {
    case 177:
        // If param1 is not zero or the helper returns zero, the effect is dropped with no further
        // handling.
        if (pEffect->m_param1 == 0
            && AreaObjectEffects::ApplyEffectFile(*this, *pEffect, list, bFlag, bImmediate)) {
            delete pEffect;
            return;
        }
        break;
    case 125:
        // A difficulty of exactly 100 refuses this effect and answers with a text; other values
        // clear the lock flag.
        if (m_lockDifficulty != 100) {
            SetFlags(m_dwFlags & ~FLAG_LOCKED);
            AnnounceStatus();
        } else {
            STRREF text = 23169;
            // The container's own text wins unless it is 0 or 0xFFFFFFFF, even when the container
            // is not locked. Without one, a locked container gives 23169 and an unlocked one 6450.
            if (m_lockedText != 0 && m_lockedText != 0xFFFFFFFF) {
                text = m_lockedText;
            } else if ((m_dwFlags & FLAG_LOCKED) == 0) {
                text = 6450;
            }
            AreaObjectEffects::QueueEffectText(*this, text);
            // The controlling machine takes the flags without the lock and announces the status.
            SessionServices::SendGameMessage(
                new CMessageSetObjectFlags(m_dwFlags & ~FLAG_LOCKED, m_id, m_id));
        }
        break;
    case 150:
        if (m_trapped == 0 || pGame == nullptr) {
            break;
        }
        // A trap with a detection difficulty of 100 or more is not revealed by this effect.
        if (m_trapDetected == 0 && m_trapDetectionDifficulty < 100) {
            AreaObjectEffects::AnnounceTrapFound(*this);
            SetTrapDetected(1);
            AnnounceStatus();
        }
        // Tested again after the block above so that a trap found just now and one found earlier
        // both get the highlight. OutlineColour reads this time and CompressTime runs it down.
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
