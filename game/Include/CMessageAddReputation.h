// CMessageAddReputation (formerly CMessageChangeReputation): carries a change of the party's
// reputation to the other machines (message 'C', subtype 36, comm type 5), so every machine keeps
// the same value. Body: the target reference (the creature of character slot 0; nothing is sent
// when it is gone), the change's low 16 bits, signed. The receiver applies it whatever the target
// maps to, with the session layer's reputation flag raised so that it is not announced back.
#pragma once

#include "CMessage.h"

class CMessageAddReputation : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 36;
    static constexpr SHORT COMM_TYPE = 5;

    CMessageAddReputation()
        : CMessage()
    {
    }
    CMessageAddReputation(LONG nChange, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nChange(nChange)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    LONG m_nChange = 0;
};
