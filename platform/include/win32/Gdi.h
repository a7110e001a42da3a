// Device contexts and the display's capabilities: stand-ins for what the engine asks of the
// screen. Drawing goes through the video layer, not through device contexts.
#pragma once

#include "PlTypes.h"

// GetDeviceCaps indexes.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118

#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_PALETTE 0x0100

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// A device context for the window's client area (NULL: the screen). Every DC describes the
// display; ReleaseDC answers 1.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
// The display: HORZRES / VERTRES the desktop resolution, BITSPIXEL its depth (8, 16, 24 or
// 32; 32 when unknown), PLANES 1, VREFRESH its refresh rate (60 when unknown), LOGPIXELSX/Y
// 96, NUMCOLORS -1 above 8 bits, SIZEPALETTE 256 at 8 bits (with RC_PALETTE) and 0 above.
int GetDeviceCaps(HDC hDC, int nIndex);
// A stand-in handle per stock object (NULL for an unknown index).
HGDIOBJ GetStockObject(int nObject);
