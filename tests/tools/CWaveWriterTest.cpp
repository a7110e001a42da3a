/*
 * Writes 8-bit mono samples as a RIFF wave file and reads the chunks back in order; an odd data
 * length shows how padding is counted.
 */
#include "CWaveWriter.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CWaveWriterTest, WritesRiffChunksWithOddDataPadded)
{
    const BYTE aSamples[] = { 0x80, 0x90, 0xA0 }; // 3 bytes of 8-bit mono
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CWaveWriter::WritePcm(1, 11025, 8, aSamples, 3, out, sError)) << sError;
    CReadStream s(out.Data(), out.Size());
    char a[4];
    s.ReadBytes(a, 4);
    EXPECT_EQ(memcmp(a, "RIFF", 4), 0);
    // The RIFF size leaves out its own 8-byte chunk header but includes the pad byte: 48 - 8 = 40.
    EXPECT_EQ(s.ReadUint32LE(), out.Size() - 8);
    s.ReadBytes(a, 4);
    EXPECT_EQ(memcmp(a, "WAVE", 4), 0);
    s.ReadBytes(a, 4);
    EXPECT_EQ(memcmp(a, "fmt ", 4), 0);
    EXPECT_EQ(s.ReadUint32LE(), 16u);
    EXPECT_EQ(s.ReadUint16LE(), 1);
    EXPECT_EQ(s.ReadUint16LE(), 1);
    EXPECT_EQ(s.ReadUint32LE(), 11025u);
    // Bytes per second: 11025 frames of one byte each.
    EXPECT_EQ(s.ReadUint32LE(), 11025u);
    EXPECT_EQ(s.ReadUint16LE(), 1);
    EXPECT_EQ(s.ReadUint16LE(), 8);
    s.ReadBytes(a, 4);
    EXPECT_EQ(memcmp(a, "data", 4), 0);
    // The data size counts the samples without the pad byte.
    EXPECT_EQ(s.ReadUint32LE(), 3u);
    EXPECT_EQ(s.ReadUint8(), 0x80);
    s.Skip(2);
    EXPECT_EQ(s.ReadUint8(), 0) << "pad byte";
    EXPECT_EQ(s.Remaining(), 0u);

    CWriteStream bad;
    // A 16-bit stereo frame is 4 bytes, so 3 bytes are refused.
    EXPECT_FALSE(CWaveWriter::WritePcm(2, 11025, 16, aSamples, 3, bad, sError)) << "not whole frames";
}
