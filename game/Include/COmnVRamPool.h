// COmnVRamPool: the tile memory of the area viewports.
//
// TEMPORARY stand-in (replaced by issue 22): see the owner's notes in this header as it grows.
#pragma once

#include "PlTypes.h"

class COmnVRamPool {
public:
    COmnVRamPool() = default;
};
