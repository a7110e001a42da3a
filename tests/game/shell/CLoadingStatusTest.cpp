// The loading-progress screen: set-up, the bar and counter, the redraw rules, the hint and picture
// choices, the player panel and the tear-down, on a 16-bit display.
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CLoadingStatus.h"
#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "FontBamBuilder.h"
#include "MosBuilder.h"
#include "COmnCursor.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "MixerCallLog.h"
#include "ScreensFixture.h"
#include "VidRef.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"
#include "VisibleAreaSlot.h"

// The rule tables find the game object through the application; while the old global exists as
// well, it is set too.
#if __has_include("TavrelGlobals.h")
#include "TavrelGlobals.h"
#define SET_OLD_GAME_GLOBAL(p) (g_pObjectGame = (p))
#else
#define SET_OLD_GAME_GLOBAL(p) ((void)(p))
#endif

namespace {

const WORD LOADING_STATUS_MARKER = 0x1234;
const int BAR_FRAMES = 10;

// A mosaic of one colour (blue, green, red).
std::vector<BYTE> FlatMos(WORD w, WORD h, BYTE b, BYTE g, BYTE r)
{
    MosBuilder mos(w, h, 64, 1, false);
    for (DWORD n = 0; n < mos.BlockCount(); ++n) {
        mos.aPalettes[n][1] = RGBQUAD { b, g, r, 0 };
        std::fill(mos.aPixels[n].begin(), mos.aPixels[n].end(), BYTE(1));
    }
    return mos.Bytes();
}

BamFrameSpec LoadingStatusBlock(WORD w, WORD h, LONG x, LONG y, BYTE nIndex)
{
    BamFrameSpec frame;
    frame.nWidth = w;
    frame.nHeight = h;
    frame.nCentreX = static_cast<SHORT>(-x);
    frame.nCentreY = static_cast<SHORT>(-y);
    frame.aPixels.assign(size_t(w) * h, nIndex);
    frame.eStore = BamFrameSpec::PLAIN;
    return frame;
}

std::vector<RGBQUAD> Palette()
{
    std::vector<RGBQUAD> palette = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 1);
    palette[2] = RGBQUAD { 0, 0, 255, 0 }; // red
    palette[3] = RGBQUAD { 255, 0, 0, 0 }; // blue
    return palette;
}

// The bar: frame f a 10 x 10 red block at (20 + 30 f, 300) of the frame.
std::vector<BYTE> BarBam()
{
    BamBuilder bam;
    bam.SetPalette(Palette());
    std::vector<WORD> aFrames;
    for (int f = 0; f < BAR_FRAMES; ++f) {
        aFrames.push_back(bam.AddFrame(LoadingStatusBlock(10, 10, 20 + 30 * f, 300, 2)));
    }
    bam.AddSequence(aFrames);
    return bam.Bam();
}

// The counter: sequence 0 of 8 frames at (500, 300), sequence 1 the blue completion picture at
// (560, 300).
std::vector<BYTE> CounterBam()
{
    BamBuilder bam;
    bam.SetPalette(Palette());
    std::vector<WORD> aFrames;
    for (int f = 0; f < 8; ++f) {
        aFrames.push_back(bam.AddFrame(LoadingStatusBlock(10, 10, 500, 300, 2)));
    }
    bam.AddSequence(aFrames);
    bam.AddSequence({ bam.AddFrame(LoadingStatusBlock(10, 10, 560, 300, 3)) });
    return bam.Bam();
}

class CLoadingStatusTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        OverrideText("LOADHINT.2DA", "2DA V1.0\n0\nSTRREF\n0 9001\n1 9002\n2 9003\n");
        Text(9001, "First hint");
        Text(9002, "Second hint");
        Text(9003, "Third hint");
        Text(9885, "Caption");
        Text(9886, "Loading");
        Override("LOADBAR.BAM", BarBam());
        Override("LOADCNTR.BAM", CounterBam());
        Override("STONESML.BAM", FontBamBuilder::Box().Bam());
        for (const char* szName : { "GTRSK001", "GTRSK002", "GTRSK003", "GTRSK004", "GTRSK005", "GTRSK006",
                 "LDSRCN06", "LDSRCN07", "LDSRCN18", "LDSRCN19", "CUSTOM" }) {
            Override(std::string(szName) + ".MOS", FlatMos(8, 8, 0, 0, 200));
        }
        Override("STON08L.MOS", FlatMos(80, 600, 0, 255, 0));
        Override("GTRSPBG.MOS", FlatMos(195, 10, 255, 0, 0)); // blue
        Override("GTRSPBAR.MOS", FlatMos(93, 3, 0, 0, 255)); // red
        Override("GTRSPCAP.MOS", FlatMos(3, 3, 0, 255, 0)); // green
        Override("GTRSPSK.MOS", FlatMos(8, 8, 255, 255, 255));
        Override("GTRSPSK2.MOS", FlatMos(8, 8, 0, 0, 0));
        PlFreezeTickCount(TRUE);
    }
    void TearDown() override
    {
        if (g_pTavrelTessel != nullptr) {
            App().m_pObjectGame = nullptr;
            SET_OLD_GAME_GLOBAL(nullptr);
        }
        m_pGame.reset();
        m_pEngine.reset();
        PlSetTickCountOffset(0);
        PlFreezeTickCount(FALSE);
        ScreensFixture::TearDown();
    }

    // The application with a game object and an active screen.
    void StartLoading()
    {
        Start();
        m_pGame = std::make_unique<COmnGame>();
        App().m_pObjectGame = m_pGame.get();
        SET_OLD_GAME_GLOBAL(m_pGame.get());
        m_pEngine = std::make_unique<CTavrelEngine>();
        Activate(m_pEngine.get());
    }
    CLoadingStatus& Loading() { return App().m_cLoadingStatus; }
    // The four border panels of the 800 x 600 layout (left, right, top, bottom) with the STON08
    // art.
    void SetBorderPanels800()
    {
        const char* aBorders[] = { "STON08L", "STON08R", "STON08T", "STON08B" };
        const RECT aPanels[]
            = { { 0, 0, 80, 600 }, { 720, 0, 80, 600 }, { 80, 0, 640, 60 }, { 80, 540, 640, 60 } };
        for (int i = 0; i < 4; ++i) {
            CHU_PANEL& panel = App().m_aBorderPanels[i];
            panel.refMosaic = CResRef(aBorders[i]);
            panel.x = static_cast<WORD>(aPanels[i].left);
            panel.y = static_cast<WORD>(aPanels[i].top);
            panel.nWidth = static_cast<WORD>(aPanels[i].right);
            panel.nHeight = static_cast<WORD>(aPanels[i].bottom);
        }
    }
    void Begin(BYTE bShowPicture = 0, STRREF strrefTitle = 9886, STRREF strrefCaption = 0)
    {
        App().m_cProgressBar.m_bShowing = 1;
        Loading().Update(1, strrefTitle, 0, 0, bShowPicture, strrefCaption, 0, 0, 0, 0, 255);
    }
    void Progress(LONG nDone, LONG nTotal, BYTE bWaiting = 0, BYTE bAllPlayers = 0)
    {
        Fill(LOADING_STATUS_MARKER);
        Loading().Update(1, 9886, nDone, nTotal, 0, 0, bWaiting, 9001, bAllPlayers, 0, 0);
    }
    // Pixel (x, y) of the 640 x 480 frame on the screen.
    DWORD FramePixel(LONG x, LONG y)
    {
        return Pixel(x + (CVidMode::SCREENWIDTH - 640) / 2, y + (CVidMode::SCREENHEIGHT - 480) / 2);
    }
    int BarFramesDrawn()
    {
        int n = 0;
        for (int f = 0; f < BAR_FRAMES; ++f) {
            n += FramePixel(25 + 30 * f, 305) != LOADING_STATUS_MARKER && n == f ? 1 : 0;
        }
        return n;
    }
    UINT StoredHint()
    {
        return GetPrivateProfileInt("Game Options", "Current Loading Hint", 0, ".\\Tavrel.ini");
    }

    std::unique_ptr<COmnGame> m_pGame;
    std::unique_ptr<CTavrelEngine> m_pEngine;
};

