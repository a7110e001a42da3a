// CRuleTables: the lists the screens walk: weapon proficiencies (search by id, the star tokens of
// the descriptions), hated races (by row and search by race id) and contingency conditions and
// targets.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "CRuleTables.h"
#include "CTlkTable.h"
#include "RuleSetBuilder.h"

namespace {

std::string RuleTablesListsStr(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

class CRuleTablesListsTest : public ::testing::Test {
protected:
    CRuleTables& Build()
    {
        m_set.Build();
        return m_set.Rules();
    }
    std::string Token(const char* szName)
    {
        CString sValue;
        if (!m_set.Tlk().LookupToken(CString(szName), sValue)) {
            return "(unset)";
        }
        return RuleTablesListsStr(sValue);
    }
    RuleSetBuilder m_set;
};

// Proficiency ids 89 (rows 1 and 3), 90 (no name), 91 (no description), 92.
void WriteWeapProf(RuleSetBuilder& set)
{
    set.Table("WeapProf", "-5", { "ID", "NAME_REF", "DESC_REF", "MAGE" },
        {
            { "BASTARDSWORD", "88", "800", "810", "0" },
            { "LONGSWORD", "89", "801", "811", "1" },
            { "NONAME", "90", "0", "812", "0" },
            { "LONGSWORD2", "89", "802", "813", "0" },
            { "NODESC", "91", "803", "0", "0" },
            { "LAST", "92", "x", "y", "0" },
        });
}

TEST_F(CRuleTablesListsTest, WeaponProficiencySearchesById)
{
    WriteWeapProf(m_set);
    CRuleTables& rules = Build();
    const struct {
        INT nId;
        STRREF nName;
        STRREF nDescription;
    } cases[] = {
        { 88, 800, 810 },
        { 89, 801, 811 }, // the first of two rows
        { 90, STRREF_NOSTRREF, 812 }, // column 1 holds 0
        { 91, 803, STRREF_NOSTRREF }, // column 2 holds 0
        { 92, STRREF_NOSTRREF, STRREF_NOSTRREF }, // no number: 0
        { 93, STRREF_NOSTRREF, STRREF_NOSTRREF }, // unknown
        { -5, STRREF_NOSTRREF, STRREF_NOSTRREF }, // the default value is no row
        { INT_MIN, STRREF_NOSTRREF, STRREF_NOSTRREF },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.GetWeaponProfStrRef(c.nId), c.nName) << c.nId;
        EXPECT_EQ(rules.GetWeaponProfDescription(c.nId), c.nDescription) << c.nId;
    }
    EXPECT_EQ(rules.GetWeaponProfId(0), 88);
    EXPECT_EQ(rules.GetWeaponProfId(5), 92);
    EXPECT_EQ(rules.GetWeaponProfId(6), -5); // past the rows: the default
    EXPECT_EQ(rules.GetWeaponProfId(-1), -5);
    EXPECT_EQ(rules.GetWeaponProfId(INT_MAX), -5);
}

TEST_F(CRuleTablesListsTest, IdCellWithoutNumberKeepsThePreviousId)
{
    m_set.Table("WeapProf", "0", { "ID", "NAME_REF", "DESC_REF" },
        { { "A", "none", "700", "710" }, { "B", "5", "701", "711" }, { "C", "?", "702", "712" } });
    CRuleTables& rules = Build();
    // Row A reads no number and keeps 0, so id 0 matches it; row C keeps B's 5, but B is first.
    EXPECT_EQ(rules.GetWeaponProfStrRef(0), 700u);
    EXPECT_EQ(rules.GetWeaponProfStrRef(5), 701u);
    EXPECT_EQ(rules.GetWeaponProfDescription(0), 710u);
}

TEST_F(CRuleTablesListsTest, DescriptionSetsTheStarTokensEvenWhenNotFound)
{
    CRuleTables& rules = Build(); // no WeapProf at all
    for (const char* szName : { "DOTS1", "DOTS5" }) {
        EXPECT_EQ(Token(szName), "(unset)");
    }
    EXPECT_EQ(rules.GetWeaponProfStrRef(89), STRREF_NOSTRREF);
    EXPECT_EQ(rules.GetWeaponProfDescription(89), STRREF_NOSTRREF);
    EXPECT_EQ(Token("DOTS1"), "#32116");
    EXPECT_EQ(Token("DOTS2"), "#32117");
    EXPECT_EQ(Token("DOTS3"), "#32118");
    EXPECT_EQ(Token("DOTS4"), "#32119");
    EXPECT_EQ(Token("DOTS5"), "#32120");
    EXPECT_EQ(Token("DOTS6"), "(unset)");
}

TEST_F(CRuleTablesListsTest, HatedRaceRowsAndSearch)
{
    m_set.Table("HateRace", "4321", { "NAME_REF", "RACE", "HELP" },
        {
            { "ORC", "100", "140", "200" },
            { "OGRE", "101", "300", "201" }, // race 300 reads as byte 44
            { "TROLL", "102", "144", "202" },
            { "ORC2", "103", "140", "203" },
            { "BLANK", "x", "y", "z" },
        });
    CRuleTables& rules = Build();
    EXPECT_EQ(rules.GetHatedRaceStrRef(1), 101u);
    EXPECT_EQ(rules.GetHatedRaceId(0), 140);
    EXPECT_EQ(rules.GetHatedRaceId(1), 44);
    EXPECT_EQ(rules.GetHatedRaceHelpStrRef(2), 202u);
    EXPECT_EQ(rules.GetHatedRaceStrRef(4), 0u); // no number
    EXPECT_EQ(rules.GetHatedRaceStrRef(5), 4321u); // past the rows: the default
    EXPECT_EQ(rules.GetHatedRaceStrRef(-1), 4321u);
    EXPECT_EQ(rules.GetHatedRaceId(-1), static_cast<BYTE>(4321));

    const struct {
        WORD nRace;
        STRREF nExpected;
    } cases[] = {
        { 140, 100 }, // the first row holding it
        { 144, 102 },
        { 300, 101 },
        { 44, STRREF_NOSTRREF }, // the search compares the whole number
        { 141, STRREF_NOSTRREF },
        { 0, 4321 }, // matches before any row: row -1, the default
        { 65535, STRREF_NOSTRREF },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.FindHatedRace(c.nRace), c.nExpected) << c.nRace;
    }
}

