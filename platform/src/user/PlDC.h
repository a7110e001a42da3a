// The objects behind HDC and HGDIOBJ handles (internal to the platform).
//
// A device context keeps the drawing state GDI callers set (text colour, background mode,
// selected objects). Only memory-backed contexts (the DirectDraw surfaces' GetDC) reach
// pixels, through the virtual pixel calls; the screen's context has none, so text and polygons
// are measured there but draw nothing.
#pragma once

#include <memory>
#include <string>

#include "PlTypes.h"
#include "font/PlFontRaster.h"

// A font's face request and, once used, its sized face.
struct PlFontFace {
    std::string m_sFace; // the requested family name
    std::unique_ptr<CPlFontRaster> m_pRaster; // made on first use
};

// Kept a literal type, so that the stock objects are constant-initialised.
struct PlGdiObject {
    enum Kind { KIND_STOCK, KIND_FONT, KIND_PEN, KIND_BRUSH };
    Kind m_eKind = KIND_STOCK;
    int m_nStock = -1; // the stock index for KIND_STOCK
    COLORREF m_crColor = 0; // pens and brushes
    int m_nWidth = 0; // pens: width; fonts: requested width
    int m_nHeight = 0; // fonts: requested height
    int m_nWeight = 0; // fonts: requested weight
    int m_nStyle = 0; // pens: PS_SOLID or PS_NULL
    PlFontFace* m_pFace = nullptr; // fonts: owned, freed by DeleteObject
};

struct PlDC {
    virtual ~PlDC() = default;

    // The pixel at (x, y) as a colour; false outside the memory or without memory.
    virtual bool GetPixelAt(int x, int y, COLORREF* pcr) const
    {
        (void)x;
        (void)y;
        (void)pcr;
        return false;
    }
    // Writes the nearest colour the memory can hold; *pcrSet receives it. False outside the
    // memory or without memory.
    virtual bool SetPixelAt(int x, int y, COLORREF cr, COLORREF* pcrSet)
    {
        (void)x;
        (void)y;
        (void)cr;
        (void)pcrSet;
        return false;
    }
    // The pixels' extent (0, 0, width, height); false without memory.
    virtual bool GetBounds(RECT* pr) const
    {
        (void)pr;
        return false;
    }
    // Writes colour cr to the pixels x0 <= x < x1 of row y; the caller keeps them inside the
    // bounds.
    virtual void FillSpan(int y, int x0, int x1, COLORREF cr)
    {
        COLORREF crSet = 0;
        for (int x = x0; x < x1; ++x) {
            SetPixelAt(x, y, cr, &crSet);
        }
    }

    // The window whose own context this is (GetDC(hWnd)); null for the screen's and memory
    // contexts. Only compared, never followed: the window layer finds the window by its context.
    HWND m_hWnd = nullptr;

    int m_nBkMode = 2; // OPAQUE
    COLORREF m_crText = 0;
    COLORREF m_crBk = 0xFFFFFF;
    PlGdiObject* m_pFont = nullptr;
    PlGdiObject* m_pPen = nullptr;
    PlGdiObject* m_pBrush = nullptr;
};
