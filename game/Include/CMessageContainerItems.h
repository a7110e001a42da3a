// CMessageContainerItems: replaces the whole contents of a container on every machine (message
// 'C', subtype 13, to all machines); caller and target are the container's id. It carries the
// number of item slots at the time it was made.
//
// TEMPORARY stand-in (a later issue: message families, which give it its item body and wire
// form): it holds the slot count and does not run; the sending machine's container already holds
// the contents it announces.
#pragma once

#include "CMessage.h"

class CMessageContainerItems : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 13;

    CMessageContainerItems(DWORD nItems, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_nItems(nItems)
    {
    }

    // TEMPORARY (the family's issue): comm type 3 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    DWORD m_nItems;
};
