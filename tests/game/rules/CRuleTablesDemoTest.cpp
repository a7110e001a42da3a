// The rule tables of the demo data set: tkpack builds data/demo into a folder, the test
// application reads its key file and archives the way the game does, and the game object loads
// its rule set from there. The checks walk every class id 1-20 with its kits, the races 1-7, the
// nine alignments and the levels 1-30, and ask that every row and column label the queries compute
// is present in the table they read (a missing one would silently answer the default value), that
// the thresholds, saves and ability tables are sane, and that the fixed text references of the
// rules have texts in the demo talk table.
#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CGameTestTessel.h"
#include "CDataSetBuilder.h"
#include "CDerivedStats.h"
#include "COmnGame.h"
#include "CResText.h"
#include "CRuleTables.h"
#include "CTestIni.h"
#include "CTlkTable.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "STR_RES.h"
#include "TestSourcePaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string DEMO_SOURCES = DEMO_SOURCE_DIR;

const char* const SAVE_LABELS[] = { "DEATH", "WANDS", "POLY", "BREATH", "SPELL" };
const char* const SKILL_LABELS[] = { "PICK_POCKETS", "OPEN_LOCKS", "FIND_TRAPS", "MOVE_SILENTLY",
    "HIDE_IN_SHADOWS", "DETECT_ILLUSION", "SET_TRAPS" };
const BYTE ALIGNMENTS[] = { 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x32, 0x33 };
const BYTE SINGLE_CLASSES[] = { 1, 2, 3, 4, 5, 6, 11, 12, 19, 20 };
const BYTE BASE_CLASSES[] = { 1, 2, 3, 4, 11, 12 };
const int MAX_LEVEL = 30;

// The single-bit kits of the base classes (the vocabulary of the rules).
struct SKit {
    BYTE nClass;
    DWORD nKit;
    const char* pszLabel;
};
const SKit BASE_KITS[] = {
    { 1, 0x40, "ABJURER" },
    { 1, 0x80, "CONJURER" },
    { 1, 0x100, "DIVINER" },
    { 1, 0x200, "ENCHANTER" },
    { 1, 0x400, "ILLUSIONIST" },
    { 1, 0x800, "INVOKER" },
    { 1, 0x1000, "NECROMANCER" },
    { 1, 0x2000, "TRANSMUTER" },
    { 1, 0x80000000, "WILDMAGE" },
    { 2, 0x1, "BERSERKER" },
    { 2, 0x2, "WIZARD_SLAYER" },
    { 2, 0x4, "KENSAI" },
    { 2, 0x40000000, "BARBARIAN" },
    { 3, 0x1000000, "VORTH" },
    { 3, 0x2000000, "KORVANE" },
    { 3, 0x4000000, "SOLMARTEN" },
    { 4, 0x40000, "ASSASIN" },
    { 4, 0x80000, "BOUNTY_HUNTER" },
    { 4, 0x100000, "SWASHBUCKLER" },
    { 5, 0x200000, "BLADE" },
    { 5, 0x400000, "JESTER" },
    { 5, 0x800000, "SKALD" },
    { 6, 0x8, "CAVALIER" },
    { 6, 0x10, "INQUISITOR" },
    { 6, 0x20, "UNDEAD_HUNTER" },
    { 11, 0x8000000, "TOTEMIC_DRUID" },
    { 11, 0x10000000, "SHAPESHIFTER" },
    { 11, 0x20000000, "BEAST_FRIEND" },
    { 12, 0x8000, "FERALAN" },
    { 12, 0x10000, "STALKER" },
    { 12, 0x20000, "BEASTMASTER" },
};

// The game's application object over the built set; identifier lists (1008) are texts, like
// tables.
using CDemoRulesTessel = CGameTestTessel;

BOOL HasName(const std::vector<CString>& aNames, const CString& sName)
{
    CString sUpper = sName;
    sUpper.MakeUpper();
    for (const CString& s : aNames) {
        if (s == sUpper) {
            return TRUE;
        }
    }
    return FALSE;
}

