// TItemFile: the item header image.
#include "TItemFile.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Holds the item header as raw bytes and reads or writes its little-endian fields in place by
// offset. Reset leaves just the signature set, so counts and offsets start at zero.
TItemFile::TItemFile()
{
    Reset();
}

void TItemFile::Reset()
{
    memset(m_aHeader, 0, sizeof(m_aHeader));
    memcpy(m_aHeader, "ITM V1  ", 8);
}

void TItemFile::Assign(const BYTE* pData)
{
    if (pData != nullptr) {
        memcpy(m_aHeader, pData, sizeof(m_aHeader));
    }
}

DWORD TItemFile::GetGenericNameRef() const
{
    return ReadUint32LE(m_aHeader + 0x08);
}

DWORD TItemFile::GetIdentifiedNameRef() const
{
    return ReadUint32LE(m_aHeader + 0x0C);
}

AnsiString TItemFile::GetIcon() const
{
    const char* pName = reinterpret_cast<const char*>(m_aHeader + 0x3A);
    // A name that fills all 8 bytes has no terminating zero, so the length is capped at 8.
    return AnsiString(pName, static_cast<int>(strnlen(pName, 8)));
}

int TItemFile::GetAbilityCount() const
{
    return ReadUint16LE(m_aHeader + 0x68);
}

void TItemFile::SetAbilityCount(int nCount)
{
    // Changes the header field alone; the caller must keep it equal to its list, as TItem does.
    WriteUint16LE(m_aHeader + 0x68, static_cast<WORD>(nCount));
}

DWORD TItemFile::GetFeatureOffset() const
{
    return ReadUint32LE(m_aHeader + 0x6A);
}

int TItemFile::GetGlobalCount() const
{
    return ReadUint16LE(m_aHeader + 0x70);
}

void TItemFile::SetGlobalCount(int nCount)
{
    WriteUint16LE(m_aHeader + 0x70, static_cast<WORD>(nCount));
}
