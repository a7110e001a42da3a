// The session layer end to end over 127.0.0.1 in one process: a host and clients as separate
// objects, each with its own service thread. Every wait is an upper bound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "DPlayTestSupport.h"
#include "dx/DPlay.h"
#include "dx/DPlayTestHooks.h"

using namespace dplaytest;

namespace {

// Runs complete DirectPlay sessions between objects in one process. A host opens a session with
// HostSession, clients go through Search, Join and MakePlayer, and messages are collected with
// WaitForMessage or Drain and recognised by IsSys and IsData. Since the service threads work on
// their own, a test waits for a message or polls a condition before it relies on the other side's
// state. The hooks act on the whole process, so the fixture resets them around each test.
const DWORD kBound = 5000; // ms: the longest any one step may take

// A port of -1 means that no valid port chunk was seen, which 0 could not express.
struct AddressParts {
    std::string sINet;
    int nPort = -1;
    bool bTcpip = false;
};

// Picks out the chunks it knows and checks the size of the fixed-length ones before reading them.
// Unknown chunks are passed over and the walk goes on.
BOOL TakeChunk(REFGUID guidDataType, DWORD dwDataSize, LPCVOID lpData, LPVOID lpContext)
{
    auto* p = static_cast<AddressParts*>(lpContext);
    if (IsEqualGUID(guidDataType, DPAID_INet)) {
        // strnlen stops at the end of the chunk, so text without a terminator is not read past its
        // data.
        p->sINet.assign(
            static_cast<const char*>(lpData), strnlen(static_cast<const char*>(lpData), dwDataSize));
    } else if (IsEqualGUID(guidDataType, DPAID_INetPort) && dwDataSize == 2) {
        WORD n;
        // Copied rather than read through a WORD pointer, because chunk data can start at an odd
        // address.
        memcpy(&n, lpData, 2);
        p->nPort = n;
    } else if (IsEqualGUID(guidDataType, DPAID_ServiceProvider) && dwDataSize == sizeof(GUID)) {
        p->bTcpip = IsEqualGUID(*static_cast<const GUID*>(lpData), DPSPGUID_TCPIP);
    }
    return TRUE;
}

// Asks first for the size and then for the address, and takes it apart with a lobby object made
// for the purpose. A player id or DPID_SERVERPLAYER may be given.
AddressParts AddressOf(LPDIRECTPLAY4A pDP, DPID id)
{
    AddressParts parts;
    DWORD dwSize = 0;
    // With no buffer the call must fail with this code and write the needed size into dwSize.
    EXPECT_EQ(DPERR_BUFFERTOOSMALL, pDP->GetPlayerAddress(id, nullptr, &dwSize));
    std::vector<BYTE> v(dwSize);
    EXPECT_EQ(DP_OK, pDP->GetPlayerAddress(id, v.data(), &dwSize));
    LPDIRECTPLAYLOBBY pLobby = nullptr;
    EXPECT_EQ(DP_OK, DirectPlayLobbyCreate(nullptr, &pLobby, nullptr, nullptr, 0));
    EXPECT_EQ(DP_OK, pLobby->EnumAddress(&TakeChunk, v.data(), dwSize, &parts));
    pLobby->Release();
    return parts;
}

// Opens a new session on a bound object. The name and password copies live only until this
// function returns, while searches find the name later, so Open has to keep its own.
HRESULT HostSession(LPDIRECTPLAY4A pDP, const char* pszName, const char* pszPassword, DWORD dwMaxPlayers)
{
    std::string sName = pszName;
    std::string sPassword = pszPassword != nullptr ? pszPassword : "";
    DPSESSIONDESC2 sd;
    memset(&sd, 0, sizeof(sd));
    sd.dwSize = sizeof(sd);
    sd.dwFlags = DPSESSION_KEEPALIVE;
    sd.guidApplication = kApplication;
    sd.dwMaxPlayers = dwMaxPlayers;
    sd.lpszSessionNameA = sName.data();
    // A null password makes an open session, as the searches check through
    // DPSESSION_PASSWORDREQUIRED.
    sd.lpszPasswordA = pszPassword != nullptr ? sPassword.data() : nullptr;
    return pDP->Open(&sd, DPOPEN_CREATE);
}

// A subject of 0 matches any, which suits messages such as DPSYS_SESSIONLOST that concern no
// single player.
bool IsSys(const Received& r, DWORD dwType, DPID idSubject)
{
    return r.idFrom == DPID_SYSMSG && r.dwSysType == dwType && (idSubject == 0 || r.idSubject == idSubject);
}

// A system type of 0 marks a player's message. The bytes are compared in full, so a cut or padded
// message does not match.
bool IsData(const Received& r, DPID idFrom, DPID idTo, const std::string& s)
{
    return r.idFrom == idFrom && r.idTo == idTo && r.dwSysType == 0
        && std::string(r.data.begin(), r.data.end()) == s;
}

// Sends the characters without a terminator, so the receiver's byte count equals the text's
// length. The cast is there because Send takes a non-const pointer.
HRESULT SendText(LPDIRECTPLAY4A pDP, DPID idFrom, DPID idTo, DWORD dwFlags, const std::string& s)
{
    return pDP->Send(idFrom, idTo, dwFlags, const_cast<char*>(s.data()), static_cast<DWORD>(s.size()));
}

class DPlayThreadSession : public ::testing::Test {
protected:
    // Reset before and after: time-outs and fault settings belong to no object and would otherwise
    // carry over into the next test.
    void SetUp() override { PlResetDPlayTestHooks(); }
    void TearDown() override { PlResetDPlayTestHooks(); }
};

// Search, refused and accepted joins, the player lists on both sides and a full session.
TEST_F(DPlayThreadSession, SearchJoinPasswordAndFullSession)
{
    const WORD nPort = FreePort();
    LPDIRECTPLAY4A pHost = MakeBound(nPort);
    // The limit of three includes the host's own player, so there is room for two clients.
    ASSERT_EQ(DP_OK, HostSession(pHost, "Vale Gathering", "opal", 3));
    DPID idHost = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pHost, "Orin", DPPLAYER_SERVERPLAYER, &idHost));
    EXPECT_NE(0u, idHost);

    // The addressed host answers, and the search returns well before its 3,000 ms.
    LPDIRECTPLAY4A pA = MakeBound(nPort);
    std::vector<FoundSession> found;
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(DP_OK, Search(pA, 3000, DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_RETURNSTATUS, &found));
    auto elapsed = std::chrono::steady_clock::now() - t0;
    ASSERT_EQ(1u, found.size());
    // An end clearly before the 3,000 ms shows that the answer finished the search and not the
    // time limit.
    EXPECT_LT(elapsed, std::chrono::milliseconds(2900));
    EXPECT_EQ("Vale Gathering", found[0].sName);
    EXPECT_NE(0u, found[0].dwFlags & DPSESSION_PASSWORDREQUIRED);
    EXPECT_EQ(3u, found[0].dwMaxPlayers);
    EXPECT_EQ(1u, found[0].dwCurrentPlayers);

    // Nobody at another port: nothing, within the bound.
    LPDIRECTPLAY4A pNobody = MakeBound(FreePort());
    std::vector<FoundSession> none;
    t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(DP_OK, Search(pNobody, 300, 0, &none));
    EXPECT_TRUE(none.empty());
    // The search may use its 300 ms, and kBound on top allows for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300 + kBound));
    pNobody->Release();

    // Refusals: wrong password, no password, an unknown instance; the object can try again.
    EXPECT_EQ(DPERR_INVALIDPASSWORD, Join(pA, found[0].guidInstance, "onyx"));
    EXPECT_EQ(DPERR_INVALIDPASSWORD, Join(pA, found[0].guidInstance, nullptr));
    GUID other = found[0].guidInstance;
    // Changing one bit gives an instance id that no session has. The test accepts any error for
    // it, and the same object then joins with the right id and password.
    other.Data1 ^= 1;
    EXPECT_NE(DP_OK, Join(pA, other, "opal"));
    ASSERT_EQ(DP_OK, Join(pA, found[0].guidInstance, "opal"));
    DPID idA = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pA, "Mira", 0, &idA));
    EXPECT_NE(0u, idA);
    EXPECT_NE(idHost, idA);

    // The host hears of the new player; both list the same two.
    Received r = WaitForMessage(
        pHost, [&](const Received& m) { return IsSys(m, DPSYS_CREATEPLAYERORGROUP, idA); }, kBound);
    EXPECT_EQ("Mira", r.sSubjectName);
    // The host and the client each keep their own player list, so both are read. A client's list
    // would lag behind if the host did not pass on existing players.
    for (LPDIRECTPLAY4A pDP : { pHost, pA }) {
        std::vector<ListedPlayer> players = Players(pDP);
        ASSERT_EQ(2u, players.size());
        for (const ListedPlayer& p : players) {
            // Compares two truths, so the server flag must be set on the host's player and absent
            // from the other.
            EXPECT_EQ(p.id == idHost, (p.dwFlags & DPENUMPLAYERS_SERVERPLAYER) != 0);
            EXPECT_EQ(p.id == idHost ? "Orin" : "Mira", p.sName);
        }
    }
    DWORD dwSize = 0;
    ASSERT_EQ(DPERR_BUFFERTOOSMALL, pA->GetSessionDesc(nullptr, &dwSize));
    std::vector<BYTE> desc(dwSize);
    ASSERT_EQ(DP_OK, pA->GetSessionDesc(desc.data(), &dwSize));
    // The strings of the description lie in the same buffer as the structure, so desc must live as
    // long as sd is used.
    const auto* sd = reinterpret_cast<const DPSESSIONDESC2*>(desc.data());
    EXPECT_EQ(2u, sd->dwCurrentPlayers);
    EXPECT_STREQ("Vale Gathering", sd->lpszSessionNameA);
    EXPECT_EQ(nullptr, sd->lpszPasswordA); // a client is never told the password

    // A third player fills the session of three; a fourth is refused, and the search with
    // DPENUMSESSIONS_AVAILABLE no longer lists it.
    LPDIRECTPLAY4A pB = MakeBound(nPort);
    ASSERT_EQ(DP_OK, Search(pB, 3000, 0, &found));
    ASSERT_EQ(DP_OK, Join(pB, found[0].guidInstance, "opal"));
    DPID idB = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pB, "Tavi", 0, &idB));
    r = WaitForMessage(
        pA, [&](const Received& m) { return IsSys(m, DPSYS_CREATEPLAYERORGROUP, idB); }, kBound);
    EXPECT_EQ("Tavi", r.sSubjectName);
    LPDIRECTPLAY4A pC = MakeBound(nPort);
    ASSERT_EQ(DP_OK, Search(pC, 3000, 0, &found));
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(3u, found[0].dwCurrentPlayers);
    // This search used no flags and so still lists the full session; the refusal comes from Join,
    // with three of three places taken.
    EXPECT_EQ(DPERR_NONEWPLAYERS, Join(pC, found[0].guidInstance, "opal"));
    // Search replaces the contents of found, so the session from the search before does not linger
    // in it.
    ASSERT_EQ(DP_OK, Search(pC, 300, DPENUMSESSIONS_AVAILABLE, &found));
    EXPECT_TRUE(found.empty());

    // Player ids are never reused: Tavi leaves and comes back under a new id.
    ASSERT_EQ(DP_OK, pB->DestroyPlayer(idB));
    // Waiting until the host has removed the player frees the third place. Without that, creating
    // the next player could meet a session that is still full.
    WaitForMessage(
        pHost, [&](const Received& m) { return IsSys(m, DPSYS_DESTROYPLAYERORGROUP, idB); }, kBound);
    DPID idB2 = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pB, "Tavi", 0, &idB2));
    EXPECT_NE(idB, idB2);
    EXPECT_NE(idA, idB2);
    EXPECT_NE(idHost, idB2);

    char szLog[4096];
    PlDPlayGetLog(szLog, sizeof(szLog));
    EXPECT_EQ(nullptr, strstr(szLog, "onyx")); // the refused password is never logged

    // Clients close before the host, so each one leaves a living session.
    for (LPDIRECTPLAY4A p : { pC, pB, pA, pHost }) {
        EXPECT_EQ(DP_OK, p->Close());
        p->Release();
    }
}

