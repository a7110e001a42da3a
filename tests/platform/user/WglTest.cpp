// The window layer's OpenGL functions without a display: the pixel-format rule, the frame's
// placement in a window and the pointer positions it gives, the dispatch cells and the
// glReadBuffer wrapper, and what the functions answer where no OpenGL window can be made (SDL's
// dummy driver). The real contexts are WglXvfbTest's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "gl/GLTable.h"
#include "user/PlFramePlacement.h"
#include "user/PlSdlWindow.h"
#include "user/PlWindow.h"
#include "win32/Errors.h"
#include "win32/Gdi.h"
#include "win32/Wgl.h"

namespace {

PIXELFORMATDESCRIPTOR Descriptor(DWORD dwFlags, BYTE iPixelType, BYTE cColorBits)
{
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = dwFlags;
    pfd.iPixelType = iPixelType;
    pfd.cColorBits = cColorBits;
    return pfd;
}

const DWORD WINDOW_GL_DOUBLE = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

TEST(WglPixelFormat, FormatOneOnlyForADoubleBufferedRgbaWindowFormatOf16Or32Bits)
{
    struct Case {
        DWORD dwFlags;
        BYTE iPixelType;
        BYTE cColorBits;
        int nExpected;
    };
    const Case aCases[] = {
        { WINDOW_GL_DOUBLE, PFD_TYPE_RGBA, 32, 1 },
        { WINDOW_GL_DOUBLE, PFD_TYPE_RGBA, 16, 1 },
        { WINDOW_GL_DOUBLE | 0x00008000u, PFD_TYPE_RGBA, 32, 1 }, // other flags are not looked at
        { WINDOW_GL_DOUBLE, PFD_TYPE_RGBA, 24, 0 },
        { WINDOW_GL_DOUBLE, PFD_TYPE_RGBA, 8, 0 },
        { WINDOW_GL_DOUBLE, 1 /* colour index */, 32, 0 },
        { PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, PFD_TYPE_RGBA, 32, 0 },
        { PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 32, 0 },
        { PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 32, 0 },
    };
    HDC hDC = GetDC(NULL);
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.dwFlags << std::dec << ", type "
                                        << int(c.iPixelType) << ", bits " << int(c.cColorBits));
        const PIXELFORMATDESCRIPTOR pfd = Descriptor(c.dwFlags, c.iPixelType, c.cColorBits);
        EXPECT_EQ(c.nExpected, ChoosePixelFormat(hDC, &pfd));
    }
    const PIXELFORMATDESCRIPTOR pfd = Descriptor(WINDOW_GL_DOUBLE, PFD_TYPE_RGBA, 32);
    EXPECT_EQ(0, ChoosePixelFormat(hDC, nullptr));
    EXPECT_EQ(0, ChoosePixelFormat(NULL, &pfd));
    PlHookPixelFormatFailures(TRUE, FALSE);
    EXPECT_EQ(0, ChoosePixelFormat(hDC, &pfd));
    PlResetTestHooks();
    EXPECT_EQ(1, ChoosePixelFormat(hDC, &pfd));
}

// The 2D presenter's letterbox rule, and the nearest-pixel rule of the blit for the pointer.
TEST(WglFramePlacement, AspectKeptCentredBetweenBars)
{
    struct Case {
        int nWindowWidth;
        int nWindowHeight;
        PlFramePlacement expected;
    };
    const Case aCases[] = {
        { 640, 480, { 0, 0, 640, 480 } }, { 1024, 768, { 0, 0, 1024, 768 } },
        { 1920, 1080, { 240, 0, 1440, 1080 } }, { 800, 800, { 0, 100, 800, 600 } },
        { 10241, 7681, { 0, 0, 10241, 7681 } }, // within the rule's aspect tolerance: filled
        { 1281, 960, { 0, 0, 1280, 960 } }, // the odd column goes to the right bar
        { 1000, 480, { 180, 0, 640, 480 } }, { 641, 481, { 0, 0, 641, 480 } },
        { 645, 400, { 56, 0, 533, 400 } }, // 640 x 480 scaled by 5/6: 533.33 wide, bars 56 and 56
        { 640, 481, { 0, 0, 640, 480 } }, // the odd row goes to the bottom bar
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nWindowWidth << " x " << c.nWindowHeight);
        const PlFramePlacement place = PlPlaceFrame(640, 480, c.nWindowWidth, c.nWindowHeight);
        EXPECT_EQ(c.expected.x, place.x);
        EXPECT_EQ(c.expected.y, place.y);
        EXPECT_EQ(c.expected.w, place.w);
        EXPECT_EQ(c.expected.h, place.h);
    }
    const PlFramePlacement none = PlPlaceFrame(640, 480, 0, 768);
    EXPECT_EQ(0, none.w);
    EXPECT_EQ(0, none.h);
}

