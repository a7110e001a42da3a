// Writes a large picture cut into square blocks ("MOS ", "V1  "), each block with its own palette.
//
// Layout (little-endian):
//   header, 24 bytes
//     0   4  "MOS "
//     4   4  "V1  "
//     8   2  width in pixels
//    10   2  height in pixels
//    12   2  number of block columns: width / block size, rounded up
//    14   2  number of block rows: height / block size, rounded up
//    16   4  block size: the edge of a square block in pixels
//    20   4  offset of the palettes (24)
//   at 24: columns × rows palettes of 1024 bytes (blue, green, red, 0), block order
//   then columns × rows u32 block offsets, counted from the start of the pixel data
//   then the pixel data: the blocks in order, back to back. Block n = row × columns + column is
//   min(block size, width − column × size) wide and min(block size, height − row × size) high,
//   one byte per pixel, rows packed without padding.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CMosWriter {
public:
    static constexpr DWORD HEADER_SIZE = 24;
    static constexpr DWORD PALETTE_SIZE = 1024;

    // A picture of nWidth × nHeight pixels (1 to 65535 each) in blocks of nBlockSize (1 to 65535).
    // Blocks start with zero palettes and zero pixels.
    CMosWriter(WORD nWidth, WORD nHeight, DWORD nBlockSize);

    DWORD GetColumns() const { return m_nColumns; }
    DWORD GetRows() const { return m_nRows; }
    DWORD GetBlockCount() const { return m_nColumns * m_nRows; }
    DWORD GetBlockWidth(DWORD nBlock) const;
    DWORD GetBlockHeight(DWORD nBlock) const;

    // Offsets in the written file.
    DWORD GetPalettesOffset() const { return HEADER_SIZE; }
    DWORD GetBlockOffsetsOffset() const { return HEADER_SIZE + PALETTE_SIZE * GetBlockCount(); }
    DWORD GetPixelDataOffset() const { return GetBlockOffsetsOffset() + 4 * GetBlockCount(); }

    // Sets block n: its 1024-byte palette as stored and its GetBlockWidth × GetBlockHeight pixels,
    // top row first. Either pointer may be null to keep what the block holds.
    BOOL SetBlock(DWORD nBlock, const BYTE* pPalette1024, const BYTE* pPixels, std::string& sError);

    // Sets every block from one picture: pPixels holds nWidth × nHeight indexes, top row first;
    // every block gets the same palette (null keeps the palettes).
    BOOL SetPicture(const BYTE* pPalette1024, const BYTE* pPixels, std::string& sError);

    // Appends the file to out, which must be empty.
    BOOL Write(CWriteStream& out, std::string& sError) const;

    // Appends the compressed variant ("MOSC") of what Write gives, to an empty out.
    BOOL WriteCompressed(CWriteStream& out, std::string& sError) const;

private:
    WORD m_nWidth;
    WORD m_nHeight;
    DWORD m_nBlockSize;
    DWORD m_nColumns;
    DWORD m_nRows;
    std::vector<std::vector<BYTE>> m_aPalettes;
    std::vector<std::vector<BYTE>> m_aBlocks;
};
