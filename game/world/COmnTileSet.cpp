// COmnTileSet: one tile layer of an area and the drawing of its tiles.
#include "COmnTileSet.h"

#include <cstring>

#include "COmnVRamPool.h"
#include "CResVRamTile.h"
#include "CTessel.h"
#include "CVidImage.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "gl/GLTable.h"
#include "win32/Kernel.h"

namespace {

// A tile index has 14 bits in a locator, so no tile set holds more tiles than this; a larger
// count in a tile-set header is not believed.
constexpr DWORD MAX_TILES_PER_SET = 0x4000;
// This is the same value COmnara uses for a tile set it could not find; CountTiles turns it into a
// count of 0.
constexpr DWORD NO_LOCATOR = 0xFFFFFFFF;
constexpr LONG TILE = 64;

// The result lies between 0 and MAX_TILES_PER_SET, so a header that claims 20000 tiles gives
// 16384. Load sizes its pointer array with it.
DWORD CountTiles(DWORD nLocator, const CResRef& name)
{
    if (g_pTessel == nullptr || nLocator == NO_LOCATOR) {
        return 0;
    }
    const DWORD n = g_pTessel->cDimm.GetNumTiles(nLocator, name, CResTile::TILE_RES_TYPE);
    return n > MAX_TILES_PER_SET ? MAX_TILES_PER_SET : n;
}

// Gives null for a missing mode, a missing surface table or an index outside 0 to m_nSurfaces - 1.
// A result that is not null therefore also proves that pVidMode is not null, which RenderBlackTile
// relies on.
LPDIRECTDRAWSURFACE SurfaceOf(CVidMode* pVidMode, INT nSurface)
{
    if (pVidMode == nullptr || pVidMode->pSurfaces == nullptr || nSurface < 0
        || static_cast<DWORD>(nSurface) >= pVidMode->m_nSurfaces) {
        return nullptr;
    }
    return pVidMode->pSurfaces[nSurface];
}

// True for the two results after which the same blit is repeated: the surface memory was lost, or
// the blitter was still busy. Any other error ends the loops in BltTile and RenderBlackTile.
BOOL MustRetry(HRESULT hr)
{
    return hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING;
}

BOOL OnOpenGL()
{
    return g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
}

CVidMode* ActiveMode()
{
    return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

// The fog key of a square nobody has explored: every quarter black.
const BYTE UNEXPLORED_KEY[4] = { 0x0F, 0x0F, 0x0F, 0x0F };

// The 256 x 256 work image of texture 2.
constexpr GLsizei WORK_TEXTURE_SIZE = 256;

} // namespace

COmnTileSet::COmnTileSet(COmnVRamPool* pPool)
    : rgbTint(0xFFFFFF)
    , pVRamPool(pPool)
    , pTiles(nullptr)
    , nTiles(0)
{
}

COmnTileSet::~COmnTileSet()
{
    Free(FALSE);
}

// An index outside the set, an unloaded set and an entry already emptied by Free all come back as
// null, so callers test the pointer instead of the index. The pool's FreeSlot also comes through
// here while Free is running.
CResVRamTile* COmnTileSet::GetTile(INT nTile) const
{
    if (pTiles == nullptr || nTile < 0 || nTile >= nTiles) {
        return nullptr;
    }
    return pTiles[nTile];
}

// Replaces whatever the set held. FALSE leaves it empty, with pTiles null and nTiles 0.
BOOL COmnTileSet::Load(DWORD locator, CResRef name, DWORD locator2, CResRef name2)
{
    Free(FALSE);
    // A second locator of 0 means no pairing. Any other value does, even the one for "not found",
    // which counts as 0 tiles and so leaves the set empty.
    const BOOL bSecondary = locator2 != 0;
    // With a pairing the second set alone decides how many tiles are built, so each tile built has
    // a partner.
    const DWORD nCount = bSecondary ? CountTiles(locator2, name2) : CountTiles(locator, name);
    if (nCount < 1) {
        return FALSE;
    }
    pTiles = new CResVRamTile*[nCount];
    nTiles = static_cast<INT>(nCount);
    for (DWORD i = 0; i < nCount; i++) {
        CResVRamTile* pTile = new CResVRamTile();
        // The tiles of a set have consecutive locators: tile 5 is locator + 5, and its partner is
        // locator2 + 5.
        pTile->SetID(locator + i, FALSE);
        pTile->SetResRef(name, FALSE);
        if (bSecondary) {
            pTile->pSecondary = new CResTile();
            pTile->SetID(locator2 + i, TRUE);
            pTile->SetResRef(name2, TRUE);
        }
        pTiles[i] = pTile;
    }
    return TRUE;
}

void COmnTileSet::FreeTiles()
{
    Free(TRUE);
}

// Safe to repeat on an empty set: the loop does not run and deleting a null array does nothing.
// With bPause the thread sleeps for a moment after every FREE_PAUSE_TILES tiles, so that freeing a
// large set does not hold the processor in one stretch.
void COmnTileSet::Free(BOOL bPause)
{
    for (INT i = 0; i < nTiles; i++) {
        CResVRamTile* pTile = pTiles[i];
        if (pTile != nullptr) {
            // The slot goes back while the tile still exists, because FreeSlot looks the tile up
            // through this set and writes -1 into its nVRamSlot.
            if (pVRamPool != nullptr && pTile->nVRamSlot != -1) {
                pVRamPool->FreeSlot(pTile->nVRamSlot);
            }
            if (pTile->pSecondary != nullptr) {
                pTile->pSecondary->Dump(TRUE);
            }
            pTile->Dump(TRUE);
            delete pTile;
            // Cleared at once, so that GetTile gives null and not a deleted tile for the rest of
            // the loop, pauses included.
            pTiles[i] = nullptr;
        }
        if (bPause && i % FREE_PAUSE_TILES == FREE_PAUSE_TILES - 1) {
            SleepEx(FREE_PAUSE_MS, FALSE);
        }
    }
    delete[] pTiles;
    pTiles = nullptr;
    nTiles = 0;
}

// Counts one more user of the tile's VRAM copy and returns the new count: 1 for a fresh slot, 2
// for a second user. It returns 0 when the pool is full, in which case the tile is drawn through
// the scratch surface or texture, and -1 without a pool or tile. Each successful call needs its
// own ReleaseVRam.
INT COmnTileSet::AcquireVRam(INT nTile)
{
    CResVRamTile* pTile = GetTile(nTile);
    if (pVRamPool == nullptr || pTile == nullptr) {
        return -1;
    }
    if (pTile->nVRamSlot == -1) {
        const INT nSlot = pVRamPool->AllocSlot(this, nTile);
        // AllocSlot has already stored the slot number in the tile. The slot may still hold the
        // picture of its previous tile, so the copy must count as stale until the next draw fills
        // it.
        pTile->bFlags &= static_cast<BYTE>(~CResVRamTile::VRAM_VALID);
        const COmnVRamPool::SSlot* pSlot = pVRamPool->GetSlot(nSlot);
        return pSlot != nullptr ? pSlot->nUsage : 0;
    }
    // GetSlot hands out const entries; the cast is needed because the usage count is kept in the
    // pool's own entry.
    COmnVRamPool::SSlot* pSlot = const_cast<COmnVRamPool::SSlot*>(pVRamPool->GetSlot(pTile->nVRamSlot));
    if (pSlot == nullptr) {
        return -1;
    }
    return ++pSlot->nUsage;
}

// Returns the users left, 0 when the last one went and the slot was given back, or -1 when the
// tile held no slot. FreeSlot also resets the tile's nVRamSlot, so a further release returns -1
// and cannot free a slot that now belongs to another tile.
INT COmnTileSet::ReleaseVRam(INT nTile)
{
    CResVRamTile* pTile = GetTile(nTile);
    if (pVRamPool == nullptr || pTile == nullptr || pTile->nVRamSlot == -1) {
        return -1;
    }
    COmnVRamPool::SSlot* pSlot = const_cast<COmnVRamPool::SSlot*>(pVRamPool->GetSlot(pTile->nVRamSlot));
    if (pSlot == nullptr) {
        return -1;
    }
    pSlot->nUsage--;
    if (pSlot->nUsage <= 0) {
        pVRamPool->FreeSlot(pTile->nVRamSlot);
        return 0;
    }
    return pSlot->nUsage;
}

// Copies out the four fog bytes last recorded for the tile, one per quarter. On FALSE the caller's
// array is untouched.
BOOL COmnTileSet::GetTileKey(INT nTile, BYTE key[4])
{
    CResVRamTile* pTile = GetTile(nTile);
    if (pTile == nullptr) {
        return FALSE;
    }
    std::memcpy(key, pTile->dwVRamKey, 4);
    return TRUE;
}

// Only records the key and leaves the valid bit alone. A copy that is still valid would then be
// taken as drawn with this key.
BOOL COmnTileSet::SetTileKey(INT nTile, const BYTE key[4])
{
    CResVRamTile* pTile = GetTile(nTile);
    if (pTile == nullptr) {
        return FALSE;
    }
    std::memcpy(pTile->dwVRamKey, key, 4);
    return TRUE;
}

// Tiles keep their slots and usage counts; only the pictures are declared stale, and each is
// rebuilt by the next RenderTile that needs it. Without a pool there are no copies to mark.
void COmnTileSet::InvalidateVRam()
{
    if (pVRamPool == nullptr) {
        return;
    }
    for (INT i = 0; i < nTiles; i++) {
        if (pTiles[i] != nullptr) {
            pTiles[i]->bFlags &= static_cast<BYTE>(~CResVRamTile::VRAM_VALID);
        }
    }
}

// The mask picks the tile, its secondary, or both. The priority is set first so that it is in
// place when the request is made.
BOOL COmnTileSet::Request(INT nTile, BYTE mask, INT nPriority)
{
    CResVRamTile* pTile = GetTile(nTile);
    if (pTile == nullptr) {
        return FALSE;
    }
    if ((mask & REQUEST_TILE) != 0) {
        pTile->SetPriority(nPriority);
        pTile->Request();
    }
    // Both bits lead to the same secondary tile, so a mask with both makes two requests.
    // CancelRequest walks the bits in the same way, and the same mask there therefore balances the
    // calls.
    for (BYTE bit : { REQUEST_SECONDARY, REQUEST_SECONDARY2 }) {
        if ((mask & bit) != 0 && pTile->pSecondary != nullptr) {
            pTile->pSecondary->SetPriority(nPriority);
            pTile->pSecondary->Request();
        }
    }
    return TRUE;
}

BOOL COmnTileSet::CancelRequest(INT nTile, BYTE mask)
{
    CResVRamTile* pTile = GetTile(nTile);
    if (pTile == nullptr) {
        return FALSE;
    }
    if ((mask & REQUEST_TILE) != 0) {
        pTile->CancelRequest();
    }
    for (BYTE bit : { REQUEST_SECONDARY, REQUEST_SECONDARY2 }) {
        if ((mask & bit) != 0 && pTile->pSecondary != nullptr) {
            pTile->pSecondary->CancelRequest();
        }
    }
    return TRUE;
}

// Draws one 64 x 64 square in two stages: bring a finished picture of the tile up to date, then
// blit it with clipping. A tile with a slot keeps its picture between calls and is redrawn only
// when stale; one without a slot is redrawn each time. With 3D acceleration RenderTile3d does the
// same with textures.
BOOL COmnTileSet::RenderTile(CVidMode* pVidMode, INT nSurface, INT nTile, INT nStencilTile, const RECT* pClip,
    INT x, INT y, const BYTE key[4], DWORD dwRenderFlags, DWORD dwColorKey, BYTE nMode)
{
    if (OnOpenGL()) {
        return RenderTile3d(
            pVidMode, nTile, nStencilTile, pClip, x, y, key, dwRenderFlags, dwColorKey, nMode);
    }
    CVidMode* pActive = ActiveMode();
    if (pActive != nullptr) {
        pActive->PrepareForDraw();
    }
    CResVRamTile* pTile = GetTile(nTile);
    if (pVidMode == nullptr || pTile == nullptr || pClip == nullptr) {
        return FALSE;
    }
    const DWORD dwForm = CopyForm(dwRenderFlags, nMode);
    // A copy made with another fog key, stencil or form cannot be reused. If one quarter changes
    // from 0 to 0x0F, the four bytes differ, the valid bit goes and the slot is redrawn below.
    if (!CopyMatches(pTile, key, nStencilTile, dwForm)) {
        pTile->bFlags &= static_cast<BYTE>(~CResVRamTile::VRAM_VALID);
    }
    LPDIRECTDRAWSURFACE pSource = nullptr;
    if (pVRamPool == nullptr || pTile->nVRamSlot == -1) {
        // No slot: drawn through the scratch surface on every call.
        pSource = pVidMode->GetTileSurface(dwRenderFlags);
        if (pSource == nullptr
            || !RenderToSurface(pVidMode, pSource, pTile, nStencilTile, key, dwRenderFlags, nMode)) {
            return FALSE;
        }
    } else {
        pSource = pVRamPool->GetSurface(pTile->nVRamSlot);
        if (pSource == nullptr) {
            return FALSE;
        }
        if ((pTile->bFlags & CResVRamTile::VRAM_VALID) == 0) {
            if (!RenderToSurface(pVidMode, pSource, pTile, nStencilTile, key, dwRenderFlags, nMode)) {
                return FALSE;
            }
            // Marked valid only after the drawing worked, together with everything CopyMatches
            // compares. After a failure the bit stays clear and the next call tries again.
            pTile->bFlags |= CResVRamTile::VRAM_VALID;
            std::memcpy(pTile->dwVRamKey, key, 4);
            pTile->nVRamStencil = nStencilTile;
            pTile->dwVRamForm = dwForm;
        }
    }
    return BltTile(pVidMode, nSurface, pSource, pClip, x, y, dwRenderFlags, dwColorKey);
}

// The mode sits in the top byte: mode 2 adds 0x02000000. The tint is not part of the value, so a
// new rgbTint reaches existing copies only after InvalidateVRam.
DWORD COmnTileSet::CopyForm(DWORD dwRenderFlags, BYTE nMode)
{
    // What shapes the copy's pixels besides the fog key: dither, palette effect and mode.
    return (dwRenderFlags & (TILE_DITHER | CVIDPALETTE_GREY | CVIDPALETTE_SEPIA))
        | (static_cast<DWORD>(nMode) << 24);
}

// Compares what the copy was drawn with against what is wanted now. It does not look at the valid
// bit, which the callers test separately.
BOOL COmnTileSet::CopyMatches(const CResVRamTile* pTile, const BYTE key[4], INT nStencilTile, DWORD dwForm)
{
    return std::memcmp(key, pTile->dwVRamKey, 4) == 0 && pTile->nVRamStencil == nStencilTile
        && pTile->dwVRamForm == dwForm;
}

// Texture counterpart of the surface path. Fog is not part of the texture: DrawTile3d lays it over
// the tile on each call.
BOOL COmnTileSet::RenderTile3d(CVidMode* /*pVidMode*/, INT nTile, INT nStencilTile, const RECT* pClip, INT x,
    INT y, const BYTE key[4], DWORD dwRenderFlags, DWORD /*dwColorKey*/, BYTE nMode)
{
    CVidMode* pActive = ActiveMode();
    if (pActive != nullptr) {
        pActive->PrepareForDraw();
    }
    CResVRamTile* pTile = GetTile(nTile);
    if (pTile == nullptr || pClip == nullptr) {
        return FALSE;
    }
    const DWORD dwForm = CopyForm(dwRenderFlags, nMode);
    if (!CopyMatches(pTile, key, nStencilTile, dwForm)) {
        pTile->bFlags &= static_cast<BYTE>(~CResVRamTile::VRAM_VALID);
    }
    if (pVRamPool == nullptr || pTile->nVRamSlot == -1) {
        // No slot: through the work texture on every call, which then gets its work image back.
        const BOOL bUploaded = UploadTile3d(SCRATCH_TEXTURE, nTile, nStencilTile, nMode, dwRenderFlags);
        if (bUploaded) {
            DrawTile3d(SCRATCH_TEXTURE, pClip, x, y, key, dwRenderFlags);
        }
        // The work texture is shared, so its 256 x 256 image is put back even when the upload
        // failed. m_nBoundTexture is set along with the bind to keep the record of the bound
        // texture true.
        if (g_pTessel != nullptr && !g_pTessel->cVideo.m_bBackwardsCompatible3d) {
            g_pTessel->cVideo.m_nBoundTexture = SCRATCH_TEXTURE;
            g_glTable.glBindTexture(GL_TEXTURE_2D, SCRATCH_TEXTURE);
            CheckGLError(FALSE);
            g_glTable.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, WORK_TEXTURE_SIZE, WORK_TEXTURE_SIZE, 0,
                GL_RGBA, GL_UNSIGNED_BYTE, CVidMode::GetFXStagingBuffer());
            CheckGLError(FALSE);
        }
        return bUploaded;
    }
    // Each pool slot has a texture of its own: slot 3 uses SLOT_TEXTURE_BASE + 3. The pool has no
    // surfaces in this mode, so only the slot number counts.
    const INT nTexture = SLOT_TEXTURE_BASE + pTile->nVRamSlot;
    if ((pTile->bFlags & CResVRamTile::VRAM_VALID) == 0) {
        if (!UploadTile3d(nTexture, nTile, nStencilTile, nMode, dwRenderFlags)) {
            return FALSE;
        }
        pTile->bFlags |= CResVRamTile::VRAM_VALID;
        std::memcpy(pTile->dwVRamKey, key, 4);
        pTile->nVRamStencil = nStencilTile;
        pTile->dwVRamForm = dwForm;
    }
    DrawTile3d(nTexture, pClip, x, y, key, dwRenderFlags);
    return TRUE;
}

