// Sex change (71): the toggle with its state in statistic 193, the set of a given GENDER, timed
// against permanent, and the lying and sleeping sequences kept through the new animation.
#include <memory>

#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CGameEffectSexChange.h"
#include "CMessageChangeAnimation.h"
#include "EffectStatesBed.h"

namespace {

// A character figure of the first sex; bit 0x10 gives the other.
constexpr WORD FIGURE = 0x5000;
constexpr WORD FIGURE_OTHER = 0x5010;

class CGameEffectSexChangeTest : public EffectStatesBed {
protected:
    CGameSprite& Figure(BYTE nGender)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(FIGURE);
        cre.nGender = nGender;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        p->UpdateEffectsAndStats();
        ClearMessages();
        return *p;
    }
};

} // namespace

TEST_F(CGameEffectSexChangeTest, ToggleAndSet)
{
    struct {
        const char* szCase;
        LONG nParam1;
        LONG nParam2;
        DWORD nTiming;
        DWORD nToggleState; // statistic 193 before
        WORD nAnimation; // the animation the creature gets
        BYTE nGender; // current and live types
        BYTE nStartGender;
        WORD nBaseAnimation;
        DWORD nToggleAfter;
        BOOL bDone;
    } aCases[] = {
        { "a timed toggle", 0, 0, CGameEffect::TIMING_DURATION, 0, FIGURE_OTHER, 2, 1, FIGURE, 1, FALSE },
        // The toggle state at 1: no flip of the bit, the state back to 0, GENDER still swapped.
        { "a toggle with statistic 193 at 1", 0, 0, CGameEffect::TIMING_DURATION, 1, FIGURE, 2, 1, FIGURE, 0,
            FALSE },
        { "a permanent toggle", 0, 0, CGameEffect::TIMING_PERMANENT, 0, FIGURE_OTHER, 2, 2, FIGURE_OTHER, 1,
            TRUE },
        { "a timed set of 2", 2, 1, CGameEffect::TIMING_DURATION, 0, FIGURE_OTHER, 2, 1, FIGURE, 0, FALSE },
        { "a permanent set of 2", 2, 1, CGameEffect::TIMING_PERMANENT, 0, FIGURE_OTHER, 2, 2, FIGURE_OTHER, 0,
            TRUE },
        // A GENDER other than the two sexes leaves the bit alone.
        { "a set of 3", 3, 1, CGameEffect::TIMING_DURATION, 0, FIGURE, 3, 1, FIGURE, 0, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& figure = Figure(1);
        figure.m_derivedStats.m_nStat193 = c.nToggleState;
        std::unique_ptr<CGameEffect> p = Make(71, c.nParam1, c.nParam2, c.nTiming, 30);
        EXPECT_TRUE(p->ApplyEffect(&figure));
        EXPECT_EQ(p->m_done, c.bDone);
        EXPECT_FALSE(p->m_firstCall);
        EXPECT_TRUE(figure.m_bAppearanceDirty);
        ASSERT_NE(figure.GetAnimation(), nullptr);
        EXPECT_EQ(figure.GetAnimation()->m_animationID, c.nAnimation);
        EXPECT_EQ(figure.GetAIType().m_gender, c.nGender);
        EXPECT_EQ(figure.m_typeAIOriginal.m_gender, c.nGender);
        EXPECT_EQ(figure.m_typeAIPersistent.m_gender, c.nStartGender);
        EXPECT_EQ(figure.m_baseStats.m_animationType, c.nBaseAnimation);
        EXPECT_EQ(figure.m_derivedStats.m_nStat193, c.nToggleAfter);
        const std::vector<CMessageChangeAnimation*> sent = Sent<CMessageChangeAnimation>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->m_nAnimationId, c.nAnimation);
        ClearMessages();
    }
}

// A creature lying (5) or asleep (16) takes the sequence up again in its new animation; one that
// stands keeps standing.
TEST_F(CGameEffectSexChangeTest, SequencesFiveAndSixteenAreKept)
{
    for (const SHORT nSequence : { 5, 16, 7 }) {
        SCOPED_TRACE(nSequence);
        CGameSprite& figure = Figure(2);
        figure.SetSequence(nSequence);
        ASSERT_EQ(figure.m_nSequence, nSequence);
        std::unique_ptr<CGameEffect> p = Make(71, 0, 0, CGameEffect::TIMING_DURATION, 30);
        p->ApplyEffect(&figure);
        EXPECT_EQ(figure.GetAnimation()->m_animationID, FIGURE_OTHER);
        EXPECT_EQ(figure.GetAIType().m_gender, 1);
        EXPECT_EQ(figure.m_nSequence, nSequence);
    }
}

// A timed change goes with its effect: the next pass gives back the animation of the base record.
TEST_F(CGameEffectSexChangeTest, TheTimedChangeEndsWithItsEffect)
{
    CGameSprite& figure = Figure(1);
    CGameEffect* p = Give(figure, 71, 0, 0, CGameEffect::TIMING_DURATION, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(figure.GetAnimation()->m_animationID, FIGURE_OTHER);
    SetNow(Now() + 3 * 15);
    // The pass that ends the effect asks for the base animation; the one after rebuilds it.
    Pass(figure);
    EXPECT_FALSE(Holds(figure, p));
    EXPECT_TRUE(figure.m_bAnimationChanged);
    Pass(figure);
    EXPECT_EQ(figure.GetAnimation()->m_animationID, FIGURE);
    EXPECT_EQ(figure.m_baseStats.m_animationType, FIGURE);
}
