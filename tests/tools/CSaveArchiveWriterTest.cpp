/*
 * Writes save archives to memory and checks their layout: an 8-byte signature, then for each entry
 * a name length, name, unpacked size, packed size and zlib data. AddFile derives these fields and
 * compresses the data, whereas AddRawEntry stores whatever it is given.
 */
#include "CSaveArchiveWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <zlib.h>

TEST(CSaveArchiveWriterTest, EntriesHoldNameLengthsSizesAndALevelOneStream)
{
    CSaveArchiveWriter sav;
    std::string sError;
    ASSERT_TRUE(sav.AddFile("A.ARE", nullptr, 0, sError)) << sError;
    std::vector<BYTE> aData(3000);
    for (size_t i = 0; i < aData.size(); i++) {
        aData[i] = static_cast<BYTE>(i % 7);
    }
    ASSERT_TRUE(sav.AddFile("AR0001.ARE", aData.data(), 3000, sError));
    // An empty name is refused and adds no entry; the total size checked below leaves room for two
    // only.
    EXPECT_FALSE(sav.AddFile("", aData.data(), 1, sError));

    CWriteStream out;
    ASSERT_TRUE(sav.Write(out, sError)) << sError;
    const BYTE* p = out.Data();
    EXPECT_EQ(memcmp(p, "SAV V1.0", 8), 0);
    // The empty file: name length 6, data size 0, zlib's empty stream at level 1.
    EXPECT_EQ(ReadUint32LE(p + 8), 6u);
    // Comparing 6 bytes includes the terminating NUL, which the stored name length also counts.
    EXPECT_EQ(memcmp(p + 12, "A.ARE", 6), 0);
    EXPECT_EQ(ReadUint32LE(p + 18), 0u);
    EXPECT_EQ(ReadUint32LE(p + 22), 8u);
    const BYTE aEmpty[8] = { 0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01 };
    EXPECT_EQ(memcmp(p + 26, aEmpty, 8), 0);
    // The second entry inflates to the file.
    const BYTE* e = p + 34;
    EXPECT_EQ(ReadUint32LE(e), 11u);
    EXPECT_EQ(ReadUint32LE(e + 15), 3000u);
    DWORD nPacked = ReadUint32LE(e + 19);
    // Must hold before inflating, since nPacked bytes are read from e + 23, where 23 is 4 + 11 + 4
    // + 4.
    ASSERT_EQ(34u + 23 + nPacked, out.Size());
    std::vector<BYTE> aBack(3000);
    uLongf n = 3000;
    ASSERT_EQ(uncompress(aBack.data(), &n, e + 23, nPacked), Z_OK);
    EXPECT_EQ(aBack, aData);
}

TEST(CSaveArchiveWriterTest, RawEntriesAndSignatureAreWrittenAsGiven)
{
    CSaveArchiveWriter sav;
    sav.SetSignature("sav v1.0");
    // The name length says 300 but 4 name bytes are written, and no data follows the two sizes.
    sav.AddRawEntry(300, "../x", 4, 0xFFFFFFFF, 1000, nullptr, 0);
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(sav.Write(out, sError));
    ASSERT_EQ(out.Size(), 8u + 4 + 4 + 4 + 4);
    EXPECT_EQ(memcmp(out.Data(), "sav v1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(out.Data() + 8), 300u);
    EXPECT_EQ(memcmp(out.Data() + 12, "../x", 4), 0);
    EXPECT_EQ(ReadUint32LE(out.Data() + 16), 0xFFFFFFFFu);
    EXPECT_EQ(ReadUint32LE(out.Data() + 20), 1000u);
}
