// The action messages: their body sizes, a carry from a sending object to a receiving one, what
// they do to the queue, and the bodies from a peer that the receiver refuses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAIResponse.h"
#include "CGameAIBase.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAppendAction.h"
#include "CMessageClearActions.h"
#include "CMessageHalt.h"
#include "CMessageInsertResponse.h"
#include "CreatureTestBed.h"
#include "MessageFamilyBed.h"

namespace {

// Checks messages that add, append, insert, clear or halt a creature's actions, with both ends of
// the connection played in one process. SetUp makes the sending creature known in packets as 1000
// and lets that number lead to the receiving creature. A test therefore builds a message against
// the sender, turns it into bytes with MessageFamilyBed, and looks for the effect on the receiver.
// Carry does the whole trip at once, while Packet, Receive and Run split it so that the decoded
// message can be examined before it acts. The tests share the fixture's three creatures, and the
// refusal test spoils bodies at fixed byte offsets, so it depends on the layout that the size test
// pins down.
constexpr SHORT ACTION_A = 23;
// A second id, different from ACTION_A, so that a queue's order can be read from the ids alone.
constexpr SHORT ACTION_B = 41;

// Holds the bed and three creatures for each test. The creature pointers are borrowed: the tests
// use them without deleting them.
class CMessageActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three creatures stand apart in one area and differ in role only: one is named in
        // outgoing messages, one is acted on after a carry, and one is referred to from inside an
        // action.
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        m_pOther = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(300, 100));
        // The pointers are checked before Map dereferences them. A fatal failure here also keeps
        // the test body from running with null creatures.
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        ASSERT_NE(m_pOther, nullptr);
        // From here a message about the sender is written with the number 1000, and an incoming
        // 1000 resolves to the receiver's id. Without the mapping a carried message would find no
        // target.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
    }

    // An action whose three specifiers, strings and numbers all hold something.
    static CAIAction FullAction(LONG nInstance)
    {
        // The instance goes into m_target, the second specifier in the body. Pass -1 for no
        // creature, or the id of a mapped one, since the receiver refuses an instance number it
        // cannot resolve. The negative middle number shows whether the sign survives the trip.
        CAIAction action(ACTION_A, CAIObjectType(2, 3, 4, 5, 6, 1, 0x11, nInstance), 7, -8, 9);
        // The names have 7 and 4 characters and m_target keeps an empty one, so the three
        // specifiers take 29, 22 and 26 bytes. The offsets in RefusedBodies rest on these lengths;
        // changing a name here moves them.
        action.m_actor.m_name = "Brannoc";
        action.m_target2.m_name = "Velt";
        action.m_target.m_specialCase[0] = 42;
        action.m_string1 = "LOCALS";
        action.m_string2 = "Hollow";
        // The negative y shows that the point is carried as signed numbers.
        action.m_dest = CPoint(321, -4);
        return action;
    }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pOther = nullptr;
};

// Pins the byte count of each body. An action takes 92 bytes plus the characters of its names and
// strings, and the two references in front of an add or append action take 8 more, which gives the
// 100 of the empty action.
TEST_F(CMessageActionsTest, BodySizes)
{
    CAIResponse empty;
    CAIResponse two;
    two.AddAction(CAIAction(ACTION_A));
    // Two characters in a string and three in a name add 5 bytes: 105 for the add message, and 97
    // for the same action inside a response.
    CAIAction named(ACTION_B);
    named.m_string1 = "AB";
    named.m_actor.m_name = "XYZ";
    two.AddAction(named);
    // The same id serves as source and target, because the sizes do not depend on who sends.
    const LONG id = m_pSender->m_id;
    // The makers are run later, inside the loop, and capture the responses and the named action by
    // reference, so those locals must outlive the table. The full action adds 7 + 4 + 6 + 6
    // characters to 100, making 123. A response has 26 bytes before its actions, so two actions
    // give 26 + 92 + 97 = 215.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "empty add action", [&] { return new CMessageAddAction(CAIAction(), id, id); }, 100 },
        { "empty append action", [&] { return new CMessageAppendAction(CAIAction(), id, id); }, 100 },
        { "named add action", [&] { return new CMessageAddAction(named, id, id); }, 105 },
        { "full add action", [&] { return new CMessageAddAction(FullAction(-1), id, id); },
            100 + 7 + 4 + 6 + 6 },
        { "empty response", [&] { return new CMessageInsertResponse(empty, FALSE, FALSE, id, id); }, 26 },
        { "two actions", [&] { return new CMessageInsertResponse(two, FALSE, FALSE, id, id); },
            26 + 92 + 97 },
        { "clear actions", [&] { return new CMessageClearActions(id, id); }, 8 },
        { "halt", [&] { return new CMessageHalt(id, id); }, 8 },
        // A target gone: nothing to send.
        { "gone", [&] { return new CMessageClearActions(id, 9999); }, 0 },
    };
    for (const auto& row : rows) {
        // The maker returns a raw pointer, which is owned here so that each row's message is freed
        // before the next is made.
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // The body starts with the sender's reference of the target.
    CMessageClearActions clear(id, id);
    // Three bytes lead the packet: the mark, the type and subtype 5. Then come two little-endian
    // words, the player 7 and the object 0x03E8, which is the 1000 mapped in SetUp rather than the
    // local id.
    EXPECT_EQ(
        MessageFamilyBed::Packet(clear), (std::vector<BYTE> { 0xFF, 'C', 5, 7, 0, 0, 0, 0xE8, 0x03, 0, 0 }));
}

