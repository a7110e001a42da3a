/*
 * Builds surfaces and carries out their calls apart from the blits, over a pixel buffer each
 * surface keeps in a byte vector. Create checks the request, charges video memory and links a
 * chain's two buffers; pixels are then reached through Lock and Unlock or GetDC and ReleaseDC, and
 * Flip brings the back buffer's picture to the front. A windowed primary runs FollowWindow before
 * its pixels are handed out and Present once they are given back. An open lock or device context
 * freezes the buffer, since callers may hold pointers into it.
 */
#include "CPlDDrawSurface.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>

#include "CPlDDrawClipper.h"
#include "CPlDDrawDevice.h"
#include "CPlDDrawHooks.h"
#include "CPlPresenter.h"
#include "CPlSurfaceDC.h"

namespace {

// The largest side a surface may have (keeps every byte offset well inside 32 bits).
const DWORD MAX_SIDE = 8192;

// Bytes in a row, rounded up to a multiple of 4: 5 pixels of 3 bytes take 15 bytes and get a pitch
// of 16, while 4 such pixels take 12 and stay at 12.
LONG PitchFor(int nWidth, int nBytes)
{
    return static_cast<LONG>((static_cast<DWORD>(nWidth) * static_cast<DWORD>(nBytes) + 3u) & ~3u);
}

bool IsInside(const RECT& rc, const RECT& rcOuter)
{
    return rc.left <= rc.right && rc.top <= rc.bottom && rc.left >= rcOuter.left && rc.top >= rcOuter.top
        && rc.right <= rcOuter.right && rc.bottom <= rcOuter.bottom;
}

} // namespace

CPlDDrawSurface::CPlDDrawSurface(const std::shared_ptr<CPlDDrawDevice>& pDevice)
    : m_pDevice(pDevice)
{
}

// The back buffer is deleted directly because Release never frees one, and its own destructor
// returns its own share of video memory. m_pDevice is a shared_ptr member, so the device outlives
// these calls.
CPlDDrawSurface::~CPlDDrawSurface()
{
    delete m_pDC;
    if (m_pClipper != nullptr) {
        m_pClipper->Release();
    }
    delete m_pBackBuffer;
    if (m_dwVideoBytes != 0) {
        m_pDevice->ReturnVideoMemory(m_dwVideoBytes);
    }
    if (m_bPrimary) {
        m_pDevice->ClearPrimary(this);
    }
}

