// CMessageLeaveParty: the target creature leaves the party on the machine that controls it
// (message 'C', subtype 29).
//
// TEMPORARY stand-in (periphery II): it runs on the local queue only and is not marshalled.
#pragma once

#include "CMessage.h"

class CMessageLeaveParty : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 29;

    CMessageLeaveParty(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A creature target leaves the party (CGameSprite::LeaveParty).
    void Run(CGameObject* pTarget) override;
};
