// Tests of the screen base class against the UI, cursor and session stand-ins: screen switching
// with the chat line carried over, party selection, the party screens of the side bar, the
// mouse wheel, the real-time counter, portraits, side-bar buttons, the cursor and the text and
// label helpers.
#include "GameVariables.h"
#include "CTavrelEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CScreenInventory.h"
#include "CScreenJournal.h"
#include "CScreenMap.h"
#include "CScreenMultiPlayer.h"
#include "CScreenOptions.h"
#include "CScreenPriestSpell.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ForkDeathTests.h"
#include "ShellFixture.h"
#include "win32/MessageBox.h"

namespace {

// A record of the kind Record names, with only its id set.
template <class Record> Record& Record_(DWORD nId)
{
    static thread_local Record record;
    record = Record();
    record.nId = nId;
    return record;
}
template <class R> R& Record(DWORD nId)
{
    return Record_<R>(nId);
}

// A control that counts its repaint requests.
class CCountingControl : public CUIControlBase {
public:
    CCountingControl(CUIPanel* pPanel, DWORD nId)
        : CUIControlBase(pPanel, &Record<CHU_CONTROL>(nId), 0)
    {
    }
    void InvalidateRect() override { m_nInvalidateCount++; }
    BOOL Render(BOOL) override { return FALSE; }
    LONG m_nInvalidateCount = 0;
};

// A control whose tooltip the cursor shows; it records the end of the tooltip.
class CToolTipOwner : public CCountingControl {
public:
    using CCountingControl::CCountingControl;
    void ResetToolTip() override
    {
        CTestCallLog::Add("tooltip owner %u: ResetToolTip", static_cast<unsigned>(m_nID));
        CCountingControl::ResetToolTip();
    }
};

// A scroll bar that records the pages the wheel asks for (panel id, control id, lines).
class CRecordingScrollBar : public CUIControlScrollBar {
public:
    using CUIControlScrollBar::CUIControlScrollBar;
    void OnPageUp(DWORD nLines) override
    {
        CTestCallLog::Add("CUIControlScrollBar::OnPageUp %u %u %u", static_cast<unsigned>(m_pPanel->m_nID),
            static_cast<unsigned>(m_nID), static_cast<unsigned>(nLines));
    }
    void OnPageDown(DWORD nLines) override
    {
        CTestCallLog::Add("CUIControlScrollBar::OnPageDown %u %u %u", static_cast<unsigned>(m_pPanel->m_nID),
            static_cast<unsigned>(m_nID), static_cast<unsigned>(nLines));
    }
};

// A screen that records the slots a switch runs, under its own name.
class CRecordingScreen : public CTavrelEngine {
public:
    explicit CRecordingScreen(const char* szName)
        : m_sName(szName)
    {
    }

    void EngineActivated() override { CTestCallLog::Add("%s::EngineActivated", m_sName.c_str()); }
    void EngineDeactivated() override { CTestCallLog::Add("%s::EngineDeactivated", m_sName.c_str()); }
    void CleanUp() override { CTestCallLog::Add("%s::CleanUp", m_sName.c_str()); }
    void GetChatEditBoxStatus(CString& sText, LONG& nState) override
    {
        CTestCallLog::Add("%s::GetChatEditBoxStatus", m_sName.c_str());
        sText = m_sChat;
        nState = m_nChatState;
    }
    void SetChatEditBoxStatus(const CString& sText, LONG nState) override
    {
        CTestCallLog::Add("%s::SetChatEditBoxStatus %s %d", m_sName.c_str(), static_cast<const char*>(sText),
            static_cast<int>(nState));
    }

