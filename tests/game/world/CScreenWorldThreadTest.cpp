// The world screen's two threads at once: the game tick (with everything the game loop changes
// between ticks) on a game-loop thread, and the frame with the pointer on the main thread. Run
// under the thread checker, these find the data races; here they also check that the screen comes
// out of the churn whole.
//
// No timing is relied on: the game loop waits (on the frame counter) for the main thread to finish
// a frame every few ticks, so frames and ticks overlap however the machine schedules them, and the
// clock is moved by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CTavrelTessel.h"
#include "BmpBuilder.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameTestTessel.h"
#include "COmnCursor.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTestEngine.h"
#include "CTimerWorld.h"
#include "CUIControlButtonWorldContainer.h"
#include "CUIControlButtonWorldPopups.h"
#include "CUIControlEncumbrance.h"
#include "CUIControlLabel.h"
#include "../shell/LuaConsoleFixture.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CWeather.h"
#include "CWorldFixture.h"
#include "LuaConsole.h"
#include "LuaTestWorld.h"
#include "RecordSetBuilder.h"
#include "ShellFixture.h"
#include "TempDir.h"
#include "TicksAgainstFrames.h"
#include "UIControlInfo.h"
#include "afx/CSingleLock.h"
#include "lua/CPlLua.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"
extern "C" {
#include <lua.h>
}

