// The master palette picture MPAL256 made by code: a 24-bit bitmap of 256 × 8 pixels (or as many
// rows as asked) whose pixel at column x and row y (counted from the top) has blue x, green 16 × y
// and red 255 − x in rows 0 to 7; the rows after ramp from black to hue y mod 8 of eight (red,
// orange, yellow, green, sky, blue, violet, sand), a shade of 40 / 256 darker each round of eight
// rows (four rounds, then again).
#pragma once

#include "PlTypes.h"

#include <vector>

class CPalette256Fixture {
public:
    static constexpr DWORD WIDTH = 256;
    static constexpr DWORD HEIGHT = 8;

    // The colour of pixel (x, y from the top) as blue, green, red.
    static void PixelColour(DWORD x, DWORD y, BYTE& nBlue, BYTE& nGreen, BYTE& nRed);

    // The whole BMP file, nHeight rows.
    static std::vector<BYTE> MakeBitmap(DWORD nHeight = HEIGHT);
};
