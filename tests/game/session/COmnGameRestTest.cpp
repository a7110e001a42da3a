// Resting: the rounds, the clock, the rented room's price, the heal effects, rest actions and
// triggers, the dream and the rest movie, the test whether the party may rest, and the rest's
// session messages on the host and on a client.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGamePermission.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageSetTrigger.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "COmnCursor.h"
#include "CScreenWorld.h"
#include "CTavrelProjector.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "PartyFixture.h"
#include "RandSeed.h"
#include "VisibleAreaSlot.h"
#include "stream/ByteOrder.h"
#include "win32/Random.h"

namespace {

constexpr LONG AREA_AI = 700;
constexpr LONG GAME_AI = 701;

class COmnGameRestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A calendar for the rest's time line.
        m_fx.Set().Table("MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n");
        m_fx.Set().Table("YEARS", "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n");
        m_fx.Set().Table("DRMTXT3", "2DA V1.0\n0\nA\nX 1\n");
        m_fx.Set().Table("DRMTXT4", "2DA V1.0\n0\nA\nX 1\n");
        m_pGame = &m_fx.Build();
        m_pGame->m_cOptions.m_nEffectTextLevel = 62;
        m_pGame->m_iGameAIObject = GAME_AI;
        m_area.m_iAreaAI = AREA_AI;
        m_area.m_header.m_areaType = 0x01;
        m_area.m_resRef = CResRef("ZZAREA");
        ShowArea(*m_pGame, &m_area);
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        ShowArea(*m_pGame, nullptr);
        for (CGameSprite* p : m_aMembers) {
            p->m_pArea = nullptr;
        }
        m_fx.ClearMessages();
    }

    // A party member in the test area at (x, y) missing nMissing of 20 hit points.
    CGameSprite* Member(LONG x, LONG y, SHORT nMissing = 0)
    {
        PartyFixture::SCreature c;
        c.nMaxHitPoints = 20;
        c.nHitPoints = static_cast<SHORT>(20 - nMissing);
        CGameSprite* p = m_fx.Creature(c);
        p->m_baseStats.m_maxHitPoints = 20;
        p->m_pArea = &m_area;
        p->m_pos = CPoint(x, y);
        EXPECT_TRUE(m_pGame->AddCharacterToParty(p->m_id, -1));
        m_aMembers.push_back(p);
        return p;
    }

    // The game messages sent since the last call, as text.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> a;
        char sz[128];
        for (CMessage* p : m_fx.Messages()) {
            if (auto* pEffect = dynamic_cast<CMessageAddEffect*>(p)) {
                snprintf(sz, sizeof(sz), "effect %ld %lu %ld", static_cast<long>(p->m_targetId),
                    static_cast<unsigned long>(pEffect->m_pEffect->m_effectId),
                    static_cast<long>(pEffect->m_pEffect->m_param1));
            } else if (auto* pAction = dynamic_cast<CMessageAddAction*>(p)) {
                snprintf(sz, sizeof(sz), "action %ld %d", static_cast<long>(p->m_targetId),
                    pAction->m_action.GetActionID());
            } else if (auto* pTrigger = dynamic_cast<CMessageSetTrigger*>(p)) {
                snprintf(sz, sizeof(sz), "trigger %ld %d", static_cast<long>(p->m_targetId),
                    pTrigger->m_trigger.GetTriggerID());
            } else if (auto* pRef = dynamic_cast<CMessageDisplayTextRef*>(p)) {
                snprintf(sz, sizeof(sz), "textref %d mode502 %d", static_cast<int>(pRef->m_strText),
                    pRef->m_bShowInMode502);
            } else if (dynamic_cast<CMessageDisplayText*>(p) != nullptr) {
                snprintf(sz, sizeof(sz), "text");
            } else {
                snprintf(sz, sizeof(sz), "other");
            }
            a.push_back(sz);
        }
        m_fx.ClearMessages();
        return a;
    }

    // What one rest sends for each member and familiar with that heal.
    static void Expect(std::vector<std::string>& a, LONG id, LONG nHeal)
    {
        a.push_back("effect " + std::to_string(id) + " 17 " + std::to_string(nHeal));
        a.push_back("action " + std::to_string(id) + " 96");
        a.push_back("trigger " + std::to_string(id) + " 147");
    }

    void SetGlobal(const char* szName, LONG nValue)
    {
        CVariable var;
        strncpy(var.m_name, szName, sizeof(var.m_name));
        var.m_nValue = nValue;
        CVariable* p = m_pGame->m_variables.FindKey(szName);
        if (p != nullptr) {
            p->m_nValue = nValue;
        } else {
            m_pGame->m_variables.AddKey(var);
        }
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CGameArea m_area { 0 };
    std::vector<CGameSprite*> m_aMembers;
};

} // namespace

