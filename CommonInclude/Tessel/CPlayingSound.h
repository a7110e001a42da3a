// CPlayingSound: an entry of the mixer's playing list: a sound whose buffer was started.
//
// While the sound object lives the entry refers to it and the buffer is the sound's. A
// fire-and-forget sound that is destroyed hands its buffer (and its dimming request) over to
// the entry (CSoundMixer::DetachSound): the entry then plays it out alone. Deleting the entry
// stops and releases the buffer (the sound's, or its own); the mixer, which deletes entries,
// gives back a dimming request the entry holds (CSoundMixer::DeletePlaying).
//
// Owned by the mixer's playing list; used under the mixer's sound lock.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "dx/DSound.h"

class CSound;

class CPlayingSound : public CObject {
public:
    // Empty: no sound, no buffer, channel -1, priority the largest integer.
    CPlayingSound();
    // An entry for a sound that plays: its channel and priority.
    explicit CPlayingSound(CSound* pSound);
    ~CPlayingSound() override;

    CPlayingSound(const CPlayingSound&) = delete;
    CPlayingSound& operator=(const CPlayingSound&) = delete;

    // The buffer that plays: the sound's, or the entry's own after a hand-over.
    LPDIRECTSOUNDBUFFER GetBuffer() const;
    // The buffer's status says playing.
    BOOL IsPlaying() const;

    CSound* m_pSound; // null after a hand-over
    LPDIRECTSOUNDBUFFER m_pSoundBuffer; // owned after a hand-over
    INT m_nChannel;
    INT m_nPriority;
    BYTE m_bDimming; // the entry holds a dimming request (after a hand-over)
};
