// CVidMode and CVidOmn: GDI polygons and GDI text on a surface's device context (see
// vidmode/PrimitivesDecl.h and vidomn/PrimitivesDecl.h). The platform's surface context draws
// the text with a system typeface and fills the polygons on the surface's pixels.
#include "CTessel.h"
#include "CVidOmn.h"
#include "win32/Gdi.h"

namespace {

BOOL Is3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

bool Retry(HRESULT hr)
{
    return hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING;
}

// Guards against a surface that is lost for ever: the results are only retried this often.
const int MAX_DC_TRIES = 10000;

// Entry nSurface of the mode's surface table, or NULL.
LPDIRECTDRAWSURFACE At(const CVidMode& mode, INT nSurface)
{
    if (nSurface < 0 || static_cast<DWORD>(nSurface) >= mode.m_nSurfaces || mode.pSurfaces == NULL) {
        return NULL;
    }
    return mode.pSurfaces[nSurface];
}

// The device context of surface nSurface, retried while the surface is lost (restored through
// CheckResults) or still drawing. NULL on another failure.
HDC GetSurfaceDC(CVidMode& mode, INT nSurface)
{
    for (int nTry = 0; nTry < MAX_DC_TRIES; nTry++) {
        LPDIRECTDRAWSURFACE pSurface = At(mode, nSurface);
        if (pSurface == NULL) {
            return NULL;
        }
        HDC hDC = NULL;
        const HRESULT hr = pSurface->GetDC(&hDC);
        mode.CheckResults(hr);
        if (hr == DD_OK) {
            return hDC;
        }
        if (!Retry(hr)) {
            return NULL;
        }
    }
    return NULL;
}

// ReleaseDC of surface nSurface, retried as GetSurfaceDC.
void ReleaseSurfaceDC(CVidMode& mode, INT nSurface, HDC hDC)
{
    for (int nTry = 0; nTry < MAX_DC_TRIES; nTry++) {
        LPDIRECTDRAWSURFACE pSurface = At(mode, nSurface);
        if (pSurface == NULL) {
            return;
        }
        const HRESULT hr = pSurface->ReleaseDC(hDC);
        mode.CheckResults(hr);
        if (!Retry(hr)) {
            return;
        }
    }
}

} // namespace

BOOL CVidMode::FillPolygonGDI(
    INT nSurface, INT /*nIgnored*/, const POINT* pPoints, INT nCount, COLORREF rgbColor)
{
    if (SurfaceAt(nSurface) == NULL) {
        return FALSE;
    }
    HDC hDC = GetSurfaceDC(*this, nSurface);
    if (hDC == NULL) {
        return FALSE;
    }
    HPEN hPen = CreatePen(PS_SOLID, 1, rgbColor);
    HBRUSH hBrush = CreateSolidBrush(rgbColor);
    HGDIOBJ hOldPen = SelectObject(hDC, hPen);
    HBRUSH hOldBrush = SelectObject(hDC, hBrush);
    ::Polygon(hDC, pPoints, nCount);
    SelectObject(hDC, hOldPen);
    SelectObject(hDC, hOldBrush);
    DeleteObject(hPen);
    DeleteObject(hBrush);
    ReleaseSurfaceDC(*this, nSurface, hDC);
    return TRUE;
}

BOOL CVidMode::DrawTextGDISized(
    INT /*nSurface*/, const CString& /*sText*/, INT /*x*/, INT /*y*/, COLORREF /*rgbColor*/, INT /*nHeight*/)
{
    return FALSE;
}

BOOL CVidMode::DrawTextGDI(
    INT /*nSurface*/, const CString& /*sText*/, INT /*x*/, INT /*y*/, COLORREF /*rgbColor*/)
{
    return FALSE;
}

BOOL CVidOmn::DrawTextGDI(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor)
{
    if (Is3d()) {
        return DrawTextGDI3d(nSurface, sText, x, y, rgbColor);
    }
    HDC hDC = GetSurfaceDC(*this, nSurface);
    if (hDC == NULL) {
        return FALSE;
    }
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, rgbColor);
    ::TextOut(hDC, x, y, sText, sText.GetLength());
    ReleaseSurfaceDC(*this, nSurface, hDC);
    return TRUE;
}

BOOL CVidOmn::DrawTextGDISized(
    INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor, INT nHeight)
{
    HDC hDC = GetSurfaceDC(*this, nSurface);
    if (hDC == NULL) {
        return FALSE;
    }
    HFONT hFont = CreateFont(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, NULL);
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, rgbColor);
    HGDIOBJ hOldFont = SelectObject(hDC, hFont);
    ::TextOut(hDC, x, y, sText, sText.GetLength());
    SelectObject(hDC, hOldFont);
    DeleteObject(hFont);
    ReleaseSurfaceDC(*this, nSurface, hDC);
    return TRUE;
}
