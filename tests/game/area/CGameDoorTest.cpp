// Doors and tiled objects: their records, where a door stands after each toggle, its checks, the
// arithmetic of use points, sound priority and highlight time, and the tile states of CTiledObject.
#include "CGameDoor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../rules/PlacedRecord.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameTiledObject.h"
#include "COmnGame.h"
#include "CResWED.h"
#include "CTiledObject.h"
#include "CWedWriter.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// Walks the slots from 0 up to and including m_nArrayLast and skips those whose m_nCheckId is -1,
// so a pointer is only looked at in a slot that is in use. The result keeps slot order, and its
// raw pointers still belong to the game, so callers must not delete them.
std::vector<CGameObject*> ObjectsOfType(COmnGame& game, CGameArea* pArea, BYTE type)
{
    std::vector<CGameObject*> a;
    CGameObjectArray& table = game.m_cObjectArray;
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        CGameObject* p = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
        if (p != nullptr && p->GetArea() == pArea && p->GetObjectType() == type) {
            a.push_back(p);
        }
    }
    return a;
}

// JoinLists comes before Marshal. The buffer that Marshal hands out belongs to the caller, so its
// bytes are copied into the vector before delete[]. EXPECT_TRUE is used because the ASSERT macros
// need a function that returns void.
std::vector<BYTE> WriteDoorArea(CGameArea& area, COmnGame& game)
{
    CAreaFixture::JoinLists(area, game);
    BYTE* p = nullptr;
    DWORD n = 0;
    EXPECT_TRUE(area.Marshal(&p, &n, FALSE));
    std::vector<BYTE> a(p, p + n);
    delete[] p;
    return a;
}

// A door record: open box (100, 50)-(131, 90), closed box (140, 60)-(171, 100), use points
// either side, cells (6, 4) open and (7, 5) closed.
ARE_RAW& AddDoor(AreaRecordBuilder& are, const char* szName, DWORD dwFlags)
{
    ARE_RAW& door = are.AddDoor();
    BYTE* r = door.aRecord.data();
    // The name is copied without a terminator and must be at most 0x20 characters, because the
    // tile name is written straight after it.
    memcpy(r, szName, strlen(szName));
    memcpy(r + 0x20, "ZZDOOR", 6);
    WriteUint32LE(r + 0x28, dwFlags);
    // The edges run left, top, right, bottom, first for the open box and then for the closed one,
    // two bytes each. The open right edge, index 2, therefore lands at 0x38 + 4 = 0x3C, where the
    // round trip test reads 131 back.
    const WORD aBoxes[] = { 100, 50, 131, 90, 140, 60, 171, 100 };
    for (int i = 0; i < 8; i++) {
        WriteUint16LE(r + 0x38 + 2 * i, aBoxes[i]);
    }
    WriteUint16LE(r + 0x90, 100);
    WriteUint16LE(r + 0x92, 148);
    WriteUint16LE(r + 0x94, 148);
    WriteUint16LE(r + 0x96, 100);
    // The order of the lists is fixed: open outline, closed outline, open cells, closed cells. In
    // the closed outline (150, 60) lies on the line from (140, 60) to (171, 60), so loading has a
    // redundant vertex to remove.
    door.aVertexLists = { { { 100, 50 }, { 131, 50 }, { 131, 90 }, { 100, 90 } },
        { { 140, 60 }, { 150, 60 }, { 171, 60 }, { 171, 100 } }, { { 6, 4 } }, { { 7, 5 } } };
    return door;
}

} // namespace

