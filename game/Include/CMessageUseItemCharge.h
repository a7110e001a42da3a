// CMessageUseItemCharge: lowers a use count of the item in one equipment slot of a creature on the
// machine that controls it, and lets the creature handle an item used up (message 'C', subtype 88).
// Body: the target reference, the slot, the amount and the ability, 14 bytes.
#pragma once

#include "CMessage.h"

class CMessageUseItemCharge : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 88;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageUseItemCharge()
        : CMessage()
    {
    }
    // nAmount charges off the use count of ability nAbility (0-2) of the item in slot nSlot.
    CMessageUseItemCharge(SHORT nSlot, SHORT nAmount, SHORT nAbility, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
        , m_nAmount(nAmount)
        , m_nAbility(nAbility)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    SHORT m_nSlot = 0;
    SHORT m_nAmount = 0;
    SHORT m_nAbility = 0;
};
