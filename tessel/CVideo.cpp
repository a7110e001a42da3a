// CVideo: the display object (see the header).
#include "CVideo.h"

#include <cstring>
#include <new>

#include "CEngine.h"
#include "CTessel.h"
#include "CVidOmn.h"
#include "TsAssert.h"
#include "win32/MessageBox.h"

// Owns the DirectDraw objects, the display mode objects and a growable pixel buffer, and moves the
// display between colour depths. Initialize2d creates DirectDraw, lets EnumModesCallback fill the
// depth flags and refresh rates, then activates the current mode if one is already chosen. CleanUp
// releases DirectDraw but leaves the mode objects alive in m_pVidModes, where ReleaseModes deletes
// them. A depth change takes two steps: SetBitsPerPixel records the request, and SwitchBitDepth
// applies it by a CleanUp and a fresh Initialize2d.
CVideo::CVideo()
    : m_nBitsPerPixel(16)
    , m_nNextBitsPerPixel(16)
    , m_bSupports16(FALSE)
    , m_bSupports24(FALSE)
    , m_bSupports32(FALSE)
    , m_nRefreshRate16(0)
    , m_nRefreshRate24(0)
    , m_nRefreshRate32(0)
    , m_nDecodedResType(0xFFFF)
    , m_nDecodedFrame(0)
    , m_doubleSizeData(NULL)
    , m_nDoubleSizeDataSize(0)
    , m_hDC(NULL)
    , m_hRC(NULL)
    , m_b3dAccelerated(FALSE)
    , m_nTextureFormat(0x1908)
    , m_bBackwardsCompatible3d(FALSE)
    , m_nBoundTexture(0)
    , m_pDirectDraw(NULL)
    , m_pDirectDraw2(NULL)
    , m_pClipper(NULL)
    , m_pVidModes { NULL, NULL, NULL, NULL }
    , m_pCurrentVidMode(NULL)
    , m_bExclusive(FALSE)
    , m_bFullScreenSetUp(FALSE)
    , m_hWnd(NULL)
{
}

CVideo::~CVideo()
{
    // The application cleans up before it goes; whatever is left (an application destroyed
    // without its shut-down) is given back here: the modes with their surfaces, then DirectDraw.
    ReleaseModes();
    // CleanUp sets these pointers to NULL after releasing them, so nothing is released twice when
    // it has already run.
    if (m_pClipper != NULL) {
        m_pClipper->Release();
        m_pClipper = NULL;
    }
    if (m_pDirectDraw2 != NULL) {
        m_pDirectDraw2->Release();
        m_pDirectDraw2 = NULL;
    }
    if (m_pDirectDraw != NULL) {
        m_pDirectDraw->Release();
        m_pDirectDraw = NULL;
    }
}

void CVideo::ReleaseModes()
{
    for (int i = 0; i < CVIDEO_NUM_VIDEO_MODES; i++) {
        if (m_pVidModes[i] != NULL) {
            // m_pCurrentVidMode only borrows an object the array owns; it is cleared before the
            // delete so that it never points at a freed mode.
            if (m_pCurrentVidMode == m_pVidModes[i]) {
                m_pCurrentVidMode = NULL;
            }
            delete m_pVidModes[i];
            m_pVidModes[i] = NULL;
        }
    }
    FreeDoubleSizeData();
}

// Slot 0 is created on first request. The other slots return whatever is stored there, which may
// be NULL, and an index outside the array gives NULL, so callers must check.
CVidMode* CVideo::GetVideoMode(int n)
{
    if (n == 0) {
        if (m_pVidModes[0] == NULL) {
            m_pVidModes[0] = new CVidOmn();
        }
        return m_pVidModes[0];
    }
    if (n > 0 && n < CVIDEO_NUM_VIDEO_MODES) {
        return m_pVidModes[n];
    }
    return NULL;
}

