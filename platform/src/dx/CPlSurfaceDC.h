// The device context of a surface (IDirectDrawSurface::GetDC): SetPixel and GetPixel reach the
// surface's pixels in its local coordinates; text and polygons draw nothing yet.
#pragma once

#include "user/PlDC.h"

class CPlDDrawSurface;

class CPlSurfaceDC final : public PlDC {
public:
    explicit CPlSurfaceDC(CPlDDrawSurface* pSurface);

    bool GetPixelAt(int x, int y, COLORREF* pcr) const override;
    bool SetPixelAt(int x, int y, COLORREF cr, COLORREF* pcrSet) override;

private:
    CPlDDrawSurface* m_pSurface;
};
