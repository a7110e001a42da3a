// The world screen's message window: paragraphs, the growth of the small window, the option and
// no-game cases, the dropped scroll-to-top request, the panel ids and the forwarders. Displays
// have no font here, so a paragraph's lines are its line breaks.
#include <gtest/gtest.h>

#include "CTextDisplayLine.h"
#include "CUIControlButtonWorld.h"
#include "ScreenWorldFixture.h"

namespace {

class CScreenWorldMessagesTest : public ScreenWorldFixture {
protected:
    void SetUp() override
    {
        ScreenWorldFixture::SetUp();
        BuildMessagePanels();
        // Older text, so that the window has a top line to keep.
        for (int n = 0; n < 6; n++) {
            m_pSmallDisplay->DisplayString("", "old", 0xFFFFFF, 0xFFFFFF, -1, FALSE);
        }
    }
    void TearDown() override
    {
        m_pGame->m_bGameLoaded = FALSE;
        m_pGame->GetOptions().m_bDisableDisplayText = 0;
        ScreenWorldFixture::TearDown();
    }
};

// Short paragraphs stay in the small window; a three-line one grows it to the medium one (12,
// or 22 in a session) sharing the lines and the old top line, with the medium rectangle pending;
// only the coloured form puts the paragraph on top; no growth with the interface hidden.
TEST_F(CScreenWorldMessagesTest, LongParagraphsGrowTheSmallWindow)
{
    struct Case {
        const char* szName;
        const char* szText;
        BOOL bColored;
        BOOL bSession;
        BOOL bHidden;
        DWORD nGrowsTo; // 0: no growth
    } aCases[] = {
        { "one line", "one", TRUE, FALSE, FALSE, 0 },
        { "two lines", "one\ntwo", TRUE, FALSE, FALSE, 0 },
        { "three lines, coloured", "one\ntwo\nthree", TRUE, FALSE, FALSE, 12 },
        { "three lines, plain", "one\ntwo\nthree", FALSE, FALSE, FALSE, 12 },
        { "hidden interface", "one\ntwo\nthree", TRUE, FALSE, TRUE, 0 },
        { "session", "one\ntwo\nthree", FALSE, TRUE, FALSE, 22 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Back to the small window.
        for (DWORD nPanel : { 12u, 22u }) {
            m_pWorld->m_cUIManager.GetPanel(nPanel)->SetControlsActive(FALSE);
        }
        m_pWorld->m_cUIManager.GetPanel(4)->SetControlsActive(TRUE);
        m_pWorld->m_pActiveTextDisplay = m_pSmallDisplay;
        m_pWorld->m_nPendingViewportTicks = 0;
        m_pWorld->m_cUIManager.m_bHidden = c.bHidden;
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;

        const POSITION pos = c.bColored
            ? m_pWorld->DisplayTextColored("", c.szText, 0x00FF00, 0x0000FF, -1, FALSE)
            : m_pWorld->DisplayText("", c.szText, -1, FALSE);
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(m_pSmallDisplay->m_plstStrings->GetLine(pos)->m_sText, CString("one"));
        if (c.nGrowsTo == 0) {
            EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, m_pSmallDisplay);
            EXPECT_TRUE(PanelActive(4));
            EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 0);
            continue;
        }
        CUIControlTextDisplay* pMedium = DisplayOf(c.nGrowsTo, 1);
        EXPECT_FALSE(PanelActive(4));
        EXPECT_TRUE(PanelActive(c.nGrowsTo));
        EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, pMedium);
        EXPECT_EQ(m_pWorld->m_pControlWheelFocus, pMedium->GetScrollBar());
        EXPECT_EQ(pMedium->m_plstStrings, m_pSmallDisplay->m_plstStrings);
        EXPECT_EQ(pMedium->m_posTopString, c.bColored ? pos : m_pSmallDisplay->m_posTopString);
        EXPECT_EQ(PendingViewport(), (RECT { 64, 6, 576, 326 }));
        EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 2);
    }
    m_pWorld->m_cUIManager.m_bHidden = FALSE;
}

// Nothing is added with the option set or without a loaded game; the plain form uses the
// display's own colours.
TEST_F(CScreenWorldMessagesTest, OptionAndNoGameAddNothing)
{
    const int nBefore = m_pSmallDisplay->m_plstStrings->GetCount();
    m_pGame->GetOptions().m_bDisableDisplayText = 1;
    EXPECT_EQ(m_pWorld->DisplayTextColored("Ann", "hello", 1, 2, -1, FALSE), nullptr);
    m_pGame->GetOptions().m_bDisableDisplayText = 0;
    m_pGame->m_bGameLoaded = FALSE;
    EXPECT_EQ(m_pWorld->DisplayText("Ann", "hello", -1, FALSE), nullptr);
    EXPECT_EQ(m_pWorld->GetTopLinePos(), nullptr);
    EXPECT_EQ(m_pSmallDisplay->m_plstStrings->GetCount(), nBefore);

    m_pGame->m_bGameLoaded = TRUE;
    m_pSmallDisplay->m_rgbNameColor = 0x123456;
    m_pSmallDisplay->m_rgbTextColor = 0x654321;
    POSITION pos = m_pWorld->DisplayText("Ann", "hello", 7, FALSE);
    ASSERT_NE(pos, nullptr);
    CTextDisplayLine* pLine = m_pSmallDisplay->m_plstStrings->GetLine(pos);
    EXPECT_EQ(pLine->m_rgbNameColor, 0x123456u);
    EXPECT_EQ(pLine->m_rgbTextColor, 0x654321u);
    EXPECT_EQ(pLine->m_nItemData, 7);

    // The forwarders: marker, top line, removal.
    m_pWorld->SetParagraphMarker(pos, 9);
    EXPECT_EQ(pLine->m_nItemData, 9);
    m_pWorld->SetTopLine(pos);
    EXPECT_EQ(m_pWorld->GetTopLinePos(), pos);
    const int nCount = m_pSmallDisplay->m_plstStrings->GetCount();
    m_pWorld->RemoveParagraph(pos);
    EXPECT_EQ(m_pSmallDisplay->m_plstStrings->GetCount(), nCount - 1);
}