TEST(WglFramePlacement, WindowPixelsShowTheNearestFramePixel)
{
    // Window pixel (x, y) shows frame pixel (floor((x + 0.5) * W / Ww), floor((y + 0.5) * H / Wh)).
    const PlFramePlacement full = PlPlaceFrame(640, 480, 1024, 768);
    for (int x = 0; x < 1024; x++) {
        const POINT pt = PlWindowToFrame(full, 640, 480, x, 0);
        ASSERT_EQ(static_cast<LONG>((2 * x + 1) * 640 / 2048), pt.x) << "window x " << x;
    }
    EXPECT_EQ(479, PlWindowToFrame(full, 640, 480, 0, 767).y);
    // Over the bars: outside the frame on the bar's side.
    const PlFramePlacement wide = PlPlaceFrame(640, 480, 1920, 1080);
    EXPECT_EQ(0, PlWindowToFrame(wide, 640, 480, 240, 0).x);
    EXPECT_EQ(639, PlWindowToFrame(wide, 640, 480, 1679, 0).x);
    EXPECT_GT(0, PlWindowToFrame(wide, 640, 480, 239, 0).x);
    EXPECT_LE(640, PlWindowToFrame(wide, 640, 480, 1680, 0).x);
    EXPECT_GT(0, PlWindowToFrame(wide, 640, 480, 0, 0).x);
    // And back: a frame rectangle in window coordinates.
    const RECT r = PlFrameToWindow(wide, 640, 480, { 100, 200, 110, 210 });
    EXPECT_EQ(240 + 225, r.left);
    EXPECT_EQ(450, r.top);
    EXPECT_EQ(240 + 248, r.right); // 110 * 2.25 = 247.5, rounded away from 0
    EXPECT_EQ(473, r.bottom);
}

class WglWindow : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        m_savedTable = g_glTable;
    }
    void TearDown() override
    {
        PlUninstallOpenGLDispatch();
        g_glTable = m_savedTable;
        PlSetOpenGLFrameSize(0, 0);
        UserTest::TearDown();
    }

    SGLTable m_savedTable;
};

// The fake library's glReadBuffer: what reached it.
std::vector<GLenum> g_lReadBuffers;
void FakeReadBuffer(GLenum mode)
{
    g_lReadBuffers.push_back(mode);
}

TEST_F(WglWindow, WindowsHaveTheirOwnDeviceContext)
{
    HWND hWnd = MakeWindow();
    HWND hOther = MakeWindow();
    HDC hDC = GetDC(hWnd);
    ASSERT_NE(nullptr, hDC);
    EXPECT_EQ(hDC, GetDC(hWnd));
    EXPECT_NE(hDC, GetDC(hOther));
    EXPECT_NE(hDC, GetDC(NULL));
    EXPECT_EQ(1, ReleaseDC(hWnd, hDC));
    DestroyWindow(hOther);
}

