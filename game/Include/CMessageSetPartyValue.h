// CMessageSetPartyValue: sets a party member's happiness (message 'C', subtype 44), run on the
// machine that controls the member.
//
// TEMPORARY stand-in (a later issue: message families): it holds its arguments; it does
// not run.
#pragma once

#include "CMessage.h"

class CMessageSetPartyValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 44;

    CMessageSetPartyValue(SHORT nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    SHORT m_nValue;
};
