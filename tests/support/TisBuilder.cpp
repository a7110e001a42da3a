/*
 * Makes tiles in memory and turns a list of them into the bytes of a tile-set file. The static
 * makers fill a tile's palette and pixels, Add copies a tile to the end of the list, and File
 * feeds the list to a new writer in that order, so a tile's number is its place among the Add
 * calls. File leaves the list as it was and can be called again after more tiles are added.
 */
#include "TisBuilder.h"

#include <random>
#include <string>

#include "CTisWriter.h"
#include "stream/CWriteStream.h"

COLORREF TisTile::Color(int n) const
{
    // Entry n starts at byte 4n, so entry 7 has blue at 28 and red at 30. The index is not
    // checked: n must be 0 to 255.
    const BYTE* e = &aPalette[static_cast<size_t>(n) * 4];
    return RGB(e[2], e[1], e[0]);
}

void TisTile::SetColor(int n, COLORREF rgb)
{
    BYTE* e = &aPalette[static_cast<size_t>(n) * 4];
    e[0] = GetBValue(rgb);
    e[1] = GetGValue(rgb);
    e[2] = GetRValue(rgb);
    e[3] = 0;
}

TisBuilder& TisBuilder::Add(const TisTile& tile)
{
    m_aTiles.push_back(tile);
    return *this;
}

std::vector<BYTE> TisBuilder::File() const
{
    CTisWriter writer;
    std::string sError;
    for (const TisTile& tile : m_aTiles) {
        DWORD nTile = 0;
        // A refused tile gives up the whole file. The text in sError is dropped, so the caller
        // sees just an empty vector.
        if (!writer.AddTile(tile.aPalette.data(), tile.aPixels.data(), &nTile, sError)) {
            return {};
        }
    }
    CWriteStream out;
    if (!writer.Write(out, sError)) {
        return {};
    }
    return out.Buffer();
}

TisTile TisBuilder::Seeded(uint32_t nSeed)
{
    // One generator feeds the palette and then the pixels, so a draw added or removed before the
    // pixel loop changes the pixels too.
    std::mt19937 rng(nSeed);
    TisTile tile;
    for (int n = 0; n < 256; n++) {
        tile.SetColor(n, rng() & 0xFFFFFF);
    }
    tile.SetColor(0, RGB(0, 255, 0));
    for (int n = 6; n <= 8; n++) {
        tile.SetColor(n, RGB(rng() % 33, rng() % 33, rng() % 33));
    }
    for (BYTE& b : tile.aPixels) {
        b = static_cast<BYTE>(rng());
    }
    return tile;
}

TisTile TisBuilder::Solid(COLORREF rgb)
{
    TisTile tile;
    for (int n = 1; n < 256; n++) {
        tile.SetColor(n, rgb);
    }
    tile.SetColor(0, RGB(0, 255, 0));
    for (BYTE& b : tile.aPixels) {
        b = 1;
    }
    return tile;
}

TisTile TisBuilder::Stencil(EStencil eKind)
{
    TisTile tile = Seeded(99);
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            BYTE v = 0;
            switch (eKind) {
            case STENCIL_ALL_ZERO:
                v = 0;
                break;
            case STENCIL_NO_ZERO:
                // The sum is at most 63 + 3 * 63 = 252, so the values run from 1 to 253.
                v = static_cast<BYTE>(1 + (x + 3 * y) % 255);
                break;
            case STENCIL_LEFT_ZERO:
                // The added 1 keeps row 0 from being 0, where x * y is 0; x = 32, y = 8 gives 1 +
                // 256 % 255 = 2.
                v = x < 32 ? 0 : static_cast<BYTE>(1 + (x * y) % 255);
                break;
            }
            tile.aPixels[static_cast<size_t>(y) * 64 + x] = v;
        }
    }
    return tile;
}