std::string RuleTablesDemoStr(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

CString Decimal(int n)
{
    return CString(std::to_string(n).c_str());
}

class CRuleTablesDemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pSet = new TempDir();
        std::string sError;
        ASSERT_TRUE(BuildDataSet(DEMO_SOURCES, s_pSet->Path(), sError)) << sError;
        // The set's own ini makes hd0: the current folder; the test application reads the
        // aliases of its folder's Tessel.ini instead, pointing at the same places.
        CTestIni ini;
        ini.Set("Alias", "HD0:", s_pSet->Path());
        ini.Set("Alias", "CD1:", s_pSet->Path() + "/cd1");
        ASSERT_TRUE(ini.Write(s_pSet->Path() + "/Tessel.ini"));

        CTestTessel::ResetProcessState();
        s_pApp = new CDemoRulesTessel(s_pSet->Path().c_str());
        s_pApp->m_cAliases.ReadIniAliases(s_pApp->GetIniFileName());
        ASSERT_TRUE(s_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(s_pApp->cDimm.LoadKeyFile());
        s_pTlk = &s_pApp->m_cTlkTable;
        const std::string sTlk = s_pSet->Path() + "/dialog.tlk";
        ASSERT_TRUE(s_pTlk->AddTlkFile(CString(sTlk.c_str()), 0, g_nTlkVariantMale, TRUE));
        s_pGame = new COmnGame();
        s_pApp->m_pObjectGame = s_pGame;
    }

    static void TearDownTestSuite()
    {
        if (s_pApp != nullptr) {
            s_pApp->m_pObjectGame = nullptr;
        }
        delete s_pGame;
        s_pGame = nullptr;
        s_pTlk = nullptr;
        if (s_pApp != nullptr) {
            s_pApp->cDimm.ReleaseKeyTable();
            s_pApp->cDimm.ClearLists();
            delete s_pApp;
            s_pApp = nullptr;
            CTestTessel::ResetProcessState();
        }
        delete s_pSet;
        s_pSet = nullptr;
    }

    void SetUp() override { ASSERT_NE(s_pGame, nullptr) << "the demo set did not load"; }

    static CRuleTables& Rules() { return s_pGame->m_ruleTables; }

    // Every kit word of a class: no kit, its single-bit kits, and the KitList kits of the class.
    static std::vector<DWORD> KitsOf(BYTE nClass)
    {
        std::vector<DWORD> aKits = { CRuleTables::KIT_NONE };
        for (const SKit& k : BASE_KITS) {
            if (k.nClass == nClass) {
                aKits.push_back(k.nKit);
            }
        }
        const C2DArray& kitList = Rules().m_tKitList;
        for (int n = 1; n < kitList.GetHeight(); n++) {
            if (CRuleTables::CellInt(kitList.GetAtPoint(CPoint(7, n)), -1) == nClass) {
                aKits.push_back(CRuleTables::KIT_NONE + static_cast<DWORD>(n));
            }
        }
        return aKits;
    }

    // The label the rules give a class with a kit word: a KitList kit of the class its column 0,
    // a single-bit kit of the class its label, anything else the class label.
    static CString ExpectedLabel(BYTE nClass, DWORD nKit)
    {
        if ((nKit & CRuleTables::KIT_NONE) != 0 && nKit != CRuleTables::KIT_NONE) {
            const int n = static_cast<int>(nKit & ~CRuleTables::KIT_NONE);
            return Rules().m_tKitList.GetAtPoint(CPoint(0, n));
        }
        for (const SKit& k : BASE_KITS) {
            if (k.nClass == nClass && k.nKit == nKit) {
                return k.pszLabel;
            }
        }
        return CRuleTables::GetClassLabel(nClass);
    }

    static void ExpectRow(const C2DArray& table, const char* pszTable, const CString& sRow)
    {
        EXPECT_TRUE(HasName(table.m_aRowNames, sRow))
            << pszTable << " has no row " << RuleTablesDemoStr(sRow);
    }

    static void ExpectColumn(const C2DArray& table, const char* pszTable, const CString& sColumn)
    {
        EXPECT_TRUE(HasName(table.m_aColumnNames, sColumn))
            << pszTable << " has no column " << RuleTablesDemoStr(sColumn);
    }

    // Rows (or columns) "nFirst" ... "nLast".
    static void ExpectNumberRows(const C2DArray& table, const char* pszTable, int nFirst, int nLast)
    {
        for (int n = nFirst; n <= nLast; n++) {
            ExpectRow(table, pszTable, Decimal(n));
        }
    }
    static void ExpectNumberColumns(const C2DArray& table, const char* pszTable, int nFirst, int nLast)
    {
        for (int n = nFirst; n <= nLast; n++) {
            ExpectColumn(table, pszTable, Decimal(n));
        }
    }

    // A creature of the class (not dual-classed) with every component at the level.
    static void SetLevels(CAIObjectType& type, CDerivedStats& stats, BYTE nClass, BYTE nLevel)
    {
        type = CAIObjectType(0, 0, 1, nClass, 0, 1, 0x11);
        stats.Clear();
        BYTE aComponents[3];
        const int nCount = CRuleTables::GetClassComponents(nClass, aComponents);
        for (int i = 0; i < nCount; i++) {
            stats.SetClassLevel(nClass, aComponents[i], nLevel);
        }
    }

    static CString Text(STRREF n)
    {
        CString s;
        CRuleTables::FetchText(n, s);
        return s;
    }

    static TempDir* s_pSet;
    static CDemoRulesTessel* s_pApp;
    static CTlkTable* s_pTlk;
    static COmnGame* s_pGame;
};

