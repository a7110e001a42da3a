// The button family: text case, wrapping and placement, line counts, the mouse (press, drag out
// and back, release inside and outside, the right button), enabling, the three-state look, the
// auto-repeat, the icon and the animation, drawn on a 16-bit back surface and compared with
// pictures composed from the same art.
#include "CUIControlButton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CUIControlLabel.h"
#include "CUIControlSlider.h"
#include "CUIManager.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "ErrLogCapture.h"
#include "UiArt.h"
#include "UiControlsFixture.h"
#include "UiFonts.h"

namespace {

// A button that counts its click slots.
class CCountingButton : public CUIControlButton {
public:
    using CUIControlButton::CUIControlButton;
    // Replaces the click slot without calling the base class, so a click leaves no trace but this
    // counter. OnLButtonDown and OnLButtonUp still run the real button code that decides whether
    // the slot is reached.
    void OnLButtonClick(int, int) override { m_nLClicks++; }
    void OnRButtonClick(int, int) override { m_nRClicks++; }
    void OnLButtonDoubleClick(int, int) override { m_nDoubleClicks++; }
    int m_nLClicks = 0;
    int m_nRClicks = 0;
    int m_nDoubleClicks = 0;
};

// An auto-repeat button that counts its action.
class CCountingPress : public CUIControlButtonPress {
public:
    using CUIControlButtonPress::CUIControlButtonPress;
    // Runs once at the press itself and then once for each repeat, so the counter holds both kinds
    // together.
    void OnLButtonPressed() override { m_nActions++; }
    int m_nActions = 0;
};

// Each test calls StartScreen itself, after SetUp has put the art in place, which leaves a test
// room to swap a resource first, as the line-count test does with its font.
class CUIControlButtonTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        Override("STONESML.BAM", UiFonts::Mono12().Bam());
        Override("BTN.BAM", UiArt::Button(100, 40).Bam());
        Override("ICON.BAM", UiArt::Icon().Bam());
        Override("ANIM.BAM", UiArt::Animation(20, 20).Bam());
    }

    // The button of the drawing cases: (10, 20), 100 x 40, on a panel at (50, 60).
    template <class T = CUIControlButton> T* MakeButton(BYTE nFlags = 0, BYTE nMouse = CUIControlButton::MOUSE_LBUTTON)
    {
        // Each call makes a fresh panel at the same place, so a test can ask for several buttons
        // in turn, and all of them match pictures composed at the one screen corner (50 + 10, 60 +
        // 20) = (60, 80).
        CUIPanel* pPanel = MakePanel(50, 60);
        CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 100, 40, "BTN");
        record.nTextFlags = nFlags;
        // The anchor matters only to the cases with flag 0x10. It lies at (60 + 50, 80 + 30) =
        // (110, 110) on the screen, away from the button's centre (110, 100), so anchored text
        // cannot be mistaken for centred text.
        record.nAnchorX = 50;
        record.nAnchorY = 30;
        T* pButton = new T(pPanel, &record, nMouse, 0);
        pPanel->AddControl(pButton);
        return pButton;
    }

    // The picture of the button's frame at its corner (60, 80) and text lines at their baselines,
    // cut at the control's edge.
    struct SLine {
        const char* szText;
        int x;
        int y;
    };
    // Builds the expected picture without any button code: the frame and the text are drawn
    // straight through the video mode. A wrong offset, frame or tint in the button therefore shows
    // up as a difference. An empty line list gives the bare frame.
    UiPicture ButtonPicture(int nFrame, const std::vector<SLine>& aLines, COLORREF rgbTint = 0xFFFFFF,
        DWORD dwTextFlags = 0)
    {
        return Compose([&](CVidMode* pMode) {
            CVidCell cell(CResRef("BTN"), FALSE);
            cell.SetFrame(static_cast<SHORT>(nFrame));
            cell.RealizePalette(1);
            pMode->BKRender(&cell, 60, 80, UI_SCREEN, FALSE, 1);
            CVidFont font;
            font.SetResRef(CResRef("STONESML"), FALSE, TRUE);
            font.SetTintColor(rgbTint);
            // The clip is the button's own rectangle, 100 x 40 from its corner. It cuts the 0x40
            // case, whose 23 characters of 6 pixels need 138 pixels.
            const RECT rControl = { 60, 80, 160, 120 };
            for (const SLine& line : aLines) {
                pMode->TextOut(&font, line.szText, line.x, line.y, rControl, dwTextFlags, FALSE);
            }
        });
    }
};

