// Tests of the creatures' sequence sounds: the random pick, when Play plays (once per pick, by
// key) on the creature's voice channel, and the sound it leaves playing in the mixer on the fake
// device.
#include "CSequenceSoundList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CDimmFixture.h"
#include "CGameSprite.h"
#include "CPlayingSound.h"
#include "CSoundMixer.h"
#include "CTestTessel.h"
#include "CWaveWriter.h"
#include "FakeDirectSound.h"
#include "RandSeed.h"
#include "TempDir.h"
#include "stream/CWriteStream.h"
#include "win32/Random.h"

namespace {

class CSequenceSoundListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
        // Four entries with keys 10, 11, 12, 13.
        for (int i = 0; i < 4; i++) {
            m_list.AddSound(CResRef(("SEQSND" + std::to_string(i)).c_str()), 10 + i);
        }
    }
    void TearDown() override
    {
        m_pApp.reset();
        CTestTessel::ResetProcessState();
    }

    // Picks with the next rand() answering nRand; the index of the entry picked (-1: none).
    int PickWith(CSequenceSoundList& list, int nRand)
    {
        srand(RandSeedFor(nRand));
        list.PickRandom();
        int nIndex = 0;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr; nIndex++) {
            if (list.GetNext(pos) == list.m_pPicked) {
                return nIndex;
            }
        }
        return -1;
    }

    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
    CSequenceSoundList m_list;
};

// k = rand() × count / 32768.
TEST_F(CSequenceSoundListTest, PickRandomScalesTheDrawToTheEntries)
{
    const struct {
        int nRand;
        int nIndex;
    } cases[]
        = { { 16384, 2 }, { 0, 0 }, { 32767, 3 }, { 8191, 0 }, { 8192, 1 }, { 24575, 2 }, { 24576, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nRand);
        EXPECT_EQ(PickWith(m_list, c.nRand), c.nIndex);
    }
    CSequenceSoundList empty;
    EXPECT_EQ(PickWith(empty, 16384), -1);
    EXPECT_EQ(empty.m_pPicked, nullptr);
}

// Play answers TRUE once an entry is picked and its key (or -1) is given, and TRUE without
// playing again until the next pick, whatever key is given then; it keeps the creature's voice
// channel (party position + 7, else 13).
TEST_F(CSequenceSoundListTest, PlayPlaysThePickOnceByKey)
{
    CGameSprite sprite;
    sprite.m_nPartyPosition = 2;
    sprite.m_pos = CPoint(400, 300);

    EXPECT_FALSE(m_list.Play(-1, &sprite)) << "nothing picked";
    EXPECT_FALSE(m_list.m_bPlayed);

    ASSERT_EQ(PickWith(m_list, 16384), 2); // key 12
    EXPECT_FALSE(m_list.Play(11, &sprite));
    EXPECT_FALSE(m_list.m_bPlayed);
    EXPECT_TRUE(m_list.Play(12, &sprite));
    EXPECT_TRUE(m_list.m_bPlayed);
    EXPECT_EQ(m_list.m_nChannel, 9);
    EXPECT_TRUE(m_list.Play(11, &sprite)) << "the played check comes first";
    EXPECT_TRUE(m_list.Play(-1, &sprite));

    ASSERT_EQ(PickWith(m_list, 0), 0); // key 10
    EXPECT_FALSE(m_list.m_bPlayed);
    EXPECT_FALSE(m_list.Play(12, &sprite));
    sprite.m_nPartyPosition = -1;
    EXPECT_TRUE(m_list.Play(-1, &sprite));
    EXPECT_EQ(m_list.m_nChannel, 13);
}

// The list owns its entries: clearing and destroying free them (the leak checker watches).
TEST_F(CSequenceSoundListTest, EntriesAreFreedWithTheList)
{
    auto pList = std::make_unique<CSequenceSoundList>();
    for (int i = 0; i < 25; i++) {
        pList->AddSound(CResRef("X"), i);
    }
    pList->PickRandom();
    pList->ClearAll();
    EXPECT_EQ(pList->GetCount(), 0);
    EXPECT_EQ(pList->m_pPicked, nullptr);
    pList->AddSound(CResRef("Y"), 1);
    pList.reset();
}

// ---- the sound played -----------------------------------------------------------------------------

// An application whose override folder holds SEQSND.WAV (0.1 s of 16-bit mono at 22,050 Hz),
// with the mixer set up on the fake device (8 sounds, 21 channels), pan scale 1024, area A shown
// and the listener at (1000, 1000).
class CSequenceSoundPlayTest : public CDimmFixture {
protected:
    void BeforeStart() override
    {
        const std::vector<BYTE> abSamples(4410, 0x10);
        CWriteStream out;
        std::string sError;
        ASSERT_TRUE(CWaveWriter::WritePcm(
            1, 22050, 16, abSamples.data(), static_cast<DWORD>(abSamples.size()), out, sError))
            << sError;
        ASSERT_TRUE(
            WriteFile("hd0:\\override\\SEQSND.WAV", std::vector<BYTE>(out.Data(), out.Data() + out.Size())));
    }
    void SetUp() override
    {
        CDimmFixture::SetUp();
        m_pFake = std::make_unique<FakeDirectSound>();
        m_pFake->Install();
        ASSERT_TRUE(Mixer().Initialize(Tessel().GetWnd(), 8, 21));
        Mixer().SetPanScale(1024);
        Mixer().SetCurrentArea(&m_nAreaA);
        Mixer().SetListenerPosition(1000, 1000, 0);
    }
    void TearDown() override
    {
        if (m_pTessel != nullptr) {
            Mixer().CleanUp();
        }
        CDimmFixture::TearDown();
        m_pFake.reset();
    }

