// CAIId: one entry of an IDS list: its number, the word after it, and the word's part before
// its first '(' (the name).
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CAIId {
public:
    CAIId()
        : m_id(0)
    {
    }

    LONG m_id;
    CString m_line;
    CString m_name;
};
