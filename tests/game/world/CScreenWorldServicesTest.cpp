// The world screen's services for the console: the selection group's area move and experience,
// party gold and the debug screens, on the console's test world; the save-game thumbnail's
// drawing of an area, on a started application with a 32-bit display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameObjectArray.h"
#include "CGameArea.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenMultiPlayer.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "COmnara.h"
#include "CTavrelTessel.h"
#include "LuaTestWorld.h"
#include "UiTestBed.h"

namespace {

class CScreenWorldServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world.Build();
        ASSERT_FALSE(HasFatalFailure());
        // The lobby and chapter screens, when the test application has none.
        if (g_pTavrelTessel->m_pEngineMultiPlayer == nullptr) {
            m_pLobby = std::make_unique<CScreenMultiPlayer>();
            g_pTavrelTessel->m_pEngineMultiPlayer = m_pLobby.get();
        }
        if (g_pTavrelTessel->m_pEngineChapter == nullptr) {
            m_pChapter = std::make_unique<CScreenChapter>();
            g_pTavrelTessel->m_pEngineChapter = m_pChapter.get();
        }
        CTestCallLog::Clear();
        CAIGroup::ClearRecordedOrders();
    }
    void TearDown() override
    {
        ForgetScreens();
        GameObjectArrayResetTestHooks(Objects());
    }

    CGameObjectArray& Objects() { return m_world.Game().GetObjectArray(); }
    CGameSprite& Sprite(LONG id)
    {
        CGameSprite* pSprite = m_world.Sprite(id);
        EXPECT_NE(pSprite, nullptr);
        return *pSprite;
    }

    // The world screen active again, and the screens SetUp made taken out of the application.
    void ForgetScreens()
    {
        g_pTavrelTessel->SelectEngine(&m_world.World());
        if (m_pLobby) {
            g_pTavrelTessel->m_pEngineMultiPlayer = nullptr;
        }
        if (m_pChapter) {
            g_pTavrelTessel->m_pEngineChapter = nullptr;
        }
    }

    LuaTestWorld m_world;
    std::unique_ptr<CScreenMultiPlayer> m_pLobby;
    std::unique_ptr<CScreenChapter> m_pChapter;
};

TEST_F(CScreenWorldServicesTest, MoveToAreaGivesTheGroupTheLuaLeaveAction)
{
    for (const char* szArea : { "ar0100", "ar0100xyz", "" }) {
        SCOPED_TRACE(szArea);
        CAIGroup::ClearRecordedOrders();
        m_world.World().MoveToArea(szArea);
        const std::vector<CAIGroup::RecordedOrder> aOrders = CAIGroup::GetRecordedOrders();
        ASSERT_EQ(aOrders.size(), 1u);
        const CAIAction& action = aOrders[0].action;
        EXPECT_EQ(action.m_actionID, 110);
        EXPECT_EQ(action.m_actionID, CAIACTION_LEAVEAREALUA);
        // The name goes on exactly as given, neither cut nor upper-cased.
        EXPECT_STREQ(static_cast<const char*>(action.m_string1), szArea);
        EXPECT_EQ(action.m_dest, CPoint(0, 0));
        EXPECT_EQ(action.m_specificID, 0);
        EXPECT_EQ(action.m_specificID2, 0);
        EXPECT_EQ(action.m_specificID3, 0);
        EXPECT_TRUE(aOrders[0].bClearActions);
        EXPECT_FALSE(aOrders[0].bFirstMemberAction);
    }
    EXPECT_GE(CTestCallLog::Find("CAIGroup::GroupAction 110 ar0100xyz 0 0 0 0 1"), 0);
}

