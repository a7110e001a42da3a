// CVidMode and CVidOmn: the OpenGL bodies of the drawing primitives.
//
// TEMPORARY (replaced by issue 26): the OpenGL display does not exist yet (CVideo::Is3dAccelerated
// stays FALSE), so these are never reached; they answer FALSE and draw nothing until the OpenGL
// work fills them.
#include "CVidOmn.h"
#include "Video3d.h"

BOOL CVidMode::DrawPoints3d(const POINT* /*pPoints*/, INT /*nCount*/, INT /*dx*/, INT /*dy*/,
    const RECT* /*pClip*/, COLORREF /*rgbColor*/, BYTE /*bNoClip*/)
{
    return FALSE;
}

BOOL CVidMode::DrawLine3d(
    INT /*x1*/, INT /*y1*/, INT /*x2*/, INT /*y2*/, const RECT* /*pClip*/, COLORREF /*rgbColor*/)
{
    return FALSE;
}

BOOL CVidMode::DrawRect3d(const RECT* /*pRect*/, const RECT* /*pClip*/, COLORREF /*rgbColor*/)
{
    return FALSE;
}

BOOL CVidMode::DrawEllipse3d(
    const POINT* /*pCentre*/, const SIZE* /*pAxes*/, const RECT* /*pClip*/, COLORREF /*rgbColor*/)
{
    return FALSE;
}

BOOL CVidMode::DrawRecticle3d(
    const RECTICLEDESC* /*pRecticleDesc*/, const RECT* /*pClip*/, COLORREF /*rgbColor*/)
{
    return FALSE;
}

BOOL CVidMode::DrawPolygon3d(const POINT* /*pPoints*/, SHORT /*nCount*/, const RECT* /*pClip*/,
    COLORREF /*rgbColor*/, const POINT* /*pOrigin*/)
{
    return FALSE;
}

BOOL CVidOmn::DrawTextGDI3d(
    INT /*nSurface*/, const CString& /*sText*/, INT /*x*/, INT /*y*/, COLORREF /*rgbColor*/)
{
    return FALSE;
}

// TEMPORARY (replaced by issue 26): the free shapes draw nothing yet.
void FillRectAlpha3d(const RECT*, const RECT*, const float*) { }
void FillRect3d(COLORREF, const RECT*) { }
void ModulateRect3d(COLORREF, const RECT*) { }
void DrawShadedQuad3d(const ShadedVertex*) { }
void DrawShadedFan3d(const ShadedVertex*, INT) { }
void DrawShadedPolygon3d(const ShadedVertex*, INT) { }
void FadeScreen3d() { }
void SetScissorRect3d(const RECT*) { }
void EnableScissor3d() { }
void DisableScissor3d() { }
