// CMessageGiveItem: hands a creature a copy of an item on the machine that controls it (message
// 'C', subtype 2). The creature puts it into its first free inventory slot; with the inventory full
// one carried item goes to the ground pile at its feet instead. Body: the target reference and the
// item layout, 21 + n bytes.
#pragma once

#include "CItem.h"
#include "CMessage.h"

class CMessageGiveItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 2;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageGiveItem()
        : CMessage()
    {
    }
    // Keeps its own copy of the item (CItem::Set).
    CMessageGiveItem(const CItem& item, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CItem m_item;
};
