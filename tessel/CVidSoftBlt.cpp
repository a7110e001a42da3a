// CVidSoftBlt: TEMPORARY stand-in of the software blitter (see the header).
#include "CVidSoftBlt.h"

#include "CEngine.h"
#include "CStandInLog.h"
#include "CTessel.h"
#include "TsAssert.h"

CVidSoftBlt::CVidSoftBlt()
    : m_bSoftSrcKeyBltFast(0)
    , m_bSoftBltFast(0)
    , m_bSoftSrcKeyBlt(0)
    , m_bSoftBlt(0)
    , m_bSoftMirrorBlt(0)
    , m_bReInitRequested(0)
{
}

void CVidSoftBlt::Init()
{
    CStandInLog::Add("CVidSoftBlt::Init");
}

void CVidSoftBlt::ReInitialize()
{
    CStandInLog::Add("CVidSoftBlt::ReInitialize");
    CTessel* pTessel = g_pTessel;
    if (pTessel == NULL) {
        m_bReInitRequested = 0;
        return;
    }
    if (pTessel->m_pActiveEngine != NULL) {
        pTessel->m_pActiveEngine->EngineDeactivated();
    }
    pTessel->m_bSuspended = 1;
    CVidMode* pCurrent = pTessel->cVideo.m_pCurrentVidMode;
    pTessel->cVideo.CleanUp();
    pTessel->cVideo.m_pCurrentVidMode = pCurrent;
    if (!pTessel->cVideo.Initialize2d(pTessel->GetWnd()->GetSafeHwnd(), pTessel->m_bFullScreen)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "Software Blitter re-initialization failed.");
    }
    pTessel->ClearInputState();
    if (pTessel->m_pActiveEngine != NULL) {
        pTessel->m_pActiveEngine->EngineActivated();
    }
    m_bReInitRequested = 0;
}

HRESULT CVidSoftBlt::Blt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx)
{
    if (pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    return pDest->Blt(pDestRect, pSrc, pSrcRect, dwFlags, pFx);
}

HRESULT CVidSoftBlt::BltFast(
    LPDIRECTDRAWSURFACE pDest, DWORD x, DWORD y, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect, DWORD dwTrans)
{
    if (pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    return pDest->BltFast(x, y, pSrc, pSrcRect, dwTrans);
}
