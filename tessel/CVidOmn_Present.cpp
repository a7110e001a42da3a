// CVidOmn: presenting a frame, rectangle fills and the FX surface queries (see the header).
#include "CVidOmn.h"

#include "CTessel.h"
#include "Video3d.h"

namespace {

// Finishes a frame: serves a screenshot request, draws the debug text, puts the pointer on the
// back surface and shows the result by a flip or a blit, with 3D mode handed to Flip3d. Around
// each 2D present, m_rPointer and the application's drawn flag are reset, RenderPointer saves what
// lies under the pointer and draws it, and afterwards saved pixels go back so that the pointer
// leaves no trail. The fill and the FX queries make the same 3D split and find their surfaces
// through SurfaceAt.
BOOL Is3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

BOOL IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Clears the application's pointer-drawn flag, which input polling writes under its lock.
void ClearPointerDrawn()
{
    if (g_pTessel == NULL) {
        return;
    }
    g_pTessel->m_csPointer.Lock();
    g_pTessel->m_bPointerDrawn = FALSE;
    g_pTessel->m_csPointer.Unlock();
}

} // namespace

BOOL CVidOmn::Flip(BOOL bRenderPointer)
{
    // The screenshot shows the back surface before the debug text and the pointer.
    if (m_bPrintScreen.exchange(FALSE) != FALSE) {
        // The exchange has already cleared the request, so it gives one capture, and a request
        // raised meanwhile stays set for the next flip.
        PrintScreen();
    }
    DrawDebugText(CVIDOMN_SURFACE_BACK);
    if (g_pTessel != NULL && g_pTessel->FullScreen()) {
        return FlipFullScreen(bRenderPointer);
    }
    return BltWindowed(bRenderPointer);
}

void CVidOmn::RestorePointerBackground(INT nSave, const RECT& rPointer)
{
    LPDIRECTDRAWSURFACE pBack = SurfaceAt(CVIDOMN_SURFACE_BACK);
    LPDIRECTDRAWSURFACE pSave = SurfaceAt(nSave);
    if (IsEmpty(rPointer) || pBack == NULL || pSave == NULL) {
        return;
    }
    // The save surface is read from its top-left corner: a pointer at (100, 50, 132, 82) comes
    // from (0, 0, 32, 32). The place must be clipped already, since left and top are cast to
    // unsigned below.
    RECT rSource = { 0, 0, rPointer.right - rPointer.left, rPointer.bottom - rPointer.top };
    RetryBltFast(pBack, static_cast<DWORD>(rPointer.left), static_cast<DWORD>(rPointer.top), pSave, &rSource,
        DDBLTFAST_WAIT, TRUE);
}

BOOL CVidOmn::FlipFullScreen(BOOL bRenderPointer)
{
    if (Is3d()) {
        return Flip3d(bRenderPointer);
    }
    RECT rPrevious = { 0, 0, 0, 0 };
    BOOL bDrawn = FALSE;
    if (bRenderPointer) {
        // With swapping buffers, the background saved a frame ago is what the next back buffer
        // needs back: keep it in surface 5 before surface 4 takes the new one.
        LPDIRECTDRAWSURFACE pSave = SurfaceAt(CVIDOMN_SURFACE_POINTERSAVE);
        LPDIRECTDRAWSURFACE pSave2 = SurfaceAt(CVIDOMN_SURFACE_POINTERSAVE2);
        if (!m_bPrimaryInSystemMemory && pSave != NULL && pSave2 != NULL) {
            RECT rAll = { 0, 0, CVIDOMN_POINTER_WIDTH, CVIDOMN_POINTER_HEIGHT };
            RetryBltFast(pSave2, 0, 0, pSave, &rAll, DDBLTFAST_WAIT, TRUE);
        }
        // Kept before the reset, because RenderPointer writes the new place into m_rPointer;
        // rPrevious and surface 5 must describe the same frame.
        rPrevious = m_rPointer;
        // An empty rectangle stops RenderPointer from putting the old background back itself.
        m_rPointer = { 0, 0, 0, 0 };
        // While this flag is set, RenderPointer returns FALSE without drawing in 2D, so it is
        // cleared before the call.
        ClearPointerDrawn();
        bDrawn = RenderPointer(CVIDOMN_SURFACE_BACK);
    }

    LPDIRECTDRAWSURFACE pFront = SurfaceAt(CVIDOMN_SURFACE_FRONT);
    if (pFront != NULL) {
        HRESULT hr;
        do {
            hr = pFront->Flip(NULL, DDFLIP_WAIT);
            // Lost and busy surfaces are tried again after CheckResults has seen the result; any
            // other result, or shutdown, ends the loop.
            CheckResults(hr);
        } while ((hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING) && !g_pTessel->m_bShutDown);
    }

    if (bRenderPointer && bDrawn) {
        if (m_bPrimaryInSystemMemory) {
            RestorePointerBackground(CVIDOMN_SURFACE_POINTERSAVE, m_rPointer);
        } else {
            // After a frame that drew no pointer rPrevious is empty, and nothing is copied.
            RestorePointerBackground(CVIDOMN_SURFACE_POINTERSAVE2, rPrevious);
        }
    }
    return TRUE;
}

