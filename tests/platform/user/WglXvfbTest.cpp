// The window layer's OpenGL contexts on a real X display (run under xvfb-run with
// SDL_VIDEODRIVER=x11 and LIBGL_ALWAYS_SOFTWARE=1 on a 1024 x 768 x 24 screen; skipped
// elsewhere): the context draws into its frame object in game pixels, glReadBuffer(GL_BACK) reads
// it, a swap shows it in the window, windowed and scaled in desktop full screen, and the
// injected failures leave no context behind.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "UserTestSupport.h"
#include "XWindowGrab.h"
#include "gl/GLTable.h"
#include "user/PlSdlWindow.h"
#include "user/PlWindow.h"
#include "win32/DisplaySettings.h"
#include "win32/Gdi.h"
#include "win32/Library.h"
#include "win32/Wgl.h"

namespace {

const int FRAME_WIDTH = 640;
const int FRAME_HEIGHT = 480;

// Functions the tests call beside the table's (fetched from the same library).
typedef const GLubyte* (*PFN_glGetString)(GLenum name);
typedef void (*PFN_glGetFloatv)(GLenum pname, GLfloat* params);
typedef GLboolean (*PFN_glIsEnabled)(GLenum cap);
// State the swap must leave alone (OpenGL's values; the table's constants stop at what the game
// uses).
const GLenum COLOR_CLEAR_VALUE = 0x0C22;
const GLenum READ_FRAMEBUFFER_BINDING = 0x8CAA;
const GLenum DRAW_FRAMEBUFFER_BINDING = 0x8CA6;

// 0x00RRGGBB of frame pixel (x, y), counted from the top left: every pixel tells its place.
DWORD PatternPixel(int x, int y)
{
    const DWORD r = static_cast<DWORD>((x * 7 + y * 3) & 0xFF);
    const DWORD g = static_cast<DWORD>((x ^ y) & 0xFF);
    const DWORD b = static_cast<DWORD>(((x >> 8) * 64 + (y >> 8) * 128 + (x + y)) & 0xFF);
    return (r << 16) | (g << 8) | b;
}

class WglXvfbTest : public UserTest {
protected:
    static void SetUpTestSuite()
    {
        UserTest::SetUpTestSuite();
        if (!OnX11()) {
            return;
        }
        // The windowing layer opens the library by its name, whatever this variable says.
        setenv("SDL_OPENGL_LIBRARY", "libNoSuchOpenGL.so.9", 1);
        PlKeepLibraryLoaded("libGL.so.1");
        s_hLibrary = LoadLibrary("libGL.so.1");
        ASSERT_NE(nullptr, s_hLibrary);
        ASSERT_TRUE(LoadOpenGLEntryPoints(s_hLibrary));
        s_bInstalled = PlInstallOpenGLDispatch() != FALSE;
        unsetenv("SDL_OPENGL_LIBRARY");
    }

    static void TearDownTestSuite()
    {
        if (s_hLibrary != nullptr) {
            PlUninstallOpenGLDispatch();
            ClearOpenGLEntryPoints();
            FreeLibrary(s_hLibrary);
            s_hLibrary = nullptr;
        }
    }

    void SetUp() override
    {
        if (!OnX11()) {
            GTEST_SKIP() << "needs an X display (SDL_VIDEODRIVER=x11)";
        }
        UserTest::SetUp();
        ASSERT_TRUE(s_bInstalled) << PlGetOpenGLError();
        PlSetOpenGLFrameSize(FRAME_WIDTH, FRAME_HEIGHT);
    }

    void TearDown() override
    {
        if (m_hRC != nullptr) {
            wglMakeCurrent(NULL, NULL);
            wglDeleteContext(m_hRC);
            m_hRC = nullptr;
        }
        ChangeDisplaySettings(nullptr, 0);
        PlSetOpenGLFrameSize(0, 0);
        UserTest::TearDown();
    }

    static PIXELFORMATDESCRIPTOR Descriptor(BYTE cColorBits)
    {
        PIXELFORMATDESCRIPTOR pfd = {};
        pfd.nSize = sizeof(pfd);
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = cColorBits;
        return pfd;
    }

