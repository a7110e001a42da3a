// The area record writer: the writer's section order and offsets, the rewritten list indices, and
// a read back of every section through the section table.
#include "CAreaWriter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "stream/ByteOrder.h"

namespace {

// Fills everything after the signature with a pattern that depends on the seed, so two creatures
// differ in each of those bytes and a swapped or shifted block shows up in a comparison. The size
// must be at least 8, because the signature is copied without a check.
std::vector<BYTE> Creature(size_t n, BYTE seed)
{
    std::vector<BYTE> a(n);
    memcpy(a.data(), "CRE V1.0", 8);
    for (size_t i = 8; i < n; i++) {
        a[i] = static_cast<BYTE>(seed + i);
    }
    return a;
}

// Builds the description whose layout the first test knows by number. Changing a count or a block
// size here moves the sections behind it, and with them the expected offsets.
ARE_DESC TwoActorArea()
{
    ARE_DESC d;
    d.header.sWED = "ZZAR07";
    d.header.nAreaType = 0x43;
    d.header.nRain = 20;
    d.aExplored.assign(159, 0xA5);
    for (int i = 0; i < 2; i++) {
        ARE_ACTOR a;
        a.sName = i == 0 ? "Grub" : "Snout";
        a.x = static_cast<WORD>(100 + i);
        a.y = 200;
        a.sCreature = "*ROLLER";
        a.aCreature = Creature(724, static_cast<BYTE>(i));
        d.aActors.push_back(a);
    }
    for (int i = 0; i < 3; i++) {
        ARE_VARIABLE v;
        v.sName = "VAR" + std::to_string(i);
        v.nValue = i * 10;
        v.dValue = 2.75;
        d.aVariables.push_back(v);
    }
    for (int i = 0; i < 2; i++) {
        ARE_ENTRY_POINT e;
        e.sName = "Gate" + std::to_string(i);
        e.x = static_cast<WORD>(64 * i);
        e.y = 77;
        e.nOrientation = 3;
        // Index 65 lands on the last byte of the 104-byte record, as 0x26 + 65 = 103, so it shows
        // that the carried bytes are written to their end.
        e.aCarried[65] = 0xEE;
        d.aEntryPoints.push_back(e);
    }
    return d;
}

} // namespace

// The offsets add up from the section sizes: 284 bytes of header put the music at 0x011C, 144 more
// the rest block at 0x01AC, 228 more the explored bytes at 0x0290. After 159 explored bytes come
// two creatures of 724, two actors of 272, three variables of 84 and two entry points of 104,
// which end at 3,267. Creature data thus lies before the actor records that point to it.
TEST(CAreaWriterTest, TwoActorsThreeVariablesTwoEntryPointsLandWhereTheGameWritesThem)
{
    std::vector<BYTE> a;
    std::string sError;
    ARE_LAYOUT lay;
    ASSERT_TRUE(CAreaWriter::Build(TwoActorArea(), a, sError, &lay)) << sError;
    EXPECT_EQ(memcmp(a.data(), "AREAV1.0", 8), 0);
    EXPECT_EQ(lay.nMusic, 0x011Cu);
    EXPECT_EQ(lay.nRest, 0x01ACu);
    EXPECT_EQ(lay.nExplored, 0x0290u);
    ASSERT_EQ(lay.aCreatureData.size(), 2u);
    EXPECT_EQ(lay.aCreatureData[0], 0x032Fu);
    EXPECT_EQ(lay.aCreatureData[1], 0x0603u);
    EXPECT_EQ(lay.nActors, 0x08D7u);
    EXPECT_EQ(lay.nVariables, 0x0AF7u);
    EXPECT_EQ(lay.nEntryPoints, 0x0BF3u);
    EXPECT_EQ(a.size(), 3267u);
    EXPECT_EQ(lay.nSize, 3267u);

    // The table and the sections read back.
    const BYTE* p = a.data();
    EXPECT_EQ(ReadUint32LE(p + 0xBC), 0x011Cu);
    EXPECT_EQ(ReadUint32LE(p + 0xC0), 0x01ACu);
    EXPECT_EQ(ReadUint32LE(p + 0x9C), 159u);
    EXPECT_EQ(ReadUint32LE(p + 0xA0), 0x0290u);
    EXPECT_EQ(ReadUint32LE(p + 0x54), 0x08D7u);
    EXPECT_EQ(ReadUint16LE(p + 0x58), 2);
    EXPECT_EQ(ReadUint16LE(p + 0x48), 0x43);
    EXPECT_EQ(ReadUint16LE(p + 0x4A), 20);
    for (int i = 0; i < 2; i++) {
        const BYTE* r = p + 0x08D7 + 272 * i;
        // The actor record holds the absolute offset of its creature at 0x88 and the size at 0x8C;
        // following the offset shows that each actor points to its own data.
        const DWORD nData = ReadUint32LE(r + 0x88);
        EXPECT_EQ(ReadUint32LE(r + 0x8C), 724u);
        EXPECT_EQ(memcmp(p + nData, Creature(724, static_cast<BYTE>(i)).data(), 724), 0);
        EXPECT_EQ(ReadUint16LE(r + 0x20), 100 + i);
        EXPECT_EQ(memcmp(r + 0x80, "*ROLLER\0", 8), 0);
    }
    EXPECT_EQ(ReadUint32LE(p + 0x88), 0x0AF7u);
    EXPECT_EQ(ReadUint16LE(p + 0x8C), 3);
    const BYTE* v = p + 0x0AF7 + 84 * 2;
    EXPECT_STREQ(reinterpret_cast<const char*>(v), "VAR2");
    EXPECT_EQ(ReadInt32LE(v + 0x28), 20);
    double d = 0;
    // The double is put together from two little-endian halves and copied, because the record's
    // bytes are not aligned for a double. 2.75 is exact in binary, so an equality test is sound.
    ULONGLONG bits = ReadUint32LE(v + 0x2C) | (static_cast<ULONGLONG>(ReadUint32LE(v + 0x30)) << 32);
    memcpy(&d, &bits, 8);
    EXPECT_EQ(d, 2.75);
    EXPECT_EQ(ReadUint32LE(p + 0x68), 0x0BF3u);
    EXPECT_EQ(ReadUint32LE(p + 0x6C), 2u);
    const BYTE* e = p + 0x0BF3 + 104;
    EXPECT_STREQ(reinterpret_cast<const char*>(e), "Gate1");
    EXPECT_EQ(ReadUint16LE(e + 0x20), 64);
    EXPECT_EQ(ReadUint16LE(e + 0x24), 3);
    EXPECT_EQ(e[0x26 + 65], 0xEE);
    // Sections the description does not have keep offset and count 0.
    for (DWORD at : { 0x5Au, 0x5Cu, 0x60u, 0x64u, 0x70u, 0x74u, 0x76u, 0x78u, 0x7Cu, 0x80u, 0xA4u, 0xA8u, 0xB4u,
             0xB8u, 0xC4u, 0xC8u, 0xCCu, 0xD0u }) {
        EXPECT_EQ(a[at], 0) << at;
    }
}

