// CMultiplayerSettings: the session settings of a multiplayer game.
#pragma once

#include "CGamePermission.h"
#include "PlTypes.h"
#include "afx/CString.h"

// The session settings of a multiplayer game.
//
// TEMPORARY stand-in (the messages-and-network issue). It keeps the settings the game
// session reads and changes: the permissions of the session's default (slot -1) and of the six
// player slots, the join-request, importing and restrict-store options, the character slots'
// controlling player, status and ready flag, the start area, the host's player name and the
// dialog lock. Nothing is sent: the calls that would send (SetDefaultPermissions, OnPlayerLeave,
// SetImportingOption, SetStartArea, SignalCharacterStatus with bSend, SetCharacterControlledByPlayer)
// are recorded in CStandInLog ("CMultiplayerSettings::SetDefaultPermissions 4 0",
// "CMultiplayerSettings::OnPlayerLeave 7", "CMultiplayerSettings::SetImportingOption 3", ...).
class CMultiplayerSettings {
public:
    static constexpr INT NUM_PLAYERS = 6;
    static constexpr INT NUM_CHARACTERS = 6;
    // The importing options the settings accept.
    static constexpr BYTE IMPORT_STATISTICS = 1;
    static constexpr BYTE IMPORT_EXPERIENCE = 2;
    static constexpr BYTE IMPORT_ALL = 7;

    CMultiplayerSettings();

    // Gives a player slot (0-5) the default permissions, sending the settings when bSend is set.
    void SetDefaultPermissions(INT nPlayerSlot, BOOL bSend);
    // Releases what the player held (character slots, permissions).
    void OnPlayerLeave(LONG nPlayerId);

    // Permission nPermission (0-7) of player slot nPlayerSlot (-1: the session's default, 0-5);
    // FALSE for other slots.
    BOOL GetPermission(INT nPlayerSlot, INT nPermission) const;
    void SetPermission(INT nPlayerSlot, INT nPermission, BOOL bValue, BOOL bSend);

    // The join-request option (0: no joining).
    BYTE GetJoinRequestOption() const { return m_nJoinRequestOption; }
    void SetJoinRequestOption(BYTE nOption, BOOL bSend);
    // Accepts only IMPORT_ALL (7), IMPORT_STATISTICS | IMPORT_EXPERIENCE (3) and IMPORT_STATISTICS
    // (1); any other value changes nothing. Recorded.
    void SetImportingOption(BYTE nOption);
    BYTE GetImportingOption() const { return m_nImportingOption; }
    void SetRestrictStoreOption(BOOL bRestrict) { m_bRestrictStoreOption = bRestrict ? TRUE : FALSE; }
    BOOL GetRestrictStoreOption() const { return m_bRestrictStoreOption; }

    // Character slots (0-5): controlling player slot, status (1 present, 0 empty), ready flag.
    INT GetCharacterControlledByPlayer(INT nCharacterSlot) const;
    void SetCharacterControlledByPlayer(INT nCharacterSlot, INT nPlayerSlot, BOOL bFlag1, BOOL bFlag2);
    BYTE GetCharacterStatus(INT nCharacterSlot) const;
    // Signal 11 makes the slot present (status 1), 12 empty (status 0); others change nothing.
    void SignalCharacterStatus(INT nCharacterSlot, BYTE nSignal, BOOL bFlag, BOOL bSend);
    BOOL GetCharacterReady(INT nCharacterSlot) const;
    void SetCharacterReady(INT nCharacterSlot, BOOL bReady, BOOL bFlag);

    // The start area and point of new characters (recorded).
    void SetStartArea(const CString& sArea, LONG x, LONG y);

    CString m_sStartArea;
    LONG m_nStartX = 0;
    LONG m_nStartY = 0;
    // The host's player name (empty: none known).
    CString m_sHostName;
    // Set while a conversation runs in a session.
    BYTE m_bDialogLock = 0;

    // The stored settings (tests read and set them directly).
    CGamePermission m_aPermissions[NUM_PLAYERS + 1]; // [0] is slot -1
    BYTE m_nJoinRequestOption = 1;
    BYTE m_nImportingOption = IMPORT_ALL;
    BOOL m_bRestrictStoreOption = FALSE;
    INT m_anControlledBy[NUM_CHARACTERS];
    BYTE m_anCharacterStatus[NUM_CHARACTERS] = {};
    BOOL m_abCharacterReady[NUM_CHARACTERS] = {};
};
