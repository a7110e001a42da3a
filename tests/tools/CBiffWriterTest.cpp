/*
 * Builds small archives in memory with AddFile and AddTileSet, writes them to a CWriteStream and
 * reads the bytes back field by field through CReadStream. The expected layout is a 20-byte
 * header, 16-byte file entries, 20-byte tile-set entries and then the data in the order it was
 * added. Content is added before Write, because the entries hold absolute offsets that depend on
 * both counts. The last test fills an archive up to the limits of a locator, which keeps a file
 * index in its low 14 bits and a tile-set number above them.
 */
#include "CBiffWriter.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(CBiffWriterTest, WritesHeaderEntriesAndDataFieldByField)
{
    CBiffWriter biff;
    std::string sError;
    const std::vector<BYTE> aFile0 = { 'h', 'e', 'l', 'l', 'o' };
    std::vector<BYTE> aFile1(600);
    for (size_t i = 0; i < aFile1.size(); i++) {
        aFile1[i] = static_cast<BYTE>(i * 7);
    }
    // Two tile sets: 3 tiles of 10 bytes, 6 tiles of 4 bytes; every tile byte names its tile.
    std::vector<BYTE> aTiles1(30), aTiles2(24);
    for (size_t i = 0; i < aTiles1.size(); i++) {
        aTiles1[i] = static_cast<BYTE>(0x10 + i / 10);
    }
    for (size_t i = 0; i < aTiles2.size(); i++) {
        aTiles2[i] = static_cast<BYTE>(0x20 + i / 4);
    }
    // Starts at a value that neither call should give, so reading 0 afterwards proves that AddFile
    // stored the index.
    DWORD n = 99;
    ASSERT_TRUE(biff.AddFile(1012, aFile0.data(), 5, &n, sError));
    EXPECT_EQ(n, 0u);
    ASSERT_TRUE(biff.AddFile(4, aFile1.data(), 600, &n, sError));
    EXPECT_EQ(n, 1u);
    ASSERT_TRUE(biff.AddTileSet(1003, 10, 3, aTiles1.data(), &n, sError));
    EXPECT_EQ(n, 1u) << "tile sets are numbered from 1";
    ASSERT_TRUE(biff.AddTileSet(1003, 4, 6, aTiles2.data(), &n, sError));
    EXPECT_EQ(n, 2u);

    CWriteStream out;
    ASSERT_TRUE(biff.Write(out, sError)) << sError;
    CReadStream s(out.Data(), out.Size());

    char aSig[8];
    s.ReadBytes(aSig, 8);
    EXPECT_EQ(memcmp(aSig, "BIFFV1  ", 8), 0);
    EXPECT_EQ(s.ReadUint32LE(), 2u);
    EXPECT_EQ(s.ReadUint32LE(), 2u);
    DWORD nEntries = s.ReadUint32LE();
    EXPECT_EQ(nEntries, 20u);
    // Data begins after the header, two file entries and two tile-set entries: 20 + 32 + 40 = 92.
    // The files therefore lie at 92 and 97, and the tile sets at 697 and 727.
    const DWORD nData = 20 + 2 * 16 + 2 * 20;

    // File entries: locator, offset, size, type.
    s.Seek(nEntries);
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    DWORD nOff0 = s.ReadUint32LE();
    EXPECT_EQ(nOff0, nData);
    EXPECT_EQ(s.ReadUint32LE(), 5u);
    EXPECT_EQ(s.ReadUint16LE(), 1012);
    EXPECT_EQ(s.ReadUint16LE(), 0);
    EXPECT_EQ(s.ReadUint32LE(), 1u);
    DWORD nOff1 = s.ReadUint32LE();
    EXPECT_EQ(nOff1, nData + 5);
    EXPECT_EQ(s.ReadUint32LE(), 600u);
    EXPECT_EQ(s.ReadUint16LE(), 4);
    EXPECT_EQ(s.ReadUint16LE(), 0);

    // Tile-set entries follow the file entries directly: locator, offset, count, tile size, type.
    EXPECT_EQ(s.Tell(), nEntries + 2 * 16);
    // The tile-set number sits above the 14 index bits, so set 1 gives 0x4000 and set 2 gives
    // 0x8000, both with the low bits zero.
    EXPECT_EQ(s.ReadUint32LE(), 1u << 14);
    DWORD nTiles1 = s.ReadUint32LE();
    EXPECT_EQ(nTiles1, nData + 605);
    EXPECT_EQ(s.ReadUint32LE(), 3u);
    EXPECT_EQ(s.ReadUint32LE(), 10u);
    EXPECT_EQ(s.ReadUint16LE(), 1003);
    EXPECT_EQ(s.ReadUint16LE(), 0);
    EXPECT_EQ(s.ReadUint32LE(), 2u << 14);
    DWORD nTiles2 = s.ReadUint32LE();
    EXPECT_EQ(nTiles2, nData + 605 + 30);
    EXPECT_EQ(s.ReadUint32LE(), 6u);
    EXPECT_EQ(s.ReadUint32LE(), 4u);
    EXPECT_TRUE(s.Good());

    EXPECT_EQ(memcmp(out.Data() + nOff0, aFile0.data(), 5), 0);
    EXPECT_EQ(memcmp(out.Data() + nOff1, aFile1.data(), 600), 0);
    // Tile set 2, tile 5 lies at the set's offset + 5 × the tile size.
    EXPECT_EQ(out.Data()[nTiles2 + 5 * 4], 0x25);
    EXPECT_EQ(out.Data()[nTiles1 + 2 * 10 + 9], 0x12);
    EXPECT_EQ(out.Size(), nTiles2 + 24);
}

