// The demo conversation end to end: the demo data set built by tkpack's own code from data/demo,
// the game started on it headless, a new game with the demo party in the start area, the party
// selected with a box drag and Idra Fenwick, the lamplighter, clicked through the area's pointer
// and click path. Her conversation opens in the message window; the first reply sets the global
// variable through her own action queue, the button ends the conversation, and her compiled script
// then sends her to the lamp post and back, raising the area's lamp count. A second click opens the
// thanks state. Once the walled room's bell has rung, her conversation opens with the bell.
// Ticked by hand, seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CAIScript.h"
#include "CAIScriptFile.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "COmnGame.h"
#include "CResHelper.h"
#include "CResText.h"
#include "CScreenStart.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "CTextDisplayLine.h"
#include "CUIControlTextDisplay.h"
#include "CVariable.h"
#include "CVidOmn.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "DemoWorldSteps.h"
#include "RandSeed.h"
#include "ShellFixture.h"
#include "TestSourcePaths.h"
#include "afx/CSingleLock.h"
#include "dx/DDrawTestHooks.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace fs = std::filesystem;

namespace {

// Where the demo puts her, and her lamp post (her script's source).
const CPoint DIALOG_DEMO_IDRA(120, 200);
const CPoint DIALOG_DEMO_LAMP_POST(250, 200);
// Bounds on the updates a step may take (guards against a hang, not measurements).
const int DIALOG_DEMO_MAX_UPDATES = 900;

class CDialogDemoTest : public DemoSetSuite<CDialogDemoTest> {
protected:
    void SetUp() override
    {
        m_run.Prepare(s_pSet->Path());
        m_pApp = m_run.Launch([] { srand(RandSeedFor(100)); });
        ASSERT_NE(m_pApp, nullptr);
        m_pWorld = m_pApp->m_pEngineWorld;
        m_pArea = Game().GetVisibleArea();
        ASSERT_NE(m_pArea, nullptr);
    }

    void TearDown() override
    {
        m_run.Stop();
        m_pArea = nullptr;
        m_pWorld = nullptr;
        m_pApp = nullptr;
    }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }

    CGameSprite* Sprite(LONG id) { return Steps().Sprite(id); }
    DemoWorldSteps Steps()
    {
        return DemoWorldSteps(m_pApp, m_pArea, [this] { Tick(); });
    }

    // The creature of the area whose dialog is DMLAMP.
    CGameSprite* Idra() { return ByDialog(CResRef("DMLAMP")); }

    // The creature of the area whose dialog is cDialog.
    CGameSprite* ByDialog(const CResRef& cDialog)
    {
        std::vector<LONG> aIds;
        {
            CSingleLock lock(&m_pArea->m_critSectLists, TRUE);
            for (POSITION pos = m_pArea->m_lVertSort.GetHeadPosition(); pos != nullptr;) {
                aIds.push_back(
                    static_cast<LONG>(reinterpret_cast<intptr_t>(m_pArea->m_lVertSort.GetNext(pos))));
            }
        }
        for (LONG id : aIds) {
            CGameSprite* p = Sprite(id);
            if (p != nullptr && p->m_dialog == cDialog) {
                return p;
            }
        }
        return nullptr;
    }

    // One game-loop update: the queued messages, then the world screen's tick (clock, areas,
    // conversation); then the wait until the path-search thread has served every queued search
    // (an event, bounded only against a hang), so that every update sees the same searches.
    void Tick()
    {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        Game().m_searchLock.Lock();
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        m_pWorld->AsynchronousUpdate(TRUE);
        Game().m_searchLock.Unlock();
        COmnGame& game = Game();
        std::vector<CGameSprite*> aWalkers;
        for (INT n = 0; n < game.m_nCharacters; n++) {
            aWalkers.push_back(Sprite(game.m_characterPortraits[n]));
        }
        aWalkers.push_back(Idra());
        ASSERT_TRUE(DemoGameRun::WaitForSearches(game, aWalkers))
            << "the path-search thread serves no request";
    }

