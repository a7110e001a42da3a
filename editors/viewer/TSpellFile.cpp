// TSpellFile: the spell header image.
#include "TSpellFile.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Keeps the spell header as raw bytes and reads or writes single fields in place, so an Assign
// replaces all values together, signature included.
TSpellFile::TSpellFile()
{
    Reset();
}

void TSpellFile::Reset()
{
    memset(m_aHeader, 0, sizeof(m_aHeader));
    // The length of 8 leaves out the literal's terminating zero, so the write ends just before the
    // name reference.
    memcpy(m_aHeader, "SPL V1  ", 8);
}

void TSpellFile::Assign(const BYTE* pData)
{
    if (pData != nullptr) {
        memcpy(m_aHeader, pData, sizeof(m_aHeader));
    }
}

DWORD TSpellFile::GetNameRef() const
{
    return ReadUint32LE(m_aHeader + 0x08);
}

AnsiString TSpellFile::GetIcon() const
{
    const char* pName = reinterpret_cast<const char*>(m_aHeader + 0x3A);
    // A name of eight characters fills its field without a zero byte; the bound stops the scan
    // there instead of running into the bytes that follow.
    return AnsiString(pName, static_cast<int>(strnlen(pName, 8)));
}

int TSpellFile::GetAbilityCount() const
{
    // Read as signed, so stored bytes FF FF give -1, not 65535.
    return ReadInt16LE(m_aHeader + 0x68);
}

void TSpellFile::SetAbilityCount(int nCount)
{
    WriteUint16LE(m_aHeader + 0x68, static_cast<WORD>(nCount));
}

DWORD TSpellFile::GetFeatureOffset() const
{
    return ReadUint32LE(m_aHeader + 0x6A);
}

int TSpellFile::GetGlobalCount() const
{
    return ReadInt16LE(m_aHeader + 0x70);
}

void TSpellFile::SetGlobalCount(int nCount)
{
    WriteUint16LE(m_aHeader + 0x70, static_cast<WORD>(nCount));
}
