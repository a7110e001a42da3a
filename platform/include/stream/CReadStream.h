// A bounds-checked little-endian reader over bytes that came from outside (files, packets).
//
// The stream views memory it does not own: the caller keeps the bytes alive while it reads.
// Every read is checked against the end of the view. A read that does not fit sets a sticky
// error flag, reads nothing, returns zero (destinations are zero-filled) and leaves the position
// where it was; once the flag is set every later read behaves the same way, so a parser may read
// a whole record and test Good() once at the end. Memory past the end is never touched.
//
// Offsets, sizes and the position are 32-bit, as in every file format the engine reads.
// One stream is used by one thread at a time.
#pragma once

#include "PlTypes.h"
#include "stream/ByteOrder.h"

class CReadStream {
public:
    // Bytes in a resource name field: 8, not zero-terminated.
    static constexpr DWORD RESREF_SIZE = 8;

    // An empty stream (size 0, position 0, no error).
    CReadStream();
    // A stream over nSize bytes at pData. A null pData with a non-zero size gives an empty stream
    // with the error flag set.
    CReadStream(const BYTE* pData, DWORD nSize);

    // Points the stream at other bytes; position 0, error cleared.
    void Reset(const BYTE* pData, DWORD nSize);

    // The reads of single values are inline: parsers of packets and records call them per field.
    BYTE ReadUint8()
    {
        if (!Fits(1)) {
            return 0;
        }
        return m_pData[m_nPos++];
    }
    WORD ReadUint16LE()
    {
        if (!Fits(2)) {
            return 0;
        }
        const WORD v = ::ReadUint16LE(m_pData + m_nPos);
        m_nPos += 2;
        return v;
    }
    DWORD ReadUint32LE()
    {
        if (!Fits(4)) {
            return 0;
        }
        const DWORD v = ::ReadUint32LE(m_pData + m_nPos);
        m_nPos += 4;
        return v;
    }
    int8_t ReadInt8() { return static_cast<int8_t>(ReadUint8()); }
    SHORT ReadInt16LE() { return static_cast<SHORT>(ReadUint16LE()); }
    LONG ReadInt32LE() { return static_cast<LONG>(ReadUint32LE()); }

    // Copies the next n bytes to pDst. When they are not all there, pDst gets n zero bytes, the
    // error is set and the result is FALSE.
    BOOL ReadBytes(void* pDst, DWORD n);

    // Copies the next 8 bytes (a raw resource-name field, as stored) to pDst, which must have room
    // for 8 bytes. Normalising the name is the caller's business.
    BOOL ReadResRef(BYTE* pDst);

    // The next n bytes in place, and the position moves past them; null (error set) when they are
    // not all there. The pointer is valid as long as the viewed bytes are.
    const BYTE* ReadSpan(DWORD n);

    // Moves the position forward by n bytes; past the end sets the error.
    BOOL Skip(DWORD n)
    {
        if (!Fits(n)) {
            return FALSE;
        }
        m_nPos += n;
        return TRUE;
    }
    // Moves the position to nOffset (0 to Size(), the end included); beyond sets the error and
    // leaves the position unchanged.
    BOOL Seek(DWORD nOffset);

    DWORD Tell() const { return m_nPos; }
    DWORD Size() const { return m_nSize; }
    DWORD Remaining() const { return m_nSize - m_nPos; }
    const BYTE* Data() const { return m_pData; }

    BOOL Good() const { return !m_bFailed; }
    BOOL Failed() const { return m_bFailed; }
    // Forgets an earlier error (the position is kept).
    void ClearError() { m_bFailed = FALSE; }
    // Marks the stream failed, as a parser does when a value it read is out of range.
    void SetError() { m_bFailed = TRUE; }

    // A stream over [nOffset, nOffset + nLength) of this stream's bytes (absolute offsets, the
    // position is not used and not changed). FALSE, with rOut left empty and failed, when the
    // range does not lie inside this stream or its end overflows 32 bits. This stream's error
    // flag is not changed.
    BOOL SubStream(DWORD nOffset, DWORD nLength, CReadStream& rOut) const;

    // The next nLength bytes as a stream of their own, and the position moves past them. When
    // they are not all there the error is set on this stream, rOut is empty and failed, and the
    // result is FALSE.
    BOOL ReadSubStream(DWORD nLength, CReadStream& rOut);

private:
    // TRUE when n more bytes can be read now (no error and they fit); otherwise sets the error.
    BOOL Fits(DWORD n)
    {
        if (m_bFailed || n > m_nSize - m_nPos) {
            m_bFailed = TRUE;
            return FALSE;
        }
        return TRUE;
    }

    const BYTE* m_pData;
    DWORD m_nSize;
    DWORD m_nPos;
    BOOL m_bFailed;
};
