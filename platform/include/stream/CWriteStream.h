// A little-endian writer that appends to a growable buffer it owns.
//
// Used by every writer of file and wire data. The buffer can hold at most 0xFFFFFFFF bytes (file
// offsets and sizes are 32-bit), or a smaller limit given at construction; a write that would pass it, or an
// allocation that fails, sets a sticky error flag and writes nothing further. Writers test Good() once before
// they save the bytes. One stream is used by one thread at a time.
#pragma once

#include "PlTypes.h"
#include "stream/ByteOrder.h"

#include <vector>

class CWriteStream {
public:
    // Bytes in a resource name field: 8, zero-padded, not zero-terminated.
    static constexpr DWORD RESREF_SIZE = 8;

    // A stream whose buffer may grow to nMaxSize bytes (the whole 32-bit range by default).
    explicit CWriteStream(DWORD nMaxSize = 0xFFFFFFFFu);

    // The fixed-size writers take the bytes in place when the buffer has room (no allocation, no
    // call); the buffer grows geometrically otherwise.
    void WriteUint8(BYTE v)
    {
        if (BYTE* p = Room(1)) {
            p[0] = v;
        }
    }
    void WriteUint16LE(WORD v)
    {
        if (BYTE* p = Room(2)) {
            ::WriteUint16LE(p, v);
        }
    }
    void WriteUint32LE(DWORD v)
    {
        if (BYTE* p = Room(4)) {
            ::WriteUint32LE(p, v);
        }
    }
    void WriteInt8(int8_t v) { WriteUint8(static_cast<BYTE>(v)); }
    void WriteInt16LE(SHORT v) { WriteUint16LE(static_cast<WORD>(v)); }
    void WriteInt32LE(LONG v) { WriteUint32LE(static_cast<DWORD>(v)); }
    void WriteBytes(const void* pSrc, DWORD n);
    void WriteZeros(DWORD n);

    // Writes a resource name field: the bytes of pszName up to its first zero byte, at most 8,
    // then zero bytes up to 8. The bytes are written as given (no case change). Nothing past the
    // eighth byte or the terminator is read, so a raw 8-byte name field is also accepted.
    void WriteResRef(const char* pszName);

    // Overwrites 4 (or 2) bytes already written at nOffset, for offsets and counts that are known
    // only after later data has been written. FALSE (error set) when the bytes are not all inside
    // what was written.
    BOOL PatchUint32LE(DWORD nOffset, DWORD v);
    BOOL PatchUint16LE(DWORD nOffset, WORD v);

    // The number of bytes written so far: the offset the next write lands at.
    DWORD Tell() const { return m_nSize; }
    DWORD Size() const { return m_nSize; }
    const BYTE* Data() const { return m_aData.data(); }
    // The bytes written, exactly (the room kept past them is let go of first).
    const std::vector<BYTE>& Buffer() const
    {
        if (m_aData.size() != m_nSize) {
            m_aData.resize(m_nSize);
        }
        return m_aData;
    }

    // Room for nBytes more without growing the buffer again; what is written does not change (a
    // request past the size limit, or one that cannot be had, is ignored).
    void Reserve(DWORD nBytes);

    BOOL Good() const { return !m_bFailed; }
    BOOL Failed() const { return m_bFailed; }
    void SetError() { m_bFailed = TRUE; }

    // Empties the buffer and clears the error.
    void Clear();

private:
    // Makes room for n more bytes and returns where they go; null (error set) when that fails.
    // The common case, room already there, is handled here; Grow enlarges the buffer.
    BYTE* Room(DWORD n)
    {
        if (!m_bFailed && n <= m_aData.size() - m_nSize) {
            BYTE* p = m_aData.data() + m_nSize;
            m_nSize += n;
            return p;
        }
        return Grow(n);
    }
    BYTE* Grow(DWORD n);
    // Makes the buffer hold at least nSize bytes, and as many more as it has room for within the
    // limit (the room the writers fill without a call).
    void Extend(size_t nSize);

    // The bytes written are the first m_nSize; the buffer is never shorter and never longer than
    // the limit, and what lies past m_nSize is room, not data.
    mutable std::vector<BYTE> m_aData;
    DWORD m_nSize;
    DWORD m_nMaxSize;
    BOOL m_bFailed;
};
