// The weather: its stages, word, catch-up and rolls, and the rain and snow particles.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AreaQueriesSupport.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CWeather.h"
#include "VisibleAreaSlot.h"

namespace {

class CWeatherTest : public AreaQueriesFixture {
protected:
    void SetUp() override
    {
        AreaQueriesFixture::SetUp();
        if (g_pTavrelTessel->m_pEngineWorld == nullptr) {
            m_pWorld = std::make_unique<CScreenWorld>();
            g_pTavrelTessel->m_pEngineWorld = m_pWorld.get();
        }
        m_pArea->m_header.m_areaType = CWeather::AREA_HAS_WEATHER;
        m_pArea->m_header.m_rainProbability = 0;
        m_pArea->m_header.m_snowProbability = 0;
        m_pArea->m_header.m_lightningProbability = 0;
        m_pArea->m_cOmnara.rViewPort = CRect(0, 0, 640, 480);
        m_pArea->m_cOmnara.nNewX = 0;
        m_pArea->m_cOmnara.nNewY = 0;
        m_pGame->GetOptions().m_bWeatherEnabled = 1;
        m_pGame->m_pGameAreaMaster = m_pArea.get();
        ShowArea(*m_pGame, m_pArea.get());
        m_pGame->m_worldTime.m_active = 1;
        m_pWeather = &g_pTavrelTessel->GetScreenWorld()->m_weather;
        m_pWeather->StopWeather(nullptr, 0);
        m_pWeather->m_nLastUpdate = 0;
        m_pWeather->m_nNextChange = 0;
        srand(90);
    }

    void TearDown() override
    {
        m_pWeather->StopWeather(nullptr, 0);
        m_pGame->m_pGameAreaMaster = nullptr;
        ShowArea(*m_pGame, nullptr);
        if (m_pWorld != nullptr) {
            g_pTavrelTessel->m_pEngineWorld = nullptr;
            m_pWorld.reset();
        }
        AreaQueriesFixture::TearDown();
    }

    void SetTime(DWORD t) { m_pGame->m_worldTime.m_gameTime = t; }

    // Rain started at game time 0 with a full strength of 5400 ticks.
    void StartRain()
    {
        SetTime(0);
        m_pWeather->SetWeather(m_pArea.get(), 0, COMNARA_WEATHER_TYPE_RAIN);
        m_pWeather->m_nDuration = 5400;
        m_pWeather->m_nEndTime = 5400 + 900;
    }

    void Tick(DWORD t)
    {
        SetTime(t);
        m_pWeather->AIUpdate();
    }

