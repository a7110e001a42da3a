// What the player sees: a frame drawn by the engine (a scene with sprites, primitives and the
// pointer) and flipped is read back from the X server and must equal, byte for byte, the shown
// surface converted to 8 bits per channel (5- and 6-bit channels by bit replication). Runs only on
// a real X display (SDL_VIDEODRIVER=x11, under xvfb-run: a 1024 x 768 x 24 screen for the window,
// a 640 x 480 x 24 one for full screen); skipped otherwise.
#include "CSpriteFixture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CTessel.h"
#include "XWindowGrab.h"
#include "CVidCell.h"
#include "dx/DDrawTestHooks.h"

namespace {

class CVidPresentXvfbTest : public CSpriteFixture {
protected:
    void SetUp() override
    {
        if (!OnX11()) {
            GTEST_SKIP() << "needs an X display (SDL_VIDEODRIVER=x11)";
        }
        CSpriteFixture::SetUp();
    }

    void BeforeStart() override
    {
        ServeBam("SPRITE", BamBuilder::Sprite());
        ServeBam("POINTER", BamBuilder::Pointer());
        ServeBam("NUMBER", BamBuilder::Number());
    }

    // A scene, sprites drawn plain, translucent and mirrored, the pointer with a number, flipped;
    // then the window's picture equals the presented frame.
    void ShowSceneAndCompare(EVidFormat eFormat, BOOL bFullScreen)
    {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat, bFullScreen);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_GRADIENT);
        CVidCell sprite(CResRef("SPRITE"), FALSE);
        const RECT rScreen = { 0, 0, 640, 480 };
        EXPECT_TRUE(sprite.Render(CVIDOMN_SURFACE_BACK, 100, 150, rScreen, NULL, 0, 0, -1));
        sprite.SetFrame(2);
        EXPECT_TRUE(sprite.Render(CVIDOMN_SURFACE_BACK, 250, 150, rScreen, NULL, 0,
            CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, 128));
        EXPECT_TRUE(sprite.Render(CVIDOMN_SURFACE_BACK, 400, 300, rScreen, NULL, 0, CVIDIMG_MIRROR_X, -1));
        CVidCell pointer;
        ASSERT_TRUE(Mode().SetPointer(&pointer, CString("POINTER"), FALSE, 12));
        Mode().m_bPointerVisible = TRUE;
        Tessel().m_csPointer.Lock();
        Tessel().m_ptPointer = { 300, 200 };
        Tessel().m_bPointerDrawn = FALSE;
        Tessel().m_csPointer.Unlock();
        Mode().m_bPointerInWindow = TRUE;
        PlDDrawKeepPresentedFrames(TRUE);
        ASSERT_TRUE(Mode().Flip(TRUE));

        std::vector<DWORD> aShown(640 * 480);
        UINT nWidth = 0;
        UINT nHeight = 0;
        ASSERT_TRUE(PlDDrawGetPresentedFrame(aShown.data(), static_cast<UINT>(aShown.size()), &nWidth, &nHeight));
        ASSERT_EQ(nWidth, 640u);
        ASSERT_EQ(nHeight, 480u);
        const std::vector<DWORD> aGrabbed = GrabWindow(640, 480);
        ASSERT_EQ(aGrabbed.size(), aShown.size()) << "the window could not be read from the X server";
        for (size_t i = 0; i < aShown.size(); i++) {
            if (aGrabbed[i] != aShown[i]) {
                FAIL() << "first difference at (" << i % 640 << ", " << i / 640 << "): 0x" << std::hex
                       << aGrabbed[i] << " on the screen, 0x" << aShown[i] << " presented";
            }
        }
        Mode().SetPointer(NULL, FALSE, 0);
        Deactivate();
    }
};

TEST_F(CVidPresentXvfbTest, WindowedFramesReachTheScreenExactly)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP24, EVidFormat::BPP32 }) {
        ShowSceneAndCompare(eFormat, FALSE);
    }
}

TEST_F(CVidPresentXvfbTest, FullScreenFramesReachTheScreenExactly)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP24, EVidFormat::BPP32 }) {
        ShowSceneAndCompare(eFormat, TRUE);
    }
}

} // namespace
