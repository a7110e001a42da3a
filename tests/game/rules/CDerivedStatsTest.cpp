// CDerivedStats: the 688-byte block and its stat ids, Reload from a creature header, Clear,
// operator+= with CheckLimits, the class-level operations and GetClassXP.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

#include "CDeathLogFolder.h"
#include "CDerivedStats.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CreHeaderBuilder.h"
#include "RuleSetBuilder.h"
#include "stream/ByteOrder.h"
#include "ForkDeathTests.h"

namespace {

// The last run of LAYOUT ends exactly here: 13 stats of 4 bytes from offset 636 give 636 + 52 =
// 688. A new stat therefore changes this number and the table together.
constexpr DWORD BLOCK = 688;

// The stat table of the wire block, kept here independently of the code: runs of consecutive
// stat ids at consecutive offsets, with their width and signedness.
struct SRun {
    int nFirstId;
    // Inclusive, so a run holds nLastId - nFirstId + 1 stats; a single stat has both ids equal.
    int nLastId;
    DWORD nOffset;
    DWORD nWidth;
    // Matters for two-byte stats, where it decides between sign and zero extension. ValueInBlock
    // ignores it for four-byte ones, which come back as a LONG either way.
    bool bSigned;
};

// Rows are in offset order, so the ids jump about: 68 and 69 sit between 34 and 35, and 188 lies
// before 151. The runs leave two holes, bytes 0 to 3 and 458 to 465, which the coverage test fills
// in as state flags and resource name. Some four-byte runs start at offsets that are not multiples
// of four, such as 194 and 210, so values are read and written bytewise through the LE helpers.
const SRun LAYOUT[] = {
    { 1, 33, 4, 2, true },
    { 34, 34, 70, 2, false },
    { 68, 69, 72, 2, false },
    { 35, 42, 76, 2, true },
    { 43, 47, 92, 4, false },
    { 48, 49, 112, 2, true },
    { 135, 137, 116, 4, true },
    { 50, 57, 128, 2, true },
    { 58, 59, 144, 4, false },
    { 61, 67, 152, 4, false },
    { 70, 70, 180, 4, false },
    { 60, 60, 184, 2, true },
    { 71, 74, 186, 2, true },
    { 75, 76, 194, 4, true },
    { 77, 80, 202, 2, true },
    { 81, 134, 210, 4, true },
    { 138, 145, 426, 4, true },
    { 146, 150, 466, 4, true },
    { 188, 188, 486, 4, true },
    { 151, 151, 490, 2, true },
    { 152, 187, 492, 4, true },
    { 189, 201, 636, 4, true },
};

// The zero defaults carry meaning: a width of 0 marks an id that no run in LAYOUT covers.
struct SStat {
    DWORD nOffset = 0;
    DWORD nWidth = 0;
    bool bSigned = false;
};

// Stat id -> place in the block, from LAYOUT.
std::vector<SStat> StatPlaces()
{
    // Sized so that the stat id is the index. Ids run from 1 to 201, and slot 0 stays empty with
    // width 0.
    std::vector<SStat> aStats(202);
    for (const SRun& run : LAYOUT) {
        for (int nId = run.nFirstId; nId <= run.nLastId; nId++) {
            // The position inside the run times the width is added to the run's start. Stat 7 is
            // the seventh in the run at 4, so it lies at 4 + 6 * 2 = 16; stat 36 lies at 76 + 1 *
            // 2 = 78.
            aStats[nId] = { run.nOffset + (nId - run.nFirstId) * run.nWidth, run.nWidth, run.bSigned };
        }
    }
    return aStats;
}

// The value a stat has in a block, by the table.
LONG ValueInBlock(const std::vector<BYTE>& aBlock, const SStat& stat)
{
    if (stat.nWidth == 2) {
        WORD n = ReadUint16LE(aBlock.data() + stat.nOffset);
        // Bytes FF FF give -1 for a signed stat and 65535 for an unsigned one.
        return stat.bSigned ? static_cast<SHORT>(n) : static_cast<LONG>(n);
    }
    return static_cast<LONG>(ReadUint32LE(aBlock.data() + stat.nOffset));
}

// Gives the tests a value they can compare with ==, which covers the state flags, every stat and
// the resource name at once. Marshal allocates the buffer and the caller owns it, so it is copied
// and then released with delete[].
std::vector<BYTE> MarshalToVector(const CDerivedStats& stats)
{
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    stats.Marshal(&pData, &nSize);
    std::vector<BYTE> aBlock(pData, pData + nSize);
    delete[] pData;
    return aBlock;
}

// Sets one stat by id through the wire block (the test's own table says where it lies).
void SetStat(CDerivedStats& stats, int nId, DWORD nValue)
{
    // Built once and shared by all calls, since the table is constant.
    static const std::vector<SStat> s_aStats = StatPlaces();
    // The whole block is taken out, patched and put back, so the other stats keep their values.
    // The id must be between 1 and 201: slot 0 has width 0, would fall into the four-byte branch
    // and overwrite the state flags at offset 0.
    std::vector<BYTE> aBlock = MarshalToVector(stats);
    const SStat& stat = s_aStats[nId];
    if (stat.nWidth == 2) {
        // Keeps the low 16 bits, so a negative number passed as a DWORD arrives intact: -10 is
        // 0xFFFFFFF6 and is stored as 0xFFF6.
        WriteUint16LE(aBlock.data() + stat.nOffset, static_cast<WORD>(nValue));
    } else {
        WriteUint32LE(aBlock.data() + stat.nOffset, nValue);
    }
    // A fatal assertion leaves only this helper; the calling test carries on after the failure is
    // recorded.
    ASSERT_TRUE(stats.Unmarshal(aBlock.data(), BLOCK));
}

} // namespace

