// The world screen's container panel and its controls, the party choice with its error popup,
// the party death panel and the clean-up: the container kinds' pictures and sounds, the grids'
// rows and scrolling, items and gold moved by clicks, the hidden interface and the message window
// given back; the party choice's list, its confirmation and its cap of ten; the clean-up's popup
// table, the gold label and the dialog participants.
//
// The game is LuaTestWorld's (four party members P1-P4 in the area AR0100, the world screen's
// panels from its layout); the tests add the panels' controls, a pile in the area and the gold
// item MISC07.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddAction.h"
#include "CMessageHandler.h"
#include "CMessageSetDialogState.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButtonWorld.h"
#include "CUIControlButtonWorldContainer.h"
#include "CUIControlButtonWorldPopups.h"
#include "CUIControlEncumbrance.h"
#include "CUIControlLabel.h"
#include "CUIPanel.h"
#include "ForkDeathTests.h"
#include "ItemPresets.h"
#include "LuaTestWorld.h"
#include "RecordSetBuilder.h"
#include "win32/MessageBox.h"

namespace {

std::vector<std::string> g_aPanelsSounds;

void PanelsSoundHook(const CResRef& sound) { g_aPanelsSounds.push_back(static_cast<const char*>(sound.GetResRefStr())); }

std::vector<LONG> PanelsRect(const RECT& r) { return { r.left, r.top, r.right, r.bottom }; }

CHU_CONTROL_BUTTON PanelsButton(DWORD nId)
{
    CHU_CONTROL_BUTTON record {};
    record.nId = nId;
    record.x = static_cast<WORD>(4 + 40 * (nId % 12));
    record.y = 4;
    record.nWidth = 38;
    record.nHeight = 38;
    return record;
}

class CScreenWorldPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world.Set().Record("MISC07", "ITM", ItemPresets::Bytes(ItemPresets::Item("MISC07")));
        // An item that may be taken out of a backpack slot.
        SItmFile movable = ItemPresets::Item("DWMOVE");
        movable.nFlags |= 0x4;
        m_world.Set().Record("DWMOVE", "ITM", ItemPresets::Bytes(movable));
        // An item with an inventory picture.
        SItmFile pictured = ItemPresets::Item("DWICON");
        pictured.sInventoryIcon = "IDWICON";
        m_world.Set().Record("DWICON", "ITM", ItemPresets::Bytes(pictured));
        m_world.Build();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        g_aPanelsSounds.clear();
        CTavrelEngine::s_pfnGUISoundHook = PanelsSoundHook;
        BuildContainerPanel();
        BuildChoicePanel();
        m_pPile = CGameContainer::CreatePile(&m_world.Area(), CRect(32, 24, 49, 37));
        ASSERT_NE(m_pPile, nullptr);
        Game().m_iContainer = m_pPile->m_id;
        Game().m_iContainerSprite = m_world.Party(0);
        Game().GetWorldTimer().StartTime();
        World().m_bPaused = FALSE;
    }

    void TearDown() override
    {
        CTavrelEngine::s_pfnGUISoundHook = nullptr;
        Game().m_iContainer = -1;
        Game().m_iContainerSprite = -1;
        Game().GetGameSave().m_mode = CGameSave::INPUT_MODE_NORMAL;
        Game().m_nPartyChoicesPending = 0;
        World().m_cUIManager.m_bHidden = FALSE;
    }

    void BuildContainerPanel()
    {
        CUIPanel* pPanel = World().m_cUIManager.GetPanel(8);
        ASSERT_NE(pPanel, nullptr);
        for (DWORD nId : { 0u, 1u, 2u, 3u, 4u, 5u, 10u, 11u, 12u, 13u }) {
            CHU_CONTROL_BUTTON record = PanelsButton(nId);
            pPanel->AddControl(new CUIControlButtonWorldContainerSlot(pPanel, &record));
        }
        CHU_CONTROL_BUTTON icon = PanelsButton(50);
        pPanel->AddControl(new CUIControlButtonWorldContainerIcon(pPanel, &icon));
        CHU_CONTROL_BUTTON close = PanelsButton(51);
        pPanel->AddControl(new CUIControlButtonWorldContainerClose(pPanel, &close));
        for (DWORD nId : { 52u, 53u }) {
            CHU_CONTROL_SCROLLBAR bar {};
            bar.nId = nId;
            bar.x = static_cast<WORD>(nId == 52 ? 130 : 300);
            bar.nWidth = 12;
            bar.nHeight = 80;
            bar.nTextDisplayId = 0xFFFFFFFFu;
            pPanel->AddControl(new CUIControlScrollBarWorldContainer(pPanel, &bar));
        }
        CHU_CONTROL_BUTTON weight = PanelsButton(54);
        pPanel->AddControl(new CUIControlEncumbrance(pPanel, &weight));
        CHU_CONTROL_LABEL gold {};
        gold.nId = 0x10000036;
        gold.nWidth = 60;
        gold.nHeight = 16;
        pPanel->AddControl(new CUIControlLabel(pPanel, &gold));
        pPanel->SetControlsActive(FALSE);
    }

    void BuildChoicePanel()
    {
        for (DWORD nPanelId : { 24u, 25u }) {
            CUIPanel* pPanel = World().m_cUIManager.GetPanel(nPanelId);
            ASSERT_NE(pPanel, nullptr);
            if (nPanelId == 24) {
                for (DWORD nId = 0; nId < 7; nId++) {
                    CHU_CONTROL_BUTTON record = PanelsButton(nId);
                    pPanel->AddControl(new CUIControlButtonWorldChoicePortrait(pPanel, &record));
                }
                CHU_CONTROL_BUTTON done = PanelsButton(8);
                pPanel->AddControl(new CUIControlButtonWorldChoiceDone(pPanel, &done));
                CHU_CONTROL_BUTTON remove = PanelsButton(15);
                pPanel->AddControl(new CUIControlButtonWorldChoiceRemove(pPanel, &remove));
            } else {
                for (DWORD nId : { 1u, 2u }) {
                    CHU_CONTROL_BUTTON record = PanelsButton(nId);
                    pPanel->AddControl(new CUIControlButtonWorldError(pPanel, &record));
                }
            }
            CHU_CONTROL_LABEL label {};
            label.nId = nPanelId == 24 ? 0x1000000F : 0x0FFFFFFF;
            label.nWidth = 200;
            label.nHeight = 16;
            pPanel->AddControl(new CUIControlLabel(pPanel, &label));
            pPanel->SetControlsActive(FALSE);
        }
    }

    COmnGame& Game() { return m_world.Game(); }
    CScreenWorld& World() { return m_world.World(); }
    CUIPanel* Panel(DWORD nId) { return World().m_cUIManager.GetPanel(nId); }
    BOOL PanelActive(DWORD nId) { return Panel(nId) != nullptr && Panel(nId)->IsActive(); }
    template <class T> T* Control(DWORD nPanel, DWORD nId) { return dynamic_cast<T*>(Panel(nPanel)->GetControl(nId)); }
    std::string Label(DWORD nPanel, DWORD nId)
    {
        CUIControlLabel* pLabel = Control<CUIControlLabel>(nPanel, nId);
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : "<none>";
    }
    CGameSprite* Member() { return m_world.Sprite(m_world.Party(0)); }
    void RunMessages() { g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate(); }
    void Mark() { m_nMark = g_pTavrelTessel->m_cMessageHandler.m_lMessages.size(); }
    template <class T> std::vector<T*> Queued()
    {
        std::vector<T*> a;
        const auto& queue = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
        for (size_t n = m_nMark; n < queue.size(); n++) {
            if (T* p = dynamic_cast<T*>(queue[n].get())) {
                a.push_back(p);
            }
        }
        return a;
    }
    void Click(DWORD nPanel, DWORD nId) { Control<CUIControlButton>(nPanel, nId)->OnLButtonClick(0, 0); }
    std::string ItemIn(CItem* pItem) { return pItem != nullptr ? std::string(static_cast<const char*>(pItem->GetResRef().GetResRefStr())) : std::string(); }

    // The party: portrait ids and overflow ids set for the choice (restored by the test's end).
    void SetParty(const std::vector<LONG>& aParty, const std::vector<LONG>& aOverflow)
    {
        for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
            Game().m_characterPortraits[n] = n < static_cast<INT>(aParty.size()) ? aParty[n] : -1;
        }
        Game().m_nCharacters = static_cast<SHORT>(aParty.size());
        Game().m_characters[0] = aParty.empty() ? -1 : aParty[0];
        Game().m_aPartyOverflow.RemoveAll();
        for (LONG id : aOverflow) {
            Game().m_aPartyOverflow.Add(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
        }
    }
    void SaveParty()
    {
        std::copy(std::begin(Game().m_characterPortraits), std::end(Game().m_characterPortraits), m_aSavedPortraits);
        m_nSavedCharacters = Game().m_nCharacters;
        m_nSavedOwn = Game().m_characters[0];
    }
    void RestoreParty()
    {
        std::copy(std::begin(m_aSavedPortraits), std::end(m_aSavedPortraits), Game().m_characterPortraits);
        Game().m_nCharacters = m_nSavedCharacters;
        Game().m_characters[0] = m_nSavedOwn;
        Game().m_aPartyOverflow.RemoveAll();
    }
    std::vector<LONG> Choices()
    {
        std::vector<LONG> a;
        for (INT n = 0; n < CScreenWorld::CHOICE_MAX; n++) {
            if (World().GetChoiceId(n) != -1) {
                a.push_back(World().GetChoiceId(n));
            }
        }
        return a;
    }

    LuaTestWorld m_world;
    CGameContainer* m_pPile = nullptr;
    size_t m_nMark = 0;
    LONG m_aSavedPortraits[COMNGAME_MAXCHARACTERS] {};
    SHORT m_nSavedCharacters = 0;
    LONG m_nSavedOwn = -1;
};

