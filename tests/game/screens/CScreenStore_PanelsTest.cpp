// The store panels' refreshers on the store test bed: what each panel's labels, rows, buttons and
// encumbrance show for the store, the list and the trading member. The talk table answers "#n".
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "CScreenInventoryControls.h"
#include "CScreenWizSpellControls.h"
#include "CSessionNetworkDouble.h"
#include "CUIControlButton.h"
#include "CUIControlEncumbrance.h"
#include "CUIControlTextDisplay.h"
#include "StoreVisitFixture.h"

namespace {

// Opens a store for each case of a table, lets the case prepare the screen, refreshes the main
// panel and reads the controls back by panel and control id. Lookups go through the screen's own
// UI manager, so the checks see the controls that the refreshers write. The screen and the thief
// come from the base fixture and are shared by the cases, which is why each pass ends by leaving
// and stopping the store. A second test gives the thief to another player and expects rows that
// cannot be used.
class CScreenStorePanelsTest : public CScreenStoreTest {
public:
    CUIPanel* Panel(DWORD nPanel) { return m_pStore->m_cUIManager.GetPanel(nPanel); }
    std::string Label(DWORD nPanel, DWORD nId) { return LabelText(m_pStore->m_cUIManager, nPanel, nId); }
    CUIControlButtonStoreItemRow* Row(DWORD nPanel, DWORD nId)
    {
        // A control of another kind gives null, because dynamic_cast fails quietly. The session
        // test uses that to pick the item rows out of a range of ids; the table's cases use the
        // result at once, so their ids must name real rows.
        return dynamic_cast<CUIControlButtonStoreItemRow*>(Panel(nPanel)->GetControl(nId));
    }
    CUIControlButton* Button(DWORD nPanel, DWORD nId)
    {
        return dynamic_cast<CUIControlButton*>(Panel(nPanel)->GetControl(nId));
    }
    CUIControlEncumbrance* Encumbrance(DWORD nPanel, DWORD nId)
    {
        return dynamic_cast<CUIControlEncumbrance*>(Panel(nPanel)->GetControl(nId));
    }
};

// One case a store, a preparation and what the refreshed panel shows.
TEST_F(CScreenStorePanelsTest, EachPanelShowsItsStoreListsAndMember)
{
    // prepare runs on the open store before the refresh, check after it. Both take the fixture as
    // an argument, so the lambdas need no capture.
    struct SCase {
        const char* szCase;
        const char* szStore;
        std::function<void(CScreenStorePanelsTest&)> prepare;
        std::function<void(CScreenStorePanelsTest&)> check;
    };
    const SCase aCases[] = {
        { "a bag store with both markups 0: no gold, no totals, zero prices by strref 28337", "ZZFREBAG",
            [](CScreenStorePanelsTest&) {},
            [](CScreenStorePanelsTest& t) {
                // Since the talk table answers "#n", a label shows which strref was chosen: here
                // 51881 for the bag store, 13978 for the ordinary one.
                EXPECT_EQ(t.Label(2, 0x0FFFFFFF), "#51881");
                EXPECT_EQ(t.Label(2, 0x1000002A), "");
                EXPECT_EQ(t.Label(2, 0x1000002F), "");
                EXPECT_EQ(t.Label(2, 0x1000002B), "");
                EXPECT_EQ(t.Label(2, 0x10000030), "");
                EXPECT_EQ(t.Label(2, 0x1000002C), "");
                EXPECT_EQ(t.Label(2, 0x10000012), "#28337 (3)");
                EXPECT_EQ(t.Label(2, 0x10000013), "");
            } },
        { "an ordinary store: gold, totals, counts except for infinite stock", "ZZSHOP2",
            [](CScreenStorePanelsTest& t) { t.Gold() = 321; },
            [](CScreenStorePanelsTest& t) {
                EXPECT_EQ(t.Label(2, 0x0FFFFFFF), "#13978");
                EXPECT_EQ(t.Label(2, 0x1000002D), "#13701");
                EXPECT_EQ(t.Label(2, 0x1000002A), "321");
                EXPECT_EQ(t.Label(2, 0x1000002F), "#13705");
                EXPECT_EQ(t.Label(2, 0x1000002B), "0");
                EXPECT_EQ(t.Label(2, 0x10000012), "#10162 (10)");
                EXPECT_EQ(t.Label(2, 0x10000013), "#10162") << "infinite stock: no count";
                EXPECT_EQ(t.Label(2, 0x10000014), "#10162 (2)");
                // The list ends after three entries, so the fourth label must be blank.
                EXPECT_EQ(t.Label(2, 0x10000015), "");
                // The backpack's gem: no count without an open bag.
                EXPECT_EQ(t.Label(2, 0x1000001E), "#10162");
                EXPECT_TRUE(t.Row(2, 5)->GetEnabled());
                EXPECT_FALSE(t.Row(2, 8)->GetEnabled()) << "beyond the list";
                // A disabled row can still hold an item, as on the steal panel, so the emptied
                // item is checked as well.
                EXPECT_TRUE(t.Row(2, 8)->m_item.GetResRef().IsEmpty());
                EXPECT_EQ(t.Encumbrance(2, 44)->m_nVolumeLimit.load(), 16u);
                EXPECT_EQ(t.Encumbrance(2, 44)->m_nVolume.load(), 1u);
            } },
        { "an open bag: the group rows count its contents, the close button shows", "ZZSHOP2",
            [](CScreenStorePanelsTest& t) { t.m_pStore->OpenBagAndRebuild(CResRef("ZZBAG3")); },
            [](CScreenStorePanelsTest& t) {
                EXPECT_EQ(t.Label(2, 0x1000001E), "#10162 (2)");
                EXPECT_TRUE(t.Panel(2)->GetControl(50)->m_bActive);
                EXPECT_EQ(t.Encumbrance(2, 44)->m_nVolume.load(), 2u) << "the units in the bag";
                // 2147483647 is the largest signed 32-bit value and here means that no limit
                // applies.
                EXPECT_EQ(t.Encumbrance(2, 44)->m_nVolumeLimit.load(), 2147483647u) << "a bag without capacity";
            } },
        { "the steal panel: the party's own items are seen, never chosen", "ZZSHOP2",
            [](CScreenStorePanelsTest& t) { t.m_pStore->SelectMainPanel(CScreenStore::PANEL_STEAL); },
            [](CScreenStorePanelsTest& t) {
                EXPECT_TRUE(t.Row(6, 4)->GetEnabled()) << "the thief may steal";
                EXPECT_FALSE(t.Row(6, 11)->GetEnabled());
                // Disabled but not empty: this tells a party item that is only shown from a row
                // beyond the list, which is disabled and empty.
                EXPECT_FALSE(t.Row(6, 11)->m_item.GetResRef().IsEmpty());
                // The expected text is built from the row's own item, so label and row must agree
                // whatever the item is: a name strref of 10162 would need "#10162".
                EXPECT_EQ(t.Label(6, 0x1000000F), "#" + std::to_string(t.Row(6, 4)->m_item.GetNameStrRef()));
                EXPECT_EQ(t.Label(6, 0x10000019), "#" + std::to_string(t.Row(6, 11)->m_item.GetNameStrRef()));
            } },
        { "a fighter on the steal panel may not steal", "ZZSHOP2",
            [](CScreenStorePanelsTest& t) {
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_STEAL);
                t.m_pStore->SelectCharacter(1);
            },
            [](CScreenStorePanelsTest& t) {
                EXPECT_FALSE(t.Row(6, 4)->GetEnabled());
                EXPECT_FALSE(t.Button(6, 1)->GetEnabled());
            } },
        { "an inn without rooms: every room control disabled, the text kept", "ZZNOROOM",
            [](CScreenStorePanelsTest& t) {
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_ROOMS);
                auto* pText = dynamic_cast<CUIControlTextDisplay*>(t.Panel(7)->GetControl(12));
                // The text is put in before a refresh so that a refresher that clears or replaces
                // it is noticed. The loop refreshes once more after prepare, so the text has to
                // outlast two refreshes.
                pText->DisplayString(CString(""), CString("before"), 0, 0, -1, FALSE);
                t.m_pStore->UpdateMainPanel();
            },
            [](CScreenStorePanelsTest& t) {
                for (DWORD nId = 0; nId <= 7; nId++) {
                    EXPECT_FALSE(t.Button(7, nId)->GetEnabled()) << nId;
                }
                CString sName;
                CString sText;
                auto* pText = dynamic_cast<CUIControlTextDisplay*>(t.Panel(7)->GetControl(12));
                EXPECT_TRUE(pText->GetItemStrings(0, sName, sText));
                EXPECT_EQ(std::string(static_cast<const char*>(sText)), "before");
                EXPECT_FALSE(t.Button(7, 11)->GetEnabled());
            } },
        { "a tavern of quality 3: the quality icon's digit, five drinks", "ZZTAVRN3",
            [](CScreenStorePanelsTest& t) { t.m_pStore->SelectMainPanel(CScreenStore::PANEL_DRINKS); },
            [](CScreenStorePanelsTest& t) {
                auto* pIcon = dynamic_cast<CUIControlButtonIcon*>(t.Panel(8)->GetControl(12));
                EXPECT_EQ(pIcon->m_cResIcon, CResRef("TVRNQUL3"));
                for (DWORD nId = 0; nId <= 4; nId++) {
                    EXPECT_TRUE(t.Button(8, nId)->GetEnabled()) << nId;
                }
            } },
        { "the item description: its icon shows the described item, its picture the item's", "ZZSHOP2",
            [](CScreenStorePanelsTest& t) {
                CScreenStoreItem entry;
                t.m_pStore->GetStoreItem(0, entry);
                // A fatal assertion inside a lambda leaves only that lambda: the loop would still
                // refresh and run check, whose own assertions then stop at a null description
                // item.
                ASSERT_NE(entry.m_pItem, nullptr);
                ASSERT_EQ(entry.m_pItem->GetResRef(), CResRef("DMPOTN"));
                // Row 5 shows entry 0. The click comes before the loop's refresh, so the row must
                // already have its item from the opening of the store.
                t.Row(2, 5)->OnRButtonClick(0, 0);
            },
            [](CScreenStorePanelsTest& t) {
                ASSERT_EQ(t.TopPopup(), CScreenStore::PANEL_DESCRIPTION);
                CItem* pItem = t.m_pStore->m_pDescriptionItem;
                ASSERT_NE(pItem, nullptr);
                auto* pIcon = dynamic_cast<CUIControlButtonInventoryDescriptionIcon*>(t.Panel(12)->GetControl(2));
                ASSERT_NE(pIcon, nullptr);
                // Pointers are compared, not names: the icon must refer to the very item the
                // screen describes.
                EXPECT_EQ(pIcon->m_pItem, pItem);
                auto* pPicture
                    = dynamic_cast<CUIControlButtonInventoryDescriptionPicture*>(t.Panel(12)->GetControl(7));
                ASSERT_NE(pPicture, nullptr);
                EXPECT_EQ(pPicture->m_picture, CResRef("CPOTN"));
            } },
        { "the spell description: its icon shows the described spell", "ZZTEMPLE",
            [](CScreenStorePanelsTest& t) {
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_HEAL);
                // The heal panel has only just been selected; this refresh gives button 8 its
                // spell before the click.
                t.m_pStore->UpdateMainPanel();
                dynamic_cast<CUIControlButtonStoreSpell*>(t.Panel(5)->GetControl(8))->OnRButtonClick(0, 0);
            },
            [](CScreenStorePanelsTest& t) {
                ASSERT_EQ(t.TopPopup(), CScreenStore::PANEL_SPELL_DESCRIPTION);
                // Without this check two empty names would pass the comparison below.
                EXPECT_FALSE(t.m_pStore->m_cResSpellDescription.IsEmpty());
                auto* pIcon = dynamic_cast<CUIControlButtonWizSpellInfoIcon*>(t.Panel(14)->GetControl(2));
                ASSERT_NE(pIcon, nullptr);
                EXPECT_EQ(pIcon->m_cResSpell, t.m_pStore->m_cResSpellDescription);
            } },
        { "a trading member that cannot be read: no name, no encumbrance", "ZZSHOP2",
            [](CScreenStorePanelsTest& t) {
                // Written straight to the field, past SelectCharacter, so that the refresh meets
                // an index with no readable member behind it.
                t.m_pStore->m_nSelectedCharacter = 5;
                t.m_pStore->UpdateMainPanel();
            },
            [](CScreenStorePanelsTest& t) {
                EXPECT_EQ(t.Label(2, 0x1000002E), "");
                EXPECT_EQ(t.Encumbrance(2, 44)->m_nWeightLimit.load(), 0u);
                EXPECT_EQ(t.Encumbrance(2, 44)->m_nVolumeLimit.load(), 0u);
                EXPECT_EQ(t.Encumbrance(2, 44)->m_nVolume.load(), 0u);
            } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        FillBackpack(m_pThief, 15);
        Open(c.szStore);
        // This assertion stands in the test body itself, so a store that fails to open ends the
        // whole table, not just its own case.
        ASSERT_TRUE(m_pStore->m_bStoreOpen);
        c.prepare(*this);
        // What prepare wrote directly, such as the gold of 321, is expected in the labels only
        // after this refresh.
        m_pStore->UpdateMainPanel();
        c.check(*this);
        m_pStore->LeaveToWorld();
        m_pStore->StopStore();
    }
}

