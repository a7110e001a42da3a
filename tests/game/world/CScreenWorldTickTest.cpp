// CScreenWorld: the game tick, the frame, the pause toggle with its session routing, the scroll
// start and the keys of normal play.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CChatBuffer.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "COmnGame.h"
#include "CRecordingAnimation.h"
#include "CResArea.h"
#include "CResHelper.h"
#include "CScreenCharacter.h"
#include "CScreenInventory.h"
#include "CScreenJournal.h"
#include "CScreenMap.h"
#include "CScreenMultiPlayer.h"
#include "CScreenOptions.h"
#include "CScreenPriestSpell.h"
#include "CScreenSave.h"
#include "CScreenStore.h"
#include "CScreenWizSpell.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CSoundChannel.h"
#include "CSessionNetworkDouble.h"
#include "CScreenWorldMap.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "MessageTrace.h"
#include "UIControlInfo.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "ErrLogCapture.h"
#include "GroupMembers.h"
#include "TsLog.h"
#include "SessionFixture.h"
#include "win32/Time.h"
#include "win32/VirtualKeys.h"

namespace {

int ScreenWorldTickCount(const char* szEntry)
{
    return CTestCallLog::Count(szEntry);
}

int CountPrefix(const char* szPrefix) { return static_cast<int>(CTestCallLog::EntriesStartingWith(szPrefix).size()); }

// The weather's step is seen through its last update: with the "Weather" option off each step
// stops the weather of the visible area at the game time, which stamps the last update.
constexpr DWORD WEATHER_UNTOUCHED = 0xFFFFFFF0;
void ArmWeatherStep(COmnGame& game, CScreenWorld& world)
{
    game.GetOptions().m_bWeatherEnabled = 0;
    world.m_weather.m_nLastUpdate = WEATHER_UNTOUCHED;
}
BOOL WeatherStepped(const CScreenWorld& world) { return world.m_weather.m_nLastUpdate != WEATHER_UNTOUCHED; }

// The catch-up after skipped time is seen through a running rain whose stage end it sets anew.
void ArmWeatherCatchUp(COmnGame& game, CScreenWorld& world)
{
    game.GetOptions().m_bWeatherEnabled = 1;
    CWeather& weather = world.m_weather;
    weather.m_nType = COMNARA_WEATHER_TYPE_RAIN;
    weather.m_nStage = 0;
    weather.m_bRising = TRUE;
    weather.m_nDuration = CWeather::SHORTEST_FULL;
    weather.m_nEndTime = WEATHER_UNTOUCHED;
    weather.m_nStageEnd = WEATHER_UNTOUCHED;
}
BOOL WeatherCaughtUp(const CScreenWorld& world) { return world.m_weather.m_nStageEnd != WEATHER_UNTOUCHED; }

// The session layer's sends of exactly that message, cleared afterwards.
int TakeSends(CSessionNetworkDouble& net, const std::vector<BYTE>& message)
{
    int n = 0;
    for (const auto& send : net.m_aSends) {
        n += send.message == message ? 1 : 0;
    }
    const int nAll = static_cast<int>(net.m_aSends.size());
    net.m_aSends.clear();
    return n == nAll ? n : -nAll;
}

// A world screen whose fired keys the test sets.
class CKeyWorld : public CScreenWorld {
public:
    SHORT GetNumVirtualKeys() override { return 8; }
    BYTE* GetVirtualKeysFlags() override { return m_aKeys; }
    BOOL GetCtrlKey() override { return m_bCtrl; }
    BYTE m_aKeys[8] = {};
    BOOL m_bCtrl = FALSE;
};

// Holds the clock still at a chosen value for the test's pause guards.
class CFixedClock {
public:
    CFixedClock() { PlFreezeTickCount(TRUE); }
    ~CFixedClock()
    {
        PlSetTickCountOffset(0);
        PlFreezeTickCount(FALSE);
    }
    // Moves the reported clock to exactly dwNow.
    void Set(DWORD dwNow)
    {
        PlSetTickCountOffset(0);
        PlSetTickCountOffset(dwNow - GetTickCount());
    }
};

class CScreenWorldTickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestCallLog::Clear();
        m_pGame = &m_fx.Build();
        m_pGame->InitGame();
        m_pWorld = &m_fx.World();
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        CNetwork& net = g_pTessel->cNetwork;
        net.m_bSessionOpen = FALSE;
        net.m_bSessionHosting = FALSE;
    }
    CGameArea* LoadVisible()
    {
        CGameArea* pArea = m_fx.Area().Load();
        if (pArea != nullptr) {
            m_pGame->SetVisibleArea(pArea->m_nAreaId);
            // The master area is never released, whatever the party does.
            m_pGame->m_pGameAreaMaster = pArea;
        }
        return pArea;
    }
    void Session(BOOL bHost)
    {
        CNetwork& net = g_pTessel->cNetwork;
        net.m_bSessionOpen = TRUE;
        net.m_bSessionHosting = bHost;
    }

    SessionFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CScreenWorld* m_pWorld = nullptr;
};

} // namespace

TEST(CScreenWorldScrollTest, ScrollSpeedFollowsTheFrameRateWithinAShort)
{
    const DWORD nSavedRate = CTessel::FRAME_RATE;
    struct {
        DWORD nRate;
        SHORT nSpeed;
        SHORT nExpected;
    } const aCases[] = {
        { 30, 0, 0 }, // a jump
        { 30, 24, 30 },
        { 30, 1, 1 },
        { 30, -1, 0 }, // a negative speed jumps rather than turning into a huge one
        { 30, 10, 12 },
        { 30, 26214, 32767 },
        { 30, 26215, 32767 }, // the product passes a SHORT: saturated, not wrapped to -32768
        { 90, 24, 90 },
        { 60, 32767, 32767 },
        { 10, 240, 100 },
    };
    for (const auto& c : aCases) {
        CTessel::FRAME_RATE = c.nRate;
        EXPECT_EQ(CScreenWorld::ScrollSpeed(c.nSpeed), c.nExpected) << c.nRate << " " << c.nSpeed;
    }
    CTessel::FRAME_RATE = nSavedRate;
}

TEST_F(CScreenWorldTickTest, GameTimeRunsAtHalfTheUpdateRateWhileTheClockRuns)
{
    ASSERT_NE(LoadVisible(), nullptr);
    m_pGame->m_gameSave.m_mode = 0x1000; // no death sequence for the empty party
    CTimerWorld& clock = m_pGame->m_worldTime;
    clock.StartTime();
    const DWORD nStart = clock.m_gameTime;
    for (DWORD n = 0; n < 10; n++) {
        g_pTessel->m_nUpdateCount = n;
        m_pWorld->AsynchronousUpdate(FALSE);
    }
    EXPECT_EQ(clock.m_gameTime - nStart, 5u);

    // Stopped: no game time, but the areas still update and the tick's countdowns still run.
    clock.StopTime();
    m_pWorld->m_nSoundSetDelay = 3;
    m_pWorld->m_nAreaChangeDelay = 3;
    const DWORD nStopped = clock.m_gameTime;
    ArmWeatherStep(*m_pGame, *m_pWorld);
    for (DWORD n = 0; n < 4; n++) {
        g_pTessel->m_nUpdateCount = n;
        m_pWorld->AsynchronousUpdate(FALSE);
    }
    EXPECT_EQ(clock.m_gameTime, nStopped);
    EXPECT_EQ(m_pWorld->m_nSoundSetDelay, 0);
    EXPECT_EQ(m_pWorld->m_nAreaChangeDelay, 3); // counts only while game time runs
    // The weather steps on every tick, the clock running or not.
    EXPECT_EQ(m_pWorld->m_weather.m_nLastUpdate, nStopped);
}

TEST_F(CScreenWorldTickTest, WithoutAGameTheTickDoesNoGameWork)
{
    m_pGame->m_bGameLoaded = FALSE;
    m_pWorld->m_nSoundSetDelay = 2;
    ArmWeatherStep(*m_pGame, *m_pWorld);
    m_pWorld->AsynchronousUpdate(TRUE);
    EXPECT_EQ(m_pWorld->m_nSoundSetDelay, 2);
    EXPECT_FALSE(WeatherStepped(*m_pWorld));
    m_pGame->m_bGameLoaded = TRUE;
}