    std::string m_sName;
    CString m_sChat;
    LONG m_nChatState = 0;
};

CHU_PANEL PanelInfo(LONG nId)
{
    CHU_PANEL info;
    info.nId = nId;
    return info;
}

class CTavrelEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_pApp = &m_shell.Construct();
        m_pGame = std::make_unique<COmnGame>();
        m_pApp->m_pObjectGame = m_pGame.get();
        m_pApp->m_pObjectCursor = &m_cursor;
    }

    void TearDown() override
    {
        // The application object does not own what the test made.
        CTavrelTessel& app = *m_pApp;
        app.m_pActiveEngine = NULL;
        app.m_pObjectGame = NULL;
        app.m_pObjectCursor = NULL;
        app.m_pEngineWorld = NULL;
        app.m_pEngineMap = NULL;
        app.m_pEngineJournal = NULL;
        app.m_pEngineInventory = NULL;
        app.m_pEngineCharacter = NULL;
        app.m_pEngineWizSpell = NULL;
        app.m_pEnginePriestSpell = NULL;
        app.m_pEngineOptions = NULL;
        app.m_pEngineMultiPlayer = NULL;
        m_shell.Destroy();
    }

    // The nine screens the side bar reaches, registered with the application.
    void MakePartyScreens()
    {
        CTavrelTessel& app = *m_pApp;
        app.m_pEngineWorld = Keep(new CScreenWorld());
        app.m_pEngineMap = Keep(new CScreenMap());
        app.m_pEngineJournal = Keep(new CScreenJournal());
        app.m_pEngineInventory = Keep(new CScreenInventory());
        app.m_pEngineCharacter = Keep(new CScreenCharacter());
        app.m_pEngineWizSpell = Keep(new CScreenWizSpell());
        app.m_pEnginePriestSpell = Keep(new CScreenPriestSpell());
        app.m_pEngineOptions = Keep(new CScreenOptions());
        app.m_pEngineMultiPlayer = Keep(new CScreenMultiPlayer());
    }

    template <class T> T* Keep(T* pScreen)
    {
        m_aScreens.emplace_back(pScreen);
        return pScreen;
    }

    // Panel nPanel of the screen with controls 0 .. nControls - 1 made by make(panel, id).
    template <class Make> CUIPanel* AddPanel(CTavrelEngine& screen, LONG nPanel, int nControls, Make make)
    {
        const CHU_PANEL info = PanelInfo(nPanel);
        // The screens of these tests load no layout: their panels are added by hand.
        screen.m_cUIManager.m_bLoaded = TRUE;
        CUIPanel* pPanel = new CUIPanel(&screen.m_cUIManager, &info);
        for (int n = 0; n < nControls; n++) {
            pPanel->AddControl(make(pPanel, static_cast<DWORD>(n)));
        }
        screen.m_cUIManager.AddPanel(pPanel);
        return pPanel;
    }

    CUIPanel* AddPlainPanel(CTavrelEngine& screen, LONG nPanel, int nControls)
    {
        return AddPanel(screen, nPanel, nControls,
            [](CUIPanel* pPanel, DWORD nId) { return new CCountingControl(pPanel, nId); });
    }

    // A pointer as the stand-ins record it.
    static std::string Address(const void* p)
    {
        CString s;
        s.Format("%p", p);
        return static_cast<const char*>(s);
    }

    // The record without the base library's own stand-ins (video, sound).
    static std::vector<std::string> GameEntries()
    {
        std::vector<std::string> aEntries;
        for (const std::string& sEntry : CTestCallLog::Entries()) {
            if (sEntry.rfind("CVid", 0) != 0 && sEntry.rfind("CSound", 0) != 0) {
                aEntries.push_back(sEntry);
            }
        }
        return aEntries;
    }

    ShellFixture m_shell;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<COmnGame> m_pGame;
    COmnCursor m_cursor;
    std::vector<std::unique_ptr<CTavrelEngine>> m_aScreens;
};

