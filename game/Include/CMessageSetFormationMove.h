// CMessageSetFormationMove: releases a party member that waits for the one before it to start
// walking (message 'C', subtype 58).
//
// TEMPORARY stand-in (the messages-and-network issue): it is only recorded.
#pragma once

#include "CMessage.h"

class CMessageSetFormationMove : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 58;

    CMessageSetFormationMove(LONG target, LONG caller)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
};
