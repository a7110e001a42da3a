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
