// The console's commands that reach the world screen, the message queue, visual effects and
// dialogs, called as the bindings call them, on the console's test world.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../effects/VisualEffectProbe.h"
#include "CAIGroup.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CLUAConsole.h"
#include "CMessageAddEffect.h"
#include "CMessageExploreArea.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenMultiPlayer.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "LuaTestWorld.h"
#include "MessageTrace.h"
#include "afx/CPtrList.h"
#include "lua/CPlLua.h"
#include "win32/TestHooks.h"

namespace {

using LUAConsoleWorldStrings = std::vector<std::string>;

// Runs console commands on a freshly built test world and gives the tests the places where the
// results can be read: the call log, the recorded group orders, the message queue, the shown texts
// and the object table. SetUp lends the application a lobby and a chapter screen where it has
// none, then empties the records, so a test sees only what its own commands caused. TearDown takes
// the lent screens back and resets the interrupt and the hooks, which would otherwise outlive the
// fixture.
class CLUAConsoleWorldCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world.Build();
        // A fatal assertion inside Build only leaves Build, so the failure has to be asked for
        // here to end SetUp before a half-built world is used.
        ASSERT_FALSE(HasFatalFailure());
        // The lobby and chapter screens, when the test application has none.
        if (g_pTavrelTessel->m_pEngineMultiPlayer == nullptr) {
            // The fixture owns the screen and the application gets a bare pointer. A filled
            // m_pLobby later tells ForgetScreens that the application's pointer is the fixture's
            // to clear.
            m_pLobby = std::make_unique<CScreenMultiPlayer>();
            g_pTavrelTessel->m_pEngineMultiPlayer = m_pLobby.get();
        }
        if (g_pTavrelTessel->m_pEngineChapter == nullptr) {
            m_pChapter = std::make_unique<CScreenChapter>();
            g_pTavrelTessel->m_pEngineChapter = m_pChapter.get();
        }
        // The records are emptied last, so that anything written while the world and the screens
        // were made cannot show up in a test's expected lists.
        CTestCallLog::Clear();
        CAIGroup::ClearRecordedOrders();
        Handler().m_lMessages.clear();
    }
    void TearDown() override
    {
        // This must happen while the screens still exist: the fixture's members are destroyed
        // after TearDown, and the application would then hold pointers to deleted screens.
        // TearDown also runs after a failed SetUp, which is why ForgetScreens tests both pointers.
        ForgetScreens();
        CPlLua::ClearInterrupt();
        PlResetTestHooks();
    }

    CLUAConsole& Console() { return *CLUAConsole::GetInstance(); }
    CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }
    CGameObjectArray& Objects() { return m_world.Game().GetObjectArray(); }
    static LUAConsoleWorldStrings Calls(const char* szPrefix)
    {
        return CTestCallLog::EntriesStartingWith(szPrefix);
    }
    // The name goes in as typed, in its own case and length. An empty name leaves two blanks in a
    // row: "Error File  does not exist".
    static std::string Missing(const std::string& sName)
    {
        return "Error File " + sName + " does not exist\n";
    }

    // The names of the key table's entries of a type, in key-table order.
    static LUAConsoleWorldStrings EntryNames(WORD nType)
    {
        LUAConsoleWorldStrings aNames;
        // The caller has to delete the returned list. The names are copied into strings first, and
        // the entries themselves are not deleted here.
        CPtrList* pList = g_pTessel->cDimm.GetKeyTable()->GetEntriesOfType(nType);
        // GetNext returns the entry at pos and moves pos on, so the loop header has no step of its
        // own; pos is NULL after the last entry.
        for (POSITION pos = pList->GetHeadPosition(); pos != NULL;) {
            aNames.emplace_back(
                static_cast<const CKeyTableEntry*>(pList->GetNext(pos))->m_resRef.GetTerminated());
        }
        delete pList;
        return aNames;
    }

    // The visual effects living in the game's object table.
    std::vector<CVisualEffect*> Effects() { return VisualEffectProbe::Living(m_world.Game()); }

    // The world screen active again, and the screens SetUp made taken out of the application.
    void ForgetScreens()
    {
        // The world screen is selected first, so that the active engine is no longer a lent screen
        // when the pointers below are cleared and the screens are destroyed.
        g_pTavrelTessel->SelectEngine(&m_world.World());
        if (m_pLobby) {
            g_pTavrelTessel->m_pEngineMultiPlayer = nullptr;
        }
        if (m_pChapter) {
            g_pTavrelTessel->m_pEngineChapter = nullptr;
        }
    }

    // Members are destroyed in reverse order of declaration, so the lent screens go before the
    // world does.
    LuaTestWorld m_world;
    std::unique_ptr<CScreenMultiPlayer> m_pLobby;
    std::unique_ptr<CScreenChapter> m_pChapter;
};

