// CMessageSetWorldFlagD: sets the world screen's effect-gate flag on every
// machine (message 'C', subtype 107).
//
// Body: the target reference (8) and the value (1): 9 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetWorldFlagD : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 107;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetWorldFlagD()
        : CMessage()
    {
    }
    CMessageSetWorldFlagD(BYTE nValue, LONG caller, LONG target)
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

    BYTE m_nValue = 0;
};
