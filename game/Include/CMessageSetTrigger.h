// CMessageSetTrigger: adds a trigger to the pending triggers of the target (message 'C', subtype
// 52, to the machine that controls it).
//
// TEMPORARY stand-in (a later issue: message families; the scripts-and-dialogs issue runs it): it
// keeps the trigger's id and numeric parameter and is only recorded.
#pragma once

#include "CMessage.h"

class CMessageSetTrigger : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 52;

    CMessageSetTrigger(LONG target, LONG caller, SHORT nTriggerId, LONG nParameter)
        : CMessage(caller, target)
        , m_nTriggerId(nTriggerId)
        , m_nParameter(nParameter)
    {
    }

    BYTE GetMsgSubType() const override { return SUBTYPE; }

    SHORT m_nTriggerId;
    LONG m_nParameter;
};
