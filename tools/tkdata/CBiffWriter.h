// Writes a plain archive ("BIFF", "V1  "): files selected by their index and tile sets selected by
// their 1-based number, as the key file's locators name them.
//
// Layout (little-endian):
//   header, 20 bytes
//     0   4  "BIFF"
//     4   4  "V1  "
//     8   4  number of file entries
//    12   4  number of tile-set entries
//    16   4  offset of the file entries (20: they follow the header)
//   file entries, 16 bytes each, in index order
//     0   4  the file's locator inside the archive (its index; archive bits 0)
//     4   4  offset of the file's bytes
//     8   4  size of the file in bytes
//    12   2  type code
//    14   2  0
//   tile-set entries, 20 bytes each, directly after the file entries
//     0   4  the tile set's locator inside the archive (its number << 14)
//     4   4  offset of the first tile
//     8   4  number of tiles
//    12   4  size of one tile in bytes (tiles are stored back to back)
//    16   2  type code (TIS)
//    18   2  0
//   then the files' bytes in index order, then the tiles of each set in set order, with no
//   padding between them.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CWriteStream;

class CBiffWriter {
public:
    static constexpr DWORD HEADER_SIZE = 20;
    static constexpr DWORD FILE_ENTRY_SIZE = 16;
    static constexpr DWORD TILESET_ENTRY_SIZE = 20;

    // Adds a file of nSize bytes (copied). Its index (0 up) goes to *pnIndex. At most 16384 files
    // (the index has 14 bits).
    BOOL AddFile(WORD nType, const BYTE* pData, DWORD nSize, DWORD* pnIndex, std::string& sError);

    // Adds a tile set of nTiles tiles of nTileSize bytes each (nTiles × nTileSize bytes, copied).
    // Its number (1 up) goes to *pnTileSet. At most 63 sets of at most 16384 tiles.
    BOOL AddTileSet(
        WORD nType, DWORD nTileSize, DWORD nTiles, const BYTE* pData, DWORD* pnTileSet, std::string& sError);

    // Writes the archive into out, which must be empty (offsets count from its start).
    BOOL Write(CWriteStream& out, std::string& sError) const;

    DWORD GetFileCount() const { return static_cast<DWORD>(m_aFiles.size()); }
    DWORD GetTileSetCount() const { return static_cast<DWORD>(m_aTileSets.size()); }

private:
    struct SFile {
        WORD nType;
        std::vector<BYTE> aData;
    };
    struct STileSet {
        WORD nType;
        DWORD nTileSize;
        DWORD nTiles;
        std::vector<BYTE> aData;
    };

    std::vector<SFile> m_aFiles;
    std::vector<STileSet> m_aTileSets;
};
