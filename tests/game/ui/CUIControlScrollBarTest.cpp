// The scroll bar: knob placement, drawing, knob dragging, trough paging, the arrows' repeat and
// the links it follows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CTavrelTessel.h"
#include "CUIControlEditMultiLine.h"
#include "TextTestBed.h"

namespace {

// A scroll bar that records the hooks its arrows and trough call.
class CUIControlScrollBarRecordingScrollBar : public CUIControlScrollBar {
public:
    using CUIControlScrollBar::CUIControlScrollBar;
    void OnLineUp() override { m_aCalls.push_back("up"); }
    void OnLineDown() override { m_aCalls.push_back("down"); }
    void OnArrowReleased(BYTE nArrow) override { m_aCalls.push_back("released " + std::to_string(nArrow)); }
    std::vector<std::string> m_aCalls;
};

class CUIControlScrollBarTest : public TextTestBed {
protected:
    void SetPointer(LONG x, LONG y)
    {
        App().m_csPointer.Lock();
        App().m_ptPointer = { x, y };
        App().m_csPointer.Unlock();
    }
};

// The trough is the height less both arrows; the knob travels the trough less its height (at
// least 1) and sits in proportion to the first line.
TEST_F(CUIControlScrollBarTest, KnobPlacement)
{
    const struct {
        WORD nHeight;
        int nTop;
        int nLines;
        int nVisible;
        int nTrough;
        int nRange;
        int nKnob;
    } cases[] = {
        { 100, 20, 50, 10, 80, 70, 35 },
        { 110, 20, 50, 10, 90, 80, 40 },
        { 110, 45, 50, 10, 90, 80, 80 },
        { 110, 0, 5, 10, 90, 80, 0 },
        { 110, 3, 5, 10, 90, 80, 48 },
        { 110, 0, 0, 10, 90, 80, 0 },
        { 28, 20, 50, 10, 8, 1, 0 },
        { 15, 20, 50, 10, -5, 1, 0 },
        { 100, 40000, 100000, 10, 80, 70, 28 },
    };
    CUIPanel* pPanel = AddPanel(0);
    DWORD nId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.nHeight << ", " << c.nTop << " of " << c.nLines);
        CUIControlScrollBar* pBar = AddScrollBar(pPanel, ScrollBarRecord(nId++, 100, 0, 12, c.nHeight, 0xFFFFFFFFu));
        EXPECT_EQ(pBar->m_nTroughHeight, c.nTrough);
        EXPECT_EQ(pBar->m_nKnobRange, c.nRange);
        pBar->AdjustScrollBar(c.nTop, c.nLines, c.nVisible);
        EXPECT_EQ(pBar->m_nKnobPos, c.nKnob);
        // Held, the knob ignores the lines.
        pBar->m_bDragging = TRUE;
        pBar->AdjustScrollBar(0, 0, 10);
        EXPECT_EQ(pBar->m_nKnobPos, c.nKnob);
        pBar->m_bDragging = FALSE;
    }
}

// A layout may name a sequence or frames its BAM lacks: such a frame counts as missing (no size,
// nothing drawn) and the bar still builds, places its knob, takes presses and draws.
TEST_F(CUIControlScrollBarTest, FramesTheBamLacks)
{
    const struct {
        const char* szCase;
        WORD nSequence;
        WORD nUp;
        WORD nTrough;
        WORD nKnob;
        int nTroughHeight; // the bar is 100 high; the arrows' frames are 10 high
        int nKnobHeight;
    } cases[] = {
        { "up arrow past the frames", 0, 40, 4, 5, 90, 10 },
        { "trough past the frames", 0, 0, 7680, 5, 80, 10 },
        { "knob past the frames", 0, 0, 4, 0x1E00, 80, 0 },
        { "sequence past the BAM", 3, 0, 4, 5, 100, 0 },
    };
    CUIPanel* pPanel = AddPanel(0);
    DWORD nId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CHU_CONTROL_SCROLLBAR record = ScrollBarRecord(nId++, 100, 0, 12, 100, 0xFFFFFFFFu);
        record.nSequence = c.nSequence;
        record.nFrameUp = c.nUp;
        record.nFrameUpPressed = c.nUp;
        record.nFrameTrough = c.nTrough;
        record.nFrameKnob = c.nKnob;
        CUIControlScrollBar* pBar = AddScrollBar(pPanel, record);
        EXPECT_EQ(pBar->m_nTroughHeight, c.nTroughHeight);
        EXPECT_EQ(pBar->m_nKnobHeight, c.nKnobHeight);
        pBar->AdjustScrollBar(20, 50, 10);
        EXPECT_GE(pBar->m_nKnobPos, 0);
        EXPECT_LE(pBar->m_nKnobPos, pBar->m_nKnobRange);
        pBar->OnLButtonDown(105, 50);
        pBar->OnLButtonUp(105, 50);
        EXPECT_TRUE(RenderAlone(pBar));
    }
}

