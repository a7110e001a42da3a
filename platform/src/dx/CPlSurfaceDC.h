// The device context of a surface (IDirectDrawSurface::GetDC): pixels, text and polygons reach
// the surface's pixels in its local coordinates.
#pragma once

#include "user/PlDC.h"

class CPlDDrawSurface;

class CPlSurfaceDC final : public PlDC {
public:
    explicit CPlSurfaceDC(CPlDDrawSurface* pSurface);

    bool GetPixelAt(int x, int y, COLORREF* pcr) const override;
    bool SetPixelAt(int x, int y, COLORREF cr, COLORREF* pcrSet) override;
    bool GetBounds(RECT* pr) const override;
    void FillSpan(int y, int x0, int x1, COLORREF cr) override;

private:
    CPlDDrawSurface* m_pSurface;
};
