// Tests of CSoundMixer: eviction by priority, the channel types, dimming, areas, set-up and its
// failures, the music control over the real music player (memory files, fade ticks run by
// hand), the calls the application makes, sounds rendered on the loopback device, and sounds and
// music used from several threads at once on the null back-end.
#include "CSoundMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "AlRender.h"
#include "CAcmWriter.h"
#include "CDeathLogFolder.h"
#include "CPlayingSound.h"
#include "CSound.h"
#include "CSoundChannel.h"
#include "CSoundFixture.h"
#include "CWarningRecorder.h"
#include "MemFiles.h"
#include "Music.h"
#include "PcmGen.h"
#include "PcmPatterns.h"
#include "SoundLib.h"
#include "SoundLibTestHooks.h"
#include "StreamFiles.h"
#include "dx/DSoundTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

int QuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// Runs fn in a death test's child with its logs in a folder of the parent's, and expects the
// child's error log to name the failed expression (and the message, when one is given).
template <class F> void ExpectAssertion(F fn, const std::string& sExpression, const std::string& sMessage = "")
{
    CDeathLogFolder logs("TAVREL_SOUNDMIXER_DEATH_DIR");
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(QuietBox, nullptr);
            fn();
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Exp: " + sExpression + "\n"), std::string::npos) << logs.ErrorLog();
        if (!sMessage.empty()) {
            EXPECT_NE(logs.ErrorLog().find("Msg: " + sMessage + "\n"), std::string::npos) << logs.ErrorLog();
        }
    }
}

class CSoundMixerTest : public CSoundFixture {
protected:
    int m_nAreaA = 0;
    int m_nAreaB = 0;
};

// ---------------------------------------------------------------------------------------------
// Sounds

// With 8 sounds playing at priorities 100 … 800, a new sound of 50 is refused and stays idle; one
// of 850 takes the place of the 100, which, looping, waits in the pending list and comes back
// when a sound ends.
TEST_F(CSoundMixerTest, EvictionByPriority)
{
    AddMono("TONE");
    Start();
    std::vector<std::unique_ptr<CSound>> aSounds;
    for (int i = 1; i <= 8; i++) {
        aSounds.push_back(std::make_unique<CSound>(CResRef("TONE"), 768, 0, i == 1, i * 100));
        ASSERT_TRUE(aSounds.back()->Play(FALSE)) << i;
    }
    ASSERT_EQ(PlayingCount(), 8);

    CSound low(CResRef("TONE"), 768, 0, FALSE, 50);
    EXPECT_FALSE(low.Play(FALSE));
    EXPECT_EQ(low.m_pSoundBuffer, nullptr);
    EXPECT_EQ(PlayingCount(), 8);

    CSound high(CResRef("TONE"), 768, 0, FALSE, 850);
    EXPECT_TRUE(high.Play(FALSE));
    EXPECT_EQ(PlayingCount(), 8);
    EXPECT_FALSE(Mixer().IsInPlayingList(aSounds[0].get()));
    EXPECT_EQ(aSounds[0]->m_pSoundBuffer, nullptr);
    EXPECT_TRUE(Mixer().IsPending(aSounds[0].get()));
    EXPECT_TRUE(Mixer().IsInPlayingList(&high));

    // The 400 ends: the list update drops it and restarts the pending looping sound.
    EndSound(*aSounds[3]);
    Mixer().UpdateSoundList();
    EXPECT_FALSE(Mixer().IsPending(aSounds[0].get()));
    EXPECT_TRUE(Mixer().IsInPlayingList(aSounds[0].get()));
    EXPECT_TRUE(BufferInfo(*aSounds[0]).bPlaying);
    EXPECT_TRUE(BufferInfo(*aSounds[0]).bLooping);
    EXPECT_EQ(PlayingCount(), 8);
}

// Exclusive: a second sound does not start while the first plays. Interrupt: the channel's
// entries go first. Queue: the second waits; after the first ends, a third starts the second
// and waits itself.
TEST_F(CSoundMixerTest, ChannelTypes)
{
    AddMono("TONE");
    Start();
    Mixer().GetChannel(2)->SetType(CSoundChannel::TYPE_EXCLUSIVE);
    Mixer().GetChannel(3)->SetType(CSoundChannel::TYPE_INTERRUPT);
    Mixer().GetChannel(4)->SetType(CSoundChannel::TYPE_QUEUE);
    EXPECT_EQ(Mixer().GetChannelType(4), CSoundChannel::TYPE_QUEUE);
    EXPECT_EQ(Mixer().GetChannelType(22), 0);
    EXPECT_EQ(Mixer().GetChannelType(-1), 0);

    auto Make = [](int nChannel) {
        auto pSound = std::make_unique<CSound>(CResRef("TONE"), 768, nChannel, FALSE, 100);
        pSound->SetChannel(nChannel, nullptr);
        return pSound;
    };
    {
        auto a = Make(2);
        auto b = Make(2);
        ASSERT_TRUE(a->Play(FALSE));
        EXPECT_TRUE(b->Play(FALSE));
        EXPECT_EQ(b->m_pSoundBuffer, nullptr);
        EndSound(*a);
        EXPECT_TRUE(b->Play(FALSE));
        EXPECT_NE(b->m_pSoundBuffer, nullptr);
    }
    {
        auto a = Make(3);
        auto b = Make(3);
        ASSERT_TRUE(a->Play(FALSE));
        const int nA = BufferOf(*a);
        ASSERT_TRUE(b->Play(FALSE));
        EXPECT_EQ(a->m_pSoundBuffer, nullptr);
        EXPECT_EQ(Fake().Buffer(nA).nRefs, 0u);
        EXPECT_FALSE(Mixer().IsInPlayingList(a.get()));
        EXPECT_TRUE(BufferInfo(*b).bPlaying);
    }
    {
        auto a = Make(4);
        auto b = Make(4);
        auto c = Make(4);
        ASSERT_TRUE(a->Play(FALSE));
        EXPECT_TRUE(BufferInfo(*a).bPlaying);
        EXPECT_TRUE(b->Play(FALSE));
        EXPECT_EQ(b->m_pSoundBuffer, nullptr);
        EndSound(*a);
        EXPECT_TRUE(c->Play(FALSE));
        ASSERT_NE(b->m_pSoundBuffer, nullptr);
        EXPECT_TRUE(BufferInfo(*b).bPlaying);
        EXPECT_EQ(c->m_pSoundBuffer, nullptr);
        CSoundChannel* pQueue = Mixer().GetChannel(4);
        ASSERT_EQ(pQueue->m_lQueue.GetCount(), 2);
        EXPECT_EQ(pQueue->m_lQueue.GetHead(), b.get());
        EXPECT_EQ(pQueue->m_lQueue.GetTail(), c.get());
    }
}

