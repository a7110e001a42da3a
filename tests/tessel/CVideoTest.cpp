// Tests of the video object: the mode table, the display set-up with its enumerated depths and
// refresh rates, depth requests and switches, and a refused exclusive mode.
#include "CVideo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include "CVideoFixture.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"
#include "win32/User.h"
#include "ForkDeathTests.h"

namespace {

// Drives the video object through real set-ups and checks its fields, the surfaces of mode 0 and
// the calls the engine recorded. A test first builds the application with MakeApp, then either
// opens only the window or goes on to an active mode with MakeActive. Display modes, the refresh
// limit and a refused cooperative level act during set-up, so a test puts them in place before the
// window opens. Depth changes have two stages, a pending depth and a current one, and the tests
// follow both.
class CVideoTest : public CVideoFixture {
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test program anew for a death test instead of only
        // forking, which matters once threads exist. gtest restores its flags after each test, so
        // this is set for each one.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CVideoFixture::SetUp();
    }

    // Reads the depth from the back surface itself, not from the video object's field, so a switch
    // that changed only the field would show. The result is 0 when the surface does not exist.
    DWORD BackDepth() { return Describe(CVIDOMN_SURFACE_BACK).ddpfPixelFormat.dwRGBBitCount; }
    // The display made active, an engine without a display mode selected, and the first one again.
    void SwitchToAndFromAnEngineWithoutAMode(BOOL bFullScreen);
    // Copies the pointers without taking references. Comparing two copies tells whether the same
    // surface objects are still in the same slots.
    std::vector<LPDIRECTDRAWSURFACE> Surfaces()
    {
        return std::vector<LPDIRECTDRAWSURFACE>(Mode().pSurfaces, Mode().pSurfaces + Mode().GetNumSurfaces());
    }
};

using CVideoDeathTest = CVideoTest;

TEST_F(CVideoTest, OnlyModeZeroExistsAndIsMadeOnce)
{
    MakeApp(TRUE);
    EXPECT_EQ(Video().GetVideoMode(1), nullptr);
    EXPECT_EQ(Video().GetVideoMode(4), nullptr);
    EXPECT_EQ(Video().GetVideoMode(-1), nullptr);
    // The refused lookups above must have left the table empty, and so must MakeApp. This has to
    // run before the first GetVideoMode(0), which makes the mode.
    for (CVidMode* pMode : Video().m_pVidModes) {
        EXPECT_EQ(pMode, nullptr);
    }
    CVidMode* pMode = Video().GetVideoMode(0);
    ASSERT_NE(pMode, nullptr);
    EXPECT_NE(dynamic_cast<CVidOmn*>(pMode), nullptr);
    EXPECT_EQ(Video().GetVideoMode(0), pMode);
    EXPECT_EQ(pMode->GetModeType(), 0);
}