BOOL CVidOmn::BltWindowed(BOOL bRenderPointer)
{
    if (Is3d()) {
        return Flip3d(bRenderPointer);
    }
    BOOL bDrawn = FALSE;
    if (bRenderPointer) {
        m_rPointer = { 0, 0, 0, 0 };
        ClearPointerDrawn();
        bDrawn = RenderPointer(CVIDOMN_SURFACE_BACK);
    }

    LPDIRECTDRAWSURFACE pFront = SurfaceAt(CVIDOMN_SURFACE_FRONT);
    LPDIRECTDRAWSURFACE pBack = SurfaceAt(CVIDOMN_SURFACE_BACK);
    if (pFront != NULL && pBack != NULL && g_pTessel != NULL) {
        // The whole screen is the source, so the blit stretches it when the client area has
        // another size.
        RECT rSource = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };
        g_pTessel->m_csPointer.Lock();
        // Copied under the lock so that the four edges belong together; the lock is released
        // before the blit, which can wait.
        RECT rClient = g_pTessel->m_rClient;
        g_pTessel->m_csPointer.Unlock();
        RetryBlt(pFront, &rClient, pBack, &rSource, DDBLT_WAIT, NULL, TRUE);
    }

    if (bRenderPointer && bDrawn) {
        RestorePointerBackground(CVIDOMN_SURFACE_POINTERSAVE, m_rPointer);
    }
    return TRUE;
}

void CVidOmn::FillRect(INT nSurface, COLORREF rgbColor, DWORD /*dwIgnored*/, const RECT& rFill)
{
    if (Is3d()) {
        FillRect3d(rgbColor, &rFill);
        return;
    }
    LPDIRECTDRAWSURFACE pSurface = SurfaceAt(nSurface);
    if (pSurface == NULL) {
        return;
    }
    RECT r = rFill;
    ColorFill(pSurface, &r, ConvertToSurfaceRGB(rgbColor), TRUE);
}

// Callers must go by the result, not the index: on FALSE it is 0 in 3D mode and -1 when there is
// no surface.
BOOL CVidOmn::GetFXSurface(INT& nSurface, DWORD dwFlags)
{
    if (Is3d()) {
        nSurface = 0;
        return FALSE;
    }
    // Either bit of 0x30 is enough: flags of 0x20 choose the mirror surface, 0x40 falls through to
    // the plain one.
    if (g_pTessel != NULL && g_pTessel->m_bUseMirrorFX && SurfaceAt(CVIDOMN_SURFACE_FXMIRROR) != NULL
        && (dwFlags & 0x30) != 0) {
        nSurface = CVIDOMN_SURFACE_FXMIRROR;
        return TRUE;
    }
    if (SurfaceAt(CVIDOMN_SURFACE_FX) != NULL) {
        nSurface = CVIDOMN_SURFACE_FX;
        return TRUE;
    }
    nSurface = -1;
    return FALSE;
}

LPDIRECTDRAWSURFACE CVidOmn::GetFXSurfacePtr(DWORD dwFlags)
{
    INT nSurface = -1;
    if (!GetFXSurface(nSurface, dwFlags)) {
        return NULL;
    }
    return SurfaceAt(nSurface);
}

BOOL CVidOmn::GetFXSize(CSize& size)
{
    // In 3D mode the size is given although GetFXSurface offers no surface, so TRUE here does not
    // promise one.
    if (Is3d() || SurfaceAt(CVIDOMN_SURFACE_FX) != NULL) {
        size = CSize(CVIDOMN_FX_WIDTH, CVIDOMN_FX_HEIGHT);
        return TRUE;
    }
    return FALSE;
}

BOOL CVidOmn::GetPointerSize(CSize& size)
{
    if (SurfaceAt(CVIDOMN_SURFACE_POINTERSAVE) != NULL) {
        size = CSize(CVIDOMN_POINTER_WIDTH, CVIDOMN_POINTER_HEIGHT);
        return TRUE;
    }
    return FALSE;
}
