// The trigger, remembered-object and script-state messages: body sizes, carries from a sending
// object to a receiving one, what each does there, and the bodies from a peer that are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CAITrigger.h"
#include "CAreaFileTrigger.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CMessageClearTriggers.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetAIUpdateMask.h"
#include "CMessageSetAIValue.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetLastObject.h"
#include "CMessageSetPeriodicFlag.h"
#include "CMessageSetScript.h"
#include "CMessageSetTarget.h"
#include "CMessageSetTrigger.h"
#include "CMessageTriggerStatus.h"
#include "COmnGame.h"
#include "CSearchRequest.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace ScriptStateTest {

// Checks the trigger, remembered-object and script-state messages by playing both ends of a
// connection inside one test bed. SetUp makes pairs of objects and maps each sending object to its
// receiving copy, so an id that leaves as the sender's must arrive as the receiver's. Tests either
// write a body and measure it, carry a message across and look at what changed on the copy, or
// take a packet in and inspect it before Run. The refusal test works on raw bodies instead,
// spoiling a good one in a single respect. Request and Trigger supply contents with mostly
// distinct values, so mixed-up fields show.
class CMessageScriptStateTest : public ::testing::Test {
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
        // The asserts above come first because Map is given dereferenced pointers. From here on
        // the sender and receiver count as one creature seen from two machines, and the other
        // creature and its copy as a second one.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        m_bed.Map(*m_pOther, 1001, m_pOtherCopy->m_id);
        m_pRegion = Region();
        m_pRegionCopy = Region();
        ASSERT_NE(m_pRegion, nullptr);
        ASSERT_NE(m_pRegionCopy, nullptr);
        // The two regions have the same rectangle, so only this mapping tells which is the sent
        // one and which is the copy that must change.
        m_bed.Map(*m_pRegion, 1002, m_pRegionCopy->m_id);
    }

    CGameTrigger* Region()
    {
        // Every region gets the same box, with corners (10, 10) and (60, 60). The tests reach
        // regions by id, so their overlap has no effect on the results.
        CAreaFileTrigger record;
        record.m_boundingLeft = 10;
        record.m_boundingTop = 10;
        record.m_boundingRight = 60;
        record.m_boundingBottom = 60;
        return CGameTrigger::CreateTrigger(&m_bed.Bed().Area(), record, nullptr, 0);
    }

    // A request of the sender with two goal points, the other creature as party and target
    // object, and settings that differ from the defaults.
    CSearchRequest* Request(LONG idSecondTarget)
    {
        // The request is allocated here and handed to a CMessageSetTarget, which keeps it until
        // Run passes it to a creature. A caller that gives it to no message has to delete it.
        CSearchRequest* p = new CSearchRequest();
        p->m_nEA = 7;
        p->m_bRemoveSelf = FALSE;
        p->m_nPriority = 1;
        for (BYTE i = 0; i < 16; i++) {
            // Entry i holds i + 1, so the last one, index 15, holds 16. No entry is zero, and a
            // table that is shifted or cut short on the way is noticed.
            p->m_terrainTable[i] = static_cast<BYTE>(i + 1);
        }
        p->m_bSmooth = 1;
        p->m_bFirstPointOnly = TRUE;
        p->m_nDelay = 4;
        p->m_bRetry = TRUE;
        p->m_sourceId = m_pSender->m_id;
        p->m_startPoint = CPoint(11, 12);
        const LONG aGroup[] = { m_pOther->m_id };
        // The caller's id sits between two targets that have copies. If it has none, the list that
        // arrives must close the gap: three ids go out and two come in, the other creature's copy
        // first and the receiver second.
        const LONG aTargets[] = { m_pOther->m_id, idSecondTarget, m_pSender->m_id };
        const CPoint aPoints[] = { CPoint(250, 200), CPoint(260, 210) };
        p->SetGroupIds(aGroup, 1);
        p->SetTargetIds(aTargets, 3);
        p->SetTargetPoints(aPoints, 2);
        // The four node limits are consecutive but all different, so a pair read back in the wrong
        // order fails a check.
        p->m_nMinNodes = 101;
        p->m_nMaxNodes = 102;
        p->m_nMinNodesBack = 103;
        p->m_nMaxNodesBack = 104;
        p->m_bBumpableCost = FALSE;
        return p;
    }

    CAITrigger Trigger(const char* szOne, const char* szTwo)
    {
        // The cause names the other creature as its instance, which has to be translated to the
        // copy's id on arrival. Its remaining values differ from one another so that swapped bytes
        // are seen.
        CAITrigger trigger(6, CAIObjectType(2, 3, 4, 5, 6, 1, 0x11, m_pOther->m_id), 42);
        trigger.m_flags = 0x10;
        // A negative number and one above 65535 show that the second and third ids keep their sign
        // and their full width; 70000 cut to 16 bits would come back as 4464.
        trigger.m_specificID2 = -5;
        trigger.m_specificID3 = 70000;
        trigger.m_string1 = szOne;
        trigger.m_string2 = szTwo;
        return trigger;
    }

    // The bed holds the world the raw pointers below refer to. The fixture deletes none of them,
    // so they are to be used only while the bed lives.
    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pOther = nullptr;
    CGameSprite* m_pOtherCopy = nullptr;
    CGameTrigger* m_pRegion = nullptr;
    CGameTrigger* m_pRegionCopy = nullptr;
};

