// CGameContainer: the carried area record of a container.
#include "CGameContainer.h"

#include <cstring>

#include "CGameArea.h"
#include "CItem.h"
#include "CPendingPile.h"
#include "stream/ByteOrder.h"

const SCarriedListField CGameContainer::LIST_FIELDS[] = { { 0x50, 0x54 } };

CGameContainer::CGameContainer(
    CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices, const BYTE* pItems, DWORD nItems)
    : CGameCarriedObject(CGameObject::TYPE_CONTAINER, pRecord, AREA_FILE_CONTAINER_SIZE, LIST_FIELDS, LIST_COUNT,
        pVertices, nVertices)
{
    const DWORD nFirst = ReadUint32LE(pRecord + 0x40);
    const DWORD nCount = ReadUint32LE(pRecord + 0x44);
    if (nCount != 0 && pItems != nullptr && static_cast<ULONGLONG>(nFirst) + nCount <= nItems) {
        const BYTE* p = pItems + static_cast<size_t>(nFirst) * AREA_FILE_ITEM_SIZE;
        m_items.assign(p, p + static_cast<size_t>(nCount) * AREA_FILE_ITEM_SIZE);
    }
    Place(pArea, CPoint(0, 0), CGameObject::LIST_BACK);
}

CGameContainer::~CGameContainer() = default;

std::vector<BYTE> CGameContainer::MarshalContainer(DWORD* pnVertexIndex, DWORD* pnItemIndex) const
{
    std::vector<BYTE> a = MarshalRecord(pnVertexIndex);
    const DWORD nCount = GetItemCount();
    WriteUint32LE(a.data() + 0x44, nCount);
    if (nCount != 0) {
        WriteUint32LE(a.data() + 0x40, *pnItemIndex);
        *pnItemIndex += nCount;
    }
    return a;
}

// ---- ground piles (session) ----

CGameContainer* CGameContainer::CreatePile(CGameArea* pArea, const CPendingPile& pile)
{
    BYTE record[AREA_FILE_CONTAINER_SIZE];
    memcpy(record, pile.m_record, sizeof(record));
    // The arrays are the pile's own: both lists start at index 0 of them.
    WriteUint32LE(record + 0x40, 0);
    WriteUint32LE(record + 0x44, pile.GetItemCount());
    WriteUint32LE(record + 0x50, 0);
    WriteUint16LE(record + 0x54, static_cast<WORD>(pile.m_vertices.size()));
    std::vector<BYTE> vertices(pile.m_vertices.size() * AREA_FILE_VERTEX_SIZE);
    for (size_t i = 0; i < pile.m_vertices.size(); i++) {
        WriteUint16LE(vertices.data() + 4 * i, pile.m_vertices[i].x);
        WriteUint16LE(vertices.data() + 4 * i + 2, pile.m_vertices[i].y);
    }
    CGameContainer* pPile = new CGameContainer(nullptr, record, vertices.data(),
        static_cast<DWORD>(pile.m_vertices.size()), pile.m_items.data(), pile.GetItemCount());
    pPile->Place(pArea, pile.GetPosition(), CGameObject::LIST_BACK);
    return pPile;
}

CGameContainer* CGameContainer::CreatePile(CGameArea* pArea, const CRect& rBounds)
{
    CPendingPile pile(rBounds.CenterPoint());
    WriteUint16LE(pile.m_record + 0x38, static_cast<WORD>(rBounds.left));
    WriteUint16LE(pile.m_record + 0x3A, static_cast<WORD>(rBounds.top));
    WriteUint16LE(pile.m_record + 0x3C, static_cast<WORD>(rBounds.right));
    WriteUint16LE(pile.m_record + 0x3E, static_cast<WORD>(rBounds.bottom));
    pile.m_vertices = { { static_cast<WORD>(rBounds.left), static_cast<WORD>(rBounds.top) },
        { static_cast<WORD>(rBounds.right), static_cast<WORD>(rBounds.top) },
        { static_cast<WORD>(rBounds.right), static_cast<WORD>(rBounds.bottom) },
        { static_cast<WORD>(rBounds.left), static_cast<WORD>(rBounds.bottom) } };
    return CreatePile(pArea, pile);
}

BOOL CGameContainer::IsPile() const
{
    return m_record.size() >= 0x26 && ReadUint16LE(m_record.data() + 0x24) == CPendingPile::CONTAINER_TYPE_PILE;
}

CRect CGameContainer::GetBounds() const
{
    if (m_record.size() < 0x40) {
        return CRect(0, 0, 0, 0);
    }
    const BYTE* p = m_record.data();
    return CRect(ReadUint16LE(p + 0x38), ReadUint16LE(p + 0x3A), ReadUint16LE(p + 0x3C), ReadUint16LE(p + 0x3E));
}

CResRef CGameContainer::GetSlotResRef(DWORD nSlot) const
{
    if (nSlot >= GetItemCount()) {
        return CResRef();
    }
    CCreatureFileItem record;
    record.Read(m_items.data() + static_cast<size_t>(nSlot) * AREA_FILE_ITEM_SIZE);
    return record.m_itemId;
}

void CGameContainer::PlaceItemInBlankSlot(CItem* pItem, SHORT nSlot)
{
    if (pItem == nullptr) {
        return;
    }
    BYTE aRecord[AREA_FILE_ITEM_SIZE];
    CCreatureFileItem record;
    pItem->GetCreatureFileItem(&record);
    record.Write(aRecord);
    delete pItem;
    auto blank = [this](DWORD n) { return n < GetItemCount() && GetSlotResRef(n) == CResRef(); };
    DWORD nTarget = 0xFFFFFFFFu;
    if (nSlot != 0x7FFF && nSlot >= 0 && blank(static_cast<DWORD>(nSlot))) {
        nTarget = static_cast<DWORD>(nSlot);
    }
    for (DWORD n = 0; nTarget == 0xFFFFFFFFu && n < GetItemCount(); n++) {
        if (blank(n)) {
            nTarget = n;
        }
    }
    if (nTarget == 0xFFFFFFFFu) {
        m_items.insert(m_items.end(), aRecord, aRecord + AREA_FILE_ITEM_SIZE);
    } else {
        memcpy(m_items.data() + static_cast<size_t>(nTarget) * AREA_FILE_ITEM_SIZE, aRecord, AREA_FILE_ITEM_SIZE);
    }
}
// ---- end ground piles ----
