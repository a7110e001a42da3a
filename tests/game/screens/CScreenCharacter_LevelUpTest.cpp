// The record screen's level-up: the computation of the new levels over the class kinds (the
// summary's lines, hit points, THAC0, skill points, spell headings, lay on hands, proficiency
// slots, the first class regained), the creation-mode levels, the test of the level-up button,
// the undo, the sorcerer's new spells level by level with the choices put off, the information
// view and the chosen abilities given once. On the record screen's test bed with rule tables of
// our own; the texts of the talk table read "#n".
#include "CScreenCharacter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCreatureFileHeader.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CMessage.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateChar.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreBuilder.h"
#include "RecordScreenFixture.h"
#include "afx/CStringList.h"

namespace {

void Parse(C2DArray& table, const std::string& sBody)
{
    const std::string sText = "2DA V1.0\n" + sBody;
    table.Parse(sText.c_str(), static_cast<int>(sText.size()), FALSE);
}

// Hit points without dice: nPerLevel a level.
std::string HitPoints(int nPerLevel)
{
    std::string s = "0\nSIDES ROLLS MODIFIER\n";
    for (int n = 1; n <= 9; n++) {
        s += std::to_string(n) + " 0 0 " + std::to_string(nPerLevel) + "\n";
    }
    return s;
}

// The weapon proficiencies: rows 0 to 7 (not weapons) and one weapon, row 8, of which a fighter
// may take nFighterStars; ids 0 to 8 (bytes of the creature record).
std::string WeaponProficiencies(int nFighterStars)
{
    static const char* const COLUMNS
        = "ID NAME DESCRIPTION MAGE FIGHTER CLERIC THIEF BARD PALADIN DRUID RANGER "
          "FIGHTER_MAGE FIGHTER_CLERIC FIGHTER_THIEF FIGHTER_MAGE_THIEF MAGE_THIEF "
          "CLERIC_MAGE CLERIC_THIEF FIGHTER_DRUID FIGHTER_MAGE_CLERIC CLERIC_RANGER ABJURER "
          "CONJURER DIVINER ENCHANTER ILLUSIONIST INVOKER NECROMANCER TRANSMUTER BERSERKER "
          "WIZARD_SLAYER KENSAI CAVALIER INQUISITOR UNDEAD_HUNTER FERALAN STALKER "
          "BEASTMASTER ASSASIN BOUNTY_HUNTER SWASHBUCKLER BLADE JESTER SKALD TOTEMIC_DRUID "
          "SHAPESHIFTER BEAST_FRIEND VORTH KORVANE SOLMARTEN MONK BARBARIAN WILDMAGE";
    std::string s = std::string("0\n") + COLUMNS + "\n";
    for (int r = 0; r <= 8; r++) {
        s += "ROW" + std::to_string(r) + " " + std::to_string(r) + " 0 0 0 "
            + std::to_string(r == 8 ? nFighterStars : 0);
        for (int n = 0; n < 48; n++) {
            s += " 0";
        }
        s += "\n";
    }
    return s;
}

class CScreenCharacterLevelUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The texts of the summary, the captions and the figures read "#n".
        for (DWORD n : { 5259, 5261, 5271, 5277, 5278, 5279, 5282, 5292, 5293, 5305, 5373, 5374, 54409, 61269,
                 5375, 5376, 5377, 5378, 9588, 9457, 9458, 9459, 9465, 12126, 12127, 12128, 17379, 17380,
                 17381, 17382, 17383, 17384, 31972, 11960, 11962, 11973, 15416, 21639 }) {
            m_fx.Text(n, "#" + std::to_string(n));
        }
        m_fx.Start();
        CRuleTables& rules = Rules();
        // No experience cap (-1).
        Parse(rules.m_txpcap, "-1\n VALUE\n");
        Parse(rules.m_tXPLevel,
            "-1\n 1 2 3 4 5 6\nFIGHTER 0 100 200 400 800 1600\nMAGE 0 100 200 400 800 1600\n"
            "THIEF 0 100 200 400 800 1600\nSORCERER 0 100 200 400 800 1600\nBARD 0 100 200 400 800 1600\n"
            "PALADIN 0 100 200 400 800 1600\nMONK 0 100 200 400 800 1600\n");
        Parse(rules.m_tHPWar, HitPoints(10));
        Parse(rules.m_tHPWiz, HitPoints(4));
        Parse(rules.m_tHPRog, HitPoints(6));
        Parse(rules.m_tHPMONK, HitPoints(8));
        Parse(rules.m_tTHAC0,
            "20\n 1 2 3 4 5 6\nFIGHTER 20 19 18 17 16 15\nMAGE 20 20 20 19 19 19\nTHIEF 20 20 19 19 18 18\n"
            "SORCERER 20 20 20 19 19 19\nBARD 20 20 19 19 18 18\nPALADIN 20 19 18 17 16 15\n");
        // Only the save versus death changes, at every level.
        const char* szSaves = "20\n 1 2 3 4 5 6\nDEATH 16 15 14 13 12 11\nWANDS 14 14 14 14 14 14\n"
                              "POLY 13 13 13 13 13 13\nBREATH 17 17 17 17 17 17\nSPELL 15 15 15 15 15 15\n";
        for (C2DArray* p : { &rules.m_tSaveWar, &rules.m_tSaveWiz, &rules.m_tSaveRog, &rules.m_tSavePrs,
                 &rules.m_tSaveMONK }) {
            Parse(*p, szSaves);
        }
        // Spell slots of spell levels 1 and 2 by caster level.
        const char* szSlots = "0\n 1 2 3 4 5 6 7 8 9\n1 1 0 0 0 0 0 0 0 0\n2 2 0 0 0 0 0 0 0 0\n"
                              "3 2 1 0 0 0 0 0 0 0\n4 3 2 0 0 0 0 0 0 0\n";
        for (C2DArray* p : { &rules.m_tMxSplWiz, &rules.m_tMxSplSRC, &rules.m_tMxSplBrd }) {
            Parse(*p, szSlots);
        }
        // Spells a sorcerer knows: rows are levels 1-4, columns spell levels 1-2.
        Parse(rules.m_tSplSrcKn, "0\n 1 2\n1 2 0\n2 3 1\n3 3 1\n4 4 2\n");
        Parse(rules.m_tSkillBrd, "0\n PICK_POCKETS\n1 10\n2 15\n3 20\n4 25\n");
        Parse(rules.m_tProfs, "0\n FIRST_LEVEL RATE\nFIGHTER 2 1\nMAGE 1 6\nTHIEF 1 4\nPALADIN 2 3\n");
        Parse(rules.m_tProfsMax, "0\n FIRST_LEVEL OTHER_LEVELS\nFIGHTER 2 5\n");
        Parse(rules.m_tWeapProf, WeaponProficiencies(1));
        Screen().m_bCharacterValid = TRUE;
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        g_pTavrelTessel->m_cMessageHandler.m_fnAddedForTest = nullptr;
        CTestCallLog::Clear();
    }

    COmnGame& Game() { return m_fx.Game(); }
    CRuleTables& Rules() { return Game().GetRuleTables(); }
    CScreenCharacter& Screen() { return m_fx.Screen(); }

    // The one party member: of the class and levels with the experience, 20 of 20 hit points,
    // THAC0 20 and the level-1 saves (an earlier member leaves the party).
    CGameSprite* Member(BYTE nClass, BYTE nLevel1, DWORD nXP, BYTE nLevel2 = 0, DWORD nFlags = 0)
    {
        Game().m_nCharacters = 0;
        CGameSprite* p = m_fx.AddMember(CreBuilder()
                                            .Identity(2, 1, 1, nClass, 0, 1, 17)
                                            .HitPoints(20, 20)
                                            .Flags(nFlags)
                                            .HeaderDword(0x018, nXP)
                                            .HeaderByte(0x234, nLevel1)
                                            .HeaderByte(0x235, nLevel2)
                                            .HeaderWord(0x246, 0x4000));
        EXPECT_NE(p, nullptr);
        if (p != nullptr) {
            CCreatureFileHeader& h = p->m_baseStats;
            h.m_thac0 = 20;
            h.m_saveVsDeath = 16;
            h.m_saveVsWands = 14;
            h.m_saveVsPoly = 13;
            h.m_saveVsBreath = 17;
            h.m_saveVsSpell = 15;
            Refresh(p);
        }
        Screen().m_nSelectedCharacter = 0;
        return p;
    }
    static void Refresh(CGameSprite* p)
    {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
    }

    // The stored summary lines.
    std::vector<std::string> Summary() const
    {
        std::vector<std::string> a;
        CScreenCharacter& screen = const_cast<RecordScreenFixture&>(m_fx).Screen();
        for (POSITION pos = screen.m_szCharInfoStorage->GetHeadPosition(); pos != NULL;) {
            a.push_back(static_cast<const char*>(screen.m_szCharInfoStorage->GetNext(pos)));
        }
        return a;
    }
    // The value lines of the summary that begin with the strref's text ("#n: value").
    std::vector<std::string> Lines(STRREF strRef) const
    {
        const std::string sPrefix = "#" + std::to_string(strRef);
        std::vector<std::string> a;
        for (const std::string& s : Summary()) {
            if (s.compare(0, sPrefix.size(), sPrefix) == 0
                && (s.size() == sPrefix.size() || s[sPrefix.size()] == ':')) {
                a.push_back(s);
            }
        }
        return a;
    }
    // The level-up popup's text.
    std::vector<std::string> PopupText() { return m_fx.Lines(CScreenCharacter::PANEL_LEVELUP, 110); }

    CScreenCreateChar& CreateScreen() { return m_fx.CreateChar(); }

    RecordScreenFixture m_fx;
};

} // namespace

