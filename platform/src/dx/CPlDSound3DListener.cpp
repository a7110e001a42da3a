/*
 * Maps the DirectSound listener onto OpenAL's. Position and orientation are not stored here: the
 * getters read them back from OpenAL, while the rolloff factor is kept by the device. Each setter
 * that changes something checks its arguments, takes the device mutex, asks CheckDevice, gives
 * CPlDSoundHooks a chance to replace the result, and then applies the value. The device is reached
 * through the primary buffer, so the reference on that buffer must last as long as this object.
 */
#include "CPlDSound3DListener.h"

#include <AL/al.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "CPlAlDevice.h"
#include "CPlDSoundBuffer.h"
#include "CPlDSoundHooks.h"

namespace {

typedef std::lock_guard<std::recursive_mutex> DeviceLock;

// One NaN or infinity among the three refuses the whole vector, so a setter changes nothing on bad
// input.
bool Finite(D3DVALUE a, D3DVALUE b, D3DVALUE c)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

} // namespace

CPlDSound3DListener::CPlDSound3DListener(CPlDSoundBuffer* pPrimary)
    : m_pPrimary(pPrimary)
{
    m_pPrimary->AddRef();
}

CPlDSound3DListener::~CPlDSound3DListener()
{
    m_pPrimary->Release();
}

HRESULT CPlDSound3DListener::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (std::memcmp(&riid, &IID_IDirectSound3DListener, sizeof(GUID)) == 0) {
        AddRef();
        *ppvObject = static_cast<IDirectSound3DListener*>(this);
        return DS_OK;
    }
    // The primary buffer makes a new listener object for each query of this interface, but they
    // all act on the one OpenAL listener and so see the same position.
    return m_pPrimary->QueryInterface(riid, ppvObject);
}

ULONG CPlDSound3DListener::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDSound3DListener::Release()
{
    // The count is kept in a local because m_nRefs is gone after the delete.
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CPlDSound3DListener::GetPosition(LPD3DVECTOR pvPosition)
{
    if (pvPosition == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pPrimary->Device()->Mutex());
    alGetListener3f(AL_POSITION, &pvPosition->x, &pvPosition->y, &pvPosition->z);
    return DS_OK;
}

HRESULT CPlDSound3DListener::GetOrientation(LPD3DVECTOR pvOrientFront, LPD3DVECTOR pvOrientTop)
{
    if (pvOrientFront == nullptr || pvOrientTop == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pPrimary->Device()->Mutex());
    // Zeroed so that both vectors come out as zeros, not garbage, if OpenAL writes nothing. OpenAL
    // gives the front vector first, then the top one.
    ALfloat afOrientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, afOrientation);
    *pvOrientFront = { afOrientation[0], afOrientation[1], afOrientation[2] };
    *pvOrientTop = { afOrientation[3], afOrientation[4], afOrientation[5] };
    return DS_OK;
}

HRESULT CPlDSound3DListener::GetRolloffFactor(D3DVALUE* pflRolloffFactor)
{
    if (pflRolloffFactor == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pPrimary->Device()->Mutex());
    *pflRolloffFactor = m_pPrimary->Device()->Rolloff();
    return DS_OK;
}

HRESULT CPlDSound3DListener::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD)
{
    if (!Finite(x, y, z)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pPrimary->Device()->Mutex());
    HRESULT hr = m_pPrimary->CheckDevice();
    // TakeInjection puts the result to return in hr. It is not asked when the device check has
    // already failed.
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return hr;
    }
    alListener3f(AL_POSITION, x, y, z);
    return DS_OK;
}

HRESULT CPlDSound3DListener::SetOrientation(
    D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop, D3DVALUE yTop, D3DVALUE zTop, DWORD)
{
    if (!Finite(xFront, yFront, zFront) || !Finite(xTop, yTop, zTop)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pPrimary->Device()->Mutex());
    HRESULT hr = m_pPrimary->CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return hr;
    }
    // OpenAL reads these vectors in its right-handed frame and they are passed unchanged: +x
    // (the screen's right) is on the listener's right, as a plain buffer's pan has it.
    const ALfloat afOrientation[6] = { xFront, yFront, zFront, xTop, yTop, zTop };
    alListenerfv(AL_ORIENTATION, afOrientation);
    return DS_OK;
}

HRESULT CPlDSound3DListener::SetRolloffFactor(D3DVALUE flRolloffFactor, DWORD)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 0 and
    // 10 themselves are accepted.
    if (!(flRolloffFactor >= 0.0f && flRolloffFactor <= 10.0f)) {
        return DSERR_INVALIDPARAM;
    }
    DeviceLock lock(m_pPrimary->Device()->Mutex());
    HRESULT hr = m_pPrimary->CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_SET3D, &hr)) {
        return hr;
    }
    // Kept in the device because 3D buffers made later take their factor from there in
    // MakeSources.
    m_pPrimary->Device()->SetRolloff(flRolloffFactor);
    return DS_OK;
}

// The setters ignore their apply flag, so nothing is ever waiting to be committed.
HRESULT CPlDSound3DListener::CommitDeferredSettings()
{
    return DS_OK;
}
