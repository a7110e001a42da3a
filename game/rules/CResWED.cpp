// CResWED: the area tile map wrapper: its parse, the bounded accessors, the cell rules and the
// two door writes.
#include "CResWED.h"

#include <cstring>

#include "CResLock.h"
#include "TsLog.h"

// Picks overlay 0 to 4 from bits 1 to 4 of the cell's byte. Bit 2, 3 or 4 standing alone names the
// overlay of the same number, so 0x09 masks to 0x08 and gives 3.
int GetWedCellOverlay(BYTE nOverlayBits)
{
    switch (nOverlayBits & 0x1E) {
    case 0x00:
        return 0;
    case 0x04:
        return 2;
    case 0x08:
        return 3;
    case 0x10:
        return 4;
    // Bit 1 alone lands here, and so does a mix of bits: 0x0C (bits 2 and 3) gives overlay 1, not
    // 2 or 3.
    default:
        return 1;
    }
}

BOOL WedCellDrawsBase(BYTE nOverlayBits)
{
    // Bit 0 is a "leave out" bit: set means the base tile is not drawn. GetWedCellOverlay masks it
    // off, so the two answers are independent.
    return (nOverlayBits & 0x01) == 0;
}

BOOL IsWedCellDrawnEmpty(BYTE nOverlayBits)
{
    // True when the low five bits are exactly 0x01. 0x03 also drops the base but still has overlay
    // 1, so it is not empty.
    return !WedCellDrawsBase(nOverlayBits) && GetWedCellOverlay(nOverlayBits) == 0;
}

BOOL WedCellShowsAlternative(WORD nStateFlags, SHORT nAlternativeTile)
{
    // The flag alone is not enough: a tile of -1 means there is no alternative to show, and the
    // cell keeps its normal one.
    return (nStateFlags & WED_STATE_ALTERNATIVE) != 0 && nAlternativeTile != -1;
}

void GetWedWallGroupGrid(DWORD nWidthPixels, DWORD nHeightPixels, DWORD& nColumns, DWORD& nRows)
{
    // Rounds up, so a partly filled last column counts: one pixel more than WED_WALLGROUP_WIDTH
    // gives 2 columns, an exact multiple adds none and 0 gives 0. The sum is made in 64 bits
    // because a width near the DWORD limit would wrap.
    nColumns = static_cast<DWORD>(
        (static_cast<ULONGLONG>(nWidthPixels) + WED_WALLGROUP_WIDTH - 1) / WED_WALLGROUP_WIDTH);
    nRows = static_cast<DWORD>(
        (static_cast<ULONGLONG>(nHeightPixels) + WED_WALLGROUP_HEIGHT - 1) / WED_WALLGROUP_HEIGHT);
}

CResWED::CResWED()
    : m_bParsed(FALSE)
    , m_nParses(0)
    , m_pBytes(nullptr)
    , m_nSize(0)
{
    // Sets the counts and table offsets, which the initializer list does not cover.
    ForgetParse();
}

CResWED::~CResWED() = default;

void* CResWED::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResWED::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

// Parses the bytes already in m_pData while holding the critical section. The flag is cleared
// first because Parse answers null data with the flag itself; a stale TRUE would then be reported
// as success.
BOOL CResWED::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    ForgetParse();
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

void CResWED::ForgetParse()
{
    // Leaves m_bParsed alone; the caller clears it. The counts must go to zero here because
    // GetOverlayCount and GetDoorCount return them without testing the flag.
    m_pBytes = nullptr;
    m_nSize = 0;
    m_nOverlayCount = m_nDoorCount = 0;
    m_nOverlayOffset = m_nSecondaryOffset = m_nDoorOffset = m_nDoorCellOffset = 0;
    m_nPolygonOffset = m_nVertexOffset = m_nWallGroupOffset = m_nPolygonIndexOffset = 0;
}

void CResWED::LogFault(DWORD nOffset, const char* szWhat) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s WED (%u): bad data at byte %lu: %s\n",
            GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()), nOffset, szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Checks everything first and stores afterwards, so a refusal changes no member except the parse
