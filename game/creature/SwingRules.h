// SwingRules: the small rules that the swing, the to-hit roll and the damage roll share (the
// ability a swing uses, the off-hand test, the attack-of-opportunity test, clamped reads of the
// rule tables). Game-loop thread.
#pragma once

#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CResItem.h"
#include "CTavrelTessel.h"

namespace SwingRules {

// The statistics in use of a creature.
inline CDerivedStats& Stats(CGameSprite& s)
{
    return *s.GetActiveStats();
}

// The item's ability n (the caller holds a demand of the item), or the built-in default ability
// when the item is missing or has none at that index.
inline CItemAbilityView AbilityOrDefault(CItem* pItem, int n)
{
    CItemAbilityView ability = pItem != nullptr ? pItem->GetAbility(n) : CItemAbilityView();
    return ability ? ability : CItemAbilityView(CGameSprite::DEFAULT_ABILITY);
}

// The off-hand flag counts only while the shield slot holds an item that is not a shield.
inline BOOL IsOffHand(CGameSprite& s, BOOL bOffHand)
{
    CItem* pShield = s.m_equipment.m_items[CGameSprite::SLOT_SHIELD];
    return bOffHand && pShield != nullptr && pShield->GetItemType() != 12;
}

// An ability that strikes from afar (ranged or launcher).
inline BOOL IsRangedType(BYTE nType)
{
    return nType == 2 || nType == 4;
}

// The attacker may take the attack-of-opportunity bonus with the ability: not a ranged one, and
// not with the fist unless its CLASS is 20.
inline BOOL QualifiesForOpportunity(CGameSprite& attacker, const CItemAbilityView& ability)
{
    return !IsRangedType(ability.GetType())
        && (attacker.m_equipment.m_selectedWeapon != CGameSprite::SLOT_FIST
            || attacker.m_typeAI.GetClass() == 20);
}

// The target holds no melee weapon: the fist unless its CLASS is 20, an empty slot, a missing
// ability at its selected index, or a ranged one.
inline BOOL HoldsNoMeleeWeapon(CGameSprite& target)
{
    const BYTE nSlot = target.m_equipment.m_selectedWeapon;
    if (nSlot == CGameSprite::SLOT_FIST && target.m_typeAI.GetClass() != 20) {
        return TRUE;
    }
    CItem* pItem = nSlot < CGameSpriteEquipment::NUM_SLOTS ? target.m_equipment.m_items[nSlot] : nullptr;
    if (pItem == nullptr) {
        return TRUE;
    }
    pItem->Demand();
    const CItemAbilityView ability = pItem->GetAbility(target.m_equipment.m_selectedWeaponAbility);
    const BOOL bNone = !ability || IsRangedType(ability.GetType());
    pItem->Release();
    return bNone;
}

// A party member: it has a portrait number.
inline BOOL IsPartyMember(CGameSprite& s)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && pGame->GetCharacterPortraitNum(s.m_id) != -1;
}

// A party member, or a creature on the game's familiars list.
inline BOOL IsPartyOrFamiliar(CGameSprite& s)
{
    if (IsPartyMember(s)) {
        return TRUE;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    for (POSITION pos = pGame->m_lstFamiliars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstFamiliars.GetNext(pos))) == s.m_id) {
            return TRUE;
        }
    }
    return FALSE;
}

// The game's gradient colour of a colour number: the first entries are fixed, the rest run
// through a ramp of their own, and a number above 114 takes the last entry.
inline COLORREF GradientColor(BYTE n)
{
    static const COLORREF FIRST[] = { 0x7B7174, 0x4F7DA2, 0x6ABCED, 0x41A0D3 };
    if (n < 4) {
        return FIRST[n];
    }
    const DWORD k = n > 114 ? 114 : n;
    const DWORD r = 0x40 + (k * 37) % 0xC0;
    const DWORD g = 0x40 + (k * 59) % 0xC0;
    const DWORD b = 0x40 + (k * 83) % 0xC0;
    return (r << 16) | (g << 8) | b;
}

// The name colour of a creature's feedback lines: the gradient colour of its third colour byte.
inline COLORREF FeedbackNameColor(CGameSprite& s)
{
    return GradientColor(s.m_baseStats.m_colors[2]);
}

} // namespace SwingRules
