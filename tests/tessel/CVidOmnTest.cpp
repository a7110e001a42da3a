// Tests of the 2D display mode: the surface set made by an activation in full screen and in a
// window, its placement under the software-blit switches and refused video memory, activation
// by a mode of the same kind, the FX surface queries, the visibility-cell rectangles, restores
// after a lost surface, presenting, and the end of the program when no depth can be shown.
#include "CVidOmn.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>

#include "CBamWriter.h"
#include "CDimmFixture.h"
#include "CTestEngine.h"
#include "CVideoFixture.h"
#include "TempDir.h"
#include "dx/DDrawTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/Messages.h"
#include "win32/User.h"
#include "ForkDeathTests.h"

namespace {

// The helpers read surfaces straight from the pSurfaces array of the mode, so a test must activate
// the mode before it calls them.
class CVidOmnTest : public CVideoFixture {
protected:
    void SetUp() override
    {
        // The threadsafe style runs the test binary again for a death test instead of only
        // forking, which matters once the process has other threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CVideoFixture::SetUp();
    }

    // Gives the source colour key of a surface. A surface without one yields 0xDEADBEEF, which
    // cannot be mistaken for a 16-bit key, so a comparison with the expected key fails visibly.
    DWORD Key(INT nSurface)
    {
        DDCOLORKEY key = { 0, 0 };
        if (Mode().pSurfaces[nSurface]->GetColorKey(DDCKEY_SRCBLT, &key) != DD_OK) {
            return 0xDEADBEEF; // no key
        }
        // A colour key is a range. Equal ends mean that exactly one colour is transparent, and
        // only then does returning the low end describe the whole key.
        EXPECT_EQ(key.dwColorSpaceLowValue, key.dwColorSpaceHighValue);
        return key.dwColorSpaceLowValue;
    }

    // Gives the capability bits of a surface. Callers mask out the bit they need, because a
    // surface usually carries several at once.
    DWORD Caps(LPDIRECTDRAWSURFACE pSurface)
    {
        DDSCAPS caps = { 0 };
        EXPECT_EQ(pSurface->GetCaps(&caps), DD_OK);
        return caps.dwCaps;
    }
};

using CVidOmnDeathTest = CVidOmnTest;

TEST_F(CVidOmnTest, FullScreenActivationMakesTheSurfaceSet)
{
    MakeActive(TRUE);
    CVidOmn& mode = Mode();
    ASSERT_EQ(mode.GetNumSurfaces(), 8u);
    // Surfaces 0 and 1 have the size of the screen. The others come in pairs of equal size, and
    // the later size queries must agree with them: 256 x 256 for FX and 128 x 64 for the pointer.
    const struct {
        INT nSurface;
        DWORD nWidth, nHeight;
    } sizes[] = { { 0, 640, 480 }, { 1, 640, 480 }, { 2, 256, 256 }, { 3, 256, 256 }, { 4, 128, 64 },
        { 5, 128, 64 }, { 6, 64, 64 }, { 7, 64, 64 } };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.nSurface);
        ASSERT_NE(mode.pSurfaces[c.nSurface], nullptr);
        DDSURFACEDESC desc = Describe(c.nSurface);
        EXPECT_EQ(desc.dwWidth, c.nWidth);
        EXPECT_EQ(desc.dwHeight, c.nHeight);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
        // Only the six work surfaces are expected to carry a key; the front and back surfaces are
        // left out of this check.
        if (c.nSurface >= 2) {
            // In a 5-6-5 pixel green has six bits starting at bit 5, so full green is 63 << 5 =
            // 0x07E0.
            EXPECT_EQ(Key(c.nSurface), 0x07E0u); // pure green
        }
    }
    EXPECT_EQ(mode.m_dwColorKey, 0x07E0u);
    EXPECT_NE(Caps(mode.pSurfaces[3]) & DDSCAPS_SYSTEMMEMORY, 0u); // the mirror FX surface
    EXPECT_FALSE(mode.m_bPrimaryInSystemMemory);
    ASSERT_EQ(mode.GetNumVRamSurfaces(), 4800);
    // These are the first and last tiles and the two on either side of index 100. The first 100
    // tiles are the ones still made when video memory is refused, so 99 and 100 straddle the
    // border between required and optional tiles.
    for (INT i : { 0, 99, 100, 4799 }) {
        SCOPED_TRACE(i);
        ASSERT_NE(mode.m_pVRamSurfaces[i], nullptr);
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        // DirectDraw checks dwSize before it fills the structure, so it must be set after the
        // memset and before the call.
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(mode.m_pVRamSurfaces[i]->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_EQ(desc.dwWidth, 64u);
        EXPECT_EQ(desc.dwHeight, 64u);
        // The descriptor reports a source key through this flag, so a clear flag shows that the
        // tile has none.
        EXPECT_EQ(desc.dwFlags & DDSD_CKSRCBLT, 0u); // no key
    }
    EXPECT_EQ(App().m_aDisplayBuffers, std::vector<BYTE>({ 2 }));
    EXPECT_TRUE(PlIsWindowFullScreen(Window()));
    CSize size;
    EXPECT_TRUE(mode.GetPointerSize(size));
    EXPECT_EQ(size, CSize(128, 64));
    EXPECT_TRUE(mode.GetFXSize(size));
    EXPECT_EQ(size, CSize(256, 256));
}

