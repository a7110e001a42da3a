// CMessageSetSpriteFlagOn: sets a creature's escaping-area flag (message 'C', subtype 69); the
// creature that walks out of its area tells the other machines so on every pass.
//
// TEMPORARY stand-in (a later issue: periphery II, the sprite-flag messages): it runs on the
// local queue only, without a wire form.
#pragma once

#include "CMessage.h"

class CMessageSetSpriteFlagOn : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 69;

    CMessageSetSpriteFlagOn(LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    // TEMPORARY (periphery II): comm type 5 once the body travels; until then it runs here only.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void Run(CGameObject* pTarget) override;
};