// Slot 11: the old screen's tooltip ends, the pointer becomes the arrow, the chat line is asked
// for and the old screen cleaned up, the base switch runs, and the new screen gets the chat line.
TEST_F(CTavrelEngineTest, SelectEngineCarriesTheChatLineAcrossTheSwitchInOrder)
{
    CRecordingScreen oldScreen("O");
    CRecordingScreen newScreen("N");
    oldScreen.m_sChat = "abc";
    oldScreen.m_nChatState = 3;
    // A tooltip of the old screen is showing.
    CUIPanel* pPanel = AddPanel(
        oldScreen, 0, 1, [](CUIPanel* p, DWORD nId) { return new CToolTipOwner(p, nId + 7); });
    m_cursor.m_pToolTipOwner = pPanel->GetControl(7);
    m_pGame->m_nIconIndex.store(101, std::memory_order_relaxed);
    oldScreen.m_cUIManager.m_nToolTipCounter = 12;
    m_pApp->m_pActiveEngine = &oldScreen;
    CTestCallLog::Clear();

    oldScreen.SelectEngine(&newScreen);

    const std::vector<std::string> aExpected = {
        "tooltip owner 7: ResetToolTip",
        "COmnCursor::SetCursor 0 0 -1",
        "O::GetChatEditBoxStatus",
        "O::CleanUp",
        "O::EngineDeactivated",
        "N::EngineActivated",
        "N::SetChatEditBoxStatus abc 3",
    };
    EXPECT_EQ(GameEntries(), aExpected);
    EXPECT_EQ(m_pApp->m_pActiveEngine, &newScreen);
    EXPECT_EQ(newScreen.pLastEngine, &oldScreen);
    EXPECT_EQ(m_cursor.m_pToolTipOwner, nullptr);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_EQ(oldScreen.m_cUIManager.m_nToolTipCounter, 0);
}

// Slots 52, 53 and 56: positions beyond the party fall back; a selection change repaints the
// portrait that was selected before.
TEST_F(CTavrelEngineTest, PartySelectionFollowsThePartySize)
{
    CRecordingScreen screen("S");
    const struct {
        SHORT nParty;
        LONG nSelected, nExpectedSelected;
        LONG nPicked, nExpectedPicked;
    } cases[] = {
        { 3, 3, 0, 3, -1 },
        { 3, 2, 2, 2, 2 },
        { 3, 5, 0, -1, -1 },
        { 0, 0, 0, 0, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "party " << c.nParty << " selected " << c.nSelected);
        m_pGame->m_nCharacters = c.nParty;
        screen.m_nSelectedCharacter = c.nSelected;
        screen.m_nPickedCharacter = c.nPicked;
        EXPECT_EQ(screen.GetSelectedCharacter(), c.nExpectedSelected);
        EXPECT_EQ(screen.GetPickedCharacter(), c.nExpectedPicked);
        EXPECT_EQ(screen.m_nSelectedCharacter, c.nExpectedSelected);
    }

    CUIPanel* pPortraits = AddPlainPanel(screen, 1, 6);
    screen.m_nSelectedCharacter = 1;
    screen.SelectCharacter(2);
    EXPECT_EQ(screen.m_nSelectedCharacter, 2);
    for (DWORD n = 0; n < 6; n++) {
        EXPECT_EQ(static_cast<CCountingControl*>(pPortraits->GetControl(n))->m_nInvalidateCount, n == 1 ? 1 : 0) << n;
    }
    screen.m_nSelectedCharacter = -1;
    screen.SelectCharacter(2);
    EXPECT_EQ(static_cast<CCountingControl*>(pPortraits->GetControl(1))->m_nInvalidateCount, 1);
    EXPECT_EQ(static_cast<CCountingControl*>(pPortraits->GetControl(2))->m_nInvalidateCount, 0);
}

