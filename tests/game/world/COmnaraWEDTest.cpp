// The area viewport with a WED: attaching and detaching it with its tile layers, the viewport
// rectangle, and the walls stamped out of sprites drawn through the FX surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "BamBuilder.h"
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

WED_POLYGON OmnaraWEDSquare(WORD l, WORD t, WORD r, WORD b, BYTE nFlags)
{
    WED_POLYGON p;
    p.nFlags = nFlags;
    p.aVertices = { { l, t }, { r, t }, { r, b }, { l, b } };
    return p;
}

// A square whose first two vertices are only its base line from (x1, y1) to (x2, y2).
WED_POLYGON WithBaseLine(WORD l, WORD t, WORD r, WORD b, WORD x1, WORD y1, WORD x2, WORD y2)
{
    WED_POLYGON p = OmnaraWEDSquare(l, t, r, b, COmnara::WALL_BASELINE | COmnara::WALL_BASELINE_ONLY);
    p.aVertices.insert(p.aVertices.begin(), { { x1, y1 }, { x2, y2 } });
    return p;
}

std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

TisTile Tile(uint32_t nSeed) { return TisBuilder::Seeded(nSeed); }

std::vector<BYTE> OmnaraWEDTiles(int n)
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
            OmnaraWEDSquare(700, 100, 800, 200, 0), // 2: no base line
            OmnaraWEDSquare(900, 100, 1000, 200, COmnara::WALL_INACTIVE), // 3: inactive
            WithBaseLine(1100, 100, 1300, 300, 1300, 300, 1100, 100), // 4: sloped base line
        };
        WED_POLYGON two; // 5: a wall of two vertices
        two.aVertices = { { 1500, 100 }, { 1600, 200 } };
        a.aWallPolygons.push_back(two);
        a.aWallPolygons.push_back(WithBaseLine(0, 60, 100, 200, 0, 100, 100, 200)); // 6: base line (0, 100)-(100, 200)
        ServeFile("AREAA.WED", WriteWed(a));
        // "AREAG": the 4 x 4 wall groups given by hand. Polygon 0 (600..700 x 470..500) is listed
        // only in cell (1, 1); polygon 1 (630..650 x 100..140) in cells (0, 0) and (1, 0).
        WED_DESC g;
        g.aOverlays = { Overlay(32, 24, "DMTA") };
        g.aWallPolygons = { OmnaraWEDSquare(600, 470, 700, 500, 0), OmnaraWEDSquare(630, 100, 650, 140, 0) };
        g.bDeriveWallGroups = false;
        g.aWallGroups.assign(16, { 0, 0 });
        g.aWallGroups[0] = { 0, 1 };
        g.aWallGroups[1] = { 1, 1 };
        g.aWallGroups[5] = { 2, 1 };
        g.aPolygonIndices = { 1, 1, 0 };
        ServeFile("AREAG.WED", WriteWed(g));
        WED_DESC d;
        d.aOverlays = { Overlay(32, 24, "NOSUCH") };
        ServeFile("AREAD.WED", WriteWed(d));
        ServeBam("DMSPRITE", BamBuilder::Sprite());
        WED_DESC b;
        b.aOverlays = { Overlay(81, 10, "DMTA") };
        ServeFile("AREAB.WED", WriteWed(b));
        WED_DESC c;
        c.aOverlays = { Overlay(32, 24, "DMTA"), Overlay(1, 1, "DMTA") };
        ServeFile("AREAC.WED", WriteWed(c));
        ServeFile("DMTA.TIS", OmnaraWEDTiles(12));
        ServeFile("DMTW.TIS", OmnaraWEDTiles(3));
        ServeFile("DMTWR.TIS", OmnaraWEDTiles(3));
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

    // Moving the viewport from RECT_1 to the whole screen keeps the area where it was on the
    // screen: the layout position and the destination move by the edges' change (-64, -6).
    view.nCurrentX = 300;
    view.nCurrentY = 200;
    view.ptScrollDest = CPoint(500, 400);
    EXPECT_TRUE(view.MoveViewPort(CRect(0, 0, 639, 479)));
    EXPECT_EQ(CPoint(view.nNewX, view.nNewY), CPoint(236, 194));
    EXPECT_EQ(view.ptScrollDest, CPoint(436, 394));
    EXPECT_EQ(view.rViewPort, CRect(0, 0, 639, 479));
}

