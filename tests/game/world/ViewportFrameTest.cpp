// Whole frames of an area viewport against the naive reference: DMSMALL (shared tiles, an animated
// cell, the pond overlay under stencilled shore cells, water cells without base tile, a black
// cell, a fog band, three walls, one with a base line) with sprites behind and before its walls,
// drawn at several views, world times, lightings and colour modes in every pixel format. Each
// whole back surface must equal the reference, drawn once, drawn again from the tiles' VRAM copies,
// and drawn with a pool of two slots (nearly every tile through the scratch surface).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTavrelTessel.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "VidRefViewport.h"
#include "afx/CSingleLock.h"

namespace {

const DWORD GREY = COmnara::FX_GREY;
const DWORD WARM = COmnara::FX_WARM;
const COLORREF SPRITE_TINT = RGB(220, 200, 180);
// A view past DMSMALL's far corner (768 x 640): clamped to the area's size less the viewport's.
const int FAR = 5000;

// A frame: the view asked for, the world time, the world's colour mode and the time of day's tint.
struct FrameCase {
    const char* szName;
    int x, y;
    DWORD nTime;
    DWORD dwColourMode;
    COLORREF rgbDay;
};

// A sprite of the frames: where it stands and its render flags.
struct SpriteCase {
    CPoint pt;
    DWORD dwFlags;
};

// The sprites of every frame (those out of view are cut away).
const SpriteCase SPRITES[] = {
    { CPoint(140, 180), 0 }, // partly behind the block (a wall without base line)
    { CPoint(500, 120), 0 }, // over the slanted wall of the simple filler, across the right edge at view (0, 0)
    { CPoint(600, 470), 0 }, // behind the base line (480) of the third wall: hidden where it covers it
    { CPoint(650, 500), 0 }, // in front of that base line: drawn over the wall
    { CPoint(560, 470), COmnara::FX_NOWALLBASELINE }, // behind it, but walls with a base line left out
    { CPoint(300, 300), COmnara::FX_KEEPGREY }, // on the pond's shore, keeps its colours in a grey world
};

// What the viewport's FX render does to a sprite's flags and tint in the world's colour mode.
void SpriteColours(DWORD dwColourMode, DWORD& dwFlags, COLORREF& rgbTint)
{
    rgbTint = SPRITE_TINT;
    if (dwColourMode == GREY && (dwFlags & COmnara::FX_KEEPGREY) == 0) {
        dwFlags |= GREY;
    } else if (dwColourMode == WARM && (dwFlags & COmnara::FX_KEEPWARM) == 0) {
        dwFlags |= WARM;
    }
    if ((dwFlags & GREY) != 0) {
        const BYTE v = static_cast<BYTE>((GetRValue(SPRITE_TINT) + GetGValue(SPRITE_TINT) + GetBValue(SPRITE_TINT)) >> 2);
        rgbTint = RGB(v, v, v);
    }
    dwFlags |= COmnara::FX_TINT;
}

class ViewportFrameTest : public ::testing::Test {
protected:
    // Brings the display up in the format with the fog pieces and the game's tile pool.
    void StartDisplay(CWorldFixture& fx, CGameArea& area, EVidFormat eFormat)
    {
        ASSERT_TRUE(fx.StartDisplay(eFormat));
        fx.Mode()->LoadVisibilityCells(CString("FOGOWAR"));
        ASSERT_TRUE(fx.Game().m_cVRamPool.Init(fx.Mode()));
        ASSERT_GT(fx.Game().m_cVRamPool.nSlots, 2);
        area.m_cOmnara.bForceRedraw = TRUE;
    }

    // Gives every tile slot back before the display goes.
    void StopDisplay(CWorldFixture& fx, CGameArea& area)
    {
        area.m_cOmnara.ReleaseVRamTiles();
        fx.Game().m_cVRamPool.Destroy();
        fx.StopDisplay();
    }