TEST_F(CVidOmnTest, RefusedVideoMemoryPutsTheFlipChainInSystemMemory)
{
    // The refusal has to be in force before the activation, since that is when the surfaces are
    // made.
    PlDDrawRefuseVideoMemory(TRUE);
    MakeActive(TRUE);
    CVidOmn& mode = Mode();
    EXPECT_TRUE(mode.m_bPrimaryInSystemMemory);
    // With one display buffer a single pointer background is enough. The size query must still
    // work with the second one absent.
    EXPECT_EQ(mode.pSurfaces[CVIDOMN_SURFACE_POINTERSAVE2], nullptr);
    EXPECT_NE(mode.pSurfaces[CVIDOMN_SURFACE_POINTERSAVE], nullptr);
    CSize size;
    EXPECT_TRUE(mode.GetPointerSize(size));
    EXPECT_EQ(size, CSize(128, 64));
    EXPECT_EQ(App().m_aDisplayBuffers, std::vector<BYTE>({ 1 }));
    // The FX surface went to system memory: no mirror surface beside it.
    EXPECT_EQ(mode.pSurfaces[CVIDOMN_SURFACE_FXMIRROR], nullptr);
    // Only the 100 required tiles remain; the other 4700 of the usual 4800 are not made.
    EXPECT_EQ(mode.GetNumVRamSurfaces(), 100);
    EXPECT_TRUE(mode.Flip(TRUE));
}

TEST_F(CVidOmnTest, SoftBltAt16BitsMakesExactlyTheRequiredTilesInSystemMemory)
{
    // The start is written out step by step so that the switch can be set after the application
    // exists but before the mode is selected.
    MakeApp(TRUE);
    Video().cSoftBlt.m_bSoftBlt = 1;
    ASSERT_TRUE(OpenWindow());
    m_pEngine = std::make_unique<CTestEngine>("engine");
    ASSERT_TRUE(m_pEngine->SelectVideoMode(0));
    App().SelectEngine(m_pEngine.get());
    ASSERT_EQ(Mode().GetNumVRamSurfaces(), 100);
    for (INT i = 0; i < 100; i++) {
        // An ASSERT ends the test at the first wrong tile, so one fault does not print a hundred
        // messages.
        ASSERT_NE(Caps(Mode().m_pVRamSurfaces[i]) & DDSCAPS_SYSTEMMEMORY, 0u) << i;
    }
    // The pointer array is longer than the count: slot 100 can be read and must be null, which
    // shows that no optional tile was made and left uncounted.
    EXPECT_EQ(Mode().m_pVRamSurfaces[100], nullptr);
    // The work surfaces are not moved by this switch.
    EXPECT_NE(Mode().pSurfaces[CVIDOMN_SURFACE_FXMIRROR], nullptr);
}

