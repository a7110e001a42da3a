// CSound: a sound effect or voice played through the mixer.
#include "CSound.h"

#include <climits>
#include <cstdlib>

#include "CPlayingSound.h"
#include "CResWFX.h"
#include "CSoundChannel.h"
#include "CSoundMixer.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "afx/CCriticalSectionHold.h"
#include "afx/CSingleLock.h"
#include "win32/Random.h"

namespace {

// The buffer's pan is 50 × the sound's pan, within what DirectSound accepts.
LONG BufferPan(INT nPan)
{
    // The product is taken in 64 bits and limited before it is narrowed. DirectSound's limits of
    // -10000 and 10000 are reached at a pan of -200 and 200.
    LONGLONG nBufferPan = static_cast<LONGLONG>(nPan) * 50;
    if (nBufferPan > DSBPAN_RIGHT) {
        nBufferPan = DSBPAN_RIGHT;
    } else if (nBufferPan < DSBPAN_LEFT) {
        nBufferPan = DSBPAN_LEFT;
    }
    return static_cast<LONG>(nBufferPan);
}

// Takes a 64-bit value so that callers can pass an unchecked sum or product and have it limited
// before it becomes an INT.
INT Clamp(LONGLONG nValue, INT nLow, INT nHigh)
{
    if (nValue < nLow) {
        return nLow;
    }
    if (nValue > nHigh) {
        return nHigh;
    }
    return static_cast<INT>(nValue);
}

// Reads a u32 of the WFX record.
DWORD RecordDword(const BYTE* pRecord, int nOffset)
{
    // Built byte by byte, lowest first, so neither alignment nor host byte order matters: 00 03 00
    // 00 reads as 768.
    return static_cast<DWORD>(pRecord[nOffset]) | (static_cast<DWORD>(pRecord[nOffset + 1]) << 8)
        | (static_cast<DWORD>(pRecord[nOffset + 2]) << 16) | (static_cast<DWORD>(pRecord[nOffset + 3]) << 24);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and destruction

CSound::CSound()
    : m_bPositional(FALSE)
    , m_nBufferSize(0)
    , m_nFrequency(0)
    , m_nRange(DefaultRange())
    , m_nRangeVolume(0)
    , m_nXCoordinate(0)
    , m_nYCoordinate(0)
    , m_nZCoordinate(0)
    , m_nPan(0)
    , m_nVolume(100)
    , m_bFrequencySet(FALSE)
    , m_nChannel(0)
    , m_nPriority(INT_MAX)
    , m_bLooping(FALSE)
    , m_nPitchVariance(0)
    , m_nVolumeVariance(0)
    , m_b3DBuffer(FALSE)
    , m_pSoundBuffer(nullptr)
    , m_bFireForget(FALSE)
    , m_pArea(nullptr)
    , m_dwWFXFlags(0)
    , m_bDimming(0)
{
}

// An empty name leaves the sound without a resource, and a range of zero or less keeps the
// default. The channel and priority are stored unchecked, unlike in SetChannel.
CSound::CSound(const CResRef& cResRef, INT nRange, INT nChannel, BOOL bLooping, INT nPriority)
    : CSound()
{
    if (!cResRef.IsEmpty()) {
        m_cResRef.SetResRef(cResRef, TRUE, TRUE);
    }
    if (nRange > 0) {
        m_nRange = nRange;
    }
    m_nChannel = nChannel;
    m_bLooping = bLooping;
    m_nPriority = nPriority;
}

CSound::~CSound()
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr) {
        ReleaseBuffer();
        return;
    }
    // Held to the end of the destructor, so the mixer's lists cannot change under another thread
    // while this sound is taken out of them.
    CSingleLock lock(&pMixer->m_csSounds, TRUE);
    // This must come before the ReleaseBuffer below, which stops whatever buffer the sound still
    // holds.
    if (pMixer->m_bSoundOn && m_bFireForget && m_pSoundBuffer != nullptr) {
        // The entry plays the buffer out and releases it (with the dimming request).
        pMixer->DetachSound(this);
    }
    // A sound never outlives its registrations, whatever its state: the looping and pending
    // lists, every channel queue and its own playing entries let it go.
    pMixer->RemoveLooping(this);
    pMixer->RemovePending(this);
    for (INT nChannel = 0; nChannel < pMixer->m_aChannels.GetSize(); nChannel++) {
        CSoundChannel* pChannel = static_cast<CSoundChannel*>(pMixer->m_aChannels[nChannel]);
        POSITION pos = pChannel->m_lQueue.Find(this);
        // Play appends the sound on every call that is not a replay, so one queue can hold it
        // several times; the search repeats until none is left.
        while (pos != nullptr) {
            pChannel->m_lQueue.RemoveAt(pos);
            pos = pChannel->m_lQueue.Find(this);
        }
    }
    for (CPlayingSound* pEntry : pMixer->PlayingEntries()) {
        // Membership is checked before m_pSound is read, because an entry may have left the list
        // since PlayingEntries was called.
        if (pMixer->m_lPlaying.Find(pEntry) != nullptr && pEntry->m_pSound == this) {
            pMixer->DeletePlaying(pEntry);
        }
    }
    ReleaseBuffer();
    if (m_bDimming) {
        // Cleared before the call, so the request is handed back once.
        m_bDimming = 0;
        pMixer->Dim(FALSE);
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

CSoundMixer* CSound::Mixer()
{
    return g_pTessel != nullptr ? &g_pTessel->cSoundMixer : nullptr;
}

BOOL CSound::SoundOn()
{
    CSoundMixer* pMixer = Mixer();
    return pMixer != nullptr && pMixer->m_bSoundOn;
}

INT CSound::DefaultRange()
{
    if (g_pTessel == nullptr) {
        return 768;
    }
    const INT nRange = g_pTessel->m_nSRCurveRadius;
    // At least 1, because the range becomes a divisor in DistanceFactor.
    return nRange > 0 ? nRange : 1;
}

INT CSound::ChannelVolume(BOOL bExempt)
{
    CSoundMixer* pMixer = Mixer();
    return pMixer != nullptr ? pMixer->GetChannelVolumeFor(m_nChannel, bExempt) : 0;
}

// Returns -1 when out of range, otherwise a percentage from the squared distance. The default
// curve is full up to half the range, then falls: with range 100 and distance 80, nQ is 2500, nG
// is 10000 and the result is (10000 - 6400) * 100 / 7500 = 48. A result of 0 still counts as in
// range.
INT CSound::DistanceFactor(
    INT nX, INT nY, INT nListenerX, INT nListenerY, INT nRange, BOOL bAlternate, const BYTE* pRootTable)
{
    // Coordinates and radii are any 32-bit values: the squares run in 128 bits.
    const __int128 nDX = static_cast<__int128>(nX) - nListenerX;
    const __int128 nDY = static_cast<__int128>(nY) - nListenerY;
    const __int128 nD2 = nDX * nDX + nDY * nDY;
    const __int128 nR2 = static_cast<__int128>(nRange) * nRange;
    if (bAlternate) {
        // This also catches a range of 0, which would otherwise divide by zero two lines down.
        if (nD2 >= nR2) {
            return -1;
        }
        const INT nU = static_cast<INT>(nD2 * 10000 / nR2); // 0 … 9999
        // pRootTable needs 10,000 entries. At range 100 and distance 80 the index is 6400, and the
        // entry found there is taken off 100.
        const INT nS = pRootTable[nU];
        if (nS == 0) {
            return 100;
        }
        return (100 - nS) * 100 / 100;
    }
    const __int128 nQ = nR2 / 4;
    // Keeps nG above nQ even for a range of 0, so the final division has a divisor of at least 1.
    const __int128 nG = (nQ + 1 > nR2) ? nQ + 1 : nR2;
    if (nD2 >= nG) {
        return -1;
    }
    if (nD2 <= nQ) {
        return 100;
    }
    return static_cast<INT>((nG - nD2) * 100 / (nG - nQ));
}

// The flag limits a sound to one outstanding request, to be matched by a single Dim(FALSE) later.
// Callers must already know that the mixer exists.
void CSound::TakeDimming()
{
    if (m_bDimming) {
        return;
    }
    m_bDimming = 1;
    Mixer()->Dim(TRUE);
}

// Must run before the buffer is made, since CreateBuffer reads m_dwWFXFlags and the volume and
// pitch variances take effect in PlayBuffer. Without a record, or where a flag is not set, the
// current values stay.
void CSound::ApplyWFX()
{
    if (m_cResRef.GetResRef().IsEmpty() || g_pTessel == nullptr) {
        return;
    }
    CResHelper<CResWFX, 5> cWFX;
    cWFX.SetResRef(m_cResRef.GetResRef(), FALSE, FALSE);
    BYTE* pRecord = cWFX.GetWFX();
    if (pRecord == nullptr) {
        return;
    }
    // The record's first 16 bytes: radius, flags, pitch variance, volume variance (u32 each).
    const DWORD dwFlags = RecordDword(pRecord, 4);
    if (dwFlags & WFX_RANGE) {
        const INT nRange = static_cast<INT>(RecordDword(pRecord, 0));
        m_nRange = nRange > 0 ? nRange : 1;
    }
    if (dwFlags & WFX_PITCH_VARIANCE) {
        m_nPitchVariance = static_cast<INT>(RecordDword(pRecord, 8));
    }
    if (dwFlags & WFX_VOLUME_VARIANCE) {
        m_nVolumeVariance = static_cast<INT>(RecordDword(pRecord, 12));
    }
    if (dwFlags & WFX_DIMS) {
        TakeDimming();
    }
    m_dwWFXFlags = dwFlags;
    // GetWFX passed ownership of the array to this method.
    delete[] pRecord;
}

// Result in hundredths of a decibel, from -3000 to 0 for 0 to 100 percent. Channel 80, sound 50
// and range 50 give 40, then 20, then 20 * 30 - 3000 = -2400. Zero percent is thus -30 dB and not
// silence; SetVolume and Refresh stop the buffer at zero instead.
LONG CSound::BufferVolume(BOOL bWithRange)
{
    const INT nChannelVolume = ChannelVolume(m_bDimming);
    LONGLONG nVolume = static_cast<LONGLONG>(nChannelVolume) * m_nVolume / 100;
    if (bWithRange) {
        nVolume = nVolume * m_nRangeVolume / 100;
    }
    nVolume = nVolume * 30 - 3000;
    if (nVolume < DSBVOLUME_MIN) {
        nVolume = DSBVOLUME_MIN;
    } else if (nVolume > DSBVOLUME_MAX) {
        nVolume = DSBVOLUME_MAX;
    }
    return static_cast<LONG>(nVolume);
}

BOOL CSound::SetBufferVolume(BOOL bWithRange)
{
    if (m_pSoundBuffer == nullptr) {
        return FALSE;
    }
    return SUCCEEDED(m_pSoundBuffer->SetVolume(BufferVolume(bWithRange)));
}

void CSound::ReleaseBuffer()
{
    if (m_pSoundBuffer != nullptr) {
        m_pSoundBuffer->Stop();
        m_pSoundBuffer->Release();
        // Cleared so that a repeated call does nothing and the other methods see that there is no
        // buffer.
        m_pSoundBuffer = nullptr;
    }
}

// Stops playback but does not release the buffer itself. A sound with no buffer still loses its
// pending entry, although the result is FALSE.
BOOL CSound::StopBuffer()
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer != nullptr) {
        pMixer->RemovePending(this);
    }
    if (m_pSoundBuffer == nullptr) {
        return FALSE;
    }
    const HRESULT hr = m_pSoundBuffer->Stop();
    if (pMixer != nullptr) {
        pMixer->UpdateSoundList();
    }
    return SUCCEEDED(hr);
}

