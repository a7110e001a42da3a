// CGameSprite: quick slots and the action bar's button records. The action bar never looks into a
// creature's items or spell lists; it asks the leader of the selection for CButtonData records
// (one per usable thing) and hands them back when the player picks one. This file builds those
// records from the equipment and the memorised spells, finds the launchers that ammunition needs,
// and keeps the ten quick buttons up to date after charges, spells or ammunition are used.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CGameEffect.h"
#include "CItem.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// Item ability record fields read here (the 56-byte ITM ability).
constexpr DWORD ABILITY_TARGET_COUNT = 0x0D;
// A byte offset into the raw ability record, not a flag. LauncherRequirement reads the single byte
// stored there, and LauncherItemType turns it into an item type.
constexpr DWORD ABILITY_LAUNCHER = 0x10;
// Spell ability record: the target count.
constexpr DWORD SPELL_ABILITY_TARGET_COUNT = 0x0D;

// Abilities of this type are offered only when IsLauncherAvailable agrees.
constexpr BYTE ATTACK_RANGED = 2;
// Abilities of this type never become a button themselves. GetItemAbilityList replaces them with
// the matching ammunition, and the other builders skip them.
constexpr BYTE ATTACK_LAUNCHER = 4;
constexpr BYTE IDENTIFY_ONLY_IDENTIFIED = 0x1;
constexpr BYTE IDENTIFY_ONLY_UNIDENTIFIED = 0x2;
// Tested against GetFlags(), while the two-handed bit below is tested against GetFlagsFile(). The
// two sets of bits are separate and must not be mixed.
constexpr DWORD ITEM_IDENTIFIED = 0x1;
constexpr DWORD ITM_TWO_HANDED = 0x2;
constexpr WORD ITEM_TYPE_SCROLL = 11;
constexpr DWORD OPCODE_LEARN_SPELL = 147;
// An entry with this bit is kept off the bar by AddSpellButtons even while its memorised flag is
// set.
constexpr WORD MEMORIZED_HIDDEN = 0x2;
constexpr WORD LOCATION_WEAPON = 1;
constexpr WORD LOCATION_ITEM = 3;
// Inclusive: valid slots run from 0 to 38, so loops over the equipment use <= with this value.
constexpr INT LAST_SLOT = 38;
constexpr INT FIRST_QUICK_ITEM = 15;
constexpr INT LAST_QUICK_ITEM = 17;
constexpr INT FIRST_INVENTORY = 18;
constexpr INT SLOT_EXTRA_WEAPON = 34;
constexpr INT FIRST_AMMO = 11;
constexpr INT LAST_AMMO = 14;
// The weapon slots run from here to LAST_SLOT, 35 to 38. Both launcher searches look only at these
// four.
constexpr INT FIRST_WEAPON = 35;
// The disabled mage spell shown with its own name.
constexpr STRREF DISABLED_SPELL_NAME = 11555;
// The memorised lists' kinds.
constexpr INT KIND_PRIEST = 0;
// The kind numbers are not indexes into m_bSpellTypeDisabled, which puts mage at 0 and priest at
// 1. AddSpellButtons converts between the two orders.
constexpr INT KIND_MAGE = 1;
constexpr INT KIND_INNATE = 2;
constexpr STRREF NO_STRREF = static_cast<STRREF>(-1);

// May return null, and the callers differ in what they do then: tooltips fall back to the name,
// AddItemButtons assumes the quick item mapping is on, and the refresh and clear methods do
// nothing.
COmnGame* ButtonGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void LogButtonLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The item type of the launcher an ammunition ability asks for (0: none or unknown).
WORD LauncherItemType(BYTE nRequirement)
{
    // Requirement 1 gives type 15, for example. A requirement outside 0 to 3 also gives 0, so
    // callers that must tell "needs nothing" from "needs something unknown" have to look at the
    // requirement byte itself, as IsLauncherAvailable does.
    switch (nRequirement) {
    case 1:
        return 15; // bow
    case 2:
        return 27; // crossbow
    case 3:
        return 18; // sling
    default:
        return 0;
    }
}

// A null record reads as requirement 0, the same as an ability that needs no launcher.
// IsLauncherAvailable therefore rejects null before it calls this.
BYTE LauncherRequirement(const BYTE* pAbility)
{
    return pAbility != nullptr ? pAbility[ABILITY_LAUNCHER] : 0;
}

// The item's identification state allows the ability.
BOOL IdentificationAllows(const CItemAbilityView& ability, CItem* pItem)
{
    // With neither identify flag set the ability is allowed in both states; with both set it is
    // allowed in neither, since one of the two tests below then fails whatever the item's state.
    const BOOL bIdentified = (pItem->GetFlags() & ITEM_IDENTIFIED) != 0;
    if ((ability.GetIdentifyFlags() & IDENTIFY_ONLY_IDENTIFIED) != 0 && !bIdentified) {
        return FALSE;
    }
    if ((ability.GetIdentifyFlags() & IDENTIFY_ONLY_UNIDENTIFIED) != 0 && bIdentified) {
        return FALSE;
    }
    return TRUE;
}

// The tooltip of ability n of an item: TOOLTIP's cell, else the fallback (the name).
STRREF AbilityTooltip(const CResRef& item, INT n, STRREF fallback)
{
    COmnGame* pGame = ButtonGame();
    if (pGame == nullptr) {
        return fallback;
    }
    const STRREF tooltip = pGame->m_ruleTables.GetItemAbilityTooltip(item, n);
    return tooltip == NO_STRREF ? fallback : tooltip;
}

