// CGameSprite: the fillers of the quick-slot and action-bar buttons
// (TEMPORARY (the creature-completion issue: quick slots and action-bar button data)): each call is
// recorded; a button gets the slot and the ability, or the spell, with the item's name and icon. The rest's spell
// services answer as a creature without healing spells. The bar's refresh for a creature that changed: the
// bar's RefreshState (ResetState in the named state) while the creature is the only one selected.
#include "CGameSprite.h"

#include "CItem.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

CButtonDataList* CGameSprite::GetItemAbilityList(INT nSlot, BOOL /*b1*/, BOOL /*b2*/)
{
    m_nGetItemAbilityListCalls++;
    CButtonDataList* pList = new CButtonDataList();
    CButtonData* pButton = new CButtonData();
    FillStandInItemButton(nSlot, 0, pButton);
    pList->AddTail(pButton);
    return pList;
}

// The item's slot and ability, its name and the ability's use icon (the item's inventory icon
// when the ability has none).
void CGameSprite::FillStandInItemButton(INT nSlot, INT nAbility, CButtonData* pButton)
{
    pButton->m_abilityId.m_kind = CAbilityId::KIND_ITEM;
    pButton->m_abilityId.m_slot = static_cast<SHORT>(nSlot);
    pButton->m_abilityId.m_ability = static_cast<SHORT>(nAbility);
    if (nSlot >= 0 && nSlot < SLOT_COUNT && m_equipment.m_items[nSlot] != nullptr) {
        CItem* pItem = m_equipment.m_items[nSlot];
        pButton->m_name = pItem->GetNameStrRef();
        // The ability is read with the item's resource demanded.
        CResRef icon;
        if (pItem->Demand()) {
            icon = pItem->GetAbility(nAbility).GetUseIcon();
            pItem->Release();
        }
        pButton->m_icon = icon.IsEmpty() ? pItem->GetInventoryIcon() : icon;
    }
}

void CGameSprite::FillItemButtonData(INT nSlot, INT nAbility, CButtonData* pButton)
{
    m_aFillItemCalls.push_back(SFillItemCall { nSlot, nAbility });
    if (pButton == nullptr) {
        return;
    }
    *pButton = CButtonData();
    FillStandInItemButton(nSlot, nAbility, pButton);
}

void CGameSprite::FillSpellButtonData(const CResRef& spell, CButtonData* pButton)
{
    m_aFillSpellCalls.push_back(spell);
    if (pButton != nullptr) {
        *pButton = CButtonData();
        pButton->m_abilityId.m_kind = CAbilityId::KIND_SPELL;
        pButton->m_abilityId.m_spellResRef = spell;
    }
}

INT CGameSprite::GetRestHealCapacity(INT /*nMaxMissing*/) { return 0; }

BOOL CGameSprite::RestCastHealing(LONG /*casterId*/, INT /*nAmount*/, BOOL /*bFirstRound*/) { return FALSE; }

// ---- the action bar's creature services (TEMPORARY, see the header) ----

