// CScreenStore on the store test bed (StoreVisitFixture.h): visits, popups, trading, services and
// the threads.
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CItem.h"
#include "CMessageSetTrigger.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CScreenWorld.h"
#include "ErrLogCapture.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CStoWriter.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ItemPresets.h"
#include "PartyFixture.h"
#include "StoreScreenFixture.h"
#include "stream/CWriteStream.h"
#include "win32/VirtualKeys.h"

#include "StoreVisitFixture.h"

namespace {

// The visit by store type and flags: the first panel, the bottom buttons, the portraits, and the
// refusals of stores without panels.
TEST_F(CScreenStoreTest, VisitOpensTheFirstPanelAndTheBottomButtonsByType)
{
    int n = 0;
    for (const auto& c : VISIT_CASES) {
        SCOPED_TRACE(c.szCase);
        const std::string sName = "ZZVIS" + std::to_string(n++);
        m_pApp->m_pActiveEngine = m_pWorld.get();
        CTestCallLog::Clear();
        ErrLogCapture log;
        Open(sName.c_str());
        EXPECT_EQ(m_pStore->m_bStoreOpen, c.bOpens);
        if (c.bOpens) {
            EXPECT_EQ(m_pStore->GetMainPanelId(), c.nFirst);
        }
        for (int b = 0; b < 4; b++) {
            EXPECT_EQ(m_pStore->GetBottomButtonPanel(b), c.aButtons[b]) << "button " << b;
        }
        if (c.bOpens) {
            EXPECT_EQ(m_pApp->m_pActiveEngine, m_pStore.get());
            EXPECT_EQ(m_pStore->m_cUIManager.GetPanel(1)->IsActive(), c.bPortraits);
        } else {
            EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get());
            // One log line names the refused store.
            const std::string sText = log.LogText();
            const std::string sLine = "CScreenStore: " + sName + " store file is of type";
            const size_t nAt = sText.find(sLine);
            EXPECT_NE(nAt, std::string::npos) << sText;
            EXPECT_EQ(sText.find(sLine, nAt + 1), std::string::npos) << sText;
        }
        m_pWorld->StopStore();
        m_pStore->m_pMainPanel = nullptr;
    }
}

// Popups take Enter and Escape; without a popup Escape leaves to the world and the visit's store
// is written back into the temporary folder; a bag store pauses the game and gives the pause
// back, an ordinary store unpauses; in a bag store only the customer may trade.
TEST_F(CScreenStoreTest, PopupsKeysLeavingPauseAndWriteBack)
{
    m_pWorld->m_bPaused.store(1);
    Open("ZZSHOP1");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    EXPECT_TRUE(m_pStore->IsCharacterAvailable(0));
    EXPECT_TRUE(m_pStore->IsCharacterAvailable(1));
    for (BYTE nKey : { static_cast<BYTE>(VK_RETURN), static_cast<BYTE>(VK_ESCAPE) }) {
        m_pStore->ShowError(11047);
        EXPECT_EQ(TopPopup(), CScreenStore::PANEL_ERROR1);
        EXPECT_FALSE(m_pStore->m_pMainPanel->IsActive());
        Key('2');
        EXPECT_EQ(m_pStore->GetSelectedCharacter(), 0) << "portrait keys wait for the popup";
        Key(nKey);
        EXPECT_EQ(TopPopup(), 0xFFFFFFFFu);
        EXPECT_EQ(m_pApp->m_pActiveEngine, m_pStore.get()) << "the key acted on the popup only";
        EXPECT_TRUE(Played("GAM_04"));
    }
    // The party buys one potion; Escape leaves; the store file holds two.
    Gold() = 100;
    m_pStore->SelectStoreItem(0, TRUE);
    m_pStore->UpdateStoreCost();
    m_pStore->BuyItems();
    Key(VK_ESCAPE);
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get());
    EXPECT_FALSE(m_pStore->m_bStoreOpen);
    EXPECT_EQ(m_pWorld->m_bPaused.load(), 0) << "an ordinary store unpauses";
    CStore written;
    std::ifstream f(m_sTemp + "/ZZSHOP1.STO", std::ios::binary);
    std::vector<BYTE> aBytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(written.UnmarshalBytes(aBytes.data(), static_cast<DWORD>(aBytes.size())));
    EXPECT_EQ(written.GetItemCount(0), 2u);

    // A bag store: the game pauses while it is up and gets its pause back; only the customer
    // trades; a bag opened without writing back leaves no file.
    m_pWorld->m_bPaused.store(0);
    Open("ZZBAG1", 1);
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    EXPECT_EQ(m_pWorld->m_bPaused.load(), 1);
    EXPECT_FALSE(m_pStore->IsCharacterAvailable(0));
    EXPECT_TRUE(m_pStore->IsCharacterAvailable(1));
    ASSERT_TRUE(m_pStore->OpenBag(CResRef("ZZINNER")));
    m_pStore->CloseBag(FALSE);
    EXPECT_FALSE(std::filesystem::exists(m_sTemp + "/ZZINNER.STO"));
    EXPECT_FALSE(m_pStore->OpenBag(CResRef("ZZSHOP1"))) << "a bag whose store is no bag";
    EXPECT_EQ(m_pStore->GetBag(), nullptr);
    m_pStore->LeaveToWorld();
    EXPECT_EQ(m_pWorld->m_bPaused.load(), 0) << "the pause found on arrival";
    EXPECT_TRUE(std::filesystem::exists(m_sTemp + "/ZZBAG1.STO"));
}