// Follows one add action field by field through the packet, then runs it to see where it lands in
// the queue.
TEST_F(CMessageActionsTest, AddActionTravelsWholeAndLeadsTheQueue)
{
    // The extra creature's reference maps on the receiving side.
    m_bed.Map(*m_pOther, 2000, m_pOther->m_id);
    // An action is queued beforehand, so that the new one being at index 0 proves it went to the
    // front rather than into an empty queue.
    m_pReceiver->AddAction(CAIAction(ACTION_B));
    CAIAction sent = FullAction(m_pOther->m_id);
    // A value other than zero is needed here, or the zero expected after the trip would prove
    // nothing.
    sent.m_internalFlags = 1;
    CMessageAddAction message(sent, m_pSender->m_id, m_pSender->m_id);
    std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(message));
    ASSERT_NE(pReceived, nullptr);
    EXPECT_EQ(pReceived->m_targetId, m_pReceiver->m_id);
    // The cast is unchecked and relies on the packet's subtype having produced an add message. The
    // reference points into pReceived, which must stay alive while it is used.
    const CAIAction& got = static_cast<CMessageAddAction*>(pReceived.get())->m_action;
    EXPECT_EQ(got.m_actionID, ACTION_A);
    // The instance was written as 2000 and turned back into a local id on arrival, so references
    // inside the action are translated as well as the message's target.
    EXPECT_EQ(got.m_target.m_instanceId, m_pOther->m_id);
    EXPECT_EQ(got.m_target.m_specialCase[0], 42);
    EXPECT_EQ(got.m_target.m_align, 0x11);
    // The actor was given no instance; -1 passes through without needing a mapping.
    EXPECT_EQ(got.m_actor.m_instanceId, -1);
    EXPECT_STREQ(static_cast<LPCTSTR>(got.m_actor.m_name), "Brannoc");
    EXPECT_STREQ(static_cast<LPCTSTR>(got.m_target2.m_name), "Velt");
    EXPECT_STREQ(static_cast<LPCTSTR>(got.m_string2), "Hollow");
    EXPECT_EQ(got.m_specificID2, -8);
    EXPECT_EQ(got.m_dest, CPoint(321, -4));
    // The internal flags stay on the sending machine.
    EXPECT_EQ(got.m_internalFlags, 0);

    // Lowered first because the earlier AddAction may have raised it; the check at the end then
    // speaks for Run alone.
    m_pReceiver->m_bInterruptPending = FALSE;
    pReceived->Run();
    ASSERT_EQ(m_pReceiver->GetQueuedActionCount(), 2);
    EXPECT_EQ(m_pReceiver->GetQueuedAction(0)->m_actionID, ACTION_A);
    EXPECT_TRUE(m_pReceiver->m_bInterruptPending);
}