// Fills a texture with the tile's picture. Modes 2 and 4 take it from the secondary tile, 0 and 1
// from the tile itself. A stencil index of -1 means no stencil; any other index must name an
// existing tile, else nothing is uploaded.
BOOL COmnTileSet::UploadTile3d(INT nTexture, INT nTile, INT nStencilTile, BYTE nMode, DWORD dwRenderFlags)
{
    if (nMode != 0 && nMode != 1 && nMode != 2 && nMode != 4) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    CResVRamTile* pTile = GetTile(nTile);
    if (pTile == nullptr) {
        return FALSE;
    }
    CResTile* pImage = (nMode == 2 || nMode == 4) ? pTile->pSecondary : pTile;
    CResVRamTile* pStencil = nullptr;
    if (nStencilTile != -1) {
        pStencil = GetTile(nStencilTile);
        if (pStencil == nullptr) {
            return FALSE;
        }
    }
    if (pImage == nullptr) {
        return FALSE;
    }
    // Over an overlay the tile is blended at half level: through its stencil's holes when it has
    // one, else as a whole.
    DWORD dwFlags = dwRenderFlags & (CVIDPALETTE_GREY | CVIDPALETTE_SEPIA);
    BYTE nLevel = OPAQUE_TILE_LEVEL;
    if ((dwRenderFlags & TILE_DITHER) != 0) {
        nLevel = OVERLAY_TILE_LEVEL;
        if (pStencil == nullptr) {
            dwFlags |= CVIDIMG_TRANSLUCENT;
        }
    }
    cTile.SetRes(pImage);
    const BOOL bLoaded = pStencil != nullptr
        ? cTile.LoadStencilTexture3d(static_cast<DWORD>(nTexture), pStencil, dwFlags, nLevel)
        : cTile.LoadTexture3d(static_cast<DWORD>(nTexture), dwFlags, nLevel);
    // cTile is shared by all tiles of the set, so it must not keep a pointer to a tile that Free
    // may delete.
    cTile.SetRes(nullptr);
    return bLoaded;
}

