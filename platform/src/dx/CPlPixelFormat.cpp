/*
 * Builds pixel formats from a depth or a DirectDraw description and uses their channel masks to
 * turn COLORREF values into pixels and back. ForDepth holds the mask sets, and FromDescription
 * accepts a description only when it equals one of them. Colour conversion works one mask at a
 * time, deriving the shift and the width from the mask itself. Read and Write move raw pixel
 * values to and from memory without looking at the masks.
 */
#include "CPlPixelFormat.h"

#include <cstring>
#include <initializer_list>

namespace {

int TrailingZeros(DWORD dwMask)
{
    // The bound is tested before the shift, so a zero mask ends at 32 without shifting by 32;
    // 0x07E0 gives 5.
    int n = 0;
    while (n < 32 && (dwMask & (1u << n)) == 0) {
        ++n;
    }
    return n;
}

int Width(DWORD dwMask)
{
    int n = 0;
    for (DWORD m = dwMask >> TrailingZeros(dwMask); (m & 1) != 0; m >>= 1) {
        ++n;
    }
    return n;
}

// Cuts an 8-bit channel to the mask's width and puts it in place.
DWORD Narrow(DWORD dwChannel, DWORD dwMask)
{
    // Needs a channel of 0-255 and a mask at most 8 bits wide. Green 200 under 0x07E0 (6 bits):
    // 200 >> 2 = 50, placed as 50 << 5 = 0x640.
    int nWidth = Width(dwMask);
    return ((dwChannel >> (8 - nWidth)) << TrailingZeros(dwMask)) & dwMask;
}

// Widens the mask's channel to 8 bits by repeating its top bits below it.
DWORD Widen(DWORD dwPixel, DWORD dwMask)
{
    int nWidth = Width(dwMask);
    DWORD v = (dwPixel & dwMask) >> TrailingZeros(dwMask);
    DWORD dwOut = 0;
    // Five bits use shifts 3 and -2 and stop at -7, so 18 becomes 144 | 4 = 148 and 31 becomes
    // 255. Eight bits use shift 0 alone.
    int nShift = 8 - nWidth;
    while (nShift > -nWidth) {
        dwOut |= nShift >= 0 ? v << nShift : v >> -nShift;
        nShift -= nWidth;
    }
    return dwOut & 0xFF;
}

} // namespace

CPlPixelFormat::CPlPixelFormat()
    : m_nBytes(2)
    , m_dwRMask(0xF800)
    , m_dwGMask(0x07E0)
    , m_dwBMask(0x001F)
{
}

BOOL CPlPixelFormat::ForDepth(DWORD dwBitsPerPixel, BOOL bRgb555, CPlPixelFormat* pFormat)
{
    CPlPixelFormat format;
    switch (dwBitsPerPixel) {
    case 16:
        // 5-6-5 keeps the constructor's masks; 5-5-5 has the same blue mask, so only red and green
        // change.
        if (bRgb555) {
            format.m_dwRMask = 0x7C00;
            format.m_dwGMask = 0x03E0;
        }
        break;
    case 24:
    case 32:
        format.m_nBytes = static_cast<int>(dwBitsPerPixel / 8);
        format.m_dwRMask = 0xFF0000;
        format.m_dwGMask = 0x00FF00;
        format.m_dwBMask = 0x0000FF;
        break;
    default:
        return FALSE;
    }
    *pFormat = format;
    return TRUE;
}

BOOL CPlPixelFormat::FromDescription(const DDPIXELFORMAT& pf, CPlPixelFormat* pFormat)
{
    if ((pf.dwFlags & DDPF_RGB) == 0) {
        return FALSE;
    }
    // The two passes differ only at 16 bits, trying 5-6-5 and then 5-5-5. The output is written on
    // a match only.
    for (BOOL b555 : { FALSE, TRUE }) {
        CPlPixelFormat format;
        if (ForDepth(pf.dwRGBBitCount, b555, &format) && format.m_dwRMask == pf.dwRBitMask
            && format.m_dwGMask == pf.dwGBitMask && format.m_dwBMask == pf.dwBBitMask) {
            *pFormat = format;
            return TRUE;
        }
    }
    return FALSE;
}

void CPlPixelFormat::Describe(DDPIXELFORMAT* pPf) const
{
    std::memset(pPf, 0, sizeof(*pPf));
    pPf->dwSize = sizeof(DDPIXELFORMAT);
    pPf->dwFlags = DDPF_RGB;
    pPf->dwRGBBitCount = BitsPerPixel();
    pPf->dwRBitMask = m_dwRMask;
    pPf->dwGBitMask = m_dwGMask;
    pPf->dwBBitMask = m_dwBMask;
}

DWORD CPlPixelFormat::FromColor(COLORREF cr) const
{
    return Narrow(GetRValue(cr), m_dwRMask) | Narrow(GetGValue(cr), m_dwGMask)
        | Narrow(GetBValue(cr), m_dwBMask);
}

COLORREF CPlPixelFormat::ToColor(DWORD dwPixel) const
{
    return RGB(Widen(dwPixel, m_dwRMask), Widen(dwPixel, m_dwGMask), Widen(dwPixel, m_dwBMask));
}

DWORD CPlPixelFormat::Read(const BYTE* p) const
{
    // Assembled byte by byte, so the value depends neither on alignment nor on the machine's byte
    // order, and a 24-bit pixel touches just its three bytes.
    DWORD dw = 0;
    for (int i = 0; i < m_nBytes; ++i) {
        dw |= static_cast<DWORD>(p[i]) << (8 * i);
    }
    return dw;
}

void CPlPixelFormat::Write(BYTE* p, DWORD dwPixel) const
{
    for (int i = 0; i < m_nBytes; ++i) {
        p[i] = static_cast<BYTE>(dwPixel >> (8 * i));
    }
}
