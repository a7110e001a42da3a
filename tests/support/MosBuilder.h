// MosBuilder: mosaic (MOS) files for the video tests, built on the tkdata mosaic writer.
//
// The model is kept beside the bytes so that the drawing reference reads the same blocks: per
// block its 256 palette entries (blue, green, red, reserved) and its pixel indexes, top row first,
// as wide as the block. Seeded mosaics take a palette per block with entry 0 pure green (unless
// told otherwise) and the other entries away from pure green, and indexes of which about one in
// eight is 0.
//
// Overrides make the damaged forms: the header's column and row counts, a block size of 0 in the
// header, and one block's offset pointing past the end of the pixel data.
//
// Named mosaics:
//   M640   640 x 480, block 64 (10 x 8 blocks, the last row 32 high)
//   M650   650 x 100, block 64 (11 x 2 blocks: column 10 is 10 wide, row 1 36 high)
//   M320   320 x 240, block 64, for double size
//   ImeUI  200 x 60, block 64: a dark panel (index 1) with a one-pixel light border (index 2)
#pragma once

#include <cstdint>
#include <vector>

#include "PlTypes.h"

class MosBuilder {
public:
    // A w x h mosaic in blocks of nBlockSize, seeded palettes and indexes.
    MosBuilder(WORD nWidth, WORD nHeight, DWORD nBlockSize, uint32_t nSeed = 1, bool bGreenEntry0 = true);

    static MosBuilder M640(uint32_t nSeed = 1) { return MosBuilder(640, 480, 64, nSeed); }
    static MosBuilder M650(uint32_t nSeed = 2) { return MosBuilder(650, 100, 64, nSeed); }
    static MosBuilder M320(uint32_t nSeed = 3) { return MosBuilder(320, 240, 64, nSeed); }
    static MosBuilder ImeUI();

    DWORD Columns() const;
    DWORD Rows() const;
    DWORD BlockCount() const { return Columns() * Rows(); }
    DWORD BlockWidth(DWORD nBlock) const;
    DWORD BlockHeight(DWORD nBlock) const;
    BYTE Index(DWORD nBlock, DWORD x, DWORD y) const { return aPixels[nBlock][y * BlockWidth(nBlock) + x]; }

    // The file's bytes (overrides applied).
    std::vector<BYTE> Bytes() const;

    WORD nWidth;
    WORD nHeight;
    DWORD nBlockSize;
    std::vector<std::vector<RGBQUAD>> aPalettes; // per block, 256 entries
    std::vector<std::vector<BYTE>> aPixels; // per block, BlockWidth x BlockHeight

    // ---- overrides of the written bytes --------------------------------------------------------
    int nHeaderColumns = -1; // >= 0: the header's column count
    int nHeaderRows = -1; // >= 0: the header's row count
    bool bBlockSizeZero = false; // the header's block size 0
    int nBlockPastEnd = -1; // >= 0: that block's offset points past the pixel data
};