// In a session, a trading member another player controls: every item row of panels 2, 4 and 6
// and every drink is disabled, the group rows are emptied.
TEST_F(CScreenStorePanelsTest, AnotherPlayersMemberTradesNothing)
{
    FillBackpack(m_pThief, 15);
    Open("ZZSHOP2");
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    CSessionNetworkDouble session;
    session.Client(1, 20, "Ana", 0, 10, "Host");
    session.Install();
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    session.m_bSessionOpen = TRUE;
    // The store was opened before the thief was given to player 10, the id passed beside "Host"
    // above, so the refreshes in the loop have to pick up the change.
    m_pThief->m_remotePlayerId = 10;
    for (DWORD nPanel : { CScreenStore::PANEL_BUYSELL, CScreenStore::PANEL_IDENTIFY, CScreenStore::PANEL_STEAL }) {
        SCOPED_TRACE(nPanel);
        m_pStore->SelectMainPanel(nPanel);
        m_pStore->UpdateMainPanel();
        for (DWORD nId = 0; nId < 20; nId++) {
            // Ids 0 to 19 take in other controls besides the rows; those cast to null and are
            // skipped.
            if (CUIControlButtonStoreItemRow* pRow = Row(nPanel, nId)) {
                EXPECT_FALSE(pRow->GetEnabled()) << nId;
            }
        }
    }
    // The steal panel was selected last, so these lines read what the refresh of panel 2 left
    // behind. Row 13 and this label are where the gem stands when the thief can trade.
    EXPECT_TRUE(Row(2, 13)->m_item.GetResRef().IsEmpty());
    EXPECT_EQ(Label(2, 0x1000001E), "");
    EXPECT_EQ(Encumbrance(2, 44)->m_nVolumeLimit.load(), 0u);
    // Both flags are cleared before the double goes out of scope at the end of the body, so the
    // fixture's teardown runs with the session closed.
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
    session.m_bSessionOpen = FALSE;
}

} // namespace