// Each row builds one message, writes its body and compares the length. A change to a body's
// layout has to be made here and in the byte offsets of RefusedBodies as well.
TEST_F(CMessageScriptStateTest, BodySizes)
{
    const LONG id = m_pSender->m_id;
    // The instance is -1, no object, so these rows need no mapped creature. The four letters of
    // the name account for the "+ 4" in their sizes.
    CAIObjectType named(2, 0, 0, 0, 0, 0, 0, -1);
    named.m_name = "Hesk";
    // Sizes are written as a fixed part plus what varies. The trigger with names is 52 + 2 + 3 =
    // 57 bytes; the search request is 85 + 6 for the area name + 8 for each of its 1 + 3 + 2 list
    // entries, 139 in all. Id 9999 belongs to no object here, and a message to it gives an empty
    // body, hence the zeros.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "trigger, empty names", [&] { return new CMessageSetTrigger(CAITrigger(6, 0), id, id); }, 52 },
        { "trigger, names", [&] { return new CMessageSetTrigger(Trigger("ab", "cde"), id, id); }, 52 + 5 },
        { "last attacker", [&] { return new CMessageSetLastAttacker(named, id, id); }, 30 + 4 },
        { "last object", [&] { return new CMessageSetLastObject(named, 6, id, id); }, 32 + 4 },
        { "force scripts", [&] { return new CMessageSetAIFlag(1, id, id); }, 9 },
        { "suspend scripts", [&] { return new CMessageSetAIValue(1, id, id); }, 12 },
        { "trigger status", [&] { return new CMessageTriggerStatus(1, 2, 3, id, m_pRegion->m_id); }, 16 },
        { "update mask", [&] { return new CMessageSetAIUpdateMask(3, id, id); }, 9 },
        { "periodic byte", [&] { return new CMessageSetPeriodicFlag(11, id, id); }, 12 },
        { "script", [&] { return new CMessageSetScript(CResRef("ZZSCRIPT"), 2, id, id); }, 18 },
        { "clear triggers", [&] { return new CMessageClearTriggers(id, id); }, 8 },
        { "walk to a point", [&] { return new CMessageSetTarget(CPoint(1, 2), nullptr, 0, id, id); }, 18 },
        // Area "ZZCRTB", one party object, three targets, two goal points.
        { "search request", [&] { return new CMessageSetTarget(CPoint(), Request(id), 1, id, id); },
            85 + 6 + 8 * (1 + 3 + 2) },
        // Every class needs its target to be sent.
        { "target gone", [&] { return new CMessageSetAIFlag(1, id, 9999); }, 0 },
        { "status, region gone", [&] { return new CMessageTriggerStatus(1, 2, 3, id, 9999); }, 0 },
        { "request, target gone", [&] { return new CMessageSetTarget(CPoint(), Request(id), 1, id, 9999); },
            0 },
    };
    for (const auto& row : rows) {
        // The factory runs only now, and the pointer frees the message at the end of the turn,
        // together with a search request it still holds.
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // The subtypes, comm types and second names.
    EXPECT_EQ(CMessageTriggerStatus().GetMsgSubType(), 62);
    EXPECT_EQ(CMessageSetAIState().GetCommType(), CMessage::COMM_ALL_RUN);
    // Subtypes 8, 51 and 62 are also typed by hand in the rows of RefusedBodies, so a change of
    // number concerns both places.
    EXPECT_EQ(CMessageClearAllActions().GetMsgSubType(), 8);
    EXPECT_EQ(CMessageSetScript().GetCommType(), CMessage::COMM_OTHERS_IF_CONTROLLER);
    EXPECT_EQ(CMessageSetTarget().GetMsgSubType(), 51);
    EXPECT_EQ(CMessageSetAIUpdateMask().GetMsgSubType(), 38);
}

