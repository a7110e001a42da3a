/*
 * Builds a key index of archives and resources, writes it to a memory stream and walks the result
 * with a read stream, following the offsets stored in its header. Archives are added first, since
 * a resource's locator must name an archive already in the key. Further tests cover the bit layout
 * of locators, the disc bits and the input that is refused.
 */
#include "CKeyFileWriter.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string ReadName(CReadStream& s)
{
    // The eight bytes have no terminator when the name fills them. Taking all eight makes the zero
    // fill part of the comparison.
    BYTE a[8];
    s.ReadResRef(a);
    return std::string(reinterpret_cast<char*>(a), 8);
}

} // namespace

TEST(CKeyFileWriterTest, WritesHeaderArchivesNamesAndResourcesFieldByField)
{
    CKeyFileWriter key;
    std::string sError;
    // Start at 99, so that archive number 0 can only come from AddArchive having set it.
    DWORD n0 = 99, n1 = 99;
    ASSERT_TRUE(key.AddArchive("data\\AREA01.bif", 5000, CKeyFileWriter::LOCATION_HD0, &n0, sError))
        << sError;
    ASSERT_TRUE(
        key.AddArchive("data\\DISC2.bif", 123456, CKeyFileWriter::LocationOfDisc(2) | 0x001, &n1, sError));
    EXPECT_EQ(n0, 0u);
    EXPECT_EQ(n1, 1u);
    DWORD nLoc = 0;
    // The archive number sits from bit 20, the tile set from bit 14 and the index below: (1 << 20)
    // + (2 << 14) + 0 = 0x00108000.
    ASSERT_TRUE(CKeyFileWriter::MakeLocator(1, 2, 0, nLoc));
    EXPECT_EQ(nLoc, 0x00108000u);
    ASSERT_TRUE(key.AddResource("sword01", 1005, 0x00000003, sError)) << sError;
    ASSERT_TRUE(key.AddResource("AR0602", 1010, 0x00000000, sError));
    ASSERT_TRUE(key.AddResource("TILES", 1003, nLoc, sError));

    CWriteStream out;
    ASSERT_TRUE(key.Write(out, sError)) << sError;

    CReadStream s(out.Data(), out.Size());
    char aSig[8];
    s.ReadBytes(aSig, 8);
    EXPECT_EQ(memcmp(aSig, "KEY V1  ", 8), 0);
    EXPECT_EQ(s.ReadUint32LE(), 2u); // archives
    EXPECT_EQ(s.ReadUint32LE(), 3u); // resources
    DWORD nArchiveOffset = s.ReadUint32LE();
    DWORD nResourceOffset = s.ReadUint32LE();
    EXPECT_EQ(nArchiveOffset, 24u);
    // The names follow the 24-byte header and two 12-byte archive entries, so they start at 48.
    const DWORD nNames = 24 + 2 * 12;
    // sizeof counts the terminating zeros, which are in the file: 16 + 15 = 31 bytes. The resource
    // table thus starts at 79, with no alignment, and three 14-byte entries end the file at 121.
    const DWORD nNameBytes = sizeof("data\\AREA01.bif") + sizeof("data\\DISC2.bif");
    EXPECT_EQ(nResourceOffset, nNames + nNameBytes);
    EXPECT_EQ(out.Size(), nResourceOffset + 3 * 14);

    // Archive entries: length, name offset, name length (terminator included), location.
    s.Seek(nArchiveOffset);
    EXPECT_EQ(s.ReadUint32LE(), 5000u);
    DWORD nName0 = s.ReadUint32LE();
    EXPECT_EQ(nName0, nNames);
    EXPECT_EQ(s.ReadUint16LE(), sizeof("data\\AREA01.bif"));
    EXPECT_EQ(s.ReadUint16LE(), 0x001);
    EXPECT_EQ(s.ReadUint32LE(), 123456u);
    DWORD nName1 = s.ReadUint32LE();
    EXPECT_EQ(nName1, nNames + sizeof("data\\AREA01.bif"));
    EXPECT_EQ(s.ReadUint16LE(), sizeof("data\\DISC2.bif"));
    EXPECT_EQ(s.ReadUint16LE(), 0x008 | 0x001);
    // Comparing as C strings relies on the terminator stored after each name.
    EXPECT_STREQ(reinterpret_cast<const char*>(out.Data() + nName0), "data\\AREA01.bif");
    EXPECT_STREQ(reinterpret_cast<const char*>(out.Data() + nName1), "data\\DISC2.bif");

    // Resource entries: name upper-cased and zero-filled, type, locator.
    s.Seek(nResourceOffset);
    EXPECT_EQ(ReadName(s), std::string("SWORD01\0", 8));
    EXPECT_EQ(s.ReadUint16LE(), 1005);
    EXPECT_EQ(s.ReadUint32LE(), 3u);
    EXPECT_EQ(ReadName(s), std::string("AR0602\0\0", 8));
    EXPECT_EQ(s.ReadUint16LE(), 1010);
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    EXPECT_EQ(ReadName(s), std::string("TILES\0\0\0", 8));
    EXPECT_EQ(s.ReadUint16LE(), 1003);
    EXPECT_EQ(s.ReadUint32LE(), 0x00108000u);
    EXPECT_TRUE(s.Good());
    // Nothing may follow the last resource entry.
    EXPECT_EQ(s.Remaining(), 0u);
}

