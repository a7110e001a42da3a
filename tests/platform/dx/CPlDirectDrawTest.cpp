// The DirectDraw object: cooperative level, display modes, video memory, the flip chain and what
// is presented in the window.
#include <SDL.h>

#include <vector>

#include "DDrawTestSupport.h"
#include "user/PlSdlWindow.h"
#include "win32/User.h"

namespace {

// Drives the DirectDraw layer through the inherited m_pDraw and checks it with surface caps, pixel
// read-back and the PlDDraw hooks. The drawing tests set hooks first, make surfaces with
// MakePrimary and MakeSurface, paint them, present by Flip or by a Blt to the primary, and compare
// what Presented returns. Hook settings last beyond one call, so order matters: a picture can be
// fetched only if keeping was switched on before the present. m_surfaces lists the surfaces a test
// made, and a test that releases one itself must also take it out of that list.
class CPlDirectDrawTest : public DDrawTest {
protected:
    // The primary surface as the 2D display asks for it: a flip chain (bFullScreen) or the
    // window's, first in video memory and then, when that is refused, anywhere.
    IDirectDrawSurface* MakePrimary(bool bFullScreen, bool* pbRetried)
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        // DirectDraw reads dwBackBufferCount only when its flag is set, so the windowed request
        // leaves the flag out and the zero count is never looked at.
        desc.dwFlags = DDSD_CAPS | (bFullScreen ? DDSD_BACKBUFFERCOUNT : 0);
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY
            | (bFullScreen ? DDSCAPS_FLIP | DDSCAPS_COMPLEX : 0);
        desc.dwBackBufferCount = bFullScreen ? 1 : 0;
        IDirectDrawSurface* pPrimary = nullptr;
        *pbRetried = false;
        HRESULT hr = m_pDraw->CreateSurface(&desc, &pPrimary, NULL);
        // Only this one error leads to a second attempt; any other failure goes straight to the
        // check below and is reported there.
        if (hr == DDERR_OUTOFVIDEOMEMORY) {
            *pbRetried = true;
            // Clears just the memory bit. The flip and complex caps and the back buffer count
            // stay, so the retry asks for the same chain and leaves the kind of memory to the
            // layer.
            desc.ddsCaps.dwCaps &= ~DDSCAPS_VIDEOMEMORY;
            hr = m_pDraw->CreateSurface(&desc, &pPrimary, NULL);
        }
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros return without a value. A
        // failed creation therefore comes back as null, and callers check for that before using
        // the surface.
        EXPECT_EQ(DD_OK, hr);
        if (pPrimary != nullptr) {
            m_surfaces.push_back(pPrimary);
        }
        return pPrimary;
    }