// Every class carried from the sending machine's objects to the receiving machine's copies.
TEST_F(CMessageScriptStateTest, RoundTrips)
{
    const LONG id = m_pSender->m_id;
    CGameSprite& r = *m_pReceiver;
    CAIObjectType attacker(2, 3, 4, 5, 6, 1, 0x11, m_pOther->m_id);
    attacker.m_name = "Hesk";
    // A special case other than the first is set, which shows that the array travels by position
    // and not just its first entry.
    attacker.m_specialCase[2] = 9;
    // Shared by the attacker and last-object rows. Everything must arrive as sent except the
    // instance, which is the one value that differs between the two machines.
    const auto sameObject = [this](const CAIObjectType& t) {
        EXPECT_EQ(t.m_name, CString("Hesk"));
        EXPECT_EQ(t.m_ea, 2);
        EXPECT_EQ(t.m_general, 3);
        EXPECT_EQ(t.m_race, 4);
        EXPECT_EQ(t.m_class, 5);
        EXPECT_EQ(t.m_specific, 6);
        EXPECT_EQ(t.m_gender, 1);
        EXPECT_EQ(t.m_align, 0x11);
        EXPECT_EQ(t.m_specialCase[2], 9);
        // The instance is the copy of the object on this machine.
        EXPECT_EQ(t.m_instanceId, m_pOtherCopy->m_id);
    };
    // The rows run in order on one receiver and nothing is reset between them, so what an earlier
    // row set is still there for later ones. The periodic row sends 0x10B, which is 267, and
    // expects 11: only the low byte, 0x0B, reaches the field.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        std::function<void()> check;
    } rows[] = {
        { "trigger", [&] { return new CMessageSetTrigger(Trigger("first", "second"), id, id); },
            [&] {
                // The loop gives the receiver a trigger of its own before each carry, so a count
                // above zero proves little. The proof is that the tail has id 6 and not 20. A
                // failed assert here leaves just this lambda, and the later rows still run.
                ASSERT_GT(r.m_pendingTriggers.GetCount(), 0);
                const CAITrigger* p = r.m_pendingTriggers.GetTail();
                EXPECT_EQ(p->m_triggerID, 6);
                EXPECT_EQ(p->m_specificID, 42);
                EXPECT_EQ(p->m_specificID2, -5);
                EXPECT_EQ(p->m_specificID3, 70000);
                EXPECT_EQ(p->m_string1, CString("first"));
                EXPECT_EQ(p->m_string2, CString("second"));
                EXPECT_EQ(p->m_triggerCause.m_ea, 2);
                EXPECT_EQ(p->m_triggerCause.m_instanceId, m_pOtherCopy->m_id);
            } },
        { "last attacker", [&] { return new CMessageSetLastAttacker(attacker, id, id); },
            [&] {
                sameObject(r.GetRememberedObject(0));
                // The sent copy stays behind: this machine's controller sends slot 0 on.
                EXPECT_EQ(r.GetRememberedObject(13).m_name, CString(""));
            } },
        { "last object", [&] { return new CMessageSetLastObject(attacker, 6, id, id); },
            [&] {
                // Trigger id 6 selects slot 1. Unlike the attacker message, this one also fills
                // the sent copy 13 slots on, 1 + 13 = 14.
                sameObject(r.GetRememberedObject(1));
                sameObject(r.GetRememberedObject(14));
            } },
        { "force scripts", [&] { return new CMessageSetAIFlag(1, id, id); },
            [&] { EXPECT_EQ(r.m_bForceScriptPass, 1); } },
        { "suspend scripts", [&] { return new CMessageSetAIValue(1, id, id); },
            [&] { EXPECT_EQ(r.m_bScriptsSuspended, 1); } },
        { "trigger status",
            [&] {
                // The two values after the flags differ, 1 and 2, so a receiver that exchanges
                // detected and trapped fails. The target is a region, while the sending object
                // remains a creature.
                return new CMessageTriggerStatus(CGameTrigger::FLAG_DETECTABLE, 1, 2, id, m_pRegion->m_id);
            },
            [&] {
                EXPECT_EQ(m_pRegionCopy->m_dwFlags, CGameTrigger::FLAG_DETECTABLE);
                EXPECT_EQ(m_pRegionCopy->m_trapDetected, 1);
                EXPECT_EQ(m_pRegionCopy->m_trapped, 2);
            } },
        { "update mask", [&] { return new CMessageSetAIUpdateMask(3, id, id); },
            [&] { EXPECT_EQ(r.m_nUpdateMask, 3); } },
        { "periodic byte 0x10B", [&] { return new CMessageSetPeriodicFlag(0x10B, id, id); },
            [&] { EXPECT_EQ(r.m_nReactionBase, 11); } },
        { "script", [&] { return new CMessageSetScript(CResRef("ZZSCRIPT"), 2, id, id); },
            [&] {
                ASSERT_NE(r.GetScript(2), nullptr);
                EXPECT_EQ(r.GetScript(2)->m_cResRef, CResRef("ZZSCRIPT"));
            } },
        { "clear triggers", [&] { return new CMessageClearTriggers(id, id); },
            [&] { EXPECT_EQ(r.m_pendingTriggers.GetCount(), 0); } },
        { "walk to a point", [&] { return new CMessageSetTarget(CPoint(500, 102), nullptr, 0, id, id); },
            [&] {
                // The creature asks for a walk to the point (its animation takes no straight
                // line).
                ASSERT_NE(r.m_currentSearchRequest, nullptr);
                ASSERT_EQ(r.m_currentSearchRequest->m_nTargetPoints, 1);
                EXPECT_EQ(r.m_currentSearchRequest->m_pTargetPoints[0], CPoint(500, 102));
            } },
    };
    for (const auto& row : rows) {
        // Puts a pending trigger on the receiver first. Without it the "clear triggers" row could
        // find an empty list and pass although the message did nothing.
        r.SetTrigger(CAITrigger(20, 0));
        std::unique_ptr<CMessage> p(row.make());
        // Carry also runs the message, so the row's check looks at the finished effect. A failure
        // here ends the whole test, since the check would have nothing to look at.
        ASSERT_TRUE(MessageFamilyBed::Carry(*p)) << row.szWhat;
        SCOPED_TRACE(row.szWhat);
        row.check();
    }
}

