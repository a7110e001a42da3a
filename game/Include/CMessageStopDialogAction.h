// CMessageStopDialogAction: ends the target's current action when it is a conversation action,
// and stops it moving (message 'C', subtype 6). Sent to the other party of a conversation once it
// has started. Body: the target reference alone: 8 bytes.
#pragma once

#include "CMessage.h"

class CMessageStopDialogAction : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 6;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageStopDialogAction()
        : CMessage()
    {
    }
    CMessageStopDialogAction(LONG caller, LONG target)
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
