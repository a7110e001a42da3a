// The area viewport with a WED: attaching and detaching it with its tile layers, the viewport
// rectangle, and the walls stamped out of sprites drawn through the FX surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "COmnTileSet.h"
#include "CResVRamTile.h"
#include "COmnVRamPool.h"
#include "CVidCell.h"
#include "COmnara.h"
#include "CResWED.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidOmn.h"
#include "CWedWriter.h"
#include "TisBuilder.h"
#include "TsAssert.h"
#include "stream/CWriteStream.h"

namespace {

std::vector<BYTE> WriteWed(const WED_DESC& desc)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

WED_OVERLAY Overlay(WORD w, WORD h, const char* szTileSet)
{
    WED_OVERLAY o;
    o.nWidth = w;
    o.nHeight = h;
    o.sTileSet = szTileSet;
    o.aTiles.resize(static_cast<size_t>(w) * h);
    o.aTileIndices.assign(static_cast<size_t>(w) * h, 0);
    return o;
}

WED_POLYGON Square(WORD l, WORD t, WORD r, WORD b, BYTE nFlags)
{
    WED_POLYGON p;
    p.nFlags = nFlags;
    p.aVertices = { { l, t }, { r, t }, { r, b }, { l, b } };
    return p;
}

// A square whose first two vertices are only its base line from (x1, y1) to (x2, y2).
WED_POLYGON WithBaseLine(WORD l, WORD t, WORD r, WORD b, WORD x1, WORD y1, WORD x2, WORD y2)
{
    WED_POLYGON p = Square(l, t, r, b, COmnara::WALL_BASELINE | COmnara::WALL_BASELINE_ONLY);
    p.aVertices.insert(p.aVertices.begin(), { { x1, y1 }, { x2, y2 } });
    return p;
}

TisTile Tile(uint32_t nSeed) { return TisBuilder::Seeded(nSeed); }

std::vector<BYTE> Tiles(int n)
{
    TisBuilder tis;
    for (int i = 0; i < n; i++) {
        tis.Add(Tile(static_cast<uint32_t>(i + 1)));
    }
    return tis.File();
}

// "AREA A": 32 x 24 tiles over the tile set DMTA (12 tiles), a water overlay DMTW (3 tiles, rain
// set DMTWR of 3), an overlay whose tile set is missing, one 81 tiles wide, and six walls.
// "AREAB": overlay 0 of 81 x 10 tiles. "AREAC": overlay 1 has no rain tile set.
// A WED object of its own, not bound to a key entry: it names its loose file itself, as a tile does.
class CLooseWED : public CResWED {
public:
    explicit CLooseWED(const char* szName)
        : m_name(szName)
    {
    }
    CResRef GetResRef() const override { return m_name; }
    WORD GetType() const override { return CResWED::RES_TYPE; }
    CResRef m_name;
};

class COmnaraWED : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        WED_DESC a;
        a.aOverlays = { Overlay(32, 24, "DMTA"), Overlay(1, 1, "DMTW"), Overlay(1, 1, "NOSUCH"), Overlay(81, 1, "DMTW") };
        a.aWallPolygons = {
            WithBaseLine(100, 200, 300, 300, 100, 300, 300, 300), // 0: horizontal base line at y 300
            WithBaseLine(450, 100, 550, 300, 500, 300, 500, 100), // 1: vertical base line
            Square(700, 100, 800, 200, 0), // 2: no base line
            Square(900, 100, 1000, 200, COmnara::WALL_INACTIVE), // 3: inactive
            WithBaseLine(1100, 100, 1300, 300, 1300, 300, 1100, 100), // 4: sloped base line
        };
        WED_POLYGON two; // 5: a wall of two vertices
        two.aVertices = { { 1500, 100 }, { 1600, 200 } };
        a.aWallPolygons.push_back(two);
        ServeFile("AREAA.WED", WriteWed(a));
        WED_DESC b;
        b.aOverlays = { Overlay(81, 10, "DMTA") };
        ServeFile("AREAB.WED", WriteWed(b));
        WED_DESC c;
        c.aOverlays = { Overlay(32, 24, "DMTA"), Overlay(1, 1, "DMTA") };
        ServeFile("AREAC.WED", WriteWed(c));
        ServeFile("DMTA.TIS", Tiles(12));
        ServeFile("DMTW.TIS", Tiles(3));
        ServeFile("DMTWR.TIS", Tiles(3));
    }
    void TearDown() override
    {
        for (CResWED* p : m_aWeds) {
            delete p;
        }
        CSpriteFixture::TearDown();
    }
    // A WED object of its own for the loose file NAME.WED.
    CResWED* Wed(const char* szName)
    {
        CResWED* p = new CLooseWED(szName);
        m_aWeds.push_back(p);
        p->SetID(m_pTessel->cDimm.GetResID(CResRef(szName), CResWED::RES_TYPE));
        return p;
    }
    std::vector<CResWED*> m_aWeds;
};

