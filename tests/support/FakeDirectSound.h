// FakeDirectSound: the platform's DirectSound interfaces (dx/DSound.h) in memory, for tests of
// the code that drives them. It records every call with its arguments and what it answered,
// keeps every buffer's bytes, controls and state where a test can read them, and lets the
// test script what the device does: play cursors and status per buffer, a clock the cursors
// follow, injected results (a lost buffer among them), and whether the environmental reverb
// property sets exist.
//
// Use. Make a FakeDirectSound, then either hand Device() to the code under test or Install()
// it so that DirectSoundCreate hands it out (PlResetDSoundTestHooks, run by
// CTestTessel::ResetProcessState, uninstalls it). The controller holds one reference to the
// device; the device and its buffers stay valid while the code under test holds them, also
// after the controller is gone.
//
// Objects. The device is object 0; buffers are numbered from 1 in the order they are made
// (the primary buffer included). A buffer's 3D interface, listener and property set record
// their calls under the buffer's number.
//
// Play cursors. A buffer that plays stays at its cursor until the test moves it
// (SetPlayCursor) or ends it (SetPlaying FALSE), unless it follows the clock: then, while it
// plays, its cursor advances at its byte rate (frequency × block alignment) as the test
// advances the clock (AdvanceClock), wrapping when it loops and stopping at the end (cursor
// 0, not playing) when it does not. The write cursor is the play cursor plus the buffer's
// write lead (0 unless set), modulo the size.
//
// Threads. Every object and the controller may be used from any thread (one lock).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PlTypes.h"
#include "dx/DSound.h"
#include "dx/DSoundTestHooks.h"

// What the fake device offers.
struct FakeDirectSoundOptions {
    // DSCAPS::dwFlags that GetCaps reports.
    DWORD dwCapsFlags = DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY16BIT | DSCAPS_SECONDARYMONO
        | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
    // Whether a 3D buffer answers QueryInterface(IID_IKsPropertySet).
    BOOL bPropertySets = TRUE;
    // What QuerySupport answers for each set (KSPROPERTY_SUPPORT_* bits; 0:
    // E_PROP_ID_UNSUPPORTED). Set and Get succeed only where these allow them. The defaults
    // are the platform layer's: both reverb sets, no voice manager.
    ULONG ulListenerReverbSupport = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    ULONG ulBufferReverbSupport = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    ULONG ulVoiceManagerSupport = 0;
    // New buffers follow the clock (see above).
    BOOL bFollowClock = FALSE;

    // A device without the reverb sets (no property-set interface at all).
    static FakeDirectSoundOptions WithoutEax()
    {
        FakeDirectSoundOptions options;
        options.bPropertySets = FALSE;
        options.ulListenerReverbSupport = 0;
        options.ulBufferReverbSupport = 0;
        return options;
    }
};

// One recorded call.
struct FakeDSoundCall {
    // "Device.", "Buffer.", "Buffer3D.", "Listener." or "PropertySet." and the method name,
    // e.g. "Buffer.SetVolume", "Device.CreateSoundBuffer", "Buffer3D.SetPosition".
    std::string sMethod;
    int nObject = 0; // 0 the device, else the buffer's number
    // The numeric arguments in order (flags, offsets, sizes, volumes, coordinates), exact as
    // doubles. CreateSoundBuffer: flags, bytes, and with a format: channels, rate, bits.
    // PropertySet.Set/Get/QuerySupport: the property id, then for Set the values written
    // (EAX_REVERBPROPERTIES: its four fields; a DWORD or float property: its value).
    std::vector<double> adArgs;
    // Property-set calls: "EAX", "EAXBUFFER", "VMANAGER" or "other".
    std::string sSet;
    HRESULT hr = DS_OK; // what the call answered
    // "Buffer.SetVolume#3(-1000) = 0x0" for logs and failure messages.
    std::string Text() const;
};

