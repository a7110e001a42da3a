// CPlayerGameModes: the game-mode word that each player's machine last announced, one per player
// slot of a session (slot 0 alone without one), so that a creature's action can ask whether the
// player who controls it is free of a conversation. The words come from the game message that
// carries a player's game mode; the game object resets them when it is built and when a new game
// is set up.
//
// Threads: read and written on the game-loop thread only.
#pragma once

#include "PlTypes.h"

class CPlayerGameModes {
public:
    static constexpr INT NUM_PLAYERS = 6;
    // No game mode.
    static constexpr LONG MODE_NONE = -1;
    // The player conducts a conversation; the player watches one. Every other word counts as free.
    static constexpr LONG MODE_DIALOG = 1282;
    static constexpr LONG MODE_DIALOG_WATCH = 386;

    CPlayerGameModes() { Reset(); }

    // Every word MODE_NONE.
    void Reset()
    {
        for (LONG& nMode : m_anModes) {
            nMode = MODE_NONE;
        }
    }
    // The word of player slot nPlayer (0-5); MODE_NONE outside.
    LONG GetMode(INT nPlayer) const { return nPlayer >= 0 && nPlayer < NUM_PLAYERS ? m_anModes[nPlayer] : MODE_NONE; }
    // Sets the word of player slot nPlayer; nothing outside 0-5.
    void SetMode(INT nPlayer, LONG nMode)
    {
        if (nPlayer >= 0 && nPlayer < NUM_PLAYERS) {
            m_anModes[nPlayer] = nMode;
        }
    }
    // Sets the word that the machine of player dwSenderId announced: in a session the slot of that
    // visible player (nothing when it has none), the slot of this machine's player when
    // dwSenderId is 0 (this machine's own queue); without a session slot 0. A received word thus
    // lands in the slot of the player it came from, never in another player's.
    void SetModeOfSender(DWORD dwSenderId, LONG nMode);
    // Whether the word is one of the two conversation modes.
    static BOOL IsDialogMode(LONG nMode) { return nMode == MODE_DIALOG || nMode == MODE_DIALOG_WATCH; }

    // Outside a session: FALSE while slot 0 holds a conversation mode, whatever the object. In a
    // session: FALSE while the slot of the visible player who controls the object holds one, and
    // FALSE when the object is gone or its controller is no longer a visible player; else TRUE.
    BOOL IsObjectControllerFree(LONG objectId) const;

private:
    LONG m_anModes[NUM_PLAYERS];
};
