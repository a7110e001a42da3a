// Tests of the area tile map wrapper: the writer's files read back field by field, the bounds of
// every accessor, the parse's refusals, the cell rules and the two door writes.
#include "CResWED.h"

#include <gtest/gtest.h>

#include <vector>

#include "CWedWriter.h"
#include "PlacedRecord.h"

namespace {

using CPlacedWED = CPlacedRecord<CResWED>;

// Vertices run from the corner at (x, y) along x, then along y, so the third one is the opposite
// corner (x + nEdge, y + nEdge). The sums are narrowed to WORD, so a square near 65535 would wrap
// to small coordinates.
WED_POLYGON Square(WORD x, WORD y, WORD nEdge, BYTE nFlags = 0)
{
    WED_POLYGON polygon;
    polygon.aVertices = { { x, y }, { static_cast<WORD>(x + nEdge), y },
        { static_cast<WORD>(x + nEdge), static_cast<WORD>(y + nEdge) }, { x, static_cast<WORD>(y + nEdge) } };
    polygon.nFlags = nFlags;
    return polygon;
}

// Overlays 3 x 2 ("DMTIS0") and 1 x 1 ("DMTIS1"), three doors, two wall polygons. Tile n of
// overlay 0 has first index n, n + 1 frames, alternative 100 + n, overlay bits n, speed 2n and
// state 0x10 + n.
WED_DESC SmallWed()
{
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 3;
    base.nHeight = 2;
    base.sTileSet = "DMTIS0";
    base.nUnread = 0xAABBCCDD;
    for (WORD n = 0; n < 6; n++) {
        WED_TILE tile;
        tile.nFirstIndex = n;
        tile.nFrameCount = static_cast<WORD>(n + 1);
        tile.nAlternativeTile = static_cast<SHORT>(100 + n);
        tile.nOverlayBits = static_cast<BYTE>(n);
        tile.nAnimationSpeed = static_cast<BYTE>(2 * n);
        tile.nStateFlags = static_cast<WORD>(0x10 + n);
        base.aTiles.push_back(tile);
        // The lookup holds 500 + n while the tile holds n as its first index, so a reader that
        // skips the lookup step returns a visibly different number.
        base.aTileIndices.push_back(static_cast<WORD>(500 + n));
    }
    WED_OVERLAY small;
    // Width, height and tile records stay at the description's defaults here. The writer still has
    // to produce a readable tile map for such an overlay.
    small.sTileSet = "DMTIS1";
    small.aTileIndices = { 7 };
    desc.aOverlays = { base, small };
    for (int n = 0; n < 3; n++) {
        WED_DOOR door;
        door.sName = "DMDOOR" + std::to_string(n);
        // The two cells are column n in both rows of the 3-wide overlay: door 2 gets cells 2 and
        // 5.
        door.aCells = { static_cast<WORD>(n), static_cast<WORD>(n + 3) };
        // One polygon in set 0 and two in set 1, with different edges, so mixing up the sets
        // changes both counts and coordinates.
        door.aPolygons[0] = { Square(static_cast<WORD>(10 * n), 0, 5) };
        door.aPolygons[1] = { Square(0, static_cast<WORD>(10 * n), 6), Square(1, 1, 2) };
        desc.aDoors.push_back(door);
    }
    desc.aWallPolygons = { Square(10, 20, 30, 0x08), Square(700, 10, 20) };
    return desc;
}

// An 8 x 6 base overlay; door 0 names cells 1, 9 and 47 and has a set of 2 and one of 1 polygon.
WED_DESC DoorWed()
{
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 8;
    base.nHeight = 6;
    base.sTileSet = "DMTIS0";
    // 48 entries match the 8 x 6 cells, which makes 47 the last valid cell index and 48 the first
    // one outside.
    base.aTileIndices.assign(48, 1);
    desc.aOverlays = { base };
    WED_DOOR door;
    door.sName = "DMDOOR";
    door.aCells = { 1, 9, 47 };
    door.aPolygons[0] = { Square(0, 0, 10), Square(20, 0, 10) };
    door.aPolygons[1] = { Square(40, 0, 10) };
    desc.aDoors = { door };
    return desc;
}

// The check is EXPECT because ASSERT cannot be used in a function that returns a value. After a
// failed write the caller therefore still gets whatever the stream holds. A non-null pLayout
// receives the table offsets that the tests use to aim their patches.
std::vector<BYTE> ResWEDBytes(const WED_DESC& desc, WED_LAYOUT* pLayout = nullptr)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CWedWriter::Write(desc, out, sError, pLayout)) << sError;
    return out.Buffer();
}

