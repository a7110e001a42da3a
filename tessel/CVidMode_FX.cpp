// CVidMode: the FX and BK drawing protocols (see vidmode/FXDecl.h).
#include "CVidMode.h"
#include "Video3d.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "CParticle.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidPoly.h"
#include "TsAssert.h"

namespace {

// Words of the OpenGL path's staging buffer (256 x 256 pixels).
const INT STAGING_WORDS = 256 * 256;

// These messages are raised on the DirectDraw path when m_SurfaceDesc.lpSurface is NULL, that is
// before a successful lock or after the unlock; the call then returns FALSE without drawing.
const char* const FX_NOT_LOCKED = "FX surface must be locked prior to rendering";
const char* const FX_TEXT_NOT_LOCKED = "FX surface must be locked prior to rendering Text";
const char* const BK_NOT_LOCKED = "BK surface must be locked prior to rendering";
const char* const RENDER_FAILED = "FXRender of CVidCell failed.";

// With no application object this answers FALSE, so the DirectDraw path is taken. Each method asks
// again, so the answer must stay the same from lock to unlock: a lock on the OpenGL path leaves
// m_SurfaceDesc untouched, and a DirectDraw unlock after it would find no pointer.
BOOL Is3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

// When set, a staging buffer row is always 256 pixels (1024 bytes), whatever the width of the
// picture; otherwise rows are packed to the picture's own width. Clearing and drawing must follow
// the same choice or rows would not line up.
BOOL BackwardsCompatible3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.m_bBackwardsCompatible3d;
}

// A word count for the staging buffer, never past its end.
INT StagingWords(LONG nWords)
{
    // A 300 x 300 rectangle asks for 90000 words and gets 65536. A negative product from a
    // reversed rectangle becomes 0, which ClearPixelBuffer ignores.
    return static_cast<INT>(std::clamp<LONG>(nWords, 0, STAGING_WORDS));
}

// Whether the font draws with the application's Windows font face: the application uses one and
// the font is not forced to its bitmap form (CTessel::OverrideWindowsFont).
BOOL UsesWindowsFont(CVidFont* pFont)
{
    if (g_pTessel == NULL || !g_pTessel->IsWindowsFont()) {
        return FALSE;
    }
    return !g_pTessel->OverrideWindowsFont(pFont->GetResRef());
}

// Turns a rectangle relative to the locked area into one relative to the whole surface, as the BK
// calls need when they don't draw through the locked pointer.
RECT Offset(const RECT& r, LONG dx, LONG dy)
{
    return RECT { r.left + dx, r.top + dy, r.right + dx, r.bottom + dy };
}

// Cuts one axis of a copy back to the clip: nDest is where the copy lands, nLow and nHigh the
// source's extent on that axis, nClipLow and nClipHigh the clip's. Mirrored, the source's far end
// lands at nDest, so a cut at the clip's near side lowers the source's high end and one at the far
// side raises its low end.
void ClipAxis(LONG& nDest, LONG& nLow, LONG& nHigh, LONG nClipLow, LONG nClipHigh, BOOL bMirror)
{
    // Mirrored example with a source of 0..20 and a clip of 10..100: landing at 5, the high end
    // drops to 15 and the copy lands at 10; landing at 90, the low end rises to 10 and the copy
    // covers 90..99.
    if (bMirror) {
        if (nDest < nClipLow) {
            nHigh += nDest - nClipLow;
            nDest = nClipLow;
        }
        // The near side must be cut first, because this test uses the updated position and length.
        // The clip's high end is exclusive: a length of 10 landing at 90 ends on pixel 99 and is
        // left whole by a clip ending at 100.
        if (nDest + (nHigh - nLow) - 1 >= nClipHigh) {
            nLow = nHigh + nDest - nClipHigh;
        }
    } else {
        // Unmirrored, the same source landing at 5 starts reading at 5 instead of 0, so the pixel
        // that falls on 10 is the one that would have been there without the clip.
        if (nDest < nClipLow) {
            nLow += nClipLow - nDest;
            nDest = nClipLow;
        }
        if (nDest + (nHigh - nLow) - 1 >= nClipHigh) {
            // Keeps just as many pixels as fit between nDest and the clip's end. A copy wholly
            // outside leaves the low end at or above the high end, which the caller must treat as
            // empty.
            nHigh = nLow + nClipHigh - nDest;
        }
    }
}

} // namespace

// ---- FX sequence ----------------------------------------------------------------------------------