TempDir* CRuleTablesDemoTest::s_pSet = nullptr;
CDemoRulesTessel* CRuleTablesDemoTest::s_pApp = nullptr;
CTlkTable* CRuleTablesDemoTest::s_pTlk = nullptr;
COmnGame* CRuleTablesDemoTest::s_pGame = nullptr;

} // namespace

TEST_F(CRuleTablesDemoTest, ClassAndKitLabelsAreRowsOfTheTablesThatReadThem)
{
    CRuleTables& r = Rules();
    ASSERT_GT(r.m_tKitList.GetHeight(), 9) << "paladin kits at rows 4-6, ranger kits at rows 7-9";
    EXPECT_EQ(r.m_tKitList.m_nColumns, 8);
    for (int n = 4; n <= 9; n++) {
        EXPECT_EQ(CRuleTables::CellInt(r.m_tKitList.GetAtPoint(CPoint(7, n))), n <= 6 ? 6 : 12) << n;
    }

    for (BYTE c = 1; c <= 20; c++) {
        for (DWORD nKit : KitsOf(c)) {
            SCOPED_TRACE(testing::Message() << "class " << int(c) << " kit 0x" << std::hex << nKit);
            const CString sLabel = r.GetClassString(c, nKit);
            EXPECT_EQ(RuleTablesDemoStr(sLabel), RuleTablesDemoStr(ExpectedLabel(c, nKit)));
            ExpectRow(r.m_tAlignmnt, "Alignmnt", sLabel);
            ExpectRow(r.m_tAbDCScRq, "AbDCScRq", sLabel);
            ExpectRow(r.m_tAbDCDsRq, "AbDCDsRq", sLabel);
            ExpectRow(r.m_tDualClas, "DualClas", sLabel);
            ExpectRow(r.m_tLUAbbr, "LUAbbr", sLabel);

            // The level-up ability table the abbreviation names exists and ends with "*".
            CString sTable;
            r.GetLevelUpTableNameForLabel(sLabel, sTable);
            EXPECT_FALSE(sTable.IsEmpty());
            C2DArray lu;
            lu.Load(CResRef(sTable));
            EXPECT_GT(lu.GetHeight(), 1) << RuleTablesDemoStr(sTable);
            EXPECT_EQ(RuleTablesDemoStr(lu.GetAtPoint(CPoint(0, lu.GetHeight() - 1))), "*")
                << RuleTablesDemoStr(sTable);
            EXPECT_GE(lu.m_nColumns, 9) << RuleTablesDemoStr(sTable);

            // The proficiency column of the class and kit is a column of WeapProf.
            const INT nColumn = r.GetClassColumn(c, nKit);
            EXPECT_GE(nColumn, 3);
            EXPECT_LT(nColumn, r.m_tWeapProf.m_nColumns);

            // The name, description and title references have texts.
            EXPECT_FALSE(Text(r.GetClassStrRef(c, nKit)).IsEmpty());
            for (DWORD nFlags : { 0x0u, 0x200u, 0x400u }) {
                CString sDescription, sTitle;
                r.GetClassDescription(c, nKit, nFlags, &sDescription, nullptr);
                r.GetClassTitle(c, nKit, nFlags, &sTitle, nullptr);
                EXPECT_FALSE(sDescription.IsEmpty()) << "flags " << nFlags;
                EXPECT_FALSE(sTitle.IsEmpty()) << "flags " << nFlags;
            }
        }

        // Without a kit: the tables read by the plain class label, and the class name.
        const CString sClass = r.GetClassString(c, CRuleTables::KIT_NONE);
        ExpectRow(r.m_tStrtGold, "StrtGold", sClass);
        ExpectRow(r.m_tProfs, "Profs", sClass);
        ExpectRow(r.m_tProfsMax, "ProfsMax", sClass);
        ExpectRow(r.m_txpcap, "xpcap", sClass);
        ExpectColumn(r.m_tDualClas, "DualClas", sClass);
        CString sName;
        r.GetClassText(c, 0, sName);
        EXPECT_FALSE(sName.IsEmpty()) << int(c);
    }

    // The alignments: the columns of Alignmnt, the rows of repstart, and their names.
    for (BYTE a : ALIGNMENTS) {
        const CString sAlignment = r.GetAlignmentString(a);
        ExpectColumn(r.m_tAlignmnt, "Alignmnt", sAlignment);
        ExpectRow(r.m_trepstart, "repstart", sAlignment);
        CString sName;
        r.GetAlignmentText(a, sName);
        EXPECT_FALSE(sName.IsEmpty()) << int(a);
    }
}