// FALSE means that the square lies wholly outside the clip and nothing was drawn. The fog comes
// after the tile, because it has to cover it.
BOOL COmnTileSet::DrawTile3d(
    INT nTexture, const RECT* pClip, INT x, INT y, const BYTE key[4], DWORD dwRenderFlags)
{
    if (pClip == nullptr) {
        return FALSE;
    }
    // The edges count: the quad is drawn whole and the scissor rectangle cuts it.
    const RECT& c = *pClip;
    // With a clip that starts at 64, a tile at x = 0 still passes, since 0 + 64 touches the edge;
    // at x = -1 it is dropped.
    if (!(c.left <= x + TILE && x <= c.right && c.top <= y + TILE && y <= c.bottom)) {
        return FALSE;
    }
    const DWORD dwFlags = (dwRenderFlags & TILE_DITHER) != 0 ? CVIDIMG_TRANSLUCENT : 0;
    cTile.RenderTexture3d(static_cast<DWORD>(nTexture), c, x, y, dwFlags);
    CVisibilityMap::RenderFogTile3d(ActiveMode(), x, y, key);
    return TRUE;
}

// Draws the tile at the surface's corner, unclipped, and then the fog on top, which is why a new
// fog key makes a copy stale. Clipping is left to BltTile, so the copy can be reused at any screen
// position.
BOOL COmnTileSet::RenderToSurface(CVidMode* pVidMode, LPDIRECTDRAWSURFACE pSurface, CResVRamTile* pTile,
    INT nStencilTile, const BYTE key[4], DWORD dwRenderFlags, BYTE nMode)
{
    // The mode answers two questions. Mode 0 is the tile's own picture with the tint, 1 the same
    // with lighting, 2 the secondary picture with the tint and 4 the secondary with lighting.
    const BOOL bSecondary = nMode == 2 || nMode == 4;
    const BOOL bTinted = nMode == 0 || nMode == 2;
    CResTile* pImage = bSecondary ? pTile->pSecondary : pTile;
    if (pImage == nullptr) {
        return FALSE;
    }
    if (bTinted) {
        cTile.SetTintColor(rgbTint);
    }
    DWORD dwFlags = dwRenderFlags & (CVIDPALETTE_GREY | CVIDPALETTE_SEPIA);
    if ((dwRenderFlags & TILE_DITHER) != 0) {
        dwFlags |= CVIDTILE_DITHER;
    }
    dwFlags |= bTinted ? CVIDPALETTE_TINT : CVIDPALETTE_LIGHTING;
    cTile.SetRes(pImage);
    const RECT rTile = { 0, 0, TILE, TILE };
    BOOL bDrawn = FALSE;
    if (nStencilTile != -1) {
        CResVRamTile* pStencil = GetTile(nStencilTile);
        // A stencil index without a tile fails the whole draw; the tile is not drawn unmasked
        // instead.
        bDrawn = pStencil != nullptr && cTile.RenderStenciled(pSurface, 0, 0, pStencil, rTile, dwFlags);
    } else {
        bDrawn = cTile.RenderToSurface(pSurface, 0, 0, rTile, dwFlags);
    }
    cTile.SetRes(nullptr);
    if (!bDrawn) {
        return FALSE;
    }
    CVisibilityMap::RenderFogTile(pVidMode, pSurface, key);
    return TRUE;
}