BOOL CVidMode::FXPrep(
    const RECT& rFX, DWORD dwFlags, const POINT& ptDest, const POINT& ptHotSpot, const RECT& rClip)
{
    const LONG nWidth = rFX.right - rFX.left;
    const LONG nHeight = rFX.bottom - rFX.top;
    // On the OpenGL path preparing means zeroing the part of the staging buffer in use; the copy,
    // fill and outline steps below are not reached. A 64 x 32 picture clears 32 * 256 = 8192 words
    // with fixed rows and 2048 with packed ones.
    if (Is3d()) {
        ClearPixelBuffer(
            GetFXStagingBuffer(), StagingWords(BackwardsCompatible3d() ? nHeight * 256 : nWidth * nHeight));
        return TRUE;
    }
    // The two ways to prepare exclude each other; where the assertion does not stop the program,
    // the copy wins. With neither flag the surface keeps its earlier contents.
    TESSEL_ASSERT(!((dwFlags & CVIDCELL_FXPREP_COPYFROMBACK) && (dwFlags & CVIDCELL_FXPREP_CLEARFILL)));
    LPDIRECTDRAWSURFACE pFX = GetFXSurfacePtr(dwFlags);
    if (pFX == NULL) {
        return FALSE;
    }
    LONG xHot = ptHotSpot.x;
    LONG yHot = ptHotSpot.y;
    // A mirrored picture has its hot spot at the same distance from the opposite edge: with a
    // width of 64, 10 becomes 54, and a destination of 200 puts the left edge at 146. FXBltToBack
    // does the same sum, so the background is taken from where the picture will land.
    if (dwFlags & CVIDIMG_MIRROR_X) {
        xHot = nWidth - xHot;
    }
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        yHot = nHeight - yHot;
    }
    const POINT ptPlace = { ptDest.x - xHot, ptDest.y - yHot };
    if (dwFlags & CVIDCELL_FXPREP_COPYFROMBACK) {
        FXPrepCopyFromBack(ptPlace, rFX, rClip, dwFlags);
    } else if (dwFlags & CVIDCELL_FXPREP_CLEARFILL) {
        RECT rFill = rFX;
        // Pixels that nothing draws over keep the colour key, and FXBltToBack leaves those out of
        // its copy.
        ColorFill(pFX, &rFill, m_dwColorKey, FALSE);
    }
    // The game loop's debug key toggles the flag while the main thread draws.
    if (std::atomic_ref<BOOL>(m_bDrawFXBounds).load(std::memory_order_relaxed)) {
        // DrawLine takes a surface number rather than the pointer fetched above, so the surface is
        // looked up a second time.
        INT nSurface = 0;
        if (!GetFXSurface(nSurface, dwFlags)) {
            return FALSE;
        }
        // A COLORREF holds red in its lowest byte and green in the next, so this value is full red
        // plus full green.
        const COLORREF rgbYellow = 0x00FFFF;
        // The right and bottom edges of a rectangle are exclusive: for 0..64 the last column is
        // 63, and a line at 64 would be lost to the clip.
        const LONG xRight = rFX.right - 1;
        const LONG yBottom = rFX.bottom - 1;
        DrawLine(rFX.left, rFX.top, xRight, rFX.top, nSurface, rFX, rgbYellow);
        DrawLine(xRight, rFX.top, xRight, yBottom, nSurface, rFX, rgbYellow);
        DrawLine(xRight, yBottom, rFX.left, yBottom, nSurface, rFX, rgbYellow);
        DrawLine(rFX.left, yBottom, rFX.left, rFX.top, nSurface, rFX, rgbYellow);
    }
    return TRUE;
}

