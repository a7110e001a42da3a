// CMessageFireSpell (TEMPORARY (the projectile-family issue); see the header).
#include "CMessageFireSpell.h"

#include "CGameAIBase.h"
#include "CGameObject.h"
#include "CResRef.h"
#include "MessageFamilyWire.h"

void CMessageFireSpell::Run(CGameObject* pTarget)
{
    // The message's target is the object cast at; the base Run holds it.
    if (pTarget == nullptr || (pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0
        || pTarget->GetId() != m_spellTargetId) {
        return;
    }
    auto* pSpellTarget = static_cast<CGameAIBase*>(pTarget);
    const CResRef spell(m_spell);
    if (m_callerId == m_spellTargetId) {
        pSpellTarget->FireSpell(spell, pSpellTarget, FALSE, -1, nullptr, TRUE, TRUE);
        return;
    }
    CGameObject* pCaller = nullptr;
    if (!MessageFamilyWire::GetDeny(m_callerId, &pCaller)) {
        return;
    }
    if ((pCaller->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        static_cast<CGameAIBase*>(pCaller)->FireSpell(spell, pSpellTarget, FALSE, -1, nullptr, TRUE, TRUE);
    }
    MessageFamilyWire::ReleaseDeny(m_callerId);
}
