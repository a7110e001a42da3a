// The font service: code-page text to characters, faces found by family name, and glyphs against
// FreeType read directly from the face file.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "VidRef.h"
#include "font/PlFontRaster.h"

namespace {

const uint32_t MISSING = CPlFontRaster::MISSING;

TEST(CPlFontRasterTest, DecodeReadsTheCodePageAndMarksWhatDoesNotConvert)
{
    struct Case {
        UINT nCodePage;
        std::string sBytes;
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        { 1252, "", {} },
        { 1252, "Az", { 'A', 'z' } },
        { 1252, "\xE9\x80\x9F\xFF", { 0xE9, 0x20AC, 0x0178, 0xFF } },
        { 1252, "a\x81z", { 'a', MISSING, 'z' } }, // 0x81 is not used by the code page
        { 932, "\x82\xA0Z", { 0x3042, 'Z' } },
        { 932, "Z\x82", { 'Z', MISSING } }, // a lead byte cut off by the end
        { 932, "\x82\x20!", { MISSING, ' ', '!' } }, // a lead byte with no valid partner
        { 932, "\xB1", { 0xFF71 } }, // a single-byte katakana
        { 936, "\xC4\xE3", { 0x4F60 } },
        { 949, "\xB0\xA1", { 0xAC00 } },
        { 950, "\xA4\x40", { 0x4E00 } },
        { 12345, "\xE9", { 0xE9 } }, // an unknown code page reads as 1252
        { 1251, "\xC0", { 0x0410 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nCodePage) + " " + c.sBytes);
        EXPECT_EQ(c.codes, CPlFontRaster::Decode(c.nCodePage, c.sBytes.data(), c.sBytes.size()));
    }
    EXPECT_TRUE(CPlFontRaster::Decode(1252, nullptr, 5).empty());
}

// Faces by family name; sizes by em or cell; glyphs and advances equal FreeType's own, the
// second time from the service's cache as well.
TEST(CPlFontRasterTest, FacesSizesAndGlyphsFollowFreeType)
{
    const std::string sDir = "/usr/share/fonts/truetype/dejavu/";
    struct Case {
        const char* pszFamily;
        int nWeight;
        CPlFontRaster::SizeKind eKind;
        int nPixels;
        std::string sFile;
    };
    const Case cases[] = {
        { "DejaVu Sans", 400, CPlFontRaster::SIZE_EM, 13, sDir + "DejaVuSans.ttf" },
        { "DejaVu Sans", 700, CPlFontRaster::SIZE_EM, 13, sDir + "DejaVuSans-Bold.ttf" },
        { "DejaVu Serif", 0, CPlFontRaster::SIZE_CELL, 20, sDir + "DejaVuSerif.ttf" },
        { "", 0, CPlFontRaster::SIZE_CELL, 16, sDir + "DejaVuSans.ttf" },
        { nullptr, 400, CPlFontRaster::SIZE_EM, 9, sDir + "DejaVuSans.ttf" },
        { "sans-serif:weight=200", 400, CPlFontRaster::SIZE_EM, 13, sDir + "DejaVuSans.ttf" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sFile + " " + std::to_string(c.nPixels));
        std::unique_ptr<CPlFontRaster> pRaster
            = CPlFontRaster::Open(c.pszFamily, c.nWeight, c.eKind, c.nPixels);
        ASSERT_NE(nullptr, pRaster);
        EXPECT_EQ(c.sFile, pRaster->FilePath());
        VidRef::GdiFont font { c.eKind == CPlFontRaster::SIZE_EM ? -c.nPixels : c.nPixels, c.sFile };
        VidRef::GdiMetrics m = VidRef::GdiTextMetrics(font);
        EXPECT_EQ(m.nAscent, pRaster->Metrics().nAscent);
        EXPECT_EQ(m.nDescent, pRaster->Metrics().nDescent);
        if (c.eKind == CPlFontRaster::SIZE_CELL) {
            EXPECT_EQ(c.nPixels, pRaster->Metrics().nHeight);
        }
        for (int nPass = 0; nPass < 2; ++nPass) {
            for (char32_t ch : std::u32string(U"AVg\u00E9")) {
                EXPECT_EQ(VidRef::GdiTextExtent(font, std::u32string(1, ch)),
                    pRaster->Advance(ch, CPlFontRaster::RENDER_MONO));
                PlGlyphImage glyph;
                ASSERT_TRUE(pRaster->RenderCode(ch, CPlFontRaster::RENDER_MONO, &glyph));
                // The glyph drawn at (0, 0) in white equals the reference's text of that character.
                VidRef::Image expected(40, 40, 4);
                VidRef::GdiTextOut(expected, VidRef::Display(EVidFormat::BPP32), font, 5, 5,
                    std::u32string(1, ch), 0xFFFFFF, nullptr);
                VidRef::Image actual(40, 40, 4);
                for (int r = 0; r < glyph.nRows; ++r) {
                    for (int col = 0; col < glyph.nWidth; ++col) {
                        if (glyph.coverage[static_cast<size_t>(r * glyph.nWidth + col)] != 0) {
                            actual.Plot(5 + glyph.nLeft + col, 5 + m.nAscent - glyph.nTop + r, 0xFFFFFF);
                        }
                    }
                }
                EXPECT_EQ(expected.aBytes, actual.aBytes) << static_cast<uint32_t>(ch) << " pass " << nPass;
            }
        }
        // Grey glyphs hold coverage between none and full.
        PlGlyphImage grey;
        ASSERT_TRUE(pRaster->RenderCode('O', CPlFontRaster::RENDER_GREY, &grey));
        bool bPartial = false;
        for (BYTE b : grey.coverage) {
            bPartial = bPartial || (b != 0 && b != 255);
        }
        EXPECT_TRUE(bPartial);
    }
}

// The service may be used from several threads at once (tkpack renders while tests draw).
TEST(CPlFontRasterTest, ConcurrentRenderingAndDecodingAgree)
{
    std::unique_ptr<CPlFontRaster> pRaster
        = CPlFontRaster::Open("DejaVu Sans", 400, CPlFontRaster::SIZE_EM, 13);
    ASSERT_NE(nullptr, pRaster);
    auto work = [&pRaster](std::vector<int>* pAdvances) {
        for (int i = 0; i < 200; ++i) {
            for (uint32_t nCode : CPlFontRaster::Decode(i % 2 == 0 ? 1252 : 932, "Hi\xE9\x82\xA0", 5)) {
                PlGlyphImage glyph;
                pRaster->RenderCode(nCode, CPlFontRaster::RENDER_MONO, &glyph);
                pAdvances->push_back(glyph.nAdvance);
            }
        }
    };
    std::vector<int> aFirst, aSecond;
    std::thread other(work, &aSecond);
    work(&aFirst);
    other.join();
    EXPECT_EQ(aFirst, aSecond);
}

} // namespace
