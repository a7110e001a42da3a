// COmnVRamPool: the tile memory of the area viewports.
//
// TEMPORARY stand-in (replaced by issue 22): see the owner's notes in this header as it grows.
#pragma once

#include "CStandInLog.h"
#include "PlTypes.h"

class COmnVRamPool {
public:
    COmnVRamPool() = default;

    // ---- render hooks ----
    // Marks every tile held in the pool to be drawn again. Recorded ("COmnVRamPool::InvalidateAll").
    void InvalidateAll() { CStandInLog::Add("COmnVRamPool::InvalidateAll"); }
    // ---- end render hooks ----
};
