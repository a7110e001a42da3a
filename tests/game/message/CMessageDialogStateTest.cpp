// The dialog state and interruption messages: body sizes, carries from a sending object to a
// receiving one, what each does there, the edge cases of their runs, and the bodies from a peer
// that are refused.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDialogInterruptAll.h"
#include "CMessageHandler.h"
#include "CMessageReturnToWorld.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetDialogState.h"
#include "CMessageSetDialogStateValue.h"
#include "CMessageSetDialogTimer.h"
#include "CMessageSetDialogWait.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTestEngine.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace DialogStateTest {

// Starting value given to the receiving creature before each round trip; the attack row then shows
// the change from 128 to 255.
constexpr BYTE EA_NEUTRAL = 128;

// Fixture with two pairs of creatures: what the sending side says of m_pSender arrives as
// m_pReceiver, and m_pOther as m_pOtherCopy. A test builds a message about the first of a pair,
// has MessageFamilyBed::Carry take it across and run it, and checks the second. The conversation,
// the input mode and the queue live outside the fixture's own fields, so TearDown puts them back.
class CMessageDialogStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(104, 102));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        m_pOther = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(300, 102));
        m_pOtherCopy = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(400, 102));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        ASSERT_NE(m_pOther, nullptr);
        ASSERT_NE(m_pOtherCopy, nullptr);
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        // A second mapped pair serves the messages that name a creature besides their target, such
        // as the dialog timer.
        m_bed.Map(*m_pOther, 1001, m_pOtherCopy->m_id);
        Handler().m_lMessages.clear();
    }
    // RoundTrips also calls this by hand after each row, so it must bear being run more than once
    // for one SetUp.
    void TearDown() override
    {
        World().m_pGameDialog = &World().m_cGameDialog;
        World().m_cGameDialog.m_ownerId = -1;
        World().m_cGameDialog.m_talkerId = -1;
        World().m_cGameDialog.m_dwFlags = 0;
        m_bed.Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
        Handler().m_lMessages.clear();
    }

    static CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }
    static CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }

    // The world screen shows a conversation of the speaker with the dialog's flags.
    void Converse(CGameSprite& speaker, DWORD dwFlags)
    {
        World().m_pGameDialog = &World().m_cGameDialog;
        World().m_cGameDialog.m_ownerId = speaker.m_id;
        // The talker is m_pOtherCopy whoever speaks, even when the speaker is that same creature,
        // as in the interrupt-all row.
        World().m_cGameDialog.m_talkerId = m_pOtherCopy->m_id;
        World().m_cGameDialog.m_dwFlags = dwFlags;
        World().m_nDialogStartDelay = 0;
        m_bed.Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_DIALOG);
    }

    // The messages of the type waiting in the handler's queue, not yet run.
    template <class T> static std::vector<T*> Queued()
    {
        std::vector<T*> a;
        for (auto& p : Handler().m_lMessages) {
            // Messages already run stay out of the result even while they are still in the queue.
            // The pointers belong to the queue and end with its clearing.
            if (T* pT = dynamic_cast<T*>(p.get()); pT != nullptr && !p->m_bDone) {
                a.push_back(pT);
            }
        }
        return a;
    }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pOther = nullptr;
    CGameSprite* m_pOtherCopy = nullptr;
};

