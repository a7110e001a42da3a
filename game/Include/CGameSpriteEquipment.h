// CGameSpriteEquipment: a creature's items: the 39 item slots, the wielded slot and ability, an
// item kept for the inventory cursor and the owning creature.
//
// Slots 0-9 are worn (their items' equipping effects are on the creature while they are in the
// slot), 10 holds the fist once items have been read, 11-14 the quiver, 15-34 the miscellaneous
// slots (34 is also the magic weapon slot) and 35-38 the weapons.
//
// Ownership: the block owns every item in its slots and the item kept for the cursor.
// Threads: the thread that holds the owning creature.
#pragma once

#include "CItem.h"
#include "PlTypes.h"

class CGameSprite;

class CGameSpriteEquipment {
public:
    static constexpr BYTE SLOT_AMULET = 0;
    static constexpr BYTE SLOT_ARMOR = 1;
    static constexpr BYTE SLOT_BELT = 2;
    static constexpr BYTE SLOT_BOOTS = 3;
    static constexpr BYTE SLOT_CLOAK = 4;
    static constexpr BYTE SLOT_GAUNTLETS = 5;
    static constexpr BYTE SLOT_HELMET = 6;
    static constexpr BYTE SLOT_RING_LEFT = 7;
    static constexpr BYTE SLOT_RING_RIGHT = 8;
    static constexpr BYTE SLOT_SHIELD = 9;
    static constexpr BYTE SLOT_FIST = 10;
    static constexpr BYTE SLOT_AMMO = 11;
    static constexpr BYTE SLOT_MISC = 15;
    static constexpr BYTE SLOT_WEAPON = 35;
    static constexpr BYTE NUM_SLOTS = 39;
    static constexpr INT SLOT_COUNT = NUM_SLOTS;
    // Slots below this one are worn.
    static constexpr BYTE NUM_WORN_SLOTS = 10;

    // All slots empty, the fist wielded with ability 0, nothing kept for the cursor, no owner.
    CGameSpriteEquipment();
    // Empties the block without taking effects off (ClearAll(FALSE)).
    ~CGameSpriteEquipment();

    CGameSpriteEquipment(const CGameSpriteEquipment&) = delete;
    CGameSpriteEquipment& operator=(const CGameSpriteEquipment&) = delete;

    // Empties the block: with bUnequip the wielded item's and the worn items' equipping effects
    // are taken off the owner first; the fist is wielded with ability 0; every item is deleted,
    // the item kept for the cursor too.
    void ClearAll(BOOL bUnequip);

    CItem* m_items[NUM_SLOTS];
    BYTE m_selectedWeapon;
    WORD m_selectedWeaponAbility;
    // The item that belongs on the inventory cursor, kept while the creature was read during a
    // multiplayer session; owned.
    CItem* m_pItemInHand;
    CGameSprite* m_pSprite;
};