// Door 0 put into state 1 or 2 the way the tiled objects do it.
void ApplyState(CResWED& wed, WORD nState)
{
    // Cells and polygons are separate writes, and both are needed for a complete state. State 1
    // leaves polygon set 0 active and set 1 inactive; state 2 does the reverse. The results are
    // dropped, so callers must check the bytes or flags themselves.
    wed.SetDoorCellStates(0, nState);
    wed.SetDoorPolygonsActive(0, 0, nState == 1);
    wed.SetDoorPolygonsActive(0, 1, nState == 2);
}

} // namespace

TEST(CResWEDTest, WrittenFileReadsBackFieldByField)
{
    const WED_DESC desc = SmallWed();
    WED_LAYOUT layout;
    CPlacedWED wed(ResWEDBytes(desc, &layout));
    ASSERT_TRUE(wed.ParseLoaded());
    EXPECT_EQ(wed.GetOverlayCount(), 2u);
    EXPECT_EQ(wed.GetDoorCount(), 3u);
    const CWedOverlay base = wed.GetOverlay(0);
    ASSERT_TRUE(base);
    EXPECT_EQ(base.GetWidth(), 3);
    EXPECT_EQ(base.GetHeight(), 2);
    EXPECT_TRUE(base.GetTileSet() == "DMTIS0");
    EXPECT_TRUE(wed.GetOverlay(1).GetTileSet() == "DMTIS1");
    for (LONG n = 0; n < 6; n++) {
        // Cells are stored row by row: n = 5 is column 2, row 1, because 1 * 3 + 2 = 5.
        const CWedTileMapEntry entry = wed.GetTileMapEntry(0, n % 3, n / 3);
        ASSERT_TRUE(entry) << n;
        // Comparing addresses shows that both accessors reach the same record, which equal field
        // values alone would not prove.
        EXPECT_EQ(entry.GetData(), wed.GetTileMapEntryByIndex(0, n).GetData());
        EXPECT_EQ(entry.GetFirstIndex(), n);
        EXPECT_EQ(entry.GetFrameCount(), n + 1);
        EXPECT_EQ(entry.GetAlternativeTile(), 100 + n);
        EXPECT_EQ(entry.GetOverlayBits(), n);
        EXPECT_EQ(entry.GetAnimationSpeed(), 2 * n);
        EXPECT_EQ(entry.GetStateFlags(), 0x10 + n);
        WORD nTile = 0;
        EXPECT_TRUE(wed.GetTileIndexLookup(0).Get(entry.GetFirstIndex(), nTile));
        EXPECT_EQ(nTile, 500 + n);
    }
    WORD nTile = 0;
    EXPECT_TRUE(wed.GetTileIndexLookup(1).Get(0, nTile));
    EXPECT_EQ(nTile, 7);
    for (LONG n = 0; n < 3; n++) {
        const CWedDoor door = wed.GetDoor(n);
        ASSERT_TRUE(door);
        EXPECT_TRUE(door.GetName() == ("DMDOOR" + std::to_string(n)).c_str());
        // The doors share one cell table and each adds two entries, so door 2 starts at entry 4.
        // The entry after the first holds the door's second cell, n + 3.
        EXPECT_EQ(door.GetFirstCell(), 2 * n);
        EXPECT_EQ(door.GetCellCount(), 2);
        EXPECT_EQ(door.GetPolygonCount(0), 1);
        EXPECT_EQ(door.GetPolygonCount(1), 2);
        WORD nCell = 0;
        EXPECT_TRUE(wed.GetDoorTileCells().Get(door.GetFirstCell() + 1, nCell));
        EXPECT_EQ(nCell, n + 3);
        const CWedPolygon polygon = wed.GetDoorPolygon(n, 1, 0);
        ASSERT_TRUE(polygon);
        EXPECT_EQ(polygon.GetTop(), 10 * n);
        EXPECT_EQ(polygon.GetBottom(), 10 * n + 6);
        EXPECT_EQ(polygon.GetVertexCount(), 4);
        // A polygon stores an index into the shared vertex table. Adding 2 picks the corner
        // opposite the first, which for door 1 is (6, 16).
        const CWedVertex third = wed.GetVertex(static_cast<LONG>(polygon.GetFirstVertex() + 2));
        EXPECT_EQ(third.GetX(), 6);
        EXPECT_EQ(third.GetY(), 10 * n + 6);
    }
    EXPECT_EQ(wed.GetDoorTable().GetData(), wed.GetDoor(0).GetData());
    // Wall polygons come first in the polygon table; the base is 192 x 128 pixels: one group,
    // holding both wall polygons (the second starts beyond 640 but one group covers the area).
    const CWedPolygon wall = wed.GetPolygon(0);
    EXPECT_EQ(wall.GetFlags(), 0x08);
    EXPECT_EQ(wall.GetLeft(), 10);
    EXPECT_EQ(wall.GetRight(), 40);
    EXPECT_EQ(wall.GetTop(), 20);
    EXPECT_EQ(wall.GetBottom(), 50);
    EXPECT_EQ(wed.GetWallGroupCount(), 1u);
    const CWedWallGroup group = wed.GetWallGroup(0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group.GetFirstIndex(), 0);
    // The group's run has one entry, polygon 0, the square at (10, 20). The other wall square
    // starts at x = 700.
    EXPECT_EQ(group.GetCount(), 1);
    // Starting from 9 keeps an output that was left untouched from passing as polygon 0.
    WORD nPolygon = 9;
    EXPECT_TRUE(wed.GetPolygonIndexLookup().Get(0, nPolygon));
    EXPECT_EQ(nPolygon, 0);
    EXPECT_EQ(wed.GetSecondaryHeader().GetPolygonOffset(), layout.nPolygons);
}

