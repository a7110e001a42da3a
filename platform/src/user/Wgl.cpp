// OpenGL contexts, pixel formats and the buffer swap of OpenGL windows (win32/Wgl.h).
//
// A context draws into a frame-buffer object of the game size, never into the window itself, so
// that the game's pixels are the same whatever size the window has (windowed at the game size, or
// covering the desktop in full screen). SwapBuffers copies the frame into the window's back buffer
// with a nearest-pixel blit and swaps the window's buffers.
//
// The OpenGL functions used here are fetched from the windowing layer's OpenGL library by name
// (SDL_GL_GetProcAddress), never taken from g_glTable: the table is the game's, and a recording
// table in it sees the game's calls only.
#include "win32/Wgl.h"

#include <SDL.h>

#include "gl/GLTable.h"
#include <SDL_opengl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "CPlDisplayModes.h"
#include "CPlEventPump.h"
#include "CPlWindowManager.h"
#include "PlFramePlacement.h"
#include "PlOpenGLWindows.h"
#include "win32/Errors.h"
#include "win32/Library.h"

// The object behind an HGLRC.
struct PlGlrc {
    SDL_GLContext m_pContext = nullptr;
    HWND m_hWnd = NULL; // the window it was made for
    GLuint m_nFramebuffer = 0;
    GLuint m_nRenderbuffer = 0;
    int m_nWidth = 0; // the frame's size
    int m_nHeight = 0;
    GLenum m_nColorFormat = GL_RGB8;
    // The window's drawable size when the context last swapped or was made current there.
    int m_nDrawableWidth = 0;
    int m_nDrawableHeight = 0;
};

namespace {

// The only OpenGL library the windowing layer opens.
const char* const OPENGL_LIBRARY = "libGL.so.1";

// The OpenGL functions of the window layer itself.
struct PlGLFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    void(APIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
    void(APIENTRY* GetFloatv)(GLenum, GLfloat*) = nullptr;
    GLboolean(APIENTRY* IsEnabled)(GLenum) = nullptr;
    void(APIENTRY* Enable)(GLenum) = nullptr;
    void(APIENTRY* Disable)(GLenum) = nullptr;
    void(APIENTRY* ClearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    void(APIENTRY* Clear)(GLbitfield) = nullptr;
    GLenum(APIENTRY* GetError)() = nullptr;
    const GLubyte*(APIENTRY* GetString)(GLenum) = nullptr;
};

// Guards the contexts list, the functions and the library state (the contexts themselves are
// used on the main thread only).
std::mutex g_mutex;
PlGLFunctions g_gl;
bool g_bFunctionsLoaded = false;
bool g_bLibraryLoaded = false;
std::vector<PlGlrc*> g_contexts;
std::atomic<bool> g_bOpenGLWindows { false };
std::atomic<int> g_nFrameWidth { 0 };
std::atomic<int> g_nFrameHeight { 0 };
// The glReadBuffer the cell held before it was wrapped.
std::atomic<PFN_glReadBuffer> g_pfnReadBuffer { nullptr };

struct Failures {
    bool bChoose = false;
    bool bSet = false;
    bool bCreate = false;
    bool bMakeCurrent = false;
    bool bFrame = false;
};
Failures g_failures; // guarded by g_mutex

thread_local PlGlrc* t_pCurrent = nullptr;
thread_local HWND t_hCurrentWindow = NULL;
thread_local std::string t_sError;

void Fail(const std::string& sWhy)
{
    t_sError = sWhy;
}

Failures InjectedFailures()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_failures;
}

// What the window layer knows of the window whose own device context hDC is.
struct GLWindowInfo {
    HWND hWnd = NULL;
    SDL_Window* pSdlWindow = nullptr;
    bool bOpenGL = false;
    int nPixelFormat = 0;
    int nColorBits = 0;
    RECT rcClient = { 0, 0, 0, 0 }; // its windowed client rectangle
};

bool FindWindowOfDC(HDC hDC, GLWindowInfo* pInfo)
{
    if (hDC == NULL) {
        return false;
    }
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    // The handle is compared only: a context of a destroyed window is not followed.
    for (PlWindow* pWindow : manager.WindowsLocked()) {
        if (pWindow->m_pDC.get() == hDC && !pWindow->m_bDestroying) {
            pInfo->hWnd = pWindow;
            pInfo->pSdlWindow = pWindow->m_pSdlWindow;
            pInfo->bOpenGL = pWindow->m_bOpenGL;
            pInfo->nPixelFormat = pWindow->m_nPixelFormat;
            pInfo->nColorBits = pWindow->m_nColorBits;
            pInfo->rcClient = pWindow->m_bFullScreen ? pWindow->m_rcWindowed : pWindow->m_rcWindow;
            return true;
        }
    }
    return false;
}

// The frame hWnd shows from now on (for the pointer's placement).
void NoteFrame(HWND hWnd, int nWidth, int nHeight)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    if (PlWindow* pWindow = manager.FindLocked(hWnd)) {
        pWindow->m_nFrameWidth = nWidth;
        pWindow->m_nFrameHeight = nHeight;
    }
}

