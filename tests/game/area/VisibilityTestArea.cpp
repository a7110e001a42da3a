// VisibilityTestArea (see the header).
#include "VisibilityTestArea.h"

#include <cstring>

#include "CSearchBitmap.h"

// Gathers terrain codes and door marks in two row-by-row buffers, then turns them into a working
// area. The setters touch only these buffers; Init passes them to the search map and then starts
// the visibility map, whose words TilesWith reads back.
const BYTE VisibilityTestArea::SIGHT_TABLE[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 5, 5, 255, 5, 5, 255, 5, 5 };

VisibilityTestArea::VisibilityTestArea(LONG nAreaX, LONG nAreaY, LONG nCellsX, LONG nCellsY, BYTE code, WORD areaType)
    : m_pArea(std::make_unique<CGameArea>(0))
    , m_nCellsX(nCellsX)
    , m_nCellsY(nCellsY)
    , m_codes(static_cast<size_t>(nCellsX * nCellsY), code)
    , m_doors(static_cast<size_t>(nCellsX * nCellsY), 0)
{
    m_pArea->m_cOmnara.nAreaX = nAreaX;
    m_pArea->m_cOmnara.nAreaY = nAreaY;
    m_pArea->m_header.m_areaType = areaType;
}

VisibilityTestArea::~VisibilityTestArea()
{
    // Undone in the reverse order of Init, while m_pArea still owns both maps.
    m_pArea->m_visibility.Uninit();
    m_pArea->m_search.Uninit();
}

// x must stay below m_nCellsX: with 10 columns (3, 2) is index 23, but (12, 2) would be 32, the
// cell (2, 3).
void VisibilityTestArea::SetCode(LONG x, LONG y, BYTE code) { m_codes[static_cast<size_t>(y * m_nCellsX + x)] = code; }

void VisibilityTestArea::MarkOpaqueDoor(LONG x, LONG y) { m_doors[static_cast<size_t>(y * m_nCellsX + x)] = 0x80; }

void VisibilityTestArea::Init()
{
    CSearchBitmap& search = m_pArea->m_search;
    search.InitFromValues(m_pArea.get(), m_codes.data(), m_nCellsX, m_nCellsY, 4);
    std::vector<CPoint> doors;
    for (LONG y = 0; y < m_nCellsY; y++) {
        for (LONG x = 0; x < m_nCellsX; x++) {
            // Any nonzero mark counts; the cell's terrain code stays as set.
            if (m_doors[static_cast<size_t>(y * m_nCellsX + x)] != 0) {
                doors.emplace_back(x, y);
            }
        }
    }
    if (!doors.empty()) {
        search.MarkDoorCells(doors.data(), static_cast<WORD>(doors.size()), FALSE);
    }
    m_pArea->m_visibility.Init(m_pArea.get());
}

std::set<std::pair<LONG, LONG>> VisibilityTestArea::TilesWith(WORD mask)
{
    std::set<std::pair<LONG, LONG>> tiles;
    CVisibilityMap& map = Map();
    // Bounds are the visibility map's own tiles, not the search cells.
    for (LONG y = 0; y < map.m_nHeight; y++) {
        for (LONG x = 0; x < map.m_nWidth; x++) {
            // Mask 3 rejects a word of 1; mask 0 accepts every tile.
            if ((map.m_pMap[y * map.m_nWidth + x].load() & mask) == mask) {
                tiles.emplace(x, y);
            }
        }
    }
    return tiles;
}
