// CGameSound: the carried area record of an ambient sound.
#include "CGameSound.h"

#include "CGameArea.h"
#include "stream/ByteOrder.h"

namespace {

// The flags word in the 212-byte record.
constexpr size_t RECORD_FLAGS = 0x90;

} // namespace

const SCarriedListField CGameSound::LIST_FIELDS[] = { { 0, 0 } };

CGameSound::CGameSound(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_SOUND, pRecord, AREA_FILE_SOUND_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
{
    Place(pArea, CPoint(0, 0), CGameObject::LIST_BACK);
}

CGameSound::~CGameSound() = default;

void CGameSound::SetOn(BOOL bOn)
{
    const DWORD dwFlags = ReadUint32LE(m_record.data() + RECORD_FLAGS);
    WriteUint32LE(m_record.data() + RECORD_FLAGS, bOn ? dwFlags | FLAG_ON : dwFlags & ~FLAG_ON);
}

BOOL CGameSound::IsOn() const
{
    return (ReadUint32LE(m_record.data() + RECORD_FLAGS) & FLAG_ON) != 0;
}
