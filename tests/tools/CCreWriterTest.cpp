/*
 * Checks a writer and a reader of creature records against fixed byte offsets, chosen section
 * placements and input that must be refused. Full() supplies one known creature and Write() turns
 * it into bytes; the tests change single members of a fresh copy and look at what moved. The last
 * test sends written bytes through the reader and writes the result again, so writer and reader
 * are held to the same layout. The expected offsets and sizes follow from the record counts in
 * Full(), so a record added there shifts them.
 */
#include "CCreWriter.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// EXPECT_TRUE does not end the test, so the caller gets a buffer even after a failed write. The
// fatal size check in the layout test stops before bytes are read from a short one.
std::vector<BYTE> Write(const CCreWriter::SCreature& cre)
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CCreWriter::WriteToBuffer(cre, a, sError)) << sError;
    return a;
}

// A creature with a record in every section.
CCreWriter::SCreature Full()
{
    CCreWriter::SCreature cre;
    cre.nName = 17;
    cre.nFlags = 0x20001;
    cre.nGold = 55;
    cre.nState = 0x800;
    // Current and maximum hit points share the DWORD at 0x024: -3 is 0xFFFD in the low half and 40
    // is 0x0028 in the high half, hence the expected 0x0028FFFD.
    cre.nHitPoints = -3;
    cre.nMaxHitPoints = 40;
    cre.nAnimationId = 0x6215;
    cre.aColors[0] = 9;
    cre.aColors[6] = 201;
    // Version 1 goes with effects of 264 bytes. The refusal cases below show that 48 bytes with
    // version 1, and 264 bytes with version 0, are not written.
    cre.nEffectVersion = 1;
    cre.sSmallPortrait = "DMSMALL";
    cre.aLevels[0] = 4;
    cre.aAbilities[5] = 16;
    // The kit is stored with its 16-bit halves swapped: 0x40000001 is read back at 0x244 as
    // 0x00014000.
    cre.nKit = 0x40000001u;
    cre.aScripts[0] = "DMSCR0";
    // Eight characters fill the field with no terminating zero, while the six of DMSCR0 are padded
    // with two zeros. Nine characters are refused.
    cre.aScripts[4] = "DMSCRIPT";
    cre.nEnemyAlly = 2;
    cre.nClass = 5;
    cre.aSpecifiers[2] = 7;
    cre.nAlignment = 0x11;
    cre.nInstance = 0x1234;
    cre.sScriptName = std::string(32, 'n');
    cre.sDialog = "DMTALK";
    cre.aKnownSpells = { CCreWriter::KnownSpell("SPWI101", 0, 1), CCreWriter::KnownSpell("SPPR101", 0, 0) };
    cre.aMemorizationLevels = { CCreWriter::Memorization(0, 2, 2, 1, 0, 2) };
    cre.aMemorizedSpells = { CCreWriter::MemorizedSpell("SPWI101", 1), CCreWriter::MemorizedSpell("SPWI101", 0) };
    cre.aItems = { { "DMSWORD", 0, { 1, 0, 0 }, 1 }, { "DMHELM", 3, { 0, 0, 0 }, 0 } };
    // Slots hold indexes into aItems, so slot 0 names the helmet and slot 9 the sword. Slot 38 is
    // set because its default is 1000, not the -1 seen in an untouched slot 1.
    cre.aSlots[0] = 1;
    cre.aSlots[9] = 0;
    cre.aSlots[38] = 0;
    cre.aEffects = { std::vector<BYTE>(264, 0x5A) };
    return cre;
}

} // namespace

