// CGameAIBase: the status triggers on perception, position and areas: existence, sight, ranges,
// regions, the screen, area names and types, the areas' combat counters, the number of creatures
// around, idleness and conversations. The sight tests remember what they saw in slot 8 and alert
// the object when it saw a party member; the region test remembers its object in slot 7.
#include "CGameAIBase.h"

#include <cmath>

#include "AIStrings.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CPathSearch.h"
#include "CScreenWorld.h"
#include "StatusShares.h"

using namespace StatusShares;

namespace {

// Remembered-object slots the perception tests write and read.
constexpr INT SLOT_REGION_OBJECT = 7;
constexpr INT SLOT_SEEN_OBJECT = 8;
constexpr INT SLOT_PARTY_SEEN = 9;
// The alert counter after a party member was seen.
constexpr SHORT ALERT_ON_PARTY_SEEN = 32;
// State bits of a creature.
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD STATE_DEAD = 0x800;
constexpr DWORD STATE_FIRST_BIT = 0x1;
// The pop-up of the container panel.
constexpr LONG POPUP_CONTAINER = 8;
// Action ids an idle creature may hold.
constexpr SHORT ACTION_NONE = 0;
// Action 63 counts as idle only in the test on a named creature (0x409E). The object's own test
// (0x402B) accepts nothing but ACTION_NONE.
constexpr SHORT ACTION_IDLE_CREATURE = 63;
// The battle counter reads "no battle" below this value.
constexpr LONG BATTLE_QUIET = -44;
// The angle below which an object lies between (degrees).
constexpr double BETWEEN_DEGREES = 30.0;

// Integer division drops the position within a grid square, so two points in one square give the
// same cell. The range tests built on this are therefore as coarse as the grid.
CPoint CellOf(const CPoint& pt)
{
    return CPoint(pt.x / CPathSearch::GRID_SQUARE_SIZEX, pt.y / CPathSearch::GRID_SQUARE_SIZEY);
}

// Both points' cells lie within n + 1 cells (Euclidean).
BOOL WithinCells(const CPoint& a, const CPoint& b, LONG n)
{
    const CPoint ca = CellOf(a);
    const CPoint cb = CellOf(b);
    const LONGLONG dx = ca.x - cb.x;
    const LONGLONG dy = ca.y - cb.y;
    // The extra cell is part of the range. With n = 2 the radius is 3: a cell offset of (3, 0)
    // passes with 9 <= 9, (2, 2) passes with 8, and (3, 1) fails with 10. Widening before the
    // addition keeps the largest n from overflowing.
    const LONGLONG r = static_cast<LONGLONG>(n) + 1;
    return dx * dx + dy * dy <= r * r;
}

// All three flags must be set. A creature can still be found through its id while one of them is
// clear, so the tests that need it to be really there ask this as well.
BOOL CreaturePresent(CGameSprite* pSprite)
{
    return pSprite->m_bScheduled && pSprite->m_bEnabled && pSprite->m_bActive;
}

// Stays squared because the caller mostly compares distances. The products are 64 bits wide since
// an offset of 50000 already squares to more than a signed 32-bit value holds.
LONGLONG SquaredDistance(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = a.x - b.x;
    const LONGLONG dy = a.y - b.y;
    return dx * dx + dy * dy;
}

BOOL IsPartyMember(COmnGame* pGame, LONG id) { return pGame->GetCharacterPortraitNum(id) != -1; }

// Either the object's container panel is open on the world screen.
BOOL UsesOpenContainer(COmnGame* pGame, LONG id)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    // The container user's id counts only while the container panel is the top pop-up, so an id
    // left in the field after that makes nobody busy.
    return pWorld != nullptr && pWorld->GetTopPopupId() == POPUP_CONTAINER && pGame->m_iContainerSprite == id;
}

} // namespace