// Counts how many fields claim each byte. A count of 0 would be a hole in the table and 2 an
// overlap, and either would make the other tests compare the wrong bytes.
TEST(CDerivedStatsLayoutTest, TheStatTableCoversTheBlockExactlyOnce)
{
    std::vector<int> aCover(BLOCK, 0);
    for (DWORD i = 0; i < 4; i++) {
        aCover[i]++; // state flags
    }
    for (DWORD i = 458; i < 466; i++) {
        aCover[i]++; // resource name
    }
    std::vector<SStat> aStats = StatPlaces();
    for (int nId = 1; nId <= 201; nId++) {
        // Stops at an id without a run; with width 0 the loop below would simply add nothing, and
        // the hole would show up only as an unclaimed byte.
        ASSERT_NE(aStats[nId].nWidth, 0u) << "stat " << nId << " has no place";
        for (DWORD i = 0; i < aStats[nId].nWidth; i++) {
            aCover[aStats[nId].nOffset + i]++;
        }
    }
    for (DWORD i = 0; i < BLOCK; i++) {
        EXPECT_EQ(aCover[i], 1) << "byte " << i;
    }
}

TEST(CDerivedStatsLayoutTest, UnmarshalThenGetAtOffsetAndMarshalFollowTheTable)
{
    std::vector<BYTE> aBlock(BLOCK);
    for (DWORD i = 0; i < BLOCK; i++) {
        // The factor is odd, so the pattern runs through all 256 byte values before it repeats.
        // Neighbouring bytes differ, and a field read one byte off or with its bytes swapped gives
        // another value.
        aBlock[i] = static_cast<BYTE>(i * 131 + 7);
    }
    // The block is little-endian, so the odd address holds the high byte: stat 7 occupies bytes 16
    // and 17, stat 34 bytes 70 and 71, stat 68 bytes 72 and 73.
    aBlock[17] = 0xF1; // stat 7 (i16) negative
    aBlock[71] = 0x9C; // stat 34 (u16) with its high bit set
    aBlock[73] = 0x80; // stat 68 likewise
    // The resource name: a name as names are stored (upper case, no zero inside).
    memcpy(aBlock.data() + 458, "SPWI101X", 8);

    CDerivedStats stats;
    ASSERT_TRUE(stats.Unmarshal(aBlock.data(), BLOCK));

    std::vector<SStat> aStats = StatPlaces();
    for (int nId = 1; nId <= 201; nId++) {
        // The expected value comes from the raw bytes and the test's table, so a wrong offset,
        // width or sign in GetAtOffset shows up under the stat's id.
        EXPECT_EQ(stats.GetAtOffset(static_cast<SHORT>(nId)), ValueInBlock(aBlock, aStats[nId]))
            << "stat " << nId;
    }
    EXPECT_EQ(stats.GetAtOffset(7), static_cast<SHORT>(ReadUint16LE(aBlock.data() + 16)));
    EXPECT_LT(stats.GetAtOffset(7), 0);
    // Holds only if the value is zero-extended; sign extension would turn 0x9Cxx into a negative
    // number.
    EXPECT_GT(stats.GetAtOffset(34), 0x8000);
    // Ids outside 1 to 201 read as 0 instead of touching memory next to the fields.
    EXPECT_EQ(stats.GetAtOffset(0), 0);
    EXPECT_EQ(stats.GetAtOffset(202), 0);
    EXPECT_EQ(stats.GetAtOffset(-1), 0);
    EXPECT_EQ(stats.m_generalState, ReadUint32LE(aBlock.data()));
    EXPECT_TRUE(stats.m_effectResRef == "SPWI101X");

    EXPECT_EQ(MarshalToVector(stats), aBlock);

    // Marshal into another record reproduces every byte.
    CDerivedStats other;
    ASSERT_TRUE(other.Unmarshal(MarshalToVector(stats).data(), BLOCK));
    EXPECT_EQ(MarshalToVector(other), aBlock);
}

// Unmarshal has to check pointer and size before it stores anything. The record starts with a
// non-default strength so that a partial write or a reset would change the marshalled block.
TEST(CDerivedStatsLayoutTest, AWrongSizeTakesNothing)
{
    CDerivedStats stats;
    stats.m_nSTR = 17;
    std::vector<BYTE> aBefore = MarshalToVector(stats);
    // Exactly 687 bytes on the heap, so that a read of the 688th is a sanitizer report.
    std::unique_ptr<BYTE[]> pShort(new BYTE[687]);
    memset(pShort.get(), 0x55, 687);
    EXPECT_FALSE(stats.Unmarshal(pShort.get(), 687));
    EXPECT_FALSE(stats.Unmarshal(pShort.get(), 0));
    EXPECT_FALSE(stats.Unmarshal(nullptr, BLOCK));
    EXPECT_EQ(MarshalToVector(stats), aBefore);
}