TEST(CAreaWriterTest, VertexListsAndItemsAreSharedInTheGamesOrderWithFirstIndicesRewritten)
{
    ARE_DESC d;
    ARE_RAW container;
    // The fill of 0x11 makes the zeros expected later at 0x40 and 0x50 meaningful: they can only
    // be there if the builder overwrote the record.
    container.aRecord.assign(192, 0x11);
    container.aVertexLists = { { { 1, 2 }, { 3, 4 } } };
    container.aItems = { std::vector<BYTE>(20, 0x21), std::vector<BYTE>(20, 0x22) };
    ARE_RAW door;
    door.aRecord.assign(200, 0);
    door.aVertexLists = { { { 5, 5 } }, {}, { { 6, 6 }, { 7, 7 } }, { { 8, 8 } } };
    WriteUint32LE(door.aRecord.data() + 0x34, 0xDEAD); // an empty list keeps its first index
    ARE_RAW region;
    region.aRecord.assign(196, 0);
    region.aVertexLists = { { { 9, 9 }, { 10, 10 }, { 11, 11 } } };
    ARE_RAW tiled;
    tiled.aRecord.assign(104, 0);
    tiled.aVertexLists = { { { 12, 0 } }, { { 13, 0 }, { 14, 0 } } };
    ARE_RAW proj;
    proj.aRecord.assign(28, 0x33);
    proj.aEffectData.assign(10, 0x44);
    d.aContainers = { container };
    d.aDoors = { door };
    d.aRegions = { region };
    d.aTiledObjects = { tiled };
    d.aProjectiles = { proj };
    d.aSpawnPoints.resize(2);
    d.aSounds.resize(1);
    d.aStatics.resize(3);
    d.aNotes.resize(1);

    std::vector<BYTE> a;
    std::string sError;
    ARE_LAYOUT lay;
    ASSERT_TRUE(CAreaWriter::Build(d, a, sError, &lay)) << sError;
    const BYTE* p = a.data();
    // Order of the sections.
    const DWORD aOrder[] = { lay.nRest, lay.nProjectileData, lay.nProjectiles, lay.nStatics, lay.nSounds,
        lay.nSpawnPoints, lay.nVertices, lay.nDoors, lay.nRegions, lay.nTiledObjects, lay.nItems, lay.nContainers,
        lay.nNotes };
    for (size_t i = 1; i < sizeof(aOrder) / sizeof(aOrder[0]); i++) {
        EXPECT_LT(aOrder[i - 1], aOrder[i]) << i;
    }
    // Container 2, door 1 + 0 + 2 + 1, region 3 and tiled object 1 + 2 make 12 shared vertices.
    // The container's come first although its record is written after those of the other three.
    EXPECT_EQ(lay.nVertexCount, 12u);
    EXPECT_EQ(ReadUint16LE(p + 0x80), 12);
    EXPECT_EQ(a.size(), lay.nNotes + 52u);
    // Projectile record: its data block and size.
    EXPECT_EQ(ReadUint32LE(p + lay.nProjectiles + 8), lay.nProjectileData);
    EXPECT_EQ(ReadUint16LE(p + lay.nProjectiles + 12), 10);
    // Container: vertices 0-1, items 0-1.
    const BYTE* c = p + lay.nContainers;
    EXPECT_EQ(ReadUint32LE(c + 0x50), 0u);
    EXPECT_EQ(ReadUint16LE(c + 0x54), 2);
    EXPECT_EQ(ReadUint32LE(c + 0x40), 0u);
    EXPECT_EQ(ReadUint32LE(c + 0x44), 2u);
    EXPECT_EQ(p[lay.nItems + 20], 0x22);
    // Door: lists at 2, (empty), 3-4, 5.
    const BYTE* r = p + lay.nDoors;
    // The four lists do not keep first index and count in one regular pattern: the counts at 0x30
    // and 0x32 belong to the indices at 0x2C and 0x34, those at 0x4C and 0x4E to 0x48 and 0x50.
    EXPECT_EQ(ReadUint32LE(r + 0x2C), 2u);
    EXPECT_EQ(ReadUint16LE(r + 0x30), 1);
    EXPECT_EQ(ReadUint32LE(r + 0x34), 0xDEADu);
    EXPECT_EQ(ReadUint16LE(r + 0x32), 0);
    EXPECT_EQ(ReadUint32LE(r + 0x48), 3u);
    EXPECT_EQ(ReadUint16LE(r + 0x4C), 2);
    EXPECT_EQ(ReadUint32LE(r + 0x50), 5u);
    EXPECT_EQ(ReadUint16LE(r + 0x4E), 1);
    // Region 6-8, tiled object 9 and 10-11.
    EXPECT_EQ(ReadUint32LE(p + lay.nRegions + 0x2C), 6u);
    EXPECT_EQ(ReadUint16LE(p + lay.nRegions + 0x2A), 3);
    EXPECT_EQ(ReadUint32LE(p + lay.nTiledObjects + 0x2C), 9u);
    EXPECT_EQ(ReadUint32LE(p + lay.nTiledObjects + 0x34), 10u);
    EXPECT_EQ(ReadUint16LE(p + lay.nTiledObjects + 0x32), 2);
    // A vertex takes four bytes with x first; the x values are distinct, so one misplaced list
    // would break the sequence.
    for (WORD i = 0; i < 12; i++) {
        const WORD aX[] = { 1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 };
        EXPECT_EQ(ReadUint16LE(p + lay.nVertices + 4 * i), aX[i]) << i;
    }
    EXPECT_EQ(ReadUint32LE(p + 0xB4), 1u);
    EXPECT_EQ(ReadUint32LE(p + 0xAC), 3u);
    EXPECT_EQ(ReadUint16LE(p + 0x82), 1);
    EXPECT_EQ(ReadUint32LE(p + 0x64), 2u);
    EXPECT_EQ(ReadUint32LE(p + 0xC8), 1u);
}