// Up arrow at the top, the trough's tiles centred below it, the down arrow at the bottom, the knob
// over the trough; a trough shorter than the knob draws no knob.
TEST_F(CUIControlScrollBarTest, DrawsArrowsTroughAndKnob)
{
    CUIPanel* pPanel = AddPanel(0, 40, 30);
    CUIControlScrollBar* pBar = AddScrollBar(pPanel, ScrollBarRecord(0, 100, 0, 12, 100, 0xFFFFFFFFu));
    pBar->AdjustScrollBar(20, 50, 10);
    ASSERT_TRUE(RenderAlone(pBar));
    const LONG x0 = 140;
    const LONG y0 = 30;
    const struct {
        LONG x;
        LONG y;
        DWORD nExpected;
    } pixels[] = {
        { x0, y0, SCRL_UP },
        { x0 + 11, y0 + 9, SCRL_UP },
        { x0 + 2, y0 + 10, SCRL_TROUGH },
        { x0 + 9, y0 + 44, SCRL_TROUGH },
        { x0 + 1, y0 + 20, TEXT_MARKER },
        { x0 + 10, y0 + 20, TEXT_MARKER },
        { x0, y0 + 45, SCRL_KNOB },
        { x0 + 11, y0 + 54, SCRL_KNOB },
        { x0 + 2, y0 + 55, SCRL_TROUGH },
        { x0 + 9, y0 + 89, SCRL_TROUGH },
        { x0, y0 + 90, SCRL_DOWN },
        { x0 + 11, y0 + 99, SCRL_DOWN },
        { x0, y0 + 100, TEXT_MARKER },
        { x0 + 12, y0 + 50, TEXT_MARKER },
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(Pixel(p.x, p.y), p.nExpected) << p.x - x0 << ", " << p.y - y0;
    }
    // The trough only, between the arrows.
    EXPECT_EQ(ChangedBox({ 0, y0 + 10, 640, y0 + 90 }).left, x0);

    CUIControlScrollBar* pShort = AddScrollBar(pPanel, ScrollBarRecord(1, 200, 0, 12, 28, 0xFFFFFFFFu));
    ASSERT_TRUE(RenderAlone(pShort));
    EXPECT_EQ(Pixel(x0 + 100, y0), SCRL_UP);
    EXPECT_EQ(Pixel(x0 + 102, y0 + 10), SCRL_TROUGH);
    EXPECT_EQ(Pixel(x0 + 100, y0 + 18), SCRL_DOWN);
    const RECT rAll = ChangedBox({ x0 + 100, y0, x0 + 112, y0 + 28 });
    EXPECT_EQ(rAll.bottom, y0 + 28);
    for (LONG y = y0; y < y0 + 28; y++) {
        EXPECT_NE(Pixel(x0 + 100, y), SCRL_KNOB) << y - y0;
    }

    // Missing art draws nothing and stops nothing.
    CUIControlScrollBar* pBare = AddScrollBar(pPanel, ScrollBarRecord(2, 300, 0, 12, 100, 0xFFFFFFFFu, "NOSUCH"));
    EXPECT_EQ(pBare->m_nKnobRange, 100);
    EXPECT_FALSE(RenderAlone(pBare));
    EXPECT_EQ(ChangedBox({ 0, 0, 640, 480 }).right, 0);
}

