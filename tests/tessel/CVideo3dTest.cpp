// Tests of the OpenGL display set-up on the recording OpenGL table: the GL state, the pixel
// format and its refusals, the context and its failure, the full-screen display mode and its
// fallbacks, the clean-up order, a rebuild with a current mode, and the OpenGL error check.
#include "CVideo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CGLVideoFixture.h"
#include "ForkDeathTests.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "gl/GLTable.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

// "name(arg, arg, ...)" with the arguments as the call passed them.
std::string Video3dText(const SGLCall& call)
{
    std::string s = call.sName + "(";
    for (size_t i = 0; i < call.aArgs.size(); i++) {
        char sz[64];
        // Seventeen significant digits print a whole number with no exponent or decimal point: the
        // depth 1 becomes "1", and a handle comes out in the same digits as std::to_string gives,
        // which the clean-up test compares with.
        snprintf(sz, sizeof(sz), "%s%.17g", i > 0 ? ", " : "", call.aArgs[i]);
        s += sz;
    }
    return s + ")";
}

// Turns a whole call log into texts, so that one vector comparison checks the names, the arguments
// and the order together, and a mismatch prints readable calls.
std::vector<std::string> Texts(const std::vector<SGLCall>& aCalls)
{
    std::vector<std::string> a;
    for (const SGLCall& call : aCalls) {
        a.push_back(Video3dText(call));
    }
    return a;
}

class CVideo3dTest : public CGLVideoFixture { };

TEST_F(CVideo3dTest, InitializeGLStateSetsTheStateInOrderAndDrainsErrorsOnce)
{
    Open3d(FALSE);
    // Zeroed first, so that the format found at the end can only have been stored by
    // InitializeGLState.
    Video().m_nTextureFormat = 0;
    Video().InitializeGLState();
    // The complete log, not a selection: an extra call or two swapped ones fail the test. glOrtho
    // gets bottom 480 and top 0, so y grows downwards from the top left corner, as in window
    // coordinates. With no error queued, a single glGetError ends the draining.
    const std::vector<std::string> aExpected = {
        "glClearColor(0, 0, 0, 1)",
        "glClearDepth(1)",
        "glPixelStorei(3317, 1)", // GL_UNPACK_ALIGNMENT
        "glEnable(3553)", // GL_TEXTURE_2D
        "glDisable(2896)", // GL_LIGHTING
        "glDisable(2884)", // GL_CULL_FACE
        "glFrontFace(2305)", // GL_CCW
        "glCullFace(1029)", // GL_BACK
        "glBlendFunc(770, 771)", // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
        "glShadeModel(7425)", // GL_SMOOTH
        "glViewport(0, 0, 640, 480)",
        "glMatrixMode(5889)", // GL_PROJECTION
        "glPushMatrix()",
        "glLoadIdentity()",
        "glOrtho(0, 640, 480, 0, 1, -1)",
        "glClear(16384)", // GL_COLOR_BUFFER_BIT
        "glGetError()",
    };
    EXPECT_EQ(Texts(m_rec.Calls()), aExpected);
    EXPECT_EQ(Video().m_nTextureFormat, 0x1908u);
}

TEST_F(CVideo3dTest, PixelFormatAsksForTheDepthOfTheTexturesOption)
{
    for (BOOL b16 : { FALSE, TRUE }) {
        SCOPED_TRACE(b16);
        Open3d(FALSE);
        // Set after the window is open, so SetupPixelFormat has to look at the option when it is
        // called.
        App().m_b16BitTextures = b16;
        HDC hDC = GetDC(Window());
        EXPECT_TRUE(Video().SetupPixelFormat(hDC));
        const std::vector<SGLCall> aCalls = m_rec.Calls();
        ASSERT_EQ(aCalls.size(), 2u);
        // The recorder keeps each argument as a double, so the handle is converted the same way
        // before it is compared.
        const double dDC = static_cast<double>(reinterpret_cast<uintptr_t>(hDC));
        // hDC, nSize, nVersion, dwFlags, iPixelType, cColorBits.
        EXPECT_EQ(aCalls[0].sName, "ChoosePixelFormat");
        EXPECT_EQ(aCalls[0].aArgs,
            (std::vector<double> {
                dDC, sizeof(PIXELFORMATDESCRIPTOR), 1, 0x25, PFD_TYPE_RGBA, b16 ? 16.0 : 32.0 }));
        EXPECT_EQ(aCalls[1].sName, "SetPixelFormat");
        // The second argument is the format index. Windows numbers the formats from 1, and 0 is
        // what ChoosePixelFormat returns when it fails.
        EXPECT_EQ(aCalls[1].aArgs[1], 1);
        EXPECT_TRUE(m_pBoxes->Boxes().empty());
        // The device context goes back while its window still exists. Dropping the application
        // then lets the next pass open a new one with the other depth.
        ReleaseDC(Window(), hDC);
        m_pApp.reset();
    }
}