TEST(CBiffWriterTest, AnArchiveOfTileSetsOnlyHasNoFileEntries)
{
    CBiffWriter biff;
    std::string sError;
    BYTE aTile[8] = {};
    ASSERT_TRUE(biff.AddTileSet(1003, 8, 1, aTile, nullptr, sError));
    CWriteStream out;
    ASSERT_TRUE(biff.Write(out, sError));
    CReadStream s(out.Data(), out.Size());
    s.Skip(8);
    EXPECT_EQ(s.ReadUint32LE(), 0u);
    EXPECT_EQ(s.ReadUint32LE(), 1u);
    EXPECT_EQ(s.ReadUint32LE(), 20u);
    // Passes the locator of the tile-set entry, so the next read is its offset field.
    s.Skip(4);
    EXPECT_EQ(s.ReadUint32LE(), 40u) << "the tile follows the one 20-byte tile-set entry";
}

TEST(CBiffWriterTest, RefusesWhatALocatorCannotName)
{
    std::string sError;
    CBiffWriter biff;
    BYTE aTile[4] = {};
    // Numbering starts at 1 and 63 is the highest number that fits six bits, so exactly 63 sets
    // are accepted.
    for (int i = 0; i < 63; i++) {
        ASSERT_TRUE(biff.AddTileSet(1003, 4, 1, aTile, nullptr, sError));
    }
    EXPECT_FALSE(biff.AddTileSet(1003, 4, 1, aTile, nullptr, sError)) << "64th tile set";
    EXPECT_FALSE(biff.AddTileSet(1003, 4, 0, aTile, nullptr, sError)) << "no tiles";
    EXPECT_FALSE(biff.AddTileSet(1003, 0, 1, aTile, nullptr, sError)) << "tiles of 0 bytes";

    CBiffWriter files;
    BYTE b = 0;
    // File indices start at 0, so 0x4000 files use 0 to 16383 and fill all 14 bits.
    for (int i = 0; i < 0x4000; i++) {
        ASSERT_TRUE(files.AddFile(1012, &b, 1, nullptr, sError));
    }
    EXPECT_FALSE(files.AddFile(1012, &b, 1, nullptr, sError)) << "index 16384 does not fit 14 bits";
}
