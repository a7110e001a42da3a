// CMessageAddEffect (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageAddEffect.h"

#include "CGameEffect.h"

CMessageAddEffect::CMessageAddEffect(LONG caller, LONG target, CGameEffect* pEffect, BYTE flag)
    : CMessage(caller, target)
    , m_pEffect(pEffect)
    , m_flag(flag)
{
}

CMessageAddEffect::~CMessageAddEffect() { delete m_pEffect; }
