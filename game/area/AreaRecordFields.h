// One list of a sub-record's fields serves both its reading and its writing: a record type lists
// its fields once in a template `Fields(record, io)` (offset, field) and Read and Write hand it a
// CAreaFieldReader or a CAreaFieldWriter over the record's bytes (little-endian).
#pragma once

#include <cstddef>
#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"

// Fills the fields from the bytes at p.
struct CAreaFieldReader {
    const BYTE* p;
    void Bytes(size_t nOffset, BYTE* pField, size_t nSize) const { memcpy(pField, p + nOffset, nSize); }
    void Word(size_t nOffset, WORD& w) const { w = ReadUint16LE(p + nOffset); }
    void Dword(size_t nOffset, DWORD& dw) const { dw = ReadUint32LE(p + nOffset); }
};

// Writes the fields into the bytes at p.
struct CAreaFieldWriter {
    BYTE* p;
    void Bytes(size_t nOffset, const BYTE* pField, size_t nSize) const { memcpy(p + nOffset, pField, nSize); }
    void Word(size_t nOffset, WORD w) const { WriteUint16LE(p + nOffset, w); }
    void Dword(size_t nOffset, DWORD dw) const { WriteUint32LE(p + nOffset, dw); }
};
