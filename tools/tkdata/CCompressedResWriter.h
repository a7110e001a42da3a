// Writes the compressed variant of a resource kind that accepts compression ("BAMC", "MOSC"):
//
//   offset  width    field
//   0       4 bytes  signature: the kind's first three letters and 'C'
//   4       4 bytes  version "V1  "
//   8       u32      size in bytes of the uncompressed resource
//   12      rest     a zlib stream (header and checksum included) of the uncompressed resource
//
// The stream depends only on the input and the level, so the same resource gives the same bytes.
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CCompressedResWriter {
public:
    static constexpr DWORD HEADER_SIZE = 12;
    static constexpr int DEFAULT_LEVEL = 9;

    // Appends the compressed form of pData (nSize bytes). pszSignature is the 4-byte signature
    // ("BAMC", "MOSC"); nLevel a zlib level from 0 to 9.
    static BOOL Write(const char* pszSignature, const BYTE* pData, DWORD nSize, CWriteStream& out,
        std::string& sError, int nLevel = DEFAULT_LEVEL);
};
