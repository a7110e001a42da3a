// CMessageSetPartyLocations: replaces one of the game object's two stored party-location lists on
// the other machines (message 'C', subtype 120). Target optional: it acts on no object. Body: the
// target reference, the record count (1 byte), the list selector (1 byte), then the 12-byte records:
// 10 + 12 r bytes. Marshalling empties the message's list, so it is marshalled once.
#pragma once

#include "CMessage.h"
#include "afx/CPtrList.h"

class CMessageSetPartyLocations : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 120;
    static constexpr SHORT COMM_TYPE = 3;
    // The record count is one byte.
    static constexpr INT MAX_RECORDS = 255;

    CMessageSetPartyLocations()
        : CMessage()
    {
    }
    // Copies every CGamePartyLocation of the source list.
    CMessageSetPartyLocations(BYTE bSecondList, const CPtrList& source, LONG caller, LONG target);
    ~CMessageSetPartyLocations() override;

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    // 0: the list that scripts store and restore; 1: the list of the party's stored places.
    BYTE m_bSecondList = 0;
    // Owned CGamePartyLocation records.
    CPtrList m_records;
};

// The same class under its second name.
using CMessageClearQueues = CMessageSetPartyLocations;