// A buffer as the fake holds it (a copy taken under the lock).
struct FakeDSoundBufferInfo {
    int nNumber = 0;
    DWORD dwFlags = 0; // DSBCAPS_* it was made with
    DWORD dwBytes = 0;
    WAVEFORMATEX wfx = {}; // the secondary's format; the primary's after SetFormat
    BOOL bFormatSet = FALSE; // primary: SetFormat succeeded
    LONG lVolume = 0;
    LONG lPan = 0;
    DWORD dwFrequency = 0; // 0: the format's rate
    BOOL bPlaying = FALSE;
    BOOL bLooping = FALSE;
    DWORD dwPlayCursor = 0;
    DWORD dwWriteLead = 0;
    BOOL bLost = FALSE;
    BOOL bFollowClock = FALSE;
    UINT nLocks = 0; // locks not yet unlocked
    UINT nPlays = 0; // successful Play calls
    ULONG nRefs = 0; // 0: released
    // 3D buffer.
    D3DVECTOR position = {};
    D3DVALUE fMinDistance = DS3D_DEFAULTMINDISTANCE;
    D3DVALUE fMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    DWORD dwMode3D = DS3DMODE_NORMAL;
    BOOL bReverbMixSet = FALSE;
    float fReverbMix = 0.0f;
    // Primary buffer with 3D control: the listener.
    D3DVECTOR listenerPosition = {};
    D3DVECTOR listenerFront = { 0.0f, 0.0f, 1.0f };
    D3DVECTOR listenerTop = { 0.0f, 1.0f, 0.0f };
};

class FakeDirectSound {
public:
    explicit FakeDirectSound(const FakeDirectSoundOptions& options = FakeDirectSoundOptions());
    ~FakeDirectSound();
    FakeDirectSound(const FakeDirectSound&) = delete;
    FakeDirectSound& operator=(const FakeDirectSound&) = delete;

    // The device (the controller's reference; AddRef to keep it).
    LPDIRECTSOUND Device() const;
    // DirectSoundCreate hands out the device from now on (PlDSoundSupplyObject).
    void Install();
    // References held on the device by others than the controller.
    ULONG DeviceRefs() const;

    // Recorded calls, oldest first.
    std::vector<FakeDSoundCall> Calls() const;
    // Calls of that method (on that object; −1: any).
    UINT Count(const std::string& sMethod, int nObject = -1) const;
    // The last call of that method (on that object); FALSE when there is none.
    BOOL Last(const std::string& sMethod, FakeDSoundCall* pCall, int nObject = -1) const;
    // The calls as text, one per line.
    std::string Log() const;
    void ClearCalls();

    // The next nTimes calls of that kind (on any object of this fake) answer hr and do
    // nothing else; DSERR_BUFFERLOST on Lock or Play also marks the buffer lost.
    void InjectResult(PlDSoundCall eCall, HRESULT hr, UINT nTimes);
    // CreateSoundBuffer answers hr for buffers with all of dwFlags set (DS_OK: no longer).
    void RefuseBuffers(DWORD dwFlags, HRESULT hr);

    // Buffers made so far (the primary included), and those not yet released.
    UINT BufferCount() const;
    UINT LiveBuffers() const;
    // A buffer's number; 0 when the pointer is not one of this fake's buffers.
    int NumberOf(LPDIRECTSOUNDBUFFER pBuffer) const;
    FakeDSoundBufferInfo Buffer(int nBuffer) const;
    std::vector<BYTE> BufferBytes(int nBuffer) const;
    // The number of the last buffer made with all of dwFlags set (0: none).
    int LastBufferWith(DWORD dwFlags) const;

    // Scripting a buffer (see Play cursors above).
    void SetPlayCursor(int nBuffer, DWORD dwPosition);
    void SetWriteLead(int nBuffer, DWORD dwBytes);
    // FALSE: the buffer ends as if it reached its end (not playing, cursor kept).
    void SetPlaying(int nBuffer, BOOL bPlaying);
    // A lost buffer answers DSERR_BUFFERLOST to Lock and Play until Restore.
    void SetLost(int nBuffer, BOOL bLost);
    void FollowClock(int nBuffer, BOOL bFollow);

    // The clock that buffers following it play by.
    void AdvanceClock(ULONGLONG nMicroseconds);
    void AdvanceClockMs(DWORD dwMilliseconds)
    {
        AdvanceClock(static_cast<ULONGLONG>(dwMilliseconds) * 1000u);
    }
    ULONGLONG ClockMicroseconds() const;

    // The last listener reverb set through a property set (DSPROPERTY_EAX_ALL, or the single
    // properties applied to it); FALSE when none was set.
    BOOL ListenerReverb(EAX_REVERBPROPERTIES* pProps) const;
    // The last voice-manager mode set; FALSE when none was set.
    BOOL VoiceManagerMode(DWORD* pdwMode) const;

    struct State;

private:
    std::shared_ptr<State> m_pState;
    LPDIRECTSOUND m_pDevice;
};
