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

    // A MOS picture of nWidth × nHeight pixels in blocks of nBlockSize.
    //   MOSAIC_RAMP:  every block has its own palette, a ramp of one hue that changes from block
    //                 to block (block n: the bits of 1 + n mod 6 pick blue, green and red, which
    //                 run through the ramp's index i, the others through i / 4; palettes are
    //                 stored blue, green, red, 0); the pixel at (x, y) is index
    //                 (x + 2y) × 255 / (width + 2 × height).
    //   MOSAIC_PANEL: a dark panel (PANEL_FILL, index 1) with a light border PANEL_BORDER pixels
    //                 wide (PANEL_BORDER_COLOUR, index 2); every block has the same palette, entry
    //                 0 pure green.
    enum EMosaicStyle { MOSAIC_RAMP, MOSAIC_PANEL };
    static constexpr DWORD PANEL_BORDER = 2;
    static constexpr BYTE PANEL_INDEX_FILL = 1;
    static constexpr BYTE PANEL_INDEX_BORDER = 2;
    static constexpr BYTE PANEL_FILL[3] = { 24, 32, 64 }; // red, green, blue
    static constexpr BYTE PANEL_BORDER_COLOUR[3] = { 200, 208, 232 };
    static BOOL MakeMosaic(DWORD nWidth, DWORD nHeight, DWORD nBlockSize, std::vector<BYTE>& aOut, std::string& sError,
        EMosaicStyle eStyle = MOSAIC_RAMP);

    // The master palette picture: a 24-bit bitmap of 256 × nHeight whose pixel (x, y from the top)
    // has, in rows 0 to 7, blue x, green 16 × y and red 255 − x; in the rows after, hue y mod 8 of
    // eight (red, orange, yellow, green, sky, blue, violet, sand) times x / 255, each round of
    // eight rows darker by 40 / 256 (four rounds, then again).
    static BOOL MakeMasterPalette(std::vector<BYTE>& aOut, std::string& sError, DWORD nHeight = 8);

    // An 8-bit bitmap of nWidth × nHeight pixels: diagonal colour bands with a one-pixel frame.
    static BOOL MakeGradient(DWORD nWidth, DWORD nHeight, std::vector<BYTE>& aOut, std::string& sError);

    // An 8-bit bitmap of nWidth × nHeight pixels whose indexes come from a linear congruential
    // walk started at nSeed (each index is bits 16 to 23 of the next state), over a grey ramp
    // (entry i is grey i).
    static BOOL MakeNoise(DWORD nWidth, DWORD nHeight, DWORD nSeed, std::vector<BYTE>& aOut, std::string& sError);

    // nTiles tiles of TILE_SIZE bytes, back to back: a checkerboard of 8-pixel squares whose two
    // colours change from tile to tile. With bStencil, stencil tiles instead: index 0 inside the
    // disc of radius STENCIL_RADIUS about the tile's centre (pixel centres at distance below the
    // radius), 1 outside, with a grey palette.
    static constexpr LONG STENCIL_RADIUS = 24;
    static BOOL MakeTiles(DWORD nTiles, std::vector<BYTE>& aOut, std::string& sError, BOOL bStencil = FALSE);

    // A compressed sound effect (WAVC around a lossless ACM stream), mono 16-bit at 22,050 Hz:
    //   "chime": 0.6 s, two triangle partials (1,323 and 1,985 Hz) dying away quadratically;
    //   "hum":   1 s, 98 Hz and 294 Hz whose periods divide the length, so it loops seamlessly;
    //   "chirp": 0.4 s, a triangle sweeping from 800 to 2,400 Hz, faded in and out over 10 ms.
    static BOOL MakeEffect(const std::string& sKind, std::vector<BYTE>& aOut, std::string& sError);

    // WAVC bytes around the ACM stream of nSamples 16-bit samples (nChannels interleaved).
    static BOOL MakeWavc(const SHORT* pSamples, DWORD nSamples, WORD nChannels, WORD nRate, std::vector<BYTE>& aOut,
        std::string& sError);

    // One music section from a note list: each note (a key number, 60 = middle C at 261.626 Hz;
    // 0 = a rest) lasts nBeats × nBeatMs milliseconds. Stereo 16-bit at nRate: a triangle melody
    // with a short attack and a decay to half, the same on both channels; written as an ACM
    // stream (the music player's section file).
    struct SNote {
        DWORD nKey;
        DWORD nBeats;
    };
    static BOOL MakeSection(const std::vector<SNote>& aNotes, DWORD nBeatMs, WORD nRate, std::vector<BYTE>& aOut,
        std::string& sError);
};