bool IsLiveContext(HGLRC hRC)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return hRC != nullptr && std::find(g_contexts.begin(), g_contexts.end(), hRC) != g_contexts.end();
}

// Fetches the window layer's functions (a context of the library is current). False when one
// is missing.
bool LoadFunctions(std::string* psError)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_bFunctionsLoaded) {
        return true;
    }
    PlGLFunctions gl;
    bool bComplete = true;
    auto fetch = [&](auto& pfn, const char* pszName) {
        pfn = reinterpret_cast<std::remove_reference_t<decltype(pfn)>>(SDL_GL_GetProcAddress(pszName));
        if (pfn == nullptr && bComplete) {
            bComplete = false;
            *psError = std::string("The OpenGL library has no ") + pszName + ".";
        }
    };
    fetch(gl.GenFramebuffers, "glGenFramebuffers");
    fetch(gl.BindFramebuffer, "glBindFramebuffer");
    fetch(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    fetch(gl.CheckFramebufferStatus, "glCheckFramebufferStatus");
    fetch(gl.GenRenderbuffers, "glGenRenderbuffers");
    fetch(gl.BindRenderbuffer, "glBindRenderbuffer");
    fetch(gl.RenderbufferStorage, "glRenderbufferStorage");
    fetch(gl.BlitFramebuffer, "glBlitFramebuffer");
    fetch(gl.GetIntegerv, "glGetIntegerv");
    fetch(gl.GetFloatv, "glGetFloatv");
    fetch(gl.IsEnabled, "glIsEnabled");
    fetch(gl.Enable, "glEnable");
    fetch(gl.Disable, "glDisable");
    fetch(gl.ClearColor, "glClearColor");
    fetch(gl.Clear, "glClear");
    fetch(gl.GetError, "glGetError");
    fetch(gl.GetString, "glGetString");
    if (!bComplete) {
        return false;
    }
    g_gl = gl;
    g_bFunctionsLoaded = true;
    return true;
}

// The frame's size for a context of this window: see PlSetOpenGLFrameSize.
void FrameSize(const GLWindowInfo& info, int* pnWidth, int* pnHeight)
{
    *pnWidth = g_nFrameWidth.load();
    *pnHeight = g_nFrameHeight.load();
    if (*pnWidth > 0 && *pnHeight > 0) {
        return;
    }
    if (CPlDisplayModes::Get().HeldSize(pnWidth, pnHeight)) {
        return;
    }
    *pnWidth = std::max<int>(info.rcClient.right - info.rcClient.left, 1);
    *pnHeight = std::max<int>(info.rcClient.bottom - info.rcClient.top, 1);
}