// Fills the FX surface with the part of the back buffer it will later cover. With mirror flags the
// copy is mirrored too, so that the mirrored blit in FXBltToBack turns the background the right
// way round again.
void CVidMode::FXPrepCopyFromBack(const POINT& ptPlace, const RECT& rFX, const RECT& rClip, DWORD dwFlags)
{
    if (Is3d()) {
        return;
    }
    LPDIRECTDRAWSURFACE pFX = GetFXSurfacePtr(dwFlags);
    TESSEL_ASSERT(GetFXSurfacePtr(dwFlags) != NULL);
    // rFX gives only the size here; the copy lands at (dx, dy) counted from the FX surface's own
    // corner.
    RECT rSource
        = { ptPlace.x, ptPlace.y, ptPlace.x + (rFX.right - rFX.left), ptPlace.y + (rFX.bottom - rFX.top) };
    LONG dx = 0;
    LONG dy = 0;
    DWORD dwDDFX = 0;
    // Mirrored, the source's bottom row lands at the top of the FX surface. Rows cut off at the
    // bottom therefore shift the destination down, while rows cut off at the top only shorten the
    // copy.
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        rSource.top = std::max(rSource.top, rClip.top);
        if (rSource.bottom >= rClip.bottom) {
            dy += rSource.bottom - rClip.bottom;
            rSource.bottom = rClip.bottom;
        }
        dwDDFX |= DDBLTFX_MIRRORUPDOWN;
    } else {
        if (rSource.top < rClip.top) {
            dy = rClip.top - rSource.top;
            rSource.top = rClip.top;
        }
        if (rSource.bottom >= rClip.bottom) {
            rSource.bottom = rClip.bottom;
        }
    }
    if (dwFlags & CVIDIMG_MIRROR_X) {
        rSource.left = std::max(rSource.left, rClip.left);
        // Example: a mirrored picture 64 wide at x = 600 with a clip ending at 640 reads 600..640
        // and gets dx = 24, filling columns 24..64. Screen column 600 lands in column 63, where
        // the later mirrored blit picks it up for 600.
        if (rSource.right >= rClip.right) {
            dx += rSource.right - rClip.right;
            rSource.right = rClip.right;
        }
        dwDDFX |= DDBLTFX_MIRRORLEFTRIGHT;
    } else {
        // Unmirrored, a cut on the left shifts the destination instead: at x = -10 with a clip
        // starting at 0, dx is 10 and the source starts at 0, so each column keeps its place in
        // the picture.
        if (rSource.left < rClip.left) {
            dx = rClip.left - rSource.left;
            rSource.left = rClip.left;
        }
        if (rSource.right >= rClip.right) {
            rSource.right = rClip.right;
        }
    }
    // Clipping can push the edges past each other when the picture lies outside the clip; there is
    // then no background to fetch.
    if (rSource.bottom < rSource.top || rSource.right < rSource.left) {
        return;
    }
    LPDIRECTDRAWSURFACE pBack = SurfaceAt(0);
    // BltFast has no mirroring, so a mirrored copy needs Blt with a DDBLTFX. Its destination has
    // the size of the clipped source, which keeps Blt from stretching.
    if (dwDDFX != 0) {
        RECT rDest = { dx, dy, dx + (rSource.right - rSource.left), dy + (rSource.bottom - rSource.top) };
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwDDFX = dwDDFX;
        RetryBlt(pFX, &rDest, pBack, &rSource, DDBLT_DDFX | DDBLT_WAIT, &fx, FALSE);
    } else {
        RetryBltFast(
            pFX, static_cast<DWORD>(dx), static_cast<DWORD>(dy), pBack, &rSource, DDBLTFAST_WAIT, FALSE);
    }
}

BOOL CVidMode::FXLock(const RECT& rLock, DWORD dwFlags)
{
    // Kept on both paths and not cleared by the unlock: the OpenGL path takes the staging pitch
    // from it, and FXBltToBack the texture size.
    m_rLock = rLock;
    if (Is3d()) {
        return TRUE;
    }
    // The FX and BK sequences share this one descriptor, so a lock of either kind must be released
    // before the next one is taken.
    TESSEL_ASSERT(m_SurfaceDesc.lpSurface == NULL);
    INT nSurface = 0;
    if (!GetFXSurface(nSurface, dwFlags)) {
        return FALSE;
    }
    // DirectDraw requires the structure size to be filled in before the call.
    m_SurfaceDesc.dwSize = sizeof(m_SurfaceDesc);
    RECT rRect = rLock;
    if (!LockSurface(nSurface, &m_SurfaceDesc, &rRect)) {
        // A failed lock must leave NULL here, since the drawing calls take a non-NULL pointer as
        // proof of a lock.
        m_SurfaceDesc.lpSurface = NULL;
        return FALSE;
    }
    return TRUE;
}

// The OpenGL path needs no locked pointer and hands the cell the locked rectangle instead. On the
// DirectDraw path the cell writes straight into the locked memory, clipped to rClip.
BOOL CVidMode::FXRender(CVidCell* pCell, INT x, INT y, const RECT& rClip, BOOL bDemanded, DWORD dwFlags)
{
    if (Is3d()) {
        return pCell->FXRender3d(x, y, m_rLock, rClip, bDemanded, dwFlags | 0x40, FALSE);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, FX_NOT_LOCKED);
        return FALSE;
    }
    const POINT ptSource = { 0, 0 };
    const BOOL bResult = pCell->Render(m_SurfaceDesc.lpSurface, m_SurfaceDesc.lPitch, x, y, &rClip,
        static_cast<BYTE>(bDemanded), dwFlags, &ptSource);
    TESSEL_WARNING_MSG(bResult, RENDER_FAILED);
    return bResult;
}

