// CSound: one sound effect or voice: a wave resource (type 4) played through one DirectSound
// secondary buffer on one of the mixer's channels, with a volume, a priority, an optional
// position in an area, looping, random pitch and volume variation from the sound's WFX record
// (type 5, same name), and a fire-and-forget mode in which the buffer plays on after the object
// is destroyed.
//
// Every sound works through the one mixer, g_pTessel->cSoundMixer (CSoundMixer.h): it owns the
// channels, the playing, looping and pending lists, the listener and the current area. A sound is
// registered there while it plays, loops, waits for room or waits in a queue channel; its
// destructor takes it out of every list (and hands a fire-and-forget buffer over first), so no
// list ever holds a destroyed sound.
//
// Volumes are percent; the buffer's volume in hundredths of a decibel is, in integer arithmetic
// from left to right, c × volume / 100 × 30 − 3000 (c the channel's volume, Part of the mixer),
// and for a positioned sound without 3D buffer c × volume / 100 × distance factor / 100 × 30 −
// 3000. A volume or channel volume of 0 does not play at all.
//
// Threads: sounds are started and changed from the game-loop thread and the main thread. Every
// operation that touches the mixer's lists holds the mixer's sound lock (m_csSounds) meanwhile;
// calls are not expected to overlap on one sound object.
#pragma once

#include "CResHelper.h"
#include "CResWave.h"
#include "PlTypes.h"
#include "afx/CObject.h"
#include "dx/DSound.h"

class CSoundMixer;

class CSound : public CObject {
public:
    // Empty name, the application's default range, channel 0, priority the largest integer,
    // volume 100, everything else 0.
    CSound();
    // Binds the wave resource by name (an empty name binds nothing); range as above (0 or less:
    // the default); channel, looping and priority stored as given.
    CSound(const CResRef& cResRef, INT nRange, INT nChannel, BOOL bLooping, INT nPriority);
    // A fire-and-forget sound hands its buffer to its playing entry (it plays out there); any
    // other buffer is stopped and released. Then the sound leaves every list of the mixer and
    // gives back a dimming request it holds; the resource holder lets the resource go.
    ~CSound() override;

    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // ---- playing ----

    // Plays without position: FALSE when sound is off or the sound's area is not shown.
    // bReplay restarts a sound that still plays.
    BOOL Play(BOOL bReplay);
    // Plays at a position of the sound's area (needs an area that may play). TRUE without
    // playing when no listener is set yet or the position is out of range.
    BOOL PlayAt(INT nX, INT nY, INT nZ, BOOL bReplay);
    // PlayAt at the stored position when positional, else Play(FALSE): the mixer's restart.
    BOOL Replay();
    // Leaves the looping list and stops the buffer; with sound off only the list changes.
    BOOL Stop();
    // TRUE while the buffer plays. Not playing, without bKeepDimming: a dimming request held is
    // given back.
    BOOL IsSoundPlaying(BOOL bKeepDimming);
    // The buffer's DSBSTATUS_* (0 without a buffer).
    DWORD GetStatus();
    // Milliseconds of audio in the resource (0 when it cannot be had).
    DWORD GetPlayTime();
    // Re-applies channel volume, distance and pan (the mixer's refresh).
    BOOL Refresh();

    // ---- settings ----

    // FALSE with sound off. Stores the area; a channel outside 0 … N − 1 becomes N − 1. A
    // fire-and-forget sound refused a queue channel goes to N − 1 with priority 0 (FALSE).
    // Otherwise the priority becomes (N − channel − 1) × 100.
    BOOL SetChannel(INT nChannel, void* pArea);
    // Priority = (N − channel − 1) × 100 + min(nPriority as an unsigned byte, 99).
    void SetPriority(INT nPriority);
    BOOL SetVolume(INT nPercent);
    INT GetVolume() const { return m_nVolume; }
    // In 500-Hz units; takes effect at the next buffer creation.
    void SetFrequency(INT nUnits) { m_nFrequency = nUnits; }
    INT GetFrequency() const { return m_nFrequency; }
    // Stores the pan and gives the buffer 50 × nPan (limited to ±10,000).
    BOOL SetPan(INT nPan);
    INT GetPan() const { return m_nPan; }
    // At least 1.
    void SetRange(INT nRange) { m_nRange = nRange < 1 ? 1 : nRange; }
    // 0 or 1 only; a fire-and-forget sound keeps its flag.
    BOOL SetLoopingFlag(BOOL bLooping);
    // Refused with sound off, and TRUE is refused for a looping sound or on a queue channel.
    BOOL SetFireForget(BOOL bFireForget);
    // Stores the position; a 3D buffer moves at once (FALSE when not playing), any other sound
    // has the mixer refresh every sound.
    BOOL SetPosition3D(INT nX, INT nY, INT nZ);

