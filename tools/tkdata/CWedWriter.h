// Writes an area tile map ("WED ", "V1.3") from a plain description.
//
// Layout written (little-endian), sections in this order:
//   header (32): "WED ", "V1.3", overlay count, door count, overlay table offset, secondary
//     header offset, door table offset, door tile-cell table offset
//   overlay table (24 each): width, height (u16), tile-set resref, u32 nUnread, tile map offset,
//     tile-index lookup offset
//   secondary header (20): u32 nUnread, polygon table, vertex table, wall-group table and
//     polygon-index lookup offsets
//   door table (26 each): name, u16 nUnread, first cell index, cell count, polygon counts of
//     sets 1 and 2 (0xFFFF when the set is absent), offsets of the sets' polygons
//   each overlay's tile map (10 each: first index, frame count, s16 alternative tile, overlay bits,
//     animation speed, state flags), then each overlay's tile-index lookup (u16 each)
//   door tile cells (u16 each; door n's run follows door n-1's)
//   polygon table (18 each): the wall polygons, then each door's set 1 and set 2
//   vertex table (4 each): every polygon's vertices, in polygon order
//   wall groups (4 each: first lookup index, count), then the polygon-index lookup (u16 each)
// Wall groups are derived unless given: one per 640 × 480 block of overlay 0 (row by row), each
// listing the wall polygons whose bounding box meets the block. Patches are applied last.
#pragma once

#include "CRecordPatch.h"
#include "PlTypes.h"

#include <string>
#include <utility>
#include <vector>

class CWriteStream;

struct WED_TILE {
    WORD nFirstIndex = 0;
    WORD nFrameCount = 1;
    SHORT nAlternativeTile = -1;
    BYTE nOverlayBits = 0;
    BYTE nAnimationSpeed = 0;
    WORD nStateFlags = 0;
};

struct WED_OVERLAY {
    WORD nWidth = 1;
    WORD nHeight = 1;
    std::string sTileSet;
    DWORD nUnread = 0;
    std::vector<WED_TILE> aTiles; // width × height; missing ones are default tiles
    std::vector<WORD> aTileIndices; // the tile-index lookup
};

struct WED_VERTEX {
    WORD x = 0;
    WORD y = 0;
};

struct WED_POLYGON {
    std::vector<WED_VERTEX> aVertices;
    BYTE nFlags = 0;
    // The bounding box; derived from the vertices when bDeriveBox.
    bool bDeriveBox = true;
    WORD nLeft = 0;
    WORD nRight = 0;
    WORD nTop = 0;
    WORD nBottom = 0;
};

struct WED_DOOR {
    std::string sName;
    WORD nUnread = 0;
    std::vector<WORD> aCells;
    bool bHasSet[2] = { true, true }; // false: count 0xFFFF
    std::vector<WED_POLYGON> aPolygons[2];
};

struct WED_DESC {
    std::vector<WED_OVERLAY> aOverlays;
    std::vector<WED_DOOR> aDoors;
    std::vector<WED_POLYGON> aWallPolygons;
    DWORD nSecondaryUnread = 0;
    // Given wall groups (first index, count) and lookup, used when bDeriveWallGroups is false.
    bool bDeriveWallGroups = true;
    std::vector<std::pair<WORD, WORD>> aWallGroups;
    std::vector<WORD> aPolygonIndices;
    std::vector<RECORD_PATCH> aPatches;
};

// Where the writer put each section.
struct WED_LAYOUT {
    DWORD nOverlayTable = 0;
    DWORD nSecondary = 0;
    DWORD nDoorTable = 0;
    std::vector<DWORD> aTileMaps;
    std::vector<DWORD> aTileIndices;
    DWORD nDoorCells = 0;
    DWORD nPolygons = 0;
    std::vector<DWORD> aDoorSets[2]; // offset of each door's set (also for an absent set)
    DWORD nVertices = 0;
    DWORD nWallGroups = 0;
    DWORD nWallGroupCount = 0;
    DWORD nPolygonIndices = 0;
    DWORD nSize = 0;
};

class CWedWriter {
public:
    static constexpr DWORD HEADER_SIZE = 32;
    static constexpr DWORD OVERLAY_SIZE = 24;
    static constexpr DWORD SECONDARY_SIZE = 20;
    static constexpr DWORD DOOR_SIZE = 26;
    static constexpr DWORD TILE_SIZE = 10;
    static constexpr DWORD POLYGON_SIZE = 18;

    // Appends the file to an empty out; pLayout (may be null) receives the section offsets.
    static BOOL Write(
        const WED_DESC& desc, CWriteStream& out, std::string& sError, WED_LAYOUT* pLayout = nullptr);
};
