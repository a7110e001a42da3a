// COmnara's drawing of the ground: the layout of a frame (first tile, offsets, tiles drawn) and
// the two working sets it keeps (VRAM uses and requests) at several view positions, the cells
// drawn against a naive picture, a lighting change drawing every tile again, and the text screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "CTavrelTessel.h"
#include "BmpBuilder.h"
#include "CGameArea.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "COmnTileSet.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CResVRamTile.h"
#include "CResWED.h"
#include "CSpriteFixture.h"
#include "CVidPalette.h"
#include "CVidTile.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "CWorldFixture.h"
#include "CTessel.h"
#include "CWedWriter.h"
#include "TisBuilder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD OMNARA_RENDER_LOOSE = KEYTABLE_LOOSE_FILE_ID(0);

// A WED whose bytes are placed directly (no resource manager).
class CPlacedWed : public CResWED {
public:
    explicit CPlacedWed(const WED_DESC& desc)
    {
        CWriteStream out;
        std::string sError;
        EXPECT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
        const std::vector<BYTE>& a = out.Buffer();
        m_pData = new BYTE[a.size()];
        std::memcpy(m_pData, a.data(), a.size());
        m_nResSizeFile = static_cast<DWORD>(a.size());
        m_nResSizeActual = static_cast<DWORD>(a.size());
        EXPECT_TRUE(ParseLoaded());
    }
};

// A w x h base map whose cell c shows tile c of "DMAREA".
WED_DESC UniqueTiles(WORD w, WORD h)
{
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = w;
    base.nHeight = h;
    base.sTileSet = "DMAREA";
    for (WORD c = 0; c < w * h; c++) {
        WED_TILE tile;
        tile.nFirstIndex = c;
        base.aTiles.push_back(tile);
        base.aTileIndices.push_back(c);
    }
    desc.aOverlays.push_back(base);
    return desc;
}

// The 64 x 64 16-bit picture of a tile-sized surface, row by row; the surface is released.
std::vector<BYTE> TakeTilePicture(LPDIRECTDRAWSURFACE pSurface)
{
    std::vector<BYTE> a(size_t(64) * 64 * 2);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
    for (int y = 0; y < 64; y++) {
        std::memcpy(&a[size_t(y) * 128], static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch, 128);
    }
    pSurface->Unlock(desc.lpSurface);
    pSurface->Release();
    return a;
}

} // namespace

class COmnaraRenderTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        TisBuilder tis;
        for (int i = 0; i < 32 * 24; i++) {
            tis.Add(TisBuilder::Solid(RGB(i & 0xFF, (i >> 8) * 60 + 10, 200 - (i % 7) * 20)));
        }
        ServeFile("DMAREA.TIS", tis.File());
        // The second tile set of a layer (rain or night variants): other colours, index for index.
        TisBuilder variants;
        for (int i = 0; i < 64; i++) {
            variants.Add(TisBuilder::Solid(RGB(255 - i, 40 + i, (i * 37) & 0xFF)));
        }
        ServeFile("DMAREAR.TIS", variants.File());
    }

    void TearDown() override
    {
        m_pool.Destroy();
        CSpriteFixture::TearDown();
    }

    void ActivateWithPool()
    {
        Activate(EVidFormat::RGB565);
        ASSERT_TRUE(m_pool.Init(&Mode()));
    }

    // The viewport over the WED as the area loader leaves it: layers made and loaded, the pool
    // given, viewport RECT_1, view position (x, y), a first layout due.
    void Attach(COmnara& view, CResWED& wed, INT x, INT y)
    {
        const CWedOverlay base = wed.GetOverlay(0);
        view.pResWED = &wed;
        view.bWEDAttached = TRUE;
        view.nTilesX = base.GetWidth();
        view.nTilesY = base.GetHeight();
        view.nAreaX = view.nTilesX * 64;
        view.nAreaY = view.nTilesY * 64;
        for (COmnTileSet*& pSet : view.pTileSets) {
            pSet = new COmnTileSet(&m_pool);
        }
        ASSERT_TRUE(view.pTileSets[0]->Load(OMNARA_RENDER_LOOSE, CResRef("DMAREA"), 0, CResRef()));
        view.pVRamPool = &m_pool;
        view.rViewPort.SetRect(64, 6, 576, 390);
        view.nNewX = x;
        view.nNewY = y;
        view.nCurrentX = -1000;
        view.bViewReady = TRUE;
        view.bForceRedraw = TRUE;
    }

    void Detach(COmnara& view)
    {
        view.CancelRequestedTiles(view.nRequestMask);
        view.ReleaseVRamTiles();
        for (COmnTileSet*& pSet : view.pTileSets) {
            delete pSet;
            pSet = nullptr;
        }
        view.pResWED = nullptr;
        view.bWEDAttached = FALSE;
    }

    std::vector<BYTE> TilePicture(CResTile* pTile, COLORREF rgbTint)
    {
        LPDIRECTDRAWSURFACE pSurface = nullptr;
        EXPECT_TRUE(Mode().CreateSurface(&pSurface, CSize(64, 64)));
        CVidTile image;
        image.SetRes(pTile);
        image.SetTintColor(rgbTint);
        const RECT r = { 0, 0, 64, 64 };
        EXPECT_TRUE(image.RenderToSurface(pSurface, 0, 0, r, CVIDPALETTE_TINT));
        return TakeTilePicture(pSurface);
    }

    // The naive picture of the viewport at view (0, 0): every map cell its tile (nTileAt), every
    // other cell near-black, nothing outside the viewport changed.
    template <class TTileAt>
    std::vector<BYTE> NaivePicture(const std::vector<BYTE>& aBack, COmnara& view, COLORREF rgbTint, TTileAt nTileAt)
    {
        std::vector<BYTE> a = aBack;
        const LONG w = SurfaceWidth(CVIDOMN_SURFACE_BACK);
        const RECT& v = view.rViewPort;
        const DWORD dwBlack = Mode().ConvertToSurfaceRGB(Mode().ApplyBrightnessContrast(0x030103));
        for (LONG cy = 0; cy * 64 < v.bottom - v.top; cy++) {
            for (LONG cx = 0; cx * 64 < v.right - v.left; cx++) {
                const INT nTile = cx < view.nTilesX && cy < view.nTilesY ? nTileAt(cx, cy) : -1;
                std::vector<BYTE> aTile;
                if (nTile >= 0) {
                    aTile = TilePicture(view.pTileSets[0]->GetTile(nTile), rgbTint);
                }
                for (LONG py = 0; py < 64; py++) {
                    for (LONG px = 0; px < 64; px++) {
                        const LONG sx = v.left + cx * 64 + px;
                        const LONG sy = v.top + cy * 64 + py;
                        if (sx >= v.right || sy >= v.bottom) {
                            continue;
                        }
                        BYTE* p = &a[(size_t(sy) * w + sx) * 2];
                        if (nTile >= 0) {
                            std::memcpy(p, &aTile[(size_t(py) * 64 + px) * 2], 2);
                        } else {
                            p[0] = static_cast<BYTE>(dwBlack);
                            p[1] = static_cast<BYTE>(dwBlack >> 8);
                        }
                    }
                }
            }
        }
        return a;
    }

    // The 5-6-5 value of the tile's picture (solid tiles: every pixel alike).
    DWORD TileValue(CResTile* pTile)
    {
        const std::vector<BYTE> a = TilePicture(pTile, 0xFFFFFF);
        return DWORD(a[0]) | (DWORD(a[1]) << 8);
    }

    // A pixel inside cell (cx, cy) of a frame drawn at view (0, 0) in the viewport RECT_1.
    DWORD CellPixel(LONG cx, LONG cy) { return GetPixel(CVIDOMN_SURFACE_BACK, 64 + cx * 64 + 9, 6 + cy * 64 + 7); }

    COmnVRamPool m_pool;
    CVisibilityMap m_visibility;
};

