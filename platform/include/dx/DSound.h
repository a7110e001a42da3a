// DirectSound over one OpenAL Soft context: the device object, primary and secondary buffers,
// the 3D buffer and listener, and the property set through which the environmental reverb
// (EAX 1.0 shapes) is reached.
//
// The device. The first DirectSoundCreate opens the default output device and one context
// (no HRTF, one auxiliary send); later objects share it by reference count. Cooperative
// levels and the primary buffer's format are recorded; the device mixes at its own rate.
// GetCaps reports primary stereo and 16 bits. Without a device DirectSoundCreate answers
// DSERR_NODRIVER. A device that goes away (unplugged) fails every call with DSERR_NODRIVER
// until the next Initialize.
//
// Buffers. A secondary buffer holds PCM with 1 or 2 channels of 8 (unsigned) or 16 (signed)
// bits at 100 to 100,000 Hz, DSBSIZE_MIN to DSBSIZE_MAX bytes; anything else fails with
// DSERR_BADFORMAT or DSERR_INVALIDPARAM. Lock hands out memory holding the buffer's bytes of
// the range (two parts when it wraps past the end), and Unlock writes it into the buffer; what
// is written sounds as DirectSound would:
//   - a one-shot play (Play without DSBPLAY_LOOPING) plays the bytes as they were at Play;
//   - a looping play streams the bytes a short lead (about 35-46 ms) ahead of the play
//     cursor; the write cursor is the end of that lead. Data written at or past the write
//     cursor sounds when the play cursor gets there; data written behind the play cursor, or
//     between the play and the write cursor (already committed), sounds on the next lap.
// Stop keeps the play position; Play continues from it. Lost buffers never happen on their
// own (tests inject them, dx/DSoundTestHooks.h).
//
// Controls. Volume in hundredths of a decibel (DSBVOLUME_MIN silences), pan likewise (the far
// side is attenuated, the near side keeps its level), frequency in Hz (0: the format's rate).
// A buffer with DSBCAPS_CTRL3D must be mono; its position is in the listener's units, with
// inverse-distance attenuation from the minimum distance and no maximum.
//
// Threads. Every object may be used from any thread; each object locks its own state. The
// layer feeds looping buffers from a thread of its own.
#pragma once

#include "PlTypes.h"
#include "win32/Com.h"

#define _FACDS 0x878
#define MAKE_DSHRESULT(code) MAKE_HRESULT(1, _FACDS, code)

#define DS_OK S_OK
#define DSERR_ALLOCATED MAKE_DSHRESULT(10)
#define DSERR_CONTROLUNAVAIL MAKE_DSHRESULT(30)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL MAKE_DSHRESULT(50)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED MAKE_DSHRESULT(70)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT MAKE_DSHRESULT(100)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER MAKE_DSHRESULT(120)
#define DSERR_ALREADYINITIALIZED MAKE_DSHRESULT(130)
#define DSERR_NOAGGREGATION CLASS_E_NOAGGREGATION
#define DSERR_BUFFERLOST MAKE_DSHRESULT(150)
#define DSERR_OTHERAPPHASPRIO MAKE_DSHRESULT(160)
#define DSERR_UNINITIALIZED MAKE_DSHRESULT(170)
#define DSERR_NOINTERFACE E_NOINTERFACE

// ---------------------------------------------------------------------------------------------
// Wave formats

#ifndef WAVE_FORMAT_PCM
#define WAVE_FORMAT_PCM 1
#endif

// The description of a PCM wave format: 18 bytes, the layout sound resources hand over.
#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag; // WAVE_FORMAT_PCM
    WORD nChannels; // 1 or 2
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec; // nSamplesPerSec * nBlockAlign
    WORD nBlockAlign; // bytes per sample frame: nChannels * wBitsPerSample / 8
    WORD wBitsPerSample; // 8 (unsigned) or 16 (signed)
    WORD cbSize; // extra bytes after the structure (0 for PCM)
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

// ---------------------------------------------------------------------------------------------
// Flags and limits

// DSCAPS::dwFlags.
#define DSCAPS_PRIMARYMONO 0x00000001
#define DSCAPS_PRIMARYSTEREO 0x00000002
#define DSCAPS_PRIMARY8BIT 0x00000004
#define DSCAPS_PRIMARY16BIT 0x00000008
#define DSCAPS_CONTINUOUSRATE 0x00000010
#define DSCAPS_EMULDRIVER 0x00000020
#define DSCAPS_CERTIFIED 0x00000040
#define DSCAPS_SECONDARYMONO 0x00000100
#define DSCAPS_SECONDARYSTEREO 0x00000200
#define DSCAPS_SECONDARY8BIT 0x00000400
#define DSCAPS_SECONDARY16BIT 0x00000800