// The last ability whose minimum caster level is not above the caster level, walking in order and
// stopping at the first that is; -1 when none. Reads the parsed spell held by the caller's demand.
INT ChooseSpellAbility(const CResSpell& res, INT nCasterLevel)
{
    // With minimum levels 1, 5 and 9 and caster level 7, abilities 0 and 1 pass and the third
    // stops the walk, giving 1. The result relies on ascending levels: with 1, 9, 5 the walk stops
    // at the 9 and gives 0.
    INT nChosen = -1;
    const INT nCount = res.GetHeader().GetAbilityCount();
    for (INT n = 0; n < nCount; n++) {
        const CSpellAbilityView ability = res.GetAbility(n);
        if (!ability) {
            break;
        }
        if (ability.GetMinCasterLevel() > nCasterLevel) {
            break;
        }
        nChosen = n;
    }
    return nChosen;
}

// The parsed spell of a demanded holder, or null when its data cannot be read: then a header read
// logs the unreadable spell once, as every header read of it does.
const CResSpell* ParsedSpell(CSpell& spell)
{
    const CResSpell* pRes = spell.GetRes();
    if (pRes == nullptr || !pRes->GetHeader()) {
        spell.GetAbilityCount();
        return nullptr;
    }
    return pRes;
}

// The available copies of a spell on a run of memorised lists.
INT CountAvailable(CPtrList* aLists, INT nLists, const CResRef& spell)
{
    // Adds up over the whole run of lists, so copies held at different levels count together.
    // GetNext hands back the current entry and moves pos on, which is why the entry is tested
    // separately from pos.
    INT nCount = 0;
    for (INT n = 0; n < nLists; n++) {
        POSITION pos = aLists[n].GetHeadPosition();
        while (pos != nullptr) {
            const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(aLists[n].GetNext(pos));
            if (pEntry != nullptr && pEntry->m_spellId == spell
                && (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
                nCount++;
            }
        }
    }
    return nCount;
}

WORD AddCount(WORD nCount, SHORT nDelta)
{
    // The sum is formed as a signed INT and held at 0 before it becomes a WORD. A count of 3 with
    // a delta of -5 gives 0; without the clamp it would wrap to 65534.
    return static_cast<WORD>(std::max(0, static_cast<INT>(nCount) + nDelta));
}

} // namespace

// ---- single records ------------------------------------------------------------------------------

BOOL CGameSprite::FillItemButton(INT nSlot, INT nAbility, CButtonData* pOut)
{
    // A slot or ability of -1 means "nothing set" and is refused without a log line. On every
    // FALSE return the record is left exactly as it was passed in.
    if (pOut == nullptr || nSlot == -1 || nAbility == -1) {
        return FALSE;
    }
    if (nSlot < 0 || nSlot > LAST_SLOT) {
        // A slot from a record or a message that the equipment does not have.
        CString sLine;
        sLine.Format(
            "CGameSprite %ld: button slot %d is not an equipment slot", static_cast<long>(m_id), nSlot);
        LogButtonLine(sLine);
        return FALSE;
    }
    CItem* pItem = m_equipment.m_items[nSlot];
    // A failed Demand holds nothing, so this return has no Release. From here on each way out must
    // give the demand back once.
    if (pItem == nullptr || nAbility < 0 || !pItem->Demand()) {
        return FALSE;
    }
    const CItemAbilityView ability = pItem->GetAbility(nAbility);
    // A ranged ability is refused when no weapon slot holds the launcher it asks for, so the same
    // ammunition can be refused or accepted depending on what else is equipped.
    if (!ability || ability.GetType() == ATTACK_LAUNCHER
        || (ability.GetType() == ATTACK_RANGED && !IsLauncherAvailable(ability.GetBytes(), nullptr))) {
        pItem->Release();
        return FALSE;
    }
    const STRREF name = pItem->GetNameStrRef();
    pOut->m_icon = ability.GetUseIcon();
    pOut->m_name = name;
    pOut->m_abilityId.m_kind = CAbilityId::KIND_ITEM;
    pOut->m_abilityId.m_slot = static_cast<SHORT>(nSlot);
    pOut->m_abilityId.m_ability = static_cast<SHORT>(nAbility);
    pOut->m_abilityId.m_targetType = ability.GetTargetType();
    pOut->m_abilityId.m_targetCount = ability.GetBytes()[ABILITY_TARGET_COUNT];
    // The ability's own tooltip is preferred; the item's name is passed as the fallback for items
    // without one.
    pOut->m_abilityId.m_tooltip = AbilityTooltip(pItem->GetResRef(), nAbility, name);
    pOut->m_count = 0;
    // Only stackable items and abilities with charges carry a count. A plain sword with a stack
    // limit of 1 and no charges keeps the 0 set above.
    if (pItem->GetMaxStackAmount() > 1 || ability.GetMaxCharges() != 0) {
        pOut->m_count = pItem->GetUsageCount(nAbility);
    }
    SHORT nLauncherSlot = 0;
    CItem* pLauncher = GetLauncher(ability.GetBytes(), &nLauncherSlot);
    // The launcher fields are written only when a launcher is found; otherwise they keep whatever
    // the record already held. The list builders pass a new record for that reason.
    if (pLauncher != nullptr) {
        pOut->m_launcherIcon = pLauncher->GetInventoryIcon();
        pOut->m_launcherName = pLauncher->GetNameStrRef();
    }
    pItem->Release();
    return TRUE;
}