// The party screens: which screen each number opens, the character hand-over, the journal's
// chapter, the inventory's pause warning and the lobby's panel mode.
TEST_F(CTavrelEngineTest, SwitchToScreenOpensThePartyScreens)
{
    MakePartyScreens();
    CTavrelTessel& app = *m_pApp;
    m_pGame->m_nCharacters = 3;
    CTavrelEngine* const aTargets[] = { app.m_pEngineWorld, app.m_pEngineMap, app.m_pEngineJournal,
        app.m_pEngineInventory, app.m_pEngineCharacter, app.m_pEngineWizSpell, app.m_pEnginePriestSpell,
        app.m_pEngineOptions, app.m_pEngineMultiPlayer };
    CRecordingScreen from("From");

    for (BYTE nScreen = 0; nScreen <= 8; nScreen++) {
        SCOPED_TRACE(testing::Message() << "screen " << static_cast<int>(nScreen));
        CTavrelEngine* pTarget = aTargets[nScreen];
        pTarget->m_nSelectedCharacter = 0;
        from.m_nSelectedCharacter = 2;
        app.m_pActiveEngine = &from;
        CTestCallLog::Clear();

        CTavrelEngine::SwitchToScreen(nScreen);

        EXPECT_EQ(app.m_pActiveEngine, pTarget);
        EXPECT_EQ(pTarget->pLastEngine, &from);
        const BOOL bHandOver = (nScreen != 0 && nScreen != 8);
        EXPECT_EQ(pTarget->m_nSelectedCharacter, bHandOver ? 2 : 0);
        EXPECT_EQ(CTestCallLog::Find("From::CleanUp"), CTestCallLog::Find("From::GetChatEditBoxStatus") + 1);
    }

    // The inventory (without a game's interface loaded) becomes active; its pause warning needs
    // its status line and says nothing here.
    app.m_pActiveEngine = &from;
    CTestCallLog::Clear();
    CTavrelEngine::SwitchToScreen(3);
    EXPECT_EQ(app.m_pActiveEngine, app.m_pEngineInventory);

    // The lobby: engine state 2 before the switch, no hand-over.
    app.m_pActiveEngine = &from;
    app.m_pEngineMultiPlayer->m_nEngineState = 0;
    CTestCallLog::Clear();
    CTavrelEngine::SwitchToScreen(8);
    EXPECT_EQ(app.m_pEngineMultiPlayer->m_nEngineState, 2);
    EXPECT_EQ(app.m_pActiveEngine, app.m_pEngineMultiPlayer);

    // A target that is already active, and a number outside 0 .. 8, change nothing.
    for (BYTE nScreen : { static_cast<BYTE>(8), static_cast<BYTE>(9), static_cast<BYTE>(255) }) {
        CTestCallLog::Clear();
        CTavrelEngine::SwitchToScreen(nScreen);
        EXPECT_EQ(app.m_pActiveEngine, app.m_pEngineMultiPlayer) << static_cast<int>(nScreen);
        EXPECT_TRUE(GameEntries().empty()) << static_cast<int>(nScreen);
    }
}

TEST_F(CTavrelEngineTest, TheJournalOpensOnTheCurrentChapterWithinTheGamesChapters)
{
    MakePartyScreens();
    CRecordingScreen from("From");
    const struct {
        BOOL bSet;
        LONG nChapter;
        LONG nExpected;
    } cases[] = { { TRUE, 14, 10 }, { FALSE, 0, 0 }, { TRUE, -3, 0 }, { TRUE, 10, 10 }, { TRUE, 4, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bSet ? "CHAPTER " : "no CHAPTER ") << c.nChapter);
        m_pGame->m_variables.ClearAll();
        if (c.bSet) {
            SetGameVariable(m_pGame->m_variables, "CHAPTER", c.nChapter);
        }
        m_pApp->m_pEngineJournal->m_nChapter = 99;
        m_pApp->m_pActiveEngine = &from;
        CTavrelEngine::SwitchToScreen(2);
        EXPECT_EQ(m_pApp->m_pEngineJournal->m_nChapter, c.nExpected);
        EXPECT_EQ(m_pApp->m_pActiveEngine, m_pApp->m_pEngineJournal);
    }
}