    // The game's way: a window at the game size, its pixel format, a current context, and the
    // projection of game pixels from the top left.
    void MakeContext(BYTE cColorBits = 32, int nWindowWidth = FRAME_WIDTH, int nWindowHeight = FRAME_HEIGHT)
    {
        HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, nWindowWidth, nWindowHeight);
        ASSERT_NE(nullptr, hWnd);
        ASSERT_TRUE(hWnd->m_bOpenGL);
        m_hDC = GetDC(hWnd);
        const PIXELFORMATDESCRIPTOR pfd = Descriptor(cColorBits);
        ASSERT_EQ(1, ChoosePixelFormat(m_hDC, &pfd));
        ASSERT_TRUE(SetPixelFormat(m_hDC, 1, &pfd));
        m_hRC = wglCreateContext(m_hDC);
        ASSERT_NE(nullptr, m_hRC) << PlGetOpenGLError();
        ASSERT_TRUE(wglMakeCurrent(m_hDC, m_hRC)) << PlGetOpenGLError();
        static bool s_bPrinted = false;
        if (!s_bPrinted) {
            auto glGetString = reinterpret_cast<PFN_glGetString>(SDL_GL_GetProcAddress("glGetString"));
            std::printf(
                "GL_RENDERER: %s\nGL_VERSION: %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
            s_bPrinted = true;
        }
        g_glTable.glViewport(0, 0, FRAME_WIDTH, FRAME_HEIGHT);
        g_glTable.glMatrixMode(GL_PROJECTION);
        g_glTable.glLoadIdentity();
        g_glTable.glOrtho(0, FRAME_WIDTH, FRAME_HEIGHT, 0, 1.0, -1.0);
        ASSERT_EQ(static_cast<GLenum>(GL_NO_ERROR), g_glTable.glGetError());
    }

    // Draws the pattern over the whole frame through a texture (nearest texels, pixel-aligned
    // quad), then a white point at game pixel (0, 0).
    void DrawPattern()
    {
        std::vector<DWORD> aTexels(static_cast<size_t>(FRAME_WIDTH) * FRAME_HEIGHT);
        for (int y = 0; y < FRAME_HEIGHT; y++) {
            for (int x = 0; x < FRAME_WIDTH; x++) {
                const DWORD c = PatternPixel(x, y);
                // RGBA bytes in memory: R, G, B, A.
                aTexels[static_cast<size_t>(y) * FRAME_WIDTH + x]
                    = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16) | 0xFF000000u;
            }
        }
        g_glTable.glClearColor(0, 0, 0, 1);
        g_glTable.glClear(GL_COLOR_BUFFER_BIT);
        g_glTable.glBindTexture(GL_TEXTURE_2D, 7);
        g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g_glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g_glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, FRAME_WIDTH, FRAME_HEIGHT, 0, GL_RGBA,
            GL_UNSIGNED_BYTE, aTexels.data());
        g_glTable.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        g_glTable.glEnable(GL_TEXTURE_2D);
        g_glTable.glBegin(GL_QUADS);
        g_glTable.glTexCoord2f(0, 0);
        g_glTable.glVertex3f(0, 0, 0);
        g_glTable.glTexCoord2f(0, 1);
        g_glTable.glVertex3f(0, FRAME_HEIGHT, 0);
        g_glTable.glTexCoord2f(1, 1);
        g_glTable.glVertex3f(FRAME_WIDTH, FRAME_HEIGHT, 0);
        g_glTable.glTexCoord2f(1, 0);
        g_glTable.glVertex3f(FRAME_WIDTH, 0, 0);
        g_glTable.glEnd();
        g_glTable.glDisable(GL_TEXTURE_2D);
        g_glTable.glColor4f(1, 1, 1, 1);
        g_glTable.glBegin(GL_POINTS);
        g_glTable.glVertex3f(0.2f, 0.2f, 0);
        g_glTable.glEnd();
        ASSERT_EQ(static_cast<GLenum>(GL_NO_ERROR), g_glTable.glGetError());
    }

    // The frame as glReadPixels gives it after glReadBuffer(GL_BACK), turned top-down,
    // 0x00RRGGBB.
    std::vector<DWORD> ReadFrame(int nWidth = FRAME_WIDTH, int nHeight = FRAME_HEIGHT)
    {
        g_glTable.glReadBuffer(GL_BACK);
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), g_glTable.glGetError()) << "glReadBuffer(GL_BACK)";
        std::vector<BYTE> aBytes(static_cast<size_t>(nWidth) * nHeight * 4);
        g_glTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        g_glTable.glReadPixels(0, 0, nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, aBytes.data());
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), g_glTable.glGetError()) << "glReadPixels";
        std::vector<DWORD> aFrame(static_cast<size_t>(nWidth) * nHeight);
        for (int y = 0; y < nHeight; y++) {
            const BYTE* pRow = &aBytes[static_cast<size_t>(nHeight - 1 - y) * nWidth * 4];
            for (int x = 0; x < nWidth; x++) {
                const BYTE* p = pRow + x * 4;
                aFrame[static_cast<size_t>(y) * nWidth + x] = (DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2];
            }
        }
        return aFrame;
    }

    // Pumps the window's events until its drawable is nWidth x nHeight (the X server resizes it
    // on its own time); false when it never gets there.
    bool WaitForDrawableSize(int nWidth, int nHeight)
    {
        SDL_Window* pWindow = PlSdlWindowOf(m_hWnd);
        for (Uint32 nStart = SDL_GetTicks(); SDL_GetTicks() - nStart < 10000;) {
            PumpAll();
            int w = 0;
            int h = 0;
            SDL_GL_GetDrawableSize(pWindow, &w, &h);
            if (w == nWidth && h == nHeight) {
                return true;
            }
            SDL_Delay(5);
        }
        return false;
    }

    // What a window manager does when a window asks for full screen (or leaves it), on an X
    // server that has none: the system window takes the size given.
    void ResizeAsTheWindowManagerWould(int nWidth, int nHeight)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(PlSdlWindowOf(m_hWnd), &info));
        XMoveResizeWindow(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(nWidth),
            static_cast<unsigned>(nHeight));
        XSync(info.info.x11.display, False);
        ASSERT_TRUE(WaitForDrawableSize(nWidth, nHeight));
    }

    static HMODULE s_hLibrary;
    static bool s_bInstalled;
    HDC m_hDC = NULL;
    HGLRC m_hRC = nullptr;
};

