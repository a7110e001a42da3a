// CMessageContainerItems: the whole contents of a container, from the machine that controls it to
// every other machine (message 'C', subtype 13). Body: the target reference, the number of slots
// (2), the number c of occupied slots (2), then c entries in rising slot order, each the slot (2)
// and the item layout: 12 + the sum of (15 + n) bytes.
//
// Ownership: on the sending machine the pointers are the container's own items and the message
// never deletes them. A received message owns the items it built until its run hands them to the
// container; those left over (the container unmapped or gone) are deleted with the message.
#pragma once

#include "CMessage.h"

class CGameContainer;
class CItem;

class CMessageContainerItems : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 13;
    static constexpr SHORT COMM_TYPE = COMM_OTHERS_IF_CONTROLLER;

    CMessageContainerItems()
        : CMessage()
    {
    }
    // The container's item pointers, one per slot (null: no slots).
    CMessageContainerItems(CGameContainer* pContainer, LONG caller, LONG target);
    ~CMessageContainerItems() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    WORD m_nItems = 0;
    CItem** m_pItems = nullptr;
    // The items of m_pItems were built here from a body (and are this message's until run).
    BOOL m_bOwnsItems = FALSE;
};
