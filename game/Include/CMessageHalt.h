// CMessageHalt: halts the target on the other machines (message 'C', subtype 4).
//
// TEMPORARY stand-in (the messages-and-network issue): it is meant for the other machines of a
// session and is only recorded here.
#pragma once

#include "CMessage.h"

class CMessageHalt : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 60;

    CMessageHalt(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    // TEMPORARY (the family's issue): comm type 3 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
};
