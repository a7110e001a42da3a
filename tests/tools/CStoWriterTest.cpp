/*
 * Builds stores in memory and checks the resulting bytes at fixed file offsets. TwoItemStore
 * supplies the common input, and each test changes its own copy before passing it to Build. The
 * header takes 0x9C bytes and the sections follow without gaps in the order held by aOrder, so
 * changing the size or place of one section moves the offsets of those after it. Patches are
 * checked on the finished layout, and refusals by the return value.
 */
#include "CStoWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

CStoWriter::SStore TwoItemStore()
{
    CStoWriter::SStore s;
    // The header values set here all differ from one another, so two fields written in each
    // other's place make the offset checks fail.
    s.nType = 3;
    s.nName = 1234;
    s.nFlags = 0x21;
    s.nSellPercent = 150;
    s.nBuyPercent = 40;
    s.nDepreciation = 5;
    s.nStealing = 77;
    s.nCapacity = 12;
    s.nLore = 9;
    s.nIdentifyPrice = 100;
    s.nRoomFlags = 0xF;
    s.FillCarriedPattern();
    CStoWriter::SItem sword;
    sword.sName = "DMSWORD";
    sword.nWear = 300;
    sword.aCharges[0] = 1;
    sword.aCharges[1] = 2;
    sword.aCharges[2] = 3;
    sword.nFlags = 5;
    sword.nCount = 4;
    sword.nInfinite = 1;
    CStoWriter::SItem arrows;
    arrows.sName = "DMARROW";
    arrows.aCharges[0] = 10;
    arrows.nCount = 3;
    s.aItems = { sword, arrows };
    s.aBuyTypes = { 20 };
    CStoWriter::SCure cure;
    cure.sSpell = "DMCURE";
    cure.nPrice = 250;
    s.aCures = { cure };
    return s;
}

} // namespace

