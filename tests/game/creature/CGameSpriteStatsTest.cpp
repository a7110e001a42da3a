// CGameSprite: the statistics refresh and the effect intake: when a rebuild runs, the passes that
// requests made during a pass add, where an effect is filed, and what a refused effect still does.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreBuilder.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD STATS_TEST_ANIMATION = 0x7F01;

// An effect that asks for the statistics refresh a number of times while its first pass runs. It
// stays due (a permanent effect whose delay is over, set up again at each application), so that
// every pass it asks for rebuilds the statistics.
class StatsTestRequestingEffect : public CGameEffect {
public:
    explicit StatsTestRequestingEffect(INT nRequests)
        : m_nRequests(nRequests)
    {
        m_effectId = 0;
        StayDue();
    }
    BOOL ApplyEffect(CGameSprite* pSprite) override
    {
        StayDue();
        for (; m_nRequests > 0; m_nRequests--) {
            pSprite->UpdateEffectsAndStats();
        }
        return TRUE;
    }
    void StayDue()
    {
        m_timing = CGameEffect::TIMING_WAIT_PERMANENT;
        m_duration = 0;
    }
    INT m_nRequests;
};

// An effect of a given id that counts when it takes hold (OnAddSpecific, which the hostile
// triggers end with) and when it shows its text; a permanent one is done once applied, as the
// opcodes that change a value at once are.
class StatsTestIntakeEffect : public CGameEffect {
public:
    void OnAddSpecific(CGameSprite* /*pSprite*/) override { s_nTakenHold++; }
    void DisplayFeedback(CGameSprite* /*pSprite*/) override { s_nTexts++; }
    BOOL ApplyEffect(CGameSprite* /*pSprite*/) override
    {
        if (m_timing == CGameEffect::TIMING_PERMANENT) {
            m_done = TRUE;
        }
        return TRUE;
    }
    static inline size_t s_nTakenHold = 0;
    static inline size_t s_nTexts = 0;
};

// An effect that counts its applications.
class StatsTestCountingEffect : public CGameEffect {
public:
    BOOL ApplyEffect(CGameSprite* /*pSprite*/) override
    {
        s_nApplied++;
        return TRUE;
    }
    static inline size_t s_nApplied = 0;
};

CGameEffect* StatsTestEffect(DWORD nId, DWORD nTiming)
{
    CGameEffect* p = new StatsTestIntakeEffect();
    p->m_effectId = nId;
    p->m_timing = nTiming;
    p->m_duration = 100;
    return p;
}

// An animation that takes colour ranges (or not) and records what the creature does to its colours.
class StatsTestColourAnimation : public CAnimationBase {
public:
    explicit StatsTestColourAnimation(BOOL bColourable)
        : m_bColourable(bColourable)
    {
    }
    int IsFalseColor() override { return m_bColourable; }
    void SetColorRange(BYTE range, BYTE colour) override { m_ranges[range] = colour; }
    void SetColorRangeAll(BYTE colour) override { m_nAll = colour; }
    void ClearColorEffectsAll() override { m_nClears++; }

    BOOL m_bColourable;
    std::map<BYTE, BYTE> m_ranges;
    INT m_nAll = -1;
    INT m_nClears = 0;
};

class CGameSpriteStatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_bed.Game().m_worldTime.m_gameTime = 40000;
        CTestCallLog::Clear();
    }

    // A creature in the area whose first update has run (statistics built once).
    CGameSprite* Creature()
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(STATS_TEST_ANIMATION), CPoint(200, 200));
        if (p != nullptr) {
            p->UpdateEffectsAndStats();
        }
        return p;
    }
    // Rebuild passes since the count was last set to 0: each runs the AI type reset once.
    static size_t Rebuilds(CGameSprite* p) { return static_cast<size_t>(p->m_nAITypeResets); }

    CreatureTestBed m_bed;
};

