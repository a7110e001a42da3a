// A button on a loaded screen, driven through the manager: the frames the screen shows while the
// mouse presses, leaves, comes back and releases, the sounds, the click and the end of the
// capture, on the 32-bit test bed with whole-surface comparisons.
#include "CUIControlButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChuBuilder.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

namespace {

// The fixture loads a one-panel screen into the test bed, adds a button that counts its clicks,
// and runs two frames so the tests start from a drawn screen. Each test sends mouse input through
// the bed, then checks the logged sounds, the manager's capture, the click count and the next
// frame. Expected frames come from DrawButton, which renders the cell and label directly instead
// of calling the button's own drawing.
class CClickButton : public CUIControlButton {
public:
    using CUIControlButton::CUIControlButton;
    void OnLButtonClick(int, int) override { m_nClicks++; }
    int m_nClicks = 0;
};

class CUIControlButtonOnScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        ChuBuilder chu;
        chu.Panel(0, 50, 60, 300, 200);
        m_bed.Override("BTNSCRN.CHU", chu.Bytes());
        m_bed.Override("BTN.BAM", UiArt::Button(100, 40).Bam());
        m_bed.Override("STONESML.BAM", UiFonts::Mono12().Bam());
        m_bed.Start();
        m_bed.Load("BTNSCRN");
        CUIPanel* pPanel = m_bed.Manager().GetPanel(0);
        // A fatal failure here also keeps the test body from running, so m_pButton is not used
        // while still null.
        ASSERT_NE(pPanel, nullptr);
        // Zeroed first, so the fields not set below stay 0.
        CHU_CONTROL_BUTTON record {};
        record.nId = 5;
        // Relative to the panel: 50 + 10 and 60 + 20 put the button at (60, 80) on the screen.
        record.x = 10;
        record.y = 20;
        record.nWidth = 100;
        record.nHeight = 40;
        record.refBam = CResRef("BTN");
        record.nFrameNormal = 0;
        record.nFramePressed = 1;
        record.nFrameDisabled = 3;
        m_pButton = new CClickButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
        // The fixture keeps only a plain pointer for its checks and does not delete the button
        // itself.
        pPanel->AddControl(m_pButton);
        m_pButton->SetText("open");
        m_bed.Manager().InvalidateRect(NULL);
        m_bed.Frame();
        m_bed.Frame();
    }

    // The button at its corner (60, 80) in a frame, with "OPEN" at (x, y).
    static void DrawButton(int nFrame, int x, int y)
    {
        CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
        const RECT rButton = { 60, 80, 160, 120 };
        ASSERT_TRUE(pMode->BKLock(rButton));
        // Clip and text positions count from the corner of the locked rectangle, not from the
        // screen's: a label at (98, 103) is drawn at (38, 23).
        const RECT rClip = { 0, 0, 100, 40 };
        CVidCell cell(CResRef("BTN"), FALSE);
        cell.SetFrame(static_cast<SHORT>(nFrame));
        cell.RealizePalette(1);
        pMode->BKRender(&cell, 0, 0, rClip, FALSE, 1);
        CVidFont font;
        font.SetResRef(CResRef("STONESML"), FALSE, TRUE);
        pMode->TextOut(&font, "OPEN", x - 60, y - 80, rClip, 0, FALSE);
        pMode->BKUnlock();
    }

    UiTestBed m_bed;
    CClickButton* m_pButton = nullptr;
};

TEST_F(CUIControlButtonOnScreenTest, PressLeaveReturnAndReleaseShowTheFrames)
{
    struct SStep {
        const char* szName;
        char cAction; // P press, M move, R release
        int x, y;
        int nFrame; // the frame the screen then shows
        std::vector<std::string> aSounds;
        // A running total over the steps, unlike aSounds, which holds one step's calls only.
        int nClicks;
    };
    // The button spans (60, 80) .. (160, 120) on the screen.
    const SStep aSteps[] = {
        { "press", 'P', 70, 90, 1, { "PlayGUISound GAM_09" }, 0 },
        { "held, 150 px away", 'M', 220, 90, 0, {}, 0 },
        { "back on the button", 'M', 100, 100, 1, { "PlayGUISound GAM_09" }, 0 },
        { "released on it", 'R', 100, 100, 0, {}, 1 },
        { "pressed again", 'P', 70, 90, 1, { "PlayGUISound GAM_09" }, 1 },
        { "dragged out", 'M', 70, 121, 0, {}, 1 },
        { "released outside", 'R', 70, 121, 0, {}, 1 },
    };
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(s.szName);
        // Without this, sounds of earlier steps would count again in this one.
        m_bed.Screen().ClearCalls();
        switch (s.cAction) {
        case 'P':
            m_bed.Press(s.x, s.y);
            break;
        case 'M':
            m_bed.Move(s.x, s.y);
            break;
        default:
            m_bed.Release(s.x, s.y);
            break;
        }
        EXPECT_EQ(m_bed.Screen().CallsStartingWith("PlayGUISound"), s.aSounds);
        EXPECT_EQ(m_pButton->m_nClicks, s.nClicks);
        // Leaving the button keeps the capture; only the release ends it, on the button or off it.
        EXPECT_EQ(m_bed.Manager().GetCapture(), s.cAction == 'R' ? nullptr : m_pButton);
        // The pressed label moves 2 px right and down, from (98, 103) to (100, 105).
        const int nShift = s.nFrame == 1 ? 2 : 0;
        // A change is drawn again in this many successive frames, each of which must match.
        for (int nPass = 0; nPass < CUIManager::GetRedrawCount(); ++nPass) {
            EXPECT_EQ(m_bed.FrameEquals([&] { DrawButton(s.nFrame, 98 + nShift, 103 + nShift); }, s.szName), "")
                << "pass " << nPass;
        }
        // Then the button is clean: nothing is drawn.
        EXPECT_EQ(m_bed.FrameEquals([] {}, "clean"), "");
    }
}

TEST_F(CUIControlButtonOnScreenTest, AShadedPanelsButtonTakesNoPress)
{
    CUIPanel* pPanel = m_bed.Manager().GetPanel(0);
    pPanel->SetActive(FALSE);
    // These frames use up the redraw that shading the panel may cause, so the empty comparison
    // below sees only the effect of the press.
    m_bed.Frame();
    m_bed.Frame();
    m_bed.Screen().ClearCalls();
    m_bed.Press(70, 90);
    EXPECT_EQ(m_bed.Manager().GetCapture(), nullptr);
    EXPECT_TRUE(m_bed.Screen().CallsStartingWith("PlayGUISound").empty());
    EXPECT_EQ(m_pButton->GetFrame(), 0);
    EXPECT_EQ(m_bed.FrameEquals([] {}, "shaded press"), "");
    // With no capture taken by the press, a release over the button must not count as a click.
    m_bed.Release(70, 90);
    EXPECT_EQ(m_pButton->m_nClicks, 0);
}

} // namespace
