// CVidMode: the display-mode base class (see the header).
#include "CVidMode.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "CTessel.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "gl/GLTable.h"
#include "win32/Gdi.h"

// Provides the base display mode: default bodies for operations that a concrete mode replaces,
// plus working surface, blit, texture and colour helpers. Surfaces are addressed by index through
// SurfaceAt, and fills run from ColorFill through RetryBlt to the application's software blitter,
// with CheckResults restoring lost surfaces between attempts. Colours pass through the brightness
// and gamma corrections or the fade, and are then packed with the shifts and drops held in the
// mode. The helpers consult g_pTessel for depth, 3D state and shutdown, and tolerate its being
// NULL. GL texture names are queued under a lock and deleted later, at the latest by the next
// GenTexture.
WORD CVidMode::SCREENWIDTH = 640;
WORD CVidMode::SCREENHEIGHT = 480;
WORD CVidMode::NUM_VRAM_TILES = 100;
// The divisor in both ApplyFadeAmount calculations, so it must stay above zero whenever 2D colours
// are faded.
std::atomic<BYTE> CVidMode::FADE_MAXIMUM { 30 };
DWORD CVidMode::REFRESH_LIMIT = 60;

BOOL g_bTranslucentShadows = TRUE;
BOOL g_bDisableBrighten = FALSE;
BOOL g_bForce50PercentTransparent = FALSE;
BOOL g_bFirstFrameOutline = FALSE;

namespace {

BOOL Is3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

// Falls back to 16 without an application object, so ConvertToSurfaceRGB then takes its packed
// 16-bit path.
WORD CurrentDepth()
{
    return (g_pTessel != NULL) ? g_pTessel->cVideo.GetBitsPerPixels() : 16;
}

BOOL ShuttingDown()
{
    return g_pTessel != NULL && g_pTessel->m_bShutDown;
}

CVidSoftBlt* Blitter()
{
    return (g_pTessel != NULL) ? &g_pTessel->cVideo.cSoftBlt : NULL;
}

} // namespace

// The mode starts unfaded, because the current fade equals the maximum. With a NULL table and a
// count of zero, SurfaceAt returns NULL for every index until surfaces are set up. Masks, shifts
// and drops are zero, and the base SetPixelFormat leaves them so; colours convert meaningfully
// only once they are filled in.
CVidMode::CVidMode()
    : m_nScreenShotNumber(0)
    , m_nPointerNumber(0)
    , m_dwPointerFlags(0)
    , m_bPointerSaved(TRUE)
    , m_bPrimaryInSystemMemory(FALSE)
    , m_dwRBitMask(0)
    , m_dwGBitMask(0)
    , m_dwBBitMask(0)
    , m_dwColorKey(0)
    , m_nFade(FADE_MAXIMUM.load())
    , m_lTextures(10)
    , m_nUserValue(0)
    , m_pPointer(NULL)
    , m_bPointerFlipOnly(FALSE)
    , m_bPrintScreen(FALSE)
    , m_nSurfaces(0)
    , pSurfaces(NULL)
    , m_dwLightingColor(0xFFFFFF)
    , m_nBrightnessCorrection(0)
    , m_nGammaCorrection(0)
    , m_nRShift(0)
    , m_nGShift(0)
    , m_nBShift(0)
    , m_nRBits(0)
    , m_nGBits(0)
    , m_nBBits(0)
    , m_nRDrop(0)
    , m_nGDrop(0)
    , m_nBDrop(0)
    , m_bPointerVisible(FALSE)
    , m_bPointerInWindow(TRUE)
    , m_rPointer { 0, 0, 0, 0 }
    , m_rLock { 0, 0, 0, 0 }
    , m_bDrawFXBounds(FALSE)
{
    std::memset(&m_SurfaceDesc, 0, sizeof(m_SurfaceDesc));
}

CVidMode::~CVidMode()
{
    // Only the list is emptied; no GL call is made here, so this body does not depend on a current
    // GL context.
    m_csTextures.Lock();
    m_lTextures.RemoveAll();
    m_csTextures.Unlock();
}

// ---- virtual operations: base bodies ---------------------------------------------------------------

BOOL CVidMode::PrintScreen()
{
    return FALSE;
}

