// The tile image's drawing forms, the near-black fill, the copy from the FX surface and the
// 16-bit writers. The 24- and 32-bit writers are in CVidTile_Render24.cpp.
#include "CVidTile.h"

#include <algorithm>
#include <cstring>

#include "CResTile.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"

namespace {

CVidMode* CurrentMode()
{
    return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

// Without the application object the depth is 0, which matches none of the writers, so a draw ends
// with FALSE.
INT CurrentDepth()
{
    return g_pTessel != nullptr ? g_pTessel->cVideo.GetBitsPerPixels() : 0;
}

BOOL ShuttingDown()
{
    return g_pTessel != nullptr && g_pTessel->m_bShutDown;
}

// Reversed edges count as empty too, which matters because clipping a rectangle that lies wholly
// outside leaves its edges crossed.
BOOL IsEmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Without a current mode the key is 0. The 16-bit writers keep only the low word.
DWORD ColorKey()
{
    CVidMode* pMode = CurrentMode();
    return pMode != nullptr ? pMode->m_dwColorKey : 0;
}

// rClip cut to the surface's own rectangle: the layer refuses a lock or copy that leaves the
// surface, and no pixel outside it can be drawn anyway.
RECT ClipToSurface(LPDIRECTDRAWSURFACE pSurface, const RECT& rClip)
{
    // With a 640-wide surface, -10 to 700 becomes 0 to 640, while 700 to 800 becomes 700 to 640,
    // which IsEmptyRect reports as empty. If the surface cannot be described, the clip comes back
    // unchanged.
    RECT r = rClip;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (pSurface != nullptr && pSurface->GetSurfaceDesc(&desc) == DD_OK) {
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, static_cast<LONG>(desc.dwWidth));
        r.bottom = std::min<LONG>(r.bottom, static_cast<LONG>(desc.dwHeight));
    }
    return r;
}

// Locks rLock of pSurface: tried again while the surface is busy, and after the mode restored
// its surfaces when it was lost. FALSE for any other failure.
BOOL LockTarget(LPDIRECTDRAWSURFACE pSurface, RECT rLock, DDSURFACEDESC& desc)
{
    for (;;) {
        // Prepared anew for each try, because a failed Lock may leave the structure changed and
        // DirectDraw checks dwSize.
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        // With a rectangle given, lpSurface points to the first pixel of that rectangle, so the
        // writers add no offset of their own.
        const HRESULT hr = pSurface->Lock(&rLock, &desc, DDLOCK_WAIT, NULL);
        if (hr == DD_OK) {
            return TRUE;
        }
        if (hr == DDERR_SURFACELOST) {
            CVidMode* pMode = CurrentMode();
            if (pMode != nullptr) {
                pMode->RestoreSurfaces();
            }
            continue;
        }
        if (hr != DDERR_SURFACEBUSY) {
            return FALSE;
        }
    }
}

// A Blt or BltFast through the software blitter, repeated while the surface is lost or still
// drawing and the application is not quitting; every result goes through CheckResults.
template <class F> HRESULT Retry(F call)
{
    CVidMode* pMode = CurrentMode();
    HRESULT hr;
    // The call is made at least once, even while quitting; shutting down only ends the repeats,
    // which could otherwise go on for as long as the surface stays lost.
    do {
        hr = call();
        if (pMode != nullptr) {
            pMode->CheckResults(hr);
        }
    } while ((hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING) && !ShuttingDown());
    return hr;
}

// Where the tile lies in the clipped destination, and how the source pointers start.
struct SClip {
    RECT rDest; // the drawn rectangle on the surface
    LONG nSrcOffset; // bytes from the tile's first pixel to the first drawn one
    LONG nSkip; // bytes skipped after each drawn row (the columns cut off)
    CSize size; // drawn width and height
};

// Example with s = 64, the tile at (-10, -4) and a clip starting at (0, 0): nLeft is 10 and nTop
// is 4, so nSrcOffset is 4 * 64 + 10 = 266, the size is 54 by 60 and nSkip is 10. FALSE means no
// pixel is visible, and c is then left unset.
BOOL ClipTile(INT x, INT y, LONG s, const RECT& rClip, SClip& c)
{
    RECT r = { x, y, static_cast<LONG>(x) + s, static_cast<LONG>(y) + s };
    LONG nTop = 0;
    LONG nLeft = 0;
    if (r.top < rClip.top) {
        nTop = rClip.top - r.top;
        r.top = rClip.top;
    }
    if (r.bottom > rClip.bottom) {
        r.bottom = rClip.bottom;
    }
    if (r.left < rClip.left) {
        nLeft = rClip.left - r.left;
        r.left = rClip.left;
    }
    if (r.right > rClip.right) {
        r.right = rClip.right;
    }
    if (IsEmptyRect(r)) {
        return FALSE;
    }
    c.rDest = r;
    c.nSrcOffset = nTop * s + nLeft;
    c.size = CSize(r.right - r.left, r.bottom - r.top);
    // Drawn width plus nSkip is again the full tile width, the step from one source row to the
    // next.
    c.nSkip = s - c.size.cx;
    return TRUE;
}

// The kind decides what the second tile is for: nothing in the plain form, a mask in the stencil
// form, a second picture with its own palette in the blend form.
enum ETileKind { TILE_PLAIN, TILE_STENCIL, TILE_BLEND };

// Releases the tiles a draw demanded.
struct CDemands {
    // Filled in right after each Demand, so that every later return gives the tile back. Slots
    // still null are skipped.
    CResTile* apRes[2] = { nullptr, nullptr };
    ~CDemands()
    {
        for (CResTile* p : apRes) {
            if (p != nullptr) {
                p->Release();
            }
        }
    }
};

} // namespace

