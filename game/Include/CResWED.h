// CResWED: the area tile map resource (type 1001, "WED", "WED V1.3").
//
// Layout (little-endian; offsets from the start of the file):
//
//   header, 32 bytes
//     0x00  4  "WED "                    0x10  4  overlay table offset
//     0x04  4  "V1.3"                    0x14  4  secondary header offset
//     0x08  4  number of overlays        0x18  4  door table offset
//     0x0C  4  number of doors           0x1C  4  door tile-cell table offset
//   overlay, 24 bytes: 0 u16 width in tiles, 2 u16 height, 4 tile-set resref, 12 u32 (not read),
//     16 u32 tile map offset, 20 u32 tile-index lookup offset
//   tile-map entry, 10 bytes (cell (x, y) is entry x + y × width): 0 u16 first lookup index,
//     2 u16 frame count, 4 s16 alternative tile (-1 none), 6 overlay bits, 7 animation speed,
//     8 u16 state flags (0x02 shows the alternative tile; a door writes its state here)
//   door, 26 bytes: 0 name, 8 u16 (not read), 10 u16 first cell index, 12 u16 cell count,
//     14 u16 polygons of set 1 (0xFFFF none), 16 u16 polygons of set 2, 18 u32 set 1 offset,
//     22 u32 set 2 offset
//   secondary header, 20 bytes: 0 u32 (not read), 4 polygon table offset, 8 vertex table offset,
//     12 wall-group table offset, 16 polygon-index lookup offset
//   polygon, 18 bytes: 0 u32 first vertex, 4 u16 vertex count, 6 u16 (not read), 8 flags
//     (0x02 inactive), 9 (not read), 10 left, 12 right, 14 top, 16 bottom (u16 each)
//   vertex, 4 bytes: x, y (u16 each);  wall group, 4 bytes: first lookup index, count (u16 each)
//   tile-index, door-cell and polygon-index lookups: u16 entries, no stored length
//
// The parse accepts the signature, then refuses data shorter than the header, a secondary header
// that does not fit, and an overlay or door table that leaves the data (64-bit extents); a refusal
// other than the signature logs one line. Everything reached through another record (tile maps,
// lookups, door cells and polygons, polygons, vertices, wall groups) is checked when an accessor
// reaches it. The door operations are the only writes into the loaded copy (the tiled objects'
// door states); they never write outside it.
//
// Threads: Demand parses, and the last Release forgets the parse, under m_critSect. The accessors
// and the door operations are used by the thread that holds a demand.
#pragma once

#include "CRecordBytes.h"
#include "CRes.h"
#include "CResRef.h"

constexpr DWORD WED_HEADER_SIZE = 32;
constexpr DWORD WED_OVERLAY_SIZE = 24;
constexpr DWORD WED_TILEMAP_SIZE = 10;
constexpr DWORD WED_DOOR_SIZE = 26;
constexpr DWORD WED_SECONDARY_SIZE = 20;
constexpr DWORD WED_POLYGON_SIZE = 18;
constexpr DWORD WED_VERTEX_SIZE = 4;
constexpr DWORD WED_WALLGROUP_SIZE = 4;
// The pixels of one tile's edge, and of one wall group's block.
constexpr DWORD WED_TILE_PIXELS = 64;
constexpr DWORD WED_WALLGROUP_WIDTH = 640;
constexpr DWORD WED_WALLGROUP_HEIGHT = 480;
// A door polygon count meaning "no set".
constexpr WORD WED_NO_POLYGONS = 0xFFFF;
// Polygon flag: the polygon is inactive.
constexpr BYTE WED_POLYGON_INACTIVE = 0x02;
// Tile-map state flag: show the alternative tile.
constexpr WORD WED_STATE_ALTERNATIVE = 0x02;

class CWedHeader : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetOverlayCount() const { return Dword(0x08); }
    DWORD GetDoorCount() const { return Dword(0x0C); }
    DWORD GetOverlayOffset() const { return Dword(0x10); }
    DWORD GetSecondaryOffset() const { return Dword(0x14); }
    DWORD GetDoorOffset() const { return Dword(0x18); }
    DWORD GetDoorCellOffset() const { return Dword(0x1C); }
};

