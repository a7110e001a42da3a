// Dispelling: every dispellable effect (and no other), the thresholds of the level roll against
// the effects' caster levels (50, 25 and 160), a roll of 0, and the caster's own level.
#include <cstdlib>
#include <vector>

#include "EffectStatesBed.h"

namespace {

class CGameEffectDispelEffectsTest : public EffectStatesBed {
protected:
    // A seed after which the dispel's roll, rand() x 100 / 32768, is nRoll.
    static unsigned SeedForRoll(LONG nRoll)
    {
        for (unsigned nSeed = 1; nSeed < 1000000; nSeed++) {
            std::srand(nSeed);
            if (((std::rand() * 100) >> 15) == nRoll) {
                return nSeed;
            }
        }
        ADD_FAILURE() << "no seed for " << nRoll;
        return 1;
    }
    // A timed effect of caster level nLevel in the creature's timed list (or equipped list).
    static CGameEffect* Victim(CGameSprite& c, LONG nLevel, BOOL bDispellable, BOOL bEquipped = FALSE)
    {
        CGameEffect* p = Make(131, 1, 0, CGameEffect::TIMING_DURATION, 30).release();
        p->m_casterLevel = nLevel;
        p->m_effectFlags = bDispellable ? 1 : 0;
        (bEquipped ? c.m_equipedEffects : c.m_timedEffects).AddTail(p);
        return p;
    }
};

// Mode 2 (the level in m_param1) and mode 1 (the dispeller's caster level), against effects of
// caster level 10, 5 and 12 at level 10: thresholds 50, 25 and 160; a roll of 0 removes nothing.
TEST_F(CGameEffectDispelEffectsTest, LevelRollThresholds)
{
    struct Row {
        const char* szCase;
        LONG nMode;
        LONG nLevel;
        LONG nEffectLevel;
        LONG nRoll;
        BOOL bRemoved;
    };
    const Row rows[] = {
        { "level 10 against 10: 50 stays", 2, 10, 10, 50, FALSE },
        { "level 10 against 10: 51 removes", 2, 10, 10, 51, TRUE },
        { "level 10 against 5: 25 stays", 2, 10, 5, 25, FALSE },
        { "level 10 against 5: 26 removes", 2, 10, 5, 26, TRUE },
        { "level 10 against 12: 99 stays (160)", 2, 10, 12, 99, FALSE },
        { "a roll of 0 against level 1", 2, 99, 1, 0, FALSE },
        { "the caster's level 10 against 10: 51 removes", 1, 10, 10, 51, TRUE },
        { "the caster's level 10 against 10: 50 stays", 1, 10, 10, 50, FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        CGameEffect* pVictim = Victim(c, row.nEffectLevel, TRUE);
        CGameEffect* pEquipped = Victim(c, row.nEffectLevel, TRUE, TRUE);
        auto p = Make(58, row.nMode == 1 ? 0 : row.nLevel, row.nMode);
        p->m_casterLevel = row.nMode == 1 ? row.nLevel : 0;
        std::srand(SeedForRoll(row.nRoll));
        p->ApplyEffect(&c);
        EXPECT_EQ(!Holds(c, pVictim), row.bRemoved);
        EXPECT_EQ(!Holds(c, pEquipped), row.bRemoved);
        EXPECT_TRUE(p->m_done);
        EXPECT_TRUE(p->m_forceRepass);
    }
}

// Mode 0 removes every dispellable effect of both lists whatever its level, and none whose
// dispellable bit is clear; the appearance is redrawn.
TEST_F(CGameEffectDispelEffectsTest, AllDispellable)
{
    CGameSprite& c = Add();
    std::vector<CGameEffect*> dispellable = { Victim(c, 30, TRUE), Victim(c, 1, TRUE, TRUE) };
    std::vector<CGameEffect*> kept = { Victim(c, 1, FALSE), Victim(c, 1, FALSE, TRUE) };
    c.m_bAppearanceDirty = FALSE;
    auto p = Make(58, 0, 0);
    p->ApplyEffect(&c);
    for (CGameEffect* pEffect : dispellable) {
        EXPECT_FALSE(Holds(c, pEffect));
    }
    for (CGameEffect* pEffect : kept) {
        EXPECT_TRUE(Holds(c, pEffect));
    }
    EXPECT_TRUE(c.m_bAppearanceDirty);
    EXPECT_TRUE(c.m_bColorEffectsDirty);
    EXPECT_TRUE(c.m_bColorRangesDirty);
    EXPECT_TRUE(p->m_done);
}

} // namespace
