// CGameCarriedObject: what the area objects of later kinds (ambient sounds, static animations,
// armed area-of-effect projectiles) share while they only carry their part of the area record:
// the sub-record as read, its vertex lists out of the record's shared vertex table, its items and
// its effect data, handed back to the area's writer unchanged.
//
// TEMPORARY stand-in (ambient sounds, static animations and map notes: a later periphery issue;
// armed area-of-effect projectiles: a later issue: the area-of-effect projectile): the
// object registers in the game's object table, joins the list of the area that its kind names,
// answers CompressTime TRUE for any step, and writes back what it read. A vertex or item list that
// leaves the record's table is dropped (count 0), as the real objects do.
#pragma once

#include <vector>

#include "CAreaFile.h"
#include "CGameObject.h"
#include "PlTypes.h"

// Where a kind's list keeps its first index (DWORD) and its count (WORD).
struct SCarriedListField {
    DWORD nFirst;
    DWORD nCount;
};

class CGameCarriedObject : public CGameObject {
public:
    // Reads nSize bytes of the sub-record and the lists that pFields name out of the vertex table
    // (pVertices, nVertices points); registers in the game's object table.
    CGameCarriedObject(BYTE objectType, const BYTE* pRecord, DWORD nSize, const SCarriedListField* pFields,
        INT nFields, const BYTE* pVertices, DWORD nVertices);
    ~CGameCarriedObject() override;

    BOOL CompressTime(DWORD deltaTime) override;
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;

    // The sub-record to write, with each list's count and (for a non-empty list) its first index
    // set from *pnVertexIndex, which advances by the list's length.
    std::vector<BYTE> MarshalRecord(DWORD* pnVertexIndex) const;
    // The points of every list, in field order.
    std::vector<CPoint16> MarshalVertices() const;
    DWORD GetVertexCount() const;

    std::vector<BYTE> m_record;
    std::vector<std::vector<CPoint16>> m_vertexLists;
    const SCarriedListField* m_pFields;
    INT m_nFields;
    // The last step CompressTime was handed (0xFFFFFFFF before any; a test control).
    DWORD m_nLastCompressTime;
    // Registered in the object table (an object without a game object stays unregistered).
    BOOL m_bRegistered;

protected:
    // Joins pArea's list at pos (when pArea is not null).
    void Place(CGameArea* pArea, const CPoint& pos, BYTE listType);
};
