// CMessageSetSpriteLong: sets a creature's dialog counter on every machine (message 'C', subtype 48, comm
// type 4). Body: the target reference (required: nothing is sent when the target is gone, and a message about
// an object this machine does not know is dropped), the counter (4 bytes, signed); the value replaces the
// counter.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteLong : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 48;
    static constexpr SHORT COMM_TYPE = 4;

    CMessageSetSpriteLong()
        : CMessage()
    {
    }
    CMessageSetSpriteLong(LONG nValue, LONG caller, LONG target)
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
