// netpeer: one side of a two-process game session on 127.0.0.1, without a window.
//
//   netpeer host <port> [127.0.0.1 [brief]]
//   netpeer client <port> [127.0.0.1 [brief]]
//
// Each side is the game: its application object over a data set of its own, the game object with
// an area and one fixture creature, the application's network thread, and the message queue's
// two per-frame steps run by this program's main thread (the game loop). The host opens the
// session "MP-demo" with a password; the client finds it, joins and creates its player. The host
// makes both players ready in the multiplayer settings, which the session layer carries to the
// client ('M','S'), then sends NetPeerSchedule::MESSAGES numbered messages: data bodies of fixed
// sizes (up to a compressible 100 KB and an incompressible 64 KB body) and game messages of the
// action, movement and effect classes to the creature, which the client controls, while both
// sides drop every 7th and double every 11th unreliable datagram. The client checks each data
// body and, at each, the creature against the schedule's model, and answers every number with
// its digests; the host checks the answers. A chat line goes each way through the session layer.
// The host then waits for the client to leave; the client for the session to close. Everything
// is logged on stdout one line at a time for the driver script (RunNetPeer.sh); every wait is
// bounded, and the exit code is 0 only when the side's part held. "brief" (given to both sides)
// sends only the first BRIEF_MESSAGES, for a run whose point is what follows the exchange.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CAIAction.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageAppendAction.h"
#include "CMessageClearActions.h"
#include "CMessageClearFormationMove.h"
#include "CMessageSetFormationMove.h"
#include "CMessageSetPath.h"
#include "CMessageSetSoundSetEntry.h"
#include "CMessageStopAndAct.h"
#include "CMessageStopMoving.h"
#include "CMultiplayerSettings.h"
#include "CNetworkStepThread.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "NetPeerSchedule.h"
#include "NetPeerWorld.h"
#include "Tessel/CNetwork.h"
#include "dx/DPlayTestHooks.h"

