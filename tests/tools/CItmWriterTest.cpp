// Tests of the item, spell and creature-item writers against the byte positions of their formats:
// the fixed section order, the runs of feature blocks, and the layout options (moved tables,
// counts written as given, unread fields, padding, cutting, patches).
#include "CItmWriter.h"
#include "CCreItemWriter.h"
#include "CSplWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills one 48-byte feature block with a single value, so a block's first and last bytes show both
// which block it is and that it starts and ends where expected.
ItemEffectBytes Marked(BYTE n)
{
    ItemEffectBytes a {};
    a.fill(n);
    return a;
}

} // namespace

// The layout is a 0x72-byte header, 56 bytes per ability, then one shared table of 48-byte blocks.
// Two abilities and four blocks give 114 + 112 + 192 = 418 bytes.
TEST(CItmWriterTest, HeaderAbilitiesThenEquippingAndAbilityRuns)
{
    SItmFile item;
    item.nGenericName = 0x01020304;
    item.nIdentifiedName = 0x05060708;
    item.sReplacementItem = "DMROT";
    item.nFlags = 0x11223344;
    item.nItemType = 20;
    item.nUsability = 0x55667788;
    item.sAnimation = "SW";
    item.nMinLevel = 1;
    // The nUnread fields carry their header offset in their name. Marked values prove that they
    // are written as given and not zeroed.
    item.nUnread25 = 0xA5;
    item.nMinSTR = 2;
    item.nUnread27 = 0xA7;
    item.nMinSTRExtra = 3;
    // These four bytes do not stay together in the file: they go to 0x29, 0x2B, 0x2D and 0x2F,
    // between the minimum ability scores.
    item.aKitUsability = { 0x12, 0x34, 0x56, 0x78 };
    item.nMinINT = 4;
    item.nMinDEX = 5;
    item.nMinWIS = 6;
    item.nMinCON = 7;
    item.nProficiencyType = 89;
    item.nMinCHR = 8;
    item.nUnread33 = 0xB3;
    item.nPrice = 1000;
    item.nMaxStackAmount = 40;
    item.sInventoryIcon = "IDMSW";
    item.nLore = 10;
    item.sGroundIcon = "GDMSW";
    item.nWeight = 9;
    item.nGenericDescription = 100;
    item.nIdentifiedDescription = 101;
    item.sDescriptionPicture = "CDMSW";
    item.nEnchantment = 2;
    item.nUnread6E = 0x6E6E;
    item.aEquipping = { Marked(1) };
    // Apart from its effects this ability keeps its defaults, so the type 1 found at its first
    // byte below is the default type.
    SItmAbility a0;
    a0.aEffects = { Marked(2), Marked(3) };
    SItmAbility a1;
    a1.nType = 2;
    a1.sUseIcon = "UDMSW";
    a1.nRange = 0xFFFF;
    a1.nDamageDiceSize = 6;
    a1.nSchool = 2;
    a1.nDamageDiceCount = 1;
    a1.nSecondaryType = 5;
    // Stored in 16 bits as two's complement, so it reads back as 0xFFFF at offset 0x1A of the
    // ability.
    a1.nDamageBonus = -1;
    a1.nMaxCharges = 10;
    a1.nChargeBehaviour = 3;
    a1.nFlags = 0x400;
    a1.nProjectileType = 7;
    a1.aAttackPercent = { 50, 30, 20 };
    a1.aEffects = { Marked(4) };
    item.aAbilities = { a0, a1 };

    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CItmWriter::Write(item, out, sError)) << sError;
    const BYTE* p = out.Data();
    ASSERT_EQ(out.Size(), 0x72u + 2 * 56 + 4 * 48);
    EXPECT_EQ(memcmp(p, "ITM V1  ", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x08), 0x01020304u);
    EXPECT_EQ(ReadUint32LE(p + 0x0C), 0x05060708u);
    EXPECT_EQ(memcmp(p + 0x10, "DMROT\0\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x18), 0x11223344u);
    EXPECT_EQ(ReadUint16LE(p + 0x1C), 20);
    EXPECT_EQ(ReadUint32LE(p + 0x1E), 0x55667788u);
    // The animation code takes only two bytes, 0x22 and 0x23; the byte at 0x24 is already the
    // minimum level.
    EXPECT_EQ(memcmp(p + 0x22, "SW", 2), 0);
    // The sixteen bytes from 0x24 to 0x33 in file order, with minimum scores, unread bytes and kit
    // bytes interleaved.
    const BYTE aBytes24[] = { 1, 0xA5, 2, 0xA7, 3, 0x12, 4, 0x34, 5, 0x56, 6, 0x78, 7, 89, 8, 0xB3 };
    EXPECT_EQ(memcmp(p + 0x24, aBytes24, sizeof(aBytes24)), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x34), 1000u);
    EXPECT_EQ(ReadUint16LE(p + 0x38), 40);
    EXPECT_EQ(memcmp(p + 0x3A, "IDMSW\0\0\0", 8), 0);
    EXPECT_EQ(ReadUint16LE(p + 0x42), 10);
    EXPECT_EQ(memcmp(p + 0x44, "GDMSW\0\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x4C), 9u);
    EXPECT_EQ(ReadUint32LE(p + 0x50), 100u);
    EXPECT_EQ(ReadUint32LE(p + 0x54), 101u);
    EXPECT_EQ(memcmp(p + 0x58, "CDMSW\0\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x60), 2u);
    EXPECT_EQ(ReadUint32LE(p + 0x64), 0x72u);
    EXPECT_EQ(ReadUint16LE(p + 0x68), 2);
    // The block table starts right after the abilities: 0x72 + 112 = 0xE2.
    EXPECT_EQ(ReadUint32LE(p + 0x6A), 0x72u + 2 * 56);
    EXPECT_EQ(ReadUint16LE(p + 0x6E), 0x6E6E);
    // Counts the equipping blocks alone; the three blocks owned by abilities are counted in the
    // abilities themselves.
    EXPECT_EQ(ReadUint16LE(p + 0x70), 1);

    // Ability 0: its two blocks after the equipping block; ability 1: the fourth block.
    const BYTE* q0 = p + 0x72;
    EXPECT_EQ(q0[0], 1);
    // Offset 0x1E holds the block count and 0x20 the index of the first block in the shared table,
    // not a byte offset. Ability 0 starts at 1, past the one equipping block, and ability 1 at 1 +
    // 2 = 3.
    EXPECT_EQ(ReadUint16LE(q0 + 0x1E), 2);
    EXPECT_EQ(ReadUint16LE(q0 + 0x20), 1);
    const BYTE* q1 = q0 + 56;
    EXPECT_EQ(q1[0], 2);
    EXPECT_EQ(memcmp(q1 + 0x04, "UDMSW\0\0\0", 8), 0);
    EXPECT_EQ(ReadUint16LE(q1 + 0x0E), 0xFFFF);
    EXPECT_EQ(q1[0x16], 6);
    EXPECT_EQ(q1[0x17], 2);
    EXPECT_EQ(q1[0x18], 1);
    EXPECT_EQ(q1[0x19], 5);
    EXPECT_EQ(ReadUint16LE(q1 + 0x1A), 0xFFFF);
    EXPECT_EQ(ReadUint16LE(q1 + 0x1E), 1);
    EXPECT_EQ(ReadUint16LE(q1 + 0x20), 3);
    EXPECT_EQ(ReadUint16LE(q1 + 0x22), 10);
    EXPECT_EQ(ReadUint16LE(q1 + 0x24), 3);
    EXPECT_EQ(ReadUint32LE(q1 + 0x26), 0x400u);
    EXPECT_EQ(ReadUint16LE(q1 + 0x2A), 7);
    EXPECT_EQ(ReadUint16LE(q1 + 0x2C), 50);
    EXPECT_EQ(ReadUint16LE(q1 + 0x2E), 30);
    EXPECT_EQ(ReadUint16LE(q1 + 0x30), 20);
    const BYTE* f = p + 0x72 + 2 * 56;
    // The blocks were marked 1 to 4 in the order they should appear, so block i must hold i + 1 at
    // both ends.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(f[48 * i], i + 1);
        EXPECT_EQ(f[48 * i + 47], i + 1);
    }
}

TEST(CItmWriterTest, LayoutOptions)
{
    SItmFile item;
    item.aAbilities.resize(1);
    item.aEquipping = { Marked(9) };
    // Moves the ability table away from its usual place at 0x72. The block table follows it, to
    // 0x200 + 56 = 0x238.
    item.nAbilityOffset = 0x200;
    // The counts go into the header as given, although there is one ability and one block; the
    // data laid out is still that of the real lists.
    item.nAbilityCount = 0xFFFF;
    item.nEquippingCount = 7;
    item.nPadTo = 0x400;
    // The first patch replaces the T of the signature. The second starts beyond the padded end at
    // 0x400, so the image grows to 0x410 + 2 = 0x412 bytes.
    item.aPatches = { { 0x01, { 'X' } }, { 0x410, { 1, 2 } } };
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CItmWriter::Build(item, a, sError)) << sError;
    ASSERT_EQ(a.size(), 0x412u);
    EXPECT_EQ(a[1], 'X');
    EXPECT_EQ(ReadUint32LE(a.data() + 0x64), 0x200u);
    EXPECT_EQ(ReadUint16LE(a.data() + 0x68), 0xFFFF);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x6A), 0x200u + 56);
    EXPECT_EQ(ReadUint16LE(a.data() + 0x70), 7);
    EXPECT_EQ(a[0x200], 1); // the ability's type
    EXPECT_EQ(a[0x200 + 56], 9);
    EXPECT_EQ(a[0x411], 2);

    SItmFile cut;
    // An item without abilities or blocks is 0x72 bytes long, so this cut drops just the last one,
    // the high byte of the equipping count at 0x70.
    cut.nCutTo = 0x71;
    ASSERT_TRUE(CItmWriter::Build(cut, a, sError));
    EXPECT_EQ(a.size(), 0x71u);

    SItmFile far;
    far.nAbilityOffset = 0xFFFFFFFF; // no abilities: only the offset is written
    ASSERT_TRUE(CItmWriter::Build(far, a, sError));
    EXPECT_EQ(a.size(), 0x72u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x64), 0xFFFFFFFFu);

    // Now there is an ability to place at that offset, and its 56 bytes would run past what a
    // 32-bit offset can reach, so the build is refused.
    far.aAbilities.resize(1);
    EXPECT_FALSE(CItmWriter::Build(far, a, sError));
    SItmFile longName;
    longName.sGroundIcon = "NINECHARS";
    EXPECT_FALSE(CItmWriter::Build(longName, a, sError));
    SItmFile badSignature;
    // The signature ends in V1 and two spaces; a version without that padding is refused.
    badSignature.sVersion = "V1";
    EXPECT_FALSE(CItmWriter::Build(badSignature, a, sError));
}

