// The game messages' wire, beside a floor in the same run.
//
//   BM_AddActionMarshalUnmarshal    a CMessageAddAction whose action carries three named specifiers,
//                                   two strings and a mapped instance: marshalled into its body
//                                   (the target's and the instance's references taken from the object
//                                   table) and unmarshalled into a fresh message (both references
//                                   mapped back through the remote object table)
//   BM_AddActionReference           the same message done plainly: the same body bytes written by
//                                   pointer into a buffer of its exact size (the same references
//                                   taken from the object table) and read back by pointer with the
//                                   same checks (lengths, references mapped through the remote
//                                   object table, nothing left over) into a fresh message
//   BM_CopyBodyLowerBound           the same body's bytes copied into a newly allocated buffer and
//                                   out into another (a floor: the body already made and read, so
//                                   none of the received texts made and no reference looked up)
//   BM_SpriteUpdateMarshal          a CMessageSpriteUpdate made and marshalled for each of 40
//                                   creatures, a quarter of them walking 50-node paths; between two
//                                   passes every creature's hit points change and each walker's
//                                   path ends elsewhere, so that each pass sends deltas
//   BM_SpriteUpdateReference        the same passes done plainly: the same fields compared with a
//                                   plain record of what was last sent, by the same rules (the same
//                                   random full update), and the groups that changed written into
//                                   one buffer and copied into the record
//   BM_SetEquipmentMarshalUnmarshalRun
//                                   a CMessageSetEquipment of a creature carrying an item in every
//                                   one of its 39 slots: marshalled, unmarshalled into a fresh
//                                   message (39 items built from the body) and run on the receiver,
//                                   whose items are the same (each received copy found unchanged and
//                                   given to the disposable items, which are then destroyed)
//   BM_SetEquipmentReference        the same work done plainly: the same body bytes written by
//                                   pointer, read back by pointer with the same checks (counts,
//                                   slots rising, name lengths, nothing left over), the same 39
//                                   items built from the records and compared with the receiver's,
//                                   then deleted
//   BM_MessageMixMarshalUnmarshal   twenty messages a session sends most (sounds, sound-set lines,
//                                   texts and text references, feedback, door opening and status, a
//                                   variable, an area value, sequence, colours, colour reset, portrait
//                                   state, animation, facing, stop, face point, trigger, enabling),
//                                   each made, marshalled into its packet, unmarshalled into a fresh
//                                   message of its class from the handler's factory and deleted
//   BM_MessageMixReference          the same twenty bodies done plainly: their fields written by
//                                   pointer into a buffer of the exact size (the same references
//                                   taken from the object table) and read back by pointer with the
//                                   same checks (name and text lengths, ranges, references mapped
//                                   through the remote object table, nothing left over) into plain
//                                   structs; checked once, before the timing, to write the messages'
//                                   bytes
//
// The creatures come from the creature test bed (rule tables, area, game); the sender's reference
// maps to the receiver, as it would on another machine.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "CAIAction.h"
#include "CAITrigger.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "CGameSpriteEquipment.h"
#include "CItem.h"
#include "CMessage.h"
#include "CMessageAddAction.h"
#include "CMessageChangeAnimation.h"
#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageDoorStatus.h"
#include "CMessageFacePoint.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "CMessagePlaySoundSetLine.h"
#include "CMessageResetColors.h"
#include "CMessageSetAreaValue.h"
#include "CMessageSetColors.h"
#include "CMessageSetDirection.h"
#include "CMessageSetEquipment.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetSequence.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "CMessageSpriteUpdate.h"
#include "CMessageStopMoving.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "stream/ByteOrder.h"
#include "win32/Random.h"

namespace {

// Times the encoding and decoding of game messages against hand-written versions of the same work,
// run in the same process, and reports the ratio of each pair. Two lazily built test beds supply
// the creatures: Bench holds a sender and a receiver, Crowd holds forty creatures, and asking for
// one destroys the other. In the message benchmarks a body is put behind a three-byte header in a
// reused vector and read back into a fresh object. The hand-written versions work on raw pointers
// through the Ref and SPlain helpers. Those for the action, the equipment and the mix also compare
// their bytes with the engine's, outside the timed loop, and report an error when they differ.
constexpr LONG BENCH_PLAYER = 7;

// Owns the two-creature bed. The creature pointers are borrowed from the bed, and they are null
// when the matching creature could not be made, so SenderId, Sender, Receiver, Equip and Action
// may be called only after Ready has answered TRUE. Bench makes that check before it hands the
// object out.
class CMessagesBench {
public:
    CMessagesBench()
    {
        // Equip makes its items from this one record, so it goes into the bed's set before the bed
        // is built.
        m_bed.Set().Record("BNEQUIP", "ITM", ItemPresets::Bytes(ItemPresets::Item("BNEQUIP")));
        m_bed.Build();
        m_pSender = m_bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        m_pReceiver = m_bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        // The early return leaves m_bReady at FALSE, which is how a failed construction is
        // reported: Bench turns it into a skipped benchmark instead of letting a null creature be
        // used.
        if (m_pSender == nullptr || m_pReceiver == nullptr) {
            return;
        }
        // The sender is given the pair (7, 1000) as its reference, and the remote object table
        // maps that same pair to the receiver's local id. A message written for the sender
        // therefore carries 7 and 1000 and is resolved on reading to the receiver, so one process
        // plays both ends of the connection.
        m_pSender->m_remotePlayerId = BENCH_PLAYER;
        m_pSender->m_remoteObjectId = 1000;
        m_bed.Game().m_cRemoteObjectArray.Add(BENCH_PLAYER, 1000, m_pReceiver->m_id, FALSE);
        m_bReady = TRUE;
    }
    BOOL Ready() const { return m_bReady; }
    LONG SenderId() const { return m_pSender->m_id; }
    CGameSprite& Sender() { return *m_pSender; }
    CGameSprite& Receiver() { return *m_pReceiver; }
    COmnGame& Game() { return m_bed.Game(); }

    // Every slot of the sender and the receiver holds the same item (counts differing by slot).
    void Equip()
    {
        for (CGameSprite* p : { m_pSender, m_pReceiver }) {
            for (int n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
                // The benchmark library may enter a benchmark function several times while it
                // settles the iteration count, and the bed outlives each entry. The items of the
                // previous call are therefore deleted before new ones take their slots. Counts run
                // from 1 in slot 0 to 39 in slot 38, so a record read into the wrong slot would
                // not match.
                delete p->m_equipment.m_items[n];
                p->m_equipment.m_items[n]
                    = new CItem(CResRef("BNEQUIP"), static_cast<WORD>(n + 1), 0, 0, 0, 1);
            }
        }
    }

