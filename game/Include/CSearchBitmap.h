// CSearchBitmap: an area's search map: terrain codes per 16 x 12 pixel cell from the area's search
// image, the dynamic marks of creatures and doors, and the cost of entering each cell.
//
// Cells are given in cells, not pixels. A cell's terrain code (0..15) comes from the search image:
// the pixel value of a 4-bit image, the high nibble of an 8-bit one (whose low nibble is the
// cell's weight for terrain hugging). Callers pass their own 16-byte terrain table, which turns
// the code into a cost (1..254, or COST_IMPASSABLE). Each cell also has one dynamic byte:
//   bit 0     see-through door mark (a closed door that blocks walking only), priced as code 8
//   bits 1-3  count of bumpable creatures covering the cell (wraps modulo 8)
//   bits 4-6  count of other creatures covering the cell (wraps modulo 8)
//   bit 7     opaque door mark (blocks walking and sight), priced as code 0 (8 for see-through
//             queries)
// A cell outside the map costs COST_IMPASSABLE with terrain code 0 in every cost query, and
// nothing is read there; marking operations skip it.
//
// Init copies the image's pixel values into m_pTerrain, so that the cost queries read one byte a
// cell without demanding the resource (they run in the path search's inner loop and on the
// path-search thread). The image stays held and demanded until Uninit.
//
// Threads: the static map is built by Init and freed by Uninit on the game-loop thread while no
// search uses it. AddCreature, RemoveCreature and SnapshotDynamicCost take m_critSection; the
// door operations and the live cost queries run on the game-loop thread only, without the lock.
// The snapshot members and buffer belong to the path-search thread between SnapshotDynamicCost
// and the end of its search (one search at a time).
#pragma once

#include "CVidBitmap.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "afx/CString.h"

class CGameArea;

class CSearchBitmap {
public:
    // Cell size in pixels and the largest map in cells.
    static constexpr LONG GRID_SQUARE_SIZEX = 16;
    static constexpr LONG GRID_SQUARE_SIZEY = 12;
    static constexpr LONG GRID_ACTUALX = 320;
    static constexpr LONG GRID_ACTUALY = 320;
    static constexpr BYTE COST_IMPASSABLE = 0xFF;
    // The terrain codes the dynamic marks are priced as.
    static constexpr SHORT CODE_OPAQUE_DOOR = 0;
    static constexpr SHORT CODE_OBSTACLE = 8;
    // Dynamic cell byte.
    static constexpr BYTE MARK_SEE_THROUGH_DOOR = 0x01;
    static constexpr BYTE MARK_BUMPABLE_MASK = 0x0E;
    static constexpr BYTE MARK_CREATURE_MASK = 0x70;
    static constexpr BYTE MARK_OPAQUE_DOOR = 0x80;
    // The scripted objects' default walking and sight tables.
    static const BYTE DEFAULT_TERRAIN_TABLE[16];
    static const BYTE DEFAULT_VISIBLE_TERRAIN_TABLE[16];

    CSearchBitmap();
    ~CSearchBitmap();

    CSearchBitmap(const CSearchBitmap&) = delete;
    CSearchBitmap& operator=(const CSearchBitmap&) = delete;

    // Takes the search image resName (type BMP) for pArea, keeps it demanded and sizes the map
    // from it (at most 320 x 320 cells; larger images are cut). An image that is missing, does
    // not load or is not 4 or 8 bits leaves the map without an image (GetSearch's resource name
    // empty, no cells); area loading reports that. Any earlier map is released first.
    void Init(CGameArea* pArea, const CString& resName);
    // A map from pixel values (nWidth x nHeight, row-major, as a 4- or 8-bit search image would hold
    // them; cut to 320 x 320) without an image resource: for benchmarks, fuzzing and tools that
    // have no data set. Any earlier map is released first; FALSE (no map) for another depth, an
    // empty size or null values.
    BOOL InitFromValues(CGameArea* pArea, const BYTE* pValues, LONG nWidth, LONG nHeight, BYTE nBitCount);
    // Frees the dynamic bytes and the terrain copy and gives the image back.
    void Uninit();

    CVidBitmap& GetSearch() { return m_bmSearch; }
    // TRUE when the cell lies inside the map.
    BOOL IsInside(LONG x, LONG y) const
    {
        return x >= 0 && y >= 0 && x < m_gridSquareDimensions.cx && y < m_gridSquareDimensions.cy;
    }
    // The cell's terrain code (0 outside the map).
    SHORT GetTerrainCode(LONG x, LONG y) const;