TEST(CLoadingStatusArithmetic, BarCompletionHintLinesAndSlotBar)
{
    struct SBar {
        LONG nDone, nTotal, nFrames;
        BOOL bComplete;
    };
    const SBar aBars[] = {
        { 2500, 5000, 5, FALSE }, // 2,500,000 of 5,000,000 after the division by 1,000
        { 99, 100, 9, TRUE },
        { 98, 100, 9, FALSE },
        { 150, 100, 10, TRUE },
        { 5, 0, 0, FALSE }, // total 0: neither bar nor completion
        { 0, 100, 0, FALSE },
        { -5, 100, 0, FALSE }, // negative counts as 0
        { 50, -100, 0, FALSE },
        { 2147483647, 2147483647, 10, TRUE }, // done x 100 would overflow 32 bits
        { 2000000000, 2100000000, 9, FALSE },
    };
    for (const SBar& c : aBars) {
        EXPECT_EQ(CLoadingStatus::BarFrames(10, c.nDone, c.nTotal), c.nFrames) << c.nDone << "/" << c.nTotal;
        EXPECT_EQ(CLoadingStatus::IsComplete(c.nDone, c.nTotal), c.bComplete) << c.nDone << "/" << c.nTotal;
    }
    // Lines of height 13 centred around 428.
    const LONG aExpected[4][4] = { { 428 }, { 422, 434 }, { 415, 428, 441 }, { 409, 422, 434, 447 } };
    for (LONG nLines = 1; nLines <= 4; ++nLines) {
        for (LONG nLine = 0; nLine < nLines; ++nLine) {
            EXPECT_EQ(CLoadingStatus::HintLineY(428, nLine, nLines, 13), aExpected[nLines - 1][nLine]);
        }
    }
    CLoadingStatus status;
    EXPECT_EQ(status.SlotBarEnd(40, 50, 100), 107);
    EXPECT_EQ(status.SlotBarEnd(40, 0, 0), 71);
    EXPECT_EQ(status.SlotBarEnd(40, 500, 100), 144);
    status.DoubleLayout();
    status.DoubleLayout(); // once only
    EXPECT_EQ(status.m_layout.nHintX, 640);
    EXPECT_EQ(status.m_layout.nHintY, 856);
    EXPECT_EQ(status.m_layout.nSlotX, 80);
    EXPECT_EQ(status.m_layout.nSlotY, 740);
    EXPECT_EQ(status.SlotBarEnd(80, 50, 100), 80 + 62 + 73);
}