    // Fills the whole surface with a raw value in the surface's own pixel format: 0xF800 is full
    // red at 16 bits but a different colour at 32. The ASSERT leaves only this helper when it
    // fails, so the calling test runs on.
    static void Fill(IDirectDrawSurface* pSurface, DWORD dwColor)
    {
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = dwColor;
        ASSERT_EQ(DD_OK, pSurface->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
    }

    // Fetches the last kept picture as one DWORD per pixel, row after row, and reports its size
    // through the two pointers.
    static std::vector<DWORD> Presented(UINT* pnWidth, UINT* pnHeight)
    {
        // Room for 65,536 pixels, far above the 40 x 30 = 1,200 and 8 x 6 = 48 pixel frames
        // presented here.
        std::vector<DWORD> frame(1 << 16);
        EXPECT_TRUE(
            PlDDrawGetPresentedFrame(frame.data(), static_cast<UINT>(frame.size()), pnWidth, pnHeight));
        // Cuts the buffer to the picture, so comparing whole vectors checks the pixel count as
        // well as the colours. The cast widens the width before the multiplication.
        frame.resize(static_cast<size_t>(*pnWidth) * *pnHeight);
        return frame;
    }
};

// Enumeration callback that appends one entry per mode. The context must be a
// std::vector<PlDDrawMode>, and since nothing is cleared here, tests empty the vector between
// enumerations.
HRESULT CollectMode(LPDDSURFACEDESC pDesc, LPVOID pContext)
{
    static_cast<std::vector<PlDDrawMode>*>(pContext)->push_back(
        { pDesc->dwWidth, pDesc->dwHeight, pDesc->ddpfPixelFormat.dwRGBBitCount, pDesc->dwRefreshRate });
    return DDENUMRET_OK;
}

// Records a mode and then cancels, so a layer that ignored the callback's answer would leave more
// than one entry behind.
HRESULT TakeFirstMode(LPDDSURFACEDESC pDesc, LPVOID pContext)
{
    CollectMode(pDesc, pContext);
    return DDENUMRET_CANCEL;
}

// The refresh rate takes part in the comparison, so an expected mode from an enumeration without
// rates has to carry 0 there.
bool operator==(const PlDDrawMode& a, const PlDDrawMode& b)
{
    return a.dwWidth == b.dwWidth && a.dwHeight == b.dwHeight && a.dwBitsPerPixel == b.dwBitsPerPixel
        && a.dwRefreshRate == b.dwRefreshRate;
}

TEST_F(CPlDirectDrawTest, ModesAreTheGameSizeAtEachDepthOrTheListATestSupplies)
{
    DDSURFACEDESC filter = {};
    filter.dwSize = sizeof(filter);
    // The size is filled in but dwFlags stays 0, so it does not filter yet. The second enumeration
    // depends on this, as it expects the 800 x 600 mode to come through.
    filter.dwWidth = 640;
    filter.dwHeight = 480;
    std::vector<PlDDrawMode> modes;
    ASSERT_EQ(DD_OK, m_pDraw->EnumDisplayModes(0, &filter, &modes, CollectMode));
    ASSERT_EQ(3u, modes.size());
    for (size_t i = 0; i < 3; ++i) {
        // The depths rise with the index: 16 + 8 * i gives 16, 24 and 32 bits, each with a refresh
        // rate of 0.
        EXPECT_TRUE(modes[i] == (PlDDrawMode { 640, 480, DWORD(16 + 8 * i), 0 })) << i;
    }

    const PlDDrawMode supplied[] = { { 800, 600, 16, 60 }, { 640, 480, 16, 60 }, { 640, 480, 16, 75 },
        { 640, 480, 32, 100 }, { 640, 480, 8, 60 } };
    // From here the supplied list stands in for the built-in three modes.
    PlDDrawSetDisplayModes(supplied, 5);
    modes.clear();
    ASSERT_EQ(DD_OK, m_pDraw->EnumDisplayModes(DDEDM_REFRESHRATES, &filter, &modes, CollectMode));
    ASSERT_EQ(4u, modes.size()); // 8 bits is not a depth of the layer
    // The supplied order is kept. Only the 8-bit entry at the end drops out, so the indexes of the
    // two arrays still agree.
    EXPECT_TRUE(modes[0] == supplied[0] && modes[2] == supplied[2] && modes[3] == supplied[3]);
    // Without refresh rates each mode comes once; the description's flags filter.
    modes.clear();
    filter.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    ASSERT_EQ(DD_OK, m_pDraw->EnumDisplayModes(0, &filter, &modes, CollectMode));
    // 800 x 600 fails the size filter and 8 bits is left out as before. The 60 and 75 Hz entries
    // at 16 bits merge into one, which leaves one 16-bit and one 32-bit mode, both reported with
    // rate 0.
    ASSERT_EQ(2u, modes.size());
    EXPECT_TRUE(
        modes[0] == (PlDDrawMode { 640, 480, 16, 0 }) && modes[1] == (PlDDrawMode { 640, 480, 32, 0 }));
    modes.clear();
    // A null description means no filter, so four modes are on offer and the cancel must stop
    // after the first.
    ASSERT_EQ(DD_OK, m_pDraw->EnumDisplayModes(DDEDM_REFRESHRATES, NULL, &modes, TakeFirstMode));
    EXPECT_EQ(1u, modes.size());
}

TEST_F(CPlDirectDrawTest, CooperativeLevelSucceedsUnlessATestRefusesIt)
{
    HWND hWnd = MakeWindow(10, 10, 64, 48);
    EXPECT_EQ(DD_OK, m_pDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    // Exclusive mode needs a window to belong to, and the next call shows that it also needs the
    // full-screen flag beside it.
    EXPECT_EQ(DDERR_INVALIDPARAMS, m_pDraw->SetCooperativeLevel(NULL, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    EXPECT_EQ(DDERR_INVALIDPARAMS, m_pDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE));
    PlDDrawRefuseCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
    EXPECT_EQ(DDERR_EXCLUSIVEMODEALREADYSET,
        m_pDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
    // The refusal covers every level, even the plain request without a window that succeeds once
    // the refusal is lifted.
    EXPECT_EQ(DDERR_EXCLUSIVEMODEALREADYSET, m_pDraw->SetCooperativeLevel(NULL, DDSCL_NORMAL));
    PlDDrawRefuseCooperativeLevel(DD_OK);
    EXPECT_EQ(DD_OK, m_pDraw->SetCooperativeLevel(NULL, DDSCL_NORMAL));
}

TEST_F(CPlDirectDrawTest, VideoMemoryIsUnlimitedUntilATestRefusesOrCapsIt)
{
    // Bytes in one 64 x 64 surface at 16 bits: 64 * 64 * 2 = 8,192. The display mode set next
    // gives that depth to surfaces created without a pixel format, so the sums below depend on it.
    const DWORD TILE = 64 * 64 * 2;
    ASSERT_EQ(DD_OK, m_pDraw->SetDisplayMode(640, 480, 16));
    std::vector<IDirectDrawSurface*> tiles;
    for (int i = 0; i < 200; ++i) {
        tiles.push_back(MakeSurface(64, 64, 16, false, DDSCAPS_VIDEOMEMORY));
    }
    DDSCAPS caps = {};
    ASSERT_EQ(DD_OK, tiles.back()->GetCaps(&caps));
    EXPECT_NE(0u, caps.dwCaps & DDSCAPS_VIDEOMEMORY);

    // The cap is set after 200 tiles exist and counts them as used: a total of 202 tiles leaves 2
    // free, which is 16,384 bytes.
    PlDDrawCapVideoMemory(TILE * 202);
    DWORD dwTotal = 0;
    DWORD dwFree = 0;
    ASSERT_EQ(DD_OK, m_pDraw->GetAvailableVidMem(&caps, &dwTotal, &dwFree));
    EXPECT_EQ(TILE * 202, dwTotal);
    EXPECT_EQ(TILE * 2, dwFree);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 64;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface* pSurface = nullptr;
    // These two take the last free room, so the next explicit request for video memory, the 203rd
    // tile, has to fail and leave pSurface null.
    tiles.push_back(MakeSurface(64, 64, 16, false, DDSCAPS_VIDEOMEMORY));
    tiles.push_back(MakeSurface(64, 64, 16, false, DDSCAPS_VIDEOMEMORY));
    EXPECT_EQ(DDERR_OUTOFVIDEOMEMORY, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    EXPECT_EQ(nullptr, pSurface);
    // Asking for neither memory falls back to system memory; releasing gives room back.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    ASSERT_EQ(DD_OK, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    ASSERT_EQ(DD_OK, pSurface->GetCaps(&caps));
    EXPECT_NE(0u, caps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    // This surface was never put in m_surfaces, so it is released by hand.
    pSurface->Release();
    // Gives back the last video tile, 8,192 bytes, which is just what the next creation needs. The
    // pointer left in tiles is stale from here on.
    m_surfaces.back()->Release();
    m_surfaces.pop_back();
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    ASSERT_EQ(DD_OK, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    m_surfaces.push_back(pSurface);

    PlDDrawRefuseVideoMemory(TRUE);
    pSurface = nullptr;
    EXPECT_EQ(DDERR_OUTOFVIDEOMEMORY, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    // The refusal concerns video memory alone, so a surface that names system memory is still
    // made.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    ASSERT_EQ(DD_OK, m_pDraw->CreateSurface(&desc, &pSurface, NULL));
    m_surfaces.push_back(pSurface);
}

TEST_F(CPlDirectDrawTest, FlipSwapsAChainInVideoMemoryAndCopiesOneInSystemMemory)
{
    struct Case {
        DWORD dwBpp;
        DWORD dwColorA, dwColorB; // surface values
        DWORD dwShownA, dwShownB; // as presented
    };
    // At 16 bits 0xF800 has all five red bits set and is shown as 0xFF0000. At 32 bits the top
    // byte is no colour: 0x7F102030 is shown as 0x102030, though the surface itself keeps the
    // 0x7F.
    const Case cases[] = {
        { 16, 0xF800, 0x001F, 0xFF0000, 0x0000FF },
        { 24, 0x102030, 0x0000FF, 0x102030, 0x0000FF },
        { 32, 0x7F102030, 0x00FF00, 0x102030, 0x00FF00 },
    };
    HWND hWnd = MakeWindow(20, 30, 64, 48);
    for (const Case& c : cases) {
        for (bool bRefuse : { false, true }) {
            SCOPED_TRACE(std::to_string(c.dwBpp) + (bRefuse ? " system memory" : " video memory"));
            // Must come before the other hooks, as it clears them. It also sets the present count
            // back to zero, which is why each pass can expect exactly two presents.
            PlResetDDrawTestHooks();
            PlDDrawKeepPresentedFrames(TRUE);
            PlDDrawRefuseVideoMemory(bRefuse);
            ASSERT_EQ(DD_OK, m_pDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN));
            // The size is not among the 640 x 480 modes the layer lists by default and is accepted
            // all the same; it keeps the compared frames small.
            ASSERT_EQ(DD_OK, m_pDraw->SetDisplayMode(40, 30, c.dwBpp, 0, 0));
            EXPECT_TRUE(PlIsWindowFullScreen(hWnd));
            DDSURFACEDESC mode = {};
            mode.dwSize = sizeof(mode);
            ASSERT_EQ(DD_OK, m_pDraw->GetDisplayMode(&mode));
            EXPECT_EQ(40u, mode.dwWidth);
            EXPECT_EQ(30u, mode.dwHeight);

            bool bRetried = false;
            IDirectDrawSurface* pFront = MakePrimary(true, &bRetried);
            ASSERT_NE(nullptr, pFront);
            // The second attempt must happen exactly when video memory is refused, which ties
            // MakePrimary's fallback to the hook.
            EXPECT_EQ(bRefuse, bRetried);
            DDSCAPS caps = { DDSCAPS_BACKBUFFER };
            IDirectDrawSurface* pBack = nullptr;
            // The attached buffer comes with a reference of its own, so pBack is released
            // separately below. caps is the request here and receives the answer of GetCaps in the
            // next call.
            ASSERT_EQ(DD_OK, pFront->GetAttachedSurface(&caps, &pBack));
            ASSERT_EQ(DD_OK, pBack->GetCaps(&caps));
            EXPECT_NE(0u, caps.dwCaps & (bRefuse ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY));

            Fill(pBack, c.dwColorA);
            ASSERT_EQ(DD_OK, pFront->Flip(NULL, DDFLIP_WAIT));
            UINT nWidth = 0;
            UINT nHeight = 0;
            EXPECT_EQ(std::vector<DWORD>(40 * 30, c.dwShownA), Presented(&nWidth, &nHeight));
            EXPECT_EQ(40u, nWidth);
            EXPECT_EQ(30u, nHeight);
            // pBack still names the back buffer after a flip: the pixel memory changes places, not
            // the surface objects. The same pointer can be filled again for the second frame.
            Fill(pBack, c.dwColorB);
            ASSERT_EQ(DD_OK, pFront->Flip(NULL, DDFLIP_WAIT));
            EXPECT_EQ(std::vector<DWORD>(40 * 30, c.dwShownB), Presented(&nWidth, &nHeight));
            EXPECT_EQ(2u, PlDDrawGetPresentCount());
            // The back buffer now holds the frame shown before, or keeps its own.
            EXPECT_EQ(std::vector<DWORD>(40 * 30, bRefuse ? c.dwColorB : c.dwColorA), ReadAll(pBack));

            // A locked buffer cannot flip; an off-screen surface never.
            DDSURFACEDESC desc = {};
            desc.dwSize = sizeof(desc);
            ASSERT_EQ(DD_OK, pBack->Lock(NULL, &desc, DDLOCK_WAIT, NULL));
            EXPECT_EQ(DDERR_SURFACEBUSY, pFront->Flip(NULL, DDFLIP_WAIT));
            // The lock has to end here, or the following calls could fail for being busy and not
            // for the reason they test.
            pBack->Unlock(desc.lpSurface);
            EXPECT_EQ(DDERR_NOTFLIPPABLE, pBack->Flip(NULL, DDFLIP_WAIT));
            // The injected result answers the next Flip instead of a present, so the count below
            // is still 2 after three failed flips.
            PlDDrawInjectResult(PLDDRAW_CALL_FLIP, DDERR_SURFACELOST, 1);
            EXPECT_EQ(DDERR_SURFACELOST, pFront->Flip(NULL, DDFLIP_WAIT));
            EXPECT_EQ(2u, PlDDrawGetPresentCount());

            // A second primary cannot be made while this one lives.
            IDirectDrawSurface* pOther = nullptr;
            DDSURFACEDESC primary = {};
            primary.dwSize = sizeof(primary);
            primary.dwFlags = DDSD_CAPS;
            primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
            // Called directly and not through MakePrimary, because that helper would record the
            // expected refusal as a test failure.
            EXPECT_EQ(DDERR_PRIMARYSURFACEALREADYEXISTS, m_pDraw->CreateSurface(&primary, &pOther, NULL));

            pBack->Release(); // the chain stays whole until the front goes
            // Takes the front surface, the last one MakePrimary stored, out of the list before its
            // release. It must be gone by the next pass, whose new primary would otherwise be
            // refused.
            m_surfaces.pop_back();
            pFront->Release();
            ASSERT_EQ(DD_OK, m_pDraw->RestoreDisplayMode());
            EXPECT_FALSE(PlIsWindowFullScreen(hWnd));
        }
    }
}

TEST_F(CPlDirectDrawTest, ABlitToTheWindowedPrimaryPresentsTheConvertedPictureOfTheClientArea)
{
    PlDDrawKeepPresentedFrames(TRUE);
    HWND hWnd = MakeWindow(30, 40, 8, 6);
    LPDIRECTDRAWCLIPPER pClipper = nullptr;
    ASSERT_EQ(DD_OK, m_pDraw->CreateClipper(0, &pClipper, NULL));
    ASSERT_EQ(DD_OK, pClipper->SetHWnd(0, hWnd));
    bool bRetried = false;
    IDirectDrawSurface* pPrimary = MakePrimary(false, &bRetried);
    ASSERT_NE(nullptr, pPrimary);
    ASSERT_EQ(DD_OK, pPrimary->SetClipper(pClipper));
    // The primary holds its own reference after SetClipper, so the clipper lives on without this
    // one.
    pClipper->Release();

    // 5-6-5 fields (r, g, b) and what the screen gets.
    struct Pixel {
        DWORD r, g, b, dwShown;
    };
    // The shown values match widening each field by repeating its top bits below: 16 of 5 bits
    // gives 128 + 4 = 0x84, 32 of 6 bits gives 128 + 2 = 0x82, and the largest fields reach 0xFF.
    const Pixel pixels[]
        = { { 31, 63, 31, 0xFFFFFF }, { 16, 32, 16, 0x848284 }, { 0, 0, 0, 0 }, { 1, 1, 1, 0x080408 } };
    IDirectDrawSurface* pBack = MakeSurface(8, 6, 16);
    std::vector<DWORD> back(48);
    std::vector<DWORD> expected(48);
    for (size_t i = 0; i < back.size(); ++i) {
        const Pixel& p = pixels[i % 4];
        // Red goes to the top five bits, green to the middle six, blue to the low five. For
        // example 16, 32, 16 becomes 0x8000 + 0x0400 + 0x0010 = 0x8410.
        back[i] = p.r << 11 | p.g << 5 | p.b;
        expected[i] = p.dwShown;
    }
    WriteAll(pBack, back);
    // A blit to the primary uses screen coordinates. The client area starts at (30, 40) and is 8 x
    // 6, so the exclusive right and bottom edges are 38 and 46.
    RECT rcClient = { 30, 40, 38, 46 };
    RECT rcSrc = { 0, 0, 8, 6 };
    ASSERT_EQ(DD_OK, pPrimary->Blt(&rcClient, pBack, &rcSrc, DDBLT_WAIT, NULL));
    UINT nWidth = 0;
    UINT nHeight = 0;
    EXPECT_EQ(expected, Presented(&nWidth, &nHeight));
    EXPECT_EQ(8u, nWidth);
    EXPECT_EQ(6u, nHeight);
    // It went to the window through a renderer at the picture's size.
    SDL_Renderer* pRenderer = SDL_GetRenderer(PlSdlWindowOf(hWnd));
    ASSERT_NE(nullptr, pRenderer);
    int nLogicalWidth = 0;
    int nLogicalHeight = 0;
    SDL_RenderGetLogicalSize(pRenderer, &nLogicalWidth, &nLogicalHeight);
    EXPECT_EQ(8, nLogicalWidth);
    EXPECT_EQ(6, nLogicalHeight);

    // The clipper cuts what lies outside the client area instead of refusing it.
    RECT rcShifted = { 34, 37, 42, 43 };
    // The target lies 4 pixels right of and 3 above the client area. Only x 34 to 37 and y 40 to
    // 42 remain, which are client columns 4 to 7 and rows 0 to 2.
    ASSERT_EQ(DD_OK, pPrimary->Blt(&rcShifted, pBack, &rcSrc, DDBLT_WAIT, NULL));
    // Starts from the picture already shown, since pixels the clipped blit does not reach keep
    // what they had.
    std::vector<DWORD> shifted = expected;
    for (int y = 0; y < 3; ++y) {
        for (int x = 4; x < 8; ++x) {
            // Clipping must move the source along with the target: client pixel (4, 0), index 4,
            // takes source pixel (0, 3), index 24.
            shifted[static_cast<size_t>(y * 8 + x)] = expected[static_cast<size_t>((y + 3) * 8 + x - 4)];
        }
    }
    EXPECT_EQ(shifted, Presented(&nWidth, &nHeight));

    // In a window the display mode is the desktop's size with the depth surfaces take.
    DDSURFACEDESC mode = {};
    mode.dwSize = sizeof(mode);
    ASSERT_EQ(DD_OK, m_pDraw->GetDisplayMode(&mode));
    EXPECT_EQ(static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)), mode.dwWidth);
    // No display mode was set in this test, so 16 bits is the depth the layer reports by itself.
    EXPECT_EQ(16u, mode.ddpfPixelFormat.dwRGBBitCount);
}

// Copying every frame for the tests would cost the game a share of each frame: presents are
// counted always, their pictures kept only between a test's request and the next reset.
TEST_F(CPlDirectDrawTest, PresentsAreCountedAlwaysAndTheirPicturesKeptOnlyWhileATestAsks)
{
    HWND hWnd = MakeWindow(30, 40, 8, 6);
    LPDIRECTDRAWCLIPPER pClipper = nullptr;
    ASSERT_EQ(DD_OK, m_pDraw->CreateClipper(0, &pClipper, NULL));
    ASSERT_EQ(DD_OK, pClipper->SetHWnd(0, hWnd));
    bool bRetried = false;
    IDirectDrawSurface* pPrimary = MakePrimary(false, &bRetried);
    ASSERT_NE(nullptr, pPrimary);
    ASSERT_EQ(DD_OK, pPrimary->SetClipper(pClipper));
    pClipper->Release();
    IDirectDrawSurface* pBack = MakeSurface(8, 6, 16);
    RECT rcClient = { 30, 40, 38, 46 };
    RECT rcSrc = { 0, 0, 8, 6 };
    const std::vector<DWORD> white(48, 0xFFFFFF);
    const std::vector<DWORD> blue(48, 0x0000FF);

    // Each step: the colour blitted (5-6-5), whether pictures are kept from then on, and what the
    // hooks answer after the blit (empty: no picture).
    struct Step {
        // A negative or small nKeep picks the hook call made before the blit, and an empty
        // expected vector stands for no picture at all.
        const char* szWhat;
        DWORD dwColor;
        int nKeep; // -1: unchanged, 0 / 1: PlDDrawKeepPresentedFrames(FALSE / TRUE), 2: reset
        std::vector<DWORD> expected;
    };
    // The steps build on each other and must stay in this order. The third blits white with
    // keeping off and so still finds the blue picture of the second.
    const Step steps[] = {
        { "not asked", 0xFFFF, -1, {} },
        { "asked", 0x001F, 1, blue },
        { "asked no more: the last kept stays", 0xFFFF, 0, blue },
        { "asked again", 0xFFFF, 1, white },
        { "after a reset", 0x001F, 2, {} },
    };
    UINT nPresents = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.szWhat);
        if (step.nKeep == 2) {
            PlResetDDrawTestHooks();
            // The reset clears the layer's counter, so the test's own count starts over with it.
            nPresents = 0;
        } else if (step.nKeep >= 0) {
            PlDDrawKeepPresentedFrames(step.nKeep == 1 ? TRUE : FALSE);
        }
        Fill(pBack, step.dwColor);
        ASSERT_EQ(DD_OK, pPrimary->Blt(&rcClient, pBack, &rcSrc, DDBLT_WAIT, NULL));
        // The count rises whether or not a picture is kept: 1, 2, 3 and 4 for the first steps,
        // then 1 again after the reset.
        EXPECT_EQ(++nPresents, PlDDrawGetPresentCount());
        // The filler equals neither white nor blue, so a hook that reports success without writing
        // pixels is caught. The buffer has exactly the 48 pixels of the picture.
        std::vector<DWORD> shown(48, 0xDEADBEEF);
        UINT nWidth = 0;
        UINT nHeight = 0;
        const BOOL bKept
            = PlDDrawGetPresentedFrame(shown.data(), static_cast<UINT>(shown.size()), &nWidth, &nHeight);
        if (step.expected.empty()) {
            EXPECT_FALSE(bKept);
        } else {
            ASSERT_TRUE(bKept);
            EXPECT_EQ(8u, nWidth);
            EXPECT_EQ(6u, nHeight);
            EXPECT_EQ(step.expected, shown);
        }
    }
}

} // namespace
