/*
 * Fills one effect with a different value in each field, writes it and checks where the bytes
 * land, so that swapped or shifted fields fail, then checks one default value and one refused
 * name.
 */
#include "CItemEffectWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

// The 48 bytes are packed: the duration starts at the even offset 14, the probabilities follow
// at 18 and 19; a name longer than 8 bytes is refused.
TEST(CItemEffectWriterTest, TheRecordIsPacked)
{
    CItemEffectWriter::SItemEffect e;
    // The bytes within each number differ too, so a wrong byte order also fails: 0x1234 must be
    // stored as 34 12.
    e.effectId = 0x1234;
    e.target = 0x56;
    e.power = 0x78;
    e.param1 = 0xA1A2A3A4;
    e.param2 = 0xB1B2B3B4;
    e.timing = 0x0301;
    e.duration = 0xC1C2C3C4;
    e.probabilityHigh = 0xD1;
    e.probabilityLow = 0xD2;
    e.resource = "dmRes";
    e.diceCountMaxLevel = 0xE1E2E3E4;
    e.diceSidesMinLevel = 0xF1F2F3F4;
    e.saveType = 0x11121314;
    e.saveBonus = 0x21222324;
    e.special = 0x31323334;
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CItemEffectWriter::Write(e, out, sError)) << sError;
    // Must stop the test on a short record, because the raw reads below reach byte 47.
    ASSERT_EQ(out.Size(), 48u);
    const BYTE* p = out.Data();
    EXPECT_EQ(ReadUint16LE(p), 0x1234);
    EXPECT_EQ(p[2], 0x56);
    EXPECT_EQ(p[3], 0x78);
    EXPECT_EQ(ReadUint32LE(p + 4), 0xA1A2A3A4u);
    EXPECT_EQ(ReadUint32LE(p + 8), 0xB1B2B3B4u);
    EXPECT_EQ(ReadUint16LE(p + 12), 0x0301);
    EXPECT_EQ(ReadUint32LE(p + 14), 0xC1C2C3C4u);
    EXPECT_EQ(p[18], 0xD1);
    EXPECT_EQ(p[19], 0xD2);
    EXPECT_EQ(memcmp(p + 20, "dmRes\0\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 28), 0xE1E2E3E4u);
    EXPECT_EQ(ReadUint32LE(p + 32), 0xF1F2F3F4u);
    EXPECT_EQ(ReadUint32LE(p + 36), 0x11121314u);
    EXPECT_EQ(ReadUint32LE(p + 40), 0x21222324u);
    EXPECT_EQ(ReadUint32LE(p + 44), 0x31323334u);
    EXPECT_EQ(CItemEffectWriter::SItemEffect().probabilityHigh, 100);

    // Nine characters, one more than the field holds; the refusal must leave the stream empty.
    e.resource = "DMRESOURC";
    CWriteStream refused;
    EXPECT_FALSE(CItemEffectWriter::Write(e, refused, sError));
    EXPECT_EQ(refused.Size(), 0u);
}
