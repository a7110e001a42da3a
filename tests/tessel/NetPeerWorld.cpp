// NetPeerWorld: the game side of one netpeer process (see the header).
#include "NetPeerWorld.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "CAIAction.h"
#include "CGameEffect.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CreatureTestBed.h"
#include "Tessel/CNetwork.h"
#include "win32/Ini.h"

namespace {

using Clock = std::chrono::steady_clock;

// The attribute stands on a declaration of its own because GCC does not take it on a definition.
// It lets the compiler check the arguments against the format.
void Log(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    vprintf(szFormat, args);
    va_end(args);
    printf("\n");
    // Output to a pipe or file is buffered in blocks, so without the flush a process reading this
    // one would see the lines late, and a crash would lose them.
    fflush(stdout);
}

// Where the creature stands at the start, on both machines.
constexpr int START_X = 160;
// With START_X this is the corner of cell (10, 10): 160 / 16 and 120 / 12. The first path of the
// schedule starts in cell (4, 6), so that message also tests the jump.
constexpr int START_Y = 120;

} // namespace

// The application's network thread: CTavrelTessel's own loop on a thread of its own.
class NetPeerThread {
public:
    // The flag is cleared before the thread starts, because an earlier NetPeerThread leaves it
    // TRUE. The application is held by reference and must outlive this object.
    explicit NetPeerThread(CGameTestTessel& app)
        : m_app(app)
    {
        m_app.m_bExitNetworkThread = FALSE;
        m_thread = std::thread([this]() { m_app.NetworkThreadLoop(); });
    }
    // The flag has to be set before the join, which blocks until NetworkThreadLoop returns.
    // Without the join, destroying a running std::thread would terminate the process.
    ~NetPeerThread()
    {
        m_app.m_bExitNetworkThread = TRUE;
        m_thread.join();
    }

private:
    CGameTestTessel& m_app;
    std::thread m_thread;
};

// The game's session layer, with the numbered data packets taken off before it and the chat
// lines logged after it.
class NetPeerWorld::CPeerSessionLayer : public CMessageHandler::ISessionLayer {
public:
    // Keeps references only, so both the world and the game's layer must outlive this object.
    CPeerSessionLayer(NetPeerWorld& world, CMessageHandler::ISessionLayer& game)
        : m_world(world)
        , m_game(game)
    {
    }