TEST(CResWEDTest, AccessorsAreBoundedByTheirTables)
{
    CPlacedWED wed(ResWEDBytes(SmallWed()));
    ASSERT_TRUE(wed.ParseLoaded());
    // Accessors return views into one buffer, so a valid index can be checked by distance from the
    // first record and a refused one by a null pointer.
    const BYTE* pDoor0 = wed.GetDoor(0).GetData();
    // The rows pin down two rules. A door index acts as a 16-bit number: 65536 gives door 0, while
    // -1 gives nothing. Column and row are checked separately: (3, 0) would compute to index 3, an
    // existing cell of the 3 x 2 map, yet it is refused.
    struct Case {
        const char* szCall;
        const BYTE* pGot;
        const BYTE* pExpected;
    } const aCases[] = {
        { "GetDoor(2)", wed.GetDoor(2).GetData(), pDoor0 + 2 * WED_DOOR_SIZE },
        { "GetDoor(3)", wed.GetDoor(3).GetData(), nullptr },
        { "GetDoor(65536)", wed.GetDoor(65536).GetData(), pDoor0 },
        { "GetDoor(-1)", wed.GetDoor(-1).GetData(), nullptr },
        { "GetOverlay(1)", wed.GetOverlay(1).GetData(), wed.GetOverlay(0).GetData() + WED_OVERLAY_SIZE },
        { "GetOverlay(2)", wed.GetOverlay(2).GetData(), nullptr },
        { "GetOverlay(-1)", wed.GetOverlay(-1).GetData(), nullptr },
        { "GetTileMapEntry(0, 2, 1)", wed.GetTileMapEntry(0, 2, 1).GetData(),
            wed.GetTileMapEntryByIndex(0, 0).GetData() + 5 * WED_TILEMAP_SIZE },
        { "GetTileMapEntry(0, 3, 0)", wed.GetTileMapEntry(0, 3, 0).GetData(), nullptr },
        { "GetTileMapEntry(0, 0, 2)", wed.GetTileMapEntry(0, 0, 2).GetData(), nullptr },
        { "GetTileMapEntry(0, -1, 0)", wed.GetTileMapEntry(0, -1, 0).GetData(), nullptr },
        { "GetTileMapEntryByIndex(0, 5)", wed.GetTileMapEntryByIndex(0, 5).GetData(),
            wed.GetTileMapEntry(0, 2, 1).GetData() },
        { "GetTileMapEntryByIndex(0, 6)", wed.GetTileMapEntryByIndex(0, 6).GetData(), nullptr },
        { "GetTileMapEntryByIndex(1, 1)", wed.GetTileMapEntryByIndex(1, 1).GetData(), nullptr },
        { "GetDoorPolygon(0, 0, 1)", wed.GetDoorPolygon(0, 0, 1).GetData(), nullptr },
        { "GetDoorPolygon(0, 2, 0)", wed.GetDoorPolygon(0, 2, 0).GetData(), nullptr },
        { "GetWallGroup(1)", wed.GetWallGroup(1).GetData(), nullptr },
        { "GetVertex(-1)", wed.GetVertex(-1).GetData(), nullptr },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.pGot, c.pExpected) << c.szCall;
    }
    // The vertex table is the last thing before the wall groups: the last vertex record exists,
    // and a record index far past the data gives nothing.
    EXPECT_FALSE(wed.GetPolygon(100000));
    // The largest LONG index, multiplied by the record size, passes 32 bits. A wrapped offset
    // could land back inside the buffer, so the bounds check has to hold before any wrap.
    EXPECT_FALSE(wed.GetVertex(0x7FFFFFFF));
}

