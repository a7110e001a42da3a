// The demo data set's mage spells for a new character, as the game reads them: run in a folder
// freshly built by tkpack from data/demo (RunDemoSetTest.cmake). A new mage with the starting
// experience reaches some spell levels; at each the spell learning popup offers at least one spell
// more than the specialist of the demo school ("school 3", kit 0x100, a school elves may take)
// picks, at least one of them of that school (eight of other schools and one of it at level 1);
// "SPWI402" is there but never offered, one spell is excluded for the specialist, the automatic
// order can fill every level, and every spell has a name, a description and the icon its button
// shows.
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "STR_RES.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr DWORD DEMO_SCHOOL_KIT = 0x100;
constexpr BYTE DEMO_SCHOOL = 3;
constexpr WORD TYPE_BAM = 1000;

class DemoDataSpellsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::exists("Tessel.key")) << "built by tkpack from data/demo";
        s_pApp = new CTavrelTessel();
        s_pApp->Init();
    }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }

    static std::string Text(STRREF n)
    {
        STR_RES str;
        return s_pApp->GetTlkTable()->Fetch(n, str) ? std::string(static_cast<LPCSTR>(str.szText)) : std::string();
    }
    static BOOL HasBam(const CResRef& cResName)
    {
        CRes* pRes = s_pApp->cDimm.GetResObject(cResName, TYPE_BAM);
        if (pRes == nullptr) {
            return FALSE;
        }
        s_pApp->cDimm.ReleaseResObject(pRes);
        return TRUE;
    }

    static CTavrelTessel* s_pApp;
};

CTavrelTessel* DemoDataSpellsTest::s_pApp = nullptr;

TEST_F(DemoDataSpellsTest, EveryLevelOfANewMageOffersTheSpecialistsPicksAndOneMore)
{
    const CRuleTables& rules = s_pApp->GetObjectGame()->GetRuleTables();
    // The mage's level at the starting experience, and its highest spell level there.
    INT nMageLevel = 0;
    for (INT n = 1; n <= 50; n++) {
        const CString sCell = rules.m_tXPLevel.GetAt(CString(std::to_string(n).c_str()), CString("MAGE"));
        if (sCell == rules.m_tXPLevel.GetDefault()) {
            break;
        }
        if (std::atol(sCell) <= static_cast<long>(CScreenCreateChar::STARTING_EXPERIENCE)) {
            nMageLevel = n;
        }
    }
    ASSERT_GT(nMageLevel, 0);
    INT nMaxLevel = 0;
    for (INT nLevel = 1; nLevel <= 9; nLevel++) {
        if (rules.m_tMxSplWiz.GetIntAtPoint(CPoint(nLevel - 1, nMageLevel - 1)) != 0) {
            nMaxLevel = nLevel;
        }
    }
    ASSERT_GE(nMaxLevel, 2);
    const INT MAGE_PICKS[10] = { 0, 7, 6, 5, 5, 4, 4, 3, 2, 2 };
    INT nExcluded = 0;
    for (INT nLevel = 1; nLevel <= nMaxLevel; nLevel++) {
        SCOPED_TRACE("level " + std::to_string(nLevel));
        INT nOwn = 0;
        INT nOthers = 0;
        for (INT n = 0; n < 50; n++) {
            CResRef cResSpell;
            rules.GetMageSpellResRef(&cResSpell, nLevel, n);
            CSpell spell(cResSpell);
            if (!spell.Demand()) {
                continue;
            }
            const std::string sName = static_cast<const char*>(cResSpell.GetResRefStr());
            EXPECT_EQ(spell.GetLevel(), nLevel) << sName;
            EXPECT_FALSE(Text(spell.GetNameStrRef()).empty()) << sName;
            EXPECT_FALSE(Text(spell.GetDescriptionStrRef()).empty()) << sName;
            CResRef cResIcon;
            spell.GetIcon(&cResIcon);
            CString sIcon = cResIcon.GetResRefStr();
            ASSERT_FALSE(sIcon.IsEmpty()) << sName;
            sIcon.SetAt(sIcon.GetLength() - 1, 'B');
            EXPECT_TRUE(HasBam(CResRef(sIcon))) << sName;
            const BOOL bExcluded = (spell.GetExclusionFlags() & DEMO_SCHOOL_KIT) != 0;
            nExcluded += bExcluded ? 1 : 0;
            if (sName != "SPWI402" && !bExcluded) {
                (spell.GetSchool() == DEMO_SCHOOL ? nOwn : nOthers)++;
            }
            spell.Release();
        }
        EXPECT_GE(nOwn, 1);
        EXPECT_GE(nOwn + nOthers, MAGE_PICKS[nLevel] + 1 + 1);
        if (nLevel == 1) {
            EXPECT_EQ(nOwn, 1);
            EXPECT_EQ(nOthers, 8);
        }
        // The automatic order names enough spells the specialist may learn.
        INT nLearnable = 0;
        for (INT nRow = 0; nRow < rules.m_tSplAutoP.GetHeight(); nRow++) {
            const CResRef cResSpell = rules.GetAutoPickSpell(static_cast<BYTE>(nLevel), static_cast<BYTE>(nRow));
            CSpell spell(cResSpell);
            if (!(cResSpell == CResRef("SPWI402")) && spell.Demand()) {
                nLearnable += (spell.GetExclusionFlags() & DEMO_SCHOOL_KIT) == 0 ? 1 : 0;
                spell.Release();
            }
        }
        EXPECT_GE(nLearnable, MAGE_PICKS[nLevel] + 1);
    }
    EXPECT_EQ(nExcluded, 1);
    CSpell never(CResRef("SPWI402"));
    ASSERT_TRUE(never.Demand());
    EXPECT_EQ(never.GetLevel(), 4);
    never.Release();
    for (STRREF n : { 2610, 7192, 11973, 11989, 17250, 33381, 34210 }) {
        EXPECT_FALSE(Text(n).empty()) << n;
    }
}

} // namespace