BOOL CVidMode::ActivateVideoMode(CVidMode* /*pPrevious*/, HWND /*hWnd*/, BOOL /*bFullScreen*/)
{
    return TRUE;
}

BOOL CVidMode::SetClipper(LPDIRECTDRAWCLIPPER /*pClipper*/)
{
    return FALSE;
}

BOOL CVidMode::CreateSurfaces(BOOL /*bFullScreen*/)
{
    return FALSE;
}

// Creates an offscreen surface of the given size whose source colour key is already set. The
// output pointer is cleared before anything can fail, so on FALSE a non-NULL ppSurface always
// yields NULL. On success the caller owns the reference and can give it back through
// DestroySurface.
BOOL CVidMode::CreateSurface(LPDIRECTDRAWSURFACE* ppSurface, const CSize& size)
{
    if (ppSurface == NULL) {
        return FALSE;
    }
    *ppSurface = NULL;
    IDirectDraw2* pDraw = (g_pTessel != NULL) ? g_pTessel->cVideo.m_pDirectDraw2 : NULL;
    if (pDraw == NULL) {
        return FALSE;
    }
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    // DirectDraw reads only the descriptor fields announced here, so a newly filled field needs
    // its flag as well.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = static_cast<DWORD>(size.cx);
    desc.dwHeight = static_cast<DWORD>(size.cy);
    LPDIRECTDRAWSURFACE pSurface = NULL;
    if (pDraw->CreateSurface(&desc, &pSurface, NULL) != DD_OK || pSurface == NULL) {
        *ppSurface = NULL;
        return FALSE;
    }
    // The green mask is full green in surface format, the counterpart of GetTransparentColor; in
    // 5-6-5 it is 0x07E0. Equal low and high values make the key match that one value. The mask
    // must be set before this call, since the constructor's zero would make black transparent.
    DDCOLORKEY key = { m_dwGBitMask, m_dwGBitMask };
    pSurface->SetColorKey(DDCKEY_SRCBLT, &key);
    *ppSurface = pSurface;
    return TRUE;
}

BOOL CVidMode::DeactivateVideoMode(CVidMode* /*pNext*/)
{
    return TRUE;
}

void CVidMode::DestroySurface(LPDIRECTDRAWSURFACE* ppSurface)
{
    // Clearing the caller's pointer after the release makes a second call on the same variable
    // harmless.
    if (ppSurface != NULL && *ppSurface != NULL) {
        (*ppSurface)->Release();
        *ppSurface = NULL;
    }
}

void CVidMode::DestroySurfaces() { }

void CVidMode::DrawDebugText(INT nSurface)
{
    const COLORREF rgbRed = RGB(255, 0, 0);
    if (m_bShowVersion) {
        DrawTextGDI(nSurface, CString("Build: ") + g_sPrivateBuild, 1, SCREENHEIGHT - 15, rgbRed);
    }
    // The game loop's debug key toggles the flag while the main thread draws.
    if (std::atomic_ref<BOOL>(m_bShowFrameRates).load(std::memory_order_relaxed) && g_pTessel != NULL) {
        CString sRates;
        sRates.Format("%02d %02d %d ", static_cast<int>(g_pTessel->m_nRendersPerSecond),
            static_cast<int>(g_pTessel->m_nUpdatesPerSecond), GetNumVRamSurfaces());
        // Placed relative to the centre: at a width of 640 the text starts at x = 320 - 240 = 80.
        DrawTextGDI(nSurface, sRates, SCREENWIDTH / 2 - 240, 4, rgbRed);
    }
}

BOOL CVidMode::FillSurface(INT nSurface, COLORREF rgbColor)
{
    LPDIRECTDRAWSURFACE pSurface = SurfaceAt(nSurface);
    if (pSurface == NULL) {
        return FALSE;
    }
    // The fill's own result is not passed on: FALSE from this method means only that the index has
    // no surface.
    ColorFill(pSurface, NULL, ConvertToSurfaceRGB(rgbColor), FALSE);
    return TRUE;
}

BOOL CVidMode::Flip(BOOL /*bRenderPointer*/)
{
    return TRUE;
}

INT CVidMode::GetUserValue()
{
    return m_nUserValue;
}

BOOL CVidMode::GetFXSurface(INT& nSurface, DWORD /*dwFlags*/)
{
    // Zero is also a real index (EraseScreen uses it), so callers must test the return value and
    // not the index.
    nSurface = 0;
    return FALSE;
}