// Called by DirectDraw for each mode, with the CVideo passed as the context. Every path returns
// DDENUMRET_OK, because any mode later in the list may still add a depth or a better rate.
HRESULT CVideo::EnumModesCallback(LPDDSURFACEDESC pDesc, LPVOID pContext)
{
    CVideo* pVideo = static_cast<CVideo*>(pContext);
    if (pDesc == NULL || pVideo == NULL) {
        return DDENUMRET_OK;
    }
    if (pDesc->dwWidth != CVidMode::SCREENWIDTH || pDesc->dwHeight != CVidMode::SCREENHEIGHT) {
        return DDENUMRET_OK;
    }
    BYTE* pSupports;
    DWORD* pRate;
    switch (pDesc->ddpfPixelFormat.dwRGBBitCount) {
    case 16:
        pSupports = &pVideo->m_bSupports16;
        pRate = &pVideo->m_nRefreshRate16;
        break;
    case 24:
        pSupports = &pVideo->m_bSupports24;
        pRate = &pVideo->m_nRefreshRate24;
        break;
    case 32:
        pSupports = &pVideo->m_bSupports32;
        pRate = &pVideo->m_nRefreshRate32;
        break;
    default:
        return DDENUMRET_OK;
    }
    *pSupports = TRUE;
    // Keeps the highest rate that does not exceed the limit: with a limit of 75, modes at 60, 85
    // and 75 leave 75. A reported rate of 0 changes nothing, though the depth still counts as
    // supported.
    if (CVidMode::REFRESH_LIMIT >= pDesc->dwRefreshRate && *pRate < pDesc->dwRefreshRate) {
        *pRate = pDesc->dwRefreshRate;
    }
    return DDENUMRET_OK;
}

BOOL CVideo::Initialize2d(HWND hWnd, BOOL bFullScreen)
{
    if (hWnd == NULL) {
        return FALSE;
    }
    if (DirectDrawCreate(NULL, &m_pDirectDraw, NULL) != DD_OK || m_pDirectDraw == NULL) {
        m_pDirectDraw = NULL;
        return FALSE;
    }
    m_hWnd = hWnd;

    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwWidth = CVidMode::SCREENWIDTH;
    desc.dwHeight = CVidMode::SCREENHEIGHT;

    HRESULT hr;
    if (bFullScreen) {
        hr = m_pDirectDraw->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        if (hr != DD_OK) {
            // The listed codes are the failures that pass without an assertion; each failure,
            // listed or not, still shows the message and returns FALSE.
            if (hr != DDERR_HWNDALREADYSET && hr != DDERR_EXCLUSIVEMODEALREADYSET
                && hr != DDERR_HWNDSUBCLASSED && hr != DDERR_INVALIDOBJECT && hr != E_OUTOFMEMORY
                && hr != E_INVALIDARG) {
                TESSEL_ASSERT(FALSE);
            }
            UINT nId = (g_pTessel != NULL) ? g_pTessel->GetExclusiveModeErrorId() : 0;
            CString sText = CTessel::LoadStringText((g_pTessel != NULL) ? g_pTessel->m_hInstance : NULL, nId);
            MessageBox(hWnd, sText, g_sProductName, MB_OK);
            // Nothing half made stays behind.
            m_pDirectDraw->Release();
            m_pDirectDraw = NULL;
            return FALSE;
        }
        hr = m_pDirectDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&m_pDirectDraw2));
        TESSEL_ASSERT(hr == DD_OK);
        m_bExclusive = TRUE;
        m_bFullScreenSetUp = TRUE;
        // With DDEDM_REFRESHRATES, modes that differ only in rate are reported separately, which
        // the search for the highest rate relies on.
        m_pDirectDraw2->EnumDisplayModes(DDEDM_REFRESHRATES, &desc, this, EnumModesCallback);
        DWORD nHighest = m_nRefreshRate16;
        if (m_nRefreshRate24 > nHighest) {
            nHighest = m_nRefreshRate24;
        }
        if (m_nRefreshRate32 > nHighest) {
            nHighest = m_nRefreshRate32;
        }
        // The limit becomes the best rate recorded at any depth, but at least 60: rates of 60, 75
        // and 72 give 75, and three zeros give 60.
        CVidMode::REFRESH_LIMIT = (nHighest < 60) ? 60 : nHighest;
    } else {
        hr = m_pDirectDraw->SetCooperativeLevel(NULL, DDSCL_NORMAL);
        TESSEL_ASSERT(hr == DD_OK);
        hr = m_pDirectDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&m_pDirectDraw2));
        TESSEL_ASSERT(hr == DD_OK);
        m_bExclusive = FALSE;
        m_bFullScreenSetUp = FALSE;
        m_pDirectDraw2->EnumDisplayModes(0, &desc, this, EnumModesCallback);
        if (m_pDirectDraw2->CreateClipper(0, &m_pClipper, NULL) != DD_OK) {
            m_pClipper = NULL;
            TESSEL_ASSERT(FALSE);
        }
        if (m_pClipper->SetHWnd(0, hWnd) != DD_OK) {
            m_pClipper->Release();
            m_pClipper = NULL;
            TESSEL_ASSERT(FALSE);
        }
    }

    // Only a mode chosen beforehand is activated, which is why SwitchBitDepth puts its saved
    // pointer back before calling here.
    if (m_pCurrentVidMode != NULL) {
        m_pCurrentVidMode->ActivateVideoMode(NULL, hWnd, bFullScreen);
        cSoftBlt.Init();
        cSoftBlt.m_bReInitRequested = 0;
    }
    return TRUE;
}