TEST(CKeyFileWriterTest, LocatorsKeepEveryPartInItsBits)
{
    struct Case {
        DWORD nArchive, nTileSet, nIndex;
        BOOL bOk;
        DWORD nLocator;
    };
    // The largest values accepted are archive 0xFDF, tile set 63 and index 0x3FFF; one more in any
    // part is refused instead of spilling into its neighbour's bits.
    const Case aCases[] = {
        { 0, 0, 0, TRUE, 0x00000000 },
        { 3, 0, 0x3FFF, TRUE, 0x00303FFF },
        { 0xFDF, 63, 0, TRUE, 0xFDFFC000 },
        { 0xFE0, 0, 0, FALSE, 0 }, // reserved for loose files
        { 0, 64, 0, FALSE, 0 },
        { 0, 0, 0x4000, FALSE, 0 },
    };
    for (const Case& c : aCases) {
        DWORD n = 0;
        EXPECT_EQ(CKeyFileWriter::MakeLocator(c.nArchive, c.nTileSet, c.nIndex, n), c.bOk) << c.nArchive;
        if (c.bOk) {
            EXPECT_EQ(n, c.nLocator);
        }
    }
    // Disc n has bit n + 1, so disc 0 gives 0x002 and disc 7 gives 0x100. Disc 8 gives 0, a
    // location that AddArchive refuses.
    EXPECT_EQ(CKeyFileWriter::LocationOfDisc(0), 0x002);
    EXPECT_EQ(CKeyFileWriter::LocationOfDisc(7), 0x100);
    EXPECT_EQ(CKeyFileWriter::LocationOfDisc(8), 0);
}

TEST(CKeyFileWriterTest, RefusesWhatTheEngineCouldNotRead)
{
    std::string sError;
    {
        CKeyFileWriter key;
        CWriteStream out;
        EXPECT_FALSE(key.Write(out, sError)) << "both counts 0";
    }
    CKeyFileWriter key;
    ASSERT_TRUE(key.AddArchive("data\\A.bif", 10, CKeyFileWriter::LOCATION_HD0, nullptr, sError));
    EXPECT_FALSE(key.AddArchive("DATA\\a.BIF", 10, CKeyFileWriter::LOCATION_HD0, nullptr, sError))
        << "same file";
    EXPECT_FALSE(key.AddArchive("data\\B.bif", 10, 0, nullptr, sError)) << "no drive";
    EXPECT_FALSE(key.AddArchive("data\\B.bif", 10, CKeyFileWriter::LOCATION_DIRECTORIES, nullptr, sError));
    EXPECT_FALSE(key.AddArchive("", 10, CKeyFileWriter::LOCATION_HD0, nullptr, sError));
    EXPECT_FALSE(key.AddResource("NINECHARS", 1012, 0, sError));
    EXPECT_FALSE(key.AddResource("", 1012, 0, sError));
    EXPECT_FALSE(key.AddResource("X", 1012, 1u << 20, sError)) << "archive 1 was not added";
    ASSERT_TRUE(key.AddResource("abc", 1012, 0, sError));
    // Names are compared without regard to case, and a different locator does not make the
    // resource a new one.
    EXPECT_FALSE(key.AddResource("ABC", 1012, 1, sError)) << "same name and type";
    EXPECT_TRUE(key.AddResource("ABC", 1008, 1, sError)) << "same name, other type";

    CWriteStream used;
    // One byte already in the stream would put the archive table at 25, while the header would
    // still say 24.
    used.WriteUint8(0);
    EXPECT_FALSE(key.Write(used, sError)) << "offsets count from the start of the stream";
}