TEST(CDerivedStatsReloadTest, EachHeaderFieldLandsInItsStat)
{
    // (stat id, creature file offset, width in the file, sign-extended)
    const struct {
        // The table is a selection: ids such as 3 to 5 are absent and not checked here.
        int nId;
        DWORD nFileOffset;
        int nWidth;
        bool bSignExtended;
    } FIELDS[] = {
        { 1, 0x26, 2, true },
        { 2, 0x48, 2, true },
        { 6, 0x50, 2, true },
        { 7, 0x52, 1, true },
        { 8, 0x53, 1, false },
        { 9, 0x54, 1, false },
        { 13, 0x58, 1, false },
        { 14, 0x59, 1, true },
        { 24, 0x63, 1, true },
        { 25, 0x66, 1, false },
        { 29, 0x6A, 1, false },
        { 30, 0x6B, 1, false },
        { 31, 0x6C, 1, false },
        { 32, 0x6D, 1, true },
        { 33, 0x83, 1, false },
        { 34, 0x234, 1, false },
        { 68, 0x235, 1, false },
        { 69, 0x236, 1, false },
        { 35, 0x237, 1, false },
        { 36, 0x238, 1, false },
        { 37, 0x239, 1, false },
        { 38, 0x23A, 1, false },
        { 42, 0x23E, 1, false },
        { 43, 0x14, 4, false },
        { 44, 0x18, 4, false },
        { 45, 0x1C, 4, false },
        { 46, 0x240, 1, false },
        { 47, 0x242, 2, false },
        { 48, 0x44, 1, false },
        { 49, 0x241, 1, false },
        { 135, 0x45, 1, false },
        { 136, 0x64, 1, false },
        { 137, 0x65, 1, false },
    };
    CreHeaderBuilder cre;
    // The header image begins at file offset 8, after which 616 bytes follow. Filling all of them
    // with a varying pattern makes a field read from a neighbouring offset fail its comparison.
    for (DWORD nOffset = 8; nOffset < 8 + 616; nOffset++) {
        cre.Byte(nOffset, static_cast<BYTE>(nOffset * 29 + 0x85));
    }
    // Written after the pattern, which covers these four bytes too, so that the state flags have a
    // known value to compare at the end.
    cre.Dword(0x20, 0x12345678);
    const std::vector<BYTE>& aHeader = cre.Bytes();

    CDerivedStats stats;
    ASSERT_TRUE(stats.Reload(cre.Data(), cre.Size(), nullptr, nullptr));
    for (const auto& field : FIELDS) {
        // File offsets become indexes by subtracting the 8 bytes that the image leaves out: 0x26
        // is index 0x1E.
        const BYTE* p = aHeader.data() + field.nFileOffset - 8;
        LONG nExpected = 0;
        if (field.nWidth == 1) {
            // The pattern tells the two extensions apart. File offset 0x52 holds 0xCF, so stat 7
            // must read -49; offset 0x53 holds 0xEC, so stat 8 must read 236 and not -20.
            nExpected = field.bSignExtended ? static_cast<signed char>(*p) : *p;
        } else if (field.nWidth == 2) {
            nExpected = field.bSignExtended ? static_cast<SHORT>(ReadUint16LE(p)) : ReadUint16LE(p);
        } else {
            nExpected = static_cast<LONG>(ReadUint32LE(p));
        }
        EXPECT_EQ(stats.GetAtOffset(static_cast<SHORT>(field.nId)), nExpected) << "stat " << field.nId;
    }
    EXPECT_EQ(stats.m_generalState, 0x12345678u);
    EXPECT_TRUE(stats.m_effectResRef.IsEmpty());
}

TEST(CDerivedStatsReloadTest, FieldsTheTablesName)
{
    CDerivedStats stats;
    // The temporary builder lives until the end of the full expression, so the pointer from Data()
    // stays valid while Reload runs but not beyond this statement.
    ASSERT_TRUE(stats.Reload(CreHeaderBuilder().Byte(0x52, 0xF6).Data(), 616, nullptr, nullptr));
    EXPECT_EQ(stats.GetAtOffset(7), -10);

    ASSERT_TRUE(
        stats.Reload(CreHeaderBuilder().Word(0x244, 0x8000).Word(0x246, 0).Data(), 616, nullptr, nullptr));
    // The two file words are stored with the high half first: the word at 0x244 becomes the upper
    // 16 bits of stat 152 and the word at 0x246 the lower 16. GetAtOffset returns a signed LONG,
    // hence the cast before comparing with 0x80000000.
    EXPECT_EQ(static_cast<DWORD>(stats.GetAtOffset(152)), 0x80000000u);
    ASSERT_TRUE(
        stats.Reload(CreHeaderBuilder().Word(0x244, 0).Word(0x246, 0x4000).Data(), 616, nullptr, nullptr));
    EXPECT_EQ(stats.GetAtOffset(152), 0x4000);

    // These values do not come from the header, which sets none of them here; Reload assigns them
    // itself. Clear differs: it leaves 53, 54, 138, 141 and 147 at 0, so the two are not
    // interchangeable.
    for (int nId : { 138, 141, 172, 173 }) {
        EXPECT_EQ(stats.GetAtOffset(static_cast<SHORT>(nId)), -1) << nId;
    }
    EXPECT_EQ(stats.GetAtOffset(53), 100);
    EXPECT_EQ(stats.GetAtOffset(54), 100);
    EXPECT_EQ(stats.GetAtOffset(147), 14);
    EXPECT_EQ(stats.GetAtOffset(55), 0);
    EXPECT_EQ(stats.GetAtOffset(58), 0);
}