// One level (or the levels the experience reaches) of each class kind: the lines the summary
// shows, the hit points, THAC0 and the points left to spend.
TEST_F(CScreenCharacterLevelUpTest, TheLevelUpOfEachClassKind)
{
    struct SCase {
        const char* szName;
        BYTE nClass;
        BYTE nLevel1;
        BYTE nLevel2;
        DWORD nXP;
        DWORD nFlags;
        DWORD nKit;
        CHAR nThac0; // the record's THAC0 before
        BYTE nSkills; // every thief skill before
        SHORT nMaxHitPoints; // before
        std::vector<std::string> aExpected; // lines that must be there
        std::vector<STRREF> aAbsent; // strrefs without a line
        std::vector<STRREF> aPresent; // strrefs with a line of any value
        SHORT nMaxHitPointsAfter;
        CHAR nThac0After;
        INT nSkillPoints;
        INT nProficiencySlots;
    };
    const SCase cases[] = {
        // Two fighter levels: two slots, but the one weapon takes one star more.
        { "fighter", 2, 1, 0, 250, 0, 0x4000, 20, 0, 20,
            { "#5259", "#5271: 1", "#5277: 2", "#5305: 2", "#5293: 20" },
            { 5278, 5279, 5282, 5292, 5378, 5373, 5374 }, {}, 40, 18, 0, 1 },
        // A THAC0 better than the table's stays; the max-hit-point line shows.
        { "fighter with a good THAC0", 2, 1, 0, 150, 0, 0x4000, 10, 0, 20, { "#5293: 10" }, { 5305 }, {}, 30,
            10, 0, 1 },
        // Decision 4: the sum stops at the field's largest value.
        { "fighter near the hit-point limit", 2, 1, 0, 150, 0, 0x4000, 20, 0, 32760, { "#5293: 7" }, {}, {},
            32767, 19, 0, 1 },
        { "mage", 1, 1, 0, 150, 0, 0x4000, 20, 0, 20, { "#5374", "#5293: 4" }, { 54409, 5305, 5378, 5271 },
            {}, 24, 20, 0, 0 },
        { "sorcerer", 19, 1, 0, 150, 0, 0x4000, 20, 0, 20, { "#54409", "#5293: 4" }, { 5374 }, {}, 24, 20, 0,
            0 },
        { "bard", 5, 1, 0, 150, 0, 0x4000, 20, 0, 20, { "#5374", "#5293: 6" }, { 54409, 5378 }, {}, 26, 20, 0,
            0 },
        { "thief", 4, 1, 0, 150, 0, 0x4000, 20, 0, 20, { "#5378: 25", "#5293: 6" }, {}, {}, 26, 20, 25, 0 },
        // The room of the seven skills: 7 x 2 points.
        { "thief near the skill limit", 4, 1, 0, 150, 0, 0x4000, 20, 248, 20, { "#5378: 14" }, {}, {}, 26, 20,
            14, 0 },
        { "thief at the skill limit", 4, 1, 0, 150, 0, 0x4000, 20, 250, 20, {}, { 5378 }, {}, 26, 20, 0, 0 },
        { "paladin", 6, 1, 0, 150, 0, 0x4000, 20, 0, 20, {}, {}, { 5376 }, 30, 19, 0, 0 },
        // An inquisitor's kit stores the amount without a line.
        { "paladin of a kit without lay on hands", 6, 1, 0, 150, 0, 0x10, 20, 0, 20, {}, { 5376 }, {}, 30, 19,
            0, 0 },
        // A fighter 4 who took up magic at mage 1: the mage level 2 stays below the fighter's, no
        // hit points and no first class yet.
        { "dual-classed below its first class", 7, 4, 1, 150, 0x8, 0x4000, 20, 0, 20, { "#5293: 0" },
            { 5261 }, {}, 20, 20, 0, 0 },
        // Mage 5 passes fighter 4: the first class comes back.
        { "dual-classed passing its first class", 7, 4, 4, 800, 0x8, 0x4000, 20, 0, 20, { "#5261" }, {}, {},
            -1, -1, 0, -1 },
    };
    for (const SCase& tc : cases) {
        SCOPED_TRACE(tc.szName);
        CGameSprite* p = Member(tc.nClass, tc.nLevel1, tc.nXP, tc.nLevel2, tc.nFlags);
        ASSERT_NE(p, nullptr);
        CCreatureFileHeader& h = p->m_baseStats;
        h.m_kitHigh = static_cast<WORD>(tc.nKit >> 16);
        h.m_kitLow = static_cast<WORD>(tc.nKit & 0xFFFF);
        h.m_thac0 = tc.nThac0;
        h.m_maxHitPoints = tc.nMaxHitPoints;
        h.m_hitPoints = tc.nMaxHitPoints;
        h.m_pickPocket = h.m_lockPicking = h.m_findTraps = h.m_stealth = tc.nSkills;
        h.m_hideInShadows = h.m_detectIllusion = h.m_setTraps = tc.nSkills;
        Refresh(p);

        Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
        EXPECT_TRUE(p->m_bLevelingUp);
        // The popup shows what the summary keeps.
        EXPECT_EQ(PopupText(), Summary());
        for (const std::string& s : tc.aExpected) {
            const std::vector<std::string> summary = Summary();
            EXPECT_NE(std::find(summary.begin(), summary.end(), s), summary.end())
                << s << " in " << ::testing::PrintToString(summary);
        }
        for (STRREF strRef : tc.aAbsent) {
            EXPECT_TRUE(Lines(strRef).empty()) << strRef;
        }
        for (STRREF strRef : tc.aPresent) {
            EXPECT_EQ(Lines(strRef).size(), 1u) << strRef;
        }
        // The maximum-hit-point line is always there, once.
        EXPECT_EQ(Lines(5293).size(), 1u);
        if (tc.nMaxHitPointsAfter >= 0) {
            EXPECT_EQ(h.m_maxHitPoints, tc.nMaxHitPointsAfter);
            EXPECT_EQ(h.m_thac0, tc.nThac0After);
        }
        EXPECT_EQ(Screen().m_nSkillPoints, tc.nSkillPoints);
        if (tc.nProficiencySlots >= 0) {
            EXPECT_EQ(Screen().m_nProficiencySlots, tc.nProficiencySlots);
        }
        EXPECT_EQ(h.m_level1, p->m_derivedStats.m_nLevel1);
        for (BYTE b : p->m_aPendingSpellChoices) {
            EXPECT_EQ(b, 0);
        }
        if (tc.nClass == 5) {
            EXPECT_EQ(h.m_pickPocket, 15); // the bard table at level 2
            EXPECT_EQ(h.m_setTraps, 100);
        }
        if (tc.nClass == 6) {
            EXPECT_EQ(p->m_derivedStats.m_nStat57, 4);
        }
        if (tc.nClass == 2) {
            EXPECT_EQ(Screen().m_nMaxProficiencyStars, 5);
            EXPECT_EQ(Screen().m_nProficiencyRow, 8);
        }
        if (tc.nLevel2 == 4) {
            EXPECT_TRUE(Screen().m_bRegainedOriginalClass);
        }
        Screen().OnLevelUpCancel(p);
        EXPECT_FALSE(p->m_bLevelingUp);
        EXPECT_EQ(Screen().m_pTempBaseStats, nullptr);
        EXPECT_TRUE(m_fx.Stack().empty());
    }
}

