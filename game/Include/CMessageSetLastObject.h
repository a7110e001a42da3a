// CMessageSetLastObject: a remembered object of the target for the other machines, named by the
// trigger that fills its slot (message 'C', subtype 14).
//
// TEMPORARY stand-in (message families I and II): it is meant for the other machines of a
// session and is only recorded here.
#pragma once

#include "CAIObjectType.h"
#include "CMessage.h"

class CMessageSetLastObject : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 47;

    CMessageSetLastObject(const CAIObjectType& type, SHORT nTriggerId, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_type(type)
        , m_nTriggerId(nTriggerId)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CAIObjectType m_type;
    SHORT m_nTriggerId;
};