TEST_F(COmnaraWED, AttachLoadsTheLayersAndFreeLetsThemGo)
{
    struct Case {
        const char* szWed;
        WORD wFlags;
        BOOL bResult;
        INT nTilesX, nTilesY;
        INT aLayerTiles[5];
        BOOL bSecondary; // layer 1's tiles have rain tiles
    };
    const Case aCases[] = {
        { "AREAA", 0, TRUE, 32, 24, { 12, 3, 0, 0, 0 }, FALSE },
        // Weather: overlays take their rain tile sets; a missing overlay tile set stays empty.
        { "AREAA", COmnara::AREA_WEATHER, TRUE, 32, 24, { 12, 3, 0, 0, 0 }, TRUE },
        // Overlay 0 beyond the largest area: refused before anything walks it.
        { "AREAB", 0, FALSE, 0, 0, { 0, 0, 0, 0, 0 }, FALSE },
        // Weather and no rain tile set: the layer has no tiles.
        { "AREAC", COmnara::AREA_WEATHER, TRUE, 32, 24, { 12, 0, 0, 0, 0 }, FALSE },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWed);
        COmnara view;
        CResWED* pWed = Wed(c.szWed);
        EXPECT_EQ(view.AttachWED(pWed, c.wFlags, 1), c.bResult);
        EXPECT_TRUE(view.bWEDAttached);
        EXPECT_EQ(view.pResWED, pWed);
        EXPECT_EQ(view.wAreaFlags, c.wFlags);
        EXPECT_EQ(view.nTilesX, c.nTilesX);
        EXPECT_EQ(view.nTilesY, c.nTilesY);
        EXPECT_EQ(view.nAreaX, c.nTilesX * 64);
        EXPECT_EQ(view.nAreaY, c.nTilesY * 64);
        for (int n = 0; n < 5 && c.bResult; n++) {
            ASSERT_NE(view.pTileSets[n], nullptr);
            EXPECT_EQ(view.pTileSets[n]->nTiles, c.aLayerTiles[n]) << n;
        }
        if (c.aLayerTiles[1] > 0) {
            EXPECT_EQ(view.pTileSets[1]->pTiles[0]->pSecondary != nullptr, c.bSecondary);
        }
        EXPECT_EQ(pWed->GetDemands(), 1);

        COmnVRamPool pool;
        EXPECT_FALSE(view.SetVRamPool(nullptr));
        EXPECT_TRUE(view.SetVRamPool(&pool));
        for (int n = 0; n < 5 && c.bResult; n++) {
            EXPECT_EQ(view.pTileSets[n]->pVRamPool, &pool);
        }

        EXPECT_TRUE(view.FreeWED());
        EXPECT_FALSE(view.bWEDAttached);
        EXPECT_FALSE(view.bViewReady);
        EXPECT_EQ(view.nTilesX, 0);
        EXPECT_EQ(pWed->GetDemands(), 0);
        for (COmnTileSet* pSet : view.pTileSets) {
            EXPECT_EQ(pSet, nullptr);
        }
        EXPECT_FALSE(view.FreeWED());
    }
}