// Letters are 6 wide and 12 high with the baseline 9 below the top, and the margin is 2. Centred
// OPEN starts at 60 + (100 - 24) / 2 = 98 with its baseline at 80 + (40 - 12) / 2 + 9 = 103. The
// other cases follow from the same figures.
TEST_F(CUIControlButtonTest, TextIsCasedWrappedAndPlacedByTheFlags)
{
    StartScreen();
    struct SCase {
        const char* szText;
        BYTE nFlags;
        const char* szShown;
        int x, y; // the line's start and baseline on the screen
    };
    // Flags 0x01 and 0x02 put the text at the left and right margin, 0x04 and 0x08 at the top and
    // bottom: right and bottom give 160 - 2 - 24 = 134 and 120 - 2 - 12 + 9 = 115. With 0x10 the
    // text is placed about the anchor: centred on it at 110 - 12 = 98, or starting at 110 with
    // 0x01. Flag 0x20 keeps lower case, and "Open", which has a capital already, is left alone
    // without it.
    const SCase aCases[] = {
        { "open", 0, "OPEN", 98, 103 },
        { "Open", 0, "Open", 98, 103 },
        { "open", 0x20, "open", 98, 103 },
        { "open", 0x01 | 0x04, "OPEN", 62, 91 },
        { "open", 0x02 | 0x08, "OPEN", 134, 115 },
        { "open", 0x10, "OPEN", 98, 113 },
        { "open", 0x10 | 0x01 | 0x08, "OPEN", 110, 107 },
        // One line only: the wrap leaves the whole text on it, cut at the control's edge.
        { "alpha beta gammas delta", 0x40, "ALPHA BETA GAMMAS DELTA", 62, 103 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.szText) + " flags " + std::to_string(c.nFlags));
        CUIControlButton* pButton = MakeButton(c.nFlags);
        // The inner height is 40 - 2 * 2 = 36, which holds three 12-pixel lines. The flags do not
        // change this limit, not even 0x40, which yields a single line.
        EXPECT_EQ(pButton->m_nMaxTextLines, 3);
        pButton->SetText(c.szText);
        ASSERT_EQ(pButton->m_nTextLines, 1);
        EXPECT_STREQ(static_cast<const char*>(pButton->m_pText[0]), c.szShown);
        // Starts as the opposite of the expected value, so the check fails if Draw does not report
        // that something was drawn.
        BOOL bDrawn = FALSE;
        const UiPicture aDrawn = Draw(pButton, &bDrawn);
        EXPECT_TRUE(bDrawn);
        EXPECT_EQ(FirstDifference(aDrawn, ButtonPicture(0, { { c.szShown, c.x, c.y } })), "");
        // The text is there: the picture is not the bare frame, nor the text one pixel off.
        EXPECT_NE(FirstDifference(aDrawn, ButtonPicture(0, {})), "");
        EXPECT_NE(FirstDifference(aDrawn, ButtonPicture(0, { { c.szShown, c.x + 1, c.y } })), "");
        EXPECT_NE(FirstDifference(aDrawn, ButtonPicture(0, { { c.szShown, c.x, c.y - 1 } })), "");
    }

    // Wrapped over the lines that fit: 96 pixels hold 16 characters a line.
    CUIControlButton* pButton = MakeButton();
    // ONE TWO THREE has 13 characters and adding FOUR would make 18, past the limit of 16, so the
    // first break comes there. SEVEN EIGHT NINE has exactly 16 and just fills the third line.
    pButton->SetText("one two three four five six seven eight nine");
    ASSERT_EQ(pButton->m_nTextLines, 3);
    EXPECT_STREQ(static_cast<const char*>(pButton->m_pText[0]), "ONE TWO THREE");
    // Each line is centred by its own length: 13 characters take 78 pixels and start at 60 + 22 /
    // 2 = 71. The three lines together are 36 high, so the block starts at 80 + (40 - 36) / 2 = 82
    // and the baselines are 91, 103 and 115.
    EXPECT_EQ(FirstDifference(Draw(pButton),
                  ButtonPicture(0,
                      { { pButton->m_pText[0], 60 + (100 - 6 * pButton->m_pText[0].GetLength()) / 2, 82 + 9 },
                          { pButton->m_pText[1], 60 + (100 - 6 * pButton->m_pText[1].GetLength()) / 2, 94 + 9 },
                          { pButton->m_pText[2], 60 + (100 - 6 * pButton->m_pText[2].GetLength()) / 2, 106 + 9 } })),
        "");

    // Pressed: the pressed frame, the text shifted by (2, 2).
    pButton = MakeButton();
    pButton->SetText("open");
    // Mouse points are relative to the panel, not to the screen: (60, 40) is the middle of the
    // button, which spans (10, 20) to (110, 60).
    ASSERT_TRUE(pButton->OnLButtonDown(60, 40));
    EXPECT_EQ(FirstDifference(Draw(pButton), ButtonPicture(1, { { "OPEN", 100, 105 } })), "");

    // Disabled: the disabled frame and the text tinted grey with the disabled flag.
    pButton = MakeButton();
    pButton->SetText("open");
    pButton->SetEnabled(FALSE);
    EXPECT_EQ(FirstDifference(Draw(pButton), ButtonPicture(3, { { "OPEN", 98, 103 } }, 0xB4B4B4, 0x20000)), "");
    // The font's tint is left as it was.
    EXPECT_EQ(pButton->m_cVidFont.GetTintColor(), 0xFFFFFFu);
}

TEST_F(CUIControlButtonTest, DoubleSizeDrawsEverythingTwiceAsLarge)
{
    StartScreen();
    // The doubling is taken up when the panel and the button are constructed, so the flag has to
    // be set before MakePanel. The record keeps its single-size numbers and the constructor scales
    // them.
    Manager().m_bDoubleSize = TRUE;
    // Panel (50, 60) and button (10, 20) 100 x 40 become (100, 120) and (20, 40) 200 x 80: the
    // corner is (120, 160). The font draws 12-pixel glyphs, 24-pixel lines, base 18; margin 4.
    CUIPanel* pPanel = MakePanel(50, 60);
    CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 100, 40, "BTN");
    CUIControlButton* pButton = new CUIControlButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
    pPanel->AddControl(pButton);
    // Switched off again before anything is drawn, which shows that the button keeps the size it
    // was built with and does not ask the manager again while drawing.
    Manager().m_bDoubleSize = FALSE;
    ASSERT_EQ(pButton->m_nWidth, 200);
    ASSERT_EQ(pButton->m_nHeight, 80);
    // (80 - 8) / 24 = 3, the same count as at single size, since margin, height and line height
    // all double together.
    EXPECT_EQ(pButton->m_nMaxTextLines, (80 - 8) / 24);
    pButton->SetText("open");
    auto Picture = [&](int nFrame, int x, int y) {
        return Compose([&](CVidMode* pMode) {
            CVidCell cell(CResRef("BTN"), TRUE);
            cell.SetFrame(static_cast<SHORT>(nFrame));
            cell.RealizePalette(1);
            pMode->BKRender(&cell, 120, 160, UI_SCREEN, FALSE, 1);
            CVidFont font;
            font.SetResRef(CResRef("STONESML"), TRUE, TRUE);
            pMode->TextOut(&font, "OPEN", x, y, RECT { 120, 160, 320, 240 }, 0, FALSE);
        });
    };
    const UiPicture aRest = Draw(pButton);
    // OPEN is 4 * 12 = 48 wide here, so it starts at 120 + 76 = 196 with its baseline at 160 + 28
    // + 18 = 206.
    EXPECT_EQ(FirstDifference(aRest, Picture(0, 120 + (200 - 48) / 2, 160 + (80 - 24) / 2 + 18)), "");
    // Not the single-size text place.
    EXPECT_NE(FirstDifference(aRest, Picture(0, 120 + (200 - 24) / 2, 160 + (80 - 12) / 2 + 9)), "");
    // The point has to lie within the doubled bounds, (20, 40) to (220, 120) in panel coordinates.
    ASSERT_TRUE(pButton->OnLButtonDown(60, 60));
    // The pressed shift doubles too, to (4, 4), which is why the sums start from 124 and 164 and
    // not from the corner (120, 160).
    EXPECT_EQ(FirstDifference(Draw(pButton), Picture(1, 124 + (200 - 48) / 2, 164 + (80 - 24) / 2 + 18)), "");
    // The press has made the button the manager's capture and no release follows, so the capture
    // is dropped by hand.
    Manager().ClearCapture();
}

