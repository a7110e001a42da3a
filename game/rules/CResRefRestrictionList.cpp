/*
 * Keeps an owning list of restrictions, each with a name, a value and an optional effect.
 * AddRestriction hands the effect to the new entry, whose destructor deletes it, so the caller
 * must not delete it too. Assignment clones entries and their effects.
 */
#include "CResRefRestrictionList.h"

#include <cstring>

#include "CGameEffect.h"
#include "CResRefRestriction.h"

CResRefRestrictionList::CResRefRestrictionList()
    : CPtrList(10)
{
}

CResRefRestrictionList::~CResRefRestrictionList()
{
    ClearAll();
}

CResRefRestrictionList& CResRefRestrictionList::operator=(const CResRefRestrictionList& other)
{
    if (this == &other) {
        return *this;
    }
    ClearAll();
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddTail(new CResRefRestriction(*static_cast<const CResRefRestriction*>(other.GetNext(pos))));
    }
    return *this;
}

void CResRefRestrictionList::AddRestriction(const CResRef& res, LONG nValue, CGameEffect* pObject)
{
    AddTail(new CResRefRestriction(res, nValue, pObject));
}

void CResRefRestrictionList::ClearAll()
{
    if (IsEmpty()) {
        return; // the usual case on every statistics refresh
    }
    // GetNext moves on before the delete, and RemoveAll then drops the nodes, whose pointers are
    // already dead.
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<CResRefRestriction*>(GetNext(pos));
    }
    RemoveAll();
}

BOOL CResRefRestrictionList::Find(const CResRef& res, LONG& nValue, CGameEffect*& pObject) const
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CResRefRestriction* pEntry = static_cast<const CResRefRestriction*>(GetNext(pos));
        if (memcmp(pEntry->m_res.GetBuffer(), res.GetBuffer(), CResRef::SIZE) == 0) {
            nValue = pEntry->m_nValue;
            // The caller receives its own copy of the effect and must delete it; the list keeps
            // the original.
            pObject = pEntry->m_pObject != nullptr ? pEntry->m_pObject->Copy() : nullptr;
            return TRUE;
        }
    }
    // A miss still sets both outputs, to -1 and null.
    nValue = -1;
    pObject = nullptr;
    return FALSE;
}
