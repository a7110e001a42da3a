/*
 * Implements DirectSound buffers on OpenAL sources. Create checks the description, makes the
 * object and its sources and registers it with the device. The sound's bytes live in m_abMirror:
 * Lock hands out a copy of a part, Unlock merges it back, and Play has Configure set up the
 * sources from a byte position before StartSources runs them. The device's mutex guards this
 * state. Most calls that act on the device check their arguments, lock, ask CheckDevice, let
 * CPlDSoundHooks replace the result, then record the new value and apply it to OpenAL.
 */
#include "CPlDSoundBuffer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "CPlAlDevice.h"
#include "CPlDSound3DBuffer.h"
#include "CPlDSound3DListener.h"
#include "CPlDSoundHooks.h"
#include "CPlDSoundPropertySet.h"

namespace {

// The mutex has to be recursive: Duplicate holds it while calling Create, which locks again, and a
// Release inside Create runs the destructor, which locks once more.
typedef std::lock_guard<std::recursive_mutex> DeviceLock;

// Hundredths of a decibel as a linear gain; the minimum is silence.
float GainOf(LONG lMillibels)
{
    // Without this case the minimum of -10000 would give 0.00001, very quiet but not silent.
    if (lMillibels <= DSBVOLUME_MIN) {
        return 0.0f;
    }
    // Amplitude changes tenfold per 20 dB, which is 2000 hundredths: -2000 gives 0.1 and -600
    // about 0.5.
    return static_cast<float>(std::pow(10.0, static_cast<double>(lMillibels) / 2000.0));
}

bool SameGuid(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

} // namespace

HRESULT CPlDSoundBuffer::Create(
    const std::shared_ptr<CPlAlDevice>& pDevice, const DSBUFFERDESC& desc, CPlDSoundBuffer** ppBuffer)
{
    *ppBuffer = nullptr;
    const DWORD dwFlags = desc.dwFlags;
    if ((dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
        // The primary buffer has neither bytes nor a format of its own.
        if (desc.dwBufferBytes != 0 || desc.lpwfxFormat != nullptr) {
            return DSERR_INVALIDPARAM;
        }
    } else {
        const WAVEFORMATEX* pFormat = desc.lpwfxFormat;
        // The null test must come first, as the format is read through this pointer further down.
        if (pFormat == nullptr || desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX) {
            return DSERR_INVALIDPARAM;
        }
        // 3D sounds are positioned by the listener; a pan of their own makes no sense.
        if ((dwFlags & DSBCAPS_CTRL3D) != 0 && (dwFlags & DSBCAPS_CTRLPAN) != 0) {
            return DSERR_INVALIDPARAM;
        }
        // The block size must agree with the other fields: 2 channels of 16 bits need nBlockAlign
        // 4. Cursor and pitch arithmetic later rely on these fields without checking them again.
        if (pFormat->wFormatTag != WAVE_FORMAT_PCM || pFormat->nChannels < 1 || pFormat->nChannels > 2
            || (pFormat->wBitsPerSample != 8 && pFormat->wBitsPerSample != 16)
            || pFormat->nBlockAlign != pFormat->nChannels * pFormat->wBitsPerSample / 8
            || pFormat->nSamplesPerSec < DSBFREQUENCY_MIN || pFormat->nSamplesPerSec > DSBFREQUENCY_MAX) {
            return DSERR_BADFORMAT;
        }
        // OpenAL does not place sounds of more than one channel in space, so a 3D buffer must be
        // mono. Coming after the format check, this refuses stereo with DSERR_INVALIDPARAM, while
        // three channels have already given DSERR_BADFORMAT.
        if ((dwFlags & DSBCAPS_CTRL3D) != 0 && pFormat->nChannels != 1) {
            return DSERR_INVALIDPARAM;
        }
    }
    CPlDSoundBuffer* pBuffer = new (std::nothrow) CPlDSoundBuffer(pDevice, dwFlags);
    if (pBuffer == nullptr) {
        return DSERR_OUTOFMEMORY;
    }
    if ((dwFlags & DSBCAPS_PRIMARYBUFFER) == 0) {
        pBuffer->m_wfx = *desc.lpwfxFormat;
        // Worked out again because the caller's value was not checked: 22050 Hz with 2-byte blocks
        // gives 44100.
        pBuffer->m_wfx.nAvgBytesPerSec = pBuffer->m_wfx.nSamplesPerSec * pBuffer->m_wfx.nBlockAlign;
        pBuffer->m_wfx.cbSize = 0;
        pBuffer->m_dwBytes = desc.dwBufferBytes;
        // 8-bit PCM is unsigned with its midpoint at 0x80, 16-bit PCM is signed around 0. A failed
        // allocation is turned into an error code here so that no exception leaves a COM call.
        try {
            // Silence in the buffer's own format.
            pBuffer->m_abMirror.assign(desc.dwBufferBytes, pBuffer->m_wfx.wBitsPerSample == 8 ? 0x80 : 0x00);
        } catch (const std::bad_alloc&) {
            // The destructor now runs for a buffer that was not registered and has no sources, so
            // UnregisterBuffer and DestroySources must both cope with that.
            pBuffer->Release();
            return DSERR_OUTOFMEMORY;
        }
    } else {
        // What the primary buffer reports until SetFormat: the loopback device's format.
        pBuffer->m_wfx = { WAVE_FORMAT_PCM, 2, PLDSOUND_LOOPBACK_RATE, PLDSOUND_LOOPBACK_RATE * 4, 4, 16, 0 };
    }
    // Held from making the sources to registering the buffer, so no other thread holding the mutex
    // meets a half-made one.
    DeviceLock lock(pDevice->Mutex());
    if (!pBuffer->MakeSources()) {
        pBuffer->Release();
        return DSERR_OUTOFMEMORY;
    }
    // Comes last, once nothing can fail any more; the caller then owns the buffer's first
    // reference.
    pDevice->RegisterBuffer(pBuffer);
    *ppBuffer = pBuffer;
    return DS_OK;
}

CPlDSoundBuffer::CPlDSoundBuffer(const std::shared_ptr<CPlAlDevice>& pDevice, DWORD dwFlags)
    : m_pDevice(pDevice)
    , m_dwFlags(dwFlags)
{
    // The order of the tests matters. A primary buffer with DSBCAPS_CTRL3D must become
    // KIND_PRIMARY, as QueryInterface then offers the listener and not a 3D buffer. The 3D and pan
    // flags do not meet on other buffers, since Create refuses the pair.
    if ((dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
        m_eKind = KIND_PRIMARY;
    } else if ((dwFlags & DSBCAPS_CTRL3D) != 0) {
        m_eKind = KIND_3D;
    } else if ((dwFlags & DSBCAPS_CTRLPAN) != 0) {
        m_eKind = KIND_PAN;
    } else {
        m_eKind = KIND_PLAIN;
    }
}

CPlDSoundBuffer::~CPlDSoundBuffer()
{
    // The buffer is unregistered before its sources go, so the device no longer lists it while
    // they are deleted. The lock is a local and is released before the m_pDevice member, which
    // keeps the mutex alive, is destroyed.
    DeviceLock lock(m_pDevice->Mutex());
    m_pDevice->UnregisterBuffer(this);
    DestroySources();
}

BOOL CPlDSoundBuffer::MakeSources()
{
    const UINT nSources = SourceCount();
    // Having no sources to make counts as success, or Create would fail for such a buffer.
    if (nSources == 0) {
        return TRUE;
    }
    // Clears an error left by an earlier call, which would otherwise be blamed on alGenSources
    // below.
    alGetError();
    alGenSources(static_cast<ALsizei>(nSources), m_aSources);
    if (alGetError() != AL_NO_ERROR) {
        // Zero tells DestroySources that there is nothing to detach or delete.
        m_aSources[0] = m_aSources[1] = 0;
        return FALSE;
    }
    const bool bDirect = alIsExtensionPresent("AL_SOFT_direct_channels") != AL_FALSE;
    for (UINT s = 0; s < nSources; ++s) {
        const ALuint source = m_aSources[s];
        // Only 3D sources get the listener's rolloff factor and a reference distance; up to the
        // minimum distance they play at full gain under OpenAL's usual clamped model.
        if (m_eKind == KIND_3D) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcef(source, AL_REFERENCE_DISTANCE, m_fMinDistance);
            alSourcef(source, AL_ROLLOFF_FACTOR, m_pDevice->Rolloff());
        } else {
            // Not placed anywhere: at the listener, unattenuated, channels straight to the output.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
            // The property belongs to the extension; setting it without the extension would raise
            // an OpenAL error.
            if (bDirect) {
                alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
            }
        }
    }
    ApplyGains();
    return TRUE;
}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
// Ids of 0 stand for objects that were not made and are skipped. The caller must hold the device
// lock.
void CPlDSoundBuffer::DestroySources()
{
    const UINT nSources = SourceCount();
    if (nSources != 0 && m_aSources[0] != 0) {
        Detach();
        alDeleteSources(static_cast<ALsizei>(nSources), m_aSources);
    }
    for (ALuint& buffer : m_aStatic) {
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    if (!m_freeBuffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(m_freeBuffers.size()), m_freeBuffers.data());
        m_freeBuffers.clear();
    }
    if (m_filter != 0) {
        alDeleteFilters(1, &m_filter);
        m_filter = 0;
    }
}

// The duplicate gets its own copy of the bytes, so a later Unlock on one is not heard in the
// other. A primary buffer cannot be duplicated: its description carries a format, which Create
// refuses with DSERR_INVALIDPARAM.
HRESULT CPlDSoundBuffer::Duplicate(CPlDSoundBuffer** ppBuffer)
{
    DeviceLock lock(m_pDevice->Mutex());
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), m_dwFlags, m_dwBytes, 0, &m_wfx };
    HRESULT hr = Create(m_pDevice, desc, ppBuffer);
    // Create has already set up the sources from the new object's initial values, so gains and
    // pitch must be applied again once the copied ones are in place.
    if (SUCCEEDED(hr)) {
        (*ppBuffer)->m_abMirror = m_abMirror;
        (*ppBuffer)->m_lVolume = m_lVolume;
        (*ppBuffer)->m_lPan = m_lPan;
        (*ppBuffer)->m_dwFrequency = m_dwFrequency;
        (*ppBuffer)->ApplyGains();
        (*ppBuffer)->ApplyPitch();
    }
    return hr;
}