TEST_F(CVidOmnTest, KeyedSoftBltMovesTheWorkSurfacesToSystemMemory)
{
    MakeApp(TRUE);
    Video().cSoftBlt.m_bSoftSrcKeyBlt = 1;
    ASSERT_TRUE(OpenWindow());
    m_pEngine = std::make_unique<CTestEngine>("engine");
    ASSERT_TRUE(m_pEngine->SelectVideoMode(0));
    App().SelectEngine(m_pEngine.get());
    // Surface 3 is missing from the list because this switch leaves it unmade, as checked below.
    // Surfaces 0 and 1 are not work surfaces.
    for (INT nSurface : { 2, 4, 5, 6, 7 }) {
        EXPECT_NE(Caps(Mode().pSurfaces[nSurface]) & DDSCAPS_SYSTEMMEMORY, 0u) << nSurface;
    }
    EXPECT_EQ(Mode().pSurfaces[CVIDOMN_SURFACE_FXMIRROR], nullptr);
    // The tiles carry no key, and their count stays at the full 4800. This switch and the plain
    // one therefore act on separate sets of surfaces.
    EXPECT_EQ(Mode().GetNumVRamSurfaces(), 4800);
}

TEST_F(CVidOmnTest, WithoutMirrorFXTheFXSurfaceServesEveryFlag)
{
    MakeApp(TRUE);
    // The setting decides whether the mirror surface is made, so it has to be cleared before the
    // mode is selected.
    App().m_bUseMirrorFX = FALSE;
    ASSERT_TRUE(OpenWindow());
    m_pEngine = std::make_unique<CTestEngine>("engine");
    ASSERT_TRUE(m_pEngine->SelectVideoMode(0));
    App().SelectEngine(m_pEngine.get());
    EXPECT_EQ(Mode().pSurfaces[CVIDOMN_SURFACE_FXMIRROR], nullptr);
    // 0x10 and 0x20 are the bits that choose the mirror surface when there is one. Here they must
    // fall back to the ordinary FX surface.
    for (DWORD dwFlags : { 0x0u, 0x10u, 0x20u, 0x30u, 0x2u }) {
        // -5 is neither a surface index nor the -1 given on failure, so a call that leaves the
        // output alone is noticed.
        INT nSurface = -5;
        EXPECT_TRUE(Mode().GetFXSurface(nSurface, dwFlags));
        EXPECT_EQ(nSurface, CVIDOMN_SURFACE_FX) << dwFlags;
        EXPECT_EQ(Mode().GetFXSurfacePtr(dwFlags), Mode().pSurfaces[CVIDOMN_SURFACE_FX]);
    }
}

TEST_F(CVidOmnTest, MirrorFlagsChooseTheMirrorFXSurface)
{
    MakeActive(TRUE);
    // Either mirror bit, or both together, selects surface 3. Another bit such as 0x1 has no
    // influence.
    const struct {
        DWORD dwFlags;
        INT nExpected;
    } cases[] = { { 0x0, 2 }, { 0x10, 3 }, { 0x20, 3 }, { 0x30, 3 }, { 0x1, 2 } };
    for (const auto& c : cases) {
        INT nSurface = -5;
        EXPECT_TRUE(Mode().GetFXSurface(nSurface, c.dwFlags));
        EXPECT_EQ(nSurface, c.nExpected) << c.dwFlags;
    }
    // No surfaces: none.
    Video().CleanUp();
    // Starting from a valid index proves that the failing call itself writes -1 and does not just
    // leave the variable as it was.
    INT nSurface = 0;
    EXPECT_FALSE(Mode().GetFXSurface(nSurface, 0));
    EXPECT_EQ(nSurface, -1);
    EXPECT_EQ(Mode().GetFXSurfacePtr(0x10), nullptr);
    CSize size;
    EXPECT_FALSE(Mode().GetFXSize(size));
    EXPECT_FALSE(Mode().GetPointerSize(size));
}

