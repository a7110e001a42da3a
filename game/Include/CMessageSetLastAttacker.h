// CMessageSetLastAttacker: the target's last attacker (remembered-object slot 0) for the other machines
// (message 'C', subtype 11).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only.
#pragma once

#include "CAIObjectType.h"
#include "CMessage.h"

class CMessageSetLastAttacker : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 46;

    CMessageSetLastAttacker(const CAIObjectType& type, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_type(type)
    {
    }

    SHORT GetCommType() const override { return 2; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The target remembers the attacker in its slot 0.
    void Run(CGameObject* pTarget) override;

    CAIObjectType m_type;
};
