// CResTile: one 64 x 64 tile of a tile set (type 1003, "TIS").
//
// A tile set is one resource of fixed-size records: in an archive each tile is its own record of
// a tile-set entry; as a loose file it is NAME.TIS with a 24-byte header followed by 5,120-byte
// tiles. The area code makes the tile objects itself (they have no key entry): it sets m_resRef
// to the tile set's name and gives each tile its locator with CRes::SetID. The resource manager
// then reads tile n (the low 14 bits of the locator) of the loose file at 24 + n x 5,120.
//
// For now the tile's palette and pixel access come with the image kinds.
#pragma once

#include "CRes.h"
#include "CResRef.h"

class CResTile : public CRes {
public:
    // The record layout of a tile set stored as a loose file.
    static constexpr int TILE_RECORD_SIZE = 5120;
    static constexpr int TILE_FILE_HEADER_SIZE = 24;
    static constexpr WORD TILE_RES_TYPE = 1003;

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

    CResRef m_resRef; // the tile set's name
};
