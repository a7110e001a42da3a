// Writes a Windows bitmap file, uncompressed, with 4, 8 or 24 bits per pixel.
//
// Layout (little-endian):
//   file header, 14 bytes: "BM", u32 file size, two u16 0, u32 offset of the pixels
//     (54 + 4 × number of colour-table entries)
//   information header, 40 bytes: u32 40, i32 width, i32 height (positive: bottom row first),
//     u16 planes 1, u16 bits per pixel, u32 compression 0, u32 size of the pixel rows, i32 0,
//     i32 0, u32 colours used, u32 important colours 0
//   colour table (4 bits: 16 entries, 8 bits: 256 entries, 24 bits: none): blue, green, red, 0
//   pixel rows, bottom row first, each padded with zeros to a multiple of 4 bytes; 4 bits: two
//     pixels a byte, the left one in the high nibble; 24 bits: blue, green, red per pixel
// Colours used is 16 for 4 bits, 256 for 8 bits and 0 for 24 bits. Fixtures that need other
// header values patch them after writing at the OFFSET_ constants.
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CBitmapWriter {
public:
    static constexpr DWORD FILE_HEADER_SIZE = 14;
    static constexpr DWORD INFO_HEADER_SIZE = 40;
    static constexpr DWORD PALETTE_SIZE = 1024;

    // Field offsets from the start of the file.
    static constexpr DWORD OFFSET_FILE_SIZE = 2;
    static constexpr DWORD OFFSET_PIXELS = 10;
    static constexpr DWORD OFFSET_WIDTH = 18;
    static constexpr DWORD OFFSET_HEIGHT = 22;
    static constexpr DWORD OFFSET_BITS = 28;
    static constexpr DWORD OFFSET_COMPRESSION = 30;
    static constexpr DWORD OFFSET_COLORS_USED = 46;

    // The padded length of one pixel row.
    static DWORD RowBytes(DWORD nWidth, WORD nBits);

    // Appends the bitmap of nWidth × nHeight pixels (1 to 32767 each). pPalette holds 256 colours
    // as red, green, blue triples (768 bytes); pPixels the palette indexes, top row first,
    // nWidth bytes per row.
    static BOOL Write8(DWORD nWidth, DWORD nHeight, const BYTE* pPalette, const BYTE* pPixels,
        CWriteStream& out, std::string& sError);

    // The same with 4 bits per pixel: pPalette holds 16 red, green, blue triples (48 bytes);
    // pPixels one index (0 to 15) per byte, top row first, nWidth bytes per row.
    static BOOL Write4(DWORD nWidth, DWORD nHeight, const BYTE* pPalette, const BYTE* pPixels,
        CWriteStream& out, std::string& sError);

    // 24 bits per pixel: pPixels holds red, green, blue triples, top row first, 3 × nWidth bytes
    // per row.
    static BOOL Write24(
        DWORD nWidth, DWORD nHeight, const BYTE* pPixels, CWriteStream& out, std::string& sError);
};