// Called with the device lock held. Getters that just return a stored value, such as GetVolume, do
// not ask, and so still answer after the device is gone.
HRESULT CPlDSoundBuffer::CheckDevice()
{
    return m_pDevice->IsConnected() ? DS_OK : DSERR_NODRIVER;
}

// --- IUnknown ---------------------------------------------------------------------------------

HRESULT CPlDSoundBuffer::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    *ppvObject = nullptr;
    HRESULT hr = DS_OK;
    if (CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_QUERYINTERFACE, &hr)) {
        return hr;
    }
    const bool b3D = (m_dwFlags & DSBCAPS_CTRL3D) != 0;
    if (SameGuid(riid, IID_IDirectSoundBuffer)) {
        AddRef();
        *ppvObject = static_cast<IDirectSoundBuffer*>(this);
        return DS_OK;
    }
    // Makes a new object for each query. Its count starts at 1 for the caller, so there is no
    // AddRef here, and its constructor takes a reference on this buffer. The pointer is turned
    // into the interface type before it is stored as void*, so that the caller gets the right
    // vtable.
    if (SameGuid(riid, IID_IDirectSound3DBuffer) && b3D && m_eKind == KIND_3D) {
        IDirectSound3DBuffer* p3D = new (std::nothrow) CPlDSound3DBuffer(this);
        *ppvObject = p3D;
        return p3D != nullptr ? DS_OK : DSERR_OUTOFMEMORY;
    }
    // The same flag on the primary buffer means the listener, not a sound with a position.
    if (SameGuid(riid, IID_IDirectSound3DListener) && b3D && m_eKind == KIND_PRIMARY) {
        IDirectSound3DListener* pListener = new (std::nothrow) CPlDSound3DListener(this);
        *ppvObject = pListener;
        return pListener != nullptr ? DS_OK : DSERR_OUTOFMEMORY;
    }
    // Limited to 3D buffers, the one kind for which ApplySend connects a reverb send.
    if (SameGuid(riid, IID_IKsPropertySet) && m_eKind == KIND_3D) {
        IKsPropertySet* pSet = new (std::nothrow) CPlDSoundPropertySet(this);
        *ppvObject = pSet;
        return pSet != nullptr ? DS_OK : DSERR_OUTOFMEMORY;
    }
    return E_NOINTERFACE;
}

