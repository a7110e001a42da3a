// CMessageSetLastAttacker: the target's last attacker (remembered-object slot 0) for the other machines
// (message 'C', subtype 11).
//
// TEMPORARY stand-in (the messages-and-network issue): it is meant for the other machines of a
// session and is only recorded here.
#pragma once

#include "CAIObjectType.h"
#include "CMessage.h"

class CMessageSetLastAttacker : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 11;

    CMessageSetLastAttacker(const CAIObjectType& type, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_type(type)
    {
    }

    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CAIObjectType m_type;
};
