// TItemAbilityFile: the item ability image.
#include "TItemAbilityFile.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Keeps an ability as raw little-endian bytes and decodes fields on request, so there is no second
// copy to keep in step.
TItemAbilityFile::TItemAbilityFile()
{
    // SetDefaults skips byte 13. Zeroing first gives it a known value; a later SetDefaults call
    // keeps whatever it holds.
    memset(m_aAbility, 0, sizeof(m_aAbility));
    SetDefaults();
}

void TItemAbilityFile::SetDefaults()
{
    BYTE* p = m_aAbility;
    WriteUint16LE(p + 0, 0);
    p[2] = 1;
    p[3] = 6;
    memset(p + 4, 0, 8);
    p[12] = 1;
    WriteUint16LE(p + 14, 1);
    p[16] = p[17] = p[18] = p[19] = 0;
    WriteUint16LE(p + 20, 0);
    p[22] = 6;
    p[23] = p[24] = p[25] = 0;
    WriteUint16LE(p + 26, 0);
    WriteUint16LE(p + 28, 1);
    // Offsets 30 and 32 are the block count and first block index (0x1E and 0x20), so a new
    // ability refers to no blocks.
    WriteUint16LE(p + 30, 0);
    WriteUint16LE(p + 32, 0);
    WriteUint16LE(p + 34, 0);
    WriteUint16LE(p + 36, 1);
    WriteUint32LE(p + 38, 0);
    WriteUint16LE(p + 42, 1);
    WriteUint16LE(p + 44, 34);
    WriteUint16LE(p + 46, 33);
    WriteUint16LE(p + 48, 33);
    WriteUint16LE(p + 50, 0);
    WriteUint16LE(p + 52, 0);
    WriteUint16LE(p + 54, 0);
}

void TItemAbilityFile::Assign(const BYTE* pData)
{
    if (pData != nullptr) {
        memcpy(m_aAbility, pData, sizeof(m_aAbility));
    }
}

int TItemAbilityFile::GetBlockCount() const
{
    return ReadUint16LE(m_aAbility + 0x1E);
}

void TItemAbilityFile::SetBlockCount(int nCount)
{
    // The field is 16 bits wide, so only the low 16 bits of the count are stored.
    WriteUint16LE(m_aAbility + 0x1E, static_cast<WORD>(nCount));
}

int TItemAbilityFile::GetFirstBlock() const
{
    return ReadUint16LE(m_aAbility + 0x20);
}
