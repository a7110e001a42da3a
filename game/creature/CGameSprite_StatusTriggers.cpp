// CGameSprite: the status triggers a creature answers itself (spells it can cast, times talked
// to, its saved values, its interaction partner, its weapon and its reach, its script hold, its
// modal action and the last value trigger 204 carried); every other id goes to the scripted-object
// base.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CItem.h"
#include "CResItem.h"
#include "TsLog.h"

namespace {

// Ability type of an ability that cannot be used as a weapon, and of a ranged one.
constexpr BYTE TRIGGER_ABILITY_UNUSABLE = 4;
constexpr BYTE TRIGGER_ABILITY_RANGED = 2;
// Charge behaviour of an ability that is gone once its charges are used up.
constexpr WORD TRIGGER_CHARGES_VANISH = 3;
// Values kept in the creature's saved record.
constexpr LONG TRIGGER_SAVED_VALUES = 24;
// The object type of a creature.
constexpr BYTE TRIGGER_TYPE_SPRITE = 0x31;

// The item of a slot held with a demand for the length of one test.
class CTriggerItemDemand {
public:
    // A null item or a failed Demand both leave m_bHeld FALSE, so callers must ask Held() before
    // reading the item.
    explicit CTriggerItemDemand(CItem* pItem)
        : m_pItem(pItem)
        , m_bHeld(pItem != nullptr && pItem->Demand())
    {
    }
    ~CTriggerItemDemand()
    {
        // Only a demand that succeeded is given back, which keeps Demand and Release paired on
        // every return path of the caller.
        if (m_bHeld) {
            m_pItem->Release();
        }
    }
    // A copy would release the same demand a second time.
    CTriggerItemDemand(const CTriggerItemDemand&) = delete;
    CTriggerItemDemand& operator=(const CTriggerItemDemand&) = delete;
    BOOL Held() const { return m_bHeld; }

private:
    CItem* m_pItem;
    BOOL m_bHeld;
};

template <typename T> BOOL TriggerCompare(T value, T n, INT nKind)
{
    // Kind 0 tests equal, 1 greater, and any other number less; value is the left side, so value 7
    // against n 5 holds for kind 1 only.
    return nKind == 0 ? value == n : nKind == 1 ? value > n : value < n;
}

} // namespace

// Each out pointer may be null, and none is written unless the result is TRUE. The demand taken
// here ends on return, so a caller that goes on to read the returned item must demand it again.
BOOL CGameSprite::IsWieldedWeaponUsable(CItem** ppItem, WORD* pnRange, BYTE* pnType)
{
    const BYTE nSlot = m_equipment.m_selectedWeapon;
    // A slot number at or beyond NUM_SLOTS counts as no weapon, so the array is not read outside
    // its bounds.
    CItem* pItem = nSlot < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[nSlot] : nullptr;
    if (pItem == nullptr) {
        return FALSE;
    }
    CTriggerItemDemand demand(pItem);
    if (!demand.Held()) {
        return FALSE;
    }
    const INT nAbility = m_equipment.m_selectedWeaponAbility;
    const CItemAbilityView ability = pItem->GetAbility(nAbility);
    if (!ability || ability.GetType() == TRIGGER_ABILITY_UNUSABLE) {
        return FALSE;
    }
    // The last test spares abilities with no charge limit: a usage count of 0 refuses an ability
    // with a maximum of 5, but not one with a maximum of 0.
    if (ability.GetChargeBehaviour() == TRIGGER_CHARGES_VANISH && pItem->GetUsageCount(nAbility) == 0
        && ability.GetMaxCharges() != 0) {
        return FALSE;
    }
    if (ppItem != nullptr) {
        *ppItem = pItem;
    }
    if (pnRange != nullptr) {
        *pnRange = ability.GetRange();
    }
    if (pnType != nullptr) {
        *pnType = ability.GetType();
    }
    return TRUE;
}