// Guaranteed and unreliable sends both ways, relays between clients, everyone-sends, the
// system messages of leaving players and the players' addresses.
TEST_F(DPlayThreadSession, SendsRelaysSystemMessagesAndAddresses)
{
    const WORD nPort = FreePort();
    LPDIRECTPLAY4A pHost = MakeBound(nPort);
    ASSERT_EQ(DP_OK, HostSession(pHost, "Ember Hall", nullptr, 6));
    DPID idHost = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pHost, "Orin", DPPLAYER_SERVERPLAYER, &idHost));
    LPDIRECTPLAY4A pA = MakeBound(nPort);
    LPDIRECTPLAY4A pB = MakeBound(nPort);
    std::vector<FoundSession> found;
    ASSERT_EQ(DP_OK, Search(pA, 3000, 0, &found));
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(0u, found[0].dwFlags & DPSESSION_PASSWORDREQUIRED);
    DPID idA = 0;
    DPID idB = 0;
    ASSERT_EQ(DP_OK, Join(pA, found[0].guidInstance, nullptr));
    ASSERT_EQ(DP_OK, MakePlayer(pA, "Mira", 0, &idA));
    ASSERT_EQ(DP_OK, Search(pB, 3000, 0, &found));
    ASSERT_EQ(DP_OK, Join(pB, found[0].guidInstance, nullptr));
    ASSERT_EQ(DP_OK, MakePlayer(pB, "Tavi", 0, &idB));

    struct Case {
        LPDIRECTPLAY4A pFrom;
        DPID idFrom;
        DPID idTo;
        DWORD dwFlags;
        std::vector<std::pair<LPDIRECTPLAY4A, DPID>> receivers; // (object, its player)
    };
    // Built after all players exist, because the ids are copied into the table here. Messages to
    // the server player or to everyone are expected to arrive under each receiver's own id, not
    // under the special one.
    const Case cases[] = {
        { pA, idA, idHost, DPSEND_GUARANTEED, { { pHost, idHost } } },
        { pA, idA, idHost, 0, { { pHost, idHost } } },
        { pHost, idHost, idA, DPSEND_GUARANTEED, { { pA, idA } } },
        { pHost, idHost, idB, 0, { { pB, idB } } },
        { pA, idA, idB, DPSEND_GUARANTEED, { { pB, idB } } }, // relayed by the host
        { pB, idB, idA, 0, { { pA, idA } } }, // relayed by the host
        { pA, idA, DPID_SERVERPLAYER, DPSEND_GUARANTEED, { { pHost, idHost } } },
        { pA, idA, DPID_ALLPLAYERS, DPSEND_GUARANTEED, { { pHost, idHost }, { pB, idB } } },
        { pHost, idHost, DPID_ALLPLAYERS, 0, { { pA, idA }, { pB, idB } } },
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(nCase);
        ++nCase;
        // Number and length change with each case, from 7 + 37 = 44 bytes to 7 + 333 = 340, so a
        // message left over from an earlier case cannot pass for the current one.
        std::string sText
            = "case " + std::to_string(nCase) + " " + std::string(static_cast<size_t>(nCase) * 37, 'x');
        ASSERT_EQ(DP_OK, SendText(c.pFrom, c.idFrom, c.idTo, c.dwFlags, sText));
        for (const auto& rcv : c.receivers) {
            // Skips the system messages about joining players that may still be waiting ahead of
            // the text.
            Received r = WaitForMessage(
                rcv.first, [&](const Received& m) { return m.dwSysType == 0; }, kBound);
            EXPECT_TRUE(IsData(r, c.idFrom, rcv.second, sText));
        }
        // The sender never gets its own message back.
        std::vector<Received> rest;
        // Empties the sender's queue; only system messages may turn up in it.
        Drain(c.pFrom, &rest);
        for (const Received& m : rest) {
            EXPECT_NE(0u, m.dwSysType);
        }
    }
    // Sends from a player that is not this object's, or to nobody, are refused.
    EXPECT_EQ(DPERR_INVALIDPLAYER, SendText(pA, idB, idHost, 0, "forged"));
    EXPECT_EQ(DPERR_INVALIDPLAYER, SendText(pA, idA, 0x7777, 0, "lost"));
    DPID idFrom = 0;
    DPID idTo = 0;
    DWORD dwSize = 0;
    // With a null buffer a waiting message would give a size error, so this answer shows that the
    // queue is empty after the refused sends.
    EXPECT_EQ(DPERR_NOMESSAGES, pA->Receive(&idFrom, &idTo, DPRECEIVE_ALL, nullptr, &dwSize));

    // Addresses: the client knows its host's; the host knows its clients'.
    AddressParts host = AddressOf(pA, DPID_SERVERPLAYER);
    EXPECT_TRUE(host.bTcpip);
    EXPECT_EQ("127.0.0.1", host.sINet);
    // The address must name the port the session was opened on. For the client only a positive
    // port is asked for, as the test does not choose it.
    EXPECT_EQ(nPort, host.nPort);
    AddressParts client = AddressOf(pHost, idA);
    EXPECT_EQ("127.0.0.1", client.sINet);
    EXPECT_GT(client.nPort, 0);
    dwSize = 0;
    EXPECT_EQ(DPERR_INVALIDPLAYER, pA->GetPlayerAddress(0x7777, nullptr, &dwSize));

    // B leaves: the host and A both hear it.
    ASSERT_EQ(DP_OK, pB->DestroyPlayer(idB));
    for (LPDIRECTPLAY4A p : { pHost, pA }) {
        Received r = WaitForMessage(
            p, [&](const Received& m) { return IsSys(m, DPSYS_DESTROYPLAYERORGROUP, idB); }, kBound);
        EXPECT_EQ("Tavi", r.sSubjectName);
    }
    // Read after the message about the leaving player has arrived, so the list is already up to
    // date: the host and this client remain.
    EXPECT_EQ(2u, Players(pA).size());

    // The host closes: A's session is lost.
    EXPECT_EQ(DP_OK, pHost->Close());
    Received lost = WaitForMessage(
        pA, [&](const Received& m) { return IsSys(m, DPSYS_SESSIONLOST, 0); }, kBound);
    EXPECT_EQ(DPSYS_SESSIONLOST, lost.dwSysType);
    dwSize = 0;
    // The lost session is remembered: later calls on this client fail at once, a guaranteed send
    // included.
    EXPECT_EQ(DPERR_NOCONNECTION, pA->GetSessionDesc(nullptr, &dwSize));
    EXPECT_EQ(DPERR_NOCONNECTION, SendText(pA, idA, idHost, DPSEND_GUARANTEED, "late"));

    for (LPDIRECTPLAY4A p : { pB, pA, pHost }) {
        // The results are not checked here, since the host is already closed and its session has
        // ended for the clients too.
        p->Close();
        p->Release();
    }
}

