// The text display: layout of items into lines, the item limit, item access, whole-line and
// smooth scrolling, the mouse and the highlight, shared line lists and drawing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CUIManager.h"
#include "TextTestBed.h"
#include "TsUtil.h"

namespace {

struct SLine {
    std::string sName;
    std::string sText;
    int nIndent;
};

std::vector<SLine> UIControlTextDisplayLines(CUIControlTextDisplay* pDisplay)
{
    std::vector<SLine> aLines;
    if (pDisplay->m_plstStrings == NULL) {
        return aLines;
    }
    POSITION pos = pDisplay->m_plstStrings->GetHeadPosition();
    while (pos != NULL) {
        const CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(pDisplay->m_plstStrings->GetNext(pos));
        aLines.push_back({ static_cast<const char*>(pLine->m_sName), static_cast<const char*>(pLine->m_sText),
            pLine->m_nIndent });
    }
    return aLines;
}

// A display that records the item data of its clicks.
class CRecordingDisplay : public CUIControlTextDisplay {
public:
    using CUIControlTextDisplay::CUIControlTextDisplay;
    void OnItemSelected(LONG nItemData) override { m_aSelected.push_back(nItemData); }
    std::vector<LONG> m_aSelected;
};

class CUIControlTextDisplayTest : public TextTestBed { };

// Items become lines: names with their suffix and the indent they make, the name standing alone,
// trimming, line breaks, word wrapping at the width (200 - 3 - 3 = 194 px: 32 characters), the
// indent limit and the widths that make no progress.
TEST_F(CUIControlTextDisplayTest, ItemsAreLaidOutIntoLines)
{
    const struct {
        const char* szCase;
        WORD nWidth;
        BOOL bNameColumn;
        int nIndentLines;
        const char* szName;
        std::string sText;
        std::vector<SLine> aExpected;
    } cases[] = {
        { "name, empty text", 200, TRUE, 0, "Bob", "", { { "Bob- ", "", 33 } } },
        { "name column off", 200, FALSE, 0, "Bob", "hi", { { "Bob- ", "", 3 }, { "", "hi", 3 } } },
        { "trimmed, one line feed", 200, TRUE, 0, "", "  a\nb \t", { { "", "a", 3 }, { "", "b", 3 } } },
        { "a carriage return breaks but is not trimmed", 200, TRUE, 0, "", "a\r", { { "", "a", 3 } } },
        { "40 characters", 200, TRUE, 0, "", std::string(40, 'x'),
            { { "", std::string(32, 'x'), 3 }, { "", std::string(8, 'x'), 3 } } },
        { "broken at the last blank", 200, TRUE, 0, "", "aaaaa bbbbb ccccc ddddd eeeee fffff",
            { { "", "aaaaa bbbbb ccccc ddddd eeeee", 3 }, { "", "fffff", 3 } } },
        { "the name indents every line", 200, TRUE, 0, "Al", std::string(40, 'y'),
            { { "Al- ", std::string(28, 'y'), 27 }, { "", std::string(12, 'y'), 27 } } },
        { "one indented line", 200, TRUE, 1, "Al", std::string(40, 'y'),
            { { "Al- ", std::string(28, 'y'), 27 }, { "", std::string(12, 'y'), 3 } } },
        { "no room for one character", 8, TRUE, 0, "", "abc", { { "", "", 3 } } },
        { "no room beside the name", 40, TRUE, 0, "Bob", "abc", { { "Bob- ", "", 33 } } },
    };
    CUIPanel* pPanel = AddPanel(0);
    DWORD nId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(nId++, 0, 0, c.nWidth, 60));
        pDisplay->m_bNameColumn = c.bNameColumn;
        pDisplay->m_nIndentLines = c.nIndentLines;
        const POSITION pos = pDisplay->DisplayString(
            CString(c.szName), CString(c.sText.c_str()), pDisplay->m_rgbNameColor, pDisplay->m_rgbTextColor, 7, FALSE);
        const std::vector<SLine> aLines = UIControlTextDisplayLines(pDisplay);
        ASSERT_EQ(aLines.size(), c.aExpected.size());
        for (size_t n = 0; n < aLines.size(); n++) {
            EXPECT_EQ(aLines[n].sName, c.aExpected[n].sName) << n;
            EXPECT_EQ(aLines[n].sText, c.aExpected[n].sText) << n;
            EXPECT_EQ(aLines[n].nIndent, c.aExpected[n].nIndent) << n;
        }
        EXPECT_EQ(pDisplay->GetItemValue(pos), static_cast<int>(c.aExpected.size()));
        EXPECT_EQ(pDisplay->m_posTopString, pos);
        EXPECT_EQ(pDisplay->m_nStrings, 1);
    }
}

