// CGameTrigger: a trigger region (its 196-byte record and its outline).
//
// TEMPORARY stand-in (the area-objects issue): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's back list at (0, 0).
#pragma once

#include "CGameCarriedObject.h"
#include "CResRef.h"

class CGameArea;

class CGameTrigger : public CGameCarriedObject {
public:
    // From the area, the sub-record and the record's vertex table.
    CGameTrigger(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameTrigger() override;

    static const SCarriedListField LIST_FIELDS[];
    static constexpr INT LIST_COUNT = 1;
    // Test controls of the queries: the region's kind (0 trap, 1 info, 2 travel), destination
    // area and flag word.
    WORD m_triggerType;
    CResRef m_destination;
    DWORD m_dwFlags;
};