// The layout of a frame and its working sets at the view positions that matter: the request
// ring leaves the extra column and row (x2 - 3, y2 - 3) unrequested, the VRAM working set is
// clamped to the map, and tile numbers of an area narrower than the viewport are floored.
TEST_F(COmnaraRenderTest, LayoutAndWorkingSets)
{
    ActivateWithPool();
    CPlacedWed wed(UniqueTiles(32, 24));
    struct {
        INT x, y;
        INT nFirstX, nFirstY, nOffsetX, nOffsetY, nTilesX, nTilesY;
        RECT rRequested, rVRam;
    } const aCases[] = {
        { 0, 0, 0, 0, 64, 64, 9, 7, { -3, -3, 11, 9 }, { 0, 0, 8, 6 } },
        { 10, 10, 0, 0, 54, 54, 10, 8, { -3, -3, 12, 10 }, { 0, 0, 9, 7 } },
        { 1536, 1152, 24, 18, 64, 64, 9, 7, { 21, 15, 35, 27 }, { 24, 18, 31, 23 } },
        { -64, -32, -1, -1, 0, 32, 9, 8, { -4, -4, 10, 9 }, { 0, 0, 7, 6 } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        COmnara view;
        Attach(view, wed, c.x, c.y);
        EXPECT_EQ(view.Render(&Mode(), 0, 0, &m_visibility), TRUE);
        EXPECT_EQ(view.nFirstTileX, c.nFirstX);
        EXPECT_EQ(view.nFirstTileY, c.nFirstY);
        EXPECT_EQ(view.nTileOffsetX, c.nOffsetX);
        EXPECT_EQ(view.nTileOffsetY, c.nOffsetY);
        EXPECT_EQ(view.nVisibleTilesX, c.nTilesX);
        EXPECT_EQ(view.nVisibleTilesY, c.nTilesY);
        const RECT& q = view.rRequestedTiles;
        EXPECT_EQ(std::vector<LONG>({ q.left, q.top, q.right, q.bottom }),
            std::vector<LONG>({ c.rRequested.left, c.rRequested.top, c.rRequested.right, c.rRequested.bottom }));
        const RECT& r = view.rVRamTiles;
        EXPECT_EQ(std::vector<LONG>({ r.left, r.top, r.right, r.bottom }),
            std::vector<LONG>({ c.rVRam.left, c.rVRam.top, c.rVRam.right, c.rVRam.bottom }));
        // Cell (x, y) shows tile x + 32 y: it holds a slot exactly inside the VRAM rectangle, and
        // a request of priority 2 inside, 1 on the ring, none on column x2 - 3 and row y2 - 3 of
        // the interior or outside.
        for (INT y = 0; y < 24; y++) {
            for (INT x = 0; x < 32; x++) {
                CResVRamTile* pTile = view.pTileSets[0]->GetTile(x + 32 * y);
                const BOOL bVRam = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                ASSERT_EQ(pTile->nVRamSlot != -1, bVRam) << x << " " << y;
                const BOOL bInner = x >= q.left + 3 && x < q.right - 3 && x < 31 && y >= q.top + 3
                    && y < q.bottom - 3 && y < 23;
                const BOOL bRow = (y - q.top < 3 || q.bottom - y < 3) && y >= q.top && y <= q.bottom && x >= q.left
                    && x < q.right;
                const BOOL bColumn = (x - q.left < 3 || q.right - x < 3) && x >= q.left && x <= q.right
                    && y >= q.top + 3 && y < q.bottom - 3;
                const LONG nExpected = (bInner || bRow || bColumn) ? 1 : 0;
                const BOOL bInnerOnly = bInner;
                ASSERT_EQ(pTile->m_nRequests.load(), nExpected) << x << " " << y;
                if (nExpected == 1) {
                    ASSERT_EQ(pTile->GetPriority(), bInnerOnly ? 2 : 1) << x << " " << y;
                }
            }
        }
        Detach(view);
        for (INT s = 0; s < m_pool.nSlots; s++) {
            ASSERT_EQ(m_pool.GetSlot(s)->nTile, -1);
        }
    }
}

// Where the columns land: the first column starts (offset - 64) left of the viewport, so at
// view x 10 tile 1 begins 54 pixels in and at x 63 one pixel in; an area narrower than a
// 522-wide viewport sits at view x -5: column -1 (off the map, black) shows its last 5 pixels.
TEST_F(COmnaraRenderTest, ColumnsLandWhereTheOffsetSays)
{
    ActivateWithPool();
    const DWORD dwBlack = Mode().ConvertToSurfaceRGB(Mode().ApplyBrightnessContrast(0x030103));
    struct {
        WORD w, h;
        LONG nViewRight;
        INT x, y;
        INT nFirst, nOffset, nColumns;
        LONG xTile1; // the first screen column of tile 1 (tile 0 or black before it)
        LONG nBlack; // black screen columns at the viewport's left
    } const aCases[] = {
        { 32, 24, 576, 10, 10, 0, 54, 10, 118, 0 },
        { 32, 24, 576, 63, 0, 0, 1, 10, 65, 0 },
        { 8, 6, 586, -5, 0, -1, 5, 11, 133, 5 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.x);
        CPlacedWed wed(UniqueTiles(c.w, c.h));
        COmnara view;
        Attach(view, wed, c.x, c.y);
        view.rViewPort.right = c.nViewRight;
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 15);
        ASSERT_EQ(view.Render(&Mode(), 0, 9, &m_visibility), TRUE);
        EXPECT_EQ(view.nFirstTileX, c.nFirst);
        EXPECT_EQ(view.nTileOffsetX, c.nOffset);
        EXPECT_EQ(view.nVisibleTilesX, c.nColumns);
        const LONG y = 6 + 70;
        const DWORD dwTile0 = TileValue(view.pTileSets[0]->GetTile(c.w * ((c.y + 70) / 64)));
        const DWORD dwTile1 = TileValue(view.pTileSets[0]->GetTile(1 + c.w * ((c.y + 70) / 64)));
        for (LONG x = 64; x < c.xTile1 + 3; x++) {
            const DWORD dwExpected = x < 64 + c.nBlack ? dwBlack : x < c.xTile1 ? dwTile0 : dwTile1;
            ASSERT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, x, y), dwExpected) << x;
        }
        Detach(view);
    }
}

