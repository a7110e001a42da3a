// CMessageSetDialogStateValue: a creature's store-visit value (1 while it is the customer of a
// store visit) on every machine (message 'C', subtype 98). Body: the target reference, the value
// (1): 9 bytes. The target is needed both ways.
#pragma once

#include "CMessage.h"

class CMessageSetDialogStateValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 98;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetDialogStateValue()
        : CMessage()
    {
    }
    CMessageSetDialogStateValue(BYTE nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target stores it (CGameSprite::SetDialogStateValue).
    BOOL Run() override;

    BYTE m_nValue = 0;
};