// When a rebuild runs: the first call, a forced call, never an idle one; requests made during a
// pass add passes (at most six).
TEST_F(CGameSpriteStatsTest, RebuildsRunWhenFirstForcedOrAskedDuringAPass)
{
    struct Row {
        const char* szCase;
        BOOL bForce;
        INT nRequests; // -1: no effect at all
        size_t nRebuilds;
    };
    const Row rows[] = {
        { "idle creature, off its phase", FALSE, -1, 0 },
        { "forced", TRUE, -1, 1 },
        { "an effect, no requests", TRUE, 0, 1 },
        { "two requests during the pass", TRUE, 2, 3 },
        { "five requests", TRUE, 5, 6 },
        { "six requests", TRUE, 6, 7 },
        { "nine requests", TRUE, 9, 7 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->m_bFirstStatsRefresh);
        // Every pass of the call passes the interval gate (the AI clock on the creature's phase)
        // once an effect is carried.
        p->m_nAITicks = static_cast<DWORD>(p->m_id) % 15 + 15;
        if (row.nRequests < 0) {
            p->m_nAITicks++;
        } else {
            p->m_equipedEffects.AddTail(new StatsTestRequestingEffect(row.nRequests));
        }
        p->m_bRefreshStats = row.bForce;
        CTestCallLog::Clear();
        p->m_nAITypeResets = 0;
        EXPECT_TRUE(p->UpdateEffectsAndStats());
        EXPECT_EQ(Rebuilds(p), row.nRebuilds);
        EXPECT_TRUE(p->m_bStatsReady);
        EXPECT_EQ(p->m_nStatsRefreshPending, 0);
        EXPECT_FALSE(p->m_bRefreshStats);
    }
}