// The context's frame object, with the context current. Leaves it bound for drawing and reading.
bool MakeFrame(PlGlrc& rc, std::string* psError)
{
    const PlGLFunctions& gl = g_gl;
    // Frame-buffer objects are core from OpenGL 3.0; before that only an extension has them.
    const char* pszVersion = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    if ((pszVersion == nullptr || std::atoi(pszVersion) < 3)
        && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) {
        *psError = std::string("The OpenGL context (version ") + (pszVersion != nullptr ? pszVersion : "?")
            + ") has no frame-buffer objects.";
        return false;
    }
    while (gl.GetError() != GL_NO_ERROR) { }
    gl.GenRenderbuffers(1, &rc.m_nRenderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, rc.m_nRenderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, rc.m_nColorFormat, rc.m_nWidth, rc.m_nHeight);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.GenFramebuffers(1, &rc.m_nFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, rc.m_nFramebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rc.m_nRenderbuffer);
    const GLenum nStatus = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    const GLenum nError = gl.GetError();
    if (nStatus != GL_FRAMEBUFFER_COMPLETE || nError != GL_NO_ERROR || InjectedFailures().bFrame) {
        char szWhy[160];
        SDL_snprintf(szWhy, sizeof(szWhy),
            "The OpenGL frame object of %d x %d could not be made (status 0x%04X, error 0x%04X).",
            rc.m_nWidth, rc.m_nHeight, nStatus, nError);
        *psError = szWhy;
        return false;
    }
    // Black until the game draws (the default clear colour).
    gl.Clear(GL_COLOR_BUFFER_BIT);
    while (gl.GetError() != GL_NO_ERROR) { }
    return true;
}

// The glReadBuffer cell while the dispatch is installed: the frame object has no GL_BACK.
void APIENTRY ReadBufferOfFrame(GLenum mode)
{
    PFN_glReadBuffer pfnReadBuffer = g_pfnReadBuffer.load();
    PlGlrc* pCurrent = t_pCurrent;
    if (mode == GL_BACK && pCurrent != nullptr && pCurrent->m_nFramebuffer != 0) {
        GLint nBound = 0;
        g_gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &nBound);
        if (static_cast<GLuint>(nBound) == pCurrent->m_nFramebuffer) {
            mode = GL_COLOR_ATTACHMENT0;
        }
    }
    if (pfnReadBuffer != nullptr) {
        pfnReadBuffer(mode);
    }
}

// Takes the system's OpenGL library into the windowing layer (once; it stays loaded).
bool LoadOpenGLLibrary()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_bLibraryLoaded) {
        return true;
    }
    if (!CPlEventPump::EnsureVideo()) {
        Fail("The windowing layer could not start.");
        return false;
    }
    // Always by its name: a null name would follow SDL_OPENGL_LIBRARY.
    if (SDL_GL_LoadLibrary(OPENGL_LIBRARY) != 0) {
        Fail(SDL_GetError());
        return false;
    }
    // Its driver stack frees its caches only at process end.
    PlKeepLibraryLoaded(OPENGL_LIBRARY);
    g_bLibraryLoaded = true;
    return true;
}

} // namespace

bool PlOpenGLWindowsEnabled()
{
    return g_bOpenGLWindows.load();
}

