// CMessageRemoveItem: takes the item out of one equipment slot of a creature on the machine that
// controls it (message 'C', subtype 34); the creature's new equipment then goes to the other
// machines. Body: the target reference and the slot, 10 bytes.
#pragma once

#include "CMessage.h"

class CMessageRemoveItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 34;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageRemoveItem()
        : CMessage()
    {
    }
    CMessageRemoveItem(SHORT nSlot, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // Equipment slot 0-38.
    SHORT m_nSlot = 0;
};