class CWedSecondaryHeader : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetPolygonOffset() const { return Dword(0x04); }
    DWORD GetVertexOffset() const { return Dword(0x08); }
    DWORD GetWallGroupOffset() const { return Dword(0x0C); }
    DWORD GetPolygonIndexOffset() const { return Dword(0x10); }
};

class CWedOverlay : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    WORD GetWidth() const { return Word(0x00); }
    WORD GetHeight() const { return Word(0x02); }
    CResRef GetTileSet() const { return CResRef(m_pData + 0x04); }
    DWORD GetTileMapOffset() const { return Dword(0x10); }
    DWORD GetTileIndexOffset() const { return Dword(0x14); }
};

class CWedTileMapEntry : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    WORD GetFirstIndex() const { return Word(0x00); }
    WORD GetFrameCount() const { return Word(0x02); }
    SHORT GetAlternativeTile() const { return Short(0x04); }
    BYTE GetOverlayBits() const { return Byte(0x06); }
    BYTE GetAnimationSpeed() const { return Byte(0x07); }
    WORD GetStateFlags() const { return Word(0x08); }
};

class CWedDoor : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    CResRef GetName() const { return CResRef(m_pData); }
    // The raw 8 name bytes (the tiled objects compare them byte for byte).
    const BYTE* GetNameBytes() const { return m_pData; }
    WORD GetFirstCell() const { return Word(0x0A); }
    WORD GetCellCount() const { return Word(0x0C); }
    // nSet 0 or 1: the polygon count of that set (WED_NO_POLYGONS: none) and its offset.
    WORD GetPolygonCount(int nSet) const { return Word(nSet == 0 ? 0x0E : 0x10); }
    DWORD GetPolygonOffset(int nSet) const { return Dword(nSet == 0 ? 0x12 : 0x16); }
};

class CWedPolygon : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    DWORD GetFirstVertex() const { return Dword(0x00); }
    WORD GetVertexCount() const { return Word(0x04); }
    BYTE GetFlags() const { return Byte(0x08); }
    WORD GetLeft() const { return Word(0x0A); }
    WORD GetRight() const { return Word(0x0C); }
    WORD GetTop() const { return Word(0x0E); }
    WORD GetBottom() const { return Word(0x10); }
};

class CWedVertex : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    WORD GetX() const { return Word(0x00); }
    WORD GetY() const { return Word(0x02); }
};

class CWedWallGroup : public CRecordBytes {
public:
    using CRecordBytes::CRecordBytes;
    WORD GetFirstIndex() const { return Word(0x00); }
    WORD GetCount() const { return Word(0x02); }
};

// ---- cell rules ----------------------------------------------------------------------------------
// The overlay a cell shows through its overlay bits (bits 1 to 4): a single bit 2, 3 or 4 gives
// overlay 2, 3 or 4, any other combination overlay 1; 0 when no overlay bit is set.
int GetWedCellOverlay(BYTE nOverlayBits);
// Whether the cell draws its base tile (bit 0 clear).
BOOL WedCellDrawsBase(BYTE nOverlayBits);
// Whether the cell is drawn empty: bit 0 set and no overlay bit.
BOOL IsWedCellDrawnEmpty(BYTE nOverlayBits);
// Whether the cell shows its alternative tile instead of its frames: state bit 0x02 and a tile.
BOOL WedCellShowsAlternative(WORD nStateFlags, SHORT nAlternativeTile);
// The wall-group grid of an area of the given size in pixels: ⌈w / 640⌉ columns, ⌈h / 480⌉ rows.
void GetWedWallGroupGrid(DWORD nWidthPixels, DWORD nHeightPixels, DWORD& nColumns, DWORD& nRows);

class CResWED : public CRes {
public:
    static constexpr WORD RES_TYPE = 1001;

    CResWED();
    ~CResWED() override;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null; balance with Release either way.
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();
    // With null data the current parsed flag; otherwise the signature test and the checks above
    // on m_nResSizeActual bytes at pData. A plain signature mismatch leaves the flag as it was.
    BOOL Parse(BYTE* pData);
    // Parses m_pData as it stands, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();
    BOOL IsParsed() const { return m_bParsed; }

