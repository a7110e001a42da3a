// The start screen on the interface test bed: its panels after initialisation, the first
// activation and tick (free space, launches, movies or song, campaign choice, notice), the keys,
// the menu's pages and hand-offs, the campaign choice and its reminder, quitting, and the
// messages after a session or a game.
#include "CScreenStart.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenConnection.h"
#include "CScreenLoad.h"
#include "CScreenMovies.h"
#include "CScreenOptions.h"
#include "CScreenStartControls.h"
#include "CTestCallLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "MixerCallLog.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "win32/FileWriteHooks.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const TITLE = "Choose a road";
const char* const DESCRIPTION = "Two roads leave the town.";
const char* const BASE = "First";
const char* const EXPANSION = "Second";
const char* const LEAVE = "leave";

// A start layout as the screen expects it: the 640 x 480 menu (panel 0, six buttons), message
// popups 1-6, 8 and 9 (a text display and a button, with the ids the screen's control table
// gives them), and the campaign choice (panel 7: two text
// displays, three buttons at (120, 160/205/250) 200 x 30 on a panel at (100, 80)).
std::vector<BYTE> StartLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "STBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    text.rgbBackground = 0;
    ChuBuilder chu;
    chu.Panel(0, 0, 0, 640, 480, "STMENU");
    for (DWORD n = 0; n < 6; n++) {
        chu.Button(n, 220, static_cast<WORD>(130 + 50 * n), 200, 30, button);
    }
    // (text display id, button id) of each message popup, as the screen's control table has them.
    // (text display id, button ids) of each message popup, as the screen's control table has them.
    const struct {
        DWORD nPanel, nText, nFirstButton, nLastButton;
    } aPopups[] = { { 1, 0, 1, 0 }, { 2, 0, 1, 1 }, { 3, 0, 1, 2 }, { 4, 0, 2, 2 }, { 5, 1, 10, 11 },
        { 6, 0, 1, 1 } };
    for (const auto& p : aPopups) {
        chu.Panel(p.nPanel, 170, 130, 300, 220, "STPOP");
        chu.TextDisplay(p.nText, 15, 15, 270, 100, text);
        for (DWORD nButton = p.nFirstButton; nButton <= p.nLastButton; nButton++) {
            chu.Button(
                nButton, 50, static_cast<WORD>(130 - 35 * (nButton - p.nFirstButton)), 200, 30, button);
        }
    }
    chu.Panel(7, 100, 80, 440, 320, "STPOP");
    chu.TextDisplay(0, 20, 15, 400, 30, text);
    chu.TextDisplay(1, 20, 50, 400, 90, text);
    chu.Button(2, 120, 160, 200, 30, button);
    chu.Button(3, 120, 205, 200, 30, button);
    chu.Button(4, 120, 250, 200, 30, button);
    for (DWORD nPanel : { 8, 9 }) {
        chu.Panel(nPanel, 120, 90, 400, 300, "STPOP");
        chu.TextDisplay(0, 15, 15, 358, 220, text);
        chu.Button(2, 100, 255, 200, 30, button);
        if (nPanel == 9) {
            chu.Button(3, 100, 220, 200, 30, button);
        }
    }
    return chu.Bytes();
}