// Slots 38 and 39: the wheel scrolls the focus scroll bar one page per step, and only when
// there are lines to scroll and the bar and its panel are active.
TEST_F(CTavrelEngineTest, TheWheelPagesTheFocusScrollBar)
{
    CRecordingScreen screen("S");
    EXPECT_FALSE(screen.CheckMouseWheel());
    CUIPanel* pPanel
        = AddPanel(screen, 2, 6, [](CUIPanel* p, DWORD nId) { return new CRecordingScrollBar(p, &Record<CHU_CONTROL_SCROLLBAR>(nId)); });
    CUIControlScrollBar* pBar = static_cast<CUIControlScrollBar*>(pPanel->GetControl(5));
    screen.m_pControlWheelFocus = pBar;
    EXPECT_TRUE(screen.CheckMouseWheel());

    const struct {
        BOOL bForward;
        INT nSteps;
        INT nLines;
        BOOL bPanelActive;
        BOOL bControlActive;
        std::vector<std::string> aExpected;
    } cases[] = {
        { TRUE, 3, 2, TRUE, TRUE,
            { "CUIControlScrollBar::OnPageUp 2 5 2", "CUIControlScrollBar::OnPageUp 2 5 2",
                "CUIControlScrollBar::OnPageUp 2 5 2" } },
        { FALSE, 2, 7, TRUE, TRUE,
            { "CUIControlScrollBar::OnPageDown 2 5 7", "CUIControlScrollBar::OnPageDown 2 5 7" } },
        { TRUE, 3, 0, TRUE, TRUE, {} },
        { TRUE, 3, 2, FALSE, TRUE, {} },
        { FALSE, 1, 2, TRUE, FALSE, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
            << (c.bForward ? "forward " : "backward ") << c.nSteps << " x " << c.nLines
            << (c.bPanelActive ? "" : ", hidden panel") << (c.bControlActive ? "" : ", inactive bar"));
        pPanel->m_bActive = c.bPanelActive;
        pBar->m_bActive = c.bControlActive ? 1 : 0;
        CTestCallLog::Clear();
        screen.OnMouseWheel(c.bForward, c.nSteps, c.nLines, 0);
        EXPECT_EQ(CTestCallLog::Entries(), c.aExpected);
    }
}

// Slot 50: the real-time counter advances on even update counts, at half the update rate.
TEST_F(CTavrelEngineTest, TheRealTimeCounterRunsAtHalfTheUpdateRate)
{
    CRecordingScreen screen("S");
    m_pGame->m_nRealTime = 40;
    for (DWORD nFrame = 0; nFrame < 6; nFrame++) {
        m_pApp->m_nFrameCount = nFrame;
        screen.UpdateTimers();
    }
    EXPECT_EQ(m_pGame->m_nRealTime, 43u);
}

// Slots 62 and 64: empty party positions are neither usable nor drawn.
TEST_F(CTavrelEngineTest, PortraitsOfEmptyPositionsAreDisabled)
{
    CRecordingScreen screen("S");
    CUIPanel* pPanel = AddPlainPanel(screen, 1, 6);
    m_pGame->m_nCharacters = 2;
    screen.EnablePortraits(1);
    for (DWORD n = 0; n < 6; n++) {
        CUIControlBase* pControl = pPanel->GetControl(n);
        EXPECT_EQ(pControl->m_bActive != 0, n < 2) << n;
        EXPECT_EQ(pControl->m_bInactiveRender != 0, n < 2) << n;
    }
    // A panel the screen does not have: nothing happens.
    screen.EnablePortraits(7);
}

// Slot 63: the button of the active party screen is selected; the multiplayer button is usable
// and drawn exactly while a multiplayer game is open.
TEST_F(CTavrelEngineTest, SideBarMarksTheActiveScreenAndTheSession)
{
    MakePartyScreens();
    CScreenInventory& inventory = *m_pApp->m_pEngineInventory;
    CUIPanel* pPanel = AddPanel(
        inventory, 0, 8, [](CUIPanel* p, DWORD nId) { return new CUIControlButton3State(p, &Record<CHU_CONTROL_BUTTON>(nId), 1, 0); });
    pPanel->AddControl(new CUIControlButton(pPanel, &Record<CHU_CONTROL_BUTTON>(8), 1, 0));
    m_pApp->m_pActiveEngine = &inventory;

    for (BOOL bSession : { FALSE, TRUE }) {
        SCOPED_TRACE(bSession ? "in a session" : "no session");
        m_pApp->cNetwork.m_bSessionOpen = bSession;
        inventory.UpdateSideBarButtons();
        for (DWORD n = 0; n < 8; n++) {
            EXPECT_EQ(static_cast<CUIControlButton3State*>(pPanel->GetControl(n))->m_bSelected,
                n == 3 ? TRUE : FALSE)
                << n;
        }
        EXPECT_EQ(pPanel->GetControl(8)->m_bActive, bSession ? 1 : 0);
        EXPECT_EQ(pPanel->GetControl(8)->m_bInactiveRender, bSession);
    }
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
}