void PlSetOpenGLWindowAttributes()
{
    SDL_GL_ResetAttributes(); // no version asked for
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The fixed-function pipeline, and texture names bound without being generated.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

bool PlOpenGLWindowToFrame(HWND hWnd, int* px, int* py)
{
    int nFrameWidth = 0;
    int nFrameHeight = 0;
    SDL_Window* pSdlWindow = nullptr;
    {
        CPlWindowManager& manager = CPlWindowManager::Get();
        std::lock_guard<std::mutex> lock(manager.Mutex());
        PlWindow* pWindow = manager.FindLocked(hWnd);
        if (pWindow == nullptr || !pWindow->m_bOpenGL) {
            return false;
        }
        nFrameWidth = pWindow->m_nFrameWidth;
        nFrameHeight = pWindow->m_nFrameHeight;
        pSdlWindow = pWindow->m_pSdlWindow;
    }
    if (nFrameWidth <= 0 || nFrameHeight <= 0 || pSdlWindow == nullptr) {
        return false;
    }
    int nWindowWidth = 0;
    int nWindowHeight = 0;
    SDL_GetWindowSize(pSdlWindow, &nWindowWidth, &nWindowHeight);
    const PlFramePlacement place = PlPlaceFrame(nFrameWidth, nFrameHeight, nWindowWidth, nWindowHeight);
    if (place.w <= 0 || place.h <= 0) {
        return false;
    }
    const POINT pt = PlWindowToFrame(place, nFrameWidth, nFrameHeight, *px, *py);
    *px = pt.x;
    *py = pt.y;
    return true;
}

bool PlOpenGLFrameToWindow(HWND hWnd, RECT& r)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    PlWindow* pWindow = manager.FindLocked(hWnd);
    if (pWindow == nullptr || !pWindow->m_bOpenGL || pWindow->m_nFrameWidth <= 0
        || pWindow->m_nFrameHeight <= 0) {
        return false;
    }
    const PlFramePlacement place = PlPlaceFrame(pWindow->m_nFrameWidth, pWindow->m_nFrameHeight,
        pWindow->m_rcWindow.right - pWindow->m_rcWindow.left,
        pWindow->m_rcWindow.bottom - pWindow->m_rcWindow.top);
    if (place.w <= 0 || place.h <= 0) {
        return false;
    }
    r = PlFrameToWindow(place, pWindow->m_nFrameWidth, pWindow->m_nFrameHeight, r);
    return true;
}

bool PlGetOpenGLFrameSize(int* pnWidth, int* pnHeight)
{
    *pnWidth = g_nFrameWidth.load();
    *pnHeight = g_nFrameHeight.load();
    return *pnWidth > 0 && *pnHeight > 0;
}

void PlSetPixelFormatFailures(bool bChoose, bool bSet)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failures.bChoose = bChoose;
    g_failures.bSet = bSet;
}

void PlSetOpenGLContextFailures(bool bCreate, bool bMakeCurrent, bool bFrame)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failures.bCreate = bCreate;
    g_failures.bMakeCurrent = bMakeCurrent;
    g_failures.bFrame = bFrame;
}

int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    const DWORD dwWanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    if (hDC == NULL || ppfd == nullptr || InjectedFailures().bChoose) {
        return 0;
    }
    if ((ppfd->dwFlags & dwWanted) != dwWanted || ppfd->iPixelType != PFD_TYPE_RGBA
        || (ppfd->cColorBits != 16 && ppfd->cColorBits != 32)) {
        return 0;
    }
    return 1;
}

BOOL SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd)
{
    GLWindowInfo info;
    if (iPixelFormat != 1 || !FindWindowOfDC(hDC, &info) || !info.bOpenGL || InjectedFailures().bSet) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    const int nColorBits = ppfd != nullptr && ppfd->cColorBits == 16 ? 16 : 32;
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    if (PlWindow* pWindow = manager.FindLocked(info.hWnd)) {
        pWindow->m_nPixelFormat = iPixelFormat;
        pWindow->m_nColorBits = nColorBits;
        return TRUE;
    }
    return FALSE;
}

