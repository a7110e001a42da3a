// CRecordBytes and CWordSpan: the bounded pieces of a loaded record resource that the area tile
// map, interface layout and dialog wrappers hand out.
//
// A view is a pointer into the resource's loaded bytes plus the number of bytes from there that
// are known to be inside the data. The wrapper that makes a view has checked that the record's
// fixed size fits, so the getters of a record view read without further tests. An empty view
// (null pointer) stands where the record does not exist; it tests false. Views are valid until
// the release that ends the demand under which they were made; they never own the bytes.
#pragma once

#include "PlTypes.h"
#include "stream/ByteOrder.h"

class CRecordBytes {
public:
    CRecordBytes()
        : m_pData(nullptr)
        , m_nSize(0)
    {
    }
    CRecordBytes(const BYTE* pData, DWORD nSize)
        : m_pData(pData)
        , m_nSize(pData != nullptr ? nSize : 0)
    {
    }

    explicit operator bool() const { return m_pData != nullptr; }
    const BYTE* GetData() const { return m_pData; }
    // Bytes from the start of the record to the end of the loaded data.
    DWORD GetSize() const { return m_nSize; }

protected:
    // Field readers; the caller's view guarantees the offsets.
    BYTE Byte(DWORD n) const { return m_pData[n]; }
    WORD Word(DWORD n) const { return ReadUint16LE(m_pData + n); }
    SHORT Short(DWORD n) const { return ReadInt16LE(m_pData + n); }
    DWORD Dword(DWORD n) const { return ReadUint32LE(m_pData + n); }
    LONG Long(DWORD n) const { return ReadInt32LE(m_pData + n); }

    const BYTE* m_pData;
    DWORD m_nSize;
};

// A table of 16-bit numbers with no stored length (tile-index, door-cell and polygon-index
// lookups): it runs from its offset to the end of the data, so every entry handed out is inside.
class CWordSpan {
public:
    CWordSpan()
        : m_pData(nullptr)
        , m_nCount(0)
    {
    }
    CWordSpan(const BYTE* pData, DWORD nBytes)
        : m_pData(pData)
        , m_nCount(pData != nullptr ? nBytes / 2 : 0)
    {
    }

    explicit operator bool() const { return m_pData != nullptr; }
    // Whole entries between the start and the end of the data.
    DWORD GetCount() const { return m_nCount; }
    // Entry n into nValue; FALSE (nValue unchanged) when n is not below the count.
    BOOL Get(DWORD n, WORD& nValue) const
    {
        if (n >= m_nCount) {
            return FALSE;
        }
        nValue = ReadUint16LE(m_pData + 2 * static_cast<size_t>(n));
        return TRUE;
    }

private:
    const BYTE* m_pData;
    DWORD m_nCount;
};
