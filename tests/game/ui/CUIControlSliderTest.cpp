// The slider: grabbing the knob within its margin, bar clicks to a position, dragging within the
// ends, the notification slots, the disabled knob, a jump width of 0, double size and drawing.
#include "CUIControlSlider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CUIManager.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "UiArt.h"
#include "UiControlsFixture.h"

namespace {

// A slider that counts its notification slots.
class CCountingSlider : public CUIControlSlider {
public:
    using CUIControlSlider::CUIControlSlider;
    void OnThumbChange() override { m_nChanges++; }
    void OnThumbFinalChange() override { m_nFinalChanges++; }
    int m_nChanges = 0;
    int m_nFinalChanges = 0;
};

class CUIControlSliderTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        Override("KNOB.BAM", UiArt::SliderKnob().Bam());
        Override("SLDBG.MOS", UiArt::Mos(120, 20, 0x306090).Bytes());
    }

    // Knob frame 16 x 10 at knob x 5, y 2; jump width 10, 5 positions, active area x 0..100,
    // y 0..20; the control at (30, 40), 120 x 20, on a panel at (100, 200).
    static CHU_CONTROL_SLIDER Record(WORD nJumpWidth = 10)
    {
        CHU_CONTROL_SLIDER record {};
        record.nId = 4;
        record.x = 30;
        record.y = 40;
        record.nWidth = 120;
        record.nHeight = 20;
        record.refMosaic = CResRef("SLDBG");
        record.refKnob = CResRef("KNOB");
        record.nKnobSequence = 0;
        record.nKnobFrame = 0;
        record.nKnobFrameGrabbed = 1;
        record.nKnobX = 5;
        record.nKnobY = 2;
        record.nJumpWidth = nJumpWidth;
        record.nPositions = 5;
        record.nActiveArea[0] = 0; // left
        record.nActiveArea[1] = 0; // top
        record.nActiveArea[2] = 100; // right
        record.nActiveArea[3] = 20; // bottom
        return record;
    }

    CCountingSlider* MakeSlider(SHORT nValue, WORD nJumpWidth = 10)
    {
        CUIPanel* pPanel = MakePanel(100, 200);
        const CHU_CONTROL_SLIDER record = Record(nJumpWidth);
        CCountingSlider* pSlider = new CCountingSlider(pPanel, &record);
        pPanel->AddControl(pSlider);
        pSlider->m_nValue = nValue;
        return pSlider;
    }
};