TEST_F(CLUAConsoleWorldCommandsTest, MoveToAreaNeedsTheAreaAndPassesTheNameAsTyped)
{
    // A name longer than eight characters is looked up by its first eight.
    g_pTessel->cDimm.GetKeyTable()->AddKey(CResRef("AR0100XY"), 1010, 0);
    struct Case {
        const char* szArea;
        bool bMoves;
    };
    // "ar0100xyz" is found through the key AR0100XY added above, yet the order must still carry
    // all nine characters in lower case. The empty name is refused like an unknown one.
    for (const Case& c : { Case { "nowhere", false }, Case { "ar0100", true }, Case { "ar0100xyz", true },
             Case { "", false } }) {
        SCOPED_TRACE(c.szArea);
        // Each case starts with empty records, since the checks below compare whole lists and the
        // whole log.
        CAIGroup::ClearRecordedOrders();
        m_world.ClearShown();
        m_world.ClearLog();
        Console().MoveToArea(c.szArea);
        const std::vector<CAIGroup::RecordedOrder> aOrders = CAIGroup::GetRecordedOrders();
        if (!c.bMoves) {
            EXPECT_TRUE(aOrders.empty());
            EXPECT_EQ(m_world.Shown(), LUAConsoleWorldStrings { Missing(c.szArea) });
            // The key table writes nothing for a missing resource: the log holds only the shown
            // paragraph's own line (its line breaks as spaces).
            std::string sLine = Missing(c.szArea);
            // The text's closing line break becomes a blank and the log adds its own break, so
            // "nowhere" gives "Message: | Error File nowhere does not exist " followed by one line
            // break.
            std::replace(sLine.begin(), sLine.end(), '\n', ' ');
            EXPECT_EQ(m_world.LogText(), "Message: | " + sLine + "\n");
            continue;
        }
        EXPECT_EQ(m_world.Shown(), LUAConsoleWorldStrings {});
        ASSERT_EQ(aOrders.size(), 1u);
        EXPECT_EQ(aOrders[0].action.m_actionID, 110);
        EXPECT_STREQ(static_cast<const char*>(aOrders[0].action.m_string1), c.szArea);
        EXPECT_EQ(aOrders[0].action.m_dest, CPoint(0, 0));
        EXPECT_EQ(aOrders[0].action.m_specificID, 0);
        EXPECT_EQ(aOrders[0].action.m_specificID2, 0);
        EXPECT_EQ(aOrders[0].action.m_specificID3, 0);
        EXPECT_TRUE(aOrders[0].bClearActions);
        EXPECT_FALSE(aOrders[0].bFirstMemberAction);
    }
    // The key table belongs to the application and not to the test world, so the added key is
    // taken out again for the tests that follow.
    g_pTessel->cDimm.GetKeyTable()->RemoveKey(CResRef("AR0100XY"), 1010);
}

