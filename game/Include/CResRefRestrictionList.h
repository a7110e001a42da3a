// CResRefRestrictionList: restrictions keyed by a resource name, filled by effects: each entry a value and
// an optional object (an effect) that the entry owns.
//
// The list owns its entries (CResRefRestriction*) and, through them, their objects: ClearAll and the
// destructor delete both; assignment clears this list and appends copies whose objects are clones
// made by each object's own Copy.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CGameEffect;
class CResRef;

class CResRefRestrictionList : public CPtrList {
public:
    CResRefRestrictionList();
    ~CResRefRestrictionList() override;
    CResRefRestrictionList& operator=(const CResRefRestrictionList& other);

    // Appends an entry; it takes over pObject (may be null).
    void AddRestriction(const CResRef& res, LONG nValue, CGameEffect* pObject);
    void ClearAll();

    // For the first entry with the given name: its value in nValue and, in pObject, a new clone of
    // its object (null when it has none; the caller owns the clone); TRUE. Otherwise nValue -1,
    // pObject null, FALSE.
    BOOL Find(const CResRef& res, LONG& nValue, CGameEffect*& pObject) const;
};