// ---------------------------------------------------------------------------------------------
// Playing

BOOL CSound::CheckChannelType(BOOL bReplay, BOOL* pbResult)
{
    CSoundMixer* pMixer = Mixer();
    // TRUE tells the caller to go on to PlayBuffer; FALSE tells it to return *pbResult at once.
    switch (pMixer->GetChannelType(m_nChannel)) {
    case CSoundChannel::TYPE_QUEUE: {
        if (!bReplay) {
            CSoundChannel* pChannel = pMixer->GetChannel(m_nChannel);
            // Read before AddTail, after which the queue would always look occupied. A sound that
            // finds the queue empty is added too, but plays right away.
            const BOOL bWaiting = !pChannel->m_lQueue.IsEmpty();
            pChannel->m_lQueue.AddTail(this);
            if (bWaiting) {
                // The sound waits its turn.
                pMixer->AdvanceQueues();
                *pbResult = TRUE;
                return FALSE;
            }
        }
        break;
    }
    case CSoundChannel::TYPE_EXCLUSIVE:
        // A busy channel drops the new sound, yet the caller gets TRUE as if it had played.
        if (pMixer->IsChannelBusy(m_nChannel)) {
            *pbResult = TRUE;
            return FALSE;
        }
        break;
    case CSoundChannel::TYPE_INTERRUPT:
        pMixer->StopChannel(m_nChannel);
        break;
    default:
        break;
    }
    return TRUE;
}

