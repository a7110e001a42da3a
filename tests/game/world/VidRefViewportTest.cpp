// The naive viewport reference checked on small hand-made tile maps: which tile pixel, overlay
// pixel, black or fog each screen pixel gets, and which walls hide a sprite's pixel.
#include <gtest/gtest.h>

#include <vector>

#include "CWedWriter.h"
#include "TisBuilder.h"
#include "VidRefViewport.h"
#include "stream/CWriteStream.h"

namespace {

using namespace VidRef;

const uint32_t VID_REF_VIEWPORT_SENTINEL = 0x00123456;

VidRef::Tile ToTile(const TisTile& t)
{
    VidRef::Tile tile;
    tile.aPixels.assign(t.aPixels.begin(), t.aPixels.end());
    for (int i = 0; i < 256; i++) {
        tile.palette.push_back(Entry { t.aPalette[4 * i], t.aPalette[4 * i + 1], t.aPalette[4 * i + 2], 0 });
    }
    return tile;
}

WedMap Read(const WED_DESC& desc)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
    WedMap wed;
    EXPECT_TRUE(ReadWed(std::vector<uint8_t>(out.Data(), out.Data() + out.Size()), wed, sError)) << sError;
    return wed;
}

// The value pixel (tx, ty) of a tile gets when drawn into its surface with these flags.
uint32_t TilePixel(const Display& d, const VidRef::Tile& tile, int tx, int ty, uint32_t dwFlags,
    const VidRef::Tile* pStencil = nullptr)
{
    Image surface(64, 64, d.Bpp());
    ColorRecord colors;
    RenderTile(surface, d, 0, 0, Rect { 0, 0, 64, 64 }, tile, pStencil != nullptr ? TILE_STENCIL : TILE_PLAIN,
        pStencil, 0, dwFlags, colors);
    return surface.Get(tx, ty);
}

class VidRefViewportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Base tiles 0-3 solid colours (tile 3 a stencil whose left half lets the dither
        // through), water tiles 0-3 solid blues.
        for (COLORREF rgb : { 0x204060u, 0x60A020u, 0x3030C0u }) {
            m_base.push_back(ToTile(TisBuilder::Solid(rgb)));
        }
        m_base.push_back(ToTile(TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO)));
        for (COLORREF rgb : { 0xA00000u, 0xB01000u, 0xC02000u, 0xD03000u }) {
            m_water.push_back(ToTile(TisBuilder::Solid(rgb)));
        }
        WED_OVERLAY base;
        base.nWidth = 3;
        base.nHeight = 2;
        base.sTileSet = "ZZBASE";
        base.aTileIndices = { 0, 1, 2, 0, 1 };
        base.aTiles.resize(6);
        base.aTiles[0].nFirstIndex = 0; // (0, 0): tile 0
        base.aTiles[1].nFirstIndex = 1; // (1, 0): tile 1
        base.aTiles[2].nFirstIndex = 2; // (2, 0): frames 2, 0, 1 every 2 ticks
        base.aTiles[2].nFrameCount = 3;
        base.aTiles[2].nAnimationSpeed = 2;
        base.aTiles[3].nOverlayBits = 0x02; // (0, 1): tile 0 over the water, dithered
        base.aTiles[4].nOverlayBits = 0x03; // (1, 1): water only
        base.aTiles[4].nFirstIndex = 1;
        base.aTiles[5].nOverlayBits = 0x01; // (2, 1): black
        m_desc.aOverlays.push_back(base);
        WED_OVERLAY water;
        water.nWidth = 1;
        water.nHeight = 1;
        water.sTileSet = "ZZWATER";
        water.aTiles.resize(1);
        water.aTiles[0].nFrameCount = 4;
        water.aTileIndices = { 0, 1, 2, 3 };
        m_desc.aOverlays.push_back(water);
    }

    ViewportScene Scene(const WedMap& wed)
    {
        ViewportScene s;
        s.display = Display(EVidFormat::BPP32);
        s.rViewPort = Rect { 20, 30, 200, 160 };
        s.ptView = Point { 10, 5 };
        s.pWed = &wed;
        s.apLayers[0] = &m_base;
        s.apLayers[1] = &m_water;
        return s;
    }

    std::vector<VidRef::Tile> m_base;
    std::vector<VidRef::Tile> m_water;
    WED_DESC m_desc;
};

