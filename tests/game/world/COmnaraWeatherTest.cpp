// The viewport's dawn and dusk, weather, lightning and bolts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CGameArea.h"
#include "COmnara.h"
#include "CSpriteFixture.h"
#include "CVidOmn.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb Split(COLORREF c)
{
    return { static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF) };
}

::testing::AssertionResult SameColor(COLORREF actual, Rgb expected)
{
    const Rgb a = Split(actual);
    if (a.r == expected.r && a.g == expected.g && a.b == expected.b) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") != (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ")";
}

// The tints of both transitions at the edges and middles of their halves, in an area with day and
// night but without night tiles (no switch, no movie).
TEST(COmnaraWeather, DawnAndDuskTintsFollowTheLevel)
{
    struct Case {
        BYTE level;
        Rgb dawn, dusk, rain;
    };
    const Case aCases[] = {
        { 0x00, { 100, 100, 200 }, { 100, 100, 200 }, { 70, 70, 90 } },
        { 0x40, { 140, 150, 227 }, { 177, 150, 200 }, { 80, 80, 95 } },
        { 0x7F, { 179, 199, 254 }, { 253, 199, 200 }, { 89, 89, 99 } },
        { 0x80, { 180, 200, 255 }, { 255, 200, 200 }, { 90, 90, 100 } },
        { 0xFF, { 254, 254, 255 }, { 255, 254, 254 }, { 109, 109, 109 } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        COmnara dawn;
        dawn.wAreaFlags = COmnara::AREA_DAYNIGHT;
        dawn.UpdateDawn(c.level, TRUE);
        EXPECT_TRUE(SameColor(dawn.rgbDayNightTint.load(), c.dawn));
        EXPECT_TRUE(SameColor(dawn.rgbRainBase, c.rain));
        EXPECT_EQ(dawn.nDayNightLevel.load(), c.level);

        COmnara dusk;
        dusk.wAreaFlags = COmnara::AREA_DAYNIGHT;
        dusk.UpdateDusk(c.level, TRUE);
        EXPECT_TRUE(SameColor(dusk.rgbDayNightTint.load(), c.dusk));
        EXPECT_TRUE(SameColor(dusk.rgbRainBase, c.rain));
        EXPECT_EQ(dusk.nDayNightLevel.load(), c.level);
    }

    // Without day and night nothing of the light changes.
    COmnara plain;
    plain.rgbDayNightTint = RGB(1, 2, 3);
    plain.UpdateDawn(0x40, FALSE);
    plain.UpdateDusk(0x40, FALSE);
    EXPECT_EQ(plain.rgbDayNightTint.load(), RGB(1, 2, 3));
}

// In an area with night tiles the transitions switch the tile variant (no world screen: no movie).
TEST(COmnaraWeather, TransitionsSwitchTheTilesAtTheirEdges)
{
    struct Case {
        BOOL bDawn;
        BYTE level;
        BYTE nDayNightBefore, nVariantsBefore;
        BYTE nDayNightAfter, nVariantsAfter;
    };
    const Case aCases[] = {
        // A dawn step at 0x7F still sets night when it was not set; 0x80 starts the switch to day.
        { TRUE, 0x7F, 1, 1, 2, 2 },
        { TRUE, 0x7E, 1, 1, 2, 2 },
        { TRUE, 0x80, 2, 2, 1, 1 },
        // Night already set: no switch at 0x7F.
        { TRUE, 0x7F, 2, 2, 2, 2 },
        // Dusk: day goes at the first step below 0x80; day comes back only above 0x81.
        { FALSE, 0x7F, 1, 1, 2, 2 },
        { FALSE, 0x81, 2, 2, 2, 2 },
        { FALSE, 0x82, 2, 2, 1, 1 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(::testing::Message() << (c.bDawn ? "dawn " : "dusk ") << static_cast<int>(c.level));
        COmnara v;
        v.wAreaFlags = COmnara::AREA_DAYNIGHT | COmnara::AREA_NIGHTTILES;
        v.nDayNight = c.nDayNightBefore;
        v.nTileVariants = c.nVariantsBefore;
        if (c.bDawn) {
            v.UpdateDawn(c.level, TRUE);
        } else {
            v.UpdateDusk(c.level, TRUE);
        }
        EXPECT_EQ(v.nDayNight.load(), c.nDayNightAfter);
        EXPECT_EQ(v.nTileVariants.load(), c.nVariantsAfter);
        EXPECT_EQ(v.nDayNightLevel.load(), c.level);
    }
}

// Runs ticks until pred holds (at most nMax); the number of ticks run.
template <class Pred>
int TicksUntil(COmnara& v, Pred pred, int nMax)
{
    for (int n = 1; n <= nMax; n++) {
        v.AIUpdate();
        if (pred()) {
            return n;
        }
    }
    return -1;
}

// Rain with lightning 0x80 flashes on the next tick; a flash lasts 1 to 15 ticks with a grey on all
// channels and white rain; the next flash comes 100 to 799 ticks after its end. Across seeds.
TEST(COmnaraWeather, FrequentLightningFlashesOnTheNextTickThenEvery100To799Ticks)
{
    for (unsigned nSeed = 1; nSeed <= 40; nSeed++) {
        SCOPED_TRACE(nSeed);
        srand(nSeed);
        COmnara v;
        v.rgbRainBase = RGB(70, 70, 90);
        v.SetCurrentWeather(RGB(150, 150, 150), COMNARA_WEATHER_TYPE_RAIN, 12, 0x80);
        EXPECT_EQ(v.nNewRainLevel.load(), 12);
        v.AIUpdate();
        ASSERT_GE(v.nFlashTicks, 1);
        ASSERT_LE(v.nFlashTicks, 15);
        const Rgb flash = Split(v.rgbFlash.load());
        EXPECT_EQ(flash.r, flash.g);
        EXPECT_EQ(flash.g, flash.b);
        EXPECT_LE(flash.r, 154);
        EXPECT_EQ(v.rgbRain.load(), RGB(255, 255, 255));
        EXPECT_GE(v.nThunderVolume, 90);
        EXPECT_LE(v.nThunderVolume, 99);

        const int nLength = TicksUntil(v, [&v] { return v.nFlashTicks == 0; }, 20);
        EXPECT_GE(nLength, 1);
        EXPECT_LE(nLength, 15);
        EXPECT_EQ(v.rgbRain.load(), RGB(70, 70, 90));
        EXPECT_EQ(v.rgbFlash.load(), 0u);
        // The tick after the end draws the wait.
        v.AIUpdate();
        EXPECT_GE(v.nLightningCountdown, 100);
        EXPECT_LE(v.nLightningCountdown, 799);
        const int nWait = v.nLightningCountdown;
        const int nNext = TicksUntil(v, [&v] { return v.nFlashTicks > 0; }, 900);
        EXPECT_EQ(nNext, nWait);
    }
}

// The thunder's volume by the rain asked for; only thunder louder than 85 may strike, so rain
// level 4 never does.
TEST(COmnaraWeather, ThunderVolumeFollowsTheRainLevel)
{
    struct Case {
        INT nRain;
        INT nMin, nMax;
    };
    const Case aCases[] = { { 0, 40, 49 }, { 4, 50, 59 }, { 8, 80, 89 }, { 12, 90, 99 } };
    for (const Case& c : aCases) {
        for (unsigned nSeed = 1; nSeed <= 20; nSeed++) {
            srand(nSeed);
            COmnara v;
            v.SetCurrentWeather(0xFFFFFF, COMNARA_WEATHER_TYPE_RAIN, c.nRain, 0xC0);
            v.AIUpdate();
            EXPECT_GE(v.nThunderVolume, c.nMin) << c.nRain;
            EXPECT_LE(v.nThunderVolume, c.nMax) << c.nRain;
        }
    }
    // Another level keeps the volume of the last thunder.
    srand(3);
    COmnara v;
    v.nThunderVolume = 77;
    v.SetCurrentWeather(0xFFFFFF, COMNARA_WEATHER_TYPE_RAIN, 6, 0x40);
    v.AIUpdate();
    EXPECT_EQ(v.nThunderVolume, 77);
}

// The weather types: rain without lightning ends a flash, no weather stops the countdown, snow
// sets only its level, an unknown type only the tint.
TEST(COmnaraWeather, SetCurrentWeatherByType)
{
    COmnara v;
    v.nLightningCountdown = 40;
    v.SetCurrentWeather(RGB(1, 2, 3), COMNARA_WEATHER_TYPE_RAIN, 8, 0);
    EXPECT_EQ(v.nLightningFrequency, 0);
    EXPECT_TRUE(v.bFlashEnd);
    EXPECT_EQ(v.nNewRainLevel.load(), 8);
    EXPECT_EQ(v.rgbWeatherTint.load(), RGB(1, 2, 3));
    v.SetCurrentWeather(RGB(4, 5, 6), COMNARA_WEATHER_TYPE_NOWEATHER, 0, 0x80);
    EXPECT_EQ(v.nLightningCountdown, -1);
    EXPECT_EQ(v.nNewRainLevel.load(), 0);
    v.SetCurrentWeather(RGB(7, 8, 9), COMNARA_WEATHER_TYPE_SNOW, 12, 0);
    EXPECT_EQ(v.nSnowLevel.load(), 12);
    v.SetCurrentWeather(RGB(9, 9, 9), 7, 4, 0xC0);
    EXPECT_EQ(v.rgbWeatherTint.load(), RGB(9, 9, 9));
    EXPECT_EQ(v.nSnowLevel.load(), 12);
    EXPECT_EQ(v.nNewRainLevel.load(), 0);

    // A bolt flashes on the next tick and stays visible for 30 ticks.
    srand(5);
    v.StartLightningBolt(10, 20);
    EXPECT_TRUE(v.bBoltVisible.load());
    int nTicks = 0;
    while (v.bBoltVisible.load() && nTicks < 100) {
        v.AIUpdate();
        nTicks++;
    }
    EXPECT_EQ(nTicks, 30);
}

// A bolt of fewer than 4 pixels has no jitter; longer ones stay within the quarter rule and each
// segment's points run from its start to its end.
TEST(COmnaraWeather, BoltSegments)
{
    srand(11);
    const auto aShort = COmnara::BuildLightningBolt(100, 10, 100, 13);
    ASSERT_EQ(aShort.size(), 4u);
    for (const auto& segment : aShort) {
        for (const CPoint& p : segment) {
            EXPECT_EQ(p.x, 100);
            EXPECT_GE(p.y, 10);
            EXPECT_LE(p.y, 13);
        }
    }
    EXPECT_EQ(aShort.front().front(), CPoint(100, 10));
    EXPECT_EQ(aShort.back().back(), CPoint(100, 13));

    for (unsigned nSeed = 1; nSeed <= 20; nSeed++) {
        srand(nSeed);
        const auto aLong = COmnara::BuildLightningBolt(50, 0, 90, 400);
        EXPECT_EQ(aLong.front().front(), CPoint(50, 0));
        EXPECT_EQ(aLong.back().back(), CPoint(90, 400));
        for (size_t n = 1; n < aLong.size(); n++) {
            // Consecutive segments meet (a segment's points may be swapped top to bottom).
            const CPoint a = aLong[n - 1].back();
            const CPoint b = aLong[n].front();
            EXPECT_TRUE(a == b || aLong[n - 1].front() == b || a == aLong[n].back());
        }
    }

    // Jagged line counts: along the longer axis, one point every 10 steps plus both ends.
    struct Case {
        INT x1, y1, x2, y2, nCount;
    };
    const Case aCounts[] = { { 0, 0, 25, 3, 4 }, { 0, 0, 3, 25, 4 }, { 0, 30, 0, 0, 5 }, { 0, 0, 0, 0, 2 } };
    for (const Case& c : aCounts) {
        CPoint* pPoints = nullptr;
        EXPECT_EQ(COmnara::BuildJaggedLine(&pPoints, c.x1, c.y1, c.x2, c.y2), c.nCount);
        delete[] pPoints;
    }
}

class COmnaraBoltDraw : public CSpriteFixture {};

// The bolt comes down from the viewport's top to its point; a point outside the viewport draws
// nothing.
TEST_F(COmnaraBoltDraw, OnlyABoltInViewIsDrawn)
{
    Activate(EVidFormat::RGB565);
    struct Case {
        INT x, y;
        BOOL bDrawn;
    };
    const Case aCases[] = { { 100, 120, TRUE }, { 900, 120, FALSE }, { 100, 900, FALSE } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        COmnara v;
        v.rViewPort = CRect(0, 0, 320, 200);
        v.nAreaX = 2000;
        v.nAreaY = 2000;
        v.nNewX = 0;
        v.nNewY = 0;
        v.nCurrentX = 0;
        v.nCurrentY = 0;
        srand(1);
        const SurfaceImage before = ReadSurface(0);
        v.StartLightningBolt(c.x, c.y);
        EXPECT_TRUE(v.RenderWeather(&Mode(), 0));
        const SurfaceImage after = ReadSurface(0);
        EXPECT_EQ(before != after, c.bDrawn != FALSE);
    }
    Deactivate();
}

} // namespace