// counter. The header, the secondary header, the overlay table and the door table are checked
// whole; the places inside them are checked when a record is asked for.
BOOL CResWED::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    DWORD nSize;
    {
        // The lock covers just the reading of the size and ends with this block, before any
        // checking or logging.
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    // Data under 8 bytes skips this test, since the compares would read past its end, and goes on
    // to the header length test.
    if (nSize >= 8 && (memcmp(pData, "WED ", 4) != 0 || memcmp(pData + 4, "V1.3", 4) != 0)) {
        return FALSE; // a plain signature mismatch: silent
    }
    // An empty table fits wherever its offset points. Otherwise the end is worked out in 64 bits
    // so that large values cannot wrap: offset 100 with 3 records of 24 bytes needs a size of at
    // least 172.
    const auto Fits = [nSize](DWORD nOffset, ULONGLONG nCount, DWORD nRecord) {
        return nCount == 0 || static_cast<ULONGLONG>(nOffset) + nCount * nRecord <= nSize;
    };
    // Must come before the header is read, because the offsets tested below are taken from it.
    if (nSize < WED_HEADER_SIZE) {
        LogFault(nSize, "shorter than the header");
        return FALSE;
    }
    const CWedHeader header(pData, nSize);
    if (!Fits(header.GetSecondaryOffset(), 1, WED_SECONDARY_SIZE)) {
        LogFault(header.GetSecondaryOffset(), "secondary header past the end");
        return FALSE;
    }
    if (!Fits(header.GetOverlayOffset(), header.GetOverlayCount(), WED_OVERLAY_SIZE)) {
        LogFault(header.GetOverlayOffset(), "overlay table past the end");
        return FALSE;
    }
    if (!Fits(header.GetDoorOffset(), header.GetDoorCount(), WED_DOOR_SIZE)) {
        LogFault(header.GetDoorOffset(), "door table past the end");
        return FALSE;
    }
    // The table places are kept as the parse found them: the door writes may change bytes of a
    // file whose cells or polygons overlap its header, never the shape the parse checked.
    const CWedSecondaryHeader secondary(pData + header.GetSecondaryOffset(), WED_SECONDARY_SIZE);
    m_nOverlayCount = header.GetOverlayCount();
    m_nDoorCount = header.GetDoorCount();
    m_nOverlayOffset = header.GetOverlayOffset();
    m_nSecondaryOffset = header.GetSecondaryOffset();
    m_nDoorOffset = header.GetDoorOffset();
    m_nDoorCellOffset = header.GetDoorCellOffset();
    // These four places and the door cell place are stored unchecked. RecordAt or the accessor
    // that uses them compares them with m_nSize.
    m_nPolygonOffset = secondary.GetPolygonOffset();
    m_nVertexOffset = secondary.GetVertexOffset();
    m_nWallGroupOffset = secondary.GetWallGroupOffset();
    m_nPolygonIndexOffset = secondary.GetPolygonIndexOffset();
    // Keeps a pointer into the resource's own data, not a copy, so ForgetParse has to drop it when
    // the data goes.
    m_pBytes = pData;
    m_nSize = nSize;
    m_bParsed = TRUE;
    return TRUE;
}

// The common bounds check for single records: gives an empty record when nothing is parsed or when
// the whole record does not lie inside the data.
CRecordBytes CResWED::RecordAt(DWORD nOffset, ULONGLONG nIndex, DWORD nRecordSize) const
{
    if (!m_bParsed) {
        return CRecordBytes();
    }
    const ULONGLONG nStart = nOffset + nIndex * nRecordSize;
    // With the index held to 32 bits the 64-bit sum above cannot wrap, so the second test can be
    // relied on.
    if (nIndex > 0xFFFFFFFFu || nStart + nRecordSize > m_nSize) {
        return CRecordBytes();
    }
    // The size passed on runs to the end of the data, not to the end of this one record.
    return CRecordBytes(m_pBytes + nStart, m_nSize - static_cast<DWORD>(nStart));
}

CWedHeader CResWED::GetHeader() const
{
    return m_bParsed ? CWedHeader(m_pBytes, m_nSize) : CWedHeader();
}

DWORD CResWED::GetOverlayCount() const
{
    return m_nOverlayCount;
}

DWORD CResWED::GetDoorCount() const
{
    return m_nDoorCount;
}

CWedOverlay CResWED::GetOverlay(LONG nOverlay) const
{
    if (!m_bParsed || nOverlay < 0 || static_cast<DWORD>(nOverlay) >= GetOverlayCount()) {
        return CWedOverlay();
    }
    const CRecordBytes r = RecordAt(m_nOverlayOffset, static_cast<DWORD>(nOverlay), WED_OVERLAY_SIZE);
    return CWedOverlay(r.GetData(), r.GetSize());
}

CWedTileMapEntry CResWED::TileMapEntryAt(const CWedOverlay& overlay, DWORD nIndex) const
{
    // Width × height reaches 0xFFFE0001: unsigned 32-bit arithmetic.
    if (!overlay || nIndex >= static_cast<DWORD>(overlay.GetWidth()) * overlay.GetHeight()) {
        return CWedTileMapEntry();
    }
    // Passing the width and height test does not prove that the tile map itself is inside the
    // data; RecordAt settles that.
    const CRecordBytes r = RecordAt(overlay.GetTileMapOffset(), nIndex, WED_TILEMAP_SIZE);
    return CWedTileMapEntry(r.GetData(), r.GetSize());
}