// A display with more than 100 VRAM tile surfaces has the whole map requested; with 100 the
// visible tiles and a margin of 3.
TEST_F(COmnaraWED, SetViewPortRequestsByTheDisplaysTileSurfaces)
{
    Activate(EVidFormat::RGB565);
    const INT nSaved = Mode().m_nVRamSurfaces;
    struct Case {
        INT nSurfaces;
        CRect rRequested;
    };
    const Case aCases[] = { { 4800, CRect(0, 0, 32, 24) }, { 100, CRect(-3, -3, 11, 9) } };
    for (const Case& c : aCases) {
        Mode().m_nVRamSurfaces = c.nSurfaces;
        COmnara view;
        view.pVidMode = &Mode();
        ASSERT_TRUE(view.AttachWED(Wed("AREAA"), 0, 1));
        ASSERT_TRUE(view.SetViewPort(CRect(64, 6, 576, 390)));
        EXPECT_EQ(Text(view.rRequestedTiles), Text(c.rRequested)) << c.nSurfaces;
        EXPECT_EQ(CSize(view.nVisibleTilesX, view.nVisibleTilesY), CSize(9, 7));
        // The tiles of the requested cells carry requests.
        EXPECT_GT(view.pTileSets[0]->pTiles[0]->m_nRequests.load(), 0);
        view.FreeWED();
        EXPECT_EQ(view.pTileSets[0], nullptr);
    }
    Mode().m_nVRamSurfaces = nSaved;
    Deactivate();
}

// Precaching reads the tiles once (demanded and released at once): the secondary (rain) tile
// where it is night in a night-tiles area or it rains, nothing in a session. Without a game the
// share is 100 % and the time of day 0 (night).
TEST_F(COmnaraWED, PrecacheTouchesTheTileOrItsSecondary)
{
    struct Case {
        const char* szWhat;
        WORD wFlags;
        INT nRainLevel;
        BOOL bSession;
        BOOL bPrimary, bSecondary; // layer 1's tile 0 and its rain tile read
    };
    const Case aCases[] = {
        { "day, dry", COmnara::AREA_WEATHER, 0, FALSE, TRUE, FALSE },
        { "night in a night-tiles area", COmnara::AREA_WEATHER | COmnara::AREA_NIGHTTILES, 0, FALSE, FALSE, TRUE },
        { "rain", COmnara::AREA_WEATHER, 2, FALSE, FALSE, TRUE },
        { "in a session", COmnara::AREA_WEATHER | COmnara::AREA_NIGHTTILES, 0, TRUE, FALSE, FALSE },
    };
    for (const Case& c : aCases) {
        COmnara view;
        ASSERT_TRUE(view.AttachWED(Wed("AREAA"), c.wFlags, 1));
        view.nRainLevel = c.nRainLevel;
        CResVRamTile* pTile = view.pTileSets[1]->pTiles[0];
        ASSERT_NE(pTile->pSecondary, nullptr);
        pTile->Dump(TRUE);
        pTile->pSecondary->Dump(TRUE);
        m_pTessel->cNetwork.m_bSessionOpen = c.bSession;
        view.PrecacheTiles();
        m_pTessel->cNetwork.m_bSessionOpen = FALSE;
        EXPECT_EQ(pTile->m_nResSizeActual != 0, c.bPrimary) << c.szWhat;
        EXPECT_EQ(pTile->pSecondary->m_nResSizeActual != 0, c.bSecondary) << c.szWhat;
        EXPECT_EQ(pTile->GetDemands(), 0) << c.szWhat;
        EXPECT_EQ(pTile->pSecondary->GetDemands(), 0) << c.szWhat;
        view.FreeWED();
    }
}

