// CMessageSetSequence: sets the animation sequence of a creature on the machine that controls it
// (message 'C', subtype 50).
//
// TEMPORARY stand-in (a later issue: message families): it runs on the local queue only;
// the weapon-ability check of the attack kinds is not made.
#pragma once

#include "CMessage.h"

class CMessageSetSequence : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 50;

    CMessageSetSequence(LONG caller, LONG target, BYTE nSequence)
        : CMessage(caller, target)
        , m_nSequence(nSequence)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // Sets the creature's sequence.
    void Run(CGameObject* pTarget) override;

    BYTE m_nSequence;
};