    // ---- members, in the original's order ----

    CResHelper<CResWave, 4> m_cResRef; // the wave resource, by name
    BOOL m_bPositional; // set by PlayAt, cleared by Play
    DWORD m_nBufferSize; // bytes of the buffer: the decoded size
    INT m_nFrequency; // 500-Hz units; from the resource on the first buffer
    INT m_nRange; // radius of audibility in area units
    INT m_nRangeVolume; // the distance factor of the last positional update, percent
    INT m_nXCoordinate;
    INT m_nYCoordinate;
    INT m_nZCoordinate;
    INT m_nPan; // 100 at one pan-scale distance to the right; not limited
    INT m_nVolume; // percent
    BOOL m_bFrequencySet;
    INT m_nChannel;
    INT m_nPriority;
    BOOL m_bLooping;
    INT m_nPitchVariance; // 500-Hz units
    INT m_nVolumeVariance; // percent
    BOOL m_b3DBuffer; // the buffer was made with 3D control and is positioned through it
    LPDIRECTSOUNDBUFFER m_pSoundBuffer; // null when none
    BOOL m_bFireForget;
    void* m_pArea; // compared with the mixer's current area; null: no area
    DWORD m_dwWFXFlags; // of the last WFX record applied
    BYTE m_bDimming; // holds one of the mixer's dimming requests

    // Flags of the WFX record.
    static constexpr DWORD WFX_DIMS = 0x01;
    static constexpr DWORD WFX_RANGE = 0x02;
    static constexpr DWORD WFX_PITCH_VARIANCE = 0x04;
    static constexpr DWORD WFX_VOLUME_VARIANCE = 0x08;
    static constexpr DWORD WFX_NO_3D = 0x10;

    // The distance factor of a sound at (nX, nY) heard at the listener (nListenerX, nListenerY)
    // with radius nRange: 0-100, or -1 when out of range. z is not used.
    static INT DistanceFactor(INT nX, INT nY, INT nListenerX, INT nListenerY, INT nRange, BOOL bAlternate,
        const BYTE* pRootTable);

private:
    // The mixer when there is an application (null otherwise).
    static CSoundMixer* Mixer();
    // Sound on: an application exists and its mixer's device is set up.
    static BOOL SoundOn();
    // The application's default radius.
    static INT DefaultRange();

    // Reads the WFX record of the sound's name, when there is one, and applies it.
    void ApplyWFX();
    // Takes one dimming request (unless one is held).
    void TakeDimming();
    // The channel-type rules of Play step 5: TRUE when the sound may start its buffer now;
    // otherwise *pbResult is what Play answers.
    BOOL CheckChannelType(BOOL bReplay, BOOL* pbResult);
    // Starts the buffer (shared by Play, PlayAt and the queue channels).
    BOOL PlayBuffer(BOOL bReplay);
    friend class CSoundMixer;
    // Makes the buffer (3D when allowed, else plain) for the demanded resource.
    BOOL CreateBuffer(CResWave* pRes);
    BOOL Create3DBuffer(CResWave* pRes);
    BOOL CreatePlainBuffer(CResWave* pRes);
    // Writes the resource's samples into the buffer.
    BOOL FillBuffer(CResWave* pRes);
    // The buffer volume of the formula; bWithRange for a positional sound without 3D buffer.
    LONG BufferVolume(BOOL bWithRange);
    // Sets the buffer's volume by the formula (with the distance factor when bWithRange).
    BOOL SetBufferVolume(BOOL bWithRange);
    // Removes the sound from the pending list, stops the buffer and has the mixer update its
    // list. FALSE without buffer or when DirectSound fails.
    BOOL StopBuffer();
    // Releases the buffer (no list is touched).
    void ReleaseBuffer();
    // The channel's volume for this sound (with its dimming exemption when bExempt).
    INT ChannelVolume(BOOL bExempt);
};