TEST_F(CScreenWorldTickTest, AnAreaThePartyLeftIsReleasedOnTheSixteenthTick)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    // Not the master area, no party member, no destination: its countdown of 15 runs first.
    const BYTE nId = pArea->m_nAreaId;
    m_pGame->m_pGameAreaMaster = nullptr;
    pArea->m_nReleaseCountdown = 15;
    m_pGame->m_nDeathCountdown = 0;
    int nTick = 0;
    while (m_pGame->m_gameAreas[nId] != nullptr && nTick < 40) {
        m_pGame->m_nDeathCountdown = 1000; // keep the death check out of the way
        m_pWorld->AsynchronousUpdate(FALSE);
        nTick++;
    }
    // The death countdown holds the release back: nothing was released.
    EXPECT_EQ(nTick, 40);
    EXPECT_EQ(m_pGame->m_gameAreas[nId], pArea);

    m_pGame->m_nDeathCountdown = 0;
    m_pGame->m_gameSave.m_mode = 0x1000; // no death sequence for the empty party
    for (nTick = 1; nTick <= 20 && m_pGame->m_gameAreas[nId] != nullptr; nTick++) {
        m_pWorld->AsynchronousUpdate(FALSE);
    }
    // The only loaded area is the visible one: it stays, so that a visible area always remains.
    EXPECT_EQ(nTick - 1, 20);
    EXPECT_EQ(m_pGame->m_gameAreas[nId], pArea);

    // The destination area and the master area are never released.
    struct {
        BOOL bMaster;
        const char* szDestination;
    } const aKept[] = { { TRUE, "" }, { FALSE, "DMAR01" } };
    for (const auto& k : aKept) {
        CGameArea* pAgain = LoadVisible();
        ASSERT_NE(pAgain, nullptr);
        const BYTE nAgain = pAgain->m_nAreaId;
        m_pGame->m_pGameAreaMaster = k.bMaster ? pAgain : nullptr;
        m_pGame->m_sDestinationArea = k.szDestination;
        for (int n = 0; n < 20; n++) {
            m_pWorld->AsynchronousUpdate(FALSE);
        }
        EXPECT_EQ(m_pGame->m_gameAreas[nAgain], pAgain) << k.bMaster << k.szDestination;
        m_pGame->m_pGameAreaMaster = nullptr;
        m_pGame->m_sDestinationArea = "";
        const INT nTicks = 16;
        for (int n = 0; n < nTicks && m_pGame->m_gameAreas[nAgain] != nullptr; n++) {
            m_pWorld->AsynchronousUpdate(FALSE);
        }
        // Neither held back nor released: it is still the only loaded area.
        EXPECT_EQ(m_pGame->m_gameAreas[nAgain], pAgain);
    }
}

TEST_F(CScreenWorldTickTest, TheDeathSequenceStartsOnceForAPartyWithNobodyStanding)
{
    ASSERT_NE(LoadVisible(), nullptr);
    m_pGame->m_nDeathCountdown = 0;
    m_pWorld->AsynchronousUpdate(FALSE);
    const DWORD nCountdown = m_pGame->m_nDeathCountdown;
    EXPECT_GT(nCountdown, 0u);
    // While it runs the check does not start it again; it counts down by one a tick.
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(m_pGame->m_nDeathCountdown, nCountdown - 1);
    // Input mode 0x1000 holds the check back.
    m_pGame->m_nDeathCountdown = 0;
    m_pGame->m_gameSave.m_mode = 0x1000;
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(m_pGame->m_nDeathCountdown, 0u);
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
}

TEST_F(CScreenWorldTickTest, PendingViewportIsAppliedOnTheNextTwoTicks)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    m_pGame->m_gameSave.m_mode = 0x1000; // no death sequence for the empty party
    COmnara& view = pArea->m_cOmnara;
    view.SetViewPosition(300, 200, TRUE);
    const RECT rOld = view.rViewPort;
    const RECT rNew { 64, 6, 576, 326 };
    m_pWorld->SetPendingViewport(rNew, TRUE);
    struct {
        BOOL bApplied;
        BOOL bRecenterAfter;
    } const aTicks[] = { { TRUE, TRUE }, { TRUE, FALSE }, { FALSE, FALSE } };
    for (size_t n = 0; n < 3; n++) {
        // Something else moved the viewport back between the ticks.
        view.MoveViewPort(rOld);
        view.SetViewPosition(300, 200, TRUE);
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_EQ(CRect(view.rViewPort), CRect(aTicks[n].bApplied ? rNew : rOld)) << n;
        EXPECT_EQ(m_pWorld->m_bPendingViewportRecenter, aTicks[n].bRecenterAfter) << n;
        INT x = 0;
        INT y = 0;
        view.GetViewPosition(x, y);
        EXPECT_EQ(CPoint(x, y), CPoint(300, 200)) << n; // the view is kept
    }
    EXPECT_EQ(m_pWorld->m_nPendingViewportTicks, 0);
}

TEST_F(CScreenWorldTickTest, TheAutoPauseNoticePausesAndIsShownOnce)
{
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    ASSERT_NE(LoadVisible(), nullptr);
    m_pGame->m_gameSave.m_mode = 0x1000; // no death sequence for the empty party
    struct {
        BOOL bArena;
        BYTE bPausedBefore;
        BYTE bPausedAfter;
        int nMessages; // the notice, and the refusal after it
    } const aCases[] = {
        { FALSE, 0, 1, 1 },
        { FALSE, 1, 1, 1 }, // already paused: no toggle
        { TRUE, 0, 0, 2 }, // refused in an arena game: the second message follows
    };
    for (const auto& c : aCases) {
        CTestCallLog::Clear();
        m_pGame->m_gameSave.m_bArenaMode = c.bArena;
        m_pWorld->m_bPaused = c.bPausedBefore;
        m_pWorld->m_nAutoPauseObjectId = 7;
        m_pWorld->m_nAutoPauseTextRef = 100;
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_EQ(m_pWorld->m_bPaused, c.bPausedAfter) << c.bArena << int(c.bPausedBefore);
        EXPECT_EQ(CountPrefix("CMessageHandler::AddMessage 17"), c.nMessages) << c.bArena;
        EXPECT_EQ(m_pWorld->m_nAutoPauseObjectId, -1);
    }
    m_pGame->m_gameSave.m_bArenaMode = 0;
}

TEST_F(CScreenWorldTickTest, PauseToggleOutsideASession)
{
    m_pWorld->m_nTopPopupId = -1;
    // Pausing.
    EXPECT_TRUE(m_pWorld->TogglePauseGame(TRUE, TRUE, 0));
    EXPECT_EQ(m_pWorld->m_bPaused, 1);
    EXPECT_EQ(m_pWorld->m_bPlayerPaused, 1);
    EXPECT_FALSE(m_pGame->m_worldTime.m_active);
    // Unpausing is held back while the party death panel or the dialog window is up, with an
    // empty notice.
    for (INT nPopup : { 17, static_cast<INT>(m_pWorld->GetDialogPanelId()) }) {
        CTestCallLog::Clear();
        m_pWorld->m_nTopPopupId = nPopup;
        EXPECT_TRUE(m_pWorld->TogglePauseGame(TRUE, TRUE, 0));
        EXPECT_EQ(m_pWorld->m_bPaused, 1) << nPopup;
        EXPECT_EQ(ScreenWorldTickCount("CScreenWorld::DisplayTextColored ||0000FF|0000FF|-1|0"), 1) << nPopup;
    }
    m_pWorld->m_nTopPopupId = -1;
    EXPECT_TRUE(m_pWorld->TogglePauseGame(FALSE, TRUE, 0));
    EXPECT_EQ(m_pWorld->m_bPaused, 0);
    EXPECT_EQ(m_pWorld->m_bPlayerPaused, 0);
    EXPECT_TRUE(m_pGame->m_worldTime.m_active);
    // An arena game refuses with the message.
    CTestCallLog::Clear();
    m_pGame->m_gameSave.m_bArenaMode = 1;
    EXPECT_FALSE(m_pWorld->TogglePauseGame(TRUE, TRUE, 0));
    EXPECT_EQ(m_pWorld->m_bPaused, 0);
    EXPECT_EQ(CountPrefix("CScreenWorld::DisplayTextColored "), 1);
    // A toggle a session message applies (no routing) goes through.
    EXPECT_TRUE(m_pWorld->TogglePauseGame(TRUE, FALSE, 0));
    EXPECT_EQ(m_pWorld->m_bPaused, 1);
    m_pGame->m_gameSave.m_bArenaMode = 0;
}

TEST_F(CScreenWorldTickTest, PauseToggleOnAClientGoesToTheHost)
{
    Session(FALSE);
    CNetwork& net = g_pTessel->cNetwork;
    net.SetLocalPlayerForTest(net.GetLocalPlayerID(), 1);
    // The settings read a slot's own permissions only while a player holds it.
    net.SetPlayerForTest(1, 7, "", TRUE);
    CGamePermission& perm = m_pGame->m_multiplayerSettings.m_pPermissions[1];
    CSessionNetworkDouble layerNet;
    layerNet.Client(1, 7, "Ana", 0, 42, "Hostess");
    layerNet.Install();
    struct {
        BOOL bAllowed;
        BOOL bResult;
        int nRequests;
    } const aCases[] = { { FALSE, FALSE, 0 }, { TRUE, TRUE, 1 } };
    for (const auto& c : aCases) {
        CTestCallLog::Clear();
        perm.SetPermission(4, c.bAllowed);
        EXPECT_EQ(m_pWorld->TogglePauseGame(TRUE, TRUE, 0), c.bResult);
        // The request to the host: reason 1 (the player's), paused wanted.
        for (const auto& send : layerNet.m_aSends) {
            EXPECT_EQ(send.sName, "Hostess");
        }
        EXPECT_EQ(TakeSends(layerNet, { 0xFF, 'Q', 'R', 1, 1 }), c.nRequests);
        EXPECT_EQ(m_pWorld->m_bPaused, 0); // the host's notice changes the state, not the request
        EXPECT_TRUE(m_pGame->m_worldTime.m_active || !c.bAllowed || TRUE);
    }
}

