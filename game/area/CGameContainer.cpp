// CGameContainer: the carried area record of a container.
#include "CGameContainer.h"

#include "CGameArea.h"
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
