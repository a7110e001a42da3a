// CMessageSetTrigger: a trigger for the pending triggers of the target (message 'C', subtype 52,
// to the machine that controls it).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CAITrigger.h"
#include "CMessage.h"

class CMessageSetTrigger : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 52;

    CMessageSetTrigger(const CAITrigger& trigger, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_trigger(trigger)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A scripted target receives the trigger (CGameAIBase::SetTrigger).
    void Run(CGameObject* pTarget) override;

    CAITrigger m_trigger;
};