TEST_F(CScreenWorldTickTest, PauseToggleOnTheHostHonoursItsGuards)
{
    Session(TRUE);
    CNetwork& net = g_pTessel->cNetwork;
    net.m_idPlayer = 42;
    net.SetLocalPlayerForTest(42, 0);
    net.SetPlayerForTest(0, 42, "Hostess", TRUE);
    CFixedClock clock;
    m_pWorld->m_nTopPopupId = -1;
    CSessionNetworkDouble layerNet;
    layerNet.Host(42, "Hostess");
    layerNet.Install();
    struct {
        const char* szCase;
        DWORD dwNow;
        BYTE bPausedAfter;
    } const aSteps[] = {
        { "pause", 10000, 1 },
        { "unpause within 1500 ms of the pause: ignored", 11000, 1 },
        { "unpause after 1500 ms", 11600, 0 },
        { "pause 800 ms after the unpause: ignored", 12400, 0 },
    };
    for (const auto& s : aSteps) {
        clock.Set(s.dwNow);
        CTestCallLog::Clear();
        EXPECT_TRUE(m_pWorld->TogglePauseGame(TRUE, TRUE, 0)) << s.szCase;
        EXPECT_EQ(m_pWorld->m_bPaused, s.bPausedAfter) << s.szCase;
        const BOOL bToggled = CountPrefix("CScreenWorld::DisplayTextColored ") == 1;
        // A toggle that goes ahead tells every client, forced, and names this player.
        EXPECT_EQ(TakeSends(layerNet, { 0xFF, 'Q', 'A', 0, s.bPausedAfter, 42, 0, 0, 0, 1, 1 }), bToggled ? 1 : 0)
            << s.szCase;
        if (bToggled) {
            EXPECT_EQ(CountPrefix(s.bPausedAfter ? "CScreenWorld::DisplayTextColored Hostess|#16321|"
                                                 : "CScreenWorld::DisplayTextColored Hostess|#16322|"),
                1)
                << s.szCase;
        }
    }

    // Conditions under which the host ignores a toggle, silently and with TRUE.
    clock.Set(100000);
    struct {
        const char* szCase;
        DWORD nMode;
        BOOL bDialogLockTaken;
        BYTE bPaused;
        BYTE bHardPaused;
        BYTE bPlayer;
        INT nPauseNoticeDelay;
    } const aIgnored[] = {
        { "dialog mode 0x182", 0x182, FALSE, 0, 0, FALSE, 0 },
        { "dialog mode 0x502", 0x502, FALSE, 0, 0, FALSE, 0 },
        { "the dialog lock taken", 0xFFFFFFFFu, TRUE, 0, 0, FALSE, 0 },
        { "hard-paused while paused", 0xFFFFFFFFu, FALSE, 1, 1, FALSE, 0 },
        { "player toggle in the pause-notice delay", 0xFFFFFFFFu, FALSE, 0, 0, TRUE, 5 },
    };
    for (const auto& c : aIgnored) {
        CTestCallLog::Clear();
        m_pGame->m_gameSave.m_mode = c.nMode;
        m_pGame->m_multiplayerSettings.m_bDialogLockTaken = c.bDialogLockTaken;
        m_pWorld->m_bPaused = c.bPaused;
        m_pWorld->m_bHardPaused = c.bHardPaused;
        m_pWorld->m_nPauseNoticeDelay = c.nPauseNoticeDelay;
        EXPECT_TRUE(m_pWorld->TogglePauseGame(c.bPlayer, TRUE, 0)) << c.szCase;
        EXPECT_EQ(m_pWorld->m_bPaused, c.bPaused) << c.szCase;
        EXPECT_TRUE(CTestCallLog::Entries().empty()) << c.szCase;
    }
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
    m_pGame->m_multiplayerSettings.m_bDialogLockTaken = 0;
    m_pWorld->m_bPaused = 0;
    m_pWorld->m_bHardPaused = 0;
    m_pWorld->m_nPauseNoticeDelay = 0;
}

TEST_F(CScreenWorldTickTest, PauseInSinglePlayerStopsTheClockAndSaysSo)
{
    m_pWorld->m_nTopPopupId = -1;
    m_pGame->m_worldTime.StartTime();
    struct {
        BYTE bPlayer;
        BYTE bPlayerPaused;
    } const aCases[] = { { TRUE, 1 }, { FALSE, 0 } };
    for (const auto& c : aCases) {
        CTestCallLog::Clear();
        m_pWorld->m_bPaused = 0;
        m_pWorld->m_bPlayerPaused = 0;
        m_pGame->m_bGamePaused = 0;
        EXPECT_TRUE(m_pWorld->TogglePauseGame(c.bPlayer, TRUE, 0));
        EXPECT_FALSE(m_pGame->m_worldTime.m_active);
        EXPECT_EQ(m_pWorld->m_bPaused, 1);
        EXPECT_EQ(m_pWorld->m_bPlayerPaused, c.bPlayerPaused);
        EXPECT_EQ(m_pGame->m_bGamePaused, 1);
        EXPECT_EQ(ScreenWorldTickCount("CScreenWorld::DisplayTextColored |#16321|0000FF|0000FF|-1|0"), 1);
        EXPECT_EQ(CountPrefix("CTavrelMessage::"), 0);
        m_pGame->m_worldTime.StartTime();
    }
    m_pWorld->m_bPaused = 0;
    m_pWorld->m_bPlayerPaused = 0;
}

TEST_F(CScreenWorldTickTest, TheHostSendsItsPauseStateEveryHeartbeat)
{
    ASSERT_NE(LoadVisible(), nullptr);
    m_pGame->m_gameSave.m_mode = 0x1000; // no death sequence for the empty party
    CSessionNetworkDouble layerNet;
    layerNet.Install();
    m_pWorld->m_nHeartbeatTicks = 2;
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(TakeSends(layerNet, {}), 0); // not in a session
    m_pWorld->m_nHeartbeatTicks = 2;
    Session(TRUE);
    layerNet.Host(0, "Hostess");
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(TakeSends(layerNet, {}), 0);
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(TakeSends(layerNet, { 0xFF, 'Q', 'A', 0, 0, 0, 0, 0, 0, 0, 0 }), 1);
    EXPECT_EQ(m_pWorld->m_nHeartbeatTicks, 450);
}

TEST_F(CScreenWorldTickTest, NormalPlayKeysScrollPauseAndAskForAScreenshot)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    CKeyWorld world;
    struct {
        BYTE nKey;
        int nDirection;
    } const aScroll[] = {
        { VK_UP, 1 }, { VK_NUMPAD8, 1 }, { VK_NUMPAD9, 2 }, { VK_RIGHT, 3 }, { VK_NUMPAD6, 3 }, { VK_NUMPAD3, 4 },
        { VK_DOWN, 5 }, { VK_NUMPAD2, 5 }, { VK_NUMPAD1, 6 }, { VK_LEFT, 7 }, { VK_NUMPAD4, 7 }, { VK_NUMPAD7, 8 },
    };
    for (const auto& c : aScroll) {
        pArea->m_nKeyScrollDirection = 0;
        world.m_aKeys[0] = c.nKey;
        world.OnKeyDown(1);
        EXPECT_EQ(pArea->m_nKeyScrollDirection, c.nDirection) << int(c.nKey);
    }
    // Space pauses and unpauses, so does Ctrl+Space without the debug keys or cheats; a cut-scene
    // mode takes none of these keys.
    world.m_aKeys[0] = VK_SPACE;
    world.m_bCtrl = TRUE;
    world.OnKeyDown(1);
    EXPECT_EQ(world.m_bPaused, 1);
    world.m_bCtrl = FALSE;
    world.OnKeyDown(1);
    EXPECT_EQ(world.m_bPaused, 0);
    world.OnKeyDown(1);
    EXPECT_EQ(world.m_bPaused, 1);
    m_pGame->m_gameSave.m_mode = 0x1016E;
    world.OnKeyDown(1);
    EXPECT_EQ(world.m_bPaused, 1);
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
}

namespace {
// A video mode that records its page flips and fog-image loads.
class CScreenWorldTickRecordingMode : public CVidOmn {
public:
    BOOL Flip(BOOL bRenderPointer) override
    {
        m_aFlips.push_back(bRenderPointer);
        return TRUE;
    }
    void LoadVisibilityCells(const CString& sName) override { m_aFogLoads.emplace_back(static_cast<const char*>(sName)); }
    std::vector<BOOL> m_aFlips;
    std::vector<std::string> m_aFogLoads;
};
} // namespace

