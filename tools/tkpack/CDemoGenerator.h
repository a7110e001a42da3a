// Resources drawn or sounded by code for the demo data set: small, made with integer arithmetic
// only, so that the same parameters give the same bytes on every machine.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CDemoGenerator {
public:
    static constexpr DWORD TILE_EDGE = 64;
    // One tile of a tile set: a 256-colour palette (blue, green, red, 0) and 64 × 64 indexes.
    static constexpr DWORD TILE_SIZE = 1024 + TILE_EDGE * TILE_EDGE;

    // A mono wave of nMs milliseconds with nBits (8 or 16) bits per sample: a triangle tone of nHz
    // at nRate samples per second, faded in and out over 10 ms (8-bit samples are unsigned,
    // centred on 128).
    static BOOL MakeTone(
        DWORD nHz, DWORD nMs, DWORD nRate, std::vector<BYTE>& aOut, std::string& sError, WORD nBits = 16);

    // A MOS picture of nWidth × nHeight pixels in blocks of nBlockSize: every block has its own
    // palette, a ramp of one hue that changes from block to block; the pixels run diagonally
    // through the ramp.
    static BOOL MakeMosaic(DWORD nWidth, DWORD nHeight, DWORD nBlockSize, std::vector<BYTE>& aOut, std::string& sError);

    // The master palette picture: a 24-bit bitmap of 256 × 8 whose pixel (x, y from the top) has
    // blue x, green 16 × y and red 255 − x.
    static BOOL MakeMasterPalette(std::vector<BYTE>& aOut, std::string& sError);

    // An 8-bit bitmap of nWidth × nHeight pixels: diagonal colour bands with a one-pixel frame.
    static BOOL MakeGradient(DWORD nWidth, DWORD nHeight, std::vector<BYTE>& aOut, std::string& sError);

    // nTiles tiles of TILE_SIZE bytes, back to back: a checkerboard of 8-pixel squares whose two
    // colours change from tile to tile.
    static BOOL MakeTiles(DWORD nTiles, std::vector<BYTE>& aOut, std::string& sError);
};
