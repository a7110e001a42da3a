// CVidOmn: construction, activation, the surface set and its restore (see the header).
#include "CVidOmn.h"

#include <cstring>

#include "CTessel.h"
#include "CVidImage.h"
#include "TsAssert.h"
#include "win32/Messages.h"
#include "win32/User.h"

namespace {

CTessel* App()
{
    return g_pTessel;
}

// The public entry points ask this first to choose between the DirectDraw path in this file and
// the OpenGL methods. Without an application object the answer is FALSE, so the DirectDraw path is
// taken and must cope with a null application itself.
BOOL Is3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

// The result is NULL both before the application exists and before its display is set up, so
// callers need only one test.
IDirectDraw2* DirectDraw()
{
    return (g_pTessel != NULL) ? g_pTessel->cVideo.m_pDirectDraw2 : NULL;
}

// An off-screen plain surface of w x h with the memory caps given (0: the layer decides).
BOOL MakePlain(LPDIRECTDRAWSURFACE* ppSurface, DWORD w, DWORD h, DWORD dwMemoryCaps, HRESULT* pResult = NULL)
{
    *ppSurface = NULL;
    IDirectDraw2* pDraw = DirectDraw();
    if (pDraw == NULL) {
        return FALSE;
    }
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    // DirectDraw checks dwSize to recognise the structure's version and refuses the call if it is
    // not filled in.
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | dwMemoryCaps;
    desc.dwWidth = w;
    desc.dwHeight = h;
    HRESULT hr = pDraw->CreateSurface(&desc, ppSurface, NULL);
    // The result is handed out on failure as well, so the caller can report why. It stays
    // untouched when there is no DirectDraw object, which is why CreateSurfaces starts its own
    // copy at DD_OK.
    if (pResult != NULL) {
        *pResult = hr;
    }
    if (hr != DD_OK || *ppSurface == NULL) {
        *ppSurface = NULL;
        return FALSE;
    }
    return TRUE;
}

// Trailing zero bits of dwMask, counting at most nLimit.
INT TrailingZeros(DWORD dwMask, INT nLimit)
{
    INT n = 0;
    // The limit is tested before the shift, so a zero mask ends at nLimit and the shift count
    // never reaches 32, which would be undefined. For 0x07E0 bits 0 to 4 are clear and the answer
    // is 5.
    while (n < nLimit && (dwMask & (1u << n)) == 0) {
        n++;
    }
    return n;
}

} // namespace

CVidOmn::CVidOmn()
    : m_bitmap(CResRef(), FALSE)
    , m_pVRamSurfaces(NULL)
    , m_nVRamSurfaces(0)
    , m_bFlipChain(FALSE)
{
    std::memset(&m_SurfaceDesc, 0, sizeof(m_SurfaceDesc));
    m_rLock = { 0, 0, 0, 0 };
    m_bDrawFXBounds = FALSE;
}

CVidOmn::~CVidOmn()
{
    // A mode deleted while active (at shut-down) gives its surfaces back first.
    if (pSurfaces != NULL || m_pVRamSurfaces != NULL) {
        DestroySurfaces();
    }
    FreeTables();
}

// Frees only the arrays of pointers and does not release the surfaces in them, so DestroySurfaces
// has to run first. Clearing both pointers makes a repeated call do nothing.
void CVidOmn::FreeTables()
{
    delete[] pSurfaces;
    pSurfaces = NULL;
    delete[] m_pVRamSurfaces;
    m_pVRamSurfaces = NULL;
}

// Pure green, the same colour that CreateSurfaces turns into m_dwColorKey by taking the whole
// green mask of the pixel format.
COLORREF CVidOmn::GetTransparentColor()
{
    return RGB(0, 255, 0);
}

// Activation and deactivation compare the other mode's type with this 0. On a match they return at
// once, and the surfaces are neither made nor given back.
BYTE CVidOmn::GetModeType()
{
    return 0;
}

INT CVidOmn::GetNumVRamSurfaces()
{
    return m_nVRamSurfaces;
}

// ---- activation -------------------------------------------------------------------------------------

