// CGameSprite: settling an item after one of its charges (or one item of its stack) was used:
// the spent item vanishes, turns into its used-up item or stays, the creature re-arms when it
// was wielded, and the scripts hear of it through trigger 9.
#include "CGameSprite.h"

#include "CAITrigger.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "CResItem.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

constexpr SHORT CHARGES_TRIGGER_ITEM_SPENT = 9;
constexpr WORD CHARGES_COUNT_WRAPPED = 0xFFFF;
constexpr WORD CHARGES_MODE_VANISH = 1;
constexpr WORD CHARGES_MODE_USE_UP = 2;
constexpr BYTE CHARGES_BAR_ITEMS = 101;
constexpr BYTE CHARGES_BAR_ANY = 255;
const char* const CHARGES_SOUND_GONE = "EFF_M02";

// Trigger 9 with its first string, to the creature's own scripts.
void RaiseItemSpent(CGameSprite& sprite, const CString& sText)
{
    CAITrigger trigger(CHARGES_TRIGGER_ITEM_SPENT, 0);
    trigger.m_string1 = sText;
    CMessage* pMessage = new CMessageSetTrigger(trigger, sprite.m_id, sprite.m_id);
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The item leaves use: the fist in hand for the wielded slot, else the slot's effects off.
void TakeOff(CGameSprite& sprite, SHORT nSlot)
{
    if (nSlot == sprite.m_equipment.m_selectedWeapon) {
        sprite.SelectWeaponAbility(CGameSprite::SLOT_FIST, 0, FALSE, TRUE);
    } else {
        sprite.UnequipSlot(nSlot);
    }
}

// A spent item that goes: off, released, deleted, the slot empty.
void Discard(CGameSprite& sprite, SHORT nSlot, CItem* pItem, BOOL bSound)
{
    if (bSound) {
        sprite.PlaySoundResRef(CResRef(CHARGES_SOUND_GONE));
    }
    TakeOff(sprite, nSlot);
    pItem->Release();
    sprite.m_equipment.m_items[nSlot] = nullptr;
    delete pItem;
}

} // namespace

BOOL CGameSprite::UseItemCharge(SHORT nSlot, SHORT nAbility)
{
    const SHORT nWielded = m_equipment.m_selectedWeapon;
    const SHORT nLauncherSlot
        = GetLauncherSlot(nWielded, static_cast<SHORT>(m_equipment.m_selectedWeaponAbility));
    if (g_pTavrelTessel != nullptr) {
        CTavrelEngine* pActive = dynamic_cast<CTavrelEngine*>(g_pTavrelTessel->m_pActiveEngine);
        if (pActive != nullptr) {
            pActive->UpdateCharacterStatus(m_id);
        }
    }
    if (nSlot < 0 || nSlot >= SLOT_COUNT || m_equipment.m_items[nSlot] == nullptr) {
        RaiseItemSpent(*this, CString());
        return TRUE;
    }
    CItem* pItem = m_equipment.m_items[nSlot];
    pItem->Demand();
    const CString sName = pItem->GetResRef().GetTerminated().c_str();
    // The wielded item gone: the ammunition of the launcher in hand, else the best melee weapon.
    auto rearm = [&]() {
        if (nSlot != nWielded) {
            return;
        }
        if (nLauncherSlot == -1) {
            EquipBestMeleeWeapon();
        } else {
            EquipAmmoForLauncher(m_equipment.m_items[nLauncherSlot]);
        }
    };
    const BOOL bStackable = pItem->GetMaxStackAmount() > 1;
    const CItemAbilityView ability = pItem->GetAbility(nAbility);
    if (!ability) {
        if (nAbility != 0) {
            RaiseItemSpent(*this, sName);
            pItem->Release();
            return TRUE;
        }
        // An item without abilities is used up whole.
        Discard(*this, nSlot, pItem, !bStackable);
        rearm();
        UpdateButtonArray(CHARGES_BAR_ITEMS);
        UpdateButtonArray(CHARGES_BAR_ANY);
        return TRUE;
    }
    const WORD nCharges = ability.GetMaxCharges();
    const WORD nMode = ability.GetChargeBehaviour();
    if (pItem->GetUsageCount(nAbility) == CHARGES_COUNT_WRAPPED && nCharges > 0
        && nMode == CHARGES_MODE_VANISH) {
        // Lowered below zero: a vanishing item is spent all the same.
        pItem->SetUsageCount(nAbility, 0);
    }
    if (pItem->GetUsageCount(nAbility) != 0 || nCharges == 0) {
        pItem->Release();
        return FALSE;
    }
    CString sText = sName;
    if (nMode == CHARGES_MODE_VANISH) {
        Discard(*this, nSlot, pItem, !bStackable);
        rearm();
    } else if (nMode == CHARGES_MODE_USE_UP) {
        TakeOff(*this, nSlot);
        pItem->Release();
        const CResRef replacement = pItem->GetReplacementItem();
        if (!replacement.IsEmpty()) {
            pItem->SetResRef(replacement, TRUE);
            sText = replacement.GetTerminated().c_str();
        } else {
            const CString sWarning = sName + ".ITM set to morph to usedup but usedup is blank";
            WarningFailed(__LINE__, __FILE__, "FALSE", sWarning);
            m_equipment.m_items[nSlot] = nullptr;
            delete pItem;
        }
        rearm();
    }
    RaiseItemSpent(*this, sText);
    if (nMode != CHARGES_MODE_VANISH && nMode != CHARGES_MODE_USE_UP) {
        pItem->Release();
    }
    UpdateButtonArray(CHARGES_BAR_ITEMS);
    UpdateButtonArray(CHARGES_BAR_ANY);
    return TRUE;
}
