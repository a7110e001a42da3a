// The world screen's structure and lifecycle: construction and the key table, key repeat
// switches, game init, activation and deactivation, mouse routing, the selected character, the
// container status and the rest button.
#include <gtest/gtest.h>

#include "GroupMembers.h"
#include "CChatBuffer.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "COmnVRamPool.h"
#include "CScreenLoad.h"
#include "CTessel.h"
#include "CTimerWorld.h"
#include "CVidMode.h"
#include "CWorldFixture.h"
#include "CUIControlButton.h"
#include "ScreenWorldFixture.h"
#include "TavrelLayout.h"
#include "TempDir.h"
#include "TsLog.h"
#include "win32/VirtualKeys.h"

namespace {

using ScreenWorldStrings = std::vector<std::string>;

class CScreenWorldTest : public ScreenWorldFixture {
protected:
    // A party member in the object table at portrait nPortrait (controllable or not).
    CGameSprite* AddMember(SHORT nPortrait, BOOL bControllable)
    {
        m_apSprites.push_back(std::make_unique<CGameSprite>());
        CGameSprite* pSprite = m_apSprites.back().get();
        pSprite->m_bControllable = bControllable;
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(m_pGame->GetObjectArray().Add(&id, pSprite, INFINITE), CGameObjectArray::SUCCESS);
        m_pGame->m_characterPortraits[nPortrait] = id;
        m_aIds.push_back(id);
        return pSprite;
    }

    void TearDown() override
    {
        for (LONG id : m_aIds) {
            m_pGame->GetObjectArray().Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        }
        for (LONG& id : m_pGame->m_characterPortraits) {
            id = -1;
        }
        m_pGame->m_iProtagonist = -1;
        ScreenWorldFixture::TearDown();
    }

