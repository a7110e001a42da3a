// CGamePartyLocation: a stored party position.
//
// TEMPORARY stand-in (replaced by a later issue: party locations): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CGamePartyLocation {
public:
    CGamePartyLocation() = default;
};
