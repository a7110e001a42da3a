// CGameAIBase: the actions that direct other objects: 16 (a trigger naming the sender), 123 (every
// other scripted object of the area stops), 133 (one object stops) and 120 (a scripted scene whose
// blocks are orders for named objects). Everything travels as messages; the tests read the
// messages handed to the handler.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include <gtest/gtest.h>

#include "CAICondition.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageClearActions.h"
#include "CMessageHandler.h"
#include "CMessageInsertResponse.h"
#include "CMessageSetAIValue.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "MessageTrace.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD DIRECT_TEST_ANIMATION = 0x7F01;

class DirectTestDoor : public CGameAIBase {
public:
    DirectTestDoor() { m_objectType = CGameObject::TYPE_DOOR; }
};

CCreWriter::SCreature DirectCre(const char* szScriptName)
{
    CCreWriter::SCreature cre = CreatureTestBed::Creature(DIRECT_TEST_ANIMATION);
    cre.sScriptName = szScriptName;
    return cre;
}

// A compiled script whose blocks each hold one response: an action naming the performer (by
// script name) and then the given further action ids.
std::vector<BYTE> SceneScript(const std::vector<std::pair<std::string, std::vector<SHORT>>>& aBlocks)
{
    CAIScript script;
    for (const auto& block : aBlocks) {
        CAICondition condition;
        condition.AddTrigger(CAITrigger(1, 0));
        CAIResponse response;
        response.m_weight = 100;
        CAIObjectType performer;
        performer.m_name = block.first.c_str();
        response.AddAction(CAIAction(CAIACTION_NO_ACTION, performer, 0, 0, 0));
        for (SHORT nId : block.second) {
            response.AddAction(CAIAction(nId));
        }
        CAIResponseSet set;
        set.Add(response);
        script.Add(condition, set);
    }
    BYTE* pBuffer = nullptr;
    const LONG nLength = script.WriteToBuffer(&pBuffer);
    std::vector<BYTE> bytes(pBuffer, pBuffer + nLength);
    delete[] pBuffer;
    return bytes;
}

struct SSent {
    int nSubtype;
    long nTarget;
    bool operator==(const SSent& o) const { return nSubtype == o.nSubtype && nTarget == o.nTarget; }
};

void PrintTo(const SSent& s, std::ostream* os) { *os << "{" << s.nSubtype << ", " << s.nTarget << "}"; }

// The messages handed to the handler since the log was cleared: subtype and receiver.
std::vector<SSent> SentMessages()
{
    std::vector<SSent> a;
    for (const std::string& s : CTestCallLog::EntriesStartingWith("CMessageHandler::AddMessage ")) {
        int nSubtype = 0;
        long nCaller = 0;
        long nTarget = 0;
        if (std::sscanf(s.c_str(), "CMessageHandler::AddMessage %d %ld %ld", &nSubtype, &nCaller, &nTarget) == 3) {
            a.push_back({ nSubtype, nTarget });
        }
    }
    return a;
}

class CGameAIBaseDirectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZSCENE", "BCS",
            SceneScript({ { "ZZNOBODY", { 83 } }, { "ZZOTHER", { 83, 63 } }, { "ZZDOORX", {} } }));
        m_bed.Build();
        m_pActor = m_bed.AddCreature(DirectCre("ZZACTOR"), CPoint(100, 96));
        m_pOther = m_bed.AddCreature(DirectCre("ZZOTHER"), CPoint(200, 96));
        m_pBusy = m_bed.AddCreature(DirectCre("ZZBUSY"), CPoint(300, 96));
        ASSERT_NE(m_pActor, nullptr);
        ASSERT_NE(m_pOther, nullptr);
        ASSERT_NE(m_pBusy, nullptr);
        m_pDoor = new DirectTestDoor();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pDoor, -1), CGameObjectArray::SUCCESS);
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(400, 96), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        m_pTrace = std::make_unique<MessageTrace::Scope>(g_pTavrelTessel->m_cMessageHandler);
        CTestCallLog::Clear();
    }
    void TearDown() override { m_pTrace.reset(); }

    SHORT Run(SHORT nAction, CGameObject* pTarget, const char* szString = "", LONG nSpecific = 0)
    {
        CAIAction a(nAction);
        a.m_string1 = szString;
        a.m_specificID = nSpecific;
        a.m_target.m_instanceId = pTarget != nullptr ? pTarget->m_id : 999999;
        m_pActor->m_curAction = a;
        m_pActor->m_actionCount = 0;
        CTestCallLog::Clear();
        return m_pActor->ExecuteAction();
    }

    std::unique_ptr<MessageTrace::Scope> m_pTrace;
    CreatureTestBed m_bed;
    CGameSprite* m_pActor = nullptr;
    CGameSprite* m_pOther = nullptr;
    CGameSprite* m_pBusy = nullptr;
    CGameAIBase* m_pDoor = nullptr;
};

