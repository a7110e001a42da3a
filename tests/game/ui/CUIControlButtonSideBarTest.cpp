// The side bar: the selected look of the screen buttons, their tooltips and switches, the rest
// button, and the side-bar toggles that fold either side bar away and bring it back.
#include "CUIControlButtonSideBar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "CGameArea.h"
#include "COmnara.h"
#include "SharedControlsFixture.h"
#include "VisibleAreaSlot.h"

namespace {

class CUIControlButtonSideBarTest : public SharedControlsFixture {
protected:
    void SetUp() override
    {
        SharedControlsFixture::SetUp();
        // The 800 x 600 layout rectangles, as the application sets them.
        m_aSaved[0] = COmnara::VIEWPORT_RECT_FULL;
        m_aSaved[1] = COmnara::VIEWPORT_RECT_1;
        m_aSaved[2] = COmnara::VIEWPORT_RECT_2;
        m_aSaved[3] = COmnara::VIEWPORT_RECT_3;
        m_aSaved[4] = COmnara::VIEWPORT_RECT_4;
        m_aSaved[5] = COmnara::VIEWPORT_RECT_5;
        m_aSaved[6] = COmnara::VIEWPORT_RECT_6;
        COmnara::VIEWPORT_RECT_FULL = { 0, 0, 800, 600 };
        COmnara::VIEWPORT_RECT_1 = { 64, 0, 736, 510 };
        COmnara::VIEWPORT_RECT_2 = { 64, 0, 736, 318 };
        COmnara::VIEWPORT_RECT_3 = { 64, 0, 736, 446 };
        COmnara::VIEWPORT_RECT_4 = { 64, 0, 736, 461 };
        COmnara::VIEWPORT_RECT_5 = { 64, 0, 736, 490 };
        COmnara::VIEWPORT_RECT_6 = { 64, 0, 736, 354 };
        m_pApp->m_bAllowHideInterface = TRUE;
        m_area.m_cOmnara.nAreaX = 4096;
        m_area.m_cOmnara.nAreaY = 4096;
        m_area.m_cOmnara.nNewX = 1000;
        m_area.m_cOmnara.nNewY = 500;
        ShowArea(*m_pGame, &m_area);
    }

    void TearDown() override
    {
        COmnara::VIEWPORT_RECT_FULL = m_aSaved[0];
        COmnara::VIEWPORT_RECT_1 = m_aSaved[1];
        COmnara::VIEWPORT_RECT_2 = m_aSaved[2];
        COmnara::VIEWPORT_RECT_3 = m_aSaved[3];
        COmnara::VIEWPORT_RECT_4 = m_aSaved[4];
        COmnara::VIEWPORT_RECT_5 = m_aSaved[5];
        COmnara::VIEWPORT_RECT_6 = m_aSaved[6];
        ShowArea(*m_pGame, nullptr);
        SharedControlsFixture::TearDown();
    }

    // The world screen's panels 0, 1, 3, 27 and 28, with the toggles of panel 0 (control 10),
    // panel 1 (control 8) and panel 3 (controls 60 and 61).
    void MakeWorldPanels()
    {
        for (LONG nPanel : { 0, 1, 3, 27, 28 }) {
            m_apPanels[nPanel] = AddPanel(*m_pWorld, nPanel);
        }
        m_pLeft0 = AddButton<CUIControlButtonWorldSideBarToggle>(m_apPanels[0], 10, 0, 0, 10, 10, TRUE);
        m_pRight1 = AddButton<CUIControlButtonWorldSideBarToggle>(m_apPanels[1], 8, 0, 0, 10, 10, FALSE);
        m_pLeft3 = AddButton<CUIControlButtonWorldSideBarToggle>(m_apPanels[3], 60, 0, 0, 10, 10, TRUE);
        m_pRight3 = AddButton<CUIControlButtonWorldSideBarToggle>(m_apPanels[3], 61, 0, 0, 10, 10, FALSE);
    }

    static std::vector<LONG> Edges(bool bLeft)
    {
        std::vector<LONG> aEdges;
        for (const RECT* p :
            { &COmnara::VIEWPORT_RECT_1, &COmnara::VIEWPORT_RECT_2, &COmnara::VIEWPORT_RECT_3,
                &COmnara::VIEWPORT_RECT_4, &COmnara::VIEWPORT_RECT_5, &COmnara::VIEWPORT_RECT_6 }) {
            aEdges.push_back(bLeft ? p->left : p->right);
        }
        return aEdges;
    }