// Goes from load to checks on the objects, then write, read and write again. The first output
// cannot equal the input, since loading drops a vertex and writing fills in 20 and zeros, so only
// the two written outputs are compared byte for byte.
TEST(CGameDoorTest, RecordsReadBoxesAnchorsAndWriteBackNormalisedOnceThenByteForByte)
{
    CAreaFixture fx("ZZAR52", 20, 15);
    AddDoor(fx.Record(), "Door1", CGameDoor::FLAG_OPEN);
    // 0x54 read as 0 and written as 20; reserved bytes written as zeros.
    ARE_RAW& odd = AddDoor(fx.Record(), "Door2", 0);
    memset(odd.aRecord.data() + 0xBC, 0x5A, 12);
    ARE_RAW& tiled = fx.Record().AddTiledObject();
    memcpy(tiled.aRecord.data(), "Tiles1", 6);
    WriteUint32LE(tiled.aRecord.data() + 0x28, CGameTiledObject::FLAG_SECONDARY);
    memset(tiled.aRecord.data() + 0x38, 0x77, 48);
    tiled.aVertexLists = { { { 2, 2 } }, { { 3, 3 }, { 4, 4 } } };
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    std::vector<CGameObject*> doors = ObjectsOfType(fx.Game(), pArea, CGameObject::TYPE_DOOR);
    ASSERT_EQ(doors.size(), 2u);
    for (CGameObject* p : doors) {
        CGameDoor* pDoor = static_cast<CGameDoor*>(p);
        // The record holds inclusive edges while a CRect excludes its right and bottom, so 131 and
        // 90 become 132 and 91. Writing has to take the one off again, or the box would grow with
        // each round trip.
        EXPECT_EQ(pDoor->m_rOpenBounding, CRect(100, 50, 132, 91));
        // The anchor is the middle of the bottom edge: (100 + 131) / 2 rounds down to 115, with y
        // at 90. For the closed box (140 + 171) / 2 gives 155, with y at 100.
        EXPECT_EQ(pDoor->m_ptOpen, CPoint(115, 90));
        EXPECT_EQ(pDoor->m_ptClosed, CPoint(155, 100));
        // The middle vertex of (140, 60), (150, 60), (171, 60) is dropped.
        EXPECT_EQ(pDoor->m_closedPolygon.size(), 3u);
        EXPECT_EQ(pDoor->m_stored54, 20);
        // An open door stands at its open anchor, a closed one at its closed anchor; the search map
        // carries the cells of the shape it shows.
        EXPECT_EQ(pDoor->m_pos, pDoor->IsOpen() ? CPoint(115, 90) : CPoint(155, 100));
        EXPECT_EQ(pDoor->m_tiledObject.GetState(), pDoor->IsOpen() ? 1 : 2);
    }
    // Each door carries a CTiledObject of its own, so two doors and one separate tiled object make
    // three entries.
    EXPECT_EQ(pArea->m_lTiledObjects.GetCount(), 3);
    std::vector<CGameObject*> aTiled = ObjectsOfType(fx.Game(), pArea, CGameObject::TYPE_TILED_OBJECT);
    ASSERT_EQ(aTiled.size(), 1u);
    EXPECT_EQ(static_cast<CGameTiledObject*>(aTiled[0])->m_tiledObject.GetState(), 2);

    const std::vector<BYTE> first = WriteDoorArea(*pArea, fx.Game());
    // This is the byte offset of the door section, not a count. The count sits four bytes earlier,
    // at 0xA4, and the tiled objects use the same pair at 0xB4 and 0xB8.
    const DWORD nDoors = ReadUint32LE(first.data() + 0xA8);
    ASSERT_EQ(ReadUint32LE(first.data() + 0xA4), 2u);
    for (DWORD i = 0; i < 2; i++) {
        const BYTE* r = first.data() + nDoors + i * AREA_FILE_DOOR_SIZE;
        EXPECT_EQ(ReadUint16LE(r + 0x3C), 131);
        EXPECT_EQ(ReadUint16LE(r + 0x3E), 90);
        EXPECT_EQ(ReadUint16LE(r + 0x54), 20);
        // The closed outline had four vertices in the record and is written with the three that
        // were left after loading.
        EXPECT_EQ(ReadUint16LE(r + 0x32), 3);
        for (int k = 0; k < 12; k++) {
            EXPECT_EQ(r[0xBC + k], 0);
        }
    }
    const DWORD nTiled = ReadUint32LE(first.data() + 0xB8);
    ASSERT_EQ(ReadUint32LE(first.data() + 0xB4), 1u);
    // Unlike the reserved bytes of a door, these 48 bytes of a tiled object must survive. The
    // first and the last are checked.
    EXPECT_EQ(first[nTiled + 0x38], 0x77);
    EXPECT_EQ(first[nTiled + 0x38 + 47], 0x77);
    EXPECT_EQ(ReadUint16LE(first.data() + nTiled + 0x32), 2);

    // The written record reads and writes back byte for byte.
    CGameArea again(1);
    again.m_resRef = CResRef("ZZAR52");
    ASSERT_TRUE(again.Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE));
    std::vector<BYTE> second = WriteDoorArea(again, fx.Game());
    ASSERT_EQ(second.size(), first.size());
    // The two writes can happen at different times, so this field is made equal before the
    // comparison. The size check above must come first, as it stops the test if the buffers differ
    // in length.
    memcpy(second.data() + 0x10, first.data() + 0x10, 4); // the time of writing
    EXPECT_EQ(second, first);
}