// Plays without a position. SoundOn has to pass first: it proves that g_pTessel and the mixer
// exist, and the code below uses both unchecked.
BOOL CSound::Play(BOOL bReplay)
{
    if (!SoundOn()) {
        return FALSE;
    }
    CSoundMixer* pMixer = Mixer();
    // PlayBuffer takes the same lock again while this one is held, so it has to be one that its
    // owning thread can re-enter.
    CSingleLock lock(&pMixer->m_csSounds, TRUE);
    if (!pMixer->AreaMayPlay(m_pArea)) {
        return FALSE;
    }
    m_bPositional = FALSE;
    // A request still held from an earlier play goes back before the new play decides.
    if (m_bDimming) {
        m_bDimming = 0;
        pMixer->Dim(FALSE);
    }
    // Comes after the old dimming request is returned, because the record may take a new one.
    ApplyWFX();
    if (m_nChannel == 6 && g_pTessel->QuerySoundChannelFlag()) {
        TakeDimming();
    }
    if (m_bLooping) {
        // Registered before the channel check, so a looping sound stays on the list even if it has
        // to wait or its channel is busy.
        pMixer->AddLooping(this);
    }
    BOOL bResult = FALSE;
    if (!CheckChannelType(bReplay, &bResult)) {
        return bResult;
    }
    return PlayBuffer(bReplay);
}