TEST_F(CVideoTest, FullScreenSetUpEnumeratesDepthsAndRefreshRates)
{
    // Each depth gets the highest rate at 640x480 that is not above the limit: with 85 asked and
    // 60, 75 and 100 offered, 75 is taken. A depth offered only above the limit stays supported
    // with rate 0, as 16 bits at 120 Hz under a limit of 100. The limit then drops to the highest
    // rate taken (72 and 90 give 90), or to 60 when no rate was found.
    const struct {
        const char* szName;
        DWORD nLimit;
        std::vector<PlDDrawMode> modes;
        DWORD rates[3];
        BYTE supports[3];
        DWORD nLimitAfter;
    } cases[] = {
        { "85 Hz asked, 60/75/100 at 16 bits", 85,
            { { 640, 480, 16, 60 }, { 640, 480, 16, 75 }, { 640, 480, 16, 100 } }, { 75, 0, 0 }, { 1, 0, 0 },
            75 },
        { "only 0 Hz", 85, { { 640, 480, 16, 0 }, { 640, 480, 24, 0 } }, { 0, 0, 0 }, { 1, 1, 0 }, 60 },
        { "another size at 32 bits", 60, { { 640, 480, 16, 60 }, { 800, 600, 32, 60 }, { 640, 400, 32, 60 } },
            { 60, 0, 0 }, { 1, 0, 0 }, 60 },
        { "every depth", 100, { { 640, 480, 32, 90 }, { 640, 480, 24, 72 }, { 640, 480, 16, 120 } },
            { 0, 72, 90 }, { 1, 1, 1 }, 90 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        PlDDrawSetDisplayModes(c.modes.data(), static_cast<UINT>(c.modes.size()));
        // The limit is static and the set-up rewrites it, so every case sets its own before
        // opening the window.
        CVidMode::REFRESH_LIMIT = c.nLimit;
        MakeApp(TRUE);
        ASSERT_TRUE(OpenWindow());
        EXPECT_EQ(Video().m_nRefreshRate16, c.rates[0]);
        EXPECT_EQ(Video().m_nRefreshRate24, c.rates[1]);
        EXPECT_EQ(Video().m_nRefreshRate32, c.rates[2]);
        EXPECT_EQ(Video().m_bSupports16, c.supports[0]);
        EXPECT_EQ(Video().m_bSupports24, c.supports[1]);
        EXPECT_EQ(Video().m_bSupports32, c.supports[2]);
        EXPECT_EQ(CVidMode::REFRESH_LIMIT, c.nLimitAfter);
        EXPECT_TRUE(Video().m_bExclusive);
        EXPECT_TRUE(Video().m_bFullScreenSetUp);
        EXPECT_EQ(Video().m_hWnd, Window());
        EXPECT_EQ(Video().m_pClipper, nullptr);
        m_pApp.reset();
    }
}

TEST_F(CVideoTest, WindowedSetUpHasAClipperOnTheWindow)
{
    MakeApp(FALSE);
    ASSERT_TRUE(OpenWindow());
    EXPECT_FALSE(Video().m_bExclusive);
    EXPECT_FALSE(Video().m_bFullScreenSetUp);
    ASSERT_NE(Video().m_pClipper, nullptr);
    HWND hClipperWindow = NULL;
    EXPECT_EQ(Video().m_pClipper->GetHWnd(&hClipperWindow), DD_OK);
    EXPECT_EQ(hClipperWindow, Window());
    EXPECT_TRUE(Video().m_bSupports16 && Video().m_bSupports24 && Video().m_bSupports32);
    // A set-up without a window is refused by its result.
    EXPECT_FALSE(Video().Initialize2d(NULL, FALSE));
    // CleanUp gives everything back.
    Video().CleanUp();
    EXPECT_EQ(Video().m_pClipper, nullptr);
    EXPECT_EQ(Video().m_pDirectDraw2, nullptr);
    EXPECT_EQ(Video().m_pDirectDraw, nullptr);
}

TEST_F(CVideoTest, DepthRequests)
{
    MakeApp(TRUE);
    ASSERT_TRUE(OpenWindow());
    EXPECT_TRUE(Video().SetBitsPerPixel(16)); // the current depth
    EXPECT_EQ(Video().m_nNextBitsPerPixel, 16);
    EXPECT_TRUE(Video().SetBitsPerPixel(24));
    EXPECT_EQ(Video().m_nNextBitsPerPixel, 24);
    EXPECT_EQ(Video().m_nBitsPerPixel, 16);
    // The current depth leaves a pending request as it is.
    EXPECT_TRUE(Video().SetBitsPerPixel(16));
    // Asking for 16 succeeds but does not cancel the 24 asked for before.
    EXPECT_EQ(Video().m_nNextBitsPerPixel, 24);

    // A value that is not a usable depth falls back to 16 and also replaces the pending 24. With
    // FALSE nothing is saved, which is why the list of saved depths below holds 32 alone.
    for (WORD nBpp : { 8, 15, 0, 33 }) {
        Video().SetCurrentBitsPerPixel(nBpp, FALSE);
        EXPECT_EQ(Video().m_nBitsPerPixel, 16);
        EXPECT_EQ(Video().m_nNextBitsPerPixel, 16);
    }
    Video().SetCurrentBitsPerPixel(32, TRUE);
    EXPECT_EQ(Video().m_nBitsPerPixel, 32);
    EXPECT_EQ(App().m_aSavedDepths, std::vector<WORD>({ 32 }));
    EXPECT_TRUE(Video().IsBitDepthSupported(24));
    EXPECT_FALSE(Video().IsBitDepthSupported(15));
}

TEST_F(CVideoDeathTest, DepthRequestsOutsideTheSupportedAreAssertions)
{
    const CForkDeathTests forkDeathTests;
    // 24 bits is missing from this list, so asking for it asserts just as 15 does, while 32 is
    // accepted.
    const PlDDrawMode modes[] = { { 640, 480, 16, 60 }, { 640, 480, 32, 60 } };
    PlDDrawSetDisplayModes(modes, 2);
    MakeApp(TRUE);
    ASSERT_TRUE(OpenWindow());
    EXPECT_EXIT(Video().SetBitsPerPixel(15), ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(Video().SetBitsPerPixel(24), ::testing::KilledBySignal(SIGABRT), ""); // not supported
    // The requests above ran in child processes, so this one meets an unchanged video object.
    EXPECT_TRUE(Video().SetBitsPerPixel(32));
}

TEST_F(CVideoDeathTest, RefusedCooperationOutsideTheExclusiveStartIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    MakeApp(TRUE);
    ASSERT_TRUE(OpenWindow());
    // Giving up exclusive cooperation must succeed.
    EXPECT_EXIT(
        {
            PlDDrawRefuseCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
            Video().SetExclusiveMode(FALSE);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The refusal was set in the child process only, so this process can go on to build a second
    // application.
    m_pApp.reset();
    // So must the normal level of a window.
    MakeApp(FALSE);
    EXPECT_EXIT(
        {
            PlDDrawRefuseCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
            OpenWindow();
        },
        ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(CVideoTest, FullScreenDepthSwitchRequestedFromAnotherThread)
{
    MakeActive(TRUE);
    ASSERT_EQ(BackDepth(), 16u);
    // Forgets the calls of the first activation, so that the counts below cover the switch alone.
    m_pEngine->ClearCalls();
    std::thread other([this] { EXPECT_TRUE(Video().SetBitsPerPixel(32)); });
    // Joining first makes sure the request has been stored before the depth is read, so an
    // unchanged surface really means that the request alone switches nothing.
    other.join();
    EXPECT_EQ(BackDepth(), 16u); // nothing happens off the main thread
    // The update on the main thread carries out the pending request: the engine is deactivated
    // once, the back surface comes back at 32 bits, and the engine is activated once.
    App().SynchronousUpdate();
    EXPECT_EQ(Video().m_nBitsPerPixel, 32);
    EXPECT_EQ(Video().m_nNextBitsPerPixel, 32);
    EXPECT_EQ(BackDepth(), 32u);
    EXPECT_EQ(m_pEngine->CountCalls("EngineDeactivated"), 1);
    EXPECT_EQ(m_pEngine->CountCalls("EngineActivated"), 1);
    EXPECT_EQ(GetPrivateProfileInt("Program Options", "BitsPerPixel", 0, App().GetIniFileName()), 32u);
    // Both marks must be cleared again once the switch is over.
    EXPECT_EQ(App().m_bSuspended, 0);
    EXPECT_EQ(App().m_bRebuildingWindow, 0);
    EXPECT_EQ(Video().m_pCurrentVidMode, &Mode());
}

// A switch to an engine that selected no display mode, and back, happens on the game loop's
// thread while the main thread may be drawing: the display's surfaces stay as they are, the same
// ones, and the engine without a mode draws on them.
TEST_F(CVideoTest, AnEngineWithoutADisplayModeKeepsTheDisplay)
{
    for (const BOOL bFullScreen : { FALSE, TRUE }) {
        SCOPED_TRACE(bFullScreen);
        SwitchToAndFromAnEngineWithoutAMode(bFullScreen);
        // Runs the fixture's steps by hand so that the second pass starts fresh. The last SetUp
        // leaves a state for gtest's own TearDown to take down.
        TearDown();
        SetUp();
    }
}

void CVideoTest::SwitchToAndFromAnEngineWithoutAMode(BOOL bFullScreen)
{
    MakeActive(bFullScreen);
    const std::vector<LPDIRECTDRAWSURFACE> aBefore = Surfaces();
    ASSERT_NE(aBefore[CVIDOMN_SURFACE_BACK], nullptr);
    ASSERT_NE(aBefore[CVIDOMN_SURFACE_FX], nullptr);
    CTestEngine bare("bare");
    ASSERT_EQ(bare.pVidMode, nullptr);
    App().SelectEngine(&bare);
    // The engine came without a mode and has been given the current one, so it draws on the
    // surfaces already there.
    EXPECT_EQ(bare.pVidMode, &Mode());
    EXPECT_EQ(Video().m_pCurrentVidMode, &Mode());
    ASSERT_NE(Mode().pSurfaces, nullptr);
    EXPECT_EQ(Surfaces(), aBefore);
    App().SelectEngine(m_pEngine.get());
    ASSERT_NE(Mode().pSurfaces, nullptr);
    EXPECT_EQ(Surfaces(), aBefore);
    // The bare engine is destroyed on return, so the fixture's engine, which outlives it, must not
    // keep a pointer to it.
    m_pEngine->pLastEngine = NULL;
}

TEST_F(CVideoTest, WindowedDepthRequestIsSavedAndDropped)
{
    MakeActive(FALSE);
    // Kept to show that the update does not remake the surface: the same pointer must be there
    // afterwards.
    LPDIRECTDRAWSURFACE pBack = Mode().pSurfaces[CVIDOMN_SURFACE_BACK];
    ASSERT_NE(pBack, nullptr);
    m_pEngine->ClearCalls();
    EXPECT_TRUE(Video().SetBitsPerPixel(32));
    App().SynchronousUpdate();
    EXPECT_EQ(App().m_aSavedDepths, std::vector<WORD>({ 32 }));
    // The pending depth is back at 16, so a later update finds no switch to make; the 32 lives on
    // only as the saved setting.
    EXPECT_EQ(Video().m_nNextBitsPerPixel, 16);
    EXPECT_EQ(Video().m_nBitsPerPixel, 16);
    EXPECT_EQ(Mode().pSurfaces[CVIDOMN_SURFACE_BACK], pBack);
    EXPECT_EQ(BackDepth(), 16u);
    EXPECT_EQ(m_pEngine->CountCalls("EngineDeactivated"), 0);
}

TEST_F(CVideoTest, RefusedExclusiveModeShowsTheApplicationsText)
{
    MakeApp(TRUE);
    // A refusal at the exclusive start is an ordinary failure: OpenWindow returns FALSE after one
    // message box, where the refusals in the death test end the process.
    PlDDrawRefuseCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
    EXPECT_FALSE(OpenWindow());
    std::vector<SRecordedBox> boxes = m_pBoxes->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, CVidTestApp::EXCLUSIVE_MODE_ERROR_TEXT);
    EXPECT_EQ(boxes[0].sCaption, "VidTest");
    EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(Video().m_bExclusive);
    // The failed start keeps no DirectDraw object.
    EXPECT_EQ(Video().m_pDirectDraw2, nullptr);
}

TEST_F(CVideoTest, ExclusiveModeChangesOnlyOnceSetUpForFullScreen)
{
    MakeApp(FALSE);
    ASSERT_TRUE(OpenWindow());
    Video().SetExclusiveMode(TRUE);
    EXPECT_FALSE(Video().m_bExclusive); // in a window nothing happens
    m_pApp.reset();

    MakeApp(TRUE);
    ASSERT_TRUE(OpenWindow());
    // After a full-screen set-up the mode can be given up and taken again, with no new set-up
    // between.
    Video().SetExclusiveMode(FALSE);
    EXPECT_FALSE(Video().m_bExclusive);
    Video().SetExclusiveMode(TRUE);
    EXPECT_TRUE(Video().m_bExclusive);
}

TEST_F(CVideoTest, CleanUpDeactivatesTheCurrentMode)
{
    MakeActive(TRUE);
    ASSERT_NE(Mode().pSurfaces, nullptr);
    Video().CleanUp();
    // CleanUp on an active display also lets go of the mode: the current mode is cleared, and its
    // surface array is gone with a count of 0.
    EXPECT_EQ(Video().m_pCurrentVidMode, nullptr);
    EXPECT_EQ(Mode().pSurfaces, nullptr);
    EXPECT_EQ(Mode().GetNumSurfaces(), 0u);
    EXPECT_EQ(Video().m_pDirectDraw, nullptr);
    // The window leaves full screen with the display mode.
    EXPECT_FALSE(PlIsWindowFullScreen(Window()));
}

} // namespace