    std::vector<std::unique_ptr<CGameSprite>> m_apSprites;
    std::vector<LONG> m_aIds;
};

// The 93 keys in table order, written out key by key, with their delay and rate (0 stands for
// the application's default).
TEST_F(CScreenWorldTest, ConstructionFillsTheKeyTableAndTheStartingValues)
{
    std::vector<std::tuple<int, int, int>> aExpected;
    auto add = [&](int nKey, int nDelay, int nRate) { aExpected.emplace_back(nKey, nDelay, nRate); };
    add(VK_ESCAPE, 255, 0);
    for (int c = '1'; c <= '9'; c++) {
        add(c, 0, 0);
    }
    add(VK_SPACE, 255, 0);
    for (int c = 'A'; c <= 'Z'; c++) {
        add(c, 0, 0);
    }
    add('0', 0, 0);
    add(VK_BACK, 0, 0);
    add(VK_END, 255, 0);
    add(VK_HOME, 255, 0);
    for (int c : { VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN }) {
        add(c, 1, 1);
    }
    add(VK_PRINT, 255, 0);
    add(VK_INSERT, 255, 0);
    add(VK_DELETE, 0, 0);
    add(VK_NUMPAD0, 255, 0);
    for (int c : { VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4 }) {
        add(c, 1, 1);
    }
    add(VK_NUMPAD5, 255, 0);
    for (int c : { VK_NUMPAD6, VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9 }) {
        add(c, 1, 1);
    }
    for (int c : { VK_MULTIPLY, VK_ADD, VK_SEPARATOR, VK_SUBTRACT, VK_DECIMAL, VK_DIVIDE, VK_F1, VK_F2, VK_F3, VK_F4,
             VK_F5, VK_F6, VK_F7, VK_F8, VK_F9, VK_F10, VK_F11, VK_F12, VK_SNAPSHOT, VK_RETURN }) {
        add(c, 255, 0);
    }
    for (int c : { VK_OEM_3, VK_OEM_MINUS, VK_OEM_PLUS, VK_OEM_4, VK_OEM_6, VK_OEM_5, VK_OEM_1, VK_OEM_7,
             VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2 }) {
        add(c, 0, 0);
    }
    add(VK_TAB, 1, 1);
    add(VK_NEXT, 255, 0);
    add(VK_PRIOR, 255, 0);
    add(VK_PROCESSKEY, 255, 0);
    ASSERT_EQ(aExpected.size(), 93u);
    ASSERT_EQ(m_pWorld->GetNumVirtualKeys(), 93);

    const int nDefaultDelay = static_cast<int>(m_pApp->m_nKeyRepeatDelay);
    const int nDefaultRate = static_cast<int>(m_pApp->m_nKeyRepeatRate);
    CKeyInfo* pKeys = m_pWorld->GetVirtualKeys();
    for (size_t n = 0; n < aExpected.size(); n++) {
        const auto [nKey, nDelay, nRate] = aExpected[n];
        EXPECT_EQ(pKeys[n].m_nKey, nKey) << n;
        EXPECT_EQ(pKeys[n].m_nRepeatDelay, nDelay != 0 ? nDelay : nDefaultDelay) << n;
        EXPECT_EQ(pKeys[n].m_nRepeatRate, nRate != 0 ? nRate : nDefaultRate) << n;
    }
    EXPECT_EQ(m_pWorld->GetVirtualKeysFlags(), m_pWorld->m_pVirtualKeysFlags);

    EXPECT_EQ(m_pWorld->GetTopPopupId(), -1);
    EXPECT_EQ(m_pWorld->m_rSavedViewport, (RECT { 64, 6, 576, 390 }));
    EXPECT_EQ(m_pWorld->m_nViewportLeft, 64);
    EXPECT_EQ(m_pWorld->m_nViewportRight, 576);
    EXPECT_TRUE(m_pWorld->m_bViewportLeftSet);
    EXPECT_TRUE(m_pWorld->m_bViewportRightSet);
    EXPECT_EQ(m_pWorld->m_nHeartbeatTicks, 90);
    EXPECT_EQ(m_pWorld->m_nLastPauseTime, 0xFFFFFFFFu);
    EXPECT_EQ(m_pWorld->m_nLastUnpauseTime, 0xFFFFFFFFu);
    EXPECT_EQ(m_pWorld->m_pGameDialog, &m_pWorld->m_cGameDialog);
    EXPECT_EQ(m_pWorld->m_rPendingViewport, (RECT { 0, 0, 1, 1 }));
    EXPECT_EQ(m_pWorld->pVidMode, m_pApp->cVideo.GetVideoMode(0));
    // The screen wants Ctrl, Shift, caps lock and every mouse button polled.
    EXPECT_TRUE(m_pWorld->CheckCtrlKey() && m_pWorld->CheckShiftKey() && m_pWorld->CheckCapsLockKey());
    EXPECT_TRUE(m_pWorld->CheckMouseMove() && m_pWorld->CheckMouseLButton() && m_pWorld->CheckMouseRButton());
    m_pWorld->SetCtrlKey(0x101);
    EXPECT_EQ(m_pWorld->GetCtrlKey(), 1);
}

// Edit keys: application defaults / continuous; numpad 1 to 9 (5 included): defaults /
// continuous; a dialog input mode switches the numpad to the defaults and leaving it restores.
TEST_F(CScreenWorldTest, EditAndNumpadKeysSwitchTheirRepeat)
{
    const BYTE nDelay = static_cast<BYTE>(m_pApp->m_nKeyRepeatDelay);
    const BYTE nRate = static_cast<BYTE>(m_pApp->m_nKeyRepeatRate);
    CKeyInfo* pKeys = m_pWorld->GetVirtualKeys();
    auto expectRun = [&](int nFirst, int nLast, BYTE d, BYTE r, const char* szWhat) {
        for (int n = nFirst; n <= nLast; n++) {
            EXPECT_EQ(pKeys[n].m_nRepeatDelay, d) << szWhat << " " << n;
            EXPECT_EQ(pKeys[n].m_nRepeatRate, r) << szWhat << " " << n;
        }
    };
    m_pWorld->EnableEditKeys(0);
    expectRun(41, 44, nDelay, nRate, "edit enabled");
    expectRun(40, 40, 255, nRate, "VK_HOME untouched");
    m_pWorld->DisableEditKeys();
    expectRun(41, 44, 1, 1, "edit disabled");

    m_pWorld->DisableNumpadRepeat();
    expectRun(49, 57, nDelay, nRate, "numpad defaults");
    expectRun(58, 58, 255, nRate, "VK_MULTIPLY untouched");
    m_pWorld->EnableNumpadRepeat();
    expectRun(49, 57, 1, 1, "numpad continuous");

    for (DWORD nMode : { 0x182u, 0x502u }) {
        m_pGame->m_gameSave.SetInputMode(nMode);
        expectRun(49, 57, nDelay, nRate, "dialog mode");
        m_pGame->m_gameSave.SetInputMode(0xFFFFFFFFu);
        expectRun(49, 57, 1, 1, "left the dialog mode");
    }
}

// Game init after a cut-scene folded both side bars: the bars come back with their edges on the
// six rectangles, every popup panel is hidden (missing ones skipped), the small window's display
// and its scroll bar take the text and the wheel, the queue is emptied, the new-game values set.
TEST_F(CScreenWorldTest, GameInitRestoresSideBarsAndHidesThePopupPanels)
{
    const DWORD aHidden[] = { 13, 19, 30, 14, 21, 31, 7, 29, 18, 12, 22, 6, 8, 9, 24, 16, 17, 25, 26, 27, 28, 2 };
    for (DWORD nPanel : aHidden) {
        if (nPanel != 19) { // one missing panel is skipped
            AddPanel(*m_pWorld, static_cast<LONG>(nPanel));
        }
    }
    CUIPanel* pSmall = AddPanel(*m_pWorld, 4);
    CUIControlTextDisplay* pDisplay = AddTextDisplay(pSmall, 3, 5);
    std::vector<RECT*> aRects = Rects();
    for (int n = 0; n < 6; n++) {
        aRects[n]->left = 0;
        aRects[n]->right = 640;
    }
    m_pWorld->m_bViewportLeftSet = FALSE;
    m_pWorld->m_bViewportRightSet = FALSE;
    m_pWorld->m_nHideInterfaceCount = 2;
    m_pWorld->m_nCutSceneCount = 3;
    m_pWorld->m_nTopPopupId = 8;
    m_pWorld->m_nScrollFollowId = 12;
    m_pWorld->SetPendingViewport(RECT { 1, 2, 3, 4 }, TRUE);
    auto* pEntry = new CScreenWorld::CSoundSetEntry();
    pEntry->sName = "a name long enough to live on the heap";
    m_pWorld->m_lstSoundSetQueue.AddTail(pEntry);
    // A game paused through the pause toggle before the new one starts.
    m_pGame->m_bGamePaused = 1;
    m_pWorld->m_bPaused = 1;
    m_pWorld->m_pActiveChatDisplay = pDisplay;

    m_pWorld->EngineGameInit();

    EXPECT_EQ(m_pGame->m_bGamePaused, 0);
    EXPECT_EQ(m_pWorld->m_bPaused, 0);
    EXPECT_EQ(m_pWorld->m_pActiveChatDisplay, nullptr);

    EXPECT_TRUE(m_pWorld->m_bViewportLeftSet);
    EXPECT_TRUE(m_pWorld->m_bViewportRightSet);
    for (int n = 0; n < 6; n++) {
        EXPECT_EQ(aRects[n]->left, 64) << n;
        EXPECT_EQ(aRects[n]->right, 576) << n;
    }
    for (DWORD nPanel : aHidden) {
        EXPECT_FALSE(PanelActive(nPanel)) << nPanel;
    }
    EXPECT_TRUE(PanelActive(4));
    EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, pDisplay);
    ASSERT_NE(pDisplay->GetScrollBar(), nullptr);
    EXPECT_EQ(m_pWorld->m_pControlWheelFocus, pDisplay->GetScrollBar());
    EXPECT_TRUE(m_pWorld->m_lstSoundSetQueue.IsEmpty());
    EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 0);
    EXPECT_EQ(m_pWorld->m_nCutSceneCount, 0);
    EXPECT_EQ(m_pWorld->GetTopPopupId(), -1);
    EXPECT_EQ(m_pWorld->m_nScrollFollowId, -1);
    EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 0);
    EXPECT_EQ(m_pWorld->m_rPendingViewport, (RECT { 0, 0, 1, 1 }));

    // A display without a scroll bar leaves the wheel with nobody; the bars already shown keep
    // the rectangles as they are.
    m_pWorld->m_cUIManager.UnInit();
    CUIPanel* pBare = AddPanel(*m_pWorld, 4);
    CUIControlTextDisplay* pBareDisplay = AddTextDisplay(pBare, 3);
    aRects[0]->left = 70;
    m_pWorld->EngineGameInit();
    EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, pBareDisplay);
    EXPECT_EQ(m_pWorld->m_pControlWheelFocus, nullptr);
    EXPECT_EQ(aRects[0]->left, 70);
}

