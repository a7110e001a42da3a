// COmnCursor: the pointer and tooltip object.
//
// TEMPORARY stand-in (replaced by issue 22): picture cursors, recorded tooltips.
#pragma once

#include "PlTypes.h"

class COmnCursor {
public:
    COmnCursor();
    ~COmnCursor();
    void SetCursor(INT nCursor, BOOL bForce, INT nFrame);
};
