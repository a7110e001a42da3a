// CRuleTables: class ability tables chosen by class and kit, level-up ability lists from the LU
// tables, and the automatic spell picks of SplAutoP.
#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "CDeathLogFolder.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"
#include "ForkDeathTests.h"
#include "SplitClass.h"

namespace {

// Copying the text into a std::string makes EXPECT_EQ compare characters and print them on
// failure. Two plain char pointers would be compared by address.
std::string RuleTablesAbilitiesStr(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

std::string RuleTablesAbilitiesName(const CResRef& r)
{
    return RuleTablesAbilitiesStr(r.GetResRefStr());
}

// A KitList of rows 0-5 (8 columns, read by index); row 5 belongs to class nKitClass.
void RuleTablesAbilitiesWriteKitList(
    RuleSetBuilder& set, const std::string& sKitClass, const std::string& sDefault = "*")
{
    // In each row the first element is the row's name and the other eight fill the columns in
    // order, so the class id is the last one. Rows 1 to 4 belong to the class of the same number.
    // A lookup outside the table answers sDefault, which decides whether a kit row that does not
    // exist seems to belong to a class.
    set.Table("KitList", sDefault,
        { "LABEL", "DESC", "TITLE", "NAME", "ABILITIES", "COLUMN", "VALUE", "CLASS" },
        {
            { "0", "NONE", "0", "0", "0", "*", "0", "0x4000", "0" },
            { "1", "K1", "1", "1", "1", "CLABK1", "60", "0", "1" },
            { "2", "K2", "2", "2", "2", "CLABK2", "61", "0", "2" },
            { "3", "K3", "3", "3", "3", "CLABK3", "62", "0", "3" },
            { "4", "K4", "4", "4", "4", "CLABK4", "63", "0", "4" },
            { "5", "K5", "5", "5", "5", "CLABK5", "64", "0", sKitClass },
        });
}

TEST(CRuleTablesAbilitiesTest, ClassAbilityTableFollowsClassAndKit)
{
    // Build() has to run before the case list below, because the list copies the kit table
    // pointers out of the built rules.
    RuleSetBuilder set;
    RuleTablesAbilitiesWriteKitList(set, "6");
    set.Build();
    const CRuleTables& rules = set.Rules();
    // The expected value is the address of a table, so the check is about which table is picked
    // and not about its contents. A kit word of 0x4000 plus a small number names a KitList row,
    // and the kit table of row n sits at index n - 1: 0x4005 is row 5 and index 4, 0x4003 is row 3
    // and index 2. The other words are single kit bits. Two mage bits at once (0x40 | 0x80) match
    // no single kit and fall back to the plain mage table.
    const struct {
        BYTE nClass;
        DWORD nKit;
        const C2DArray* pExpected;
    } cases[] = {
        { 1, 0x4000, &rules.m_tCLABMA01 },
        { 1, 0x80000000, &rules.m_tCLABMA01 },
        { 1, 0x40 | 0x80, &rules.m_tCLABMA01 },
        { 1, 0x40, &rules.m_tCLABMA02 },
        { 1, 0x80, &rules.m_tCLABMA06 },
        { 1, 0x100, &rules.m_tCLABMA05 },
        { 1, 0x200, &rules.m_tCLABMA09 },
        { 1, 0x400, &rules.m_tCLABMA08 },
        { 1, 0x800, &rules.m_tCLABMA07 },
        { 1, 0x1000, &rules.m_tCLABMA03 },
        { 1, 0x2000, &rules.m_tCLABMA04 },
        { 19, 0x4000, &rules.m_tCLABMA01 },
        { 19, 0x40, &rules.m_tCLABMA01 },
        { 2, 0x4000, &rules.m_tCLABFI01 },
        { 2, 0x1, &rules.m_tCLABFI02 },
        { 2, 0x2, &rules.m_tCLABFI03 },
        { 2, 0x4, &rules.m_tCLABFI04 },
        { 2, 0x40000000, &rules.m_tCLABFI05 },
        { 2, 0x40, &rules.m_tCLABFI01 }, // a mage kit on a fighter
        { 3, 0x4000, &rules.m_tCLABPR01 },
        { 3, 0x1000000, &rules.m_tCLABPR02 },
        { 3, 0x2000000, &rules.m_tCLABPR03 },
        { 3, 0x4000000, &rules.m_tCLABPR04 },
        { 4, 0, &rules.m_tCLABTH01 },
        { 4, 0x40000, &rules.m_tCLABTH02 },
        { 4, 0x80000, &rules.m_tCLABTH03 },
        { 4, 0x100000, &rules.m_tCLABTH04 },
        { 5, 0x4000, &rules.m_tCLABBA01 },
        { 5, 0x200000, &rules.m_tCLABBA02 },
        { 5, 0x400000, &rules.m_tCLABBA03 },
        { 5, 0x800000, &rules.m_tCLABBA04 },
        { 6, 0x4000, &rules.m_tCLABPA01 },
        { 6, 0x8, &rules.m_tCLABPA02 },
        { 6, 0x10, &rules.m_tCLABPA03 },
        { 6, 0x20, &rules.m_tCLABPA04 },
        { 11, 0x4000, &rules.m_tCLABDR01 },
        { 11, 0x8000000, &rules.m_tCLABDR02 },
        { 11, 0x10000000, &rules.m_tCLABDR03 },
        { 11, 0x20000000, &rules.m_tCLABDR04 },
        { 12, 0x4000, &rules.m_tCLABRN01 },
        { 12, 0x8000, &rules.m_tCLABRN02 },
        { 12, 0x10000, &rules.m_tCLABRN03 },
        { 12, 0x20000, &rules.m_tCLABRN04 },
        { 20, 0x4000, &rules.m_tCLABMO01 },
        { 20, 0x1, &rules.m_tCLABMO01 },
        // KitList row 5 belongs to class 6: its kit table for a paladin, the plain table otherwise.
        { 6, 0x4005, rules.m_pKitAbilityTables[4] },
        { 2, 0x4005, &rules.m_tCLABFI01 },
        { 4, 0x4003, &rules.m_tCLABTH01 }, // row 3 belongs to class 3
        { 3, 0x4003, rules.m_pKitAbilityTables[2] },
    };
    // Without this stop, the row 5 case for the paladin would also pass when the table had not
    // been loaded, by comparing null with null.
    ASSERT_NE(rules.m_pKitAbilityTables[4], nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(rules.GetClassAbilityTable(c.nClass, c.nKit), c.pExpected)
            << "class " << int(c.nClass) << " kit 0x" << std::hex << c.nKit;
    }
}

TEST(CRuleTablesAbilitiesTest, KitRowsWithoutKitTablesAnswerNone)
{
    // The default of KitList is the class id itself, so every row past the table "belongs" to
    // class 2: still no kit table for rows past the table or above 256.
    RuleSetBuilder set;
    // Row 5 goes to class 3, so inside the table row 2 alone belongs to class 2. The default "2"
    // makes any row that is not there look like a kit of class 2 as well, and the class comparison
    // alone cannot turn such rows away.
    RuleTablesAbilitiesWriteKitList(set, "3", "2");
    set.Build();
    const CRuleTables& rules = set.Rules();
    // The row part is what remains beside 0x4000: 0x10000 and 257 are above 256, and 6 is the
    // first number after the last row, 5. The answer is null and not the plain fighter table, so a
    // caller has to be ready for null when the kit word names a row without a table.
    EXPECT_EQ(rules.GetClassAbilityTable(2, 0x4000 | 0x10000), nullptr);
    EXPECT_EQ(rules.GetClassAbilityTable(2, 0x4000 | 257), nullptr);
    EXPECT_EQ(rules.GetClassAbilityTable(2, 0x4000 | 6), nullptr);
    EXPECT_EQ(rules.GetClassAbilityTable(2, 0xFFFFFFFF), nullptr);
    // The counterpart to the null answers: row 2 exists and belongs to class 2, so its table at
    // index 1 comes back. This shows that the nulls above come from the row number and not from
    // the class.
    EXPECT_EQ(rules.GetClassAbilityTable(2, 0x4002), rules.m_pKitAbilityTables[1]);
    // A kit of another class is no kit.
    EXPECT_EQ(rules.GetClassAbilityTable(4, 0x4002), &rules.m_tCLABTH01);
}

TEST(CRuleTablesAbilitiesTest, MultiClassAndUnknownClassesAreBrokenInvariants)
{
    const CForkDeathTests forkDeathTests;
    // Class 7 is a combination of two classes and has no ability table of its own. 0 and 21 lie
    // just outside the ids 1 to 20 that the rules know.
    const BYTE classes[] = { 7, 0, 21 };
    for (BYTE nClass : classes) {
        SCOPED_TRACE(int(nClass));
        CDeathLogFolder logs("TAVREL_RULE_ABILITIES_DEATH_DIR");
        // The block runs in a child process, which has to die from SIGABRT. If the call returns,
        // the child ends through _exit(0), and that exit code fails the expectation. The empty
        // pattern accepts any stderr text, so the wording of the assertion is checked through the
        // log file instead.
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CRuleTables rules;
                rules.GetClassAbilityTable(nClass, 0x4000);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        // The log is read on the parent's side, after the child has died. The search text has to
        // match to the character, including the two spaces in "Being  called".
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CRuleTables\n"), std::string::npos) << logs.ErrorLog();
            EXPECT_NE(logs.ErrorLog().find(
                          "\n\nExp: FALSE\n\nMsg: GetClassAbilityTable Being  called incorrectly\n"),
                std::string::npos)
                << logs.ErrorLog();
        }
    }
}

// A creature of the class with the kit word; dual-classed from nFormer to nCurrent when nCurrent
// is given (then in the game's object table, so that its type answers its classes from it).
class CTestSprite : public CGameSprite {
public:
    // Class and kit are set for every sprite. A dual-classed one must also enter the object array
    // before SplitClass::Apply, because Add writes the handle into m_id and the type finds its
    // creature through the array. EXPECT_TRUE is used since a fatal gtest assertion cannot return
    // from a constructor.
    CTestSprite(BYTE nClass, DWORD nKit, BYTE nCurrent = 0, BYTE nFormer = 0)
    {
        m_typeAI.m_class = nClass;
        SetKit(nKit);
        if (nCurrent != 0) {
            m_pObjects = &g_pTavrelTessel->GetObjectGame()->m_cObjectArray;
            m_pObjects->Add(&m_id, this, INFINITE);
            EXPECT_TRUE(SplitClass::Apply(*this, nClass, nCurrent, nFormer, 2, 1));
        }
    }
    ~CTestSprite() override
    {
        // A sprite without a second class never entered the array, so its pointer is still null
        // and there is nothing to undo. The others sit on the stack of a test and must leave the
        // array before the base class is destroyed, or the array would keep a pointer to a dead
        // object.
        if (m_pObjects != nullptr) {
            m_pObjects->Delete(m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        }
    }
    CGameObjectArray* m_pObjects = nullptr;
};

class CRuleTablesAbilitiesLevelUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The row name is the class name or, for a kit, the LABEL cell of its KitList row, here
        // K5. The table name is "LU" plus the abbreviation, and "*" means that there is none.
        m_set.Table("LUAbbr", "*", { "ABBREV" },
            { { "FIGHTER", "FI" }, { "MAGE", "MA" }, { "THIEF", "TH" }, { "CLERIC", "PR" },
                { "PALADIN", "*" }, { "K5", "KF" } });
        m_set.Table("LUFI", "def", { "A", "B", "C", "D", "E", "F", "G", "H", "I" },
            {
                { "0", "HLA1", "spcl900", "2", "1", "0", "0", "x", "y", "z" },
                { "1", "HLA2", "spcl901extra", "-7", "3", "4", "5x", "t1" },
                { "2", "*", "spcl902", "9", "9", "9", "9", "a", "b", "c" },
                { "3", "HLA4", "spcl903", "9", "9", "9", "9", "a", "b", "c" },
            });
        m_set.Table("LUMA", "-", { "A", "B", "C" }, { { "0", "MAGIC", "spwi999", "5" } });
        // The very first row is the "*" row. The usable row behind it shows that reading stops
        // there instead of skipping ahead.
        m_set.Table(
            "LUPR", "-", { "A", "B", "C" }, { { "0", "*", "sppr999", "5" }, { "1", "X", "sppr998", "5" } });
        m_set.Table("LUKF", "-", { "A", "B", "C" }, { { "0", "KIT", "spkt001", "7" } });
        // Row 5 belongs to the fighter here, so the kit word 0x4005 on class 2 leads to label K5,
        // abbreviation KF and table LUKF.
        RuleTablesAbilitiesWriteKitList(m_set, "2");
        m_set.Build();
    }

    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesAbilitiesLevelUpTest, TableNameComesFromTheAbbreviation)
{
    CRuleTables& rules = m_set.Rules();
    const struct {
        BYTE nClass;
        DWORD nKit;
        BYTE nCurrent;
        BYTE nFormer;
        const char* szName;
    } cases[] = {
        { 2, 0x4000, 0, 0, "LUFI" },
        { 2, 0x4005, 0, 0, "LUKF" }, // a KitList kit of the class: the kit's label
        { 6, 0x4000, 0, 0, "" }, // abbreviation "*"
        { 7, 0x4000, 0, 0, "" }, // FIGHTER_MAGE: no row, LUAbbr's default "*"
        { 7, 0x4000, 1, 2, "LUMA" }, // dual fighter -> mage: the current class
    };
    for (const auto& c : cases) {
        CTestSprite sprite(c.nClass, c.nKit, c.nCurrent, c.nFormer);
        // The string starts with text in it to prove that the call overwrites its output. For the
        // paladin's "*" the result has to be empty and not "previous".
        CString sName("previous");
        rules.GetLevelUpTableName(&sprite, sName);
        EXPECT_EQ(RuleTablesAbilitiesStr(sName), c.szName) << int(c.nClass) << "/" << int(c.nCurrent);
    }
    CString sName;
    // The label is given in lower case while the row is CLERIC, so the row search ignores case.
    rules.GetLevelUpTableNameForLabel(CString("cleric"), sName);
    EXPECT_EQ(RuleTablesAbilitiesStr(sName), "LUPR");
}

