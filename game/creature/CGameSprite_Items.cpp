// CGameSprite: the item part of the creature file (the slot table and the item records to and from
// the equipment block) and the monk's fist by level.
//
// The slot table orders its 38 slot words differently from the slot numbers (FILE_WORD_SLOT);
// word 38 is the wielded slot (slot - 35: 0..3 the weapons, -1 slot 34, -24..-21 the quiver, 1000
// the fist) and word 39 its ability. The fist is never written.
#include "CGameSprite.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CItem.h"
#include "CScreenInventory.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

constexpr DWORD SLOT_WORDS = 40;
constexpr WORD WORD_EMPTY = 0xFFFF;
constexpr SHORT WORD_UNARMED = 1000;
constexpr WORD ITEM_TYPE_BAG = 36;
constexpr BYTE CLASS_MONK = 20;
constexpr BYTE ABILITY_TYPE_LAUNCHER = 4;

// The slot of each file word of the slot table (words 0-37).
constexpr BYTE FILE_WORD_SLOT[38] = { CGameSpriteEquipment::SLOT_HELMET, CGameSpriteEquipment::SLOT_ARMOR,
    CGameSpriteEquipment::SLOT_SHIELD, CGameSpriteEquipment::SLOT_GAUNTLETS, CGameSpriteEquipment::SLOT_RING_LEFT,
    CGameSpriteEquipment::SLOT_RING_RIGHT, CGameSpriteEquipment::SLOT_AMULET, CGameSpriteEquipment::SLOT_BELT,
    CGameSpriteEquipment::SLOT_BOOTS, 35, 36, 37, 38, 11, 12, 13, 14, CGameSpriteEquipment::SLOT_CLOAK, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34 };
// The worn slots' words in the order they are read and written: helmet, armour, shield,
// gauntlets, left ring, right ring, amulet, belt, boots, cloak.
constexpr DWORD WORN_WORD_ORDER[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 17 };

void LogItems(const CResRef& resRef, const CString& sWhat)
{
    if (!g_bLoggingOn) {
        return;
    }
    CString sLine;
    sLine.Format("Tavrel: %s items: %s\n", resRef.IsEmpty() ? "(unnamed)" : resRef.GetTerminated().c_str(),
        static_cast<const char*>(sWhat));
    LogWrite(&g_errFile, &sLine);
    LogFlush(&g_errFile);
}

// A table cell read as "%i" reads it (decimal, 0x hexadecimal, 0 octal, a sign), except that a value
// beyond the range of an int stops at its end instead of wrapping; text that starts with no number
// reads as 0.
LONG ReadCellNumber(const CString& sCell)
{
    const char* p = static_cast<const char*>(sCell);
    char* pEnd = nullptr;
    const long long n = strtoll(p, &pEnd, 0);
    if (pEnd == p) {
        return 0;
    }
    return static_cast<LONG>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// The fist item and the base armour class of a monk of level L (0 and above 40 as 40).
struct SMonkFist {
    BYTE nUpTo;
    const char* szFist;
    SHORT nArmorClass;
};
constexpr SMonkFist MONK_FISTS[] = { { 1, "MFIST1", 9 }, { 2, "MFIST1", 8 }, { 3, "MFIST2", 8 },
    { 5, "MFIST2", 7 }, { 7, "MFIST3", 6 }, { 8, "MFIST3", 5 }, { 9, "MFIST4", 5 }, { 11, "MFIST4", 4 },
    { 13, "MFIST5", 3 }, { 14, "MFIST5", 2 }, { 15, "MFIST6", 2 }, { 17, "MFIST6", 1 }, { 20, "MFIST7", 0 },
    { 23, "MFIST7", -1 }, { 24, "MFIST7", -2 }, { 26, "MFIST8", -2 }, { 29, "MFIST8", -3 }, { 34, "MFIST8", -4 },
    { 39, "MFIST8", -5 }, { 40, "MFIST8", -6 } };

const SMonkFist& MonkFist(BYTE nLevel)
{
    if (nLevel == 0 || nLevel > 40) {
        return MONK_FISTS[sizeof(MONK_FISTS) / sizeof(MONK_FISTS[0]) - 1];
    }
    for (const SMonkFist& row : MONK_FISTS) {
        if (nLevel <= row.nUpTo) {
            return row;
        }
    }
    return MONK_FISTS[sizeof(MONK_FISTS) / sizeof(MONK_FISTS[0]) - 1];
}

CScreenInventory* InventoryScreen()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineInventory : nullptr;
}

} // namespace