// Cells on the map show their tile (the alternative tile of a switched cell), a cell without
// base tile and overlay and every cell off the map are near-black; a second frame copies from
// VRAM and looks the same; a lighting change draws every tile again in the new colour.
TEST_F(COmnaraRenderTest, DrawsTheCellsAndRedrawsOnALightingChange)
{
    ActivateWithPool();
    WED_DESC desc = UniqueTiles(4, 3);
    desc.aOverlays[0].aTiles[1].nOverlayBits = 0x01; // no base tile, no overlay
    desc.aOverlays[0].aTiles[2].nStateFlags = 0x02; // switched: shows its alternative tile
    desc.aOverlays[0].aTiles[2].nAlternativeTile = 7;
    CPlacedWed wed(desc);
    COmnara view;
    Attach(view, wed, 0, 0);
    auto tileAt = [](LONG x, LONG y) -> INT {
        if (x == 1 && y == 0) {
            return -1;
        }
        return (x == 2 && y == 0) ? 7 : static_cast<INT>(x + 4 * y);
    };
    for (int nFrame = 0; nFrame < 2; nFrame++) {
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 11);
        const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
        ASSERT_EQ(view.Render(&Mode(), 0, 9, &m_visibility), TRUE);
        EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == NaivePicture(aBack, view, 0xFFFFFF, tileAt)) << nFrame;
    }
    EXPECT_EQ(Mode().m_dwLightingColor, 0xFFFFFFu);

    view.rgbWeatherTint = RGB(128, 160, 255);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 12);
    const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
    ASSERT_EQ(view.Render(&Mode(), 0, 9, &m_visibility), TRUE);
    EXPECT_EQ(view.rgbGlobalLighting, static_cast<COLORREF>(RGB(128, 160, 255)));
    EXPECT_EQ(Mode().m_dwLightingColor, static_cast<COLORREF>(RGB(128, 160, 255)));
    EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == NaivePicture(aBack, view, RGB(128, 160, 255), tileAt));
    Detach(view);
}

// The global lighting: the time of day's tint (white for a night WED) under the weather's, the
// flash added and capped at 255 per channel.
TEST_F(COmnaraRenderTest, GlobalLighting)
{
    struct {
        COLORREF rgbDayNight, rgbWeather, rgbFlash;
        BOOL bNightTiles;
        COLORREF rgbExpected;
    } const aCases[] = {
        { 0xFFFFFF, 0xFFFFFF, 0, FALSE, 0xFFFFFF },
        { RGB(200, 100, 100), RGB(150, 150, 255), 0, FALSE, RGB(150, 100, 100) },
        { RGB(200, 100, 100), RGB(150, 150, 255), 0, TRUE, RGB(150, 150, 255) },
        { RGB(200, 100, 100), 0xFFFFFF, RGB(80, 80, 80), FALSE, RGB(255, 180, 180) },
    };
    for (const auto& c : aCases) {
        COmnara view;
        view.rgbDayNightTint = c.rgbDayNight;
        view.rgbWeatherTint = c.rgbWeather;
        view.rgbFlash = c.rgbFlash;
        EXPECT_EQ(view.GetGlobalLighting(c.bNightTiles), c.rgbExpected) << std::hex << c.rgbExpected;
    }

    // Last the mode's fade: at 15 of 30 every channel is halved.
    Activate(EVidFormat::RGB565);
    struct {
        BOOL bNightTiles;
        BYTE nFade;
        COLORREF rgbExpected;
    } const aFaded[] = {
        { FALSE, 15, RGB(70, 70, 120) },
        { TRUE, 15, RGB(120, 127, 127) },
        { FALSE, 30, RGB(140, 140, 240) },
    };
    for (const auto& c : aFaded) {
        Mode().m_nFade = c.nFade;
        COmnara view;
        view.rgbDayNightTint = RGB(100, 100, 200);
        view.rgbWeatherTint = RGB(200, 255, 255);
        view.rgbFlash = RGB(40, 40, 40);
        EXPECT_EQ(view.GetGlobalLighting(c.bNightTiles), c.rgbExpected) << std::hex << c.rgbExpected;
    }
    Mode().m_nFade = 30;
}