TEST(CGameDoorTest, RangesOutsideTheVertexSectionAreDroppedWithoutWrapping)
{
    // A range is taken whole or not at all: 3 + 4 = 7 exceeds the 6 vertices, and the result is 0
    // rather than the three that would fit. In 32 bits 0xFFFFFFFF + 2 gives 1, which would pass a
    // plain comparison with 6.
    const struct {
        DWORD dwStart;
        WORD nCount;
        size_t nExpected;
    } aCases[] = {
        { 0, 4, 4 }, // inside
        { 3, 4, 0 }, // leaves the section
        { 0xFFFFFFFFu, 2, 0 }, // start + count wraps in 32 bits
    };
    CAreaFixture fx("ZZAR53", 20, 15);
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    BYTE aVertices[6 * 4] = {};
    for (int i = 0; i < 6; i++) {
        // The points (0, 0), (10, 1), (20, 4), (30, 9) lie on a curve, so no three are in line.
        // Otherwise the removal of middle vertices could lower the expected count of 4.
        WriteUint16LE(aVertices + 4 * i, static_cast<WORD>(10 * i));
        WriteUint16LE(aVertices + 4 * i + 2, static_cast<WORD>(i * i));
    }
    for (const auto& c : aCases) {
        CAreaFileDoor record {};
        // The same range serves an outline and a cell list, so both ways of reading vertices meet
        // the same limits.
        record.m_openSelectionPointStart = c.dwStart;
        record.m_openSelectionPointCount = c.nCount;
        record.m_closedSearchSquaresStart = c.dwStart;
        record.m_closedSearchSquaresCount = c.nCount;
        CGameDoor* pDoor = CGameDoor::CreateDoor(pArea, &record, aVertices, 6);
        ASSERT_NE(pDoor, nullptr);
        EXPECT_EQ(pDoor->m_openPolygon.size(), c.nExpected) << c.dwStart;
        EXPECT_EQ(pDoor->m_closedSearchSquares.size(), c.nExpected) << c.dwStart;
        // CreateDoor also corrects the caller's record: the count of a dropped range is set to 0
        // there, while a good one keeps its 4.
        EXPECT_EQ(record.m_openSelectionPointCount, c.nExpected) << c.dwStart;
        // Without an open outline the open anchor stays (0, 0).
        EXPECT_EQ(pDoor->m_ptOpen, c.nExpected != 0 ? CPoint(0, 0) : CPoint(0, 0));
    }
}

