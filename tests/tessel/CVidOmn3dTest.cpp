// Tests of the display mode on the recording OpenGL table: activation with its texture names and
// pixel format, deactivation, the texture deletion queue, presenting with and without the
// pointer, and the mode's OpenGL answers (erase, fills, FX queries, capture).
#include "CVidOmn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "CGLVideoFixture.h"
#include "CSpriteFixture.h"
#include "CTestEngine.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidImage.h"
#include "RecordingGL.h"
#include "Video3d.h"
#include "gl/GLTable.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

std::vector<double> Args(std::initializer_list<double> a)
{
    return std::vector<double>(a);
}

class CVidOmn3dTest : public CGLVideoFixture { };

TEST_F(CVidOmn3dTest, ActivationFromTheSameKindOfModeKeepsEverything)
{
    Open3d(FALSE);
    ASSERT_TRUE(Video().Initialize3d(Window(), FALSE, FALSE));
    m_rec.Clear();
    s_aEvents.clear();
    // Given itself as the previous mode, the activation answers TRUE without any setup: no OpenGL
    // call, no font registration, and the current mode stays NULL because setting it is among the
    // skipped steps.
    EXPECT_TRUE(Mode().ActivateVideoMode(&Mode(), Window(), FALSE));
    EXPECT_EQ(m_rec.Calls().size(), 0u);
    EXPECT_TRUE(s_aEvents.empty());
    EXPECT_EQ(Video().m_pCurrentVidMode, nullptr);
}

