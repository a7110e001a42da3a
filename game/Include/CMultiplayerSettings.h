// CMultiplayerSettings: what the machines of a session agree on beside the game world -
// permissions, the ready players, the six character slots (controller, ready flag, status), the
// importing and session options, the start area and point of new characters, the dialog lock and
// the store in use.
//
// The host is the authority. Every setter works only while a session is open: on the host it
// changes the value and, as a rule, sends the whole settings body ('M','S') to every player; on a
// client it changes nothing and sends a request to the host instead. Clients take the host's body
// apart with Unmarshal, which refuses a malformed body whole.
//
// A player slot is the index 0..5 of a player in the network's player table (local to each
// machine); slot -1 stands for no particular player and addresses the default permission set.
// Everything that crosses the wire names a player by its id (0 = nobody).
//
// The game object owns one instance for the whole run. No lock: its callers are the message
// dispatch of the game-loop thread and the screens' handlers.
#pragma once

#include <vector>

#include "CGamePermission.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CMultiplayerSettings {
public:
    static constexpr INT MAX_PLAYERS = 6;
    static constexpr INT MAX_CHARACTERS = 6;
    static constexpr INT NUM_PLAYERS = MAX_PLAYERS;
    static constexpr INT NUM_CHARACTERS = MAX_CHARACTERS;
    // The importing options the settings accept: 7, 3 and 1.
    static constexpr BYTE IMPORT_STATISTICS = 1;
    static constexpr BYTE IMPORT_EXPERIENCE = 2;
    static constexpr BYTE IMPORT_ALL = 7;
    // Character slot statuses.
    static constexpr BYTE CHARSTATUS_EMPTY = 0;
    static constexpr BYTE CHARSTATUS_FILLED = 1;
    static constexpr BYTE CHARSTATUS_CREATING = 2;
    // Status signals.
    static constexpr BYTE CHARSTATUS_SIGNAL_CREATION_START = 8;
    static constexpr BYTE CHARSTATUS_SIGNAL_CREATION_CANCEL = 9;
    static constexpr BYTE CHARSTATUS_SIGNAL_CREATION_DONE = 10;
    static constexpr BYTE CHARSTATUS_SIGNAL_CHARACTER_ADDED = 11;
    static constexpr BYTE CHARSTATUS_SIGNAL_CHARACTER_REMOVED = 12;
    // Permission numbers with a rule of their own.
    static constexpr INT PERMISSION_BUY_AND_SELL = 0;
    static constexpr INT PERMISSION_DIALOG = 2;
    static constexpr INT PERMISSION_LEADER = 6;
    static constexpr INT PERMISSION_MODIFY_CHARACTERS = 7;
    // Bytes of the marshalled body (after the 3-byte packet header).
    static constexpr INT DATA_SIZE = 199;
    // Characters of the start area that travel.
    static constexpr INT MAX_START_AREA = 8;

    CMultiplayerSettings();

    // The values of a fresh session: slot 0 all eight permissions, slots 1..5 and the default set
    // only permission 7; nobody ready; every character slot controlled by the local player when
    // hosting (else nobody), not ready, empty; importing 7, restrict store 0, join requests 1,
    // lock 0, game loaded 1; dialog lock and store free. The start area and point are kept.
    void Reset();

    // ---- the settings body ----
    INT GetDataSize() const { return DATA_SIZE; }
    // The 199-byte body (clears m_bClearCharacterSlots after writing it).
    void Marshal(std::vector<BYTE>& rData);
    // Client side: takes apart a whole 'M','S' packet (header included, 202 bytes). Refused with
    // one log line and no change: another size, a start area longer than 8, a character status
    // above 2, a ready or clear flag above 1.
    BOOL Unmarshal(const BYTE* pData, DWORD dwSize);

    // ---- permissions ----
    // Slot -1, or a slot without a player: the default set. FALSE for a slot outside -1..5 or a
    // permission outside 0..7.
    BOOL GetPermission(INT nPlayerSlot, INT nPermission);
    // Host: stores the flag (granting 6 grants all eight, granting 0 grants 2 too; the host's own
    // player never loses one). Client: request 'M','p'. Outside a session: nothing.
    void SetPermission(INT nPlayerSlot, INT nPermission, BOOL bValue, BOOL bSendToAll);
    // Host: the slot (0..5) gets the default permissions.
    void SetPermission(INT nPlayerSlot, BOOL bSendToAll);

    // ---- ready players ----
    BOOL GetPlayerReady(INT nPlayerSlot);
    BOOL HasPlayerID(DWORD idPlayer) const;
    void SetPlayerReady(DWORD idPlayer, BOOL bReady, BOOL bSendToAll);

    // ---- character slots ----
    // The player slot of the slot's controller. A controller no longer among the visible players
    // hands the slot to the host's player: the answer is then the host's slot (0 on the host);
    // -1 without a known host slot (nothing changes) and for a slot outside 0..5.
    INT GetCharacterControlledByPlayer(INT nCharacterSlot);
    void SetCharacterControlledByPlayer(
        INT nCharacterSlot, INT nPlayerSlot, BOOL bSendToAll, BOOL bUpdateCharacter);
    BOOL GetCharacterReady(INT nCharacterSlot) const;
    void SetCharacterReady(INT nCharacterSlot, BOOL bReady, BOOL bSendToAll);
    BYTE GetCharacterStatus(INT nCharacterSlot) const;
    void SignalCharacterStatus(INT nCharacterSlot, BYTE nSignal, BOOL bDataPresent, BOOL bSendToAll);
    // Gives all six character slots to idPlayer while a saved game loads, and back.
    void ForceCharacterControl(DWORD idPlayer);
    void RestoreCharacterControl();

    // ---- options ----
    void SetImportingOption(BYTE nImportingBitField);
    BYTE GetImportingOption() const { return m_nImportingBitField; }
    void SetRestrictStoreOption(BOOL bValue);
    BOOL GetRestrictStoreOption() const { return m_bRestrictStore; }
    void SetJoinRequestOption(BOOL bValue, BOOL bSendToAll);
    BYTE GetJoinRequestOption() const { return m_bJoinRequests; }
    void SetArbitrationLockStatus(BOOL bValue);
    void SetGameLoadedFlag(BOOL bValue);
    void SetStartArea(const CString& sArea, const CPoint& ptStart);

    // The player left: out of the ready set, its character slots to the host's player; on the
    // host the dialog lock and the store it held go to the local player.
    void OnPlayerLeave(DWORD idPlayer);

    // ---- members (plain read and write access) ----
    CGamePermission m_pPermissions[MAX_PLAYERS];
    CGamePermission m_cDefaultPermission;
    DWORD m_pnPlayerReady[MAX_PLAYERS];
    DWORD m_pnCharacterControlledByPlayer[MAX_CHARACTERS];
    BYTE m_pbCharacterReady[MAX_CHARACTERS];
    BYTE m_pnCharacterStatus[MAX_CHARACTERS];
    DWORD m_pnCharacterControlledByPlayerSaved[MAX_CHARACTERS];
    BYTE m_bClearCharacterSlots;
    BYTE m_nImportingBitField;
    BYTE m_bRestrictStore;
    BYTE m_bJoinRequests;
    BYTE m_bArbitrationLockStatus;
    BYTE m_bGameLoaded;
    CPoint m_ptStartPoint;
    CString m_sStartArea;
    DWORD m_idDialogLockOwner;
    DWORD m_nDialogLockIdleTicks;
    BYTE m_bDialogLockTaken;
    BYTE m_bStoreActive;
    DWORD m_idStorePlayer;
    BYTE m_bJoinedLate;
};
