// COmnVRamPool: the game's pool of 64 x 64 VRAM tile surfaces, lent one per tile to the tile
// layers of the visible area.
//
// The surfaces are the display mode's (CVidOmn::m_pVRamSurfaces; not owned). A slot holds one
// tile of one layer: slot s holds tile t of set S exactly when tile t's nVRamSlot is s; a free
// slot is {-1, 0, null}. There is no eviction: a tile that finds the pool full is drawn through
// the mode's scratch surface until a slot is freed. Slots are freed by the last ReleaseVRam of
// their tile, by a layer's FreeTiles, by ClearSlots and by Destroy.
//
// Built with the game object. Init runs when a game starts and after a display change (under
// the world lock when the world screen activates), Destroy when the game ends.
//
// Threads: the main thread inside an area's render (which holds that area's lock), and the
// thread that initialises or destroys it while no area draws through it.
#pragma once

#include "PlTypes.h"
#include "dx/DDraw.h"

class CVidMode;
class COmnTileSet;

class COmnVRamPool {
public:
    struct SSlot {
        INT nTile; // tile index within its owner; -1 free
        INT nUsage; // use count
        COmnTileSet* pOwner; // the layer the tile belongs to
    };

    // No surfaces, no slots.
    COmnVRamPool();
    // Destroy.
    ~COmnVRamPool();
    COmnVRamPool(const COmnVRamPool&) = delete;
    COmnVRamPool& operator=(const COmnVRamPool&) = delete;

    // Takes the mode's VRAM tile surfaces and makes every slot free. FALSE, with the pool
    // unchanged, for a null mode, a mode that lends no VRAM tiles, a surface count of 0 or less,
    // or (2D path) no surface table.
    BOOL Init(CVidMode* pVidMode);
    // The lowest free slot becomes {nTile, 1, pSet} and tile nTile of pSet is bound to it; its
    // index, or -1 for a null set, a missing tile or a full pool.
    INT AllocSlot(COmnTileSet* pSet, INT nTile);
    // Unbinds the slot's tile and frees the slot; FALSE for an index out of range.
    BOOL FreeSlot(INT nSlot);
    // Frees every slot.
    void ClearSlots();
    // Clears the valid bit of every bound tile, so that each is drawn again on its next frame.
    void InvalidateAll();
    // ClearSlots, then no slots and no surfaces. TRUE.
    BOOL Destroy();

    // The surface of slot nSlot, or null.
    LPDIRECTDRAWSURFACE GetSurface(INT nSlot) const;
    // The slot record, or null for an index out of range.
    const SSlot* GetSlot(INT nSlot) const;

    INT nSlots; // number of slots (the mode's VRAM tile surface count)
    LPDIRECTDRAWSURFACE* pSurfaces; // the mode's surfaces, one per slot (not owned)
    SSlot* pSlots; // nSlots slots
};
