// CMessageClearActions: empties the target's queue and its current action (message 'C', subtype 5).
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageClearActions : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 5;

    CMessageClearActions(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target clears its queue; the empty action becomes current.
    void Run(CGameObject* pTarget) override;
};