TEST_F(CLUAConsoleWorldCommandsTest, CreateEngineZeroOneOrNothing)
{
    CScreenWorld* pWorld = &m_world.World();
    g_pTavrelTessel->SelectEngine(pWorld);
    CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter;
    // Emptied beforehand, so that the check after CreateEngine(2) proves the chapter screen
    // untouched and CHPTXT1 further down can only come from CreateEngine(1).
    pChapter->m_resText = CResRef();
    Console().CreateEngine(2);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(pWorld));
    EXPECT_TRUE(Calls("CScreenMultiPlayer::").empty());
    EXPECT_TRUE(pChapter->m_resText.IsEmpty());

    Console().CreateEngine(0);
    EXPECT_EQ(g_pTavrelTessel->m_pEngineMultiPlayer->m_nEngineState, 2);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(g_pTavrelTessel->m_pEngineMultiPlayer));

    // Back to the world screen, so that the switch to the chapter screen starts from there and not
    // from the lobby.
    g_pTavrelTessel->SelectEngine(pWorld);
    Console().CreateEngine(1);
    EXPECT_EQ(pChapter->m_resText, CResRef("CHPTXT1"));
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(g_pTavrelTessel->m_pEngineChapter));
    g_pTavrelTessel->SelectEngine(pWorld);
}

TEST_F(CLUAConsoleWorldCommandsTest, StartStoreNeedsTheStore)
{
    Console().StartStore("store1");
    // The store's name reaches the world screen in upper case, although it was typed in lower
    // case.
    EXPECT_EQ(Calls("CScreenWorld::StartStore"),
        LUAConsoleWorldStrings { "CScreenWorld::StartStore 0.0.0.0.0.0.0.-1 0.0.0.0.0.0.0.-1 STORE1 1 1 1" });
    EXPECT_EQ(m_world.Shown(), LUAConsoleWorldStrings {});

    // nil arrives as the empty text, which names no resource.
    CTestCallLog::Clear();
    Console().StartStore("");
    Console().StartStore("nostore");
    EXPECT_TRUE(Calls("CScreenWorld::StartStore").empty());
    EXPECT_EQ(m_world.Shown(), (LUAConsoleWorldStrings { Missing(""), Missing("nostore") }));
}

TEST_F(CLUAConsoleWorldCommandsTest, ExploreAreaSendsTheVisibleAreaOrTheEmptyName)
{
    // The scope needs a name to last to the end of the test; an unnamed temporary would end on
    // this same line, before the first command.
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    Console().ExploreArea();
    m_world.HideVisibleArea();
    Console().ExploreArea();
    m_world.ShowVisibleArea();
    // Both commands queue a message, even the one given without a visible area. The size is
    // asserted because the loop below indexes the queue, whose order is the order of the calls.
    ASSERT_EQ(Handler().m_lMessages.size(), 2u);
    const char* aAreas[] = { "AR0100", "" };
    for (size_t n = 0; n < 2; n++) {
        // The queue keeps the ownership of the message. The cast gives null for a message of
        // another class, which the next check turns into a failure.
        auto* pMessage = dynamic_cast<CMessageExploreArea*>(Handler().m_lMessages[n].get());
        ASSERT_NE(pMessage, nullptr);
        EXPECT_STREQ(static_cast<const char*>(pMessage->m_sAreaName), aAreas[n]);
        EXPECT_EQ(pMessage->GetMsgSubType(), 111);
        EXPECT_EQ(pMessage->GetCommType(), 2);
    }
    EXPECT_EQ(Calls("CMessageHandler::AddMessage"),
        (LUAConsoleWorldStrings {
            "CMessageHandler::AddMessage 111 -1 -1 0", "CMessageHandler::AddMessage 111 -1 -1 0" }));
}

TEST_F(CLUAConsoleWorldCommandsTest, SetWeatherUsesTheMasterAreaAndTheGameTime)
{
    // 258 reaches the command cut to a char, as the bindings cut it.
    CWeather& weather = m_world.World().m_weather;
    m_world.Game().GetOptions().m_bWeatherEnabled = 1;
    struct Case {
        char nType;
        WORD nWeather;
    };
    // 258 is 0x102, and its low byte is 2, so the second case must give snow just as the first
    // does. The last case then has to change snow back to no weather.
    const Case cases[] = { { static_cast<char>(2), COMNARA_WEATHER_TYPE_SNOW },
        { static_cast<char>(258), COMNARA_WEATHER_TYPE_SNOW }, { static_cast<char>(0), COMNARA_WEATHER_TYPE_NOWEATHER } };
    for (const Case& c : cases) {
        Console().SetWeather(c.nType);
        EXPECT_EQ(weather.m_nType, c.nWeather) << static_cast<int>(c.nType);
        EXPECT_EQ(weather.m_nLastUpdate, 4500u) << static_cast<int>(c.nType);
    }
    // Without a master area nothing happens.
    m_world.HideMasterArea();
    // The loop ended with no weather, so a type 1 that got through would show as a change in the
    // check below.
    Console().SetWeather(1);
    m_world.ShowMasterArea();
    EXPECT_EQ(weather.m_nType, COMNARA_WEATHER_TYPE_NOWEATHER);
}