TEST(CDerivedStatsReloadTest, KeepsStats56And57AndFillsTheMemorisationRecords)
{
    CDerivedStats stats;
    // Stats 55, 56 and 57 are neighbours in one run, and Reload treats them differently: 55 is
    // zeroed while the other two survive. Stat 57 is signed, so the stored 0xFFFF reads back as
    // -1.
    SetStat(stats, 56, 1234);
    SetStat(stats, 57, 0xFFFF);
    SetStat(stats, 55, 99);

    CCreatureFileMemorizedSpellLevel mage3 { 3, 4, 5, 0, 6, 7 };
    CCreatureFileMemorizedSpellLevel priest7 { 7, 1, 2, 1, 8, 9 };
    // Slot i holds spell level i + 1, so the level 3 record goes to index 2. Elements without an
    // initializer are null, and a null entry makes Reload write a default record for that slot.
    const CCreatureFileMemorizedSpellLevel* apArcane[9] = { nullptr, nullptr, &mage3 };
    const CCreatureFileMemorizedSpellLevel* apPriest[7]
        = { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &priest7 };
    ASSERT_TRUE(stats.Reload(CreHeaderBuilder().Data(), 616, apArcane, apPriest));
    EXPECT_EQ(stats.GetAtOffset(56), 1234);
    EXPECT_EQ(stats.GetAtOffset(57), -1);
    EXPECT_EQ(stats.GetAtOffset(55), 0);

    for (int i = 0; i < 9; i++) {
        const CCreatureFileMemorizedSpellLevel& m = stats.m_memorizationMage[i];
        if (i == 2) {
            EXPECT_EQ(memcmp(&m, &mage3, sizeof(m)), 0);
        } else {
            // A default record is not all zeros: it still carries its own spell level.
            EXPECT_EQ(m.m_nSpellLevel, i + 1);
            EXPECT_EQ(m.m_nMemorizable + m.m_nMemorizableAfterEffects + m.m_nSpellType, 0);
            EXPECT_EQ(m.m_nFirstSpell + m.m_nSpellCount, 0u);
        }
    }
    EXPECT_EQ(stats.m_memorizationPriest[6].m_nSpellCount, 9u);
    EXPECT_EQ(stats.m_memorizationPriest[0].m_nSpellLevel, 1);

    // Null arrays: every record is the default one.
    ASSERT_TRUE(stats.Reload(CreHeaderBuilder().Data(), 616, nullptr, nullptr));
    EXPECT_EQ(stats.m_memorizationMage[2].m_nSpellLevel, 3);
    EXPECT_EQ(stats.m_memorizationMage[2].m_nMemorizable, 0);
    EXPECT_EQ(stats.m_memorizationPriest[6].m_nSpellCount, 0u);
}

// The two calls reset different sets of fields. Code that needs the disabled buttons and spell
// types enabled again cannot rely on Clear for it.
TEST(CDerivedStatsReloadTest, DisabledFlagsAreZeroedByReloadAndKeptByClear)
{
    CDerivedStats stats;
    stats.m_disabledButtons[13] = 1;
    stats.m_bSpellTypeDisabled[2] = 1;
    stats.Clear();
    EXPECT_EQ(stats.m_disabledButtons[13], 1);
    EXPECT_EQ(stats.m_bSpellTypeDisabled[2], 1);
    ASSERT_TRUE(stats.Reload(CreHeaderBuilder().Data(), 616, nullptr, nullptr));
    EXPECT_EQ(stats.m_disabledButtons[13], 0);
    EXPECT_EQ(stats.m_bSpellTypeDisabled[2], 0);
}

