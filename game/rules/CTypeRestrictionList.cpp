/*
 * Holds keyed restrictions in a pointer list that owns its entries and, through them, their
 * effects. AddRestriction passes ownership in, ClearAll frees everything, and assignment and
 * lookup give out copies.
 */
#include "CTypeRestrictionList.h"

#include "CGameEffect.h"
#include "CTypeRestriction.h"

CTypeRestrictionList::CTypeRestrictionList()
    : CPtrList(10)
{
}

CTypeRestrictionList::~CTypeRestrictionList()
{
    ClearAll();
}

CTypeRestrictionList& CTypeRestrictionList::operator=(const CTypeRestrictionList& other)
{
    // Without this test ClearAll would free the very entries about to be copied.
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddTail(new CTypeRestriction(*static_cast<const CTypeRestriction*>(other.GetNext(pos))));
    }
    return *this;
}

// Keys are not checked for duplicates; Find returns the entry added first.
void CTypeRestrictionList::AddRestriction(DWORD nKey, LONG nValue, CGameEffect* pObject)
{
    AddTail(new CTypeRestriction(nKey, nValue, pObject));
}

void CTypeRestrictionList::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CTypeRestriction*>(GetNext(pos));
    }
    RemoveAll();
}

BOOL CTypeRestrictionList::Find(DWORD nKey, LONG& nValue, CGameEffect*& pObject) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CTypeRestriction* pEntry = static_cast<const CTypeRestriction*>(GetNext(pos));
        if (pEntry->m_nKey == nKey) {
            nValue = pEntry->m_nValue;
            // The caller owns this copy and must delete it. A stored value may itself be -1, so
            // only the return value tells whether the key exists.
            pObject = pEntry->m_pObject != nullptr ? pEntry->m_pObject->Copy() : nullptr;
            return TRUE;
        }
    }
    nValue = -1;
    pObject = nullptr;
    return FALSE;
}
