// CVideo: the OpenGL display set-up and clean-up, the display mode of OpenGL full screen, and
// the OpenGL error check (see CVideo.h and Video3d.h).
//
// Every OpenGL call goes through g_glTable; the context, pixel-format and swap calls through its
// dispatch cells, which the driver loading filled with the window layer's functions.
#include "CVideo.h"

#include <cstring>

#include "CTessel.h"
#include "CVidOmn.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "gl/GLTable.h"
#include "win32/DisplaySettings.h"
#include "win32/Gdi.h"
#include "win32/MessageBox.h"
#include "win32/User.h"
#include "win32/Wgl.h"

namespace {

// The functions that list and change the display's modes (a test seam; the platform's by default).
CVideo::PFN_ENUMDISPLAYSETTINGS g_pfnEnumDisplaySettings = nullptr;
CVideo::PFN_CHANGEDISPLAYSETTINGS g_pfnChangeDisplaySettings = nullptr;

BOOL EnumModes(DWORD iModeNum, DEVMODE* pDevMode)
{
    if (g_pfnEnumDisplaySettings != nullptr) {
        return g_pfnEnumDisplaySettings(NULL, iModeNum, pDevMode);
    }
    return EnumDisplaySettings(NULL, iModeNum, pDevMode);
}

LONG ChangeMode(DEVMODE* pDevMode, DWORD dwFlags)
{
    if (g_pfnChangeDisplaySettings != nullptr) {
        return g_pfnChangeDisplaySettings(pDevMode, dwFlags);
    }
    return ChangeDisplaySettings(pDevMode, dwFlags);
}

HWND MainWindow()
{
    return (g_pTessel != NULL) ? g_pTessel->GetWnd()->GetSafeHwnd() : NULL;
}

// The application's text of string-table entry nId in a box owned by the main window, captioned
// with the product name.
void ShowErrorText(UINT nId)
{
    const CString sText = CTessel::LoadStringText((g_pTessel != NULL) ? g_pTessel->m_hInstance : NULL, nId);
    MessageBox(MainWindow(), sText, g_sProductName, MB_OK);
}

BOOL SixteenBitTextures()
{
    return g_pTessel != NULL && g_pTessel->m_b16BitTextures;
}

} // namespace

void CVideo::SetDisplaySettingsFunctions(PFN_ENUMDISPLAYSETTINGS pfnEnum, PFN_CHANGEDISPLAYSETTINGS pfnChange)
{
    g_pfnEnumDisplaySettings = pfnEnum;
    g_pfnChangeDisplaySettings = pfnChange;
}

BOOL CVideo::Initialize3d(HWND hWnd, BOOL bFullScreen, BOOL bRestore)
{
    m_bFullScreenSetUp = bFullScreen ? TRUE : FALSE;
    m_hWnd = hWnd;
    if (bFullScreen) {
        if (!SetDisplayMode3d()) {
            return FALSE;
        }
        if (bRestore && IsIconic(hWnd)) {
            ShowWindow(hWnd, SW_RESTORE);
        }
        RECT rWindow
            = { 0, 0, static_cast<LONG>(CVidMode::SCREENWIDTH), static_cast<LONG>(CVidMode::SCREENHEIGHT) };
        AdjustWindowRectEx(&rWindow, static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE)), FALSE,
            static_cast<DWORD>(GetWindowLong(hWnd, GWL_EXSTYLE)));
        SetWindowPos(
            hWnd, HWND_NOTOPMOST, 0, 0, rWindow.right - rWindow.left, rWindow.bottom - rWindow.top, 0);
    } else {
        CVidOmn::AdjustWindowedStyle(hWnd);
    }

    m_hDC = GetDC(hWnd);
    if (!SetupPixelFormat(m_hDC)) {
        return FALSE;
    }

    // The context draws into a frame of the game's size, whatever the window's size.
    PlSetOpenGLFrameSize(CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT);
    // Without a current context every later OpenGL call would do nothing: the start-up stops
    // here with the platform's reason.
    m_hRC = g_glTable.wglCreateContext(m_hDC);
    if (m_hRC == NULL || !g_glTable.wglMakeCurrent(m_hDC, m_hRC)) {
        const CString sReason = PlGetOpenGLError();
        if (m_hRC != NULL) {
            g_glTable.wglDeleteContext(m_hRC);
            m_hRC = NULL;
        }
        MessageBox(MainWindow(), sReason, g_sProductName, MB_OK);
        return FALSE;
    }

    InitializeGLState();
    if (m_pCurrentVidMode != NULL) {
        m_pCurrentVidMode->ActivateVideoMode3d(NULL, hWnd, m_bFullScreenSetUp);
    }
    return TRUE;
}

void CVideo::CleanUp3d()
{
    if (g_pTessel != NULL) {
        g_pTessel->UnregisterFonts3d();
    }
    if (m_pCurrentVidMode != NULL) {
        m_pCurrentVidMode->DeactivateVideoMode(NULL);
        m_pCurrentVidMode = NULL;
    }
    if (m_hRC != NULL) {
        g_glTable.wglMakeCurrent(m_hDC, NULL);
        g_glTable.wglDeleteContext(m_hRC);
        m_hRC = NULL;
    }
    if (m_hDC != NULL) {
        ReleaseDC(MainWindow(), m_hDC);
        m_hDC = NULL;
    }
    if (m_bFullScreenSetUp) {
        ChangeMode(NULL, 0);
    }
}

