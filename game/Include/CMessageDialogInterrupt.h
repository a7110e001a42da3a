// CMessageDialogInterrupt: an attack interrupts the target's conversation (message 'C', subtype
// 47).
//
// TEMPORARY stand-in (message families I and II): it holds its argument and is only recorded.
#pragma once

#include "CMessage.h"

class CMessageDialogInterrupt : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 92;

    CMessageDialogInterrupt(BYTE nValue, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nValue(nValue)
    {
    }

    SHORT GetCommType() const override { return 4; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    BYTE m_nValue;
};
