// The world screen's popups, console line, interface hiding, pending viewport and panel placement.
#include <gtest/gtest.h>

#include <thread>

#include "CDeathLogFolder.h"
#include "ForkDeathTests.h"
#include "SessionFixture.h"
#include "ScreenWorldFixture.h"
#include "win32/MessageBox.h"

namespace {

using ScreenWorldPopupsStrings = std::vector<std::string>;

class CScreenWorldPopupsTest : public ScreenWorldFixture {
protected:
    void SetUp() override
    {
        ScreenWorldFixture::SetUp();
        BuildMessagePanels();
    }
    void TearDown() override
    {
        m_pGame->m_bGameLoaded = FALSE;
        ScreenWorldFixture::TearDown();
    }
};

// What closing each popup does; message-window and dialog panels stay; each closing leaves -1.
TEST_F(CScreenWorldPopupsTest, DismissClosesThePopupOfEachKind)
{
    AddPanel(*m_pWorld, 25);
    AddPanel(*m_pWorld, 26);
    for (DWORD nPanel : { 8u, 24u }) {
        AddPanel(*m_pWorld, nPanel);
    }
    // A container (the id of none) for the container panel's close.
    m_pGame->m_iContainer = 9999;
    struct Case {
        LONG nId;
        DWORD nPanel; // the panel switched off; 0: nothing closes
    } aCases[] = { { -1, 0 }, { 6, 6 }, { 8, 8 }, { 16, 16 }, { 24, 24 }, { 25, 25 }, { 26, 26 }, { 7, 0 },
        { 12, 0 }, { 13, 0 }, { 14, 0 }, { 17, 0 }, { 18, 0 }, { 22, 0 }, { 29, 0 }, { 30, 0 }, { 31, 0 } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nId);
        m_pWorld->m_nTopPopupId = c.nId;
        m_pWorld->m_bPaused = 1;
        m_pGame->m_gameSave.m_mode = 0x8000;
        m_pGame->GetWorldTimer().StopTime();
        if (CUIPanel* pPanel = m_pWorld->m_cUIManager.GetPanel(c.nPanel)) {
            pPanel->SetControlsActive(TRUE);
        }
        m_pWorld->DismissPopup();
        if (c.nPanel == 0) {
            EXPECT_EQ(m_pWorld->GetTopPopupId(), c.nId);
            continue;
        }
        if (m_pWorld->m_cUIManager.GetPanel(c.nPanel) != nullptr) {
            EXPECT_FALSE(PanelActive(c.nPanel));
        }
        EXPECT_EQ(m_pWorld->GetTopPopupId(), -1);
        if (c.nId == 25 || c.nId == 26) {
            EXPECT_NE(m_pGame->GetWorldTimer().m_active, 0);
            EXPECT_EQ(m_pWorld->m_bPaused, 0);
            EXPECT_EQ(m_pGame->m_gameSave.m_mode, 0xFFFFFFFFu);
            EXPECT_FALSE(PanelActive(static_cast<DWORD>(c.nId)));
        }
    }
    m_pWorld->m_bPaused = 0;
    m_pGame->m_iContainer = -1;
}

class CScreenWorldPopupsDeathTest : public CScreenWorldPopupsTest {
    CForkDeathTests m_forkDeathTests;
};

int ScreenWorldPopupsQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

TEST_F(CScreenWorldPopupsDeathTest, DismissOfAnUnknownPopupIsAnAssertion)
{
    CDeathLogFolder logs("TAVREL_SCREEN_WORLD_POPUPS_DEATH_DIR");
    m_pWorld->m_nTopPopupId = 5;
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(ScreenWorldPopupsQuietBox, nullptr);
            m_pWorld->DismissPopup();
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("CScreenWorld_Popups.cpp"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n"), std::string::npos) << logs.ErrorLog();
    }
}

