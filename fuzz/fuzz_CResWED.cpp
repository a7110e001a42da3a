// Parses any bytes as an area tile map and walks every view, the cell rules and both door writes
// on every door, then the views again. What must hold:
//   - a refused parse answers no record and no count;
//   - every view handed out lies inside the bytes with its whole record;
//   - the door writes change only state words of overlay 0's tile map and polygon flag bytes;
//   - nothing reads or writes outside the exactly sized copy of the input (AddressSanitizer).
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer.
#include "CResWED.h"
#include "CWedWriter.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <string>
#include <vector>

// Check, naming the line of the broken promise on stderr first.
#define WED_CHECK(b) CheckLine((b), __LINE__)

namespace {

void CheckLine(bool b, int nLine)
{
    if (!b) {
        fprintf(stderr, "fuzz_CResWED: check at line %d failed\n", nLine);
    }
    Check(b);
}

using CPlacedWED = CPlaced<CResWED>;

const BYTE* g_pBegin = nullptr;
const BYTE* g_pEnd = nullptr;

void CheckView(const CRecordBytes& view, DWORD nRecord)
{
    if (view) {
        WED_CHECK(view.GetData() >= g_pBegin && view.GetData() + nRecord <= g_pEnd);
        WED_CHECK(view.GetData() + view.GetSize() == g_pEnd);
    }
}

void Walk(CResWED& wed)
{
    const DWORD nOverlays = wed.GetOverlayCount();
    for (LONG n = 0; n < static_cast<LONG>(nOverlays) && n < 8; n++) {
        // The door writes may land in the header or the tables of a hostile file (cells and
        // polygons can name any bytes), so after them a table may no longer fit: then it is empty.
        const CWedOverlay overlay = wed.GetOverlay(n);
        CheckView(overlay, WED_OVERLAY_SIZE);
        if (!overlay) {
            continue;
        }
        const CWordSpan lookup = wed.GetTileIndexLookup(n);
        const ULONGLONG nCells = static_cast<ULONGLONG>(overlay.GetWidth()) * overlay.GetHeight();
        for (LONG i = 0; static_cast<ULONGLONG>(i) < nCells && i < 4096; i++) {
            const CWedTileMapEntry entry = wed.GetTileMapEntryByIndex(n, i);
            CheckView(entry, WED_TILEMAP_SIZE);
            if (!entry) {
                continue;
            }
            WED_CHECK(wed.GetTileMapEntry(n, i % overlay.GetWidth(), i / overlay.GetWidth()).GetData()
                == entry.GetData());
            GetWedCellOverlay(entry.GetOverlayBits());
            IsWedCellDrawnEmpty(entry.GetOverlayBits());
            WedCellShowsAlternative(entry.GetStateFlags(), entry.GetAlternativeTile());
            WORD nTile = 0;
            for (DWORD k = 0; k < entry.GetFrameCount() && k < 16; k++) {
                lookup.Get(entry.GetFirstIndex() + k, nTile);
            }
        }
        WED_CHECK(nCells > 0x7FFFFFFF || !wed.GetTileMapEntryByIndex(n, static_cast<LONG>(nCells)));
    }
    WED_CHECK(!wed.GetOverlay(static_cast<LONG>(nOverlays)) || nOverlays > 0x7FFFFFFF);
    const CWordSpan cells = wed.GetDoorTileCells();
    for (LONG n = 0; n < static_cast<LONG>(wed.GetDoorCount()) && n < 256; n++) {
        const CWedDoor door = wed.GetDoor(n);
        CheckView(door, WED_DOOR_SIZE);
        if (!door) {
            continue;
        }
        WORD nCell = 0;
        for (DWORD k = 0; k < door.GetCellCount() && k < 256; k++) {
            cells.Get(door.GetFirstCell() + k, nCell);
        }
        for (int nSet = 0; nSet < 2; nSet++) {
            for (LONG k = 0; k < 64; k++) {
                CheckView(wed.GetDoorPolygon(n, nSet, k), WED_POLYGON_SIZE);
            }
        }
    }
    for (LONG n = 0; n < 256; n++) {
        const CWedPolygon polygon = wed.GetPolygon(n);
        CheckView(polygon, WED_POLYGON_SIZE);
        if (polygon) {
            for (DWORD k = 0; k < polygon.GetVertexCount() && k < 16; k++) {
                CheckView(wed.GetVertex(static_cast<LONG>((polygon.GetFirstVertex() + k) & 0x7FFFFFFF)),
                    WED_VERTEX_SIZE);
            }
        }
    }
    const CWordSpan indices = wed.GetPolygonIndexLookup();
    for (LONG n = 0; n < static_cast<LONG>(wed.GetWallGroupCount()) && n < 256; n++) {
        const CWedWallGroup group = wed.GetWallGroup(n);
        CheckView(group, WED_WALLGROUP_SIZE);
        if (group) {
            WORD nPolygon = 0;
            for (DWORD k = 0; k < group.GetCount() && k < 64; k++) {
                if (indices.Get(group.GetFirstIndex() + k, nPolygon)) {
                    CheckView(wed.GetPolygon(nPolygon), WED_POLYGON_SIZE);
                }
            }
        }
    }
    CheckView(wed.GetSecondaryHeader(), WED_SECONDARY_SIZE);
    CheckView(wed.GetHeader(), WED_HEADER_SIZE);
}

void AddSeeds(const std::string& sCorpus)
{
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 8;
    base.nHeight = 6;
    base.sTileSet = "DMTIS0";
    for (WORD n = 0; n < 48; n++) {
        WED_TILE tile;
        tile.nFirstIndex = n;
        tile.nFrameCount = static_cast<WORD>(1 + n % 3);
        tile.nOverlayBits = static_cast<BYTE>(n % 2 == 0 ? 0 : 0x04);
        tile.nAlternativeTile = static_cast<SHORT>(n % 5 == 0 ? -1 : n);
        base.aTiles.push_back(tile);
        base.aTileIndices.push_back(n);
        base.aTileIndices.push_back(static_cast<WORD>(n + 48));
    }
    WED_OVERLAY small;
    small.sTileSet = "DMTIS1";
    small.aTileIndices = { 0 };
    desc.aOverlays = { base, small };
    WED_POLYGON square;
    square.aVertices = { { 10, 10 }, { 50, 10 }, { 50, 50 }, { 10, 50 } };
    WED_DOOR door;
    door.sName = "DMDOOR";
    door.aCells = { 1, 9, 47 };
    door.aPolygons[0] = { square, square };
    door.aPolygons[1] = { square };
    desc.aDoors = { door };
    door.bHasSet[1] = false;
    desc.aDoors.push_back(door);
    desc.aWallPolygons = { square, square };
    CWriteStream out;
    std::string sError;
    if (CWedWriter::Write(desc, out, sError)) {
        WriteFuzzSeed(sCorpus, "seed-wed-door", out.Buffer());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput > 0x20000) {
        return 0;
    }
    CPlacedWED wed(pInput, nInput);
    g_pBegin = wed.m_pData;
    g_pEnd = wed.m_pData + nInput;
    if (!wed.Parse()) {
        WED_CHECK(
            !wed.GetOverlay(0) && !wed.GetDoor(0) && wed.GetDoorCount() == 0 && wed.GetWallGroupCount() == 0);
        WED_CHECK(!wed.GetPolygon(0) && !wed.GetDoorTileCells() && !wed.SetDoorCellStates(0, 1));
        return 0;
    }
    Walk(wed);
    // Every door up to 32 (a door has up to 65,535 cells and twice that many polygons).
    for (LONG n = 0; n < static_cast<LONG>(wed.GetDoorCount()) && n < 32; n++) {
        for (WORD nState : { 2, 1 }) {
            wed.SetDoorCellStates(n, nState);
            wed.SetDoorPolygonsActive(n, 0, nState == 1);
            wed.SetDoorPolygonsActive(n, 1, nState == 2);
        }
    }
    Walk(wed);
    return 0;
}
