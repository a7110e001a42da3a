// Font sprites rendered from a Debian typeface: the BAM's layout, its heights and widths against
// the face read directly with FreeType, and the recipe's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CFontGenerator.h"
#include "VidRef.h"

namespace {

std::vector<BYTE> FontGeneratorBytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

DWORD U32(const std::vector<BYTE>& a, size_t n)
{
    return static_cast<DWORD>(a[n]) | static_cast<DWORD>(a[n + 1]) << 8 | static_cast<DWORD>(a[n + 2]) << 16
        | static_cast<DWORD>(a[n + 3]) << 24;
}

CFontGenerator::SSpec Sans13()
{
    CFontGenerator::SSpec spec;
    spec.sFace = "DejaVu Sans";
    spec.nPixelSize = 13;
    spec.nWeight = 400;
    return spec;
}

// The BAM: the same bytes every time, 256 sequences (stored as 0), RLE with index 0, and a grey
// ramp whose entry 0 is pure green.
TEST(CFontGeneratorTest, TheBamIsTheSameEveryTimeWith256SequencesAndAGreyRamp)
{
    std::vector<BYTE> aFirst, aSecond;
    std::string sError;
    ASSERT_TRUE(CFontGenerator::Make(Sans13(), aFirst, sError)) << sError;
    ASSERT_TRUE(CFontGenerator::Make(Sans13(), aSecond, sError)) << sError;
    EXPECT_EQ(aFirst, aSecond);
    ASSERT_GE(aFirst.size(), 24u);
    EXPECT_EQ(0, std::memcmp(aFirst.data(), "BAM V1  ", 8));
    EXPECT_EQ(256, aFirst[8] | aFirst[9] << 8); // frames
    EXPECT_EQ(0, aFirst[10]); // sequences: 0 stands for 256
    EXPECT_EQ(0, aFirst[11]); // the run-length index
    const DWORD nPalette = U32(aFirst, 16);
    ASSERT_LE(nPalette + 1024, aFirst.size());
    // Blue, green, red, 0 per entry.
    EXPECT_EQ((std::vector<BYTE> { 0, 255, 0 }),
        (std::vector<BYTE> { aFirst[nPalette], aFirst[nPalette + 1], aFirst[nPalette + 2] }));
    for (DWORD i : { 1u, 128u, 255u }) {
        EXPECT_EQ((std::vector<BYTE> { BYTE(i), BYTE(i), BYTE(i) }),
            (std::vector<BYTE> {
                aFirst[nPalette + 4 * i], aFirst[nPalette + 4 * i + 1], aFirst[nPalette + 4 * i + 2] }));
    }
}

// Sequences 0 and 1 carry the face's ascent and line height at its em; each code's frame is its
// advance wide and a line high with the centre at the baseline, and "Hello" measures as the sum
// of the face's rounded advances.
TEST(CFontGeneratorTest, HeightsAndWidthsFollowTheFace)
{
    struct Case {
        const char* pszFace;
        DWORD nPixelSize;
        DWORD nWeight;
        std::string sFile;
    };
    const std::string sDir = "/usr/share/fonts/truetype/dejavu/";
    const Case cases[] = {
        { "DejaVu Sans", 13, 400, sDir + "DejaVuSans.ttf" },
        { "DejaVu Serif", 20, 700, sDir + "DejaVuSerif-Bold.ttf" },
        { "DejaVu Sans Mono", 12, 400, sDir + "DejaVuSansMono.ttf" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFace);
        CFontGenerator::SSpec spec;
        spec.sFace = c.pszFace;
        spec.nPixelSize = c.nPixelSize;
        spec.nWeight = c.nWeight;
        std::vector<CFontGenerator::SFrame> aFrames;
        std::string sError;
        ASSERT_TRUE(CFontGenerator::MakeFrames(spec, aFrames, sError)) << sError;
        ASSERT_EQ(256u, aFrames.size());
        VidRef::GdiFont font { -static_cast<int>(c.nPixelSize), c.sFile, true };
        VidRef::GdiMetrics m = VidRef::GdiTextMetrics(font);
        ASSERT_GT(m.nHeight, 0);
        EXPECT_EQ(0, aFrames[0].nWidth);
        EXPECT_EQ(m.nAscent, aFrames[0].nHeight);
        EXPECT_EQ(0, aFrames[1].nWidth);
        EXPECT_EQ(m.nHeight, aFrames[1].nHeight);
        int nHello = 0;
        for (char ch : std::string("Hello")) {
            const CFontGenerator::SFrame& f = aFrames[static_cast<size_t>(static_cast<BYTE>(ch) - 1)];
            EXPECT_EQ(m.nHeight, f.nHeight);
            EXPECT_EQ(0, f.nCentreX);
            EXPECT_EQ(m.nAscent, f.nCentreY);
            EXPECT_EQ(VidRef::GdiTextExtent(font, std::u32string(1, static_cast<char32_t>(ch))), f.nWidth)
                << ch;
            nHello += f.nWidth;
        }
        EXPECT_EQ(VidRef::GdiTextExtent(font, U"Hello"), nHello);
        // Code E9 is é in code page 1252; 'H' has ink, a space has none; control codes are empty.
        EXPECT_EQ(VidRef::GdiTextExtent(font, U"\u00E9"), aFrames[0xE9 - 1].nWidth);
        const CFontGenerator::SFrame& h = aFrames['H' - 1];
        EXPECT_NE(std::vector<BYTE>(h.aPixels.size(), 0), h.aPixels);
        const CFontGenerator::SFrame& space = aFrames[' ' - 1];
        EXPECT_EQ(std::vector<BYTE>(space.aPixels.size(), 0), space.aPixels);
        EXPECT_EQ(0, aFrames[0x0A - 1].nWidth);
        EXPECT_EQ(0, aFrames[255].nWidth); // code 0
        for (const CFontGenerator::SFrame& f : aFrames) {
            EXPECT_EQ(size_t(f.nWidth) * f.nHeight, f.aPixels.size());
        }
    }
}

TEST(CFontGeneratorTest, TheRecipeNamesEachFontsFaceSizeAndWeight)
{
    const std::string sRecipe = R"({"fonts": {"NORMAL": {"face": "DejaVu Sans", "pixelSize": 14},
        "BIG": {"face": "DejaVu Serif", "pixelSize": 20, "weight": 700},
        "BADSIZE": {"face": "DejaVu Sans", "pixelSize": 2},
        "BADKEY": {"face": "DejaVu Sans", "colour": 3},
        "NOFACE": {"pixelSize": 12}}})";
    struct Case {
        const char* pszName;
        bool bOk;
        const char* pszFace;
        DWORD nPixelSize;
        DWORD nWeight;
    };
    const Case cases[] = {
        { "NORMAL", true, "DejaVu Sans", 14, 400 },
        { "BIG", true, "DejaVu Serif", 20, 700 },
        { "BADSIZE", false, "", 0, 0 },
        { "BADKEY", false, "", 0, 0 },
        { "NOFACE", false, "", 0, 0 },
        { "MISSING", false, "", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CFontGenerator::SSpec spec;
        std::string sError;
        EXPECT_EQ(
            c.bOk, CFontGenerator::ReadSpec(FontGeneratorBytes(sRecipe), c.pszName, spec, sError) != FALSE)
            << sError;
        if (c.bOk) {
            EXPECT_EQ(c.pszFace, spec.sFace);
            EXPECT_EQ(c.nPixelSize, spec.nPixelSize);
            EXPECT_EQ(c.nWeight, spec.nWeight);
        } else {
            EXPECT_FALSE(sError.empty());
        }
    }
    CFontGenerator::SSpec spec;
    std::string sError;
    EXPECT_FALSE(CFontGenerator::ReadSpec(FontGeneratorBytes("[1, 2]"), "NORMAL", spec, sError));
    EXPECT_FALSE(CFontGenerator::ReadSpec(FontGeneratorBytes("{not json"), "NORMAL", spec, sError));
}

} // namespace