namespace {

// A second area of the game: Area A's record under another name. It holds no party member, so
// the tick releases it.
constexpr const char* AREA_B = "ZZAREB";
constexpr const char* TEXT_SCREEN_PICTURE = "ZZTXTSCR";
constexpr DWORD CLOCK_START = 100000;
// The game loop waits for a frame of the main thread after this many ticks.
constexpr int TICKS_PER_FRAME_WAIT = 4;

class CScreenWorldThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_fx.Session().Set();
        set.Record(AREA_B, "ARE", m_fx.Session().Area().Record().Build());
        // Its maps, as the area fixture makes them for Area A (2048 x 1536).
        set.Record(std::string(AREA_B) + "LM", "BMP", CAreaFixture::FlatBitmap(64, 48, 0xA0));
        set.Record(std::string(AREA_B) + "LN", "BMP", CAreaFixture::FlatBitmap(64, 48, 0x40));
        set.Record(std::string(AREA_B) + "HT", "BMP", CAreaFixture::FlatBitmap(128, 128, 0x80));
        set.Record(std::string(AREA_B) + "SR", "BMP", CAreaFixture::FlatBitmap(128, 128, 1));
        // Its tile map is Area A's, which the fixture makes in Build: named now, written after.
        set.Record(AREA_B, "WED", std::vector<BYTE>(16, 0));
        set.Record(TEXT_SCREEN_PICTURE, "BMP", BmpSpec::Seeded24(64, 48, 7).Bytes());
        COmnGame& game = m_fx.Build();
        // The layout the tick needs in place of the fixture's (same name, so the resource manager
        // already knows it).
        set.Record("GUIW", "CHU", CWorldFixture::WorldLayout(TRUE));
        set.Record(AREA_B, "WED", m_fx.WedBytes(CWorldFixture::AREA_A));
        m_fx.FixClock(CLOCK_START);
        // The clock stands; the game loop moves it by hand (the offset is atomic).
        PlSetTickCountOffset(0);
        m_dwStanding = GetTickCount();
        SetClock(CLOCK_START);
        m_fx.HookSleeps(TRUE);
        ASSERT_TRUE(m_fx.StartDisplay(EVidFormat::RGB565));
        game.InitGame();
        m_pAreaA = m_fx.Session().Area().Load();
        ASSERT_NE(m_pAreaA, nullptr);
        m_pAreaB = game.LoadArea(AREA_B);
        ASSERT_NE(m_pAreaB, nullptr);
        ASSERT_NE(m_pAreaA, m_pAreaB);
        m_nSlotB = m_pAreaB->m_nAreaId;
        game.SetVisibleArea(m_pAreaA->m_nAreaId);
        // The visible area stays whatever its party: it is the master area.
        game.m_pGameAreaMaster = m_pAreaA;
        // The test application has no pointer of its own, nor the font names of the options.
        m_fx.App().ReadIniFonts();
        m_pCursor = std::make_unique<COmnCursor>();
        m_fx.App().m_pObjectCursor = m_pCursor.get();
        m_pCursor->LoadCursors();
        m_fx.SelectWorldScreen();
        ASSERT_EQ(game.GetVisibleArea(), m_pAreaA);
        game.m_worldTime.StartTime();
        // The pointer is over the window, so every present draws it.
        CVidMode* pMode = m_fx.Mode();
        ASSERT_NE(pMode, nullptr);
        MovePointer(320, 200);
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 0;
        m_fx.HookSleeps(FALSE);
        m_fx.StopDisplay();
        m_fx.App().m_pObjectCursor = nullptr;
        m_pCursor.reset();
    }

    void SetClock(DWORD dwNow) { PlSetTickCountOffset(dwNow - m_dwStanding); }

    // What the engine core's input polling does when the pointer moves over the window.
    void MovePointer(LONG x, LONG y)
    {
        CVidMode* pMode = m_fx.Mode();
        pMode->m_csPointer.Lock();
        pMode->m_bPointerInWindow = TRUE;
        pMode->m_csPointer.Unlock();
        CGameTestTessel& app = m_fx.App();
        app.m_csPointer.Lock();
        app.m_ptPointer = POINT { x, y };
        app.m_bPointerDrawn = FALSE;
        app.m_csPointer.Unlock();
    }

    CScreenWorld& World() { return m_fx.Session().World(); }
    COmnGame& Game() { return m_fx.Game(); }

    // Runs fnTick(i) for i = 0 .. nTicks - 1 on a game-loop thread (its sleeps hooked, the clock
    // 33 ms on per tick) while this thread runs the world screen's frame until the loop is done.
    // Every TICKS_PER_FRAME_WAIT ticks the loop waits until a frame has begun and ended after its
    // last tick. Returns the number of frames drawn.
    int RunAgainstFrames(int nTicks, const std::function<void(int)>& fnTick)
    {
        return TicksAgainstFrames(
            nTicks, TICKS_PER_FRAME_WAIT, CLOCK_START, [this](DWORD dwNow) { SetClock(dwNow); }, fnTick,
            [this] { World().TimerSynchronousUpdate(); });
    }

    // The viewport's pixels of the back surface.
    std::vector<BYTE> ViewportPixels()
    {
        const VidRef::Image back = m_fx.BackSurface();
        const RECT r = m_pAreaA->m_cOmnara.rViewPort;
        std::vector<BYTE> a;
        for (LONG y = r.top; y < r.bottom; y++) {
            const BYTE* pRow
                = back.aBytes.data() + (static_cast<size_t>(y) * back.nWidth + r.left) * back.nBpp;
            a.insert(a.end(), pRow, pRow + static_cast<size_t>(r.right - r.left) * back.nBpp);
        }
        return a;
    }

    CWorldFixture m_fx { CWorldFixture::AREA_A };
    // Made after the data set is up, gone (with the display) before the data set goes.
    std::unique_ptr<COmnCursor> m_pCursor;
    DWORD m_dwStanding = 0;
    CGameArea* m_pAreaA = nullptr;
    CGameArea* m_pAreaB = nullptr; // deleted by the tick
    BYTE m_nSlotB = 0;
};