TEST_F(VidRefViewportTest, EachScreenPixelTakesItsCellsTilePixelOrBlack)
{
    const WedMap wed = Read(m_desc);
    ViewportScene s = Scene(wed);
    s.nTime = 5; // base animation frame (5 / 2) % 3 = 2 (tile 1); water frame (5 / 2) % 4 = 2
    Image screen(240, 200, 4);
    screen.Fill(VID_REF_VIEWPORT_SENTINEL);
    RenderViewport(screen, s);
    const Display& d = s.display;
    const uint32_t black = d.Convert(d.ApplyBrightnessContrast(0x030103));
    const uint32_t key = d.Key();
    struct Case {
        int sx, sy;
        uint32_t v;
    };
    const Case aCases[] = {
        // Outside the viewport: untouched.
        { 19, 30, VID_REF_VIEWPORT_SENTINEL },
        { 20, 29, VID_REF_VIEWPORT_SENTINEL },
        { 200, 100, VID_REF_VIEWPORT_SENTINEL },
        // Screen (20, 30) is area (10, 5): cell (0, 0), tile 0 pixel (10, 5).
        { 20, 30, TilePixel(d, m_base[0], 10, 5, 0x20000) },
        // Area (64, 5): cell (1, 0), tile 1 pixel (0, 5).
        { 74, 30, TilePixel(d, m_base[1], 0, 5, 0x20000) },
        // Area (130, 6): the animated cell shows frame 2, lookup entry 2 + 2 = 4: tile 1.
        { 140, 31, TilePixel(d, m_base[1], 2, 6, 0x20000) },
        // Area (11, 64): tile 0 dithered over the water: pixel (11, 0) is odd, the water shows.
        { 21, 89, TilePixel(d, m_water[2], 11, 0, 0x20000) },
        { 20, 89, TilePixel(d, m_base[0], 10, 0, 0x20008) },
        // Area (70, 70): water only.
        { 80, 95, TilePixel(d, m_water[2], 6, 6, 0x20000) },
        // Area (130, 70): no base tile and no overlay.
        { 140, 95, black },
        // Area (190, 130): below the map.
        { 199, 155, black },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(screen.Get(c.sx, c.sy), c.v) << c.sx << ", " << c.sy;
    }
    EXPECT_NE(TilePixel(d, m_base[0], 10, 0, 0x20008), key);
}

TEST_F(VidRefViewportTest, AStencilLetsTheOverlayThroughOnlyWhereItsByteIsZero)
{
    m_desc.aOverlays[0].aTiles[3].nAlternativeTile = 3;
    const WedMap wed = Read(m_desc);
    ViewportScene s = Scene(wed);
    s.ptView = Point { 0, 64 };
    Image screen(240, 200, 4);
    RenderViewport(screen, s);
    const Display& d = s.display;
    // Left half (stencil byte 0): odd pixels show the water, even ones the tile; right half: the
    // tile everywhere.
    EXPECT_EQ(screen.Get(20 + 1, 30), TilePixel(d, m_water[0], 1, 0, 0x20000));
    EXPECT_EQ(screen.Get(20 + 2, 30), TilePixel(d, m_base[0], 2, 0, 0x20008, &m_base[3]));
    EXPECT_EQ(screen.Get(20 + 41, 30), TilePixel(d, m_base[0], 41, 0, 0x20008, &m_base[3]));
}

TEST_F(VidRefViewportTest, FogCodesCopyTheTileOnTheLastRowAndColumn)
{
    // 3 x 2 words: explored everywhere, (1, 0) seen, (2, 1) unexplored.
    const std::vector<uint16_t> words = { 0x8000, 0x8001, 0x8000, 0x8000, 0x8000, 0x0000 };
    // Tile 0: corners 0 (not seen), 3 below (not seen), 4 below right (not seen), 1 right (seen).
    EXPECT_EQ(FogTileCode(words, 3, 2, 0), 0x70);
    // Tile 1: seen itself; below (4) and below right (5, unexplored) not seen; right (2) not seen.
    EXPECT_EQ(FogTileCode(words, 3, 2, 1), 0xE4);
    // Tile 2, last column: the right corners copy the tile (not seen), the one below (5) is its
    // own (not seen, unexplored).
    EXPECT_EQ(FogTileCode(words, 3, 2, 2), 0xF2);
    // Tile 5, last row and column: unexplored, not seen.
    EXPECT_EQ(FogTileCode(words, 3, 2, 5), 0xFF);
}

