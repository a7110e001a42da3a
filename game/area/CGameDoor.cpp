// CGameDoor: the carried area record of a door of the area.
#include "CGameDoor.h"

#include "CGameArea.h"

const SCarriedListField CGameDoor::LIST_FIELDS[] = { { 0x2C, 0x30 }, { 0x34, 0x32 }, { 0x48, 0x4C }, { 0x50, 0x4E } };

CGameDoor::CGameDoor(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_DOOR, pRecord, AREA_FILE_DOOR_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
    , m_dwFlags(0)
    , m_ptUse(0, 0)
{
    Place(pArea, CPoint(0, 0), CGameObject::LIST_FRONT);
}

CGameDoor::~CGameDoor() = default;
