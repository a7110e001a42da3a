// The level drain: the levels, experience, hit points and deaths of single, dual and multi
// classes; a thief's skill points; two drains and their removal; a drain of fewer than 1 level;
// the wait while the creature levels up.
#include <string>

#include <gtest/gtest.h>

#include "CGameEffectOpcodes.h"
#include "CRuleTables.h"
#include "EffectStatesBed.h"
#include "ErrLogCapture.h"

namespace {

constexpr WORD DRAIN_LEVEL_DRAIN = 216;
constexpr WORD DRAIN_REMOVE_LEVEL_DRAIN = 224;
constexpr WORD DRAIN_DEATH = 13;

class CGameEffectLevelDrainTest : public EffectStatesBed {
protected:
    void SetUp() override
    {
        EffectStatesBed::SetUp();
        CRuleTables& rules = Game().GetRuleTables();
        // Experience per level (columns) and class (rows); hit points without dice: 10 a fighter
        // level, 4 a mage level, 6 a thief level.
        Parse(rules.m_tXPLevel,
            "0\n1 2 3 4 5 6 7\nFIGHTER 0 2000 4000 8000 16000 32000 64000\n"
            "MAGE 0 2500 5000 10000 20000 40000 60000\nTHIEF 0 1250 2500 5000 10000 20000 40000\n");
        Parse(rules.m_tHPWar, HitPointTable(10));
        Parse(rules.m_tHPWiz, HitPointTable(4));
        Parse(rules.m_tHPRog, HitPointTable(6));
    }
    static void Parse(C2DArray& table, const std::string& sBody)
    {
        const std::string sText = "2DA V1.0\n" + sBody;
        table.Parse(sText.c_str(), static_cast<int>(sText.size()), FALSE);
    }
    static std::string HitPointTable(int nPerLevel)
    {
        std::string s = "0\nSIDES ROLLS MODIFIER\n";
        for (int n = 1; n <= 9; n++) {
            s += std::to_string(n) + " 0 0 " + std::to_string(nPerLevel) + "\n";
        }
        return s;
    }

    // A creature of the class, levels and hit points (maximum 60), with the record's flags.
    CGameSprite& AddClass(BYTE nClass, BYTE nLevel1, BYTE nLevel2, SHORT nHitPoints, DWORD nFlags = 0)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.nClass = nClass;
        cre.aLevels[0] = nLevel1;
        cre.aLevels[1] = nLevel2;
        cre.nHitPoints = nHitPoints;
        cre.nMaxHitPoints = 60;
        cre.nFlags = nFlags;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        // Creatures made from a resource carry its name; the drain waits on one without.
        p->SetResRef(CResRef("ZZDRAINC"));
        p->UpdateEffectsAndStats();
        return *p;
    }
    static CGameEffect* Drain(CGameSprite& c, LONG nLevels)
    {
        return Give(c, DRAIN_LEVEL_DRAIN, nLevels, 0, CGameEffect::TIMING_DURATION, 600);
    }
    // The death kinds handed to the creature since the mark.
    static std::vector<LONG> Deaths(const CGameSprite& c, size_t nMark)
    {
        std::vector<LONG> a;
        for (size_t i = nMark; i < c.m_aAddEffectCalls.size(); i++) {
            if (c.m_aAddEffectCalls[i].block.m_effectId == DRAIN_DEATH) {
                a.push_back(c.m_aAddEffectCalls[i].block.m_param2);
            }
        }
        return a;
    }
};

} // namespace

// Single and dual classes: the lowered level, the experience of the lowered levels, the lost
// hit points (the maximum at every pass, the current ones once), and the deaths by level and by
// hit points.
TEST_F(CGameEffectLevelDrainTest, LevelsExperienceHitPointsAndDeaths)
{
    struct SCase {
        const char* szName;
        BYTE nClass;
        DWORD nFlags;
        BYTE nLevel1;
        BYTE nLevel2;
        SHORT nHitPoints;
        LONG nDrain;
        LONG nDeathKind; // -1: lives
        WORD nLevelAfter;
        DWORD nXPAfter;
        SHORT nHitPointsAfter;
    };
    const SCase cases[] = {
        { "fighter 5 by 2", 2, 0, 5, 0, 40, 2, -1, 3, 4000, 20 },
        { "fighter 2 by 2", 2, 0, 2, 0, 40, 2, 0x40, 0, 0, 0 },
        { "fighter 2 by 3", 2, 0, 2, 0, 40, 3, 0x40, 0, 0, 0 },
        // Fighter 4, mage 1 (its active class): no level left although the fighter has four.
        { "dual class at 1", 7, 0x8, 4, 1, 40, 1, 0x40, 0, 0, 0 },
        { "5 hit points less 20", 2, 0, 5, 0, 5, 2, 0x40, 0, 0, 0 },
        { "17 hit points less 20", 2, 0, 5, 0, 17, 2, 4, 0, 0, 0 },
    };
    for (const SCase& t : cases) {
        SCOPED_TRACE(t.szName);
        CGameSprite& c = AddClass(t.nClass, t.nLevel1, t.nLevel2, t.nHitPoints, t.nFlags);
        const size_t nMark = c.m_aAddEffectCalls.size();
        CGameEffect* p = Drain(c, t.nDrain);
        Pass(c);
        Pass(c);
        const std::vector<LONG> deaths = Deaths(c, nMark);
        if (t.nDeathKind >= 0) {
            ASSERT_EQ(deaths.size(), 1u);
            EXPECT_EQ(deaths[0], t.nDeathKind);
            EXPECT_TRUE(Effects(c, DRAIN_LEVEL_DRAIN).empty());
            continue;
        }
        EXPECT_TRUE(deaths.empty());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_param3, 20);
        EXPECT_EQ(c.m_derivedStats.m_nLevel1, t.nLevelAfter);
        EXPECT_EQ(c.m_derivedStats.m_nXP, t.nXPAfter);
        EXPECT_EQ(c.m_derivedStats.m_nMaxHitPoints, 60 - 20);
        EXPECT_EQ(c.m_baseStats.m_hitPoints, t.nHitPointsAfter);
        EXPECT_EQ(c.m_derivedStats.m_nStat200, t.nDrain);
        EXPECT_TRUE(HasIcon(c, 53));
    }
}