TEST_F(CVidOmn3dTest, FirstActivationSetsTheModeUp)
{
    // Both texture depths must give the same setup, so nothing expected below depends on the flag.
    // Each pass opens and takes down a whole application.
    for (BOOL b16 : { FALSE, TRUE }) {
        SCOPED_TRACE(b16);
        CTestIni ini;
        // The stored depth of 16 differs from the 32 in use after activation, so the check below
        // can show that the new depth is not written back to the settings.
        ini.Set("Program Options", "BitsPerPixel", 16);
        Open3d(FALSE, ini);
        App().m_b16BitTextures = b16;
        ASSERT_TRUE(Video().Initialize3d(Window(), FALSE, FALSE));
        PlHookSystemMetric(SM_CXSCREEN, 800);
        PlHookSystemMetric(SM_CYSCREEN, 600);
        for (DWORD& dw : CVidImage::m_realizedPalette) {
            // With this marker in place, a 0xFFFFFFFF found afterwards must have been written by
            // the activation.
            dw = 0x12345678;
        }
        App().m_aDisplayBuffers.clear();
        s_aEvents.clear();
        m_rec.Clear();

        ASSERT_TRUE(Mode().ActivateVideoMode(NULL, Window(), FALSE));

        CVidOmn& mode = Mode();
        EXPECT_EQ(Video().m_pCurrentVidMode, &mode);
        EXPECT_EQ(Video().GetBitsPerPixels(), 32);
        EXPECT_TRUE(App().m_aSavedDepths.empty());
        EXPECT_EQ(GetPrivateProfileInt("Program Options", "BitsPerPixel", 0, App().GetIniFileName()), 16u);
        for (DWORD dw : CVidImage::m_realizedPalette) {
            ASSERT_EQ(dw, 0xFFFFFFFFu);
        }
        EXPECT_EQ(App().m_aDisplayBuffers, std::vector<BYTE> { 2 });
        // Red sits in the lowest byte and each channel keeps its 8 bits, so nothing is dropped.
        // This is the order GL_RGBA with GL_UNSIGNED_BYTE reads on a little-endian machine. The
        // masks below are 0xFF moved up by these shifts.
        EXPECT_EQ(std::vector<INT>({ mode.m_nRShift, mode.m_nGShift, mode.m_nBShift, mode.m_nRDrop,
                      mode.m_nGDrop, mode.m_nBDrop }),
            std::vector<INT>({ 0, 8, 16, 0, 0, 0 }));
        EXPECT_EQ(std::vector<DWORD>(
                      { mode.m_dwRBitMask, mode.m_dwGBitMask, mode.m_dwBBitMask, mode.m_dwColorKey }),
            std::vector<DWORD>({ 0xFF, 0xFF00, 0xFF0000, 0 }));
        EXPECT_EQ(App().m_nScreenWidth, 800);
        EXPECT_EQ(App().m_nScreenHeight, 600);
        EXPECT_EQ(mode.m_nVRamSurfaces, 4800);
        EXPECT_EQ(mode.GetNumVRamSurfaces(), 4800);
        EXPECT_EQ(Video().m_nBoundTexture, 2u);

        const std::vector<SGLCall> aCalls = m_rec.Calls();
        struct Want {
            const char* szName;
            std::vector<double> aArgs;
        };
        const double dStaging
            = static_cast<double>(reinterpret_cast<uintptr_t>(CVidMode::GetFXStagingBuffer()));
        // The order matters: the filters and the upload act on the texture bound at that moment,
        // so texture 2 is bound first, and the alignment must be set before the upload that reads
        // with it. GL_NEAREST makes the single level 0 image enough, where the default minifying
        // filter would need mipmaps. Calls after these are not compared.
        const Want want[] = {
            { "glBindTexture", Args({ GL_TEXTURE_2D, 0 }) },
            { "glEnable", Args({ GL_TEXTURE_2D }) },
            { "glTexEnvf", Args({ GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL }) },
            { "glBindTexture", Args({ GL_TEXTURE_2D, 2 }) },
            { "glTexParameterf", Args({ GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST }) },
            { "glTexParameterf", Args({ GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST }) },
            { "glPixelStorei", Args({ GL_UNPACK_ALIGNMENT, 1 }) },
            { "glTexImage2D",
                Args({ GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, dStaging }) },
        };
        ASSERT_GE(aCalls.size(), std::size(want));
        for (size_t i = 0; i < std::size(want); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(aCalls[i].sName, want[i].szName);
            EXPECT_EQ(aCalls[i].aArgs, want[i].aArgs);
        }
        // The font of the debug text, and the application's fonts once the mode is current.
        CVidFont normal;
        normal.SetResRef(CResRef("NORMAL"), FALSE, FALSE);
        EXPECT_EQ(mode.m_font.GetResRef(), normal.GetResRef());
        EXPECT_EQ(mode.m_font.m_rgbForeground, RGB(255, 255, 255));
        EXPECT_EQ(mode.m_font.m_rgbBackground, RGB(0, 0, 0));
        // The event carries the number of OpenGL calls made so far. Its match with the total shows
        // that the fonts are registered after the last of them.
        EXPECT_EQ(s_aEvents, std::vector<std::string> { "RegisterFonts3d@" + std::to_string(aCalls.size()) });

        // The next pass opens everything again, so this one is taken down by hand. The video is
        // cleaned up while the engine and the application still exist.
        Video().CleanUp();
        m_pEngine.reset();
        m_pApp.reset();
        PlResetTestHooks();
        m_rec.Clear();
    }
}

TEST_F(CVidOmn3dTest, DeactivationDeletesTheStagingTileAndQueuedTextures)
{
    Activate3d(FALSE);
    CVidOmn& mode = Mode();
    // Both names lie above the fixed range 0 to 4807, so their deletion can only come from the
    // queue.
    mode.QueueTextureDeletion(4808);
    mode.QueueTextureDeletion(4900);
    m_rec.Clear();

    // Towards a mode of the same kind nothing goes.
    EXPECT_TRUE(mode.DeactivateVideoMode(&mode));
    EXPECT_EQ(m_rec.Calls().size(), 0u);

    EXPECT_TRUE(mode.DeactivateVideoMode(NULL));
    const std::vector<SGLCall> aDeletes = m_rec.CallsOf("glDeleteTextures");
    EXPECT_EQ(aDeletes.size(), m_rec.Calls().size());
    std::vector<GLuint> aNames;
    for (const SGLCall& call : aDeletes) {
        ASSERT_EQ(call.aArgs.size(), 2u);
        EXPECT_EQ(call.aArgs[0], 1);
        ASSERT_EQ(call.aNames.size(), 1u);
        aNames.push_back(call.aNames[0]);
    }
    // Texture 2 goes first, then the range, which names 2 again and also 0, then the queue in its
    // order: 1 + 4808 + 2 = 4811 calls. OpenGL ignores name 0 and names that no longer exist, so
    // the overlap does no harm.
    std::vector<GLuint> aExpected = { 2 };
    for (GLuint n = 0; n <= 4807; n++) {
        aExpected.push_back(n);
    }
    aExpected.push_back(4808);
    aExpected.push_back(4900);
    EXPECT_EQ(aNames, aExpected);
    EXPECT_EQ(aNames.size(), 4809u + 2u);

    // The queue is empty afterwards.
    m_rec.Clear();
    mode.DeleteQueuedTextures();
    EXPECT_EQ(m_rec.Calls().size(), 0u);
}