// Each kind's picture and its opening and closing sounds; the panel replaces the bottom bar and
// the message window and gives them back.
TEST_F(CScreenWorldPanelsTest, ContainerKindsPictureAndSounds)
{
    struct SCase {
        WORD nType;
        const char* szPicture;
        std::vector<std::string> aOpen;
        std::vector<std::string> aClose;
    } aCases[] = {
        { 8, "", { "AMB_D18" }, {} },
        { 4, "CONTGRND", { "AMB_D18" }, {} },
        { 1, "CONTSACK", { "GAM_12A1" }, { "GAM_12A" } },
        { 2, "CONTCHST", { "AMB_D05A" }, { "AMB_D05B" } },
        { 9, "CONTBOOK", { "GAM_06" }, { "GAM_05" } },
        { 12, "CONTCRAT", { "AMB_D05A" }, { "AMB_D05B" } },
        { 13, "CONTBODY", {}, {} },
        { 0, "CONTBODY", {}, {} },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nType);
        m_pPile->m_containerType = c.nType;
        g_aPanelsSounds.clear();
        World().StartContainer();
        EXPECT_EQ(g_aPanelsSounds, c.aOpen);
        EXPECT_EQ(World().GetTopPopupId(), 8);
        EXPECT_TRUE(PanelActive(8));
        EXPECT_FALSE(PanelActive(3));
        EXPECT_FALSE(PanelActive(4));
        EXPECT_EQ(PanelsRect(World().m_rPendingViewport), PanelsRect(COmnara::VIEWPORT_RECT_1));
        EXPECT_EQ(World().m_pControlWheelFocus, Panel(8)->GetControl(52));
        EXPECT_EQ(Control<CUIControlButtonWorldContainerIcon>(8, 50)->m_iconResRef, CResRef(c.szPicture));
        g_aPanelsSounds.clear();
        World().StopContainer();
        EXPECT_EQ(g_aPanelsSounds, c.aClose);
        EXPECT_EQ(World().GetTopPopupId(), -1);
        EXPECT_FALSE(PanelActive(8));
        EXPECT_TRUE(PanelActive(3));
        EXPECT_TRUE(PanelActive(4));
    }
    // Opening while this machine owns a dialog is refused silently.
    Game().GetGameSave().m_mode = CGameSave::INPUT_MODE_DIALOG;
    g_aPanelsSounds.clear();
    World().StartContainer();
    EXPECT_EQ(World().GetTopPopupId(), -1);
    EXPECT_TRUE(g_aPanelsSounds.empty());
}