// Spells share the item layout, with casting blocks in place of equipping blocks and abilities of
// 40 bytes instead of 56: 114 + 40 + 144 = 298 bytes here.
TEST(CItmWriterTest, SpellHeaderAbilitiesThenCastingAndAbilityRuns)
{
    SSplFile spell;
    spell.nName = 7;
    spell.sCompletionSound = "DMDONE";
    spell.nFlags = 0x20;
    spell.nSpellType = 2;
    spell.nExclusionFlags = 0x44;
    spell.nCastingGraphics = 3;
    spell.nSchool = 4;
    spell.nSecondaryType = 5;
    spell.nLevel = 6;
    spell.sIcon = "DMICON";
    spell.nDescription = 8;
    spell.nUnread6E = 9;
    spell.aCasting = { Marked(1), Marked(2) };
    SSplAbility a;
    a.nDword00 = 0xAABBCCDD;
    a.sIcon = "DMAB";
    a.nTargetType = 1;
    a.nByte0D = 0xD0;
    a.nRange = 30;
    a.nMinCasterLevel = 5;
    a.nCastingSpeed = 4;
    a.nProjectileType = 11;
    a.aEffects = { Marked(3) };
    spell.aAbilities = { a };
    // A patch inside the image replaces a byte in place, so the size checked below does not
    // change.
    spell.aPatches = { { 0x28, { 0xEE } } };

    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CSplWriter::Write(spell, out, sError)) << sError;
    const BYTE* p = out.Data();
    ASSERT_EQ(out.Size(), 0x72u + 40 + 3 * 48);
    EXPECT_EQ(memcmp(p, "SPL V1  ", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x08), 7u);
    EXPECT_EQ(memcmp(p + 0x10, "DMDONE\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x18), 0x20u);
    EXPECT_EQ(ReadUint16LE(p + 0x1C), 2);
    EXPECT_EQ(ReadUint32LE(p + 0x1E), 0x44u);
    EXPECT_EQ(ReadUint16LE(p + 0x22), 3);
    // School and secondary type are single bytes at odd offsets, while the casting graphics before
    // them take two bytes at 0x22.
    EXPECT_EQ(p[0x25], 4);
    EXPECT_EQ(p[0x27], 5);
    EXPECT_EQ(p[0x28], 0xEE);
    EXPECT_EQ(ReadUint16LE(p + 0x34), 6);
    EXPECT_EQ(memcmp(p + 0x3A, "DMICON\0\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x50), 8u);
    EXPECT_EQ(ReadUint32LE(p + 0x64), 0x72u);
    EXPECT_EQ(ReadUint16LE(p + 0x68), 1);
    EXPECT_EQ(ReadUint32LE(p + 0x6A), 0x72u + 40);
    EXPECT_EQ(ReadUint16LE(p + 0x6E), 9);
    EXPECT_EQ(ReadUint16LE(p + 0x70), 2);
    const BYTE* q = p + 0x72;
    EXPECT_EQ(ReadUint32LE(q), 0xAABBCCDDu);
    EXPECT_EQ(memcmp(q + 0x04, "DMAB\0\0\0\0", 8), 0);
    EXPECT_EQ(q[0x0C], 1);
    EXPECT_EQ(q[0x0D], 0xD0);
    EXPECT_EQ(ReadUint16LE(q + 0x0E), 30);
    EXPECT_EQ(ReadUint16LE(q + 0x10), 5);
    EXPECT_EQ(ReadUint16LE(q + 0x12), 4);
    EXPECT_EQ(ReadUint16LE(q + 0x1E), 1);
    // The ability's run starts at index 2 because the casting blocks hold 0 and 1. Its block is
    // therefore at 0x72 + 40 + 2 * 48.
    EXPECT_EQ(ReadUint16LE(q + 0x20), 2);
    EXPECT_EQ(ReadUint16LE(q + 0x26), 11);
    EXPECT_EQ(p[0x72 + 40 + 2 * 48], 3);
}

// The record is 8 bytes of name, 2 of wear, three 2-byte use counts and 4 of flags, 20 in all. The
// wear of 300 is 0x012C and is stored as 2C 01.
TEST(CItmWriterTest, CreatureItemRecord)
{
    SCreItem item;
    item.sName = "DMSWORD";
    item.nWear = 300;
    item.aUseCount[0] = 1;
    item.aUseCount[1] = 2;
    item.aUseCount[2] = 3;
    item.nFlags = 5;
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CCreItemWriter::Write(item, out, sError)) << sError;
    const BYTE aExpected[20]
        = { 'D', 'M', 'S', 'W', 'O', 'R', 'D', 0, 0x2C, 0x01, 1, 0, 2, 0, 3, 0, 5, 0, 0, 0 };
    ASSERT_EQ(out.Size(), 20u);
    EXPECT_EQ(memcmp(out.Data(), aExpected, 20), 0);
    item.sName = "TOOLONGNAME";
    EXPECT_FALSE(CCreItemWriter::Write(item, out, sError));
}
