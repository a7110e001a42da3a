/*
 * Holds a creature's item slots and one item kept in hand, and owns them all: ClearAll deletes
 * every one, and the destructor goes through it without unequipping.
 */
#include "CGameSpriteEquipment.h"

#include "CItem.h"

CGameSpriteEquipment::CGameSpriteEquipment()
    : m_items {}
    , m_selectedWeapon(SLOT_FIST)
    , m_selectedWeaponAbility(0)
    , m_pItemInHand(nullptr)
    , m_pSprite(nullptr)
{
}

CGameSpriteEquipment::~CGameSpriteEquipment()
{
    ClearAll(FALSE);
}

void CGameSpriteEquipment::ClearAll(BOOL bUnequip)
{
    // The wielded item is unequipped on its own first, because the next lines reset
    // m_selectedWeapon and the loop would no longer know which slot was in use.
    if (bUnequip && m_selectedWeapon < NUM_SLOTS && m_items[m_selectedWeapon] != nullptr && m_pSprite != nullptr) {
        m_items[m_selectedWeapon]->Unequip(m_pSprite, m_selectedWeapon, FALSE, FALSE);
    }
    m_selectedWeapon = SLOT_FIST;
    m_selectedWeaponAbility = 0;
    for (BYTE nSlot = 0; nSlot < NUM_SLOTS; nSlot++) {
        CItem* pItem = m_items[nSlot];
        if (pItem == nullptr) {
            continue;
        }
        if (bUnequip && nSlot < NUM_WORN_SLOTS && m_pSprite != nullptr) {
            pItem->Unequip(m_pSprite, nSlot, TRUE, FALSE);
        }
        m_items[nSlot] = nullptr;
        delete pItem;
    }
    // The kept item belongs to the block until the cursor takes it; dropping the pointer alone
    // would lose the item.
    delete m_pItemInHand;
    m_pItemInHand = nullptr;
}