TEST_F(CRuleTablesListsTest, HatedRaceOnMissingTable)
{
    CRuleTables& rules = Build();
    EXPECT_EQ(rules.FindHatedRace(140), STRREF_NOSTRREF);
    EXPECT_EQ(rules.FindHatedRace(0), 0u); // the empty default read as a number
    EXPECT_EQ(rules.GetHatedRaceId(0), 0);
}

TEST_F(CRuleTablesListsTest, ContingencyConditionsAndTargets)
{
    m_set.Table("ContCond", "9", { "A", "B" }, { { "0", "5", "6" }, { "1", "7", "0" }, { "2", "x", "3" } });
    m_set.Table("ContTarg", "0", { "A", "B" }, { { "0", "0", "2" }, { "1", "11", "12" } });
    CRuleTables& rules = Build();
    const struct {
        bool bTarget;
        WORD nRow;
        BOOL bResult;
        INT nFirst;
        INT nSecond;
    } cases[] = {
        { false, 0, TRUE, 5, 6 },
        { false, 1, FALSE, 7, 0 }, // column 1 holds 0: FALSE, outputs filled
        { false, 2, FALSE, 0, 3 }, // no number: 0
        { false, 3, TRUE, 9, 9 }, // past the rows: the default
        { true, 0, FALSE, 0, 2 },
        { true, 1, TRUE, 11, 12 },
        { true, 65535, FALSE, 0, 0 },
    };
    for (const auto& c : cases) {
        INT nFirst = -77;
        INT nSecond = -77;
        BOOL bResult = c.bTarget ? rules.GetContingencyTarget(&nFirst, &nSecond, c.nRow)
                                 : rules.GetContingencyCondition(&nFirst, &nSecond, c.nRow);
        EXPECT_EQ(bResult, c.bResult) << c.bTarget << " " << c.nRow;
        EXPECT_EQ(nFirst, c.nFirst) << c.bTarget << " " << c.nRow;
        EXPECT_EQ(nSecond, c.nSecond) << c.bTarget << " " << c.nRow;
    }
}

} // namespace
