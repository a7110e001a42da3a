// CMessageSetImmunityList: replaces a creature's creature-type immunity list on the other machines
// (message 'C', subtype 128). Only the seven type bytes of each entry travel. Body: the target
// reference, the entry count (2 bytes), 7 bytes per entry: 10 + 7 k bytes.
#pragma once

#include "CImmunitiesAIType.h"
#include "CMessage.h"

class CMessageSetImmunityList : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 128;
    static constexpr SHORT COMM_TYPE = 3;

    CMessageSetImmunityList()
        : CMessage()
    {
    }
    // Copies the list.
    CMessageSetImmunityList(const CImmunitiesAIType& list, LONG caller, LONG target);

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    BOOL Run() override;

    CImmunitiesAIType m_typeImmunities;
};
