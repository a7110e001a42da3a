// CPlDSoundBuffer: how the mirror reaches OpenAL: conversion, one-shot and ring play, cursors
// and the feeder's pass. Every function here runs with the device's lock held.
#include "CPlDSoundBuffer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>

#include "CPlAlDevice.h"

namespace {

// A sample of the mirror as a 16-bit value: 8-bit samples are unsigned around 128.
inline int16_t SampleAt(const BYTE* p, WORD wBits)
{
    if (wBits == 8) {
        // The subtraction happens in int, so the full range fits: 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512.
        return static_cast<int16_t>((static_cast<int>(*p) - 128) * 256);
    }
    // Built byte by byte, low byte first, so p needs no 16-bit alignment.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

ALenum CPlDSoundBuffer::AlFormat() const
{
    return m_eKind == KIND_3D ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// The range must lie inside the mirror, as nothing is checked here. Bytes past the last whole
// frame are dropped. pSamples is resized to fit, so its old contents are lost.
void CPlDSoundBuffer::Convert(
    DWORD dwOffset, DWORD dwBytes, UINT nSource, std::vector<int16_t>* pSamples) const
{
    const WORD wAlign = m_wfx.nBlockAlign;
    const WORD wBits = m_wfx.wBitsPerSample;
    const DWORD dwStep = wBits / 8u;
    const DWORD dwFrames = dwBytes / wAlign;
    const BYTE* p = m_abMirror.data() + dwOffset;
    if (m_eKind == KIND_3D) {
        pSamples->resize(dwFrames);
        for (DWORD i = 0; i < dwFrames; ++i, p += wAlign) {
            (*pSamples)[i] = SampleAt(p, wBits);
        }
        return;
    }
    // Which channels this source plays: both (plain), the left or the right (pan control).
    const bool bLeft = m_eKind == KIND_PLAIN || nSource == 0;
    const bool bRight = m_eKind == KIND_PLAIN || nSource == 1;
    // For mono the offset is 0, so the right channel reads the same sample as the left.
    const DWORD dwRightOffset = m_wfx.nChannels == 2 ? dwStep : 0;
    pSamples->resize(static_cast<size_t>(dwFrames) * 2u);
    int16_t* pOut = pSamples->data();
    for (DWORD i = 0; i < dwFrames; ++i, p += wAlign) {
        *pOut++ = bLeft ? SampleAt(p, wBits) : 0;
        *pOut++ = bRight ? SampleAt(p + dwRightOffset, wBits) : 0;
    }
}

// Detach and Feed fill the pool this draws from, so a running ring soon reuses its buffers instead
// of generating new ones.
ALuint CPlDSoundBuffer::TakeAlBuffer()
{
    if (!m_freeBuffers.empty()) {
        const ALuint buffer = m_freeBuffers.back();
        m_freeBuffers.pop_back();
        return buffer;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    return buffer;
}

BOOL CPlDSoundBuffer::Load(ALuint buffer, DWORD dwOffset, DWORD dwBytes, UINT nSource)
{
    Convert(dwOffset, dwBytes, nSource, &m_samples);
    // Clears any older error, so the check below speaks for alBufferData alone. OpenAL copies the
    // samples, which leaves m_samples free for the next load.
    alGetError();
    alBufferData(buffer, AlFormat(), m_samples.data(),
        static_cast<ALsizei>(m_samples.size() * sizeof(int16_t)), static_cast<ALsizei>(m_wfx.nSamplesPerSec));
    return alGetError() == AL_NO_ERROR;
}

// m_bPlaying and m_dwPosition stay as they were; Feed relies on this when it rebuilds a ring that
// still counts as playing.
void CPlDSoundBuffer::Detach()
{
    const UINT nSources = SourceCount();
    if (nSources == 0) {
        return;
    }
    // Stopping comes first because OpenAL refuses to change AL_BUFFER on a playing or paused
    // source. Setting it to 0 then drops the whole queue, and only after that may the buffers be
    // refilled from the pool.
    alSourceStopv(static_cast<ALsizei>(nSources), m_aSources);
    for (UINT s = 0; s < nSources; ++s) {
        alSourcei(m_aSources[s], AL_BUFFER, 0);
    }
    for (const Segment& segment : m_segments) {
        for (UINT s = 0; s < nSources; ++s) {
            m_freeBuffers.push_back(segment.aBuffers[s]);
        }
    }
    m_segments.clear();
    m_anUnqueued[0] = m_anUnqueued[1] = 0;
    m_eMode = MODE_NONE;
    m_bPaused = FALSE;
    m_pDevice->UnregisterFeed(this);
}

// dwPosition must be below m_dwBytes, since QueueSegment subtracts it from the size. If a load
// fails, the mode stays MODE_NONE as Detach left it.
HRESULT CPlDSoundBuffer::Configure(Mode eMode, DWORD dwPosition)
{
    Detach();
    const UINT nSources = SourceCount();
    if (eMode == MODE_ONESHOT) {
        if (m_bDirty || m_aStatic[0] == 0) {
            for (UINT s = 0; s < nSources; ++s) {
                if (m_aStatic[s] == 0) {
                    alGenBuffers(1, &m_aStatic[s]);
                }
                if (!Load(m_aStatic[s], 0, m_dwBytes, s)) {
                    return DSERR_OUTOFMEMORY;
                }
            }
            // Cleared only once every source has its data, so a failure on the second source
            // leaves a dirty buffer to be converted again.
            m_bDirty = FALSE;
        }
        for (UINT s = 0; s < nSources; ++s) {
            alSourcei(m_aSources[s], AL_BUFFER, static_cast<ALint>(m_aStatic[s]));
            // OpenAL counts in frames: byte 4096 with 4-byte frames is frame 1024.
            alSourcei(m_aSources[s], AL_SAMPLE_OFFSET, static_cast<ALint>(dwPosition / m_wfx.nBlockAlign));
        }
    } else {
        m_dwNext = dwPosition;
        m_eMode = MODE_RING;
        Fill();
    }
    m_eMode = eMode;
    return DS_OK;
}

void CPlDSoundBuffer::StartSources()
{
    // One call starts both sources of a pan buffer together, which keeps left and right in step.
    alSourcePlayv(static_cast<ALsizei>(SourceCount()), m_aSources);
    if (m_eMode == MODE_RING) {
        m_pDevice->RegisterFeed(this);
    }
}

void CPlDSoundBuffer::QueueSegment()
{
    const DWORD dwSegment = CPlAlDevice::SEGMENT_FRAMES * m_wfx.nBlockAlign;
    Segment segment;
    segment.dwOffset = m_dwNext;
    // A segment never crosses the end of the mirror. With 2500 bytes and 1024-byte segments the
    // cuts are 0–1023, 1024–2047 and a short 2048–2499, after which m_dwNext wraps to 0.
    segment.dwBytes = std::min(dwSegment, m_dwBytes - m_dwNext);
    const UINT nSources = SourceCount();
    for (UINT s = 0; s < nSources; ++s) {
        segment.aBuffers[s] = TakeAlBuffer();
        Load(segment.aBuffers[s], segment.dwOffset, segment.dwBytes, s);
        alSourceQueueBuffers(m_aSources[s], 1, &segment.aBuffers[s]);
    }
    m_segments.push_back(segment);
    m_dwNext = (segment.dwOffset + segment.dwBytes) % m_dwBytes;
}

void CPlDSoundBuffer::Fill()
{
    const UINT nLead = m_pDevice->LeadFrames(Pitch());
    // Counts from the source that is further ahead, so neither runs short. The segment being
    // played counts whole. A ring shorter than the lead is simply queued several times over.
    const UINT nFirst = std::max(m_anUnqueued[0], m_anUnqueued[1]);
    UINT nFrames = 0;
    for (size_t i = nFirst; i < m_segments.size(); ++i) {
        nFrames += m_segments[i].dwBytes / m_wfx.nBlockAlign;
    }
    while (nFrames < nLead) {
        QueueSegment();
        nFrames += m_segments.back().dwBytes / m_wfx.nBlockAlign;
    }
}

void CPlDSoundBuffer::Feed()
{
    if (m_eMode != MODE_RING || !m_bPlaying) {
        return;
    }
    const UINT nSources = SourceCount();
    ALint nState = AL_STOPPED;
    alGetSourcei(m_aSources[0], AL_SOURCE_STATE, &nState);
    if (nState == AL_STOPPED) {
        // The source ran dry before it was fed: it goes on from where its data ended, over
        // whatever the ring holds there, as a DirectSound loop plays on over stale data.
        const DWORD dwFrom = m_dwNext;
        // Configure takes the buffer off the device's feed and StartSources puts it back, all
        // within this pass.
        Configure(MODE_RING, dwFrom);
        StartSources();
        return;
    }
    ALuint aDone[64];
    for (UINT s = 0; s < nSources; ++s) {
        ALint nProcessed = 0;
        alGetSourcei(m_aSources[s], AL_BUFFERS_PROCESSED, &nProcessed);
        while (nProcessed > 0) {
            const ALsizei nTake = std::min<ALsizei>(nProcessed, 64);
            alSourceUnqueueBuffers(m_aSources[s], nTake, aDone);
            // The names in aDone are not needed: sources release buffers in queue order, so a
            // count is enough to find them in m_segments.
            m_anUnqueued[s] += static_cast<UINT>(nTake);
            nProcessed -= nTake;
        }
    }
    // A segment goes back to the pool once every source has let go of it.
    UINT nGone = m_anUnqueued[0];
    if (nSources == 2) {
        // With 3 and 2 let go, two segments are recycled and the counts become 1 and 0.
        nGone = std::min(nGone, m_anUnqueued[1]);
    }
    for (UINT i = 0; i < nGone; ++i) {
        for (UINT s = 0; s < nSources; ++s) {
            m_freeBuffers.push_back(m_segments.front().aBuffers[s]);
        }
        m_segments.pop_front();
    }
    for (UINT s = 0; s < nSources; ++s) {
        m_anUnqueued[s] -= nGone;
    }
    Fill();
}

void CPlDSoundBuffer::CheckEnded()
{
    if (!m_bPlaying || m_eMode != MODE_ONESHOT) {
        return;
    }
    ALint nState = AL_STOPPED;
    alGetSourcei(m_aSources[0], AL_SOURCE_STATE, &nState);
    // A paused source reports AL_PAUSED, so it does not count as ended. The data stays attached;
    // only the play state and position are reset.
    if (nState == AL_STOPPED) {
        m_bPlaying = FALSE;
        m_bPaused = FALSE;
        m_dwPosition = 0;
    }
}

DWORD CPlDSoundBuffer::PlayCursor()
{
    // May clear m_bPlaying, so it has to run before the test below.
    CheckEnded();
    if (!m_bPlaying) {
        return m_dwPosition;
    }
    ALint nOffset = 0;
    alGetSourcei(m_aSources[0], AL_SAMPLE_OFFSET, &nOffset);
    DWORD dwOffset = static_cast<DWORD>(std::max(nOffset, 0)) * m_wfx.nBlockAlign;
    if (m_eMode == MODE_ONESHOT) {
        return dwOffset < m_dwBytes ? dwOffset : 0;
    }
    // The offset counts from the first segment still queued on the source.
    for (size_t i = m_anUnqueued[0]; i < m_segments.size(); ++i) {
        // Example: segments at 2048 (452 bytes) and 0 are queued and the offset is 800 bytes. The
        // first is skipped, leaving 348, so the cursor is 348.
        if (dwOffset < m_segments[i].dwBytes) {
            return m_segments[i].dwOffset + dwOffset;
        }
        dwOffset -= m_segments[i].dwBytes;
    }
    // Everything queued has been played, so the cursor meets the write cursor.
    return m_dwNext;
}

DWORD CPlDSoundBuffer::WriteCursor()
{
    const DWORD dwPlay = PlayCursor();
    // Tested after PlayCursor, which may just have found that the play ended.
    if (!m_bPlaying) {
        return dwPlay;
    }
    if (m_eMode == MODE_RING) {
        return m_dwNext;
    }
    // A one-shot play took all its data when it started; report the lead a ring would have.
    const DWORD dwLead = m_pDevice->LeadFrames(Pitch()) * m_wfx.nBlockAlign;
    // Example: play cursor 2000, lead 2400 and size 2500 give 4400 % 2500 = 1900. The 64-bit sum
    // cannot overflow.
    return static_cast<DWORD>((static_cast<ULONGLONG>(dwPlay) + dwLead) % m_dwBytes);
}
