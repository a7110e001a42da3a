// CGameStatic: the carried area record of a static animation.
#include "CGameStatic.h"

#include "CGameArea.h"

const SCarriedListField CGameStatic::LIST_FIELDS[] = { { 0, 0 } };

CGameStatic::CGameStatic(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_STATIC, pRecord, AREA_FILE_STATIC_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
{
    Place(pArea, CPoint(0, 0), CGameObject::LIST_FRONT);
}

CGameStatic::~CGameStatic() = default;
