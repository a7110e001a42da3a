// CPendingPile: a queued ground-pile record and its arrays.
#include "CPendingPile.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Builds a ground pile directly in the byte layout of an area-file record, with its outline and
// items in separate arrays beside it. The constructor zeroes the record, then writes the position,
// a 32 by 24 box centred on it and the vertex count; a pile at (100, 50) gets the box (84, 38,
// 116, 62). Coordinates are stored as 16-bit little-endian words, so the getters decode them from
// the record on each call. The outline repeats the box corners, so a move has to change both.
CPendingPile::CPendingPile(const CPoint& pt)
{
    memset(m_record, 0, sizeof(m_record));
    WriteUint16LE(m_record + 0x20, static_cast<WORD>(pt.x));
    WriteUint16LE(m_record + 0x22, static_cast<WORD>(pt.y));
    WriteUint16LE(m_record + 0x24, CONTAINER_TYPE_PILE);
    const CRect r(pt.x - 16, pt.y - 12, pt.x + 16, pt.y + 12);
    WriteUint16LE(m_record + 0x38, static_cast<WORD>(r.left));
    WriteUint16LE(m_record + 0x3A, static_cast<WORD>(r.top));
    WriteUint16LE(m_record + 0x3C, static_cast<WORD>(r.right));
    WriteUint16LE(m_record + 0x3E, static_cast<WORD>(r.bottom));
    m_vertices = { { static_cast<WORD>(r.left), static_cast<WORD>(r.top) },
        { static_cast<WORD>(r.right), static_cast<WORD>(r.top) },
        { static_cast<WORD>(r.right), static_cast<WORD>(r.bottom) },
        { static_cast<WORD>(r.left), static_cast<WORD>(r.bottom) } };
    WriteUint16LE(m_record + 0x54, static_cast<WORD>(m_vertices.size()));
}

CPoint CPendingPile::GetPosition() const
{
    return CPoint(ReadUint16LE(m_record + 0x20), ReadUint16LE(m_record + 0x22));
}

CRect CPendingPile::GetBounds() const
{
    return CRect(ReadUint16LE(m_record + 0x38), ReadUint16LE(m_record + 0x3A), ReadUint16LE(m_record + 0x3C),
        ReadUint16LE(m_record + 0x3E));
}

// Adds in LONG and keeps the low 16 bits, so a negative delta works on the unsigned words: 100
// moved by -30 is stored as 70.
void CPendingPile::Offset(LONG dx, LONG dy)
{
    auto move = [](BYTE* p, LONG d) { WriteUint16LE(p, static_cast<WORD>(ReadUint16LE(p) + d)); };
    move(m_record + 0x20, dx);
    move(m_record + 0x22, dy);
    move(m_record + 0x38, dx);
    move(m_record + 0x3A, dy);
    move(m_record + 0x3C, dx);
    move(m_record + 0x3E, dy);
    for (CPoint16& v : m_vertices) {
        v.x = static_cast<WORD>(v.x + dx);
        v.y = static_cast<WORD>(v.y + dy);
    }
}

void CPendingPile::AddItemRecord(const BYTE* pItem)
{
    // pItem must point to AREA_FILE_ITEM_SIZE readable bytes, which are copied to the end of the
    // array. The count in the record is rewritten after the insert so that it follows the array.
    m_items.insert(m_items.end(), pItem, pItem + AREA_FILE_ITEM_SIZE);
    WriteUint32LE(m_record + 0x44, GetItemCount());
}
