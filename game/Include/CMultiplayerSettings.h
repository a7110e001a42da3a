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

    // ---- areas (area loading) ----
    // The session's join-request option (0 = no joining); a test sets it. NOTE for the merge: the
    // core block may hold the same option; keep one.
    BYTE GetJoinRequestOption() const { return m_nJoinRequestOption; }
    BYTE m_nJoinRequestOption = 1;
    // ---- end areas ----
};
