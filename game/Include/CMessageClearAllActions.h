// CMessageClearAllActions: drops the pending triggers of the target (message 'C', subtype 6).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageClearAllActions : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 8;

    CMessageClearAllActions(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target clears its pending triggers (their effects applied first).
    void Run(CGameObject* pTarget) override;
};
