// The 3D controls of a buffer made with DSBCAPS_CTRL3D (IDirectSound3DBuffer): position,
// distances and mode of its OpenAL source. It holds a reference to its buffer. Settings take
// effect at once, deferred or not. Any thread.
#pragma once

#include <atomic>

#include "dx/DSound.h"

class CPlDSoundBuffer;

class CPlDSound3DBuffer final : public IDirectSound3DBuffer {
public:
    explicit CPlDSound3DBuffer(CPlDSoundBuffer* pBuffer);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetPosition(LPD3DVECTOR pvPosition) override;
    HRESULT GetMinDistance(D3DVALUE* pflMinDistance) override;
    HRESULT GetMaxDistance(D3DVALUE* pflMaxDistance) override;
    HRESULT GetMode(LPDWORD pdwMode) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) override;
    HRESULT SetMinDistance(D3DVALUE flMinDistance, DWORD dwApply) override;
    HRESULT SetMaxDistance(D3DVALUE flMaxDistance, DWORD dwApply) override;
    HRESULT SetMode(DWORD dwMode, DWORD dwApply) override;

private:
    ~CPlDSound3DBuffer();

    std::atomic<ULONG> m_nRefs { 1 };
    CPlDSoundBuffer* m_pBuffer;
};
