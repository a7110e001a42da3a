// CGameSpriteDestMarker: the point and its shown flag travel together in one word.
#include <gtest/gtest.h>

#include "CGameSpriteDestMarker.h"

TEST(CGameSpriteDestMarkerTest, PointAndFlagRoundTrip)
{
    CGameSpriteDestMarker marker;
    CPoint pt;
    BOOL bShown = TRUE;
    marker.Get(pt, bShown);
    EXPECT_EQ(pt, CPoint(-1, -1));
    EXPECT_FALSE(bShown);

    const struct {
        CPoint set;
        BOOL bShown;
        CPoint got;
    } cases[] = {
        { { 0, 0 }, TRUE, { 0, 0 } },
        { { -1, -1 }, FALSE, { -1, -1 } },
        { { 5119, 3839 }, TRUE, { 5119, 3839 } },
        { { -70000, -80000 }, TRUE, { -70000, -80000 } },
        { { 0x7FFFFFFF, 0x3FFFFFFF }, FALSE, { 0x7FFFFFFF, 0x3FFFFFFF } },
        // y beyond 31 bits is clamped, never carried into the flag.
        { { 1, 0x7FFFFFFF }, FALSE, { 1, 0x3FFFFFFF } },
        { { 1, -0x7FFFFFFF }, TRUE, { 1, -0x40000000 } },
    };
    for (const auto& c : cases) {
        marker.Set(c.set, c.bShown);
        marker.Get(pt, bShown);
        EXPECT_EQ(pt, c.got) << c.set.x << "," << c.set.y;
        EXPECT_EQ(bShown, c.bShown) << c.set.x << "," << c.set.y;
        EXPECT_EQ(marker.GetPoint(), c.got);
        EXPECT_EQ(marker.IsShown(), c.bShown);
    }
    // Each half can change alone.
    marker.Set(CPoint(10, 20), FALSE);
    marker.SetShown(TRUE);
    EXPECT_EQ(marker.GetPoint(), CPoint(10, 20));
    marker.SetPoint(CPoint(-1, -1));
    EXPECT_TRUE(marker.IsShown());
}
