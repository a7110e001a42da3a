// CPendingPile: a ground pile waiting for its area to be loaded: a 192-byte container record of the
// area format (pile type 4) with its own item records (20 bytes each) and outline. The game object
// keeps these on m_lstPendingPileItems (owned) and builds or fills a pile from each one when the
// area named by m_sPendingPileArea loads.
//
// Record fields used here: position 0x20/0x22, type 0x24, bounding box 0x38-0x3E (inclusive
// edges), item index and count 0x40/0x44, vertex index and count 0x50/0x54. The two indices are
// 0 while the record is pending: its arrays are its own.
#pragma once

#include <vector>

#include "CAreaFile.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

class CPendingPile {
public:
    static constexpr WORD CONTAINER_TYPE_PILE = 4;

    // A pile record at pt with a box of 32 x 24 pixels around it and a four-point outline on the
    // box; no items.
    explicit CPendingPile(const CPoint& pt);

    CPoint GetPosition() const;
    CRect GetBounds() const;
    // Moves position, bounding box and outline by (dx, dy); coordinates are cut to 16 bits as the
    // record stores them.
    void Offset(LONG dx, LONG dy);
    // Appends one item record (20 bytes) and sets the record's count.
    void AddItemRecord(const BYTE* pItem);
    DWORD GetItemCount() const { return static_cast<DWORD>(m_items.size() / AREA_FILE_ITEM_SIZE); }

    BYTE m_record[AREA_FILE_CONTAINER_SIZE];
    std::vector<BYTE> m_items;
    std::vector<CPoint16> m_vertices;
};