TEST_F(CLUAConsoleWorldCommandsTest, AddSpellSendsTheLearnSpellEffectToThePickedObject)
{
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    struct Case {
        bool bPickC7;
        bool bVisibleArea;
    };
    for (const Case& c : { Case { true, true }, Case { false, true }, Case { true, false } }) {
        SCOPED_TRACE(testing::Message() << c.bPickC7 << c.bVisibleArea);
        Handler().m_lMessages.clear();
        // The target is C7 only when it is picked and the area is visible. In the other two cases
        // the message is still sent, with INVALID_INDEX as source and target.
        const LONG nTarget = c.bPickC7 && c.bVisibleArea ? m_world.C7() : CGameObjectArray::INVALID_INDEX;
        m_world.Pick(c.bPickC7 ? m_world.C7() : CGameObjectArray::INVALID_INDEX);
        if (!c.bVisibleArea) {
            m_world.HideVisibleArea();
        }
        // Counted before the command, so that the same number after the queue is cleared proves
        // that the effect was deleted together with its message.
        const LONG nEffectsBefore = CGameEffect::GetInstanceCount();
        Console().AddSpell("spell1");
        // The area is shown again before the assertions, because a failed ASSERT leaves the test
        // at once and would skip a later restore.
        m_world.ShowVisibleArea();
        ASSERT_EQ(Handler().m_lMessages.size(), 1u);
        auto* pMessage = dynamic_cast<CMessageAddEffect*>(Handler().m_lMessages[0].get());
        ASSERT_NE(pMessage, nullptr);
        EXPECT_EQ(pMessage->m_sourceId, nTarget);
        EXPECT_EQ(pMessage->m_targetId, nTarget);
        // The effect is only borrowed from the message, so the checks on it have to come before
        // the queue is cleared.
        const CGameEffect* pEffect = pMessage->m_pEffect;
        ASSERT_NE(pEffect, nullptr);
        EXPECT_EQ(pEffect->m_effectId, 147u);
        EXPECT_EQ(pEffect->m_timing, 1u);
        EXPECT_EQ(pEffect->m_probabilityHigh, 100);
        EXPECT_EQ(pEffect->m_probabilityLow, 0);
        EXPECT_EQ(pEffect->m_sourceX, 0);
        EXPECT_EQ(pEffect->m_sourceY, 0);
        EXPECT_EQ(pEffect->m_sourceId, nTarget);
        EXPECT_EQ(pEffect->m_targetX, -1);
        EXPECT_EQ(pEffect->m_targetY, -1);
        EXPECT_EQ(pEffect->m_resource, CResRef("SPELL1"));
        // The message owns the effect.
        Handler().m_lMessages.clear();
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nEffectsBefore);
    }
    // The call log is not cleared between the cases, so its first entry belongs to the first one,
    // where C7 is both source and target.
    EXPECT_EQ(Calls("CMessageHandler::AddMessage").front(),
        "CMessageHandler::AddMessage 1 " + std::to_string(m_world.C7()) + " " + std::to_string(m_world.C7())
            + " 0");

    m_world.ClearShown();
    Handler().m_lMessages.clear();
    Console().AddSpell("nospell");
    EXPECT_TRUE(Handler().m_lMessages.empty());
    EXPECT_EQ(m_world.Shown(), LUAConsoleWorldStrings { Missing("nospell") });
}

