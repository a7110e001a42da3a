// CVisibilityMap: an area's fog-of-war map.
#include "CVisibilityMap.h"

CVisibilityMap::CVisibilityMap() = default;

CVisibilityMap::~CVisibilityMap() = default;

// Skeleton: the visibility owner builds these.
void CVisibilityMap::Init(CGameArea* /*pArea*/) { }

void CVisibilityMap::Uninit() { }

void CVisibilityMap::Marshal(BYTE** ppData, DWORD* pnData)
{
    *ppData = nullptr;
    *pnData = 0;
}

void CVisibilityMap::Unmarshal(const BYTE* /*pData*/, DWORD /*nData*/) { }
