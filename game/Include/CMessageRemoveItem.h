// CMessageRemoveItem: takes the item out of one equipment slot of a creature (message 'C',
// subtype 34).
//
// TEMPORARY stand-in (message families I and II): it holds the slot and is only recorded.
#pragma once

#include "CMessage.h"

class CMessageRemoveItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 34;

    CMessageRemoveItem(SHORT nSlot, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nSlot(nSlot)
    {
    }

    SHORT GetCommType() const override { return 1; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    SHORT m_nSlot;
};
