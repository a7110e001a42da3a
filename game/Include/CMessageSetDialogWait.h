// CMessageSetDialogWait: a creature's dialog wait counter, the ticks in which it runs no scripts
// after a reply handed it actions (message 'C', subtype 39); it runs on the machine that controls
// the creature. Body: the target reference, the counter (2): 10 bytes. The target is needed both
// ways.
#pragma once

#include "CMessage.h"

class CMessageSetDialogWait : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 39;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageSetDialogWait()
        : CMessage()
    {
    }
    CMessageSetDialogWait(SHORT nWait, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nWait(nWait)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target's counter becomes the value.
    BOOL Run() override;

    SHORT m_nWait = 0;
};
