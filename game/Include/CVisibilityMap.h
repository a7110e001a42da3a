// CVisibilityMap: an area's fog-of-war map: per 32 x 32 pixel tile an explored bit and one seen
// bit per tracked character, filled by the sight trees of the characters it tracks.
//
// Tile words (m_pMap, m_nWidth x m_nHeight, index y * m_nWidth + x):
//   0x8000        explored (set with every seen bit, by ExploreAll and from the saved bitmap;
//                 cleared only by UnexploreAll)
//   bit i < 15    seen now by the character in slot i
// The grid has one column and one row more than the area's pixel size covers.
//
// Threads: the game-loop thread reveals and hides (each change one atomic read-modify-write of a
// tile word, so a reader sees every word before or after a change); the main thread reads tile
// codes under m_lock; the path-search thread and other area code read explored and seen bits
// directly (IsTileExplored, IsTileSeen or m_pMap). Init and Uninit change m_pMap under m_lock.
#pragma once

#include <atomic>

#include "CSightNode.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "dx/DDraw.h"

class CGameArea;
class CSearchBitmap;
class CVidMode;

class CVisibilityMap {
public:
    static constexpr BYTE MAXIMUM_CHARACTERS = 15;
    static constexpr BYTE MAX_SIGHT_RADIUS = 14;
    static constexpr WORD TILE_EXPLORED = 0x8000;
    static constexpr WORD TILE_SEEN = 0x7FFF;
    static constexpr LONG TILE_SIZE = 32;
    // The fog colour, RGB (3, 1, 3).
    static constexpr COLORREF FOG_COLOUR = 0x030103;

    // Builds the 14 sight trees; no grid yet.
    CVisibilityMap();
    ~CVisibilityMap();

    CVisibilityMap(const CVisibilityMap&) = delete;
    CVisibilityMap& operator=(const CVisibilityMap&) = delete;

    // Sizes the grid from pArea (its pixel size, its search map, its outdoor flag) and clears it;
    // every slot free. A map that already has a grid is a broken invariant.
    void Init(CGameArea* pArea);
    // Frees the grid and every slot; the grid size stays.
    void Uninit();

    // Registers id (the first free slot, or the first slot that already holds it) and reveals its
    // sight at pos with min(radius, 14). Sixteen ids is a broken invariant. Always TRUE.
    BOOL AddCharacter(const CPoint& pos, LONG id, const BYTE* terrainTable, BYTE radius);
    // Clears the id's bit in the (2r + 2)-tile square around pos; with bRemoveId the slot is
    // freed. An untracked id changes nothing.
    void RemoveCharacter(const CPoint& pos, LONG id, BYTE radius, BOOL bRemoveId);
    // Moves the id's sight: clears the square around oldPos, reveals around newPos. Nothing when
    // the positions are equal unless bForce, nor for an untracked id.
    void UpdateCharacter(const CPoint& oldPos, const CPoint& newPos, LONG id, const BYTE* terrainTable,
        BYTE radius, BOOL bForce);
    BOOL IsCharacterIdOnMap(LONG id) const;
    // The id in the slot; -1 for a free slot or a slot of 15 or more.
    LONG GetCharacterId(BYTE slot) const;

    // Explores / forgets every tile (seen bits stay).
    void ExploreAll();
    void UnexploreAll();

    // The explored bitmap: (W * H + 7) / 8 bytes, tile n in bit n % 8 of byte n / 8. Marshal makes
    // a new array the caller frees with delete[] (*pnData 0 when none could be made); Unmarshal
    // sets the explored bit of every tile whose bit is 1 among the nData bytes it is given (a
    // shorter bitmap leaves the rest unexplored and logs one line).
    void Marshal(BYTE** ppData, DWORD* pnData);
    void Unmarshal(const BYTE* pData, DWORD nData);

    // The four-corner code of tile nTile: bit 4 + k set when corner k is seen by nobody, bit k
    // when it is not explored (corners: 0 the tile, 1 below, 2 below right, 3 right; on the last
    // row and column the missing corners copy corner 0). A tile outside the grid is a broken
    // invariant.
    BYTE GetTileCode(LONG nTile) const;
    // The codes of tiles nCol0 to nCol1 - 1 of row nRow, as GetTileCode gives them, into pCodes
    // (nCol1 - nCol0 entries); each tile is read once for the row. A row or column outside the
    // grid is a broken invariant.
    void GetRowTileCodes(LONG nRow, LONG nCol0, LONG nCol1, BYTE* pCodes) const;
    // The codes of the 2 x 2 tiles of block nBlock (one 64 x 64 tile of the area's tile map),
    // under m_lock; entries whose tile lies outside the grid keep what the caller put there.
    void GetTileCodes(SHORT nBlock, BYTE codes[4]);

    // Direct tests of one tile (FALSE outside the grid or without a grid).
    BOOL IsTileExplored(LONG x, LONG y) const;
    BOOL IsTileSeen(LONG x, LONG y) const;
    // The explored bit of the tile holding the area point.
    BOOL IsPointExplored(const CPoint& pt) const { return IsTileExplored(FloorDiv(pt.x, TILE_SIZE), FloorDiv(pt.y, TILE_SIZE)); }

    // ---- fog drawing (CVisibilityMap_Fog.cpp) ----
    // 2D: draws the not-seen and unexplored layers of the four quarters into pSurface (the 64 x 64
    // image of one area tile) from the fog pieces of pVidMode's visibility surfaces.
    static void RenderFogTile(CVidMode* pVidMode, LPDIRECTDRAWSURFACE pSurface, const BYTE codes[4]);
    // OpenGL: draws both layers as blended polygons over the tile at screen point (x, y).
    static void RenderFogTile3d(CVidMode* pVidMode, LONG x, LONG y, const BYTE codes[4]);

    static LONG FloorDiv(LONG a, LONG b) { return (a >= 0) ? a / b : -((-a + b - 1) / b); }

    // The members, in order.
    std::atomic<WORD>* m_pMap;
    SHORT m_nWidth;
    SHORT m_nHeight;
    BYTE m_bOutdoor;
    CCriticalSection m_lock;
    CSearchBitmap* m_pSearchMap;
    LONG m_characterIds[MAXIMUM_CHARACTERS];
    CSightTree m_sightTrees[MAX_SIGHT_RADIUS]; // radius r at index r - 1
    CGameArea* m_pArea; // the area that owns the map (set by Init)

private:
    // Sets the bit (and the explored bit) of tile (x, y) when it lies in the grid.
    void MarkTile(LONG x, LONG y, WORD bit);
    // Reveals bit around pos with radius r (already limited to 14).
    void Reveal(const CPoint& pos, WORD bit, const BYTE* terrainTable, BYTE r);
    // Clears bit in the square of tiles around pos.
    void ClearSquare(const CPoint& pos, WORD bit, BYTE r);
    // The slot of id, or -1.
    INT FindSlot(LONG id) const;

    struct SWalk;
    void WalkNode(SWalk& walk, SHORT nNode);
};
