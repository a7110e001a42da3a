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

// Drawing on a device context. A surface's context (IDirectDrawSurface::GetDC) reaches its
// pixels through SetPixel / GetPixel, TextOut / ExtTextOut and Polygon; the screen's context
// has no pixels (text is measured there, nothing is drawn). Fonts, pens and brushes can be made,
// selected and deleted.
typedef HGDIOBJ HPEN;

#define CLR_INVALID 0xFFFFFFFFu

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Pen styles.
#define PS_SOLID 0
#define PS_NULL 5

// CreateFont arguments.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// The colour now at (x, y): CLR_INVALID outside the context's pixels.
COLORREF GetPixel(HDC hDC, int x, int y);
// Writes the nearest colour the pixels can hold and returns it; (COLORREF)-1 outside them.
COLORREF SetPixel(HDC hDC, int x, int y, COLORREF crColor);
// Each returns the previous value (0 / CLR_INVALID for a null context).
int SetBkMode(HDC hDC, int nMode);
COLORREF SetTextColor(HDC hDC, COLORREF crColor);
COLORREF SetBkColor(HDC hDC, COLORREF crColor);

HFONT CreateFontA(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, DWORD fdwItalic,
    DWORD fdwUnderline, DWORD fdwStrikeOut, DWORD fdwCharSet, DWORD fdwOutputPrecision,
    DWORD fdwClipPrecision, DWORD fdwQuality, DWORD fdwPitchAndFamily, LPCSTR lpszFace);
inline HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight,
    DWORD fdwItalic, DWORD fdwUnderline, DWORD fdwStrikeOut, DWORD fdwCharSet, DWORD fdwOutputPrecision,
    DWORD fdwClipPrecision, DWORD fdwQuality, DWORD fdwPitchAndFamily, LPCSTR lpszFace)
{
    return CreateFontA(nHeight, nWidth, nEscapement, nOrientation, fnWeight, fdwItalic, fdwUnderline,
        fdwStrikeOut, fdwCharSet, fdwOutputPrecision, fdwClipPrecision, fdwQuality, fdwPitchAndFamily,
        lpszFace);
}
HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
HBRUSH CreateSolidBrush(COLORREF crColor);
// Selects a font, pen or brush (or a stock object of that kind) and returns the one it
// replaces (NULL when none was selected).
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
HBRUSH SelectObject(HDC hDC, HBRUSH hBrush);
// Frees an object made by CreateFont, CreatePen or CreateSolidBrush (stock objects stay).
BOOL DeleteObject(HGDIOBJ hObject);
BOOL DeleteObject(HBRUSH hBrush);

// Text. A font's face name is a family that fontconfig matches (empty or unknown: the default
// sans). A height of -h asks for an em of h pixels, +h for a cell (ascent + descent) of h; 0,
// and the context's stock font, give a cell of 16. Glyphs are hinted and drawn in one bit a
// pixel, each ink pixel in the text colour as the surface holds it (no blending); the
// background is never painted. The text's bytes are read in the active code page (GetACP);
// bytes that do not convert draw the face's missing-glyph box.
struct TEXTMETRICA {
    LONG tmHeight; // tmAscent + tmDescent
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading; // tmHeight less the em
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA TEXTMETRIC;
typedef TEXTMETRICA* LPTEXTMETRICA;
// The selected font's metrics, from FreeType's rounded size metrics. FALSE for a null context
// or a face that cannot be had.
BOOL GetTextMetricsA(HDC hDC, LPTEXTMETRICA lptm);
inline BOOL GetTextMetrics(HDC hDC, LPTEXTMETRICA lptm)
{
    return GetTextMetricsA(hDC, lptm);
}
// cx: the sum of the hinted advances (no kerning); cy: tmHeight.
BOOL GetTextExtentPoint32A(HDC hDC, LPCSTR lpString, int c, LPSIZE psizl);
inline BOOL GetTextExtentPoint32(HDC hDC, LPCSTR lpString, int c, LPSIZE psizl)
{
    return GetTextExtentPoint32A(hDC, lpString, c, psizl);
}
// The top of the text's cell is at y, so the baseline lies at y + tmAscent.
BOOL TextOutA(HDC hDC, int x, int y, LPCSTR lpString, int nCount);
inline BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount)
{
    return TextOutA(hDC, x, y, lpString, nCount);
}
// As TextOut; with ETO_CLIPPED only pixels inside *lprc are drawn. lpDx is not used.
BOOL ExtTextOutA(
    HDC hDC, int x, int y, UINT fuOptions, const RECT* lprc, LPCSTR lpString, UINT cbCount, const INT* lpDx);
// Fills, in the brush's colour, the pixels whose centres lie inside the polygon (even-odd), then
// draws, in the pen's colour, a one-pixel line between consecutive vertices (the last back to
// the first) that includes both ends. A null brush or pen leaves out its part; pens draw one
// pixel wide. Close to GDI, not identical at the edges. FALSE for fewer than 2 points.
BOOL Polygon(HDC hDC, const POINT* lpPoints, int nCount);
