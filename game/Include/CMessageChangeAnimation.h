// CMessageChangeAnimation: the other machines rebuild a creature's animation object for a new
// animation id (message 'C', subtype 3).
//
// TEMPORARY stand-in (message families I and II): it is handed to the message handler, whose
// communication type sends it to the other machines only; it is not marshalled yet.
#pragma once

#include "CMessage.h"

class CMessageChangeAnimation : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 3;

    CMessageChangeAnimation(WORD nAnimationId, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nAnimationId(nAnimationId)
    {
    }

    SHORT GetCommType() const override { return COMM_OTHERS_IF_CONTROLLER; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    WORD m_nAnimationId;
};
