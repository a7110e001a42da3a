// CGameAreaNotes: an area's map notes.
//
// TEMPORARY stand-in (a later issue: map notes): it keeps the 52-byte note
// records of the area record and hands them back to the writer unchanged.
#pragma once

#include <vector>

#include "PlTypes.h"

class CGameAreaNotes {
public:
    static constexpr DWORD RECORD_SIZE = 52;

    CGameAreaNotes();
    ~CGameAreaNotes();

    // Keeps a copy of one 52-byte record.
    void AddRecord(const BYTE* pRecord);
    // The number of notes, and their records one after the other into pOut (GetCount() × 52).
    DWORD GetCount() const { return static_cast<DWORD>(m_records.size() / RECORD_SIZE); }
    void Marshal(BYTE* pOut) const;
    void ClearAll() { m_records.clear(); }

    std::vector<BYTE> m_records;
};
