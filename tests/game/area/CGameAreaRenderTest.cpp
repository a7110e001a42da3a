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
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "afx/CSingleLock.h"

namespace {

using Names = std::vector<std::string>;

// The viewport's recorded calls of the last render.
Names ViewportCalls()
{
    Names aCalls;
    for (const std::string& s : CStandInLog::Entries()) {
        if (s.rfind("COmnara::", 0) == 0 || s.rfind("CGameSprite::RenderMarkers", 0) == 0) {
            aCalls.push_back(s);
        }
    }
    return aCalls;
}

} // namespace

// Back, front, top, each from its head, under THREAD_SYNCH shares, between the viewport's tiles
// and its overlays; nothing when the viewport has nothing to draw or the area is not loaded.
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
    CStandInLog::Clear();
    area.m_nScrollState = 3;
    area.m_nScrollStateOnce = 5;
    area.Render(nullptr, 0);
    EXPECT_EQ(fix.m_aLog, (Names { "RB1", "RB2", "RF1", "RF2", "RT1", "RT2" }));
    EXPECT_EQ(aUpdateWhileDrawing, std::vector<BYTE> { CGameObjectArray::SHARED });
    EXPECT_EQ(ViewportCalls(), (Names { "COmnara::RenderOverlays" }));
    EXPECT_EQ(area.m_nScrollStateOnce, 0);

    fix.m_aLog.clear();
    CStandInLog::Clear();
    area.Render(nullptr, 0);
    EXPECT_EQ(ViewportCalls(), (Names { "COmnara::RenderOverlays" }));

    fix.m_aLog.clear();
    area.m_bAreaLoaded = 0;
    CStandInLog::Clear();
    area.Render(nullptr, 0);
    area.m_bAreaLoaded = 1;
    EXPECT_TRUE(fix.m_aLog.empty());
    EXPECT_TRUE(ViewportCalls().empty());
}

// A fade whose counter is still at its length draws only its colour at intensity 0; from then on
// the area is drawn and the colour laid over it at the intensity of the counter after its step.
TEST(CGameAreaRenderTest, Fade)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    fix.Object("F", 0, 0, CGameObject::LIST_FRONT);
    area.UpdateVertLists();
    area.SetFade(10, 10, 0x123456);
    CStandInLog::Clear();
    area.Render(nullptr, 0);
    EXPECT_EQ(ViewportCalls(), (Names { "COmnara::FadeFill 123456 0" }));
    EXPECT_TRUE(fix.m_aLog.empty());
    EXPECT_EQ(area.m_nFadeCounter, 9);
    CStandInLog::Clear();
    area.Render(nullptr, 0);
    EXPECT_EQ(ViewportCalls(), (Names { "COmnara::RenderOverlays", "COmnara::FadeFill 123456 51" }));
    EXPECT_EQ(fix.m_aLog, (Names { "RF" }));
    EXPECT_EQ(area.m_nFadeCounter, 8);
    area.SetFade(1, 4, 0);
    CStandInLog::Clear();
    area.Render(nullptr, 0);
    EXPECT_EQ(ViewportCalls().back(), "COmnara::FadeFill 000000 255");
    CStandInLog::Clear();
    area.Render(nullptr, 0);
    EXPECT_EQ(ViewportCalls(), (Names { "COmnara::RenderOverlays" }));
}

// Mode 3 aims a circle around the formation start, mode 0 shows the selection rectangle clamped
// to the view; nothing while the corners are within 8 pixels or in the other modes.
TEST(CGameAreaRenderTest, PointerFeedback)
{
    struct {
        SHORT nMode;
        CRect rBox;
        const char* szExpected; // empty: no feedback
    } const aCases[] = {
        { 3, CRect(100, 100, 130, 109), "COmnara::DrawEllipse 70 80 32 24 00FF00" },
        { 3, CRect(100, 100, 108, 92), "" },
        { 3, CRect(100, 100, 100, 91), "COmnara::DrawEllipse 70 80 12 9 00FF00" },
        { 0, CRect(100, 40, 600, 50), "COmnara::DrawRect 100 40 511 50 00FF00" },
        { 0, CRect(300, 200, 20, -30), "COmnara::DrawRect 300 200 20 0 00FF00" },
        { 0, CRect(100, 40, 108, 48), "" },
        { 1, CRect(100, 100, 130, 109), "" },
        { 2, CRect(100, 100, 130, 109), "" },
    };
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    area.m_cOmnara.rViewPort = CRect(64, 6, 576, 390);
    area.m_ptFormationStart = CPoint(70, 80);
    for (const auto& c : aCases) {
        fix.Game().m_nState = c.nMode;
        area.m_rSelectionBox = c.rBox;
        CStandInLog::Clear();
        area.Render(nullptr, 0);
        Names aExpected { "COmnara::RenderOverlays" };
        if (*c.szExpected != '\0') {
            aExpected.push_back(c.szExpected);
        }
        EXPECT_EQ(ViewportCalls(), aExpected) << c.nMode << " " << c.rBox.right << " " << c.rBox.bottom;
    }
}

// The party members below m_nCharacters draw their markers, none beyond the party's size; the
// first render of a delayed area resets the tile cache and starts the clock, not in a cut scene.
TEST(CGameAreaRenderTest, PartyMarkersAndFirstRender)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    COmnGame& game = fix.Game();
    std::vector<CGameSprite*> aParty;
    for (const char* szName : { "P0", "P1", "P2" }) {
        aParty.push_back(fix.Creature(szName, 0, 0, CGameObject::LIST_FRONT, FALSE));
    }
    for (INT i = 0; i < 3; i++) {
        game.m_characterPortraits[i] = aParty[i]->m_id;
    }
    game.m_nCharacters = 3;
    for (BYTE nCharacters : { 0, 2, 255 }) {
        area.m_nCharacters = nCharacters;
        CStandInLog::Clear();
        area.Render(nullptr, 0);
        Names aExpected { "COmnara::RenderOverlays" };
        for (INT i = 0; i < nCharacters && i < 3; i++) {
            aExpected.push_back("CGameSprite::RenderMarkers " + std::to_string(aParty[i]->m_id));
        }
        EXPECT_EQ(ViewportCalls(), aExpected) << int(nCharacters);
    }
    area.m_nCharacters = 0;

    for (DWORD mode : { 0xFFFFFFFFu, 0x1016Eu, 0x3016Eu }) {
        game.m_worldTime.m_active = FALSE;
        game.GetGameSave().m_mode = mode;
        area.m_nStartDelay = 3;
        CStandInLog::Clear();
        area.Render(nullptr, 0);
        EXPECT_EQ(ViewportCalls().front(), "COmnara::ResetTileCache");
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
    CStandInLog::Enable(FALSE);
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
    CStandInLog::Enable(TRUE);
    EXPECT_EQ(area.m_lVertSort.GetCount() + area.m_lVertSortBack.GetCount() + area.m_lVertSortTop.GetCount(), 12);
    const size_t nUpdates = static_cast<size_t>(
        std::count_if(fix.m_aLog.begin(), fix.m_aLog.end(), [](const std::string& s) { return s[0] == 'U'; }));
    EXPECT_GE(nUpdates, static_cast<size_t>(ROUNDS));
    EXPECT_TRUE(fix.NodesMatch(area.m_lVertSort));
}
