// The area viewport: coordinates, the view position with its clamping, the three ways of
// scrolling and the screen shake. The clock is frozen and moved by hand.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../ui/SharedControlsFixture.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnTileSet.h"
#include "CResVRamTile.h"
#include "CWorldFixture.h"
#include "COmnara.h"
#include "win32/Random.h"
#include "win32/Time.h"

namespace {

// A 2048 x 1536 area in the viewport (64, 6, 576, 390).
class COmnaraView : public testing::Test {
protected:
    void SetUp() override
    {
        PlFreezeTickCount(TRUE);
        PlSetTickCountOffset(0);
        m_nBase = GetTickCount();
        m_view.rViewPort = CRect(64, 6, 576, 390);
        m_view.nAreaX = 2048;
        m_view.nAreaY = 1536;
    }
    void TearDown() override
    {
        PlSetTickCountOffset(0);
        PlFreezeTickCount(FALSE);
    }
    // Makes GetTickCount answer nNow.
    void SetClock(DWORD nNow) { PlSetTickCountOffset(nNow - m_nBase); }

    DWORD m_nBase = 0;
    COmnara m_view;
};

TEST_F(COmnaraView, ConstructionStartsEmptyAtDay)
{
    COmnara v;
    EXPECT_EQ(v.pResWED, nullptr);
    EXPECT_FALSE(v.bWEDAttached);
    EXPECT_EQ(v.rVRamTiles, CRect(-1, -1, -1, -1));
    EXPECT_EQ(v.rRequestedTiles, CRect(-1, -1, -1, -1));
    EXPECT_EQ(v.ptScrollDest, CPoint(-1, -1));
    EXPECT_EQ(v.ptBolt, CPoint(-1, -1));
    EXPECT_EQ(v.nBoltTicks, -1);
    EXPECT_EQ(v.nLightningCountdown, -1);
    EXPECT_EQ(v.strTextScreen, static_cast<STRREF>(-1));
    EXPECT_EQ(v.dwTextScreenEnd, 0xFFFFFFFFu);
    EXPECT_EQ(v.nDayNight.load(), 1);
    EXPECT_EQ(v.nLoadedDayNight, 1);
    EXPECT_EQ(v.nTileVariants, 1);
    EXPECT_EQ(v.nDayNightLevel, 0xFF);
    EXPECT_EQ(v.nLightningStrikeChance, 1);
    EXPECT_EQ(v.rgbRain.load(), RGB(110, 110, 110));
    EXPECT_EQ(v.rgbRainBase, RGB(110, 110, 110));
    EXPECT_EQ(v.rgbWeatherTint.load(), 0xFFFFFFu);
    EXPECT_EQ(v.rgbGlobalLighting, 0xFFFFFFu);
    EXPECT_EQ(v.rgbDayNightTint.load(), 0xFFFFFFu);
    EXPECT_EQ(v.dwLastScrollTick, m_nBase);
    EXPECT_TRUE(v.bViewMoved);
    EXPECT_FALSE(v.FreeWED());
    EXPECT_FALSE(v.SetViewPort(COmnara::VIEWPORT_RECT_1));
}

TEST_F(COmnaraView, SetViewPositionClampsAndCentresNarrowAreas)
{
    struct Case {
        INT nAreaX, nAreaY;
        CRect rView;
        INT x, y;
        BOOL bSetScroll;
        CPoint expected; // the scroll position follows it: set, or clamped on both axes
    };
    const Case aCases[] = {
        { 2048, 1536, CRect(64, 6, 576, 390), -5, 10000, FALSE, CPoint(0, 1152) },
        { 2048, 1536, CRect(64, 6, 576, 390), -5, 10000, TRUE, CPoint(0, 1152) },
        { 2048, 1536, CRect(64, 6, 576, 390), 100, 200, TRUE, CPoint(100, 200) },
        { 2048, 1536, CRect(64, 6, 576, 390), 1536, 1152, TRUE, CPoint(1536, 1152) },
        { 2048, 1536, CRect(64, 6, 576, 390), INT_MAX, INT_MIN, FALSE, CPoint(1536, 0) },
        // 512 wide in a 640-wide viewport: every x gives half of -128 (scroll x -640,000).
        { 512, 1536, CRect(0, 0, 640, 480), 0, 0, TRUE, CPoint(-64, 0) },
        { 512, 1536, CRect(0, 0, 640, 480), 300, 0, TRUE, CPoint(-64, 0) },
        { 512, 1536, CRect(0, 0, 640, 480), -300, -1, FALSE, CPoint(-64, 0) },
        { 512, 1536, CRect(0, 0, 640, 480), 5000, -1, FALSE, CPoint(-64, 0) },
        { 512, 384, CRect(0, 0, 639, 479), 7, 7, TRUE, CPoint(-64, -48) },
    };
    for (const Case& c : aCases) {
        m_view.nAreaX = c.nAreaX;
        m_view.nAreaY = c.nAreaY;
        m_view.rViewPort = c.rView;
        m_view.bViewMoved = FALSE;
        m_view.nScrollX = 12345;
        m_view.nScrollY = 12345;
        EXPECT_TRUE(m_view.SetViewPosition(c.x, c.y, c.bSetScroll));
        INT x = 0;
        INT y = 0;
        m_view.GetViewPosition(x, y);
        EXPECT_EQ(CPoint(x, y), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(m_view.nScrollX, c.expected.x * 10000);
        EXPECT_EQ(m_view.nScrollY, c.expected.y * 10000);
        EXPECT_TRUE(m_view.bViewMoved);
    }
    // Without bSetScrollPosition the scroll position stays, unless the clamp set it.
    m_view.nAreaX = 2048;
    m_view.nAreaY = 1536;
    m_view.rViewPort = CRect(64, 6, 576, 390);
    m_view.SetViewPosition(10, 20, TRUE);
    m_view.SetViewPosition(30, 40, FALSE);
    EXPECT_EQ(m_view.nScrollX, 100000);
    EXPECT_EQ(m_view.nScrollY, 200000);
    m_view.SetViewPosition(-1, 5000, FALSE);
    EXPECT_EQ(m_view.nScrollX, 0);
    EXPECT_EQ(m_view.nScrollY, 1152 * 10000);
}

TEST_F(COmnaraView, CoordinateTransformsTakeTheEdgesAsInside)
{
    m_view.SetViewPosition(100, 50, TRUE);
    struct Case {
        CPoint screen;
        CPoint area;
    };
    const Case aCases[] = {
        { CPoint(64, 6), CPoint(100, 50) },
        { CPoint(576, 390), CPoint(612, 434) }, // right and bottom edges count as inside
        { CPoint(577, 100), CPoint(-1, -1) },
        { CPoint(63, 100), CPoint(-1, -1) },
        { CPoint(100, 5), CPoint(-1, -1) },
        { CPoint(100, 391), CPoint(-1, -1) },
        { CPoint(576, 200), CPoint(612, 244) },
        { CPoint(577, 200), CPoint(-1, -1) },
        { CPoint(63, 200), CPoint(-1, -1) },
    };
    for (const Case& c : aCases) {
        CPoint a;
        m_view.ScreenToWorld(a, c.screen);
        EXPECT_EQ(a, c.area) << c.screen.x << "," << c.screen.y;
        if (c.area.x != -1) {
            CPoint s;
            m_view.WorldToScreen(s, c.area.x, c.area.y);
            EXPECT_EQ(s, c.screen);
        }
    }
    CPoint s;
    m_view.WorldToScreen(s, 99, 60);
    EXPECT_EQ(s, CPoint(-1, -1));
    m_view.WorldToScreen(s, 613, 50);
    EXPECT_EQ(s, CPoint(-1, -1));
    m_view.WorldToScreen(s, 100, 435);
    EXPECT_EQ(s, CPoint(-1, -1));
}

// ScrollToward (100, 3) at speed 10 from (0, 0), 100 ms a step: one diagonal step (15 across,
// 10 down, overshooting y), then y snaps back to 3 and x runs straight 20 a step, the last step
// arriving.
TEST_F(COmnaraView, ScrollTowardAPointStepByStep)
{
    SetClock(1000);
    m_view.SetViewPosition(0, 0, TRUE);
    m_view.dwLastScrollTick = 1000;
    m_view.ptScrollDest = CPoint(100, 3);
    const CPoint aViews[] = { CPoint(15, 10), CPoint(35, 3), CPoint(55, 3), CPoint(75, 3), CPoint(95, 3),
        CPoint(100, 3) };
    DWORD nNow = 1000;
    for (const CPoint& view : aViews) {
        nNow += 100;
        SetClock(nNow);
        m_view.ScrollToward(100, 3, 10);
        EXPECT_EQ(CPoint(m_view.nNewX, m_view.nNewY), view);
    }
    EXPECT_EQ(CPoint(m_view.nScrollX, m_view.nScrollY), CPoint(1000000, 30000));
    EXPECT_EQ(m_view.ptScrollDest, CPoint(-1, -1));
}

TEST_F(COmnaraView, ScrollInAnUnknownDirectionStops)
{
    EXPECT_DEATH(m_view.Scroll(10), "");
}

TEST_F(COmnaraView, ScrollTowardStepsSnapsArrivesAndJumps)
{
    // Speed 1 over 100 ms: straight 20000, vertical 15000, diagonal 15000 across and 10000 down
    // (1/10000 pixel).
    struct Case {
        const char* szWhat;
        CPoint start; // scroll position in 1/10000 pixel
        CPoint dest;
        DWORD nElapsed;
        CPoint scroll; // scroll position after the step
        BOOL bArrived;
    };
    const Case aCases[] = {
        { "straight right, y snaps", CPoint(1000000, 1000000), CPoint(200, 100), 100, CPoint(1020000, 1000000), FALSE },
        { "straight left", CPoint(1000000, 1000000), CPoint(50, 100), 100, CPoint(980000, 1000000), FALSE },
        { "down, x snaps", CPoint(1000000, 1000000), CPoint(101, 300), 100, CPoint(1010000, 1015000), FALSE },
        { "up", CPoint(1000000, 1000000), CPoint(100, 10), 100, CPoint(1000000, 985000), FALSE },
        { "diagonal down-right", CPoint(1000000, 1000000), CPoint(300, 300), 100, CPoint(1015000, 1010000), FALSE },
        { "diagonal up-left", CPoint(1000000, 1000000), CPoint(10, 10), 100, CPoint(985000, 990000), FALSE },
        // dy of 7 (above the constant 6, below the vertical move): a diagonal step that
        // overshoots y; the next step snaps it.
        { "small dy overshoots", CPoint(1000000, 999993), CPoint(300, 100), 100, CPoint(1015000, 1009993), FALSE },
        { "small dy within 6 snaps", CPoint(1000000, 999994), CPoint(300, 100), 100, CPoint(1020000, 1000000), FALSE },
        { "arrival", CPoint(1000000, 1000000), CPoint(101, 101), 100, CPoint(1010000, 1010000), TRUE },
        { "a long pause moves as 500 ms", CPoint(1000000, 1000000), CPoint(1000, 100), 5000, CPoint(1100000, 1000000), FALSE },
    };
    for (const Case& c : aCases) {
        SetClock(10000);
        m_view.SetViewPosition(c.start.x / 10000, c.start.y / 10000, TRUE);
        m_view.nScrollX = c.start.x;
        m_view.nScrollY = c.start.y;
        m_view.dwLastScrollTick = 10000;
        m_view.ptScrollDest = c.dest;
        SetClock(10000 + c.nElapsed);
        m_view.ScrollToward(c.dest.x, c.dest.y, 1);
        EXPECT_EQ(CPoint(m_view.nScrollX, m_view.nScrollY), c.scroll) << c.szWhat;
        EXPECT_EQ(CPoint(m_view.nNewX, m_view.nNewY), CPoint(c.scroll.x / 10000, c.scroll.y / 10000)) << c.szWhat;
        EXPECT_EQ(m_view.ptScrollDest == CPoint(-1, -1), c.bArrived) << c.szWhat;
        EXPECT_EQ(m_view.dwLastScrollTick, 10000 + c.nElapsed) << c.szWhat;
    }
    // The overshoot is taken back on the next step.
    SetClock(20000);
    m_view.SetViewPosition(100, 99, TRUE);
    m_view.nScrollY = 999993;
    m_view.dwLastScrollTick = 20000;
    SetClock(20100);
    m_view.ScrollToward(300, 100, 1);
    SetClock(20200);
    m_view.ScrollToward(300, 100, 1);
    EXPECT_EQ(m_view.nScrollY, 1000000);

    // Speed 0 jumps and clears the destination; so does a negative speed.
    for (SHORT nSpeed : { static_cast<SHORT>(0), static_cast<SHORT>(-3) }) {
        m_view.ptScrollDest = CPoint(700, 800);
        m_view.ScrollToward(700, 800, nSpeed);
        EXPECT_EQ(CPoint(m_view.nNewX, m_view.nNewY), CPoint(700, 800));
        EXPECT_EQ(m_view.ptScrollDest, CPoint(-1, -1));
    }
}

TEST_F(COmnaraView, ScrollStepTimeIsCappedAndWraps)
{
    struct Case {
        DWORD nLast;
        DWORD nNow;
        INT nMoved; // 1/10000 pixel at speed 1 to the right
    };
    const Case aCases[] = {
        { 1000, 1050, 10000 },
        { 1000, 1500, 100000 },
        { 1000, 1800, 100000 }, // 800 ms: as 500 ms
        { 1000, 90000, 100000 }, // at most 500 ms
        { 0xFFFFFF00u, 0x10, 100000 }, // the count wrapped: 500 ms
    };
    for (const Case& c : aCases) {
        SetClock(c.nNow);
        m_view.SetViewPosition(100, 100, TRUE);
        m_view.dwLastScrollTick = c.nLast;
        m_view.ScrollToward(1500, 100, 1);
        EXPECT_EQ(m_view.nScrollX, 1000000 + c.nMoved) << c.nLast << " " << c.nNow;
    }
}

// The viewport of a visible area of the game, whose scroll speed and clock it reads.
class COmnaraArea : public SharedControlsFixture {
protected:
    void SetUp() override
    {
        SharedControlsFixture::SetUp();
        PlFreezeTickCount(TRUE);
        PlSetTickCountOffset(0);
        m_nBase = GetTickCount();
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame.get();
        m_pGame->m_cOptions.m_scrollSpeed = 1;
        COmnara& v = View();
        v.rViewPort = CRect(64, 6, 576, 390);
        v.nAreaX = 2048;
        v.nAreaY = 1536;
    }
    void TearDown() override
    {
        m_pArea.reset();
        PlSetTickCountOffset(0);
        PlFreezeTickCount(FALSE);
        SharedControlsFixture::TearDown();
    }
    COmnara& View() { return m_pArea->m_cOmnara; }
    void SetClock(DWORD nNow) { PlSetTickCountOffset(nNow - m_nBase); }
    // One directional step of nElapsed ms from the view position (x, y).
    CPoint Step(BYTE nDirection, INT x, INT y, DWORD nElapsed)
    {
        SetClock(5000);
        View().SetViewPosition(x, y, TRUE);
        View().dwLastScrollTick = 5000;
        SetClock(5000 + nElapsed);
        View().Scroll(nDirection);
        return CPoint(View().nScrollX, View().nScrollY);
    }

    DWORD m_nBase = 0;
    std::unique_ptr<CGameArea> m_pArea;
};

TEST_F(COmnaraArea, ScrollMovesByDirectionAndSlowdown)
{
    struct Case {
        BYTE nDirection;
        DWORD nSpeed;
        BYTE nSlowdown;
        CPoint scroll;
    };
    const Case aCases[] = {
        { 0, 1, 0, CPoint(10000000, 10000000) },
        { 9, 1, 0, CPoint(10000000, 10000000) },
        { 1, 1, 0, CPoint(10000000, 9985000) },
        { 2, 1, 0, CPoint(10015000, 9990000) },
        { 3, 1, 0, CPoint(10020000, 10000000) },
        { 4, 1, 0, CPoint(10015000, 10010000) },
        { 5, 1, 0, CPoint(10000000, 10015000) },
        { 6, 1, 0, CPoint(9985000, 10010000) },
        { 7, 1, 0, CPoint(9980000, 10000000) },
        { 8, 1, 0, CPoint(9985000, 9990000) },
        // Speed 3 slowed by 5 of 15: 2; speed 10 slowed by 5: 6.
        { 3, 3, 5, CPoint(10040000, 10000000) },
        { 3, 10, 5, CPoint(10120000, 10000000) },
    };
    for (const Case& c : aCases) {
        m_pGame->m_cOptions.m_scrollSpeed = c.nSpeed;
        View().nScrollSlowdown = c.nSlowdown;
        View().ptScrollDest = CPoint(5, 5);
        EXPECT_EQ(Step(c.nDirection, 1000, 1000, 100), c.scroll) << static_cast<int>(c.nDirection);
        // A real direction cancels a scroll toward a point; 0 and 9 only take the time.
        EXPECT_EQ(View().ptScrollDest == CPoint(-1, -1), c.nDirection != 0 && c.nDirection != 9);
        EXPECT_EQ(View().dwLastScrollTick, 5100u);
    }
}

// Speed 1 after 1,000 ms without a step (taken as 500 ms): 100,000 straight, 75,000 vertical,
// 75,000 across and 50,000 down diagonally (20, 15, 15 and 10 pixels a second).
TEST_F(COmnaraArea, ALongPauseMovesAsFiveHundredMilliseconds)
{
    m_pGame->m_cOptions.m_scrollSpeed = 1;
    struct Case {
        BYTE nDirection;
        CPoint moved;
    };
    const Case aCases[] = {
        { 3, CPoint(100000, 0) },
        { 7, CPoint(-100000, 0) },
        { 5, CPoint(0, 75000) },
        { 1, CPoint(0, -75000) },
        { 4, CPoint(75000, 50000) },
        { 8, CPoint(-75000, -50000) },
    };
    for (const Case& c : aCases) {
        const CPoint scroll = Step(c.nDirection, 1000, 1000, 1000);
        EXPECT_EQ(CPoint(scroll.x - 10000000, scroll.y - 10000000), c.moved) << int(c.nDirection);
    }
    // A scroll toward a point is cancelled by a real direction, and x grows.
    View().ptScrollDest = CPoint(1500, 1500);
    const CPoint scroll = Step(3, 1000, 1000, 100);
    EXPECT_EQ(View().ptScrollDest, CPoint(-1, -1));
    EXPECT_GT(scroll.x, 10000000);
    // Left from x 5 by 20 pixels (speed 2 for 500 ms): the view and the scroll position stop at 0.
    m_pGame->m_cOptions.m_scrollSpeed = 2;
    Step(7, 5, 1000, 500);
    EXPECT_EQ(View().nNewX, 0);
    EXPECT_EQ(View().nScrollX, 0);
}

TEST_F(COmnaraArea, FastScrollsDoNotOverflow)
{
    // 500 ms at speed 1000 is 10^8 in 1/10000 pixel (beyond 32 bits before the division): the
    // view reaches the area's edge instead of wrapping around.
    m_pGame->m_cOptions.m_scrollSpeed = 1000;
    Step(3, 1000, 100, 500);
    EXPECT_EQ(View().nNewX, 1536);
    Step(7, 1000, 100, 500);
    EXPECT_EQ(View().nNewX, 0);
    m_pGame->m_cOptions.m_scrollSpeed = 0xFFFFFFFF;
    Step(5, 100, 100, 500);
    EXPECT_EQ(View().nNewY, 1152);
    Step(1, 100, 100, 500);
    EXPECT_EQ(View().nNewY, 0);
}

TEST_F(COmnaraArea, ScreenShakeDecaysAndStops)
{
    m_pGame->m_worldTime.m_active = 1;
    m_pGame->m_worldTime.m_gameTime = 8; // time mod 8 = 0: the offset decays
    View().SetViewPosition(500, 500, TRUE);

    // Decision of the decay: a step count of 0 counts as 1, a small amplitude still decays.
    struct Case {
        WORD nSteps;
        CPoint amplitude;
        CPoint decay;
    };
    const Case aCases[] = {
        { 4, CPoint(8, -2), CPoint(2048, 512) },
        { 0, CPoint(3, 0), CPoint(3072, 0) },
        { 60000, CPoint(1, 1), CPoint(1, 1) },
    };
    for (const Case& c : aCases) {
        View().SetScreenShake(1, c.nSteps, c.amplitude);
        EXPECT_EQ(CPoint(View().nShakeX, View().nShakeY), CPoint(c.amplitude.x * 1024, c.amplitude.y * 1024));
        EXPECT_EQ(CPoint(View().nShakeDecayX, View().nShakeDecayY), c.decay);
    }

    View().SetScreenShake(1, 2, CPoint(4, 0));
    int nFrames = 0;
    while (View().bShaking && nFrames < 100) {
        CPoint saved;
        ASSERT_TRUE(View().ApplyScreenShake(saved));
        EXPECT_EQ(saved, CPoint(500, 500));
        const INT nShownX = View().nNewX;
        EXPECT_LE(std::abs(nShownX - 500), 4);
        View().RestoreScreenShake(saved);
        EXPECT_EQ(CPoint(View().nNewX, View().nNewY), CPoint(500, 500));
        nFrames++;
    }
    EXPECT_LT(nFrames, 100);
    EXPECT_FALSE(View().bShaking);

    // A shake of 0 steps ends after its first frame; amplitude 1 over 2,000 steps still ends.
    for (WORD nSteps : { static_cast<WORD>(0), static_cast<WORD>(2000) }) {
        View().SetScreenShake(1, nSteps, CPoint(nSteps == 0 ? 4 : 1, 0));
        int n = 0;
        while (View().bShaking && n < 10000) {
            CPoint ptSaved;
            View().ApplyScreenShake(ptSaved);
            View().RestoreScreenShake(ptSaved);
            n++;
        }
        EXPECT_FALSE(View().bShaking) << nSteps;
        if (nSteps == 0) {
            EXPECT_EQ(n, 1);
        }
    }

    // No shake while the clock stands still.
    View().SetScreenShake(1, 2, CPoint(4, 0));
    m_pGame->m_worldTime.m_active = 0;
    CPoint saved;
    EXPECT_FALSE(View().ApplyScreenShake(saved));
}

namespace {

// The first seed from which the next n random numbers all have their top bit (0x4000) clear, or
// all set.
unsigned SeedWithTopBits(bool bSet, int n)
{
    for (unsigned nSeed = 1;; nSeed++) {
        srand(nSeed);
        int i = 0;
        while (i < n && ((rand() & 0x4000) != 0) == bSet) {
            i++;
        }
        if (i == n) {
            return nSeed;
        }
    }
}

} // namespace

// A shake of (4, 0) over 4 steps at world time 0: the x offset shown each frame. Each decay step
// flips the sign once more when the random number's top bit is clear; at a time whose value
// mod 8 is above 3 the offset only changes its sign.
TEST_F(COmnaraArea, ScreenShakeOffsetsFrameByFrame)
{
    m_pGame->m_worldTime.m_active = 1;
    struct Case {
        const char* szWhat;
        DWORD nTime;
        bool bTopBitSet;
        std::vector<INT> aOffsets;
        BOOL bEnds;
    };
    const Case aCases[] = {
        { "top bit clear", 0, false, { 4, 3, 2, 1 }, TRUE },
        { "top bit set", 0, true, { 4, -3, 3, -2, 2, -1, 1 }, TRUE },
        { "time mod 8 = 4", 4, false, { 4, -4, 4, -4, 4, -4, 4, -4 }, FALSE },
    };
    for (const Case& c : aCases) {
        m_pGame->m_worldTime.m_gameTime = c.nTime;
        View().SetViewPosition(500, 500, TRUE);
        View().SetScreenShake(1, 4, CPoint(4, 0));
        srand(SeedWithTopBits(c.bTopBitSet, 8));
        std::vector<INT> aShown;
        for (size_t i = 0; i < c.aOffsets.size(); i++) {
            CPoint ptSaved;
            ASSERT_TRUE(View().ApplyScreenShake(ptSaved)) << c.szWhat;
            aShown.push_back(View().nNewX - 500);
            EXPECT_EQ(View().nNewY, 500);
            View().RestoreScreenShake(ptSaved);
        }
        EXPECT_EQ(aShown, c.aOffsets) << c.szWhat;
        EXPECT_EQ(View().bShaking == 0, c.bEnds) << c.szWhat;
        View().bShaking = 0;
    }
}

// The loader's precache reads the share "Tiles Precache Percent" of every layer: tile i when
// i mod 10 is below (P + 5) / 10.
TEST(COmnaraPrecache, TheShareOfTilesFollowsTheOption)
{
    CWorldFixture fx(CWorldFixture::AREA_A);
    COmnGame& game = fx.Build();
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    COmnara& view = pArea->m_cOmnara;
    view.CancelRequestedTiles(view.nRequestMask);
    COmnTileSet* pSet = view.pTileSets[0];
    ASSERT_NE(pSet, nullptr);
    ASSERT_GE(pSet->nTiles, 20);
    struct Case {
        BYTE nPercent;
        int nLastDigit; // tiles whose index mod 10 is at most this are read; -1 none
    };
    const Case aCases[] = { { 100, 9 }, { 94, 8 }, { 50, 4 }, { 5, 0 }, { 0, -1 } };
    for (const Case& c : aCases) {
        game.GetOptions().m_nTilesPrecachePercent = c.nPercent;
        for (INT i = 0; i < pSet->nTiles; i++) {
            pSet->pTiles[i]->Dump(TRUE);
        }
        view.PrecacheTiles();
        for (INT i = 0; i < pSet->nTiles; i++) {
            EXPECT_EQ(pSet->pTiles[i]->m_nResSizeActual != 0, i % 10 <= c.nLastDigit)
                << int(c.nPercent) << " tile " << i;
            EXPECT_EQ(pSet->pTiles[i]->GetDemands(), 0);
        }
    }
}

} // namespace
