// CMessageSetImmunityList: replaces a creature's creature-type immunity list on the other machines
// (message 'C', subtype 128).
//
// TEMPORARY stand-in (the messages-and-network issue): it holds a copy of the list and is only
// recorded.
#pragma once

#include "CImmunitiesAIType.h"
#include "CMessage.h"

class CMessageSetImmunityList : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 128;

    CMessageSetImmunityList(const CImmunitiesAIType& list, LONG caller, LONG target)
        : CMessage(caller, target)
    {
        m_list = list;
    }

    // TEMPORARY (the family's issue): comm type 3 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CImmunitiesAIType m_list;
};
