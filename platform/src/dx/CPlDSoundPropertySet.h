// The property sets of a 3D buffer (IKsPropertySet): the environmental reverb sets, mapped onto
// EFX. The listener reverb set loads the device's reverb slot (CPlAlDevice::SetListenerReverb);
// the buffer reverb set routes the buffer's source to that slot (its reverb mix). Both are
// offered when the device has the EFX extension; the voice manager never is. It holds a
// reference to its buffer. Any thread.
#pragma once

#include <atomic>

#include "dx/DSound.h"

class CPlDSoundBuffer;

class CPlDSoundPropertySet final : public IKsPropertySet {
public:
    explicit CPlDSoundPropertySet(CPlDSoundBuffer* pBuffer);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Get(REFGUID rguidPropSet, ULONG ulId, LPVOID pInstanceData, ULONG ulInstanceLength,
        LPVOID pPropertyData, ULONG ulDataLength, ULONG* pulBytesReturned) override;
    HRESULT Set(REFGUID rguidPropSet, ULONG ulId, LPVOID pInstanceData, ULONG ulInstanceLength,
        LPVOID pPropertyData, ULONG ulDataLength) override;
    HRESULT QuerySupport(REFGUID rguidPropSet, ULONG ulId, ULONG* pulTypeSupport) override;

private:
    ~CPlDSoundPropertySet();
    // KSPROPERTY_SUPPORT_* for a set and property; 0 when not offered.
    ULONG Support(REFGUID rguidPropSet, ULONG ulId) const;

    std::atomic<ULONG> m_nRefs { 1 };
    CPlDSoundBuffer* m_pBuffer;
};