// A creature's first call rebuilds; later calls off its phase without effects do not.
TEST_F(CGameSpriteStatsTest, OnlyTheFirstCallOfAnIdleCreatureRebuilds)
{
    CGameSprite* p = m_bed.NewCreature(CreatureTestBed::Creature(STATS_TEST_ANIMATION), CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    CTestCallLog::Clear();
    p->m_nAITypeResets = 0;
    for (DWORD n = 0; n < 30; n++) {
        p->m_nAITicks = n;
        p->UpdateEffectsAndStats();
    }
    EXPECT_EQ(Rebuilds(p), 1u);
    p->m_bRefreshStats = TRUE;
    p->UpdateEffectsAndStats();
    EXPECT_EQ(Rebuilds(p), 2u);
    delete p;
}

// Where the intake files an effect, and what a refused effect still does.
TEST_F(CGameSpriteStatsTest, IntakeFilesByListAndTimingAndHonoursTheVerdict)
{
    enum Where { NOWHERE, TIMED, EQUIPPED };
    struct Row {
        const char* szCase;
        DWORD nId;
        DWORD nTiming;
        BYTE nList;
        BOOL bIgnoreVerdict;
        BOOL bRefresh;
        BOOL bActive;
        LONG nStat83;
        Where where;
        size_t nTriggers; // hostile triggers raised on the creature
    };
    const Row rows[] = {
        { "timed effect, list 1", 23, CGameEffect::TIMING_DURATION, 1, FALSE, FALSE, TRUE, 0, TIMED, 1 },
        { "equipped timing, list 1", 23, CGameEffect::TIMING_EQUIPPED, 1, FALSE, FALSE, TRUE, 0, EQUIPPED,
            1 },
        { "timed effect, list 2", 23, CGameEffect::TIMING_DURATION, 2, FALSE, FALSE, TRUE, 0, EQUIPPED, 1 },
        { "instantaneous, refreshed", 17, CGameEffect::TIMING_INSTANT, 1, FALSE, TRUE, TRUE, 0, NOWHERE, 1 },
        { "instantaneous, not yet run", 17, CGameEffect::TIMING_INSTANT, 1, FALSE, FALSE, TRUE, 0, TIMED, 1 },
        { "inactive creature", 23, CGameEffect::TIMING_DURATION, 1, FALSE, FALSE, FALSE, 0, NOWHERE, 0 },
        { "inactive, verdict ignored", 23, CGameEffect::TIMING_DURATION, 1, TRUE, FALSE, FALSE, 0, TIMED, 1 },
        { "inactive, effect 212", 212, CGameEffect::TIMING_DURATION, 1, FALSE, FALSE, FALSE, 0, TIMED, 1 },
        { "death with stat 83", 13, CGameEffect::TIMING_INSTANT, 1, FALSE, TRUE, TRUE, 1, NOWHERE, 0 },
        { "death without stat 83", 13, CGameEffect::TIMING_DURATION, 1, FALSE, FALSE, TRUE, 0, TIMED, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        p->m_bActive = row.bActive;
        p->m_derivedStats.m_nStat83 = row.nStat83;
        const INT nTimed = static_cast<INT>(p->m_timedEffects.GetCount());
        const INT nEquipped = static_cast<INT>(p->m_equipedEffects.GetCount());
        const LONG nEffects = CGameEffect::GetInstanceCount();
        StatsTestIntakeEffect::s_nTakenHold = 0;
        StatsTestIntakeEffect::s_nTexts = 0;
        p->AddEffect(StatsTestEffect(row.nId, row.nTiming), row.nList, row.bIgnoreVerdict, row.bRefresh);
        EXPECT_EQ(p->m_timedEffects.GetCount() - nTimed, row.where == TIMED ? 1 : 0);
        EXPECT_EQ(p->m_equipedEffects.GetCount() - nEquipped, row.where == EQUIPPED ? 1 : 0);
        EXPECT_EQ(CGameEffect::GetInstanceCount() - nEffects, row.where == NOWHERE ? 0 : 1);
        EXPECT_EQ(StatsTestIntakeEffect::s_nTakenHold, row.nTriggers);
        EXPECT_EQ(StatsTestIntakeEffect::s_nTexts, row.nTriggers);
        p->m_bActive = TRUE;
    }
}

// While the world clock stands, a refreshed effect changes the statistics at once; while it runs,
// only the next update does.
TEST_F(CGameSpriteStatsTest, AStoppedClockRefreshesAtOnce)
{
    for (BOOL bRunning : { FALSE, TRUE }) {
        SCOPED_TRACE(bRunning ? "clock running" : "clock stopped");
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        m_bed.SetClock(bRunning);
        const INT nCalls = p->m_nUpdateEffectsAndStatsCalls;
        p->AddEffect(StatsTestEffect(23, CGameEffect::TIMING_DURATION), 1, FALSE, TRUE);
        EXPECT_EQ(p->m_nUpdateEffectsAndStatsCalls - nCalls, bRunning ? 0 : 1);
        EXPECT_EQ(p->m_bRefreshStats, bRunning ? TRUE : FALSE);
    }
}

// The interval rolls are drawn once per interval: two effects of one interval meet the same rolls.
TEST_F(CGameSpriteStatsTest, TheRollsChangeOnlyWithTheInterval)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    srand(7);
    p->m_nAITicks = static_cast<DWORD>(p->m_id) % 15;
    p->UpdateEffectsAndStats();
    std::vector<BYTE> first(p->m_saveRolls, p->m_saveRolls + 5);
    first.push_back(p->m_nPercentRoll1);
    first.push_back(p->m_nPercentRoll2);
    for (BYTE b : std::vector<BYTE>(first.begin(), first.begin() + 5)) {
        EXPECT_GE(b, 1);
        EXPECT_LE(b, 20);
    }
    EXPECT_LE(p->m_nPercentRoll1, 99);
    // Off the phase: the same rolls, whatever effects arrive.
    for (DWORD n = 1; n < 15; n++) {
        p->m_nAITicks = static_cast<DWORD>(p->m_id) % 15 + n;
        p->UpdateEffectsAndStats();
        std::vector<BYTE> now(p->m_saveRolls, p->m_saveRolls + 5);
        now.push_back(p->m_nPercentRoll1);
        now.push_back(p->m_nPercentRoll2);
        EXPECT_EQ(now, first);
    }
}

// Regeneration: the table gives game seconds per hit point; 200 ticks at interval 6 heal
// (200 / 6) / 15 = 2, 80 ticks heal nothing and leave the time of the last step.
TEST_F(CGameSpriteStatsTest, RegenerationHealsByTheConstitutionInterval)
{
    const char szTable[] = "2DA V1.0\n6\nA B C D E\n";
    m_bed.Game().GetRuleTables().m_tHPCONBon.Parse(szTable, static_cast<int>(sizeof(szTable) - 1), FALSE);
    struct Row {
        DWORD nElapsed;
        SHORT nHealed;
    };
    const Row rows[] = {
        { 200, 2 },
        { 80, 0 },
        { 90, 1 },
    };
    constexpr SHORT MAXIMUM = 20;
    constexpr SHORT WOUNDED = 10;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nElapsed);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        p->m_baseStats.m_maxHitPoints = MAXIMUM;
        p->m_derivedStats.m_nMaxHitPoints = MAXIMUM;
        p->m_tempStats.m_nMaxHitPoints = MAXIMUM;
        p->m_baseStats.m_hitPoints = WOUNDED;
        const DWORD nNow = m_bed.Game().m_worldTime.m_gameTime;
        p->m_nLastRegenerationTime = nNow - row.nElapsed;
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        EXPECT_EQ(p->m_baseStats.m_hitPoints, WOUNDED + row.nHealed);
        if (row.nHealed > 0) {
            EXPECT_EQ(p->m_nLastRegenerationTime, nNow);
        } else {
            EXPECT_EQ(p->m_nLastRegenerationTime, nNow - row.nElapsed);
        }
        // The heal was instantaneous: nothing stays filed.
        EXPECT_FALSE(p->m_timedEffects.HasEffectType(17));
    }
}