// Slot 61: the game's cursor state wins over the screen's choice unless it is the normal state.
// Slot 66: the portrait of a party member is redrawn by object id.
TEST_F(CTavrelEngineTest, CursorAndPortraitFollowTheGameObject)
{
    CRecordingScreen screen("S");
    const struct {
        BYTE nState;
        INT nExpected;
    } cases[] = { { 4, 7 }, { 101, 101 }, { 14, 14 } };
    for (const auto& c : cases) {
        m_pGame->m_nIconIndex.store(c.nState, std::memory_order_relaxed);
        screen.SetCursor(7);
        EXPECT_EQ(m_cursor.m_nCurrentCursor, c.nExpected) << static_cast<int>(c.nState);
    }

    // The member's portrait control (2 of panel 1 of the active screen) is redrawn; an id outside
    // the party redraws nothing.
    CUIPanel* pPortraits = AddPlainPanel(screen, 1, 3);
    m_pApp->m_pActiveEngine = &screen;
    m_pGame->m_characterPortraits[2] = 77;
    screen.SelectCharacterById(77);
    screen.SelectCharacterById(78);
    for (DWORD n = 0; n < 3; n++) {
        EXPECT_EQ(static_cast<CCountingControl*>(pPortraits->GetControl(n))->m_nInvalidateCount, n == 2 ? 1 : 0) << n;
    }
    m_pApp->m_pActiveEngine = nullptr;
    m_pGame->m_characterPortraits[2] = -1;
}

// DisplayText cuts at the 4,096-byte buffer and appends one paragraph in the display's own
// colours; labels take their text and their highlight colour; unknown strings are empty.
TEST_F(CTavrelEngineTest, TextAndLabelHelpers)
{
    CRecordingScreen screen("S");
    CUIPanel* pTexts
        = AddPanel(screen, 4, 1, [](CUIPanel* p, DWORD nId) {
              return new CUIControlTextDisplay(p, &Record<CHU_CONTROL_TEXTDISPLAY>(nId), TRUE);
          });
    CUIControlTextDisplay* pText = static_cast<CUIControlTextDisplay*>(pTexts->GetControl(0));
    pText->m_rgbNameColor = 0x123456;
    pText->m_rgbTextColor = 0x654321;
    const std::string sLong(5000, 'x');
    CTavrelEngine::DisplayText(pText, "%s", sLong.c_str());
    CTavrelEngine::DisplayText(pText, "%d apples, %s", 12, "ripe");
    ASSERT_EQ(pText->m_nStrings, 2);
    CString sName;
    CString sItem;
    ASSERT_TRUE(pText->GetItemStrings(0, sName, sItem));
    EXPECT_EQ(sItem.GetLength(), 4095);
    EXPECT_TRUE(sName.IsEmpty());
    const CTextDisplayLine* pFirst = pText->m_plstStrings->GetLine(pText->GetParagraphPos(0));
    EXPECT_EQ(pFirst->m_rgbNameColor, 0x123456u);
    EXPECT_EQ(pFirst->m_rgbTextColor, 0x654321u);
    EXPECT_EQ(pFirst->m_nItemData, -1);
    ASSERT_TRUE(pText->GetItemStrings(1, sName, sItem));
    EXPECT_STREQ(static_cast<const char*>(sItem), "12 apples, ripe");

    CUIPanel* pLabels
        = AddPanel(screen, 5, 2, [](CUIPanel* p, DWORD nId) {
              // Labels that apply colours (flag 0x0001): the highlight changes their font colour.
              CHU_CONTROL_LABEL& record = Record<CHU_CONTROL_LABEL>(nId);
              record.CHU_LABEL::nFlags = CUIControlLabel::FLAG_USE_COLORS;
              return new CUIControlLabel(p, &record);
          });
    CUIControlLabel* pLabel = static_cast<CUIControlLabel*>(pLabels->GetControl(1));
    CTavrelEngine::SetLabelText(pLabels, 1, "%d/%d", 3, 7);
    EXPECT_STREQ(static_cast<const char*>(pLabel->m_sText), "3/7");
    CTavrelEngine::SetLabelText(pLabels, 1, "%s", sLong.c_str());
    EXPECT_EQ(pLabel->m_sText.GetLength(), 4095);
    CTavrelEngine::SetLabelHighlight(pLabels, 1, TRUE);
    EXPECT_EQ(pLabel->m_vfFont.m_rgbForeground, 0x0000FFu);
    CTavrelEngine::SetLabelHighlight(pLabels, 1, FALSE);
    EXPECT_EQ(pLabel->m_vfFont.m_rgbForeground, 0xFFFFFFu);

    // No talk table is open: every string is empty.
    EXPECT_TRUE(CTavrelEngine::FetchString(20186).IsEmpty());
    EXPECT_TRUE(CTavrelEngine::FetchString(static_cast<STRREF>(-1)).IsEmpty());
}

