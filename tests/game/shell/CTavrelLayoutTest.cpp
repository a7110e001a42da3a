// The screen layout for each resolution: size, double size, frame art, viewport rectangles,
// video-memory tiles and the four border panels, as the constructor sets them from the ini file.
#include <gtest/gtest.h>

#include <string>

#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "ShellFixture.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

// Runs the application's constructor against one ini setting at a time and checks the layout it
// leaves behind, which sits partly in the application object and partly in statics and globals of
// CVidMode and COmnara. One table-driven test walks the Resolution values, a second pins the
// remaining viewport rectangles at the default size, and a third checks the fixture itself. Since
// the layout is process-wide state, each construction happens inside a ShellFixture whose end has
// to put the earlier values back. Expected numbers are written out by hand, not computed, so a
// changed formula shows up as a failed row.
struct Rect {
    LONG l, t, r, b;
};

void ExpectRect(const RECT& actual, const Rect& expected, const char* szName)
{
    // The rectangle's name joins the failure message, as the line reported lies in this helper and
    // not at the call.
    SCOPED_TRACE(szName);
    EXPECT_EQ(actual.left, expected.l);
    EXPECT_EQ(actual.top, expected.t);
    EXPECT_EQ(actual.right, expected.r);
    EXPECT_EQ(actual.bottom, expected.b);
}

struct Panel {
    LONG x, y, w, h;
    const char* szMosaic;
};

// Values that name no supported size, such as 1152 and 799, give the 640 layout, while an absent
// key gives 800. From 1280 up the interface is doubled: the side margin grows from 64 to 128 and
// the strip under PANEL90 from 90 to 180, so 960 - 180 = 780.
TEST(TavrelLayoutTest, EachResolutionGivesItsSizeViewportsTilesAndBorderPanels)
{
    struct Case {
        const char* szResolution; // nullptr: the key is absent
        WORD nWidth, nHeight;
        BOOL bDouble;
        const char* szSuffix;
        // Edges, not sizes. window512 is 512 x 384 at each resolution, doubled ones included, and
        // sits 42 above the middle: at 800 x 600, (800 - 512) / 2 = 144 and 300 - 42 - 192 = 66.
        Rect panel90, panel282, window512;
        WORD nTiles;
        Panel borders[4];
    };
    // Panels run left, right, top, bottom around a 640 x 480 middle. Here nothing is left over, so
    // each has a zero width or height and no art.
    const Panel at640[4]
        = { { 0, 0, 0, 480, "" }, { 640, 0, 0, 480, "" }, { 0, 0, 640, 0, "" }, { 0, 480, 640, 0, "" } };
    // 80 + 640 + 80 = 800 and 60 + 480 + 60 = 600. The side panels take the full height, the other
    // two only the middle 640.
    const Panel at800[4] = { { 0, 0, 80, 600, "STON08L" }, { 720, 0, 80, 600, "STON08R" },
        { 80, 0, 640, 60, "STON08T" }, { 80, 540, 640, 60, "STON08B" } };
    const Panel at1024[4] = { { 0, 0, 192, 768, "STON10L" }, { 832, 0, 192, 768, "STON10R" },
        { 192, 0, 640, 144, "STON10T" }, { 192, 624, 640, 144, "STON10B" } };
    // An array member cannot be initialised from another array, so rows leave borders empty and
    // this copies the shared set in.
    auto with = [](Case c, const Panel(&borders)[4]) {
        for (int i = 0; i < 4; i++) {
            c.borders[i] = borders[i];
        }
        return c;
    };
    // Doubled rows reuse the border set of half their size: 1280 takes at640, 1600 at800 and 2048
    // at1024. Border panels are thus expected in undoubled units, unlike the viewport rectangles.
    const Case cases[] = {
        with({ "640", 640, 480, FALSE, "", { 64, 0, 576, 390 }, { 64, 0, 576, 198 }, { 64, 6, 576, 390 }, 148,
                 {} },
            at640),
        with({ "1152", 640, 480, FALSE, "", { 64, 0, 576, 390 }, { 64, 0, 576, 198 }, { 64, 6, 576, 390 },
                 148, {} },
            at640),
        with({ "799", 640, 480, FALSE, "", { 64, 0, 576, 390 }, { 64, 0, 576, 198 }, { 64, 6, 576, 390 }, 148,
                 {} },
            at640),
        with({ "800", 800, 600, FALSE, "08", { 64, 0, 736, 510 }, { 64, 0, 736, 318 }, { 144, 66, 656, 450 },
                 231, {} },
            at800),
        with({ nullptr, 800, 600, FALSE, "08", { 64, 0, 736, 510 }, { 64, 0, 736, 318 },
                 { 144, 66, 656, 450 }, 231, {} },
            at800),
        with({ "1024", 1024, 768, FALSE, "10", { 64, 0, 960, 678 }, { 64, 0, 960, 486 },
                 { 256, 150, 768, 534 }, 331, {} },
            at1024),
        with({ "1280", 1280, 960, TRUE, "", { 128, 0, 1152, 780 }, { 128, 0, 1152, 396 },
                 { 384, 246, 896, 630 }, 504, {} },
            at640),
        with({ "1600", 1600, 1200, TRUE, "08", { 128, 0, 1472, 1020 }, { 128, 0, 1472, 636 },
                 { 544, 366, 1056, 750 }, 780, {} },
            at800),
        with({ "2048", 2048, 1536, TRUE, "10", { 128, 0, 1920, 1356 }, { 128, 0, 1920, 972 },
                 { 768, 534, 1280, 918 }, 1237, {} },
            at1024),
    };
    const LONG ids[4] = { -5, -4, -3, -2 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szResolution != nullptr ? c.szResolution : "absent");
        ShellFixture shell;
        // A 4096 desktop is larger than each size in the table, 2048 x 1536 included.
        PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
        PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
        if (c.szResolution != nullptr) {
            shell.Ini().Set("Program Options", "Resolution", c.szResolution);
        }
        // A replaced value such as 1152 is reported on standard error. The text is dropped here,
        // and the capture must be closed before another one starts.
        testing::internal::CaptureStderr();
        CTavrelTessel& app = shell.Construct();
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(CVidMode::SCREENWIDTH, c.nWidth);
        EXPECT_EQ(CVidMode::SCREENHEIGHT, c.nHeight);
        EXPECT_EQ(app.m_bDoubleSizeInterface, c.bDouble);
        EXPECT_EQ(app.m_bDoubleSizeWorld, c.bDouble);
        EXPECT_STREQ(g_strFrameArtSuffix, c.szSuffix);
        ExpectRect(COmnara::VIEWPORT_RECT_1, c.panel90, "PANEL90");
        ExpectRect(COmnara::VIEWPORT_RECT_2, c.panel282, "PANEL282");
        ExpectRect(COmnara::VIEWPORT_RECT_7, c.window512, "WINDOW512");
        ExpectRect(COmnara::VIEWPORT_RECT_FULL, { 0, 0, c.nWidth, c.nHeight }, "FULL");
        EXPECT_EQ(CVidMode::NUM_VRAM_TILES, c.nTiles);
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            const CHU_PANEL& panel = app.m_aBorderPanels[i];
            EXPECT_EQ(panel.nId, ids[i]);
            EXPECT_EQ(panel.x, c.borders[i].x);
            EXPECT_EQ(panel.y, c.borders[i].y);
            EXPECT_EQ(panel.nWidth, c.borders[i].w);
            EXPECT_EQ(panel.nHeight, c.borders[i].h);
            EXPECT_STREQ(CString(panel.refMosaic.GetResRefStr()), c.borders[i].szMosaic);
            EXPECT_EQ(panel.nBackgroundKind, 1);
            EXPECT_EQ(panel.nControlCount, 0);
            EXPECT_EQ(panel.nFirstControl, 0);
            EXPECT_EQ(panel.nFlags, 0);
        }
    }
}

