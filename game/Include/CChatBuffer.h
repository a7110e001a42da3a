// CChatBuffer: the multiplayer chat history (the last 30 lines).
#pragma once

#include "PlTypes.h"

class CChatBuffer {
public:
    CChatBuffer();
    ~CChatBuffer();
};
