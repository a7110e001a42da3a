// CGameSpriteEquipment: a creature's 39 item slots and its wielded slot and ability.
//
// The slots own their items. Slot numbers: SLOT_AMULET 0 ... SLOT_SHIELD 9, SLOT_FIST 10,
// SLOT_AMMO 11-14, SLOT_MISC 15-34, SLOT_WEAPON 35-38.
//
// Threads: the creature's.
#pragma once

#include "CItem.h"
#include "PlTypes.h"

class CGameSpriteEquipment {
public:
    static constexpr INT SLOT_AMULET = 0;
    static constexpr INT SLOT_ARMOR = 1;
    static constexpr INT SLOT_BELT = 2;
    static constexpr INT SLOT_BOOTS = 3;
    static constexpr INT SLOT_CLOAK = 4;
    static constexpr INT SLOT_GAUNTLETS = 5;
    static constexpr INT SLOT_HELMET = 6;
    static constexpr INT SLOT_RING_LEFT = 7;
    static constexpr INT SLOT_RING_RIGHT = 8;
    static constexpr INT SLOT_SHIELD = 9;
    static constexpr INT SLOT_FIST = 10;
    static constexpr INT SLOT_AMMO = 11;
    static constexpr INT SLOT_MISC = 15;
    static constexpr INT SLOT_WEAPON = 35;
    static constexpr INT SLOT_COUNT = 39;

    // No items; the fist is wielded.
    CGameSpriteEquipment()
        : m_items {}
        , m_selectedWeapon(SLOT_FIST)
        , m_selectedWeaponAbility(0)
    {
    }
    // Deletes the items still held.
    ~CGameSpriteEquipment()
    {
        for (CItem*& pItem : m_items) {
            delete pItem;
            pItem = nullptr;
        }
    }
    CGameSpriteEquipment(const CGameSpriteEquipment&) = delete;
    CGameSpriteEquipment& operator=(const CGameSpriteEquipment&) = delete;

    CItem* m_items[SLOT_COUNT];
    BYTE m_selectedWeapon;
    BYTE m_selectedWeaponAbility;
};