CVidTile::CVidTile()
    : m_pTileRes(nullptr)
    , m_pTileRes2(nullptr)
{
}

// Only stores the pointer, with no Demand. Each draw demands the resource for its own duration.
CVidTile::CVidTile(CResTile* pRes)
    : m_pTileRes(pRes)
    , m_pTileRes2(nullptr)
{
}

CVidTile::~CVidTile() = default;

// Converts the resource's 256 colours into the shared table m_realizedPalette, in the pixel format
// of the given depth. Another tile's draw overwrites that table, so this must run right before the
// writer that reads it.
void CVidTile::RealizeTilePalette(INT nBits, DWORD dwFlags)
{
    m_cPalette.SetPalette(
        reinterpret_cast<RGBQUAD*>(m_pTileRes->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
    m_cPalette.Realize(
        CVidImage::m_realizedPalette, nBits, dwFlags | CVIDPALETTE_KEY_IF_GREEN, this, 255, FALSE);
}

// The own palette goes to m_realizedPalette and the other tile's to m_realizedPalette2, so the
// blend writer can look up both pictures side by side. The second passes through a local palette
// object, leaving m_cPalette with this tile's colours.
void CVidTile::RealizeBlendPalettes(CResTile* pOther, INT nBits, DWORD dwFlags)
{
    RealizeTilePalette(nBits, dwFlags);
    CVidPalette other(CVidPalette::TYPE_RESOURCE);
    other.SetPalette(reinterpret_cast<RGBQUAD*>(pOther->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
    other.Realize(CVidImage::m_realizedPalette2, nBits, dwFlags | CVIDPALETTE_KEY_IF_GREEN, this, 255, FALSE);
}

namespace {

// The three direct forms: demand, clip, lock, realize, write, unlock, release.
BOOL DrawDirect(CVidTile& tile, ETileKind eKind, LPDIRECTDRAWSURFACE pSurface, INT x, INT y,
    const RECT& rClipIn, CResTile* pSecond, BYTE nBlend, DWORD dwFlags)
{
    TESSEL_ASSERT(pSurface != NULL);
    // The assertion above only reports; this test is what turns a missing surface, missing tile or
    // empty clip into a FALSE result.
    if (pSurface == NULL || tile.m_pTileRes == nullptr || IsEmptyRect(rClipIn)) {
        return FALSE;
    }
    if (eKind != TILE_PLAIN && pSecond == nullptr) {
        return FALSE;
    }
    const LONG s = CResTile::GetTileSize();
    SClip c;
    // Clipping comes before any Demand, so a tile that is out of view costs no resource access.
    if (!ClipTile(x, y, s, ClipToSurface(pSurface, rClipIn), c)) {
        return FALSE;
    }

    CDemands demands;
    CResTile* pRes = tile.m_pTileRes;
    pRes->Demand();
    demands.apRes[0] = pRes;
    if (pSecond != nullptr) {
        pSecond->Demand();
        demands.apRes[1] = pSecond;
    }
    const BYTE* pPixels = pRes->GetPixels();
    const BYTE* pSecondPixels = pSecond != nullptr ? pSecond->GetPixels() : nullptr;
    // For a blend, missing pixels get no assertion, only the FALSE return below.
    if (eKind != TILE_BLEND) {
        TESSEL_ASSERT_MSG(pPixels != nullptr, "Tile data accessed when not loaded");
        if (eKind == TILE_STENCIL) {
            TESSEL_ASSERT_MSG(pSecondPixels != nullptr, "Tile stencil data accessed when not loaded");
            CResTile* pResStencil = pSecond;
            TESSEL_WARNING_MSG(pRes->GetTileSize() == pResStencil->GetTileSize(),
                "Tile stencil is not the same size as the tile.");
        }
    }
    if (pPixels == nullptr || (eKind != TILE_PLAIN && pSecondPixels == nullptr)) {
        return FALSE;
    }
    // One offset serves both pointers because the second tile is read with the same geometry,
    // pixel for pixel. In the example at ClipTile both start at byte 266.
    pPixels += c.nSrcOffset;
    if (pSecondPixels != nullptr) {
        pSecondPixels += c.nSrcOffset;
    }

    DDSURFACEDESC desc;
    // Only the visible rectangle is locked. From here to the Unlock there must be no early return,
    // or the surface would stay locked.
    if (!LockTarget(pSurface, c.rDest, desc)) {
        return FALSE;
    }
    const INT nBits = CurrentDepth();
    // The blend form is left out because it needs two palettes: RenderBlendTile16 realizes both
    // itself through RealizeBlendPalettes.
    if (eKind != TILE_BLEND && (nBits == 16 || nBits == 24 || nBits == 32)) {
        tile.RealizeTilePalette(nBits, dwFlags);
    }
    BOOL bResult = FALSE;
    void* pDest = desc.lpSurface;
    const LONG lPitch = desc.lPitch;
    switch (eKind) {
    case TILE_PLAIN:
        // Any other depth gives FALSE here rather than returning, so the surface is still unlocked
        // below.
        bResult = nBits == 16 ? tile.RenderTile16(pDest, lPitch, pPixels, c.size, c.nSkip, dwFlags)
            : nBits == 24     ? tile.Render24(pDest, lPitch, pPixels, c.size, c.nSkip, dwFlags)
            : nBits == 32     ? tile.Render32(pDest, lPitch, pPixels, c.size, c.nSkip, dwFlags)
                              : FALSE;
        break;
    case TILE_STENCIL:
        bResult = nBits == 16
            ? tile.RenderStencilTile16(pDest, lPitch, pPixels, pSecondPixels, c.size, c.nSkip, dwFlags)
            : nBits == 24
            ? tile.RenderStencil24(pDest, lPitch, pPixels, pSecondPixels, c.size, c.nSkip, dwFlags)
            : nBits == 32
            ? tile.RenderStencil32(pDest, lPitch, pPixels, pSecondPixels, c.size, c.nSkip, dwFlags)
            : FALSE;
        break;
    case TILE_BLEND:
        bResult = nBits == 16 ? tile.RenderBlendTile16(
                      pDest, lPitch, pPixels, pSecondPixels, pSecond, nBlend, c.size, c.nSkip, dwFlags)
            : nBits == 24 ? tile.RenderBlend24(
                  pDest, lPitch, pPixels, pSecondPixels, pSecond, nBlend, c.size, c.nSkip, dwFlags)
            : nBits == 32 ? tile.RenderBlend32(
                  pDest, lPitch, pPixels, pSecondPixels, pSecond, nBlend, c.size, c.nSkip, dwFlags)
                          : FALSE;
        break;
    }
    // Unlocked whether or not the writer succeeded; the demanded tiles are released after this,
    // when demands goes out of scope.
    pSurface->Unlock(desc.lpSurface);
    return bResult;
}

} // namespace

BOOL CVidTile::RenderToSurface(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rClip, DWORD dwFlags)
{
    return DrawDirect(*this, TILE_PLAIN, pSurface, x, y, rClip, nullptr, 0, dwFlags);
}

BOOL CVidTile::RenderStenciled(
    LPDIRECTDRAWSURFACE pSurface, INT x, INT y, CResTile* pStencil, const RECT& rClip, DWORD dwFlags)
{
    return DrawDirect(*this, TILE_STENCIL, pSurface, x, y, rClip, pStencil, 0, dwFlags);
}

BOOL CVidTile::RenderBlended(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rClip, CResTile* pOther,
    BYTE nBlend, DWORD dwFlags)
{
    return DrawDirect(*this, TILE_BLEND, pSurface, x, y, rClip, pOther, nBlend, dwFlags);
}

// Unlike the direct forms, this writes the whole tile to the mode's FX surface and then copies the
// visible part to the target with BltFromFX. That detour lets the copy leave out key-coloured
// pixels, which a direct write would put on the target.
BOOL CVidTile::Render(INT nSurface, INT x, INT y, const RECT& rClipIn, DWORD dwFlags)
{
    CVidMode* pMode = CurrentMode();
    INT nFx = 0;
    if (pMode == nullptr || m_pTileRes == nullptr || !pMode->GetFXSurface(nFx, dwFlags)) {
        return FALSE;
    }
    // The sign is tested before the cast, since a negative index would turn into a large DWORD.
    const BOOL bValidSurface = nSurface >= 0 && static_cast<DWORD>(nSurface) < pMode->m_nSurfaces
        && pMode->pSurfaces[nSurface] != NULL;
    if (!bValidSurface) {
        AssertionFailed(
            __LINE__, __FILE__, "g_pTessel->GetCurrentVideoMode()->pSurfaces[nSurface] != NULL", nullptr);
        return FALSE;
    }
    LPDIRECTDRAWSURFACE pTarget = pMode->pSurfaces[nSurface];
    const RECT rClip = ClipToSurface(pTarget, rClipIn);
    const LONG s = CResTile::GetTileSize();
    RECT rVisible;
    // rVisible is in tile coordinates. With s = 64 and a clip from 0 to 640, x = -10 gives columns
    // 10 to 64 and x = 600 gives columns 0 to 40.
    rVisible.left = x < rClip.left ? rClip.left - x : 0;
    rVisible.top = y < rClip.top ? rClip.top - y : 0;
    rVisible.right = rClip.right < x + s ? rClip.right - x : s;
    rVisible.bottom = rClip.bottom < y + s ? rClip.bottom - y : s;
    if (IsEmptyRect(rVisible)) {
        return FALSE;
    }

    CDemands demands;
    m_pTileRes->Demand();
    demands.apRes[0] = m_pTileRes;
    const BYTE* pPixels = m_pTileRes->GetPixels();
    TESSEL_ASSERT_MSG(pPixels != nullptr, "Tile data accessed when not loaded");
    if (pPixels == nullptr) {
        return FALSE;
    }
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    // The full tile is written, with no skip, because clipping is left to the copy.
    const RECT rFx = { 0, 0, s, s };
    if (!pMode->LockSurface(nFx, &desc, &rFx)) {
        return FALSE;
    }
    const INT nBits = CurrentDepth();
    BOOL bResult = FALSE;
    if (nBits == 16 || nBits == 24 || nBits == 32) {
        RealizeTilePalette(nBits, dwFlags);
        const CSize size(s, s);
        bResult = nBits == 16 ? RenderTile16(desc.lpSurface, desc.lPitch, pPixels, size, 0, dwFlags)
            : nBits == 24     ? Render24(desc.lpSurface, desc.lPitch, pPixels, size, 0, dwFlags)
                              : Render32(desc.lpSurface, desc.lPitch, pPixels, size, 0, dwFlags);
    }
    // Has to come before BltFromFX, which reads the same surface.
    pMode->UnLockSurface(nFx, desc.lpSurface);
    if (bResult) {
        // The target corner has to match the corner of rVisible: for x = -10 and a clip starting
        // at 0, column 10 of the tile lands at 0. Nothing is copied when the writer failed, as the
        // FX surface would not hold this tile.
        BltFromFX(pTarget, std::max<LONG>(x, rClip.left), std::max<LONG>(y, rClip.top), rVisible, dwFlags);
    }
    return bResult;
}

// TRUE is the answer on every path, also when there is no surface or nothing is visible, so it
// does not tell that pixels were filled.
BOOL CVidTile::RenderDark(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, INT nSize, const RECT& rClipIn)
{
    CVidMode* pMode = CurrentMode();
    if (pSurface == NULL || pMode == nullptr || g_pTessel == nullptr) {
        return TRUE;
    }
    const RECT rClip = ClipToSurface(pSurface, rClipIn);
    RECT r;
    r.left = std::max<LONG>(x, rClip.left);
    r.top = std::max<LONG>(y, rClip.top);
    r.right = std::min<LONG>(static_cast<LONG>(x) + nSize, rClip.right);
    r.bottom = std::min<LONG>(static_cast<LONG>(y) + nSize, rClip.bottom);
    if (IsEmptyRect(r)) {
        return TRUE;
    }
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    // The fill colour takes the brightness and contrast setting first and is then converted to the
    // surface's pixel format, which is what a colour fill expects.
    fx.dwFillColor = pMode->ConvertToSurfaceRGB(pMode->ApplyBrightnessContrast(RGB(3, 1, 3)));
    Retry([&] {
        // A colour fill reads no source, hence the two NULLs. The rectangle was already cut to the
        // surface above.
        return g_pTessel->cVideo.cSoftBlt.Blt(pSurface, &r, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    });
    return TRUE;
}

// Asks for the FX surface again instead of being handed it, so dwFlags must be those that the tile
// was written with. The result is TRUE on every path and says nothing about the copy.
BOOL CVidTile::BltFromFX(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rSrcIn, DWORD dwFlags)
{
    CVidMode* pMode = CurrentMode();
    INT nFx = -1;
    if (pMode == nullptr || !pMode->GetFXSurface(nFx, dwFlags)) {
        nFx = -1;
    }
    const INT nFxSurface = nFx;
    TESSEL_ASSERT(nFxSurface != -1);
    // The index is checked here because pSurfaces is read with it next; a failed GetFXSurface
    // arrives as -1.
    if (nFx == -1 || pSurface == NULL || static_cast<DWORD>(nFx) >= pMode->m_nSurfaces) {
        return TRUE;
    }
    LPDIRECTDRAWSURFACE pFx = pMode->pSurfaces[nFx];
    RECT rSrc = rSrcIn;
    // With CVIDTILE_KEYED, pixels of the key colour in the FX surface leave the target as it was;
    // otherwise the rectangle is copied whole.
    const DWORD dwTrans
        = (dwFlags & CVIDTILE_KEYED) ? (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) : DDBLTFAST_WAIT;
    Retry([&] { return g_pTessel->cVideo.cSoftBlt.BltFast(pSurface, x, y, pFx, &rSrc, dwTrans); });
    return TRUE;
}

// ---- 16-bit writers ---------------------------------------------------------------------------------

BOOL CVidTile::RenderTile16(
    void* pDest, LONG lPitch, const BYTE* pPixels, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    // Only the low byte of each size counts, so the writer handles 0 to 255 pixels each way; a
    // size of 256 would come out as 0.
    const LONG w = size.cx & 0xFF;
    const LONG h = size.cy & 0xFF;
    const DWORD* pal = CVidImage::m_realizedPalette;
    const WORD wKey = static_cast<WORD>(ColorKey());
    BYTE* pRow = static_cast<BYTE*>(pDest);
    const BOOL bDither = (dwFlags & CVIDTILE_DITHER) != 0;
    for (LONG row = 0; row < h; row++) {
        WORD* d = reinterpret_cast<WORD*>(pRow);
        if (!bDither) {
            for (LONG col = 0; col < w; col++) {
                // The table already holds pixels in the surface's format, so a lookup and a cut to
                // 16 bits is the whole conversion.
                d[col] = static_cast<WORD>(pal[pPixels[col]]);
            }
        } else {
            // The key falls on the odd columns of even rows and the even columns of odd rows:
            // the drawn columns have the row's parity, each set written in its own pass.
            const LONG nDrawn = row & 1;
            // With w = 4, row 0 draws columns 0 and 2 and puts the key in 1 and 3, while row 1
            // does the reverse.
            for (LONG col = nDrawn; col < w; col += 2) {
                d[col] = static_cast<WORD>(pal[pPixels[col]]);
            }
            for (LONG col = nDrawn ^ 1; col < w; col += 2) {
                d[col] = wKey;
            }
        }
        // w + nSkip is the full tile width, as in 54 + 10 = 64. The pitch is in bytes, which is
        // why pRow is a byte pointer and only d counts pixels.
        pPixels += w + nSkip;
        pRow += lPitch;
    }
    return TRUE;
}

// Half of the pixels, in a checkerboard, always show the tile; the stencil decides only about the
// other half. Where it is 0 the result is a half-open pattern of tile and key, and elsewhere the
// tile is solid. The palette must have been realized by the caller.
BOOL CVidTile::RenderStencilTile16(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pStencil,
    const CSize& size, LONG nSkip, DWORD /*dwFlags*/)
{
    const LONG w = size.cx & 0xFF;
    const LONG h = size.cy & 0xFF;
    // The width tested is the drawn one, after clipping.
    if (w & 1) {
        TESSEL_WARNING_MSG(FALSE, "Odd width CVidTiles not supported.");
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const WORD wKey = static_cast<WORD>(ColorKey());
    BYTE* pRow = static_cast<BYTE*>(pDest);
    for (LONG row = 0; row < h; row++) {
        WORD* d = reinterpret_cast<WORD*>(pRow);
        const LONG nDrawn = row & 1;
        for (LONG col = nDrawn; col < w; col += 2) {
            d[col] = static_cast<WORD>(pal[pPixels[col]]);
        }
        for (LONG col = nDrawn ^ 1; col < w; col += 2) {
            // Any stencil value other than 0 counts as set; its size makes no difference.
            d[col] = pStencil[col] == 0 ? wKey : static_cast<WORD>(pal[pPixels[col]]);
        }
        pPixels += w + nSkip;
        // The stencil advances in step with the pixels, so both need rows of the same length.
        pStencil += w + nSkip;
        pRow += lPitch;
    }
    return TRUE;
}

// Mixes the two tiles channel by channel through the lookup table m_pTransTable. It realizes both
// palettes itself, so it needs no preparation by the caller beyond loaded pixels.
BOOL CVidTile::RenderBlendTile16(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pOtherPixels,
    CResTile* pOther, BYTE nBlend, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    // The table is built on first need. It is loaded again further down because InitTransTable may
    // just have set it.
    if (CVidImage::m_pTransTable.load() == nullptr && !CVidImage::InitTransTable()) {
        return FALSE;
    }
    CVidMode* pMode = CurrentMode();
    // Checked before RealizeBlendPalettes, which passes both palettes on without a test of its
    // own.
    if (pMode == nullptr || m_pTileRes == nullptr || pOther == nullptr || m_pTileRes->GetPalette() == nullptr
        || pOther->GetPalette() == nullptr) {
        return FALSE;
    }
    const BYTE* pTable = CVidImage::m_pTransTable.load();
    // Reduces 0 to 255 to the 32 steps of the table: 128 gives 16 and 255 gives 31.
    const DWORD i = nBlend >> 3;
    RealizeBlendPalettes(pOther, 16, dwFlags);
    const INT aShift[3] = { pMode->m_nRShift, pMode->m_nGShift, pMode->m_nBShift };
    // A channel of 5 bits gives the mask 31 and one of 6 bits gives 63, so layouts with either
    // width work from the mode's own values.
    const DWORD aMask[3]
        = { (1u << pMode->m_nRBits) - 1, (1u << pMode->m_nGBits) - 1, (1u << pMode->m_nBBits) - 1 };
    const LONG w = size.cx & 0xFF;
    const LONG h = size.cy & 0xFF;
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD* pal2 = CVidImage::m_realizedPalette2;
    BYTE* pRow = static_cast<BYTE*>(pDest);
    for (LONG row = 0; row < h; row++) {
        WORD* d = reinterpret_cast<WORD*>(pRow);
        for (LONG col = 0; col < w; col++) {
            const DWORD c = pal[pPixels[col]];
            const DWORD o = pal2[pOtherPixels[col]];
            DWORD v = 0;
            for (int k = 0; k < 3; k++) {
                const DWORD a = (c >> aShift[k]) & aMask[k];
                const DWORD b = (o >> aShift[k]) & aMask[k];
                // The index packs a above bit 11, b in bits 5 to 10 and the step i in bits 0 to 4.
                // With a = 20, b = 10 and i = 16 it is 40960 + 320 + 16 = 41296. b must stay below
                // 64 so as not to run into a, and two 6-bit channels reach index 131071. The entry
                // is shifted back to the place its channel came from.
                v |= static_cast<DWORD>(pTable[(a << 11) + (b << 5) + i]) << aShift[k];
            }
            d[col] = static_cast<WORD>(v);
        }
        pPixels += w + nSkip;
        pOtherPixels += w + nSkip;
        pRow += lPitch;
    }
    return TRUE;
}