// The console line: popup 6 over the bottom bar with the keyboard capture; closing gives both back
// and clears the open flag, which only the key that opens the line sets.
TEST_F(CScreenWorldPopupsTest, ConsoleInputTakesAndGivesBackTheKeyboard)
{
    m_pWorld->m_bConsoleInputActive = 0xFF;
    m_pWorld->StartConsoleInput();
    CUIControlBase* pEdit = m_pWorld->m_cUIManager.GetPanel(6)->GetControl(0);
    EXPECT_EQ(m_pWorld->GetTopPopupId(), 6);
    EXPECT_FALSE(PanelActive(3));
    EXPECT_TRUE(PanelActive(6));
    EXPECT_EQ(m_pWorld->m_cUIManager.GetCapture(), pEdit);
    EXPECT_EQ(m_pWorld->m_cUIManager.m_nCaptureType, CUIManager::CAPTURE_KEYBOARD);
    EXPECT_EQ(m_pWorld->m_bConsoleInputActive, 0xFF);

    m_pWorld->StopConsoleInput();
    EXPECT_EQ(m_pWorld->m_bConsoleInputActive, 0);
    EXPECT_EQ(m_pWorld->m_cUIManager.GetCapture(), nullptr);
    EXPECT_TRUE(PanelActive(3));
    EXPECT_FALSE(PanelActive(6));
    EXPECT_EQ(m_pWorld->GetTopPopupId(), -1);
}

// A control of the bottom bar that asks, each time the bar switches it, whether a frame could
// begin on another thread right then (whether that thread gets the render lock at once).
class CScreenWorldPopupsFrameProbe : public CUIControlBase {
public:
    CScreenWorldPopupsFrameProbe(CUIPanel* pPanel, const CHU_CONTROL* pInfo, CUIManager& manager)
        : CUIControlBase(pPanel, pInfo, 0)
        , m_manager(manager)
    {
    }
    void SetActive(BOOL bActive) override
    {
        CUIControlBase::SetActive(bActive);
        BOOL bFrameCouldBegin = FALSE;
        std::thread frame([&] {
            bFrameCouldBegin = m_manager.m_csRender.Lock(0);
            if (bFrameCouldBegin) {
                m_manager.m_csRender.Unlock();
            }
        });
        frame.join();
        m_aFrameCouldBegin.push_back(bFrameCouldBegin);
    }
    void InvalidateRect() override { }
    BOOL Render(BOOL) override { return TRUE; }

    CUIManager& m_manager;
    std::vector<BOOL> m_aFrameCouldBegin;
};

// The console line opens and closes while no frame can begin on another thread (the main thread
// draws while the game loop reads the key that opens it): the bar and the line share their place,
// and a frame in between would draw them half switched. A frame thread gets the lock again after
// each switch.
TEST_F(CScreenWorldPopupsTest, TheConsoleLineSwitchesWhileNoFrameCanBeginOnAnotherThread)
{
    CUIPanel* pBar = m_pWorld->m_cUIManager.GetPanel(3);
    ASSERT_NE(pBar, nullptr);
    CHU_CONTROL info {};
    info.nId = 40;
    info.nWidth = 20;
    info.nHeight = 20;
    auto* pProbe = new CScreenWorldPopupsFrameProbe(pBar, &info, m_pWorld->m_cUIManager);
    pBar->AddControl(pProbe);
    for (int nRound = 0; nRound < 2; nRound++) {
        SCOPED_TRACE(nRound);
        pProbe->m_aFrameCouldBegin.clear();
        m_pWorld->m_bConsoleInputActive = 0xFF;
        m_pWorld->StartConsoleInput();
        EXPECT_EQ(m_pWorld->GetTopPopupId(), 6);
        m_pWorld->StopConsoleInput();
        EXPECT_EQ(m_pWorld->GetTopPopupId(), -1);
        // Switched off by the opening, on by the closing.
        EXPECT_EQ(pProbe->m_aFrameCouldBegin, (std::vector<BOOL> { FALSE, FALSE }));
        BOOL bFrameCanBegin = FALSE;
        std::thread frame([&] {
            bFrameCanBegin = m_pWorld->m_cUIManager.m_csRender.Lock(0);
            if (bFrameCanBegin) {
                m_pWorld->m_cUIManager.m_csRender.Unlock();
            }
        });
        frame.join();
        EXPECT_TRUE(bFrameCanBegin);
    }
}