// The request working set row by row: the interior at priority 2, the ring (or, scrolling, the
// leading strip) at priority 1, nothing else; the cancellation then gives back one request of
// every cell of the requested rectangle cut to the map (and, after a scrolled request, first
// those of the interior and the strip). Every tile holds one request of its own beforehand, so
// the cancellation of a cell that was not requested shows.
TEST_F(COmnaraRenderTest, RequestRowsAndCancellations)
{
    ActivateWithPool();
    struct {
        const char* szCase;
        WORD w, h;
        BYTE nDirection; // 0: a frame drawn at view (0, 0); else RequestScrolledTiles(rScrolled)
        RECT rScrolled;
        std::vector<RECT> aPriority2, aPriority1; // inclusive cell rectangles
        RECT rCancelled; // inclusive
    } const aCases[] = {
        { "area A at (0, 0)", 32, 24, 0, {}, { { 0, 0, 7, 5 } }, { { 0, 7, 10, 9 }, { 9, 0, 11, 5 } }, { 0, 0, 11, 9 } },
        { "an 8 x 6 area", 8, 6, 0, {}, { { 0, 0, 6, 4 } }, {}, { 0, 0, 7, 5 } },
        { "scrolling east", 32, 24, 3, { 0, 0, 8, 6 }, { { 1, 1, 6, 4 } }, { { 8, 0, 8, 5 } }, { 0, 0, 8, 6 } },
        { "scrolling south-east", 32, 24, 4, { 10, 10, 18, 16 }, { { 11, 11, 16, 14 } },
            { { 10, 16, 18, 16 }, { 18, 10, 18, 15 } }, { 10, 10, 18, 16 } },
    };
    auto in = [](const RECT& r, INT x, INT y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CPlacedWed wed(UniqueTiles(c.w, c.h));
        COmnara view;
        Attach(view, wed, 0, 0);
        COmnTileSet& set = *view.pTileSets[0];
        for (INT t = 0; t < c.w * c.h; t++) {
            set.Request(t, COmnTileSet::REQUEST_TILE, 0);
        }
        if (c.nDirection == 0) {
            ASSERT_EQ(view.Render(&Mode(), 0, 0, &m_visibility), TRUE);
        } else {
            view.RequestScrolledTiles(c.rScrolled.left, c.rScrolled.top, c.rScrolled.right, c.rScrolled.bottom,
                c.nDirection);
            EXPECT_EQ(view.nRequestScrollDir, c.nDirection);
        }
        std::vector<INT> aRequested(size_t(c.w) * c.h, 0);
        for (INT y = 0; y < c.h; y++) {
            for (INT x = 0; x < c.w; x++) {
                INT nPriority = 0;
                for (const RECT& r : c.aPriority2) {
                    nPriority = in(r, x, y) ? 2 : nPriority;
                }
                for (const RECT& r : c.aPriority1) {
                    nPriority = in(r, x, y) ? 1 : nPriority;
                }
                CResVRamTile* pTile = set.GetTile(x + c.w * y);
                aRequested[size_t(x + c.w * y)] = nPriority != 0 ? 1 : 0;
                ASSERT_EQ(pTile->m_nRequests.load(), 1 + (nPriority != 0 ? 1 : 0)) << x << " " << y;
                ASSERT_EQ(pTile->GetPriority(), nPriority) << x << " " << y;
            }
        }
        if (c.nDirection == 0) {
            // The cells the requests leave out (the last column and row of a small map) are
            // drawn all the same, from their demanded data.
            for (INT x = 0; x < c.w && x < 9; x++) {
                for (INT y = 0; y < c.h && y < 7; y++) {
                    ASSERT_NE(set.GetTile(x + c.w * y)->bFlags & CResVRamTile::VRAM_VALID, 0) << x << " " << y;
                }
            }
        }
        EXPECT_TRUE(view.CancelRequestedTiles(view.nRequestMask));
        EXPECT_EQ(view.rRequestedTiles.left, -1);
        for (INT y = 0; y < c.h; y++) {
            for (INT x = 0; x < c.w; x++) {
                const INT nRequested = aRequested[size_t(x + c.w * y)];
                const INT nLeft = 1 + nRequested - (c.nDirection != 0 ? nRequested : 0) - (in(c.rCancelled, x, y) ? 1 : 0);
                ASSERT_EQ(set.GetTile(x + c.w * y)->m_nRequests.load(), nLeft) << x << " " << y;
            }
        }
        EXPECT_FALSE(view.CancelRequestedTiles(view.nRequestMask));
        Detach(view);
    }
}

