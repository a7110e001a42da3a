// CMessageSetDialogWorldValue: whether the talker's conversation runs without pausing the game
// (message 'C', subtype 103).
//
// TEMPORARY stand-in (message families I and II): it carries its values, runs on the local queue
// and changes nothing yet.
#pragma once

#include "CMessage.h"

class CMessageSetDialogWorldValue : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 103;

    CMessageSetDialogWorldValue(LONG nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    LONG m_nValue;
};