// Hiding at the starting values keeps the area point under the screen point: the view moves by
// (-64, -6); a second hide is ignored; showing moves it back and repaints the panels.
TEST_F(CScreenWorldPopupsTest, HideAndUnhideKeepTheAreaInPlace)
{
    ShowAreaA(300, 200);
    m_pWorld->HideInterface();
    EXPECT_TRUE(m_pWorld->m_cUIManager.m_bHidden);
    EXPECT_EQ(PendingViewport(), (RECT { 0, 0, 639, 479 }));
    EXPECT_FALSE(m_pWorld->m_bPendingViewportRecenter);
    EXPECT_EQ(m_pWorld->m_rSavedViewport, (RECT { 64, 6, 576, 390 }));
    EXPECT_EQ(m_pArea->m_cOmnara.nNewX, 236);
    EXPECT_EQ(m_pArea->m_cOmnara.nNewY, 194);

    m_pWorld->HideInterface();
    EXPECT_EQ(m_pArea->m_cOmnara.nNewX, 236);
    EXPECT_EQ(m_pWorld->m_rSavedViewport, (RECT { 64, 6, 576, 390 }));

    CUIPanel* pSmall = m_pWorld->m_cUIManager.GetPanel(4);
    pSmall->m_nRenderCount = 0;
    m_pWorld->UnhideInterface();
    EXPECT_FALSE(m_pWorld->m_cUIManager.m_bHidden);
    EXPECT_EQ(m_pArea->m_cOmnara.nNewX, 300);
    EXPECT_EQ(m_pArea->m_cOmnara.nNewY, 200);
    EXPECT_EQ(PendingViewport(), (RECT { 64, 6, 576, 390 }));
    EXPECT_NE(pSmall->m_nRenderCount, 0);

    // Showing when shown does nothing; without a visible area only the pending rectangle.
    m_pWorld->m_nPendingViewportTicks = 0;
    m_pWorld->UnhideInterface();
    EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 0);
    ShowArea(*m_pGame, nullptr);
    m_pWorld->HideInterface();
    m_pWorld->UnhideInterface();
    EXPECT_EQ(PendingViewport(), (RECT { 64, 6, 576, 390 }));
    EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 2);
}

// The rectangle of the view: the pending one while ticks remain, then the area's, else RECT_1.
TEST_F(CScreenWorldPopupsTest, ViewportRectIsThePendingOneWhileItWaits)
{
    const RECT rPending { 64, 6, 576, 234 };
    m_pWorld->SetPendingViewport(rPending, TRUE);
    EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 2);
    EXPECT_TRUE(m_pWorld->m_bPendingViewportRecenter);
    ShowAreaA();
    m_pArea->m_cOmnara.rViewPort.SetRect(64, 6, 576, 326);
    EXPECT_EQ(m_pWorld->GetViewportRect(), rPending);
    m_pWorld->m_nPendingViewportTicks = 1;
    EXPECT_EQ(m_pWorld->GetViewportRect(), rPending);
    m_pWorld->m_nPendingViewportTicks = 0;
    EXPECT_EQ(m_pWorld->GetViewportRect(), (RECT { 64, 6, 576, 326 }));
    ShowArea(*m_pGame, nullptr);
    EXPECT_EQ(m_pWorld->GetViewportRect(), (RECT { 64, 6, 576, 390 }));
}

