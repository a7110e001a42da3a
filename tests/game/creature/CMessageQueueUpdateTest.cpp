// The message queue's first step of an update: outside a session the messages queued before it
// run in order, each on its target under exclusive access; what they queue waits for the next
// update; a message whose target is gone is skipped; in a session nothing runs.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../../game/message/MessageFamilyWire.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessage.h"
#include "CMessageHandler.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageSetSpriteResRef.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD ANIMATION = 0x7F01;

// Records its turn; the first run queues a follower.
class COrderMessage : public CMessage {
public:
    COrderMessage(LONG target, std::vector<std::string>* pLog, const std::string& sName, BOOL bQueueFollower)
        : CMessage(target, target)
        , m_pLog(pLog)
        , m_sName(sName)
        , m_bQueueFollower(bQueueFollower)
    {
    }
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return 250; }
    BOOL Run() override
    {
        return MessageFamilyWire::RunOnObject(m_targetId, [&](CGameObject* pTarget) { RunOn(pTarget); });
    }
    void RunOn(CGameObject* pTarget)
    {
        // The target is held exclusively: the main thread cannot share it now.
        CGameObject* pShared = nullptr;
        const BYTE result = g_pTavrelTessel->GetObjectGame()->m_cObjectArray.GetShare(
            m_targetId, CGameObjectArray::THREAD_SYNCH, &pShared, -1);
        m_pLog->push_back(m_sName + (result == CGameObjectArray::DENIED ? " denied" : " open")
            + (pTarget->m_id == m_targetId ? "" : " wrong target"));
        if (m_bQueueFollower) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new COrderMessage(m_targetId, m_pLog, m_sName + "+", FALSE), FALSE);
        }
    }
    std::vector<std::string>* m_pLog;
    std::string m_sName;
    BOOL m_bQueueFollower;
};

class CMessageQueueUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        Handler().m_lMessages.clear();
    }
    void TearDown() override { g_pTessel->cNetwork.m_bSessionOpen = FALSE; }
    CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }
    CreatureTestBed m_bed;
};

TEST_F(CMessageQueueUpdateTest, QueuedMessagesRunInOrderAtTheNextUpdateWithThoseTheyQueue)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    std::vector<std::string> log;
    Handler().AddMessage(new COrderMessage(p->m_id, &log, "a", TRUE), FALSE);
    Handler().AddMessage(new COrderMessage(p->m_id, &log, "b", FALSE), FALSE);
    // A target that is gone: skipped.
    Handler().AddMessage(new COrderMessage(0x7FFF0000, &log, "gone", FALSE), FALSE);
    EXPECT_TRUE(log.empty());
    // What a run queues runs in the same drain.
    Handler().AsynchronousUpdate();
    EXPECT_EQ(log, (std::vector<std::string> { "a denied", "b denied", "a+ denied" }));
    Handler().AsynchronousUpdate();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(CMessageQueueUpdateTest, TheCreatureMessagesChangeTheirTarget)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    p->m_bEscapingArea = 1;
    CVariable v;
    std::snprintf(v.m_name, sizeof(v.m_name), "%s", "EXTRACOUNT");
    v.m_nValue = 4;
    m_bed.Area().m_variables.AddKey(v);
    const CString sArea(CreatureTestBed::AREA);
    // The field messages run as a peer's do (here they only go to the other machines).
    EXPECT_TRUE(CMessageSetSpriteFlagOff(p->m_id, p->m_id).Run());
    EXPECT_TRUE(CMessageSetSpriteResRef(CResRef("ZZOTHER"), p->m_id, p->m_id).Run());
    Handler().AddMessage(new CMessageSetVariable(sArea, "EXTRACOUNT", -1, 1, p->m_id, p->m_id), FALSE);
    Handler().AddMessage(new CMessageSetVariable("GLOBAL", "ZZCOUNT", 6, 0, p->m_id, p->m_id), FALSE);
    Handler().AddMessage(new CMessageSetVariable("GLOBAL", "ZZCOUNT", 2, 1, p->m_id, p->m_id), FALSE);
    Handler().AddMessage(new CMessageSetVariable("LOCALS", "ZZMINE", 9, 0, p->m_id, p->m_id), FALSE);
    Handler().AddMessage(new CMessageSetVariable("ZZNOAREA", "ZZCOUNT", 1, 1, p->m_id, p->m_id), FALSE);
    Handler().AsynchronousUpdate();
    EXPECT_EQ(p->m_bEscapingArea, 0);
    EXPECT_EQ(p->m_resRefArea, CResRef("ZZOTHER"));
    EXPECT_EQ(m_bed.Area().m_variables.FindKey("EXTRACOUNT")->m_nValue, 3);
    ASSERT_NE(m_bed.Game().m_variables.FindKey("ZZCOUNT"), nullptr);
    EXPECT_EQ(m_bed.Game().m_variables.FindKey("ZZCOUNT")->m_nValue, 8);
    ASSERT_NE(p->m_pLocalVariables->FindKey("ZZMINE"), nullptr);
    EXPECT_EQ(p->m_pLocalVariables->FindKey("ZZMINE")->m_nValue, 9);
}

TEST_F(CMessageQueueUpdateTest, AFieldMessageGoesToThePeersAndDoesNotRunHere)
{
    CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    p->m_bEscapingArea = 1;
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    // Its sender has set its own field already.
    Handler().AddMessage(new CMessageSetSpriteFlagOff(p->m_id, p->m_id), FALSE);
    Handler().AsynchronousUpdate();
    EXPECT_EQ(p->m_bEscapingArea, 1);
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
}

} // namespace