TEST_F(CUIControlButtonTest, LineCountsFollowTheInnerHeight)
{
    // Replaces the 12-pixel font of SetUp by one 13 pixels high, so that most heights leave a
    // remainder and the rounding down can be seen.
    Override("STONESML.BAM", UiFonts::Mono13().Bam());
    StartScreen();
    struct SCase {
        WORD nHeight;
        int nLines;
    };
    // Line height 13, margin 2; an inner height of 0 or less holds one line.
    const SCase aCases[] = { { 20, 1 }, { 40, 2 }, { 43, 3 }, { 5, 1 }, { 4, 1 }, { 3, 1 }, { 0, 1 } };
    CUIPanel* pPanel = MakePanel(0, 0);
    for (const SCase& c : aCases) {
        const CHU_CONTROL_BUTTON record = ButtonRecord(1, 0, 0, 100, c.nHeight, "BTN");
        CUIControlButton* pButton = new CUIControlButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
        pPanel->AddControl(pButton);
        EXPECT_EQ(pButton->m_nMaxTextLines, c.nLines) << "height " << c.nHeight;
        pButton->SetText("a b c d e f g h");
        // The limit also has to hold for the text as it is really split, so the lines that SetText
        // produced are compared with it as well.
        EXPECT_LE(pButton->m_nTextLines, c.nLines) << "height " << c.nHeight;
    }
    // Double size: margin 4 and the record's height doubled (40 -> 80: (80 - 8) / 13 = 5).
    Manager().m_bDoubleSize = TRUE;
    CUIPanel* pDouble = MakePanel(0, 0);
    const CHU_CONTROL_BUTTON record = ButtonRecord(1, 0, 0, 100, 40, "BTN");
    CHU_CONTROL_BUTTON anchored = record;
    anchored.nAnchorX = 50;
    // An anchor far below the 40-pixel control is doubled to 600 like any other and not limited to
    // the control's height.
    anchored.nAnchorY = 300;
    CUIControlButton* pButton = new CUIControlButton(pDouble, &anchored, CUIControlButton::MOUSE_LBUTTON, 0);
    pDouble->AddControl(pButton);
    EXPECT_EQ(pButton->m_ptAnchor.x, 100);
    EXPECT_EQ(pButton->m_ptAnchor.y, 600);
    EXPECT_TRUE(pButton->m_vidCell.m_bDoubleSize);
    EXPECT_EQ(pButton->GetTextMargin(), 4);
    EXPECT_EQ(pButton->m_ptPressedShift.x, 4);
    EXPECT_EQ(pButton->m_ptPressedShift.y, 4);
    Manager().m_bDoubleSize = FALSE;
}

