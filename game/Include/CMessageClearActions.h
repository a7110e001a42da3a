// CMessageClearActions: empties the queued actions of a scripted object and ends its current action
// (message 'C', subtype 5).
// Body: the target reference (8 bytes).
#pragma once

#include "CMessage.h"

class CMessageClearActions : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 5;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageClearActions()
        : CMessage()
    {
    }
    CMessageClearActions(LONG caller, LONG target)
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
