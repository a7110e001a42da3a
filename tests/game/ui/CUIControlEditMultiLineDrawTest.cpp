// What the multi-line field draws: its lines from the first visible one, the selection in its own
// colour as up to three pieces, and the cursor cell while it holds the keyboard, all inside the
// text rectangle 1 pixel in from the text origin and cut to the control's clip rectangle.
//
// The field sits at (20, 30) in a panel at the origin: record 200 x 110, text offset (5, 5), so
// the stored size is 195 x 105, the control's screen rectangle (20, 30, 215, 135) and the text
// rectangle starts at (26, 36). UIMONO12: 6-pixel advance, line height 12, base 9.
#include "CUIControlEditMultiLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "ChuBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

namespace {

// One piece of text the reference draws: the text, its left edge, its row, its colour.
struct SPiece {
    std::string sText;
    int x;
    int nRow;
    COLORREF rgb;
};

constexpr COLORREF TEXT = RGB(200, 200, 200);
constexpr COLORREF BACK = RGB(60, 60, 60);
constexpr COLORREF SELECTED = RGB(200, 60, 60);

class CUIControlEditMultiLineDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        ChuBuilder chu;
        chu.Panel(0, 0, 0, 640, 480);
        m_bed.Override("MLDRAW.CHU", chu.Bytes());
        m_bed.Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
        m_bed.Override("UICURS.BAM", UiArt::Cursor().Bam());
        m_bed.Start();
        m_bed.Load("MLDRAW");
        CUIPanel* pPanel = m_bed.Manager().GetPanel(0);
        ASSERT_NE(pPanel, nullptr);
        CHU_CONTROL_EDIT info;
        info.nId = 4;
        info.x = 20;
        info.y = 30;
        info.nWidth = 200;
        info.nHeight = 110;
        info.refCursor = CResRef("UICURS");
        info.nCursorSequence = 0;
        info.nCursorFrame = 0;
        info.nTextX = 5;
        info.nTextY = 5;
        info.nSecondX = 0;
        info.nSecondY = 0;
        info.refFont = CResRef(UiFonts::MONO12);
        info.nMaxLength = 0;
        info.nCase = 0;
        info.nInputKind = 0;
        m_pField = new CUIControlEditMultiLineNote(pPanel, &info);
        pPanel->AddControl(m_pField);
    }

    void TearDown() override { m_bed.Manager().ClearCapture(); }

    // The reference: the pieces and the cursor cell (nCursorRow -1: none) at the field's places.
    void Compose(const std::vector<SPiece>& aPieces, int nCursorRow, int xCursor)
    {
        CVidMode* pMode = m_bed.Mode();
        const RECT rLock { 26, 36, 215, 135 };
        ASSERT_TRUE(pMode->BKLock(rLock));
        const RECT rLocal { 0, 0, rLock.right - rLock.left, rLock.bottom - rLock.top };
        CVidFont font;
        font.SetResRef(CResRef(UiFonts::MONO12), FALSE, TRUE);
        for (const SPiece& piece : aPieces) {
            font.SetColor(piece.rgb, BACK, TRUE);
            pMode->TextOut(&font, piece.sText.c_str(), piece.x - rLock.left, 9 + piece.nRow * 12, rLocal, 0, FALSE);
        }
        if (nCursorRow >= 0) {
            CVidCell cursor(CResRef("UICURS"), FALSE);
            cursor.SetSequence(0);
            cursor.SetFrame(0);
            CResCell* pRes = cursor.m_cResCell.GetRes();
            ASSERT_NE(pRes, nullptr);
            ASSERT_NE(pRes->Demand(), nullptr);
            cursor.RealizePalette(CVIDIMG_TRANSPARENT);
            pMode->BKRender(&cursor, xCursor - rLock.left, nCursorRow * 12, rLocal, TRUE, CVIDIMG_TRANSPARENT);
            pRes->Release();
        }
        pMode->BKUnlock();
    }

    UiTestBed m_bed;
    CUIControlEditMultiLineNote* m_pField = nullptr;
};

