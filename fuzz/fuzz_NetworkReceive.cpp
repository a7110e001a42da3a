// The network object's receive loop (CNetwork::SlidingWindowReceive) over datagrams from outside:
// frames from the players of a hosted session, from a sender without a slot, and the session
// layer's system messages, which carry player names from peers (a player joining or leaving),
// through the tests' in-process session object.
//
// Input: a list of datagrams, each a sender byte (modulo 5: 0 the session layer, 1..3 the players
// 201..203, 4 an unknown sender), a 16-bit little-endian length (at most 4,096) and the bytes. A
// system message's name is the text behind its structure, as the session layer delivers it.
//
// What must hold, for any bytes: nothing is read or written outside the datagrams (AddressSanitizer)
// and nothing overflows (UndefinedBehaviourSanitizer); the player table holds at most six players,
// each name at most MAX_PLAYER_NAME bytes and without a zero byte inside it; every message the
// windows hand on has a sender slot of the table (0..5, or -1 for the notices of the system
// window) and at least one byte.
//
// Before each input the session's players are the host (100, this machine) and 201..203, with
// fresh windows. When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: a
// player's data frame, an acknowledgement, a join and a leave with names, an unknown sender.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CFakeDirectPlay.h"
#include "CNetwork.h"
#include "CNetworkLinkDouble.h"
#include "CNetworkWindow.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

const DPID NETRECEIVE_HOST = 100;
const DPID NETRECEIVE_PEERS[] = { 201, 202, 203 };
const DWORD NETRECEIVE_MAX_DATAGRAM = 4096;

struct SNetReceiveBed {
    CFuzzTessel* pApp = nullptr;
    CFakeDirectPlay* pFake = nullptr;
};

// Hosts the session, with the connection made first when a lost session took it away.
void HostSession(CNetwork& net)
{
    (void)net.EnumerateServiceProviders();
    (void)net.SelectServiceProvider(0);
    (void)net.InitializeConnectionToServiceProvider(TRUE);
    net.SetSessionName("Glade");
    Check(net.HostNewSession());
    net.SetPlayerName("Host");
    int nError = -1;
    Check(net.CreatePlayer(&nError));
}

SNetReceiveBed& Bed()
{
    static SNetReceiveBed bed = [] {
        SNetReceiveBed b;
        PlHookSleep(TRUE);
        PlFreezeTickCount(TRUE);
        b.pApp = new CFuzzTessel();
        b.pFake = new CFakeDirectPlay();
        CFakeDirectPlay* pFake = b.pFake;
        CNetwork& net = b.pApp->cNetwork;
        net.SetDirectPlayFactoryForTest([pFake]() { return pFake->DirectPlay(); }, [pFake]() { return pFake->Lobby(); });
        HostSession(net);
        return b;
    }();
    return bed;
}

// The host alone, then the host and the three peers: every peer gets a fresh window.
void ResetPlayers(SNetReceiveBed& bed)
{
    CNetwork& net = bed.pApp->cNetwork;
    bed.pFake->m_aPlayers = { { NETRECEIVE_HOST, "Host", TRUE } };
    net.RefreshPlayerList(FALSE);
    for (DPID id : NETRECEIVE_PEERS) {
        bed.pFake->m_aPlayers.push_back({ id, "P" + std::to_string(id), FALSE });
    }
    net.RefreshPlayerList(FALSE);
}

DPID SenderOf(BYTE nChoice)
{
    switch (nChoice % 5) {
    case 0:
        return DPID_SYSMSG;
    case 4:
        return 999;
    default:
        return NETRECEIVE_PEERS[nChoice % 5 - 1];
    }
}

void AddDatagram(std::vector<BYTE>& a, BYTE nSender, const std::vector<BYTE>& aBytes)
{
    a.push_back(nSender);
    a.push_back(static_cast<BYTE>(aBytes.size()));
    a.push_back(static_cast<BYTE>(aBytes.size() >> 8));
    a.insert(a.end(), aBytes.begin(), aBytes.end());
}

// A system message about a player: the structure, then its name.
template <typename T> std::vector<BYTE> PlayerMessage(DWORD dwType, DPID id, const std::string& sName)
{
    T msg;
    memset(&msg, 0, sizeof(msg));
    msg.dwType = dwType;
    msg.dwPlayerType = DPPLAYERTYPE_PLAYER;
    msg.dpId = id;
    msg.dpnName.dwSize = sizeof(DPNAME);
    std::vector<BYTE> a(sizeof(T) + sName.size() + 1, 0);
    memcpy(a.data(), &msg, sizeof(T));
    memcpy(a.data() + sizeof(T), sName.data(), sName.size());
    return a;
}

