// CMessageSetDirection: turns a creature to one of the 16 facings (message 'C', subtype 4). Body:
// the target reference, the facing (2 bytes, 0 to 15).
#pragma once

#include "CMessage.h"

class CMessageSetDirection : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 4;
    static constexpr SHORT COMM_TYPE = 2;
    static constexpr SHORT NUM_DIRECTIONS = 16;

    CMessageSetDirection()
        : CMessage()
    {
    }
    CMessageSetDirection(SHORT nDirection, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nDirection(nDirection)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    SHORT m_nDirection = 0;
};
