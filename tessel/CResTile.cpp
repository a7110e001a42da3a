// CResTile: one tile of a tile set, a fixed-size record of its tile set's file.
#include "CResTile.h"

CResTile::CResTile()
    : CResTile(0)
{
}

CResTile::CResTile(DWORD nID)
    : CRes(nID)
{
}

CResTile::~CResTile() = default;

int CResTile::GetFixedSize()
{
    return TILE_RECORD_SIZE;
}

int CResTile::GetFixedOffset()
{
    return TILE_FILE_HEADER_SIZE;
}

CResRef CResTile::GetResRef() const
{
    return m_resRef;
}

WORD CResTile::GetType() const
{
    return TILE_RES_TYPE;
}