HGLRC wglCreateContext(HDC hDC)
{
    GLWindowInfo info;
    if (!FindWindowOfDC(hDC, &info)) {
        Fail("The device context belongs to no window.");
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!info.bOpenGL) {
        Fail("The window was not made for OpenGL.");
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    if (info.nPixelFormat == 0) {
        Fail("The window has no pixel format.");
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    if (InjectedFailures().bCreate) {
        Fail("Could not create the OpenGL context (test failure).");
        return nullptr;
    }
    auto pRC = std::make_unique<PlGlrc>();
    pRC->m_hWnd = info.hWnd;
    FrameSize(info, &pRC->m_nWidth, &pRC->m_nHeight);
    pRC->m_nColorFormat = info.nColorBits == 16 ? GL_RGB565 : GL_RGB8;

    // SDL makes the new context current: what was current before is made current again.
    SDL_Window* pPreviousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext pPreviousContext = SDL_GL_GetCurrentContext();
    PlSetOpenGLWindowAttributes();
    pRC->m_pContext = SDL_GL_CreateContext(info.pSdlWindow);
    if (pRC->m_pContext == nullptr) {
        Fail(SDL_GetError());
        return nullptr;
    }
    std::string sError;
    const bool bMade = LoadFunctions(&sError) && MakeFrame(*pRC, &sError);
    SDL_GL_MakeCurrent(pPreviousContext != nullptr ? pPreviousWindow : nullptr, pPreviousContext);
    if (!bMade) {
        SDL_GL_DeleteContext(pRC->m_pContext);
        Fail(sError);
        return nullptr;
    }
    NoteFrame(info.hWnd, pRC->m_nWidth, pRC->m_nHeight);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_contexts.push_back(pRC.get());
    return pRC.release();
}

BOOL wglDeleteContext(HGLRC hRC)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = std::find(g_contexts.begin(), g_contexts.end(), hRC);
        if (hRC == nullptr || it == g_contexts.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        g_contexts.erase(it);
    }
    if (t_pCurrent == hRC) {
        t_pCurrent = nullptr;
        t_hCurrentWindow = NULL;
    }
    // The frame object goes with its context (no other context shares its objects).
    SDL_GL_DeleteContext(hRC->m_pContext);
    delete hRC;
    return TRUE;
}

BOOL wglMakeCurrent(HDC hDC, HGLRC hRC)
{
    if (hRC == nullptr) {
        if (t_pCurrent != nullptr
            || (CPlEventPump::IsVideoReady() && SDL_GL_GetCurrentContext() != nullptr)) {
            SDL_GL_MakeCurrent(nullptr, nullptr);
        }
        t_pCurrent = nullptr;
        t_hCurrentWindow = NULL;
        return TRUE;
    }
    if (!IsLiveContext(hRC)) {
        Fail("The OpenGL context handle is not a live context.");
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    GLWindowInfo info;
    if (!FindWindowOfDC(hDC, &info) || !info.bOpenGL || info.nPixelFormat == 0) {
        Fail("The device context belongs to no OpenGL window with a pixel format.");
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (InjectedFailures().bMakeCurrent) {
        Fail("Could not make the OpenGL context current (test failure).");
        return FALSE;
    }
    if (SDL_GL_MakeCurrent(info.pSdlWindow, hRC->m_pContext) != 0) {
        Fail(SDL_GetError());
        return FALSE;
    }
    t_pCurrent = hRC;
    t_hCurrentWindow = info.hWnd;
    SDL_GL_GetDrawableSize(info.pSdlWindow, &hRC->m_nDrawableWidth, &hRC->m_nDrawableHeight);
    if (info.hWnd != hRC->m_hWnd) {
        NoteFrame(info.hWnd, hRC->m_nWidth, hRC->m_nHeight);
    }
    return TRUE;
}

BOOL SwapBuffers(HDC hDC)
{
    PlGlrc* pRC = t_pCurrent;
    GLWindowInfo info;
    if (pRC == nullptr || !FindWindowOfDC(hDC, &info) || info.hWnd != t_hCurrentWindow) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const PlGLFunctions& gl = g_gl;
    int nWindowWidth = 0;
    int nWindowHeight = 0;
    SDL_GL_GetDrawableSize(info.pSdlWindow, &nWindowWidth, &nWindowHeight);
    const PlFramePlacement place = PlPlaceFrame(pRC->m_nWidth, pRC->m_nHeight, nWindowWidth, nWindowHeight);

    GLint nReadBinding = 0;
    GLint nDrawBinding = 0;
    GLfloat aClearColor[4] = { 0, 0, 0, 0 };
    gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &nReadBinding);
    gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &nDrawBinding);
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, aClearColor);
    const GLboolean bScissor = gl.IsEnabled(GL_SCISSOR_TEST);

    if (bScissor) {
        gl.Disable(GL_SCISSOR_TEST);
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, pRC->m_nFramebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The bars, and whatever the window showed before.
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    if (nWindowWidth != pRC->m_nDrawableWidth || nWindowHeight != pRC->m_nDrawableHeight) {
        // The window's size changed since the last swap. Some drivers (Mesa's software path on
        // an X server) take the window's new size only at a swap, and until then draw into a
        // buffer of the old size: a black picture is swapped first, then the frame.
        SDL_GL_SwapWindow(info.pSdlWindow);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        pRC->m_nDrawableWidth = nWindowWidth;
        pRC->m_nDrawableHeight = nWindowHeight;
    }
    if (place.w > 0 && place.h > 0) {
        // OpenGL counts rows from the bottom, the placement from the top.
        const int nTop = nWindowHeight - place.y;
        gl.BlitFramebuffer(0, 0, pRC->m_nWidth, pRC->m_nHeight, place.x, nTop - place.h, place.x + place.w,
            nTop, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }

    gl.ClearColor(aClearColor[0], aClearColor[1], aClearColor[2], aClearColor[3]);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(nReadBinding));
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(nDrawBinding));
    if (bScissor) {
        gl.Enable(GL_SCISSOR_TEST);
    }
    SDL_GL_SwapWindow(info.pSdlWindow);
    NoteFrame(info.hWnd, pRC->m_nWidth, pRC->m_nHeight);
    return TRUE;
}

