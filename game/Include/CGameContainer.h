// CGameContainer: a container of the area: its 192-byte record, its outline and its items (20-byte
// records out of the area record's shared item table).
//
// TEMPORARY stand-in (the area-objects issue): it carries its part of the area record (see
// CGameCarriedObject) and joins the area's back list at (0, 0). An item range that leaves the
// record's item table is dropped.
#pragma once

#include <vector>

#include "CGameCarriedObject.h"

class CGameArea;
class CItem;
class CPendingPile;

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

    // ---- ground piles (session) ----
    // TEMPORARY (the area-objects issue: containers and ground piles): the ground piles the game
    // object builds when an area with pending piles loads.
    // A new pile (type 4) from a pending record, with its items and outline, standing at the
    // record's position on pArea's back list.
    static CGameContainer* CreatePile(CGameArea* pArea, const CPendingPile& pile);
    // A new empty pile whose box is rBounds (inclusive edges), standing at the box's centre.
    static CGameContainer* CreatePile(CGameArea* pArea, const CRect& rBounds);
    // A pile is a container of type 4.
    BOOL IsPile() const;
    // The bounding box of the record (inclusive edges).
    CRect GetBounds() const;
    // Takes the item (owned from then on): its record goes into slot nSlot when that slot is
    // blank, else (and for 0x7FFF) into the first blank slot, else after the last one.
    void PlaceItemInBlankSlot(CItem* pItem, SHORT nSlot = 0x7FFF);
    // The item name of a slot (empty for a blank slot or one past the end).
    CResRef GetSlotResRef(DWORD nSlot) const;
    // ---- end ground piles ----
};
