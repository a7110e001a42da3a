// TEMPORARY DirectDraw entry points (DDraw.h): they fail until the DirectDraw layer over the
// platform's memory surfaces replaces them.
#include "dx/DDraw.h"

HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW* lplpDD, IUnknown*)
{
    if (lplpDD == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDD = nullptr;
    return DDERR_NODIRECTDRAWHW;
}

HRESULT DirectDrawCreateEx(GUID*, LPVOID* lplpDD, REFIID, IUnknown*)
{
    if (lplpDD == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    *lplpDD = nullptr;
    return DDERR_NODIRECTDRAWHW;
}