TEST_F(COmnaraWED, SetViewPortResetsTheViewAndRequestsAMargin)
{
    COmnara view;
    ASSERT_TRUE(view.AttachWED(Wed("AREAA"), 0, 1));
    view.SetViewPosition(300, 300, TRUE);
    view.bForceRedraw = FALSE;
    ASSERT_TRUE(view.SetViewPort(CRect(64, 6, 576, 390)));
    EXPECT_EQ(view.rViewPort, CRect(64, 6, 576, 390));
    EXPECT_EQ(view.nVisibleTilesX, 9);
    EXPECT_EQ(view.nVisibleTilesY, 7);
    EXPECT_EQ(CPoint(view.nNewX, view.nNewY), CPoint(0, 0));
    EXPECT_EQ(CPoint(view.nScrollX, view.nScrollY), CPoint(0, 0));
    EXPECT_EQ(CPoint(view.nFirstTileX, view.nFirstTileY), CPoint(0, 0));
    EXPECT_EQ(view.rVRamTiles, CRect(-1, -1, -1, -1));
    // No display with more than 100 VRAM tiles here: the visible tiles with a margin of 3.
    EXPECT_EQ(view.rRequestedTiles, CRect(-3, -3, 11, 9));
    EXPECT_TRUE(view.bForceRedraw);
    EXPECT_TRUE(view.bViewReady);
    EXPECT_TRUE(view.bViewPortChanged);

    // Moving the viewport keeps the area where it was on the screen.
    view.nCurrentX = 200;
    view.nCurrentY = 100;
    view.ptScrollDest = CPoint(400, 300);
    EXPECT_TRUE(view.MoveViewPort(CRect(0, 0, 576, 390)));
    EXPECT_EQ(CPoint(view.nNewX, view.nNewY), CPoint(136, 94));
    EXPECT_EQ(view.ptScrollDest, CPoint(336, 294));
}