CWedTileMapEntry CResWED::GetTileMapEntryByIndex(LONG nOverlay, LONG nIndex) const
{
    if (nIndex < 0) {
        return CWedTileMapEntry();
    }
    return TileMapEntryAt(GetOverlay(nOverlay), static_cast<DWORD>(nIndex));
}

CWedTileMapEntry CResWED::GetTileMapEntry(LONG nOverlay, LONG x, LONG y) const
{
    const CWedOverlay overlay = GetOverlay(nOverlay);
    // x and y are tested apart because the flat index would hide an overrun: in a map 80 wide, x =
    // 80 and y = 0 would become index 80, the first cell of the next row.
    if (!overlay || x < 0 || y < 0 || x >= overlay.GetWidth() || y >= overlay.GetHeight()) {
        return CWedTileMapEntry();
    }
    return TileMapEntryAt(overlay, static_cast<DWORD>(x) + static_cast<DWORD>(y) * overlay.GetWidth());
}

CWedDoor CResWED::GetDoor(LONG nDoor) const
{
    // Just the low 16 bits of the number count: 0x10003 asks for door 3, and -1 becomes 65535.
    const DWORD n = static_cast<WORD>(nDoor);
    if (!m_bParsed || n >= GetDoorCount()) {
        return CWedDoor();
    }
    const CRecordBytes r = RecordAt(m_nDoorOffset, n, WED_DOOR_SIZE);
    return CWedDoor(r.GetData(), r.GetSize());
}

// Runs from the first door to the end of the data, past the last door; a caller has to stop at
// GetDoorCount.
CRecordBytes CResWED::GetDoorTable() const
{
    if (!m_bParsed || m_nDoorOffset >= m_nSize) {
        return CRecordBytes();
    }
    const DWORD nOffset = m_nDoorOffset;
    return CRecordBytes(m_pBytes + nOffset, m_nSize - nOffset);
}

CWordSpan CResWED::GetDoorTileCells() const
{
    if (!m_bParsed || m_nDoorCellOffset >= m_nSize) {
        return CWordSpan();
    }
    const DWORD nOffset = m_nDoorCellOffset;
    return CWordSpan(m_pBytes + nOffset, m_nSize - nOffset);
}

CWordSpan CResWED::GetTileIndexLookup(LONG nOverlay) const
{
    const CWedOverlay overlay = GetOverlay(nOverlay);
    if (!overlay || overlay.GetTileIndexOffset() >= m_nSize) {
        return CWordSpan();
    }
    return CWordSpan(m_pBytes + overlay.GetTileIndexOffset(), m_nSize - overlay.GetTileIndexOffset());
}

CWedSecondaryHeader CResWED::GetSecondaryHeader() const
{
    if (!m_bParsed) {
        return CWedSecondaryHeader();
    }
    const CRecordBytes r = RecordAt(m_nSecondaryOffset, 0, WED_SECONDARY_SIZE);
    return CWedSecondaryHeader(r.GetData(), r.GetSize());
}

CWordSpan CResWED::GetPolygonIndexLookup() const
{
    if (!m_bParsed || m_nPolygonIndexOffset >= m_nSize) {
        return CWordSpan();
    }
    const DWORD nOffset = m_nPolygonIndexOffset;
    return CWordSpan(m_pBytes + nOffset, m_nSize - nOffset);
}

// The parse keeps no polygon count, so the end of the data is the sole upper limit for n.
// GetVertex works the same way.
CWedPolygon CResWED::GetPolygon(LONG n) const
{
    if (!m_bParsed || n < 0) {
        return CWedPolygon();
    }
    const CRecordBytes r = RecordAt(m_nPolygonOffset, static_cast<DWORD>(n), WED_POLYGON_SIZE);
    return CWedPolygon(r.GetData(), r.GetSize());
}

CWedVertex CResWED::GetVertex(LONG n) const
{
    if (!m_bParsed || n < 0) {
        return CWedVertex();
    }
    const CRecordBytes r = RecordAt(m_nVertexOffset, static_cast<DWORD>(n), WED_VERTEX_SIZE);
    return CWedVertex(r.GetData(), r.GetSize());
}

// The file's wall group count is derived, not stored: overlay 0's size in tiles is turned into
// pixels and then into grid cells. Without an overlay 0 there are no groups.
DWORD CResWED::GetWallGroupCount() const
{
    const CWedOverlay overlay = GetOverlay(0);
    if (!overlay) {
        return 0;
    }
    DWORD nColumns = 0;
    DWORD nRows = 0;
    GetWedWallGroupGrid(
        WED_TILE_PIXELS * overlay.GetWidth(), WED_TILE_PIXELS * overlay.GetHeight(), nColumns, nRows);
    return nColumns * nRows;
}

