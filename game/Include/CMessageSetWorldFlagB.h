// CMessageSetWorldFlagB: sets the world screen's party-interaction block flag on every
// machine (message 'C', subtype 105).
//
// Body: the target reference (8) and the value (1): 9 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetWorldFlagB : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 105;
    static constexpr SHORT COMM_TYPE = COMM_ALL_RUN;

    CMessageSetWorldFlagB()
        : CMessage()
    {
    }
    CMessageSetWorldFlagB(BYTE nValue, LONG caller, LONG target)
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