LPDIRECTDRAWSURFACE CVidMode::GetFXSurfacePtr(DWORD /*dwFlags*/)
{
    return NULL;
}

LPDIRECTDRAWSURFACE CVidMode::GetTileSurface(DWORD /*dwFlags*/)
{
    return NULL;
}

BOOL CVidMode::GetPointerSize(CSize& size)
{
    size = CSize(0, 0);
    return FALSE;
}

BOOL CVidMode::GetFXSize(CSize& size)
{
    size = CSize(0, 0);
    return FALSE;
}

DWORD CVidMode::QueryFlag()
{
    return 0;
}

CVidCell* CVidMode::GetPointer()
{
    return m_pPointer;
}

// Must stay pure green to agree with the colour key that CreateSurface derives from the green
// mask.
COLORREF CVidMode::GetTransparentColor()
{
    return RGB(0, 255, 0);
}

BYTE CVidMode::GetModeType()
{
    return 255;
}

INT CVidMode::GetNumVRamSurfaces()
{
    return 0;
}

void CVidMode::LoadVisibilityCells(const CString& /*sName*/) { }

void CVidMode::RequestPrintScreen()
{
    m_bPrintScreen = TRUE;
}

void CVidMode::FillRect(INT /*nSurface*/, COLORREF /*rgbColor*/, DWORD /*dwIgnored*/, const RECT& /*rFill*/)
{
}

BOOL CVidMode::RenderPointer(INT /*nSurface*/)
{
    return TRUE;
}

BOOL CVidMode::RenderPointerFront()
{
    return TRUE;
}

void CVidMode::RestoreSurfaces() { }

void CVidMode::SetPixelFormat(const DDPIXELFORMAT& /*format*/) { }

BOOL CVidMode::GetScreenBitmap(
    BYTE** /*ppData*/, INT /*nSurface*/, const RECT* /*pRect*/, DWORD* /*pnSize*/, SHORT /*nFactor*/)
{
    return FALSE;
}

INT CVidMode::GetPointerNumber()
{
    return m_nPointerNumber;
}

DWORD CVidMode::ConvertToSurfaceColor(COLORREF rgbColor)
{
    if (Is3d()) {
        // Keeps the COLORREF channel order, red in the low byte, and forces alpha to 255: RGB(255,
        // 0, 0) becomes 0xFF0000FF.
        return (rgbColor & 0x00FFFFFF) | 0xFF000000;
    }
    return ConvertToSurfaceRGB(rgbColor);
}

INT CVidMode::InitializeMode3d()
{
    return 0;
}

DWORD CVidMode::Query3d()
{
    return 0;
}

// Drains the deletion queue before asking for a new name, so names freed there may be handed out
// again at once. A GL context must be current on the calling thread.
DWORD CVidMode::GenTexture()
{
    DeleteQueuedTextures();
    GLuint nTexture = 0;
    g_glTable.glGenTextures(1, &nTexture);
    CheckGLError(FALSE);
    return nTexture;
}

// Makes no GL call, so it can be used where no context is current; the texture lives on until
// DeleteQueuedTextures runs. A name already waiting is not added again.
void CVidMode::QueueTextureDeletion(DWORD nTexture)
{
    // The list stores pointers, so the number itself is carried as a pointer value and must never
    // be dereferenced.
    void* pName = reinterpret_cast<void*>(static_cast<uintptr_t>(nTexture));
    m_csTextures.Lock();
    if (m_lTextures.Find(pName) == NULL) {
        m_lTextures.AddTail(pName);
    }
    m_csTextures.Unlock();
}

void CVidMode::DeleteQueuedTextures()
{
    // The lock is held until the queue is empty, so a thread queuing a name waits for the GL calls
    // to finish. Names go in the order they were queued.
    m_csTextures.Lock();
    while (!m_lTextures.IsEmpty()) {
        const GLuint nTexture = static_cast<GLuint>(reinterpret_cast<uintptr_t>(m_lTextures.RemoveHead()));
        g_glTable.glDeleteTextures(1, &nTexture);
        CheckGLError(FALSE);
    }
    m_csTextures.Unlock();
}