// A dimming sound (WFX flag 1, or channel 6 while the voice-dimming test answers TRUE) takes
// every channel to 75 %; requests count; after the last one the reduction falls 1 % a tick.
TEST_F(CSoundMixerTest, Dimming)
{
    AddMono("TONE");
    AddMono("VOICE");
    AddWfx("VOICE", 0, CSound::WFX_DIMS, 0, 0);
    Start();
    EXPECT_EQ(Mixer().GetChannelVolume(3), 100);
    {
        CSound voice(CResRef("VOICE"), 768, 1, FALSE, 100);
        ASSERT_TRUE(voice.Play(FALSE));
        EXPECT_EQ(Mixer().GetChannelVolume(3), 75);
        EXPECT_EQ(Mixer().GetChannelVolume(20), 75);
        // Ended: the request goes back when asked without keeping it.
        EndSound(voice);
        EXPECT_FALSE(voice.IsSoundPlaying(TRUE));
        EXPECT_EQ(Mixer().m_nDimCount, 1);
        EXPECT_FALSE(voice.IsSoundPlaying(FALSE));
        EXPECT_EQ(Mixer().m_nDimCount, 0);
        EXPECT_EQ(voice.m_bDimming, 0);
    }
    {
        App().m_bQuerySoundChannelFlag = TRUE;
        CSound speech(CResRef("TONE"), 768, 6, FALSE, 100);
        ASSERT_TRUE(speech.Play(FALSE));
        EXPECT_EQ(speech.m_bDimming, 1);
        EXPECT_EQ(Mixer().GetChannelVolume(3), 75);
        CSound other(CResRef("TONE"), 768, 7, FALSE, 100);
        ASSERT_TRUE(other.Play(FALSE));
        EXPECT_EQ(other.m_bDimming, 0);
        App().m_bQuerySoundChannelFlag = FALSE;
    }
    // The destroyed speaker gave its request back.
    EXPECT_EQ(Mixer().m_nDimCount, 0);
    for (int i = 0; i < 30; i++) {
        Mixer().UpdateChannelDimming();
    }
    EXPECT_EQ(Mixer().GetChannelVolume(3), 100);

    Mixer().Dim(TRUE);
    Mixer().Dim(TRUE);
    Mixer().Dim(FALSE);
    EXPECT_EQ(Mixer().GetChannelVolume(3), 75);
    Mixer().Dim(FALSE);
    Mixer().Dim(FALSE); // nothing left to give back
    EXPECT_EQ(Mixer().m_nDimCount, 0);
    EXPECT_EQ(Mixer().GetChannelVolume(3), 75);
    Mixer().UpdateChannelDimming();
    EXPECT_EQ(Mixer().GetChannelVolume(3), 76);
    for (int i = 0; i < 24; i++) {
        Mixer().UpdateChannelDimming();
    }
    EXPECT_EQ(Mixer().GetChannelVolume(3), 100);
}

// The tick's channel timers: a held channel that does not loop counts down to 0 and stays there;
// a looping one keeps its count.
TEST_F(CSoundMixerTest, ChannelTimers)
{
    Start();
    CSoundChannel* pHeld = Mixer().GetChannel(2);
    CSoundChannel* pLooping = Mixer().GetChannel(3);
    CSoundChannel* pFree = Mixer().GetChannel(4);
    ASSERT_NE(pHeld, nullptr);
    ASSERT_NE(pLooping, nullptr);
    ASSERT_NE(pFree, nullptr);
    EXPECT_EQ(pHeld->m_nHoldCount, 0);
    pHeld->m_nHoldCount = 2;
    pLooping->m_nHoldCount = 2;
    pLooping->m_bLooping = 1;
    const INT aHeld[] = { 1, 0, 0 };
    for (INT nExpected : aHeld) {
        Mixer().UpdateChannelTimers();
        EXPECT_EQ(pHeld->m_nHoldCount, nExpected);
        EXPECT_EQ(pLooping->m_nHoldCount, 2);
        EXPECT_EQ(pFree->m_nHoldCount, 0);
    }
}