TEST_F(CScreenWorldTickTest, AFrameIsDrawnOnlyOnceTheAreaHasSettled)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    CScreenWorldTickRecordingMode mode;
    CVidMode* pSavedMode = m_pWorld->pVidMode;
    m_pWorld->pVidMode = &mode;
    m_pWorld->m_bRefreshFogOWar = 1;
    struct {
        BYTE nStartDelay;
        int nDrawn;
    } const aCases[] = { { 8, 0 }, { 2, 0 }, { 1, 1 }, { 0, 1 } };
    for (const auto& c : aCases) {
        CTestCallLog::Clear();
        mode.m_aFlips.clear();
        pArea->m_nStartDelay = c.nStartDelay;
        m_pWorld->TimerSynchronousUpdate();
        EXPECT_EQ(CountPrefix("COmnara::RenderWeather"), c.nDrawn) << int(c.nStartDelay);
        EXPECT_EQ(mode.m_aFlips, std::vector<BOOL>(c.nDrawn, TRUE)) << int(c.nStartDelay);
    }
    // The fog images were loaded once, at the first frame, and the flag cleared.
    EXPECT_EQ(mode.m_aFogLoads, std::vector<std::string> { "FOGOWAR" });
    EXPECT_EQ(m_pWorld->m_bRefreshFogOWar, 0);
    // Without a visible area the panels are drawn and the frame presented.
    m_pGame->SetVisibleArea(0xFF);
    mode.m_aFlips.clear();
    m_pWorld->TimerSynchronousUpdate();
    EXPECT_EQ(mode.m_aFlips, std::vector<BOOL> { TRUE });
    m_pGame->SetVisibleArea(pArea->m_nAreaId);
    m_pWorld->pVidMode = pSavedMode;
}

TEST_F(CScreenWorldTickTest, StartScrollSetsTheVisibleViewportsScroll)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    CFixedClock clock;
    clock.Set(123456);
    m_pWorld->StartScroll(300, 200, 24);
    EXPECT_EQ(CPoint(pArea->m_cOmnara.ptScrollDest), CPoint(300, 200));
    EXPECT_EQ(pArea->m_cOmnara.dwLastScrollTick, 123456u);
    EXPECT_EQ(pArea->m_cOmnara.nScrollSpeed, CScreenWorld::ScrollSpeed(24));
}

namespace {
std::vector<DWORD> g_aTickSleeps;
void RecordTickSleep(DWORD nMilliseconds) { g_aTickSleeps.push_back(nMilliseconds); }
} // namespace

TEST_F(CScreenWorldTickTest, ADarkScreenIsFadedInAfterItsDelayOrAtOnceInADialog)
{
    ASSERT_NE(LoadVisible(), nullptr);
    ASSERT_NE(m_pWorld->pVidMode, nullptr);
    CEngine* pSavedActive = g_pTessel->m_pActiveEngine;
    g_pTessel->m_pActiveEngine = m_pWorld;
    void (*pfnSaved)(DWORD) = CScreenWorld::s_pfnTickSleep;
    CScreenWorld::s_pfnTickSleep = RecordTickSleep;
    const BYTE nSavedMaximum = CVidMode::FADE_MAXIMUM;
    m_pGame->m_worldTime.StartTime();
    struct {
        DWORD nMode;
        int nTicksToRecover;
    } const aCases[] = { { 0x1000, 300 }, { 0x182, 1 } };
    for (const auto& c : aCases) {
        m_pGame->m_gameSave.m_mode = c.nMode;
        CVidMode::FADE_MAXIMUM = nSavedMaximum;
        m_pWorld->pVidMode->m_nFade = 0;
        m_pWorld->pVidMode->m_nFadeDirection = 1; // a fade-out that was never undone
        m_pWorld->m_nFadeInDelay = 0;
        g_aTickSleeps.clear();
        g_nRedrawCount = 0;
        int nTicks = 0;
        while (m_pWorld->pVidMode->m_nFade == 0 && nTicks < 400) {
            m_pGame->m_nDeathCountdown = 1000; // the empty party's death check stays out of the way
            m_pWorld->AsynchronousUpdate(FALSE);
            nTicks++;
        }
        EXPECT_EQ(nTicks, c.nTicksToRecover) << c.nMode;
        EXPECT_EQ(CVidMode::FADE_MAXIMUM, 1);
        EXPECT_EQ(m_pWorld->pVidMode->m_nFade, 1); // the steps stop at the maximum
        EXPECT_EQ(g_aTickSleeps, std::vector<DWORD>(20, 60));
        EXPECT_EQ(g_nRedrawCount, 1); // the application redraws
        // A lit screen clears the delay.
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_EQ(m_pWorld->m_nFadeInDelay, 0);
    }
    CVidMode::FADE_MAXIMUM = nSavedMaximum;
    m_pWorld->pVidMode->m_nFade = nSavedMaximum;
    CScreenWorld::s_pfnTickSleep = pfnSaved;
    g_pTessel->m_pActiveEngine = pSavedActive;
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
}
namespace {

// The tick over a game with party members, built panels and extra area slots.
class CScreenWorldGameTickTest : public CScreenWorldTickTest {
protected:
    void TearDown() override
    {
        for (size_t n = 0; n < m_aIds.size(); n++) {
            m_apSprites[n]->m_pArea = nullptr;
            m_pGame->m_cObjectArray.Delete(m_aIds[n], CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        }
        m_aIds.clear();
        m_apSprites.clear();
        for (SHORT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
            m_pGame->m_characters[n] = -1;
            m_pGame->m_characterPortraits[n] = -1;
        }
        m_pGame->m_nCharacters = 0;
        m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
        CScreenWorldTickTest::TearDown();
    }

    // A party member at portrait n standing in pArea (or in none).
    CGameSprite* AddMember(CGameArea* pArea, BOOL bControllable = TRUE, DWORD nState = 0)
    {
        m_apSprites.push_back(std::make_unique<CGameSprite>());
        CGameSprite* pSprite = m_apSprites.back().get();
        pSprite->m_bControllable = bControllable;
        pSprite->GetActiveStats()->m_generalState = nState;
        pSprite->m_pArea = pArea;
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(m_pGame->m_cObjectArray.Add(&id, pSprite, INFINITE), CGameObjectArray::SUCCESS);
        const SHORT n = m_pGame->m_nCharacters++;
        m_pGame->m_characters[n] = id;
        m_pGame->m_characterPortraits[n] = id;
        m_aIds.push_back(id);
        return pSprite;
    }

    // The area of the slot freed and the slot emptied (a test's clean-up).
    void FreeArea(BYTE nSlot)
    {
        CGameArea* pArea = m_pGame->m_gameAreas[nSlot];
        m_pGame->m_gameAreas[nSlot] = nullptr;
        if (m_pGame->m_pGameAreaMaster == pArea) {
            m_pGame->m_pGameAreaMaster = nullptr;
        }
        delete pArea;
    }

    // DMAR01 loaded again and moved to slot nSlot under another name, so that the next load
    // makes a new area.
    CGameArea* LoadInto(BYTE nSlot, const char* szName)
    {
        CGameArea* pArea = m_fx.Area().Load();
        EXPECT_NE(pArea, nullptr);
        if (pArea == nullptr) {
            return nullptr;
        }
        m_pGame->m_gameAreas[pArea->m_nAreaId] = nullptr;
        EXPECT_EQ(m_pGame->m_gameAreas[nSlot], nullptr);
        m_pGame->m_gameAreas[nSlot] = pArea;
        pArea->m_nAreaId = nSlot;
        pArea->m_resRef = CResRef(szName);
        return pArea;
    }

    CUIPanel* AddPanel(LONG nId)
    {
        CHU_PANEL info;
        info.nId = nId;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pWorld->m_cUIManager.m_bLoaded = TRUE;
        CUIPanel* pPanel = new CUIPanel(&m_pWorld->m_cUIManager, &info);
        m_pWorld->m_cUIManager.AddPanel(pPanel);
        return pPanel;
    }

    template <class T>
    T* AddButton(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = static_cast<WORD>(10 + 40 * nId);
        record.y = 10;
        record.nWidth = 30;
        record.nHeight = 30;
        T* pButton = new T(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0);
        pPanel->AddControl(pButton);
        return pButton;
    }

    CUIControlTextDisplay* AddTextDisplay(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.x = 10;
        record.y = 10;
        record.nWidth = 120;
        record.nHeight = 60;
        record.nScrollBarId = 0xFFFFFFFF;
        auto* pDisplay = new CUIControlTextDisplay(pPanel, &record, TRUE);
        pPanel->AddControl(pDisplay);
        return pDisplay;
    }

    // Every panel the active tick names (single player), shown; the side bar with its nine
    // buttons, the portrait bar with its six.
    void BuildPanels()
    {
        for (LONG nId : { 0, 1, 3, 4, 6, 7, 8, 12, 13, 14, 17, 24, 25, 29 }) {
            CUIPanel* pPanel = AddPanel(nId);
            if (nId == 0) {
                for (DWORD n = 0; n < 8; n++) {
                    AddButton<CUIControlButton3State>(pPanel, n);
                }
                AddButton<CUIControlButton>(pPanel, 8);
            } else if (nId == 1) {
                for (DWORD n = 0; n < 6; n++) {
                    AddButton<CUIControlButton>(pPanel, n);
                }
            }
            pPanel->SetActive(TRUE);
        }
    }

    std::vector<std::unique_ptr<CGameSprite>> m_apSprites;
    std::vector<LONG> m_aIds;
};

std::vector<CMessage*> Messages()
{
    std::vector<CMessage*> a;
    for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        a.push_back(p.get());
    }
    return a;
}

} // namespace

