// The splash slide show: its lists, ticks, skips, drawing and hand-over.
#include <filesystem>

#include <gtest/gtest.h>

#include "BmpBuilder.h"
#include "CScreenSplash.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "ScreensFixture.h"
#include "VidRef.h"
#include "win32/VirtualKeys.h"

namespace {

std::string ScreenSplashTable(
    const std::string& sDefault, const std::vector<std::pair<std::string, int>>& aRows)
{
    std::string s = "2DA V1.0\n" + sDefault + "\nRESREF TICKS\n";
    int n = 0;
    for (const auto& row : aRows) {
        s += std::to_string(n++) + " " + row.first + " " + std::to_string(row.second) + "\n";
    }
    return s;
}

const WORD MARKER = 0x1234;

class CScreenSplashTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        Override("S1.BMP", BmpSpec::Solid24(64, 48, 255, 0, 0).Bytes());
        Override("S2.BMP", BmpSpec::Solid24(64, 48, 0, 255, 0).Bytes());
        Override("S3.BMP", BmpSpec::Solid24(64, 48, 0, 0, 255).Bytes());
    }
    void TearDown() override
    {
        if (HasApp()) {
            App().m_pEngineStart = nullptr;
        }
        m_pSplash.reset();
        m_pStart.reset();
        ScreensFixture::TearDown();
    }
    bool HasApp() { return g_pTavrelTessel != nullptr; }

    // Starts the application with the splash screen and a start screen, the splash screen active.
    void StartSplash()
    {
        Start();
        m_pStart = std::make_unique<CScreenStart>();
        ASSERT_TRUE(m_pStart->SelectVideoMode(0));
        App().m_pEngineStart = m_pStart.get();
        m_pSplash = std::make_unique<CScreenSplash>();
        Activate(m_pSplash.get());
    }
    CScreenSplash& Splash() { return *m_pSplash; }
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            Splash().TimerAsynchronousUpdate();
        }
    }
    // One frame on a back surface filled with the marker: whether it drew.
    bool Frame()
    {
        Fill(MARKER);
        Splash().TimerSynchronousUpdate();
        return Pixel(0, 0) != MARKER;
    }
    void Press(BYTE nKey)
    {
        Splash().m_aVirtualKeysFlags[0] = nKey;
        Splash().OnKeyDown(1);
    }
    // Ticks until the slide has n ticks left.
    void TickUntil(LONG n)
    {
        for (int i = 0; i < 100000 && Splash().m_nTicksLeft > n; ++i) {
            Tick();
        }
        ASSERT_EQ(Splash().m_nTicksLeft, n);
    }

    std::unique_ptr<CScreenStart> m_pStart;
    std::unique_ptr<CScreenSplash> m_pSplash;
};