TEST(CDerivedStatsReloadTest, AShortHeaderChangesNothing)
{
    CreHeaderBuilder cre;
    cre.Byte(0x238, 18);
    CDerivedStats stats;
    ASSERT_TRUE(stats.Reload(cre.Data(), 616, nullptr, nullptr));
    // Set after the successful Reload, which zeroes the button flags.
    stats.m_disabledButtons[0] = 1;
    stats.m_levelImmunities[4] = 1;
    std::vector<BYTE> aBefore = MarshalToVector(stats);

    // 615 bytes on the heap: a read of byte 616 would be a sanitizer report.
    std::unique_ptr<BYTE[]> pShort(new BYTE[615]());
    EXPECT_FALSE(stats.Reload(pShort.get(), 615, nullptr, nullptr));
    EXPECT_FALSE(stats.Reload(nullptr, 616, nullptr, nullptr));
    // A refused header must leave the record as it was, so the length and pointer checks have to
    // come before any resetting. The strength of 18 loaded above would be lost if Reload cleared
    // first and checked afterwards.
    EXPECT_EQ(MarshalToVector(stats), aBefore);
    EXPECT_EQ(stats.m_disabledButtons[0], 1);
    EXPECT_EQ(stats.m_levelImmunities[4], 1);
}

TEST(CDerivedStatsClearTest, ClearResetsTheBlock)
{
    CDerivedStats stats;
    // Loads a strength and a state flag first, so that Clear has header values to remove as well
    // as the fields set by hand below.
    ASSERT_TRUE(
        stats.Reload(CreHeaderBuilder().Byte(0x238, 18).Dword(0x20, 0x800).Data(), 616, nullptr, nullptr));
    stats.m_effectResRef = "SPWI101";
    stats.m_levelImmunities[9] = 1;
    stats.m_spellLevelCountC[0].m_nFlag = 1;
    stats.m_memorizationMage[0].m_nMemorizable = 4;
    stats.Clear();
    std::vector<SStat> aStats = StatPlaces();
    for (int nId = 1; nId <= 201; nId++) {
        // Three stats have a cleared value other than zero: 152 goes back to 0x4000, and 172 and
        // 173 to -1.
        LONG nExpected = nId == 152 ? 0x4000 : (nId == 172 || nId == 173) ? -1 : 0;
        EXPECT_EQ(stats.GetAtOffset(static_cast<SHORT>(nId)), nExpected) << "stat " << nId;
    }
    EXPECT_EQ(stats.m_generalState, 0u);
    EXPECT_TRUE(stats.m_effectResRef.IsEmpty());
    EXPECT_EQ(stats.m_levelImmunities[9], 0);
    EXPECT_EQ(stats.m_spellLevelCountC[0].m_nFlag, 0);
    EXPECT_EQ(stats.m_memorizationMage[0].m_nMemorizable, 0);
    EXPECT_EQ(stats.m_memorizationMage[0].m_nSpellLevel, 1);
}

TEST(CDerivedStatsAddTest, AddsOrsAndClamps)
{
    // Each row is start, bonus and result for one stat. The sum is formed in the stat's own width
    // and limited afterwards: 32000 + 1000 wraps to -32536 in 16 bits and is then raised to 1.
    // Limits also apply when the bonus is 0, as with stat 84, where 300 becomes 255. The start and
    // bonus are DWORD so that negative numbers and flag patterns fit in one table.
    const struct {
        int nId;
        DWORD nStart;
        DWORD nBonus;
        LONG nExpected;
    } CASES[] = {
        { 36, 18, 30, 25 }, // strength
        { 48, static_cast<DWORD>(-10), 5, 200 }, // reputation summing to -5: compared unsigned
        { 48, 5, 5, 10 }, // the lower bound
        { 60, static_cast<DWORD>(-1), 0, 255 }, // compared unsigned
        { 46, 0xFFFFFFFF, 0, 20 },
        { 34, 0xFFFF, 0, 50 },
        { 68, 40, 40, 50 },
        { 1, 0, 0, 1 }, // maximum hit points: at least 1
        { 1, 32000, 1000, 1 }, // wraps within 16 bits, then at least 1
        { 1, 200, 100, 300 },
        { 147, 0, 0, 1 },
        { 147, 0, 30, 24 },
        { 7, static_cast<DWORD>(-300), 0, -255 },
        { 2, static_cast<DWORD>(-15), static_cast<DWORD>(-15), -20 },
        { 145, 0, 21, 20 },
        { 151, static_cast<DWORD>(-100), static_cast<DWORD>(-100), -128 },
        { 84, 300, 0, 255 },
        { 135, static_cast<DWORD>(-5), 0, 0 },
        { 77, 0x7FFF, 1, -32768 }, // not clamped: a 16-bit add wraps
        { 44, 0xFFFFFFFF, 2, 1 }, // a 32-bit add wraps unsigned
        { 58, 0x1, 0x4, 0x5 }, // or-ed
        { 201, 0x80000000, 0x1, static_cast<LONG>(0x80000001) },
        { 35, 1, 2, 1 }, // not combined
        { 152, 0x4000, 0x10, 0x4000 },
        { 172, static_cast<DWORD>(-1), 5, -1 },
    };
    for (const auto& c : CASES) {
        // Fresh records for each row keep one stat's result from leaking into the next.
        CDerivedStats stats;
        CDerivedStats bonus;
        SetStat(stats, c.nId, c.nStart);
        SetStat(bonus, c.nId, c.nBonus);
        stats += bonus;
        EXPECT_EQ(stats.GetAtOffset(static_cast<SHORT>(c.nId)), c.nExpected)
            << "stat " << c.nId << ": " << c.nStart << " + " << c.nBonus;
    }
}