ULONG CPlDSoundBuffer::AddRef()
{
    return ++m_nRefs;
}

// The last Release runs the destructor, which takes the device lock and may therefore wait for a
// call in progress on another thread.
ULONG CPlDSoundBuffer::Release()
{
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

// --- Queries ----------------------------------------------------------------------------------

HRESULT CPlDSoundBuffer::GetCaps(LPDSBCAPS pCaps)
{
    // The caller must fill in dwSize first; a larger structure is accepted and only the known
    // fields are written.
    if (pCaps == nullptr || pCaps->dwSize < sizeof(DSBCAPS)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_GETCAPS, &hr)) {
        return hr;
    }
    pCaps->dwFlags = m_dwFlags;
    pCaps->dwBufferBytes = m_dwBytes;
    pCaps->dwUnlockTransferRate = 0;
    pCaps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::GetCurrentPosition(LPDWORD pdwPlay, LPDWORD pdwWrite)
{
    // The primary buffer has no bytes here, so it has no cursors either.
    if (m_eKind == KIND_PRIMARY) {
        return DSERR_INVALIDCALL;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_GETPOSITION, &hr)) {
        return hr;
    }
    if (pdwPlay != nullptr) {
        *pdwPlay = PlayCursor();
    }
    if (pdwWrite != nullptr) {
        *pdwWrite = WriteCursor();
    }
    return DS_OK;
}

