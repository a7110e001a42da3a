// CVariable: one game variable, the 84-byte record of the variable tables (the same layout in
// memory, in the area record and in the saved files; moved field by field).
#pragma once

#include "PlTypes.h"

class CVariable {
public:
    static constexpr DWORD RECORD_SIZE = 84;

    CVariable();
    // Makes the record free: both character fields empty, every other field 0.
    void Clear();

    char m_name[32]; // the key; empty marks a free slot; no terminator when all 32 are used
    WORD m_wData1;
    WORD m_wData2;
    DWORD m_dwData;
    LONG m_nValue;
    double m_dValue;
    char m_string[32];
};