TEST_F(COmnaraWED, AttachWithoutAWedOrItsBaseTileSetStops)
{
    COmnara view;
    EXPECT_DEATH(view.AttachWED(nullptr, 0, 1), "COmnara.cpp");
    EXPECT_DEATH(view.AttachWED(Wed("AREAD"), 0, 1), "Tile set NOSUCH not found");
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
        // Base line (0, 100)-(100, 200): d = 0 on it hides, below it (in front) not, above it does.
        { "on a sloped line, d = 0", CRect(0, 60, 100, 200), CPoint(50, 150), 0, TRUE },
        { "below a sloped line", CRect(0, 60, 100, 200), CPoint(50, 151), 0, FALSE },
        { "above a sloped line", CRect(0, 60, 100, 200), CPoint(50, 149), 0, TRUE },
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

// Area A has 4 x 4 wall groups of 640 x 480; only the cells under the sprite's rectangle are
// searched, and a wall listed in two of them is filled (once).
TEST_F(COmnaraWED, OnlyTheWallGroupsUnderTheSpriteAreSearched)
{
    DWORD nColumns = 0;
    DWORD nRows = 0;
    GetWedWallGroupGrid(2048, 1536, nColumns, nRows);
    EXPECT_EQ(CSize(static_cast<LONG>(nColumns), static_cast<LONG>(nRows)), CSize(4, 4));

    Activate(EVidFormat::RGB565);
    COmnara view;
    ASSERT_TRUE(view.AttachWED(Wed("AREAG"), 0, 1));
    view.rViewPort = CRect(0, 0, 640, 480);
    struct Case {
        const char* szWhat;
        CRect rSprite;
        BOOL bFilled;
    };
    const Case aCases[] = {
        { "cells (0..1) x (0..1) reach cell (1, 1)", CRect(600, 470, 700, 500), TRUE },
        { "row 0 only: polygon 0 is not listed there", CRect(600, 400, 700, 479), FALSE },
        { "a wall listed in two cells", CRect(600, 90, 700, 150), TRUE },
        { "column 0 only", CRect(500, 90, 639, 150), TRUE },
    };
    const CPoint centre(0, 0);
    for (const Case& c : aCases) {
        RECT rFx = { 0, 0, c.rSprite.Width(), c.rSprite.Height() };
        const CPoint pt(c.rSprite.left, c.rSprite.bottom + 100); // in front of nothing: no base lines
        ASSERT_TRUE(view.FXPrep(&rFx, CVIDCELL_FXPREP_CLEARFILL, 0, &pt, &centre)) << c.szWhat;
        ASSERT_TRUE(view.FXLock(&rFx, 0)) << c.szWhat;
        EXPECT_EQ(view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &c.rSprite, 0, 0), c.bFilled) << c.szWhat;
        view.FXUnlock(0, nullptr, nullptr);
    }
    Deactivate();
}

// A sprite's tint in a grey world: (r + g + b) >> 2 in every channel, through the fade, unless
// the sprite keeps its colours (0x800); the cell's own tint is put back afterwards. Each result
// equals the video layer's drawing with that tint set by hand.
TEST_F(COmnaraWED, FXRenderGreysTheTint)
{
    Activate(EVidFormat::RGB565);
    // The grey world is the game's: the viewport of an area of a game of the test's own.
    COmnGame game;
    CGameArea area(0);
    area.m_pGame = &game;
    COmnara& view = area.m_cOmnara;
    view.pArea = &area;
    view.rViewPort = CRect(0, 0, 640, 480);
    CVidCell cell(CResRef("DMSPRITE"), FALSE);
    CSize size;
    CPoint ptCentre;
    ASSERT_TRUE(cell.GetCurrentFrameSize(size, FALSE));
    ASSERT_TRUE(cell.GetCurrentCenterPoint(ptCentre, FALSE));
    RECT rFx = { 0, 0, size.cx, size.cy };
    const CPoint pos(100, 100);
    const COLORREF rgbTint = RGB(200, 100, 60);
    // The FX picture of the cell, drawn by fnDraw.
    auto picture = [&](const std::function<void()>& fnDraw) {
        EXPECT_TRUE(view.FXPrep(&rFx, CVIDCELL_FXPREP_CLEARFILL, 0, &pos, &ptCentre));
        EXPECT_TRUE(view.FXLock(&rFx, 0));
        fnDraw();
        std::vector<BYTE> a;
        const BYTE* p = static_cast<const BYTE*>(view.GetFXSurfacePtr());
        for (LONG y = 0; y < size.cy; y++) {
            a.insert(a.end(), p + y * view.GetFXSurfacePitch(), p + y * view.GetFXSurfacePitch() + size.cx * 2);
        }
        view.FXUnlock(0, nullptr, nullptr);
        return a;
    };
    struct Case {
        const char* szWhat;
        BOOL bGrey;
        DWORD dwFlags;
        BYTE nFade;
        COLORREF rgbExpected;
        DWORD dwExpectedFlags;
    };
    const Case aCases[] = {
        { "grey world", TRUE, 0, 30, RGB(90, 90, 90), COmnara::FX_GREY | COmnara::FX_TINT },
        { "grey world, faded to half", TRUE, 0, 15, RGB(45, 45, 45), COmnara::FX_GREY | COmnara::FX_TINT },
        { "grey world, keeps its colours", TRUE, COmnara::FX_KEEPGREY, 30, rgbTint,
            COmnara::FX_KEEPGREY | COmnara::FX_TINT },
        { "normal world", FALSE, 0, 30, rgbTint, COmnara::FX_TINT },
    };
    std::vector<std::vector<BYTE>> aPictures;
    for (const Case& c : aCases) {
        game.m_nTimeStopGreyTicks = c.bGrey ? 1 : 0;
        Mode().m_nFade = c.nFade;
        cell.SetTintColor(rgbTint);
        const std::vector<BYTE> viaView
            = picture([&] { EXPECT_TRUE(view.FXRender(&cell, ptCentre.x, ptCentre.y, c.dwFlags, 0)); });
        EXPECT_EQ(cell.GetTintColor(), rgbTint) << c.szWhat;
        cell.SetTintColor(c.rgbExpected);
        const std::vector<BYTE> byHand
            = picture([&] { Mode().FXRenderCell(&cell, ptCentre.x, ptCentre.y, c.dwExpectedFlags, 0); });
        EXPECT_EQ(viaView, byHand) << c.szWhat;
        aPictures.push_back(viaView);
    }
    game.m_nTimeStopGreyTicks = 0;
    EXPECT_NE(aPictures[0], aPictures[2]);
    EXPECT_NE(aPictures[0], aPictures[1]);

    // Faded to black: FXRender and BltFromFX answer TRUE and draw nothing.
    Mode().m_nFade = 0;
    cell.SetTintColor(rgbTint);
    const std::vector<BYTE> blank = picture([] {});
    EXPECT_EQ(picture([&] { EXPECT_TRUE(view.FXRender(&cell, ptCentre.x, ptCentre.y, 0, 0)); }), blank);
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_GRADIENT);
    const std::vector<BYTE> back = Surface(CVIDOMN_SURFACE_BACK);
    EXPECT_TRUE(view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, 100, 100, ptCentre.x, ptCentre.y, 0));
    EXPECT_EQ(Surface(CVIDOMN_SURFACE_BACK), back);
    Mode().m_nFade = CVidMode::FADE_MAXIMUM.load();
    Deactivate();
}

