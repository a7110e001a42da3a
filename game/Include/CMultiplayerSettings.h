// CMultiplayerSettings: the session settings of a multiplayer game.
#pragma once

#include "PlTypes.h"

// The session settings of a multiplayer game.
//
// TEMPORARY stand-in (replaced by issue 21): SetDefaultPermissions and OnPlayerLeave are recorded
// in CStandInLog ("CMultiplayerSettings::SetDefaultPermissions 4 0",
// "CMultiplayerSettings::OnPlayerLeave 7").
class CMultiplayerSettings {
public:
    CMultiplayerSettings();

    // Gives a player slot (0-5) the default permissions, sending the settings when bSend is set.
    void SetDefaultPermissions(INT nPlayerSlot, BOOL bSend);
    // Releases what the player held (character slots, permissions).
    void OnPlayerLeave(LONG nPlayerId);

    // ---- options ----
    // The host's preferences that [Multiplayer] keeps: the default permissions (player slot -1)
    // beside the permissions of the six player slots, the restrict-store option and the importing
    // option. TEMPORARY (replaced by a later issue: network sessions): the values are stored here
    // without sending the settings to anyone; each change is recorded in CStandInLog
    // ("CMultiplayerSettings::SetPermission -1 2 1", "CMultiplayerSettings::SetRestrictStoreOption 0",
    // "CMultiplayerSettings::SetImportingOption 3").
    static constexpr INT PERMISSION_COUNT = 8;
    static constexpr BYTE IMPORT_STATISTICS = 1;
    static constexpr BYTE IMPORT_EXPERIENCE = 2;
    static constexpr BYTE IMPORT_ALL = 7;
    // Permission nPermission (0 to 7) of player slot nPlayerSlot (-1: the session's default, 0 to 5);
    // FALSE out of range.
    BOOL GetPermission(INT nPlayerSlot, INT nPermission) const;
    // Sets a permission; an index out of range changes nothing.
    void SetPermission(INT nPlayerSlot, INT nPermission, BOOL bValue, BOOL bSend);
    void SetRestrictStoreOption(BOOL bValue);
    BOOL GetRestrictStoreOption() const { return m_bRestrictStoreOption; }
    // Accepts only IMPORT_ALL, IMPORT_STATISTICS and IMPORT_EXPERIENCE | IMPORT_STATISTICS.
    void SetImportingOption(BYTE nOption);
    BYTE GetImportingOption() const { return m_nImportingOption; }

    BYTE m_aPermissions[7][PERMISSION_COUNT] = {}; // row 0: slot -1, rows 1 to 6: slots 0 to 5
    BOOL m_bRestrictStoreOption = FALSE;
    BYTE m_nImportingOption = IMPORT_ALL;
    // ---- end options ----
};
