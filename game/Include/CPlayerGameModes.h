// CPlayerGameModes: one game-mode word per player slot.
//
// TEMPORARY stand-in (replaced by a later issue: game messages): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CPlayerGameModes {
public:
    CPlayerGameModes() = default;
};
