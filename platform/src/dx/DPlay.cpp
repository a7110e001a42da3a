// TEMPORARY DirectPlay entry points (DPlay.h; the messages-and-network issue): they fail until the
// session layer over sockets replaces them.
#include "dx/DPlay.h"

HRESULT DirectPlayCreate(LPGUID, LPDIRECTPLAY* lplpDP, IUnknown*)
{
    if (lplpDP == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    *lplpDP = nullptr;
    return DPERR_UNAVAILABLE;
}

HRESULT DirectPlayLobbyCreate(LPGUID, LPDIRECTPLAYLOBBY* lplpDPL, IUnknown*, LPVOID, DWORD)
{
    if (lplpDPL == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    *lplpDPL = nullptr;
    return DPERR_UNAVAILABLE;
}
