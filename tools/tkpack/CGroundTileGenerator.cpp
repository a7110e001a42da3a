// The ground of the demo area (see the header).
#include "CGroundTileGenerator.h"

#include <array>

namespace {

const int EDGE = 64;

// A tile in the order it is written out: 256 palette entries of 4 bytes, then 64 × 64 indexes,
// 5,120 bytes together. Both arrays start at 0, so colours not set are black and pixels not set
// are index 0.
struct STile {
    std::array<BYTE, 1024> aPalette {};
    std::array<BYTE, EDGE * EDGE> aPixels {};

    // Takes red, green, blue but stores blue first; the fourth byte stays 0. The casts do not
    // clamp, so components have to lie within 0 to 255.
    void Colour(int n, int r, int g, int b)
    {
        aPalette[static_cast<size_t>(n) * 4 + 0] = static_cast<BYTE>(b);
        aPalette[static_cast<size_t>(n) * 4 + 1] = static_cast<BYTE>(g);
        aPalette[static_cast<size_t>(n) * 4 + 2] = static_cast<BYTE>(r);
    }
    void Set(int x, int y, BYTE v)
    {
        if (x >= 0 && y >= 0 && x < EDGE && y < EDGE) {
            aPixels[static_cast<size_t>(y) * EDGE + x] = v;
        }
    }
    void Fill(BYTE v) { aPixels.fill(v); }
};

// A small linear congruential walk (the same numbers everywhere).
struct SSeed {
    DWORD n;
    DWORD Next()
    {
        // The walk relies on unsigned overflow wrapping at 2^32. The result, 0 to 32,767, leaves
        // out the low 16 bits, which repeat soonest in such a generator.
        n = n * 1103515245u + 12345u;
        return (n >> 16) & 0x7FFF;
    }
};

STile Grass(DWORD nVariant)
{
    STile t;
    t.Colour(0, 0, 255, 0);
    const int nHue = static_cast<int>(nVariant * 5);
    // The remainders bound the drift: variant 3 gets red 67 and green 127, variant 4 falls back to
    // red 52 with green 132.
    t.Colour(1, 52 + nHue % 20, 112 + nHue % 30, 40);
    t.Colour(2, 70 + nHue % 25, 140 + nHue % 20, 52);
    t.Colour(3, 40, 88 + nHue % 16, 30);
    t.Colour(4, 110, 120, 60);
    t.Fill(1);
    SSeed seed { 7919u * (nVariant + 1) };
    for (int n = 0; n < 140; n++) {
        // Each blade takes four draws in separate statements. Their order is part of the result:
        // swapping them, or drawing inside one call's arguments, would change the tiles.
        const int x = static_cast<int>(seed.Next() % EDGE);
        const int y = static_cast<int>(seed.Next() % EDGE);
        const BYTE v = static_cast<BYTE>(2 + seed.Next() % 2);
        // A blade: three pixels leaning by the seed.
        const int nLean = static_cast<int>(seed.Next() % 3) - 1;
        for (int k = 0; k < 3; k++) {
            // Blades wrap to the opposite edge: from x 63 leaning right they run 63, 0, 1. EDGE is
            // added first because % of a negative number is not positive in C++.
            t.Set((x + nLean * k + EDGE) % EDGE, (y - k + EDGE) % EDGE, v);
        }
    }
    // The variant's mark: a few dry stalks in a place of its own.
    for (int k = 0; k < 4; k++) {
        // Variant 5 gets columns 18 to 21 of row 20.
        t.Set(static_cast<int>(4 + (nVariant % 4) * 14 + k), static_cast<int>(6 + (nVariant / 4) * 14), 4);
    }
    return t;
}

STile Paving(DWORD nVariant)
{
    STile t;
    // nVariant counts from PAVING_FIRST, so the start of the walls is moved by the same amount.
    const bool bWall = nVariant >= CGroundTileGenerator::WALL_FIRST - CGroundTileGenerator::PAVING_FIRST;
    const int k = static_cast<int>(nVariant % 8);
    t.Colour(0, 0, 255, 0);
    if (bWall) {
        t.Colour(1, 92 + 3 * k, 84 + 2 * k, 78);
        t.Colour(2, 46, 40, 38);
        t.Colour(3, 150 + 4 * k, 142, 128);
    } else {
        t.Colour(1, 160 + 4 * k, 146 + 2 * k, 120);
        t.Colour(2, 98, 88, 74);
        t.Colour(3, 184, 172, 150);
    }
    t.Fill(1);
    // Slabs of 32 x 16 (floor) or 16 x 16 (wall), the rows offset by the variant.
    const int nSlab = bWall ? 16 : 32;
    for (int y = 0; y < EDGE; y++) {
        // Every second course shifts by half a slab so that the joints are staggered: floor
        // variant 0 has them at x 31 and 63, then at 15 and 47.
        const int nShift = ((y / 16) % 2) * (nSlab / 2) + k * 3;
        for (int x = 0; x < EDGE; x++) {
            if (y % 16 == 15 || (x + nShift) % nSlab == nSlab - 1) {
                t.Set(x, y, 2);
            } else if (bWall && y % 16 == 0) {
                t.Set(x, y, 3);
            } else if (!bWall && (x * 5 + y * 3 + k * 11) % 61 == 0) {
                t.Set(x, y, 3);
            }
        }
    }
    return t;
}

// Digits of 3 x 5 cells, rows top first, bit 2 the left column.
const BYTE DIGITS[10][5] = {
    { 7, 5, 5, 5, 7 }, { 2, 6, 2, 2, 7 }, { 7, 1, 7, 4, 7 }, { 7, 1, 7, 1, 7 }, { 5, 5, 7, 1, 1 },
    { 7, 4, 7, 1, 7 }, { 7, 4, 7, 5, 7 }, { 7, 1, 2, 2, 2 }, { 7, 5, 7, 5, 7 }, { 7, 5, 7, 1, 7 },
};

// nDigit indexes DIGITS without a check, so it has to be 0 to 9. Each set bit becomes a 4 × 4
// square: a row value of 2 lights only the middle column, x0 + 4 to x0 + 7.
void Digit(STile& t, int nDigit, int x0, int y0, BYTE v)
{
    const int S = 4;
    for (int row = 0; row < 5; row++) {
        for (int col = 0; col < 3; col++) {
            if ((DIGITS[nDigit][row] >> (2 - col)) & 1) {
                for (int dy = 0; dy < S; dy++) {
                    for (int dx = 0; dx < S; dx++) {
                        t.Set(x0 + col * S + dx, y0 + row * S + dy, v);
                    }
                }
            }
        }
    }
}

STile Stone(DWORD nNumber)
{
    STile t;
    t.Colour(0, 0, 255, 0);
    t.Colour(1, 128 + static_cast<int>(nNumber % 8) * 4, 124, 116 + static_cast<int>(nNumber % 5) * 4);
    t.Colour(2, 70, 66, 62);
    t.Colour(3, 250, 236, 190);
    t.Colour(4, 40, 30, 20);
    t.Fill(1);
    for (int y = 0; y < EDGE; y++) {
        for (int x = 0; x < EDGE; x++) {
            if (x % 16 == 0 || y % 16 == 0) {
                t.Set(x, y, 2);
            }
        }
    }
    // Two digits, 12 x 20 each with a dark plate behind them.
    for (int y = 18; y < 46; y++) {
        for (int x = 14; x < 50; x++) {
            t.Set(x, y, 4);
        }
    }
    // Only the last two decimal digits show: 7 appears as 07, 123 as 23.
    Digit(t, static_cast<int>(nNumber / 10 % 10), 18, 22, 3);
    Digit(t, static_cast<int>(nNumber % 10), 34, 22, 3);
    return t;
}

// Writes index 0 for water and 1 elsewhere: n from 0 to 3 fills a half, 4 to 7 a quarter. For n =
// 5 pixel (10, 50) is 0 and (40, 50) is 1.
STile Stencil(DWORD n)
{
    STile t;
    for (int i = 1; i < 256; i++) {
        t.Colour(i, 200, 200, 200);
    }
    for (int y = 0; y < EDGE; y++) {
        for (int x = 0; x < EDGE; x++) {
            const bool bRight = x >= EDGE / 2;
            const bool bBottom = y >= EDGE / 2;
            bool bWater = false;
            switch (n) {
            case 0: bWater = bBottom; break;
            case 1: bWater = !bBottom; break;
            case 2: bWater = bRight; break;
            case 3: bWater = !bRight; break;
            case 4: bWater = bRight && bBottom; break;
            case 5: bWater = !bRight && bBottom; break;
            case 6: bWater = bRight && !bBottom; break;
            default: bWater = !bRight && !bBottom; break;
            }
            t.Set(x, y, bWater ? 0 : 1);
        }
    }
    return t;
}

// Half of a closed door: planks of 8 pixels with dark joints, a stone jamb on both sides, the
// frame's lintel on the upper half and an iron band across the middle of each half.
STile Door(DWORD nHalf)
{
    STile t;
    t.Colour(0, 0, 255, 0);
    t.Colour(1, 120, 78, 40);
    t.Colour(2, 62, 38, 18);
    t.Colour(3, 70, 70, 76);
    t.Colour(4, 104, 96, 88);
    t.Fill(1);
    for (int y = 0; y < EDGE; y++) {
        for (int x = 0; x < EDGE; x++) {
            // The order of the tests decides what covers what: jambs and lintel win over
            // everything, and the joints, at x 13, 21 and so on to 53, cut through the iron band.
            if (x < 6 || x >= EDGE - 6 || (nHalf == 0 && y < 6)) {
                t.Set(x, y, 4);
            } else if ((x - 6) % 8 == 7) {
                t.Set(x, y, 2);
            } else if (y >= 28 && y < 34) {
                t.Set(x, y, 3);
            }
        }
    }
    return t;
}

STile Water(DWORD nFrame)
{
    STile t;
    t.Colour(0, 0, 255, 0);
    t.Colour(1, 30, 70, 150);
    t.Colour(2, 60, 110, 190);
    t.Colour(3, 150, 190, 230);
    t.Fill(1);
    for (int y = 0; y < EDGE; y++) {
        for (int x = 0; x < EDGE; x++) {
            // Ripples along a diagonal that move 16 pixels a frame (a whole cycle in 4 frames).
            const int d = (x + 2 * y + 16 * static_cast<int>(nFrame)) % 64;
            if (d < 3) {
                t.Set(x, y, 3);
            } else if (d < 10 || (d > 30 && d < 34)) {
                t.Set(x, y, 2);
            }
        }
    }
    return t;
}

// 45 % and a blue cast, for the night tile set.
void Darken(STile& t)
{
    // Starts at 1 so that entry 0 stays as it is. A paving colour of red 160, green 146, blue 120
    // becomes 64, 65, 78; blue reaches 152 at most, so no byte overflows.
    for (size_t i = 1; i < 256; i++) {
        BYTE* p = &t.aPalette[i * 4];
        p[0] = static_cast<BYTE>(p[0] * 55 / 100 + 12); // blue
        p[1] = static_cast<BYTE>(p[1] * 45 / 100);
        p[2] = static_cast<BYTE>(p[2] * 40 / 100);
    }
}

void Append(const STile& t, std::vector<BYTE>& aOut)
{
    aOut.insert(aOut.end(), t.aPalette.begin(), t.aPalette.end());
    aOut.insert(aOut.end(), t.aPixels.begin(), t.aPixels.end());
}

} // namespace