std::string Upper(std::string s)
{
    for (char& c : s) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// A panel's visible state as the manager draws it.
std::string State(CUIPanel* pPanel)
{
    if (pPanel == nullptr) {
        return "missing";
    }
    if (pPanel->m_bEnabled && pPanel->m_bActive) {
        return "enabled";
    }
    if (!pPanel->m_bActive && !pPanel->m_bInactiveRender) {
        return "hidden";
    }
    return pPanel->m_bEnabled ? "shown inactive" : "shaded";
}

class CScreenStartTest : public ::testing::Test {
protected:
    // The test bed at a resolution with the start screen initialised on it.
    void StartScreen(LONG nResolution, const std::function<void(UiTestBed&)>& before = nullptr)
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("START.CHU", StartLayout());
        m_pBed->Override("STBTN.BAM", UiArt::Button(200, 30).Bam());
        m_pBed->Override("STMENU.MOS", UiArt::Mos(640, 480, 0x304050).Bytes());
        m_pBed->Override("STPOP.MOS", UiArt::Mos(440, 320, 0x605040).Bytes());
        m_pBed->Override("STONESML.BAM", UiFonts::Mono12().Bam());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        // Every other text the screen shows reads "T<strref>".
        for (DWORD nText : { 1614u, 4397u, 9372u, 10248u, 10803u, 11825u, 11830u, 11832u, 11973u, 13727u,
                 13728u, 13729u, 13905u, 15413u, 15414u, 15415u, 15416u, 15417u, 19532u, 20642u, 20692u,
                 33093u, 44200u, 71175u, 71532u, 73252u, 73253u, 73853u }) {
            m_pBed->Text(nText, "T" + std::to_string(nText));
        }
        m_pBed->Override("START.MOS", UiArt::Mos(640, 480, 0x203040).Bytes());
        m_pBed->Override("STARTOLD.MOS", UiArt::Mos(640, 480, 0x403020).Bytes());
        m_pBed->Text(CScreenStart::CAMPAIGN_TITLE, TITLE);
        m_pBed->Text(CScreenStart::CAMPAIGN_TEXT, DESCRIPTION);
        m_pBed->Text(CScreenStart::CAMPAIGN_BASE, BASE);
        m_pBed->Text(CScreenStart::CAMPAIGN_EXPANSION, EXPANSION);
        m_pBed->Text(CScreenStart::CAMPAIGN_EXIT, LEAVE);
        // The notice shown once was shown before, unless a case says otherwise.
        m_pBed->Ini().Set("Game Options", "One Time Popup", 1);
        if (before) {
            before(*m_pBed);
        }
        m_pBed->Start(nResolution);
        m_pStart = std::make_unique<CScreenStart>();
        CTavrelTessel& app = m_pBed->App();
        app.m_pEngineStart = m_pStart.get();
        m_pLoad = std::make_unique<CScreenLoad>();
        m_pMovies = std::make_unique<CScreenMovies>();
        m_pOptions = std::make_unique<CScreenOptions>();
        m_pConnection = std::make_unique<CScreenConnection>();
        m_pChapter = std::make_unique<CScreenChapter>();
        app.m_pEngineLoad = m_pLoad.get();
        app.m_pEngineMovies = m_pMovies.get();
        app.m_pEngineOptions = m_pOptions.get();
        app.m_pEngineConnection = m_pConnection.get();
        app.m_pEngineChapter = m_pChapter.get();
        m_pStart->EngineInitialized();
    }

    void TearDown() override
    {
        if (m_pBed != nullptr && g_pTavrelTessel != NULL) {
            CTavrelTessel& app = *g_pTavrelTessel;
            const CEngine* aMine[] = { m_pStart.get(), m_pLoad.get(), m_pMovies.get(), m_pOptions.get(),
                m_pConnection.get(), m_pChapter.get() };
            for (const CEngine* pEngine : aMine) {
                if (pEngine != nullptr && app.m_pActiveEngine == pEngine) {
                    app.m_pActiveEngine = NULL;
                }
            }
            app.m_pEngineStart = NULL;
            app.m_pEngineLoad = NULL;
            app.m_pEngineMovies = NULL;
            app.m_pEngineOptions = NULL;
            app.m_pEngineConnection = NULL;
            app.m_pEngineChapter = NULL;
        }
        if (m_pStart != nullptr) {
            m_pStart->m_cUIManager.UnInit();
        }
        m_pStart.reset();
        m_pLoad.reset();
        m_pMovies.reset();
        m_pOptions.reset();
        m_pConnection.reset();
        m_pChapter.reset();
        m_pBed.reset();
        StopLoggingMixerCalls();
        PlResetDiskTestHooks();
    }

    // The start screen as the active screen after its first tick.
    void ActiveAfterFirstTick(LONG nResolution = 640, const std::function<void(UiTestBed&)>& before = nullptr)
    {
        StartScreen(nResolution, before);
        m_pBed->App().SelectEngine(m_pStart.get());
        m_pStart->TimerAsynchronousUpdate();
        CTestCallLog::Clear();
    }

    // The ids of the open popups, bottom first.
    std::vector<LONG> Popups()
    {
        std::vector<LONG> aIds;
        POSITION pos = m_pStart->m_lPopups.GetHeadPosition();
        while (pos != NULL) {
            aIds.push_back(
                static_cast<LONG>(static_cast<CUIPanel*>(m_pStart->m_lPopups.GetNext(pos))->m_nID));
        }
        return aIds;
    }

    // The first line of a text display.
    std::string TextOf(LONG nPanel, DWORD nControl)
    {
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(nPanel)->GetControl(nControl));
        CString sName;
        CString sText;
        if (pText == nullptr || !pText->GetItemStrings(0, sName, sText)) {
            return "-";
        }
        return static_cast<const char*>(sText);
    }

    // A button's text, or "hidden" when it is neither active nor enabled.
    std::string ButtonOf(LONG nPanel, DWORD nControl)
    {
        auto* pButton = dynamic_cast<CUIControlButton*>(Panel(nPanel)->GetControl(nControl));
        if (pButton == nullptr) {
            return "-";
        }
        if (!pButton->m_bActive) {
            return "hidden";
        }
        if (!pButton->GetEnabled()) {
            return "disabled";
        }
        return pButton->m_nTextLines >= 1 ? static_cast<const char*>(pButton->m_pText[0]) : "";
    }

    void Key(BYTE nKey)
    {
        m_pStart->m_pVirtualKeysFlags[0] = nKey;
        m_pStart->OnKeyDown(1);
    }

    CUIManager& Manager() { return m_pStart->m_cUIManager; }
    CUIPanel* Panel(LONG nId) { return Manager().GetPanel(static_cast<DWORD>(nId)); }

    // The panels' ids in drawing order.
    std::vector<LONG> Order()
    {
        std::vector<LONG> aIds;
        POSITION pos = Manager().m_lPanels.GetHeadPosition();
        while (pos != NULL) {
            aIds.push_back(
                static_cast<LONG>(static_cast<CUIPanel*>(Manager().m_lPanels.GetNext(pos))->m_nID));
        }
        return aIds;
    }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenStart> m_pStart;
    std::unique_ptr<CScreenLoad> m_pLoad;
    std::unique_ptr<CScreenMovies> m_pMovies;
    std::unique_ptr<CScreenOptions> m_pOptions;
    std::unique_ptr<CScreenConnection> m_pConnection;
    std::unique_ptr<CScreenChapter> m_pChapter;
};