BOOL PlInstallOpenGLDispatch()
{
    g_glTable.wglCreateContext = &::wglCreateContext;
    g_glTable.wglDeleteContext = &::wglDeleteContext;
    g_glTable.wglMakeCurrent = &::wglMakeCurrent;
    g_glTable.ChoosePixelFormat = &::ChoosePixelFormat;
    g_glTable.SetPixelFormat = &::SetPixelFormat;
    g_glTable.SwapBuffers = &::SwapBuffers;
    if (g_glTable.glReadBuffer != nullptr && g_glTable.glReadBuffer != &ReadBufferOfFrame) {
        g_pfnReadBuffer.store(g_glTable.glReadBuffer);
        g_glTable.glReadBuffer = &ReadBufferOfFrame;
    }
    const bool bLoaded = LoadOpenGLLibrary();
    g_bOpenGLWindows.store(bLoaded);
    return bLoaded ? TRUE : FALSE;
}

void PlUninstallOpenGLDispatch()
{
    g_bOpenGLWindows.store(false);
    if (g_glTable.glReadBuffer == &ReadBufferOfFrame) {
        g_glTable.glReadBuffer = g_pfnReadBuffer.load();
    }
    g_pfnReadBuffer.store(nullptr);
    g_glTable.wglCreateContext = nullptr;
    g_glTable.wglDeleteContext = nullptr;
    g_glTable.wglMakeCurrent = nullptr;
    g_glTable.ChoosePixelFormat = nullptr;
    g_glTable.SetPixelFormat = nullptr;
    g_glTable.SwapBuffers = nullptr;
}

void PlSetOpenGLFrameSize(int nWidth, int nHeight)
{
    const bool bSet = nWidth > 0 && nHeight > 0;
    g_nFrameWidth.store(bSet ? nWidth : 0);
    g_nFrameHeight.store(bSet ? nHeight : 0);
}

const char* PlGetOpenGLError()
{
    return t_sError.c_str();
}
