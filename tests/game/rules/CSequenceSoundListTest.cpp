// Tests of the creatures' sequence sounds: the random pick, and when Play plays (once per pick,
// by key) on the creature's voice channel.
#include "CSequenceSoundList.h"

#include <gtest/gtest.h>

#include <memory>

#include "CGameSprite.h"
#include "CTestTessel.h"
#include "RandSeed.h"
#include "TempDir.h"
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
    } cases[] = { { 16384, 2 }, { 0, 0 }, { 32767, 3 }, { 8191, 0 }, { 8192, 1 }, { 24575, 2 }, { 24576, 3 } };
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

} // namespace
