// CVidMode: the OpenGL entries of the FX and BK drawing calls, the staging buffers they share, and
// the textured quads every image is drawn with.
//
// Every image on the OpenGL path is decoded into the 256 x 256 RGBA staging buffer and drawn as a
// screen-aligned triangle strip from a texture holding it: one the texture cache kept from an
// earlier frame when the texels are the same, else a fresh one the cache uploads them into
// (CVidTextureCache). "Backwards Compatible 3d" uploads the whole buffer into texture 2 every
// time. Texture coordinates divide texel offsets by the texture's size; every vertex is sent at
// (x + 0.2, y + 0.2) so that it falls inside its pixel. Every OpenGL call is followed by the
// non-forcing error check.
#include "CVidMode.h"
#include "Video3d.h"

#include <algorithm>

#include "CTessel.h"
#include "CVidCell.h"
#include "CVidImage.h"
#include "CVidTextureCache.h"
#include "gl/GLTable.h"

namespace {

const LONG STAGING_EDGE = 256;
const LONG STAGING_WORDS = STAGING_EDGE * STAGING_EDGE;
const LONG STAGING_BYTES = STAGING_WORDS * 4;
const DWORD STAGING_TEXTURE = 2;
const float PIXEL_OFFSET = 0.2f;

// The shared staging buffer: 256 x 256 32-bit pixels.
DWORD g_aFXStagingBuffer[STAGING_WORDS];
// The tile staging buffer: 64 rows of 256 bytes.
DWORD g_aTileStagingBuffer[64 * 64];
// The size of the texture the last upload bound (texture 2's, or the cache's texture's).
LONG g_nTextureWidth = STAGING_EDGE;
LONG g_nTextureHeight = STAGING_EDGE;

BOOL BackwardsCompatible3d()
{
    return g_pTessel != nullptr && g_pTessel->cVideo.m_bBackwardsCompatible3d;
}

float TexelCoordinateS(LONGLONG nTexel)
{
    return static_cast<float>(nTexel) / static_cast<float>(g_nTextureWidth);
}

float TexelCoordinateT(LONGLONG nTexel)
{
    return static_cast<float>(nTexel) / static_cast<float>(g_nTextureHeight);
}

// A quad of w x h pixels at (x, y) cut to rClip: the kept corners and the pixels cut off each
// side. A side is cut where the quad starts left of (above) the clip or its last column (row)
// lies on or past the clip's right (bottom) edge.
struct SClippedQuad {
    LONGLONG x0, y0, x1, y1;
    LONGLONG nCutLeft, nCutTop, nCutRight, nCutBottom;
    BOOL IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

SClippedQuad ClipQuad(LONGLONG x, LONGLONG y, LONGLONG w, LONGLONG h, const RECT& rClip)
{
    SClippedQuad q = { x, y, x + w, y + h, 0, 0, 0, 0 };
    if (x < rClip.left) {
        q.nCutLeft = rClip.left - x;
        q.x0 = rClip.left;
    }
    if (x + w - 1 >= rClip.right) {
        q.nCutRight = x + w - rClip.right;
        q.x1 = rClip.right;
    }
    if (y < rClip.top) {
        q.nCutTop = rClip.top - y;
        q.y0 = rClip.top;
    }
    if (y + h - 1 >= rClip.bottom) {
        q.nCutBottom = y + h - rClip.bottom;
        q.y1 = rClip.bottom;
    }
    return q;
}

// Whether the quad misses the clip rectangle altogether (edges touching count as meeting).
BOOL MissesClip(LONGLONG x, LONGLONG y, LONGLONG w, LONGLONG h, const RECT& rClip)
{
    return x > rClip.right || y > rClip.bottom || x + w < rClip.left || y + h < rClip.top;
}

// A block of the bound texture from texel (0, 0), clipped, blended by its alpha when bBlend.
void DrawBlockQuad(INT x, INT y, const SIZE& size, const RECT& rClip, BOOL bBlend)
{
    const SClippedQuad q = ClipQuad(x, y, size.cx, size.cy, rClip);
    if (q.IsEmpty()) {
        return;
    }
    g_glTable.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    CheckGLError(FALSE);
    CVidMode::SetVertexColor3d();
    if (bBlend) {
        g_glTable.glEnable(GL_BLEND);
        CheckGLError(FALSE);
        g_glTable.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        CheckGLError(FALSE);
    }
    CVidMode::DrawTexturedStrip3d(TexelCoordinateS(q.nCutLeft), TexelCoordinateT(q.nCutTop),
        TexelCoordinateS(size.cx - q.nCutRight), TexelCoordinateT(size.cy - q.nCutBottom),
        static_cast<float>(q.x0), static_cast<float>(q.y0), static_cast<float>(q.x1),
        static_cast<float>(q.y1));
    if (bBlend) {
        g_glTable.glDisable(GL_BLEND);
        CheckGLError(FALSE);
    }
}

} // namespace

DWORD* CVidMode::GetFXStagingBuffer()
{
    return g_aFXStagingBuffer;
}

DWORD* GetTileStagingBuffer3d()
{
    return g_aTileStagingBuffer;
}

void CVidMode::BindTexture3d(DWORD nName)
{
    g_glTable.glEnable(GL_TEXTURE_2D);
    CheckGLError(FALSE);
    if (g_pTessel != nullptr) {
        g_pTessel->cVideo.m_nBoundTexture = nName;
    }
    g_glTable.glBindTexture(GL_TEXTURE_2D, nName);
    CheckGLError(FALSE);
    g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
    g_glTable.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfloat>(GL_NEAREST));
    CheckGLError(FALSE);
}

