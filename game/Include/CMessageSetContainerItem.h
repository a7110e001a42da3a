// CMessageSetContainerItem: puts an item into a slot of a container on the machine that controls
// it (message 'C', subtype 12): an item record (an empty name puts a blank), the slot (0x7FFF
// appends) and the compress flag. Its run builds the item, sets the slot, then compresses the
// contents (flag 1) or announces them (CMessageContainerItems).
//
// TEMPORARY stand-in (message families I and II): it runs on the local queue only and is not
// marshalled.
#pragma once

#include "CItem.h"
#include "CMessage.h"

class CMessageSetContainerItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 12;

    CMessageSetContainerItem(
        const CCreatureFileItem& item, SHORT nSlot, BYTE bCompress, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_item(item)
        , m_nSlot(nSlot)
        , m_bCompress(bCompress)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;

    CCreatureFileItem m_item;
    SHORT m_nSlot;
    BYTE m_bCompress;
};
