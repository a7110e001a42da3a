// The demo data set's part of the character record, as the game reads it: run in a folder freshly
// built by tkpack from data/demo (RunDemoSetTest.cmake). The record's layout holds the labels its
// refreshes write on each panel, the talk table has a text at every strref the record shows, and
// the demo hero stands 100 experience past his next level, one that gains hit points, a save and
// THAC0 but no proficiency slot, with the export flag; the mage stays short of hers.
#include "CDimm.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "STR_RES.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

class DemoDataRecordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::exists("Tessel.key"))
            << "run in a folder built by tkpack from data/demo";
        s_pApp = new CTavrelTessel();
        s_pApp->Init();
    }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }

    // The premade creature of that resource, read through the game's creature reader.
    static std::unique_ptr<CGameSprite> Creature(const char* pszName)
    {
        std::vector<BYTE> a;
        CRes* pRes = s_pApp->cDimm.GetResObject(CResRef(pszName), TYPE_CRE);
        if (pRes != nullptr) {
            const BYTE* p = static_cast<const BYTE*>(pRes->Demand());
            if (p != nullptr) {
                a.assign(p, p + pRes->m_nResSizeActual);
                pRes->Release();
            }
            s_pApp->cDimm.ReleaseResObject(pRes);
        }
        if (a.empty()) {
            return nullptr;
        }
        return std::unique_ptr<CGameSprite>(new CGameSprite(a.data(), static_cast<DWORD>(a.size())));
    }

    static INT Cell(const C2DArray& table, const char* pszColumn, const char* pszRow)
    {
        return atoi(static_cast<const char*>(table.GetAt(CString(pszColumn), CString(pszRow))));
    }

    static constexpr WORD TYPE_CRE = 1009;
    static CTavrelTessel* s_pApp;
};

CTavrelTessel* DemoDataRecordTest::s_pApp = nullptr;

DWORD Label(DWORD n)
{
    return 0x10000000u + n;
}

} // namespace

// The labels each panel's refresh writes are on their panels: the record's statistics, the
// level-up popup's summary, lines and points, the statistics popup, the dual-class, thief-skill,
// spell-choice, proficiency and portrait popups.
TEST_F(DemoDataRecordTest, RecordLayoutHoldsTheLabelsItsRefreshesWrite)
{
    struct Case {
        DWORD nPanel;
        std::vector<DWORD> aLabels;
    };
    const Case aCases[] = {
        { 2, { 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x28, 0x29, 0x2a, 0x2f, 0x30 } },
        { 3,
            { 0x7e, 0x28, 0x5a, 0x6a, 0x24, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x25, 0x2b, 0x2c, 0x2d,
                0x2e, 0x20, 0x21, 0x22, 0x23 } },
        { 4, { 0x00, 0x18, 0x05, 0x06, 0x07, 0x08, 0x11, 0x12, 0x15, 0x16, 0x0f, 0x10, 0x13, 0x14 } },
        { 5, { 0x08, 0x09 } },
        { 7, { 0x00, 0x01, 0x02, 0x03, 0x08, 0x09, 0x0a, 0x0b, 0x0c } },
        { 8, { 0x17, 0x18 } },
        { 15, { 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f, 0x30 } },
        { 19, { 0x05, 0x06 } },
    };
    CUIManager manager;
    manager.Init(nullptr, CResRef("GUIREC"), FALSE);
    for (const Case& c : aCases) {
        CUIPanel* pPanel = manager.GetPanel(c.nPanel);
        ASSERT_NE(pPanel, nullptr) << "panel " << c.nPanel;
        for (DWORD n : c.aLabels) {
            EXPECT_NE(pPanel->GetControl(Label(n)), nullptr)
                << "panel " << c.nPanel << " label " << std::hex << Label(n);
        }
    }
    manager.UnInit();
}

// A popup opened over another stays drawn above it: the lower one stays on screen, inactive,
// and panels are drawn in the layout's order. The customisation menu's pickers over the menu,
// the portrait picker over the portraits, the colour picker over the colours, the message and
// question over the popups that ask them.
TEST_F(DemoDataRecordTest, RecordLayoutDrawsEachPopupAboveTheOneItOpensFrom)
{
    const struct {
        DWORD nLower;
        DWORD nUpper;
    } aCases[] = {
        { 17, 18 }, { 18, 19 }, { 17, 20 }, { 17, 21 }, { 21, 22 }, { 17, 11 }, { 17, 23 },
        { 3, 9 }, { 3, 10 }, { 5, 10 }, { 13, 10 },
    };
    CUIManager manager;
    manager.Init(nullptr, CResRef("GUIREC"), FALSE);
    auto drawOrder = [&manager](DWORD nId) {
        INT n = 0;
        for (POSITION pos = manager.m_lPanels.GetHeadPosition(); pos != NULL; n++) {
            if (static_cast<CUIPanel*>(manager.m_lPanels.GetNext(pos))->m_nID == nId) {
                return n;
            }
        }
        return -1;
    };
    for (const auto& c : aCases) {
        const INT nLower = drawOrder(c.nLower);
        const INT nUpper = drawOrder(c.nUpper);
        ASSERT_GE(nLower, 0) << "panel " << c.nLower;
        ASSERT_GE(nUpper, 0) << "panel " << c.nUpper;
        EXPECT_GT(nUpper, nLower) << "panel " << c.nUpper << " is drawn under panel " << c.nLower;
    }
    manager.UnInit();
}

