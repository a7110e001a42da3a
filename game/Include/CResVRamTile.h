// CResVRamTile: one tile of an area's tile layer together with its VRAM state.
//
// It is a tile resource (the tile set's name, its own locator, type 1003, records of 5,120 bytes
// at offset 24 in a loose file) followed by what the layer and the pool keep for it: the pool
// slot holding its drawn copy, the fog key that copy was drawn with, a valid bit, and optionally
// the tile of the same index in a second tile set (the night or rain variant), which it owns.
//
// Threads: the tile set's owner (the area viewport, under its area's lock) changes the VRAM
// state; the resource thread only loads the tile's bytes.
#pragma once

#include "CResTile.h"

class CResVRamTile : public CResTile {
public:
    // bFlags: the VRAM copy is valid.
    static constexpr BYTE VRAM_VALID = 0x02;

    CResVRamTile();
    // Deletes the secondary tile.
    ~CResVRamTile() override;
    CResVRamTile(const CResVRamTile&) = delete;
    CResVRamTile& operator=(const CResVRamTile&) = delete;

    using CRes::SetID;
    // The locator of the tile (bSecondary FALSE) or of its secondary tile. The secondary form on
    // a tile without secondary is an assertion.
    void SetID(DWORD nID, BOOL bSecondary);
    // The tile set's name of the tile or of its secondary tile; the same assertion.
    void SetResRef(const CResRef& name, BOOL bSecondary);

    INT nVRamSlot; // pool slot bound to the tile; -1 none
    BYTE dwVRamKey[4]; // the fog key the VRAM copy was drawn with
    // The form the VRAM copy was drawn in besides its fog key: the stencil tile (-1 none) and the
    // render flags and mode that shape its pixels. A tile index that the tile map uses in several
    // cells is drawn over an overlay in one and plainly in another; a copy in the other form is
    // drawn again, not reused.
    INT nVRamStencil;
    DWORD dwVRamForm;
    CResTile* pSecondary; // the tile of the same index in the second tile set (owned), or null
    BYTE bFlags; // VRAM_VALID; the other bits stay 0
};