TEST_F(CScreenSplashTest, ShowsTheListWithItsSkipRulesAndHandsOverToTheStartScreen)
{
    OverrideText("SPLASHSC.2DA", ScreenSplashTable("****", { { "S1", 1000 }, { "S2", 30 } }));
    StartSplash();
    EXPECT_FALSE(Mode()->m_bPointerVisible);
    EXPECT_EQ(Splash().m_nSlide, -1);

    // The first tick loads S1; the next two frames draw it centred, the third draws nothing.
    Tick();
    EXPECT_EQ(Splash().m_nSlide, 0);
    EXPECT_EQ(Splash().m_bmpSlide.m_resBitmap.GetResRef(), CResRef("S1"));
    EXPECT_FALSE(Splash().m_bmpSlide.m_bDoubleSize);
    EXPECT_EQ(Splash().m_nRedraw, 2);
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        ASSERT_TRUE(Frame()) << nFrame;
        EXPECT_EQ(Pixel(0, 0), 0u);
        EXPECT_EQ(Pixel(288, 216), RGB565_RED);
        EXPECT_EQ(Pixel(351, 263), RGB565_RED);
        EXPECT_EQ(Pixel(287, 216), 0u);
        EXPECT_EQ(Pixel(352, 263), 0u);
        EXPECT_EQ(Pixel(300, 264), 0u);
    }
    EXPECT_FALSE(Frame());

    // Space early in the first slide does nothing; with fewer than 500 ticks left it skips.
    Tick(99);
    const LONG nLeft = Splash().m_nTicksLeft;
    EXPECT_GE(nLeft, 500);
    Press(VK_SPACE);
    EXPECT_EQ(Splash().m_nTicksLeft, nLeft);
    TickUntil(499);
    Press(VK_SPACE);
    EXPECT_EQ(Splash().m_nTicksLeft, 0);
    Tick();
    EXPECT_EQ(Splash().m_nSlide, 1);
    EXPECT_EQ(Splash().m_bmpSlide.m_resBitmap.GetResRef(), CResRef("S2"));
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Pixel(300, 230), RGB565_GREEN);
    ASSERT_TRUE(Frame());

    // Space on a later slide ends it; the list ends and hands over to the start screen, leaving
    // "SPLASHSC2" loaded. A resource name has 8 characters, so that is "SPLASHSC": the first
    // list again.
    Press(VK_ESCAPE);
    EXPECT_EQ(Splash().m_nTicksLeft, 0);
    Tick();
    EXPECT_EQ(Splash().m_nSlide, -1);
    EXPECT_EQ(App().m_pActiveEngine, m_pStart.get());
    EXPECT_EQ(Splash().m_tSlides.m_resText.GetResRef(), CResRef("SPLASHSC"));
    EXPECT_FALSE(Splash().m_bFinished);

    // Activated again: the list from its first row.
    App().SelectEngine(m_pSplash.get());
    EXPECT_FALSE(Frame()); // no slide up
    Tick();
    EXPECT_EQ(Splash().m_nSlide, 0);
    EXPECT_EQ(Splash().m_nTicksLeft, 999);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Pixel(300, 230), RGB565_RED);
}

TEST_F(CScreenSplashTest, AListEndingTheShowEndsTheProgramOnTheNextFrame)
{
    OverrideText("SPLASHSC.2DA", ScreenSplashTable("*END", { { "S3", 10 } }));
    StartSplash();
    Tick();
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Pixel(300, 230), RGB565_BLUE);
    ASSERT_TRUE(Frame());
    // The slide stays its 10 ticks (the first one counted with the load).
    Tick(9);
    EXPECT_FALSE(Splash().m_bFinished);
    Tick();
    EXPECT_TRUE(Splash().m_bFinished);
    EXPECT_EQ(App().m_pActiveEngine, m_pSplash.get());
    EXPECT_FALSE(App().m_bShutDown);
    Splash().TimerSynchronousUpdate();
    EXPECT_TRUE(App().m_bShutDown);
}

