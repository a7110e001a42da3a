// CMessageSetSpriteByte: sets a creature's voice flag (m_bInterruptible: 0, no sound-set lines) on the other
// machines (message 'C', subtype 121, comm type 3). Body: the target reference (required: nothing is sent
// when the target is gone, and a message about an object this machine does not know is dropped), the flag (1
// byte).
#pragma once

#include "CMessage.h"

class CMessageSetSpriteByte : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 121;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageSetSpriteByte()
        : CMessage()
    {
    }
    CMessageSetSpriteByte(BYTE nValue, LONG caller, LONG target)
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