BOOL CVidMode::ActivateVideoMode3d(CVidMode* /*pPrevious*/, HWND /*hWnd*/, BOOL /*bFullScreen*/)
{
    return TRUE;
}

// ---- surfaces ---------------------------------------------------------------------------------------

LPDIRECTDRAWSURFACE CVidMode::SurfaceAt(INT nSurface) const
{
    // The sign is tested before the cast to unsigned. Callers must still expect NULL for a valid
    // index, because a table slot can itself be empty.
    if (nSurface < 0 || static_cast<DWORD>(nSurface) >= m_nSurfaces || pSurfaces == NULL) {
        return NULL;
    }
    return pSurfaces[nSurface];
}

// Locks the whole surface when pRect is NULL, otherwise just that rectangle. Busy and lost results
// are retried; any other error ends the loop and gives FALSE. After TRUE the caller must pair it
// with UnLockSurface on the same index.
BOOL CVidMode::LockSurface(INT nSurface, DDSURFACEDESC* pDesc, const RECT* pRect)
{
    RECT rLock = { 0, 0, 0, 0 };
    if (pRect != NULL) {
        // A local copy, because Lock takes a pointer to a non-const rectangle while the caller's
        // is const.
        rLock = *pRect;
    }
    LPDIRECTDRAWSURFACE pSurface = SurfaceAt(nSurface);
    if (pSurface == NULL || pDesc == NULL) {
        return FALSE;
    }
    HRESULT hr = DDERR_SURFACEBUSY;
    while (hr == DDERR_SURFACEBUSY) {
        // The layer's descriptor is its own structure: its size, never the original 108.
        pDesc->dwSize = sizeof(DDSURFACEDESC);
        hr = pSurface->Lock((pRect != NULL) ? &rLock : NULL, pDesc, DDLOCK_WAIT, NULL);
        if (hr == DDERR_SURFACELOST) {
            RestoreSurfaces();
            // The restore may have replaced or removed the surface.
            pSurface = SurfaceAt(nSurface);
            if (pSurface == NULL) {
                return FALSE;
            }
            // Marks the attempt as busy so that the loop locks the restored surface again.
            hr = DDERR_SURFACEBUSY;
        } else {
            CheckResults(hr);
        }
    }
    if (hr == DD_OK) {
        // Pixels of 16 or 32 bits need at least an even address; rows of 3-byte pixels carry no
        // such guarantee, so 24-bit depth is exempt.
        TESSEL_ASSERT(g_pTessel == NULL || g_pTessel->cVideo.GetBitsPerPixels() == 24
            || !(reinterpret_cast<uintptr_t>(pDesc->lpSurface) & 0x00000001));
    }
    return hr == DD_OK;
}

BOOL CVidMode::UnLockSurface(INT nSurface, LPVOID lpSurface)
{
    LPDIRECTDRAWSURFACE pSurface = SurfaceAt(nSurface);
    if (pSurface == NULL) {
        return FALSE;
    }
    return pSurface->Unlock(lpSurface) == DD_OK;
}

// Returns FALSE for a lost surface even after restoring it, since the failed operation itself has
// not been repeated; that is left to the caller.
BOOL CVidMode::CheckResults(HRESULT hr)
{
    if (hr == DD_OK) {
        return TRUE;
    }
    if (hr == DDERR_SURFACELOST) {
        RestoreSurfaces();
    }
    return FALSE;
}