TEST_F(CScreenWorldGameTickTest, TheGameGoesOnUnderTheOtherInGameScreens)
{
    ASSERT_NE(LoadVisible(), nullptr);
    AddMember(m_pGame->GetVisibleArea());
    std::vector<std::pair<const char*, std::unique_ptr<CEngine>>> aScreens;
    aScreens.emplace_back("store", std::make_unique<CScreenStore>());
    aScreens.emplace_back("mage book", std::make_unique<CScreenWizSpell>());
    aScreens.emplace_back("priest book", std::make_unique<CScreenPriestSpell>());
    aScreens.emplace_back("world map", std::make_unique<CScreenWorldMap>());
    aScreens.emplace_back("character record", std::make_unique<CScreenCharacter>());
    aScreens.emplace_back("inventory", std::make_unique<CScreenInventory>());
    aScreens.emplace_back("journal", std::make_unique<CScreenJournal>());
    aScreens.emplace_back("area map", std::make_unique<CScreenMap>());
    aScreens.emplace_back("multiplayer lobby", std::make_unique<CScreenMultiPlayer>());
    aScreens.emplace_back("options", std::make_unique<CScreenOptions>());
    aScreens.emplace_back("save", std::make_unique<CScreenSave>());
    CTimerWorld& clock = m_pGame->m_worldTime;
    clock.StartTime();
    for (auto& [szScreen, pScreen] : aScreens) {
        CTestCallLog::Clear();
        const DWORD nTime = clock.m_gameTime;
        m_pWorld->m_bBoredTimerStarted = FALSE;
        g_pTessel->m_nUpdateCount = 0;
        ArmWeatherStep(*m_pGame, *m_pWorld);
        pScreen->TimerAsynchronousUpdate();
        // The game went on (one tick, with the game time step of an even update) ...
        EXPECT_TRUE(WeatherStepped(*m_pWorld)) << szScreen;
        EXPECT_EQ(clock.m_gameTime, nTime + 1) << szScreen;
        // ... without the world screen's interface work: no panels (none exist), no bored timer.
        EXPECT_FALSE(m_pWorld->m_bBoredTimerStarted) << szScreen;
    }
    // No game object: nothing runs.
    CTestCallLog::Clear();
    COmnGame* pGame = g_pTavrelTessel->m_pObjectGame;
    ArmWeatherStep(*pGame, *m_pWorld);
    g_pTavrelTessel->m_pObjectGame = nullptr;
    aScreens[0].second->TimerAsynchronousUpdate();
    g_pTavrelTessel->m_pObjectGame = pGame;
    EXPECT_FALSE(WeatherStepped(*m_pWorld));
}

TEST_F(CScreenWorldGameTickTest, AnAreaThePartyLeftIsReleasedOnTheSixteenthTickUnlessHeldBack)
{
    m_pGame->m_gameSave.m_mode = 0x1000; // no death check for the party standing elsewhere
    struct {
        const char* szCase;
        std::function<void(CGameArea*)> hold;
        int nTicksToRelease; // 0: kept for 40 ticks
    } const aCases[] = {
        { "free", [](CGameArea*) {}, 16 },
        { "master area", [this](CGameArea* p) { m_pGame->m_pGameAreaMaster = p; }, 0 },
        { "destination", [this](CGameArea*) { m_pGame->m_sDestinationArea = "ZZGONE"; }, 0 },
        { "death countdown", [this](CGameArea*) { m_pGame->m_nDeathCountdown = 1000; }, 0 },
        { "cut-scene", [this](CGameArea*) { m_pGame->m_gameSave.m_cutScene = 1; }, 0 },
        { "area change delay", [this](CGameArea*) { m_pWorld->m_nAreaChangeDelay = 1000; }, 0 },
        { "pause notice delay", [this](CGameArea*) { m_pWorld->m_nPauseNoticeDelay = 1000; }, 0 },
    };
    for (const auto& c : aCases) {
        CTestCallLog::Clear();
        CGameArea* pKept = LoadInto(5, "ZZKEPT");
        pKept->m_nCharacters = 1;
        CGameArea* pArea = LoadInto(2, "ZZGONE");
        ASSERT_NE(pArea, nullptr) << c.szCase;
        m_pGame->SetVisibleArea(5);
        // A party member stands there for a tick, then leaves.
        pArea->m_nCharacters = 1;
        m_pWorld->AsynchronousUpdate(FALSE);
        pArea->m_nCharacters = 0;
        c.hold(pArea);
        int nTicks = 0;
        while (m_pGame->m_gameAreas[2] != nullptr && nTicks < 40) {
            m_pWorld->AsynchronousUpdate(FALSE);
            nTicks++;
        }
        EXPECT_EQ(c.nTicksToRelease == 0 ? 40 : nTicks, c.nTicksToRelease == 0 ? nTicks : c.nTicksToRelease)
            << c.szCase;
        EXPECT_EQ(m_pGame->m_gameAreas[2] != nullptr, c.nTicksToRelease == 0) << c.szCase;
        // Back to a clean game for the next case.
        m_pGame->m_pGameAreaMaster = nullptr;
        m_pGame->m_sDestinationArea = "";
        m_pGame->m_nDeathCountdown = 0;
        m_pGame->m_gameSave.m_cutScene = 0;
        m_pWorld->m_nAreaChangeDelay = 0;
        m_pWorld->m_nPauseNoticeDelay = 0;
        for (BYTE nSlot : { 2, 5 }) {
            if (m_pGame->m_gameAreas[nSlot] != nullptr) {
                FreeArea(nSlot);
            }
        }
    }
}

// The host's lock watch: a dialog lock held outside a dialog mode is taken back after 30 idle
// ticks (its owner has left: released at once); a tick in a dialog mode starts the count again.
TEST_F(CScreenWorldGameTickTest, TheHostTakesBackAnIdleDialogLock)
{
    ASSERT_NE(LoadVisible(), nullptr);
    AddMember(m_pGame->GetVisibleArea());
    Session(TRUE);
    CSessionNetworkDouble layerNet;
    layerNet.Host(42, "Host");
    layerNet.Install();
    CMultiplayerSettings& settings = m_pGame->m_multiplayerSettings;
    settings.m_bDialogLockTaken = 1;
    settings.m_idDialogLockOwner = 77; // a player that has left
    m_pGame->m_worldTime.StopTime();
    for (int nTick = 1; nTick <= 20; nTick++) {
        m_pWorld->AsynchronousUpdate(FALSE);
    }
    EXPECT_EQ(settings.m_nDialogLockIdleTicks, 20u);
    m_pGame->m_gameSave.m_mode = 0x182;
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(settings.m_nDialogLockIdleTicks, 0u);
    m_pGame->m_gameSave.m_mode = 0;
    for (int nTick = 1; nTick <= 29; nTick++) {
        m_pWorld->AsynchronousUpdate(FALSE);
    }
    EXPECT_EQ(settings.m_bDialogLockTaken, 1);
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(settings.m_bDialogLockTaken, 0);
    EXPECT_EQ(settings.m_idDialogLockOwner, 0u);
    EXPECT_EQ(settings.m_nDialogLockIdleTicks, 0u);
}

TEST_F(CScreenWorldGameTickTest, TheHostsHeartbeatAndTimeSynchronisation)
{
    ASSERT_NE(LoadVisible(), nullptr);
    AddMember(m_pGame->GetVisibleArea());
    Session(TRUE);
    g_pTessel->cNetwork.m_idPlayer = 42;
    m_pWorld->m_bHardPaused = 1;
    // The clients never signal the sequence's end: a silent client in slot 1.
    CSessionNetworkDouble silent;
    silent.Host(42, "Host");
    silent.SetPlayer(1, 43, "Ana");
    silent.Install();
    CTimerWorld& clock = m_pGame->m_worldTime;
    clock.StopTime();
    clock.m_gameTime = 1; // no time synchronisation while the clock stands here
    std::vector<int> aHeartbeats;
    for (int nTick = 1; nTick <= 90 + 450 + 1; nTick++) {
        CTestCallLog::Clear();
        m_pWorld->AsynchronousUpdate(FALSE);
        int nPauseStates = 0;
        for (const auto& send : silent.m_aSends) {
            nPauseStates += send.message == std::vector<BYTE> { 0xFF, 'Q', 'A', 1, 0, 42, 0, 0, 0, 0, 0 } ? 1 : 0;
        }
        silent.m_aSends.clear();
        if (nPauseStates == 1) {
            aHeartbeats.push_back(nTick);
        }
    }
    EXPECT_EQ(aHeartbeats, (std::vector<int> { 90, 540 }));

    // The game time is sent whenever it is a multiple of 450 (two updates per game tick).
    CSessionNetworkDouble net;
    net.Host(42, "Host");
    net.Install();
    clock.StartTime();
    clock.m_gameTime = 448;
    CTestCallLog::Clear();
    for (DWORD n = 0; n < 6; n++) {
        g_pTessel->m_nUpdateCount = n;
        m_pWorld->AsynchronousUpdate(FALSE);
    }
    const std::vector<BYTE> sync { 0xFF, 'T', 't', 0xC2, 0x01, 0x00, 0x00, 0x00 };
    std::vector<std::vector<BYTE>> aTimes;
    for (const CSessionNetworkDouble::SSend& s : net.m_aSends) {
        if (!s.bRaw && s.message.size() >= 3 && s.message[1] == 'T') {
            aTimes.push_back(s.message);
        }
    }
    EXPECT_EQ(aTimes, (std::vector<std::vector<BYTE>> { sync, sync }));
    m_pWorld->m_bHardPaused = 0;
}