// The level-up button: a level within reach, a living and undrained character, a valid record.
TEST_F(CScreenCharacterLevelUpTest, CanLevelUpOnlyForANewLevelOfALivingUndrainedCharacter)
{
    struct SCase {
        const char* szName;
        DWORD nXP;
        DWORD nState;
        BOOL bDrained;
        BOOL bValid;
        BOOL bExpected;
    };
    const SCase cases[] = {
        { "a new level", 100, 0, FALSE, TRUE, TRUE },
        { "experience short of a level", 99, 0, FALSE, TRUE, FALSE },
        { "dead", 100, 0x800, FALSE, TRUE, FALSE },
        { "drained", 100, 0, TRUE, TRUE, FALSE },
        { "no valid record", 100, 0, FALSE, FALSE, FALSE },
    };
    for (const SCase& tc : cases) {
        SCOPED_TRACE(tc.szName);
        CGameSprite* p = Member(2, 1, tc.nXP);
        ASSERT_NE(p, nullptr);
        p->m_derivedStats.m_generalState = tc.nState;
        if (tc.bDrained) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, 216);
            record.timing = 1;
            CGameEffect* pEffect = CGameEffect::CreateEffect(&record, p->m_pos, p->m_id, p->m_pos, -1);
            ASSERT_NE(pEffect, nullptr);
            p->m_timedEffects.AddTail(pEffect);
        }
        Screen().m_bCharacterValid = tc.bValid;
        EXPECT_EQ(Screen().CanLevelUp(p), tc.bExpected);
        // The button opens the level-up only then, and stops the character.
        p->m_ptTarget.SetPoint(CPoint(300, 300));
        Screen().OnLevelUpButtonClick();
        EXPECT_EQ(m_fx.Stack(), tc.bExpected ? std::vector<DWORD> { 3 } : std::vector<DWORD> {});
        EXPECT_EQ(p->m_ptTarget.GetPoint() == CPoint(-1, -1), tc.bExpected);
        if (tc.bExpected) {
            Screen().OnLevelUpCancel(p);
        }
    }
}

