// The window layer's OpenGL state as the rest of the user area sees it (internal; the functions
// themselves are Wgl.cpp's).
#pragma once

#include "PlTypes.h"

// TRUE once PlInstallOpenGLDispatch has enabled OpenGL windows (and until it is undone).
bool PlOpenGLWindowsEnabled();
// Main thread, just before an OpenGL window is made: the framebuffer attributes the window's
// visual is chosen by (the context's: double buffered, RGB 8/8/8, no alpha, depth or stencil,
// compatibility profile).
void PlSetOpenGLWindowAttributes();

// Main thread: turns a pointer position in hWnd's client area (window coordinates) into a pixel
// of the frame that hWnd's OpenGL context shows there. FALSE, leaving the point alone, when hWnd
// shows no OpenGL frame.
bool PlOpenGLWindowToFrame(HWND hWnd, int* px, int* py);
// Any thread: a frame rectangle in hWnd's window coordinates, as the last placement shows it;
// FALSE, with r unchanged, when hWnd shows no OpenGL frame.
bool PlOpenGLFrameToWindow(HWND hWnd, RECT& r);

// The frame size PlSetOpenGLFrameSize set; FALSE while none is set.
bool PlGetOpenGLFrameSize(int* pnWidth, int* pnHeight);

// Tests (UserTestHooks.cpp): the injected failures of the pixel-format and context functions.
void PlSetPixelFormatFailures(bool bChoose, bool bSet);
void PlSetOpenGLContextFailures(bool bCreate, bool bMakeCurrent, bool bFrame);
