/*
 * Ties a resource name and value to an optional effect it owns; copying clones the effect, so two
 * restrictions never delete the same one.
 */
#include "CResRefRestriction.h"

#include "CGameEffect.h"

CResRefRestriction::CResRefRestriction(const CResRef& res, LONG nValue, CGameEffect* pObject)
    : m_res(res)
    , m_nValue(nValue)
    , m_pObject(pObject)
{
}

CResRefRestriction::CResRefRestriction(const CResRefRestriction& other)
    : m_res(other.m_res)
    , m_nValue(other.m_nValue)
    , m_pObject(other.m_pObject != nullptr ? other.m_pObject->Copy() : nullptr)
{
}

CResRefRestriction::~CResRefRestriction()
{
    delete m_pObject;
}