// The request mask: the night variants of an area with night tiles, plus 4 in rain. Base tiles
// (and a stencil) take its bits 0 and 1; overlay tiles take only their rain tile (4) in rain,
// else themselves (1).
TEST_F(COmnaraRenderTest, RequestMaskOfNightAndRain)
{
    ActivateWithPool();
    WED_DESC desc = UniqueTiles(3, 3);
    desc.aOverlays[0].aTiles[4].nOverlayBits = 0x02; // cell (1, 1) over overlay 1, stencil tile 5
    desc.aOverlays[0].aTiles[4].nAlternativeTile = 5;
    WED_OVERLAY water;
    water.sTileSet = "DMAREA";
    water.aTiles.resize(1);
    water.aTileIndices = { 7 };
    desc.aOverlays.push_back(water);
    CPlacedWed wed(desc);
    struct {
        const char* szCase;
        WORD wAreaFlags;
        BYTE nTileVariants;
        INT nRainLevel;
        BYTE nMask;
        LONG nBase, nBaseSecondary, nOverlay, nOverlaySecondary;
    } const aCases[] = {
        { "night tiles in rain", 0x44, 3, 4, 7, 1, 1, 0, 1 },
        { "night tiles, dry", 0x44, 3, 0, 3, 1, 1, 1, 0 },
        { "day area", 0x00, 3, 0, 1, 1, 0, 1, 0 },
        { "day area in rain", 0x04, 3, 4, 5, 1, 0, 0, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        COmnara view;
        Attach(view, wed, 0, 0);
        ASSERT_TRUE(view.pTileSets[0]->Load(
            OMNARA_RENDER_LOOSE, CResRef("DMAREA"), OMNARA_RENDER_LOOSE, CResRef("DMAREAR")));
        ASSERT_TRUE(view.pTileSets[1]->Load(
            OMNARA_RENDER_LOOSE, CResRef("DMAREA"), OMNARA_RENDER_LOOSE, CResRef("DMAREAR")));
        view.wAreaFlags = c.wAreaFlags;
        view.nTileVariants = c.nTileVariants;
        view.nRainLevel = c.nRainLevel;
        view.RequestTiles(-3, -3, 6, 6);
        EXPECT_EQ(view.nRequestMask, c.nMask);
        for (INT nTile : { 0, 5 }) { // a plain base tile; the stencil of the overlay cell
            CResVRamTile* pTile = view.pTileSets[0]->GetTile(nTile);
            EXPECT_EQ(pTile->m_nRequests.load(), c.nBase) << nTile;
            EXPECT_EQ(pTile->pSecondary->m_nRequests.load(), c.nBaseSecondary) << nTile;
        }
        CResVRamTile* pWater = view.pTileSets[1]->GetTile(7);
        EXPECT_EQ(pWater->m_nRequests.load(), c.nOverlay);
        EXPECT_EQ(pWater->pSecondary->m_nRequests.load(), c.nOverlaySecondary);
        Detach(view);
    }
}

// An overlay's tile is held once for every cell in view that shows the overlay, and its slot
// is freed when the last of them leaves the view.
TEST_F(COmnaraRenderTest, OverlayTileHeldOncePerCellInView)
{
    ActivateWithPool();
    WED_DESC desc = UniqueTiles(32, 24);
    for (int x = 0; x < 6; x++) {
        desc.aOverlays[0].aTiles[size_t(x)].nOverlayBits = 0x03; // water without base tile
    }
    WED_OVERLAY water;
    water.sTileSet = "DMAREA";
    water.aTiles.resize(1);
    water.aTileIndices = { 9 };
    desc.aOverlays.push_back(water);
    CPlacedWed wed(desc);
    COmnara view;
    Attach(view, wed, 0, 0);
    ASSERT_TRUE(view.pTileSets[1]->Load(OMNARA_RENDER_LOOSE, CResRef("DMAREA"), 0, CResRef()));
    CResVRamTile* pWater = view.pTileSets[1]->GetTile(9);
    struct {
        INT x;
        INT nUses; // 0: no slot
    } const aViews[] = { { 0, 6 }, { 192, 3 }, { 320, 1 }, { 384, 0 }, { 0, 6 } };
    for (const auto& v : aViews) {
        view.nNewX = v.x;
        ASSERT_EQ(view.Render(&Mode(), 0, 9, &m_visibility), TRUE) << v.x;
        if (v.nUses == 0) {
            EXPECT_EQ(pWater->nVRamSlot, -1) << v.x;
        } else {
            ASSERT_NE(pWater->nVRamSlot, -1) << v.x;
            EXPECT_EQ(m_pool.GetSlot(pWater->nVRamSlot)->nUsage, v.nUses) << v.x;
        }
    }
    Detach(view);
}

// Cells of an overlay with bit 0 show only the overlay's tile (overlay 2 as well as 1); in rain
// the overlays show their rain tiles: the change of the rain level draws their held copies
// again, as does its end.
TEST_F(COmnaraRenderTest, OverlayCellsAndRainTiles)
{
    ActivateWithPool();
    WED_DESC desc = UniqueTiles(3, 1);
    desc.aOverlays[0].aTiles[0].nOverlayBits = 0x03; // overlay 1, no base tile
    desc.aOverlays[0].aTiles[1].nOverlayBits = 0x05; // overlay 2, no base tile
    for (WORD nTile : { 2, 3 }) {
        WED_OVERLAY overlay;
        overlay.sTileSet = "DMAREA";
        overlay.aTiles.resize(1);
        overlay.aTileIndices = { nTile };
        desc.aOverlays.push_back(overlay);
    }
    CPlacedWed wed(desc);
    COmnara view;
    Attach(view, wed, 0, 0);
    view.wAreaFlags = 0x04;
    for (int n : { 1, 2 }) {
        ASSERT_TRUE(view.pTileSets[n]->Load(
            OMNARA_RENDER_LOOSE, CResRef("DMAREA"), OMNARA_RENDER_LOOSE, CResRef("DMAREAR")));
    }
    const DWORD dwBlack = Mode().ConvertToSurfaceRGB(Mode().ApplyBrightnessContrast(0x030103));
    struct {
        INT nRain;
        BOOL bRainTiles;
    } const aFrames[] = { { 0, FALSE }, { 4, TRUE }, { 2, TRUE }, { 0, FALSE } };
    for (const auto& f : aFrames) {
        SCOPED_TRACE(f.nRain);
        view.nNewRainLevel = f.nRain;
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 14);
        ASSERT_EQ(view.Render(&Mode(), 0, 9, &m_visibility), TRUE);
        for (int n : { 1, 2 }) {
            CResVRamTile* pTile = view.pTileSets[n]->GetTile(n + 1);
            EXPECT_NE(pTile->nVRamSlot, -1) << n;
            EXPECT_EQ(CellPixel(n - 1, 0), TileValue(f.bRainTiles ? pTile->pSecondary : pTile)) << n;
        }
        EXPECT_EQ(CellPixel(2, 0), TileValue(view.pTileSets[0]->GetTile(2)));
        EXPECT_EQ(CellPixel(3, 0), dwBlack) << "off the map";
        EXPECT_EQ(CellPixel(0, 1), dwBlack) << "off the map";
    }
    Detach(view);
}

// Nothing is drawn without a mode or before a viewport is set; the text screen takes the area's
// place (the viewport black without a picture) until it is ended; a duration of -1 never ends.
TEST_F(COmnaraRenderTest, TextScreenAndNothingToDraw)
{
    ActivateWithPool();
    CPlacedWed wed(UniqueTiles(8, 6));
    COmnara view;
    Attach(view, wed, 0, 0);
    EXPECT_EQ(view.Render(nullptr, 0, 0, &m_visibility), FALSE);
    view.bViewReady = FALSE;
    EXPECT_EQ(view.Render(&Mode(), 0, 0, &m_visibility), FALSE);
    view.bViewReady = TRUE;

    view.SetTextScreenText(1234, -1);
    EXPECT_EQ(view.dwTextScreenEnd, 0xFFFFFFFFu);
    EXPECT_EQ(view.strTextScreen, 1234u);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 13);
    EXPECT_EQ(view.Render(&Mode(), 0, 0, &m_visibility), 2);
    const DWORD dwBlack = Mode().ConvertToSurfaceRGB(Mode().ApplyBrightnessContrast(0));
    EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 64, 6), dwBlack);
    EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 575, 389), dwBlack);
    EXPECT_EQ(view.Render(&Mode(), 99, 0, &m_visibility), FALSE);
    view.EndTextScreen();
    EXPECT_EQ(view.bTextScreen, 0);
    EXPECT_EQ(view.Render(&Mode(), 0, 0, &m_visibility), TRUE);
    Detach(view);
}