    BOOL HasLocalPlayer() override { return m_game.HasLocalPlayer(); }
    void OnChatMessage(INT nSlot, BYTE* pData, DWORD nSize) override
    {
        CChatBuffer& chat = m_world.Layer().m_cChatBuffer;
        std::vector<std::pair<CString, CString>> aLines;
        // This call is for its return value, the mark from which the second call reads; the lines
        // it collects are thrown away. Whatever the game's handler adds in between is what gets
        // logged, and if it adds nothing, nothing is.
        const LONG nBefore = chat.GetLinesSince(0, aLines);
        m_game.OnChatMessage(nSlot, pData, nSize);
        aLines.clear();
        chat.GetLinesSince(nBefore, aLines);
        for (const auto& line : aLines) {
            // The network layer's notices come from slot -1, the players' lines from their slots.
            Log("%s %s %s", nSlot < 0 ? "NOTICE" : "CHAT", static_cast<const char*>(line.first),
                static_cast<const char*>(line.second));
        }
    }
    BOOL OnSessionMessage(INT nSlot, BYTE* pData, DWORD nSize) override
    {
        // The size is tested first, so the type bytes of a packet shorter than the header are not
        // looked at. It also keeps the range copied below from running backwards; a packet of just
        // the header gives an empty body.
        if (nSize >= CTavrelMessage::SPEC_MSG_HEADER_LENGTH && pData[1] == DATA_TYPE
            && (pData[2] == DATA_BODY || pData[2] == DATA_ANSWER)) {
            // With no callback set, the packet is still reported as handled and does not reach the
            // game. The callback gets a copy of the bytes after the header, so it may keep them
            // beyond this call.
            if (m_world.m_fnData) {
                m_world.m_fnData(nSlot, pData[2],
                    std::vector<BYTE>(pData + CTavrelMessage::SPEC_MSG_HEADER_LENGTH, pData + nSize));
            }
            return TRUE;
        }
        return m_game.OnSessionMessage(nSlot, pData, nSize);
    }
    void PurgeDepartedPlayers() override { m_game.PurgeDepartedPlayers(); }
    void SendObjectUpdates() override { m_game.SendObjectUpdates(); }
    BOOL GetDialogRequestPending() override { return m_game.GetDialogRequestPending(); }
    BOOL GetDialogReplyArrived() override { return m_game.GetDialogReplyArrived(); }
    LONG GetDialogReplyCountdown() override { return m_game.GetDialogReplyCountdown(); }
    void SetDialogReplyCountdown(LONG nCountdown) override { m_game.SetDialogReplyCountdown(nCountdown); }
    void SendDialogEnd() override { m_game.SendDialogEnd(); }
    BOOL TakeCloseRequest() override { return m_game.TakeCloseRequest(); }
    BOOL TakeSessionClosed() override { return m_game.TakeSessionClosed(); }
    void UpdateListing() override { m_game.UpdateListing(); }
    BOOL GetArbitrationLock() override { return m_game.GetArbitrationLock(); }
    void SetArbitrationLock() override { m_game.SetArbitrationLock(); }
    void SendSettings() override { m_game.SendSettings(); }
    void DemandCharacterSlots() override { m_game.DemandCharacterSlots(); }

private:
    NetPeerWorld& m_world;
    CMessageHandler::ISessionLayer& m_game;
};

NetPeerWorld::NetPeerWorld(WORD nPort)
    : m_pBed(std::make_unique<CreatureTestBed>())
{
    m_pBed->Build();
    // No window draws here: this thread (the game loop) takes the frames that the game's waits
    // ask for as drawn, as the main thread would (the game destroyed when a session is lost).
    m_pBed->World().HookSleeps(TRUE);
    const char* szIni = App().GetIniFileName();
    char szPort[16];
    snprintf(szPort, sizeof(szPort), "%u", static_cast<unsigned>(nPort));
    WritePrivateProfileString("Multiplayer", "Port", szPort, szIni);
    // No online listing and no voice chat from a test run.
    WritePrivateProfileString("GameSpy", "Enabled", "0", szIni);
    WritePrivateProfileString("RogerWilco", "Enabled", "0", szIni);

    // If no creature comes back, the id and the start state keep their initial values, and
    // Creature(), MapCreature() and Observe() have to cope with that.
    CGameSprite* pCreature = m_pBed->AddCreature(CreatureTestBed::Creature(0x5100), CPoint(START_X, START_Y));
    if (pCreature != nullptr) {
        m_nCreature = pCreature->m_id;
        std::vector<uint32_t> aSound;
        for (int i = 0; i < NetPeerSchedule::SOUND_ENTRIES; i++) {
            aSound.push_back(static_cast<uint32_t>(pCreature->m_baseStats.m_soundSet[i]));
        }
        // The start state is read from the creature itself, not from the constants, so that Model
        // begins with exactly what Observe would report now.
        m_start = NetPeerSchedule::Start(aSound, pCreature->m_pos.x, pCreature->m_pos.y);
    }
    CMessageHandler& handler = Handler();
    // The game's own layer is fetched before the handler's pointer is replaced, since the wrapper
    // passes on to it whatever it does not take itself.
    m_pLayer = std::make_unique<CPeerSessionLayer>(*this, handler.SessionLayer());
    handler.m_pSessionLayer = m_pLayer.get();
}