// Unlike the or-ed stats 58 and 201, the state flags are not merged: combining them would give
// 0x11, and the target must keep 0x1.
TEST(CDerivedStatsAddTest, StateFlagsAndResourceNameStay)
{
    CDerivedStats stats;
    CDerivedStats bonus;
    stats.m_generalState = 0x1;
    stats.m_effectResRef = "OWN";
    bonus.m_generalState = 0x10;
    bonus.m_effectResRef = "BONUS";
    stats += bonus;
    EXPECT_EQ(stats.m_generalState, 0x1u);
    EXPECT_TRUE(stats.m_effectResRef == "OWN");
}

TEST(CDerivedStatsAddTest, ADeadCreatureKeepsOnlyTheDeathFlags)
{
    CDerivedStats stats;
    stats.m_generalState = 0xFFFFFFFF;
    stats.CheckLimits();
    // Bit 0x800 marks the dead state. When it is set, only bits 6 to 11 (0xFC0) remain, and 0x800
    // is among them, so a second CheckLimits gives the same result.
    EXPECT_EQ(stats.m_generalState, 0xFC0u);
    stats.m_generalState = 0xFFFFF7FF; // not dead: nothing cleared
    stats.CheckLimits();
    EXPECT_EQ(stats.m_generalState, 0xFFFFF7FFu);
}

TEST(CDerivedStatsClassLevelTest, LevelFieldsByClassAndBaseClass)
{
    const struct {
        BYTE nClass;
        BYTE nBase;
        BYTE nExpected;
    } CASES[] = {
        { 2, 2, 11 },
        { 19, 19, 11 },
        { 2, 1, 11 }, // a single class always uses the first level
        { 0, 4, 11 },
        { 21, 4, 11 },
        { 7, 2, 11 },
        { 7, 1, 22 },
        { 10, 2, 11 },
        { 10, 1, 22 },
        { 10, 4, 33 },
        { 13, 4, 22 },
        { 14, 1, 22 },
        { 16, 3, 22 },
        { 16, 11, 22 },
        { 17, 3, 33 },
        { 18, 3, 11 },
        { 18, 2, 22 },
        { 18, 12, 22 },
    };
    for (const auto& c : CASES) {
        CDerivedStats stats;
        // Three different levels make the returned number name the field that was read.
        stats.m_nLevel1 = 11;
        stats.m_nLevel2 = 22;
        stats.m_nLevel3 = 33;
        EXPECT_EQ(stats.GetClassLevel(c.nClass, c.nBase), c.nExpected)
            << int(c.nClass) << "/" << int(c.nBase);
        stats.SetClassLevel(c.nClass, c.nBase, 200);
        EXPECT_EQ(stats.GetClassLevel(c.nClass, c.nBase), 200);
        // The sum shows that exactly one field changed. For class 10 with base class 4 the third
        // level goes from 33 to 200, and the total must be 66 - 33 + 200 = 233.
        EXPECT_EQ(stats.m_nLevel1 + stats.m_nLevel2 + stats.m_nLevel3, 11 + 22 + 33 - c.nExpected + 200);
    }
    CDerivedStats stats;
    // The level fields are 16 bits wide but the result is a BYTE: 0x107 comes back as 7.
    stats.m_nLevel1 = 0x107;
    EXPECT_EQ(stats.GetClassLevel(2, 2), 7); // the low byte
}

TEST(CDerivedStatsClassLevelTest, ABaseClassTheMultiClassLacksIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    CDeathLogFolder logs("TAVREL_DERIVED_STATS_DEATH_DIR");
    // The statement runs in a child process that must end with SIGABRT. If GetClassLevel returned,
    // _exit(0) would end the child normally and the expectation would fail.
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            CDerivedStats stats;
            stats.GetClassLevel(7, 3);
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The log is opened in the child, so its text is examined from the parent once the child has
    // ended.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("CDerivedStats"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n"), std::string::npos) << logs.ErrorLog();
    }
}

TEST(CDerivedStatsClassLevelTest, AverageAndHighestLevels)
{
    // The average divides by the number of classes and rounds up: (5 + 6) / 2 gives 6, and (3 + 3
    // + 4) / 3 gives 4. Level fields beyond the class's own count are ignored, as the 40 for class
    // 18 shows. For classes 0 and 21 the average falls back to the second level when the first is
    // 0, while the highest level stays 0.
    const struct {
        BYTE nClass;
        WORD anLevels[3];
        BYTE nAverage;
        BYTE nHighest;
    } CASES[] = {
        { 7, { 5, 6, 9 }, 6, 6 },
        { 10, { 3, 3, 4 }, 4, 4 },
        { 10, { 3, 7, 4 }, 5, 7 },
        { 17, { 9, 9, 9 }, 9, 9 },
        { 18, { 4, 4, 40 }, 4, 4 },
        { 2, { 5, 9, 9 }, 5, 5 },
        { 0, { 0, 5, 0 }, 5, 0 },
        { 0, { 3, 5, 0 }, 3, 3 },
        { 21, { 0, 6, 0 }, 6, 0 },
    };
    for (const auto& c : CASES) {
        CDerivedStats stats;
        stats.m_nLevel1 = c.anLevels[0];
        stats.m_nLevel2 = c.anLevels[1];
        stats.m_nLevel3 = c.anLevels[2];
        EXPECT_EQ(stats.GetAverageLevel(c.nClass), c.nAverage) << int(c.nClass);
        EXPECT_EQ(stats.GetHighestLevel(c.nClass), c.nHighest) << int(c.nClass);
    }
}

