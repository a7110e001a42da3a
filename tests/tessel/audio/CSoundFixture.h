// CSoundFixture: an application with sounds to play and the mixer on the fake device.
//
// Each test gets a temporary tree (<root>/Tessel.ini with HD0: = <root>/hd0, a key of one empty
// archive, the override folder hd0/override) into which it writes its sounds (AddWave, AddWavc)
// and WFX records (AddWfx) before Start; Start makes the test application over the tree (its
// resource manager scans the override folder) and, unless told otherwise, sets the mixer up
// (Initialize(8 sounds, 21 channels)) on a FakeDirectSound. The listener and the pan scale are
// left as Initialize leaves them (no listener, pan scale 1).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CSound.h"
#include "CSoundMixer.h"
#include "CTestTessel.h"
#include "FakeDirectSound.h"
#include "PlTypes.h"
#include "TempDir.h"

class CSoundFixture : public ::testing::Test {
protected:
    static constexpr BYTE CHANNELS = 21;

    CSoundFixture();
    ~CSoundFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Writes hd0/override/<name>.WAV: PCM samples (16-bit unless nBits is 8).
    void AddWave(const char* szName, WORD nChannels, DWORD nRate, const std::vector<SHORT>& aSamples);
    // A mono 16-bit wave of nFrames frames of a constant at nRate.
    void AddMono(const char* szName, DWORD nRate = 22050, DWORD nFrames = 2205);
    void AddWave8(const char* szName, DWORD nRate, const std::vector<BYTE>& aSamples);
    // Writes hd0/override/<name>.WAV as a WAVC container of a lossless ACM stream.
    void AddWavc(const char* szName, WORD nChannels, WORD nRate, const std::vector<SHORT>& aSamples);
    // Writes hd0/override/<name>.WFX.
    void AddWfx(const char* szName, DWORD nRadius, DWORD nFlags, DWORD nPitchVariance, DWORD nVolumeVariance);

    // Rewrites Tessel.ini with the alias and these [Program Options] (before Start).
    void WriteIni(const char* szKey, int nValue);

    // Makes the application (m_pApp) over the tree with m_options; with bInitialize the mixer is
    // set up (and must come on) on the fake device, installed for DirectSoundCreate, or on the
    // loopback device when m_bLoopback is set.
    void Start(BOOL bInitialize = TRUE);

    CTestTessel& App() { return *m_pApp; }
    CSoundMixer& Mixer() { return m_pApp->cSoundMixer; }
    FakeDirectSound& Fake() { return *m_pFake; }
    // The fake's number of the sound's buffer (0: none).
    int BufferOf(const CSound& sound) { return m_pFake->NumberOf(sound.m_pSoundBuffer); }
    FakeDSoundBufferInfo BufferInfo(const CSound& sound) { return m_pFake->Buffer(BufferOf(sound)); }
    // The buffer as the fake holds it stops, as if it had reached its end.
    void EndSound(const CSound& sound) { m_pFake->SetPlaying(BufferOf(sound), FALSE); }
    // Sounds playing in the mixer's list.
    int PlayingCount() { return Mixer().m_lPlaying.GetCount(); }

    TempDir m_dir;
    FakeDirectSoundOptions m_options;
    BOOL m_bLoopback = FALSE;
    std::unique_ptr<FakeDirectSound> m_pFake;
    std::unique_ptr<CTestTessel> m_pApp;
};
