// CGameSprite: the statistics rebuild and everything that follows from the new statistics, in
// one fixed order: the animation and its colours, the portrait icons, the forced actions of
// berserk and panic, the update mask, the appearance kinds, the allies, holding, intoxication and
// fatigue, the rule-table bonuses, spells beyond lowered slots, encumbrance and walking speed,
// stone and ice colours, the copies the other machines need, the protection glows and the
// visibility map.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "C2DArray.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CMessageChangeAnimation.h"
#include "CMessageColorEffects.h"
#include "CMessageResetColors.h"
#include "CMessageHandler.h"
#include "CMessageSetAIUpdateMask.h"
#include "CMessageSetImmunities.h"
#include "CMessageSetPortraitState.h"
#include "CMessageStopMoving.h"
#include "CMessageUpdateVisibility.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"

namespace {

// Colour gradients of a creature turned to stone and to ice.
constexpr BYTE REBUILD_COLOR_STONE = 72;
constexpr BYTE REBUILD_COLOR_ICE = 71;
// State bits.
constexpr DWORD REBUILD_STATE_BERSERK = 0x2;
constexpr DWORD REBUILD_STATE_PANIC = 0x4;
constexpr DWORD REBUILD_STATE_INVISIBLE = 0x10;
constexpr DWORD REBUILD_STATE_FROZEN = 0x40;
constexpr DWORD REBUILD_STATE_STONE = 0x80;
constexpr DWORD REBUILD_STATE_DEAD = 0x800;
constexpr DWORD REBUILD_STATE_SLOW = 0x8000;
constexpr DWORD REBUILD_STATE_FAST = 0x10000;
constexpr DWORD REBUILD_STATE_IMPROVED_INVISIBLE = 0x400000;
constexpr DWORD REBUILD_STATE_BLUR = 0x20000000;
// These bits are tested against m_generalState, most of them in RebuildOrders. Blur, mirror and
// the two invisibility bits matter there only when they are clear, because that is what switches
// an appearance off.
constexpr DWORD REBUILD_STATE_MIRROR = 0x40000000;
// Actions the berserk and panic orders use.
constexpr SHORT REBUILD_ACTION_ATTACK = 3;
constexpr SHORT REBUILD_ACTION_PANIC = 24;
constexpr SHORT REBUILD_ACTION_BERSERK = 124;
// Portrait icons.
constexpr SHORT REBUILD_ICON_INTOXICATED = 5;
constexpr SHORT REBUILD_ICON_FATIGUED = 39;
constexpr SHORT REBUILD_ICON_INACTIVE = 78;
// The fatigue notice, and the input modes in which it stays quiet (cut scenes and dialogs).
constexpr WORD REBUILD_FEEDBACK_FATIGUE = 68;
// The mode is compared as a whole value, not tested bit by bit, so a mode that differs from these
// four in a single bit is not quiet.
constexpr DWORD REBUILD_QUIET_MODES[] = { 0x1016E, 0x182, 0x502, 0x3016E };
// This is also the first quiet mode. On its own it makes the encumbrance step leave an overloaded
// creature's speed and m_nStat71 as they are.
constexpr DWORD REBUILD_MODE_CUT_SCENE = 0x1016E;
// AI ticks of a game hour.
constexpr DWORD REBUILD_HOUR_TICKS = 4500;
// The morale scale.
constexpr INT REBUILD_MORALE_MAX = 20;
// EAs: a familiar, an ally, and the first that is no friend.
constexpr BYTE REBUILD_EA_FAMILIAR = 7;
constexpr BYTE REBUILD_EA_ALLY = 5;
constexpr BYTE REBUILD_EA_NOT_FRIEND = 29;
// The two protection glows.
const char* const REBUILD_GLOW_TURNING = "spturni2";
const char* const REBUILD_GLOW_MAGIC = "spmagglo";

// Null comes back when there is no g_pTavrelTessel, so callers test the result before they touch
// tables, portraits or allies.
COmnGame* RebuildGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes the message over: it is either queued or deleted here. A caller must not use or delete the
// pointer afterwards.
void RebuildSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The column comes before the row, as x and y of the point. atoi gives 0 for a cell that does not
// begin with a number, so such a cell counts as no modifier.
INT RebuildTableInt(const C2DArray& table, INT nColumn, INT nRow)
{
    return atoi(static_cast<const char*>(table.GetAtPoint(CPoint(nColumn, nRow))));
}

// Keeps each icon at most once in the list, so several steps may ask for the same one.
// RebuildAnimation empties the list on each rebuild, so an icon lasts only while some step keeps
// adding it.
void RebuildAddIcon(CGameSprite& sprite, SHORT nIcon)
{
    std::vector<SHORT>& icons = sprite.m_lstPortraitIcons;
    if (std::find(icons.begin(), icons.end(), nIcon) == icons.end()) {
        icons.push_back(nIcon);
    }
}

// Two creature-type immunity lists hold the same types in the same order.
BOOL RebuildSameImmunityLists(const CImmunitiesAIType& a, const CImmunitiesAIType& b)
{
    // With equal counts the two lists can be walked in step. Two empty lists are the same: both
    // positions start null and the loop is never entered.
    if (a.GetCount() != b.GetCount()) {
        return FALSE;
    }
    POSITION posA = a.GetHeadPosition();
    POSITION posB = b.GetHeadPosition();
    while (posA != nullptr && posB != nullptr) {
        const CAIObjectType* pA = static_cast<const CAIObjectType*>(a.GetNext(posA));
        const CAIObjectType* pB = static_cast<const CAIObjectType*>(b.GetNext(posB));
        // The entries are compared by value through Equals. The pointers would differ even for
        // equal types, since each list has its own entries.
        if (!pA->Equals(*pB)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Whether a ten-entry array has an entry whose first value is set.
BOOL RebuildAnyFlag(const CDerivedStats::SSpellLevelCount* pEntries)
{
    for (INT n = 0; n < CDerivedStats::SPELL_LEVELS; n++) {
        if (pEntries[n].m_nFlag != 0) {
            return TRUE;
        }
    }
    return FALSE;
}

// An action that replaces everything the creature was doing.
void RebuildForceAction(CGameSprite& sprite, const CAIAction& action, BOOL bClearPath)
{
    // The order matters. Clearing after the insert would throw the new action away. The interrupt
    // flag makes an action such as WalkByOffset return before it queues anything, so the old
    // action cannot put its follow-up in front of the forced one.
    sprite.ClearActions(FALSE);
    if (bClearPath) {
        sprite.ClearPath();
    }
    sprite.m_bInterruptPending = TRUE;
    sprite.InsertAction(action);
}

} // namespace

// The appearance flag of a kind of CMessageSetPortraitState: 0 the blur, 2 the shimmer, 3 the
// mirror images, the others the spell overlays.
static BOOL RebuildAppearanceOn(CGameSprite& sprite, BYTE nKind)
{
    // Indexed by kind, giving the index into m_overlays; -1 marks a kind without an overlay. The
    // order is not regular at the end: kind 7 reads overlay 5 and kind 8 reads overlay 4.
    static constexpr INT OVERLAY_OF_KIND[9] = { -1, 1, -1, -1, 0, 2, 3, 5, 4 };
    switch (nKind) {
    case 0:
        return sprite.m_bBlur != 0;
    case 2:
        return sprite.m_bInvisibleShimmer != 0;
    case 3:
        return sprite.m_nMirrorImages != 0;
    default:
        // The range test has to come first, so that a kind of 9 or more answers FALSE without
        // reading past the table.
        return nKind < 9 && OVERLAY_OF_KIND[nKind] >= 0 && sprite.m_overlays[OVERLAY_OF_KIND[nKind]].m_bActive != 0;
    }
}

// Steps 3 to 8: the animation and its colours, before the effects apply again.
void CGameSprite::RebuildAnimation()
{
    COmnGame* pGame = RebuildGame();
    CAnimationBase* pAnimation = m_animation.m_animation;
    if (pAnimation != nullptr) {
        // The personal space also serves as the walking rate, and later steps zero or halve it. It
        // is reset first so that those cuts start from the full value; otherwise an overloaded
        // creature would go from 8 to 4 to 2 over successive rebuilds.
        pAnimation->ResetPersonalSpace();
        // RebuildAfterBonuses raises this flag when it paints a creature as stone or ice, so the
        // next rebuild comes through here and puts the stored base colours back first.
        if (m_bColorRangesDirty) {
            for (BYTE nRange = 0; nRange < CCreatureFileHeader::COLOR_COUNT; nRange++) {
                pAnimation->SetColorRange(nRange, m_baseStats.m_colors[nRange]);
            }
        }
        if (m_bColorEffectsDirty) {
            pAnimation->ClearColorEffectsAll();
        }
    }
    if (m_bAnimationChanged && pAnimation != nullptr
        && pAnimation->m_animationID != static_cast<WORD>(m_baseStats.m_animationType)) {
        // Equipment comes off while the old animation is still in place and goes back on once the
        // new one is set, so both calls work with the animation they belong to.
        UnequipAll(TRUE);
        // Read once, so that the removal from the search map and the return to it are always
        // paired. The creature leaves the map with its old animation and enters it with the new
        // one.
        const BOOL bInArea = GetArea() != nullptr;
        if (bInArea) {
            RemoveFromSearchMap();
        }
        CAnimationBase* pNew = CAnimationBase::Create(
            static_cast<WORD>(m_baseStats.m_animationType), m_baseStats.m_colors, static_cast<WORD>(m_nDirection));
        // If no animation could be created the old one stays, and the steps below still restore
        // the search map and the equipment. After SetAnimation the local pAnimation still points
        // to the old object, so it must not be used below this line.
        if (pNew != nullptr) {
            m_animation.SetAnimation(pNew);
        }
        if (bInArea) {
            AddToSearchMap();
        }
        // Copied before the calls below change the sequence. Passing through 7 makes the second
        // SetSequence a real change, so the new animation is put into the sequence the creature
        // was showing.
        const SHORT nSequence = m_nSequence;
        if (nSequence == 5 || nSequence == 9 || nSequence == 16 || nSequence == 1) {
            SetSequence(7);
            SetSequence(nSequence);
        }
        EquipAll(TRUE);
        RebuildSend(new CMessageChangeAnimation(static_cast<WORD>(m_baseStats.m_animationType), m_id, m_id));
    }
    if (m_bColorEffectsDirty || m_bAppearanceDirty) {
        // The other machines paint the stored colours again and drop the colour effects.
        RebuildSend(new CMessageResetColors(m_id, m_id));
    }
    // The flags drop here, after their last use and before the effects apply again. Whatever
    // raises one later in the same rebuild, such as the stone and ice step, is kept for the next
    // rebuild.
    m_bColorRangesDirty = FALSE;
    m_bColorEffectsDirty = FALSE;
    m_bAppearanceDirty = FALSE;
    m_bAnimationChanged = FALSE;
    // Must be read before the list is cleared. RebuildOrders uses it to tell fatigue that has just
    // appeared from fatigue that was already shown.
    m_bFatigueIconShown
        = std::find(m_lstPortraitIcons.begin(), m_lstPortraitIcons.end(), REBUILD_ICON_FATIGUED)
        != m_lstPortraitIcons.end();
    m_lstPortraitIcons.clear();
    if (pGame != nullptr) {
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(m_id), 1);
    }
}

// Steps 10 to 19: what the new statistics order and keep.
void CGameSprite::RebuildOrders()
{
    COmnGame* pGame = RebuildGame();
    const DWORD nState = m_derivedStats.m_generalState;
    // 10. Berserk.
    if ((nState & REBUILD_STATE_BERSERK) != 0 && m_bBerserkActive && m_curAction.m_actionID != REBUILD_ACTION_ATTACK
        && m_curAction.m_actionID != REBUILD_ACTION_BERSERK) {
        // A creature already on action 3 or 124 is left alone: Berserk puts an attack ahead of
        // itself, and forcing the order again would throw that attack away.
        CAIAction berserk(REBUILD_ACTION_BERSERK);
        // Berserk takes one from this count on each pass and ends at zero. The largest value keeps
        // the count from ending the rampage in practice, which leaves that to m_bBerserkActive or
        // to an empty search.
        berserk.m_specificID = 0x7FFFFFFF;
        RebuildForceAction(*this, berserk, TRUE);
    }
    // 11. The end of a panic.
    if ((m_snapshotState & REBUILD_STATE_PANIC) != 0 && (nState & REBUILD_STATE_PANIC) == 0 && !m_bPanicking) {
        // Reached when the snapshot had the panic bit and the new statistics do not. The panic's
        // queue is dropped and the creature stopped before the next action is fetched, so no
        // leftover of the flight becomes current.
        if (IsControlledHere()) {
            m_bSpriteUpdatePending = TRUE;
        }
        ClearActions(FALSE);
        RebuildSend(new CMessageStopMoving(m_id, m_id));
        CAIAction next;
        SetCurrAction(GetNextAction(next));
    }
    // 12. Panic.
    if ((nState & REBUILD_STATE_PANIC) != 0) {
        // Action 24 is StartRandomWalk, which picks no point itself and queues a walk with the
        // same (-1, -1). The order is forced on each rebuild while the state lasts, and unlike
        // berserk it leaves the present path alone.
        CAIAction panic(REBUILD_ACTION_PANIC);
        panic.m_dest = CPoint(-1, -1);
        panic.m_specificID2 = -1;
        RebuildForceAction(*this, panic, FALSE);
    } else if (m_curAction.m_actionID == REBUILD_ACTION_BERSERK || m_curAction.m_actionID == REBUILD_ACTION_PANIC) {
        RebuildForceAction(*this, CAIAction(), FALSE);
    }
    // 13. The update mask.
    const BYTE nMask = (nState & REBUILD_STATE_FAST) != 0 ? 3 : (nState & REBUILD_STATE_SLOW) != 0 ? 0 : 1;
    // The mask is 3 for fast, 0 for slow and 1 otherwise; with both bits set, fast wins because it
    // is tested first. Only a change is sent.
    if (m_nUpdateMask != nMask) {
        // This machine takes the mask at once; the message carries it to the other machines.
        m_nUpdateMask = nMask;
        RebuildSend(new CMessageSetAIUpdateMask(nMask, m_id, m_id));
    }
    // 14. Appearance kinds whose statistic is gone.
    const struct {
        BYTE nKind;
        BOOL bGone;
    } kinds[] = {
        { 0, (nState & REBUILD_STATE_BLUR) == 0 },
        { 3, (nState & REBUILD_STATE_MIRROR) == 0 },
        { 2, (nState & (REBUILD_STATE_INVISIBLE | REBUILD_STATE_IMPROVED_INVISIBLE)) == 0 && m_tempStats.m_nStat140 != 1 },
        { 1, m_derivedStats.m_nStat62 == 0 },
        { 4, m_derivedStats.m_nStat63 == 0 },
        { 5, m_derivedStats.m_nStat64 == 0 },
        { 6, m_derivedStats.m_nStat65 == 0 },
        { 8, m_derivedStats.m_nStat66 == 0 },
        { 7, m_derivedStats.m_nStat67 == 0 },
    };
    for (const auto& kind : kinds) {
        // A message goes out only for an appearance that is still on, so a kind that is already
        // off costs nothing on later rebuilds. This step only switches kinds off, never on.
        if (kind.bGone && RebuildAppearanceOn(*this, kind.nKind)) {
            RebuildSend(new CMessageSetPortraitState(m_id, m_id, kind.nKind, 0));
        }
    }
    // 15. Allies.
    if (pGame != nullptr) {
        const BYTE nEA = m_typeAI.GetEA();
        // The lists hold object IDs stored in place of pointers, so the ID is cast the same way
        // for the search and nothing is dereferenced.
        const BOOL bListed = pGame->m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(m_id))) != nullptr
            || pGame->m_lstFamiliars.Find(reinterpret_cast<void*>(static_cast<intptr_t>(m_id))) != nullptr;
        // The list and party tests apply to EA 5 alone; a creature with EA 7 is handed to
        // AddCharacterToAllies on each rebuild.
        if (nEA == REBUILD_EA_FAMILIAR
            || (nEA == REBUILD_EA_ALLY && !bListed && pGame->GetCharacterPortraitNum(m_id) == -1)) {
            pGame->AddCharacterToAllies(m_id);
        } else if (nEA > REBUILD_EA_NOT_FRIEND) {
            pGame->RemoveCharacterFromAllies(m_id);
        }
    }
    // 16. Held.
    BOOL bHeld = TRUE;
    // The creature counts as held until every test has passed: statistics 58 and 70 are zero, it
    // is neither stone nor frozen, and the world's freeze does not apply to it.
    if (m_derivedStats.m_nStat58 == 0 && m_derivedStats.m_nStat70 == 0
        && (nState & (REBUILD_STATE_STONE | REBUILD_STATE_FROZEN)) == 0) {
        LONG nExemptId = CGameObjectArray::INVALID_INDEX;
        const DWORD nFreeze = RebuildWorldFreeze(&nExemptId);
        // A freeze holds everyone but the exempt creature and those whose active statistic 197 is
        // not zero.
        if (!(nFreeze != 0 && m_id != nExemptId && GetActiveStats()->m_nStat197 == 0)) {
            bHeld = FALSE;
            // A dead creature gets its animation started only in sequence 5; in any other sequence
            // the flag keeps its value.
            if ((nState & REBUILD_STATE_DEAD) == 0 || m_nSequence == 5) {
                m_bAnimationRunning = TRUE;
            }
        }
    }
    if (bHeld) {
        if (m_animation.m_animation != nullptr) {
            // The zero carries through to RebuildAfterBonuses: halving it for encumbrance still
            // gives zero, and a walk under way is recomputed at that rate.
            m_animation.SetPersonalSpace(0);
        }
        m_bAnimationRunning = FALSE;
    }
    // 17.
    if (!m_bActive) {
        RebuildAddIcon(*this, REBUILD_ICON_INACTIVE);
    }
    // Everything below needs the rule tables, which belong to the game. Holding and the inactive
    // icon come before this point because they work without one.
    if (pGame == nullptr) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    // 18. Intoxication.
    if (m_derivedStats.m_nIntoxication > 0) {
        // The drop happens only on a rebuild whose tick count is a multiple of 4500. It changes
        // the base value, while the lookups below still use the derived value built earlier in
        // this rebuild.
        if (m_nAITicks % REBUILD_HOUR_TICKS == 0 && m_baseStats.m_intoxication != 0) {
            INT nFirst = 0;
            INT nPerHour = 0;
            INT nThird = 0;
            rules.GetIntoxicationModifiers(static_cast<BYTE>(m_derivedStats.m_nCON), &nFirst, &nPerHour, &nThird);
            m_baseStats.m_intoxication
                = static_cast<BYTE>(std::max<INT>(static_cast<INT>(m_baseStats.m_intoxication) - nPerHour, 0));
        }
        // The intoxication level is the row; column 0 gives the luck change and column 1 the
        // morale change. The icon depends on the luck change, so a level whose luck entry is 0
        // shows none.
        const INT nLuck = RebuildTableInt(rules.m_tINTOXMOD, 0, m_derivedStats.m_nIntoxication);
        m_derivedStats.m_nLuck = static_cast<SHORT>(m_derivedStats.m_nLuck + nLuck);
        if (nLuck != 0) {
            RebuildAddIcon(*this, REBUILD_ICON_INTOXICATED);
        }
        const INT nMorale = static_cast<INT>(m_baseStats.m_morale)
            + RebuildTableInt(rules.m_tINTOXMOD, 1, m_derivedStats.m_nIntoxication);
        // Held to 0 .. 20 before the cast, since a negative sum would wrap in a BYTE: 2 with a
        // modifier of -5 gives 0, and 18 with +5 gives 20.
        m_baseStats.m_morale = static_cast<BYTE>(std::clamp(nMorale, 0, REBUILD_MORALE_MAX));
    }
    // 19. Fatigue.
    const INT nFatigueLuck = RebuildTableInt(rules.m_tFATIGMOD, 0, m_derivedStats.m_nFatigue);
    // Adds to whatever intoxication has already done to luck: -1 from drink and -2 from fatigue
    // make -3.
    m_derivedStats.m_nLuck = static_cast<SHORT>(m_derivedStats.m_nLuck + nFatigueLuck);
    if (nFatigueLuck != 0) {
        RebuildAddIcon(*this, REBUILD_ICON_FATIGUED);
        const DWORD nMode = pGame->GetGameSave().m_mode;
        // The notice is given only when the icon was missing before this rebuild. If fatigue first
        // shows in a quiet mode the icon is added all the same, so the notice does not follow
        // later while that icon stays.
        if (!m_bFatigueIconShown
            && std::find(std::begin(REBUILD_QUIET_MODES), std::end(REBUILD_QUIET_MODES), nMode)
                == std::end(REBUILD_QUIET_MODES)) {
            FeedBack(REBUILD_FEEDBACK_FATIGUE, 0, 0, 0, 0, 0, CString());
        }
    }
}

