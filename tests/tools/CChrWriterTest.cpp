/*
 * Checks the character file in both directions: fields to bytes with WriteToBuffer and Write, and
 * bytes to fields with ReadFromBuffer. A file is a 100-byte header followed by a creature image,
 * which CCreWriter produces and which counts its own offsets from its first byte. The header is
 * built from separate fields or, when aHeader is filled, copied from 92 raw bytes after the
 * signature. ChrWriterFull supplies the rich sample shared by the layout and round-trip tests.
 */
#include "CChrWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes a character that is expected to be valid. A refusal is reported with its error text, but
// the function still returns the buffer, so callers that index into it assert its size first or
// rely on the write having worked.
std::vector<BYTE> ChrWriterWrite(const CChrWriter::SCharacter& chr)
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CChrWriter::WriteToBuffer(chr, a, sError)) << sError;
    return a;
}

// A character with a record in every section of its creature image and every header field set.
CChrWriter::SCharacter ChrWriterFull()
{
    CChrWriter::SCharacter chr;
    chr.sSignature = "CHR V2.1";
    chr.sName = "Quillan";
    // Only some quick slots are set, so the layout test can also see what the untouched ones
    // become: 0xFFFF for a slot and 0 for an ability.
    chr.aQuickWeaponSlots[0] = 9;
    chr.aQuickWeaponAbilities[0] = 1;
    chr.aQuickSpells[1] = "SPWI101";
    chr.aQuickItemSlots[2] = 15;
    chr.aQuickItemAbilities[2] = 2;
    CCreWriter::SCreature& cre = chr.creature;
    cre.nXP = 123456;
    cre.nEffectVersion = 1;
    cre.sLargePortrait = "QUILL";
    cre.aLevels[0] = 7;
    cre.aAbilities[0] = 18;
    cre.nKit = 0x40010000u;
    cre.nRace = 2;
    cre.nClass = 13;
    cre.nAlignment = 0x32;
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPWI201", 1, 1) };
    cre.aMemorizationLevels = { CCreWriter::Memorization(0, 1, 1, 1, 0, 1) };
    cre.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1) };
    cre.aItems = { { "QSWORD", 0, { 0, 0, 0 }, 1 } };
    // Slot 9 refers to the item list by index, so 0 means the QSWORD record added just above.
    cre.aSlots[9] = 0;
    cre.aEffects = { std::vector<BYTE>(264, 0x3C) };
    // A patch overwrites bytes of the finished image at the given offset: 14 lands at 0x52 and 2
    // at 0x53, where the layout test looks for them.
    cre.aPatches = { { 0x52, { 14, 2 } } };
    return chr;
}

} // namespace

