// The area's render pass: the order in which objects are drawn, the fade, the pointer feedback of
// the targeting modes and the party markers; the tick and the render on two threads under the
// world screen's lock.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AreaListsFixture.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CEngine.h"
#include "COmnVRamPool.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CreatureRenderBed.h"
#include "afx/CSingleLock.h"

namespace {

using GameAreaRenderNames = std::vector<std::string>;

// A display mode that records the fills and outlines the viewport hands it, in the stand-in log
// beside the viewport's own recorded calls ("Mode::<name> ...").
class CGameAreaRenderRecordingMode : public CVidMode {
public:
    void FillRect(INT nSurface, COLORREF rgbColor, DWORD /*dwIgnored*/, const RECT& r) override
    {
        CTestCallLog::Add("Mode::FillRect %d %06lX %ld %ld %ld %ld", nSurface, static_cast<unsigned long>(rgbColor),
            static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right),
            static_cast<long>(r.bottom));
    }
    BOOL DrawRect(const RECT& r, INT nSurface, const RECT& rClip, COLORREF rgbColor) override
    {
        CTestCallLog::Add("Mode::DrawRect %ld %ld %ld %ld on %d clip %ld %ld %ld %ld %06lX", static_cast<long>(r.left),
            static_cast<long>(r.top), static_cast<long>(r.right), static_cast<long>(r.bottom), nSurface,
            static_cast<long>(rClip.left), static_cast<long>(rClip.top), static_cast<long>(rClip.right),
            static_cast<long>(rClip.bottom), static_cast<unsigned long>(rgbColor));
        return TRUE;
    }
    BOOL DrawEllipse(const POINT& ptCentre, const SIZE& axes, const RECT& rClip, COLORREF rgbColor) override
    {
        CTestCallLog::Add("Mode::DrawEllipse %ld %ld %ld %ld clip %ld %ld %ld %ld %06lX", static_cast<long>(ptCentre.x),
            static_cast<long>(ptCentre.y), static_cast<long>(axes.cx), static_cast<long>(axes.cy),
            static_cast<long>(rClip.left), static_cast<long>(rClip.top), static_cast<long>(rClip.right),
            static_cast<long>(rClip.bottom), static_cast<unsigned long>(rgbColor));
        return TRUE;
    }
};

// The viewport's and the display's recorded calls of the last render.
GameAreaRenderNames ViewportCalls()
{
    GameAreaRenderNames aCalls;
    for (const std::string& s : CTestCallLog::Entries()) {
        if (s.rfind("COmnara::", 0) == 0 || s.rfind("Mode::", 0) == 0) {
            aCalls.push_back(s);
        }
    }
    return aCalls;
}

// Draws through the display handed to the render: no screen is active meanwhile.
class NoActiveScreen {
public:
    NoActiveScreen()
        : m_pSaved(g_pTessel->m_pActiveEngine)
    {
        g_pTessel->m_pActiveEngine = nullptr;
    }
    ~NoActiveScreen() { g_pTessel->m_pActiveEngine = m_pSaved; }

private:
    CEngine* m_pSaved;
};

} // namespace