TEST_F(COmnaraWED, WallsHideSpritesBehindThem)
{
    Activate(EVidFormat::RGB565);
    COmnara view;
    ASSERT_TRUE(view.AttachWED(Wed("AREAA"), 0, 1));
    view.rViewPort = CRect(0, 0, 640, 480);

    struct Case {
        const char* szWhat;
        CRect rSprite; // area rectangle, at most 256 x 256
        CPoint pt; // where the sprite stands
        DWORD dwFlags;
        BOOL bFilled;
    };
    const Case aCases[] = {
        { "on a horizontal base line", CRect(100, 100, 300, 300), CPoint(200, 300), 0, FALSE },
        { "one pixel above it", CRect(100, 100, 300, 300), CPoint(200, 299), 0, TRUE },
        { "0x400 leaves base-line walls out", CRect(100, 100, 300, 300), CPoint(200, 299), COmnara::FX_NOWALLBASELINE, FALSE },
        { "vertical base line", CRect(400, 100, 600, 300), CPoint(480, 150), 0, FALSE },
        { "vertical base line, other side", CRect(400, 100, 600, 300), CPoint(520, 150), 0, FALSE },
        { "no base line", CRect(650, 50, 850, 250), CPoint(750, 300), 0, TRUE },
        { "no base line with 0x400", CRect(650, 50, 850, 250), CPoint(750, 300), COmnara::FX_NOWALLBASELINE, TRUE },
        { "inactive", CRect(850, 50, 1050, 250), CPoint(950, 300), 0, FALSE },
        { "sloped, behind", CRect(1100, 100, 1300, 300), CPoint(1200, 150), 0, TRUE },
        { "sloped, on the line", CRect(1100, 100, 1300, 300), CPoint(1200, 200), 0, TRUE },
        { "sloped, in front", CRect(1100, 100, 1300, 300), CPoint(1200, 250), 0, FALSE },
        { "two vertices", CRect(1450, 50, 1650, 250), CPoint(1550, 300), 0, FALSE },
        { "no wall under the sprite", CRect(100, 900, 300, 1100), CPoint(200, 950), 0, FALSE },
    };
    for (const Case& c : aCases) {
        RECT rFx = { 0, 0, c.rSprite.Width(), c.rSprite.Height() };
        const CPoint centre(0, 0);
        ASSERT_TRUE(view.FXPrep(&rFx, CVIDCELL_FXPREP_CLEARFILL, 0, &c.pt, &centre)) << c.szWhat;
        ASSERT_TRUE(view.FXLock(&rFx, 0)) << c.szWhat;
        EXPECT_EQ(view.FXRenderClippingPolys(c.pt.x, c.pt.y, 0, &centre, &c.rSprite, 0, c.dwFlags), c.bFilled)
            << c.szWhat;
        view.FXUnlock(0, nullptr, nullptr);
    }

    // A filled wall is the transparent colour in the FX surface: prepared with a pattern, the
    // wall's square (700..800 x 100..200) is keyed out of a sprite at (650, 50).
    const CRect rSprite(650, 50, 850, 250);
    RECT rFx = { 0, 0, 200, 200 };
    const CPoint pt(750, 300);
    const CPoint centre(0, 0);
    ASSERT_TRUE(view.FXPrep(&rFx, 0, 0, &pt, &centre));
    ASSERT_TRUE(view.FXLock(&rFx, 0));
    const DWORD dwKey = Mode().ConvertToSurfaceRGB(Mode().GetTransparentColor());
    auto pixel = [&](int x, int y) {
        const BYTE* p = static_cast<const BYTE*>(view.GetFXSurfacePtr()) + y * view.GetFXSurfacePitch() + x * 2;
        return static_cast<DWORD>(p[0] | (p[1] << 8));
    };
    for (int y = 0; y < 200; y++) {
        BYTE* pRow = static_cast<BYTE*>(view.GetFXSurfacePtr()) + y * view.GetFXSurfacePitch();
        for (int x = 0; x < 400; x++) {
            pRow[x] = 0x11;
        }
    }
    EXPECT_TRUE(view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rSprite, 0, 0));
    EXPECT_EQ(pixel(100, 100), dwKey); // area (750, 150): inside the wall
    EXPECT_EQ(pixel(10, 10), 0x1111u); // area (660, 60): outside
    view.FXUnlock(0, nullptr, nullptr);

    // Faded to black, nothing is drawn and the answer is TRUE.
    Mode().m_nFade = 0;
    EXPECT_TRUE(view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rSprite, 0, 0));
    EXPECT_TRUE(view.BltFromFX(1, &rFx, 0, 0, 0, 0, 0));
    Mode().m_nFade = CVidMode::FADE_MAXIMUM.load();
    Deactivate();
}

TEST_F(COmnaraWED, FXHelpersRefuseBadSurfaces)
{
    Activate(EVidFormat::RGB565);
    COmnara view;
    view.rViewPort = CRect(0, 0, 640, 480);
    RECT rFx = { 0, 0, 32, 32 };
    const CPoint pt(10, 10);
    EXPECT_FALSE(view.FXPrep(&rFx, CVIDCELL_FXPREP_COPYFROMBACK, -1, &pt, &pt));
    EXPECT_DEATH(view.BltFromFX(1, &rFx, 0, 0, 0, 0, 0), "COmnara_FX.cpp");
    EXPECT_FALSE(view.FXRenderClippingPolys(0, 0, 0, &pt, &rFx, 0, 0)); // no WED
    EXPECT_FALSE(view.DrawLines(nullptr, 3, rFx, 0xFFFFFF));
    const CPoint aOne[] = { CPoint(1, 1) };
    EXPECT_FALSE(view.DrawLines(aOne, 1, rFx, 0xFFFFFF));
    Deactivate();
}

} // namespace