TEST(CResWEDTest, LargestOverlayIndicesStayInUnsignedRange)
{
    WED_LAYOUT layout;
    std::vector<BYTE> a = ResWEDBytes(SmallWed(), &layout);
    std::string sError;
    // Width and height of overlay 0 both become 65535, while the file keeps its six tile records.
    ASSERT_TRUE(ApplyRecordPatches(a,
        { PatchUint16(layout.nOverlayTable, 0xFFFF), PatchUint16(layout.nOverlayTable + 2, 0xFFFF) },
        sError));
    CPlacedWED wed(a);
    ASSERT_TRUE(wed.ParseLoaded());
    // The index is 65534 * 65535 + 65534 = 4294836224, which fits an unsigned 32-bit number but
    // would be -131072 as a signed one and point before the table.
    EXPECT_FALSE(wed.GetTileMapEntry(0, 65534, 65534));
    // This index is below 65535 * 65535, so the grid size does not exclude it; the end of the data
    // has to.
    EXPECT_FALSE(wed.GetTileMapEntryByIndex(0, 0x7FFFFFFF));
    // Cell (1, 0) is index 1 at whatever width and lies inside the data, so it is still served
    // despite the oversized grid.
    EXPECT_TRUE(wed.GetTileMapEntry(0, 1, 0));
}