// An appended action empties the queue first only when its flag bit 0 is set, which happens on the
// machine that made it: the flags do not travel.
TEST_F(CMessageActionsTest, AppendedActionClearsOnlyOnTheController)
{
    CAIAction handed(ACTION_A);
    handed.m_internalFlags = CGameAIBase::ACTION_FLAG_HANDED_OVER;
    // With FALSE the message runs in place with its flag intact, so ACTION_B is removed and the
    // queue is 41 replaced by 23. With TRUE the flag is lost on the way, so the queue becomes 41,
    // 23.
    for (BOOL bCarried : { FALSE, TRUE }) {
        CGameSprite* pTarget = bCarried ? m_pReceiver : m_pSender;
        // Emptied and given one known action, so that the final queue depends on this pass alone.
        pTarget->ClearActions(FALSE);
        pTarget->AddAction(CAIAction(ACTION_B));
        CMessageAppendAction message(handed, m_pSender->m_id, m_pSender->m_id);
        if (bCarried) {
            ASSERT_TRUE(MessageFamilyBed::Carry(message));
        } else {
            message.Run();
        }
        // The ids are collected in queue order, since the carried case must show the new action
        // behind the old one, unlike an add.
        std::vector<SHORT> aQueue;
        for (INT n = 0; n < pTarget->GetQueuedActionCount(); n++) {
            aQueue.push_back(pTarget->GetQueuedAction(n)->m_actionID);
        }
        EXPECT_EQ(aQueue,
            bCarried ? (std::vector<SHORT> { ACTION_B, ACTION_A }) : (std::vector<SHORT> { ACTION_A }))
            << (bCarried ? "received" : "controller");
        EXPECT_TRUE(pTarget->m_bInterruptPending);
    }
}

// Goes through insert, clear and halt in turn on the same receiver. Each step starts from what the
// last one left, so the order of the blocks matters.
TEST_F(CMessageActionsTest, ResponseClearAndHalt)
{
    CAIResponse response;
    // Four different numbers, so that two fields swapped in writing or reading would show.
    response.m_weight = 3;
    response.m_responseNum = 4;
    response.m_scriptNum = 5;
    response.m_responseSetNum = 6;
    response.AddAction(CAIAction(ACTION_A));
    response.AddAction(FullAction(-1));
    // One flag is TRUE and the other FALSE for the same reason: exchanging them would fail the
    // checks below.
    CMessageInsertResponse insert(response, TRUE, FALSE, m_pSender->m_id, m_pSender->m_id);
    std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(insert));
    ASSERT_NE(pReceived, nullptr);
    auto* pInsert = static_cast<CMessageInsertResponse*>(pReceived.get());
    EXPECT_TRUE(pInsert->m_bSkipIfRunning);
    EXPECT_FALSE(pInsert->m_bClearActions);
    EXPECT_EQ(pInsert->m_response.m_weight, 3);
    EXPECT_EQ(pInsert->m_response.m_responseNum, 4);
    EXPECT_EQ(pInsert->m_response.m_scriptNum, 5);
    EXPECT_EQ(pInsert->m_response.m_responseSetNum, 6);
    EXPECT_EQ(pInsert->m_response.m_actionList.GetCount(), 2);
    pReceived->Run();
    // The skip flag does not hold the insert back here, as the receiver has been given nothing to
    // run. These two actions are also what the clear message then has to remove.
    EXPECT_EQ(m_pReceiver->GetQueuedActionCount(), 2);

    CMessageClearActions clear(m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(clear));
    EXPECT_EQ(m_pReceiver->GetQueuedActionCount(), 0);

    // A walking creature halts where it stands, ready.
    m_pReceiver->AddAction(CAIAction(ACTION_A));
    // A current action is set besides the queued one, because a halt must end both. Its id has to
    // differ from 0, the id read when there is no current action.
    m_pReceiver->SetCurrAction(CAIAction(ACTION_B));
    m_pReceiver->SetSequence(CGameSprite::SEQ_WALK);
    // A real destination is stored so that the (-1, -1) read afterwards shows that the halt
    // removed it.
    m_pReceiver->m_ptTarget.SetPoint(CPoint(50, 60));
    CMessageHalt halt(m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(halt));
    EXPECT_EQ(m_pReceiver->GetQueuedActionCount(), 0);
    EXPECT_EQ(m_pReceiver->GetCurrentActionId(), 0);
    EXPECT_EQ(m_pReceiver->m_nSequence, CGameSprite::SEQ_READY);
    EXPECT_EQ(m_pReceiver->m_ptTarget.GetPoint(), CPoint(-1, -1));
    EXPECT_EQ(m_pReceiver->m_pPath, nullptr);

    // A door halts too: its queue and current action go.
    auto* pDoor = new CGameAIBase();
    // A plain CGameAIBase of door type is no sprite, so the halt meets a target without a walking
    // sequence or destination.
    pDoor->m_objectType = CGameObject::TYPE_DOOR;
    // The message holds an id and not a pointer, so the door must be in the object table to be
    // found; Add also fills in that id.
    ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&pDoor->m_id, pDoor, INFINITE), CGameObjectArray::SUCCESS);
    pDoor->AddAction(CAIAction(ACTION_A));
    pDoor->SetCurrAction(CAIAction(ACTION_B));
    CMessageHalt doorHalt(pDoor->m_id, pDoor->m_id);
    doorHalt.Run();
    EXPECT_EQ(pDoor->GetQueuedActionCount(), 0);
    EXPECT_EQ(pDoor->GetCurrentActionId(), 0);
}

