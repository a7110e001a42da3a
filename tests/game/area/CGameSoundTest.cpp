// Ambient sounds: the corrections of the record and their write-back, the schedule's rotation and
// special values, the loop by the hour, periodic plays in turn, the low-memory option and
// switching, and records from data that would not play (no sound, more than ten, huge waits).
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSound.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"

namespace {

// Exactly eight characters, because Record copies eight bytes into each name slot and leaves no
// room for a terminator.
constexpr const char* WAVE = "ZZAMBWAV";
constexpr DWORD NOON = 4500 * 12;

// Builds a record that is switched on and may play at any hour. Interval and deviation stay 0 from
// the zeroed struct, so a periodic sound made from it is due at each check unless a row changes
// them.
CAreaFileSound Record(WORD nSounds, DWORD dwFlags)
{
    CAreaFileSound r {};
    memcpy(r.m_scriptName, "ZZAMBIENT", 9);
    r.m_posX = 100;
    r.m_posY = 80;
    r.m_range = 300;
    r.m_volume = 80;
    // Fills every slot whatever nSounds says, so a row can raise the count afterwards and still
    // find a name there.
    for (auto& name : r.m_sounds) {
        memcpy(name, WAVE, 8);
    }
    r.m_soundObjectNum = nSounds;
    r.m_schedule = 0xFFFFFF;
    r.m_dwFlags = dwFlags | CGameSound::FLAG_ON;
    return r;
}

class CGameSoundTest : public ::testing::Test {
protected:
    // One bed serves the whole suite, so options, clock and battle countdown outlive a test and
    // Reset has to put them back.
    static void SetUpTestSuite()
    {
        s_pBed = new CreatureTestBed();
        s_pBed->Set().Record(WAVE, "WAV", CreatureTestBed::SilentWave());
        s_pBed->Build();
        s_pBed->SetClock(FALSE);
    }
    static void TearDownTestSuite()
    {
        delete s_pBed;
        s_pBed = nullptr;
    }
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        // The sounds live in the shared area, so they must be taken out before the next test.
        // Googletest makes a new fixture object per test, so m_aMade starts empty each time.
        for (CGameSound* p : m_aMade) {
            p->RemoveFromArea();
        }
    }
    // Touches only the shared bed, so it can also be called in the middle of a test to drop one
    // option before new sounds are made.
    static void Reset()
    {
        CGameOptions& o = s_pBed->Game().m_cOptions;
        o.m_bLowMemSounds1 = 0;
        o.m_bLowMemSounds2 = 0;
        o.m_bDisablePlacedSoundsDuringCombat = 0;
        s_pBed->Area().m_nBattleCountdown = 0;
        s_pBed->Game().m_worldTime.m_gameTime = NOON;
    }
    CGameSound* Make(const CAreaFileSound& r)
    {
        CGameSound* p = new CGameSound(&s_pBed->Area(), &r);
        EXPECT_NE(p->GetId(), CGameObjectArray::INVALID_INDEX);
        m_aMade.push_back(p);
        return p;
    }
    // Marshal hands back a record that the caller owns; this copies it out and frees it, so checks
    // can compare plain values.
    static CAreaFileSound Marshalled(const CGameSound& s)
    {
        CAreaFileSound* p = nullptr;
        s.Marshal(&p);
        const CAreaFileSound r = *p;
        delete p;
        return r;
    }
    // One check that passes the base rule.
    static void Check(CGameSound& s) { s.IsProcessed(TRUE, static_cast<DWORD>(s.GetId())); }

    static CreatureTestBed* s_pBed;
    std::vector<CGameSound*> m_aMade;
};

CreatureTestBed* CGameSoundTest::s_pBed = nullptr;

