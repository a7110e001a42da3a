// CMultiplayerSettings: the session settings of a multiplayer game.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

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

    // ---- party ----
    // TEMPORARY (replaced by a later issue: multiplayer sessions): the character-slot settings the
    // party code reads and sets, kept as plain values; each setter is recorded in CStandInLog
    // ("CMultiplayerSettings::SetCharacterControlledByPlayer <slot> <player> <b1> <b2>",
    // "CMultiplayerSettings::SignalCharacterStatus <slot> <signal> <b1> <b2>",
    // "CMultiplayerSettings::SetCharacterReady <slot> <ready> <b>").
    static constexpr INT CHARACTER_SLOTS = 6;
    // The status of a character slot (1: a character is present) and the player slot that
    // controls it.
    BYTE GetCharacterStatus(INT nCharacterSlot) const
    {
        return nCharacterSlot >= 0 && nCharacterSlot < CHARACTER_SLOTS ? m_aCharacterStatus[nCharacterSlot] : 0;
    }
    INT GetCharacterControlledByPlayer(INT nCharacterSlot) const
    {
        return nCharacterSlot >= 0 && nCharacterSlot < CHARACTER_SLOTS ? m_aCharacterController[nCharacterSlot] : 0;
    }
    void SetCharacterControlledByPlayer(INT nCharacterSlot, INT nPlayerSlot, BOOL b1, BOOL b2);
    // Signal 11: a character is present (status 1); 12: empty (status 0).
    void SignalCharacterStatus(INT nCharacterSlot, BYTE nSignal, BOOL b1, BOOL bSend);
    void SetCharacterReady(INT nCharacterSlot, BOOL bReady, BOOL b);
    BYTE m_aCharacterStatus[CHARACTER_SLOTS] = {};
    INT m_aCharacterController[CHARACTER_SLOTS] = {};
    BOOL m_abCharacterReady[CHARACTER_SLOTS] = {};
    // The session's start area and point, set by the host.
    CString m_sStartArea;
    LONG m_nStartX = 0;
    LONG m_nStartY = 0;
    // ---- end party ----
};