TEST_F(CVideo3dTest, RefusedPixelFormatOrContextStopsTheSetUpWithABox)
{
    struct Case {
        const char* szName;
        void (RecordingGL::*pfnFail)(bool);
        const char* szText;
        const char* szLastCall;
    };
    // One case for each step that can fail, in the order in which the set-up takes them. In the
    // first three the refused call is also the last one made. When wglMakeCurrent is refused the
    // context already exists, so wglDeleteContext must follow it. PlGetOpenGLError() is read while
    // this table is built, before anything fails, so the two context cases expect its text to be
    // the same later.
    const Case cases[] = {
        { "choose", &RecordingGL::FailChoosePixelFormat, CGLTestApp::CHOOSE_PIXEL_FORMAT_TEXT,
            "ChoosePixelFormat" },
        { "set", &RecordingGL::FailSetPixelFormat, CGLTestApp::SET_PIXEL_FORMAT_TEXT, "SetPixelFormat" },
        // The platform's reason (SDL's text) is the box's text.
        { "create", &RecordingGL::FailCreateContext, PlGetOpenGLError(), "wglCreateContext" },
        { "make current", &RecordingGL::FailMakeCurrent, PlGetOpenGLError(), "wglDeleteContext" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        Open3d(FALSE);
        // Boxes from opening the window are dropped, so the count of one below belongs to
        // Initialize3d alone.
        m_pBoxes->Clear();
        (m_rec.*c.pfnFail)(true);
        EXPECT_FALSE(Video().Initialize3d(Window(), FALSE, FALSE));
        (m_rec.*c.pfnFail)(false);
        const std::vector<SRecordedBox> aBoxes = m_pBoxes->Boxes();
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_EQ(aBoxes[0].sText, c.szText);
        EXPECT_EQ(aBoxes[0].sCaption, "VidTest");
        EXPECT_EQ(aBoxes[0].uType, static_cast<UINT>(MB_OK));
        // Nothing is drawn on a display that is not there, and no context is left behind.
        const std::vector<std::string> aNames = m_rec.Names();
        ASSERT_FALSE(aNames.empty());
        EXPECT_EQ(aNames.back(), c.szLastCall);
        EXPECT_EQ(Video().m_hRC, nullptr);
        m_pApp.reset();
        // Cleared after the application is gone, so calls made while it is destroyed do not reach
        // the next case's log.
        m_rec.Clear();
    }
}

TEST_F(CVideo3dTest, WindowedSetUpMakesTheContextAndTheStateWithoutA2DDisplay)
{
    Open3d(FALSE);
    ASSERT_TRUE(Video().Initialize3d(Window(), FALSE, FALSE));
    const std::vector<std::string> aNames = m_rec.Names();
    ASSERT_GE(aNames.size(), 5u);
    // The fifth name is the first call of InitializeGLState: the state may only be set once
    // wglMakeCurrent has succeeded, since OpenGL calls act on the current context.
    EXPECT_EQ(std::vector<std::string>(aNames.begin(), aNames.begin() + 5),
        (std::vector<std::string> {
            "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent", "glClearColor" }));
    // The draining of errors that ends InitializeGLState is also the end of the windowed set-up;
    // nothing is drawn or loaded after it.
    EXPECT_EQ(aNames.back(), "glGetError");
    EXPECT_NE(Video().m_hDC, nullptr);
    EXPECT_NE(Video().m_hRC, nullptr);
    EXPECT_FALSE(Video().m_bFullScreenSetUp);
    EXPECT_TRUE(s_aChanges.empty());
    // No 2D display and no surfaces.
    EXPECT_EQ(Video().m_pDirectDraw2, nullptr);
    EXPECT_EQ(Video().m_pCurrentVidMode, nullptr);
    EXPECT_EQ(Mode().pSurfaces, nullptr);
}

TEST_F(CVideo3dTest, DisplayModeChoosesTheRateAndFallsBack)
{
    const DWORD FULL = CDS_FULLSCREEN | CDS_RESET;
    const DWORD ALL3 = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    const DWORD ALL4 = ALL3 | DM_DISPLAYFREQUENCY;
    // One expected call of ChangeDisplaySettings. With bNull the call passes no mode at all, and
    // the other fields are not compared.
    struct Change {
        bool bNull;
        DWORD dmFields, nBits, nRate;
    };
    // A case gives the modes on offer, the refresh limit before the call and the current screen,
    // then what must come out. aPlan holds the results of the successive mode changes; a change
    // beyond its end succeeds, so an empty plan means that the first attempt works.
    struct Case {
        const char* szName;
        std::vector<DEVMODE> aModes;
        DWORD nLimit;
        BOOL b16;
        std::vector<LONG> aPlan;
        int nScreenWidth, nDesktopBits;
        BOOL bResult;
        std::vector<Change> aChanges; // all with FULL but the null one
        DWORD nLimitAfter;
        const char* szBox;
    };
    // The rate is the highest one within the limit, wherever it stands in the list: 75 and 60 with
    // limit 85 give 75, and the limit drops to 75. If all are above the limit the slowest is taken
    // and the limit stays: 144 and 120 with limit 60 give 120 and 60. Refused changes are retried
    // without the rate, then in parts: the depth alone if the screen is already 640 wide,
    // otherwise the size and then the depth. A refused depth after an accepted size needs the null
    // change to undo the size.
    const Case cases[] = {
        { "60 and 75, limit 60", { DisplayMode(32, 640, 480, 60), DisplayMode(32, 640, 480, 75) }, 60, FALSE,
            {}, 640, 32, TRUE, { { false, ALL4, 32, 60 } }, 60, nullptr },
        { "60 and 75, limit 85", { DisplayMode(32, 640, 480, 75), DisplayMode(32, 640, 480, 60) }, 85, FALSE,
            {}, 640, 32, TRUE, { { false, ALL4, 32, 75 } }, 75, nullptr },
        { "other sizes and depths do not count",
            { DisplayMode(16, 640, 480, 70), DisplayMode(32, 800, 600, 70), DisplayMode(32, 640, 480, 50) },
            85, FALSE, {}, 640, 32, TRUE, { { false, ALL4, 32, 50 } }, 50, nullptr },
        { "16-bit textures ask for 16 bits", { DisplayMode(32, 640, 480, 60), DisplayMode(16, 640, 480, 60) },
            60, TRUE, {}, 640, 16, TRUE, { { false, ALL4, 16, 60 } }, 60, nullptr },
        { "only 144 and 120 Hz, limit 60: the slowest, limit kept",
            { DisplayMode(32, 640, 480, 144), DisplayMode(32, 640, 480, 120) }, 60, FALSE, {}, 640, 32, TRUE,
            { { false, ALL4, 32, 120 } }, 60, nullptr },
        { "no mode of the game size and depth",
            { DisplayMode(16, 640, 480, 60), DisplayMode(32, 800, 600, 60) }, 60, FALSE, {}, 640, 32, FALSE,
            {}, 60, CGLTestApp::RESOLUTION_TEXT },
        { "without the rate", { DisplayMode(32, 640, 480, 60) }, 60, FALSE, { DISP_CHANGE_FAILED }, 640, 32,
            TRUE, { { false, ALL4, 32, 60 }, { false, ALL3, 32, 60 } }, 60, nullptr },
        { "screen at the game size: the depth only", { DisplayMode(32, 640, 480, 60) }, 60, FALSE,
            { DISP_CHANGE_FAILED, DISP_CHANGE_FAILED }, 640, 16, TRUE,
            { { false, ALL4, 32, 60 }, { false, ALL3, 32, 60 }, { false, DM_BITSPERPEL, 32, 60 } }, 60,
            nullptr },
        { "size and depth one at a time", { DisplayMode(32, 640, 480, 60) }, 60, FALSE,
            { DISP_CHANGE_FAILED, DISP_CHANGE_FAILED }, 1024, 16, TRUE,
            { { false, ALL4, 32, 60 }, { false, ALL3, 32, 60 },
                { false, DM_PELSWIDTH | DM_PELSHEIGHT, 32, 60 }, { false, DM_BITSPERPEL, 32, 60 } },
            60, nullptr },
        { "size refused", { DisplayMode(32, 640, 480, 60) }, 60, FALSE,
            { DISP_CHANGE_FAILED, DISP_CHANGE_FAILED, DISP_CHANGE_BADMODE }, 1024, 16, FALSE,
            { { false, ALL4, 32, 60 }, { false, ALL3, 32, 60 },
                { false, DM_PELSWIDTH | DM_PELSHEIGHT, 32, 60 } },
            60, CGLTestApp::RESOLUTION_TEXT },
        { "depth refused", { DisplayMode(32, 640, 480, 60) }, 60, FALSE,
            { DISP_CHANGE_FAILED, DISP_CHANGE_FAILED, DISP_CHANGE_SUCCESSFUL, DISP_CHANGE_FAILED }, 1024, 16,
            FALSE,
            { { false, ALL4, 32, 60 }, { false, ALL3, 32, 60 },
                { false, DM_PELSWIDTH | DM_PELSHEIGHT, 32, 60 }, { false, DM_BITSPERPEL, 32, 60 },
                { true, 0, 0, 0 } },
            60, CGLTestApp::BIT_DEPTH_TEXT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeGLApp(TRUE);
        App().m_b16BitTextures = c.b16;
        s_aModes = c.aModes;
        s_aChangePlan = c.aPlan;
        s_aChanges.clear();
        m_pBoxes->Clear();
        // The limit is a static that SetDisplayMode3d may lower, so every case has to set its own
        // starting value.
        CVidMode::REFRESH_LIMIT = c.nLimit;
        PlHookSystemMetric(SM_CXSCREEN, c.nScreenWidth);
        // The height goes with the width, 640 by 480 or 1024 by 768, so the screen either has the
        // game size exactly or differs in both directions.
        PlHookSystemMetric(SM_CYSCREEN, c.nScreenWidth == 640 ? 480 : 768);
        PlHookDesktopBitsPerPixel(c.nDesktopBits);

        EXPECT_EQ(Video().SetDisplayMode3d(), c.bResult);
        // Fatal on a mismatch, because the loop below indexes the recorded changes by the expected
        // count.
        ASSERT_EQ(s_aChanges.size(), c.aChanges.size());
        for (size_t i = 0; i < c.aChanges.size(); i++) {
            SCOPED_TRACE(i);
            const SModeChange& got = s_aChanges[i];
            const Change& want = c.aChanges[i];
            EXPECT_EQ(got.bNull, want.bNull);
            // No mode and no flags is the Windows way to return to the desktop's stored mode, so
            // there are no fields to compare.
            if (want.bNull) {
                EXPECT_EQ(got.dwFlags, 0u);
                continue;
            }
            EXPECT_EQ(got.dwFlags, FULL);
            EXPECT_EQ(got.dmFields, want.dmFields);
            // The chosen mode whole, whatever fields are marked.
            EXPECT_EQ(got.dmBitsPerPel, want.nBits);
            EXPECT_EQ(got.dmPelsWidth, 640u);
            EXPECT_EQ(got.dmPelsHeight, 480u);
            EXPECT_EQ(got.dmDisplayFrequency, want.nRate);
        }
        EXPECT_EQ(CVidMode::REFRESH_LIMIT, c.nLimitAfter);
        const std::vector<SRecordedBox> aBoxes = m_pBoxes->Boxes();
        if (c.szBox == nullptr) {
            EXPECT_TRUE(aBoxes.empty());
        } else {
            ASSERT_EQ(aBoxes.size(), 1u);
            EXPECT_EQ(aBoxes[0].sText, c.szBox);
            EXPECT_EQ(aBoxes[0].sCaption, "VidTest");
        }
        m_pApp.reset();
        PlResetTestHooks();
    }
}

using CVideo3dDeathTest = CVideo3dTest;

// The alias gives these tests a suite name ending in DeathTest, which GoogleTest runs before the
// other suites.
TEST_F(CVideo3dDeathTest, EmptyModeListIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    // No modes are listed here, in contrast to the display mode cases, so the search for a mode
    // has nothing to count.
    MakeGLApp(TRUE);
    CDeathLogFolder logs("TAVREL_VIDEO3D_DEATH_DIR");
    // The statement runs in a child process. The logs are opened inside it, before the call that
    // aborts, so that the assertion has somewhere to write.
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            Video().SetDisplayMode3d();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The child's memory is lost when it aborts, so the parent looks for the failed condition and
    // its message in the log left behind.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("i>0"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("No video modes supported?"), std::string::npos) << logs.ErrorLog();
    }
}

TEST_F(CVideo3dTest, FullScreenSetUpSetsTheModeAndSizesTheWindow)
{
    Open3d(TRUE);
    s_aModes = { DisplayMode(32, 640, 480, 60) };
    ASSERT_TRUE(Video().Initialize3d(Window(), TRUE, FALSE));
    EXPECT_TRUE(Video().m_bFullScreenSetUp);
    ASSERT_EQ(s_aChanges.size(), 1u);
    // The mode is set before anything of OpenGL.
    ASSERT_FALSE(s_aEvents.empty());
    // An event ends with the number of OpenGL calls recorded before it, so "@0" proves that the
    // display mode changed before the first of them.
    EXPECT_EQ(s_aEvents[0], "ChangeDisplaySettings@0");
    RECT rClient = { 0, 0, 0, 0 };
    // The client area is measured, not the outer window, because that is the area that has to
    // match the 640 by 480 mode.
    GetClientRect(Window(), &rClient);
    EXPECT_EQ(rClient.right - rClient.left, 640);
    EXPECT_EQ(rClient.bottom - rClient.top, 480);

    // A mode that cannot be set stops the set-up before the window's context is touched.
    m_pApp.reset();
    m_rec.Clear();
    Open3d(TRUE);
    // Only 800 by 600 is on offer, so no mode has the game size and Initialize3d must give up
    // before ChoosePixelFormat.
    s_aModes = { DisplayMode(32, 800, 600, 60) };
    EXPECT_FALSE(Video().Initialize3d(Window(), TRUE, FALSE));
    EXPECT_EQ(m_rec.Calls().size(), 0u);
}

TEST_F(CVideo3dTest, CleanUpTakesTheDisplayDownInOrder)
{
    Activate3d(TRUE);
    // CleanUp sets both handles to null, so they are copied now for comparison with the recorded
    // calls.
    const HDC hDC = Video().m_hDC;
    const HGLRC hRC = Video().m_hRC;
    s_aEvents.clear();
    s_aChanges.clear();
    m_rec.Clear();

    Video().CleanUp();

    const std::vector<SGLCall> aCalls = m_rec.Calls();
    // The fonts first (before any OpenGL call), then the mode's textures, then the context,
    // then the desktop's mode after everything else.
    ASSERT_EQ(s_aEvents.size(), 2u);
    EXPECT_EQ(s_aEvents[0], "UnregisterFonts3d@0");
    // The number equals the full length of the log, so the desktop's mode returns only after the
    // context is deleted.
    EXPECT_EQ(s_aEvents[1], "ChangeDisplaySettings(null)@" + std::to_string(aCalls.size()));
    ASSERT_GE(aCalls.size(), 3u);
    EXPECT_EQ(aCalls[0].sName, "glDeleteTextures");
    const size_t n = aCalls.size();
    // The context is first made not current, by passing a null one with the same device context,
    // and only then deleted.
    EXPECT_EQ(Video3dText(aCalls[n - 2]),
        "wglMakeCurrent(" + std::to_string(reinterpret_cast<uintptr_t>(hDC)) + ", 0)");
    EXPECT_EQ(Video3dText(aCalls[n - 1]),
        "wglDeleteContext(" + std::to_string(reinterpret_cast<uintptr_t>(hRC)) + ")");
    // Every call but the last two is a texture deletion: a log of 5 calls must hold 3 of them.
    EXPECT_EQ(m_rec.Count("glDeleteTextures"), n - 2);
    EXPECT_EQ(Video().m_pCurrentVidMode, nullptr);
    EXPECT_EQ(Video().m_hRC, nullptr);
    EXPECT_EQ(Video().m_hDC, nullptr);
    ASSERT_EQ(s_aChanges.size(), 1u);
    EXPECT_TRUE(s_aChanges[0].bNull);

    // A second clean-up has nothing left to give back.
    m_rec.Clear();
    s_aChanges.clear();
    // With this flag FALSE and both handles already null, CleanUp may make neither an OpenGL call
    // nor a mode change.
    Video().m_bFullScreenSetUp = FALSE;
    Video().CleanUp();
    EXPECT_EQ(m_rec.Calls().size(), 0u);
    EXPECT_TRUE(s_aChanges.empty());
}

TEST_F(CVideo3dTest, RebuildActivatesTheCurrentModeAgain)
{
    Activate3d(FALSE);
    Video().CleanUp();
    EXPECT_EQ(Video().m_pCurrentVidMode, nullptr);
    // The application puts the active engine's mode back before it sets the display up again.
    Video().m_pCurrentVidMode = &Mode();
    s_aEvents.clear();
    m_rec.Clear();
    ASSERT_TRUE(Video().Initialize3d(Window(), FALSE, TRUE));
    // A single texture upload shows that the mode was activated again, and the event below that
    // the fonts were registered after the last OpenGL call.
    EXPECT_EQ(m_rec.Count("glTexImage2D"), 1u);
    EXPECT_EQ(
        s_aEvents, (std::vector<std::string> { "RegisterFonts3d@" + std::to_string(m_rec.Calls().size()) }));
    EXPECT_EQ(Video().m_pCurrentVidMode, &Mode());
}

TEST_F(CVideo3dTest, ErrorCheckReadsTheErrorsOnlyWhenForced)
{
    RecordingGL& rec = m_rec;
    EXPECT_TRUE(CheckGLError(TRUE));
    EXPECT_EQ(rec.Count("glGetError"), 1u);
    rec.Clear();

    // The unforced check returns TRUE although an error is waiting, because it does not look. This
    // error stays queued and is counted by the forced check below.
    rec.QueueErrors({ GL_INVALID_ENUM });
    EXPECT_TRUE(CheckGLError(FALSE));
    EXPECT_EQ(rec.Count("glGetError"), 0u);

    rec.QueueErrors({ GL_INVALID_OPERATION });
    EXPECT_FALSE(CheckGLError(TRUE));
    // Both errors and the GL_NO_ERROR after them.
    EXPECT_EQ(rec.Count("glGetError"), 3u);
    rec.Clear();

    // One check reads at most 255 errors, so a queue that never empties cannot hang it. Of 300
    // errors 45 remain, and the next check reads these and the GL_NO_ERROR after them, 46 in all.
    rec.QueueErrors(std::vector<GLenum>(300, GL_INVALID_VALUE));
    EXPECT_FALSE(CheckGLError(TRUE));
    EXPECT_EQ(rec.Count("glGetError"), 255u);
    rec.Clear();
    // What is left is read by the next check.
    EXPECT_FALSE(CheckGLError(TRUE));
    EXPECT_EQ(rec.Count("glGetError"), 46u);
}

TEST_F(CVideo3dDeathTest, OutOfMemoryIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    // Other errors make CheckGLError return FALSE, but this one must abort. It is queued inside
    // the child, so the parent's recorder stays empty.
    EXPECT_EXIT(
        {
            m_rec.QueueErrors({ GL_OUT_OF_MEMORY });
            CheckGLError(TRUE);
        },
        ::testing::KilledBySignal(SIGABRT), "");
}

} // namespace