// Plays at a map position and needs an area. The position and the looping entry are stored before
// the range tests, so a looping sound that starts out of range counts as success and Refresh can
// start it later.
BOOL CSound::PlayAt(INT nX, INT nY, INT nZ, BOOL bReplay)
{
    if (!SoundOn()) {
        return FALSE;
    }
    CSoundMixer* pMixer = Mixer();
    CSingleLock lock(&pMixer->m_csSounds, TRUE);
    if (m_pArea == nullptr || !pMixer->AreaMayPlay(m_pArea)) {
        return FALSE;
    }
    ApplyWFX();
    m_bPositional = TRUE;
    m_nXCoordinate = nX;
    m_nYCoordinate = nY;
    m_nZCoordinate = nZ;
    if (m_bLooping) {
        pMixer->AddLooping(this);
    }
    // A negative listener X is taken as having no listener: the sound stays silent but the call
    // succeeds.
    if (pMixer->m_nListenerX < 0) {
        m_nRangeVolume = 0;
        return TRUE;
    }
    const INT nFactor = DistanceFactor(nX, nY, pMixer->m_nListenerX, pMixer->m_nListenerY, m_nRange,
        g_pTessel->m_bAlternateSRCurve, pMixer->m_aRootTable);
    if (nFactor < 0) {
        m_nRangeVolume = 0;
        return TRUE;
    }
    m_nRangeVolume = nFactor;
    // The pan is the horizontal distance as a percentage of m_nPanScale, which must not be zero. A
    // sound 200 to the right with a scale of 400 gets 50, which BufferPan turns into 2500.
    SetPan(static_cast<INT>((static_cast<LONGLONG>(nX) - pMixer->m_nListenerX) * 100 / pMixer->m_nPanScale));
    BOOL bResult = FALSE;
    if (!CheckChannelType(bReplay, &bResult)) {
        return bResult;
    }
    return PlayBuffer(bReplay);
}

// Counts as a new play, not a replay: a queue channel gets the sound appended again, and a sound
// that is still playing is left to run.
BOOL CSound::Replay()
{
    if (m_bPositional) {
        return PlayAt(m_nXCoordinate, m_nYCoordinate, m_nZCoordinate, FALSE);
    }
    return Play(FALSE);
}

