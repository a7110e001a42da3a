// CMessageDialogStart: a conversation of the target starts; the receiving machines set the
// dialog tokens and show the dialog window (message 'C', subtype 22).
//
// TEMPORARY stand-in (message families I and II): it carries its target, runs on the local queue
// and changes nothing there (the starting machine has done that work itself).
#pragma once

#include "CMessage.h"

class CMessageDialogStart : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 22;

    CMessageDialogStart(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
};
