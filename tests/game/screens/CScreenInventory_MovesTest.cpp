// The inventory's item moves: exchanges with the equipment, quick, quiver, backpack and ground
// places, handing an item to a portrait and equipping on the paper doll, with the quick buttons,
// the wielded weapon, the party gold, the status line and the item sound that follow them.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CMessageSetContainerItem.h"
#include "CWarningRecorder.h"
#include "InventoryMovesFixture.h"
#include "afx/CSingleLock.h"

namespace {

class CScreenInventoryMovesTest : public InventoryMovesFixture { };

constexpr BYTE MOVE_FIST = CGameSprite::SLOT_FIST;
constexpr INT MOVE_UNCHECKED = -2; // a field the case does not look at

// One move: the places and the hand before it, what is called, and what follows.
struct SInventoryMoveCase {
    const char* szName;
    std::vector<std::pair<INT, const char*>> aItems; // the shown member's places
    std::vector<const char*> aPile; // the ground pile at its feet (nullptr: an empty place)
    INT nGroundTop;
    const char* szCursor; // the item in hand (nullptr: none)
    INT nCursorPortrait; // where the hand's item came from (-1: nowhere)
    BYTE nWielded;
    char cAction; // 's' SwapWithSlot, 'g' GiveToPortrait, 'a' AutoEquip
    INT nArgument; // the control id, the portrait, or for AutoEquip the control it chooses
    BOOL bResult;
    const char* szCursorAfter;
    std::vector<std::pair<INT, const char*>> aItemsAfter; // places looked at (nullptr: empty)
    std::vector<const char*> aPileAfter; // the pile once its queued messages ran
    INT nWieldedAfter;
    std::map<INT, INT> quickWeapons; // button -> the slot its record uses (-1: an empty record)
    std::string sStatus;
    LONG nGoldGained;
    const char* szSound; // nullptr: none
};

// Every move of one table: each case starts from empty places, sets its own and checks its own.
TEST_F(CScreenInventoryMovesTest, MovesKeepQuickButtonsGoldAndMessagesInStep)
{
    const std::vector<const char*> NO_PILE;
    const std::vector<SInventoryMoveCase> aCases = {
        { "the wielded weapon taken out wields the fist", { { 35, "ZZSWORD" } }, NO_PILE, 0, nullptr, -1, 35,
            's', 1, TRUE, "ZZSWORD", { { 35, nullptr } }, NO_PILE, MOVE_FIST, { { 0, -1 } }, "", 0,
            "GAM_41A" },
        { "a weapon taken out of a place not in hand keeps the one in hand",
            { { 35, "ZZSWORD" }, { 36, "ZZSWORD" } }, NO_PILE, 0, nullptr, -1, 35, 's', 2, TRUE, "ZZSWORD",
            { { 35, "ZZSWORD" }, { 36, nullptr } }, NO_PILE, 35, { { 1, -1 } }, "", 0, "GAM_41A" },
        { "a weapon put in is wielded and is its place's quick weapon", {}, NO_PILE, 0, "ZZSWORD", SHOWN,
            MOVE_FIST, 's', 3, TRUE, nullptr, { { 37, "ZZSWORD" } }, NO_PILE, 37, { { 2, 37 } }, "", 0,
            "GAM_41B" },
        { "arrows in a quiver with a bow in weapon place 2 are quick weapon 1", { { 36, "ZZBOW" } }, NO_PILE,
            0, "ZZARROW", SHOWN, MOVE_FIST, 's', 15, TRUE, nullptr, { { 11, "ZZARROW" }, { 36, "ZZBOW" } },
            NO_PILE, 11, { { 1, 11 } }, "", 0, "GAM_20B" },
        { "arrows taken out of the quiver in hand: the bow's button empties, the fist is wielded",
            { { 36, "ZZBOW" }, { 11, "ZZARROW" } }, NO_PILE, 0, nullptr, -1, 11, 's', 15, TRUE, "ZZARROW",
            { { 11, nullptr } }, NO_PILE, MOVE_FIST, { { 1, -1 } }, "", 0, "GAM_20A" },
        { "a potion in a quick place", {}, NO_PILE, 0, "ZZPOTN", SHOWN, MOVE_FIST, 's', 6, TRUE, nullptr,
            { { 16, "ZZPOTN" } }, NO_PILE, MOVE_FIST, {}, "", 0, "GAM_38B" },
        { "a refusing place: its reason in white, nothing moves", {}, NO_PILE, 0, "ZZPOTN", SHOWN, MOVE_FIST,
            's', 13, FALSE, "ZZPOTN", { { 6, nullptr } }, NO_PILE, MOVE_FIST, {}, "#9375", 0, nullptr },
        { "an item from a member out of reach", {}, NO_PILE, 0, "ZZPOTN", FAR, MOVE_FIST, 's', 30, FALSE,
            "ZZPOTN", { { 18, nullptr } }, NO_PILE, MOVE_UNCHECKED, {}, "#18002", 0, nullptr },
        { "a gold pile taken from the backpack joins the party gold", { { 18, "MISC07" } }, NO_PILE, 0,
            nullptr, -1, MOVE_FIST, 's', 30, TRUE, nullptr, { { 18, nullptr } }, NO_PILE, MOVE_UNCHECKED, {},
            "", 120, nullptr },
        { "a gold pile taken from the ground joins the party gold", {}, { "MISC07" }, 0, nullptr, -1,
            MOVE_FIST, 's', 68, TRUE, nullptr, {}, {}, MOVE_UNCHECKED, {}, "", 120, nullptr },
        { "dropped on the ground below the pile's end: added after it, the pile compacted", {},
            { "ZZHELM", "ZZRING", "ZZSWORD" }, 3, "ZZPOTN", SHOWN, MOVE_FIST, 's', 71, TRUE, nullptr, {},
            { "ZZHELM", "ZZRING", "ZZSWORD", "ZZPOTN" }, MOVE_UNCHECKED, {}, "", 0, "GAM_38B" },
        { "an empty hand on an empty place below the pile takes nothing", {}, { "ZZHELM" }, 1, nullptr, -1,
            MOVE_FIST, 's', 72, TRUE, nullptr, {}, { "ZZHELM" }, MOVE_UNCHECKED, {}, "", 0, nullptr },
        { "a pile's empty places go once its compaction runs", {}, { "ZZHELM", nullptr, "ZZRING" }, 0,
            nullptr, -1, MOVE_FIST, 's', 68, TRUE, "ZZHELM", {}, { "ZZRING" }, MOVE_UNCHECKED, {}, "", 0,
            "GAM_22A" },
        { "handed back to its own member with a full backpack: 61794, nothing moves",
            { { 18, "ZZHELM" }, { 19, "ZZHELM" }, { 20, "ZZHELM" }, { 21, "ZZHELM" }, { 22, "ZZHELM" },
                { 23, "ZZHELM" }, { 24, "ZZHELM" }, { 25, "ZZHELM" }, { 26, "ZZHELM" }, { 27, "ZZHELM" },
                { 28, "ZZHELM" }, { 29, "ZZHELM" }, { 30, "ZZHELM" }, { 31, "ZZHELM" }, { 32, "ZZHELM" },
                { 33, "ZZHELM" } },
            NO_PILE, 0, "ZZPOTN", SHOWN, MOVE_FIST, 'g', SHOWN, FALSE, "ZZPOTN", {}, NO_PILE, MOVE_UNCHECKED,
            {}, "#61794", 0, nullptr },
        { "handed back to its own member: the first empty backpack place", { { 18, "ZZHELM" } }, NO_PILE, 0,
            "ZZPOTN", SHOWN, MOVE_FIST, 'g', SHOWN, TRUE, nullptr, { { 19, "ZZPOTN" } }, NO_PILE,
            MOVE_UNCHECKED, {}, "", 0, "GAM_38B" },
        { "given to the member beside", {}, NO_PILE, 0, "ZZPOTN", SHOWN, MOVE_FIST, 'g', NEAR, TRUE, nullptr,
            {}, NO_PILE, MOVE_UNCHECKED, {}, "", 0, "GAM_38B" },
        { "given to a member out of reach: 18002", {}, NO_PILE, 0, "ZZPOTN", SHOWN, MOVE_FIST, 'g', FAR,
            FALSE, "ZZPOTN", {}, NO_PILE, MOVE_UNCHECKED, {}, "#18002", 0, nullptr },
        { "on the paper doll: a sword into the first free weapon place", { { 35, "ZZSWORD" } }, NO_PILE, 0,
            "ZZSWORD", SHOWN, 35, 'a', 2, TRUE, nullptr, { { 36, "ZZSWORD" } }, NO_PILE, 36, { { 1, 36 } },
            "", 0, "GAM_41B" },
        { "on the paper doll: a ring with both ring places full exchanges the right ring",
            { { 7, "ZZRING" }, { 8, "ZZRING2" } }, NO_PILE, 0, "ZZRING", SHOWN, MOVE_FIST, 'a', 23, TRUE,
            "ZZRING2", { { 7, "ZZRING" }, { 8, "ZZRING" } }, NO_PILE, MOVE_UNCHECKED, {}, "", 0, "GAM_43B" },
        { "on the paper doll: a helmet to its place", {}, NO_PILE, 0, "ZZHELM", SHOWN, MOVE_FIST, 'a', 13,
            TRUE, nullptr, { { 6, "ZZHELM" } }, NO_PILE, MOVE_UNCHECKED, {}, "", 0, "GAM_22B" },
        { "on the paper doll: arrows into the first empty quiver", { { 11, "ZZARROW" } }, NO_PILE, 0,
            "ZZARROW", SHOWN, MOVE_FIST, 'a', 16, TRUE, nullptr, { { 12, "ZZARROW" } }, NO_PILE,
            MOVE_UNCHECKED, {}, "", 0, "GAM_20B" },
        { "on the paper doll with an empty hand", {}, NO_PILE, 0, nullptr, -1, MOVE_FIST, 'a', 0, FALSE,
            nullptr, {}, NO_PILE, MOVE_UNCHECKED, {}, "", 0, nullptr },
    };
    for (const SInventoryMoveCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        ClearAll();
        CGameSprite* pShown = m_aMembers[SHOWN];
        for (const auto& item : c.aItems) {
            pShown->m_equipment.m_items[item.first]
                = NewItem(item.second, item.second == std::string("MISC07") ? 120 : 1);
        }
        pShown->m_equipment.m_selectedWeapon = c.nWielded;
        CGameContainer* pPile = ShownPile();
        ASSERT_NE(pPile, nullptr);
        for (const char* szItem : c.aPile) {
            pPile->m_lstItems.AddTail(
                szItem != nullptr ? NewItem(szItem, std::string(szItem) == "MISC07" ? 120 : 1) : nullptr);
        }
        m_pInventory->m_nGroundTop = c.nGroundTop;
        if (c.szCursor != nullptr) {
            m_pInventory->m_pTempItem = NewItem(c.szCursor);
            m_pInventory->m_nCursorItemPortrait = c.nCursorPortrait;
            m_pInventory->m_nCursorItemControl = 30;
        }
        const DWORD nGold = m_pGame->m_gameSave.m_nPartyGold;

        BOOL bResult = FALSE;
        switch (c.cAction) {
        case 's':
            bResult = m_pInventory->SwapWithSlot(static_cast<DWORD>(c.nArgument), TRUE, 0xFFFF, TRUE);
            break;
        case 'g':
            bResult = m_pInventory->GiveToPortrait(static_cast<SHORT>(c.nArgument), TRUE);
            break;
        default:
            bResult = m_pInventory->AutoEquip();
            break;
        }

        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(Name(m_pInventory->m_pTempItem), c.szCursorAfter != nullptr ? c.szCursorAfter : "");
        for (const auto& item : c.aItemsAfter) {
            EXPECT_EQ(
                Name(pShown->m_equipment.m_items[item.first]), item.second != nullptr ? item.second : "")
                << "place " << item.first;
        }
        if (c.nWieldedAfter != MOVE_UNCHECKED) {
            EXPECT_EQ(pShown->m_equipment.m_selectedWeapon, c.nWieldedAfter);
        }
        for (const auto& button : c.quickWeapons) {
            EXPECT_EQ(pShown->m_quickWeapons[button.first].m_abilityId.m_slot, button.second)
                << "quick weapon " << button.first;
        }
        EXPECT_EQ(Status(), c.sStatus);
        if (!c.sStatus.empty()) {
            EXPECT_EQ(StatusColor(), CScreenInventory::STATUS_WHITE);
        }
        EXPECT_EQ(static_cast<LONG>(m_pGame->m_gameSave.m_nPartyGold - nGold), c.nGoldGained);
        EXPECT_EQ(s_aSounds,
            c.szSound != nullptr ? std::vector<std::string> { c.szSound } : std::vector<std::string> {});
        // The cursor's origin follows a successful move.
        if (bResult) {
            EXPECT_EQ(m_pInventory->m_nCursorItemPortrait, m_pInventory->m_pTempItem != nullptr ? SHOWN : -1);
            EXPECT_EQ(
                m_pInventory->m_nCursorItemControl, m_pInventory->m_pTempItem != nullptr ? c.nArgument : -1);
        }
        // A ground move queues the compaction of the pile: an empty item for slot 0x7FFF.
        BOOL bCompaction = FALSE;
        for (CMessage* pMessage : m_fx.Messages()) {
            if (auto* pSet = dynamic_cast<CMessageSetContainerItem*>(pMessage)) {
                bCompaction = pSet->m_nSlot == CGameContainer::SLOT_APPEND && pSet->m_bCompress == 1
                    && pSet->m_targetId == pPile->m_id && pSet->m_item.GetResRef().IsEmpty();
                pSet->Run();
            }
        }
        EXPECT_EQ(bCompaction, c.cAction == 's' && c.nArgument >= 68);
        std::vector<std::string> aPile;
        for (POSITION pos = pPile->m_lstItems.GetHeadPosition(); pos != nullptr;) {
            aPile.push_back(Name(static_cast<CItem*>(pPile->m_lstItems.GetNext(pos))));
        }
        EXPECT_EQ(aPile, std::vector<std::string>(c.aPileAfter.begin(), c.aPileAfter.end()));
    }
}

// An item type outside the paper doll's table equips nowhere: a warning and no move.
TEST_F(CScreenInventoryMovesTest, AnItemTypeWithoutAPlaceEquipsNowhere)
{
    ClearAll();
    CWarningRecorder warnings;
    m_pInventory->m_pTempItem = NewItem("ZZODD");
    EXPECT_FALSE(m_pInventory->AutoEquip());
    EXPECT_EQ(Name(m_pInventory->m_pTempItem), "ZZODD");
    EXPECT_FALSE(warnings.Warnings().empty());
}

// The place of each item type on the paper doll, every place empty: the quick, quiver, ring and
// weapon ranges give their first place; a type outside the table none.
TEST_F(CScreenInventoryMovesTest, PaperDollPlaceByItemType)
{
    ClearAll();
    std::map<WORD, DWORD> expected
        = { { 1, 14 }, { 2, 11 }, { 3, 21 }, { 4, 25 }, { 5, 15 }, { 6, 12 }, { 7, 13 }, { 10, 22 },
              { 12, 26 }, { 14, 15 }, { 31, 15 }, { 32, 24 }, { 39, 0 }, { 40, 0 }, { 0xFFFF, 0 } };
    for (WORD nType : { 0, 8, 9, 11, 13, 33, 34, 35, 36, 37, 38 }) {
        expected[nType] = 5;
    }
    for (WORD nType = 15; nType <= 30; nType++) {
        expected[nType] = 1;
    }
    for (const auto& [nType, nControl] : expected) {
        EXPECT_EQ(m_pInventory->GetAutoEquipControl(nType), nControl) << "item type " << nType;
    }
}

// The free place of a range: the first enabled empty one, else the last enabled one, else the
// last of the range; weapon places beyond the class's count are skipped.
TEST_F(CScreenInventoryMovesTest, FreePlaceOfARange)
{
    struct SCase {
        const char* szName;
        std::vector<INT> aFull;
        DWORD nFirst;
        DWORD nLast;
        DWORD nExpected;
    };
    const SCase aCases[] = {
        { "all empty: the first", {}, 22, 23, 22 },
        { "the first full: the second", { 7 }, 22, 23, 23 },
        { "both full: the last", { 7, 8 }, 22, 23, 23 },
        { "a gap in the middle", { 35, 37 }, 1, 4, 2 },
        { "weapons all full: the last", { 35, 36, 37, 38 }, 1, 4, 4 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        ClearAll();
        for (INT nSlot : c.aFull) {
            m_aMembers[SHOWN]->m_equipment.m_items[nSlot] = NewItem("ZZHELM");
        }
        EXPECT_EQ(m_pInventory->FindFreeSlotControl(c.nFirst, c.nLast), c.nExpected);
    }
}

class CScreenInventoryMovesThreadTest : public InventoryMovesFixture { };

// The main thread reads what the moves change (the quick weapons and the wielded slot, as the
// action bar does, the weapon places, the ground top and the knob) while the game loop, here the
// test's thread, moves a sword between weapon places, equips it on the paper doll, takes gold
// from the ground and scrolls the pile.
TEST_F(CScreenInventoryMovesThreadTest, FramesReadWhileTheGameLoopMovesWeaponsAndScrolls)
{
    ClearAll();
    CGameSprite* pShown = m_aMembers[SHOWN];
    pShown->m_equipment.m_items[35] = NewItem("ZZSWORD");
    pShown->m_equipment.m_selectedWeapon = 35;
    CGameContainer* pPile = ShownPile();
    ASSERT_NE(pPile, nullptr);
    for (int n = 0; n < 6; n++) {
        pPile->m_lstItems.AddTail(NewItem("ZZHELM"));
    }
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<LONG> nFrames { 0 };
    std::thread render([&] {
        CGameObjectArray& objects = m_pGame->m_cObjectArray;
        while (!bStop.load()) {
            {
                CSingleLock lock(&m_pInventory->m_cUIManager.m_csRender, TRUE);
                (void)m_pInventory->m_nGroundTop.load();
                (void)m_pGround->m_nKnobPos.load();
            }
            CGameObject* pObject = nullptr;
            if (objects.GetShare(pShown->m_id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE)
                == CGameObjectArray::SUCCESS) {
                for (const CButtonData& button : pShown->m_quickWeapons) {
                    EXPECT_GE(button.m_abilityId.m_slot, -1);
                }
                (void)pShown->m_equipment.m_selectedWeapon;
                objects.ReleaseShare(pShown->m_id, CGameObjectArray::THREAD_SYNCH, INFINITE);
            }
            for (SHORT nSlot = 35; nSlot <= 38; nSlot++) {
                CItem* pItem = nullptr;
                STRREF strName;
                CResRef icon;
                CResRef resRef;
                WORD nCount;
                m_pGame->GetInventoryItemInfo(
                    SHOWN, nSlot, &pItem, &strName, icon, resRef, &nCount, CGameObjectArray::THREAD_SYNCH);
            }
            m_pGame->DestroyDisposableItems();
            nFrames++;
        }
    });
    for (int nRound = 0; nRound < 100 || (nFrames.load() < 20 && nRound < 1000000); nRound++) {
        m_pInventory->SwapWithSlot(1, TRUE, 0xFFFF, TRUE); // the sword into the hand
        m_pInventory->SwapWithSlot(3, TRUE, 0xFFFF, TRUE); // and into weapon place 3
        m_pInventory->SwapWithSlot(3, TRUE, 0xFFFF, TRUE);
        m_pInventory->AutoEquip(); // back into the first free weapon place
        m_pGround->OnLineDown();
        m_pGround->OnTroughClick(m_pGround->m_nX + 2, m_pGround->m_nY);
        if (nRound % 10 == 0) {
            pPile->m_lstItems.AddTail(NewItem("MISC07", 5));
            m_pInventory->m_nGroundTop = 0;
            for (DWORD nId = CScreenInventory::CONTROL_GROUND_FIRST;
                 nId <= CScreenInventory::CONTROL_GROUND_LAST; nId++) {
                m_pInventory->SwapWithSlot(nId, FALSE, 0xFFFF, TRUE);
                m_pInventory->SwapWithSlot(nId, FALSE, 0xFFFF, TRUE);
            }
        }
    }
    bStop = TRUE;
    render.join();
    EXPECT_EQ(m_pInventory->m_pTempItem, nullptr);
    EXPECT_EQ(Name(pShown->m_equipment.m_items[35]), "ZZSWORD");
    EXPECT_EQ(pShown->m_equipment.m_selectedWeapon, 35);
}

} // namespace
