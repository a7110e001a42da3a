// CMessageSetSpriteResRef: sets the name of the area a creature belongs to (message 'C', subtype
// 115, to every machine).
//
// TEMPORARY stand-in (the periphery-II issue: the creature field and party messages): it runs on
// the local queue only.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageSetSpriteResRef : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 115;

    CMessageSetSpriteResRef(const CResRef& resRef, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_resRef(resRef)
    {
    }

    // TEMPORARY (the family's issue): comm type 3 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;

    CResRef m_resRef;
};
