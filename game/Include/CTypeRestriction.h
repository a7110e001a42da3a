// CTypeRestriction: an entry of a CTypeRestrictionList: a 32-bit key (an item type or a category), a signed
// value and an optional object (an effect) that the entry owns.
#pragma once

#include "PlTypes.h"

class CGameEffect;

class CTypeRestriction {
public:
    // The entry takes over pObject (may be null).
    CTypeRestriction(DWORD nKey, LONG nValue, CGameEffect* pObject);
    // A copy whose object is a clone made by the object's own Copy.
    CTypeRestriction(const CTypeRestriction& other);
    // Deletes the object.
    ~CTypeRestriction();
    CTypeRestriction& operator=(const CTypeRestriction&) = delete;

    DWORD m_nKey;
    LONG m_nValue;
    CGameEffect* m_pObject;
};
