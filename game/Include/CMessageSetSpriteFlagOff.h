// CMessageSetSpriteFlagOff: clears a creature's escaping-area flag (message 'C', subtype 82).
//
// TEMPORARY stand-in (the periphery-II issue: the creature field and party messages): it runs on
// the local queue only.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteFlagOff : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 82;

    CMessageSetSpriteFlagOff(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    // TEMPORARY (the family's issue): comm type 5 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
};