// Panel placement: with both side bars shown edges beyond RECT_1 come to the saved edges; folded,
// the edges keep RECT_1's top coordinate from the screen's edges; panels 0, 1, 27, 28 stay.
TEST_F(CScreenWorldPopupsTest, PanelRectsFollowTheSideBars)
{
    struct Case {
        BOOL bShown;
        LONG nPanel;
        RECT rIn;
        RECT rOut;
    } aCases[] = {
        { TRUE, 3, { 0, 390, 640, 480 }, { 64, 390, 576, 480 } },
        { TRUE, 4, { 100, 390, 500, 480 }, { 100, 390, 500, 480 } },
        { TRUE, 0, { 0, 390, 640, 480 }, { 0, 390, 640, 480 } },
        { TRUE, 1, { 0, 390, 640, 480 }, { 0, 390, 640, 480 } },
        { TRUE, 27, { 0, 390, 640, 480 }, { 0, 390, 640, 480 } },
        { TRUE, 28, { 0, 390, 640, 480 }, { 0, 390, 640, 480 } },
        { FALSE, 3, { 0, 390, 640, 480 }, { 6, 390, 633, 480 } },
        { FALSE, 3, { 10, 390, 600, 480 }, { 10, 390, 600, 480 } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.bShown << " " << c.nPanel);
        m_pWorld->m_bViewportLeftSet = c.bShown;
        m_pWorld->m_bViewportRightSet = c.bShown;
        RECT r = c.rIn;
        m_pWorld->AdjustPanelRect(c.nPanel, &r);
        EXPECT_EQ(r, c.rOut);
    }
    m_pWorld->m_bViewportLeftSet = TRUE;
    m_pWorld->m_bViewportRightSet = TRUE;
}

// A popup id kills the tooltip on show; clearing gives -1.
TEST_F(CScreenWorldPopupsTest, TopPopupIdIsKeptUntilCleared)
{
    m_pWorld->SetTopPopupId(8);
    EXPECT_EQ(m_pWorld->GetTopPopupId(), 8);
    m_pWorld->ClearTopPopupId();
    EXPECT_EQ(m_pWorld->GetTopPopupId(), -1);
}

// Over a real game and its visible area: the pending rectangle is the view's rectangle while the
// next two ticks apply it; then the area's own rectangle is; without a visible area, RECT_1.
TEST(CScreenWorldViewportTickTest, ViewportRectIsThePendingOneForTwoTicks)
{
    SessionFixture fx;
    COmnGame& game = fx.Build();
    game.InitGame();
    CScreenWorld& world = fx.World();
    CGameArea* pArea = fx.Area().Load();
    ASSERT_NE(pArea, nullptr);
    game.SetVisibleArea(pArea->m_nAreaId);
    game.m_pGameAreaMaster = pArea; // never released, whatever the empty party does
    game.m_gameSave.m_mode = 0x1000; // no death sequence for the empty party
    const RECT rStart = COmnara::VIEWPORT_RECT_1;
    pArea->m_cOmnara.SetViewPort(rStart);
    const RECT rPending = COmnara::VIEWPORT_RECT_3;
    ASSERT_FALSE(rPending == rStart);

    world.SetPendingViewport(rPending, FALSE);
    EXPECT_EQ(world.GetViewportRect(), rPending);
    world.AsynchronousUpdate(FALSE);
    EXPECT_EQ(world.GetViewportRect(), rPending);
    world.AsynchronousUpdate(FALSE);
    EXPECT_EQ(world.m_nPendingViewportTicks, 0);
    EXPECT_EQ(world.GetViewportRect(), rPending);
    // Now the area's rectangle answers, whatever it becomes.
    pArea->m_cOmnara.SetViewPort(rStart);
    EXPECT_EQ(world.GetViewportRect(), rStart);

    // The slot emptied for a moment: no visible area.
    game.m_gameAreas[pArea->m_nAreaId] = nullptr;
    ASSERT_EQ(game.GetVisibleArea(), nullptr);
    EXPECT_EQ(world.GetViewportRect(), COmnara::VIEWPORT_RECT_1);
    game.m_gameAreas[pArea->m_nAreaId] = pArea;
    game.m_gameSave.m_mode = 0xFFFFFFFFu;
}

} // namespace