// The layout of the store table of the format, field by field at its file offsets.
TEST(CStoWriterTest, HeaderAndSectionsAtTheirOffsets)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CStoWriter::Build(TwoItemStore(), a, sError)) << sError;
    // 0x9C header bytes, two items of 28, one buy type of 4 and one cure of 12: 156 + 56 + 4 + 12
    // = 228.
    ASSERT_EQ(a.size(), 228u);
    const BYTE* p = a.data();
    EXPECT_EQ(memcmp(p, "STORV1.0", 8), 0);
    // Pairs of file offset and expected value. The empty drinks section still gets an offset,
    // 0xD8, with count 0 at 0x50; the cures start at the same place because no drink takes up
    // room.
    const std::pair<DWORD, DWORD> aFields32[] = { { 0x08, 3 }, { 0x0C, 1234 }, { 0x10, 0x21 }, { 0x14, 150 },
        { 0x18, 40 }, { 0x1C, 5 }, { 0x2C, 0xD4 }, { 0x30, 1 }, { 0x34, 0x9C }, { 0x38, 2 }, { 0x3C, 9 },
        { 0x40, 100 }, { 0x4C, 0xD8 }, { 0x50, 0 }, { 0x5C, 0xF }, { 0x70, 0xD8 }, { 0x74, 1 } };
    for (const auto& f : aFields32) {
        EXPECT_EQ(ReadUint32LE(p + f.first), f.second) << std::hex << f.first;
    }
    EXPECT_EQ(ReadUint16LE(p + 0x20), 77);
    EXPECT_EQ(ReadUint16LE(p + 0x22), 12);
    // Pairs of start and length for the spans that FillCarriedPattern fills. Each byte depends on
    // its own file offset, so a shifted span is noticed: at 0x24 the value is 0x24 ^ 0x5A = 0x7E.
    // The last span ends at 0x78 + 36 = 0x9C, where the sections begin.
    const std::pair<DWORD, DWORD> aCarried[]
        = { { 0x24, 8 }, { 0x44, 8 }, { 0x54, 8 }, { 0x60, 16 }, { 0x78, 36 } };
    for (const auto& c : aCarried) {
        for (DWORD i = c.first; i < c.first + c.second; i++) {
            EXPECT_EQ(p[i], static_cast<BYTE>(i ^ 0x5A)) << std::hex << i;
        }
    }
    // First item at 0x9C, second at 0xB8.
    EXPECT_EQ(memcmp(p + 0x9C, "DMSWORD\0", 8), 0);
    EXPECT_EQ(ReadUint16LE(p + 0x9C + 8), 300);
    EXPECT_EQ(ReadUint16LE(p + 0x9C + 10), 1);
    EXPECT_EQ(ReadUint16LE(p + 0x9C + 12), 2);
    EXPECT_EQ(ReadUint16LE(p + 0x9C + 14), 3);
    EXPECT_EQ(ReadUint32LE(p + 0x9C + 16), 5u);
    EXPECT_EQ(ReadUint32LE(p + 0x9C + 20), 4u);
    EXPECT_EQ(ReadUint32LE(p + 0x9C + 24), 1u);
    EXPECT_EQ(memcmp(p + 0xB8, "DMARROW\0", 8), 0);
    EXPECT_EQ(ReadUint16LE(p + 0xB8 + 10), 10);
    EXPECT_EQ(ReadUint32LE(p + 0xB8 + 20), 3u);
    EXPECT_EQ(ReadUint32LE(p + 0xD4), 20u);
    EXPECT_EQ(memcmp(p + 0xD8, "DMCURE\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0xD8 + 8), 250u);
}

TEST(CStoWriterTest, OrderPatchesAndRefusals)
{
    CStoWriter::SStore s = TwoItemStore();
    CStoWriter::SDrink drink;
    drink.aCarried[0] = 0xAB;
    drink.nName = 7;
    drink.nPrice = 3;
    drink.nChance = 40;
    s.aDrinks = { drink };
    s.aOrder[0] = CStoWriter::CURES;
    s.aOrder[1] = CStoWriter::DRINKS;
    s.aOrder[2] = CStoWriter::BUY_TYPES;
    s.aOrder[3] = CStoWriter::ITEMS;
    // A patch is an offset and the bytes to put there. This one turns the R of the signature into
    // O, and the next lies beyond the built data.
    s.aPatches.push_back({ 0, { 'S', 'T', 'O', 'O' } });
    s.aPatches.push_back({ 250, { 0xEE } });
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CStoWriter::Build(s, a, sError)) << sError;
    ASSERT_EQ(a.size(), 251u); // 248 bytes, grown by the patch past the end
    const BYTE* p = a.data();
    EXPECT_EQ(memcmp(p, "STOOV1.0", 8), 0);
    // Each offset is the previous one plus that section's size: 0x9C + 12 = 0xA8, + 20 = 0xBC, + 4
    // = 0xC0, and the items end at 0xF8, which is 248.
    EXPECT_EQ(ReadUint32LE(p + 0x70), 0x9Cu); // cures first
    EXPECT_EQ(ReadUint32LE(p + 0x4C), 0xA8u); // then the drink
    EXPECT_EQ(ReadUint32LE(p + 0x2C), 0xBCu); // the buy type
    EXPECT_EQ(ReadUint32LE(p + 0x34), 0xC0u); // the items last
    EXPECT_EQ(p[0xA8], 0xAB);
    EXPECT_EQ(ReadUint32LE(p + 0xA8 + 8), 7u);
    EXPECT_EQ(ReadUint32LE(p + 0xA8 + 12), 3u);
    EXPECT_EQ(ReadUint32LE(p + 0xA8 + 16), 40u);
    EXPECT_EQ(p[250], 0xEE);

    CWriteStream out;
    ASSERT_TRUE(CStoWriter::Write(TwoItemStore(), out, sError)) << sError;
    EXPECT_EQ(out.Size(), 228u);

    CStoWriter::SStore bad = TwoItemStore();
    // The order has to name every section once; a repeated section leaves another one out.
    bad.aOrder[3] = CStoWriter::ITEMS; // items twice, cures never
    EXPECT_FALSE(CStoWriter::Build(bad, a, sError));
    bad = TwoItemStore();
    // Names have 8 bytes in the file, so nine characters are refused instead of being cut short.
    bad.aItems[0].sName = "NINECHARS";
    EXPECT_FALSE(CStoWriter::Build(bad, a, sError));
    bad = TwoItemStore();
    bad.aCures[0].sSpell = "NINECHARS";
    EXPECT_FALSE(CStoWriter::Build(bad, a, sError));
}
