// CMessagePartyGold: adds to (mode 1) or sets the party gold on every machine (message 'C',
// subtype 31); with the feedback flag the gold feedback line is shown where it runs outside a
// session or on the host.
//
// TEMPORARY stand-in (a later issue: message families; the character-generation issue runs it): it
// holds its arguments; it does not run.
#pragma once

#include "CMessage.h"

class CMessagePartyGold : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 31;

    CMessagePartyGold(BYTE bFeedback, BYTE nMode, LONG nAmount, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nAmount(nAmount)
        , m_nMode(nMode)
        , m_bFeedback(bFeedback)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    LONG m_nAmount;
    BYTE m_nMode;
    BYTE m_bFeedback;
};