// 600 ticks with everything the game loop changes, in turn, while the main thread draws frames
// with the pointer. Afterwards the released area is gone, the visible one stays, and a frame drawn
// through the pool the churn left equals one drawn through a pool rebuilt from nothing.
TEST_F(CScreenWorldThreadTest, TicksWithChurnAgainstFrames)
{
    CScreenWorld& world = World();
    COmnCursor& cursor = *m_fx.App().m_pObjectCursor;
    const CString sLong(
        "A long paragraph that the message window cannot show in fewer than three of its lines, "
        "so that the small window grows into the medium one and the viewport shrinks with it; "
        "and it goes on for a while longer to be sure of the third line.");
    const int nFrames = RunAgainstFrames(600, [&](int i) {
        world.AsynchronousUpdate(TRUE);
        COmnara& viewport = m_pAreaA->m_cOmnara;
        const int nRound = i / 12;
        switch (i % 12) {
        case 0:
            // A timed scroll, or a jump.
            world.StartScroll(200 + 97 * (nRound % 13), 150 + 61 * (nRound % 11),
                static_cast<SHORT>(nRound % 3 == 0 ? 0 : 30));
            break;
        case 1:
            world.SetPendingViewport(
                nRound % 2 == 0 ? COmnara::VIEWPORT_RECT_3 : COmnara::VIEWPORT_RECT_1, TRUE);
            break;
        case 2:
            if (nRound % 2 == 0) {
                world.HideInterface();
            } else {
                world.UnhideInterface();
            }
            break;
        case 3:
            world.TogglePauseGame(TRUE, FALSE, 0);
            break;
        case 4:
            world.DisplayText(CString("Zed"), sLong, -1, nRound % 2);
            break;
        case 5: {
            static const INT aCursors[] = { 0, 2, COmnCursor::CURSOR_SCROLL, 4 };
            cursor.m_nScrollDirection = nRound % 8;
            cursor.SetCursor(aCursors[nRound % 4], nRound % 2, nRound % 5 == 0 ? 3 : -1);
            break;
        }
        case 6:
            if (nRound % 2 == 0) {
                STRREF strref = 1;
                cursor.SetToolTip(&strref, nullptr, 0, 0, CString("F3"));
            } else {
                STRREF strref = static_cast<STRREF>(-1);
                CString sText("A tip\nof two lines that the scroll unrolls");
                cursor.ShowToolTipText(&strref, nullptr, &sText);
            }
            break;
        case 7:
            if (nRound % 2 == 0) {
                cursor.SetItemPointer(CResRef("CURSORS"), 1, 2);
            } else {
                cursor.SetCursor(0, TRUE, -1);
            }
            break;
        case 8:
            if (nRound % 3 == 0) {
                viewport.SetTextScreen(CResRef(TEXT_SCREEN_PICTURE), 1, -1);
            } else if (nRound % 3 == 1) {
                viewport.SetTextScreenText(2, -1);
            } else {
                viewport.EndTextScreen();
            }
            break;
        case 9:
            viewport.SetScreenShake(TRUE, static_cast<WORD>(nRound % 6), CPoint(6, 4));
            break;
        case 10: {
            // An effect greys the world (or ends doing so): every held tile is drawn again.
            g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = nRound % 2 == 0 ? 1 : 0;
            CSingleLock lock(&m_pAreaA->m_critSect, TRUE);
            Game().m_cVRamPool.InvalidateAll();
            break;
        }
        case 11:
            // The pointer moves over the screen (the input polling's part of the loop).
            MovePointer(40 + 53 * (nRound % 11), 30 + 41 * (nRound % 11));
            world.OnMouseMove(40 + 53 * (nRound % 11), 30 + 41 * (nRound % 11));
            break;
        }
    });
    EXPECT_GE(nFrames, 600 / TICKS_PER_FRAME_WAIT);

    // The area without the party went; the visible one stayed.
    EXPECT_EQ(Game().m_gameAreas[m_nSlotB], nullptr);
    EXPECT_EQ(Game().GetVisibleArea(), m_pAreaA);

    // Back to a plain view: no text screen, no grey, interface shown, the clock running.
    m_pAreaA->m_cOmnara.EndTextScreen();
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 0;
    world.UnhideInterface();
    if (world.m_bPaused) {
        world.TogglePauseGame(TRUE, FALSE, 0);
    }
    world.StartScroll(512, 384, 0);
    for (int i = 0; i < 40; i++) {
        world.AsynchronousUpdate(TRUE);
        world.TimerSynchronousUpdate();
    }
    // The clock stands: the picture is the same at every frame.
    Game().m_worldTime.StopTime();
    world.TimerSynchronousUpdate();
    const std::vector<BYTE> aAfterChurn = ViewportPixels();
    ASSERT_FALSE(aAfterChurn.empty());
    EXPECT_NE(std::count(aAfterChurn.begin(), aAfterChurn.end(), aAfterChurn[0]),
        static_cast<long>(aAfterChurn.size()))
        << "the area's tiles are drawn";
    {
        CSingleLock lock(&world.m_critSect, TRUE);
        Game().m_cVRamPool.Destroy();
        Game().m_cVRamPool.Init(m_fx.Mode());
    }
    world.TimerSynchronousUpdate();
    world.TimerSynchronousUpdate();
    EXPECT_TRUE(aAfterChurn == ViewportPixels()) << "the pool held a tile that differs from its drawing";
}

