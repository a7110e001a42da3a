/*
 * Checks world map files built in two ways: directly from structures, and from JSON recipes that
 * CRecordRecipe turns into the same format. The file holds a 16-byte header, a 184-byte map
 * record, 240-byte areas and 216-byte links. With one map and one area, the area therefore starts
 * at 200 and the links at 440.
 */
#include "CRecordRecipe.h"
#include "CWorldMapWriter.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using W = CWorldMapWriter;

// One area with a link in each group: the links lie north, east, south, west, and the area's
// (offset, count) fields lie north, west, south, east; every field at its place.
TEST(CWorldMapWriterTest, FieldsAndGroupsLieAtTheirPlaces)
{
    W::SWorldMap wmap;
    wmap.aMaps.resize(1);
    W::SMap& map = wmap.aMaps[0];
    map.sMosaic = "PIC";
    map.nWidth = 300;
    map.nHeight = -2;
    map.sIcons = "ICO";
    W::SArea area;
    area.sArea = "AREA1";
    area.sName = "Name";
    area.nFlags = 5;
    area.nIconSequence = 7;
    area.nX = 11;
    area.nY = -12;
    area.nCaption = 100;
    // Gives each group a distance of its own, 10 to 13, so the order of the links in the file can
    // be read back from it.
    for (int g = 0; g < 4; g++) {
        W::SLink link;
        link.nDistance = 10 + g;
        area.aLinks[g].push_back(link);
    }
    area.aLinks[W::WEST][0].sEntryPoint = "Gate";
    area.aLinks[W::WEST][0].aEncounters[4] = "ENC5";
    area.aLinks[W::WEST][0].nEncounterChance = 33;
    area.aLinks[W::WEST][0].nEntryFlags = 8;
    map.aAreas.push_back(area);
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(W::Build(wmap, a, sError)) << sError;
    ASSERT_EQ(a.size(), 16u + 184 + 240 + 4 * 216);
    EXPECT_EQ(memcmp(a.data(), "WMAPV1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(&a[8]), 1u);
    EXPECT_EQ(ReadUint32LE(&a[12]), 16u);
    const BYTE* m = &a[16];
    EXPECT_EQ(memcmp(m, "PIC\0\0\0\0\0", 8), 0);
    EXPECT_EQ(ReadInt32LE(m + 8), 300);
    EXPECT_EQ(ReadInt32LE(m + 12), -2);
    // Area count, area offset, link offset and link count; both offsets count from the start of
    // the file, not from the map record.
    EXPECT_EQ(ReadUint32LE(m + 32), 1u);
    EXPECT_EQ(ReadUint32LE(m + 36), 200u);
    EXPECT_EQ(ReadUint32LE(m + 40), 440u);
    EXPECT_EQ(ReadUint32LE(m + 44), 4u);
    EXPECT_EQ(memcmp(m + 48, "ICO\0\0\0\0\0", 8), 0);
    const BYTE* r = &a[200];
    EXPECT_EQ(memcmp(r, "AREA1\0\0\0", 8), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 16), "Name");
    EXPECT_EQ(ReadUint32LE(r + 48), 5u);
    EXPECT_EQ(ReadUint32LE(r + 52), 7u);
    EXPECT_EQ(ReadInt32LE(r + 56), 11);
    EXPECT_EQ(ReadInt32LE(r + 60), -12);
    EXPECT_EQ(ReadUint32LE(r + 64), 100u);
    // Not set above, so this is the value a new area starts with.
    EXPECT_EQ(ReadUint32LE(r + 68), 0xFFFFFFFFu);
    // north 0, west 3, south 2, east 1: (offset, count) pairs at 80, 88, 96, 104.
    const DWORD aExpected[8] = { 0, 1, 3, 1, 2, 1, 1, 1 };
    // The first number of a pair is the index of the group's first link, not a byte offset. West
    // is second among the fields but its link is stored last, hence the pair 3, 1.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(ReadUint32LE(r + 80 + 4 * i), aExpected[i]) << i;
    }
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(ReadUint32LE(&a[440 + 216 * k + 36]), 10u + k) << k;
    }
    // Link 3 is the west one, the only link given an entry point and an encounter.
    const BYTE* l = &a[440 + 3 * 216];
    EXPECT_STREQ(reinterpret_cast<const char*>(l + 4), "Gate");
    EXPECT_EQ(ReadUint32LE(l + 40), 8u);
    // The five encounter names take 8 bytes each from 44, so the fifth is at 44 + 4 * 8 = 76 and
    // the chance follows at 84.
    EXPECT_EQ(memcmp(l + 44 + 32, "ENC5\0\0\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(l + 84), 33u);
    // One north and one east link come before the first south link.
    EXPECT_EQ(W::LinkIndex(map, 0, W::SOUTH, 0), 2u);
}

TEST(CWorldMapWriterTest, TheRecipeNamesEveryFieldAndRefusesOthers)
{
    const std::string sGood = R"({"maps":[{"mosaic":"PIC","areas":[{"area":"A","caption":-1,"flags":5,
        "north":[{"area":0,"distance":2,"encounters":["E1","E2"],"encounterChance":3}]}]}]})";
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(1015, std::vector<BYTE>(sGood.begin(), sGood.end()), a, sError)) << sError;
    ASSERT_EQ(a.size(), 16u + 184 + 240 + 216);
    EXPECT_EQ(ReadUint32LE(&a[200 + 64]), 0xFFFFFFFFu);
    // The second encounter name of the only link: 44 + 8 = 52.
    EXPECT_EQ(memcmp(&a[440 + 52], "E2\0\0\0\0\0\0", 8), 0);
    // A misspelt key, six encounters for five places and a nine-character area name must each fail
    // the whole recipe.
    for (const std::string sBad : { R"({"maps":[{"mosiac":"PIC"}]})",
             R"({"maps":[{"areas":[{"north":[{"encounters":["1","2","3","4","5","6"]}]}]}]})",
             R"({"maps":[{"areas":[{"area":"NINECHARS"}]}]})" }) {
        EXPECT_FALSE(CRecordRecipe::Make(1015, std::vector<BYTE>(sBad.begin(), sBad.end()), a, sError)) << sBad;
    }
}

} // namespace
