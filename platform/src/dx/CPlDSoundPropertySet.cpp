/*
 * Answers property reads and writes on a sound buffer for two reverb sets, one kept per device and
 * one per buffer. Get, Set and QuerySupport take the same path: lock the device's mutex, check the
 * device, let a test injection replace the result, then ask Support whether the set and id are
 * offered. Get and Set judge the caller's data pointer and length after that. The reverb values
 * themselves live in the device and the buffer, not here.
 */
#include "CPlDSoundPropertySet.h"

#include <cstring>
#include <mutex>

#include "CPlAlDevice.h"
#include "CPlDSoundBuffer.h"
#include "CPlDSoundHooks.h"

namespace {

typedef std::lock_guard<std::recursive_mutex> DeviceLock;

bool SameGuid(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

bool IsListenerSet(REFGUID guid)
{
    return SameGuid(guid, DSPROPSETID_EAX_ReverbProperties);
}

bool IsBufferSet(REFGUID guid)
{
    return SameGuid(guid, DSPROPSETID_EAXBUFFER_ReverbProperties);
}

} // namespace

CPlDSoundPropertySet::CPlDSoundPropertySet(CPlDSoundBuffer* pBuffer)
    : m_pBuffer(pBuffer)
{
    // Each property call reaches the device through the buffer, so the buffer must live as long as
    // this object. pBuffer must not be null.
    m_pBuffer->AddRef();
}

CPlDSoundPropertySet::~CPlDSoundPropertySet()
{
    m_pBuffer->Release();
}

HRESULT CPlDSoundPropertySet::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (SameGuid(riid, IID_IKsPropertySet)) {
        AddRef();
        *ppvObject = static_cast<IKsPropertySet*>(this);
        return DS_OK;
    }
    // Any other interface id is the buffer's to answer, including what is written to *ppvObject.
    return m_pBuffer->QueryInterface(riid, ppvObject);
}

ULONG CPlDSoundPropertySet::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDSoundPropertySet::Release()
{
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

ULONG CPlDSoundPropertySet::Support(REFGUID rguidPropSet, ULONG ulId) const
{
    if (!m_pBuffer->Device()->HasReverb()) {
        return 0;
    }
    // Ids in both sets count up from zero, so the upper bound alone covers a set. The default
    // cases in Set and Get rely on this check: damping is the one listener id left for them.
    if ((IsListenerSet(rguidPropSet) && ulId <= DSPROPERTY_EAX_DAMPING)
        || (IsBufferSet(rguidPropSet) && ulId <= DSPROPERTY_EAXBUFFER_REVERBMIX)) {
        return KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    }
    return 0;
}

HRESULT CPlDSoundPropertySet::QuerySupport(REFGUID rguidPropSet, ULONG ulId, ULONG* pulTypeSupport)
{
    if (pulTypeSupport == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *pulTypeSupport = 0;
    DeviceLock lock(m_pBuffer->Device()->Mutex());
    HRESULT hr = m_pBuffer->CheckDevice();
    // The device check comes first, so a call that fails there does not use up an injection. An
    // injected result ends the call even when it is a success code.
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_QUERYSUPPORT, &hr)) {
        return hr;
    }
    const ULONG ulSupport = Support(rguidPropSet, ulId);
    if (ulSupport == 0) {
        return E_PROP_ID_UNSUPPORTED;
    }
    *pulTypeSupport = ulSupport;
    return DS_OK;
}

