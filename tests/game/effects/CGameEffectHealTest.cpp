// CGameEffectHeal and CGameEffectHitPoints: raising, curing and healing by mode; the maximum hit
// points for a time and for good; the dice with the creature's luck; the death states that leave a
// creature alone; and values from data that would overflow or that no mode handles.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectHeal.h"
#include "CGameEffectHitPoints.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CPersistentEffect.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

constexpr WORD HEAL_TEST_ANIMATION = 0x1000;
constexpr LONG UNCHECKED = -99999;

class CGameEffectHealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }
    void TearDown() override { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }

    // A fresh creature at nHitPoints of nMaximum, its statistics rebuilt and taken as the last.
    CGameSprite* Creature(SHORT nHitPoints, SHORT nMaximum)
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(HEAL_TEST_ANIMATION), CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        if (p != nullptr) {
            Reset(p, nHitPoints, nMaximum);
        }
        return p;
    }
    // The creature at nHitPoints of nMaximum again, with no effects.
    static void Reset(CGameSprite* p, SHORT nHitPoints, SHORT nMaximum)
    {
        p->m_timedEffects.ClearAll();
        p->m_derivedStats.m_persistentEffects.ClearAll();
        p->m_baseStats.m_generalState = 0;
        p->m_baseStats.m_hitPoints = nHitPoints;
        p->m_baseStats.m_maxHitPoints = nMaximum;
        p->RebuildDerivedStats();
        p->m_bStatsReady = TRUE;
        p->m_tempStats = p->m_derivedStats;
    }
    // The creature's next statistics update.
    static void Pass(CGameSprite* p)
    {
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
    }
    static std::unique_ptr<CGameEffect> Effect(
        WORD nId, LONG nParam1, LONG nParam2, DWORD nTiming, LONG nDice = 0, LONG nSides = 0)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        record.timing = static_cast<WORD>(nTiming);
        record.duration = 60;
        record.diceCountMaxLevel = nDice;
        record.diceSidesMinLevel = nSides;
        return std::unique_ptr<CGameEffect>(
            CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
    }

    CreatureTestBed m_bed;
};

} // namespace