// Game uninit deletes the panels: a text shown afterwards, while the game is still marked
// loaded (a load made from this screen shows its hint while the old game is torn down), finds
// no message window rather than the deleted one.
TEST_F(CScreenWorldTest, GameUninitLeavesNothingPointingIntoThePanels)
{
    CUIPanel* pSmall = AddPanel(*m_pWorld, 4);
    AddTextDisplay(pSmall, 3, 5);
    m_pWorld->EngineGameInit();
    ASSERT_NE(m_pWorld->m_pActiveTextDisplay, nullptr);
    m_pWorld->m_pActiveChatDisplay = m_pWorld->m_pActiveTextDisplay;
    m_pGame->m_bGameLoaded = TRUE;
    m_pWorld->EngineGameUninit();
    EXPECT_EQ(m_pWorld->m_pActiveTextDisplay, nullptr);
    EXPECT_EQ(m_pWorld->m_pActiveChatDisplay, nullptr);
    EXPECT_EQ(m_pWorld->m_pControlWheelFocus, nullptr);
    EXPECT_EQ(m_pWorld->DisplayText(CString(), CString("a hint"), -1, FALSE), nullptr);
    m_pGame->m_bGameLoaded = FALSE;
}

// The interface resource follows the frame-art suffix.
TEST_F(CScreenWorldTest, GameInitLoadsTheInterfaceOfTheResolution)
{
    const CString sSaved = g_strFrameArtSuffix;
    for (const char* szSuffix : { "", "08", "10" }) {
        g_strFrameArtSuffix = szSuffix;
        m_pWorld->m_cUIManager.UnInit();
        m_pWorld->EngineGameInit();
        EXPECT_EQ(std::string(m_pWorld->m_cUIManager.m_cResRef.GetTerminated()), std::string("GUIW") + szSuffix);
    }
    g_strFrameArtSuffix = sSaved;
}