TEST_F(CLoadingStatusTest, StartDrawsBordersFrameAndTitleThenEndRestores)
{
    m_nResolution = 800;
    Override("GPROGBAR.MOS", FlatMos(640, 480, 255, 0, 0)); // blue
    StartLoading();
    SetBorderPanels800();
    Mode()->m_bPointerVisible = TRUE;

    // The set-up pauses a second between stopping and starting the sound; a drawn progress
    // frame pauses 100 ms.
    PlClearHookedSleeps();
    Begin();
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 1000 }));
    EXPECT_EQ(Loading().m_bActive, 1);
    EXPECT_EQ(Loading().m_nDrawCount, 0);
    EXPECT_EQ(Loading().m_strrefTitle, 9886u);
    EXPECT_EQ(Loading().m_strrefHint, static_cast<STRREF>(-1));
    EXPECT_EQ(Loading().m_aMosBorder[0].m_cResMosaic.GetResRef(), CResRef("STON08L"));
    EXPECT_EQ(Loading().m_aMosBorder[3].m_cResMosaic.GetRes(), nullptr); // no such image
    EXPECT_EQ(Loading().m_mosFrame.m_cResMosaic.GetResRef(), CResRef("GPROGBAR"));
    EXPECT_EQ(Loading().m_fontText.GetResRef(), CResRef("STONESML"));
    EXPECT_EQ(Loading().m_vcCounter.m_nCurrentSequence, 0);
    EXPECT_GT(Loading().m_mosFrame.m_cResMosaic.GetRes()->GetDemands(), 0);
    EXPECT_FALSE(Mode()->m_bPointerVisible);
    EXPECT_EQ(StoredHint(), 1u);

    // The first two progress calls draw border art, frame and title; later ones do not.
    for (int nCall = 0; nCall < 3; ++nCall) {
        PlClearHookedSleeps();
        Progress(1, 10);
        EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 100 })) << nCall;
        const bool bStatic = nCall < 2;
        EXPECT_EQ(Pixel(10, 10) == RGB565_GREEN, bStatic) << nCall; // STON08L
        EXPECT_EQ(Pixel(790, 10), LOADING_STATUS_MARKER) << nCall; // STON08R has no image
        EXPECT_EQ(FramePixel(5, 5) == RGB565_BLUE, bStatic) << nCall;
        // The bar, every call: its first segment over the frame, the second position bare.
        EXPECT_NE(FramePixel(25, 305), LOADING_STATUS_MARKER) << nCall;
        EXPECT_NE(FramePixel(25, 305), RGB565_BLUE) << nCall;
        EXPECT_EQ(FramePixel(55, 305), bStatic ? RGB565_BLUE : LOADING_STATUS_MARKER) << nCall;
    }
    EXPECT_EQ(Loading().m_nDrawCount, 2);

    // The end: images given back, pointer shown, fields cleared. The wait for the application's
    // input ends when the game loop is told to stop.
    App().m_cProgressBar.m_bShowing = 0;
    App().m_bSuspended = 1;
    App().m_bExitMainLoopThread = TRUE;
    Loading().Update(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    App().m_bSuspended = 0;
    App().m_bExitMainLoopThread = FALSE;
    EXPECT_EQ(Loading().m_bActive, 0);
    EXPECT_EQ(Loading().m_strrefTitle, 0u);
    EXPECT_EQ(Loading().m_nDrawCount, 0);
    EXPECT_EQ(Loading().m_mosFrame.m_cResMosaic.GetRes()->GetDemands(), 0);
    EXPECT_TRUE(Mode()->m_bPointerVisible);

    // A late progress call (screen off) and one after the end with the screen on draw nothing.
    Progress(3, 7);
    EXPECT_EQ(FramePixel(25, 305), LOADING_STATUS_MARKER);
    App().m_cProgressBar.m_bShowing = 1;
    Progress(3, 7);
    EXPECT_EQ(FramePixel(25, 305), LOADING_STATUS_MARKER);
}

TEST_F(CLoadingStatusTest, BarCounterAndWaitingText)
{
    StartLoading();
    Begin();
    struct SCase {
        LONG nDone, nTotal;
        int nFrames;
        bool bComplete;
    };
    const SCase aCases[] = {
        { 2500000, 5000000, 5, false },
        { 99, 100, 9, true },
        { 150, 100, 10, true },
        { 5, 0, 0, false },
    };
    for (const SCase& c : aCases) {
        Progress(c.nDone, c.nTotal);
        EXPECT_EQ(BarFramesDrawn(), c.nFrames) << c.nDone << "/" << c.nTotal;
        EXPECT_EQ(FramePixel(565, 305) != LOADING_STATUS_MARKER, c.bComplete) << c.nDone << "/" << c.nTotal;
    }

    // Waiting: no completion picture; the counter moves one frame per call and wraps.
    Loading().m_vcCounter.SetSequence(0);
    Loading().m_vcCounter.SetFrame(0);
    for (int nCall = 1; nCall <= 9; ++nCall) {
        Progress(100, 100, 1);
        EXPECT_EQ(Loading().m_vcCounter.m_nCurrentFrame, nCall % 8) << nCall;
        EXPECT_NE(FramePixel(505, 305), LOADING_STATUS_MARKER) << nCall;
        EXPECT_EQ(FramePixel(565, 305), LOADING_STATUS_MARKER) << nCall;
        EXPECT_EQ(BarFramesDrawn(), 10);
    }
}

TEST_F(CLoadingStatusTest, FullRedrawTriggers)
{
    StartLoading();
    Begin();
    Progress(1, 10);
    Progress(1, 10);
    Progress(1, 10);
    EXPECT_EQ(Loading().m_nDrawCount, 2);
    Loading().ResetProgress();
    Progress(1, 10);
    EXPECT_EQ(Loading().m_nDrawCount, 1);
    Progress(1, 10);
    EXPECT_EQ(Loading().m_nDrawCount, 2);
    // A change of the waiting state, both ways.
    Progress(1, 10, 1);
    EXPECT_EQ(Loading().m_nDrawCount, 1);
    Progress(1, 10, 1);
    Progress(1, 10, 1);
    EXPECT_EQ(Loading().m_nDrawCount, 2);
    Progress(1, 10, 0);
    EXPECT_EQ(Loading().m_nDrawCount, 1);
    Progress(1, 10);
    // 2999 ms after the last full redraw nothing; after 3000 ms a full redraw.
    PlSetTickCountOffset(2999);
    Progress(1, 10);
    EXPECT_EQ(Loading().m_nDrawCount, 2);
    PlSetTickCountOffset(3000);
    Progress(1, 10);
    EXPECT_EQ(Loading().m_nDrawCount, 1);
    // An all-players call redraws every time.
    Progress(10, 10, 0, 1);
    EXPECT_EQ(Loading().m_nDrawCount, 1);
    Progress(10, 10, 0, 1);
    EXPECT_EQ(Loading().m_nDrawCount, 1);
}

