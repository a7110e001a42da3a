// CMessageDialogInterrupt: interrupts the conversation the target creature takes part in
// (message 'C', subtype 92). The flag is 1 when a new conversation pushes this one aside, 0 when
// the creature was attacked (its speaker may then turn hostile). Body: the target reference, the
// flag (1): 9 bytes. The target is needed both ways.
#pragma once

#include "CMessage.h"

class CMessageDialogInterrupt : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 92;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageDialogInterrupt()
        : CMessage()
    {
    }
    CMessageDialogInterrupt(BYTE nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target runs CGameSprite::OnDialogInterrupt with the flag.
    BOOL Run() override;

    BYTE m_nValue = 0;
};