TEST(CGameDoorTest, WhereTheDoorStandsAfterEachToggleAndWhatLocksTrapsAndOccupantsDo)
{
    CAreaFixture fx("ZZAR54", 20, 15);
    AddDoor(fx.Record(), "Closed", 0);
    AddDoor(fx.Record(), "Open", CGameDoor::FLAG_OPEN);
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    CGameDoor* pClosed = nullptr;
    CGameDoor* pOpen = nullptr;
    for (CGameObject* p : ObjectsOfType(fx.Game(), pArea, CGameObject::TYPE_DOOR)) {
        CGameDoor* pDoor = static_cast<CGameDoor*>(p);
        (pDoor->m_scriptName == "Closed" ? pClosed : pOpen) = pDoor;
    }
    ASSERT_NE(pClosed, nullptr);
    ASSERT_NE(pOpen, nullptr);
    const CAIObjectType user;
    // Loaded closed: stands at the closed anchor, stays there when it opens, moves to the open
    // anchor when it closes; loaded open the other way round.
    const struct {
        CGameDoor* pDoor;
        CPoint aPositions[3];
    } aWalks[] = {
        { pClosed, { CPoint(155, 100), CPoint(155, 100), CPoint(115, 90) } },
        { pOpen, { CPoint(115, 90), CPoint(115, 90), CPoint(155, 100) } },
    };
    for (const auto& w : aWalks) {
        // Read before the toggle, because SetOpenState takes no target state: it flips whatever
        // the door is in.
        const BOOL bWasOpen = w.pDoor->IsOpen();
        EXPECT_EQ(w.pDoor->m_pos, w.aPositions[0]);
        w.pDoor->SetOpenState(user, TRUE);
        EXPECT_NE(w.pDoor->IsOpen(), bWasOpen);
        EXPECT_EQ(w.pDoor->m_pos, w.aPositions[1]);
        EXPECT_EQ(w.pDoor->m_tiledObject.GetState(), w.pDoor->IsOpen() ? 1 : 2);
        w.pDoor->SetOpenState(user, TRUE);
        EXPECT_EQ(w.pDoor->m_pos, w.aPositions[2]);
    }

    // Locks and traps, on the door that is now closed.
    const struct {
        const char* szCase;
        DWORD dwFlags;
        WORD nTrapped;
        BOOL bForce;
        BOOL bOpens;
        DWORD dwFlagsAfter;
        WORD nTrappedAfter;
    } aCases[] = {
        { "locked, no key, creature", CGameDoor::FLAG_LOCKED, 0, FALSE, FALSE, CGameDoor::FLAG_LOCKED, 0 },
        { "locked, forced", CGameDoor::FLAG_LOCKED, 0, TRUE, TRUE,
            CGameDoor::FLAG_LOCKED | CGameDoor::FLAG_OPEN, 0 },
        { "trapped once", 0, 1, FALSE, TRUE, CGameDoor::FLAG_OPEN, 0 },
        { "reset trap stays", CGameDoor::FLAG_RESET_TRAP, 1, FALSE, TRUE,
            CGameDoor::FLAG_RESET_TRAP | CGameDoor::FLAG_OPEN, 1 },
    };
    for (const auto& c : aCases) {
        // Sets the door closed with fresh flags and trap before each case, so nothing carries
        // over. The forced case, for example, leaves it open and still locked.
        pOpen->SetDoorStatus(FALSE, c.dwFlags, c.nTrapped, 0);
        pOpen->SetOpenState(user, c.bForce);
        EXPECT_EQ(pOpen->IsOpen(), c.bOpens) << c.szCase;
        // Compares the whole flag word. Forcing the door adds FLAG_OPEN but must leave FLAG_LOCKED
        // set.
        EXPECT_EQ(pOpen->m_dwFlags, c.dwFlagsAfter) << c.szCase;
        // Opening uses up the trap, 1 to 0, unless FLAG_RESET_TRAP keeps it at 1.
        EXPECT_EQ(pOpen->m_trapped, c.nTrappedAfter) << c.szCase;
    }

    // A creature in the closed cells keeps the door open unless occupants are ignored.
    for (const DWORD dwFlags : { DWORD(0), CGameDoor::FLAG_IGNORE_OCCUPANTS }) {
        pOpen->SetDoorStatus(TRUE, CGameDoor::FLAG_OPEN | dwFlags, 0, 0);
        // Cell (7, 5) is the closed cell that AddDoor gives each door. The creature is removed
        // with the same arguments below, so the second pass starts with a free cell.
        pArea->m_search.AddCreature(CPoint(7, 5), 2, 1, FALSE);
        // The force argument is TRUE in both passes, so the first shows that force does not
        // override an occupant. Only FLAG_IGNORE_OCCUPANTS lets the door close.
        pOpen->SetOpenState(user, TRUE);
        EXPECT_EQ(pOpen->IsOpen(), dwFlags == 0) << dwFlags;
        pArea->m_search.RemoveCreature(CPoint(7, 5), 2, 1, FALSE);
    }
}