namespace {

// The bounding box (inclusive) of the back surface's pixels that are not 0, at 16 bits.
CRect DrawnBox(const std::vector<BYTE>& a, LONG nWidth, LONG nHeight)
{
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (LONG y = 0; y < nHeight; y++) {
        for (LONG x = 0; x < nWidth; x++) {
            const size_t i = (static_cast<size_t>(y) * nWidth + x) * 2;
            if (a[i] != 0 || a[i + 1] != 0) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x);
                r.bottom = std::max<LONG>(r.bottom, y);
            }
        }
    }
    return r;
}

} // namespace

// Outlines and fills in area coordinates land at the screen point of the frame's layout, inside
// the viewport (its last column and row included).
TEST_F(COmnaraWED, OutlinesAndFillsAreMovedToTheScreenAndClipped)
{
    Activate(EVidFormat::RGB565);
    COmnara view;
    view.rViewPort = CRect(64, 6, 576, 390);
    const LONG w = SurfaceWidth(CVIDOMN_SURFACE_BACK);
    const LONG h = SurfaceHeight(CVIDOMN_SURFACE_BACK);
    struct Case {
        CRect rArea;
        CRect rDrawn; // inclusive
    };
    const Case aCases[] = {
        { CRect(10, 10, 50, 30), CRect(74, 16, 114, 36) },
        { CRect(100, 100, 600, 300), CRect(164, 106, 575, 306) }, // right edge beyond the viewport
        { CRect(100, 300, 200, 500), CRect(164, 306, 264, 389) }, // bottom edge beyond it
    };
    for (const Case& c : aCases) {
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        view.DrawRect(c.rArea, RGB(255, 255, 255));
        EXPECT_EQ(Text(DrawnBox(Surface(CVIDOMN_SURFACE_BACK), w, h)), Text(c.rDrawn)) << Text(c.rArea);
    }

    // A door of 600 x 300 from (20, 20): its part in view (20..511 x 20..320) filled piece by piece
    // of 256 x 256 through the FX surface, without a seam, nothing outside the viewport.
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
    const CPoint aDoor[] = { CPoint(20, 20), CPoint(620, 20), CPoint(620, 320), CPoint(20, 320) };
    EXPECT_TRUE(view.DrawPolygon(aDoor, 4, CRect(20, 20, 620, 320), RGB(255, 255, 255)));
    const std::vector<BYTE>& a = Surface(CVIDOMN_SURFACE_BACK);
    EXPECT_EQ(Text(DrawnBox(a, w, h)), Text(CRect(84, 26, 575, 326)));
    int nHoles = 0;
    for (LONG y = 28; y < 325; y++) {
        for (LONG x = 86; x < 574; x++) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 2;
            nHoles += (a[i] == 0 && a[i + 1] == 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(nHoles, 0);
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
