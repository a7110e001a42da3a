// Inventory exchanges and item checks: the slot table and its rules, usability, splitting and
// merging stacks, the backpack, containers and the values that other machines send.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessagePlaySoundSet.h"
#include "COmnGame.h"
#include "CPathSearch.h"
#include "CSearchRequest.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CEngine.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "ItemExchangeFixture.h"
#include "win32/TestHooks.h"

namespace {

constexpr STRREF ITEMS_NONE = static_cast<STRREF>(-1);

std::string ItemsName(CItem* pItem) { return pItem != nullptr ? std::string(pItem->GetResRef().GetTerminated().c_str()) : "-"; }

class COmnGameItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }
    void TearDown() override
    {
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }

    ItemExchangeFixture m_fx;
    COmnGame* m_pGame = nullptr;
};

} // namespace

// One exchange with an equipment slot per row: what the member holds first, the slot, the cursor
// item and count, and what comes out (answer, strref, the slot and the cursor afterwards).
TEST_F(COmnGameItemsTest, PersonalSlotTableAndRules)
{
    struct SCase {
        const char* szWhat;
        const char* szScriptName;
        std::function<void(CGameSprite&)> setUp;
        SHORT nSlot;
        const char* szCursor; // nullptr: empty cursor
        WORD nCursorCount;
        WORD wCount;
        BOOL bResult;
        STRREF strError;
        const char* szSlotAfter;
        const char* szCursorAfter;
    };
    auto put = [](INT nSlot, const char* szName, WORD nCount = 1) {
        return [=](CGameSprite& s) { s.m_equipment.m_items[nSlot] = ItemExchangeFixture::Item(szName, nCount); };
    };
    auto nothing = [](CGameSprite&) {};
    const SCase aCases[] = {
        { "a ring into a ring slot", "ZZHERO", nothing, 7, "ZZRING", 1, 0xFFFF, TRUE, ITEMS_NONE, "ZZRING", "-" },
        { "a ring into the amulet slot", "ZZHERO", nothing, 0, "ZZRING", 1, 0xFFFF, FALSE, 9375, "-", "ZZRING" },
        { "the fist with an empty cursor", "ZZHERO", nothing, 10, nullptr, 0, 0xFFFF, FALSE, 9375, "-", "-" },
        { "slot 39", "ZZHERO", nothing, 39, "ZZRING", 1, 0xFFFF, FALSE, 9374, "-", "ZZRING" },
        { "a two-handed sword beside a shield", "ZZHERO", put(9, "ZZSHIELD"), 35, "ZZSWORD2", 1, 0xFFFF, FALSE, 9380,
            "-", "ZZSWORD2" },
        { "a shield beside a two-handed sword", "ZZHERO", put(35, "ZZSWORD2"), 9, "ZZSHIELD", 1, 0xFFFF, FALSE, 9381,
            "-", "ZZSHIELD" },
        { "QEL's sword to another", "ZZHERO", nothing, 35, "SW1H13", 1, 0xFFFF, FALSE, 10220, "-", "SW1H13" },
        { "QEL's sword to QEL", "qel", nothing, 35, "SW1H13", 1, 0xFFFF, TRUE, ITEMS_NONE, "SW1H13", "-" },
        { "TORVE keeps his item", "TORVE", put(34, "MISC84"), 34, nullptr, 0, 0xFFFF, FALSE, 10218, "MISC84", "-" },
        { "another gives it up", "ZZHERO", put(34, "MISC84"), 34, nullptr, 0, 0xFFFF, TRUE, ITEMS_NONE, "-", "MISC84" },
        { "two exclusive items", "ZZHERO", put(0, "ZZAMUL"), 7, "ZZRING", 1, 0xFFFF, FALSE, 20685, "-", "ZZRING" },
        { "a cursed ring stays", "ZZHERO", put(7, "ZZCURSE"), 7, nullptr, 0, 0xFFFF, FALSE, 16304, "ZZCURSE", "-" },
        { "a fixed ring stays", "ZZHERO", put(8, "ZZFIXED"), 8, nullptr, 0, 0xFFFF, FALSE, 25697, "ZZFIXED", "-" },
        { "a cursed ring goes on, with its text", "ZZHERO", nothing, 8, "ZZCURSE", 1, 0xFFFF, TRUE, 16304, "ZZCURSE",
            "-" },
        { "5 arrows taken from 20", "ZZHERO", put(11, "ZZARROW", 20), 11, nullptr, 0, 5, TRUE, ITEMS_NONE, "ZZARROW",
            "ZZARROW" },
        { "a count of 0 where a split can happen", "ZZHERO", put(11, "ZZARROW", 20), 11, nullptr, 0, 0, FALSE, 9374,
            "ZZARROW", "-" },
        { "the whole stack taken", "ZZHERO", put(11, "ZZARROW", 20), 11, nullptr, 0, 0xFFFF, TRUE, ITEMS_NONE, "-",
            "ZZARROW" },
        { "the ammunition locked by slot 34", "ZZHERO",
            [](CGameSprite& s) {
                s.m_equipment.m_items[34] = ItemExchangeFixture::Item("ZZJUNK");
                s.m_equipment.m_items[11] = ItemExchangeFixture::Item("ZZARROW", 3);
            },
            11, nullptr, 0, 0xFFFF, FALSE, 10141, "ZZARROW", "-" },
        { "a quick item whose ability forbids it unidentified", "ZZHERO", nothing, 15, "ZZQUICKB", 1, 0xFFFF, FALSE,
            17316, "-", "ZZQUICKB" },
        { "a restricted item", "ZZHERO",
            [](CGameSprite& s) { s.GetActiveStats()->m_itemRestrictions.AddRestriction(CResRef("ZZRING"), 777, nullptr); },
            7, "ZZRING", 1, 0xFFFF, FALSE, 777, "-", "ZZRING" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CGameSprite* pMember = m_fx.Member(c.szScriptName);
        c.setUp(*pMember);
        const SHORT nPortrait = m_pGame->GetCharacterPortraitNum(pMember->m_id);
        CItem* pCursor = c.szCursor != nullptr ? ItemExchangeFixture::Item(c.szCursor, c.nCursorCount) : nullptr;
        if (c.szCursor != nullptr && std::string(c.szCursor) == "ZZQUICKB") {
            pCursor->SetFlags(0); // unidentified
        }
        STRREF strError = 0;
        EXPECT_EQ(m_pGame->SwapItemPersonalInventory(nPortrait, c.nSlot, &pCursor, &strError, c.wCount, FALSE),
            c.bResult);
        EXPECT_EQ(strError, c.strError);
        if (c.nSlot <= 38) {
            EXPECT_EQ(ItemsName(pMember->m_equipment.m_items[c.nSlot]), c.szSlotAfter);
        }
        EXPECT_EQ(ItemsName(pCursor), c.szCursorAfter);
        delete pCursor;
        BOOL bOverflow = FALSE;
        m_pGame->RemoveCharacterFromParty(pMember->m_id, &bOverflow);
    }
}

TEST_F(COmnGameItemsTest, StacksSplitAndMergeWithTheSmallerWear)
{
    CGameSprite* pMember = m_fx.Member();
    CItem*& rSlot = pMember->m_equipment.m_items[11];
    rSlot = ItemExchangeFixture::Item("ZZARROW", 20);
    CItem* pCursor = nullptr;
    STRREF strError = 0;
    ASSERT_TRUE(m_pGame->SwapItemPersonalInventory(0, 11, &pCursor, &strError, 5, FALSE));
    ASSERT_NE(pCursor, nullptr);
    EXPECT_EQ(rSlot->GetUsageCount(0), 15);
    EXPECT_EQ(pCursor->GetUsageCount(0), 5);
    EXPECT_EQ(pCursor->GetFlags() & CItem::FLAG_IDENTIFIED, CItem::FLAG_IDENTIFIED);
    delete pCursor;

    // 30 dropped on 35 of at most 40 moves 5; the slot keeps the smaller wear.
    rSlot->SetUsageCount(0, 35);
    rSlot->SetWear(400);
    pCursor = ItemExchangeFixture::Item("ZZARROW", 30, 300);
    ASSERT_TRUE(m_pGame->SwapItemPersonalInventory(0, 11, &pCursor, &strError, 30, FALSE));
    EXPECT_EQ(rSlot->GetUsageCount(0), 40);
    EXPECT_EQ(rSlot->GetWear(), 300);
    ASSERT_NE(pCursor, nullptr);
    EXPECT_EQ(pCursor->GetUsageCount(0), 25);
    // A stack above its maximum (from data) has no room: nothing moves.
    rSlot->SetUsageCount(0, 45);
    ASSERT_TRUE(m_pGame->SwapItemPersonalInventory(0, 11, &pCursor, &strError, 30, FALSE));
    EXPECT_EQ(rSlot->GetUsageCount(0), 45);
    EXPECT_EQ(pCursor->GetUsageCount(0), 25);
    // The rest fits a stack of 10: the cursor item is handed to the disposable items.
    rSlot->SetUsageCount(0, 10);
    ASSERT_TRUE(m_pGame->SwapItemPersonalInventory(0, 11, &pCursor, &strError, 0xFFFF, FALSE));
    EXPECT_EQ(pCursor, nullptr);
    EXPECT_EQ(rSlot->GetUsageCount(0), 35);
    EXPECT_EQ(m_pGame->m_nDisposableItems.load(), 1);
}

// Stat 191 cancels the race refusal but not the minimum strength in the exchange; the plain
// check lets it cancel everything. Without it the race refuses.
TEST_F(COmnGameItemsTest, AnyItemStatCancelsRaceButNotMinimumsInTheExchange)
{
    struct SCase {
        DWORD nAnyItem;
        SHORT nStrength;
        BOOL bUsable;
        STRREF strUsable;
        BOOL bSwap;
        STRREF strSwap;
    } const aCases[] = {
        { 0, 18, FALSE, 9382, FALSE, 9382 },
        { 1, 18, TRUE, ITEMS_NONE, TRUE, ITEMS_NONE },
        { 1, 10, TRUE, ITEMS_NONE, FALSE, 48805 },
        { 0, 10, FALSE, 9382, FALSE, 9382 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nAnyItem << " " << c.nStrength);
        CGameSprite* pMember = m_fx.Member();
        pMember->GetActiveStats()->m_nStat191 = c.nAnyItem;
        pMember->GetActiveStats()->m_nSTR = c.nStrength;
        const SHORT nPortrait = m_pGame->GetCharacterPortraitNum(pMember->m_id);
        CItem* pHelm = ItemExchangeFixture::Item("ZZHELM");
        STRREF strError = 0;
        EXPECT_EQ(m_pGame->CheckItemUsable(nPortrait, pHelm, &strError, TRUE), c.bUsable);
        EXPECT_EQ(strError, c.strUsable);
        EXPECT_EQ(m_pGame->SwapItemPersonalInventory(nPortrait, 6, &pHelm, &strError, 0xFFFF, FALSE), c.bSwap);
        EXPECT_EQ(strError, c.strSwap);
        delete pHelm;
        BOOL bOverflow = FALSE;
        m_pGame->RemoveCharacterFromParty(pMember->m_id, &bOverflow);
    }
}

// The slot check takes the quick-item bits from the header flags, the exchange from ability 0:
// they disagree for these two items.
TEST_F(COmnGameItemsTest, QuickItemCheckAndExchangeDisagree)
{
    m_fx.Member();
    struct SCase {
        const char* szItem;
        BOOL bCheck;
        BOOL bSwap;
        STRREF strSwap;
    } const aCases[] = {
        { "ZZQUICKA", FALSE, TRUE, ITEMS_NONE },
        { "ZZQUICKB", TRUE, FALSE, 17316 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szItem);
        CItem* pItem = ItemExchangeFixture::Item(c.szItem);
        pItem->SetFlags(0); // unidentified
        STRREF strError = 0;
        EXPECT_EQ(m_pGame->CheckItemSlot(0, 16, &pItem, &strError), c.bCheck);
        EXPECT_EQ(strError, c.bCheck ? ITEMS_NONE : 17316u);
        EXPECT_EQ(m_pGame->SwapItemPersonalInventory(0, 16, &pItem, &strError, 0xFFFF, FALSE), c.bSwap);
        EXPECT_EQ(strError, c.strSwap);
        if (c.bSwap) {
            CItem* pBack = nullptr;
            ASSERT_TRUE(m_pGame->SwapItemPersonalInventory(0, 16, &pBack, &strError, 0xFFFF, FALSE));
            pItem = pBack;
        }
        delete pItem;
    }
}

TEST_F(COmnGameItemsTest, BackpackSlotsFirstFreeMergeFirstAndAFullPack)
{
    CGameSprite* pMember = m_fx.Member();
    CItem** aItems = pMember->m_equipment.m_items;
    STRREF strError = 0;
    CItem* pCursor = ItemExchangeFixture::Item("ZZRING");
    // Slot 17 is no backpack slot; 0x7FFF takes the first free one.
    EXPECT_FALSE(m_pGame->SwapItemBackpack(0, &pCursor, 17, &strError, 0xFFFF, FALSE, FALSE));
    EXPECT_EQ(strError, 9374u);
    aItems[18] = ItemExchangeFixture::Item("ZZJUNK");
    ASSERT_TRUE(m_pGame->SwapItemBackpack(0, &pCursor, 0x7FFF, &strError, 0xFFFF, FALSE, FALSE));
    EXPECT_EQ(pCursor, nullptr);
    EXPECT_EQ(ItemsName(aItems[19]), "ZZRING");
    EXPECT_EQ(m_pGame->FindEmptyBackpackSlot(0), 20);

    // Merge first: 30 arrows fill the stack of 35 to 40, the other 25 join the stack of 10.
    aItems[20] = ItemExchangeFixture::Item("ZZARROW", 35);
    aItems[21] = ItemExchangeFixture::Item("ZZARROW", 10);
    pCursor = ItemExchangeFixture::Item("ZZARROW", 30);
    ASSERT_TRUE(m_pGame->SwapItemBackpack(0, &pCursor, 0x7FFF, &strError, 0xFFFF, FALSE, TRUE));
    EXPECT_EQ(pCursor, nullptr);
    EXPECT_EQ(aItems[20]->GetUsageCount(0), 40);
    EXPECT_EQ(aItems[21]->GetUsageCount(0), 35);

    // A full pack: sound-set line 40 and 61794.
    for (INT n = 18; n <= 33; n++) {
        if (aItems[n] == nullptr) {
            aItems[n] = ItemExchangeFixture::Item("ZZJUNK");
        }
    }
    EXPECT_EQ(m_pGame->FindEmptyBackpackSlot(0), -1);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    pCursor = ItemExchangeFixture::Item("ZZRING");
    EXPECT_FALSE(m_pGame->SwapItemBackpack(0, &pCursor, 0x7FFF, &strError, 0xFFFF, FALSE, FALSE));
    EXPECT_EQ(strError, 61794u);
    EXPECT_EQ(ItemsName(pCursor), "ZZRING");
    const std::vector<CMessage*> aMessages = ItemExchangeFixture::Messages();
    ASSERT_EQ(aMessages.size(), 1u);
    CMessagePlaySoundSet* pSound = dynamic_cast<CMessagePlaySoundSet*>(aMessages[0]);
    ASSERT_NE(pSound, nullptr);
    EXPECT_EQ(pSound->m_nSoundType, 40);
    EXPECT_EQ(pSound->m_nFlag1, 1);
    EXPECT_EQ(pSound->m_nFlag2, 0);
    delete pCursor;
}

// A client's exchange with a creature another machine controls goes to that machine; its reply
// gives the new cursor item. The controller leaving during the wait ends it: FALSE, no text.
TEST_F(COmnGameItemsTest, AClientsRequestIsAnsweredByTheController)
{
    CGameSprite* pMember = m_fx.Member();
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    g_pTessel->cNetwork.SetPlayerForTest(0, 3, CString("Host"), TRUE);
    g_pTessel->cNetwork.SetPlayerForTest(1, 7, CString("Me"), TRUE);
    g_pTessel->cNetwork.SetLocalPlayerForTest(7, 1);
    CSessionNetworkDouble net;
    net.Client(1, 7, "Me", 0, 3, "Host");
    net.Install();
    pMember->m_remotePlayerId = 3;
    pMember->m_remoteObjectId = 44;
    for (INT n = 0; n < 6; n++) {
        m_pGame->m_multiplayerSettings.m_pnCharacterControlledByPlayer[n] = 7;
    }
    // Done, with the item ZZJUNK (one use) out of the slot, no text.
    const std::vector<BYTE> reply { 0xFF, 'I', 'r', 1, 1, 6, 'Z', 'Z', 'J', 'U', 'N', 'K', 1, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
    net.Queue("Host", reply);
    PlHookSleep(TRUE, [](DWORD) { });

    CItem* pCursor = ItemExchangeFixture::Item("ZZRING");
    STRREF strError = 0;
    EXPECT_TRUE(m_pGame->SwapItemPersonalInventory(0, 7, &pCursor, &strError, 0xFFFF, FALSE));
    EXPECT_EQ(ItemsName(pCursor), "ZZJUNK");
    EXPECT_EQ(pMember->m_equipment.m_items[7], nullptr); // the controller changes it
    ASSERT_EQ(net.m_aSends.size(), 1u);
    const std::vector<BYTE>& request = net.m_aSends[0].message;
    EXPECT_EQ(net.m_aSends[0].sName, "Host");
    ASSERT_EQ(request.size(), 30u + 6u);
    EXPECT_EQ(std::vector<BYTE>(request.begin(), request.begin() + 19),
        std::vector<BYTE>({ 0xFF, 'I', 'R', 'P', 3, 0, 0, 0, 44, 0, 0, 0, 7, 0, 0xFF, 0xFF, 1, 6, 'Z' }));

    // The controller goes during the wait: FALSE, no text, the cursor item kept.
    net.m_fnOnPeek = [&net]() { net.SetPlayer(0, 3, "Host", FALSE); };
    EXPECT_FALSE(m_pGame->SwapItemBackpack(0, &pCursor, 20, &strError, 0xFFFF, FALSE, FALSE));
    EXPECT_EQ(strError, ITEMS_NONE);
    EXPECT_EQ(ItemsName(pCursor), "ZZJUNK");
    PlHookSleep(FALSE);
    delete pCursor;
}

// Container exchanges: a split, a swap that hands the slot's item to the cursor, an append, slots
// outside the container refused to an empty hand, an item put past the last slot appended.
TEST_F(COmnGameItemsTest, ContainerSlotsSplitSwapAppendAndRefuseOutsideSlots)
{
    CGameArea* pArea = m_fx.Area();
    ASSERT_NE(pArea, nullptr);
    CGameContainer* pBox = CGameContainer::CreatePile(pArea, CRect(32, 24, 49, 37));
    ASSERT_NE(pBox, nullptr);
    pBox->m_lstItems.AddTail(ItemExchangeFixture::Item("ZZARROW", 20));
    pBox->m_lstItems.AddTail(ItemExchangeFixture::Item("ZZRING"));
    STRREF strError = 0;
    CItem* pCursor = nullptr;
    ASSERT_TRUE(m_pGame->SwapItemContainer(pBox->m_id, 0, &pCursor, &strError, 4, FALSE));
    EXPECT_EQ(pCursor->GetUsageCount(0), 4);
    EXPECT_EQ(pBox->PeekItem(0)->GetUsageCount(0), 16);
    delete pCursor;

    pCursor = ItemExchangeFixture::Item("ZZAMUL");
    ASSERT_TRUE(m_pGame->SwapItemContainer(pBox->m_id, 1, &pCursor, &strError, 0xFFFF, FALSE));
    EXPECT_EQ(ItemsName(pCursor), "ZZRING");
    EXPECT_EQ(ItemsName(pBox->PeekItem(1)), "ZZAMUL");
    ASSERT_TRUE(m_pGame->SwapItemContainer(pBox->m_id, 0x7FFF, &pCursor, &strError, 0xFFFF, FALSE));
    EXPECT_EQ(pCursor, nullptr);
    EXPECT_EQ(ItemsName(pBox->PeekItem(2)), "ZZRING");
    EXPECT_EQ(m_pGame->GetContainerItemCount(pBox->m_id), 3);

    for (SHORT nSlot : { static_cast<SHORT>(3), static_cast<SHORT>(-1), static_cast<SHORT>(0x7FFF) }) {
        pCursor = nullptr;
        EXPECT_FALSE(m_pGame->SwapItemContainer(pBox->m_id, nSlot, &pCursor, &strError, 1, FALSE)) << nSlot;
        EXPECT_EQ(strError, 9374u) << nSlot;
    }
    pCursor = nullptr;
    EXPECT_FALSE(m_pGame->SwapItemContainer(pBox->m_id, 0, &pCursor, &strError, 0, FALSE));
    EXPECT_EQ(pBox->PeekItem(0)->GetUsageCount(0), 16);
    // An item dropped on a slot past the last (a ground slot below a pile's items) is added
    // after them, the hand left empty.
    pCursor = ItemExchangeFixture::Item("ZZJUNK");
    ASSERT_TRUE(m_pGame->SwapItemContainer(pBox->m_id, 5, &pCursor, &strError, 1, FALSE));
    EXPECT_EQ(pCursor, nullptr);
    EXPECT_EQ(ItemsName(pBox->PeekItem(3)), "ZZJUNK");
    EXPECT_EQ(m_pGame->GetContainerItemCount(pBox->m_id), 4);
}

// The ground pile at a creature: the one under it, or a new one centred on its search cell.
TEST_F(COmnGameItemsTest, GroundPileIsFoundOrMadeOnTheSearchCellCentre)
{
    CGameArea* pArea = m_fx.Area();
    ASSERT_NE(pArea, nullptr);
    CGameSprite* pMember = m_fx.Member();
    pMember->m_pArea = pArea;
    pMember->m_pos = CPoint(100, 50);
    const LONG idPile = m_pGame->GetGroundPile(pMember->m_id);
    ASSERT_NE(idPile, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(m_pGame->GetContainerType(idPile), CGameContainer::TYPE_PILE);
    CGameObject* pObject = nullptr;
    ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(idPile, CGameObjectArray::THREAD_ASYNCH, &pObject, 0),
        CGameObjectArray::SUCCESS);
    CGameContainer* pPile = static_cast<CGameContainer*>(pObject);
    EXPECT_EQ(pPile->m_pos, CPoint(104, 54));
    EXPECT_EQ(pPile->m_rBounding, CRect(96, 48, 113, 61));
    m_pGame->m_cObjectArray.ReleaseShare(idPile, CGameObjectArray::THREAD_ASYNCH, 0);
    EXPECT_EQ(m_pGame->GetContainerType(9999), 0xFFFF);
    pMember->m_pArea = nullptr;
}

// The game loop is shown the slot's own item; the render path a copy of it that lives until the
// render path's next update, so that an item the game loop merges or drops meanwhile is never
// read after it is gone.
TEST_F(COmnGameItemsTest, TheRenderPathIsShownACopyOfTheSlotsItem)
{
    CGameSprite* pMember = m_fx.Member();
    CItem* pOwn = ItemExchangeFixture::Item("ZZARROW", 7);
    pMember->m_equipment.m_items[18] = pOwn;
    m_pGame->DestroyDisposableItems();
    struct {
        BYTE nThread;
        BOOL bOwn;
    } const aCases[] = { { CGameObjectArray::THREAD_ASYNCH, TRUE }, { CGameObjectArray::THREAD_SYNCH, FALSE } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.nThread));
        CItem* pShown = nullptr;
        STRREF strName = 0;
        CResRef icon;
        CResRef resRef;
        WORD nCount = 0;
        const LONG nDisposed = m_pGame->m_nDisposableItems.load();
        m_pGame->GetInventoryItemInfo(0, 18, &pShown, &strName, icon, resRef, &nCount, c.nThread);
        ASSERT_NE(pShown, nullptr);
        EXPECT_EQ(pShown == pOwn, c.bOwn);
        EXPECT_EQ(pShown->GetResRef(), pOwn->GetResRef());
        EXPECT_EQ(nCount, 7);
        EXPECT_EQ(m_pGame->m_nDisposableItems.load(), nDisposed + (c.bOwn ? 0 : 1));
        m_pGame->DestroyDisposableItems();
        EXPECT_EQ(m_pGame->m_nDisposableItems.load(), 0);
        EXPECT_EQ(pMember->m_equipment.m_items[18], pOwn);
    }
}