// Slots 3 and 46: the viewport and the repaint go to the screen's manager.
TEST_F(CTavrelEngineTest, ViewportAndRepaintGoToTheManager)
{
    CRecordingScreen screen("S");
    CUIPanel* pPanel = AddPlainPanel(screen, 3, 0);
    const RECT rFirst = { 0, 0, 640, 400 };
    const RECT rSecond = { 64, 10, 700, 380 };
    screen.SetViewport(&rFirst);
    screen.SetViewport(&rSecond);
    EXPECT_EQ(screen.m_cUIManager.m_rViewport.left, 64);
    EXPECT_EQ(screen.m_cUIManager.m_rViewportOld.right, 640);
    EXPECT_EQ(screen.m_cUIManager.m_rViewportUnion.left, 0);
    EXPECT_EQ(screen.m_cUIManager.m_rViewportUnion.right, 700);
    EXPECT_EQ(screen.m_cUIManager.m_rViewportUnion.bottom, 400);
    EXPECT_EQ(pPanel->m_nRenderCount, 0);
    screen.InvalidateScreen();
    EXPECT_EQ(pPanel->m_nRenderCount, static_cast<SHORT>(g_nRedrawCount));
}

} // namespace

namespace {

int TavrelEngineQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

class CTavrelEngineDeathTest : public testing::Test {
protected:
    CForkDeathTests m_forkDeathTests;
};

// The helpers' preconditions are assertions with the condition as their text.
TEST_F(CTavrelEngineDeathTest, HelpersAssertTheirPreconditions)
{
    CHU_PANEL info;
    info.nId = 0;
    const struct {
        const char* szExpression;
        void (*pfnRun)(CUIPanel* pPanel);
    } cases[] = {
        { "pText != NULL", [](CUIPanel*) { CTavrelEngine::DisplayText(NULL, "%d", 1); } },
        { "pPanel != NULL", [](CUIPanel*) { CTavrelEngine::SetLabelText(NULL, 1, "x"); } },
        { "pLabel != NULL", [](CUIPanel* pPanel) { CTavrelEngine::SetLabelHighlight(pPanel, 9, TRUE); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szExpression);
        CUIManager manager;
        CUIPanel panel(&manager, &info);
        CDeathLogFolder logs("TAVREL_SCREEN_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(TavrelEngineQuietBox, nullptr);
                c.pfnRun(&panel);
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find(std::string("Exp: ") + c.szExpression + "\n"), std::string::npos)
                << logs.ErrorLog();
        }
    }
}

} // namespace