void CVideo::CleanUp()
{
    if (m_b3dAccelerated) {
        CleanUp3d();
        return;
    }
    // The mode is deactivated while DirectDraw still exists. Only the pointer is dropped
    // afterwards; the object stays in m_pVidModes.
    if (m_pCurrentVidMode != NULL) {
        m_pCurrentVidMode->DeactivateVideoMode(NULL);
    }
    m_pCurrentVidMode = NULL;
    if (m_pClipper != NULL) {
        m_pClipper->Release();
        m_pClipper = NULL;
    }
    if (m_pDirectDraw2 != NULL) {
        if (g_pTessel != NULL && g_pTessel->m_bFullScreen) {
            m_pDirectDraw2->RestoreDisplayMode();
        }
        m_pDirectDraw2->Release();
        m_pDirectDraw2 = NULL;
    }
    if (m_pDirectDraw != NULL) {
        m_pDirectDraw->Release();
        m_pDirectDraw = NULL;
    }
}

// Changes nothing on screen. An unsupported depth asserts and returns FALSE, leaving the pending
// request as it was.
BOOL CVideo::SetBitsPerPixel(WORD nBpp)
{
    TESSEL_ASSERT(nBpp == 16 || nBpp == 24 || nBpp == 32);
    if (nBpp == m_nBitsPerPixel) {
        return TRUE;
    }
    if (IsBitDepthSupported(nBpp)) {
        m_nNextBitsPerPixel = nBpp;
        return TRUE;
    }
    TESSEL_ASSERT(FALSE);
    return FALSE;
}

