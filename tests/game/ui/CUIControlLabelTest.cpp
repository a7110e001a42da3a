// The label: alignment by its flags, line counts, wrapping with the last line taking the rest, the
// initial text from the talk table, colours and the render counter, drawn on a 16-bit back surface
// and compared with pictures composed with the same font.
#include "CUIControlLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CUIManager.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "UiArt.h"
#include "UiControlsFixture.h"
#include "UiFonts.h"

namespace {

class CUIControlLabelTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        Text(100, "ABC");
    }

    // A label at (20, 30) of a panel at (40, 50): its corner is (60, 80).
    CUIControlLabel* MakeLabel(WORD nWidth, WORD nHeight, WORD nFlags, DWORD strText = 0xFFFFFFFF)
    {
        CUIPanel* pPanel = MakePanel(40, 50);
        CHU_CONTROL_LABEL record = LabelRecord(7, 20, 30, nWidth, nHeight, UiFonts::MONO12, nFlags);
        record.strText = strText;
        CUIControlLabel* pLabel = new CUIControlLabel(pPanel, &record);
        pPanel->AddControl(pLabel);
        return pLabel;
    }

    // Text lines at baselines relative to the label's corner, cut to the label.
    struct SLine {
        const char* szText;
        int x;
        int y;
    };
    UiPicture LabelPicture(WORD nWidth, WORD nHeight, const std::vector<SLine>& aLines)
    {
        return Compose([&](CVidMode* pMode) {
            CVidFont font;
            font.SetResRef(CResRef(UiFonts::MONO12), FALSE, TRUE);
            const RECT rLabel = { 60, 80, 60 + nWidth, 80 + nHeight };
            for (const SLine& line : aLines) {
                pMode->TextOut(&font, line.szText, 60 + line.x, 80 + line.y, rLabel, 0, FALSE);
            }
        });
    }
};