TEST_F(CRuleTablesDemoTest, LevelRaceAndAbilityLabelsAreInTheirTables)
{
    CRuleTables& r = Rules();
    for (BYTE c : SINGLE_CLASSES) {
        const CString sClass = r.GetClassString(c, CRuleTables::KIT_NONE);
        ExpectRow(r.m_tXPLevel, "XPLevel", sClass);
        ExpectRow(r.m_tTHAC0, "THAC0", sClass);
        ExpectRow(r.m_tLore, "Lore", sClass);
        ExpectRow(r.m_tLUNumAb, "LUNumAb", sClass);
    }
    for (const char* psz : { "MULTI2FIGHTER", "MULTI2MAGE", "MULTI2CLERIC", "MULTI2THIEF", "MULTI2DRUID",
             "MULTI2RANGER", "MULTI3FIGHTER", "MULTI3MAGE", "MULTI3THIEF", "MULTI3CLERIC" }) {
        ExpectRow(r.m_tLUNumAb, "LUNumAb", psz);
    }
    for (const char* psz : { "FIRST_LEVEL", "RATE", "CHANGE_LEVEL", "NEW_RATE" }) {
        ExpectColumn(r.m_tLUNumAb, "LUNumAb", psz);
    }
    ExpectNumberColumns(r.m_tXPLevel, "XPLevel", 1, MAX_LEVEL);
    ExpectNumberColumns(r.m_tTHAC0, "THAC0", 1, MAX_LEVEL);
    ExpectNumberColumns(r.m_tBackstab, "Backstab", 1, MAX_LEVEL);
    // The proficiency maximum the record's level-up and dual-class popups read by class label; the
    // sorcerer's spells known by spell level (columns) and sorcerer level (rows, read by position).
    for (const char* psz : { "FIRST_LEVEL", "OTHER_LEVELS" }) {
        ExpectColumn(r.m_tProfsMax, "ProfsMax", psz);
    }
    ExpectNumberColumns(r.m_tSplSrcKn, "SplSrcKn", 1, 9);
    ExpectNumberRows(r.m_tSplSrcKn, "SplSrcKn", 1, 20);
    ExpectRow(r.m_tBackstab, "Backstab", "THIEF");

    const struct {
        const C2DArray& table;
        const char* pszName;
    } aSaves[] = { { r.m_tSaveWar, "SaveWar" }, { r.m_tSaveWiz, "SaveWiz" }, { r.m_tSavePrs, "SavePrs" },
        { r.m_tSaveRog, "SaveRog" }, { r.m_tSaveMONK, "SaveMONK" } };
    for (const auto& t : aSaves) {
        ExpectNumberColumns(t.table, t.pszName, 1, MAX_LEVEL);
        for (const char* psz : SAVE_LABELS) {
            ExpectRow(t.table, t.pszName, psz);
        }
    }
    for (const C2DArray* p : { &r.m_tSaveCnDH, &r.m_tSaveCnG }) {
        ExpectNumberColumns(*p, "SaveCn*", 1, 25);
        for (const char* psz : SAVE_LABELS) {
            ExpectRow(*p, "SaveCn*", psz);
        }
    }

    const struct {
        const C2DArray& table;
        const char* pszName;
    } aHitPoints[] = { { r.m_tHPWar, "HPWar" }, { r.m_tHPWiz, "HPWiz" }, { r.m_tHPPrs, "HPPrs" },
        { r.m_tHPRog, "HPRog" }, { r.m_tHPMONK, "HPMONK" } };
    for (const auto& t : aHitPoints) {
        ExpectNumberRows(t.table, t.pszName, 1, MAX_LEVEL);
        for (const char* psz : { "SIDES", "ROLLS", "MODIFIER" }) {
            ExpectColumn(t.table, t.pszName, psz);
        }
    }
    ExpectNumberRows(r.m_tHPCONBon, "HPCONBon", 1, 25);
    for (const char* psz : { "WARRIOR", "OTHER", "MIN_ROLL" }) {
        ExpectColumn(r.m_tHPCONBon, "HPCONBon", psz);
    }
    EXPECT_GE(r.m_tHPCONBon.m_nColumns, 5) << "fatigue at index 4";
    for (const char* psz : { "SIDES", "ROLLS", "MODIFIER", "MULTIPLIER" }) {
        ExpectColumn(r.m_tStrtGold, "StrtGold", psz);
    }

    // Spell slots: caster levels, wisdom, spell levels.
    const struct {
        const C2DArray& table;
        const char* pszName;
        int nSpellLevels;
    } aSlots[] = { { r.m_tMxSplPrs, "MxSplPrs", 7 }, { r.m_tMxSplDru, "MxSplDru", 7 },
        { r.m_tMxSplPal, "MxSplPal", 7 }, { r.m_tMxSplRan, "MxSplRan", 7 }, { r.m_tMxSplWiz, "MxSplWiz", 9 },
        { r.m_tMxSplSRC, "MxSplSRC", 9 }, { r.m_tMxSplBrd, "MxSplBrd", 9 } };
    for (const auto& t : aSlots) {
        ExpectNumberRows(t.table, t.pszName, 1, MAX_LEVEL);
        ExpectNumberColumns(t.table, t.pszName, 1, t.nSpellLevels);
    }
    ExpectNumberRows(r.m_tMxSplWIS, "MxSplWIS", 1, 25);
    ExpectNumberColumns(r.m_tMxSplWIS, "MxSplWIS", 1, 7);
    ExpectRow(r.m_tSPELLS, "SPELLS", "PRIEST");
    ExpectRow(r.m_tSPELLS, "SPELLS", "MAGE");
    ExpectNumberColumns(r.m_tSPELLS, "SPELLS", 1, 9);

    // Thief skills: races, dexterity, levels.
    for (BYTE nRace = 1; nRace <= 7; nRace++) {
        ExpectRow(r.m_tSKillRac, "SKillRac", r.GetRaceString(nRace));
        CString sName;
        r.GetRaceText(nRace, sName);
        EXPECT_FALSE(sName.IsEmpty()) << int(nRace);
    }
    ExpectNumberRows(r.m_tSkillDex, "SkillDex", 1, 25);
    ExpectNumberRows(r.m_tSkillBrd, "SkillBrd", 1, MAX_LEVEL);
    ExpectNumberRows(r.m_tSkillRng, "SkillRng", 1, MAX_LEVEL);
    for (const char* psz : SKILL_LABELS) {
        for (const C2DArray* p : { &r.m_tSKillRac, &r.m_tSkillDex, &r.m_tSkillBrd, &r.m_tSkillRng }) {
            ExpectColumn(*p, "a skill table", psz);
        }
    }

    // Tables read by index: a row per level, constitution, intelligence, reputation, charisma.
    EXPECT_GE(r.m_tRaisDead.GetHeight(), MAX_LEVEL);
    EXPECT_GE(r.m_tIntoxCON.GetHeight(), 25);
    EXPECT_GE(r.m_tIntoxCON.m_nColumns, 3);
    EXPECT_GE(r.m_tINTMOD.GetHeight(), 26) << "rows 0-25 by intelligence";
    EXPECT_GE(r.m_tINTMOD.m_nColumns, 3);
    EXPECT_GE(r.m_tREPMODST.m_nColumns, 20);
    EXPECT_GE(r.m_tCHRMODST.m_nColumns, 25);
    ExpectNumberRows(r.m_tLoreBon, "LoreBon", 1, 25);
    EXPECT_GE(r.m_tRepTxt.GetHeight(), 21) << "reputation 0-20";
    EXPECT_GE(r.m_tSplAutoP.m_nColumns, 9);
}

