// CMultiplayerSettings: the character-slot settings the party code uses (TEMPORARY stand-in; see
// the header's party block).
#include "CMultiplayerSettings.h"

#include "CStandInLog.h"

// Logs each call, then records a character slot's controller, status or readiness in per-slot
// arrays. A slot outside 0 to CHARACTER_SLOTS - 1 is still logged but changes nothing. The methods
// do not call each other, and b, b1, b2 and bSend reach only the log.
void CMultiplayerSettings::SetCharacterControlledByPlayer(INT nCharacterSlot, INT nPlayerSlot, BOOL b1, BOOL b2)
{
    CStandInLog::Add("CMultiplayerSettings::SetCharacterControlledByPlayer %d %d %d %d", nCharacterSlot, nPlayerSlot,
        b1 ? 1 : 0, b2 ? 1 : 0);
    if (nCharacterSlot >= 0 && nCharacterSlot < CHARACTER_SLOTS) {
        m_aCharacterController[nCharacterSlot] = nPlayerSlot;
    }
}

void CMultiplayerSettings::SignalCharacterStatus(INT nCharacterSlot, BYTE nSignal, BOOL b1, BOOL bSend)
{
    CStandInLog::Add("CMultiplayerSettings::SignalCharacterStatus %d %d %d %d", nCharacterSlot, nSignal, b1 ? 1 : 0,
        bSend ? 1 : 0);
    if (nCharacterSlot >= 0 && nCharacterSlot < CHARACTER_SLOTS) {
        // Signal 11 sets the status to 1 and 12 sets it back to 0; another value, such as 13,
        // leaves it as it was.
        if (nSignal == 11) {
            m_aCharacterStatus[nCharacterSlot] = 1;
        } else if (nSignal == 12) {
            m_aCharacterStatus[nCharacterSlot] = 0;
        }
    }
}

void CMultiplayerSettings::SetCharacterReady(INT nCharacterSlot, BOOL bReady, BOOL b)
{
    // BOOL is an int, so a bReady of 5 is logged as 1 but assigned below as passed.
    CStandInLog::Add("CMultiplayerSettings::SetCharacterReady %d %d %d", nCharacterSlot, bReady ? 1 : 0, b ? 1 : 0);
    if (nCharacterSlot >= 0 && nCharacterSlot < CHARACTER_SLOTS) {
        m_abCharacterReady[nCharacterSlot] = bReady;
    }
}
