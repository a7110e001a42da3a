// CMessageAddEffect (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageAddEffect.h"

#include "CGameAIBase.h"
#include "CGameEffect.h"

CMessageAddEffect::CMessageAddEffect(LONG caller, LONG target, CGameEffect* pEffect, BYTE flag)
    : CMessage(caller, target)
    , m_pEffect(pEffect)
    , m_flag(flag)
{
}

CMessageAddEffect::~CMessageAddEffect() { delete m_pEffect; }

void CMessageAddEffect::Run(CGameObject* pTarget)
{
    // Where nothing can take the effect, it stays with the message and the destructor deletes it.
    if (pTarget == nullptr || (pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0 || m_pEffect == nullptr) {
        return;
    }
    CGameEffect* pEffect = m_pEffect;
    // Cleared before the hand-over, so that the destructor's delete meets NULL and the effect is
    // not freed with the message.
    m_pEffect = nullptr;
    static_cast<CGameAIBase*>(pTarget)->AddEffect(pEffect, 1, m_flag, TRUE);
}