// The Part's cases, each on a fresh creature that also carries a timed effect of another kind and
// a poison object (which only a cure takes away). Each row runs under 64 seeds: the hit points
// must stay within the row's bounds, and a row with a range must reach both of its ends. Rows of
// two applications apply the same effect again after the live maximum was rebuilt, as the next
// pass would.
TEST_F(CGameEffectHealTest, EdgeCases)
{
    struct Row {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        DWORD nTiming;
        LONG nDice;
        LONG nSides;
        SHORT nLuck;
        DWORD nLastState;
        SHORT nHitPoints;
        SHORT nMaximum;
        int nApplications;
        // Expected:
        LONG nHitPointsLow;
        LONG nHitPointsHigh;
        LONG nBaseMaximum;
        LONG nLiveMaximum;
        BOOL bDone;
        BOOL bCured;
        int nLogLines;
    };
    const Row rows[] = {
        // Healing.
        { "raise without bit 16, cure asked", 17, 10, 0x20000, 1, 0, 0, 0, 0, 0, 40, 1, 0, 0, 40, 40, TRUE,
            FALSE, 0 },
        { "raise without bit 16 at -5", 17, 10, 0, 1, 0, 0, 0, 0, -5, 40, 1, -5, -5, 40, 40, TRUE, FALSE, 0 },
        { "bits 16 and 17 at -5", 17, 10, 0x30000, 1, 0, 0, 0, 0, -5, 40, 1, 5, 5, 40, 40, TRUE, TRUE, 0 },
        { "cure on a living creature", 17, 3, 0x20000, 1, 0, 0, 0, 0, 30, 40, 1, 33, 33, 40, 40, TRUE, TRUE,
            0 },
        { "an amount of 100000", 17, 100000, 0, 1, 0, 0, 0, 0, 30, 40, 1, 40, 40, 40, 40, TRUE, FALSE, 0 },
        { "mode 1 above the maximum", 17, 300, 1, 1, 0, 0, 0, 0, 30, 40, 1, 40, 40, 40, 40, TRUE, FALSE, 0 },
        { "mode 1 below the current", 17, 12, 1, 1, 0, 0, 0, 0, 30, 40, 1, 12, 12, 40, 40, TRUE, FALSE, 0 },
        { "mode 2 at 30/40 with 50", 17, 50, 2, 1, 0, 0, 0, 0, 30, 40, 1, 50, 50, 40, 40, TRUE, FALSE, 0 },
        { "mode 7 changes nothing", 17, 50, 7, 1, 0, 0, 0, 0, 30, 40, 1, 30, 30, 40, 40, TRUE, FALSE, 0 },
        { "luck 2 on a d6", 17, 0, 0, 1, 1, 6, 2, 0, 10, 40, 1, 13, 16, 40, 40, TRUE, FALSE, 0 },
        { "no luck on a d6", 17, 0, 0, 1, 1, 6, 0, 0, 10, 40, 1, 11, 16, 40, 40, TRUE, FALSE, 0 },
        { "300 dice roll 255", 17, 0, 0, 1, 300, 1, 0, 0, 10, 1000, 1, 265, 265, 1000, 1000, TRUE, FALSE, 0 },
        { "negative dice roll none", 17, 4, 0, 1, -3, 6, 0, 0, 10, 40, 1, 14, 14, 40, 40, TRUE, FALSE, 0 },
        { "heal mode 2 past 32767", 17, 100, 2, 1, 0, 0, 0, 0, 32000, 32000, 1, 32767, 32767, 32000, 32000,
            TRUE, FALSE, 0 },
        // The maximum.
        { "mode 1 with 300 for good", 18, 300, 1, 1, 0, 0, 0, 0, 30, 40, 1, 30, 30, 44, 40, TRUE, FALSE, 0 },
        { "mode 1 with 300 for a time", 18, 300, 1, 0, 0, 0, 0, 0, 30, 40, 1, 30, 30, 40, 44, FALSE, FALSE,
            0 },
        { "mode 5 with 0 for a time", 18, 0, 5, 0, 0, 0, 0, 0, 30, 40, 1, 30, 30, 40, 1, FALSE, FALSE, 0 },
        { "mode 2 with 0 for good", 18, 0, 2, 1, 0, 0, 0, 0, 30, 40, 1, 30, 30, 1, 40, TRUE, FALSE, 0 },
        { "mode 2 with -50 for good", 18, -50, 2, 1, 0, 0, 0, 0, 30, 40, 1, 30, 30, 1, 40, TRUE, FALSE, 0 },
        { "mode 2 with 150 heals the gain", 18, 150, 2, 0, 0, 0, 0, 0, 30, 40, 1, 50, 50, 40, 60, FALSE,
            FALSE, 0 },
        { "mode 5 with 150 does not heal", 18, 150, 5, 0, 0, 0, 0, 0, 30, 40, 1, 30, 30, 40, 60, FALSE, FALSE,
            0 },
        { "timed mode 0 raised once", 18, 10, 0, 0, 0, 0, 0, 0, 30, 40, 2, 40, 40, 40, 50, FALSE, FALSE, 0 },
        { "permanent mode 0", 18, 10, 0, 1, 0, 0, 0, 0, 30, 40, 1, 40, 40, 50, 50, TRUE, FALSE, 0 },
        { "mode 3 raises without healing", 18, 10, 3, 0, 0, 0, 0, 0, 30, 40, 1, 30, 30, 40, 50, FALSE, FALSE,
            0 },
        { "mode 0 sums held", 18, 1000, 0, 1, 0, 0, 0, 0, 32000, 32000, 1, 32767, 32767, 32767, 32767, TRUE,
            FALSE, 0 },
        { "frozen unchanged", 18, 10, 0, 1, 0, 0, 0, 0x40, 30, 40, 1, 30, 30, 40, 40, TRUE, FALSE, 0 },
        { "stone unchanged", 18, 10, 0, 1, 0, 0, 0, 0x80, 30, 40, 1, 30, 30, 40, 40, TRUE, FALSE, 0 },
        { "at 0 hit points unchanged", 18, 10, 0, 1, 0, 0, 0, 0, 0, 40, 1, 0, 0, 40, 40, TRUE, FALSE, 0 },
        { "effect 18 mode 9", 18, 10, 9, 0, 0, 0, 0, 0, 30, 40, 1, 30, 30, 40, 40, TRUE, FALSE, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        std::set<LONG> seen;
        CGameSprite* p = Creature(row.nHitPoints, row.nMaximum);
        ASSERT_NE(p, nullptr);
        for (unsigned nSeed = 1; nSeed <= 64; nSeed++) {
            Reset(p, row.nHitPoints, row.nMaximum);
            p->m_tempStats.m_nLuck = row.nLuck;
            p->m_tempStats.m_generalState |= row.nLastState;
            p->m_baseStats.m_generalState |= 0x4000;
            p->m_derivedStats.m_generalState |= 0x4000;
            p->m_bStatsReady = FALSE; // within a pass: the last statistics are the ones read
            std::unique_ptr<CGameEffect> pOther = Effect(6, 1, 0, 0);
            p->m_timedEffects.AddTail(pOther.release());
            CPersistentEffectPoison* pPoison = new CPersistentEffectPoison();
            p->m_derivedStats.m_persistentEffects.AddTail(pPoison);

            std::unique_ptr<CGameEffect> pEffect
                = Effect(row.nId, row.nParam1, row.nParam2, row.nTiming, row.nDice, row.nSides);
            ErrLogCapture log;
            // Spread seeds: the first number after a small seed is small.
            srand(nSeed * 997);
            for (int n = 0; n < row.nApplications; n++) {
                if (n > 0) {
                    p->m_derivedStats.m_nMaxHitPoints = p->m_baseStats.m_maxHitPoints;
                    p->m_tempStats.m_nMaxHitPoints = p->m_baseStats.m_maxHitPoints;
                }
                EXPECT_TRUE(pEffect->ApplyEffect(p));
            }
            const LONG nHitPoints = p->m_baseStats.m_hitPoints;
            seen.insert(nHitPoints);
            EXPECT_GE(nHitPoints, row.nHitPointsLow);
            EXPECT_LE(nHitPoints, row.nHitPointsHigh);
            EXPECT_EQ(p->m_baseStats.m_maxHitPoints, row.nBaseMaximum);
            EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, row.nLiveMaximum);
            EXPECT_EQ(pEffect->m_done, row.bDone);
            EXPECT_EQ(pEffect->m_forceRepass,
                row.nId == 18 && row.nTiming == 1 && row.bDone && row.nLastState == 0 && row.nHitPoints > 0);
            EXPECT_EQ(p->m_timedEffects.HasEffectType(6), !row.bCured);
            EXPECT_EQ(pPoison->m_removed, row.bCured);
            EXPECT_EQ((p->m_baseStats.m_generalState & 0x4000) == 0, row.bCured);
            EXPECT_EQ((p->m_derivedStats.m_generalState & 0x4000) == 0, row.bCured);
            EXPECT_EQ(log.NewLines(), row.nLogLines);
            if (row.nLogLines > 0) {
                EXPECT_NE(log.NewText().find("effect 18"), std::string::npos) << log.NewText();
            }
            if (HasFailure()) {
                return;
            }
        }
        if (row.nHitPointsLow != row.nHitPointsHigh) {
            EXPECT_EQ(*seen.begin(), row.nHitPointsLow);
            EXPECT_EQ(*seen.rbegin(), row.nHitPointsHigh);
        }
    }
}