const LONG BORDER_PANELS[] = { -5, -4, -3, -2 };

} // namespace

// Initialisation: the layout's panels at the centring offset (none at 640 x 480), the four border
// panels after them at their own places (at 640 x 480 they have no size and are not added), every popup
// hidden and the notice (8) drawn right after the campaign choice (7); the main menu is enabled.
TEST_F(CScreenStartTest, InitialisationHidesThePopupsAndAddsTheBorderPanels)
{
    struct SCase {
        LONG nResolution;
        POINT ptMenu;
        RECT rLeftBorder; // panel -5: origin and size; empty: no border panels
    };
    const SCase aCases[] = {
        { 800, { 80, 60 }, { 0, 0, 80, 600 } },
        { 640, { 0, 0 }, { 0, 0, 0, 0 } },
        { 1024, { 192, 144 }, { 0, 0, 192, 768 } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nResolution);
        StartScreen(c.nResolution);
        ASSERT_TRUE(Manager().m_bLoaded);
        EXPECT_EQ(State(Panel(0)), "enabled");
        EXPECT_EQ(Panel(0)->m_ptOrigin.x, c.ptMenu.x);
        EXPECT_EQ(Panel(0)->m_ptOrigin.y, c.ptMenu.y);
        EXPECT_EQ(Panel(7)->m_ptOrigin.x, c.ptMenu.x + 100);
        EXPECT_EQ(Panel(7)->m_ptOrigin.y, c.ptMenu.y + 80);
        for (LONG nPopup = 1; nPopup <= 9; nPopup++) {
            EXPECT_EQ(State(Panel(nPopup)), "hidden") << "popup " << nPopup;
        }
        const bool bBorders = c.rLeftBorder.right != 0;
        std::vector<LONG> aExpected = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        if (bBorders) {
            aExpected.insert(aExpected.end(), { -5, -4, -3, -2 });
        }
        EXPECT_EQ(Order(), aExpected);
        EXPECT_TRUE(m_pStart->m_lPopups.IsEmpty());
        if (!bBorders) {
            TearDown();
            continue;
        }
        for (LONG nBorder : BORDER_PANELS) {
            EXPECT_EQ(State(Panel(nBorder)), "enabled") << "border " << nBorder;
        }
        CUIPanel* pLeft = Panel(-5);
        ASSERT_NE(pLeft, nullptr);
        EXPECT_EQ(pLeft->m_ptOrigin.x, c.rLeftBorder.left);
        EXPECT_EQ(pLeft->m_ptOrigin.y, c.rLeftBorder.top);
        EXPECT_EQ(pLeft->m_size.cx, c.rLeftBorder.right);
        EXPECT_EQ(pLeft->m_size.cy, c.rLeftBorder.bottom);
        TearDown();
    }
}

// The first tick starts the start-up song (base game or expansion), opens the campaign choice
// with its texts over the shaded menu, and, away from 640 wide, leaves the border panels
// enabled; later ticks open nothing more.
TEST_F(CScreenStartTest, FirstTickOpensTheCampaignChoiceOverTheShadedMenu)
{
    struct SCase {
        LONG nResolution;
        BYTE bExpansion;
        const char* szSong;
    };
    const SCase aCases[] = {
        { 800, 0, "CSoundMixer::StartSong(33, 1, 0)" },
        { 800, 1, "CSoundMixer::StartSong(81, 1, 0)" },
        { 640, 0, "CSoundMixer::StartSong(33, 1, 0)" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nResolution) + (c.bExpansion ? " expansion" : " base game"));
        StartScreen(c.nResolution);
        m_pBed->Game().m_bExpansion = c.bExpansion;
        LogMixerCalls();
        CTestCallLog::Clear();
        m_pBed->Screen().ClearCalls();
        m_pStart->TimerAsynchronousUpdate();
        m_pStart->TimerAsynchronousUpdate();

        const std::vector<std::string> aSongs = CTestCallLog::EntriesStartingWith("CSoundMixer::StartSong");
        ASSERT_EQ(aSongs.size(), 1u);
        EXPECT_EQ(aSongs[0], c.szSong);

        EXPECT_EQ(m_pStart->GetTopPopup(), Panel(7));
        EXPECT_EQ(m_pStart->m_lPopups.GetCount(), 1);
        EXPECT_EQ(State(Panel(7)), "enabled");
        EXPECT_EQ(State(Panel(0)), "shaded");
        EXPECT_TRUE(Manager().m_bShadeDisabledPanels);
        for (LONG nPopup : { 1, 2, 3, 4, 5, 6, 8, 9 }) {
            EXPECT_EQ(State(Panel(nPopup)), "hidden") << "popup " << nPopup;
        }
        for (LONG nBorder : BORDER_PANELS) {
            EXPECT_EQ(State(Panel(nBorder)), c.nResolution == 640 ? "missing" : "enabled")
                << "border " << nBorder;
        }
        EXPECT_EQ(m_pBed->Screen().CallsStartingWith("PlayGUISound").size(), 1u) << "the popup's sound, once";

        const char* const aTexts[] = { TITLE, DESCRIPTION };
        for (DWORD n = 0; n < 2; n++) {
            auto* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(7)->GetControl(n));
            ASSERT_NE(pText, nullptr) << n;
            CString sName;
            CString sText;
            ASSERT_TRUE(pText->GetItemStrings(0, sName, sText));
            EXPECT_EQ(std::string(static_cast<const char*>(sText)), aTexts[n]);
            EXPECT_FALSE(pText->GetItemStrings(1, sName, sText)) << "one item only";
        }
        // Texts with a capital keep their case; an all-lower-case one is shown in capitals.
        const char* const aButtons[] = { BASE, EXPANSION, "LEAVE" };
        for (DWORD n = 0; n < 3; n++) {
            auto* pButton = dynamic_cast<CUIControlButton*>(Panel(7)->GetControl(n + 2));
            ASSERT_NE(pButton, nullptr) << n;
            ASSERT_GE(pButton->m_nTextLines, 1);
            EXPECT_EQ(std::string(static_cast<const char*>(pButton->m_pText[0])), aButtons[n]);
        }
        TearDown();
    }
}

