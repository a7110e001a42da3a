// Test hooks of the message handler's factory by subtype (CMessageHandler_Dispatch.cpp).
#pragma once

#include "PlTypes.h"

class CMessage;

typedef CMessage* (*MESSAGE_FACTORY)();

// Builds subtype nSubtype (0 to 128) with pfnFactory from now on (NULL: the program's class
// again); answers the factory that was in use, NULL for a subtype above 128.
MESSAGE_FACTORY SetMessageFactoryForTest(BYTE nSubtype, MESSAGE_FACTORY pfnFactory);