// DSBUFFERDESC::dwFlags and DSBCAPS::dwFlags.
#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_STATIC 0x00000002
#define DSBCAPS_LOCHARDWARE 0x00000004
#define DSBCAPS_LOCSOFTWARE 0x00000008
#define DSBCAPS_CTRL3D 0x00000010
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100
#define DSBCAPS_CTRLDEFAULT 0x000000E0
#define DSBCAPS_CTRLALL 0x000001F0
#define DSBCAPS_STICKYFOCUS 0x00004000
#define DSBCAPS_GLOBALFOCUS 0x00008000
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000

// IDirectSoundBuffer::Play.
#define DSBPLAY_LOOPING 0x00000001

// IDirectSoundBuffer::GetStatus.
#define DSBSTATUS_PLAYING 0x00000001
#define DSBSTATUS_BUFFERLOST 0x00000002
#define DSBSTATUS_LOOPING 0x00000004

// IDirectSoundBuffer::Lock.
#define DSBLOCK_FROMWRITECURSOR 0x00000001
#define DSBLOCK_ENTIREBUFFER 0x00000002

// IDirectSound::SetCooperativeLevel.
#define DSSCL_NORMAL 0x00000001
#define DSSCL_PRIORITY 0x00000002
#define DSSCL_EXCLUSIVE 0x00000003
#define DSSCL_WRITEPRIMARY 0x00000004

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 100000
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

// 3D processing modes and the apply argument of the 3D setters.
#define DS3DMODE_NORMAL 0x00000000
#define DS3DMODE_HEADRELATIVE 0x00000001
#define DS3DMODE_DISABLE 0x00000002
#define DS3D_IMMEDIATE 0x00000000
#define DS3D_DEFERRED 0x00000001
#define DS3D_DEFAULTMINDISTANCE 1.0f
#define DS3D_DEFAULTMAXDISTANCE 1000000000.0f

// IKsPropertySet::QuerySupport.
#define KSPROPERTY_SUPPORT_GET 0x00000001
#define KSPROPERTY_SUPPORT_SET 0x00000002

// ---------------------------------------------------------------------------------------------
// Structures

typedef float D3DVALUE;
struct D3DVECTOR {
    D3DVALUE x;
    D3DVALUE y;
    D3DVALUE z;
};
typedef D3DVECTOR* LPD3DVECTOR;

// Device capabilities. Callers set dwSize = sizeof(DSCAPS).
struct DSCAPS {
    DWORD dwSize;
    DWORD dwFlags; // DSCAPS_*
    DWORD dwMinSecondarySampleRate;
    DWORD dwMaxSecondarySampleRate;
    DWORD dwPrimaryBuffers;
    DWORD dwMaxHwMixingAllBuffers;
    DWORD dwMaxHwMixingStaticBuffers;
    DWORD dwMaxHwMixingStreamingBuffers;
    DWORD dwFreeHwMixingAllBuffers;
    DWORD dwFreeHwMixingStaticBuffers;
    DWORD dwFreeHwMixingStreamingBuffers;
    DWORD dwMaxHw3DAllBuffers;
    DWORD dwMaxHw3DStaticBuffers;
    DWORD dwMaxHw3DStreamingBuffers;
    DWORD dwFreeHw3DAllBuffers;
    DWORD dwFreeHw3DStaticBuffers;
    DWORD dwFreeHw3DStreamingBuffers;
    DWORD dwTotalHwMemBytes;
    DWORD dwFreeHwMemBytes;
    DWORD dwMaxContigFreeHwMemBytes;
    DWORD dwUnlockTransferRateHwBuffers;
    DWORD dwPlayCpuOverheadSwBuffers;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
typedef DSCAPS* LPDSCAPS;

// Buffer capabilities. Callers set dwSize = sizeof(DSBCAPS).
struct DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags; // the DSBCAPS_* the buffer was made with
    DWORD dwBufferBytes; // 0 for the primary buffer
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
};
typedef DSBCAPS* LPDSBCAPS;

