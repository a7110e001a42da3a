// CGamePermission: the eight multiplayer permissions of one player, one byte each (1 granted, 0
// refused), numbered 0..7: 0 buy and sell, 1 area transition, 2 dialog, 3 view characters,
// 4 pausing, 5 unlabelled (stored and sent, asked by nothing), 6 leader, 7 modify characters.
//
// The multiplayer settings keep one set per player slot and a default set; the game object keeps
// the set of this machine's player. GetPermission answers for the game as it stands: every
// permission outside a session, all but 3 in an arena game, the stored flag otherwise.
//
// Threads: a plain value, used on the game-loop thread.
#pragma once

#include "PlTypes.h"

class CGamePermission {
public:
    static constexpr INT TOTAL_PERMISSIONS = 8;
    static constexpr INT NUM_PERMISSIONS = TOTAL_PERMISSIONS;

    static constexpr INT BUY_AND_SELL = 0;
    static constexpr INT AREA_TRANSITION = 1;
    static constexpr INT DIALOG = 2;
    static constexpr INT VIEW_CHARACTERS = 3;
    static constexpr INT PAUSING = 4;
    static constexpr INT LEADER = 6;
    static constexpr INT MODIFY_CHARACTERS = 7;

    // All eight granted.
    CGamePermission();
    ~CGamePermission() = default;

    // The permission nPermission (0-7) as the game stands (see above). Another number is a broken
    // invariant.
    BOOL GetPermission(INT nPermission) const;
    // The stored flag alone, whatever the session (FALSE outside 0-7).
    BOOL GetStoredPermission(INT nPermission) const;
    // Stores bValue (non-zero: granted) at nPermission; callers pass 0-7, other numbers change
    // nothing.
    void SetPermission(INT nPermission, BYTE bValue);
    // Stores bValue in all eight.
    void SetAllPermissions(BYTE bValue);
    // Grants all eight.
    void GrantAll() { SetAllPermissions(TRUE); }

private:
    BYTE m_abPermissions[TOTAL_PERMISSIONS];
};
