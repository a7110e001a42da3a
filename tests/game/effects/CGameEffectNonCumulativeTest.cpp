// The non-cumulative blessings: the bonus of each opcode and its state bit, the first of two
// blessings applying alone, aid's dice (held at 255 of them, the hit points within their range)
// added once and kept in the maximum at every pass, aid on a creature without hit points, and
// bless's morale added once however many passes run.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "CDerivedStats.h"
#include "EffectStatesBed.h"

namespace {

class CGameEffectNonCumulativeTest : public EffectStatesBed {
protected:
    // The sum of aid's dice as the effect rolls them after srand(nSeed).
    static LONG AidSum(unsigned nSeed, LONG nDice)
    {
        std::srand(nSeed);
        LONG nSum = 0;
        for (LONG n = 0; n < nDice; n++) {
            nSum += ((std::rand() * 8) >> 15) + 1;
        }
        return nSum;
    }
};

// Each opcode alone, and two of one opcode (the first in the list applies): the statistics moved
// from the pass without them, and the state bit.
TEST_F(CGameEffectNonCumulativeTest, OneOfEachOpcodePerPass)
{
    struct SStat {
        SHORT CDerivedStats::*pStat;
        LONG nDelta;
    };
    struct Row {
        const char* szCase;
        std::vector<std::pair<WORD, LONG>> aEffects; // id, m_param1, in list order
        DWORD nBit;
        std::vector<SStat> aStats;
    };
    const Row rows[] = {
        { "bless +1 then +3: the first", { { 130, 1 }, { 130, 3 } }, 0x00800000,
            { { &CDerivedStats::m_nStat50, 1 }, { &CDerivedStats::m_nTHAC0, -1 } } },
        { "bless +3 then +1: the first", { { 130, 3 }, { 130, 1 } }, 0x00800000,
            { { &CDerivedStats::m_nStat50, 3 }, { &CDerivedStats::m_nTHAC0, -3 } } },
        { "aid 2 (no dice in the bonus)", { { 129, 0x102 } }, 0x08000000,
            { { &CDerivedStats::m_nStat50, 2 }, { &CDerivedStats::m_nTHAC0, -2 },
                { &CDerivedStats::m_nSaveVSDeath, -2 }, { &CDerivedStats::m_nSaveVSWands, -2 },
                { &CDerivedStats::m_nSaveVSPoly, -2 }, { &CDerivedStats::m_nSaveVSBreath, -2 },
                { &CDerivedStats::m_nSaveVSSpell, -2 } } },
        { "chant 2 and chant 5", { { 131, 2 }, { 131, 5 } }, 0x01000000, { { &CDerivedStats::m_nLuck, 2 } } },
        { "unfavourable chant 2", { { 137, 2 } }, 0x10000000, { { &CDerivedStats::m_nLuck, -2 } } },
        { "draw upon holy might 2", { { 132, 0x302 } }, 0x02000000,
            { { &CDerivedStats::m_nSTR, 2 }, { &CDerivedStats::m_nCON, 2 }, { &CDerivedStats::m_nDEX, 2 } } },
        { "luck 0xFF: signed", { { 133, 0xFF } }, 0x04000000, { { &CDerivedStats::m_nLuck, -1 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        const CDerivedStats before = c.m_derivedStats;
        for (const auto& e : row.aEffects) {
            c.m_timedEffects.AddTail(Make(e.first, e.second, 0, CGameEffect::TIMING_DURATION, 30).release());
        }
        Pass(c);
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & row.nBit, row.nBit);
        for (const SStat& s : row.aStats) {
            EXPECT_EQ(c.m_derivedStats.*s.pStat - before.*s.pStat, s.nDelta);
        }
    }

    // Draw upon holy might reads 0xFF as 255: the abilities reach the top of their range (25)
    // where a signed byte would lower them by 1.
    CGameSprite& c = Add(CPoint(300, 200));
    ASSERT_NE(Give(c, 132, 0xFF, 0, CGameEffect::TIMING_DURATION, 30), nullptr);
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nSTR, 25);
    EXPECT_EQ(c.m_derivedStats.m_nCON, 25);
    EXPECT_EQ(c.m_derivedStats.m_nDEX, 25);
}

// Aid: the dice roll once into m_param2 and the current hit points; the maximum has them at every
// pass. At most 255 dice (a count from data of 2^31 - 1 would hang the pass), none for a negative
// count; the hit points are held at 32767. A creature without hit points gets nothing, bit
// included.
TEST_F(CGameEffectNonCumulativeTest, AidDiceAndHitPoints)
{
    struct Row {
        const char* szCase;
        LONG nDice;
        SHORT nHitPoints;
        LONG nRolled; // dice rolled
        BOOL bHeldAtTop;
    };
    const Row rows[] = {
        { "2 dice", 2, 10, 2, FALSE },
        { "2^31 - 1 dice: 255", INT_MAX, 10, 255, FALSE },
        { "a negative count: none", INT_MIN, 10, 0, FALSE },
        { "hit points held at 32767", 255, 32000, 255, TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_baseStats.m_hitPoints = row.nHitPoints;
        c.m_baseStats.m_maxHitPoints = row.nHitPoints;
        Pass(c);
        const SHORT nMax = c.m_derivedStats.m_nMaxHitPoints;
        const LONG nSum = AidSum(7, row.nRolled);
        std::srand(7);
        CGameEffect* p = Give(c, 129, row.nDice, 0, CGameEffect::TIMING_DURATION, 30);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_param2, nSum);
        EXPECT_FALSE(p->m_firstCall);
        EXPECT_GE(nSum, row.nRolled);
        EXPECT_LE(nSum, row.nRolled * 8);
        const SHORT nHitPoints = row.bHeldAtTop ? SHRT_MAX : static_cast<SHORT>(row.nHitPoints + nSum);
        EXPECT_EQ(c.m_baseStats.m_hitPoints, nHitPoints);
        const LONG nLiveMax = std::min<LONG>(nMax + nSum, SHRT_MAX);
        for (int n = 0; n < 3; n++) {
            Pass(c);
            EXPECT_EQ(c.m_derivedStats.m_nMaxHitPoints, nLiveMax) << "pass " << n;
            EXPECT_EQ(c.m_baseStats.m_hitPoints, nHitPoints) << "once";
        }
    }

    CGameSprite& d = Add(CPoint(300, 200));
    d.m_baseStats.m_hitPoints = 0;
    Pass(d);
    const CDerivedStats before = d.m_derivedStats;
    CGameEffect* p = Give(d, 129, 2, 0, CGameEffect::TIMING_DURATION, 30);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_firstCall);
    EXPECT_EQ(d.m_derivedStats.m_generalState & 0x08000000, 0u);
    EXPECT_EQ(d.m_derivedStats.m_nStat50, before.m_nStat50);
    EXPECT_EQ(d.m_baseStats.m_hitPoints, 0);
}

// Bless raises the base morale once per effect, at its first application, held within 0 ... 255,
// however many passes run while it lasts.
TEST_F(CGameEffectNonCumulativeTest, BlessMoraleOncePerEffect)
{
    struct Row {
        const char* szCase;
        BYTE nMorale;
        LONG nParam1;
        BYTE nAfter;
    };
    const Row rows[] = {
        { "+3 on 10", 10, 3, 13 },
        { "+3 on 254: 255", 254, 3, 255 },
        { "-5 on 2: 0", 2, 0xFB, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_baseStats.m_morale = row.nMorale;
        ASSERT_NE(Give(c, 130, row.nParam1, 0, CGameEffect::TIMING_DURATION, 30), nullptr);
        for (int n = 0; n < 100; n++) {
            Pass(c);
        }
        EXPECT_EQ(c.m_baseStats.m_morale, row.nAfter);
    }
}

} // namespace
