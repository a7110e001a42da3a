// The creature field and party messages between two machines of a fake session: body sizes,
// what arrives and what it changes, the optional targets, the 16-bit reputation change that is
// not announced back, and the hostile bodies a peer may send.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "CAIScript.h"
#include "CGameSprite.h"
#include "CMessageAddReputation.h"
#include "CMessageLeaveParty.h"
#include "CMessageSetSpriteByte.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageSetSpriteFlagOn.h"
#include "CMessageSetSpriteLong.h"
#include "CMessageSetSpriteResRef.h"
#include "CMessageSetSpriteResRefA.h"
#include "CMessageSetSpriteResRefB.h"
#include "CMessageSetSpriteScript.h"
#include "CMessageSetSpriteShort.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace {

// Carries field, flag, name, script, party and reputation messages from one creature to its paired
// copy and compares the copy, or the game's reputation, with expected values. Carry packs,
// rebuilds and runs a message in one step; tests that must look at the message between those steps
// call Packet, Receive and Run themselves. The pairing made in SetUp decides where a message
// lands, and two tests break it by giving the sender another remote id. The reputation test also
// hooks the global message handler, and has to unhook it before its local flag goes out of scope.
class CMessageSpriteFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        // Comes last because it needs the ids of both creatures. From here on, a message aimed at
        // the sender reaches the receiver.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
    }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
};

