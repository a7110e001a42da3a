/*
 * Builds small game records in memory, writes them and compares the bytes at fixed offsets. The
 * first test lets the writer derive table offsets and counts from the party, creature and variable
 * lists; the second sets those numbers by hand and expects them back unchanged, even where they
 * contradict the contents. A change to the size of any table moves everything behind it, so the
 * expected positions are built up from one another.
 */
#include "CGameRecordWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

// Every field the character import reads lands at its offset; the tables follow in a fixed order.
TEST(CGameRecordWriterTest, HeaderPartyCreaturesAndGlobalsAtTheirOffsets)
{
    CGameRecordWriter::SGame game;
    CGameRecordWriter::SPartyMember m;
    m.nFlags = 0x801;
    m.sResRef = "DMHERO1";
    for (int k = 0; k < 4; k++) {
        // Each array gets its own range of values, so swapped arrays or a shifted index would show
        // up in the checks.
        m.aQuickWeaponSlots[k] = static_cast<WORD>(35 + k);
        m.aQuickWeaponAbilities[k] = static_cast<WORD>(k);
    }
    m.aQuickSpells[0] = "DMSPELL";
    // Entry 1 stays unset on purpose, to show that a gap keeps its place.
    m.aQuickSpells[2] = "DMSPEL3";
    for (int k = 0; k < 3; k++) {
        m.aQuickItemSlots[k] = static_cast<WORD>(15 + k);
        m.aQuickItemAbilities[k] = static_cast<WORD>(10 + k);
    }
    m.sName = "Dmhero";
    m.aCreature = { 'C', 'R', 'E', ' ', 'V', '1', '.', '0', 9 };
    game.aParty = { m, m };
    // The second creature has another length than the first (2 bytes against 9), so its offset and
    // size can't be right by accident.
    game.aParty[1].aCreature = { 1, 2 };
    game.aGlobals.resize(1);
    game.aGlobals[0].sName = std::string(40, 'G'); // cut to 32 bytes
    game.aGlobals[0].wData1 = 0x1122;
    game.aGlobals[0].wData2 = 0x3344;
    game.aGlobals[0].dwData = 0x55667788;
    game.aGlobals[0].nValue = -2;
    game.aGlobals[0].dValue = 1.5;
    game.aGlobals[0].sString = "DMTEXT";

    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CGameRecordWriter::Write(game, out, sError)) << sError;
    const BYTE* p = out.Data();
    const DWORD nParty = 180;
    // Two party records of 352 bytes: 180 + 704 = 884.
    const DWORD nCreatures = nParty + 2 * 352;
    // The creatures are packed without padding: 884 + 9 + 2 = 895.
    const DWORD nGlobals = nCreatures + 9 + 2;
    ASSERT_EQ(out.Size(), nGlobals + 84 + 400); // the familiar block follows the variables
    EXPECT_EQ(std::memcmp(p, "GAMEV2.1", 8), 0);
    EXPECT_EQ(ReadUint32LE(p + 0x20), nParty);
    EXPECT_EQ(ReadUint32LE(p + 0x24), 2u);
    EXPECT_EQ(ReadUint32LE(p + 0x38), nGlobals);
    EXPECT_EQ(ReadUint32LE(p + 0x3C), 1u);

    const BYTE* r = p + nParty;
    EXPECT_EQ(ReadUint16LE(r), 0x801);
    EXPECT_EQ(ReadUint32LE(r + 4), nCreatures);
    EXPECT_EQ(ReadUint32LE(r + 8), 9u);
    EXPECT_EQ(std::memcmp(r + 12, "DMHERO1\0", 8), 0);
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(ReadUint16LE(r + 140 + 2 * k), 35 + k);
        EXPECT_EQ(ReadUint16LE(r + 148 + 2 * k), k);
    }
    // Three eight-byte names in a row; the unset middle one is written as eight zeros.
    EXPECT_EQ(std::memcmp(r + 156, "DMSPELL\0\0\0\0\0\0\0\0\0DMSPEL3\0", 24), 0);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(ReadUint16LE(r + 180 + 2 * k), 15 + k);
        EXPECT_EQ(ReadUint16LE(r + 186 + 2 * k), 10 + k);
    }
    EXPECT_EQ(std::memcmp(r + 192, "Dmhero\0", 7), 0);
    EXPECT_EQ(std::memcmp(p + nCreatures, "CRE V1.0\x09", 9), 0);
    // The second creature starts right behind the first, at 884 + 9 = 893.
    EXPECT_EQ(ReadUint32LE(r + 352 + 4), nCreatures + 9);
    EXPECT_EQ(ReadUint32LE(r + 352 + 8), 2u);

    const BYTE* g = p + nGlobals;
    // All 32 bytes are letters, so a name cut to fit has no terminating zero.
    EXPECT_EQ(std::memcmp(g, std::string(32, 'G').data(), 32), 0);
    EXPECT_EQ(ReadUint16LE(g + 32), 0x1122);
    EXPECT_EQ(ReadUint16LE(g + 34), 0x3344);
    EXPECT_EQ(ReadUint32LE(g + 36), 0x55667788u);
    EXPECT_EQ(ReadInt32LE(g + 40), -2);
    // The double starts at offset 44; this is its upper half, as 1.5 is 0x3FF8000000000000 and the
    // low half comes first.
    EXPECT_EQ(ReadUint32LE(g + 48), 0x3FF80000u); // 1.5
    EXPECT_EQ(std::memcmp(g + 52, "DMTEXT\0", 7), 0);
}

// Explicit values win over derived ones, which allows records whose header disagrees with their
// contents.
TEST(CGameRecordWriterTest, OverridesAndPatchesReplaceWhatIsWritten)
{
    CGameRecordWriter::SGame game;
    game.sSignature = "GAMF";
    // Shorter than its four-byte field, so it is padded with spaces rather than zeros.
    game.sVersion = "V3";
    game.aParty.resize(1);
    game.aParty[0].nCreatureOffset = 0xFFFFFFF0u;
    game.aParty[0].nCreatureSize = 7;
    // Only one party record exists; the count is written as given and adds no records, as the size
    // check below shows.
    game.nPartyCount = 1000;
    game.nPartyOffset = 4;
    game.nGlobalOffset = 5;
    game.nGlobalCount = 6;
    game.nTrailing = 10;
    game.aPatches.push_back({ 0x40, { 0xAB, 0xCD } });
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CGameRecordWriter::WriteToBuffer(game, a, sError)) << sError;
    // 942 bytes in all, with nothing added for the creature size of 7 or the 6 variables that are
    // only claimed.
    ASSERT_EQ(a.size(), 180u + 352u + 400u + 10u);
    EXPECT_EQ(std::memcmp(a.data(), "GAMFV3  ", 8), 0);
    EXPECT_EQ(ReadUint32LE(&a[0x20]), 4u);
    EXPECT_EQ(ReadUint32LE(&a[0x24]), 1000u);
    EXPECT_EQ(ReadUint32LE(&a[0x38]), 5u);
    EXPECT_EQ(ReadUint32LE(&a[0x3C]), 6u);
    EXPECT_EQ(ReadUint32LE(&a[180 + 4]), 0xFFFFFFF0u);
    EXPECT_EQ(ReadUint32LE(&a[180 + 8]), 7u);
    EXPECT_EQ(a[0x40], 0xAB);
    EXPECT_EQ(a[0x41], 0xCD);

    // 941 + 2 = 943, against a size of 942.
    game.aPatches.push_back({ 941, { 1, 2 } }); // ends one byte past the file
    EXPECT_FALSE(CGameRecordWriter::WriteToBuffer(game, a, sError));
}
