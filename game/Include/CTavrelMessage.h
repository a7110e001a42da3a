// CTavrelMessage: the session message layer.
//
// TEMPORARY stand-in (replaced by a later issue: game messages and network sessions): holds the
// real chat history and records what it is asked to send.
#pragma once

#include "CChatBuffer.h"

class CTavrelMessage {
public:
    CTavrelMessage();
    ~CTavrelMessage();

    CChatBuffer m_cChatBuffer;
};