// The events go straight to the button, without the manager's routing. A click needs the pointer
// to be over the button at the release; the moves in between decide the look and the sounds.
TEST_F(CUIControlButtonTest, PressDragAndReleaseDecideTheClick)
{
    StartScreen();
    // Panel-relative points: the button spans (10, 20) .. (110, 60), edges included.
    struct SCase {
        const char* szName;
        BYTE nMouse;
        BOOL bRight; // pressed with the right button
        std::vector<POINT> aMoves;
        POINT ptRelease;
        BOOL bPressedBeforeRelease;
        int nLClicks, nRClicks;
        // The sounds expected over the whole case, in order. A press plays GAM_09 for the left
        // button and GAM_10 for the right one, while coming back onto a held button plays GAM_09
        // for either.
        std::vector<std::string> aSounds;
    };
    // The outside points miss by a single pixel where the edge matters: x = 111 and y = 61 are
    // out, x = 110 and y = 60 are in. A comparison that left out the right or bottom edge would
    // fail on the release at (110, 60).
    const SCase aCases[] = {
        { "release inside", CUIControlButton::MOUSE_LBUTTON, FALSE, {}, { 20, 30 }, TRUE, 1, 0, { "GAM_09" } },
        { "release on the edge", CUIControlButton::MOUSE_LBUTTON, FALSE, {}, { 110, 60 }, TRUE, 1, 0,
            { "GAM_09" } },
        { "drag out, release outside", CUIControlButton::MOUSE_LBUTTON, FALSE, { { 200, 30 } }, { 200, 30 }, FALSE,
            0, 0, { "GAM_09" } },
        { "moves inside change nothing", CUIControlButton::MOUSE_LBUTTON, FALSE, { { 15, 25 }, { 100, 50 } },
            { 20, 30 }, TRUE, 1, 0, { "GAM_09" } },
        { "drag out and back: the press sound again", CUIControlButton::MOUSE_LBUTTON, FALSE,
            { { 111, 30 }, { 50, 30 } }, { 50, 30 }, TRUE, 1, 0, { "GAM_09", "GAM_09" } },
        { "right button", CUIControlButton::MOUSE_RBUTTON, TRUE, {}, { 20, 30 }, TRUE, 0, 1, { "GAM_10" } },
        { "right button out and back", CUIControlButton::MOUSE_RBUTTON, TRUE, { { 20, 61 }, { 20, 60 } },
            { 20, 30 }, TRUE, 0, 1, { "GAM_10", "GAM_09" } },
        { "right button released outside", CUIControlButton::MOUSE_RBUTTON, TRUE, { { 20, 61 } }, { 20, 61 },
            FALSE, 0, 0, { "GAM_10" } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Throws away the sounds recorded so far, so that the list taken at the end of the case
        // belongs to this press alone.
        TakeSounds();
        CCountingButton* pButton = MakeButton<CCountingButton>(0, c.nMouse);
        // Gives the tooltip state values that the press must change. Starting from zero, the
        // checks below could not tell a reset from no action at all.
        Manager().m_bToolTipArmed = 1;
        Manager().m_nToolTipCounter = 5;
        const BOOL bDown = c.bRight ? pButton->OnRButtonDown(20, 30) : pButton->OnLButtonDown(20, 30);
        ASSERT_TRUE(bDown);
        EXPECT_EQ(Manager().GetCapture(), pButton);
        EXPECT_EQ(Manager().m_nCaptureType, c.bRight ? CUIManager::CAPTURE_RBUTTON : CUIManager::CAPTURE_LBUTTON);
        // The tooltip stays away while the button is held.
        EXPECT_EQ(Manager().m_bToolTipArmed, 0);
        // The blocked id is that of the button itself, 1 in the record MakeButton fills in.
        EXPECT_EQ(Manager().m_nToolTipBlockedID, 1u);
        EXPECT_EQ(Manager().m_nToolTipCounter, 0);
        EXPECT_EQ(pButton->GetFrame(), 1);
        EXPECT_TRUE(pButton->m_bPressed);
        EXPECT_TRUE(pButton->NeedRender());
        for (const POINT& pt : c.aMoves) {
            pButton->OnMouseMove(pt.x, pt.y);
        }
        EXPECT_EQ(pButton->m_bPressed.load(), c.bPressedBeforeRelease);
        // Dragging off the button while it is held puts the normal frame back at once, before the
        // release, so the user can see that letting go there will not click.
        EXPECT_EQ(pButton->GetFrame(), c.bPressedBeforeRelease ? 1 : 0);
        if (c.bRight) {
            pButton->OnRButtonUp(c.ptRelease.x, c.ptRelease.y);
        } else {
            pButton->OnLButtonUp(c.ptRelease.x, c.ptRelease.y);
        }
        // Whichever way the case went, the release leaves the button unpressed with its normal
        // frame, including when the pointer had already left it.
        EXPECT_EQ(pButton->GetFrame(), 0);
        EXPECT_FALSE(pButton->m_bPressed);
        EXPECT_EQ(pButton->m_nLClicks, c.nLClicks);
        EXPECT_EQ(pButton->m_nRClicks, c.nRClicks);
        EXPECT_EQ(TakeSounds(), c.aSounds);
        // The release was given to the button and not to the manager, so the capture is cleared
        // here before the next case checks it.
        Manager().ClearCapture();
    }

    // A press with a button the mask lacks falls through, and so does any press on an inactive
    // button; a double click reaches the double-click slot.
    TakeSounds();
    // The mask is checked before anything else happens: a refused press returns FALSE and leaves
    // capture, frame and sounds untouched. The double click obeys the same mask.
    CCountingButton* pRightOnly = MakeButton<CCountingButton>(0, CUIControlButton::MOUSE_RBUTTON);
    EXPECT_FALSE(pRightOnly->OnLButtonDown(20, 30));
    EXPECT_FALSE(pRightOnly->OnLButtonDblClk(20, 30));
    EXPECT_EQ(Manager().GetCapture(), nullptr);
    EXPECT_EQ(pRightOnly->GetFrame(), 0);
    EXPECT_TRUE(TakeSounds().empty());
    CCountingButton* pLeft = MakeButton<CCountingButton>();
    EXPECT_FALSE(pLeft->OnRButtonDown(20, 30));
    EXPECT_TRUE(pLeft->OnLButtonDblClk(20, 30));
    EXPECT_EQ(pLeft->m_nDoubleClicks, 1);
    pLeft->SetActive(FALSE);
    EXPECT_FALSE(pLeft->OnLButtonDown(20, 30));
    // Holds for the double click above as well: it reached its slot and returned TRUE without
    // leaving a capture behind.
    EXPECT_EQ(Manager().GetCapture(), nullptr);
}

TEST_F(CUIControlButtonTest, DisabledButtonsShowTheirFrameAndTakeNoInput)
{
    StartScreen();
    CCountingButton* pButton = MakeButton<CCountingButton>();
    // Disabling does three things at once: it selects frame 3, makes the button inactive so that
    // it refuses input, and turns on drawing while inactive so that it stays visible.
    pButton->SetEnabled(FALSE);
    EXPECT_EQ(pButton->GetFrame(), 3);
    EXPECT_FALSE(pButton->m_bActive);
    EXPECT_TRUE(pButton->GetInactiveRender());
    EXPECT_TRUE(pButton->NeedRender());
    EXPECT_FALSE(pButton->OnLButtonDown(20, 30));
    // A release with no accepted press before it must not count as a click, even though the point
    // is inside the button.
    pButton->OnLButtonUp(20, 30);
    EXPECT_EQ(pButton->m_nLClicks, 0);
    // Losing the capture while disabled keeps the disabled frame.
    pButton->KillFocus();
    EXPECT_EQ(pButton->GetFrame(), 3);

    // Enabled again while pressed: the pressed frame.
    pButton->SetEnabled(TRUE);
    ASSERT_TRUE(pButton->OnLButtonDown(20, 30));
    // Disabling does not forget the press. The pressed state outlives the pair of calls, which is
    // why enabling returns to frame 1 and not to frame 0; KillFocus is what ends it.
    pButton->SetEnabled(FALSE);
    pButton->SetEnabled(TRUE);
    EXPECT_EQ(pButton->GetFrame(), 1);
    pButton->KillFocus();
    EXPECT_EQ(pButton->GetFrame(), 0);
    EXPECT_FALSE(pButton->m_bPressed);
    Manager().ClearCapture();

    // Enabling an inactive button that was never disabled makes it active again.
    pButton->SetActive(FALSE);
    pButton->SetEnabled(TRUE);
    EXPECT_TRUE(pButton->m_bActive);

    // An inactive button that is not drawn inactive asks for nothing and draws nothing.
    CUIControlButton* pHidden = MakeButton();
    // SetActive(FALSE) alone does not turn on inactive drawing as SetEnabled(FALSE) does, so this
    // button disappears where a disabled one shows its grey frame.
    pHidden->SetActive(FALSE);
    pHidden->InvalidateRect();
    EXPECT_FALSE(pHidden->NeedRender());
    // Starts as TRUE so that the FALSE expected below has to come from the drawing.
    BOOL bDrawn = TRUE;
    const UiPicture aDrawn = Draw(pHidden, &bDrawn);
    EXPECT_FALSE(bDrawn);
    EXPECT_EQ(FirstDifference(aDrawn, Compose([](CVidMode*) {})), "");
}

TEST_F(CUIControlButtonTest, RenderCounterFollowsTheRedrawCount)
{
    StartScreen();
    CUIControlButton* pButton = MakeButton();
    EXPECT_FALSE(pButton->NeedRender());
    // Render is called directly here, so the clip rectangle is set by hand. The FALSE on the next
    // line then comes from the missing redraw request and not from the clip.
    pButton->m_rClip = UI_SCREEN;
    EXPECT_FALSE(pButton->Render(FALSE));
    pButton->SetUsable(FALSE);
    EXPECT_EQ(pButton->m_nRenderCount, CUIManager::GetRedrawCount());
    // A change asks for a fixed number of redraws, and each Render(FALSE) uses up one. After
    // exactly GetRedrawCount() calls the button is quiet again.
    for (int n = CUIManager::GetRedrawCount(); n > 0; --n) {
        EXPECT_TRUE(pButton->NeedRender());
        EXPECT_TRUE(pButton->Render(FALSE));
    }
    EXPECT_FALSE(pButton->NeedRender());
    EXPECT_FALSE(pButton->Render(FALSE));
    // The same value again asks for nothing.
    pButton->SetUsable(FALSE);
    EXPECT_FALSE(pButton->NeedRender());
    // A clip that misses the button draws nothing.
    pButton->m_rClip = RECT { 300, 300, 400, 400 };
    // The button covers (60, 80) to (160, 120), well away from this clip, so even Render(TRUE)
    // reports that nothing was drawn.
    EXPECT_FALSE(pButton->Render(TRUE));
}

// Follows the selection through three clicks and then changes one thing at a time. The third click
// leaves the button selected, and the steps after the loop rely on that.
TEST_F(CUIControlButtonTest, ThreeStateButtonsShowFrameTwoWhenSelected)
{
    StartScreen();
    CUIPanel* pPanel = MakePanel(50, 60);
    const CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 100, 40, "BTN");
    CUIControlButton3State* pButton = new CUIControlButton3State(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
    pPanel->AddControl(pButton);
    EXPECT_EQ(pButton->m_nSelectedFrame, 2);
    EXPECT_EQ(pButton->m_nUnselectedFrame, 0);

    struct SStep {
        const char* szName;
        int nFrame;
        BOOL bSelected;
    };
    // Each click toggles the selection; the look follows it.
    const SStep aSteps[] = { { "first click", 2, TRUE }, { "second click", 0, FALSE }, { "third click", 2, TRUE } };
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(s.szName);
        ASSERT_TRUE(pButton->OnLButtonDown(20, 30));
        // The pressed frame comes first while the button is held, whether it is selected or not;
        // the selection changes at the release.
        Draw(pButton);
        EXPECT_EQ(pButton->GetFrame(), 1); // pressed
        pButton->OnLButtonUp(20, 30);
        Manager().ClearCapture();
        EXPECT_EQ(pButton->GetSelected(), s.bSelected);
        EXPECT_EQ(FirstDifference(Draw(pButton), ButtonPicture(s.nFrame, {})), "");
        EXPECT_EQ(pButton->GetFrame(), s.nFrame);
    }
    // A subclass's own selected frame; disabled wins over selected.
    pButton->m_nSelectedFrame = 1;
    Draw(pButton);
    EXPECT_EQ(pButton->GetFrame(), 1);
    pButton->SetEnabled(FALSE);
    Draw(pButton);
    EXPECT_EQ(pButton->GetFrame(), 3);
    // SetSelected repaints only on a change.
    pButton->SetEnabled(TRUE);
    // Two draws use up the redraws that SetEnabled asked for. Without them NeedRender would still
    // be TRUE and would hide what SetSelected does.
    Draw(pButton);
    Draw(pButton);
    // The button is already selected since the third click, so this call changes nothing and must
    // not ask for a redraw.
    pButton->SetSelected(TRUE);
    EXPECT_FALSE(pButton->NeedRender());
    pButton->SetSelected(FALSE);
    EXPECT_TRUE(pButton->NeedRender());
}

