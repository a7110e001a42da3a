// CRuleTables: thief skill bonuses (race, dexterity, effects), the bard's and ranger's skill rows,
// and weapon proficiency maxima of single, multi- and dual-classed creatures.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CDeathLogFolder.h"
#include "CDerivedStats.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"
#include "ForkDeathTests.h"

namespace {

// The bonus calls fill their seven outputs in this same order, so index i of a result array
// belongs to SKILLS[i]. SET_TRAPS stays last because a later test drops it with end() - 1.
const std::vector<std::string> SKILLS { "PICK_POCKETS", "OPEN_LOCKS", "FIND_TRAPS", "MOVE_SILENTLY",
    "HIDE_IN_SHADOWS", "DETECT_ILLUSION", "SET_TRAPS" };

// Writes the lowest byte first whatever the host's byte order: 1000 (0x3E8) becomes E8 03 00 00.
// The caller must leave four bytes of room at p.
void WriteLE32(BYTE* p, DWORD n)
{
    for (int i = 0; i < 4; i++) {
        p[i] = static_cast<BYTE>(n >> (8 * i));
    }
}

// A statistics record whose skill bonus statistics 176 ... 182 are set (wire offsets 588 ... 612)
// and whose dexterity is nDexterity.
CDerivedStats SkillStats(const DWORD aBonus176To182[7], SHORT nDexterity)
{
    // The whole record starts as zeros, so every statistic that is not written below carries no
    // bonus of its own.
    std::vector<BYTE> buffer(688, 0);
    for (int i = 0; i < 7; i++) {
        // The seven statistics lie side by side: i = 0 writes at 588 and i = 6 at 612, which ends
        // at 616, inside the 688 bytes.
        WriteLE32(&buffer[static_cast<size_t>(588 + 4 * i)], aBonus176To182[i]);
    }
    CDerivedStats stats;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
    // function has to return one.
    EXPECT_TRUE(stats.Unmarshal(buffer.data(), 688));
    // Set after decoding, so the value holds whatever the zeroed buffer gave for dexterity.
    stats.m_nDEX = nDexterity;
    return stats;
}

class CRuleTablesSkillsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each source of a bonus has its own decimal place: the ELF row gives units, the dexterity
        // row 16 hundreds and the statistics thousands. A wrong sum therefore shows which source
        // was missed or read from the wrong column.
        m_set.Table("SKillRac", "0", SKILLS,
            { { "HUMAN", "0", "0", "0", "0", "0", "0", "0" },
                { "ELF", "5", "10", "15", "20", "25", "30", "35" } });
        m_set.Table("SkillDex", "0", SKILLS,
            { { "16", "100", "200", "300", "400", "500", "600", "700" },
                { "-3", "-1", "-1", "-1", "-1", "-1", "-1", "-1" } });
        // 300 and, in the next table, -1 do not fit a byte. They are there to pin down what the
        // byte outputs make of them.
        m_set.Table("SkillBrd", "0", { "PICK_POCKETS" }, { { "1", "10" }, { "5", "300" } });
        m_set.Table("SkillRng", "0", { "MOVE_SILENTLY" }, { { "1", "15" }, { "5", "-1" } });
        m_set.Build();
    }

    CRuleTables& Rules() { return m_set.Rules(); }
    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesSkillsTest, BonusesAddRaceDexterityAndEffects)
{
    // In the order of the statistics 176 ... 182: open locks, move silently, find traps, pick
    // pockets, hide in shadows, detect illusion, set traps.
    const DWORD aStats[7] = { 2000, 4000, 3000, 1000, 5000, 6000, 7000 };
    // aStats follows the statistics, not SKILLS, so the call has to reorder: pick pockets is a[0]
    // but takes its 1000 from aStats[3], and open locks is a[1] but takes 2000 from aStats[0].
    CDerivedStats stats = SkillStats(aStats, 16);
    CAIObjectType elf(0, 0, 2, 4, 0, 0, 0);
    // No expected result is -1, so an output that the call leaves alone is noticed.
    INT a[7] = { -1, -1, -1, -1, -1, -1, -1 };
    Rules().GetThiefSkillBonuses(elf, stats, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    for (int i = 0; i < 7; i++) {
        // Skill i: ELF 5 (i + 1), dexterity 100 (i + 1), its statistic 1000 (i + 1).
        EXPECT_EQ(a[i], 1105 * (i + 1)) << SKILLS[static_cast<size_t>(i)];
    }

    // Race 153 reads the ELF row too; a race without a label reads the default.
    CAIObjectType drow(0, 0, 153, 4, 0, 0, 0);
    Rules().GetThiefSkillBonuses(drow, stats, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    EXPECT_EQ(a[0], 1105);
    CAIObjectType unknown(0, 0, 99, 4, 0, 0, 0);
    // The race table's default is 0, which leaves 100 from dexterity and 1000 from the statistic.
    Rules().GetThiefSkillBonuses(unknown, stats, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    EXPECT_EQ(a[0], 1100);

    BYTE b[7] = { 9, 9, 9, 9, 9, 9, 9 };
    // The same elf earns bonuses above, yet each base skill must be overwritten with 0: the
    // bonuses are not mixed into the base values.
    Rules().GetBaseThiefSkills(elf, stats, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6]);
    for (BYTE n : b) {
        EXPECT_EQ(n, 0);
    }
}

// The bonuses are added in place to unsigned words. A sum below zero has to stop at 0, since plain
// word arithmetic would turn 0 - 1 into 65535, a huge skill.
TEST_F(CRuleTablesSkillsTest, AddedBonusesNeverWrapBelowZero)
{
    // A human with dexterity -3: every bonus is -1 from the table plus the statistics.
    const DWORD aStats[7] = { 0, static_cast<DWORD>(-24), 0, static_cast<DWORD>(-100), 0, 0, 5 };
    // The negative statistics travel as unsigned 32-bit values and must be read back as signed. By
    // statistic order, -24 goes to move silently (w[3]), -100 to pick pockets (w[0]) and 5 to set
    // traps (w[6]).
    CDerivedStats stats = SkillStats(aStats, -3);
    CAIObjectType human(0, 0, 1, 4, 0, 0, 0);
    // The 65535 is the upper edge: taken as a signed 16-bit number it would be -1, and the sum
    // would end at 0 instead of 65534.
    WORD w[7] = { 10, 30, 10, 25, 0, 65535, 1 };
    Rules().AddThiefSkillBonuses(human, stats, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6]);
    EXPECT_EQ(w[0], 0); // 10 - 1 - 100
    EXPECT_EQ(w[1], 29); // 30 - 1
    EXPECT_EQ(w[2], 9); // 10 - 1
    EXPECT_EQ(w[3], 0); // 25 - 1 - 24
    EXPECT_EQ(w[4], 0); // 0 - 1
    EXPECT_EQ(w[5], 65534); // read unsigned: 65535 - 1
    EXPECT_EQ(w[6], 5); // 1 - 1 + 5
}

// Which rows a creature reaches: a dexterity reads the row named by its decimal form only ("07"
// and "+6" are never read, the first of two rows "5" is), a race its label in any letter case; a
// column missing from a table and a dexterity without a row read the table's default.
TEST(CRuleTablesSkillsRowsTest, DexterityAndRaceRowsAreReachedByTheirExactNames)
{
    // This test needs tables with awkward row names, so it builds its own set instead of using the
    // fixture's.
    RuleSetBuilder set;
    // With SET_TRAPS missing from both tables, the seventh result is the two defaults in every
    // case: 2 + 7 = 9.
    const std::vector<std::string> aSixSkills(SKILLS.begin(), SKILLS.end() - 1); // no SET_TRAPS
    // The defaults 2 and 7 differ from each other and from the cells, so a sum tells which table
    // fell back. Gnome with dexterity 7 gives 3 + 7 = 10, while an elf with dexterity 6 misses
    // both rows and gives 2 + 7 = 9.
    set.Table("SKillRac", "2", aSixSkills,
        { { "human", "1", "1", "1", "1", "1", "1" }, { "GNOME", "3", "3", "3", "3", "3", "3" } });
    // The rows with 100 or 900 are traps: reading one of them by mistake lifts the result far
    // above any expected value. Row 70000 cannot be reached because a SHORT turns 70000 into 70000
    // - 65536 = 4464, which has no row.
    set.Table("SkillDex", "7", aSixSkills,
        { { "07", "100", "100", "100", "100", "100", "100" }, { "5", "10", "20", "30", "40", "50", "60" },
            { "5", "900", "900", "900", "900", "900", "900" }, { "+6", "100", "100", "100", "100", "100", "100" },
            { "-32768", "-5", "-5", "-5", "-5", "-5", "-5" }, { "70000", "100", "100", "100", "100", "100", "100" },
            { "32767", "8", "8", "8", "8", "8", "8" } });
    set.Build();
    const struct {
        const char* szCase;
        BYTE nRace;
        SHORT nDexterity;
        INT aExpected[7];
    } cases[] = {
        { "human, first row 5", 1, 5, { 11, 21, 31, 41, 51, 61, 9 } },
        { "gnome, 07 is not 7", 6, 7, { 10, 10, 10, 10, 10, 10, 9 } },
        { "elf (no row), +6 is not 6", 2, 6, { 9, 9, 9, 9, 9, 9, 9 } },
        { "lowest dexterity", 1, -32768, { -4, -4, -4, -4, -4, -4, 9 } },
        { "highest dexterity", 6, 32767, { 11, 11, 11, 11, 11, 11, 9 } },
        { "70000 is out of reach: 4464 reads the default", 1, static_cast<SHORT>(70000), { 8, 8, 8, 8, 8, 8, 9 } },
        { "no race label", 0, 0, { 9, 9, 9, 9, 9, 9, 9 } },
    };
    const DWORD aNoEffects[7] = { 0, 0, 0, 0, 0, 0, 0 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CDerivedStats stats = SkillStats(aNoEffects, c.nDexterity);
        CAIObjectType type(0, 0, c.nRace, 4, 0, 0, 0);
        INT a[7] = { -1, -1, -1, -1, -1, -1, -1 };
        set.Rules().GetThiefSkillBonuses(type, stats, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
        // Compared as whole vectors, so a failure prints all seven values of the case at once.
        EXPECT_EQ(std::vector<INT>(a, a + 7), std::vector<INT>(c.aExpected, c.aExpected + 7));
    }
}

TEST_F(CRuleTablesSkillsTest, BardAndRangerRowsAreBytes)
{
    // 300 keeps its low byte, 44, and -1 becomes 255. Level 2 has no row and reads the default 0;
    // it does not fall back to the row of level 1.
    const struct {
        BYTE nLevel;
        BYTE nBard;
        BYTE nRanger;
    } cases[] = { { 1, 10, 15 }, { 5, 300 & 0xFF, 255 }, { 2, 0, 0 } };
    for (const auto& c : cases) {
        // 77 is in neither table, so a call that does not write its output fails even where 0 is
        // expected.
        BYTE nBard = 77;
        BYTE nRanger = 77;
        Rules().GetBardPickPockets(c.nLevel, &nBard);
        Rules().GetRangerStealth(c.nLevel, &nRanger);
        EXPECT_EQ(nBard, c.nBard) << int(c.nLevel);
        EXPECT_EQ(nRanger, c.nRanger) << int(c.nLevel);
    }
}

// A WeapProf row: id in column 0, the given columns set, every other column of 1-52 "0".
std::vector<std::string> ProfRow(const std::string& sName, int nId, std::vector<std::pair<int, int>> aCells)
{
    // The row label comes first and the id second, so column x of the table sits at row[x + 1].
    std::vector<std::string> row { sName, std::to_string(nId) };
    for (int x = 1; x <= 52; x++) {
        int nValue = 0;
        for (const auto& cell : aCells) {
            if (cell.first == x) {
                // The search does not stop at a match: if a column is given twice, the last value
                // counts. Columns outside 1-52 are dropped.
                nValue = cell.second;
            }
        }
        row.push_back(std::to_string(nValue));
    }
    return row;
}

TEST(CRuleTablesSkillsProficiencyTest, MaximaOfSingleMultiAndDualClasses)
{
    RuleSetBuilder set;
    std::vector<std::string> columns;
    for (int x = 0; x <= 52; x++) {
        // The headings carry no class names, so the right answers below can only come from
        // addressing the columns by number.
        columns.push_back(x == 0 ? "ID" : "C" + std::to_string(x));
    }
    // Columns: 4 FIGHTER, 6 THIEF, 13 FIGHTER_THIEF, 29 berserker, 3 MAGE.
    set.Table("WeapProf", "0", columns,
        {
            ProfRow("AXE", 90, { { 4, 2 }, { 6, 1 }, { 13, 2 }, { 29, 5 } }),
            ProfRow("BOW", 91, { { 4, 2 }, { 6, 3 }, { 13, 0 }, { 29, 4 } }),
            ProfRow("SWORD", 92, { { 4, 3 }, { 6, 2 }, { 13, 1 }, { 29, 1 }, { 3, 1 } }),
            ProfRow("AXE2", 90, { { 4, 9 }, { 6, 9 }, { 13, 9 }, { 29, 9 } }),
            ProfRow("BIG", 93, { { 4, 70000 } }),
        });
    set.Build();
    const CRuleTables& rules = set.Rules();
    // A dual class that counts both sides takes the better of its two columns. AXE has thief 1 and
    // berserker 5, giving 5; SWORD has thief 2 and berserker 1, giving 2. BOW would give 4, but
    // its 0 in column 13 forbids it altogether. Equal nClass, nCurrent and nFormer stand for a
    // creature that is not dual-classed.
    const struct {
        const char* szCase;
        BYTE nClass, nCurrent, nFormer;
        BOOL bFormerCounts;
        INT nId;
        DWORD nKit;
        WORD nExpected;
    } cases[] = {
        { "berserker: column 29", 2, 2, 2, FALSE, 90, 0x1, 5 },
        { "fighter: column 4", 2, 2, 2, FALSE, 90, 0x4000, 2 },
        { "first row of the id", 2, 2, 2, TRUE, 90, 0x4000, 2 },
        { "sorcerer: the mage's column", 19, 19, 19, FALSE, 92, 0x4000, 1 },
        { "fighter/thief: column 13", 9, 9, 9, FALSE, 90, 0x4000, 2 },
        { "dual fighter -> thief, fighter not counting", 9, 4, 2, FALSE, 90, 0x1, 1 },
        { "dual fighter -> thief, fighter not counting, bow", 9, 4, 2, FALSE, 91, 0x1, 3 },
        { "dual, fighter counting: the better, with the kit", 9, 4, 2, TRUE, 90, 0x1, 5 },
        { "dual, fighter counting: 0 where FIGHTER_THIEF is 0", 9, 4, 2, TRUE, 91, 0x1, 0 },
        { "dual, fighter counting: the thief's better value", 9, 4, 2, TRUE, 92, 0x1, 2 },
        { "dual, fighter counting, no kit", 9, 4, 2, TRUE, 90, 0x4000, 2 },
        { "16 bits", 2, 2, 2, FALSE, 93, 0x4000, static_cast<WORD>(70000) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            rules.GetMaxWeaponProficiency(c.nClass, c.nCurrent, c.nFormer, c.bFormerCounts, c.nId, c.nKit),
            c.nExpected)
            << c.szCase;
    }
}

TEST(CRuleTablesSkillsProficiencyTest, UnknownProficiencyIsABrokenInvariant)
{
    const CForkDeathTests forkDeathTests;
    // Made before the fork, so that the child can write the log and the parent can read it after
    // the child has died.
    CDeathLogFolder logs("TAVREL_RULE_SKILLS_DEATH_DIR");
    // The tables object is never loaded, so no id can be found. If the call returned, _exit(0)
    // would end the child normally and the check for SIGABRT would fail.
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            CRuleTables rules;
            rules.GetMaxWeaponProficiency(2, 2, 2, FALSE, 89, 0x4000);
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // Only the parent judges the log. Its text ties the abort to CRuleTables, as the signal alone
    // would accept an abort from anywhere.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("File: CRuleTables\n"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n"), std::string::npos) << logs.ErrorLog();
    }
}

} // namespace