// Cancel gives every changed value back byte for byte; the hit-point memo stays, so the level-up
// opened again for the same levels gains the same hit points without a new roll.
TEST_F(CScreenCharacterLevelUpTest, CancelRestoresTheCharacterAndTheMemoStays)
{
    // Hit points by dice, so that a second roll would differ.
    Parse(Rules().m_tHPWar, "0\nSIDES ROLLS MODIFIER\n1 10 1 0\n2 10 1 0\n3 10 1 0\n");
    CGameSprite* p = Member(2, 1, 150);
    ASSERT_NE(p, nullptr);
    p->m_baseStats.m_proficiencies[8] = 0;
    p->SetMemorizationPriest(0, 3);
    const CCreatureFileHeader before = p->m_baseStats;
    const WORD nLevelBefore = p->m_derivedStats.m_nLevel1;
    const LONG nBonusBefore = p->m_nConHPBonus;

    std::srand(7);
    Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
    const SHORT nFirstMax = p->m_baseStats.m_maxHitPoints;
    EXPECT_GT(nFirstMax, before.m_maxHitPoints);
    EXPECT_EQ(p->GetLevelUpHPLevel(0), 2);
    // The player spends the slot.
    p->SetProficiency(8, 1, TRUE);
    Screen().OnLevelUpCancel(p);
    EXPECT_EQ(std::memcmp(&p->m_baseStats, &before, sizeof(before)), 0);
    EXPECT_EQ(p->m_derivedStats.m_nLevel1, nLevelBefore);
    EXPECT_EQ(p->m_nConHPBonus, nBonusBefore);
    EXPECT_EQ(p->m_memorizedSpellsLevelPriest[0]->m_nMemorizable, 3);
    EXPECT_EQ(p->GetProficiency(8), 0);
    EXPECT_EQ(p->GetLevelUpHPLevel(0), 2);

    for (unsigned nSeed : { 1u, 99u, 12345u }) {
        std::srand(nSeed);
        Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
        EXPECT_EQ(p->m_baseStats.m_maxHitPoints, nFirstMax) << nSeed;
        Screen().OnLevelUpCancel(p);
    }
}