TEST_F(CScreenWorldServicesTest, SetCurrentXPRetriesWhileSharedAndSkipsWhatCannotBeTaken)
{
    const LONG p1 = m_world.Party(0);
    const LONG p2 = m_world.Party(1);
    const LONG p3 = m_world.Party(2);
    for (LONG id : { p1, p2, p3 }) {
        Sprite(id).m_baseStats.m_xp = 7;
        Sprite(id).m_bRefreshStats = FALSE;
    }
    // P1 is shared twice, then denied once, then taken; P2 has gone from the table.
    GameObjectArrayCountCalls(Objects());
    GameObjectArrayInjectAnswers(Objects(),
        { CGameObjectArray::SHARED, CGameObjectArray::SHARED, CGameObjectArray::DENIED,
            CGameObjectArray::SUCCESS, CGameObjectArray::DELETED });
    m_world.World().SetCurrentXP(1500);
    EXPECT_EQ(GameObjectArrayGetDenyCalls(Objects()), 5);
    EXPECT_EQ(Sprite(p1).m_baseStats.m_xp, 1500u);
    EXPECT_TRUE(Sprite(p1).m_bRefreshStats);
    EXPECT_EQ(Sprite(p2).m_baseStats.m_xp, 7u);
    EXPECT_FALSE(Sprite(p2).m_bRefreshStats);
    // P3 is not selected.
    EXPECT_EQ(Sprite(p3).m_baseStats.m_xp, 7u);
    // P1 was given back: another thread may read it again.
    CGameObject* pObject = nullptr;
    EXPECT_EQ(Objects().GetShare(p1, CGameObjectArray::THREAD_SYNCH, &pObject, 0), CGameObjectArray::SUCCESS);
    Objects().ReleaseShare(p1, CGameObjectArray::THREAD_SYNCH, 0);

    // Both taken at once; a negative value is stored as its 32 bits.
    GameObjectArrayCountCalls(Objects());
    m_world.World().SetCurrentXP(-1);
    EXPECT_EQ(GameObjectArrayGetDenyCalls(Objects()), 2);
    EXPECT_EQ(Sprite(p1).m_baseStats.m_xp, 0xFFFFFFFFu);
    EXPECT_EQ(Sprite(p2).m_baseStats.m_xp, 0xFFFFFFFFu);

    // With nobody selected nothing is taken and nothing changes.
    m_world.Game().m_group.RemoveAll();
    GameObjectArrayCountCalls(Objects());
    m_world.World().SetCurrentXP(20);
    EXPECT_EQ(GameObjectArrayGetDenyCalls(Objects()), 0);
    EXPECT_EQ(Sprite(p1).m_baseStats.m_xp, 0xFFFFFFFFu);
}

TEST_F(CScreenWorldServicesTest, AddGoldAddsToThePartyGoldAndNeverBelowZero)
{
    struct Case {
        LONG nAmount;
        DWORD nGold;
    };
    for (const Case& c : { Case { 100, 300 }, Case { 0, 300 }, Case { -50, 250 }, Case { -500, 0 } }) {
        SCOPED_TRACE(c.nAmount);
        m_world.World().AddGold(c.nAmount);
        EXPECT_EQ(m_world.Game().m_gameSave.m_nPartyGold, c.nGold);
    }
}

TEST_F(CScreenWorldServicesTest, CreateEngineOpensTheLobbyOrTheChapterScreen)
{
    CScreenWorld* pWorld = &m_world.World();
    CScreenMultiPlayer* pLobby = g_pTavrelTessel->m_pEngineMultiPlayer;
    CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter;
    g_pTavrelTessel->SelectEngine(pWorld);
    ASSERT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(pWorld));

    // Other values do nothing.
    for (LONG nWhich : { 2, -1, 100 }) {
        pWorld->CreateEngine(nWhich);
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(pWorld));
    }
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CScreenMultiPlayer::UpdateMainPanel").empty());
    pChapter->m_resText = CResRef();
    EXPECT_TRUE(pChapter->m_resText.IsEmpty());

    pLobby->m_nEngineState = 0;
    pWorld->CreateEngine(0);
    EXPECT_EQ(pLobby->m_nEngineState, 2);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(pLobby));

    g_pTavrelTessel->SelectEngine(pWorld);
    pWorld->CreateEngine(1);
    EXPECT_EQ(pChapter->m_resText, CResRef("CHPTXT1"));
    EXPECT_EQ(pChapter->m_nMode, CScreenChapter::MODE_CHAPTER);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(pChapter));
    g_pTavrelTessel->SelectEngine(pWorld);
}