// A buffer to make. Callers set dwSize = sizeof(DSBUFFERDESC). The primary buffer
// (DSBCAPS_PRIMARYBUFFER) takes no size and no format.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags; // DSBCAPS_*
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

// ---------------------------------------------------------------------------------------------
// Interfaces

struct IDirectSound;
struct IDirectSoundBuffer;
struct IDirectSound3DListener;
struct IDirectSound3DBuffer;
struct IKsPropertySet;
typedef IDirectSound* LPDIRECTSOUND;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;
typedef IKsPropertySet* LPKSPROPERTYSET;

extern const GUID IID_IDirectSound;
extern const GUID IID_IDirectSoundBuffer;
extern const GUID IID_IDirectSound3DListener;
extern const GUID IID_IDirectSound3DBuffer;
extern const GUID IID_IKsPropertySet;

// The device object.
struct IDirectSound : IUnknown {
    // A secondary buffer (size and format as above) or, with DSBCAPS_PRIMARYBUFFER, the
    // primary buffer (its format only recorded; with DSBCAPS_CTRL3D it gives the listener).
    // DSERR_INVALIDPARAM for a bad description, DSERR_BADFORMAT for an unplayable format,
    // DSERR_NOAGGREGATION with an outer object; *ppDSBuffer = NULL on failure.
    virtual HRESULT CreateSoundBuffer(
        LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER* ppDSBuffer, LPUNKNOWN pUnkOuter)
        = 0;
    virtual HRESULT GetCaps(LPDSCAPS pDSCaps) = 0;
    // A new buffer with the same bytes, format and controls (stopped, at position 0).
    virtual HRESULT DuplicateSoundBuffer(
        LPDIRECTSOUNDBUFFER pDSBufferOriginal, LPDIRECTSOUNDBUFFER* ppDSBufferDuplicate)
        = 0;
    // DSSCL_NORMAL … DSSCL_WRITEPRIMARY; recorded only.
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwLevel) = 0;
    virtual HRESULT Compact() = 0;
    virtual HRESULT GetSpeakerConfig(LPDWORD pdwSpeakerConfig) = 0;
    virtual HRESULT SetSpeakerConfig(DWORD dwSpeakerConfig) = 0;
    // Objects from DirectSoundCreate are initialised: DSERR_ALREADYINITIALIZED, except after
    // the device went away, when it reopens the device.
    virtual HRESULT Initialize(LPCGUID pcGuidDevice) = 0;

protected:
    ~IDirectSound() = default;
};

struct IDirectSoundBuffer : IUnknown {
    virtual HRESULT GetCaps(LPDSBCAPS pDSBufferCaps) = 0;
    // Byte offsets in the buffer: where playing is, and from where writing is safe.
    virtual HRESULT GetCurrentPosition(LPDWORD pdwCurrentPlayCursor, LPDWORD pdwCurrentWriteCursor) = 0;
    // Copies up to dwSizeAllocated bytes of the format; pdwSizeWritten (optional) gets the
    // count. A null pwfxFormat asks only for the size.
    virtual HRESULT GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten) = 0;
    virtual HRESULT GetVolume(LPLONG plVolume) = 0;
    virtual HRESULT GetPan(LPLONG plPan) = 0;
    virtual HRESULT GetFrequency(LPDWORD pdwFrequency) = 0;
    // DSBSTATUS_*.
    virtual HRESULT GetStatus(LPDWORD pdwStatus) = 0;
    // DSERR_ALREADYINITIALIZED: buffers come from CreateSoundBuffer.
    virtual HRESULT Initialize(LPDIRECTSOUND pDirectSound, LPCDSBUFFERDESC pcDSBufferDesc) = 0;
    // Up to two regions (the second when the range wraps; else NULL and 0). dwBytes may not
    // exceed the buffer size. A buffer may hold several locks at once.
    virtual HRESULT Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
        LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags)
        = 0;
    // dwReserved1 must be 0; dwPriority is ignored; DSBPLAY_LOOPING loops.
    virtual HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD dwNewPosition) = 0;
    // Primary buffer: records the format. Secondary buffers: DSERR_INVALIDCALL.
    virtual HRESULT SetFormat(LPCWAVEFORMATEX pcfxFormat) = 0;
    // DSBVOLUME_MIN … DSBVOLUME_MAX; needs DSBCAPS_CTRLVOLUME.
    virtual HRESULT SetVolume(LONG lVolume) = 0;
    // DSBPAN_LEFT … DSBPAN_RIGHT; needs DSBCAPS_CTRLPAN.
    virtual HRESULT SetPan(LONG lPan) = 0;
    // DSBFREQUENCY_MIN … DSBFREQUENCY_MAX, or DSBFREQUENCY_ORIGINAL; needs DSBCAPS_CTRLFREQUENCY.
    virtual HRESULT SetFrequency(DWORD dwFrequency) = 0;
    // Stops playing; the play position stays.
    virtual HRESULT Stop() = 0;
    // Ends the locks that returned these pointers.
    virtual HRESULT Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2)
        = 0;
    // Gives a lost buffer back its memory (its bytes must be written again).
    virtual HRESULT Restore() = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