// The item limit drops the oldest item first; queries give names without the suffix and the
// lines joined by blanks; out-of-range items answer FALSE.
TEST_F(CUIControlTextDisplayTest, ItemLimitAndQueries)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 0, 0, 200, 60));
    EXPECT_EQ(pDisplay->m_nMaxStrings, 256);
    EXPECT_EQ(pDisplay->m_nLineHeight, 12);
    EXPECT_EQ(pDisplay->m_nVisibleLines, 5);
    AddLines(pDisplay, 257);
    EXPECT_EQ(pDisplay->m_nStrings, 256);
    EXPECT_EQ(pDisplay->GetLineCount(), 256);
    CString sName;
    CString sText;
    ASSERT_TRUE(pDisplay->GetItemStrings(0, sName, sText));
    EXPECT_STREQ(static_cast<const char*>(sText), "1");

    pDisplay->RemoveAll();
    EXPECT_EQ(pDisplay->m_nStrings, 0);
    EXPECT_EQ(pDisplay->m_posTopString, nullptr);
    const std::string sLong = std::string(32, 'a') + " " + std::string(32, 'b') + " " + std::string(5, 'c');
    const POSITION pos = pDisplay->DisplayString(CString("Bob"), CString(sLong.c_str()), 0x11, 0x22, 4, FALSE);
    // The name's indent (3 + 30) leaves 164 px: each run of 32 characters is cut at 27.
    ASSERT_TRUE(pDisplay->GetItemStrings(0, sName, sText));
    EXPECT_STREQ(static_cast<const char*>(sName), "Bob");
    const int nLines = pDisplay->GetItemValue(pos);
    EXPECT_EQ(nLines, pDisplay->GetLineCount());
    EXPECT_GE(nLines, 3);
    CString sJoined;
    for (int n = 0; n < nLines; n++) {
        CString sLine;
        pDisplay->GetLineText(n, sLine);
        sJoined += n == 0 ? "" : " ";
        sJoined += sLine;
        EXPECT_EQ(pDisplay->GetItemAtLine(n), pos) << n;
    }
    EXPECT_STREQ(static_cast<const char*>(sText), static_cast<const char*>(sJoined));
    COLORREF rgb = 0;
    EXPECT_TRUE(pDisplay->GetItemTextColor(0, rgb));
    EXPECT_EQ(rgb, 0x22u);
    EXPECT_FALSE(pDisplay->GetItemStrings(1, sName, sText));
    EXPECT_TRUE(sName.IsEmpty() && sText.IsEmpty());
    EXPECT_FALSE(pDisplay->GetItemTextColor(1, rgb));
    EXPECT_EQ(rgb, 0xFFFFFFu);
    EXPECT_EQ(pDisplay->GetParagraphPos(1), nullptr);
    EXPECT_EQ(pDisplay->GetParagraphPos(-1), nullptr);

    // Updates reach every line of the item.
    pDisplay->SetItemData(pos, 9);
    pDisplay->SetItemValue(pos, 0x33);
    pDisplay->SetItemText(pos, CString("t"));
    POSITION p = pos;
    while (p != NULL) {
        const CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(pDisplay->m_plstStrings->GetNext(p));
        EXPECT_EQ(pLine->m_nItemData, 9);
        EXPECT_EQ(pLine->m_rgbTextColor, 0x33u);
        EXPECT_STREQ(static_cast<const char*>(pLine->m_sText), "t");
    }

    // InsertString puts the new item right after the given one; the top does not move.
    pDisplay->RemoveAll();
    AddLines(pDisplay, 3);
    const POSITION posTop = pDisplay->m_posTopString;
    pDisplay->InsertString(pDisplay->GetParagraphPos(0), CString(), CString("new"), 0, 0, -1);
    ASSERT_TRUE(pDisplay->GetItemStrings(1, sName, sText));
    EXPECT_STREQ(static_cast<const char*>(sText), "new");
    EXPECT_EQ(pDisplay->m_nStrings, 4);
    EXPECT_EQ(pDisplay->m_posTopString, posTop);
}

