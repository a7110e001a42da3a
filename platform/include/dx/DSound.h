// DirectSound creation entry point.
//
// TEMPORARY (replaced by issue 14): DirectSoundCreate fails with DSERR_NODRIVER and hands back
// no object, so the engine keeps its sound off. Issue 14 replaces it with a DirectSound layer
// over OpenAL; the interfaces below are only declared until then.
#pragma once

#include "PlTypes.h"
#include "win32/Com.h"

#define _FACDS 0x878
#define MAKE_DSHRESULT(code) MAKE_HRESULT(1, _FACDS, code)

#define DS_OK S_OK
#define DSERR_GENERIC E_FAIL
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER MAKE_DSHRESULT(120)

struct IDirectSound;
struct IDirectSoundBuffer;
struct IDirectSound3DListener;
struct IDirectSound3DBuffer;
typedef IDirectSound* LPDIRECTSOUND;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;

// *ppDS = NULL; DSERR_INVALIDPARAM without ppDS, else DSERR_NODRIVER.
HRESULT DirectSoundCreate(LPCGUID pcGuidDevice, LPDIRECTSOUND* ppDS, LPUNKNOWN pUnkOuter);
