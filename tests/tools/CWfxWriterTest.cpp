/*
 * Checks that the WFX file is an 8-byte signature and a 256-byte record, of which the four given
 * fields fill the first 16 bytes.
 */
#include "CWfxWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CWfxWriterTest, HeaderThenFourFieldsThenZeros)
{
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CWfxWriter::Write(11, 0xE, 22, 33, out, sError)) << sError;
    const BYTE* p = out.Data();
    ASSERT_EQ(out.Size(), 264u);
    EXPECT_EQ(memcmp(p, "WFX V1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 8), 11u);
    EXPECT_EQ(ReadUint32LE(p + 12), 0xEu);
    EXPECT_EQ(ReadUint32LE(p + 16), 22u);
    EXPECT_EQ(ReadUint32LE(p + 20), 33u);
    for (DWORD i = 24; i < 264; i++) {
        ASSERT_EQ(p[i], 0) << i;
    }
    // One byte more than the record holds, 264 - 8 = 256.
    const BYTE aLong[257] = {};
    EXPECT_FALSE(CWfxWriter::WriteRecord(aLong, 257, out, sError));
}