// A peer that vanishes without a word is found by ENet's time-out: the host destroys the
// client's player, a client loses the session.
TEST_F(DPlayThreadSession, VanishedPeersAreFoundByTheirTimeOut)
{
    // Shortens the wait for a silent peer. ENet's own lower limit is 5,000 ms, as long as kBound,
    // so with it a loss might not be noticed within one wait.
    PlDPlaySetPeerTimeouts(200, 1000);
    const WORD nPort = FreePort();
    LPDIRECTPLAY4A pHost = MakeBound(nPort);
    ASSERT_EQ(DP_OK, HostSession(pHost, "Quiet Ford", nullptr, 6));
    DPID idHost = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pHost, "Orin", DPPLAYER_SERVERPLAYER, &idHost));
    LPDIRECTPLAY4A pA = MakeBound(nPort);
    LPDIRECTPLAY4A pB = MakeBound(nPort);
    std::vector<FoundSession> found;
    ASSERT_EQ(DP_OK, Search(pA, 3000, 0, &found));
    ASSERT_EQ(1u, found.size());
    DPID idA = 0;
    DPID idB = 0;
    ASSERT_EQ(DP_OK, Join(pA, found[0].guidInstance, nullptr));
    ASSERT_EQ(DP_OK, MakePlayer(pA, "Mira", 0, &idA));
    // Joins with the instance id the other client found, without a search of its own.
    ASSERT_EQ(DP_OK, Join(pB, found[0].guidInstance, nullptr));
    ASSERT_EQ(DP_OK, MakePlayer(pB, "Tavi", 0, &idB));

    // The client goes silent without saying goodbye. The host has to notice it and then tell the
    // remaining client, so both are waited for.
    ASSERT_TRUE(PlDPlaySimulateVanish(pA));
    for (LPDIRECTPLAY4A p : { pHost, pB }) {
        Received r = WaitForMessage(
            p, [&](const Received& m) { return IsSys(m, DPSYS_DESTROYPLAYERORGROUP, idA); }, kBound);
        EXPECT_EQ("Mira", r.sSubjectName);
    }

    // With the host gone nobody can report a leaving player; the client itself must find out and
    // end the session.
    ASSERT_TRUE(PlDPlaySimulateVanish(pHost));
    Received lost = WaitForMessage(
        pB, [&](const Received& m) { return IsSys(m, DPSYS_SESSIONLOST, 0); }, kBound);
    EXPECT_EQ(DPSYS_SESSIONLOST, lost.dwSysType);
    EXPECT_FALSE(PlDPlaySimulateVanish(nullptr));

    for (LPDIRECTPLAY4A p : { pB, pA, pHost }) {
        p->Close();
        p->Release();
    }
}

