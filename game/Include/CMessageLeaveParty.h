// CMessageLeaveParty: makes a creature leave the party on the machine that controls it (message
// 'C', subtype 29, comm type 1; only received and run here). Body: the target reference alone
// (optional: an unknown object arrives with target -1 and changes nothing).
#pragma once

#include "CMessage.h"

class CMessageLeaveParty : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 29;
    static constexpr SHORT COMM_TYPE = 1;

    CMessageLeaveParty()
        : CMessage()
    {
    }
    CMessageLeaveParty(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A creature target: CGameSprite::LeaveParty.
    BOOL Run() override;
};