BOOL CVidOmn::ActivateVideoMode(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen)
{
    if (Is3d()) {
        return ActivateVideoMode3d(pPrevious, hWnd, bFullScreen);
    }
    if (pPrevious != NULL && pPrevious->GetModeType() == 0) {
        return TRUE;
    }
    CTessel* pApp = App();
    if (pApp == NULL) {
        return FALSE;
    }
    CVideo& video = pApp->cVideo;

    // Surfaces left from an earlier activation are given back before their tables go.
    if (pSurfaces != NULL || m_pVRamSurfaces != NULL) {
        DestroySurfaces();
    }
    FreeTables();
    m_nSurfaces = CVIDOMN_NUM_SURFACES;
    // The trailing parentheses set every slot to NULL. Later code relies on that to tell surfaces
    // that were never made from real ones, for instance when a set-up stops half way.
    pSurfaces = new LPDIRECTDRAWSURFACE[CVIDOMN_NUM_SURFACES]();
    m_pVRamSurfaces = new LPDIRECTDRAWSURFACE[CVIDOMN_MAX_VRAM_TILES]();
    m_nVRamSurfaces = 0;

    // Without a display set up (no DirectDraw object yet) there is nothing to make: the mode
    // becomes current with no surfaces, and later drawing finds none.
    if (video.m_pDirectDraw2 == NULL) {
        video.m_pCurrentVidMode = this;
        return TRUE;
    }

    // Both cases take the ini's depth: in a window too, since presenting converts any depth.
    video.SetCurrentBitsPerPixel(static_cast<WORD>(pApp->LoadBitsPerPixel()), FALSE);
    // Full screen needs a depth the display can show: the ini's depth is tried first, then 16. If
    // neither is supported, the application is suspended and its window is sent WM_DESTROY through
    // the queue, so this call still returns normally.
    if (bFullScreen) {
        if (!video.IsBitDepthSupported(video.GetBitsPerPixels())) {
            video.SetCurrentBitsPerPixel(16, TRUE);
            if (!video.IsBitDepthSupported(16)) {
                TESSEL_WARNING_MSG(FALSE, "No valid video modes supported.");
                pApp->m_bSuspended = 1;
                PostMessage(pApp->GetWnd()->GetSafeHwnd(), WM_DESTROY, 0, 0);
                return FALSE;
            }
        }
    }
    const WORD nBpp = video.GetBitsPerPixels();
    DWORD nRate = 0;
    // In a window the rate stays 0, which leaves the choice to DirectDraw. In full screen any
    // depth other than 16 or 24 takes the 32-bit rate.
    if (bFullScreen) {
        nRate = (nBpp == 16) ? video.m_nRefreshRate16
                             : ((nBpp == 24) ? video.m_nRefreshRate24 : video.m_nRefreshRate32);
    }
    // Full screen: the display mode; in a window: the depth the surfaces take.
    video.m_pDirectDraw2->SetDisplayMode(SCREENWIDTH, SCREENHEIGHT, nBpp, nRate, 0);
    if (!bFullScreen && hWnd != NULL) {
        AdjustWindowedStyle(hWnd);
    }

    // Every palette is realized again for the new depth.
    std::memset(CVidImage::m_realizedPalette, 0xFF, sizeof(CVidImage::m_realizedPalette));

    // The depth must be settled by now, because the surface set reads it to decide which surfaces
    // go to system memory.
    CreateSurfaces(bFullScreen);

    // Without a front surface the set-up failed; later drawing finds nothing to draw on.
    if (!bFullScreen && pSurfaces[CVIDOMN_SURFACE_FRONT] != NULL && !pApp->FullScreen()) {
        SetClipper(video.m_pClipper);
    }
    video.m_pCurrentVidMode = this;
    return TRUE;
}