TEST_F(COmnGameRestTest, ASinglePlayerRoundMovesTheClockHealsAndTriggers)
{
    CGameSprite* pA = Member(100, 100);
    CGameSprite* pB = Member(120, 100);
    CGameSprite* pFamiliar = m_fx.Creature();
    m_pGame->m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(pFamiliar->m_id)));
    m_pGame->m_worldTime.m_gameTime = 1000;
    m_pGame->FeedBack(7, 36000);
    const std::vector<std::string> aFeedback = Sent();

    m_pGame->RestParty(0xFF, 1, FALSE, FALSE, 0);
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 37000u);
    std::vector<std::string> aWant = aFeedback;
    Expect(aWant, pA->m_id, 1);
    Expect(aWant, pB->m_id, 1);
    aWant.push_back("trigger " + std::to_string(AREA_AI) + " 147");
    aWant.push_back("trigger " + std::to_string(GAME_AI) + " 147");
    Expect(aWant, pFamiliar->m_id, 1);
    EXPECT_EQ(Sent(), aWant);
    m_pGame->m_lstFamiliars.RemoveAll();
}

TEST_F(COmnGameRestTest, RentingStopsWhenTheGoldCannotPayTheNextRound)
{
    m_pGame->m_cOptions.m_bRestHealParty = 1;
    Member(100, 100, 15);
    struct {
        DWORD nGold;
        DWORD nTicks;
        DWORD nGoldAfter;
    } const aCases[] = {
        { 40, 36000, 20 }, // twice the price: one round
        { 41, 72000, 1 }, // a little more: a second round
        { 100, 4 * 36000, 20 }, // 100 > 20 x 4 fails after the fourth round
    };
    for (const auto& c : aCases) {
        m_pGame->m_gameSave.m_nPartyGold = c.nGold;
        m_pGame->m_worldTime.m_gameTime = 0;
        m_pGame->RestPartyLocal(0xFF, 2, TRUE, FALSE, 20);
        EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), c.nTicks) << c.nGold;
        EXPECT_EQ(m_pGame->m_gameSave.m_nPartyGold, c.nGoldAfter) << c.nGold;
        m_fx.ClearMessages();
    }
}

TEST_F(COmnGameRestTest, DreamsFollowTheChapterAndTheChanceOfTheChaptersOwn)
{
    Member(100, 100);
    CScreenChapter* pChapter = new CScreenChapter();
    g_pTavrelTessel->m_pEngineChapter = pChapter;
    INT nNext = 2;
    SetGlobal("CHAPTER", 4);
    pChapter->GetNextDream(nNext);
    EXPECT_EQ(nNext, 3);
    nNext = 4;
    pChapter->GetNextDream(nNext);
    EXPECT_EQ(nNext, -1);

    // Dream 3 lies below chapter 4: shown.
    SetGlobal("DREAM", 2);
    m_pGame->RestPartyLocal(0xFF, 1, FALSE, FALSE, 0);
    EXPECT_EQ(m_pGame->GetGlobalValue("DREAM"), 3);
    EXPECT_EQ(m_pGame->m_bDreamedLastRest, 1u);
    EXPECT_EQ(pChapter->m_nMode, CScreenChapter::MODE_DREAM);
    EXPECT_EQ(pChapter->m_resText, CResRef("DRMTXT3"));

    // Dream 4 is the chapter's own: by a draw of 10,923 in 32,768, never right after a dream.
    struct {
        int nDraw;
        DWORD bDreamedLast;
        LONG nDream;
    } const aCases[] = {
        { 10922, 0, 4 },
        { 10923, 0, 3 },
        { 0, 1, 3 },
    };
    for (const auto& c : aCases) {
        SetGlobal("DREAM", 3);
        m_pGame->m_bDreamedLastRest = c.bDreamedLast;
        srand(RandSeedFor(c.nDraw));
        m_pGame->RestPartyLocal(0xFF, 1, FALSE, FALSE, 0);
        EXPECT_EQ(m_pGame->GetGlobalValue("DREAM"), c.nDream) << c.nDraw;
        EXPECT_EQ(m_pGame->m_bDreamedLastRest, c.nDream == 4 ? 1u : 0u) << c.nDraw;
    }
    g_pTavrelTessel->m_pEngineChapter = nullptr;
    delete pChapter;
    m_fx.ClearMessages();
}