// A data frame of one envelope carrying aMessage, as a peer sends it.
std::vector<BYTE> DataFrame(WORD nSequence, const std::vector<BYTE>& aMessage)
{
    return NetBytes::Frame(CNetworkWindow::FRAME_DATA, nSequence, 0xFFFF, 0, NetBytes::FirstEnvelope(1, aMessage));
}

void AddSeeds(const std::string& sCorpus)
{
    std::vector<BYTE> a;
    AddDatagram(a, 1, DataFrame(0, { 0xFF, 'D', 'x', 'y' }));
    WriteFuzzSeed(sCorpus, "seed-data", a);
    a.clear();
    AddDatagram(a, 2, NetBytes::Frame(CNetworkWindow::FRAME_ACK, 0, 0, 0, {}));
    WriteFuzzSeed(sCorpus, "seed-ack", a);
    a.clear();
    AddDatagram(a, 0, PlayerMessage<DPMSG_CREATEPLAYERORGROUP>(DPSYS_CREATEPLAYERORGROUP, 204, "Newcomer"));
    AddDatagram(a, 0, PlayerMessage<DPMSG_DESTROYPLAYERORGROUP>(DPSYS_DESTROYPLAYERORGROUP, 202, "P202"));
    AddDatagram(a, 0, PlayerMessage<DPMSG_DESTROYPLAYERORGROUP>(DPSYS_DESTROYPLAYERORGROUP, 203, ""));
    WriteFuzzSeed(sCorpus, "seed-join-leave", a);
    a.clear();
    AddDatagram(a, 0, PlayerMessage<DPMSG_CREATEPLAYERORGROUP>(DPSYS_CREATEPLAYERORGROUP, 205, std::string(300, 'n')));
    AddDatagram(a, 4, DataFrame(0, { 0xFF, 'D', 'q' }));
    const DWORD dwLost = DPSYS_SESSIONLOST;
    AddDatagram(a, 0, { static_cast<BYTE>(dwLost), static_cast<BYTE>(dwLost >> 8), static_cast<BYTE>(dwLost >> 16),
        static_cast<BYTE>(dwLost >> 24) });
    WriteFuzzSeed(sCorpus, "seed-long-name-unknown-lost", a);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Bed();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x10000) {
        return 0;
    }
    SNetReceiveBed& bed = Bed();
    CNetwork& net = bed.pApp->cNetwork;
    if (!net.GetSessionOpen()) {
        // A lost session (an input's system message) is hosted again.
        HostSession(net);
    }
    ResetPlayers(bed);
    size_t nAt = 0;
    while (nAt + 3 <= nSize) {
        const DPID idFrom = SenderOf(pData[nAt]);
        DWORD dwLength = static_cast<DWORD>(pData[nAt + 1] | (pData[nAt + 2] << 8));
        nAt += 3;
        if (dwLength > NETRECEIVE_MAX_DATAGRAM) {
            dwLength = NETRECEIVE_MAX_DATAGRAM;
        }
        if (dwLength > nSize - nAt) {
            dwLength = static_cast<DWORD>(nSize - nAt);
        }
        bed.pFake->m_aIncoming.push_back(
            { idFrom, NETRECEIVE_HOST, std::vector<BYTE>(pData + nAt, pData + nAt + dwLength) });
        nAt += dwLength;
    }
    for (int nStep = 0; nStep < 64 && !bed.pFake->m_aIncoming.empty() && net.GetSessionOpen(); nStep++) {
        net.SlidingWindowReceive();
    }
    bed.pFake->m_aIncoming.clear();

    Check(net.GetPlayerCount() <= CNetwork::MAX_PLAYERS);
    for (INT nSlot = 0; nSlot < CNetwork::MAX_PLAYERS; nSlot++) {
        CString sName;
        net.GetSlotPlayerName(nSlot, sName);
        Check(sName.GetLength() <= CNetwork::MAX_PLAYER_NAME);
        Check(strlen(sName) == static_cast<size_t>(sName.GetLength()));
    }
    for (;;) {
        int nFrom = -1;
        int nTo = -1;
        DWORD dwSize = 0;
        BYTE* p = net.FetchMessage(&nFrom, &nTo, &dwSize);
        if (p == nullptr) {
            break;
        }
        // -1: the system window (the join and leave notices).
        Check(nFrom >= -1 && nFrom < CNetwork::MAX_PLAYERS && dwSize > 0);
        delete[] p;
    }
    bed.pFake->m_aSent.clear();
    bed.pFake->m_aCalls.clear();
    return 0;
}