CWedWallGroup CResWED::GetWallGroup(LONG n) const
{
    if (!m_bParsed || n < 0 || static_cast<DWORD>(n) >= GetWallGroupCount()) {
        return CWedWallGroup();
    }
    const CRecordBytes r = RecordAt(m_nWallGroupOffset, static_cast<DWORD>(n), WED_WALLGROUP_SIZE);
    return CWedWallGroup(r.GetData(), r.GetSize());
}

CWedPolygon CResWED::GetDoorPolygon(LONG nDoor, int nSet, LONG k) const
{
    const CWedDoor door = GetDoor(nDoor);
    if (!door || (nSet != 0 && nSet != 1) || k < 0) {
        return CWedPolygon();
    }
    const WORD nCount = door.GetPolygonCount(nSet);
    // WED_NO_POLYGONS is a marker, so it is tested before the value is used as a count.
    if (nCount == WED_NO_POLYGONS || static_cast<DWORD>(k) >= nCount) {
        return CWedPolygon();
    }
    const CRecordBytes r = RecordAt(door.GetPolygonOffset(nSet), static_cast<DWORD>(k), WED_POLYGON_SIZE);
    return CWedPolygon(r.GetData(), r.GetSize());
}

// Writes nState into the overlay 0 cells of one door, in the loaded data itself. A bad cell is
// skipped and the rest are still written; FALSE then means "not all", not "none".
BOOL CResWED::SetDoorCellStates(LONG nDoor, WORD nState)
{
    const CWedDoor door = GetDoor(nDoor);
    const CWedOverlay overlay = GetOverlay(0);
    if (!door || !overlay) {
        return FALSE;
    }
    const CWordSpan cells = GetDoorTileCells();
    const DWORD nCells = static_cast<DWORD>(overlay.GetWidth()) * overlay.GetHeight();
    BOOL bSkipped = FALSE;
    DWORD nFaultOffset = 0;
    for (DWORD k = 0; k < door.GetCellCount(); k++) {
        WORD nCell = 0;
        const DWORD nEntry = static_cast<DWORD>(door.GetFirstCell()) + k;
        const CRecordBytes entry = cells.Get(nEntry, nCell) && nCell < nCells
            ? RecordAt(overlay.GetTileMapOffset(), nCell, WED_TILEMAP_SIZE)
            : CRecordBytes();
        if (!entry) {
            // Remembers the first bad entry only, so a damaged door gives one log line. Entries
            // are 2 bytes: with the cells at 1000, entry 7 is reported at 1014.
            if (!bSkipped) {
                nFaultOffset = static_cast<DWORD>(static_cast<ULONGLONG>(m_nDoorCellOffset) + 2ull * nEntry);
            }
            bSkipped = TRUE;
            continue;
        }
        // The record's position within the data is applied to m_pBytes to get a place to write.
        // The state is the word at byte 8 of the entry.
        WriteUint16LE(m_pBytes + (entry.GetData() - m_pBytes) + 8, nState);
    }
    if (bSkipped) {
        LogFault(nFaultOffset, "door cell outside overlay 0 or the data skipped");
    }
    return !bSkipped;
}

BOOL CResWED::SetDoorPolygonsActive(LONG nDoor, int nSet, BOOL bActive)
{
    const CWedDoor door = GetDoor(nDoor);
    if (!door || (nSet != 0 && nSet != 1)) {
        return FALSE;
    }
    const WORD nCount = door.GetPolygonCount(nSet);
    // A door without polygons in this set has nothing to change, which counts as success.
    if (nCount == WED_NO_POLYGONS) {
        return TRUE;
    }
    BOOL bSkipped = FALSE;
    for (DWORD k = 0; k < nCount; k++) {
        const CRecordBytes polygon = RecordAt(door.GetPolygonOffset(nSet), k, WED_POLYGON_SIZE);
        if (!polygon) {
            bSkipped = TRUE;
            continue;
        }
        // Changes just the WED_POLYGON_INACTIVE part of the flag byte and keeps the other bits.
        BYTE* pFlags = m_pBytes + (polygon.GetData() - m_pBytes) + 8;
        *pFlags = bActive ? static_cast<BYTE>(*pFlags & ~WED_POLYGON_INACTIVE)
                          : static_cast<BYTE>(*pFlags | WED_POLYGON_INACTIVE);
    }
    if (bSkipped) {
        // The offset logged is the start of the set's polygons, not that of the skipped one.
        LogFault(door.GetPolygonOffset(nSet), "door polygon outside the data skipped");
    }
    return !bSkipped;
}