// New text runs in smoothly, 3 px per tick, and the arrows' one-line scrolls do the same upwards.
TEST_F(CUIControlTextDisplayTest, SmoothScrolling)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 0, 0, 200, 60));
    AddLines(pDisplay, 5);
    EXPECT_EQ(pDisplay->m_nScrollDown, 0);
    AddLines(pDisplay, 1);
    EXPECT_EQ(pDisplay->m_nTopString, 0);
    EXPECT_EQ(pDisplay->m_nScrollDown, 1);
    const struct {
        int nIndex;
        int nOffset;
    } down[] = { { 0, -3 }, { 0, -6 }, { 0, -9 }, { 1, 0 }, { 1, 0 } };
    for (size_t n = 0; n < std::size(down); n++) {
        pDisplay->ActivateToolTip(FALSE);
        EXPECT_EQ(pDisplay->m_nTopString, down[n].nIndex) << "tick " << n + 1;
        EXPECT_EQ(pDisplay->m_nScrollOffset, down[n].nOffset) << "tick " << n + 1;
    }
    EXPECT_EQ(pDisplay->m_nScrollDown, 0);

    AddLines(pDisplay, 4);
    pDisplay->SetTopString(pDisplay->GetItemAtLine(5));
    EXPECT_EQ(pDisplay->m_nTopString, 5);
    pDisplay->ScrollLineUp();
    const struct {
        int nIndex;
        int nOffset;
    } up[] = { { 4, -12 }, { 4, -9 }, { 4, -6 }, { 4, -3 }, { 4, 0 }, { 4, 0 } };
    for (size_t n = 0; n < std::size(up); n++) {
        pDisplay->ActivateToolTip(FALSE);
        EXPECT_EQ(pDisplay->m_nTopString, up[n].nIndex) << "tick " << n + 1;
        EXPECT_EQ(pDisplay->m_nScrollOffset, up[n].nOffset) << "tick " << n + 1;
    }
    EXPECT_EQ(pDisplay->m_nScrollUp, 0);
    EXPECT_FALSE(pDisplay->m_bScrollUpHeld);

    // An upward scroll that reaches the first line stops there with nothing pending.
    pDisplay->SetTopString(pDisplay->m_plstStrings->GetHeadPosition());
    pDisplay->ScrollLineUp();
    EXPECT_EQ(pDisplay->m_nScrollUp, 0);
    // A held downward scroll keeps going until nothing is left below the page.
    pDisplay->ScrollLineDown();
    pDisplay->ScrollLineDown();
    EXPECT_TRUE(pDisplay->m_bScrollDownHeld);
    for (int n = 0; n < 40; n++) {
        pDisplay->ActivateToolTip(FALSE);
    }
    EXPECT_EQ(pDisplay->m_nTopString, 5);
    EXPECT_EQ(pDisplay->m_nScrollOffset, 0);
    EXPECT_FALSE(pDisplay->m_bScrollDownHeld);
}

// Page moves, the knob and the bottom, in a display of 10 visible lines over 30.
TEST_F(CUIControlTextDisplayTest, WholeLineScrolling)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 0, 0, 200, 120));
    AddLines(pDisplay, 30);
    pDisplay->SetTopString(pDisplay->m_plstStrings->GetHeadPosition());
    ASSERT_EQ(pDisplay->m_nVisibleLines, 10);
    for (int nExpected : { 9, 18, 20 }) {
        pDisplay->ScrollDown(0xFFFFFFFFu);
        EXPECT_EQ(pDisplay->m_nTopString, nExpected);
    }
    for (int nExpected : { 11, 2, 0 }) {
        pDisplay->ScrollUp(0xFFFFFFFFu);
        EXPECT_EQ(pDisplay->m_nTopString, nExpected);
    }
    pDisplay->ScrollDown(3);
    EXPECT_EQ(pDisplay->m_nTopString, 3);
    pDisplay->ScrollToKnob(40, 80);
    EXPECT_EQ(pDisplay->m_nTopString, 10);
    EXPECT_EQ(pDisplay->m_posTopString, pDisplay->GetItemAtLine(10));
    pDisplay->ScrollToKnob(5, 0);
    EXPECT_EQ(pDisplay->m_nTopString, 10);
    pDisplay->ScrollToBottom();
    EXPECT_EQ(pDisplay->m_nTopString, 20);

    CUIControlTextDisplay* pShort = AddDisplay(pPanel, DisplayRecord(1, 0, 0, 200, 120));
    AddLines(pShort, 4);
    const POSITION posTop = pShort->m_posTopString;
    pShort->ScrollToBottom();
    pShort->ScrollDown(2);
    EXPECT_EQ(pShort->m_posTopString, posTop);
    EXPECT_EQ(pShort->m_nTopString, 0);
}