// The writer's order without gaps: every field at its offset, the sections after the header in
// order, empty sections with offset and count 0, the slot table always present.
TEST(CCreWriterTest, TheWritersLayout)
{
    const std::vector<BYTE> a = Write(Full());
    // The sum is 1172 bytes: sections start at 724, 748, 764, 788 (the slot table), 868 (items)
    // and 908 (effects), and the last effect byte is at 1171.
    ASSERT_EQ(a.size(), 724u + 2 * 12 + 16 + 2 * 12 + 80 + 2 * 20 + 264);
    const BYTE* p = a.data();
    EXPECT_EQ(memcmp(p, "CRE V1.0", 8), 0);
    struct SField {
        DWORD nOffset;
        DWORD nValue;
    };
    // From 0x2A0 on the header holds an offset and a count for a section, except that the slot
    // table at 0x2B8 has an offset and no count. The value at 0x00C is a default, since Full()
    // does not set it.
    const SField fields[] = { { 0x008, 17 }, { 0x00C, 0xFFFFFFFFu }, { 0x010, 0x20001 }, { 0x01C, 55 },
        { 0x020, 0x800 }, { 0x024, 0x0028FFFDu }, { 0x028, 0x6215 }, { 0x244, 0x00014000u }, { 0x27C, 0x1234 },
        { 0x2A0, 724 }, { 0x2A4, 2 }, { 0x2A8, 748 }, { 0x2AC, 1 }, { 0x2B0, 764 }, { 0x2B4, 2 }, { 0x2B8, 788 },
        { 0x2BC, 868 }, { 0x2C0, 2 }, { 0x2C4, 908 }, { 0x2C8, 1 } };
    for (const SField& f : fields) {
        EXPECT_EQ(ReadUint32LE(p + f.nOffset), f.nValue) << std::hex << f.nOffset;
    }
    EXPECT_EQ(p[0x02C], 9);
    EXPECT_EQ(p[0x032], 201);
    EXPECT_EQ(p[0x033], 1);
    EXPECT_EQ(memcmp(p + 0x034, "DMSMALL\0", 8), 0);
    EXPECT_EQ(p[0x234], 4);
    EXPECT_EQ(p[0x23D], 16);
    EXPECT_EQ(memcmp(p + 0x248, "DMSCR0\0\0", 8), 0);
    EXPECT_EQ(memcmp(p + 0x268, "DMSCRIPT", 8), 0);
    EXPECT_EQ(p[0x270], 2);
    EXPECT_EQ(p[0x273], 5);
    EXPECT_EQ(p[0x278], 7);
    EXPECT_EQ(p[0x27B], 0x11);
    EXPECT_EQ(memcmp(p + 0x280, std::string(32, 'n').data(), 32), 0);
    EXPECT_EQ(memcmp(p + 0x2CC, "DMTALK\0\0", 8), 0);
    // Records.
    EXPECT_EQ(memcmp(p + 724, "SPWI101\0", 8), 0);
    EXPECT_EQ(ReadUint16LE(p + 724 + 10), 1);
    EXPECT_EQ(ReadUint16LE(p + 748 + 2), 2);
    EXPECT_EQ(ReadUint32LE(p + 748 + 12), 2u);
    EXPECT_EQ(ReadUint16LE(p + 764 + 8), 1);
    EXPECT_EQ(ReadInt16LE(p + 788 + 0), 1);
    EXPECT_EQ(ReadInt16LE(p + 788 + 2 * 9), 0);
    EXPECT_EQ(ReadInt16LE(p + 788 + 2 * 38), 0);
    EXPECT_EQ(memcmp(p + 868 + 20, "DMHELM\0\0", 8), 0);
    EXPECT_EQ(p[908 + 263], 0x5A);

    // Nothing but the header and the slot table.
    const std::vector<BYTE> b = Write(CCreWriter::SCreature());
    ASSERT_EQ(b.size(), 804u);
    // Walks the eleven DWORDs from 0x2A0 to 0x2C8. With no records, 0x2B8 alone is set, to 724,
    // where the 80-byte slot table ends the 804-byte file.
    for (DWORD nField = 0x2A0; nField < 0x2CC; nField += 4) {
        EXPECT_EQ(ReadUint32LE(b.data() + nField), nField == 0x2B8 ? 724u : 0u) << std::hex << nField;
    }
    EXPECT_EQ(ReadInt16LE(b.data() + 724 + 2 * 38), 1000);
}

