// CMessageStoreAddItem: one item put into a store or bag in a session (message 'C', subtype 78,
// to every other machine): the host adds it to its server store of that name, the other machines
// mark their saved copy out of date, and a store screen showing that store shows the item. Body:
// the store name and the 20-byte item record, each as stored: 28 bytes.
#pragma once

#include "CItem.h"
#include "CMessage.h"
#include "CResRef.h"

class CMessageStoreAddItem : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 78;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageStoreAddItem()
        : CMessage()
    {
    }
    CMessageStoreAddItem(const CResRef& store, const CCreatureFileItem& itemRecord, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_store(store)
        , m_itemRecord(itemRecord)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CResRef m_store;
    CCreatureFileItem m_itemRecord;
};
