// The music steps of the area tick: battle music, day and night songs, the leader's death and the
// battle countdown.
#include <gtest/gtest.h>

#include "AreaPointerFixture.h"
#include "SoundMixerTestHooks.h"
#include "VisibleAreaSlot.h"

namespace {

using GameAreaTickMusicStrings = std::vector<std::string>;

class CGameAreaTickMusicTest : public AreaPointerFixture {
protected:
    void SetUp() override
    {
        AreaPointerFixture::SetUp();
        s_aMixerCalls.clear();
        SoundMixerTestSetRecorder([](const char* szCall) { s_aMixerCalls.push_back(szCall); });
        // A song plays, the area's song has started and no delay or battle is pending.
        g_pTessel->cSoundMixer.m_nCurrentSong = 5;
        m_pArea->m_nSongDelay = 0;
        m_pArea->m_bSongStarted = TRUE;
        m_pArea->m_nBattleCountdown = -45;
        m_pGame->m_worldTime.m_active = TRUE;
    }
    void TearDown() override
    {
        SoundMixerTestSetRecorder(nullptr);
        g_pTessel->cSoundMixer.m_nCurrentSong = -1;
        AreaPointerFixture::TearDown();
    }
    // The songs the area asked the mixer for (the area is the visible one; its song table is
    // empty, so every kind answers song -1).
    static GameAreaTickMusicStrings SongCalls()
    {
        GameAreaTickMusicStrings a;
        for (const std::string& s : s_aMixerCalls) {
            if (s.rfind("CSoundMixer::StartSong", 0) == 0) {
                a.push_back(s);
            }
        }
        return a;
    }
    static void ClearCalls()
    {
        CTestCallLog::Clear();
        s_aMixerCalls.clear();
    }

