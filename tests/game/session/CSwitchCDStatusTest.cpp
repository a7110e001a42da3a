// The disc-swap overlay: its four lines, its layout on the screen, the wrapped note's placement,
// the open, draw and close rules on a 16-bit display, and a prompt whose own art lies on the
// missing disc.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CRes.h"
#include "CSwitchCDStatus.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "FontBamBuilder.h"
#include "win32/TestHooks.h"
#include "../shell/ScreensFixture.h"

namespace {

TEST(CSwitchCDStatusTest, LinesLayoutAndPlacement)
{
    const auto fetch = [](STRREF strref) {
        CString s;
        s.Format("<%d>", static_cast<int>(strref));
        return s;
    };
    const struct {
        BYTE nDisc;
        BYTE bFound;
        const char* aLines[4];
    } aTexts[] = {
        { 2, 0, { "<16509>", "<16620> DATA.BIF", "<16506> 2", "<16508> DATA.BIF" } },
        { 2, 1, { "<16509>", "<16619> DATA.BIF", "<16506> 2", "<16508> DATA.BIF" } },
        { 5, 0, { "<16509>", "<16620> DATA.BIF", "<73977>", "<16508> DATA.BIF" } },
        { 0, 2, { "<16509>", "<16620> DATA.BIF", "<16506> 0", "<16508> DATA.BIF" } }, // found is 1 only
    };
    for (const auto& c : aTexts) {
        SCOPED_TRACE(static_cast<int>(c.nDisc));
        CString aLines[4];
        CSwitchCDStatus::ComposeLines(fetch, c.nDisc, CString("DATA.BIF"), c.bFound, aLines);
        for (int i = 0; i < 4; ++i) {
            EXPECT_STREQ(aLines[i], c.aLines[i]) << i;
        }
    }

    const struct {
        BOOL bDouble;
        LONG w, h;
        LONG aLineY[4];
        RECT rNote;
    } aLayouts[] = {
        { FALSE, 640, 480, { 175, 201, 217, 233 }, { 35, 399, 604, 447 } },
        { FALSE, 800, 600, { 235, 261, 277, 293 }, { 115, 459, 684, 507 } },
        { TRUE, 1280, 960, { 350, 402, 434, 466 }, { 70, 798, 1208, 894 } },
        { TRUE, 1600, 1200, { 470, 522, 554, 586 }, { 230, 918, 1368, 1014 } },
    };
    for (const auto& c : aLayouts) {
        SCOPED_TRACE(c.w);
        CSwitchCDStatus overlay;
        overlay.SetLayout(c.bDouble, c.w, c.h);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(overlay.m_aLineY[i], c.aLineY[i]) << i;
        }
        EXPECT_EQ(overlay.m_rNote.left, c.rNote.left);
        EXPECT_EQ(overlay.m_rNote.top, c.rNote.top);
        EXPECT_EQ(overlay.m_rNote.right, c.rNote.right);
        EXPECT_EQ(overlay.m_rNote.bottom, c.rNote.bottom);
    }

    // Three lines of 13 in a box of 48 at 399, 100 wide at 35, a line of width 40.
    const struct {
        WORD flags;
        LONG y, x;
    } aPlacements[] = {
        { CSwitchCDStatus::NOTE_FLAGS, 399 + 24 - 19, 35 },
        { CSwitchCDStatus::TEXT_TOP, 399, 35 },
        { CSwitchCDStatus::TEXT_BOTTOM | CSwitchCDStatus::TEXT_RIGHT, 399 + 48 - 39, 35 + 60 },
        { CSwitchCDStatus::TEXT_CENTRE, 399 + 24 - 19, 35 + 30 },
        { CSwitchCDStatus::TEXT_RIGHT | CSwitchCDStatus::TEXT_CENTRE, 399 + 24 - 19, 35 + 60 },
    };
    for (const auto& c : aPlacements) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(CSwitchCDStatus::FirstLineY(399, 48, 13, 3, c.flags), c.y);
        EXPECT_EQ(CSwitchCDStatus::LineX(35, 100, 40, c.flags), c.x);
    }
}

const WORD MARKER = 0x1234;

class CSwitchCDStatusScreenTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        // The background: a 20 x 20 blue block at (300, 100) of the design.
        BamBuilder bam;
        std::vector<RGBQUAD> palette = BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 1);
        palette[3] = RGBQUAD { 255, 0, 0, 0 };
        bam.SetPalette(palette);
        BamFrameSpec frame;
        frame.nWidth = 20;
        frame.nHeight = 20;
        frame.nCentreX = -300;
        frame.nCentreY = -100;
        frame.aPixels.assign(400, 3);
        frame.eStore = BamFrameSpec::PLAIN;
        bam.AddSequence({ bam.AddFrame(frame) });
        Override("GTRCDBG.BAM", bam.Bam());
        Override("STONESML.BAM", FontBamBuilder::Box().Bam());
        Override("NORMAL.BAM", FontBamBuilder::Box().Bam());
    }
    void TearDown() override
    {
        if (g_pTavrelTessel != nullptr) {
            App().cDimm.m_bDiscPrompt = 0;
            App().m_pObjectGame = nullptr;
        }
        m_pGame.reset();
        m_pEngine.reset();
        ScreensFixture::TearDown();
    }
    CSwitchCDStatus& Overlay() { return App().m_cSwitchCDStatus; }
    // Pixel (x, y) of the design on the 640 x 480 screen.
    DWORD BackgroundPixel() { return Pixel(310, 110); }

    std::unique_ptr<COmnGame> m_pGame;
    std::unique_ptr<CTavrelEngine> m_pEngine;
};

TEST_F(CSwitchCDStatusScreenTest, OpenDrawAndCloseRules)
{
    m_nResolution = 640;
    Start();
    m_pGame = std::make_unique<COmnGame>();
    App().m_pObjectGame = m_pGame.get();
    m_pEngine = std::make_unique<CTavrelEngine>();
    Activate(m_pEngine.get());
    COmnCursor* pCursor = new COmnCursor();
    App().m_pObjectCursor = pCursor; // the application deletes it
    pCursor->LoadCursors();
    CString sName("data\\ONDISC.bif");

    // A draw before opening, and a close of a closed overlay, do nothing.
    App().cDimm.m_bDiscPrompt = 1;
    Fill(MARKER);
    Overlay().Display(TRUE, TRUE, 2, &sName, 0);
    EXPECT_EQ(BackgroundPixel(), MARKER);
    EXPECT_EQ(Overlay().m_bShowFrame, 0u);
    pCursor->SetCursor(7, TRUE, -1);
    Overlay().Display(FALSE, FALSE, 0, &sName, 0);
    EXPECT_EQ(pCursor->m_nCurrentCursor, 7);

    // Open: the custom pointer; a draw while the prompt is down draws nothing.
    Overlay().Display(TRUE, FALSE, 0, &sName, 0);
    EXPECT_EQ(Overlay().m_bOpen, 1u);
    EXPECT_EQ(pCursor->m_nCurrentCursor, 100);
    App().cDimm.m_bDiscPrompt = 0;
    Fill(MARKER);
    Overlay().Display(TRUE, TRUE, 2, &sName, 0);
    EXPECT_EQ(BackgroundPixel(), MARKER);
    EXPECT_EQ(Overlay().m_bShowFrame, 0u);
    // With the prompt up it draws the background; during a display-mode switch the frame is
    // not shown (the back surface keeps the picture), otherwise it is.
    App().cDimm.m_bDiscPrompt = 1;
    App().m_bRebuildingWindow = 1;
    Fill(MARKER);
    Overlay().Display(TRUE, TRUE, 2, &sName, 0);
    App().m_bRebuildingWindow = 0;
    EXPECT_NE(BackgroundPixel(), MARKER);
    EXPECT_EQ(Overlay().m_bShowFrame, 0u);
    Overlay().Display(TRUE, TRUE, 2, &sName, 0);
    EXPECT_EQ(Overlay().m_bShowFrame, 1u);
    // Suspended input: nothing drawn, no frame shown.
    App().m_bSuspended = 1;
    Fill(MARKER);
    Overlay().Display(TRUE, TRUE, 2, &sName, 0);
    EXPECT_EQ(BackgroundPixel(), MARKER);
    EXPECT_EQ(Overlay().m_bShowFrame, 0u);
    App().m_bSuspended = 0;
    Overlay().Display(FALSE, FALSE, 0, &sName, 0);
    EXPECT_EQ(Overlay().m_bOpen, 0u);

    // Closing: the pointer stays in a cut-scene mode only while a game is set up.
    const struct {
        BOOL bGameLoaded;
        DWORD dwMode;
        BOOL bPointerBack;
    } aCases[] = {
        { TRUE, 0x1016E, FALSE },
        { TRUE, 0x3016E, FALSE },
        { TRUE, 0, TRUE },
        { FALSE, 0x1016E, TRUE },
        { FALSE, 0x3016E, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.dwMode);
        m_pGame->m_bGameLoaded = c.bGameLoaded;
        m_pGame->GetGameSave().m_mode = c.dwMode;
        Overlay().Display(TRUE, FALSE, 0, &sName, 0);
        Overlay().Display(FALSE, FALSE, 0, &sName, 0);
        EXPECT_EQ(pCursor->m_nCurrentCursor, c.bPointerBack ? 0 : 100);
    }
    m_pGame->m_bGameLoaded = FALSE;

}