// Clicks report the item data of the line under the point; hovering highlights a whole item.
TEST_F(CUIControlTextDisplayTest, ClicksAndHighlight)
{
    CUIPanel* pPanel = AddPanel(0, 50, 50);
    CRecordingDisplay* pDisplay = AddDisplay<CRecordingDisplay>(pPanel, DisplayRecord(0, 10, 20, 200, 60));
    pDisplay->m_rgbHighlightColor = 0xABCDEF;
    pDisplay->DisplayString(CString(), CString("plain"), 1, 2, -1, FALSE);
    const POSITION posChoice
        = pDisplay->DisplayString(CString(), CString(std::string(40, 'z').c_str()), 3, 4, 5, FALSE);
    ASSERT_EQ(pDisplay->GetLineCount(), 3);

    const struct {
        const char* szCase;
        int nOffset;
        int y;
        std::vector<LONG> aExpected;
    } clicks[] = {
        { "below the last line", 0, 20 + 40, {} },
        { "on a line of data -1", 0, 20 + 5, { -1 } },
        { "on the second line of the choice", 0, 20 + 30, { 5 } },
        { "offset -12, the top edge", -12, 20, { 5 } },
        { "outside the control", 0, 19, {} },
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.szCase);
        pDisplay->m_aSelected.clear();
        pDisplay->m_nScrollOffset = c.nOffset;
        pDisplay->OnLButtonUp(50, c.y);
        EXPECT_EQ(pDisplay->m_aSelected, c.aExpected);
    }
    pDisplay->m_nScrollOffset = 0;
    pDisplay->SetActive(FALSE);
    pDisplay->m_aSelected.clear();
    pDisplay->OnLButtonUp(50, 25);
    EXPECT_TRUE(pDisplay->m_aSelected.empty());
    EXPECT_FALSE(pDisplay->OnLButtonDown(50, 25));
    pDisplay->SetActive(TRUE);

    auto colours = [&](POSITION posBoss) {
        std::vector<std::pair<COLORREF, COLORREF>> a;
        POSITION p = posBoss;
        while (p != NULL) {
            const CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(pDisplay->m_plstStrings->GetNext(p));
            if (pLine->m_posBoss != posBoss) {
                break;
            }
            a.emplace_back(pLine->m_rgbNameColor, pLine->m_rgbTextColor);
        }
        return a;
    };
    using Colours = std::vector<std::pair<COLORREF, COLORREF>>;
    pDisplay->OnMouseMove(50, 20 + 15);
    EXPECT_EQ(pDisplay->m_posHighlight, posChoice);
    EXPECT_EQ(colours(posChoice), (Colours { { 0xABCDEF, 0xABCDEF }, { 0xABCDEF, 0xABCDEF } }));
    pDisplay->OnMouseMove(50, 20 + 5);
    EXPECT_EQ(pDisplay->m_posHighlight, nullptr);
    pDisplay->OnMouseMove(50, 20 + 15);
    pDisplay->OnMouseMove(300, 300);
    EXPECT_EQ(pDisplay->m_posHighlight, nullptr);
    EXPECT_EQ(colours(posChoice), (Colours { { 3, 4 }, { 3, 4 } }));
    // A tick without the mouse over the display ends the highlight too.
    pDisplay->OnMouseMove(50, 20 + 15);
    pDisplay->ActivateToolTip(FALSE);
    EXPECT_EQ(pDisplay->m_posHighlight, nullptr);
    // The colour of a highlighted item waits until the highlight ends; removing it ends it.
    pDisplay->OnMouseMove(50, 20 + 15);
    pDisplay->SetItemValue(posChoice, 0x77);
    EXPECT_EQ(colours(posChoice)[0].second, 0xABCDEFu);
    pDisplay->UnhighlightItem();
    EXPECT_EQ(colours(posChoice), (Colours { { 3, 0x77 }, { 3, 0x77 } }));
    pDisplay->OnMouseMove(50, 20 + 15);
    pDisplay->RemoveString(posChoice);
    EXPECT_EQ(pDisplay->m_posHighlight, nullptr);
    EXPECT_EQ(pDisplay->GetLineCount(), 1);
}

