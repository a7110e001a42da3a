// The area record's sub-records, moved field by field.
#include "CAreaFile.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Moves creature and entry point records between area-file bytes and members, one field at a time
// at fixed offsets. Read and Write of a type mirror each other, so an offset changed in one must
// change in the other. No method checks a length: the caller passes a pointer to a whole record.
// The creature's Write clears its record first, while the entry point's Write touches only the
// bytes of its fields.
void CAreaFileCreature::Read(const BYTE* p)
{
    memcpy(m_name, p, sizeof(m_name));
    m_posX = ReadUint16LE(p + 0x20);
    m_posY = ReadUint16LE(p + 0x22);
    m_posStartX = ReadUint16LE(p + 0x24);
    m_posStartY = ReadUint16LE(p + 0x26);
    m_flags = ReadUint32LE(p + 0x28);
    m_bSpawned = ReadUint16LE(p + 0x2C);
    m_firstChar = p[0x2E];
    m_facing = ReadUint16LE(p + 0x34);
    m_expiry = ReadUint32LE(p + 0x38);
    m_nMoveRestrictDistance = ReadUint16LE(p + 0x3C);
    m_nMoveRestrictDistanceToObject = ReadUint16LE(p + 0x3E);
    m_schedule = ReadUint32LE(p + 0x40);
    m_nTimesTalkedTo = ReadUint32LE(p + 0x44);
    m_dialog = CResRef(p + 0x48);
    for (int i = 0; i < 6; i++) {
        // Six 8-byte names in a row: i = 5 starts at 0x78 and ends at 0x80, where the next field
        // begins.
        m_scripts[i] = CResRef(p + 0x50 + 8 * i);
    }
    m_creatureResRef = CResRef(p + 0x80);
    m_creatureOffset = ReadUint32LE(p + 0x88);
    m_creatureSize = ReadUint32LE(p + 0x8C);
}

void CAreaFileCreature::Write(BYTE* p) const
{
    // Bytes without a member, such as 0x2F to 0x33, are not kept by Read and go out as zero. The
    // clear must come before the fields.
    memset(p, 0, AREA_FILE_ACTOR_SIZE);
    memcpy(p, m_name, sizeof(m_name));
    WriteUint16LE(p + 0x20, m_posX);
    WriteUint16LE(p + 0x22, m_posY);
    WriteUint16LE(p + 0x24, m_posStartX);
    WriteUint16LE(p + 0x26, m_posStartY);
    WriteUint32LE(p + 0x28, m_flags);
    WriteUint16LE(p + 0x2C, m_bSpawned);
    p[0x2E] = m_firstChar;
    WriteUint16LE(p + 0x34, m_facing);
    WriteUint32LE(p + 0x38, m_expiry);
    WriteUint16LE(p + 0x3C, m_nMoveRestrictDistance);
    WriteUint16LE(p + 0x3E, m_nMoveRestrictDistanceToObject);
    WriteUint32LE(p + 0x40, m_schedule);
    WriteUint32LE(p + 0x44, m_nTimesTalkedTo);
    m_dialog.CopyToBytes(p + 0x48);
    for (int i = 0; i < 6; i++) {
        m_scripts[i].CopyToBytes(p + 0x50 + 8 * i);
    }
    m_creatureResRef.CopyToBytes(p + 0x80);
    WriteUint32LE(p + 0x88, m_creatureOffset);
    WriteUint32LE(p + 0x8C, m_creatureSize);
}

void CAreaFileEntryPoint::Read(const BYTE* p)
{
    memcpy(m_name, p, sizeof(m_name));
    m_posX = ReadUint16LE(p + 0x20);
    m_posY = ReadUint16LE(p + 0x22);
    m_orientation = ReadUint16LE(p + 0x24);
    // Kept as raw bytes so that Write can put them back unchanged.
    memcpy(m_unused26, p + 0x26, sizeof(m_unused26));
}

void CAreaFileEntryPoint::Write(BYTE* p) const
{
    memcpy(p, m_name, sizeof(m_name));
    WriteUint16LE(p + 0x20, m_posX);
    WriteUint16LE(p + 0x22, m_posY);
    WriteUint16LE(p + 0x24, m_orientation);
    memcpy(p + 0x26, m_unused26, sizeof(m_unused26));
}
