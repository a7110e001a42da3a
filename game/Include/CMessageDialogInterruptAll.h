// CMessageDialogInterruptAll: interrupts the conversation this machine shows, through its speaker
// (message 'C', subtype 100); it runs on the machine that controls the target. Body: the target
// reference: 8 bytes. The target is needed both ways.
#pragma once

#include "CMessage.h"

class CMessageDialogInterruptAll : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 100;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageDialogInterruptAll()
        : CMessage()
    {
    }
    CMessageDialogInterruptAll(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // When the world screen shows a conversation, its speaker is sent a CMessageDialogInterrupt
    // with the flag 1 (this message's target as the caller). No object is accessed here.
    BOOL Run() override;
};
