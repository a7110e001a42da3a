// CVisibilityMap: an area's fog-of-war map: per 32 x 32 pixel tile an explored bit and one seen
// bit per tracked character, filled by the sight trees of the characters it tracks.
//
// Threads: the game-loop thread reveals and hides; the main thread reads tile codes under the
// map's lock; the path-search thread reads explored bits.
#pragma once

#include <atomic>

#include "PlTypes.h"

class CGameArea;

class CVisibilityMap {
public:
    CVisibilityMap();
    ~CVisibilityMap();

    CVisibilityMap(const CVisibilityMap&) = delete;
    CVisibilityMap& operator=(const CVisibilityMap&) = delete;

    // Sizes the grid from pArea (its pixel size and search map) and clears it.
    void Init(CGameArea* pArea);
    void Uninit();
    // The explored bitmap: a new array the caller frees with delete[] / applied from a record.
    void Marshal(BYTE** ppData, DWORD* pnData);
    void Unmarshal(const BYTE* pData, DWORD nData);

    // The tile words (bit 15 explored, bits 0-14 seen by the character of that slot), row-major,
    // m_nWidth x m_nHeight; null before Init and after Uninit. Other area code reads them to test
    // one tile.
    std::atomic<WORD>* m_pMap = nullptr;
    SHORT m_nWidth = 0;
    SHORT m_nHeight = 0;
};