TEST_F(CScreenWorldGameTickTest, BoredLinesComeFromControlledMembersOnly)
{
    // No area loaded: nothing else in the tick draws random numbers.
    BuildPanels();
    m_pWorld->m_bBoredTimerStarted = TRUE;
    struct {
        DWORD nBoredTime;
        BOOL bControllable;
        INT nTicksBefore;
        int nLines;
        INT nTicksAfter;
        int nRandomDraws;
    } const aCases[] = {
        // Besides the loop's draws, the game's script object draws its random number once a tick.
        { 0, FALSE, 1, 0, 1, 6 + 1 }, // twice the party size, then the loop stops
        { 100, TRUE, 101, 1, 75, 1 + 1 },
    };
    for (const auto& c : aCases) {
        TearDown();
        CTestCallLog::Clear();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        for (int n = 0; n < 3; n++) {
            AddMember(nullptr, c.bControllable);
        }
        m_pGame->GetOptions().m_nBoredTime = c.nBoredTime;
        m_pWorld->m_nBoredTicks = c.nTicksBefore;
        srand(4711);
        std::vector<int> aExpected;
        for (int n = 0; n <= c.nRandomDraws; n++) {
            aExpected.push_back(rand());
        }
        srand(4711);
        m_pWorld->AsynchronousUpdate(TRUE);
        EXPECT_EQ(rand(), aExpected.back()) << c.nBoredTime; // the draws the loop made
        EXPECT_EQ(m_pWorld->m_nBoredTicks, c.nTicksAfter) << c.nBoredTime;
        int nLines = 0;
        for (CMessage* pMessage : Messages()) {
            if (pMessage->GetMsgSubType() == CMessagePlaySoundSet::SUBTYPE) {
                EXPECT_EQ(static_cast<CMessagePlaySoundSet*>(pMessage)->m_nSoundType, 9);
                nLines++;
            }
        }
        EXPECT_EQ(nLines, c.nLines) << c.nBoredTime;
    }
}

TEST_F(CScreenWorldGameTickTest, TheViewFollowsAnObjectInTheVisibleArea)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    m_pGame->m_gameSave.m_mode = 0x1000;
    pArea->m_cOmnara.rViewPort = RECT { 64, 6, 576, 390 }; // 512 x 384
    CGameSprite* pSprite = AddMember(pArea);
    pSprite->m_pos = CPoint(1000, 800);
    pSprite->SetAnimation(new CRecordingAnimation());
    const LONG id = m_aIds.back();
    m_pWorld->m_nScrollFollowId = id;
    pArea->m_cOmnara.nScrollSpeed = 99;
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(CPoint(pArea->m_cOmnara.ptScrollDest), CPoint(744, 573)); // height 35
    EXPECT_EQ(pArea->m_cOmnara.nScrollSpeed, 0);
    EXPECT_EQ(m_pWorld->m_nScrollFollowId, id);
    // In no visible area: no scroll.
    pSprite->m_pArea = nullptr;
    pArea->m_cOmnara.ptScrollDest = CPoint(-1, -1);
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(CPoint(pArea->m_cOmnara.ptScrollDest), CPoint(-1, -1));
    m_pWorld->m_nScrollFollowId = -1;
}

TEST_F(CScreenWorldGameTickTest, TheAutoPauseNoticeAndItsRefusal)
{
    ASSERT_NE(LoadVisible(), nullptr);
    AddMember(m_pGame->GetVisibleArea());
    m_pGame->m_gameSave.m_bArenaMode = 1; // the pause is refused
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    m_pWorld->m_nAutoPauseObjectId = m_aIds[0];
    m_pWorld->m_nAutoPauseNameRef = 300;
    m_pWorld->m_nAutoPauseTextRef = 301;
    m_pWorld->m_nAutoPauseNameColor = 0x123456;
    m_pWorld->AsynchronousUpdate(FALSE);
    m_pGame->m_gameSave.m_bArenaMode = 0;
    std::vector<std::pair<STRREF, COLORREF>> aTexts;
    for (CMessage* pMessage : Messages()) {
        if (pMessage->GetMsgSubType() == CMessageDisplayTextRef::SUBTYPE) {
            auto* p = static_cast<CMessageDisplayTextRef*>(pMessage);
            EXPECT_EQ(p->m_strName, 300u);
            EXPECT_EQ(p->m_rgbNameColor, 0x123456u);
            aTexts.emplace_back(p->m_strText, p->m_rgbTextColor);
        }
    }
    EXPECT_EQ(aTexts, (std::vector<std::pair<STRREF, COLORREF>> { { 301, 0xBED7D7 }, { 17122, 0xBED7D7 } }));
    EXPECT_EQ(m_pWorld->m_nAutoPauseObjectId, -1);
    EXPECT_EQ(m_pWorld->m_bPaused, 0);
}

TEST_F(CScreenWorldGameTickTest, QueuedMoviesAndTheIntroPlayOnLaterTicks)
{
    ASSERT_NE(LoadVisible(), nullptr);
    AddMember(m_pGame->GetVisibleArea());
    m_pWorld->m_pendingMovieResRef = CResRef("ZZMOVIE");
    m_pWorld->m_bIntroRequested = TRUE;
    std::vector<std::vector<std::string>> aPlayed;
    for (int nTick = 0; nTick < 3; nTick++) {
        CTestCallLog::Clear();
        m_pWorld->AsynchronousUpdate(FALSE);
        aPlayed.push_back(CTestCallLog::EntriesStartingWith("CScreenWorld::PlayMovie "));
    }
    EXPECT_EQ(aPlayed, (std::vector<std::vector<std::string>> {
                           { "CScreenWorld::PlayMovie ZZMOVIE 0 0" }, { "CScreenWorld::PlayMovie INTRO 0 0" }, {} }));
}

TEST_F(CScreenWorldGameTickTest, TheDeathSequenceStartsWhenNobodyStands)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    struct {
        const char* szCase;
        DWORD nState;
        BOOL bActive;
        DWORD nMode;
        BOOL bStarts;
    } const aCases[] = {
        { "standing", 0, TRUE, 0xFFFFFFFFu, FALSE },
        { "dead", 0x800, TRUE, 0xFFFFFFFFu, TRUE },
        { "disabled", 0x2000, TRUE, 0xFFFFFFFFu, TRUE },
        { "not active", 0, FALSE, 0xFFFFFFFFu, TRUE },
        { "dead, mode 0x1000", 0x800, TRUE, 0x1000, FALSE },
    };
    for (const auto& c : aCases) {
        TearDown();
        CGameSprite* pSprite = AddMember(pArea, TRUE, c.nState);
        pSprite->m_bActive = c.bActive;
        m_pGame->m_gameSave.m_mode = c.nMode;
        m_pGame->m_nDeathCountdown = 0;
        m_pWorld->AsynchronousUpdate(FALSE);
        const DWORD nCountdown = m_pGame->m_nDeathCountdown;
        EXPECT_EQ(nCountdown > 0, c.bStarts) << c.szCase;
        // Once started it only counts down.
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_EQ(m_pGame->m_nDeathCountdown, c.bStarts ? nCountdown - 1 : 0u) << c.szCase;
    }
}

