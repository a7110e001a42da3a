// The OpenAL Soft device behind every DirectSound object of the process: the output device (or
// the loopback device tests render), its one context, the reverb slot, the listener's rolloff,
// and the feeder that keeps looping buffers queued.
//
// Sharing. The first DirectSound object opens the device; later ones share it (Acquire) and
// it closes when the last object or buffer holding it lets go.
//
// Locking. One recursive lock (Mutex) serialises every OpenAL call made for this device and
// the state of every object on it: the DirectSound objects, buffers and their interfaces take
// it around each call, the feeder around each pass, the loopback render around each chunk.
//
// Feeding. Looping buffers register with the device while they play from a ring of queued
// segments. On an output device a thread of the device feeds them every 5 ms; on the loopback
// device Render feeds them before each chunk of at most 256 frames.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PlTypes.h"
#include "dx/DSound.h"
#include "dx/DSoundTestHooks.h"

class CPlDSoundBuffer;

class CPlAlDevice {
public:
    // Frames of one loopback chunk, and of one segment of a looping buffer's ring.
    static constexpr UINT RENDER_CHUNK_FRAMES = 256;
    static constexpr UINT SEGMENT_FRAMES = 256;

    // The open device, or a new one (the loopback device when the test hook asks for it).
    // Null and *phr = DSERR_NODRIVER when no device can be opened.
    static std::shared_ptr<CPlAlDevice> Acquire(HRESULT* phr);
    // The open device, or null; never opens one.
    static std::shared_ptr<CPlAlDevice> Current();

    // The back-end list OpenAL Soft gets on a machine whose sound-device folder (/dev/snd) holds
    // no playback device: "pipewire,pulse,null", so that a sound server still plays and otherwise
    // the null back-end gives a device that plays nothing, instead of the card back-ends probing
    // for a card that is not there (ALSA prints a page of errors and the open then fails). Empty
    // when the list stays OpenAL Soft's own: the machine has a playback device, or the user chose
    // (ALSOFT_DRIVERS not empty, or a configuration file named by ALSOFT_CONF). Either argument
    // may be NULL.
    static std::string DefaultDrivers(
        const char* szUserDrivers, const char* szUserConf, const char* szSoundDevDir);

    ~CPlAlDevice();
    CPlAlDevice(const CPlAlDevice&) = delete;
    CPlAlDevice& operator=(const CPlAlDevice&) = delete;

    std::recursive_mutex& Mutex() { return m_mutex; }
    BOOL IsLoopback() const { return m_bLoopback; }

    // FALSE once the device went away (unplugged); calls then answer DSERR_NODRIVER.
    BOOL IsConnected();
    // Tries to bring a device that went away back; TRUE when it is connected.
    BOOL Reconnect();

    // The segments a looping buffer keeps queued ahead, in frames of its own rate, for a pitch.
    UINT LeadFrames(float fPitch) const;

    // Looping buffers to feed (registered while they play from their ring).
    void RegisterFeed(CPlDSoundBuffer* pBuffer);
    void UnregisterFeed(CPlDSoundBuffer* pBuffer);
    // Every buffer on the device (for listener-wide settings such as the rolloff).
    void RegisterBuffer(CPlDSoundBuffer* pBuffer);
    void UnregisterBuffer(CPlDSoundBuffer* pBuffer);

    // Loopback only: renders frames (stereo float), feeding before each chunk.
    BOOL Render(float* pfFrames, UINT nFrames);

    // The listener.
    void SetListenerGain(float fGain);
    void SetRolloff(float fRolloff);
    float Rolloff() const { return m_fRolloff; }

    // Environmental reverb (EFX). FALSE without the extension.
    BOOL HasReverb() const { return m_slot != 0; }
    ALuint ReverbSlot() const { return m_slot; }
    // Loads the listener reverb: environment 0-25 (its preset), volume (0 empties the slot),
    // decay time and damping. DSERR_INVALIDPARAM for an environment out of range.
    HRESULT SetListenerReverb(const EAX_REVERBPROPERTIES& props);
    const EAX_REVERBPROPERTIES& ListenerReverb() const { return m_reverb; }
    BOOL ReadReverbState(PlDSoundReverbState* pState);

private:
    CPlAlDevice() = default;
    // Opens the device and its context; FALSE when there is none.
    BOOL Open(BOOL bLoopback);
    void CreateReverb();
    void FeederLoop();
    void FeedAll();

    std::recursive_mutex m_mutex;
    BOOL m_bLoopback = FALSE;
    ALCdevice* m_pDevice = nullptr;
    ALCcontext* m_pContext = nullptr;
    ALCint m_nDeviceRate = 0;
    ALCint m_nUpdateFrames = 0;
    BOOL m_bCanDisconnect = FALSE;

    std::vector<CPlDSoundBuffer*> m_apFeed;
    std::vector<CPlDSoundBuffer*> m_apBuffers;
    float m_fRolloff = 1.0f;

    ALuint m_slot = 0;
    ALuint m_effect = 0;
    BOOL m_bEffectLoaded = FALSE;
    EAX_REVERBPROPERTIES m_reverb = {};

    std::thread m_feeder;
    std::mutex m_feederMutex;
    std::condition_variable m_feederWake;
    bool m_bStopFeeder = false;
};
