// CMessageSetAIValue: sets the scripts-suspended flag of a scripted object (message 'C', subtype
// 45). Body: the target reference, the value (4).
#pragma once

#include "CMessage.h"

class CMessageSetAIValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 45;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageSetAIValue()
        : CMessage()
    {
    }
    CMessageSetAIValue(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    LONG m_nValue = 0;
};
