/*
 * Writes tiny images of 8, 4 and 24 bits per pixel and compares the resulting Windows bitmap bytes
 * with values worked out by hand. Input pixels run from the top row down and input colours are
 * red, green, blue; the file holds the bottom row first and blue first. Each row is padded with
 * zeros to a multiple of four bytes. The pixel offset is 54 bytes of headers plus four bytes for
 * each colour table entry.
 */
#include "CBitmapWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(CBitmapWriterTest, WritesHeadersPaletteAndPaddedBottomUpRows)
{
    // 3 × 2 pixels: top row 1 2 3, bottom row 4 5 6; colour i is (i, 2i, 3i).
    BYTE aPalette[768];
    // The cast keeps the low byte, so the green and blue values wrap for higher indices. Entry 5,
    // which is checked below, stays at (5, 10, 15).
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
    // A positive height marks a bottom-up bitmap, which is why row 4 5 6 comes first in the pixel
    // data.
    EXPECT_EQ(s.ReadInt32LE(), 2);
    EXPECT_EQ(s.ReadUint16LE(), 1);
    EXPECT_EQ(s.ReadUint16LE(), 8);
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    EXPECT_EQ(s.ReadUint32LE(), 8u); // two rows of 4 bytes
    s.Skip(8);
    EXPECT_EQ(s.ReadUint32LE(), 256u);
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    // Jumps over entries 0 to 4 of the colour table, four bytes each, to land on entry 5.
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

TEST(CBitmapWriterTest, FourAndTwentyFourBitsPackAndPadTheirRows)
{
    std::string sError;
    // 4 bits, 6 × 1: pixels 1..6 pack into 12 34 56 and one pad byte; 16 colour entries.
    BYTE aPalette16[48] = {};
    aPalette16[3 * 6] = 0xAA; // colour 6 red
    const BYTE aPixels4[] = { 1, 2, 3, 4, 5, 6 };
    CWriteStream out4;
    ASSERT_TRUE(CBitmapWriter::Write4(6, 1, aPalette16, aPixels4, out4, sError)) << sError;
    const BYTE* p = out4.Data();
    ASSERT_EQ(out4.Size(), 14u + 40 + 64 + 4);
    EXPECT_EQ(ReadUint32LE(p + CBitmapWriter::OFFSET_PIXELS), 14u + 40 + 64);
    EXPECT_EQ(ReadUint16LE(p + CBitmapWriter::OFFSET_BITS), 4);
    EXPECT_EQ(ReadUint32LE(p + CBitmapWriter::OFFSET_COLORS_USED), 16u);
    // The colour table starts at 54 and entry 6 lies 24 bytes further on; red is its third byte,
    // after blue and green.
    EXPECT_EQ(p[54 + 4 * 6 + 2], 0xAA);
    const BYTE aRow4[] = { 0x12, 0x34, 0x56, 0x00 };
    EXPECT_EQ(memcmp(p + 118, aRow4, 4), 0);
    // 16 is the first value that does not fit in a four-bit pixel, whose range is 0 to 15.
    const BYTE aWide[] = { 16 };
    EXPECT_FALSE(CBitmapWriter::Write4(1, 1, aPalette16, aWide, out4, sError));

    // 24 bits, 3 × 2: no colour table, blue-green-red per pixel, rows of 12 bytes, bottom first.
    BYTE aPixels24[18];
    for (int i = 0; i < 18; i++) {
        aPixels24[i] = static_cast<BYTE>(i + 1);
    }
    CWriteStream out24;
    ASSERT_TRUE(CBitmapWriter::Write24(3, 2, aPixels24, out24, sError)) << sError;
    p = out24.Data();
    ASSERT_EQ(out24.Size(), 54u + 2 * 12);
    EXPECT_EQ(ReadUint32LE(p + CBitmapWriter::OFFSET_PIXELS), 54u);
    EXPECT_EQ(ReadUint16LE(p + CBitmapWriter::OFFSET_BITS), 24);
    EXPECT_EQ(ReadUint32LE(p + CBitmapWriter::OFFSET_COLORS_USED), 0u);
    // The second input row is 10 to 18. Its first pixel (10, 11, 12) is stored as 12, 11, 10, and
    // the nine colour bytes get three zero bytes to reach 12.
    const BYTE aBottom[] = { 12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0 };
    EXPECT_EQ(memcmp(p + 54, aBottom, 12), 0);
    EXPECT_EQ(p[54 + 12], 3) << "top row second: blue of pixel (0, 0)";
}