// A single class gains at least one hit point; a dual-classed character may gain none.
TEST_F(CScreenCharacterLevelUpTest, ASingleClassGainsAtLeastOneHitPoint)
{
    Parse(Rules().m_tHPWar, HitPoints(0));
    CGameSprite* p = Member(2, 1, 150);
    ASSERT_NE(p, nullptr);
    Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
    EXPECT_EQ(p->m_baseStats.m_maxHitPoints, 21);
    EXPECT_EQ(Lines(5293), (std::vector<std::string> { "#5293: 1" }));
    Screen().OnLevelUpCancel(p);
}

// The creation-mode level-up of a new character: the first level by every rule (the hit points
// of level 1, the generation's skill points and slots) and only the help text; an imported
// character of this game keeps its hit points.
TEST_F(CScreenCharacterLevelUpTest, CreationModeLevels)
{
    struct SCase {
        const char* szName;
        WORD nImportedMaxHP;
        BYTE nOrigin;
        SHORT nMaxHitPointsAfter;
        INT nSkillPoints;
    };
    const SCase cases[] = {
        // Level 1 rolled from level 0 (6) and the generation's 40 points.
        { "a new thief", 0, 0, 26, 40 },
        // One hit point for a level-up without a new level, then the imported hit points.
        { "an imported thief of this game", 50, 32, 50, 0 },
        // An earlier game's character is levelled by every rule, then takes the imported hit
        // points, which are higher.
        { "an imported thief of an earlier game", 50, 16, 50, 40 },
    };
    Parse(Rules().m_tWeapProf, WeaponProficiencies(2));
    Parse(Rules().m_tProfs, "0\n FIRST_LEVEL RATE\nTHIEF 1 4\n");
    for (const SCase& tc : cases) {
        SCOPED_TRACE(tc.szName);
        CScreenCreateChar& create = CreateScreen();
        create.m_nImportedMaxHP = tc.nImportedMaxHP;
        create.m_nImportedValue = 0;
        create.m_nImportKind = tc.nOrigin;
        create.m_nDualClass = 0;
        CGameSprite* p = Member(4, 1, 0);
        ASSERT_NE(p, nullptr);
        Screen().m_bCreationMode = TRUE;
        Screen().m_nCreationSkillPoints = 40;
        Screen().m_nCreationProficiencySlots = 0;
        Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
        EXPECT_EQ(p->m_baseStats.m_maxHitPoints, tc.nMaxHitPointsAfter);
        EXPECT_EQ(Screen().m_nSkillPoints, tc.nSkillPoints);
        EXPECT_TRUE(Summary().empty());
        EXPECT_EQ(PopupText(), (std::vector<std::string> { "#9588" }));
        Screen().OnLevelUpCancel(p);
        Screen().m_bCreationMode = FALSE;
    }
}