HMODULE WglXvfbTest::s_hLibrary = nullptr;
bool WglXvfbTest::s_bInstalled = false;

// Reports the first differing pixel of a window picture against the expected one.
void ExpectPicture(const std::vector<DWORD>& aExpected, const std::vector<DWORD>& aShown, int nWidth)
{
    ASSERT_EQ(aExpected.size(), aShown.size()) << "the window could not be read from the X server";
    for (size_t i = 0; i < aExpected.size(); i++) {
        if (aExpected[i] != aShown[i]) {
            FAIL() << "first difference at (" << i % nWidth << ", " << i / nWidth << "): 0x" << std::hex
                   << aShown[i] << " shown, 0x" << aExpected[i] << " expected";
        }
    }
}

TEST_F(WglXvfbTest, TheContextDrawsGamePixelsIntoItsFrameAndTheSwapShowsThem)
{
    MakeContext();
    DrawPattern();
    const std::vector<DWORD> aFrame = ReadFrame();
    // The point at (0, 0) lands on the top-left pixel.
    EXPECT_EQ(0xFFFFFFu, aFrame[0]);
    EXPECT_EQ(PatternPixel(1, 0), aFrame[1]);
    EXPECT_EQ(PatternPixel(0, 1), aFrame[FRAME_WIDTH]);
    EXPECT_EQ(PatternPixel(639, 479), aFrame.back());

    // The frame object has no GL_BACK of its own: only the table's cell maps it.
    auto glReadBuffer = reinterpret_cast<PFN_glReadBuffer>(SDL_GL_GetProcAddress("glReadBuffer"));
    glReadBuffer(GL_BACK);
    EXPECT_EQ(static_cast<GLenum>(GL_INVALID_OPERATION), g_glTable.glGetError());

    // The swap leaves the game's state as it was: scissor on, the clear colour, the frame bound.
    g_glTable.glEnable(GL_SCISSOR_TEST);
    g_glTable.glScissor(0, 0, 10, 10);
    g_glTable.glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    auto glGetFloatv = reinterpret_cast<PFN_glGetFloatv>(SDL_GL_GetProcAddress("glGetFloatv"));
    auto glIsEnabled = reinterpret_cast<PFN_glIsEnabled>(SDL_GL_GetProcAddress("glIsEnabled"));
    GLint nReadBefore = 0;
    GLint nDrawBefore = 0;
    g_glTable.glGetIntegerv(READ_FRAMEBUFFER_BINDING, &nReadBefore);
    g_glTable.glGetIntegerv(DRAW_FRAMEBUFFER_BINDING, &nDrawBefore);
    EXPECT_NE(0, nReadBefore);
    EXPECT_EQ(nReadBefore, nDrawBefore);

    ASSERT_TRUE(SwapBuffers(m_hDC));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), g_glTable.glGetError());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLfloat aClear[4] = {};
    glGetFloatv(COLOR_CLEAR_VALUE, aClear);
    EXPECT_EQ(0.25f, aClear[0]);
    EXPECT_EQ(0.75f, aClear[2]);
    GLint nRead = 0;
    GLint nDraw = 0;
    g_glTable.glGetIntegerv(READ_FRAMEBUFFER_BINDING, &nRead);
    g_glTable.glGetIntegerv(DRAW_FRAMEBUFFER_BINDING, &nDraw);
    EXPECT_EQ(nReadBefore, nRead);
    EXPECT_EQ(nDrawBefore, nDraw);
    GLint aScissor[4] = {};
    g_glTable.glGetIntegerv(GL_SCISSOR_BOX, aScissor);
    EXPECT_EQ(10, aScissor[2]);

    // The X server's picture of the window is the frame.
    ExpectPicture(aFrame, GrabWindow(FRAME_WIDTH, FRAME_HEIGHT), FRAME_WIDTH);
    // The frame keeps what was drawn (only the window's buffers were swapped).
    g_glTable.glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(aFrame, ReadFrame());
}

