// CMessageAddAction: an order for the target: a copy of the action goes to the head of its queue (message
// 'C', subtype 0).
//
// TEMPORARY stand-in (the messages-and-network issue): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CAIAction.h"
#include "CMessage.h"

class CMessageAddAction : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 0;

    CMessageAddAction(const CAIAction& action, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_action(action)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target inserts the action and lets it replace the current one when that gives way.
    void Run(CGameObject* pTarget) override;

    CAIAction m_action;
};