TEST(CGameDoorTest, UsePointsSoundPriorityAndHighlightTime)
{
    // The 4,096 and 2,304 example, a tie answering the second point, and coordinates of 65,535.
    EXPECT_EQ(CGameDoor::UseDistance(CPoint(100, 100), CPoint(100, 148)), 4096);
    EXPECT_EQ(CGameDoor::UseDistance(CPoint(100, 100), CPoint(148, 100)), 2304);
    // The sum is 11,930,100,625, which does not fit in 32 bits, so both the result and the
    // expected value need 64-bit arithmetic.
    EXPECT_EQ(CGameDoor::UseDistance(CPoint(0, 0), CPoint(65535, 65535)),
        65535LL * 65535 + 65535LL * 65535 * 16 / 9);
    const struct {
        LONGLONG dx, dy;
        INT nPriority;
    } aPriorities[] = { { 80, 60, 99 }, { 800, 600, 22 }, { 2000, 0, 0 }, { 65535, 65535, 0 }, { 0, 0, 99 } };
    for (const auto& c : aPriorities) {
        EXPECT_EQ(CGameDoor::SoundPriority(c.dx, c.dy), c.nPriority) << c.dx << "," << c.dy;
    }

    CAreaFixture fx("ZZAR55", 20, 15);
    fx.Build();
    CGameArea* pArea = fx.Load();
    ASSERT_NE(pArea, nullptr);
    CAreaFileDoor record {};
    record.m_use1X = 100;
    record.m_use1Y = 148;
    record.m_use2X = 148;
    record.m_use2Y = 100;
    // Null vertices are acceptable here because the count is 0 and the zeroed record asks for no
    // ranges.
    CGameDoor* pDoor = CGameDoor::CreateDoor(pArea, &record, nullptr, 0);
    ASSERT_NE(pDoor, nullptr);
    EXPECT_EQ(pDoor->GetNearestUsePoint(CPoint(100, 100)), CPoint(148, 100));
    // Both points are 24 away on each axis: 576 + 1024 = 1600 for either one. The second wins, so
    // the first is chosen only when it is strictly nearer.
    EXPECT_EQ(pDoor->GetNearestUsePoint(CPoint(124, 124)), CPoint(148, 100)); // tie
    // The first point scores 144 * 16 / 9 = 256, the second 2304 + 6400 = 8704.
    EXPECT_EQ(pDoor->GetNearestUsePoint(CPoint(100, 160)), CPoint(100, 148));
    const struct {
        SHORT nBefore;
        DWORD nTicks;
        SHORT nAfter;
    } aCompress[] = { { 400, 500, 0 }, { 400, 100, 300 }, { 0, 0xFFFFFFFFu, 0 } };
    for (const auto& c : aCompress) {
        pDoor->SetTrapHighlightTime(static_cast<WORD>(c.nBefore));
        EXPECT_TRUE(pDoor->CompressTime(c.nTicks));
        EXPECT_EQ(pDoor->m_nTrapHighlightTime.load(), c.nAfter) << c.nTicks;
    }
}

