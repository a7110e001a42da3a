// CSearchBitmap: an area's search map: terrain codes per 16 x 12 pixel cell from the area's search
// image, the dynamic marks of creatures and doors, and the cost of entering each cell.
//
// Threads: the static map is written while the area loads; the dynamic cells are guarded by the
// map's own lock (the path-search thread takes a snapshot under it).
#pragma once

#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CSize.h"
#include "afx/CString.h"

class CGameArea;

class CSearchBitmap {
public:
    CSearchBitmap();
    ~CSearchBitmap();

    CSearchBitmap(const CSearchBitmap&) = delete;
    CSearchBitmap& operator=(const CSearchBitmap&) = delete;

    // Takes the search image resName (type BMP) for pArea and sizes the map from it.
    void Init(CGameArea* pArea, const CString& resName);
    void Uninit();

    BYTE* m_pDynamicCost;
    BYTE* m_pSnapshotDynamicCost;
    const BYTE* m_pSnapshotTerrainTable;
    CCriticalSection m_critSection;
    CSize m_gridSquareDimensions;
    CGameArea* m_pArea;
    BYTE m_snapshotEA;
    BYTE m_snapshotSize;
};