BOOL CSound::PlayBuffer(BOOL bReplay)
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr || !pMixer->m_bSoundOn || m_cResRef.GetRes() == nullptr || pMixer->m_pDirectSound == nullptr) {
        return FALSE;
    }
    CSingleLock lock(&pMixer->m_csSounds, TRUE);

    if (m_nVolumeVariance > 0) {
        // Variation accumulates from play to play; the products run in 64 bits.
        const LONGLONG nVariance = m_nVolumeVariance;
        // The shift expects rand() to give 0 to 32767. Volume 80 with variance 10 lands between 70
        // and 89, and the result is written back as the base for the next play.
        const LONGLONG nVolume = m_nVolume - nVariance + ((static_cast<LONGLONG>(rand()) * 2 * nVariance) >> 15);
        m_nVolume = Clamp(nVolume, 1, 100);
    }
    // An inaudible sound counts as played, and no buffer is made for it.
    if (m_nVolume <= 0 || ChannelVolume(FALSE) < 1) {
        return TRUE;
    }

    // While the sound is on the playing list its filled buffer is used again. Only a replay
    // restarts one that is still running.
    if (pMixer->IsInPlayingList(this) && m_pSoundBuffer != nullptr) {
        if (!bReplay && IsSoundPlaying(TRUE)) {
            return TRUE;
        }
        if (!SetBufferVolume(m_bPositional)) {
            return FALSE;
        }
    } else {
        CResWave* pRes = m_cResRef.GetRes();
        // Every path from here must Release the resource. The samples are needed only until
        // FillBuffer has copied them.
        if (pRes->Demand() == nullptr || pRes->GetWaveFormatEx() == nullptr) {
            pRes->Release();
            return FALSE;
        }
        // Asked before any buffer exists, so a refusal based on priority leaves the old state
        // untouched.
        if (!pMixer->MakeRoom(m_nPriority)) {
            pRes->Release();
            return FALSE;
        }
        // The create methods overwrite m_pSoundBuffer, so an old buffer would leak if it were not
        // released first.
        ReleaseBuffer();
        if (!CreateBuffer(pRes) || !FillBuffer(pRes)) {
            ReleaseBuffer();
            pRes->Release();
            return FALSE;
        }
        pRes->Release();
        pMixer->AddPlaying(this);
    }

    // A reused buffer may have stopped partway through.
    if (FAILED(m_pSoundBuffer->SetCurrentPosition(0))) {
        return FALSE;
    }
    if (m_nPitchVariance > 0) {
        // nStep runs from -50 to 49 and frequencies are in units of 500 Hz. With 44 units, a
        // variance of 10 and a step of -50, the result is 34 units, or 17000 Hz. Unlike the
        // volume, m_nFrequency is not changed, so the pitch does not drift.
        const LONGLONG nStep = ((static_cast<LONGLONG>(rand()) * 100) >> 15) - 50;
        const LONGLONG nUnits = m_nFrequency + static_cast<LONGLONG>(m_nPitchVariance) * nStep / 50;
        if (FAILED(m_pSoundBuffer->SetFrequency(static_cast<DWORD>(500 * Clamp(nUnits, 1, 100))))) {
            return FALSE;
        }
    }
    if (FAILED(m_pSoundBuffer->Play(0, 0, m_bLooping ? DSBPLAY_LOOPING : 0))) {
        return FALSE;
    }
    // Reached only when the buffer has started; after a failure a pending entry stays.
    pMixer->RemovePending(this);
    return TRUE;
}

BOOL CSound::CreateBuffer(CResWave* pRes)
{
    CSoundMixer* pMixer = Mixer();
    if (!m_bFrequencySet) {
        // Rounds down to whole units of 500 Hz, so a 22050 Hz wave is stored as 44 and plays at
        // 22000 Hz. Once set, the value is kept for later buffers.
        m_nFrequency = static_cast<INT>(pRes->GetWaveFormatEx()->nSamplesPerSec / 500);
        m_bFrequencySet = TRUE;
    }
    const BOOL bTry3D = g_pTessel->GetSoundEnvironment() != 0 && g_pTessel->CheckSoundEnvironment(m_nChannel)
        && (m_dwWFXFlags & WFX_NO_3D) == 0 && (pMixer->m_dwEnvironmentFlags & CSOUNDENVIRONMENT_LISTENER_REVERB) != 0;
    // Create3DBuffer releases its own buffer when it fails, so the plain one can take its place.
    if (bTry3D && Create3DBuffer(pRes)) {
        return TRUE;
    }
    return CreatePlainBuffer(pRes);
}

BOOL CSound::CreatePlainBuffer(CResWave* pRes)
{
    CSoundMixer* pMixer = Mixer();
    m_b3DBuffer = FALSE;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    // Pan control is asked for only here, because DirectSound does not allow it together with 3D
    // control.
    desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = pRes->GetDataSize();
    desc.lpwfxFormat = pRes->GetWaveFormatEx();
    LPDIRECTSOUNDBUFFER pBuffer = nullptr;
    if (FAILED(pMixer->m_pDirectSound->CreateSoundBuffer(&desc, &pBuffer, nullptr)) || pBuffer == nullptr) {
        return FALSE;
    }
    // Stored before the settings are applied, so that ReleaseBuffer can undo a failure among them.
    m_pSoundBuffer = pBuffer;
    if (FAILED(pBuffer->SetVolume(BufferVolume(m_bPositional))) || FAILED(pBuffer->SetPan(BufferPan(m_nPan)))
        || FAILED(pBuffer->SetFrequency(static_cast<DWORD>(500 * m_nFrequency)))) {
        ReleaseBuffer();
        return FALSE;
    }
    // FillBuffer locks this many bytes, so it must match the size the buffer was created with.
    m_nBufferSize = desc.dwBufferBytes;
    return TRUE;
}

