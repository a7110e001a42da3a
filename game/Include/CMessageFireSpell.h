// CMessageFireSpell: the caller casts a spell at a target object on the machine that controls the
// caller (message 'C', subtype 102): CGameAIBase::FireSpell with no range check, no range text,
// no modifier, with feedback and without the caster's casting graphics. Nothing happens when
// either object is gone or is not a scripted object.
//
// TEMPORARY stand-in (the projectile-family issue): it runs on the local queue only; its body
// does not travel yet.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageFireSpell : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 102;

    CMessageFireSpell(LONG caller, LONG target, const CString& sSpell, LONG spellTargetId)
        : CMessage(caller, target)
        , m_spell(sSpell)
        , m_spellTargetId(spellTargetId)
    {
    }

    SHORT GetCommType() const override { return COMM_LOCAL; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    // The caller (held here as well, unless it is the target) casts at m_spellTargetId.
    void Run(CGameObject* pTarget) override;

    // The spell's resource name as text.
    CString m_spell;
    // The object cast at.
    LONG m_spellTargetId;
};
