/*
 * Serves the DirectDraw object: it creates clippers and surfaces, lists display modes, and turns a
 * mode change into a full-screen window over an unchanged desktop. The mode, the cooperative level
 * and the window are kept in a shared device object, which is also passed to new surfaces.
 * SetCooperativeLevel has to come before SetDisplayMode for the window to go full screen, since
 * the mode call looks at the exclusive level. RestoreDisplayMode takes the window back, and
 * destruction does the same.
 */
#include "CPlDirectDraw.h"

#include <SDL.h>

#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

#include "CPlDDrawClipper.h"
#include "CPlDDrawDevice.h"
#include "CPlDDrawHooks.h"
#include "CPlDDrawSurface.h"
#include "user/CPlEventPump.h"
#include "win32/Gdi.h"
#include "win32/User.h"

namespace {

// Longest side SetDisplayMode accepts: 8192 passes, 8193 is refused with DDERR_INVALIDMODE.
const DWORD MAX_SIDE = 8192;

// The display's refresh rate as the system reports it; 0 when it does not know.
DWORD DisplayRefreshRate()
{
    if (!CPlEventPump::EnsureVideo()) {
        return 0;
    }
    SDL_DisplayMode mode;
    // Asks about the first display. SDL itself reports a rate of 0 when it is unspecified, which
    // the callers then pass on as unknown.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) {
        return 0;
    }
    return static_cast<DWORD>(mode.refresh_rate);
}

// Reads the size from the screen's device context, which has to be given back afterwards.
void DesktopSize(DWORD* pdwWidth, DWORD* pdwHeight)
{
    HDC hDC = ::GetDC(NULL);
    *pdwWidth = static_cast<DWORD>(GetDeviceCaps(hDC, HORZRES));
    *pdwHeight = static_cast<DWORD>(GetDeviceCaps(hDC, VERTRES));
    ::ReleaseDC(NULL, hDC);
}

void DescribeMode(
    DWORD dwWidth, DWORD dwHeight, const CPlPixelFormat& format, DWORD dwRefreshRate, DDSURFACEDESC* pDesc)
{
    // Clears whatever the caller had in the structure, dwSize included, so that is written again.
    // GetDisplayMode passes the application's own structure here.
    std::memset(pDesc, 0, sizeof(*pDesc));
    pDesc->dwSize = sizeof(DDSURFACEDESC);
    pDesc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    pDesc->dwWidth = dwWidth;
    pDesc->dwHeight = dwHeight;
    // Rows are rounded up to a multiple of four bytes: 5 pixels of 3 bytes are 15, and (15 + 3) &
    // ~3 gives 16.
    pDesc->lPitch = static_cast<LONG>((dwWidth * static_cast<DWORD>(format.BytesPerPixel()) + 3u) & ~3u);
    pDesc->dwRefreshRate = dwRefreshRate;
    pDesc->rcLocked = { 0, 0, static_cast<LONG>(dwWidth), static_cast<LONG>(dwHeight) };
    format.Describe(&pDesc->ddpfPixelFormat);
}

} // namespace

CPlDirectDraw* CPlDirectDraw::Create()
{
    CPlDirectDraw* pDraw = new (std::nothrow) CPlDirectDraw;
    if (pDraw == nullptr) {
        return nullptr;
    }
    try {
        // make_shared throws instead of returning null. The exception is caught here so that a
        // shortage of memory reaches the caller as a null pointer.
        pDraw->m_pDevice = std::make_shared<CPlDDrawDevice>();
    } catch (const std::bad_alloc&) {
        delete pDraw;
        return nullptr;
    }
    return pDraw;
}

CPlDirectDraw::~CPlDirectDraw()
{
    // Leaving the object gives the window its windowed place back, as RestoreDisplayMode does.
    if (m_pDevice != nullptr) {
        // The device is null when Create failed half-way and deletes the object; there is no mode
        // to restore then.
        RestoreDisplayMode();
    }
}

