// CSwitchCDStatus: the disc-swap overlay.
//
// TEMPORARY stand-in (replaced by issue 21): records its calls.
#pragma once

#include "PlTypes.h"

class CSwitchCDStatus {
public:
    CSwitchCDStatus();
    ~CSwitchCDStatus();
};
