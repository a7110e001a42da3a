// CResRefEntry: an entry of a CResRefEntryList: a resource name and a signed value.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CResRefEntry {
public:
    CResRefEntry(const CResRef& res, LONG nValue)
        : m_res(res)
        , m_nValue(nValue)
    {
    }

    CResRef m_res;
    LONG m_nValue;
};