TEST_F(CScreenSplashTest, SkipsByKeyAndClickOnlyWhereTheRulesAllow)
{
    OverrideText("SPLASHSC.2DA", ScreenSplashTable("****", { { "S1", 1000 }, { "S2", 1000 } }));
    StartSplash();
    struct SCase {
        SHORT nSlide;
        LONG nTicks;
        int nInput; // a key code, or -1 left click, -2 right click
        LONG nExpected;
    };
    const SCase aCases[] = {
        { -1, 1000, VK_SPACE, 1000 },
        { 0, 1000, VK_SPACE, 1000 },
        { 0, 500, -1, 500 },
        { 0, 499, VK_RETURN, 0 },
        { 0, 499, -2, 0 },
        { 1, 1000, VK_ESCAPE, 0 },
        { 1, 1000, VK_SPACE, 0 },
        { 1, 1000, -1, 0 },
        { 1, 1000, -2, 0 },
        { 1, 1000, 0x38, 1000 },
        { 1, 1000, 'A', 1000 },
    };
    for (const SCase& c : aCases) {
        Splash().m_nSlide = c.nSlide;
        Splash().m_nTicksLeft = c.nTicks;
        if (c.nInput == -1) {
            Splash().OnLButtonDown(5, 5);
            Splash().OnLButtonUp(5, 5);
        } else if (c.nInput == -2) {
            Splash().OnRButtonDown(5, 5);
            Splash().OnRButtonUp(5, 5);
        } else {
            Press(static_cast<BYTE>(c.nInput));
        }
        EXPECT_EQ(Splash().m_nTicksLeft, c.nExpected) << c.nSlide << " " << c.nTicks << " " << c.nInput;
    }
    // The screen's input answers.
    EXPECT_TRUE(Splash().CheckCtrlKey());
    EXPECT_TRUE(Splash().CheckMouseMove());
    EXPECT_TRUE(Splash().CheckMouseLButton());
    EXPECT_TRUE(Splash().CheckMouseRButton());
    ASSERT_EQ(Splash().GetNumVirtualKeys(), 5);
    const BYTE aKeys[] = { VK_SNAPSHOT, 0x38, VK_ESCAPE, VK_SPACE, VK_RETURN };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Splash().GetVirtualKeys()[i].m_nKey, aKeys[i]);
    }
    Splash().SetCtrlKey(TRUE);
    EXPECT_EQ(Splash().m_bCtrlDown, 1);
}

TEST_F(CScreenSplashTest, AMissingBitmapKeepsThePreviousSlideForItsTicks)
{
    OverrideText("SPLASHSC.2DA", ScreenSplashTable("*END", { { "S1", 3 }, { "NOPE", 5 }, { "S2", 2 } }));
    StartSplash();
    Tick();
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    Tick(3);
    EXPECT_EQ(Splash().m_nSlide, 1);
    EXPECT_EQ(Splash().m_nTicksLeft, 5);
    EXPECT_EQ(Splash().m_nRedraw, 0);
    EXPECT_EQ(Splash().m_bmpSlide.m_resBitmap.GetResRef(), CResRef("S1"));
    EXPECT_FALSE(Frame());
    Tick(5);
    EXPECT_EQ(Splash().m_nSlide, 1);
    Tick();
    EXPECT_EQ(Splash().m_nSlide, 2);
    EXPECT_EQ(Splash().m_bmpSlide.m_resBitmap.GetResRef(), CResRef("S2"));
    // Ticks count while the slide is drawn; it moves on only once drawn.
    Tick(3);
    EXPECT_FALSE(Splash().m_bFinished);
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    Tick();
    EXPECT_TRUE(Splash().m_bFinished);
}

TEST_F(CScreenSplashTest, AnAbsentOrEmptyListEndsAtOnce)
{
    // No table: the start screen on the first tick.
    StartSplash();
    Tick();
    EXPECT_EQ(App().m_pActiveEngine, m_pStart.get());
    EXPECT_EQ(Splash().m_nSlide, -1);
    EXPECT_FALSE(Splash().m_bFinished);
}

TEST_F(CScreenSplashTest, AnEmptyListEndingTheShowEndsTheProgram)
{
    OverrideText("SPLASHSC.2DA", ScreenSplashTable("*END", {}));
    StartSplash();
    Tick();
    EXPECT_TRUE(Splash().m_bFinished);
    EXPECT_EQ(App().m_pActiveEngine, m_pSplash.get());
    Splash().TimerSynchronousUpdate();
    EXPECT_TRUE(App().m_bShutDown);
}

