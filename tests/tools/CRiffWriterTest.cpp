/*
 * Builds RIFF files in memory and checks them byte by byte at fixed offsets. Chunks are queued
 * first, and Write then emits the header and the chunks in the order they were added. One test
 * covers computed sizes and padding, the other covers caller-supplied values that must reach the
 * output unchanged.
 */
#include "CRiffWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CRiffWriterTest, ChunksInTheGivenOrderWithPadBytes)
{
    CRiffWriter riff;
    std::string sError;
    const BYTE aList[5] = { 1, 2, 3, 4, 5 };
    const BYTE aData[8] = { 9, 9, 9, 9, 9, 9, 9, 9 };
    std::vector<BYTE> aFmt = CRiffWriter::MakeFormat(CRiffWriter::FORMAT_PCM, 2, 100, 16, 16);
    ASSERT_TRUE(riff.AddChunk("LIST", aList, 5, sError));
    ASSERT_TRUE(riff.AddChunk("data", aData, 8, sError));
    ASSERT_TRUE(riff.AddChunk("fmt ", aFmt.data(), static_cast<DWORD>(aFmt.size()), sError));
    CWriteStream out;
    ASSERT_TRUE(riff.Write(out, sError)) << sError;
    const BYTE* p = out.Data();

    // 12 header bytes, then 14, 16 and 24 for the chunks, make 66, so the RIFF size field holds
    // 58.
    ASSERT_EQ(out.Size(), 12u + (8 + 5 + 1) + (8 + 8) + (8 + 16));
    EXPECT_EQ(memcmp(p, "RIFF", 4), 0);
    EXPECT_EQ(ReadUint32LE(p + 4), out.Size() - 8);
    EXPECT_EQ(memcmp(p + 8, "WAVE", 4), 0);
    EXPECT_EQ(memcmp(p + 12, "LIST", 4), 0);
    EXPECT_EQ(ReadUint32LE(p + 16), 5u);
    // The LIST payload starts at 20 and ends at 24. The pad is not counted in the chunk's size,
    // which stays 5.
    EXPECT_EQ(p[25], 0) << "pad byte after the odd chunk";
    EXPECT_EQ(memcmp(p + 26, "data", 4), 0);
    const BYTE* f = p + 26 + 16;
    EXPECT_EQ(memcmp(f, "fmt ", 4), 0);
    EXPECT_EQ(ReadUint32LE(f + 4), 16u);
    EXPECT_EQ(ReadUint16LE(f + 8), 1); // tag
    EXPECT_EQ(ReadUint16LE(f + 10), 2); // channels
    EXPECT_EQ(ReadUint32LE(f + 12), 100u); // rate
    // 100 frames per second times 2 channels times 2 bytes gives 400; one frame is 4 bytes.
    EXPECT_EQ(ReadUint32LE(f + 16), 400u); // bytes per second
    EXPECT_EQ(ReadUint16LE(f + 20), 4); // alignment
    EXPECT_EQ(ReadUint16LE(f + 22), 16); // bits
}

TEST(CRiffWriterTest, RawChunksAndSizeOverridesAreWrittenAsGiven)
{
    CRiffWriter riff;
    std::string sError;
    const BYTE aData[10] = {};
    riff.SetForm("WAVX");
    riff.SetRiffSize(0x1234);
    // The declared size of 1000 is independent of the 10 bytes supplied.
    ASSERT_TRUE(riff.AddRawChunk("data", 1000, aData, 10, sError));
    CWriteStream out;
    ASSERT_TRUE(riff.Write(out, sError));
    EXPECT_EQ(out.Size(), 12u + 8 + 10) << "no pad, nothing past the bytes given";
    EXPECT_EQ(ReadUint32LE(out.Data() + 4), 0x1234u);
    EXPECT_EQ(memcmp(out.Data() + 8, "WAVX", 4), 0);
    EXPECT_EQ(ReadUint32LE(out.Data() + 16), 1000u);
    // The last argument sets the block's length: 12 cuts it short, and 18 extends it with zero
    // past the 16 bytes of fields.
    EXPECT_EQ(CRiffWriter::MakeFormat(1, 1, 8000, 8, 12).size(), 12u);
    EXPECT_EQ(CRiffWriter::MakeFormat(1, 1, 8000, 8, 18)[16], 0);
}