TEST_F(CVidOmnTest, PreviousModeOfTheSameKindKeepsTheSurfaces)
{
    MakeActive(TRUE);
    // The pointers are copied, not the sizes, so the comparisons below also catch surfaces that
    // were released and made again with the same dimensions.
    std::vector<LPDIRECTDRAWSURFACE> before(Mode().pSurfaces, Mode().pSurfaces + 8);
    // This mode is never activated and owns no surfaces; it only stands for a previous or next
    // mode of the same kind.
    CVidOmn other;
    EXPECT_TRUE(Mode().ActivateVideoMode(&other, Window(), TRUE));
    EXPECT_EQ(std::vector<LPDIRECTDRAWSURFACE>(Mode().pSurfaces, Mode().pSurfaces + 8), before);
    EXPECT_TRUE(Mode().DeactivateVideoMode(&other));
    EXPECT_EQ(std::vector<LPDIRECTDRAWSURFACE>(Mode().pSurfaces, Mode().pSurfaces + 8), before);
    // A mode of another kind: everything is released.
    CVidMode base;
    EXPECT_TRUE(Mode().DeactivateVideoMode(&base));
    EXPECT_EQ(Mode().pSurfaces, nullptr);
    EXPECT_EQ(Mode().m_pVRamSurfaces, nullptr);
    EXPECT_EQ(Mode().GetNumSurfaces(), 0u);
    EXPECT_EQ(Mode().GetNumVRamSurfaces(), 0);
}

TEST_F(CVidOmnTest, VisibilityCellRectangles)
{
    // Bit 0 of the cell number picks the column and bit 1 the row. Cell 6 has bit 1 set and bit 0
    // clear, which gives left 0 and top 32. Cells 4 to 7 repeat the rectangles of 0 to 3 because
    // they lie on the second visibility surface. Numbers outside 0 to 7 give an empty rectangle.
    const struct {
        INT nCell;
        RECT r;
    } cases[] = { { 0, { 0, 0, 32, 32 } }, { 4, { 0, 0, 32, 32 } }, { 1, { 32, 0, 64, 32 } },
        { 5, { 32, 0, 64, 32 } }, { 2, { 0, 32, 32, 64 } }, { 6, { 0, 32, 32, 64 } },
        { 3, { 32, 32, 64, 64 } }, { 7, { 32, 32, 64, 64 } }, { 8, { 0, 0, 0, 0 } }, { 9, { 0, 0, 0, 0 } },
        { -1, { 0, 0, 0, 0 } } };
    for (const auto& c : cases) {
        // The nines show that a cell out of range has its rectangle cleared and not merely left
        // untouched.
        RECT r = { 9, 9, 9, 9 };
        CVidMode::GetVisibilityCellRect(c.nCell, &r);
        EXPECT_EQ((std::vector<LONG> { r.left, r.top, r.right, r.bottom }),
            (std::vector<LONG> { c.r.left, c.r.top, c.r.right, c.r.bottom }))
            << c.nCell;
    }
}

TEST_F(CVidOmnTest, VisibilityCellsWithoutANameLeaveTheSurfacesAlone)
{
    MakeActive(TRUE);
    // A marker pixel: any drawing or clearing of the cells would overwrite it.
    WritePixel(CVIDOMN_SURFACE_VISIBILITY0, 5, 5, 0x1234);
    Mode().LoadVisibilityCells(CString());
    EXPECT_TRUE(Mode().m_sVisibilityCells.IsEmpty());
    EXPECT_EQ(ReadPixel(CVIDOMN_SURFACE_VISIBILITY0, 5, 5), 0x1234u);
    // A name the resource manager does not know is remembered; nothing is drawn.
    Mode().LoadVisibilityCells("NOSUCH");
    EXPECT_EQ(Mode().m_sVisibilityCells, CString("NOSUCH"));
    EXPECT_EQ(ReadPixel(CVIDOMN_SURFACE_VISIBILITY0, 5, 5), 0x1234u);
}