// Like FXRender, but no clip rectangle reaches the cell on either path, and nTransVal is passed
// along.
BOOL CVidMode::FXRenderCell(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransVal)
{
    if (Is3d()) {
        return pCell->FXRenderScreen3d(x, y, m_rLock, dwFlags | 0x40, nTransVal, FALSE);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, FX_NOT_LOCKED);
        return FALSE;
    }
    const BOOL bResult
        = pCell->FXRender(m_SurfaceDesc.lpSurface, m_SurfaceDesc.lPitch, x, y, dwFlags, nTransVal);
    TESSEL_WARNING_MSG(bResult, RENDER_FAILED);
    return bResult;
}

// Draws on the OpenGL path alone, differing from FXRenderCell in the last argument. On the
// DirectDraw path it draws nothing, yet returns TRUE if the surface is locked, so the result does
// not tell whether pixels changed.
BOOL CVidMode::FXRenderCellOpenGL(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransVal)
{
    if (Is3d()) {
        return pCell->FXRenderScreen3d(x, y, m_rLock, dwFlags | 0x40, nTransVal, TRUE);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, FX_NOT_LOCKED);
        return FALSE;
    }
    return TRUE;
}

BOOL CVidMode::FXRenderParticle(CParticle* pParticle, const RECT& rClip, INT nDrawType, INT nSize)
{
    void* pSurface = m_SurfaceDesc.lpSurface;
    LONG lPitch = m_SurfaceDesc.lPitch;
    if (Is3d()) {
        SetFXStagingTextureState();
        pSurface = GetFXStagingBuffer();
        // The pitch is in bytes at 4 per pixel. With packed rows it follows the clip's width, 400
        // for a clip 100 wide, and so equals GetLockedSurfacePitch only if the clip is as wide as
        // the locked rectangle.
        lPitch = BackwardsCompatible3d() ? 1024 : (rClip.right - rClip.left) * 4;
        // The dots address the buffer from the clip's top-left, the streaks from (0, 0): the clip
        // is cut so that both stay inside the buffer.
        const POINT ptClip = { rClip.left, rClip.top };
        const RECT rFit = FitToFXStaging(FitToFXStaging(rClip, lPitch, ptClip), lPitch, POINT { 0, 0 });
        return pParticle->Render(pSurface, lPitch, CRect(rFit), nDrawType, nSize);
    } else if (pSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, FX_NOT_LOCKED);
        return FALSE;
    }
    return pParticle->Render(pSurface, lPitch, CRect(rClip), nDrawType, nSize);
}

BOOL CVidMode::FXDrawPoints(
    const POINT* pPoints, INT nPoints, const RECT& rClip, COLORREF rgbColor, BOOL bNoClip)
{
    void* pSurface = m_SurfaceDesc.lpSurface;
    LONG lPitch = m_SurfaceDesc.lPitch;
    if (Is3d()) {
        SetFXStagingTextureState();
        pSurface = GetFXStagingBuffer();
        lPitch = BackwardsCompatible3d() ? 1024 : (rClip.right - rClip.left) * 4;
        // Every point is clipped here, to the clip cut to the buffer.
        const RECT rFit = FitToFXStaging(rClip, lPitch, POINT { 0, 0 });
        // The caller's bNoClip is overridden on this path, because an unclipped point could be
        // written outside the staging buffer. The DirectDraw path below passes it on, and the
        // caller then answers for the points lying inside the locked area.
        return DrawPoints(pPoints, nPoints, pSurface, lPitch, rFit, rgbColor, FALSE);
    } else if (pSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, FX_NOT_LOCKED);
        return FALSE;
    }
    return DrawPoints(pPoints, nPoints, pSurface, lPitch, rClip, rgbColor, bNoClip);
}

BOOL CVidMode::FXRenderPolygon(
    CVidPoly* pPolygon, const RECT& rClip, DWORD dwColor, DWORD dwFlags, const POINT& ptOrigin, BOOL bFast)
{
    void* pSurface = m_SurfaceDesc.lpSurface;
    LONG lPitch = m_SurfaceDesc.lPitch;
    if (Is3d()) {
        SetFXStagingTextureState();
        pSurface = GetFXStagingBuffer();
        // Unlike the particle and point calls, the pitch here comes from the locked rectangle and
        // not from the clip, so FXLock must have set m_rLock first.
        lPitch = GetLockedSurfacePitch();
    } else if (pSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, FX_NOT_LOCKED);
        return FALSE;
    }
    // On the OpenGL path the fill addresses the buffer from the clip's top-left: the clip is cut
    // to the buffer.
    const CRect rPolyClip(Is3d() ? FitToFXStaging(rClip, lPitch, POINT { rClip.left, rClip.top }) : rClip);
    const CPoint ptPolyOrigin(ptOrigin);
    // bFast only selects the fill routine; both get the same target, clip, flags and origin.
    if (bFast) {
        return pPolygon->FillPoly(pSurface, lPitch, rPolyClip, dwColor, dwFlags, ptPolyOrigin);
    }
    return pPolygon->FillComplexPoly(pSurface, lPitch, rPolyClip, dwColor, dwFlags, ptPolyOrigin);
}

