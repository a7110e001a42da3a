// The store screen's controls on the store test bed: the clicks, double clicks, right clicks,
// presses, edits and scroll bars of the rows and buttons, as the player uses them.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "CUIControlEdit.h"
#include "StoreVisitFixture.h"

namespace {

// Calls the controls' own handlers, as mouse and keyboard input would, and reads the outcome back
// from the store screen. Each row of the first test's table opens a store, acts through the
// helpers below and is closed again by the shared loop, so the cases run one after another on one
// fixture. A case that changes the backpack must rebuild the group list before it touches a row.
// The second test needs no open store: it checks the scroll bars' static arithmetic alone.
class CScreenStoreControlsTest : public CScreenStoreTest {
public:
    // The dynamic_cast makes a control of the wrong class fail like a missing one, with panel and
    // id in the message. EXPECT is used because ASSERT cannot return from a function that has a
    // result. The helpers are public because the case lambdas reach them through a reference to
    // this class.
    template <class T> T* Control(DWORD nPanel, DWORD nId)
    {
        CUIPanel* pPanel = m_pStore->m_cUIManager.GetPanel(nPanel);
        T* p = pPanel != nullptr ? dynamic_cast<T*>(pPanel->GetControl(nId)) : nullptr;
        EXPECT_NE(p, nullptr) << nPanel << ":" << nId;
        return p;
    }
    // Takes an index into the list, not a control id: on panel 2 store row 5 shows entry 0, on
    // panel 6 row 4 does.
    BOOL StoreSelected(INT n)
    {
        CScreenStoreItem entry;
        m_pStore->GetStoreItem(n, entry);
        return entry.m_bSelected;
    }
    BOOL GroupSelected(INT n)
    {
        CScreenStoreItem entry;
        m_pStore->GetGroupItem(n, entry);
        return entry.m_bSelected;
    }
    void Backpack(std::initializer_list<const char*> aNames)
    {
        ClearBackpack(m_pThief);
        int n = 0;
        for (const char* szName : aNames) {
            // The one-argument helper hides the base class's accessor of the same name, so the
            // slot has to be reached by its qualified name. Names fill the slots from 0 in the
            // order given.
            CScreenStoreTest::Backpack(m_pThief, n++) = new CItem(CResRef(szName), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
        }
    }
    void Edit(CUIControlEdit* pEdit, const char* szText)
    {
        pEdit->m_sText = szText;
        // Losing the focus is what submits the text; the checks on the donation rely on this step.
        pEdit->KillFocus();
    }
};

TEST_F(CScreenStoreControlsTest, RowsButtonsEditsAndScrollBarsAsThePlayerUsesThem)
{
    struct SCase {
        const char* szCase;
        const char* szStore;
        std::function<void(CScreenStoreControlsTest&)> act;
    };
    const SCase aCases[] = {
        { "a bag holding something is not selected; an empty one is", "ZZSHOP2",
            [](CScreenStoreControlsTest& t) {
                t.Backpack({ "ZZBAG2", "ZZBAG1" });
                // The backpack changed after the visit opened. The rebuild makes rows 13 and 14
                // stand for slots 0 and 1, the filled bag and the empty one.
                t.m_pStore->UpdateGroupItems();
                t.Control<CUIControlButtonStoreGroupItem>(2, 13)->OnLButtonClick(0, 0);
                EXPECT_FALSE(t.GroupSelected(0));
                EXPECT_EQ(t.m_pStore->GetBag(), nullptr);
                t.Control<CUIControlButtonStoreGroupItem>(2, 14)->OnLButtonClick(0, 0);
                EXPECT_TRUE(t.GroupSelected(1));
                EXPECT_EQ(t.m_pStore->GetNumGroupItems(), 2);
            } },
        { "stealing chooses one store row at a time", "ZZSHOP2",
            [](CScreenStoreControlsTest& t) {
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_STEAL);
                t.Control<CUIControlButtonStoreStoreItem>(6, 4)->OnLButtonClick(0, 0);
                // The second choice has to drop the first, unlike on the buying panel, where both
                // rows stay selected.
                t.Control<CUIControlButtonStoreStoreItem>(6, 5)->OnLButtonClick(0, 0);
                EXPECT_FALSE(t.StoreSelected(0));
                EXPECT_TRUE(t.StoreSelected(1));
                // The party's rows of the steal panel take no clicks.
                t.Control<CUIControlButtonStoreGroupItem>(6, 11)->OnLButtonClick(0, 0);
                EXPECT_FALSE(t.GroupSelected(0));
            } },
        { "buying toggles store rows and keeps the others", "ZZSHOP2",
            [](CScreenStoreControlsTest& t) {
                t.Control<CUIControlButtonStoreStoreItem>(2, 5)->OnLButtonClick(0, 0);
                t.Control<CUIControlButtonStoreStoreItem>(2, 6)->OnLButtonClick(0, 0);
                EXPECT_TRUE(t.StoreSelected(0));
                EXPECT_TRUE(t.StoreSelected(1));
                t.Control<CUIControlButtonStoreStoreItem>(2, 5)->OnLButtonClick(0, 0);
                EXPECT_FALSE(t.StoreSelected(0));
            } },
        { "double clicks: a store row's quantity, a plain group row nothing, a bag opened", "ZZSHOP2",
            [](CScreenStoreControlsTest& t) {
                t.Backpack({ "DMGEM", "ZZBAG2" });
                t.m_pStore->UpdateGroupItems();
                t.Control<CUIControlButtonStoreGroupItem>(2, 13)->OnLButtonDoubleClick(0, 0);
                // TopPopup gives 0xFFFFFFFF when no popup is up.
                EXPECT_EQ(t.TopPopup(), 0xFFFFFFFFu);
                EXPECT_EQ(t.m_pStore->GetBag(), nullptr);
                t.Control<CUIControlButtonStoreStoreItem>(2, 5)->OnLButtonDoubleClick(0, 0);
                EXPECT_EQ(t.TopPopup(), CScreenStore::PANEL_QUANTITY);
                t.m_pStore->OnPopupCancel();
                t.Control<CUIControlButtonStoreGroupItem>(2, 14)->OnLButtonDoubleClick(0, 0);
                // A failed ASSERT leaves only this lambda, so the loop below still closes the
                // popups and ends the visit.
                ASSERT_NE(t.m_pStore->GetBag(), nullptr);
                // With the bag open the group list shows its contents, one entry, instead of the
                // two items in the backpack.
                EXPECT_EQ(t.m_pStore->GetNumGroupItems(), 1) << "the bag's arrows";
                EXPECT_TRUE(t.Control<CUIControlBase>(2, 50)->m_bActive);
                t.Control<CUIControlButtonStoreCloseBag>(2, 50)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.m_pStore->GetBag(), nullptr);
                EXPECT_FALSE(t.Control<CUIControlBase>(2, 50)->m_bActive);
            } },
        { "a double click on the steal panel's store row does nothing", "ZZSHOP2",
            [](CScreenStoreControlsTest& t) {
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_STEAL);
                t.Control<CUIControlButtonStoreStoreItem>(6, 4)->OnLButtonDoubleClick(0, 0);
                EXPECT_EQ(t.TopPopup(), 0xFFFFFFFFu);
            } },
        { "right clicks describe the row's item; the bag's description opens it", "ZZSHOP2",
            [](CScreenStoreControlsTest& t) {
                t.Backpack({ "ZZBAG2" });
                t.m_pStore->UpdateGroupItems();
                // The shop lists three entries, which fill rows 5 to 7, so row 8 is the first
                // without an item.
                t.Control<CUIControlButtonStoreStoreItem>(2, 8)->OnRButtonClick(0, 0);
                EXPECT_EQ(t.TopPopup(), 0xFFFFFFFFu) << "a row beyond the list";
                t.Control<CUIControlButtonStoreStoreItem>(2, 5)->OnRButtonClick(0, 0);
                EXPECT_EQ(t.TopPopup(), CScreenStore::PANEL_DESCRIPTION);
                EXPECT_FALSE(t.m_pStore->m_bDescriptionIsBag);
                t.Control<CUIControlButtonStoreInfoDone>(12, 4)->OnLButtonClick(0, 0);
                t.Control<CUIControlButtonStoreGroupItem>(2, 13)->OnRButtonClick(0, 0);
                EXPECT_TRUE(t.m_pStore->m_bDescriptionIsBag);
                t.Control<CUIControlButtonStoreOpenBag>(12, 9)->OnLButtonClick(0, 0);
                EXPECT_NE(t.m_pStore->GetBag(), nullptr);
                EXPECT_EQ(t.TopPopup(), 0xFFFFFFFFu);
            } },
        { "the list scroll bars: fewer entries than rows keep the top at 0", "ZZSHOP2",
            [](CScreenStoreControlsTest& t) {
                auto* pBar = t.Control<CUIControlScrollBarStoreStore>(2, 11);
                pBar->OnLineDown();
                pBar->OnPageDown(10);
                EXPECT_EQ(t.m_pStore->m_nTopStoreItem, 0);
                pBar->OnKnobMoved();
                EXPECT_EQ(t.m_pStore->m_nTopStoreItem, 0);
            } },
        { "the drinks' scroll bar stops at the last five, pages by at most four", "ZZTAVRN3",
            [](CScreenStoreControlsTest& t) {
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_DRINKS);
                auto* pBar = t.Control<CUIControlScrollBarStoreDrink>(8, 5);
                pBar->OnLineDown();
                EXPECT_EQ(t.m_pStore->m_nTopDrinkItem, 1);
                // A page of 10 is cut to 4 lines: 1 + 4 = 5, which is then held at 7 - 5 = 2.
                pBar->OnPageDown(10);
                EXPECT_EQ(t.m_pStore->m_nTopDrinkItem, 2) << "seven drinks, five rows";
                pBar->OnLineDown();
                EXPECT_EQ(t.m_pStore->m_nTopDrinkItem, 2);
                // Upwards the same cut gives 2 - 4 = -2, held at 0.
                pBar->OnPageUp(10);
                EXPECT_EQ(t.m_pStore->m_nTopDrinkItem, 0);
            } },
        { "the donation edit refuses 0 and more than the party gold", "ZZTEMPLE",
            [](CScreenStoreControlsTest& t) {
                t.Gold() = 50;
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_DONATE);
                auto* pEdit = t.Control<CUIControlEditStoreDonation>(9, 5);
                // A valid gift first, so that the refusals of 0 and 51, just outside 1 to 50, can
                // be seen to keep the 7.
                t.Edit(pEdit, "7");
                EXPECT_EQ(t.m_pStore->m_nDonation, 7);
                t.Edit(pEdit, "0");
                EXPECT_EQ(t.m_pStore->m_nDonation, 7);
                t.Edit(pEdit, "51");
                EXPECT_EQ(t.m_pStore->m_nDonation, 7);
                t.Edit(pEdit, "50");
                EXPECT_EQ(t.m_pStore->m_nDonation, 50);
                // Control 6 steps up and control 7 down; at 50 of 50 gold only the step down has
                // an effect.
                t.Control<CUIControlButtonStoreDonationStep>(9, 6)->OnLButtonPressed();
                EXPECT_EQ(t.m_pStore->m_nDonation, 50) << "not above the gold";
                t.Control<CUIControlButtonStoreDonationStep>(9, 7)->OnLButtonPressed();
                EXPECT_EQ(t.m_pStore->m_nDonation, 49);
            } },
        { "the room controls choose the kind; the bottom buttons the panel", "ZZINN",
            [](CScreenStoreControlsTest& t) {
                t.m_pStore->SelectMainPanel(CScreenStore::PANEL_ROOMS);
                t.Control<CUIControlButtonStoreRoomPicture>(7, 2)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.m_pStore->m_nRoomType, 3);
                // The picture and the type button are two ways to one choice, so clicking the
                // picture must also mark button 6, the one for kind 3.
                EXPECT_TRUE(t.Control<CUIControlButtonStoreRoomType>(7, 6)->GetSelected());
                t.Control<CUIControlButtonStoreRoomType>(7, 5)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.m_pStore->m_nRoomType, 2);
                // Read before the click, so the expected panel does not depend on what the click
                // changes. Control 2 of the bar is button index 1.
                const DWORD nSecond = t.m_pStore->GetBottomButtonPanel(1);
                t.Control<CUIControlButtonStoreBottom>(t.m_pStore->m_pButtonBar->m_nID, 2)->OnLButtonClick(0, 0);
                EXPECT_EQ(t.m_pStore->GetMainPanelId(), nSecond);
            } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        // Leaves 15 of the 16 slots free. The one item gives the group list an entry 0, which the
        // steal case needs to show that a click does not select it.
        FillBackpack(m_pThief, 15);
        Open(c.szStore);
        // Here a failure ends the whole test, as the cases need an open store.
        ASSERT_TRUE(m_pStore->m_bStoreOpen);
        c.act(*this);
        // Popups can be left up by a case and are closed before leaving. The loop relies on the
        // world screen allowing the party to leave, since Cancel keeps an error popup up
        // otherwise.
        while (m_pStore->GetTopPopup() != nullptr) {
            m_pStore->OnPopupCancel();
        }
        m_pStore->LeaveToWorld();
        m_pStore->StopStore();
    }
}

