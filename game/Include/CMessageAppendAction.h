// CMessageAppendAction: an action another object handed over, for the tail of the target's queue (message
// 'C', subtype 27).
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CAIAction.h"
#include "CMessage.h"

class CMessageAppendAction : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 27;

    CMessageAppendAction(const CAIAction& action, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_action(action)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target first drops its own queued actions when the action is a handed-over one, then appends
    // it.
    void Run(CGameObject* pTarget) override;

    CAIAction m_action;
};