    // The cost of the cell alone: static cost, then the door marks (creature counts are not
    // looked at). nTerrainCode receives the code that priced the cell.
    BYTE GetCost(const CPoint& cell, const BYTE* terrainTable, SHORT& nTerrainCode, BOOL bSeeThroughDoors) const;
    // The cost for a mover of footprint size nSize standing on the cell (terrain hugging applies
    // to the centre); nTerrainCode receives the centre's code.
    BYTE GetCostForSize(
        const CPoint& cell, const BYTE* terrainTable, BYTE nSize, SHORT& nTerrainCode, BOOL bBumpableBlocks) const;
    // The cost the dynamic marks in the size's test diamond impose; 0 when none does.
    BYTE GetDynamicCost(const CPoint& cell, const BYTE* terrainTable, BYTE nSize, BOOL bBumpableBlocks) const;
    // The same under the map's lock, for the render thread: the game loop changes the creature
    // counts (AddCreature, RemoveCreature) under that lock while frames are drawn.
    BYTE GetDynamicCostLocked(const CPoint& cell, const BYTE* terrainTable, BYTE nSize, BOOL bBumpableBlocks);
    // The nearest cell (rings outward, windowed by the 16-step direction; -1 or an odd value: all
    // around) where a mover of that size may stand; the start cell when there is none.
    CPoint GetNearestOpenSquare(const CPoint& cell, const BYTE* terrainTable, BYTE nSize, SHORT nDirection) const;

    // One creature more / less on every cell of the size's marking footprint (under the lock;
    // nothing for a cell outside 0..319; the footprint is cut to the map). nEA is not used.
    void AddCreature(const CPoint& cell, BYTE nEA, BYTE nSize, BOOL bBumpable);
    void RemoveCreature(const CPoint& cell, BYTE nEA, BYTE nSize, BOOL bBumpable);

    // Door marks: bit 0 (bSeeThrough) or bit 7 on each listed cell (cells outside are skipped).
    // Clearing bit 7 asks every party member to recompute its sight.
    void MarkDoorCells(const CPoint* pCells, WORD nCells, BOOL bSeeThrough);
    void ClearDoorCells(const CPoint* pCells, WORD nCells, BOOL bSeeThrough);
    // FALSE when a creature covers any listed cell.
    BOOL AreDoorCellsFree(const CPoint* pCells, WORD nCells) const;
    // The height of an opaque cell a sight ray meets: 1 for code 0, 2 for 10, 3 for 13; any other
    // code is a broken invariant.
    static BYTE GetObstacleHeight(SHORT nTerrainCode);

    // Starts a search: keeps the table, buffer (width x height bytes, lent by the caller), EA and
    // size, and copies the dynamic bytes into the buffer under the lock.
    void SnapshotDynamicCost(const BYTE* terrainTable, BYTE* pSnapshot, BYTE nEA, BYTE nSize);
    // The cost of the cell for the creature of the current snapshot (fog rule for EA below 16,
    // hugging, bumpable creatures priced with bBumpableCost); at most 254 unless impassable; 255
    // before any snapshot.
    BYTE GetSnapshotCost(const CPoint& cell, BOOL bBumpableCost) const { return GetSnapshotCost(cell.x, cell.y, bBumpableCost); }
    BYTE GetSnapshotCost(LONG x, LONG y, BOOL bBumpableCost) const;
    // One creature less on the marking footprint in the snapshot (nothing for size 0).
    void RemoveFromSnapshot(const CPoint& cell, BYTE nSize, BOOL bBumpable);
    // One creature more on the four corner cells of the marking footprint in the snapshot.
    void AddCornersToSnapshot(const CPoint& cell, BYTE nSize, BOOL bBumpable);

    // The search image (its resource name is empty when the image is missing).
    CVidBitmap m_bmSearch;
    BYTE* m_pDynamicCost;
    BYTE* m_pSnapshotDynamicCost;
    const BYTE* m_pSnapshotTerrainTable;
    CCriticalSection m_critSection;
    CSize m_gridSquareDimensions;
    CGameArea* m_pArea;
    BYTE m_snapshotEA;
    BYTE m_snapshotSize;

    // The image's pixel values, width x height, row-major (owned); 4 or 8 as the image's depth,
    // 0 without an image.
    BYTE* m_pTerrain;
    BYTE m_nBitCount;
    // Terrain hugging for the current snapshot (the game's option, read when it is taken).
    BOOL m_bSnapshotHugging;

private:
    // The game options' "Terrain Hugging" (FALSE without a game object).
    static BOOL IsTerrainHugging();
    // The static cost of an inside cell: table[code], weighted by the cell's weight with bHugging
    // on an 8-bit image.
    BYTE StaticCost(LONG x, LONG y, const BYTE* terrainTable, BOOL bHugging, SHORT& nCode) const;
    // Adds nDelta (+1 or -1) to the bumpable or other count of every cell of the marking footprint
    // in pCells (the live bytes or the snapshot).
    void ChangeCreatureCount(BYTE* pCells, const CPoint& cell, BYTE nSize, BOOL bBumpable, INT nDelta);
    // Adds nDelta to one cell's count.
    static void ChangeCount(BYTE& b, BOOL bBumpable, INT nDelta);
    // TRUE when the fog tile of the cell is explored in the area's visibility map.
    BOOL IsCellExplored(LONG x, LONG y) const;
};