// Sounds of an area play only while it is current (or none is); the all-ones value lets only
// sounds without area play. A change of area drops the old area's one-shot sounds and parks its
// looping ones, which come back with it.
TEST_F(CSoundMixerTest, Areas)
{
    AddMono("TONE");
    Start();
    CSound ofA(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(ofA.SetChannel(0, &m_nAreaA));
    CSound noArea(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(noArea.SetChannel(0, nullptr));

    Mixer().SetCurrentArea(&m_nAreaB);
    EXPECT_FALSE(ofA.Play(FALSE));
    EXPECT_TRUE(noArea.Play(FALSE));
    Mixer().SetCurrentArea(nullptr);
    EXPECT_TRUE(ofA.Play(FALSE));
    Mixer().SetCurrentArea(CSoundMixer::NO_AREA_SHOWN);
    EXPECT_FALSE(ofA.Play(TRUE));
    EXPECT_TRUE(noArea.Play(TRUE));

    Mixer().SetCurrentArea(&m_nAreaA);
    CSound oneShot(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(oneShot.SetChannel(0, &m_nAreaA));
    CSound loop(CResRef("TONE"), 768, 0, TRUE, 100);
    ASSERT_TRUE(loop.SetChannel(0, &m_nAreaA));
    ASSERT_TRUE(oneShot.Play(FALSE));
    ASSERT_TRUE(loop.Play(FALSE));
    Mixer().SetCurrentArea(&m_nAreaB);
    Mixer().UpdateSoundList();
    EXPECT_FALSE(Mixer().IsInPlayingList(&oneShot));
    EXPECT_EQ(oneShot.m_pSoundBuffer, nullptr);
    EXPECT_FALSE(Mixer().IsInPlayingList(&loop));
    EXPECT_TRUE(Mixer().IsPending(&loop));
    EXPECT_TRUE(noArea.IsSoundPlaying(TRUE));
    Mixer().SetCurrentArea(&m_nAreaA);
    Mixer().UpdateSoundList();
    EXPECT_TRUE(Mixer().IsInPlayingList(&loop));
    EXPECT_FALSE(Mixer().IsPending(&loop));
    EXPECT_TRUE(BufferInfo(loop).bPlaying);
    EXPECT_FALSE(Mixer().IsInPlayingList(&oneShot));
}

// ---------------------------------------------------------------------------------------------
// Set-up

TEST_F(CSoundMixerTest, DisableSoundLeavesTheDeviceAlone)
{
    AddMono("TONE");
    WriteIni("Disable Sound", 1);
    Start(FALSE);
    EXPECT_FALSE(Mixer().Initialize(App().GetWnd(), 8, CHANNELS));
    EXPECT_TRUE(Fake().Calls().empty());
    EXPECT_FALSE(Mixer().m_bSoundOn);
    CSound sound(CResRef("TONE"), 768, 0, FALSE, 100);
    EXPECT_FALSE(sound.Play(FALSE));
    // The channels exist all the same (N + 1 of them).
    EXPECT_EQ(Mixer().m_aChannels.GetSize(), CHANNELS + 1);
}

TEST_F(CSoundMixerTest, FailedSetUpWarnsAndStaysSilent)
{
    AddMono("TONE");
    Start(FALSE);
    const struct {
        PlDSoundCall eCall;
        HRESULT hr;
        const char* szWarning;
    } cases[] = {
        { PLDSOUND_CALL_CREATE, DSERR_NODRIVER, "DirectSoundCreate :: No sound driver is available for use. " },
        { PLDSOUND_CALL_CREATE, DSERR_OUTOFMEMORY,
            "DirectSoundCreate :: The DirectSound subsystem could not allocate sufficient memory to complete the "
            "caller's request. " },
        { PLDSOUND_CALL_CREATEBUFFER, DSERR_BADFORMAT,
            "DirectSoundBuffer.Create: The specified wave format is not supported." },
        { PLDSOUND_CALL_CREATEBUFFER, DSERR_UNSUPPORTED,
            "DirectSoundBuffer.Create: The function called is not supported at this time." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWarning);
        CWarningRecorder warnings;
        if (c.eCall == PLDSOUND_CALL_CREATE) {
            PlDSoundInjectResult(c.eCall, c.hr, 1);
        } else {
            Fake().InjectResult(c.eCall, c.hr, 1);
        }
        EXPECT_FALSE(Mixer().Initialize(App().GetWnd(), 8, CHANNELS));
        EXPECT_EQ(warnings.Messages(), std::vector<std::string>({ c.szWarning }));
        EXPECT_FALSE(Mixer().m_bSoundOn);
        CSound sound(CResRef("TONE"), 768, 0, FALSE, 100);
        EXPECT_FALSE(sound.Play(FALSE));
        Mixer().CleanUp();
        EXPECT_EQ(Mixer().m_pDirectSound, nullptr);
    }
}

// Success: the primary buffer at 22,050 Hz, stereo, 16 bits; the listener oriented front
// (0, 0, −1), top (0, 1, 0); the music player ready and the song list loaded.
TEST_F(CSoundMixerTest, InitializeSetsTheDeviceUp)
{
    Start(FALSE);
    ASSERT_TRUE(Mixer().Initialize(App().GetWnd(), 8, CHANNELS));
    EXPECT_TRUE(Mixer().m_bSoundOn);
    EXPECT_TRUE(Mixer().m_bMusicReady);
    EXPECT_EQ(App().m_nLoadSongListCalls.load(), 1u);
    EXPECT_EQ(Mixer().m_nChannels, CHANNELS);
    EXPECT_EQ(Mixer().m_nPanScale, 1);
    const int nPrimary = Fake().NumberOf(Mixer().m_pPrimaryBuffer);
    ASSERT_NE(nPrimary, 0);
    const FakeDSoundBufferInfo primary = Fake().Buffer(nPrimary);
    EXPECT_EQ(primary.dwFlags & DSBCAPS_CTRL3D, DSBCAPS_CTRL3D);
    EXPECT_TRUE(primary.bFormatSet);
    EXPECT_EQ(primary.wfx.nSamplesPerSec, 22050u);
    EXPECT_EQ(primary.wfx.nChannels, 2);
    EXPECT_EQ(primary.wfx.wBitsPerSample, 16);
    EXPECT_EQ(Mixer().m_dwEnvironmentFlags, static_cast<DWORD>(CSOUNDENVIRONMENT_LISTENER_REVERB | CSOUNDENVIRONMENT_BUFFER_REVERB));
    ASSERT_NE(Mixer().m_pListener, nullptr);
    const FakeDSoundBufferInfo listener = Fake().Buffer(nPrimary);
    EXPECT_EQ(listener.listenerFront.z, -1.0f);
    EXPECT_EQ(listener.listenerFront.x, 0.0f);
    EXPECT_EQ(listener.listenerTop.y, 1.0f);
    Mixer().SetListenerPosition(10, 20, 30);
    EXPECT_EQ(Fake().Buffer(nPrimary).listenerPosition.y, 20.0f);
    CPoint pt;
    INT nZ = 0;
    Mixer().GetListenerPosition(pt, nZ);
    EXPECT_EQ(pt, CPoint(10, 20));
    EXPECT_EQ(nZ, 30);

    // CleanUp releases everything; the device goes.
    Mixer().CleanUp();
    EXPECT_FALSE(Mixer().m_bSoundOn);
    EXPECT_EQ(Mixer().m_nChannels, -1);
    EXPECT_EQ(Fake().LiveBuffers(), 0u);
}

TEST_F(CSoundMixerTest, CleanUpWhileSoundsPlay)
{
    AddMono("TONE");
    Start();
    CSound a(CResRef("TONE"), 768, 0, TRUE, 100);
    CSound b(CResRef("TONE"), 768, 1, FALSE, 100);
    ASSERT_TRUE(a.Play(FALSE));
    ASSERT_TRUE(b.Play(FALSE));
    Mixer().CleanUp();
    EXPECT_EQ(a.m_pSoundBuffer, nullptr);
    EXPECT_EQ(b.m_pSoundBuffer, nullptr);
    EXPECT_EQ(Fake().LiveBuffers(), 0u);
    EXPECT_FALSE(a.Play(FALSE));
    // Back on: the looping sound is still listed and plays when asked.
    ASSERT_TRUE(Mixer().Initialize(App().GetWnd(), 8, CHANNELS));
    EXPECT_TRUE(a.Play(FALSE));
}

TEST_F(CSoundMixerTest, SecondInitializeWithoutCleanUpDeathTest)
{
    Start();
    ExpectAssertion([this] { Mixer().Initialize(App().GetWnd(), 8, CHANNELS); }, "FALSE",
        "Direct sound object not Released properly");
}

// ---------------------------------------------------------------------------------------------
// Music

// The song list of the music tests, as ACM section files in memory (the mixer tells the player
// that every music file is compressed).
const char* const SOUND_MIXER_SECTION_FILES[] = { "music/CALM/CALMC1.acm", "music/CALM/CALMC2.acm",
    "music/BATTLE/BATTLEB1.acm", "music/BATTLE/BATTLEB2.acm", "music/BATTLE/BATTLEB3longn.acm",
    "music/FINALE/FINALEF1.acm", "music/SPCBTAG.acm" };
const std::vector<std::string> SOUND_MIXER_SECTION_NAMES = { "C1", "C2", "B1", "B2", "B3", "F1", "TAG" };
constexpr DWORD SOUND_MIXER_BLOCK = MUSIC_STREAM_BLOCK_SIZE;

std::vector<BYTE> AcmOf(const std::vector<BYTE>& aPcm)
{
    std::vector<SHORT> aSamples(aPcm.size() / 2);
    memcpy(aSamples.data(), aPcm.data(), aSamples.size() * 2);
    CAcmWriter writer;
    writer.SetFormat(2, 22050);
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError)) << sError;
    return out.Buffer();
}

const std::vector<std::vector<BYTE>>& SectionFiles()
{
    static const std::vector<std::vector<BYTE>> s_aFiles = [] {
        std::vector<std::vector<BYTE>> aFiles;
        for (int i = 0; i < 7; ++i) {
            aFiles.push_back(AcmOf(PcmCounterFile(i + 1, i == 0 ? 300000 : 280000)));
        }
        return aFiles;
    }();
    return s_aFiles;
}

class CSoundMixerMusicTest : public CSoundFixture {
protected:
    void SetUp() override
    {
        CSoundFixture::SetUp();
        SoundLibTestReset();
        SoundLibTestUseManualFadeTimer(TRUE);
        MusicFileFuncsReset();
        CMemFiles& files = CMemFiles::Instance();
        files.Reset();
        files.PutText("music/calm.mus", "# calm music\nCALM\n2\nC1\nC2\n");
        files.PutText("music/battle.mus",
            "BATTLE\r\n3\r\nB1 CALM C2 @tag SPCBTAG\r\n# between section lines\r\nB2 FINALE none\r\nB3longname @TAG end\r\n");
        files.PutText("music/finale.mus", "FINALE\n1\nF1 @tag end\n");
        for (int i = 0; i < 7; ++i) {
            files.Put(SOUND_MIXER_SECTION_FILES[i], SectionFiles()[i]);
        }
        // The application's music-list set-up, as the game's: directory, list, pan scale.
        m_aSongs = { "calm.mus", "battle.mus", "finale.mus", "missing.mus" };
    }
    void TearDown() override
    {
        m_pApp.reset();
        SoundLibTestReset();
        MusicFileFuncsReset();
        CMemFiles::Instance().Reset();
        CSoundFixture::TearDown();
    }
    void StartMusic()
    {
        Start(FALSE);
        App().m_fnLoadSongList = [this](CTestTessel& app) {
            MusicSetFileCallbacks(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
            if (m_aSongs.empty()) {
                return;
            }
            app.cSoundMixer.SetMusicDirectory("music/");
            app.cSoundMixer.LoadSongList(static_cast<INT>(m_aSongs.size()), m_aSongs.data());
            app.cSoundMixer.SetPanScale(1024);
        };
        ASSERT_TRUE(Mixer().Initialize(App().GetWnd(), 8, CHANNELS));
        ASSERT_TRUE(Mixer().m_bMusicReady);
    }

    // The stream's buffer (the last one made) and whether it still plays.
    int StreamBuffer() { return static_cast<int>(Fake().BufferCount()); }
    BOOL StreamLives()
    {
        const FakeDSoundBufferInfo info = Fake().Buffer(StreamBuffer());
        return info.nRefs > 0 && info.bPlaying && (info.dwFlags & DSBCAPS_PRIMARYBUFFER) == 0;
    }
    // Moves the play cursor a block at a time with UpdateMusic after each; what the cursor
    // enters, described.
    std::string Hear(int nBlocks)
    {
        std::vector<BYTE> aHeard;
        for (int i = 0; i < nBlocks && StreamLives(); ++i) {
            const int nBuffer = StreamBuffer();
            const FakeDSoundBufferInfo info = Fake().Buffer(nBuffer);
            const std::vector<BYTE> aBytes = Fake().BufferBytes(nBuffer);
            aHeard.insert(aHeard.end(), aBytes.begin() + info.dwPlayCursor,
                aBytes.begin() + info.dwPlayCursor + SOUND_MIXER_BLOCK);
            Fake().SetPlayCursor(nBuffer, (info.dwPlayCursor + SOUND_MIXER_BLOCK) % info.dwBytes);
            Mixer().UpdateMusic();
        }
        return PcmCounterDescribe(aHeard.data(), aHeard.size(), SOUND_MIXER_SECTION_NAMES);
    }

    std::vector<const char*> m_aSongs;
};

// StartSong's modes and the stored resume position.
TEST_F(CSoundMixerMusicTest, StartSongModesAndResume)
{
    StartMusic();
    EXPECT_EQ(Mixer().m_nNumSongs, 4);
    EXPECT_EQ(Mixer().m_sMusicDirectory, CString("music"));
    EXPECT_EQ(Mixer().m_nPanScale, 1024);

    Mixer().StartSong(0, 1, FALSE);
    EXPECT_EQ(Mixer().m_nCurrentSong, 0);
    EXPECT_EQ(Mixer().m_nLastSong, 0);
    EXPECT_EQ(MusicGetCurrentSong(), 0);
    const int nStream = StreamBuffer();
    Mixer().StartSong(0, 1, FALSE); // the current song: nothing
    EXPECT_EQ(StreamBuffer(), nStream);
    EXPECT_EQ(Hear(1), "C1@0+32768");

    // 400,000 bytes of CALM heard: C2 at 100,000.
    Hear(11);
    Fake().SetPlayCursor(nStream,
        (Fake().Buffer(nStream).dwPlayCursor + 400000 - 12 * SOUND_MIXER_BLOCK)
            % Fake().Buffer(nStream).dwBytes);
    Mixer().StopMusic(TRUE);
    CSoundMixer::SSongResume resume = {};
    ASSERT_TRUE(Mixer().GetSongResume(0, &resume));
    EXPECT_EQ(resume.nSection, 1);
    EXPECT_EQ(resume.nOffset, 100000);
    EXPECT_EQ(Mixer().m_nCurrentSong, -1);
    EXPECT_EQ(Mixer().m_nLastSong, 0);
    EXPECT_EQ(MusicGetCurrentSong(), -1);
    Mixer().StartSong(0, 1, FALSE);
    EXPECT_EQ(Hear(1), "C2@98304+32768");
    // With bRestart: from the start.
    Mixer().StopMusic(TRUE);
    Mixer().StartSong(0, 1, TRUE);
    EXPECT_EQ(Hear(1), "C1@0+32768");

    // A song without a first section (3: missing playlist) changes nothing.
    Mixer().StartSong(3, 1, FALSE);
    EXPECT_EQ(Mixer().m_nCurrentSong, 0);

    // Music volume 0: nothing happens.
    Mixer().SetMusicVolume(0);
    Mixer().StartSong(2, 1, FALSE);
    EXPECT_EQ(Mixer().m_nCurrentSong, 0);
    Mixer().SetMusicVolume(100);

    // −1 with mode 5: a 200 ms fade out, −4,095 a tick; paused on tick 9, the music stopped.
    const int nCalm = StreamBuffer();
    Mixer().StartSong(-1, 5, FALSE);
    EXPECT_EQ(Mixer().m_nCurrentSong, -1);
    EXPECT_EQ(Mixer().m_nLastSong, -1);
    for (int nTick = 1; nTick <= 8; ++nTick) {
        SoundLibTestRunFadeTick();
    }
    EXPECT_EQ(Fake().Buffer(nCalm).lVolume, SoundVolumeToAttenuation(32767 - 8 * 4095));
    EXPECT_TRUE(Fake().Buffer(nCalm).bPlaying);
    SoundLibTestRunFadeTick();
    EXPECT_FALSE(Fake().Buffer(nCalm).bPlaying && Fake().Buffer(nCalm).nRefs > 0);
    EXPECT_EQ(MusicGetCurrentSong(), -1);

    // Fade lengths by mode: the first tick's step is 32,767 × 25 / ms.
    const struct {
        INT nMode;
        INT nStep;
    } fades[] = { { 3, 546 }, { 4, 54 }, { 6, 54 }, { 7, 81917 } };
    for (const auto& f : fades) {
        SCOPED_TRACE(f.nMode);
        Mixer().StartSong(0, 1, TRUE);
        const int nOld = StreamBuffer();
        Mixer().StartSong(2, f.nMode, TRUE);
        EXPECT_EQ(Mixer().m_nCurrentSong, 2);
        EXPECT_EQ(MusicGetCurrentSong(), 0);
        SoundLibTestRunFadeTick();
        if (32767 - f.nStep > 0) {
            EXPECT_EQ(Fake().Buffer(nOld).lVolume, SoundVolumeToAttenuation(32767 - f.nStep));
            EXPECT_EQ(MusicGetCurrentSong(), 0);
        } else {
            // 10 ms: over on the first tick, FINALE plays.
            EXPECT_EQ(MusicGetCurrentSong(), 2);
            EXPECT_NE(StreamBuffer(), nOld);
        }
        Mixer().StopMusic(TRUE);
        MusicStop();
    }

    // −1 with mode 1 stops at once.
    Mixer().StartSong(0, 1, TRUE);
    Mixer().StartSong(-1, 1, FALSE);
    EXPECT_EQ(MusicGetCurrentSong(), -1);
    EXPECT_FALSE(StreamLives());

    // Queued (mode 2) follows the playing song at its boundary.
    Mixer().StartSong(1, 1, TRUE);
    Mixer().StartSong(2, 2, TRUE);
    EXPECT_EQ(MusicGetQueuedSong(), 2);
}

// Volumes, halving, the directory's slash and the slots.
TEST_F(CSoundMixerMusicTest, VolumeDirectoryAndSlots)
{
    m_aSongs.clear();
    StartMusic();
    Mixer().SetMusicVolume(50);
    EXPECT_EQ(MusicGetVolume(), 16383);
    Mixer().HalveMusicVolume(TRUE);
    EXPECT_EQ(MusicGetVolume(), 8191);
    Mixer().HalveMusicVolume(TRUE);
    EXPECT_EQ(MusicGetVolume(), 8191);
    Mixer().SetMusicVolume(100);
    EXPECT_EQ(MusicGetVolume(), 16383);
    EXPECT_EQ(Mixer().m_nSavedMusicVolume, 32767);
    Mixer().HalveMusicVolume(FALSE);
    EXPECT_EQ(MusicGetVolume(), 32767);
    EXPECT_EQ(Mixer().m_nSavedMusicVolume, 0);

    for (const char* szDirectory : { "x/", "x\\", "x" }) {
        Mixer().SetMusicDirectory(szDirectory);
        EXPECT_EQ(Mixer().m_sMusicDirectory, CString("x")) << szDirectory;
    }
    Mixer().SetMusicDirectory("a/b");
    EXPECT_EQ(Mixer().m_sMusicDirectory, CString("a/b"));

    const char* const apszNames[] = { "calm.mus" };
    Mixer().SetMusicDirectory("music");
    Mixer().LoadSongList(1, apszNames);
    Mixer().SetMusicSlot(3, 0);
    EXPECT_EQ(Mixer().m_aMusicSlots[3], 0);
    Mixer().StartMusic(3, TRUE);
    EXPECT_EQ(Mixer().m_nCurrentSong, 0);
    EXPECT_EQ(MusicGetCurrentSong(), 0);
}

// A song-list entry without a name (the game's SongList rows that hold the table's default) is a
// song slot without a playlist: no path is made for it, nothing is opened under its name.
TEST_F(CSoundMixerMusicTest, UnnamedSongsOpenNothing)
{
    m_aSongs = { "calm.mus", nullptr, "", "finale.mus" };
    StartMusic();
    EXPECT_EQ(Mixer().m_nNumSongs, 4);
    const std::vector<std::string>& aOpened = CMemFiles::Instance().m_aOpened;
    for (const std::string& sOpened : aOpened) {
        EXPECT_EQ(sOpened.find("(null)"), std::string::npos) << sOpened;
        EXPECT_EQ(sOpened.rfind("music/ ", 0), std::string::npos) << sOpened;
    }
    int nSongs = 0;
    const MUSICSONG* pSongs = MusicGetSongTable(&nSongs);
    ASSERT_EQ(nSongs, 4);
    EXPECT_EQ(pSongs[1].nSections, 0);
    EXPECT_TRUE(pSongs[1].sPath.IsEmpty());
    EXPECT_EQ(MusicFindSong("finale"), 3);
    Mixer().StartSong(1, 1, FALSE);
    EXPECT_EQ(MusicGetCurrentSong(), -1);
}

TEST_F(CSoundMixerMusicTest, SongListAndSlotAssertionsDeathTest)
{
    m_aSongs.clear();
    StartMusic();
    const char* const apszNames[] = { "calm.mus" };
    for (INT nSongs : { 0, 101 }) {
        ExpectAssertion([&] { Mixer().LoadSongList(nSongs, apszNames); },
            "0 < nNumSongs && nNumSongs <= CSOUNDMIXER_MAX_SONGS");
    }
    Mixer().LoadSongList(1, apszNames);
    ExpectAssertion([this] { Mixer().SetMusicSlot(10, 0); }, "0 <= nSlot && nSlot < CSOUNDMIXER_MAX_MUSICSLOTS");
    ExpectAssertion([this] { Mixer().SetMusicSlot(0, 1); }, "0 <= nSong && nSong < m_nNumSongs");
    ExpectAssertion([this] { Mixer().SetMusicDirectory("x"); }, "m_nNumSongs == 0");
}

// The application's calls: its sound stop and restart bring the song and the explicit reverb
// back; the reverb it saves is the environment's stored one.
TEST_F(CSoundMixerMusicTest, ApplicationStopAndStartSound)
{
    StartMusic();
    App().m_bVideoAndSoundReady = TRUE;
    Mixer().StartSong(0, 1, FALSE);
    ASSERT_TRUE(Mixer().SetReverb(5, 0.5f, 2.309f, 0.888f));
    const FLOAT afReverb[3] = { 0.5f, 2.309f, 0.888f };
    DWORD adwBits[3];
    memcpy(adwBits, afReverb, sizeof(adwBits));
    EXPECT_EQ(Mixer().m_dwEnvironment[0], 5u);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(Mixer().m_dwEnvironment[i + 1], adwBits[i]);
    }

    ASSERT_TRUE(App().StopSound());
    EXPECT_EQ(MusicGetCurrentSong(), -1);
    EXPECT_FALSE(Mixer().m_bSoundOn);
    EXPECT_EQ(App().m_nSavedSong, 0);
    Fake().ClearCalls();
    ASSERT_TRUE(App().StartSound());
    EXPECT_TRUE(Mixer().m_bSoundOn);
    EXPECT_EQ(Mixer().m_nCurrentSong, 0);
    EXPECT_EQ(MusicGetCurrentSong(), 0);
    EAX_REVERBPROPERTIES reverb = {};
    ASSERT_TRUE(Fake().ListenerReverb(&reverb));
    EXPECT_EQ(reverb.environment, 5u);
    EXPECT_EQ(reverb.fVolume, 0.5f);
    EXPECT_EQ(reverb.fDecayTime_sec, 2.309f);
    EXPECT_EQ(reverb.fDamping, 0.888f);

    // A preset clears what the application would save.
    ASSERT_TRUE(Mixer().SetPreset(3));
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(Mixer().m_dwEnvironment[i], 0u) << i;
    }
    EXPECT_EQ(Mixer().m_bA3DActive, 0);
}

