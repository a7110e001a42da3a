// CMessageUseItemCharge: the target creature uses charges of the ability of the item in an
// inventory slot (message 'C').
//
// TEMPORARY stand-in (message families I and II): it holds its arguments and is only recorded.
#pragma once

#include "CMessage.h"

class CMessageUseItemCharge : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 88;

    CMessageUseItemCharge(LONG caller, LONG target, SHORT nSlot, SHORT nAbility, LONG nCharges)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
        , m_nAbility(nAbility)
        , m_nCharges(nCharges)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    SHORT m_nSlot;
    SHORT m_nAbility;
    LONG m_nCharges;
};