    // Sets the world of the frame: view, time, colour mode, lighting (pool drawn again when the
    // colour mode changes, as the game does when a counter starts or stops).
    void SetWorld(CWorldFixture& fx, CGameArea& area, const FrameCase& c)
    {
        COmnara& view = area.m_cOmnara;
        view.SetViewPosition(c.x, c.y, TRUE);
        fx.Game().m_worldTime.m_gameTime = c.nTime;
        const LONG nGrey = c.dwColourMode == GREY ? 1 : 0;
        const LONG nWarm = c.dwColourMode == WARM ? 1 : 0;
        if (fx.Game().m_nTimeStopGreyTicks.load() != nGrey || fx.Game().m_nSepiaTicks.load() != nWarm) {
            fx.Game().m_nTimeStopGreyTicks = nGrey;
            fx.Game().m_nSepiaTicks = nWarm;
            fx.Game().m_cVRamPool.InvalidateAll();
        }
        view.rgbDayNightTint = c.rgbDay;
        view.rgbWeatherTint = 0xFFFFFF;
        view.rgbFlash = 0;
    }

    // The engine's frame: the ground, then each sprite through the FX surface, under the area's
    // lock as the area's render draws.
    void DrawFrame(CWorldFixture& fx, CGameArea& area, CVidCell& cell, uint32_t nSeed)
    {
        fx.FillBackSurface(nSeed);
        CSingleLock lock(&area.m_critSect, TRUE);
        COmnara& view = area.m_cOmnara;
        EXPECT_EQ(view.Render(fx.Mode(), CVIDOMN_SURFACE_BACK, 0, &area.m_visibility), TRUE);
        for (const SpriteCase& s : SPRITES) {
            EXPECT_TRUE(CWorldFixture::DrawSprite(view, cell, s.pt, s.dwFlags));
        }
    }

    // The reference's frame over the same starting surface.
    VidRef::Image Expected(CWorldFixture& fx, CGameArea& area, EVidFormat eFormat, const FrameCase& c,
        const VidRef::Point& ptView, uint32_t nSeed)
    {
        fx.FillBackSurface(nSeed);
        VidRef::Image image = fx.BackSurface();
        const CRect& r = area.m_cOmnara.rViewPort;
        VidRef::ViewportScene scene
            = fx.ReferenceScene(area, eFormat, VidRef::Rect { r.left, r.top, r.right, r.bottom }, ptView);
        scene.nTime = c.nTime;
        scene.dwColourMode = c.dwColourMode;
        scene.rgbLighting = c.rgbDay; // under a white weather tint, no flash, no fade
        for (const SpriteCase& s : SPRITES) {
            DWORD dwFlags = s.dwFlags;
            COLORREF rgbTint = 0;
            SpriteColours(c.dwColourMode, dwFlags, rgbTint);
            scene.aSprites.push_back(
                CWorldFixture::ReferenceSprite(CWorldFixture::SpriteReference(rgbTint), s.pt, dwFlags));
        }
        VidRef::RenderViewport(image, scene);
        return image;
    }