    // The action of an order that names its actor, its target (the sender itself) and a second object.
    CAIAction Action() const
    {
        CAIAction action(23, CAIObjectType(2, 3, 4, 5, 6, 1, 0x11, m_pSender->m_id), 7, -8, 9);
        action.m_actor.m_name = "Brannoc";
        action.m_target2.m_name = "Velt";
        action.m_string1 = "LOCALS";
        action.m_string2 = "Hollow";
        action.m_dest = CPoint(321, 40);
        return action;
    }

private:
    CreatureTestBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    BOOL m_bReady = FALSE;
};

// Built on first use by Bench and kept over later benchmark entries, so that its cost falls
// outside the timed loops. It is reset by Crowd and at the end of main.
std::unique_ptr<CMessagesBench> g_pMessagesBench;

// The crowd's test bed goes before this one is made: one bed at a time holds the game.
void ReleaseCrowdBench();

// Answers the two-creature bed, or null after marking the benchmark as skipped; callers must
// return at once on null. The crowd's bed is released before the new one is constructed, not
// after, since the two may not exist together.
CMessagesBench* Bench(benchmark::State& state)
{
    if (!g_pMessagesBench) {
        ReleaseCrowdBench();
        g_pMessagesBench = std::make_unique<CMessagesBench>();
    }
    if (!g_pMessagesBench->Ready()) {
        state.SkipWithError("the creatures were not made");
        return nullptr;
    }
    return g_pMessagesBench.get();
}

// The packet of the message: header and body.
std::vector<BYTE> Packet(CMessage& message)
{
    // MarshalMessage hands back only the body, in an array that the caller must free with
    // delete[]. The three header bytes are added here, in the order mark, type, subtype, which is
    // the layout that UnmarshalMessage is given everywhere in these benchmarks.
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    message.MarshalMessage(&pData, &nSize);
    std::vector<BYTE> packet { CMessage::PACKET_MARK, CMessage::MSG_TYPE_GAME, message.GetMsgSubType() };
    packet.insert(packet.end(), pData, pData + nSize);
    delete[] pData;
    return packet;
}

// The message is built once, outside the loop, so the timing covers marshalling, joining header
// and body, and unmarshalling, but not making the action. The received message is constructed
// inside the loop because each pass must start from empty fields.
void BM_AddActionMarshalUnmarshal(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CMessageAddAction message(pBench->Action(), pBench->SenderId(), pBench->SenderId());
    std::vector<BYTE> packet(CMessage::HEADER_LENGTH);
    packet[0] = CMessage::PACKET_MARK;
    packet[1] = CMessage::MSG_TYPE_GAME;
    packet[2] = CMessageAddAction::SUBTYPE;
    for (auto _ : state) {
        BYTE* pData = nullptr;
        DWORD nSize = 0;
        message.MarshalMessage(&pData, &nSize);
        // Shrinking to the header drops the last body but keeps the three header bytes and the
        // vector's capacity. After the first pass the insert therefore needs no allocation, and
        // the header need not be written again. The reference loops do the same, which keeps this
        // cost equal on both sides.
        packet.resize(CMessage::HEADER_LENGTH);
        packet.insert(packet.end(), pData, pData + nSize);
        delete[] pData;
        CMessageAddAction received;
        if (!received.UnmarshalMessage(packet.data(), static_cast<DWORD>(packet.size()))) {
            state.SkipWithError("the body was refused");
            break;
        }
        benchmark::DoNotOptimize(received.m_action.m_actionID);
    }
    // The count covers the whole packet, header included, while BM_CopyBodyLowerBound counts only
    // the body. The ratios compare times, so this affects only the printed throughput.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

// The reference's writer: the action's body at p, which has room for all of it.
BYTE* RefPutText(BYTE* p, const CString& sText)
{
    // The length is capped at 0x7FFF because SRefReader::Text reads it as a signed 16-bit number
    // and refuses a negative one. No terminator is written. "Brannoc" becomes the bytes 07 00 and
    // seven letters, nine bytes in all, and the returned pointer stands just after them.
    const int n = std::min(sText.GetLength(), 0x7FFF);
    WriteUint16LE(p, static_cast<WORD>(n));
    memcpy(p + 2, static_cast<const char*>(sText), static_cast<size_t>(n));
    return p + 2 + n;
}

// Writes the player and object numbers as two 32-bit values and answers the position behind them.
// The lookup's answer is not tested here: an id that has no reference travels as the null
// reference, which SRefReader::Reference reads back as INVALID_INDEX. Where a reference is
// mandatory the caller does its own lookup, as RefMarshal does.
BYTE* RefPutReference(BYTE* p, LONG id)
{
    LONG nPlayer;
    LONG nObject;
    CMessageWire::GetReference(id, nPlayer, nObject);
    WriteUint32LE(p, static_cast<DWORD>(nPlayer));
    WriteUint32LE(p + 4, static_cast<DWORD>(nObject));
    return p + 8;
}

// Writes the name, seven one-byte specifiers, the instance's reference and the special-case bytes,
// in the order SRefReader::ObjectType reads them; the two must change together. A name of four
// letters such as "Velt" takes 2 + 4 + 7 + 8 = 21 bytes before the special cases.
BYTE* RefPutObjectType(BYTE* p, const CAIObjectType& type)
{
    p = RefPutText(p, type.m_name);
    p[0] = type.m_ea;
    p[1] = type.m_general;
    p[2] = type.m_race;
    p[3] = type.m_class;
    p[4] = type.m_specific;
    p[5] = type.m_gender;
    p[6] = type.m_align;
    p = RefPutReference(p + 7, type.m_instanceId);
    memcpy(p, type.m_specialCase, CAIObjectType::SPECIAL_CASE_COUNT);
    return p + CAIObjectType::SPECIAL_CASE_COUNT;
}

// The body (target reference, then the action), in a buffer of its exact size; null when the
// target has no reference.
BYTE* RefMarshal(LONG target, const CAIAction& action, DWORD& nSize)
{
    LONG nPlayer;
    LONG nObject;
    // The target, unlike the instances inside the action, must have a reference. With null and
    // size 0 the caller's insert adds nothing, and its reader then refuses the bare header for
    // want of the eight target bytes.
    if (!CMessageWire::GetReference(target, nPlayer, nObject)) {
        nSize = 0;
        return nullptr;
    }
    // The writers below check no bounds, so this size must equal exactly what they write: 8 bytes
    // for the target's reference plus the action. A field added to the writers without a matching
    // change in the size would run past the buffer. The caller frees the array with delete[].
    nSize = 8 + CMessageWire::ActionSize(action);
    BYTE* pBody = new BYTE[nSize];
    BYTE* p = pBody;
    WriteUint32LE(p, static_cast<DWORD>(nPlayer));
    WriteUint32LE(p + 4, static_cast<DWORD>(nObject));
    WriteUint16LE(p + 8, static_cast<WORD>(action.m_actionID));
    // The actor starts at offset 10, behind the 8-byte reference and the 2-byte action id. From
    // here on each helper answers where the next field begins, because the names make the object
    // types vary in length.
    p = RefPutObjectType(p + 10, action.m_actor);
    p = RefPutObjectType(p, action.m_target);
    p = RefPutObjectType(p, action.m_target2);
    WriteUint32LE(p, static_cast<DWORD>(action.m_specificID));
    WriteUint32LE(p + 4, static_cast<DWORD>(action.m_specificID2));
    WriteUint32LE(p + 8, static_cast<DWORD>(action.m_specificID3));
    p = RefPutText(p + 12, action.m_string1);
    p = RefPutText(p, action.m_string2);
    WriteUint32LE(p, static_cast<DWORD>(action.m_dest.x));
    WriteUint32LE(p + 4, static_cast<DWORD>(action.m_dest.y));
    return pBody;
}

// The reference's reader: a cursor over the body that answers null when fewer bytes are left.
struct SRefReader {
    const BYTE* p;
    // One past the last byte of the packet. The body has been used up exactly when p equals this,
    // which is the test for left-over bytes in RefUnmarshal and RefRoundTrip.
    const BYTE* pEnd;
    // Answers the current position and moves past n bytes, or answers null without moving when
    // fewer are left. With 5 bytes remaining, Take(8) gives null and the cursor stays. Take(0)
    // succeeds even at the end of the packet, which lets an empty text be read as the last field.
    // The remainder is compared before p moves, so no pointer beyond the packet is formed.
    const BYTE* Take(size_t n)
    {
        if (static_cast<size_t>(pEnd - p) < n) {
            return nullptr;
        }
        const BYTE* pAt = p;
        p += n;
        return pAt;
    }
    // Reads a 16-bit length and that many characters. The length is signed, so 0x8000 and above
    // come out negative and are refused before the conversion to size_t could turn them into a
    // huge count.
    BOOL Text(CString& sText)
    {
        const BYTE* pLength = Take(2);
        if (pLength == nullptr) {
            return FALSE;
        }
        const SHORT n = ReadInt16LE(pLength);
        const BYTE* pText = n < 0 ? nullptr : Take(static_cast<size_t>(n));
        if (pText == nullptr) {
            return FALSE;
        }
        // An empty text leaves sText as it was instead of clearing it. That gives the right result
        // only when the text starts empty, which holds here because the readers fill newly made
        // objects.
        if (n > 0) {
            sText = CString(reinterpret_cast<const char*>(pText), n);
        }
        return TRUE;
    }
    // Tells two cases apart. The null pair is a valid way of naming no object and gives
    // INVALID_INDEX with TRUE, while any other pair must be found in the remote object table or
    // the body is refused.
    BOOL Reference(LONG& nLocal)
    {
        const BYTE* pIds = Take(8);
        if (pIds == nullptr) {
            return FALSE;
        }
        const LONG nPlayer = ReadInt32LE(pIds);
        const LONG nObject = ReadInt32LE(pIds + 4);
        if (nPlayer == CMessageWire::NULL_PLAYER_ID && nObject == CMessageWire::NULL_OBJECT_ID) {
            nLocal = CGameObjectArray::INVALID_INDEX;
            return TRUE;
        }
        return CMessageWire::FindLocalId(nPlayer, nObject, nLocal);
    }
    // Fills the type field by field while reading, so after FALSE it may be partly written.
    // Callers give up the whole object on a refusal and do not use what was read.
    BOOL ObjectType(CAIObjectType& type)
    {
        if (!Text(type.m_name)) {
            return FALSE;
        }
        const BYTE* pTypes = Take(7);
        if (pTypes == nullptr) {
            return FALSE;
        }
        type.m_ea = pTypes[0];
        type.m_general = pTypes[1];
        type.m_race = pTypes[2];
        type.m_class = pTypes[3];
        type.m_specific = pTypes[4];
        type.m_gender = pTypes[5];
        type.m_align = pTypes[6];
        if (!Reference(type.m_instanceId)) {
            return FALSE;
        }
        const BYTE* pSpecial = Take(CAIObjectType::SPECIAL_CASE_COUNT);
        if (pSpecial == nullptr) {
            return FALSE;
        }
        memcpy(type.m_specialCase, pSpecial, CAIObjectType::SPECIAL_CASE_COUNT);
        return TRUE;
    }
};

// The packet read back into the message: FALSE when a length, a reference or the size is wrong.
BOOL RefUnmarshal(const BYTE* pData, DWORD nSize, CMessageAddAction& message)
{
    // This comes before the cursor is made: with a packet shorter than its header, the start would
    // lie behind the end and the remaining length would be negative.
    if (nSize < CMessage::HEADER_LENGTH) {
        return FALSE;
    }
    SRefReader in { pData + CMessage::HEADER_LENGTH, pData + nSize };
    // The target is looked up directly rather than through Reference, so the null pair gets no
    // special treatment here. An unknown target refuses the message, whereas an actor or target
    // inside the action may name no object.
    const BYTE* pTarget = in.Take(8);
    if (pTarget == nullptr
        || !CMessageWire::FindLocalId(ReadInt32LE(pTarget), ReadInt32LE(pTarget + 4), message.m_targetId)) {
        return FALSE;
    }
    CAIAction& action = message.m_action;
    const BYTE* pId = in.Take(2);
    if (pId == nullptr) {
        return FALSE;
    }
    action.m_actionID = ReadInt16LE(pId);
    if (!in.ObjectType(action.m_actor) || !in.ObjectType(action.m_target)
        || !in.ObjectType(action.m_target2)) {
        return FALSE;
    }
    const BYTE* pNumbers = in.Take(12);
    if (pNumbers == nullptr) {
        return FALSE;
    }
    action.m_specificID = ReadInt32LE(pNumbers);
    action.m_specificID2 = ReadInt32LE(pNumbers + 4);
    action.m_specificID3 = ReadInt32LE(pNumbers + 8);
    if (!in.Text(action.m_string1) || !in.Text(action.m_string2)) {
        return FALSE;
    }
    const BYTE* pDest = in.Take(8);
    if (pDest == nullptr) {
        return FALSE;
    }
    action.m_dest.x = ReadInt32LE(pDest);
    action.m_dest.y = ReadInt32LE(pDest + 4);
    // A body with bytes left over is refused too, so a packet is accepted only when its fields
    // account for its whole size.
    return in.p == in.pEnd;
}

void BM_AddActionReference(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    // The message serves as the source of the fields and, through Packet, of the expected bytes.
    // The timed loop itself does not call the message's own marshalling; it only reads m_targetId
    // and m_action from it.
    CMessageAddAction message(pBench->Action(), pBench->SenderId(), pBench->SenderId());
    const std::vector<BYTE> expected = Packet(message);
    std::vector<BYTE> packet(CMessage::HEADER_LENGTH);
    packet[0] = CMessage::PACKET_MARK;
    packet[1] = CMessage::MSG_TYPE_GAME;
    packet[2] = CMessageAddAction::SUBTYPE;
    for (auto _ : state) {
        DWORD nSize = 0;
        BYTE* pData = RefMarshal(message.m_targetId, message.m_action, nSize);
        packet.resize(CMessage::HEADER_LENGTH);
        packet.insert(packet.end(), pData, pData + nSize);
        delete[] pData;
        CMessageAddAction received;
        if (!RefUnmarshal(packet.data(), static_cast<DWORD>(packet.size()), received)) {
            state.SkipWithError("the body was refused");
            break;
        }
        benchmark::DoNotOptimize(received.m_action.m_actionID);
    }
    // Checked after the loop so that the comparison costs no measured time. Only the last packet
    // is left to compare, which is enough because each pass writes the same unchanged action. A
    // mismatch would mean that the two benchmarks do different work and that their ratio has no
    // meaning.
    if (packet != expected) {
        state.SkipWithError("the reference wrote other bytes than the message");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

void BM_CopyBodyLowerBound(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CMessageAddAction message(pBench->Action(), pBench->SenderId(), pBench->SenderId());
    const std::vector<BYTE> packet = Packet(message);
    // The header is left out on purpose: the marshalling that this floor stands beside allocates
    // and fills the body alone.
    const size_t nSize = packet.size() - CMessage::HEADER_LENGTH;
    std::vector<BYTE> out(nSize);
    for (auto _ : state) {
        BYTE* pData = new BYTE[nSize];
        memcpy(pData, packet.data() + CMessage::HEADER_LENGTH, nSize);
        // The two benchmark calls make the compiler treat the buffer as used and the memory as
        // observed. Without them it could drop the allocation and both copies, and the floor would
        // measure an empty loop.
        benchmark::DoNotOptimize(pData);
        memcpy(out.data(), pData, nSize);
        benchmark::ClobberMemory();
        delete[] pData;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nSize));
}

// ---- the creature update ----

constexpr int CROWD = 40;
constexpr int WALKERS = CROWD / 4;
constexpr SHORT WALK_NODES = 50;

// 40 creatures in rows over the area; every fourth walks a path of 50 nodes.
class CCrowdBench {
public:
    CCrowdBench()
    {
        // The creatures stand ten to a row, 56 apart across and 100 apart down. Creature 39 is
        // thus at x = 40 + 9 * 56 = 544 and y = 40 + 3 * 100 = 340. When one cannot be made the
        // constructor returns with m_bReady still FALSE, and Crowd skips the benchmark.
        m_bed.Build();
        for (int n = 0; n < CROWD; n++) {
            CGameSprite* p = m_bed.AddCreature(
                CreatureTestBed::Creature(0x5100), CPoint(40 + (n % 10) * 56, 40 + (n / 10) * 100));
            if (p == nullptr) {
                return;
            }
            // The creatures share one player number and take the object numbers 2000 to 2039, so
            // each has a reference of its own to write at the head of its update.
            p->m_remotePlayerId = BENCH_PLAYER;
            p->m_remoteObjectId = 2000 + n;
            p->m_lstPortraitIcons = { 3 };
            if (n % 4 == 0) {
                // The old path is cleared before the pointer is replaced, so that no earlier array
                // is lost. The creatures with n divisible by 4 (0, 4, 8 and so on to 36) walk,
                // which makes ten walkers.
                p->ClearPath();
                p->m_pPath = new DWORD[WALK_NODES];
                for (SHORT i = 0; i < WALK_NODES; i++) {
                    // Nodes are numbered row * 320 + column. The path of creature 0 runs along row
                    // 319 from 102080 to 102129, and that of creature 12, one row of creatures
                    // further, along row 311 from 99520. The 50 nodes stay within the first 50
                    // columns, so a path does not spill into the next row.
                    p->m_pPath[i] = static_cast<DWORD>((319 - (n / 10) * 8) * 320 + i);
                }
                p->m_nPath = WALK_NODES;
                p->m_nPathIndex = 1;
                p->m_nSequence = CGameSprite::SEQ_WALK;
            }
            m_aCrowd.push_back(p);
        }
        m_bReady = TRUE;
    }
    BOOL Ready() const { return m_bReady; }
    const std::vector<CGameSprite*>& Crowd() const { return m_aCrowd; }

    // The change between two passes: hit points, and for a walker the path's end.
    void Step(int nPass)
    {
        for (CGameSprite* p : m_aCrowd) {
            // Even passes give 5 hit points and odd passes 6, so two neighbouring passes always
            // differ and the hit-point group is due for every creature, walking or not.
            p->m_baseStats.m_hitPoints = static_cast<SHORT>(5 + (nPass & 1));
            if (p->m_pPath != nullptr) {
                // Flipping the lowest bit moves the last node one column to and fro, for example
                // from 102129 to 102128 and back. The path keeps its length and its first 49
                // nodes, so a comparison must run to the very end to find the change, the
                // costliest case for it.
                p->m_pPath[WALK_NODES - 1] ^= 1;
            }
        }
    }

private:
    CreatureTestBed m_bed;
    std::vector<CGameSprite*> m_aCrowd;
    BOOL m_bReady = FALSE;
};

std::unique_ptr<CCrowdBench> g_pCrowdBench;

// Defined here because the pointer is declared only now, while Bench needs the function further
// up. Resetting an empty pointer does nothing, so it may be called whether or not the crowd was
// ever built.
void ReleaseCrowdBench()
{
    g_pCrowdBench.reset();
}

// The counterpart of Bench: it drops the two-creature bed first, on every call, and then builds
// the crowd if there is none. Pointers taken from Bench earlier are invalid afterwards, which is
// why each benchmark fetches its bed anew at its start.
CCrowdBench* Crowd(benchmark::State& state)
{
    g_pMessagesBench.reset();
    if (!g_pCrowdBench) {
        g_pCrowdBench = std::make_unique<CCrowdBench>();
    }
    if (!g_pCrowdBench->Ready()) {
        state.SkipWithError("the creatures were not made");
        return nullptr;
    }
    return g_pCrowdBench.get();
}

void BM_SpriteUpdateMarshal(benchmark::State& state)
{
    CCrowdBench* pBench = Crowd(state);
    if (pBench == nullptr) {
        return;
    }
    // Both update benchmarks seed the generator with the same value at each entry, so the random
    // choice of full updates starts from the same sequence on both sides and from one entry to the
    // next.
    std::srand(5);
    int nPass = 0;
    int64_t nBytes = 0;
    for (auto _ : state) {
        pBench->Step(nPass++);
        for (CGameSprite* p : pBench->Crowd()) {
            // Making the message is part of the timed work, and the plain version likewise reads
            // all the fields afresh for each creature. The sizes are summed as they come, because
            // the length of an update depends on which groups changed.
            CMessageSpriteUpdate message(p, p->m_id, p->m_id);
            BYTE* pData = nullptr;
            DWORD nSize = 0;
            message.MarshalMessage(&pData, &nSize);
            benchmark::DoNotOptimize(pData);
            nBytes += nSize;
            delete[] pData;
        }
    }
    state.SetBytesProcessed(nBytes);
}

// What the reference remembers of a creature's last send.
struct SPlainLastSent {
    // A new record is all zeros and empty, so the first update of a creature differs from it in at
    // least the hit points (5 against 0) and sends those together with the area.
    std::vector<DWORD> aPath;
    SHORT nIndex = 0;
    CPoint dest;
    BYTE nSpeed = 0;
    SHORT nSequence = 0;
    CPoint pos;
    SHORT nDirection = 0;
    DWORD dwState = 0;
    // Entries 0 and 1 are the current and maximum hit points; entries 2 to 6 are the armour class
    // and its four modifiers. The two parts are separate groups, compared and copied as 4 and 10
    // bytes, so the order must match the aStats array built in PlainUpdate.
    SHORT aStats[7] = {};
    std::vector<DWORD> aIcons;
    BYTE aAllegiance[5] = {};
    std::string sArea;
    BYTE aCondition[11] = {};
};

// The groups of one creature that differ from its record, written into out at its end and copied
// into the record; answers the bytes written.
size_t PlainUpdate(CGameSprite& s, SPlainLastSent& last, std::vector<BYTE>& out)
{
    const CDerivedStats& stats = *s.GetActiveStats();
    // Without a path or an area the length counts as 0. The path is then compared and written as
    // empty, and pPath is not read even when it is null.
    const SHORT nPath = s.m_pPath != nullptr && s.GetArea() != nullptr ? s.m_nPath : 0;
    const DWORD* pPath = s.m_pPath;
    const BYTE nSpeed = s.GetMovementRate();
    const SHORT aStats[7] = { s.m_baseStats.m_hitPoints, stats.m_nMaxHitPoints, stats.m_nArmorClass,
        stats.m_nACModifier1, stats.m_nACModifier2, stats.m_nACModifier3, stats.m_nACModifier4 };
    const BYTE aAllegiance[5] = { s.m_typeAI.m_ea, s.m_typeAIOriginal.m_ea, static_cast<BYTE>(s.m_bMoraleBroken),
        s.m_typeAI.m_general, s.m_typeAIOriginal.m_general };
    // The condition group is packed straight into its wire form: the notice in byte 0, the bonus
    // in bytes 1 to 4, five statistics in bytes 5 to 9 and the active flag in byte 10. Comparing,
    // sending and remembering it can then each be a single operation on 11 bytes.
    BYTE aCondition[11] = { static_cast<BYTE>(s.m_bLevelUpNotice) };
    WriteUint32LE(aCondition + 1, static_cast<DWORD>(s.m_nConHPBonus));
    aCondition[5] = static_cast<BYTE>(stats.m_nStat150);
    aCondition[6] = static_cast<BYTE>(stats.m_nStat75);
    aCondition[7] = static_cast<BYTE>(stats.m_nStat63);
    aCondition[8] = static_cast<BYTE>(stats.m_nStat169);
    aCondition[9] = static_cast<BYTE>(stats.m_nStat58);
    aCondition[10] = static_cast<BYTE>(s.m_bActive);
    const CString sAreaName = s.GetArea()->m_resRef.GetResRefStr();
    const char* szArea = sAreaName;
    const size_t k = strlen(szArea);
    const std::vector<SHORT>& icons = s.m_lstPortraitIcons;
    const BOOL bWalking = s.m_nSequence == CMessageSpriteUpdate::SEQ_WALK;

    // Now and then everything is sent, changed or not. A draw of 1638 gives 32760, which shifts to
    // 0 and sets every group bit; a draw of 1639 gives 32780, which shifts to 1 and leaves the
    // mask empty for the comparisons below. One number is drawn per call, whatever the outcome.
    WORD w = (static_cast<LONG>(std::rand()) * 20) >> 15 == 0 ? 0xFFFF : 0;
    // The lengths are compared first, because std::equal reads as many remembered nodes as the
    // present path has and would run past a shorter record. The path index is not compared, so a
    // creature that only advances along an unchanged path does not mark these groups.
    if (last.aPath.size() != static_cast<size_t>(nPath) || !std::equal(pPath, pPath + nPath, last.aPath.begin())
        || last.dest != s.m_posDest || last.nSpeed != nSpeed) {
        w |= CMessageSpriteUpdate::GROUPS_WALK;
    }
    // A creature that has just begun to walk sends the walking groups instead of its sequence
    // alone. For one that is already walking, the next two tests leave out position and facing, so
    // movement along the path does not cause an update by itself.
    if (last.nSequence != s.m_nSequence) {
        w |= bWalking ? CMessageSpriteUpdate::GROUPS_WALK : CMessageSpriteUpdate::GROUP_SEQUENCE;
    }
    if (!bWalking && last.pos != s.m_pos) {
        w |= CMessageSpriteUpdate::GROUP_POSITION;
    }
    if (!bWalking && last.nDirection != s.m_nDirection) {
        w |= CMessageSpriteUpdate::GROUP_FACING;
    }
    if (last.dwState != stats.m_generalState) {
        w |= CMessageSpriteUpdate::GROUP_STATE;
    }
    // The sizes are in bytes, not entries: 4 covers the two hit-point values and 10 the remaining
    // five. In this benchmark the first test succeeds on each pass, because Step changes the hit
    // points.
    if (memcmp(last.aStats, aStats, 4) != 0) {
        w |= CMessageSpriteUpdate::GROUP_HIT_POINTS;
    }
    if (memcmp(last.aStats + 2, aStats + 2, 10) != 0) {
        w |= CMessageSpriteUpdate::GROUP_STATISTICS;
    }
    // The record keeps the icons widened to 32 bits, as they are sent. The present ones are
    // widened in the same way before comparing, so that a negative icon would match its own
    // earlier value.
    if (last.aIcons.size() != icons.size()
        || !std::equal(icons.begin(), icons.end(), last.aIcons.begin(),
            [](SHORT a, DWORD b) { return static_cast<DWORD>(a) == b; })) {
        w |= CMessageSpriteUpdate::GROUP_ICONS;
    }
    if (memcmp(last.aAllegiance, aAllegiance, 5) != 0) {
        w |= CMessageSpriteUpdate::GROUP_ALLEGIANCE;
    }
    if (memcmp(last.aCondition, aCondition, 11) != 0) {
        w |= CMessageSpriteUpdate::GROUP_CONDITION;
        // Byte 6 holds m_nStat75. A change in it sends the walking groups as well as the
        // condition, while a change in one of the other condition bytes sends the condition alone.
        if (last.aCondition[6] != aCondition[6]) {
            w |= CMessageSpriteUpdate::GROUPS_WALK;
        }
    }
    // The area goes along with any other group, and a change of area is enough for an update of
    // its own. A creature with nothing to report leaves the mask at 0 and adds no bytes, not even
    // its reference.
    if (w != 0 || last.sArea != szArea) {
        w |= CMessageSpriteUpdate::GROUP_AREA;
    }
    if (w == 0) {
        return 0;
    }
    const size_t nAt = out.size();
    // Makes room for the largest possible update; the end is trimmed once the real length is
    // known. The fixed part is 10 for reference and mask, 13 for the path, 8 position, 2 sequence,
    // 2 facing, 4 state, 4 hit points, 10 statistics, 2 icon count, 5 allegiance, 11 condition and
    // 1 for the area's length: 72 together. Nodes, icons and the name come on top.
    out.resize(nAt + 72 + 4 * static_cast<size_t>(nPath) + 4 * icons.size() + k);
    // Taken only after the resize, which may move the buffer. No further growth happens while p is
    // in use.
    BYTE* p = out.data() + nAt;
    WriteUint32LE(p, static_cast<DWORD>(s.m_remotePlayerId));
    WriteUint32LE(p + 4, static_cast<DWORD>(s.m_remoteObjectId));
    WriteUint16LE(p + 8, w);
    p += 10;
    // The order of the blocks from here down is the order of the fields on the wire. Each block
    // writes its group and then copies the same values into the record. A group that was not sent
    // leaves its old record, so a difference is found again on a later pass until it has gone out.
    if ((w & CMessageSpriteUpdate::GROUP_PATH) != 0) {
        WriteUint16LE(p, static_cast<WORD>(nPath));
        p += 2;
        for (SHORT n = 0; n < nPath; n++, p += 4) {
            WriteUint32LE(p, pPath[n]);
        }
        // An empty path sends index 0 whatever the creature holds. The 11 bytes after the nodes
        // are the index (2), the destination (4 + 4) and the speed (1).
        WriteUint16LE(p, static_cast<WORD>(nPath > 0 ? s.m_nPathIndex : 0));
        WriteUint32LE(p + 2, static_cast<DWORD>(s.m_posDest.x));
        WriteUint32LE(p + 6, static_cast<DWORD>(s.m_posDest.y));
        p[10] = nSpeed;
        p += 11;
        last.aPath.assign(pPath, pPath + nPath);
        last.nIndex = s.m_nPathIndex;
        last.dest = s.m_posDest;
        last.nSpeed = nSpeed;
    }
    if ((w & CMessageSpriteUpdate::GROUP_POSITION) != 0) {
        WriteUint32LE(p, static_cast<DWORD>(s.m_pos.x));
        WriteUint32LE(p + 4, static_cast<DWORD>(s.m_pos.y));
        p += 8;
        last.pos = s.m_pos;
    }
    if ((w & CMessageSpriteUpdate::GROUP_SEQUENCE) != 0) {
        WriteUint16LE(p, static_cast<WORD>(s.m_nSequence));
        p += 2;
        last.nSequence = s.m_nSequence;
    }
    if ((w & CMessageSpriteUpdate::GROUP_FACING) != 0) {
        WriteUint16LE(p, static_cast<WORD>(s.m_nDirection));
        p += 2;
        last.nDirection = s.m_nDirection;
    }
    if ((w & CMessageSpriteUpdate::GROUP_STATE) != 0) {
        WriteUint32LE(p, stats.m_generalState);
        p += 4;
        last.dwState = stats.m_generalState;
    }
    if ((w & CMessageSpriteUpdate::GROUP_HIT_POINTS) != 0) {
        WriteUint16LE(p, static_cast<WORD>(aStats[0]));
        WriteUint16LE(p + 2, static_cast<WORD>(aStats[1]));
        p += 4;
        memcpy(last.aStats, aStats, 4);
    }
    if ((w & CMessageSpriteUpdate::GROUP_STATISTICS) != 0) {
        for (int n = 2; n < 7; n++, p += 2) {
            WriteUint16LE(p, static_cast<WORD>(aStats[n]));
        }
        memcpy(last.aStats + 2, aStats + 2, 10);
    }
    if ((w & CMessageSpriteUpdate::GROUP_ICONS) != 0) {
        WriteUint16LE(p, static_cast<WORD>(icons.size()));
        p += 2;
        for (SHORT n : icons) {
            WriteUint32LE(p, static_cast<DWORD>(n));
            p += 4;
        }
        last.aIcons.assign(icons.begin(), icons.end());
    }
    if ((w & CMessageSpriteUpdate::GROUP_ALLEGIANCE) != 0) {
        memcpy(p, aAllegiance, 5);
        p += 5;
        memcpy(last.aAllegiance, aAllegiance, 5);
    }
    if ((w & CMessageSpriteUpdate::GROUP_CONDITION) != 0) {
        memcpy(p, aCondition, 11);
        p += 11;
        memcpy(last.aCondition, aCondition, 11);
    }
    if ((w & CMessageSpriteUpdate::GROUP_AREA) != 0) {
        // The name is sent as one length byte and its characters, without a terminator.
        p[0] = static_cast<BYTE>(k);
        memcpy(p + 1, szArea, k);
        p += 1 + k;
        last.sArea = szArea;
    }
    // Cuts off the room that was reserved but not used, so that the next creature's update begins
    // directly behind this one and the answer counts only written bytes.
    out.resize(static_cast<size_t>(p - out.data()));
    return out.size() - nAt;
}

void BM_SpriteUpdateReference(benchmark::State& state)
{
    CCrowdBench* pBench = Crowd(state);
    if (pBench == nullptr) {
        return;
    }
    // One record per creature, matched by position in the crowd. The records are new at each
    // entry, so the first pass sends more than those that follow.
    std::vector<SPlainLastSent> aLast(pBench->Crowd().size());
    std::vector<BYTE> out;
    // Keeps allocation out of the timed loop. With every group sent, a pass needs 40 * 72 bytes,
    // 10 * 200 for the walkers' nodes and 40 * 4 for one icon each, 5040 in all plus the area
    // names, well within the reserve.
    out.reserve(16384);
    std::srand(5);
    int nPass = 0;
    int64_t nBytes = 0;
    for (auto _ : state) {
        pBench->Step(nPass++);
        out.clear();
        for (size_t n = 0; n < pBench->Crowd().size(); n++) {
            nBytes += static_cast<int64_t>(PlainUpdate(*pBench->Crowd()[n], aLast[n], out));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(nBytes);
}

void BM_SetEquipmentMarshalUnmarshalRun(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    pBench->Equip();
    // Made once from the equipped sender and marshalled again on each pass. Equip must come first,
    // since the message is to describe the filled slots.
    CMessageSetEquipment message(&pBench->Sender(), pBench->SenderId(), pBench->SenderId());
    std::vector<BYTE> packet(CMessage::HEADER_LENGTH);
    packet[0] = CMessage::PACKET_MARK;
    packet[1] = CMessage::MSG_TYPE_GAME;
    packet[2] = CMessageSetEquipment::SUBTYPE;
    for (auto _ : state) {
        BYTE* pData = nullptr;
        DWORD nSize = 0;
        message.MarshalMessage(&pData, &nSize);
        packet.resize(CMessage::HEADER_LENGTH);
        packet.insert(packet.end(), pData, pData + nSize);
        delete[] pData;
        CMessageSetEquipment received;
        // Run is reached only when the body was accepted. It is part of the timed work, as the
        // reference's building and comparing of the items is on its side.
        if (!received.UnmarshalMessage(packet.data(), static_cast<DWORD>(packet.size())) || !received.Run()) {
            state.SkipWithError("the body was refused or did not run");
            break;
        }
        // Running the message gives the received copies to the game's disposable items. Destroying
        // them within each pass keeps 39 items per iteration from piling up and charges their
        // deletion to the measured time, as the reference does with its own.
        pBench->Game().DestroyDisposableItems();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

// The equipment body of the creature, by pointer.
BYTE* RefMarshalEquipment(CGameSprite& sprite, DWORD& nSize)
{
    CItem** aItems = sprite.m_equipment.m_items;
    // The first pass over the slots only adds up the size, so that one allocation suffices. The 5
    // bytes beyond the reference are the item count (2), the selected weapon (1) and its ability
    // (2); these 13 bytes are the offset at which the items begin.
    nSize = CMessageWire::REFERENCE_SIZE + 5;
    SHORT nCount = 0;
    for (int n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
        if (aItems[n] != nullptr) {
            // Two bytes for the slot number and the item's own record; empty slots cost nothing.
            // The writing loop below puts 2 + 1 + 7 + 12 = 22 bytes for an item named BNEQUIP, so
            // 39 of them and the 13 leading bytes give a body of 871.
            nSize += 2 + CMessageWire::ItemSize(*aItems[n]);
            nCount++;
        }
    }
    BYTE* pData = new BYTE[nSize];
    BYTE* p = pData;
    WriteUint32LE(p, static_cast<DWORD>(sprite.m_remotePlayerId));
    WriteUint32LE(p + 4, static_cast<DWORD>(sprite.m_remoteObjectId));
    WriteUint16LE(p + 8, static_cast<WORD>(nCount));
    p[10] = sprite.m_equipment.m_selectedWeapon;
    WriteUint16LE(p + 11, sprite.m_equipment.m_selectedWeaponAbility);
    p += 13;
    for (int n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
        CItem* pItem = aItems[n];
        if (pItem == nullptr) {
            continue;
        }
        WriteUint16LE(p, static_cast<WORD>(n));
        const CResRef name = pItem->GetResRef();
        BYTE nLength = 0;
        // A resource name of eight characters fills its buffer without a closing zero, so the
        // count must stop at 8 as well as at a zero.
        while (nLength < 8 && name.GetBuffer()[nLength] != 0) {
            nLength++;
        }
        p[2] = nLength;
        memcpy(p + 3, name.GetBuffer(), nLength);
        p += 3 + nLength;
        // The 12 bytes behind the name are three usage counts at offsets 0, 2 and 4, the wear at 6
        // and the 32-bit flags at 8. RefUnmarshalEquipment reads them at the same offsets.
        for (int k = 0; k < 3; k++) {
            WriteUint16LE(p + 2 * k, pItem->GetUsageCount(k));
        }
        WriteUint16LE(p + 6, pItem->GetWear());
        WriteUint32LE(p + 8, pItem->GetFlags());
        p += 12;
    }
    return pData;
}

// Reads the body back and builds its items, compared with the creature's; FALSE for a body the
// message would refuse.
BOOL RefUnmarshalEquipment(const BYTE* pPacket, DWORD nPacket, CGameSprite& receiver, CItem** aBuilt)
{
    const BYTE* p = pPacket + CMessage::HEADER_LENGTH;
    const BYTE* pEnd = pPacket + nPacket;
    if (pEnd - p < 13) {
        return FALSE;
    }
    // The lookup only proves that the target is known; the creature to compare with is passed in
    // by the caller, so the id itself is not needed further.
    LONG id = -1;
    if (!CMessageWire::FindLocalId(ReadInt32LE(p), ReadInt32LE(p + 4), id)) {
        return FALSE;
    }
    // The count is taken as signed and limited to the number of slots, and the selected weapon
    // must name an existing slot, before anything is built from the body.
    const SHORT nCount = static_cast<SHORT>(ReadUint16LE(p + 8));
    if (nCount < 0 || nCount > CGameSpriteEquipment::NUM_SLOTS || p[10] >= CGameSpriteEquipment::NUM_SLOTS) {
        return FALSE;
    }
    p += 13;
    // Starting at -1 admits slot 0 as the first. After that the slots must rise strictly, so a
    // slot cannot come twice: a repeated one would overwrite its pointer in aBuilt and lose the
    // first item.
    LONG nLast = -1;
    for (SHORT n = 0; n < nCount; n++) {
        // The slot and the name length must be there before they can be read; only then can the
        // test below ask for the whole entry, which is 3 + 7 + 12 = 22 bytes for a name of seven
        // letters.
        if (pEnd - p < 3) {
            return FALSE;
        }
        const SHORT nSlot = static_cast<SHORT>(ReadUint16LE(p));
        const BYTE nLength = p[2];
        if (nSlot < 0 || nSlot >= CGameSpriteEquipment::NUM_SLOTS || nSlot <= nLast || nLength > 8
            || pEnd - p < 3 + nLength + 12) {
            return FALSE;
        }
        nLast = nSlot;
        // Nine zeroed bytes hold the longest permitted name and its terminator, since the wire
        // carries none. The check of nLength against 8 above is what keeps the copy within them.
        char szName[9] = {};
        memcpy(szName, p + 3, nLength);
        p += 3 + nLength;
        CCreatureFileItem record;
        record.m_itemId = szName;
        for (int k = 0; k < 3; k++) {
            record.m_usageCount[k] = ReadUint16LE(p + 2 * k);
        }
        record.m_wear = ReadUint16LE(p + 6);
        record.m_dynamicFlags = ReadUint32LE(p + 8);
        p += 12;
        // The items belong to the caller, also when a later entry is refused and the answer is
        // FALSE. Slots not reached keep the null the caller put there.
        aBuilt[nSlot] = new CItem(record);
        const CItem* pOwn = receiver.m_equipment.m_items[nSlot];
        // The comparison's result is handed to the benchmark library so that the compiler cannot
        // remove the work. It does not influence the answer, which depends only on the form of the
        // body.
        benchmark::DoNotOptimize(pOwn != nullptr && pOwn->GetResRef() == aBuilt[nSlot]->GetResRef()
            && pOwn->m_useCount1 == aBuilt[nSlot]->m_useCount1 && pOwn->m_wear == aBuilt[nSlot]->m_wear
            && pOwn->m_flags == aBuilt[nSlot]->m_flags);
    }
    return p == pEnd;
}

void BM_SetEquipmentReference(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    pBench->Equip();
    CMessageSetEquipment message(&pBench->Sender(), pBench->SenderId(), pBench->SenderId());
    const std::vector<BYTE> expected = Packet(message);
    std::vector<BYTE> packet(CMessage::HEADER_LENGTH);
    packet[0] = CMessage::PACKET_MARK;
    packet[1] = CMessage::MSG_TYPE_GAME;
    packet[2] = CMessageSetEquipment::SUBTYPE;
    // All null at the start and set back to null after each pass, so the clean-up can delete every
    // entry, whether or not that slot was filled.
    CItem* aBuilt[CGameSpriteEquipment::NUM_SLOTS] = {};
    for (auto _ : state) {
        DWORD nSize = 0;
        BYTE* pData = RefMarshalEquipment(pBench->Sender(), nSize);
        packet.resize(CMessage::HEADER_LENGTH);
        packet.insert(packet.end(), pData, pData + nSize);
        delete[] pData;
        const BOOL bRead = RefUnmarshalEquipment(
            packet.data(), static_cast<DWORD>(packet.size()), pBench->Receiver(), aBuilt);
        // The items are deleted before the result is looked at, so a body refused halfway does not
        // leak those already built.
        for (CItem*& pItem : aBuilt) {
            delete pItem;
            pItem = nullptr;
        }
        if (!bRead) {
            state.SkipWithError("the body was refused");
            break;
        }
    }
    if (packet != expected) {
        state.SkipWithError("the reference wrote other bytes than the message");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

// ---- the session's mix ----

// The values the twenty messages of the mix are made from.
struct SMixValues {
    CResRef sound = CResRef("BNBELL1");
    CString sName = "Brannoc";
    CString sText = "The bell in the hollow rings twice.";
    CString sScope = "GLOBAL";
    CString sVariable = "BN_BELL";
    CResRef area = CResRef("BNAR01");
    // The message and its plain form are both filled from these members, so the bytes can match
    // only if the two are fed the same values. The numbers written as literals appear twice, in
    // MakeMixMessage and in RefMixPass, and must be kept equal by hand.
    BYTE aColors[CMessageSetColors::COLOR_COUNT] = { 12, 40, 7, 99, 23, 61, 5 };
    CPoint point = CPoint(321, 40);
    CAITrigger trigger = CAITrigger(0x4001, CAIObjectType(2, 3, 4, 5, 6, 1, 0x11, 0), 17);

    explicit SMixValues(LONG id)
    {
        trigger.m_triggerCause.m_name = "Velt";
        // The cause names the sender creature, so the trigger's body holds a reference that has to
        // be looked up on writing and mapped back on reading, not just the null one.
        trigger.m_triggerCause.m_instanceId = id;
        trigger.m_flags = 1;
        trigger.m_specificID2 = -3;
        trigger.m_specificID3 = 9;
        trigger.m_string1 = "LOCALS";
        trigger.m_string2 = "Hollow";
    }
};

// Must agree with MakeMixMessage, which has the cases 0 to 18 and a default for 19, and with the
// number of round trips in RefMixPass. It also sets the item count that both benchmarks report.
constexpr int MIX_COUNT = 20;

// Message n of the mix, made as its sender makes it; every one names the sender creature.
CMessage* MakeMixMessage(int n, LONG id, const SMixValues& v)
{
    // The order of the cases is the order in which RefMixPass sends its forms: the kept packets
    // are compared position by position, so a message moved here must be moved there too. The
    // caller owns the message and deletes it.
    switch (n) {
    case 0:
        return new CMessagePlaySound(v.sound, id, id, 14, 0, FALSE);
    case 1:
        return new CMessagePlaySoundSet(23, TRUE, FALSE, id, id);
    case 2:
        return new CMessagePlaySoundSetLine(31, 1, id, id);
    case 3:
        return new CMessageDisplayText(v.sName, v.sText, 0xBED7EB, 0xFFFFFF, -1, id, id);
    case 4:
        return new CMessageDisplayTextRef(1021, 1022, 0xBED7EB, 0xFFFFFF, -1, id, id);
    case 5:
        return new CMessageDisplayFeedbackRef(-2, 1023, 0xBED7EB, 0xD7D7BE, -1, id, id);
    case 6:
        return new CMessageOpenDoor(TRUE, id, id);
    // This class is filled field by field after default construction, caller and target included,
    // where the other cases pass all their values to a constructor.
    case 7: {
        CMessageDoorStatus* p = new CMessageDoorStatus();
        p->m_callerId = id;
        p->m_targetId = id;
        p->m_bOpen = TRUE;
        p->m_dwFlags = 0x88;
        p->m_trapped = 1;
        p->m_trapDetected = 0;
        return p;
    }
    case 8:
        return new CMessageSetVariable(v.sScope, v.sVariable, 7, 0, id, id);
    case 9:
        return new CMessageSetAreaValue(v.area, 40, 1, id, id);
    case 10:
        return new CMessageSetSequence(id, id, 7);
    case 11:
        return new CMessageSetColors(v.aColors, 1, id, id);
    case 12:
        return new CMessageResetColors(id, id);
    case 13:
        return new CMessageSetPortraitState(id, id, 5, 1);
    case 14:
        return new CMessageChangeAnimation(0x6100, id, id);
    case 15:
        return new CMessageSetDirection(11, id, id);
    case 16:
        return new CMessageStopMoving(id, id);
    case 17:
        return new CMessageFacePoint(id, id, v.point);
    case 18:
        return new CMessageSetTrigger(v.trigger, id, id);
    default:
        return new CMessageSetObjectEnabled(1, id, id);
    }
}

// One pass over the mix: each message made, marshalled into its packet, unmarshalled into a fresh
// message of its class from the handler's factory, both deleted. Answers FALSE when a body was
// refused; with pPackets, each packet is kept there.
BOOL EngineMixPass(
    LONG id, const SMixValues& v, std::vector<BYTE>& packet, std::vector<std::vector<BYTE>>* pPackets)
{
    for (int n = 0; n < MIX_COUNT; n++) {
        CMessage* pMessage = MakeMixMessage(n, id, v);
        BYTE* pData = nullptr;
        DWORD nSize = 0;
        pMessage->MarshalMessage(&pData, &nSize);
        // Only the subtype is written per message. The mark and the type must already stand in the
        // first two bytes, which the benchmarks see to when they create the packet.
        packet.resize(CMessage::HEADER_LENGTH);
        packet[2] = pMessage->GetMsgSubType();
        packet.insert(packet.end(), pData, pData + nSize);
        delete[] pData;
        // The receiving object is made from the subtype byte alone, as a receiver would have to do
        // it. A subtype without a class gives null, which counts as a refusal instead of being
        // used.
        CMessage* pReceived = CMessageHandler::CreateMessage(packet[2]);
        const BOOL bRead = pReceived != nullptr
            && pReceived->UnmarshalMessage(packet.data(), static_cast<DWORD>(packet.size()));
        benchmark::DoNotOptimize(pReceived);
        // Both messages are deleted before the result is examined, so the early return leaks
        // neither. Deletion is thereby part of the measured pass.
        delete pReceived;
        delete pMessage;
        if (!bRead) {
            return FALSE;
        }
        // The timed loops pass null, so packets are copied only in the single checking pass before
        // the reference's timing.
        if (pPackets != nullptr) {
            pPackets->push_back(packet);
        }
    }
    return TRUE;
}

void BM_MessageMixMarshalUnmarshal(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    const SMixValues values(pBench->SenderId());
    std::vector<BYTE> packet { CMessage::PACKET_MARK, CMessage::MSG_TYPE_GAME, 0 };
    for (auto _ : state) {
        if (!EngineMixPass(pBench->SenderId(), values, packet, nullptr)) {
            state.SkipWithError("a body was refused");
            break;
        }
    }
    // Counts messages rather than bytes, 20 per pass, so the printed rate is in messages per
    // second.
    state.SetItemsProcessed(state.iterations() * MIX_COUNT);
}

// The reference's plain forms of the mix's bodies. Each has its target (a local id), whether the
// sender sends nothing for a target it cannot reach (WRITE_REQUIRED) and whether the receiver
// drops a target it does not know (READ_REQUIRED; otherwise the target becomes INVALID_INDEX), the
// size of its fields after the target reference, their writer by pointer (Put) and their reader
// with the message's checks (Get).

// The length of a resource name of 8 bytes (up to its first zero).
DWORD RefNameLength(const char* pName)
{
    // Looks at no more than RESREF_LENGTH bytes, as a name of full length has no zero behind it.
    // BNBELL1 gives 7.
    DWORD n = 0;
    while (n < CMessageWire::RESREF_LENGTH && pName[n] != 0) {
        n++;
    }
    return n;
}

// The length written for a variable's name or scope: at most what a variable record holds.
DWORD RefVariableLength(const CString& s)
{
    // Size and writer both take the length from here, so a name that has to be cut is cut alike in
    // the computed size and in the bytes written.
    return std::min(static_cast<DWORD>(s.GetLength()), static_cast<DWORD>(CVariableHash::NAME_LENGTH));
}

BYTE* RefPutVariableText(BYTE* p, const CString& s)
{
    const DWORD n = RefVariableLength(s);
    WriteUint16LE(p, static_cast<WORD>(n));
    memcpy(p + 2, static_cast<const char*>(s), n);
    return p + 2 + n;
}

// Unlike SRefReader::Text this reads the length as unsigned and refuses more than NAME_LENGTH, and
// it assigns the text even when it is empty.
BOOL RefGetVariableText(SRefReader& in, CString& s)
{
    const BYTE* pLength = in.Take(2);
    if (pLength == nullptr) {
        return FALSE;
    }
    const WORD n = ReadUint16LE(pLength);
    const BYTE* pText = n > CVariableHash::NAME_LENGTH ? nullptr : in.Take(n);
    if (pText == nullptr) {
        return FALSE;
    }
    s = CString(reinterpret_cast<const char*>(pText), n);
    return TRUE;
}

// The name travels with a length byte, so the size varies: for BNBELL1 it is 3 + 7 = 10 bytes
// behind the target's reference. An unknown target is accepted on both sides.
struct SPlainPlaySound {
    static constexpr BYTE SUBTYPE = CMessagePlaySound::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = FALSE;
    static constexpr BOOL READ_REQUIRED = FALSE;
    LONG target;
    char sound[8];
    BYTE nChannel;
    BYTE nFlag;
    DWORD Size() const { return 3 + RefNameLength(sound); }
    void Put(BYTE* p) const
    {
        const DWORD n = RefNameLength(sound);
        p[0] = static_cast<BYTE>(n);
        memcpy(p + 1, sound, n);
        p[1 + n] = nChannel;
        p[2 + n] = nFlag;
    }
    BOOL Get(SRefReader& in)
    {
        // Each step runs only if the one before succeeded, so a single test of the last pointer
        // covers a missing length, a name over 8 bytes, a cut name and missing closing bytes.
        const BYTE* pLength = in.Take(1);
        const BYTE* pName
            = pLength == nullptr || *pLength > CMessageWire::RESREF_LENGTH ? nullptr : in.Take(*pLength);
        const BYTE* pRest = pName == nullptr ? nullptr : in.Take(2);
        if (pRest == nullptr) {
            return FALSE;
        }
        // Copies only the characters received. The rest of the array stays zero because
        // RefRoundTrip value-initialises the form, and RefNameLength relies on that zero to find
        // the end.
        memcpy(sound, pName, *pLength);
        nChannel = pRest[0];
        nFlag = pRest[1];
        return TRUE;
    }
};

struct SPlainPlaySoundSet {
    static constexpr BYTE SUBTYPE = CMessagePlaySoundSet::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    BYTE nType;
    BOOL bFlag1;
    BOOL bFlag2;
    DWORD Size() const { return 3; }
    void Put(BYTE* p) const
    {
        p[0] = nType;
        // Only the value 1 travels as set; any other value is sent as 0, and the reader applies
        // the same test to the byte it gets. The reader also refuses a type outside FIRST_TYPE to
        // LAST_TYPE.
        p[1] = bFlag1 == 1 ? 1 : 0;
        p[2] = bFlag2 == 1 ? 1 : 0;
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(3);
        if (p == nullptr || p[0] < CMessagePlaySoundSet::FIRST_TYPE
            || p[0] > CMessagePlaySoundSet::LAST_TYPE) {
            return FALSE;
        }
        nType = p[0];
        bFlag1 = p[1] == 1;
        bFlag2 = p[2] == 1;
        return TRUE;
    }
};

struct SPlainPlaySoundSetLine {
    static constexpr BYTE SUBTYPE = CMessagePlaySoundSetLine::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    LONG nLine;
    BYTE bFlag;
    DWORD Size() const { return 5; }
    void Put(BYTE* p) const
    {
        WriteUint32LE(p, static_cast<DWORD>(nLine));
        p[4] = bFlag;
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(5);
        if (p == nullptr) {
            return FALSE;
        }
        nLine = ReadInt32LE(p);
        bFlag = p[4];
        return TRUE;
    }
};

struct SPlainDisplayText {
    static constexpr BYTE SUBTYPE = CMessageDisplayText::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = FALSE;
    static constexpr BOOL READ_REQUIRED = FALSE;
    LONG target;
    CString sName;
    CString sText;
    COLORREF rgbName;
    COLORREF rgbText;
    LONG nMarker;
    BYTE bWindow;
    BYTE bFloat;
    BYTE bAlways;
    DWORD Size() const
    {
        // Two length words, the two texts as capped by RefPutText, and 15 fixed bytes: three
        // 32-bit numbers and three flags. The mix's name of 7 and text of 35 characters give 4 + 7
        // + 35 + 15 = 61. The cap must be the same as in RefPutText, or the buffer would not fit.
        return 4 + std::min(sName.GetLength(), 0x7FFF) + std::min(sText.GetLength(), 0x7FFF) + 15;
    }
    void Put(BYTE* p) const
    {
        p = RefPutText(RefPutText(p, sName), sText);
        WriteUint32LE(p, rgbName);
        WriteUint32LE(p + 4, rgbText);
        WriteUint32LE(p + 8, static_cast<DWORD>(nMarker));
        p[12] = bWindow;
        p[13] = bFloat;
        p[14] = bAlways;
    }
    BOOL Get(SRefReader& in)
    {
        // The operands run from left to right, which keeps the reading order: name, then text,
        // then the fixed bytes. After a failure the remaining reads are not made.
        const BYTE* p = in.Text(sName) && in.Text(sText) ? in.Take(15) : nullptr;
        if (p == nullptr) {
            return FALSE;
        }
        rgbName = ReadUint32LE(p);
        rgbText = ReadUint32LE(p + 4);
        nMarker = ReadInt32LE(p + 8);
        bWindow = p[12];
        bFloat = p[13];
        bAlways = p[14];
        return TRUE;
    }
};

// The fields the two classes of text references share: the references, colours, marker and the
// window and floating flags.
struct SPlainTextRef {
    STRREF strName;
    STRREF strText;
    COLORREF rgbName;
    COLORREF rgbText;
    LONG nMarker;
    BYTE bWindow;
    BYTE bFloat;
    // Five 32-bit numbers and two flag bytes. Get checks nothing itself, so its callers must have
    // taken at least this many bytes.
    static constexpr DWORD SIZE = 22;
    void Put(BYTE* p) const
    {
        WriteUint32LE(p, strName);
        WriteUint32LE(p + 4, strText);
        WriteUint32LE(p + 8, rgbName);
        WriteUint32LE(p + 12, rgbText);
        WriteUint32LE(p + 16, static_cast<DWORD>(nMarker));
        p[20] = bWindow;
        p[21] = bFloat;
    }
    void Get(const BYTE* p)
    {
        strName = ReadUint32LE(p);
        strText = ReadUint32LE(p + 4);
        rgbName = ReadUint32LE(p + 8);
        rgbText = ReadUint32LE(p + 12);
        nMarker = ReadInt32LE(p + 16);
        bWindow = p[20];
        bFloat = p[21];
    }
};

struct SPlainDisplayTextRef {
    static constexpr BYTE SUBTYPE = CMessageDisplayTextRef::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = FALSE;
    static constexpr BOOL READ_REQUIRED = FALSE;
    LONG target;
    SPlainTextRef text;
    BYTE bSound;
    BYTE bAlways;
    // The shared 22 bytes come first and this class's two flags behind them, 24 in all;
    // SPlainDisplayFeedbackRef sends the 22 alone.
    DWORD Size() const { return SPlainTextRef::SIZE + 2; }
    void Put(BYTE* p) const
    {
        text.Put(p);
        p[SPlainTextRef::SIZE] = bSound;
        p[SPlainTextRef::SIZE + 1] = bAlways;
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(SPlainTextRef::SIZE + 2);
        if (p == nullptr) {
            return FALSE;
        }
        text.Get(p);
        bSound = p[SPlainTextRef::SIZE];
        bAlways = p[SPlainTextRef::SIZE + 1];
        return TRUE;
    }
};

struct SPlainDisplayFeedbackRef {
    static constexpr BYTE SUBTYPE = CMessageDisplayFeedbackRef::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = FALSE;
    static constexpr BOOL READ_REQUIRED = FALSE;
    LONG target;
    SPlainTextRef text;
    DWORD Size() const { return SPlainTextRef::SIZE; }
    void Put(BYTE* p) const { text.Put(p); }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(SPlainTextRef::SIZE);
        if (p == nullptr) {
            return FALSE;
        }
        text.Get(p);
        return TRUE;
    }
};

// The door's reference is written whether or not it is reached (the null reference then); the
// caller's too, and a caller the receiver does not know becomes INVALID_INDEX.
struct SPlainOpenDoor {
    static constexpr BYTE SUBTYPE = CMessageOpenDoor::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = FALSE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    LONG caller;
    BOOL bOpen;
    DWORD Size() const { return 9; }
    // RefPutReference answers the position behind the eight bytes it wrote, so index 0 of its
    // result is byte 8 of the fields, where Get looks for the flag.
    void Put(BYTE* p) const { RefPutReference(p, caller)[0] = bOpen ? 1 : 0; }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(9);
        if (p == nullptr) {
            return FALSE;
        }
        if (!CMessageWire::FindLocalId(ReadInt32LE(p), ReadInt32LE(p + 4), caller)) {
            caller = CGameObjectArray::INVALID_INDEX;
        }
        bOpen = p[8];
        return TRUE;
    }
};

struct SPlainDoorStatus {
    static constexpr BYTE SUBTYPE = CMessageDoorStatus::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    BOOL bOpen;
    DWORD dwFlags;
    WORD nTrapped;
    WORD nTrapDetected;
    // One byte for the open state, four for the flags and two for each trap value. The flags begin
    // at the odd offset 1, which is why they go through the byte-order helpers and not through a
    // pointer to DWORD.
    DWORD Size() const { return 9; }
    void Put(BYTE* p) const
    {
        p[0] = bOpen ? 1 : 0;
        WriteUint32LE(p + 1, dwFlags);
        WriteUint16LE(p + 5, nTrapped);
        WriteUint16LE(p + 7, nTrapDetected);
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(9);
        if (p == nullptr) {
            return FALSE;
        }
        bOpen = p[0];
        dwFlags = ReadUint32LE(p + 1);
        nTrapped = ReadUint16LE(p + 5);
        nTrapDetected = ReadUint16LE(p + 7);
        return TRUE;
    }
};

struct SPlainSetVariable {
    static constexpr BYTE SUBTYPE = CMessageSetVariable::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    // The sender needs a reference for its target, but a receiver that does not know the target
    // still accepts the variable, with INVALID_INDEX in its place.
    static constexpr BOOL READ_REQUIRED = FALSE;
    LONG target;
    CString sName;
    CString sScope;
    LONG nValue;
    BYTE nMode;
    // The name comes before the scope on the wire, though the message's constructor takes the
    // scope first. With BN_BELL and GLOBAL uncut the size is 4 + 7 + 6 + 5 = 22: two length words,
    // the texts, the 32-bit value and the mode.
    DWORD Size() const { return 4 + RefVariableLength(sName) + RefVariableLength(sScope) + 5; }
    void Put(BYTE* p) const
    {
        p = RefPutVariableText(RefPutVariableText(p, sName), sScope);
        WriteUint32LE(p, static_cast<DWORD>(nValue));
        p[4] = nMode;
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p
            = RefGetVariableText(in, sName) && RefGetVariableText(in, sScope) ? in.Take(5) : nullptr;
        if (p == nullptr) {
            return FALSE;
        }
        nValue = ReadInt32LE(p);
        nMode = p[4];
        return TRUE;
    }
};

struct SPlainSetAreaValue {
    static constexpr BYTE SUBTYPE = CMessageSetAreaValue::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    // Sent as all 8 bytes, padding included and without a length, unlike the name in
    // SPlainPlaySound, so this body has a fixed size.
    BYTE area[8];
    BYTE nSelector;
    BYTE nValue;
    DWORD Size() const { return 10; }
    void Put(BYTE* p) const
    {
        memcpy(p, area, 8);
        p[8] = nSelector;
        p[9] = nValue;
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(10);
        if (p == nullptr) {
            return FALSE;
        }
        memcpy(area, p, 8);
        nSelector = p[8];
        nValue = p[9];
        return TRUE;
    }
};

// A body of one number of type T (1, 2 or 4 bytes) after the target, that a check may refuse.
template <BYTE S, class T> struct SPlainNumber {
    static constexpr BYTE SUBTYPE = S;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    T nValue;
    DWORD Size() const { return sizeof(T); }
    void Put(BYTE* p) const
    {
        // The width of T selects the branch at compile time, so each instance contains a single
        // write or read. Signed values pass through the unsigned type of the same width and back:
        // a SHORT of -1 is sent as 0xFFFF and read as -1 again.
        if constexpr (sizeof(T) == 1) {
            p[0] = static_cast<BYTE>(nValue);
        } else if constexpr (sizeof(T) == 2) {
            WriteUint16LE(p, static_cast<WORD>(nValue));
        } else {
            WriteUint32LE(p, static_cast<DWORD>(nValue));
        }
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(sizeof(T));
        if (p == nullptr) {
            return FALSE;
        }
        if constexpr (sizeof(T) == 1) {
            nValue = static_cast<T>(p[0]);
        } else if constexpr (sizeof(T) == 2) {
            nValue = static_cast<T>(ReadUint16LE(p));
        } else {
            nValue = static_cast<T>(ReadUint32LE(p));
        }
        return TRUE;
    }
};

using SPlainSetSequence = SPlainNumber<CMessageSetSequence::SUBTYPE, BYTE>;
using SPlainChangeAnimation = SPlainNumber<CMessageChangeAnimation::SUBTYPE, WORD>;
using SPlainSetObjectEnabled = SPlainNumber<CMessageSetObjectEnabled::SUBTYPE, LONG>;

// A facing outside 0 to 15 is refused.
struct SPlainSetDirection : SPlainNumber<CMessageSetDirection::SUBTYPE, SHORT> {
    // Hides the base's Get without being virtual. RefRoundTrip is a template over the concrete
    // type and so calls this one; passed as its base type, the form would lose the range check.
    // The value is stored before it is tested, so it means nothing after FALSE.
    BOOL Get(SRefReader& in)
    {
        return SPlainNumber::Get(in) && nValue >= 0 && nValue < CMessageSetDirection::NUM_DIRECTIONS;
    }
};

// A body of the target reference alone.
template <BYTE S> struct SPlainTargetOnly {
    static constexpr BYTE SUBTYPE = S;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    // No fields follow the target, so the body is the 8-byte reference alone. Reading always
    // succeeds here, and RefRoundTrip still refuses a body with extra bytes.
    DWORD Size() const { return 0; }
    void Put(BYTE*) const { }
    BOOL Get(SRefReader&) { return TRUE; }
};

struct SPlainSetColors {
    static constexpr BYTE SUBTYPE = CMessageSetColors::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    BYTE aColors[CMessageSetColors::COLOR_COUNT];
    BYTE bApply;
    DWORD Size() const { return CMessageSetColors::COLOR_COUNT + 1; }
    void Put(BYTE* p) const
    {
        memcpy(p, aColors, CMessageSetColors::COLOR_COUNT);
        p[CMessageSetColors::COLOR_COUNT] = bApply;
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(CMessageSetColors::COLOR_COUNT + 1);
        if (p == nullptr) {
            return FALSE;
        }
        memcpy(aColors, p, CMessageSetColors::COLOR_COUNT);
        bApply = p[CMessageSetColors::COLOR_COUNT];
        return TRUE;
    }
};

struct SPlainSetPortraitState {
    static constexpr BYTE SUBTYPE = CMessageSetPortraitState::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    BYTE nKind;
    BYTE nValue;
    DWORD Size() const { return 2; }
    void Put(BYTE* p) const
    {
        p[0] = nKind;
        p[1] = nValue;
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(2);
        // The kind is checked against KIND_COUNT before anything is stored; the value is taken as
        // it comes.
        if (p == nullptr || p[0] >= CMessageSetPortraitState::KIND_COUNT) {
            return FALSE;
        }
        nKind = p[0];
        nValue = p[1];
        return TRUE;
    }
};

struct SPlainFacePoint {
    static constexpr BYTE SUBTYPE = CMessageFacePoint::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    CPoint point;
    DWORD Size() const { return 8; }
    void Put(BYTE* p) const
    {
        WriteUint32LE(p, static_cast<DWORD>(point.x));
        WriteUint32LE(p + 4, static_cast<DWORD>(point.y));
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* p = in.Take(8);
        if (p == nullptr) {
            return FALSE;
        }
        point.x = ReadInt32LE(p);
        point.y = ReadInt32LE(p + 4);
        return TRUE;
    }
};

struct SPlainSetTrigger {
    static constexpr BYTE SUBTYPE = CMessageSetTrigger::SUBTYPE;
    static constexpr BOOL WRITE_REQUIRED = TRUE;
    static constexpr BOOL READ_REQUIRED = TRUE;
    LONG target;
    SHORT nTrigger;
    LONG nSpecific;
    CAIObjectType cause;
    LONG nFlags;
    LONG nSpecific2;
    LONG nSpecific3;
    CString sString1;
    CString sString2;
    DWORD Size() const
    {
        // The parts are 6 bytes for the trigger and its first number, the cause, 12 bytes for
        // three more numbers, 4 for the two text lengths, and the texts. The cause carries a name,
        // so its size must be asked for rather than assumed.
        return 6 + CMessageWire::ObjectTypeSize(cause) + 12 + 4 + std::min(sString1.GetLength(), 0x7FFF)
            + std::min(sString2.GetLength(), 0x7FFF);
    }
    void Put(BYTE* p) const
    {
        WriteUint16LE(p, static_cast<WORD>(nTrigger));
        WriteUint32LE(p + 2, static_cast<DWORD>(nSpecific));
        p = RefPutObjectType(p + 6, cause);
        WriteUint32LE(p, static_cast<DWORD>(nFlags));
        WriteUint32LE(p + 4, static_cast<DWORD>(nSpecific2));
        WriteUint32LE(p + 8, static_cast<DWORD>(nSpecific3));
        RefPutText(RefPutText(p + 12, sString1), sString2);
    }
    BOOL Get(SRefReader& in)
    {
        const BYTE* pHead = in.Take(6);
        // pHead points into the packet, which does not change while it is read, so it can still be
        // used after the cursor has moved on. The numbers are stored only when the texts too have
        // been read.
        const BYTE* p = pHead != nullptr && in.ObjectType(cause) ? in.Take(12) : nullptr;
        if (p == nullptr || !in.Text(sString1) || !in.Text(sString2)) {
            return FALSE;
        }
        nTrigger = ReadInt16LE(pHead);
        nSpecific = ReadInt32LE(pHead + 2);
        nFlags = ReadInt32LE(p);
        nSpecific2 = ReadInt32LE(p + 4);
        nSpecific3 = ReadInt32LE(p + 8);
        return TRUE;
    }
};

// The reference's round trip of one body: the target's reference looked up in the object table,
// the fields written by pointer into a buffer of the exact size and put behind the header, then
// read back by pointer into a fresh plain form (the target mapped through the remote object
// table, nothing left over). FALSE when the sender sends nothing or the receiver drops the body.
template <class T> BOOL RefRoundTrip(const T& sent, std::vector<BYTE>& packet)
{
    LONG nPlayer;
    LONG nObject;
    // The lookup stands first in the condition because it must run in either case: it fills the
    // two numbers that are written below, also for the forms that may be sent without a reachable
    // target.
    if (!CMessageWire::GetReference(sent.target, nPlayer, nObject) && T::WRITE_REQUIRED) {
        return FALSE;
    }
    const DWORD nSize = CMessageWire::REFERENCE_SIZE + sent.Size();
    BYTE* pBody = new BYTE[nSize];
    WriteUint32LE(pBody, static_cast<DWORD>(nPlayer));
    WriteUint32LE(pBody + 4, static_cast<DWORD>(nObject));
    // Put receives exactly Size() bytes behind the reference and checks no bounds, so Size and Put
    // of each form must agree.
    sent.Put(pBody + CMessageWire::REFERENCE_SIZE);
    packet.resize(CMessage::HEADER_LENGTH);
    packet[2] = T::SUBTYPE;
    packet.insert(packet.end(), pBody, pBody + nSize);
    delete[] pBody;

    // Value-initialised, so texts begin empty and arrays zeroed; the readers depend on both when a
    // text is empty or a name is short.
    T received {};
    SRefReader in { packet.data() + CMessage::HEADER_LENGTH, packet.data() + packet.size() };
    const BYTE* pTarget = in.Take(CMessageWire::REFERENCE_SIZE);
    if (pTarget == nullptr) {
        return FALSE;
    }
    if (!CMessageWire::FindLocalId(ReadInt32LE(pTarget), ReadInt32LE(pTarget + 4), received.target)) {
        // For the forms that do not require it, an unknown target is no refusal: reading goes on
        // with INVALID_INDEX as the target.
        if (T::READ_REQUIRED) {
            return FALSE;
        }
        received.target = CGameObjectArray::INVALID_INDEX;
    }
    const BOOL bRead = received.Get(in) && in.p == in.pEnd;
    benchmark::DoNotOptimize(received);
    return bRead;
}

// One pass over the mix done plainly, in the engine's order: each plain form filled from the same
// values, sent and read back. With pPackets, each packet is kept there.
BOOL RefMixPass(
    LONG id, const SMixValues& v, std::vector<BYTE>& packet, std::vector<std::vector<BYTE>>* pPackets)
{
    // Stores a copy of the packet that the round trip has just left in the shared vector, then
    // passes the result on. The chain below therefore stops at the first refusal and keeps nothing
    // for it.
    const auto keep = [&](BOOL bRead) {
        if (bRead && pPackets != nullptr) {
            pPackets->push_back(packet);
        }
        return bRead;
    };
    SPlainPlaySound sound { id, {}, 14, 0 };
    memcpy(sound.sound, v.sound.GetBuffer(), CMessageWire::RESREF_LENGTH);
    // The selector 1 comes before the value 40 here, following the order of the fields on the
    // wire, while the message's constructor is given 40 first.
    SPlainSetAreaValue area { id, {}, 1, 40 };
    memcpy(area.area, v.area.GetBuffer(), CMessageWire::RESREF_LENGTH);
    SPlainSetColors colors { id, {}, 1 };
    memcpy(colors.aColors, v.aColors, CMessageSetColors::COLOR_COUNT);
    SPlainSetDirection direction;
    direction.target = id;
    direction.nValue = 11;
    const CAITrigger& t = v.trigger;
    // The operands of && run strictly in order, which makes this chain the same sequence as the
    // cases 0 to 19 of MakeMixMessage. Forms with an array to copy are prepared above, since their
    // initialisers cannot take one.
    return keep(RefRoundTrip(sound, packet))
        && keep(RefRoundTrip(SPlainPlaySoundSet { id, 23, TRUE, FALSE }, packet))
        && keep(RefRoundTrip(SPlainPlaySoundSetLine { id, 31, 1 }, packet))
        && keep(
            RefRoundTrip(SPlainDisplayText { id, v.sName, v.sText, 0xBED7EB, 0xFFFFFF, -1, 0, 0, 0 }, packet))
        && keep(RefRoundTrip(
            SPlainDisplayTextRef { id, { 1021, 1022, 0xBED7EB, 0xFFFFFF, -1, 0, 0 }, 1, 0 }, packet))
        && keep(RefRoundTrip(
            SPlainDisplayFeedbackRef { id, { static_cast<STRREF>(-2), 1023, 0xBED7EB, 0xD7D7BE, -1, 0, 0 } },
            packet))
        && keep(RefRoundTrip(SPlainOpenDoor { id, id, TRUE }, packet))
        && keep(RefRoundTrip(SPlainDoorStatus { id, TRUE, 0x88, 1, 0 }, packet))
        && keep(RefRoundTrip(SPlainSetVariable { id, v.sVariable, v.sScope, 7, 0 }, packet))
        && keep(RefRoundTrip(area, packet)) && keep(RefRoundTrip(SPlainSetSequence { id, 7 }, packet))
        && keep(RefRoundTrip(colors, packet))
        && keep(RefRoundTrip(SPlainTargetOnly<CMessageResetColors::SUBTYPE> { id }, packet))
        && keep(RefRoundTrip(SPlainSetPortraitState { id, 5, 1 }, packet))
        && keep(RefRoundTrip(SPlainChangeAnimation { id, 0x6100 }, packet))
        && keep(RefRoundTrip(direction, packet))
        && keep(RefRoundTrip(SPlainTargetOnly<CMessageStopMoving::SUBTYPE> { id }, packet))
        && keep(RefRoundTrip(SPlainFacePoint { id, v.point }, packet))
        && keep(RefRoundTrip(SPlainSetTrigger { id, t.m_triggerID, t.m_specificID, t.m_triggerCause,
                                 t.m_flags, t.m_specificID2, t.m_specificID3, t.m_string1, t.m_string2 },
            packet))
        && keep(RefRoundTrip(SPlainSetObjectEnabled { id, 1 }, packet));
}

void BM_MessageMixReference(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    const SMixValues values(pBench->SenderId());
    std::vector<BYTE> packet { CMessage::PACKET_MARK, CMessage::MSG_TYPE_GAME, 0 };
    // Once, outside the timing: the reference writes the engine's bytes for every message.
    std::vector<std::vector<BYTE>> aEngine;
    std::vector<std::vector<BYTE>> aReference;
    // Both passes use the same packet vector, which works because keep and EngineMixPass store
    // copies. The engine's pass comes first; if it is refused the reference is not tried.
    if (!EngineMixPass(pBench->SenderId(), values, packet, &aEngine)
        || !RefMixPass(pBench->SenderId(), values, packet, &aReference)) {
        state.SkipWithError("a body was refused");
        return;
    }
    // Compares the number of packets, their order and each byte. Unlike the action and equipment
    // references, this one stops before any timing when the bytes differ.
    if (aEngine != aReference) {
        state.SkipWithError("the reference wrote other bytes than the messages");
        return;
    }
    for (auto _ : state) {
        if (!RefMixPass(pBench->SenderId(), values, packet, nullptr)) {
            state.SkipWithError("a body was refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * MIX_COUNT);
}

// Answers the pairs (measured, reference) whose ratios are reported. The names are matched as
// text, so each must be spelled exactly as in its registration. The action benchmark appears in
// two pairs, once against the plain version and once against the bare copy.
std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_CopyBodyLowerBound", BM_CopyBodyLowerBound);
    benchmark::RegisterBenchmark("BM_AddActionReference", BM_AddActionReference);
    benchmark::RegisterBenchmark("BM_AddActionMarshalUnmarshal", BM_AddActionMarshalUnmarshal);
    ratios.emplace_back("BM_AddActionMarshalUnmarshal", "BM_AddActionReference");
    ratios.emplace_back("BM_AddActionMarshalUnmarshal", "BM_CopyBodyLowerBound");
    // These two use the crowd and stand between benchmarks that use the two-creature bed, so in
    // registration order the first bed is dropped here and built again for the equipment. Grouping
    // by bed keeps such rebuilding to a minimum.
    benchmark::RegisterBenchmark("BM_SpriteUpdateReference", BM_SpriteUpdateReference);
    benchmark::RegisterBenchmark("BM_SpriteUpdateMarshal", BM_SpriteUpdateMarshal);
    ratios.emplace_back("BM_SpriteUpdateMarshal", "BM_SpriteUpdateReference");
    benchmark::RegisterBenchmark("BM_SetEquipmentReference", BM_SetEquipmentReference);
    benchmark::RegisterBenchmark("BM_SetEquipmentMarshalUnmarshalRun", BM_SetEquipmentMarshalUnmarshalRun);
    ratios.emplace_back("BM_SetEquipmentMarshalUnmarshalRun", "BM_SetEquipmentReference");
    benchmark::RegisterBenchmark("BM_MessageMixReference", BM_MessageMixReference);
    benchmark::RegisterBenchmark("BM_MessageMixMarshalUnmarshal", BM_MessageMixMarshalUnmarshal);
    ratios.emplace_back("BM_MessageMixMarshalUnmarshal", "BM_MessageMixReference");
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before any bed is built. The last argument of 0 leaves a value alone that the
    // environment already has, so another driver can still be chosen from outside.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    // The beds are destroyed here, before main returns, instead of during the destruction of
    // static objects, whose order across source files is not fixed. At most one of the two
    // pointers still holds a bed.
    g_pMessagesBench.reset();
    g_pCrowdBench.reset();
    return nResult;
}