// Rows of the grids, and the grids' scrolling: the container grid until both visible rows lie
// below its items, the backpack grid to row 6, pages of one row at most.
TEST_F(CScreenWorldPanelsTest, GridRowsAndScrolling)
{
    struct SRows {
        int nItems;
        int nRows;
    } aRows[] = { { 0, 0 }, { 1, 1 }, { 4, 2 }, { 7, 3 }, { 9, 3 } };
    for (const SRows& c : aRows) {
        SCOPED_TRACE(c.nItems);
        while (m_pPile->m_lstItems.GetCount() < c.nItems) {
            m_pPile->m_lstItems.AddTail(new CItem(CResRef("ITEM1"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED));
        }
        EXPECT_EQ(World().GetContainerRowCount(m_pPile->m_id), c.nRows);
        EXPECT_EQ(World().GetPartyRowCount(), 8);
    }
    while (m_pPile->m_lstItems.GetCount() > 4) {
        delete static_cast<CItem*>(m_pPile->m_lstItems.RemoveTail());
    }
    World().StartContainer();
    auto* pContainerBar = Control<CUIControlScrollBarWorldContainer>(8, 52);
    auto* pPartyBar = Control<CUIControlScrollBarWorldContainer>(8, 53);
    struct SStep {
        CUIControlScrollBarWorldContainer* pBar;
        const char* szWhat;
        int nTop;
    } aSteps[] = {
        { pContainerBar, "down", 1 },
        { pContainerBar, "down", 2 },
        { pContainerBar, "down", 2 },
        { pContainerBar, "page up 5", 1 },
        { pContainerBar, "up", 0 },
        { pContainerBar, "up", 0 },
        { pContainerBar, "page down 5", 1 },
        { pContainerBar, "page down 1", 2 },
        { pPartyBar, "page down 5", 1 },
        { pPartyBar, "down", 2 },
        { pPartyBar, "down", 3 },
        { pPartyBar, "down", 4 },
        { pPartyBar, "down", 5 },
        { pPartyBar, "down", 6 },
        { pPartyBar, "down", 6 },
        { pPartyBar, "page up 0", 6 },
    };
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(std::string(s.pBar == pContainerBar ? "container " : "backpack ") + s.szWhat);
        const std::string sWhat = s.szWhat;
        if (sWhat == "down") {
            s.pBar->OnLineDown();
        } else if (sWhat == "up") {
            s.pBar->OnLineUp();
        } else if (sWhat.rfind("page up", 0) == 0) {
            s.pBar->OnPageUp(static_cast<DWORD>(std::stoi(sWhat.substr(8))));
        } else {
            s.pBar->OnPageDown(static_cast<DWORD>(std::stoi(sWhat.substr(10))));
        }
        EXPECT_EQ(s.pBar->GetTopRow(), s.nTop);
    }
    World().StopContainer();
}