// Tab forces the tooltip at once when no control takes the key; other keys do not.
TEST_F(CScreenStartTest, TabForcesTheToolTip)
{
    const struct {
        BYTE nKey;
        BOOL bForced;
    } aCases[] = { { VK_TAB, TRUE }, { VK_ESCAPE, FALSE }, { VK_RETURN, FALSE } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.nKey));
        StartScreen(640);
        Manager().m_bForceToolTip = FALSE;
        m_pStart->m_pVirtualKeysFlags[0] = c.nKey;
        m_pStart->OnKeyDown(1);
        EXPECT_EQ(static_cast<BOOL>(Manager().m_bForceToolTip), c.bForced);
        TearDown();
    }
}

// The mouse reaches the manager: a press on the choice's button presses it and the pointer's
// pressed flag follows the left button; a press on the shaded menu presses nothing.
TEST_F(CScreenStartTest, MouseReachesTheManagerWithThePointersPressedFlag)
{
    StartScreen(800);
    m_pStart->TimerAsynchronousUpdate();
    auto* pChoice = dynamic_cast<CUIControlButton*>(Panel(7)->GetControl(2));
    auto* pMenu = dynamic_cast<CUIControlButton*>(Panel(0)->GetControl(5));
    ASSERT_NE(pChoice, nullptr);
    ASSERT_NE(pMenu, nullptr);
    COmnCursor& cursor = m_pBed->Cursor();

    struct SStep {
        const char* szWhat;
        int nAction; // 0 move, 1 down, 2 up
        LONG x, y;
        BOOL bCursorPressed;
        BOOL bChoicePressed;
    };
    // The choice's button 2 is at (300, 300) 200 x 30 on the screen; the menu's button 5 at
    // (300, 440), below the choice.
    const SStep aSteps[] = {
        { "press on the choice", 1, 400, 315, TRUE, TRUE },
        { "held away", 0, 400, 465, TRUE, FALSE },
        { "held back", 0, 400, 315, TRUE, TRUE },
        { "release", 2, 400, 315, FALSE, FALSE },
        { "press on the menu", 1, 400, 465, TRUE, FALSE },
        { "release on the menu", 2, 400, 465, FALSE, FALSE },
    };
    for (const SStep& s : aSteps) {
        SCOPED_TRACE(s.szWhat);
        if (s.nAction == 0) {
            m_pStart->OnMouseMove(s.x, s.y);
        } else if (s.nAction == 1) {
            m_pStart->OnLButtonDown(s.x, s.y);
        } else {
            m_pStart->OnLButtonUp(s.x, s.y);
        }
        EXPECT_EQ(static_cast<BOOL>(cursor.m_bPressed), s.bCursorPressed);
        EXPECT_EQ(static_cast<BOOL>(pChoice->m_bPressed), s.bChoicePressed);
        EXPECT_FALSE(pMenu->m_bPressed);
    }
    EXPECT_EQ(Manager().GetCapture(), nullptr);
}