// The dialog's skip flag drops one scroll-to-top request, then the next one scrolls.
TEST_F(CScreenWorldMessagesTest, SkipFlagDropsOneScrollToTop)
{
    const POSITION posTop = m_pSmallDisplay->m_posTopString;
    m_pWorld->m_bSkipScrollToTop = 1;
    m_pWorld->DisplayText("", "no request", -1, FALSE);
    EXPECT_EQ(m_pWorld->m_bSkipScrollToTop, 1);
    const POSITION posFirst = m_pWorld->DisplayText("", "first", -1, TRUE);
    ASSERT_NE(posFirst, nullptr);
    EXPECT_EQ(m_pWorld->m_bSkipScrollToTop, 0);
    EXPECT_NE(m_pSmallDisplay->m_posTopString, posFirst);
    EXPECT_EQ(m_pSmallDisplay->m_posTopString, posTop);
    const POSITION posSecond = m_pWorld->DisplayText("", "second", -1, TRUE);
    EXPECT_EQ(m_pSmallDisplay->m_posTopString, posSecond);

    // The flag is dropped even while no game is loaded, when nothing is added.
    m_pWorld->m_bSkipScrollToTop = 1;
    m_pGame->m_bGameLoaded = FALSE;
    EXPECT_EQ(m_pWorld->DisplayTextColored("", "lost", 1, 2, -1, TRUE), nullptr);
    EXPECT_EQ(m_pWorld->m_bSkipScrollToTop, 0);
}

// The panel ids of both modes switch with the session at the next call.
TEST_F(CScreenWorldMessagesTest, PanelIdsFollowTheSession)
{
    struct Case {
        BOOL bSession;
        DWORD aIds[7];
    } aCases[] = { { FALSE, { 7, 12, 14, 13, 29, 24, 25 } }, { TRUE, { 18, 22, 31, 30, 18, 16, 26 } } };
    for (const Case& c : aCases) {
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        const DWORD aGot[7] = { m_pWorld->GetTextWindowPanelId1(), m_pWorld->GetTextWindowPanelId2(),
            m_pWorld->GetTextWindowPanelId3(), m_pWorld->GetTextWindowPanelId4(), m_pWorld->GetDialogPanelId(),
            m_pWorld->GetPartyChoicePanelId(), m_pWorld->GetErrorPanelId() };
        for (int n = 0; n < 7; n++) {
            EXPECT_EQ(aGot[n], c.aIds[n]) << c.bSession << " " << n;
        }
    }
}

// The size buttons, clicked through the world screen: small, medium, large, medium, small; each
// step moves the text to the new window and posts that window's rectangle.
TEST_F(CScreenWorldMessagesTest, SizeButtonsStepThroughTheWindows)
{
    CUIPanel* pSmall = m_pWorld->m_cUIManager.GetPanel(4);
    CUIPanel* pMedium = m_pWorld->m_cUIManager.GetPanel(12);
    CUIPanel* pLarge = m_pWorld->m_cUIManager.GetPanel(7);
    auto* pToMedium = AddButton<CUIControlButtonWorldMessageToMedium>(pSmall, 2, 200, 0, 20, 20);
    auto* pToLarge = AddButton<CUIControlButtonWorldMessageToLarge>(pMedium, 0, 300, 0, 20, 20);
    auto* pToSmall = AddButton<CUIControlButtonWorldMessageToSmall>(pMedium, 3, 340, 0, 20, 20);
    auto* pLargeToMedium = AddButton<CUIControlButtonWorldMessageLargeToMedium>(pLarge, 0, 400, 0, 20, 20);
    pMedium->SetControlsActive(FALSE);
    pLarge->SetControlsActive(FALSE);
    const struct {
        CUIControlButton* pButton;
        DWORD nPanel;
        DWORD nDisplay;
        RECT rViewport;
    } aSteps[] = {
        { pToMedium, 12, 1, { 64, 6, 576, 326 } },
        { pToLarge, 7, 1, { 64, 6, 576, 198 } },
        { pLargeToMedium, 12, 1, { 64, 6, 576, 326 } },
        { pToSmall, 4, 3, { 64, 6, 576, 390 } },
    };
    for (const auto& step : aSteps) {
        SCOPED_TRACE(step.nPanel);
        const RECT r = step.pButton->GetScreenRect();
        m_pWorld->OnLButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        m_pWorld->OnLButtonUp((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, DisplayOf(step.nPanel, step.nDisplay));
        EXPECT_TRUE(PanelActive(step.nPanel));
        EXPECT_EQ(m_pWorld->GetViewportRect(), step.rViewport);
        EXPECT_EQ(m_pWorld->m_pActiveTextDisplay->m_plstStrings, m_pSmallDisplay->m_plstStrings);
    }
}

} // namespace
