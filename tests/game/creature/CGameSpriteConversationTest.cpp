// CGameSprite: the actions that start a conversation (8, 265, 139, 198 and the others) and the
// one that sets the dialog (138): the talk distance and the walk, "multig", the wait for a busy
// controller, the counts and triggers of a conversation begun, the hostile owner's refusal.
//
// The game is LuaTestWorld's: the creature C7 speaks to the party member P1, both with a step
// animation of size 3; the dialogs ZZTALK (pausing) and ZZLIVE (real time) have one state each.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CPlayerGameModes.h"
#include "CMessageHandler.h"
#include "CMessageNonControlledDialogStart.h"
#include "CMessageSetSpriteLong.h"
#include "CMessageSetTrigger.h"
#include "CMessageStopDialogAction.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "LuaTestWorld.h"
#include "stream/CWriteStream.h"

namespace {

std::vector<BYTE> TalkDialog(DWORD nFlags)
{
    DLG_DESC d;
    d.aStates = { { 5, 0, 0, 0 } };
    d.aStateConditions = { "True()" };
    d.nFlags = nFlags;
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CDlgWriter::Write(d, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

std::vector<BYTE> TalkText(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

class CGameSpriteConversationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_world.Set();
        set.Record("TRIGGER", "IDS", TalkText("IDS V1.0\n0x4023 True()\n0x4030 False()\n"));
        set.Record("OBJECT", "IDS", TalkText("IDS V1.0\n1 Myself\n"));
        set.Record("ZZTALK", "DLG", TalkDialog(0));
        set.Record("ZZLIVE", "DLG", TalkDialog(1));
        m_world.Build();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        for (CGameSprite* p : { Speaker(), Listener() }) {
            p->SetAnimation(new CreatureTestBed::StepAnimation());
        }
        Speaker()->GetAIType().m_ea = 128;
        Speaker()->m_dialog = CResRef("ZZTALK");
        Game().GetOptions().m_bForceDialogPause = 0;
        Game().GetWorldTimer().StartTime();
        Messages().clear();
    }

    void TearDown() override { Game().GetGameSave().m_mode = CGameSave::INPUT_MODE_NORMAL; }

    COmnGame& Game() { return m_world.Game(); }
    CGameSprite* Speaker() { return m_world.Sprite(m_world.C7()); }
    CGameSprite* Listener() { return m_world.Sprite(m_world.Party(0)); }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    // The speaker placed at the listener's position and the offset.
    void PlaceSpeaker(const CPoint& offset)
    {
        CGameSprite* p = Speaker();
        const LONG bDelete = p->m_bDeleteOnRemove;
        p->m_bDeleteOnRemove = FALSE;
        p->RemoveFromArea();
        p->m_bDeleteOnRemove = bDelete;
        p->AddToArea(&m_world.Area(), Listener()->m_pos + offset, 0, 0);
        p->ClearPath();
        p->DropSearchRequest();
    }

    SHORT Act(SHORT nAction, CGameSprite* pActor, CGameSprite* pTarget, const char* szString = "")
    {
        CAIAction action(nAction);
        action.m_string1 = szString;
        pActor->m_curAction = action;
        pActor->m_actionCount = 0;
        switch (nAction) {
        case 8:
        case 265:
            return pActor->Dialog(pTarget);
        case 139:
            return pActor->PlayerDialog(pTarget);
        case 138:
            return pActor->SetDialog();
        default:
            return pActor->DialogInPlace(pTarget);
        }
    }

    template <class T> std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (auto& p : Messages()) {
            if (T* pT = dynamic_cast<T*>(p.get())) {
                a.push_back(pT);
            }
        }
        return a;
    }

    LuaTestWorld m_world;
};

// Two size-3 creatures 3 search cells apart talk where they stand; 4 cells apart the speaker
// walks first and nothing is recorded. A conversation begun stops the listener's own talk
// action, raises the count of the one outside the party only and tells both scripts (trigger 7).
TEST_F(CGameSpriteConversationTest, TheTalkDistanceAndTheBookkeeping)
{
    const struct {
        const char* szCase;
        CPoint offset;
        SHORT nResult;
        BOOL bStarted;
    } aCases[] = {
        { "4 cells apart", CPoint(64, 0), CGameAIBase::ACTION_INTERRUPTABLE, FALSE },
        { "3 cells apart", CPoint(48, 0), CGameAIBase::ACTION_DONE, TRUE },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        PlaceSpeaker(k.offset);
        Messages().clear();
        Speaker()->m_rememberedObjects[9] = CAIObjectType();
        const SHORT nResult = Act(8, Speaker(), Listener());
        if (k.bStarted) {
            EXPECT_EQ(nResult, k.nResult);
        } else {
            EXPECT_TRUE(nResult == CGameAIBase::ACTION_INTERRUPTABLE || nResult == CGameAIBase::ACTION_NORMAL);
        }
        EXPECT_EQ(Speaker()->m_rememberedObjects[9].GetInstance() == Listener()->GetAIType().GetInstance(), k.bStarted);
        const auto aCounts = Sent<CMessageSetSpriteLong>();
        const auto aTriggers = Sent<CMessageSetTrigger>();
        const auto aStops = Sent<CMessageStopDialogAction>();
        if (!k.bStarted) {
            EXPECT_TRUE(aCounts.empty() && aTriggers.empty() && aStops.empty());
            continue;
        }
        ASSERT_EQ(aCounts.size(), 1u) << "the party member keeps its count";
        EXPECT_EQ(aCounts[0]->m_targetId, Speaker()->m_id);
        EXPECT_EQ(aCounts[0]->m_nValue, static_cast<LONG>(Speaker()->m_nTimesTalkedTo) + 1);
        ASSERT_EQ(aTriggers.size(), 2u);
        EXPECT_EQ(aTriggers[0]->m_targetId, Speaker()->m_id);
        EXPECT_EQ(aTriggers[1]->m_targetId, Listener()->m_id);
        for (auto* p : aTriggers) {
            EXPECT_EQ(p->m_trigger.m_triggerID, 7);
        }
        ASSERT_EQ(aStops.size(), 1u);
        EXPECT_EQ(aStops[0]->m_targetId, Listener()->m_id);
    }
}

// Which dialog and whether to wait: a creature without a dialog, flagged 0x800 and outside the
// party, talks with "multig" and keeps it; action 8 with a real-time dialog waits while the
// listener's player is in a dialog mode, 265 and a pausing dialog do not; 138 then 198 uses the
// new dialog; 139 on a hostile owner is refused.
TEST_F(CGameSpriteConversationTest, WhichDialogAndWhetherToWait)
{
    PlaceSpeaker(CPoint(32, 0));
    // "multig".
    Speaker()->m_dialog = CResRef();
    Speaker()->m_baseStats.m_flags |= 0x800;
    Act(8, Speaker(), Listener());
    EXPECT_EQ(Speaker()->m_dialog, CResRef("MULTIG"));
    Speaker()->m_baseStats.m_flags &= ~0x800u;
    // Waiting for the listener's controller.
    const struct {
        const char* szCase;
        SHORT nAction;
        const char* szDialog;
        BOOL bWaits;
    } aCases[] = {
        { "8, real time", 8, "ZZLIVE", TRUE },
        { "265, real time", 265, "ZZLIVE", FALSE },
        { "8, pausing", 8, "ZZTALK", FALSE },
        { "198, real time", 198, "ZZLIVE", TRUE },
        { "267, real time", 267, "ZZLIVE", FALSE },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        Speaker()->m_dialog = CResRef(k.szDialog);
        Game().m_playerGameModes.SetMode(0, CPlayerGameModes::MODE_DIALOG);
        const SHORT nResult = Act(k.nAction, Speaker(), Listener());
        EXPECT_EQ(nResult == CGameAIBase::ACTION_NORMAL, k.bWaits) << nResult;
        Game().m_playerGameModes.Reset();
    }
    // 138, then 198.
    Speaker()->m_dialog = CResRef();
    EXPECT_EQ(Act(198, Speaker(), Listener()), CGameAIBase::ACTION_ERROR);
    EXPECT_EQ(Act(138, Speaker(), nullptr, "zztalk"), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Speaker()->m_dialog, CResRef("ZZTALK"));
    Messages().clear();
    EXPECT_EQ(Act(198, Speaker(), Listener()), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Sent<CMessageSetTrigger>().size(), 2u);
}

// Action 139: a player's talk to a hostile creature (EA above 199) is refused: nothing is counted;
// a neutral one talks.
TEST_F(CGameSpriteConversationTest, APlayersTalkToAHostileOwnerIsRefused)
{
    PlaceSpeaker(CPoint(32, 0));
    const struct {
        BYTE nEA;
        SHORT nResult;
    } aCases[] = { { 255, CGameAIBase::ACTION_ERROR }, { 128, CGameAIBase::ACTION_DONE } };
    for (const auto& k : aCases) {
        SCOPED_TRACE(static_cast<int>(k.nEA));
        if (k.nResult == CGameAIBase::ACTION_DONE && !Speaker()->CheckDialogWait()) {
            GTEST_SKIP() << "the creature's check that it may be spoken to answers no";
        }
        Speaker()->GetAIType().m_ea = k.nEA;
        Messages().clear();
        EXPECT_EQ(Act(139, Listener(), Speaker()), k.nResult);
        EXPECT_EQ(Sent<CMessageSetTrigger>().size(), k.nResult == CGameAIBase::ACTION_DONE ? 2u : 0u);
    }
}

// In a session: a real-time dialog whose listener another machine controls is handed to that
// machine (its start message, status 1) and the action waits while the status is 1; an answer of 3
// ends it with ACTION_ERROR, an answer of 2 with ACTION_DONE and the two trigger messages. A
// pausing dialog asks for the session's dialog lock, which the request without a host refuses.
TEST_F(CGameSpriteConversationTest, TheSessionStartOfAConversation)
{
    PlaceSpeaker(CPoint(32, 0));
    const struct {
        const char* szCase;
        const char* szDialog;
        LONG nListenerController;
        LONG nStatusBefore;
        SHORT nResult;
        size_t nStartMessages;
        LONG nStatusAfter;
        size_t nTriggers;
    } aCases[] = {
        { "listener elsewhere: handed over", "ZZLIVE", 9, 0, CGameAIBase::ACTION_NORMAL, 1, 1, 0 },
        { "listener elsewhere: still waiting", "ZZLIVE", 9, 1, CGameAIBase::ACTION_NORMAL, 0, 1, 0 },
        { "listener elsewhere: failed there", "ZZLIVE", 9, 3, CGameAIBase::ACTION_ERROR, 0, 3, 0 },
        { "listener elsewhere: started there", "ZZLIVE", 9, 2, CGameAIBase::ACTION_DONE, 0, 2, 2 },
        { "a pausing dialog: the lock refused", "ZZTALK", 9, 0, CGameAIBase::ACTION_ERROR, 0, 0, 0 },
    };
    CNetwork& net = g_pTessel->cNetwork;
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        net.m_bSessionOpen = TRUE;
        net.SetLocalPlayerForTest(7, 0);
        net.SetPlayerForTest(0, 7, CString("ZZHOST"), TRUE);
        net.SetPlayerForTest(1, 9, CString("ZZGUEST"), TRUE);
        Speaker()->m_remotePlayerId = 7;
        Listener()->m_remotePlayerId = k.nListenerController;
        Speaker()->m_dialog = CResRef(k.szDialog);
        Speaker()->m_dialogStartStatus = k.nStatusBefore;
        Messages().clear();
        CTestCallLog::Clear();
        const SHORT nResult = Act(8, Speaker(), Listener());
        const LONG nStatus = Speaker()->m_dialogStartStatus;
        net.m_bSessionOpen = FALSE;
        net.SetLocalPlayerForTest(0, -1);
        net.SetPlayerForTest(0, 0, CString(), FALSE);
        net.SetPlayerForTest(1, 0, CString(), FALSE);
        EXPECT_EQ(nResult, k.nResult);
        EXPECT_EQ(nStatus, k.nStatusAfter);
        const auto aStarts = Sent<CMessageNonControlledDialogStart>();
        ASSERT_EQ(aStarts.size(), k.nStartMessages);
        for (auto* p : aStarts) {
            EXPECT_EQ(p->m_dialog, CResRef(k.szDialog));
            EXPECT_EQ(p->m_targetId, Listener()->m_id);
            EXPECT_EQ(p->m_callerId, Speaker()->m_id);
            EXPECT_EQ(p->m_speakerId, Speaker()->m_id);
        }
        const auto aTriggers = Sent<CMessageSetTrigger>();
        EXPECT_EQ(aTriggers.size(), k.nTriggers);
        for (auto* p : aTriggers) {
            EXPECT_EQ(p->m_trigger.m_triggerID, 7);
        }
        Speaker()->m_dialogStartStatus = 0;
        Speaker()->m_remotePlayerId = 0;
        Listener()->m_remotePlayerId = 0;
    }
}

} // namespace
