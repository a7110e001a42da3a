// CVidMode and CVidOmn: the OpenGL bodies of the drawing primitives, the shared untextured shapes
// of Video3d.h and the capture of the frame as a bitmap (see vidmode/PrimitivesDecl.h).
//
// Everything draws into the back buffer in game pixels (the projection puts (0, 0) at the top
// left). Every vertex is sent at (x + 0.2, y + 0.2) so that it falls inside its pixel; every
// OpenGL call goes through g_glTable and is followed by CheckGLError(FALSE), except inside a
// glBegin/glEnd pair, which is checked after glEnd. The untextured shapes switch texturing off
// and leave it off (the image code switches it on for its own draws); a shape that switches
// blending on switches it off again at its end.
//
// Main (drawing) thread only.
#include <cstring>
#include <new>
#include <utility>

#include "CTessel.h"
#include "CVidModePrimitives.h"
#include "CVidOmn.h"
#include "TsAssert.h"
#include "ScreenBitmapHeaders.h"
#include "Video3d.h"
#include "gl/GLTable.h"

using VidPrim::Coord;

namespace {

const GLfloat PIXEL_CENTRE = 0.2f;
const DWORD BMP_HEADER_SIZE = SCREEN_BITMAP_HEADER_SIZE;

BOOL Is3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

void Check()
{
    CheckGLError(FALSE);
}

void Disable(GLenum cap)
{
    g_glTable.glDisable(cap);
    Check();
}

void Enable(GLenum cap)
{
    g_glTable.glEnable(cap);
    Check();
}

void BlendFunc(GLenum sfactor, GLenum dfactor)
{
    g_glTable.glBlendFunc(sfactor, dfactor);
    Check();
}

void Colour(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    g_glTable.glColor4f(red, green, blue, alpha);
    Check();
}

// A COLORREF as an OpenGL colour: each channel / 255.
void Colour(COLORREF rgbColor, GLfloat alpha)
{
    Colour(static_cast<GLfloat>(GetRValue(rgbColor)) / 255.0f,
        static_cast<GLfloat>(GetGValue(rgbColor)) / 255.0f,
        static_cast<GLfloat>(GetBValue(rgbColor)) / 255.0f, alpha);
}

void Begin(GLenum mode)
{
    g_glTable.glBegin(mode);
}

void End()
{
    g_glTable.glEnd();
    Check();
}

// A vertex in the pixel (x, y) (inside glBegin/glEnd: no check).
void Vertex(GLfloat x, GLfloat y)
{
    g_glTable.glVertex3f(x + PIXEL_CENTRE, y + PIXEL_CENTRE, 0.0f);
}

void Vertex(Coord x, Coord y)
{
    Vertex(static_cast<GLfloat>(x), static_cast<GLfloat>(y));
}

// PtInRect: left and top inclusive, right and bottom exclusive.
bool Inside(const RECT* pClip, Coord x, Coord y)
{
    return x >= pClip->left && x < pClip->right && y >= pClip->top && y < pClip->bottom;
}

// The untextured, unblended set-up of points.
void BeginPoints(COLORREF rgbColor)
{
    Colour(rgbColor, 1.0f);
    Disable(GL_BLEND);
    Disable(GL_TEXTURE_2D);
    g_glTable.glPointSize(1.0f);
    Check();
    Begin(GL_POINTS);
}

// An arc run of nCount points; step entries at nSteps and beyond read as 0. The coordinate
// reached along the minor axis.
Coord Arc(bool bXMajor, Coord x, Coord y, Coord nCount, Coord dx, Coord dy, const BYTE* pSteps, Coord nSteps,
    const RECT* pClip, COLORREF rgbColor)
{
    if (nCount <= 0) {
        return bXMajor ? y : x;
    }
    BeginPoints(rgbColor);
    for (Coord i = 0; i < nCount; i++) {
        if (pClip == NULL || Inside(pClip, x, y)) {
            Vertex(x, y);
        }
        const bool bStep = i < nSteps && pSteps != NULL && pSteps[i] != 0;
        if (bXMajor) {
            if (bStep) {
                y += dy;
            }
            x += dx;
        } else {
            if (bStep) {
                x += dx;
            }
            y += dy;
        }
    }
    End();
    return bXMajor ? y : x;
}

// A shape of shaded vertices, blended by their alphas.
void ShadedShape(GLenum mode, const ShadedVertex* pVertices, INT nCount)
{
    Disable(GL_TEXTURE_2D);
    Enable(GL_BLEND);
    BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Begin(mode);
    for (INT i = 0; pVertices != NULL && i < nCount; i++) {
        const ShadedVertex& v = pVertices[i];
        g_glTable.glColor4f(v.red, v.green, v.blue, v.alpha);
        Vertex(v.x, v.y);
    }
    End();
    Disable(GL_BLEND);
}

// A quad over the rectangle: (left, top), (left, bottom), (right, bottom), (right, top).
void RectQuad(const RECT& r)
{
    Begin(GL_QUADS);
    Vertex(static_cast<Coord>(r.left), static_cast<Coord>(r.top));
    Vertex(static_cast<Coord>(r.left), static_cast<Coord>(r.bottom));
    Vertex(static_cast<Coord>(r.right), static_cast<Coord>(r.bottom));
    Vertex(static_cast<Coord>(r.right), static_cast<Coord>(r.top));
    End();
}


} // namespace