// Chosen offsets (gaps and overlaps), header fields that lie, a cut or padded file, a raw base
// record and patches; what cannot be written is refused.
TEST(CCreWriterTest, ChosenOffsetsAndRawMode)
{
    CCreWriter::SCreature cre = Full();
    // The effect at 2000 ends the file at 2264. The sections without a chosen offset close up from
    // 724 and end at 884, so byte 1500 lies between the known spells, which end at 1024, and the
    // effects.
    cre.aPlacement[CCreWriter::SECTION_EFFECTS].nOffset = 2000;
    cre.aPlacement[CCreWriter::SECTION_KNOWN_SPELLS].nOffset = 1000;
    cre.aPlacement[CCreWriter::SECTION_MEMORIZED_SPELLS].nCountField = 0xFFFFFFFF;
    cre.aPlacement[CCreWriter::SECTION_ITEMS].nOffsetField = 0xFFFFFFF0u;
    std::vector<BYTE> a = Write(cre);
    ASSERT_EQ(a.size(), 2264u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2C4), 2000u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2A0), 1000u);
    EXPECT_EQ(memcmp(a.data() + 1000, "SPWI101\0", 8), 0);
    // The others keep the writer's order, starting after the header.
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2A8), 724u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2B4), 0xFFFFFFFFu);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2BC), 0xFFFFFFF0u);
    EXPECT_EQ(a[1500], 0); // a gap is zeros

    // Overlapping sections: the later one wins.
    CCreWriter::SCreature overlap = Full();
    // Known spells start at 724 too. Slot 1 covers bytes 726 and 727, which would read "WI" from
    // SPWI101 if the slot table were not written after them.
    overlap.aPlacement[CCreWriter::SECTION_SLOT_TABLE].nOffset = 724;
    a = Write(overlap);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2B8), 724u);
    EXPECT_EQ(ReadInt16LE(a.data() + 724 + 2), -1);

    CCreWriter::SCreature sized = Full();
    // The natural size is 1172, so 100 cuts inside the header, 724 cuts right after it and 5000
    // pads the file.
    for (LONGLONG nSize : { 100LL, 724LL, 5000LL }) {
        sized.nFileSize = nSize;
        EXPECT_EQ(Write(sized).size(), static_cast<size_t>(nSize));
    }

    CCreWriter::SCreature raw;
    // The raw record goes in after the 8-byte signature, so its 616 bytes cover 0x008 to 0x26F and
    // the next byte, 0x270, stays zero.
    raw.aBaseRecord.assign(616, 0x33);
    raw.nGold = 99; // not used in raw mode
    raw.aPatches.push_back({ 0x2C8, { 0xFF, 0xFF, 0xFF, 0xFF } });
    a = Write(raw);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x01C), 0x33333333u);
    EXPECT_EQ(ReadUint32LE(a.data() + 0x2C8), 0xFFFFFFFFu);
    EXPECT_EQ(a[0x26F], 0x33);
    EXPECT_EQ(a[0x270], 0);

    struct SBad {
        const char* szCase;
        void (*make)(CCreWriter::SCreature&);
    };
    // Each case breaks one rule on an otherwise writable creature. The section case fails because
    // 0xFFFFFFF0 plus 40 bytes of items passes 32 bits; the patch case because 1200 lies beyond
    // the 1172 bytes written.
    const SBad bad[] = {
        { "48-byte effect with version 1", [](CCreWriter::SCreature& c) { c.aEffects = { std::vector<BYTE>(48) }; } },
        { "264-byte effect with version 0",
            [](CCreWriter::SCreature& c) {
                c.nEffectVersion = 0;
                c.aEffects = { std::vector<BYTE>(264) };
            } },
        { "known spell of 11 bytes", [](CCreWriter::SCreature& c) { c.aKnownSpells = { std::vector<BYTE>(11) }; } },
        { "long name", [](CCreWriter::SCreature& c) { c.sDialog = "NINECHARS"; } },
        { "base record of 615 bytes", [](CCreWriter::SCreature& c) { c.aBaseRecord.assign(615, 0); } },
        { "section past 32 bits",
            [](CCreWriter::SCreature& c) { c.aPlacement[CCreWriter::SECTION_ITEMS].nOffset = 0xFFFFFFF0LL; } },
        { "patch past the end", [](CCreWriter::SCreature& c) { c.aPatches.push_back({ 1200, { 1, 2 } }); } },
    };
    for (const SBad& b : bad) {
        CCreWriter::SCreature c = Full();
        b.make(c);
        std::vector<BYTE> out;
        std::string sError;
        EXPECT_FALSE(CCreWriter::WriteToBuffer(c, out, sError)) << b.szCase;
        EXPECT_FALSE(sError.empty()) << b.szCase;
    }
}

