// The viewport's day and night switches and its per-tick update.
#include <gtest/gtest.h>

#include "COmnara.h"
#include "CSpriteFixture.h"
#include "CVidOmn.h"
#include "win32/Time.h"

namespace {

// Each row runs one switch on a fresh viewport and compares every field it may write, once with
// AREA_DAYNIGHT set and once with no area flags.
TEST(COmnaraDayNight, SetDayAndSetNightOnlyInDayNightAreas)
{
    struct Case {
        WORD wFlags;
        BOOL bNight;
        BYTE nVariants, nDayNight, nLevel;
        COLORREF rgbTint, rgbRainBase;
    };
    const Case aCases[] = {
        { COmnara::AREA_DAYNIGHT, TRUE, 2, 2, 0, RGB(100, 100, 200), RGB(70, 70, 90) },
        { COmnara::AREA_DAYNIGHT, FALSE, 1, 1, 0xFF, RGB(255, 255, 255), RGB(110, 110, 110) },
        // Without day and night the light state stays.
        { 0, TRUE, 3, 3, 7, RGB(1, 2, 3), RGB(4, 5, 6) },
        { 0, FALSE, 3, 3, 7, RGB(1, 2, 3), RGB(4, 5, 6) },
    };
    for (const Case& c : aCases) {
        COmnara v;
        v.wAreaFlags = c.wFlags;
        // Start values that neither switch produces (3, 3, 7 and two odd colours), so a field left
        // alone can be told from one that was written.
        v.nTileVariants = 3;
        v.nDayNight = 3;
        v.nDayNightLevel = 7;
        v.rgbDayNightTint = RGB(1, 2, 3);
        v.rgbRainBase = RGB(4, 5, 6);
        // Set beforehand so that the 0 expected below proves a clear, even in the rows without
        // flags.
        v.bTransitionMoviePlayed = 1;
        if (c.bNight) {
            v.SetNight();
        } else {
            v.SetDay();
        }
        EXPECT_EQ(v.nTileVariants, c.nVariants);
        EXPECT_EQ(v.nDayNight.load(), c.nDayNight);
        EXPECT_EQ(v.nDayNightLevel, c.nLevel);
        EXPECT_EQ(v.rgbDayNightTint.load(), c.rgbTint);
        EXPECT_EQ(v.rgbRainBase, c.rgbRainBase);
        EXPECT_EQ(v.bTransitionMoviePlayed, 0) << "cleared in every area";
    }
}

TEST(COmnaraDayNight, AIUpdateEndsTheTextScreenAndCountsDown)
{
    // With the clock frozen, time moves only through the offset, so the end cannot pass between
    // two calls on a slow machine.
    PlFreezeTickCount(TRUE);
    COmnara v;
    v.nScrollSlowdown = 2;
    v.bTextScreen = 1;
    v.dwTextScreenEnd = GetTickCount() + 10;
    v.AIUpdate();
    EXPECT_EQ(v.nScrollSlowdown.load(), 1);
    EXPECT_FALSE(v.bViewMoved);
    EXPECT_TRUE(v.bTextScreen); // not yet
    // One tick past the end, which was set at start + 10.
    PlSetTickCountOffset(11);
    v.AIUpdate();
    // The slowdown goes 2, 1, 0 over the first two updates; this third one shows that it stays at
    // 0 instead of wrapping.
    v.AIUpdate();
    EXPECT_EQ(v.nScrollSlowdown.load(), 0);
    EXPECT_FALSE(v.bTextScreen);
    EXPECT_EQ(v.dwTextScreenEnd, 0xFFFFFFFFu);

    // A text screen without an end stays.
    v.bTextScreen = 1;
    v.dwTextScreenEnd = 0xFFFFFFFF;
    v.AIUpdate();
    EXPECT_TRUE(v.bTextScreen);
    // The clock is shared by the whole process, so later tests need it back.
    PlSetTickCountOffset(0);
    PlFreezeTickCount(FALSE);
}

class COmnaraFade : public CSpriteFixture {};

TEST_F(COmnaraFade, AIUpdateFadesInUpToThePresentMaximum)
{
    Activate(EVidFormat::RGB565);
    COmnara v;
    struct Case {
        BYTE nMaximum, nFade, nAfter;
    };
    const Case aCases[] = {
        { 30, 10, 11 },
        { 30, 29, 30 },
        { 30, 30, 30 },
        // The dark-screen recovery lowered the maximum to 1: the fade-in stops there.
        { 1, 0, 1 },
        { 1, 1, 1 },
    };
    // The maximum is static and would outlast this test.
    const BYTE nSaved = CVidMode::FADE_MAXIMUM;
    for (const Case& c : aCases) {
        CVidMode::FADE_MAXIMUM = c.nMaximum;
        Mode().m_nFade = c.nFade;
        v.AIUpdate();
        // The casts print numbers; a BYTE would be streamed as a character.
        EXPECT_EQ(Mode().m_nFade, c.nAfter) << static_cast<int>(c.nMaximum) << " " << static_cast<int>(c.nFade);
    }
    CVidMode::FADE_MAXIMUM = nSaved;
    Mode().m_nFade = nSaved;
    EXPECT_TRUE(v.RenderWeather(&Mode(), 0));
    Deactivate();
}

} // namespace
