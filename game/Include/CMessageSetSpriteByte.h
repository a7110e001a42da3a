// CMessageSetSpriteByte: sets one creature value on the other machines (message 'C', subtype 121):
// the voice flag.
//
// TEMPORARY stand-in (the periphery-II issue: the creature field and party messages): it holds its
// value and is only recorded.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteByte : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 121;

    CMessageSetSpriteByte(BYTE nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    // TEMPORARY (the family's issue): comm type 3 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    BYTE m_nValue;
};
