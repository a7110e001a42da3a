/*
 * Writes a short stream behind a 28-byte WAVC header and checks the header fields, first as
 * derived from the input and then with overrides set on the same writer.
 */
#include "CWavcWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CWavcWriterTest, WritesHeaderFieldsThenTheStream)
{
    const BYTE aStream[5] = { 0x97, 0x28, 0x03, 1, 7 };
    CWavcWriter wavc;
    wavc.SetFormat(2, 16, 100);
    wavc.SetDecodedSize(1000);
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(wavc.Write(aStream, 5, out, sError)) << sError;
    const BYTE* p = out.Data();
    ASSERT_EQ(out.Size(), 28u + 5);
    EXPECT_EQ(memcmp(p, "WAVCV1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 8), 1000u);
    // The stream's size and offset come from the call and the header length unless they are
    // overridden.
    EXPECT_EQ(ReadUint32LE(p + 12), 5u);
    EXPECT_EQ(ReadUint32LE(p + 16), 28u);
    EXPECT_EQ(ReadUint16LE(p + 20), 2);
    EXPECT_EQ(ReadUint16LE(p + 22), 16);
    EXPECT_EQ(ReadUint16LE(p + 24), 100);
    EXPECT_EQ(memcmp(p + 28, aStream, 5), 0);

    // The version replaces only the last four signature bytes. The size 77 is written although 5
    // bytes are passed.
    wavc.SetVersion("V2.0");
    wavc.SetStreamOffset(0xFFFF);
    wavc.SetStreamSize(77);
    CWriteStream bad;
    ASSERT_TRUE(wavc.Write(aStream, 5, bad, sError));
    EXPECT_EQ(memcmp(bad.Data() + 4, "V2.0", 4), 0);
    EXPECT_EQ(ReadUint32LE(bad.Data() + 12), 77u);
    EXPECT_EQ(ReadUint32LE(bad.Data() + 16), 0xFFFFu);
}