namespace {

// Adds one record per available memorised spell name of the lists, counting its copies.
void AddMemorised(CButtonDataList& list, CPtrList* aLists, INT nLists, BOOL bFirstOnly)
{
    for (INT nLevel = 0; nLevel < nLists; nLevel++) {
        POSITION pos = aLists[nLevel].GetHeadPosition();
        while (pos != nullptr) {
            const auto* pSpell = static_cast<const CCreatureFileMemorizedSpell*>(aLists[nLevel].GetNext(pos));
            if (pSpell == nullptr || (pSpell->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0) {
                continue;
            }
            CButtonData* pFound = nullptr;
            POSITION posFound = list.GetHeadPosition();
            while (posFound != nullptr && pFound == nullptr) {
                auto* pRecord = static_cast<CButtonData*>(list.GetNext(posFound));
                if (pRecord->m_abilityId.m_spellResRef == pSpell->m_spellId) {
                    pFound = pRecord;
                }
            }
            if (pFound != nullptr) {
                pFound->m_count++;
                continue;
            }
            auto* pRecord = new CButtonData();
            pRecord->m_icon = pSpell->m_spellId;
            pRecord->m_abilityId.m_kind = CAbilityId::KIND_SPELL;
            pRecord->m_abilityId.m_spellResRef = pSpell->m_spellId;
            pRecord->m_count = 1;
            list.AddTail(pRecord);
            if (bFirstOnly) {
                return;
            }
        }
    }
}

} // namespace

CButtonDataList* CGameSprite::GetButtonDataList(SHORT nType, BOOL bFirstOnly)
{
    auto* pList = new CButtonDataList();
    if (nType == 2) {
        AddMemorised(*pList, m_memorizedSpellsPriest, PRIEST_LEVELS, bFirstOnly);
        pList->m_nPriestSpells = pList->GetCount();
        if (!(bFirstOnly && !pList->IsEmpty())) {
            AddMemorised(*pList, m_memorizedSpellsMage, MAGE_LEVELS, bFirstOnly);
        }
    } else if (nType == 4) {
        AddMemorised(*pList, m_memorizedSpellsInnate, INNATE_LEVELS, bFirstOnly);
    } else if (nType == 3) {
        for (INT nSlot = 0; nSlot <= 38 && nSlot < SLOT_COUNT; nSlot++) {
            if (m_equipment.m_items[nSlot] == nullptr) {
                continue;
            }
            auto* pRecord = new CButtonData();
            FillStandInItemButton(nSlot, 0, pRecord);
            pList->AddTail(pRecord);
            if (bFirstOnly) {
                break;
            }
        }
    }
    return pList;
}

CButtonDataList* CGameSprite::GetSelectSpellList()
{
    auto* pList = new CButtonDataList();
    if (m_plstSelectSpell != nullptr) {
        POSITION pos = m_plstSelectSpell->GetHeadPosition();
        while (pos != nullptr) {
            pList->AddTail(new CButtonData(*static_cast<CButtonData*>(m_plstSelectSpell->GetNext(pos))));
        }
    }
    return pList;
}

void CGameSprite::GetQuickWeapon(BYTE n, CButtonData* pOut)
{
    if (pOut != nullptr && n < NUM_QUICK_WEAPONS) {
        *pOut = m_quickWeapons[n];
    }
}

void CGameSprite::FillLastWeaponButtonData(CButtonData* pOut)
{
    if (pOut == nullptr) {
        return;
    }
    pOut->m_icon = CResRef("NOICON");
    pOut->m_count = 0;
    pOut->m_abilityId.m_kind = CAbilityId::KIND_ITEM;
    pOut->m_abilityId.m_slot = static_cast<SHORT>(SLOT_FIST);
    pOut->m_abilityId.m_ability = 1;
    pOut->m_abilityId.m_tooltip = static_cast<STRREF>(-1);
    const INT nSlot = m_nLastSelectedWeapon;
    CItem* pItem = nSlot < SLOT_COUNT ? m_equipment.m_items[nSlot] : nullptr;
    if (pItem != nullptr && m_nLastSelectedWeaponAbility < pItem->GetAbilityCount() && pItem->Demand()) {
        pOut->m_icon = pItem->GetAbility(m_nLastSelectedWeaponAbility).GetUseIcon();
        pItem->Release();
        pOut->m_abilityId.m_slot = static_cast<SHORT>(nSlot);
        pOut->m_abilityId.m_ability = static_cast<SHORT>(m_nLastSelectedWeaponAbility);
    }
}

void CGameSprite::UpdateQuickItemCount(BYTE n)
{
    CStandInLog::Add("CGameSprite::UpdateQuickItemCount %ld %d", static_cast<long>(m_id), static_cast<int>(n));
}

CCreatureFileKnownSpell* CGameSprite::GetKnownSpellInnate(INT nLevel, INT nIndex)
{
    if (nLevel < 0 || nLevel >= INNATE_LEVELS || nIndex < 0 || nIndex >= m_knownSpellsInnate[nLevel].GetCount()) {
        return nullptr;
    }
    POSITION pos = m_knownSpellsInnate[nLevel].FindIndex(nIndex);
    return pos != nullptr ? static_cast<CCreatureFileKnownSpell*>(m_knownSpellsInnate[nLevel].GetAt(pos)) : nullptr;
}

void CGameSprite::UseQuickWeapon(BYTE k, BOOL bNoAct)
{
    CStandInLog::Add("CGameSprite::UseQuickWeapon %ld %d %d", static_cast<long>(m_id), static_cast<int>(k),
        bNoAct ? 1 : 0);
}

void CGameSprite::UseQuickSpell(BYTE k, BOOL bNoAct)
{
    CStandInLog::Add("CGameSprite::UseQuickSpell %ld %d %d", static_cast<long>(m_id), static_cast<int>(k),
        bNoAct ? 1 : 0);
}

void CGameSprite::UseQuickItem(BYTE k, BOOL bNoAct)
{
    CStandInLog::Add("CGameSprite::UseQuickItem %ld %d %d", static_cast<long>(m_id), static_cast<int>(k),
        bNoAct ? 1 : 0);
}

void CGameSprite::UseItemButton(const CButtonData& button, BOOL bNoAct)
{
    CStandInLog::Add("CGameSprite::UseItemButton %ld %d %d %d", static_cast<long>(m_id),
        static_cast<int>(button.m_abilityId.m_slot), static_cast<int>(button.m_abilityId.m_ability), bNoAct ? 1 : 0);
}

void CGameSprite::UseSpellButton(const CButtonData& button, BOOL bNoAct)
{
    CStandInLog::Add("CGameSprite::UseSpellButton %ld %s %d", static_cast<long>(m_id),
        static_cast<const char*>(button.m_abilityId.m_spellResRef.GetResRefStr()), bNoAct ? 1 : 0);
}

void CGameSprite::UseSpecialButton(const CButtonData& button, BOOL bNoAct)
{
    CStandInLog::Add("CGameSprite::UseSpecialButton %ld %s %d", static_cast<long>(m_id),
        static_cast<const char*>(button.m_abilityId.m_spellResRef.GetResRefStr()), bNoAct ? 1 : 0);
}

void CGameSprite::UseSpellHotKey(const CResRef& spell)
{
    CStandInLog::Add("CGameSprite::UseSpellHotKey %ld %s", static_cast<long>(m_id),
        static_cast<const char*>(spell.GetResRefStr()));
}

void CGameSprite::EquipRangedWeapon()
{
    CStandInLog::Add("CGameSprite::EquipRangedWeapon %ld", static_cast<long>(m_id));
}

namespace {

// The bar's refresh when this creature is the only selected one: ResetState when the bar shows
// nState (255: any of the choice states 101 to 106 and 111), RefreshState otherwise.
void RefreshBarFor(LONG id, INT nState)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr || pGame->m_group.GetCount() != 1 || pGame->m_group.GetGroupLeader() != id) {
        return;
    }
    COmnButtonArray& bar = pGame->m_cButtonArray;
    const INT nBar = bar.m_nState;
    const BOOL bChoice = (nBar >= COmnButtonArray::STATE_WEAPON_CHOICE && nBar <= COmnButtonArray::STATE_INNATE_CHOICE)
        || nBar == COmnButtonArray::STATE_EFFECT_SPELL_CHOICE;
    if (nState >= 0 && (nState == 255 ? bChoice : nBar == nState)) {
        bar.ResetState();
    } else {
        bar.RefreshState();
    }
}

} // namespace

void CGameSprite::UpdateButtonArray()
{
    CStandInLog::Add("CGameSprite::UpdateButtonArray %ld", static_cast<long>(m_id));
    RefreshBarFor(m_id, -1);
}

void CGameSprite::UpdateButtonArray(BYTE nState)
{
    CStandInLog::Add("CGameSprite::UpdateButtonArray %ld %d", static_cast<long>(m_id), static_cast<int>(nState));
    RefreshBarFor(m_id, nState);
}
