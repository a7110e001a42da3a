/*
 * Builds sample data and runs DirectSound tests on a loopback device that renders when asked.
 * PcmFormat, Tone and BytesOf prepare the format and bytes that MakeBuffer and WriteBuffer put
 * into a buffer. The fixture records the buffers and listeners it makes in m_apObjects, and
 * ReleaseAll, shared by TearDown and Reopen, lets them go before the device.
 */
#include "DSoundTestSupport.h"

#include <cmath>
#include <cstring>

WAVEFORMATEX PcmFormat(WORD nChannels, WORD wBits, DWORD dwRate)
{
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = nChannels;
    wfx.nSamplesPerSec = dwRate;
    wfx.wBitsPerSample = wBits;
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, and at 22050 frames a second 88200 bytes a
    // second.
    wfx.nBlockAlign = static_cast<WORD>(nChannels * wBits / 8);
    wfx.nAvgBytesPerSec = dwRate * wfx.nBlockAlign;
    return wfx;
}

std::vector<BYTE> BytesOf(const std::vector<int16_t>& anSamples)
{
    std::vector<BYTE> abBytes(anSamples.size() * 2);
    for (size_t i = 0; i < anSamples.size(); ++i) {
        // Going through uint16_t keeps the sign out of the shift: -2 becomes 0xFFFE and is stored
        // as FE, FF.
        const uint16_t w = static_cast<uint16_t>(anSamples[i]);
        abBytes[i * 2] = static_cast<BYTE>(w & 0xFF);
        abBytes[i * 2 + 1] = static_cast<BYTE>(w >> 8);
    }
    return abBytes;
}

std::vector<int16_t> Tone(double dHz, double dAmplitude, UINT nFrames, int nChannels)
{
    std::vector<int16_t> anSamples;
    anSamples.reserve(static_cast<size_t>(nFrames) * static_cast<size_t>(nChannels));
    for (UINT i = 0; i < nFrames; ++i) {
        const double dPhase = 2.0 * M_PI * dHz * i / PLDSOUND_LOOPBACK_RATE;
        // dAmplitude must stay within 32767 for the result to fit 16 bits. Frame 0 is always 0,
        // since the phase starts there.
        const int16_t n = static_cast<int16_t>(std::lround(dAmplitude * std::sin(dPhase)));
        for (int c = 0; c < nChannels; ++c) {
            anSamples.push_back(n);
        }
    }
    return anSamples;
}

void DSoundLoopbackTest::SetUp()
{
    PlResetDSoundTestHooks();
    // The loopback choice must come before DirectSoundCreate, which opens the device, and after
    // the reset of the hooks.
    PlDSoundUseLoopback(TRUE);
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &m_pDirectSound, NULL));
    ASSERT_NE(nullptr, m_pDirectSound);
    // The device must be the loopback one: a device some earlier test left open would not be.
    float afProbe[2] = {};
    ASSERT_TRUE(PlDSoundRenderFrames(afProbe, 1)) << "the loopback device is not the open one";
}

void DSoundLoopbackTest::TearDown()
{
    // Objects are released while the loopback hooks still apply; the reset comes last.
    ReleaseAll();
    PlResetDSoundTestHooks();
}

void DSoundLoopbackTest::ReleaseAll()
{
    // Newest first, so a listener goes before the primary buffer it came from. Testing i before
    // lowering it ends the loop correctly for an unsigned index and for an empty list.
    for (size_t i = m_apObjects.size(); i-- > 0;) {
        m_apObjects[i]->Release();
    }
    m_apObjects.clear();
    if (m_pDirectSound != nullptr) {
        m_pDirectSound->Release();
        m_pDirectSound = nullptr;
    }
}

// Pointers obtained earlier from MakeBuffer or Listener are invalid afterwards. The hooks are not
// reset, so the loopback choice of SetUp still holds.
void DSoundLoopbackTest::Reopen()
{
    ReleaseAll();
    ASSERT_EQ(DS_OK, DirectSoundCreate(NULL, &m_pDirectSound, NULL));
}

IDirectSoundBuffer* DSoundLoopbackTest::MakeBuffer(DWORD dwFlags, const WAVEFORMATEX& wfx, DWORD dwBytes)
{
    // The descriptor takes a non-const format pointer, hence the local copy.
    WAVEFORMATEX format = wfx;
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), dwFlags, dwBytes, 0, &format };
    IDirectSoundBuffer* pBuffer = nullptr;
    const HRESULT hr = m_pDirectSound->CreateSoundBuffer(&desc, &pBuffer, NULL);
    EXPECT_EQ(DS_OK, hr);
    if (pBuffer != nullptr) {
        m_apObjects.push_back(pBuffer);
    }
    return pBuffer;
}

IDirectSoundBuffer* DSoundLoopbackTest::MakeBuffer(
    DWORD dwFlags, const WAVEFORMATEX& wfx, const std::vector<BYTE>& abBytes)
{
    IDirectSoundBuffer* pBuffer = MakeBuffer(dwFlags, wfx, static_cast<DWORD>(abBytes.size()));
    if (pBuffer != nullptr) {
        Write(pBuffer, 0, abBytes);
    }
    return pBuffer;
}

void WriteBuffer(IDirectSoundBuffer* pBuffer, DWORD dwOffset, const std::vector<BYTE>& abBytes)
{
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    // The buffer is circular, so a range that passes its end comes back in two pieces. Writing 30
    // bytes at offset 80 of a 100-byte buffer gives n1 = 20 and n2 = 10.
    ASSERT_EQ(DS_OK, pBuffer->Lock(dwOffset, static_cast<DWORD>(abBytes.size()), &p1, &n1, &p2, &n2, 0));
    ASSERT_EQ(abBytes.size(), static_cast<size_t>(n1) + n2);
    std::memcpy(p1, abBytes.data(), n1);
    if (n2 != 0) {
        std::memcpy(p2, abBytes.data() + n1, n2);
    }
    ASSERT_EQ(DS_OK, pBuffer->Unlock(p1, n1, p2, n2));
}

IDirectSound3DListener* DSoundLoopbackTest::Listener()
{
    // A primary buffer is described with size 0 and no format.
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, 0, nullptr };
    IDirectSoundBuffer* pPrimary = nullptr;
    EXPECT_EQ(DS_OK, m_pDirectSound->CreateSoundBuffer(&desc, &pPrimary, NULL));
    if (pPrimary == nullptr) {
        return nullptr;
    }
    // Recorded ahead of the listener, which ReleaseAll relies on for its order.
    m_apObjects.push_back(pPrimary);
    IDirectSound3DListener* pListener = nullptr;
    EXPECT_EQ(
        DS_OK, pPrimary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&pListener)));
    if (pListener != nullptr) {
        m_apObjects.push_back(pListener);
    }
    return pListener;
}

DWORD DSoundLoopbackTest::PlayCursor(IDirectSoundBuffer* pBuffer)
{
    DWORD dwPlay = 0;
    DWORD dwWrite = 0;
    EXPECT_EQ(DS_OK, pBuffer->GetCurrentPosition(&dwPlay, &dwWrite));
    return dwPlay;
}

DWORD DSoundLoopbackTest::Status(IDirectSoundBuffer* pBuffer)
{
    DWORD dwStatus = 0;
    EXPECT_EQ(DS_OK, pBuffer->GetStatus(&dwStatus));
    return dwStatus;
}