// Notes the request before trying it, so refused requests are noted too. The result of
// FillItemButton is dropped, and a caller sees a refusal only as an unchanged record.
void CGameSprite::FillItemButtonData(INT nSlot, INT nAbility, CButtonData* pButton)
{
    m_aFillItemCalls.push_back(SFillItemCall { nSlot, nAbility });
    FillItemButton(nSlot, nAbility, pButton);
}

// Fills a record for one named spell: it counts the available copies, then picks the ability for
// the creature's caster level. The record stays untouched if the spell cannot be demanded or has
// no ability for that level.
void CGameSprite::FillSpellButtonData(const CResRef& spell, CButtonData* pButton)
{
    m_aFillSpellCalls.push_back(spell);
    if (pButton == nullptr) {
        return;
    }
    // The copies still available: priest lists first, the mage lists only when none, then innate.
    INT nCount = CountAvailable(m_memorizedSpellsPriest, PRIEST_LEVELS, spell);
    // The kinds are alternatives and are not added together: with 2 priest copies and 3 mage
    // copies the count is 2.
    if (nCount == 0) {
        nCount = CountAvailable(m_memorizedSpellsMage, MAGE_LEVELS, spell);
    }
    if (nCount == 0) {
        nCount = CountAvailable(m_memorizedSpellsInnate, INNATE_LEVELS, spell);
    }
    CSpell cSpell(spell);
    if (!cSpell.Demand()) {
        return;
    }
    // One demand covers every read: the header is read from the parse it holds.
    const INT nCasterLevel = std::max(1, static_cast<INT>(GetCasterLevel(&cSpell, TRUE)));
    const CResSpell* pRes = ParsedSpell(cSpell);
    // The caster level was raised to at least 1 above, so a spell whose first ability asks for
    // level 1 still gets one. A result of -1 skips the filling but still reaches the Release
    // below.
    const INT nAbility = pRes != nullptr ? ChooseSpellAbility(*pRes, nCasterLevel) : -1;
    if (nAbility >= 0) {
        const CSpellAbilityView ability = pRes->GetAbility(nAbility);
        const STRREF name = pRes->GetHeader().GetName();
        pButton->m_icon = ability.GetIcon();
        pButton->m_name = name;
        pButton->m_abilityId.m_kind = CAbilityId::KIND_SPELL;
        pButton->m_abilityId.m_spellResRef = spell;
        pButton->m_abilityId.m_targetType = ability.GetTargetType();
        pButton->m_abilityId.m_targetCount = ability.GetBytes()[SPELL_ABILITY_TARGET_COUNT];
        pButton->m_abilityId.m_tooltip = name;
        // The count passes through a byte, so only its low eight bits are kept: 3 stays 3, 256
        // would become 0.
        pButton->m_count = static_cast<WORD>(static_cast<BYTE>(nCount));
    }
    // Must follow the last use of pRes and ability, since both read from data held by this demand.
    cSpell.Release();
}

// Describes the weapon selected last. Only the icon, the count and the ability id are written
// here, not the name, the target type or the launcher fields.
void CGameSprite::FillLastWeaponButtonData(CButtonData* pOut)
{
    if (pOut == nullptr) {
        return;
    }
    // The defaults go in first, so that each early return below leaves a complete answer: the fist
    // slot, ability 1, no tooltip and the NOICON picture.
    pOut->m_icon = CResRef("NOICON");
    pOut->m_count = 0;
    pOut->m_abilityId.m_kind = CAbilityId::KIND_ITEM;
    pOut->m_abilityId.m_slot = static_cast<SHORT>(SLOT_FIST);
    pOut->m_abilityId.m_ability = 1;
    pOut->m_abilityId.m_tooltip = NO_STRREF;
    const INT nSlot = m_nLastSelectedWeapon;
    CItem* pItem = nSlot < SLOT_COUNT ? m_equipment.m_items[nSlot] : nullptr;
    if (pItem == nullptr || !pItem->Demand()) {
        return;
    }
    const CItemAbilityView ability = pItem->GetAbility(m_nLastSelectedWeaponAbility);
    if (ability) {
        pOut->m_icon = ability.GetUseIcon();
        pOut->m_abilityId.m_kind = CAbilityId::KIND_ITEM;
        pOut->m_abilityId.m_slot = static_cast<SHORT>(nSlot);
        pOut->m_abilityId.m_ability = static_cast<SHORT>(m_nLastSelectedWeaponAbility);
        pOut->m_abilityId.m_tooltip
            = AbilityTooltip(pItem->GetResRef(), m_nLastSelectedWeaponAbility, pItem->GetNameStrRef());
        // Only stacks show a number here. Unlike in FillItemButton, charges alone do not give the
        // button a count.
        pOut->m_count
            = pItem->GetMaxStackAmount() > 1 ? pItem->GetUsageCount(m_nLastSelectedWeaponAbility) : 0;
    }
    pItem->Release();
}

// ---- lists ---------------------------------------------------------------------------------------