TEST_F(WglWindow, WithoutOpenGLWindowsNothingIsMade)
{
    if (!IsHeadlessDriver()) {
        GTEST_SKIP() << "needs SDL's dummy driver, which has no OpenGL";
    }
    g_glTable.glReadBuffer = &FakeReadBuffer;
    // The dummy driver has no OpenGL: the dispatch is installed, windows stay 2D windows.
    EXPECT_FALSE(PlInstallOpenGLDispatch());
    EXPECT_STRNE("", PlGetOpenGLError());
    EXPECT_EQ(&wglCreateContext, g_glTable.wglCreateContext);
    EXPECT_EQ(&wglDeleteContext, g_glTable.wglDeleteContext);
    EXPECT_EQ(&wglMakeCurrent, g_glTable.wglMakeCurrent);
    EXPECT_EQ(&ChoosePixelFormat, g_glTable.ChoosePixelFormat);
    EXPECT_EQ(&SetPixelFormat, g_glTable.SetPixelFormat);
    EXPECT_EQ(&SwapBuffers, g_glTable.SwapBuffers);
    HWND hWnd = MakeWindow();
    EXPECT_FALSE(hWnd->m_bOpenGL);
    HDC hDC = GetDC(hWnd);
    const PIXELFORMATDESCRIPTOR pfd = Descriptor(WINDOW_GL_DOUBLE, PFD_TYPE_RGBA, 32);
    ASSERT_EQ(1, ChoosePixelFormat(hDC, &pfd));
    EXPECT_FALSE(SetPixelFormat(hDC, 1, &pfd));
    EXPECT_EQ(ERROR_INVALID_PIXEL_FORMAT, GetLastError());
    EXPECT_EQ(nullptr, wglCreateContext(hDC));
    EXPECT_STREQ("The window was not made for OpenGL.", PlGetOpenGLError());
    EXPECT_EQ(nullptr, wglCreateContext(GetDC(NULL)));
    EXPECT_FALSE(SwapBuffers(hDC));
    EXPECT_TRUE(wglMakeCurrent(NULL, NULL));
    EXPECT_FALSE(wglMakeCurrent(hDC, reinterpret_cast<HGLRC>(hWnd)));
    EXPECT_FALSE(wglDeleteContext(reinterpret_cast<HGLRC>(hWnd)));
    EXPECT_FALSE(wglDeleteContext(nullptr));

    // No context is current: GL_BACK reaches the library's function as it is.
    g_lReadBuffers.clear();
    g_glTable.glReadBuffer(GL_BACK);
    g_glTable.glReadBuffer(GL_FRONT);
    EXPECT_EQ((std::vector<GLenum> { GL_BACK, GL_FRONT }), g_lReadBuffers);
    // Installing again does not wrap the wrapper.
    PlInstallOpenGLDispatch();
    g_lReadBuffers.clear();
    g_glTable.glReadBuffer(GL_BACK);
    EXPECT_EQ(1u, g_lReadBuffers.size());

    PlUninstallOpenGLDispatch();
    EXPECT_EQ(&FakeReadBuffer, g_glTable.glReadBuffer);
    EXPECT_EQ(nullptr, g_glTable.wglCreateContext);
    EXPECT_EQ(nullptr, g_glTable.SwapBuffers);
}

TEST_F(WglWindow, InstallingBeforeTheCellsAreBoundWrapsNothing)
{
    g_glTable.glReadBuffer = nullptr;
    PlInstallOpenGLDispatch();
    EXPECT_EQ(nullptr, g_glTable.glReadBuffer);
    EXPECT_EQ(&SwapBuffers, g_glTable.SwapBuffers);
}

// A window showing an OpenGL frame gives its pointer positions in frame pixels, by the blit's
// placement; another window's stay as they are.
TEST_F(WglWindow, PointerPositionsAreFramePixels)
{
    if (!IsHeadlessDriver()) {
        GTEST_SKIP() << "needs SDL's dummy driver, which keeps the size a window is made with";
    }
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 1280, 960);
    {
        // What a context of the window sets (WglXvfbTest makes real ones).
        hWnd->m_bOpenGL = true;
        hWnd->m_nFrameWidth = 640;
        hWnd->m_nFrameHeight = 480;
    }
    struct Case {
        int x;
        int y;
        LONG nFrameX;
        LONG nFrameY;
    };
    const Case aCases[]
        = { { 0, 0, 0, 0 }, { 1, 1, 0, 0 }, { 2, 3, 1, 1 }, { 1279, 959, 639, 479 }, { 640, 480, 320, 240 } };
    for (const Case& c : aCases) {
        ClearRecorded();
        PushMotion(c.x, c.y);
        PushButton(SDL_BUTTON_LEFT, true, c.x, c.y);
        PushButton(SDL_BUTTON_LEFT, false, c.x, c.y);
        PumpAll();
        ASSERT_EQ(1u, Recorded(WM_MOUSEMOVE).size());
        EXPECT_EQ(MAKELPARAM(c.nFrameX, c.nFrameY), Recorded(WM_MOUSEMOVE)[0].lParam) << c.x << ", " << c.y;
        ASSERT_EQ(1u, Recorded(WM_LBUTTONUP).size());
        EXPECT_EQ(MAKELPARAM(c.nFrameX, c.nFrameY), Recorded(WM_LBUTTONUP)[0].lParam) << c.x << ", " << c.y;
        POINT pt;
        ASSERT_TRUE(GetCursorPos(&pt));
        EXPECT_EQ(c.nFrameX, pt.x);
        EXPECT_EQ(c.nFrameY, pt.y);
    }
    // The input-method window is placed by the same rule.
    RECT r = { 10, 20, 30, 40 };
    ASSERT_TRUE(PlPictureToWindow(hWnd, r));
    EXPECT_EQ(20, r.left);
    EXPECT_EQ(80, r.bottom);

    hWnd->m_bOpenGL = false;
    ClearRecorded();
    PushMotion(1279, 959);
    PumpAll();
    ASSERT_EQ(1u, Recorded(WM_MOUSEMOVE).size());
    EXPECT_EQ(MAKELPARAM(1279, 959), Recorded(WM_MOUSEMOVE)[0].lParam);
}

} // namespace