// ---- points, lines, outlines ----------------------------------------------------------------------

BOOL CVidMode::DrawPoints3d(
    const POINT* pPoints, INT nCount, INT dx, INT dy, const RECT* pClip, COLORREF rgbColor, BYTE bNoClip)
{
    if (pPoints == NULL || nCount <= 0) {
        return TRUE;
    }
    BeginPoints(rgbColor);
    for (INT i = 0; i < nCount; i++) {
        const Coord x = static_cast<Coord>(pPoints[i].x) + dx;
        const Coord y = static_cast<Coord>(pPoints[i].y) + dy;
        if (bNoClip != 0 || pClip == NULL || Inside(pClip, x, y)) {
            Vertex(x, y);
        }
    }
    End();
    return TRUE;
}

BOOL CVidMode::DrawLine3d(INT x1, INT y1, INT x2, INT y2, const RECT* pClip, COLORREF rgbColor)
{
    if (pClip != NULL && !ClipLine(x1, y1, x2, y2, *pClip)) {
        return FALSE;
    }
    // The far end of a horizontal or vertical line moves one pixel on, so that OpenGL, which
    // leaves a line's last pixel out, draws every pixel the 2D line draws.
    GLfloat fExtendX = 0.0f;
    GLfloat fExtendY = 0.0f;
    if (y1 == y2 && x1 != x2) {
        fExtendX = 1.0f;
    } else if (x1 == x2 && y1 != y2) {
        fExtendY = 1.0f;
    }
    if (x2 < x1 || y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    Colour(rgbColor, 1.0f);
    Disable(GL_BLEND);
    Disable(GL_TEXTURE_2D);
    g_glTable.glLineWidth(1.0f);
    Check();
    Begin(GL_LINES);
    Vertex(static_cast<GLfloat>(x1), static_cast<GLfloat>(y1));
    Vertex(static_cast<GLfloat>(x2) + fExtendX, static_cast<GLfloat>(y2) + fExtendY);
    End();
    return TRUE;
}

BOOL CVidMode::DrawRect3d(const RECT* pRect, const RECT* pClip, COLORREF rgbColor)
{
    if (pRect == NULL) {
        return TRUE;
    }
    const RECT r = *pRect;
    DrawLine3d(r.left, r.top, r.right, r.top, pClip, rgbColor);
    DrawLine3d(r.right, r.top, r.right, r.bottom, pClip, rgbColor);
    DrawLine3d(r.right, r.bottom, r.left, r.bottom, pClip, rgbColor);
    DrawLine3d(r.left, r.bottom, r.left, r.top, pClip, rgbColor);
    return TRUE;
}

BOOL CVidMode::DrawPolygon3d(
    const POINT* pPoints, SHORT nCount, const RECT* pClip, COLORREF rgbColor, const POINT* pOrigin)
{
    if (pPoints == NULL || nCount <= 0) {
        return TRUE;
    }
    const Coord ox = (pOrigin != NULL) ? pOrigin->x : 0;
    const Coord oy = (pOrigin != NULL) ? pOrigin->y : 0;
    for (INT i = 0; i < nCount; i++) {
        const POINT& a = pPoints[i];
        const POINT& b = pPoints[(i + 1 < nCount) ? i + 1 : 0];
        DrawLine3d(VidPrim::ToInt(a.x - ox), VidPrim::ToInt(a.y - oy), VidPrim::ToInt(b.x - ox),
            VidPrim::ToInt(b.y - oy), pClip, rgbColor);
    }
    return TRUE;
}

BOOL CVidMode::FillPolygon3d(
    const POINT* pPoints, SHORT nCount, const RECT* /*pClip*/, COLORREF rgbColor, const POINT* pOrigin)
{
    if (pPoints == NULL || nCount <= 0) {
        return TRUE;
    }
    const Coord ox = (pOrigin != NULL) ? pOrigin->x : 0;
    const Coord oy = (pOrigin != NULL) ? pOrigin->y : 0;
    Disable(GL_TEXTURE_2D);
    Enable(GL_BLEND);
    BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Colour(rgbColor, 0.25f);
    Begin(GL_POLYGON);
    for (INT i = 0; i < nCount; i++) {
        Vertex(pPoints[i].x - ox, pPoints[i].y - oy);
    }
    End();
    Disable(GL_BLEND);
    return TRUE;
}

// ---- arcs, ellipses, reticles ---------------------------------------------------------------------

INT CVidMode::DrawArcXMajor3d(
    INT x, INT y, INT nCount, INT dx, INT dy, const BYTE* pSteps, const RECT* pClip, COLORREF rgbColor)
{
    return VidPrim::ToInt(Arc(true, x, y, nCount, dx, dy, pSteps, nCount, pClip, rgbColor));
}

INT CVidMode::DrawArcYMajor3d(
    INT x, INT y, INT nCount, INT dx, INT dy, const BYTE* pSteps, const RECT* pClip, COLORREF rgbColor)
{
    return VidPrim::ToInt(Arc(false, x, y, nCount, dx, dy, pSteps, nCount, pClip, rgbColor));
}

BOOL CVidMode::DrawEllipse3d(const POINT* pCentre, const SIZE* pAxes, const RECT* pClip, COLORREF rgbColor)
{
    if (pCentre == NULL || pAxes == NULL) {
        return TRUE;
    }
    const Coord a = pAxes->cx;
    const Coord b = pAxes->cy;
    // Axes below 1 have no outline; absurdly large ones are not drawn (as on the 2D path).
    if (a < 1 || b < 1 || a > PRIMITIVE_MAX_EXTENT || b > PRIMITIVE_MAX_EXTENT) {
        return TRUE;
    }
    const Coord cx = pCentre->x;
    const Coord cy = pCentre->y;
    const Coord nMax = (a > b) ? a : b;
    VidPrim::ArcSteps steps(a, b);
    BYTE* s = steps.p();
    // The pattern never has more entries than the larger axis, so the buffer of that size holds
    // it; circles of radius 1 and 2 use it whole.
    const Coord n = CalculateArc(static_cast<INT>(a), static_cast<INT>(b), s);
    if (!(n <= nMax)) {
        AssertionFailed(__LINE__, __FILE__, "nArcLength <= max(axis.cx, axis.cy)", nullptr);
    }
    Arc(true, cx, cy - b, n, -1, 1, s, n, pClip, rgbColor);
    Arc(true, cx + 1, cy - b + s[0], n - 1, 1, 1, s + 1, n - 1, pClip, rgbColor);
    Arc(true, cx, cy + b, n, -1, -1, s, n, pClip, rgbColor);
    Arc(true, cx + 1, cy + b - s[0], n - 1, 1, -1, s + 1, n - 1, pClip, rgbColor);
    const Coord m = CalculateArc(static_cast<INT>(b), static_cast<INT>(a), s);
    if (!(m <= nMax)) {
        AssertionFailed(__LINE__, __FILE__, "nArcLength <= max(axis.cx, axis.cy)", nullptr);
    }
    Arc(false, cx - a, cy, m, 1, -1, s, m, pClip, rgbColor);
    Arc(false, cx - a + s[0], cy + 1, m - 1, 1, 1, s + 1, m - 1, pClip, rgbColor);
    Arc(false, cx + a, cy, m, -1, -1, s, m, pClip, rgbColor);
    Arc(false, cx + a - s[0], cy + 1, m - 1, -1, 1, s + 1, m - 1, pClip, rgbColor);
    return TRUE;
}

BOOL CVidMode::DrawRecticle3d(const RECTICLEDESC* pRecticleDesc, const RECT* pClip, COLORREF rgbColor)
{
    if (pRecticleDesc == NULL) {
        return TRUE;
    }
    const RECTICLEDESC& d = *pRecticleDesc;
    const Coord A = d.xAxis;
    const Coord B = d.yAxis;
    if (A < 1 || B < 1) {
        return TRUE;
    }
    const Coord cx = d.x;
    const Coord cy = d.y;
    const Coord X = A + d.xOffset;
    const Coord Y = B + d.yOffset;
    // The arcs keep to the clip by PtInRect; the chords, which count the clip's right column and
    // bottom row as inside, get the clip with both reduced by one: the reticle stays within the
    // clip, as on the 2D path.
    RECT rChord = { 0, 0, 0, 0 };
    const RECT* pChordClip = NULL;
    if (pClip != NULL) {
        rChord = { pClip->left, pClip->top, pClip->right - 1, pClip->bottom - 1 };
        pChordClip = &rChord;
    }
    auto chord = [&](Coord x1, Coord y1, Coord x2, Coord y2) {
        DrawLine3d(VidPrim::ToInt(x1), VidPrim::ToInt(y1), VidPrim::ToInt(x2), VidPrim::ToInt(y2), pChordClip,
            rgbColor);
    };
    const Coord nMax = (A > B) ? A : B;
    VidPrim::ArcSteps steps(A, B);
    BYTE* s = steps.p();
    const Coord nPattern = CalculateArc(static_cast<INT>(A), static_cast<INT>(B), s);
    const Coord n = nPattern - 1;
    if (!(n < nMax)) {
        AssertionFailed(
            __LINE__, __FILE__, "nArcLength < max(recticleDesc.xAxis, recticleDesc.yAxis)", nullptr);
    }
    // Top and bottom brackets. Runs lengthened by a negative trim read the entries past the
    // pattern as 0.
    const Coord k = n - d.xTrim;
    const Coord yTop = cy - Y + d.yTick;
    const Coord yBottom = cy + Y - d.yTick;
    Coord e = Arc(true, cx, cy - Y, k, -1, 1, s, nPattern, pClip, rgbColor);
    chord(cx - k, e, cx, yTop);
    e = Arc(true, cx + 1, cy - Y + s[0], k - 1, 1, 1, s + 1, nPattern - 1, pClip, rgbColor);
    chord(cx + k, e, cx, yTop);
    e = Arc(true, cx, cy + Y, k, -1, -1, s, nPattern, pClip, rgbColor);
    chord(cx - k, e, cx, yBottom);
    e = Arc(true, cx + 1, cy + Y - s[0], k - 1, 1, -1, s + 1, nPattern - 1, pClip, rgbColor);
    chord(cx + k, e, cx, yBottom);
    // Left and right brackets.
    const Coord m = CalculateArc(static_cast<INT>(B), static_cast<INT>(A), s);
    if (!(m <= nMax)) {
        AssertionFailed(
            __LINE__, __FILE__, "nArcLength <= max(recticleDesc.xAxis, recticleDesc.yAxis)", nullptr);
    }
    const Coord j = m - d.yTrim;
    const Coord xLeft = cx - X + d.xTick;
    const Coord xRight = cx + X - d.xTick;
    e = Arc(false, cx - X, cy, j, 1, -1, s, m, pClip, rgbColor);
    chord(e, cy - j, xLeft, cy);
    e = Arc(false, cx - X + s[0], cy + 1, j - 1, 1, 1, s + 1, m - 1, pClip, rgbColor);
    chord(e, cy + j, xLeft, cy);
    e = Arc(false, cx + X, cy, j, -1, -1, s, m, pClip, rgbColor);
    chord(e, cy - j, xRight, cy);
    e = Arc(false, cx + X - s[0], cy + 1, j - 1, -1, 1, s + 1, m - 1, pClip, rgbColor);
    chord(e, cy + j, xRight, cy);
    return TRUE;
}

// ---- capture ----------------------------------------------------------------------------------------

BOOL CVidMode::GetScreenBitmap3d(
    BYTE** ppBmp, INT /*nSurface*/, const RECT* pRect, DWORD* pSize, SHORT nScale)
{
    if (ppBmp == NULL) {
        return FALSE;
    }
    *ppBmp = NULL;
    // A scale below 1 would divide by zero or mirror the picture; an empty or inverted rectangle
    // has nothing to read.
    if (pRect == NULL || pSize == NULL || nScale < 1 || pRect->right <= pRect->left
        || pRect->bottom <= pRect->top) {
        return FALSE;
    }
    const Coord nRectWidth = static_cast<Coord>(pRect->right) - pRect->left;
    const Coord nRectHeight = static_cast<Coord>(pRect->bottom) - pRect->top;
    const Coord f = nScale;
    const Coord nWidth = nRectWidth / f;
    const Coord nHeight = nRectHeight / f;
    const Coord nRowBytes = 3 * nWidth;
    const Coord nPadding = (4 - nRowBytes % 4) % 4;
    const Coord nFileSize = (nRowBytes + nPadding) * nHeight + BMP_HEADER_SIZE;
    const Coord nPixelBytes = nRectWidth * 4 * nRectHeight;
    // Sizes no bitmap file can hold (and no frame buffer has) are refused.
    if (nFileSize > 0x7FFFFFFF || nPixelBytes > 0x7FFFFFFF) {
        return FALSE;
    }
    *pSize = static_cast<DWORD>(nFileSize);
    // Padding bytes stay 0.
    BYTE* pRGBBytes = new (std::nothrow) BYTE[static_cast<size_t>(nFileSize)]();
    if (pRGBBytes == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pRGBBytes != NULL", nullptr);
    }
    WriteScreenBitmapHeaders(
        pRGBBytes, static_cast<DWORD>(nFileSize), static_cast<DWORD>(nWidth), static_cast<DWORD>(nHeight));

    Disable(GL_TEXTURE_2D);
    g_glTable.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Check();
    g_glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Check();
    // The buffer starts at 0: the frame has no alpha, so every pixel a read writes has alpha 255,
    // and a buffer whose alphas are all still 0 was never written.
    BYTE* pPixels = new (std::nothrow) BYTE[static_cast<size_t>(nPixelBytes)]();
    if (pPixels == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPixels!=NULL", nullptr);
    }
    g_glTable.glReadBuffer(GL_BACK);
    Check();
    g_glTable.glReadPixels(pRect->left, static_cast<GLint>(SCREENHEIGHT - static_cast<Coord>(pRect->bottom)),
        static_cast<GLsizei>(nRectWidth), static_cast<GLsizei>(nRectHeight), GL_RGBA, GL_UNSIGNED_BYTE,
        pPixels);
    BOOL bRead = CheckGLError(TRUE);
    if (bRead) {
        bRead = FALSE;
        for (Coord i = 3; i < nPixelBytes; i += 4) {
            if (pPixels[i] != 0) {
                bRead = TRUE;
                break;
            }
        }
    }
    if (!bRead) {
        delete[] pPixels;
        delete[] pRGBBytes;
        return FALSE;
    }

    // Row 0 of the pixels is the rectangle's bottom row, which is also the bitmap's first row; the
    // rows left over at the top are not used.
    const Coord nPitch = nRectWidth * 4;
    const int nChannel[3] = { m_nBShift / 8, m_nGShift / 8, m_nRShift / 8 }; // blue, green, red
    BYTE* pOut = pRGBBytes + BMP_HEADER_SIZE;
    for (Coord oy = 0; oy < nHeight; oy++) {
        const BYTE* pRows = pPixels + oy * f * nPitch;
        for (Coord ox = 0; ox < nWidth; ox++) {
            const Coord nLeft = ox * f;
            // The last pixel of a row also takes the columns the division left over.
            const Coord nRight = (ox + 1 == nWidth) ? nRectWidth : nLeft + f;
            Coord sums[3] = { 0, 0, 0 };
            for (Coord y = 0; y < f; y++) {
                const BYTE* pRow = pRows + y * nPitch;
                for (Coord x = nLeft; x < nRight; x++) {
                    for (int c = 0; c < 3; c++) {
                        sums[c] += pRow[x * 4 + (nChannel[c] & 3)];
                    }
                }
            }
            const Coord nCount = (nRight - nLeft) * f;
            for (int c = 0; c < 3; c++) {
                *pOut++ = static_cast<BYTE>(sums[c] / nCount);
            }
        }
        pOut += nPadding;
    }
    delete[] pPixels;
    *ppBmp = pRGBBytes;
    return TRUE;
}

// ---- text -------------------------------------------------------------------------------------------

BOOL CVidOmn::DrawTextGDI3d(INT /*nSurface*/, const CString& sText, INT x, INT y, COLORREF rgbColor)
{
    m_font.SetColor(rgbColor, 0, FALSE);
    const RECT rScreen = { 0, 0, SCREENWIDTH, SCREENHEIGHT };
    return m_font.Render3d(sText, x, y + 16, &rScreen, 0, FALSE) != 0;
}

// ---- shared untextured shapes -----------------------------------------------------------------------

void FillRectAlpha3d(const RECT* pRect, const RECT* pClip, const float colour[4])
{
    if (pRect == NULL || pClip == NULL || colour == NULL) {
        return;
    }
    // Overlap with every edge counted inside.
    if (pRect->left > pClip->right || pRect->right < pClip->left || pRect->top > pClip->bottom
        || pRect->bottom < pClip->top) {
        return;
    }
    const Coord l = (pRect->left > pClip->left) ? pRect->left : pClip->left;
    const Coord t = (pRect->top > pClip->top) ? pRect->top : pClip->top;
    const Coord r = (pRect->right < pClip->right) ? pRect->right : pClip->right;
    const Coord b = (pRect->bottom < pClip->bottom) ? pRect->bottom : pClip->bottom;
    Disable(GL_TEXTURE_2D);
    Enable(GL_BLEND);
    BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Colour(colour[0], colour[1], colour[2], colour[3]);
    Begin(GL_TRIANGLE_STRIP);
    Vertex(l, t);
    Vertex(l, b);
    Vertex(r, t);
    Vertex(r, b);
    End();
    Disable(GL_BLEND);
}

void FillRect3d(COLORREF rgbColor, const RECT* pRect)
{
    if (pRect == NULL) {
        return;
    }
    Disable(GL_TEXTURE_2D);
    Colour(rgbColor, 1.0f);
    RectQuad(*pRect);
}

void ModulateRect3d(COLORREF rgbColor, const RECT* pRect)
{
    if (pRect == NULL) {
        return;
    }
    Disable(GL_TEXTURE_2D);
    Enable(GL_BLEND);
    // The blend gives 2 x source x destination: each channel of the frame times channel / 256.
    BlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    Colour(static_cast<GLfloat>(GetRValue(rgbColor)) / 512.0f,
        static_cast<GLfloat>(GetGValue(rgbColor)) / 512.0f,
        static_cast<GLfloat>(GetBValue(rgbColor)) / 512.0f, 1.0f);
    RectQuad(*pRect);
    Disable(GL_BLEND);
}

void DrawShadedQuad3d(const ShadedVertex vertices[4])
{
    ShadedShape(GL_QUADS, vertices, 4);
}

void DrawShadedFan3d(const ShadedVertex* pVertices, INT nCount)
{
    ShadedShape(GL_TRIANGLE_FAN, pVertices, nCount);
}

void DrawShadedPolygon3d(const ShadedVertex* pVertices, INT nVertices)
{
    TESSEL_ASSERT(nVertices == 4);
    ShadedShape(GL_QUADS, pVertices, nVertices);
}

void FadeScreen3d()
{
    if (!Is3d()) {
        return;
    }
    const CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
    if (pMode == NULL) {
        return;
    }
    const COLORREF rgbBlack = pMode->ApplyBrightnessContrast(RGB(0, 0, 0));
    const BYTE nMaximum = CVidMode::FADE_MAXIMUM;
    const GLfloat fAlpha = (nMaximum != 0)
        ? 1.0f - static_cast<GLfloat>(pMode->m_nFade) / static_cast<GLfloat>(nMaximum)
        : 0.0f;
    Colour(rgbBlack, fAlpha);
    Disable(GL_TEXTURE_2D);
    Enable(GL_BLEND);
    BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The corners of the screen, the far ones inside the last pixel.
    const GLfloat w = static_cast<GLfloat>(CVidMode::SCREENWIDTH) + PIXEL_CENTRE;
    const GLfloat h = static_cast<GLfloat>(CVidMode::SCREENHEIGHT) + PIXEL_CENTRE;
    Begin(GL_QUADS);
    g_glTable.glVertex3f(0.0f, 0.0f, 0.0f);
    g_glTable.glVertex3f(0.0f, h, 0.0f);
    g_glTable.glVertex3f(w, h, 0.0f);
    g_glTable.glVertex3f(w, 0.0f, 0.0f);
    End();
    Disable(GL_BLEND);
}

void SetScissorRect3d(const RECT* pRect)
{
    if (!Is3d() || pRect == NULL) {
        return;
    }
    // OpenGL counts rows from the bottom.
    g_glTable.glScissor(pRect->left,
        static_cast<GLint>(CVidMode::SCREENHEIGHT - static_cast<Coord>(pRect->bottom)),
        static_cast<GLsizei>(static_cast<Coord>(pRect->right) - pRect->left),
        static_cast<GLsizei>(static_cast<Coord>(pRect->bottom) - pRect->top));
    Check();
}

void EnableScissor3d()
{
    if (!Is3d()) {
        return;
    }
    Enable(GL_SCISSOR_TEST);
}

void DisableScissor3d()
{
    if (!Is3d()) {
        return;
    }
    Disable(GL_SCISSOR_TEST);
}
