// CMessageSpriteUpdate: a snapshot of a creature for the other machines of a session (message
// 'C', subtype 57).
//
// TEMPORARY stand-in (a later issue: message families): it keeps the creature's id and is
// only recorded (no session is ever open for it).
#pragma once

#include "CMessage.h"

class CGameSprite;

class CMessageSpriteUpdate : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 57;

    CMessageSpriteUpdate(CGameSprite* /*pSource*/, LONG caller, LONG target)
        : CMessage(caller, target)
    {
    }

    // TEMPORARY (the family's issue): comm type 3 once the body travels; until then the
    // message runs here only, as before.
    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
};