HRESULT CPlDirectDraw::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IDirectDraw)) {
        AddRef();
        *ppvObject = static_cast<IDirectDraw*>(this);
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IDirectDraw2)) {
        AddRef();
        *ppvObject = static_cast<IDirectDraw2*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CPlDirectDraw::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDirectDraw::Release()
{
    ULONG nRefs = --m_nRefs;
    if (nRefs == 0) {
        delete this;
    }
    return nRefs;
}

HRESULT CPlDirectDraw::CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpDDClipper, IUnknown* pUnkOuter)
{
    // A refusal for these reasons leaves the caller's pointer as it was; later failures leave it
    // null.
    if (lplpDDClipper == nullptr || dwFlags != 0) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDDClipper = nullptr;
    if (pUnkOuter != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    CPlDDrawClipper* pClipper = new (std::nothrow) CPlDDrawClipper;
    if (pClipper == nullptr) {
        return DDERR_OUTOFMEMORY;
    }
    *lplpDDClipper = pClipper;
    return DD_OK;
}

HRESULT CPlDirectDraw::CreateSurface(
    LPDDSURFACEDESC lpDDSurfaceDesc, LPDIRECTDRAWSURFACE* lplpDDSurface, IUnknown* pUnkOuter)
{
    if (lplpDDSurface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDDSurface = nullptr;
    if (lpDDSurfaceDesc == nullptr || lpDDSurfaceDesc->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    if (pUnkOuter != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    CPlDDrawSurface* pSurface = nullptr;
    // Goes through a local that starts as null, so the caller gets null if Create fails without
    // setting it.
    HRESULT hr = CPlDDrawSurface::Create(m_pDevice, *lpDDSurfaceDesc, &pSurface);
    *lplpDDSurface = pSurface;
    return hr;
}

HRESULT CPlDirectDraw::EnumDisplayModes(
    DWORD dwFlags, LPDDSURFACEDESC lpDDSurfaceDesc, LPVOID lpContext, LPDDENUMMODESCALLBACK lpEnumCallback)
{
    if (lpEnumCallback == nullptr
        || (lpDDSurfaceDesc != nullptr && lpDDSurfaceDesc->dwSize != sizeof(DDSURFACEDESC))) {
        return DDERR_INVALIDPARAMS;
    }
    std::vector<PlDDrawMode> modes;
    // Modes set through the hooks replace the built list altogether; the filters below still apply
    // to them.
    if (!CPlDDrawHooks::Modes(&modes)) {
        // The size asked about (the desktop's when none) at each depth.
        DWORD dwWidth = 0;
        DWORD dwHeight = 0;
        DesktopSize(&dwWidth, &dwHeight);
        // The size asked about counts only when both sides are non-zero; with one side missing,
        // the desktop's size is used.
        if (lpDDSurfaceDesc != nullptr && lpDDSurfaceDesc->dwWidth != 0 && lpDDSurfaceDesc->dwHeight != 0) {
            dwWidth = lpDDSurfaceDesc->dwWidth;
            dwHeight = lpDDSurfaceDesc->dwHeight;
        }
        DWORD dwRefreshRate = DisplayRefreshRate();
        for (DWORD dwBpp : { 16u, 24u, 32u }) {
            modes.push_back({ dwWidth, dwHeight, dwBpp, dwRefreshRate });
        }
    }
    std::vector<PlDDrawMode> reported;
    for (PlDDrawMode mode : modes) {
        CPlPixelFormat format;
        // A depth with no matching pixel format is left out of the list. The format found here is
        // also the one described to the callback.
        if (!CPlPixelFormat::ForDepth(mode.dwBitsPerPixel, CPlDDrawHooks::IsRgb555(), &format)) {
            continue;
        }
        // The rate is cleared before the filter and the duplicate check. Without
        // DDEDM_REFRESHRATES, 640x480x16 at 60 and at 75 Hz become equal, and the second is
        // dropped below.
        if ((dwFlags & DDEDM_REFRESHRATES) == 0) {
            mode.dwRefreshRate = 0;
        }
        if (lpDDSurfaceDesc != nullptr) {
            const DDSURFACEDESC& filter = *lpDDSurfaceDesc;
            // A field takes part in the comparison only when its flag is set in the filter.
            if (((filter.dwFlags & DDSD_WIDTH) != 0 && filter.dwWidth != mode.dwWidth)
                || ((filter.dwFlags & DDSD_HEIGHT) != 0 && filter.dwHeight != mode.dwHeight)
                || ((filter.dwFlags & DDSD_PIXELFORMAT) != 0
                    && filter.ddpfPixelFormat.dwRGBBitCount != mode.dwBitsPerPixel)
                || ((filter.dwFlags & DDSD_REFRESHRATE) != 0 && filter.dwRefreshRate != mode.dwRefreshRate)) {
                continue;
            }
        }
        // Without refresh rates a mode is reported once.
        bool bSeen = false;
        for (const PlDDrawMode& done : reported) {
            bSeen = bSeen
                || (done.dwWidth == mode.dwWidth && done.dwHeight == mode.dwHeight
                    && done.dwBitsPerPixel == mode.dwBitsPerPixel
                    && done.dwRefreshRate == mode.dwRefreshRate);
        }
        if (bSeen) {
            continue;
        }
        reported.push_back(mode);
        DDSURFACEDESC desc;
        DescribeMode(mode.dwWidth, mode.dwHeight, format, mode.dwRefreshRate, &desc);
        // The callback may stop the enumeration early; that still counts as success.
        if (lpEnumCallback(&desc, lpContext) == DDENUMRET_CANCEL) {
            break;
        }
    }
    return DD_OK;
}

HRESULT CPlDirectDraw::GetDisplayMode(LPDDSURFACEDESC lpDDSurfaceDesc)
{
    if (lpDDSurfaceDesc == nullptr || lpDDSurfaceDesc->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    DWORD dwRefreshRate = 0;
    // With no full-screen mode in force, the desktop's size and rate are reported. The pixel
    // format comes from the device in both cases.
    if (!m_pDevice->FullScreenMode(&dwWidth, &dwHeight, &dwRefreshRate)) {
        DesktopSize(&dwWidth, &dwHeight);
        dwRefreshRate = DisplayRefreshRate();
    }
    DescribeMode(dwWidth, dwHeight, m_pDevice->SurfaceFormat(), dwRefreshRate, lpDDSurfaceDesc);
    return DD_OK;
}

HRESULT CPlDirectDraw::RestoreDisplayMode()
{
    HWND hWnd = NULL;
    // ClearMode runs first and yields the window to restore. The application may have destroyed
    // that window by now, so it is checked before it is touched.
    if (m_pDevice->ClearMode(&hWnd) && IsWindow(hWnd)) {
        PlSetWindowFullScreen(hWnd, FALSE);
    }
    return DD_OK;
}

HRESULT CPlDirectDraw::SetCooperativeLevel(HWND hWnd, DWORD dwFlags)
{
    HRESULT hrRefused = CPlDDrawHooks::CooperativeRefusal();
    if (hrRefused != DD_OK) {
        return hrRefused;
    }
    bool bExclusive = (dwFlags & DDSCL_EXCLUSIVE) != 0;
    bool bNormal = (dwFlags & DDSCL_NORMAL) != 0;
    // Exactly one of the two levels must be asked for; with both or neither, the two values are
    // equal and the call is refused.
    if (bExclusive == bNormal) {
        return DDERR_INVALIDPARAMS;
    }
    // An exclusive level needs DDSCL_FULLSCREEN and a live window, because SetDisplayMode later
    // makes that window full screen.
    if (bExclusive && ((dwFlags & DDSCL_FULLSCREEN) == 0 || !IsWindow(hWnd))) {
        return DDERR_INVALIDPARAMS;
    }
    // A normal level may come without a window, but a handle that is given must be valid.
    if (hWnd != NULL && !IsWindow(hWnd)) {
        return DDERR_INVALIDPARAMS;
    }
    // Reached after all checks, so a refused call leaves the earlier level in force.
    m_pDevice->SetCooperativeLevel(hWnd, dwFlags);
    return DD_OK;
}

HRESULT CPlDirectDraw::SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP)
{
    return SetDisplayMode(dwWidth, dwHeight, dwBPP, 0, 0);
}

HRESULT CPlDirectDraw::SetDisplayMode(
    DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate, DWORD dwFlags)
{
    if (dwFlags != 0) {
        return DDERR_INVALIDPARAMS;
    }
    CPlPixelFormat format;
    // The format is not used further; ForDepth is called here to find out whether the depth is
    // supported.
    if (dwWidth == 0 || dwHeight == 0 || dwWidth > MAX_SIDE || dwHeight > MAX_SIDE
        || !CPlPixelFormat::ForDepth(dwBPP, FALSE, &format)) {
        return DDERR_INVALIDMODE;
    }
    BOOL bFullScreen = FALSE;
    // Without the exclusive level the mode is still recorded, but no window is changed.
    if (m_pDevice->IsExclusive()) {
        HWND hWnd = m_pDevice->CooperativeWindow();
        // The desktop keeps its mode: the window covers it and the picture is scaled.
        PlSetWindowFullScreen(hWnd, TRUE);
        bFullScreen = TRUE;
    }
    m_pDevice->SetMode(dwWidth, dwHeight, dwBPP, dwRefreshRate, bFullScreen);
    return DD_OK;
}

HRESULT CPlDirectDraw::GetAvailableVidMem(LPDDSCAPS, LPDWORD lpdwTotal, LPDWORD lpdwFree)
{
    // Either result may be left out, but not both. The caps argument is ignored.
    if (lpdwTotal == nullptr && lpdwFree == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    m_pDevice->VideoMemory(lpdwTotal, lpdwFree);
    return DD_OK;
}
