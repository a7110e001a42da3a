// The creature test bed: its area, search map, colour gradients, creatures, updates and frames.
#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"

namespace {

// One bed serves the whole test: the map, clock and palette are checked first, then a creature is
// added and time ticked, and last the same area is drawn in two pixel formats.
TEST(CreatureTestBedAreaTest, TheAreaItsMapsCreaturesAndFrames)
{
    CreatureTestBed bed;
    bed.Build();
    CGameArea& area = bed.Area();
    EXPECT_EQ(area.m_search.m_gridSquareDimensions.cx, CreatureTestBed::CELLS_X);
    EXPECT_EQ(area.m_search.m_gridSquareDimensions.cy, CreatureTestBed::CELLS_Y);
    EXPECT_TRUE(area.IsTileExplored(3, 3));
    EXPECT_TRUE(area.IsTileSeen(3, 3));
    EXPECT_NE(bed.Game().m_worldTime.m_active.load(), 0);
    // Each gradient row ramps a colour of its own.
    RGBQUAD q {};
    ASSERT_TRUE(bed.Game().m_rgbMasterBitmap.GetPixelColor(q, 0, 5, FALSE));
    // The indices swap places here: the pixel was read with 0 before 5, while this call takes 5,
    // then 0.
    const RGBQUAD want = CreatureTestBed::PaletteColour(5, 0);
    EXPECT_EQ(q.rgbRed, want.rgbRed);
    EXPECT_EQ(q.rgbGreen, want.rgbGreen);
    EXPECT_EQ(q.rgbBlue, want.rgbBlue);
    CGameSprite* p = bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(100, 90));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetArea(), &area);
    const DWORD nTime = bed.Game().m_worldTime.m_gameTime;
    bed.Tick(4);
    // Game time gains one for every two ticks, so four ticks add 2.
    EXPECT_EQ(bed.Game().m_worldTime.m_gameTime, nTime + 2);
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        ASSERT_TRUE(bed.StartDisplay(eFormat));
        // A plain fill before the first copy means that any byte differing afterwards was drawn by
        // Frame.
        bed.World().FillBackSurface(7);
        const VidRef::Image before = bed.BackSurface();
        bed.Frame();
        const VidRef::Image after = bed.BackSurface();
        EXPECT_EQ(after.nWidth, 640);
        EXPECT_NE(before.aBytes, after.aBytes);
        // Stopped inside the loop, so the BPP32 pass starts its own display after the RGB565 one.
        bed.StopDisplay();
    }
}

} // namespace
