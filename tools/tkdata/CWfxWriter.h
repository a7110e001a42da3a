// Writes a sound-effect record ("WFX ", "V1.0"): an 8-byte header and a 256-byte record.
//
// Layout (little-endian):
//     0   4  "WFX "
//     4   4  "V1.0"
//     8   4  value applied with flag 2
//    12   4  flags (bits 0 to 3)
//    16   4  value applied with flag 4
//    20   4  value applied with flag 8
//    24 240  zeros (not read)
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CWfxWriter {
public:
    static constexpr DWORD HEADER_SIZE = 8;
    static constexpr DWORD RECORD_SIZE = 256;
    static constexpr DWORD FILE_SIZE = HEADER_SIZE + RECORD_SIZE;

    // Appends a record with the four fields and zeros after them.
    static BOOL Write(
        DWORD nValue2, DWORD nFlags, DWORD nValue4, DWORD nValue8, CWriteStream& out, std::string& sError);

    // Appends the header and a record given as bytes: nSize bytes of pRecord (at most 256), then
    // zeros up to 256 bytes.
    static BOOL WriteRecord(const BYTE* pRecord, DWORD nSize, CWriteStream& out, std::string& sError);
};
