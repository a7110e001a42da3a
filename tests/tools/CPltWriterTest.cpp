/*
 * Has the PLT writer store a 3 x 2 image of byte pairs and checks the stream: a 24-byte header,
 * then the twelve pixel bytes unchanged and in order.
 */
#include "CPltWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CPltWriterTest, WritesHeaderAndTwoBytesPerPixel)
{
    const BYTE aPixels[] = { 10, 0, 20, 1, 30, 9, 40, 6, 50, 2, 255, 3 };
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CPltWriter::Write(3, 2, aPixels, out, sError)) << sError;
    const BYTE* p = out.Data();
    ASSERT_EQ(out.Size(), 24u + 12);
    EXPECT_EQ(memcmp(p, "PLT V1  ", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 12), 0u) << "not compressed";
    EXPECT_EQ(ReadUint32LE(p + 16), 3u);
    EXPECT_EQ(ReadUint32LE(p + 20), 2u);
    EXPECT_EQ(memcmp(p + 24, aPixels, sizeof(aPixels)), 0) << "rows in stored order";
    // A width of 0 is refused despite valid pixels.
    EXPECT_FALSE(CPltWriter::Write(0, 2, aPixels, out, sError));
}