TEST_F(CLUAConsoleWorldCommandsTest, CreateVEFVidCellSendsAnEffectFromTheViewCentreToThePickedObject)
{
    m_world.Pick(m_world.C7());
    // The name is taken from the key table, so the test works with whatever entries of type 1000
    // it holds; the assertion below protects the index 0.
    const LUAConsoleWorldStrings aBams = EntryNames(1000);
    ASSERT_FALSE(aBams.empty());
    Console().CreateVEFVidCell(aBams[0].c_str());
    std::vector<CVisualEffect*> aEffects = Effects();
    ASSERT_EQ(aEffects.size(), 1u);
    CVisualEffect* pEffect = aEffects[0];
    EXPECT_EQ(pEffect->m_resRef, CResRef(aBams[0].c_str()));
    EXPECT_EQ(pEffect->m_pos, CPoint(420, 260));
    // The target point (-1, -1) is the start point.
    EXPECT_EQ(pEffect->m_ptTarget, CPoint(420, 260));
    EXPECT_EQ(pEffect->m_targetId, m_world.C7());
    EXPECT_EQ(pEffect->m_bFollow, 1);
    EXPECT_EQ(pEffect->m_nSpeed, 6);
    EXPECT_EQ(pEffect->m_dwFlags, CVisualEffect::INITIAL_FLAGS);
    EXPECT_EQ(pEffect->m_pBAMList, nullptr);
    // The first effect has to leave the object table, or the checks below for an empty list would
    // find it.
    VisualEffectProbe::DestroyAll(m_world.Game());

    // A name that is no resource makes no effect, and nothing is shown. No visible area: not even
    // the attempt.
    Console().CreateVEFVidCell("fx1");
    EXPECT_TRUE(Effects().empty());
    m_world.HideVisibleArea();
    // This name made an effect above, so when nothing is made here the hidden area is the only
    // cause.
    Console().CreateVEFVidCell(aBams[0].c_str());
    Console().DisplayAllBAMFiles();
    m_world.ShowVisibleArea();
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(m_world.Shown(), LUAConsoleWorldStrings {});
}

TEST_F(CLUAConsoleWorldCommandsTest, DisplayAllBAMFilesGivesTheWholeListToTheFirstEffectMade)
{
    const LUAConsoleWorldStrings aBams = EntryNames(1000);
    // With a single entry, a list holding only the first name could not be told from the whole
    // list.
    ASSERT_GE(aBams.size(), 3u);
    Console().DisplayAllBAMFiles();
    const std::vector<CVisualEffect*> aEffects = Effects();
    ASSERT_EQ(aEffects.size(), 1u);
    CVisualEffect* pEffect = aEffects[0];
    EXPECT_EQ(pEffect->m_resRef, CResRef(aBams[0].c_str()));
    EXPECT_EQ(pEffect->m_pos, CPoint(420, 260));
    EXPECT_EQ(pEffect->m_dwFlags & CVisualEffect::FLAG_BAM_LIST, 1u);
    ASSERT_NE(pEffect->m_pBAMList, nullptr);
    LUAConsoleWorldStrings aList;
    for (POSITION pos = pEffect->m_pBAMList->GetHeadPosition(); pos != NULL;) {
        aList.emplace_back(
            static_cast<const CKeyTableEntry*>(pEffect->m_pBAMList->GetNext(pos))->m_resRef.GetTerminated());
    }
    // Comparing the vectors checks the order as well: the effect's list must hold each name once,
    // in key-table order.
    EXPECT_EQ(aList, aBams);
    VisualEffectProbe::DestroyAll(m_world.Game());
}

