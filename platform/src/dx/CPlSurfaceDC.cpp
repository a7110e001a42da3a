#include "CPlSurfaceDC.h"

#include "CPlDDrawSurface.h"

CPlSurfaceDC::CPlSurfaceDC(CPlDDrawSurface* pSurface)
    : m_pSurface(pSurface)
{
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
