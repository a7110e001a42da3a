// Test controls of the DirectSound layer (dx/DSound.h): which device DirectSoundCreate opens
// or hands back, rendering of the loopback device, results injected in place of the layer's
// own, and a look at the reverb the device holds. Each control stays in force until
// PlResetDSoundTestHooks. Production code never calls these. Any thread.
#pragma once

#include "PlTypes.h"
#include "dx/DSound.h"

// The kinds of call a result can be injected into.
enum PlDSoundCall {
    PLDSOUND_CALL_CREATE, // DirectSoundCreate (no object is made)
    PLDSOUND_CALL_SETCOOPERATIVELEVEL, // IDirectSound::SetCooperativeLevel
    PLDSOUND_CALL_GETCAPS, // IDirectSound::GetCaps and IDirectSoundBuffer::GetCaps
    PLDSOUND_CALL_CREATEBUFFER, // IDirectSound::CreateSoundBuffer and DuplicateSoundBuffer
    PLDSOUND_CALL_LOCK, // IDirectSoundBuffer::Lock
    PLDSOUND_CALL_UNLOCK, // IDirectSoundBuffer::Unlock
    PLDSOUND_CALL_PLAY, // IDirectSoundBuffer::Play
    PLDSOUND_CALL_STOP, // IDirectSoundBuffer::Stop
    PLDSOUND_CALL_GETPOSITION, // IDirectSoundBuffer::GetCurrentPosition
    PLDSOUND_CALL_SETPOSITION, // IDirectSoundBuffer::SetCurrentPosition
    PLDSOUND_CALL_GETSTATUS, // IDirectSoundBuffer::GetStatus
    PLDSOUND_CALL_SETFORMAT, // IDirectSoundBuffer::SetFormat
    PLDSOUND_CALL_SETVOLUME, // IDirectSoundBuffer::SetVolume
    PLDSOUND_CALL_SETPAN, // IDirectSoundBuffer::SetPan
    PLDSOUND_CALL_SETFREQUENCY, // IDirectSoundBuffer::SetFrequency
    PLDSOUND_CALL_RESTORE, // IDirectSoundBuffer::Restore
    PLDSOUND_CALL_QUERYINTERFACE, // QueryInterface of a buffer (3D buffer, listener, property set)
    PLDSOUND_CALL_SET3D, // the setters of IDirectSound3DBuffer and IDirectSound3DListener
    PLDSOUND_CALL_PROPERTYSET, // IKsPropertySet::Set
    PLDSOUND_CALL_PROPERTYGET, // IKsPropertySet::Get
    PLDSOUND_CALL_QUERYSUPPORT, // IKsPropertySet::QuerySupport
    PLDSOUND_CALL_COUNT
};

// The next nTimes calls of that kind (on any object, after their arguments were checked)
// return hr and do nothing else. DSERR_BUFFERLOST injected into Lock or Play also marks the
// buffer lost (DSBSTATUS_BUFFERLOST) until Restore. A later injection for the same kind
// replaces the remaining count.
void PlDSoundInjectResult(PlDSoundCall eCall, HRESULT hr, UINT nTimes);
// How many injected results of that kind are still to come.
UINT PlDSoundPendingInjections(PlDSoundCall eCall);

// The loopback device's format: stereo float frames (left, right) at this rate.
#define PLDSOUND_LOOPBACK_RATE 22050
#define PLDSOUND_LOOPBACK_CHANNELS 2

// TRUE: DirectSoundCreate opens OpenAL Soft's loopback device in place of the default output
// device. It plays only when PlDSoundRenderFrames asks for frames, so a test controls time.
// A device already open stays in use (objects share it) until every object is released.
void PlDSoundUseLoopback(BOOL bLoopback);

// Renders the next nFrames frames of the loopback device into pfFrames (2 × nFrames floats,
// left then right), in chunks of at most 256 frames, feeding looping buffers before each
// chunk. FALSE (and nothing written) when no loopback device is open.
BOOL PlDSoundRenderFrames(float* pfFrames, UINT nFrames);

// DirectSoundCreate hands back this object (with a reference added) instead of opening a
// device; the hooks hold a reference to it until they are reset or another is supplied.
// NULL returns to opening a device.
void PlDSoundSupplyObject(LPDIRECTSOUND pDirectSound);

// What the device's reverb slot holds, read back from the device. FALSE without a device
// or without the reverb extension.
struct PlDSoundReverbState {
    BOOL bReverb; // the slot holds the EAX reverb effect (FALSE: no effect)
    float fSlotGain; // the listener reverb volume
    float fDensity;
    float fDiffusion;
    float fGain;
    float fGainHF;
    float fGainLF;
    float fDecayTime;
    float fDecayHFRatio;
    float fDecayLFRatio;
    float fReflectionsGain;
    float fReflectionsDelay;
    float fLateReverbGain;
    float fLateReverbDelay;
    float fEchoTime;
    float fEchoDepth;
    float fModulationTime;
    float fModulationDepth;
    float fAirAbsorptionGainHF;
    float fHFReference;
    float fLFReference;
    float fRoomRolloffFactor;
    BOOL bDecayHFLimit;
};
BOOL PlDSoundGetReverbState(PlDSoundReverbState* pState);

// Forgets every control above (a supplied object is released; the loopback choice and the
// injections are cleared). Devices still held by objects stay open.
void PlResetDSoundTestHooks();