// Back, front, top, each from its head, under THREAD_SYNCH shares, between the viewport's tiles
// and its weather; nothing when the viewport has nothing to draw or the area is not loaded.
TEST(CGameAreaRenderTest, DrawsBackFrontTopFromTheHead)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    fix.Object("B2", 0, 0, CGameObject::LIST_BACK);
    fix.Object("B1", 0, 0, CGameObject::LIST_BACK);
    fix.Object("F1", 0, 10, CGameObject::LIST_FRONT);
    fix.Object("F2", 0, 20, CGameObject::LIST_FRONT);
    fix.Object("T2", 0, 0, CGameObject::LIST_TOP);
    CTestAreaObject* pT1 = fix.Object("T1", 0, 0, CGameObject::LIST_TOP);
    area.UpdateVertLists();
    std::vector<BYTE> aUpdateWhileDrawing;
    pT1->m_fnOnRender = [&](CTestAreaObject& self) {
        CGameObject* pDenied = nullptr;
        aUpdateWhileDrawing.push_back(
            fix.Game().m_cObjectArray.GetDeny(self.m_id, CGameObjectArray::THREAD_ASYNCH, &pDenied, 0));
    };
    CTestCallLog::Clear();
    area.m_nScrollState = 3;
    area.m_nScrollStateOnce = 5;
    area.Render(nullptr, 0);
    EXPECT_EQ(fix.m_aLog, (GameAreaRenderNames { "RB1", "RB2", "RF1", "RF2", "RT1", "RT2" }));
    EXPECT_EQ(aUpdateWhileDrawing, std::vector<BYTE> { CGameObjectArray::SHARED });
    EXPECT_EQ(ViewportCalls(), (GameAreaRenderNames { "COmnara::RenderWeather" }));
    EXPECT_EQ(area.m_nScrollStateOnce, 0);

    fix.m_aLog.clear();
    CTestCallLog::Clear();
    area.Render(nullptr, 0);
    EXPECT_EQ(ViewportCalls(), (GameAreaRenderNames { "COmnara::RenderWeather" }));

    fix.m_aLog.clear();
    area.m_bAreaLoaded = 0;
    CTestCallLog::Clear();
    area.Render(nullptr, 0);
    area.m_bAreaLoaded = 1;
    EXPECT_TRUE(fix.m_aLog.empty());
    EXPECT_TRUE(ViewportCalls().empty());
}

// A fade whose counter is still at its length fills the view with its colour and draws nothing
// else; from then on the area is drawn and the colour laid over it until the counter's step
// reaches full intensity (255), which fills nothing.
TEST(CGameAreaRenderTest, Fade)
{
    AreaListsFixture fix;
    NoActiveScreen noScreen;
    CGameAreaRenderRecordingMode mode;
    CGameArea& area = fix.Area();
    area.m_cOmnara.rViewPort = CRect(64, 6, 576, 390);
    fix.Object("F", 0, 0, CGameObject::LIST_FRONT);
    area.UpdateVertLists();
    area.SetFade(10, 10, 0x123456);
    CTestCallLog::Clear();
    area.Render(&mode, 0);
    EXPECT_EQ(ViewportCalls(), (GameAreaRenderNames { "Mode::FillRect 0 123456 64 6 576 390" }));
    EXPECT_TRUE(fix.m_aLog.empty());
    EXPECT_EQ(area.m_nFadeCounter, 9);
    CTestCallLog::Clear();
    area.Render(&mode, 0);
    EXPECT_EQ(ViewportCalls(),
        (GameAreaRenderNames { "COmnara::RenderWeather", "Mode::FillRect 0 123456 64 6 576 390" }));
    EXPECT_EQ(fix.m_aLog, (GameAreaRenderNames { "RF" }));
    EXPECT_EQ(area.m_nFadeCounter, 8);
    // The fill is the colour after the screen's fade.
    mode.m_nFade = 15;
    area.SetFade(1, 4, 0x80C0FE);
    CTestCallLog::Clear();
    area.Render(&mode, 0);
    EXPECT_EQ(ViewportCalls(), (GameAreaRenderNames { "COmnara::RenderWeather" }));
    area.SetFade(2, 4, 0x80C0FE);
    CTestCallLog::Clear();
    area.Render(&mode, 0);
    EXPECT_EQ(ViewportCalls(),
        (GameAreaRenderNames { "COmnara::RenderWeather", "Mode::FillRect 0 40607F 64 6 576 390" }));
    CTestCallLog::Clear();
    area.Render(&mode, 0);
    EXPECT_EQ(ViewportCalls(), (GameAreaRenderNames { "COmnara::RenderWeather" }));
}

