// CMoveList: objects waiting to enter an area.
//
// TEMPORARY stand-in (replaced by a later issue: game messages): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class CMoveList {
public:
    CMoveList() = default;
};