// Activation with a game: in-game flag, pool rebuilt and area activated, cursor 0 shown, the
// viewport re-posted with recentring, the night switch, the music restored; without a game only
// the chat display and the death check; without panels nothing.
TEST_F(CScreenWorldTest, ActivationPreparesTheAreaOnlyWithAGame)
{
    struct Case {
        const char* szName;
        BOOL bGame;
        DWORD nMode;
    } aCases[] = { { "game", TRUE, 0xFFFFFFFFu }, { "cut-scene", TRUE, 0x1016E }, { "no game", FALSE, 0xFFFFFFFFu } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pWorld->m_cUIManager.UnInit();
        CUIPanel* pSmall = AddPanel(*m_pWorld, 4);
        m_pWorld->m_pActiveTextDisplay = AddTextDisplay(pSmall, 3, 0xFFFFFFFF, TRUE);
        ShowAreaA(100, 50);
        m_pArea->m_nStartDelay = 0;
        m_pWorld->m_nChatLinesShown = 0;
        CChatBuffer& chat = m_pApp->m_cTavrelMessage.m_cChatBuffer;
        chat.ClearMessages();
        chat.AddMessage("Ann", "first chat line");
        chat.AddMessage("Bob", "second chat line");
        m_pGame->m_bGameLoaded = c.bGame;
        m_pGame->m_gameSave.m_mode = c.nMode;
        m_pWorld->m_bDayToNightPending = 1;
        m_pWorld->m_nPendingViewportTicks = 0;
        m_cursor.m_bVisible = FALSE;
        m_cursor.m_nCurrentCursor = 12;
        g_pTavrelTessel->m_bInGame = 0;
        CTestCallLog::Clear();

        m_pWorld->EngineActivated();

        const ScreenWorldStrings aCalls = Calls({ "COmnara::SetNight", "COmnCursor::SetCursor",
            "CScreenWorld::SetPendingViewport", "COmnButtonArray::ResetState" });
        if (c.bGame) {
            EXPECT_EQ(g_pTavrelTessel->m_bInGame, 1);
            EXPECT_EQ(aCalls,
                (ScreenWorldStrings { "COmnButtonArray::ResetState", "COmnCursor::SetCursor 0 1 -1",
                    "CScreenWorld::SetPendingViewport 64 6 576 390 1", "COmnara::SetNight" }));
            EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 2);
            EXPECT_EQ(m_pWorld->m_bRefreshFogOWar, 1);
            EXPECT_EQ(m_pWorld->m_bDayToNightPending, 0);
            EXPECT_EQ(m_cursor.m_bVisible, c.nMode == 0x1016E ? FALSE : TRUE);
            EXPECT_EQ(m_pArea->m_nStartDelay, 8); // the area activated: its start-up frames
        } else {
            EXPECT_EQ(g_pTavrelTessel->m_bInGame, 0);
            EXPECT_TRUE(aCalls.empty());
            EXPECT_EQ(m_pWorld->m_bDayToNightPending, 1);
            EXPECT_FALSE(m_cursor.m_bVisible);
            EXPECT_EQ(m_cursor.m_nCurrentCursor, 12);
            EXPECT_EQ(m_pArea->m_nStartDelay, 0);
        }
        // With or without a game, the chat lines not shown yet reach the display once.
        EXPECT_EQ(m_pWorld->m_nChatLinesShown, 2);
        EXPECT_EQ(m_pWorld->m_pActiveTextDisplay->m_plstStrings->GetCount(), 2);
        m_pWorld->EngineActivated();
        EXPECT_EQ(m_pWorld->m_nChatLinesShown, 2);
        EXPECT_EQ(m_pWorld->m_pActiveTextDisplay->m_plstStrings->GetCount(), 2);
        chat.ClearMessages();
        m_pWorld->m_bRefreshFogOWar = 0;
        ShowArea(*m_pGame, nullptr);
        m_pArea.reset();
    }

    // Without loaded panels the slot does nothing.
    m_pWorld->m_cUIManager.UnInit();
    m_pGame->m_bGameLoaded = TRUE;
    CTestCallLog::Clear();
    m_pWorld->EngineActivated();
    EXPECT_TRUE(Calls({ "COmnVRamPool::" }).empty());
    m_pGame->m_bGameLoaded = FALSE;
}

