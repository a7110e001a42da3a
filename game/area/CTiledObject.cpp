// CTiledObject: the requested tile state of a WED door-table entry, applied at the next render.
#include "CTiledObject.h"

#include <cstring>

#include "AreaPolygon.h"
#include "CGameArea.h"
#include "COmnTileSet.h"
#include "COmnara.h"
#include "CResWED.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"

namespace {

// Formats into the shared g_logLine, and does nothing while logging is off.
void LogTiled(const CResRef& resRef, const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CTiledObject: %s: %s\n", resRef.GetTerminated().c_str(), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

} // namespace

CTiledObject::CTiledObject()
    : m_nEntry(-1)
    , m_pResWed(nullptr)
    , m_nState(STATE_PRIMARY)
    , m_nCurrentState(STATE_PRIMARY)
    , m_posList(nullptr)
{
}

// Finds the door by comparing all 8 raw name bytes, so case and padding count. The first match
// wins. m_nEntry stays -1 when there is no WED or no match, and the other methods take that as
// nothing to switch.
void CTiledObject::FindEntry()
{
    m_nEntry = -1;
    if (m_pResWed == nullptr) {
        return;
    }
    const DWORD nDoors = m_pResWed->GetDoorCount();
    for (DWORD n = 0; n < nDoors && n <= 0xFFFF; n++) {
        const CWedDoor door = m_pResWed->GetDoor(static_cast<LONG>(n));
        if (door && memcmp(door.GetNameBytes(), m_resRef.GetBuffer(), 8) == 0) {
            m_nEntry = static_cast<LONG>(n);
            return;
        }
    }
    LogTiled(m_resRef, "Tiled object resref not found");
}

// The area lock covers both the list insert and Init, and the list position returned by AddTail is
// kept so that RemoveFromArea can unlink the object without a search.
void CTiledObject::AddToArea(CGameArea* pArea, const CResRef& resRef, WORD state)
{
    CSingleLock lock(&pArea->m_critSect, TRUE);
    Init(pArea->m_pResWED, resRef, pArea->m_lTiledObjects.AddTail(this), state);
}

void CTiledObject::RemoveFromArea(CGameArea* pArea)
{
    if (pArea == nullptr || m_posList == nullptr) {
        return;
    }
    CSingleLock lock(&pArea->m_critSect, TRUE);
    pArea->m_lTiledObjects.RemoveAt(m_posList);
    // Clearing the position turns a second removal into a no-op.
    m_posList = nullptr;
}

void CTiledObject::Init(CResWED* pResWed, const CResRef& resRef, POSITION pos, WORD state)
{
    m_pResWed = pResWed;
    m_posList = pos;
    m_resRef = resRef;
    FindEntry();
    SetState(state);
    // The tiles are taken to start in the primary state. If the requested state is secondary, the
    // two now differ and the next Update does the swap.
    m_nCurrentState = STATE_PRIMARY;
    if (m_nEntry != -1) {
        SetPolygonsActive1(m_nEntry, TRUE);
        SetPolygonsActive2(m_nEntry, FALSE);
    }
}

// The requested state is kept while the applied one goes back to primary, so the next Update
// applies a secondary request to the new WED.
void CTiledObject::SetWED(CResWED* pResWed)
{
    m_pResWed = pResWed;
    FindEntry();
    m_nCurrentState = STATE_PRIMARY;
    if (m_nEntry != -1) {
        SetPolygonsActive1(m_nEntry, TRUE);
        SetPolygonsActive2(m_nEntry, FALSE);
    }
}

void CTiledObject::SetPolygonsActive1(LONG nEntry, BOOL bActive)
{
    if (m_pResWed != nullptr) {
        m_pResWed->SetDoorPolygonsActive(nEntry, 0, bActive);
    }
}

void CTiledObject::SetPolygonsActive2(LONG nEntry, BOOL bActive)
{
    if (m_pResWed != nullptr) {
        m_pResWed->SetDoorPolygonsActive(nEntry, 1, bActive);
    }
}

// Applies the requested state once: door cell states, tile images and polygons are switched
// together, and later calls return early until the request changes.
void CTiledObject::Update(COmnara* pViewport)
{
    const WORD state = GetState();
    if (m_pResWed == nullptr || state == m_nCurrentState || m_nEntry == -1) {
        return;
    }
    if (state != STATE_PRIMARY && state != STATE_SECONDARY) {
        LogTiled(m_resRef, "requested state other than 1 or 2 ignored");
        return;
    }
    // Recorded before the door data is checked, so missing data is logged once per change of state
    // and not at each render.
    m_nCurrentState = state;
    const CWedDoor door = m_pResWed->GetDoor(m_nEntry);
    const CWordSpan cells = m_pResWed->GetDoorTileCells();
    const CWordSpan lookup = m_pResWed->GetTileIndexLookup(0);
    const CWedOverlay overlay = m_pResWed->GetOverlay(0);
    if (!door || !cells || !overlay) {
        LogTiled(m_resRef, "no door tile cells");
        return;
    }
    m_pResWed->SetDoorCellStates(m_nEntry, state);
    COmnTileSet* pTiles = pViewport != nullptr ? pViewport->pTileSets[0] : nullptr;
    const DWORD nMapCells = static_cast<DWORD>(overlay.GetWidth()) * overlay.GetHeight();
    BOOL bSkipped = FALSE;
    // Each door cell goes through three steps: the door's cell list gives a map cell, its tile map
    // entry gives a lookup index, and the lookup gives the primary tile. A cell that fails a step
    // is skipped and the rest still switch.
    for (DWORD k = 0; k < door.GetCellCount(); k++) {
        WORD nCell = 0;
        WORD nPrimary = 0;
        const CWedTileMapEntry entry
            = cells.Get(static_cast<DWORD>(door.GetFirstCell()) + k, nCell) && nCell < nMapCells
            ? m_pResWed->GetTileMapEntryByIndex(0, nCell)
            : CWedTileMapEntry();
        if (!entry || !lookup.Get(entry.GetFirstIndex(), nPrimary)) {
            bSkipped = TRUE;
            continue;
        }
        const WORD nAlternate = static_cast<WORD>(entry.GetAlternativeTile());
        // Without a viewport tile set the images are left alone, but cell states and polygons
        // still change.
        if (pTiles != nullptr) {
            if (state == STATE_PRIMARY) {
                pTiles->SwapTile(nAlternate, nPrimary);
            } else {
                pTiles->SwapTile(nPrimary, nAlternate);
            }
        }
    }
    if (bSkipped) {
        LogTiled(m_resRef, "tile cells outside the tile map skipped");
    }
    // One polygon set is switched on and the other off, matching the tiles.
    SetPolygonsActive1(m_nEntry, state == STATE_PRIMARY);
    SetPolygonsActive2(m_nEntry, state == STATE_SECONDARY);
}

// Changes the request alone; tiles and polygons follow at the next Update.
void CTiledObject::Toggle()
{
    const WORD state = GetState();
    if (state == STATE_PRIMARY) {
        SetState(STATE_SECONDARY);
    } else if (state == STATE_SECONDARY) {
        SetState(STATE_PRIMARY);
    } else {
        LogTiled(m_resRef, "toggle of a state other than 1 or 2 ignored");
    }
}

std::vector<CPoint> CTiledObject::ReadCells(const char* szArea, const char* szObject, const BYTE* pVertices,
    DWORD nVertices, DWORD dwStart, WORD nCount)
{
    std::vector<CPoint> cells;
    // The count returned by the range check limits the loop. A null array or a zero count gives an
    // empty result without calling it.
    const WORD n = pVertices != nullptr && nCount != 0
        ? CheckAreaVertexRange(szArea, szObject, dwStart, nCount, nVertices)
        : 0;
    cells.reserve(n);
    for (WORD i = 0; i < n; i++) {
        // Widened to size_t before the multiplication, so the byte offset is not computed in 32
        // bits where size_t is larger.
        const BYTE* p = pVertices + (static_cast<size_t>(dwStart) + i) * AREA_FILE_VERTEX_SIZE;
        cells.emplace_back(ReadUint16LE(p), ReadUint16LE(p + 2));
    }
    return cells;
}

// Narrows each coordinate to its low 16 bits.
std::vector<CPoint16> CTiledObject::ToPoints(const std::vector<CPoint>& cells)
{
    std::vector<CPoint16> a;
    a.reserve(cells.size());
    for (const CPoint& pt : cells) {
        a.push_back({ static_cast<WORD>(pt.x), static_cast<WORD>(pt.y) });
    }
    return a;
}