    RECT m_aSaved[7];
    CGameArea m_area { 0 };
    CUIPanel* m_apPanels[29] = {};
    CUIControlButtonWorldSideBarToggle* m_pLeft0 = nullptr;
    CUIControlButtonWorldSideBarToggle* m_pRight1 = nullptr;
    CUIControlButtonWorldSideBarToggle* m_pLeft3 = nullptr;
    CUIControlButtonWorldSideBarToggle* m_pRight3 = nullptr;
};

// The selected frame is the record's normal frame halved plus 20; each class carries its tooltip,
// key and screen, and every click asks for the switch by control id, also for the screen shown.
TEST_F(CUIControlButtonSideBarTest, ScreenButtonsShowTheirSelectedFrameAndSwitchByControlId)
{
    CUIPanel* pPanel = AddPanel(*m_pActive, 0);
    const struct {
        BYTE nNormal;
        WORD nSelected;
    } frames[] = { { 5, 22 }, { 4, 22 }, { 0, 20 }, { 9, 24 } };
    for (const auto& c : frames) {
        CHU_CONTROL_BUTTON record = ButtonRecord(0, 0, 0, 10, 10, c.nNormal);
        CUIControlButtonSideBarWorld button(pPanel, &record);
        EXPECT_EQ(button.m_nSelectedFrame, c.nSelected) << int(c.nNormal);
        EXPECT_EQ(button.m_nUnselectedFrame, c.nNormal);
    }

    struct Row {
        CUIControlButtonSideBar* pButton;
        SHORT nKey;
        STRREF strref;
        CEngine* pScreen;
    };
    std::vector<Row> rows = {
        { AddButton<CUIControlButtonSideBarWorld>(pPanel, 0, 0, 0, 10, 10), 2, 16313, m_pWorld.get() },
        { AddButton<CUIControlButtonSideBarMap>(pPanel, 1, 0, 0, 10, 10), 4, 16310, NULL },
        { AddButton<CUIControlButtonSideBarJournal>(pPanel, 2, 0, 0, 10, 10), 3, 16308, NULL },
        { AddButton<CUIControlButtonSideBarInventory>(pPanel, 3, 0, 0, 10, 10), 0, 16307,
            m_pInventory.get() },
        { AddButton<CUIControlButtonSideBarCharacter>(pPanel, 4, 0, 0, 10, 10), 1, 16306, NULL },
        { AddButton<CUIControlButtonSideBarWizSpell>(pPanel, 5, 0, 0, 10, 10), 5, 16309, m_pWizard.get() },
        { AddButton<CUIControlButtonSideBarPriestSpell>(pPanel, 6, 0, 0, 10, 10), 6, 14930, m_pPriest.get() },
        { AddButton<CUIControlButtonSideBarOptions>(pPanel, 7, 0, 0, 10, 10), 7, 16311, NULL },
        { AddButton<CUIControlButtonSideBarMultiPlayer>(pPanel, 8, 0, 0, 10, 10), 8, 16312, NULL },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pButton->m_nID);
        EXPECT_EQ(row.pButton->m_nToolTipKey1, row.nKey);
        EXPECT_EQ(row.pButton->m_nToolTipStrRef, row.strref);
        EXPECT_EQ(row.pButton->m_pScreen, row.pScreen);
        row.pButton->OnLButtonClick(1, 1);
        // The click does not toggle the selection as a plain three-state button would.
        EXPECT_FALSE(row.pButton->GetSelected());
    }
    EXPECT_EQ(s_aSwitches, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));

    // The rest button through the manager: press and release on it, on the screen made active
    // again (the switches above ran).
    s_aSwitches.clear();
    m_pApp->m_pActiveEngine = m_pActive.get();
    CUIControlButtonRest* pRest = AddButton<CUIControlButtonRest>(pPanel, 9, 100, 0, 20, 20);
    EXPECT_EQ(pRest->m_nToolTipStrRef, 11942u);
    m_pActive->m_cUIManager.OnLButtonDown(105, 5);
    m_pActive->m_cUIManager.OnLButtonUp(105, 5);
    EXPECT_EQ(m_pActive->m_nRestClicks, 1);
    EXPECT_TRUE(s_aSwitches.empty());
}

// Left toggle at 800 x 600: hide through panel 0's control, show through the action bar's.
TEST_F(CUIControlButtonSideBarTest, LeftToggleFoldsTheSideBarAndBringsItBack)
{
    MakeWorldPanels();
    m_pWorld->SetPendingViewport(COmnara::VIEWPORT_RECT_1, FALSE);
    CTestCallLog::Clear();
    m_apPanels[27]->m_bActive = TRUE;

    m_pLeft0->OnLButtonClick(1, 1);
    EXPECT_EQ(m_pWorld->m_nViewportLeft, 64);
    EXPECT_FALSE(m_pWorld->m_bViewportLeftSet);
    EXPECT_FALSE(m_apPanels[0]->IsActive());
    EXPECT_TRUE(m_apPanels[27]->IsActive());
    EXPECT_EQ(Edges(true), std::vector<LONG>(6, 0));
    EXPECT_EQ(Calls({ "CScreenWorld::SetPendingViewport" }),
        (std::vector<std::string> { "CScreenWorld::SetPendingViewport 0 0 736 510 0" }));
    LONG x = 0;
    LONG y = 0;
    m_area.m_cOmnara.GetViewPosition(x, y);
    EXPECT_EQ(x, 936);
    EXPECT_EQ(y, 500);

    CTestCallLog::Clear();
    m_pLeft3->OnLButtonClick(1, 1);
    EXPECT_TRUE(m_pWorld->m_bViewportLeftSet);
    EXPECT_TRUE(m_apPanels[0]->IsActive());
    EXPECT_FALSE(m_apPanels[27]->IsActive());
    EXPECT_EQ(Edges(true), std::vector<LONG>(6, 64));
    EXPECT_EQ(Calls({ "CScreenWorld::SetPendingViewport" }),
        (std::vector<std::string> { "CScreenWorld::SetPendingViewport 64 0 736 510 0" }));
    m_area.m_cOmnara.GetViewPosition(x, y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 500);
}