TEST_F(CVidOmn3dTest, QueuedNamesAreDeletedOnceAndBeforeANewName)
{
    Activate3d(FALSE);
    CVidOmn& mode = Mode();
    m_rec.Clear();

    // Queued from another thread: only the list is touched there.
    std::thread worker([&mode] {
        mode.QueueTextureDeletion(4808);
        // Queued a second time to show that one deletion comes out. An OpenGL context is current
        // on one thread at a time, so the worker may add to the list but must leave the call to
        // the drawing thread.
        mode.QueueTextureDeletion(4808);
    });
    worker.join();
    EXPECT_EQ(m_rec.Calls().size(), 0u);
    mode.DeleteQueuedTextures();
    ASSERT_EQ(m_rec.Calls().size(), 1u);
    EXPECT_EQ(m_rec.Calls()[0].aNames, std::vector<GLuint> { 4808 });
    EXPECT_EQ(m_rec.Calls()[0].thread, std::this_thread::get_id());
    m_rec.Clear();

    mode.QueueTextureDeletion(4809);
    m_rec.SetNextTextureName(77);
    // The queue is emptied before the new name is asked for, so the delete comes first in the
    // record.
    EXPECT_EQ(mode.GenTexture(), 77u);
    const std::vector<SGLCall> aCalls = m_rec.Calls();
    ASSERT_EQ(aCalls.size(), 2u);
    EXPECT_EQ(aCalls[0].sName, "glDeleteTextures");
    EXPECT_EQ(aCalls[0].aNames, std::vector<GLuint> { 4809 });
    EXPECT_EQ(aCalls[1].sName, "glGenTextures");
    EXPECT_EQ(aCalls[1].aArgs[0], 1);
    EXPECT_EQ(mode.Query3d(), 0u);
}

TEST_F(CVidOmn3dTest, PresentSwapsOnceWithOrWithoutThePointer)
{
    Activate3d(FALSE);
    CVidOmn& mode = Mode();
    const double dDC = static_cast<double>(reinterpret_cast<uintptr_t>(Video().m_hDC));
    for (BOOL bFullScreen : { FALSE, TRUE }) {
        SCOPED_TRACE(bFullScreen);
        App().m_bFullScreen = bFullScreen ? 1 : 0;
        // Without a pointer cell nothing is drawn; the pointer state is reset for the frame.
        mode.m_rPointer = { 1, 2, 3, 4 };
        App().m_bPointerDrawn = TRUE;
        m_rec.Clear();
        EXPECT_TRUE(mode.Flip(TRUE));
        EXPECT_EQ(m_rec.Count("SwapBuffers"), 1u);
        EXPECT_EQ(m_rec.CallsOf("SwapBuffers")[0].aArgs, Args({ dDC }));
        EXPECT_EQ(m_rec.Count("glBegin"), 0u);
        // The OR is 0 only when all four sides are, so the 1, 2, 3, 4 set before the present are
        // gone.
        EXPECT_EQ(
            mode.m_rPointer.left | mode.m_rPointer.top | mode.m_rPointer.right | mode.m_rPointer.bottom, 0);
        EXPECT_FALSE(App().m_bPointerDrawn);

        mode.m_rPointer = { 1, 2, 3, 4 };
        m_rec.Clear();
        // With FALSE the present leaves the pointer state alone: there is just the swap, and the
        // old rectangle is kept.
        EXPECT_TRUE(mode.Flip3d(FALSE));
        EXPECT_EQ(m_rec.Names(), std::vector<std::string> { "SwapBuffers" });
        EXPECT_EQ(mode.m_rPointer.right, 3);
    }
}