// Dragging the knob moves the display with it; trough clicks page by the side of the knob; a drag
// over a display with nothing to scroll springs back; without a link the knob still moves.
TEST_F(CUIControlScrollBarTest, KnobDragAndTroughPaging)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 0, 0, 90, 120, 1));
    CUIControlScrollBar* pBar = AddScrollBar(pPanel, ScrollBarRecord(1, 100, 0, 12, 100, 0));
    AddLines(pDisplay, 50);
    pDisplay->SetTopString(pDisplay->GetItemAtLine(20));
    ASSERT_EQ(pBar->m_nKnobPos, 35);

    EXPECT_TRUE(pBar->OnLButtonDown(105, 50));
    EXPECT_TRUE(pBar->m_bDragging);
    EXPECT_EQ(m_pScreen->m_cUIManager.GetCapture(), pBar);
    const struct {
        int y;
        int nKnob;
        int nIndex;
    } moves[] = { { 80, 65, 37 }, { 200, 70, 40 }, { 0, 0, 0 }, { 55, 40, 22 } };
    for (const auto& m : moves) {
        pBar->OnMouseMove(105, m.y);
        EXPECT_EQ(pBar->m_nKnobPos, m.nKnob) << m.y;
        EXPECT_EQ(pDisplay->m_nTopString, m.nIndex) << m.y;
    }
    // The display's own moves do not move a held knob.
    pDisplay->ScrollDown(1);
    EXPECT_EQ(pBar->m_nKnobPos, 40);
    pBar->OnLButtonUp(105, 55);
    EXPECT_FALSE(pBar->m_bDragging);
    EXPECT_EQ(pDisplay->m_nTopString, 23);

    const struct {
        const char* szCase;
        int yPress;
        int yRelease;
        int nExpected;
    } clicks[] = {
        { "below the knob", 60, 60, 29 },
        { "above the knob", 30, 30, 11 },
        { "pressed above, released below the knob's top", 30, 60, 29 },
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.szCase);
        pDisplay->SetTopString(pDisplay->GetItemAtLine(20));
        ASSERT_EQ(pBar->m_nKnobPos, 35);
        pBar->OnLButtonDown(105, c.yPress);
        EXPECT_FALSE(pBar->m_bDragging);
        pBar->OnLButtonUp(105, c.yRelease);
        EXPECT_EQ(pDisplay->m_nTopString, c.nExpected);
    }
    // A release off the bar ends a drag without paging.
    pBar->OnLButtonDown(105, pBar->m_nY + 10 + pBar->m_nKnobPos);
    EXPECT_TRUE(pBar->m_bDragging);
    pBar->OnLButtonUp(300, 300);
    EXPECT_FALSE(pBar->m_bDragging);

    // Five lines in a display of ten: the knob goes back to 0 at the release.
    pDisplay->RemoveAll();
    AddLines(pDisplay, 5);
    pBar->OnLButtonDown(105, 12);
    ASSERT_TRUE(pBar->m_bDragging);
    pBar->OnMouseMove(105, 42);
    EXPECT_EQ(pBar->m_nKnobPos, 30);
    pBar->OnLButtonUp(105, 42);
    EXPECT_EQ(pBar->m_nKnobPos, 0);
    EXPECT_EQ(pDisplay->m_nTopString, 0);

    // No link, or a link to another kind: the knob moves, nothing scrolls.
    for (DWORD nLink : { 0xFFFFFFFFu, 1u }) {
        SCOPED_TRACE(nLink);
        CUIControlScrollBar* pFree = AddScrollBar(pPanel, ScrollBarRecord(10 + nLink, 200, 0, 12, 100, nLink));
        pFree->OnLButtonDown(205, 12);
        pFree->OnMouseMove(205, 42);
        EXPECT_EQ(pFree->m_nKnobPos, 30);
        pFree->OnLButtonUp(205, 42);
        EXPECT_EQ(pFree->m_nKnobPos, 30);
        pFree->OnPageDown(3);
        pFree->OnLineUp();
        pFree->OnArrowReleased(2);
        EXPECT_EQ(pDisplay->m_nTopString, 0);
    }
    // Inactive, the bar takes no press.
    pBar->SetActive(FALSE);
    EXPECT_FALSE(pBar->OnLButtonDown(105, 50));
}

