// CResVRamTile: a tile with its VRAM slot, fog key and secondary tile.
#include "CResVRamTile.h"

#include "TsAssert.h"

CResVRamTile::CResVRamTile()
    : nVRamSlot(-1)
    , dwVRamKey { 0, 0, 0, 0 }
    , nVRamStencil(-1)
    , dwVRamForm(0)
    , pSecondary(nullptr)
    , bFlags(0)
{
}

CResVRamTile::~CResVRamTile()
{
    // The tile owns its secondary, so whoever sets pSecondary must hand over an object made with
    // new and not delete it.
    delete pSecondary;
    pSecondary = nullptr;
}

void CResVRamTile::SetID(DWORD nID, BOOL bSecondary)
{
    if (!bSecondary) {
        CRes::SetID(nID);
        return;
    }
    // The secondary must be attached first; otherwise this asserts and the ID is dropped, leaving
    // the tile's own ID unchanged.
    if (pSecondary == nullptr) {
        TESSEL_ASSERT(FALSE);
        return;
    }
    pSecondary->SetID(nID);
}

void CResVRamTile::SetResRef(const CResRef& name, BOOL bSecondary)
{
    if (!bSecondary) {
        m_resRef = name;
        return;
    }
    if (pSecondary == nullptr) {
        TESSEL_ASSERT(FALSE);
        return;
    }
    pSecondary->m_resRef = name;
}