    inline static GameAreaTickMusicStrings s_aMixerCalls;
};

TEST_F(CGameAreaTickMusicTest, DayAndNightSongsSwitchAfterAFadeAndSixHundredTicks)
{
    struct Case {
        DWORD nTime;
        SHORT nTypeBefore;
        bool bSwitch;
        SHORT nTypeAfter;
    } aCases[] = {
        { 94499, 1, true, 0 },
        { 94500, 1, false, 1 },
        { 98999, 1, false, 1 },
        { 99000, 0, true, 1 },
        { 26999 + 108000, 0, true, 1 },
        { 27000, 0, false, 0 },
        { 31499, 0, false, 0 },
        { 31500, 1, true, 0 },
        { 50000, 0, false, 0 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nTime << " type " << c.nTypeBefore);
        ClearCalls();
        m_pGame->m_worldTime.m_gameTime = c.nTime;
        m_pArea->m_nSongType = c.nTypeBefore;
        m_pArea->m_nSongDelay = 0;
        m_pArea->m_bSongStarted = TRUE;
        m_pArea->AIUpdateMusic();
        EXPECT_EQ(m_pArea->m_nSongType, c.nTypeAfter);
        if (c.bSwitch) {
            EXPECT_EQ(SongCalls(), GameAreaTickMusicStrings({ "CSoundMixer::StartSong(-1, 6, 0)" }));
            EXPECT_EQ(m_pArea->m_nSongDelay, 600);
            EXPECT_FALSE(m_pArea->m_bSongStarted);
        } else {
            EXPECT_TRUE(SongCalls().empty());
            EXPECT_EQ(m_pArea->m_nSongDelay, 0);
        }
    }
    // 600 ticks later the new song starts.
    m_pGame->m_worldTime.m_gameTime = 50000;
    m_pArea->m_nSongType = 1;
    m_pArea->AIUpdateMusic();
    ClearCalls();
    for (int i = 0; i < 599; i++) {
        m_pArea->AIUpdateMusic();
    }
    EXPECT_TRUE(SongCalls().empty());
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(SongCalls(), GameAreaTickMusicStrings({ "CSoundMixer::StartSong(-1, 3, 0)" }));
    EXPECT_TRUE(m_pArea->m_bSongStarted);
}

TEST_F(CGameAreaTickMusicTest, BattleMusicStartsAndEndsWithTheCountdown)
{
    m_pGame->m_worldTime.m_gameTime = 50000;
    m_pArea->m_nSongType = 0;
    m_pArea->m_nBattleCountdown = 3;
    ClearCalls();
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(SongCalls(), GameAreaTickMusicStrings({ "CSoundMixer::StartSong(-1, 3, 1)" }));
    EXPECT_EQ(m_pArea->m_nBattleCountdown, 2);
    EXPECT_EQ(m_pArea->m_nSongType, 3);
    ClearCalls();
    m_pArea->AIUpdateMusic();
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(SongCalls(), GameAreaTickMusicStrings({ "CSoundMixer::StartSong(-1, 2, 0)" }));
    // The countdown runs down to -45 and no further; a stopped clock holds it.
    for (int i = 0; i < 100; i++) {
        m_pArea->AIUpdateMusic();
    }
    EXPECT_EQ(m_pArea->m_nBattleCountdown, -45);
    m_pArea->m_nBattleCountdown = 10;
    m_pArea->m_nSongType = 3;
    m_pGame->m_worldTime.m_active = FALSE;
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(m_pArea->m_nBattleCountdown, 10);
    // The tick's battle request while the game fights.
    ClearCalls();
    m_pGame->m_nCombatCounter = 1;
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(SongCalls(), GameAreaTickMusicStrings({ "CSoundMixer::StartSong(-1, 2, 1)" }));
}

TEST_F(CGameAreaTickMusicTest, ADeadLeaderStopsTheMusicAndTheBattleCountdown)
{
    CPointerCreature* pLeader = AddCreature(CRect(0, 0, 10, 10));
    m_pGame->m_nCharacters = 1;
    m_pGame->m_characterPortraits[0] = pLeader->GetId();
    pLeader->m_derivedStats.m_generalState = CDerivedStats::STATE_DEAD;
    m_pArea->m_nBattleCountdown = 10;
    m_pArea->m_nCombatCountdown = 3;
    m_pArea->m_nSongType = 0;
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(s_aMixerCalls, GameAreaTickMusicStrings({ "CSoundMixer::StartSong(-1, 5, 0)" }));
    EXPECT_EQ(m_pArea->m_nBattleCountdown, 10);
    EXPECT_EQ(m_pArea->m_nCombatCountdown, 2);
    // Nothing but that stop: no area song is asked for.
    EXPECT_EQ(SongCalls().size(), 1u);
    // Alive again: the battle countdown runs.
    pLeader->m_derivedStats.m_generalState = 0;
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(m_pArea->m_nBattleCountdown, 9);
}

TEST_F(CGameAreaTickMusicTest, HiddenAreasOnlyCountDownAndSilenceForgetsTheSong)
{
    ShowArea(*m_pGame, nullptr);
    m_pArea->m_nBattleCountdown = 1;
    m_pArea->m_nSongDelay = 5;
    m_pArea->AIUpdateMusic();
    m_pArea->AIUpdateMusic();
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(m_pArea->m_nBattleCountdown, -1);
    EXPECT_EQ(m_pArea->m_nSongDelay, 5);
    // Visible again with nothing playing: the song kind is forgotten (the world screen keeps no
    // area song).
    ShowArea(*m_pGame, m_pArea.get());
    m_pArea->m_nSongDelay = 0;
    m_pArea->m_nSongType = 0;
    g_pTessel->cSoundMixer.m_nCurrentSong = -1;
    m_pArea->AIUpdateMusic();
    EXPECT_EQ(m_pArea->m_nSongType, -1);
    // A song that never started fades the music out when there is none.
    m_pArea->m_bSongStarted = FALSE;
    m_pArea->AIUpdateMusic();
    EXPECT_TRUE(m_pArea->m_bSongStarted);
    EXPECT_EQ(s_aMixerCalls, GameAreaTickMusicStrings({ "CSoundMixer::StartSong(-1, 3, 0)" }));
}

} // namespace
