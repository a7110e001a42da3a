// CMessageSetPartyValue: sets a party member's reputation-derived value (its happiness) and marks
// it to be sent on (message 'C', subtype 44), run on the machine that controls the member.
//
// Body: the target reference (8) and the value (2): 10 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetPartyValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 44;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageSetPartyValue()
        : CMessage()
    {
    }
    CMessageSetPartyValue(SHORT nValue, LONG caller, LONG target)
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

    SHORT m_nValue = 0;
};