TEST_F(CMessageDialogStateTest, BodySizes)
{
    const LONG id = m_pSender->m_id;
    // A full body starts with the 8 bytes of the target reference, and interrupt-all has nothing
    // more. The timer takes 20, with 4 bytes for the time and 8 for the other creature's
    // reference, which is sent in full even when the id is -1. The name takes one length byte and
    // its characters, so ZZTALK gives 8 + 1 + 6 = 15. With target 9999 the classes that need their
    // target write 0 bytes.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "dialog state", [&] { return new CMessageSetDialogState(1, 2, id, id); }, 11 },
        { "store-visit value", [&] { return new CMessageSetDialogStateValue(1, id, id); }, 9 },
        { "dialog wait", [&] { return new CMessageSetDialogWait(75, id, id); }, 10 },
        { "dialog timer", [&] { return new CMessageSetDialogTimer(150, m_pOther->m_id, id, id); }, 20 },
        { "dialog timer, no object", [&] { return new CMessageSetDialogTimer(0, -1, id, id); }, 20 },
        { "dialog name of 6", [&] { return new CMessageSetDialogResRef(CResRef("ZZTALK"), id, id); }, 9 + 6 },
        { "dialog name of 8", [&] { return new CMessageSetDialogResRef(CResRef("ZZTALKER"), id, id); },
            9 + 8 },
        { "interrupt", [&] { return new CMessageDialogInterrupt(1, id, id); }, 9 },
        { "interrupt all", [&] { return new CMessageDialogInterruptAll(id, id); }, 8 },
        { "return to the world", [&] { return new CMessageReturnToWorld(); }, 8 },
        // Only the dialog name and the return travel without their target.
        { "state, target gone", [&] { return new CMessageSetDialogState(1, 2, id, 9999); }, 0 },
        { "value, target gone", [&] { return new CMessageSetDialogStateValue(1, id, 9999); }, 0 },
        { "wait, target gone", [&] { return new CMessageSetDialogWait(75, id, 9999); }, 0 },
        { "timer, target gone", [&] { return new CMessageSetDialogTimer(1, -1, id, 9999); }, 0 },
        { "interrupt, target gone", [&] { return new CMessageDialogInterrupt(1, id, 9999); }, 0 },
        { "interrupt all, target gone", [&] { return new CMessageDialogInterruptAll(id, 9999); }, 0 },
        { "name, target gone", [&] { return new CMessageSetDialogResRef(CResRef("ZZTALK"), id, 9999); }, 15 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // The null reference where the target is gone, and always for the return.
    const std::vector<BYTE> aNull { 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
    CMessageSetDialogResRef gone(CResRef("ZZTALK"), id, 9999);
    const std::vector<BYTE> goneBody = MessageFamilyBed::Body(gone);
    EXPECT_EQ(std::vector<BYTE>(goneBody.begin(), goneBody.begin() + 8), aNull);
    CMessageReturnToWorld back;
    // A real target is set to show that it makes no difference: the body is still the null
    // reference.
    back.m_targetId = id;
    EXPECT_EQ(MessageFamilyBed::Body(back), aNull);
    // Subtypes and comm types.
    const struct {
        // Default-built messages are enough, since subtype and comm type are read here without
        // filling in any field.
        std::unique_ptr<CMessage> p;
        BYTE nSubtype;
        SHORT nComm;
    } types[] = {
        { std::make_unique<CMessageSetDialogState>(), 91, CMessage::COMM_ALL_RUN },
        { std::make_unique<CMessageSetDialogStateValue>(), 98, CMessage::COMM_ALL_RUN },
        { std::make_unique<CMessageSetDialogWait>(), 39, CMessage::COMM_CONTROLLER },
        { std::make_unique<CMessageSetDialogTimer>(), 40, CMessage::COMM_CONTROLLER },
        { std::make_unique<CMessageSetDialogResRef>(), 68, CMessage::COMM_OTHERS_IF_CONTROLLER },
        { std::make_unique<CMessageDialogInterrupt>(), 92, CMessage::COMM_ALL_RUN },
        { std::make_unique<CMessageDialogInterruptAll>(), 100, CMessage::COMM_CONTROLLER },
        { std::make_unique<CMessageReturnToWorld>(), 25, CMessage::COMM_OTHERS },
    };
    for (const auto& t : types) {
        EXPECT_EQ(t.p->GetMsgType(), 'C');
        EXPECT_EQ(t.p->GetMsgSubType(), t.nSubtype);
        EXPECT_EQ(t.p->GetCommType(), t.nComm) << int(t.nSubtype);
        // The handler's factory builds the class of the subtype.
        std::unique_ptr<CMessage> pBuilt(CMessageHandler::CreateMessage(t.nSubtype));
        // typeid on the objects gives the class each was built as, where the pointers' own type
        // would be CMessage for both.
        EXPECT_EQ(typeid(*pBuilt), typeid(*t.p)) << int(t.nSubtype);
    }
}

// Every class carried from the sending machine's objects to the receiving machine's copies.
TEST_F(CMessageDialogStateTest, RoundTrips)
{
    const LONG id = m_pSender->m_id;
    CGameSprite& r = *m_pReceiver;
    // The steps of a row are functions, so a later row's setup and message are not made until the
    // rows before it are done. prepare and check work on the receiving side, while make builds
    // from the sending side.
    const struct {
        const char* szWhat;
        std::function<void()> prepare;
        std::function<CMessage*()> make;
        std::function<void()> check;
    } rows[] = {
        { "state: the listener", [] {}, [&] { return new CMessageSetDialogState(1, 2, id, id); },
            [&] {
                // The values 1 and 2 differ, so swapped fields would be noticed.
                EXPECT_EQ(r.m_nDialogStateB, 1);
                EXPECT_EQ(r.m_nDialogStateC, 2);
            } },
        { "store-visit value", [] {}, [&] { return new CMessageSetDialogStateValue(1, id, id); },
            [&] { EXPECT_EQ(r.m_nDialogStateA, 1); } },
        { "wait", [] {}, [&] { return new CMessageSetDialogWait(75, id, id); },
            [&] { EXPECT_EQ(r.m_nDialogWaitTicks, 75); } },
        { "timer with the other creature", [] {},
            [&] { return new CMessageSetDialogTimer(150, m_pOther->m_id, id, id); },
            [&] {
                EXPECT_EQ(r.m_nDialogWait, 150);
                // The sender's id for the other creature arrives translated to its copy.
                EXPECT_EQ(r.m_idDialogWaitTalker, m_pOtherCopy->m_id);
            } },
        { "dialog name", [] {}, [&] { return new CMessageSetDialogResRef(CResRef("ZZTALKER"), id, id); },
            [&] { EXPECT_EQ(r.m_dialog, CResRef("ZZTALKER")); } },
        // An attack on the speaker of a conversation whose dialog turns hostile on interruption.
        { "interrupt by an attack", [&] { Converse(r, 0x1); },
            [&] { return new CMessageDialogInterrupt(0, id, id); },
            [&] { EXPECT_EQ(r.m_typeAI.m_ea, 255); } },
        // The receiving machine's conversation is broken off through its speaker.
        { "interrupt all", [&] { Converse(*m_pOtherCopy, 0x1); },
            [&] { return new CMessageDialogInterruptAll(id, id); },
            [&] {
                const auto a = Queued<CMessageDialogInterrupt>();
                // A failed ASSERT leaves just this lambda, not the test, and it keeps a[0] from
                // being read when the queue holds nothing.
                ASSERT_EQ(a.size(), 1u);
                // The queued interrupt is aimed at the conversation's owner, and it names the
                // carried message's own target as its caller.
                EXPECT_EQ(a[0]->m_targetId, m_pOtherCopy->m_id);
                EXPECT_EQ(a[0]->m_callerId, r.m_id);
                EXPECT_EQ(a[0]->m_nValue, 1);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        // The attack row changes this value on the receiver that all rows share, so it is set anew
        // each time.
        r.m_typeAI.m_ea = EA_NEUTRAL;
        row.prepare();
        std::unique_ptr<CMessage> p(row.make());
        ASSERT_TRUE(MessageFamilyBed::Carry(*p));
        row.check();
        // Ends the conversation and empties the queue, so the next row does not meet this row's
        // speaker or its queued interrupt. The creatures stay.
        TearDown();
    }
}

// The Part's cases: the role kept when the flag clears; a short name sent as its characters; the
// timer's null object; an interruption of all without a conversation; the return from another
// screen.
TEST_F(CMessageDialogStateTest, EdgeCases)
{
    const LONG id = m_pSender->m_id;
    CGameSprite& r = *m_pReceiver;
    CTestEngine other("other screen");
    // The last row points the global at the local engine; remembering the earlier one lets the end
    // of the test put it back before that object goes out of scope.
    CEngine* pActiveBefore = g_pTavrelTessel->m_pActiveEngine;
    const struct {
        const char* szWhat;
        std::function<void()> prepare;
        std::function<CMessage*()> make;
        // Tells whether Carry is expected to deliver the message; the unknown creature's row is
        // the one that expects FALSE.
        BOOL bCarried;
        std::function<void()> check;
    } rows[] = {
        { "flag 0 keeps the role; a talking action still counts as in dialog",
            [&] {
                // Flag and role both start at 1, so the message with flag 0 and role 1 must clear
                // the one and keep the other. Action 8 then keeps InDialog true without the flag,
                // and after action 0 it turns false.
                r.SetDialogState(1, 1);
                r.m_curAction = CAIAction(8);
            },
            [&] { return new CMessageSetDialogState(0, 1, id, id); }, TRUE,
            [&] {
                EXPECT_EQ(r.m_nDialogStateB, 0);
                EXPECT_EQ(r.m_nDialogStateC, 1);
                EXPECT_TRUE(r.InDialog());
                r.m_curAction = CAIAction(0);
                EXPECT_FALSE(r.InDialog());
            } },
        { "a name of 4 travels as 4 characters and is stored padded", [] {},
            [&] {
                // The lower-case name comes out in upper case, and the body is 8 + 1 + 4 = 13
                // bytes with no padding. The pointer goes on to the loop, which owns it.
                auto* p = new CMessageSetDialogResRef(CResRef("zzab"), id, id);
                const std::vector<BYTE> body = MessageFamilyBed::Body(*p);
                EXPECT_EQ(body.size(), 13u);
                EXPECT_EQ(body[8], 4);
                EXPECT_EQ(std::string(body.begin() + 9, body.end()), "ZZAB");
                return p;
            },
            TRUE, [&] { EXPECT_EQ(r.m_dialog, CResRef("ZZAB")); } },
        { "the timer's null object stores -1", [&] { r.m_idDialogWaitTalker = m_pOtherCopy->m_id; },
            [&] { return new CMessageSetDialogTimer(150, -1, id, id); }, TRUE,
            [&] {
                EXPECT_EQ(r.m_nDialogWait, 150);
                // prepare stored a real creature's id, so -1 shows that the null object was
                // written and not skipped.
                EXPECT_EQ(r.m_idDialogWaitTalker, -1);
            } },
        // An object the receiving machine does not know drops the whole message, silently.
        { "the timer's unknown object drops it", [&] { r.m_nDialogWait = 3; },
            [&] {
                CGameSprite* pLocal
                    = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(500, 102));
                // These two ids give the creature a reference that can be written into the body,
                // but the receiving side has no object for 4444.
                pLocal->m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
                pLocal->m_remoteObjectId = 4444;
                return new CMessageSetDialogTimer(150, pLocal->m_id, id, id);
            },
            FALSE, [&] { EXPECT_EQ(r.m_nDialogWait, 3); } },
        { "interrupt all without a conversation does nothing", [] {},
            [&] { return new CMessageDialogInterruptAll(id, id); }, TRUE,
            [&] { EXPECT_TRUE(Queued<CMessageDialogInterrupt>().empty()); } },
        { "the return switches to the world screen first and ends the visit",
            [&] {
                // With another screen active the run has to do the switch itself, and the shared
                // flag starts at 1 so that its fall to 0 can be seen.
                g_pTavrelTessel->m_pActiveEngine = &other;
                World().m_bStoreShared = 1;
            },
            [&] { return new CMessageReturnToWorld(); }, TRUE,
            [&] {
                EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, static_cast<CEngine*>(&World()));
                EXPECT_EQ(World().m_bStoreShared, 0);
                // The receiving machine is not the customer: it sends no return of its own.
                EXPECT_TRUE(Queued<CMessageReturnToWorld>().empty());
            } },
    };
    // No TearDown runs between these rows, so what one leaves on the receiver is still there for
    // the next. The checks use EXPECT, so a failure does not keep the loop from reaching the line
    // that restores the engine.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        row.prepare();
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Carry(*p), row.bCarried);
        row.check();
    }
    g_pTavrelTessel->m_pActiveEngine = pActiveBefore;
}

