// CMessageSetDialogTimer: the dialog timers of the target
// (message 'C', subtype 30).
//
// TEMPORARY stand-in (message families I and II): it carries its values and is only recorded;
// the conversation code gives it its run on this machine.
#pragma once

#include "CMessage.h"

class CMessageSetDialogTimer : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 40;

    CMessageSetDialogTimer(LONG nValue1, LONG nValue2, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue1(nValue1)
        , m_nValue2(nValue2)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    LONG m_nValue1;
    LONG m_nValue2;
};
