/*
 * Passes the 3D calls of DirectSound on to the CPlDSoundBuffer it was made for, which keeps the
 * values, takes the device lock and sets the OpenAL source. The object itself holds just its own
 * reference count and one reference on that buffer. Null out pointers are refused here, before the
 * buffer writes through them.
 */
#include "CPlDSound3DBuffer.h"

#include <cstring>

#include "CPlDSoundBuffer.h"

CPlDSound3DBuffer::CPlDSound3DBuffer(CPlDSoundBuffer* pBuffer)
    : m_pBuffer(pBuffer)
{
    // Keeps the buffer alive while the caller holds only this interface; the destructor gives the
    // reference back.
    m_pBuffer->AddRef();
}

CPlDSound3DBuffer::~CPlDSound3DBuffer()
{
    m_pBuffer->Release();
}

HRESULT CPlDSound3DBuffer::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (std::memcmp(&riid, &IID_IDirectSound3DBuffer, sizeof(GUID)) == 0) {
        AddRef();
        *ppvObject = static_cast<IDirectSound3DBuffer*>(this);
        return DS_OK;
    }
    // Other interfaces are the buffer's to answer, and the reference they add is not counted in
    // m_nRefs.
    return m_pBuffer->QueryInterface(riid, ppvObject);
}

ULONG CPlDSound3DBuffer::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDSound3DBuffer::Release()
{
    const ULONG nLeft = --m_nRefs;
    if (nLeft == 0) {
        delete this;
    }
    return nLeft;
}

HRESULT CPlDSound3DBuffer::GetPosition(LPD3DVECTOR pvPosition)
{
    if (pvPosition == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    return m_pBuffer->Get3DPosition(pvPosition);
}

HRESULT CPlDSound3DBuffer::GetMinDistance(D3DVALUE* pflMinDistance)
{
    if (pflMinDistance == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    // The null tells Get3DDistances to skip the other distance.
    return m_pBuffer->Get3DDistances(pflMinDistance, nullptr);
}

HRESULT CPlDSound3DBuffer::GetMaxDistance(D3DVALUE* pflMaxDistance)
{
    if (pflMaxDistance == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    return m_pBuffer->Get3DDistances(nullptr, pflMaxDistance);
}

HRESULT CPlDSound3DBuffer::GetMode(LPDWORD pdwMode)
{
    if (pdwMode == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    return m_pBuffer->Get3DMode(pdwMode);
}

HRESULT CPlDSound3DBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD)
{
    return m_pBuffer->Set3DPosition({ x, y, z });
}

HRESULT CPlDSound3DBuffer::SetMinDistance(D3DVALUE flMinDistance, DWORD)
{
    return m_pBuffer->Set3DMinDistance(flMinDistance);
}

HRESULT CPlDSound3DBuffer::SetMaxDistance(D3DVALUE flMaxDistance, DWORD)
{
    return m_pBuffer->Set3DMaxDistance(flMaxDistance);
}

HRESULT CPlDSound3DBuffer::SetMode(DWORD dwMode, DWORD)
{
    return m_pBuffer->Set3DMode(dwMode);
}