// Bodies from a peer that the receiver drops: each leaves the target unchanged.
TEST_F(CMessageActionsTest, RefusedBodies)
{
    CMessageAddAction add(FullAction(-1), m_pSender->m_id, m_pSender->m_id);
    const std::vector<BYTE> addBody = MessageFamilyBed::Body(add);
    CAIResponse response;
    response.AddAction(CAIAction(ACTION_A));
    CMessageInsertResponse insert(response, FALSE, FALSE, m_pSender->m_id, m_pSender->m_id);
    const std::vector<BYTE> insertBody = MessageFamilyBed::Body(insert);
    CMessageClearActions clear(m_pSender->m_id, m_pSender->m_id);
    const std::vector<BYTE> clearBody = MessageFamilyBed::Body(clear);
    // Offsets in the add-action body: the actor's name length at 10, string 1's length after the
    // three specifiers (22 + 7, 22 + 0, 22 + 4) and the three numbers.
    const size_t nString1 = 8 + 2 + 29 + 22 + 26 + 12;

    // The instance row writes at 26: the actor starts at 10 with a 2-byte length, 7 characters and
    // 7 more bytes before its instance. As signed words 0xFFFF is -1 and 0x8000 is -32768, while
    // 0x7000 is positive but far longer than the body. The response holds one action, so a count
    // of 2 runs out of bytes. The subtypes are 0 add, 27 append, 28 insert, 5 clear and 60 halt.
    const struct {
        const char* szWhat;
        BYTE nSubtype;
        std::vector<BYTE> body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "target unknown", 0, addBody, [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 4, 5555); } },
        { "bogus instance", 0, addBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 8 + 2 + 2 + 7 + 7, 77); } },
        { "negative name length", 0, addBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8 + 2, 0xFFFF); } },
        { "negative string length", 0, addBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nString1, 0x8000); } },
        { "name past the end", 0, addBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8 + 2, 0x7000); } },
        { "trailing byte", 0, addBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "short", 0, addBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "append trailing", 27, addBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "negative action count", 28, insertBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 24, 0xFFFF); } },
        { "action count too large", 28, insertBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 24, 2); } },
        { "response trailing", 28, insertBody, [](std::vector<BYTE>& b) { b.push_back(1); } },
        { "clear trailing", 5, clearBody, [](std::vector<BYTE>& b) { b.push_back(1); } },
        { "halt short", 60, clearBody, [](std::vector<BYTE>& b) { b.resize(7); } },
        { "no body", 5, {}, [](std::vector<BYTE>&) {} },
    };
    for (const auto& row : rows) {
        // Spoiling works on a copy, since the table is const and the good bodies are needed again
        // below.
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
    }
    // The unspoiled bodies are taken.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(0, addBody)), nullptr);
    // Taking the same bytes undamaged shows that the rows above failed for their one change, not
    // for a faulty starting body.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(28, insertBody)), nullptr);
    // A halt has the same 8-byte body as a clear, so the clear body serves for both.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(60, clearBody)), nullptr);
}

} // namespace