TEST(CDerivedStatsClassLevelTest, LevelsByRole)
{
    // Levels 11 / 22 / 33 in the three fields; expected warrior, rogue, mage, priest, priest
    // casting and mage casting level.
    const struct {
        BYTE nClass;
        // A role the class lacks gives level 0, but the two casting levels never drop below 1 in
        // this table. Field order depends on the class: class 8 keeps its warrior level first and
        // its priest level second, class 18 the other way round.
        BYTE anExpected[6];
    } CASES[] = {
        { 1, { 0, 0, 11, 0, 1, 11 } },
        { 2, { 11, 0, 0, 0, 1, 1 } },
        { 3, { 0, 0, 0, 11, 11, 1 } },
        { 4, { 0, 11, 0, 0, 1, 1 } },
        { 5, { 0, 11, 0, 0, 1, 11 } },
        { 6, { 11, 0, 0, 0, 3, 1 } },
        { 7, { 11, 0, 22, 0, 1, 22 } },
        { 8, { 11, 0, 0, 22, 22, 1 } },
        { 9, { 11, 22, 0, 0, 1, 1 } },
        { 10, { 11, 33, 22, 0, 1, 22 } },
        { 11, { 0, 0, 0, 11, 11, 1 } },
        { 12, { 11, 0, 0, 0, 4, 1 } },
        { 13, { 0, 22, 11, 0, 1, 11 } },
        { 14, { 0, 0, 22, 11, 11, 22 } },
        { 15, { 0, 22, 0, 11, 11, 1 } },
        { 16, { 11, 0, 0, 22, 22, 1 } },
        { 17, { 11, 0, 22, 33, 33, 22 } },
        { 18, { 22, 0, 0, 11, 11, 1 } },
        { 19, { 0, 0, 11, 0, 1, 11 } },
        { 20, { 11, 11, 0, 0, 1, 1 } },
        { 0, { 0, 0, 11, 11, 1, 1 } },
        { 21, { 0, 0, 11, 11, 1, 1 } },
    };
    for (const auto& c : CASES) {
        CDerivedStats stats;
        stats.m_nLevel1 = 11;
        stats.m_nLevel2 = 22;
        stats.m_nLevel3 = 33;
        // The order of the calls must match the columns of anExpected, since the results are
        // compared by index.
        BYTE anActual[6] = { stats.GetWarriorLevel(c.nClass), stats.GetRogueLevel(c.nClass),
            stats.GetMageLevel(c.nClass), stats.GetPriestLevel(c.nClass),
            stats.GetPriestCastingLevel(c.nClass), stats.GetMageCastingLevel(c.nClass) };
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(anActual[i], c.anExpected[i]) << "class " << int(c.nClass) << ", operation " << i;
        }
    }
    CDerivedStats stats;
    stats.m_nLevel1 = 0x105;
    EXPECT_EQ(stats.GetMageLevel(0), 5); // low byte of the first level
    // A class number outside the table is handled like class 0 and also reads the first level.
    EXPECT_EQ(stats.GetPriestLevel(200), 5);
}

// Priest casting starts late for these two classes: class 6 casts at its level minus 8 and class
// 12 at its level minus 7, with a minimum of 1. Level 10 gives 2 for class 6, and level 9 gives 2
// for class 12. The low levels in the table check that the subtraction does not run below the
// minimum.
TEST(CDerivedStatsClassLevelTest, PaladinAndRangerCastingLevels)
{
    const struct {
        BYTE nClass;
        WORD nLevel;
        BYTE nExpected;
    } CASES[] = {
        { 6, 9, 1 },
        { 6, 10, 2 },
        { 6, 1, 1 },
        { 12, 8, 1 },
        { 12, 9, 2 },
        { 12, 0, 1 },
        { 2, 30, 1 },
    };
    for (const auto& c : CASES) {
        CDerivedStats stats;
        stats.m_nLevel1 = c.nLevel;
        EXPECT_EQ(stats.GetPriestCastingLevel(c.nClass), c.nExpected) << int(c.nClass) << " at " << c.nLevel;
    }
}

