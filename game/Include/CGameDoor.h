// CGameDoor: a door of the area (its 200-byte record and four vertex lists: open and closed outlines, open and closed cells).
//
// TEMPORARY stand-in (the area-objects issue): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's front list at (0, 0).
#pragma once

#include "CGameCarriedObject.h"
#include "CResRef.h"

class CGameArea;

class CGameDoor : public CGameCarriedObject {
public:
    // From the area, the sub-record and the record's vertex table.
    CGameDoor(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameDoor() override;

    static const SCarriedListField LIST_FIELDS[];
    static constexpr INT LIST_COUNT = 4;
    // Test controls of the queries: the door's flag word and the point its user walks to.
    DWORD m_dwFlags;
    CPoint m_ptUse;
    virtual CPoint GetNearestUsePoint(const CPoint& /*ptFrom*/) { return m_ptUse; }
};