// The scroll bars' arithmetic for every list: arrows by one, pages by at most the rows less one,
// the knob across max(count - rows, 0) in integers.
TEST_F(CScreenStoreControlsTest, ScrollBarTops)
{
    struct SCase {
        INT nTop, nCount, nVisible;
        // Signed and 64 bits wide, so a top plus a huge step can be reckoned without overflow, as
        // the last row demands.
        LONGLONG nLines;
        INT nExpected;
    };
    // The result is held between 0 and max(count - rows, 0): 2 - 3 gives 0, 6 + 1 of 10 entries in
    // 4 rows stays 6, and 0 + 4 of 7 in 5 gives 2.
    const SCase aLines[] = {
        { 0, 3, 4, 1, 0 }, { 0, 10, 4, 1, 1 }, { 6, 10, 4, 1, 6 }, { 2, 10, 4, -3, 0 }, { 0, 7, 5, 4, 2 },
        { 0, 0x7FFFFFFF, 4, 0x7FFFFFFF, 0x7FFFFFFF - 4 },
    };
    for (const SCase& c : aLines) {
        EXPECT_EQ(CUIControlScrollBarStoreList::TopAfterLines(c.nTop, c.nCount, c.nVisible, c.nLines), c.nExpected)
            << c.nTop << " " << c.nCount << " " << c.nLines;
    }
    // (count, rows, knob, range) -> top.
    const INT aKnob[][5] = { { 10, 4, 50, 100, 3 }, { 10, 4, 100, 100, 6 }, { 3, 4, 100, 100, 0 }, { 10, 4, 5, 0, 0 },
        { 10, 4, 200, 100, 6 } };
    // With 10 entries in 4 rows the last top is 6, so a knob at 50 of 100 gives 50 * 6 / 100 = 3.
    // A knob beyond its range counts as its end, and a range of 0 gives 0 instead of a division by
    // zero.
    for (const auto& k : aKnob) {
        EXPECT_EQ(CUIControlScrollBarStoreList::TopAfterKnob(k[0], k[1], k[2], k[3]), k[4]);
    }
}

} // namespace
