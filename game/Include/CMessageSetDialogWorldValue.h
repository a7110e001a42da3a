// CMessageSetDialogWorldValue: whether the conversation that starts runs on one machine only
// (message 'C', subtype 103); the other machines store it as the world screen's local-only flag.
// Body: the listener's reference and the value: 9 bytes.
#pragma once

#include "CMessage.h"

class CMessageSetDialogWorldValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 103;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageSetDialogWorldValue()
        : CMessage()
    {
    }
    CMessageSetDialogWorldValue(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(static_cast<BYTE>(nValue))
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // The value into CScreenWorld::m_bDialogNoPause; no object access.
    BOOL Run() override;

    BYTE m_nValue = 0;
};
