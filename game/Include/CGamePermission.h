// CGamePermission: the eight permissions of a player (0-7; 6 allows a rest).
//
// TEMPORARY stand-in (the messages-and-network issue, then the area-objects issue): eight flags,
// all granted at construction; the session code that sends them with the settings comes later.
#pragma once

#include "PlTypes.h"

class CGamePermission {
public:
    static constexpr INT NUM_PERMISSIONS = 8;

    CGamePermission();

    // The permission nPermission (0-7); FALSE outside that range.
    BOOL GetPermission(INT nPermission) const;
    // Grants or withdraws permission nPermission (0-7); other numbers change nothing.
    void SetPermission(INT nPermission, BOOL bValue);
    // Grants all eight.
    void GrantAll();

private:
    BOOL m_abPermissions[NUM_PERMISSIONS];
};