// The first tick: with a movies archive the logo movies are asked for and no song starts;
// without one the start-up song starts unless one plays; the campaign choice opens, and above it
// the notice on the very first run only (the key is written then).
TEST_F(CScreenStartTest, FirstTickPlaysTheLogosOrTheSongAndShowsTheNoticeOnce)
{
    struct SCase {
        const char* szCase;
        BOOL bArchive;
        BYTE bExpansion;
        INT nPlaying; // the mixer's current song, -1 none
        BOOL bFirstRun;
        std::vector<std::string> aSongs;
        std::vector<LONG> aPopups;
    };
    const SCase aCases[] = {
        { "archive", TRUE, 0, -1, FALSE, {}, { 7 } },
        { "no archive", FALSE, 0, -1, FALSE, { "CSoundMixer::StartSong(33, 1, 0)" }, { 7 } },
        { "no archive, expansion", FALSE, 1, -1, FALSE, { "CSoundMixer::StartSong(81, 1, 0)" }, { 7 } },
        { "a song plays", FALSE, 0, 12, FALSE, {}, { 7 } },
        { "first run", FALSE, 0, 12, TRUE, {}, { 7, 8 } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        StartScreen(640, [&](UiTestBed& bed) {
            if (c.bFirstRun) {
                bed.Ini().Set("Game Options", "One Time Popup", 0);
            }
            if (c.bArchive) {
                bed.SetHd0Alias();
                std::filesystem::create_directories(bed.Folder() / "movies");
                bed.WriteFile("movies/movies.bif", { 'B', 'I', 'F', 'F' });
            }
        });
        m_pBed->Game().m_bExpansion = c.bExpansion;
        m_pBed->App().cSoundMixer.m_nCurrentSong = c.nPlaying;
        EXPECT_EQ(CScreenStart::FindMoviesArchive(), c.bArchive);
        LogMixerCalls();
        CTestCallLog::Clear();
        m_pStart->TimerAsynchronousUpdate();
        EXPECT_FALSE(m_pStart->m_bFirstActivation);
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CSoundMixer::StartSong"), c.aSongs);
        EXPECT_EQ(Popups(), c.aPopups);
        if (c.bFirstRun) {
            EXPECT_EQ(TextOf(8, 0), "T71532");
            EXPECT_EQ(ButtonOf(8, 2), "T9372");
            // Its button closes it, leaving the campaign choice.
            m_pStart->OnPopupButtonClick(2);
            EXPECT_EQ(Popups(), std::vector<LONG>({ 7 }));
        }
        EXPECT_EQ(
            GetPrivateProfileInt("Game Options", "One Time Popup", 0, m_pBed->App().GetIniFileName()), 1u);
        TearDown();
    }
}

// The free-space tests of the first activation, through the platform's answers: the first
// test counts sectors, the second bytes; both ask that the cache fit besides.
TEST_F(CScreenStartTest, TooLittleFreeSpaceEndsTheProgramWithItsMessage)
{
    struct SCase {
        const char* szCase;
        BOOL bFirst;
        DWORD nFreeClusters; // 8 sectors of 512 bytes each
        BOOL bSecond;
        ULONGLONG nAvailable;
        BOOL bPasses;
    };
    // The cache takes 300,000,000 bytes (the default): 310,000,000 must be free.
    const SCase aCases[] = {
        { "plenty of clusters", TRUE, 100000, FALSE, 0, TRUE },
        { "clusters for 5,000,000 bytes but not the cache", TRUE, 1221, FALSE, 0, FALSE },
        { "bytes for the cache", FALSE, 0, TRUE, 310000000ULL, TRUE },
        { "one byte short of the cache", FALSE, 0, TRUE, 309999999ULL, FALSE },
        { "4,999,999 bytes", FALSE, 0, TRUE, 4999999ULL, FALSE },
        { "neither answers", FALSE, 0, FALSE, 0, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        StartScreen(640);
        m_pBed->App().cDimm.m_cResCache.m_nCacheSize = 300000000;
        PlHookDiskFreeSpace(c.bFirst, 8, 512, c.nFreeClusters, 1000000);
        PlHookDiskFreeSpaceEx(c.bSecond, c.nAvailable);
        EXPECT_EQ(CScreenStart::CheckDiskSpace(), c.bPasses);
        m_pBed->App().m_strrefQuitPrompt = 20186;
        m_pStart->EngineActivated();
        EXPECT_EQ(m_pBed->App().m_strrefQuitPrompt, c.bPasses ? 20186u : CScreenStart::STRREF_NO_DISK_SPACE);
        EXPECT_EQ(m_pStart->m_bFirstActivation, c.bPasses);
        TearDown();
    }
}

// Entering multiplayer: a cache of 300,000,000 bytes is enough, one byte less shows the message;
// a launch with "+host" or "+connect" goes there from the first activation.
TEST_F(CScreenStartTest, TheConnectionScreenNeedsALargeEnoughCache)
{
    struct SCase {
        const char* szCase;
        int nCache;
        BOOL bCommandHost;
        BOOL bViaMenu;
        BOOL bEnters;
    };
    const SCase aCases[] = {
        { "menu, 300,000,000", 300000000, FALSE, TRUE, TRUE },
        { "menu, 299,999,999", 299999999, FALSE, TRUE, FALSE },
        { "+host", 300000000, TRUE, FALSE, TRUE },
        { "+host, small cache", 299999999, TRUE, FALSE, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        StartScreen(640);
        CTavrelTessel& app = m_pBed->App();
        app.cDimm.m_cResCache.m_nCacheSize = c.nCache;
        PlHookDiskFreeSpaceEx(TRUE, 0x7FFFFFFFFFULL);
        PlHookDiskFreeSpace(FALSE, 0, 0, 0, 0);
        CTestCallLog::Clear();
        if (c.bViaMenu) {
            m_pStart->m_bFirstActivation = FALSE;
            m_pStart->m_nEngineState = 2;
            m_pStart->OnMenuButtonClick(0);
        } else {
            app.m_bCommandHost = TRUE;
            app.m_bConnectionScreenFlag = TRUE;
            m_pStart->EngineActivated();
            EXPECT_FALSE(m_pStart->m_bFirstActivation);
        }
        // A fresh entry counts its start-up frames from 2.
        EXPECT_EQ(m_pConnection->m_nStartupCountdown.load() == 2, c.bEnters);
        EXPECT_EQ(app.m_pActiveEngine == m_pConnection.get(), c.bEnters);
        if (!c.bEnters) {
            EXPECT_EQ(Popups(), std::vector<LONG>({ 2 }));
            EXPECT_EQ(TextOf(2, 0), "T20692");
            EXPECT_EQ(ButtonOf(2, 1), "T11973");
            Key(VK_RETURN);
            EXPECT_TRUE(Popups().empty());
        }
        TearDown();
    }
}

// The three pages: six buttons, then four (the multiplayer page hides button 1), and all six
// again after Back or Escape; the expansion flag changes the single-player page's third button.
TEST_F(CScreenStartTest, TheMenuPagesShowTheirButtons)
{
    using Row = std::vector<std::string>;
    struct SCase {
        const char* szCase;
        BYTE bExpansion;
        std::function<void(CScreenStart&)> act;
        INT nPage;
        Row aButtons;
    };
    const Row TOP = { "T15413", "T15414", "T15415", "T15417", "T13905", "T15416" };
    const SCase aCases[] = {
        { "top", 0, [](CScreenStart&) {}, 0, TOP },
        { "single player", 0, [](CScreenStart& s) { s.OnMenuButtonClick(0); }, 1,
            { "T13728", "T13729", "T33093", "T15416", "hidden", "hidden" } },
        { "single player, expansion", 1, [](CScreenStart& s) { s.OnMenuButtonClick(0); }, 1,
            { "T13728", "T13729", "T71175", "T15416", "hidden", "hidden" } },
        { "multiplayer", 0, [](CScreenStart& s) { s.OnMenuButtonClick(1); }, 2,
            { "T20642", "hidden", "T11825", "T15416", "hidden", "hidden" } },
        { "multiplayer, back", 0,
            [](CScreenStart& s) {
                s.OnMenuButtonClick(1);
                s.OnMenuButtonClick(3);
            },
            0, TOP },
        { "single player, escape", 0,
            [this](CScreenStart& s) {
                s.OnMenuButtonClick(0);
                Key(VK_ESCAPE);
            },
            0, TOP },
        { "escape on the top page", 0, [this](CScreenStart&) { Key(VK_ESCAPE); }, 0, TOP },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        ActiveAfterFirstTick();
        m_pBed->Game().m_bExpansion = c.bExpansion;
        m_pStart->DismissPopup(); // the campaign choice
        c.act(*m_pStart);
        EXPECT_EQ(m_pStart->m_nEngineState, c.nPage);
        Row aButtons;
        for (DWORD n = 0; n < 6; n++) {
            aButtons.push_back(ButtonOf(0, n));
        }
        EXPECT_EQ(aButtons, c.aButtons);
        TearDown();
    }
}

// The single-player page's load buttons set the load screen's filters (the current campaign's
// saves; with the expansion, button 2 the base campaign's) and hand off; without the expansion
// button 2 offers the tutorial, which Escape closes.
TEST_F(CScreenStartTest, LoadButtonsFilterBySavesOfTheCampaign)
{
    struct SCase {
        const char* szCase;
        BYTE bExpansion;
        DWORD nButton;
        BOOL bLoads;
        BOOL bExpansionOnly;
        BOOL bHideExpansion;
    };
    const SCase aCases[] = {
        { "load, base", 0, 1, TRUE, FALSE, TRUE },
        { "load, expansion", 1, 1, TRUE, TRUE, FALSE },
        { "base saves, expansion", 1, 2, TRUE, FALSE, TRUE },
        { "tutorial", 0, 2, FALSE, FALSE, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        ActiveAfterFirstTick();
        m_pStart->DismissPopup();
        m_pBed->Game().m_bExpansion = c.bExpansion;
        m_pBed->Game().m_gameSave.m_bArenaMode = 1;
        m_pStart->OnMenuButtonClick(0);
        m_pStart->OnMenuButtonClick(c.nButton);
        EXPECT_EQ(m_pBed->App().m_pActiveEngine == m_pLoad.get(), c.bLoads);
        if (c.bLoads) {
            EXPECT_EQ(m_pLoad->m_nLoadMode, 0);
            EXPECT_EQ(m_pLoad->m_bExpansionGamesOnly, c.bExpansionOnly);
            EXPECT_EQ(m_pLoad->m_bHideExpansionGames, c.bHideExpansion);
            EXPECT_EQ(m_pStart->m_nEngineState, 0);
            EXPECT_EQ(m_pBed->Game().m_gameSave.m_bArenaMode, 0u);
        } else {
            EXPECT_EQ(Popups(), std::vector<LONG>({ 5 }));
            EXPECT_EQ(TextOf(5, 1), "T44200");
            EXPECT_EQ(ButtonOf(5, 10), "T33093");
            EXPECT_EQ(ButtonOf(5, 11), "T13727");
            Key(VK_ESCAPE);
            EXPECT_TRUE(Popups().empty());
            EXPECT_EQ(m_pBed->Game().m_bStartTutorial, 0u);
        }
        TearDown();
    }
}

// The campaign choice: each campaign sets the flag and the menu's background; with the
// never-show key unset the reminder opens above the choice, and either of its buttons closes
// both (the second one writing the key); with the key set the choice closes at once. The exit
// button never asks.
TEST_F(CScreenStartTest, TheCampaignChoiceAndItsReminder)
{
    struct SCase {
        const char* szCase;
        BOOL bExpansion;
        int nKeySet; // the never-show key's value before
        DWORD nReminderButton; // 0: none pressed
        std::vector<LONG> aAfterChoice;
        const char* szReminder;
        int nKeyAfter;
    };
    const SCase aCases[] = {
        { "base, key unset, ok", FALSE, 0, 2, { 7, 9 }, "T73853", 0 },
        { "base, key unset, never again", FALSE, 0, 3, { 7, 9 }, "T73853", 1 },
        { "base, key set", FALSE, 1, 0, {}, nullptr, 1 },
        { "expansion, key unset, never again", TRUE, 0, 3, { 7, 9 }, "T73252", 1 },
        { "expansion, key set", TRUE, 1, 0, {}, nullptr, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        const char* szKey = c.bExpansion ? "Never Show Nuisance" : "Never Show Nuisance EMV";
        ActiveAfterFirstTick(640, [&](UiTestBed& bed) {
            if (c.nKeySet != 0) {
                bed.Ini().Set("Game Options", szKey, c.nKeySet);
            }
        });
        ASSERT_EQ(Popups(), std::vector<LONG>({ 7 }));
        m_pStart->m_nEngineState = 1;
        auto* pButton = dynamic_cast<CUIControlButton*>(Panel(7)->GetControl(c.bExpansion ? 3 : 2));
        ASSERT_NE(pButton, nullptr);
        pButton->OnLButtonClick(0, 0);
        EXPECT_EQ(m_pBed->Game().m_bExpansion, c.bExpansion ? 1u : 0u);
        EXPECT_EQ(m_pStart->m_nEngineState, 0);
        EXPECT_EQ(Upper(Panel(0)->m_mosBackground.m_cResMosaic.GetResRef().GetTerminated().c_str()),
            c.bExpansion ? "START" : "STARTOLD");
        EXPECT_EQ(Popups(), c.aAfterChoice);
        if (c.szReminder != nullptr) {
            EXPECT_EQ(TextOf(9, 0), c.szReminder);
            EXPECT_EQ(ButtonOf(9, 2), "T9372");
            EXPECT_EQ(ButtonOf(9, 3), "T73253");
            auto* pReminder = dynamic_cast<CUIControlButton*>(Panel(9)->GetControl(c.nReminderButton));
            ASSERT_NE(pReminder, nullptr);
            pReminder->OnLButtonClick(0, 0);
            EXPECT_TRUE(Popups().empty());
        }
        EXPECT_EQ(GetPrivateProfileInt("Game Options", szKey, 0, m_pBed->App().GetIniFileName()),
            static_cast<UINT>(c.nKeyAfter));
        EXPECT_FALSE(m_pStart->m_bExitRequested);
        TearDown();
    }
    ActiveAfterFirstTick();
    auto* pExit = dynamic_cast<CUIControlButton*>(Panel(7)->GetControl(4));
    ASSERT_NE(pExit, nullptr);
    pExit->OnLButtonClick(0, 0);
    EXPECT_TRUE(m_pStart->m_bExitRequested);
}

// Quitting: with "Over Confirm Everything" the question opens (Escape keeps the program, Return
// ends it); without it the program ends at once. The next tick releases the font, nothing more.
TEST_F(CScreenStartTest, QuitAsksOnlyWithConfirmationsOn)
{
    struct SCase {
        const char* szCase;
        BYTE bConfirm;
        BYTE nAnswer; // the key pressed on the question
        BOOL bEnds;
    };
    const SCase aCases[] = {
        { "no confirmation", 0, 0, TRUE },
        { "confirmation, escape", 1, VK_ESCAPE, FALSE },
        { "confirmation, return", 1, VK_RETURN, TRUE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        ActiveAfterFirstTick();
        m_pStart->DismissPopup();
        m_pBed->App().m_bConfirmQuestions = c.bConfirm;
        m_pStart->OnMenuButtonClick(3);
        if (c.bConfirm) {
            EXPECT_EQ(Popups(), std::vector<LONG>({ 3 }));
            EXPECT_EQ(TextOf(3, 0), "T19532");
            EXPECT_EQ(ButtonOf(3, 1), "T15417");
            EXPECT_EQ(ButtonOf(3, 2), "T13727");
            EXPECT_FALSE(m_pStart->m_bExitRequested);
            Key(c.nAnswer);
        }
        EXPECT_EQ(m_pStart->m_bExitRequested, c.bEnds);
        EXPECT_TRUE(Popups().empty());
        m_pStart->TimerAsynchronousUpdate();
        TearDown();
    }
}

// A player's quick second click in the same place once the page changed under it: Back on the
// multiplayer page, then at once the top page's Quit, where Back was. Each click is a press and a
// release between two polls of the application; the second is a click of its own (the program
// ends), not a double click, which the screen ignores.
TEST_F(CScreenStartTest, AQuickClickOnTheNextPagesButtonIsTaken)
{
    ActiveAfterFirstTick();
    m_pStart->DismissPopup(); // the campaign choice
    CTavrelTessel& app = m_pBed->App();
    app.m_bConfirmQuestions = 0;
    m_pStart->OnMenuButtonClick(1); // the multiplayer page
    ASSERT_EQ(m_pStart->m_nEngineState, 2);
    // Button 3 (Back, then Quit) lies at (220, 280) 200 x 30.
    auto click = [&app](LONG x, LONG y) {
        POINT pt { x, y };
        ClientToScreen(app.GetWnd()->GetSafeHwnd(), &pt);
        PlHookCursorPos(pt.x, pt.y);
        PlInjectKey(VK_LBUTTON, TRUE);
        PlInjectKey(VK_LBUTTON, FALSE);
        app.AsynchronousUpdate(0, 0, 0, 0, 0);
    };
    click(320, 295);
    EXPECT_EQ(m_pStart->m_nEngineState, 0);
    EXPECT_FALSE(m_pStart->m_bExitRequested);
    click(320, 295);
    EXPECT_TRUE(m_pStart->m_bExitRequested);
}

// After a session: the disconnect message (one button, opening the campaign choice) or, after a
// version check failed, popup 4 with the reason's text and both values; the flag is cleared so
// the next disconnect shows the ordinary message. The end of the game shows the credits one tick
// after SetGameEnding.
TEST_F(CScreenStartTest, TheMessagesAfterASessionAndTheEndCredits)
{
    struct SCase {
        const char* szCase;
        BYTE bMismatch;
        BYTE nReason;
        const char* szServer;
        const char* szClient;
        std::vector<LONG> aPopups;
        const char* szText;
    };
    const SCase aCases[] = {
        { "host left", 0, 0, "", "", { 2 }, "T10803" },
        { "versions", 1, 1, "v1.2.a", "v1.3.b", { 4 }, "T11830" },
        { "frame rates", 1, 3, "30", "60", { 4 }, "T1614" },
        { "unknown reason", 1, 9, "", "", { 4 }, "" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        ActiveAfterFirstTick();
        m_pStart->DismissPopup();
        CTavrelMessage& message = m_pBed->App().m_cTavrelMessage;
        message.m_bVersionMismatch = c.bMismatch;
        message.m_nVersionMismatchReason = c.nReason;
        message.m_sServerVersion = c.szServer;
        message.m_sClientVersion = c.szClient;
        m_pStart->ShowDisconnectMessage();
        EXPECT_EQ(Popups(), c.aPopups);
        EXPECT_EQ(message.m_bVersionMismatch, 0);
        if (c.bMismatch) {
            // The two values are the texts' tokens.
            CString sServer;
            CString sClient;
            CTlkTable& tlk = m_pBed->App().m_cTlkTable;
            EXPECT_TRUE(tlk.m_mapTokens.Lookup(CString("SERVERVERSION"), sServer));
            EXPECT_TRUE(tlk.m_mapTokens.Lookup(CString("CLIENTVERSION"), sClient));
            EXPECT_EQ(std::string(static_cast<const char*>(sServer)), c.szServer);
            EXPECT_EQ(std::string(static_cast<const char*>(sClient)), c.szClient);
        }
        const LONG nPopup = c.aPopups[0];
        const std::string sText = TextOf(nPopup, 0);
        if (*c.szText != '\0') {
            EXPECT_EQ(sText, c.szText);
        } else {
            EXPECT_TRUE(sText.empty() || sText == "-") << sText;
        }
        Key(VK_RETURN);
        if (nPopup == 2) {
            EXPECT_EQ(Popups(), std::vector<LONG>({ 7 }));
        } else {
            EXPECT_TRUE(Popups().empty());
            m_pStart->ShowDisconnectMessage();
            EXPECT_EQ(TextOf(2, 0), "T10803");
        }
        TearDown();
    }
    ActiveAfterFirstTick();
    m_pStart->SetGameEnding();
    m_pChapter->m_resText = CResRef();
    m_pStart->TimerAsynchronousUpdate();
    EXPECT_EQ(m_pChapter->m_resText, CResRef("25ecred"));
    EXPECT_EQ(m_pChapter->m_nMode, CScreenChapter::MODE_END_CREDITS);
    EXPECT_EQ(m_pBed->App().m_pActiveEngine, m_pChapter.get());
    EXPECT_FALSE(m_pStart->m_bGameEnding);
}
