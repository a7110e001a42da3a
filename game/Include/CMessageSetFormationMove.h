// CMessageSetFormationMove: the go signal of a party member that waits in a formation move (message
// 'C', subtype 58): raises its formation-move flag. Body: the target reference (8 bytes).
#pragma once

#include "CMessage.h"

class CMessageSetFormationMove : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 58;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageSetFormationMove()
        : CMessage()
    {
    }
    CMessageSetFormationMove(LONG caller, LONG target)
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
