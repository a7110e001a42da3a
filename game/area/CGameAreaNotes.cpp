// CGameAreaNotes: an area's map notes.
#include "CGameAreaNotes.h"

#include <cstring>

CGameAreaNotes::CGameAreaNotes() = default;

CGameAreaNotes::~CGameAreaNotes() = default;

void CGameAreaNotes::AddRecord(const BYTE* pRecord) { m_records.insert(m_records.end(), pRecord, pRecord + RECORD_SIZE); }

void CGameAreaNotes::Marshal(BYTE* pOut) const
{
    if (!m_records.empty()) {
        memcpy(pOut, m_records.data(), m_records.size());
    }
}
