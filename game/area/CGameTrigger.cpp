// CGameTrigger: the carried area record of a trigger region.
#include "CGameTrigger.h"

#include "CGameArea.h"

const SCarriedListField CGameTrigger::LIST_FIELDS[] = { { 0x2C, 0x2A } };

CGameTrigger::CGameTrigger(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_TRIGGER, pRecord, AREA_FILE_TRIGGER_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
    , m_triggerType(0)
    , m_dwFlags(0)
{
    Place(pArea, CPoint(0, 0), CGameObject::LIST_BACK);
}

CGameTrigger::~CGameTrigger() = default;