BOOL CSound::Create3DBuffer(CResWave* pRes)
{
    CSoundMixer* pMixer = Mixer();
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D;
    desc.dwBufferBytes = pRes->GetDataSize();
    desc.lpwfxFormat = pRes->GetWaveFormatEx();
    LPDIRECTSOUNDBUFFER pBuffer = nullptr;
    if (FAILED(pMixer->m_pDirectSound->CreateSoundBuffer(&desc, &pBuffer, nullptr)) || pBuffer == nullptr) {
        return FALSE;
    }
    m_pSoundBuffer = pBuffer;
    LPDIRECTSOUND3DBUFFER p3D = nullptr;
    if (FAILED(pBuffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&p3D)))) {
        p3D = nullptr;
    }
    // Only a failure to set the volume or the frequency rejects the buffer; results from the 3D
    // calls are ignored.
    HRESULT hr = DS_OK;
    if (m_bPositional) {
        if (p3D == nullptr) {
            m_b3DBuffer = FALSE;
            // Without the 3D interface, distance has to be worked into the volume, as for a plain
            // buffer.
            hr = pBuffer->SetVolume(BufferVolume(TRUE));
        } else {
            m_b3DBuffer = TRUE;
            // DirectSound lowers the volume with distance itself, so applying m_nRangeVolume as
            // well would count it twice.
            hr = pBuffer->SetVolume(BufferVolume(FALSE));
            if (SUCCEEDED(hr)) {
                p3D->SetMinDistance(128.0f, DS3D_IMMEDIATE);
                p3D->SetPosition(static_cast<D3DVALUE>(m_nXCoordinate), static_cast<D3DVALUE>(m_nYCoordinate),
                    static_cast<D3DVALUE>(m_nZCoordinate), DS3D_IMMEDIATE);
                pMixer->m_cSoundEnvironment.SetBufferReverbMix(pBuffer, pMixer->m_cSoundEnvironment.m_fReverbMix);
            }
        }
    } else {
        m_b3DBuffer = FALSE;
        if (p3D != nullptr) {
            // A sound without a position is placed relative to the listener's head, so the
            // listener's movement does not affect it.
            p3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE);
        }
        hr = pBuffer->SetVolume(BufferVolume(FALSE));
    }
    if (p3D != nullptr) {
        // Gives back just the reference from QueryInterface; m_pSoundBuffer keeps the buffer
        // alive.
        p3D->Release();
    }
    if (FAILED(hr) || FAILED(pBuffer->SetFrequency(static_cast<DWORD>(500 * m_nFrequency)))) {
        ReleaseBuffer();
        m_b3DBuffer = FALSE;
        return FALSE;
    }
    m_nBufferSize = desc.dwBufferBytes;
    return TRUE;
}

BOOL CSound::FillBuffer(CResWave* pRes)
{
    TESSEL_ASSERT(m_pSoundBuffer != NULL);
    LPVOID pPart1 = nullptr;
    LPVOID pPart2 = nullptr;
    DWORD nPart1 = 0;
    DWORD nPart2 = 0;
    if (FAILED(m_pSoundBuffer->Lock(0, m_nBufferSize, &pPart1, &nPart1, &pPart2, &nPart2, 0))) {
        return FALSE;
    }
    // The whole buffer comes in one region: it holds exactly the decoded samples.
    const BOOL bCopied = nPart1 >= pRes->GetDataSize() && pRes->CopyData(static_cast<BYTE*>(pPart1));
    // Unlocked whether or not the copy worked, so no path leaves the buffer locked.
    m_pSoundBuffer->Unlock(pPart1, nPart1, pPart2, nPart2);
    return bCopied;
}

BOOL CSound::Stop()
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr) {
        return FALSE;
    }
    CSingleLock lock(&pMixer->m_csSounds, TRUE);
    // Done even when sound is off, so that a stopped loop does not stay registered.
    pMixer->RemoveLooping(this);
    if (!pMixer->m_bSoundOn) {
        return FALSE;
    }
    return StopBuffer();
}

// Has a side effect: once the sound is no longer playing, its dimming request is returned unless
// bKeepDimming is set. PlayBuffer passes TRUE because Play may have just taken the request for a
// buffer that has not started yet.
BOOL CSound::IsSoundPlaying(BOOL bKeepDimming)
{
    BOOL bPlaying = FALSE;
    if (m_pSoundBuffer != nullptr) {
        DWORD dwStatus = 0;
        bPlaying = SUCCEEDED(m_pSoundBuffer->GetStatus(&dwStatus)) && (dwStatus & DSBSTATUS_PLAYING) != 0;
    }
    if (!bPlaying && !bKeepDimming && m_bDimming) {
        CSoundMixer* pMixer = Mixer();
        m_bDimming = 0;
        if (pMixer != nullptr) {
            pMixer->Dim(FALSE);
        }
    }
    return bPlaying;
}

