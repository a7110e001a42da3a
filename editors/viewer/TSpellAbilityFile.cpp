// TSpellAbilityFile: the spell ability image.
#include "TSpellAbilityFile.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Holds one ability as raw bytes and decodes a field only when asked, so the getters see whatever
// Assign or a setter wrote last.
TSpellAbilityFile::TSpellAbilityFile()
{
    // Zeroing has to come before the defaults, which skip some bytes that would otherwise stay
    // indeterminate.
    memset(m_aAbility, 0, sizeof(m_aAbility));
    SetDefaults();
}

// On an image already in use this is no full reset: byte 13, the block count and the first block
// keep their old values.
void TSpellAbilityFile::SetDefaults()
{
    BYTE* p = m_aAbility;
    WriteUint16LE(p + 0, 1);
    WriteUint16LE(p + 2, 2);
    memset(p + 4, 0, 8);
    p[12] = 1;
    WriteUint16LE(p + 14, 1);
    WriteUint16LE(p + 16, 1);
    WriteUint16LE(p + 18, 0);
    WriteUint16LE(p + 20, 0);
    WriteUint16LE(p + 22, 6);
    WriteUint16LE(p + 24, 0);
    WriteUint16LE(p + 26, 0);
    WriteUint16LE(p + 28, 1);
    WriteUint16LE(p + 34, 1);
    WriteUint16LE(p + 36, 1);
    WriteUint16LE(p + 38, 1);
}

void TSpellAbilityFile::Assign(const BYTE* pData)
{
    if (pData != nullptr) {
        memcpy(m_aAbility, pData, sizeof(m_aAbility));
    }
}

int TSpellAbilityFile::GetLevel() const
{
    return ReadInt16LE(m_aAbility + 0x10);
}

int TSpellAbilityFile::GetBlockCount() const
{
    return ReadInt16LE(m_aAbility + 0x1E);
}

void TSpellAbilityFile::SetBlockCount(int nCount)
{
    // Only the low 16 bits are kept, and the getter reads them as signed: 40000 comes back as
    // -25536.
    WriteUint16LE(m_aAbility + 0x1E, static_cast<WORD>(nCount));
}

int TSpellAbilityFile::GetFirstBlock() const
{
    return ReadInt16LE(m_aAbility + 0x20);
}