// Runs after RebuildOrders, so FinishStatistics works on statistics that already hold the luck
// changes from intoxication and fatigue.
void CGameSprite::ApplyAbilityBonuses()
{
    CheckForFall(0xFFFF);
    FinishStatistics();
}

// Steps 22 to 29: the action bar, encumbrance, walking, stone and ice, the copies for the other
// machines, the glows and the visibility map.
void CGameSprite::RebuildAfterBonuses()
{
    COmnGame* pGame = RebuildGame();
    // False without a game, so the steps guarded by bParty may use pGame without testing it again.
    const BOOL bParty = pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1;
    const DWORD nMode = pGame != nullptr ? pGame->GetGameSave().m_mode : 0xFFFFFFFFu;
    // 22.
    if (bParty && m_bSelected.load() && pGame->GetButtonArray()->m_nState == 1 && nMode == 0xFFFFFFFFu) {
        pGame->GetButtonArray()->UpdateButtons();
    }
    CAnimationBase* pAnimation = m_animation.m_animation;
    // 23. Encumbrance.
    if (bParty && pAnimation != nullptr) {
        CRuleTables& rules = pGame->GetRuleTables();
        const DWORD nWeight = GetTotalItemWeight();
        // The allowance is the sum of column 3 in two tables, one row chosen by the statistic at
        // offset 36 and the other by the one at offset 37.
        const DWORD nAllowance = static_cast<DWORD>(RebuildTableInt(rules.m_tSTRMOD, 3, m_derivedStats.GetAtOffset(36))
            + RebuildTableInt(rules.m_tSTRMODEX, 3, m_derivedStats.GetAtOffset(37)));
        // Multiplying before dividing keeps the integer result exact enough for small allowances.
        // With an allowance of 70 the upper limit is 84: a weight of 70 is free, 71 to 84 halves
        // the speed, and 85 stops the creature.
        if (nWeight > nAllowance * 120 / 100) {
            if (nMode != REBUILD_MODE_CUT_SCENE) {
                pAnimation->SetPersonalSpace(0);
                m_derivedStats.m_nStat71 = 2;
            }
        } else if (nWeight > nAllowance) {
            if (nMode != REBUILD_MODE_CUT_SCENE) {
                // Integer division rounds down, so 9 becomes 4 and 1 becomes 0.
                pAnimation->SetPersonalSpace(static_cast<BYTE>(pAnimation->GetPersonalSpace() / 2));
                m_derivedStats.m_nStat71 = 1;
            }
        } else {
            m_derivedStats.m_nStat71 = 0;
        }
    }
    // 24. A walk at a new rate.
    if (pAnimation != nullptr && pAnimation->GetPersonalSpace() != m_snapshotMovementRate && m_pPath != nullptr) {
        // Comes after holding and encumbrance, so the path gets the final rate. It is recomputed
        // only if that rate differs from the snapshot and a path exists.
        RecomputeWalkStep(pAnimation->GetPersonalSpace(), TRUE);
    }
    // 25. Stone and ice, as the statistics before this rebuild say.
    if (pAnimation != nullptr && pAnimation->IsFalseColor()) {
        const DWORD nOldState = GetActiveStats()->m_generalState;
        BYTE nColour = 0;
        // Stone is tested first and wins when both bits are set.
        if ((nOldState & REBUILD_STATE_STONE) != 0) {
            nColour = REBUILD_COLOR_STONE;
        } else if ((nOldState & REBUILD_STATE_FROZEN) != 0) {
            nColour = REBUILD_COLOR_ICE;
        }
        if (nColour != 0) {
            // Raised so that the next RebuildAnimation paints the base colours again; without it
            // the creature would stay grey or icy after the state ends.
            m_bColorRangesDirty = TRUE;
            for (BYTE nRange = 0; nRange < CCreatureFileHeader::COLOR_COUNT; nRange++) {
                // The colour goes into the derived statistics as well as onto the animation, and
                // does so before the copies below are sent, so that the other machines can receive
                // it too.
                m_derivedStats.m_colorRanges.AddRange(nRange, nColour);
                pAnimation->SetColorRange(nRange, nColour);
            }
            if (nColour == REBUILD_COLOR_ICE) {
                pAnimation->SetColorRangeAll(nColour);
            }
        }
    }
    const BOOL bHere = IsControlledHere();
    // 26. Copies for the other machines.
    if (GetArea() != nullptr && bHere) {
        m_bSpriteUpdatePending = TRUE;
        const INT nEffects = m_derivedStats.m_colorEffects.GetCount();
        const INT nRanges = m_derivedStats.m_colorRanges.GetCount();
        // The present number of entries is compared with the number last sent, and the sent counts
        // are updated only after the message is queued. This keeps an unchanged creature from
        // sending on each rebuild.
        if (nEffects != m_nSentColorEffects || nRanges != m_nSentColorRanges) {
            RebuildSend(new CMessageColorEffects(this, m_id, m_id));
            m_nSentColorEffects = nEffects;
            m_nSentColorRanges = nRanges;
        }
        const INT nImmunities = m_derivedStats.m_weaponImmunities.GetCount();
        if (nImmunities != m_nSentWeaponImmunities) {
            RebuildSend(new CMessageSetImmunities(this, m_id, m_id));
            m_nSentWeaponImmunities = nImmunities;
        }
    }
    // 27. Protection glows.
    const CDerivedStats& s = m_derivedStats;
    // No glow for a dead creature or one whose statistic 174 is set. Only the machine that
    // controls the creature attaches them.
    if ((s.m_generalState & REBUILD_STATE_DEAD) == 0 && s.m_nStat174 == 0 && bHere) {
        if (!s.m_projectileBounces.IsEmpty() || !s.m_effectBounces.IsEmpty() || RebuildAnyFlag(s.m_spellLevelCountA)
            || !s.m_schoolBounces.IsEmpty() || !s.m_secondaryTypeBounces.IsEmpty() || !s.m_spellBounces.IsEmpty()
            || !s.m_secondaryTypeImmunityCounts.IsEmpty() || !s.m_schoolBounceCounts.IsEmpty()
            || !s.m_secondaryTypeBounceCounts.IsEmpty() || s.m_nStat189 > 0) {
            AttachVisualEffect(REBUILD_GLOW_TURNING);
        }
        if (RebuildAnyFlag(s.m_spellLevelCountB) || !s.m_schoolImmunities.IsEmpty()
            || !s.m_secondaryTypeImmunities.IsEmpty() || !s.m_schoolImmunityCounts.IsEmpty()) {
            AttachVisualEffect(REBUILD_GLOW_MAGIC);
        }
        if (RebuildAnyFlag(s.m_spellLevelCountC)) {
            AttachVisualEffect(REBUILD_GLOW_MAGIC);
        }
    }
    // 28. The creature's visual-effect object hands its flag mask down to its cells.
    if (CVisualEffect* pEffect = TakeAttachedEffect()) {
        // Each successful take needs its give-back, so nothing may return between the two calls.
        // With no effect attached, both are skipped.
        pEffect->UpdateComponents();
        GiveBackAttachedEffect();
    }
    // 29. The visibility map.
    CGameArea* pArea = GetArea();
    if (pArea != nullptr) {
        // A creature outside the party that is on the map with statistic 148 at zero is taken off;
        // one with the statistic set that is not yet on the map is added. A party member with the
        // statistic at zero is left as it is.
        const BOOL bTracked = pArea->m_visibility.IsCharacterIdOnMap(m_id);
        if (!bParty && s.m_nStat148 == 0 && bTracked) {
            UpdateVisibility(FALSE);
        } else if (s.m_nStat148 != 0 && !bTracked) {
            UpdateVisibility(TRUE);
        }
    }
}