// ActivateToolTip serves as the clock: each call is one tick for the held button. The press acts
// at once, ticks 1 to 19 do nothing, and every tick from 20 on acts once more.
TEST_F(CUIControlButtonTest, PressButtonsRepeatFromTheTwentiethTick)
{
    StartScreen();
    CUIPanel* pPanel = MakePanel(50, 60);
    const CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 100, 40, "BTN");
    CCountingPress* pButton = new CCountingPress(pPanel, &record);
    pPanel->AddControl(pButton);
    EXPECT_TRUE(pButton->m_bNeedMouseMove);
    // The need for mouse moves has to reach the panel as well as the button, so the two flags are
    // checked separately.
    EXPECT_TRUE(pPanel->m_bNeedMouseMove);
    EXPECT_EQ(pButton->m_nMouseButtons, CUIControlButton::MOUSE_LBUTTON);

    struct SCase {
        int nTicks;
        int nActions; // at the press, then on ticks 20 .. nTicks
    };
    // For 20 ticks or more the total is 1 + (ticks - 19): 20 gives 2 and 25 gives 1 + 6 = 7. The
    // cases share one button, so they also show that the tick count starts afresh with each press.
    const SCase aCases[] = { { 0, 1 }, { 18, 1 }, { 19, 1 }, { 20, 2 }, { 25, 7 } };
    for (const SCase& c : aCases) {
        pButton->m_nActions = 0;
        ASSERT_TRUE(pButton->OnLButtonDown(20, 30));
        for (int n = 0; n < c.nTicks; ++n) {
            // The pointer is off the button: the repeats go on.
            pButton->ActivateToolTip(FALSE);
        }
        EXPECT_EQ(pButton->m_nActions, c.nActions) << c.nTicks << " ticks";
        // The release lies outside the button, and it still has to end the repeats without adding
        // an action.
        pButton->OnLButtonUp(300, 300);
        Manager().ClearCapture();
        // One extra tick after the release. In the 25-tick case a repeat still running would raise
        // the count from 7 to 8.
        pButton->ActivateToolTip(FALSE);
        EXPECT_EQ(pButton->m_nActions, c.nActions) << "after the release";
    }
    // A double click is another press; losing the capture ends the repeats.
    pButton->m_nActions = 0;
    ASSERT_TRUE(pButton->OnLButtonDblClk(20, 30));
    EXPECT_EQ(pButton->m_nActions, 1);
    pButton->KillFocus();
    // Thirty ticks are well past the twentieth, so a repeat that had survived KillFocus would be
    // seen. The pointer counts as being on the button this time, which must not revive it.
    for (int n = 0; n < 30; ++n) {
        pButton->ActivateToolTip(TRUE);
    }
    EXPECT_EQ(pButton->m_nActions, 1);
    Manager().ClearCapture();
    // Inactive: no press, no action.
    pButton->SetActive(FALSE);
    EXPECT_FALSE(pButton->OnLButtonDown(20, 30));
    EXPECT_EQ(pButton->m_nActions, 1);
}