// ---- reading ---------------------------------------------------------------------------------

void CGameSprite::UnmarshalItems(
    WORD* pHeader, const CCreatureFileItem* pItems, DWORD nItems, CGameSprite* pSprite, BOOL bRestoreItemInHand)
{
    CGameSpriteEquipment& eq = m_equipment;
    if (eq.m_selectedWeapon != CGameSpriteEquipment::SLOT_FIST) {
        AssertionFailed(__LINE__, "CGameSprite_Items.cpp", "m_selectedWeapon == SLOT_FIST", nullptr);
    }
    eq.m_pSprite = pSprite;
    // 1, 3: the fist (a monk's by level).
    auto makeFist = [&]() {
        if (m_typeAI.GetClass() == CLASS_MONK) {
            UpdateMonkFist();
        } else {
            delete eq.m_items[CGameSpriteEquipment::SLOT_FIST];
            eq.m_items[CGameSpriteEquipment::SLOT_FIST] = new CItem(CResRef("FIST"), 0, 0, 0, 0, 0);
        }
    };
    if (nItems == 0 || pItems == nullptr || pHeader == nullptr) {
        makeFist();
        eq.m_selectedWeapon = CGameSpriteEquipment::SLOT_FIST;
        eq.m_selectedWeaponAbility = 0;
        return;
    }
    makeFist();

    // 4: the item that was on the inventory cursor when the creature was written.
    if (bRestoreItemInHand) {
        CItem* pItem = new CItem(pItems[0]);
        if (pItem->GetResRef().IsEmpty()) {
            delete pItem;
        } else if (SessionServices::InSession()) {
            delete eq.m_pItemInHand;
            eq.m_pItemInHand = pItem;
        } else if (CScreenInventory* pInventory = InventoryScreen()) {
            delete pInventory->m_pTempItem;
            pInventory->m_pTempItem = pItem;
        } else {
            // Without an inventory screen the item waits in the block like a session's.
            delete eq.m_pItemInHand;
            eq.m_pItemInHand = pItem;
        }
    }

    // 5-7: worn slots with their equipping effects, then weapons and quiver, then the
    // miscellaneous slots, whose "T2" records name tables of items.
    std::vector<CResRef> aTables;
    auto take = [&](DWORD nWord, BOOL bEquip, BOOL bTables) {
        const WORD nIndex = pHeader[nWord];
        if (nIndex == WORD_EMPTY) {
            return;
        }
        if (nIndex >= nItems) {
            pHeader[nWord] = WORD_EMPTY;
            return;
        }
        const BYTE nSlot = FILE_WORD_SLOT[nWord];
        if (bTables) {
            const CString sName = pItems[nIndex].m_itemId.GetResRefStr();
            if (sName.GetLength() >= 2 && (sName[0] == 'T' || sName[0] == 't') && sName[1] == '2') {
                aTables.push_back(pItems[nIndex].m_itemId);
                return;
            }
        }
        CItem* pItem = new CItem(pItems[nIndex]);
        if (pItem->GetResRef().IsEmpty()) {
            delete pItem;
            return;
        }
        delete eq.m_items[nSlot];
        eq.m_items[nSlot] = pItem;
        if (bEquip) {
            pItem->Equip(pSprite, nSlot, FALSE);
        }
    };
    for (DWORD nWord : WORN_WORD_ORDER) {
        take(nWord, TRUE, FALSE);
    }
    for (DWORD nWord = 9; nWord <= 16; nWord++) {
        take(nWord, FALSE, FALSE);
    }
    for (DWORD nWord = 18; nWord <= 37; nWord++) {
        take(nWord, FALSE, TRUE);
    }

    // 8: the wielded slot. A value that names no slot 0..38 wields the fist and is reported.
    const SHORT nWielded = static_cast<SHORT>(pHeader[38]);
    const WORD nAbility = pHeader[39];
    eq.m_selectedWeapon = CGameSpriteEquipment::SLOT_FIST;
    eq.m_selectedWeaponAbility = 0;
    if (nWielded != WORD_UNARMED) {
        const LONG nSlot = nWielded + CGameSpriteEquipment::SLOT_WEAPON;
        if (nSlot < 0 || nSlot >= CGameSpriteEquipment::NUM_SLOTS) {
            CString s;
            s.Format("the wielded-slot word %d names no slot; the fist is wielded", static_cast<int>(nWielded));
            LogItems(m_resRef, s);
        } else if (eq.m_items[nSlot] != nullptr && nAbility < eq.m_items[nSlot]->GetAbilityCount()) {
            eq.m_selectedWeapon = static_cast<BYTE>(nSlot);
            eq.m_selectedWeaponAbility = nAbility;
        }
    }

    // 9: the launcher of the wielded ability, then the wielded item itself.
    CItem* pWielded = eq.m_items[eq.m_selectedWeapon];
    if (pWielded != nullptr) {
        if (pWielded->Demand()) {
            const CItemAbilityView ability = pWielded->GetAbility(eq.m_selectedWeaponAbility);
            if (ability) {
                SHORT nLauncherSlot = -1;
                CItem* pLauncher = GetLauncher(ability.GetBytes(), &nLauncherSlot);
                if (pLauncher != nullptr) {
                    pLauncher->Equip(pSprite, nLauncherSlot, FALSE);
                }
            }
            pWielded->Release();
        }
        pWielded->Equip(pSprite, eq.m_selectedWeapon, FALSE);
        if (nWielded != WORD_UNARMED && eq.m_selectedWeapon == nWielded + CGameSpriteEquipment::SLOT_WEAPON
            && pWielded->Demand()) {
            const CItemAbilityView first = pWielded->GetAbility(0);
            const BOOL bLauncher = first && first.GetType() == ABILITY_TYPE_LAUNCHER;
            pWielded->Release();
            if (bLauncher) {
                EquipAmmoForLauncher(pWielded);
            }
        }
    }

    // 10: the items of "T2" tables go into the free miscellaneous slots in order. The rows are read
    // only while a slot is free: the rest would be made only to be deleted.
    for (const CResRef& table : aTables) {
        BYTE nSlot = CGameSpriteEquipment::SLOT_MISC;
        auto nextFree = [&]() {
            while (nSlot < CGameSpriteEquipment::SLOT_WEAPON && eq.m_items[nSlot] != nullptr) {
                nSlot++;
            }
            return nSlot < CGameSpriteEquipment::SLOT_WEAPON;
        };
        if (!nextFree()) {
            break;
        }
        C2DArray items;
        items.Load(table);
        for (SHORT nRow = 0; nRow < items.GetHeight(); nRow++) {
            if (!nextFree()) {
                if (nRow < items.GetHeight()) {
                    CString s;
                    s.Format("table %s: %d rows find no free slot", table.GetTerminated().c_str(),
                        static_cast<int>(items.GetHeight() - nRow));
                    LogItems(m_resRef, s);
                }
                break;
            }
            auto cell = [&](int x) { return ReadCellNumber(items.GetAtPoint(CPoint(x, nRow))); };
            CCreatureFileItem record;
            record.m_itemId = CResRef(items.GetAtPoint(CPoint(0, nRow)));
            record.m_wear = static_cast<WORD>(cell(1));
            for (int n = 0; n < 3; n++) {
                record.m_usageCount[n] = static_cast<WORD>(cell(2 + n));
            }
            record.m_dynamicFlags = static_cast<DWORD>(cell(5));
            CItem* pItem = new CItem(record);
            if (pItem->GetResRef().IsEmpty()) {
                delete pItem;
                continue;
            }
            eq.m_items[nSlot] = pItem;
        }
    }
}

