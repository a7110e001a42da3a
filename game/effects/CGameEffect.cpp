// CGameEffect: an effect (TEMPORARY stand-in, replaced by a later issue; see the header).
#include "CGameEffect.h"

std::atomic<LONG> CGameEffect::s_nInstances { 0 };

CGameEffect::CGameEffect()
    : m_effectId(0)
    , m_param1(0)
    , m_param2(0)
    , m_compareIdOnly(FALSE)
    , m_compareIdAndParam2(FALSE)
    , m_compareIdAndParam1(FALSE)
    , m_compareIdAndResource(FALSE)
{
    ++s_nInstances;
}

CGameEffect::~CGameEffect()
{
    --s_nInstances;
}

CGameEffect* CGameEffect::Copy()
{
    CGameEffect* pCopy = new CGameEffect();
    pCopy->m_effectId = m_effectId;
    pCopy->m_param1 = m_param1;
    pCopy->m_param2 = m_param2;
    pCopy->m_resource = m_resource;
    return pCopy;
}

BOOL CGameEffect::IsSameEffect(const CGameEffect& other) const
{
    return m_effectId == other.m_effectId && m_param1 == other.m_param1 && m_param2 == other.m_param2;
}

LONG CGameEffect::GetInstanceCount()
{
    return s_nInstances.load();
}