    // Ticks until done() holds; FALSE when the bound ran out first.
    template <class F> BOOL TickUntil(F done)
    {
        for (int n = 0; n < DIALOG_DEMO_MAX_UPDATES; n++) {
            if (done()) {
                return TRUE;
            }
            Tick();
        }
        return done();
    }

    void Click(CGameSprite* pClicked) { Steps().Click(pClicked); }
    CPoint Screen(const CPoint& pt) { return Steps().Screen(pt); }

    // A box drawn over the party from one corner to the other.
    void BoxSelect(const CPoint& from, const CPoint& to)
    {
        m_pArea->OnMouseMove(Screen(from));
        Tick();
        m_pArea->OnLButtonDown(Screen(from));
        m_pArea->OnMouseMove(Screen(to));
        m_pArea->OnLButtonUp(Screen(to));
    }

    // The message window's paragraphs since the mark, each "name|text" (the name as shown, without
    // its surrounding blanks; the text's lines joined by spaces).
    std::vector<std::string> Paragraphs()
    {
        const std::vector<std::string> a = Steps().Paragraphs();
        return std::vector<std::string>(a.begin() + std::min(a.size(), m_nMark), a.end());
    }
    void Mark()
    {
        m_nMark = 0;
        m_nMark = Paragraphs().size();
    }
    static bool Has(const std::vector<std::string>& a, const std::string& s)
    {
        return std::find(a.begin(), a.end(), s) != a.end();
    }

