// A surface's pixel format: one of the four the DirectDraw layer makes (16-bit 5-6-5 and
// 5-5-5, packed 24-bit B G R, 32-bit X8R8G8B8), with the conversions to and from colours.
#pragma once

#include "PlTypes.h"
#include "dx/DDraw.h"

class CPlPixelFormat {
public:
    // 5-6-5 (the default).
    CPlPixelFormat();

    // The format of that depth (16 bits: 5-5-5 when bRgb555); FALSE for other depths.
    static BOOL ForDepth(DWORD dwBitsPerPixel, BOOL bRgb555, CPlPixelFormat* pFormat);
    // The format a description asks for; FALSE unless it is one of the four.
    static BOOL FromDescription(const DDPIXELFORMAT& pf, CPlPixelFormat* pFormat);

    void Describe(DDPIXELFORMAT* pPf) const;

    int BytesPerPixel() const { return m_nBytes; }
    DWORD BitsPerPixel() const { return static_cast<DWORD>(m_nBytes) * 8; }
    DWORD RMask() const { return m_dwRMask; }
    DWORD GMask() const { return m_dwGMask; }
    DWORD BMask() const { return m_dwBMask; }
    // The bits that carry colour (the masks together).
    DWORD ColorMask() const { return m_dwRMask | m_dwGMask | m_dwBMask; }
    bool IsRgb555() const { return m_nBytes == 2 && m_dwGMask == 0x03E0; }

    // The pixel nearest to a colour (red in bits 0-7): channels cut to their width.
    DWORD FromColor(COLORREF cr) const;
    // The colour of a pixel: each channel widened to 8 bits by repeating its top bits.
    COLORREF ToColor(DWORD dwPixel) const;

    // Reads / writes one pixel (bytes in memory order, low byte first).
    DWORD Read(const BYTE* p) const;
    void Write(BYTE* p, DWORD dwPixel) const;

private:
    int m_nBytes;
    DWORD m_dwRMask;
    DWORD m_dwGMask;
    DWORD m_dwBMask;
};