TEST_F(CVidOmn3dTest, PointerIsNotDrawnWhenDrawnHiddenOutsideOrMissing)
{
    Activate3d(FALSE);
    CVidOmn& mode = Mode();
    CVidCell cell;
    struct Case {
        const char* szName;
        BOOL bDrawn, bInWindow, bVisible, bCell;
    };
    // Each row breaks one of the four conditions and meets the other three, so a dropped check
    // shows up as the one row that draws.
    const Case cases[] = {
        { "already drawn", TRUE, TRUE, TRUE, TRUE },
        { "mouse outside", FALSE, FALSE, TRUE, TRUE },
        { "hidden", FALSE, TRUE, FALSE, TRUE },
        { "no cell", FALSE, TRUE, TRUE, FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        App().m_bPointerDrawn = c.bDrawn;
        mode.m_bPointerInWindow = c.bInWindow;
        mode.m_bPointerVisible = c.bVisible;
        mode.m_pPointer = c.bCell ? &cell : nullptr;
        m_rec.Clear();
        m_pEngine->ClearCalls();
        EXPECT_FALSE(mode.RenderPointer(0));
        EXPECT_EQ(m_rec.Calls().size(), 0u);
        EXPECT_EQ(m_pEngine->CountCalls("SetViewport"), 0);
        EXPECT_EQ(static_cast<BOOL>(App().m_bPointerDrawn), c.bDrawn);
    }
    // The cell is a local variable, so the mode must not keep its address after the test.
    mode.m_pPointer = nullptr;
}

TEST_F(CVidOmn3dTest, ModeAnswersOnOpenGL)
{
    Activate3d(FALSE);
    CVidOmn& mode = Mode();
    m_rec.Clear();

    // The start value of 5 shows that the index is set to 0 even though the answer is FALSE.
    INT nSurface = 5;
    EXPECT_FALSE(mode.GetFXSurface(nSurface, 0x10));
    EXPECT_EQ(nSurface, 0);
    CSize size(0, 0);
    EXPECT_TRUE(mode.GetFXSize(size));
    EXPECT_EQ(size.cx, 256);
    EXPECT_EQ(size.cy, 256);
    EXPECT_TRUE(mode.RenderPointerFront());
    EXPECT_EQ(mode.GetTileSurface(0), nullptr);
    // A capture with a factor below 1 gives nothing.
    BYTE* pData = reinterpret_cast<BYTE*>(1);
    DWORD nSize = 0;
    const RECT r = { 0, 0, 10, 10 };
    EXPECT_FALSE(mode.GetScreenBitmap(&pData, 0, &r, &nSize, 0));
    // The pointer started as a non-null dummy, so NULL here shows that a refused capture clears it
    // and leaves the caller no stale address.
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(m_rec.Count("glReadPixels"), 0u);
    EXPECT_EQ(m_rec.Count("glBegin"), 0u);
}

TEST_F(CVidOmn3dTest, EraseAndFillGoThroughTheOpenGLFills)
{
    Activate3d(FALSE);
    CVidOmn& mode = Mode();
    // A correction of 40 makes the erase colour 41 of 255 instead of 0. It is still set for the
    // FillRect below, whose red nevertheless comes out as plain 1, 0, 0.
    mode.m_nBrightnessCorrection = 40;
    m_rec.Clear();
    EXPECT_TRUE(mode.EraseScreen());
    if (m_rec.Count("glColor4f") == 0) {
        FAIL() << "EraseScreen set no colour";
    }
    // Black after the brightness correction, opaque, over the whole screen.
    const float f = 41.0f / 255.0f;
    EXPECT_EQ(m_rec.CallsOf("glColor4f")[0].aArgs, Args({ f, f, f, 1.0f }));
    EXPECT_EQ(m_rec.Count("SwapBuffers"), 0u);

    m_rec.Clear();
    const RECT rFill = { 10, 10, 20, 20 };
    mode.FillRect(0, RGB(255, 0, 0), 0, rFill);
    ASSERT_EQ(m_rec.Count("glColor4f"), 1u);
    EXPECT_EQ(m_rec.CallsOf("glColor4f")[0].aArgs, Args({ 1.0f, 0.0f, 0.0f, 1.0f }));
    EXPECT_EQ(m_rec.Count("glBlendFunc"), 0u);
}

// The pointer drawn into the frame: a pointer BAM from the override folder, the display brought
// up in 2D and then switched to OpenGL over the recording table.
class CVidOmn3dPointerTest : public CSpriteFixture {
protected:
    void BeforeStart() override { ServeBam("POINTER", BamBuilder::Pointer()); }
};

TEST_F(CVidOmn3dPointerTest, PresentDrawsThePointerAndHandsItsRectangleToTheEngine)
{
    Activate(EVidFormat::BPP32, FALSE);
    CVidOmn& mode = Mode();
    CVidCell cell;
    ASSERT_TRUE(mode.SetPointer(&cell, CString("POINTER"), FALSE, 0));
    mode.m_bPointerVisible = TRUE;
    mode.m_bPointerInWindow = TRUE;
    // The pointer position is shared state, written under its own lock.
    g_pTessel->m_csPointer.Lock();
    g_pTessel->m_ptPointer = { 100, 80 };
    g_pTessel->m_csPointer.Unlock();
    const RECT rScreen = { 0, 0, 640, 480 };
    RECT rExpected = { 0, 0, 0, 0 };
    // The expected rectangle comes from the cell, so the test does not repeat the size and centre
    // of the frame.
    cell.GetFrameRect(100, 80, rScreen, &rExpected, FALSE);
    ASSERT_LT(rExpected.left, rExpected.right);

    // The results are copied out and mostly checked after the block, once the recording table is
    // gone and the 3D flag is cleared, so the teardown runs in 2D again.
    BOOL bImagesBuilt = FALSE;
    RECT rPointer = { 0, 0, 0, 0 };
    std::vector<std::string> aNames;
    std::vector<std::string> aViewports;
    {
        g_pTessel->cVideo.m_b3dAccelerated = TRUE;
        RecordingGL rec;
        // The image quads themselves belong to the sprite cell; without them there is nothing
        // to draw the pointer with.
        CVidCell probe;
        probe.SetResRef(CResRef("POINTER"));
        bImagesBuilt = probe.Render3d(100, 80, rScreen, NULL, 0, 0, 0, 0);
        if (bImagesBuilt) {
            rec.Clear();
            m_pEngine->ClearCalls();
            g_pTessel->m_bPointerDrawn = TRUE; // drawn in the last frame
            // The flag left TRUE would make the pointer draw refuse, as in the already drawn case
            // above; the pointer appears because the present resets the flag first.
            EXPECT_TRUE(mode.Flip3d(TRUE));
            rPointer = mode.m_rPointer;
            aNames = rec.Names();
            aViewports = m_pEngine->CallsStartingWith("SetViewport");
            // Drawn once per frame.
            rec.Clear();
            EXPECT_FALSE(mode.RenderPointer3d(0));
            EXPECT_EQ(rec.Calls().size(), 0u);
        }
        g_pTessel->cVideo.m_b3dAccelerated = FALSE;
    }
    // The local cell is detached before the FAIL below can end the test.
    mode.SetPointer(NULL, FALSE, 0);
    if (!bImagesBuilt) {
        FAIL() << "the pointer was not drawn";
    }
    EXPECT_TRUE(g_pTessel->m_bPointerDrawn);
    EXPECT_EQ(rPointer.left, rExpected.left);
    EXPECT_EQ(rPointer.top, rExpected.top);
    EXPECT_EQ(rPointer.right, rExpected.right);
    EXPECT_EQ(rPointer.bottom, rExpected.bottom);
    ASSERT_FALSE(aNames.empty());
    // The swap has to be the last call: anything drawn after it would miss this frame.
    EXPECT_EQ(aNames.back(), "SwapBuffers");
    EXPECT_EQ(std::count(aNames.begin(), aNames.end(), "SwapBuffers"), 1);
    EXPECT_GE(std::count(aNames.begin(), aNames.end(), "glBegin"), 1);
    EXPECT_EQ(aViewports,
        std::vector<std::string> { "SetViewport(" + std::to_string(rExpected.left) + ", "
            + std::to_string(rExpected.top) + ", " + std::to_string(rExpected.right) + ", "
            + std::to_string(rExpected.bottom) + ")" });
}

} // namespace
