// CGameTiledObject: the carried area record of a tiled object.
#include "CGameTiledObject.h"

#include "CGameArea.h"

const SCarriedListField CGameTiledObject::LIST_FIELDS[] = { { 0x2C, 0x30 }, { 0x34, 0x32 } };

CGameTiledObject::CGameTiledObject(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_TILED_OBJECT, pRecord, AREA_FILE_TILED_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
    , m_posList(nullptr)
    , m_pTiledArea(pArea)
{
    if (pArea != nullptr && m_bRegistered) {
        m_posList = pArea->m_lTiledObjects.AddTail(this);
    }
    Place(pArea, CPoint(0, 0), CGameObject::LIST_FRONT);
}

CGameTiledObject::~CGameTiledObject()
{
    if (m_pTiledArea != nullptr && m_posList != nullptr) {
        m_pTiledArea->m_lTiledObjects.RemoveAt(m_posList);
    }
}
