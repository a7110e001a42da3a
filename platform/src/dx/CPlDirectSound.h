// The DirectSound object (see dx/DSound.h): the factory of buffers on the shared OpenAL device,
// with the cooperative level recorded. Any thread.
#pragma once

#include <atomic>
#include <memory>

#include "dx/DSound.h"

class CPlAlDevice;

class CPlDirectSound final : public IDirectSound {
public:
    // A new object on the shared device (opened when none is open); DSERR_NODRIVER without a
    // device, DSERR_OUTOFMEMORY.
    static HRESULT Create(CPlDirectSound** ppDirectSound);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateSoundBuffer(
        LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER* ppDSBuffer, LPUNKNOWN pUnkOuter) override;
    HRESULT GetCaps(LPDSCAPS pDSCaps) override;
    HRESULT DuplicateSoundBuffer(
        LPDIRECTSOUNDBUFFER pDSBufferOriginal, LPDIRECTSOUNDBUFFER* ppDSBufferDuplicate) override;
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwLevel) override;
    HRESULT Compact() override;
    HRESULT GetSpeakerConfig(LPDWORD pdwSpeakerConfig) override;
    HRESULT SetSpeakerConfig(DWORD dwSpeakerConfig) override;
    HRESULT Initialize(LPCGUID pcGuidDevice) override;

private:
    CPlDirectSound() = default;
    ~CPlDirectSound();
    HRESULT CheckDevice();

    std::atomic<ULONG> m_nRefs { 1 };
    std::shared_ptr<CPlAlDevice> m_pDevice;
    DWORD m_dwLevel = 0;
    DWORD m_dwSpeakerConfig = 0;
};
