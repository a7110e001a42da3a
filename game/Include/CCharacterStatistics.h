// CCharacterStatistics: a character's statistics record.
//
// TEMPORARY stand-in (replaced by a later issue: creature persistence): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CCharacterStatistics {
public:
    CCharacterStatistics() = default;
};
