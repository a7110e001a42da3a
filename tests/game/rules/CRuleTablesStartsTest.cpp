// CRuleTables: start areas and points, switch tables (values, pictures, bitmaps), character
// sound values, the donation rumour and bounty chances, and the description texts.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDWordList.h"
#include "CDeathLogFolder.h"
#include "CRuleTables.h"
#include "CTlkTable.h"
#include "RuleSetBuilder.h"
#include "afx/CPtrList.h"
#include "ForkDeathTests.h"

namespace {

std::string RuleTablesStartsStr(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

// Resource names come back in upper case and cut to eight characters, so "dm0100extra" reads as
// "DM0100EX". Expected names below are written in that form.
std::string RuleTablesStartsName(const CResRef& r)
{
    return RuleTablesStartsStr(r.GetResRefStr());
}

// Reads by index and removes nothing, so the list still belongs to the caller. The pointer must
// not be null.
std::vector<DWORD> Values(const CDWordList* pList)
{
    std::vector<DWORD> a;
    for (int i = 0; i < pList->GetCount(); i++) {
        a.push_back(pList->GetAt(i));
    }
    return a;
}

// The names in a list of new CResRef objects, which are deleted.
std::vector<std::string> TakeNames(CPtrList& list)
{
    std::vector<std::string> a;
    while (!list.IsEmpty()) {
        CResRef* pName = static_cast<CResRef*>(list.RemoveHead());
        // The name is copied out before the object is deleted. Taking from the head keeps the
        // order in which the names were added.
        a.push_back(RuleTablesStartsName(*pName));
        delete pName;
    }
    return a;
}

TEST(CRuleTablesStartsTest, StartAreasAndPoints)
{
    RuleSetBuilder set;
    // The arguments are the table name, its default value, the column names and the rows. The
    // first string of a row is the row's own name, so a row with all its cells is one longer than
    // the column list.
    set.Table("STARTARE", "0", { "VALUE" },
        {
            { "START_AREA", "dm0100extra" },
            { "START_XPOS", "100" },
            { "START_YPOS", "-200" },
            { "START_AREA_TUTORIAL", "dmtutor" },
            { "START_XPOS_TUTORIAL", "1" },
            { "START_YPOS_TUTORIAL", "2" },
            { "START_AREA_MP", "dmmulti" },
            { "START_XPOS_MP", "3" },
            { "START_YPOS_MP", "x" },
        });
    set.Table("STARTPOS", "-1", { "1", "2", "3", "4", "5", "6" },
        {
            { "START_XPOS", "10", "11", "12", "13", "14", "15" },
            { "START_YPOS", "20", "21", "22", "23", "24", "25" },
            { "START_XPOS_TUTORIAL", "30", "31", "32", "33", "34", "35" },
            { "START_YPOS_TUTORIAL", "40", "41", "42", "43", "44", "45" },
            { "START_XPOS_MP", "50", "51", "52", "53", "54" },
            { "START_YPOS_MP", "60", "61", "62", "63", "64", "65" },
        });
    set.Build();
    const CRuleTables& rules = set.Rules();

    CResRef area;
    // Odd start values make a call that leaves the point alone fail. The later calls reuse area
    // and pt, and their expected values all differ from those of the call before, so leftovers
    // would show too.
    POINT pt { -7, -7 };
    rules.GetStartArea(&area, &pt);
    EXPECT_EQ(RuleTablesStartsName(area), "DM0100EX");
    EXPECT_EQ(pt.x, 100);
    EXPECT_EQ(pt.y, -200);
    rules.GetStartAreaTutorial(&area, &pt);
    EXPECT_EQ(RuleTablesStartsName(area), "DMTUTOR");
    EXPECT_EQ(pt.x, 1);
    EXPECT_EQ(pt.y, 2);
    rules.GetStartAreaMultiplayer(&area, &pt);
    EXPECT_EQ(RuleTablesStartsName(area), "DMMULTI");
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, 0); // no number

    // Slot 0 reads column "1" and slot 5 column "6". Slot 2, for example, gives x 12 and y 22 for
    // the plain start.
    for (INT nSlot = 0; nSlot < 6; nSlot++) {
        POINT p = rules.GetStartPoint(nSlot);
        EXPECT_EQ(p.x, 10 + nSlot);
        EXPECT_EQ(p.y, 20 + nSlot);
        p = rules.GetStartPointTutorial(nSlot);
        EXPECT_EQ(p.x, 30 + nSlot);
        EXPECT_EQ(p.y, 40 + nSlot);
        p = rules.GetStartPointMultiplayer(nSlot);
        // The START_XPOS_MP row has five cells for six columns, so slot 5 finds an empty cell. It
        // reads as 0 and not as the table's default of -1.
        EXPECT_EQ(p.x, nSlot < 5 ? 50 + nSlot : 0); // a short row: the empty cell
        EXPECT_EQ(p.y, 60 + nSlot);
    }
}

TEST(CRuleTablesStartsTest, StartSlotsOutsideThePartyAreBrokenInvariants)
{
    const CForkDeathTests forkDeathTests;
    // The two values just outside the valid range of 0 to 5.
    const INT slots[] = { 6, -1 };
    for (INT nSlot : slots) {
        SCOPED_TRACE(nSlot);
        CDeathLogFolder logs("TAVREL_RULE_STARTS_DEATH_DIR");
        // The child process must die by SIGABRT inside GetStartPoint. If the call returned, the
        // child would leave through _exit(0), a normal exit that does not match KilledBySignal,
        // and the test would fail. The rule set there is built without any data, because the slot
        // check has to stop the call first.
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CRuleTables rules;
                rules.GetStartPoint(nSlot);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        // Only the parent goes on to read the log. It pins both the file name and the text of the
        // failed expression, so rewording that condition in the rule code breaks this test.
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CRuleTables\n"), std::string::npos) << logs.ErrorLog();
            EXPECT_NE(logs.ErrorLog().find(
                          "\n\nExp: 0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS\n"),
                std::string::npos)
                << logs.ErrorLog();
        }
    }
}

