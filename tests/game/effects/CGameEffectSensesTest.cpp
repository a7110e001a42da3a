// The senses, speed and lasting conditions: haste against slow in both orders and with a permanent
// slow, the set-and-cure pairs with their statistics, spell failure by mode, a repeated permanent
// blindness held within the THAC0 base range, and the ends of a slowed walk and of intoxication.
#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "CDerivedStats.h"
#include "EffectStatesBed.h"

namespace {

constexpr DWORD HASTED = 0x8000;
constexpr DWORD SLOWED = 0x10000;

class CGameEffectSensesTest : public EffectStatesBed { };

// Haste and slow in one pass: each cancels the other where it finds it, and sets its own state
// and icon only where it does not.
TEST_F(CGameEffectSensesTest, HasteAndSlowCancelEachOtherInEitherOrder)
{
    struct SEffect {
        WORD nId;
        LONG nParam2;
        DWORD nTiming;
    };
    struct Row {
        const char* szCase;
        std::vector<SEffect> aEffects; // in list order
        DWORD nLive;
        DWORD nBase;
        std::vector<SHORT> aIcons;
        LONG nStat155;
        DWORD nStat185;
    };
    const DWORD T = CGameEffect::TIMING_DURATION;
    const DWORD P = CGameEffect::TIMING_PERMANENT;
    const Row rows[] = {
        { "haste", { { 16, 0, T } }, HASTED, 0, { 38 }, 0, 0 },
        { "improved haste", { { 16, 1, T } }, HASTED, 0, { 110 }, 1, 0 },
        { "movement haste", { { 16, 2, T } }, HASTED, 0, { 38 }, 0, 1 },
        { "permanent haste", { { 16, 0, P } }, HASTED, HASTED, { 38 }, 0, 0 },
        { "slow", { { 40, 0, T } }, SLOWED, 0, { 41 }, 0, 0 },
        { "slow, then haste: neither", { { 40, 0, T }, { 16, 1, T } }, 0, 0, {}, 1, 0 },
        { "haste, then slow: neither", { { 16, 2, T }, { 40, 0, T } }, 0, 0, {}, 0, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        for (const SEffect& e : row.aEffects) {
            c.m_timedEffects.AddTail(Make(e.nId, 0, e.nParam2, e.nTiming, 30).release());
        }
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & (HASTED | SLOWED), row.nLive);
        EXPECT_EQ(c.m_baseStats.m_generalState & (HASTED | SLOWED), row.nBase);
        EXPECT_EQ(c.m_lstPortraitIcons, row.aIcons);
        EXPECT_EQ(c.m_derivedStats.m_nStat155, row.nStat155);
        EXPECT_EQ(c.m_derivedStats.m_nStat185, row.nStat185);
    }

    // Haste on a slowed creature takes the slowed icon effects too, and does not haste it.
    CGameSprite& c = Add();
    c.m_timedEffects.AddTail(Make(142, 0, 41, T, 30).release());
    c.m_timedEffects.AddTail(Make(142, 0, 14, T, 30).release());
    c.m_derivedStats.m_generalState = SLOWED;
    c.m_lstPortraitIcons = { 41, 14 };
    auto p = Make(16, 0, 0, P);
    p->ApplyEffect(&c);
    EXPECT_EQ(c.m_derivedStats.m_generalState & (HASTED | SLOWED), 0u);
    EXPECT_TRUE(Effects(c, 142, 41).empty());
    EXPECT_EQ(Effects(c, 142, 14).size(), 1u);
    EXPECT_EQ(c.m_lstPortraitIcons, std::vector<SHORT>({ 14 }));
    EXPECT_TRUE(p->m_done);

    // A permanent slow that cancels a permanent haste clears it in the base record, stays, and
    // slows at the next pass.
    CGameSprite& d = Add(CPoint(300, 200));
    Give(d, 16, 0, 0, P);
    ASSERT_EQ(d.m_baseStats.m_generalState & HASTED, HASTED);
    Pass(d);
    CGameEffect* pSlow = Give(d, 40, 0, 0, P);
    ASSERT_NE(pSlow, nullptr);
    EXPECT_EQ(d.m_baseStats.m_generalState & (HASTED | SLOWED), 0u);
    EXPECT_FALSE(HasIcon(d, 38));
    Pass(d);
    EXPECT_FALSE(Holds(d, pSlow));
    EXPECT_EQ(d.m_baseStats.m_generalState & (HASTED | SLOWED), SLOWED);
    EXPECT_EQ(d.m_derivedStats.m_generalState & (HASTED | SLOWED), SLOWED);
}

// The set-and-cure pairs, the spell failures, translucency and the end of intoxication, each on a
// fresh pass: what the setting effect writes, and what its cure takes away.
TEST_F(CGameEffectSensesTest, ConditionsAndTheirCures)
{
    struct Row {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        DWORD nState; // live state bits the effect sets
        SHORT nStat; // the statistic it writes (0 none)
        LONG nValue; // that statistic after the pass
        WORD nCure; // its cure (0 none)
    };
    const Row rows[] = {
        { "infravision", 63, 0, 0, 0x20000, 0, 0, 64 },
        { "non-detection", 69, 0, 0, 0x200000, 0, 0, 70 },
        { "blindness worsens the THAC0", 74, 0, 0, 0x40000, 7, 30, 75 },
        { "feeble mind", 76, 9, 9, 0x100000, 38, 3, 77 },
        { "deafness: arcane failure", 80, 0, 0, 0, 51, 50, 81 },
        { "deafness: divine failure", 80, 0, 0, 0, 52, 50, 81 },
        { "casting failure mode 4", 60, 20, 4, 0, 52, 20, 0 },
        { "casting failure mode 4 sets 196", 60, 20, 4, 0, 196, 1, 0 },
        { "casting failure mode 0, the low byte", 60, 0x130, 0, 0, 51, 0x30, 0 },
        { "casting failure mode 2", 60, 7, 2, 0, 194, 7, 0 },
        { "casting failure mode 6: nothing", 60, 7, 6, 0, 51, 0, 0 },
        { "translucency, the low byte", 66, 0x1C8, 0, 0, 60, 0xC8, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_baseStats.m_thac0 = 20;
        c.m_baseStats.m_INTBase = 15;
        CGameEffect* p = Give(c, row.nId, row.nParam1, row.nParam2, CGameEffect::TIMING_DURATION, 30);
        ASSERT_NE(p, nullptr);
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & 0x360000, row.nState);
        if (row.nStat != 0) {
            EXPECT_EQ(c.m_derivedStats.GetAtOffset(row.nStat), row.nValue);
        }
        EXPECT_EQ(c.m_baseStats.m_generalState & 0x360000, 0u);
        if (row.nCure == 0) {
            continue;
        }
        // The cure: both words, the setting effects gone, the statistic back at the next pass.
        c.m_baseStats.m_generalState |= row.nState;
        EXPECT_EQ(Give(c, row.nCure), nullptr);
        EXPECT_EQ(c.m_derivedStats.m_generalState & row.nState, 0u);
        EXPECT_EQ(c.m_baseStats.m_generalState & row.nState, 0u);
        EXPECT_FALSE(Holds(c, p));
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & 0x360000, 0u);
        if (row.nStat != 0) {
            EXPECT_NE(c.m_derivedStats.GetAtOffset(row.nStat), row.nValue);
        }
    }