TEST_F(CVidOmnTest, LostSurfaceDuringAFillIsRestoredWithItsKeys)
{
    MakeActive(TRUE);
    // Wrong keys are planted first. Otherwise the keys would read 0x07E0 whether or not the
    // restore had set them again.
    DDCOLORKEY wrong = { 0x1111, 0x1111 };
    Mode().pSurfaces[CVIDOMN_SURFACE_FX]->SetColorKey(DDCKEY_SRCBLT, &wrong);
    Mode().pSurfaces[CVIDOMN_SURFACE_VISIBILITY1]->SetColorKey(DDCKEY_SRCBLT, &wrong);
    PlDDrawInjectResult(PLDDRAW_CALL_BLT, DDERR_SURFACELOST, 1);
    RECT r = { 10, 10, 20, 20 };
    Mode().FillRect(CVIDOMN_SURFACE_BACK, RGB(255, 255, 255), 0, r);
    // No injection left over means that the fill really met the lost surface; without this check
    // the test could pass with no failure at all.
    EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_BLT), 0u);
    EXPECT_EQ(Key(CVIDOMN_SURFACE_FX), 0x07E0u);
    EXPECT_EQ(Key(CVIDOMN_SURFACE_VISIBILITY1), 0x07E0u);
    // The fill must be repeated after the restore, or this pixel would not be white. The right and
    // bottom edges are exclusive, so 19 is filled and 20 is not.
    EXPECT_EQ(ReadPixel(CVIDOMN_SURFACE_BACK, 10, 10), 0xFFFFu);
    EXPECT_EQ(ReadPixel(CVIDOMN_SURFACE_BACK, 19, 19), 0xFFFFu);
    EXPECT_EQ(ReadPixel(CVIDOMN_SURFACE_BACK, 20, 20), 0u);
    // A surface the mode does not have: nothing.
    Mode().FillRect(8, RGB(255, 255, 255), 0, r);
    // Valid indices run from 0 to 7, so 8 and -1 are the nearest wrong ones. The calls only have
    // to return.
    Mode().FillRect(-1, RGB(255, 255, 255), 0, r);
}

TEST_F(CVidOmnTest, RestoreDoesNothingOnceShuttingDown)
{
    MakeActive(TRUE);
    DDCOLORKEY wrong = { 0x1111, 0x1111 };
    Mode().pSurfaces[CVIDOMN_SURFACE_FX]->SetColorKey(DDCKEY_SRCBLT, &wrong);
    // With the flag set the planted key must survive the call. The same call after clearing the
    // flag repairs it, which shows that the flag alone held the restore back.
    App().m_bShutDown = TRUE;
    Mode().RestoreSurfaces();
    EXPECT_EQ(Key(CVIDOMN_SURFACE_FX), 0x1111u);
    App().m_bShutDown = FALSE;
    Mode().RestoreSurfaces();
    EXPECT_EQ(Key(CVIDOMN_SURFACE_FX), 0x07E0u);
}

TEST_F(CVidOmnTest, NoSupportedDepthEndsTheProgram)
{
    // 16 bits exists only at 800 x 600, and 640 x 480 only at 8 bits, so no listed mode has both
    // the size and a depth the program can show.
    const PlDDrawMode modes[] = { { 800, 600, 16, 60 }, { 640, 480, 8, 60 } };
    PlDDrawSetDisplayModes(modes, 2);
    MakeApp(TRUE);
    ASSERT_TRUE(OpenWindow());
    MSG msg;
    // The queue is emptied first, so a WM_DESTROY found later must come from the failed
    // activation.
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) {
            // PeekMessage does not remove a WM_PAINT while the window still has an invalid region.
            // Without the validation this loop would never end.
            ValidateRect(msg.hwnd, NULL);
        }
    }
    EXPECT_FALSE(Mode().ActivateVideoMode(NULL, Window(), TRUE));
    EXPECT_EQ(App().m_bSuspended, 1);
    BOOL bDestroyPosted = FALSE;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_DESTROY && msg.hwnd == Window()) {
            bDestroyPosted = TRUE;
        }
        if (msg.message == WM_PAINT) {
            ValidateRect(msg.hwnd, NULL);
        }
    }
    EXPECT_TRUE(bDestroyPosted);
    EXPECT_EQ(Video().m_pCurrentVidMode, nullptr);
    // 16 bits was set and saved on the way.
    EXPECT_EQ(App().m_aSavedDepths, std::vector<WORD>({ 16 }));
}