TEST_F(CUIControlSliderTest, PressesGrabTheKnobOrJumpAlongTheBar)
{
    StartScreen();
    // Control-local x; presses are given relative to the panel (control at x 30, y 40).
    struct SCase {
        const char* szName;
        SHORT nValue;
        int x;
        BOOL bGrab;
        SHORT nAfter;
        int nChanges; // OnThumbChange and OnThumbFinalChange each
    };
    const SCase aCases[] = {
        { "inside the knob's margin", 3, 31, TRUE, 3, 0 },
        { "on the knob", 3, 40, TRUE, 3, 0 },
        { "last pixel of the margin", 3, 55, TRUE, 3, 0 },
        { "past the margin: a bar click, limited to the last position", 3, 56, FALSE, 4, 1 },
        { "bar click rounding down", 4, 14, FALSE, 1, 1 },
        { "bar click rounding up", 4, 15, FALSE, 2, 1 },
        { "bar click on the current position", 1, 7, FALSE, 1, 0 },
        { "bar click on the left edge", 2, 0, FALSE, 0, 1 },
        { "bar click on the right edge", 0, 100, FALSE, 4, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CCountingSlider* pSlider = MakeSlider(c.nValue);
        EXPECT_TRUE(pSlider->OnLButtonDown(30 + c.x, 40 + 5));
        EXPECT_EQ(pSlider->m_bDragging.load(), c.bGrab);
        EXPECT_EQ(Manager().GetCapture(), c.bGrab ? pSlider : nullptr);
        EXPECT_EQ(pSlider->m_nValue, c.nAfter);
        EXPECT_EQ(pSlider->m_nChanges, c.nChanges);
        EXPECT_EQ(pSlider->m_nFinalChanges, c.nChanges);
        EXPECT_EQ(pSlider->NeedRender(), c.bGrab || c.nChanges != 0);
        Manager().ClearCapture();
    }
    // Beside the bar and the knob the press is swallowed without a change.
    CCountingSlider* pSlider = MakeSlider(1);
    EXPECT_TRUE(pSlider->OnLButtonDown(30 + 110, 40 + 5));
    EXPECT_EQ(pSlider->m_nValue, 1);
    EXPECT_EQ(pSlider->m_nChanges, 0);
    // Below the knob's margin (knob rows 2 .. 11, margin 5: rows up to 16) on the bar: a jump.
    EXPECT_TRUE(pSlider->OnLButtonDown(30 + 20, 40 + 17));
    EXPECT_FALSE(pSlider->m_bDragging);
    EXPECT_EQ(pSlider->m_nValue, 2);
}

TEST_F(CUIControlSliderTest, DraggingFollowsTheKnobCentreWithinTheEnds)
{
    StartScreen();
    struct SCase {
        const char* szName;
        std::vector<int> aMoves; // control-local x of the mouse
        SHORT nAfter;
        int nChanges;
        int nFinalChanges;
    };
    // Grabbed at x 40 with the knob at 35 .. 51 (value 3): the wanted knob centre is the mouse
    // x + 3, and centres 25 .. 34 give position 3 ((c + 5) / 10 from the active area's left 0).
    const SCase aCases[] = {
        { "past the right end", { 200 }, 4, 1, 1 },
        { "on the right end", { 97 }, 4, 1, 1 },
        { "past the left end", { -50 }, 0, 1, 1 },
        { "a move that keeps the position", { 22, 31 }, 3, 0, 0 },
        { "away and back", { 10, 30 }, 3, 2, 1 },
        { "one step left", { 15 }, 2, 1, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CCountingSlider* pSlider = MakeSlider(3);
        ASSERT_TRUE(pSlider->OnLButtonDown(30 + 40, 40 + 5));
        ASSERT_TRUE(pSlider->m_bDragging);
        EXPECT_EQ(pSlider->m_nGrabOffset, 3);
        for (int x : c.aMoves) {
            pSlider->OnMouseMove(30 + x, 40 + 50);
        }
        EXPECT_EQ(pSlider->m_nValue, c.nAfter);
        EXPECT_EQ(pSlider->m_nChanges, c.nChanges);
        EXPECT_EQ(pSlider->m_nFinalChanges, 0);
        pSlider->OnLButtonUp(0, 0);
        EXPECT_FALSE(pSlider->m_bDragging);
        EXPECT_EQ(pSlider->m_nFinalChanges, c.nFinalChanges);
        Manager().ClearCapture();
    }
}

TEST_F(CUIControlSliderTest, DisabledKnobsAndZeroJumpWidthsKeepTheValue)
{
    StartScreen();
    // A knob that does not react lets the press fall through and ignores moves.
    CCountingSlider* pSlider = MakeSlider(3);
    pSlider->m_bKnobEnabled = 0;
    EXPECT_FALSE(pSlider->OnLButtonDown(30 + 40, 40 + 5));
    EXPECT_FALSE(pSlider->OnLButtonDown(30 + 10, 40 + 5));
    pSlider->OnMouseMove(30 + 200, 45);
    EXPECT_EQ(pSlider->m_nValue, 3);
    pSlider->m_bKnobEnabled = 1;
    pSlider->SetActive(FALSE);
    EXPECT_FALSE(pSlider->OnLButtonDown(30 + 40, 40 + 5));

    // Jump width 0: bar clicks and drags leave the value; grabbing still works.
    pSlider = MakeSlider(2, 0);
    EXPECT_TRUE(pSlider->OnLButtonDown(30 + 90, 40 + 5));
    EXPECT_FALSE(pSlider->m_bDragging);
    EXPECT_EQ(pSlider->m_nValue, 2);
    EXPECT_TRUE(pSlider->OnLButtonDown(30 + 8, 40 + 5));
    EXPECT_TRUE(pSlider->m_bDragging);
    pSlider->OnMouseMove(30 + 50, 45);
    pSlider->OnMouseMove(30 + 500, 45);
    pSlider->OnMouseMove(30 - 500, 45);
    EXPECT_EQ(pSlider->m_nValue, 2);
    pSlider->OnLButtonUp(0, 0);
    EXPECT_EQ(pSlider->m_nChanges, 0);
    EXPECT_EQ(pSlider->m_nFinalChanges, 0);
    Manager().ClearCapture();

    // No positions at all: every click and drag gives position 0.
    pSlider = MakeSlider(0);
    pSlider->m_nJumpCount = 0;
    EXPECT_TRUE(pSlider->OnLButtonDown(30 + 90, 40 + 5));
    EXPECT_EQ(pSlider->m_nValue, 0);
    EXPECT_TRUE(pSlider->OnLButtonDown(30 + 8, 40 + 5));
    pSlider->OnMouseMove(30 + 500, 45);
    EXPECT_EQ(pSlider->m_nValue, 0);
    pSlider->OnLButtonUp(0, 0);
    Manager().ClearCapture();
}

TEST_F(CUIControlSliderTest, DrawsTheBackgroundAndTheKnobAtItsPosition)
{
    StartScreen();
    // Control corner (130, 240); knob at the corner + (5 + 10 x value, 2).
    struct SCase {
        const char* szName;
        SHORT nValue;
        BOOL bGrab;
        BOOL bKnobEnabled;
        int nFrame;
    };
    const SCase aCases[] = {
        { "rest at 0", 0, FALSE, TRUE, 0 },
        { "rest at 3", 3, FALSE, TRUE, 0 },
        { "grabbed at 3", 3, TRUE, TRUE, 1 },
        { "knob disabled", 4, FALSE, FALSE, 2 },
    };
    std::vector<UiPicture> aPictures;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CCountingSlider* pSlider = MakeSlider(c.nValue);
        if (c.bGrab) {
            ASSERT_TRUE(pSlider->OnLButtonDown(30 + 5 + 10 * c.nValue, 40 + 5));
        }
        pSlider->m_bKnobEnabled = static_cast<BYTE>(c.bKnobEnabled);
        BOOL bDrawn = FALSE;
        const UiPicture aDrawn = Draw(pSlider, &bDrawn);
        EXPECT_TRUE(bDrawn);
        const UiPicture aPicture = Compose([&](CVidMode* pMode) {
            pMode->BKUnlock();
            CVidMosaic mosaic(CResRef("SLDBG"), FALSE);
            const RECT rSource = { 0, 0, 120, 20 };
            const RECT rControl = { 130, 240, 250, 260 };
            mosaic.Render(0, 130, 240, rSource, rControl, 0, FALSE);
            pMode->BKLock(UI_SCREEN);
            CVidCell knob(CResRef("KNOB"), FALSE);
            knob.SetFrame(static_cast<SHORT>(c.nFrame));
            knob.RealizePalette(1);
            pMode->BKRender(&knob, 130 + 5 + 10 * c.nValue, 240 + 2, UI_SCREEN, FALSE, 0);
        });
        EXPECT_EQ(FirstDifference(aDrawn, aPicture), "");
        aPictures.push_back(aDrawn);
        Manager().ClearCapture();
    }
    // Each case draws a picture of its own: the knob's place and frame show.
    for (size_t i = 0; i < aPictures.size(); ++i) {
        for (size_t j = i + 1; j < aPictures.size(); ++j) {
            EXPECT_NE(FirstDifference(aPictures[i], aPictures[j]), "") << aCases[i].szName << " / " << aCases[j].szName;
        }
    }
}

TEST_F(CUIControlSliderTest, DoubleSizeDoublesEverythingButTheCount)
{
    StartScreen();
    Manager().m_bDoubleSize = TRUE;
    CUIPanel* pPanel = MakePanel(0, 0);
    const CHU_CONTROL_SLIDER record = Record();
    CCountingSlider* pSlider = new CCountingSlider(pPanel, &record);
    pPanel->AddControl(pSlider);
    Manager().m_bDoubleSize = FALSE;
    EXPECT_EQ(pSlider->m_ptKnobOffset.x, 10);
    EXPECT_EQ(pSlider->m_ptKnobOffset.y, 4);
    EXPECT_EQ(pSlider->m_nJumpWidth, 20);
    EXPECT_EQ(pSlider->m_nJumpCount, 5);
    EXPECT_EQ(pSlider->m_rActive.left, 0);
    EXPECT_EQ(pSlider->m_rActive.top, 0);
    EXPECT_EQ(pSlider->m_rActive.right, 200);
    EXPECT_EQ(pSlider->m_rActive.bottom, 40);
    EXPECT_EQ(pSlider->m_nKnobFrameDisabled, 2);
    EXPECT_TRUE(pSlider->m_mosBackgroundSlider.m_bDoubleSize);
    EXPECT_TRUE(pSlider->m_cVidCellKnob.m_bDoubleSize);
}

} // namespace
