// CPlayingSound: an entry of the mixer's playing list.
#include "CPlayingSound.h"

#include <climits>

#include "CSound.h"

// Ties a DirectSound buffer to a place in the playing list. An entry with a sound uses the buffer
// held by that sound, read afresh through GetBuffer, while channel and priority are taken once at
// construction; an entry without one uses its own. Either way the destructor stops and releases
// the buffer.
CPlayingSound::CPlayingSound()
    : m_pSound(nullptr)
    , m_pSoundBuffer(nullptr)
    , m_nChannel(-1)
    , m_nPriority(INT_MAX)
    , m_bDimming(0)
{
}

CPlayingSound::CPlayingSound(CSound* pSound)
    : m_pSound(pSound)
    , m_pSoundBuffer(nullptr)
    , m_nChannel(pSound->m_nChannel)
    , m_nPriority(pSound->m_nPriority)
    , m_bDimming(0)
{
}

CPlayingSound::~CPlayingSound()
{
    if (m_pSound != nullptr) {
        // The sound stays, idle: its buffer goes with its entry.
        if (m_pSound->m_pSoundBuffer != nullptr) {
            m_pSound->m_pSoundBuffer->Stop();
            m_pSound->m_pSoundBuffer->Release();
            m_pSound->m_pSoundBuffer = nullptr;
        }
    } else if (m_pSoundBuffer != nullptr) {
        m_pSoundBuffer->Stop();
        m_pSoundBuffer->Release();
        m_pSoundBuffer = nullptr;
    }
}

LPDIRECTSOUNDBUFFER CPlayingSound::GetBuffer() const
{
    return m_pSound != nullptr ? m_pSound->m_pSoundBuffer : m_pSoundBuffer;
}

// A missing buffer or a failed status query counts as not playing, so FALSE does not prove that
// playback reached its end.
BOOL CPlayingSound::IsPlaying() const
{
    LPDIRECTSOUNDBUFFER pBuffer = GetBuffer();
    if (pBuffer == nullptr) {
        return FALSE;
    }
    DWORD dwStatus = 0;
    if (FAILED(pBuffer->GetStatus(&dwStatus))) {
        return FALSE;
    }
    return (dwStatus & DSBSTATUS_PLAYING) != 0;
}
