// CMessageStoreRemoveItem: one unit of an item taken out of a store or bag in a session (message
// 'C', subtype 79, to every other machine): the host takes it from its server store of that name,
// the other machines mark their saved copy out of date, and a store screen showing that store
// takes it too. Body: the store name and the item name, each as stored: 16 bytes.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageStoreRemoveItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 79;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageStoreRemoveItem()
        : CMessage()
    {
    }
    CMessageStoreRemoveItem(const CResRef& store, const CResRef& itemName, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_store(store)
        , m_itemName(itemName)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CResRef m_store;
    CResRef m_itemName;
};
