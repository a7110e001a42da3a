// COmnara's drawing of the ground: the layout of a frame (first tile, offsets, tiles drawn) and
// the two working sets it keeps (VRAM uses and requests) at several view positions, the cells
// drawn against a naive picture, a lighting change drawing every tile again, and the text screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CKeyTable.h"
#include "COmnTileSet.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CResVRamTile.h"
#include "CResWED.h"
#include "CSpriteFixture.h"
#include "CVidPalette.h"
#include "CVisibilityMap.h"
#include "CWedWriter.h"
#include "TisBuilder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD LOOSE = KEYTABLE_LOOSE_FILE_ID(0);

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
        ASSERT_TRUE(view.pTileSets[0]->Load(LOOSE, CResRef("DMAREA"), 0, CResRef()));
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
