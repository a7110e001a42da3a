// Shared fixture of the DirectSound layer's tests: a DirectSound object on the loopback device
// (rendered through AlRender), buffers of a chosen format, and sample patterns to fill them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AlRender.h"
#include "dx/DSound.h"
#include "dx/DSoundTestHooks.h"

// A PCM format.
WAVEFORMATEX PcmFormat(WORD nChannels, WORD wBits, DWORD dwRate = PLDSOUND_LOOPBACK_RATE);

// 16-bit samples as little-endian bytes.
std::vector<BYTE> BytesOf(const std::vector<int16_t>& anSamples);
// A sine of that frequency and amplitude, nFrames long, at the loopback rate; nChannels copies
// of each sample.
std::vector<int16_t> Tone(double dHz, double dAmplitude, UINT nFrames, int nChannels = 1);

// Writes bytes at an offset through Lock and Unlock (wrapping at the end).
void WriteBuffer(IDirectSoundBuffer* pBuffer, DWORD dwOffset, const std::vector<BYTE>& abBytes);

class DSoundLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A secondary buffer; fails the test when it cannot be made. The fixture releases it.
    IDirectSoundBuffer* MakeBuffer(DWORD dwFlags, const WAVEFORMATEX& wfx, DWORD dwBytes);
    // A buffer holding these bytes.
    IDirectSoundBuffer* MakeBuffer(DWORD dwFlags, const WAVEFORMATEX& wfx, const std::vector<BYTE>& abBytes);
    static void Write(IDirectSoundBuffer* pBuffer, DWORD dwOffset, const std::vector<BYTE>& abBytes)
    {
        WriteBuffer(pBuffer, dwOffset, abBytes);
    }
    // The primary buffer with 3D control and its listener (fixture-owned).
    IDirectSound3DListener* Listener();
    static DWORD PlayCursor(IDirectSoundBuffer* pBuffer);
    static DWORD Status(IDirectSoundBuffer* pBuffer);
    // Releases the fixture's objects (the device closes) and opens the loopback device again.
    void Reopen();

    IDirectSound* m_pDirectSound = nullptr;

private:
    void ReleaseAll();
    std::vector<IUnknown*> m_apObjects;
};
