#include "CPlSurfaceDC.h"

#include "CPlDDrawSurface.h"
#include "win32/Gdi.h"

CPlSurfaceDC::CPlSurfaceDC(CPlDDrawSurface* pSurface)
    : m_pSurface(pSurface)
{
    // A new context holds the stock font, pen and brush, so the first SelectObject of each kind
    // answers one that can be selected back.
    m_pFont = GetStockObject(SYSTEM_FONT);
    m_pPen = GetStockObject(BLACK_PEN);
    m_pBrush = GetStockObject(WHITE_BRUSH);
}

bool CPlSurfaceDC::GetPixelAt(int x, int y, COLORREF* pcr) const
{
    DWORD dwPixel = 0;
    if (!m_pSurface->ReadPixel(x, y, &dwPixel)) {
        return false;
    }
    *pcr = m_pSurface->Format().ToColor(dwPixel);
    return true;
}

bool CPlSurfaceDC::SetPixelAt(int x, int y, COLORREF cr, COLORREF* pcrSet)
{
    const CPlPixelFormat& format = m_pSurface->Format();
    DWORD dwPixel = format.FromColor(cr);
    if (!m_pSurface->WritePixel(x, y, dwPixel)) {
        return false;
    }
    *pcrSet = format.ToColor(dwPixel);
    return true;
}

bool CPlSurfaceDC::GetBounds(RECT* pr) const
{
    *pr = { 0, 0, m_pSurface->PixelWidth(), m_pSurface->PixelHeight() };
    return true;
}

void CPlSurfaceDC::FillSpan(int y, int x0, int x1, COLORREF cr)
{
    // The colour as the surface holds it: each channel cut to the format's width.
    DWORD dwPixel = m_pSurface->Format().FromColor(cr);
    for (int x = x0; x < x1; ++x) {
        m_pSurface->WritePixel(x, y, dwPixel);
    }
}