    // Every frame of the cases in the format: drawn, drawn again from the VRAM copies, then the
    // same with a pool of two slots; each back surface equal to the reference.
    void CompareFrames(CWorldFixture& fx, CGameArea& area, EVidFormat eFormat, const std::vector<FrameCase>& cases,
        const std::vector<VidRef::Point>& asked)
    {
        SCOPED_TRACE(VidFormatName(eFormat));
        StartDisplay(fx, area, eFormat);
        if (HasFatalFailure()) {
            return;
        }
        CVidCell cell(CResRef(CWorldFixture::SMALL_SPRITE), FALSE);
        cell.SetTintColor(SPRITE_TINT);
        const VidRef::Display display(eFormat);
        std::vector<VidRef::Point> views = asked;
        for (size_t n = 0; n < cases.size(); n++) {
            if (cases[n].x >= FAR || cases[n].y >= FAR) {
                const CRect& r = area.m_cOmnara.rViewPort;
                views[n] = VidRef::Point { 768 - r.Width(), 640 - r.Height() };
            }
        }
        std::vector<VidRef::Image> aExpected;
        for (size_t n = 0; n < cases.size(); n++) {
            aExpected.push_back(Expected(fx, area, eFormat, cases[n], views[n], static_cast<uint32_t>(n)));
        }
        COmnVRamPool& pool = fx.Game().m_cVRamPool;
        const INT nSlots = pool.nSlots;
        for (const char* szPool : { "pool", "two slots" }) {
            if (std::string(szPool) == "two slots") {
                // The working set gives its slots back; afterwards only two tiles find one.
                area.m_cOmnara.ReleaseVRamTiles();
                pool.ClearSlots();
                pool.nSlots = 2;
                area.m_cOmnara.bForceRedraw = TRUE;
            }
            for (size_t n = 0; n < cases.size(); n++) {
                const FrameCase& c = cases[n];
                SetWorld(fx, area, c);
                EXPECT_EQ(area.m_cOmnara.nNewX, views[n].x) << c.szName;
                EXPECT_EQ(area.m_cOmnara.nNewY, views[n].y) << c.szName;
                for (const char* szDraw : { "first", "again" }) {
                    DrawFrame(fx, area, cell, static_cast<uint32_t>(n));
                    const std::string sName = std::string(VidFormatName(eFormat)) + " " + c.szName + " " + szPool
                        + " " + szDraw;
                    const std::string sResult = VidRef::CompareImages(aExpected[n], fx.BackSurface(), display, sName.c_str());
                    EXPECT_TRUE(sResult.empty()) << sResult;
                }
            }
        }
        area.m_cOmnara.ReleaseVRamTiles();
        pool.ClearSlots();
        pool.nSlots = nSlots;
        StopDisplay(fx, area);
    }
};

TEST_F(ViewportFrameTest, EveryFrameOfTheSmallAreaEqualsTheReference)
{
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    fx.Build();
    fx.FixClock(100000);
    fx.HookSleeps(TRUE);
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    CWorldFixture::MakeFogBand(*pArea);
    // The viewport is RECT_1 as the application lays it out at 640 x 480.
    const std::vector<FrameCase> cases = {
        { "view (0, 0)", 0, 0, 0, 0, 0xFFFFFF },
        { "view (10, 10)", 10, 10, 0, 0, 0xFFFFFF },
        { "view (63, 17) at time 3 in a warm light", 63, 17, 3, 0, RGB(200, 180, 160) },
        { "far corner", FAR, FAR, 0, 0, 0xFFFFFF },
        { "far corner at time 3, grey", FAR, FAR, 3, GREY, 0xFFFFFF },
        { "view (63, 17), warm", 63, 17, 0, WARM, RGB(160, 170, 230) },
        { "view (0, 0) at time 3, grey", 0, 0, 3, GREY, 0xFFFFFF },
        { "far corner at time 3, warm", FAR, FAR, 3, WARM, 0xFFFFFF },
    };
    std::vector<VidRef::Point> views;
    for (const FrameCase& c : cases) {
        views.push_back(VidRef::Point { c.x, c.y });
    }
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        CompareFrames(fx, *pArea, eFormat, cases, views);
    }
}

TEST_F(ViewportFrameTest, AnAreaSmallerThanTheViewportIsCentredOnBlack)
{
    // 768 x 640 pixels in a 1024 x 768 viewport: any view is (-128, -64), black around the area.
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    fx.m_nResolution = 1024;
    fx.Build();
    fx.FixClock(100000);
    fx.HookSleeps(TRUE);
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    CWorldFixture::MakeFogBand(*pArea);
    ASSERT_TRUE(pArea->m_cOmnara.SetViewPort(CRect(0, 0, 1024, 768)));
    const std::vector<FrameCase> cases = {
        { "centred", 0, 0, 0, 0, 0xFFFFFF },
        { "centred, asked for (300, 200), at time 3, grey", 300, 200, 3, GREY, RGB(200, 180, 160) },
    };
    const std::vector<VidRef::Point> views = { { -128, -64 }, { -128, -64 } };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        CompareFrames(fx, *pArea, eFormat, cases, views);
    }
}

} // namespace