namespace {

using namespace NetPeerSchedule;

const char* const kSessionName = "MP-demo";
const char* const kPassword = "moss-and-birch";
const char* const kHostName = "Warden";
const char* const kClientName = "Rover";
// Bounds of the waits, in milliseconds.
constexpr DWORD kBound = 40000;
constexpr DWORD kExchangeBound = 90000;
// The window keeps one frame in flight, acknowledged at the receiver's 200 ms keep-alive, and
// resends a lost frame only after 3200 ms: under the drop pattern the 64 KB incompressible body
// (64 frames) takes about 40 to 50 s to be answered.
constexpr DWORD kAnswerBound = 120000;
// Messages the host lets run ahead of their answers.
constexpr int kAhead = 300;
// Messages of a brief run (its last one a data body, which shows the game message before it),
// and of this run.
constexpr int BRIEF_MESSAGES = 31;
int g_nMessages = MESSAGES;
// An answer: the number, the data body's digest (0 for a game message), the creature's digest.
constexpr size_t kAnswerSize = 12;

void Log(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    vprintf(szFormat, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

void Put32(std::vector<BYTE>& a, size_t nOffset, DWORD n)
{
    for (size_t i = 0; i < 4; i++) {
        a[nOffset + i] = static_cast<BYTE>(n >> (8 * i));
    }
}

DWORD Get32(const std::vector<BYTE>& a, size_t nOffset)
{
    DWORD n = 0;
    for (size_t i = 0; i < 4; i++) {
        n |= static_cast<DWORD>(a[nOffset + i]) << (8 * i);
    }
    return n;
}

bool SendData(CNetwork& net, const char* szTo, BYTE nSubtype, const std::vector<BYTE>& aBody)
{
    std::vector<BYTE> a = aBody;
    return net.SendSpecificMessage(szTo, CNetwork::SEND_INVISIBLE_TOO, NetPeerWorld::DATA_TYPE, nSubtype,
               a.empty() ? nullptr : a.data(), static_cast<DWORD>(a.size()))
        != FALSE;
}

// The game message of number n for the creature, made as the game makes it.
CMessage* MakeGameMessage(NetPeerWorld& world, int n)
{
    const LONG id = world.CreatureId();
    switch (GameKind(n)) {
    case EGame::AddAction: {
        CAIAction action(ACTION_FRONT);
        action.m_specificID = n;
        return new CMessageAddAction(action, id, id);
    }
    case EGame::AppendAction: {
        CAIAction action(ACTION_BACK);
        action.m_specificID = n;
        action.m_string1 = "Hollow";
        return new CMessageAppendAction(action, id, id);
    }
    case EGame::SoundSetEntry:
        return new CMessageSetSoundSetEntry(static_cast<BYTE>(SoundIndex(n)), SOUND_BASE + n, id, id);
    case EGame::SetPath: {
        const auto start = PathStart(n);
        DWORD aNodes[4];
        for (int i = 0; i < 4; i++) {
            aNodes[i] = Node(start.first + i, start.second);
        }
        return new CMessageSetPath(aNodes[0], aNodes, 4, 1, (start.first + 3) * CELL_X + CELL_X / 2,
            start.second * CELL_Y + CELL_Y / 2, id, id);
    }
    case EGame::StopMoving:
        return new CMessageStopMoving(id, id);
    case EGame::AddEffect: {
        CGameEffect* pEffect = CGameEffect::NewOfId(EFFECT);
        pEffect->m_param1 = n;
        pEffect->m_param2 = 2;
        pEffect->m_duration = 600;
        pEffect->m_sourceId = -1;
        return new CMessageAddEffect(id, id, pEffect, 1);
    }
    case EGame::SetFormationMove:
        return new CMessageSetFormationMove(id, id);
    case EGame::StopAndAct: {
        const auto pt = JumpPoint(n);
        return new CMessageStopAndAct(pt.first, pt.second, id, id);
    }
    case EGame::ClearFormationMove:
        return new CMessageClearFormationMove(id, id);
    case EGame::ClearActions:
        return new CMessageClearActions(id, id);
    }
    return nullptr;
}

bool Send(NetPeerWorld& world, int n)
{
    if (IsGame(n)) {
        // Comm type 1 goes to the client, which controls the creature; 4 runs here too.
        const SHORT nResult = world.Handler().AddMessage(MakeGameMessage(world, n), FALSE);
        return nResult == 0;
    }
    return SendData(world.Net(), kClientName, NetPeerWorld::DATA_BODY, Body(n));
}

// Whether the chat history holds a line of that text under that header.
bool HasChatLine(CTavrelMessage& layer, const char* szHeader, const std::string& sText)
{
    std::vector<std::pair<CString, CString>> aLines;
    layer.m_cChatBuffer.GetLinesSince(0, aLines);
    for (const auto& line : aLines) {
        if (strcmp(line.first, szHeader) == 0 && sText == static_cast<const char*>(line.second)) {
            return true;
        }
    }
    return false;
}

// Waits for the other player (bVisible: until it is visible too) and logs the players.
bool WaitForPlayers(NetPeerWorld& world, const char* szOther, BOOL bVisible)
{
    CNetwork& net = world.Net();
    if (!world.FramesUntil([&]() { return net.FindPlayerIDByName(szOther, !bVisible) != 0; }, kBound)) {
        Log("FAIL no player %s", szOther);
        return false;
    }
    std::string sNames;
    for (const char* szName : { kHostName, kClientName }) {
        if (net.FindPlayerIDByName(szName, TRUE) != 0) {
            sNames += std::string(" ") + szName;
        }
    }
    Log("PLAYERS %d%s", net.GetPlayerCount(), sNames.c_str());
    return true;
}

int RunHost(NetPeerWorld& world)
{
    CNetwork& net = world.Net();
    if (!ConnectToLoopback(net, TRUE)) {
        Log("FAIL connect");
        return 1;
    }
    net.SetSessionName(kSessionName);
    net.SetPassword(kPassword);
    if (!net.HostNewSession()) {
        Log("FAIL host");
        return 1;
    }
    net.SetPlayerName(kHostName);
    int nError = -1;
    if (!net.CreatePlayer(&nError) || nError != 0) {
        Log("FAIL player %d", nError);
        return 1;
    }
    Log("HOSTING %s", kSessionName);
    world.StartNetworkThread();

    // The settings of this session: the host's player ready, and options other than the defaults.
    CMultiplayerSettings& settings = world.Settings();
    settings.Reset();
    settings.SetPlayerReady(net.GetLocalPlayerID(), TRUE, TRUE);
    settings.SetImportingOption(
        CMultiplayerSettings::IMPORT_STATISTICS | CMultiplayerSettings::IMPORT_EXPERIENCE);
    settings.SetRestrictStoreOption(TRUE);
    settings.SetPermission(-1, 3, TRUE, TRUE);
    settings.SetStartArea("ZZSTART", CPoint(321, 654));

    if (!WaitForPlayers(world, kClientName, FALSE)) {
        return 1;
    }
    const DWORD idClient = net.FindPlayerIDByName(kClientName, TRUE);
    // This peer runs no game, so no version exchange: the host makes the new player visible
    // here, as the game's version exchange does.
    net.MakePlayerVisible(idClient);
    world.MapCreature(idClient);
    const INT nClientSlot = net.FindPlayerLocationByID(idClient, FALSE);
    settings.SetPlayerReady(idClient, TRUE, TRUE);
    settings.SetPermission(nClientSlot, CMultiplayerSettings::PERMISSION_BUY_AND_SELL, TRUE, TRUE);
    settings.SetCharacterReady(1, TRUE, TRUE);
    world.Layer().SendSettings(kClientName);

    // The answers come in order, one for every number.
    int nAnswered = 0;
    bool bWrong = false;
    world.OnData([&](INT /*nSlot*/, BYTE nSubtype, const std::vector<BYTE>& aBody) {
        if (nSubtype != NetPeerWorld::DATA_ANSWER || aBody.size() != kAnswerSize) {
            Log("FAIL an answer of %u bytes", static_cast<unsigned>(aBody.size()));
            bWrong = true;
            return;
        }
        const int n = static_cast<int>(Get32(aBody, 0));
        const DWORD dwDigest = Get32(aBody, 4);
        const DWORD dwCreature = Get32(aBody, 8);
        if (n != nAnswered) {
            Log("FAIL answer %d where %d was due", n, nAnswered);
            bWrong = true;
            return;
        }
        if (IsGame(n)) {
            const bool bOk = dwCreature == Model(world.StartState(), n + 1).Digest();
            Log("GAME %d %s %s", n, GameKindName(GameKind(n)), bOk ? "ok" : "wrong");
            bWrong = bWrong || !bOk;
        } else {
            const std::vector<uint8_t> aSent = Body(n);
            const bool bOk = dwDigest == Digest(aSent.data(), aSent.size())
                && dwCreature == Model(world.StartState(), n).Digest();
            Log("DIGEST %d size %u %s", n, static_cast<unsigned>(aSent.size()), bOk ? "ok" : "wrong");
            bWrong = bWrong || !bOk;
        }
        nAnswered++;
    });

    int nSent = 0;
    while (nAnswered < g_nMessages && !bWrong) {
        // The two large bodies go alone, once everything before them is answered.
        while (nSent < g_nMessages && nSent - nAnswered < kAhead
            && (nSent < COMPRESSIBLE || nSent == nAnswered)) {
            if (!Send(world, nSent)) {
                Log("FAIL send %d", nSent);
                return 1;
            }
            nSent++;
        }
        const int nBefore = nAnswered;
        if (!world.FramesUntil([&]() { return nAnswered != nBefore || bWrong; }, kAnswerBound)) {
            Log("FAIL no answer for %d", nAnswered);
            return 1;
        }
    }
    if (bWrong) {
        return 1;
    }
    Log("ANSWERED %d", nAnswered);
    Log("SETTINGS %s", static_cast<const char*>(world.DescribeSettings()));

    world.Layer().SendChatMessage(CString((std::string("hail from ") + kHostName).c_str()));
    const std::string sReply = std::string("well met, ") + kHostName;
    const std::string sClientHeader = std::string("[") + kClientName + "]";
    if (!world.FramesUntil(
            [&]() { return HasChatLine(world.Layer(), sClientHeader.c_str(), sReply); }, kBound)) {
        Log("FAIL no chat");
        return 1;
    }
    // The client is killed now; its leave comes by the time-out of its connection.
    if (!world.FramesUntil([&]() { return net.FindPlayerIDByName(kClientName, TRUE) == 0; }, kBound)) {
        Log("FAIL no leave");
        return 1;
    }
    Log("LEAVE %s players %d", kClientName, net.GetPlayerCount());
    if (net.GetPlayerCount() != 1) {
        Log("FAIL the slot of %s was not freed", kClientName);
        return 1;
    }
    Log("HOST DONE");
    return 0;
}

int RunClient(NetPeerWorld& world)
{
    CNetwork& net = world.Net();
    if (!ConnectToLoopback(net, FALSE)) {
        Log("FAIL connect");
        return 1;
    }
    INT nFound = -1;
    world.FramesUntil(
        [&]() {
            if (!net.EnumerateSessions(FALSE, FALSE)) {
                return false;
            }
            for (INT i = 0; i < net.m_nSessions; i++) {
                CString sName;
                if (net.GetSessionName(i, &sName) && sName == kSessionName) {
                    nFound = i;
                }
            }
            return nFound >= 0;
        },
        kBound);
    if (nFound < 0 || !net.SelectSession(nFound)) {
        Log("FAIL no session");
        return 1;
    }
    Log("FOUND %s passworded %d", kSessionName, net.IsSelectedSessionPassworded() ? 1 : 0);
    net.SetPassword(kPassword);
    int nError = -1;
    if (!net.JoinSelectedSession(&nError)) {
        Log("FAIL join %d", nError);
        return 1;
    }
    net.SetPlayerName(kClientName);
    if (!net.CreatePlayer(&nError) || nError != 0) {
        Log("FAIL player %d", nError);
        return 1;
    }
    Log("JOINED");
    // This machine controls the creature: the host's messages for it come here.
    world.MapCreature(net.GetLocalPlayerID());
    world.StartNetworkThread();
    if (!WaitForPlayers(world, kHostName, FALSE)) {
        return 1;
    }
    // As on the host, the players become visible here in place of the game's version exchange.
    net.MakePlayersVisible();

    int nNext = 0;
    bool bWrong = false;
    world.OnData([&](INT /*nSlot*/, BYTE nSubtype, const std::vector<BYTE>& aBody) {
        if (nSubtype != NetPeerWorld::DATA_BODY) {
            return;
        }
        // Every packet before this one has been dispatched: a game message just before it has run.
        const NetPeerSchedule::SCreature seen = world.Observe();
        // The schedule puts one game message at most between two bodies: the creature must show
        // it now.
        if (nNext < g_nMessages && IsGame(nNext)) {
            const int nGame = nNext;
            const NetPeerSchedule::SCreature want = Model(world.StartState(), nGame + 1);
            const bool bOk = seen == want;
            Log("RAN %d %s %s", nGame, GameKindName(GameKind(nGame)), bOk ? "ok" : "wrong");
            if (!bOk) {
                Log("  seen %s", seen.Describe().c_str());
                Log("  want %s", want.Describe().c_str());
                bWrong = true;
            }
            std::vector<BYTE> aAnswer(kAnswerSize);
            Put32(aAnswer, 0, static_cast<DWORD>(nGame));
            Put32(aAnswer, 4, 0);
            Put32(aAnswer, 8, seen.Digest());
            SendData(net, kHostName, NetPeerWorld::DATA_ANSWER, aAnswer);
            nNext++;
        }
        const std::vector<uint8_t> aWant = nNext < g_nMessages ? Body(nNext) : std::vector<uint8_t>();
        const bool bOk = aBody == aWant;
        Log("GOT %d size %u %s", nNext, static_cast<unsigned>(aBody.size()), bOk ? "ok" : "wrong");
        bWrong = bWrong || !bOk;
        std::vector<BYTE> aAnswer(kAnswerSize);
        Put32(aAnswer, 0, static_cast<DWORD>(nNext));
        Put32(aAnswer, 4, Digest(aBody.data(), aBody.size()));
        Put32(aAnswer, 8, seen.Digest());
        nNext++;
        if (nNext == g_nMessages) {
            Log("SETTINGS %s", static_cast<const char*>(world.DescribeSettings()));
        }
        SendData(net, kHostName, NetPeerWorld::DATA_ANSWER, aAnswer);
    });

    const std::string sHail = std::string("hail from ") + kHostName;
    const std::string sHostHeader = std::string("[") + kHostName + "]";
    bool bChat = false;
    const BOOL bAll = world.FramesUntil(
        [&]() {
            if (!bChat && HasChatLine(world.Layer(), sHostHeader.c_str(), sHail)) {
                world.Layer().SendChatMessage(CString((std::string("well met, ") + kHostName).c_str()));
                bChat = true;
            }
            return (bChat && nNext == g_nMessages) || bWrong;
        },
        kExchangeBound);
    if (!bAll || bWrong || nNext != g_nMessages) {
        Log("FAIL got %d messages, chat %d", nNext, bChat ? 1 : 0);
        return 1;
    }
    Log("CLIENT READY");
    // The host is killed (or this process is): the session closes by the time-out, and the
    // message queue's second step closes it here.
    if (!world.FramesUntil([&]() { return !net.GetSessionOpen(); }, kBound)) {
        Log("FAIL session still open");
        return 1;
    }
    // The game went back with the session: the loaded game is destroyed.
    Log("SESSION CLOSED game loaded %d", world.Game().m_bGameLoaded ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (strcmp(argv[1], "host") != 0 && strcmp(argv[1], "client") != 0)) {
        fprintf(stderr, "usage: netpeer host|client <port> [127.0.0.1 [brief]]\n");
        return 2;
    }
    // Only the loop-back address: this program never talks to another machine.
    if (argc >= 4 && strcmp(argv[3], "127.0.0.1") != 0) {
        fprintf(stderr, "netpeer: only 127.0.0.1 is allowed\n");
        return 2;
    }
    if (argc >= 5) {
        if (strcmp(argv[4], "brief") != 0) {
            fprintf(stderr, "netpeer: unknown option %s\n", argv[4]);
            return 2;
        }
        g_nMessages = BRIEF_MESSAGES;
    }
    const long nPort = strtol(argv[2], nullptr, 10);
    if (nPort <= 0 || nPort > 65535) {
        fprintf(stderr, "netpeer: bad port\n");
        return 2;
    }
    int nResult = 1;
    {
        PlDPlaySetUnreliableFaults(7, 11);
        PlDPlaySetPeerTimeouts(3000, 8000);
        NetPeerWorld world(static_cast<WORD>(nPort));
        if (world.Creature() == nullptr) {
            Log("FAIL no creature");
            return 1;
        }
        nResult = strcmp(argv[1], "host") == 0 ? RunHost(world) : RunClient(world);
        world.StopNetworkThread();
        world.Net().CloseSession(TRUE);
    }
    return nResult;
}