TEST_F(CLoadingStatusTest, HintNumberWalksTheTableAndStartsAgain)
{
    StartLoading();
    ASSERT_EQ(m_pGame->m_ruleTables.GetNumLoadingHints(), 2);
    struct SCase {
        const char* szStored; // nullptr: absent
        LONG nShown;
        UINT nWritten;
    };
    const SCase aCases[] = { { nullptr, 0, 1 }, { "2", 2, 3 }, { "3", 0, 1 }, { "-1", 0, 1 } };
    for (const SCase& c : aCases) {
        WritePrivateProfileString("Game Options", "Current Loading Hint", c.szStored, ".\\Tavrel.ini");
        Loading().AdvanceHint();
        EXPECT_EQ(Loading().m_nHint, c.nShown) << (c.szStored ? c.szStored : "absent");
        EXPECT_EQ(StoredHint(), c.nWritten) << (c.szStored ? c.szStored : "absent");
    }
}

TEST_F(CLoadingStatusTest, PictureSetsByLoadingScreenNumber)
{
    StartLoading();
    struct SCase {
        BOOL bExpansion;
        INT n;
        const char* szCustom;
        const char* szExpected; // nullptr: unchanged
    };
    const SCase aCases[] = {
        { FALSE, 0, "CUSTOM", "GTRSK001" },
        { FALSE, 0, "MISSING", "GTRSK002" }, // rand 41
        { FALSE, 0, "MISSING", "GTRSK004" }, // rand 18467
        { FALSE, 6, "CUSTOM", "CUSTOM" },
        { FALSE, 3, "", "GTRSK004" },
        { FALSE, 7, "", nullptr },
        { TRUE, 0, "CUSTOM", "CUSTOM" },
        { TRUE, 6, "CUSTOM", "LDSRCN06" },
        { TRUE, 11, "", "LDSRCN07" },
        { TRUE, 15, "", "LDSRCN18" },
        { TRUE, 16, "", "LDSRCN19" },
        { TRUE, 17, "", nullptr },
    };
    std::srand(1);
    for (const SCase& c : aCases) {
        Loading().m_mosPicture.m_cResMosaic.SetResRef(CResRef("GTRSK006"), FALSE, FALSE);
        Loading().SelectPicture(c.bExpansion, c.n, CResRef(c.szCustom));
        EXPECT_EQ(Loading().m_mosPicture.m_cResMosaic.GetResRef(),
            CResRef(c.szExpected ? c.szExpected : "GTRSK006"))
            << c.bExpansion << " " << c.n << " " << c.szCustom;
    }
}

TEST_F(CLoadingStatusTest, PlayerPanelSlots)
{
    StartLoading();
    Begin();
    CLoadingStatus::SPlayerSlot aSlots[CLoadingStatus::NUM_PLAYER_SLOTS];
    aSlots[0] = { TRUE, "Anwen", FALSE, 50, 100 };
    aSlots[3] = { TRUE, "Bryn", FALSE, 99, 100 };
    Fill(LOADING_STATUS_MARKER);
    const POINT ptFrame = { 0, 0 };
    Loading().DrawPlayerPanel(Mode(), ptFrame, aSlots);
    // Slot 0 at (40, 370): background at y + 8, icon at (152, 385), bar from 51 to 107, cap at
    // (107, 397).
    // (The name is drawn from (40, 381) on.)
    EXPECT_EQ(Pixel(140, 377), LOADING_STATUS_MARKER);
    EXPECT_EQ(Pixel(140, 378), RGB565_BLUE);
    EXPECT_EQ(Pixel(152, 385), 0xFFFFu);
    EXPECT_EQ(Pixel(51, 395), RGB565_RED);
    EXPECT_EQ(Pixel(106, 395), RGB565_RED);
    EXPECT_EQ(Pixel(107, 395), LOADING_STATUS_MARKER);
    EXPECT_EQ(Pixel(107, 397), RGB565_GREEN);
    // Slot 3 at (235, 425), ready: the second icon; slot 5 (430, 425) is empty.
    EXPECT_EQ(Pixel(330, 433), RGB565_BLUE);
    EXPECT_EQ(Pixel(347, 440), 0u);
    EXPECT_EQ(Pixel(530, 433), LOADING_STATUS_MARKER);
    EXPECT_EQ(Pixel(330, 378), LOADING_STATUS_MARKER); // slot 2 empty
}

// An all-players call fills the panel from the session's slots: the local player with this
// call's progress, the others with what they reported; free slots stay empty.
TEST_F(CLoadingStatusTest, PlayerPanelFromTheSessionSlots)
{
    StartLoading();
    CNetwork& network = App().cNetwork;
    network.SetPlayerForTest(0, 11, "Anwen", TRUE);
    network.SetPlayerForTest(3, 12, "Bryn", TRUE);
    network.SetLocalPlayerForTest(11, 0);
    App().m_cProgressBar.m_nRemoteProgress[3] = 99;
    App().m_cProgressBar.m_nRemoteTarget[3] = 100;
    Begin();
    Progress(50, 100, 0, 1);
    // Slot 0 (local, half done): background and bar up to x 106; slot 3 (ready): the second
    // icon; slots 2 and 5 bare.
    EXPECT_EQ(FramePixel(140, 378), RGB565_BLUE);
    EXPECT_EQ(FramePixel(106, 395), RGB565_RED);
    EXPECT_EQ(FramePixel(330, 433), RGB565_BLUE);
    EXPECT_EQ(FramePixel(347, 440), 0u);
    EXPECT_NE(FramePixel(330, 378), RGB565_BLUE);
    EXPECT_NE(FramePixel(530, 433), RGB565_BLUE);

    // The local player's slot follows the session: slot 3's bar now shows this call's progress,
    // slot 0's what it reported (nothing).
    network.SetLocalPlayerForTest(12, 3);
    Progress(50, 100, 0, 1);
    EXPECT_EQ(FramePixel(301, 450), RGB565_RED);
    EXPECT_EQ(FramePixel(302, 450), LOADING_STATUS_MARKER);
    EXPECT_NE(FramePixel(100, 395), RGB565_RED);
    network.SetPlayerForTest(0, 0, "", FALSE);
    network.SetPlayerForTest(3, 0, "", FALSE);
    network.SetLocalPlayerForTest(0, -1);
}

} // namespace