TEST(CDerivedStatsClassXPTest, ExperienceThatCountsForOneClass)
{
    // GetClassXP looks up a former class's threshold in this table, so the rule set is built
    // before the first call and stays in scope for the whole test.
    RuleSetBuilder set;
    set.Table("XPLevel", "-1", { "1", "2", "3", "4", "5" },
        { { "FIGHTER", "0", "2000", "4000", "8000", "16000" },
            { "MAGE", "0", "2500", "5000", "10000", "20000" } });
    set.Build();

    CDerivedStats stats;
    // An odd total shows that the share is rounded down: 1001 / 2 gives 500, and 1000 / 3 below
    // gives 333.
    stats.m_nXP = 1001;
    EXPECT_EQ(stats.GetClassXP(7, 2, 7, 7), 500u); // fighter/mage, not dual: half
    EXPECT_EQ(stats.GetClassXP(7, 1, 7, 7), 500u);
    stats.m_nXP = 1000;
    EXPECT_EQ(stats.GetClassXP(10, 2, 10, 10), 333u);
    EXPECT_EQ(stats.GetClassXP(17, 3, 17, 17), 333u);
    EXPECT_EQ(stats.GetClassXP(2, 2, 2, 2), 1000u); // single class
    EXPECT_EQ(stats.GetClassXP(0, 0, 0, 0), 1000u);

    // Dual fighter (level 5, the first field of class 7) -> mage: the level rules pass
    // (class, base class, current class, former class).
    stats.m_nLevel1 = 5;
    stats.m_nLevel2 = 3;
    stats.m_nXP = 30000;
    EXPECT_EQ(stats.GetClassXP(7, 1, 1, 2), 30000u); // the current class: all of it
    EXPECT_EQ(stats.GetClassXP(7, 2, 1, 2), 16000u); // the former class: its level's threshold
    // Dual mage (level 3, the second field) -> fighter.
    EXPECT_EQ(stats.GetClassXP(7, 1, 2, 1), 5000u);
}

TEST(CDerivedStatsColorTest, ColorRangeValue)
{
    CDerivedStats stats;
    // 0xFF is the answer for a range with no entry.
    EXPECT_EQ(stats.GetColorRangeValue(0x12), 0xFF);
    stats.m_colorRanges.AddRange(0x12, 40);
    stats.m_colorRanges.AddRange(0x12, 41);
    stats.m_colorRanges.AddRange(0x03, 7);
    // With two entries for the same range, the one added first wins.
    EXPECT_EQ(stats.GetColorRangeValue(0x12), 40);
    EXPECT_EQ(stats.GetColorRangeValue(0x03), 7);
    EXPECT_EQ(stats.GetColorRangeValue(0x04), 0xFF);
    CDerivedStats copy;
    // Assignment must carry the color list along, and Clear must empty it afterwards.
    copy = stats;
    EXPECT_EQ(copy.GetColorRangeValue(0x03), 7);
    stats.Clear();
    EXPECT_EQ(stats.GetColorRangeValue(0x12), 0xFF);
}

TEST(CDerivedStatsCopyTest, ACopyTakesEveryListAndAnEmptySourceEmptiesTheTarget)
{
    // Every list gets exactly one entry, so the counts after a copy are either 1 or 0.
    CDerivedStats filled;
    filled.m_nMaxHitPoints = 37;
    filled.m_effectResRef = CResRef("SPCOPY1");
    filled.m_projectileImmunities.AddTail(5);
    filled.m_schoolImmunities.AddTail(7);
    filled.m_schoolImmunityCounts.AddPair(3, 2);
    filled.m_spellEntries.AddEntry(CResRef("SPCOPY2"), 4);
    filled.m_levelImmunities[2] = 1;

    // Copy onto a fresh record, onto one that already holds entries, and an empty record over a
    // filled one.
    struct Case {
        const char* szWhat;
        BOOL bTargetFilled;
        BOOL bSourceFilled;
    };
    const Case aCases[] = {
        { "filled over fresh", FALSE, TRUE },
        { "filled over filled", TRUE, TRUE },
        { "empty over filled", TRUE, FALSE },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        CDerivedStats target;
        if (c.bTargetFilled) {
            target = filled;
            // Gives the target a second school immunity, so it holds 7 and 9 before the
            // assignment. Copying must replace the list: appending would leave three entries, and
            // keeping the old ones would leave two.
            target.m_schoolImmunities.AddTail(9);
        }
        const CDerivedStats empty;
        // Binds to the chosen object itself, not to a copy, so the GetHead comparison below looks
        // at the source's own entries.
        const CDerivedStats& source = c.bSourceFilled ? filled : empty;
        target = source;
        // The block covers the plain stats and the resource name; the lists are checked one by one
        // after it.
        EXPECT_EQ(MarshalToVector(target), MarshalToVector(source));
        const int nEntries = c.bSourceFilled ? 1 : 0;
        EXPECT_EQ(target.m_projectileImmunities.GetCount(), nEntries);
        EXPECT_EQ(target.m_schoolImmunities.GetCount(), nEntries);
        EXPECT_EQ(target.m_schoolImmunityCounts.GetCount(), nEntries);
        EXPECT_EQ(target.m_spellEntries.GetCount(), nEntries);
        EXPECT_EQ(target.m_levelImmunities[2], c.bSourceFilled ? 1 : 0);
        if (c.bSourceFilled) {
            // The entries are the target's own: the source's stay where they were.
            EXPECT_NE(target.m_spellEntries.GetHead(), source.m_spellEntries.GetHead());
            EXPECT_TRUE(target.m_spellEntries.OnList(CResRef("SPCOPY2")));
            EXPECT_EQ(target.m_schoolImmunities.GetAt(0), 7u);
        }
    }
}