void CVidMode::SetStagingTexture3d(BOOL bModulate)
{
    BindTexture3d(STAGING_TEXTURE);
    g_glTable.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    CheckGLError(FALSE);
    if (bModulate) {
        g_glTable.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
        CheckGLError(FALSE);
    }
}

void CVidMode::SetFXStagingTextureState()
{
    SetStagingTexture3d(TRUE);
    SetVertexColor3d();
}

void CVidMode::SetVertexColor3d()
{
    g_glTable.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    CheckGLError(FALSE);
}

LONG CVidMode::GetFXStagingPitch(LONG nBlockWidth)
{
    return BackwardsCompatible3d() ? STAGING_EDGE * 4 : nBlockWidth * 4;
}

void CVidMode::UploadFXStagingBuffer(LONG nWidth, LONG nHeight)
{
    UploadStagingBlock3d(nWidth, nHeight, nullptr);
}

void UploadStagingBlock3d(LONG nWidth, LONG nHeight, const void* pOwner)
{
    g_nTextureWidth = STAGING_EDGE;
    g_nTextureHeight = STAGING_EDGE;
    if (BackwardsCompatible3d()) {
        g_glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, STAGING_EDGE, STAGING_EDGE, 0, GL_RGBA,
            GL_UNSIGNED_BYTE, g_aFXStagingBuffer);
        CheckGLError(FALSE);
        return;
    }
    // A block is at most the texture's 256 x 256, and never more texels than the buffer holds
    // (an FX rectangle wider than 256 would otherwise be read past the buffer's end).
    const LONG nTexels = std::clamp<LONG>(nWidth, 0, STAGING_EDGE);
    LONG nRows = std::clamp<LONG>(nHeight, 0, STAGING_EDGE);
    if (nWidth > 0) {
        nRows = std::min<LONG>(nRows, STAGING_WORDS / nWidth);
    }
    LONG nTextureWidth = 0;
    LONG nTextureHeight = 0;
    if (CVidTextureCache::Get().Bind(
            pOwner, g_aFXStagingBuffer, nTexels, nRows, &nTextureWidth, &nTextureHeight)) {
        g_nTextureWidth = nTextureWidth;
        g_nTextureHeight = nTextureHeight;
        return;
    }
    // An empty block: texture 2 as it was.
    g_glTable.glTexSubImage2D(
        GL_TEXTURE_2D, 0, 0, 0, nTexels, nRows, GL_RGBA, GL_UNSIGNED_BYTE, g_aFXStagingBuffer);
    CheckGLError(FALSE);
}

RECT CVidMode::FitToFXStaging(const RECT& rClip, LONG lPitch, const POINT& ptBase)
{
    RECT r = rClip;
    if (lPitch <= 0) {
        r.right = r.left;
        r.bottom = r.top;
        return r;
    }
    const LONGLONG nColumns = lPitch / 4;
    const LONGLONG nRows = STAGING_BYTES / static_cast<LONGLONG>(lPitch);
    const LONGLONG nLeft = std::max<LONGLONG>(r.left, ptBase.x);
    const LONGLONG nTop = std::max<LONGLONG>(r.top, ptBase.y);
    const LONGLONG nRight = std::min<LONGLONG>(r.right, static_cast<LONGLONG>(ptBase.x) + nColumns);
    const LONGLONG nBottom = std::min<LONGLONG>(r.bottom, static_cast<LONGLONG>(ptBase.y) + nRows);
    r.left = static_cast<LONG>(nLeft);
    r.top = static_cast<LONG>(nTop);
    r.right = static_cast<LONG>(std::max(nLeft, nRight));
    r.bottom = static_cast<LONG>(std::max(nTop, nBottom));
    return r;
}