// Copies the part of the finished square that lies inside the clip. A square outside it counts as
// success, because there is nothing to draw. The caller has checked pVidMode, pSource and pClip.
BOOL COmnTileSet::BltTile(CVidMode* pVidMode, INT nSurface, LPDIRECTDRAWSURFACE pSource, const RECT* pClip,
    INT x, INT y, DWORD dwRenderFlags, DWORD dwColorKey)
{
    const RECT& c = *pClip;
    if (x + TILE < c.left || x >= c.right || y + TILE < c.top || y >= c.bottom) {
        return TRUE;
    }
    // BltFast does no clipping of its own, so the source rectangle is cut by hand. With a clip
    // from 64 to 576, a tile at x = 40 copies source columns 24 to 63 to x = 64, and one at x =
    // 540 copies columns 0 to 35.
    RECT rSource = { 0, 0, TILE, TILE };
    LONG nDestX = x;
    LONG nDestY = y;
    if (x < c.left) {
        rSource.left = c.left - x;
        nDestX = c.left;
    }
    if (x + TILE > c.right) {
        rSource.right = c.right - x;
    }
    if (y < c.top) {
        rSource.top = c.top - y;
        nDestY = c.top;
    }
    if (y + TILE > c.bottom) {
        rSource.bottom = c.bottom - y;
    }
    if (rSource.left >= rSource.right || rSource.top >= rSource.bottom) {
        // The square only touches the clip's edge: nothing to copy.
        return TRUE;
    }
    LPDIRECTDRAWSURFACE pDest = SurfaceOf(pVidMode, nSurface);
    if (pDest == nullptr) {
        return FALSE;
    }
    DWORD dwTrans = DDBLTFAST_WAIT;
    if ((dwRenderFlags & TILE_COLORKEY) != 0) {
        // Low and high value are equal, so exactly one colour is left out of the copy.
        DDCOLORKEY key = { dwColorKey, dwColorKey };
        pSource->SetColorKey(DDCKEY_SRCBLT, &key);
        dwTrans |= DDBLTFAST_SRCCOLORKEY;
    }
    HRESULT hr;
    do {
        hr = pDest->BltFast(
            static_cast<DWORD>(nDestX), static_cast<DWORD>(nDestY), pSource, &rSource, dwTrans);
        // CheckResults sees each failure before the decision to repeat.
        if (hr != DD_OK) {
            pVidMode->CheckResults(hr);
        }
    } while (MustRetry(hr));
    return hr == DD_OK;
}

