/*
 * Hands out sound buffers and answers capability queries on one OpenAL device, held through a
 * shared pointer. Create acquires the device before the object exists, so the methods use
 * m_pDevice without a null test. Calls that need a live device check their arguments first, then
 * take the device mutex, test the connection and let CPlDSoundHooks substitute a result. The
 * cooperative level and speaker setup are only stored.
 */
#include "CPlDirectSound.h"

#include <cstring>
#include <mutex>
#include <new>

#include "CPlAlDevice.h"
#include "CPlDSoundBuffer.h"
#include "CPlDSoundHooks.h"

namespace {

// Recursive, so a thread already holding the device mutex can enter these methods without
// deadlocking itself.
typedef std::lock_guard<std::recursive_mutex> DeviceLock;

} // namespace

// The count starts at 1, so the caller owns the reference it receives and ends it with Release. On
// failure the output stays null.
HRESULT CPlDirectSound::Create(CPlDirectSound** ppDirectSound)
{
    *ppDirectSound = nullptr;
    HRESULT hr = DS_OK;
    std::shared_ptr<CPlAlDevice> pDevice = CPlAlDevice::Acquire(&hr);
    if (pDevice == nullptr) {
        return hr;
    }
    CPlDirectSound* pDirectSound = new (std::nothrow) CPlDirectSound;
    // The nothrow form gives null instead of an exception; returning here also lets go of the
    // device reference just acquired.
    if (pDirectSound == nullptr) {
        return DSERR_OUTOFMEMORY;
    }
    pDirectSound->m_pDevice = std::move(pDevice);
    *ppDirectSound = pDirectSound;
    return DS_OK;
}

// Private in the class, so an object ends through Release, which also drops its share of the
// device.
CPlDirectSound::~CPlDirectSound() = default;

// Callers hold the device mutex.
HRESULT CPlDirectSound::CheckDevice()
{
    return m_pDevice->IsConnected() ? DS_OK : DSERR_NODRIVER;
}

HRESULT CPlDirectSound::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (std::memcmp(&riid, &IID_IDirectSound, sizeof(GUID)) == 0) {
        AddRef();
        *ppvObject = static_cast<IDirectSound*>(this);
        return DS_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CPlDirectSound::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDirectSound::Release()
{
    // The decremented value is kept in a local because members are gone after the delete, and the
    // atomic result lets only one thread see 0.
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CPlDirectSound::CreateSoundBuffer(
    LPCDSBUFFERDESC pDesc, LPDIRECTSOUNDBUFFER* ppBuffer, LPUNKNOWN pUnkOuter)
{
    if (ppBuffer == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppBuffer = nullptr;
    if (pDesc == nullptr || pDesc->dwSize < sizeof(DSBUFFERDESC)) {
        return DSERR_INVALIDPARAM;
    }
    if (pUnkOuter != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    {
        DeviceLock lock(m_pDevice->Mutex());
        HRESULT hr = CheckDevice();
        // The hook is asked only when the device is connected; if it takes effect, the result it
        // puts in hr is returned.
        if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_CREATEBUFFER, &hr)) {
            return hr;
        }
    }
    // Runs after the lock's block has ended. A separate pointer is needed because the address of
    // an interface pointer cannot serve as a CPlDSoundBuffer**.
    CPlDSoundBuffer* pBuffer = nullptr;
    const HRESULT hr = CPlDSoundBuffer::Create(m_pDevice, *pDesc, &pBuffer);
    *ppBuffer = pBuffer;
    return hr;
}

HRESULT CPlDirectSound::GetCaps(LPDSCAPS pCaps)
{
    if (pCaps == nullptr || pCaps->dwSize < sizeof(DSCAPS)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_GETCAPS, &hr)) {
        return hr;
    }
    // The memset would wipe the caller's size, so it is saved and restored. Fields not set below
    // report 0, and bytes beyond DSCAPS in a larger structure are left alone.
    const DWORD dwSize = pCaps->dwSize;
    std::memset(pCaps, 0, sizeof(DSCAPS));
    pCaps->dwSize = dwSize;
    pCaps->dwFlags = DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO
        | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
    pCaps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    pCaps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    pCaps->dwPrimaryBuffers = 1;
    return DS_OK;
}

HRESULT CPlDirectSound::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pOriginal, LPDIRECTSOUNDBUFFER* ppDuplicate)
{
    if (ppDuplicate == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *ppDuplicate = nullptr;
    if (pOriginal == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    // Only this layer's buffers exist in a process that uses this layer.
    CPlDSoundBuffer* pBuffer = static_cast<CPlDSoundBuffer*>(pOriginal);
    if ((pBuffer->Flags() & DSBCAPS_PRIMARYBUFFER) != 0) {
        return DSERR_INVALIDCALL;
    }
    {
        DeviceLock lock(m_pDevice->Mutex());
        HRESULT hr = CheckDevice();
        // Duplication shares its hook identifier with CreateSoundBuffer, so an injection for
        // buffer creation can land on either.
        if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_CREATEBUFFER, &hr)) {
            return hr;
        }
    }
    CPlDSoundBuffer* pCopy = nullptr;
    const HRESULT hr = pBuffer->Duplicate(&pCopy);
    *ppDuplicate = pCopy;
    return hr;
}

HRESULT CPlDirectSound::SetCooperativeLevel(HWND, DWORD dwLevel)
{
    // The levels run from 1 to 4 without gaps, so a range test suffices: 0 and 5 are refused.
    if (dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    HRESULT hr = CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SETCOOPERATIVELEVEL, &hr)) {
        return hr;
    }
    // Recorded only: every level shares the one device.
    m_dwLevel = dwLevel;
    return DS_OK;
}

// There is no sound memory to compact here, so it succeeds at any cooperative level.
HRESULT CPlDirectSound::Compact()
{
    return DS_OK;
}

HRESULT CPlDirectSound::GetSpeakerConfig(LPDWORD pdwSpeakerConfig)
{
    if (pdwSpeakerConfig == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pDevice->Mutex());
    *pdwSpeakerConfig = m_dwSpeakerConfig;
    return DS_OK;
}

// Any value is accepted and handed back by GetSpeakerConfig, which reports 0 until one is set.
HRESULT CPlDirectSound::SetSpeakerConfig(DWORD dwSpeakerConfig)
{
    DeviceLock lock(m_pDevice->Mutex());
    m_dwSpeakerConfig = dwSpeakerConfig;
    return DS_OK;
}

// Only the default device, a null GUID, is accepted. Create already opened it, so the usual answer
// is DSERR_ALREADYINITIALIZED; a reconnect is tried only once the device is lost.
HRESULT CPlDirectSound::Initialize(LPCGUID pcGuidDevice)
{
    if (pcGuidDevice != nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (m_pDevice->IsConnected()) {
        return DSERR_ALREADYINITIALIZED;
    }
    return m_pDevice->Reconnect() ? DS_OK : DSERR_NODRIVER;
}