// The host's description changes reach the clients and the search; an asynchronous search
// reports what has arrived so far and STOPASYNC ends it; a broadcast search returns within its
// bound.
TEST_F(DPlayThreadSession, DescriptionChangesAndAsynchronousAndBroadcastSearches)
{
    const WORD nPort = FreePort();
    LPDIRECTPLAY4A pHost = MakeBound(nPort);
    ASSERT_EQ(DP_OK, HostSession(pHost, "Low Marsh", "reed", 6));
    DPID idHost = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pHost, "Orin", DPPLAYER_SERVERPLAYER, &idHost));

    LPDIRECTPLAY4A pA = MakeBound(nPort);
    std::vector<FoundSession> found;
    // A zero time-out with ASYNC returns at once, so the session may not be in the list yet and
    // its size is not checked here.
    ASSERT_EQ(DP_OK, Search(pA, 0, DPENUMSESSIONS_ASYNC, &found));
    // Each poll asks again for what has arrived, and the loop ends once the one session is there.
    ASSERT_TRUE(WaitFor(
        [&] { return Search(pA, 0, DPENUMSESSIONS_ASYNC, &found) == DP_OK && found.size() == 1; }, kBound));
    EXPECT_EQ("Low Marsh", found[0].sName);
    EXPECT_EQ(DP_OK, Search(pA, 0, DPENUMSESSIONS_STOPASYNC, &found));
    // Still uses found[0], so the call that stops the search must leave the session in the list.
    ASSERT_EQ(DP_OK, Join(pA, found[0].guidInstance, "reed"));
    DPID idA = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pA, "Mira", 0, &idA));

    // The host's own description carries the password; a client's never does.
    DWORD dwSize = 0;
    ASSERT_EQ(DPERR_BUFFERTOOSMALL, pHost->GetSessionDesc(nullptr, &dwSize));
    std::vector<BYTE> desc(dwSize);
    ASSERT_EQ(DP_OK, pHost->GetSessionDesc(desc.data(), &dwSize));
    DPSESSIONDESC2 sd;
    // Copies the structure alone. Its string pointers still point into desc, which therefore has
    // to stay alive until they are replaced below.
    memcpy(&sd, desc.data(), sizeof(sd));
    EXPECT_STREQ("reed", sd.lpszPasswordA);
    EXPECT_NE(0u, sd.dwFlags & DPSESSION_PASSWORDREQUIRED);

    // Joining disabled, maximum 4, a new name: the client sees it, the search hides the session
    // from DPENUMSESSIONS_AVAILABLE, and a client cannot change it.
    std::string sName = "Low Marsh II";
    sd.lpszSessionNameA = sName.data();
    sd.lpszPasswordA = nullptr; // keeps the password
    sd.dwMaxPlayers = 4;
    // Replaces the flags as a whole, without DPSESSION_PASSWORDREQUIRED. The clients must still
    // see that flag, since the password was kept.
    sd.dwFlags = DPSESSION_KEEPALIVE | DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED;
    ASSERT_EQ(DP_OK, pHost->SetSessionDesc(&sd, 0));
    EXPECT_EQ(DPERR_ACCESSDENIED, pA->SetSessionDesc(&sd, 0));
    // The change travels to the client through the service threads, so it is polled for rather
    // than read once.
    EXPECT_TRUE(WaitFor(
        [&] {
            DWORD n = 0;
            // The size is asked for on each try because the new name is longer. If the description
            // grows between the two calls, the second fails and the next try starts over.
            pA->GetSessionDesc(nullptr, &n);
            std::vector<BYTE> v(n);
            if (pA->GetSessionDesc(v.data(), &n) != DP_OK) {
                return false;
            }
            const auto* p = reinterpret_cast<const DPSESSIONDESC2*>(v.data());
            return p->dwMaxPlayers == 4 && std::string(p->lpszSessionNameA) == sName
                && (p->dwFlags & DPSESSION_JOINDISABLED) != 0
                && (p->dwFlags & DPSESSION_PASSWORDREQUIRED) != 0;
        },
        kBound));
    LPDIRECTPLAY4A pB = MakeBound(nPort);
    ASSERT_EQ(DP_OK, Search(pB, 3000, DPENUMSESSIONS_AVAILABLE, &found));
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(DP_OK, Search(pB, 3000, 0, &found));
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(sName, found[0].sName);
    // The password is right, so the refusal comes from the disabled joining alone.
    EXPECT_EQ(DPERR_NONEWPLAYERS, Join(pB, found[0].guidInstance, "reed"));

    // A search without an address broadcasts; whatever answers, it ends within its bound.
    LPDIRECTPLAY4A pBroadcast = nullptr;
    {
        LPDIRECTPLAY pDP = nullptr;
        ASSERT_EQ(DP_OK, DirectPlayCreate(nullptr, &pDP, nullptr));
        ASSERT_EQ(S_OK, pDP->QueryInterface(IID_IDirectPlay4A, reinterpret_cast<void**>(&pBroadcast)));
        pDP->Release();
        // A null host leaves the address without a machine to ask, which makes the search a
        // broadcast.
        std::vector<BYTE> address = InetAddress(nullptr, nPort);
        ASSERT_EQ(DP_OK, pBroadcast->InitializeConnection(address.data(), 0));
    }
    auto t0 = std::chrono::steady_clock::now();
    // The contents of found are not checked, since other machines on the network could answer too.
    EXPECT_EQ(DP_OK, Search(pBroadcast, 200, 0, &found));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200 + kBound));

    for (LPDIRECTPLAY4A p : { pBroadcast, pB, pA, pHost }) {
        p->Close();
        p->Release();
    }
}