// Repeats the blit while the surface is lost or still drawing, restoring through CheckResults in
// between, and returns the last result. With bStopAtShutDown set, the loop gives up once the
// application is shutting down; without it, only another result ends the wait. At least one
// attempt is made even during shutdown.
HRESULT CVidMode::RetryBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx, BOOL bStopAtShutDown)
{
    CVidSoftBlt* pBlitter = Blitter();
    if (pBlitter == NULL || pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr;
    do {
        hr = pBlitter->Blt(pDest, pDestRect, pSrc, pSrcRect, dwFlags, pFx);
        CheckResults(hr);
    } while (
        (hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING) && !(bStopAtShutDown && ShuttingDown()));
    return hr;
}

HRESULT CVidMode::RetryBltFast(LPDIRECTDRAWSURFACE pDest, DWORD x, DWORD y, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwTrans, BOOL bStopAtShutDown)
{
    CVidSoftBlt* pBlitter = Blitter();
    if (pBlitter == NULL || pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr;
    do {
        hr = pBlitter->BltFast(pDest, x, y, pSrc, pSrcRect, dwTrans);
        CheckResults(hr);
    } while (
        (hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING) && !(bStopAtShutDown && ShuttingDown()));
    return hr;
}

HRESULT CVidMode::ColorFill(LPDIRECTDRAWSURFACE pSurface, LPRECT pRect, DWORD dwValue, BOOL bStopAtShutDown)
{
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = dwValue;
    return RetryBlt(pSurface, pRect, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx, bStopAtShutDown);
}

// Finds the raw pixel value for a colour by letting GDI convert it: the colour is written to pixel
// (0, 0), read back through a lock, and the old pixel is put back. This avoids relying on the
// mode's own shifts and masks. Passing -1 skips the writing and takes the top-left pixel's present
// value as the key.
void CVidMode::SetColorKeyFromRGB(INT nSurface, COLORREF rgbColor)
{
    LPDIRECTDRAWSURFACE pSurface = SurfaceAt(nSurface);
    if (pSurface == NULL) {
        return;
    }
    const BOOL bWrite = rgbColor != static_cast<COLORREF>(-1);
    COLORREF rgbSaved = 0;
    if (bWrite) {
        HDC hDC = NULL;
        if (pSurface->GetDC(&hDC) == DD_OK) {
            rgbSaved = GetPixel(hDC, 0, 0);
            SetPixel(hDC, 0, 0, rgbColor);
            // The DC must be released before the Lock below, as DirectDraw keeps the surface
            // locked while a DC is out.
            pSurface->ReleaseDC(hDC);
        }
    }

    // Stays the key if the lock fails.
    DWORD dwKey = 0xFFFFFFFF;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    HRESULT hr;
    do {
        desc.dwSize = sizeof(desc);
        hr = pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL);
    } while (hr == DDERR_WASSTILLDRAWING);
    if (hr == DD_OK) {
        DWORD dwWord = 0;
        const DWORD nBits = desc.ddpfPixelFormat.dwRGBBitCount;
        // Only the bytes of one pixel are read (a 16-bit surface one pixel wide has no more).
        const DWORD nBytes = (nBits + 7) / 8;
        std::memcpy(&dwWord, desc.lpSurface, (nBytes < 4) ? nBytes : 4);
        // Clears bits beyond the pixel: 15 bits read 2 bytes and keep 0x7FFF, 24 bits read 3 and
        // keep 0xFFFFFF. Depth 32 is handled apart because shifting a 32-bit value by 32 is
        // undefined.
        dwKey = (nBits >= 32) ? dwWord : (dwWord & ((1u << nBits) - 1));
        pSurface->Unlock(desc.lpSurface);
    }

    if (bWrite) {
        HDC hDC = NULL;
        if (pSurface->GetDC(&hDC) == DD_OK) {
            SetPixel(hDC, 0, 0, rgbSaved);
            pSurface->ReleaseDC(hDC);
        }
    }
    DDCOLORKEY key = { dwKey, dwKey };
    pSurface->SetColorKey(DDCKEY_SRCBLT, &key);
}

BOOL CVidMode::EraseScreen()
{
    if (Is3d()) {
        // Black is corrected like other colours, so the erased screen may be grey: a brightness
        // correction of 55 turns 0 into 56.
        const COLORREF rgbColor = ApplyBrightnessContrast(RGB(0, 0, 0));
        const float colour[4] = { static_cast<float>(GetRValue(rgbColor)) / 255.0f,
            static_cast<float>(GetGValue(rgbColor)) / 255.0f,
            static_cast<float>(GetBValue(rgbColor)) / 255.0f, 1.0f };
        const RECT rScreen = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };
        FillRectAlpha3d(&rScreen, &rScreen, colour);
        return TRUE;
    }
    LPDIRECTDRAWSURFACE pBack = SurfaceAt(0);
    if (pBack == NULL) {
        return FALSE;
    }
    RECT rScreen = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };
    ColorFill(pBack, &rScreen, ConvertToSurfaceRGB(ApplyBrightnessContrast(RGB(0, 0, 0))), FALSE);
    return TRUE;
}

