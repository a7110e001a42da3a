// CGameStatic: the carried area record of a static animation.
#include "CGameStatic.h"

#include "CGameArea.h"
#include "stream/ByteOrder.h"

namespace {

// Offsets in the 76-byte record.
constexpr size_t RECORD_SEQUENCE = 0x30;
constexpr size_t RECORD_FRAME = 0x32;
constexpr size_t RECORD_FLAGS = 0x34;
constexpr size_t RECORD_PALETTE = 0x40;

} // namespace

const SCarriedListField CGameStatic::LIST_FIELDS[] = { { 0, 0 } };

CGameStatic::CGameStatic(CGameArea* pArea, const BYTE* pRecord, const BYTE* pVertices, DWORD nVertices)
    : CGameCarriedObject(CGameObject::TYPE_STATIC, pRecord, AREA_FILE_STATIC_SIZE, LIST_FIELDS, LIST_COUNT, pVertices, nVertices)
{
    Place(pArea, CPoint(0, 0), CGameObject::LIST_FRONT);
}

CGameStatic::~CGameStatic() = default;

DWORD CGameStatic::GetFlags() const
{
    return ReadUint32LE(m_record.data() + RECORD_FLAGS);
}

void CGameStatic::SetFlags(DWORD dwFlags)
{
    WriteUint32LE(m_record.data() + RECORD_FLAGS, dwFlags);
}

WORD CGameStatic::GetSequence() const
{
    return ReadUint16LE(m_record.data() + RECORD_SEQUENCE);
}

WORD CGameStatic::GetFrame() const
{
    return ReadUint16LE(m_record.data() + RECORD_FRAME);
}

void CGameStatic::SetSequence(SHORT nSequence)
{
    // The sequence zero-extended over the sequence and the frame WORDs.
    WriteUint32LE(m_record.data() + RECORD_SEQUENCE, static_cast<WORD>(nSequence));
}

CResRef CGameStatic::GetPalette() const
{
    return CResRef(m_record.data() + RECORD_PALETTE);
}

void CGameStatic::SetPalette(const CResRef& palette)
{
    if (palette.IsEmpty()) {
        SetFlags(GetFlags() & ~FLAG_PALETTE);
        return;
    }
    SetFlags(GetFlags() | FLAG_PALETTE);
    palette.CopyToBytes(m_record.data() + RECORD_PALETTE);
}