// Every strref the record, its popups and its buttons show has a text.
TEST_F(DemoDataRecordTest, TalkTableHasTheRecordsTexts)
{
    const STRREF aStrRefs[] = { 1048, 1049, 1145, 1151, 1178, 1179, 1180, 1181, 2078, 3520, 5259, 5261, 5271,
        5277, 5278, 5279, 5282, 5292, 5293, 5305, 5373, 5374, 5375, 5376, 5377, 5378, 6457, 7174, 7175, 7182,
        7183, 7184, 7185, 7186, 7187, 7188, 7189, 7190, 7191, 7192, 7193, 7194, 7195, 7196, 7197, 7198, 7199,
        8260, 8261, 8262, 8332, 8442, 9457, 9458, 9459, 9460, 9461, 9462, 9463, 9465, 9466, 9588, 10315,
        10332, 10336, 10337, 10338, 10339, 10340, 10341, 10342, 10343, 10344, 10345, 10347, 10476, 10477,
        10478, 10479, 10645, 10811, 10942, 10947, 10949, 10962, 11293, 11315, 11766, 11767, 11768, 11769,
        11770, 11829, 11946, 11956, 11959, 11960, 11962, 11973, 11989, 12126, 12127, 12128, 13727, 13912,
        13913, 13956, 15306, 15358, 15416, 15982, 16043, 16480, 16559, 17183, 17184, 17199, 17248, 17256,
        17372, 17378, 17379, 17380, 17381, 17382, 17383, 17384, 18003, 19719, 19720, 19721, 19722, 20648,
        21639, 31972, 31973, 32131, 32140, 32141, 32204, 32213, 32214, 32220, 32221, 32222, 32223, 32233,
        32304, 34120, 34121, 34122, 34137, 35063, 53186, 54409, 55488, 55489, 56910, 56911, 57435, 61265,
        61269, 61560, 61932, 62146, 63817, 63818 };
    for (STRREF n : aStrRefs) {
        STR_RES str;
        ASSERT_TRUE(s_pApp->GetTlkTable()->Fetch(n, str)) << n;
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(str.szText)).empty()) << n;
    }
}

// The hero (a fighter of level 1, premade resource MERLIN) has 100 experience past the second
// level's threshold and short of the third's; the second level rolls hit points, lowers a save and
// THAC0 and gives no proficiency slot (slots come every RATE levels); he may be exported. The mage
// (E32) stays short of her second level.
TEST_F(DemoDataRecordTest, HeroStandsPastHisNextLevelAndTheMageShortOfHers)
{
    const CRuleTables& r = s_pApp->GetObjectGame()->GetRuleTables();
    std::unique_ptr<CGameSprite> pHero = Creature("MERLIN");
    ASSERT_NE(pHero, nullptr);
    EXPECT_EQ(pHero->m_baseStats.m_level1, 1);
    EXPECT_EQ(static_cast<INT>(pHero->m_baseStats.m_xp), Cell(r.m_tXPLevel, "2", "FIGHTER") + 100);
    EXPECT_LT(static_cast<INT>(pHero->m_baseStats.m_xp), Cell(r.m_tXPLevel, "3", "FIGHTER"));
    EXPECT_NE(pHero->m_baseStats.m_flags & 0x800u, 0u);
    EXPECT_GT(
        Cell(r.m_tHPWar, "SIDES", "2") * Cell(r.m_tHPWar, "ROLLS", "2") + Cell(r.m_tHPWar, "MODIFIER", "2"),
        0);
    EXPECT_LT(Cell(r.m_tSaveWar, "2", "DEATH"), Cell(r.m_tSaveWar, "1", "DEATH"));
    EXPECT_EQ(static_cast<INT>(pHero->m_baseStats.m_saveVsDeath), Cell(r.m_tSaveWar, "1", "DEATH"));
    EXPECT_LT(Cell(r.m_tTHAC0, "2", "FIGHTER"), Cell(r.m_tTHAC0, "1", "FIGHTER"));
    EXPECT_EQ(static_cast<INT>(pHero->m_baseStats.m_thac0), Cell(r.m_tTHAC0, "1", "FIGHTER"));
    const INT nRate = Cell(r.m_tProfs, "RATE", "FIGHTER");
    ASSERT_GT(nRate, 0);
    EXPECT_EQ(2 / nRate, 1 / nRate);

    std::unique_ptr<CGameSprite> pMage = Creature("E32");
    ASSERT_NE(pMage, nullptr);
    EXPECT_LT(static_cast<INT>(pMage->m_baseStats.m_xp), Cell(r.m_tXPLevel, "2", "MAGE"));
}

// The script picker's titles: each script of the demo's scripts folder under its own row, the one
// without a row under the custom row; a character without a script ("None", the text the picker
// names it by) under a row of its own, not as a script a player wrote.
TEST_F(DemoDataRecordTest, ScriptDescriptionsNameEveryScriptOfThePicker)
{
    const CRuleTables& r = s_pApp->GetObjectGame()->GetRuleTables();
    STR_RES strNone;
    ASSERT_TRUE(s_pApp->GetTlkTable()->Fetch(61560, strNone));
    const struct {
        CString sScript;
        const char* pszTitle;
    } aCases[] = {
        { CString("DMGUARD"), "Guard" },
        { CString("DMHEALER"), "Healer" },
        { CString("DMSCOUT"), "Custom script" },
        { CString(static_cast<LPCSTR>(strNone.szText)), "No script" },
    };
    for (const auto& c : aCases) {
        CString sTitle;
        CString sDescription;
        r.GetScriptDescription(c.sScript, &sTitle, &sDescription);
        EXPECT_STREQ(static_cast<LPCSTR>(sTitle), c.pszTitle) << static_cast<LPCSTR>(c.sScript);
        EXPECT_FALSE(sDescription.IsEmpty()) << static_cast<LPCSTR>(c.sScript);
    }
}