TEST_F(CVidOmnTest, WindowedActivationSizesTheWindowAndTakesTheIniDepth)
{
    MakeActive(FALSE, CTestIni().Set("Program Options", "BitsPerPixel", 32));
    EXPECT_EQ(Video().GetBitsPerPixels(), 32);
    EXPECT_EQ(Describe(CVIDOMN_SURFACE_BACK).ddpfPixelFormat.dwRGBBitCount, 32u);
    // With eight bits for each channel, full green is 255 << 8 = 0xFF00, so the key follows the
    // depth of the surfaces.
    EXPECT_EQ(Mode().m_dwColorKey, 0xFF00u);
    RECT rClient;
    ASSERT_TRUE(GetClientRect(Window(), &rClient));
    EXPECT_EQ(rClient.right - rClient.left, 640);
    EXPECT_EQ(rClient.bottom - rClient.top, 480);
    const DWORD dwStyle = static_cast<DWORD>(GetWindowLong(Window(), GWL_STYLE));
    EXPECT_EQ(dwStyle & WS_POPUP, 0u);
    // WS_CAPTION consists of two bits, one of them shared with WS_BORDER. Comparing the whole mask
    // rejects a window that has only a border.
    EXPECT_EQ(dwStyle & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_NE(dwStyle & WS_MINIMIZEBOX, 0u);
    EXPECT_FALSE(PlIsWindowFullScreen(Window()));
    // A window: the back surface is plain, there is no second pointer background, one buffer.
    EXPECT_EQ(Mode().pSurfaces[CVIDOMN_SURFACE_POINTERSAVE2], nullptr);
    EXPECT_NE(Mode().pSurfaces[CVIDOMN_SURFACE_BACK], nullptr);
    EXPECT_EQ(App().m_aDisplayBuffers, std::vector<BYTE>({ 1 }));
    LPDIRECTDRAWCLIPPER pClipper = NULL;
    EXPECT_EQ(Mode().pSurfaces[CVIDOMN_SURFACE_FRONT]->GetClipper(&pClipper), DD_OK);
    EXPECT_EQ(pClipper, Video().m_pClipper);
    // GetClipper adds a reference that the caller must release. The check is needed because a
    // failed EXPECT does not stop the test.
    if (pClipper != NULL) {
        pClipper->Release();
    }
}

TEST_F(CVidOmnTest, FlipShowsTheBackSurface)
{
    // Each pass builds its own application and engine, and the hooks are reset first so that
    // nothing from the full-screen pass reaches the windowed one.
    for (BOOL bFullScreen : { TRUE, FALSE }) {
        SCOPED_TRACE(bFullScreen);
        PlResetDDrawTestHooks();
        MakeActive(bFullScreen);
        if (!bFullScreen) {
            // GetClientRect starts at (0, 0), so the screen position of the client origin is added
            // to all four sides. With the origin at (100, 50), a 640 x 480 area becomes (100, 50,
            // 740, 530).
            GetClientRect(Window(), &App().m_rClient);
            POINT pt = { 0, 0 };
            ClientToScreen(Window(), &pt);
            App().m_rClient.left += pt.x;
            App().m_rClient.right += pt.x;
            App().m_rClient.top += pt.y;
            App().m_rClient.bottom += pt.y;
        }
        RECT rAll = { 0, 0, 640, 480 };
        Mode().FillRect(CVIDOMN_SURFACE_BACK, RGB(0, 0, 255), 0, rAll);
        // The column and row differ, so a frame that is transposed, flipped or read with a wrong
        // pitch shows the red pixel in another place.
        WritePixel(CVIDOMN_SURFACE_BACK, 3, 2, 0xF800); // red
        // Keeping frames must be switched on before the flip, or there is no frame to fetch
        // afterwards.
        PlDDrawKeepPresentedFrames(TRUE);
        EXPECT_TRUE(Mode().Flip(TRUE));
        std::vector<DWORD> frame(640 * 480);
        UINT nWidth = 0;
        UINT nHeight = 0;
        ASSERT_TRUE(
            PlDDrawGetPresentedFrame(frame.data(), static_cast<UINT>(frame.size()), &nWidth, &nHeight));
        ASSERT_EQ(nWidth, 640u);
        ASSERT_EQ(nHeight, 480u);
        // The frame holds one 0xRRGGBB value for each pixel, row after row: x 3, y 2 is element 2
        // * 640 + 3 = 1283. The 5-bit red of 31 comes back as the full 255.
        EXPECT_EQ(frame[2 * 640 + 3], 0xFF0000u);
        EXPECT_EQ(frame[0], 0x0000FFu);
        // The application goes first, while the engine it was working with still exists.
        m_pApp.reset();
        m_pEngine.reset();
    }
}

TEST_F(CVidOmnTest, FlipTakesARequestedScreenshotFirst)
{
    // The screenshot goes into "ScrnShot" of the current folder: a temporary one here.
    TempDir dir;
    // The current folder belongs to the whole process. It is put back at the end, before the
    // temporary folder goes out of scope, so later tests do not run in a deleted one.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    MakeActive(TRUE);
    Mode().RequestPrintScreen();
    EXPECT_TRUE(Mode().Flip(FALSE));
    // The request is good for one flip: taking the screenshot clears the flag.
    EXPECT_FALSE(Mode().m_bPrintScreen);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(dir.Path()) / "ScrnShot"));
    std::filesystem::current_path(saved);
}

