// CMessageFireSpell: the caster casts a spell at a target object on the machine that controls the
// caster (message 'C', subtype 102; the target is the caster): CGameAIBase::FireSpell with no range
// check, no range text, no modifier, with feedback and without the caster's casting graphics.
// Body: the caster's reference, the spell's name (2-byte length, at most 8 characters), the
// reference of the object cast at: 18 + L bytes.
#pragma once

#include "CMessage.h"
#include "afx/CString.h"

class CMessageFireSpell : public CMessage {
public:
    static constexpr BYTE SUBTYPE = 102;
    static constexpr SHORT COMM_TYPE = COMM_CONTROLLER;
    // The longest spell name that travels (a resource name).
    static constexpr INT MAX_SPELL_NAME = 8;

    CMessageFireSpell()
        : CMessage()
    {
    }
    CMessageFireSpell(const CString& spell, LONG spellTargetId, LONG caller, LONG target)
        : CMessage(caller, target)
        , m_spell(spell)
        , m_spellTargetId(spellTargetId)
    {
    }

    SHORT GetCommType() const override { return COMM_TYPE; }
    BYTE GetMsgType() const override { return MSG_TYPE_GAME; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    void MarshalMessage(BYTE** pData, DWORD* dwSize) override;
    // An unknown caster goes on as no target (nothing is cast); a name of 9 or more characters, or
    // a spell target that is neither the null reference nor known here, refuses the body.
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override;
    // A scripted caster casts at a scripted target.
    BOOL Run() override;

    // The spell's resource name as text.
    CString m_spell;
    // The object cast at, -1 for none.
    LONG m_spellTargetId = -1;
};