// Refuses a bad request before it takes anything, then acquires in order: video memory, the
// primary's place, the objects and their pixels. *ppSurface stays null on every failure. On
// success the caller owns the one reference the surface starts with.
HRESULT CPlDDrawSurface::Create(
    const std::shared_ptr<CPlDDrawDevice>& pDevice, const DDSURFACEDESC& desc, CPlDDrawSurface** ppSurface)
{
    *ppSurface = nullptr;
    DWORD dwCaps = (desc.dwFlags & DDSD_CAPS) != 0 ? desc.ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    DWORD dwMemory = dwCaps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY);
    if (dwMemory == (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY)) {
        return DDERR_INVALIDCAPS;
    }
    CPlPixelFormat format = pDevice->SurfaceFormat();
    if ((desc.dwFlags & DDSD_PIXELFORMAT) != 0
        && !CPlPixelFormat::FromDescription(desc.ddpfPixelFormat, &format)) {
        return DDERR_INVALIDPIXELFORMAT;
    }

    bool bPrimary = (dwCaps & DDSCAPS_PRIMARYSURFACE) != 0;
    bool bChain = (dwCaps & DDSCAPS_FLIP) != 0;
    bool bWindowedPrimary = false;
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    if (bPrimary) {
        if (!pDevice->HasCooperativeLevel()) {
            return DDERR_NOCOOPERATIVELEVELSET;
        }
        if (bChain) {
            if ((dwCaps & DDSCAPS_COMPLEX) == 0 || (desc.dwFlags & DDSD_BACKBUFFERCOUNT) == 0
                || desc.dwBackBufferCount != 1) {
                return DDERR_INVALIDCAPS;
            }
            if (!pDevice->IsExclusive()) {
                return DDERR_NOEXCLUSIVEMODE;
            }
        }
        DWORD dwRefresh = 0;
        if (!pDevice->FullScreenMode(&dwWidth, &dwHeight, &dwRefresh)) {
            if (bChain) {
                return DDERR_NOEXCLUSIVEMODE; // a flip chain needs a full-screen mode
            }
            // Such a primary starts with no pixels, so the size test and Allocate are skipped for
            // it; FollowWindow gives it a size once a clipper is set.
            bWindowedPrimary = true;
        }
    } else {
        if (bChain) {
            return DDERR_INVALIDCAPS;
        }
        if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) {
            return DDERR_INVALIDPARAMS;
        }
        dwWidth = desc.dwWidth;
        dwHeight = desc.dwHeight;
    }
    if (!bWindowedPrimary && (dwWidth == 0 || dwHeight == 0 || dwWidth > MAX_SIDE || dwHeight > MAX_SIDE)) {
        return DDERR_INVALIDPARAMS;
    }

    // Memory placement: both buffers of a chain in the same memory.
    DWORD dwBytes
        = static_cast<DWORD>(PitchFor(static_cast<int>(dwWidth), format.BytesPerPixel())) * dwHeight;
    // Can't overflow a DWORD: at the largest size and 4 bytes a pixel one buffer is 8192 * 4 *
    // 8192 = 268435456 bytes, and a chain takes twice that.
    DWORD dwAllBytes = bChain ? dwBytes * 2 : dwBytes;
    bool bVideo = false;
    if (dwMemory == DDSCAPS_VIDEOMEMORY) {
        if (!pDevice->TakeVideoMemory(dwAllBytes)) {
            return DDERR_OUTOFVIDEOMEMORY;
        }
        bVideo = true;
    } else if (dwMemory == 0) {
        // No placement asked for: video memory if the device grants it, else system memory. A
        // request for video memory alone fails above instead, and one for system memory never
        // counts against the device.
        bVideo = pDevice->TakeVideoMemory(dwAllBytes) != FALSE;
    }

    if (bPrimary && !pDevice->SetPrimary(nullptr)) {
        // No surface carries these bytes in m_dwVideoBytes yet, so no destructor would return them
        // on this path.
        if (bVideo) {
            pDevice->ReturnVideoMemory(dwAllBytes);
        }
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    }
    CPlDDrawSurface* pSurface = new (std::nothrow) CPlDDrawSurface(pDevice);
    CPlDDrawSurface* pBack = bChain ? new (std::nothrow) CPlDDrawSurface(pDevice) : nullptr;
    bool bMade = pSurface != nullptr && (!bChain || pBack != nullptr);
    DWORD dwMemoryCaps = bVideo ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    for (CPlDDrawSurface* p : { pSurface, pBack }) {
        if (p == nullptr) {
            continue;
        }
        // Set before Allocate, which needs the format for its pitch; with m_dwVideoBytes set too,
        // deleting a surface whose Allocate failed returns its share. In a chain each buffer
        // carries dwBytes, together the dwAllBytes taken above.
        p->m_format = format;
        p->m_bVideoMemory = bVideo;
        p->m_dwVideoBytes = bVideo ? dwBytes : 0;
        if (!bWindowedPrimary && !p->Allocate(static_cast<int>(dwWidth), static_cast<int>(dwHeight))) {
            bMade = false;
        }
    }
    // The two aren't linked yet and m_bPrimary is still false, so each is deleted once and neither
    // touches the device's primary.
    if (!bMade) {
        delete pSurface;
        delete pBack;
        return DDERR_OUTOFMEMORY;
    }
    if (bPrimary) {
        pDevice->SetPrimary(pSurface);
        pSurface->m_bPrimary = true;
        pSurface->m_bWindowedPrimary = bWindowedPrimary;
        pSurface->m_dwCaps = DDSCAPS_PRIMARYSURFACE | dwMemoryCaps;
        if (bChain) {
            pSurface->m_dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_FRONTBUFFER;
            pBack->m_dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | dwMemoryCaps;
            // This link makes Release leave the back buffer alone; the one below makes the front
            // buffer delete it.
            pBack->m_pFrontBuffer = pSurface;
            pSurface->m_pBackBuffer = pBack;
        }
    } else {
        pSurface->m_dwCaps = (dwCaps & ~(DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY)) | dwMemoryCaps;
    }
    if ((desc.dwFlags & DDSD_CKSRCBLT) != 0) {
        pSurface->m_bSrcKey = true;
        pSurface->m_srcKey = desc.ddckCKSrcBlt;
    }
    if ((desc.dwFlags & DDSD_CKDESTBLT) != 0) {
        pSurface->m_bDestKey = true;
        pSurface->m_destKey = desc.ddckCKDestBlt;
    }
    *ppSurface = pSurface;
    return DD_OK;
}