// The listener, from the primary buffer made with DSBCAPS_CTRL3D (QueryInterface with
// IID_IDirectSound3DListener). Deferred settings take effect at once.
struct IDirectSound3DListener : IUnknown {
    virtual HRESULT GetPosition(LPD3DVECTOR pvPosition) = 0;
    virtual HRESULT GetOrientation(LPD3DVECTOR pvOrientFront, LPD3DVECTOR pvOrientTop) = 0;
    virtual HRESULT GetRolloffFactor(D3DVALUE* pflRolloffFactor) = 0;
    virtual HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) = 0;
    virtual HRESULT SetOrientation(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop,
        D3DVALUE yTop, D3DVALUE zTop, DWORD dwApply)
        = 0;
    virtual HRESULT SetRolloffFactor(D3DVALUE flRolloffFactor, DWORD dwApply) = 0;
    virtual HRESULT CommitDeferredSettings() = 0;

protected:
    ~IDirectSound3DListener() = default;
};

// The 3D controls of a buffer made with DSBCAPS_CTRL3D (QueryInterface with
// IID_IDirectSound3DBuffer). Deferred settings take effect at once.
struct IDirectSound3DBuffer : IUnknown {
    virtual HRESULT GetPosition(LPD3DVECTOR pvPosition) = 0;
    virtual HRESULT GetMinDistance(D3DVALUE* pflMinDistance) = 0;
    virtual HRESULT GetMaxDistance(D3DVALUE* pflMaxDistance) = 0;
    virtual HRESULT GetMode(LPDWORD pdwMode) = 0;
    virtual HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) = 0;
    // Full level up to this distance, then inverse-distance attenuation.
    virtual HRESULT SetMinDistance(D3DVALUE flMinDistance, DWORD dwApply) = 0;
    // Recorded; sounds are not cut off at a maximum distance.
    virtual HRESULT SetMaxDistance(D3DVALUE flMaxDistance, DWORD dwApply) = 0;
    // DS3DMODE_NORMAL, DS3DMODE_HEADRELATIVE (the position is relative to the listener) or
    // DS3DMODE_DISABLE (played without positioning, at the centre).
    virtual HRESULT SetMode(DWORD dwMode, DWORD dwApply) = 0;

protected:
    ~IDirectSound3DBuffer() = default;
};

// Property sets of a buffer (QueryInterface with IID_IKsPropertySet on a 3D buffer): the
// environmental reverb sets below. Instance data is ignored.
struct IKsPropertySet : IUnknown {
    // E_PROP_ID_UNSUPPORTED for a set or property the device does not offer.
    virtual HRESULT Get(REFGUID rguidPropSet, ULONG ulId, LPVOID pInstanceData, ULONG ulInstanceLength,
        LPVOID pPropertyData, ULONG ulDataLength, ULONG* pulBytesReturned)
        = 0;
    virtual HRESULT Set(REFGUID rguidPropSet, ULONG ulId, LPVOID pInstanceData, ULONG ulInstanceLength,
        LPVOID pPropertyData, ULONG ulDataLength)
        = 0;
    // *pulTypeSupport: KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET, or
    // E_PROP_ID_UNSUPPORTED.
    virtual HRESULT QuerySupport(REFGUID rguidPropSet, ULONG ulId, ULONG* pulTypeSupport) = 0;

protected:
    ~IKsPropertySet() = default;
};

#define E_PROP_ID_UNSUPPORTED ((HRESULT)0x80070490)

// ---------------------------------------------------------------------------------------------
// Environmental reverb property sets (EAX 1.0 shapes)

