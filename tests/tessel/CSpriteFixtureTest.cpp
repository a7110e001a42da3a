// The drawing fixture brings the display up at each test format in turn, and what a surface is
// given reads back unchanged; its noise is the seed's Mersenne-twister colours, fill after fill.
#include "CSpriteFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "CDimm.h"
#include "CVidCell.h"

namespace {

class CSpriteFixtureTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        for (const auto& named : Named()) {
            ServeBam(named.first, named.second, TRUE);
        }
    }

    static std::vector<std::pair<const char*, BamBuilder>> Named()
    {
        return { { "SPRITE", BamBuilder::Sprite() }, { "RLEEDGE", BamBuilder::RleEdge() },
            { "WIDE", BamBuilder::Wide() }, { "EMPTY", BamBuilder::Empty() }, { "SEQ0", BamBuilder::Seq0() },
            { "LONG", BamBuilder::Long() }, { "NUMBER", BamBuilder::Number() }, { "POINTER", BamBuilder::Pointer() },
            { "SMALLPTR", BamBuilder::SmallPointer() }, { "VISCELLS", BamBuilder::VisCells() } };
    }
};

// Every named sprite file is served, parses, and gives the data of each frame of each sequence.
TEST_F(CSpriteFixtureTest, NamedSpritesParse)
{
    for (const auto& named : Named()) {
        SCOPED_TRACE(named.first);
        CRes* pRes = Dimm().GetResObject(CResRef(named.first), CVidCell::RES_TYPE_BAM);
        ASSERT_NE(pRes, nullptr);
        CResCell* pCell = static_cast<CResCell*>(pRes);
        ASSERT_NE(pCell->Demand(), nullptr);
        const BamBuilder& bam = named.second;
        EXPECT_EQ(pCell->GetSequenceCount(), bam.Sequences().size());
        for (size_t s = 0; s < bam.Sequences().size(); s++) {
            for (size_t f = 0; f < bam.Sequences()[s].size(); f++) {
                const BAMFRAMEENTRY* pFrame = pCell->GetFrame(static_cast<WORD>(s), static_cast<WORD>(f));
                ASSERT_NE(pFrame, nullptr);
                if (pFrame->nWidth != 0) {
                    EXPECT_NE(pCell->GetFrameData(pFrame, FALSE), nullptr);
                    EXPECT_GT(pCell->GetFrameDataSize(pFrame, FALSE), 0u);
                }
            }
        }
        pCell->Release();
        Dimm().ReleaseResObject(pRes);
    }
}

TEST_F(CSpriteFixtureTest, EachFormatInTurn)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const VidPixelFormat f = PixelFormat();
        EXPECT_EQ(Mode().m_dwRBitMask, f.dwRMask);
        EXPECT_EQ(Mode().m_dwGBitMask, f.dwGMask);
        EXPECT_EQ(Mode().m_dwBBitMask, f.dwBMask);
        EXPECT_EQ(SurfaceValue(RGB(0, 255, 0)), Mode().m_dwColorKey);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 7);
        const SurfaceImage aImage = ReadSurface(CVIDOMN_SURFACE_BACK);
        ASSERT_EQ(aImage.size(), 640u * 480u * static_cast<size_t>(BytesPerPixel()));
        SetPixel(CVIDOMN_SURFACE_BACK, 3, 4, SurfaceValue(RGB(255, 255, 255)));
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 3, 4), SurfaceValue(RGB(255, 255, 255)));
        Deactivate();
    }
}

// A noise fill gives each pixel, row by row, the colour of the next draw of std::mt19937 with the
// fill's seed (red, green, blue from the low bytes up), in every format, and the same surface
// again when a seed comes back after others.
TEST_F(CSpriteFixtureTest, NoiseIsTheSeedsTwisterColoursOnEveryFill)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const int nBytes = BytesPerPixel();
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 7);
        const SurfaceImage aSeven = ReadSurface(CVIDOMN_SURFACE_BACK);
        std::mt19937 rng(7);
        size_t nWrong = 0;
        for (size_t n = 0; n + static_cast<size_t>(nBytes) <= aSeven.size(); n += static_cast<size_t>(nBytes)) {
            DWORD dwPixel = 0;
            for (int i = 0; i < nBytes; i++) {
                dwPixel |= static_cast<DWORD>(aSeven[n + static_cast<size_t>(i)]) << (8 * i);
            }
            const DWORD rgb = static_cast<DWORD>(rng());
            if (dwPixel != SurfaceValue(RGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF))) {
                nWrong++;
            }
        }
        EXPECT_EQ(nWrong, 0u);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 8);
        EXPECT_NE(ReadSurface(CVIDOMN_SURFACE_BACK), aSeven);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_GRADIENT, 7);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 7);
        EXPECT_EQ(ReadSurface(CVIDOMN_SURFACE_BACK), aSeven);
        Deactivate();
    }
}

} // namespace
