// CVisibilityMap: an area's fog-of-war map: the sight trees, revealing and hiding, the tracked
// characters, the explored bitmap and the tile codes.
#include "CVisibilityMap.h"

#include <cmath>
#include <algorithm>
#include <new>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

// Row of a cell within its group of 8 search rows (96 pixels = 3 tiles).
const LONG kTileRowOfCellRow[8] = { 0, 0, 1, 1, 1, 2, 2, 2 };

// The four quadrants, in walking order.
const LONG kQuadrantSigns[4][2] = { { 1, 1 }, { -1, 1 }, { -1, -1 }, { 1, -1 } };

// Remainder that is never negative for a positive b: -1 by 8 gives 7, where % alone gives -1.
// Cells left of or above the map need this.
LONG FloorMod(LONG a, LONG b)
{
    const LONG m = a % b;
    return (m < 0) ? m + b : m;
}

// Prefers the area's own game and falls back to the global one. The result can be null, so callers
// have to test it.
COmnGame* GameOf(CGameArea* pArea)
{
    if (pArea != nullptr && pArea->m_pGame != nullptr) {
        return pArea->m_pGame;
    }
    return (g_pTavrelTessel != nullptr) ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

// ---- sight trees ---------------------------------------------------------------------------------

const BYTE CSightTree::RAY_COUNTS[14] = { 2, 5, 9, 9, 9, 9, 17, 17, 17, 17, 33, 33, 33, 33 };

CSightTree::CSightTree()
    : m_nRadius(0)
    , m_nDiameter(0)
{
}

// Lists the far ends of the sight rays in one quadrant, in search cells, for a radius from 1 to
// 14. With radius 2, R is 4 and five ends are needed: (0, 4) and (3, 0) come first, the 45 degree
// pass adds (2, 2), and the 22.5 degree pass adds (3, 1) and (1, 3).
std::vector<std::pair<LONG, LONG>> CSightTree::RayEndPoints(BYTE nRadius)
{
    const LONG R = 2 * static_cast<LONG>(nRadius);
    const size_t nCount = RAY_COUNTS[nRadius - 1];
    const double pi = 3.1415926535;
    std::vector<std::pair<LONG, LONG>> points;
    points.emplace_back(0, R);
    points.emplace_back(R - 1, 0);
    // Finer and finer angle steps until there are enough distinct end points; the count is
    // tested between passes only, so a pass may add more than needed.
    double step = pi / 4.0;
    // The lower limit on the step ends the search even if truncation never yields enough distinct
    // points.
    while (points.size() < nCount && step > 0.0005) {
        for (LONG k = 1;; k++) {
            const double a = static_cast<double>(k) * step;
            if (!(a < pi / 2.0)) {
                break;
            }
            LONG x = static_cast<LONG>(std::trunc(static_cast<double>(R) * std::cos(a)));
            const LONG y = static_cast<LONG>(std::trunc(static_cast<double>(R) * std::sin(a)));
            // x has to stay below R because Build numbers a cell y * R + x; a cell (R, 0) would
            // share its number with (0, 1).
            if (x > R - 1) {
                x = R - 1;
            }
            BOOL bKnown = FALSE;
            for (const auto& pt : points) {
                if (pt.first == x && pt.second == y) {
                    bKnown = TRUE;
                    break;
                }
            }
            if (!bKnown) {
                points.emplace_back(x, y);
            }
        }
        step /= 2.0;
    }
    return points;
}

// Merges the rays of one quadrant into a tree rooted at the origin, so that a walk visits a shared
// cell once and can drop everything behind an obstacle. For radius 1, R is 2: the ray from (0, 2)
// fills nodes 4 and 2, the ray from (1, 0) fills node 1, and the root ends up with children 1 and
// 2.
void CSightTree::Build(BYTE nRadius)
{
    m_nRadius = nRadius;
    m_nDiameter = 2 * static_cast<LONG>(nRadius);
    const LONG R = m_nDiameter;
    // Index 0 is the origin, which is never a child, so a zero in children can mean an empty
    // place.
    m_nodes.assign(static_cast<size_t>(4 * R * R), CSightNode { 0, 0, { 0, 0, 0 }, 0 });

    const std::vector<std::pair<LONG, LONG>> ends = RayEndPoints(nRadius);
    // RayEndPoints may return more points than asked for, so the surplus is cut off here.
    const size_t nCount = std::min<size_t>(RAY_COUNTS[nRadius - 1], ends.size());
    for (size_t nRay = 0; nRay < nCount; nRay++) {
        LONG x = ends[nRay].first;
        LONG y = ends[nRay].second;
        if (x == 0 && y == 0) {
            break;
        }
        // Bresenham from the end point toward the origin (excluded); each cell links the
        // farther cell before it as its child, and a cell already in the tree ends the ray.
        const LONG dx = std::abs(x);
        const LONG dy = std::abs(y);
        const LONG stepX = (x > 0) ? -1 : 1;
        const LONG stepY = (y > 0) ? -1 : 1;
        const BOOL bXMajor = dy < dx;
        LONG error = bXMajor ? 2 * dy - dx : 2 * dx - dy;
        SHORT nPrevious = 0;
        while (x != 0 || y != 0) {
            const SHORT nNode = static_cast<SHORT>(y * R + x);
            CSightNode& node = m_nodes[nNode];
            const BOOL bWasFilled = IsFilled(nNode);
            if (!bWasFilled) {
                node.x = x;
                node.y = y;
            }
            // The link is made before the test for a filled cell below: a ray that meets an older
            // one must hang its far part there before it stops. The rest of the way to the origin
            // is already linked.
            if (nPrevious != 0) {
                INT nChild = 0;
                while (nChild < 3 && node.children[nChild] != 0) {
                    nChild++;
                }
                TESSEL_ASSERT(nChild < 3);
                node.children[nChild] = nPrevious;
                m_nodes[nPrevious].parent = nNode;
            }
            if (bWasFilled) {
                break;
            }
            nPrevious = nNode;
            if (bXMajor) {
                x += stepX;
                if (error > 0) {
                    y += stepY;
                    error += 2 * (dy - dx);
                } else {
                    error += 2 * dy;
                }
            } else {
                y += stepY;
                if (error > 0) {
                    x += stepX;
                    error += 2 * (dx - dy);
                } else {
                    error += 2 * dx;
                }
            }
        }
    }

    // The root takes the cells next to the origin.
    const SHORT rootChildren[3] = { static_cast<SHORT>(1), static_cast<SHORT>(R), static_cast<SHORT>(R + 1) };
    // The candidates are the cells (1, 0), (0, 1) and (1, 1). The ray loop stops short of the
    // origin, so these links are made here, with the filled cells packed to the front.
    INT nChild = 0;
    for (SHORT nNode : rootChildren) {
        if (IsFilled(nNode)) {
            m_nodes[0].children[nChild++] = nNode;
            m_nodes[nNode].parent = 0;
        }
    }
}

// Counts cells with non-zero coordinates; the origin at index 0 is left out.
INT CSightTree::CountNodes() const
{
    INT n = 0;
    for (size_t i = 1; i < m_nodes.size(); i++) {
        if (m_nodes[i].x != 0 || m_nodes[i].y != 0) {
            n++;
        }
    }
    return n;
}

// ---- the map ------------------------------------------------------------------------------------

CVisibilityMap::CVisibilityMap()
    : m_pMap(nullptr)
    , m_nWidth(0)
    , m_nHeight(0)
    , m_bOutdoor(0)
    , m_pSearchMap(nullptr)
    , m_pArea(nullptr)
{
    for (LONG& id : m_characterIds) {
        id = CGameObjectArray::INVALID_INDEX;
    }
    // One tree per radius is built up front, the tree for radius r at index r - 1. Walks only read
    // them, so characters with the same radius share a tree.
    for (BYTE r = 1; r <= MAX_SIGHT_RADIUS; r++) {
        m_sightTrees[r - 1].Build(r);
    }
}

CVisibilityMap::~CVisibilityMap() { delete[] m_pMap; }

// Sizes the map to the area and starts it with nothing seen or explored. The previous map must
// have been released with Uninit first.
void CVisibilityMap::Init(CGameArea* pArea)
{
    TESSEL_ASSERT_MSG(m_pMap == NULL, "m_pMap == NULL");
    m_pArea = pArea;
    m_pSearchMap = &pArea->m_search;
    const LONG nAreaX = std::max<LONG>(0, pArea->m_cOmnara.nAreaX);
    const LONG nAreaY = std::max<LONG>(0, pArea->m_cOmnara.nAreaY);
    // The extra tile takes in a partly covered edge, and gives even an empty area one tile. At 32
    // pixels a tile, a width of 100 gives 3 + 1 = 4 columns.
    const LONG nWidth = nAreaX / TILE_SIZE + 1;
    const LONG nHeight = nAreaY / TILE_SIZE + 1;
    const size_t nTiles = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    std::atomic<WORD>* pMap = new std::atomic<WORD>[nTiles];
    for (size_t i = 0; i < nTiles; i++) {
        pMap[i].store(0, std::memory_order_relaxed);
    }
    {
        // The array is filled before the lock is taken; the pointer and both sizes are then
        // published together, so GetTileCodes, which takes the same lock, cannot pair a new map
        // with old sizes.
        CSingleLock lock(&m_lock, TRUE);
        m_nWidth = static_cast<SHORT>(nWidth);
        m_nHeight = static_cast<SHORT>(nHeight);
        m_pMap = pMap;
    }
    for (LONG& id : m_characterIds) {
        id = CGameObjectArray::INVALID_INDEX;
    }
    m_bOutdoor = static_cast<BYTE>(pArea->m_header.m_areaType & AREA_TYPE_OUTDOOR);
}

// Detaches the pointer under the lock and frees the array afterwards. The sizes keep their old
// values, so the map counts as absent by its null pointer. A repeated call deletes null, which
// does nothing.
void CVisibilityMap::Uninit()
{
    std::atomic<WORD>* pMap;
    {
        CSingleLock lock(&m_lock, TRUE);
        pMap = m_pMap;
        m_pMap = nullptr;
    }
    delete[] pMap;
    for (LONG& id : m_characterIds) {
        id = CGameObjectArray::INVALID_INDEX;
    }
}

// The slot index is also the character's bit number in each tile word, so a character must keep
// its slot while its sight bits are set.
INT CVisibilityMap::FindSlot(LONG id) const
{
    for (INT i = 0; i < MAXIMUM_CHARACTERS; i++) {
        if (m_characterIds[i] == id) {
            return i;
        }
    }
    return -1;
}

BOOL CVisibilityMap::IsCharacterIdOnMap(LONG id) const { return FindSlot(id) >= 0; }

LONG CVisibilityMap::GetCharacterId(BYTE slot) const
{
    return (slot < MAXIMUM_CHARACTERS) ? m_characterIds[slot] : CGameObjectArray::INVALID_INDEX;
}

// Sets the character's bit and the explored bit together, leaving the bits of other characters
// alone. Coordinates off the map are ignored, which lets callers pass unclipped tiles.
void CVisibilityMap::MarkTile(LONG x, LONG y, WORD bit)
{
    if (m_pMap == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return;
    }
    m_pMap[y * m_nWidth + x].fetch_or(static_cast<WORD>(bit | TILE_EXPLORED), std::memory_order_relaxed);
}

// One quadrant's walk state: reset at the start of each quadrant.
struct CVisibilityMap::SWalk {
    const CSightTree* pTree;
    const BYTE* terrainTable;
    WORD bit;
    LONG cx, cy; // origin cell
    LONG sx, sy; // mirror signs
    // While this is set, the walk is behind an obstacle: open cells end their branch, and blocking
    // cells must reach nBlockingLevel to go on.
    SHORT nBlockingStart; // -1: none
    SHORT nBlockingLevel;
    // Several cells fall on one tile, so a run of cells on the same tile marks it once.
    LONG nLastTile; // -1: none
};

// Visits a node and its children depth first, marking what can be seen. A cell off the map ends
// its branch. The obstacle state in walk is shared by the whole recursion, so the node that began
// an obstacle has to clear it on the way out.
void CVisibilityMap::WalkNode(SWalk& walk, SHORT nNode)
{
    const CSightNode& node = walk.pTree->m_nodes[nNode];
    const LONG cellX = walk.cx + walk.sx * node.x;
    const LONG cellY = walk.cy + walk.sy * node.y;
    // Two cell columns make one tile and eight cell rows make three. Cell row 13 is row 5 of group
    // 1, so its tile row is 3 * 1 + 2 = 5.
    const LONG tileX = FloorDiv(cellX, 2);
    const LONG tileY = 3 * FloorDiv(cellY, 8) + kTileRowOfCellRow[FloorMod(cellY, 8)];

    BOOL bWalkChildren = FALSE;
    if (tileX >= 0 && tileY >= 0 && tileX < m_nWidth && tileY < m_nHeight) {
        const LONG nTile = tileY * m_nWidth + tileX;
        SHORT nCode = 0;
        const BYTE nCost = m_pSearchMap->GetCost(CPoint(cellX, cellY), walk.terrainTable, nCode, m_bOutdoor);
        // A cost of 0xFF marks a cell that blocks sight. The first one on a path is remembered as
        // the start of the obstacle.
        if (nCost == 0xFF) {
            if (walk.nBlockingStart < 0) {
                walk.nBlockingStart = nNode;
            }
            const SHORT nLevel = m_pSearchMap->GetObstacleHeight(nCode);
            // Behind an obstacle, sight continues across blocking cells at least as tall as the
            // tallest met so far. A lower one is not lit and ends its branch.
            if (nLevel >= walk.nBlockingLevel) {
                walk.nBlockingLevel = nLevel;
                if (nTile != walk.nLastTile) {
                    // A taller obstacle also lights the tiles above its face.
                    for (LONG nUp = 0; nUp < nLevel && tileY - nUp >= 0; nUp++) {
                        MarkTile(tileX, tileY - nUp, walk.bit);
                    }
                    walk.nLastTile = nTile;
                }
                bWalkChildren = TRUE;
            }
        } else if (walk.nBlockingStart < 0) {
            if (nTile != walk.nLastTile) {
                MarkTile(tileX, tileY, walk.bit);
                walk.nLastTile = nTile;
            }
            bWalkChildren = TRUE;
        }
    }

    if (bWalkChildren) {
        for (SHORT nChild : node.children) {
            if (nChild != 0) {
                WalkNode(walk, nChild);
            }
        }
    }
    // Leaving the first blocking node ends its obstacle, so the branches beside it are walked with
    // a clear view again.
    if (walk.nBlockingStart == nNode) {
        walk.nBlockingStart = -1;
        walk.nBlockingLevel = 0;
    }
}

// Lights what can be seen from pos for one character bit. The tree is picked by r - 1, so r must
// not exceed MAX_SIGHT_RADIUS; the callers in this class clamp it.
void CVisibilityMap::Reveal(const CPoint& pos, WORD bit, const BYTE* terrainTable, BYTE r)
{
    if (m_pMap == nullptr) {
        return;
    }
    // The tile stood on is marked without a terrain test, so it is lit even with radius 0 or on a
    // blocking cell.
    MarkTile(FloorDiv(pos.x, TILE_SIZE), FloorDiv(pos.y, TILE_SIZE), bit);
    if (r > 0 && m_pSearchMap != nullptr) {
        SWalk walk;
        walk.pTree = &m_sightTrees[r - 1];
        walk.terrainTable = terrainTable;
        walk.bit = bit;
        // Sight works in search cells of 16 by 12 pixels, not in tiles.
        walk.cx = FloorDiv(pos.x, 16);
        walk.cy = FloorDiv(pos.y, 12);
        // A single quadrant tree serves all four by mirroring its coordinates. Cells on the axes
        // are visited in two quadrants, which is harmless because marking only sets bits.
        for (const auto& signs : kQuadrantSigns) {
            walk.sx = signs[0];
            walk.sy = signs[1];
            walk.nBlockingStart = -1;
            walk.nBlockingLevel = 0;
            walk.nLastTile = -1;
            for (SHORT nChild : walk.pTree->m_nodes[0].children) {
                if (nChild != 0) {
                    WalkNode(walk, nChild);
                }
            }
        }
    }

    // A listener placed nowhere (its fog tile was unexplored) is placed again now that more of
    // the visible area may be explored.
    if (m_pArea != nullptr && g_pTessel != nullptr) {
        CPoint ptListener(0, 0);
        INT nZ = 0;
        g_pTessel->cSoundMixer.GetListenerPosition(ptListener, nZ);
        COmnGame* pGame = GameOf(m_pArea);
        // A position of (-1, -1) stands for a listener placed nowhere. The view is flagged as
        // moved only if this area is the one on display.
        if (ptListener.x == -1 && ptListener.y == -1 && pGame != nullptr && pGame->GetVisibleArea() == m_pArea) {
            CSingleLock viewLock(&m_pArea->m_cOmnara.cViewLock, TRUE);
            m_pArea->m_cOmnara.bViewMoved = TRUE;
        }
    }
}

// Clears one character's bit in a square around pos and leaves the explored bit alone. It clears
// by distance and does not repeat the walk, so pos and r should be those of the earlier Reveal.
void CVisibilityMap::ClearSquare(const CPoint& pos, WORD bit, BYTE r)
{
    if (m_pMap == nullptr) {
        return;
    }
    const LONG tx = FloorDiv(pos.x, TILE_SIZE);
    const LONG ty = FloorDiv(pos.y, TILE_SIZE);
    // The upper limits are exclusive: tile column 10 with radius 5 clears columns 4 to 15, cut to
    // the map.
    const LONG x0 = std::max<LONG>(0, tx - r - 1);
    const LONG x1 = std::min<LONG>(m_nWidth, tx + r + 1);
    const LONG y0 = std::max<LONG>(0, ty - r - 1);
    const LONG y1 = std::min<LONG>(m_nHeight, ty + r + 1);
    const WORD mask = static_cast<WORD>(~bit);
    for (LONG y = y0; y < y1; y++) {
        for (LONG x = x0; x < x1; x++) {
            m_pMap[y * m_nWidth + x].fetch_and(mask, std::memory_order_relaxed);
        }
    }
}

// Takes the first slot that is free or already holds id, and reveals from pos with that slot's
// bit; slot 3 gives 0x08. The caller must make sure that a slot is available.
BOOL CVisibilityMap::AddCharacter(const CPoint& pos, LONG id, const BYTE* terrainTable, BYTE radius)
{
    const BYTE r = std::min(radius, MAX_SIGHT_RADIUS);
    INT i = 0;
    while (i < MAXIMUM_CHARACTERS && m_characterIds[i] != CGameObjectArray::INVALID_INDEX && m_characterIds[i] != id) {
        i++;
    }
    if (g_bLoggingOn) {
        g_logLine.Format("CVisibilityMap::AddCharacter : ( %i, %i ) #:%i R:%i \n", static_cast<int>(pos.x),
            static_cast<int>(pos.y), static_cast<int>(id), static_cast<int>(r));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    TESSEL_ASSERT_MSG(i < MAXIMUM_CHARACTERS, "i < MAXIMUM_CHARACTERS");
    m_characterIds[i] = id;
    Reveal(pos, static_cast<WORD>(1u << i), terrainTable, r);
    return TRUE;
}

// Takes away the character's current sight; explored tiles remain explored. With bRemoveId FALSE
// the slot stays reserved, so a later UpdateCharacter can light the map again with the same bit.
void CVisibilityMap::RemoveCharacter(const CPoint& pos, LONG id, BYTE radius, BOOL bRemoveId)
{
    const BYTE r = std::min(radius, MAX_SIGHT_RADIUS);
    const INT i = FindSlot(id);
    if (i < 0) {
        return;
    }
    if (bRemoveId) {
        m_characterIds[i] = CGameObjectArray::INVALID_INDEX;
    }
    ClearSquare(pos, static_cast<WORD>(1u << i), r);
}

void CVisibilityMap::UpdateCharacter(const CPoint& oldPos, const CPoint& newPos, LONG id, const BYTE* terrainTable,
    BYTE radius, BOOL bForce)
{
    const BYTE r = std::min(radius, MAX_SIGHT_RADIUS);
    // An unchanged position costs nothing unless bForce asks for the sight to be worked out again
    // on the spot.
    if (newPos == oldPos && !bForce) {
        return;
    }
    const INT i = FindSlot(id);
    if (i < 0) {
        return;
    }
    const WORD bit = static_cast<WORD>(1u << i);
    // The old square must be cleared first: it usually overlaps the new one, and clearing it
    // afterwards would wipe bits just set.
    ClearSquare(oldPos, bit, r);
    Reveal(newPos, bit, terrainTable, r);
}

// Sets the explored bit alone, so no tile counts as seen because of it.
void CVisibilityMap::ExploreAll()
{
    if (m_pMap == nullptr) {
        return;
    }
    const LONG nTiles = static_cast<LONG>(m_nWidth) * m_nHeight;
    for (LONG i = 0; i < nTiles; i++) {
        m_pMap[i].fetch_or(TILE_EXPLORED, std::memory_order_relaxed);
    }
}

// Keeps the seen bits and drops the rest. A tile in sight therefore stays seen but is unexplored
// until a Reveal marks it again.
void CVisibilityMap::UnexploreAll()
{
    if (m_pMap == nullptr) {
        return;
    }
    const LONG nTiles = static_cast<LONG>(m_nWidth) * m_nHeight;
    for (LONG i = 0; i < nTiles; i++) {
        m_pMap[i].fetch_and(TILE_SEEN, std::memory_order_relaxed);
    }
}

// ---- explored bitmap ----------------------------------------------------------------------------

void CVisibilityMap::Marshal(BYTE** ppData, DWORD* pnData)
{
    TESSEL_ASSERT_MSG(ppData != NULL && pnData != NULL, "pData != NULL && pnData != NULL");
    *ppData = nullptr;
    *pnData = 0;
    // One bit per tile, row by row, lowest bit first. Ten tiles need (10 + 7) / 8 = 2 bytes, and
    // tile 9 is bit 1 of byte 1.
    const DWORD nTiles = static_cast<DWORD>(m_nWidth) * static_cast<DWORD>(m_nHeight);
    const DWORD nBytes = (nTiles + 7) / 8;
    // With no map, or when the allocation below fails, the caller gets the null pointer and zero
    // size set above.
    if (m_pMap == nullptr || nBytes == 0) {
        return;
    }
    // The trailing parentheses zero the buffer, which the loop relies on as it only sets bits. The
    // caller takes ownership and must free it with delete[].
    BYTE* pData = new (std::nothrow) BYTE[nBytes]();
    if (pData == nullptr) {
        return;
    }
    for (DWORD n = 0; n < nTiles; n++) {
        if (m_pMap[n].load(std::memory_order_relaxed) & TILE_EXPLORED) {
            pData[n / 8] = static_cast<BYTE>(pData[n / 8] | (1u << (n % 8)));
        }
    }
    *ppData = pData;
    *pnData = nBytes;
}

// Adds the explored bits of a bitmap in Marshal's layout to the map. Tiles already explored stay
// so, even where the bitmap has a zero.
void CVisibilityMap::Unmarshal(const BYTE* pData, DWORD nData)
{
    TESSEL_ASSERT_MSG(pData != NULL && nData > 0, "pData != NULL && nData > 0");
    if (m_pMap == nullptr) {
        return;
    }
    const DWORD nTiles = static_cast<DWORD>(m_nWidth) * static_cast<DWORD>(m_nHeight);
    const DWORD nNeeded = (nTiles + 7) / 8;
    if (nData < nNeeded && g_bLoggingOn) {
        g_logLine.Format("CVisibilityMap::Unmarshal : explored bitmap of %u bytes, %u needed; the rest stays unexplored\n",
            static_cast<unsigned>(nData), static_cast<unsigned>(nNeeded));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    // The smaller limit keeps the loop inside both a short buffer and the map, and skips the
    // padding bits of the last byte.
    const DWORD nRead = std::min(nTiles, nData * 8);
    for (DWORD n = 0; n < nRead; n++) {
        if (pData[n / 8] & (1u << (n % 8))) {
            m_pMap[n].fetch_or(TILE_EXPLORED, std::memory_order_relaxed);
        }
    }
}

// ---- tile codes ---------------------------------------------------------------------------------

namespace {

// A corner's two bits at corner 0's places: 0x10 seen by nobody, 0x01 not explored.
inline unsigned VisibilityCornerBits(WORD c)
{
    return ((c & CVisibilityMap::TILE_SEEN) == 0 ? 0x10u : 0u) | ((c & CVisibilityMap::TILE_EXPLORED) == 0 ? 0x01u : 0u);
}

// The code of the four corner values (tile, below, below right, right): corner k's bits shifted
// by k.
inline BYTE VisibilityCornerCode(WORD c0, WORD c1, WORD c2, WORD c3)
{
    // The low four bits tell which corners are unexplored, the high four which are unseen. If only
    // corner 0 is seen and explored, the others give 0x22, 0x44 and 0x88, together 0xEE. Zero
    // means a fully clear tile.
    return static_cast<BYTE>(VisibilityCornerBits(c0) | (VisibilityCornerBits(c1) << 1)
        | (VisibilityCornerBits(c2) << 2) | (VisibilityCornerBits(c3) << 3));
}

} // namespace

// Builds the code from the tile and its neighbours below, below right and to the right. A
// neighbour beyond the map's edge is replaced by the tile itself, so the border adds no fog of its
// own.
BYTE CVisibilityMap::GetTileCode(LONG nTile) const
{
    TESSEL_ASSERT_MSG(m_pMap != nullptr && nTile >= 0 && nTile < (m_nWidth * m_nHeight),
        "nTile >= 0 && nTile < (m_nWidth * m_nHeight)");
    const LONG nColumn = nTile % m_nWidth;
    const BOOL bLastRow = nTile + m_nWidth >= m_nWidth * m_nHeight;
    const BOOL bLastColumn = nColumn == m_nWidth - 1;
    const WORD c0 = m_pMap[nTile].load(std::memory_order_relaxed);
    const WORD c1 = bLastRow ? c0 : m_pMap[nTile + m_nWidth].load(std::memory_order_relaxed);
    // In the last column, an index one further would land on the first tile of a later row, so the
    // column has to be tested as well as the row.
    const WORD c2 = (bLastRow || bLastColumn) ? c0 : m_pMap[nTile + m_nWidth + 1].load(std::memory_order_relaxed);
    const WORD c3 = bLastColumn ? c0 : m_pMap[nTile + 1].load(std::memory_order_relaxed);
    return VisibilityCornerCode(c0, c1, c2, c3);
}

// Gives the same codes as GetTileCode for the columns from nCol0 up to but not including nCol1.
// pCodes needs room for nCol1 - nCol0 bytes and is left untouched when the range is empty or off
// the map.
void CVisibilityMap::GetRowTileCodes(LONG nRow, LONG nCol0, LONG nCol1, BYTE* pCodes) const
{
    TESSEL_ASSERT_MSG(m_pMap != nullptr && nRow >= 0 && nRow < m_nHeight && nCol0 >= 0 && nCol1 <= m_nWidth,
        "nRow >= 0 && nRow < m_nHeight && nCol0 >= 0 && nCol1 <= m_nWidth");
    if (m_pMap == nullptr || nRow < 0 || nRow >= m_nHeight || nCol0 < 0 || nCol1 > m_nWidth) {
        return;
    }
    const std::atomic<WORD>* pRow = m_pMap + static_cast<ptrdiff_t>(nRow) * m_nWidth;
    // For the last row this points just past the array; it is not read then.
    const std::atomic<WORD>* pBelow = pRow + m_nWidth;
    // The last row's tiles have no row below: their lower corners copy corner 0, as the last
    // column's right ones do. Each tile's bits are worked out once: a tile's right and
    // below-right corners are the next tile's own and below corners.
    const BOOL bLastRow = nRow == m_nHeight - 1;
    if (nCol0 >= nCol1) {
        return;
    }
    unsigned nTile = VisibilityCornerBits(pRow[nCol0].load(std::memory_order_relaxed));
    unsigned nBelow = bLastRow ? nTile : VisibilityCornerBits(pBelow[nCol0].load(std::memory_order_relaxed));
    for (LONG col = nCol0; col < nCol1; col++) {
        const BOOL bLastColumn = col == m_nWidth - 1;
        const unsigned nRight = bLastColumn ? nTile : VisibilityCornerBits(pRow[col + 1].load(std::memory_order_relaxed));
        const unsigned nBelowRight
            = (bLastRow || bLastColumn) ? nTile : VisibilityCornerBits(pBelow[col + 1].load(std::memory_order_relaxed));
        pCodes[col - nCol0] = static_cast<BYTE>(nTile | (nBelow << 1) | (nBelowRight << 2) | (nRight << 3));
        nTile = nRight;
        // In the last row a lower corner copies its own tile, and the next tile is the one to the
        // right, hence nRight.
        nBelow = bLastRow ? nRight : nBelowRight;
    }
}

// Fetches the codes of a block of 2 by 2 tiles in the order tile, right, below, below right.
// Entries for tiles off the map are not written, so the caller should fill codes beforehand. The
// lock keeps Init and Uninit from replacing the map meanwhile.
void CVisibilityMap::GetTileCodes(SHORT nBlock, BYTE codes[4])
{
    CSingleLock lock(&m_lock, TRUE);
    const LONG nBlocksPerRow = m_nWidth / 2;
    if (m_pMap == nullptr || nBlocksPerRow == 0) {
        return;
    }
    const LONG nTiles = static_cast<LONG>(m_nWidth) * m_nHeight;
    // With a width of 5 there are 2 blocks per row, so block 3 starts at 1 * 2 * 5 + 1 * 2 = 12,
    // which is row 2, column 2.
    const LONG t = (nBlock / nBlocksPerRow) * 2 * m_nWidth + (nBlock % nBlocksPerRow) * 2;
    codes[0] = GetTileCode(t);
    const BOOL bRight = (t + 1) % m_nWidth != 0;
    const BOOL bBelow = t + m_nWidth < nTiles;
    if (bRight) {
        codes[1] = GetTileCode(t + 1);
    }
    if (bBelow) {
        codes[2] = GetTileCode(t + m_nWidth);
    }
    if (bRight && bBelow) {
        codes[3] = GetTileCode(t + m_nWidth + 1);
    }
}

// Tiles off the map, or a map not yet set up, count as unexplored.
BOOL CVisibilityMap::IsTileExplored(LONG x, LONG y) const
{
    if (m_pMap == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return FALSE;
    }
    return (m_pMap[y * m_nWidth + x].load(std::memory_order_relaxed) & TILE_EXPLORED) != 0;
}

BOOL CVisibilityMap::IsTileSeen(LONG x, LONG y) const
{
    if (m_pMap == nullptr || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return FALSE;
    }
    // True while at least one of the bits in TILE_SEEN is set, whichever character it belongs to.
    return (m_pMap[y * m_nWidth + x].load(std::memory_order_relaxed) & TILE_SEEN) != 0;
}