TEST_F(CMessageSpriteFieldsTest, BodySizesAndCommTypes)
{
    const LONG id = m_pSender->m_id;
    // Each body starts with 8 bytes for the two objects, and the flag and leave messages have
    // nothing more. A long adds 4 for 12, a short 2 for 10, a byte 1 for 9. A name adds a length
    // byte and its letters, so ZZAREA01 gives 8 + 1 + 8 = 17 and an empty name 9.
    const struct {
        const char* szWhat;
        // Each row's message is made inside the loop and owned there by a unique_ptr. Id 9999 in
        // the last rows stands for an object that no longer exists.
        std::function<CMessage*()> make;
        size_t nSize;
        SHORT nCommType;
    } rows[] = {
        { "long", [&] { return new CMessageSetSpriteLong(7, id, id); }, 12, 4 },
        { "short", [&] { return new CMessageSetSpriteShort(8, id, id); }, 10, 2 },
        { "byte", [&] { return new CMessageSetSpriteByte(1, id, id); }, 9, 3 },
        { "flag on", [&] { return new CMessageSetSpriteFlagOn(id, id); }, 8, 5 },
        { "flag off", [&] { return new CMessageSetSpriteFlagOff(id, id); }, 8, 5 },
        { "follow area", [&] { return new CMessageSetSpriteResRef(CResRef("ZZAREA01"), id, id); }, 17, 3 },
        { "follow area, empty", [&] { return new CMessageSetSpriteResRef(CResRef(), id, id); }, 9, 3 },
        { "portrait A", [&] { return new CMessageSetSpriteResRefA(CResRef("ZZPS"), id, id); }, 13, 5 },
        { "portrait B", [&] { return new CMessageSetSpriteResRefB(CResRef("ZZPL"), id, id); }, 13, 3 },
        { "script", [&] { return new CMessageSetSpriteScript(CResRef("ZZSCR"), id, id); }, 14, 3 },
        { "leave party", [&] { return new CMessageLeaveParty(id, id); }, 8, 1 },
        { "reputation", [&] { return new CMessageAddReputation(-20, id, id); }, 10, 5 },
        // Required targets send nothing when the target is gone; optional ones the null pair.
        { "long, target gone", [&] { return new CMessageSetSpriteLong(7, id, 9999); }, 0, 4 },
        { "reputation, target gone", [&] { return new CMessageAddReputation(1, 9999, 9999); }, 0, 5 },
        { "flag on, target gone", [&] { return new CMessageSetSpriteFlagOn(9999, 9999); }, 8, 5 },
        { "leave, target gone", [&] { return new CMessageLeaveParty(9999, 9999); }, 8, 1 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
        EXPECT_EQ(p->GetCommType(), row.nCommType) << row.szWhat;
    }
}

TEST_F(CMessageSpriteFieldsTest, TheFieldsArrive)
{
    const LONG id = m_pSender->m_id;
    // The starting values all differ from the results expected first, so a message that arrives
    // but changes nothing cannot pass.
    m_pReceiver->m_nTimesTalkedTo = 5;
    m_pReceiver->m_nAnnouncedAction = 8;
    m_pReceiver->m_bInterruptible = 1;
    m_pReceiver->m_resRefArea = CResRef("ZZOLD");

    // The counter is replaced, not added to.
    CMessageSetSpriteLong counter(2, id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(counter));
    // Starting from 5, adding would have given 7.
    EXPECT_EQ(m_pReceiver->m_nTimesTalkedTo, 2u);
    // 0 clears the announced action.
    CMessageSetSpriteShort action(0, id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(action));
    EXPECT_EQ(m_pReceiver->m_nAnnouncedAction, 0);
    CMessageSetSpriteShort dialog(198, id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(dialog));
    EXPECT_EQ(m_pReceiver->m_nAnnouncedAction, 198);
    // Only the low byte travels.
    CMessageSetSpriteByte voice(static_cast<BYTE>(0x100), id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(voice));
    EXPECT_EQ(m_pReceiver->m_bInterruptible, 0);
    CMessageSetSpriteFlagOn on(id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(on));
    // Checked before the off message is sent, since that one proves something only if the flag was
    // really 1 beforehand.
    EXPECT_EQ(m_pReceiver->m_bEscapingArea, 1);
    CMessageSetSpriteFlagOff off(id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(off));
    EXPECT_EQ(m_pReceiver->m_bEscapingArea, 0);
    // An empty name travels as its length alone and empties the follow area.
    CMessageSetSpriteResRef area(CResRef(), id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(area));
    EXPECT_EQ(m_pReceiver->m_resRefArea, CResRef());
    CMessageSetSpriteResRefA small(CResRef("ZZPS"), id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(small));
    // The portrait is turned into a CResRef first, so that two names of the same type are
    // compared.
    EXPECT_EQ(CResRef(m_pReceiver->m_baseStats.m_portraitSmall), CResRef("ZZPS"));
    CMessageSetSpriteResRefB large(CResRef("ZZPL"), id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(large));
    EXPECT_EQ(CResRef(m_pReceiver->m_baseStats.m_portraitLarge), CResRef("ZZPL"));

    // A script that does not exist installs an empty one; each message builds a new object.
    CMessageSetSpriteScript script(CResRef("ZZNOSCR"), id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(script));
    ASSERT_NE(m_pReceiver->m_pExtraScript, nullptr);
    EXPECT_EQ(m_pReceiver->m_pExtraScript->GetBlockCount(), 0);
    EXPECT_EQ(m_pReceiver->m_pExtraScript->GetResRef(), CResRef("ZZNOSCR"));
    // Only the address is kept, to show that the second message installs a different object;
    // nothing is read through it after that.
    const CAIScript* pFirst = m_pReceiver->m_pExtraScript;
    CMessageSetSpriteScript again(CResRef("ZZOTHER"), id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(again));
    EXPECT_NE(m_pReceiver->m_pExtraScript, pFirst);
    EXPECT_EQ(m_pReceiver->m_pExtraScript->GetResRef(), CResRef("ZZOTHER"));
}

TEST_F(CMessageSpriteFieldsTest, UnknownTargetsAndObjectsThatAreNoCreature)
{
    const LONG id = m_pSender->m_id;
    // A required target this machine does not know: dropped.
    m_pSender->m_remoteObjectId = 4444;
    CMessageSetSpriteLong counter(2, id, id);
    EXPECT_FALSE(MessageFamilyBed::Carry(counter));
    // An optional one arrives with target -1 and changes nothing.
    CMessageSetSpriteFlagOn on(id, id);
    // Carry would return only success or failure, and the point here is that the message is
    // rebuilt even though its target is unknown.
    std::unique_ptr<CMessage> pOn = MessageFamilyBed::Receive(MessageFamilyBed::Packet(on));
    ASSERT_NE(pOn, nullptr);
    EXPECT_EQ(pOn->m_targetId, -1);
    // Set to 0 explicitly, so that a 1 written by the run below would be noticed.
    m_pReceiver->m_bEscapingArea = 0;
    EXPECT_FALSE(pOn->Run());
    EXPECT_EQ(m_pReceiver->m_bEscapingArea, 0);
    CMessageLeaveParty leave(id, id);
    std::unique_ptr<CMessage> pLeave = MessageFamilyBed::Receive(MessageFamilyBed::Packet(leave));
    ASSERT_NE(pLeave, nullptr);
    EXPECT_EQ(pLeave->m_targetId, -1);
}

TEST_F(CMessageSpriteFieldsTest, TheReputationChangeArrivesWithoutAnEcho)
{
    COmnGame& game = m_bed.Game();
    const LONG id = m_pSender->m_id;
    // The sum is held between 10 and 200: 180 + 50 = 230 ends at 200, and 50 - 500 = -450 ends at
    // 10. Only 16 bits travel, read as signed: 65536 + 30 arrives as 30 and gives 130, and -65536
    // - 5 arrives as -5 and gives 95.
    const struct {
        LONG nChange;
        SHORT nStart;
        SHORT nEnd;
    } rows[] = {
        { -20, 100, 80 },
        { 50, 180, 200 }, // clamped by the same rule on every machine
        { 65536 + 30, 100, 130 }, // the low 16 bits
        { -65536 - 5, 100, 95 },
        { -500, 50, 10 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nChange);
        CMessageAddReputation change(row.nChange, id, id);
        std::vector<BYTE> packet = MessageFamilyBed::Packet(change);
        // The 10 bytes of the body and 3 in front of it.
        ASSERT_EQ(packet.size(), 13u);
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(packet);
        ASSERT_NE(pReceived, nullptr);
        // The reputation belongs to the game and not to the creature, so each row has to set its
        // own start, or it would carry on from the row before.
        game.m_nReputation = row.nStart;
        BOOL bEchoed = FALSE;
        // The hook sees the messages added to the handler while Run works. It holds a reference to
        // bEchoed, and |= keeps a hit even if another kind of message follows.
        g_pTavrelTessel->m_cMessageHandler.m_fnAddedForTest = [&](const CMessage& m, BOOL) {
            bEchoed |= dynamic_cast<const CMessageAddReputation*>(&m) != nullptr;
        };
        EXPECT_TRUE(pReceived->Run());
        // Must be cleared before this round ends, because the hook refers to a local of the round.
        // Nothing between setting and clearing it leaves the loop early.
        g_pTavrelTessel->m_cMessageHandler.m_fnAddedForTest = nullptr;
        EXPECT_EQ(game.m_nReputation, row.nEnd);
        EXPECT_FALSE(bEchoed) << "announced back";
        // The marker must be down again after the run, so that it does not carry over into
        // whatever changes the reputation next.
        EXPECT_EQ(g_pTavrelTessel->m_cTavrelMessage.m_bInReputationMessage, 0);
    }
    // A target this machine does not know: the change still applies.
    m_pSender->m_remoteObjectId = 4444;
    CMessageAddReputation unknown(10, id, id);
    std::unique_ptr<CMessage> pUnknown = MessageFamilyBed::Receive(MessageFamilyBed::Packet(unknown));
    ASSERT_NE(pUnknown, nullptr);
    game.m_nReputation = 100;
    pUnknown->Run();
    // 100 + 10 = 110: the change does not depend on finding the creature, unlike the flag message,
    // which does nothing without its target.
    EXPECT_EQ(game.m_nReputation, 110);
}

TEST_F(CMessageSpriteFieldsTest, HostileBodiesAreRefusedWhole)
{
    const LONG id = m_pSender->m_id;
    CMessageSetSpriteLong counter(7, id, id);
    CMessageSetSpriteShort action(8, id, id);
    CMessageSetSpriteByte voice(1, id, id);
    CMessageSetSpriteFlagOn on(id, id);
    CMessageSetSpriteResRef area(CResRef("ZZAREA"), id, id);
    CMessageSetSpriteScript script(CResRef("ZZSCR"), id, id);
    CMessageLeaveParty leave(id, id);
    CMessageAddReputation reputation(3, id, id);
    // The rows point to the valid messages above, which outlive the table. The loop writes a fresh
    // body for each row before spoiling it, so several rows can share one message.
    const struct {
        const char* szWhat;
        CMessage* pMessage;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "long, short", &counter, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "long, long", &counter, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "short, short", &action, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "byte, long", &voice, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "flag, long", &on, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "flag, short", &on, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "name above 8", &area,
            [](std::vector<BYTE>& b) {
                // The body grows from 15 to 18 bytes, which is exactly 8 for the objects, 1 for
                // the length and 9 letters. The length is therefore true, and only the limit of 8
                // letters can cause the refusal.
                b[8] = 9;
                b.resize(18, 'Z');
            } },
        { "name past the end", &area, [](std::vector<BYTE>& b) { b[8] = 8; } },
        { "name, trailing bytes", &script, [](std::vector<BYTE>& b) { b.push_back('x'); } },
        { "name, no length", &script, [](std::vector<BYTE>& b) { b.resize(8); } },
        { "leave, long", &leave, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "reputation, short", &reputation, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "reputation, long", &reputation, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "empty body", &counter, [](std::vector<BYTE>& b) { b.clear(); } },
    };
    ErrLogCapture log;
    for (const auto& row : rows) {
        std::vector<BYTE> body = MessageFamilyBed::Body(*row.pMessage);
        row.spoil(body);
        // The log gathers lines over all rows, so the count is taken just before each attempt, and
        // the row must add exactly one.
        const int nBefore = MessageFamilyBed::Refusals(log);
        EXPECT_EQ(
            MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.pMessage->GetMsgSubType(), body)), nullptr)
            << row.szWhat;
        EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore + 1) << row.szWhat;
    }
}

} // namespace
