// COmnVRamPool: slots of VRAM tile surfaces lent to the tiles of the visible area.
#include "COmnVRamPool.h"

#include "COmnTileSet.h"
#include "CResVRamTile.h"
#include "CTessel.h"
#include "CVidOmn.h"

// Lends a fixed number of VRAM slots to tiles and keeps both sides of each loan in step: the slot
// records the owning set, tile index and usage count, and the tile records its slot number. Init
// must succeed before a slot can be lent. After that tile sets take slots through AllocSlot, count
// further users in the slot entry themselves, and give it back through FreeSlot. The surfaces
// belong to the video mode; the pool only points at them.
COmnVRamPool::COmnVRamPool()
    : nSlots(0)
    , pSurfaces(nullptr)
    , pSlots(nullptr)
{
}

COmnVRamPool::~COmnVRamPool()
{
    Destroy();
}

// All checks come before any change, so FALSE leaves an earlier setup as it was.
BOOL COmnVRamPool::Init(CVidMode* pVidMode)
{
    if (pVidMode == nullptr || pVidMode->VRamTilesDisabled() != 0) {
        return FALSE;
    }
    const INT nCount = pVidMode->GetNumVRamSurfaces();
    if (nCount <= 0) {
        return FALSE;
    }
    LPDIRECTDRAWSURFACE* pTable = nullptr;
    // With 3D acceleration pTable stays null, and the slots merely number textures.
    const BOOL b3d = g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
    if (!b3d) {
        if (pVidMode->GetModeType() != 0) {
            return FALSE;
        }
        // The cast is valid only for mode type 0, tested just above.
        pTable = static_cast<CVidOmn*>(pVidMode)->m_pVRamSurfaces;
        if (pTable == nullptr) {
            return FALSE;
        }
    }
    // A second Init (the display changed) lets every tile go before the new table is taken.
    ClearSlots();
    delete[] pSlots;
    pSurfaces = pTable;
    nSlots = nCount;
    pSlots = new SSlot[static_cast<size_t>(nCount)];
    for (INT i = 0; i < nSlots; i++) {
        pSlots[i] = { -1, 0, nullptr };
    }
    return TRUE;
}

// Takes the lowest free slot with a usage count of 1. It does not check whether the tile already
// holds one; AcquireVRam does that first.
INT COmnVRamPool::AllocSlot(COmnTileSet* pSet, INT nTile)
{
    if (pSet == nullptr) {
        return -1;
    }
    CResVRamTile* pTile = pSet->GetTile(nTile);
    if (pTile == nullptr) {
        return -1;
    }
    for (INT i = 0; i < nSlots; i++) {
        if (pSlots[i].nTile == -1) {
            pSlots[i] = { nTile, 1, pSet };
            pTile->nVRamSlot = i;
            return i;
        }
    }
    return -1;
}

BOOL COmnVRamPool::FreeSlot(INT nSlot)
{
    if (nSlot < 0 || nSlot >= nSlots) {
        return FALSE;
    }
    SSlot& slot = pSlots[nSlot];
    if (slot.pOwner != nullptr) {
        CResVRamTile* pTile = slot.pOwner->GetTile(slot.nTile);
        // The tile is reset only if it still names this slot, so a loan made elsewhere is not
        // broken.
        if (pTile != nullptr && pTile->nVRamSlot == nSlot) {
            pTile->nVRamSlot = -1;
        }
    }
    slot = { -1, 0, nullptr };
    return TRUE;
}

// Owners are reached through their set pointers, so a tile set must give up its slots before it is
// deleted, as its Free does.
void COmnVRamPool::ClearSlots()
{
    for (INT i = 0; i < nSlots; i++) {
        FreeSlot(i);
    }
}

void COmnVRamPool::InvalidateAll()
{
    for (INT i = 0; i < nSlots; i++) {
        const SSlot& slot = pSlots[i];
        if (slot.pOwner == nullptr) {
            continue;
        }
        CResVRamTile* pTile = slot.pOwner->GetTile(slot.nTile);
        if (pTile != nullptr) {
            pTile->bFlags &= static_cast<BYTE>(~CResVRamTile::VRAM_VALID);
        }
    }
}

// Tiles forget their slots before the table goes. It can be called repeatedly.
BOOL COmnVRamPool::Destroy()
{
    ClearSlots();
    delete[] pSlots;
    pSlots = nullptr;
    pSurfaces = nullptr;
    nSlots = 0;
    return TRUE;
}

// Null with 3D acceleration too, where no surface table exists.
LPDIRECTDRAWSURFACE COmnVRamPool::GetSurface(INT nSlot) const
{
    if (pSurfaces == nullptr || nSlot < 0 || nSlot >= nSlots) {
        return nullptr;
    }
    return pSurfaces[nSlot];
}

const COmnVRamPool::SSlot* COmnVRamPool::GetSlot(INT nSlot) const
{
    if (nSlot < 0 || nSlot >= nSlots) {
        return nullptr;
    }
    return &pSlots[nSlot];
}