// Changes nothing by itself: the map is updated when the queued message is handled, so
// IsCharacterIdOnMap may still give the old answer right after this call.
void CGameSprite::UpdateVisibility(BOOL bAdd)
{
    RebuildSend(new CMessageUpdateVisibility(bAdd ? 1 : 0, m_id, m_id));
}

// Gives the remaining time-stop ticks as the freeze and the caster as the exempt creature. The
// caller tests only for non-zero. Without a game the answer is 0 and no creature is exempt.
DWORD CGameSprite::RebuildWorldFreeze(LONG* pExemptId)
{
    COmnGame* pTimeGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pTimeGame == nullptr) {
        *pExemptId = CGameObjectArray::INVALID_INDEX;
        return 0;
    }
    *pExemptId = pTimeGame->m_idTimeStopCaster.load(std::memory_order_relaxed);
    return static_cast<DWORD>(pTimeGame->m_nTimeStopTicks.load(std::memory_order_relaxed));
}

// The result is that of RebuildDerivedStats alone; the later steps run whatever it says. The order
// of the calls is fixed, since each works on flags, statistics or speeds the earlier ones left
// behind.
BOOL CGameSprite::RebuildStatistics()
{
    // 1, 2.
    m_bRefreshStats = FALSE;
    // The old statistics are saved before RebuildDerivedStats replaces them. The immunity
    // comparison below and one appearance test in RebuildOrders need them.
    m_tempStats = m_derivedStats;
    // A snapshot that is already marked as taken is kept, so the comparisons for panic, walking
    // rate and spell slots are made against that earlier state.
    if (!m_bStatsSnapshotTaken) {
        m_bStatsSnapshotTaken = TRUE;
        TakeStatsSnapshot();
    }
    // 3 to 8.
    RebuildAnimation();
    // 9.
    const BOOL bResult = RebuildDerivedStats();
    if (!RebuildSameImmunityLists(m_tempStats.m_creatureTypeProtections, m_derivedStats.m_creatureTypeProtections)) {
        m_bImmunityListChanged = TRUE;
    }
    m_bCharacterChanged = TRUE;
    // 10 to 19.
    RebuildOrders();
    // 20.
    ApplyAbilityBonuses();
    // 21. Memorised spells beyond lowered slot counts.
    for (INT n = 0; n < MAGE_LEVELS; n++) {
        // Only a lowered slot count trims. With 4 slots before, 2 now and 3 spells held, nHeld is
        // 3 and one spell goes. Taking the smaller of old slots and held spells keeps the trim
        // from counting empty slots.
        const LONG nNew = m_derivedStats.m_memorizationMage[n].m_nMemorizable;
        const LONG nOld = m_snapshotMageLevels[n].m_nMemorizable;
        if (nNew < nOld) {
            const LONG nHeld = std::min<LONG>(nOld, static_cast<LONG>(m_memorizedSpellsMage[n].GetCount()));
            TrimMemorizedSpellsMage(static_cast<BYTE>(n), static_cast<SHORT>(nHeld - nNew));
        }
    }
    // The same rule for priest spells, with their own level count, snapshot and lists.
    for (INT n = 0; n < PRIEST_LEVELS; n++) {
        const LONG nNew = m_derivedStats.m_memorizationPriest[n].m_nMemorizable;
        const LONG nOld = m_snapshotPriestLevels[n].m_nMemorizable;
        if (nNew < nOld) {
            const LONG nHeld = std::min<LONG>(nOld, static_cast<LONG>(m_memorizedSpellsPriest[n].GetCount()));
            TrimMemorizedSpellsPriest(static_cast<BYTE>(n), static_cast<SHORT>(nHeld - nNew));
        }
    }
    // 22 to 29.
    RebuildAfterBonuses();
    // Cleared last, so the flag is still up for all the steps of a creature's first rebuild.
    m_bFirstStatsRefresh = FALSE;
    return bResult;
}