namespace {

class CLoadingStatusDrawTest : public CLoadingStatusTest {
protected:
    // Rows of the frame between y0 and y1 (exclusive) that hold a pixel other than the marker.
    std::vector<LONG> ChangedRows(LONG y0, LONG y1)
    {
        std::vector<LONG> aRows;
        for (LONG y = y0; y < y1; ++y) {
            for (LONG x = 0; x < 640; x += 1) {
                if (FramePixel(x, y) != LOADING_STATUS_MARKER) {
                    aRows.push_back(y);
                    break;
                }
            }
        }
        return aRows;
    }
};

TEST_F(CLoadingStatusDrawTest, HintLinesAreCentredAroundTheirLine)
{
    // Six words, each wider than half the wrap width.
    std::string sLong;
    for (int n = 0; n < 6; ++n) {
        sLong += (n == 0 ? "" : n == 3 ? "\n" : " ") + std::string(300, 'W');
    }
    Text(9100, sLong);
    StartLoading();
    Begin();
    const LONG h = Loading().m_fontText.GetFontHeight(FALSE);
    ASSERT_GT(h, 0);
    ASSERT_GT(Loading().m_fontText.GetStringLength(CString(std::string(300, 'W').c_str()), FALSE), 569 / 2);
    // One line ("First hint", row 0 of the table), then a hint of many words (its line feed read
    // as a space) in four lines: both centred on the same line, the four 3h apart from first to
    // last. (The title at y 385 lies above the rows looked at.)
    Progress(1, 10);
    std::vector<LONG> aOne = ChangedRows(395, 480);
    ASSERT_FALSE(aOne.empty());
    Loading().m_strrefHint = 9100;
    Progress(1, 10);
    std::vector<LONG> aFour = ChangedRows(395, 480);
    ASSERT_FALSE(aFour.empty());
    EXPECT_NEAR(aOne.front() + aOne.back(), aFour.front() + aFour.back(), 1);
    EXPECT_NEAR((aFour.back() - aFour.front()) - (aOne.back() - aOne.front()), 3 * h, 1);
    EXPECT_LE(aOne.back(), 428 + h / 2);
    // The waiting text takes the hint's place.
    Loading().m_strrefHint = static_cast<STRREF>(-1);
    Text(9001, "First hint");
    Progress(50, 100, 1);
    const std::vector<LONG> aWaiting = ChangedRows(395, 480);
    EXPECT_EQ(aWaiting.front(), aOne.front());
}

TEST_F(CLoadingStatusDrawTest, DoubleSizeDoublesEveryPosition)
{
    m_nResolution = 1280;
    StartLoading();
    App().m_bDoubleSizeInterface = TRUE;
    Loading().DoubleLayout();
    Begin();
    EXPECT_TRUE(Loading().m_vcBar.m_bDoubleSize);
    Progress(1, 10);
    // The bar's first segment drawn twice as large from (40, 600); the second position bare.
    EXPECT_NE(Pixel(41, 601), LOADING_STATUS_MARKER);
    EXPECT_NE(Pixel(58, 618), LOADING_STATUS_MARKER);
    EXPECT_EQ(Pixel(110, 610), LOADING_STATUS_MARKER);
    // The player panel: slot 0 at (80, 740), its background 16 below.
    CLoadingStatus::SPlayerSlot aSlots[CLoadingStatus::NUM_PLAYER_SLOTS];
    aSlots[0] = { TRUE, "", FALSE, 50, 100 };
    Fill(LOADING_STATUS_MARKER);
    const POINT ptFrame = { 0, 0 };
    Loading().DrawPlayerPanel(Mode(), ptFrame, aSlots);
    EXPECT_EQ(Pixel(280, 755), LOADING_STATUS_MARKER);
    EXPECT_EQ(Pixel(280, 756), RGB565_BLUE);
    // The bar from x 80 + 22 to 80 + 22 + 40 + 146 / 2 = 215, its cap at (215, 794).
    EXPECT_EQ(Pixel(102, 790), RGB565_RED);
    EXPECT_EQ(Pixel(214, 790), RGB565_RED);
    EXPECT_EQ(Pixel(215, 790), LOADING_STATUS_MARKER);
    EXPECT_EQ(Pixel(215, 795), RGB565_GREEN);
}

} // namespace