HRESULT CPlDSoundBuffer::GetFormat(LPWAVEFORMATEX pwfx, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten)
{
    DeviceLock lock(m_pDevice->Mutex());
    // A null format pointer asks for the size alone, and then there must be somewhere to put it.
    if (pwfx == nullptr) {
        if (pdwSizeWritten == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        *pdwSizeWritten = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    // A smaller allocation gets just the leading bytes of the format, and the count reported is
    // what was really copied.
    const DWORD dwCopy = std::min<DWORD>(dwSizeAllocated, sizeof(WAVEFORMATEX));
    std::memcpy(pwfx, &m_wfx, dwCopy);
    if (pdwSizeWritten != nullptr) {
        *pdwSizeWritten = dwCopy;
    }
    return DS_OK;
}

HRESULT CPlDSoundBuffer::GetVolume(LPLONG plVolume)
{
    if (plVolume == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if ((m_dwFlags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    DeviceLock lock(m_pDevice->Mutex());
    *plVolume = m_lVolume;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::GetPan(LPLONG plPan)
{
    if (plPan == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if ((m_dwFlags & DSBCAPS_CTRLPAN) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    DeviceLock lock(m_pDevice->Mutex());
    *plPan = m_lPan;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::GetFrequency(LPDWORD pdwFrequency)
{
    if (pdwFrequency == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if ((m_dwFlags & DSBCAPS_CTRLFREQUENCY) == 0 || m_eKind == KIND_PRIMARY) {
        return DSERR_CONTROLUNAVAIL;
    }
    // m_dwFrequency is 0 while the buffer plays at its own rate; the caller is then given the
    // format's rate, for example 22050, and not the 0.
    DeviceLock lock(m_pDevice->Mutex());
    *pdwFrequency = m_dwFrequency != 0 ? m_dwFrequency : m_wfx.nSamplesPerSec;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::GetStatus(LPDWORD pdwStatus)
{
    if (pdwStatus == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_GETSTATUS, &hr)) {
        return hr;
    }
    // Must come before m_bPlaying is read, as in Play, Stop, SetCurrentPosition and Unlock, so
    // that a sound that has run out is noticed first.
    CheckEnded();
    DWORD dwStatus = 0;
    if (m_bPlaying) {
        dwStatus |= DSBSTATUS_PLAYING;
        // Reported only while playing: m_bLooping keeps its last value after Stop.
        if (m_bLooping) {
            dwStatus |= DSBSTATUS_LOOPING;
        }
    }
    if (m_bLost) {
        dwStatus |= DSBSTATUS_BUFFERLOST;
    }
    *pdwStatus = dwStatus;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC)
{
    return DSERR_ALREADYINITIALIZED;
}

// --- Data -------------------------------------------------------------------------------------

HRESULT CPlDSoundBuffer::Lock(
    DWORD dwOffset, DWORD dwBytes, LPVOID* ppv1, LPDWORD pdw1, LPVOID* ppv2, LPDWORD pdw2, DWORD dwFlags)
{
    // The first pair is required. All outputs are cleared before the later checks, so a failed
    // call leaves null pointers and zero sizes.
    if (ppv1 == nullptr || pdw1 == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppv1 = nullptr;
    *pdw1 = 0;
    if (ppv2 != nullptr) {
        *ppv2 = nullptr;
    }
    if (pdw2 != nullptr) {
        *pdw2 = 0;
    }
    if (m_eKind == KIND_PRIMARY) {
        return DSERR_INVALIDCALL;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr)) {
        return hr;
    }
    // The whole buffer wins over the write cursor if both flags are given. The cursor flag
    // replaces only the offset; the caller's byte count still holds.
    if ((dwFlags & DSBLOCK_ENTIREBUFFER) != 0) {
        dwOffset = 0;
        dwBytes = m_dwBytes;
    } else if ((dwFlags & DSBLOCK_FROMWRITECURSOR) != 0) {
        dwOffset = WriteCursor();
    }
    if (dwOffset >= m_dwBytes || dwBytes == 0 || dwBytes > m_dwBytes) {
        return DSERR_INVALIDPARAM;
    }
    // A range past the end wraps to the start: in a buffer of 1000 bytes, 300 bytes from offset
    // 800 become 200 at the end and 100 at the start. A caller that passed no second pair cannot
    // be told of the wrapped part, so the call is refused.
    const DWORD dwFirst = std::min(dwBytes, m_dwBytes - dwOffset);
    if (dwFirst < dwBytes && (ppv2 == nullptr || pdw2 == nullptr)) {
        return DSERR_INVALIDPARAM;
    }
    // Asked after the argument checks, so a bad call does not use up an injection. An injected
    // loss sticks: Lock and Play keep failing with DSERR_BUFFERLOST until Restore.
    if (CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_LOCK, &hr)) {
        if (hr == DSERR_BUFFERLOST) {
            m_bLost = TRUE;
        }
        return hr;
    }
    if (m_bLost) {
        return DSERR_BUFFERLOST;
    }
    // The caller writes to a copy, and nothing reaches the mirror before Unlock. The copy is
    // filled with the current bytes, so parts the caller leaves alone go back unchanged. Both
    // parts lie in one block, the second right behind the first, which Unlock relies on when it
    // checks pv2.
    LockCopy copy;
    copy.dwOffset = dwOffset;
    copy.dwBytes1 = dwFirst;
    copy.dwBytes2 = dwBytes - dwFirst;
    copy.pBytes.reset(new (std::nothrow) BYTE[dwBytes]);
    if (copy.pBytes == nullptr) {
        return DSERR_OUTOFMEMORY;
    }
    std::memcpy(copy.pBytes.get(), m_abMirror.data() + dwOffset, dwFirst);
    std::memcpy(copy.pBytes.get() + dwFirst, m_abMirror.data(), copy.dwBytes2);
    *ppv1 = copy.pBytes.get();
    *pdw1 = dwFirst;
    if (copy.dwBytes2 != 0) {
        *ppv2 = copy.pBytes.get() + dwFirst;
        *pdw2 = copy.dwBytes2;
    }
    // Moving the record leaves its heap block where it is, so the pointers just handed out stay
    // valid when m_locks grows. Several locks may be open at once.
    m_locks.push_back(std::move(copy));
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Unlock(LPVOID pv1, DWORD dw1, LPVOID pv2, DWORD dw2)
{
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = DS_OK;
    if (CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_UNLOCK, &hr)) {
        return hr;
    }
    // The first pointer identifies the lock, so locks may be closed in any order, but pv1 must be
    // exactly what Lock returned.
    auto it = std::find_if(
        m_locks.begin(), m_locks.end(), [pv1](const LockCopy& copy) { return copy.pBytes.get() == pv1; });
    if (pv1 == nullptr || it == m_locks.end()) {
        return DSERR_INVALIDPARAM;
    }
    // A second pointer is accepted only if this lock wrapped and it points at the wrapped part.
    if (pv2 != nullptr && (it->dwBytes2 == 0 || pv2 != it->pBytes.get() + it->dwBytes1)) {
        return DSERR_INVALIDPARAM;
    }
    // What the caller says it wrote, within what it was given.
    const DWORD dwFirst = std::min(dw1, it->dwBytes1);
    // With 200 and 100 bytes locked, sizes of 200 and 40 store all of the first part and 40 bytes
    // at the buffer's start. Larger sizes are cut to what was locked, and a null pv2 stores
    // nothing of the second part.
    const DWORD dwSecond = pv2 != nullptr ? std::min(dw2, it->dwBytes2) : 0;
    std::memcpy(m_abMirror.data() + it->dwOffset, it->pBytes.get(), dwFirst);
    std::memcpy(m_abMirror.data(), it->pBytes.get() + it->dwBytes1, dwSecond);
    // Frees the copy, so the caller's pointers are dead from here on.
    m_locks.erase(it);
    // Tells Play that a paused one-shot sound no longer matches the mirror and cannot simply be
    // resumed.
    m_bDirty = TRUE;
    CheckEnded();
    if (!m_bPlaying && m_eMode != MODE_NONE) {
        // Not playing: the next Play starts from the new data at the saved position.
        Detach();
    }
    return DS_OK;
}

// --- Playing ----------------------------------------------------------------------------------

HRESULT CPlDSoundBuffer::Play(DWORD dwReserved1, DWORD, DWORD dwFlags)
{
    if (dwReserved1 != 0) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr)) {
        return hr;
    }
    if (CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_PLAY, &hr)) {
        if (hr == DSERR_BUFFERLOST) {
            m_bLost = TRUE;
        }
        return hr;
    }
    if (m_bLost) {
        return DSERR_BUFFERLOST;
    }
    // The primary buffer has no sound of its own to start, so this succeeds without touching the
    // playing state.
    if (m_eKind == KIND_PRIMARY) {
        return DS_OK;
    }
    const BOOL bLoop = (dwFlags & DSBPLAY_LOOPING) != 0 ? TRUE : FALSE;
    const Mode eWanted = bLoop ? MODE_RING : MODE_ONESHOT;
    CheckEnded();
    // Three cases follow. A buffer already playing the same way is left alone and does not
    // restart. A paused one whose mode still fits keeps its sources as they are, unless it is a
    // one-shot sound with changed bytes. Anything else is set up again.
    if (m_bPlaying) {
        if (bLoop == m_bLooping) {
            return DS_OK;
        }
        // Looping switched on or off while playing: go on from here the other way.
        const DWORD dwFrom = PlayCursor();
        hr = Configure(eWanted, dwFrom);
    } else if (m_bPaused && m_eMode == eWanted && !(eWanted == MODE_ONESHOT && m_bDirty)) {
        // Resumes where Stop paused it.
        hr = DS_OK;
    } else {
        // The position was saved by Stop or set by SetCurrentPosition.
        hr = Configure(eWanted, m_dwPosition);
    }
    if (FAILED(hr)) {
        Detach();
        return hr;
    }
    // The state flags are set only after the sources have been set up, since a failure above
    // returns early.
    StartSources();
    m_bPlaying = TRUE;
    m_bPaused = FALSE;
    m_bLooping = bLoop;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Stop()
{
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_STOP, &hr)) {
        return hr;
    }
    CheckEnded();
    if (m_bPlaying) {
        // Read while the buffer still counts as playing, before the pause changes the state the
        // cursor comes from.
        m_dwPosition = PlayCursor();
        // Pausing rather than stopping lets Play resume at the exact sample. One call pauses all
        // sources together, so the left and right of a panned sound stay in step.
        alSourcePausev(static_cast<ALsizei>(SourceCount()), m_aSources);
        m_pDevice->UnregisterFeed(this);
        m_bPlaying = FALSE;
        m_bPaused = TRUE;
    }
    return DS_OK;
}

HRESULT CPlDSoundBuffer::SetCurrentPosition(DWORD dwPosition)
{
    if (m_eKind == KIND_PRIMARY) {
        return DSERR_INVALIDCALL;
    }
    if (dwPosition >= m_dwBytes) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SETPOSITION, &hr)) {
        return hr;
    }
    // Rounded down to a whole block so that playback does not start inside a sample: with 4-byte
    // blocks, 1003 becomes 1000.
    dwPosition -= dwPosition % m_wfx.nBlockAlign;
    CheckEnded();
    if (m_bPlaying) {
        // Stop, queue again from the new position, play.
        hr = Configure(m_eMode, dwPosition);
        if (FAILED(hr)) {
            Detach();
            m_bPlaying = FALSE;
            return hr;
        }
        StartSources();
        return DS_OK;
    }
    // Whatever a pause left on the sources belongs to the old position and is dropped, so that the
    // next Play sets up from the one saved here.
    if (m_eMode != MODE_NONE) {
        Detach();
    }
    m_dwPosition = dwPosition;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::SetFormat(LPCWAVEFORMATEX pwfx)
{
    if (pwfx == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    // Other buffers keep the format they were made with, as their bytes and block arithmetic
    // depend on it.
    if (m_eKind != KIND_PRIMARY) {
        return DSERR_INVALIDCALL;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SETFORMAT, &hr)) {
        return hr;
    }
    if (pwfx->wFormatTag != WAVE_FORMAT_PCM || pwfx->nChannels < 1 || pwfx->nChannels > 2
        || (pwfx->wBitsPerSample != 8 && pwfx->wBitsPerSample != 16)
        || pwfx->nBlockAlign != pwfx->nChannels * pwfx->wBitsPerSample / 8
        || pwfx->nSamplesPerSec < DSBFREQUENCY_MIN || pwfx->nSamplesPerSec > DSBFREQUENCY_MAX) {
        return DSERR_BADFORMAT;
    }
    // Recorded only: the device mixes at its own rate.
    m_wfx = *pwfx;
    m_wfx.cbSize = 0;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::SetVolume(LONG lVolume)
{
    if ((m_dwFlags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SETVOLUME, &hr)) {
        return hr;
    }
    m_lVolume = lVolume;
    // The primary buffer's volume becomes the listener's gain and so scales the whole mix, not one
    // source.
    if (m_eKind == KIND_PRIMARY) {
        m_pDevice->SetListenerGain(GainOf(lVolume));
    } else {
        ApplyGains();
    }
    return DS_OK;
}

HRESULT CPlDSoundBuffer::SetPan(LONG lPan)
{
    if ((m_dwFlags & DSBCAPS_CTRLPAN) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SETPAN, &hr)) {
        return hr;
    }
    // Volume and pan are stored apart and both gains worked out from them, so the order in which
    // they are set makes no difference.
    m_lPan = lPan;
    ApplyGains();
    return DS_OK;
}

HRESULT CPlDSoundBuffer::SetFrequency(DWORD dwFrequency)
{
    if ((m_dwFlags & DSBCAPS_CTRLFREQUENCY) == 0 || m_eKind == KIND_PRIMARY) {
        return DSERR_CONTROLUNAVAIL;
    }
    // DSBFREQUENCY_ORIGINAL is 0, below the minimum, so it needs its own test. It is stored as 0,
    // which Pitch and GetFrequency read as the format's own rate.
    if (dwFrequency != DSBFREQUENCY_ORIGINAL
        && (dwFrequency < DSBFREQUENCY_MIN || dwFrequency > DSBFREQUENCY_MAX)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SETFREQUENCY, &hr)) {
        return hr;
    }
    m_dwFrequency = dwFrequency;
    ApplyPitch();
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Restore()
{
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_RESTORE, &hr)) {
        return hr;
    }
    // Only the flag changes; the mirror still holds the bytes from before the loss.
    m_bLost = FALSE;
    return DS_OK;
}

// --- OpenAL settings --------------------------------------------------------------------------

float CPlDSoundBuffer::Pitch() const
{
    // The second test also keeps the division below from having a zero divisor.
    if (m_dwFrequency == 0 || m_wfx.nSamplesPerSec == 0) {
        return 1.0f;
    }
    // A 22050 Hz sound set to 44100 gets a pitch of 2 and plays twice as fast.
    return static_cast<float>(m_dwFrequency) / static_cast<float>(m_wfx.nSamplesPerSec);
}

void CPlDSoundBuffer::ApplyGains()
{
    const float fGain = GainOf(m_lVolume);
    // A panned sound has one source per side, left first. Multiplying gains adds decibels: at
    // volume -600 and pan 600 the left gets about 0.25 and the right about 0.5. A pan of 10000
    // silences the left side.
    if (m_eKind == KIND_PAN) {
        // The far side is attenuated by the pan; the near side keeps the volume.
        const float fLeft = fGain * GainOf(-std::max<LONG>(m_lPan, 0));
        const float fRight = fGain * GainOf(std::min<LONG>(m_lPan, 0));
        alSourcef(m_aSources[0], AL_GAIN, fLeft);
        alSourcef(m_aSources[1], AL_GAIN, fRight);
    } else if (m_eKind != KIND_PRIMARY) {
        alSourcef(m_aSources[0], AL_GAIN, fGain);
    }
}

void CPlDSoundBuffer::ApplyPitch()
{
    const float fPitch = Pitch();
    // Both sources of a panned sound must get the same pitch, or the two sides would drift apart.
    for (UINT s = 0; s < SourceCount(); ++s) {
        alSourcef(m_aSources[s], AL_PITCH, fPitch);
    }
}

void CPlDSoundBuffer::ApplyRolloff(float fRolloff)
{
    // The other kinds keep the factor of 0 from MakeSources, so distance does not weaken them.
    if (m_eKind == KIND_3D) {
        alSourcef(m_aSources[0], AL_ROLLOFF_FACTOR, fRolloff);
    }
}

// Sets the source from the stored members, so callers store the new value first. It does not check
// the kind: the 3D interface that leads here is handed out for KIND_3D only.
void CPlDSoundBuffer::Apply3D()
{
    const ALuint source = m_aSources[0];
    alSourcef(source, AL_REFERENCE_DISTANCE, m_fMinDistance);
    // Disabled 3D puts the sound at the listener, where distance has no effect. m_position is
    // kept, so leaving this mode puts the sound back in its place.
    if (m_dwMode3D == DS3DMODE_DISABLE) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    } else {
        // In head-relative mode the position counts as an offset from the listener, so the sound
        // moves along with it.
        alSourcei(source, AL_SOURCE_RELATIVE, m_dwMode3D == DS3DMODE_HEADRELATIVE ? AL_TRUE : AL_FALSE);
        alSource3f(source, AL_POSITION, m_position.x, m_position.y, m_position.z);
    }
}

void CPlDSoundBuffer::ApplySend()
{
    const ALuint slot = m_pDevice->ReverbSlot();
    if (slot == 0 || m_eKind != KIND_3D) {
        return;
    }
    const ALuint source = m_aSources[0];
    // Tested first because this marker lies outside the range 0 to 1 and must not be taken for a
    // mix by the branches below.
    if (m_fReverbMix == EAX_REVERBMIX_USEDISTANCE) {
        // The room takes the sound as the distance carries it.
        alSourcei(source, AL_AUXILIARY_SEND_FILTER_GAIN_AUTO, AL_TRUE);
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot), 0, AL_FILTER_NULL);
    } else if (m_fReverbMix <= 0.0f) {
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
    } else {
        // Made on first need and then reused; DestroySources deletes it.
        if (m_filter == 0) {
            alGenFilters(1, &m_filter);
            alFilteri(m_filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        }
        // The mix serves as the send's gain, so 0.3 lets 0.3 of the sound into the reverb, and the
        // high-frequency gain of 1 leaves its tone alone. OpenAL copies a filter's settings when
        // it is attached, so the send must be set again after each change.
        alFilterf(m_filter, AL_LOWPASS_GAIN, m_fReverbMix);
        alFilterf(m_filter, AL_LOWPASS_GAINHF, 1.0f);
        alSourcei(source, AL_AUXILIARY_SEND_FILTER_GAIN_AUTO, AL_FALSE);
        alSource3i(
            source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot), 0, static_cast<ALint>(m_filter));
    }
}

