// CTavrelMessage: the session message layer, every message between the machines of a session
// other than the game-change messages ('C').
//
// A session message is a game packet [0xFF][type letter][subtype letter][body]; every size counts
// the three header bytes. The layer fetches the waiting message of one kind from the lowest player
// slot (FetchSpecificMessage), serves the requests that another machine may be blocked on while
// this one waits (HandleBlockingMessages, BlockingWait), routes received packets by their letters
// (DispatchMessage), carries the settings body ('M','S') and the chat line.
//
// TEMPORARY in part (the multiplayer-session-services issue): the handlers of the later message
// families, in the dispatch table and in HandleBlockingMessages, drop their message with one line
// in the error log; their senders record their call in CStandInLog.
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
#include <vector>

#include "CChatBuffer.h"
#include "CItem.h"
#include "PlTypes.h"
#include "STR_RES.h"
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
        virtual BOOL SetInSessionOptions() = 0;
        // Asks the main thread for a frame, so that the current screen keeps being drawn.
        virtual void RequestFrame() = 0;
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
    // The character slots and the party order to the peers (host) or to the host (client), after a
    // creature joined or left the party. FALSE outside a session.
    BOOL SendPartyUpdate();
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
    // Client requests of later families. TEMPORARY (the multiplayer-session-services issue):
    // recorded in CStandInLog ("CTavrelMessage::SettingsPermissionSet <id> <permission> <value>"
    // ...), FALSE.
    BOOL SettingsPermissionSet(DWORD idPlayer, INT nPermission, BOOL bValue);
    BOOL SettingsImportingOptionSet(BYTE nValue);
    BOOL SettingsRestrictStoreOptionSet(BYTE nValue);
    BOOL SettingsJoinRequestOptionSet(BYTE nValue);
    BOOL SettingsMemoryOptions(DWORD nMemoryLevel, DWORD nMemoryAccess);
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

    // ---- later families: TEMPORARY (the multiplayer-session-services issue), recorded ----
    // Sends the game's version to a player that joined.
    void SendVersion(const CString& sPlayerName);
    // Notes a departed player, whose objects are handed over on the next message pass.
    void MarkPlayerDeparted(DWORD dwPlayerId);
    // Sends the loading progress to every player.
    void SendProgressBarStatus(const CProgressBar& cProgress);
    // A client asks the host for the next chapter's screen ('J','r': the chapter, the text) and
    // for a text screen ('t','r': the text). TEMPORARY (the multiplayer-session-services issue):
    // recorded ("CTavrelMessage::SendChapterRequest <chapter> <text>", "...SendTextScreenRequest
    // <text>").
    void SendChapterRequest(BYTE nChapter, const CString& sText);
    void SendTextScreenRequest(const CString& sText);
    // ---- signals ('S','S') ----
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
    // Host: removes the named player from the session at once. FALSE outside the host's session
    // or for a name that no player holds. TEMPORARY (the multiplayer-session-services issue): the
    // players are not told ('K','H', 'K','S').
    BOOL KickPlayer(const CString& sPlayerName);

    // ---- rest ('r') ----
    static constexpr BYTE MSG_TYPE_REST = 'r';
    static constexpr BYTE MSG_SUBTYPE_REST_REQUEST = 'R';
    static constexpr BYTE MSG_SUBTYPE_REST_ANNOUNCEMENT = 'A';
    // A client's rest request to the host player (heal, renting, movie, cost; flags 0x200). FALSE
    // (nothing sent) outside a client's session or without a host name.
    BOOL RequestRest(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    // The host's rest announcement to every player (dream, heal, renting, movie, cost; flags
    // 0x300). FALSE outside the host's session.
    BOOL SendRest(BYTE nDream, INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    // On the host: the game's RestParty with the request's values. On a client: the game's
    // RestParty with the announcement's values while m_bInRestAnnouncement is set. A message of
    // another length (13 and 14 bytes) is dropped with one log line; the other side ignores it.
    BOOL OnRequestRest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    BOOL OnRestAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);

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

    // The reply texts of the matchmaking queries: basic, info, rules and players.
    void GetBasicQueryReply(CString& sReply);
    void GetInfoQueryReply(CString& sReply);
    void GetRulesQueryReply(CString& sReply);
    void GetPlayersQueryReply(CString& sReply);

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
    DWORD m_pnDepartedPlayers[MAX_PLAYERS];
    BYTE m_bDepartedPlayers;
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
    BYTE m_nSyncRequester;
    BYTE m_bVersionMismatch;
    CString m_sClientVersion;
    CString m_sServerVersion;
    BYTE m_nVersionMismatchReason;
    BYTE m_bInReputationMessage;
    BYTE m_bInObjectStateMessage;
    // Up while a peer's trap-highlight time is applied (CMessageSetTrapHighlightTime's run): the
    // doors', containers' and region triggers' setters then store the value without announcing it.
    BYTE m_bRemoteTrapHighlight = 0;

    // Test controls: the four reply texts of the matchmaking queries.
    CString m_sBasicReply;
    CString m_sInfoReply;
    CString m_sRulesReply;
    CString m_sPlayersReply;

    // ---- game session ----
    // Reads [Multiplayer] "Client Timeout" of the game's ini file into m_nClientTimeout: default
    // 200; 30 or less and 10000 or more give 200.
    void LoadClientTimeout();
    DWORD m_nClientTimeout = 200;
    // ---- end game session ----
    // ---- world clock ----
    // From a client: asks the host to move the game time on by nDelta ticks. Recorded
    // ("CTavrelMessage::RequestTimeChange <ticks>").
    void RequestTimeChange(DWORD nDelta);
    // From the host: tells every player the game time, with the flag of a jump. Recorded
    // ("CTavrelMessage::TimeSynchronize <time> <flag>").
    void TimeSynchronize(DWORD nTime, BOOL bAdvanced);
    // ---- end world clock ----
    // ---- areas (area loading) ----
    // TEMPORARY (the multiplayer-session-services issue).
    // Tells every player to load the area (recorded: "CTavrelMessage::SendLoadAreaNotice <area>
    // <type> <code>").
    void SendLoadAreaNotice(const CString& sArea, WORD nType, WORD nCode);
    // A client asks the host for a resource ('R','D', bSend) and/or waits for the host's reply
    // ('R','R', bWait) and stores it (OnDemandResourceReply). FALSE outside a client's session,
    // without a host name, for a name or type that cannot be transferred (IsTransferableResource)
    // and when the session closes during the wait. A received resource is written into the
    // current save's folder, whatever bToTemp says: the host's bytes never go anywhere else.
    BOOL DemandResourceFromServer(
        const CString& sName, WORD nType, BOOL bSend, BOOL bWait, BOOL bToTemp = FALSE);
    // Host: answers an 'R','D' with the bytes its resource manager holds for the name and type
    // (none for a name or type that cannot be transferred: d = 0, so that the client is
    // released). A body shorter than 7 bytes: one log line, no answer.
    BOOL OnDemandResourceFromServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // Client: stores an 'R','R' from the host (nPlayerSlot the sender's slot; -1 for a reply the
    // caller fetched from the host itself). The name must be transferable and the lengths must add
    // up to the size; the bytes become NAME.EXT in the current save's folder, or, for the talk
    // table's override pair, replace its two files. Anything else: one log line, nothing written.
    BOOL OnDemandResourceReply(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, BOOL bToTemp);
    // Dispatch form of OnDemandResourceReply (a reply nobody waited for).
    BOOL OnDemandResourceReplyMessage(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // A name of 1 to 8 characters of letters, digits and "_-#!$" (no separator, no ".") and one
    // of the four types above.
    static BOOL IsTransferableResource(const CString& sName, DWORD nType);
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
    // Host: every client empties its object table ('O','P'); the client handler takes it from the
    // host's slot only.
    BOOL SendPurgeObjects();
    BOOL OnPurgeObjects(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize);
    // ---- end objects ----

    // ---- item requests and character names ----
    // TEMPORARY (the multiplayer-session-services issue): a client's item exchange asked of the
    // machine that controls the creature or container ('P' personal slot, 'g' backpack, 'G'
    // container) with the object's controlling player and remote id, the slot, the count and the
    // cursor item. Recorded ("CTavrelMessage::SendItemRequest <kind> <player> <object> <slot>
    // <count> <item>"); the answer is the next entry of m_aItemRequestAnswers, and with none left
    // the wait ends as after the client time-out: FALSE, strref -1, the cursor item unchanged. An
    // accepted answer replaces the cursor item (the old one goes to the disposable items).
    struct SItemRequestAnswer {
        BOOL bResult = FALSE;
        CCreatureFileItem item; // an empty name: an empty cursor
        STRREF strError = static_cast<STRREF>(-1);
    };
    BOOL SendItemRequest(BYTE nKind, LONG remotePlayerId, LONG remoteObjectId, SHORT nSlot, WORD wCount,
        CItem** ppItem, STRREF* pError);
    std::deque<SItemRequestAnswer> m_aItemRequestAnswers;
    // A character's new name to every client (host) or to the host (client). Recorded
    // ("CTavrelMessage::SendCharacterName <slot> <name>", "...ToServer <slot> <name>").
    void SendCharacterName(BYTE nSlot, const CString& sName);
    void SendCharacterNameToServer(BYTE nSlot, const CString& sName);
    // Set while a client applies the host's name message (the name is then set locally).
    BOOL m_bApplyingCharacterName = FALSE;
    // ---- end item requests and character names ----
    // ---- journal, party arrangement and forced party moves ----
    // TEMPORARY (the multiplayer-session-services issue): recorded in CStandInLog, nothing sent
    // ("CTavrelMessage::AnnounceJournalAdd <strref> <chapter> <time> <type>" and so on, one line
    // each with the arguments in order). The announcements answer TRUE on the host of an open
    // session, the requests TRUE on a client with a host name; otherwise FALSE and nothing is
    // recorded, as the senders would send nothing.
    BOOL AnnounceJournalAdd(STRREF strText, INT nChapter, DWORD time, WORD type);
    BOOL RequestJournalAdd(STRREF strText, INT nChapter, DWORD time, WORD type);
    BOOL AnnounceJournalQuestDone(STRREF strText);
    BOOL RequestJournalQuestDone(STRREF strText);
    BOOL AnnounceJournalRemove(STRREF strText);
    BOOL RequestJournalRemove(STRREF strText);
    BOOL AnnounceJournalUserAdd(const CString& sText, INT nPosition, INT nChapter, DWORD time, BYTE nCharacterMask,
        WORD type, STRREF strRef);
    BOOL RequestJournalUserAdd(const CString& sText, INT nPosition, INT nChapter, DWORD time, BYTE nCharacterMask,
        WORD type, STRREF strRef);
    BOOL AnnounceJournalUserChange(INT nIndex, const CString& sText, INT nChapter, BYTE nCharacterMask);
    BOOL RequestJournalUserChange(INT nIndex, const CString& sText, INT nChapter, BYTE nCharacterMask);
    // Host: the game's six character slots and overflow list to every player
    // ("CTavrelMessage::SendPartyArrangement").
    BOOL SendPartyArrangement();
    // Host of an open session: the forced party move ("CTavrelMessage::SendLeaveAreaLuaPanic <x> <y>
    // <facing> <area> <picture>"); nothing otherwise.
    void SendLeaveAreaLuaPanic(LONG x, LONG y, SHORT nFacing, const CString& sArea, const CString& sPicture);
    // ---- end journal, party arrangement and forced party moves ----
    // ---- multiplayer wait ----
    // The four bytes of the scripts' wait for every player: on the host, the request has been
    // sent and every client has answered; on a client, the wait has been sent and the host has
    // answered. The layer's answer handlers set the answered bytes (network thread); the game
    // loop reads and clears them.
    std::atomic<BYTE> m_bWaitRequestSent { 0 };
    std::atomic<BYTE> m_bWaitAllAnswered { 0 };
    std::atomic<BYTE> m_bWaitSentToHost { 0 };
    std::atomic<BYTE> m_bWaitHostAnswered { 0 };
    // TEMPORARY (the multiplayer-session-services issue): recorded in CStandInLog, nothing sent
    // ("CTavrelMessage::RequestSignal <signal>", "CTavrelMessage::RequestSignalFromHost").
    // Host of an open session: asks every client for the signal. Nothing otherwise.
    void RequestSignal(BYTE nSignal);
    // Client of an open session: asks the host to answer the wait. Nothing otherwise.
    void RequestSignalFromHost();
    // ---- end multiplayer wait ----

    // ---- exit travel and conversation requests (CTavrelMessage_TravelRequests.cpp) ----
    // TEMPORARY (multiplayer session services): each answers as on a machine outside a session
    // and is recorded when called in one ("CTavrelMessage::<name> <arguments>"). The named
    // area's request: 0 refused, 1 the host moves the party, 2 waiting for the host.
    BYTE SendLeaveAreaNameRequestToServer(LONG id, LONG regionId, const CString& sArea);
    // Clears the named area request's state.
    void ResetLeaveAreaNameRequest();
    // A client's request that the host open the world map; FALSE without a session.
    BOOL SendWorldMapRequest(LONG nDirection);
    // The session's dialog lock: 0 refused, 1 granted, 2 waiting, 3 held by another player.
    BYTE RequestDialog(BYTE nReason);
    // ---- end exit travel and conversation requests ----

    // Writes one line to the error log (when logging is on): a refused or dropped message.
    static void LogLine(const char* szFormat, ...);

private:
    // The host player's name (empty when there is none) and whether nPlayerSlot is its slot.
    CString HostName();
    BOOL IsFromHost(INT nPlayerSlot);
    // Sends a client request to the host (flags 0x200); FALSE outside a client's session or
    // without a host name.
    BOOL SendToHost(BYTE nSubtype, const std::vector<BYTE>& body);
    // The first awaited player that has not delivered the signal (-1: none, the signal is
    // complete).
    INT FirstMissingSignal(BYTE nSignalType, BYTE nSignal);
    // Records a client request of a later family and answers as its sender would before sending
    // (FALSE outside a client's session or without a host).
    BOOL RecordClientRequest(const char* szLine);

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