// No Resolution is set, so this is the 800 x 600 default. Each bottom edge is 600 less the number
// in the name: 600 - 154 = 446, 600 - 246 = 354.
TEST(TavrelLayoutTest, AtEightHundredTheOtherPanelViewportsEndAboveTheirPanels)
{
    ShellFixture shell;
    shell.Construct();
    ExpectRect(COmnara::VIEWPORT_RECT_3, { 64, 0, 736, 446 }, "PANEL154");
    ExpectRect(COmnara::VIEWPORT_RECT_4, { 64, 0, 736, 461 }, "PANEL139");
    ExpectRect(COmnara::VIEWPORT_RECT_5, { 64, 0, 736, 490 }, "PANEL110");
    ExpectRect(COmnara::VIEWPORT_RECT_6, { 64, 0, 736, 354 }, "PANEL246");
    ExpectRect(COmnara::VIEWPORT_RECT_FULL, { 0, 0, 800, 600 }, "FULL");
}

// A test's shell fixture leaves the screen layout as it found it: the application object sets
// the layout from its options (800 x 600 when none is given), and a later test in the same
// process that draws at another size must not inherit it.
TEST(TavrelLayoutTest, TheShellFixtureLeavesTheLayoutAsItFoundIt)
{
    // Saved by hand so that the restore at the end doesn't depend on the fixture behaviour being
    // tested.
    const WORD nWidth = CVidMode::SCREENWIDTH;
    const WORD nHeight = CVidMode::SCREENHEIGHT;
    const WORD nTiles = CVidMode::NUM_VRAM_TILES;
    const CString sSuffix = g_strFrameArtSuffix;
    const RECT rFull = COmnara::VIEWPORT_RECT_FULL;
    const RECT rWindow = COmnara::VIEWPORT_RECT_7;
    // 640 x 480 differs from both sizes constructed below, so a layout left over from either would
    // be noticed.
    CVidMode::SCREENWIDTH = 640;
    CVidMode::SCREENHEIGHT = 480;
    COmnara::VIEWPORT_RECT_FULL = { 0, 0, 640, 480 };
    for (const char* szResolution : { "800", "1024" }) {
        SCOPED_TRACE(szResolution);
        {
            ShellFixture shell;
            shell.Ini().Set("Program Options", "Resolution", szResolution);
            shell.Construct();
            // Shows that the constructor did change the layout; without it, the checks after the
            // scope could pass with nothing to restore.
            EXPECT_NE(CVidMode::SCREENHEIGHT, 480);
        }
        EXPECT_EQ(CVidMode::SCREENWIDTH, 640);
        EXPECT_EQ(CVidMode::SCREENHEIGHT, 480);
        ExpectRect(COmnara::VIEWPORT_RECT_FULL, { 0, 0, 640, 480 }, "FULL");
    }
    // The checks above are non-fatal, so these lines run even after one of them fails.
    CVidMode::SCREENWIDTH = nWidth;
    CVidMode::SCREENHEIGHT = nHeight;
    CVidMode::NUM_VRAM_TILES = nTiles;
    g_strFrameArtSuffix = sSuffix;
    COmnara::VIEWPORT_RECT_FULL = rFull;
    COmnara::VIEWPORT_RECT_7 = rWindow;
}

} // namespace