// The status line of a game entered from the start, load or generation screen describes the game
// as it came: a save made on the first tick of an hour, loaded, is logged at that hour, although
// the area's activation then steps the clock back one tick (into the hour before). Coming from
// another screen nothing is logged.
TEST_F(CScreenWorldTest, StatusLineOnEntryDescribesTheGameBeforeTheClockStepsBack)
{
    TempDir logs;
    CRuleTables& rules = m_pGame->GetRuleTables();
    const std::string sMonths = "2DA V1.0\n0\nDAYS NAME\n0 30 100\n1 30 101\n";
    const std::string sYears = "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\nNORMALDAYMONTHFORMAT 200\n"
                               "SPECIALDAYMONTHFORMAT 201\n";
    rules.m_tMONTHS.Parse(sMonths.c_str(), static_cast<int>(sMonths.size()), FALSE);
    rules.m_tYEARS.Parse(sYears.c_str(), static_cast<int>(sYears.size()), FALSE);
    CRestRecordingScreen other;
    CScreenLoad* pSavedLoad = m_pApp->m_pEngineLoad;
    std::unique_ptr<CScreenLoad> pLoad;
    if (pSavedLoad == nullptr) {
        pLoad = std::make_unique<CScreenLoad>();
        m_pApp->m_pEngineLoad = pLoad.get();
    }
    struct Case {
        const char* szFrom;
        CEngine* pFrom;
        BOOL bLogged;
    } aCases[] = { { "load screen", m_pApp->m_pEngineLoad, TRUE }, { "another screen", &other, FALSE } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szFrom);
        m_pWorld->m_cUIManager.UnInit();
        AddPanel(*m_pWorld, 4);
        ShowAreaA();
        m_pGame->m_bGameLoaded = TRUE;
        m_pGame->m_worldTime.m_gameTime = 7 * CTimerWorld::TIMESCALE_HOUR_SIZE;
        m_pWorld->m_bPaused = 0;
        m_pWorld->pLastEngine = c.pFrom;
        m_pApp->m_cTlkTable.SetToken(CString("HOUR"), CString("-"));
        g_bLoggingOn = 1;
        const std::string sLogName = std::string(c.szFrom) + ".txt";
        LogOpenFiles((logs / sLogName).c_str(), (logs / "err.txt").c_str());
        m_pWorld->EngineActivated();
        LogClose();
        g_bLoggingOn = 0;
        // The area's activation stopped the clock, one tick back.
        EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 7 * CTimerWorld::TIMESCALE_HOUR_SIZE - 1);
        const std::string sLog = logs.ReadFile(sLogName);
        CString sHour;
        m_pApp->m_cTlkTable.LookupToken(CString("HOUR"), sHour);
        if (c.bLogged) {
            EXPECT_NE(sLog.find("Game: "), std::string::npos) << sLog;
            EXPECT_STREQ(sHour, "7");
        } else {
            EXPECT_EQ(sLog.find("Game: "), std::string::npos) << sLog;
            EXPECT_STREQ(sHour, "-");
        }
        ShowArea(*m_pGame, nullptr);
        m_pArea.reset();
    }
    m_pWorld->pLastEngine = nullptr;
    m_pGame->m_bGameLoaded = FALSE;
    m_pGame->m_worldTime.m_gameTime = 0;
    m_pApp->m_pEngineLoad = pSavedLoad;
}

