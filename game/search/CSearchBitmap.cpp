// CSearchBitmap: an area's search map.
#include "CSearchBitmap.h"

#include <cstring>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

// Keeps one terrain byte per cell and, beside it, one byte of changing marks: door flags and two
// three-bit creature counts. Init or InitFromValues builds both grids at the same clipped size,
// and Uninit drops them. Cost queries turn a cell into a terrain code, look that up in the
// caller's 16-entry table and then let the marks override the result. A path search works on a
// copy: SnapshotDynamicCost must run first, then RemoveFromSnapshot and AddCornersToSnapshot edit
// the copy and GetSnapshotCost prices cells from it, while AddCreature and RemoveCreature go on
// changing the live marks.
const BYTE CSearchBitmap::DEFAULT_TERRAIN_TABLE[16]
    = { 0xFF, 5, 5, 5, 5, 5, 5, 5, 0xFF, 5, 0xFF, 5, 0xFF, 0xFF, 0xFF, 5 };
// Differs from the table above in codes 8, 12 and 14, which cost 5 here instead of 0xFF. Codes 0,
// 10 and 13 stay 0xFF, and they are the three codes that GetObstacleHeight has a case for.
const BYTE CSearchBitmap::DEFAULT_VISIBLE_TERRAIN_TABLE[16]
    = { 0xFF, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0xFF, 5, 5, 0xFF, 5, 5 };

namespace {

// The half-width of the marking footprint: h = (s - 1) / 2 in unsigned arithmetic, which makes
// sizes 0 and 1 mark one cell; the diamond bound is s / 2 + 1.
inline LONG MarkHalf(BYTE nSize) { return nSize == 0 ? 0 : (nSize - 1) / 2; }

// The test diamond's radius r = (s - 2) / 2, truncated toward zero: -1 (no cell) for size 0.
inline LONG TestRadius(BYTE nSize) { return (static_cast<LONG>(nSize) - 2) / 2; }

inline LONG Abs(LONG n) { return n < 0 ? -n : n; }

} // namespace

CSearchBitmap::CSearchBitmap()
    : m_bmSearch(CVIDBITMAP_8BIT)
    , m_pDynamicCost(nullptr)
    , m_pSnapshotDynamicCost(nullptr)
    , m_pSnapshotTerrainTable(nullptr)
    , m_gridSquareDimensions(0, 0)
    , m_pArea(nullptr)
    , m_snapshotEA(0)
    , m_snapshotSize(0)
    , m_pTerrain(nullptr)
    , m_nBitCount(0)
    , m_bSnapshotHugging(FALSE)
{
}

CSearchBitmap::~CSearchBitmap() { Uninit(); }

void CSearchBitmap::Init(CGameArea* pArea, const CString& resName)
{
    // Frees the grids of an earlier load, so the map can be initialised again without leaking
    // them.
    Uninit();
    m_pArea = pArea;

    CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE>& holder = m_bmSearch.m_resBitmap;
    holder.SetResRef(CResRef(resName), TRUE, FALSE);
    if (holder.GetRes() == nullptr) {
        return;
    }
    CResBitmap* pRes = holder.GetRes();
    BOOL bUsable = FALSE;
    if (holder.GetData() != nullptr) {
        const int nBits = pRes->GetBitCount();
        if (nBits == 4 || nBits == 8) {
            CSize size;
            pRes->GetImageSize(size, FALSE);
            // A larger image loses its right columns and bottom rows. The clipped size becomes the
            // row stride of both grids, so every index is y * cx + x with this cx.
            const LONG cx = size.cx < GRID_ACTUALX ? size.cx : GRID_ACTUALX;
            const LONG cy = size.cy < GRID_ACTUALY ? size.cy : GRID_ACTUALY;
            if (cx > 0 && cy > 0) {
                const size_t nCells = static_cast<size_t>(cx) * static_cast<size_t>(cy);
                m_pTerrain = new BYTE[nCells];
                for (LONG y = 0; y < cy; y++) {
                    for (LONG x = 0; x < cx; x++) {
                        m_pTerrain[y * cx + x] = pRes->GetPixelIndex(x, y, FALSE);
                    }
                }
                // The empty parentheses zero the array: no doors and no creatures at the start.
                m_pDynamicCost = new BYTE[nCells]();
                m_gridSquareDimensions = CSize(cx, cy);
                // Set only on success. Uninit takes a nonzero bit count as the sign that the
                // resource data is still held and has to be released.
                m_nBitCount = static_cast<BYTE>(nBits);
                m_bmSearch.m_nBitCount = static_cast<WORD>(nBits);
                bUsable = TRUE;
            }
        }
        if (!bUsable) {
            // The data must be given back here, because m_nBitCount stays 0 on this path and
            // Uninit would skip the release.
            holder.ReleaseData();
        }
    }
    if (!bUsable) {
        // Not 4 or 8 bits, empty or unreadable: the map has no image (area loading reports it).
        holder.SetResRef(CResRef(), FALSE, FALSE);
    }
}

