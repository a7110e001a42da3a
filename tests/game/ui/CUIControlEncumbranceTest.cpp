// The encumbrance display: where the digits of the weight and the limit go at single and double
// size, which font colours the weight, the icon frame, and repainting only on a change.
#include "CUIControlEncumbrance.h"

#include <gtest/gtest.h>

#include "SharedControlsFixture.h"

namespace {

using SGlyph = CUIControlEncumbrance::SGlyph;

std::vector<std::string> Describe(const std::vector<SGlyph>& aGlyphs)
{
    std::vector<std::string> aText;
    for (const SGlyph& g : aGlyphs) {
        aText.push_back(std::to_string(g.nFont) + ":" + std::to_string(g.nFrame) + "@" + std::to_string(g.x)
            + "," + std::to_string(g.y));
    }
    return aText;
}

// Control 60 x 40 at (100, 200), unit glyph 4 wide, unless the case says otherwise.
TEST(CUIControlEncumbranceLayout, DigitsAndUnitsStandWhereTheBordersPutThem)
{
    const struct {
        DWORD nWeight, nLimit;
        int x0, y0, w, h, k, g;
        std::vector<std::string> aExpected;
    } cases[] = {
        { 123, 250, 100, 200, 60, 40, 1, 4,
            { "0:1@102,202", "0:2@107,202", "0:3@112,202", "0:10@117,202", "0:2@139,233", "0:5@144,233",
                "0:0@149,233", "0:10@154,233" } },
        { 0, 0, 100, 200, 60, 40, 1, 4, { "0:0@102,202", "0:10@107,202", "0:0@149,233", "0:10@154,233" } },
        // Double size: the control at (200, 400), 120 x 80, the unit glyph 8 wide; every offset
        // from the corner doubles.
        { 123, 250, 200, 400, 120, 80, 2, 8,
            { "0:1@204,404", "0:2@214,404", "0:3@224,404", "0:10@234,404", "0:2@278,466", "0:5@288,466",
                "0:0@298,466", "0:10@308,466" } },
        // Unsigned: a weight above 2^31 prints as its decimal digits.
        { 3000000000u, 0, 100, 200, 60, 40, 1, 4,
            { "0:3@102,202", "0:0@107,202", "0:0@112,202", "0:0@117,202", "0:0@122,202", "0:0@127,202",
                "0:0@132,202", "0:0@137,202", "0:0@142,202", "0:0@147,202", "0:10@152,202", "0:0@149,233",
                "0:10@154,233" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.nWeight) + "/" + std::to_string(c.nLimit) + " k " + std::to_string(c.k));
        EXPECT_EQ(
            Describe(CUIControlEncumbrance::Layout(c.nWeight, c.nLimit, c.x0, c.y0, c.w, c.h, c.k, c.g)),
            c.aExpected);
    }
}

TEST(CUIControlEncumbranceLayout, WeightFontFollowsTheLimit)
{
    const struct {
        DWORD nLimit, nWeight;
        int nFont;
    } cases[] = {
        { 100, 80, 0 },
        { 100, 81, 1 },
        { 100, 100, 1 },
        { 100, 101, 2 },
        { 0, 0, 0 },
        { 0, 4000000000u, 0 },
        { 60000000, 48000000, 0 },
        { 60000000, 48000001, 1 },
        { 60000000, 60000001, 2 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUIControlEncumbrance::WeightFont(c.nWeight, c.nLimit), c.nFont)
            << c.nWeight << "/" << c.nLimit;
    }
    // The weight's glyphs carry the colour; the limit's never do.
    const std::vector<SGlyph> aGlyphs = CUIControlEncumbrance::Layout(101, 100, 0, 0, 60, 40, 1, 4);
    EXPECT_EQ(aGlyphs[0].nFont, 2);
    EXPECT_EQ(aGlyphs[3].nFont, 2);
    EXPECT_EQ(aGlyphs[4].nFont, 0);
}

class CUIControlEncumbranceTest : public SharedControlsFixture { };

// The icon shows full from the capacity on (never with capacity 0); the same pair set twice
// repaints once.
TEST_F(CUIControlEncumbranceTest, IconFrameAndRepaintOnlyOnAChange)
{
    CUIPanel* pPanel = AddPanel(*m_pWorld, 2);
    CUIControlEncumbrance* pDisplay = AddButton<CUIControlEncumbrance>(pPanel, 67, 10, 10, 60, 40);
    EXPECT_EQ(pDisplay->m_nMouseButtons, 0);
    EXPECT_FALSE(pDisplay->OnLButtonDown(20, 20));
    const struct {
        DWORD nVolume, nCapacity;
        WORD nFrame;
    } volumes[] = { { 15, 16, 0 }, { 16, 16, 1 }, { 17, 16, 1 }, { 16, 0, 0 } };
    for (const auto& v : volumes) {
        pDisplay->SetVolume(v.nVolume, v.nCapacity);
        EXPECT_EQ(pDisplay->IconFrame(), v.nFrame) << v.nVolume << "/" << v.nCapacity;
    }

    const struct {
        DWORD nWeight, nLimit;
        bool bRepaint;
    } steps[] = { { 10, 100, true }, { 10, 100, false }, { 11, 100, true }, { 11, 90, true } };
    for (const auto& s : steps) {
        pDisplay->m_nRenderCount = 0;
        pDisplay->SetEncumbrance(s.nWeight, s.nLimit);
        EXPECT_EQ(pDisplay->m_nRenderCount > 0, s.bRepaint) << s.nWeight << "/" << s.nLimit;
    }
    pDisplay->m_nRenderCount = 0;
    pDisplay->SetVolume(16, 0);
    EXPECT_EQ(pDisplay->m_nRenderCount, 0);
}

} // namespace