// Builds the new buffer aside and swaps it in, so a failed allocation leaves pixels, size and
// pitch as they were and still matching each other. A size of 0 gives an empty vector and TRUE.
BOOL CPlDDrawSurface::Allocate(int nWidth, int nHeight)
{
    LONG lPitch = PitchFor(nWidth, m_format.BytesPerPixel());
    try {
        std::vector<BYTE> pixels(static_cast<size_t>(lPitch) * static_cast<size_t>(nHeight));
        m_pixels.swap(pixels);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_lPitch = lPitch;
    return TRUE;
}

RECT CPlDDrawSurface::Extent() const
{
    return { m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + m_nWidth, m_ptOrigin.y + m_nHeight };
}

// Callers check (x, y) against Extent() first. With the origin at (100, 50), a pitch of 640 and 2
// bytes a pixel, (110, 60) is at byte 10 * 640 + 10 * 2 = 6420. Null while the surface has no
// pixels.
BYTE* CPlDDrawSurface::PixelPtr(LONG x, LONG y)
{
    if (m_pixels.empty()) {
        return nullptr;
    }
    return m_pixels.data() + static_cast<size_t>(y - m_ptOrigin.y) * static_cast<size_t>(m_lPitch)
        + static_cast<size_t>(x - m_ptOrigin.x) * static_cast<size_t>(m_format.BytesPerPixel());
}

void CPlDDrawSurface::FollowWindow()
{
    // A held lock or device context blocks the change: resizing would free the memory its pointers
    // lead to, and moving the origin would shift the coordinates in use.
    if (!m_bWindowedPrimary || !m_locks.empty() || m_pDC != nullptr) {
        return;
    }
    RECT rc = { 0, 0, 0, 0 };
    if (m_pClipper == nullptr || !m_pClipper->ClientRect(&rc)) {
        rc = { 0, 0, 0, 0 };
    }
    // Taken over even when the size is unchanged, since a window that only moved keeps its pixels
    // but covers other screen coordinates.
    m_ptOrigin = { rc.left, rc.top };
    int nWidth = static_cast<int>(std::clamp<LONG>(rc.right - rc.left, 0, MAX_SIDE));
    int nHeight = static_cast<int>(std::clamp<LONG>(rc.bottom - rc.top, 0, MAX_SIDE));
    if (nWidth != m_nWidth || nHeight != m_nHeight) {
        // Allocate leaves the old buffer in place when it fails, and that no longer fits the
        // window, so the surface becomes empty instead.
        if (!Allocate(nWidth, nHeight)) {
            m_pixels.clear();
            m_nWidth = 0;
            m_nHeight = 0;
            m_lPitch = 0;
        }
    }
}

void CPlDDrawSurface::Present()
{
    HWND hWnd = NULL;
    if (m_bWindowedPrimary) {
        if (m_pClipper != nullptr) {
            m_pClipper->GetHWnd(&hWnd);
        }
    } else {
        hWnd = m_pDevice->CooperativeWindow();
    }
    if (m_nWidth <= 0 || m_nHeight <= 0) {
        return;
    }
    CPlPresenter::Get().Present(
        hWnd, m_pDevice.get(), m_pixels.data(), m_lPitch, m_nWidth, m_nHeight, m_format);
}

// Clears the whole structure first, so Lock has to add its pointer and rectangle after this call,
// not before.
void CPlDDrawSurface::Describe(DDSURFACEDESC* pDesc) const
{
    std::memset(pDesc, 0, sizeof(*pDesc));
    pDesc->dwSize = sizeof(DDSURFACEDESC);
    pDesc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    pDesc->dwWidth = static_cast<DWORD>(m_nWidth);
    pDesc->dwHeight = static_cast<DWORD>(m_nHeight);
    pDesc->lPitch = m_lPitch;
    pDesc->rcLocked = { 0, 0, m_nWidth, m_nHeight };
    m_format.Describe(&pDesc->ddpfPixelFormat);
    pDesc->ddsCaps.dwCaps = m_dwCaps;
    if (m_pBackBuffer != nullptr) {
        pDesc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        pDesc->dwBackBufferCount = 1;
    }
    if (m_bSrcKey) {
        pDesc->dwFlags |= DDSD_CKSRCBLT;
        pDesc->ddckCKSrcBlt = m_srcKey;
    }
    if (m_bDestKey) {
        pDesc->dwFlags |= DDSD_CKDESTBLT;
        pDesc->ddckCKDestBlt = m_destKey;
    }
}

HRESULT CPlDDrawSurface::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(riid, IID_IDirectDrawSurface)) {
        AddRef();
        *ppvObject = static_cast<IDirectDrawSurface*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CPlDDrawSurface::AddRef()
{
    return ++m_nRefs;
}

// A back buffer's count may reach 0 without freeing it; the front buffer's destructor does that.
// nRefs is a local copy because the member is gone after the delete.
ULONG CPlDDrawSurface::Release()
{
    ULONG nRefs = --m_nRefs;
    if (nRefs == 0 && m_pFrontBuffer == nullptr) {
        delete this;
    }
    return nRefs;
}

HRESULT CPlDDrawSurface::Flip(LPDIRECTDRAWSURFACE lpDDSurfaceTargetOverride, DWORD)
{
    if (m_pBackBuffer == nullptr) {
        return DDERR_NOTFLIPPABLE;
    }
    if (lpDDSurfaceTargetOverride != nullptr && lpDDSurfaceTargetOverride != m_pBackBuffer) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr = DD_OK;
    if (CPlDDrawHooks::TakeInjection(PLDDRAW_CALL_FLIP, &hr)) {
        return hr;
    }
    if (!m_locks.empty() || m_pDC != nullptr || !m_pBackBuffer->m_locks.empty()
        || m_pBackBuffer->m_pDC != nullptr) {
        return DDERR_SURFACEBUSY;
    }
    if (m_bVideoMemory) {
        // Both buffers have the same size and format, so swapping the vectors is enough; the back
        // buffer then holds the old front picture. In system memory the picture is copied and the
        // back buffer keeps it. After a swap, an address from an earlier Lock belongs to the other
        // surface, which is why held locks are refused above.
        m_pixels.swap(m_pBackBuffer->m_pixels);
    } else {
        std::memcpy(m_pixels.data(), m_pBackBuffer->m_pixels.data(), m_pixels.size());
    }
    Present();
    return DD_OK;
}

HRESULT CPlDDrawSurface::GetAttachedSurface(LPDDSCAPS lpDDSCaps, LPDIRECTDRAWSURFACE* lplpDDAttachedSurface)
{
    if (lpDDSCaps == nullptr || lplpDDAttachedSurface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDDAttachedSurface = nullptr;
    if (m_pBackBuffer == nullptr || (lpDDSCaps->dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_FLIP)) == 0) {
        return DDERR_NOTFOUND;
    }
    m_pBackBuffer->AddRef();
    *lplpDDAttachedSurface = m_pBackBuffer;
    return DD_OK;
}

HRESULT CPlDDrawSurface::GetCaps(LPDDSCAPS lpDDSCaps)
{
    if (lpDDSCaps == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    lpDDSCaps->dwCaps = m_dwCaps;
    return DD_OK;
}

HRESULT CPlDDrawSurface::GetClipper(LPDIRECTDRAWCLIPPER* lplpDDClipper)
{
    if (lplpDDClipper == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDDClipper = m_pClipper;
    if (m_pClipper == nullptr) {
        return DDERR_NOCLIPPERATTACHED;
    }
    m_pClipper->AddRef();
    return DD_OK;
}

HRESULT CPlDDrawSurface::SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper)
{
    // Every clipper is one of the layer's own.
    CPlDDrawClipper* pClipper = static_cast<CPlDDrawClipper*>(lpDDClipper);
    // AddRef comes before Release so that setting the clipper already in place can't drop its
    // count to 0.
    if (pClipper != nullptr) {
        pClipper->AddRef();
    }
    if (m_pClipper != nullptr) {
        m_pClipper->Release();
    }
    m_pClipper = pClipper;
    return DD_OK;
}

HRESULT CPlDDrawSurface::GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey)
{
    if (lpDDColorKey == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (dwFlags == DDCKEY_SRCBLT) {
        if (!m_bSrcKey) {
            return DDERR_NOCOLORKEY;
        }
        *lpDDColorKey = m_srcKey;
        return DD_OK;
    }
    if (dwFlags == DDCKEY_DESTBLT) {
        if (!m_bDestKey) {
            return DDERR_NOCOLORKEY;
        }
        *lpDDColorKey = m_destKey;
        return DD_OK;
    }
    return DDERR_INVALIDPARAMS;
}

HRESULT CPlDDrawSurface::SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey)
{
    // Exactly one of the two flags is accepted, as in GetColorKey; both together are refused. A
    // null key removes the stored one.
    bool* pbSet = dwFlags == DDCKEY_SRCBLT ? &m_bSrcKey : dwFlags == DDCKEY_DESTBLT ? &m_bDestKey : nullptr;
    if (pbSet == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    DDCOLORKEY& key = dwFlags == DDCKEY_SRCBLT ? m_srcKey : m_destKey;
    *pbSet = lpDDColorKey != nullptr;
    key = lpDDColorKey != nullptr ? *lpDDColorKey : DDCOLORKEY { 0, 0 };
    return DD_OK;
}

HRESULT CPlDDrawSurface::GetDC(HDC* lphDC)
{
    if (lphDC == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lphDC = NULL;
    HRESULT hr = DD_OK;
    if (CPlDDrawHooks::TakeInjection(PLDDRAW_CALL_GETDC, &hr)) {
        return hr;
    }
    if (m_pDC != nullptr) {
        return DDERR_DCALREADYCREATED;
    }
    // Must come before m_pDC is set, as FollowWindow does nothing while a device context exists.
    FollowWindow();
    m_pDC = new (std::nothrow) CPlSurfaceDC(this);
    if (m_pDC == nullptr) {
        return DDERR_CANTCREATEDC;
    }
    *lphDC = m_pDC;
    return DD_OK;
}

HRESULT CPlDDrawSurface::ReleaseDC(HDC hDC)
{
    if (hDC == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr = DD_OK;
    // An injected failure leaves the device context open, so Flip stays busy and GetDC refuses
    // until a later ReleaseDC succeeds.
    if (CPlDDrawHooks::TakeInjection(PLDDRAW_CALL_RELEASEDC, &hr)) {
        return hr;
    }
    if (m_pDC == nullptr || hDC != m_pDC) {
        return DDERR_NODC;
    }
    delete m_pDC;
    m_pDC = nullptr;
    if (IsShownDirectly()) {
        Present();
    }
    return DD_OK;
}

HRESULT CPlDDrawSurface::GetPixelFormat(LPDDPIXELFORMAT lpDDPixelFormat)
{
    if (lpDDPixelFormat == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    m_format.Describe(lpDDPixelFormat);
    return DD_OK;
}

HRESULT CPlDDrawSurface::GetSurfaceDesc(LPDDSURFACEDESC lpDDSurfaceDesc)
{
    if (lpDDSurfaceDesc == nullptr || lpDDSurfaceDesc->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    FollowWindow();
    Describe(lpDDSurfaceDesc);
    return DD_OK;
}

HRESULT CPlDDrawSurface::IsLost()
{
    // The pixels are heap memory that the system doesn't take away, so a surface is never lost and
    // Restore has nothing to bring back.
    return DD_OK;
}

HRESULT CPlDDrawSurface::Restore()
{
    return DD_OK;
}

HRESULT CPlDDrawSurface::Lock(LPRECT lpDestRect, LPDDSURFACEDESC lpDDSurfaceDesc, DWORD, HANDLE)
{
    if (lpDDSurfaceDesc == nullptr || lpDDSurfaceDesc->dwSize != sizeof(DDSURFACEDESC)) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr = DD_OK;
    if (CPlDDrawHooks::TakeInjection(PLDDRAW_CALL_LOCK, &hr)) {
        return hr;
    }
    FollowWindow();
    RECT rcExtent = Extent();
    RECT rc = lpDestRect != nullptr ? *lpDestRect : rcExtent;
    if (!IsInside(rc, rcExtent)) {
        return DDERR_INVALIDRECT;
    }
    Describe(lpDDSurfaceDesc);
    lpDDSurfaceDesc->dwFlags |= DDSD_LPSURFACE;
    BYTE* p = PixelPtr(rc.left, rc.top);
    lpDDSurfaceDesc->lpSurface = p;
    // The caller's rectangle is in the surface's coordinates, screen ones for a windowed primary,
    // while rcLocked counts from the first pixel: with the origin at (100, 50), left 110 becomes
    // 10.
    lpDDSurfaceDesc->rcLocked = { rc.left - m_ptOrigin.x, rc.top - m_ptOrigin.y, rc.right - m_ptOrigin.x,
        rc.bottom - m_ptOrigin.y };
    // Two locks of the same corner store the same pointer twice, and each Unlock with it removes
    // one.
    m_locks.push_back(p);
    return DD_OK;
}

HRESULT CPlDDrawSurface::Unlock(LPVOID lpSurfaceData)
{
    HRESULT hr = DD_OK;
    if (CPlDDrawHooks::TakeInjection(PLDDRAW_CALL_UNLOCK, &hr)) {
        return hr;
    }
    if (m_locks.empty()) {
        return DDERR_NOTLOCKED;
    }
    // Null names no lock, so it works only while exactly one is held.
    if (lpSurfaceData == nullptr) {
        if (m_locks.size() != 1) {
            return DDERR_INVALIDPARAMS;
        }
        m_locks.clear();
    } else {
        auto it = std::find(m_locks.begin(), m_locks.end(), static_cast<BYTE*>(lpSurfaceData));
        if (it == m_locks.end()) {
            return DDERR_NOTLOCKED;
        }
        m_locks.erase(it);
    }
    if (IsShownDirectly()) {
        Present();
    }
    return DD_OK;
}

BOOL CPlDDrawSurface::ReadPixel(int x, int y, DWORD* pdwPixel) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return FALSE;
    }
    *pdwPixel = m_format.Read(m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_lPitch)
        + static_cast<size_t>(x) * static_cast<size_t>(m_format.BytesPerPixel()));
    return TRUE;
}

void CPlDDrawSurface::WriteSpan(int y, int x0, int x1, DWORD dwPixel)
{
    if (y < 0 || y >= m_nHeight) {
        return;
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_nWidth);
    // The first pixel below is written without a further test, so an empty span must stop here.
    if (x0 >= x1) {
        return;
    }
    const size_t nBytes = static_cast<size_t>(m_format.BytesPerPixel());
    BYTE aPixel[4];
    for (size_t i = 0; i < nBytes; ++i) {
        aPixel[i] = static_cast<BYTE>(dwPixel >> (8 * i)); // little-endian, as Write stores it
    }
    BYTE* p = m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_lPitch)
        + static_cast<size_t>(x0) * nBytes;
    // The first pixel, then the pixels written so far copied after themselves: the pattern
    // doubles with each copy.
    const size_t nTotal = static_cast<size_t>(x1 - x0) * nBytes;
    std::memcpy(p, aPixel, nBytes);
    size_t nDone = nBytes;
    while (nDone < nTotal) {
        // For 5 pixels of 3 bytes the copies are 3, 6 and 3 bytes after the first pixel's 3,
        // giving 15; min trims the last one. nCopy never exceeds nDone, so source and target don't
        // overlap and memcpy is allowed.
        const size_t nCopy = std::min(nDone, nTotal - nDone);
        std::memcpy(p + nDone, p, nCopy);
        nDone += nCopy;
    }
}

BOOL CPlDDrawSurface::WritePixel(int x, int y, DWORD dwPixel)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return FALSE;
    }
    m_format.Write(m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_lPitch)
            + static_cast<size_t>(x) * static_cast<size_t>(m_format.BytesPerPixel()),
        dwPixel);
    return TRUE;
}
