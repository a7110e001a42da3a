// CRuleTables: the labels of classes with their kits, races, alignments and reputation; the class
// name references and proficiency columns; the kit, alignment and item-exclusion rules; and the
// KitList rule that lets a kit word name a KitList row.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ForkDeathTests.h"
#include "CDeathLogFolder.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"

namespace {

std::string RuleTablesLabelsStr(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

// A KitList of rows 0-5: row 3 is a fighter kit, row 5 a paladin kit. Columns: label,
// description, title, name, ability table, proficiency column, kit value, class id.
void WriteKitList(RuleSetBuilder& set, const std::string& sDefault = "*")
{
    set.Table("KitList", sDefault,
        { "ROWNAME", "LOWER", "MIXED", "HELP", "ABILITIES", "PROFICIENCY", "UNUSABLE", "CLASS" },
        {
            { "0", "NONE", "0", "0", "0", "*", "0", "0x4000", "0" },
            { "1", "OTHER1", "11", "12", "13", "CLABFI01", "60", "0", "1" },
            { "2", "OTHER2", "21", "22", "23", "CLABFI01", "61", "0", "12" },
            { "3", "WARLORD", "31", "32", "33333", "CLABFI01", "62", "0", "2" },
            { "4", "NOCLASS", "41", "42", "43", "CLABFI01", "63", "0", "x" },
            { "5", "HOLYBLADE", "51", "52", "53", "CLABPA01", "64", "0", "6" },
        });
}

class CRuleTablesLabelsTest : public ::testing::Test {
protected:
    CRuleTables& Build()
    {
        m_set.Build();
        return m_set.Rules();
    }
    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesLabelsTest, RaceAndReputationLabels)
{
    CRuleTables& rules = Build();
    const struct {
        BYTE nRace;
        const char* szLabel;
    } races[] = { { 1, "HUMAN" }, { 2, "ELF" }, { 3, "HALF_ELF" }, { 4, "DWARF" }, { 5, "HALFLING" },
        { 6, "GNOME" }, { 7, "HALFORC" }, { 153, "ELF" }, { 0, "" }, { 8, "" }, { 255, "" } };
    for (const auto& c : races) {
        EXPECT_EQ(RuleTablesLabelsStr(rules.GetRaceString(c.nRace)), c.szLabel) << int(c.nRace);
    }

    const struct {
        SHORT nReputation;
        const char* szReputation;
        const char* szPower;
    } reputations[] = {
        { 0, "BAD_REPUTATION", "BAD_POWER" },
        { 9, "BAD_REPUTATION", "BAD_POWER" },
        { 10, "GOOD_REPUTATION", "GOOD_POWER" },
        { 20, "GOOD_REPUTATION", "GOOD_POWER" },
        { -1, "GOOD_REPUTATION", "GOOD_POWER" }, // read as 65535
        { -32768, "GOOD_REPUTATION", "GOOD_POWER" },
    };
    for (const auto& c : reputations) {
        EXPECT_EQ(RuleTablesLabelsStr(rules.GetReputationString(c.nReputation)), c.szReputation)
            << c.nReputation;
        EXPECT_EQ(RuleTablesLabelsStr(rules.GetPowerString(c.nReputation)), c.szPower) << c.nReputation;
    }
}

TEST_F(CRuleTablesLabelsTest, AlignmentLabels)
{
    CRuleTables& rules = Build();
    const struct {
        BYTE nAlignment;
        const char* szLabel;
    } cases[] = { { 0x11, "L_G" }, { 0x12, "L_N" }, { 0x13, "L_E" }, { 0x21, "N_G" }, { 0x22, "N_N" },
        { 0x23, "N_E" }, { 0x31, "C_G" }, { 0x32, "C_N" }, { 0x33, "C_E" } };
    for (const auto& c : cases) {
        EXPECT_EQ(RuleTablesLabelsStr(rules.GetAlignmentString(c.nAlignment)), c.szLabel)
            << int(c.nAlignment);
    }
}

TEST_F(CRuleTablesLabelsTest, ClassStringWithSingleBitKits)
{
    CRuleTables& rules = Build();
    const struct {
        BYTE nClass;
        DWORD nKit;
        const char* szLabel;
    } cases[] = {
        { 1, 0x40 | 0x80, "MAGE" }, // two school bits are no kit
        { 1, 0x40, "ABJURER" },
        { 1, 0x2000, "TRANSMUTER" },
        { 1, 0x80000000, "WILDMAGE" },
        { 1, 0x4000, "MAGE" },
        { 1, 0, "MAGE" },
        { 2, 0x40, "FIGHTER" }, // a mage kit on a fighter
        { 2, 0x2, "WIZARD_SLAYER" },
        { 2, 0x40000000, "BARBARIAN" },
        { 3, 0x2000000, "KORVANE" },
        { 4, 0x40000, "ASSASIN" },
        { 5, 0x800000, "SKALD" },
        { 6, 0x20, "UNDEAD_HUNTER" },
        { 11, 0x10000000, "SHAPESHIFTER" },
        { 12, 0x20000, "BEASTMASTER" },
        { 7, 0x40, "FIGHTER_MAGE" }, // multi-classes have no kits
        { 18, 0x8000, "CLERIC_RANGER" },
        { 19, 0x40, "SORCERER" },
        { 20, 0x1, "MONK" },
        { 0, 0x40, "" },
        { 21, 0x40, "" },
        { 255, 0, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(c.nClass, c.nKit)), c.szLabel)
            << int(c.nClass) << " kit " << std::hex << c.nKit;
    }
}

TEST_F(CRuleTablesLabelsTest, ClassStrRefAndColumn)
{
    CRuleTables& rules = Build();
    const struct {
        BYTE nClass;
        DWORD nKit;
        STRREF nStrRef;
        INT nColumn;
    } cases[] = {
        { 1, 0x80000000, 54892, 52 },
        { 1, 0x100, 9566, 23 },
        { 1, 0x4000, 9563, 3 },
        { 2, 0x40000000, 45869, 51 },
        { 2, 0x1, 25201, 29 },
        { 2, 0x40, 9556, 4 },
        { 3, 0x4000000, 25223, 49 },
        { 4, 0x100000, 25216, 40 },
        { 5, 0x400000, 25219, 42 },
        { 6, 0x10, 25207, 33 },
        { 11, 0x8000000, 25224, 44 },
        { 12, 0x20000, 25212, 37 },
        { 12, 0, 9557, 10 },
        { 10, 0x40, 9576, 14 },
        { 18, 0, 9580, 20 },
        { 19, 0, 45866, 3 }, // a sorcerer shares the mage's column
        { 20, 0, 45867, 50 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.GetClassStrRef(c.nClass, c.nKit), c.nStrRef)
            << int(c.nClass) << " kit " << std::hex << c.nKit;
        EXPECT_EQ(rules.GetClassColumn(c.nClass, c.nKit), c.nColumn)
            << int(c.nClass) << " kit " << std::hex << c.nKit;
    }
    EXPECT_EQ(rules.GetClassStrRef(21, 0), STRREF_NOSTRREF);
    EXPECT_EQ(rules.GetClassStrRef(0, 0), STRREF_NOSTRREF);
}

TEST_F(CRuleTablesLabelsTest, KitListKitsAnswerFromTheirRow)
{
    WriteKitList(m_set);
    CRuleTables& rules = Build();
    // Row 3 belongs to the fighter: its label, name reference (column 3) and column (column 5).
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(2, 0x4003)), "WARLORD");
    EXPECT_EQ(rules.GetClassStrRef(2, 0x4003), 33333u);
    EXPECT_EQ(rules.GetClassColumn(2, 0x4003), 62);
    DWORD nRow = 0;
    EXPECT_TRUE(rules.GetKitListRow(2, 0x4003, nRow));
    EXPECT_EQ(nRow, 3u);
    // For any other class the word counts as no kit.
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(4, 0x4003)), "THIEF");
    EXPECT_EQ(rules.GetClassStrRef(4, 0x4003), 9561u);
    EXPECT_EQ(rules.GetClassColumn(4, 0x4003), 6);
    EXPECT_FALSE(rules.GetKitListRow(4, 0x4003, nRow));
    EXPECT_EQ(rules.GetEffectiveKit(4, 0x4003), 0x4000u);
    EXPECT_EQ(rules.GetEffectiveKit(2, 0x4003), 0x4003u);
    EXPECT_EQ(rules.GetEffectiveKit(1, 0x40), 0x40u);
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(6, 0x4005)), "HOLYBLADE");
    // 0x4000 alone names no row, not even row 0 of class 0.
    EXPECT_FALSE(rules.GetKitListRow(0, 0x4000, nRow));
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(0, 0x4000)), "");
    // A class cell without a number reads as 0.
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(0, 0x4004)), "NOCLASS");
    // A row past the table reads the default value, which no class id matches here.
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(2, 0x4000 + 40)), "FIGHTER");
    // A kit word with other bits below 0x4000 names the row of all its other bits.
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(2, 0x4000 | 0x40)), "FIGHTER");
}