// ShareStrings keeps the old page in view; removals from a shared list move every showing
// display's top and highlight off the lines they delete.
TEST_F(CUIControlTextDisplayTest, SharedLineLists)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pTall = AddDisplay(pPanel, DisplayRecord(0, 0, 0, 200, 120));
    CUIControlTextDisplay* pLow = AddDisplay(pPanel, DisplayRecord(1, 0, 200, 200, 60), FALSE);
    CUIControlTextDisplay* pTall2 = AddDisplay(pPanel, DisplayRecord(2, 0, 200, 200, 120), FALSE);
    AddLines(pTall, 50);
    EXPECT_EQ(pLow->m_plstStrings, nullptr);
    EXPECT_EQ(pLow->m_posTopString, nullptr);

    const struct {
        const char* szCase;
        CUIControlTextDisplay* pOld;
        int nOldTop;
        CUIControlTextDisplay* pNew;
        int nExpected;
    } cases[] = {
        { "10 visible to 5: the old bottom stays", pTall, 20, pLow, 25 },
        { "5 visible to 10: the page fills", pLow, 47, pTall2, 40 },
        { "5 visible to 10 in the middle: the top stays", pLow, 12, pTall2, 12 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        if (c.pOld->m_plstStrings == NULL) {
            c.pOld->ShareStrings(pTall);
        }
        c.pOld->SetTopString(c.pOld->GetItemAtLine(c.nOldTop));
        c.pNew->ShareStrings(c.pOld);
        EXPECT_EQ(c.pNew->m_plstStrings, pTall->m_plstStrings);
        EXPECT_EQ(c.pNew->m_nStrings, 50);
        EXPECT_EQ(c.pNew->m_nTopString, c.nExpected);
        EXPECT_EQ(c.pNew->m_posTopString, c.pNew->GetItemAtLine(c.nExpected));
    }

    // The owner removes the item at the sharer's top, then the oldest item: the sharer's top and
    // index follow, and its highlight goes with its item.
    pLow->SetTopString(pLow->GetItemAtLine(30));
    pLow->OnMouseMove(10, 200 + 5);
    ASSERT_EQ(pLow->m_posHighlight, pLow->GetItemAtLine(30));
    pTall->RemoveString(pTall->GetItemAtLine(30));
    EXPECT_EQ(pLow->m_posHighlight, nullptr);
    EXPECT_EQ(pLow->m_nTopString, 30);
    CString sLine;
    pLow->GetLineText(pLow->m_nTopString, sLine);
    EXPECT_STREQ(static_cast<const char*>(sLine), "31");
    EXPECT_EQ(static_cast<const CTextDisplayLine*>(pTall->m_plstStrings->GetAt(pLow->m_posTopString))->m_sText,
        CString("31"));
    pTall->RemoveString(pTall->m_plstStrings->GetHeadPosition());
    EXPECT_EQ(pLow->m_nTopString, 29);
    EXPECT_EQ(pLow->m_posTopString, pLow->GetItemAtLine(29));
    // The last item removed through a sharer leaves the top on the new tail.
    pLow->SetTopString(pLow->m_plstStrings->GetTailPosition());
    pLow->RemoveString(pLow->m_plstStrings->GetTailPosition());
    EXPECT_EQ(pLow->m_posTopString, pLow->m_plstStrings->GetTailPosition());
    EXPECT_EQ(pLow->m_nTopString, pLow->GetLineCount() - 1);
    pTall->RemoveAll();
    for (CUIControlTextDisplay* pDisplay : { pTall, pLow, pTall2 }) {
        EXPECT_EQ(pDisplay->m_posTopString, nullptr);
        EXPECT_EQ(pDisplay->m_nTopString, 0);
    }

    // A display with its own list shares none.
    AddLines(pTall, 3);
    CUIControlTextDisplay* pOwn = AddDisplay(pPanel, DisplayRecord(3, 0, 0, 200, 60));
    pOwn->ShareStrings(pTall);
    EXPECT_NE(pOwn->m_plstStrings, pTall->m_plstStrings);
    EXPECT_EQ(pOwn->m_nStrings, 0);
    EXPECT_EQ(pOwn->m_posTopString, nullptr);

    // The owner goes first: its sharers are left without lines, not with freed ones.
    pPanel->m_lControls.RemoveAt(pPanel->m_lControls.Find(pTall));
    delete pTall;
    EXPECT_EQ(pLow->m_plstStrings, nullptr);
    EXPECT_EQ(pLow->GetLineCount(), 0);
    EXPECT_FALSE(pLow->NeedRender());
}

