// The objects behind HDC and HGDIOBJ handles (internal to the platform).
//
// A device context keeps the drawing state GDI callers set (text colour, background mode,
// selected objects). Only memory-backed contexts (the DirectDraw surfaces' GetDC) reach
// pixels, through the two virtual pixel calls; the screen's context has none, and text and
// polygons draw nothing anywhere yet.
#pragma once

#include "PlTypes.h"

struct PlGdiObject {
    enum Kind { KIND_STOCK, KIND_FONT, KIND_PEN, KIND_BRUSH };
    Kind m_eKind = KIND_STOCK;
    int m_nStock = -1; // the stock index for KIND_STOCK
    COLORREF m_crColor = 0; // pens and brushes
    int m_nWidth = 0; // pens: width; fonts: requested width
    int m_nHeight = 0; // fonts: requested height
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

    int m_nBkMode = 2; // OPAQUE
    COLORREF m_crText = 0;
    COLORREF m_crBk = 0xFFFFFF;
    PlGdiObject* m_pFont = nullptr;
    PlGdiObject* m_pPen = nullptr;
    PlGdiObject* m_pBrush = nullptr;
};