    CSoundMixer& Mixer() { return Tessel().cSoundMixer; }
    // The mixer's playing entries, newest first.
    std::vector<CPlayingSound*> Playing()
    {
        std::vector<CPlayingSound*> apEntries;
        for (POSITION pos = Mixer().m_lPlaying.GetHeadPosition(); pos != nullptr;) {
            apEntries.push_back(static_cast<CPlayingSound*>(Mixer().m_lPlaying.GetNext(pos)));
        }
        return apEntries;
    }
    static CGameArea* Area(int& nArea) { return reinterpret_cast<CGameArea*>(&nArea); }

    std::unique_ptr<FakeDirectSound> m_pFake;
    int m_nAreaA = 0;
    int m_nAreaB = 0;
};

// rand() after srand(nSeed), nDraws times: the last value.
int RandAfter(unsigned int nSeed, int nDraws)
{
    uint32_t n = nSeed;
    int nValue = 0;
    for (int i = 0; i < nDraws; i++) {
        n = n * 214013u + 2531011u;
        nValue = static_cast<int>((n >> 16) & 0x7FFF);
    }
    return nValue;
}

// One play leaves one sound of the creature's area playing on its voice channel after the list's
// own sound object is gone: a plain buffer (the 3D switch is off) panned and attenuated for the
// creature's position, its volume varied by 20 % and its pitch by 5 units of 500 Hz by the two
// draws that follow; not looping. A creature of an area not shown plays nothing.
TEST_F(CSequenceSoundPlayTest, PlayLeavesOneFireAndForgetSoundAtTheCreature)
{
    const struct {
        INT nPartyPosition;
        INT nChannel;
        int nVolumeRand;
    } cases[] = { { 2, 9, 0 }, { -1, 13, 16384 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nChannel);
        CSequenceSoundList list;
        list.AddSound(CResRef("SEQSND"), 7);
        list.PickRandom();

        CGameSprite sprite;
        sprite.m_nPartyPosition = c.nPartyPosition;
        sprite.m_pArea = Area(m_nAreaA);
        sprite.m_pos = CPoint(1512, 1256);
        const UINT nBuffersBefore = m_pFake->BufferCount();
        const unsigned int nSeed = RandSeedFor(c.nVolumeRand);
        srand(nSeed);
        EXPECT_TRUE(list.Play(7, &sprite));
        EXPECT_EQ(list.m_nChannel, c.nChannel);

        // Volume 100 - 20 + (r1 x 40 >> 15); frequency 500 x (44 + 5 x ((r2 x 100 >> 15) - 50) / 50).
        const int nVolume = 80 + ((c.nVolumeRand * 40) >> 15);
        const int nPitchRand = RandAfter(nSeed, 2);
        const int nUnits = 44 + 5 * (((nPitchRand * 100) >> 15) - 50) / 50;
        // Distance: d² = 512² + 256² = 327,680 with radius 768: (589,824 - 327,680) x 100 /
        // (589,824 - 147,456) = 59 %. Pan (1512 - 1000) x 100 / 1024 = 50, the buffer 2,500.
        const LONG lVolume = 100 * nVolume / 100 * 59 / 100 * 30 - 3000;

        ASSERT_EQ(m_pFake->BufferCount(), nBuffersBefore + 1) << m_pFake->Log();
        const int nBuffer = m_pFake->LastBufferWith(DSBCAPS_CTRLPAN);
        ASSERT_NE(nBuffer, 0);
        const FakeDSoundBufferInfo info = m_pFake->Buffer(nBuffer);
        EXPECT_EQ(info.dwFlags & DSBCAPS_CTRL3D, 0u);
        EXPECT_EQ(info.lVolume, lVolume);
        EXPECT_EQ(info.lPan, 2500);
        EXPECT_EQ(info.dwFrequency, static_cast<DWORD>(500 * nUnits));
        EXPECT_TRUE(info.bPlaying);
        EXPECT_FALSE(info.bLooping);
        EXPECT_GT(info.nRefs, 0u) << "the mixer's entry holds the buffer";

        const std::vector<CPlayingSound*> apEntries = Playing();
        ASSERT_EQ(apEntries.size(), 1u);
        EXPECT_EQ(apEntries[0]->m_pSound, nullptr) << "handed over when the list's sound went";
        EXPECT_EQ(apEntries[0]->m_nChannel, c.nChannel);
        EXPECT_EQ(m_pFake->NumberOf(apEntries[0]->GetBuffer()), nBuffer);

        // Played: nothing more until the next pick.
        EXPECT_TRUE(list.Play(7, &sprite));
        EXPECT_EQ(m_pFake->BufferCount(), nBuffersBefore + 1);

        // The sound ends; the next list update frees its buffer.
        m_pFake->SetPlaying(nBuffer, FALSE);
        Mixer().UpdateSoundList();
        EXPECT_TRUE(Playing().empty());
        EXPECT_EQ(m_pFake->Buffer(nBuffer).nRefs, 0u);

        // A creature of an area that is not shown: Play answers TRUE, nothing sounds.
        list.PickRandom();
        sprite.m_pArea = Area(m_nAreaB);
        EXPECT_TRUE(list.Play(-1, &sprite));
        EXPECT_EQ(m_pFake->BufferCount(), nBuffersBefore + 1);
        EXPECT_TRUE(Playing().empty());
        // The area is only a sound key here: the creature must not leave it when it goes.
        sprite.m_pArea = nullptr;
    }
}

} // namespace