// The linked scroll bar follows the display; a held knob keeps new text from moving the page, and
// a link that names no scroll bar counts as none.
TEST_F(CUIControlTextDisplayTest, LinkedScrollBar)
{
    CUIPanel* pPanel = AddPanel(0);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 0, 0, 200, 120, 1));
    CUIControlScrollBar* pBar = AddScrollBar(pPanel, ScrollBarRecord(1, 300, 0, 12, 100, 0));
    AddLines(pDisplay, 50);
    pDisplay->SetTopString(pDisplay->GetItemAtLine(20));
    EXPECT_EQ(pBar->m_nKnobPos, 35);
    pBar->m_bDragging = TRUE;
    AddLines(pDisplay, 1);
    EXPECT_EQ(pDisplay->m_nTopString, 20);
    EXPECT_EQ(pDisplay->m_nScrollDown, 0);
    pBar->m_bDragging = FALSE;
    AddLines(pDisplay, 1);
    EXPECT_EQ(pDisplay->m_nTopString, 41);
    EXPECT_EQ(pDisplay->m_nScrollDown, 1);

    // Links to a control of another kind and to a missing control.
    AddDisplay(pPanel, DisplayRecord(5, 0, 300, 200, 60));
    for (DWORD nLink : { 5u, 77u }) {
        SCOPED_TRACE(nLink);
        CUIControlTextDisplay* pOther = AddDisplay(pPanel, DisplayRecord(10 + nLink, 0, 0, 200, 60, nLink));
        EXPECT_EQ(pOther->GetScrollBar(), nullptr);
        AddLines(pOther, 8);
        EXPECT_EQ(pOther->m_nScrollDown, 1);
        pOther->ScrollDown(1);
        EXPECT_EQ(pOther->m_nTopString, 3);
    }
}

