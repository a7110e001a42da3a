// TEMPORARY (issue 26): weak stand-ins for functions that other parts of the OpenGL output path
// define - the window layer's context, pixel-format, swap and display-mode functions, the font
// registration and the frame-buffer capture - so that the video code links before they land.
// Each definition is weak: the real one replaces it wherever it is linked. This file goes away
// once they are all in place.
#include "CVidFont.h"
#include "CVidMode.h"
#include "gl/GLTable.h"
#include "win32/DisplaySettings.h"
#include "win32/Wgl.h"

void PlUninstallOpenGLDispatch();
void PlSetOpenGLFrameSize(int nWidth, int nHeight);

__attribute__((weak)) HGLRC wglCreateContext(HDC)
{
    return NULL;
}

__attribute__((weak)) BOOL wglDeleteContext(HGLRC)
{
    return FALSE;
}

__attribute__((weak)) BOOL wglMakeCurrent(HDC, HGLRC)
{
    return FALSE;
}

__attribute__((weak)) int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR*)
{
    return 0;
}

__attribute__((weak)) BOOL SetPixelFormat(HDC, int, const PIXELFORMATDESCRIPTOR*)
{
    return FALSE;
}

__attribute__((weak)) BOOL SwapBuffers(HDC)
{
    return FALSE;
}

__attribute__((weak)) void PlInstallOpenGLDispatch()
{
    g_glTable.wglCreateContext = wglCreateContext;
    g_glTable.wglDeleteContext = wglDeleteContext;
    g_glTable.wglMakeCurrent = wglMakeCurrent;
    g_glTable.ChoosePixelFormat = ChoosePixelFormat;
    g_glTable.SetPixelFormat = SetPixelFormat;
    g_glTable.SwapBuffers = SwapBuffers;
}

__attribute__((weak)) void PlUninstallOpenGLDispatch()
{
    g_glTable.wglCreateContext = nullptr;
    g_glTable.wglDeleteContext = nullptr;
    g_glTable.wglMakeCurrent = nullptr;
    g_glTable.ChoosePixelFormat = nullptr;
    g_glTable.SetPixelFormat = nullptr;
    g_glTable.SwapBuffers = nullptr;
}

__attribute__((weak)) void PlSetOpenGLFrameSize(int, int) { }

__attribute__((weak)) const char* PlGetOpenGLError()
{
    return "";
}

__attribute__((weak)) BOOL EnumDisplaySettings(LPCSTR, DWORD, DEVMODE*)
{
    return FALSE;
}

__attribute__((weak)) LONG ChangeDisplaySettings(DEVMODE*, DWORD)
{
    return DISP_CHANGE_FAILED;
}

__attribute__((weak)) int CVidFont::RegisterFont()
{
    return 1;
}

__attribute__((weak)) void CVidFont::UnregisterFont() { }

__attribute__((weak)) BOOL CVidMode::GetScreenBitmap3d(BYTE** ppBmp, INT, const RECT*, DWORD*, SHORT)
{
    if (ppBmp != NULL) {
        *ppBmp = NULL;
    }
    return FALSE;
}
