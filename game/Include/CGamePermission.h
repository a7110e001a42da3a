// CGamePermission: the eight permissions of a player.
//
// TEMPORARY stand-in (replaced by a later issue: network sessions): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CGamePermission {
public:
    CGamePermission() = default;
};