void CVidOmn::AdjustWindowedStyle(HWND hWnd)
{
    DWORD dwStyle = static_cast<DWORD>(GetWindowLong(hWnd, GWL_STYLE));
    // A popup window has no frame. The new style is also what AdjustWindowRectEx measures below,
    // so it has to be computed before the size.
    dwStyle = (dwStyle & ~WS_POPUP) | WS_CAPTION | WS_MINIMIZEBOX;
    SetWindowLong(hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
    const DWORD dwExStyle = static_cast<DWORD>(GetWindowLong(hWnd, GWL_EXSTYLE));

    // The rectangle starts as the wanted client area and grows to the outer window. Its left and
    // top turn negative: with 8-pixel side borders it runs from -8 to SCREENWIDTH + 8, so the
    // width must be taken as right minus left.
    RECT rWindow = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };
    AdjustWindowRectEx(&rWindow, dwStyle, FALSE, dwExStyle);
    SetWindowPos(hWnd, NULL, 0, 0, rWindow.right - rWindow.left, rWindow.bottom - rWindow.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    RECT rWork;
    RECT rNow;
    // Only the left and top edges are checked, which keeps the caption within reach. With a work
    // area starting at (0, 40), a window at (-10, 100) moves to (0, 100); one that hangs over the
    // right or bottom edge stays put.
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &rWork, 0) && GetWindowRect(hWnd, &rNow)
        && (rNow.left < rWork.left || rNow.top < rWork.top)) {
        LONG x = (rNow.left < rWork.left) ? rWork.left : rNow.left;
        LONG y = (rNow.top < rWork.top) ? rWork.top : rNow.top;
        SetWindowPos(hWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Callers must have a front surface and be in a window. A NULL clipper detaches the current one,
// which deactivation does before the front surface is released.
BOOL CVidOmn::SetClipper(LPDIRECTDRAWCLIPPER pClipper)
{
    TESSEL_ASSERT(pSurfaces != NULL && pSurfaces[CVIDOMN_SURFACE_FRONT] != NULL && !g_pTessel->FullScreen());
    HRESULT hr = pSurfaces[CVIDOMN_SURFACE_FRONT]->SetClipper(pClipper);
    if (hr != DD_OK) {
        TESSEL_ASSERT(FALSE);
    }
    return TRUE;
}

BOOL CVidOmn::DeactivateVideoMode(CVidMode* pNext)
{
    if (Is3d()) {
        return DeactivateVideoMode3d(pNext);
    }
    if (pNext != NULL && pNext->GetModeType() == 0) {
        return TRUE;
    }
    // These tests establish what SetClipper asserts, since a mode may be deactivated without ever
    // having received surfaces.
    if (!m_bFlipChain && pSurfaces != NULL && pSurfaces[CVIDOMN_SURFACE_FRONT] != NULL && g_pTessel != NULL
        && !g_pTessel->FullScreen()) {
        SetClipper(NULL);
    }
    // The order matters: the surfaces are reached through the tables, so they are released before
    // FreeTables drops the arrays.
    DestroySurfaces();
    m_nSurfaces = 0;
    FreeTables();
    return TRUE;
}

// ---- the surface set --------------------------------------------------------------------------------

BOOL CVidOmn::CreateSurfaces(BOOL bFullScreen)
{
    CTessel* pApp = App();
    IDirectDraw2* pDraw = DirectDraw();
    // A failure further down returns FALSE and leaves the surfaces made so far in their slots. The
    // next DestroySurfaces call gives them back.
    if (pApp == NULL || pDraw == NULL || pSurfaces == NULL) {
        return FALSE;
    }
    CVideo& video = pApp->cVideo;
    m_bPrimaryInSystemMemory = FALSE;
    m_bFlipChain = FALSE;

    // 1. The primary: a flip chain with one back buffer in full screen.
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (bFullScreen) {
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
        desc.dwBackBufferCount = 1;
    } else {
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
    }
    if (pDraw->CreateSurface(&desc, &pSurfaces[CVIDOMN_SURFACE_FRONT], NULL) != DD_OK) {
        pSurfaces[CVIDOMN_SURFACE_FRONT] = NULL;
        // Only the demand for video memory is dropped. In full screen the flip and back buffer
        // settings stay, so the retry still asks for a chain.
        desc.ddsCaps.dwCaps &= ~DDSCAPS_VIDEOMEMORY;
        if (bFullScreen) {
            m_bPrimaryInSystemMemory = TRUE;
        }
        if (pDraw->CreateSurface(&desc, &pSurfaces[CVIDOMN_SURFACE_FRONT], NULL) != DD_OK) {
            pSurfaces[CVIDOMN_SURFACE_FRONT] = NULL;
            return FALSE;
        }
    }

    // 2. The display's size maps the mouse position.
    DDSURFACEDESC mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dwSize = sizeof(mode);
    if (pDraw->GetDisplayMode(&mode) == DD_OK) {
        pApp->m_nScreenWidth = static_cast<INT>(mode.dwWidth);
        pApp->m_nScreenHeight = static_cast<INT>(mode.dwHeight);
    }
    // Two buffers are counted only for a full-screen chain in video memory. The same condition
    // decides below whether a second pointer background is made.
    pApp->SetNumDisplayBuffers((!bFullScreen || m_bPrimaryInSystemMemory) ? 1 : 2);

    // 3. The back surface.
    if (!bFullScreen) {
        HRESULT hr = DD_OK;
        if (!MakePlain(&pSurfaces[CVIDOMN_SURFACE_BACK], SCREENWIDTH, SCREENHEIGHT, DDSCAPS_VIDEOMEMORY, &hr)
            && !MakePlain(
                &pSurfaces[CVIDOMN_SURFACE_BACK], SCREENWIDTH, SCREENHEIGHT, DDSCAPS_SYSTEMMEMORY, &hr)) {
            CheckResults(hr);
            pSurfaces[CVIDOMN_SURFACE_BACK] = NULL;
            return FALSE;
        }
    } else {
        DDSCAPS caps = { DDSCAPS_BACKBUFFER };
        if (pSurfaces[CVIDOMN_SURFACE_FRONT]->GetAttachedSurface(&caps, &pSurfaces[CVIDOMN_SURFACE_BACK])
            != DD_OK) {
            pSurfaces[CVIDOMN_SURFACE_BACK] = NULL;
            return FALSE;
        }
        // Set only once the back buffer has really been obtained. From here on DestroySurfaces and
        // RestoreSurfaces treat the back surface as part of the primary.
        m_bFlipChain = TRUE;
    }

    // 4. The pixel format and the colour key.
    DDPIXELFORMAT format;
    std::memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
    // This must come before any keyed surface is made, because makeKeyed uses the colour key
    // derived from this format. With a 5-6-5 format the key is 0x07E0, which is full green with no
    // red or blue.
    if (pSurfaces[CVIDOMN_SURFACE_BACK]->GetPixelFormat(&format) != DD_OK) {
        return FALSE;
    }
    SetPixelFormat(format);
    m_dwColorKey = m_dwGBitMask;

    // Placement at 16 bits: the blits the software switches take over touch system memory.
    const BOOL b16 = video.GetBitsPerPixels() == 16;
    const CVidSoftBlt& soft = video.cSoftBlt;
    // At 24 and 32 bits all three switches are FALSE. At 16 bits with only m_bSoftMirrorBlt set,
    // the pointer backgrounds still try video memory first, the FX surface and visibility cells go
    // to system memory, and DirectDraw places the tiles.
    const BOOL bKeyedSoft = b16 && (soft.m_bSoftSrcKeyBlt || soft.m_bSoftSrcKeyBltFast);
    const BOOL bWorkSoft = bKeyedSoft || (b16 && soft.m_bSoftMirrorBlt);
    const BOOL bTilesSoft = b16 && (soft.m_bSoftBlt || soft.m_bSoftBltFast);

    // A colour-keyed surface, first where the rule says, then in system memory. *pdwMemory
    // gives the first placement and receives the one that worked.
    auto makeKeyed = [this](INT nIndex, DWORD w, DWORD h, DWORD* pdwMemory) -> BOOL {
        LPDIRECTDRAWSURFACE& pSurface = pSurfaces[nIndex];
        if (!MakePlain(&pSurface, w, h, *pdwMemory)) {
            // When system memory was already the first choice, a second attempt would only repeat
            // the same request.
            if (*pdwMemory == DDSCAPS_SYSTEMMEMORY) {
                pSurface = NULL;
                return FALSE;
            }
            *pdwMemory = DDSCAPS_SYSTEMMEMORY;
            if (!MakePlain(&pSurface, w, h, *pdwMemory)) {
                pSurface = NULL;
                return FALSE;
            }
        }
        // Equal low and high values make the key a single colour instead of a range.
        DDCOLORKEY key = { m_dwColorKey, m_dwColorKey };
        pSurface->SetColorKey(DDCKEY_SRCBLT, &key);
        return TRUE;
    };

    // 5. Pointer backgrounds, then the FX surface and its mirror.
    DWORD dwMemory = bKeyedSoft ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
    if (!makeKeyed(CVIDOMN_SURFACE_POINTERSAVE, CVIDOMN_POINTER_WIDTH, CVIDOMN_POINTER_HEIGHT, &dwMemory)) {
        return FALSE;
    }
    if (bFullScreen && !m_bPrimaryInSystemMemory) {
        // The first call may have changed dwMemory to system memory, so the preference is set
        // again for the second background.
        dwMemory = bKeyedSoft ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
        if (!makeKeyed(
                CVIDOMN_SURFACE_POINTERSAVE2, CVIDOMN_POINTER_WIDTH, CVIDOMN_POINTER_HEIGHT, &dwMemory)) {
            return FALSE;
        }
    }
    const DWORD dwWorkFirst = bWorkSoft ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
    dwMemory = dwWorkFirst;
    if (!makeKeyed(CVIDOMN_SURFACE_FX, CVIDOMN_FX_WIDTH, CVIDOMN_FX_HEIGHT, &dwMemory)) {
        return FALSE;
    }
    // The mirror is a system memory companion to an FX surface that ended up in video memory. If
    // the FX surface fell back to system memory, the mirror is skipped. It is optional: a failed
    // creation leaves its slot NULL and the set-up goes on.
    if (dwWorkFirst == DDSCAPS_VIDEOMEMORY && dwMemory == DDSCAPS_VIDEOMEMORY) {
        pSurfaces[CVIDOMN_SURFACE_FXMIRROR] = NULL;
        if (pApp->m_bUseMirrorFX) {
            DWORD dwMirror = DDSCAPS_SYSTEMMEMORY;
            makeKeyed(CVIDOMN_SURFACE_FXMIRROR, CVIDOMN_FX_WIDTH, CVIDOMN_FX_HEIGHT, &dwMirror);
        }
    }

    // 6. Visibility cells: surface 7 starts where surface 6 ended.
    dwMemory = dwWorkFirst;
    if (!makeKeyed(
            CVIDOMN_SURFACE_VISIBILITY0, CVIDOMN_VISIBILITY_SIZE, CVIDOMN_VISIBILITY_SIZE, &dwMemory)) {
        return FALSE;
    }
    if (!makeKeyed(
            CVIDOMN_SURFACE_VISIBILITY1, CVIDOMN_VISIBILITY_SIZE, CVIDOMN_VISIBILITY_SIZE, &dwMemory)) {
        return FALSE;
    }

    // 7. VRAM tiles: the required number where the rule says, then more in video memory.
    const DWORD dwTileMemory = bTilesSoft ? DDSCAPS_SYSTEMMEMORY : 0;
    INT n = 0;
    // Stopping at the first failure keeps the filled slots contiguous from 0. RestoreSurfaces
    // depends on this, since it walks the table up to the first NULL.
    while (n < NUM_VRAM_TILES && n < CVIDOMN_MAX_VRAM_TILES) {
        if (!MakePlain(&m_pVRamSurfaces[n], CVIDOMN_VRAMTILE_WIDTH, CVIDOMN_VRAMTILE_HEIGHT, dwTileMemory)) {
            m_pVRamSurfaces[n] = NULL;
            break;
        }
        n++;
    }
    // Extra tiles are tried only when the required number was reached. If the first loop fails at
    // slot 5, n stays 5, slots 0 to 4 are used and this loop is skipped.
    if (n == NUM_VRAM_TILES && !bTilesSoft) {
        while (n < CVIDOMN_MAX_VRAM_TILES) {
            if (!MakePlain(&m_pVRamSurfaces[n], CVIDOMN_VRAMTILE_WIDTH, CVIDOMN_VRAMTILE_HEIGHT,
                    DDSCAPS_VIDEOMEMORY)) {
                m_pVRamSurfaces[n] = NULL;
                break;
            }
            n++;
        }
    }
    m_nVRamSurfaces = n;

    // Comes last because the visibility surfaces have to exist, and a new surface has no defined
    // contents.
    LoadVisibilityCells(CString());
    return TRUE;
}

void CVidOmn::DestroySurfaces()
{
    if (pSurfaces != NULL) {
        // In a flip chain the back buffer belongs to the primary.
        if (!m_bFlipChain) {
            DestroySurface(&pSurfaces[CVIDOMN_SURFACE_BACK]);
        }
        DestroySurface(&pSurfaces[CVIDOMN_SURFACE_FRONT]);
        // In a flip chain this slot still points at a buffer that went with the primary, so it is
        // cleared by hand.
        pSurfaces[CVIDOMN_SURFACE_BACK] = NULL;
        static const INT ORDER[]
            = { CVIDOMN_SURFACE_FX, CVIDOMN_SURFACE_FXMIRROR, CVIDOMN_SURFACE_VISIBILITY0,
                  CVIDOMN_SURFACE_VISIBILITY1, CVIDOMN_SURFACE_POINTERSAVE, CVIDOMN_SURFACE_POINTERSAVE2 };
        for (INT nIndex : ORDER) {
            DestroySurface(&pSurfaces[nIndex]);
        }
    }
    if (m_pVRamSurfaces != NULL) {
        for (INT i = 0; i < m_nVRamSurfaces && i < CVIDOMN_MAX_VRAM_TILES; i++) {
            DestroySurface(&m_pVRamSurfaces[i]);
        }
    }
    m_nVRamSurfaces = 0;
    m_bFlipChain = FALSE;
}

// Brings back surfaces whose memory DirectDraw has taken away, for example after a display mode
// change. Restore returns the memory but not the pixels, so the visibility cells are loaded again
// at the end.
void CVidOmn::RestoreSurfaces()
{
    if (Is3d() || g_pTessel == NULL || g_pTessel->m_bShutDown || pSurfaces == NULL) {
        return;
    }
    if (pSurfaces[CVIDOMN_SURFACE_FRONT] != NULL) {
        pSurfaces[CVIDOMN_SURFACE_FRONT]->Restore();
    }
    // In a flip chain, restoring the primary restores its back buffer too, so only a separate back
    // surface needs its own call.
    if (!m_bFlipChain && pSurfaces[CVIDOMN_SURFACE_BACK] != NULL) {
        pSurfaces[CVIDOMN_SURFACE_BACK]->Restore();
    }
    BOOL bReload = TRUE;
    static const INT ORDER[] = { CVIDOMN_SURFACE_FX, CVIDOMN_SURFACE_FXMIRROR, CVIDOMN_SURFACE_VISIBILITY0,
        CVIDOMN_SURFACE_VISIBILITY1, CVIDOMN_SURFACE_POINTERSAVE, CVIDOMN_SURFACE_POINTERSAVE2 };
    for (INT nIndex : ORDER) {
        LPDIRECTDRAWSURFACE pSurface = pSurfaces[nIndex];
        if (pSurface == NULL) {
            continue;
        }
        // The colour key is set again after each successful restore. Only a failure of a
        // visibility surface cancels the reload, as the other surfaces here hold nothing that is
        // loaded at this point.
        if (pSurface->Restore() == DD_OK) {
            DDCOLORKEY key = { m_dwColorKey, m_dwColorKey };
            pSurface->SetColorKey(DDCKEY_SRCBLT, &key);
        } else if (nIndex == CVIDOMN_SURFACE_VISIBILITY0 || nIndex == CVIDOMN_SURFACE_VISIBILITY1) {
            bReload = FALSE;
        }
    }
    if (m_pVRamSurfaces != NULL) {
        for (INT i = 0; i < CVIDOMN_MAX_VRAM_TILES && m_pVRamSurfaces[i] != NULL; i++) {
            m_pVRamSurfaces[i]->Restore();
        }
    }
    if (bReload) {
        LoadVisibilityCells(CString());
    }
}

void CVidOmn::SetPixelFormat(const DDPIXELFORMAT& format)
{
    m_dwRBitMask = format.dwRBitMask;
    m_dwGBitMask = format.dwGBitMask;
    m_dwBBitMask = format.dwBBitMask;
    // The three arrays line up red, green and blue, so one loop can fill the shift, bit count and
    // drop of each colour.
    const DWORD masks[3] = { format.dwRBitMask, format.dwGBitMask, format.dwBBitMask };
    INT* shifts[3] = { &m_nRShift, &m_nGShift, &m_nBShift };
    INT* bits[3] = { &m_nRBits, &m_nGBits, &m_nBBits };
    INT* drops[3] = { &m_nRDrop, &m_nGDrop, &m_nBDrop };
    if (format.dwRGBBitCount == 16) {
        for (int i = 0; i < 3; i++) {
            *shifts[i] = TrailingZeros(masks[i], 16);
            // Shifted down, the mask shows its width: 15 means 4 bits, 31 means 5, and anything
            // else is taken as 6. In 5-6-5, red 0xF800 gives shift 11, 5 bits and drop 3, while
            // green 0x07E0 gives shift 5, 63, 6 bits and drop 2. The drop is the number of low
            // bits an 8-bit component loses.
            const DWORD dwShifted = masks[i] >> *shifts[i];
            *bits[i] = (dwShifted == 15) ? 4 : ((dwShifted == 31) ? 5 : 6);
            *drops[i] = 8 - *bits[i];
        }
    } else if (format.dwRGBBitCount == 24 || format.dwRGBBitCount == 32) {
        // Each colour has a full byte here, so nothing is dropped and only the position is worked
        // out: a green mask of 0x0000FF00 gives shift 8.
        for (int i = 0; i < 3; i++) {
            *shifts[i] = TrailingZeros(masks[i], 32);
            *bits[i] = 8;
            *drops[i] = 0;
        }
    } else {
        TESSEL_ASSERT(FALSE);
    }
}