// The viewport flash (a debug key) fills the drawn view with its colour once a render while its
// counter runs from 90 down to the threshold 30: 61 renders, then none.
TEST(CGameAreaRenderTest, ViewportFlash)
{
    AreaListsFixture fix;
    NoActiveScreen noScreen;
    CGameAreaRenderRecordingMode mode;
    CGameArea& area = fix.Area();
    area.m_cOmnara.rViewPort = CRect(64, 6, 576, 390);
    area.SetViewportFlash(90, 30, 0x80);
    int nFilled = 0;
    for (int n = 0; n < 70; n++) {
        CTestCallLog::Clear();
        area.Render(&mode, 0);
        const GameAreaRenderNames calls = ViewportCalls();
        nFilled += !calls.empty() && calls.back() == "Mode::FillRect 0 000080 64 6 576 390" ? 1 : 0;
    }
    EXPECT_EQ(nFilled, 61);
    EXPECT_EQ(area.m_nViewportFlashCounter, 29);
}

// Mode 3 aims a circle around the formation start, mode 0 shows the selection rectangle clamped
// to the view (between its corners whichever way it was dragged), both moved to the screen and
// clipped to the viewport; nothing while the corners are within 8 pixels or in the other modes.
TEST(CGameAreaRenderTest, PointerFeedback)
{
    struct {
        SHORT nMode;
        CRect rBox;
        const char* szExpected; // empty: no feedback
    } const aCases[] = {
        { 3, CRect(100, 100, 130, 109), "Mode::DrawEllipse 134 86 32 24 clip 64 6 576 390 00FF00" },
        { 3, CRect(100, 100, 108, 92), "" },
        { 3, CRect(100, 100, 100, 91), "Mode::DrawEllipse 134 86 12 9 clip 64 6 576 390 00FF00" },
        { 0, CRect(100, 40, 600, 50), "Mode::DrawRect 164 46 575 56 on 0 clip 64 6 575 389 00FF00" },
        { 0, CRect(300, 200, 20, -30), "Mode::DrawRect 84 6 364 206 on 0 clip 64 6 575 389 00FF00" },
        { 0, CRect(100, 40, 108, 48), "" },
        { 1, CRect(100, 100, 130, 109), "" },
        { 2, CRect(100, 100, 130, 109), "" },
    };
    AreaListsFixture fix;
    NoActiveScreen noScreen;
    CGameAreaRenderRecordingMode mode;
    CGameArea& area = fix.Area();
    area.m_cOmnara.rViewPort = CRect(64, 6, 576, 390);
    area.m_ptFormationStart = CPoint(70, 80);
    for (const auto& c : aCases) {
        fix.Game().m_nState = c.nMode;
        area.m_rSelectionBox = c.rBox;
        CTestCallLog::Clear();
        area.Render(&mode, 0);
        GameAreaRenderNames aExpected { "COmnara::RenderWeather" };
        if (*c.szExpected != '\0') {
            aExpected.push_back(c.szExpected);
        }
        EXPECT_EQ(ViewportCalls(), aExpected) << c.nMode << " " << c.rBox.right << " " << c.rBox.bottom;
    }
}