// Messages nobody reads wait up to the queue's limit; later data is dropped with one log line,
// and system messages still get in.
TEST_F(DPlayThreadSession, TheReceiveQueueIsBounded)
{
    const WORD nPort = FreePort();
    LPDIRECTPLAY4A pHost = MakeBound(nPort);
    ASSERT_EQ(DP_OK, HostSession(pHost, "Deep Well", nullptr, 6));
    DPID idHost = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pHost, "Orin", DPPLAYER_SERVERPLAYER, &idHost));
    // The host writes to its own player and never reads, so its queue fills. Each send reports
    // success, including the last ten that find no room.
    for (int i = 0; i < PLDPLAY_MAX_QUEUED + 10; ++i) {
        ASSERT_EQ(DP_OK, SendText(pHost, idHost, idHost, DPSEND_GUARANTEED, std::to_string(i)));
    }
    // The client joins only now, so the message about its player meets a queue that is already
    // full.
    LPDIRECTPLAY4A pA = MakeBound(nPort);
    std::vector<FoundSession> found;
    ASSERT_EQ(DP_OK, Search(pA, 3000, 0, &found));
    ASSERT_EQ(1u, found.size());
    ASSERT_EQ(DP_OK, Join(pA, found[0].guidInstance, nullptr));
    DPID idA = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pA, "Mira", 0, &idA));
    std::vector<Received> seen;
    Received r = WaitForMessage(
        pHost, [&](const Received& m) { return IsSys(m, DPSYS_CREATEPLAYERORGROUP, idA); }, kBound, &seen);
    EXPECT_EQ(idA, r.idSubject);
    // seen holds every message taken, the awaited one included: PLDPLAY_MAX_QUEUED texts and one
    // system message.
    ASSERT_EQ(static_cast<size_t>(PLDPLAY_MAX_QUEUED) + 1, seen.size());
    EXPECT_TRUE(IsData(seen[0], idHost, idHost, "0"));
    // The oldest texts survive and the newest are dropped, so the last one kept is numbered one
    // below the limit.
    EXPECT_TRUE(IsData(seen[PLDPLAY_MAX_QUEUED - 1], idHost, idHost, std::to_string(PLDPLAY_MAX_QUEUED - 1)));
    std::vector<char> log(65536);
    PlDPlayGetLog(log.data(), static_cast<DWORD>(log.size()));
    std::string sLog = log.data();
    size_t at = sLog.find("messages wait unread");
    ASSERT_NE(std::string::npos, at);
    // Ten messages were lost, yet the line must not appear a second time.
    EXPECT_EQ(std::string::npos, sLog.find("messages wait unread", at + 1));
    for (LPDIRECTPLAY4A p : { pA, pHost }) {
        p->Close();
        p->Release();
    }
}