TEST_F(CRuleTablesLabelsTest, KitWordsBeyondSignedIndicesReadTheDefault)
{
    // The default value "2" makes every row past the table a fighter kit whose every cell is "2".
    WriteKitList(m_set, "2");
    CRuleTables& rules = Build();
    const DWORD kits[] = { 0x4000 + 40, 0xFFFFFFFF, 0x80004000, 0x4000 | 0xFFFF };
    for (DWORD nKit : kits) {
        DWORD nRow = 0;
        EXPECT_TRUE(rules.GetKitListRow(2, nKit, nRow)) << std::hex << nKit;
        EXPECT_EQ(nRow, nKit & ~0x4000u);
        EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(2, nKit)), "2") << std::hex << nKit;
        EXPECT_EQ(rules.GetClassColumn(2, nKit), 2) << std::hex << nKit;
        EXPECT_EQ(RuleTablesLabelsStr(rules.GetClassString(1, nKit)), "MAGE") << std::hex << nKit;
    }
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetKitListCell(0, 0x80000000u)), "2");
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetKitListCell(0, 0xFFFFFFFFu)), "2");
    EXPECT_EQ(RuleTablesLabelsStr(rules.GetKitListCell(0, 3)), "WARLORD");
}

TEST_F(CRuleTablesLabelsTest, KitsARaceMayTake)
{
    CRuleTables& rules = Build();
    const struct {
        BYTE nRace;
        DWORD nKit;
        BOOL bAllowed;
    } cases[] = {
        { 6, 0x400, TRUE }, // a gnome may be an illusionist
        { 6, 0x4000, FALSE }, // but not a generalist
        { 6, 0, TRUE },
        { 6, 0x80000000, FALSE },
        { 3, 0x80, TRUE }, // a half-elf may be a conjurer
        { 3, 0x2000, TRUE },
        { 3, 0x1000, FALSE },
        { 2, 0x80, FALSE }, // an elf may not
        { 2, 0x100, TRUE },
        { 2, 0x80000000, TRUE },
        { 1, 0x12345, TRUE }, // humans take anything
        { 1, 0, TRUE },
        { 4, 0, FALSE }, // dwarves, halflings, half-orcs and race 153 nothing
        { 5, 0x4000, FALSE },
        { 7, 0x400, FALSE },
        { 153, 0x100, FALSE },
        { 2, 0x8, FALSE }, // a word in neither list only warns
        { 3, 0x4040, FALSE },
        { 0, 0x4000, FALSE }, // a race without rules only warns
        { 8, 0, FALSE },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.IsKitAllowed(c.nKit, c.nRace), c.bAllowed)
            << int(c.nRace) << " kit " << std::hex << c.nKit;
    }
}

