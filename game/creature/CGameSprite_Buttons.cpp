// CGameSprite: the fillers of the quick-slot and action-bar buttons
// (TEMPORARY (the creature-completion issue: quick slots and action-bar button data)): each call is
// recorded; a button gets the slot, the ability and the item's or spell's name. The rest's spell
// services answer as a creature without healing spells.
#include "CGameSprite.h"

#include "CItem.h"

CPtrList* CGameSprite::GetItemAbilityList(INT nSlot, BOOL /*b1*/, BOOL /*b2*/)
{
    m_nGetItemAbilityListCalls++;
    CPtrList* pList = new CPtrList();
    CButtonData* pButton = new CButtonData();
    pButton->m_nSlot = static_cast<SHORT>(nSlot);
    pButton->m_nAbility = 0;
    if (nSlot >= 0 && nSlot < SLOT_COUNT && m_equipment.m_items[nSlot] != nullptr) {
        pButton->m_resRef = m_equipment.m_items[nSlot]->GetResRef();
    }
    pList->AddTail(pButton);
    return pList;
}

void CGameSprite::FillItemButtonData(INT nSlot, INT nAbility, CButtonData* pButton)
{
    m_aFillItemCalls.push_back(SFillItemCall { nSlot, nAbility });
    if (pButton == nullptr) {
        return;
    }
    *pButton = CButtonData();
    pButton->m_nSlot = static_cast<SHORT>(nSlot);
    pButton->m_nAbility = static_cast<SHORT>(nAbility);
    if (nSlot >= 0 && nSlot < SLOT_COUNT && m_equipment.m_items[nSlot] != nullptr) {
        pButton->m_resRef = m_equipment.m_items[nSlot]->GetResRef();
    }
}

void CGameSprite::FillSpellButtonData(const CResRef& spell, CButtonData* pButton)
{
    m_aFillSpellCalls.push_back(spell);
    if (pButton != nullptr) {
        *pButton = CButtonData();
        pButton->m_resRef = spell;
    }
}

INT CGameSprite::GetRestHealCapacity(INT /*nMaxMissing*/) { return 0; }

BOOL CGameSprite::RestCastHealing(LONG /*casterId*/, INT /*nAmount*/, BOOL /*bFirstRound*/) { return FALSE; }
