// CTavrelMessage: the session message layer, every message between the machines of a session
// other than the game-change messages ('C').
//
// A session message is a game packet [0xFF][type letter][subtype letter][body]; every size counts
// the three header bytes. The layer fetches the waiting message of one kind from the lowest player
// slot (FetchSpecificMessage), serves the requests that another machine may be blocked on while
// this one waits (HandleBlockingMessages, BlockingWait), routes received packets by their letters
// (DispatchMessage), carries the settings body ('M','S') and the chat line.
//
// The layer reaches the network through a CNetworkPort: the application's network object unless
// a test installs its own port (SetNetworkPort) before the threads run.
//
// Threads: every sender, handler and wait runs on the game-loop thread. The session hooks set
// m_bCloseRequested and m_bSessionEnded from the network thread (atomics); the chat history locks
// itself; the reply texts are set before the threads run.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

#include "CChatBuffer.h"
#include "CItem.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CString.h"

class CGameObject;
class CProgressBar;
class CWriteStream;

class CTavrelMessage {
public:
    // The network calls this layer makes (the network object's own names and meanings).
    class CNetworkPort {
    public:
        virtual ~CNetworkPort() = default;
        virtual BOOL GetSessionOpen() = 0;
        virtual BOOL GetSessionHosting() = 0;
        // The local player's id (0 until it exists) and name.
        virtual DWORD GetLocalPlayerID() = 0;
        virtual void GetLocalPlayerName(CString& sName) = 0;
        // The slot of the session's host player, -1 when unknown.
        virtual INT GetHostPlayerSlot() = 0;
        // The id and name of a visible player's slot (0 and empty otherwise).
        virtual DWORD GetPlayerID(INT nSlot) = 0;
        virtual void GetPlayerName(INT nSlot, CString& sName) = 0;
        virtual INT FindPlayerLocationByID(DWORD idPlayer, BOOL bInvisibleToo) = 0;
        virtual DWORD FindPlayerIDByName(const CString& sName, BOOL bInvisibleToo) = 0;
        // Entry nEntry (0..5) of the kicked list (0: free), and a kick.
        virtual DWORD GetKickedPlayerID(INT nEntry) = 0;
        virtual BOOL KickPlayer(DWORD idPlayer, BOOL bImmediate) = 0;
        virtual BOOL SendSpecificMessage(const CString& sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubtype,
            const BYTE* pData, DWORD dwSize)
            = 0;
        virtual BOOL SendRawMessage(
            const CString& sPlayerName, DWORD dwFlags, const BYTE* pData, DWORD dwSize)
            = 0;
        virtual BOOL PeekSpecificMessage(const CString& sPlayerName, BYTE nType, BYTE nSubtype) = 0;
        // Takes the first complete message of that kind from that player into rMessage (the whole
        // packet, header included); FALSE when there is none.
        virtual BOOL FetchSpecificMessage(
            const CString& sPlayerName, BYTE nType, BYTE nSubtype, std::vector<BYTE>& rMessage)
            = 0;
        virtual void SetJoinEnabled(BOOL bEnabled) = 0;
        // The matchmaking replies' view of the session: its name, whether it has a password
        // (never the password itself) and whether it lets new players join.
        virtual void GetSessionName(CString& sName) { sName.Empty(); }
        virtual BOOL GetSessionPassworded() { return FALSE; }
        virtual BOOL GetJoinEnabled() { return FALSE; }
        virtual BOOL SetInSessionOptions() = 0;
        // Asks the main thread for a frame, so that the current screen keeps being drawn.
        virtual void RequestFrame() = 0;
        // ---- version check and removal of players ----
        // Closes this machine's session (at once with bImmediate).
        virtual void CloseSession(BOOL bImmediate) = 0;
    };

    // Header bytes of a game packet.
    static constexpr DWORD SPEC_MSG_HEADER_LENGTH = 3;
    static constexpr BYTE SPEC_MSG_FLAG = 0xFF;
    // Send flags of the network object: every player, a framed game message, players not yet
    // visible too.
    static constexpr DWORD SEND_ALL_PLAYERS = 0x100;
    static constexpr DWORD SEND_GAME_MESSAGE = 0x200;
    static constexpr DWORD SEND_INVISIBLE_TOO = 0x800;
    // Player slots of a session.
    static constexpr INT MAX_PLAYERS = 6;

    // Type and subtype letters of the kinds this layer builds now.
    static constexpr BYTE MSG_TYPE_SETTINGS = 'M';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_FULL = 'S';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_DEMAND = 'D';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_PERMISSION = 'p';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_PLAYER_READY = 'y';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_CHARACTER_CONTROL = 'c';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_CHARACTER_READY = 'r';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_CHARACTER_STATUS = 's';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_IMPORTING = 'i';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_RESTRICT_STORE = '9';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_JOIN_REQUEST = 'j';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_MEMORY = '6';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_LOCK_STATUS = 'l';
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_GAME_LOADED = 'a';
    static constexpr BYTE MSG_TYPE_VERSION = 'V';
    static constexpr BYTE MSG_SUBTYPE_VERSION_SERVER = 's';
    static constexpr BYTE MSG_TYPE_CHARACTER_SLOT = 'P';
    static constexpr BYTE MSG_SUBTYPE_CHARACTER_SLOT_DATA = 'd';
    static constexpr BYTE MSG_SUBTYPE_CHARACTER_SLOT_DEMAND = 'D';
    static constexpr BYTE MSG_TYPE_SIGNAL = 'S';
    static constexpr BYTE MSG_SUBTYPE_SIGNAL = 'S';
    static constexpr BYTE MSG_TYPE_RESOURCE = 'R';
    static constexpr BYTE MSG_SUBTYPE_RESOURCE_DEMAND = 'D';
    static constexpr BYTE MSG_SUBTYPE_RESOURCE_REPLY = 'R';
    // Signal types: the host signals every client, a client signals the host.
    static constexpr BYTE SIGNAL_ALL_CLIENTS = 'C';
    static constexpr BYTE SIGNAL_SERVER = 'S';
    // The resource types a client may fetch from the host: an area, the talk table's override
    // pair (always under the name "DEFAULT"), the saved game record and the world map.
    static constexpr WORD RESOURCE_TYPE_AREA = 1010;
    static constexpr WORD RESOURCE_TYPE_TALK_OVERRIDE = 1011;
    static constexpr WORD RESOURCE_TYPE_GAME = 1013;
    static constexpr WORD RESOURCE_TYPE_WORLD_MAP = 1015;
    // Longest resource name on the wire.
    static constexpr DWORD MAX_RESREF_LENGTH = 8;
    // The game-change messages' type letter (routed by the message queue, not here).
    static constexpr BYTE MSG_TYPE_GAME_CHANGE = 'C';
    // Signal queue entries.
    static constexpr BYTE SIGNAL_QUEUE_SIZE = 24;
    // Lines the chat message carries at most per text (its length byte; 255 would read as 0xFF).
    static constexpr DWORD MAX_CHAT_TEXT = 254;

    CTavrelMessage();
    ~CTavrelMessage();
    CTavrelMessage(const CTavrelMessage&) = delete;
    CTavrelMessage& operator=(const CTavrelMessage&) = delete;

    // The network port in use; SetNetworkPort(nullptr) goes back to the application's network
    // object. The port is not owned.
    CNetworkPort& Network();
    void SetNetworkPort(CNetworkPort* pPort);

    // ---- the layer (fetch, blocking requests, waits, dispatch) ----
    // The first waiting message of that kind from the player slots 0..5 in order (slots without a
    // player skipped): TRUE with the message and its slot; FALSE leaving both as they were.
    BOOL FetchSpecificMessage(BYTE nType, BYTE nSubtype, INT* pnPlayerSlot, std::vector<BYTE>& rMessage);
    // Serves at most one message of each of the eight request kinds that another machine may be
    // blocked on, in the fixed order ('R','D', 'M','D', 'P','U', 'P','D', 'I','R', 'D','R',
    // 'X','R', 'x','R'). m_bInBlockingWait is set for the length of the call.
    void HandleBlockingMessages();
    // Waits until the named player's message of that kind is waiting (TRUE) or the session has
    // closed (FALSE): each round serves the blocking requests, asks for a frame and sleeps 60 ms.
    // No time-out of its own.
    BOOL BlockingWait(const CString& sPlayerName, BYTE nType, BYTE nSubtype);
    // Routes one received game packet (byte 0 is 0xFF, type not 'C') to its handler by its letters;
    // a kind that the table does not list is dropped without a report. FALSE when not applied.
    BOOL DispatchMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // The three kinds handled while this machine's player is not yet in the settings' ready set:
    // 'M','S', 'V','s' and 'P','d'.
    static BOOL IsHandledBeforeReady(BYTE nType, BYTE nSubtype);
    // Whether the dispatch table lists the kind.
    static BOOL IsKnownKind(BYTE nType, BYTE nSubtype);

