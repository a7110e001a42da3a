// CMessageSetContainerItem: puts an item (or, for an empty name, nothing) into one slot of a
// container on the machine that controls it (message 'C', subtype 12), then compresses the
// contents (flag 1) or announces them (CMessageContainerItems). A slot of 0x7FFF or below 0 is
// the next free slot. Body: the target reference, the slot (2), the compress flag (1) and the item
// layout: 24 + n bytes.
#pragma once

#include "CItem.h"
#include "CMessage.h"

class CMessageSetContainerItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 12;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageSetContainerItem()
        : CMessage()
    {
    }
    // The record's name, use counts, wear and flags are copied as they stand.
    CMessageSetContainerItem(
        const CCreatureFileItem& item, SHORT nSlot, BYTE bCompress, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CItem m_item;
    SHORT m_nSlot = 0;
    BYTE m_bCompress = 0;
};
