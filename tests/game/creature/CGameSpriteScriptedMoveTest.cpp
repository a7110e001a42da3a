// CGameSprite: the start of a scripted move: the number of updates of a straight or circular
// move, the circle's centre by the facing and side, and a movement rate of 0.
#include <cmath>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CreatureTestBed.h"

namespace {

// Runs a table of scripted moves, each on a newly added creature at (200, 200), and checks the
// state StartScriptedMove leaves before any update runs. The fixture builds the test bed first,
// since creatures are added through it.
class CGameSpriteScriptedMoveTest : public ::testing::Test {
protected:
    void SetUp() override { m_bed.Build(); }

    CreatureTestBed m_bed;
};

TEST_F(CGameSpriteScriptedMoveTest, Start)
{
    struct SCase {
        const char* szName;
        BYTE nRate;
        SHORT nFacing;
        // 0 selects a straight move; otherwise the arc is this many times PI * distance / 2, so 4
        // gives the whole circumference.
        BYTE nQuarterTurns;
        // A signed direction in a byte: 0xFF stands for -1.
        BYTE nSide;
        SHORT nDistance;
        double fTotal;
        CPoint centreOffset;
        // Points from the centre to the creature, with y upwards; the -1 of straight rows is not
        // compared.
        double fAngle;
    };
    const double PI = 3.1415926535;
    // Straight totals truncate (40 / 9 gives 4), circular ones keep the fraction. Vertical offsets
    // shrink to three quarters in whole pixels: 41 * 3 / 4 gives 30.
    const SCase CASES[] = {
        { "straight, distance 0", 9, 0, 0, 1, 0, 0.0, CPoint(0, 0), -1 },
        { "straight, integer division", 9, 0, 0, 1, 40, 4.0, CPoint(0, 0), -1 },
        { "full circle", 9, 0, 4, 1, 40, (4 * PI * 40 / 9) / 2, CPoint(40, 0), PI },
        { "facing 8, side +1", 9, 8, 1, 1, 40, (PI * 40 / 9) / 2, CPoint(-40, 0), 0.0 },
        { "facing 4, side -1", 9, 4, 1, 0xFF, 40, (PI * 40 / 9) / 2, CPoint(0, -30), PI / 2 + PI },
        { "facing 12, side +1", 9, 12, 2, 1, 41, (2 * PI * 41 / 9) / 2, CPoint(0, -30), -PI / 2 },
        { "rate 0", 0, 0, 4, 1, 40, 0.0, CPoint(40, 0), PI },
    };
    for (const SCase& tc : CASES) {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(0x6000), CPoint(200, 200));
        ASSERT_NE(p, nullptr);
        auto* pAnimation = new CreatureTestBed::StepAnimation();
        // The expected totals divide by this value, except that 0 gives a total of 0.
        pAnimation->m_personalSpace = tc.nRate;
        p->SetAnimation(pAnimation);
        p->m_nDirection = tc.nFacing;
        // Set beforehand so that the check below proves the start clears it.
        p->m_bWalkBackwards = TRUE;
        p->StartScriptedMove(tc.nQuarterTurns, tc.nSide, tc.nDistance);
        EXPECT_NEAR(p->m_fScriptedMoveTotal, tc.fTotal, 1e-9) << tc.szName;
        EXPECT_EQ(p->m_fScriptedMoveDone, 0.0) << tc.szName;
        EXPECT_EQ(p->m_posLastStep, CPoint(200, 200)) << tc.szName;
        // Holds the circle's centre; for a straight move, the starting point.
        EXPECT_EQ(p->m_posOld, CPoint(200, 200) + tc.centreOffset) << tc.szName;
        EXPECT_FALSE(p->m_bWalkBackwards) << tc.szName;
        if (tc.nQuarterTurns == 0) {
            EXPECT_EQ(p->m_nScriptedMoveSide, 0) << tc.szName;
        } else {
            EXPECT_NEAR(p->m_fScriptedMoveAngle, tc.fAngle, 1e-9) << tc.szName;
        }
    }
    // A full circle of radius 40 at 9 pixels an update takes about 27.9 updates.
    EXPECT_NEAR((4 * PI * 40 / 9) / 2, 27.9, 0.05);
}

} // namespace