// The right toggle moves only the right edge, to the screen edge and back; the view stays.
TEST_F(CUIControlButtonSideBarTest, RightToggleMovesOnlyTheRightEdge)
{
    MakeWorldPanels();
    m_pWorld->SetPendingViewport(COmnara::VIEWPORT_RECT_1, FALSE);
    m_apPanels[28]->m_bActive = TRUE;
    CTestCallLog::Clear();

    m_pRight1->OnLButtonClick(1, 1);
    EXPECT_EQ(m_pWorld->m_nViewportRight, 736);
    EXPECT_FALSE(m_apPanels[1]->IsActive());
    EXPECT_EQ(Edges(false), std::vector<LONG>(6, 800));
    EXPECT_EQ(Edges(true), std::vector<LONG>(6, 64));
    m_pRight3->OnLButtonClick(1, 1);
    EXPECT_TRUE(m_apPanels[1]->IsActive());
    EXPECT_FALSE(m_apPanels[28]->IsActive());
    EXPECT_EQ(Edges(false), std::vector<LONG>(6, 736));
    EXPECT_EQ(Calls({ "CScreenWorld::SetPendingViewport", "COmnara::SetViewPosition" }),
        (std::vector<std::string> { "CScreenWorld::SetPendingViewport 64 0 800 510 0",
            "CScreenWorld::SetPendingViewport 64 0 736 510 0" }));
    EXPECT_EQ(CPoint(m_area.m_cOmnara.nNewX, m_area.m_cOmnara.nNewY), CPoint(1000, 500));
}

// The game loop folds the side bars away and brings them back while the main thread places a
// panel, as its frame does: every placement sees each side bar either shown at its edge or folded
// to the screen's edge.
TEST_F(CUIControlButtonSideBarTest, TogglesOnTheGameLoopThreadWhileTheMainThreadPlacesPanels)
{
    MakeWorldPanels();
    m_pWorld->SetPendingViewport(COmnara::VIEWPORT_RECT_1, FALSE);
    constexpr int CLICKS = 200;
    std::atomic<int> nClicks(0);
    std::thread gameLoop([&] {
        for (int i = 0; i < CLICKS; i++) {
            m_pLeft0->OnLButtonClick(1, 1);
            m_pRight1->OnLButtonClick(1, 1);
            nClicks++;
        }
    });
    std::set<LONG> aLefts;
    std::set<LONG> aRights;
    // At least one placement after the game loop's last click.
    for (bool bLast = false; !bLast;) {
        bLast = nClicks == CLICKS;
        RECT r = { 0, 0, 800, 600 };
        m_pWorld->AdjustPanelRect(3, &r);
        aLefts.insert(r.left);
        aRights.insert(r.right);
    }
    gameLoop.join();
    EXPECT_TRUE(aLefts.size() <= 2 && (aLefts.count(0) + aLefts.count(64)) == aLefts.size());
    EXPECT_TRUE(aRights.size() <= 2 && (aRights.count(736) + aRights.count(800)) == aRights.size());
    // An even number of clicks: both side bars are back.
    EXPECT_TRUE(m_pWorld->m_bViewportLeftSet);
    EXPECT_TRUE(m_pWorld->m_bViewportRightSet);
    RECT r = { 0, 0, 800, 600 };
    m_pWorld->AdjustPanelRect(3, &r);
    EXPECT_EQ(r.left, 64);
    EXPECT_EQ(r.right, 736);
}

// With the resizing switch clear, or the world screen's interface hidden, a toggle does nothing.
TEST_F(CUIControlButtonSideBarTest, TogglesDoNothingWithoutTheSwitchOrWithTheInterfaceHidden)
{
    MakeWorldPanels();
    for (int nCase = 0; nCase < 2; nCase++) {
        SCOPED_TRACE(nCase);
        m_pApp->m_bAllowHideInterface = nCase == 0 ? FALSE : TRUE;
        m_pWorld->m_cUIManager.m_bHidden = nCase == 1;
        CTestCallLog::Clear();
        m_pLeft0->OnLButtonClick(1, 1);
        m_pRight1->OnLButtonClick(1, 1);
        EXPECT_TRUE(m_pWorld->m_bViewportLeftSet);
        EXPECT_TRUE(m_pWorld->m_bViewportRightSet);
        EXPECT_TRUE(m_apPanels[0]->IsActive());
        EXPECT_EQ(Edges(true), std::vector<LONG>(6, 64));
        EXPECT_TRUE(Calls({ "CScreenWorld::SetPendingViewport", "COmnara::SetViewPosition" }).empty());
    }
}

} // namespace