TEST_F(CGameSoundTest, RecordCorrectionsAndPlays)
{
    const struct {
        const char* szWhat;
        std::function<void(CAreaFileSound&)> edit;
        std::function<void(CGameSound&)> check;
    } rows[] = {
        { "volume 150 is held and written back as 100", [](CAreaFileSound& r) { r.m_volume = 150; },
            [](CGameSound& s) {
                EXPECT_EQ(s.m_soundObject.m_volume, 100);
                EXPECT_EQ(Marshalled(s).m_volume, 100);
            } },
        { "interval 10, deviation 8: deviation 5 and waits of 75 to 225 checks",
            [](CAreaFileSound& r) {
                r.m_interval = 10;
                r.m_deviation = 8;
            },
            [](CGameSound& s) {
                // Deviation is held to half the interval: 10 / 2 = 5. At 15 checks a second the
                // waits run from (10 - 5) * 15 = 75 to (10 + 5) * 15 = 225, and 200 seeds sample
                // that range.
                EXPECT_EQ(Marshalled(s).m_deviation, 5u);
                for (unsigned n = 0; n < 200; n++) {
                    srand(n);
                    const DWORD nWait = CGameSound::NextWait(10, 5);
                    EXPECT_GE(nWait, 75u);
                    EXPECT_LE(nWait, 225u);
                }
            } },
        { "the loop flag with two sounds: periodic, written back without it",
            [](CAreaFileSound& r) {
                r.m_soundObjectNum = 2;
                r.m_dwFlags |= CGameSound::FLAG_LOOP;
            },
            [](CGameSound& s) {
                EXPECT_EQ(Marshalled(s).m_dwFlags & CGameSound::FLAG_LOOP, 0u);
                Check(s);
                EXPECT_EQ(s.m_nPeriodicPlays, 1u);
                EXPECT_FALSE(s.m_bPlaying);
            } },
        { "three sounds in turn: 1, 2, 0, 1, 2", [](CAreaFileSound& r) { r.m_soundObjectNum = 3; },
            [](CGameSound& s) {
                // The turn moves on before the play: from 0 to 1, then 2, then (2 + 1) % 3 = 0. So
                // the first sound played is number 1, and with a count of one it is (0 + 1) % 1 =
                // 0.
                for (INT n : { 1, 2, 0, 1, 2 }) {
                    Check(s);
                    EXPECT_EQ(s.m_nLastPlayed, n);
                }
                EXPECT_EQ(s.m_nPeriodicPlays, 5u);
            } },
        { "one periodic sound always plays sound 0", [](CAreaFileSound& r) { r.m_soundObjectNum = 1; },
            [](CGameSound& s) {
                for (int n = 0; n < 3; n++) {
                    Check(s);
                    EXPECT_EQ(s.m_nLastPlayed, 0);
                }
            } },
        { "a wait of 2 checks plays on every third check", [](CAreaFileSound& r) { r.m_soundObjectNum = 1; },
            [](CGameSound& s) {
                // The counter goes from 0 to 2 over the first two checks, and the third finds the
                // wait reached and plays. aPlays holds running totals, not plays per check.
                s.m_nNextPlay = 2;
                s.m_nPlayCounter = 0;
                s.m_soundObject.m_interval = 0;
                const DWORD aPlays[] = { 0, 0, 1 };
                for (DWORD nPlays : aPlays) {
                    Check(s);
                    EXPECT_EQ(s.m_nPeriodicPlays, nPlays);
                }
            } },
        { "no sound in use: kept, written back, never plays",
            [](CAreaFileSound& r) { r.m_soundObjectNum = 0; },
            [](CGameSound& s) {
                for (int n = 0; n < 5; n++) {
                    Check(s);
                }
                EXPECT_EQ(s.m_nPeriodicPlays, 0u);
                EXPECT_EQ(Marshalled(s).m_soundObjectNum, 0);
            } },
        { "twelve sounds play as ten and are written back as twelve",
            [](CAreaFileSound& r) { r.m_soundObjectNum = 12; },
            [](CGameSound& s) {
                // The turn runs over ten slots: check 9 plays 9, check 10 plays 10 % 10 = 0, and
                // check 12 plays 2. The count is limited for playing only, so the record keeps its
                // 12.
                for (INT n = 1; n <= 12; n++) {
                    Check(s);
                    EXPECT_EQ(s.m_nLastPlayed, n % 10);
                }
                EXPECT_EQ(Marshalled(s).m_soundObjectNum, 12);
            } },
        { "an interval of 4,000,000,000 seconds waits the longest a DWORD holds",
            [](CAreaFileSound& r) { r.m_interval = 4000000000u; },
            [](CGameSound& s) {
                // 4,000,000,000 * 15 is 60,000,000,000, past the 4,294,967,295 a DWORD holds, so
                // the wait is clamped; wrapping would give a shorter one.
                EXPECT_EQ(s.m_nNextPlay, 0xFFFFFFFFu);
                Check(s);
                EXPECT_EQ(s.m_nPeriodicPlays, 0u);
            } },
        { "off: no plays", [](CAreaFileSound& r) { r.m_dwFlags &= ~CGameSound::FLAG_ON; },
            [](CGameSound& s) {
                Check(s);
                EXPECT_EQ(s.m_nPeriodicPlays, 0u);
            } },
        { "the stored fields and unknown flags are written back",
            [](CAreaFileSound& r) {
                r.m_stored26 = 0x2626;
                r.m_stored82 = 0x8282;
                r.m_stored94[63] = 0x94;
                r.m_dwFlags |= 0x40000020;
            },
            [](CGameSound& s) {
                const CAreaFileSound r = Marshalled(s);
                EXPECT_EQ(r.m_stored26, 0x2626);
                EXPECT_EQ(r.m_stored82, 0x8282);
                EXPECT_EQ(r.m_stored94[63], 0x94);
                EXPECT_EQ(r.m_dwFlags & 0x40000020u, 0x40000020u);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        CAreaFileSound r = Record(1, 0);
        row.edit(r);
        row.check(*Make(r));
    }
}

TEST_F(CGameSoundTest, Schedule)
{
    // Normally bit n moves to bit n + 1, and bit 23 also sets bit 0. The first and fourth rows are
    // exceptions: shifting 0x0001FFE0 would give bits 6 to 17, but the result covers bits 7 to 21,
    // and 0xFFFE001F maps to the exact complement.
    const struct {
        DWORD nSchedule;
        DWORD nTested;
    } rotations[] = {
        { 0x0001FFE0, 0x003FFF80 }, // bits 5 to 16: hour indexes 7 to 21
        { 0x000001, 0x000002 }, // bit 0: hour index 1 only
        { 0x800000, 0x1000001 }, // bit 23 also moves to bit 0; higher bits stay
        { 0xFFFE001F, 0xFFC0007F },
        { 0xFFFFFF, 0x1FFFFFF },
    };
    for (const auto& r : rotations) {
        EXPECT_EQ(CGameSound::RotateSchedule(r.nSchedule), r.nTested) << std::hex << r.nSchedule;
    }
    // Time is rounded to the nearest hour of 4500 ticks: 2249 + 2250 = 4499 is still hour 0, 2250
    // + 2250 = 4500 is hour 1, and a day's last 2250 ticks belong to hour 0 again. Taking the
    // remainder first keeps the largest DWORD from overflowing: 4294967295 % 108000 = 23295, and
    // (23295 + 2250) / 4500 = 5.
    const struct {
        DWORD nTime;
        DWORD nHour;
    } hours[] = { { 0, 0 }, { 2249, 0 }, { 2250, 1 }, { 108000 - 2250, 0 }, { 108000 * 3 + 4500 * 7, 7 },
        { 0xFFFFFFFF, ((0xFFFFFFFFu % 108000) + 2250) / 4500 } };
    for (const auto& h : hours) {
        EXPECT_EQ(CGameSound::HourIndex(h.nTime), h.nHour) << h.nTime;
    }
}

TEST_F(CGameSoundTest, LoopByTheHourSwitchingAndLowMemory)
{
    CAreaFileSound loop = Record(1, CGameSound::FLAG_LOOP);
    loop.m_schedule = 0x000001; // hour index 1 only
    CGameSound& s = *Make(loop);
    // The wave is already loaded here, although noon is outside the loop's schedule.
    EXPECT_EQ(s.m_sound.m_cResRef.GetResRef(), CResRef(WAVE));
    EXPECT_TRUE(s.m_sound.m_bLooping);
    // Each step starts from the state the one before it left, so their order is part of the test.
    const struct {
        const char* szWhat;
        std::function<void()> step;
        BOOL bPlaying;
    } steps[] = {
        { "noon: not scheduled", [] {}, FALSE },
        { "hour 1: starts", [] { s_pBed->Game().m_worldTime.m_gameTime = 4500; }, TRUE },
        { "still hour 1, in combat with the option: goes on",
            [] {
                // The combat option keeps a loop from starting but does not end one that is
                // already running; the later step at hour 1 shows the other half.
                s_pBed->Game().m_cOptions.m_bDisablePlacedSoundsDuringCombat = 1;
                s_pBed->Area().m_nBattleCountdown = 5;
            },
            TRUE },
        { "hour 2: stops at once", [] { s_pBed->Game().m_worldTime.m_gameTime = 9000; }, FALSE },
        { "hour 1 in combat with the option: held back", [] { s_pBed->Game().m_worldTime.m_gameTime = 4500; },
            FALSE },
        { "the combat over: starts again",
            [] {
                s_pBed->Game().m_cOptions.m_bDisablePlacedSoundsDuringCombat = 0;
                s_pBed->Area().m_nBattleCountdown = 0;
            },
            TRUE },
        { "switched off: stopped at once",
            [&] {
                s.SetOn(FALSE);
                // Tested before the Check that follows each step, to show that SetOn itself stops
                // the loop. Switching on takes effect only at the next check.
                EXPECT_FALSE(s.m_bPlaying);
            },
            FALSE },
        { "switched on: plays at its next check", [&] { s.SetOn(TRUE); }, TRUE },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.szWhat);
        step.step();
        Check(s);
        EXPECT_EQ(s.m_bPlaying, step.bPlaying);
    }

    // Low memory 2: nothing loaded or started, periodic waits still run and restart.
    Reset();
    // Set before Make, because the option decides whether the wave is loaded while the sound is
    // being built.
    s_pBed->Game().m_cOptions.m_bLowMemSounds2 = 1;
    CGameSound& quiet = *Make(Record(1, CGameSound::FLAG_LOOP));
    EXPECT_TRUE(quiet.m_sound.m_cResRef.GetResRef().IsEmpty());
    Check(quiet);
    EXPECT_FALSE(quiet.m_bPlaying);
    CGameSound& periodic = *Make(Record(2, 0));
    periodic.m_nPlayCounter = periodic.m_nNextPlay;
    Check(periodic);
    EXPECT_EQ(periodic.m_nPeriodicPlays, 1u);
    EXPECT_EQ(periodic.m_nPlayCounter, 0u);
    // Low memory 1 holds back only the sounds flagged for it.
    Reset();
    s_pBed->Game().m_cOptions.m_bLowMemSounds1 = 1;
    EXPECT_TRUE(Make(Record(1, CGameSound::FLAG_LOOP | CGameSound::FLAG_SKIP_LOW_MEM))
                    ->m_sound.m_cResRef.GetResRef()
                    .IsEmpty());
    EXPECT_EQ(Make(Record(1, CGameSound::FLAG_LOOP))->m_sound.m_cResRef.GetResRef(), CResRef(WAVE));
}

} // namespace
