// CMessageStopMoving: ends a creature's walk where it stands (message 'C', subtype 20): path and
// search request dropped, a walking creature stands ready. Body: the target reference (8 bytes).
#pragma once

#include "CMessage.h"

class CMessageStopMoving : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 20;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageStopMoving()
        : CMessage()
    {
    }
    CMessageStopMoving(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;
};
