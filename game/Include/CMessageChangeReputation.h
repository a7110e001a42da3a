// CMessageChangeReputation: a change of the party reputation in tenths (message 'C', subtype 36;
// also called CMessageAddReputation). Sent to the other machines only; there it runs
// COmnGame::AddReputation(change, FALSE) with the message layer's re-entry flag set, so the change
// is not sent back.
//
// TEMPORARY stand-in (the periphery-II issue: the creature field and party messages): it holds its
// arguments; it does not run.
#pragma once

#include "CMessage.h"

class CMessageChangeReputation : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 36;

    CMessageChangeReputation(SHORT nDelta, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nDelta(nDelta)
    {
    }

    // TEMPORARY (the family's issue): comm type 5 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    SHORT m_nDelta;
};