// The listener reverb set: one room for everything heard.
extern const GUID DSPROPSETID_EAX_ReverbProperties;
enum DSPROPERTY_EAX_REVERBPROPERTY {
    DSPROPERTY_EAX_ALL = 0, // EAX_REVERBPROPERTIES
    DSPROPERTY_EAX_ENVIRONMENT = 1, // DWORD
    DSPROPERTY_EAX_VOLUME = 2, // float 0 … 1
    DSPROPERTY_EAX_DECAYTIME = 3, // float seconds, 0.1 … 20
    DSPROPERTY_EAX_DAMPING = 4 // float 0 … 2
};

struct EAX_REVERBPROPERTIES {
    DWORD environment; // EAX_ENVIRONMENT_*
    float fVolume; // reverb level, 0 … 1; 0 switches the reverb off
    float fDecayTime_sec;
    float fDamping; // high-frequency decay relative to the decay time
};
static_assert(sizeof(EAX_REVERBPROPERTIES) == 16, "EAX_REVERBPROPERTIES is 16 bytes");

enum {
    EAX_ENVIRONMENT_GENERIC,
    EAX_ENVIRONMENT_PADDEDCELL,
    EAX_ENVIRONMENT_ROOM,
    EAX_ENVIRONMENT_BATHROOM,
    EAX_ENVIRONMENT_LIVINGROOM,
    EAX_ENVIRONMENT_STONEROOM,
    EAX_ENVIRONMENT_AUDITORIUM,
    EAX_ENVIRONMENT_CONCERTHALL,
    EAX_ENVIRONMENT_CAVE,
    EAX_ENVIRONMENT_ARENA,
    EAX_ENVIRONMENT_HANGAR,
    EAX_ENVIRONMENT_CARPETEDHALLWAY,
    EAX_ENVIRONMENT_HALLWAY,
    EAX_ENVIRONMENT_STONECORRIDOR,
    EAX_ENVIRONMENT_ALLEY,
    EAX_ENVIRONMENT_FOREST,
    EAX_ENVIRONMENT_CITY,
    EAX_ENVIRONMENT_MOUNTAINS,
    EAX_ENVIRONMENT_QUARRY,
    EAX_ENVIRONMENT_PLAIN,
    EAX_ENVIRONMENT_PARKINGLOT,
    EAX_ENVIRONMENT_SEWERPIPE,
    EAX_ENVIRONMENT_UNDERWATER,
    EAX_ENVIRONMENT_DRUGGED,
    EAX_ENVIRONMENT_DIZZY,
    EAX_ENVIRONMENT_PSYCHOTIC,
    EAX_ENVIRONMENT_COUNT
};

// The buffer reverb set: how much of one buffer goes to the room.
extern const GUID DSPROPSETID_EAXBUFFER_ReverbProperties;
enum DSPROPERTY_EAXBUFFER_REVERBPROPERTY {
    DSPROPERTY_EAXBUFFER_ALL = 0, // EAXBUFFER_REVERBPROPERTIES
    DSPROPERTY_EAXBUFFER_REVERBMIX = 1 // float: 0 … 1, or EAX_REVERBMIX_USEDISTANCE
};
struct EAXBUFFER_REVERBPROPERTIES {
    float fMix;
};
// The mix follows the distance, as the room would carry it.
#define EAX_REVERBMIX_USEDISTANCE (-1.0f)

// The voice manager set (never offered by this layer: QuerySupport answers
// E_PROP_ID_UNSUPPORTED).
extern const GUID DSPROPSETID_VoiceManager;
enum DSPROPERTY_VMANAGER {
    DSPROPERTY_VMANAGER_MODE = 0, // DWORD: VmMode
    DSPROPERTY_VMANAGER_PRIORITY = 1,
    DSPROPERTY_VMANAGER_STATE = 2
};
enum VmMode {
    DSPROPERTY_VMANAGER_MODE_DEFAULT = 0,
    DSPROPERTY_VMANAGER_MODE_AUTO = 1,
    DSPROPERTY_VMANAGER_MODE_REPORT = 2,
    DSPROPERTY_VMANAGER_MODE_USER = 3
};

// ---------------------------------------------------------------------------------------------
// Entry point

// A device object (pcGuidDevice must be null: the default device). DSERR_INVALIDPARAM
// without ppDS, DSERR_NOAGGREGATION with an outer object, DSERR_NODRIVER when no output
// device can be opened; *ppDS = NULL on failure.
HRESULT DirectSoundCreate(LPCGUID pcGuidDevice, LPDIRECTSOUND* ppDS, LPUNKNOWN pUnkOuter);
