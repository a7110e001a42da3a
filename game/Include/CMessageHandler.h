// CMessageHandler: the queue of pending game messages.
//
// TEMPORARY stand-in (replaced by a later issue: game messages): counts its updates.
#pragma once

#include "PlTypes.h"

class CMessageHandler {
public:
    CMessageHandler();
    ~CMessageHandler();
};