// A dead protagonist starts the death sequence once, unless in an arena game or already counting.
TEST_F(CScreenWorldTest, ActivationStartsTheDeathSequenceForADeadProtagonist)
{
    AddPanel(*m_pWorld, 4);
    CGameSprite* pHero = AddMember(0, TRUE);
    m_pGame->m_iProtagonist = m_pGame->m_characterPortraits[0];
    struct Case {
        const char* szName;
        BOOL bDead;
        DWORD bArena;
        DWORD nCountdown;
        BOOL bStarts;
    } aCases[] = { { "alive", FALSE, 0, 0, FALSE }, { "dead", TRUE, 0, 0, TRUE }, { "arena", TRUE, 1, 0, FALSE },
        { "counting", TRUE, 0, 40, FALSE } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szName);
        pHero->GetActiveStats()->m_generalState = c.bDead ? CDerivedStats::STATE_DEAD : 0;
        m_pGame->m_gameSave.m_bArenaMode = c.bArena;
        m_pGame->m_nDeathCountdown = c.nCountdown;
        m_pGame->m_bPartyDeath = 0;
        m_pWorld->EngineActivated();
        EXPECT_EQ(m_pGame->m_bPartyDeath != 0, c.bStarts);
    }
    m_pGame->m_nDeathCountdown = 0;
    m_pGame->m_bPartyDeath = 0;
    m_pGame->m_gameSave.m_bArenaMode = 0;
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
}

// Deactivation: the capture released; in a game outside a session and not paused the clock stops,
// the area is deactivated, the in-game flag clears and the music is halved.
TEST_F(CScreenWorldTest, DeactivationStopsTheClockOnlyWhenRunningAlone)
{
    CUIPanel* pPanel = AddPanel(*m_pWorld, 6);
    CUIControlButton* pButton
        = AddButton<CUIControlButton>(pPanel, 0, 0, 0, 50, 20, CUIControlButton::MOUSE_LBUTTON, 0);
    ShowAreaA();
    struct Case {
        const char* szName;
        BOOL bSession;
        BYTE bPaused;
        BOOL bStops;
    } aCases[] = { { "alone", FALSE, 0, TRUE }, { "paused", FALSE, 1, FALSE }, { "session", TRUE, 0, FALSE } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pGame->m_bGameLoaded = TRUE;
        m_pWorld->m_cUIManager.SetCapture(pButton, CUIManager::CAPTURE_KEYBOARD);
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        m_pWorld->m_bPaused = c.bPaused;
        m_pGame->GetWorldTimer().StartTime();
        g_pTavrelTessel->m_bInGame = 1;
        m_pArea->m_nStartDelay = 5;
        m_pWorld->EngineDeactivated();
        EXPECT_EQ(m_pWorld->m_cUIManager.GetCapture(), nullptr);
        EXPECT_EQ(m_pGame->GetWorldTimer().m_active == 0, c.bStops);
        EXPECT_EQ(g_pTavrelTessel->m_bInGame, 0);
        EXPECT_EQ(m_pArea->m_nStartDelay, 0); // the area deactivated
    }
    m_pWorld->m_bPaused = 0;
    m_pGame->m_bGameLoaded = FALSE;
}

