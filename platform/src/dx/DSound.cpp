// The DirectSound entry point, interface ids and property-set ids (DSound.h).
#include "dx/DSound.h"

#include "CPlDSoundHooks.h"
#include "CPlDirectSound.h"

const GUID IID_IDirectSound
    = { 0x7A1D0101, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x53, 0x6E, 0x64, 0x00, 0x00, 0x01 } };
const GUID IID_IDirectSoundBuffer
    = { 0x7A1D0102, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x53, 0x6E, 0x64, 0x00, 0x00, 0x02 } };
const GUID IID_IDirectSound3DListener
    = { 0x7A1D0103, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x53, 0x6E, 0x64, 0x00, 0x00, 0x03 } };
const GUID IID_IDirectSound3DBuffer
    = { 0x7A1D0104, 0x5E11, 0x4D2A, { 0x9B, 0x10, 0x53, 0x6E, 0x64, 0x00, 0x00, 0x04 } };
// The ids below are the published ones the engine passes.
const GUID IID_IKsPropertySet
    = { 0x31EFAC30, 0x515C, 0x11D0, { 0xA9, 0xAA, 0x00, 0xAA, 0x00, 0x61, 0xBE, 0x93 } };
const GUID DSPROPSETID_EAX_ReverbProperties
    = { 0x4A4E6FC1, 0xC341, 0x11D1, { 0xB7, 0x3A, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00 } };
const GUID DSPROPSETID_EAXBUFFER_ReverbProperties
    = { 0x4A4E6FC0, 0xC341, 0x11D1, { 0xB7, 0x3A, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00 } };
const GUID DSPROPSETID_VoiceManager
    = { 0x62A69BAE, 0xDF9D, 0x11D1, { 0x99, 0xA6, 0x00, 0xC0, 0x4F, 0xC9, 0x9D, 0x46 } };

// After the argument checks the object comes from one of three sources, tried in order: an
// injected result, an object supplied by a test, then a real CPlDirectSound. Only the default
// device, a null pcGuidDevice, is accepted.
HRESULT DirectSoundCreate(LPCGUID pcGuidDevice, LPDIRECTSOUND* ppDS, LPUNKNOWN pUnkOuter)
{
    if (ppDS == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppDS = nullptr;
    if (pcGuidDevice != nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (pUnkOuter != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    HRESULT hr = DS_OK;
    // Asked after the argument checks, so a call with bad arguments fails with its own code and
    // takes no injection. Asked before TakeSupplied, so an injected result leaves a supplied
    // object for a later call.
    if (CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_CREATE, &hr)) {
        return hr;
    }
    LPDIRECTSOUND pSupplied = CPlDSoundHooks::TakeSupplied();
    if (pSupplied != nullptr) {
        *ppDS = pSupplied;
        return DS_OK;
    }
    // Create needs a pointer of the concrete class, hence the local. It starts as null, so *ppDS
    // stays null if Create fails without writing to it.
    CPlDirectSound* pDirectSound = nullptr;
    hr = CPlDirectSound::Create(&pDirectSound);
    *ppDS = pDirectSound;
    return hr;
}
