// CMessageReplaceItem: hands a creature a new item in place of the item of a given name, on the
// machine that controls it (message 'C', subtype 99): the slot of that item, else the bag holding
// it, else the first free inventory slot. Body: the target reference, the item layout and the
// replaced name as its 8 stored bytes, 29 + n bytes.
#pragma once

#include "CItem.h"
#include "CMessage.h"
#include "CResRef.h"

class CMessageReplaceItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 99;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;

    CMessageReplaceItem()
        : CMessage()
    {
    }
    // Keeps its own copy of the item (CItem::Set).
    CMessageReplaceItem(const CItem& item, const CResRef& replaced, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // The new item.
    CItem m_item;
    // The name of the item it replaces.
    CResRef m_resRef;
};
