// The movie player's video decoders, as the player's record loop calls them.
//
// The player owns the two frame buffers and swaps them itself (a video record's flag bit 0)
// before it calls a decoder; a decoder writes only into the current buffer and reads from both.
// Every decoder checks its data, map and motions against the sizes given here and answers
// MVE_VIDEO_OK or MVE_VIDEO_INVALID (the player's -8, "Invalid movie file"); on a refusal it logs
// one line naming the opcode, the record's byte offset in the file and the reason.
#pragma once

#include <cstddef>

#include "PlTypes.h"

enum {
    MVE_VIDEO_OK = 0,
    MVE_VIDEO_INVALID = -8,
};

// The frame buffers and the conversion of true-colour words, filled by the player when it
// creates the video buffers (opcode 5); MvePrepareVideo then builds the derived tables.
struct MVE_VIDEO_FRAME {
    BYTE* pCurrent = nullptr;    // decoded into
    BYTE* pPrevious = nullptr;   // the other buffer: the last shown frame after a swap
    size_t nBufferBytes = 0;     // bytes in each buffer (pitch × rows)
    int nPitch = 0;              // bytes per buffer row: 8 × blocks wide, × 2 for true colour
    int nRows = 0;               // rows in each buffer (half the frame under half-height decoding)
    int nBlocksWide = 0;         // frame width in 8-pixel blocks
    int nBlocksHigh = 0;         // frame height in 8-row blocks, per field
    int nFields = 1;             // the video-buffer count (interleaved fields, opcodes 6 and 16)
    BOOL bTrueColor = FALSE;     // 16-bit pixels
    BOOL bHalfHeight = FALSE;    // rows 0, 2, 4 and 6 of each block are stored (8-bit movies)

    // True colour: a 5-5-5 component c lands on the screen as ((c << shift) or (c >> -shift))
    // masked by the screen's mask for that component. Set by MveSetColorMasks.
    WORD wRedMask = 0, wGreenMask = 0, wBlueMask = 0;
    int nRedShift = 0, nGreenShift = 0, nBlueShift = 0;

    // Built by MvePrepareVideo from the pitch: entry i is i × pitch for i below 128 and
    // (i − 256) × pitch otherwise.
    long aRowOffset[256] = {};
};

// A video record's area, in 8×8 blocks.
struct MVE_VIDEO_AREA {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Sets the true-colour conversion from the screen's three 16-bit component masks.
void MveSetColorMasks(MVE_VIDEO_FRAME* pFrame, DWORD dwRed, DWORD dwGreen, DWORD dwBlue);

// Builds the tables that depend on the buffers' geometry (the row-offset table); called after
// every change of the buffers.
void MvePrepareVideo(MVE_VIDEO_FRAME* pFrame);

// Opcode 17: the block coder. pMap/nMap is the decoding map in force (4 bits per block);
// pData/nData the coded data after the record's 14-byte header (for true colour it starts with
// the second stream's offset word).
int MveDecodeBlocks(const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, const BYTE* pMap,
    size_t nMap, const BYTE* pData, size_t nData, DWORD dwRecordOffset);

// Opcode 6: one 16-bit word per block of the area (for each field in turn), then raw pixels.
int MveDecodeWords(const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, const BYTE* pData,
    size_t nData, DWORD dwRecordOffset);

// Opcode 16: the words come from the decoding map in force (pMap/nMap, 16 bits per coded
// block), which blocks carry a word from the skip map (pSkip/nSkip); pData holds the raw pixels.
int MveDecodeSkipped(const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, const BYTE* pSkip,
    size_t nSkip, const BYTE* pMap, size_t nMap, const BYTE* pData, size_t nData,
    DWORD dwRecordOffset);