// Fixture with six switch tables. The SWITCH row gives each column a key, the key and the
// arguments choose which row of that column is read, and the walk goes from column "0" upwards
// until a key or a missing column ends it. Every test gets its own freshly built set.
class CRuleTablesStartsSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // For race 2 and class 2 the walk takes 11 from ELF in column 0 and 21 from FIGHTER in
        // column 1, then stops at NONE. Nothing in column 2 is used, neither 13, 23 and 33 nor
        // "bmpnone".
        m_set.Table("SWRACE", "*DEF", { "0", "1", "2" },
            {
                { "SWITCH", "RACE", "CLASS", "NONE" },
                { "ELF", "11", "12", "13" },
                { "FIGHTER", "19", "21", "23" },
                { "MAGE", "31", "32", "33" },
                { "BAD_POWER", "NONE", "PICBAD", "PICBAD2" },
                { "GOOD_POWER", "NONE", "picgood" },
                { "BMP", "bmpelf", "*DEF", "bmpnone" },
            });
        // Keys for reputation and default, an unknown key ending the walk.
        m_set.Table("SWREP", "0", { "0", "1", "2", "3" },
            {
                { "SWITCH", "REPUTATION", "DEFAULT", "OTHER", "DEFAULT" },
                { "BAD_REPUTATION", "-5", "0", "0", "0" },
                { "GOOD_REPUTATION", "5", "0", "0", "0" },
                { "DEFAULT", "1", "2", "3", "4" },
                { "GOOD_POWER", "pgood", "pgood2" },
                { "BAD_POWER", "NONE", "NONE", "pbad3" },
            });
        // The first key is already NONE, so the filled cells behind it must have no effect.
        m_set.Table("SWNONE", "*X", { "0", "1" },
            { { "SWITCH", "NONE", "RACE" }, { "ELF", "1", "2" }, { "GOOD_POWER", "pic" },
                { "BMP", "b0", "b1" } });
        // The walk of a table whose keys never end (decision 5): it stops at the missing column 2.
        m_set.Table("SWLOOP", "DEFAULT", { "0", "1" },
            { { "SWITCH", "DEFAULT", "DEFAULT" }, { "DEFAULT", "7", "8" } });
        // The column names jump from "1" to "3". Columns are looked up by name, so the walk ends
        // at the missing "2" and "bmp3" is not reached.
        m_set.Table("SWLOOPB", "*DEFAULT", { "0", "1", "3" },
            { { "SWITCH", "DEFAULT", "RACE", "DEFAULT" }, { "BMP", "bmp0", "bmp1", "bmp3" } });
        // The same kind of table, but its default has no leading "*", which the bitmap query
        // treats as a case of its own.
        m_set.Table("SWNOSTAR", "DEF", { "0" }, { { "SWITCH", "RACE" }, { "BMP", "bmp0" } });
        m_set.Build();
    }

    // The switch table's values and picture name.
    std::vector<DWORD> Resolve(
        const char* szTable, BYTE nRace, BYTE nClass, WORD nReputation, std::string& sPicture)
    {
        // The preset name shows whether the call overwrites the picture, even when it finds none.
        CResRef picture("PREVIOUS");
        CDWordList* pList
            = m_set.Rules().ResolveSwitchTable(CResRef(szTable), nRace, nClass, nReputation, &picture);
        // An ASSERT cannot be used in a function that returns a value, so the failure is only
        // recorded here and the null check below keeps the test from crashing.
        EXPECT_NE(pList, nullptr);
        std::vector<DWORD> a;
        if (pList != nullptr) {
            a = Values(pList);
            // The returned list belongs to the caller.
            delete pList;
        }
        sPicture = RuleTablesStartsName(picture);
        return a;
    }

    std::vector<std::string> Bitmaps(const char* szTable, std::string& sPicture)
    {
        // Race 2, class 2 and reputation 10 are fixed for all bitmap tests. The call fills the
        // list with new CResRef objects, which TakeNames deletes.
        CResRef picture("PREVIOUS");
        CPtrList list;
        m_set.Rules().ResolveSwitchBitmaps(CResRef(szTable), 2, 2, 10, &picture, &list);
        sPicture = RuleTablesStartsName(picture);
        return TakeNames(list);
    }

    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesStartsSwitchTest, ValuesByRaceClassAndReputation)
{
    using V = std::vector<DWORD>;
    std::string sPicture;
    EXPECT_EQ(Resolve("SWRACE", 2, 2, 9, sPicture), (V { 11, 21 }));
    EXPECT_EQ(sPicture, "PICBAD");
    // Reputation 10 is the first good one and 9 the last bad one. In this table it changes only
    // the picture, which moves from the BAD_POWER row to GOOD_POWER. The values stay 11 and 21.
    EXPECT_EQ(Resolve("SWRACE", 2, 2, 10, sPicture), (V { 11, 21 }));
    EXPECT_EQ(sPicture, "PICGOOD");
    // Race 153 is an elf too; a mage reads the MAGE row; a class without a row the default.
    EXPECT_EQ(Resolve("SWRACE", 153, 1, 9, sPicture), (V { 11, 32 }));
    // A column without a matching row still adds an entry, so two walked columns give two zeros
    // and not an empty list.
    EXPECT_EQ(Resolve("SWRACE", 7, 21, 9, sPicture), (V { 0, 0 })); // "*DEF" holds no number
    // Reputation 65535 is good.
    EXPECT_EQ(Resolve("SWREP", 1, 2, 0xFFFF, sPicture), (V { 5, 2 }));
    // The first power cell that is not "NONE" wins, so "pgood" is kept over "pgood2". The value
    // 65535 must be compared as unsigned, since as a signed 16-bit number it would be -1 and count
    // as bad.
    EXPECT_EQ(sPicture, "PGOOD");
    // No power cell other than "NONE" before the walk ends: no picture.
    EXPECT_EQ(Resolve("SWREP", 1, 2, 3, sPicture), (V { static_cast<DWORD>(-5), 2 }));
    // The BAD_POWER row does hold "pbad3", but in column 2, whose unknown key OTHER has already
    // ended the walk.
    EXPECT_EQ(sPicture, "");
}

