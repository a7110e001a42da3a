// CMessageRemoveGameListEntry: tells the other machines to drop one name from a familiar list
// (message 'C', subtype 81, to the other machines only; no caller, no target). Its run calls
// COmnGame::RemoveFamiliarResRef(name, list set, list index) there.
//
// TEMPORARY stand-in (a later issue: message families): it holds its arguments and does
// not run.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageRemoveGameListEntry : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 81;

    CMessageRemoveGameListEntry(const CResRef& name, BYTE nListSet, BYTE nListIndex, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_name(name)
        , m_nListSet(nListSet)
        , m_nListIndex(nListIndex)
    {
    }

    // TEMPORARY (the family's issue): comm type 5 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CResRef m_name;
    BYTE m_nListSet;
    BYTE m_nListIndex;
};