// The network thread stops first, while the application it runs on still exists. The handler's
// pointer is then cleared because m_pLayer, which it points to, is destroyed with the members.
NetPeerWorld::~NetPeerWorld()
{
    StopNetworkThread();
    Handler().m_pSessionLayer = nullptr;
}

CGameTestTessel& NetPeerWorld::App()
{
    return m_pBed->World().App();
}

CNetwork& NetPeerWorld::Net()
{
    return App().cNetwork;
}

COmnGame& NetPeerWorld::Game()
{
    return m_pBed->Game();
}

CTavrelMessage& NetPeerWorld::Layer()
{
    return *App().GetTavrelMessage();
}

CMultiplayerSettings& NetPeerWorld::Settings()
{
    return Game().GetMultiplayerSettings();
}

CMessageHandler& NetPeerWorld::Handler()
{
    return App().m_cMessageHandler;
}

void NetPeerWorld::StartNetworkThread()
{
    // A second call while the thread runs does nothing; after StopNetworkThread a new thread can
    // be started.
    if (m_pThread == nullptr) {
        m_pThread = std::make_unique<NetPeerThread>(App());
    }
}

void NetPeerWorld::StopNetworkThread()
{
    // Blocks until the thread has ended, through the destructor of NetPeerThread. It does nothing
    // if no thread was started.
    m_pThread.reset();
}

// Writes the same controller and object id into the creature and into the remote object array,
// where the pair leads to the local id m_nCreature. The two places must agree, so change them
// together.
void NetPeerWorld::MapCreature(DWORD idController)
{
    CGameSprite* p = Creature();
    if (p == nullptr) {
        return;
    }
    p->m_remotePlayerId = static_cast<LONG>(idController);
    p->m_remoteObjectId = REMOTE_OBJECT_ID;
    Game().m_cRemoteObjectArray.Add(static_cast<LONG>(idController), REMOTE_OBJECT_ID, m_nCreature, FALSE);
}

CGameSprite* NetPeerWorld::Creature()
{
    // The creature is looked up by id on each call and no pointer is kept, so callers must expect
    // null.
    return m_nCreature >= 0 ? m_pBed->Find(m_nCreature) : nullptr;
}

// Reads the live creature into the form that Model computes, so the two can be compared with ==.
// Without a creature the result has no sound entries at all, so it does not equal a state made by
// Start, which has twelve.
NetPeerSchedule::SCreature NetPeerWorld::Observe()
{
    NetPeerSchedule::SCreature s;
    CGameSprite* p = Creature();
    if (p == nullptr) {
        return s;
    }
    POSITION pos = p->m_queuedActions.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext returns the current action and moves pos on, so the list is read from the head,
        // the order Model keeps.
        const CAIAction* pAction = p->m_queuedActions.GetNext(pos);
        s.aQueue.push_back({ pAction->m_actionID, pAction->m_specificID });
    }
    for (int i = 0; i < NetPeerSchedule::SOUND_ENTRIES; i++) {
        s.aSound.push_back(static_cast<uint32_t>(p->m_baseStats.m_soundSet[i]));
    }
    // The count means something only with a path array, so a null m_pPath reads as no path
    // whatever m_nPath says.
    s.nPath = p->m_pPath != nullptr ? p->m_nPath : 0;
    if (s.nPath > 0) {
        s.nLastNode = p->m_pPath[s.nPath - 1];
        s.nPathIndex = p->m_nPathIndex;
    }
    s.nX = p->m_pos.x;
    s.nY = p->m_pos.y;
    // Brought to 0 or 1 because the model uses just these values and the digest takes in the
    // number itself.
    s.bFormation = p->m_bFormationMoveSignal ? 1 : 0;
    s.nEffects = static_cast<int>(p->m_aAddEffectCalls.size());
    if (s.nEffects > 0) {
        // The effects are counted from the recorded calls, and back() needs at least one of them.
        s.nLastEffectParam = p->m_aAddEffectCalls.back().block.m_param1;
    }
    return s;
}