// The return value and bResult answer different questions. The return value tells whether this
// method handles the trigger id, and bResult is the trigger's truth value. An early "return TRUE"
// below therefore means "handled, and the answer is no", because bResult starts as FALSE.
BOOL CGameAIBase::EvaluatePerceptionStatus(const CAITrigger& source, BOOL& bResult)
{
    bResult = FALSE;
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    // Decoding changes the cause in place, so the cases work on a copy. See and the counting tests
    // go back to the source because they need the specifier before decoding.
    CAITrigger trigger(source);
    CAIObjectType& cause = trigger.m_triggerCause;
    const SHORT nId = trigger.m_triggerID;
    const LONG n = trigger.m_specificID;

    // No case gives its share back by hand on an early return; they all rely on this holder. An
    // object fetched by the two lambdas must stay in it for as long as its pointer is used.
    CHeld held;
    // Resolves the cause but accepts only scripted objects, and anything else comes back as null.
    // It decodes the shared copy, so a case should call it once.
    auto scriptedObject = [&]() -> CGameObject* {
        cause.Decode(this);
        CGameObject* pObject = cause.GetShareType(this, TYPE_AIBASE, FALSE);
        held.Hold(pObject);
        return pObject;
    };
    // The same steps without the type filter, for tests that need only a position and an area.
    auto anyObject = [&]() -> CGameObject* {
        cause.Decode(this);
        CGameObject* pObject = cause.GetShare(this, FALSE);
        held.Hold(pObject);
        return pObject;
    };
    // The area the area tests read: the visible area for the game-wide object.
    auto testArea = [&]() -> CGameArea* {
        // Only the tests on the area's name and type come through here. The sight, counting and
        // combat tests read m_pArea directly, even for the game-wide object.
        return GetObjectType() == TYPE_GLOBAL_AI ? pGame->GetVisibleArea() : m_pArea;
    };
    // A party member seen: the alert counter is raised.
    auto noteSeen = [&](LONG id) {
        // Other creatures leave the counter as it is. Seeing one does not lower an alert that is
        // already running.
        if (IsPartyMember(pGame, id)) {
            m_nCountdown = ALERT_ON_PARTY_SEEN;
        }
    };

    switch (nId) {
    case 0x401C:
    case 0x4074: {
        // See; [PC] also finds familiars on a second pass.
        if (m_pArea == nullptr) {
            return TRUE;
        }
        const BOOL bIgnoreInvisible = nId == 0x4074;
        // Read from the undecoded source. A specifier with m_ea 2 gets a second pass with m_ea 3,
        // and every other specifier gets one pass.
        const INT nPasses = source.m_triggerCause.m_ea == 2 ? 2 : 1;
        for (INT nPass = 0; nPass < nPasses; nPass++) {
            // Each pass starts from a fresh copy, because the previous pass decoded its own.
            CAIObjectType specifier(source.m_triggerCause);
            if (nPass == 1) {
                specifier.m_ea = 3;
            }
            specifier.Decode(this);
            // No instance id after decoding means the specifier describes a kind of creature, so
            // the area is searched for the nearest match. With an id, the one object is tested
            // directly further down.
            if (specifier.m_instanceId == -1) {
                const BOOL bSeeInvisible = bIgnoreInvisible ? TRUE : GetCanSeeInvisible();
                // An object in the front list searches by its own id, and any other searches from
                // its position. Both forms use the same range, terrain table and invisibility
                // setting.
                const LONG id = GetVertListType() == LIST_FRONT
                    ? m_pArea->GetNearest(
                        m_id, specifier, GetVisualRange(), GetTerrainTable(), TRUE, bSeeInvisible, FALSE, 0)
                    : m_pArea->GetNearestFromPoint(
                        m_pos, specifier, GetVisualRange(), GetTerrainTable(), TRUE, bSeeInvisible, 0);
                // This branch only ever sets TRUE, so a second pass without a match keeps the
                // first pass's hit. The alert is raised on every sighting here, while slot 8 is
                // rewritten only when the id changes.
                if (id != -1) {
                    noteSeen(id);
                    bResult = TRUE;
                    if (m_rememberedObjects[SLOT_SEEN_OBJECT].m_instanceId != id) {
                        CAIObjectType seen(CAIObjectType::ANYONE);
                        seen.m_instanceId = id;
                        m_rememberedObjects[SLOT_SEEN_OBJECT] = seen;
                    }
                }
                continue;
            }
            CHeld one(specifier.GetShare(this, FALSE));
            CGameObject* pObject = one.Get();
            if (pObject == nullptr) {
                // A second pass that finds nothing leaves the first pass's answer.
                if (nPass == 0) {
                    bResult = FALSE;
                }
                continue;
            }
            // The area comparison comes first because both positions are handed to m_pArea, and a
            // position from another area would mean nothing there.
            BOOL bSeen = pObject->GetArea() == m_pArea
                && m_pArea->CheckLOS(pObject->GetPos(), m_pos, GetTerrainTable(), FALSE, GetVisualRange());
            if (bSeen && one.IsSprite()) {
                CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
                bSeen = CreaturePresent(pSprite);
                // Invisibility is read from the active stats and matters only to 0x401C. A
                // creature with bit 0x10 set is then seen only if this object can see invisible
                // ones; 0x4074 skips the check.
                if (bSeen && !bIgnoreInvisible && (pSprite->GetActiveStats()->m_generalState & STATE_INVISIBLE) != 0
                    && !GetCanSeeInvisible()) {
                    bSeen = FALSE;
                }
            }
            bResult = bSeen;
            // For a definite object the alert is raised only when slot 8 held something else, so
            // watching the same party member does not raise it again. The comparison must come
            // before the slot is overwritten.
            if (bSeen && m_rememberedObjects[SLOT_SEEN_OBJECT] != pObject->GetAIType()) {
                noteSeen(pObject->GetId());
                m_rememberedObjects[SLOT_SEEN_OBJECT] = pObject->GetAIType();
            }
        }
        return TRUE;
    }
    case 0x40A8: {
        // A party member comes into sight (slot 9 holds the one already seen).
        CGameSprite* pSprite = nullptr;
        if (!GetTriggerSprite(trigger, &pSprite)) {
            return TRUE;
        }
        held.Hold(pSprite);
        if ((pSprite->m_baseStats.m_generalState & STATE_DEAD) != 0 || m_pArea == nullptr) {
            return TRUE;
        }
        // The creature must also have state bit 0x1 clear. Slot 9 is only read here, so the
        // trigger stays true on later evaluations until other code stores this creature's id
        // there.
        bResult = m_pArea->CheckLOS(pSprite->GetPos(), m_pos, GetTerrainTable(), FALSE, GetVisualRange())
            && pSprite->GetArea() == m_pArea && (pSprite->m_baseStats.m_generalState & STATE_FIRST_BIT) == 0
            && IsPartyMember(pGame, pSprite->GetId())
            && m_rememberedObjects[SLOT_PARTY_SEEN].m_instanceId != pSprite->GetId();
        return TRUE;
    }
    case 0x400D:
        // Finding the object is enough. A creature that is disabled or not scheduled still exists
        // for this test; 0x40BD is the stricter form.
        bResult = scriptedObject() != nullptr;
        return TRUE;
    case 0x40BD: {
        CGameObject* pObject = scriptedObject();
        if (pObject == nullptr) {
            return TRUE;
        }
        bResult = TRUE;
        // A creature must be present and a region must not be switched off. Objects of other types
        // pass as soon as they are found.
        if (held.IsSprite()) {
            bResult = CreaturePresent(static_cast<CGameSprite*>(pObject));
        } else if (pObject->GetObjectType() == TYPE_TRIGGER) {
            bResult = !static_cast<CGameTrigger*>(pObject)->IsSwitchedOff();
        }
        return TRUE;
    }
    case 0x4013:
    case 0x4018: {
        CGameObject* pObject = scriptedObject();
        if (pObject == nullptr || m_pArea == nullptr) {
            return TRUE;
        }
        if (!WithinCells(pObject->GetPos(), m_pos, n)) {
            return TRUE;
        }
        // Both ids share the range check above. 0x4013 then asks for a line of sight, while 0x4018
        // is content with the same area.
        bResult = nId == 0x4013
            ? m_pArea->CheckLOS(pObject->GetPos(), m_pos, GetTerrainTable(), FALSE, GetVisualRange())
            : pObject->GetArea() == m_pArea;
        return TRUE;
    }
    case 0x40B3: {
        // The range in cells grows with the two creatures' sizes.
        CGameObject* pObject = scriptedObject();
        if (pObject == nullptr) {
            return TRUE;
        }
        BYTE nExtra = 0;
        for (CGameObject* pOne : { pObject, static_cast<CGameObject*>(this) }) {
            if (pOne->GetObjectType() != TYPE_SPRITE) {
                continue;
            }
            CAnimationBase* pAnimation = static_cast<CGameSprite*>(pOne)->GetAnimation();
            const BYTE nSize = pAnimation != nullptr ? pAnimation->GetSize() : 0;
            if (nSize > 0) {
                // Integer halving makes sizes 1 and 2 add nothing, size 3 add one cell and size 5
                // add two. Objects that are not creatures add nothing.
                nExtra = static_cast<BYTE>(nExtra + (nSize - 1) / 2);
            }
        }
        // One cell is taken off the sum. Sizes 3 and 5 give 1 + 2 = 3, then 2, so n = 4 reaches 6
        // cells. Without the guard a sum of 0 would wrap to 255 in the BYTE.
        if (nExtra > 0) {
            nExtra--;
        }
        bResult = GetBoxDistance(CellOf(pObject->GetPos()), CellOf(m_pos)) <= static_cast<LONGLONG>(n) + nExtra;
        return TRUE;
    }
    case 0x4092: {
        // Between: the first object lies within 30 degrees of the direction to the second and
        // nearer than it.
        CGameObject* pFirst = anyObject();
        if (pFirst == nullptr) {
            return TRUE;
        }
        const CPoint ptFirst = pFirst->GetPos();
        // The position has been copied, so the first share goes back before the second object is
        // fetched and the two are never held together.
        held.Release();
        CAIObjectType named(CAIObjectType::ANYONE);
        named.SetName(trigger.m_string1);
        named.Decode(this);
        CHeld second(named.GetShare(this, FALSE));
        if (second.Get() == nullptr) {
            return TRUE;
        }
        const CPoint ptSecond = second.Get()->GetPos();
        second.Release();
        const double a2 = static_cast<double>(SquaredDistance(m_pos, ptFirst));
        const double b2 = static_cast<double>(SquaredDistance(m_pos, ptSecond));
        const double c2 = static_cast<double>(SquaredDistance(ptFirst, ptSecond));
        // The second object must be the farthest from this one, and the first no farther from the
        // second than this object is. The zero tests also keep the division below from dividing by
        // zero.
        if (a2 > b2 || c2 > b2 || a2 == 0.0 || b2 == 0.0) {
            return TRUE;
        }
        // Law of cosines for the angle at this object. From (0, 0) with the second object at (100,
        // 0), a first object at (50, 10) gives about 11 degrees and lies between, while one at
        // (50, 40) gives about 39 and does not.
        double cosine = (a2 + b2 - c2) / (2.0 * std::sqrt(a2) * std::sqrt(b2));
        // Rounding can push the quotient slightly past 1 for points on one line. acos would then
        // return NaN and the comparison would fail for a perfectly aligned object.
        cosine = cosine > 1.0 ? 1.0 : (cosine < -1.0 ? -1.0 : cosine);
        bResult = std::acos(cosine) * 180.0 / M_PI < BETWEEN_DEGREES;
        return TRUE;
    }
    case 0x407D: {
        // Only a region answers: the object stands inside it.
        if (GetObjectType() != TYPE_TRIGGER) {
            // The cast to CGameTrigger further down depends on this check.
            return TRUE;
        }
        cause.Decode(this);
        // A definite object is fetched by its id. Otherwise the nearest match in the area stands
        // for the specifier, and only that one is tested against the region.
        if (cause.m_instanceId != -1) {
            held.Hold(cause.GetShare(this, FALSE));
        } else if (m_pArea != nullptr) {
            const LONG id = GetVertListType() == LIST_FRONT
                ? m_pArea->GetNearest(m_id, cause, GetVisualRange(), GetTerrainTable(), TRUE, TRUE, FALSE, 0)
                : m_pArea->GetNearestFromPoint(m_pos, cause, GetVisualRange(), GetTerrainTable(), TRUE, TRUE, 0);
            if (id == -1 || held.Take(id, TRUE) != CGameObjectArray::SUCCESS) {
                return TRUE;
            }
        }
        CGameObject* pObject = held.Get();
        if (pObject == nullptr) {
            return TRUE;
        }
        bResult = static_cast<CGameTrigger*>(this)->IsPointInside(pObject->GetPos()) && pObject->GetArea() == m_pArea;
        // A miss leaves slot 7 alone, so it keeps the last object found inside.
        if (bResult) {
            m_rememberedObjects[SLOT_REGION_OBJECT] = pObject->GetAIType();
        }
        return TRUE;
    }
    case 0x409F: {
        CGameObject* pObject = anyObject();
        CGameArea* pVisible = pGame->GetVisibleArea();
        if (pObject == nullptr || pVisible == nullptr || pObject->GetArea() != pVisible) {
            return TRUE;
        }
        INT x = 0;
        INT y = 0;
        // The viewport is shifted by the view position into area coordinates. A 640 by 480
        // viewport at (0, 0) with the view at (1000, 500) covers (1000, 500) to (1640, 980);
        // PtInRect leaves out the right and bottom edges.
        pVisible->m_cOmnara.GetViewPosition(x, y);
        CRect rect(pVisible->m_cOmnara.rViewPort);
        rect.OffsetRect(x, y);
        bResult = rect.PtInRect(pObject->GetPos());
        return TRUE;
    }
    case 0x40A0: {
        CGameObject* pObject = scriptedObject();
        // The null check on the object's area matters: without it, an object in no area would
        // match when no area is visible.
        bResult = pObject != nullptr && pObject->GetArea() != nullptr && pObject->GetArea() == pGame->GetVisibleArea();
        return TRUE;
    }
    case 0x40CB: {
        CGameObject* pObject = scriptedObject();
        bResult = pObject != nullptr && m_pArea != nullptr && pObject->GetArea() == m_pArea;
        return TRUE;
    }
    case 0x4028:
    case 0x4029:
    case 0x402A:
    case 0x4080:
    case 0x4081:
    case 0x4082: {
        // The creatures in sight that match the specifier as the script holds it.
        if (m_pArea == nullptr) {
            return TRUE;
        }
        CPtrList ids;
        m_pArea->GetAllInRange(m_pos, source.m_triggerCause, GetVisualRange(), GetTerrainTable(), ids, TRUE, FALSE);
        LONGLONG nCount = ids.GetCount();
        const SHORT nFirst = nId >= 0x4080 ? 0x4080 : 0x4028;
        if (nFirst == 0x4080) {
            // The 0x4080 group takes the party's size off the count. Two matches with a party of
            // four give -2, which is why the count is a signed 64-bit value.
            nCount -= pGame->m_nCharacters;
        }
        // The relation follows from the id's place in its group of three: the first id means
        // equal, the second less, the third greater.
        bResult = Signed(nCount, n, nId == nFirst ? EQUAL : (nId == nFirst + 1 ? LESS : GREATER));
        return TRUE;
    }
    case 0x407E:
    case 0x40DB:
    case 0x4086: {
        CGameArea* pArea = testArea();
        if (pArea == nullptr) {
            return TRUE;
        }
        CString sName = pArea->m_resRef.GetResRefStr();
        if (nId == 0x407E) {
            bResult = trigger.m_string1.CompareNoCase(sName) == 0;
        } else if (nId == 0x40DB) {
            sName.MakeUpper();
            // The name is put in upper case first because this comparison is case-sensitive, so
            // "ar3001" matches too.
            bResult = sName.Left(4) == "AR30";
        } else {
            // One shared bit among the low 16 is enough. The answer is the masked value itself:
            // area type 0x4 with n = 0x6 gives 4, so callers should test it against zero and not
            // against TRUE.
            bResult = static_cast<BOOL>(pArea->m_header.m_areaType & (static_cast<DWORD>(n) & 0xFFFF));
        }
        return TRUE;
    }
    case 0x40D4: {
        cause.Decode(this);
        held.Hold(cause.GetShareType(this, TYPE_SPRITE, FALSE));
        CGameObject* pObject = held.Get();
        // Compares the name of the creature's own area, not of the area this object stands in.
        bResult = pObject != nullptr && pObject->GetArea() != nullptr
            && trigger.m_string1.CompareNoCase(pObject->GetArea()->m_resRef.GetResRefStr()) == 0;
        return TRUE;
    }
    case 0x4083:
    case 0x4084:
    case 0x4085:
    case 0x40D5: {
        // The combat counters of this object's own area.
        if (m_pArea == nullptr) {
            return TRUE;
        }
        const LONG nBattle = m_pArea->m_nBattleCountdown;
        const LONG nCombat = m_pArea->m_nCombatCountdown;
        // Both counters must have run down. Battle -45 with combat 0 is quiet; battle -44 is not.
        const BOOL bQuiet = nBattle < BATTLE_QUIET && nCombat < 1;
        switch (nId) {
        case 0x4083:
            // A non-zero n needs both counters to equal it exactly. Zero is a special case that
            // asks for quiet and for no running cut-scene countdown.
            bResult = n != 0 ? nBattle == n && nCombat == n
                             : bQuiet && pGame->m_gameSave.m_nCutSceneCountdown < 1;
            break;
        case 0x4084:
            // Both counters must lie on the same side of n, here and in 0x4085. With n = 10,
            // battle 5 and combat 20, neither trigger holds.
            bResult = nBattle < n && nCombat < n;
            break;
        case 0x4085:
            bResult = nBattle > n && nCombat > n;
            break;
        default:
            bResult = !bQuiet;
            break;
        }
        return TRUE;
    }
    case 0x402B:
        // An object using the open container panel counts as busy even though it has no action, so
        // idle scripts do not start in the middle of it.
        bResult = m_queuedActions.IsEmpty() && m_curAction.m_actionID == ACTION_NONE
            && !UsesOpenContainer(pGame, m_id);
        return TRUE;
    case 0x409E: {
        CGameSprite* pSprite = nullptr;
        if (!GetTriggerSprite(trigger, &pSprite)) {
            return TRUE;
        }
        held.Hold(pSprite);
        const SHORT nAction = pSprite->m_curAction.m_actionID;
        bResult = pSprite->m_queuedActions.IsEmpty() && (nAction == ACTION_NONE || nAction == ACTION_IDLE_CREATURE)
            && !UsesOpenContainer(pGame, pSprite->GetId());
        return TRUE;
    }
    case 0x40BC: {
        // The object the current conversation is held with.
        CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
        // Without a dialog state on show there is no conversation to compare with, and the object
        // is not even fetched.
        if (pWorld == nullptr || pWorld->m_pGameDialog == nullptr || !pWorld->m_pGameDialog->m_bStateShown) {
            return TRUE;
        }
        CGameObject* pObject = scriptedObject();
        bResult = pObject != nullptr && pObject->GetId() == pWorld->m_pGameDialog->m_ownerId;
        return TRUE;
    }
    default:
        // Tells the caller that the id belongs to another group. bResult is FALSE here but carries
        // no answer.
        return FALSE;
    }
}