// Mouse routing: the UI manager always, the area and the pressed flag only with input-mode bit 0;
// Shift and Ctrl reach the UI manager before left-button events; the right double click only
// sets the pressed flag.
TEST_F(CScreenWorldTest, MouseEventsReachTheAreaOnlyInNormalInput)
{
    ShowAreaA();
    for (DWORD nMode : { 0xFFFFFFFFu, 0u }) {
        SCOPED_TRACE(nMode);
        m_pGame->m_gameSave.m_mode = nMode;
        m_pWorld->SetShiftKey(TRUE);
        m_pWorld->SetCtrlKey(FALSE);
        m_pWorld->m_cUIManager.m_bShiftKeyDown = FALSE;
        m_cursor.m_bPressed = FALSE;
        m_pArea->m_nClickTimer = 0;
        m_pWorld->OnLButtonDown(100, 100);
        EXPECT_TRUE(m_pWorld->m_cUIManager.m_bShiftKeyDown);
        EXPECT_FALSE(m_pWorld->m_cUIManager.m_bCtrlKeyDown);
        EXPECT_EQ(m_cursor.m_bPressed, nMode != 0 ? TRUE : FALSE);
        // The area's own handler starts its click timer only in normal input.
        EXPECT_EQ(m_pArea->m_nClickTimer, nMode != 0 ? 15 : 0);
        m_pWorld->OnLButtonUp(100, 100);
        EXPECT_FALSE(m_cursor.m_bPressed);

        m_cursor.m_bPressed = FALSE;
        m_pWorld->OnRButtonDblClk(100, 100);
        EXPECT_EQ(m_cursor.m_bPressed, nMode != 0 ? TRUE : FALSE);
        m_pArea->m_ptMousePos = CPoint(-5, -5);
        m_pWorld->OnMouseMove(100, 120);
        EXPECT_EQ(m_pArea->m_ptMousePos == CPoint(100, 120), nMode != 0);
    }
    m_pWorld->SetShiftKey(FALSE);
}

// The selected character: the leader's portrait; else the first member this machine controls
// (any reachable one outside a session); else 0.
TEST_F(CScreenWorldTest, SelectedCharacterIsTheLeaderOrTheFirstControlledMember)
{
    AddMember(0, FALSE);
    AddMember(1, FALSE);
    AddMember(2, TRUE);
    SetGroupMembers(m_pGame->m_group, { m_pGame->m_characterPortraits[2] });
    m_pWorld->m_nSelectedCharacter = 5;
    EXPECT_EQ(m_pWorld->GetSelectedCharacter(), 2);
    EXPECT_EQ(m_pWorld->m_nSelectedCharacter, 2);

    m_pGame->m_group.RemoveAll();
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    EXPECT_EQ(m_pWorld->GetSelectedCharacter(), 2);
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
    EXPECT_EQ(m_pWorld->GetSelectedCharacter(), 0);

    m_apSprites[2]->m_bControllable = FALSE;
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    EXPECT_EQ(m_pWorld->GetSelectedCharacter(), 0);
    EXPECT_EQ(m_pWorld->m_nSelectedCharacter, 0);
}

// The container panel's controls repaint for the open container: slot -1 all six, otherwise the
// slot's row-relative control when it is shown.
TEST_F(CScreenWorldTest, ContainerStatusRepaintsTheShownSlots)
{
    CUIPanel* pPanel = AddPanel(*m_pWorld, 8);
    std::vector<CUIControlButton*> aSlots;
    for (DWORD n = 0; n < 6; n++) {
        aSlots.push_back(AddButton<CUIControlButton>(
            pPanel, n, static_cast<WORD>(10 + 50 * n), 10, 40, 40, CUIControlButton::MOUSE_LBUTTON, 0));
    }
    m_pGame->m_iContainer = 77;
    m_pWorld->m_nContainerTopRow = 2;
    struct Case {
        LONG nContainer;
        LONG nSlot;
        std::vector<int> aRepainted;
    } aCases[] = { { 77, -1, { 0, 1, 2, 3, 4, 5 } }, { 77, 8, { 2 } }, { 77, 5, {} }, { 77, 12, {} },
        { 78, -1, {} } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nContainer << " " << c.nSlot);
        for (CUIControlButton* pSlot : aSlots) {
            pSlot->m_nRenderCount = 0;
        }
        m_pWorld->UpdateContainerStatus(c.nContainer, c.nSlot);
        std::vector<int> aRepainted;
        for (int n = 0; n < 6; n++) {
            if (aSlots[n]->m_nRenderCount != 0) {
                aRepainted.push_back(n);
            }
        }
        EXPECT_EQ(aRepainted, c.aRepainted);
    }
    m_pGame->m_iContainer = -1;
}