// Line k at y = offset + 12 k with its glyph tops there (base 9 of 9); names at x + 3, text at
// the line's indent; a negative offset moves the page up, cut at the control's top.
TEST_F(CUIControlTextDisplayTest, DrawsTheVisibleLines)
{
    CUIPanel* pPanel = AddPanel(0, 30, 40);
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 10, 20, 200, 60));
    EXPECT_FALSE(pDisplay->Render(TRUE));
    pDisplay->DisplayString(CString(), CString("ab"), 0xFF, 0xFF, -1, FALSE);
    pDisplay->DisplayString(CString("Bob"), CString("hi"), 0xFF00, 0xFF, -1, FALSE);
    for (int n = 0; n < 6; n++) {
        pDisplay->DisplayString(CString(), CString("cdef"), 0xFF, 0xFF, -1, FALSE);
    }
    pDisplay->SetTopString(pDisplay->m_plstStrings->GetHeadPosition());
    const LONG x0 = 40;
    const LONG y0 = 60;
    const struct {
        const char* szCase;
        int nOffset;
        RECT rRow;
        RECT rExpected;
    } cases[] = {
        { "line 0", 0, { 0, y0, 640, y0 + 12 }, { x0 + 3, y0, x0 + 15, y0 + 12 } },
        { "line 1: the name and the text", 0, { 0, y0 + 12, 640, y0 + 24 }, { x0 + 3, y0 + 12, x0 + 45, y0 + 24 } },
        { "line 1's text", 0, { x0 + 33, y0 + 12, 640, y0 + 24 }, { x0 + 33, y0 + 12, x0 + 45, y0 + 24 } },
        { "the last line cut at the bottom", 0, { 0, y0 + 48, 640, 480 }, { x0 + 3, y0 + 48, x0 + 27, y0 + 60 } },
        { "offset -3: line 0 cut at the top", -3, { 0, 0, 640, y0 + 9 }, { x0 + 3, y0, x0 + 15, y0 + 9 } },
        { "offset -3: line 1", -3, { 0, y0 + 9, 640, y0 + 21 }, { x0 + 3, y0 + 9, x0 + 45, y0 + 21 } },
        { "offset -3: nothing below the control", -3, { 0, y0 + 60, 640, 480 }, { 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        pDisplay->m_nScrollOffset = c.nOffset;
        ASSERT_TRUE(RenderAlone(pDisplay));
        const RECT r = ChangedBox(c.rRow);
        EXPECT_EQ(r.left, c.rExpected.left);
        EXPECT_EQ(r.top, c.rExpected.top);
        EXPECT_EQ(r.right, c.rExpected.right);
        EXPECT_EQ(r.bottom, c.rExpected.bottom);
    }
    // Nothing to do without a redraw request or a force; a request is drawn once per buffer of
    // the page flip.
    pDisplay->m_nScrollOffset = 0;
    pDisplay->m_nRenderCount = 0;
    EXPECT_FALSE(pDisplay->NeedRender());
    EXPECT_FALSE(pDisplay->Render(FALSE));
    pDisplay->InvalidateRect();
    EXPECT_TRUE(pDisplay->NeedRender());
    pDisplay->m_rClip = pDisplay->GetScreenRect();
    const int nRedraws = CUIManager::GetRedrawCount();
    ASSERT_GE(nRedraws, 1);
    for (int n = 0; n < nRedraws; n++) {
        EXPECT_TRUE(pDisplay->Render(FALSE)) << n;
    }
    EXPECT_FALSE(pDisplay->Render(FALSE));
}

// Damaged data: a font of line height 0, no name font, no text font, a linked id of another kind,
// and many items at the limit.
TEST_F(CUIControlTextDisplayTest, DegenerateData)
{
    CUIPanel* pPanel = AddPanel(0);
    const struct {
        const char* szCase;
        const char* szTextFont;
        const char* szNameFont;
        int nLineHeight;
        int nVisible;
    } cases[] = {
        { "line height 0", "UIZERO", "UIZERO", 1, 60 },
        { "no name font", "UIMONO12", "", 12, 5 },
        { "a name font that names nothing", "UIMONO12", "NOSUCH", 12, 5 },
        { "no text font", "", "", 1, 60 },
        { "fonts that are other art (one sequence)", "UISCRL", "UISCRL", 1, 60 },
        { "a name font that is other art", "UIMONO12", "UISCRL", 12, 5 },
    };
    DWORD nId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CUIControlTextDisplay* pDisplay
            = AddDisplay(pPanel, DisplayRecord(nId++, 0, 0, 200, 60, 0xFFFFFFFFu, c.szTextFont, c.szNameFont));
        EXPECT_EQ(pDisplay->m_nLineHeight, c.nLineHeight);
        EXPECT_EQ(pDisplay->m_nVisibleLines, c.nVisible);
        pDisplay->DisplayString(CString("Bob"), CString("one\ntwo"), 0, 0, 3, FALSE);
        AddLines(pDisplay, 70);
        for (int n = 0; n < 20; n++) {
            pDisplay->ActivateToolTip(FALSE);
        }
        pDisplay->OnLButtonUp(10, 10);
        pDisplay->OnMouseMove(10, 10);
        pDisplay->ScrollToKnob(10, 70);
        RenderAlone(pDisplay);
        CString sName;
        CString sText;
        ASSERT_TRUE(pDisplay->GetItemStrings(0, sName, sText));
        EXPECT_STREQ(static_cast<const char*>(sName), "Bob");
        EXPECT_STREQ(static_cast<const char*>(sText), "one two");
    }

    // A display of no size: every line fits its unsigned width, no line is visible, and the page
    // moves by whole lines without a page's worth to keep.
    CUIControlTextDisplay* pEmpty = AddDisplay(pPanel, DisplayRecord(nId++, 0, 0, 0, 0));
    EXPECT_EQ(pEmpty->m_nVisibleLines, 0);
    AddLines(pEmpty, 3);
    pEmpty->DisplayString(CString("Bob"), CString(std::string(300, 'w').c_str()), 0, 0, -1, FALSE);
    EXPECT_EQ(pEmpty->GetLineCount(), 4);
    pEmpty->ScrollUp(0xFFFFFFFFu);
    pEmpty->ScrollDown(0xFFFFFFFFu);
    pEmpty->ScrollDown(1);
    for (int n = 0; n < 30; n++) {
        pEmpty->ActivateToolTip(FALSE);
    }
    EXPECT_GE(pEmpty->m_nTopString, 0);
    EXPECT_LE(pEmpty->m_nTopString, 4);
    pEmpty->OnLButtonUp(0, 0);
    RenderAlone(pEmpty);

    // Many items at a large limit: the count stays at the limit and the top at the end.
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(nId++, 0, 0, 200, 60));
    pDisplay->m_nMaxStrings = 32767;
    for (int n = 0; n < 100000; n++) {
        pDisplay->DisplayString(CString(), CString("x"), 0, 0, -1, FALSE);
    }
    EXPECT_EQ(pDisplay->m_nStrings, 32767);
    EXPECT_EQ(pDisplay->GetLineCount(), 32767);
    EXPECT_EQ(pDisplay->m_nTopString, 32767 - 5 - 1);
    EXPECT_EQ(pDisplay->m_posTopString, pDisplay->GetItemAtLine(pDisplay->m_nTopString));
}

