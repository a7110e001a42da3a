// CSoundEnvironment: the acoustic environment of the sound mixer, held by CSoundMixer.
//
// It gives areas a listener reverb (environment, volume, decay time, damping), chosen per area or
// from a table of 27 presets, and gives every sound played in a 3D buffer a reverb mix: how much
// of that sound goes into the room. Both are reached through the environmental reverb property
// sets (EAX 1.0 shapes) of the DirectSound layer, through the property-set interface of a small
// dummy 3D buffer that this object makes. A device without those sets leaves the capability
// flags 0: every operation then answers FALSE without effect, and the mixer makes only plain
// (non-3D) buffers.
//
// The stored explicit reverb (m_nEnvironment ... m_fDamping) holds only values set with
// SetReverb: a preset or an area reverb clears it to 0. The mixer re-applies it after every set-up
// (ApplyStoredReverb) and the application saves and restores it around a sound restart; Release
// keeps it.
//
// Threads: used from the mixer's set-up, from the area change on the game-loop thread and from
// sound starts; no lock of its own (the mixer serialises).
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"
#include "dx/DSound.h"

struct IKsPropertySet;

// Capability flags answered by Init.
#define CSOUNDENVIRONMENT_LISTENER_REVERB 0x1 // the listener reverb set can be set
#define CSOUNDENVIRONMENT_BUFFER_REVERB 0x2 // the buffer reverb mix can be set
#define CSOUNDENVIRONMENT_VOICE_MANAGER 0x4 // the voice manager can be set

// Entries of the preset table: entry 0 switches the reverb off, entries 1-26 are environments
// 0 (generic) to 25 (psychotic).
#define CSOUNDENVIRONMENT_NUM_PRESETS 27

class CSoundEnvironment {
public:
    // One listener reverb: environment number, volume (0-1), decay time in seconds, damping.
    struct SReverb {
        INT nEnvironment;
        FLOAT fVolume;
        FLOAT fDecayTime;
        FLOAT fDamping;
    };
    // The preset table.
    static const SReverb PRESETS[CSOUNDENVIRONMENT_NUM_PRESETS];

    // No dummy buffer, flags 0, no stored reverb, mix 0.
    CSoundEnvironment();
    // Release.
    ~CSoundEnvironment();
    CSoundEnvironment(const CSoundEnvironment&) = delete;
    CSoundEnvironment& operator=(const CSoundEnvironment&) = delete;

    // Sets the environment up on the device: makes the dummy buffer (3D, static, 32 bytes of
    // 16-bit mono PCM at 22,050 Hz) and its property-set interface unless present, then finds
    // what the device supports: the voice manager (flag 4, mode 1 set), the listener reverb
    // (flag 1, preset entry 0 applied without touching the stored reverb) and the buffer reverb
    // mix (flag 2). The flags; 0 when the buffer or the interface cannot be had, and 0 when the
    // device answers that the buffer mix exists but cannot be set (no 3D features at all).
    DWORD Init(LPDIRECTSOUND pDirectSound);
    // Releases the property-set interface and the dummy buffer; flags 0.
    void Release();

    // Only with flag 4: sets the voice manager's mode and stores it.
    BOOL SetVoiceManagerMode(DWORD nMode);
    // Only with flag 1: the listener reverb of preset entry nIndex modulo 27 (a negative index
    // takes the non-negative remainder: -1 is entry 26); clears the stored reverb.
    BOOL SetPreset(INT nIndex);
    // Only with flag 1: sets the listener reverb to these values and stores them.
    BOOL SetReverb(INT nEnvironment, FLOAT fVolume, FLOAT fDecayTime, FLOAT fDamping);
    // SetReverb with the stored values (the mixer's call after set-up; all 0 switches the
    // reverb off).
    BOOL ApplyStoredReverb();
    // Only with flag 1: asks the application's area-reverb query for the area's reverb and mix;
    // when it answers, stores the mix, sets the listener reverb and, on success, clears the
    // stored reverb: TRUE. In every other case the mix becomes 0: FALSE.
    BOOL ApplyAreaReverb(const CString& sAreaName);
    // Only with flag 2: sets the buffer's reverb mix through its own property-set interface. A
    // mix above 1.0 becomes 1.0; anything that is neither -1.0 (follow the distance) nor 0 or
    // more becomes 0.
    BOOL SetBufferReverbMix(LPDIRECTSOUNDBUFFER pBuffer, FLOAT fMix);

    // ---- members ---------------------------------------------------------------------------------
    LPDIRECTSOUNDBUFFER m_pDummyBuffer; // owned; null when none
    IKsPropertySet* m_pPropertySet; // of the dummy buffer; owned
    DWORD m_dwFlags; // CSOUNDENVIRONMENT_*
    DWORD m_nVoiceManagerMode; // the mode last set
    // The stored explicit reverb (0 after a preset or an area reverb).
    INT m_nEnvironment;
    FLOAT m_fVolume;
    FLOAT m_fDecayTime;
    FLOAT m_fDamping;
    // The reverb mix given to new 3D buffers (the last area reverb's; 0 when it failed).
    FLOAT m_fReverbMix;

private:
    // Sets the listener reverb property to these values; TRUE when the device took them.
    BOOL SetListenerReverb(const SReverb& reverb);
    void ClearStoredReverb();
};
