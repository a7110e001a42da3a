// The DirectDraw layer's test controls (dx/DDrawTestHooks.h).
#include "dx/DDrawTestHooks.h"

#include "CPlDDrawHooks.h"

// The functions here pass straight on to static members of CPlDDrawHooks and keep no state
// themselves.
void PlDDrawInjectResult(PlDDrawCall eCall, HRESULT hr, UINT nTimes)
{
    CPlDDrawHooks::Inject(eCall, hr, nTimes);
}

UINT PlDDrawPendingInjections(PlDDrawCall eCall)
{
    return CPlDDrawHooks::Pending(eCall);
}

void PlDDrawRefuseVideoMemory(BOOL bRefuse)
{
    CPlDDrawHooks::SetRefuseVideoMemory(bRefuse);
}

void PlDDrawCapVideoMemory(DWORD dwBytes)
{
    CPlDDrawHooks::SetVideoMemoryCap(dwBytes);
}

void PlDDrawSetDisplayModes(const PlDDrawMode* pModes, UINT nModes)
{
    CPlDDrawHooks::SetModes(pModes, nModes);
}

void PlDDrawRefuseCooperativeLevel(HRESULT hr)
{
    CPlDDrawHooks::SetCooperativeRefusal(hr);
}

void PlDDrawKeepPresentedFrames(BOOL bKeep)
{
    CPlDDrawHooks::SetKeepFrames(bKeep);
}

// The pointers and nCapacity go through unchecked; any checking of them is up to CPlDDrawHooks.
BOOL PlDDrawGetPresentedFrame(DWORD* pdwPixels, UINT nCapacity, UINT* pnWidth, UINT* pnHeight)
{
    return CPlDDrawHooks::PresentedFrame(pdwPixels, nCapacity, pnWidth, pnHeight);
}

UINT PlDDrawGetPresentCount()
{
    return CPlDDrawHooks::PresentCount();
}

// A new control needs its default restored inside CPlDDrawHooks::Reset, as nothing is reset from
// here one by one.
void PlResetDDrawTestHooks()
{
    CPlDDrawHooks::Reset();
}