TEST_F(COmnGameRestTest, RestMoviesByAreaTypeAndTimeOfDay)
{
    struct {
        WORD nType;
        const char* szDay;
        const char* szNight;
        BOOL bDay;
        BYTE bRenting;
        const char* szMovie;
    } const aCases[] = {
        { 0x01, "", "", FALSE, FALSE, "RESTCAMP" },
        { 0x08, "", "", FALSE, FALSE, "RESTCAMP" },
        { 0x10, "", "", TRUE, FALSE, "RESTCAMP" },
        { 0x20 | 0x01, "", "", TRUE, FALSE, "RESTDUNG" },
        { 0x00, "", "", TRUE, FALSE, "RESTINN" },
        { 0x01, "", "", TRUE, TRUE, "RESTINN" },
        { 0x01, "ZZDAY", "ZZNIGHT", TRUE, TRUE, "ZZDAY" },
        { 0x01, "ZZDAY", "ZZNIGHT", FALSE, FALSE, "ZZNIGHT" },
        { 0x01, "ZZDAY", "", FALSE, FALSE, "RESTCAMP" },
    };
    for (const auto& c : aCases) {
        m_area.m_header.m_areaType = c.nType;
        m_area.m_restMovieDay = CResRef(c.szDay);
        m_area.m_restMovieNight = CResRef(c.szNight);
        EXPECT_TRUE(m_pGame->GetRestMovie(c.bDay, c.bRenting) == CResRef(c.szMovie))
            << c.szMovie << " " << c.nType;
    }
}

