// The presenter's placement of the picture in its window, as the input-method manager uses it
// for the system's candidate window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "DDrawTestSupport.h"
#include "dx/CPlPresenter.h"
#include "user/PlSdlWindow.h"
#include "win32/Imm.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

class CPlPresenterTest : public DDrawTest { };

}

TEST_F(CPlPresenterTest, TheCandidateRectangleFollowsThePictureScaledIntoTheContextsWindow)
{
    // A 640 x 480 picture shown in windows of other sizes; the game's rectangle (100, 50)-(300, 90).
    struct Case {
        int cx, cy;
        RECT rExpected;
    };
    const Case cases[] = {
        { 640, 480, { 100, 50, 300, 90 } }, // 1:1
        { 1280, 960, { 200, 100, 600, 180 } }, // doubled
        { 1280, 720, { 310, 75, 610, 135 } }, // 1.5, a 160-pixel bar on the left
        { 1280, 1000, { 200, 120, 600, 200 } }, // 2, a 20-pixel bar on top
        { 320, 240, { 50, 25, 150, 45 } }, // halved
    };
    const std::vector<DWORD> picture(640 * 480, 0x00336699);
    const BYTE* pPicture = reinterpret_cast<const BYTE*>(picture.data());
    CPlPixelFormat format32;
    ASSERT_TRUE(CPlPixelFormat::ForDepth(32, FALSE, &format32));
    const int owner = 0;
    RECT rUnchanged = { 0, 0, 1, 1 };
    CANDIDATEFORM form = {};
    form.dwStyle = CFS_EXCLUDE;
    form.rcArea = { 100, 50, 300, 90 };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy);
        HWND hWnd = MakeWindow(0, 0, c.cx, c.cy);
        int nWidth = 0;
        int nHeight = 0;
        SDL_GetWindowSize(PlSdlWindowOf(hWnd), &nWidth, &nHeight);
        ASSERT_EQ(c.cx, nWidth);
        ASSERT_EQ(c.cy, nHeight);
        EXPECT_FALSE(CPlPresenter::Get().GameToWindow(hWnd, rUnchanged));
        CPlPresenter::Get().Present(hWnd, &owner, pPicture, 640 * 4, 640, 480, format32);
        HIMC hIMC = ImmGetContext(hWnd);
        ASSERT_NE(hIMC, nullptr);
        EXPECT_TRUE(ImmSetCandidateWindow(hIMC, &form));
        ImmReleaseContext(hWnd, hIMC);
        RECT r = {};
        ASSERT_TRUE(PlGetImeTextInputRect(&r));
        EXPECT_EQ(c.rExpected.left, r.left);
        EXPECT_EQ(c.rExpected.top, r.top);
        EXPECT_EQ(c.rExpected.right, r.right);
        EXPECT_EQ(c.rExpected.bottom, r.bottom);
        // A point is mapped the same way.
        CANDIDATEFORM point = {};
        point.dwStyle = CFS_CANDIDATEPOS;
        point.ptCurrentPos = { 100, 50 };
        hIMC = ImmGetContext(hWnd);
        EXPECT_TRUE(ImmSetCandidateWindow(hIMC, &point));
        ImmReleaseContext(hWnd, hIMC);
        ASSERT_TRUE(PlGetImeTextInputRect(&r));
        EXPECT_EQ(c.rExpected.left, r.left);
        EXPECT_EQ(c.rExpected.top, r.top);
        EXPECT_EQ(c.rExpected.left, r.right);
        EXPECT_EQ(c.rExpected.top, r.bottom);
        DestroyWindow(hWnd);
    }
    m_hWnd = NULL;
    EXPECT_EQ(0, rUnchanged.left);
    EXPECT_EQ(0, rUnchanged.top);
    EXPECT_EQ(1, rUnchanged.right);
    EXPECT_EQ(1, rUnchanged.bottom);

    // The context asked for a window with no picture shown in it: 1:1, whatever other windows show.
    HWND hShown = MakeWindow(0, 0, 1280, 960);
    CPlPresenter::Get().Present(hShown, &owner, pPicture, 640 * 4, 640, 480, format32);
    MakeWindow(0, 0, 1280, 960);
    HIMC hIMC = ImmGetContext(m_hWnd);
    ASSERT_NE(hIMC, nullptr);
    EXPECT_TRUE(ImmSetCandidateWindow(hIMC, &form));
    ImmReleaseContext(m_hWnd, hIMC);
    RECT r = {};
    ASSERT_TRUE(PlGetImeTextInputRect(&r));
    EXPECT_EQ(100, r.left);
    EXPECT_EQ(50, r.top);
    EXPECT_EQ(300, r.right);
    EXPECT_EQ(90, r.bottom);
    CPlPresenter::Get().Detach(&owner);
    DestroyWindow(hShown);
}