// Reading a file back and writing the result gives the same bytes, for the writer's layout, for
// chosen offsets and for stray header fields of empty sections; the named fields come back too.
// Short files, wrong signatures and sections outside the file are refused.
TEST(CCreWriterTest, RoundTrip)
{
    CCreWriter::SCreature moved = Full();
    moved.aPlacement[CCreWriter::SECTION_ITEMS].nOffset = 3000;
    moved.aPlacement[CCreWriter::SECTION_MEMORIZATION].nOffset = 1400;
    CCreWriter::SCreature stray;
    // The effects section stays empty but its offset field is not zero, and the file has 96 bytes
    // after the 804 in use. The reader must keep both, or the second write would differ.
    stray.aPlacement[CCreWriter::SECTION_EFFECTS].nOffsetField = 4321;
    stray.nFileSize = 900;
    for (const CCreWriter::SCreature& cre : { Full(), moved, stray }) {
        const std::vector<BYTE> a = Write(cre);
        CCreWriter::SCreature back;
        std::string sError;
        ASSERT_TRUE(CCreWriter::ReadFromBuffer(a.data(), static_cast<DWORD>(a.size()), back, sError)) << sError;
        EXPECT_EQ(Write(back), a);
        EXPECT_EQ(back.nAnimationId, cre.nAnimationId);
        EXPECT_EQ(back.nKit, cre.nKit);
        EXPECT_EQ(back.nHitPoints, cre.nHitPoints);
        EXPECT_EQ(back.aScripts[4], cre.aScripts[4]);
        EXPECT_EQ(back.sScriptName, cre.sScriptName);
        EXPECT_EQ(back.aItems.size(), cre.aItems.size());
        EXPECT_EQ(back.aKnownSpells, cre.aKnownSpells);
        EXPECT_EQ(back.aEffects, cre.aEffects);
        EXPECT_EQ(back.aSlots[38], cre.aSlots[38]);
    }

    std::vector<BYTE> a = Write(Full());
    CCreWriter::SCreature back;
    std::string sError;
    // One byte less than the 724-byte header.
    EXPECT_FALSE(CCreWriter::ReadFromBuffer(a.data(), 723, back, sError));
    std::vector<BYTE> wrong = a;
    wrong[7] = '1';
    EXPECT_FALSE(CCreWriter::ReadFromBuffer(wrong.data(), static_cast<DWORD>(wrong.size()), back, sError));
    for (DWORD nField : { 0x2A4u, 0x2C0u, 0x2C8u }) {
        std::vector<BYTE> outside = a;
        // The count is picked so that a 32-bit product wraps: 0x80000000 times 12, 20 or 264 is 0
        // modulo 2^32. A size check done in 32 bits would see an empty section and accept the
        // file.
        WriteUint32LE(outside.data() + nField, 0x80000000u);
        EXPECT_FALSE(CCreWriter::ReadFromBuffer(outside.data(), static_cast<DWORD>(outside.size()), back, sError))
            << std::hex << nField;
    }
}
