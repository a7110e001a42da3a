// CMessageSetSpriteLong: sets one creature value on the other machines (message 'C', subtype 48):
// the dialog counter.
//
// TEMPORARY stand-in (message families I and II): it holds its value and is only recorded.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteLong : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 48;

    CMessageSetSpriteLong(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    LONG m_nValue;
};
