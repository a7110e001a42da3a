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

// The last error of a window context that cannot take the pixel format or the context asked for.
#define ERROR_INVALID_PIXEL_FORMAT 2000u

// ---- the window layer's functions (platform/src/user) ----------------------------------------------
// How the window layer gives OpenGL to a window:
// - The OpenGL driver loading binds the 36 OpenGL cells of g_glTable, then calls
//   PlInstallOpenGLDispatch. From then on every window made is an OpenGL window (the system's
//   OpenGL library, "libGL.so.1", is loaded into the windowing layer first, and stays loaded to
//   the end of the process) and has no 2D renderer: nothing may present 2D pictures in it.
// - The game takes the window's context with GetDC(hWnd), asks ChoosePixelFormat for format 1
//   and sets it with SetPixelFormat (whose descriptor's cColorBits, 16 or 32, chooses the frame's
//   colour store), then wglCreateContext and wglMakeCurrent.
// - The context draws into a frame object of its own, not into the window: a frame-buffer object
//   of the game size (PlSetOpenGLFrameSize) with a colour store of GL_RGB8, or GL_RGB565 for 16
//   colour bits, bound from creation on. Everything drawn, scissored and read back is therefore in
//   game pixels whatever the window's size. glReadBuffer(GL_BACK) through g_glTable reads the
//   frame object (GL_BACK itself is not allowed while it is bound).
// - SwapBuffers shows the frame in the window: scaled by nearest pixel, aspect kept, centred
//   between black bars, then the window's buffers are swapped. Pointer positions in the window's
//   messages are turned into frame pixels by the same placement.
// Everything here runs on the main thread (the one that owns the windows); a context is current
// on the thread that made it current.

// Makes an OpenGL rendering context for the window of hDC (a window context of GetDC whose
// window is an OpenGL window with pixel format 1 set): a compatibility-profile context, double
// buffered, red, green and blue of 8 bits, no alpha, depth or stencil bits, with its frame object
// made and bound. The context is not made current; the one current before stays current. Null
// with the reason in PlGetOpenGLError (SDL's text, or the frame object's failure).
HGLRC wglCreateContext(HDC hDC);
// Deletes the context with its frame object; when current on this thread, nothing is current
// afterwards. FALSE for a handle that is no live context.
BOOL wglDeleteContext(HGLRC hRC);
// Binds hRC to the OpenGL window of hDC on the calling thread; hRC null unbinds whatever is
// current (hDC is then not looked at). FALSE with the reason in PlGetOpenGLError.
BOOL wglMakeCurrent(HDC hDC, HGLRC hRC);
// Format 1 for a descriptor asking for PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL |
// PFD_DOUBLEBUFFER (other flags are ignored), PFD_TYPE_RGBA and 16 or 32 colour bits; else 0.
int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd);
// Accepts format 1 on an OpenGL window (its window context); else FALSE. Keeps the descriptor's
// cColorBits (16 or 32; 32 without a descriptor) for the frame object of the window's contexts.
BOOL SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
// Shows the current context's frame in the window of hDC (the context's own window) as described
// above, restoring every OpenGL binding and state it changes, then swaps the window's buffers.
// FALSE when no context of that window is current on this thread.
BOOL SwapBuffers(HDC hDC);

// Called by the OpenGL driver loading once the 36 OpenGL cells are bound: puts the six functions
// above into g_glTable's dispatch cells, wraps the glReadBuffer cell (GL_BACK reads the frame
// object while it is bound; the cell's own function does the rest), and makes the windows made
// from now on OpenGL windows. TRUE when the windowing layer took the system's OpenGL library;
// FALSE (the reason in PlGetOpenGLError) when it could not (e.g. on a display without OpenGL):
// the cells are filled all the same and windows stay 2D windows, so the context creation fails
// with that reason. May be called again after the cells were bound again.
BOOL PlInstallOpenGLDispatch();
// Undoes PlInstallOpenGLDispatch, before the driver is unloaded: the six dispatch cells are null,
// the glReadBuffer cell holds the library's function again, and windows made from now on are 2D
// windows. The windowing layer keeps the OpenGL library loaded.
void PlUninstallOpenGLDispatch();
// The size of the frame object (the game's screen size, SCREENWIDTH x SCREENHEIGHT) of the
// contexts made from now on. Until it is set (or after a size of 0), a context takes the size the
// display mode set by ChangeDisplaySettings holds, else its window's client size (its windowed
// size while it is full screen).
void PlSetOpenGLFrameSize(int nWidth, int nHeight);
// The text of the last OpenGL context failure (SDL's), "" when none.
const char* PlGetOpenGLError();