// The fault control: every 7th unreliable datagram is dropped and every 11th sent twice;
// guaranteed sends are untouched.
TEST_F(DPlayThreadSession, UnreliableFaultsDropAndDoubleOnlyUnreliableDatagrams)
{
    const WORD nPort = FreePort();
    LPDIRECTPLAY4A pHost = MakeBound(nPort);
    ASSERT_EQ(DP_OK, HostSession(pHost, "Rill", nullptr, 6));
    DPID idHost = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pHost, "Orin", DPPLAYER_SERVERPLAYER, &idHost));
    LPDIRECTPLAY4A pA = MakeBound(nPort);
    std::vector<FoundSession> found;
    ASSERT_EQ(DP_OK, Search(pA, 3000, 0, &found));
    ASSERT_EQ(1u, found.size());
    ASSERT_EQ(DP_OK, Join(pA, found[0].guidInstance, nullptr));
    DPID idA = 0;
    ASSERT_EQ(DP_OK, MakePlayer(pA, "Mira", 0, &idA));
    WaitForMessage(
        pHost, [&](const Received& m) { return IsSys(m, DPSYS_CREATEPLAYERORGROUP, idA); }, kBound);

    // Set only after the join has finished, so the layer's counting starts with the first text and
    // agrees with i below.
    PlDPlaySetUnreliableFaults(7, 11);
    std::vector<std::string> expected;
    // 77 is 7 * 11, the first number that both rules hit, so the run ends on the case where they
    // meet.
    for (int i = 1; i <= 77; ++i) {
        std::string s = "u" + std::to_string(i);
        ASSERT_EQ(DP_OK, SendText(pA, idA, idHost, 0, s));
        // Dropping comes before doubling: 77 is lost and not sent twice. That gives 11 drops and 6
        // doubles, at 11, 22, 33, 44, 55 and 66, so 77 - 11 + 6 = 72 texts are expected.
        if (i % 7 != 0) {
            expected.push_back(s);
            if (i % 11 == 0) {
                // The copy is expected right behind its original, so 11 arrives twice before 12.
                expected.push_back(s);
            }
        }
        // A guaranteed text follows each unreliable one, so a fault that hit the wrong kind would
        // show as a gap or repeat in the g numbers.
        ASSERT_EQ(DP_OK, SendText(pA, idA, idHost, DPSEND_GUARANTEED, "g" + std::to_string(i)));
    }
    std::vector<std::string> unreliable;
    int nGuaranteed = 0;
    // The result is not needed: if the time runs out, the comparisons below fail and show what did
    // not arrive.
    WaitFor(
        [&] {
            std::vector<Received> got;
            Drain(pHost, &got);
            for (const Received& r : got) {
                std::string s(r.data.begin(), r.data.end());
                if (!s.empty() && s[0] == 'u') {
                    unreliable.push_back(s);
                } else if (!s.empty() && s[0] == 'g') {
                    // Counting up while comparing checks that guaranteed texts come once each and
                    // in order.
                    EXPECT_EQ("g" + std::to_string(++nGuaranteed), s);
                }
            }
            return unreliable.size() >= expected.size() && nGuaranteed == 77;
        },
        kBound);
    // Compares the order as well as the contents of the unreliable texts.
    EXPECT_EQ(expected, unreliable);
    EXPECT_EQ(77, nGuaranteed);
    UINT nDropped = 0;
    UINT nDoubled = 0;
    PlDPlayGetUnreliableFaultCounts(&nDropped, &nDoubled);
    EXPECT_EQ(11u, nDropped);
    EXPECT_EQ(6u, nDoubled);

    for (LPDIRECTPLAY4A p : { pA, pHost }) {
        p->Close();
        p->Release();
    }
}

} // namespace