TEST_F(CUIControlLabelTest, FlagsAlignTheText)
{
    StartScreen();
    // 200 x 40, "ABC" 18 pixels wide, line height 12, base 9.
    struct SCase {
        WORD nFlags;
        int x, y; // baseline relative to the label
    };
    const SCase aCases[] = {
        { 0, 91, 23 },
        { 0x0008 | 0x0004, 91, 23 },
        { 0x0004, 91, 23 },
        { 0x0008, 0, 23 },
        { 0x0010, 182, 23 },
        { 0x0010 | 0x0004, 182, 23 },
        { 0x0010 | 0x0020, 182, 9 },
        { 0x0008 | 0x0080, 0, 37 },
        { 0x0020 | 0x0080, 91, 9 },
        // Bits 0x0002 and 0x0040 are not read.
        { 0x0002 | 0x0040, 91, 23 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE("flags " + std::to_string(c.nFlags));
        CUIControlLabel* pLabel = MakeLabel(200, 40, c.nFlags, 100);
        EXPECT_NE(pLabel->m_wFlags & CUIControlLabel::FLAG_WRAP, 0);
        ASSERT_EQ(pLabel->m_nTextLines, 1);
        EXPECT_STREQ(static_cast<const char*>(pLabel->m_pText[0]), "ABC");
        BOOL bDrawn = FALSE;
        const UiPicture aDrawn = Draw(pLabel, &bDrawn);
        EXPECT_TRUE(bDrawn);
        EXPECT_EQ(FirstDifference(aDrawn, LabelPicture(200, 40, { { "ABC", c.x, c.y } })), "");
        EXPECT_NE(FirstDifference(aDrawn, LabelPicture(200, 40, { { "ABC", c.x + 1, c.y } })), "");
        EXPECT_NE(FirstDifference(aDrawn, LabelPicture(200, 40, { { "ABC", c.x, c.y + 1 } })), "");
    }
}

TEST_F(CUIControlLabelTest, LinesFollowTheHeightAndTheLastTakesTheRest)
{
    StartScreen();
    struct SCase {
        const char* szName;
        WORD nWidth, nHeight;
        const char* szText;
        int nMaxLines;
        std::vector<SLine> aLines; // lines at their baselines, centred unless placed
    };
    const SCase aCases[] = {
        { "20 high: one line", 200, 20, "ABC", 1, { { "ABC", 91, 10 + 9 - 6 } } },
        { "24 high: two lines", 200, 24, "A\nB", 2, { { "A", 97, 9 }, { "B", 97, 21 } } },
        { "lower than a line", 200, 5, "ABC", 1, { { "ABC", 91, 2 - 6 + 9 } } },
        { "height 0", 200, 0, "ABC", 1, {} },
        { "more lines than fit: the last stops at the line break", 200, 24, "a\nb\nc", 2,
            { { "a", 97, 9 }, { "b", 97, 21 } } },
        { "long text: the last line takes the rest, cut at the edge", 60, 24, "one two three fourteen", 2,
            { { "one two", 9, 9 }, { "three fourteen", 0, 21 } } },
        { "empty text", 200, 40, "", 3, {} },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CUIControlLabel* pLabel = MakeLabel(c.nWidth, c.nHeight, 0);
        EXPECT_EQ(pLabel->m_nMaxLines, c.nMaxLines);
        pLabel->SetText(c.szText);
        EXPECT_STREQ(static_cast<const char*>(pLabel->m_sText), c.szText);
        ASSERT_EQ(pLabel->m_nTextLines, static_cast<int>(c.aLines.size()) + (c.nHeight == 0 ? 1 : 0));
        for (size_t i = 0; i < c.aLines.size(); ++i) {
            EXPECT_STREQ(static_cast<const char*>(pLabel->m_pText[i]), c.aLines[i].szText);
        }
        if (c.nHeight != 0) {
            EXPECT_EQ(FirstDifference(Draw(pLabel), LabelPicture(c.nWidth, c.nHeight, c.aLines)), "");
        } else {
            // Nothing of a label without height reaches the screen.
            EXPECT_EQ(FirstDifference(Draw(pLabel), Compose([](CVidMode*) {})), "");
        }
    }
}

TEST_F(CUIControlLabelTest, ColoursAndRedrawRequests)
{
    StartScreen();
    // Without flag 0x0001 the font keeps its colours and nothing is repainted.
    CUIControlLabel* pPlain = MakeLabel(200, 40, 0);
    EXPECT_FALSE(pPlain->NeedRender());
    const COLORREF rgbBefore = pPlain->m_vfFont.m_rgbForeground;
    pPlain->SetForegroundColor(0x0000FF);
    EXPECT_EQ(pPlain->m_vfFont.m_rgbForeground, rgbBefore);
    EXPECT_FALSE(pPlain->NeedRender());

    // With it the record's colours are applied, and a different colour repaints.
    CUIControlLabel* pColoured = MakeLabel(200, 40, CUIControlLabel::FLAG_USE_COLORS, 100);
    EXPECT_EQ(pColoured->m_vfFont.m_rgbForeground, 0xFFFFFFu);
    EXPECT_EQ(pColoured->m_vfFont.m_rgbBackground, 0u);
    EXPECT_FALSE(pColoured->NeedRender());
    pColoured->SetForegroundColor(0xFFFFFF);
    EXPECT_FALSE(pColoured->NeedRender());
    pColoured->SetForegroundColor(0x0000FF);
    EXPECT_EQ(pColoured->m_vfFont.m_rgbForeground, 0x0000FFu);
    EXPECT_EQ(pColoured->m_vfFont.m_rgbBackground, 0u);
    EXPECT_EQ(pColoured->m_nRenderCount, CUIManager::GetRedrawCount());
    const UiPicture aRed = Draw(pColoured);
    pColoured->SetForegroundColor(0xFFFFFF);
    EXPECT_NE(FirstDifference(aRed, Draw(pColoured)), "");

    // The render protocol: SetText asks for the redraw count of passes.
    CUIControlLabel* pLabel = MakeLabel(200, 40, 0);
    pLabel->m_rClip = UI_SCREEN;
    EXPECT_FALSE(pLabel->Render(FALSE));
    pLabel->SetText("XYZ");
    for (int n = CUIManager::GetRedrawCount(); n > 0; --n) {
        EXPECT_TRUE(pLabel->NeedRender());
        EXPECT_TRUE(pLabel->Render(FALSE));
    }
    EXPECT_FALSE(pLabel->NeedRender());
    EXPECT_FALSE(pLabel->Render(FALSE));
    // Inactive labels draw only while drawn inactive.
    pLabel->SetActive(FALSE);
    pLabel->SetText("ABC");
    EXPECT_FALSE(pLabel->NeedRender());
    EXPECT_FALSE(pLabel->Render(TRUE));
    pLabel->SetInactiveRender(TRUE);
    pLabel->InvalidateRect();
    EXPECT_TRUE(pLabel->NeedRender());
    EXPECT_TRUE(pLabel->Render(FALSE));
}

TEST_F(CUIControlLabelTest, LabelsTakeNoInputAndNoTooltipTicks)
{
    StartScreen();
    CUIPanel* pPanel = MakePanel(0, 0);
    CHU_CONTROL_LABEL record = LabelRecord(0x10000000, 0, 0, 100, 20, UiFonts::MONO12, 0);
    record.CHU_CONTROL::nFlags = 1; // the record asks for the per-tick call
    CUIControlLabel* pLabel = new CUIControlLabel(pPanel, &record);
    pPanel->AddControl(pLabel);
    EXPECT_FALSE(pLabel->m_bNeedMouseMove);
    EXPECT_EQ(pLabel->m_nControlFlags, 1u);
    EXPECT_FALSE(pLabel->OnLButtonDown(5, 5));
    EXPECT_FALSE(pLabel->OnRButtonDown(5, 5));
    EXPECT_EQ(Manager().GetCapture(), nullptr);
    // A talk-table reference that names no text gives an empty label.
    EXPECT_EQ(pLabel->m_nTextLines, 0);
}

TEST_F(CUIControlLabelTest, DoubleSizeDoublesThePlaceAndTheFont)
{
    StartScreen();
    Manager().m_bDoubleSize = TRUE;
    // Panel (40, 50) and label (20, 30) 200 x 40 become (80, 100) and (40, 60) 400 x 80: the
    // corner is (120, 160); "ABC" is 36 pixels wide, lines 24 high with base 18.
    CUIControlLabel* pLabel = MakeLabel(200, 40, 0, 100);
    Manager().m_bDoubleSize = FALSE;
    ASSERT_EQ(pLabel->m_nWidth, 400);
    EXPECT_EQ(pLabel->m_nMaxLines, 80 / 24);
    const UiPicture aDrawn = Draw(pLabel);
    EXPECT_EQ(FirstDifference(aDrawn, Compose([](CVidMode* pMode) {
        CVidFont font;
        font.SetResRef(CResRef(UiFonts::MONO12), TRUE, TRUE);
        pMode->TextOut(&font, "ABC", 120 + 200 - 18, 160 + 40 - 12 + 18, RECT { 120, 160, 520, 240 }, 0, FALSE);
    })),
        "");
    EXPECT_NE(FirstDifference(aDrawn, Compose([](CVidMode*) {})), "");
}

TEST_F(CUIControlLabelTest, DegenerateFontsAndSizesDrawWithoutFault)
{
    Override("ZEROFONT.BAM", UiFonts::Mono(0, 0).Bam());
    Override("ONESEQ.BAM", UiArt::Icon().Bam());
    StartScreen();
    CUIPanel* pPanel = MakePanel(0, 0);
    struct SCase {
        const char* szName;
        const char* szFont;
        WORD nWidth, nHeight;
        int nMaxLines;
    };
    const SCase aCases[] = {
        { "line height 0 counts as 1", "ZEROFONT", 100, 20, 20 },
        { "a font that names no image", "NOFONT", 100, 20, 20 },
        { "other art as the font (no sequence 1) measures 0", "ONESEQ", 100, 20, 20 },
        { "width 0", UiFonts::MONO12, 0, 20, 1 },
        { "both 0", UiFonts::MONO12, 0, 0, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        const CHU_CONTROL_LABEL record = LabelRecord(1, 10, 10, c.nWidth, c.nHeight, c.szFont, 0);
        CUIControlLabel* pLabel = new CUIControlLabel(pPanel, &record);
        pPanel->AddControl(pLabel);
        EXPECT_EQ(pLabel->m_nMaxLines, c.nMaxLines);
        pLabel->SetText("one two three\nfour five six seven");
        pLabel->SetForegroundColor(0x00FF00);
        Draw(pLabel);
    }
}

} // namespace
