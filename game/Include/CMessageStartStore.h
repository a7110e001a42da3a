// CMessageStartStore: opens a store from the world on the machines that must show it (message 'C',
// subtype 23). Its fields are the store's proprietor and customer and the store's name.
//
// TEMPORARY (a later issue: message families): it runs on this machine's local queue and does not
// travel yet; its run opens the store through CScreenWorld::StartStore without announcing it again.
#pragma once

#include "CAIObjectType.h"
#include "CMessage.h"
#include "CResRef.h"

class CMessageStartStore : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 23;

    CMessageStartStore(const CAIObjectType& proprietor, const CAIObjectType& customer, const CResRef& store,
        LONG caller, LONG target)
        : CMessage(caller, target)
        , m_proprietor(proprietor)
        , m_customer(customer)
        , m_store(store)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // CScreenWorld::StartStore with notify FALSE, shared and check permission TRUE.
    void Run(CGameObject* pTarget) override;
    BOOL RunsWithoutTarget() const override { return TRUE; }

    CAIObjectType m_proprietor;
    CAIObjectType m_customer;
    CResRef m_store;
};
