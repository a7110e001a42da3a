// CMessageUpdateDialog: ends the display of the current conversation
// (message 'C', subtype 24).
//
// TEMPORARY stand-in (message families I and II): it carries its values and is only recorded;
// the conversation code gives it its run on this machine.
#pragma once

#include "CMessage.h"

class CMessageUpdateDialog : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 24;

    CMessageUpdateDialog(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }
    // The owner's close notice: whether its player asked to continue.
    CMessageUpdateDialog(BYTE bContinue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_bContinue(bContinue)
    {
    }

    // TEMPORARY (the family's issue): comm type 5 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    BYTE m_bContinue = 0;
};