    LONG Global(const char* szName)
    {
        CVariable* pVar = Game().GetVariables().FindKey(CString(szName));
        return pVar != nullptr ? pVar->m_nValue : -1;
    }
    LONG AreaVar(const char* szName)
    {
        CVariable* pVar = m_pArea->m_variables.FindKey(CString(szName));
        return pVar != nullptr ? pVar->m_nValue : -1;
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CScreenWorld* m_pWorld = nullptr;
    CGameArea* m_pArea = nullptr;
    size_t m_nMark = 0;
};

TEST_F(CDialogDemoTest, IdraAsksForHelpSendsHerselfToTheLampPostAndThanksTheParty)
{
    // Two updates: the area takes its creatures in, and the party is seen (the box selects only
    // members in view).
    Tick();
    Tick();
    CGameSprite* pIdra = Idra();
    ASSERT_NE(pIdra, nullptr) << "Idra Fenwick is not in the start area";
    const std::string sIdra = static_cast<const char*>(pIdra->GetName());
    EXPECT_EQ(sIdra, "Idra Fenwick");
    EXPECT_EQ(pIdra->m_pos, DIALOG_DEMO_IDRA);
    const LONG nLampsBefore = AreaVar("DM_LAMPS_LIT");
    EXPECT_EQ(nLampsBefore, 3);

    // The party by a box drag over its start places, then a click on her.
    BoxSelect(CPoint(400, 350), CPoint(530, 450));
    ASSERT_EQ(Game().m_group.GetCount(), 5);
    const LONG nLeader = Game().m_group.GetGroupLeader();
    const std::string sLeader = static_cast<const char*>(Sprite(nLeader)->GetName());
    Mark();
    Click(pIdra);
    ASSERT_TRUE(TickUntil([&] {
        return m_pWorld->m_pGameDialog != nullptr && m_pWorld->m_pGameDialog->m_bStateShown;
    })) << "no conversation opened";
    CGameDialog* pDialog = m_pWorld->m_pGameDialog;
    // The leader, still walking up when she answers, stops where it stands: not on her own cell,
    // where its walk toward her ends.
    const CPoint ptLeader = Sprite(nLeader)->m_pos;
    EXPECT_FALSE(ptLeader.x / 16 == pIdra->m_pos.x / 16 && ptLeader.y / 12 == pIdra->m_pos.y / 12)
        << "the leader was put on her cell, at " << ptLeader.x << "," << ptLeader.y;
    EXPECT_EQ(pDialog->m_resRef, CResRef("DMLAMP"));
    EXPECT_EQ(pDialog->m_ownerId, pIdra->GetId());
    EXPECT_EQ(pDialog->m_talkerId, nLeader);
    EXPECT_EQ(pDialog->m_nCurrentState, 0);
    const std::vector<std::string> aOpening = Paragraphs();
    EXPECT_TRUE(Has(aOpening,
        sIdra
            + "-|Evening, travellers. The lamps on this road went dark at dusk and my ladder has a cracked "
              "rung. "
              "Would you help me light them?"));
    EXPECT_TRUE(Has(aOpening, "1:-|Of course. Show us the way."));
    EXPECT_TRUE(Has(aOpening, "2:-|Not tonight, I'm afraid."));

    // The first reply: its actions go to the head of her queue between the two interrupt brackets,
    // and run there (instant, while the clock stands), setting the variable. (The listed replies
    // leave the window: the paragraphs are compared whole from here.)
    pDialog->SetReplySelection(0);
    Tick();
    m_pApp->m_cMessageHandler.AsynchronousUpdate();
    std::vector<SHORT> aQueued;
    for (POSITION pos = pIdra->m_queuedActions.GetHeadPosition(); pos != nullptr;) {
        aQueued.push_back(pIdra->m_queuedActions.GetNext(pos)->m_actionID);
    }
    ASSERT_GE(aQueued.size(), 3u);
    EXPECT_EQ(std::vector<SHORT>(aQueued.begin(), aQueued.begin() + 3), (std::vector<SHORT> { 86, 30, 86 }));
    ASSERT_TRUE(TickUntil([&] { return Global("DM_LAMP_HELP") == 1 && pDialog->m_bStateShown; }));
    EXPECT_EQ(pDialog->m_nCurrentState, 1);
    m_nMark = 0;
    const std::vector<std::string> aAfter = Paragraphs();
    EXPECT_TRUE(Has(aAfter, sLeader + "-|Of course. Show us the way.")) << "the chosen reply is echoed";
    EXPECT_TRUE(
        Has(aAfter, sIdra + "-|Bless you. I'll start with the post by the well; the rest will follow."));
    EXPECT_TRUE(Has(aAfter, "|End Dialog"));
    EXPECT_FALSE(Has(aAfter, "2:-|Not tonight, I'm afraid."));

    // The button ends the conversation; the clock runs again and her script takes over.
    m_pWorld->ContinueDialog();
    ASSERT_TRUE(TickUntil([&] { return Game().GetGameSave().m_mode == 0xFFFFFFFFu; }))
        << "the conversation did not end";
    LONG nNearest = 1 << 30;
    const BOOL bLit = TickUntil([&] {
        const LONG dx = pIdra->m_pos.x - DIALOG_DEMO_LAMP_POST.x;
        const LONG dy = pIdra->m_pos.y - DIALOG_DEMO_LAMP_POST.y;
        nNearest = std::min<LONG>(nNearest, static_cast<LONG>(std::sqrt(double(dx) * dx + double(dy) * dy)));
        return AreaVar("DM_LAMPS_LIT") == nLampsBefore + 1;
    });
    EXPECT_TRUE(bLit) << "the lamp count was not raised";
    EXPECT_EQ(Global("DM_LAMP_HELP"), 2);
    EXPECT_LE(nNearest, 16) << "she did not reach the lamp post";
    EXPECT_TRUE(TickUntil([&] {
        return std::abs(pIdra->m_pos.x - DIALOG_DEMO_IDRA.x) <= 16
            && std::abs(pIdra->m_pos.y - DIALOG_DEMO_IDRA.y) <= 16 && pIdra->m_queuedActions.IsEmpty()
            && pIdra->m_curAction.m_actionID == 0;
    })) << "she did not walk back";
    EXPECT_EQ(AreaVar("DM_LAMPS_LIT"), nLampsBefore + 1) << "the lamp is lit once";

    // A second click opens the thanks state, whose silent link leads on.
    Mark();
    Click(pIdra);
    ASSERT_TRUE(TickUntil(
        [&] { return m_pWorld->m_pGameDialog != nullptr && m_pWorld->m_pGameDialog->m_bStateShown; }));
    pDialog = m_pWorld->m_pGameDialog;
    EXPECT_EQ(pDialog->m_nCurrentState, 2);
    EXPECT_TRUE(Has(Paragraphs(), sIdra + "-|You came back! Look how the road shines now."));
    Mark();
    m_pWorld->ContinueDialog();
    ASSERT_TRUE(TickUntil([&] { return pDialog->m_bStateShown && pDialog->m_nCurrentState == 3; }));
    EXPECT_TRUE(Has(Paragraphs(), sIdra + "-|Every lamp on the road is burning again. Thank you, friends."));
    EXPECT_TRUE(Has(Paragraphs(), "1:-|Good night, lamplighter."));
}

// Orla Quince, the stall keeper: her answer's action opens the store "DMSTORE" for the party's
// leader, on the store screen.
TEST_F(CDialogDemoTest, TheStallKeepersAnswerOpensTheStore)
{
    Tick();
    Tick();
    CGameSprite* pKeeper = ByDialog(CResRef("DMSHOP"));
    ASSERT_NE(pKeeper, nullptr) << "the stall keeper is not in the start area";
    EXPECT_EQ(std::string(static_cast<const char*>(pKeeper->GetName())), "Orla Quince");
    BoxSelect(CPoint(400, 350), CPoint(530, 450));
    ASSERT_EQ(Game().m_group.GetCount(), 5);
    Mark();
    Click(pKeeper);
    ASSERT_TRUE(TickUntil([&] {
        return m_pWorld->m_pGameDialog != nullptr && m_pWorld->m_pGameDialog->m_bStateShown;
    })) << "no conversation opened";
    EXPECT_EQ(m_pWorld->m_pGameDialog->m_resRef, CResRef("DMSHOP"));
    EXPECT_TRUE(Has(Paragraphs(), "1:-|Show me your wares."));
    m_pWorld->m_pGameDialog->SetReplySelection(0);
    CScreenStore* pStore = m_pApp->m_pEngineStore;
    ASSERT_NE(pStore, nullptr);
    ASSERT_TRUE(TickUntil([&] { return pStore->m_bStoreOpen != FALSE; })) << "the store did not open";
    EXPECT_EQ(pStore->m_cResStore, CResRef("DMSTORE"));
    EXPECT_GT(pStore->GetNumStoreItems(), 0);
    pStore->LeaveToWorld();
    pStore->StopStore();
}

// tkpack's DMLAMP.BCS is the game's own compile of her source, in the compiled text form.
TEST_F(CDialogDemoTest, HerCompiledScriptIsTheGamesOwnCompileOfItsSource)
{
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/scripts/dmlamp.ais", std::ios::binary);
    const std::string sSource((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(sSource.empty());
    CAIScriptFile compiler;
    compiler.ParseScriptString(CString(sSource.c_str()));
    EXPECT_EQ(std::string(static_cast<const char*>(compiler.GetErrorText())), "");
    ASSERT_NE(compiler.GetScript(), nullptr);
    BYTE* pOwn = nullptr;
    const LONG nOwn = compiler.GetScript()->WriteToBuffer(&pOwn);
    const std::string sOwn(reinterpret_cast<const char*>(pOwn), nOwn > 0 ? static_cast<size_t>(nOwn) : 0);
    delete[] pOwn;

    CResHelper<CResText, CAIScript::RESTYPE_BCS> res { CResRef("DMLAMP") };
    const BYTE* p = static_cast<const BYTE*>(res.GetData());
    ASSERT_NE(p, nullptr) << "no DMLAMP.BCS in the set";
    const std::string sPacked(reinterpret_cast<const char*>(p), res.GetDataSize());
    res.ReleaseData();
    EXPECT_EQ(sPacked, sOwn);
    EXPECT_NE(sPacked.find("RE"), std::string::npos);
}

} // namespace

namespace {

// Once the walled room's bell has rung (DM_BELL at 7), her conversation opens with the bell: two
// replies, each leading to her answer, whose one reply ends the conversation and notes that she
// told of it (DM_LAMP_BELL at 1); her next conversation opens as before.
TEST_F(CDialogDemoTest, TheBellOpensHerConversationOnceWithTwoRepliesLeadingOn)
{
    Tick();
    Tick();
    CGameSprite* pIdra = Idra();
    ASSERT_NE(pIdra, nullptr);
    const std::string sIdra = static_cast<const char*>(pIdra->GetName());
    CVariable bell;
    memcpy(bell.m_name, "DM_BELL", 7);
    bell.m_nValue = 7;
    ASSERT_TRUE(Game().GetVariables().AddKey(bell));
    ASSERT_EQ(Global("DM_BELL"), 7);
    BoxSelect(CPoint(400, 350), CPoint(530, 450));
    ASSERT_EQ(Game().m_group.GetCount(), 5);
    const std::string sLeader = static_cast<const char*>(Sprite(Game().m_group.GetGroupLeader())->GetName());
    Mark();
    Click(pIdra);
    ASSERT_TRUE(TickUntil([&] {
        return m_pWorld->m_pGameDialog != nullptr && m_pWorld->m_pGameDialog->m_bStateShown;
    })) << "no conversation opened";
    CGameDialog* pDialog = m_pWorld->m_pGameDialog;
    EXPECT_EQ(pDialog->m_nCurrentState, 6);
    const std::vector<std::string> aOpening = Paragraphs();
    EXPECT_TRUE(Has(aOpening,
        sIdra
            + "-|Did you hear it? The old bell over the walled room rang by itself, and now its door stands "
              "open. Will you look in on it with me?"));
    EXPECT_TRUE(Has(aOpening, "1:-|We'll go together."));
    EXPECT_TRUE(Has(aOpening, "2:-|A bell? Tell us more."));

    // The second reply leads to her answer, whose one reply ends the conversation.
    pDialog->SetReplySelection(1);
    ASSERT_TRUE(TickUntil([&] { return pDialog->m_bStateShown && pDialog->m_nCurrentState == 7; }));
    m_nMark = 0;
    const std::vector<std::string> aAnswer = Paragraphs();
    EXPECT_TRUE(Has(aAnswer, sLeader + "-|A bell? Tell us more.")) << "the chosen reply is echoed";
    EXPECT_TRUE(Has(aAnswer,
        sIdra
            + "-|It has not rung since the mill road closed. Whatever opened that door did not use the "
              "handle. Stay close to me."));
    EXPECT_TRUE(Has(aAnswer, "1:-|Lead on."));
    pDialog->SetReplySelection(0);
    ASSERT_TRUE(TickUntil([&] { return Game().GetGameSave().m_mode == 0xFFFFFFFFu; }))
        << "the conversation did not end";
    EXPECT_TRUE(TickUntil([&] { return Global("DM_LAMP_BELL") == 1; }));

    // Told once: the next conversation opens with her request again.
    Click(pIdra);
    ASSERT_TRUE(TickUntil(
        [&] { return m_pWorld->m_pGameDialog != nullptr && m_pWorld->m_pGameDialog->m_bStateShown; }));
    EXPECT_EQ(m_pWorld->m_pGameDialog->m_nCurrentState, 0);
}

} // namespace
