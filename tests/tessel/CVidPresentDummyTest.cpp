// What a present hands to the renderer on SDL's dummy video driver (the software renderer): after
// a Flip of a drawn frame, the renderer's picture read back with SDL_RenderReadPixels equals the
// presented frame, which is the shown surface converted to 8 bits per channel.
#include "CSpriteFixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CVidCell.h"
#include "dx/DDrawTestHooks.h"

namespace {

// Draws noise and a sprite with a translucent shadow in each video format, flips once, and
// compares two copies of the result pixel by pixel. One copy is the frame kept by the DirectDraw
// test hook, the other is what SDL reads back from its renderer. SetUp skips on other drivers, and
// BeforeStart serves the sprite that the test draws.
class CVidPresentDummyTest : public CSpriteFixture {
protected:
    void SetUp() override
    {
        const char* szDriver = std::getenv("SDL_VIDEODRIVER");
        // The null test comes first because a std::string cannot be built from a null pointer.
        // GTEST_SKIP returns from SetUp, so the base setup does not run.
        if (szDriver == nullptr || std::string(szDriver) != "dummy") {
            GTEST_SKIP() << "runs on SDL's dummy video driver";
        }
        CSpriteFixture::SetUp();
    }

    void BeforeStart() override { ServeBam("SPRITE", BamBuilder::Sprite()); }
};

TEST_F(CVidPresentDummyTest, TheRendererHoldsThePresentedFrame)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat, FALSE);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 11);
        CVidCell sprite(CResRef("SPRITE"), FALSE);
        const RECT rScreen = { 0, 0, 640, 480 };
        EXPECT_TRUE(sprite.Render(CVIDOMN_SURFACE_BACK, 300, 200, rScreen, NULL, 0, CVIDCELL_TRANSLUCENT_SHADOW, -1));
        // Switched on ahead of the Flip, so that this frame is kept for the read below.
        PlDDrawKeepPresentedFrames(TRUE);
        ASSERT_TRUE(Mode().Flip(FALSE));

        std::vector<DWORD> aShown(640 * 480);
        UINT nWidth = 0;
        UINT nHeight = 0;
        ASSERT_TRUE(PlDDrawGetPresentedFrame(aShown.data(), static_cast<UINT>(aShown.size()), &nWidth, &nHeight));
        ASSERT_EQ(nWidth, 640u);
        ASSERT_EQ(nHeight, 480u);
        SDL_Renderer* pRenderer = nullptr;
        // SDL numbers its windows from 1; the search stops at the first one that has a renderer.
        for (Uint32 nId = 1; nId < 64 && pRenderer == nullptr; nId++) {
            SDL_Window* pWindow = SDL_GetWindowFromID(nId);
            pRenderer = (pWindow != nullptr) ? SDL_GetRenderer(pWindow) : nullptr;
        }
        ASSERT_NE(pRenderer, nullptr);
        std::vector<DWORD> aRead(640 * 480);
        ASSERT_EQ(SDL_RenderReadPixels(pRenderer, nullptr, SDL_PIXELFORMAT_RGB888, aRead.data(), 640 * 4), 0)
            << SDL_GetError();
        for (size_t i = 0; i < aRead.size(); i++) {
            // The top byte of an RGB888 pixel carries no colour, so it is masked off.
            if ((aRead[i] & 0xFFFFFF) != aShown[i]) {
                FAIL() << "first difference at (" << i % 640 << ", " << i / 640 << "): 0x" << std::hex
                       << (aRead[i] & 0xFFFFFF) << " read back, 0x" << aShown[i] << " presented";
            }
        }
        Deactivate();
    }
}

} // namespace
