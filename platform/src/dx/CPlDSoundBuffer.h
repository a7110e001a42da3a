// A DirectSound buffer (see dx/DSound.h) over OpenAL sources.
//
// The buffer keeps its bytes in the format it was made with (the mirror). What OpenAL plays is
// made from the mirror:
//   - a plain buffer: one source playing 16-bit stereo (mono duplicated, 8-bit as
//     (b − 128) << 8) on its direct channels, so samples come out as stored;
//   - a buffer with pan control: two such sources started, paused and moved together, one
//     with the left channel (right silent), one with the right; the pan sets their gains;
//   - a buffer with 3D control (mono only): one spatialised 16-bit mono source.
// One-shot play (Play without DSBPLAY_LOOPING) plays one OpenAL buffer converted from the
// whole mirror; it is converted again at Unlock when the buffer does not play, or at the next
// Play when it was written while playing. Looping play plays a ring: segments of 256 frames cut
// from the mirror in ring order and queued a short lead ahead of the play position; the
// device's feeder (Feed) unqueues what was played and queues what follows. Data is therefore
// taken from the mirror when its segment is queued: what lies between the play and the write
// cursor is committed, as on DirectSound.
//
// Lock hands out a copy of the locked range; Unlock writes it into the mirror. So a writer
// never shares memory with the feeder.
//
// Threads: every call takes the device's lock (CPlAlDevice::Mutex).
#pragma once

#include <AL/al.h>

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "dx/DSound.h"

class CPlAlDevice;

class CPlDSoundBuffer final : public IDirectSoundBuffer {
public:
    // Checks the description and makes the buffer (its sources too). DSERR_INVALIDPARAM,
    // DSERR_BADFORMAT or DSERR_OUTOFMEMORY on failure.
    static HRESULT Create(
        const std::shared_ptr<CPlAlDevice>& pDevice, const DSBUFFERDESC& desc, CPlDSoundBuffer** ppBuffer);
    // A new buffer with this one's description and bytes, stopped at position 0.
    HRESULT Duplicate(CPlDSoundBuffer** ppBuffer);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetCaps(LPDSBCAPS pDSBufferCaps) override;
    HRESULT GetCurrentPosition(LPDWORD pdwCurrentPlayCursor, LPDWORD pdwCurrentWriteCursor) override;
    HRESULT GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten) override;
    HRESULT GetVolume(LPLONG plVolume) override;
    HRESULT GetPan(LPLONG plPan) override;
    HRESULT GetFrequency(LPDWORD pdwFrequency) override;
    HRESULT GetStatus(LPDWORD pdwStatus) override;
    HRESULT Initialize(LPDIRECTSOUND pDirectSound, LPCDSBUFFERDESC pcDSBufferDesc) override;
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
        LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags) override;
    HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) override;
    HRESULT SetCurrentPosition(DWORD dwNewPosition) override;
    HRESULT SetFormat(LPCWAVEFORMATEX pcfxFormat) override;
    HRESULT SetVolume(LONG lVolume) override;
    HRESULT SetPan(LONG lPan) override;
    HRESULT SetFrequency(DWORD dwFrequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2) override;
    HRESULT Restore() override;

    // The feeder's pass over a looping buffer (the device's lock held).
    void Feed();
    // The listener's rolloff for a 3D source (the device's lock held).
    void ApplyRolloff(float fRolloff);

    const std::shared_ptr<CPlAlDevice>& Device() const { return m_pDevice; }
    DWORD Flags() const { return m_dwFlags; }

    // The 3D controls (IDirectSound3DBuffer) and the reverb send (the buffer reverb set).
    HRESULT Get3DPosition(D3DVECTOR* pPosition);
    HRESULT Get3DDistances(D3DVALUE* pfMin, D3DVALUE* pfMax);
    HRESULT Get3DMode(DWORD* pdwMode);
    HRESULT Set3DPosition(const D3DVECTOR& position);
    HRESULT Set3DMinDistance(D3DVALUE fMin);
    HRESULT Set3DMaxDistance(D3DVALUE fMax);
    HRESULT Set3DMode(DWORD dwMode);
    HRESULT SetReverbMix(float fMix);
    float ReverbMix();

    // DSERR_NODRIVER after the device went away, DS_OK otherwise (the device's lock held).
    HRESULT CheckDevice();

