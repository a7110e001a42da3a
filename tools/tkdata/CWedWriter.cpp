/*
 * Serialises an area description into one growing buffer and hands it to the stream in a single
 * write. Space for the header and the fixed tables is reserved first; the variable sections are
 * then appended while their start offsets are noted in a WED_LAYOUT, and the reserved tables are
 * filled in from those notes. The order of the append loops matters, because door cells, polygons
 * and vertices are found through running counts that assume it. Patches go over the finished
 * buffer, and the stream and the caller's layout stay untouched until they have succeeded.
 */
#include "CWedWriter.h"

#include <algorithm>

#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

void Put16(std::vector<BYTE>& a, WORD v)
{
    a.push_back(static_cast<BYTE>(v));
    a.push_back(static_cast<BYTE>(v >> 8));
}

void Put32(std::vector<BYTE>& a, DWORD v)
{
    Put16(a, static_cast<WORD>(v));
    Put16(a, static_cast<WORD>(v >> 16));
}

// Adds exactly eight bytes: a longer name is cut, a shorter one is padded with zeros, and a name
// of eight characters has no terminator.
void PutResRef(std::vector<BYTE>& a, const std::string& s)
{
    for (size_t n = 0; n < 8; n++) {
        a.push_back(n < s.size() ? static_cast<BYTE>(s[n]) : 0);
    }
}

// Overwrites bytes that are already in the buffer, where Put32 appends, so nOffset + 4 must not
// exceed the buffer's size.
void Set32(std::vector<BYTE>& a, DWORD nOffset, DWORD v)
{
    WriteUint32LE(a.data() + nOffset, v);
}

void BoundingBox(const WED_POLYGON& polygon, WORD& nLeft, WORD& nRight, WORD& nTop, WORD& nBottom)
{
    // Without vertices there is nothing to derive from, so the stored box is used even when
    // bDeriveBox is set.
    if (!polygon.bDeriveBox || polygon.aVertices.empty()) {
        nLeft = polygon.nLeft;
        nRight = polygon.nRight;
        nTop = polygon.nTop;
        nBottom = polygon.nBottom;
        return;
    }
    // Starting from inverted extremes lets the first vertex set all four sides. Both ends are
    // inclusive: vertices at x 10 and 50 give nLeft 10 and nRight 50.
    nLeft = nTop = 0xFFFF;
    nRight = nBottom = 0;
    for (const WED_VERTEX& v : polygon.aVertices) {
        nLeft = std::min(nLeft, v.x);
        nRight = std::max(nRight, v.x);
        nTop = std::min(nTop, v.y);
        nBottom = std::max(nBottom, v.y);
    }
}

} // namespace