TEST(CResWEDTest, ParseRefusesBadSignaturesAndTablesPastTheEnd)
{
    WED_LAYOUT layout;
    const std::vector<BYTE> good = ResWEDBytes(SmallWed(), &layout);
    struct Case {
        const char* szCase;
        std::vector<RECORD_PATCH> aPatches;
        size_t nSize; // 0: the whole file
        BOOL bParsed;
        // A wrong signature is refused silently, while a size or offset failure logs one line. The
        // limits are tight: 31 bytes is one short of the header, and the secondary header at size
        // - 19 lacks one of its 20 bytes. The overlay count 0x0AAAAAAB times 24 bytes is 2^32 + 8,
        // which would look like 8 bytes if computed in 32 bits. With a count of 0 the table's
        // offset is not held against the file.
        int nLogLines;
    } const aCases[] = {
        { "as written", {}, 0, TRUE, 0 },
        { "version V1.2", { { 4, { 'V', '1', '.', '2' } } }, 0, FALSE, 0 },
        { "signature in lower case", { { 0, { 'w', 'e', 'd' } } }, 0, FALSE, 0 },
        { "7 bytes", {}, 7, FALSE, 1 },
        { "31 bytes", {}, 31, FALSE, 1 },
        { "overlay offset past the end", { PatchUint32(0x10, static_cast<DWORD>(good.size())) }, 0, FALSE,
            1 },
        { "overlay count that wraps 32 bits", { PatchUint32(0x08, 0x0AAAAAAB) }, 0, FALSE, 1 },
        { "door count past the end", { PatchUint32(0x0C, 0x10000) }, 0, FALSE, 1 },
        { "secondary header cut", { PatchUint32(0x14, static_cast<DWORD>(good.size()) - 19) }, 0, FALSE, 1 },
        { "no overlays, offset 0xFFFFFFFF", { PatchUint32(0x08, 0), PatchUint32(0x10, 0xFFFFFFFF) }, 0, TRUE,
            0 },
        { "no doors, offset 0xFFFFFFFF", { PatchUint32(0x0C, 0), PatchUint32(0x18, 0xFFFFFFFF) }, 0, TRUE,
            0 },
    };
    for (const Case& c : aCases) {
        std::vector<BYTE> a = good;
        std::string sError;
        ASSERT_TRUE(ApplyRecordPatches(a, c.aPatches, sError));
        // The cut comes after patching, so patches are applied to a buffer of full size.
        if (c.nSize != 0) {
            a.resize(c.nSize);
        }
        // A fresh capture per case, opened before the parse, keeps the counted lines to this case
        // alone.
        CErrorLogCapture log;
        CPlacedWED wed(a);
        EXPECT_EQ(wed.ParseLoaded(), c.bParsed) << c.szCase;
        EXPECT_EQ(wed.IsParsed(), c.bParsed) << c.szCase;
        EXPECT_EQ(log.BadDataLines(), c.nLogLines) << c.szCase << "\n" << log.Text();
        // A refused parse must leave the object answering as empty, even though the bytes are
        // still in memory. The door write has to refuse too, or it would change data that was not
        // accepted.
        if (!c.bParsed) {
            EXPECT_FALSE(wed.GetOverlay(0)) << c.szCase;
            EXPECT_FALSE(wed.GetDoor(0)) << c.szCase;
            EXPECT_EQ(wed.GetDoorCount(), 0u) << c.szCase;
            EXPECT_FALSE(wed.GetPolygonIndexLookup()) << c.szCase;
            EXPECT_FALSE(wed.SetDoorCellStates(0, 2)) << c.szCase;
        }
    }
}