// The viewport of a loaded area of the world fixture, drawn at the game's world time: Area A's
// own tile set under a tile map of our own. The area's tile map and layers are put back after.
class COmnaraRenderWorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Session().Set().Record("DMTXTPIC", "BMP", BmpSpec::Solid24(600, 420, 200, 100, 50).Bytes());
        // A day tile map, its night one (other tiles) and one whose name has no room for the N.
        for (const auto& w : { std::make_pair("DMNIGHT", 0), std::make_pair("DMNIGHTN", 100), std::make_pair("DMNIGHT8", 200) }) {
            WED_DESC desc = UniqueTiles(3, 2);
            desc.aOverlays[0].sTileSet = CWorldFixture::AREA_A;
            for (WORD& nTile : desc.aOverlays[0].aTileIndices) {
                nTile = static_cast<WORD>(nTile + w.second);
            }
            CWriteStream out;
            std::string sError;
            ASSERT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
            m_fx.Session().Set().Record(w.first, "WED", out.Buffer());
        }
        m_fx.Build();
        m_fx.FixClock(100000);
        ASSERT_TRUE(m_fx.StartDisplay(EVidFormat::RGB565));
        m_fx.Mode()->m_nFade = 30;
        m_pArea = m_fx.Session().Area().Load();
        ASSERT_NE(m_pArea, nullptr);
        ASSERT_NE(View().pTileSets[0], nullptr);
        // The text screen's font under its own name.
        m_sSavedFont = g_pTessel->m_sFontNames[1];
        g_pTessel->m_sFontNames[1] = "VARNEL";
    }

    void TearDown() override
    {
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
        if (g_pTessel != nullptr) {
            g_pTessel->m_sFontNames[1] = m_sSavedFont;
        }
        m_fx.StopDisplay();
        m_fx.ReleaseClock();
    }

    COmnara& View() { return m_pArea->m_cOmnara; }

    // The picture of tile nTile of the layer drawn alone with the tint, as the back surface holds
    // it (rows of 64 pixels).
    std::vector<BYTE> TilePicture(COmnTileSet& set, INT nTile, COLORREF rgbTint)
    {
        CVidMode& mode = *m_fx.Mode();
        LPDIRECTDRAWSURFACE pSurface = nullptr;
        EXPECT_TRUE(mode.CreateSurface(&pSurface, CSize(64, 64)));
        CVidTile image;
        image.SetRes(set.GetTile(nTile));
        image.SetTintColor(rgbTint);
        const RECT r = { 0, 0, 64, 64 };
        EXPECT_TRUE(image.RenderToSurface(pSurface, 0, 0, r, CVIDPALETTE_TINT));
        image.SetRes(nullptr);
        return TakeTilePicture(pSurface);
    }

    // The 64 x 64 block of the back surface at (x, y).
    static std::vector<BYTE> Block(const VidRef::Image& back, LONG x, LONG y)
    {
        std::vector<BYTE> a(size_t(64) * 64 * 2);
        for (int py = 0; py < 64; py++) {
            std::memcpy(&a[size_t(py) * 128], &back.aBytes[(size_t(y + py) * back.nWidth + x) * 2], 128);
        }
        return a;
    }

    CWorldFixture m_fx { CWorldFixture::AREA_A };
    CGameArea* m_pArea = nullptr;
    // A map without fog (never set up: every fog key 0), so that tiles show as drawn.
    CVisibilityMap m_noFog;
    CString m_sSavedFont;
};

