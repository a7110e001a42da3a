// DirectPlay creation entry points.
//
// TEMPORARY (the messages-and-network issue): both entry points fail with DPERR_UNAVAILABLE and hand
// back no object, so the engine's network operations answer FALSE. The network work replaces them
// with a session layer over sockets; the interfaces below are only declared until then.
#pragma once

#include "PlTypes.h"
#include "win32/Com.h"

#define _FACDP 0x877
#define MAKE_DPHRESULT(code) MAKE_HRESULT(1, _FACDP, code)

#define DP_OK S_OK
#define DPERR_GENERIC E_FAIL
#define DPERR_INVALIDPARAMS E_INVALIDARG
#define DPERR_OUTOFMEMORY E_OUTOFMEMORY
#define DPERR_UNSUPPORTED E_NOTIMPL
#define DPERR_UNAVAILABLE MAKE_DPHRESULT(90)

struct IDirectPlay;
struct IDirectPlay2;
struct IDirectPlay3;
struct IDirectPlay4;
struct IDirectPlayLobby;
struct IDirectPlayLobby2;
struct IDirectPlayLobby3;
typedef IDirectPlay* LPDIRECTPLAY;
typedef IDirectPlay2* LPDIRECTPLAY2;
typedef IDirectPlay3* LPDIRECTPLAY3;
typedef IDirectPlay4* LPDIRECTPLAY4;
typedef IDirectPlayLobby* LPDIRECTPLAYLOBBY;
typedef IDirectPlayLobby2* LPDIRECTPLAYLOBBY2;
typedef IDirectPlayLobby3* LPDIRECTPLAYLOBBY3;

// *lplpDP = NULL; DPERR_INVALIDPARAMS without lplpDP, else DPERR_UNAVAILABLE.
HRESULT DirectPlayCreate(LPGUID lpGUIDSP, LPDIRECTPLAY* lplpDP, IUnknown* pUnk);
// *lplpDPL = NULL; DPERR_INVALIDPARAMS without lplpDPL, else DPERR_UNAVAILABLE.
HRESULT DirectPlayLobbyCreate(
    LPGUID lpGUIDDSP, LPDIRECTPLAYLOBBY* lplpDPL, IUnknown* lpUnk, LPVOID lpData, DWORD dwDataSize);
