// BmpBuilder: Windows bitmap (BMP) files for the video tests, built on the tkdata bitmap writer.
//
// A spec holds the picture as the tests think of it: the depth, the size, the colour table (red,
// green, blue triples: 16 entries at 4 bits, 256 at 8) and the pixels, top row first (one index
// per pixel at 4 and 8 bits, red, green, blue triples at 24). Bytes() writes it; a colour count
// other than the writer's own (16 or 256; 0 for 24 bits) is patched into the information header.
//
// Seeded makers:
//   Seeded4 / Seeded8   random indexes over a random colour table; at 8 bits entry 5 is pure
//                       green and entry 6 black, and both occur among the pixels
//   Seeded24            random colours with pure green, black, (0,128,0), (200,100,0) and
//                       (200,200,200) pixels sprinkled in (about one pixel in three)
//   Solid24             one colour everywhere
#pragma once

#include <cstdint>
#include <vector>

#include "PlTypes.h"

struct BmpSpec {
    int nBits = 8;
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> aPalette; // red, green, blue triples
    std::vector<uint8_t> aPixels; // top row first
    int64_t nColorsUsed = -1; // -1: as the writer sets it

    std::vector<BYTE> Bytes() const;

    // The index of pixel (x, y) (4 and 8 bits) and the colour as RGB() (24 bits).
    uint8_t Index(int x, int y) const { return aPixels[size_t(y) * size_t(nWidth) + size_t(x)]; }
    uint32_t Colour(int x, int y) const;
    void SetColour(int x, int y, uint8_t r, uint8_t g, uint8_t b);

    static BmpSpec Seeded4(int nWidth, int nHeight, uint32_t nSeed);
    static BmpSpec Seeded8(int nWidth, int nHeight, uint32_t nSeed);
    static BmpSpec Seeded24(int nWidth, int nHeight, uint32_t nSeed);
    static BmpSpec Solid24(int nWidth, int nHeight, uint8_t r, uint8_t g, uint8_t b);
};
