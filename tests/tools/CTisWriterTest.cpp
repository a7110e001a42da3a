/*
 * Adds two tiles to the writer and checks the header and the position of the tile data in the
 * written file. A tile is 1024 palette bytes followed by 4096 pixel bytes, 5120 in all.
 */
#include "CTisWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(CTisWriterTest, LooseFileHasItsHeaderThenTilesBackToBack)
{
    CTisWriter tis;
    std::string sError;
    std::vector<BYTE> aPalette(1024), aPixels(4096);
    for (DWORD t = 0; t < 2; t++) {
        aPalette[0] = static_cast<BYTE>(0xA0 + t);
        aPixels[4095] = static_cast<BYTE>(0xB0 + t);
        // Starts at a value that is no valid index here, so the check fails if AddTile leaves it
        // unset.
        DWORD n = 99;
        ASSERT_TRUE(tis.AddTile(aPalette.data(), aPixels.data(), &n, sError));
        EXPECT_EQ(n, t);
    }
    EXPECT_EQ(tis.GetTiles().size(), 2u * 5120);

    CWriteStream out;
    ASSERT_TRUE(tis.Write(out, sError)) << sError;
    const BYTE* p = out.Data();
    EXPECT_EQ(memcmp(p, "TIS V1  ", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 8), 2u);
    EXPECT_EQ(ReadUint32LE(p + 12), 5120u);
    EXPECT_EQ(ReadUint32LE(p + 16), 24u);
    EXPECT_EQ(ReadUint32LE(p + 20), 64u);
    ASSERT_EQ(out.Size(), 24u + 2 * 5120);
    EXPECT_EQ(p[24 + 5120], 0xA1) << "tile 1's palette at 24 + 5120";
    // The last pixel of tile 1 is also the last byte of the file.
    EXPECT_EQ(p[24 + 5120 + 5119], 0xB1);
}