// Compares squared distance in cells with a squared reach built from the weapon's range and both
// creatures' sizes, then asks for a line of sight. Without a usable weapon or a creature as target
// the answer is FALSE.
BOOL CGameSprite::IsWithinWeaponReach(const CAITrigger& trigger)
{
    CItem* pItem = nullptr;
    WORD nRange = 0;
    BYTE nType = 0;
    if (!IsWieldedWeaponUsable(&pItem, &nRange, &nType)) {
        return FALSE;
    }
    CAIObjectType cause = trigger.m_triggerCause;
    // Decoded in a copy, since the trigger is const and keeps its undecoded cause.
    cause.Decode(this);
    // From here on a non-null object holds a share, which every later return has to give back.
    CGameObject* pObject = GetTargetShare(cause, TRIGGER_TYPE_SPRITE);
    if (pObject == nullptr) {
        return FALSE;
    }
    // The type has to be checked before the downcast below.
    if (pObject->GetObjectType() != TYPE_SPRITE) {
        ReleaseObjectShare(pObject);
        return FALSE;
    }
    CGameSprite* pTarget = static_cast<CGameSprite*>(pObject);
    // Each position is divided before subtracting, so the cell borders count: x 15 and 16 are one
    // cell apart, 16 and 31 none.
    const LONG dx = std::labs(pTarget->m_pos.x / 16 - m_pos.x / 16);
    const LONG dy = std::labs(pTarget->m_pos.y / 12 - m_pos.y / 12);
    LONG nDistance2 = 0;
    LONG nReach = nRange;
    // Ranged weapons measure the straight line, others the larger axis: dx 3 and dy 4 give 25 here
    // and 16 in the other branch.
    if (nType == TRIGGER_ABILITY_RANGED) {
        nDistance2 = dx * dx + dy * dy;
        // If this demand or the launcher's fails, the reach stays at the item's own range.
        CTriggerItemDemand demand(pItem);
        if (demand.Held()) {
            const CItemAbilityView ability = pItem->GetAbility(m_equipment.m_selectedWeaponAbility);
            SHORT nLauncherSlot = 0;
            CItem* pLauncher = GetLauncher(ability.GetBytes(), &nLauncherSlot);
            if (pLauncher != nullptr) {
                CTriggerItemDemand launcherDemand(pLauncher);
                if (launcherDemand.Held()) {
                    const CItemAbilityView first = pLauncher->GetAbility(0);
                    if (first) {
                        // The launcher's first ability can only lengthen the reach, never shorten
                        // it.
                        nReach = std::max<LONG>(nReach, first.GetRange());
                    }
                }
            }
        }
    } else {
        const LONG nLarger = std::max(dx, dy);
        nDistance2 = nLarger * nLarger;
    }
    nReach += 1;
    const BYTE nOwnSize = m_animation.m_animation != nullptr ? m_animation.GetSize() : 0;
    const BYTE nTargetSize = pTarget->m_animation.m_animation != nullptr ? pTarget->m_animation.GetSize() : 0;
    // Division truncates toward zero, so sizes 0 and 1 both add nothing. Two creatures of size 1
    // give -1, which cancels the 1 added to the reach: range 1 stays 1. Two of size 3 give +1, so
    // range 1 becomes 3.
    const LONG nAllowance = (static_cast<LONG>(nOwnSize) - 1) / 2 + (static_cast<LONG>(nTargetSize) - 1) / 2 - 1;
    const LONG nTotal = nReach + nAllowance;
    BOOL bResult = FALSE;
    // The total cannot fall below 0, so comparing squares gives the same answer as comparing
    // distances, without a root.
    if (nTotal * nTotal >= nDistance2) {
        CGameArea* pArea = GetArea();
        // A creature in no area sees nothing, so the result is FALSE.
        bResult = pArea != nullptr
            && pArea->CheckLOS(pTarget->m_pos, m_pos, GetTerrainTable(), FALSE, GetVisualRange());
    }
    ReleaseObjectShare(pObject);
    return bResult;
}

