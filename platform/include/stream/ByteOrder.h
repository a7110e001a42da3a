// Little-endian byte assembly and overflow-safe range arithmetic for file and wire data.
//
// Every number in the engine's files and packets is little-endian. These helpers build the value
// from single bytes, so they give the same answer on any host and never read through a misaligned
// or type-punned pointer. The caller guarantees that the bytes are there (see CReadStream for the
// checked form).
#pragma once

#include "PlTypes.h"

inline WORD ReadUint16LE(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

inline DWORD ReadUint32LE(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

inline SHORT ReadInt16LE(const BYTE* p)
{
    return static_cast<SHORT>(ReadUint16LE(p));
}

inline LONG ReadInt32LE(const BYTE* p)
{
    return static_cast<LONG>(ReadUint32LE(p));
}

inline void WriteUint16LE(BYTE* p, WORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

inline void WriteUint32LE(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// a + b into nOut; FALSE (nOut untouched) when the sum does not fit in 32 bits.
inline BOOL CheckedAdd(DWORD a, DWORD b, DWORD& nOut)
{
    if (a > 0xFFFFFFFFu - b) {
        return FALSE;
    }
    nOut = a + b;
    return TRUE;
}

// a × b into nOut; FALSE (nOut untouched) when the product does not fit in 32 bits.
inline BOOL CheckedMul(DWORD a, DWORD b, DWORD& nOut)
{
    ULONGLONG n = static_cast<ULONGLONG>(a) * b;
    if (n > 0xFFFFFFFFu) {
        return FALSE;
    }
    nOut = static_cast<DWORD>(n);
    return TRUE;
}

// TRUE when the range [nOffset, nOffset + nLength) lies inside a block of nSize bytes. An offset
// plus length that overflows 32 bits is refused rather than wrapped.
inline BOOL IsRangeInside(DWORD nOffset, DWORD nLength, DWORD nSize)
{
    return nOffset <= nSize && nLength <= nSize - nOffset;
}