void CVidMode::DrawTexturedStrip3d(
    float s0, float t0, float s1, float t1, float x0, float y0, float x1, float y1)
{
    const float ax0 = x0 + PIXEL_OFFSET;
    const float ay0 = y0 + PIXEL_OFFSET;
    const float ax1 = x1 + PIXEL_OFFSET;
    const float ay1 = y1 + PIXEL_OFFSET;
    g_glTable.glBegin(GL_TRIANGLE_STRIP);
    CheckGLError(FALSE);
    g_glTable.glTexCoord2f(s0, t0);
    CheckGLError(FALSE);
    g_glTable.glVertex3f(ax0, ay0, 0.0f);
    CheckGLError(FALSE);
    g_glTable.glTexCoord2f(s0, t1);
    CheckGLError(FALSE);
    g_glTable.glVertex3f(ax0, ay1, 0.0f);
    CheckGLError(FALSE);
    g_glTable.glTexCoord2f(s1, t0);
    CheckGLError(FALSE);
    g_glTable.glVertex3f(ax1, ay0, 0.0f);
    CheckGLError(FALSE);
    g_glTable.glTexCoord2f(s1, t1);
    CheckGLError(FALSE);
    g_glTable.glVertex3f(ax1, ay1, 0.0f);
    CheckGLError(FALSE);
    g_glTable.glEnd();
    CheckGLError(FALSE);
}

void DrawTexturedQuad(INT x, INT y, const RECT& rSource, INT nTextureWidth, INT nTextureHeight,
    const RECT& rClip, DWORD dwFlags, const void* pOwner)
{
    const LONGLONG w = static_cast<LONGLONG>(rSource.right) - rSource.left;
    const LONGLONG h = static_cast<LONGLONG>(rSource.bottom) - rSource.top;
    if (MissesClip(x, y, w, h, rClip)) {
        return;
    }
    // A quad left empty by the cut draws nothing, not even the upload.
    const SClippedQuad q = ClipQuad(x, y, w, h, rClip);
    if (q.IsEmpty()) {
        return;
    }
    UploadStagingBlock3d(nTextureWidth, nTextureHeight, pOwner);

    float s0, s1, t0, t1;
    if (dwFlags & CVIDIMG_MIRROR_X) {
        s0 = TexelCoordinateS(rSource.right - q.nCutLeft);
        s1 = TexelCoordinateS(rSource.left + q.nCutRight);
    } else {
        s0 = TexelCoordinateS(rSource.left + q.nCutLeft);
        s1 = TexelCoordinateS(rSource.right - q.nCutRight);
    }
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        t0 = TexelCoordinateT(rSource.bottom - q.nCutTop);
        t1 = TexelCoordinateT(rSource.top + q.nCutBottom);
    } else {
        t0 = TexelCoordinateT(rSource.top + q.nCutTop);
        t1 = TexelCoordinateT(rSource.bottom - q.nCutBottom);
    }

    g_glTable.glEnable(GL_BLEND);
    CheckGLError(FALSE);
    if (dwFlags & 0x200) {
        g_glTable.glBlendFunc(GL_DST_COLOR, GL_ONE);
    } else if ((dwFlags & CVIDCELL_BRIGHTEST) && !g_bDisableBrighten) {
        g_glTable.glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    } else {
        g_glTable.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    CheckGLError(FALSE);
    CVidMode::DrawTexturedStrip3d(s0, t0, s1, t1, static_cast<float>(q.x0), static_cast<float>(q.y0),
        static_cast<float>(q.x1), static_cast<float>(q.y1));
    g_glTable.glDisable(GL_BLEND);
    CheckGLError(FALSE);
}

void DrawClippedBlockQuad(INT x, INT y, const SIZE& size, const RECT& rClip, DWORD /*dwFlags*/)
{
    DrawBlockQuad(x, y, size, rClip, TRUE);
}

void DrawClippedBitmapQuad(INT x, INT y, const SIZE& size, const RECT& rClip, DWORD dwFlags)
{
    if (MissesClip(x, y, size.cx, size.cy, rClip)) {
        return;
    }
    DrawBlockQuad(x, y, size, rClip, (dwFlags & CVIDIMG_TRANSPARENT) != 0);
}