// A sorcerer whose new level brings spells of two spell levels chooses them one level after the
// other; leaving the first choice keeps both counts on the creature and tells the player; the
// choices put off come back first; the last Done ends the level-up.
TEST_F(CScreenCharacterLevelUpTest, ASorcerersNewSpellsLevelByLevel)
{
    std::vector<STRREF> aTexts;
    g_pTavrelTessel->m_cMessageHandler.m_fnAddedForTest = [&](const CMessage& message, BOOL) {
        if (const auto* pText = dynamic_cast<const CMessageDisplayTextRef*>(&message)) {
            aTexts.push_back(pText->m_strText);
        }
    };
    CGameSprite* p = Member(19, 1, 150);
    ASSERT_NE(p, nullptr);
    Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
    EXPECT_EQ(Screen().m_nSorcererOldLevel, 1);
    Screen().m_bAbilitiesChosen = FALSE;
    Screen().OnLevelUpDone(p);
    // Level 1: 3 - 2 new spells; the level-up goes on in the spell popup.
    EXPECT_TRUE(p->m_bLevelingUp);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 8 }));
    EXPECT_EQ(Screen().m_nSpellLevel, 1);
    EXPECT_EQ(Screen().m_nSpellChoices, 1);
    EXPECT_EQ(Screen().m_pTempBaseStats, nullptr);

    // Leaving the choice keeps this level's and the next level's counts.
    Screen().OnSpellPanelCancel(p);
    const BYTE aPending[10] = { 0, 1, 1, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(std::memcmp(p->m_aPendingSpellChoices, aPending, sizeof(aPending)), 0);
    EXPECT_EQ(std::count(aTexts.begin(), aTexts.end(), 31972), 1);
    EXPECT_TRUE(p->m_bLevelingUp);
    EXPECT_TRUE(m_fx.Stack().empty());

    // Selecting the sorcerer again reopens the first choice put off (the question of the record
    // screen, as its answer does it); its Done goes on with the next one, then the level-up ends.
    for (INT n = 0; n < 10; n++) {
        if (p->m_aPendingSpellChoices[n] != 0) {
            Screen().m_nSpellLevel = static_cast<BYTE>(n);
            Screen().m_nSpellChoices = p->m_aPendingSpellChoices[n];
            p->m_aPendingSpellChoices[n] = 0;
            Screen().SummonPopup(CScreenCharacter::PANEL_SPELLS, p);
            break;
        }
    }
    EXPECT_EQ(Screen().m_nSpellLevel, 1);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 8 }));
    Screen().OnSpellPanelDone(p);
    EXPECT_EQ(Screen().m_nSpellLevel, 2);
    EXPECT_EQ(Screen().m_nSpellChoices, 1);
    EXPECT_EQ(p->m_aPendingSpellChoices[2], 0);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 8 }));
    EXPECT_TRUE(p->m_bLevelingUp);
    Screen().OnSpellPanelDone(p);
    EXPECT_FALSE(p->m_bLevelingUp);
    EXPECT_TRUE(m_fx.Stack().empty());

    // Without put-off choices the levels follow each other from the level-up's Done.
    CGameSprite* q = Member(19, 1, 150);
    ASSERT_NE(q, nullptr);
    Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, q);
    Screen().OnLevelUpDone(q);
    EXPECT_EQ(Screen().m_nSpellLevel, 1);
    Screen().OnSpellPanelDone(q);
    EXPECT_EQ(Screen().m_nSpellLevel, 2);
    EXPECT_EQ(Screen().m_nSpellChoices, 1);
    Screen().OnSpellPanelDone(q);
    EXPECT_FALSE(q->m_bLevelingUp);
}