TEST_F(CScreenSplashTest, PrintScreenWritesTheSlideAndDrawsItAgain)
{
    OverrideText("SPLASHSC.2DA", ScreenSplashTable("*END", { { "S1", 100 } }));
    StartSplash();
    Press(VK_SNAPSHOT); // no slide up yet: nothing
    EXPECT_EQ(Splash().m_nRedraw, 0);
    Tick();
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(Frame());
    Press(VK_SNAPSHOT);
    EXPECT_EQ(Splash().m_nRedraw, 2);
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(std::filesystem::exists(Folder() / "ScrnShot/Tavrl000.bmp"));
    ASSERT_TRUE(Frame());
    EXPECT_FALSE(Frame());
}

TEST_F(CScreenSplashTest, DrawsAtDoubleSizeCentredOnTheLargeScreen)
{
    OverrideText("SPLASHSC.2DA", ScreenSplashTable("*END", { { "S1", 100 } }));
    m_nResolution = 1280;
    Start();
    App().m_bDoubleSizeInterface = TRUE;
    m_pSplash = std::make_unique<CScreenSplash>();
    Activate(m_pSplash.get());
    Tick();
    EXPECT_TRUE(Splash().m_bmpSlide.m_bDoubleSize);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Pixel(576, 432), RGB565_RED);
    EXPECT_EQ(Pixel(703, 527), RGB565_RED);
    EXPECT_EQ(Pixel(575, 432), 0u);
    EXPECT_EQ(Pixel(704, 527), 0u);
    EXPECT_EQ(Pixel(640, 528), 0u);
    CVidMode::SCREENWIDTH = 640;
    CVidMode::SCREENHEIGHT = 480;
}


// A slide of varied colours, drawn whole: the two frames after its load erase the screen and
// draw it centred (2 x 2 per pixel on the double-size interface), nothing else on the whole back
// surface; the third leaves the surface as it was.
TEST_F(CScreenSplashTest, SlideFramesMatchTheComposedPicture)
{
    const BmpSpec slide = BmpSpec::Seeded24(64, 48, 7);
    VidRef::Bitmap bitmap;
    bitmap.nBits = 24;
    bitmap.nWidth = slide.nWidth;
    bitmap.nHeight = slide.nHeight;
    for (int y = 0; y < slide.nHeight; ++y) {
        for (int x = 0; x < slide.nWidth; ++x) {
            bitmap.aPixels.push_back(slide.Colour(x, y));
        }
    }
    struct SCase {
        LONG nResolution;
        BOOL bDouble;
        int x, y;
    };
    const SCase aCases[] = { { 640, FALSE, 288, 216 }, { 1280, TRUE, 576, 432 } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nResolution);
        OverrideText("SPLASHSC.2DA", ScreenSplashTable("*END", { { "SEED", 100 } }));
        Override("SEED.BMP", slide.Bytes());
        m_nResolution = c.nResolution;
        Start();
        App().m_bDoubleSizeInterface = c.bDouble;
        m_pSplash = std::make_unique<CScreenSplash>();
        Activate(m_pSplash.get());
        Tick();

        const VidRef::Display display(EVidFormat::RGB565);
        const int w = static_cast<int>(CVidMode::SCREENWIDTH);
        const int h = static_cast<int>(CVidMode::SCREENHEIGHT);
        VidRef::Image expected(w, h, 2);
        ASSERT_TRUE(VidRef::RenderBitmap(expected, display, c.bDouble ? VidRef::DoubleBitmap(bitmap) : bitmap, c.x,
            c.y, VidRef::Rect { 0, 0, w, h }, 0, VidRef::ColorRecord(), 0, 0));
        for (int nFrame = 0; nFrame < 2; ++nFrame) {
            Fill(MARKER);
            Splash().TimerSynchronousUpdate();
            EXPECT_EQ(CompareBack(expected, "splash-slide"), "") << nFrame;
        }
        VidRef::Image untouched(w, h, 2);
        untouched.Fill(MARKER);
        Fill(MARKER);
        Splash().TimerSynchronousUpdate();
        EXPECT_EQ(CompareBack(untouched, "splash-third"), "");

        m_pSplash.reset();
        ScreensFixture::TearDown();
    }
}

} // namespace
