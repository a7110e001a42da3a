// CGameContainer: a container of the area: its 192-byte record, its outline and its items (20-byte
// records out of the area record's shared item table).
//
// TEMPORARY stand-in (replaced by a later issue): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's back list at (0, 0). An item range that leaves the
// record's item table is dropped.
#pragma once

#include <vector>

#include "CGameCarriedObject.h"

class CGameArea;

class CGameContainer : public CGameCarriedObject {
public:
    CGameContainer(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices, const BYTE* pItems,
        DWORD nItems);
    ~CGameContainer() override;

    static const SCarriedListField LIST_FIELDS[];
    static constexpr INT LIST_COUNT = 1;

    // The record to write with its item range set from *pnItemIndex (which advances) and its
    // vertex list as the base sets it.
    std::vector<BYTE> MarshalContainer(DWORD* pnVertexIndex, DWORD* pnItemIndex) const;

    // The item records, 20 bytes each.
    std::vector<BYTE> m_items;
    DWORD GetItemCount() const { return static_cast<DWORD>(m_items.size() / AREA_FILE_ITEM_SIZE); }
};
