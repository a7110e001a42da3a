/*
 * Builds small pictures with CMosWriter and checks the written bytes at fixed positions: a 24-byte
 * header, then for each block a 1024-byte palette, then for each block a 4-byte offset, then the
 * pixels block by block. The compressed form is checked only by its signature and by the plain
 * size it states.
 */
#include "CMosWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(CMosWriterTest, CutsAPictureIntoBlocksWithPalettesAndOffsets)
{
    // 150 × 70 in blocks of 64: 3 columns, 2 rows; the last column 22 wide, the last row 6 high.
    std::vector<BYTE> aPixels(150 * 70);
    for (DWORD y = 0; y < 70; y++) {
        for (DWORD x = 0; x < 150; x++) {
            // The largest sum is 149 + 69 = 218, so no value wraps in a byte.
            aPixels[y * 150 + x] = static_cast<BYTE>(x + y);
        }
    }
    BYTE aPalette[1024] = {};
    aPalette[4] = 0x11;
    CMosWriter mos(150, 70, 64);
    std::string sError;
    ASSERT_TRUE(mos.SetPicture(aPalette, aPixels.data(), sError)) << sError;
    BYTE aOther[1024] = {};
    aOther[0] = 0x77;
    // Blocks count row by row from 0: block 4 is column 1 of row 1, and 6 is one past the last.
    ASSERT_TRUE(mos.SetBlock(4, aOther, nullptr, sError));
    EXPECT_FALSE(mos.SetBlock(6, aOther, nullptr, sError));

    CWriteStream out;
    ASSERT_TRUE(mos.Write(out, sError)) << sError;
    const BYTE* p = out.Data();
    EXPECT_EQ(memcmp(p, "MOS V1  ", 8), 0);
    EXPECT_EQ(ReadUint16LE(p + 8), 150);
    EXPECT_EQ(ReadUint16LE(p + 10), 70);
    EXPECT_EQ(ReadUint16LE(p + 12), 3);
    EXPECT_EQ(ReadUint16LE(p + 14), 2);
    EXPECT_EQ(ReadUint32LE(p + 16), 64u);
    EXPECT_EQ(ReadUint32LE(p + 20), 24u);
    EXPECT_EQ(p[24 + 4], 0x11);
    EXPECT_EQ(p[24 + 4 * 1024], 0x77) << "block 4's own palette";

    const DWORD nData = 24 + 6 * 1024 + 6 * 4;
    EXPECT_EQ(mos.GetPixelDataOffset(), nData);
    // Edge blocks are stored at their cut size, without padding: 22 × 64 = 1408, 64 × 6 = 384, 22
    // × 6 = 132. The offsets count from the start of the pixel data, not of the file.
    const DWORD aSizes[] = { 4096, 4096, 1408, 384, 384, 132 };
    DWORD nOffset = 0;
    for (DWORD n = 0; n < 6; n++) {
        EXPECT_EQ(ReadUint32LE(p + 24 + 6 * 1024 + 4 * n), nOffset) << n;
        EXPECT_EQ(mos.GetBlockWidth(n) * mos.GetBlockHeight(n), aSizes[n]) << n;
        nOffset += aSizes[n];
    }
    EXPECT_EQ(out.Size(), nData + nOffset);
    // Block 5 (column 2, row 1) row 1 starts at picture pixel (128, 65).
    EXPECT_EQ(p[nData + 4096 + 4096 + 1408 + 384 + 384 + 22], static_cast<BYTE>(128 + 65));
}

TEST(CMosWriterTest, CompressedFormCarriesThePlainSize)
{
    // No picture is set; the writer's sizes alone are enough for both forms.
    CMosWriter mos(10, 10, 8);
    std::string sError;
    CWriteStream plain, packed;
    ASSERT_TRUE(mos.Write(plain, sError));
    ASSERT_TRUE(mos.WriteCompressed(packed, sError)) << sError;
    EXPECT_EQ(memcmp(packed.Data(), "MOSCV1  ", 8), 0);
    EXPECT_EQ(ReadUint32LE(packed.Data() + 8), plain.Size());
}