TEST(CResWEDTest, RecordsReachedThroughOthersAreCheckedWhenReached)
{
    WED_LAYOUT layout;
    const std::vector<BYTE> good = ResWEDBytes(SmallWed(), &layout);
    std::vector<BYTE> a = good;
    std::string sError;
    // Overlay 1's tile map and lookup past the end; door 1's second set far away.
    ASSERT_TRUE(ApplyRecordPatches(a,
        { PatchUint32(layout.nOverlayTable + WED_OVERLAY_SIZE + 0x10, static_cast<DWORD>(a.size()) - 9),
            PatchUint32(layout.nOverlayTable + WED_OVERLAY_SIZE + 0x14, 0xFFFFFFF0),
            PatchUint32(layout.nDoorTable + WED_DOOR_SIZE + 0x16, 0xFFFFFFF0) },
        sError));
    CPlacedWED wed(a);
    // The parse succeeds because it does not follow offsets stored inside overlay and door
    // records. Code that uses those records must therefore test the view it gets back.
    ASSERT_TRUE(wed.ParseLoaded());
    EXPECT_TRUE(wed.GetOverlay(1));
    // The tile map was moved to 9 bytes before the end, one byte less than a tile map record
    // needs.
    EXPECT_FALSE(wed.GetTileMapEntryByIndex(1, 0));
    EXPECT_FALSE(wed.GetTileIndexLookup(1));
    EXPECT_FALSE(wed.GetDoorPolygon(1, 1, 0));
    // Damage stays local: the other polygon set of the same door still resolves, and so does
    // overlay 0.
    EXPECT_TRUE(wed.GetDoorPolygon(1, 0, 0));
    EXPECT_TRUE(wed.GetTileMapEntryByIndex(0, 5));
}

TEST(CResWEDTest, CellRules)
{
    // Bit 0 does not select an overlay. Among the rest, a single bit gives its own number, so 0x04
    // gives 2 and 0x05 also gives 2. Several bits together give 1, even 0x18, where bit 1 is
    // clear. With none of them set the result is 0, and 0x01 alone marks the cell as drawn empty.
    struct OverlayCase {
        BYTE nBits;
        int nOverlay;
        BOOL bDrawnEmpty;
    } const aOverlays[] = {
        { 0x04, 2, FALSE },
        { 0x08, 3, FALSE },
        { 0x10, 4, FALSE },
        { 0x02, 1, FALSE },
        { 0x06, 1, FALSE },
        { 0x18, 1, FALSE },
        { 0x00, 0, FALSE },
        { 0x01, 0, TRUE },
        { 0x05, 2, FALSE },
    };
    for (const OverlayCase& c : aOverlays) {
        // The cast to int makes a failure print a number; a BYTE would be printed as a character.
        EXPECT_EQ(GetWedCellOverlay(c.nBits), c.nOverlay) << static_cast<int>(c.nBits);
        EXPECT_EQ(IsWedCellDrawnEmpty(c.nBits), c.bDrawnEmpty) << static_cast<int>(c.nBits);
    }
    // Bit 0 is what suppresses the base tile: 0x04 and 0x05 select the same overlay but differ
    // here.
    EXPECT_TRUE(WedCellDrawsBase(0x04));
    EXPECT_FALSE(WedCellDrawsBase(0x05));

    // Two conditions must hold together: an overlay bit is set and the alternative tile is not -1.
    EXPECT_TRUE(WedCellShowsAlternative(0x02, 7));
    EXPECT_FALSE(WedCellShowsAlternative(0x02, -1));
    EXPECT_FALSE(WedCellShowsAlternative(0x00, 7));

    DWORD nColumns = 0;
    DWORD nRows = 0;
    // Partial groups count as whole ones: 1000 pixels at 640 per group need 2 columns, and 700
    // pixels need 2 rows.
    GetWedWallGroupGrid(1000, 700, nColumns, nRows);
    EXPECT_EQ(nColumns, 2u);
    EXPECT_EQ(nRows, 2u);
    // Sizes are in cells of 64 pixels. 16 x 11 is 1024 x 704, giving 2 x 2 groups. 10 cells are
    // exactly 640 pixels and stay one column. 8 rows (512 pixels) need a second row of groups,
    // while 7 rows (448) do not.
    struct GridCase {
        WORD nWidth;
        WORD nHeight;
        DWORD nGroups;
    } const aGrids[] = { { 16, 11, 4 }, { 10, 8, 2 }, { 10, 7, 1 } };
    for (const GridCase& c : aGrids) {
        WED_DESC desc;
        WED_OVERLAY base;
        base.nWidth = c.nWidth;
        base.nHeight = c.nHeight;
        desc.aOverlays = { base };
        desc.aWallPolygons = { Square(0, 0, 5) };
        WED_LAYOUT layout;
        CPlacedWED wed(ResWEDBytes(desc, &layout));
        ASSERT_TRUE(wed.ParseLoaded());
        EXPECT_EQ(wed.GetWallGroupCount(), c.nGroups) << c.nWidth << " x " << c.nHeight;
        EXPECT_EQ(layout.nWallGroupCount, c.nGroups);
        EXPECT_TRUE(wed.GetWallGroup(static_cast<LONG>(c.nGroups) - 1));
        EXPECT_FALSE(wed.GetWallGroup(static_cast<LONG>(c.nGroups)));
    }
}

