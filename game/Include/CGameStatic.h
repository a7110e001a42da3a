// CGameStatic: a static animation (its 76-byte record).
//
// TEMPORARY stand-in (a later issue: static animations): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's front list at (0, 0).
#pragma once

#include "CGameCarriedObject.h"
#include "CResRef.h"

class CGameArea;

class CGameStatic : public CGameCarriedObject {
public:
    // From the area, the sub-record and the record's vertex table.
    CGameStatic(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameStatic() override;

    static const SCarriedListField LIST_FIELDS[];
    static constexpr INT LIST_COUNT = 0;
};
