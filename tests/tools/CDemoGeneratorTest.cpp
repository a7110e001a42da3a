// The demo set's drawn resources: the panel mosaic and the stencil tiles.
#include "CDemoGenerator.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CDemoGeneratorTest, PanelMosaicIsADarkFillInALightBorderWithOnePaletteForEveryBlock)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CDemoGenerator::MakeMosaic(200, 60, 64, a, sError, CDemoGenerator::MOSAIC_PANEL)) << sError;
    const DWORD nColumns = ReadUint16LE(&a[12]);
    const DWORD nRows = ReadUint16LE(&a[14]);
    ASSERT_EQ(nColumns, 4u);
    ASSERT_EQ(nRows, 1u);
    const DWORD nBlocks = nColumns * nRows;
    const size_t nPixels = 24 + nBlocks * 1024 + nBlocks * 4;
    for (DWORD n = 0; n < nBlocks; n++) {
        const BYTE* pPalette = &a[24 + n * 1024];
        // Blue, green, red: entry 0 pure green, 1 the fill, 2 the border.
        EXPECT_EQ(pPalette[1], 0xFF);
        EXPECT_EQ(pPalette[4 * 1 + 2], CDemoGenerator::PANEL_FILL[0]);
        EXPECT_EQ(pPalette[4 * 1 + 0], CDemoGenerator::PANEL_FILL[2]);
        EXPECT_EQ(pPalette[4 * 2 + 1], CDemoGenerator::PANEL_BORDER_COLOUR[1]);
    }
    // Block 0 is 64 x 60: rows and columns 0-1 border, the rest fill; the last block (8 wide)
    // has the border in its last two columns.
    const BYTE* pBlock0 = &a[nPixels + ReadUint32LE(&a[24 + nBlocks * 1024])];
    EXPECT_EQ(pBlock0[0], 2);
    EXPECT_EQ(pBlock0[1 * 64 + 1], 2);
    EXPECT_EQ(pBlock0[2 * 64 + 2], 1);
    EXPECT_EQ(pBlock0[59 * 64 + 10], 2);
    EXPECT_EQ(pBlock0[57 * 64 + 63], 1);
    const BYTE* pBlock3 = &a[nPixels + ReadUint32LE(&a[24 + nBlocks * 1024 + 12])];
    EXPECT_EQ(pBlock3[10 * 8 + 5], 1);
    EXPECT_EQ(pBlock3[10 * 8 + 6], 2);
    EXPECT_EQ(pBlock3[10 * 8 + 7], 2);
}

TEST(CDemoGeneratorTest, StencilTilesHoldZeroInsideTheirDisc)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CDemoGenerator::MakeTiles(1, a, sError, TRUE)) << sError;
    ASSERT_EQ(a.size(), CDemoGenerator::TILE_SIZE);
    const BYTE* pPixels = &a[1024];
    // Pixel centres nearer than 24 to (32,32) are 0: (32,32), (8,32) at 23.5 ... (32,8); the
    // corners and (7,32) at 24.5 are 1.
    struct Case {
        int x, y, v;
    };
    for (const Case& c : { Case { 32, 32, 0 }, Case { 8, 32, 0 }, Case { 7, 32, 1 }, Case { 55, 32, 0 },
             Case { 56, 32, 1 }, Case { 32, 8, 0 }, Case { 0, 0, 1 }, Case { 63, 63, 1 } }) {
        EXPECT_EQ(pPixels[c.y * 64 + c.x], c.v) << c.x << "," << c.y;
    }
    ASSERT_FALSE(CDemoGenerator::MakeTiles(0, a, sError, TRUE));
}