HRESULT CPlDSoundPropertySet::Set(
    REFGUID rguidPropSet, ULONG ulId, LPVOID, ULONG, LPVOID pPropertyData, ULONG ulDataLength)
{
    CPlAlDevice& device = *m_pBuffer->Device();
    DeviceLock lock(device.Mutex());
    HRESULT hr = m_pBuffer->CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_PROPERTYSET, &hr)) {
        return hr;
    }
    if ((Support(rguidPropSet, ulId) & KSPROPERTY_SUPPORT_SET) == 0) {
        return E_PROP_ID_UNSUPPORTED;
    }
    // Only the listener set's "all" property carries the whole structure; the rest carry four
    // bytes. A longer buffer is accepted and its extra bytes are ignored.
    const bool bAll = IsListenerSet(rguidPropSet) && ulId == DSPROPERTY_EAX_ALL;
    const ULONG ulNeeded = bAll ? sizeof(EAX_REVERBPROPERTIES) : 4u;
    if (pPropertyData == nullptr || ulDataLength < ulNeeded) {
        return DSERR_INVALIDPARAM;
    }
    // Each offered id of the buffer set ends up here and is read as a single float.
    if (IsBufferSet(rguidPropSet)) {
        float fMix = 0.0f;
        std::memcpy(&fMix, pPropertyData, sizeof(fMix));
        return m_pBuffer->SetReverbMix(fMix);
    }
    // Starts from the current values, so writing just the decay time keeps the other fields. The
    // device lock spans the read and the write back, so two such changes cannot overwrite each
    // other.
    EAX_REVERBPROPERTIES props = device.ListenerReverb();
    switch (ulId) {
    case DSPROPERTY_EAX_ALL:
        std::memcpy(&props, pPropertyData, sizeof(props));
        break;
    case DSPROPERTY_EAX_ENVIRONMENT:
        std::memcpy(&props.environment, pPropertyData, 4);
        break;
    case DSPROPERTY_EAX_VOLUME:
        std::memcpy(&props.fVolume, pPropertyData, 4);
        break;
    case DSPROPERTY_EAX_DECAYTIME:
        std::memcpy(&props.fDecayTime_sec, pPropertyData, 4);
        break;
    default:
        std::memcpy(&props.fDamping, pPropertyData, 4);
        break;
    }
    return device.SetListenerReverb(props);
}

HRESULT CPlDSoundPropertySet::Get(REFGUID rguidPropSet, ULONG ulId, LPVOID, ULONG, LPVOID pPropertyData,
    ULONG ulDataLength, ULONG* pulBytesReturned)
{
    // Cleared before the first check, so a failing call reports zero bytes.
    if (pulBytesReturned != nullptr) {
        *pulBytesReturned = 0;
    }
    CPlAlDevice& device = *m_pBuffer->Device();
    DeviceLock lock(device.Mutex());
    HRESULT hr = m_pBuffer->CheckDevice();
    if (FAILED(hr) || CPlDSoundHooks::TakeInjection(PLDSOUND_CALL_PROPERTYGET, &hr)) {
        return hr;
    }
    if ((Support(rguidPropSet, ulId) & KSPROPERTY_SUPPORT_GET) == 0) {
        return E_PROP_ID_UNSUPPORTED;
    }
    // The value is staged here so that its size is known before the caller's buffer is judged; on
    // failure nothing is written to that buffer.
    BYTE abValue[sizeof(EAX_REVERBPROPERTIES)] = {};
    ULONG ulSize = 4;
    const EAX_REVERBPROPERTIES props = device.ListenerReverb();
    if (IsBufferSet(rguidPropSet)) {
        const float fMix = m_pBuffer->ReverbMix();
        std::memcpy(abValue, &fMix, 4);
    } else {
        switch (ulId) {
        case DSPROPERTY_EAX_ALL:
            std::memcpy(abValue, &props, sizeof(props));
            ulSize = sizeof(props);
            break;
        case DSPROPERTY_EAX_ENVIRONMENT:
            std::memcpy(abValue, &props.environment, 4);
            break;
        case DSPROPERTY_EAX_VOLUME:
            std::memcpy(abValue, &props.fVolume, 4);
            break;
        case DSPROPERTY_EAX_DECAYTIME:
            std::memcpy(abValue, &props.fDecayTime_sec, 4);
            break;
        default:
            std::memcpy(abValue, &props.fDamping, 4);
            break;
        }
    }
    if (pPropertyData == nullptr || ulDataLength < ulSize) {
        return DSERR_INVALIDPARAM;
    }
    std::memcpy(pPropertyData, abValue, ulSize);
    if (pulBytesReturned != nullptr) {
        *pulBytesReturned = ulSize;
    }
    return DS_OK;
}