TEST(CGameDoorTest, TiledObjectAppliesItsStateAtTheNextUpdateOnly)
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = 2;
    overlay.nHeight = 2;
    overlay.sTileSet = "ZZTILES";
    overlay.aTiles.resize(4);
    // Tile 1 alone gets an alternative, and it is the cell that both door entries list and that
    // cellState reads.
    overlay.aTiles[1].nAlternativeTile = 3;
    overlay.aTileIndices = { 0, 1, 2, 3 };
    desc.aOverlays.push_back(overlay);
    WED_DOOR entry;
    entry.sName = "ZZDOOR";
    entry.aCells = { 1 };
    WED_POLYGON polygon;
    polygon.aVertices = { { 0, 0 }, { 10, 0 }, { 10, 10 } };
    entry.aPolygons[0] = { polygon };
    entry.aPolygons[1] = { polygon };
    desc.aDoors.push_back(entry);
    // Copied once the first entry is complete, so it has the same cell and differs only in its
    // name and in having no polygon sets. Its place in aDoors makes it entry 1.
    WED_DOOR bare = entry;
    bare.sName = "ZZBARE";
    bare.bHasSet[0] = bare.bHasSet[1] = false;
    desc.aDoors.push_back(bare);
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
    CPlacedRecord<CResWED> wed(out.Buffer());
    ASSERT_TRUE(wed.ParseLoaded());
    // Tile state and polygon flags live in the WED, not in CTiledObject, so both helpers read them
    // afresh on each call. This shows what Update has really applied.
    auto cellState = [&]() { return wed.GetTileMapEntryByIndex(0, 1).GetStateFlags(); };
    auto polygonFlags = [&](int nSet) { return wed.GetDoorPolygon(0, nSet, 0).GetFlags(); };

    // Bound closed: shows state 1 until the next update, which applies state 2.
    CTiledObject tiled;
    tiled.Init(&wed, CResRef("ZZDOOR"), nullptr, CTiledObject::STATE_SECONDARY);
    EXPECT_EQ(tiled.m_nEntry, 0);
    EXPECT_EQ(tiled.m_nCurrentState, 1);
    // In state 1 the polygons of set 0 are active and those of set 1 inactive. State 2 swaps them,
    // so the two sets are never active together.
    EXPECT_EQ(polygonFlags(0) & WED_POLYGON_INACTIVE, 0);
    EXPECT_NE(polygonFlags(1) & WED_POLYGON_INACTIVE, 0);
    tiled.Update(nullptr);
    EXPECT_EQ(tiled.m_nCurrentState, 2);
    EXPECT_EQ(cellState(), 2);
    EXPECT_NE(polygonFlags(0) & WED_POLYGON_INACTIVE, 0);
    EXPECT_EQ(polygonFlags(1) & WED_POLYGON_INACTIVE, 0);
    // 2 → 1 → 2 between two updates changes nothing.
    tiled.Toggle();
    tiled.Toggle();
    tiled.Update(nullptr);
    EXPECT_EQ(cellState(), 2);
    // A new WED (day to night) shows state 1 again until the next update re-applies state 2.
    tiled.SetWED(&wed);
    // Falling back to 1 makes the wanted state 2 differ from the current one, which is what makes
    // the next Update apply it. If 2 were kept, a newly set WED would not receive the state.
    EXPECT_EQ(tiled.m_nCurrentState, 1);
    tiled.Update(nullptr);
    EXPECT_EQ(tiled.m_nCurrentState, 2);

    // Polygon counts of 0xFFFF: tiles only. A name no entry has: never changes anything.
    CTiledObject bareTiled;
    bareTiled.Init(&wed, CResRef("ZZBARE"), nullptr, CTiledObject::STATE_SECONDARY);
    EXPECT_EQ(bareTiled.m_nEntry, 1);
    bareTiled.Update(nullptr);
    EXPECT_EQ(bareTiled.m_nCurrentState, 2);
    CTiledObject missing;
    missing.Init(&wed, CResRef("ZZNONE"), nullptr, CTiledObject::STATE_SECONDARY);
    EXPECT_EQ(missing.m_nEntry, -1);
    missing.Update(nullptr);
    // Without an entry the requested state 2 stays pending for good, so m_nCurrentState can differ
    // from the request even after an update.
    EXPECT_EQ(missing.m_nCurrentState, 1);
}
