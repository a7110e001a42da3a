// The portrait and sequence opcodes: icons shown while their effects last, the icon that belongs
// to another opcode, icon numbers from data beyond the icon list's, and the set-sequence effect on
// a living, a dead and a raised creature.
#include <algorithm>
#include <vector>

#include "CDerivedStats.h"
#include "EffectStatesBed.h"

namespace {

class CGameEffectPortraitTest : public EffectStatesBed { };

TEST_F(CGameEffectPortraitTest, IconsShowOnceWhileTheirEffectsLast)
{
    struct Row {
        const char* szCase;
        std::vector<LONG> aIcons; // one timed icon effect each
        std::vector<SHORT> aShown;
        size_t nLeft; // icon effects still in the lists after the first pass
    };
    const Row rows[] = {
        { "one icon", { 14 }, { 14 }, 1 },
        { "two effects of one icon show it once", { 36, 36 }, { 36 }, 2 },
        { "two icons", { 13, 55 }, { 13, 55 }, 2 },
        { "the imprisonment icon shows nothing and stays", { 79 }, {}, 1 },
        { "an icon beyond the 16-bit numbers ends", { 70000 }, {}, 0 },
        { "a negative icon ends", { -3 }, {}, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        for (LONG nIcon : row.aIcons) {
            Give(c, 142, 0, nIcon, CGameEffect::TIMING_DURATION, 2);
        }
        Pass(c);
        EXPECT_EQ(c.m_lstPortraitIcons, row.aShown);
        EXPECT_EQ(Effects(c, 142).size(), row.nLeft);
        // A pass after the effects' time is over shows none of them.
        SetNow(Now() + 2 * 15);
        Pass(c);
        EXPECT_TRUE(c.m_lstPortraitIcons.empty());
        EXPECT_TRUE(Effects(c, 142).empty());
    }
}

TEST_F(CGameEffectPortraitTest, SetSequenceWaitsWhileTheCreatureIsDead)
{
    struct Row {
        const char* szCase;
        BOOL bDead;
        LONG nParam2;
        SHORT nSequence; // after the effect applied (the raised creature's for a dead one)
    };
    const Row rows[] = {
        { "getting up", FALSE, 1, CGameSprite::SEQ_AWAKE },
        { "only the low byte counts", FALSE, 0x107, CGameSprite::SEQ_READY },
        { "a number without a sequence changes nothing and ends", FALSE, 200, CGameSprite::SEQ_SLEEP },
        { "a dead creature gets up once raised", TRUE, 1, CGameSprite::SEQ_AWAKE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.SetSequence(CGameSprite::SEQ_SLEEP);
        if (row.bDead) {
            c.m_baseStats.m_generalState |= CDerivedStats::STATE_DEAD;
            Pass(c);
            Pass(c);
        }
        CGameEffect* p = Give(c, 138, 0, row.nParam2);
        if (row.bDead) {
            ASSERT_NE(p, nullptr);
            Pass(c);
            EXPECT_TRUE(Holds(c, p));
            EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_SLEEP);
            // Raised: the pass after the one that sees the creature alive plays the sequence.
            c.m_baseStats.m_generalState &= ~CDerivedStats::STATE_DEAD;
            Pass(c);
            Pass(c);
        }
        EXPECT_TRUE(Effects(c, 138).empty());
        EXPECT_EQ(c.m_nSequence, row.nSequence);
    }
}

} // namespace