class CSwitchCDStatusPromptTest : public CDimmFixture {};

// The prompt holds the archive lock on its thread while the overlay opens: a demand of art on the
// missing disc made by the opening fails at once (no second prompt), while this thread keeps
// drawing the overlay without waiting; the disc then arrives and the prompt ends.
TEST_F(CSwitchCDStatusPromptTest, ArtOnTheMissingDiscOpensNoSecondPrompt)
{
    CreateDisc(2);
    CSwitchCDStatus overlay;
    std::atomic<int> nOpens { 0 };
    std::atomic<bool> bNestedRefused { false };
    std::atomic<bool> bInserted { false };
    const CResRef name("ONDISC01");
    // Held (requested) across the prompt: its archive's refused opening must not keep it shut.
    CRes* pHeld = nullptr;
    Tessel().m_fnDiscSwapPrompt = [&](BYTE bShow, BYTE bDraw) {
        if (!bShow || bDraw) {
            return;
        }
        if (++nOpens > 1) {
            return; // a nested prompt: counted, and its own demands are not repeated
        }
        CRes* pRes = Dimm().GetResObject(name, TYPE_2DA);
        bNestedRefused = pRes != nullptr && pRes->Demand() == nullptr;
        if (pRes != nullptr) {
            Dimm().ReleaseResObject(pRes);
        }
        pHeld = Dimm().GetResObject(name, TYPE_2DA);
        if (pHeld != nullptr) {
            pHeld->Request();
        }
    };
    std::thread worker([&] {
        // The waits between the looks for the disc return at once; the disc goes in at the first.
        PlHookSleep(TRUE, [&](DWORD) {
            if (!bInserted) {
                bInserted = true;
                WriteArchive(ARCHIVE_ONDISC, "cd2:\\data\\ONDISC.bif");
            }
        });
        Dimm().PromptForDisc(0x008, CString("data\\ONDISC.bif"), TRUE);
        PlHookSleep(FALSE);
        PlClearHookedSleeps();
    });
    // Draws of the overlay from this thread while the prompt runs never wait for its lock.
    CString sName("data\\ONDISC.bif");
    while (Dimm().m_bDiscPrompt.load() == 0 && !bInserted) {
        std::this_thread::yield();
    }
    for (int i = 0; i < 100; ++i) {
        overlay.Display(TRUE, TRUE, 2, &sName, 0);
    }
    worker.join();
    Tessel().m_fnDiscSwapPrompt = nullptr;

    EXPECT_EQ(nOpens.load(), 1);
    EXPECT_TRUE(bNestedRefused.load());
    EXPECT_EQ(Dimm().m_bDiscPrompt.load(), 0);
    const std::vector<CTestTessel::SDiscPromptCall> calls = Tessel().GetDiscPromptCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].bShow, TRUE);
    EXPECT_EQ(calls[1].bShow, FALSE);

    // The disc is in: the resource refused during the prompt loads at its next demand, although
    // its holder kept the archive counted all along.
    ASSERT_NE(pHeld, nullptr);
    void* pData = pHeld->Demand();
    EXPECT_NE(pData, nullptr);
    if (pData != nullptr) {
        pHeld->Release();
    }
    pHeld->CancelRequest();
    Dimm().ReleaseResObject(pHeld);
}

} // namespace