// The record still names BTN and a text is set, yet neither may appear: the picture is empty until
// an icon is set, and then holds the icon alone at the control's corner.
TEST_F(CUIControlButtonTest, IconButtonsDrawOnlyTheirIcon)
{
    StartScreen();
    CUIPanel* pPanel = MakePanel(50, 60);
    const CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 100, 40, "BTN");
    CUIControlButtonIcon* pButton = new CUIControlButtonIcon(pPanel, &record);
    pPanel->AddControl(pButton);
    pButton->SetText("open");
    EXPECT_FALSE(pButton->OnLButtonDown(20, 30));
    EXPECT_EQ(Manager().GetCapture(), nullptr);

    BOOL bDrawn = TRUE;
    UiPicture aDrawn = Draw(pButton, &bDrawn);
    EXPECT_FALSE(bDrawn);
    EXPECT_EQ(FirstDifference(aDrawn, Compose([](CVidMode*) {})), "");

    pButton->SetIcon(CResRef("ICON"));
    EXPECT_TRUE(pButton->NeedRender());
    aDrawn = Draw(pButton, &bDrawn);
    EXPECT_TRUE(bDrawn);
    EXPECT_EQ(FirstDifference(aDrawn, Compose([](CVidMode* pMode) {
        CVidCell cell(CResRef("ICON"), FALSE);
        cell.RealizePalette(1);
        pMode->BKRender(&cell, 60, 80, UI_SCREEN, FALSE, 1);
    })),
        "");
    // The same icon again asks for nothing.
    Draw(pButton);
    Draw(pButton);
    // Asks for redraws afresh and uses them up with two Render calls, so a TRUE from NeedRender
    // below could only come from SetIcon.
    pButton->InvalidateRect();
    pButton->Render(FALSE);
    pButton->Render(FALSE);
    pButton->SetIcon(CResRef("ICON"));
    EXPECT_FALSE(pButton->NeedRender());
    // An icon that names no image draws nothing.
    pButton->SetIcon(CResRef("NOICON"));
    aDrawn = Draw(pButton, &bDrawn);
    EXPECT_FALSE(bDrawn);
    EXPECT_EQ(FirstDifference(aDrawn, Compose([](CVidMode*) {})), "");
}

