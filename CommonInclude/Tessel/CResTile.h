// CResTile: one 64 x 64 tile of a tile set (type 1003, "TIS").
//
// A tile is a 5,120-byte record: a 1,024-byte palette (256 colours of blue, green, red and an
// unused byte) followed by 64 x 64 pixel bytes, top row first. A tile set is one resource of
// such records: in an archive each tile is its own record of a tile-set entry; as a loose file
// it is NAME.TIS with a 24-byte header followed by the tiles. The area code makes the tile
// objects itself (they have no key entry): it sets m_resRef to the tile set's name and gives each
// tile its locator with CRes::SetID. The resource manager then reads tile n (the low 14 bits of
// the locator) of the loose file at 24 + n x 5,120.
//
// Demand parses the bytes (the palette and pixel pointers point into them); the last Release
// forgets the pointers. A record shorter than a whole tile does not parse: Demand answers null
// and one line is logged. The parse and its clearing run under m_critSect.
#pragma once

#include "CRes.h"
#include "CResRef.h"

class CResTile : public CRes {
public:
    // The record layout of a tile set stored as a loose file.
    static constexpr int TILE_RECORD_SIZE = 5120;
    static constexpr int TILE_FILE_HEADER_SIZE = 24;
    static constexpr WORD TILE_RES_TYPE = 1003;
    static constexpr int TILE_PALETTE_SIZE = 1024;
    static constexpr int TILE_EDGE = 64;

    CResTile();
    explicit CResTile(DWORD nID);
    ~CResTile() override;

    // 5,120: each tile is one record of its tile set.
    int GetFixedSize() override;
    // 24: the loose file's records follow its header.
    int GetFixedOffset() override;
    // The tile set's name (m_resRef), with or without a key entry.
    CResRef GetResRef() const override;
    // 1003.
    WORD GetType() const override;

    // CRes::Demand, then the parse unless the tile is parsed and already demanded; the bytes when
    // parsed, else null. Balance with Release either way.
    void* Demand();
    // CRes::Release; the last one clears the parse.
    LONG Release();

    // The palette (1,024 bytes) and the pixels (4,096 bytes) while parsed, else null.
    BYTE* GetPalette() const { return m_bParsed ? m_pPalette : nullptr; }
    BYTE* GetPixels() const { return m_bParsed ? m_pPixels : nullptr; }
    // 64: the edge of a tile in pixels.
    static int GetTileSize() { return TILE_EDGE; }

    BYTE* m_pPalette;
    BYTE* m_pPixels;
    CResRef m_resRef; // the tile set's name
    BOOL m_bParsed;

private:
    // Forgets the pointers a parse set.
    void ForgetParse();
    // Points the palette and pixels into pData; FALSE (one line logged) when the record is
    // shorter than a tile.
    BOOL Parse(BYTE* pData);
};