TEST(CResWEDTest, DoorStatesRoundTripToTheSameBytes)
{
    CPlacedWED wed(ResWEDBytes(DoorWed()));
    ASSERT_TRUE(wed.ParseLoaded());
    // The snapshot has to follow a first switch to state 1. The written cells start with state
    // flags 0, which neither state restores, so a snapshot of the raw file could not match at the
    // end.
    ApplyState(wed, 1);
    const std::vector<BYTE> snapshot = wed.Bytes();
    ApplyState(wed, 2);
    for (LONG nCell : { 1, 9, 47 }) {
        EXPECT_EQ(wed.GetTileMapEntryByIndex(0, nCell).GetStateFlags(), 2) << nCell;
    }
    // Cell 2 lies next to a door cell but is not named by the door, so it must keep its 0.
    EXPECT_EQ(wed.GetTileMapEntryByIndex(0, 2).GetStateFlags(), 0);
    // The mask limits the check to the inactive bit, leaving other polygon flags out of the
    // comparison.
    EXPECT_EQ(wed.GetDoorPolygon(0, 0, 0).GetFlags() & WED_POLYGON_INACTIVE, WED_POLYGON_INACTIVE);
    EXPECT_EQ(wed.GetDoorPolygon(0, 0, 1).GetFlags() & WED_POLYGON_INACTIVE, WED_POLYGON_INACTIVE);
    EXPECT_EQ(wed.GetDoorPolygon(0, 1, 0).GetFlags() & WED_POLYGON_INACTIVE, 0);
    ApplyState(wed, 1);
    // Comparing the whole buffer also catches a stray write outside the state flags and the
    // inactive bit.
    EXPECT_EQ(wed.Bytes(), snapshot);
}

TEST(CResWEDTest, DoorSetsOfCount0xFFFFChangeNoByte)
{
    WED_DESC desc = DoorWed();
    // The description still has polygons for both sets; these switches make the file record them
    // as absent, with the count 0xFFFF.
    desc.aDoors[0].bHasSet[0] = false;
    desc.aDoors[0].bHasSet[1] = false;
    CPlacedWED wed(ResWEDBytes(desc));
    ASSERT_TRUE(wed.ParseLoaded());
    const std::vector<BYTE> before = wed.Bytes();
    // An absent set counts as success with nothing to do. Read as 65535 polygons, the count would
    // send the loop over unrelated records.
    EXPECT_TRUE(wed.SetDoorPolygonsActive(0, 0, FALSE));
    EXPECT_TRUE(wed.SetDoorPolygonsActive(0, 1, TRUE));
    EXPECT_FALSE(wed.GetDoorPolygon(0, 0, 0));
    EXPECT_EQ(wed.Bytes(), before);
}