TEST_F(CUIControlEditMultiLineDrawTest, LinesSelectionAndCursorDrawWhereTheFieldPutsThem)
{
    struct SCase {
        const char* szName;
        const char* szText;
        BOOL bFocused;
        int nCursor;
        int nAnchor;
        int nSelEnd;
        int nFirstLine;
        std::vector<SPiece> aPieces;
        int nCursorRow;
        int xCursor;
    };
    const SCase aCases[] = {
        { "plain lines, no keyboard", "abc def\nghi", FALSE, 2, -1, -1, 0,
            { { "abc def", 26, 0, TEXT }, { "ghi", 26, 1, TEXT } }, -1, 0 },
        { "cursor on the second line", "abc def\nghi", TRUE, 10, -1, -1, 0,
            { { "abc def", 26, 0, TEXT }, { "ghi", 26, 1, TEXT } }, 1, 26 + 12 },
        { "a selection inside one line, three pieces", "abc def\nghi", TRUE, 5, 2, 5, 0,
            { { "ab", 26, 0, TEXT }, { "c d", 38, 0, SELECTED }, { "ef", 56, 0, TEXT }, { "ghi", 26, 1, TEXT } }, 0,
            26 + 30 },
        { "a selection across the break, leftwards", "abc def\nghi", TRUE, 4, 9, 4, 0,
            { { "abc ", 26, 0, TEXT }, { "def", 50, 0, SELECTED }, { "g", 26, 1, SELECTED }, { "hi", 32, 1, TEXT } },
            0, 26 + 24 },
        { "a line wholly selected", "abc\nxyz\n", TRUE, 8, 3, 8, 0,
            { { "abc", 26, 0, TEXT }, { "xyz", 26, 1, SELECTED } }, 2, 26 },
        { "scrolled: the first visible line on the top row, the cursor above not drawn", "l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9",
            TRUE, 1, -1, -1, 2,
            { { "l2", 26, 0, TEXT }, { "l3", 26, 1, TEXT }, { "l4", 26, 2, TEXT }, { "l5", 26, 3, TEXT },
                { "l6", 26, 4, TEXT }, { "l7", 26, 5, TEXT }, { "l8", 26, 6, TEXT }, { "l9", 26, 7, TEXT } },
            -1, 0 },
        { "empty and focused: the cursor at the text's start", "", TRUE, 0, -1, -1, 0, {}, 0, 26 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pField->SetText(c.szText);
        if (c.bFocused) {
            m_bed.Manager().SetCapture(m_pField, CUIManager::CAPTURE_KEYBOARD);
        } else {
            m_bed.Manager().SetCapture(nullptr, CUIManager::CAPTURE_KEYBOARD);
        }
        m_pField->m_nCursor = c.nCursor;
        m_pField->m_nSelAnchor = c.nAnchor;
        m_pField->m_nSelEnd = c.nSelEnd;
        m_pField->m_nFirstLine = c.nFirstLine;
        m_pField->InvalidateRect();
        m_bed.Fill(UiTestBed::SENTINEL);
        m_bed.Frame();
        EXPECT_EQ(m_bed.CompareFrame([&] { Compose(c.aPieces, c.nCursorRow, c.xCursor); }, "multiline"), "");
    }
}

TEST_F(CUIControlEditMultiLineDrawTest, NothingDrawsWithoutARepaintOrWhenHidden)
{
    m_pField->SetText("abc");
    m_bed.Fill(UiTestBed::SENTINEL);
    m_bed.Frame();
    m_bed.Frame();
    // Both owed passes are spent: a third frame draws nothing.
    m_bed.Fill(UiTestBed::SENTINEL);
    m_bed.Frame();
    EXPECT_EQ(m_bed.CompareFrame([] {}, "clean"), "");
    EXPECT_FALSE(m_pField->NeedRender());
    EXPECT_FALSE(m_pField->Render(FALSE));
    // Inactive and not drawn while inactive: nothing, even when forced.
    m_pField->SetActive(FALSE);
    EXPECT_FALSE(m_pField->Render(TRUE));
    // Colours set by the screen are the ones drawn.
    m_pField->SetActive(TRUE);
    m_pField->SetTextColors(RGB(10, 20, 30), RGB(0, 0, 0));
    EXPECT_EQ(m_pField->m_rgbText, RGB(10, 20, 30));
    EXPECT_EQ(m_pField->m_rgbBackground, RGB(0, 0, 0));
}

} // namespace