private:
    enum Kind {
        KIND_PRIMARY, // no sources
        KIND_PLAIN, // one stereo source on its direct channels
        KIND_PAN, // two stereo sources: the left and the right channel
        KIND_3D // one mono source, spatialised
    };
    enum Mode {
        MODE_NONE, // no data attached to the sources
        MODE_ONESHOT, // the whole buffer as one OpenAL buffer
        MODE_RING // a queue of segments
    };
    // One segment of the ring, queued on every source.
    struct Segment {
        DWORD dwOffset;
        DWORD dwBytes;
        ALuint aBuffers[2];
    };
    // One lock in progress: its copy of the range.
    struct LockCopy {
        DWORD dwOffset;
        DWORD dwBytes1;
        DWORD dwBytes2;
        std::unique_ptr<BYTE[]> pBytes;
    };

    CPlDSoundBuffer(const std::shared_ptr<CPlAlDevice>& pDevice, DWORD dwFlags);
    ~CPlDSoundBuffer();
    // Sources and their settings; FALSE when OpenAL has no sources left.
    BOOL MakeSources();
    void DestroySources();

    UINT SourceCount() const { return m_eKind == KIND_PAN ? 2u : (m_eKind == KIND_PRIMARY ? 0u : 1u); }
    float Pitch() const;
    void ApplyGains();
    void ApplyPitch();
    void Apply3D();
    void ApplySend();

    // Converts bytes of the mirror for source nSource into 16-bit samples.
    void Convert(DWORD dwOffset, DWORD dwBytes, UINT nSource, std::vector<int16_t>* pSamples) const;
    ALenum AlFormat() const;
    ALuint TakeAlBuffer();
    // Loads converted mirror bytes into an OpenAL buffer; FALSE when OpenAL refuses.
    BOOL Load(ALuint buffer, DWORD dwOffset, DWORD dwBytes, UINT nSource);

    // Stops the sources and takes every buffer off them.
    void Detach();
    // Attaches the data for one-shot or looping play from a position (stopped, ready to play).
    HRESULT Configure(Mode eMode, DWORD dwPosition);
    void StartSources();
    // Queues segments until the lead ahead of the play position is full.
    void Fill();
    void QueueSegment();
    // Notices that a one-shot play reached its end.
    void CheckEnded();
    DWORD PlayCursor();
    DWORD WriteCursor();

    std::atomic<ULONG> m_nRefs { 1 };
    std::shared_ptr<CPlAlDevice> m_pDevice;
    const DWORD m_dwFlags;
    Kind m_eKind;
    WAVEFORMATEX m_wfx = {};
    DWORD m_dwBytes = 0;
    std::vector<BYTE> m_abMirror;
    std::deque<LockCopy> m_locks;

    LONG m_lVolume = 0;
    LONG m_lPan = 0;
    DWORD m_dwFrequency = 0;
    BOOL m_bLost = FALSE;

    ALuint m_aSources[2] = { 0, 0 };
    Mode m_eMode = MODE_NONE;
    BOOL m_bPlaying = FALSE;
    BOOL m_bPaused = FALSE; // stopped by Stop with its data still attached
    BOOL m_bLooping = FALSE;
    DWORD m_dwPosition = 0; // the play position while not playing
    BOOL m_bDirty = TRUE; // the one-shot data lags the mirror

    ALuint m_aStatic[2] = { 0, 0 };
    std::deque<Segment> m_segments;
    UINT m_anUnqueued[2] = { 0, 0 }; // leading segments each source has let go of
    DWORD m_dwNext = 0; // where the next segment starts (the write cursor)
    std::vector<ALuint> m_freeBuffers;
    std::vector<int16_t> m_samples; // conversion scratch

    D3DVECTOR m_position = {};
    D3DVALUE m_fMinDistance = DS3D_DEFAULTMINDISTANCE;
    D3DVALUE m_fMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    DWORD m_dwMode3D = DS3DMODE_NORMAL;
    float m_fReverbMix = 0.0f;
    ALuint m_filter = 0;
};
