// The polygon's OpenGL fill.
#include "CVidMode.h"
#include "CVidPoly.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "gl/GLTable.h"

namespace {

// 32 x 32 bits, one row per 4 bytes: rows alternate between every odd and every even bit set,
// a one-pixel checkerboard.
struct SCheckerboard {
    GLubyte aMask[128];
    SCheckerboard()
    {
        for (int i = 0; i < 128; i++) {
            // The row number is i / 4, so bytes 0 to 3 hold 0xAA, bytes 4 to 7 hold 0x55, and so
            // on. For i = 5 the row is 1, which is odd, giving 0x55.
            aMask[i] = ((i / 4) % 2 == 0) ? 0xAA : 0x55;
        }
    }
};

void Vertex(INT x, INT y)
{
    g_glTable.glVertex3f(static_cast<GLfloat>(x) + 0.2f, static_cast<GLfloat>(y) + 0.2f, 0.0f);
    CheckGLError(FALSE);
}

} // namespace

// Too few vertices return FALSE before any GL state changes. Otherwise the result is TRUE, even
// when clipping leaves nothing to draw.
BOOL CVidPoly::FillPoly3d(const CRect& rClip, DWORD dwColor, DWORD dwFlags)
{
    if (m_nVertices < 3) {
        TESSEL_WARNING_MSG(m_nVertices >= 3, "Invalide polygon");
        return FALSE;
    }
    // Red sits in the low byte and alpha in the high one: 0xFF0080FF gives red 1.0, green 0.5,
    // blue 0 and alpha 1.0.
    g_glTable.glColor4f(static_cast<GLfloat>(dwColor & 0xFF) / 255.0f,
        static_cast<GLfloat>((dwColor >> 8) & 0xFF) / 255.0f,
        static_cast<GLfloat>((dwColor >> 16) & 0xFF) / 255.0f,
        static_cast<GLfloat>((dwColor >> 24) & 0xFF) / 255.0f);
    CheckGLError(FALSE);
    const BOOL bStipple = (dwFlags & CVIDPOLY_STIPPLE3D) != 0;
    if (bStipple) {
        // Built once, at the first stippled fill, and reused afterwards.
        static const SCheckerboard checkerboard;
        g_glTable.glPolygonStipple(checkerboard.aMask);
        CheckGLError(FALSE);
        g_glTable.glEnable(GL_POLYGON_STIPPLE);
        CheckGLError(FALSE);
    }
    // Blending and texturing stay off on return, unlike the stipple, which is switched off again
    // below.
    g_glTable.glDisable(GL_BLEND);
    CheckGLError(FALSE);
    g_glTable.glDisable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    g_glTable.glBegin(GL_POLYGON);
    CheckGLError(FALSE);
    const RECT r = rClip;
    // Edges are clipped one by one on local copies, so m_pVertices keeps its values. A corner
    // shared by two unclipped edges is sent twice: v0 v1, then v1 v2.
    for (INT i = 0; i + 1 < m_nVertices; i++) {
        INT x1 = m_pVertices[i].x;
        INT y1 = m_pVertices[i].y;
        INT x2 = m_pVertices[i + 1].x;
        INT y2 = m_pVertices[i + 1].y;
        if (CVidMode::ClipLine(x1, y1, x2, y2, r)) {
            Vertex(x1, y1);
            Vertex(x2, y2);
        }
    }
    g_glTable.glEnd();
    CheckGLError(FALSE);
    if (bStipple) {
        g_glTable.glDisable(GL_POLYGON_STIPPLE);
        CheckGLError(FALSE);
    }
    return TRUE;
}