TEST_F(CVidOmnDeathTest, ClipperInFullScreenIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    m_bCapVideoMemory = TRUE; // the optional VRAM tiles play no part here
    MakeActive(TRUE);
    // The assertion aborts a child process, so the test program itself goes on.
    EXPECT_EXIT(Mode().SetClipper(NULL), ::testing::KilledBySignal(SIGABRT), "");
}

// The visibility cells drawn from a BAM the resource manager serves from the override folder.
class CVidOmnCellsTest : public CDimmFixture {
protected:
    // VISCELLS: 8 run-length frames of 32 x 32, centre (0, 0), frame n in index n + 2 with a
    // transparent 4 x 4 top-left corner (the run-length index 0); sequence 0 holds all eight.
    void BeforeStart() override
    {
        CBamWriter writer;
        std::string sError;
        // Index 0 is the value stored as runs, and it is also the transparent one, so the cleared
        // corner of each frame exercises the run-length path.
        writer.SetCompressedIndex(0);
        for (int i = 0; i < 256; i++) {
            // Entries are stored blue, green, red, reserved. Index 2 becomes 6, 10, 14, which
            // PaletteColour returns as RGB(14, 10, 6). Larger products wrap to a byte: index 100
            // has blue 300 - 256 = 44.
            m_aPalette[i * 4 + 0] = static_cast<BYTE>(i * 3);
            m_aPalette[i * 4 + 1] = static_cast<BYTE>(i * 5);
            m_aPalette[i * 4 + 2] = static_cast<BYTE>(i * 7);
            m_aPalette[i * 4 + 3] = 0;
        }
        writer.SetPalette(m_aPalette);
        std::vector<WORD> aSequence;
        for (WORD n = 0; n < 8; n++) {
            // The offset of 2 keeps the frames off the transparent index 0 and gives each one its
            // own colour, so a frame drawn in the wrong cell is noticed.
            std::vector<BYTE> aPixels(32 * 32, static_cast<BYTE>(n + 2));
            for (int y = 0; y < 4; y++) {
                for (int x = 0; x < 4; x++) {
                    aPixels[y * 32 + x] = 0;
                }
            }
            DWORD nFrame = 0;
            ASSERT_TRUE(writer.AddRleFrame(32, 32, 0, 0, aPixels.data(), &nFrame, sError)) << sError;
            aSequence.push_back(n);
        }
        ASSERT_TRUE(writer.AddSequence(aSequence, sError)) << sError;
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        ASSERT_TRUE(WriteFile("hd0:\\override\\VISCELLS.BAM", out.Buffer()));
    }

    COLORREF PaletteColour(int nIndex) const
    {
        return RGB(m_aPalette[nIndex * 4 + 2], m_aPalette[nIndex * 4 + 1], m_aPalette[nIndex * 4 + 0]);
    }

    // Reads one pixel through a lock. It takes two bytes for each pixel, so it is valid only while
    // the mode runs at 16 bits.
    DWORD Pixel(CVidOmn& mode, INT nSurface, LONG x, LONG y)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        EXPECT_TRUE(mode.LockSurface(nSurface, &desc, NULL));
        WORD wValue = 0;
        // Rows are lPitch bytes apart, which can be more than the width times two.
        std::memcpy(&wValue, static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
        mode.UnLockSurface(nSurface, desc.lpSurface);
        return wValue;
    }

