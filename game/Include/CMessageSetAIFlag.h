// CMessageSetAIFlag: raises the force-scripts flag of a scripted object, so that it evaluates its
// scripts at its next update (message 'C', subtype 43). Body: the target reference, the value (1).
#pragma once

#include "CMessage.h"

class CMessageSetAIFlag : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 43;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageSetAIFlag()
        : CMessage()
    {
    }
    CMessageSetAIFlag(BYTE bValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bValue(bValue)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bValue = 0;
};