TEST_F(VidRefViewportTest, WallsHideBehindTheirBaseLinesOnly)
{
    WED_POLYGON block;
    for (auto p : { std::make_pair(20, 20), std::make_pair(60, 20), std::make_pair(60, 60), std::make_pair(20, 60) }) {
        block.aVertices.push_back(WED_VERTEX { WORD(p.first), WORD(p.second) });
    }
    WED_POLYGON based = block;
    based.nFlags = 1; // base line (20, 20)-(60, 20), horizontal
    WED_POLYGON upright;
    upright.nFlags = 1; // base line (100, 20)-(100, 60), vertical
    for (auto p : { std::make_pair(100, 20), std::make_pair(100, 60), std::make_pair(140, 60), std::make_pair(140, 20) }) {
        upright.aVertices.push_back(WED_VERTEX { WORD(p.first), WORD(p.second) });
    }
    struct Case {
        WED_POLYGON polygon;
        int x, y; // where the sprite stands
        uint32_t dwFlags;
        int px, py; // the pixel asked about
        bool bHidden;
    };
    const Case aCases[] = {
        { block, 40, 200, 0, 40, 40, true },
        { block, 40, 200, 0, 70, 40, false },
        { based, 40, 20, 0, 40, 40, false }, // on the base line
        { based, 40, 19, 0, 40, 40, true }, // one pixel above it
        { based, 40, 19, 0x400, 40, 40, false },
        { upright, 90, 10, 0, 120, 40, false },
    };
    for (const Case& c : aCases) {
        WED_DESC desc = m_desc;
        desc.aWallPolygons = { c.polygon };
        const WedMap wed = Read(desc);
        ViewportSprite sprite;
        sprite.ptPos = Point { c.x, c.y };
        sprite.rArea = Rect { 0, 0, 160, 100 };
        sprite.dwFlags = c.dwFlags;
        EXPECT_EQ(WallHides(wed, 192, 128, sprite, c.px, c.py), c.bHidden)
            << c.x << ", " << c.y << " flags " << c.dwFlags << " pixel " << c.px << ", " << c.py;
    }
}

TEST_F(VidRefViewportTest, ASpriteIsDrawnOverTheGroundExceptWhereAWallHidesIt)
{
    // A wall over area (40..80, 0..40) without base line; a 16 x 16 sprite standing at (60, 30)
    // covers area (52..68, 14..30), all of it under the wall.
    WED_POLYGON wall;
    for (auto p : { std::make_pair(40, 0), std::make_pair(80, 0), std::make_pair(80, 40), std::make_pair(40, 40) }) {
        wall.aVertices.push_back(WED_VERTEX { WORD(p.first), WORD(p.second) });
    }
    m_desc.aWallPolygons = { wall };
    const WedMap wed = Read(m_desc);
    ViewportScene s = Scene(wed);
    s.ptView = Point { 0, 0 };
    ViewportSprite sprite;
    BamFrameSpec frame;
    frame.nWidth = 16;
    frame.nHeight = 16;
    frame.nCentreX = 8;
    frame.nCentreY = 16;
    frame.aPixels.assign(256, 3);
    frame.eStore = BamFrameSpec::PLAIN;
    sprite.cell.frame = MakeFrame(frame, 0);
    sprite.cell.palette.assign(256, Entry { 40, 200, 220, 0 });
    sprite.cell.palette[0] = Entry { 0, 255, 0, 0 };
    sprite.ptPos = Point { 60, 30 };
    sprite.rArea = Rect { 52, 14, 68, 30 };
    s.aSprites.push_back(sprite);
    Image ground(240, 200, 4);
    ViewportScene bare = s;
    bare.aSprites.clear();
    RenderViewport(ground, bare);
    Image screen(240, 200, 4);
    RenderViewport(screen, s);
    Image alone = ground;
    FxRender(alone, 20 + 60, 30 + 30, sprite.cell, s.display, 0, 0);
    // Area (45, 20) lies outside the sprite: ground. Area (55, 20): the sprite's, hidden by the
    // wall: ground.
    EXPECT_EQ(screen.Get(20 + 45, 30 + 20), ground.Get(20 + 45, 30 + 20));
    EXPECT_EQ(screen.Get(20 + 55, 30 + 20), ground.Get(20 + 55, 30 + 20));
    EXPECT_NE(alone.Get(20 + 55, 30 + 20), ground.Get(20 + 55, 30 + 20)) << "the sprite covers the pixel";
    EXPECT_EQ(screen.Get(20 + 60, 30 + 29), ground.Get(20 + 60, 30 + 29));
    // Without the wall the sprite shows at (55, 20).
    m_desc.aWallPolygons.clear();
    const WedMap open = Read(m_desc);
    s.pWed = &open;
    Image free(240, 200, 4);
    RenderViewport(free, s);
    EXPECT_EQ(free.Get(20 + 55, 30 + 20), alone.Get(20 + 55, 30 + 20));
}

} // namespace
