// CRuleTables: the rule texts and text references: fixed name references of races, classes,
// alignments and genders, the reputation text, item ability tooltips, the sound set entries and
// the loading hints of the base game and the expansion. The test talk table holds "#n" at entry n.
#include <climits>
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ForkDeathTests.h"
#include "CDeathLogFolder.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"

namespace {

// Copies the characters into a std::string, so EXPECT_EQ compares contents and prints both texts
// on a failure. The cast selects the conversion to const char*.
std::string RuleTablesTextsStr(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

// The text of a fixed reference in the test talk table.
std::string Ref(unsigned n)
{
    return "#" + std::to_string(n);
}

// The builder is a member, so each test starts with a fresh one and no table added by one test
// reaches another.
class CRuleTablesTextsTest : public ::testing::Test {
protected:
    // Tests that need tables add them to m_set before calling this; without any, the queries
    // answer as in EmptySetAnswersDefaults.
    CRuleTables& Build()
    {
        m_set.Build();
        return m_set.Rules();
    }
    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesTextsTest, RaceClassAndGenderNames)
{
    CRuleTables& rules = Build();
    // The references do not follow the race numbers: 6 gives 1099, while 4 gives 1100. The values
    // 0, 8 and 152 lie just outside the accepted 1 to 7 and 153.
    const struct {
        BYTE nRace;
        const char* szText;
    } races[] = { { 1, "#1096" }, { 2, "#1097" }, { 3, "#1098" }, { 4, "#1100" }, { 5, "#1101" },
        { 6, "#1099" }, { 7, "#53212" }, { 153, "#8330" }, { 0, "" }, { 8, "" }, { 152, "" } };
    for (const auto& c : races) {
        // The old content makes an expected "" meaningful: the call has to clear the text for an
        // unknown race, not merely leave it alone.
        CString sText("stale");
        rules.GetRaceText(c.nRace, sText);
        EXPECT_EQ(RuleTablesTextsStr(sText), c.szText) << int(c.nRace);
    }

    // Indexed by class number, with slot 0 as filler. The loop runs on to 22, past the last index
    // 20, so the range check in sExpected must come before the array is read.
    const unsigned classRefs[21] = { 0, 10176, 10174, 10177, 10175, 10179, 10194, 10189, 10187, 10178, 10191,
        10186, 10173, 10193, 10180, 10184, 10188, 10190, 10182, 45860, 45861 };
    for (int nClass = 0; nClass <= 22; nClass++) {
        CString sText("stale");
        // The kit word plays no part.
        rules.GetClassText(static_cast<BYTE>(nClass), 0x40, sText);
        const std::string sExpected = nClass >= 1 && nClass <= 20 ? Ref(classRefs[nClass]) : "";
        EXPECT_EQ(RuleTablesTextsStr(sText), sExpected) << nClass;
    }
    CString sText;
    rules.GetClassText(255, 0x4000, sText);
    EXPECT_EQ(RuleTablesTextsStr(sText), "");

    const struct {
        BYTE nGender;
        const char* szText;
    } genders[] = { { 1, "#1050" }, { 2, "#1051" }, { 0, "" }, { 3, "" } }; // others only warn
    for (const auto& c : genders) {
        CString sGender("stale");
        rules.GetGenderText(c.nGender, sGender);
        EXPECT_EQ(RuleTablesTextsStr(sGender), c.szText) << int(c.nGender);
    }
}

TEST_F(CRuleTablesTextsTest, AlignmentNames)
{
    CRuleTables& rules = Build();
    // Both hex digits run from 1 to 3, which gives these nine codes. The references are not in
    // code order: 0x12 gives 1104 and 0x13 gives 1103.
    const struct {
        BYTE nAlignment;
        unsigned nRef;
    } cases[] = { { 0x11, 1102 }, { 0x12, 1104 }, { 0x13, 1103 }, { 0x21, 1105 }, { 0x22, 1106 },
        { 0x23, 1107 }, { 0x31, 1108 }, { 0x32, 1109 }, { 0x33, 1110 } };
    for (const auto& c : cases) {
        CString sText;
        rules.GetAlignmentText(c.nAlignment, sText);
        EXPECT_EQ(RuleTablesTextsStr(sText), Ref(c.nRef)) << std::hex << int(c.nAlignment);
    }
}

TEST_F(CRuleTablesTextsTest, ReputationTextReadsRowIndex)
{
    // The second argument is the table's default, and each row starts with its label. A cell that
    // exists but holds no number gives 0, while an index outside rows 0 to 2 gives the default 77.
    m_set.Table("RepTxt", "77", { "STRREF" }, { { "0", "500" }, { "1", "501" }, { "2", "x" } });
    CRuleTables& rules = Build();
    EXPECT_EQ(rules.GetReputationStrRef(0), 500u);
    EXPECT_EQ(rules.GetReputationStrRef(1), 501u);
    EXPECT_EQ(rules.GetReputationStrRef(2), 0u); // no number: 0
    EXPECT_EQ(rules.GetReputationStrRef(-1), 77u); // outside the rows: the default
    EXPECT_EQ(rules.GetReputationStrRef(3), 77u);
    EXPECT_EQ(rules.GetReputationStrRef(32767), 77u);
}

TEST_F(CRuleTablesTextsTest, ItemAbilityTooltipColumnIsAbilityPlusOne)
{
    // Ability 1 of DMSWORD1 reads column "2" and gives 200. The default "-1" comes back as
    // STRREF_NOSTRREF, which keeps a missing row or column distinct from the unreadable cell "x",
    // which gives 0.
    m_set.Table("TOOLTIP", "-1", { "1", "2", "3" },
        { { "DMSWORD1", "100", "200", "300" }, { "DMBOW1", "110", "x", "310" } });
    CRuleTables& rules = Build();
    const struct {
        const char* szItem;
        INT nAbility;
        STRREF nExpected;
    } cases[] = {
        { "DMSWORD1", 0, 100 },
        { "dmsword1", 1, 200 }, // names compare without regard to case
        { "DMSWORD1", 2, 300 },
        { "DMBOW1", 1, 0 }, // no number
        { "DMSWORD1", 3, STRREF_NOSTRREF }, // no column "4": the default
        { "DMSWORD1", -1, STRREF_NOSTRREF }, // column "0"
        { "DMSWORD1", INT_MAX, STRREF_NOSTRREF }, // column "2147483648", no overflow
        { "DMAXE0", 0, STRREF_NOSTRREF },
        { "", 0, STRREF_NOSTRREF },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.GetItemAbilityTooltip(CResRef(c.szItem), c.nAbility), c.nExpected)
            << c.szItem << " " << c.nAbility;
    }
}

TEST_F(CRuleTablesTextsTest, SoundSetEntryStripsTheMark)
{
    // Only a leading "!" is removed and reported, so "A!B" stays whole. A lone "!" leaves an empty
    // text but still returns TRUE, so the mark can be told only from the return value.
    m_set.Table("CSOUND", "DEFSND", { "SOUND" },
        { { "0", "!VOICE1" }, { "1", "VOICE1" }, { "2", "!" }, { "3", "A!B" } });
    CRuleTables& rules = Build();
    const struct {
        BYTE nIndex;
        const char* szEntry;
        BOOL bMarked;
    } cases[] = {
        { 0, "VOICE1", TRUE },
        { 1, "VOICE1", FALSE },
        { 2, "", TRUE },
        { 3, "A!B", FALSE },
        { 4, "DEFSND", FALSE }, // the row count: the default
        { 255, "DEFSND", FALSE },
    };
    for (const auto& c : cases) {
        CString sEntry("stale");
        // This call fills sEntry, so it has to stay ahead of the text check. EXPECT_EQ also
        // demands exactly TRUE, not just a nonzero value.
        EXPECT_EQ(rules.GetSoundSetEntry(sEntry, c.nIndex), c.bMarked) << int(c.nIndex);
        EXPECT_EQ(RuleTablesTextsStr(sEntry), c.szEntry) << int(c.nIndex);
    }
}

TEST_F(CRuleTablesTextsTest, SoundSetEntryOnMissingTableIsEmpty)
{
    // No CSOUND table is added here, so there is no "DEFSND" default to fall back on and the old
    // text must be replaced by an empty one.
    CRuleTables& rules = Build();
    CString sEntry("stale");
    EXPECT_FALSE(rules.GetSoundSetEntry(sEntry, 0));
    EXPECT_EQ(RuleTablesTextsStr(sEntry), "");
}

TEST_F(CRuleTablesTextsTest, LoadingHintsFollowTheExpansionFlagAtEachCall)
{
    // The two tables differ in row count, values and default (5 against 6), so every answer below
    // shows which table was read.
    std::vector<std::vector<std::string>> base;
    for (int i = 0; i < 3; i++) {
        base.push_back({ std::to_string(i), std::to_string(1000 + i) });
    }
    std::vector<std::vector<std::string>> expansion;
    for (int i = 0; i < 11; i++) {
        expansion.push_back({ std::to_string(i), std::to_string(2000 + i) });
    }
    m_set.Table("LOADHINT", "5", { "STRREF" }, base);
    m_set.Table("LOADH25", "6", { "STRREF" }, expansion);
    CRuleTables& rules = Build();
    COmnGame& game = m_set.Game();

    game.m_bExpansionCampaign = 0;
    // The result is the last row index, not the number of rows: three rows give 2, and hint 2 is
    // still valid. The eleven expansion rows give 10 in the same way.
    EXPECT_EQ(rules.GetNumLoadingHints(), 2);
    EXPECT_EQ(rules.GetLoadingHint(0), 1000u);
    EXPECT_EQ(rules.GetLoadingHint(2), 1002u);
    EXPECT_EQ(rules.GetLoadingHint(3), 5u);
    EXPECT_EQ(rules.GetLoadingHint(-1), 5u);

    game.m_bExpansionCampaign = 1;
    EXPECT_EQ(rules.GetNumLoadingHints(), 10);
    EXPECT_EQ(rules.GetLoadingHint(0), 2000u);
    EXPECT_EQ(rules.GetLoadingHint(10), 2010u);
    EXPECT_EQ(rules.GetLoadingHint(11), 6u);
    EXPECT_EQ(rules.GetLoadingHint(INT_MAX), 6u);

    // Switching back on the same rules object shows that the choice of table is not kept from an
    // earlier call.
    game.m_bExpansionCampaign = 0;
    EXPECT_EQ(rules.GetNumLoadingHints(), 2);
}

TEST_F(CRuleTablesTextsTest, EmptySetAnswersDefaults)
{
    CRuleTables& rules = Build();
    // With no rows the last index is 0 - 1 = -1, so a caller must not use the result as an index
    // unchecked.
    EXPECT_EQ(rules.GetNumLoadingHints(), -1);
    EXPECT_EQ(rules.GetLoadingHint(0), 0u);
    EXPECT_EQ(rules.GetReputationStrRef(10), 0u);
    EXPECT_EQ(rules.GetItemAbilityTooltip(CResRef("DMSWORD1"), 0), 0u);
}

// GoogleTest runs suites whose names end in "DeathTest" before the others, so the suffix matters
// when renaming.
class CRuleTablesTextsDeathTest : public ::testing::Test {
protected:
    CForkDeathTests m_forkDeathTests;
};

TEST_F(CRuleTablesTextsDeathTest, ImpossibleAlignmentTextAsserts)
{
    // 0x44 is out of range in both digits, 0x00 has both at zero, and 0x14 pairs a valid first
    // digit with a bad second one.
    const BYTE codes[] = { 0x44, 0x00, 0x14 };
    for (BYTE nCode : codes) {
        SCOPED_TRACE(int(nCode));
        CDeathLogFolder logs("TAVREL_RULE_TEXTS_DEATH_DIR");
        // The block runs in a child process. If GetAlignmentText returned, _exit(0) would end the
        // child normally and the SIGABRT check would fail. The empty pattern accepts any stderr
        // output, so the assertion's wording is checked through the log instead.
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CRuleTables rules; // no application: every table empty
                CString sText;
                rules.GetAlignmentText(nCode, sText);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            // The newline in the search text ends the name, so a longer name that merely begins
            // with CRuleTables would not match.
            EXPECT_NE(logs.ErrorLog().find("File: CRuleTables\n"), std::string::npos) << logs.ErrorLog();
            EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n\nMsg: no msg."), std::string::npos)
                << logs.ErrorLog();
        }
    }
}

} // namespace
