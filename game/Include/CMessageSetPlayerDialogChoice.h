// CMessageSetPlayerDialogChoice: this player's game mode (the input-mode word) for the other
// machines (message 'C', subtype 95).
//
// TEMPORARY stand-in (message families I and II): it carries its value, runs on the local queue
// and changes nothing yet.
#pragma once

#include "CMessage.h"

class CMessageSetPlayerDialogChoice : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 95;

    CMessageSetPlayerDialogChoice(DWORD nMode, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nMode(nMode)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    BOOL RunsWithoutTarget() const override { return TRUE; }

    DWORD m_nMode;
};
