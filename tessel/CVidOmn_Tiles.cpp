// CVidOmn: the scratch surface of the area viewport's tiles.
#include "CVidOmn.h"

#include "CTessel.h"

// A tile is drawn at (0, 0, 64, 64) of the FX work surface when it has no VRAM tile surface.
static_assert(CVIDOMN_FX_WIDTH >= CVIDOMN_VRAMTILE_WIDTH, "CVIDOMN_FX_WIDTH >= CVIDOMN_VRAMTILE_WIDTH");
static_assert(CVIDOMN_FX_HEIGHT >= CVIDOMN_VRAMTILE_HEIGHT, "CVIDOMN_FX_HEIGHT >= CVIDOMN_VRAMTILE_HEIGHT");

LPDIRECTDRAWSURFACE CVidOmn::GetTileSurface(DWORD dwFlags)
{
    if (g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated()) {
        return NULL;
    }
    LPDIRECTDRAWSURFACE pSurface = GetFXSurfacePtr(dwFlags);
    if (pSurface != NULL) {
        // The FX surfaces are made with this key; a tile copied with its key relies on it.
        DDCOLORKEY key = { m_dwColorKey, m_dwColorKey };
        pSurface->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    return pSurface;
}