// The request reaches the copy whole: its settings, its area's map, the searching creature and
// the objects mapped to their copies here. A target that this machine does not know is left out
// and the others keep their order.
TEST_F(CMessageScriptStateTest, SearchRequestArrivesWhole)
{
    // The sender's second target is a creature this machine has no copy of.
    CGameSprite* pUnknown = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 300));
    ASSERT_NE(pUnknown, nullptr);
    // The creature is given an identity on the sending machine but is never passed to Map. Its
    // reference can therefore be written into the body, yet finds no object on arrival.
    pUnknown->m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
    pUnknown->m_remoteObjectId = 4321;
    CMessageSetTarget message(CPoint(), Request(pUnknown->m_id), 1, m_pSender->m_id, m_pSender->m_id);
    // Receive is used in place of Carry because the request must be examined while the message
    // still holds it, before Run gives it away.
    std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(message));
    ASSERT_NE(pReceived, nullptr);
    CMessageSetTarget* pTarget = dynamic_cast<CMessageSetTarget*>(pReceived.get());
    ASSERT_NE(pTarget, nullptr);
    ASSERT_NE(pTarget->m_request, nullptr);
    const CSearchRequest& q = *pTarget->m_request;
    EXPECT_EQ(pTarget->m_bFront, 1);
    EXPECT_EQ(q.m_nEA, 7);
    EXPECT_EQ(q.m_bRemoveSelf, FALSE);
    EXPECT_EQ(q.m_nPriority, 1);
    // A pointer means nothing on another machine. The body carries the area's name, and the
    // receiver must find its own area by it and point at that area's map.
    EXPECT_EQ(q.m_pSearchBitmap, &m_bed.Bed().Area().m_search);
    EXPECT_EQ(q.m_terrainTable[15], 16);
    EXPECT_EQ(q.m_bSmooth, 1);
    EXPECT_EQ(q.m_bFirstPointOnly, TRUE);
    EXPECT_EQ(q.m_nDelay, 4);
    EXPECT_EQ(q.m_bRetry, TRUE);
    EXPECT_EQ(q.m_sourceId, m_pReceiver->m_id);
    EXPECT_EQ(q.m_startPoint, CPoint(11, 12));
    ASSERT_EQ(q.m_nGroupIds, 1);
    EXPECT_EQ(q.m_pGroupIds[0], m_pOtherCopy->m_id);
    // Three targets were sent. The unknown one in the middle is dropped without the message being
    // refused, and the receiver moves up from index 2 to index 1.
    ASSERT_EQ(q.m_nTargetIds, 2);
    EXPECT_EQ(q.m_pTargetIds[0], m_pOtherCopy->m_id);
    EXPECT_EQ(q.m_pTargetIds[1], m_pReceiver->m_id);
    ASSERT_EQ(q.m_nTargetPoints, 2);
    EXPECT_EQ(q.m_pTargetPoints[1], CPoint(260, 210));
    EXPECT_EQ(q.m_nMinNodes, 101);
    EXPECT_EQ(q.m_nMaxNodes, 102);
    EXPECT_EQ(q.m_nMinNodesBack, 103);
    EXPECT_EQ(q.m_nMaxNodesBack, 104);
    EXPECT_EQ(q.m_bBumpableCost, FALSE);

    // Run hands the request to the creature, which makes it its current one; the message no
    // longer holds it.
    const CSearchRequest* pRequest = pTarget->m_request;
    pReceived->Run();
    EXPECT_EQ(pTarget->m_request, nullptr);
    // Compares addresses, not contents: the creature must hold the very object that arrived. After
    // this the creature is its owner, and the message must not delete it.
    EXPECT_EQ(m_pReceiver->m_currentSearchRequest, pRequest);

    // A request whose creature is gone at Run is deleted with the message (the leak checker
    // sees it otherwise).
    CMessageSetTarget gone(CPoint(), Request(m_pSender->m_id), 0, m_pSender->m_id, m_pSender->m_id);
    std::unique_ptr<CMessage> pLate = MessageFamilyBed::Receive(MessageFamilyBed::Packet(gone));
    ASSERT_NE(pLate, nullptr);
    // The target is changed after Receive, so the body was accepted in full and only the lookup in
    // Run misses. This stands for a creature that vanishes between arrival and Run.
    pLate->m_targetId = 9999;
    pLate->Run();
    EXPECT_NE(dynamic_cast<CMessageSetTarget*>(pLate.get())->m_request, nullptr);
}