// The party members below m_nCharacters are asked for their edge arrows, none beyond the party's
// size; the first render of a delayed area resets the tile cache and starts the clock, not in a
// cut scene.
TEST(CGameAreaRenderTest, PartyMarkersAndFirstRender)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    COmnGame& game = fix.Game();
    std::vector<CGameSprite*> aParty;
    for (const char* szName : { "P0", "P1", "P2" }) {
        CGameSprite* pSprite = fix.Creature(szName, 0, 0, CGameObject::LIST_FRONT, FALSE);
        pSprite->SetAnimation(new CProbeAnimation());
        pSprite->m_bScheduled = pSprite->m_bEnabled = pSprite->m_bActive = TRUE;
        pSprite->m_pArea = &area;
        aParty.push_back(pSprite);
    }
    for (INT i = 0; i < 3; i++) {
        game.m_characterPortraits[i] = aParty[i]->m_id;
    }
    game.m_nCharacters = 3;
    game.m_cOptions.m_nLocatorFeedbackLevel = 4; // an arrow for every member off the screen
    for (BYTE nCharacters : { 0, 2, 255 }) {
        area.m_nCharacters = nCharacters;
        for (CGameSprite* pSprite : aParty) {
            CreatureRenderBed::Probe(pSprite).m_nCenterQueries = 0;
        }
        CTestCallLog::Clear();
        area.Render(nullptr, 0);
        EXPECT_EQ(ViewportCalls(), (GameAreaRenderNames { "COmnara::RenderWeather" })) << int(nCharacters);
        for (INT i = 0; i < 3; i++) {
            EXPECT_EQ(CreatureRenderBed::Probe(aParty[i]).m_nCenterQueries, i < nCharacters ? 1 : 0)
                << int(nCharacters) << " member " << i;
        }
    }
    area.m_nCharacters = 0;
    for (CGameSprite* pSprite : aParty) {
        pSprite->m_pArea = nullptr;
    }

    COmnVRamPool pool;
    area.m_cOmnara.pVRamPool = &pool;
    for (DWORD mode : { 0xFFFFFFFFu, 0x1016Eu, 0x3016Eu }) {
        game.m_worldTime.m_active = FALSE;
        game.GetGameSave().m_mode = mode;
        area.m_nStartDelay = 3;
        area.m_cOmnara.bForceRedraw = FALSE;
        CTestCallLog::Clear();
        area.Render(nullptr, 0);
        // The tile pool was emptied and the viewport lays its tiles out again.
        EXPECT_TRUE(area.m_cOmnara.bForceRedraw);
        EXPECT_EQ(area.m_nStartDelay, 0);
        // The clock runs in the cut-scene modes too; they only keep the interface as it is.
        EXPECT_EQ(game.m_worldTime.m_active.load(), 1) << std::hex << mode;
    }
}

// The game loop ticks the area (objects move, join and leave) while the main thread draws it,
// each under the world screen's lock, as the world screen runs them.
TEST(CGameAreaRenderThreadTest, TickAndRenderUnderTheWorldScreenLock)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    CTestCallLog::Enable(FALSE);
    fix.Game().m_worldTime.m_active = TRUE;
    std::vector<CTestAreaObject*> aObjects;
    for (int i = 0; i < 12; i++) {
        CTestAreaObject* pObject = fix.Object("O" + std::to_string(i), 0, 20 * i, static_cast<BYTE>(i % 3));
        pObject->m_nUpdateMask = 0;
        pObject->m_fnOnUpdate = [](CTestAreaObject& self) { self.m_pos.y = (self.m_pos.y + 37) % 500; };
        pObject->m_fnOnRender = [](CTestAreaObject& self) { (void)self.m_pos.y; };
        aObjects.push_back(pObject);
    }
    CCriticalSection& lock = g_pTavrelTessel->GetScreenWorld()->m_critSect;
    constexpr int ROUNDS = 300;
    std::atomic<bool> bTickDone { false };
    std::thread tick([&] {
        for (int round = 0; round < ROUNDS; round++) {
            CSingleLock hold(&lock, TRUE);
            g_pTessel->m_nUpdateCount = static_cast<DWORD>(round);
            fix.Game().m_worldTime.m_gameTime = static_cast<DWORD>(round);
            CTestAreaObject* pObject = aObjects[static_cast<size_t>(round) % aObjects.size()];
            if (round % 7 == 0) {
                pObject->RemoveFromArea();
                pObject->AddToArea(&area, CPoint(0, round % 500), 0, static_cast<BYTE>(round % 3));
            }
            area.AIUpdate();
        }
        bTickDone = true;
    });
    int nRenders = 0;
    while (!bTickDone || nRenders < 10) {
        CSingleLock hold(&lock, TRUE);
        area.Render(nullptr, 0);
        nRenders++;
    }
    tick.join();
    CTestCallLog::Enable(TRUE);
    EXPECT_EQ(area.m_lVertSort.GetCount() + area.m_lVertSortBack.GetCount() + area.m_lVertSortTop.GetCount(), 12);
    const size_t nUpdates = static_cast<size_t>(
        std::count_if(fix.m_aLog.begin(), fix.m_aLog.end(), [](const std::string& s) { return s[0] == 'U'; }));
    EXPECT_GE(nUpdates, static_cast<size_t>(ROUNDS));
    EXPECT_TRUE(fix.NodesMatch(area.m_lVertSort));
}