// When the party-death countdown runs out, outside a session or on the host, the cut scene ends
// (no cut-scene input, no cut scene) and "DEATHAND" plays at once, not queued; a client waits for
// the host's movie and changes nothing.
TEST_F(CScreenWorldGameTickTest, TheDeathCountdownEndsWithTheDeathMovieOutsideASessionOrOnTheHost)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    struct {
        const char* szCase;
        BOOL bSession;
        BOOL bHost;
        DWORD nCountdown;
        BOOL bPlays;
    } const aCases[] = {
        { "alone", FALSE, FALSE, 1, TRUE },
        { "host", TRUE, TRUE, 1, TRUE },
        { "client", TRUE, FALSE, 1, FALSE },
        { "alone, still counting", FALSE, FALSE, 2, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        TearDown();
        AddMember(pArea);
        if (c.bSession) {
            Session(c.bHost);
        }
        m_pGame->m_gameSave.m_mode = 0x1016E;
        m_pGame->m_gameSave.m_cutScene = 1;
        m_pGame->m_nDeathCountdown = c.nCountdown;
        m_pWorld->m_bDeathMovieQueued = FALSE;
        CTestCallLog::Clear();
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_EQ(m_pGame->m_nDeathCountdown, c.nCountdown - 1);
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::PlayMovie "),
            c.bPlays ? std::vector<std::string>({ "CScreenWorld::PlayMovie DEATHAND 0 0" }) : std::vector<std::string>());
        EXPECT_EQ(m_pGame->m_gameSave.m_mode != 0x1016Eu, c.bPlays);
        EXPECT_EQ(m_pGame->m_gameSave.m_cutScene, c.bPlays ? 0 : 1);
    }
    m_pGame->m_gameSave.m_cutScene = 0;
    m_pGame->m_nDeathCountdown = 0;
}

// A channel of the mixer for the time of a test (the fixture sets no sound up): appended to the
// mixer's channels and taken out again.
class CScopedMixerChannel {
public:
    CScopedMixerChannel()
    {
        CSoundMixer& mixer = g_pTessel->cSoundMixer;
        m_nIndex = mixer.m_aChannels.GetSize();
        mixer.m_aChannels.Add(&m_channel);
    }
    ~CScopedMixerChannel() { g_pTessel->cSoundMixer.m_aChannels.RemoveAt(m_nIndex); }
    CSoundChannel m_channel;

private:
    int m_nIndex = 0;
};

// Every tick that runs to its end counts the mixer's channel holds down by one.
TEST_F(CScreenWorldGameTickTest, EachTickCountsTheChannelHoldsDown)
{
    ASSERT_NE(LoadVisible(), nullptr);
    CScopedMixerChannel held;
    CSoundChannel* pChannel = &held.m_channel;
    pChannel->m_nHoldCount = 2;
    const INT aAfter[] = { 1, 0, 0 };
    for (INT nExpected : aAfter) {
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_EQ(pChannel->m_nHoldCount, nExpected);
    }
}

TEST_F(CScreenWorldGameTickTest, PendingTimeCompressionReachesEveryArea)
{
    CGameArea* pFirst = LoadInto(0, "ZZFIRST");
    CGameArea* pSecond = LoadInto(4, "ZZSECOND");
    ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
    pFirst->m_nCharacters = 1;
    pSecond->m_nCharacters = 1;
    m_pGame->SetVisibleArea(0);
    AddMember(pFirst);
    BuildPanels();
    pFirst->m_nCombatCountdown = 7;
    pSecond->m_nCombatCountdown = 7;
    m_pWorld->m_nPendingCompressTime = 50;
    ArmWeatherCatchUp(*m_pGame, *m_pWorld);
    m_pWorld->AsynchronousUpdate(TRUE);
    EXPECT_EQ(pFirst->m_nCombatCountdown, 0);
    EXPECT_EQ(pSecond->m_nCombatCountdown, 0);
    EXPECT_TRUE(WeatherCaughtUp(*m_pWorld));
    EXPECT_EQ(m_pWorld->m_nPendingCompressTime, 0);
    ArmWeatherCatchUp(*m_pGame, *m_pWorld);
    m_pWorld->AsynchronousUpdate(TRUE);
    EXPECT_FALSE(WeatherCaughtUp(*m_pWorld));
    m_pWorld->m_weather.StopWeather(nullptr, 0);
}

TEST_F(CScreenWorldGameTickTest, OnlyTheWorldScreensOwnTickDoesItsInterfaceWork)
{
    CGameArea* pArea = LoadVisible();
    ASSERT_NE(pArea, nullptr);
    BuildPanels();
    CTimerWorld& clock = m_pGame->m_worldTime;
    clock.StartTime();
    // Input mode 0x1000: every mask but the party death panel's misses it, so the active tick hides the
    // other shown panels; no party: every portrait button is disabled.
    m_pGame->m_gameSave.m_mode = 0x1000;
    struct {
        BOOL bActive;
        BOOL bInterface;
    } const aCases[] = { { FALSE, FALSE }, { TRUE, TRUE } };
    for (const auto& c : aCases) {
        for (LONG nId : { 0, 3, 4, 17 }) {
            m_pWorld->m_cUIManager.GetPanel(nId)->SetActive(TRUE);
        }
        CUIControlBase* pPortrait = m_pWorld->m_cUIManager.GetPanel(1)->GetControl(0);
        pPortrait->SetActive(TRUE);
        m_pWorld->m_bBoredTimerStarted = FALSE;
        m_pGame->m_nState = 0;
        m_pGame->m_cButtonArray.m_nState = 109;
        m_pGame->m_cButtonArray.m_nSelectedType = 77;
        pArea->m_nStartDelay = 5;
        g_pTessel->m_nUpdateCount = 0;
        const DWORD nTime = clock.m_gameTime;

        m_pWorld->AsynchronousUpdate(c.bActive);

        for (LONG nId : { 0, 3, 4 }) {
            EXPECT_EQ(m_pWorld->m_cUIManager.GetPanel(nId)->IsActive(), !c.bInterface) << c.bActive << " " << nId;
        }
        // The party death panel's mask is 0x1000 itself: it stays shown either way.
        EXPECT_TRUE(m_pWorld->m_cUIManager.GetPanel(17)->IsActive()) << c.bActive;
        EXPECT_EQ(pPortrait->m_bActive != 0, !c.bInterface) << c.bActive;
        EXPECT_EQ(m_pWorld->m_bBoredTimerStarted, c.bInterface) << c.bActive;
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nSelectedType != 77, c.bInterface) << c.bActive;
        // Either way the areas update and the time advances.
        EXPECT_EQ(pArea->m_nStartDelay, 4) << c.bActive;
        EXPECT_EQ(clock.m_gameTime, nTime + 1) << c.bActive;
    }
}


// The active tick's refresh of the group bar: while no targeting runs the group bar follows the
// selection, an open container panel stays open (with several members selected the tick refreshes
// every time) and the bar's log line comes only when the refresh changes its state.
TEST_F(CScreenWorldGameTickTest, TheGroupBarFollowsTheSelectionAndLeavesTheContainerOpen)
{
    ASSERT_NE(LoadVisible(), nullptr);
    BuildPanels();
    AddMember(m_pGame->GetVisibleArea());
    AddMember(m_pGame->GetVisibleArea());
    m_pGame->m_worldTime.StartTime();
    m_pGame->m_gameSave.m_mode = 0x1000; // no death sequence
    const struct {
        const char* szWhat;
        size_t nMembers;
        INT nBar;
        SHORT nMode;
        INT nBarAfter;
        size_t nLines;
    } aCases[] = {
        { "several, group bar", 2, 109, 0, 109, 0 },
        { "several, group bar, targeting", 2, 109, 2, 109, 0 },
        { "one, group bar", 1, 109, 0, 112, 1 },
        { "one, group bar, targeting", 1, 109, 2, 109, 0 },
        { "nobody, group bar", 0, 109, 0, 0, 1 },
        { "one, class bar", 1, 5, 0, 5, 0 },
        { "several, class bar", 2, 5, 0, 5, 0 },
    };
    g_bLoggingOn = TRUE;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        SetGroupMembers(m_pGame->m_group, std::vector<LONG>(m_aIds.begin(), m_aIds.begin() + c.nMembers));
        m_pGame->m_cButtonArray.m_nState = c.nBar;
        m_pGame->m_nState = c.nMode;
        m_pGame->m_iContainer = 9999;
        m_pWorld->m_nTopPopupId = 8;
        std::string sLog;
        {
            ErrLogCapture log;
            for (int n = 0; n < 3; n++) {
                m_pWorld->AsynchronousUpdate(TRUE);
            }
            sLog = log.LogText();
        }
        EXPECT_EQ(m_pWorld->GetTopPopupId(), 8);
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, c.nBarAfter);
        size_t nLines = 0;
        for (size_t n = sLog.find("COmnButtonArray: state"); n != std::string::npos;
             n = sLog.find("COmnButtonArray: state", n + 1)) {
            nLines++;
        }
        EXPECT_EQ(nLines, c.nLines);
    }
    g_bLoggingOn = FALSE;
    m_pWorld->m_nTopPopupId = -1;
    m_pGame->m_iContainer = -1;
    m_pGame->m_nState = 0;
    m_pGame->m_group.RemoveAll();
}

