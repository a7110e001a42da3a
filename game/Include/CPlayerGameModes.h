// CPlayerGameModes: one game-mode word per player slot.
//
// TEMPORARY stand-in (a later issue: message families): the six words and their reset;
// the messages that set them come later.
#pragma once

#include "PlTypes.h"

class CPlayerGameModes {
public:
    static constexpr INT NUM_PLAYERS = 6;

    CPlayerGameModes() { Reset(); }

    // Every word -1.
    void Reset()
    {
        for (DWORD& dwMode : m_adwModes) {
            dwMode = 0xFFFFFFFFu;
        }
    }
    // The word of player slot nPlayer (0-5); -1 outside.
    DWORD GetMode(INT nPlayer) const { return nPlayer >= 0 && nPlayer < NUM_PLAYERS ? m_adwModes[nPlayer] : 0xFFFFFFFFu; }
    void SetMode(INT nPlayer, DWORD dwMode)
    {
        if (nPlayer >= 0 && nPlayer < NUM_PLAYERS) {
            m_adwModes[nPlayer] = dwMode;
        }
    }

    // FALSE while the player who controls the object is in a dialog mode (the dialog words 0x182
    // and 0x502): outside a session the local game's input mode, in one the controller's word.
    // TEMPORARY (VEF visual effects, the falling projectile, and the door, world-state, screen,
    // dialog, sound, appearance and global-list messages): in a session it is recorded, and an
    // object whose controller has no slot counts as free. (CPlayerGameModes.cpp)
    BOOL IsObjectControllerFree(LONG id) const;

private:
    DWORD m_adwModes[NUM_PLAYERS];
};