// Builds the same grids from values in memory, laid out row by row. On FALSE the map is left
// empty, but m_pArea is already set.
BOOL CSearchBitmap::InitFromValues(CGameArea* pArea, const BYTE* pValues, LONG nWidth, LONG nHeight, BYTE nBitCount)
{
    Uninit();
    m_pArea = pArea;
    if (pValues == nullptr || nWidth <= 0 || nHeight <= 0 || (nBitCount != 4 && nBitCount != 8)) {
        return FALSE;
    }
    const LONG cx = nWidth < GRID_ACTUALX ? nWidth : GRID_ACTUALX;
    const LONG cy = nHeight < GRID_ACTUALY ? nHeight : GRID_ACTUALY;
    const size_t nCells = static_cast<size_t>(cx) * static_cast<size_t>(cy);
    m_pTerrain = new BYTE[nCells];
    for (LONG y = 0; y < cy; y++) {
        for (LONG x = 0; x < cx; x++) {
            // The source row is nWidth long even when the map is clipped, so the values beyond cx
            // are skipped in each row. Using cx here would shear the picture.
            const BYTE v = pValues[static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x)];
            m_pTerrain[y * cx + x] = nBitCount == 4 ? static_cast<BYTE>(v & 0x0F) : v;
        }
    }
    m_pDynamicCost = new BYTE[nCells]();
    m_gridSquareDimensions = CSize(cx, cy);
    // Nonzero although no resource is loaded, which is why Uninit also tests GetRes before it
    // releases anything.
    m_nBitCount = nBitCount;
    return TRUE;
}

// Can be called repeatedly: the bit count is zeroed after the release and the pointers after the
// delete. The snapshot buffer is not freed, as it belongs to the caller of SnapshotDynamicCost.
void CSearchBitmap::Uninit()
{
    if (m_nBitCount != 0 && m_bmSearch.m_resBitmap.GetRes() != nullptr) {
        m_bmSearch.m_resBitmap.ReleaseData();
    }
    m_bmSearch.m_resBitmap.SetResRef(CResRef(), FALSE, FALSE);
    delete[] m_pDynamicCost;
    m_pDynamicCost = nullptr;
    delete[] m_pTerrain;
    m_pTerrain = nullptr;
    m_nBitCount = 0;
    m_gridSquareDimensions = CSize(0, 0);
}

// Code 0 stands for any cell outside the map. In an 8-bit map the code is the high nibble, so 0xA3
// gives 10; in a 4-bit map it is the low nibble, so 0x0A gives 10 as well.
SHORT CSearchBitmap::GetTerrainCode(LONG x, LONG y) const
{
    if (!IsInside(x, y)) {
        return 0;
    }
    const BYTE v = m_pTerrain[y * m_gridSquareDimensions.cx + x];
    return m_nBitCount == 8 ? static_cast<SHORT>(v >> 4) : static_cast<SHORT>(v & 0x0F);
}

BOOL CSearchBitmap::IsTerrainHugging()
{
    const COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectGame : nullptr;
    return pGame != nullptr && pGame->m_cOptions.m_bTerrainHugging;
}

