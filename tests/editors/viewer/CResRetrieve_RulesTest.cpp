// Tests of the rule-text lookups: 2DA fields, IDS symbols, class and kit descriptions, and the
// experience of a level.
#include "CResRetrieve.h"

#include <gtest/gtest.h>

#include <string>

#include "FigviewReaderFolder.h"

namespace {

TEST(Get2DAColumnTest, FieldsAfterTrimmingAndThePastTheEndIndexError)
{
    const AnsiString sLine("  12  word\t345 ");
    EXPECT_EQ(Get2DAColumn(sLine, 1), "12");
    EXPECT_EQ(Get2DAColumn(sLine, 2), "word");
    EXPECT_EQ(Get2DAColumn(sLine, 3), "345");
    EXPECT_THROW(Get2DAColumn(sLine, 4), EStringListError);
    EXPECT_EQ(Get2DAColumn("", 1), "");
    EXPECT_THROW(Get2DAColumn("", 2), EStringListError);
    EXPECT_EQ(Get2DAColumn("\x01 a\vb\fc\r\n", 1), "a");
    EXPECT_EQ(Get2DAColumn("\x01 a\vb\fc\r\n", 3), "c");
    EXPECT_EQ(Get2DAColumn("one", 1), "one");
}

class CResRetrieveRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Texts "#n"; KITLIST row r: "r K<r> 1000+r 2000+r 3000+r" for r 0 to 31.
        m_folder.SetNumberedTexts(46000);
        std::string sKits = "2DA V1.0\n*\nLABEL A B C\n";
        for (int r = 0; r < 32; r++) {
            sKits += std::to_string(r) + " K" + std::to_string(r) + " " + std::to_string(1000 + r) + " "
                + std::to_string(2000 + r) + " " + std::to_string(3000 + r) + "\n";
        }
        m_folder.AddResource("KITLIST", CResRetrieve::TYPE_2DA, sKits);
        m_folder.AddResource(
            "CLASS", CResRetrieve::TYPE_IDS, "IDS V1.0\n1 MAGE\n0x11 X\n$12 Y\n0x4001 KIT\n");
        m_folder.AddResource("BADIDS", CResRetrieve::TYPE_IDS, "IDS\n1 ONE\nx Y\n17 SEVENTEEN\n");
        m_folder.AddResource("NOBLANK", CResRetrieve::TYPE_IDS, "IDS\n5\n1 ONE\n");
        m_folder.AddResource("XPLEVEL", CResRetrieve::TYPE_2DA,
            "2DA V1.0\n0\n 1 2 3\nMAGE 0 2500 5000\nFIGHTER 0 2000 4000\nBAD 0 x 1\n");
        m_folder.Write();
    }

    FigviewReaderFolder m_folder;
};

TEST_F(CResRetrieveRulesTest, GetIdsNameComparesEightBitsFromTheSecondLine)
{
    CResRetrieve retrieve;
    struct SCase {
        const char* szList;
        int nValue;
        const char* szExpected;
    };
    const SCase cases[] = {
        { "CLASS", 1, "MAGE" },
        { "CLASS", 257, "MAGE" },
        { "CLASS", 17, "X" },
        { "CLASS", 18, "Y" },
        { "CLASS", 99, "" },
        { "BADIDS", 1, "ONE" }, // found before the bad line
        { "MISSING", 1, "" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.szList) + " " + std::to_string(c.nValue));
        EXPECT_EQ(retrieve.GetIdsName(c.szList, CResRetrieve::TYPE_IDS, c.nValue), c.szExpected);
    }
    // A line whose first word is not a number, before the match: the conversion error naming the
    // list, the line and the text.
    try {
        retrieve.GetIdsName("BADIDS", CResRetrieve::TYPE_IDS, 17);
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        const std::string sMessage(e.Message);
        EXPECT_NE(sMessage.find("BADIDS"), std::string::npos) << sMessage;
        EXPECT_NE(sMessage.find("line 3"), std::string::npos) << sMessage;
        EXPECT_NE(sMessage.find("\"x\""), std::string::npos) << sMessage;
    }
    // A line without a blank has an empty number part.
    EXPECT_THROW(retrieve.GetIdsName("NOBLANK", CResRetrieve::TYPE_IDS, 1), EConvertError);
}

TEST_F(CResRetrieveRulesTest, GetClassDescriptionTakesTheTableOrTheKitRowsDescription)
{
    CResRetrieve retrieve;
    EXPECT_EQ(retrieve.GetClassDescription("MAGE"), "#9563");
    EXPECT_EQ(retrieve.GetClassDescription("MONK"), "#45867");
    EXPECT_EQ(retrieve.GetClassDescription("#2019"), "#1019"); // found by its title, word 4
    EXPECT_EQ(retrieve.GetClassDescription("#2001"), "#1001");
    EXPECT_EQ(retrieve.GetClassDescription("#2031"), "#1031");
    // Not in the table (case matters) and in no searched row: reference -1, the index error. The
    // first data row is never searched.
    EXPECT_THROW(retrieve.GetClassDescription("mage"), EStringListError);
    EXPECT_THROW(retrieve.GetClassDescription("#2000"), EStringListError);
}

TEST_F(CResRetrieveRulesTest, GetClassDescriptionOfTheTableDoesNotReadKitList)
{
    // Without KITLIST at all a class of the table is still found.
    FigviewReaderFolder folder;
    folder.SetNumberedTexts(10000);
    folder.AddResource("X", 1, "x");
    folder.Write();
    CResRetrieve retrieve;
    EXPECT_EQ(retrieve.GetClassDescription("FIGHTER"), "#9556");
    EXPECT_THROW(retrieve.GetClassDescription("#2019"), EStringListError);
}

TEST_F(CResRetrieveRulesTest, GetLevelExperienceReadsTheSymbolsRowAndAnswersZeroWithoutOne)
{
    CResRetrieve retrieve;
    EXPECT_EQ(retrieve.GetLevelExperience("MAGE", 2), 2500);
    EXPECT_EQ(retrieve.GetLevelExperience("FIGHTER", 3), 4000);
    EXPECT_EQ(retrieve.GetLevelExperience("FIGHTER", 1), 0);
    EXPECT_EQ(retrieve.GetLevelExperience("THIEF", 2), 0);
    EXPECT_THROW(retrieve.GetLevelExperience("FIGHTER", 4), EStringListError);
    EXPECT_THROW(retrieve.GetLevelExperience("BAD", 2), EConvertError);
}

} // namespace