void CGameSprite::AddItemButtons(CButtonDataList& list, BOOL bFirstOnly)
{
    COmnGame* pGame = ButtonGame();
    const BOOL bQuickItemMapping = pGame != nullptr ? pGame->m_cOptions.m_bStupidQuickItemStuff != 0 : TRUE;
    // The list comes out in slot order and, within a slot, in ability order. With bFirstOnly the
    // result is therefore the usable ability in the lowest slot.
    for (INT nSlot = 0; nSlot <= LAST_SLOT; nSlot++) {
        // Leaves out slots 18 to 34: the inventory and the extra weapon slot at its end.
        if (nSlot >= FIRST_INVENTORY && nSlot <= SLOT_EXTRA_WEAPON) {
            continue;
        }
        // With the mapping option on, slots 15 to 17 are left out of this list as well.
        if (bQuickItemMapping && nSlot >= FIRST_QUICK_ITEM && nSlot <= LAST_QUICK_ITEM) {
            continue;
        }
        CItem* pItem = m_equipment.m_items[nSlot];
        if (pItem == nullptr) {
            continue;
        }
        // A two-handed item cannot be used while the shield slot is filled, so none of its
        // abilities are offered. GetItemAbilityList keeps the same rule.
        if ((pItem->GetFlagsFile() & ITM_TWO_HANDED) != 0 && m_equipment.m_items[SLOT_SHIELD] != nullptr) {
            continue;
        }
        if (!pItem->Demand()) {
            continue;
        }
        const INT nAbilities = pItem->GetAbilityCount();
        const BOOL bScroll = pItem->GetItemType() == ITEM_TYPE_SCROLL;
        for (INT j = 0; j < nAbilities; j++) {
            if (bScroll) {
                // A scroll that teaches its spell is not used from the bar.
                CGameEffect* pEffect = pItem->GetAbilityEffect(j, 0, this);
                const BOOL bLearn = pEffect != nullptr && pEffect->m_effectId == OPCODE_LEARN_SPELL;
                // The effect was made for this test and belongs to this method. bLearn has to be
                // worked out before the delete, and only the ability's first effect is looked at.
                delete pEffect;
                if (bLearn) {
                    continue;
                }
            }
            // FillItemButton repeats the type and launcher tests but knows nothing of
            // identification or location. Testing all of them here, before the record is
            // allocated, is what lets its result be ignored below.
            const CItemAbilityView ability = pItem->GetAbility(j);
            if (!ability || !IdentificationAllows(ability, pItem) || ability.GetLocation() != LOCATION_ITEM
                || ability.GetType() == ATTACK_LAUNCHER
                || (ability.GetType() == ATTACK_RANGED
                    && !IsLauncherAvailable(ability.GetBytes(), nullptr))) {
                continue;
            }
            auto* pRecord = new CButtonData();
            // FillItemButton takes and releases a demand of its own on the same item; the one
            // taken by this loop stays held for the next ability.
            FillItemButton(nSlot, j, pRecord);
            list.AddTail(pRecord);
            if (bFirstOnly) {
                // This return bypasses the Release after the loop, so the demand is given back
                // here.
                pItem->Release();
                return;
            }
        }
        pItem->Release();
    }
}