// ---------------------------------------------------------------------------------------------
// Loopback

// A 2 s mono 1 kHz WAVC on a 50 % channel: −1,500 mB on both channels, at 997.7 Hz (22,050 Hz
// plays at 22,000); silent 64 frames after Stop.
TEST_F(CSoundMixerTest, LoopbackPlaysAWavcAtTheChannelVolume)
{
    AddWavc("TONE", 1, 22050, PcmTone(44100, 1, 1000.0, 22050, 16384));
    m_bLoopback = TRUE;
    Start();
    Mixer().GetChannel(0)->SetVolume(50);
    CSound sound(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(sound.Play(FALSE));
    const AlFrames frames = AlRender(44100);
    ASSERT_EQ(frames.Frames(), 44100u);
    for (int nChannel = 0; nChannel < 2; nChannel++) {
        EXPECT_NEAR(frames.Rms(nChannel, 2048), 0.0629, 0.0629 * 0.02) << nChannel;
        EXPECT_NEAR(static_cast<double>(frames.PositiveZeroCrossings(nChannel)), 1995.0, 3.0) << nChannel;
    }
    // Started again, then stopped.
    ASSERT_TRUE(sound.Play(TRUE));
    AlRender(2048);
    ASSERT_TRUE(sound.Stop());
    const AlFrames after = AlRender(1024);
    for (int nChannel = 0; nChannel < 2; nChannel++) {
        EXPECT_EQ(after.FirstNotEqual(nChannel, 0.0f, 64), after.Frames()) << nChannel;
    }
}

// With 3D on, a sound to the listener's right is heard on the right only, at half the level at
// twice the minimum distance; with 3D off the same sound is panned (25: left 0.2371 of right)
// at full distance factor.
TEST_F(CSoundMixerTest, LoopbackPositionsAndPans)
{
    AddWave("TONE", 1, 22050, PcmTone(22050, 1, 1000.0, 22050, 16384));
    m_bLoopback = TRUE;
    Start();
    ASSERT_NE(Mixer().m_dwEnvironmentFlags & CSOUNDENVIRONMENT_LISTENER_REVERB, 0u)
        << Mixer().m_cSoundEnvironment.m_dwFlags << " " << (Mixer().m_pListener != nullptr);
    Mixer().SetPanScale(1024);
    Mixer().SetListenerPosition(1000, 1000, 0);
    int nArea = 0;
    auto Measure = [&](INT nX, double* pdLeft, double* pdRight, CSound** ppSound) {
        CSound* pSound = new CSound(CResRef("TONE"), 768, 0, FALSE, 100);
        pSound->SetChannel(0, &nArea);
        EXPECT_TRUE(pSound->PlayAt(nX, 1000, 0, FALSE));
        const AlFrames frames = AlRender(11025);
        *pdLeft = frames.Rms(0, 2048);
        *pdRight = frames.Rms(1, 2048);
        *ppSound = pSound;
    };
    App().m_nSoundEnvironment = 1;
    App().m_bCheckSoundEnvironment = TRUE;
    double dLeft128 = 0, dRight128 = 0, dLeft256 = 0, dRight256 = 0;
    CSound* pNear = nullptr;
    Measure(1128, &dLeft128, &dRight128, &pNear);
    EXPECT_TRUE(pNear->m_b3DBuffer);
    delete pNear;
    AlRender(2048);
    CSound* pFar = nullptr;
    Measure(1256, &dLeft256, &dRight256, &pFar);
    delete pFar;
    AlRender(2048);
    EXPECT_GT(dRight128, 0.1);
    EXPECT_LT(dLeft128, dRight128 * 1e-3);
    EXPECT_LT(dLeft256, dRight256 * 1e-3);
    EXPECT_NEAR(dRight256 / dRight128, 0.5, 0.5 * 0.02);

    App().m_nSoundEnvironment = 0;
    double dLeft = 0, dRight = 0;
    CSound* pPanned = nullptr;
    Measure(1256, &dLeft, &dRight, &pPanned);
    EXPECT_FALSE(pPanned->m_b3DBuffer);
    EXPECT_EQ(pPanned->GetPan(), 25);
    EXPECT_EQ(pPanned->m_nRangeVolume, 100);
    EXPECT_NEAR(dLeft / dRight, 0.2371, 0.2371 * 0.005);
    EXPECT_NEAR(dRight, 0.35355, 0.35355 * 0.01); // the louder side keeps its level
    delete pPanned;
}

// A fire-and-forget sound destroyed while it plays is heard to its end.
TEST_F(CSoundMixerTest, LoopbackFireAndForgetPlaysOut)
{
    AddWave("TONE", 1, 22050, PcmTone(11000, 1, 1000.0, 22050, 16384));
    m_bLoopback = TRUE;
    Start();
    CSound* pSound = new CSound(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(pSound->SetFireForget(TRUE));
    ASSERT_TRUE(pSound->Play(FALSE));
    AlRender(1000);
    delete pSound;
    const AlFrames frames = AlRender(12000);
    // Still sounding until the end of its 11,000 frames (at 22,000 Hz: 11,025), then silent.
    EXPECT_NEAR(frames.Rms(0, 1000, 8000), 0.35355, 0.35355 * 0.01);
    EXPECT_EQ(frames.FirstNotEqual(0, 0.0f, 10300), frames.Frames());
    ASSERT_EQ(PlayingCount(), 1);
    Mixer().UpdateSoundList();
    EXPECT_EQ(PlayingCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Threads

// 3 s on the null back-end: the game-loop thread updates the music and changes songs every
// 33 ms, with 10 ms fades that end on the timer thread; the main thread plays and destroys
// fire-and-forget interface sounds; the layer's feeder runs. Nothing may race (ThreadSanitizer),
// crash or leak, and the mixer ends in order.
TEST_F(CSoundMixerMusicTest, ConcurrentMusicAndSoundsOnTheNullDevice)
{
    SoundLibTestUseManualFadeTimer(FALSE);
    AddMono("CLICK", 22050, 2205);
    Start(FALSE);
    // Not the fake: DirectSoundCreate opens OpenAL Soft's null back-end.
    PlResetDSoundTestHooks();
    App().m_fnLoadSongList = [this](CTestTessel& app) {
        MusicSetFileCallbacks(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
        app.cSoundMixer.SetMusicDirectory("music");
        app.cSoundMixer.LoadSongList(static_cast<INT>(m_aSongs.size()), m_aSongs.data());
    };
    ASSERT_TRUE(Mixer().Initialize(App().GetWnd(), 8, CHANNELS));
    ASSERT_TRUE(Mixer().m_bMusicReady);

    std::atomic<BOOL> bStop { FALSE };
    std::atomic<int> nSongChanges { 0 };
    std::thread gameLoop([&] {
        int nSong = 0;
        while (!bStop) {
            Mixer().UpdateMusic();
            Mixer().StartSong(nSong, 7, (nSong & 1) != 0);
            nSong = (nSong + 2) % 4; // CALM and FINALE
            nSongChanges++;
            Sleep(33);
        }
    });
    const DWORD dwStart = GetTickCount();
    int nSounds = 0;
    while (GetTickCount() - dwStart < 3000) {
        CSound* pSound = new CSound(CResRef("CLICK"), 0, 0, FALSE, 100);
        pSound->SetChannel(nSounds % CHANNELS, nullptr);
        pSound->SetFireForget(TRUE);
        pSound->Play(FALSE);
        Mixer().UpdateSoundList();
        delete pSound;
        nSounds++;
        Sleep(5);
    }
    bStop = TRUE;
    gameLoop.join();
    EXPECT_GT(nSongChanges.load(), 0);
    EXPECT_GT(nSounds, 0);
    EXPECT_LE(PlayingCount(), 8);
    Mixer().CleanUp();
    EXPECT_EQ(PlayingCount(), 0);
    EXPECT_FALSE(Mixer().m_bMusicReady);
}

} // namespace