// At double size the display's size, the fonts and the base indent double; the panel's frame
// draws the display where the record puts it, twice as far.
TEST_F(CUIControlTextDisplayTest, DoubleSize)
{
    CUIPanel* pPanel = AddPanel(0);
    m_pScreen->m_cUIManager.m_bDoubleSize = TRUE;
    CUIControlTextDisplay* pDisplay = AddDisplay(pPanel, DisplayRecord(0, 10, 20, 200, 60));
    EXPECT_EQ(pDisplay->m_nWidth, 400);
    EXPECT_EQ(pDisplay->m_nLineHeight, 24);
    EXPECT_EQ(pDisplay->m_nVisibleLines, 5);
    pDisplay->DisplayString(CString("Bob"), CString("hi"), 0xFF00, 0xFF, -1, FALSE);
    const std::vector<SLine> aLines = UIControlTextDisplayLines(pDisplay);
    ASSERT_EQ(aLines.size(), 1u);
    EXPECT_EQ(aLines[0].nIndent, 6 + 60);

    // Through the manager's frame: the panel hands the display its clip.
    Fill(TEXT_MARKER);
    m_pScreen->m_cUIManager.InvalidateRect(NULL);
    m_pScreen->m_cUIManager.Render();
    const RECT r = ChangedBox({ 0, 0, 640, 480 });
    EXPECT_EQ(r.left, 20 + 6);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 20 + 66 + 24);
    EXPECT_EQ(r.bottom, 40 + 24);
    m_pScreen->m_cUIManager.m_bDoubleSize = FALSE;
}

} // namespace

// A megabyte of text is laid out reading each byte a bounded number of times: one unbroken word
// cut every 32 characters, words broken at their blanks, and (without a text font) line feeds.
TEST_F(CUIControlTextDisplayTest, AMegabyteItemIsLaidOutInOnePass)
{
    const int nSize = 1 << 20;
    std::string sWords;
    for (int n = 0; n < nSize / 5; n++) {
        sWords += "word ";
    }
    std::string sFeeds;
    while (static_cast<int>(sFeeds.size()) < nSize) {
        sFeeds += "0123456789abcde\n";
    }
    const struct {
        const char* szCase;
        const char* szTextFont;
        std::string sText;
        size_t nLines;
        std::string sFirst;
        std::string sLast;
    } cases[] = {
        { "one word", "UIMONO12", std::string(static_cast<size_t>(nSize), 'x'), (nSize + 31) / 32,
            std::string(32, 'x'), std::string(static_cast<size_t>(nSize % 32 == 0 ? 32 : nSize % 32), 'x') },
        // 209715 words, 6 a line.
        { "words", "UIMONO12", sWords, (nSize / 5 + 5) / 6, "word word word word word word",
            "word word word" },
        { "no text font", "", sFeeds, static_cast<size_t>(nSize / 16), "0123456789abcde", "0123456789abcde" },
    };
    CUIPanel* pPanel = AddPanel(0);
    DWORD nId = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CUIControlTextDisplay* pDisplay = AddDisplay(
            pPanel, DisplayRecord(nId++, 0, 0, 200, 60, 0xFFFFFFFFu, c.szTextFont, c.szTextFont));
        const CString sText(c.sText.data(), static_cast<int>(c.sText.size()));
        const ULONGLONG nBefore = DBCSWrapBytesExamined();
        pDisplay->DisplayString(CString(), sText, 0, 0, 1, FALSE);
        const ULONGLONG nExamined = DBCSWrapBytesExamined() - nBefore;
        EXPECT_LE(nExamined, 3ull * c.sText.size());
        const std::vector<SLine> aLines = UIControlTextDisplayLines(pDisplay);
        ASSERT_EQ(aLines.size(), c.nLines);
        EXPECT_EQ(aLines.front().sText, c.sFirst);
        EXPECT_EQ(aLines.back().sText, c.sLast);
        size_t nBytes = 0;
        for (const SLine& line : aLines) {
            nBytes += line.sText.size();
        }
        // Every byte is on a line but the blanks and line feeds the lines were broken at (the
        // item's trailing blank and line feed are trimmed away).
        EXPECT_EQ(nBytes + aLines.size() - 1,
            std::string(c.szCase) == "one word" ? c.sText.size() + c.nLines - 1 : c.sText.size() - 1);
    }
}
