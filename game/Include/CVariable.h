// CVariable: one game variable, the 84-byte record of the variable tables (the same layout in
// memory, in the area record and in the saved files; moved field by field).
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CVariable {
public:
    static constexpr DWORD RECORD_SIZE = 84;

    CVariable();
    // Makes the record free: both character fields empty, every other field 0.
    void Clear();
    // Fills the record field by field from 84 bytes of a file (little-endian, m_dValue an IEEE
    // double); FALSE (the record cleared) when fewer bytes are given.
    BOOL Read(const BYTE* pData, DWORD nSize);
    // Writes the record's 84 bytes.
    void Write(BYTE* pOut) const;
    // The name field's text up to its first NUL; all 32 characters when the name fills the field.
    CString GetName() const;
    // Puts the first 32 characters of the name into the name field, the rest of it zero.
    void SetName(const CString& sName);

    char m_name[32]; // the key; empty marks a free slot; no terminator when all 32 are used
    WORD m_wData1;
    WORD m_wData2;
    DWORD m_dwData;
    LONG m_nValue;
    double m_dValue;
    char m_string[32];
};