#include "CVidFont.h"
#include "CVidMode.h"
#include "UiArt.h"
#include "UiControlsFixture.h"
#include "UiFonts.h"

namespace {

class CUIControlEncumbranceDrawTest : public UiControlsFixture {
protected:
    void SetUp() override
    {
        for (int n = 0; n < 3; n++) {
            Override(UiFonts::NumberName(n) + ".BAM", UiFonts::Number(n).Bam());
        }
        Override("ICON.BAM", UiArt::Icon().Bam());
        StartScreen();
    }
};

// Weight 81 against 100 at (60, 80), 60 x 40, the pack full: the full icon centred at (80, 90), "81" in
// NUMBER2 at the top left and "100" in NUMBER at the bottom right, each followed by the unit glyph.
TEST_F(CUIControlEncumbranceDrawTest, DrawsTheIconTheWeightAndTheLimit)
{
    CUIPanel* pPanel = MakePanel(50, 60);
    CHU_CONTROL_BUTTON record = ButtonRecord(67, 10, 20, 60, 40, "ICON");
    auto* pDisplay = new CUIControlEncumbrance(pPanel, &record);
    pPanel->AddControl(pDisplay);
    pDisplay->SetEncumbrance(81, 100);
    pDisplay->SetVolume(16, 16);

    BOOL bDrawn = FALSE;
    const UiPicture drawn = Draw(pDisplay, &bDrawn);
    EXPECT_TRUE(bDrawn);

    const UiPicture reference = Compose([](CVidMode* pMode) {
        CVidCell icon(CResRef("ICON"), FALSE);
        icon.SetFrame(1);
        pMode->BKRender(&icon, 80, 90, UI_SCREEN, FALSE, 0);
        CVidFont font;
        const struct {
            const char* szFont;
            SHORT nFrame;
            int x, y;
        } glyphs[] = { { "NUMBER2", 8, 62, 82 }, { "NUMBER2", 1, 67, 82 }, { "NUMBER2", 10, 72, 82 },
            { "NUMBER", 1, 99, 113 }, { "NUMBER", 0, 104, 113 }, { "NUMBER", 0, 109, 113 },
            { "NUMBER", 10, 114, 113 } };
        for (const auto& g : glyphs) {
            font.SetResRef(CResRef(g.szFont), FALSE, TRUE);
            font.SetSequence(0);
            font.SetFrame(g.nFrame);
            pMode->BKRender(&font, g.x, g.y, UI_SCREEN, FALSE, 0);
        }
    });
    EXPECT_EQ(FirstDifference(drawn, reference), "");
}

} // namespace