BOOL CVidMode::FXRenderText(
    CVidFont* pFont, const CString& sText, INT x, INT y, const RECT& rClip, DWORD dwFlags, BOOL bDemanded)
{
    // Text takes one of three routes: into the staging buffer, through the Windows font by surface
    // number, or as bitmap glyphs through the locked pointer.
    if (Is3d()) {
        return pFont->RenderFX3d(sText, static_cast<BYTE*>(GetLockedSurfacePtr()), GetLockedSurfacePitch(), x,
            y, &rClip, dwFlags, bDemanded);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, FX_TEXT_NOT_LOCKED);
        return FALSE;
    }
    // The flags must lead GetFXSurface to the surface that FXLock locked, since this route names
    // the surface by number and not by pointer.
    if (UsesWindowsFont(pFont)) {
        INT nSurface = 0;
        if (!GetFXSurface(nSurface, dwFlags)) {
            return FALSE;
        }
        return pFont->RenderWindowsFont(nSurface, sText, x, y, rClip, dwFlags, bDemanded);
    }
    return pFont->Render(sText, static_cast<BYTE*>(m_SurfaceDesc.lpSurface), m_SurfaceDesc.lPitch, x, y,
        &rClip, dwFlags, bDemanded);
}

BOOL CVidMode::FXUnlock(DWORD dwFlags, const RECT* pErase, const POINT& ptOrigin)
{
    // The fill knows mirroring by its own flags, so the picture's flags are translated first. They
    // affect the erase alone; without pErase the result goes unused.
    DWORD dwPolyFlags = 0;
    if (dwFlags & CVIDIMG_MIRROR_X) {
        dwPolyFlags |= CVIDPOLY_MIRROR;
    }
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        dwPolyFlags |= CVIDPOLY_BOTTOMUP;
    }
    if (pErase != NULL) {
        dwPolyFlags |= CVIDPOLY_STIPPLE3D;
    }
    const BOOL b3d = Is3d();
    if (!b3d) {
        TESSEL_ASSERT(m_SurfaceDesc.lpSurface != NULL);
    }
    if (pErase != NULL) {
        // The erase rectangle as a 4-vertex polygon, filled with the key as a checkerboard stipple
        // (never CVIDPOLY_SOLID): every other pixel becomes transparent.
        CVIDPOLY_VERTEX aVertices[4] = {
            { static_cast<WORD>(pErase->left), static_cast<WORD>(pErase->top) },
            { static_cast<WORD>(pErase->right), static_cast<WORD>(pErase->top) },
            { static_cast<WORD>(pErase->right), static_cast<WORD>(pErase->bottom) },
            { static_cast<WORD>(pErase->left), static_cast<WORD>(pErase->bottom) },
        };
        // The vertices are stored as WORD, so the rectangle's edges must lie in 0..65535: an edge
        // of -1 would turn into 65535.
        CVidPoly cPolygon;
        cPolygon.SetPoly(aVertices, static_cast<SHORT>(4));
        void* pSurface = b3d ? GetFXStagingBuffer() : m_SurfaceDesc.lpSurface;
        const LONG lPitch = b3d ? GetLockedSurfacePitch() : m_SurfaceDesc.lPitch;
        // On the OpenGL path the erase is cut to the buffer (an FX rectangle may be wider).
        const RECT rErase
            = b3d ? FitToFXStaging(*pErase, lPitch, POINT { pErase->left, pErase->top }) : *pErase;
        // The erase writes through the locked memory and so has to come before the unlock below.
        // The stippled pixels get the colour key, which FXBltToBack treats as transparent.
        cPolygon.FillComplexPoly(
            pSurface, lPitch, CRect(rErase), m_dwColorKey, dwPolyFlags, CPoint(ptOrigin));
    }
    // No DirectDraw surface was locked on this path; the picture stays in the staging buffer until
    // FXBltToBack draws it.
    if (b3d) {
        return TRUE;
    }
    // dwFlags must select the same surface as in FXLock, because the number is worked out anew and
    // not remembered.
    INT nSurface = 0;
    if (!GetFXSurface(nSurface, dwFlags)) {
        return FALSE;
    }
    UnLockSurface(nSurface, m_SurfaceDesc.lpSurface);
    // Marks the descriptor as free, which the next FXLock or BKLock asserts.
    m_SurfaceDesc.lpSurface = NULL;
    return TRUE;
}

