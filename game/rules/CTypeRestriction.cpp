/*
 * Pairs a key and a value with an optional effect that the entry owns: copying duplicates the
 * effect, and destruction deletes it.
 */
#include "CTypeRestriction.h"

#include "CGameEffect.h"

CTypeRestriction::CTypeRestriction(DWORD nKey, LONG nValue, CGameEffect* pObject)
    : m_nKey(nKey)
    , m_nValue(nValue)
    , m_pObject(pObject)
{
}

CTypeRestriction::CTypeRestriction(const CTypeRestriction& other)
    : m_nKey(other.m_nKey)
    , m_nValue(other.m_nValue)
    , m_pObject(other.m_pObject != nullptr ? other.m_pObject->Copy() : nullptr)
{
}

CTypeRestriction::~CTypeRestriction()
{
    delete m_pObject;
}