// The frame of an animated cell at world time t: lookup[start + (t / speed) mod count] for the
// base (speed 0 counts as 1, a count of 0 as 1), lookup[start + (t / 2) mod count] for an
// overlay; frame 0 everywhere while the time stop runs.
TEST_F(COmnaraRenderWorldTest, AnimationFrameAtTheWorldTime)
{
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 5;
    base.nHeight = 1;
    base.sTileSet = CWorldFixture::AREA_A;
    base.aTileIndices = { 10, 11, 12, 13, 20, 21, 22, 23, 40 };
    base.aTiles.resize(5);
    base.aTiles[0].nFirstIndex = 0; // 4 frames, 3 ticks each
    base.aTiles[0].nFrameCount = 4;
    base.aTiles[0].nAnimationSpeed = 3;
    base.aTiles[1].nFirstIndex = 4; // 4 frames, speed 0
    base.aTiles[1].nFrameCount = 4;
    base.aTiles[1].nAnimationSpeed = 0;
    base.aTiles[2].nOverlayBits = 0x03; // overlay 1 alone
    base.aTiles[3].nFirstIndex = 8; // a count of 0
    base.aTiles[3].nFrameCount = 0;
    base.aTiles[4].nOverlayBits = 0x05; // overlay 2 alone
    WED_OVERLAY water;
    water.sTileSet = CWorldFixture::AREA_A;
    water.aTiles.resize(1);
    water.aTiles[0].nFrameCount = 4;
    water.aTileIndices = { 30, 31, 32, 33 };
    WED_OVERLAY lava = water;
    lava.aTiles[0].nFrameCount = 2;
    lava.aTileIndices = { 50, 51 };
    desc.aOverlays = { base, water, lava };
    CPlacedWed wed(desc);

    COmnara& view = View();
    CResWED* pOwnWed = view.pResWED;
    const INT nOwnX = view.nTilesX;
    const INT nOwnY = view.nTilesY;
    COmnTileSet* apOwn[5];
    std::copy(std::begin(view.pTileSets), std::end(view.pTileSets), apOwn);
    const DWORD nLocator = view.pTileSets[0]->GetTile(0)->GetID();
    COmnTileSet overlays[2];
    for (COmnTileSet& set : overlays) {
        ASSERT_TRUE(set.Load(nLocator, CResRef(CWorldFixture::AREA_A), 0, CResRef()));
    }
    view.pTileSets[1] = &overlays[0];
    view.pTileSets[2] = &overlays[1];
    view.pResWED = &wed;
    view.nTilesX = 5;
    view.nTilesY = 1;

    struct {
        DWORD nTime;
        BOOL bTimeStop;
        INT aTiles[5]; // cells 0 to 4
    } const aCases[] = {
        { 7, FALSE, { 12, 23, 33, 40, 51 } },
        { 7, TRUE, { 10, 20, 30, 40, 50 } },
        { 0, FALSE, { 10, 20, 30, 40, 50 } },
        { 12, FALSE, { 10, 20, 32, 40, 50 } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nTime) + (c.bTimeStop ? " stopped" : ""));
        m_fx.Game().m_worldTime.m_gameTime = c.nTime;
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = c.bTimeStop ? 1 : 0;
        view.rViewPort.SetRect(64, 6, 576, 390);
        view.nNewX = 0;
        view.nNewY = 0;
        view.nCurrentX = -1000;
        view.bViewReady = TRUE;
        view.bForceRedraw = TRUE;
        ASSERT_EQ(view.Render(m_fx.Mode(), 0, 9, &m_noFog), TRUE);
        const VidRef::Image back = m_fx.BackSurface();
        for (int nCell = 0; nCell < 5; nCell++) {
            COmnTileSet& set = nCell == 2 ? overlays[0] : nCell == 4 ? overlays[1] : *apOwn[0];
            EXPECT_TRUE(Block(back, 64 + nCell * 64, 6) == TilePicture(set, c.aTiles[nCell], view.rgbGlobalLighting))
                << "cell " << nCell << " tile " << c.aTiles[nCell];
        }
    }

    view.CancelRequestedTiles(view.nRequestMask);
    view.ReleaseVRamTiles();
    view.pResWED = pOwnWed;
    view.nTilesX = nOwnX;
    view.nTilesY = nOwnY;
    std::copy(std::begin(apOwn), std::end(apOwn), view.pTileSets);
}

// The world's colour mode reaches the base tiles but not the overlays, which are drawn with
// render flags 0: the same tile drawn as a base cell changes in a grey (time stop) and a warm
// world, drawn as an overlay cell it looks as in the normal world.
TEST_F(COmnaraRenderWorldTest, OverlaysKeepTheirColoursInAGreyOrWarmWorld)
{
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 2;
    base.nHeight = 1;
    base.sTileSet = CWorldFixture::AREA_A;
    base.aTileIndices = { 30 };
    base.aTiles.resize(2);
    base.aTiles[0].nFirstIndex = 0; // tile 30 as the base
    base.aTiles[0].nFrameCount = 1;
    base.aTiles[1].nOverlayBits = 0x03; // overlay 1 alone
    WED_OVERLAY water;
    water.sTileSet = CWorldFixture::AREA_A;
    water.aTiles.resize(1);
    water.aTiles[0].nFrameCount = 1;
    water.aTileIndices = { 30 }; // the same tile as the overlay's
    desc.aOverlays = { base, water };
    CPlacedWed wed(desc);

    COmnara& view = View();
    CResWED* pOwnWed = view.pResWED;
    const INT nOwnX = view.nTilesX;
    const INT nOwnY = view.nTilesY;
    COmnTileSet* apOwn[5];
    std::copy(std::begin(view.pTileSets), std::end(view.pTileSets), apOwn);
    const DWORD nLocator = view.pTileSets[0]->GetTile(0)->GetID();
    COmnTileSet overlay;
    ASSERT_TRUE(overlay.Load(nLocator, CResRef(CWorldFixture::AREA_A), 0, CResRef()));
    view.pTileSets[1] = &overlay;
    view.pResWED = &wed;
    view.nTilesX = 2;
    view.nTilesY = 1;

    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    const struct {
        const char* szWorld;
        LONG nGrey, nWarm;
    } aWorlds[] = { { "normal", 0, 0 }, { "grey", 1, 0 }, { "warm", 0, 1 } };
    std::vector<std::vector<BYTE>> aBase;
    std::vector<std::vector<BYTE>> aOverlay;
    for (const auto& w : aWorlds) {
        SCOPED_TRACE(w.szWorld);
        game.m_nTimeStopGreyTicks = w.nGrey;
        game.m_nSepiaTicks = w.nWarm;
        view.rViewPort.SetRect(64, 6, 576, 390);
        view.nNewX = 0;
        view.nNewY = 0;
        view.nCurrentX = -1000;
        view.bViewReady = TRUE;
        view.bForceRedraw = TRUE;
        ASSERT_EQ(view.Render(m_fx.Mode(), 0, 9, &m_noFog), TRUE);
        const VidRef::Image back = m_fx.BackSurface();
        aBase.push_back(Block(back, 64, 6));
        aOverlay.push_back(Block(back, 128, 6));
    }
    game.m_nTimeStopGreyTicks = 0;
    game.m_nSepiaTicks = 0;
    EXPECT_TRUE(aOverlay[0] == aBase[0]);
    EXPECT_FALSE(aBase[1] == aBase[0]);
    EXPECT_FALSE(aBase[2] == aBase[0]);
    EXPECT_TRUE(aOverlay[1] == aOverlay[0]);
    EXPECT_TRUE(aOverlay[2] == aOverlay[0]);

    view.CancelRequestedTiles(view.nRequestMask);
    view.ReleaseVRamTiles();
    view.pResWED = pOwnWed;
    view.nTilesX = nOwnX;
    view.nTilesY = nOwnY;
    std::copy(std::begin(apOwn), std::end(apOwn), view.pTileSets);
}

