// CGameEffect: the item opcodes' shared routine that takes an item out of a slot for good.
#include "CGameEffect.h"

#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

void CGameEffect::DestroyItemInSlot(CGameSprite* pSprite, SHORT nSlot)
{
    if (pSprite == nullptr || nSlot < 0 || nSlot >= CGameSpriteEquipment::NUM_SLOTS) {
        return;
    }
    CItem*& rSlot = pSprite->m_equipment.m_items[nSlot];
    CItem* pItem = rSlot;
    if (pItem == nullptr) {
        return;
    }
    rSlot = nullptr;
    pItem->Unequip(pSprite, nSlot, TRUE, FALSE);

    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
    // TEMPORARY (the messages-and-network issue): in a multiplayer session the machine that
    // controls the creature sends its new equipment to the others here.

    if (nSlot == pSprite->m_equipment.m_selectedWeapon) {
        pSprite->EquipBestMeleeWeapon();
    }
}