// The animation has frames 0 to 4. Play shows frame 0 before any tick, ticks 1 to 4 advance to
// frames 1 to 4, and the fifth tick finds no further frame, ends the playing and leaves frame 4 on
// show.
TEST_F(CUIControlButtonTest, AnimationsPlayOneFramePerTickAndStopOnTheLast)
{
    StartScreen();
    CUIPanel* pPanel = MakePanel(50, 60);
    const CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 100, 40, "BTN");
    CUIControlButtonAnimation* pButton = new CUIControlButtonAnimation(pPanel, &record);
    pPanel->AddControl(pButton);
    EXPECT_TRUE(pButton->m_bNeedMouseMove);
    EXPECT_EQ(pButton->m_nControlFlags, 1u);
    EXPECT_FALSE(pButton->OnLButtonDown(20, 30));

    // Without an animation, Play does nothing.
    pButton->Play();
    EXPECT_FALSE(pButton->m_bPlaying);

    pButton->SetAnimation(CResRef("ANIM"));
    pButton->Play();
    EXPECT_TRUE(pButton->m_bPlaying);
    auto Picture = [&](int nFrame) {
        return Compose([nFrame](CVidMode* pMode) {
            CVidCell cell(CResRef("ANIM"), FALSE);
            cell.SetFrame(static_cast<SHORT>(nFrame));
            cell.RealizePalette(1);
            pMode->BKRender(&cell, 60, 80, UI_SCREEN, FALSE, 1);
        });
    };
    EXPECT_EQ(FirstDifference(Draw(pButton), Picture(0)), "");
    for (int nTick = 1; nTick <= 4; ++nTick) {
        pButton->ActivateToolTip(FALSE);
        EXPECT_EQ(pButton->m_cVidCellAnimation.m_nCurrentFrame, nTick);
        // Still playing on tick 4, although the last frame is already up; the stop takes a tick of
        // its own.
        EXPECT_TRUE(pButton->m_bPlaying);
        EXPECT_EQ(FirstDifference(Draw(pButton), Picture(nTick)), "") << "tick " << nTick;
    }
    pButton->ActivateToolTip(FALSE);
    EXPECT_FALSE(pButton->m_bPlaying);
    EXPECT_EQ(pButton->m_cVidCellAnimation.m_nCurrentFrame, 4);
    EXPECT_EQ(FirstDifference(Draw(pButton), Picture(4)), "");

    // Play starts again from frame 0; Stop and SetAnimation stop it.
    pButton->Play();
    pButton->ActivateToolTip(FALSE);
    EXPECT_EQ(pButton->m_cVidCellAnimation.m_nCurrentFrame, 1);
    // Stop freezes the animation where it is: the next tick leaves frame 1 in place and does not
    // return to frame 0.
    pButton->Stop();
    pButton->ActivateToolTip(FALSE);
    EXPECT_EQ(pButton->m_cVidCellAnimation.m_nCurrentFrame, 1);
    pButton->Play();
    // Setting the same name again still counts as a new start: the playing ends and the frame goes
    // back to 0, unlike SetIcon, which ignores a repeated name.
    pButton->SetAnimation(CResRef("ANIM"));
    EXPECT_FALSE(pButton->m_bPlaying);
    EXPECT_EQ(pButton->m_cVidCellAnimation.m_nCurrentFrame, 0);
}

TEST_F(CUIControlButtonTest, MissingImagesLeaveTheRestDrawnWithOneLogLine)
{
    StartScreen();
    ErrLogCapture log;
    CUIPanel* pPanel = MakePanel(50, 60);
    const CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 20, 100, 40, "NOBAM");
    CUIControlButton* pButton = new CUIControlButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
    pPanel->AddControl(pButton);
    pButton->SetText("open");
    // Marked after the button has been built and given its text, so only lines written by the
    // drawing are counted.
    log.Mark();
    BOOL bDrawn = FALSE;
    const UiPicture aDrawn = Draw(pButton, &bDrawn);
    // A missing frame image does not make the draw fail: the text alone is enough for the button
    // to report that it was drawn.
    EXPECT_TRUE(bDrawn);
    // The text alone, where it goes.
    EXPECT_EQ(FirstDifference(aDrawn, Compose([](CVidMode* pMode) {
        CVidFont font;
        font.SetResRef(CResRef("STONESML"), FALSE, TRUE);
        pMode->TextOut(&font, "OPEN", 98, 103, UI_SCREEN, 0, FALSE);
    })),
        "");
    Draw(pButton);
    Draw(pButton);
    const std::string sLog = log.NewText();
    // Three draws have been made by now and the log has grown by one line, so a missing image does
    // not fill the log frame after frame.
    EXPECT_EQ(log.NewLines(), 1) << sLog;
    EXPECT_NE(sLog.find("NOBAM"), std::string::npos) << "[" << sLog << "]";
}

} // namespace

namespace {

// The render thread draws the button family, a label and a slider while the game-loop thread
// presses, drags, releases, enables, selects, retexts and ticks them: the shared state is either
// changed under the render lock or atomic, so the thread checker sees no race.
class CUIControlButtonConcurrentTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        // The same font goes in under two names: STONESML for the buttons' text and MONO12 for the
        // label, whose record names it.
        Override("STONESML.BAM", UiFonts::Mono12().Bam());
        Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        Override("BTN.BAM", UiArt::Button(100, 40).Bam());
        Override("ICON.BAM", UiArt::Icon().Bam());
        Override("ANIM.BAM", UiArt::Animation(20, 20).Bam());
        Override("KNOB.BAM", UiArt::SliderKnob().Bam());
    }
};

class CPressAction : public CUIControlButtonPress {
public:
    using CUIControlButtonPress::CUIControlButtonPress;
    void OnLButtonPressed() override { m_nActions++; }
    // A plain int is enough here: the game-loop thread alone changes it, and the other thread
    // reads it after join.
    int m_nActions = 0;
};