TEST_F(CRuleTablesLabelsTest, ItemAlignmentExclusions)
{
    CRuleTables& rules = Build();
    // Which alignment codes each exclusion bit covers.
    const struct {
        DWORD nBit;
        BYTE aCodes[3];
    } bits[] = {
        { 0x4, { 0x11, 0x21, 0x31 } },
        { 0x8, { 0x12, 0x22, 0x32 } },
        { 0x2, { 0x13, 0x23, 0x33 } },
        { 0x10, { 0x11, 0x12, 0x13 } },
        { 0x20, { 0x21, 0x22, 0x23 } },
        { 0x1, { 0x31, 0x32, 0x33 } },
    };
    const BYTE codes[] = { 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x32, 0x33 };
    for (const auto& bit : bits) {
        for (BYTE nCode : codes) {
            const bool bCovered = nCode == bit.aCodes[0] || nCode == bit.aCodes[1] || nCode == bit.aCodes[2];
            EXPECT_EQ(rules.IsUsableByAlignment(bit.nBit, nCode), bCovered ? FALSE : TRUE)
                << std::hex << bit.nBit << " " << int(nCode);
        }
    }
    EXPECT_FALSE(rules.IsUsableByAlignment(0x4 | 0x10, 0x12)); // lawful excluded
    EXPECT_TRUE(rules.IsUsableByAlignment(0x4, 0x12));
    EXPECT_FALSE(rules.IsUsableByAlignment(0x1, 0x33));
    EXPECT_TRUE(rules.IsUsableByAlignment(0x40 | 0x80, 0x11)); // bits without a meaning
    for (BYTE nCode : codes) {
        EXPECT_TRUE(rules.IsUsableByAlignment(0, nCode));
    }
    EXPECT_FALSE(rules.IsUsableByAlignment(0x3F, 0x22));
}

