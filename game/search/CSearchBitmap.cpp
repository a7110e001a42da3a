// CSearchBitmap: an area's search map.
#include "CSearchBitmap.h"

CSearchBitmap::CSearchBitmap()
    : m_pDynamicCost(nullptr)
    , m_pSnapshotDynamicCost(nullptr)
    , m_pSnapshotTerrainTable(nullptr)
    , m_gridSquareDimensions(0, 0)
    , m_pArea(nullptr)
    , m_snapshotEA(0)
    , m_snapshotSize(0)
{
}

CSearchBitmap::~CSearchBitmap() { delete[] m_pDynamicCost; }

// Skeleton: the search-map owner builds these.
void CSearchBitmap::Init(CGameArea* pArea, const CString& /*resName*/) { m_pArea = pArea; }

void CSearchBitmap::Uninit() { }
