// CResRefRestriction: an entry of a CResRefRestrictionList: a resource name, a signed value and an optional
// object (an effect) that the entry owns.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CGameEffect;

class CResRefRestriction {
public:
    // The entry takes over pObject (may be null).
    CResRefRestriction(const CResRef& res, LONG nValue, CGameEffect* pObject);
    // A copy whose object is a clone made by the object's own Copy.
    CResRefRestriction(const CResRefRestriction& other);
    // Deletes the object.
    ~CResRefRestriction();
    CResRefRestriction& operator=(const CResRefRestriction&) = delete;

    CResRef m_res;
    LONG m_nValue;
    CGameEffect* m_pObject;
};
