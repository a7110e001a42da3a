// CGameGlobalAIObject: the game's global scripted object.
//
// TEMPORARY stand-in (replaced by a later issue: AI scripting): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CGameGlobalAIObject {
public:
    CGameGlobalAIObject() = default;
};