    // Clearing intoxication takes the intoxication effects too, so it stays clear.
    CGameSprite& c = Add();
    Give(c, 94, 30, 0, CGameEffect::TIMING_DURATION, 30);
    Pass(c);
    EXPECT_EQ(Give(c, 164), nullptr);
    EXPECT_EQ(c.m_derivedStats.m_nIntoxication, 0);
    EXPECT_TRUE(Effects(c, 94).empty());
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nIntoxication, 0);
}

// A permanent blindness changes the base THAC0 byte for good, held within 0-25 however often it
// comes: the signed byte would otherwise wrap from the worst value into the best.
TEST_F(CGameEffectSensesTest, RepeatedPermanentBlindnessStaysInTheThac0Range)
{
    struct Row {
        const char* szCase;
        CHAR nBase;
        int nTimes;
        CHAR nAfter;
    };
    const Row rows[] = {
        { "once from 10", 10, 1, 20 },
        { "once from 20 stops at 25", 20, 1, 25 },
        { "twenty times", 10, 20, 25 },
        { "from below the range", -8, 1, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_baseStats.m_thac0 = row.nBase;
        for (int n = 0; n < row.nTimes; n++) {
            auto p = Make(74, 0, 0, CGameEffect::TIMING_PERMANENT);
            p->ApplyEffect(&c);
            EXPECT_TRUE(p->m_done);
        }
        EXPECT_EQ(c.m_baseStats.m_thac0, row.nAfter);
        EXPECT_EQ(c.m_baseStats.m_generalState & 0x40000, 0x40000u);
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_nTHAC0, row.nAfter);
    }
}

// The end of a slowed walk: the speed back at its default, the set-mode movement-rate effects gone.
TEST_F(CGameEffectSensesTest, RemoveMovementRateRestoresTheDefaultSpeed)
{
    CGameSprite& c = Add();
    ASSERT_NE(c.m_animation.m_animation, nullptr);
    const BYTE nDefault = c.m_animation.GetDefaultPersonalSpace();
    c.m_timedEffects.AddTail(Make(126, 2, 1, CGameEffect::TIMING_DURATION, 30).release());
    c.m_timedEffects.AddTail(Make(126, 2, 0, CGameEffect::TIMING_DURATION, 30).release());
    for (BOOL bSlowed : { TRUE, FALSE }) {
        SCOPED_TRACE(bSlowed);
        c.m_animation.SetPersonalSpace(bSlowed && nDefault > 0 ? static_cast<BYTE>(nDefault - 1) : nDefault);
        auto p = Make(163);
        p->ApplyEffect(&c);
        EXPECT_TRUE(p->m_done);
        EXPECT_EQ(c.m_animation.GetPersonalSpace(), nDefault);
        EXPECT_TRUE(Effects(c, 126, 1).empty());
        EXPECT_EQ(Effects(c, 126, 0).size(), 1u);
    }
}

} // namespace
