// CGamePermission: the eight permissions of a player, one byte each, numbered 0..7: 0 buy and
// sell, 1 area transition, 2 dialog, 3 view characters, 4 pausing, 5 unlabelled, 6 leader,
// 7 modify characters.
//
// TEMPORARY stand-in (the area-objects issue): eight one-byte flags with get and set, all granted
// at construction. The readings that depend on the game (every flag granted outside a session,
// all but 3 in arena mode) come with that issue. Used on the game-loop thread.
#pragma once

#include "PlTypes.h"

class CGamePermission {
public:
    static constexpr INT TOTAL_PERMISSIONS = 8;
    static constexpr INT NUM_PERMISSIONS = TOTAL_PERMISSIONS;

    CGamePermission();

    // The permission nPermission (0-7); FALSE outside that range.
    BOOL GetPermission(INT nPermission) const;
    // Grants or withdraws permission nPermission (0-7); other numbers change nothing.
    void SetPermission(INT nPermission, BOOL bValue);
    // Grants all eight.
    void GrantAll();

private:
    BYTE m_abPermissions[TOTAL_PERMISSIONS];
};