// A thief of level 5 drained of 2 levels loses 50 skill points (25 a level), one point per skill
// and pass over the skills above 0: lock picking, move silently, pick pockets and hide in shadows
// here, in stat order.
TEST_F(CGameEffectLevelDrainTest, ThiefSkillPointsSpreadOverTheSkills)
{
    CGameSprite& c = AddClass(4, 5, 0, 40);
    c.m_baseStats.m_lockPicking = 40;
    c.m_baseStats.m_stealth = 40;
    c.m_baseStats.m_pickPocket = 40;
    c.m_baseStats.m_hideInShadows = 40;
    Pass(c);
    Pass(c);
    const CDerivedStats before = c.m_derivedStats;
    Drain(c, 2);
    Pass(c);
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nLevel1, 3);
    EXPECT_EQ(c.m_derivedStats.m_nLockPicking, before.m_nLockPicking - 13);
    EXPECT_EQ(c.m_derivedStats.m_nMoveSilently, before.m_nMoveSilently - 13);
    EXPECT_EQ(c.m_derivedStats.m_nTraps, before.m_nTraps);
    EXPECT_EQ(c.m_derivedStats.m_nPickPocket, before.m_nPickPocket - 12);
    EXPECT_EQ(c.m_derivedStats.m_nHideInShadows, before.m_nHideInShadows - 12);
    EXPECT_EQ(c.m_derivedStats.m_nDetectIllusion, before.m_nDetectIllusion);
    EXPECT_EQ(c.m_derivedStats.m_nSetTraps, before.m_nSetTraps);
}

// Two drains of one level each on a mage of level 6 add up; opcode 224 lifts both, and the next
// rebuild gives the levels back (the lost current hit points stay lost).
TEST_F(CGameEffectLevelDrainTest, TwoDrainsAndTheirRemoval)
{
    CGameSprite& c = AddClass(1, 6, 0, 30);
    Drain(c, 1);
    Drain(c, 1);
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nLevel1, 4);
    EXPECT_EQ(c.m_derivedStats.m_nStat200, 2);
    EXPECT_EQ(c.m_derivedStats.m_nMaxHitPoints, 60 - 8);
    EXPECT_EQ(c.m_baseStats.m_hitPoints, 30 - 8);

    Give(c, DRAIN_REMOVE_LEVEL_DRAIN);
    Pass(c);
    EXPECT_TRUE(Effects(c, DRAIN_LEVEL_DRAIN).empty());
    EXPECT_TRUE(Effects(c, DRAIN_REMOVE_LEVEL_DRAIN).empty());
    EXPECT_EQ(c.m_derivedStats.m_nLevel1, 6);
    EXPECT_EQ(c.m_derivedStats.m_nStat200, 0);
    EXPECT_EQ(c.m_derivedStats.m_nMaxHitPoints, 60);
    EXPECT_EQ(c.m_baseStats.m_hitPoints, 30 - 8);
    EXPECT_FALSE(HasIcon(c, 53));
}

// A drain of -3 levels would raise every level: one log line, the effect ends, nothing changes.
TEST_F(CGameEffectLevelDrainTest, DrainOfFewerThanOneLevelEndsWithOneLogLine)
{
    CGameSprite& c = AddClass(2, 5, 0, 40);
    ErrLogCapture log;
    Drain(c, -3);
    Pass(c);
    Pass(c);
    const std::string sLog = log.LogText();
    const size_t nAt = sLog.find("effect 216 ends");
    EXPECT_NE(nAt, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("effect 216 ends", nAt + 1), std::string::npos) << sLog;
    EXPECT_TRUE(Effects(c, DRAIN_LEVEL_DRAIN).empty());
    EXPECT_EQ(c.m_derivedStats.m_nLevel1, 5);
    EXPECT_EQ(c.m_derivedStats.m_nMaxHitPoints, 60);
    EXPECT_EQ(c.m_baseStats.m_hitPoints, 40);
}

// While the character record screen builds a level-up the drain waits without effect.
TEST_F(CGameEffectLevelDrainTest, WaitsWhileTheCreatureLevelsUp)
{
    CGameSprite& c = AddClass(2, 5, 0, 40);
    c.m_bLevelingUp = TRUE;
    Drain(c, 2);
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nLevel1, 5);
    EXPECT_EQ(c.m_baseStats.m_hitPoints, 40);
    EXPECT_EQ(Effects(c, DRAIN_LEVEL_DRAIN).size(), 1u);
    c.m_bLevelingUp = FALSE;
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nLevel1, 3);
    EXPECT_EQ(c.m_baseStats.m_hitPoints, 20);
}