// Desktop full screen on the 1024 x 768 screen: the 640 x 480 frame fills it by the nearest
// pixel; the pointer's positions are frame pixels; restoring the desktop gives the window back.
TEST_F(WglXvfbTest, DesktopFullScreenScalesTheFrameByThePresentRule)
{
    MakeContext();
    DEVMODE mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = FRAME_WIDTH;
    mode.dmPelsHeight = FRAME_HEIGHT;
    mode.dmBitsPerPel = 32;
    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(&mode, CDS_FULLSCREEN | CDS_RESET));
    EXPECT_EQ(FRAME_WIDTH, GetSystemMetrics(SM_CXSCREEN));
    ResizeAsTheWindowManagerWould(1024, 768);
    // The game places its window at the game size; it keeps covering the screen.
    SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, 0);
    ASSERT_TRUE(WaitForDrawableSize(1024, 768));

    DrawPattern();
    const std::vector<DWORD> aFrame = ReadFrame();
    ASSERT_TRUE(SwapBuffers(m_hDC));
    std::vector<DWORD> aExpected(1024 * 768);
    for (int y = 0; y < 768; y++) {
        for (int x = 0; x < 1024; x++) {
            const int fx = (2 * x + 1) * FRAME_WIDTH / (2 * 1024);
            const int fy = (2 * y + 1) * FRAME_HEIGHT / (2 * 768);
            aExpected[static_cast<size_t>(y) * 1024 + x] = aFrame[static_cast<size_t>(fy) * FRAME_WIDTH + fx];
        }
    }
    ExpectPicture(aExpected, GrabWindow(1024, 768), 1024);

    ClearRecorded();
    PushMotion(1023, 767);
    PushMotion(512, 384);
    PumpAll();
    // (The X server may report the pointer on its own before them.)
    const std::vector<RecordedMessage> lMoves = Recorded(WM_MOUSEMOVE);
    ASSERT_LE(2u, lMoves.size());
    EXPECT_EQ(MAKELPARAM(639, 479), lMoves[lMoves.size() - 2].lParam);
    EXPECT_EQ(MAKELPARAM(320, 240), lMoves.back().lParam);

    ASSERT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(nullptr, 0));
    ASSERT_TRUE(WaitForDrawableSize(FRAME_WIDTH, FRAME_HEIGHT)) << "the window did not come back";
    ASSERT_TRUE(SwapBuffers(m_hDC));
    ExpectPicture(aFrame, GrabWindow(FRAME_WIDTH, FRAME_HEIGHT), FRAME_WIDTH);
}

