// Fuzzes the application's hooks that the network layer feeds with what peers and the
// matchmaking service send: packets of any length to the priority test, query types to the
// matchmaking reply (with failed allocations), and player ids and slots to the join, visible and
// leave hooks over scripted network answers.
//
// The input is a sequence of operations, each a kind byte followed by its arguments:
//   0  n, then n bytes    a packet: IsPriorityMessage answers TRUE only for 0xFF 'C' packets of 3
//                         bytes or more
//   1  query, flags       a matchmaking query (flag bit 0: the allocation fails): FALSE leaves
//                         NULL and 0; TRUE gives exactly the reply text, without a terminator
//   2  6 ids, visible mask, session flags, host slot, event, id
//                         the session state, then a join, visible or leave event
// Checked on every input: the promises above, and that no hook crashes or asserts (a host always
// has its own slot here, as the network layer guarantees).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CTavrelTessel.h"
#include "FuzzCheck.h"

namespace {

// The application lives for the whole run (reachable, so not a leak); it is never destroyed, so
// its destructor writes no ini file into the fuzzer's folder.
CTavrelTessel* s_pApp = nullptr;
bool s_bFailAllocation = false;

BYTE* MaybeFailingAllocation(DWORD nSize)
{
    return s_bFailAllocation ? nullptr : new BYTE[nSize];
}

class CInput {
public:
    CInput(const uint8_t* pData, size_t nSize)
        : m_pData(pData)
        , m_nSize(nSize)
    {
    }
    bool AtEnd() const { return m_nPos >= m_nSize; }
    BYTE Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
    DWORD Dword()
    {
        DWORD n = 0;
        for (int i = 0; i < 4; i++) {
            n |= static_cast<DWORD>(Byte()) << (8 * i);
        }
        return n;
    }
    // Up to n bytes (fewer at the end of the input).
    const BYTE* Bytes(size_t n, size_t& nGot)
    {
        nGot = std::min(n, m_nSize - std::min(m_nPos, m_nSize));
        const BYTE* p = m_pData + std::min(m_nPos, m_nSize);
        m_nPos += nGot;
        return p;
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

void Packet(CInput& in)
{
    size_t nGot = 0;
    const BYTE* pPacket = in.Bytes(in.Byte(), nGot);
    // A copy of exactly the packet's bytes, so that a read past it is caught.
    std::string sCopy(reinterpret_cast<const char*>(pPacket), nGot);
    const BYTE* p = nGot > 0 ? reinterpret_cast<const BYTE*>(sCopy.data()) : nullptr;
    BOOL bPriority = s_pApp->IsPriorityMessage(p, static_cast<DWORD>(nGot));
    if (bPriority) {
        Check(nGot >= 3 && p[0] == 0xFF && p[1] == 'C');
    }
}

void Query(CInput& in)
{
    BYTE nQuery = in.Byte();
    s_bFailAllocation = (in.Byte() & 1) != 0;
    BYTE* pBuffer = reinterpret_cast<BYTE*>(1);
    DWORD nSize = 77;
    BYTE bResult = s_pApp->OnMatchmakingQuery(nQuery, &pBuffer, &nSize);
    if (!bResult) {
        Check(pBuffer == nullptr && nSize == 0);
        Check(nQuery <= 3 ? s_bFailAllocation : true);
        return;
    }
    Check(nQuery <= 3);
    Check((nSize == 0) == (pBuffer == nullptr));
    CString sReply;
    CTavrelMessage& message = *s_pApp->GetTavrelMessage();
    switch (nQuery) {
    case 0:
        message.BuildQueryBasicReply(sReply);
        break;
    case 1:
        message.BuildQueryInfoReply(sReply);
        break;
    case 2:
        message.BuildQueryRulesReply(sReply);
        break;
    default:
        message.BuildQueryPlayersReply(sReply);
        break;
    }
    Check(nSize == static_cast<DWORD>(sReply.GetLength()));
    Check(nSize == 0 || memcmp(pBuffer, static_cast<const char*>(sReply), nSize) == 0);
    delete[] pBuffer;
}

void PlayerEvent(CInput& in)
{
    CNetwork& network = s_pApp->cNetwork;
    DWORD aIds[CNetwork::MAX_PLAYERS];
    for (INT nSlot = 0; nSlot < CNetwork::MAX_PLAYERS; nSlot++) {
        aIds[nSlot] = in.Dword();
    }
    BYTE nVisible = in.Byte();
    for (INT nSlot = 0; nSlot < CNetwork::MAX_PLAYERS; nSlot++) {
        network.SetPlayerForTest(nSlot, aIds[nSlot], "", (nVisible >> nSlot) & 1);
    }
    BYTE nFlags = in.Byte();
    network.m_bSessionOpen = (nFlags & 1) != 0;
    network.m_bSessionHosting = (nFlags & 2) != 0;
    network.SetServiceProviderForTest((nFlags & 4) != 0 ? CNetwork::SERVICE_PROVIDER_TCPIP : CNetwork::SERVICE_PROVIDER_SERIAL);
    // The host always has a slot of its own; a client may have none.
    INT nHostSlot = static_cast<INT>(in.Byte() % 7) - 1;
    network.SetLocalPlayerForTest(network.GetLocalPlayerID(), network.m_bSessionHosting && nHostSlot < 0 ? 0 : nHostSlot);
    BYTE nEvent = in.Byte();
    DWORD dwPlayerId = in.Dword();
    CString sName("Fuzzed");
    switch (nEvent % 4) {
    case 0:
        s_pApp->OnMultiplayerPlayerJoin(dwPlayerId, sName);
        break;
    case 1:
        s_pApp->OnMultiplayerPlayerVisible(dwPlayerId);
        break;
    case 2:
        s_pApp->OnMultiplayerLeave(dwPlayerId, sName);
        break;
    default: {
        CString s1, s2, s3;
        s_pApp->OnMultiplayerSessionOpen(s1, s2, s3);
        s_pApp->OnMultiplayerSessionClosing();
        s_pApp->OnMultiplayerSessionClosed();
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    s_pApp = new CTavrelTessel;
    CTavrelTessel::s_pfnAllocMatchmakingReply = MaybeFailingAllocation;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CInput in(pData, nSize);
    while (!in.AtEnd()) {
        switch (in.Byte() % 3) {
        case 0:
            Packet(in);
            break;
        case 1:
            Query(in);
            break;
        default:
            PlayerEvent(in);
            break;
        }
    }
    return 0;
}