// A click on a container cell: gold goes into the purse without a backpack slot, an item to the
// first free backpack slot, nothing moves out of a container into a full backpack; a click on a
// backpack cell puts the item into the container's first empty slot. In a session only the player
// who controls the user moves items.
TEST_F(CScreenWorldPanelsTest, ClicksMoveItemsAndGold)
{
    struct SCase {
        const char* szWhat;
        const char* szItem;
        WORD nCount;
        bool bFullBackpack;
        bool bOtherPlayer;
        LONG nGoldGain;
        const char* szInSlot18;
        const char* szLeftInContainer;
    } aCases[] = {
        { "gold", "MISC07", 75, false, false, 75, "", "" },
        { "an item", "ITEM1", 1, false, false, 0, "ITEM1", "" },
        { "a full backpack", "ITEM1", 1, true, false, 0, "POTN08", "ITEM1" },
        { "another player's character", "ITEM1", 1, false, true, 0, "", "ITEM1" },
    };
    CGameSprite* pMember = Member();
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pPile->m_lstItems.AddTail(new CItem(CResRef(c.szItem), c.nCount, 0, 0, 0, CItem::FLAG_IDENTIFIED));
        for (INT n = 18; n <= 33; n++) {
            delete pMember->m_equipment.m_items[n];
            pMember->m_equipment.m_items[n]
                = c.bFullBackpack ? new CItem(CResRef("POTN08"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED) : nullptr;
        }
        if (c.bOtherPlayer) {
            g_pTavrelTessel->cNetwork.m_bSessionOpen = TRUE;
            pMember->m_remotePlayerId = static_cast<LONG>(g_pTavrelTessel->cNetwork.GetLocalPlayerID()) + 1;
        }
        World().StartContainer();
        const DWORD nGold = Game().GetGameSave().m_nPartyGold;
        Click(8, 0);
        g_pTavrelTessel->cNetwork.m_bSessionOpen = FALSE;
        pMember->m_remotePlayerId = static_cast<LONG>(g_pTavrelTessel->cNetwork.GetLocalPlayerID());
        EXPECT_EQ(static_cast<LONG>(Game().GetGameSave().m_nPartyGold - nGold), c.nGoldGain);
        EXPECT_EQ(ItemIn(pMember->m_equipment.m_items[18]), c.szInSlot18);
        EXPECT_EQ(ItemIn(m_pPile->PeekItem(0)), c.szLeftInContainer);
        if (!c.bOtherPlayer) {
            EXPECT_EQ(Label(8, 0x10000036), std::to_string(Game().GetGameSave().m_nPartyGold));
        }
        World().StopContainer();
        RunMessages();
        while (!m_pPile->m_lstItems.IsEmpty()) {
            delete static_cast<CItem*>(m_pPile->m_lstItems.RemoveHead());
        }
    }
    // Backpack to container.
    delete pMember->m_equipment.m_items[19];
    pMember->m_equipment.m_items[19] = new CItem(CResRef("DWMOVE"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    World().StartContainer();
    Click(8, 11);
    EXPECT_EQ(pMember->m_equipment.m_items[19], nullptr);
    EXPECT_EQ(ItemIn(m_pPile->PeekItem(0)), "DWMOVE");
    EXPECT_EQ(Control<CUIControlEncumbrance>(8, 54)->m_nVolumeLimit.load(), 16u);
    World().StopContainer();
}

// A hidden interface (a cut scene's) is shown for the container and hidden again at the close; the
// large message window comes back with its rectangle.
TEST_F(CScreenWorldPanelsTest, HiddenInterfaceAndLargeWindowComeBack)
{
    World().HideInterface();
    ASSERT_TRUE(World().m_cUIManager.m_bHidden);
    World().StartContainer();
    EXPECT_FALSE(World().m_cUIManager.m_bHidden);
    World().StopContainer();
    EXPECT_TRUE(World().m_cUIManager.m_bHidden);
    World().UnhideInterface();
    World().m_nHideInterfaceCount = 0;

    ASSERT_TRUE(World().SwitchTextWindow(4, 7, 1));
    World().StartContainer();
    EXPECT_EQ(World().m_nRestoreTextPanelId, 7);
    EXPECT_FALSE(PanelActive(7));
    World().StopContainer();
    EXPECT_TRUE(PanelActive(7));
    EXPECT_EQ(World().m_pActiveTextDisplay, Panel(7)->GetControl(1));
    EXPECT_EQ(PanelsRect(World().m_rPendingViewport), PanelsRect(COmnara::VIEWPORT_RECT_2));
    World().SwitchTextWindow(7, 4, 3);
}

// The party choice: five members without the player's own character plus a newcomer; a removal
// confirmed lowers the count and enables Done; the second answer keeps the list; eleven
// candidates are cut to ten with a log line and the eleventh is offered after Done.
TEST_F(CScreenWorldPanelsTest, PartyChoiceListsConfirmsAndCapsAtTen)
{
    SaveParty();
    SetParty({ 100, 101, 102, 103, 104, 105 }, { 106 });
    Game().m_nPartyChoicesPending = 1;
    World().m_nChoiceCount = -1;
    World().m_nPausedBeforeDialog = 0;
    World().StartPartyChoice();
    EXPECT_EQ(World().GetTopPopupId(), 24);
    EXPECT_EQ(Game().GetGameSave().m_mode, 2050u);
    EXPECT_EQ(World().m_bPaused, 1);
    EXPECT_EQ(PanelsRect(World().m_rPendingViewport), PanelsRect(COmnara::VIEWPORT_RECT_5));
    EXPECT_EQ(Choices(), (std::vector<LONG> { 101, 102, 103, 104, 105, 106 }));
    EXPECT_EQ(Label(24, 0x1000000F), "1");
    EXPECT_FALSE(Control<CUIControlButton>(24, 15)->GetEnabled());
    EXPECT_FALSE(Control<CUIControlButton>(24, 8)->GetEnabled());
    EXPECT_FALSE(Control<CUIControlButton>(24, 6)->GetEnabled());
    EXPECT_FALSE(Control<CUIControlButton>(24, 6)->m_bActive);

    struct SAnswer {
        INT nButton;
        std::vector<LONG> aLeft;
        int nPending;
        bool bLeaveAction;
    } aAnswers[] = {
        { 1, { 101, 102, 103, 104, 105, 106 }, 1, false },
        { 0, { 101, 102, 103, 104, 105 }, 0, true },
    };
    for (const SAnswer& a : aAnswers) {
        SCOPED_TRACE(a.nButton);
        Click(24, 5);
        EXPECT_EQ(World().m_nChoiceSelected, 106);
        EXPECT_TRUE(Control<CUIControlButtonWorldChoicePortrait>(24, 5)->GetSelected());
        EXPECT_TRUE(Control<CUIControlButton>(24, 15)->GetEnabled());
        Click(24, 15);
        EXPECT_EQ(World().GetTopPopupId(), 25);
        EXPECT_EQ(Game().GetGameSave().m_mode, 32768u);
        EXPECT_EQ(World().m_nErrorStrRef, 17518u);
        EXPECT_EQ(World().GetErrorButtonText(0), 17507u);
        EXPECT_EQ(World().GetErrorButtonText(1), 13727u);
        EXPECT_TRUE(PanelActive(25));
        EXPECT_FALSE(PanelActive(24));
        Mark();
        Click(25, static_cast<DWORD>(a.nButton + 1));
        const std::vector<CMessageAddAction*> aLeave = Queued<CMessageAddAction>();
        EXPECT_EQ(aLeave.size(), a.bLeaveAction ? 1u : 0u);
        if (!aLeave.empty()) {
            EXPECT_EQ(aLeave[0]->m_targetId, 106);
            EXPECT_EQ(aLeave[0]->m_action.m_actionID, 21);
        }
        EXPECT_EQ(World().GetTopPopupId(), 24);
        EXPECT_FALSE(PanelActive(25));
        EXPECT_EQ(Choices(), a.aLeft);
        EXPECT_EQ(Game().m_nPartyChoicesPending, a.nPending);
        EXPECT_EQ(World().m_nChoiceSelected, -1);
        EXPECT_EQ(Control<CUIControlButton>(24, 8)->GetEnabled(), a.nPending == 0);
        g_pTavrelTessel->m_cMessageHandler.ClearMessages();
        if (a.nPending == 1) {
            // The newcomer is still portrait 5.
            continue;
        }
    }
    Click(24, 8);
    EXPECT_EQ(World().GetTopPopupId(), -1);
    EXPECT_EQ(World().m_nChoiceCount, -1);
    EXPECT_EQ(World().m_bPaused, 0);
    EXPECT_NE(Game().GetWorldTimer().m_active, 0);
    EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
    EXPECT_TRUE(PanelActive(4));
    EXPECT_TRUE(PanelActive(3));

    // Eleven candidates: five members and six newcomers.
    SetParty({ 100, 101, 102, 103, 104, 105 }, { 106, 107, 108, 109, 110, 111 });
    Game().m_nPartyChoicesPending = 6;
    World().StartPartyChoice();
    EXPECT_EQ(Choices(), (std::vector<LONG> { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110 }));
    EXPECT_EQ(World().GetChoiceId(10), -1);
    EXPECT_EQ(World().GetChoiceId(-1), -1);
    World().m_nChoiceCount = -1;
    SetParty({ 100, 102, 103, 104, 105 }, { 106, 107, 108, 109, 110, 111 });
    World().FillPartyChoice();
    EXPECT_EQ(Choices(), (std::vector<LONG> { 102, 103, 104, 105, 106, 107, 108, 109, 110, 111 }));
    World().DismissPopup();
    RestoreParty();
}

// In a session the host's close of the overflow panel closes a client's too; with a flag of 0 the
// clock runs again and the pause ends, with 1 the game stays paused; without the panel on top
// nothing changes.
TEST_F(CScreenWorldPanelsTest, TheHostsCloseOfTheOverflowPanelClosesTheClients)
{
    CSessionNetworkDouble net;
    net.Client(1, 20, "Ana", 0, 10, "Host");
    net.Install();
    SaveParty();
    SetParty({ 100, 101, 102, 103, 104, 105 }, { 106 });
    World().m_nPausedBeforeDialog = 0;
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
    // The close concerns the world screen only while it is the active screen.
    CEngine* pActive = g_pTavrelTessel->m_pActiveEngine;
    g_pTavrelTessel->m_pActiveEngine = g_pTavrelTessel->m_pEngineWorld;
    for (BYTE nStayPaused : { static_cast<BYTE>(1), static_cast<BYTE>(0) }) {
        SCOPED_TRACE(static_cast<int>(nStayPaused));
        Game().m_nPartyChoicesPending = 1;
        World().m_nChoiceCount = -1;
        World().StartPartyChoice();
        ASSERT_EQ(World().GetTopPopupId(), static_cast<LONG>(World().GetPartyChoicePanelId()));
        Game().GetWorldTimer().StopTime();
        const std::vector<BYTE> done { 0xFF, 'p', 'P', nStayPaused };
        EXPECT_TRUE(layer.DispatchMessage(0, done.data(), static_cast<DWORD>(done.size())));
        EXPECT_EQ(World().GetTopPopupId(), -1);
        EXPECT_EQ(World().m_nChoiceCount, -1);
        EXPECT_EQ(World().m_bPaused, nStayPaused);
        EXPECT_EQ(Game().GetWorldTimer().m_active != 0, nStayPaused == 0);
    }
    World().m_bPaused = 1;
    Game().GetWorldTimer().StopTime();
    const std::vector<BYTE> done { 0xFF, 'p', 'P', 0 };
    EXPECT_TRUE(layer.DispatchMessage(0, done.data(), static_cast<DWORD>(done.size())));
    EXPECT_EQ(World().m_bPaused, 1);
    EXPECT_EQ(Game().GetWorldTimer().m_active, 0);
    World().m_bPaused = 0;
    g_pTavrelTessel->m_pActiveEngine = pActive;
    RestoreParty();
}

// The death panel stops the game; its buttons follow the hard pause; hiding gives the game back.
TEST_F(CScreenWorldPanelsTest, DeathPanelStopsTheGame)
{
    CUIPanel* pDeath = Panel(17);
    ASSERT_NE(pDeath, nullptr);
    for (DWORD nId : { 1u, 2u }) {
        CHU_CONTROL_BUTTON record = PanelsButton(nId);
        if (nId == 1) {
            pDeath->AddControl(new CUIControlButtonWorldDeathLoad(pDeath, &record));
        } else {
            pDeath->AddControl(new CUIControlButtonWorldDeathQuit(pDeath, &record));
        }
    }
    CHU_CONTROL_LABEL label {};
    label.nId = 0x0FFFFFFF;
    label.nWidth = 200;
    label.nHeight = 16;
    pDeath->AddControl(new CUIControlLabel(pDeath, &label));
    for (BYTE bHard : { 0, 1 }) {
        SCOPED_TRACE(static_cast<int>(bHard));
        World().m_bHardPaused = bHard;
        World().m_nHideInterfaceCount = 3;
        World().ShowDeathPanel();
        EXPECT_EQ(World().GetTopPopupId(), 17);
        EXPECT_EQ(Game().GetGameSave().m_mode, 4096u);
        EXPECT_EQ(World().m_bPaused, 1);
        EXPECT_EQ(World().m_nHideInterfaceCount, 0);
        EXPECT_TRUE(PanelActive(17));
        EXPECT_FALSE(PanelActive(3));
        EXPECT_EQ(PanelsRect(World().m_rPendingViewport), PanelsRect(COmnara::VIEWPORT_RECT_4));
        EXPECT_EQ(Control<CUIControlButton>(17, 1)->GetEnabled(), bHard == 0);
        EXPECT_EQ(Control<CUIControlButton>(17, 2)->GetEnabled(), bHard == 0);
        EXPECT_EQ(Label(17, 0x0FFFFFFF), static_cast<const char*>(CTavrelEngine::FetchString(16498)));
        World().HideDeathPanel();
        EXPECT_EQ(World().GetTopPopupId(), -1);
        EXPECT_EQ(World().m_bPaused, 0);
        EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
        EXPECT_TRUE(PanelActive(3));
        EXPECT_TRUE(PanelActive(4));
        EXPECT_FALSE(PanelActive(17));
    }
    World().m_bHardPaused = 0;
}

// A container opened and closed, plainly or over the death panel (whose input mode hides panel 8,
// as the tick's panels follow the input mode), leaves panel 8 neither shown nor drawn, with no
// control active, also after the normal input mode is back and the panels follow it again.
TEST_F(CScreenWorldPanelsTest, AClosedContainerPanelStaysClosedAfterTheInputModeChanges)
{
    CUIPanel* pContainer = Panel(8);
    ASSERT_NE(pContainer, nullptr);
    const auto NoneActive = [pContainer] {
        for (POSITION pos = pContainer->m_lControls.GetHeadPosition(); pos != nullptr;) {
            if (static_cast<CUIControlBase*>(pContainer->m_lControls.GetNext(pos))->m_bActive != 0) {
                return false;
            }
        }
        return true;
    };
    for (BOOL bOverDeath : { FALSE, TRUE }) {
        SCOPED_TRACE(bOverDeath);
        if (bOverDeath) {
            World().ShowDeathPanel();
        }
        World().StartContainer();
        EXPECT_TRUE(PanelActive(8));
        World().SetPanelByInputMode(8, 0x200);
        EXPECT_EQ(PanelActive(8), !bOverDeath);
        World().StopContainer();
        if (bOverDeath) {
            World().HideDeathPanel();
        }
        ASSERT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
        World().SetPanelByInputMode(8, 0x200);
        EXPECT_FALSE(PanelActive(8));
        EXPECT_FALSE(pContainer->m_bInactiveRender);
        EXPECT_TRUE(NoneActive());
    }
}

// The clean-up closes the popup that is up; message windows and the dialog panel stay.
TEST_F(CScreenWorldPanelsTest, CleanUpClosesThePopupThatIsUp)
{
    struct SCase {
        LONG nPopup;
        LONG nAfter;
    } aCases[] = { { -1, -1 }, { 6, -1 }, { 8, -1 }, { 24, -1 }, { 17, -1 }, { 25, -1 }, { 7, 7 }, { 12, 12 },
        { 13, 13 }, { 14, 14 }, { 18, 18 }, { 22, 22 }, { 29, 29 }, { 30, 30 }, { 31, 31 } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nPopup);
        switch (c.nPopup) {
        case 8:
            World().StartContainer();
            break;
        case 24:
            World().StartPartyChoice();
            break;
        case 17:
            World().ShowDeathPanel();
            break;
        case 25:
            World().m_nErrorStrRef = 17518;
            World().ShowErrorPopup(2);
            break;
        default:
            World().m_nTopPopupId = c.nPopup;
        }
        ASSERT_EQ(World().GetTopPopupId(), c.nPopup);
        World().CleanUp();
        EXPECT_EQ(World().GetTopPopupId(), c.nAfter);
        if (c.nPopup == 17 || c.nPopup == 25) {
            EXPECT_EQ(World().m_bPaused, 0);
        }
        if (c.nPopup == 24 || c.nPopup == 17 || c.nPopup == 25) {
            EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
        }
        World().m_nTopPopupId = -1;
    }
}

// The gold label changes only while the container panel is up.
TEST_F(CScreenWorldPanelsTest, GoldLabelOnlyWithTheContainerPanel)
{
    World().StartContainer();
    Game().GetGameSave().m_nPartyGold = 321;
    World().UpdatePartyGoldStatus();
    EXPECT_EQ(Label(8, 0x10000036), "321");
    World().StopContainer();
    Game().GetGameSave().m_nPartyGold = 654;
    World().UpdatePartyGoldStatus();
    EXPECT_EQ(Label(8, 0x10000036), "321");
}

// Each participant is listed once; the release queues the dialog-state reset for every one but
// the exception, and empties the list.
TEST_F(CScreenWorldPanelsTest, DialogParticipantsAddedOnceAndReleased)
{
    for (LONG id : { 5, 9, 5, 12, 9 }) {
        World().AddDialogParticipant(id);
    }
    EXPECT_EQ(World().m_lstDialogParticipants.GetCount(), 3);
    Mark();
    World().ReleaseDialogParticipants(9);
    std::vector<LONG> aTargets;
    for (CMessageSetDialogState* p : Queued<CMessageSetDialogState>()) {
        aTargets.push_back(p->m_targetId);
        EXPECT_EQ(p->m_callerId, p->m_targetId);
        EXPECT_EQ(p->m_nValue, 0);
        EXPECT_EQ(p->m_nWhich, 1);
    }
    EXPECT_EQ(aTargets, (std::vector<LONG> { 5, 12 }));
    EXPECT_TRUE(World().m_lstDialogParticipants.IsEmpty());
    g_pTavrelTessel->m_cMessageHandler.ClearMessages();
}

// The clock: the dial shows the hour of the day; a stopped clock is drawn grey once and does not
// animate, and comes back on the first step after the clock runs again. The dialog picture draws
// nothing for "NONE". The party choice's portraits: a dead candidate drawn grey, an empty slot
// drawing nothing.
TEST_F(CScreenWorldPanelsTest, ClockPictureAndChoicePortraits)
{
    struct SHour {
        DWORD nTime;
        SHORT nFrame;
    } aHours[] = { { 0, 0 }, { 4499, 0 }, { 4500, 1 }, { 103499, 22 }, { 103500, 23 }, { 107999, 23 },
        { 108000, 0 }, { 5 * 108000 + 4500 * 23, 23 } };
    for (const SHour& c : aHours) {
        EXPECT_EQ(CUIControlButtonWorldClock::DialFrame(c.nTime), c.nFrame) << c.nTime;
    }
    CUIPanel* pBar = Panel(3);
    ASSERT_NE(pBar, nullptr);
    CHU_CONTROL_BUTTON clockRecord = PanelsButton(62);
    auto* pClock = new CUIControlButtonWorldClock(pBar, &clockRecord);
    pBar->AddControl(pClock);
    pBar->SetControlsActive(TRUE);
    EXPECT_TRUE(pClock->GetSelected());
    struct SStep {
        bool bRunning;
        bool bSelected;
        bool bRepaint;
    } aSteps[] = { { false, false, true }, { false, false, false }, { true, true, true }, { true, true, true } };
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(s.bRunning);
        if (s.bRunning) {
            Game().GetWorldTimer().StartTime();
        } else {
            Game().GetWorldTimer().StopTime();
        }
        pClock->m_nRenderCount = 0;
        pClock->ActivateToolTip(FALSE);
        EXPECT_EQ(pClock->GetSelected() != 0, s.bSelected);
        EXPECT_EQ(pClock->m_nRenderCount > 0, s.bRepaint);
    }

    CUIPanel* pDialog = Panel(29);
    ASSERT_NE(pDialog, nullptr);
    CHU_CONTROL_BUTTON pictureRecord = PanelsButton(4);
    auto* pPicture = new CUIControlButtonWorldDialogPicture(pDialog, &pictureRecord);
    pDialog->AddControl(pPicture);
    pDialog->SetControlsActive(TRUE);
    pPicture->SetPicture(CResRef("NONE"), 3);
    EXPECT_EQ(pPicture->m_nLine, 3);
    pPicture->Render(TRUE);
    EXPECT_TRUE(pPicture->m_drawnPicture.IsEmpty());
    pDialog->SetControlsActive(FALSE);

    SaveParty();
    SetParty({ m_world.Party(0), m_world.Party(1), m_world.Party(2) }, {});
    World().m_nChoiceCount = -1;
    Game().m_nPartyChoicesPending = 1;
    World().StartPartyChoice();
    m_world.Sprite(m_world.Party(2))->m_baseStats.m_hitPoints = 0;
    struct SPortrait {
        DWORD nControl;
        bool bDrawn;
        bool bGrey;
    } aPortraits[] = { { 0, true, false }, { 1, true, true }, { 2, false, false } };
    for (const SPortrait& p : aPortraits) {
        SCOPED_TRACE(p.nControl);
        auto* pPortrait = Control<CUIControlButtonWorldChoicePortrait>(24, p.nControl);
        pPortrait->Render(TRUE);
        EXPECT_EQ(!pPortrait->m_drawnPortrait.IsEmpty(), p.bDrawn);
        EXPECT_EQ(pPortrait->m_bDrawnGrey != 0, p.bGrey);
    }
    World().DismissPopup();
    RestoreParty();
}