// The weather on the game loop while the main thread draws the viewport: rain and snow started
// and stopped, both storms built, thinned and thickened, updated, reseeded and destroyed, and time
// stopped and started again, tick by tick. Each storm's lock keeps a frame from seeing a freed or
// half-moved array; the densities, the viewport's weather and the time-stop counters are atomics.
TEST_F(CScreenWorldThreadTest, StormsAndTimeStopOnTheGameLoopAgainstViewportFrames)
{
    CScreenWorld& world = World();
    CWeather& weather = world.m_weather;
    COmnGame& game = Game();
    COmnara& viewport = m_pAreaA->m_cOmnara;
    // An area whose type allows weather, with the viewport's weather drawing on.
    m_pAreaA->m_header.m_areaType |= CWeather::AREA_HAS_WEATHER;
    m_pAreaA->m_header.m_rainProbability = 0;
    m_pAreaA->m_header.m_snowProbability = 0;
    viewport.wAreaFlags |= 0x04;
    game.GetOptions().m_bWeatherEnabled = 1;
    const CRect rView(viewport.rViewPort);
    const int nTicks = 240;
    const int nFrames = RunAgainstFrames(nTicks, [&](int i) {
        world.AsynchronousUpdate(TRUE);
        const DWORD t = game.m_worldTime.m_gameTime.load();
        const int nRound = i / 10;
        switch (i % 10) {
        case 0:
            weather.SetWeather(
                m_pAreaA, t, nRound % 2 == 0 ? COMNARA_WEATHER_TYPE_RAIN : COMNARA_WEATHER_TYPE_SNOW);
            break;
        case 1:
            // The other kind's storm too, over the view as it is now.
            if (nRound % 2 == 0) {
                weather.m_cSnowStorm.Create(viewport.nCurrentX, viewport.nCurrentY, rView);
            } else {
                weather.m_cRainStorm.Create(viewport.nCurrentX, viewport.nCurrentY, rView);
            }
            break;
        case 2:
            weather.m_cRainStorm.SetDensity(25 * (nRound % 11));
            weather.m_cSnowStorm.SetDensity(250 - 25 * (nRound % 11));
            viewport.SetCurrentWeather(RGB(200, 200, 200), COMNARA_WEATHER_TYPE_RAIN, 12, 0);
            break;
        case 3:
        case 4:
            weather.m_cRainStorm.AIUpdate();
            weather.m_cSnowStorm.AIUpdate();
            break;
        case 5:
            weather.m_cRainStorm.ForEach(
                [&](CRainDrop& d) { weather.m_cRainStorm.Reseed(d, CRect(0, 0, 640, 640)); });
            weather.m_cSnowStorm.ForEach(
                [&](CSnowFlake& f) { weather.m_cSnowStorm.Reseed(f, CRect(0, 0, 640, 640)); });
            break;
        case 6:
            // Time stops for everybody but the first party member, and the world turns grey.
            game.m_idTimeStopCaster = game.m_characterPortraits[0];
            game.m_nTimeStopTicks = 30;
            game.m_nTimeStopGreyTicks = 30;
            break;
        case 7:
            weather.m_cRainStorm.AIUpdate();
            weather.m_cSnowStorm.AIUpdate();
            weather.AIUpdate();
            break;
        case 8:
            game.m_nTimeStopTicks = 0;
            game.m_nTimeStopGreyTicks = 0;
            game.m_idTimeStopCaster = -1;
            break;
        case 9:
            weather.StopWeather(m_pAreaA, t);
            weather.m_cRainStorm.Destroy();
            weather.m_cSnowStorm.Destroy();
            viewport.SetCurrentWeather(CWeather::CLEAR_TINT, COMNARA_WEATHER_TYPE_NOWEATHER, 0, 0);
            break;
        }
    });
    EXPECT_GE(nFrames, nTicks / TICKS_PER_FRAME_WAIT);
    EXPECT_FALSE(weather.m_cRainStorm.IsBuilt());
    EXPECT_FALSE(weather.m_cSnowStorm.IsBuilt());
    EXPECT_EQ(weather.m_nType, COMNARA_WEATHER_TYPE_NOWEATHER);
    EXPECT_EQ(game.m_nTimeStopTicks.load(), 0);
    EXPECT_EQ(game.GetVisibleArea(), m_pAreaA);
}