BOOL CVidMode::FXBltToBack(
    const RECT& rFX, INT x, INT y, INT xHot, INT yHot, const RECT& rClip, DWORD dwFlags)
{
    // Last step of the FX sequence: puts the finished picture on the back buffer with its hot spot
    // at (x, y). FALSE means that there was no FX surface; the outcome of the blit itself is not
    // reported.
    const BOOL b3d = Is3d();
    LPDIRECTDRAWSURFACE pFX = NULL;
    if (!b3d) {
        pFX = GetFXSurfacePtr(dwFlags);
        if (pFX == NULL) {
            return FALSE;
        }
    }
    RECT rSource = rFX;
    LONG xHotSpot = xHot;
    LONG yHotSpot = yHot;
    if (dwFlags & CVIDIMG_MIRROR_X) {
        xHotSpot = (rSource.right - rSource.left) - xHotSpot;
    }
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        yHotSpot = (rSource.bottom - rSource.top) - yHotSpot;
    }
    LONG xDest = x - xHotSpot;
    LONG yDest = y - yHotSpot;
    if (b3d) {
        // The quad gets the unclipped source together with rClip. The locked rectangle supplies
        // the texture size, so m_rLock must still be the one from this picture's FXLock.
        DrawTexturedQuad(xDest, yDest, rSource, m_rLock.right - m_rLock.left, m_rLock.bottom - m_rLock.top,
            rClip, dwFlags | 1);
        return TRUE;
    }
    // Each axis is cut on its own, according to its own mirror flag. Both cuts must precede the
    // blits, which receive no clip rectangle.
    ClipAxis(yDest, rSource.top, rSource.bottom, rClip.top, rClip.bottom, (dwFlags & CVIDIMG_MIRROR_Y) != 0);
    ClipAxis(xDest, rSource.left, rSource.right, rClip.left, rClip.right, (dwFlags & CVIDIMG_MIRROR_X) != 0);
    DWORD dwDDFX = 0;
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        dwDDFX |= DDBLTFX_MIRRORUPDOWN;
    }
    if (dwFlags & CVIDIMG_MIRROR_X) {
        dwDDFX |= DDBLTFX_MIRRORLEFTRIGHT;
    }
    // A picture wholly outside the clip counts as success, since there is nothing to draw.
    if (rSource.top >= rSource.bottom || rSource.left >= rSource.right) {
        return TRUE;
    }
    LPDIRECTDRAWSURFACE pBack = SurfaceAt(0);
    if (dwDDFX == 0) {
        // The source colour key leaves out the pixels still holding the key from FXPrep or the
        // erase. Clipping has raised the position to at least the clip's left and top, so the
        // unsigned casts hold for a clip that does not start below 0.
        RetryBltFast(pBack, static_cast<DWORD>(xDest), static_cast<DWORD>(yDest), pFX, &rSource,
            DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT, FALSE);
    } else {
        // Source and destination have equal sizes, so Blt mirrors without scaling.
        RECT rDest = { xDest, yDest, xDest + (rSource.right - rSource.left),
            yDest + (rSource.bottom - rSource.top) };
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwDDFX = dwDDFX;
        RetryBlt(pBack, &rDest, pFX, &rSource, DDBLT_KEYSRC | DDBLT_DDFX | DDBLT_WAIT, &fx, FALSE);
    }
    return TRUE;
}

// ---- BK sequence ----------------------------------------------------------------------------------

BOOL CVidMode::BKLock(const RECT& rLock)
{
    // The BK calls draw on surface 0, the back buffer, in coordinates relative to this rectangle.
    // The OpenGL path has no locked pointer to make them relative, so its calls add the
    // rectangle's corner themselves.
    m_rLock = rLock;
    if (Is3d()) {
        return TRUE;
    }
    TESSEL_ASSERT(m_SurfaceDesc.lpSurface == NULL);
    m_SurfaceDesc.dwSize = sizeof(m_SurfaceDesc);
    RECT rRect = rLock;
    if (!LockSurface(0, &m_SurfaceDesc, &rRect)) {
        // Leaves the descriptor marked as unlocked, so that later BK drawing calls can refuse and
        // a new lock can be tried.
        m_SurfaceDesc.lpSurface = NULL;
        return FALSE;
    }
    return TRUE;
}