TEST_F(CRuleTablesLabelsTest, AlignmentAllowedReadsAlignmnt)
{
    WriteKitList(m_set);
    m_set.Table("Alignmnt", "0", { "L_G", "L_N", "C_E" },
        { { "PALADIN", "1", "0", "0" }, { "HOLYBLADE", "0", "7", "0" }, { "FIGHTER", "1", "1", "x" } });
    CRuleTables& rules = Build();
    EXPECT_TRUE(rules.IsAlignmentAllowed(6, 0x11, 0x4000));
    EXPECT_FALSE(rules.IsAlignmentAllowed(6, 0x12, 0x4000));
    // The kit's label chooses the row; the cell's number is the answer.
    EXPECT_EQ(rules.IsAlignmentAllowed(6, 0x12, 0x4005), 7);
    EXPECT_FALSE(rules.IsAlignmentAllowed(6, 0x11, 0x4005));
    // A cell without a number, a missing column or row.
    EXPECT_FALSE(rules.IsAlignmentAllowed(2, 0x33, 0));
    EXPECT_FALSE(rules.IsAlignmentAllowed(2, 0x22, 0));
    EXPECT_FALSE(rules.IsAlignmentAllowed(3, 0x11, 0));
}

TEST_F(CRuleTablesLabelsTest, AlignmentAllowedOnMissingTableIsFalse)
{
    CRuleTables& rules = Build();
    EXPECT_FALSE(rules.IsAlignmentAllowed(6, 0x11, 0x4000));
}

// The impossible codes stop the program with the assertion of the rule tables. The child builds
// a set without an application (every table empty): the assertion comes before any lookup.
class CRuleTablesLabelsDeathTest : public ::testing::Test {
protected:
    CForkDeathTests m_forkDeathTests;
};

TEST_F(CRuleTablesLabelsDeathTest, ImpossibleAlignmentOrClassAsserts)
{
    const struct {
        const char* szCase;
        void (*pCall)(CRuleTables&);
    } cases[] = {
        { "GetAlignmentString(0x44)", [](CRuleTables& r) { r.GetAlignmentString(0x44); } },
        { "GetAlignmentString(0)", [](CRuleTables& r) { r.GetAlignmentString(0); } },
        { "IsAlignmentAllowed(6, 0x14)", [](CRuleTables& r) { r.IsAlignmentAllowed(6, 0x14, 0x4000); } },
        { "GetClassColumn(21)", [](CRuleTables& r) { r.GetClassColumn(21, 0); } },
        { "GetClassColumn(0)", [](CRuleTables& r) { r.GetClassColumn(0, 0x4000); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CDeathLogFolder logs("TAVREL_RULE_LABELS_DEATH_DIR");
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CRuleTables rules;
                c.pCall(rules);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CRuleTables\n"), std::string::npos) << logs.ErrorLog();
            EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n\nMsg: no msg."), std::string::npos)
                << logs.ErrorLog();
        }
    }
}

} // namespace