TEST_F(CRuleTablesDemoTest, ExperienceThresholdsRiseUpToTheFirstMinusOne)
{
    CRuleTables& r = Rules();
    for (BYTE c : SINGLE_CLASSES) {
        SCOPED_TRACE(int(c));
        EXPECT_EQ(r.GetXPForLevel(c, 1), 0);
        INT nLast = -1;
        int nLevel = 1;
        for (; nLevel <= 255; nLevel++) {
            const INT n = r.GetXPForLevel(c, static_cast<BYTE>(nLevel));
            if (n == -1) {
                break;
            }
            EXPECT_GT(n, nLast) << "level " << nLevel;
            nLast = n;
        }
        EXPECT_EQ(nLevel, MAX_LEVEL + 1) << "the first level that cannot be reached";

        // Experience past every threshold raises the level to 30 and no further.
        CAIObjectType type;
        CDerivedStats stats;
        SetLevels(type, stats, c, 1);
        stats.m_nXP = 0x7FFFFFFF;
        r.UpdateClassLevels(type, stats);
        EXPECT_EQ(stats.GetClassLevel(c, c), MAX_LEVEL);
    }
}

TEST_F(CRuleTablesDemoTest, SavesThac0AndHitDiceStaySaneAtEveryLevel)
{
    CRuleTables& r = Rules();
    const BYTE aConstitutions[] = { 1, 9, 16, 18, 25 };
    for (BYTE c = 1; c <= 20; c++) {
        INT nLastThac0 = 100;
        for (int nLevel = 1; nLevel <= MAX_LEVEL; nLevel++) {
            SCOPED_TRACE(testing::Message() << "class " << int(c) << " level " << nLevel);
            CAIObjectType type;
            CDerivedStats stats;
            SetLevels(type, stats, c, static_cast<BYTE>(nLevel));
            for (const char* pszSave : SAVE_LABELS) {
                const CString sSave = pszSave;
                BYTE aComponents[3];
                const int nCount = CRuleTables::GetClassComponents(c, aComponents);
                for (int i = 0; i < nCount; i++) {
                    const INT nClassSave = r.GetClassSavingThrow(c, aComponents[i], stats, sSave);
                    EXPECT_GE(nClassSave, 0) << pszSave;
                    EXPECT_LE(nClassSave, 20) << pszSave;
                }
                for (BYTE nRace = 1; nRace <= 7; nRace++) {
                    type.m_race = nRace;
                    for (BYTE nCon : aConstitutions) {
                        const INT nSave = r.GetSavingThrow(type, stats, nCon, sSave);
                        EXPECT_GE(nSave, 0);
                        EXPECT_LE(nSave, 20);
                    }
                }
            }
            // THAC0 falls (never rises) with the level and stays within 1-20.
            const INT nThac0 = r.GetTHAC0(type, stats);
            EXPECT_GE(nThac0, 1);
            EXPECT_LE(nThac0, 20);
            EXPECT_LE(nThac0, nLastThac0);
            nLastThac0 = nThac0;
        }
    }

    // Every level's row has dice or a fixed bonus.
    const C2DArray* aTables[] = { &r.m_tHPWar, &r.m_tHPWiz, &r.m_tHPPrs, &r.m_tHPRog, &r.m_tHPMONK };
    for (const C2DArray* p : aTables) {
        for (int nLevel = 1; nLevel <= MAX_LEVEL; nLevel++) {
            const CString sLevel = Decimal(nLevel);
            const INT nSides = CRuleTables::CellInt(p->GetAt("SIDES", sLevel), -1);
            const INT nRolls = CRuleTables::CellInt(p->GetAt("ROLLS", sLevel), -1);
            const INT nModifier = CRuleTables::CellInt(p->GetAt("MODIFIER", sLevel), -1);
            EXPECT_TRUE((nRolls >= 1 && nSides >= 2) || (nRolls == 0 && nModifier >= 1)) << nLevel;
        }
    }
}