// The cells while the game loop holds what they show. The game loop takes the render lock while it
// holds an object (the opener's own update opens the panel; its lines go to the message window),
// so a frame that waited for the object under that lock would never end. A held owner's cell draws
// again what it showed of the same slot (nothing of another slot) and asks for the next frame;
// once the owner is free the cell reads it afresh.
TEST_F(CScreenWorldPanelsTest, CellsDrawWithoutWaitingForAnOwnerTheGameLoopHolds)
{
    CGameSprite* pMember = Member();
    for (INT n = 18; n <= 33; n++) {
        delete pMember->m_equipment.m_items[n];
        pMember->m_equipment.m_items[n] = nullptr;
    }
    pMember->m_equipment.m_items[18] = new CItem(CResRef("DWICON"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    m_pPile->m_lstItems.AddTail(new CItem(CResRef("DWICON"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED));
    World().StartContainer();
    auto* pContainerCell = Control<CUIControlButtonWorldContainerSlot>(8, 0);
    auto* pBackpackCell = Control<CUIControlButtonWorldContainerSlot>(8, 10);
    ASSERT_NE(pContainerCell, nullptr);
    ASSERT_NE(pBackpackCell, nullptr);
    enum EHeld { NONE, PILE, MEMBER };
    struct SStep {
        const char* szWhat;
        EHeld nHeld;
        INT nContainerTop;
        bool bEmptyBoth; // the game loop empties both slots while it holds the owner
        const char* szContainerIcon;
        const char* szBackpackIcon;
        bool bContainerAgain;
        bool bBackpackAgain;
    } aSteps[] = {
        { "nothing held", NONE, 0, false, "IDWICON", "IDWICON", false, false },
        { "the pile held and emptied", PILE, 0, true, "IDWICON", "", true, false },
        { "the pile held, its grid scrolled", PILE, 1, false, "", "", true, false },
        { "the pile free again", NONE, 0, false, "", "", false, false },
        { "the member held and given the item back", MEMBER, 0, false, "", "", false, true },
        { "the member free again", NONE, 0, false, "", "IDWICON", false, false },
    };
    const LONG idPile = m_pPile->m_id;
    const LONG idMember = m_world.Party(0);
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(s.szWhat);
        const LONG idHeld = s.nHeld == PILE ? idPile : s.nHeld == MEMBER ? idMember : -1;
        CGameObject* pHeld = nullptr;
        if (idHeld != -1) {
            ASSERT_EQ(Game().GetObjectArray().GetDeny(idHeld, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE),
                CGameObjectArray::SUCCESS);
        }
        if (s.bEmptyBoth) {
            delete static_cast<CItem*>(m_pPile->m_lstItems.RemoveHead());
            delete pMember->m_equipment.m_items[18];
            pMember->m_equipment.m_items[18] = nullptr;
        }
        if (s.nHeld == MEMBER) {
            pMember->m_equipment.m_items[18] = new CItem(CResRef("DWICON"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
        }
        World().m_nContainerTopRow = s.nContainerTop;
        for (auto* pCell : { pContainerCell, pBackpackCell }) {
            pCell->m_nRenderCount = 0;
            pCell->Render(TRUE);
        }
        if (idHeld != -1) {
            Game().GetObjectArray().ReleaseDeny(idHeld, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        EXPECT_EQ(pContainerCell->m_drawnIcon, CResRef(s.szContainerIcon));
        EXPECT_EQ(pBackpackCell->m_drawnIcon, CResRef(s.szBackpackIcon));
        EXPECT_EQ(pContainerCell->m_nRenderCount > 0, s.bContainerAgain);
        EXPECT_EQ(pBackpackCell->m_nRenderCount > 0, s.bBackpackAgain);
    }
    World().m_nContainerTopRow = 0;
    World().StopContainer();
}

class CScreenWorldPanelsDeathTest : public CScreenWorldPanelsTest {
    CForkDeathTests m_forkDeathTests;
};

int PanelsQuietBox(void*, LPCSTR, LPCSTR, UINT) { return IDOK; }

// The error buttons take only the indices 0 to 2.
TEST_F(CScreenWorldPanelsDeathTest, ErrorButtonTextIndexThreeIsAnAssertion)
{
    CDeathLogFolder logs("TAVREL_SCREEN_WORLD_PANELS_DEATH_DIR");
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(PanelsQuietBox, nullptr);
            World().SetErrorButtonText(3, 17507);
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("0 <= nIndex && nIndex < CSCREENWORLD_ERROR_BUTTONS"), std::string::npos)
            << logs.ErrorLog();
    }
}

} // namespace