// A missing buffer or a failed query gives 0, which looks the same as a stopped buffer.
DWORD CSound::GetStatus()
{
    DWORD dwStatus = 0;
    if (m_pSoundBuffer != nullptr && FAILED(m_pSoundBuffer->GetStatus(&dwStatus))) {
        dwStatus = 0;
    }
    return dwStatus;
}

DWORD CSound::GetPlayTime()
{
    CResWave* pRes = m_cResRef.GetRes();
    if (pRes == nullptr) {
        return 0;
    }
    DWORD nTime = 0;
    if (pRes->Demand() != nullptr && pRes->GetWaveFormatEx() != nullptr) {
        const ULONGLONG nBytes = pRes->GetDataSize();
        const ULONGLONG nRate = pRes->GetWaveFormatEx()->nAvgBytesPerSec;
        // A zero rate leaves the time at 0. At 22050 bytes per second, 88200 bytes give 4000 ms,
        // while 5,000,000 bytes take the other branch and give 226000, cut to whole seconds.
        if (nRate != 0) {
            // Above 4,294,966 bytes the original divided first, so that bytes × 1000 cannot
            // overflow 32 bits; the figures keep that rounding.
            nTime = static_cast<DWORD>(nBytes > 4294966u ? nBytes / nRate * 1000u : nBytes * 1000u / nRate);
        }
    }
    pRes->Release();
    return nTime;
}

// Brings the sound into line with the current volumes and listener position: it may start a loop,
// stop the buffer or just adjust it.
BOOL CSound::Refresh()
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr || !pMixer->m_bSoundOn) {
        return FALSE;
    }
    CSingleLock lock(&pMixer->m_csSounds, TRUE);
    if (m_pSoundBuffer == nullptr) {
        // Only looping sounds are started again from here; a one-shot sound without a buffer has
        // nothing to refresh.
        if (m_nVolume > 0 && ChannelVolume(m_bDimming) > 0 && m_bLooping && !pMixer->m_bA3DActive) {
            Replay();
        }
        return TRUE;
    }
    if (m_nVolume == 0 || ChannelVolume(m_bDimming) == 0) {
        StopBuffer();
        return TRUE;
    }
    // A 3D buffer gets its distance effect from DirectSound, so only plain buffers need the factor
    // and pan worked out again.
    const BOOL bWithRange = m_bPositional && !m_b3DBuffer;
    if (bWithRange) {
        if (m_pArea == nullptr) {
            TESSEL_WARNING_MSG(FALSE, "Non-area sound played with position");
            return FALSE;
        }
        if (pMixer->m_nListenerX < 0) {
            StopBuffer();
            return TRUE;
        }
        const INT nFactor = DistanceFactor(m_nXCoordinate, m_nYCoordinate, pMixer->m_nListenerX,
            pMixer->m_nListenerY, m_nRange, g_pTessel->m_bAlternateSRCurve, pMixer->m_aRootTable);
        if (nFactor < 0) {
            // Out of range stops the sound under either curve.
            StopBuffer();
            return TRUE;
        }
        m_nRangeVolume = nFactor;
        SetPan(static_cast<INT>(
            (static_cast<LONGLONG>(m_nXCoordinate) - pMixer->m_nListenerX) * 100 / pMixer->m_nPanScale));
    }
    return SetBufferVolume(bWithRange);
}

// ---------------------------------------------------------------------------------------------
// Settings

BOOL CSound::SetChannel(INT nChannel, void* pArea)
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr || !pMixer->m_bSoundOn) {
        return FALSE;
    }
    CSingleLock lock(&pMixer->m_csSounds, TRUE);
    // Stored ahead of the channel checks, so the new area applies even when the method returns
    // FALSE.
    m_pArea = pArea;
    const INT nCount = pMixer->m_nChannels;
    if (nChannel < 0 || nChannel >= nCount) {
        // An invalid channel falls back to the last one, which has the lowest priority band.
        nChannel = nCount - 1;
    }
    // Fire-and-forget sounds may not sit in a queue, so the sound is moved to the last channel and
    // the refusal is reported.
    if (m_bFireForget && pMixer->GetChannelType(nChannel) == CSoundChannel::TYPE_QUEUE) {
        m_nChannel = nCount - 1;
        m_nPriority = 0;
        return FALSE;
    }
    m_nChannel = nChannel;
    // Each channel gets a band of 100, higher for lower numbers: with 10 channels, channel 3
    // starts at 600 and channel 9 at 0.
    m_nPriority = (nCount - nChannel - 1) * 100;
    return TRUE;
}

