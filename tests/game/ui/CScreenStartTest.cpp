// The start screen's interface on the interface test bed: its panels after initialisation, the
// first tick (song, campaign choice, shaded menu, border panels), Tab, and the mouse reaching the
// manager with the pointer's pressed flag.
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "MixerCallLog.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "win32/VirtualKeys.h"

#include <gtest/gtest.h>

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
    const struct {
        DWORD nPanel, nText, nButton;
    } aPopups[] = { { 1, 0, 1 }, { 2, 0, 1 }, { 3, 0, 1 }, { 4, 0, 2 }, { 5, 1, 10 }, { 6, 0, 1 } };
    for (const auto& p : aPopups) {
        chu.Panel(p.nPanel, 170, 130, 300, 220, "STPOP");
        chu.TextDisplay(p.nText, 15, 15, 270, 100, text);
        chu.Button(p.nButton, 50, 130, 200, 30, button);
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
    }
    return chu.Bytes();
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
    void StartScreen(LONG nResolution)
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("START.CHU", StartLayout());
        m_pBed->Override("STBTN.BAM", UiArt::Button(200, 30).Bam());
        m_pBed->Override("STMENU.MOS", UiArt::Mos(640, 480, 0x304050).Bytes());
        m_pBed->Override("STPOP.MOS", UiArt::Mos(440, 320, 0x605040).Bytes());
        m_pBed->Override("STONESML.BAM", UiFonts::Mono12().Bam());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_pBed->Text(CScreenStart::CAMPAIGN_TITLE, TITLE);
        m_pBed->Text(CScreenStart::CAMPAIGN_TEXT, DESCRIPTION);
        m_pBed->Text(CScreenStart::CAMPAIGN_BASE, BASE);
        m_pBed->Text(CScreenStart::CAMPAIGN_EXPANSION, EXPANSION);
        m_pBed->Text(CScreenStart::CAMPAIGN_EXIT, LEAVE);
        m_pBed->Start(nResolution);
        m_pStart = std::make_unique<CScreenStart>();
        m_pStart->EngineInitialized();
    }

    void TearDown() override
    {
        if (m_pBed != nullptr && m_pStart != nullptr && g_pTavrelTessel != NULL
            && g_pTavrelTessel->m_pActiveEngine == m_pStart.get()) {
            g_pTavrelTessel->m_pActiveEngine = NULL;
        }
        if (m_pStart != nullptr) {
            m_pStart->m_cUIManager.UnInit();
        }
        m_pStart.reset();
        m_pBed.reset();
        StopLoggingMixerCalls();
    }

    CUIManager& Manager() { return m_pStart->m_cUIManager; }
    CUIPanel* Panel(LONG nId) { return Manager().GetPanel(static_cast<DWORD>(nId)); }

    // The panels' ids in drawing order.
    std::vector<LONG> Order()
    {
        std::vector<LONG> aIds;
        POSITION pos = Manager().m_lPanels.GetHeadPosition();
        while (pos != NULL) {
            aIds.push_back(static_cast<LONG>(static_cast<CUIPanel*>(Manager().m_lPanels.GetNext(pos))->m_nID));
        }
        return aIds;
    }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenStart> m_pStart;
};

const LONG BORDER_PANELS[] = { -5, -4, -3, -2 };

} // namespace

// Initialisation: the layout's panels at the centring offset (none at 640 x 480), the four border
// panels after them at their own places (at 640 x 480 they have no size and are not added), every popup hidden and the notice (8) drawn right after
// the campaign choice (7); the main menu is enabled.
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
        CStandInLog::Clear();
        m_pBed->Screen().ClearCalls();
        m_pStart->TimerAsynchronousUpdate();
        m_pStart->TimerAsynchronousUpdate();

        const std::vector<std::string> aSongs = CStandInLog::EntriesStartingWith("CSoundMixer::StartSong");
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
            EXPECT_EQ(State(Panel(nBorder)), c.nResolution == 640 ? "missing" : "enabled") << "border " << nBorder;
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
