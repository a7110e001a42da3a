// CMessageClearFormationMove: tells a creature that the one before it in a march has not started (message
// 'C', subtype 59).
//
// TEMPORARY stand-in (the messages-and-network issue): it is only recorded.
#pragma once

#include "CMessage.h"

class CMessageClearFormationMove : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 61;

    CMessageClearFormationMove(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
};