// The expression goes to the error log; standard error names the file.
TEST_F(CScreenWorldServicesTest, MissingGameOrScreensAreAssertions)
{
    const char* kAssertion = "Assertion failed in CScreenWorld_Services.cpp";
    EXPECT_DEATH(
        {
            g_pTavrelTessel->m_pObjectGame = nullptr;
            m_world.World().AddGold(1);
        },
        kAssertion); // pGame != NULL
    EXPECT_DEATH(
        {
            g_pTavrelTessel->m_pEngineMultiPlayer = nullptr;
            m_world.World().CreateEngine(0);
        },
        kAssertion); // pMultiPlayer != NULL
}

// The thumbnail draws the whole screen-shot rectangle with the area as the player sees it, and
// leaves the area's viewport rectangle and view position exactly as they were, also at the edges
// where the larger rectangle clamps the view. NULL draws the visible area; an area without a map
// draws nothing and keeps its view. The area draws itself here as a waiting fade: its viewport
// rectangle filled with the fade colour.
TEST(CScreenWorldSaveThumbnailTest, DrawsTheScreenShotRectangleAndRestoresTheView)
{
    constexpr COLORREF FADE = RGB(10, 200, 30);
    constexpr DWORD FADE_PIXEL = 0x000AC81E;
    constexpr INT AREA_W = 2000;
    constexpr INT AREA_H = 1500;
    // The display's layout places the rectangles.
    UiTestBed bed;
    bed.Start(640);
    const RECT rSmall = COmnara::VIEWPORT_RECT_2; // shorter than the screen-shot rectangle
    const RECT rShot = COmnara::VIEWPORT_RECT_7; // 512 x 384
    ASSERT_LT(rSmall.bottom - rSmall.top, rShot.bottom - rShot.top);
    struct Case {
        const char* szWhat;
        BOOL bPassNull;
        BOOL bMap;
        RECT rView;
        INT x;
        INT y;
    } cases[] = {
        { "the middle of the area", FALSE, TRUE, rSmall, 300, 200 },
        { "the bottom right corner of a short viewport", FALSE, TRUE, rSmall, AREA_W - (rSmall.right - rSmall.left),
            AREA_H - (rSmall.bottom - rSmall.top) },
        { "the top left corner", FALSE, TRUE, rShot, 0, 0 },
        { "NULL: the visible area", TRUE, TRUE, rSmall, 64, 640 },
        { "no map attached", FALSE, FALSE, rSmall, 120, 90 },
    };
    CScreenWorld world;
    bed.App().m_pEngineWorld = &world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CGameArea area(0);
        area.m_pGame = &bed.Game();
        area.m_resRef = CResRef("ZZTHUMB");
        area.m_bAreaLoaded = TRUE;
        area.m_nFadeCounter = 1;
        area.m_nFadeLength = 1;
        area.m_fadeColour = FADE;
        COmnara& view = area.m_cOmnara;
        view.bWEDAttached = c.bMap;
        view.nAreaX = AREA_W;
        view.nAreaY = AREA_H;
        view.rViewPort = c.rView;
        view.nNewX = c.x;
        view.nNewY = c.y;
        bed.Game().m_gameAreas[0] = &area;
        bed.Game().m_nVisibleArea = 0;
        bed.Fill(UiTestBed::SENTINEL);

        world.RenderAreaForSave(c.bPassNull ? nullptr : &area);

        const CRect rAfter = view.rViewPort;
        EXPECT_EQ(rAfter, CRect(c.rView));
        INT x = -1;
        INT y = -1;
        view.GetViewPosition(x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        const DWORD nInside = c.bMap ? FADE_PIXEL : UiTestBed::SENTINEL;
        const POINT aInside[] = { { rShot.left, rShot.top }, { rShot.right - 1, rShot.bottom - 1 },
            { rShot.left + 5, rSmall.bottom + 10 } };
        for (const POINT& pt : aInside) {
            EXPECT_EQ(bed.Pixel(pt.x, pt.y), nInside) << pt.x << "," << pt.y;
        }
        EXPECT_EQ(bed.Pixel(rShot.left - 1, rShot.top), UiTestBed::SENTINEL);
        EXPECT_EQ(bed.Pixel(rShot.left, rShot.bottom), UiTestBed::SENTINEL);
        EXPECT_EQ(area.m_nFadeCounter, c.bMap ? 0 : 1);

        bed.Game().m_gameAreas[0] = nullptr;
        view.bWEDAttached = FALSE;
    }
    bed.App().m_pEngineWorld = nullptr;
}

} // namespace
