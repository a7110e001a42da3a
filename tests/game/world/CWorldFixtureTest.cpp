// The world fixture's data set: Area A with a tile of its own in every cell, DMSMALL with its
// shared tiles, pond, black cell and walls, both loading as areas of the game; and its display
// and clock hooks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CVidMode.h"
#include "CWorldFixture.h"
#include "VidRefViewport.h"
#include "win32/Time.h"

namespace {

// Checks the fixture's generated areas by two routes: the raw WED bytes and tiles are parsed by
// the reference reader, and the same area is then loaded through the game session, so file
// contents and loaded pixel sizes must agree. Further tests pin the clock, start the display in
// each pixel format and render a reference scene without a display. Build() comes before area
// data, loading or the display is used; the clock hook works without it.
TEST(CWorldFixtureTest, AreaAHasATileOfItsOwnInEveryCell)
{
    CWorldFixture fx;
    fx.Build();
    VidRef::WedMap wed;
    std::string sError;
    ASSERT_TRUE(VidRef::ReadWed(fx.WedBytes(CWorldFixture::AREA_A), wed, sError)) << sError;
    ASSERT_EQ(wed.aOverlays.size(), 1u);
    EXPECT_EQ(wed.aOverlays[0].nWidth, 32);
    EXPECT_EQ(wed.aOverlays[0].nHeight, 24);
    std::set<uint16_t> tiles;
    for (const VidRef::WedCell& cell : wed.aOverlays[0].aCells) {
        ASSERT_LT(cell.nStart, wed.aOverlays[0].aLookup.size());
        // The lookup turns a cell's start index into a tile number. With 32 x 24 = 768 cells, 768
        // distinct numbers mean that no two cells share a tile.
        tiles.insert(wed.aOverlays[0].aLookup[cell.nStart]);
    }
    EXPECT_EQ(tiles.size(), 768u);
    std::set<std::vector<uint8_t>> pictures;
    for (const VidRef::Tile& tile : fx.Tiles(CWorldFixture::AREA_A)) {
        // The key is the pixel indices followed by the palette colours, so tiles with equal
        // indices but different palettes still count as different pictures.
        std::vector<uint8_t> a = tile.aPixels;
        for (const VidRef::Entry& e : tile.palette) {
            a.insert(a.end(), { e.b, e.g, e.r });
        }
        pictures.insert(a);
    }
    EXPECT_EQ(pictures.size(), 768u) << "every tile differs";
    // The game's loader must reach the same size in pixels: 32 * 64 = 2048 and 24 * 64 = 1536.
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->m_cOmnara.nAreaX, 2048);
    EXPECT_EQ(pArea->m_cOmnara.nAreaY, 1536);
}

TEST(CWorldFixtureTest, DmsmallHoldsItsPondBlackCellAndWalls)
{
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    fx.Build();
    VidRef::WedMap wed;
    std::string sError;
    ASSERT_TRUE(VidRef::ReadWed(fx.WedBytes(CWorldFixture::AREA_SMALL), wed, sError)) << sError;
    ASSERT_EQ(wed.aOverlays.size(), 2u);
    const VidRef::WedOverlay& base = wed.aOverlays[0];
    // Cells are stored row by row, 12 to a row (768 / 64), so cell (4, 5) is entry 5 * 12 + 4 =
    // 64.
    auto Cell = [&](int x, int y) { return base.aCells[static_cast<size_t>(y) * 12 + static_cast<size_t>(x)]; };
    EXPECT_EQ(Cell(CWorldFixture::SMALL_ANIMATED_X, CWorldFixture::SMALL_ANIMATED_Y).nCount, 3);
    // Bit 0x02 selects overlay 1, the pond, and bit 0x01 means no base tile: 0x02 is ground over
    // water, 0x03 water alone and 0x01 black.
    EXPECT_EQ(Cell(CWorldFixture::SMALL_SHORE_X, CWorldFixture::SMALL_SHORE_Y).nFlags, 0x02);
    EXPECT_NE(Cell(CWorldFixture::SMALL_SHORE_X, CWorldFixture::SMALL_SHORE_Y).nSecondary, 0xFFFF);
    EXPECT_EQ(Cell(CWorldFixture::SMALL_WATER_X, CWorldFixture::SMALL_WATER_Y).nFlags, 0x03);
    EXPECT_EQ(Cell(CWorldFixture::SMALL_BLACK_X, CWorldFixture::SMALL_BLACK_Y).nFlags, 0x01);
    EXPECT_EQ(wed.aOverlays[1].sTileSet, CWorldFixture::SMALL_WATER);
    EXPECT_EQ(wed.aOverlays[1].aCells[0].nCount, 4);
    ASSERT_EQ(wed.aPolygons.size(), 3u);
    // Bit 0 marks a wall with a base line, which hides only sprites standing behind that line.
    EXPECT_EQ(wed.aPolygons[2].nFlags & 1, 1);
    // Fewer tiles than cells: the ground is shared through the lookup.
    EXPECT_LT(fx.TileSet(CWorldFixture::AREA_SMALL).GetTileCount(), 120u);
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->m_cOmnara.nAreaX, 768);
    EXPECT_EQ(pArea->m_cOmnara.nAreaY, 640);
    // Explored everywhere until the fog band takes the bottom rows away.
    int nWidth = 0, nHeight = 0;
    std::vector<uint16_t> words = CWorldFixture::VisibilityWords(*pArea, nWidth, nHeight);
    // Visibility squares are 32 pixels wide with one extra on each axis: 768 / 32 + 1 = 25 and 640
    // / 32 + 1 = 21. The indexes below rely on 25 words to a row.
    ASSERT_EQ(nWidth, 25);
    ASSERT_EQ(nHeight, 21);
    EXPECT_NE(words[0] & 0x8000, 0);
    CWorldFixture::MakeFogBand(*pArea);
    words = CWorldFixture::VisibilityWords(*pArea, nWidth, nHeight);
    EXPECT_NE(words[static_cast<size_t>(CWorldFixture::SMALL_UNEXPLORED_ROW - 1) * 25] & 0x8000, 0);
    EXPECT_EQ(words[static_cast<size_t>(CWorldFixture::SMALL_UNEXPLORED_ROW) * 25] & 0x8000, 0);
    // The low four bits stand for the unexplored corners of a square. All four are set only if the
    // next row is unexplored too, so this also proves the band is deeper than one row.
    EXPECT_EQ(VidRef::FogTileCode(words, nWidth, nHeight, CWorldFixture::SMALL_UNEXPLORED_ROW * 25) & 0x0F, 0x0F);
}