// The completion: a class without new spells ends the level-up at once; the chosen abilities are
// given once, only when the ability choice is complete.
TEST_F(CScreenCharacterLevelUpTest, TheChosenAbilitiesAreGivenOnce)
{
    for (BOOL bChosen : { TRUE, FALSE }) {
        SCOPED_TRACE(bChosen ? "chosen" : "not chosen");
        CTestCallLog::Clear();
        CGameSprite* p = Member(2, 1, 150);
        ASSERT_NE(p, nullptr);
        Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
        Screen().m_bAbilitiesChosen = bChosen;
        // Two picks of the level's table: two innate abilities of our own.
        if (Screen().m_pAbilities == nullptr) {
            Screen().m_pAbilities = new CLevelUpAbilityList();
        }
        Screen().m_pAbilities->DeleteAll();
        for (const char* szLabel : { "GA_DMABIL1", "GA_DMABIL2" }) {
            auto* pEntry = new CLevelUpAbilityEntry();
            pEntry->m_sLabel = szLabel;
            Screen().m_pAbilities->Add(pEntry);
        }
        Screen().m_nSelectedAbilities[0] = 1;
        Screen().m_nSelectedAbilities[1] = 0;
        Screen().m_nSelectedAbilityInd = 2;
        Screen().OnLevelUpDone(p);
        EXPECT_FALSE(p->m_bLevelingUp);
        EXPECT_EQ(Screen().m_pTempBaseStats, nullptr);
        EXPECT_EQ(p->m_baseStats.m_level1, 2);
        for (const char* szAbility : { "DMABIL1", "DMABIL2" }) {
            EXPECT_EQ(Screen().CountLearnedAbility(p, CResRef(szAbility)), bChosen ? 1 : 0) << szAbility;
        }
        EXPECT_EQ(Screen().m_nSelectedAbilityInd, bChosen ? 0 : 2);
        // The clean-up of unusable equipment ran and found nothing to move.
        EXPECT_EQ(p->m_equipment.m_items[35], nullptr);
    }
}

