// CMessageSetSpriteResRefA: sets the small portrait of a creature (message 'C', subtype 117, to the
// other machines).
//
// TEMPORARY stand-in (periphery II): it runs on the local queue only, where the portrait is
// already set.
#pragma once

#include "CMessage.h"
#include "CResRef.h"

class CMessageSetSpriteResRefA : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 117;

    CMessageSetSpriteResRefA(const CResRef& resRef, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_resRef(resRef)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The small portrait of the creature's base record takes the name.
    void Run(CGameObject* pTarget) override;

    CResRef m_resRef;
};