TEST_F(CLUAConsoleWorldCommandsTest, TestAllDialogLoadsEveryDialogAgainstThePickedObject)
{
    const LUAConsoleWorldStrings aDialogs = EntryNames(1011);
    ASSERT_EQ(aDialogs.size(), 2u);
    // Each hooked sleep follows one frame request.
    int nFramesBeforeSleeps = 0;
    // The exchange reads the frame flag and clears it in one step, so a sleep is counted only if a
    // new frame was requested since the sleep before. The lambda refers to a local of this test,
    // so it must not be called after the test body ends; TearDown resets the hooks.
    PlHookSleep(TRUE, [&nFramesBeforeSleeps](DWORD) {
        if (g_pTavrelTessel->m_bFrameRequested.exchange(FALSE)) {
            nFramesBeforeSleeps++;
        }
        CTestCallLog::Add("Sleep");
    });
    // A request left over from earlier would otherwise be counted at the first sleep, even if the
    // command had requested no frame for it.
    g_pTavrelTessel->m_bFrameRequested = FALSE;
    m_world.Pick(m_world.C7());
    Console().TestAllDialog();

    // For dialogs A and B the expected calls are text A, sleep, text B, sleep: each name has to be
    // shown before the wait that lets its frame be drawn.
    LUAConsoleWorldStrings aExpected;
    std::string sLog;
    for (const std::string& sName : aDialogs) {
        aExpected.push_back("CScreenWorld::DisplayText |" + sName + "|-1|0");
        aExpected.push_back("Sleep");
        // The paragraph's own log line, then the console's.
        sLog += "Message: | " + sName + "\n" + sName + "\n";
    }
    LUAConsoleWorldStrings aCalls;
    for (const std::string& sEntry : CTestCallLog::Entries()) {
        // A search limited to position 0 is a test for the prefix. Other calls in the log are left
        // out, and the order of the texts and sleeps is kept.
        if (sEntry.rfind("CScreenWorld::DisplayText ", 0) == 0 || sEntry == "Sleep") {
            aCalls.push_back(sEntry);
        }
    }
    EXPECT_EQ(aCalls, aExpected);
    EXPECT_EQ(m_world.Shown(), aDialogs);
    EXPECT_EQ(m_world.LogText(), sLog);
    EXPECT_EQ(PlGetHookedSleeps(), (std::vector<DWORD> { 25, 25 }));
    EXPECT_EQ(nFramesBeforeSleeps, 2);
}

TEST_F(CLUAConsoleWorldCommandsTest, TestAllDialogWithoutAPickedObjectOnlyResets)
{
    PlHookSleep(TRUE);
    for (bool bVisibleArea : { true, false }) {
        SCOPED_TRACE(bVisibleArea);
        CTestCallLog::Clear();
        m_world.ClearShown();
        // Without a visible area nothing counts as picked, whatever the area holds.
        m_world.Pick(bVisibleArea ? CGameObjectArray::INVALID_INDEX : m_world.C7());
        if (!bVisibleArea) {
            m_world.HideVisibleArea();
        }
        Console().TestAllDialog();
        m_world.ShowVisibleArea();
        EXPECT_EQ(m_world.Shown(), LUAConsoleWorldStrings {});
        EXPECT_TRUE(PlGetHookedSleeps().empty());
    }
}

TEST_F(CLUAConsoleWorldCommandsTest, TestAllDialogStopsBetweenDialogsWhenTheProgramQuits)
{
    const LUAConsoleWorldStrings aDialogs = EntryNames(1011);
    ASSERT_EQ(aDialogs.size(), 2u);
    // The quit comes while the first dialog's frame is drawn.
    PlHookSleep(TRUE, [](DWORD) { CPlLua::RequestInterrupt(); });
    m_world.Pick(m_world.C7());
    // The request is raised in the first sleep, after the first name was shown, and has to be
    // noticed before the second dialog starts; hence one text out of two.
    Console().TestAllDialog();
    CPlLua::ClearInterrupt();
    EXPECT_EQ(m_world.Shown(), LUAConsoleWorldStrings { aDialogs[0] });
}

TEST_F(CLUAConsoleWorldCommandsTest, PlayMovieQueuesTheMovieOnTheWorldScreen)
{
    Console().PlayMovie("intro");
    Console().PlayMovie("");
    // The name arrives in upper case. The empty name is passed on too, which leaves two blanks
    // before the 0 in the second entry.
    EXPECT_EQ(Calls("CScreenWorld::PlayMovie"),
        (LUAConsoleWorldStrings { "CScreenWorld::PlayMovie INTRO 0 1", "CScreenWorld::PlayMovie  0 1" }));
}

} // namespace
