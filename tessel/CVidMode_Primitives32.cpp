// CVidMode: the 32-bit pixel layer of the drawing primitives (see vidmode/PrimitivesDecl.h and the
// shared algorithms in CVidModePrimitives.h). Pixels are 4 bytes (top byte 0); pitches are in
// 32-bit pixels.
#include "CVidModePrimitives.h"

namespace {

// Draws ellipses, arcs, lines, reticles and a lighting effect on surfaces with 4-byte pixels by
// instantiating the shared VidPrim templates with BPP. Each member first builds a Target through
// TargetFor, which brings both kinds of pitch to bytes. Members given a surface descriptor also
// select it with SetDrawSurface while they draw, and put the previous one back afterwards.
const int BPP = 4;
// Bytes per unit of the pitch these members take.
const ptrdiff_t PITCH_UNIT = 4;

VidPrim::Target<BPP> TargetFor(const CVidMode& mode, void* pSurface, LONG lPitch)
{
    // The pitch arrives in pixels, so 640 becomes 2560 bytes; a negative pitch keeps its sign.
    return VidPrim::MakeTarget<BPP>(mode, pSurface, static_cast<ptrdiff_t>(lPitch) * PITCH_UNIT);
}

VidPrim::Target<BPP> TargetFor(const CVidMode& mode, const DDSURFACEDESC* pSurfaceDesc)
{
    // The descriptor's pitch is already in bytes, so scaling it here would skip rows.
    return VidPrim::MakeTarget<BPP>(mode, pSurfaceDesc->lpSurface, pSurfaceDesc->lPitch);
}

} // namespace

void CVidMode::DrawEllipse32(const POINT& ptCentre, const SIZE& axes, const DDSURFACEDESC* pSurfaceDesc,
    const RECT* pClip, COLORREF rgbColor)
{
    if (pSurfaceDesc == NULL) {
        return;
    }
    const DDSURFACEDESC* pPrevious = SetDrawSurface(pSurfaceDesc);
    VidPrim::Ellipse<BPP>(*this, TargetFor(*this, pSurfaceDesc), ptCentre.x, ptCentre.y, axes.cx, axes.cy,
        pClip, ConvertToSurfaceRGB(rgbColor));
    SetDrawSurface(pPrevious);
}

INT CVidMode::DrawArcAlongX32(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight,
    const BYTE* pSteps, const RECT* pClip, DWORD dwColor)
{
    // Only the sign of the pitch sets the vertical step, -1 or 1. nCount is passed both as the run
    // length and as the number of step entries, so pSteps has to cover the whole run.
    return VidPrim::ToInt(VidPrim::Arc<BPP>(TargetFor(*this, pSurface, lPitch), true, x, y, nCount,
        lPitch < 0 ? -1 : 1, bRight != FALSE, pSteps, nCount, pClip, dwColor));
}

INT CVidMode::DrawArcAlongY32(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight,
    const BYTE* pSteps, const RECT* pClip, DWORD dwColor)
{
    return VidPrim::ToInt(VidPrim::Arc<BPP>(TargetFor(*this, pSurface, lPitch), false, x, y, nCount,
        lPitch < 0 ? -1 : 1, bRight != FALSE, pSteps, nCount, pClip, dwColor));
}

void CVidMode::DrawLightingEffect32(void* pSurface, LONG lPitch, const POINT& ptCentre, const SIZE& radii,
    COLORREF rgbIntensity, COLORREF rgbAmbient)
{
    VidPrim::Channels ch;
    ch.shift[0] = m_nRShift;
    ch.shift[1] = m_nGShift;
    ch.shift[2] = m_nBShift;
    // Channel widths are fixed at 8 bits; only the channel positions come from the mode.
    ch.bits[0] = 8;
    ch.bits[1] = 8;
    ch.bits[2] = 8;
    VidPrim::Light<BPP>(*this, TargetFor(*this, pSurface, lPitch), ch, true, ptCentre.x, ptCentre.y, radii,
        rgbIntensity, rgbAmbient);
}

void CVidMode::DrawRecticle32(
    const RECTICLEDESC& recticleDesc, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor)
{
    if (pSurfaceDesc == NULL) {
        return;
    }
    const DDSURFACEDESC* pPrevious = SetDrawSurface(pSurfaceDesc);
    const DWORD dwColor = ConvertToSurfaceRGB(rgbColor);
    void* p = pSurfaceDesc->lpSurface;
    // DrawLine32 takes pixels and TargetFor multiplies back, so 2560 bytes go through as 640. The
    // byte pitch must be a multiple of 4, or the division drops the remainder and the lines' rows
    // drift from the arcs'.
    const LONG lPitch = static_cast<LONG>(pSurfaceDesc->lPitch / PITCH_UNIT);
    VidPrim::Recticle<BPP>(*this, TargetFor(*this, pSurfaceDesc), recticleDesc, pClip, dwColor,
        [&](INT x1, INT y1, INT x2, INT y2, const RECT& rLine, BOOL bClipped) {
            // dwColor is already in surface format and must not be converted again.
            DrawLine32(x1, y1, x2, y2, p, lPitch, rLine, dwColor, bClipped);
        });
    SetDrawSurface(pPrevious);
}

BOOL CVidMode::DrawThickLine32(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    INT nThickness, DWORD dwColor, BOOL bClipped)
{
    return VidPrim::ThickLine<BPP>(
        TargetFor(*this, pSurface, lPitch), x1, y1, x2, y2, rClip, nThickness, dwColor, bClipped);
}

// Expects a converted colour and leaves the selected draw surface alone, so DrawRecticle32 can
// call it in the middle of its own drawing.
BOOL CVidMode::DrawLine32(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    DWORD dwColor, BOOL bClipped)
{
    return VidPrim::Line<BPP>(TargetFor(*this, pSurface, lPitch), x1, y1, x2, y2, rClip, dwColor, bClipped);
}