namespace {

// On the OpenGL display the screen's font is registered from the start call to the end call, so
// that its text is drawn from the font's textures; a second start gives the first registration
// back; in 2D nothing is registered.
TEST_F(CLoadingStatusTest, TheFontIsRegisteredForOpenGLWhileTheScreenIsUp)
{
    StartLoading();
    const INT nBefore = CVidFont::GetNumFontRegistrations();
    auto end = [this] {
        App().m_cProgressBar.m_bShowing = 0;
        Loading().Update(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    };

    Begin();
    EXPECT_EQ(Loading().m_fontText.m_nFontReg, 0u) << "2D: nothing to register";
    end();

    App().cVideo.m_b3dAccelerated = TRUE;
    Begin();
    EXPECT_NE(Loading().m_fontText.m_nFontReg, 0u);
    EXPECT_EQ(CVidFont::GetNumFontRegistrations(), nBefore + 1);
    Begin();
    EXPECT_NE(Loading().m_fontText.m_nFontReg, 0u);
    EXPECT_EQ(CVidFont::GetNumFontRegistrations(), nBefore + 1) << "a second start registers once";
    end();
    EXPECT_EQ(Loading().m_fontText.m_nFontReg, 0u);
    EXPECT_EQ(CVidFont::GetNumFontRegistrations(), nBefore);
    App().cVideo.m_b3dAccelerated = FALSE;
}

TEST_F(CLoadingStatusTest, NothingHappensWithoutAnActiveScreen)
{
    Start();
    App().m_cProgressBar.m_bShowing = 1;
    Loading().Update(1, 9886, 0, 0, 1, 9885, 0, 0, 0, 0, 255);
    EXPECT_EQ(Loading().m_bActive, 0);
    EXPECT_EQ(Loading().m_strrefTitle, 0u);
    EXPECT_EQ(StoredHint(), 0u);
    Loading().Update(1, 9886, 5, 10, 1, 9885, 0, 0, 0, 0, 0);
    EXPECT_EQ(Loading().m_nDrawCount, 0);
}

} // namespace

namespace {

// Whole frames at 800 x 600: the back surface after a progress call against the same pictures,
// cells and texts drawn with the video classes at the screen's positions (frame origin (80, 60),
// title and caption centred on x 320 at y 385, hint and waiting text on y 428, picture at
// (180, 60) of the frame, count-down texts centred on x 45 at y 200, 212 and 229, player slot 0
// at (40, 370)), everything else left as the sentinel fill.
class CLoadingStatusFrameTest : public CLoadingStatusTest {
protected:
    static constexpr LONG FX = 80;
    static constexpr LONG FY = 60;

    void StartAt800()
    {
        m_nResolution = 800;
        Override("GPROGBAR.MOS", MosBuilder(640, 480, 64, 5).Bytes());
        Override("STON08L.MOS", MosBuilder(80, 600, 64, 6).Bytes());
        for (const char* szName : { "GTRSK001", "GTRSK002", "GTRSK003", "GTRSK004", "GTRSK005", "GTRSK006" }) {
            Override(std::string(szName) + ".MOS", MosBuilder(280, 200, 64, 7).Bytes());
        }
        Text(11794, "Seconds left");
        Text(13980, "Host starts");
        StartLoading();
        SetBorderPanels800();
    }

    // ---- the reference, drawn with the video classes ----
    void RefMosaic(const CResRef& res, LONG x, LONG y, const RECT& rClip)
    {
        CVidMosaic mosaic;
        mosaic.m_cResMosaic.SetResRef(res, FALSE, FALSE);
        if (mosaic.m_cResMosaic.GetRes() == nullptr) {
            return;
        }
        mosaic.m_cResMosaic.Demand();
        CSize size(0, 0);
        mosaic.GetSize(size, TRUE);
        const RECT rSource = { 0, 0, size.cx, size.cy };
        mosaic.Render(0, x, y, rSource, rClip, 0, TRUE);
        mosaic.m_cResMosaic.Release();
    }
    // A cell frame placed by its centre, drawn in a lock of rLock.
    void RefCell(const char* szBam, WORD nSequence, SHORT nFrame, const RECT& rLock)
    {
        CVidCell cell;
        cell.SetResRef(CResRef(szBam), FALSE);
        cell.m_cResCell.Demand();
        cell.SetSequence(nSequence);
        cell.SetFrame(nFrame);
        const RECT rLocal = { 0, 0, rLock.right - rLock.left, rLock.bottom - rLock.top };
        ASSERT_TRUE(Mode()->BKLock(rLock));
        Mode()->BKRender(&cell, 0, 0, rLocal, TRUE, 0);
        Mode()->BKUnlock();
        cell.m_cResCell.Release();
    }
    // STONESML text with its middle at x (its left edge at x with bLeft), in a lock of rLock
    // clipped to rText of the lock.
    void RefText(const std::string& sText, LONG x, LONG y, const RECT& rLock, const RECT& rText, bool bLeft = false)
    {
        CVidFont font;
        font.SetResRef(CResRef("STONESML"), FALSE, FALSE);
        font.m_cResCell.Demand();
        const int nWidth = font.GetStringLength(CString(sText.c_str()), TRUE);
        ASSERT_TRUE(Mode()->BKLock(rLock));
        Mode()->TextOut(&font, CString(sText.c_str()), bLeft ? x : x - nWidth / 2, y, rText, 0, TRUE);
        Mode()->BKUnlock();
        font.m_cResCell.Release();
    }
    void RefFrameText(const std::string& sText, LONG x, LONG y)
    {
        RefText(sText, x, y, kFrame, kFrameLocal);
    }