// ---- writing ---------------------------------------------------------------------------------

void CGameSprite::MarshalItems(
    WORD* pHeader, CCreatureFileItem** ppItems, DWORD* pnItems, BOOL bSaveGame, BOOL bItemInHand)
{
    if (pHeader == nullptr || ppItems == nullptr || pnItems == nullptr) {
        AssertionFailed(__LINE__, "CGameSprite_Items.cpp", "pHeader != NULL", nullptr);
        return;
    }
    for (DWORD w = 0; w < SLOT_WORDS; w++) {
        pHeader[w] = WORD_EMPTY;
    }
    pHeader[38] = static_cast<WORD>(WORD_UNARMED);
    pHeader[39] = 0;
    *ppItems = nullptr;
    *pnItems = 0;

    // 2: the item on the inventory cursor becomes record 0 and leaves the cursor.
    // Without an inventory screen the item the block keeps is the one in hand.
    CItem* pInHand = nullptr;
    if (bItemInHand) {
        CScreenInventory* pInventory = InventoryScreen();
        if (pInventory != nullptr && pInventory->m_pTempItem != nullptr) {
            pInHand = pInventory->m_pTempItem;
            pInventory->m_pTempItem = nullptr;
        } else if (pInventory == nullptr && m_equipment.m_pItemInHand != nullptr) {
            pInHand = m_equipment.m_pItemInHand;
            m_equipment.m_pItemInHand = nullptr;
        }
    }

    // 3: the count (the fist is never written; bags stay out of exports).
    auto written = [&](BYTE nSlot) {
        CItem* pItem = m_equipment.m_items[nSlot];
        return pItem != nullptr && nSlot != CGameSpriteEquipment::SLOT_FIST
            && (bSaveGame || pItem->GetItemType() != ITEM_TYPE_BAG);
    };
    DWORD nCount = pInHand != nullptr ? 1 : 0;
    for (BYTE nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        if (written(nSlot)) {
            nCount++;
        }
    }
    if (nCount == 0) {
        return;
    }
    // 4: records in the file's word order.
    CCreatureFileItem* pItems = new CCreatureFileItem[nCount];
    DWORD nRecord = 0;
    if (pInHand != nullptr) {
        pInHand->GetCreatureFileItem(&pItems[nRecord++]);
        delete pInHand;
    }
    auto put = [&](DWORD nWord) {
        const BYTE nSlot = FILE_WORD_SLOT[nWord];
        if (!written(nSlot)) {
            return;
        }
        m_equipment.m_items[nSlot]->GetCreatureFileItem(&pItems[nRecord]);
        pHeader[nWord] = static_cast<WORD>(nRecord);
        nRecord++;
    };
    for (DWORD nWord : WORN_WORD_ORDER) {
        put(nWord);
    }
    for (DWORD nWord = 9; nWord <= 16; nWord++) {
        put(nWord);
    }
    for (DWORD nWord = 18; nWord <= 37; nWord++) {
        put(nWord);
    }
    // 5: the wielded slot.
    if (m_equipment.m_selectedWeapon != CGameSpriteEquipment::SLOT_FIST) {
        pHeader[38] = static_cast<WORD>(m_equipment.m_selectedWeapon - CGameSpriteEquipment::SLOT_WEAPON);
        pHeader[39] = m_equipment.m_selectedWeaponAbility;
    }
    if (nRecord != nCount) {
        AssertionFailed(__LINE__, "CGameSprite_Items.cpp", "nSlot == *nItems", nullptr);
    }
    *ppItems = pItems;
    *pnItems = nCount;
}