// Before the rest movie the pointer goes and the movie may be ended by the player. The movie
// screen already showing stands in for one that takes over (the fixture's data hold no movie);
// when the movie cannot start the pointer stays and the movie screen is left as it was.
TEST_F(COmnGameRestTest, TheRestMovieHidesThePointerAndMayBeSkipped)
{
    Member(100, 100);
    auto pProjector = std::make_unique<CTavrelProjector>();
    COmnCursor cursor;
    CTavrelTessel& app = *g_pTavrelTessel;
    COmnCursor* pAppCursor = app.m_pObjectCursor;
    CTavrelProjector* pAppProjector = app.m_pEngineProjector;
    app.m_pEngineProjector = pProjector.get();
    app.m_pObjectCursor = &cursor;
    struct {
        const char* szName;
        BOOL bMovieScreenShows;
        BOOL bDisabled;
        BYTE bMovie;
        BOOL bPointerAfter;
        BYTE bSkippableAfter;
    } const aCases[] = {
        { "the movie plays", TRUE, FALSE, TRUE, FALSE, TRUE },
        { "the data lack the movie", FALSE, FALSE, TRUE, TRUE, FALSE },
        { "movies disabled", TRUE, TRUE, TRUE, TRUE, FALSE },
        { "no movie asked for", TRUE, FALSE, FALSE, TRUE, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        cursor.SetVisible(TRUE);
        pProjector->m_bSkippable = FALSE;
        app.m_bDisableMovies = c.bDisabled;
        app.m_pActiveEngine = c.bMovieScreenShows ? pProjector.get() : nullptr;
        m_pGame->RestPartyLocal(0xFF, 1, FALSE, c.bMovie, 0);
        EXPECT_EQ(cursor.m_bVisible, c.bPointerAfter);
        EXPECT_EQ(pProjector->m_bSkippable.load(), c.bSkippableAfter);
        m_fx.ClearMessages();
    }
    app.m_bDisableMovies = FALSE;
    app.m_pActiveEngine = nullptr;
    app.m_pObjectCursor = pAppCursor;
    app.m_pEngineProjector = pAppProjector;
}

TEST_F(COmnGameRestTest, CanRestMeasuresThePartyAndTheArea)
{
    CGameSprite* pA = Member(1000, 1000);
    CGameSprite* pB = Member(1000, 1000);
    struct {
        LONG dx;
        LONG dy;
        WORD nType;
        BOOL bInStore;
        BOOL bResult;
        STRREF nReason;
    } const aCases[] = {
        { 512, 0, 0x01, FALSE, TRUE, 15358 },
        { 0, 384, 0x20, FALSE, TRUE, 15358 },
        { 0, 385, 0x80, FALSE, FALSE, 16457 },
        { 513, 0, 0x01, FALSE, FALSE, 16457 },
        { 0, 0, 0x08, FALSE, FALSE, 16499 },
        { 0, 0, 0x08, TRUE, TRUE, 15358 },
    };
    for (const auto& c : aCases) {
        pB->m_pos = CPoint(pA->m_pos.x + c.dx, pA->m_pos.y + c.dy);
        m_area.m_header.m_areaType = c.nType;
        STRREF nReason = 0;
        EXPECT_EQ(m_pGame->CanRest(&nReason, c.bInStore), c.bResult) << c.dx << " " << c.dy << " " << c.nType;
        EXPECT_EQ(nReason, c.nReason) << c.dx << " " << c.dy << " " << c.nType;
    }
    // Another area: apart; nobody in an area: 10309; a save refused by the input mode: 10309.
    CGameArea other(1);
    other.m_resRef = CResRef("ZZOTHER");
    other.m_header.m_areaType = 0x01;
    m_area.m_header.m_areaType = 0x01;
    pB->m_pos = pA->m_pos;
    pB->m_pArea = &other;
    STRREF nReason = 0;
    EXPECT_FALSE(m_pGame->CanRest(&nReason, FALSE));
    EXPECT_EQ(nReason, 16457);
    pA->m_pArea = nullptr;
    pB->m_pArea = nullptr;
    EXPECT_FALSE(m_pGame->CanRest(&nReason, FALSE));
    EXPECT_EQ(nReason, 10309);
    pA->m_pArea = &m_area;
    pB->m_pArea = &m_area;
    m_pGame->m_gameSave.m_mode = 0x182;
    EXPECT_FALSE(m_pGame->CanRest(&nReason, FALSE));
    EXPECT_EQ(nReason, 10309);
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
}

class COmnGameRestSessionTest : public COmnGameRestTest {
protected:
    void SetUp() override
    {
        COmnGameRestTest::SetUp();
        m_net.Install();
        m_pWorld = new CScreenWorld();
        g_pTavrelTessel->m_pEngineWorld = m_pWorld;
        // The world screen is the active one already: the rest's return to it changes nothing.
        g_pTavrelTessel->m_pActiveEngine = m_pWorld;
    }
    void TearDown() override
    {
        g_pTavrelTessel->m_pActiveEngine = nullptr;
        g_pTavrelTessel->m_pEngineWorld = nullptr;
        delete m_pWorld;
        COmnGameRestTest::TearDown();
    }
    std::vector<BYTE> Packet(BYTE nSubtype, const std::vector<BYTE>& aBody)
    {
        std::vector<BYTE> a { 0xFF, 'r', nSubtype };
        a.insert(a.end(), aBody.begin(), aBody.end());
        return a;
    }
    CSessionNetworkDouble m_net;
    CScreenWorld* m_pWorld = nullptr;
};

TEST_F(COmnGameRestSessionTest, AClientSendsOneRequestAndRestsOnTheAnnouncement)
{
    Member(100, 100);
    m_net.Client(1, 2, "Ana", 0, 1, "Host");
    m_pGame->m_worldTime.m_gameTime = 500;
    EXPECT_TRUE(m_pGame->RestParty(0xFF, 1, FALSE, FALSE, 0));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].sName, "Host");
    EXPECT_EQ(m_net.m_aSends[0].message, Packet('R', { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 500u);
    EXPECT_TRUE(Sent().empty());

    // The host's announcement: the client's own part only (no clock, no effects), then the
    // signal to the host.
    m_net.m_aSends.clear();
    const std::vector<BYTE> aAnnouncement = Packet('A', { 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    EXPECT_TRUE(g_pTavrelTessel->m_cTavrelMessage.DispatchMessage(
        0, aAnnouncement.data(), static_cast<DWORD>(aAnnouncement.size())));
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 500u);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, (std::vector<BYTE> { 0xFF, 'S', 'S', 'S', '1' }));
    EXPECT_EQ(g_pTavrelTessel->m_cTavrelMessage.m_bInRestAnnouncement, 0);
}

TEST_F(COmnGameRestSessionTest, TheHostDefersDuringACutSceneAndHealsFullyOnceTheRoundsCoverTheParty)
{
    m_pGame->m_cOptions.m_bRestHealParty = 1;
    CGameSprite* pA = Member(100, 100, 7);
    CGameSprite* pB = Member(110, 100, 3);
    m_net.Host(1, "Host");
    m_pGame->m_gameSave.m_mode = 0x502;
    EXPECT_TRUE(m_pGame->RestParty(0xFF, 1, FALSE, FALSE, 0));
    EXPECT_EQ(CTestCallLog::Count("CScreenWorld::SetRestParameters 1 0 0 0"), 1);
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 0u);
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;

    // Missing 10 in all; a round heals 2 (nHeal 1 each) then 1: 9 rounds reach 10.
    m_net.m_aSends.clear();
    m_fx.ClearMessages();
    EXPECT_TRUE(m_pGame->RestParty(0xFF, 1, FALSE, FALSE, 0));
    // The host's rest is a blocking sequence: the game is paused for it, and the stopped clock
    // stands one tick back.
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 9u * 36000 - 1);
    const std::vector<std::string> a = Sent();
    EXPECT_NE(std::find(a.begin(), a.end(), "effect " + std::to_string(pA->m_id) + " 17 1000"), a.end());
    EXPECT_NE(std::find(a.begin(), a.end(), "effect " + std::to_string(pB->m_id) + " 17 1000"), a.end());
    EXPECT_NE(std::find(a.begin(), a.end(), "textref 54347 mode502 0"), a.end());
    // The settings went to every player with joining turned off for the sequence, then the
    // announcement, with the dream the host chose ("DREAM" absent: 0).
    ASSERT_EQ(m_net.m_aSends.size(), 2u);
    ASSERT_GE(m_net.m_aSends[0].message.size(), 3u);
    EXPECT_EQ(m_net.m_aSends[0].message[1], 'M');
    EXPECT_EQ(m_net.m_aSends[0].message[2], 'S');
    EXPECT_EQ(m_net.m_aSends[1].message, Packet('A', { 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    // The rest's sequence holds further rests back until every client has signalled its end.
    EXPECT_EQ(m_pWorld->m_bHardPaused.load(), 1);
    m_pWorld->CheckSequenceEnd();
    EXPECT_EQ(m_pWorld->m_bHardPaused.load(), 0);

    // A request of a client: the host rests; a heal of 0 counts as 1 and a price below 0 as 0
    // (the rounds end); a request of another length is dropped with one log line.
    m_pGame->m_worldTime.m_gameTime = 0;
    std::vector<BYTE> aRequest = Packet('R', { 0, 0, 0, 0, 1, 0, 0xFB, 0xFF, 0xFF, 0xFF });
    m_pGame->m_gameSave.m_nPartyGold = 10;
    // Without the rest permission the request is ignored.
    CGamePermission& permission = m_pGame->GetMultiplayerSettings().m_cDefaultPermission;
    permission.SetPermission(6, FALSE);
    EXPECT_FALSE(g_pTavrelTessel->m_cTavrelMessage.DispatchMessage(
        1, aRequest.data(), static_cast<DWORD>(aRequest.size())));
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 0u);
    permission.SetPermission(6, TRUE);
    EXPECT_TRUE(g_pTavrelTessel->m_cTavrelMessage.DispatchMessage(
        1, aRequest.data(), static_cast<DWORD>(aRequest.size())));
    // (A sequence of its own: the game paused again, the clock one tick back.)
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 9u * 36000 - 1);
    EXPECT_EQ(m_pGame->m_gameSave.m_nPartyGold, 10u);
    aRequest.push_back(0);
    ErrLogCapture log;
    EXPECT_FALSE(g_pTavrelTessel->m_cTavrelMessage.DispatchMessage(
        1, aRequest.data(), static_cast<DWORD>(aRequest.size())));
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), 9u * 36000 - 1);
    m_fx.ClearMessages();
}
