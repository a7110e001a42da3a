// The text display's frame against a composed reference: the whole back surface after the
// manager's frame equals the lines drawn with the same fonts at the places worked out from the
// layout (line k at offset + 12 k, baseline + 9; names at x + 3, text at the line's indent).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "ChuBuilder.h"
#include "UiFonts.h"
#include "UiTestBed.h"

namespace {

// Checks the drawing of a text display by building each frame twice, once through the manager and
// once by hand. The fixture loads a one-panel layout, adds a display to it and keeps a pointer
// that the test uses to set the scroll offset and move the mouse. Compose draws the expected lines
// straight to the back surface, and FrameEquals runs it as the reference for the manager's frame.
// Both sides must use the same font and colours, or the comparison fails for reasons unrelated to
// layout.
const COLORREF NAME_COLOUR = 0x00FF00;
const COLORREF TEXT_COLOUR = 0x0000FF;
const COLORREF HIGHLIGHT_COLOUR = 0xFFFFFF;

class CUIControlTextDisplayFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        ChuBuilder chu;
        chu.Panel(0, 30, 40, 400, 300);
        m_bed.Override("UITEXT.CHU", chu.Bytes());
        m_bed.Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
        m_bed.Start();
        m_bed.Load("UITEXT");
        // A fatal failure in SetUp keeps the test body from running, so the test can use
        // m_pDisplay without checking it.
        ASSERT_TRUE(m_bed.Manager().m_bLoaded);
        CUIPanel* pPanel = m_bed.Manager().GetPanel(0);
        ASSERT_NE(pPanel, nullptr);
        CHU_CONTROL_TEXTDISPLAY record;
        record.nId = 0;
        record.x = 10;
        record.y = 20;
        record.nWidth = 200;
        record.nHeight = 60;
        record.refTextFont = CResRef(UiFonts::MONO12);
        record.refInitialsFont = CResRef(UiFonts::MONO12);
        record.rgbText = TEXT_COLOUR;
        record.rgbInitials = NAME_COLOUR;
        record.rgbBackground = 0;
        record.nScrollBarId = 0xFFFFFFFFu;
        m_pDisplay = new CUIControlTextDisplay(pPanel, &record, TRUE);
        m_pDisplay->m_rgbHighlightColor = HIGHLIGHT_COLOUR;
        pPanel->AddControl(m_pDisplay);
    }

    // sName already carries its suffix, as in "Bob- ", and an empty one draws no name. nIndent
    // counts from the control's left edge.
    struct SDrawn {
        std::string sName;
        std::string sText;
        int nIndent;
        COLORREF rgbText;
    };

    // The display's lines as the reference draws them: line k of the page at y = offset + 12 k
    // from the control's top (screen (40, 60)), clipped to the control.
    static void Compose(const std::vector<SDrawn>& aLines, int nOffset)
    {
        CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
        CVidFont text;
        text.SetResRef(CResRef(UiFonts::MONO12), FALSE, TRUE);
        CVidFont name;
        name.SetResRef(CResRef(UiFonts::MONO12), FALSE, TRUE);
        name.SetColor(NAME_COLOUR, 0, FALSE);
        // Panel origin (30, 40) plus control origin (10, 20) gives (40, 60); the 200 by 60 size
        // gives the far corner (240, 120).
        const RECT rControl = { 40, 60, 240, 120 };
        const RECT rLocal = { 0, 0, 200, 60 };
        ASSERT_TRUE(pMode->BKLock(rControl));
        for (size_t k = 0; k < aLines.size(); k++) {
            const int y = nOffset + 12 * static_cast<int>(k) + 9;
            if (!aLines[k].sName.empty()) {
                pMode->TextOut(&name, CString(aLines[k].sName.c_str()), 3, y, rLocal, 0, FALSE);
            }
            // One font object serves all the lines, so its colour must be set again before each
            // text.
            text.SetColor(aLines[k].rgbText, 0, FALSE);
            pMode->TextOut(&text, CString(aLines[k].sText.c_str()), aLines[k].nIndent, y, rLocal, 0, FALSE);
        }
        pMode->BKUnlock();
    }

    UiTestBed m_bed;
    CUIControlTextDisplay* m_pDisplay = nullptr;
};

TEST_F(CUIControlTextDisplayFrameTest, TheFrameShowsThePageAtItsOffset)
{
    m_pDisplay->DisplayString(CString(), CString("alpha beta"), NAME_COLOUR, TEXT_COLOUR, -1, FALSE);
    // Item data 5 rather than -1 lets this item take the highlight later on.
    m_pDisplay->DisplayString(CString("Bob"), CString("hi there"), NAME_COLOUR, TEXT_COLOUR, 5, FALSE);
    for (int n = 0; n < 6; n++) {
        CString s;
        s.Format("line %d", n);
        m_pDisplay->DisplayString(CString(), s, NAME_COLOUR, TEXT_COLOUR, -1, FALSE);
    }
    // Eight lines exceed the five that fit, so adding them can scroll the display; this puts
    // "alpha beta" back at the top.
    m_pDisplay->SetTopString(m_pDisplay->m_plstStrings->GetHeadPosition());
    const std::vector<SDrawn> aPage = {
        { "", "alpha beta", 3, TEXT_COLOUR },
        { "Bob- ", "hi there", 33, TEXT_COLOUR },
        { "", "line 0", 3, TEXT_COLOUR },
        { "", "line 1", 3, TEXT_COLOUR },
        { "", "line 2", 3, TEXT_COLOUR },
        { "", "line 3", 3, TEXT_COLOUR },
    };
    const struct {
        const char* szName;
        int nOffset;
        size_t nLines;
    } cases[] = { { "text-top", 0, 5 }, { "text-offset", -3, 6 }, { "text-offset-11", -11, 6 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        m_pDisplay->m_nScrollOffset = c.nOffset;
        m_bed.Manager().InvalidateRect(NULL);
        EXPECT_EQ(m_bed.FrameEquals(
                      [&] { Compose(std::vector<SDrawn>(aPage.begin(), aPage.begin() + c.nLines), c.nOffset); },
                      c.szName),
            "");
    }

    // The hovered item draws in the highlight colour, its name too.
    m_pDisplay->m_nScrollOffset = 0;
    m_pDisplay->OnMouseMove(20, 20 + 15);
    ASSERT_NE(m_pDisplay->m_posHighlight, nullptr);
    std::vector<SDrawn> aLit(aPage.begin(), aPage.begin() + 5);
    aLit[1].rgbText = HIGHLIGHT_COLOUR;
    m_bed.Manager().InvalidateRect(NULL);
    EXPECT_EQ(m_bed.FrameEquals(
                  [&] {
                      // Compose draws names in NAME_COLOUR whatever rgbText says, so the
                      // highlighted name needs a second pass.
                      Compose(aLit, 0);
                      // The name over the composed one, in the highlight colour.
                      CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
                      CVidFont name;
                      name.SetResRef(CResRef(UiFonts::MONO12), FALSE, TRUE);
                      name.SetColor(HIGHLIGHT_COLOUR, 0, FALSE);
                      // Compose has released its lock by now, so this drawing takes its own.
                      ASSERT_TRUE(pMode->BKLock(RECT { 40, 60, 240, 120 }));
                      pMode->TextOut(&name, CString("Bob- "), 3, 12 + 9, RECT { 0, 0, 200, 60 }, 0, FALSE);
                      pMode->BKUnlock();
                  },
                  "text-highlight"),
        "");
}

} // namespace
