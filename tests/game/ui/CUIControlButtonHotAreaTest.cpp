// Hot areas act at the left press without capture and let presses fall through when inactive;
// the spell-level buttons step within their books; a disabled journal note ignores the mouse.
#include "CUIControlButtonHotArea.h"

#include <gtest/gtest.h>

#include "SharedControlsFixture.h"

namespace {

// A hot area that counts its action.
class CCountingHotArea : public CUIControlButtonHotArea {
public:
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    void OnLButtonPressed(int, int) override { m_nPresses++; }
    int m_nPresses = 0;
};

// A plain button that counts its presses.
class CUIControlButtonHotAreaCountingButton : public CUIControlButton {
public:
    CUIControlButtonHotAreaCountingButton(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pRecord)
        : CUIControlButton(pPanel, pRecord, MOUSE_LBUTTON, 0)
    {
    }
    BOOL OnLButtonDown(int x, int y) override
    {
        m_nPresses++;
        return CUIControlButton::OnLButtonDown(x, y);
    }
    int m_nPresses = 0;
};

class CUIControlButtonHotAreaTest : public SharedControlsFixture {
protected:
    CUIManager& Manager() { return m_pActive->m_cUIManager; }
};

TEST_F(CUIControlButtonHotAreaTest, HotAreaActsAtThePressWithoutCapture)
{
    CUIPanel* pPanel = AddPanel(*m_pActive, 1);
    CUIControlButtonHotAreaCountingButton* pBelow
        = AddButton<CUIControlButtonHotAreaCountingButton>(pPanel, 1, 10, 10, 100, 20);
    CCountingHotArea* pHot = AddButton<CCountingHotArea>(pPanel, 64, 10, 10, 100, 20);

    Manager().OnLButtonDown(20, 15);
    EXPECT_EQ(pHot->m_nPresses, 1);
    EXPECT_EQ(pBelow->m_nPresses, 0);
    EXPECT_EQ(Manager().GetCapture(), nullptr);
    EXPECT_FALSE(pHot->m_bPressed);
    Manager().OnLButtonUp(20, 15);
    EXPECT_EQ(pHot->m_nPresses, 1);
    EXPECT_FALSE(pHot->OnRButtonDown(20, 15));
    pHot->m_nRenderCount = 2;
    EXPECT_FALSE(pHot->Render(TRUE));

    // Inactive: the press falls to the control below.
    pHot->SetActive(FALSE);
    Manager().OnLButtonDown(20, 15);
    EXPECT_EQ(pHot->m_nPresses, 1);
    EXPECT_EQ(pBelow->m_nPresses, 1);
    Manager().OnLButtonUp(20, 15);
}

TEST_F(CUIControlButtonHotAreaTest, DisabledJournalNoteIgnoresTheMouse)
{
    CUIPanel* pPanel = AddPanel(*m_pActive, 9);
    auto* pNote = AddButton<CUIControlButtonJournalNote>(pPanel, 1, 10, 10, 40, 20);
    pNote->m_bEnabled = FALSE;
    EXPECT_FALSE(pNote->OnLButtonDown(20, 15));
    EXPECT_FALSE(pNote->OnLButtonDblClk(20, 15));
    pNote->m_bPressed = TRUE;
    pNote->OnLButtonUp(20, 15);
    EXPECT_TRUE(pNote->m_bPressed);

    // Enabled, the press reaches the button base (the click itself is the journal screen's).
    pNote->m_bEnabled = TRUE;
    pNote->m_bPressed = FALSE;
    EXPECT_TRUE(pNote->OnLButtonDown(20, 15));
    EXPECT_TRUE(pNote->m_bPressed);
    Manager().ClearCapture();
}

} // namespace