// Prices the terrain alone, without doors or creatures. The cell must be inside the map, as
// nothing is checked here, and nCode receives its terrain code in either format.
BYTE CSearchBitmap::StaticCost(LONG x, LONG y, const BYTE* terrainTable, BOOL bHugging, SHORT& nCode) const
{
    const BYTE v = m_pTerrain[y * m_gridSquareDimensions.cx + x];
    if (m_nBitCount != 8) {
        nCode = static_cast<SHORT>(v & 0x0F);
        return terrainTable[nCode];
    }
    nCode = static_cast<SHORT>(v >> 4);
    const BYTE cost = terrainTable[nCode];
    // An impassable cell has to leave before the weighting, whose cap of 254 would turn it into a
    // very dear but passable one.
    if (!bHugging || cost == COST_IMPASSABLE) {
        return cost;
    }
    // The low nibble of an 8-bit cell scales the cost by (nibble + 2) / 2: nibble 0 leaves 5 at 5,
    // nibble 3 gives 5 * 5 / 2 = 12, nibble 15 gives 5 * 17 / 2 = 42. Multiplying first keeps the
    // half steps.
    const LONG weighted = static_cast<LONG>(cost) * ((v & 0x0F) + 2) / 2;
    return weighted >= 254 ? BYTE(254) : static_cast<BYTE>(weighted);
}

// Looks at a single cell and its door marks; creature counts play no part, and terrain hugging is
// left out.
BYTE CSearchBitmap::GetCost(const CPoint& cell, const BYTE* terrainTable, SHORT& nTerrainCode, BOOL bSeeThroughDoors) const
{
    TESSEL_ASSERT(terrainTable != NULL);
    if (!IsInside(cell.x, cell.y)) {
        nTerrainCode = 0;
        return COST_IMPASSABLE;
    }
    BYTE cost = StaticCost(cell.x, cell.y, terrainTable, FALSE, nTerrainCode);
    // Blocked terrain wins over a door mark, so nTerrainCode stays the terrain's own code.
    if (cost == COST_IMPASSABLE) {
        return cost;
    }
    const BYTE b = m_pDynamicCost[cell.y * m_gridSquareDimensions.cx + cell.x];
    // With both door marks on one cell the opaque one decides. The reported code changes together
    // with the cost, so the two always agree.
    if (b & MARK_OPAQUE_DOOR) {
        nTerrainCode = bSeeThroughDoors ? CODE_OBSTACLE : CODE_OPAQUE_DOOR;
        cost = terrainTable[nTerrainCode];
    } else if (b & MARK_SEE_THROUGH_DOOR) {
        nTerrainCode = CODE_OBSTACLE;
        cost = terrainTable[nTerrainCode];
    }
    return cost;
}

// Prices a creature of nSize centred on the cell: terrain under the centre, then blocked terrain
// under the footprint, then the live marks. nTerrainCode is the centre's code even when another
// cell blocks.
BYTE CSearchBitmap::GetCostForSize(
    const CPoint& cell, const BYTE* terrainTable, BYTE nSize, SHORT& nTerrainCode, BOOL bBumpableBlocks) const
{
    TESSEL_ASSERT(terrainTable != NULL);
    if (!IsInside(cell.x, cell.y)) {
        nTerrainCode = 0;
        return COST_IMPASSABLE;
    }
    // Hugging weighs the centre only. The footprint loop asks just whether a cell is impassable,
    // which the weighting never changes.
    const BYTE centre = StaticCost(cell.x, cell.y, terrainTable, IsTerrainHugging(), nTerrainCode);
    if (centre == COST_IMPASSABLE) {
        return COST_IMPASSABLE;
    }
    const LONG r = TestRadius(nSize);
    for (LONG dx = -r; dx <= r; dx++) {
        for (LONG dy = -r; dy <= r; dy++) {
            // Size 5 gives r = 1 and tests all 9 cells of the 3 by 3 square; size 6 gives r = 2
            // and tests 5 by 5 without its corners, 21 cells. Cells beyond the map edge are
            // skipped, not counted as walls.
            if (Abs(dx) + Abs(dy) > r + 1 || !IsInside(cell.x + dx, cell.y + dy)) {
                continue;
            }
            SHORT nCode;
            if (StaticCost(cell.x + dx, cell.y + dy, terrainTable, FALSE, nCode) == COST_IMPASSABLE) {
                return COST_IMPASSABLE;
            }
        }
    }
    const BYTE d = GetDynamicCost(cell, terrainTable, nSize, bBumpableBlocks);
    // Zero means no blocking mark was found. Any other value replaces the terrain cost and is not
    // added to it.
    return d != 0 ? d : centre;
}

