// Writes the tiles of a tile set: either as a loose TIS file or as the tile bytes that an archive's
// tile set holds (CBiffWriter::AddTileSet).
//
// A tile is 5120 bytes: a 1024-byte palette (256 entries of blue, green, red, 0) followed by
// 64 × 64 pixel indexes, top row first.
//
// Loose TIS file (little-endian):
//   header, 24 bytes
//     0   4  "TIS "
//     4   4  "V1  "
//     8   4  number of tiles
//    12   4  size of one tile (5120)
//    16   4  offset of the first tile (24)
//    20   4  edge of a tile in pixels (64)
//   then the tiles, back to back.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CTisWriter {
public:
    static constexpr DWORD HEADER_SIZE = 24;
    static constexpr DWORD TILE_EDGE = 64;
    static constexpr DWORD PALETTE_SIZE = 1024;
    static constexpr DWORD TILE_SIZE = PALETTE_SIZE + TILE_EDGE * TILE_EDGE;
    static constexpr DWORD MAX_TILES = 16384;

    // Adds a tile: its palette as stored (1024 bytes) and 4096 pixels. Its number (0 up) goes to
    // *pnTile.
    BOOL AddTile(const BYTE* pPalette1024, const BYTE* pPixels4096, DWORD* pnTile, std::string& sError);

    DWORD GetTileCount() const { return static_cast<DWORD>(m_aTiles.size() / TILE_SIZE); }

    // The tiles back to back (GetTileCount × TILE_SIZE bytes): the data of an archive tile set.
    const std::vector<BYTE>& GetTiles() const { return m_aTiles; }

    // Appends the loose TIS file to out, which must be empty.
    BOOL Write(CWriteStream& out, std::string& sError) const;

private:
    std::vector<BYTE> m_aTiles;
};