TEST_F(CUIControlButtonConcurrentTest, RenderingWhileTheGameLoopChangesTheControls)
{
    StartScreen();
    CUIPanel* pPanel = MakePanel(0, 0);
    const CHU_CONTROL_BUTTON record = ButtonRecord(1, 10, 10, 100, 40, "BTN");
    CUIControlButton* pButton = new CUIControlButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
    CHU_CONTROL_BUTTON record2 = ButtonRecord(2, 10, 60, 100, 40, "BTN");
    CUIControlButton3State* pCheck = new CUIControlButton3State(pPanel, &record2, CUIControlButton::MOUSE_LBUTTON, 0);
    CHU_CONTROL_BUTTON record3 = ButtonRecord(3, 10, 110, 100, 40, "BTN");
    CPressAction* pPress = new CPressAction(pPanel, &record3);
    CHU_CONTROL_BUTTON record4 = ButtonRecord(4, 120, 10, 100, 40, "BTN");
    CUIControlButtonIcon* pIcon = new CUIControlButtonIcon(pPanel, &record4);
    CHU_CONTROL_BUTTON record5 = ButtonRecord(5, 120, 60, 100, 40, "BTN");
    CUIControlButtonAnimation* pAnimation = new CUIControlButtonAnimation(pPanel, &record5);
    // The colour flag lets SetForegroundColor in the loop below have something to change while the
    // label is being drawn.
    const CHU_CONTROL_LABEL label = LabelRecord(6, 120, 110, 200, 40, UiFonts::MONO12, CUIControlLabel::FLAG_USE_COLORS);
    CUIControlLabel* pLabel = new CUIControlLabel(pPanel, &label);
    CHU_CONTROL_SLIDER slider {};
    slider.nId = 7;
    slider.x = 10;
    slider.y = 200;
    slider.nWidth = 120;
    slider.nHeight = 20;
    slider.refKnob = CResRef("KNOB");
    slider.nKnobFrameGrabbed = 1;
    slider.nKnobX = 5;
    slider.nJumpWidth = 10;
    slider.nPositions = 5;
    slider.nActiveArea[2] = 100;
    slider.nActiveArea[3] = 20;
    CUIControlSlider* pSlider = new CUIControlSlider(pPanel, &slider);
    std::vector<CUIControlBase*> aControls = { pButton, pCheck, pPress, pIcon, pAnimation, pLabel, pSlider };
    for (CUIControlBase* pControl : aControls) {
        pPanel->AddControl(pControl);
        // Done before the second thread starts, because Render is called directly and each control
        // needs its clip rectangle by then.
        pControl->m_rClip = UI_SCREEN;
    }

    std::atomic<bool> bDone { false };
    // Counts finished steps, as it goes up after each pass through the loop body. The drawing loop
    // uses it to see that the other thread has moved on.
    std::atomic<int> nSteps { 0 };
    std::thread gameLoop([&]() {
        for (int n = 0; n < 200; ++n, ++nSteps) {
            pButton->OnLButtonDown(20, 20);
            // Leaves the held button and comes back, so each accepted press goes through the
            // normal and the pressed frame while the other thread may be drawing.
            pButton->OnMouseMove(300, 20);
            pButton->OnMouseMove(20, 20);
            pButton->SetText(n % 2 == 0 ? "open" : "a longer text over two lines");
            pButton->OnLButtonUp(20, 20);
            // Disables the button on every third step, starting with step 0. The presses of the
            // step after that meet an inactive button, so refused input is covered too.
            pButton->SetEnabled(n % 3 != 0);
            pCheck->OnLButtonDown(20, 70);
            pCheck->OnLButtonUp(20, 70);
            pCheck->m_nSelectedFrame = static_cast<WORD>(n % 3);
            pPress->OnLButtonDown(20, 120);
            // One tick per press stays far below the twentieth, so no repeat occurs and each step
            // adds exactly one action.
            pPress->ActivateToolTip(FALSE);
            pPress->OnLButtonUp(20, 120);
            pIcon->SetIcon(CResRef(n % 2 == 0 ? "ICON" : ""));
            // Ten ticks pass between restarts, and a five-frame animation stops on the fifth, so
            // both playing and standing still are drawn.
            if (n % 10 == 0) {
                pAnimation->SetAnimation(CResRef("ANIM"));
                pAnimation->Play();
            }
            pAnimation->ActivateToolTip(FALSE);
            pLabel->SetText(n % 2 == 0 ? "ABC" : "one two three four five six seven eight nine ten");
            pLabel->SetForegroundColor(n % 2 == 0 ? 0x0000FF : 0xFFFFFF);
            // Aims at the knob where it stands now: the slider's x of 10, the knob's offset of 5
            // and 10 pixels for each position. With value 3 that is x = 45.
            pSlider->OnLButtonDown(10 + 5 + 10 * pSlider->m_nValue, 205);
            // Sweeps the pointer over x = 10 to 129, wrapping round; step 20 gives 140 % 120 = 20,
            // so x = 30.
            pSlider->OnMouseMove(10 + (n * 7) % 120, 205);
            pSlider->OnLButtonUp(0, 0);
            // The controls share the manager's one capture, so each step ends by dropping it and
            // the next begins without a holder.
            Manager().ClearCapture();
        }
        bDone = true;
    });
    int nFrames = 0;
    // Keeps drawing until the game loop has finished, and for at least ten frames even if it
    // finishes early.
    while (!bDone || nFrames < 10) {
        const int nStepsBefore = nSteps;
        // The lock is held over the whole frame, so a change made under the same lock falls
        // between two frames and not between two controls of one frame.
        Manager().m_csRender.Lock();
        for (CUIControlBase* pControl : aControls) {
            pControl->Render(TRUE);
        }
        Manager().m_csRender.Unlock();
        ++nFrames;
        // The render lock is not fair: the next frame waits until the game loop has gone one step
        // further, so that the two threads take turns instead of the frames shutting it out.
        while (!bDone && nSteps == nStepsBefore) {
            // The wait also ends on bDone. After the last step the counter stands still, and
            // without that condition this loop would not end.
            std::this_thread::yield();
        }
    }
    // The thread uses this function's local variables by reference, so it has to finish before
    // they go away. The join also makes its last writes visible to the checks below.
    gameLoop.join();
    // One press in each of the 200 steps, none lost and none repeated.
    EXPECT_EQ(pPress->m_nActions, 200);
    EXPECT_GE(nFrames, 10);
}

} // namespace