// Adds one kind's memorised spells to the list, with repeated copies merged into one record.
// Returns TRUE only when bFirstOnly ended the search, which tells GetButtonDataList to leave the
// remaining kinds alone.
BOOL CGameSprite::AddSpellButtons(
    CButtonDataList& list, CPtrList* aLists, INT nLists, INT nKind, SHORT nType, BOOL bFirstOnly)
{
    const CDerivedStats* pStats = GetActiveStats();
    for (INT nLevel = 0; nLevel < nLists; nLevel++) {
        POSITION pos = aLists[nLevel].GetHeadPosition();
        while (pos != nullptr) {
            const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(aLists[nLevel].GetNext(pos));
            // A spent copy stays in the list with its memorised flag cleared, as the casting code
            // leaves it, so entries must be filtered by flag and not just counted.
            if (pEntry == nullptr || (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0
                || (pEntry->m_flags & MEMORIZED_HIDDEN) != 0) {
                continue;
            }
            // Demanded at once and given back before the next entry: no load is queued for it (a
            // request would only be cancelled again, on every refresh of the action bar).
            CSpell cSpell;
            cSpell.SetResRef(pEntry->m_spellId, FALSE);
            if (!cSpell.Demand()) {
                // A memorised name without a readable spell is left off the bar.
                CString sLine;
                sLine.Format("CGameSprite %ld: memorised spell %s cannot be read", static_cast<long>(m_id),
                    static_cast<const char*>(pEntry->m_spellId.GetResRefStr()));
                LogButtonLine(sLine);
                continue;
            }
            // One demand covers every read: the header is read from the parse it holds.
            const INT nCasterLevel = std::max(1, static_cast<INT>(GetCasterLevel(&cSpell, TRUE)));
            const CResSpell* pRes = ParsedSpell(cSpell);
            const INT nAbility = pRes != nullptr ? ChooseSpellAbility(*pRes, nCasterLevel) : -1;
            if (nAbility >= 0) {
                const CSpellAbilityView ability = pRes->GetAbility(nAbility);
                auto* pRecord = new CButtonData();
                pRecord->m_icon = ability.GetIcon();
                pRecord->m_name = pRes->GetHeader().GetName();
                pRecord->m_abilityId.m_tooltip = pRecord->m_name;
                pRecord->m_abilityId.m_kind = CAbilityId::KIND_SPELL;
                pRecord->m_abilityId.m_spellResRef = pEntry->m_spellId;
                pRecord->m_abilityId.m_targetType = ability.GetTargetType();
                pRecord->m_abilityId.m_targetCount = ability.GetBytes()[SPELL_ABILITY_TARGET_COUNT];
                // The disabled-type flags are kept mage, priest, innate.
                const INT nDisabled = nKind == KIND_MAGE ? 0 : nKind == KIND_PRIEST ? 1 : 2;
                // The disabled state only marks the record; the spell still appears on the bar. A
                // priest spell, kind 0, reads flag 1 here.
                pRecord->m_bDisabled = pStats->m_bSpellTypeDisabled[nDisabled] != 0 ? 1 : 0;
                // This one mage spell is disabled whatever the statistics say, and both its name
                // and its tooltip are replaced.
                if (nKind == KIND_MAGE && pEntry->m_spellId == "SPWI110") {
                    pRecord->m_bDisabled = 1;
                    pRecord->m_name = DISABLED_SPELL_NAME;
                    pRecord->m_abilityId.m_tooltip = DISABLED_SPELL_NAME;
                }
                // The list is shared by the priest, mage and innate runs, so the search also finds
                // records from an earlier run. A spell known as both priest and mage ends up as
                // one record, in the priest part.
                CButtonData* pSame = nullptr;
                POSITION posFound = list.GetHeadPosition();
                while (posFound != nullptr && pSame == nullptr) {
                    auto* pOld = static_cast<CButtonData*>(list.GetNext(posFound));
                    // Compares the full eight bytes of the spell name, and only against spell
                    // records, since other kinds do not identify themselves by this field.
                    if (pOld->m_abilityId.m_kind == CAbilityId::KIND_SPELL
                        && std::memcmp(
                               pOld->m_abilityId.m_spellResRef.GetBuffer(), pEntry->m_spellId.GetBuffer(), 8)
                            == 0) {
                        pSame = pOld;
                    }
                }
                if (pSame != nullptr) {
                    // Three memorised copies give one record that counts 1, 2, 3. The new record
                    // built for each later copy is thrown away, and the first copy's data is kept.
                    pSame->m_count++;
                    delete pRecord;
                } else if (ability.GetBytes() != nullptr && ReadUint16LE(ability.GetBytes() + 2) == nType) {
                    // Only a first copy has to pass the type test, which compares the 16-bit value
                    // at offset 2 of the ability with nType. Later copies merge into a record that
                    // already passed it.
                    pRecord->m_count = 1;
                    list.AddTail(pRecord);
                } else {
                    delete pRecord;
                }
            }
            cSpell.Release();
            // Asks about the list and not about this entry: an entry of the wrong type leaves the
            // list empty, and the search goes on. The spell's demand has already been released at
            // this point.
            if (bFirstOnly && !list.IsEmpty()) {
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Type 3 collects items, types 2 and 4 collect spells, and other types give an empty list. The
// result is never null, and the caller has to delete it.
CButtonDataList* CGameSprite::GetButtonDataList(SHORT nType, BOOL bFirstOnly)
{
    auto* pList = new CButtonDataList();
    if (nType == 3) {
        AddItemButtons(*pList, bFirstOnly);
    } else if (nType == 2 || nType == 4) {
        if (AddSpellButtons(*pList, m_memorizedSpellsPriest, PRIEST_LEVELS, KIND_PRIEST, nType, bFirstOnly)) {
            return pList;
        }
        // Must be read between the priest and mage runs. It counts records, not copies, so the
        // first m_nPriestSpells entries are the priest ones; later merges raise counts without
        // moving entries. The early return above leaves it unset.
        pList->m_nPriestSpells = pList->GetCount();
        if (AddSpellButtons(*pList, m_memorizedSpellsMage, MAGE_LEVELS, KIND_MAGE, nType, bFirstOnly)) {
            return pList;
        }
        AddSpellButtons(*pList, m_memorizedSpellsInnate, INNATE_LEVELS, KIND_INNATE, nType, bFirstOnly);
    }
    return pList;
}

CButtonDataList* CGameSprite::GetSelectSpellList()
{
    auto* pList = new CButtonDataList();
    if (m_plstSelectSpell != nullptr) {
        POSITION pos = m_plstSelectSpell->GetHeadPosition();
        while (pos != nullptr) {
            // Each record is copied, so the caller owns its list and can delete it while
            // m_plstSelectSpell stays as it was.
            pList->AddTail(new CButtonData(*static_cast<CButtonData*>(m_plstSelectSpell->GetNext(pos))));
        }
    }
    return pList;
}

CButtonDataList* CGameSprite::GetItemAbilityList(SHORT nSlot, SHORT nLocation, SHORT nAbility)
{
    // The redirected calls below count as well: asking for an empty weapon slot adds 2, one for
    // the slot and one for the fist.
    m_nGetItemAbilityListCalls++;
    if (nSlot < 0 || nSlot > LAST_SLOT) {
        return new CButtonDataList();
    }
    // The redirect cannot recurse forever: the extra weapon slot is 34, below FIRST_WEAPON, so the
    // nested call fails this test.
    if (nLocation == LOCATION_WEAPON && m_equipment.m_items[SLOT_EXTRA_WEAPON] != nullptr
        && nSlot >= FIRST_WEAPON) {
        // The extra weapon slot stands in for the first weapon slot; the others have nothing.
        return nSlot == FIRST_WEAPON ? GetItemAbilityList(SLOT_EXTRA_WEAPON, LOCATION_WEAPON, 0)
                                     : new CButtonDataList();
    }
    CItem* pItem = m_equipment.m_items[nSlot];
    if (pItem == nullptr) {
        // An empty weapon slot fights with the fist.
        return nLocation == LOCATION_WEAPON && nSlot != SLOT_FIST
            ? GetItemAbilityList(SLOT_FIST, LOCATION_WEAPON, 0)
            : new CButtonDataList();
    }
    auto* pList = new CButtonDataList();
    if ((pItem->GetFlagsFile() & ITM_TWO_HANDED) != 0 && m_equipment.m_items[SLOT_SHIELD] != nullptr) {
        return pList;
    }
    if (!pItem->Demand()) {
        return pList;
    }
    const INT nCount = pItem->GetAbilityCount();
    // One ability is listed when nAbility names it, all of them when it is -1. An item without
    // abilities then gets nLast = -1, and the loop does not run.
    INT nFirst = nAbility;
    INT nLast = nAbility;
    if (nAbility == -1) {
        nFirst = 0;
        // A scroll offers just its first ability here, however many the item has.
        nLast = pItem->GetItemType() == ITEM_TYPE_SCROLL ? 0 : nCount - 1;
    }
    for (INT n = nFirst; n <= nLast; n++) {
        const CItemAbilityView ability = pItem->GetAbility(n);
        if (!ability || !IdentificationAllows(ability, pItem)) {
            continue;
        }
        const BYTE nType = ability.GetType();
        if (nType == ATTACK_LAUNCHER) {
            // The launcher lists the ammunition in the quiver that it fires.
            for (INT nAmmo = FIRST_AMMO; nAmmo <= LAST_AMMO; nAmmo++) {
                // Passes on the ability number asked for, not the launcher's own n. With -1 each
                // ammunition item expands to its own abilities.
                AddAmmunitionButtons(*pList, pItem, nAmmo, nLocation, nAbility);
            }
        } else if (ability.GetLocation() == nLocation
            && !(nType == ATTACK_RANGED && !IsLauncherAvailable(ability.GetBytes(), nullptr))) {
            // The conditions above already cover what FillItemButton would refuse for type or
            // launcher, so its result is not checked.
            auto* pRecord = new CButtonData();
            FillItemButton(nSlot, n, pRecord);
            pList->AddTail(pRecord);
        }
    }
    pItem->Release();
    return pList;
}

// Adds the buttons for one ammunition slot as fired by the given launcher. The caller must keep
// its demand on pLauncher for the whole call, because the launcher's name, icon and resref are
// read here.
void CGameSprite::AddAmmunitionButtons(
    CButtonDataList& list, CItem* pLauncher, INT nAmmoSlot, SHORT nLocation, SHORT nAbility)
{
    CItem* pAmmo = m_equipment.m_items[nAmmoSlot];
    if (pAmmo == nullptr || !pAmmo->Demand()) {
        return;
    }
    // The range is worked out again from the ammunition, since its ability count need not match
    // the launcher's.
    INT nFirst = nAbility;
    INT nLast = nAbility;
    if (nAbility == -1) {
        nFirst = 0;
        nLast = pAmmo->GetItemType() == ITEM_TYPE_SCROLL ? 0 : pAmmo->GetAbilityCount() - 1;
    }
    for (INT n = nFirst; n <= nLast; n++) {
        const CItemAbilityView ability = pAmmo->GetAbility(n);
        // Passing pLauncher asks for a match with this very launcher, not with whatever is in the
        // weapon slots. Ammunition that asks for no launcher fails the test and is not listed.
        if (!ability || !IdentificationAllows(ability, pAmmo) || ability.GetLocation() != nLocation
            || ability.GetType() == ATTACK_LAUNCHER || !IsLauncherAvailable(ability.GetBytes(), pLauncher)) {
            continue;
        }
        const STRREF name = pAmmo->GetNameStrRef();
        auto* pRecord = new CButtonData();
        pRecord->m_icon = ability.GetUseIcon();
        pRecord->m_name = name;
        pRecord->m_count = pAmmo->GetUsageCount(n);
        pRecord->m_abilityId.m_kind = CAbilityId::KIND_ITEM;
        pRecord->m_abilityId.m_slot = static_cast<SHORT>(nAmmoSlot);
        pRecord->m_abilityId.m_ability = static_cast<SHORT>(n);
        pRecord->m_abilityId.m_targetType = ability.GetTargetType();
        pRecord->m_abilityId.m_targetCount = ability.GetBytes()[ABILITY_TARGET_COUNT];
        // The tooltip is looked up under the launcher's resref but with the ammunition's ability
        // number; the ammunition's name is the fallback.
        pRecord->m_abilityId.m_tooltip = AbilityTooltip(pLauncher->GetResRef(), n, name);
        pRecord->m_launcherIcon = pLauncher->GetInventoryIcon();
        pRecord->m_launcherName = pLauncher->GetNameStrRef();
        list.AddTail(pRecord);
    }
    pAmmo->Release();
}

// ---- launchers -----------------------------------------------------------------------------------

SHORT CGameSprite::GetLauncherSlot(SHORT nSlot, SHORT nAbility)
{
    // -1 covers every case without an answer: a bad or empty slot, an unreadable item, an ability
    // that is not ranged, one that needs no launcher, or a launcher that is not equipped.
    if (nSlot < 0 || nSlot > LAST_SLOT || m_equipment.m_items[nSlot] == nullptr) {
        return -1;
    }
    CItem* pItem = m_equipment.m_items[nSlot];
    if (!pItem->Demand()) {
        return -1;
    }
    SHORT nFound = -1;
    const CItemAbilityView ability = pItem->GetAbility(nAbility);
    if (ability && ability.GetType() == ATTACK_RANGED) {
        const WORD nWanted = LauncherItemType(LauncherRequirement(ability.GetBytes()));
        // The lowest matching slot wins. Requirement 2 wants type 27, so with such items in slots
        // 36 and 38 the answer is 36. A wanted type of 0 ends the loop before it starts.
        for (INT n = FIRST_WEAPON; n <= LAST_SLOT && nWanted != 0 && nFound == -1; n++) {
            if (m_equipment.m_items[n] != nullptr && m_equipment.m_items[n]->GetItemType() == nWanted) {
                nFound = static_cast<SHORT>(n);
            }
        }
    }
    pItem->Release();
    return nFound;
}

// Answers two questions. With a launcher given, it asks whether that one fires the ability;
// without one, whether any weapon slot holds a suitable launcher.
BOOL CGameSprite::IsLauncherAvailable(const BYTE* pAbility, CItem* pLauncher)
{
    if (pAbility == nullptr) {
        return FALSE;
    }
    const BYTE nRequirement = LauncherRequirement(pAbility);
    const WORD nWanted = LauncherItemType(nRequirement);
    if (pLauncher != nullptr) {
        return nWanted != 0 && pLauncher->GetItemType() == nWanted;
    }
    // Needing nothing counts as available only in the search without a given launcher. A
    // requirement of 9, for example, passes this line but wants type 0, so the loop is skipped and
    // the answer is FALSE.
    if (nRequirement == 0) {
        return TRUE;
    }
    for (INT n = FIRST_WEAPON; n <= LAST_SLOT && nWanted != 0; n++) {
        if (m_equipment.m_items[n] != nullptr && m_equipment.m_items[n]->GetItemType() == nWanted) {
            return TRUE;
        }
    }
    return FALSE;
}

// ---- quick buttons -------------------------------------------------------------------------------

void CGameSprite::GetQuickWeapon(BYTE n, CButtonData* pOut)
{
    if (pOut == nullptr) {
        return;
    }
    if (n >= NUM_QUICK_WEAPONS) {
        CString sLine;
        sLine.Format(
            "CGameSprite %ld: there is no quick weapon %d", static_cast<long>(m_id), static_cast<int>(n));
        LogButtonLine(sLine);
        return;
    }
    // A usable extra weapon takes the place of every quick weapon, whatever n is. It is not stored
    // in m_quickWeapons, so the player's own choices return once that slot is empty.
    if (m_equipment.m_items[SLOT_EXTRA_WEAPON] != nullptr) {
        CButtonDataList* pList = GetItemAbilityList(SLOT_EXTRA_WEAPON, LOCATION_WEAPON, 0);
        const BOOL bFound = !pList->IsEmpty();
        if (bFound) {
            *pOut = *static_cast<CButtonData*>(pList->GetHead());
        }
        delete pList;
        if (bFound) {
            return;
        }
    }
    *pOut = m_quickWeapons[n];
    // A slot of -1 marks a quick weapon that has nothing assigned.
    if (pOut->m_abilityId.m_slot != -1) {
        return;
    }
    CButtonDataList* pFist = GetItemAbilityList(SLOT_FIST, LOCATION_WEAPON, 0);
    if (!pFist->IsEmpty()) {
        *pOut = *static_cast<CButtonData*>(pFist->GetHead());
        // The fist is stored as well as returned, so the next call finds a real slot and stops at
        // the test above. If no fist record can be built, the caller gets the empty one.
        m_quickWeapons[n] = *pOut;
    }
    delete pFist;
}

void CGameSprite::RefreshQuickSlots(
    const CAbilityId* pId, SHORT nDelta, BOOL bClear, BOOL bClearSpellWhenEmpty)
{
    if (pId == nullptr) {
        return;
    }
    // Creatures that are not global have their quick slots maintained only while they are on the
    // allies list, which holds object ids stored as pointers, hence the cast.
    if (!m_bGlobal) {
        COmnGame* pGame = ButtonGame();
        if (pGame == nullptr
            || pGame->m_lstAllies.Find(reinterpret_cast<void*>(static_cast<intptr_t>(m_id))) == nullptr) {
            return;
        }
    }
    for (CButtonData& button : m_quickWeapons) {
        if (button.m_abilityId.IsSameAbility(*pId)) {
            button.m_count = AddCount(button.m_count, nDelta);
            // A weapon button is reset once nothing is left: a count of 1 with a delta of -1
            // reaches 0 and the button is emptied.
            if (button.m_count < 1 || bClear) {
                button = CButtonData();
            }
            // Only the first matching weapon button is updated; the item loop below stops in the
            // same way.
            break;
        }
    }
    for (CButtonData& button : m_quickSpells) {
        if (button.m_abilityId.IsSameAbility(*pId)) {
            button.m_count = AddCount(button.m_count, nDelta);
            // The spell loop has no break, so every button with this spell is updated. A button at
            // 0 keeps its spell unless bClearSpellWhenEmpty is set, so the player's assignment
            // outlasts the last copy.
            if (bClear || (button.m_count < 1 && bClearSpellWhenEmpty)) {
                button = CButtonData();
            }
        }
    }
    for (CButtonData& button : m_quickItems) {
        if (button.m_abilityId.IsSameAbility(*pId)) {
            button.m_count = AddCount(button.m_count, nDelta);
            if (button.m_count < 1 || bClear) {
                button = CButtonData();
            }
            break;
        }
    }
}

// Builds the id from its parts. Despite its name, nCount is added to the button's count and does
// not replace it.
void CGameSprite::RefreshQuickSlots(BYTE nType, SHORT nSlot, SHORT nAbility, SHORT nCount, BOOL bClear)
{
    CAbilityId id;
    id.m_kind = static_cast<SHORT>(nType);
    id.m_slot = nSlot;
    id.m_ability = nAbility;
    RefreshQuickSlots(&id, nCount, bClear, FALSE);
}

// Names the ability by spell alone. Casting from memory calls this with a delta of -1 and both
// clear options off, which lowers the number but leaves the spell on its button.
void CGameSprite::RefreshQuickSlots(
    const CResRef& spell, SHORT nDelta, BOOL bClear, BOOL bClearSpellWhenEmpty)
{
    CAbilityId id;
    id.m_kind = CAbilityId::KIND_SPELL;
    id.m_spellResRef = spell;
    RefreshQuickSlots(&id, nDelta, bClear, bClearSpellWhenEmpty);
}

void CGameSprite::UpdateQuickItemName(BYTE n)
{
    if (n >= NUM_QUICK_ITEMS) {
        return;
    }
    CButtonData& button = m_quickItems[n];
    const SHORT nSlot = button.m_abilityId.m_slot;
    // An unassigned button or an emptied slot keeps its old name and tooltip.
    if (nSlot < 0 || nSlot > LAST_SLOT || m_equipment.m_items[nSlot] == nullptr) {
        return;
    }
    button.m_name = m_equipment.m_items[nSlot]->GetNameStrRef();
    // Any tooltip taken from the ability table is replaced by the item's name here.
    button.m_abilityId.m_tooltip = button.m_name;
}

void CGameSprite::ClearQuickSpell(const CString& sSpell, BOOL bPartial)
{
    COmnGame* pGame = ButtonGame();
    // Acts only when exactly one creature is selected and this creature has a group position.
    if (pGame == nullptr || pGame->m_group.GetCount() != 1 || m_groupPosition == nullptr) {
        return;
    }
    // Only a match on the last quick spell refreshes the bar.
    if (EmptyQuickSpells(sSpell, bPartial) && pGame->GetWorldTimer().m_active.load()) {
        // EmptyQuickSpells stands first in the condition, so the buttons are emptied even when the
        // world timer is not active; only this refresh depends on the timer.
        UpdateButtonArray(COmnButtonArray::STATE_QUICK_SPELL_CHOICE);
    }
}

void CGameSprite::ClearQuickSpells(const CResRef& name, BOOL bPrefix)
{
    COmnGame* pGame = ButtonGame();
    // Does nothing during a session or for a creature without a portrait.
    if (pGame == nullptr || SessionServices::InSession() || pGame->GetCharacterPortraitNum(m_id) == -1) {
        return;
    }
    // A set bPrefix matches the text anywhere in the spell name, not just at its start. The result
    // is dropped, so the bar is not reset from here.
    EmptyQuickSpells(name.GetResRefStr(), bPrefix);
}

BOOL CGameSprite::EmptyQuickSpells(const CString& sSpell, BOOL bPartial)
{
    BOOL bLastMatched = FALSE;
    for (INT k = 0; k < NUM_QUICK_SPELLS; k++) {
        const CString sName = m_quickSpells[k].m_abilityId.m_spellResRef.GetResRefStr();
        // A partial match on "WI1" empties a button holding SPWI110; an exact match needs the
        // whole name.
        const BOOL bMatch = bPartial ? sName.Find(static_cast<const char*>(sSpell)) >= 0 : sName == sSpell;
        if (bMatch) {
            m_quickSpells[k] = CButtonData();
        }
        // Overwritten on each pass and not accumulated: a match on the first button alone empties
        // it but still returns FALSE.
        bLastMatched = bMatch;
    }
    return bLastMatched;
}

namespace {

// The bar's reset for a change of this creature while it is the only one selected: with 255 unless
// the bar shows a choice list (states 101 to 106 and 111: the player is choosing from it), with any
// other state when the bar shows that state.
void ResetBarFor(LONG id, BYTE nState)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // The single selected creature must also be this one, so changes to others leave the bar
    // alone.
    if (pGame == nullptr || pGame->m_group.GetCount() != 1 || pGame->m_group.GetGroupLeader() != id) {
        return;
    }
    COmnButtonArray& bar = pGame->m_cButtonArray;
    const INT nBar = bar.m_nState;
    const BOOL bChoice
        = (nBar >= COmnButtonArray::STATE_WEAPON_CHOICE && nBar <= COmnButtonArray::STATE_INNATE_CHOICE)
        || nBar == COmnButtonArray::STATE_EFFECT_SPELL_CHOICE;
    // With the bar in state 103, a call with 255 leaves it alone and a call with 103 resets it.
    // With the bar in an ordinary state, 255 resets it.
    if (nState == 255 ? !bChoice : nBar == nState) {
        bar.ResetState();
    }
}

} // namespace

void CGameSprite::UpdateButtonArray(BYTE nState)
{
    // The trace comes before the test in ResetBarFor, so it also shows calls that end up leaving
    // the bar unchanged.
    if (s_pfnTrace != nullptr) {
        char szLine[96];
        snprintf(szLine, sizeof(szLine), "CGameSprite::UpdateButtonArray %ld %d", static_cast<long>(m_id),
            static_cast<int>(nState));
        s_pfnTrace(szLine);
    }
    ResetBarFor(m_id, nState);
}