// A timed effect filed without its first step (the refresh left to the next update) is applied at
// that update, also when its time is already up then; the update after ends it.
TEST_F(CGameSpriteStatsTest, AFiledTimedEffectIsAppliedBeforeItEnds)
{
    struct Row {
        const char* szCase;
        DWORD nTiming;
        DWORD nDuration;
        size_t nAppliedSecond; // applications after the second update
        BOOL bFiledSecond; // still filed after the second update
    };
    const Row rows[] = {
        { "no seconds", CGameEffect::TIMING_DURATION, 0, 1, FALSE },
        { "no ticks", CGameEffect::TIMING_DURATION_TICKS, 0, 1, FALSE },
        { "two seconds", CGameEffect::TIMING_DURATION, 2, 2, TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        m_bed.SetClock(TRUE);
        // Off the creature's phase: only the intake's request rebuilds.
        p->m_nAITicks = static_cast<DWORD>(p->m_id) % 15 + 1;
        CGameEffect* pEffect = new StatsTestCountingEffect();
        pEffect->m_effectId = 23;
        pEffect->m_timing = row.nTiming;
        pEffect->m_duration = row.nDuration;
        StatsTestCountingEffect::s_nApplied = 0;
        p->AddEffect(pEffect, 1, TRUE, FALSE);
        ASSERT_EQ(StatsTestCountingEffect::s_nApplied, 0u);
        ASSERT_EQ(p->m_timedEffects.Find(pEffect), p->m_timedEffects.GetTailPosition());

        p->UpdateEffectsAndStats();
        EXPECT_EQ(StatsTestCountingEffect::s_nApplied, 1u);

        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        EXPECT_EQ(StatsTestCountingEffect::s_nApplied, row.nAppliedSecond);
        EXPECT_EQ(p->m_timedEffects.Find(pEffect) != nullptr, row.bFiledSecond);
        m_bed.SetClock(FALSE);
    }
}

// What a rebuild does to the colours: the record's ranges back when asked for, the colour effects
// cleared when asked for (each flag then cleared), and a creature of stone or ice (as the last
// statistics say) painted again in its gradient on an animation that takes colour ranges.
TEST_F(CGameSpriteStatsTest, ARebuildResetsTheColoursAndKeepsStoneAndIce)
{
    struct {
        const char* szName;
        BOOL bRangesDirty;
        BOOL bEffectsDirty;
        DWORD dwState;
        BOOL bColourable;
        INT nRange0; // the colour range 0 ends with (-1: untouched)
        INT nAll;
        INT nClears;
        BOOL bRangesDirtyAfter;
    } const cases[] = {
        { "nothing asked", FALSE, FALSE, 0, TRUE, -1, -1, 0, FALSE },
        { "ranges back", TRUE, FALSE, 0, TRUE, 10, -1, 0, FALSE },
        { "effects cleared", FALSE, TRUE, 0, TRUE, -1, -1, 1, FALSE },
        { "both", TRUE, TRUE, 0, TRUE, 10, -1, 1, FALSE },
        { "stone", TRUE, TRUE, CGameSprite::STATE_STONE_DEATH, TRUE, 72, -1, 1, TRUE },
        { "ice", FALSE, FALSE, CGameSprite::STATE_FROZEN_DEATH, TRUE, 71, 71, 0, TRUE },
        { "stone, no colour ranges", TRUE, FALSE, CGameSprite::STATE_STONE_DEATH, FALSE, 10, -1, 0, FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        auto* pAnimation = new StatsTestColourAnimation(c.bColourable);
        p->SetAnimation(pAnimation);
        p->m_baseStats.m_generalState |= c.dwState;
        p->m_derivedStats.m_generalState |= c.dwState;
        p->m_bColorRangesDirty = c.bRangesDirty;
        p->m_bColorEffectsDirty = c.bEffectsDirty;
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        if (c.nRange0 < 0) {
            EXPECT_TRUE(pAnimation->m_ranges.empty());
        } else {
            ASSERT_EQ(pAnimation->m_ranges.size(), 7u);
            for (BYTE n = 0; n < 7; n++) {
                const INT nWant = c.nRange0 >= 70 ? c.nRange0 : c.nRange0 + n;
                EXPECT_EQ(pAnimation->m_ranges[n], nWant) << "range " << int(n);
                if (c.nRange0 >= 70) {
                    EXPECT_EQ(p->m_derivedStats.GetColorRangeValue(n), nWant) << "range " << int(n);
                }
            }
        }
        EXPECT_EQ(pAnimation->m_nAll, c.nAll);
        EXPECT_EQ(pAnimation->m_nClears, c.nClears);
        EXPECT_EQ(p->m_bColorRangesDirty != 0, c.bRangesDirtyAfter != 0);
        EXPECT_FALSE(p->m_bColorEffectsDirty);
    }
}

// Memorised spells beyond a level's slots go when a rebuild lowers the slots below the last pass's:
// min(last slots, memorised) - new slots of them.
TEST_F(CGameSpriteStatsTest, LoweredSlotsTakeTheMemorisedSpellsBeyondThem)
{
    struct {
        WORD nSlots;
        std::initializer_list<std::string> spells;
        WORD nNewSlots;
        INT nLeft;
    } const cases[] = {
        { 4, { "ZZMA", "ZZMB" }, 3, 2 },
        { 4, { "ZZMA", "ZZMB", "ZZMC", "ZZMD" }, 3, 3 },
        { 3, { "ZZMA", "ZZMB", "ZZMC" }, 1, 1 },
        { 3, { "ZZMA", "ZZMB", "ZZMC" }, 3, 3 },
        { 2, { "ZZMA", "ZZMB" }, 4, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nSlots << " slots, " << c.spells.size() << " memorised, "
                                        << c.nNewSlots << " slots after");
        CreBuilder mage;
        mage.Cre() = CreatureTestBed::Creature(STATS_TEST_ANIMATION);
        mage.Memorization(1, 0, c.nSlots, c.spells);
        CGameSprite* p = m_bed.AddCreature(mage.Cre(), CPoint(200, 200));
        ASSERT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        ASSERT_EQ(p->m_memorizedSpellsMage[0].GetCount(), static_cast<INT>(c.spells.size()));
        ASSERT_NE(p->m_memorizedSpellsLevelMage[0], nullptr);
        p->m_memorizedSpellsLevelMage[0]->m_nMemorizable = c.nNewSlots;
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        EXPECT_EQ(p->m_memorizedSpellsMage[0].GetCount(), c.nLeft);
    }
}

// The same for the priest levels and a higher mage level: a level whose slots fall from 4 to 3
// loses no spell with 2 memorised and 1 with 4; the other levels keep theirs.
TEST_F(CGameSpriteStatsTest, LoweredPriestAndHigherMageSlotsTakeTheSpellsBeyondThem)
{
    struct {
        WORD nKind; // 0 priest, 1 mage
        WORD nLevel;
        std::initializer_list<std::string> spells;
        INT nLeft;
    } const cases[] = {
        { 0, 2, { "ZZPA", "ZZPB" }, 2 },
        { 0, 2, { "ZZPA", "ZZPB", "ZZPC", "ZZPD" }, 3 },
        { 0, 6, { "ZZPA", "ZZPB", "ZZPC", "ZZPD" }, 3 },
        { 1, 8, { "ZZMA", "ZZMB", "ZZMC", "ZZMD" }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.nKind == 0 ? "priest" : "mage") << " level " << c.nLevel << ", "
                                        << c.spells.size() << " memorised");
        CreBuilder caster;
        caster.Cre() = CreatureTestBed::Creature(STATS_TEST_ANIMATION);
        caster.Memorization(c.nKind, 0, 4, { "ZZKEEP1", "ZZKEEP2" });
        caster.Memorization(c.nKind, c.nLevel, 4, c.spells);
        CGameSprite* p = m_bed.AddCreature(caster.Cre(), CPoint(200, 200));
        ASSERT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        CPtrList* aLists = c.nKind == 0 ? p->m_memorizedSpellsPriest : p->m_memorizedSpellsMage;
        CCreatureFileMemorizedSpellLevel** aLevels
            = c.nKind == 0 ? p->m_memorizedSpellsLevelPriest : p->m_memorizedSpellsLevelMage;
        ASSERT_EQ(aLists[c.nLevel].GetCount(), static_cast<INT>(c.spells.size()));
        ASSERT_NE(aLevels[c.nLevel], nullptr);
        aLevels[c.nLevel]->m_nMemorizable = 3;
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        EXPECT_EQ(aLists[c.nLevel].GetCount(), c.nLeft);
        EXPECT_EQ(aLists[0].GetCount(), 2);
    }
}

} // namespace

// A rebuild puts the object type back from its saved copy: what the object table stamped into it
// (the creature's own id) and what the creature was made with stay, whatever the rebuilds.
TEST_F(CGameSpriteStatsTest, ARebuildKeepsTheObjectTypeTheCreatureWasGiven)
{
    CGameSprite* p = Creature();
    ASSERT_NE(p, nullptr);
    const CAIObjectType before = p->m_typeAI;
    EXPECT_EQ(before.m_instanceId, p->m_id);
    for (INT n = 0; n < 2; n++) {
        p->m_bRefreshStats = TRUE;
        CTestCallLog::Clear();
        p->m_nAITypeResets = 0;
        EXPECT_TRUE(p->UpdateEffectsAndStats());
        ASSERT_EQ(Rebuilds(p), 1u);
        EXPECT_EQ(p->m_typeAI.m_instanceId, p->m_id);
        EXPECT_TRUE(p->m_typeAI.Equals(before));
        EXPECT_EQ(p->m_typeAI.m_name, before.m_name);
        EXPECT_EQ(p->m_typeAIOriginal.m_instanceId, p->m_id);
    }
}