// A held arrow repeats from its 20th tick on, once per tick; the bar gives an arrow its ticks
// only while the mouse is on it; the release and the loss of the capture stop the scroll.
TEST_F(CUIControlScrollBarTest, ArrowRepeat)
{
    CUIPanel* pPanel = AddPanel(0, 20, 10);
    CUIControlScrollBarRecordingScrollBar* pBar = AddScrollBar<CUIControlScrollBarRecordingScrollBar>(
        pPanel, ScrollBarRecord(1, 100, 0, 12, 100, 0xFFFFFFFFu));
    ASSERT_EQ(pBar->m_pUpButton->m_nHeight, 10);
    EXPECT_EQ(pBar->m_pUpButton->m_nY, 0);
    EXPECT_EQ(pBar->m_pDownButton->m_nY, 90);
    EXPECT_EQ(pBar->m_pUpButton->m_nNormalFrame, 0);
    EXPECT_EQ(pBar->m_pUpButton->m_nPressedFrame, 1);
    EXPECT_EQ(pBar->m_pDownButton->m_nNormalFrame, 2);
    EXPECT_EQ(pBar->m_pDownButton->m_nPressedFrame, 3);

    // The state a press leaves: one tick counted.
    pBar->m_pUpButton->m_nRepeat = 1;
    SetPointer(20 + 105, 10 + 5);
    std::vector<int> aTicks;
    for (int nTick = 1; nTick <= 25; nTick++) {
        pBar->m_aCalls.clear();
        pBar->ActivateToolTip(TRUE);
        if (!pBar->m_aCalls.empty()) {
            EXPECT_EQ(pBar->m_aCalls, std::vector<std::string> { "up" });
            aTicks.push_back(nTick);
        }
    }
    EXPECT_EQ(aTicks, (std::vector<int> { 20, 21, 22, 23, 24, 25 }));
    // The mouse off the arrow: no more ticks reach it.
    SetPointer(20 + 105, 10 + 50);
    pBar->m_aCalls.clear();
    pBar->ActivateToolTip(TRUE);
    EXPECT_TRUE(pBar->m_aCalls.empty());
    pBar->m_pUpButton->KillFocus();
    EXPECT_EQ(pBar->m_aCalls, std::vector<std::string> { "released 1" });
    EXPECT_EQ(pBar->m_pUpButton->m_nRepeat, 0);

    pBar->m_aCalls.clear();
    pBar->m_pDownButton->m_nRepeat = CUIControlScrollBar::REPEAT_DELAY;
    SetPointer(20 + 105, 10 + 95);
    pBar->ActivateToolTip(TRUE);
    pBar->ActivateToolTip(TRUE);
    pBar->m_pDownButton->OnLButtonUp(105, 95);
    EXPECT_EQ(pBar->m_aCalls, (std::vector<std::string> { "down", "down", "released 2" }));
}

