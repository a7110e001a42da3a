// Rendering contexts and pixel formats of a window's device context: the types the OpenGL
// display code hands to the context, pixel-format and buffer-swap functions. The functions
// themselves belong to the window layer, which makes OpenGL windows; the OpenGL entry-point
// table (gl/GLTable.h) holds the cells through which they are called.
#pragma once

#include "PlTypes.h"

// HGLRC, an OpenGL rendering context, is an opaque handle of PlTypes.h.

// What a window's pixel format is asked to give. Only nSize, nVersion, dwFlags, iPixelType and
// cColorBits are read; the other counts are accepted as they come. nSize is the size of this
// struct on this platform.
struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
typedef PIXELFORMATDESCRIPTOR* LPPIXELFORMATDESCRIPTOR;

#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_TYPE_RGBA 0
#define PFD_MAIN_PLANE 0

// ---- the window layer's functions (platform/src/user) ----------------------------------------------
// Each is also put into its dispatch cell of g_glTable by PlInstallOpenGLDispatch, which the
// OpenGL driver loading calls once the library is loaded.

// Makes an OpenGL rendering context for the window of hDC (see the window layer for what is
// asked of it); null with the reason as the last error and SDL's text (PlGetOpenGLError).
HGLRC wglCreateContext(HDC hDC);
BOOL wglDeleteContext(HGLRC hRC);
// Binds hRC to the window of hDC on the calling thread; hRC null unbinds.
BOOL wglMakeCurrent(HDC hDC, HGLRC hRC);
// Format 1 for a descriptor asking for a double-buffered RGBA window format of 16 or 32 colour
// bits that supports OpenGL, else 0.
int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd);
// Accepts format 1 on an OpenGL window, else FALSE.
BOOL SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
// Presents the frame drawn since the last swap.
BOOL SwapBuffers(HDC hDC);

// Puts the six functions above into g_glTable's dispatch cells.
void PlInstallOpenGLDispatch();
// The text of the last OpenGL context failure (SDL's), "" when none.
const char* PlGetOpenGLError();