// The bodies from a peer that are refused, each with one log line; an unknown target is dropped
// without one.
TEST_F(CMessageDialogStateTest, RefusedBodies)
{
    const LONG id = m_pSender->m_id;
    // Takes ownership of the message, copies out its bytes and frees it; the returned vector
    // stands on its own.
    const auto body = [](CMessage* p) {
        std::unique_ptr<CMessage> pOwned(p);
        return MessageFamilyBed::Body(*pOwned);
    };
    const std::vector<BYTE> state = body(new CMessageSetDialogState(1, 2, id, id));
    const std::vector<BYTE> value = body(new CMessageSetDialogStateValue(1, id, id));
    const std::vector<BYTE> wait = body(new CMessageSetDialogWait(75, id, id));
    const std::vector<BYTE> timer = body(new CMessageSetDialogTimer(150, m_pOther->m_id, id, id));
    const std::vector<BYTE> name = body(new CMessageSetDialogResRef(CResRef("ZZTALK"), id, id));
    const std::vector<BYTE> interrupt = body(new CMessageDialogInterrupt(1, id, id));
    const std::vector<BYTE> all = body(new CMessageDialogInterruptAll(id, id));
    const std::vector<BYTE> back = body(new CMessageReturnToWorld());
    const auto trailing = [](std::vector<BYTE>& b) { b.push_back(0); };
    const auto shorter = [](std::vector<BYTE>& b) { b.pop_back(); };
    // A body must fit its layout in both directions: one byte more is refused as well as one less.
    // A name length of 255 runs past the end, and the body cut to 5 bytes stops inside the 8 of
    // the target reference. Offset 16 is the object half of the timer's second reference, which
    // starts at 12.
    const struct {
        const char* szWhat;
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "state trailing", 91, state, trailing },
        { "state short", 91, state, shorter },
        { "value trailing", 98, value, trailing },
        { "wait short", 39, wait, shorter },
        { "timer short", 40, timer, shorter },
        { "timer object unknown", 40, timer,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 16, 777); } },
        { "name of 9", 68, name,
            [](std::vector<BYTE>& b) {
                b[8] = 9;
                // Three more characters bring the 6 of ZZTALK to the 9 that the length byte now
                // claims, so the body is complete and the length itself is the reason for refusal.
                b.insert(b.end(), { 'A', 'B', 'C' });
            } },
        { "name of 255", 68, name, [](std::vector<BYTE>& b) { b[8] = 255; } },
        { "name shorter than its length", 68, name, shorter },
        { "name trailing", 68, name, trailing },
        { "name without its target", 68, name, [](std::vector<BYTE>& b) { b.resize(5); } },
        { "interrupt trailing", 92, interrupt, trailing },
        { "interrupt all trailing", 100, all, trailing },
        { "return trailing", 25, back, trailing },
        { "return short", 25, back, shorter },
    };
    // One capture spans the whole test, so each check compares the count with the one taken just
    // before.
    ErrLogCapture log;
    for (const auto& row : rows) {
        std::vector<BYTE> b = row.body;
        row.spoil(b);
        const int nBefore = MessageFamilyBed::Refusals(log);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, b)), nullptr)
            << row.szWhat;
        EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore + 1) << row.szWhat;
    }
    // An unknown target: dropped without a line by the classes that need it; the name goes on
    // without a target and changes nothing.
    const int nBefore = MessageFamilyBed::Refusals(log);
    for (const auto& [nSubtype, pBody] :
        std::vector<std::pair<BYTE, const std::vector<BYTE>*>> { { 91, &state }, { 98, &value },
            { 39, &wait }, { 40, &timer }, { 92, &interrupt }, { 100, &all } }) {
        std::vector<BYTE> b = *pBody;
        // The second half of the target reference is the object's id; 4321 belongs to nothing on
        // the receiving side.
        MessageFamilyBed::Put32(b, 4, 4321);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(nSubtype, b)), nullptr) << int(nSubtype);
    }
    std::vector<BYTE> b = name;
    MessageFamilyBed::Put32(b, 4, 4321);
    std::unique_ptr<CMessage> pName = MessageFamilyBed::Receive(MessageFamilyBed::Packet(68, b));
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(pName->m_targetId, -1);
    pName->Run();
    // The count has not moved since the rows above, which covers the six dropped bodies and the
    // name's run.
    EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore);
    // The untouched bodies are taken.
    for (const auto& [nSubtype, pBody] : std::vector<std::pair<BYTE, const std::vector<BYTE>*>> {
             { 91, &state }, { 98, &value }, { 39, &wait }, { 40, &timer }, { 68, &name }, { 92, &interrupt },
             { 100, &all }, { 25, &back } }) {
        // Taking all eight bodies as they were built shows that each refusal above came from the
        // change made to it.
        EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(nSubtype, *pBody)), nullptr)
            << int(nSubtype);
    }
}

} // namespace DialogStateTest