TEST_F(CRuleTablesAbilitiesLevelUpTest, EntriesUpToTheFirstAsteriskRow)
{
    CRuleTables& rules = m_set.Rules();
    CTestSprite fighter(2, 0x4000);
    CLevelUpAbilityList* pList = rules.GetLevelUpAbilities(&fighter);
    ASSERT_NE(pList, nullptr);
    // Rows 0 and 1 count, and row 2 with its "*" ends the reading.
    ASSERT_EQ(pList->GetSize(), 2);

    const CLevelUpAbilityEntry* pFirst = pList->GetEntry(0);
    // Resource names come out in upper case, while labels and texts keep the case of the table.
    EXPECT_EQ(RuleTablesAbilitiesName(pFirst->m_resRef), "SPCL900");
    EXPECT_EQ(pFirst->m_nFirst, 2);
    EXPECT_EQ(RuleTablesAbilitiesStr(pFirst->m_sLabel), "HLA1");
    EXPECT_EQ(pFirst->m_nSecond, 1);
    EXPECT_EQ(pFirst->m_nThird, 0);
    EXPECT_EQ(pFirst->m_nFourth, 0);
    EXPECT_EQ(RuleTablesAbilitiesStr(pFirst->m_sText1), "x");
    EXPECT_EQ(RuleTablesAbilitiesStr(pFirst->m_sText2), "y");
    EXPECT_EQ(RuleTablesAbilitiesStr(pFirst->m_sText3), "z");

    // A short row: the missing columns are empty cells (read as 0 / ""); eight characters of
    // the resource name; numbers by the standard conversion.
    const CLevelUpAbilityEntry* pSecond = pList->GetEntry(1);
    // "spcl901extra" is cut to its first eight characters. Further down, the cell "5x" reads as 5
    // because the conversion stops at the first character that is no digit.
    EXPECT_EQ(RuleTablesAbilitiesName(pSecond->m_resRef), "SPCL901E");
    EXPECT_EQ(pSecond->m_nFirst, -7);
    EXPECT_EQ(pSecond->m_nSecond, 3);
    EXPECT_EQ(pSecond->m_nThird, 4);
    EXPECT_EQ(pSecond->m_nFourth, 5);
    EXPECT_EQ(RuleTablesAbilitiesStr(pSecond->m_sText1), "t1");
    EXPECT_EQ(RuleTablesAbilitiesStr(pSecond->m_sText2), "");
    EXPECT_EQ(RuleTablesAbilitiesStr(pSecond->m_sText3), "");

    // The list belongs to the caller, and the entries are freed before the list itself. pFirst and
    // pSecond must not be used after this.
    pList->DeleteAll();
    delete pList;

    // Columns beyond the table read its default value.
    CTestSprite mage(1, 0x4000);
    pList = rules.GetLevelUpAbilities(&mage);
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetSize(), 1);
    EXPECT_EQ(RuleTablesAbilitiesName(pList->GetEntry(0)->m_resRef), "SPWI999");
    EXPECT_EQ(pList->GetEntry(0)->m_nSecond, 0); // "-"
    EXPECT_EQ(RuleTablesAbilitiesStr(pList->GetEntry(0)->m_sText3), "-");
    pList->DeleteAll();
    delete pList;
}