// The rest button: a refusal shows its reason in white name / red text; otherwise the party rests
// (one round of eight hours).
TEST_F(CScreenWorldTest, RestButtonShowsTheRefusalOrRests)
{
    // Nobody in an area: refused with 10309.
    m_pWorld->OnRestButtonClick();
    EXPECT_EQ(Calls({ "CScreenWorld::DisplayTextColored" }),
        (ScreenWorldStrings { "CScreenWorld::DisplayTextColored |"
            + std::string(CTavrelEngine::FetchString(10309)) + "|FFFFFF|0000FF|-1|0" }));

    // A living member in an outdoor area rests.
    CGameArea* pArea = ShowAreaA();
    pArea->m_header.m_areaType = 0x01;
    CGameSprite* pMember = new CGameSprite();
    m_pGame->m_cObjectArray.Add(&pMember->m_id, pMember, -1);
    pMember->GetActiveStats()->m_nMaxHitPoints = 10;
    pMember->m_baseStats.m_hitPoints = 10;
    pMember->m_pArea = pArea;
    pMember->m_pos = CPoint(100, 100);
    ASSERT_TRUE(m_pGame->AddCharacterToParty(pMember->m_id, -1));
    CTestCallLog::Clear();
    // No feedback lines: the fixture has no calendar for the rest's time line.
    m_pGame->m_cOptions.m_nEffectTextLevel = 0;
    const DWORD nBefore = m_pGame->m_worldTime.m_gameTime.load();
    m_pWorld->OnRestButtonClick();
    EXPECT_TRUE(Calls({ "CScreenWorld::DisplayTextColored" }).empty());
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load() - nBefore, 36000u);
    BOOL bOverflow = FALSE;
    m_pGame->RemoveCharacterFromParty(pMember->m_id, &bOverflow);
    pMember->m_pArea = nullptr;
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
}

// The whole start of a game on the fixture's own interface and a real display: game init loads
// "GUIW", hides every popup panel and gives the text to the small window; selecting the world
// screen rebuilds the tile pool on the mode's tile surfaces, activates the visible area, sets
// cursor 0 and posts the area's viewport with recentring.
TEST(CScreenWorldLifecycleTest, AGameStartsOnTheInterfaceAndActivatesItsArea)
{
    CWorldFixture fx;
    COmnGame& game = fx.Build();
    ASSERT_TRUE(fx.StartDisplay(EVidFormat::RGB565));
    // The world screen's own game init (the whole game start also fills the portrait panel).
    game.m_bGameLoaded = TRUE;
    CScreenWorld& world = fx.Session().World();
    world.EngineGameInit();
    CUIManager& ui = world.m_cUIManager;
    ASSERT_TRUE(ui.m_bLoaded);
    EXPECT_EQ(std::string(ui.m_cResRef.GetTerminated()), "GUIW");
    for (DWORD nPanel : { 13, 19, 30, 14, 21, 31, 7, 29, 18, 12, 22, 6, 8, 9, 24, 16, 17, 25, 26, 27, 28, 2 }) {
        CUIPanel* pPanel = ui.GetPanel(nPanel);
        EXPECT_TRUE(pPanel == nullptr || !pPanel->IsActive()) << nPanel;
    }
    CUIPanel* pSmall = ui.GetPanel(4);
    ASSERT_NE(pSmall, nullptr);
    EXPECT_TRUE(pSmall->IsActive());
    ASSERT_NE(world.m_pActiveTextDisplay, nullptr);
    EXPECT_EQ(static_cast<CUIControlBase*>(world.m_pActiveTextDisplay), pSmall->GetControl(3));
    EXPECT_EQ(world.m_pControlWheelFocus, world.m_pActiveTextDisplay->GetScrollBar());

    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    game.SetVisibleArea(pArea->m_nAreaId);
    game.m_gameSave.m_mode = 0x1000; // no death check for the empty party
    game.m_cVRamPool.Destroy();
    pArea->m_nStartDelay = 0;
    fx.SelectWorldScreen();

    EXPECT_GT(fx.Mode()->GetNumVRamSurfaces(), 0);
    EXPECT_EQ(game.m_cVRamPool.nSlots, fx.Mode()->GetNumVRamSurfaces());
    EXPECT_EQ(pArea->m_nStartDelay, 8);
    EXPECT_EQ(g_pTavrelTessel->m_bInGame, 1);
    EXPECT_EQ(world.m_bRefreshFogOWar, 1);
    EXPECT_EQ(world.m_nPendingViewportTicks, 2);
    EXPECT_TRUE(world.m_bPendingViewportRecenter);
    EXPECT_EQ(CRect(world.m_rPendingViewport), CRect(pArea->m_cOmnara.rViewPort));
    game.m_gameSave.m_mode = 0xFFFFFFFFu;
    g_pTavrelTessel->m_bInGame = 0;
    game.m_bGameLoaded = FALSE;
}

} // namespace