// The world screen activated again and again on the game loop (the tile pool rebuilt, the area
// activated, the pointer chosen) while the main thread draws.
TEST_F(CScreenWorldThreadTest, ActivationOnTheGameLoopAgainstFrames)
{
    CScreenWorld& world = World();
    const int nFrames = RunAgainstFrames(120, [&](int i) {
        world.AsynchronousUpdate(TRUE);
        if (i % 6 == 0) {
            world.EngineActivated();
        }
    });
    EXPECT_GE(nFrames, 120 / TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(Game().GetVisibleArea(), m_pAreaA);
    EXPECT_EQ(m_fx.App().m_pObjectCursor->m_nCurrentCursor, 0);
    EXPECT_GT(Game().m_cVRamPool.nSlots, 0);
}

// The world screen left for another screen and selected again on the game loop, as a movie's
// start and end do, while the main thread draws frames in which the area's objects draw their
// effects (which ask the area's view for the active screen's video mode). Under the thread checker
// a frame that reads the active screen without the engine switch's ordering is a report.
TEST_F(CScreenWorldThreadTest, ScreenLeftAndSelectedAgainOnTheGameLoopAgainstFrames)
{
    CScreenWorld& world = World();
    CTestEngine& other = m_fx.Session().Engine(0);
    COmnara& view = m_pAreaA->m_cOmnara;
    const int nActivated = other.CountCalls("EngineActivated");
    const int nTicks = 120;
    const int nFrames = TicksAgainstFrames(
        nTicks, TICKS_PER_FRAME_WAIT, CLOCK_START, [this](DWORD dwNow) { SetClock(dwNow); },
        [&](int i) {
            world.AsynchronousUpdate(TRUE);
            if (i % 6 == 2) {
                m_fx.App().SelectEngine(&other);
            } else if (i % 6 == 5) {
                m_fx.App().SelectEngine(&world);
            }
        },
        [&] {
            world.TimerSynchronousUpdate();
            // What a creature's or a pile's drawing does first: the FX surface of the mode.
            RECT rFx = { 0, 0, 16, 16 };
            if (view.FXPrep(&rFx, 0, -1, nullptr, nullptr) && view.FXLock(&rFx, 0)) {
                view.FXUnlock(0, &rFx, nullptr);
            }
        });
    EXPECT_GE(nFrames, nTicks / TICKS_PER_FRAME_WAIT);
    // The last tick selected the world screen again: it is active, with its area and pointer.
    EXPECT_EQ(m_fx.App().GetCurrentVideoMode(), m_fx.Mode());
    EXPECT_EQ(Game().GetVisibleArea(), m_pAreaA);
    EXPECT_EQ(other.CountCalls("EngineActivated") - nActivated, nTicks / 6);
    EXPECT_EQ(m_fx.App().m_pObjectCursor->m_nCurrentCursor, 0);
}


// A button record of a panel's row of controls.
CHU_CONTROL_BUTTON PanelButton(DWORD nId)
{
    CHU_CONTROL_BUTTON record {};
    record.nId = nId;
    record.x = static_cast<WORD>(4 + 40 * (nId % 12));
    record.y = 4;
    record.nWidth = 38;
    record.nHeight = 38;
    return record;
}

// The panels the game loop switches while the main thread draws them: the action bar through its
// states, the container panel over a pile opened and closed, the party choice, the error popup
// and the party death panel, in turn. Every switch changes panels, controls and cells that the
// frame reads; under the thread checker a switch made outside the render lock is a report.
TEST_F(CScreenWorldThreadTest, PanelsAndTheBarSwitchedOnTheGameLoopAgainstFrames)
{
    CScreenWorld& world = World();
    CUIManager& manager = world.m_cUIManager;
    // The container panel's controls, the party choice's and the error popup's.
    CUIPanel* pContainer = manager.GetPanel(8);
    ASSERT_NE(pContainer, nullptr);
    for (DWORD nId : { 0u, 1u, 2u, 3u, 4u, 5u, 10u, 11u, 12u, 13u }) {
        CHU_CONTROL_BUTTON record = PanelButton(nId);
        pContainer->AddControl(new CUIControlButtonWorldContainerSlot(pContainer, &record));
    }
    CHU_CONTROL_BUTTON icon = PanelButton(50);
    pContainer->AddControl(new CUIControlButtonWorldContainerIcon(pContainer, &icon));
    CHU_CONTROL_BUTTON close = PanelButton(51);
    pContainer->AddControl(new CUIControlButtonWorldContainerClose(pContainer, &close));
    for (DWORD nId : { 52u, 53u }) {
        CHU_CONTROL_SCROLLBAR bar {};
        bar.nId = nId;
        bar.x = static_cast<WORD>(nId == 52 ? 130 : 300);
        bar.nWidth = 12;
        bar.nHeight = 80;
        bar.nTextDisplayId = 0xFFFFFFFFu;
        pContainer->AddControl(new CUIControlScrollBarWorldContainer(pContainer, &bar));
    }
    CHU_CONTROL_BUTTON weight = PanelButton(54);
    pContainer->AddControl(new CUIControlEncumbrance(pContainer, &weight));
    CHU_CONTROL_LABEL gold {};
    gold.nId = 0x10000036;
    gold.nWidth = 60;
    gold.nHeight = 16;
    pContainer->AddControl(new CUIControlLabel(pContainer, &gold));
    pContainer->SetControlsActive(FALSE);
    for (DWORD nPanelId : { 24u, 25u }) {
        CUIPanel* pPanel = manager.GetPanel(nPanelId);
        ASSERT_NE(pPanel, nullptr);
        if (nPanelId == 24) {
            for (DWORD nId = 0; nId < 7; nId++) {
                CHU_CONTROL_BUTTON record = PanelButton(nId);
                pPanel->AddControl(new CUIControlButtonWorldChoicePortrait(pPanel, &record));
            }
            CHU_CONTROL_BUTTON done = PanelButton(8);
            pPanel->AddControl(new CUIControlButtonWorldChoiceDone(pPanel, &done));
            CHU_CONTROL_BUTTON remove = PanelButton(15);
            pPanel->AddControl(new CUIControlButtonWorldChoiceRemove(pPanel, &remove));
        } else {
            for (DWORD nId : { 1u, 2u }) {
                CHU_CONTROL_BUTTON record = PanelButton(nId);
                pPanel->AddControl(new CUIControlButtonWorldError(pPanel, &record));
            }
        }
        CHU_CONTROL_LABEL label {};
        label.nId = nPanelId == 24 ? 0x1000000F : 0x0FFFFFFF;
        label.nWidth = 200;
        label.nHeight = 16;
        pPanel->AddControl(new CUIControlLabel(pPanel, &label));
        pPanel->SetControlsActive(FALSE);
    }
    CGameContainer* pPile = CGameContainer::CreatePile(m_pAreaA, CRect(300, 300, 317, 313));
    ASSERT_NE(pPile, nullptr);
    Game().m_iContainer = pPile->m_id;
    Game().m_iContainerSprite = -1;
    Game().m_bGameLoaded = TRUE;

    static const INT BAR_STATES[] = { 0, 2, 109, 112, 4, 1 };
    const int nTicks = 8 * 24;
    const int nFrames = RunAgainstFrames(nTicks, [&](int i) {
        world.AsynchronousUpdate(TRUE);
        const int nRound = i / 8;
        switch (i % 8) {
        case 0:
            Game().m_cButtonArray.SetState(BAR_STATES[nRound % 6]);
            break;
        case 1:
            world.StartContainer();
            break;
        case 2:
            Game().m_cButtonArray.RefreshState();
            world.StopContainer();
            break;
        case 3:
            world.StartPartyChoice();
            break;
        case 4:
            world.StopPartyChoice();
            break;
        case 5:
            world.ShowErrorPopup(2);
            break;
        case 6:
            world.HideErrorPopup();
            break;
        case 7:
            if (nRound % 2 == 0) {
                world.ShowDeathPanel();
            } else {
                world.HideDeathPanel();
            }
            break;
        }
    });
    EXPECT_GE(nFrames, nTicks / TICKS_PER_FRAME_WAIT);
    // Every panel closed again: no popup up, the bar in the last state entered.
    EXPECT_EQ(world.GetTopPopupId(), -1);
    EXPECT_EQ(Game().m_cButtonArray.m_nState, BAR_STATES[(nTicks / 8 - 1) % 6]);
    // The container was opened over the death panel on alternate rounds and closed again: once
    // more a tick in the normal input mode leaves its panel closed, no control of it active.
    world.AsynchronousUpdate(TRUE);
    EXPECT_FALSE(pContainer->IsActive());
    for (POSITION pos = pContainer->m_lControls.GetHeadPosition(); pos != nullptr;) {
        EXPECT_EQ(static_cast<CUIControlBase*>(pContainer->m_lControls.GetNext(pos))->m_bActive.load(), 0);
    }
    Game().m_iContainer = -1;
    Game().m_bGameLoaded = FALSE;
}

// The console line opened and closed on the game loop (Ctrl+Space) while the main thread draws
// the panels: each opening takes the bottom bar's controls off, puts the console panel's on and
// gives its line the keyboard (the field's focus, the edit keys), each closing undoes it, and the
// frames draw the console panel's background and the line's field mosaics meanwhile. Under the
// thread checker a change made outside the render lock is a report.
TEST_F(CScreenWorldThreadTest, TheConsoleOpenedAndClosedOnTheGameLoopAgainstFrames)
{
    CScreenWorld& world = World();
    CUIPanel* pPanel = world.m_cUIManager.GetPanel(CScreenWorld::PANEL_CONSOLE);
    ASSERT_NE(pPanel, nullptr);
    CHU_CONTROL_EDIT record {};
    record.nId = 0;
    record.x = 8;
    record.y = 8;
    record.nWidth = 480;
    record.nHeight = 24;
    record.nMaxLength = 200;
    record.refMosaic[1] = CResRef("WPANEL");
    record.refMosaic[2] = CResRef("WSIDE");
    record.refFont = CResRef("NORMAL");
    pPanel->AddControl(new CLuaTestConsole(pPanel, &record));
    pPanel->SetControlsActive(FALSE);
    Game().m_bGameLoaded = TRUE;

    const int nTicks = 2 * 60;
    int nOpened = 0;
    const int nFrames = RunAgainstFrames(nTicks, [&](int) {
        world.AsynchronousUpdate(TRUE);
        // The fixture's game is in a cut-scene input mode, whose tick hides the interface once;
        // the line opens only over a shown one.
        if (world.m_cUIManager.m_bHidden) {
            world.UnhideInterface();
        }
        world.ToggleConsoleInput();
        if (world.GetTopPopupId() == static_cast<LONG>(CScreenWorld::PANEL_CONSOLE)) {
            nOpened++;
        }
    });
    EXPECT_GE(nFrames, nTicks / TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nOpened, nTicks / 2);
    // An even number of toggles: the line closed, the bottom bar back.
    EXPECT_EQ(world.GetTopPopupId(), -1);
    EXPECT_EQ(world.m_cUIManager.GetCapture(), nullptr);
    EXPECT_FALSE(pPanel->IsActive());
    Game().m_bGameLoaded = FALSE;
}
} // namespace