void CVidMode::GetVisibilityCellRect(INT nCell, RECT* pRect)
{
    if (pRect == NULL) {
        return;
    }
    if (nCell < 0 || nCell > 7) {
        *pRect = { 0, 0, 0, 0 };
        return;
    }
    // Cells lie two to a row, 32 pixels square, and cells 4 to 7 share the rectangles of 0 to 3.
    // Cell 7 gives x = 32 and y = (3 / 2) * 32 = 32, the same as cell 3.
    const LONG x = (nCell % 2) * 32;
    const LONG y = ((nCell % 4) / 2) * 32;
    *pRect = { x, y, x + 32, y + 32 };
}

// ---- colours ----------------------------------------------------------------------------------------

DWORD CVidMode::ConvertToSurfaceRGB(COLORREF rgbColor) const
{
    const DWORD r = GetRValue(rgbColor);
    const DWORD g = GetGValue(rgbColor);
    const DWORD b = GetBValue(rgbColor);
    if (CurrentDepth() == 16) {
        // Each channel loses its low bits and then moves into place. With 5-6-5 (drops 3, 2, 3 and
        // shifts 11, 5, 0), RGB(255, 128, 0) gives 31 << 11 | 32 << 5 = 0xFC00.
        return (((r >> m_nRDrop) << m_nRShift) | ((g >> m_nGDrop) << m_nGShift)
                   | ((b >> m_nBDrop) << m_nBShift))
            & 0xFFFF;
    }
    // Other depths keep all eight bits per channel, so the drops are not applied.
    return (r << m_nRShift) | (g << m_nGShift) | (b << m_nBShift);
}

COLORREF CVidMode::ApplyBrightnessContrast(COLORREF rgbColor) const
{
    DWORD channels[3] = { GetRValue(rgbColor), GetGValue(rgbColor), GetBValue(rgbColor) };
    for (DWORD& v : channels) {
        // Zero must skip the formula, which is not neutral there: a channel of 0 would become 255
        // - (65025 >> 8) = 1.
        if (m_nBrightnessCorrection != 0) {
            v = 255 - (((255 - v) * (255u - m_nBrightnessCorrection)) >> 8);
        }
        if (m_nGammaCorrection != 0) {
            // Scales in eighths, after brightness: with a correction of 4, 100 becomes 1200 >> 3 =
            // 150, while 200 becomes 300 and is capped at 255.
            v = (v * (m_nGammaCorrection + 8u)) >> 3;
            if (v > 255) {
                v = 255;
            }
        }
    }
    return RGB(channels[0], channels[1], channels[2]);
}

COLORREF CVidMode::ApplyFadeAmount(COLORREF rgbColor) const
{
    // In 3D mode the colour is returned unfaded, and the pointer overload likewise leaves its
    // value alone.
    if (Is3d()) {
        return rgbColor;
    }
    // One reading of each: the game loop may step them while a frame is drawn.
    const DWORD nFade = m_nFade;
    const DWORD nMaximum = FADE_MAXIMUM;
    // At fade 15 of 30, a channel of 200 becomes 3000 / 30 = 100. Multiplying before dividing
    // keeps the fraction from being lost.
    const DWORD r = GetRValue(rgbColor) * nFade / nMaximum;
    const DWORD g = GetGValue(rgbColor) * nFade / nMaximum;
    const DWORD b = GetBValue(rgbColor) * nFade / nMaximum;
    return RGB(r, g, b);
}

DWORD CVidMode::ApplyFadeAmount(DWORD* pValue) const
{
    if (pValue == NULL) {
        return 0;
    }
    if (!Is3d()) {
        // The input may be any 32-bit value, so the product is formed in 64 bits; a large value
        // times 30 would not fit in a DWORD.
        const ULONGLONG nFade = m_nFade;
        const ULONGLONG nMaximum = FADE_MAXIMUM;
        *pValue = static_cast<DWORD>(static_cast<ULONGLONG>(*pValue) * nFade / nMaximum);
    }
    return *pValue;
}

// Any of the three pointers may be NULL; that channel is then skipped.
void CVidMode::ApplyFadeAmount(DWORD* pRed, DWORD* pGreen, DWORD* pBlue) const
{
    ApplyFadeAmount(pRed);
    ApplyFadeAmount(pGreen);
    ApplyFadeAmount(pBlue);
}