// Pairs with a successful BKLock. m_rLock keeps its value, but the pointer is reset so that
// drawing after this point is caught.
BOOL CVidMode::BKUnlock()
{
    if (Is3d()) {
        return TRUE;
    }
    TESSEL_ASSERT(m_SurfaceDesc.lpSurface != NULL);
    UnLockSurface(0, m_SurfaceDesc.lpSurface);
    m_SurfaceDesc.lpSurface = NULL;
    return TRUE;
}

BOOL CVidMode::BKRender(CVidCell* pCell, INT x, INT y, const RECT& rClip, BOOL bDemanded, DWORD dwFlags)
{
    BOOL bResult;
    if (Is3d()) {
        // The whole buffer is cleared because the extent of the cell is not worked out here.
        ClearPixelBuffer(GetFXStagingBuffer(), STAGING_WORDS);
        // Position and clip must move together: with the lock at (100, 50), a cell at (5, 7) is
        // drawn at (105, 57), and its clip shifts by the same amounts.
        const RECT rMoved = Offset(rClip, m_rLock.left, m_rLock.top);
        bResult = pCell->RenderBlocks3d(x + m_rLock.left, y + m_rLock.top, rMoved, bDemanded, dwFlags | 1);
    } else {
        TESSEL_ASSERT(m_SurfaceDesc.lpSurface != NULL);
        const POINT ptSource = { 0, 0 };
        bResult = pCell->Render(m_SurfaceDesc.lpSurface, m_SurfaceDesc.lPitch, x, y, &rClip,
            static_cast<BYTE>(bDemanded), dwFlags, &ptSource);
    }
    TESSEL_WARNING_MSG(bResult, RENDER_FAILED);
    return bResult;
}

BOOL CVidMode::BKRenderNoClip(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransVal)
{
    BOOL bResult;
    if (Is3d()) {
        const LONG nWidth = m_rLock.right - m_rLock.left;
        const LONG nHeight = m_rLock.bottom - m_rLock.top;
        // Clears just the rows of the locked rectangle, capped at the buffer's size, where
        // BKRender clears all 65536 words.
        ClearPixelBuffer(
            GetFXStagingBuffer(), StagingWords(BackwardsCompatible3d() ? nHeight * 256 : nWidth * nHeight));
        bResult = pCell->RenderScreen3d(x + m_rLock.left, y + m_rLock.top, dwFlags | 1, nTransVal);
    } else {
        TESSEL_ASSERT(m_SurfaceDesc.lpSurface != NULL);
        bResult = pCell->FXRender(m_SurfaceDesc.lpSurface, m_SurfaceDesc.lPitch, x, y, dwFlags, nTransVal);
    }
    TESSEL_WARNING_MSG(bResult, RENDER_FAILED);
    return bResult;
}

BOOL CVidMode::BKRenderParticle(CParticle* pParticle, const RECT& rClip, INT nDrawType, INT nSize)
{
    if (Is3d()) {
        // The clip stays relative to the lock here; the offset goes along as a separate argument
        // instead of being added first.
        const POINT ptOffset = { m_rLock.left, m_rLock.top };
        return pParticle->Render3d(rClip, ptOffset, nDrawType, nSize);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, BK_NOT_LOCKED);
        return FALSE;
    }
    return pParticle->Render(m_SurfaceDesc.lpSurface, m_SurfaceDesc.lPitch, CRect(rClip), nDrawType, nSize);
}

BOOL CVidMode::BKDrawPoints(
    const POINT* pPoints, INT nPoints, const RECT& rClip, COLORREF rgbColor, BOOL bNoClip)
{
    if (Is3d()) {
        // Only the clip is moved here. The points belong to the caller and are const, so the
        // corner is passed beside them.
        RECT rMoved = Offset(rClip, m_rLock.left, m_rLock.top);
        return DrawPoints3d(
            pPoints, nPoints, m_rLock.left, m_rLock.top, &rMoved, rgbColor, static_cast<BYTE>(bNoClip));
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, BK_NOT_LOCKED);
        return FALSE;
    }
    return DrawPoints(
        pPoints, nPoints, m_SurfaceDesc.lpSurface, m_SurfaceDesc.lPitch, rClip, rgbColor, bNoClip);
}

BOOL CVidMode::BKDrawEllipse(const POINT& ptCentre, const SIZE& axes, const RECT& rClip, COLORREF rgbColor)
{
    if (Is3d()) {
        // The 3D call takes pointers that are not const, so it gets local copies. The axes are
        // lengths and, unlike the centre and the clip, must not be moved.
        POINT ptMoved = { ptCentre.x + m_rLock.left, ptCentre.y + m_rLock.top };
        SIZE axesCopy = axes;
        RECT rMoved = Offset(rClip, m_rLock.left, m_rLock.top);
        return DrawEllipse3d(&ptMoved, &axesCopy, &rMoved, rgbColor);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, BK_NOT_LOCKED);
        return FALSE;
    }
    return DrawEllipseOnSurface(ptCentre, axes, &m_SurfaceDesc, &rClip, rgbColor);
}

