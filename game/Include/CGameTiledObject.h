// CGameTiledObject: a tiled object (its 104-byte record and its two cell lists); it is also kept on the area's
// m_lTiledObjects, from which the writer takes it.
//
// TEMPORARY stand-in (the area-objects issue): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's front list at (0, 0).
#pragma once

#include "CGameCarriedObject.h"
#include "CResRef.h"

class CGameArea;

class CGameTiledObject : public CGameCarriedObject {
public:
    // From the area, the sub-record and the record's vertex table.
    CGameTiledObject(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices);
    ~CGameTiledObject() override;

    static const SCarriedListField LIST_FIELDS[];
    static constexpr INT LIST_COUNT = 2;
    // Its node in the area's m_lTiledObjects (null when not on it).
    POSITION m_posList;
    CGameArea* m_pTiledArea;
};
