// CAreaFileContainer: reading and writing the container record.
#include "CAreaFileContainer.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Converts a container record between its file bytes and members, with Read and Write using the
// same offsets in the same order. A new container is built by reading a null pointer, which Read
// takes as a record of zeros, so construction and loading share one path. Values are moved as they
// stand, without range checks, and the fields named as kept are carried through a load and save
// untouched. Write needs room for SIZE bytes.
CAreaFileContainer::CAreaFileContainer()
{
    Read(nullptr);
}

void CAreaFileContainer::Read(const BYTE* p)
{
    // Declared outside the test because p may point at it until the last field is read. Inside the
    // if block it would be gone before the first copy.
    BYTE aZero[SIZE] = {};
    if (p == nullptr) {
        p = aZero;
    }
    memcpy(m_scriptName, p, sizeof(m_scriptName));
    m_posX = ReadUint16LE(p + 0x20);
    m_posY = ReadUint16LE(p + 0x22);
    m_containerType = ReadUint16LE(p + 0x24);
    m_lockDifficulty = ReadUint16LE(p + 0x26);
    m_dwFlags = ReadUint32LE(p + 0x28);
    m_trapDetectionDifficulty = ReadUint16LE(p + 0x2C);
    m_trapRemovalDifficulty = ReadUint16LE(p + 0x2E);
    m_trapped = ReadUint16LE(p + 0x30);
    m_trapDetected = ReadUint16LE(p + 0x32);
    m_trapLaunchX = ReadUint16LE(p + 0x34);
    m_trapLaunchY = ReadUint16LE(p + 0x36);
    m_boundLeft = ReadUint16LE(p + 0x38);
    m_boundTop = ReadUint16LE(p + 0x3A);
    m_boundRight = ReadUint16LE(p + 0x3C);
    m_boundBottom = ReadUint16LE(p + 0x3E);
    m_startingItem = ReadUint32LE(p + 0x40);
    m_itemCount = ReadUint32LE(p + 0x44);
    m_trapScript = CResRef(p + 0x48);
    m_pickPointStart = ReadUint32LE(p + 0x50);
    m_pickPointCount = ReadUint16LE(p + 0x54);
    m_wKept56 = ReadUint16LE(p + 0x56);
    // These bytes are held raw, with no byte-order conversion, and return to the same place in
    // Write.
    memcpy(m_aKept58, p + 0x58, sizeof(m_aKept58));
    m_keyType = CResRef(p + 0x78);
    m_dwKept80 = ReadUint32LE(p + 0x80);
    m_lockedText = ReadUint32LE(p + 0x84);
}

void CAreaFileContainer::Write(BYTE* p) const
{
    // Bytes that no field covers would otherwise keep whatever the caller's buffer held. Clearing
    // first makes them zero on every save, and the field writes then go over the cleared record.
    memset(p, 0, SIZE);
    memcpy(p, m_scriptName, sizeof(m_scriptName));
    WriteUint16LE(p + 0x20, m_posX);
    WriteUint16LE(p + 0x22, m_posY);
    WriteUint16LE(p + 0x24, m_containerType);
    WriteUint16LE(p + 0x26, m_lockDifficulty);
    WriteUint32LE(p + 0x28, m_dwFlags);
    WriteUint16LE(p + 0x2C, m_trapDetectionDifficulty);
    WriteUint16LE(p + 0x2E, m_trapRemovalDifficulty);
    WriteUint16LE(p + 0x30, m_trapped);
    WriteUint16LE(p + 0x32, m_trapDetected);
    WriteUint16LE(p + 0x34, m_trapLaunchX);
    WriteUint16LE(p + 0x36, m_trapLaunchY);
    WriteUint16LE(p + 0x38, m_boundLeft);
    WriteUint16LE(p + 0x3A, m_boundTop);
    WriteUint16LE(p + 0x3C, m_boundRight);
    WriteUint16LE(p + 0x3E, m_boundBottom);
    WriteUint32LE(p + 0x40, m_startingItem);
    WriteUint32LE(p + 0x44, m_itemCount);
    m_trapScript.CopyToBytes(p + 0x48);
    WriteUint32LE(p + 0x50, m_pickPointStart);
    WriteUint16LE(p + 0x54, m_pickPointCount);
    WriteUint16LE(p + 0x56, m_wKept56);
    memcpy(p + 0x58, m_aKept58, sizeof(m_aKept58));
    m_keyType.CopyToBytes(p + 0x78);
    WriteUint32LE(p + 0x80, m_dwKept80);
    WriteUint32LE(p + 0x84, m_lockedText);
}
