// Poison, disease and regeneration: the end times their kinds give, the strokes their periodic
// objects hand out tick by tick, the ability drain of a disease, the cures (the poison icon
// included), and the kinds outside the table.
#include <vector>

#include "CDerivedStats.h"
#include "CPersistentEffect.h"
#include "EffectStatesBed.h"

namespace {

constexpr DWORD POISONED = 0x4000;
constexpr SHORT FULL = 100;

class CGameEffectPoisonTest : public EffectStatesBed {
protected:
    // A creature at nHitPoints of FULL.
    CGameSprite& Hurt(SHORT nHitPoints, const CPoint& pos = CPoint(200, 200))
    {
        CGameSprite& c = Add(pos);
        c.m_baseStats.m_maxHitPoints = FULL;
        c.m_baseStats.m_hitPoints = nHitPoints;
        Pass(c);
        return c;
    }
    // One game tick: the clock and the creature's AI counter move, the creature's statistics pass
    // runs when it is due and its periodic objects step.
    void Tick(CGameSprite& c)
    {
        SetNow(Now() + 1);
        c.m_nAITicks++;
        const BOOL bClockRuns = Game().GetWorldTimer().m_active != 0;
        c.UpdateEffectsAndStats();
        if (!bClockRuns) {
            c.ProcessPersistentEffects(1);
        }
    }
    // The ticks (counted from the first) at which the creature's hit points fell, over nTicks.
    std::vector<LONG> HitTicks(CGameSprite& c, LONG nTicks)
    {
        std::vector<LONG> a;
        for (LONG n = 0; n < nTicks; n++) {
            const SHORT nBefore = c.m_baseStats.m_hitPoints;
            Tick(c);
            for (SHORT k = c.m_baseStats.m_hitPoints; k < nBefore; k++) {
                a.push_back(n);
            }
        }
        return a;
    }
    static CPersistentEffectTimed* Periodic(CGameSprite& c)
    {
        CPersistentEffectList& list = c.m_derivedStats.m_persistentEffects;
        return list.IsEmpty() ? nullptr : static_cast<CPersistentEffectTimed*>(list.GetHead());
    }
};

// Poison by kind: the end time it is given, the points it deals over 70 seconds, and the
// seconds between them.
TEST_F(CGameEffectPoisonTest, PoisonKindsDealTheirPoints)
{
    struct Row {
        const char* szCase;
        LONG nParam1;
        LONG nParam2;
        SHORT nHitPoints;
        LONG nEndSeconds; // end time after the start, in seconds
        size_t nPoints; // points dealt
        LONG nSpacing; // ticks between two points
    };
    const Row rows[] = {
        { "10 points, 60 s capped to 10 s", 10, 0, FULL, 10, 10, 15 },
        { "50 % of 40 hit points: 20 s", 50, 1, 40, 20, 20, 15 },
        { "a point every 4 s for the whole minute", 4, 3, FULL, 60, 15, 60 },
        { "1 point a second", 1, 2, FULL, 60, 60, 15 },
        { "1 % of 50 hit points: nothing", 1, 1, 50, 0, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Hurt(row.nHitPoints);
        const DWORD nStart = Now();
        CGameEffect* p = Give(c, 25, row.nParam1, row.nParam2, CGameEffect::TIMING_DURATION, 60);
        if (row.nEndSeconds == 0) {
            EXPECT_TRUE(p == nullptr || static_cast<LONG>(p->m_duration - nStart) <= 0);
        } else {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(static_cast<LONG>(p->m_duration - nStart), row.nEndSeconds * 15);
            EXPECT_EQ(c.m_derivedStats.m_generalState & POISONED, POISONED);
        }
        const std::vector<LONG> hits = HitTicks(c, 70 * 15);
        const size_t nPoints = hits.size();
        // The first stroke may fall in the first second; the last second may end before its stroke.
        EXPECT_TRUE(nPoints == row.nPoints || nPoints + 1 == row.nPoints) << nPoints;
        if (row.nSpacing != 0) {
            for (size_t n = 1; n < hits.size(); n++) {
                EXPECT_EQ(hits[n] - hits[n - 1], row.nSpacing) << "stroke " << n;
            }
        }
        EXPECT_EQ(c.m_derivedStats.m_generalState & POISONED, 0u) << "over";
        EXPECT_TRUE(c.m_derivedStats.m_persistentEffects.IsEmpty());
    }
}

// Regeneration 3 points a second: its object gives 3 at each stroke (heal effects of 3 handed to
// the creature once a second) until the time is over; a lasting timing of kind 2 never ends.
TEST_F(CGameEffectPoisonTest, RegenerationPerSecond)
{
    CGameSprite& c = Hurt(10);
    CGameEffect* p = Give(c, 98, 3, 2, CGameEffect::TIMING_DURATION, 5);
    ASSERT_NE(p, nullptr);
    CPersistentEffectTimed* pObject = Periodic(c);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->m_type, CPersistentEffect::TYPE_REGENERATION);
    EXPECT_EQ(pObject->m_mode, CPersistentEffectTimed::MODE_PER_SECOND);
    EXPECT_EQ(pObject->m_perStep, 3);
    EXPECT_EQ(c.m_derivedStats.m_generalState & POISONED, 0u);
    c.m_aAddEffectCalls.clear();
    for (LONG n = 0; n < 10 * 15; n++) {
        Tick(c);
    }
    std::vector<LONG> heals;
    for (const auto& call : c.m_aAddEffectCalls) {
        if (call.block.m_effectId == 17) {
            heals.push_back(call.block.m_param1);
        }
    }
    EXPECT_GE(heals.size(), 4u);
    EXPECT_LE(heals.size(), 5u);
    EXPECT_EQ(heals, std::vector<LONG>(heals.size(), 3));

    CGameSprite& d = Hurt(10, CPoint(300, 200));
    const DWORD nStart = Now();
    CGameEffect* pLasting = Give(d, 98, 3, 2, CGameEffect::TIMING_PERMANENT_SAVED);
    ASSERT_NE(pLasting, nullptr);
    EXPECT_EQ(pLasting->m_duration - nStart, 0x7FFFFFFFu);
}

// Disease: an ability drained while it lasts with no periodic object, slowness, and a disease
// object of one point a second; the cure stops it and leaves the state word alone.
TEST_F(CGameEffectPoisonTest, DiseaseKindsAndCure)
{
    struct Row {
        const char* szCase;
        LONG nParam2;
        SHORT CDerivedStats::*pAbility;
    };
    const Row rows[] = {
        { "strength", 4, &CDerivedStats::m_nSTR },
        { "dexterity", 5, &CDerivedStats::m_nDEX },
        { "constitution", 6, &CDerivedStats::m_nCON },
        { "intelligence", 7, &CDerivedStats::m_nINT },
        { "wisdom", 8, &CDerivedStats::m_nWIS },
        { "charisma", 9, &CDerivedStats::m_nCHR },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Hurt(FULL);
        const SHORT nBase = c.m_derivedStats.*row.pAbility;
        ASSERT_NE(Give(c, 78, 2, row.nParam2, CGameEffect::TIMING_DURATION, 3), nullptr);
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.*row.pAbility, nBase - 2);
        EXPECT_TRUE(c.m_derivedStats.m_persistentEffects.IsEmpty());
        SetNow(Now() + 3 * 15 + 1);
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.*row.pAbility, nBase) << "over";
    }

    CGameSprite& s = Hurt(FULL);
    ASSERT_NE(Give(s, 78, 0, 10, CGameEffect::TIMING_DURATION, 3), nullptr);
    EXPECT_EQ(s.m_derivedStats.m_generalState & 0x10000, 0x10000u);

    CGameSprite& d = Hurt(FULL, CPoint(300, 200));
    ASSERT_NE(Give(d, 78, 5, 0, CGameEffect::TIMING_DURATION, 30), nullptr);
    CPersistentEffectTimed* pObject = Periodic(d);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->m_type, CPersistentEffect::TYPE_DISEASE);
    EXPECT_EQ(HitTicks(d, 2 * 15).size(), 2u);
    d.m_baseStats.m_generalState |= POISONED;
    Give(d, 79);
    EXPECT_TRUE(Effects(d, 78).empty());
    EXPECT_EQ(d.m_baseStats.m_generalState & POISONED, POISONED) << "no state bit changes";
    EXPECT_TRUE(HitTicks(d, 5 * 15).empty());
}