// The console opens stores without a proprietor or customer: the customer becomes the selection's
// leader, else the first portrait; the store is where that member stands.
TEST_F(CScreenStoreTest, ConsoleVisitTakesThePartysMember)
{
    m_pWorld->StartStore(CAIObjectType(), CAIObjectType(), CResRef("ZZSHOP1"), TRUE, TRUE, TRUE);

    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    EXPECT_EQ(m_pStore->m_cAICustomer.GetInstance(), m_pThief->m_id);
    EXPECT_EQ(m_pStore->GetSelectedCharacter(), 0);
    EXPECT_TRUE(m_pStore->IsCharacterAvailable(1));
    Gold() = 100;
    m_pStore->SelectStoreItem(0, TRUE);
    m_pStore->UpdateStoreCost();
    m_pStore->BuyItems();
    EXPECT_EQ(CountInBackpack(m_pThief, "DMPOTN"), 1);
}

// Buying, selling and stealing: gold reckoned over the whole selection, the backpack's room,
// infinite stock, stolen goods, the theft chance and the quantity popup's bounds.
TEST_F(CScreenStoreTest, TradingCommits)
{
    Open("ZZSHOP2");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    ASSERT_EQ(m_pStore->GetNumStoreItems(), 3);
    CScreenStoreItem potion;
    m_pStore->GetStoreItem(0, potion);
    const DWORD nUnit = potion.m_nSingleValue;
    ASSERT_GT(nUnit, 0u);
    CScreenStoreItem arrows;
    m_pStore->GetStoreItem(1, arrows);
    EXPECT_EQ(arrows.m_nMaxCount, 16u) << "infinite stock: 16 a purchase";
    EXPECT_EQ(arrows.m_nStoreCount, 0xFFFFu);

    const struct {
        const char* szCase;
        DWORD nGold;
        DWORD nCount;
        int nFree;
        int nBought;
        DWORD nError;
    } aBuys[] = {
        { "gold for three, three bought", 3 * nUnit, 3, 16, 3, 0xFFFFFFFF },
        { "gold for two, refused", 3 * nUnit - 1, 3, 16, 0, CScreenStore::PANEL_ERROR1 },
        { "one free slot, two selected: one bought", 10 * nUnit, 2, 1, 1, 0xFFFFFFFF },
    };
    for (const auto& c : aBuys) {
        SCOPED_TRACE(c.szCase);
        FillBackpack(m_pThief, c.nFree);
        m_pStore->SelectMainPanel(CScreenStore::PANEL_BUYSELL);
        Gold() = c.nGold;
        m_pStore->SelectStoreItem(0, TRUE);
        m_pStore->SetStoreItemCount(0, c.nCount);
        m_pStore->UpdateStoreCost();
        m_pStore->GetStoreItem(0, potion);
        EXPECT_EQ(potion.m_nValue, c.nCount * nUnit) << "value = count x unit";
        // A selection with its count survives a rebuild (a store change from elsewhere).
        m_pStore->UpdateStoreItems();
        m_pStore->GetStoreItem(0, potion);
        EXPECT_TRUE(potion.m_bSelected);
        EXPECT_EQ(potion.m_nCount, c.nCount);
        const DWORD nStockBefore = m_pStore->GetStore()->GetItemCount(0);
        m_pStore->BuyItems();
        EXPECT_EQ(CountInBackpack(m_pThief, "DMPOTN"), c.nBought);
        EXPECT_EQ(Gold(), c.nGold - c.nBought * nUnit);
        EXPECT_EQ(m_pStore->GetStore()->GetItemCount(0), nStockBefore - c.nBought);
        EXPECT_EQ(TopPopup(), c.nError);
        if (c.nError != 0xFFFFFFFF) {
            m_pStore->OnPopupDone();
        }
        m_pStore->GetStoreItem(0, potion);
        EXPECT_FALSE(potion.m_bSelected && c.nBought > 0);
    }

    // Selling: a stolen item stops the sale after the earlier ones, whose gold is paid and whose
    // sound plays.
    ClearBackpack(m_pThief);
    Backpack(m_pThief, 0) = new CItem(CResRef("DMSWORD"), 0, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    Backpack(m_pThief, 1)
        = new CItem(CResRef("DMSWORD"), 0, 0, 0, 0, CItem::FLAG_IDENTIFIED | CScreenStore::ITEM_FLAG_STOLEN);
    m_pStore->SelectMainPanel(CScreenStore::PANEL_BUYSELL);
    ASSERT_EQ(m_pStore->GetNumGroupItems(), 2);
    CScreenStoreItem sword;
    m_pStore->GetGroupItem(0, sword);
    Gold() = 0;
    s_aSounds.clear();
    m_pStore->SelectAllGroupItems(TRUE);
    m_pStore->UpdateGroupCost();
    m_pStore->SellItems();
    EXPECT_EQ(TopPopup(), CScreenStore::PANEL_ERROR1);
    EXPECT_EQ(m_pStore->m_strErrorText, 20644u);
    EXPECT_EQ(Gold(), sword.m_nSingleValue);
    EXPECT_EQ(CountInBackpack(m_pThief, "DMSWORD"), 1);
    EXPECT_TRUE(Played("ACT_03D"));
    m_pStore->OnPopupDone();

    // The theft chance.
    const struct {
        int nSkill;
        int nDifficulty;
        int nChance;
    } aChances[] = { { 50, 50, 0 }, { 40, 50, 0 }, { 100, 100, 0 }, { 120, 100, 0 }, { 80, 30, 50 } };
    for (const auto& c : aChances) {
        EXPECT_EQ(CScreenStore::GetStealChance(c.nSkill, c.nDifficulty), c.nChance)
            << c.nSkill << " against " << c.nDifficulty;
    }

    // The quantity popup never goes above the units available, and 0 leaves it as it was.
    CScreenStoreItem swords;
    m_pStore->GetStoreItem(2, swords);
    const INT nMax = static_cast<INT>(swords.m_nMaxCount);
    ASSERT_GE(nMax, 2);
    m_pStore->OpenQuantityPopup(2, TRUE);
    EXPECT_EQ(TopPopup(), CScreenStore::PANEL_QUANTITY);
    for (int n = 0; n < nMax + 3; n++) {
        m_pStore->IncrementQuantity();
    }
    EXPECT_EQ(m_pStore->m_nQuantity, nMax);
    m_pStore->OnQuantityEdited(CString("0"));
    EXPECT_EQ(m_pStore->m_nQuantity, nMax);
    m_pStore->OnQuantityEdited(CString(std::to_string(nMax + 1).c_str()));
    EXPECT_EQ(m_pStore->m_nQuantity, nMax);
    m_pStore->OnQuantityEdited(CString("1"));
    EXPECT_EQ(m_pStore->m_nQuantity, 1);
    m_pStore->DecrementQuantity();
    EXPECT_EQ(m_pStore->m_nQuantity, 1);
    m_pStore->OnPopupDone();
    m_pStore->GetStoreItem(2, swords);
    EXPECT_TRUE(swords.m_bSelected);
    EXPECT_EQ(swords.m_nCount, 1u);
}

// On the host of a session the screen's trades reach the held server store, the working copy
// that the other machines' demands read and that is written back when the last demand goes: a
// purchase takes its units from it, a sale adds the item to it.
TEST_F(CScreenStoreTest, OnTheHostTradesReachTheHeldServerStore)
{
    CNetwork& net = m_pApp->cNetwork;
    net.m_bSessionOpen = TRUE;
    net.m_bSessionHosting = TRUE;
    Open("ZZSHOP2");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    CStore* pHeld = m_pGame->GetServerStore(CResRef("ZZSHOP2"));
    ASSERT_NE(pHeld, nullptr);
    ASSERT_NE(pHeld, m_pStore->GetStore());
    auto held = [&](const char* szItem) {
        const INT n = pHeld->FindItem(CResRef(szItem), FALSE, FALSE);
        return n < 0 ? 0u : pHeld->GetItemCount(n);
    };
    const DWORD nPotions = held("DMPOTN");
    const DWORD nSwords = held("DMSWORD");
    ASSERT_GE(nPotions, 2u);

    CScreenStoreItem potion;
    m_pStore->GetStoreItem(0, potion);
    FillBackpack(m_pThief, 16);
    Gold() = 10 * potion.m_nSingleValue;
    m_pStore->SelectMainPanel(CScreenStore::PANEL_BUYSELL);
    m_pStore->SelectStoreItem(0, TRUE);
    m_pStore->SetStoreItemCount(0, 2);
    m_pStore->UpdateStoreCost();
    m_pStore->BuyItems();
    ASSERT_EQ(CountInBackpack(m_pThief, "DMPOTN"), 2);
    EXPECT_EQ(held("DMPOTN"), nPotions - 2);

    ClearBackpack(m_pThief);
    Backpack(m_pThief, 0) = new CItem(CResRef("DMSWORD"), 0, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    m_pStore->SelectMainPanel(CScreenStore::PANEL_BUYSELL);
    m_pStore->SelectAllGroupItems(TRUE);
    m_pStore->UpdateGroupCost();
    m_pStore->SellItems();
    ASSERT_EQ(CountInBackpack(m_pThief, "DMSWORD"), 0);
    EXPECT_EQ(held("DMSWORD"), nSwords + 1);

    m_pStore->StopStore();
    EXPECT_EQ(m_pGame->GetServerStore(CResRef("ZZSHOP2")), nullptr) << "the last demand released";
    net.m_bSessionOpen = FALSE;
    net.m_bSessionHosting = FALSE;
}

// Bag stores: bags in the backpack are left out of the list but take their room; stackable stock
// allows 16 stacks; buying into an open bag allows 999.
TEST_F(CScreenStoreTest, BagStoreLimits)
{
    Backpack(m_pFighter, 0) = new CItem(CResRef("DMBAG"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    Backpack(m_pFighter, 1) = new CItem(CResRef("DMGEM"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    Open("ZZBAG2", 1);
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    EXPECT_EQ(m_pStore->GetNumGroupItems(), 1);
    EXPECT_EQ(m_pStore->m_nSkippedBags, 1);
    CScreenStoreItem arrows;
    m_pStore->GetStoreItem(0, arrows);
    EXPECT_EQ(arrows.m_nMaxCount, 16u * 40u);
    FillBackpack(m_pFighter, 0);
    delete Backpack(m_pFighter, 0);
    Backpack(m_pFighter, 0) = new CItem(CResRef("DMBAG"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    delete Backpack(m_pFighter, 15);
    Backpack(m_pFighter, 15) = nullptr;
    m_pStore->UpdateGroupItems();
    m_pStore->SelectStoreItem(0, TRUE);
    EXPECT_TRUE(m_pStore->IsBuyEnabled()) << "14 items, one bag, one free slot";
    m_pStore->SetStoreItemCount(0, 41);
    EXPECT_FALSE(m_pStore->IsBuyEnabled()) << "two stacks do not fit";

    m_pStore->StopStore();
    Open("ZZSHOP3", 1);
    ASSERT_TRUE(m_pStore->OpenBag(CResRef("ZZINNER")));
    m_pStore->UpdateStoreItems();
    m_pStore->GetStoreItem(0, arrows);
    EXPECT_EQ(arrows.m_nMaxCount, 999u);

    // Buying into an open bag costs the shop's price less what the bag pays for the item (never
    // below nothing): the potion, which the bag (buying at 50 %) would take for 10.
    m_pStore->StopStore();
    Open("ZZSHOP2", 1);
    m_pStore->UpdateStoreItems();
    CScreenStoreItem potion;
    m_pStore->GetStoreItem(0, potion);
    ASSERT_NE(potion.m_pItem, nullptr);
    ASSERT_EQ(potion.m_pItem->GetResRef(), CResRef("DMPOTN"));
    const DWORD nShopPrice = potion.m_nSingleValue;
    ASSERT_TRUE(m_pStore->OpenBag(CResRef("ZZINNER")));
    m_pStore->UpdateStoreItems();
    m_pStore->GetStoreItem(0, potion);
    ASSERT_NE(potion.m_pItem, nullptr);
    const DWORD nBagPays = m_pStore->GetBag()->GetBuyPrice(*potion.m_pItem);
    EXPECT_EQ(nBagPays, 10u);
    EXPECT_EQ(potion.m_nSingleValue, nShopPrice > nBagPays ? nShopPrice - nBagPays : 0u);
    EXPECT_EQ(potion.m_nValue, potion.m_nSingleValue * potion.m_nCount);
    m_pStore->CloseBag(FALSE);
    m_pStore->UpdateStoreItems();
    m_pStore->GetStoreItem(0, potion);
    EXPECT_EQ(potion.m_nSingleValue, nShopPrice);
}

// Services: identification priced over the selection, temple prices by the member's level and the
// spells that apply, a drink when too drunk, rooms at exactly their price, donations and the
// reputation threshold.
TEST_F(CScreenStoreTest, Services)
{
    Backpack(m_pThief, 0) = new CItem(CResRef("DMSWORD"), 0, 0, 0, 0, 0);
    Backpack(m_pThief, 1) = new CItem(CResRef("DMGEM"), 0, 0, 0, 0, 0);
    Open("ZZTEMPLE");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);

    // Raise dead for a level-10 member, resurrection at 150 %.
    m_pStore->SelectMainPanel(CScreenStore::PANEL_HEAL);
    CScreenStoreItem cure;
    m_pStore->GetSpellItem(0, cure);
    EXPECT_EQ(cure.m_nValue, 1001u);
    m_pStore->GetSpellItem(1, cure);
    EXPECT_EQ(cure.m_nValue, 1501u);

    // Which spells apply.
    const struct {
        const char* szSpell;
        SHORT nHitPoints;
        BOOL bDead;
        BOOL bApplies;
    } aSpells[] = {
        { "SPPR103", 10, FALSE, FALSE },
        { "SPPR103", 9, FALSE, TRUE },
        { "SPPR401", 2, FALSE, FALSE },
        { "SPPR401", 1, FALSE, TRUE },
        { "SPPR504", 10, FALSE, FALSE },
        { "SPPR504", 0, TRUE, TRUE },
        { "SPPR712", 0, TRUE, TRUE },
        { "SPPR999", 0, TRUE, FALSE },
        { "SPPR999", 10, FALSE, TRUE },
    };
    for (const auto& c : aSpells) {
        SCOPED_TRACE(c.szSpell);
        m_pFighter->GetActiveStats()->m_nMaxHitPoints = 10;
        m_pFighter->m_baseStats.m_hitPoints = c.nHitPoints;
        m_pFighter->GetActiveStats()->m_generalState = c.bDead ? 0x800 : 0;
        EXPECT_EQ(m_pStore->IsSpellApplicable(1, CResRef(c.szSpell)), c.bApplies);
    }
    m_pFighter->GetActiveStats()->m_generalState = 0;
    m_pFighter->m_baseStats.m_hitPoints = 10;

    // Identification of two items costs 60: 59 gold refuses and identifies nothing.
    m_pStore->SelectMainPanel(CScreenStore::PANEL_IDENTIFY);
    ASSERT_EQ(m_pStore->GetNumIdentifyItems(), 2);
    m_pStore->SelectAllIdentifyItems(TRUE);
    m_pStore->UpdateIdentifyCost();
    Gold() = 59;
    m_pStore->IdentifyItems();
    EXPECT_EQ(TopPopup(), CScreenStore::PANEL_ERROR1);
    EXPECT_EQ(m_pStore->m_strErrorText, 11050u);
    EXPECT_EQ(Backpack(m_pThief, 0)->GetFlags() & CItem::FLAG_IDENTIFIED, 0u);
    m_pStore->OnPopupDone();
    Gold() = 60;
    m_pStore->IdentifyItems();
    EXPECT_EQ(Gold(), 0u);
    EXPECT_NE(Backpack(m_pThief, 1)->GetFlags() & CItem::FLAG_IDENTIFIED, 0u);

    // Donations: a gift of the reputation row's threshold raises the reputation, one below does
    // not, and a threshold of 0 never does.
    m_pStore->SelectMainPanel(CScreenStore::PANEL_DONATE);
    const struct {
        SHORT nReputation;
        INT nGift;
        BOOL bRaised;
    } aGifts[] = { { 100, 999, FALSE }, { 100, 1000, TRUE }, { 50, 5000, FALSE } };
    for (const auto& c : aGifts) {
        SCOPED_TRACE(c.nGift);
        m_pGame->m_nReputation = c.nReputation;
        Gold() = static_cast<DWORD>(c.nGift);
        m_pStore->OnDonationEdited(CString(std::to_string(c.nGift).c_str()));
        EXPECT_EQ(m_pStore->m_nDonation, c.nGift);
        m_pStore->Donate();
        EXPECT_EQ(Gold(), 0u);
        EXPECT_EQ(m_pGame->m_nReputation != c.nReputation, c.bRaised);
        EXPECT_TRUE(Played("ACT_03"));
    }
    Gold() = 10;
    m_pStore->OnDonationEdited(CString("0"));
    EXPECT_FALSE(m_pStore->IsDonateEnabled());
}

// Rooms at exactly their price, and a drink at the most the member can take.
TEST_F(CScreenStoreTest, RoomsAndDrinks)
{
    Open("ZZINN");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    EXPECT_EQ(m_pStore->m_nRoomType, 2) << "the first room kind the inn offers";
    EXPECT_EQ(m_pStore->GetRoomCost(), 20u);
    m_pApp->m_bConfirmQuestions = 0;
    Gold() = 19;
    m_pStore->RentRoom();
    EXPECT_EQ(m_pStore->m_strErrorText, 11051u);
    m_pStore->OnPopupDone();
    Gold() = 20;
    const DWORD nBefore = m_pGame->m_worldTime.m_gameTime.load();
    m_pStore->RentRoom();
    EXPECT_EQ(Gold(), 0u);
    EXPECT_EQ(m_pStore->m_nRoomType, 0);
    // One round of eight hours at the room's price.
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load() - nBefore, 36000u);

    m_pStore->SelectMainPanel(CScreenStore::PANEL_DRINKS);
    const struct {
        BYTE nIntoxication;
        DWORD nGoldAfter;
    } aDrinks[] = { { 0, 7 }, { 49, 7 }, { 50, 10 }, { 60, 10 } };
    for (const auto& c : aDrinks) {
        SCOPED_TRACE(static_cast<int>(c.nIntoxication));
        m_pThief->m_baseStats.m_intoxication = c.nIntoxication;
        m_pThief->m_baseStats.m_CONBase = 1;
        m_pThief->GetActiveStats()->m_nCON = 1;
        Gold() = 10;
        m_pStore->BuyDrink(0);
        EXPECT_EQ(Gold(), c.nGoldAfter);
    }

    // The inn's rumours: a drink of chance 0 never tells one and leaves the cycle alone; a drink
    // of chance 100 tells one, the first of a visit at random, the next ones in order, wrapping
    // after the third.
    auto Drink = [&](LONG nDrink) {
        m_pThief->m_baseStats.m_intoxication = 0;
        Gold() = 10;
        m_pStore->BuyDrink(nDrink);
        EXPECT_EQ(Gold(), 7u);
        return m_pStore->m_nTavernRumour;
    };
    EXPECT_EQ(Drink(0), -1);
    const INT nFirst = Drink(1);
    EXPECT_GE(nFirst, 1);
    EXPECT_LE(nFirst, 3);
    for (INT k = 1; k <= 4; k++) {
        EXPECT_EQ(Drink(1), (nFirst + k - 1) % 3 + 1) << k;
    }
    const INT nLast = m_pStore->m_nTavernRumour;
    EXPECT_EQ(Drink(0), nLast);
}

} // namespace

namespace {

// The store's commits and list rebuilds on the game-loop thread while the main thread draws the
// screen: run under ThreadSanitizer with the threaded tests.
class CScreenStoreThreadTest : public CScreenStoreTest { };

TEST_F(CScreenStoreThreadTest, CommitsAndRebuildsWhileTheScreenDraws)
{
    Open("ZZSHOP2");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    Gold() = 1000000;
    std::atomic<bool> bDone { false };
    std::thread loop([&]() {
        for (int n = 0; n < 60; n++) {
            m_pStore->SelectStoreItem(n % 3, TRUE);
            m_pStore->UpdateStoreCost();
            m_pStore->BuyItems();
            m_pStore->SelectAllGroupItems(TRUE);
            m_pStore->UpdateGroupCost();
            m_pStore->SellItems();
            m_pStore->UpdateStoreItems();
            m_pStore->UpdateGroupItems();
            m_pStore->SetTopStoreItem(0);
            m_pStore->UpdateMainPanel();
        }
        bDone = true;
    });
    while (!bDone) {
        m_pStore->m_cUIManager.InvalidateRect(NULL);
        m_pStore->m_cUIManager.Render();
        CScreenStoreItem entry;
        m_pStore->GetStoreItem(0, entry);
    }
    loop.join();
    EXPECT_EQ(m_pStore->GetStore()->GetItemCount(1), 0xFFFFu) << "the infinite stock stays infinite";
}

} // namespace

namespace {

// A thief without skill is always caught: the keeper gets the theft trigger, the party is back in
// the world and the visit is over. Clean-up closes a popup that Cancel leaves up while the party
// may not leave. Values and totals saturate instead of wrapping.
TEST_F(CScreenStoreTest, CaughtThiefCleanUpAndSaturation)
{
    Open("ZZSHOP2");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    m_pWorld->m_bStoreLeaveAllowed = 0;
    m_pStore->ShowError(11047);
    m_pStore->OnPopupCancel();
    EXPECT_EQ(TopPopup(), CScreenStore::PANEL_ERROR1) << "Cancel waits for the world screen";
    m_pStore->CleanUp();
    EXPECT_EQ(TopPopup(), 0xFFFFFFFFu);
    m_pWorld->m_bStoreLeaveAllowed = 1;

    m_pStore->SelectMainPanel(CScreenStore::PANEL_STEAL);
    m_pThief->GetActiveStats()->m_nPickPocket = 0;
    m_pStore->SelectStoreItem(0, TRUE);
    ASSERT_TRUE(m_pStore->IsStealEnabled());
    m_fx.ClearMessages();
    m_pStore->StealItems();
    EXPECT_FALSE(m_pStore->m_bStoreOpen);
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get());
    EXPECT_EQ(CountInBackpack(m_pThief, "DMPOTN"), 0);
    int nTriggers = 0;
    for (CMessage* pMessage : m_fx.Messages()) {
        nTriggers += dynamic_cast<CMessageSetTrigger*>(pMessage) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(nTriggers, 1);
    EXPECT_TRUE(Played("GAM_36"));

    const struct {
        DWORD nCount;
        DWORD nUnit;
        DWORD nValue;
    } aValues[]
        = { { 3, 7, 21 }, { 999, 0xFFFFFFFFu, 0xFFFFFFFFu }, { 0x10000, 0x10000, 0xFFFFFFFFu }, { 0, 5, 0 } };
    for (const auto& c : aValues) {
        EXPECT_EQ(CScreenStore::MultiplyValue(c.nCount, c.nUnit), c.nValue) << c.nCount << " x " << c.nUnit;
    }
    CPtrList list;
    CScreenStoreItem a;
    a.m_bSelected = TRUE;
    a.m_nValue = 0xFFFFFFF0u;
    CScreenStoreItem b = a;
    CScreenStoreItem c;
    c.m_nValue = 5;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    EXPECT_EQ(CScreenStore::SumSelected(list), 0x7FFFFFFF);
    list.RemoveAll();
}

} // namespace

// Choosing the trading member in a session claims the member's character: every character slot
// that holds it is brought up to date from its controlling player (its 'P','U', answered here by
// the host's player). Outside a session nothing is asked for.
TEST_F(CScreenStoreTest, InASessionChoosingAMemberClaimsItsCharacterSlots)
{
    Open("ZZSHOP1");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    // The fighter held by a second character slot as well.
    m_pGame->m_characters[4] = m_pFighter->m_id;
    struct Case {
        const char* szCase;
        BOOL bSession;
        LONG nPortrait;
        std::vector<INT> aSlots;
    };
    const Case aCases[] = {
        { "no session", FALSE, 1, {} },
        { "session: the fighter's two slots", TRUE, 1, { 1, 4 } },
        { "session: the thief's slot", TRUE, 0, { 0 } },
    };
    CNetwork& net = m_pApp->cNetwork;
    // This machine is a client in slot 1; the host's player (slot 0) controls every slot and
    // answers each demand with an empty slot, which changes nothing.
    CSessionNetworkDouble session;
    session.Client(1, 20, "Ana", 0, 10, "Host");
    session.Install();
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        m_pGame->m_multiplayerSettings.m_pnCharacterControlledByPlayer[n] = 10;
    }
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szCase);
        net.m_bSessionOpen = c.bSession;
        session.m_bSessionOpen = c.bSession;
        session.m_aSends.clear();
        for (INT nSlot : c.aSlots) {
            session.Queue("Host", { 0xFF, 'P', 'u', static_cast<BYTE>(nSlot), 0, 0 });
        }
        m_pStore->SelectCharacter(c.nPortrait);
        EXPECT_EQ(m_pStore->GetSelectedCharacter(), c.nPortrait);
        std::vector<std::vector<BYTE>> aExpected;
        for (INT nSlot : c.aSlots) {
            aExpected.push_back({ 0xFF, 'P', 'U', static_cast<BYTE>(nSlot), 0 });
        }
        std::vector<std::vector<BYTE>> aDemands;
        for (const auto& send : session.m_aSends) {
            if (send.message.size() >= 3 && send.message[1] == 'P' && send.message[2] == 'U') {
                aDemands.push_back(send.message);
                EXPECT_EQ(send.sName, "Host");
            }
        }
        EXPECT_EQ(aDemands, aExpected);
        EXPECT_EQ(session.Waiting("Host"), 0u);
    }
    net.m_bSessionOpen = FALSE;
    m_pGame->m_characters[4] = -1;
}