TEST(CAreaWriterTest, CountsThatDoNotFitAreRefusedAndPatchesLayHostileRecordsOut)
{
    std::vector<BYTE> a;
    std::string sError;
    ARE_DESC many;
    // The variable count is a 16-bit field, so 65,536 is the first number that does not fit.
    many.aVariables.resize(65536);
    EXPECT_FALSE(CAreaWriter::Build(many, a, sError));
    EXPECT_NE(sError.find("variables"), std::string::npos);

    ARE_DESC verts;
    ARE_RAW region;
    // One list of 40,000 fits a 16-bit count, but two regions share one vertex table and 80,000
    // does not fit its count.
    region.aVertexLists = { std::vector<ARE_POINT>(40000) };
    verts.aRegions = { region, region };
    EXPECT_FALSE(CAreaWriter::Build(verts, a, sError));

    ARE_DESC bad;
    // The patches replace the actor offset and count after the layout is settled: the size stays
    // 284 + 144 + 228 = 656, while the header claims 65,535 actors far past the end.
    bad.aPatches.push_back(PatchUint32(0x54, 0xFFFFFF00u));
    bad.aPatches.push_back(PatchUint16(0x58, 0xFFFF));
    ASSERT_TRUE(CAreaWriter::Build(bad, a, sError)) << sError;
    EXPECT_EQ(a.size(), 284u + 144 + 228);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x54), 0xFFFFFF00u);
    EXPECT_EQ(ReadUint16LE(a.data() + 0x58), 0xFFFF);

    ARE_DESC noBlocks;
    noBlocks.bMusic = false;
    noBlocks.bRest = false;
    ASSERT_TRUE(CAreaWriter::Build(noBlocks, a, sError));
    EXPECT_EQ(ReadUint32LE(a.data() + 0xBC), 0u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0xC0), 0u);
}