TEST_F(CRuleTablesStartsSwitchTest, WalksEndAtNoneAtMissingTablesAndAtMissingColumns)
{
    using V = std::vector<DWORD>;
    std::string sPicture;
    EXPECT_EQ(Resolve("SWNONE", 2, 2, 10, sPicture), V {});
    EXPECT_EQ(sPicture, "");
    // A missing table still returns a list, which is empty, and clears the preset picture name.
    EXPECT_EQ(Resolve("SWMISSIN", 2, 2, 10, sPicture), V {});
    EXPECT_EQ(sPicture, "");
    // The default "DEFAULT" is itself a valid key, so the SWITCH cell of a missing column would
    // read as one more key. Only the check for the column itself ends this walk after 7 and 8.
    EXPECT_EQ(Resolve("SWLOOP", 2, 2, 10, sPicture), (V { 7, 8 }));
    EXPECT_EQ(sPicture, "DEFAULT"); // no power row: its cell is the table's default
}

TEST_F(CRuleTablesStartsSwitchTest, BitmapsDifferingFromAStarredDefault)
{
    using S = std::vector<std::string>;
    std::string sPicture;
    // Column 0 gives "bmpelf". Column 1 holds "*DEF", the same as the default, and is left out.
    // Column 2 has the key NONE and ends the walk.
    EXPECT_EQ(Bitmaps("SWRACE", sPicture), (S { "BMPELF" }));
    // Empty although the GOOD_POWER row has "picgood", which Resolve does return for this table at
    // reputation 10.
    EXPECT_EQ(sPicture, "");
    EXPECT_EQ(Bitmaps("SWLOOPB", sPicture), (S { "BMP0", "BMP1" }));
    EXPECT_EQ(Bitmaps("SWNONE", sPicture), S {});
    EXPECT_EQ(sPicture, "");
    // A default that does not begin with "*": nothing, and the picture name stays "NONE".
    EXPECT_EQ(Bitmaps("SWNOSTAR", sPicture), S {});
    EXPECT_EQ(sPicture, "NONE");
    // A missing table: nothing, an empty picture name.
    EXPECT_EQ(Bitmaps("SWMISSIN", sPicture), S {});
    EXPECT_EQ(sPicture, "");
}