    std::unique_ptr<CScreenWorld> m_pWorld;
    CWeather* m_pWeather = nullptr;
};

struct StageChange {
    DWORD t;
    WORD nType;
    WORD nStage;
    BYTE bRising;
    bool operator==(const StageChange& o) const
    {
        return t == o.t && nType == o.nType && nStage == o.nStage && bRising == o.bRising;
    }
};

std::ostream& operator<<(std::ostream& os, const StageChange& c)
{
    return os << "{" << c.t << " type " << c.nType << " stage " << c.nStage << " rising " << int(c.bRising) << "}";
}

// A rain of 5400 ticks at full strength, updated every tick, changes stage at 150, 300, 450,
// 5850, 6000 and 6150 and stops at 6300; the tint darkens over the first stage and the density
// follows the stages.
TEST_F(CWeatherTest, ARainRunsThroughItsStagesAndStops)
{
    StartRain();
    std::vector<StageChange> aChanges;
    StageChange last { 0, m_pWeather->m_nType, m_pWeather->m_nStage, m_pWeather->m_bRising };
    struct Probe {
        DWORD t;
        COLORREF rgbTint;
        WORD nDensity;
    };
    const Probe probes[] = {
        { 1, 0xFFFFFF, 0 },
        { 76, 0xDADADA, 0 }, // 255 - 75 * 75 / 150
        { 150, 0xB4B4B4, 0 },
        { 225, 0xB4B4B4, 25 }, // 75 * 50 / 150
        { 375, 0xB4B4B4, 100 }, // 75 * 100 / 150 + 50
        { 450, 0xB4B4B4, 250 },
        { 5850, 0xB4B4B4, 150 },
        { 6000, 0xB4B4B4, 50 },
        { 6226, 0xD9D9D9, 1 }, // 180 + 75 * 75 / 150 while it brightens; stage 4 left 1 drop
    };
    size_t nProbe = 0;
    for (DWORD t = 1; t <= 6310; t++) {
        Tick(t);
        const StageChange now { t, m_pWeather->m_nType, m_pWeather->m_nStage, m_pWeather->m_bRising };
        if (!(now.nType == last.nType && now.nStage == last.nStage && now.bRising == last.bRising)) {
            aChanges.push_back(now);
            last = now;
        }
        if (nProbe < std::size(probes) && probes[nProbe].t == t) {
            EXPECT_EQ(m_pWeather->m_rgbTint, probes[nProbe].rgbTint) << t;
            EXPECT_EQ(m_pWeather->m_cRainStorm.GetDensity(), probes[nProbe].nDensity) << t;
            nProbe++;
        }
    }
    const std::vector<StageChange> aExpected {
        { 150, 1, 4, 1 },
        { 300, 1, 8, 1 },
        { 450, 1, 12, 1 },
        { 5850, 1, 8, 0 },
        { 6000, 1, 4, 0 },
        { 6150, 1, 0, 0 },
        { 6300, 0, 0, 0 },
    };
    EXPECT_EQ(aChanges, aExpected);
    EXPECT_FALSE(m_pWeather->m_cRainStorm.IsBuilt());
    EXPECT_EQ(m_pWeather->m_rgbTint, 0xFFFFFFu);
    EXPECT_EQ(m_pArea->m_cOmnara.rgbWeatherTint.load(), 0xFFFFFFu);
}

// Skipped ticks: a storm last seen at 6100 still runs at 6301 (its last stage starts) and stops at
// the first tick after it; one seen next at 6302 stops there.
TEST_F(CWeatherTest, SkippedTicksStopTheStormAfterItsEndTime)
{
    struct Case {
        std::vector<DWORD> aTicks;
        DWORD nStoppedAt;
    };
    const Case cases[] = {
        { { 150, 300, 450, 5850, 6000, 6100, 6301, 6302 }, 6302 },
        { { 150, 300, 450, 5850, 6000, 6100, 6302 }, 6302 },
        { { 150, 300, 450, 6301, 6302 }, 6302 },
    };
    for (const Case& c : cases) {
        StartRain();
        DWORD nStopped = 0;
        for (DWORD t : c.aTicks) {
            Tick(t);
            if (nStopped == 0 && m_pWeather->m_nType == COMNARA_WEATHER_TYPE_NOWEATHER) {
                nStopped = t;
            }
        }
        EXPECT_EQ(nStopped, c.nStoppedAt) << c.aTicks.size();
        m_pWeather->StopWeather(nullptr, 0);
    }
}

// The weather word and the lightning bits of a probability.
TEST_F(CWeatherTest, WeatherWordAndLightningBits)
{
    m_pWeather->SetFromWord(0x0105);
    EXPECT_EQ(m_pWeather->m_nType, COMNARA_WEATHER_TYPE_RAIN);
    EXPECT_EQ(m_pWeather->m_nStage, 4);
    EXPECT_EQ(m_pWeather->m_nLightning, 0);
    EXPECT_TRUE(m_pWeather->m_bRising);
    EXPECT_TRUE(m_pWeather->m_bRestorePending);
    EXPECT_EQ(m_pWeather->GetWeatherWord(), 0x0105);
    // Bits outside the word are dropped; type 3 is no weather.
    m_pWeather->SetFromWord(0xFECA);
    EXPECT_EQ(m_pWeather->GetWeatherWord(), 0x00CA);
    m_pWeather->SetFromWord(0x0003);
    EXPECT_EQ(m_pWeather->GetWeatherWord(), 0x0000);
    m_pWeather->SetFromWord(0);

    struct Case {
        WORD nProbability;
        WORD nBits;
    };
    const Case cases[] = { { 0, 0 }, { 1, 0x40 }, { 32, 0x40 }, { 33, 0x80 }, { 40, 0x80 }, { 65, 0x80 },
        { 66, 0xC0 }, { 100, 0xC0 } };
    for (const Case& c : cases) {
        EXPECT_EQ(CWeather::LightningBits(c.nProbability), c.nBits) << c.nProbability;
        m_pArea->m_header.m_lightningProbability = c.nProbability;
        m_pWeather->SetWeather(m_pArea.get(), 10, COMNARA_WEATHER_TYPE_RAIN);
        EXPECT_EQ(m_pWeather->GetWeatherWord(), 0x0101 | c.nBits) << c.nProbability;
    }
}

// Skipped time lands the storm in the stage of the time since it began, with that stage's
// density and tint; full strength draws a new duration counted from now.
TEST_F(CWeatherTest, CompressTimeRebuildsTheStage)
{
    struct Case {
        DWORD t;
        WORD nType, nStage;
        BYTE bRising;
        WORD nDensity;
        COLORREF rgbTint;
    };
    const Case cases[] = {
        { 100, 1, 0, 1, 0, 0xFFFFFF },
        { 200, 1, 4, 1, 0, 0xB4B4B4 },
        { 400, 1, 8, 1, 50, 0xB4B4B4 },
        { 3000, 1, 12, 1, 250, 0xB4B4B4 },
        { 5900, 1, 8, 0, 150, 0xB4B4B4 },
        { 6100, 1, 4, 0, 50, 0xB4B4B4 },
        { 6200, 1, 0, 0, 0, 0xB4B4B4 },
        { 6301, 0, 0, 0, 0, 0xFFFFFF },
    };
    for (const Case& c : cases) {
        StartRain();
        SetTime(c.t);
        m_pWeather->CompressTime();
        EXPECT_EQ(m_pWeather->m_nType, c.nType) << c.t;
        EXPECT_EQ(m_pWeather->m_nStage, c.nStage) << c.t;
        if (c.nType != 0) {
            EXPECT_EQ(m_pWeather->m_bRising, c.bRising) << c.t;
            EXPECT_EQ(m_pWeather->m_cRainStorm.GetDensity(), c.nDensity) << c.t;
            EXPECT_EQ(m_pWeather->m_rgbTint, c.rgbTint) << c.t;
            EXPECT_EQ(m_pWeather->m_nLastUpdate, c.t) << c.t;
        }
        if (c.nStage == 12) {
            EXPECT_GE(m_pWeather->m_nDuration, 5400u);
            EXPECT_LT(m_pWeather->m_nDuration, 6300u);
            EXPECT_EQ(m_pWeather->m_nStageEnd, c.t + m_pWeather->m_nDuration);
            EXPECT_EQ(m_pWeather->m_nEndTime, m_pWeather->m_nStageEnd + 450);
        }
        m_pWeather->StopWeather(nullptr, 0);
    }
}

// The hourly roll: rain probability 100 starts rain at the first multiple of 4500 from the next
// change on, never between; a stop schedules the next roll 4500 to 37267 ticks on (the 15-bit
// rand); snow at 50 starts on about half of the rolls.
TEST_F(CWeatherTest, HourlyRollsAndTheNextChange)
{
    m_pArea->m_header.m_rainProbability = 100;
    m_pWeather->m_nNextChange = 5000;
    DWORD nStarted = 0;
    for (DWORD t = 1; t <= 9000 && nStarted == 0; t++) {
        Tick(t);
        if (m_pWeather->m_nType != COMNARA_WEATHER_TYPE_NOWEATHER) {
            nStarted = t;
        }
    }
    EXPECT_EQ(nStarted, 9000u);
    EXPECT_EQ(m_pWeather->m_nType, COMNARA_WEATHER_TYPE_RAIN);

    for (DWORD n = 0; n < 200; n++) {
        const DWORD t = 9000 + n;
        m_pWeather->StopWeather(m_pArea.get(), t);
        EXPECT_GE(m_pWeather->m_nNextChange, t + 4500);
        EXPECT_LE(m_pWeather->m_nNextChange, t + 4500 + RAND_MAX);
    }

    m_pArea->m_header.m_rainProbability = 0;
    m_pArea->m_header.m_snowProbability = 50;
    INT nSnow = 0;
    const INT nRolls = 200;
    for (INT n = 0; n < nRolls; n++) {
        m_pWeather->StopWeather(nullptr, 0);
        m_pWeather->m_nNextChange = 0;
        m_pWeather->m_nLastUpdate = 0;
        SetTime(static_cast<DWORD>(n + 1) * 4500);
        m_pWeather->CheckWeather();
        if (m_pWeather->m_nType == COMNARA_WEATHER_TYPE_SNOW) {
            nSnow++;
        }
    }
    EXPECT_GT(nSnow, nRolls / 3);
    EXPECT_LT(nSnow, nRolls * 2 / 3);
}

// Values held in range: densities, the tint channel, and views of no size.
TEST_F(CWeatherTest, ValuesStayInRange)
{
    struct DensityCase {
        int64_t nAsked;
        WORD nHeld;
    };
    const DensityCase densities[] = { { -5, 0 }, { 0, 0 }, { 250, 250 }, { 251, 250 }, { 100000, 250 } };
    for (const DensityCase& c : densities) {
        m_pWeather->m_cSnowStorm.SetDensity(c.nAsked);
        EXPECT_EQ(m_pWeather->m_cSnowStorm.GetDensity(), c.nHeld) << c.nAsked;
    }
    // A falling first stage far past its length (skipped ticks) stays at the full tint.
    StartRain();
    m_pWeather->m_bRising = FALSE;
    m_pWeather->m_nStageEnd = 5000;
    m_pWeather->m_nElapsed = 400;
    m_pWeather->m_nLastUpdate = 10;
    Tick(20);
    EXPECT_EQ(m_pWeather->m_rgbTint, 0xFFFFFFu);
    // A falling stage 4 past its length draws no negative density.
    m_pWeather->m_nStage = 4;
    m_pWeather->m_nStageEnd = 5000;
    m_pWeather->m_nElapsed = 400;
    Tick(30);
    EXPECT_EQ(m_pWeather->m_cRainStorm.GetDensity(), 0);

    CRainStorm storm;
    storm.Create(0, 0, CRect(0, 0, 0, 480));
    EXPECT_FALSE(storm.IsBuilt());
    storm.Create(0, 0, CRect(0, 0, 640, 0));
    EXPECT_FALSE(storm.IsBuilt());
    storm.Create(10, 20, CRect(0, 0, 640, 480));
    ASSERT_TRUE(storm.IsBuilt());
    EXPECT_EQ(storm.GetLastView(), CRect(10, 20, 650, 500));
    storm.ForEach([&](CRainDrop& drop) {
        EXPECT_GE(drop.m_nX, 10 * 1024);
        EXPECT_LT(drop.m_nX, 650 * 1024);
        EXPECT_GE(drop.m_nZ, 0);
        EXPECT_LT(drop.m_nZ, 100 * 1024);
    });
    // A reseed into an empty rectangle leaves the drop where it is.
    CRainDrop* pFirst = nullptr;
    storm.ForEach([&](CRainDrop& d) {
        if (pFirst == nullptr) {
            pFirst = &d;
        }
    });
    const INT nX = pFirst->m_nX;
    const INT nY = pFirst->m_nY;
    storm.Reseed(*pFirst, CRect(10, 20, 10, 500));
    storm.Reseed(*pFirst, CRect(10, 20, 650, 20));
    EXPECT_EQ(pFirst->m_nX, nX);
    EXPECT_EQ(pFirst->m_nY, nY);
    storm.Reseed(*pFirst, CRect(10, 20, 650, 500));
    EXPECT_EQ(pFirst->m_nZ, 100 * 1024);
}

// The particles' own steps: a reseeded drop lands at its 14th step and finishes at its 15th; a
// flake finishes after 205; paused particles do not move but still wrap when the view scrolls
// one screen to the right.
TEST_F(CWeatherTest, ParticleSteps)
{
    const CRect rView(0, 0, 640, 480);
    CRainDrop drop;
    drop.Restart(100 * 1024, 200 * 1024, 100 * 1024);
    for (INT n = 1; n <= 13; n++) {
        EXPECT_EQ(drop.AIUpdate(rView, rView), CPARTICLE_STATE_FLYING) << n;
    }
    EXPECT_EQ(drop.AIUpdate(rView, rView), CPARTICLE_STATE_RESTING);
    EXPECT_EQ(drop.AIUpdate(rView, rView), CPARTICLE_STATE_DEAD);
    // Its sideways speed grew by 100 a step until it passed 1024.
    EXPECT_EQ(drop.m_nVX, 1100);

    srand(5);
    CSnowFlake flake;
    flake.Restart(100 * 1024, 200 * 1024, 100 * 1024);
    INT nSteps = 0;
    SHORT nResult = CPARTICLE_STATE_FLYING;
    INT nPauses = 0;
    while (nResult == CPARTICLE_STATE_FLYING && nSteps < 1000) {
        nResult = flake.AIUpdate(rView, rView);
        nSteps++;
        nPauses += flake.m_nVX == 0 ? 1 : 0;
    }
    EXPECT_EQ(nSteps, 205);
    EXPECT_EQ(nResult, CPARTICLE_STATE_DEAD);
    EXPECT_GT(nPauses, 0);
    EXPECT_EQ(flake.m_nVY, 0);

    // Paused: nothing moves, but a view moved one screen right wraps the particle across.
    m_pGame->m_worldTime.m_active = 0;
    CRainDrop still;
    still.Restart(100 * 1024, 200 * 1024, 50 * 1024);
    const CRect rRight(640, 0, 1280, 480);
    EXPECT_EQ(still.AIUpdate(rView, rRight), CPARTICLE_STATE_FLYING);
    EXPECT_EQ(still.m_nX, (1280 - 100) * 1024);
    EXPECT_EQ(still.m_nZ, 50 * 1024);
    EXPECT_EQ(still.m_nY, 200 * 1024);
    CSnowFlake stillFlake;
    stillFlake.Restart(700 * 1024, 200 * 1024, 50 * 1024);
    EXPECT_EQ(stillFlake.AIUpdate(rRight, rView), CPARTICLE_STATE_FLYING);
    EXPECT_EQ(stillFlake.m_nX, (640 - (700 - 640)) * 1024);
    EXPECT_EQ(stillFlake.m_nZ, 50 * 1024);
    m_pGame->m_worldTime.m_active = 1;
}

// The storm's pass: every particle steps, a finished one is reseeded above the view, and the
// last view follows the viewport; paused, nothing falls.
TEST_F(CWeatherTest, StormUpdateReseedsFinishedParticles)
{
    CRainStorm& storm = m_pWeather->m_cRainStorm;
    storm.Create(0, 0, m_pArea->m_cOmnara.rViewPort);
    ASSERT_TRUE(storm.IsBuilt());
    storm.ForEach([](CRainDrop& d) { d.Restart(d.m_nX, d.m_nY, 0); });
    storm.AIUpdate(); // every drop lands
    storm.AIUpdate(); // and finishes: reseeded at height 100 inside the view
    storm.ForEach([](CRainDrop& d) {
        EXPECT_EQ(d.m_nZ, 100 * 1024);
        EXPECT_GE(d.m_nX, 0);
        EXPECT_LT(d.m_nX, 640 * 1024);
        EXPECT_GE(d.m_nY, 100 * 1024);
        EXPECT_LT(d.m_nY, (100 + 640) * 1024);
        EXPECT_EQ(d.m_nVX, 0);
    });
    m_pGame->m_worldTime.m_active = 0;
    storm.AIUpdate();
    storm.ForEach([](CRainDrop& d) { EXPECT_EQ(d.m_nZ, 100 * 1024); });
    m_pGame->m_worldTime.m_active = 1;
    // Density 0 keeps the particles moving.
    storm.SetDensity(0);
    storm.AIUpdate();
    storm.ForEach([](CRainDrop& d) { EXPECT_LT(d.m_nZ, 100 * 1024); });
    // An area without weather holds the storm.
    m_pArea->m_header.m_areaType = 0;
    std::vector<INT> aHeights;
    storm.ForEach([&](CRainDrop& d) { aHeights.push_back(d.m_nZ); });
    storm.AIUpdate();
    size_t n = 0;
    storm.ForEach([&](CRainDrop& d) { EXPECT_EQ(d.m_nZ, aHeights[n++]); });
    storm.Destroy();
    EXPECT_FALSE(storm.IsBuilt());
    EXPECT_EQ(storm.GetDensity(), 0);
}

// The game loop builds, updates, reseeds and destroys both storms while the main thread draws
// them: each storm's lock keeps a frame from seeing a freed or half-moved array.
TEST_F(CWeatherTest, StormsAreDrawnWhileTheGameLoopRebuildsThem)
{
    CVidMode mode;
    const CRect rView = m_pArea->m_cOmnara.rViewPort;
    std::atomic<bool> bDone { false };
    std::thread loop([&] {
        for (INT n = 0; n < 60; n++) {
            m_pWeather->m_cRainStorm.Create(n, n, rView);
            m_pWeather->m_cSnowStorm.Create(n, n, rView);
            m_pWeather->m_cRainStorm.SetDensity(n * 5);
            m_pWeather->m_cSnowStorm.SetDensity(250 - n);
            for (INT k = 0; k < 4; k++) {
                m_pWeather->m_cRainStorm.AIUpdate();
                m_pWeather->m_cSnowStorm.AIUpdate();
            }
            m_pWeather->m_cRainStorm.ForEach(
                [&](CRainDrop& d) { m_pWeather->m_cRainStorm.Reseed(d, CRect(0, 0, 640, 640)); });
            m_pWeather->m_cRainStorm.Destroy();
            m_pWeather->m_cSnowStorm.Destroy();
        }
        bDone = true;
    });
    INT nFrames = 0;
    while (!bDone.load()) {
        m_pWeather->m_cRainStorm.Render(&mode, rView, rView, 0x808080);
        m_pWeather->m_cSnowStorm.Render(&mode, rView, rView, 0xFFFFFF);
        EXPECT_LE(m_pWeather->m_cRainStorm.GetDensity(), 250);
        nFrames++;
    }
    loop.join();
    EXPECT_GT(nFrames, 0);
    EXPECT_FALSE(m_pWeather->m_cRainStorm.IsBuilt());
    EXPECT_FALSE(m_pWeather->m_cSnowStorm.IsBuilt());
}

} // namespace