// The Part's edge cases.
TEST_F(CMessageScriptStateTest, EdgeCases)
{
    const LONG id = m_pSender->m_id;
    CAIObjectType named(2, 0, 0, 0, 0, 0, 0, -1);
    named.m_name = "Hesk";
    // Trigger ids and the remembered-object slot they fill (and its sent copy, 13 further on).
    const struct {
        SHORT nTrigger;
        INT nSlot;
    } slots[] = { { 2, 0 }, { 6, 1 }, { 32, 5 }, { 3, 6 }, { 0, 7 }, { 4, 7 }, { 5, 7 }, { 0x401C, 8 },
        { 7, 9 }, { 47, 10 }, { 151, 11 } };
    // Ids 0, 4 and 5 share slot 7, so the slot can't be worked out from the id by arithmetic. As
    // an example, id 3 must fill slots 6 and 19, and id 151 slots 11 and 24.
    for (const auto& s : slots) {
        for (INT n = 0; n < CGameAIBase::REMEMBERED_SLOT_COUNT; n++) {
            // All slots are cleared before each id. Otherwise a name left by the previous turn
            // would look like a stray write, or hide a missing one.
            m_pReceiver->GetRememberedObject(n) = CAIObjectType::NOONE;
        }
        CMessageSetLastObject message(named, s.nTrigger, id, id);
        ASSERT_TRUE(MessageFamilyBed::Carry(message)) << s.nTrigger;
        for (INT n = 0; n < CGameAIBase::REMEMBERED_SLOT_COUNT; n++) {
            // Every slot is compared, not just the two expected, so a write to a wrong slot fails
            // too.
            const BOOL bSet = n == s.nSlot || n == s.nSlot + CGameAIBase::SLOT_MIRROR_OFFSET;
            EXPECT_EQ(m_pReceiver->GetRememberedObject(n).m_name == CString("Hesk"), bSet)
                << "trigger " << s.nTrigger << " slot " << n;
        }
    }

    // A trigger status for a region this machine does not know is accepted and changes nothing.
    m_pRegion->m_remoteObjectId = 5555;
    const DWORD dwBefore = m_pRegionCopy->m_dwFlags;
    // The region's remote id was changed before the body is written, so the packet names an object
    // the receiver has no entry for.
    CMessageTriggerStatus status(0x7F, 1, 1, id, m_pRegion->m_id);
    std::unique_ptr<CMessage> pStatus = MessageFamilyBed::Receive(MessageFamilyBed::Packet(status));
    ASSERT_NE(pStatus, nullptr);
    // An unknown region becomes target -1 and the message is still delivered, whereas an unknown
    // trigger cause or attacker gets the whole body refused. Run has to cope with the -1.
    EXPECT_EQ(pStatus->m_targetId, -1);
    pStatus->Run();
    EXPECT_EQ(m_pRegionCopy->m_dwFlags, dwBefore);
    // A status for an object that is not a region changes nothing either.
    CMessageTriggerStatus creature(0x7F, 1, 1, id, id);
    // The id resolves to the receiver, a creature, so the message is accepted and Run meets an
    // object of another type. It must look at the type before it touches region fields.
    ASSERT_TRUE(MessageFamilyBed::Carry(creature));
    EXPECT_EQ(m_pReceiver->GetObjectType(), CGameObject::TYPE_SPRITE);

    // A script at level 3, which keeps none, is freed; the others are installed.
    CMessageSetScript level3(CResRef("ZZSCRIPT"), 3, id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(level3));
    // Level 3 passes the check on the body, unlike levels 8 and -1 in RefusedBodies, so it is Run
    // that must dispose of the script.
    EXPECT_EQ(m_pReceiver->GetScript(3), nullptr);
}

