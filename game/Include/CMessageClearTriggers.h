// CMessageClearTriggers: a scripted object processes its pending triggers and then deletes them
// (message 'C', subtype 8). Body: the target reference alone.
#pragma once

#include "CMessage.h"

class CMessageClearTriggers : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 8;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageClearTriggers()
        : CMessage()
    {
    }
    CMessageClearTriggers(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;
};

// The same class under its second name.
using CMessageClearAllActions = CMessageClearTriggers;
