// CParticle: the OpenGL form of the particle drawing.
#include "CParticle.h"
#include "CParticleTrail.h"
#include "CTessel.h"
#include "Video3d.h"
#include "gl/GLTable.h"

using VidPrim::Coord;

FLOAT CParticle::GetPointSize(INT nKind)
{
    switch (nKind) {
    case 3:
    case 4:
        return 2.0f;
    case 5:
        return 3.0f;
    default:
        return 1.0f;
    }
}

BOOL CParticle::Render3d(const RECT& rClip, const POINT& ptOffset, INT nDrawType, INT nKind)
{
    // Trail points are moved by (-ox, -oy) into the space of the mode's drawing offset.
    const Coord ox = static_cast<Coord>(rClip.left) - ptOffset.x;
    const Coord oy = static_cast<Coord>(rClip.top) - ptOffset.y;
    CParticleTrailWalk walk = { m_nX, m_nY, m_nZ, m_nVX, m_nVY, m_nVZ };

    if (nDrawType == CPARTICLE_DRAW_LINES) {
        // A streak from one tick back to the current position, clipped in the same space.
        CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
        if (pMode == NULL) {
            return TRUE;
        }
        const Coord x2 = walk.ScreenX() - ox;
        const Coord y2 = walk.ScreenY() - oy;
        walk.Back();
        const Coord x1 = walk.ScreenX() - ox;
        const Coord y1 = walk.ScreenY() - oy;
        const RECT rMoved = { VidPrim::ToInt(rClip.left - ox), VidPrim::ToInt(rClip.top - oy),
            VidPrim::ToInt(rClip.right - ox), VidPrim::ToInt(rClip.bottom - oy) };
        pMode->DrawLine3d(VidPrim::ToInt(x1), VidPrim::ToInt(y1), VidPrim::ToInt(x2), VidPrim::ToInt(y2),
            &rMoved, m_rgbColor);
        return TRUE;
    }
    if (nDrawType != CPARTICLE_DRAW_DOTS && nDrawType != CPARTICLE_DRAW_BLOBS) {
        return TRUE;
    }

    g_glTable.glDisable(GL_BLEND);
    CheckGLError(FALSE);
    g_glTable.glDisable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    g_glTable.glColor4f(static_cast<GLfloat>(GetRValue(m_rgbColor)) / 255.0f,
        static_cast<GLfloat>(GetGValue(m_rgbColor)) / 255.0f,
        static_cast<GLfloat>(GetBValue(m_rgbColor)) / 255.0f, 1.0f);
    CheckGLError(FALSE);
    // Single points reset the size, which an earlier large-point trail may have left above 1.
    g_glTable.glPointSize((nDrawType == CPARTICLE_DRAW_BLOBS) ? GetPointSize(nKind) : 1.0f);
    CheckGLError(FALSE);
    g_glTable.glBegin(GL_POINTS);
    CheckGLError(FALSE);
    const INT nPoints = ((m_nAge < m_nTrailLength) ? m_nAge : m_nTrailLength) + 1;
    for (INT i = 0; i < nPoints; i++) {
        const Coord px = walk.ScreenX();
        const Coord py = walk.ScreenY();
        if (px >= rClip.left && px < rClip.right && py >= rClip.top && py < rClip.bottom) {
            g_glTable.glVertex3f(
                static_cast<GLfloat>(px - ox) + 0.2f, static_cast<GLfloat>(py - oy) + 0.2f, 0.0f);
        }
        walk.Back();
    }
    g_glTable.glEnd();
    CheckGLError(FALSE);
    return TRUE;
}
