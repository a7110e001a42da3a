// CDemoLobby: test support for the automated runs' host ("+host" with "+newgame"), which nobody
// sits at. Three keys of the game's ini, [Multiplayer], say how it fills the lobby:
//
//   Demo Controllers=0,0,1,1     entry n names who controls character slot n: the k-th player to
//                                join (0 the host's own player, 1 the first to join, ...). Up to
//                                six entries; an empty entry leaves its slot to the host.
//   Demo Permissions=11111111    the default permission set's eight flags, permission 0 first
//                                (also written 1,1,1,1,1,1,1,1); every joining player gets it.
//   Demo Party Gold=100          gold the host adds to the party (a party-gold message to every
//                                machine) once another player has joined and every joined
//                                player is ready; 0 or less, or no key: none.
//
// A bad entry (not a number, a rank outside 0..5, a seventh entry) is left out with one line in
// the game's log, the others apply; permissions that are not eight flags of 0 or 1 are left out
// whole, with one line. The lobby screen's tick (the game loop) owns the object.
#pragma once

#include <vector>

#include "PlTypes.h"

class CMultiplayerSettings;

class CDemoLobby {
public:
    static constexpr INT NUM_SLOTS = 6;
    static constexpr INT NUM_PERMISSIONS = 8;
    // A slot without an entry: the host keeps it.
    static constexpr INT NO_RANK = -1;

    // Entry n of szValue into anRank[n]; slots without a good entry get NO_RANK.
    static void ParseControllers(const char* szValue, INT anRank[NUM_SLOTS]);
    // The eight flags of szValue into abFlags; FALSE (abFlags unchanged) when they are not eight
    // flags of 0 or 1. An empty value is no set and says nothing.
    static BOOL ParsePermissions(const char* szValue, BOOL abFlags[NUM_PERMISSIONS]);

    // Reads both keys from the ini file (once; later calls change nothing).
    void Read(const char* szIniFile);

    // One lobby tick on the host: the default permissions set once, the players newly visible
    // recorded in the order they appear (the host's own first), and every slot whose planned
    // player is here and ready (it holds every character) given to that player (once each; a
    // slot the lobby hands on later stays so). TRUE once every planned slot whose player has
    // joined has been given, and not in the tick that gave one. Nothing is given before nWanted
    // players (the host's own among them) have joined and each is ready.
    BOOL Update(CMultiplayerSettings& settings, INT nWanted = 1);

    // TRUE when the aid gave the slot to a joined player (the host readies it as its own).
    BOOL Gave(INT nSlot) const;

    // The "Demo Party Gold" amount not given yet (0 when none or given); GavePartyGold marks it given.
    LONG PartyGoldToGive() const { return m_bPartyGoldGiven ? 0 : m_nPartyGold; }
    void GavePartyGold() { m_bPartyGoldGiven = TRUE; }

private:
    BOOL m_bRead = FALSE;
    INT m_anRank[NUM_SLOTS] = { NO_RANK, NO_RANK, NO_RANK, NO_RANK, NO_RANK, NO_RANK };
    BOOL m_bPermissions = FALSE;
    BOOL m_abPermissions[NUM_PERMISSIONS] = {};
    BOOL m_bPermissionsSet = FALSE;
    LONG m_nPartyGold = 0;
    BOOL m_bPartyGoldGiven = FALSE;
    // Player ids in the order they were first seen.
    std::vector<DWORD> m_aJoined;
    // The player each slot was given to (0: not given).
    DWORD m_aGiven[NUM_SLOTS] = {};
};