    // The parsed flag (set once the signature and the checks above accepted the current demand's
    // bytes) and the number of parses of non-null data so far (a test counter).
    BOOL m_bParsed;
    LONG m_nParses;

    // ---- accessors: empty or 0 while not parsed, or when the record is not inside the data ------
    CWedHeader GetHeader() const;
    DWORD GetOverlayCount() const;
    DWORD GetDoorCount() const;
    CWedOverlay GetOverlay(LONG nOverlay) const;
    // Entry x + y × width of the overlay, x below its width and y below its height.
    CWedTileMapEntry GetTileMapEntry(LONG nOverlay, LONG x, LONG y) const;
    // Entry i of the overlay, i below width × height.
    CWedTileMapEntry GetTileMapEntryByIndex(LONG nOverlay, LONG nIndex) const;
    // The same for an overlay view already in hand (a walk over every cell of an overlay).
    CWedTileMapEntry GetTileMapEntryByIndex(const CWedOverlay& overlay, DWORD nIndex) const
    {
        return TileMapEntryAt(overlay, nIndex);
    }
    // Door n, n taken as an unsigned 16-bit value and below the door count.
    CWedDoor GetDoor(LONG nDoor) const;
    // The door table from its start to the end of the data (empty when its offset is outside).
    CRecordBytes GetDoorTable() const;
    CWordSpan GetDoorTileCells() const;
    CWordSpan GetTileIndexLookup(LONG nOverlay) const;
    CWedSecondaryHeader GetSecondaryHeader() const;
    CWordSpan GetPolygonIndexLookup() const;
    // Records of the polygon, vertex and wall-group tables (no stored counts: a record exists when
    // it lies inside the data; wall groups are also bounded by the grid of overlay 0).
    CWedPolygon GetPolygon(LONG n) const;
    CWedVertex GetVertex(LONG n) const;
    CWedWallGroup GetWallGroup(LONG n) const;
    // ⌈64W / 640⌉ × ⌈64H / 480⌉ for overlay 0 of W × H tiles; 0 without overlay 0.
    DWORD GetWallGroupCount() const;
    // Polygon k (below the set's count; WED_NO_POLYGONS counts as 0) of set nSet (0 or 1) of a door.
    CWedPolygon GetDoorPolygon(LONG nDoor, int nSet, LONG k) const;

    // ---- door writes into the loaded copy ------------------------------------------------------
    // Writes nState into the state flags (+8) of every tile-map entry of overlay 0 that the door's
    // cells name. A cell outside the cell table, an index not below overlay 0's width × height or
    // an entry outside the data is skipped (one log line for the door). FALSE when not parsed, the
    // door does not exist or a cell was skipped.
    BOOL SetDoorCellStates(LONG nDoor, WORD nState);
    // Clears (bActive) or sets the inactive bit 0x02 of every polygon of set nSet (0 or 1) of the
    // door; a count of WED_NO_POLYGONS changes nothing. A polygon outside the data is skipped (one
    // log line for the door). FALSE when not parsed, no such door or set, or a polygon was skipped.
    BOOL SetDoorPolygonsActive(LONG nDoor, int nSet, BOOL bActive);

private:
    void ForgetParse();
    // Tile-map entry nIndex of the overlay (below its width × height, inside the data).
    CWedTileMapEntry TileMapEntryAt(const CWedOverlay& overlay, DWORD nIndex) const;
    // The record of nRecordSize at nOffset + nIndex × nRecordSize, when it is inside the data.
    CRecordBytes RecordAt(DWORD nOffset, ULONGLONG nIndex, DWORD nRecordSize) const;
    void LogFault(DWORD nOffset, const char* szWhat) const;

    BYTE* m_pBytes; // the data while parsed
    DWORD m_nSize; // its size
    // The header's and secondary header's counts and offsets as the parse read them.
    DWORD m_nOverlayCount;
    DWORD m_nDoorCount;
    DWORD m_nOverlayOffset;
    DWORD m_nSecondaryOffset;
    DWORD m_nDoorOffset;
    DWORD m_nDoorCellOffset;
    DWORD m_nPolygonOffset;
    DWORD m_nVertexOffset;
    DWORD m_nWallGroupOffset;
    DWORD m_nPolygonIndexOffset;
};
