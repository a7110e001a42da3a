// CGameSprite's facing: directions between points, turning the short way, the turning rate and
// the point behind the creature.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "WalkBed.h"

TEST(CGameSpriteFacingTest, ComputeDirection)
{
    const struct {
        CPoint to;
        SHORT nExpected;
    } cases[] = {
        { CPoint(10, 2), 12 }, // 27 x 2 = 54 is not more than 60
        { CPoint(10, 3), 13 },
        { CPoint(0, -5), 8 },
        { CPoint(-10, 0), 4 },
        { CPoint(0, 5), 0 },
        { CPoint(0, 0), 0 },
        { CPoint(-10, -10), 6 },
        { CPoint(10, -10), 10 },
        { CPoint(-10, 10), 2 },
        { CPoint(10, 10), 14 },
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(ComputeDirection(CPoint(0, 0), tc.to), tc.nExpected) << tc.to.x << ", " << tc.to.y;
    }
}

// A point read from a file (an effect's source point) may lie anywhere: the facing toward it is
// still the direction of the step, with no overflow on the way.
TEST(CGameSpriteFacingTest, DirectionToFarPoints)
{
    WalkBed bed;
    CGameSprite& c = bed.Add(CPoint(200, 200));
    const struct {
        CPoint target;
        SHORT nExpected;
    } cases[] = {
        { CPoint(200, 1381433343), 0 },
        { CPoint(200, INT32_MAX), 0 },
        { CPoint(200, INT32_MIN), 8 },
        { CPoint(INT32_MAX, 200), 12 },
        { CPoint(INT32_MIN, 200), 4 },
        { CPoint(INT32_MIN, INT32_MIN), 6 },
        { CPoint(INT32_MAX, INT32_MAX), 14 },
        { CPoint(210, 210), 14 }, // a near point keeps the view's four-thirds scale: 10 across, 14 down
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(c.GetDirectionTo(tc.target), tc.nExpected) << tc.target.x << ", " << tc.target.y;
    }
    EXPECT_EQ(ComputeDirection(CPoint(INT32_MIN, INT32_MIN), CPoint(INT32_MAX, INT32_MAX)), 14);
}

// Turns of two steps an update the short way, a half turn in three updates; the animation shows
// each facing; the creature's own position gives the target facing.
TEST(CGameSpriteFacingTest, Turning)
{
    WalkBed bed;
    CGameSprite& c = bed.Add(CPoint(200, 200));
    const struct {
        SHORT nFrom, nTo;
        std::vector<SHORT> aFacings;
    } cases[] = {
        { 0, 8, { 2, 6, 8 } },
        { 8, 0, { 10, 14, 0 } },
        { 2, 15, { 0, 15 } },
        { 4, 5, { 5 } },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.nFrom << " to " << tc.nTo);
        c.SetFacing(tc.nFrom);
        EXPECT_EQ(c.GetDirectionTo(c.m_pos), tc.nFrom);
        c.SetDirection(tc.nTo);
        EXPECT_EQ(c.GetDirectionTo(c.m_pos), tc.nTo) << "the target facing";
        WalkBed::Anim(c).m_aDirections.clear();
        std::vector<SHORT> aFacings;
        for (int n = 0; n < 6 && c.m_nDirection != tc.nTo; n++) {
            c.TurnTowardTarget();
            aFacings.push_back(c.m_nDirection);
        }
        EXPECT_EQ(aFacings, tc.aFacings);
        EXPECT_EQ(WalkBed::Anim(c).m_aDirections, tc.aFacings);
    }

    // Rate 4 turns on the updates whose world time has the parity of the id.
    CGameSprite& slow = bed.Add(CPoint(300, 200), 4);
    for (DWORD t = 10; t < 14; t++) {
        slow.SetFacing(0);
        slow.SetDirection(2);
        bed.m_bed.Game().m_worldTime.m_gameTime = t;
        slow.TurnTowardTarget();
        EXPECT_EQ(slow.m_nDirection, (t % 2) == static_cast<DWORD>(slow.m_id % 2) ? 2 : 0) << "time " << t;
    }
}

TEST(CGameSpriteFacingTest, FrontPoint)
{
    WalkBed bed;
    CGameSprite& c = bed.Add(CPoint(100, 100));
    const struct {
        SHORT nFacing;
        CPoint expected;
    } cases[] = {
        { 4, CPoint(109, 100) }, // looking left: to the right
        { 0, CPoint(100, 94) }, // looking down: above
        { 12, CPoint(91, 100) },
        { 8, CPoint(100, 106) },
        { 6, CPoint(109, 106) },
    };
    for (const auto& tc : cases) {
        c.SetFacing(tc.nFacing);
        c.UpdateFrontPoint();
        EXPECT_EQ(c.m_posOld, tc.expected) << "facing " << tc.nFacing;
    }
}
