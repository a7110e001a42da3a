// Fuzzes the remote object table's two packet readers: the input's first byte chooses the machine
// (bit 0: the host, else a client) and the reader (bit 1: deletions, else control changes); the
// rest is the whole packet, its 3-byte game packet header included. Before the packet the fixture
// area ZZFUZZ is loaded with a container and two regions, its objects are mapped under a peer's
// player id and under the load's placeholder, and a session is open. UnmarshalControlChanges
// refuses a packet with more than 6 areas, a name above 8 bytes or a length that does not add up;
// UnmarshalDeletions a count that does not fit. On the host the queued changes are packed again.
//
// Checked on every input: nothing crashes, hangs, reads or writes out of bounds or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer); a refused packet changes no mapping. The
// mappings, queues, objects and area are cleared before the next input.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a control change of
// a mapped object, one through the placeholder, a deletion, and a few refused packets.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CGameRemoteObjectArray.h"
#include "CMessageHandler.h"
#include "FuzzAreaSet.h"
#include "FuzzSeeds.h"
#include "stream/ByteOrder.h"

namespace {

constexpr LONG PEER = 5;
constexpr LONG PLACEHOLDER = -3;

class CPacket {
public:
    CPacket& Byte(BYTE n)
    {
        m_a.push_back(n);
        return *this;
    }
    CPacket& Word(WORD n) { return Byte(static_cast<BYTE>(n)).Byte(static_cast<BYTE>(n >> 8)); }
    CPacket& Dword(DWORD n) { return Word(static_cast<WORD>(n)).Word(static_cast<WORD>(n >> 16)); }
    CPacket& Text(const std::string& s)
    {
        m_a.insert(m_a.end(), s.begin(), s.end());
        return *this;
    }
    std::vector<BYTE> m_a;
};

// A seed: the choice byte, then the game packet header and the body.
std::vector<BYTE> Seed(BYTE nChoice, BYTE nKind, const CPacket& body)
{
    std::vector<BYTE> a = { nChoice, 0xFF, 'O', nKind };
    a.insert(a.end(), body.m_a.begin(), body.m_a.end());
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    CPacket change;
    change.Word(0).Word(1).Dword(PEER).Dword(0x00000001).Dword(7).Dword(0x00090009).Byte(0);
    WriteFuzzSeed(sCorpus, "change-client", Seed(0, 'C', change));
    WriteFuzzSeed(sCorpus, "change-host", Seed(1, 'C', change));
    CPacket placeholder;
    placeholder.Word(1).Byte(6).Text(FuzzAreaName()).Dword(static_cast<DWORD>(-8)).Word(0);
    placeholder.Word(1).Dword(static_cast<DWORD>(-8)).Dword(0x00010002).Dword(7).Dword(0x00300030).Byte(1);
    WriteFuzzSeed(sCorpus, "placeholder", Seed(0, 'C', placeholder));
    CPacket seven;
    seven.Word(7);
    for (int n = 0; n < 7; n++) {
        seven.Byte(6).Text("ZZAR0" + std::to_string(n)).Dword(static_cast<DWORD>(-1)).Word(0);
    }
    seven.Word(0);
    WriteFuzzSeed(sCorpus, "seven-areas", Seed(0, 'C', seven));
    CPacket deletion;
    deletion.Word(2).Dword(PEER).Dword(0x00000001).Dword(PEER).Dword(0x00020002);
    WriteFuzzSeed(sCorpus, "deletion", Seed(2, 'D', deletion));
    CPacket count;
    count.Word(0xFFFF).Dword(PEER);
    WriteFuzzSeed(sCorpus, "deletion-count", Seed(2, 'D', count));
}

const std::vector<BYTE>& AreaRecord()
{
    static const std::vector<BYTE> s_a = [] {
        ARE_DESC desc;
        desc.header.sWED = FuzzAreaName();
        ARE_RAW container;
        container.aRecord.assign(192, 0);
        container.aRecord[0x24] = 2;
        container.aVertexLists = { { { 1, 2 }, { 30, 4 }, { 20, 40 } } };
        desc.aContainers.push_back(container);
        for (int n = 0; n < 2; n++) {
            ARE_RAW region;
            region.aVertexLists = { { { 7, 7 }, { 80, 8 }, { 40, 60 } } };
            desc.aRegions.push_back(region);
        }
        return FuzzAreaRecord(desc);
    }();
    return s_a;
}

void Session(BOOL bOpen, BOOL bHosting)
{
    g_pTessel->cNetwork.m_bSessionOpen = bOpen;
    g_pTessel->cNetwork.m_bSessionHosting = bHosting;
    g_pTessel->cNetwork.m_idPlayer = static_cast<DPID>(bHosting ? 1 : 2);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 1 << 16) {
        return 0;
    }
    FuzzAreaSet();
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameArea* pArea = FuzzLoadArea(0, AreaRecord());
    FuzzCheck(pArea != nullptr);
    pArea->m_nLoadPlayerId = PLACEHOLDER;
    pArea->m_nLoadFirstCheckId = 0;
    CGameRemoteObjectArray& remote = pGame->m_cRemoteObjectArray;
    CGameObjectArray& table = pGame->m_cObjectArray;
    std::vector<std::pair<LONG, LONG>> aMapped; // (player, id)
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        CGameObject* p = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
        if (p != nullptr) {
            const LONG id = p->GetId();
            aMapped.emplace_back((i & 1) != 0 ? PEER : PLACEHOLDER, id);
            remote.Add(aMapped.back().first, id, id, FALSE);
        }
    }
    // A refused packet leaves every mapping as it was.
    auto unchanged = [&]() {
        for (const auto& [player, id] : aMapped) {
            LONG local = CGameObjectArray::INVALID_INDEX;
            if (!remote.Find(player, id, &local) || local != id) {
                return false;
            }
        }
        return true;
    };

    const BYTE nChoice = pData[0];
    Session(TRUE, (nChoice & 1) != 0);
    const BYTE* pPacket = pData + 1;
    const DWORD nPacket = static_cast<DWORD>(nSize - 1);
    if ((nChoice & 2) != 0) {
        if (!remote.UnmarshalDeletions(pPacket, nPacket)) {
            FuzzCheck(unchanged());
        }
        BYTE* pOut = nullptr;
        DWORD nOut = 0;
        if (remote.MarshalDeletions(&pOut, &nOut)) {
            delete[] pOut;
        }
    } else {
        if (!remote.UnmarshalControlChanges(pPacket, nPacket)) {
            FuzzCheck(unchanged());
        }
        BYTE* pOut = nullptr;
        DWORD nOut = 0;
        if (remote.MarshalControlChanges(&pOut, &nOut)) {
            delete[] pOut;
        }
    }

    remote.ClearControlChanges();
    remote.ClearDeletions();
    remote.Clean();
    Session(FALSE, FALSE);
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    FuzzUnloadArea(0);
    return 0;
}
