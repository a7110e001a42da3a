// TEMPORARY DirectSound entry point (DSound.h), replaced by issue 14: it fails until the
// DirectSound layer over OpenAL replaces it.
#include "dx/DSound.h"

HRESULT DirectSoundCreate(LPCGUID, LPDIRECTSOUND* ppDS, LPUNKNOWN)
{
    if (ppDS == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppDS = nullptr;
    return DSERR_NODRIVER;
}
