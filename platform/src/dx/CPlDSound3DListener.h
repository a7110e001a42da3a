// The listener (IDirectSound3DListener) of the primary buffer made with DSBCAPS_CTRL3D: the
// OpenAL listener of the device's context. It holds a reference to the primary buffer.
// Settings take effect at once, deferred or not. Any thread.
#pragma once

#include <atomic>

#include "dx/DSound.h"

class CPlDSoundBuffer;

class CPlDSound3DListener final : public IDirectSound3DListener {
public:
    explicit CPlDSound3DListener(CPlDSoundBuffer* pPrimary);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetPosition(LPD3DVECTOR pvPosition) override;
    HRESULT GetOrientation(LPD3DVECTOR pvOrientFront, LPD3DVECTOR pvOrientTop) override;
    HRESULT GetRolloffFactor(D3DVALUE* pflRolloffFactor) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) override;
    HRESULT SetOrientation(D3DVALUE xFront, D3DVALUE yFront, D3DVALUE zFront, D3DVALUE xTop, D3DVALUE yTop,
        D3DVALUE zTop, DWORD dwApply) override;
    HRESULT SetRolloffFactor(D3DVALUE flRolloffFactor, DWORD dwApply) override;
    HRESULT CommitDeferredSettings() override;

private:
    ~CPlDSound3DListener();

    std::atomic<ULONG> m_nRefs { 1 };
    CPlDSoundBuffer* m_pPrimary;
};