// Through a linked display: a held arrow's repeats keep the text moving 3 px per tick until the
// release clears the hold.
TEST_F(CUIControlScrollBarTest, HeldArrowScrollsTheDisplay)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 0, 0, 90, 120, 1));
    CUIControlScrollBar* pBar = AddScrollBar(pPanel, ScrollBarRecord(1, 100, 0, 12, 100, 0));
    AddLines(pDisplay, 30);
    pDisplay->SetTopString(pDisplay->m_plstStrings->GetHeadPosition());
    SetPointer(105, 95);
    pBar->OnLineDown();
    pBar->m_pDownButton->m_nRepeat = 1;
    // One line at once (4 ticks of 3 px), then from the repeats on a steady 3 px per tick.
    int nTicks = 0;
    while (nTicks < 60) {
        pDisplay->ActivateToolTip(FALSE);
        pBar->ActivateToolTip(TRUE);
        nTicks++;
    }
    EXPECT_TRUE(pDisplay->m_bScrollDownHeld);
    const int nMoved = pDisplay->m_nTopString * 12 - pDisplay->m_nScrollOffset;
    EXPECT_GE(nMoved, 12 + 3 * 30);
    pBar->m_pDownButton->OnLButtonUp(105, 95);
    EXPECT_FALSE(pDisplay->m_bScrollDownHeld);
    for (int n = 0; n < 12; n++) {
        pDisplay->ActivateToolTip(FALSE);
    }
    EXPECT_EQ(pDisplay->m_nScrollOffset, 0);
    EXPECT_EQ(pDisplay->m_nScrollDown, 0);
}

// The edit field's scroll bar drives a note field: the knob moves its first line, the trough
// pages it, and the knob springs back after a drag while the field shows its first line.
TEST_F(CUIControlScrollBarTest, SimpleBarDrivesANoteField)
{
    CUIPanel* pPanel = AddPanel(0);
    CHU_CONTROL_EDIT record;
    record.nId = 0;
    record.nWidth = 200;
    record.nHeight = 110;
    record.nType = 1;
    record.nTextX = 5;
    record.nTextY = 5;
    record.refFont = CResRef("UIMONO12");
    record.nMaxLength = 0xFFFF;
    record.nScrollBarId = 1;
    CUIControlEditMultiLineNote* pField = new CUIControlEditMultiLineNote(pPanel, &record);
    pPanel->AddControl(pField);
    CUIControlScrollBarSimple* pBar
        = AddScrollBar<CUIControlScrollBarSimple>(pPanel, ScrollBarRecord(1, 300, 0, 12, 100, 0));
    CString sText;
    for (int n = 0; n < 20; n++) {
        CString sLine;
        sLine.Format(n == 0 ? "%d" : "\n%d", n);
        sText += sLine;
    }
    pField->SetText(sText);
    ASSERT_EQ(pField->m_nTotalLines, 20);
    ASSERT_EQ(pField->m_nVisibleLines, 8);
    EXPECT_EQ(pBar->GetEditField(), pField);

    pBar->OnLButtonDown(305, 12);
    ASSERT_TRUE(pBar->m_bDragging);
    pBar->OnMouseMove(305, 12 + 35);
    EXPECT_EQ(pBar->m_nKnobPos, 35);
    EXPECT_EQ(pField->m_nFirstLine, 6);
    pBar->OnLButtonUp(305, 12 + 35);
    EXPECT_FALSE(pBar->m_bDragging);
    EXPECT_EQ(pBar->m_nKnobPos, 35);

    // A trough click below the knob pages down, above it up.
    pBar->OnLButtonDown(305, 80);
    pBar->OnLButtonUp(305, 80);
    EXPECT_GT(pField->m_nFirstLine, 6);
    pBar->OnLButtonDown(305, 15);
    pBar->OnLButtonUp(305, 15);
    EXPECT_LT(pField->m_nFirstLine, 6);
    pBar->OnArrowReleased(1);
    pBar->OnArrowReleased(2);
    EXPECT_FALSE(pField->m_bScrollUpHeld);
    EXPECT_FALSE(pField->m_bScrollDownHeld);

    // Three lines: nothing to scroll, so the knob goes back at the release.
    pField->SetText(CString("a\nb\nc"));
    pBar->OnLButtonDown(305, 12);
    pBar->OnMouseMove(305, 42);
    EXPECT_EQ(pBar->m_nKnobPos, 30);
    EXPECT_EQ(pField->m_nFirstLine, 0);
    pBar->OnLButtonUp(305, 42);
    EXPECT_EQ(pBar->m_nKnobPos, 0);

    // A simple bar linked to a text display scrolls nothing.
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(2, 0, 200, 200, 60));
    AddLines(pDisplay, 20);
    CUIControlScrollBarSimple* pWrong
        = AddScrollBar<CUIControlScrollBarSimple>(pPanel, ScrollBarRecord(3, 400, 0, 12, 100, 2));
    EXPECT_EQ(pWrong->GetEditField(), nullptr);
    const int nTop = pDisplay->m_nTopString;
    pWrong->OnPageUp(0xFFFFFFFFu);
    pWrong->OnLButtonDown(405, 12);
    pWrong->OnMouseMove(405, 60);
    pWrong->OnLButtonUp(405, 60);
    EXPECT_EQ(pDisplay->m_nTopString, nTop);
}