void NetPeerWorld::Frame()
{
    Handler().AsynchronousUpdate();
    Handler().SynchronousUpdate();
}

// Runs at least one frame, even with a bound of 0, and asks fnDone before looking at the clock, so
// success in a late last frame still counts. The bound is not exact: a frame that has begun is
// finished. Returns FALSE on timeout.
BOOL NetPeerWorld::FramesUntil(const std::function<bool()>& fnDone, DWORD nBoundMs)
{
    const auto tEnd = Clock::now() + std::chrono::milliseconds(nBoundMs);
    for (;;) {
        Frame();
        if (fnDone()) {
            return TRUE;
        }
        if (Clock::now() > tEnd) {
            return FALSE;
        }
        // The short sleep gives the network thread time to run instead of spinning on the
        // processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Builds one line of text that can be compared between the machines, so whatever depends on the
// local slot order is sorted by player id first.
CString NetPeerWorld::DescribeSettings()
{
    CMultiplayerSettings& s = Settings();
    std::string sLine;
    char sz[96];
    // Players by id (their slots differ between the machines), in id order.
    std::vector<std::pair<DWORD, INT>> aPlayers;
    for (INT nSlot = 0; nSlot < CMultiplayerSettings::MAX_PLAYERS; nSlot++) {
        const DWORD id = Net().GetPlayerID(nSlot);
        // An id of 0 is taken as an empty slot. The slot is kept beside the id because
        // GetPermission below asks by slot.
        if (id != 0) {
            aPlayers.push_back({ id, nSlot });
        }
    }
    std::sort(aPlayers.begin(), aPlayers.end());
    for (const auto& player : aPlayers) {
        snprintf(sz, sizeof(sz), "player %lu permissions ", static_cast<unsigned long>(player.first));
        sLine += sz;
        for (INT n = 0; n < 8; n++) {
            sLine += s.GetPermission(player.second, n) ? '1' : '0';
        }
        sLine += ' ';
    }
    sLine += "default ";
    for (INT n = 0; n < 8; n++) {
        sLine += s.m_cDefaultPermission.GetStoredPermission(n) ? '1' : '0';
    }
    std::vector<DWORD> aReady;
    for (INT n = 0; n < CMultiplayerSettings::MAX_PLAYERS; n++) {
        if (s.m_pnPlayerReady[n] != 0) {
            aReady.push_back(s.m_pnPlayerReady[n]);
        }
    }
    // Sorted for the same reason as the players: ready entries 7, 0, 3 on one machine and 3, 7, 0
    // on another both print as 3 7.
    std::sort(aReady.begin(), aReady.end());
    sLine += " ready";
    for (DWORD id : aReady) {
        snprintf(sz, sizeof(sz), " %lu", static_cast<unsigned long>(id));
        sLine += sz;
    }
    sLine += " characters";
    // Characters stay in array order, empty ones included, so a character's place in the line
    // tells its number.
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        snprintf(sz, sizeof(sz), " %lu/%u/%u",
            static_cast<unsigned long>(s.m_pnCharacterControlledByPlayer[n]),
            static_cast<unsigned>(s.m_pbCharacterReady[n]), static_cast<unsigned>(s.m_pnCharacterStatus[n]));
        sLine += sz;
    }
    snprintf(sz, sizeof(sz), " importing %u store %u joins %u lock %u loaded %u start %s %ld,%ld",
        static_cast<unsigned>(s.m_nImportingBitField), static_cast<unsigned>(s.m_bRestrictStore),
        static_cast<unsigned>(s.m_bJoinRequests), static_cast<unsigned>(s.m_bArbitrationLockStatus),
        static_cast<unsigned>(s.m_bGameLoaded), static_cast<const char*>(s.m_sStartArea),
        static_cast<long>(s.m_ptStartPoint.x), static_cast<long>(s.m_ptStartPoint.y));
    sLine += sz;
    return CString(sLine.c_str());
}