    const RECT kScreen = { 0, 0, 800, 600 };
    const RECT kFrame = { FX, FY, FX + 640, FY + 480 };
    const RECT kFrameLocal = { 0, 0, 640, 480 };
};

TEST_F(CLoadingStatusFrameTest, FramesMatchTheComposedPictures)
{
    StartAt800();
    CNetwork& network = App().cNetwork;
    network.SetPlayerForTest(0, 11, "Anwen", TRUE);
    network.SetLocalPlayerForTest(11, 0);

    struct SCase {
        const char* szName;
        BYTE bShowPicture;
        STRREF strrefCaption;
        LONG nDone, nTotal;
        BYTE bWaiting, bAllPlayers, bHostCountDown;
    };
    const SCase aCases[] = {
        { "title", 0, 0, 1, 10, 0, 0, 0 },
        { "complete", 0, 0, 99, 100, 0, 0, 0 },
        { "waiting", 0, 0, 50, 100, 1, 0, 0 },
        { "picture and caption", 1, 9885, 30, 100, 0, 0, 0 },
        { "all players with count-down", 1, 9885, 50, 100, 0, 1, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        App().m_cProgressBar.m_bShowing = 1;
        Loading().Update(1, 9886, 0, 0, c.bShowPicture, c.strrefCaption, 0, 0, 0, 0, 255);
        ASSERT_EQ(Loading().m_bActive, 1);
        const CResRef picture = Loading().m_mosPicture.m_cResMosaic.GetResRef();
        const std::string sHint = m_aTexts[9001 + static_cast<DWORD>(Loading().m_nHint)];

        Fill(LOADING_STATUS_MARKER);
        Loading().Update(1, 9886, c.nDone, c.nTotal, 0, 0, c.bWaiting, 9002, c.bAllPlayers, c.bHostCountDown, 17);
        const VidRef::Image actual = BackImage();
        const SHORT nCounterFrame = Loading().m_vcCounter.m_nCurrentFrame;

        Fill(LOADING_STATUS_MARKER);
        RefMosaic(CResRef("STON08L"), 0, 0, kScreen);
        RefMosaic(CResRef("GPROGBAR"), FX, FY, kFrame);
        if (!c.bShowPicture && !c.bAllPlayers) {
            RefFrameText("Loading", 320, 385);
        }
        if (c.bAllPlayers) {
            RefFrameText("Host starts", 45, 200);
            RefFrameText("Seconds left", 45, 212);
            RefFrameText("17", 45, 229);
            // Slot 0 at (40, 370) of the frame, half done.
            const LONG x = FX + 40;
            const LONG y = FY + 370;
            const RECT rSlot = { x, y, x + 195, y + 55 };
            RefMosaic(CResRef("GTRSPBG"), x, y + 8, rSlot);
            RefMosaic(CResRef("GTRSPSK"), x + 112, y + 15, rSlot);
            RefMosaic(CResRef("GTRSPBAR"), x + 11, y + 24, RECT { x, y, x + 31 + 73 * 50 / 100, y + 55 });
            RefMosaic(CResRef("GTRSPCAP"), x + 31 + 73 * 50 / 100, y + 27, rSlot);
            RefText("Anwen", 0, 11, rSlot, RECT { 0, 0, 108, 55 }, true);
        } else {
            if (!c.bWaiting && c.nDone * 100 / c.nTotal >= 99) {
                RefCell("LOADCNTR", 1, 0, kFrame);
            }
            for (LONG f = 0; f < BAR_FRAMES * c.nDone / c.nTotal; ++f) {
                RefCell("LOADBAR", 0, static_cast<SHORT>(f), kFrame);
            }
            if (c.bWaiting) {
                RefFrameText("Second hint", 320, 428);
                RefCell("LOADCNTR", 0, nCounterFrame, kFrame);
            } else {
                RefFrameText(sHint, 320, 428);
            }
        }
        if (c.bShowPicture) {
            RefMosaic(picture, FX + 180, FY + 60, kFrame);
            if (!c.bAllPlayers) {
                RefFrameText("Caption", 320, 385);
            }
        }
        EXPECT_EQ(VidRef::CompareImages(BackImage(), actual, VidRef::Display(EVidFormat::RGB565), "loading-frame"), "");

        App().m_cProgressBar.m_bShowing = 0;
        Loading().Update(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    network.SetPlayerForTest(0, 0, "", FALSE);
    network.SetLocalPlayerForTest(0, -1);
}

} // namespace

namespace {

// The end of a load: the hint goes to the world screen's message window, the normal pointer
// comes back (its pressed variant while a button is held), and on the start screen without a
// visible area the start screen's song begins.
TEST_F(CLoadingStatusTest, EndPutsTheHintInTheWorldScreenRestoresThePointerAndStartsTheSong)
{
    // CURSORS: sequence 0 the normal pointer, sequence 1 its pressed variant; CURSARW the
    // loading pointer (cursor 100).
    BamBuilder cursors;
    cursors.SetPalette(Palette());
    cursors.AddSequence({ cursors.AddFrame(LoadingStatusBlock(4, 4, 0, 0, 2)) });
    cursors.AddSequence({ cursors.AddFrame(LoadingStatusBlock(4, 4, 0, 0, 3)) });
    Override("CURSORS.BAM", cursors.Bam());
    BamBuilder arrows;
    arrows.SetPalette(Palette());
    for (int n = 0; n < 9; ++n) {
        arrows.AddSequence({ arrows.AddFrame(LoadingStatusBlock(4, 4, 0, 0, 2)) });
    }
    Override("CURSARW.BAM", arrows.Bam());
    StartLoading();
    COmnCursor* pCursor = new COmnCursor();
    App().m_pObjectCursor = pCursor; // the application deletes it
    pCursor->LoadCursors();
    CScreenWorld world;
    App().m_pEngineWorld = &world;
    CScreenStart start;
    ASSERT_TRUE(start.SelectVideoMode(0));
    App().m_pEngineStart = &start;
    LogMixerCalls();

    struct SCase {
        bool bOnStartScreen;
        BYTE bExpansion;
        BOOL bPressed;
        const char* szSong; // nullptr: none
    };
    // (The fixture's hint table is the base game's: the expansion's hint is empty.)
    const SCase aCases[] = {
        { true, 0, FALSE, "CSoundMixer::StartSong(33, 5, 0)" },
        { true, 1, TRUE, "CSoundMixer::StartSong(81, 5, 0)" },
        { false, 0, TRUE, nullptr },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.bOnStartScreen ? "start screen" : "other screen") + (c.bExpansion ? ", expansion" : "")
            + (c.bPressed ? ", pressed" : ""));
        Activate(c.bOnStartScreen ? static_cast<CEngine*>(&start) : m_pEngine.get());
        m_pGame->m_bExpansion = c.bExpansion;
        m_pGame->m_bExpansionCampaign = c.bExpansion;
        pCursor->m_bPressed = c.bPressed;
        Begin();
        // Loading: cursor 100, hidden, and it stays hidden when a screen's tick applies it again.
        EXPECT_EQ(pCursor->m_nCurrentCursor, 100);
        EXPECT_FALSE(pCursor->m_bVisible);
        pCursor->ApplyToVidMode(Mode());
        EXPECT_FALSE(Mode()->m_bPointerVisible);
        const std::string sHint = c.bExpansion ? "" : m_aTexts[9001 + static_cast<DWORD>(Loading().m_nHint)];

        CTestCallLog::Clear();
        App().m_cProgressBar.m_bShowing = 0;
        Loading().Update(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::"),
            (std::vector<std::string> { "CScreenWorld::DisplayTextColored |" + sHint + "|000000|96F5F5|-1|0",
                "CScreenWorld::DisplayText ||-1|0" }));
        const std::vector<std::string> aSongs = CTestCallLog::EntriesStartingWith("CSoundMixer::StartSong");
        EXPECT_EQ(aSongs, c.szSong ? std::vector<std::string> { c.szSong } : std::vector<std::string> {});
        // The normal pointer, shown; held down, its pressed variant.
        EXPECT_EQ(pCursor->m_nCurrentCursor, 0);
        EXPECT_TRUE(pCursor->m_bVisible);
        EXPECT_TRUE(Mode()->m_bPointerVisible);
        EXPECT_EQ(Mode()->GetPointer(), &pCursor->m_vcCursors);
        EXPECT_EQ(pCursor->m_vcCursors.m_nCurrentSequence, c.bPressed ? 1 : 0);
    }

    // With a visible area the load silences the area's sounds and restarts the weather; at the end
    // the area's sounds play again and its song waits 80 ticks (no start-screen song).
    CGameArea area(0);
    area.m_nSongDelay = 0;
    area.m_bSongStarted = TRUE;
    ShowArea(*m_pGame, &area);
    Activate(&start);
    CTestCallLog::Clear();
    // Rain at stage 4 with its second sound playing: the load stops the sound ...
    CWeather& weather = world.m_weather;
    weather.m_nType = COMNARA_WEATHER_TYPE_RAIN;
    weather.m_nStage = 4;
    weather.m_bSecondSoundPlaying = TRUE;
    Begin();
    EXPECT_FALSE(weather.m_bSecondSoundPlaying);
    CTestCallLog::Clear();
    App().m_cProgressBar.m_bShowing = 0;
    // ... and its end plays it again over an area with weather.
    area.m_header.m_areaType |= CWeather::AREA_HAS_WEATHER;
    Loading().Update(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(weather.m_bSecondSoundPlaying);
    EXPECT_EQ(weather.m_nSecondSoundLevel, 32);
    weather.SetSecondSound(0, 0, FALSE);
    weather.m_nType = COMNARA_WEATHER_TYPE_NOWEATHER;
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CSoundMixer::StartSong").empty());
    EXPECT_EQ(area.m_nSongDelay, 80);
    EXPECT_FALSE(area.m_bSongStarted);
    ShowArea(*m_pGame, nullptr);

    Mode()->SetPointer(NULL, FALSE, -1);
    App().m_pEngineStart = nullptr;
    App().m_pEngineWorld = nullptr;
    Activate(m_pEngine.get());
}

// In a cut-scene (input modes 0x1016E and 0x3016E of a game that is set up) the end of a load
// leaves the pointer as the load had it (hidden); otherwise the normal pointer comes back.
TEST_F(CLoadingStatusTest, EndKeepsThePointerHiddenInCutScenes)
{
    StartLoading();
    COmnCursor* pCursor = new COmnCursor();
    App().m_pObjectCursor = pCursor; // the application deletes it
    struct SCase {
        BOOL bGameLoaded;
        DWORD dwMode;
        bool bPointerBack;
    };
    const SCase aCases[] = {
        { TRUE, 0x1016E, false },
        { TRUE, 0x3016E, false },
        { TRUE, 0x2016E, true },
        { TRUE, 0, true },
        { FALSE, 0x1016E, true },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.bGameLoaded) + " " + std::to_string(c.dwMode));
        m_pGame->m_bGameLoaded = c.bGameLoaded;
        m_pGame->GetGameSave().m_mode = c.dwMode;
        Begin();
        App().m_cProgressBar.m_bShowing = 0;
        Loading().Update(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(pCursor->m_nCurrentCursor, c.bPointerBack ? 0 : 100);
        EXPECT_EQ(static_cast<bool>(pCursor->m_bVisible), c.bPointerBack);
        EXPECT_EQ(static_cast<bool>(Mode()->m_bPointerVisible), c.bPointerBack);
    }
    m_pGame->m_bGameLoaded = FALSE;
    Mode()->SetPointer(NULL, FALSE, -1);
}

// A progress frame whose back surface will not lock for the bar and texts is presented as it is
// and the call ends without its pause; the next call draws again.
TEST_F(CLoadingStatusTest, AFrameThatCannotLockIsPresentedAsItIs)
{
    StartLoading();
    Begin();
    Progress(1, 10);
    Progress(1, 10); // the static part is done: the next lock is the frame's
    Fill(LOADING_STATUS_MARKER);
    const UINT nPresented = PlDDrawGetPresentCount();
    PlClearHookedSleeps();
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_GENERIC, 1);
    Loading().Update(1, 9886, 5, 10, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_LOCK), 0u);
    EXPECT_EQ(PlDDrawGetPresentCount(), nPresented + 1);
    EXPECT_TRUE(PlGetHookedSleeps().empty());
    VidRef::Image untouched(640, 480, 2);
    untouched.Fill(LOADING_STATUS_MARKER);
    EXPECT_EQ(CompareBack(untouched, "loading-lockfail"), "");
    PlClearHookedSleeps();
    Progress(5, 10);
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 100 }));
    EXPECT_EQ(BarFramesDrawn(), 5);
}

} // namespace