// Covers a square with plain black, without needing a tile. With 3D acceleration it is drawn as
// fully fogged and pClip is not used; otherwise the clipped rectangle is filled, and FALSE also
// means that nothing of it was left inside the clip.
BOOL COmnTileSet::RenderBlackTile(CVidMode* pVidMode, INT nSurface, const RECT* pClip, INT x, INT y)
{
    if (OnOpenGL()) {
        CVisibilityMap::RenderFogTile3d(pVidMode != nullptr ? pVidMode : ActiveMode(), x, y, UNEXPLORED_KEY);
        return TRUE;
    }
    LPDIRECTDRAWSURFACE pDest = SurfaceOf(pVidMode, nSurface);
    if (pDest == nullptr || pClip == nullptr) {
        return FALSE;
    }
    RECT r = { x, y, x + TILE, y + TILE };
    r.left = r.left < pClip->left ? pClip->left : r.left;
    r.top = r.top < pClip->top ? pClip->top : r.top;
    r.right = r.right > pClip->right ? pClip->right : r.right;
    r.bottom = r.bottom > pClip->bottom ? pClip->bottom : r.bottom;
    if (r.left >= r.right || r.top >= r.bottom) {
        return FALSE;
    }
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    // DirectDraw rejects the structure unless dwSize holds its size.
    fx.dwSize = sizeof(fx);
    // The fill colour goes through the same brightness and contrast step and is then converted to
    // the surface's pixel format.
    fx.dwFillColor = pVidMode->ConvertToSurfaceRGB(pVidMode->ApplyBrightnessContrast(BLACK_TILE_COLOR));
    HRESULT hr;
    do {
        hr = pDest->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        if (hr != DD_OK) {
            pVidMode->CheckResults(hr);
        }
    } while (MustRetry(hr));
    return TRUE;
}

// Hands one use of a VRAM slot from the old tile to the new one, along with the fog key. The
// release comes first, so that a full pool has a slot to give: with one user the old tile's slot
// becomes free and AllocSlot can take it.
void COmnTileSet::SwapTile(WORD nOld, WORD nNew)
{
    const INT nLeft = ReleaseVRam(nOld);
    BYTE key[4] = { 0, 0, 0, 0 };
    GetTileKey(nOld, key);
    if (nLeft != 0) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Tiled object swaped from vram with usage count > 1");
    }
    // With -1 the old tile had no slot, so the new one gets none either.
    if (nLeft != -1) {
        const INT nUsage = AcquireVRam(nNew);
        SetTileKey(nNew, key);
        if (nUsage > 1) {
            WarningFailed(__LINE__, __FILE__, "FALSE", "Tiled object swaped into vram with usage count > 1");
        }
    }
}
