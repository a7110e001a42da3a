// CMessageSetPetrification: replays on the other machines a petrification (1) or its reversal (any
// other value) that the controlling machine applied (message 'C', subtype 56). Body: the target
// reference, the flag (1 byte).
#pragma once

#include "CMessage.h"

class CMessageSetPetrification : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 56;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageSetPetrification()
        : CMessage()
    {
    }
    CMessageSetPetrification(BYTE bPetrify, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bPetrify(bPetrify)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    BYTE m_bPetrify = 0;
};

// The same class under its second name.
using CMessageApplyEffectLists = CMessageSetPetrification;
