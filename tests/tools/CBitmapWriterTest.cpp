#include "CBitmapWriter.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CBitmapWriterTest, WritesHeadersPaletteAndPaddedBottomUpRows)
{
    // 3 × 2 pixels: top row 1 2 3, bottom row 4 5 6; colour i is (i, 2i, 3i).
    BYTE aPalette[768];
    for (int i = 0; i < 256; i++) {
        aPalette[3 * i] = static_cast<BYTE>(i);
        aPalette[3 * i + 1] = static_cast<BYTE>(2 * i);
        aPalette[3 * i + 2] = static_cast<BYTE>(3 * i);
    }
    const BYTE aPixels[] = { 1, 2, 3, 4, 5, 6 };
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CBitmapWriter::Write8(3, 2, aPalette, aPixels, out, sError)) << sError;

    CReadStream s(out.Data(), out.Size());
    EXPECT_EQ(s.ReadUint8(), 'B');
    EXPECT_EQ(s.ReadUint8(), 'M');
    EXPECT_EQ(s.ReadUint32LE(), out.Size());
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    EXPECT_EQ(s.ReadUint32LE(), 14u + 40 + 1024);
    EXPECT_EQ(s.ReadUint32LE(), 40u);
    EXPECT_EQ(s.ReadInt32LE(), 3);
    EXPECT_EQ(s.ReadInt32LE(), 2);
    EXPECT_EQ(s.ReadUint16LE(), 1);
    EXPECT_EQ(s.ReadUint16LE(), 8);
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    EXPECT_EQ(s.ReadUint32LE(), 8u); // two rows of 4 bytes
    s.Skip(8);
    EXPECT_EQ(s.ReadUint32LE(), 256u);
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    s.Skip(4 * 5);
    EXPECT_EQ(s.ReadUint8(), 15) << "entry 5: blue first";
    EXPECT_EQ(s.ReadUint8(), 10);
    EXPECT_EQ(s.ReadUint8(), 5);
    EXPECT_EQ(s.ReadUint8(), 0);
    s.Seek(14 + 40 + 1024);
    const BYTE aRows[] = { 4, 5, 6, 0, 1, 2, 3, 0 };
    for (BYTE b : aRows) {
        EXPECT_EQ(s.ReadUint8(), b);
    }
    EXPECT_EQ(s.Remaining(), 0u);
}
