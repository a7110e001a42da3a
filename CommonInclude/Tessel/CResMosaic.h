// CResMosaic: the mosaic resource kind (type 1004, "MOS"): a large picture cut into square
// blocks, each with its own palette. It may be stored compressed ("MOSC"): the first demand
// inflates it (CRes::Demand), and the parse then sees the plain bytes.
//
// The layout (little-endian):
//
//   header, 24 bytes
//     0   4 bytes  "MOS "
//     4   4 bytes  "V1  "
//     8   u16      width in pixels
//     10  u16      height in pixels
//     12  u16      number of block columns
//     14  u16      number of block rows
//     16  u32      block size: the edge of a square block in pixels (its low 16 bits are used)
//     20  u32      offset of the palettes
//   at the palettes' offset: columns x rows palettes of 1024 bytes (256 colour entries of blue,
//   green, red, 0); then columns x rows u32 block offsets; then the pixel data, from whose start
//   the block offsets count. Block n (n = row x columns + column) is min(block size, width -
//   column x block size) pixels wide and min(block size, height - row x block size) high (never
//   below 0), one byte per pixel, rows packed without padding.
//
// The parse refuses a block size of 0 and column or row counts other than ceil(width / block) and
// ceil(height / block) (the draw walks that many columns while block numbers use the header's),
// and checks that the palettes and the block offsets lie inside the bytes (64-bit arithmetic); bad
// data fails it (Demand answers null, one line in the error log). A block whose pixels fall
// outside the bytes has no data (GetTileData answers null).
//
// Threads: the parse, and forgetting it at the last release, run under m_critSect; the accessors
// read without a lock while their caller holds a demand. The doubled decoding writes the video
// object's shared buffer: main thread only.
#pragma once

#include "CRes.h"

// The header as read from the bytes.
struct MOSHEADER {
    BYTE nSignature[4];
    BYTE nVersion[4];
    WORD nWidth;
    WORD nHeight;
    WORD nColumns;
    WORD nRows;
    DWORD nBlockSize;
    DWORD nPaletteOffset;
};
static_assert(sizeof(MOSHEADER) == 24, "MOSHEADER mirrors the 24 header bytes");

constexpr DWORD MOS_HEADER_SIZE = 24;
constexpr DWORD MOS_PALETTE_SIZE = 1024;

class CResMosaic : public CRes {
public:
    CResMosaic();
    explicit CResMosaic(DWORD nID);
    ~CResMosaic() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();

    // The header's width, height and block size (its low 16 bits), doubled with bDouble; 0 while
    // not parsed.
    int GetWidth(BOOL bDouble) const;
    int GetHeight(BOOL bDouble) const;
    int GetBlockSize(BOOL bDouble) const;
    // The numbers of block columns and rows (never doubled); 0 while not parsed.
    WORD GetColumns() const;
    WORD GetRows() const;
    // Width and height in pixels of block nBlock (doubled with bDouble); FALSE (0, 0) when not
    // parsed or nBlock is not below columns x rows.
    BOOL GetBlockExtent(DWORD nBlock, DWORD& nWidth, DWORD& nHeight, BOOL bDouble = FALSE) const;
    // The block's pixels, or null: not parsed, nBlock not below columns x rows, or its pixels
    // outside the bytes. Without bDouble: the pixel data + the block's offset, rows of its width.
    // With bDouble: the block decoded at twice its size into the video object's shared buffer
    // (2w x 2h bytes, rows of 2w bytes); the same block asked for again gets the buffer as it is.
    BYTE* GetTileData(DWORD nBlock, BOOL bDouble);
    // The block's 256 colour entries, or null (not parsed, or nBlock out of range).
    const RGBQUAD* GetPalette(DWORD nBlock) const;

    // Decodes a block of nWidth x nHeight pixels at twice its size into pOut (2w x 2h bytes).
    static void DecodeDoubled(const BYTE* pSrc, DWORD nWidth, DWORD nHeight, BYTE* pOut);

    // ---- fields ------------------------------------------------------------------------------
    const BYTE* m_pHeader; // the bytes while parsed
    const RGBQUAD* m_pPalettes; // the first palette
    BYTE* m_pTileData; // the start of the pixel data
    const BYTE* m_pTileOffsets; // the u32 block offsets
    BOOL m_bParsed;
    MOSHEADER m_header; // the header as read by the last parse
    DWORD m_nTileDataSize; // bytes from m_pTileData to the end

protected:
    // Parses m_pData as it stands, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();

private:
    // Forgets the pointers a parse set.
    void ForgetParse();
    BOOL Parse(BYTE* pData);
    DWORD BlockCount() const;
};