// Holds the lock for the whole footprint scan, so AddCreature and RemoveCreature cannot change
// counts halfway. GetDynamicCost itself takes no lock.
BYTE CSearchBitmap::GetDynamicCostLocked(
    const CPoint& cell, const BYTE* terrainTable, BYTE nSize, BOOL bBumpableBlocks)
{
    CSingleLock lock(&m_critSection, TRUE);
    return GetDynamicCost(cell, terrainTable, nSize, bBumpableBlocks);
}

// Returns the table's cost for the first blocking mark met, going through dx and then dy, or 0 for
// none. The table entries for the door and obstacle codes must therefore be nonzero to register as
// a block.
BYTE CSearchBitmap::GetDynamicCost(const CPoint& cell, const BYTE* terrainTable, BYTE nSize, BOOL bBumpableBlocks) const
{
    TESSEL_ASSERT(terrainTable != NULL);
    if (!IsInside(cell.x, cell.y)) {
        return COST_IMPASSABLE;
    }
    const LONG r = TestRadius(nSize);
    const LONG w = m_gridSquareDimensions.cx;
    for (LONG dx = -r; dx <= r; dx++) {
        for (LONG dy = -r; dy <= r; dy++) {
            const LONG x = cell.x + dx;
            const LONG y = cell.y + dy;
            if (Abs(dx) + Abs(dy) > r + 1 || !IsInside(x, y)) {
                continue;
            }
            const BYTE b = m_pDynamicCost[y * w + x];
            if (b & MARK_OPAQUE_DOOR) {
                return terrainTable[CODE_OPAQUE_DOOR];
            }
            if (b & (MARK_SEE_THROUGH_DOOR | MARK_CREATURE_MASK)) {
                return terrainTable[CODE_OBSTACLE];
            }
            // Bumpable creatures count as obstacles only when the caller asks for it; otherwise
            // the scan goes on past them.
            if ((b & MARK_BUMPABLE_MASK) && bBumpableBlocks) {
                return terrainTable[CODE_OBSTACLE];
            }
        }
    }
    return 0;
}

// Tries square rings of growing r around the cell, so nearest means the smallest ring, and within
// a ring the top row and then the left side come first. If no ring has an open cell the start cell
// itself comes back, so the result may still be blocked.
CPoint CSearchBitmap::GetNearestOpenSquare(const CPoint& cell, const BYTE* terrainTable, BYTE nSize, SHORT nDirection) const
{
    const LONG w = m_gridSquareDimensions.cx;
    const LONG h = m_gridSquareDimensions.cy;
    for (LONG r = 0; r < w && r < h; r++) {
        LONG dxFrom = -r;
        LONG dxTo = r;
        LONG dyFrom = -r;
        LONG dyTo = r;
        // An even direction narrows the ring to a half or a quarter: 0 keeps dy >= 0, 4 keeps dx
        // <= 0, 8 keeps dy <= 0, 12 keeps dx >= 0, and 2, 6, 10 and 14 combine two neighbours. Any
        // other value searches all round.
        switch (nDirection) {
        case 0: dyFrom = 0; break;
        case 2: dxTo = 0; dyFrom = 0; break;
        case 4: dxTo = 0; break;
        case 6: dxTo = 0; dyTo = 0; break;
        case 8: dyTo = 0; break;
        case 10: dxFrom = 0; dyTo = 0; break;
        case 12: dxFrom = 0; break;
        case 14: dxFrom = 0; dyFrom = 0; break;
        default: break;
        }
        for (LONG dy = dyFrom; dy <= dyTo; dy++) {
            const LONG y = cell.y + dy;
            if (y < 0 || y >= h) {
                continue;
            }
            const BOOL bFullRow = dy == dyFrom || dy == dyTo;
            // The first and last rows are walked whole, the rows between only at both ends: for r
            // = 2 and dy = 0, dx goes -2, 2, 3 and stops. The step past dxTo is needed to end the
            // loop, as dx would otherwise stay there for good.
            for (LONG dx = dxFrom; dx <= dxTo; dx = (bFullRow || dx == dxTo) ? dx + 1 : dxTo) {
                const CPoint pt(cell.x + dx, y);
                if (!IsInside(pt.x, pt.y)) {
                    continue;
                }
                SHORT nCode;
                if (GetCostForSize(pt, terrainTable, nSize, nCode, TRUE) != COST_IMPASSABLE) {
                    return pt;
                }
            }
        }
    }
    // Nothing open on the wanted side, so the search is repeated all round. The -1 fails this
    // test, which limits the recursion to one level.
    if (nDirection >= 0 && nDirection <= 14 && nDirection % 2 == 0) {
        return GetNearestOpenSquare(cell, terrainTable, nSize, -1);
    }
    return cell;
}

