// CMessageSetSpriteShort: sets the action id a creature announces to its peers (message 'C', subtype 71, comm
// type 2). Body: the target reference (required: nothing is sent when the target is gone, and a message about
// an object this machine does not know is dropped), the action id (2 bytes, signed; 0 clears it).
#pragma once

#include "CMessage.h"

class CMessageSetSpriteShort : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 71;
    static constexpr SHORT COMM_TYPE = 2;

    CMessageSetSpriteShort()
        : CMessage()
    {
    }
    CMessageSetSpriteShort(SHORT nValue, LONG caller, LONG target)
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
