// CMessageSetPeriodicFlag: resets the reaction base of a creature (message 'C', subtype 9).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CMessage.h"

class CMessageSetPeriodicFlag : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 64;

    CMessageSetPeriodicFlag(BYTE nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 2; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // A creature target sets m_nReactionBase to the value.
    void Run(CGameObject* pTarget) override;

    BYTE m_nValue;
};