// ---- the monk's fist -------------------------------------------------------------------------

void CGameSprite::UpdateMonkFist()
{
    if (m_typeAI.GetClass() != CLASS_MONK) {
        return;
    }
    CGameSpriteEquipment& eq = m_equipment;
    CItem*& pFist = eq.m_items[CGameSpriteEquipment::SLOT_FIST];
    const BOOL bWieldsFist = eq.m_selectedWeapon == CGameSpriteEquipment::SLOT_FIST;
    if (bWieldsFist && pFist != nullptr) {
        pFist->Unequip(this, CGameSpriteEquipment::SLOT_FIST, FALSE, FALSE);
    }
    delete pFist;
    pFist = nullptr;
    // While a creature file is read its statistics are already in m_derivedStats; the active
    // statistics still hold the creature's former ones.
    CDerivedStats* pStats = m_bLoadingCreatureData ? &m_derivedStats : GetActiveStats();
    const BYTE nLevel = pStats->GetAverageLevel(CLASS_MONK);
    const SMonkFist& row = MonkFist(nLevel);
    pFist = new CItem(CResRef(row.szFist), 0, 0, 0, 0, 0);
    m_baseStats.m_armorClass = row.nArmorClass;
    if (bWieldsFist) {
        pFist->Equip(this, CGameSpriteEquipment::SLOT_FIST, FALSE);
    }
    m_baseStats.m_armorClassModifiers[1] = static_cast<SHORT>(-(pStats->GetAverageLevel(CLASS_MONK) / 3));
    m_baseStats.m_numberOfAttacks = 1;
}