// Bodies from a peer that are refused before anything is changed or kept.
TEST_F(CMessageScriptStateTest, RefusedBodies)
{
    const LONG id = m_pSender->m_id;
    // With both strings empty the body ends in their two 16-bit lengths. The rows below can then
    // reach the first at size - 4 and the second at size - 2.
    CMessageSetTrigger trigger(Trigger("", ""), id, id);
    const std::vector<BYTE> triggerBody = MessageFamilyBed::Body(trigger);
    // The instance is a mapped creature and the name is empty. The first makes the unspoiled body
    // acceptable, the second keeps the offsets below fixed.
    CAIObjectType other(2, 0, 0, 0, 0, 0, 0, m_pOther->m_id);
    CMessageSetLastAttacker attacker(other, id, id);
    const std::vector<BYTE> attackerBody = MessageFamilyBed::Body(attacker);
    CMessageSetLastObject object(other, 6, id, id);
    const std::vector<BYTE> objectBody = MessageFamilyBed::Body(object);
    CMessageSetScript script(CResRef("ZZSCRIPT"), 2, id, id);
    const std::vector<BYTE> scriptBody = MessageFamilyBed::Body(script);
    CMessageSetAIFlag flag(1, id, id);
    const std::vector<BYTE> flagBody = MessageFamilyBed::Body(flag);
    CMessageTriggerStatus status(1, 1, 1, id, m_pRegion->m_id);
    const std::vector<BYTE> statusBody = MessageFamilyBed::Body(status);
    CMessageSetTarget walk(CPoint(1, 2), nullptr, 0, id, id);
    const std::vector<BYTE> walkBody = MessageFamilyBed::Body(walk);
    CMessageSetTarget request(CPoint(), Request(id), 0, id, id);
    const std::vector<BYTE> requestBody = MessageFamilyBed::Body(request);
    // Offsets of the request body: the counts, the area name's length and its first character.
    constexpr size_t PARTY = 11;
    // The three counts are single bytes side by side, holding 1, 3 and 2 here. Each entry they
    // count takes 8 bytes, so changing a count by one makes the body 8 bytes too short or too
    // long.
    constexpr size_t TARGETS = 12;
    constexpr size_t POINTS = 13;
    constexpr size_t NAME = 19;
    // The instance reference of the cause of a trigger and of the specifiers.
    constexpr size_t CAUSE_INSTANCE = 14 + 2 + 7 + 4;
    // 8 bytes of ids, a 2-byte length of the empty name, 7 single bytes, then 4 to reach the
    // second half of the instance reference: offset 21. The trigger's cause lies further in, at
    // 27, and the last-object body is 2 bytes longer, which gives 23.
    constexpr size_t SPECIFIER_INSTANCE = 8 + 2 + 7 + 4;
    constexpr size_t OBJECT_INSTANCE = 8 + 2 + 7 + 2 + 4;

    // Two rows spoil nothing and rely on the subtype instead. The 9-byte flag body is too short
    // for subtype 45, which takes 12, and one byte too long for subtype 8, which takes 8. The rows
    // hold references to the bodies, so the vectors above must outlive the table.
    const struct {
        const char* szWhat;
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "trigger cause unknown", 52, triggerBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, CAUSE_INSTANCE, 777); } },
        { "trigger negative string", 52, triggerBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, b.size() - 4, 0xFFFF); } },
        { "trigger string past the end", 52, triggerBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, b.size() - 2, 3); } },
        { "trigger trailing", 52, triggerBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "attacker unknown", 46, attackerBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, SPECIFIER_INSTANCE, 777); } },
        { "attacker short", 46, attackerBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "object unknown", 47, objectBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, OBJECT_INSTANCE, 777); } },
        { "object trailing", 47, objectBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "script level 8", 122, scriptBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 16, 8); } },
        { "script level -1", 122, scriptBody,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 16, 0xFFFF); } },
        { "script short", 122, scriptBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "flag trailing", 43, flagBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "suspend short", 45, flagBody, [](std::vector<BYTE>&) {} },
        { "status short", 62, statusBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "status trailing", 62, statusBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "clear triggers trailing", 8, flagBody, [](std::vector<BYTE>&) {} },
        { "walk short", 51, walkBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "walk trailing", 51, walkBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "request one party object more", 51, requestBody, [](std::vector<BYTE>& b) { b[PARTY]++; } },
        { "request one target fewer", 51, requestBody, [](std::vector<BYTE>& b) { b[TARGETS]--; } },
        { "request 255 goal points", 51, requestBody, [](std::vector<BYTE>& b) { b[POINTS] = 255; } },
        { "request trailing", 51, requestBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "request cut", 51, requestBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "request area name of 9", 51, requestBody,
            [](std::vector<BYTE>& b) {
                // The name grows from six characters to nine, one more than the eight bytes a
                // script's resource name takes in its body.
                b[NAME] = 9;
                b.insert(b.begin() + NAME + 1, 3, 'Q');
                b.resize(b.size() - 2);
            } },
        { "request area not loaded", 51, requestBody, [](std::vector<BYTE>& b) { b[NAME + 1] = 'Q'; } },
        { "request area name empty", 51, requestBody,
            [](std::vector<BYTE>& b) {
                // The six characters go along with the length, so the body shrinks to 85 + 48 =
                // 133 bytes and still agrees with its counts. Only the empty name is left as
                // grounds for refusal.
                b[NAME] = 0;
                b.erase(b.begin() + NAME + 1, b.begin() + NAME + 7);
            } },
    };
    // Each refusal writes one log line.
    ErrLogCapture log;
    for (const auto& row : rows) {
        // Works on a copy, because several rows share one body and the unspoiled ones are needed
        // again after the loop.
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        const int nBefore = MessageFamilyBed::Refusals(log);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
        // The count runs on over all rows, so each is measured against its own start. Exactly one
        // more is wanted: a silent refusal fails, and so does one logged twice.
        EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore + 1) << row.szWhat;
    }
    // The bodies as written are taken.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(52, triggerBody)), nullptr);
    // These checks give the rows their meaning. If a body were refused even when unspoiled, its
    // rows would pass without testing the damage they describe.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(47, objectBody)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(122, scriptBody)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(51, requestBody)), nullptr);
    // The null reference as an instance stays no object.
    CMessageSetLastAttacker nobody(CAIObjectType(2, 0, 0, 0, 0, 0, 0, -1), id, id);
    // Instance -1 is accepted while the unknown 777 above is refused, so a receiver must tell "no
    // object" apart from "an object not found".
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(nobody)), nullptr);
}

} // namespace ScriptStateTest