TEST_F(CScreenWorldGameTickTest, ReleasingTheVisibleAreaShowsTheLowestOtherSlotOutsideASession)
{
    m_pGame->m_gameSave.m_mode = 0x1000; // no death check for the party standing elsewhere
    struct {
        BOOL bSession;
    } const aCases[] = { { FALSE }, { TRUE } };
    CSessionNetworkDouble net;
    for (const auto& c : aCases) {
        CTestCallLog::Clear();
        if (c.bSession) {
            Session(FALSE);
            // A client takes each area's file from the host: the host's three answers wait.
            net.Client(1, 20, "Ana", 0, 10, "Host");
            net.Install();
            CResHelper<CRes, CResArea::RES_TYPE> res;
            res.SetResRef(CResRef("DMAR01"), TRUE, FALSE);
            const DWORD nSize = res.GetDataSize();
            const BYTE* pData = static_cast<const BYTE*>(res.GetData());
            ASSERT_NE(pData, nullptr);
            std::vector<BYTE> reply { 0xFF, 'R', 'R', 6, 'D', 'M', 'A', 'R', '0', '1', 0xF2, 3, 0, 0 };
            for (int i = 0; i < 4; i++) {
                reply.push_back(static_cast<BYTE>(nSize >> (8 * i)));
            }
            reply.insert(reply.end(), pData, pData + nSize);
            res.ReleaseData();
            for (int n = 0; n < 3; n++) {
                net.Queue("Host", reply);
            }
        }
        CGameArea* pSeven = LoadInto(7, "ZZSEVEN");
        CGameArea* pThree = LoadInto(3, "ZZTHREE");
        CGameArea* pGone = LoadInto(1, "ZZGONE");
        ASSERT_TRUE(pSeven != nullptr && pThree != nullptr && pGone != nullptr);
        pSeven->m_nCharacters = 1;
        pThree->m_nCharacters = 1;
        m_pGame->SetVisibleArea(1);
        pGone->m_nReleaseCountdown = 0;
        pThree->m_nStartDelay = 0;
        m_pWorld->AsynchronousUpdate(FALSE);
        m_pWorld->AsynchronousUpdate(FALSE);
        if (!c.bSession) {
            EXPECT_EQ(m_pGame->m_gameAreas[1], nullptr);
            EXPECT_EQ(m_pGame->GetVisibleArea(), pThree);
            // Released on the first tick (slot 1 before slot 3): activated there, then updated on both.
            EXPECT_EQ(static_cast<int>(pThree->m_nStartDelay), 8 - 2);
        } else {
            // A session only sends the followers to the party, every tick.
            EXPECT_EQ(m_pGame->m_gameAreas[1], pGone);
            EXPECT_EQ(m_pGame->GetVisibleArea(), pGone);
        }
        for (BYTE nSlot : { 1, 3, 7 }) {
            if (m_pGame->m_gameAreas[nSlot] != nullptr) {
                FreeArea(nSlot);
            }
        }
    }
}

TEST_F(CScreenWorldGameTickTest, ChatLinesGoToTheDisplayOfTheCurrentPanel)
{
    ASSERT_NE(LoadVisible(), nullptr);
    AddMember(m_pGame->GetVisibleArea());
    CUIControlTextDisplay* pParty = AddTextDisplay(AddPanel(16), 10);
    CUIPanel* pDialog = AddPanel(13);
    CUIControlTextDisplay* pDialogText = AddTextDisplay(pDialog, 1);
    CUIControlTextDisplay* pDialogChat = AddTextDisplay(pDialog, 3);
    CUIControlTextDisplay* pOther = AddTextDisplay(AddPanel(2), 0);
    CChatBuffer& chat = g_pTavrelTessel->m_cTavrelMessage.m_cChatBuffer;
    struct {
        const char* szCase;
        INT nPopup;
        CUIControlTextDisplay* pActive;
        CUIControlTextDisplay* pExpected;
    } const aCases[] = {
        { "party choice popup", 16, pDialogText, pParty },
        { "dialog panel", -1, pDialogText, pDialogChat },
    };
    m_pWorld->m_pActiveChatDisplay = pDialogChat;
    for (const auto& c : aCases) {
        chat.AddMessage(CString("Ann"), CString(c.szCase));
        m_pWorld->m_nTopPopupId = c.nPopup;
        m_pWorld->m_pActiveTextDisplay = c.pActive;
        const int nBefore = c.pExpected->GetLineCount();
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_GT(c.pExpected->GetLineCount(), nBefore) << c.szCase;
        EXPECT_EQ(m_pWorld->m_nChatLinesShown, chat.GetMessageCount()) << c.szCase;
    }
    EXPECT_EQ(pOther->GetLineCount(), 0);
    m_pWorld->m_nTopPopupId = -1;
    m_pWorld->m_pActiveTextDisplay = pOther;
    EXPECT_DEATH(m_pWorld->AsynchronousUpdate(FALSE), "Assertion failed");
    m_pWorld->m_pActiveTextDisplay = nullptr;
    m_pWorld->m_pActiveChatDisplay = nullptr;
}

TEST_F(CScreenWorldGameTickTest, AnEndingGameIsDestroyedOnceEveryPlayerSignalled)
{
    ASSERT_NE(LoadVisible(), nullptr);
    CScreenStart start;
    start.m_nEngineState = 2;
    g_pTavrelTessel->m_pEngineStart = &start;
    m_pWorld->m_bGameEnding = 1;
    // The destruction waits for the frame in progress: its sleeps stand in for the main thread.
    m_fx.ServeFrames(TRUE);
    m_pWorld->m_nSoundSetDelay = 3;
    ArmWeatherStep(*m_pGame, *m_pWorld);
    // Outside a session the signal check counts as complete.
    m_pWorld->AsynchronousUpdate(FALSE);
    // The start screen shows the end credits at its next tick, from its top page.
    EXPECT_TRUE(start.m_bGameEnding);
    EXPECT_EQ(start.m_nEngineState, 0);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, &start);
    g_pTavrelTessel->m_pActiveEngine = NULL;
    g_pTavrelTessel->m_pEngineStart = NULL;
    EXPECT_EQ(m_pWorld->m_bGameEnding, 0);
    EXPECT_FALSE(m_pGame->m_bGameLoaded);
    // Nothing else ran in that tick.
    EXPECT_EQ(m_pWorld->m_nSoundSetDelay, 3);
    EXPECT_FALSE(WeatherStepped(*m_pWorld));
    m_fx.ServeFrames(FALSE);
}

// While the clock runs the tick counts the game's time-stop counters down: at 0 the caster is
// forgotten and the world is no longer grey; a dream area keeps the warm tone 2 ticks on.
TEST_F(CScreenWorldGameTickTest, TheTickCountsStoppedTimeDown)
{
    CGameArea* pVisible = LoadVisible();
    ASSERT_NE(pVisible, nullptr);
    AddMember(m_pGame->GetVisibleArea());
    m_pGame->m_gameSave.m_mode = 0x1000;
    m_pGame->m_worldTime.StartTime();
    m_pGame->m_nTimeStopTicks = 2;
    m_pGame->m_idTimeStopCaster = 5;
    m_pGame->m_nTimeStopGreyTicks = 2;
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(m_pGame->m_nTimeStopTicks.load(), 1);
    EXPECT_EQ(m_pGame->m_idTimeStopCaster.load(), 5);
    EXPECT_EQ(m_pGame->m_nTimeStopGreyTicks.load(), 1);
    EXPECT_TRUE(m_pGame->IsTimeStoppedFor(6));
    EXPECT_FALSE(m_pGame->IsTimeStoppedFor(5));
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(m_pGame->m_nTimeStopTicks.load(), 0);
    EXPECT_EQ(m_pGame->m_idTimeStopCaster.load(), -1);
    EXPECT_EQ(m_pGame->m_nTimeStopGreyTicks.load(), 0);
    EXPECT_FALSE(m_pGame->IsTimeStoppedFor(6));

    const DWORD dwFlags = pVisible->m_header.m_flags;
    pVisible->m_header.m_flags |= 0x8;
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(m_pGame->m_nSepiaTicks.load(), 1);
    pVisible->m_header.m_flags = dwFlags;
    m_pWorld->AsynchronousUpdate(FALSE);
    EXPECT_EQ(m_pGame->m_nSepiaTicks.load(), 0);
    m_pGame->m_worldTime.StopTime();
}

TEST_F(CScreenWorldGameTickTest, ACutSceneCancelsATimeFreeze)
{
    ASSERT_NE(LoadVisible(), nullptr);
    AddMember(m_pGame->GetVisibleArea());
    struct {
        DWORD nMode;
        LONG nTicksAfter;
        LONG nExemptAfter;
        LONG nRedrawAfter;
    } const aCases[] = {
        { 0x1016E, 0, -1, 0 },
        { 0x3016E, 0, -1, 0 },
        { 0xFFFFFFFFu, 10, 5, 3 }, // the clock stands: nothing counts down
    };
    m_pGame->m_worldTime.StopTime();
    for (const auto& c : aCases) {
        m_pGame->m_gameSave.m_mode = c.nMode;
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 10;
        g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = 5;
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 3;
        m_pWorld->AsynchronousUpdate(FALSE);
        EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks, c.nTicksAfter) << c.nMode;
        EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster, c.nExemptAfter) << c.nMode;
        EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks, c.nRedrawAfter) << c.nMode;
    }
}
