// CGameSpawning: the carried area record of a spawn point.
#include "CGameSpawning.h"

#include "CGameArea.h"

const SCarriedListField CGameSpawning::LIST_FIELDS[] = { { 0, 0 } };

CGameSpawning::CGameSpawning(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_SPAWNING, pRecord, AREA_FILE_SPAWN_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
{
    Place(pArea, CPoint(0, 0), CGameObject::LIST_BACK);
}

CGameSpawning::~CGameSpawning() = default;
