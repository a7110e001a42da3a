// CMessageSetDialogState: a conversation state value of the target
// (message 'C', subtype 26).
//
// TEMPORARY stand-in (message families I and II): it carries its values and is only recorded;
// the conversation code gives it its run on this machine.
#pragma once

#include "CMessage.h"

class CMessageSetDialogState : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 91;

    CMessageSetDialogState(BYTE nValue, SHORT nWhich, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
        , m_nWhich(nWhich)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    BYTE m_nValue;
    SHORT m_nWhich;
};
