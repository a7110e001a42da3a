// CMessageSetSequence: sets the animation sequence of a creature on the machine that controls it
// (message 'C', subtype 50).
//
// TEMPORARY stand-in (replaced by a later issue: game messages): it runs on the local queue only;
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

    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // TEMPORARY (this branch): Run (CMessageSetSequence_Run.cpp) sets the sequence; it joins the
    // build with the walking aspect's declarations. Until then the message is only recorded.
    // void Run(CGameObject* pTarget) override;

    BYTE m_nSequence;
};