// Bumpable creatures are counted in bits 1 to 3, the others in bits 4 to 6. The & 7 drops the
// higher bits and keeps a count from spilling into its neighbours: 0x12 with one more non-bumpable
// creature becomes 0x22. Counts wrap between 7 and 0, so each addition needs its matching removal.
void CSearchBitmap::ChangeCount(BYTE& b, BOOL bBumpable, INT nDelta)
{
    if (bBumpable) {
        const INT n = ((b >> 1) + nDelta) & 7;
        b = static_cast<BYTE>((b & ~MARK_BUMPABLE_MASK) | (n << 1));
    } else {
        const INT n = ((b >> 4) + nDelta) & 7;
        b = static_cast<BYTE>((b & ~MARK_CREATURE_MASK) | (n << 4));
    }
}

// Serves both the live marks and a snapshot. The marked footprint is wider than the tested one:
// size 3 marks 9 cells but tests 1, size 5 marks 21 but tests 9.
void CSearchBitmap::ChangeCreatureCount(BYTE* pCells, const CPoint& cell, BYTE nSize, BOOL bBumpable, INT nDelta)
{
    // Without a map there is nothing to mark. The centre is held to the grid's maximum size only;
    // each footprint cell is then checked against the real map.
    if (pCells == nullptr || cell.x < 0 || cell.y < 0 || cell.x >= GRID_ACTUALX || cell.y >= GRID_ACTUALY) {
        return;
    }
    const LONG half = MarkHalf(nSize);
    const LONG bound = nSize / 2 + 1;
    const LONG w = m_gridSquareDimensions.cx;
    for (LONG dy = -half; dy <= half; dy++) {
        for (LONG dx = -half; dx <= half; dx++) {
            const LONG x = cell.x + dx;
            const LONG y = cell.y + dy;
            if (Abs(dx) + Abs(dy) > bound || !IsInside(x, y)) {
                continue;
            }
            ChangeCount(pCells[y * w + x], bBumpable, nDelta);
        }
    }
}

// Must be undone by RemoveCreature with the same cell, size and bumpable flag. A different flag
// would lower the other count, and a different cell or size would leave marks behind.
void CSearchBitmap::AddCreature(const CPoint& cell, BYTE /*nEA*/, BYTE nSize, BOOL bBumpable)
{
    if (!m_critSection.Lock()) {
        return;
    }
    ChangeCreatureCount(m_pDynamicCost, cell, nSize, bBumpable, +1);
    m_critSection.Unlock();
}

void CSearchBitmap::RemoveCreature(const CPoint& cell, BYTE /*nEA*/, BYTE nSize, BOOL bBumpable)
{
    if (!m_critSection.Lock()) {
        return;
    }
    ChangeCreatureCount(m_pDynamicCost, cell, nSize, bBumpable, -1);
    m_critSection.Unlock();
}

// Door marks are flags, not counts, so marking a cell twice is the same as marking it once and one
// clear removes the mark.
void CSearchBitmap::MarkDoorCells(const CPoint* pCells, WORD nCells, BOOL bSeeThrough)
{
    const BYTE mark = bSeeThrough ? MARK_SEE_THROUGH_DOOR : MARK_OPAQUE_DOOR;
    for (WORD i = 0; pCells != nullptr && i < nCells; i++) {
        if (IsInside(pCells[i].x, pCells[i].y)) {
            m_pDynamicCost[pCells[i].y * m_gridSquareDimensions.cx + pCells[i].x] |= mark;
        }
    }
}

