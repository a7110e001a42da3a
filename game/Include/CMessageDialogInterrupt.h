// CMessageDialogInterrupt: an attack interrupts the target's conversation (message 'C', subtype
// 47): its run calls the target creature's OnDialogInterrupt with the value as bQuiet.
//
// TEMPORARY stand-in (message families I and II): it runs where it is queued and is not
// marshalled.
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
    void Run(CGameObject* pTarget) override;

    BYTE m_nValue;
};
