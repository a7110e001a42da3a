// CMessageSetWorldFlagA: sets the world screen's party-interaction delay (ticks) on every
// machine (message 'C', subtype 104).
//
// Body: the target reference (8) and the value (4): 12 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetWorldFlagA : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 104;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetWorldFlagA()
        : CMessage()
    {
    }
    CMessageSetWorldFlagA(LONG nValue, LONG caller, LONG target)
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
