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
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "CGameSpriteEquipment.h"
#include "CItem.h"
#include "CMessage.h"
#include "CMessageAddAction.h"
#include "CMessageSpriteUpdate.h"
#include "CMessageSetEquipment.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "stream/ByteOrder.h"
#include "win32/Random.h"

namespace {

constexpr LONG BENCH_PLAYER = 7;

class CMessagesBench {
public:
    CMessagesBench()
    {
        m_bed.Set().Record("BNEQUIP", "ITM", ItemPresets::Bytes(ItemPresets::Item("BNEQUIP")));
        m_bed.Build();
        m_pSender = m_bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        m_pReceiver = m_bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        if (m_pSender == nullptr || m_pReceiver == nullptr) {
            return;
        }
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

std::unique_ptr<CMessagesBench> g_pMessagesBench;

CMessagesBench* Bench(benchmark::State& state)
{
    if (!g_pMessagesBench) {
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
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    message.MarshalMessage(&pData, &nSize);
    std::vector<BYTE> packet { CMessage::PACKET_MARK, CMessage::MSG_TYPE_GAME, message.GetMsgSubType() };
    packet.insert(packet.end(), pData, pData + nSize);
    delete[] pData;
    return packet;
}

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
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

// The reference's writer: the action's body at p, which has room for all of it.
BYTE* RefPutText(BYTE* p, const CString& sText)
{
    const int n = std::min(sText.GetLength(), 0x7FFF);
    WriteUint16LE(p, static_cast<WORD>(n));
    memcpy(p + 2, static_cast<const char*>(sText), static_cast<size_t>(n));
    return p + 2 + n;
}

BYTE* RefPutReference(BYTE* p, LONG id)
{
    LONG nPlayer;
    LONG nObject;
    CMessageWire::GetReference(id, nPlayer, nObject);
    WriteUint32LE(p, static_cast<DWORD>(nPlayer));
    WriteUint32LE(p + 4, static_cast<DWORD>(nObject));
    return p + 8;
}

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
    if (!CMessageWire::GetReference(target, nPlayer, nObject)) {
        nSize = 0;
        return nullptr;
    }
    nSize = 8 + CMessageWire::ActionSize(action);
    BYTE* pBody = new BYTE[nSize];
    BYTE* p = pBody;
    WriteUint32LE(p, static_cast<DWORD>(nPlayer));
    WriteUint32LE(p + 4, static_cast<DWORD>(nObject));
    WriteUint16LE(p + 8, static_cast<WORD>(action.m_actionID));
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
    const BYTE* pEnd;
    const BYTE* Take(size_t n)
    {
        if (static_cast<size_t>(pEnd - p) < n) {
            return nullptr;
        }
        const BYTE* pAt = p;
        p += n;
        return pAt;
    }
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
        if (n > 0) {
            sText = CString(reinterpret_cast<const char*>(pText), n);
        }
        return TRUE;
    }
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
    if (nSize < CMessage::HEADER_LENGTH) {
        return FALSE;
    }
    SRefReader in { pData + CMessage::HEADER_LENGTH, pData + nSize };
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
    return in.p == in.pEnd;
}

void BM_AddActionReference(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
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
    const size_t nSize = packet.size() - CMessage::HEADER_LENGTH;
    std::vector<BYTE> out(nSize);
    for (auto _ : state) {
        BYTE* pData = new BYTE[nSize];
        memcpy(pData, packet.data() + CMessage::HEADER_LENGTH, nSize);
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
        m_bed.Build();
        for (int n = 0; n < CROWD; n++) {
            CGameSprite* p = m_bed.AddCreature(
                CreatureTestBed::Creature(0x5100), CPoint(40 + (n % 10) * 56, 40 + (n / 10) * 100));
            if (p == nullptr) {
                return;
            }
            p->m_remotePlayerId = BENCH_PLAYER;
            p->m_remoteObjectId = 2000 + n;
            p->m_lstPortraitIcons = { 3 };
            if (n % 4 == 0) {
                p->ClearPath();
                p->m_pPath = new DWORD[WALK_NODES];
                for (SHORT i = 0; i < WALK_NODES; i++) {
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
            p->m_baseStats.m_hitPoints = static_cast<SHORT>(5 + (nPass & 1));
            if (p->m_pPath != nullptr) {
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
    std::srand(5);
    int nPass = 0;
    int64_t nBytes = 0;
    for (auto _ : state) {
        pBench->Step(nPass++);
        for (CGameSprite* p : pBench->Crowd()) {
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
    std::vector<DWORD> aPath;
    SHORT nIndex = 0;
    CPoint dest;
    BYTE nSpeed = 0;
    SHORT nSequence = 0;
    CPoint pos;
    SHORT nDirection = 0;
    DWORD dwState = 0;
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
    const SHORT nPath = s.m_pPath != nullptr && s.GetArea() != nullptr ? s.m_nPath : 0;
    const DWORD* pPath = s.m_pPath;
    const BYTE nSpeed = s.GetMovementRate();
    const SHORT aStats[7] = { s.m_baseStats.m_hitPoints, stats.m_nMaxHitPoints, stats.m_nArmorClass,
        stats.m_nACModifier1, stats.m_nACModifier2, stats.m_nACModifier3, stats.m_nACModifier4 };
    const BYTE aAllegiance[5] = { s.m_typeAI.m_ea, s.m_typeAIOriginal.m_ea, static_cast<BYTE>(s.m_bMoraleBroken),
        s.m_typeAI.m_general, s.m_typeAIOriginal.m_general };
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

    WORD w = (static_cast<LONG>(std::rand()) * 20) >> 15 == 0 ? 0xFFFF : 0;
    if (last.aPath.size() != static_cast<size_t>(nPath) || !std::equal(pPath, pPath + nPath, last.aPath.begin())
        || last.dest != s.m_posDest || last.nSpeed != nSpeed) {
        w |= CMessageSpriteUpdate::GROUPS_WALK;
    }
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
    if (memcmp(last.aStats, aStats, 4) != 0) {
        w |= CMessageSpriteUpdate::GROUP_HIT_POINTS;
    }
    if (memcmp(last.aStats + 2, aStats + 2, 10) != 0) {
        w |= CMessageSpriteUpdate::GROUP_STATISTICS;
    }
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
        if (last.aCondition[6] != aCondition[6]) {
            w |= CMessageSpriteUpdate::GROUPS_WALK;
        }
    }
    if (w != 0 || last.sArea != szArea) {
        w |= CMessageSpriteUpdate::GROUP_AREA;
    }
    if (w == 0) {
        return 0;
    }
    const size_t nAt = out.size();
    out.resize(nAt + 72 + 4 * static_cast<size_t>(nPath) + 4 * icons.size() + k);
    BYTE* p = out.data() + nAt;
    WriteUint32LE(p, static_cast<DWORD>(s.m_remotePlayerId));
    WriteUint32LE(p + 4, static_cast<DWORD>(s.m_remoteObjectId));
    WriteUint16LE(p + 8, w);
    p += 10;
    if ((w & CMessageSpriteUpdate::GROUP_PATH) != 0) {
        WriteUint16LE(p, static_cast<WORD>(nPath));
        p += 2;
        for (SHORT n = 0; n < nPath; n++, p += 4) {
            WriteUint32LE(p, pPath[n]);
        }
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
        p[0] = static_cast<BYTE>(k);
        memcpy(p + 1, szArea, k);
        p += 1 + k;
        last.sArea = szArea;
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return out.size() - nAt;
}

void BM_SpriteUpdateReference(benchmark::State& state)
{
    CCrowdBench* pBench = Crowd(state);
    if (pBench == nullptr) {
        return;
    }
    std::vector<SPlainLastSent> aLast(pBench->Crowd().size());
    std::vector<BYTE> out;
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
void BM_SetEquipmentMarshalUnmarshalRun(benchmark::State& state)
{
    CMessagesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    pBench->Equip();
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
        if (!received.UnmarshalMessage(packet.data(), static_cast<DWORD>(packet.size())) || !received.Run()) {
            state.SkipWithError("the body was refused or did not run");
            break;
        }
        pBench->Game().DestroyDisposableItems();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(packet.size()));
}

// The equipment body of the creature, by pointer.
BYTE* RefMarshalEquipment(CGameSprite& sprite, DWORD& nSize)
{
    CItem** aItems = sprite.m_equipment.m_items;
    nSize = CMessageWire::REFERENCE_SIZE + 5;
    SHORT nCount = 0;
    for (int n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
        if (aItems[n] != nullptr) {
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
        while (nLength < 8 && name.GetBuffer()[nLength] != 0) {
            nLength++;
        }
        p[2] = nLength;
        memcpy(p + 3, name.GetBuffer(), nLength);
        p += 3 + nLength;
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
    LONG id = -1;
    if (!CMessageWire::FindLocalId(ReadInt32LE(p), ReadInt32LE(p + 4), id)) {
        return FALSE;
    }
    const SHORT nCount = static_cast<SHORT>(ReadUint16LE(p + 8));
    if (nCount < 0 || nCount > CGameSpriteEquipment::NUM_SLOTS || p[10] >= CGameSpriteEquipment::NUM_SLOTS) {
        return FALSE;
    }
    p += 13;
    LONG nLast = -1;
    for (SHORT n = 0; n < nCount; n++) {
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
        aBuilt[nSlot] = new CItem(record);
        const CItem* pOwn = receiver.m_equipment.m_items[nSlot];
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
    CItem* aBuilt[CGameSpriteEquipment::NUM_SLOTS] = {};
    for (auto _ : state) {
        DWORD nSize = 0;
        BYTE* pData = RefMarshalEquipment(pBench->Sender(), nSize);
        packet.resize(CMessage::HEADER_LENGTH);
        packet.insert(packet.end(), pData, pData + nSize);
        delete[] pData;
        const BOOL bRead = RefUnmarshalEquipment(
            packet.data(), static_cast<DWORD>(packet.size()), pBench->Receiver(), aBuilt);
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

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_CopyBodyLowerBound", BM_CopyBodyLowerBound);
    benchmark::RegisterBenchmark("BM_AddActionReference", BM_AddActionReference);
    benchmark::RegisterBenchmark("BM_AddActionMarshalUnmarshal", BM_AddActionMarshalUnmarshal);
    ratios.emplace_back("BM_AddActionMarshalUnmarshal", "BM_AddActionReference");
    ratios.emplace_back("BM_AddActionMarshalUnmarshal", "BM_CopyBodyLowerBound");
    benchmark::RegisterBenchmark("BM_SpriteUpdateReference", BM_SpriteUpdateReference);
    benchmark::RegisterBenchmark("BM_SpriteUpdateMarshal", BM_SpriteUpdateMarshal);
    ratios.emplace_back("BM_SpriteUpdateMarshal", "BM_SpriteUpdateReference");
    benchmark::RegisterBenchmark("BM_SetEquipmentReference", BM_SetEquipmentReference);
    benchmark::RegisterBenchmark("BM_SetEquipmentMarshalUnmarshalRun", BM_SetEquipmentMarshalUnmarshalRun);
    ratios.emplace_back("BM_SetEquipmentMarshalUnmarshalRun", "BM_SetEquipmentReference");
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_pMessagesBench.reset();
    g_pCrowdBench.reset();
    return nResult;
}