// A press on an arrow (through the manager) goes to the arrow, which takes the capture, shows its pressed frame and
// scrolls one line; its release reaches the arrow and ends the hold.
TEST_F(CUIControlScrollBarTest, ArrowPressAndRelease)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlScrollBarRecordingScrollBar* pBar = AddScrollBar<CUIControlScrollBarRecordingScrollBar>(
        pPanel, ScrollBarRecord(1, 100, 0, 12, 100, 0xFFFFFFFFu));
    const struct {
        const char* szCase;
        int y;
        CUIControlScrollBarButton* pArrow;
        std::vector<std::string> aExpected;
        DWORD nPressedColour;
    } cases[] = {
        { "up", 5, pBar->m_pUpButton, { "up", "released 1" }, SCRL_UP_PRESSED },
        { "down", 95, pBar->m_pDownButton, { "down", "released 2" }, SCRL_DOWN_PRESSED },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        pBar->m_aCalls.clear();
        m_pScreen->m_cUIManager.OnLButtonDown(105, c.y);
        EXPECT_FALSE(pBar->m_bDragging);
        EXPECT_EQ(m_pScreen->m_cUIManager.GetCapture(), c.pArrow);
        EXPECT_EQ(c.pArrow->m_nRepeat, 1);
        ASSERT_TRUE(RenderAlone(pBar));
        EXPECT_EQ(Pixel(100, c.y), c.nPressedColour);
        m_pScreen->m_cUIManager.OnLButtonUp(105, c.y);
        EXPECT_EQ(c.pArrow->m_nRepeat, 0);
        EXPECT_EQ(m_pScreen->m_cUIManager.GetCapture(), nullptr);
        // The release and the capture's end both report the release; stopping twice is stopping.
        ASSERT_GE(pBar->m_aCalls.size(), 2u);
        EXPECT_EQ(pBar->m_aCalls[0], c.aExpected[0]);
        for (size_t n = 1; n < pBar->m_aCalls.size(); n++) {
            EXPECT_EQ(pBar->m_aCalls[n], c.aExpected[1]) << n;
        }
    }
}

// At double size the trough and the knob's travel double; the knob lands at twice the place.
TEST_F(CUIControlScrollBarTest, DoubleSize)
{
    CUIPanel* pPanel = AddPanel(0);
    m_pScreen->m_cUIManager.m_bDoubleSize = TRUE;
    CUIControlScrollBar* pBar = AddScrollBar(pPanel, ScrollBarRecord(1, 100, 0, 12, 100, 0xFFFFFFFFu));
    EXPECT_EQ(pBar->m_nHeight, 200);
    EXPECT_EQ(pBar->GetUpArrowHeight(), 20);
    EXPECT_EQ(pBar->m_nTroughHeight, 160);
    EXPECT_EQ(pBar->m_nKnobRange, 140);
    pBar->AdjustScrollBar(20, 50, 10);
    EXPECT_EQ(pBar->m_nKnobPos, 70);
    EXPECT_EQ(pBar->m_pDownButton->m_nY, 180);
    m_pScreen->m_cUIManager.m_bDoubleSize = FALSE;
}

} // namespace