// 123 stops every other scripted object of the area that is free at that moment; 133 stops one;
// 16 sends trigger 6 whatever the script asked for, naming the sender.
TEST_F(CGameAIBaseDirectTest, StoppingOthersAndSendingTheTrigger)
{
    const int nClear = CMessageClearActions::SUBTYPE;
    const int nAdd = CMessageAddAction::SUBTYPE;
    // The busy creature is held by another user of the table at that moment: its access is
    // answered DENIED, in the order in which the walk asks (the area's front list).
    CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
    CPtrList& front = m_bed.Area().m_lVertSort;
    std::vector<SSent> aExpected;
    for (POSITION pos = front.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(front.GetNext(pos)));
        if (id == m_pActor->m_id) {
            continue;
        }
        GameObjectArrayInjectAnswers(
            objects, { id == m_pBusy->m_id ? CGameObjectArray::DENIED : CGameObjectArray::SUCCESS });
        if (id == m_pOther->m_id) {
            aExpected.push_back({ nClear, id });
            aExpected.push_back({ nAdd, id });
        }
    }
    EXPECT_EQ(Run(123, nullptr), CGameAIBase::ACTION_DONE);
    GameObjectArrayResetTestHooks(objects);
    EXPECT_EQ(SentMessages(), aExpected);
    EXPECT_EQ(Run(123, nullptr), CGameAIBase::ACTION_DONE);
    // Free again: both creatures stop, the door and the actor do not.
    std::vector<SSent> aSent = SentMessages();
    EXPECT_EQ(aSent.size(), 4u);
    for (const SSent& sent : aSent) {
        EXPECT_TRUE(sent.nTarget == m_pOther->m_id || sent.nTarget == m_pBusy->m_id) << sent.nTarget;
    }

    EXPECT_EQ(Run(133, m_pDoor), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(SentMessages(), std::vector<SSent>({ { nClear, m_pDoor->m_id }, { nAdd, m_pDoor->m_id } }));
    EXPECT_EQ(Run(133, nullptr), CGameAIBase::ACTION_FAILED);
    EXPECT_TRUE(SentMessages().empty());

    // 16: the message carries trigger 6, the sender as cause and the number.
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    EXPECT_EQ(Run(16, m_pOther, "", 42), CGameAIBase::ACTION_DONE);
    ASSERT_EQ(g_pTavrelTessel->m_cMessageHandler.m_lMessages.size(), 1u);
    auto* pTrigger = static_cast<CMessageSetTrigger*>(g_pTavrelTessel->m_cMessageHandler.m_lMessages[0].get());
    ASSERT_EQ(pTrigger->GetMsgSubType(), CMessageSetTrigger::SUBTYPE);
    EXPECT_EQ(pTrigger->m_targetId, m_pOther->m_id);
    EXPECT_EQ(pTrigger->m_trigger.GetTriggerID(), 6);
    EXPECT_EQ(pTrigger->m_trigger.GetSpecificID(), 42);
    EXPECT_EQ(pTrigger->m_trigger.m_triggerCause.GetInstance(), m_pActor->m_id);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    EXPECT_EQ(Run(16, nullptr), CGameAIBase::ACTION_FAILED);
}

// 120: a block whose first action names nobody is skipped and the others are still handed out:
// the performer receives the rest of the response and, being scripted, stops its scripts; an
// empty name fails and loads nothing.
TEST_F(CGameAIBaseDirectTest, ScriptedSceneHandsOutOrders)
{
    {
        CAIScript loaded(CResRef("ZZSCENE"));
        ASSERT_EQ(loaded.GetBlockCount(), 3);
    }
    // The performers are found by their script names in the area's named-object table.
    for (CGameSprite* p : { m_pOther, m_pBusy }) {
        CVariable record;
        const CString sName = p->GetScriptName();
        strncpy(record.m_name, static_cast<LPCTSTR>(sName), sizeof(record.m_name));
        record.m_nValue = p->m_id;
        m_bed.Area().m_namedObjects.AddKey(record);
    }
    const LONG nScriptsBefore = CAIScript::GetInstanceCount();
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    EXPECT_EQ(Run(120, nullptr, "ZZSCENE"), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(SentMessages(),
        std::vector<SSent>({ { CMessageInsertResponse::SUBTYPE, m_pOther->m_id },
            { CMessageSetAIValue::SUBTYPE, m_pOther->m_id } }));
    CMessageInsertResponse* pOrders = nullptr;
    for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        if (p->GetMsgSubType() == CMessageInsertResponse::SUBTYPE) {
            pOrders = static_cast<CMessageInsertResponse*>(p.get());
        }
    }
    ASSERT_NE(pOrders, nullptr);
    std::vector<SHORT> aIds;
    POSITION pos = pOrders->m_response.m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        aIds.push_back(static_cast<CAIAction*>(pOrders->m_response.m_actionList.GetNext(pos))->m_actionID);
    }
    EXPECT_EQ(aIds, std::vector<SHORT>({ 83, 63 }));
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();

    EXPECT_EQ(Run(120, nullptr, ""), CGameAIBase::ACTION_FAILED);
    EXPECT_TRUE(SentMessages().empty());
    EXPECT_EQ(CAIScript::GetInstanceCount(), nScriptsBefore);
}

} // namespace