// A window of another shape shows the frame scaled to its height or width, centred between black
// bars (the frame is the game size whatever the window's).
TEST_F(WglXvfbTest, AWindowOfAnotherShapeShowsTheFrameBetweenBlackBars)
{
    struct Case {
        int nWidth;
        int nHeight;
        int nLeft; // the frame's place in the window
        int nTop;
        int nShownWidth;
        int nShownHeight;
    };
    // Scales where no pixel centre falls on the edge between two frame pixels: there the blit may
    // take either (OpenGL leaves it open; Mesa counts from the bottom).
    const Case aCases[] = { { 1000, 576, 116, 0, 768, 576 }, { 640, 600, 0, 60, 640, 480 } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nWidth << " x " << c.nHeight);
        MakeContext(32, c.nWidth, c.nHeight);
        DrawPattern();
        const std::vector<DWORD> aFrame = ReadFrame();
        ASSERT_TRUE(SwapBuffers(m_hDC));
        std::vector<DWORD> aExpected(static_cast<size_t>(c.nWidth) * c.nHeight, 0);
        for (int y = c.nTop; y < c.nTop + c.nShownHeight; y++) {
            for (int x = c.nLeft; x < c.nLeft + c.nShownWidth; x++) {
                const int fx = (2 * (x - c.nLeft) + 1) * FRAME_WIDTH / (2 * c.nShownWidth);
                const int fy = (2 * (y - c.nTop) + 1) * FRAME_HEIGHT / (2 * c.nShownHeight);
                aExpected[static_cast<size_t>(y) * c.nWidth + x]
                    = aFrame[static_cast<size_t>(fy) * FRAME_WIDTH + fx];
            }
        }
        ExpectPicture(aExpected, GrabWindow(c.nWidth, c.nHeight), c.nWidth);
        wglMakeCurrent(NULL, NULL);
        EXPECT_TRUE(wglDeleteContext(m_hRC));
        m_hRC = nullptr;
        DestroyWindow(m_hWnd);
        m_hWnd = NULL;
    }
}

// 16 colour bits give a frame of 5, 6 and 5 bits: a clear colour of 18 / 255 reads back as 16
// (2 of 31, and 4 of 63, widened by repeating their bits), where 32 bits keep 18.
TEST_F(WglXvfbTest, SixteenColourBitsGiveAFrameOf565)
{
    for (BYTE cBits : { 32, 16 }) {
        SCOPED_TRACE(testing::Message() << int(cBits) << " colour bits");
        MakeContext(cBits);
        const GLfloat f = 18.0f / 255.0f;
        g_glTable.glClearColor(f, f, f, 1);
        g_glTable.glClear(GL_COLOR_BUFFER_BIT);
        const DWORD nExpected = cBits == 16 ? 0x101010u : 0x121212u;
        EXPECT_EQ(nExpected, ReadFrame()[0]);
        wglMakeCurrent(NULL, NULL);
        EXPECT_TRUE(wglDeleteContext(m_hRC));
        m_hRC = nullptr;
        DestroyWindow(m_hWnd);
        m_hWnd = NULL;
    }
}

TEST_F(WglXvfbTest, RefusedContextsLeaveNothingBehind)
{
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    HDC hDC = GetDC(hWnd);
    const PIXELFORMATDESCRIPTOR pfd = Descriptor(32);
    // No pixel format yet.
    EXPECT_EQ(nullptr, wglCreateContext(hDC));
    PlHookPixelFormatFailures(FALSE, TRUE);
    EXPECT_FALSE(SetPixelFormat(hDC, 1, &pfd));
    PlHookPixelFormatFailures(FALSE, FALSE);
    EXPECT_FALSE(SetPixelFormat(hDC, 2, &pfd));
    ASSERT_TRUE(SetPixelFormat(hDC, 1, &pfd));

    PlHookOpenGLContextFailures(TRUE, FALSE, FALSE);
    EXPECT_EQ(nullptr, wglCreateContext(hDC));
    EXPECT_STRNE("", PlGetOpenGLError());
    // The frame object's failure: the context made for it goes again.
    PlHookOpenGLContextFailures(FALSE, FALSE, TRUE);
    EXPECT_EQ(nullptr, wglCreateContext(hDC));
    EXPECT_NE(nullptr, std::strstr(PlGetOpenGLError(), "frame object"));
    EXPECT_EQ(nullptr, SDL_GL_GetCurrentContext());

    PlHookOpenGLContextFailures(FALSE, TRUE, FALSE);
    m_hRC = wglCreateContext(hDC);
    ASSERT_NE(nullptr, m_hRC);
    // A made context is not current until it is made current.
    EXPECT_EQ(nullptr, SDL_GL_GetCurrentContext());
    EXPECT_FALSE(wglMakeCurrent(hDC, m_hRC));
    EXPECT_FALSE(SwapBuffers(hDC));
    PlHookOpenGLContextFailures(FALSE, FALSE, FALSE);
    EXPECT_TRUE(wglMakeCurrent(hDC, m_hRC));
    EXPECT_TRUE(SwapBuffers(hDC));
    EXPECT_TRUE(wglMakeCurrent(NULL, NULL));
    EXPECT_EQ(nullptr, SDL_GL_GetCurrentContext());
    EXPECT_TRUE(wglDeleteContext(m_hRC));
    EXPECT_FALSE(wglDeleteContext(m_hRC));
    m_hRC = nullptr;
}

} // namespace
