// TisBuilder: loose tile-set files (NAME.TIS) made by code, through the data-set writer.
//
//     TisBuilder tis;
//     tis.Add(TisBuilder::Seeded(7));             // tile 0
//     tis.Add(TisBuilder::Solid(0xFFFFFF));       // tile 1
//     ServeFile("DMTILE.TIS", tis.File());
//
// Palette entries are stored blue, green, red, 0. Seeded tiles have pure green at entry 0 and
// near-black colours (every channel at most 32) at entries 6 to 8; their pixels use every index.
#pragma once

#include <cstdint>
#include <vector>

#include "PlTypes.h"

struct TisTile {
    std::vector<BYTE> aPalette = std::vector<BYTE>(1024); // 256 entries of B, G, R, 0
    std::vector<BYTE> aPixels = std::vector<BYTE>(4096); // 64 x 64 indexes, top row first

    // Entry n of the palette as a COLORREF.
    COLORREF Color(int n) const;
    void SetColor(int n, COLORREF rgb);
};

class TisBuilder {
public:
    enum EStencil {
        STENCIL_ALL_ZERO, // every byte 0
        STENCIL_NO_ZERO, // no byte 0
        STENCIL_LEFT_ZERO, // 0 only in columns 0-31
    };

    TisBuilder& Add(const TisTile& tile);
    DWORD GetTileCount() const { return static_cast<DWORD>(m_aTiles.size()); }
    const TisTile& Tile(DWORD n) const { return m_aTiles[n]; }
    // The loose TIS file of the tiles added.
    std::vector<BYTE> File() const;

    // Seeded palette (entry 0 pure green, 6-8 near-black) and seeded pixels.
    static TisTile Seeded(uint32_t nSeed);
    // Every pixel index 1, entry 1 (and every entry but 0, which is pure green) the colour.
    static TisTile Solid(COLORREF rgb);
    // A stencil tile: its pixels as the kind says (the palette is a seeded one).
    static TisTile Stencil(EStencil eKind);

private:
    std::vector<TisTile> m_aTiles;
};
