// CMessageSetSpriteShort: sets one creature value on the other machines (message 'C', subtype 71):
// the announced action id.
//
// TEMPORARY stand-in (the periphery-II issue: the creature field and party messages): it holds its
// value and is only recorded.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteShort : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 71;

    CMessageSetSpriteShort(SHORT nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 2; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    SHORT m_nValue;
};
