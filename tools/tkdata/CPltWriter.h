// Writes a paper-doll picture ("PLT ", "V1  "): per pixel an intensity and a colour-range number.
//
// Layout (little-endian):
//   header, 24 bytes
//     0   4  "PLT "
//     4   4  "V1  "
//     8   4  0
//    12   4  compressed flag: 0
//    16   4  width
//    20   4  height
//   then width × height pixels of 2 bytes: byte 0 the intensity (0 to 255), byte 1 the
//   colour-range number (0 to 6; larger values are empty pixels), rows in the order stored
//   (the file's rows run bottom-up: the first stored row is the picture's bottom row).
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CPltWriter {
public:
    static constexpr DWORD HEADER_SIZE = 24;
    static constexpr DWORD OFFSET_COMPRESSED = 12;
    static constexpr DWORD OFFSET_WIDTH = 16;
    static constexpr DWORD OFFSET_HEIGHT = 20;

    // Appends the picture. pPixels holds 2 × nWidth × nHeight bytes (intensity, range) in stored
    // row order. 1 to 65535 pixels each way.
    static BOOL Write(
        DWORD nWidth, DWORD nHeight, const BYTE* pPixels, CWriteStream& out, std::string& sError);
};