BOOL CGameSprite::EvaluateStatusTrigger(const CAITrigger& trigger)
{
    // The meaning of this number depends on the trigger: a spell number, a value index or the
    // number compared against.
    const LONG n = trigger.m_specificID;
    // The saved values: an index outside the table (a script's number) reads nothing.
    auto savedValue = [&](INT nKind) -> BOOL {
        // The test comes before the array access. For index 24 all three comparisons answer FALSE,
        // so a FALSE from one does not imply that another holds.
        if (n < 0 || n >= TRIGGER_SAVED_VALUES) {
            if (g_bLoggingOn) {
                g_logLine.Format("CGameSprite::EvaluateStatusTrigger 0x%04X: value index %ld outside 0-23\n",
                    static_cast<unsigned>(static_cast<WORD>(trigger.m_triggerID)), static_cast<long>(n));
                LogWrite(&g_logFile, &g_logLine);
                LogFlush(&g_logFile);
            }
            return FALSE;
        }
        return TriggerCompare<LONG>(m_scriptValues[n], trigger.m_specificID2, nKind);
    };
    switch (static_cast<WORD>(trigger.m_triggerID)) {
    case 0x4031: {
        // A name in the trigger's string wins; the number is turned into one only when the string
        // is empty.
        CString sResRef = trigger.m_string1;
        if (sResRef.IsEmpty()) {
            CGameAIBase::GetSpellResRef(n, sResRef);
        }
        return CanCastSpell(sResRef);
    }
    case 0x4032:
        return HasMemorizedSpellReady();
    case 0x4039:
        // Compared as signed values, so a count of 0 is greater than -1.
        return TriggerCompare<LONG>(static_cast<LONG>(m_nTimesTalkedTo), n, 0);
    case 0x403A:
        return TriggerCompare<LONG>(static_cast<LONG>(m_nTimesTalkedTo), n, 1);
    case 0x403B:
        return TriggerCompare<LONG>(static_cast<LONG>(m_nTimesTalkedTo), n, 2);
    case 0x4058:
        return IsWieldedWeaponUsable(nullptr, nullptr, nullptr);
    case 0x4059:
        return savedValue(0);
    case 0x405A:
        return savedValue(1);
    case 0x405B:
        return savedValue(2);
    case 0x4062: {
        // The remembered partner is decoded in a copy and so keeps its stored form for later
        // tests.
        CAIObjectType partner = m_typeAIRemembered;
        partner.Decode(this);
        return partner.OfType(trigger.m_triggerCause, FALSE, FALSE, FALSE);
    }
    case 0x4063:
        return IsWithinWeaponReach(trigger);
    case 0x406D:
        return TriggerCompare<LONG>(m_nScriptHold, n, 0);
    case 0x406E:
        return TriggerCompare<LONG>(m_nScriptHold, n, 1);
    case 0x406F:
        return TriggerCompare<LONG>(m_nScriptHold, n, 2);
    case 0x40C9:
        return static_cast<LONG>(m_nModalState) == n;
    case 0x40CD:
        return TriggerCompare<LONG>(m_nTrigger204Value, n, 0);
    case 0x40CE:
        return TriggerCompare<LONG>(m_nTrigger204Value, n, 1);
    case 0x40CF:
        return TriggerCompare<LONG>(m_nTrigger204Value, n, 2);
    default:
        return CGameAIBase::EvaluateStatusTrigger(trigger);
    }
}

// Looks for one entry whose lowest flag bit is set and stops at the first, without telling which
// spell it was; empty lists give FALSE.
BOOL CGameSprite::HasMemorizedSpellReady()
{
    auto anyReady = [](CPtrList* aLists, INT nLevels) -> BOOL {
        for (INT nLevel = 0; nLevel < nLevels; nLevel++) {
            for (POSITION pos = aLists[nLevel].GetHeadPosition(); pos != nullptr;) {
                // GetNext also moves pos on, which is why the loop header has no step.
                const auto* p = static_cast<const CCreatureFileMemorizedSpell*>(aLists[nLevel].GetNext(pos));
                if ((p->m_flags & 0x1) != 0) {
                    return TRUE;
                }
            }
        }
        return FALSE;
    };
    // Each count must match its own array, because the lambda receives a bare pointer and cannot
    // check the length.
    return anyReady(m_memorizedSpellsPriest, PRIEST_LEVELS) || anyReady(m_memorizedSpellsMage, MAGE_LEVELS)
        || anyReady(m_memorizedSpellsInnate, INNATE_LEVELS);
}