// --- 3D and reverb send -------------------------------------------------------------------------

HRESULT CPlDSoundBuffer::Get3DPosition(D3DVECTOR* pPosition)
{
    // The pointer must not be null; CPlDSound3DBuffer checks that before calling.
    DeviceLock lock(m_pDevice->Mutex());
    *pPosition = m_position;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Get3DDistances(D3DVALUE* pfMin, D3DVALUE* pfMax)
{
    DeviceLock lock(m_pDevice->Mutex());
    // Either pointer may be null, as the interface asks for one distance at a time.
    if (pfMin != nullptr) {
        *pfMin = m_fMinDistance;
    }
    if (pfMax != nullptr) {
        *pfMax = m_fMaxDistance;
    }
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Get3DMode(DWORD* pdwMode)
{
    DeviceLock lock(m_pDevice->Mutex());
    *pdwMode = m_dwMode3D;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Set3DPosition(const D3DVECTOR& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return hr;
    }
    m_position = position;
    Apply3D();
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Set3DMinDistance(D3DVALUE fMin)
{
    // The negated comparison refuses NaN as well as zero and negative distances.
    if (!(fMin > 0.0f) || !std::isfinite(fMin)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return hr;
    }
    m_fMinDistance = fMin;
    Apply3D();
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Set3DMaxDistance(D3DVALUE fMax)
{
    // Infinity passes here, unlike for the minimum distance, because this value does not reach
    // OpenAL.
    if (!(fMax > 0.0f)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return hr;
    }
    // Recorded only: sounds are not cut off at a distance.
    m_fMaxDistance = fMax;
    return DS_OK;
}

HRESULT CPlDSoundBuffer::Set3DMode(DWORD dwMode)
{
    // DS3DMODE_DISABLE is the highest mode and the type is unsigned, so one comparison covers the
    // range.
    if (dwMode > DS3DMODE_DISABLE) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return hr;
    }
    m_dwMode3D = dwMode;
    Apply3D();
    return DS_OK;
}

HRESULT CPlDSoundBuffer::SetReverbMix(float fMix)
{
    // Accepts the marker or a mix from 0 to 1; NaN fails both tests and is refused.
    if (fMix != EAX_REVERBMIX_USEDISTANCE && !(fMix >= 0.0f && fMix <= 1.0f)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    // Stored even when there is no reverb slot, in which case ApplySend does nothing and ReverbMix
    // still returns it.
    m_fReverbMix = fMix;
    ApplySend();
    return DS_OK;
}

float CPlDSoundBuffer::ReverbMix()
{
    DeviceLock lock(m_pDevice->Mutex());
    return m_fReverbMix;
}
