// The six fonts of the demo data set, made by tkpack's font generator from data/demo/art/fonts.json,
// drawn through the engine's bitmap-font path at every depth: each line of text has ink and the
// gradient's shades. The font path itself is checked against the reference in CVidFontTest; this
// checks that the fonts the demo ships are fonts the engine draws.
#include "CFontGenerator.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidFont.h"
#include "win32/TestHooks.h"
#include "TestSourcePaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const DEMO_FONTS[] = { "NORMAL", "VARNEL", "STONEBIG", "STONESML", "TOOLFONT", "FLOATTXT" };

class CVidFontDemoTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        std::ifstream f(std::string(TAVREL_SOURCE_DIR) + "/data/demo/art/fonts.json", std::ios::binary);
        const std::vector<BYTE> aRecipe((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(aRecipe.empty());
        for (const char* szName : DEMO_FONTS) {
            CFontGenerator::SSpec spec;
            std::vector<BYTE> aBam;
            std::string sError;
            ASSERT_TRUE(CFontGenerator::ReadSpec(aRecipe, szName, spec, sError)) << sError;
            ASSERT_TRUE(CFontGenerator::Make(spec, aBam, sError)) << sError;
            ServeFile((std::string(szName) + ".BAM").c_str(), aBam);
        }
    }
    void SetUp() override
    {
        CSpriteFixture::SetUp();
        // The logical fonts' BAM names, as start-up reads them.
        Tessel().ReadIniFonts();
    }
};

} // namespace

TEST_F(CVidFontDemoTest, EveryDemoFontDrawsTextInItsGradient)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const char* szName : DEMO_FONTS) {
            SCOPED_TRACE(szName);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
            const std::vector<BYTE> aBefore = Surface(CVIDOMN_SURFACE_BACK); // a copy
            CVidFont font;
            font.SetResRef(CResRef(szName), FALSE, FALSE);
            font.SetColor(0x40E0FF, 0x000000, TRUE);
            const SHORT nBase = font.GetBaseHeight(FALSE);
            const SHORT nHeight = font.GetFontHeight(FALSE);
            ASSERT_GT(nBase, 0);
            ASSERT_GT(nHeight, 0);
            const RECT rAll = { 0, 0, static_cast<LONG>(SurfaceWidth(CVIDOMN_SURFACE_BACK)),
                static_cast<LONG>(SurfaceHeight(CVIDOMN_SURFACE_BACK)) };
            ASSERT_TRUE(Mode().BKLock(rAll));
            Mode().TextOut(&font, CString(szName) + ": Quick wizards jinx the gnomes' bevy", 6, 4 + nBase, rAll, 0, FALSE);
            Mode().BKUnlock();
            // Pixels that changed, and how many different values they took.
            const std::vector<BYTE>& aAfter = Surface(CVIDOMN_SURFACE_BACK);
            const size_t nBpp = static_cast<size_t>(BytesPerPixel());
            ASSERT_EQ(aAfter.size(), aBefore.size());
            size_t nInk = 0;
            std::set<std::vector<BYTE>> setShades;
            for (size_t i = 0; i + nBpp <= aAfter.size(); i += nBpp) {
                if (!std::equal(aAfter.begin() + i, aAfter.begin() + i + nBpp, aBefore.begin() + i)) {
                    nInk++;
                    setShades.insert(std::vector<BYTE>(aAfter.begin() + i, aAfter.begin() + i + nBpp));
                }
            }
            EXPECT_GE(nInk, 100u);
            EXPECT_GE(setShades.size(), 2u) << "the bitmap font's gradient";
        }
        Deactivate();
    }
}
