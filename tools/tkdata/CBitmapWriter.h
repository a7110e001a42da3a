// Writes a Windows bitmap file with 8 bits per pixel and a 256-colour table.
//
// Layout (little-endian):
//   file header, 14 bytes: "BM", u32 file size, two u16 0, u32 offset of the pixels (1078)
//   information header, 40 bytes: u32 40, i32 width, i32 height (positive: bottom row first),
//     u16 planes 1, u16 bits 8, u32 compression 0, u32 size of the pixel rows, i32 0, i32 0,
//     u32 colours used 256, u32 important colours 0
//   colour table: 256 entries of blue, green, red, 0
//   pixel rows, bottom row first, each padded with zeros to a multiple of 4 bytes
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CBitmapWriter {
public:
    static constexpr DWORD FILE_HEADER_SIZE = 14;
    static constexpr DWORD INFO_HEADER_SIZE = 40;
    static constexpr DWORD PALETTE_SIZE = 1024;

    // Appends the bitmap of nWidth × nHeight pixels (1 to 32767 each). pPalette holds 256 colours
    // as red, green, blue triples (768 bytes); pPixels the palette indexes, top row first,
    // nWidth bytes per row.
    static BOOL Write8(DWORD nWidth, DWORD nHeight, const BYTE* pPalette, const BYTE* pPixels,
        CWriteStream& out, std::string& sError);
};
