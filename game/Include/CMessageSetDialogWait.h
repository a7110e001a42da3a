// CMessageSetDialogWait: keeps the target creature from running scripts while the count is above 0
// (message 'C', subtype 25).
//
// TEMPORARY stand-in (message families I and II): it carries its values and is only recorded;
// the conversation code gives it its run on this machine.
#pragma once

#include "CMessage.h"

class CMessageSetDialogWait : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 39;

    CMessageSetDialogWait(SHORT nWait, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nWait(nWait)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    SHORT m_nWait;
};
