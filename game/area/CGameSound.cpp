// CGameSound: the carried area record of an ambient sound.
#include "CGameSound.h"

#include "CGameArea.h"

const SCarriedListField CGameSound::LIST_FIELDS[] = { { 0, 0 } };

CGameSound::CGameSound(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_SOUND, pRecord, AREA_FILE_SOUND_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
{
    Place(pArea, CPoint(0, 0), CGameObject::LIST_BACK);
}

CGameSound::~CGameSound() = default;