TEST_F(CRuleTablesDemoTest, EveryKitFindsItsAbilityTable)
{
    CRuleTables& r = Rules();
    const C2DArray& kitList = r.m_tKitList;
    for (int n = 1; n < kitList.GetHeight(); n++) {
        SCOPED_TRACE(testing::Message() << "KitList row " << n);
        const INT nClass = CRuleTables::CellInt(kitList.GetAtPoint(CPoint(7, n)));
        ASSERT_GE(nClass, 1);
        ASSERT_LE(nClass, 20);
        const C2DArray* pTable = r.GetClassAbilityTable(static_cast<BYTE>(nClass), CRuleTables::KIT_NONE + n);
        ASSERT_NE(pTable, nullptr);
        EXPECT_EQ(pTable, r.m_pKitAbilityTables[n - 1]);
        EXPECT_GT(pTable->GetHeight(), 0)
            << RuleTablesDemoStr(kitList.GetAtPoint(CPoint(4, n))) << " is missing";
        EXPECT_GE(pTable->m_nColumns, MAX_LEVEL);
        // The kit's texts.
        for (int nColumn = 1; nColumn <= 3; nColumn++) {
            EXPECT_FALSE(Text(CRuleTables::CellInt(kitList.GetAtPoint(CPoint(nColumn, n)), -1)).IsEmpty())
                << "column " << nColumn;
        }
    }
    // The class ability tables of the single classes and their kits exist too.
    for (BYTE c : SINGLE_CLASSES) {
        for (DWORD nKit : KitsOf(c)) {
            const C2DArray* pTable = r.GetClassAbilityTable(c, nKit);
            ASSERT_NE(pTable, nullptr) << int(c) << " " << nKit;
            EXPECT_GT(pTable->GetHeight(), 0) << int(c) << " " << nKit;
        }
    }
    EXPECT_GT(r.m_tCLABPA05.GetHeight(), 0);
    EXPECT_GT(r.m_tCLABRN05.GetHeight(), 0);
}