void CSearchBitmap::ClearDoorCells(const CPoint* pCells, WORD nCells, BOOL bSeeThrough)
{
    const BYTE mark = bSeeThrough ? MARK_SEE_THROUGH_DOOR : MARK_OPAQUE_DOOR;
    for (WORD i = 0; pCells != nullptr && i < nCells; i++) {
        if (IsInside(pCells[i].x, pCells[i].y)) {
            m_pDynamicCost[pCells[i].y * m_gridSquareDimensions.cx + pCells[i].x] &= static_cast<BYTE>(~mark);
        }
    }
    // Only clearing opaque cells makes the party look again.
    if (bSeeThrough) {
        return;
    }
    // Sight through the opened door: every party member recomputes its sight at its next update.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectGame : nullptr;
    if (pGame == nullptr) {
        return;
    }
    for (SHORT n = 0; n < pGame->m_nCharacters && n < COmnGame::MAX_CHARACTERS; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        CGameObject* pObject = nullptr;
        // The share must be released with the same id and thread, and only after SUCCESS. A member
        // that cannot be shared is skipped and its flag is left as it was.
        if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            static_cast<CGameSprite*>(pObject)->m_bForceVisibilityUpdate = TRUE;
        }
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// Looks for creatures of both kinds and ignores door marks, so a door's own mark does not count.
// Cells outside the map, or no cells at all, give TRUE.
BOOL CSearchBitmap::AreDoorCellsFree(const CPoint* pCells, WORD nCells) const
{
    for (WORD i = 0; pCells != nullptr && i < nCells; i++) {
        if (IsInside(pCells[i].x, pCells[i].y)
            && (m_pDynamicCost[pCells[i].y * m_gridSquareDimensions.cx + pCells[i].x]
                   & (MARK_BUMPABLE_MASK | MARK_CREATURE_MASK))) {
            return FALSE;
        }
    }
    return TRUE;
}

BYTE CSearchBitmap::GetObstacleHeight(SHORT nTerrainCode)
{
    switch (nTerrainCode) {
    case 0:
        return 1;
    case 10:
        return 2;
    case 13:
        return 3;
    default:
        TESSEL_ASSERT(FALSE);
        return 1;
    }
}

// Keeps the two pointers without copying the table, so table and buffer must outlive the later
// GetSnapshotCost calls. The buffer needs at least one byte per map cell.
void CSearchBitmap::SnapshotDynamicCost(const BYTE* terrainTable, BYTE* pSnapshot, BYTE nEA, BYTE nSize)
{
    TESSEL_ASSERT(terrainTable != NULL && pSnapshot != NULL);
    m_pSnapshotTerrainTable = terrainTable;
    m_pSnapshotDynamicCost = pSnapshot;
    m_snapshotEA = nEA;
    m_snapshotSize = nSize;
    // Read once, so that changing the option during a search cannot mix weighted and plain costs.
    m_bSnapshotHugging = IsTerrainHugging();
    // Keeps a creature from being added or removed in the middle of the copy, which would leave
    // half a footprint in the snapshot.
    m_critSection.Lock();
    if (m_pDynamicCost != nullptr) {
        memcpy(pSnapshot, m_pDynamicCost,
            static_cast<size_t>(m_gridSquareDimensions.cx) * static_cast<size_t>(m_gridSquareDimensions.cy));
    }
    m_critSection.Unlock();
}

// Turns the cell into pixels and then into steps of 32 pixels; multiplying first avoids losing the
// fraction. Without an area nothing counts as explored.
BOOL CSearchBitmap::IsCellExplored(LONG x, LONG y) const
{
    return m_pArea != nullptr
        && m_pArea->IsTileExplored(x * GRID_SQUARE_SIZEX / 32, y * GRID_SQUARE_SIZEY / 32);
}

// The snapshot counterpart of GetCostForSize, with EA, size, table and hugging taken from
// SnapshotDynamicCost. It can also charge for bumpable creatures instead of being blocked by them.
BYTE CSearchBitmap::GetSnapshotCost(LONG x, LONG y, BOOL bBumpableCost) const
{
    if (!IsInside(x, y) || m_pSnapshotDynamicCost == nullptr || m_pSnapshotTerrainTable == nullptr) {
        return COST_IMPASSABLE;
    }
    // Searchers with an EA below 16 cannot path through unexplored cells; from 16 up exploration
    // is ignored.
    if (m_snapshotEA < 16 && !IsCellExplored(x, y)) {
        return COST_IMPASSABLE;
    }
    const BYTE* table = m_pSnapshotTerrainTable;
    SHORT nCode;
    const BYTE c = StaticCost(x, y, table, m_bSnapshotHugging, nCode);
    if (c == COST_IMPASSABLE) {
        return COST_IMPASSABLE;
    }
    LONG running = c;
    const LONG r = TestRadius(m_snapshotSize);
    const LONG w = m_gridSquareDimensions.cx;
    for (LONG dx = -r; dx <= r; dx++) {
        for (LONG dy = -r; dy <= r; dy++) {
            const LONG cx = x + dx;
            const LONG cy = y + dy;
            if (Abs(dx) + Abs(dy) > r + 1 || !IsInside(cx, cy)) {
                continue;
            }
            if (StaticCost(cx, cy, table, FALSE, nCode) == COST_IMPASSABLE) {
                return COST_IMPASSABLE;
            }
            const BYTE b = m_pSnapshotDynamicCost[cy * w + cx];
            if (b & MARK_OPAQUE_DOOR) {
                return table[CODE_OPAQUE_DOOR];
            }
            if (b & (MARK_SEE_THROUGH_DOOR | MARK_CREATURE_MASK)) {
                return table[CODE_OBSTACLE];
            }
            const LONG n = (b & MARK_BUMPABLE_MASK) >> 1;
            if (n != 0) {
                if (!bBumpableCost) {
                    return table[CODE_OBSTACLE];
                }
                // Each bumpable creature adds ten times the centre cost for every footprint cell
                // it marks. With c = 5, one creature under one cell gives 5 + 50 = 55, under three
                // cells 5 + 150 = 155.
                running += 10 * c * n;
            }
        }
    }
    // The cap keeps a crowded cell passable: with c = 5, five overlapped cells would reach 255 and
    // are returned as 254.
    return running > 254 ? BYTE(254) : static_cast<BYTE>(running);
}

void CSearchBitmap::RemoveFromSnapshot(const CPoint& cell, BYTE nSize, BOOL bBumpable)
{
    // Size 0 is what the search thread notes for objects that are not creatures. They left no
    // marks, yet the marking footprint of size 0 is one cell, whose count would wrap from 0 to 7.
    if (nSize == 0) {
        return;
    }
    ChangeCreatureCount(m_pSnapshotDynamicCost, cell, nSize, bBumpable, -1);
}

// On a retry the search thread calls this after taking the requester out, so the corners of its
// square count as occupied again. Size 3 at (10, 10) marks (9, 9), (11, 9), (9, 11) and (11, 11).
// For sizes 0 to 2 all four fall on the centre cell, which is raised by 4.
void CSearchBitmap::AddCornersToSnapshot(const CPoint& cell, BYTE nSize, BOOL bBumpable)
{
    if (m_pSnapshotDynamicCost == nullptr || cell.x < 0 || cell.y < 0 || cell.x >= GRID_ACTUALX
        || cell.y >= GRID_ACTUALY) {
        return;
    }
    const LONG half = MarkHalf(nSize);
    const CPoint corners[4] = { CPoint(cell.x - half, cell.y - half), CPoint(cell.x + half, cell.y - half),
        CPoint(cell.x - half, cell.y + half), CPoint(cell.x + half, cell.y + half) };
    for (const CPoint& pt : corners) {
        if (IsInside(pt.x, pt.y)) {
            ChangeCount(m_pSnapshotDynamicCost[pt.y * m_gridSquareDimensions.cx + pt.x], bBumpable, +1);
        }
    }
}