// Paints the tiles in index order and appends each one to aOut, which is emptied first: an unknown
// kind leaves it empty and nTiles unchanged.
BOOL CGroundTileGenerator::Make(const std::string& sKind, std::vector<BYTE>& aOut, DWORD& nTiles, std::string& sError)
{
    aOut.clear();
    if (sKind == "water") {
        for (DWORD n = 0; n < WATER_FRAMES; n++) {
            Append(Water(n), aOut);
        }
        nTiles = WATER_FRAMES;
        return TRUE;
    }
    if (sKind != "ground" && sKind != "groundNight") {
        sError = "a ground tile set's kind is \"ground\", \"groundNight\" or \"water\"";
        return FALSE;
    }
    for (DWORD n = 0; n < GROUND_TILES; n++) {
        STile t;
        // Each test relies on the one before, so the ranges have to follow one another in this
        // order. The painters get a number relative to the start of their own range.
        if (n < PAVING_FIRST) {
            t = Grass(n - GRASS_FIRST);
        } else if (n < STONE_FIRST) {
            t = Paving(n - PAVING_FIRST);
        } else if (n < STENCIL_FIRST) {
            t = Stone(n - STONE_FIRST);
        } else if (n < DOOR_FIRST) {
            t = Stencil(n - STENCIL_FIRST);
        } else {
            t = Door(n - DOOR_FIRST);
        }
        // Stencil tiles carry a mask rather than a picture, so their palette is the same by day
        // and night.
        if (sKind == "groundNight" && (n < STENCIL_FIRST || n >= DOOR_FIRST)) {
            Darken(t);
        }
        Append(t, aOut);
    }
    nTiles = GROUND_TILES;
    return TRUE;
}