    void TearDown() override
    {
        // The application holds only a raw pointer to the engine owned here. It is cleared before
        // the base class shuts down, and the engine is freed last. An engine that someone else
        // made active is left alone.
        if (m_pTessel != NULL && m_pTessel->m_pActiveEngine == m_pEngine.get()) {
            m_pTessel->m_pActiveEngine = NULL;
        }
        CDimmFixture::TearDown();
        m_pEngine.reset();
    }

    // Mode 0 becomes the current display mode (the mode of the active engine), as the sprite
    // drawing expects.
    void MakeCurrent(CVidOmn* pMode)
    {
        m_pEngine = std::make_unique<CTestEngine>("cells");
        m_pEngine->pVidMode = pMode;
        Tessel().m_pActiveEngine = m_pEngine.get();
    }

    BYTE m_aPalette[1024];
    std::unique_ptr<CTestEngine> m_pEngine;
};

TEST_F(CVidOmnCellsTest, FramesLandInTheQuadrantsOverTheKey)
{
    ASSERT_TRUE(Tessel().InitInstance(NULL, 1));
    CVidOmn* pMode = static_cast<CVidOmn*>(Tessel().cVideo.GetVideoMode(0));
    ASSERT_TRUE(pMode->ActivateVideoMode(NULL, Tessel().GetWnd()->GetSafeHwnd(), Tessel().m_bFullScreen));
    // The engine has to be active before the cells are loaded, because drawing them looks up the
    // current mode through it.
    MakeCurrent(pMode);
    ASSERT_NE(pMode->pSurfaces[CVIDOMN_SURFACE_VISIBILITY0], nullptr);
    pMode->LoadVisibilityCells("VISCELLS");
    for (INT nCell = 0; nCell < 8; nCell++) {
        SCOPED_TRACE(nCell);
        // Cell 5, for example, is on the second surface at (32, 0) and must show palette index 7.
        const INT nSurface = (nCell < 4) ? CVIDOMN_SURFACE_VISIBILITY0 : CVIDOMN_SURFACE_VISIBILITY1;
        RECT r;
        CVidMode::GetVisibilityCellRect(nCell, &r);
        // Offset 1 lies inside the 4 x 4 transparent corner and offset 10 beyond it, while the
        // last pixel shows that the frame fills its cell. For cell 3 the points are (33, 33), (42,
        // 42) and (63, 63).
        EXPECT_EQ(Pixel(*pMode, nSurface, r.left + 1, r.top + 1), pMode->m_dwColorKey); // transparent
        EXPECT_EQ(Pixel(*pMode, nSurface, r.left + 10, r.top + 10),
            pMode->ConvertToSurfaceRGB(PaletteColour(nCell + 2)));
        EXPECT_EQ(Pixel(*pMode, nSurface, r.right - 1, r.bottom - 1),
            pMode->ConvertToSurfaceRGB(PaletteColour(nCell + 2)));
    }
    // The BAM is given back.
    CRes* pRes = Dimm().GetResObject(CResRef("VISCELLS"), 1000);
    ASSERT_NE(pRes, nullptr);
    // Zero demands means that the load gave up each demand it took; one left over would keep the
    // resource in use.
    EXPECT_EQ(pRes->GetDemands(), 0);
    Dimm().ReleaseResObject(pRes);
    // After a lost surface the cells come back from the remembered name.
    RECT rAll = { 0, 0, 64, 64 };
    // White wipes out cells 0 to 3, so a correct pixel later can only come from redrawing. This
    // fill must come before the injection, or it would use up the failure itself.
    pMode->FillRect(CVIDOMN_SURFACE_VISIBILITY0, RGB(255, 255, 255), 0, rAll);
    PlDDrawInjectResult(PLDDRAW_CALL_BLT, DDERR_SURFACELOST, 1);
    // The failure strikes a fill of the back surface, yet the visibility surface must be redrawn
    // as well: the restore covers the whole set. Pixel (10, 10) belongs to cell 0, so it shows
    // palette index 2.
    pMode->FillRect(CVIDOMN_SURFACE_BACK, RGB(255, 255, 255), 0, rAll);
    EXPECT_EQ(
        Pixel(*pMode, CVIDOMN_SURFACE_VISIBILITY0, 10, 10), pMode->ConvertToSurfaceRGB(PaletteColour(2)));
    PlResetDDrawTestHooks();
}

} // namespace