// Mode 2 may leave more hit points than the maximum: the creature's next statistics pass brings
// them back to it. A timed maximum lasts only while its effect does.
TEST_F(CGameEffectHealTest, ThePassHoldsTheHitPointsToTheMaximum)
{
    CGameSprite* p = Creature(30, 40);
    ASSERT_NE(p, nullptr);
    std::unique_ptr<CGameEffect> pHeal = Effect(17, 50, 2, 1);
    pHeal->ApplyEffect(p);
    EXPECT_EQ(p->m_baseStats.m_hitPoints, 50);
    Pass(p);
    EXPECT_EQ(p->m_baseStats.m_hitPoints, 40);

    // +10 for a time through the list: healed once, the maximum 50 at every pass.
    p->AddEffect(Effect(18, 10, 0, 0).release(), 1, TRUE, FALSE);
    for (int n = 0; n < 3; n++) {
        Pass(p);
        EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, 50);
        EXPECT_EQ(p->m_baseStats.m_hitPoints, 50);
    }
    // A permanent +5 is in the record, and seen in the same pass.
    p->AddEffect(Effect(18, 5, 3, 1).release(), 1, TRUE, FALSE);
    Pass(p);
    EXPECT_EQ(p->m_baseStats.m_maxHitPoints, 45);
    EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, 55);
    EXPECT_FALSE(p->m_timedEffects.HasEffectType(17));
}

// An effect 18 of a mode outside 0-5 in a creature's list logs once and is gone: later passes
// write nothing more.
TEST_F(CGameEffectHealTest, AnUnknownModeLogsOnceAndEnds)
{
    CGameSprite* p = Creature(30, 40);
    ASSERT_NE(p, nullptr);
    ErrLogCapture log;
    p->AddEffect(Effect(18, 10, 9, 0).release(), 1, TRUE, FALSE);
    for (int n = 0; n < 3; n++) {
        Pass(p);
    }
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_FALSE(p->m_timedEffects.HasEffectType(18));
    EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, 40);
}