TEST_F(CRuleTablesDemoTest, ListsAndTextReferencesHaveTexts)
{
    CRuleTables& r = Rules();
    CString s;
    for (BYTE nGender : { 1, 2 }) {
        r.GetGenderText(nGender, s);
        EXPECT_FALSE(s.IsEmpty());
    }
    r.GetRaceText(153, s);
    EXPECT_FALSE(s.IsEmpty());

    // Weapon proficiencies: every row's name and description, the five star tokens.
    ASSERT_GT(r.m_tWeapProf.GetHeight(), 0);
    for (int nRow = 0; nRow < r.m_tWeapProf.GetHeight(); nRow++) {
        const INT nId = r.GetWeaponProfId(nRow);
        EXPECT_FALSE(Text(r.GetWeaponProfStrRef(nId)).IsEmpty()) << nId;
        const CString sDescription = Text(r.GetWeaponProfDescription(nId));
        EXPECT_FALSE(sDescription.IsEmpty()) << nId;
        EXPECT_EQ(RuleTablesDemoStr(sDescription).find('<'), std::string::npos)
            << "tokens replaced: " << RuleTablesDemoStr(sDescription);
    }
    for (SHORT nRow = 0; nRow < r.m_tHateRace.GetHeight(); nRow++) {
        EXPECT_FALSE(Text(r.GetHatedRaceStrRef(nRow)).IsEmpty()) << nRow;
        EXPECT_FALSE(Text(r.GetHatedRaceHelpStrRef(nRow)).IsEmpty()) << nRow;
        EXPECT_EQ(r.FindHatedRace(r.GetHatedRaceId(nRow)), r.GetHatedRaceStrRef(nRow));
    }
    // The contingency panel lists each row's first text and shows its second as the description.
    for (const auto& [pGet, pTable] : { std::pair { &CRuleTables::GetContingencyCondition, &r.m_tContCond },
             std::pair { &CRuleTables::GetContingencyTarget, &r.m_tContTarg } }) {
        ASSERT_GT(pTable->GetHeight(), 0);
        for (WORD nRow = 0; nRow < static_cast<WORD>(pTable->GetHeight()); nRow++) {
            INT a = 0, b = 0;
            EXPECT_TRUE((r.*pGet)(&a, &b, nRow)) << nRow;
            EXPECT_FALSE(Text(static_cast<STRREF>(a)).IsEmpty()) << nRow;
            EXPECT_FALSE(Text(static_cast<STRREF>(b)).IsEmpty()) << nRow;
            EXPECT_NE(a, b) << nRow;
        }
    }
    for (SHORT nReputation = 0; nReputation <= 20; nReputation++) {
        EXPECT_FALSE(Text(r.GetReputationStrRef(nReputation)).IsEmpty()) << nReputation;
    }
    for (BYTE bExpansion : { 0, 1 }) {
        s_pGame->m_bExpansionCampaign = bExpansion;
        const INT nHints = r.GetNumLoadingHints();
        EXPECT_GT(nHints, 0);
        for (INT n = 0; n <= nHints; n++) {
            EXPECT_FALSE(Text(r.GetLoadingHint(n)).IsEmpty()) << n;
        }
    }
    s_pGame->m_bExpansionCampaign = 0;

    // Start areas and positions.
    CResRef area;
    POINT pt = { -1, -1 };
    r.GetStartArea(&area, &pt);
    EXPECT_FALSE(area == CResRef(""));
    EXPECT_GT(pt.x, 0);
    for (INT nSlot = 0; nSlot < 6; nSlot++) {
        EXPECT_GT(r.GetStartPoint(nSlot).x, 0) << nSlot;
        EXPECT_GT(r.GetStartPointMultiplayer(nSlot).y, 0) << nSlot;
    }
    CString sTitle, sDescription;
    r.GetScriptDescription("DMSCOUT", &sTitle, &sDescription);
    EXPECT_FALSE(sTitle.IsEmpty()) << "a -1 row reads CUSTOM";
    EXPECT_NE(RuleTablesDemoStr(sDescription).find("DMSCOUT"), std::string::npos)
        << RuleTablesDemoStr(sDescription);
}