// The console in the program's order: the start script's set-up on the main thread; then console
// lines entered on the game-loop thread (text shown, the game's gold, variables and options
// written, the clock moved) while the main thread draws; then the end script after the join.
TEST_F(CScreenWorldThreadTest, ConsoleLinesAgainstFrames)
{
    TempDir folder;
    folder.WriteFile("dialog.tlk",
        std::string(reinterpret_cast<const char*>(ShellFixture::TalkTable({ { 13711, "/" } }).data()),
            ShellFixture::TalkTable({ { 13711, "/" } }).size()));
    ASSERT_TRUE(
        m_fx.App().m_cTlkTable.AddTlkFile((folder / "dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
    CUIPanel* pPanel = World().m_cUIManager.GetPanel(6);
    ASSERT_NE(pPanel, nullptr);
    CHU_CONTROL_EDIT record {};
    record.nId = 90;
    record.nWidth = 600;
    record.nHeight = 20;
    record.nMaxLength = 1000;
    CLuaTestConsole* pConsole = new CLuaTestConsole(pPanel, &record);
    pPanel->AddControl(pConsole);

    CPlLua::ResetForTests();
    OpenLuaConsolePackage();
    ASSERT_EQ(LuaStartUp(), CPlLua::LUA_RESULT_NOFILE);
    Game().m_bGameLoaded = TRUE;
    const DWORD nGold = Game().m_gameSave.m_nPartyGold;
    static const char* const LINES[] = {
        "CLUAConsole:new():DisplayText(\"tick\")",
        "n = (n or 0) + 1",
        "CLUAConsole:new():AddGold(1)",
        "CLUAConsole:new():SetGlobal(\"THREADED\", \"GLOBAL\", n)",
        "GetTavrelTessel():GetObjectGame():GetOptions().m_nBoredTime = n",
        "CLUAConsole:new():AdvanceRealTime(1)",
        "GetTavrelTessel():SetLimitTransparency(n % 2)",
        "error(\"on purpose\")",
    };
    const int nTicks = 8 * 12;
    testing::internal::CaptureStderr();
    RunAgainstFrames(nTicks, [&](int i) {
        World().AsynchronousUpdate(TRUE);
        pConsole->Enter(LINES[i % 8]);
    });
    const std::string sErrors = testing::internal::GetCapturedStderr();
    EXPECT_NE(sErrors.find("on purpose"), std::string::npos);
    EXPECT_EQ(Game().m_gameSave.m_nPartyGold, nGold + static_cast<DWORD>(nTicks / 8));
    EXPECT_EQ(Game().GetOptions().m_nBoredTime, static_cast<DWORD>(nTicks / 8));

    TempDir end;
    end.WriteFile("luaAutoS.cfg", "ended = n");
    {
        LuaTestWorld::ScopedFolder inFolder(end.Path());
        EXPECT_EQ(LuaShutDown(), CPlLua::LUA_RESULT_OK);
    }
    CPlLua::Lock();
    lua_State* L = CPlLua::GetState();
    lua_getglobal(L, "ended");
    EXPECT_EQ(lua_tointeger(L, -1), nTicks / 8);
    lua_pop(L, 1);
    CPlLua::Unlock();
    CPlLua::SetErrorMethod(NULL);
    CPlLua::ResetForTests();
    m_fx.App().SetLimitTransparency(0);
}