// The text screen takes the viewport: the picture at its top-left corner, cut to it, and the
// text as a centred label from (1, 1) inside it; the result is 2. Nothing outside the viewport
// changes. It ends at its time through AIUpdate (or stays with -1) and gives back every request
// it counted; without a picture it needs a surface of the mode.
TEST_F(COmnaraRenderWorldTest, TextScreenPictureAndLabel)
{
    COmnara& view = View();
    view.rViewPort.SetRect(64, 6, 576, 390);
    CVidMode& mode = *m_fx.Mode();
    mode.FillRect(0, RGB(10, 200, 30), 0, CRect(0, 0, 640, 480));
    const VidRef::Image before = m_fx.BackSurface();

    // The picture alone (a text reference without text), then with the text.
    view.SetTextScreen(CResRef("DMTXTPIC"), static_cast<STRREF>(-1), -1);
    ASSERT_EQ(view.Render(&mode, 0, 0, &m_noFog), 2);
    const VidRef::Image picture = m_fx.BackSurface();
    const uint32_t nPicture = picture.Get(64, 6);
    EXPECT_NE(nPicture, before.Get(64, 6));
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            const bool bInside = x >= 64 && x < 576 && y >= 6 && y < 390;
            ASSERT_EQ(picture.Get(x, y), bInside ? nPicture : before.Get(x, y)) << x << " " << y;
        }
    }

    view.SetTextScreen(CResRef("DMTXTPIC"), 5, 2000);
    EXPECT_EQ(view.dwTextScreenEnd, 102000u);
    CRes* pPicture = view.cTextScreenPicture.m_resBitmap.GetRes();
    ASSERT_NE(pPicture, nullptr);
    const LONG nRequests = pPicture->m_nRequests.load();
    ASSERT_GE(view.nTextScreenRequests, 1);
    ASSERT_EQ(view.Render(&mode, 0, 0, &m_noFog), 2);
    const VidRef::Image text = m_fx.BackSurface();
    int nLeft = 640, nRight = -1, nTop = 480, nBottom = -1;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            if (text.Get(x, y) != picture.Get(x, y)) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
                nTop = std::min(nTop, y);
                nBottom = std::max(nBottom, y);
            }
        }
    }
    ASSERT_GE(nRight, 0) << "the label drew nothing";
    EXPECT_GE(nLeft, 65);
    EXPECT_GE(nTop, 7);
    EXPECT_LT(nRight, 576);
    EXPECT_LT(nBottom, 390);
    // Centred both ways in the label (65, 7)-(576, 390).
    EXPECT_NEAR((nLeft + nRight) / 2.0, (65 + 575) / 2.0, 8.0);
    EXPECT_NEAR((nTop + nBottom) / 2.0, (7 + 389) / 2.0, 12.0);

    // The end: not at 2,000 ms, after it; every counted request given back.
    const WORD nCounted = view.nTextScreenRequests;
    m_fx.FixClock(102000);
    view.AIUpdate();
    EXPECT_TRUE(view.bTextScreen);
    m_fx.FixClock(102001);
    view.AIUpdate();
    EXPECT_FALSE(view.bTextScreen);
    EXPECT_EQ(view.nTextScreenRequests, 0);
    EXPECT_EQ(pPicture->m_nRequests.load(), nRequests - nCounted);

    // -1 stays; without a picture a surface that is not the mode's draws nothing.
    view.SetTextScreenText(5, -1);
    m_fx.FixClock(0x7FFFFFFF);
    view.AIUpdate();
    EXPECT_TRUE(view.bTextScreen);
    EXPECT_EQ(view.Render(&mode, -1, 0, &m_noFog), FALSE);
    EXPECT_EQ(view.Render(&mode, 0, 0, &m_noFog), 2);
    view.EndTextScreen();
}

// An area with night tiles swaps its tile map with the time of day: at night the day name
// followed by N is attached, the area holds it and the next frame draws its tiles; back at day
// the N is dropped. A day name of 8 characters has no room for the N: no swap.
TEST_F(COmnaraRenderWorldTest, DayAndNightTileMaps)
{
    COmnara& view = View();
    CDimm& dimm = g_pTessel->cDimm;
    COmnVRamPool& pool = m_fx.Game().m_cVRamPool;
    ASSERT_TRUE(pool.Init(m_fx.Mode()));
    // The area lets its own tile map go and takes the one named, as its loader does.
    auto attach = [&](const char* szName) {
        view.FreeWED();
        if (m_pArea->m_pResWED != nullptr) {
            m_pArea->m_pResWED->CancelRequest();
            dimm.ReleaseResObject(m_pArea->m_pResWED);
        }
        CResWED* pWed = static_cast<CResWED*>(dimm.GetResObject(CResRef(szName), CResWED::RES_TYPE));
        EXPECT_NE(pWed, nullptr) << szName;
        pWed->Request();
        m_pArea->m_pResWED = pWed;
        EXPECT_TRUE(view.AttachWED(pWed, 0x40, 1));
        view.SetVRamPool(&pool);
        EXPECT_TRUE(view.SetViewPort(RECT { 64, 6, 576, 390 }));
        view.nDayNight = 1;
        view.nLoadedDayNight = 1;
    };
    struct {
        const char* szAttached;
        BYTE nDayNight;
        const char* szShown;
        INT nTileOfCell0;
    } const aCases[] = {
        { "DMNIGHT", 1, "DMNIGHT", 0 },
        { nullptr, 2, "DMNIGHTN", 100 },
        { nullptr, 1, "DMNIGHT", 0 },
        { "DMNIGHT8", 2, "DMNIGHT8", 200 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szShown);
        if (c.szAttached != nullptr) {
            attach(c.szAttached);
        }
        view.nDayNight = c.nDayNight;
        ASSERT_EQ(view.Render(m_fx.Mode(), 0, 9, &m_noFog), TRUE);
        ASSERT_NE(view.pResWED, nullptr);
        EXPECT_EQ(view.pResWED->GetResRef(), CResRef(c.szShown));
        EXPECT_EQ(m_pArea->m_pResWED, view.pResWED);
        EXPECT_TRUE(Block(m_fx.BackSurface(), 64, 6) == TilePicture(*view.pTileSets[0], c.nTileOfCell0, view.rgbGlobalLighting));
    }
    EXPECT_EQ(view.nLoadedDayNight, 1);
    view.FreeWED();
    pool.Destroy();
}