void CVideo::SwitchBitDepth()
{
    if (m_b3dAccelerated || g_pTessel == NULL) {
        return;
    }
    CTessel* pTessel = g_pTessel;
    if (!pTessel->m_bFullScreen) {
        // A window's depth is the desktop's: the request is kept for the next start.
        pTessel->SaveBitsPerPixel(m_nNextBitsPerPixel);
        // With the request saved, the pending value returns to the running depth, so no switch
        // stays outstanding in this session.
        m_nNextBitsPerPixel = m_nBitsPerPixel;
        return;
    }
    // Stays set through the whole rebuild and is cleared only once Initialize2d has succeeded; on
    // failure the application is shut down instead.
    pTessel->m_bRebuildingWindow = 1;
    if (pTessel->m_pActiveEngine != NULL) {
        pTessel->m_pActiveEngine->EngineDeactivated();
    }
    pTessel->m_bSuspended = 1;
    // CleanUp sets m_pCurrentVidMode to NULL, so the pointer is held here and restored before the
    // display is initialized again.
    CVidMode* pMode = m_pCurrentVidMode;
    CleanUp();
    SetCurrentBitsPerPixel(m_nNextBitsPerPixel, TRUE);
    m_pCurrentVidMode = pMode;
    if (Initialize2d(pTessel->GetWnd()->GetSafeHwnd(), TRUE)) {
        pTessel->ClearInputState();
        pTessel->m_bRebuildingWindow = 0;
        if (pTessel->m_pActiveEngine != NULL) {
            pTessel->m_pActiveEngine->EngineActivated();
        }
    } else {
        pTessel->ShutDown(-1, NULL, NULL);
    }
}

// Sets the running and the pending depth together, so no request remains open. Support is not
// checked here; a value other than 16, 24 or 32, such as 8, becomes 16.
void CVideo::SetCurrentBitsPerPixel(WORD nBpp, BOOL bSave)
{
    if (nBpp != 16 && nBpp != 24 && nBpp != 32) {
        nBpp = 16;
    }
    m_nBitsPerPixel = nBpp;
    m_nNextBitsPerPixel = nBpp;
    if (bSave && g_pTessel != NULL) {
        g_pTessel->SaveBitsPerPixel(nBpp);
    }
}

// The flags start out FALSE and are set by EnumModesCallback, so before an enumeration every depth
// counts as unsupported.
BOOL CVideo::IsBitDepthSupported(WORD nBpp) const
{
    switch (nBpp) {
    case 16:
        return m_bSupports16;
    case 24:
        return m_bSupports24;
    case 32:
        return m_bSupports32;
    default:
        return FALSE;
    }
}

// Does nothing for a windowed display, and calls DirectDraw only when the requested state differs
// from m_bExclusive.
void CVideo::SetExclusiveMode(BOOL bExclusive)
{
    if (!m_bFullScreenSetUp) {
        return;
    }
    if (!bExclusive) {
        if (m_bExclusive && m_pDirectDraw2 != NULL) {
            HRESULT hr = m_pDirectDraw2->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL);
            TESSEL_ASSERT(hr == DD_OK);
            m_bExclusive = FALSE;
        }
    } else if (!m_bExclusive) {
        if (m_hWnd != NULL && m_pDirectDraw2 != NULL) {
            HRESULT hr = m_pDirectDraw2->SetCooperativeLevel(m_hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
            TESSEL_ASSERT(hr == DD_OK);
        }
        m_bExclusive = TRUE;
    }
}

// The buffer only grows: one of 1000 bytes also serves a request for 600, while 2000 replaces it.
// The old contents are not copied over.
void CVideo::AllocDoubleSizeData(DWORD nSize)
{
    if (m_doubleSizeData != NULL && m_nDoubleSizeDataSize >= nSize) {
        return;
    }
    delete[] m_doubleSizeData;
    m_nDoubleSizeDataSize = nSize;
    m_doubleSizeData = new (std::nothrow) BYTE[nSize];
    if (m_doubleSizeData == NULL) {
        // A size of 0 keeps the pair consistent after a failed allocation, and the next call tries
        // again.
        m_nDoubleSizeDataSize = 0;
        TESSEL_ASSERT(m_doubleSizeData != NULL);
    }
}

void CVideo::FreeDoubleSizeData()
{
    delete[] m_doubleSizeData;
    m_doubleSizeData = NULL;
    m_nDoubleSizeDataSize = 0;
    // The decoded-resource record goes back to its constructor values together with the buffer, so
    // it does not outlive the data.
    m_decodedResRef = CResRef();
    m_nDecodedResType = 0xFFFF;
    m_nDecodedFrame = 0;
}