TEST(CWorldFixtureTest, TheClockStandsWhereItIsFixed)
{
    CWorldFixture fx;
    // This value lies 256 ticks before the 32-bit counter wraps to zero; the second value shows
    // that the clock may also be set backwards.
    fx.FixClock(0xFFFFFF00u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    fx.FixClock(1234);
    EXPECT_EQ(GetTickCount(), 1234u);
    fx.ReleaseClock();
}

TEST(CWorldFixtureTest, TheDisplayStartsAtEachFormatWithItsBackSurface)
{
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    fx.Build();
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ASSERT_TRUE(fx.StartDisplay(eFormat));
        ASSERT_NE(fx.Mode(), nullptr);
        const VidRef::Image back = fx.BackSurface();
        EXPECT_EQ(back.nWidth, 640);
        EXPECT_EQ(back.nHeight, 480);
        // Image depth is counted in bytes per pixel, not bits.
        EXPECT_EQ(back.nBpp, VidPixelFormat::Of(eFormat).BytesPerPixel());
        // Each format's display is stopped before the next pass starts another.
        fx.StopDisplay();
    }
}

TEST(CWorldFixtureTest, TheReferenceSceneOfDmsmallShowsItsWaterBlackCellAndFogBand)
{
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    fx.Build();
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    CWorldFixture::MakeFogBand(*pArea);
    // The viewport (64, 6)-(576, 390) shows area (256, 256)-(768, 640).
    const VidRef::ViewportScene s
        = fx.ReferenceScene(*pArea, EVidFormat::BPP32, VidRef::Rect { 64, 6, 576, 390 }, VidRef::Point { 256, 256 });
    VidRef::Image screen(640, 480, 4);
    VidRef::RenderViewport(screen, s);
    const VidRef::Display& d = s.display;
    // Black here is the colour 0x030103 after brightness and format conversion, so comparing with
    // a plain zero would not do.
    const uint32_t black = d.Convert(d.ApplyBrightnessContrast(0x030103));
    // Turns area coordinates into screen ones: area (261, 327) is screen (69, 77). Only x 256 to
    // 767 and y 256 to 639 fall inside the viewport.
    auto At = [&](int ax, int ay) { return screen.Get(64 + ax - 256, 6 + ay - 256); };
    // The water cell (4, 5): the water's frame 0 at time 0, no fog.
    VidRef::Image water(64, 64, 4);
    VidRef::ColorRecord colors;
    VidRef::RenderTile(water, d, 0, 0, VidRef::Rect { 0, 0, 64, 64 }, fx.Tiles(CWorldFixture::SMALL_WATER)[0],
        VidRef::TILE_PLAIN, nullptr, 0, 0x20000, colors);
    EXPECT_EQ(At(4 * 64 + 5, 5 * 64 + 7), water.Get(5, 7));
    // The black cell (10, 8) and the fog band (rows of 32 pixels from 16 on: y 512 and below).
    EXPECT_EQ(At(10 * 64 + 5, 8 * 64 + 5), black);
    EXPECT_EQ(At(5 * 64 + 5, 8 * 64 + 5), black);
    // Area y 453 is in visibility row 14. Row 15 would already have its lower corners in the fog
    // band, so this point stays clear of the band's edge.
    EXPECT_NE(At(5 * 64 + 5, 7 * 64 + 5), black);
}

} // namespace
