// CMessageStartStore: opens a store from the world on the other machines (message 'C', subtype 23),
// as the machine that sent it did, without announcing it again. Body: the customer's reference, the
// store name (a length byte and up to 8 characters), the proprietor's and the customer's object
// specifiers: 53 + n + p + c bytes.
#pragma once

#include "CAIObjectType.h"
#include "CMessage.h"
#include "CResRef.h"

class CMessageStartStore : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 23;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS;

    CMessageStartStore()
        : CMessage()
    {
    }
    CMessageStartStore(const CAIObjectType& proprietor, const CAIObjectType& customer, const CResRef& store,
        LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // CScreenWorld::StartStore with notify FALSE, shared and check permission TRUE.
    BOOL Run() override;

    CAIObjectType m_proprietor;
    CAIObjectType m_customer;
    CResRef m_store;
};
