// CMessageSetScript: installs a script by name at a level of the target on the other machines (message 'C',
// subtype 10).
//
// TEMPORARY stand-in (message families I and II): it is meant for the other machines of a
// session and is only recorded here.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageSetScript : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 122;

    CMessageSetScript(const CResRef& resRef, SHORT nLevel, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_resRef(resRef)
        , m_nLevel(nLevel)
    {
    }

    // TEMPORARY (the family's issue): comm type 3 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }

    CResRef m_resRef;
    SHORT m_nLevel;
};