// The render path asks usability and slot information (THREAD_SYNCH) and deletes the disposable
// items while the game loop swaps rings and merges arrows, handing merged-away stacks over.
TEST_F(COmnGameItemsTest, RenderThreadChecksAndDisposalsWhileTheGameLoopSwaps)
{
    CGameSprite* pMember = m_fx.Member();
    pMember->m_equipment.m_items[7] = ItemExchangeFixture::Item("ZZRING");
    pMember->m_equipment.m_items[18] = ItemExchangeFixture::Item("ZZARROW", 1);
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<int> nChecks { 0 };
    std::thread render([&]() {
        CItem* pOwn = ItemExchangeFixture::Item("ZZHELM");
        while (!bStop.load()) {
            STRREF strError = 0;
            m_pGame->CheckItemUsable(0, pOwn, &strError, FALSE);
            CItem* pShown = nullptr;
            STRREF strName = 0;
            CResRef icon;
            CResRef resRef;
            WORD nCount = 0;
            m_pGame->GetInventoryItemInfo(
                0, 18, &pShown, &strName, icon, resRef, &nCount, CGameObjectArray::THREAD_SYNCH);
            m_pGame->DestroyDisposableItems();
            nChecks++;
        }
        delete pOwn;
    });
    for (int nRound = 0; nRound < 200 || (nChecks.load() < 20 && nRound < 1000000); nRound++) {
        CItem* pCursor = nullptr;
        STRREF strError = 0;
        const SHORT nFrom = nRound % 2 == 0 ? 7 : 8;
        const BOOL bOut = m_pGame->SwapItemPersonalInventory(0, nFrom, &pCursor, &strError, 0xFFFF, FALSE);
        const BOOL bIn = m_pGame->SwapItemPersonalInventory(
            0, static_cast<SHORT>(15 - nFrom), &pCursor, &strError, 0xFFFF, FALSE);
        CItem* pArrow = ItemExchangeFixture::Item("ZZARROW", 1);
        const BOOL bMerged = m_pGame->SwapItemBackpack(0, &pArrow, 18, &strError, 0xFFFF, FALSE, FALSE);
        EXPECT_TRUE(bOut && bIn && bMerged && pCursor == nullptr && pArrow == nullptr) << nRound;
        if (!(bOut && bIn && bMerged && pCursor == nullptr && pArrow == nullptr)) {
            delete pCursor;
            delete pArrow;
            break;
        }
        CGameObject* pObject = nullptr;
        BYTE nAccess = CGameObjectArray::SHARED;
        while (nAccess == CGameObjectArray::SHARED || nAccess == CGameObjectArray::DENIED) {
            nAccess = m_pGame->m_cObjectArray.GetDeny(pMember->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        }
        EXPECT_EQ(nAccess, CGameObjectArray::SUCCESS);
        pMember->m_equipment.m_items[18]->SetUsageCount(0, 1);
        m_pGame->m_cObjectArray.ReleaseDeny(pMember->m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    bStop = TRUE;
    render.join();
    m_pGame->DestroyDisposableItems();
    EXPECT_EQ(m_pGame->m_nDisposableItems.load(), 0);
}

// ---- animation parts and the path-search level ----

namespace {

// An animation whose parts are named after their number ("ZZP" and two hex digits) and whose
// equipment part 0x10 has a palette; the body and the others have none.
class PartsAnimation : public CAnimationBase {
public:
    PartsAnimation()
        : m_palette(1)
    {
    }
    CVidPalette* GetPartPalette(BYTE part) override { return part == 0x10 ? &m_palette : nullptr; }
    CString GetPartResRef(BYTE part) override
    {
        CString s;
        s.Format("ZZP%02X", part);
        return s;
    }
    CVidPalette m_palette;
};

} // namespace

// The member's animation answers for its parts by portrait; a portrait without a member (or out of
// range) gives an empty name and no palette.
TEST_F(COmnGameItemsTest, AnimationPartsByPortrait)
{
    m_fx.Member();
    CGameSprite* pSecond = m_fx.Member();
    PartsAnimation* pAnimation = new PartsAnimation();
    pSecond->SetAnimation(pAnimation);
    const struct {
        SHORT nPortrait;
        BYTE nPart;
        const char* szResRef;
        BOOL bPalette;
    } cases[] = {
        { 1, 0x00, "ZZP00", FALSE },
        { 1, 0x10, "ZZP10", TRUE },
        { 1, 0x30, "ZZP30", FALSE },
        { 0, 0x10, "", FALSE }, // the member's own animation has no parts
        { 2, 0x10, "", FALSE },
        { -1, 0x10, "", FALSE },
        { 6, 0x10, "", FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nPortrait) + " " + std::to_string(c.nPart));
        CResRef out("ZZOLD");
        m_pGame->GetAnimationPartResRef(c.nPortrait, out, c.nPart);
        EXPECT_EQ(std::string(out.GetTerminated().c_str()), c.szResRef);
        EXPECT_EQ(m_pGame->GetAnimationPartPalette(c.nPortrait, c.nPart), c.bPalette ? &pAnimation->m_palette : nullptr);
    }
}

// The active screen's path-search level scales the first budget of each pair of a new path-search
// request: (level + 1) tenths below 9, whole from 9; the limits stay. Without an active screen
// the level is 0.
TEST_F(COmnGameItemsTest, SearchNodeLevelScalesANewRequestsFirstBudgets)
{
    const LONG nQuarter = CPathSearch::GetNodeQuarter();
    const LONG nTenth = CPathSearch::GetNodeTenth();
    CEngine* pOldActive = g_pTessel->m_pActiveEngine;
    g_pTessel->m_pActiveEngine = nullptr;
    EXPECT_EQ(COmnGame::GetSearchNodeLevel(), 0);
    EXPECT_EQ(CSearchRequest().m_nMinNodes, nQuarter / 10);
    // A screen of the test's own active, on a video mode of its own.
    CEngine engine;
    CEngine* pEngine = &engine;
    CVidMode mode;
    CVidMode* pOldMode = pEngine->pVidMode;
    pEngine->pVidMode = &mode;
    g_pTessel->m_pActiveEngine = pEngine;
    CVidMode* pMode = &mode;
    const struct {
        BYTE nLevel;
        LONG nFirst;
        LONG nFirstBack;
    } cases[] = {
        { 0, nQuarter / 10, nTenth / 10 },
        { 4, 5 * nQuarter / 10, 5 * nTenth / 10 },
        { 8, 9 * nQuarter / 10, 9 * nTenth / 10 },
        { 9, nQuarter, nTenth },
        { 200, nQuarter, nTenth },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nLevel));
        pMode->m_nUserValue = c.nLevel;
        EXPECT_EQ(COmnGame::GetSearchNodeLevel(), c.nLevel);
        const CSearchRequest request;
        EXPECT_EQ(request.m_nMinNodes, c.nFirst);
        EXPECT_EQ(request.m_nMaxNodes, CPathSearch::GetNodeSetting());
        EXPECT_EQ(request.m_nMinNodesBack, c.nFirstBack);
        EXPECT_EQ(request.m_nMaxNodesBack, CPathSearch::GetNodeHalf());
    }
    pEngine->pVidMode = pOldMode;
    g_pTessel->m_pActiveEngine = pOldActive;
}