// The information button alternates between the summary and the character's figures; the
// floors of the popup's buttons.
TEST_F(CScreenCharacterLevelUpTest, TheInformationToggleAndTheFloors)
{
    CGameSprite* p = Member(4, 1, 150);
    ASSERT_NE(p, nullptr);
    Screen().m_nSelectedCharacter = 0;
    Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
    EXPECT_TRUE(Screen().m_bLevelUpSummaryShown);
    const std::vector<std::string> summary = PopupText();
    // Seven attacks in two rounds read 3/2.
    p->m_derivedStats.m_nNumberOfAttacks = 7;
    Screen().ToggleLevelUpInformation();
    EXPECT_FALSE(Screen().m_bLevelUpSummaryShown);
    const std::vector<std::string> figures = PopupText();
    for (const char* sz : { "#9457: 20", "#9458: 3/2", "#12128: x0", "#17379" }) {
        EXPECT_NE(std::find(figures.begin(), figures.end(), sz), figures.end())
            << sz << " in " << ::testing::PrintToString(figures);
    }
    Screen().ToggleLevelUpInformation();
    EXPECT_TRUE(Screen().m_bLevelUpSummaryShown);
    EXPECT_EQ(PopupText(), summary);

    for (INT n = 0; n < 7; n++) {
        Screen().m_nSkillFloor[n] = 10 + n;
    }
    EXPECT_EQ(Screen().GetSkillFloor(0), 10);
    EXPECT_EQ(Screen().GetSkillFloor(6), 16);
    EXPECT_EQ(Screen().GetSkillFloor(7), 13); // the mean skill reads move silently
    EXPECT_EQ(Screen().GetProficiencyFloor(8), 0);
    EXPECT_EQ(Screen().GetProficiencyFloor(100), 0);
    Screen().OnLevelUpCancel(p);
}

// A fighter 4 who took up magic regains the fighter when its mage level passes 4, once: the next
// level-up no longer sees the first class above.
TEST_F(CScreenCharacterLevelUpTest, ADualClassedCharacterRegainsItsFirstClassOnce)
{
    CGameSprite* p = Member(7, 4, 800, 4, 0x8);
    ASSERT_NE(p, nullptr);
    Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
    EXPECT_TRUE(Screen().m_bRegainedOriginalClass);
    EXPECT_EQ(Lines(5261).size(), 1u);
    EXPECT_EQ(CreateScreen().m_bAbilitiesGranted, 1);
    Screen().OnLevelUpDone(p);
    EXPECT_EQ(p->m_baseStats.m_level2, 5);
    EXPECT_TRUE(m_fx.Stack().empty());

    p->m_baseStats.m_xp = 1600;
    Refresh(p);
    ASSERT_TRUE(Screen().CanLevelUp(p));
    Screen().SummonPopup(CScreenCharacter::PANEL_LEVELUP, p);
    EXPECT_FALSE(Screen().m_bRegainedOriginalClass);
    EXPECT_TRUE(Lines(5261).empty());
    EXPECT_EQ(p->m_baseStats.m_level2, 6);
    Screen().OnLevelUpCancel(p);
}