BOOL CVideo::SetupPixelFormat(HDC hDC)
{
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof(pfd));
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = SixteenBitTextures() ? 16 : 32;

    const int nFormat = g_glTable.ChoosePixelFormat(hDC, &pfd);
    if (nFormat == 0) {
        ShowErrorText((g_pTessel != NULL) ? g_pTessel->GetChoosePixelFormatErrorId() : 0);
        return FALSE;
    }
    if (!g_glTable.SetPixelFormat(hDC, nFormat, &pfd)) {
        ShowErrorText((g_pTessel != NULL) ? g_pTessel->GetSetPixelFormatErrorId() : 0);
        return FALSE;
    }
    return TRUE;
}

void CVideo::InitializeGLState()
{
    const SGLTable& gl = g_glTable;
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    CheckGLError(FALSE);
    gl.glClearDepth(1.0);
    CheckGLError(FALSE);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CheckGLError(FALSE);
    gl.glEnable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    gl.glDisable(GL_LIGHTING);
    CheckGLError(FALSE);
    gl.glDisable(GL_CULL_FACE);
    CheckGLError(FALSE);
    gl.glFrontFace(GL_CCW);
    CheckGLError(FALSE);
    gl.glCullFace(GL_BACK);
    CheckGLError(FALSE);
    // The usual blending factors; blending itself stays off until a drawing asks for it.
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CheckGLError(FALSE);
    gl.glShadeModel(GL_SMOOTH);
    CheckGLError(FALSE);
    gl.glViewport(0, 0, CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT);
    CheckGLError(FALSE);
    gl.glMatrixMode(GL_PROJECTION);
    CheckGLError(FALSE);
    gl.glPushMatrix();
    CheckGLError(FALSE);
    gl.glLoadIdentity();
    CheckGLError(FALSE);
    // Game pixels counted from the top left: vertex (x, y, 0) lands on pixel (x, y).
    gl.glOrtho(0.0, static_cast<GLdouble>(CVidMode::SCREENWIDTH),
        static_cast<GLdouble>(CVidMode::SCREENHEIGHT), 0.0, 1.0, -1.0);
    CheckGLError(FALSE);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    CheckGLError(FALSE);
    m_nTextureFormat = GL_RGBA;
    CheckGLError(TRUE);
}

BOOL CVideo::SetDisplayMode3d()
{
    const DWORD nDepth = SixteenBitTextures() ? 16 : 32;

    // The game-size modes of the target depth: the highest rate within the limit (a later mode
    // winning a tie), and the lowest rate of all of them for when none is within the limit.
    DEVMODE mode;
    DEVMODE chosen;
    DEVMODE lowest;
    BOOL bChosen = FALSE;
    BOOL bLowest = FALSE;
    DWORD i = 0;
    for (;; i++) {
        mode = DEVMODE();
        if (!EnumModes(i, &mode)) {
            break;
        }
        if (mode.dmBitsPerPel != nDepth || mode.dmPelsWidth != CVidMode::SCREENWIDTH
            || mode.dmPelsHeight != CVidMode::SCREENHEIGHT) {
            continue;
        }
        if (mode.dmDisplayFrequency <= CVidMode::REFRESH_LIMIT
            && (!bChosen || mode.dmDisplayFrequency >= chosen.dmDisplayFrequency)) {
            chosen = mode;
            bChosen = TRUE;
        }
        if (!bLowest || mode.dmDisplayFrequency < lowest.dmDisplayFrequency) {
            lowest = mode;
            bLowest = TRUE;
        }
    }
    if (!(i > 0)) {
        AssertionFailed(__LINE__, __FILE__, "i>0", "No video modes supported?");
    }
    // No mode of the game's size and depth at all: an unrelated mode is never set.
    if (!bLowest) {
        ShowErrorText((g_pTessel != NULL) ? g_pTessel->GetResolutionErrorId() : 0);
        return FALSE;
    }
    // Desktops commonly run above the limit: the slowest game-size mode is the nearest to it,
    // and the limit keeps its value.
    const BOOL bWithinLimit = bChosen;
    if (!bChosen) {
        chosen = lowest;
    }

    const DWORD dwFlags = CDS_FULLSCREEN | CDS_RESET;
    DEVMODE request = chosen;
    if (ChangeMode(&request, dwFlags) == DISP_CHANGE_SUCCESSFUL) {
        if (bWithinLimit) {
            CVidMode::REFRESH_LIMIT = chosen.dmDisplayFrequency;
        }
        return TRUE;
    }

    request = chosen;
    request.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (ChangeMode(&request, dwFlags) == DISP_CHANGE_SUCCESSFUL) {
        return TRUE;
    }

    if (GetSystemMetrics(SM_CXSCREEN) != CVidMode::SCREENWIDTH
        || GetSystemMetrics(SM_CYSCREEN) != CVidMode::SCREENHEIGHT) {
        request = chosen;
        request.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        if (ChangeMode(&request, dwFlags) != DISP_CHANGE_SUCCESSFUL) {
            ShowErrorText((g_pTessel != NULL) ? g_pTessel->GetResolutionErrorId() : 0);
            return FALSE;
        }
    }

    if (static_cast<DWORD>(CTessel::GetDesktopBitsPerPixel()) != nDepth) {
        request = chosen;
        request.dmFields = DM_BITSPERPEL;
        if (ChangeMode(&request, dwFlags) != DISP_CHANGE_SUCCESSFUL) {
            ChangeMode(NULL, 0);
            ShowErrorText((g_pTessel != NULL) ? g_pTessel->GetBitDepthErrorId() : 0);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CheckGLError(BOOL bForceCheck)
{
    if (!bForceCheck) {
        return TRUE;
    }
    BOOL bResult = TRUE;
    for (int i = 0; i < 255; i++) {
        const GLenum nError = g_glTable.glGetError();
        if (nError == GL_NO_ERROR) {
            break;
        }
        bResult = FALSE;
        if (nError == GL_OUT_OF_MEMORY) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    return bResult;
}