// The tables the creatures read while they live: the fatigue penalty to luck by hours awake
// ("FATIGMOD", none before the seventh), the fatigue allowance by constitution ("HPCONBon"
// column 4), the weapon specialisation tables, the item tooltips ("TOOLTIP": rows of items of the
// set), the demo classes' abilities.
// And the party's voices:
// every sound-set entry of the four demo members is a talk-table text with a sound of the set.
TEST_F(CRuleTablesDemoTest, CreatureTablesAndThePartysVoices)
{
    CRuleTables& r = Rules();
    LONG nPrevious = 0;
    for (int nFatigue = 0; nFatigue <= 24; nFatigue++) {
        ExpectRow(r.m_tFATIGMOD, "FATIGMOD", Decimal(nFatigue));
        const LONG nPenalty = r.m_tFATIGMOD.GetIntAtPoint(CPoint(0, nFatigue));
        EXPECT_LE(nPenalty, nPrevious) << nFatigue;
        EXPECT_EQ(nPenalty < 0, nFatigue >= 7) << nFatigue;
        nPrevious = nPenalty;
    }
    for (int nConstitution = 1; nConstitution <= 25; nConstitution++) {
        EXPECT_GE(r.m_tHPCONBon.GetIntAtPoint(CPoint(4, nConstitution - 1)), 0) << nConstitution;
    }
    // The weapon specialisation bonuses and extra attacks by proficiency (0 to 5) and warrior level.
    ExpectNumberRows(r.m_tWSPECIAL, "WSPECIAL", 0, 5);
    ExpectNumberRows(r.m_tWSPATCK, "WSPATCK", 0, 5);
    ExpectNumberColumns(r.m_tWSPATCK, "WSPATCK", 1, 20);
    for (int nProficiency = 0; nProficiency <= 5; nProficiency++) {
        EXPECT_EQ(r.m_tWSPATCK.GetIntAtPoint(CPoint(0, nProficiency)), 0) << "no extra attack at level 1";
    }
    ASSERT_GT(r.m_tTOOLTIP.GetHeight(), 0);
    constexpr WORD RESTYPE_ITEM = 1005;
    constexpr WORD RESTYPE_WAVE = 4;
    for (int nRow = 0; nRow < r.m_tTOOLTIP.GetHeight(); nRow++) {
        const CString sItem = r.m_tTOOLTIP.m_aRowNames[nRow];
        EXPECT_NE(s_pApp->cDimm.GetKeyTable()->FindKey(CResRef(sItem), RESTYPE_ITEM), nullptr) << sItem;
    }

    // The demo classes' abilities at level 2: the mage is granted Lantern Glow as an innate
    // ability, the fighter has it cast on himself once; the spell is one of the set.
    constexpr WORD RESTYPE_SPELL = 1006;
    for (const auto& [pTable, pszCell] : { std::pair<const C2DArray*, const char*> { &r.m_tCLABMA01, "GA_DMGLOW" },
             { &r.m_tCLABFI01, "AP_DMGLOW" } }) {
        EXPECT_EQ(RuleTablesDemoStr(pTable->GetAt(CString("2"), CString("ABILITY1"))), pszCell);
        EXPECT_NE(s_pApp->cDimm.GetKeyTable()->FindKey(CResRef(pszCell + 3), RESTYPE_SPELL), nullptr) << pszCell;
    }

    for (const char* pszMember : { "dmhero", "dmmage", "dmscout", "dmblade" }) {
        std::ifstream f(DEMO_SOURCES + "/creatures/" + pszMember + ".json");
        const nlohmann::json j = nlohmann::json::parse(f);
        ASSERT_TRUE(j.contains("soundSet")) << pszMember;
        bool bSelection = false;
        bool bOrder = false;
        for (const nlohmann::json& jEntry : j["soundSet"]) {
            const int nIndex = jEntry["index"].get<int>();
            bSelection = bSelection || (nIndex >= 26 && nIndex < 32);
            bOrder = bOrder || (nIndex >= 32 && nIndex < 39);
            STR_RES line;
            ASSERT_TRUE(s_pTlk->Fetch(jEntry["line"].get<STRREF>(), line)) << pszMember << " " << nIndex;
            EXPECT_FALSE(line.szText.IsEmpty()) << pszMember << " " << nIndex;
            EXPECT_NE(s_pApp->cDimm.GetKeyTable()->FindKey(line.GetSoundName(), RESTYPE_WAVE), nullptr)
                << pszMember << " " << nIndex << " " << line.GetSoundName().GetResRefStr();
        }
        EXPECT_TRUE(bSelection && bOrder) << pszMember << ": a selection line and an order acknowledgement";
    }
}