// Cure poison: the poisons and their objects go, the poison icon's effects and the icon go, the
// poisoned bit leaves the live and the base word; other icons stay.
TEST_F(CGameEffectPoisonTest, CurePoisonTakesTheIconToo)
{
    CGameSprite& c = Hurt(FULL);
    ASSERT_NE(Give(c, 25, 1, 2, CGameEffect::TIMING_DURATION, 30), nullptr);
    ASSERT_NE(Give(c, 142, 0, 6, CGameEffect::TIMING_DURATION, 30), nullptr);
    ASSERT_NE(Give(c, 142, 0, 13, CGameEffect::TIMING_DURATION, 30), nullptr);
    Pass(c);
    c.m_baseStats.m_generalState |= POISONED;
    ASSERT_TRUE(HasIcon(c, 6));
    ASSERT_EQ(HitTicks(c, 15).size(), 1u);

    Give(c, 11);
    EXPECT_TRUE(Effects(c, 25).empty());
    EXPECT_TRUE(Effects(c, 142, 6).empty());
    EXPECT_EQ(Effects(c, 142, 13).size(), 1u);
    EXPECT_FALSE(HasIcon(c, 6));
    EXPECT_EQ(c.m_derivedStats.m_generalState & POISONED, 0u);
    EXPECT_EQ(c.m_baseStats.m_generalState & POISONED, 0u);
    EXPECT_TRUE(HitTicks(c, 5 * 15).empty());
    Pass(c);
    EXPECT_FALSE(HasIcon(c, 6));
    EXPECT_TRUE(HasIcon(c, 13));
}

// Kinds outside the table end the effect at once, with no periodic object and no state bit.
TEST_F(CGameEffectPoisonTest, UnhandledKindsEnd)
{
    struct Row {
        WORD nId;
        LONG nParam2;
    };
    const Row rows[] = { { 25, 5 }, { 98, 0xFFFF }, { 78, 11 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nId);
        CGameSprite& c = Hurt(FULL);
        EXPECT_EQ(Give(c, row.nId, 3, row.nParam2, CGameEffect::TIMING_DURATION, 30), nullptr);
        EXPECT_TRUE(c.m_derivedStats.m_persistentEffects.IsEmpty());
        EXPECT_EQ(c.m_derivedStats.m_generalState & POISONED, 0u);
    }
}

} // namespace