// Signature, name, the image's offset and size, the quick slots, and the creature image from byte
// 100 exactly as the creature writer writes it, with its own offsets counted from its start.
TEST(CChrWriterTest, TheWritersLayout)
{
    const CChrWriter::SCharacter chr = ChrWriterFull();
    const std::vector<BYTE> a = ChrWriterWrite(chr);
    std::vector<BYTE> aCreature;
    std::string sError;
    ASSERT_TRUE(CCreWriter::WriteToBuffer(chr.creature, aCreature, sError)) << sError;
    ASSERT_EQ(a.size(), 100 + aCreature.size());
    const BYTE* p = a.data();
    EXPECT_EQ(memcmp(p, "CHR V2.1", 8), 0);
    EXPECT_EQ(memcmp(p + 8, "Quillan\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x28), 100u);
    EXPECT_EQ(ReadUint32LE(p + 0x2C), aCreature.size());
    // Pairs of header offset and expected 16-bit value. Array elements are two bytes apart, so
    // quick item slot 2 is at 0x58 + 2 * 2 = 0x5C and its ability at 0x5E + 4 = 0x62.
    const WORD aWords[][2] = { { 0x30, 9 }, { 0x32, 0xFFFF }, { 0x36, 0xFFFF }, { 0x38, 1 }, { 0x3A, 0 },
        { 0x58, 0xFFFF }, { 0x5C, 15 }, { 0x5E, 0 }, { 0x62, 2 } };
    for (const auto& w : aWords) {
        EXPECT_EQ(ReadUint16LE(p + w[0]), w[1]) << std::hex << w[0];
    }
    // Three names of eight bytes each: the first and third are empty and the second is SPWI101
    // with one zero after it.
    EXPECT_EQ(memcmp(p + 0x40, "\0\0\0\0\0\0\0\0SPWI101\0\0\0\0\0\0\0\0\0", 24), 0);
    EXPECT_EQ(memcmp(p + 100, aCreature.data(), aCreature.size()), 0);
    // The creature image's fields as a reader of the character file finds them.
    const BYTE* img = p + 100;
    EXPECT_EQ(memcmp(img, "CRE V1.0", 8), 0);
    EXPECT_EQ(ReadUint32LE(img + 0x18), 123456u);
    EXPECT_EQ(img[0x52], 14);
    EXPECT_EQ(img[0x53], 2);
    EXPECT_EQ(img[0x273], 13);
    // The upper half of the kit value is stored first: 0x40010000 gives the word 0x4001 at 0x244.
    EXPECT_EQ(ReadUint16LE(img + 0x244), 0x4001);
    EXPECT_EQ(ReadUint32LE(img + 0x2A0), 724u);
    EXPECT_EQ(ReadUint32LE(img + 0x2A4), 2u);
    // Known spells take 12 bytes each, so the second record begins 12 bytes after the offset
    // stored at 0x2A0. That offset is relative to img and not to the file.
    EXPECT_EQ(memcmp(img + ReadUint32LE(img + 0x2A0) + 12, "SPWI201\0", 8), 0);
    EXPECT_EQ(ReadUint32LE(img + 0x2C0), 1u);
    EXPECT_EQ(memcmp(img + ReadUint32LE(img + 0x2BC), "QSWORD\0\0", 8), 0);
    // In an item record the flags follow the 8-byte name, a 16-bit field and three 16-bit charges:
    // 8 + 2 + 6 = 16.
    EXPECT_EQ(ReadUint32LE(img + ReadUint32LE(img + 0x2BC) + 16), 1u);
    EXPECT_EQ(ReadUint32LE(img + 0x2C8), 1u);

    CWriteStream out;
    ASSERT_TRUE(CChrWriter::Write(chr, out, sError)) << sError;
    EXPECT_EQ(out.Buffer(), a);
}

// The damaged forms a reader must take or refuse: any 8 signature bytes, a raw header, offset and
// size fields that disagree with the image; and what the writer itself refuses.
TEST(CChrWriterTest, RawFieldsAndRefusals)
{
    CChrWriter::SCharacter chr;
    // The length is passed explicitly because the text contains zero bytes; without it the string
    // would end after the V.
    chr.sSignature = std::string("CHR V\0\0\0", 8);
    // 32 letters fill the name field completely, so no closing zero is stored and the last letter
    // is at byte 8 + 31.
    chr.sName = std::string(32, 'n');
    // The two fields change only the numbers stored in the header. The image stays at byte 100, as
    // the check for its signature there shows.
    chr.nCreatureOffsetField = 120;
    chr.nCreatureSizeField = 0xFFFFFFFFll;
    std::vector<BYTE> a = ChrWriterWrite(chr);
    ASSERT_EQ(a.size(), 100u + CCreWriter::HEADER_SIZE + CCreWriter::SLOT_TABLE_SIZE);
    EXPECT_EQ(memcmp(a.data(), "CHR V\0\0\0", 8), 0);
    EXPECT_EQ(a[8 + 31], 'n');
    EXPECT_EQ(ReadUint32LE(a.data() + 0x28), 120u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2C), 0xFFFFFFFFu);
    EXPECT_EQ(memcmp(a.data() + 100, "CRE V1.0", 8), 0);

    CChrWriter::SCharacter raw;
    raw.sSignature = "CHR V1.0";
    raw.sName = "unused";
    // 92 raw bytes cover everything from byte 8 to byte 99. They replace all the header fields, so
    // the name set above is not written.
    raw.aHeader.assign(92, 0xA5);
    a = ChrWriterWrite(raw);
    EXPECT_EQ(memcmp(a.data(), "CHR V1.0", 8), 0);
    EXPECT_EQ(std::vector<BYTE>(a.begin() + 8, a.begin() + 100), raw.aHeader);

    struct SCase {
        const char* pszWhat;
        void (*pChange)(CChrWriter::SCharacter&);
    };
    // Each entry makes one change to a default character, one step past a limit: 9 bytes for an
    // 8-byte field, 33 for the name, 91 for the raw header. The size field is wider than 32 bits
    // in memory, which is how 0x100000000 can be given and refused. The last entry shows that a
    // refusal by the creature writer is passed on.
    const SCase cases[] = {
        { "signature of 9 bytes", [](CChrWriter::SCharacter& c) { c.sSignature = "CHR V2.0x"; } },
        { "name of 33", [](CChrWriter::SCharacter& c) { c.sName = std::string(33, 'a'); } },
        { "quick spell of 9", [](CChrWriter::SCharacter& c) { c.aQuickSpells[0] = "SPWI10123"; } },
        { "raw header of 91", [](CChrWriter::SCharacter& c) { c.aHeader.assign(91, 0); } },
        { "size field past 32 bits", [](CChrWriter::SCharacter& c) { c.nCreatureSizeField = 0x100000000ll; } },
        { "creature portrait of 9", [](CChrWriter::SCharacter& c) { c.creature.sLargePortrait = "PORTRAIT9"; } },
    };
    for (const SCase& c : cases) {
        CChrWriter::SCharacter bad;
        c.pChange(bad);
        std::vector<BYTE> aOut;
        std::string sError;
        EXPECT_FALSE(CChrWriter::WriteToBuffer(bad, aOut, sError)) << c.pszWhat;
        EXPECT_FALSE(sError.empty()) << c.pszWhat;
    }
}

// Reading a file back and writing the result gives the same bytes, for the writer's layout and for
// a raw header; the fields come back as written. Files shorter than the header, and creature images
// the creature reader refuses, are refused.
TEST(CChrWriterTest, RoundTrip)
{
    CChrWriter::SCharacter raw = ChrWriterFull();
    raw.sSignature = "CHR V1.0";
    raw.aHeader.assign(92, 0);
    // Marks the first and last raw byte, file bytes 8 and 99, so that a shifted or shortened copy
    // would show. The rest is zero, including the offset and size fields, yet the reader must
    // still find the image at byte 100.
    raw.aHeader[0] = 'Z';
    raw.aHeader[91] = 0x77;
    for (const CChrWriter::SCharacter& chr : { ChrWriterFull(), raw }) {
        const std::vector<BYTE> a = ChrWriterWrite(chr);
        CChrWriter::SCharacter back;
        std::string sError;
        ASSERT_TRUE(CChrWriter::ReadFromBuffer(a.data(), static_cast<DWORD>(a.size()), back, sError)) << sError;
        EXPECT_EQ(back.sSignature, chr.sSignature);
        EXPECT_EQ(back.creature.nXP, 123456u);
        EXPECT_EQ(back.creature.aKnownSpells, chr.creature.aKnownSpells);
        ASSERT_EQ(back.creature.aItems.size(), 1u);
        EXPECT_EQ(back.creature.aItems[0].sName, "QSWORD");
        // Writing the character just read is the strongest check, since it also covers the fields
        // that are not compared one by one.
        EXPECT_EQ(ChrWriterWrite(back), a);
    }
    const std::vector<BYTE> a = ChrWriterWrite(ChrWriterFull());
    CChrWriter::SCharacter back;
    std::string sError;
    ASSERT_TRUE(CChrWriter::ReadFromBuffer(a.data(), static_cast<DWORD>(a.size()), back, sError));
    EXPECT_EQ(back.sName, "Quillan");
    EXPECT_EQ(back.nCreatureOffsetField, 100);
    EXPECT_EQ(back.aQuickSpells[1], "SPWI101");
    EXPECT_EQ(back.aQuickItemAbilities[2], 2);

    // One byte less than the header, then a full header with one byte less than the 724 of a
    // creature header.
    EXPECT_FALSE(CChrWriter::ReadFromBuffer(a.data(), 99, back, sError));
    EXPECT_FALSE(CChrWriter::ReadFromBuffer(a.data(), 100 + 723, back, sError));
    std::vector<BYTE> wrong = a;
    // Byte 100 is the first letter of the creature signature, so the file header stays valid and
    // the refusal comes from the image.
    wrong[100] = 'X';
    EXPECT_FALSE(CChrWriter::ReadFromBuffer(wrong.data(), static_cast<DWORD>(wrong.size()), back, sError));
}