TEST_F(CRuleTablesAbilitiesLevelUpTest, NoEntriesGiveNoList)
{
    CRuleTables& rules = m_set.Rules();
    CTestSprite paladin(6, 0x4000); // abbreviation "*"
    CTestSprite thief(4, 0x4000); // LUTH does not exist
    CTestSprite cleric(3, 0x4000); // first row "*"
    // All three answers are a null pointer and not an empty list, so callers must test the pointer
    // before they ask for a size.
    EXPECT_EQ(rules.GetLevelUpAbilities(&paladin), nullptr);
    EXPECT_EQ(rules.GetLevelUpAbilities(&thief), nullptr);
    EXPECT_EQ(rules.GetLevelUpAbilities(&cleric), nullptr);
}

TEST(CRuleTablesAbilitiesTest, AutoPickSpellColumnsAndRows)
{
    RuleSetBuilder set;
    // The column index is the level minus 1, held within 0 to 8: level 2 reads column 1 ("c1"),
    // level 0 reads column 0 and level 12 reads column 8. Row 1 has two cells, so level 3 finds an
    // empty cell there, while row 2 is outside the table and gives the default. The resource name
    // is again cut to eight characters and put in upper case.
    set.Table("SplAutoP", "dflt", { "1", "2", "3", "4", "5", "6", "7", "8", "9" },
        {
            { "0", "spwi101extra", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "spwi901" },
            { "1", "r1c0", "r1c1" },
        });
    set.Build();
    const CRuleTables& rules = set.Rules();
    const struct {
        BYTE nLevel;
        BYTE nIndex;
        const char* szExpected;
    } cases[] = {
        { 1, 0, "SPWI101E" },
        { 0, 0, "SPWI101E" }, // level 0 reads column 0
        { 2, 0, "C1" },
        { 9, 0, "SPWI901" },
        { 10, 0, "SPWI901" }, // above 9: column 8
        { 12, 0, "SPWI901" },
        { 255, 0, "SPWI901" },
        { 2, 1, "R1C1" },
        { 3, 1, "" }, // a short row
        { 1, 2, "DFLT" }, // row index = row count
        { 1, 255, "DFLT" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RuleTablesAbilitiesName(rules.GetAutoPickSpell(c.nLevel, c.nIndex)), c.szExpected)
            << int(c.nLevel) << "," << int(c.nIndex);
    }
}

} // namespace
