// CVariable: one game variable.
#include "CVariable.h"

#include <cstdint>
#include <cstring>

#include "stream/ByteOrder.h"

// Converts one game variable to and from a fixed little-endian record. Read and Write share the
// same offsets, so a change to one needs the same change in the other.
CVariable::CVariable() { Clear(); }

void CVariable::Clear()
{
    memset(m_name, 0, sizeof(m_name));
    m_wData1 = 0;
    m_wData2 = 0;
    m_dwData = 0;
    m_nValue = 0;
    m_dValue = 0.0;
    memset(m_string, 0, sizeof(m_string));
}

BOOL CVariable::Read(const BYTE* pData, DWORD nSize)
{
    // Cleared before the checks, so a refused record leaves a blank variable instead of old
    // values.
    Clear();
    if (pData == nullptr || nSize < RECORD_SIZE) {
        return FALSE;
    }
    memcpy(m_name, pData, sizeof(m_name));
    m_wData1 = ReadUint16LE(pData + 32);
    m_wData2 = ReadUint16LE(pData + 34);
    m_dwData = ReadUint32LE(pData + 36);
    m_nValue = ReadInt32LE(pData + 40);
    // The double travels as its raw 64 bits, low half first: 1.0 is stored as 0 and then
    // 0x3FF00000.
    const uint64_t bits = static_cast<uint64_t>(ReadUint32LE(pData + 44)) | (static_cast<uint64_t>(ReadUint32LE(pData + 48)) << 32);
    memcpy(&m_dValue, &bits, sizeof(m_dValue));
    memcpy(m_string, pData + 52, sizeof(m_string));
    return TRUE;
}

void CVariable::Write(BYTE* pOut) const
{
    memcpy(pOut, m_name, sizeof(m_name));
    WriteUint16LE(pOut + 32, m_wData1);
    WriteUint16LE(pOut + 34, m_wData2);
    WriteUint32LE(pOut + 36, m_dwData);
    WriteUint32LE(pOut + 40, static_cast<DWORD>(m_nValue));
    uint64_t bits = 0;
    memcpy(&bits, &m_dValue, sizeof(bits));
    WriteUint32LE(pOut + 44, static_cast<DWORD>(bits));
    WriteUint32LE(pOut + 48, static_cast<DWORD>(bits >> 32));
    memcpy(pOut + 52, m_string, sizeof(m_string));
}

void CVariable::SetName(const CString& sName)
{
    memset(m_name, 0, sizeof(m_name));
    // Longer names are cut to the field. A name that fills it has no closing NUL, so readers must
    // stop at the field's length.
    const int nLength = sName.GetLength() < static_cast<int>(sizeof(m_name))
        ? sName.GetLength()
        : static_cast<int>(sizeof(m_name));
    memcpy(m_name, static_cast<const char*>(sName), static_cast<size_t>(nLength));
}
