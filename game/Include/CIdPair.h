// CIdPair: an entry of a CIdPairList: a 32-bit id (a spell school or secondary type) and a
// 32-bit value (a count).
#pragma once

#include "PlTypes.h"

class CIdPair {
public:
    CIdPair(DWORD nId, LONG nValue)
        : m_nId(nId)
        , m_nValue(nValue)
    {
    }

    DWORD m_nId;
    LONG m_nValue;
};