// Sets the place within the channel's band. SetChannel overwrites it, so call this afterwards.
void CSound::SetPriority(INT nPriority)
{
    CSoundMixer* pMixer = Mixer();
    const INT nCount = pMixer != nullptr ? pMixer->m_nChannels : 0;
    // Only the low byte counts and it is capped at 99, so the sum stays below the next band: on
    // channel 3 of 10, 50 gives 650, while -1 becomes 255 and gives 699.
    const INT nByte = static_cast<BYTE>(nPriority);
    m_nPriority = (nCount - m_nChannel - 1) * 100 + (nByte < 99 ? nByte : 99);
}

BOOL CSound::SetVolume(INT nPercent)
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr || !pMixer->m_bSoundOn) {
        return FALSE;
    }
    CSingleLock lock(&pMixer->m_csSounds, TRUE);
    // Stored before anything else, because BufferVolume and Replay read it from the member.
    m_nVolume = nPercent;
    const INT nChannelVolume = ChannelVolume(m_bDimming);
    if (m_pSoundBuffer != nullptr) {
        if (m_nVolume != 0 && nChannelVolume != 0) {
            return SetBufferVolume(m_bPositional && !m_b3DBuffer);
        }
        StopBuffer();
        return TRUE;
    }
    // With no buffer, a looping sound that has become audible is started; a one-shot sound just
    // remembers the volume.
    if (m_bLooping && m_nVolume > 0 && nChannelVolume > 0) {
        Replay();
    }
    return TRUE;
}

BOOL CSound::SetPan(INT nPan)
{
    // Kept even when there is no buffer, since CreatePlainBuffer applies it later. A 3D buffer has
    // no pan control, so for it the call succeeds without further effect.
    m_nPan = nPan;
    if (m_pSoundBuffer != nullptr && !m_b3DBuffer) {
        return SUCCEEDED(m_pSoundBuffer->SetPan(BufferPan(nPan)));
    }
    return TRUE;
}

BOOL CSound::SetLoopingFlag(BOOL bLooping)
{
    if (bLooping != FALSE && bLooping != TRUE) {
        return FALSE;
    }
    // Together with the check in SetFireForget, this keeps a sound from becoming both looping and
    // fire-and-forget.
    if (m_bFireForget && bLooping != m_bLooping) {
        return FALSE;
    }
    m_bLooping = bLooping;
    return TRUE;
}

BOOL CSound::SetFireForget(BOOL bFireForget)
{
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr || !pMixer->m_bSoundOn) {
        return FALSE;
    }
    // A queue channel is refused here for the same pairing that SetChannel rejects.
    if (bFireForget
        && (m_bLooping || pMixer->GetChannelType(m_nChannel) == CSoundChannel::TYPE_QUEUE)) {
        return FALSE;
    }
    m_bFireForget = bFireForget;
    return TRUE;
}

BOOL CSound::SetPosition3D(INT nX, INT nY, INT nZ)
{
    // The coordinates are stored whatever the outcome, so the next Replay uses them even if this
    // call returns FALSE.
    m_nXCoordinate = nX;
    m_nYCoordinate = nY;
    m_nZCoordinate = nZ;
    CSoundMixer* pMixer = Mixer();
    if (pMixer == nullptr) {
        return FALSE;
    }
    CCriticalSectionHold lock(pMixer->m_csSounds);
    if (!m_bPositional || !m_b3DBuffer || m_pSoundBuffer == nullptr) {
        // Without an active 3D buffer, distance and pan come from the mixer's refresh, which is
        // called with the lock already held.
        pMixer->RefreshSoundsLocked();
        return TRUE;
    }
    if (!IsSoundPlaying(TRUE)) {
        return FALSE;
    }
    LPDIRECTSOUND3DBUFFER p3D = nullptr;
    if (FAILED(m_pSoundBuffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&p3D)))
        || p3D == nullptr) {
        return FALSE;
    }
    const HRESULT hr = p3D->SetPosition(
        static_cast<D3DVALUE>(nX), static_cast<D3DVALUE>(nY), static_cast<D3DVALUE>(nZ), DS3D_IMMEDIATE);
    // The interface is released before the result is checked, so a failed SetPosition does not
    // leak it.
    p3D->Release();
    return SUCCEEDED(hr);
}
