// Fuzzes the object announcements of a peer. The first input byte picks the path:
// - 0: the rest is the payload of a container announcement, built into the loaded fixture area
//   ZZFUZZ by CGameContainer::CreateFromAnnouncement (which refuses a size other than 197 + name +
//   4 x vertices + 20 x items and a name above 8 bytes). A container it builds is announced again
//   (MarshalObject), that payload builds a second container, whose own payload must be the same
//   bytes; both are pointed at.
// - any other: the rest (after a byte giving the sender's slot, -1..5) is the body of an 'O','A'
//   dispatched on a client (odd) or the host (even): containers, creatures from their CRE (the
//   stand-in CRE when the key table lacks it) and copies of mapped creatures. A built object is
//   mapped under the announced ids, and a copy of a built creature announced after it is named
//   "COPY".
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer); the creating flag is clear afterwards. The
// objects and the area are deleted before the next input.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: announcements of
// a chest with an outline and items, of an empty pile, a few damaged ones, and creature
// announcements (a known CRE, an unknown one, a copy).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CGameContainer.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CreBuilder.h"
#include "CMessageHandler.h"
#include "FuzzAreaSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"

namespace {

// An announcement payload: name length, name, vertex count, item count, the 192-byte record, the
// vertices and the 20-byte item records.
std::vector<BYTE> Payload(
    const std::string& sArea, const std::vector<CPoint16>& aVertices, WORD nItems, WORD nType)
{
    std::vector<BYTE> a(1 + sArea.size() + 4 + 192 + 4 * aVertices.size() + 20 * static_cast<size_t>(nItems));
    BYTE* p = a.data();
    p[0] = static_cast<BYTE>(sArea.size());
    memcpy(p + 1, sArea.data(), sArea.size());
    p += 1 + sArea.size();
    WriteUint16LE(p, static_cast<WORD>(aVertices.size()));
    WriteUint16LE(p + 2, nItems);
    BYTE* pRecord = p + 4;
    memcpy(pRecord, "Chest", 5);
    WriteUint16LE(pRecord + 0x20, 120);
    WriteUint16LE(pRecord + 0x22, 90);
    WriteUint16LE(pRecord + 0x24, nType);
    WriteUint16LE(pRecord + 0x38, 100);
    WriteUint16LE(pRecord + 0x3A, 80);
    WriteUint16LE(pRecord + 0x3C, 140);
    WriteUint16LE(pRecord + 0x3E, 100);
    BYTE* q = pRecord + 192;
    for (const CPoint16& v : aVertices) {
        WriteUint16LE(q, v.x);
        WriteUint16LE(q + 2, v.y);
        q += 4;
    }
    for (WORD i = 0; i < nItems; i++) {
        memcpy(q, "ZZITEM", 6);
        WriteUint16LE(q + 0x0A, 1);
        q += 20;
    }
    return a;
}

constexpr DWORD ID_HOST = 10;
constexpr DWORD ID_ANA = 20;
constexpr DWORD ID_BOB = 30;

std::vector<BYTE> Prefixed(std::vector<BYTE> prefix, const std::vector<BYTE>& rest)
{
    prefix.insert(prefix.end(), rest.begin(), rest.end());
    return prefix;
}

void PutDword(std::vector<BYTE>& v, DWORD n)
{
    for (int i = 0; i < 4; i++) {
        v.push_back(static_cast<BYTE>(n >> (8 * i)));
    }
}

// The body of an 'O','A' (no header).
std::vector<BYTE> Announcement(DWORD idPlayer, DWORD idObject, BYTE nKind, const std::vector<BYTE>& data)
{
    std::vector<BYTE> m;
    PutDword(m, idPlayer);
    PutDword(m, idObject);
    m.push_back(nKind);
    PutDword(m, static_cast<DWORD>(data.size()));
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

// A creature's data in the fixture area; an empty name makes a copy of (object, player).
std::vector<BYTE> Creature(const std::string& sCre, LONG x, LONG y, DWORD idCopyObject = 0, DWORD idCopyPlayer = 0)
{
    std::vector<BYTE> d;
    if (sCre.empty()) {
        d.push_back(255);
        PutDword(d, idCopyObject);
        PutDword(d, idCopyPlayer);
    } else {
        d.push_back(static_cast<BYTE>(sCre.size()));
        d.insert(d.end(), sCre.begin(), sCre.end());
    }
    const std::string sArea(FuzzAreaName());
    d.push_back(static_cast<BYTE>(sArea.size()));
    d.insert(d.end(), sArea.begin(), sArea.end());
    PutDword(d, static_cast<DWORD>(x));
    PutDword(d, static_cast<DWORD>(y));
    d.push_back(128);
    return d;
}

// The session of the announcement path: host (this machine in slot 0) or client (Ana in slot 1);
// Bob in slot 2.
CSessionNetworkDouble& Session(BOOL bHost)
{
    static CSessionNetworkDouble* s_pNet = new CSessionNetworkDouble();
    *s_pNet = CSessionNetworkDouble();
    if (bHost) {
        s_pNet->Host(ID_HOST, "Host");
        s_pNet->SetPlayer(1, ID_ANA, "Ana");
    } else {
        s_pNet->Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
    }
    s_pNet->SetPlayer(2, ID_BOB, "Bob");
    s_pNet->Install();
    return *s_pNet;
}

// Dispatches the 'O','A' body from the slot; a built object is mapped under the announced ids.
void Dispatch(INT nSlot, const BYTE* pBody, size_t nBody)
{
    std::vector<BYTE> message { 0xFF, 'O', 'A' };
    message.insert(message.end(), pBody, pBody + nBody);
    CTavrelMessage& layer = g_pTavrelTessel->m_cTavrelMessage;
    const BOOL bBuilt = layer.DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
    FuzzCheck(!layer.m_bCreatingRemoteObject);
    if (!bBuilt || nBody < 8) {
        return;
    }
    const LONG idPlayer = static_cast<LONG>(pBody[0] | (pBody[1] << 8) | (pBody[2] << 16) | (static_cast<DWORD>(pBody[3]) << 24));
    const LONG idObject = static_cast<LONG>(pBody[4] | (pBody[5] << 8) | (pBody[6] << 16) | (static_cast<DWORD>(pBody[7]) << 24));
    LONG idLocal = -1;
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    FuzzCheck(pGame->m_cRemoteObjectArray.Find(idPlayer, idObject, &idLocal));
    // A copy of it, announced by the same player.
    if (static_cast<DWORD>(idPlayer) == ID_BOB && nSlot == 2 && idObject != 0x7FFFFFFF) {
        const std::vector<BYTE> copy
            = Announcement(ID_BOB, 0x7FFFFFFF, 0x31, Creature("", 320, 240, static_cast<DWORD>(idObject), ID_BOB));
        std::vector<BYTE> m { 0xFF, 'O', 'A' };
        m.insert(m.end(), copy.begin(), copy.end());
        layer.DispatchMessage(nSlot, m.data(), static_cast<DWORD>(m.size()));
        FuzzCheck(!layer.m_bCreatingRemoteObject);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const std::vector<CPoint16> aOutline
        = { { 100, 80 }, { 140, 80 }, { 140, 100 }, { 120, 100 }, { 100, 100 } };
    WriteFuzzSeed(sCorpus, "chest", Prefixed({ 0 }, Payload(FuzzAreaName(), aOutline, 2, 2)));
    WriteFuzzSeed(sCorpus, "pile", Prefixed({ 0 }, Payload(FuzzAreaName(), {}, 0, 4)));
    std::vector<BYTE> aLongName = Payload("ZZFUZZAREA", aOutline, 1, 2);
    WriteFuzzSeed(sCorpus, "long-name", Prefixed({ 0 }, aLongName));
    std::vector<BYTE> aShort = Payload(FuzzAreaName(), aOutline, 2, 2);
    aShort.pop_back();
    WriteFuzzSeed(sCorpus, "short", Prefixed({ 0 }, aShort));
    std::vector<BYTE> aCounts = Payload(FuzzAreaName(), aOutline, 2, 2);
    WriteUint16LE(aCounts.data() + 1 + 6, 0xFFFF);
    WriteFuzzSeed(sCorpus, "vertex-count", Prefixed({ 0 }, aCounts));
    // Announcements of Bob (slot 2 + 1 for the sender byte) on a client.
    WriteFuzzSeed(sCorpus, "creature", Prefixed({ 1, 3 }, Announcement(ID_BOB, 5, 0x31, Creature("ZZMOTH", 0, 0))));
    WriteFuzzSeed(
        sCorpus, "creature-unknown", Prefixed({ 1, 3 }, Announcement(ID_BOB, 6, 0x31, Creature("ZZNONE", 0, 0))));
    WriteFuzzSeed(sCorpus, "creature-host", Prefixed({ 2, 3 }, Announcement(ID_BOB, 7, 0x31, Creature("ZZMOTH", 320, 240))));
    WriteFuzzSeed(sCorpus, "container-message",
        Prefixed({ 1, 3 }, Announcement(ID_BOB, 8, 0x11, Payload(FuzzAreaName(), aOutline, 1, 2))));
}

// Points at the container, gives it its cursor and draws nothing (no video mode): the pointer
// code must take any state the announcement gave.
void Touch(CGameContainer& c)
{
    c.IsOver(c.GetPos());
    c.SetCursor(0);
}

} // namespace

FUZZ_SEEDS_FROM(AddSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    if (nSize < 1) {
        return 0;
    }
    FuzzAreaSet({ { "ZZMOTH.CRE", CreBuilder().ScriptName("Moth").Bytes() },
        { "DIALOGMO.CRE", CreBuilder().ScriptName("Stand").Bytes() } });
    ARE_DESC desc;
    desc.header.sWED = FuzzAreaName();
    CGameArea* pArea = FuzzLoadArea(0, FuzzAreaRecord(desc));
    FuzzCheck(pArea != nullptr);
    if (pData[0] != 0) {
        if (nSize >= 2) {
            Session((pData[0] & 1) == 0);
            Dispatch(static_cast<INT>(pData[1] % 7) - 1, pData + 2, nSize - 2);
            g_pTavrelTessel->m_cTavrelMessage.SetNetworkPort(nullptr);
        }
    } else if (CGameContainer* pFirst
        = CGameContainer::CreateFromAnnouncement(pData + 1, static_cast<DWORD>(nSize - 1))) {
        Touch(*pFirst);
        const std::vector<BYTE> aFirst = pFirst->MarshalObject();
        CGameContainer* pSecond
            = CGameContainer::CreateFromAnnouncement(aFirst.data(), static_cast<DWORD>(aFirst.size()));
        FuzzCheck(pSecond != nullptr);
        Touch(*pSecond);
        FuzzCheck(pSecond->MarshalObject() == aFirst);
    }
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    FuzzUnloadArea(0);
    g_pTavrelTessel->GetObjectGame()->m_cRemoteObjectArray.Clean();
    return 0;
}