    // ---- settings ('M') ----
    // Host in a session: the settings body to the named player (flags 0x200), or to every player,
    // the not yet visible ones too, for the empty name (0xB00). TRUE once handed on.
    BOOL SendSettings(const CString& sPlayerName);
    // Client in a session, from the host only: the settings body is taken apart (refused whole,
    // with one log line, when it is malformed).
    BOOL OnSettings(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client requests to the host, sent with flags 0x200 to the host player's name: the ready flag
    // of a player ('M','y'), a character slot's controller ('M','c'), its ready flag ('M','r') and
    // a status signal ('M','s'). FALSE (nothing sent) outside a client's session or without a
    // host name.
    BOOL SettingsPlayerReadySet(DWORD idPlayer, BOOL bValue);
    BOOL SettingsCharacterControlSet(
        DWORD idPlayer, INT nCharacterSlot, BOOL bSendToAll, BOOL bUpdateCharacter);
    BOOL SettingsCharacterReadySet(INT nCharacterSlot, BOOL bValue);
    BOOL SettingsCharacterSlotStatus(WORD nCharacterSlot, BYTE nSignal);
    // Their handlers on the host (a client's copy takes 'M','c' and 'M','r' from the host only).
    // A body of another size, a character slot outside 0..5, a player id that is not the sender's
    // own (unless the sender is the leader or the host) and a slot the sender does not control
    // are refused with one log line and no change; an accepted request goes through the settings'
    // setter, which sends the settings to every player.
    BOOL OnSettingsPlayerReadySet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsCharacterControlSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsCharacterReadySet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsCharacterSlotStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- settings options ----
    // Client requests to the host (flags 0x200), as the requests above: a permission of a
    // player by id (0: the default set) ('M','p'), the importing option ('M','i'), the restrict
    // store option ('M','9'), the join requests option ('M','j'), the arbitration lock ('M','L')
    // and this machine's lower "Memory Level" and "Memory Access" ('M','6').
    static constexpr BYTE MSG_SUBTYPE_SETTINGS_LOCK_REQUEST = 'L';
    BOOL SettingsPermissionSet(DWORD idPlayer, INT nPermission, BOOL bValue);
    BOOL SettingsImportingOptionSet(BYTE nValue);
    BOOL SettingsRestrictStoreOptionSet(BYTE nValue);
    BOOL SettingsJoinRequestOptionSet(BYTE nValue);
    BOOL SettingsArbitrationLockRequest(BYTE nValue);
    BOOL SettingsMemoryOptions(DWORD nMemoryLevel, DWORD nMemoryAccess);
    // Their handlers. 'M','p', 'M','i', 'M','9', 'M','j': on the host from a leader (permission
    // 6), on a client from the host only; applied through the settings' setter, the settings then
    // sent to every player. 'M','L': on the host from a leader. 'M','6' on the host from anyone:
    // each value lower than the host's is taken and the settings sent. A body of another size, a
    // permission outside 0..7, a value other than 0 or 1 for a permission or the lock, an
    // importing value other than 7, 3 or 1 and a player id no visible player holds are refused
    // with one log line and no change.
    BOOL OnSettingsPermissionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsImportingOptionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsRestrictStoreOptionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsJoinRequestOptionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsArbitrationLockRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsMemoryOptions(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end settings options ----
    // Host announcements of the arbitration lock ('M','l') and the game-loaded flag ('M','a') to
    // every player (flags 0x300); FALSE outside the host's session.
    BOOL SettingsArbitrationLockStatus(BYTE nValue);
    BOOL SettingsGameLoaded(BYTE nValue);
    // Their handlers on a client: from the host's slot only, 4 bytes, a value of 0 or 1; stored in
    // the settings. Anything else: one log line, no change.
    BOOL OnSettingsArbitrationLockStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnSettingsGameLoaded(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);

    // ---- chat line ----
    // A line "name:text" goes to that visible player only, any other line to everybody; the pair
    // (header, line) joins the chat history. Outside a session: (empty, "You talking to me?").
    BOOL SendChatMessage(const CString& sLine);
    // A received chat line (byte 0 not 0xFF): [h][header][t][line]. The name in the header must
    // be the sender's own; another name is replaced by the sender's, with one log line. A line
    // that runs past its end is dropped with one log line.
    BOOL OnChatMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);

    // ---- version check ('V','s') ----
    // [3] BYTE 3 (format), [4] BYTE n, n characters of the version text, BYTE expansion, LONG
    // frame rate, BYTE arena: 11 + n bytes.
    static constexpr BYTE MSG_VERSION_FORMAT = 3;
    // m_nVersionMismatchReason: the version texts, the frame rates, the arena modes differ.
    static constexpr BYTE VERSION_MISMATCH_TEXT = 1;
    static constexpr BYTE VERSION_MISMATCH_FRAME_RATE = 3;
    static constexpr BYTE VERSION_MISMATCH_ARENA = 4;
    // This program's version text "v<major>.<minor>.<build>" from g_sProductVersion ("2, 0, ..."
    // or "2.0...."; a missing number counts 0) and g_sPrivateBuild.
    static CString GetVersionText();
    // Host in a session: the version text, the expansion flag, the frame rate and the arena flag
    // to the named player (flags 0xA00, invisible players too). FALSE on a client, outside a
    // session and for this machine's own name.
    BOOL SendVersion(const CString& sPlayerName);
    // Client in a session, from the host's slot only: compares the host's version text, frame
    // rate and arena mode with this machine's; the first that differs is recorded (reason, the
    // host's and this machine's values) and closes the session at once (FALSE). A host with the
    // expansion switches this machine's expansion flags on; a client started with "+connect"
    // takes the host's arena mode. A body whose length is not 11 + n is dropped with one log
    // line and changes nothing.
    BOOL OnVersion(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // One line "TKMain: ..." in the game's log (when logging is on): what a session run shows.
    static void SessionLine(const char* szFormat, ...);
    // ---- removing players ('K') and departed players ----
    //   'K','R'  4 + n  BYTE n (1..32), n characters of the player's name   (client to host)
    //   'K','H'  3      you are removed                                 (host to the removed player)
    //   'K','S'  7      DWORD the removed player's id                   (host to each other player)
    static constexpr BYTE MSG_TYPE_KICK = 'K';
    static constexpr BYTE MSG_SUBTYPE_KICK_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_KICKED_BY_HOST = 'H';
    static constexpr BYTE MSG_SUBTYPE_PLAYER_KICKED = 'S';
    // The longest player name a removal request carries.
    static constexpr DWORD MAX_KICK_NAME = 32;
    // The departed players kept at most until the next purge.
    static constexpr size_t MAX_DEPARTED_PLAYERS = 64;
    // On the host: tells every other player ('K','S'), tells the player ('K','H'), waits 500 ms
    // and removes it (the network bars its id from joining again). On a client: asks the host
    // ('K','R'). FALSE outside a session, without a host, for the host's own name and, on the
    // host, for a name no visible player holds.
    BOOL KickPlayer(const CString& sPlayerName);
    // Host: a removal request, only from a sender with the leader permission (6), for a visible
    // player that is not the host; nothing is answered. A name of 0 or more than 32 characters,
    // or a body of another length: one log line, no change.
    BOOL OnKickRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: 'K','S' with the player's id to every visible player but this machine and the player.
    void SendPlayerKicked(const CString& sPlayerName);
    // Client, from the host's slot only: 'K','S' removes that player from this machine's table;
    // 'K','H' closes this machine's session at once. Anything else: one log line, no change.
    BOOL OnPlayerKicked(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnKickedByHost(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Records a departed player (any thread, under m_critSect), whose objects PurgeDepartedPlayers
    // hands over; a player already recorded is not recorded twice. TRUE.
    BOOL AddDepartedPlayer(DWORD idPlayer);
    // Game loop: every recorded player's objects go to this machine's player (the host's, on the
    // host), in the order they left; the list is emptied. TRUE.
    BOOL PurgeDepartedPlayers();
    // The session hooks of the network thread only record what happened; HandleSessionEvents
    // (the message pass, on the game loop, before any message is received) runs the steps in the
    // order they were recorded: a joined player gets the version before the settings go out, a
    // visible player its default permissions, a leaver's settings are freed and the rest told.
    void RecordPlayerJoined(const CString& sName);
    void RecordPlayerVisible(DWORD idPlayer);
    void RecordPlayerLeft(DWORD idPlayer, const CString& sName, INT nPlayerSlot);
    void HandleSessionEvents();
    // Guards m_pnDepartedPlayers, m_bDepartedPlayers and the recorded session events.
    CCriticalSection m_critSect;
    // ---- end removing players ----
    // ---- the session families ----
    // ---- signals ('S','R', 'S','S') ----
    static constexpr BYTE MSG_SUBTYPE_REQUEST_SIGNAL = 'R';
    // The signal values the callers use: '1' a client has finished the step the host waits for,
    // '3' and '4' an area transition's arrival and release, '5' the scripts' synchronisation
    // point, '6' the end of the game.
    static constexpr BYTE SIGNAL_VALUE_1 = '1';
    static constexpr BYTE SIGNAL_VALUE_2 = '2';
    static constexpr BYTE SIGNAL_VALUE_3 = '3';
    static constexpr BYTE SIGNAL_VALUE_4 = '4';
    static constexpr BYTE SIGNAL_VALUE_5 = '5';
    static constexpr BYTE SIGNAL_VALUE_6 = '6';
    // Host of an open session: 'S','R' with the value to every player (0x300). FALSE otherwise.
    BOOL RequestSignal(BYTE nSignal);
    // Client, from the host's slot only, 4 bytes: answers with SendSignal (SIGNAL_SERVER, value);
    // for '6' the start screen is first told that the game is ending. Anything else: one log
    // line, no answer.
    BOOL OnRequestSignal(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: waits until every client has delivered (SIGNAL_SERVER, nSignal), counting the client
    // time-out (m_nClientTimeout seconds) from the start of the wait. Each round hands the seconds
    // left to fnRound (the caller shows them and sends its progress); once they have run out,
    // KickPlayersWithoutSignal removes one silent player per round. Between rounds it serves the
    // blocking requests, asks for a frame and sleeps 60 ms. TRUE when complete; FALSE outside the
    // host's session or once the session has closed.
    BOOL WaitForClientSignal(BYTE nSignal, const std::function<void(DWORD nSecondsLeft)>& fnRound = nullptr);
    // SIGNAL_SERVER goes from a client to the host player (flags 0x200), any other type to every
    // player (0x300). FALSE outside a session; TRUE once handed on.
    BOOL SendSignal(BYTE nSignalType, BYTE nSignal);
    // Queues (sender's slot, type, value): 5 bytes, a sender slot 0..5, a type of SIGNAL_SERVER
    // only on the host and SIGNAL_ALL_CLIENTS only from the host's slot. Anything else, and a
    // signal that finds the queue full (23 entries), is dropped with one log line.
    BOOL OnSignal(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // TRUE when every awaited player has delivered the signal (the host awaits every visible
    // client, a client the host); the matching entries are then removed. Otherwise it takes at
    // most one waiting 'S','S' of the first missing player into the queue and answers FALSE.
    // 255 outside a session.
    BYTE CheckSignal(BYTE nSignalType, BYTE nSignal);
    // CheckSignal until complete (TRUE), asking for a frame and sleeping 60 ms between rounds;
    // FALSE once the session is closed. No time-out of its own.
    BOOL WaitForSignal(BYTE nSignalType, BYTE nSignal);
    // Host: removes the first awaited player, in slot order, that has not delivered the signal.
    // TRUE; 255 outside a session.
    BYTE KickPlayersWithoutSignal(BYTE nSignalType, BYTE nSignal);
    // Drops every queued entry of that type and value; the others move to the front.
    void RemoveSignals(BYTE nSignalType, BYTE nSignal);

    // ---- rest, return to the world, weather and time (CTavrelMessage_World.cpp) ----
    static constexpr BYTE MSG_TYPE_REST = 'r';
    static constexpr BYTE MSG_SUBTYPE_REST_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_REST_ANNOUNCEMENT = 'A';
    static constexpr BYTE MSG_TYPE_RETURN_TO_WORLD = 'q';
    static constexpr BYTE MSG_SUBTYPE_RETURN_REQUEST = 'r';
    static constexpr BYTE MSG_SUBTYPE_RETURN_ANNOUNCEMENT = 's';
    static constexpr BYTE MSG_TYPE_WEATHER = 'W';
    static constexpr BYTE MSG_SUBTYPE_WEATHER = 'w';
    static constexpr BYTE MSG_TYPE_TIME = 'T';
    static constexpr BYTE MSG_SUBTYPE_TIME_SYNCHRONIZE = 't';
    static constexpr BYTE MSG_SUBTYPE_TIME_ADVANCE = 'c';
    // The largest clock advance a client may ask of the host: two game days (a client's callers
    // ask for less than one), so that no request wraps the host's clock.
    static constexpr DWORD MAX_TIME_ADVANCE = 216000;
    // A client's rest request to the host player (heal, renting, movie, cost; flags 0x200). FALSE
    // (nothing sent) outside a client's session or without a host name.
    BOOL RequestRest(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    // The host's rest announcement to every player (dream, heal, renting, movie, cost; flags
    // 0x300). FALSE outside the host's session.
    BOOL SendRestAnnouncement(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    // On the host: the game's RestParty with the request's values (it waits for the game tick
    // while the game is busy). On a client, from the host only: the game's RestParty with the
    // announcement's values while m_bInRestAnnouncement is set. A message of another length (13
    // and 14 bytes) is dropped with one log line; the other side ignores it.
    BOOL OnRequestRest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnRestAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // A client asks the host to return every machine to the world screen ('q','r'); the host tells
    // every player to return ('q','s'). FALSE outside the sender's side of a session.
    BOOL RequestReturnToWorld();
    BOOL SendReturnToWorld();
    // Host: a player with the leader permission (6) returns the world, at once or, while the game
    // is busy, at the next game tick; anyone else is ignored. Client, from the host only: the
    // world screen becomes the active screen, keeps its paused state and leaves dialog mode.
    BOOL OnRequestReturnToWorld(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnReturnToWorld(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: the weather state word to every player. Client, from the host only: the world
    // screen's weather takes the state in the visible area.
    BOOL SendWeather(WORD wState);
    BOOL OnWeather(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: the game time to every player, with bAdvanced 1 after a jump of the clock. Client,
    // from the host only: the clock follows (CTimerWorld::OnTimeSynchronize).
    BOOL TimeSynchronize(DWORD nTime, BOOL bAdvanced);
    BOOL OnTimeSynchronize(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client: asks the host to move the clock on by nTicks. Host: advances its clock as its own
    // jump does (900 ticks or less change nothing); more than MAX_TIME_ADVANCE is refused.
    BOOL RequestTimeAdvance(DWORD nTicks);
    BOOL OnRequestTimeAdvance(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // The host cannot take a session decision now: a conversation or a cut scene runs, the
    // dialog lock is taken or the world screen is held paused (such requests wait for the game
    // tick).
    static BOOL IsGameBusy();

private:
    // A client request of this family to the host player (flags 0x200) and a host announcement to
    // every player (0x300); FALSE outside that side of a session or without a host name.
    BOOL SendWorldRequest(BYTE nType, BYTE nSubtype, const BYTE* pBody, DWORD nBody);
    BOOL SendWorldAnnouncement(BYTE nType, BYTE nSubtype, const BYTE* pBody, DWORD nBody);

public:
    // ---- end rest, return to the world, weather and time ----

    // ---- character slots ('P','U', 'P','u', 'P','D', 'P','d') ----
    // The range of DemandCharacterSlot, UpdateCharacterSlots and BroadcastCharacterSlotData is
    // every slot with bAll, else nSlot alone. With bShowProgress they show their caption on the
    // progress record the first time they act and add 500000 to its progress per slot of the
    // range; at the end the caption goes and the loading status's progress is reset.
    static constexpr BYTE MSG_SUBTYPE_CHARACTER_SLOT_UPDATE_DEMAND = 'U';
    static constexpr BYTE MSG_SUBTYPE_CHARACTER_SLOT_UPDATE = 'u';
    // Fetches the character of every slot of the range that another player controls and applies
    // it ('P','U', waiting for the 'P','u'). The demand is sent again every 8 s; on the host the
    // fourth time-out removes the silent player; a client whose controller has gone asks the host.
    void DemandCharacterSlot(BOOL bAll, SHORT nSlot, BOOL bShowProgress);
    // Pushes the characters of the range that this machine controls (the host: all) to every
    // player ('P','u').
    void UpdateCharacterSlots(BOOL bAll, SHORT nSlot, BOOL bShowProgress);
    // 'P','U' with the slot to the player of nPlayerSlot; FALSE outside a session or without a
    // visible player there.
    BOOL UpdateDemandCharacterSlot(SHORT nSlot, SHORT nPlayerSlot);
    // Answers a 'P','U' with the slot's 'P','u' (the world screen first takes over from the
    // inventory and the store). 5 bytes and a slot 0..5, else one log line and no answer.
    BOOL OnUpdateDemandCharacterSlot(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // 'P','u' of the slot to the named player (flags 0x200), or to every player for the empty
    // name (0x300): statistics, variables, animation, portrait icons, party record, creature
    // data and name text.
    BOOL UpdateDemandCharacterSlotReply(const CString& sPlayerName, SHORT nSlot, BOOL bValid);
    // Applies a 'P','u' (only from the host or the slot's controller): the received creature
    // replaces the slot's creature in place, under its id, in its area, at its position, with its
    // remote ids, selection and level-4 script. A body whose lengths do not add up, a statistics
    // block of another size, creature data the reader refuses, an empty slot here: one log line,
    // no change, FALSE.
    BOOL OnUpdateCharacterSlotReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // 'P','D' with the slot: with bFromHost to the host, waiting for its 'P','d' and applying it;
    // else to the player of nPlayerSlot without waiting. FALSE outside a session, on the host
    // with bFromHost, without a name to send to and when the session closes during the wait.
    BOOL DemandCharacterSlotData(SHORT nSlot, BOOL bFromHost, SHORT nPlayerSlot);
    // Answers a 'P','D' of the sender's with the slot's data (an empty slot answers empty).
    // 5 bytes and a slot 0..5, else one log line and no answer.
    BOOL OnDemandCharacterSlotData(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Sends 'P','d' of the characters of the range that this machine controls (the host: all)
    // to every other visible player.
    void BroadcastCharacterSlotData(BOOL bAll, SHORT nSlot, BOOL bShowProgress);
    // 'P','d' of the slot to the named player (flags 0x200): the slot, the valid byte and, when
    // valid, the party record, the creature data, the local variables and the name text.
    BOOL SendCharacterSlotData(const CString& sPlayerName, SHORT nCharacterSlot, BOOL bValid);
    // Applies a 'P','d': only from the host or the slot's controlling player. Valid: a new
    // creature from the creature data (through the creature reader) fills the slot, whose old
    // creature goes; on the host the slot's status becomes filled; a name text goes under the
    // strref 62016 + slot. Empty: the slot is cleared. A body whose lengths do not add up, or
    // whose creature data are refused, changes nothing (one log line, FALSE).
    BOOL OnCharacterSlotData(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end character slots ----

    // ---- matchmaking query replies (CTavrelMessage_Matchmaking.cpp) ----
    // The four replies the matchmaking reporter hands to the service, in its backslash-separated
    // key/value form: basic (game name, build, location), info (session, chapter, party and
    // player counts, join mode, whether a password is set), rules (frame rate, reputation,
    // difficulty, importing and default permissions, whether a command-line password is set) and
    // players (each reported character). Passwords are reported as 0 or 1 only. TRUE always.
    BOOL BuildQueryBasicReply(CString& sReply);
    BOOL BuildQueryInfoReply(CString& sReply);
    BOOL BuildQueryRulesReply(CString& sReply);
    BOOL BuildQueryPlayersReply(CString& sReply);
    // Every backslash of the text becomes '/', so a value cannot start a key.
    static void ReplaceBackslashes(CString& sText);

    // The network layer asked to close the session; the message queue's second step closes it.
    std::atomic<BOOL> m_bCloseRequested;
    // The session has closed; the message queue's second step takes the game back.
    std::atomic<BOOL> m_bSessionEnded;

    // ---- members of the layer, initial values set by the constructor ----
    BYTE m_bCreatingRemoteObject;
    BYTE m_bDeletingRemoteObject;
    BYTE m_bInRestAnnouncement;
    BYTE m_bInJournalAnnouncement;
    BYTE m_bInAreaNoteAnnouncement;
    BYTE m_bInBiographyAnnouncement;
    BYTE m_bInBlockingWait;
    BYTE m_bQuitGamePending;
    CChatBuffer m_cChatBuffer;
    BYTE m_nSignalQueueSize;
    BYTE m_nSignalQueueStart;
    BYTE m_nSignalQueueEnd;
    BYTE m_nSignalQueuePlayer[SIGNAL_QUEUE_SIZE];
    BYTE m_nSignalQueueType[SIGNAL_QUEUE_SIZE];
    BYTE m_nSignalQueueSignal[SIGNAL_QUEUE_SIZE];
    BYTE m_bAreaReleaseQuery;
    CString m_sAreaReleaseArea;
    DWORD m_nAreaReleaseDeadline;
    BYTE m_areaReleaseAnswers[MAX_PLAYERS];
    DWORD m_areaReleasePlayerIds[MAX_PLAYERS];
    // The departed players' ids in the order they left (under m_critSect); the flag is read
    // without the lock first.
    std::vector<DWORD> m_pnDepartedPlayers;
    std::atomic<BYTE> m_bDepartedPlayers;
    BYTE m_bDialogRequestPending;
    BYTE m_bDialogReplyReturned;
    BYTE m_nDialogReplyValue;
    LONG m_nDialogReplyUpdates;
    BYTE m_bLeaveAreaLuaPending;
    BYTE m_bLeaveAreaLuaReplied;
    BYTE m_nLeaveAreaLuaReply;
    BYTE m_bLeaveAreaNamePending;
    BYTE m_bLeaveAreaNameReplied;
    BYTE m_nLeaveAreaNameReply;
    BYTE m_bSyncRequested;
    BYTE m_bSyncReleased;
    BYTE m_bSyncRunning;
    BYTE m_bSyncComplete;
    // Host: bit n set while the player of slot n waits for the synchronisation's release.
    BYTE m_nSyncRequesters;
    BYTE m_bVersionMismatch;
    CString m_sClientVersion;
    CString m_sServerVersion;
    BYTE m_nVersionMismatchReason;
    BYTE m_bInReputationMessage;
    BYTE m_bInObjectStateMessage;
    // Up while a peer's trap-highlight time is applied (CMessageSetTrapHighlightTime's run): the
    // doors', containers' and region triggers' setters then store the value without announcing it.
    BYTE m_bRemoteTrapHighlight = 0;

    // ---- game session ----
    // Reads [Multiplayer] "Client Timeout" of the game's ini file into m_nClientTimeout: default
    // 200; 30 or less and 10000 or more give 200.
    void LoadClientTimeout();
    DWORD m_nClientTimeout = 200;
    // ---- end game session ----
    // ---- resources from the host ('R', 'M','D') ----
    static constexpr BYTE MSG_SUBTYPE_RESOURCE_STAGED = 'S';
    static constexpr BYTE MSG_SUBTYPE_RESOURCE_COMMIT = 'C';
    static constexpr WORD RESOURCE_TYPE_STORE = 1014;
    // A client asks the host for a resource ('R','D', bSend) and/or waits for the host's reply
    // ('R','R', bWait) and stores it (OnDemandResourceReply with bToTemp). FALSE outside a
    // client's session, without a host name, for a name or type that cannot be transferred
    // (IsTransferableResource) and when the session closes during the wait.
    BOOL DemandResourceFromServer(
        const CString& sName, WORD nType, BOOL bSend, BOOL bWait, BOOL bToTemp = FALSE);
    // Host: answers an 'R','D' with the bytes of the resource it finds for the name and type (a
    // store joins the stores in play first); a name or type that cannot be transferred, or a
    // resource it does not hold, is answered with d = 0, so that the client is released. A body
    // shorter than 7 bytes: one log line, no answer.
    BOOL OnDemandResourceFromServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client: stores an 'R','R' from the host's slot. The name must be transferable, d at most
    // 16 MiB and exactly the rest of the body; the bytes become NAME.EXT in the temporary folder
    // (bToTemp) or the current save's folder, which must lie inside the game's folder without a
    // linked folder, written anew and renamed over the old file. The override pair replaces its
    // own two files once its two lengths add up to d. Anything else: one log line, nothing
    // written.
    BOOL OnDemandResourceReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, BOOL bToTemp);
    // Dispatch form of OnDemandResourceReply: a reply nobody waited for goes to the temporary
    // folder.
    BOOL OnDemandResourceReplyMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // A name of 1 to 8 characters of letters, digits and "_-#!$" (no separator, no ".") and one
    // of the types 1010, 1013, 1014, 1015; for 1011 the name "DEFAULT" only.
    static BOOL IsTransferableResource(const CString& sName, DWORD nType);
    // Tells every player that this machine loaded an area (options: bits 0-7 the loading
    // picture, bit 8 the progress flag); each loads it too (OnResourceStaged, type 1010 only).
    BOOL SendResourceStaged(const CString& sName, DWORD nType, DWORD nOptions);
    BOOL OnResourceStaged(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client: a world map or store to the host ('R','C'). The host refuses every commit with one
    // log line: its own copies stay the true ones.
    BOOL SendResourceCommit(const CString& sName, DWORD nType);
    BOOL OnResourceCommit(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client: asks the host for the settings ('M','D') and, with bWait, applies the host's answer.
    // Host: answers with the settings to the sender's name (every player while it has none).
    BOOL SendSettingsDemand(BOOL bWait);
    BOOL OnSettingsDemand(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end areas ----
    // ---- objects ('O','A', 'O','s', 'O','c', 'O','C', 'O','d', 'O','D', 'O','P') ----
    static constexpr BYTE MSG_TYPE_OBJECT = 'O';
    static constexpr BYTE MSG_SUBTYPE_OBJECT_ADD = 'A';
    static constexpr BYTE MSG_SUBTYPE_OBJECT_CONTROL_OFFERED = 's';
    static constexpr BYTE MSG_SUBTYPE_OBJECT_CONTROL_TAKEN = 'c';
    static constexpr BYTE MSG_SUBTYPE_OBJECT_CONTROL_CHANGES = 'C';
    static constexpr BYTE MSG_SUBTYPE_OBJECT_DELETE_REQUEST = 'd';
    static constexpr BYTE MSG_SUBTYPE_OBJECT_DELETIONS = 'D';
    static constexpr BYTE MSG_SUBTYPE_OBJECT_PURGE = 'P';
    // Announces a new object to every player ('O','A') with its class's data (the data stay the
    // caller's). FALSE outside a session, while an object from a peer is being built, and for an
    // object that is gone.
    BOOL SendObjectAdd(LONG id, BYTE nObjectType, const BYTE* pData, DWORD nSize);
    // Builds a peer's announced object (a container, or a creature: from its CRE, "DIALOGMO" when
    // the key table lacks it, or as a copy named "COPY" of a mapped creature, at the nearest open
    // cell) and maps it. Only from the player whose object it is; an object already mapped, an area
    // not loaded, lengths past the body, a position outside the area's search map: nothing built.
    BOOL OnObjectAdd(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: gives an object to a player ('O','s'), or takes it for itself; FALSE when the player
    // already controls it or is not visible.
    BOOL GiveObjectControl(DWORD idPlayer, LONG idObject);
    // A client takes an object the host offers (from the host's slot only; 11 bytes).
    BOOL OnObjectControlOffered(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Makes this machine the controller: the host changes its table (queued for 'O','C'), a
    // client asks the host ('O','c'). FALSE when this machine already controls the object.
    BOOL TakeObjectControl(LONG idObject);
    // Host: a client's 'O','c' (19 bytes), only with the sender as the new controller.
    BOOL OnObjectControlTaken(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: the queued control changes ('O','C') and deletions ('O','D') to every player.
    void SendObjectUpdates();
    // Client, from the host's slot only: the control changes applied by the remote object table.
    BOOL OnObjectControlChanges(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // The controller announces the deletion of its object: the host queues it, a client asks the
    // host ('O','d'). FALSE outside a session, while a peer's deletion is applied, during the
    // game's teardown and for an object another machine controls.
    BOOL SendObjectDelete(LONG idObject);
    // The same for an object whose remote ids the caller holds (the object table's deletion,
    // which holds the table while the entry goes).
    BOOL AnnounceObjectDelete(LONG nRemotePlayerId, LONG nRemoteObjectId);
    // Host: queues a deletion for every machine and deletes its own copy of another player's
    // object.
    BOOL DeleteRemoteObject(LONG idObject);
    // Host: a client's deletion request (11 bytes), carried out only for the sender's own object.
    BOOL OnObjectDeleteRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client, from the host's slot only: each mapped object of the list is deleted (5 + 8n bytes).
    BOOL OnObjectDeletions(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end objects ----

    // ---- loading progress and object purge ('B','S', 'O','P') ----
    static constexpr BYTE MSG_TYPE_PROGRESS = 'B';
    static constexpr BYTE MSG_SUBTYPE_PROGRESS_STATUS = 'S';
    // This machine's progress record to every player (flags 0x300). FALSE outside a session.
    BOOL SendProgressBarStatus(
        LONG nProgress, LONG nTarget, BYTE bWaitingShown, LONG nWaitingText, BYTE bHostWaiting, LONG nSecondsLeft);
    // The same with the six local values of the record: progress, target, the waiting byte
    // (m_bStatusB) and text (m_nStatusC), the host-waiting byte (m_bStatusC) and the seconds left
    // (m_nWaitNumber).
    BOOL SendProgressBarStatus(const CProgressBar& cProgress);
    // Stores a record under the sender's slot 0..5 (a target of 0 or below, or a progress outside
    // 0..target, as no progress); from the host's slot also the host-waiting byte and the seconds
    // left. Another size or slot: one log line, nothing stored.
    BOOL OnProgressBarStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: tells every player to empty its object table (flags 0x300). FALSE otherwise.
    BOOL SendPurgeObjects();
    // Client, from the host's player only: every object deleted, the table and the remote-id map
    // reset.
    BOOL OnPurgeObjects(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end loading progress and object purge ----
    // ---- party composition and overflow ('p','R', 'p','A', 'p','P') ----
    static constexpr BYTE MSG_TYPE_PARTY = 'p';
    static constexpr BYTE MSG_SUBTYPE_PARTY_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_PARTY_ANNOUNCEMENT = 'A';
    static constexpr BYTE MSG_SUBTYPE_PARTY_DONE = 'P';
    // After a creature joined or left the party: on the host the announcement below; on a client
    // the local composition (six slots, the overflow list) to the host player. FALSE outside a
    // session and on a client without a host name.
    BOOL UpdatePartyOverflow();
    // Host: the settings to every player, then the composition ('p','A', flags 0x300).
    BOOL SendPartyOverflowAnnouncement();
    // Host: applies a client's composition through the game's arrangement (which announces it),
    // only when every slot whose creature changes is the sender's or the sender is the leader; a
    // pair the host cannot map leaves its slot as it is. A body off 52 + 8n: one log line.
    BOOL OnPartyOverflowRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client, from the host's slot only: applies the composition (unmapped slot pairs read as -1,
    // unmapped overflow pairs are left out) and, while the world screen shows its overflow panel
    // on top, refreshes that panel with the new count.
    BOOL OnPartyOverflowAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: the overflow panel was closed ('p','P' with the stay-paused flag, flags 0x300).
    BOOL SendPartyOverflowDone(BYTE bStayPaused);
    // Client, from the host's slot only: closes the overflow panel when it is the world screen's
    // top popup, and then, with a flag of 0, restarts the clock and ends the pause.
    BOOL OnPartyOverflowDone(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end party composition and overflow ----
    // ---- item swaps ('I','R', 'I','r') ----
    static constexpr BYTE MSG_TYPE_ITEM = 'I';
    static constexpr BYTE MSG_SUBTYPE_ITEM_SWAP = 'R';
    static constexpr BYTE MSG_SUBTYPE_ITEM_SWAP_REPLY = 'r';
    // Swap kinds: a container's item slot, a party member's personal inventory slot, its backpack.
    static constexpr BYTE ITEM_SWAP_CONTAINER = 'G';
    static constexpr BYTE ITEM_SWAP_PERSONAL = 'P';
    static constexpr BYTE ITEM_SWAP_BACKPACK = 'g';
    // Requester: sends the cursor item (*ppItem, NULL for an empty cursor) to the player that
    // controls the target in an 'I','R' and waits for the 'I','r' (each round serving the blocking
    // requests, asking for a frame and sleeping 60 ms). TRUE: the swap was done, the sent item went
    // to the disposable items and *ppItem holds what came out of the slot (or NULL); *pError is
    // the reply's text. FALSE: outside a session, no controller among the visible players, the
    // target controlled here (nothing sent, *pError as it was), a refused swap (the cursor kept,
    // *pError the reply's), the controller leaving or the session closing (error -1).
    BYTE DemandItemSwap(BYTE nKind, LONG idTarget, SHORT nSlot, CItem** ppItem, STRREF* pError, WORD wCount);
    // Controller: carries out an 'I','R' through the game's swap of its kind and replies. Refused
    // (0, error -1) for a target it cannot map or no longer controls, while it waits itself, and
    // for a 'P' or 'g' target that is no party member here. A body off its layout, a name above 8
    // characters or another kind: one log line, no reply.
    BOOL OnDemandItemSwap(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // The 'I','r' to the player of the slot (flags 0x200); the item record only when done and
    // pItem is not NULL.
    BOOL DemandItemSwapReply(INT nPlayerSlot, BYTE nResult, CItem* pItem, STRREF strError);
    // Reads a reply for the requester (see DemandItemSwap); a reply off its layout counts as a
    // refusal with error -1 (one log line).
    BYTE OnDemandItemSwapReply(const BYTE* pMessage, DWORD dwSize, CItem** ppItem, STRREF* pError);
    // ---- end item swaps ----
    // ---- character names ('b','n', 'b','N') ----
    // A character's new name to every player (host, 'b','N', flags 0x300) or to the host
    // (client, 'b','n', flags 0x200), laid out as a biography: [LONG n][n name bytes][BYTE slot].
    // FALSE outside the right side of a session or without a host name.
    static constexpr BYTE MSG_TYPE_BIOGRAPHY = 'b';
    static constexpr BYTE MSG_SUBTYPE_NAME_REQUEST = 'n';
    static constexpr BYTE MSG_SUBTYPE_NAME_ANNOUNCEMENT = 'N';
    BOOL SendCharacterName(BYTE nSlot, const CString& sName);
    BOOL SendCharacterNameToServer(BYTE nSlot, const CString& sName);
    // Host: a client's name for a character slot it controls goes through COmnGame::SetCharacterName
    // (which announces it). Client, from the host's slot only: applied under
    // m_bApplyingCharacterName. Refused (one log line, FALSE): a packet off its layout, a slot
    // above 5, a slot the sender does not control.
    BOOL OnCharacterNameToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnCharacterName(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Set while a client applies the host's name message (the name is then set locally).
    BOOL m_bApplyingCharacterName = FALSE;
    // ---- end character names ----
    // ---- journal ('j') ----
    // The journal's operations (CGameJournal) call these: the host announces every change to all
    // players (flags 0x300), a client asks the host (flags 0x200). Requests: FALSE on the host,
    // outside a session or without a host name; announcements: FALSE unless this machine hosts an
    // open session. TRUE once handed to the network (a failed send is one log line).
    //   'j','E' / 'j','A' (17 bytes): STRREF, LONG chapter, LONG time, WORD type.
    //   'j','d' / 'j','D', 'j','r' / 'j','R' (7 bytes): STRREF.
    //   'j','u' / 'j','U' (26 + n): LONG n, text, BYTE kind bits, LONG chapter, LONG time,
    //       LONG position, WORD type, STRREF.
    //   'j','c' / 'j','C' (16 + n): LONG n, text (empty: delete), BYTE kind bits, LONG chapter,
    //       LONG position.
    static constexpr BYTE MSG_TYPE_JOURNAL = 'j';
    BOOL SendJournalAddEntryToServer(STRREF strText, LONG nChapter, LONG time, WORD type);
    BOOL SendJournalAddEntryAnnouncement(STRREF strText, LONG nChapter, LONG time, WORD type);
    BOOL SendJournalQuestDoneToServer(STRREF strText);
    BOOL SendJournalQuestDoneAnnouncement(STRREF strText);
    BOOL SendJournalRemoveEntryToServer(STRREF strText);
    BOOL SendJournalRemoveEntryAnnouncement(STRREF strText);
    BOOL SendJournalUserEntryToServer(const CString& sText, BYTE nKind, LONG nChapter, LONG time, LONG nPosition,
        WORD type, STRREF strRef);
    BOOL SendJournalUserEntryAnnouncement(const CString& sText, BYTE nKind, LONG nChapter, LONG time,
        LONG nPosition, WORD type, STRREF strRef);
    BOOL SendJournalChangeEntryToServer(const CString& sText, BYTE nKind, LONG nChapter, LONG nPosition);
    BOOL SendJournalChangeEntryAnnouncement(const CString& sText, BYTE nKind, LONG nChapter, LONG nPosition);
    // The handlers run the journal operation with the packet's fields: requests on the host (the
    // journal then announces), announcements on a client from the host's slot only, under
    // m_bInJournalAnnouncement. A packet shorter than its layout or a text length that is negative
    // or runs past the end is refused whole (one log line, FALSE); a longer one is applied from
    // its layout's bytes (one log line). A client's 'j','u' never names the strref of the new
    // entry: the host gives it one.
    BOOL OnJournalAddEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalAddEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalQuestDoneToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalQuestDoneAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalRemoveEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalRemoveEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalUserEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalUserEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalChangeEntryToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnJournalChangeEntryAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end journal ----
    // ---- biographies ('b','c', 'b','C') ----
    // [LONG n][n text bytes][BYTE character slot], 8 + n bytes. Called by
    // COmnGame::SetCharacterBiography only: the host announces (flags 0x300), a client asks the
    // host (flags 0x200); FALSE outside the right side of a session or without a host name.
    static constexpr BYTE MSG_SUBTYPE_BIOGRAPHY_REQUEST = 'c';
    static constexpr BYTE MSG_SUBTYPE_BIOGRAPHY_ANNOUNCEMENT = 'C';
    BOOL SendBiographyToServer(BYTE nSlot, const CString& sText);
    BOOL SendBiographyAnnouncement(BYTE nSlot, const CString& sText);
    // Host: a request for a character slot the sender controls goes through
    // COmnGame::SetCharacterBiography. Client, from the host's slot only: the same under
    // m_bInBiographyAnnouncement. Refused (one log line, FALSE): a packet off its layout as the
    // journal's handlers say, a slot above 5, another player's character.
    BOOL OnBiographyToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnBiographyAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end biographies ----
    // ---- dialog lock and pause arbitration ('D', 'Q') ----
    static constexpr BYTE MSG_TYPE_DIALOG = 'D';
    static constexpr BYTE MSG_SUBTYPE_DIALOG_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_DIALOG_REPLY = 'r';
    static constexpr BYTE MSG_SUBTYPE_DIALOG_END = 'C';
    static constexpr BYTE MSG_SUBTYPE_DIALOG_KICK = 'K';
    static constexpr BYTE MSG_TYPE_PAUSE = 'Q';
    static constexpr BYTE MSG_SUBTYPE_PAUSE_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_PAUSE_STATUS = 'A';
    // The results of a dialog request.
    static constexpr BYTE DIALOG_REFUSED = 0;
    static constexpr BYTE DIALOG_GRANTED = 1;
    static constexpr BYTE DIALOG_WAITING = 2;
    static constexpr BYTE DIALOG_LOCK_TAKEN = 3;
    // The host is busy (its clients' requests wait or are refused): the game is in one of its
    // dialog input modes (0x182, 0x502), the dialog lock is taken, or the world screen is held
    // paused.
    BOOL IsHostBusy();
    // Polled by the dialog-starting actions until it answers something other than 2. Outside a
    // session 0. The host decides for itself at once (0 paused or in a dialog mode, 3 the lock
    // taken, 1 the lock now its own); a client sends 'D','R' (0x200 to the host) and answers 2
    // until the host's 'D','r' has come, then its result (0 when it cannot be read).
    BYTE RequestDialog(BYTE bNeedsPermission);
    // Host: 4 bytes from a player's slot; answers 'D','r' with 1 (the lock now the sender's), 0
    // (in a blocking wait, paused, in a dialog mode or the lock taken) or 3 (byte 1 and the
    // sender lacks the dialog permission).
    BOOL OnRequestDialog(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client, 4 bytes from the host's slot, a result 0, 1 or 3: stored as the returned reply, to
    // be taken within five message passes.
    BOOL OnRequestDialogReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Ends this machine's hold on the dialog: the host releases the lock it owns, a client sends
    // 'D','C' to the host; the request state is cleared. FALSE outside a session.
    BOOL SendDialogEnd();
    // Host, 4 bytes: the lock is released when the sender owns it.
    BOOL OnDialogEnd(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host, the lock idle too long: an owner that has left loses the lock here; another owner
    // is sent 'D','K' (the host's own lock is given back here unless it is in a dialog mode).
    BOOL KickDialogOwner();
    // Client, 3 bytes from the host's slot: outside a dialog mode, SendDialogEnd.
    BOOL OnKickDialogOwner(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client: 'Q','R' (reason, the pause state wanted) to the host. FALSE outside a client's
    // session or without a host name.
    BOOL RequestPause(BYTE nReason, BYTE bPaused);
    // Host, 5 bytes from a player's slot: the world screen's pause toggle for the sender, unless
    // the game is in a dialog mode, the lock is taken, the sender lacks the pause permission, the
    // game is paused and held paused, or the game already is in the state wanted.
    BOOL OnRequestPause(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: 'Q','A' to every player (0x300). FALSE outside the host's session.
    BOOL SendPauseStatus(BYTE bHardPaused, BYTE bPaused, LONG nPlayerId, BYTE nReason, BYTE bUnconditional);
    // Client, 11 bytes from the host's slot: the held-paused byte is taken; the pause follows
    // the host's (with the unconditional byte also when it already does, its text shown again).
    BOOL OnPauseStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end dialog lock and pause arbitration ----

    // ---- script synchronisation point ('s','R', 's','P') ----
    // The state is kept in m_bSyncRequested, m_bSyncReleased (client), m_bSyncRunning,
    // m_bSyncComplete and m_nSyncRequesters (host); the scripts' action and the host's world tick
    // use them directly.
    static constexpr BYTE MSG_TYPE_SYNC = 's';
    static constexpr BYTE MSG_SUBTYPE_SYNC_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_SYNC_RELEASE = 'P';
    // Client: 's','R' (header only) to the host player (0x200). FALSE outside a client's session
    // or without a host name.
    BOOL SendSyncRequestToServer();
    // Host, 3 bytes from a slot with a player: the sender's requester bit is set; unless a
    // synchronisation is running (and not yet complete), one starts: signal '5' is requested of
    // every client. A request while one runs joins it without restarting it.
    BOOL OnSyncRequestToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: 's','P' (header only, 0x200) to every recorded requester still in the session; the
    // synchronisation ends (running, complete and the requesters cleared). FALSE with no
    // requester, or when every requester has left.
    BOOL SendSyncRelease();
    // Client, 3 bytes from the host's slot: m_bSyncReleased is set.
    BOOL OnSyncRelease(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end script synchronisation point ----

    // ---- world-map travel (CTavrelMessage_WorldMap.cpp) ----
    static constexpr BYTE MSG_TYPE_WORLD_MAP = 'm';
    static constexpr BYTE MSG_SUBTYPE_WORLD_MAP_REQUEST = 'r';
    static constexpr BYTE MSG_SUBTYPE_WORLD_MAP_STATUS = 's';
    static constexpr BYTE MSG_SUBTYPE_WORLD_MAP_CANCEL = 'c';
    static constexpr BYTE MSG_SUBTYPE_WORLD_MAP_TRAVEL_REQUEST = 'Q';
    static constexpr BYTE MSG_SUBTYPE_WORLD_MAP_TRAVEL = 'a';
    static constexpr BYTE MSG_SUBTYPE_WORLD_MAP_AREA_FLAG = 'R';
    // Longest entry point name a travel record carries.
    static constexpr DWORD MAX_ENTRY_POINT_LENGTH = 32;
    // One journey over the world map: the destination, the link travelled (-1 none), the entry
    // point (empty after an ambush on the way), the arrival heading, the ambush flag and the
    // travel time in ticks.
    struct SWorldMapTravel {
        CString sArea;
        LONG nLink = -1;
        CString sEntry;
        WORD nHeading = 0;
        BYTE bInterrupted = 0;
        DWORD nTravelTime = 0;
    };
    // Client: asks the host to open the world map for this machine's player (the leave-area
    // action's value). Host: the world map opens, at once or after the game is no longer busy.
    BOOL RequestWorldMap(SHORT nValue);
    BOOL OnRequestWorldMap(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: the map's status to every player (1 open for the traveller, 0 closed). Client, from
    // the host only: the map opens, reopens for the new traveller or closes.
    BOOL SendWorldMapStatus(BYTE nStatus, LONG idPlayer, LONG nValue);
    BOOL OnWorldMapStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client: the player closed the map. Host: closes it everywhere while it is open.
    BOOL CancelWorldMap();
    BOOL OnCancelWorldMap(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // The traveller's choice (client) and the host's journey (host), to every player. Only the
    // host takes a choice, and only from the recorded traveller while the map is open: it saves
    // under its auto-save name and travels; a client, from the host only, travels the same way.
    BOOL SendWorldMapTravelRequest(const SWorldMapTravel& travel);
    BOOL OnWorldMapTravelRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL SendWorldMapTravel(const SWorldMapTravel& travel);
    BOOL OnWorldMapTravel(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // A script revealed (1) or hid (0) an area on the world map: to every player, and applied by
    // every machine that receives it.
    BOOL SendWorldMapAreaFlag(const CString& sArea, BYTE bSet);
    BOOL OnWorldMapAreaFlag(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end world-map travel ----

    // ---- area transition requests (CTavrelMessage_AreaMoves.cpp) ----
    // The scripted move to a point ('X') and the move through a travel region ('x'); 'X','P' is
    // the forced party move. The host decides; a client asks and polls for the answer.
    static constexpr BYTE MSG_TYPE_LEAVE_AREA_LUA = 'X';
    static constexpr BYTE MSG_TYPE_LEAVE_AREA_NAME = 'x';
    static constexpr BYTE MSG_SUBTYPE_LEAVE_AREA_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_LEAVE_AREA_REPLY = 'r';
    static constexpr BYTE MSG_SUBTYPE_LEAVE_AREA_ANNOUNCEMENT = 'A';
    static constexpr BYTE MSG_SUBTYPE_LEAVE_AREA_PANIC = 'P';
    // The answers of the two requests.
    static constexpr BYTE LEAVEAREA_REFUSED = 0;
    static constexpr BYTE LEAVEAREA_DONE = 1;
    static constexpr BYTE LEAVEAREA_PENDING = 2;
    static constexpr BYTE LEAVEAREA_MOVE_LOCALLY = 3;
    static constexpr BYTE LEAVEAREA_HOST_PAUSED = 4;
    // Game ticks between the forced move's request and the move.
    static constexpr DWORD LEAVEAREALUA_PANIC_DELAY = 180;
    // The scripted move of creature id: the host decides at once (4 paused, 0 in a conversation,
    // 3 the area is loaded here, else 1 and it moves); a client sends 'X','R' once and answers 2
    // until the host's reply has come, then the reply.
    BYTE SendLeaveAreaLuaRequestToServer(LONG id, LONG x, LONG y, SHORT nFacing, const CString& sArea,
        const CString& sPicture);
    // Host: decides a client's request for a creature that the sender controls (an unknown
    // creature or another player's is refused, 0), answers, then on 1 moves.
    BOOL OnLeaveAreaLuaRequestToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client, from the host only: stores the reply for the next poll.
    BOOL OnLeaveAreaLuaReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: the move to every player; client, from the host only: the same move here.
    BOOL SendLeaveAreaLuaAnnouncement(LONG id, LONG x, LONG y, SHORT nFacing, const CString& sArea,
        const CString& sPicture);
    BOOL OnLeaveAreaLuaAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    void ClearLeaveAreaLua();
    // The forced party move: the host arms the world screen's countdown (a later call replaces
    // the destination and the time); a client asks the host to arm it.
    BOOL SendLeaveAreaLuaPanic(LONG x, LONG y, SHORT nFacing, const CString& sArea, const CString& sPicture);
    BOOL OnLeaveAreaLuaPanic(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // The move of creature id through travel region travelId: the host decides at once (0 paused
    // or in a conversation, else 1 and it moves); a client asks as for the scripted move.
    BYTE SendLeaveAreaNameRequestToServer(LONG id, LONG travelId, const CString& sArea);
    // Host: a request of a player with permission 1 for a creature it controls moves (first) and
    // is answered 1; anything else is answered 0.
    BOOL OnLeaveAreaNameRequestToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnLeaveAreaNameReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL SendLeaveAreaNameAnnouncement(LONG id, LONG travelId, const CString& sArea);
    BOOL OnLeaveAreaNameAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    void ClearLeaveAreaName();

private:
    // The poll of an outstanding request: the stored reply, or the host's waiting reply of that
    // type, or 2 while none has come.
    BYTE CollectLeaveAreaReply(BYTE nType, BYTE& bPending, BYTE& bReplied, BYTE& nReply);

public:
    // ---- end area transition requests ----

    // ---- screens ----
    // The chapter, text and movie screens of a session (CTavrelMessage_Screens.cpp). A name goes
    // on the wire as a length byte n and n characters (at most 8).
    static constexpr BYTE MSG_TYPE_CHAPTER = 'J';
    static constexpr BYTE MSG_SUBTYPE_CHAPTER_ANNOUNCEMENT = 'a';
    static constexpr BYTE MSG_TYPE_SCREEN_TEXT = 't';
    static constexpr BYTE MSG_SUBTYPE_TEXT_ANNOUNCEMENT = 'a';
    static constexpr BYTE MSG_SUBTYPE_TEXT_DONE = 'c';
    static constexpr BYTE MSG_SUBTYPE_SCREEN_REQUEST = 'r';
    static constexpr BYTE MSG_TYPE_MOVIE = 'N';
    static constexpr BYTE MSG_SUBTYPE_MOVIE_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_MOVIE_ANNOUNCEMENT = 'A';
    static constexpr BYTE MSG_SUBTYPE_END_GAME = 'E';
    // A client's requests to the host player ('J','r' chapter and text, 't','r' text, 'N','R'
    // movie, 'N','E' the end of the game); FALSE (nothing sent) outside a client's session or
    // without a host name.
    BOOL RequestChapter(BYTE nChapter, const CResRef& text);
    BOOL RequestText(const CResRef& text);
    BOOL RequestMovie(const CResRef& movie);
    BOOL RequestEndGame();
    // The host's announcements to every player ('J','a': chapter and text; 't','a': the text;
    // 'N','A': the movie) and the end of a text screen ('t','c'); FALSE outside the host's
    // session.
    BOOL SendChapterAnnouncement(BYTE nChapter, const CResRef& text);
    BOOL SendTextAnnouncement(const CResRef& text);
    BOOL SendMovieAnnouncement(const CResRef& movie);
    BOOL SendChapterTextDone();
    // The handlers. Requests are the host's, announcements and 't','c' a client's, taken from the
    // host's slot only; a body of another size than its layout, or a name above 8 characters, is
    // dropped with one log line. FALSE when not for this machine or dropped.
    BOOL OnRequestChapter(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnChapterAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnRequestText(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnTextAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnRequestMovie(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnMovieAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnRequestEndGame(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // A client's 't','c' (3 bytes): the chapter screen's done flag is set.
    BOOL OnChapterTextDone(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end screens ----
    // ---- area notes ('A') ----
    // Called by CGameAreaNotes (SetNote, RemoveNote, AddNoteStrRef) and by the host's 'A','1'
    // handler. One layout for all four (20 + m + n bytes): BYTE m, area name, WORD x, WORD y,
    // LONG n, note text, LONG flags (colour in the high word), STRREF. Requests ('A','n' a typed
    // note, 'A','1' a talk-table note) go to the host (flags 0x200); announcements ('A','a',
    // 'A','2') to all players (0x300). FALSE outside the right side of a session or without a host
    // name. A client remembers every 'A','1' it sends (see m_aAreaNoteMemo).
    static constexpr BYTE MSG_TYPE_AREA_NOTE = 'A';
    BOOL SendAreaNoteToServer(const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref);
    BOOL SendAreaNoteAnnouncement(const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref);
    BOOL SendAreaNoteStrRefToServer(
        const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref);
    BOOL SendAreaNoteStrRefAnnouncement(
        const CString& sArea, WORD x, WORD y, const CString& sText, LONG nFlags, STRREF strref);
    // Requests on the host, announcements on a client from the host's slot only (under
    // m_bInAreaNoteAnnouncement). A packet off its layout is refused or applied as the journal's
    // handlers say; an area name above 8 characters is refused; a note for an area not loaded
    // here changes nothing (one log line, TRUE). The host takes a request's strref only when it is
    // -1 or already the strref of the note at that point; any other counts as -1. The host's
    // 'A','2' for a talk-table note that this client asked for only takes the memo entry: the
    // client added the record when it asked.
    BOOL OnAreaNoteToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnAreaNoteAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnAreaNoteStrRefToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnAreaNoteStrRefAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Forgets the talk-table notes asked for (the session closed).
    void ClearAreaNoteMemo() { m_aAreaNoteMemo.clear(); }
    // A talk-table note this client sent in an 'A','1' and the host has not yet sent back.
    struct SAreaNoteMemo {
        CString sArea;
        WORD x;
        WORD y;
        STRREF strref;
    };
    std::vector<SAreaNoteMemo> m_aAreaNoteMemo;
    // ---- end area notes ----
    // ---- area-release vote ('k') ----
    // 'k','s' query (host to all, 4 + n): BYTE n, area name. 'k','r' answer (client to host,
    // 5 + n): BYTE n, name, 'y' or 'n'. 'k','d' decision (host to all, 5 + n): BYTE n, name,
    // 1 release / 0 keep. Every operation is FALSE outside a session and on the wrong side.
    static constexpr BYTE MSG_TYPE_AREA_RELEASE = 'k';
    static constexpr BYTE MSG_SUBTYPE_AREA_RELEASE_QUERY = 's';
    static constexpr BYTE MSG_SUBTYPE_AREA_RELEASE_ANSWER = 'r';
    static constexpr BYTE MSG_SUBTYPE_AREA_RELEASE_DECISION = 'd';
    // Milliseconds (GetTickCount) after which an unanswered query is sent again.
    static constexpr DWORD AREA_RELEASE_RESEND_MS = 5000;
    // Host. Without bRepeat the slot table is filled from the players now visible ('e' for an
    // empty slot and the host's own, else 'p'); then the area, the running flag and the deadline
    // (now + 5000 ms) are stored and the query goes to all players.
    BOOL SendAreaReleaseQuery(const CString& sArea, BYTE bRepeat);
    // Client: answers 'y' (the area's in-use flag then cleared) only when the area is loaded here,
    // has no party character and is not the visible area; else 'n'.
    BOOL OnAreaReleaseQuery(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL SendAreaReleaseAnswer(const CString& sArea, BYTE bYes);
    // Host: for the running vote's area (exact bytes), the answer ('y', anything else 'n') is
    // stored for every slot whose recorded id is the sender's; TRUE in every case it is read.
    BOOL OnAreaReleaseAnswer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: the vote is reset, then the decision goes to all players.
    BOOL SendAreaReleaseDecision(const CString& sArea, BYTE bRelease);
    // Client: the area, when loaded here, is released (1) or its in-use flag set again.
    BOOL OnAreaReleaseDecision(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Host: no vote, every recorded id 0, every answer 'e'.
    BOOL ResetAreaReleaseQuery();
    // Host, over every slot but the host's: TRUE when a slot's player changed since the vote
    // began, else when no recorded player is still pending.
    BOOL HaveAllAnsweredAreaRelease();
    // Host, over the same slots: FALSE when a slot's player changed, else TRUE when every recorded
    // player said 'y'.
    BOOL AllAgreeAreaRelease();
    // ---- end area-release vote ----

    // Writes one line to the error log (when logging is on): a refused or dropped message.
    static void LogLine(const char* szFormat, ...);

private:
    // The host player's name (empty when there is none) and whether nPlayerSlot is its slot.
    CString HostName();
    BOOL IsFromHost(INT nPlayerSlot);
    // The check of a kind that only the host sends, on the client that receives it: the body
    // (after the header) when this machine is a client of an open session, the message is the
    // header and exactly nBody bytes, and it came in under the host's slot. Otherwise NULL: outside
    // a client's session without a word, else with one log line naming szHandler ("Bad message
    // size" or "not the host's").
    const BYTE* AcceptFromHost(const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, DWORD nBody);
    // The same for a kind whose body the caller reads itself: the session and the sender only.
    BOOL AcceptFromHost(const char* szHandler, INT nPlayerSlot);
    // Clears the dialog request state (pending, returned, value, passes left).
    void ClearDialogRequest();
    // Sends a client request to the host (flags 0x200); FALSE outside a client's session or
    // without a host name.
    BOOL SendToHost(BYTE nSubtype, const std::vector<BYTE>& body);
    // The senders' common shape for the journal, note, biography, name and release families: a
    // request to the host player (flags 0x200; FALSE on the host, outside a session or without a
    // host name) and an announcement to every player (0x300; FALSE unless this machine hosts an
    // open session). TRUE once handed on; a failed send is one log line.
    BOOL SendFamilyRequest(BYTE nType, BYTE nSubtype, const std::vector<BYTE>& body);
    BOOL SendFamilyAnnouncement(BYTE nType, BYTE nSubtype, const std::vector<BYTE>& body);
    // A request handler's check: this machine hosts an open session (a client: one log line).
    BOOL AcceptRequest(const char* szHandler, INT nPlayerSlot);
    // The first awaited player that has not delivered the signal (-1: none, the signal is
    // complete).
    INT FirstMissingSignal(BYTE nSignalType, BYTE nSignal);
    // ---- settings options ----
    // Whether the sender may change the settings here: a leader on the host, the host on a client.
    BOOL MayChangeSettings(INT nPlayerSlot);
    // The one-byte body of an option request of a sender that may make it (bHostOnly: only on the
    // host); nullptr, with one log line for a refused sender or size, otherwise.
    const BYTE* OptionRequestBody(
        const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, BOOL bHostOnly);

    // ---- removing players ----
    struct SSessionEvent {
        BYTE nKind; // 'j' joined, 'v' visible, 'l' left
        DWORD idPlayer;
        INT nPlayerSlot;
        CString sName;
    };
    std::deque<SSessionEvent> m_aSessionEvents;
    // The host's removal of a visible player (its id not 0).
    void RemovePlayerFromSession(const CString& sPlayerName, DWORD idPlayer);
    // ---- version check ----
    // Records a failed check, writes its line and closes the session at once.
    void RefuseJoin(BYTE nReason, const CString& sHost, const CString& sOwn);
    // ---- end version check ----

    // ---- character slots ----
    // TRUE when a slot message from nPlayerSlot may change nCharacterSlot: it comes from the host
    // (on a client) or from the slot's controlling player; else one log line.
    BOOL CheckSlotSender(INT nPlayerSlot, INT nCharacterSlot);
    // Sends 'P','U' to nPlayerSlot and waits for its 'P','u', sending again every 8 s (with
    // bMayKick, on the host, the fourth time-out removes the player); the reply is applied. FALSE
    // when none came (the player went, the session closed or the player was removed).
    BOOL WaitForSlotUpdate(SHORT nCharacterSlot, INT nPlayerSlot, BOOL bMayKick);
    // ---- end character slots ----
    // ---- objects ----
    // A creature announced by a peer, built into its area (nullptr when refused).
    CGameObject* CreateAnnouncedCreature(INT nPlayerSlot, const BYTE* pData, DWORD nSize);
    // An 'O' request to the host (flags 0x200); FALSE without a host name.
    BOOL SendObjectMessageToHost(BYTE nSubtype, const CWriteStream& out);
    // ---- end objects ----

    CNetworkPort* m_pNetworkPort = nullptr;
};
