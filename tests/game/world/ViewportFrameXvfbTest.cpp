// What the player sees of a viewport frame: two frames of DMSMALL (sprites, walls, pond, fog) are
// drawn, checked against the naive reference, flipped in a window and read back from the X server:
// the window's picture must equal the presented frame, which must equal the back surface with each
// channel widened to 8 bits by bit replication. Runs only on a real X display
// (SDL_VIDEODRIVER=x11, under xvfb-run); skipped otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "VidRefViewport.h"
#include "XWindowGrab.h"
#include "afx/CSingleLock.h"
#include "dx/DDrawTestHooks.h"

namespace {

// A back-surface pixel as 0x00RRGGBB, narrow channels widened by repeating their top bits.
DWORD Widened(const VidRef::Image& image, EVidFormat eFormat, int x, int y)
{
    // The pixel is unpacked as 16 bits wide for the two narrow formats and taken as it is
    // otherwise, so the format passed in has to be the one the surface was read in.
    const uint32_t v = image.Get(x, y);
    switch (eFormat) {
    case EVidFormat::RGB565: {
        // Red and blue have 5 bits and green has 6, so green needs its own shifts. A red of 16
        // widens to 128 | 4 = 132, and a green of 32 to 128 | 2 = 130. Full scale gives exactly
        // 255 and zero stays 0.
        const DWORD r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    case EVidFormat::RGB555: {
        // Here green has 5 bits like the others, red starts at bit 10, and bit 15 takes no part in
        // the result.
        const DWORD r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
    // These pixels already hold 8 bits per channel; the mask drops the top byte so that it can't
    // cause a mismatch.
    default:
        return v & 0xFFFFFF;
    }
}

TEST(ViewportFrameXvfbTest, FlippedFramesReachTheWindowExactly)
{
    // The skip returns from the test before the fixture is built.
    if (!OnX11()) {
        GTEST_SKIP() << "needs an X display (SDL_VIDEODRIVER=x11)";
    }
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    fx.Build();
    fx.FixClock(100000);
    fx.HookSleeps(TRUE);
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    CWorldFixture::MakeFogBand(*pArea);
    COmnara& view = pArea->m_cOmnara;
    // One array feeds both the reference scene and the real drawing, so the two put the sprites
    // down in the same order.
    const CPoint aSprites[] = { CPoint(140, 180), CPoint(600, 470), CPoint(650, 500) };
    struct Frame {
        EVidFormat eFormat;
        int x, y;
        DWORD nTime;
    };
    const Frame aFrames[] = { { EVidFormat::RGB565, 10, 10, 0 }, { EVidFormat::BPP32, 5000, 5000, 3 } }; // the second at the far corner
    for (const Frame& f : aFrames) {
        SCOPED_TRACE(VidFormatName(f.eFormat));
        // A failed ASSERT returns from the whole test, not just from this pass, so the second
        // format is then not tried.
        ASSERT_TRUE(fx.StartDisplay(f.eFormat));
        CVidMode* pMode = fx.Mode();
        pMode->LoadVisibilityCells(CString("FOGOWAR"));
        ASSERT_TRUE(fx.Game().m_cVRamPool.Init(pMode));
        view.bForceRedraw = TRUE;
        view.SetViewPosition(f.x, f.y, TRUE);
        fx.Game().m_worldTime.m_gameTime = f.nTime;
        view.rgbDayNightTint = RGB(230, 210, 190);
        view.rgbWeatherTint = 0xFFFFFF;
        view.rgbFlash = 0;
        CVidCell cell(CResRef(CWorldFixture::SMALL_SPRITE), FALSE);
        cell.SetTintColor(0xFFFFFF);

        // The reference over the same starting surface.
        fx.FillBackSurface(7);
        // The snapshot has to come after the fill and before Render. Pixels that neither renderer
        // touches then compare equal, and the reference doesn't start from pixels the view has
        // already drawn.
        VidRef::Image expected = fx.BackSurface();
        const CRect& r = view.rViewPort;
        // The scene takes the position from the view rather than from f.x and f.y, so the
        // reference uses the position the view actually holds after SetViewPosition.
        VidRef::ViewportScene scene = fx.ReferenceScene(
            *pArea, f.eFormat, VidRef::Rect { r.left, r.top, r.right, r.bottom }, VidRef::Point { view.nNewX, view.nNewY });
        scene.nTime = f.nTime;
        // This is the same colour as the view's rgbDayNightTint above; the two literals must
        // change together.
        scene.rgbLighting = RGB(230, 210, 190);
        for (const CPoint& pt : aSprites) {
            scene.aSprites.push_back(
                CWorldFixture::ReferenceSprite(CWorldFixture::SpriteReference(0xFFFFFF), pt, COmnara::FX_TINT));
        }
        VidRef::RenderViewport(expected, scene);

        {
            // The lock covers both Render and the sprites drawn over it. It is released at the end
            // of this block, before the surface is read back and flipped.
            CSingleLock lock(&pArea->m_critSect, TRUE);
            EXPECT_EQ(view.Render(pMode, CVIDOMN_SURFACE_BACK, 0, &pArea->m_visibility), TRUE);
            for (const CPoint& pt : aSprites) {
                EXPECT_TRUE(CWorldFixture::DrawSprite(view, cell, pt, 0));
            }
        }
        // The surface is read before the flip, because it is the yardstick for both the reference
        // and the presented frame.
        const VidRef::Image back = fx.BackSurface();
        const std::string sResult
            = VidRef::CompareImages(expected, back, VidRef::Display(f.eFormat), VidFormatName(f.eFormat).c_str());
        EXPECT_TRUE(sResult.empty()) << sResult;

        // Keeping frames is switched on before the flip, so that the frame fetched below is the
        // one this flip presents.
        PlDDrawKeepPresentedFrames(TRUE);
        ASSERT_TRUE(pMode->Flip(TRUE));
        // The cast comes first so that the product is computed in size_t rather than int.
        std::vector<DWORD> aShown(static_cast<size_t>(back.nWidth) * back.nHeight);
        UINT nWidth = 0;
        UINT nHeight = 0;
        ASSERT_TRUE(PlDDrawGetPresentedFrame(aShown.data(), static_cast<UINT>(aShown.size()), &nWidth, &nHeight));
        ASSERT_EQ(nWidth, static_cast<UINT>(back.nWidth));
        ASSERT_EQ(nHeight, static_cast<UINT>(back.nHeight));
        for (int y = 0; y < back.nHeight; y++) {
            for (int x = 0; x < back.nWidth; x++) {
                const DWORD v = aShown[static_cast<size_t>(y) * back.nWidth + x];
                // The buffer is row-major with no padding between rows, which the size checks
                // above make certain to fit the loops.
                if (v != Widened(back, f.eFormat, x, y)) {
                    // FAIL returns at the first wrong pixel, which keeps the output to one line.
                    // The coordinates are printed before std::hex and so stay decimal.
                    FAIL() << "presented (" << x << ", " << y << ") 0x" << std::hex << v << ", back surface 0x"
                           << Widened(back, f.eFormat, x, y);
                }
            }
        }
        const std::vector<DWORD> aGrabbed = GrabWindow(back.nWidth, back.nHeight);
        // An empty or short grab stops here, so the loop below can index both arrays with the same
        // i.
        ASSERT_EQ(aGrabbed.size(), aShown.size()) << "the window could not be read from the X server";
        for (size_t i = 0; i < aShown.size(); i++) {
            if (aGrabbed[i] != aShown[i]) {
                // The flat index is turned back into a position: with a width of 800, index 1605
                // is x = 5, y = 2.
                FAIL() << "first difference at (" << i % back.nWidth << ", " << i / back.nWidth << "): 0x" << std::hex
                       << aGrabbed[i] << " on the screen, 0x" << aShown[i] << " presented";
            }
        }
        // The view gives back its tiles before the pool is destroyed, and the pool goes before the
        // display stops. The next pass then sets up the display and pool afresh in its own format.
        view.ReleaseVRamTiles();
        fx.Game().m_cVRamPool.Destroy();
        fx.StopDisplay();
    }
}

} // namespace
