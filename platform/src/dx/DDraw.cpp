// The DirectDraw entry points and interface ids (DDraw.h).
#include "dx/DDraw.h"

#include "CPlDDrawHooks.h"
#include "CPlDirectDraw.h"

const GUID IID_IDirectDraw
    = { 0x7A1D0001, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x44, 0x72, 0x61, 0x77, 0x00, 0x01 } };
const GUID IID_IDirectDraw2
    = { 0x7A1D0002, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x44, 0x72, 0x61, 0x77, 0x00, 0x02 } };
const GUID IID_IDirectDrawSurface
    = { 0x7A1D0003, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x44, 0x72, 0x61, 0x77, 0x00, 0x03 } };
const GUID IID_IDirectDrawClipper
    = { 0x7A1D0004, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x44, 0x72, 0x61, 0x77, 0x00, 0x04 } };

// Only the default device, a null lpGUID, is accepted. *lplpDD is cleared before the other checks,
// so a caller that ignores the result finds null, not a stale pointer.
HRESULT DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, IUnknown* pUnkOuter)
{
    if (lplpDD == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDD = nullptr;
    if (lpGUID != nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    if (pUnkOuter != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    // The new object is handed out with its creation reference, which the caller gives back with
    // Release.
    CPlDirectDraw* pDraw = CPlDirectDraw::Create();
    if (pDraw == nullptr) {
        return DDERR_OUTOFMEMORY;
    }
    *lplpDD = static_cast<IDirectDraw*>(pDraw);
    return DD_OK;
}

HRESULT DirectDrawCreateEx(GUID* lpGUID, LPVOID* lplpDD, REFIID iid, IUnknown* pUnkOuter)
{
    if (lplpDD == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDD = nullptr;
    LPDIRECTDRAW pDraw = nullptr;
    // DirectDrawCreate makes all the argument checks apart from lplpDD, so both entry points
    // refuse the same input with the same codes.
    HRESULT hr = DirectDrawCreate(lpGUID, &pDraw, pUnkOuter);
    if (FAILED(hr)) {
        return hr;
    }
    hr = pDraw->QueryInterface(iid, lplpDD);
    // Drops the creation reference. After a successful QueryInterface the object lives on through
    // the reference held by *lplpDD; after a failed one this was the last reference, and hr still
    // tells the caller why.
    pDraw->Release();
    return hr;
}

void PlDDrawSetRgb555(BOOL bRgb555)
{
    CPlDDrawHooks::SetRgb555(bRgb555);
}

BOOL PlDDrawIsRgb555()
{
    return CPlDDrawHooks::IsRgb555();
}