BOOL CVidMode::BKDrawLine(INT x1, INT y1, INT x2, INT y2, const RECT& rClip, COLORREF rgbColor)
{
    if (Is3d()) {
        // Both end points and the clip shift by the lock's corner; moving only some of them would
        // cut the line in the wrong place.
        RECT rMoved = Offset(rClip, m_rLock.left, m_rLock.top);
        return DrawLine3d(
            x1 + m_rLock.left, y1 + m_rLock.top, x2 + m_rLock.left, y2 + m_rLock.top, &rMoved, rgbColor);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, BK_NOT_LOCKED);
        return FALSE;
    }
    return DrawLineOnSurface(x1, y1, x2, y2, &m_SurfaceDesc, rClip, rgbColor, FALSE);
}

BOOL CVidMode::BKRenderPolygon(
    CVidPoly* pPolygon, const RECT& rClip, DWORD dwColor, DWORD dwFlags, const POINT& ptOrigin)
{
    if (Is3d()) {
        // On this path the clip goes on as given, without the lock's corner, and ptOrigin is not
        // used; the DirectDraw fill below takes the origin and draws relative to the locked
        // pointer.
        return pPolygon->FillPoly3d(CRect(rClip), dwColor, dwFlags);
    }
    if (m_SurfaceDesc.lpSurface == NULL) {
        TESSEL_WARNING_MSG(m_SurfaceDesc.lpSurface != NULL, BK_NOT_LOCKED);
        return FALSE;
    }
    return pPolygon->FillPoly(
        m_SurfaceDesc.lpSurface, m_SurfaceDesc.lPitch, CRect(rClip), dwColor, dwFlags, CPoint(ptOrigin));
}

BOOL CVidMode::TextOut(
    CVidFont* pFont, const CString& sText, INT x, INT y, const RECT& rClip, DWORD dwFlags, BOOL bDemanded)
{
    // Positions are moved for the two routes that address the whole surface. The bitmap route at
    // the end keeps them as they are, because its pointer already starts at the locked rectangle.
    if (Is3d()) {
        const RECT rMoved = Offset(rClip, m_rLock.left, m_rLock.top);
        return pFont->Render3d(sText, x + m_rLock.left, y + m_rLock.top, &rMoved, dwFlags, bDemanded);
    }
    if (UsesWindowsFont(pFont)) {
        // The surface's device context covers the whole surface: lock-relative positions move.
        return pFont->RenderWindowsFont(0, sText, x + m_rLock.left, y + m_rLock.top,
            Offset(rClip, m_rLock.left, m_rLock.top), dwFlags, bDemanded);
    }
    return pFont->Render(sText, static_cast<BYTE*>(m_SurfaceDesc.lpSurface), m_SurfaceDesc.lPitch, x, y,
        &rClip, dwFlags, bDemanded);
}

// ---- helpers --------------------------------------------------------------------------------------

void* CVidMode::GetLockedSurfacePtr()
{
    // On the OpenGL path this works without a lock. On the DirectDraw path the pointer is good
    // only until the unlock, so callers must not keep it.
    if (Is3d()) {
        return GetFXStagingBuffer();
    }
    TESSEL_ASSERT(m_SurfaceDesc.lpSurface != NULL);
    return m_SurfaceDesc.lpSurface;
}

LONG CVidMode::GetLockedSurfacePitch()
{
    if (Is3d()) {
        // Bytes per row: a locked rectangle 100 pixels wide gives 400 with packed rows and 1024
        // with fixed ones.
        return BackwardsCompatible3d() ? 1024 : (m_rLock.right - m_rLock.left) * 4;
    }
    // A pitch of 0 tells the caller that nothing is locked.
    return (m_SurfaceDesc.lpSurface != NULL) ? m_SurfaceDesc.lPitch : 0;
}

INT CVidMode::ClearPixelBuffer(DWORD* pBuffer, INT nWords)
{
    // nWords counts 4-byte pixels, so 2048 words clear 8192 bytes. A NULL buffer or a count of 0
    // or less is skipped; testing the sign before the cast matters, as a negative count would
    // become a huge size_t.
    if (pBuffer != NULL && nWords > 0) {
        std::memset(pBuffer, 0, static_cast<size_t>(nWords) * sizeof(DWORD));
    }
    return 0;
}