TEST(CResWEDTest, DoorCellsAndPolygonsOutsideAreSkippedWithOneLine)
{
    WED_DESC desc = DoorWed();
    // The bad cells 48 and 0xFFFF stand between good ones, so the later cells 9 and 47 are reached
    // only if the write skips a bad cell and goes on.
    desc.aDoors[0].aCells = { 1, 48, 9, 0xFFFF, 47 };
    WED_LAYOUT layout;
    std::vector<BYTE> a = ResWEDBytes(desc, &layout);
    // Set 1 moved so that its second polygon leaves the data.
    std::string sError;
    // The patched offset belongs to polygon set 0. Its first record now ends 3 bytes before the
    // end of the data, so it fits, while the second has 3 bytes left and does not.
    ASSERT_TRUE(ApplyRecordPatches(a,
        { PatchUint32(layout.nDoorTable + 0x12, static_cast<DWORD>(a.size()) - WED_POLYGON_SIZE - 3) },
        sError));
    CPlacedWED wed(a);
    ASSERT_TRUE(wed.ParseLoaded());
    {
        CErrorLogCapture log;
        EXPECT_FALSE(wed.SetDoorCellStates(0, 2));
        // Two cells were skipped, yet one line is expected: the report is per call, not per cell.
        EXPECT_EQ(log.BadDataLines(), 1) << log.Text();
    }
    for (LONG nCell : { 1, 9, 47 }) {
        EXPECT_EQ(wed.GetTileMapEntryByIndex(0, nCell).GetStateFlags(), 2) << nCell;
    }
    {
        CErrorLogCapture log;
        EXPECT_FALSE(wed.SetDoorPolygonsActive(0, 0, FALSE));
        EXPECT_EQ(log.BadDataLines(), 1) << log.Text();
    }
    // FALSE means that something was skipped, not that nothing was written: the polygon that fits
    // has still been changed.
    EXPECT_EQ(wed.GetDoorPolygon(0, 0, 0).GetFlags() & WED_POLYGON_INACTIVE, WED_POLYGON_INACTIVE);
    EXPECT_FALSE(wed.GetDoorPolygon(0, 0, 1));
    // A door cell run past the cell table (the table ends with the data).
    desc = DoorWed();
    // The file is written again and the layout refreshed with it, since the offsets from the
    // five-cell door need not fit this three-cell one.
    a = ResWEDBytes(desc, &layout);
    ASSERT_TRUE(ApplyRecordPatches(a, { PatchUint16(layout.nDoorTable + 0x0C, 0xFFFF) }, sError));
    CPlacedWED big(a);
    // The door's cell count is now 65535, but the parse accepts it; the run is checked when the
    // door is used.
    ASSERT_TRUE(big.ParseLoaded());
    CErrorLogCapture log;
    EXPECT_FALSE(big.SetDoorCellStates(0, 1));
    EXPECT_EQ(log.BadDataLines(), 1);
    // Door 1 does not exist, so the call returns FALSE. The log was counted before this call, so
    // its logging is not covered here.
    EXPECT_FALSE(big.SetDoorCellStates(1, 1));
}

TEST(CResWEDTest, DemandCycleThroughTheFactory)
{
    std::vector<BYTE> bad = ResWEDBytes(SmallWed());
    // Changing the case of one letter in the version part spoils the signature but keeps the size,
    // so the refusal comes from the signature check.
    bad[4] = 'v';
    // The predicate must hold whenever no parsed data is available, so it asks for empty views and
    // zero counts across the overlay, door, lookup, polygon and wall group accessors.
    CheckDemandCycle<CResWED>("WED", ResWEDBytes(SmallWed()), bad, [](const CResWED& wed) {
        return !wed.GetOverlay(0) && !wed.GetDoor(0) && wed.GetDoorCount() == 0 && wed.GetOverlayCount() == 0
            && !wed.GetTileIndexLookup(0) && !wed.GetPolygon(0) && wed.GetWallGroupCount() == 0;
    });
}