TEST(CRuleTablesStartsTest, SoundsChancesAndDescriptions)
{
    RuleSetBuilder set;
    set.Table("CHARSND", "-1", { "MALE", "FEMALE", "CUSTOM1", "CUSTOM2" },
        { { "5", "501", "502", "503", "504" }, { "6", "601", "602", "603", "604" } });
    set.Table("DONARUMR", "0", { "VALUE" }, { { "0", "2" } });
    set.Table("BntyChnc", "-1", { "VALUE" }, { { "0", "10" }, { "7", "70" }, { "65535", "99" } });
    set.Table("ScrpDesc", "-1", { "TITLE", "DESCRIPTION" },
        { { "CUSTOM", "100", "101" }, { "DMSAGE", "200", "201" }, { "DMRANGER", "-1", "301" },
            { "DMGUARD", "400", "-1" } });
    set.Table("StatDesc", "-1", { "DESCRIPTION" }, { { "36", "3600" } });
    set.Table("MoviDesc", "-1", { "DESCRIPTION" }, { { "INTRO", "4000" } });
    set.Table("SpelDesc", "-1", { "DESCRIPTION" }, { { "SPWI101", "5000" } });
    set.Build();
    const CRuleTables& rules = set.Rules();

    // Sets 1 and 2 take CUSTOM1 and CUSTOM2, and the gender plays no part in the rows tried here.
    // Set 0 goes by gender: 2 reads FEMALE, while 1 and 0 read MALE. An unknown set or a missing
    // row gives -1.
    const struct {
        BYTE nSet;
        INT nIndex;
        BYTE nGender;
        INT nExpected;
    } sounds[] = { { 2, 5, 1, 504 }, { 1, 6, 2, 603 }, { 0, 5, 2, 502 }, { 0, 5, 1, 501 }, { 0, 6, 0, 601 },
        { 3, 5, 1, -1 }, { 0, 7, 1, -1 } };
    for (const auto& c : sounds) {
        EXPECT_EQ(rules.GetCharSoundValue(c.nSet, c.nIndex, c.nGender), c.nExpected)
            << int(c.nSet) << "," << c.nIndex << "," << int(c.nGender);
    }

    // The chance is the amount times the table's 2, capped at 100: 49 gives 98 and 60 would give
    // 120. The two largest amounts guard against overflow, since 0x80000000 times 2 wraps to 0 in
    // 32 bits and must still come out as 100.
    const struct {
        DWORD nAmount;
        BYTE nChance;
    } donations[] = { { 0, 0 }, { 20, 40 }, { 49, 98 }, { 50, 100 }, { 60, 100 }, { 0x80000000, 100 },
        { 0xFFFFFFFF, 100 } };
    for (const auto& c : donations) {
        EXPECT_EQ(rules.GetDonationRumourChance(c.nAmount), c.nChance) << c.nAmount;
    }

    EXPECT_EQ(rules.GetBountyChance(7), 70);
    EXPECT_EQ(rules.GetBountyChance(0), 10);
    EXPECT_EQ(rules.GetBountyChance(65535), 99);
    // The row must match exactly. Reputation 8 does not fall back to row 7 but gets the default
    // -1.
    EXPECT_EQ(rules.GetBountyChance(8), -1);

    // Title and description are replaced together. DMRANGER has a description of 301, but its
    // title is -1, so both texts come from row CUSTOM. The lower-case name also shows that the row
    // lookup ignores case.
    const struct {
        const char* szScript;
        const char* szTitle;
        const char* szDescription;
    } scripts[] = {
        { "DMSAGE", "#200", "#201" }, { "dmranger", "#100", "#101" }, // TITLE -1: row CUSTOM
        { "DMGUARD", "#100", "#101" }, // DESCRIPTION -1: row CUSTOM
        { "NOBODY", "#100", "#101" }, // no row: the default -1, so row CUSTOM
    };
    for (const auto& c : scripts) {
        CString sTitle("x");
        CString sDescription("y");
        rules.GetScriptDescription(CString(c.szScript), &sTitle, &sDescription);
        EXPECT_EQ(RuleTablesStartsStr(sTitle), c.szTitle) << c.szScript;
        EXPECT_EQ(RuleTablesStartsStr(sDescription), c.szDescription) << c.szScript;
        // The call also leaves the script name in the token "script", spelled as it was passed in,
        // so "dmranger" stays in lower case.
        CString sToken;
        EXPECT_TRUE(set.Tlk().LookupToken(CString("script"), sToken));
        EXPECT_EQ(RuleTablesStartsStr(sToken), c.szScript);
    }

    CString sText;
    rules.GetStatDescription(36, &sText);
    EXPECT_EQ(RuleTablesStartsStr(sText), "#3600");
    rules.GetMovieDescription(CString("intro"), &sText);
    EXPECT_EQ(RuleTablesStartsStr(sText), "#4000");
    rules.GetSpellDescription(CString("SPWI101"), &sText);
    EXPECT_EQ(RuleTablesStartsStr(sText), "#5000");
    // A missing row gives the default reference -1: an empty text.
    rules.GetSpellDescription(CString("SPWI102"), &sText);
    EXPECT_EQ(RuleTablesStartsStr(sText), "");
}

TEST(CRuleTablesStartsTest, EmptySetAnswersDefaults)
{
    RuleSetBuilder set;
    set.Build();
    const CRuleTables& rules = set.Rules();
    CString sTitle("x");
    CString sDescription("y");
    // Here even the CUSTOM row is missing, so both texts end up empty and the preset "x" and "y"
    // must be gone.
    rules.GetScriptDescription(CString("DMSAGE"), &sTitle, &sDescription);
    EXPECT_EQ(RuleTablesStartsStr(sTitle), "");
    EXPECT_EQ(RuleTablesStartsStr(sDescription), "");
    CString sText("z");
    rules.GetStatDescription(1, &sText);
    EXPECT_EQ(RuleTablesStartsStr(sText), "");
    // With no table the factor counts as 0, so even a large donation gives no chance.
    EXPECT_EQ(rules.GetDonationRumourChance(1000), 0);
    // The name and the point must be overwritten with empty and zero, not left as they were.
    CResRef area("PREVIOUS");
    POINT pt { 5, 5 };
    rules.GetStartArea(&area, &pt);
    EXPECT_EQ(RuleTablesStartsName(area), "");
    EXPECT_EQ(pt.x, 0);
    EXPECT_EQ(pt.y, 0);
}

} // namespace