BOOL CWedWriter::Write(const WED_DESC& desc, CWriteStream& out, std::string& sError, WED_LAYOUT* pLayout)
{
    // The recorded offsets count from the start of the buffer, so they are file offsets only if
    // nothing precedes it in the stream.
    if (out.Size() != 0) {
        sError = "the WED goes into an empty stream";
        return FALSE;
    }
    WED_LAYOUT layout;
    // The signature starts the buffer (built with it: an insert into the empty vector draws a
    // false overflow warning from the optimiser).
    std::vector<BYTE> a { 'W', 'E', 'D', ' ', 'V', '1', '.', '3' };
    Put32(a, static_cast<DWORD>(desc.aOverlays.size()));
    Put32(a, static_cast<DWORD>(desc.aDoors.size()));
    // Sixteen bytes are filled so far; the other sixteen hold the four section offsets set near
    // the end.
    a.resize(HEADER_SIZE, 0);

    layout.nOverlayTable = static_cast<DWORD>(a.size());
    a.resize(a.size() + OVERLAY_SIZE * desc.aOverlays.size(), 0);
    layout.nSecondary = static_cast<DWORD>(a.size());
    a.resize(a.size() + SECONDARY_SIZE, 0);
    layout.nDoorTable = static_cast<DWORD>(a.size());
    a.resize(a.size() + DOOR_SIZE * desc.aDoors.size(), 0);

    for (const WED_OVERLAY& overlay : desc.aOverlays) {
        layout.aTileMaps.push_back(static_cast<DWORD>(a.size()));
        const size_t nTiles = static_cast<size_t>(overlay.nWidth) * overlay.nHeight;
        for (size_t n = 0; n < nTiles; n++) {
            // The grid decides the count: a 2 × 2 overlay writes four records, and a fifth entry
            // in aTiles is ignored.
            const WED_TILE tile = n < overlay.aTiles.size() ? overlay.aTiles[n] : WED_TILE();
            Put16(a, tile.nFirstIndex);
            Put16(a, tile.nFrameCount);
            Put16(a, static_cast<WORD>(tile.nAlternativeTile));
            a.push_back(tile.nOverlayBits);
            a.push_back(tile.nAnimationSpeed);
            Put16(a, tile.nStateFlags);
        }
    }
    for (const WED_OVERLAY& overlay : desc.aOverlays) {
        layout.aTileIndices.push_back(static_cast<DWORD>(a.size()));
        for (WORD n : overlay.aTileIndices) {
            Put16(a, n);
        }
    }
    layout.nDoorCells = static_cast<DWORD>(a.size());
    for (const WED_DOOR& door : desc.aDoors) {
        for (WORD n : door.aCells) {
            Put16(a, n);
        }
    }

    // The polygons in table order, then their vertices.
    std::vector<const WED_POLYGON*> aPolygons;
    for (const WED_POLYGON& polygon : desc.aWallPolygons) {
        aPolygons.push_back(&polygon);
    }
    layout.nPolygons = static_cast<DWORD>(a.size());
    // nNext predicts where each door set will start before any polygon is written. With two wall
    // polygons at offset P, the first door's set 1 is at P + 36; if it holds one polygon, set 2 is
    // at P + 54. An empty set shares its offset with whatever follows.
    DWORD nNext = layout.nPolygons + POLYGON_SIZE * static_cast<DWORD>(aPolygons.size());
    for (const WED_DOOR& door : desc.aDoors) {
        for (int nSet = 0; nSet < 2; nSet++) {
            layout.aDoorSets[nSet].push_back(nNext);
            for (const WED_POLYGON& polygon : door.aPolygons[nSet]) {
                aPolygons.push_back(&polygon);
            }
            nNext += POLYGON_SIZE * static_cast<DWORD>(door.aPolygons[nSet].size());
        }
    }
    // This is an index into the vertex table, not a byte offset: polygons of 4 and 3 vertices
    // start at 0 and 4. The vertex loop below must walk aPolygons in the same order.
    DWORD nVertex = 0;
    for (const WED_POLYGON* pPolygon : aPolygons) {
        WORD nLeft, nRight, nTop, nBottom;
        BoundingBox(*pPolygon, nLeft, nRight, nTop, nBottom);
        Put32(a, nVertex);
        Put16(a, static_cast<WORD>(pPolygon->aVertices.size()));
        Put16(a, 0);
        a.push_back(pPolygon->nFlags);
        a.push_back(0);
        Put16(a, nLeft);
        Put16(a, nRight);
        Put16(a, nTop);
        Put16(a, nBottom);
        nVertex += static_cast<DWORD>(pPolygon->aVertices.size());
    }
    layout.nVertices = static_cast<DWORD>(a.size());
    for (const WED_POLYGON* pPolygon : aPolygons) {
        for (const WED_VERTEX& v : pPolygon->aVertices) {
            Put16(a, v.x);
            Put16(a, v.y);
        }
    }

    std::vector<std::pair<WORD, WORD>> aGroups = desc.aWallGroups;
    std::vector<WORD> aIndices = desc.aPolygonIndices;
    if (desc.bDeriveWallGroups) {
        aGroups.clear();
        aIndices.clear();
        if (!desc.aOverlays.empty()) {
            const DWORD nWidth = 64u * desc.aOverlays[0].nWidth;
            const DWORD nHeight = 64u * desc.aOverlays[0].nHeight;
            // Tiles are 64 pixels wide and high, and partial blocks count as whole ones: 11 tiles
            // are 704 pixels, so (704 + 639) / 640 gives 2 columns.
            const DWORD nColumns = (nWidth + 639) / 640;
            const DWORD nRows = (nHeight + 479) / 480;
            for (DWORD nRow = 0; nRow < nRows; nRow++) {
                for (DWORD nColumn = 0; nColumn < nColumns; nColumn++) {
                    const WORD nFirst = static_cast<WORD>(aIndices.size());
                    for (size_t n = 0; n < desc.aWallPolygons.size(); n++) {
                        WORD nLeft, nRight, nTop, nBottom;
                        BoundingBox(desc.aWallPolygons[n], nLeft, nRight, nTop, nBottom);
                        // The box includes its right and bottom edges, while a block ends just
                        // before the next. A box from x 600 to 640 is therefore listed in both
                        // column 0 and column 1.
                        if (nRight >= nColumn * 640 && nLeft < (nColumn + 1) * 640 && nBottom >= nRow * 480
                            && nTop < (nRow + 1) * 480) {
                            // The position in aWallPolygons is also the index in the polygon
                            // table, because the wall polygons are written first there.
                            aIndices.push_back(static_cast<WORD>(n));
                        }
                    }
                    // A block that meets no polygon still gets an entry with count 0, which keeps
                    // the groups in step with the grid.
                    aGroups.emplace_back(nFirst, static_cast<WORD>(aIndices.size() - nFirst));
                }
            }
        }
    }
    layout.nWallGroups = static_cast<DWORD>(a.size());
    layout.nWallGroupCount = static_cast<DWORD>(aGroups.size());
    for (const auto& group : aGroups) {
        Put16(a, group.first);
        Put16(a, group.second);
    }
    layout.nPolygonIndices = static_cast<DWORD>(a.size());
    for (WORD n : aIndices) {
        Put16(a, n);
    }

    // The offsets, now that every section has its place.
    Set32(a, 0x10, layout.nOverlayTable);
    Set32(a, 0x14, layout.nSecondary);
    Set32(a, 0x18, layout.nDoorTable);
    Set32(a, 0x1C, layout.nDoorCells);
    for (size_t n = 0; n < desc.aOverlays.size(); n++) {
        const WED_OVERLAY& overlay = desc.aOverlays[n];
        std::vector<BYTE> r;
        Put16(r, overlay.nWidth);
        Put16(r, overlay.nHeight);
        PutResRef(r, overlay.sTileSet);
        Put32(r, overlay.nUnread);
        Put32(r, layout.aTileMaps[n]);
        Put32(r, layout.aTileIndices[n]);
        // The fields pushed above must add up to OVERLAY_SIZE, or the copy would leave a gap or
        // run into the next entry.
        std::copy(r.begin(), r.end(), a.begin() + layout.nOverlayTable + OVERLAY_SIZE * n);
    }
    {
        std::vector<BYTE> r;
        Put32(r, desc.nSecondaryUnread);
        Put32(r, layout.nPolygons);
        Put32(r, layout.nVertices);
        Put32(r, layout.nWallGroups);
        Put32(r, layout.nPolygonIndices);
        std::copy(r.begin(), r.end(), a.begin() + layout.nSecondary);
    }
    // Counts cells, not bytes: doors with 3 and 2 cells start at 0 and 3.
    WORD nFirstCell = 0;
    for (size_t n = 0; n < desc.aDoors.size(); n++) {
        const WED_DOOR& door = desc.aDoors[n];
        std::vector<BYTE> r;
        PutResRef(r, door.sName);
        Put16(r, door.nUnread);
        Put16(r, nFirstCell);
        Put16(r, static_cast<WORD>(door.aCells.size()));
        for (int nSet = 0; nSet < 2; nSet++) {
            // Only the count marks a set as absent; polygons held in aPolygons for it are still in
            // the table.
            Put16(r, door.bHasSet[nSet] ? static_cast<WORD>(door.aPolygons[nSet].size()) : 0xFFFF);
        }
        Put32(r, layout.aDoorSets[0][n]);
        Put32(r, layout.aDoorSets[1][n]);
        std::copy(r.begin(), r.end(), a.begin() + layout.nDoorTable + DOOR_SIZE * n);
        nFirstCell = static_cast<WORD>(nFirstCell + door.aCells.size());
    }
    if (!ApplyRecordPatches(a, desc.aPatches, sError)) {
        return FALSE;
    }
    // Taken after the patches, so that it describes the bytes really written.
    layout.nSize = static_cast<DWORD>(a.size());
    out.WriteBytes(a.data(), static_cast<DWORD>(a.size()));
    if (out.Failed()) {
        sError = "the WED could not be written to memory";
        return FALSE;
    }
    if (pLayout != nullptr) {
        *pLayout = layout;
    }
    return TRUE;
}
