// TEMPORARY (merge: replaced by Tiles, whose COmnTileSet.h and CResVRamTile.h take this file's
// place): the least of one tile layer of the area viewport that the viewport's WED attachment,
// pool hand-over and precaching need: the tiles of a tile set (optionally paired with the tiles of
// a second one), the pool pointer and the tint. No VRAM slots, no drawing.
#pragma once

#include "CResRef.h"
#include "CResTile.h"
#include "PlTypes.h"

class COmnVRamPool;

// A tile with its secondary tile (owned).
class CResVRamTile : public CResTile {
public:
    CResVRamTile() = default;
    ~CResVRamTile() override { delete pSecondary; }
    CResTile* pSecondary = nullptr;
};

class COmnTileSet {
public:
    explicit COmnTileSet(COmnVRamPool* pPool)
        : pVRamPool(pPool)
    {
    }
    ~COmnTileSet() { FreeTiles(); }
    COmnTileSet(const COmnTileSet&) = delete;
    COmnTileSet& operator=(const COmnTileSet&) = delete;

    // Builds one tile per tile of the first tile set (locator2 0) or of the second (each then
    // paired with the second set's tile). FALSE and empty for a count below 1.
    BOOL Load(DWORD nLocator, const CResRef& name, DWORD nLocator2, const CResRef& name2);
    // Deletes every tile.
    void FreeTiles();
    // Clears the valid bit of every tile (nothing here: no VRAM copies).
    void InvalidateVRam() {}

    DWORD rgbTint = 0xFFFFFF;
    COmnVRamPool* pVRamPool;
    CResVRamTile** pTiles = nullptr;
    INT nTiles = 0;
};
