// The search map: footprints and test diamonds, the door and creature marks, the cost queries with
// terrain hugging, the snapshot costs with the fog rule, the nearest open cell, and maps built
// from odd images.
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "PartyPortraits.h"
#include "CreBuilder.h"
#include "CSearchBitmap.h"
#include "ForkDeathTests.h"
#include "RecordSetBuilder.h"
#include "SearchMapBuilder.h"
#include "win32/MessageBox.h"

namespace {

const BYTE* const kWalk = CSearchBitmap::DEFAULT_TERRAIN_TABLE;

// A table whose door and obstacle prices differ from everything else: code c costs 10 + c, code 0
// costs 200 and code 8 costs 100.
struct STable {
    BYTE t[16];
    STable()
    {
        for (int c = 0; c < 16; c++) {
            t[c] = BYTE(10 + c);
        }
        t[0] = 200;
        t[8] = 100;
    }
};

class CSearchBitmapTest : public ::testing::Test {
protected:
    void TearDown() override { Unload(); }

    // A data set holding the images by name and a new area whose search map is built from the
    // first.
    void Load(const std::vector<std::pair<std::string, std::vector<BYTE>>>& aImages)
    {
        Unload();
        m_pSet = std::make_unique<RecordSetBuilder>();
        for (const auto& [sName, aImage] : aImages) {
            m_pSet->Record(sName, "BMP", aImage);
        }
        m_pGame = &m_pSet->Build();
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_search.Init(m_pArea.get(), aImages[0].first.c_str());
    }
    void Load(const std::vector<BYTE>& aImage) { Load({ { "TSTSR", aImage } }); }
    void Load(const SearchMapBuilder& map) { Load(map.Bytes()); }

    void Unload()
    {
        if (m_pArea != nullptr) {
            m_pArea->m_visibility.m_pMap = nullptr;
        }
        m_pArea.reset();
        m_pSet.reset();
        m_aTiles.reset();
    }

    // A fog grid over the search map's area (tiles of 32 pixels), every tile with the word.
    void SetFog(WORD wTile)
    {
        const CSize cells = Search().m_gridSquareDimensions;
        const SHORT w = SHORT(cells.cx * 16 / 32 + 1);
        const SHORT h = SHORT(cells.cy * 12 / 32 + 1);
        m_aTiles = std::make_unique<std::atomic<WORD>[]>(size_t(w) * size_t(h));
        for (int i = 0; i < w * h; i++) {
            m_aTiles[size_t(i)] = wTile;
        }
        m_pArea->m_visibility.m_pMap = m_aTiles.get();
        m_pArea->m_visibility.m_nWidth = w;
        m_pArea->m_visibility.m_nHeight = h;
    }

    CSearchBitmap& Search() { return m_pArea->m_search; }
    BYTE Dynamic(LONG x, LONG y) { return Search().m_pDynamicCost[y * Search().m_gridSquareDimensions.cx + x]; }
    // The cells of the map whose dynamic byte is not 0.
    int MarkedCells()
    {
        const CSize size = Search().m_gridSquareDimensions;
        int n = 0;
        for (LONG i = 0; i < size.cx * size.cy; i++) {
            n += Search().m_pDynamicCost[i] != 0 ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<RecordSetBuilder> m_pSet;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CGameArea> m_pArea;
    std::unique_ptr<std::atomic<WORD>[]> m_aTiles;
};

// Marking footprints cover 1, 1, 9, 21 and 37 cells; cells outside the map are skipped; the test
// diamonds of sizes 0 / 1-3 / 4-5 / 6-7 see no cell / the centre / 3 x 3 / 5 x 5 without corners.
TEST_F(CSearchBitmapTest, FootprintsAndTestDiamonds)
{
    Load(SearchMapBuilder(20, 20, 4, 1));
    const std::pair<BYTE, int> aMarks[] = { { 0, 1 }, { 1, 1 }, { 3, 9 }, { 5, 21 }, { 7, 37 } };
    for (const auto& [nSize, nCells] : aMarks) {
        SCOPED_TRACE(nSize);
        Search().AddCreature(CPoint(10, 10), 128, nSize, FALSE);
        EXPECT_EQ(MarkedCells(), nCells);
        Search().RemoveCreature(CPoint(10, 10), 128, nSize, FALSE);
        EXPECT_EQ(MarkedCells(), 0);
    }
    // At the corner a 5 x 5 footprint keeps the 8 cells inside: (0..2, 0..2) without (2, 2).
    Search().AddCreature(CPoint(0, 0), 128, 5, FALSE);
    EXPECT_EQ(MarkedCells(), 8);
    EXPECT_EQ(Dynamic(2, 2), 0);
    Search().RemoveCreature(CPoint(0, 0), 128, 5, FALSE);
    // Cells outside 0..319 change nothing; a cell inside that range but off this map is cut.
    for (const CPoint& pt : { CPoint(-1, 5), CPoint(5, -1), CPoint(320, 5), CPoint(65535, 65535) }) {
        Search().AddCreature(pt, 128, 7, FALSE);
    }
    EXPECT_EQ(MarkedCells(), 0);
    Search().AddCreature(CPoint(21, 10), 128, 7, FALSE);
    EXPECT_EQ(MarkedCells(), 8); // columns 18 (|dy| <= 1) and 19 (|dy| <= 2)
    Search().RemoveCreature(CPoint(21, 10), 128, 7, FALSE);

    // Which single marks around (10, 10) a mover of each size meets.
    struct SDiamond {
        BYTE nSize;
        int nCells;
        CPoint inside; // one offset met
        CPoint outside; // one offset not met
    };
    const SDiamond aDiamonds[] = {
        { 0, 0, CPoint(0, 0), CPoint(0, 0) },
        { 1, 1, CPoint(0, 0), CPoint(1, 0) },
        { 2, 1, CPoint(0, 0), CPoint(0, 1) },
        { 3, 1, CPoint(0, 0), CPoint(1, 1) },
        { 4, 9, CPoint(1, 1), CPoint(2, 0) },
        { 5, 9, CPoint(-1, 1), CPoint(0, -2) },
        { 6, 21, CPoint(2, 1), CPoint(2, 2) },
        { 7, 21, CPoint(-1, -2), CPoint(-2, -2) },
    };
    for (const SDiamond& d : aDiamonds) {
        SCOPED_TRACE(d.nSize);
        std::set<std::pair<LONG, LONG>> met;
        for (LONG dy = -3; dy <= 3; dy++) {
            for (LONG dx = -3; dx <= 3; dx++) {
                Search().AddCreature(CPoint(10 + dx, 10 + dy), 128, 1, FALSE);
                if (Search().GetDynamicCost(CPoint(10, 10), kWalk, d.nSize, FALSE) != 0) {
                    met.insert({ dx, dy });
                }
                Search().RemoveCreature(CPoint(10 + dx, 10 + dy), 128, 1, FALSE);
            }
        }
        EXPECT_EQ(int(met.size()), d.nCells);
        if (d.nCells > 0) {
            EXPECT_EQ(met.count({ d.inside.x, d.inside.y }), 1u);
        }
        EXPECT_EQ(met.count({ d.outside.x, d.outside.y }), 0u);
    }
}

// Counts wrap modulo 8 both ways; the marks price as the Part's codes; bumpable creatures block
// only when asked; door cells are free of creatures when only doors mark them.
TEST_F(CSearchBitmapTest, MarksAndTheirPrices)
{
    Load(SearchMapBuilder(10, 10, 4, 1));
    for (int i = 0; i < 8; i++) {
        Search().AddCreature(CPoint(4, 4), 128, 1, FALSE);
    }
    EXPECT_EQ(Dynamic(4, 4), 0);
    Search().RemoveCreature(CPoint(4, 4), 128, 1, FALSE);
    EXPECT_EQ(Dynamic(4, 4), 0x70);
    Search().AddCreature(CPoint(4, 4), 128, 1, FALSE);
    Search().RemoveCreature(CPoint(4, 4), 128, 1, TRUE);
    EXPECT_EQ(Dynamic(4, 4), 0x0E);
    Search().AddCreature(CPoint(4, 4), 128, 1, TRUE);

    const STable table;
    const CPoint opaque[] = { CPoint(1, 1) };
    const CPoint seeThrough[] = { CPoint(2, 1) };
    const CPoint both[] = { CPoint(1, 1), CPoint(2, 1), CPoint(-1, 0), CPoint(10, 10) };
    Search().MarkDoorCells(opaque, 1, FALSE);
    Search().MarkDoorCells(seeThrough, 1, TRUE);
    EXPECT_EQ(Dynamic(1, 1), 0x80);
    EXPECT_EQ(Dynamic(2, 1), 0x01);
    struct SCost {
        CPoint cell;
        BOOL bSeeThroughDoors;
        BYTE cost;
        SHORT code;
    };
    const SCost aCosts[] = {
        { CPoint(1, 1), FALSE, 200, 0 },
        { CPoint(1, 1), TRUE, 100, 8 },
        { CPoint(2, 1), FALSE, 100, 8 },
        { CPoint(2, 1), TRUE, 100, 8 },
        { CPoint(3, 1), FALSE, 11, 1 },
    };
    for (const SCost& c : aCosts) {
        SCOPED_TRACE(c.cell.x * 10 + c.bSeeThroughDoors);
        SHORT code = -1;
        EXPECT_EQ(Search().GetCost(c.cell, table.t, code, c.bSeeThroughDoors), c.cost);
        EXPECT_EQ(code, c.code);
    }
    // Walking prices: the opaque door as code 0, the others as code 8; the creature only counts
    // for the mover's diamond.
    SHORT code = -1;
    EXPECT_EQ(Search().GetCostForSize(CPoint(1, 1), table.t, 1, code, FALSE), 200);
    EXPECT_EQ(Search().GetCostForSize(CPoint(2, 1), table.t, 1, code, FALSE), 100);
    Search().AddCreature(CPoint(6, 6), 128, 1, FALSE);
    Search().AddCreature(CPoint(6, 8), 128, 1, TRUE);
    EXPECT_EQ(Search().GetCostForSize(CPoint(6, 6), table.t, 3, code, FALSE), 100);
    EXPECT_EQ(Search().GetCostForSize(CPoint(6, 8), table.t, 3, code, FALSE), 11);
    EXPECT_EQ(Search().GetCostForSize(CPoint(6, 8), table.t, 3, code, TRUE), 100);
    EXPECT_EQ(Search().GetCost(CPoint(6, 6), table.t, code, FALSE), 11);
    // A table whose obstacle entry is 0 makes the mark free: the centre's cost answers.
    STable free;
    free.t[8] = 0;
    EXPECT_EQ(Search().GetCostForSize(CPoint(6, 6), free.t, 1, code, TRUE), 11);

    EXPECT_TRUE(Search().AreDoorCellsFree(both, 4));
    const CPoint withCreature[] = { CPoint(1, 1), CPoint(6, 8) };
    EXPECT_FALSE(Search().AreDoorCellsFree(withCreature, 2));
    Search().ClearDoorCells(both, 4, FALSE);
    EXPECT_EQ(Dynamic(1, 1), 0);
    EXPECT_EQ(Dynamic(2, 1), 0x01);
    Search().ClearDoorCells(both, 4, TRUE);
    EXPECT_EQ(Dynamic(2, 1), 0);
}

// Terrain hugging weights the centre of 8-bit cells in GetCostForSize and the snapshot only.
TEST_F(CSearchBitmapTest, TerrainHuggingWeightsEightBitCells)
{
    Load(SearchMapBuilder::FromRows({ "1F 10 2F 1F" }, 8));
    BYTE table[16];
    std::copy(kWalk, kWalk + 16, table);
    table[2] = 30;
    SHORT code = -1;
    EXPECT_EQ(Search().GetCostForSize(CPoint(0, 0), table, 1, code, TRUE), 5);
    m_pGame->m_cOptions.m_bTerrainHugging = 1;
    struct SCase {
        LONG x;
        BYTE cost;
    };
    for (const SCase& c : { SCase { 0, 42 }, SCase { 1, 5 }, SCase { 2, 254 } }) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(Search().GetCostForSize(CPoint(c.x, 0), table, 1, code, TRUE), c.cost);
        EXPECT_EQ(code, c.x == 2 ? 2 : 1);
    }
    EXPECT_EQ(Search().GetCost(CPoint(0, 0), table, code, FALSE), 5);
    std::vector<BYTE> aSnapshot(4);
    Search().SnapshotDynamicCost(table, aSnapshot.data(), 128, 1);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(0, 0), TRUE), 42);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(3, 0), TRUE), 42);
    EXPECT_EQ(Search().GetTerrainCode(2, 0), 2);
}

// The snapshot is a copy: bumpable creatures add 10 x c a creature when priced and block
// otherwise; removing and adding corners touch only the copy; the fog rule holds for EA below 16.
TEST_F(CSearchBitmapTest, SnapshotCostsAndTheFogRule)
{
    Load(SearchMapBuilder(20, 20, 4, 1));
    SetFog(0x8000);
    STable table;
    table.t[1] = 5;
    Search().AddCreature(CPoint(11, 10), 128, 1, TRUE);
    Search().AddCreature(CPoint(11, 10), 128, 1, TRUE);
    std::vector<BYTE> aSnapshot(400, 0xEE);
    Search().SnapshotDynamicCost(table.t, aSnapshot.data(), 128, 5);
    EXPECT_EQ(aSnapshot[10 * 20 + 11], 0x04);
    EXPECT_EQ(aSnapshot[0], 0);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(10, 10), TRUE), 105);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(10, 10), FALSE), 100);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(14, 10), TRUE), 5);
    // One creature less: 5 + 50; four more from corners: 5 + 250 is cut to 254.
    Search().RemoveFromSnapshot(CPoint(11, 10), 1, TRUE);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(10, 10), TRUE), 55);
    Search().RemoveFromSnapshot(CPoint(11, 10), 0, TRUE);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(10, 10), TRUE), 55);
    for (int i = 0; i < 4; i++) {
        Search().AddCornersToSnapshot(CPoint(12, 11), 3, TRUE); // corners (11, 10) (13, 10) (11, 12) (13, 12)
    }
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(10, 10), TRUE), 254);
    EXPECT_EQ(aSnapshot[12 * 20 + 13], 0x08);
    EXPECT_EQ(aSnapshot[11 * 20 + 12], 0);
    EXPECT_EQ(Dynamic(11, 10), 0x04);
    EXPECT_EQ(Dynamic(13, 12), 0);
    // Non-bumpable creatures and doors in the diamond price as table[8] and table[0].
    Search().AddCreature(CPoint(3, 3), 128, 1, FALSE);
    const CPoint door[] = { CPoint(3, 7) };
    Search().MarkDoorCells(door, 1, FALSE);
    Search().SnapshotDynamicCost(table.t, aSnapshot.data(), 128, 5);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(3, 4), TRUE), 100);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(4, 7), TRUE), 200);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(5, 7), TRUE), 5);

    // Fog: unexplored tiles are closed to EA below 16 only; explored is bit 15 of the tile of the
    // cell's top-left pixel.
    SetFog(0x0000);
    Search().SnapshotDynamicCost(table.t, aSnapshot.data(), 15, 1);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(14, 14), TRUE), 255);
    Search().SnapshotDynamicCost(table.t, aSnapshot.data(), 16, 1);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(14, 14), TRUE), 5);
    m_aTiles[size_t(5 * m_pArea->m_visibility.m_nWidth + 7)] = 0x8000; // cell (14, 14): pixel (224, 168)
    Search().SnapshotDynamicCost(table.t, aSnapshot.data(), 15, 1);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(14, 14), TRUE), 5);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(13, 14), TRUE), 255);
    // Without a fog grid nothing is explored.
    m_pArea->m_visibility.m_pMap = nullptr;
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(14, 14), TRUE), 255);
}

// The nearest open cell: windowed rings in the direction, the full search when the window finds
// nothing, the start when nothing is open at all.
TEST_F(CSearchBitmapTest, NearestOpenSquare)
{
    struct SCase {
        const char* szMap;
        CPoint start;
        SHORT nDirection;
        CPoint expected;
    };
    const std::vector<std::string> oneBlocked = { "111111", "110111", "111111", "111111", "111111", "111111" };
    Load({ { "ONESR", SearchMapBuilder::FromRows(oneBlocked).Bytes() },
        { "LOWSR", SearchMapBuilder::FromRows({ "111111", "111111", "000000", "000000", "000000", "000000" }).Bytes() },
        { "ALLSR", SearchMapBuilder(6, 6, 4, 0).Bytes() } });
    const char* const lowerBlocked = "LOWSR";
    const char* const allBlocked = "ALLSR";
    const SCase aCases[] = {
        { lowerBlocked, CPoint(2, 3), 0, CPoint(0, 1) },
        { lowerBlocked, CPoint(2, 3), 5, CPoint(0, 1) },
        { lowerBlocked, CPoint(2, 3), 8, CPoint(0, 1) },
        { "ONESR", CPoint(2, 1), 0, CPoint(1, 1) },
        { "ONESR", CPoint(2, 1), 12, CPoint(2, 0) },
        { "ONESR", CPoint(2, 1), 4, CPoint(1, 0) },
        { "ONESR", CPoint(2, 1), 8, CPoint(1, 0) },
        { "ONESR", CPoint(2, 1), 14, CPoint(3, 1) },
        { "ONESR", CPoint(2, 1), -1, CPoint(1, 0) },
        { "ONESR", CPoint(3, 3), 0, CPoint(3, 3) },
        { allBlocked, CPoint(2, 3), 0, CPoint(2, 3) },
        { allBlocked, CPoint(2, 3), -1, CPoint(2, 3) },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.szMap << " from " << c.start.x << "," << c.start.y << " dir "
                                        << c.nDirection);
        Search().Init(m_pArea.get(), c.szMap);
        EXPECT_EQ(Search().GetNearestOpenSquare(c.start, kWalk, 1, c.nDirection), c.expected);
    }
    // Bumpable creatures block the cell.
    Search().Init(m_pArea.get(), "ONESR");
    Search().AddCreature(CPoint(1, 1), 128, 1, TRUE);
    EXPECT_EQ(Search().GetNearestOpenSquare(CPoint(2, 1), kWalk, 1, 0), CPoint(3, 1));
}

// Every cost query answers 255 with code 0 outside the map and reads nothing there (ASan); big
// images are cut to 320 cells; an image that is not 4 or 8 bits is missing.
TEST_F(CSearchBitmapTest, EdgesAndOddImages)
{
    Load(SearchMapBuilder(64, 64, 4, 1));
    SetFog(0x8000);
    std::vector<BYTE> aSnapshot(64 * 64);
    Search().SnapshotDynamicCost(kWalk, aSnapshot.data(), 128, 7);
    for (const CPoint& pt : { CPoint(-1, 0), CPoint(64, 3), CPoint(3, 64), CPoint(0, -1), CPoint(65535, 65535) }) {
        SCOPED_TRACE(pt.x * 1000 + pt.y);
        SHORT code = 9;
        EXPECT_EQ(Search().GetCost(pt, kWalk, code, FALSE), 255);
        EXPECT_EQ(code, 0);
        code = 9;
        EXPECT_EQ(Search().GetCostForSize(pt, kWalk, 7, code, TRUE), 255);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Search().GetDynamicCost(pt, kWalk, 7, TRUE), 255);
        EXPECT_EQ(Search().GetSnapshotCost(pt, TRUE), 255);
        Search().RemoveFromSnapshot(pt, 7, TRUE);
        Search().AddCornersToSnapshot(pt, 7, TRUE);
    }
    // A large mover on the edge: only the cells inside are looked at.
    Search().SnapshotDynamicCost(kWalk, aSnapshot.data(), 128, 7);
    SHORT code = 9;
    EXPECT_EQ(Search().GetCostForSize(CPoint(0, 63), kWalk, 7, code, TRUE), 5);
    EXPECT_EQ(Search().GetSnapshotCost(CPoint(63, 0), TRUE), 5);

    Load(SearchMapBuilder(400, 10, 8, 0x10));
    EXPECT_EQ(Search().m_gridSquareDimensions, CSize(320, 10));
    EXPECT_EQ(Search().GetCost(CPoint(319, 9), kWalk, code, FALSE), 5);
    EXPECT_EQ(Search().GetCost(CPoint(320, 9), kWalk, code, FALSE), 255);
    EXPECT_EQ(Search().GetSearch().m_resBitmap.GetResRef(), CResRef("TSTSR"));

    Load(SearchMapBuilder::TrueColour(8, 8));
    EXPECT_TRUE(Search().GetSearch().m_resBitmap.GetResRef().IsEmpty());
    EXPECT_EQ(Search().m_gridSquareDimensions, CSize(0, 0));
    EXPECT_EQ(Search().GetCost(CPoint(0, 0), kWalk, code, FALSE), 255);
    Search().AddCreature(CPoint(0, 0), 128, 3, FALSE);
    Search().MarkDoorCells(std::vector<CPoint> { CPoint(0, 0) }.data(), 1, FALSE);

    // A map from values answers as the image with the same values; odd arguments give no map.
    const SearchMapBuilder hug = SearchMapBuilder::FromRows({ "1F 00 2F", "13 81 F0" }, 8);
    CSearchBitmap values;
    ASSERT_TRUE(values.InitFromValues(m_pArea.get(), hug.Spec().aPixels.data(), 3, 2, 8));
    EXPECT_EQ(values.m_gridSquareDimensions, CSize(3, 2));
    EXPECT_TRUE(values.GetSearch().m_resBitmap.GetResRef().IsEmpty());
    for (LONG x = 0; x < 3; x++) {
        EXPECT_EQ(values.GetTerrainCode(x, 0), hug.At(int(x), 0) >> 4);
        EXPECT_EQ(values.GetTerrainCode(x, 1), hug.At(int(x), 1) >> 4);
    }
    EXPECT_EQ(values.GetCost(CPoint(1, 0), kWalk, code, FALSE), 255);
    EXPECT_EQ(values.GetCost(CPoint(2, 1), kWalk, code, FALSE), 5);
    EXPECT_FALSE(values.InitFromValues(m_pArea.get(), hug.Spec().aPixels.data(), 3, 2, 24));
    EXPECT_EQ(values.m_pDynamicCost, nullptr);
    EXPECT_FALSE(values.InitFromValues(m_pArea.get(), nullptr, 3, 2, 4));
    const std::vector<BYTE> aWide(400 * 2, 0x1F);
    ASSERT_TRUE(values.InitFromValues(m_pArea.get(), aWide.data(), 400, 2, 4));
    EXPECT_EQ(values.m_gridSquareDimensions, CSize(320, 2));
    EXPECT_EQ(values.GetTerrainCode(319, 1), 15);

    // A name the data set does not hold, and Init twice, leave no map behind.
    Search().Init(m_pArea.get(), "NOSUCHSR");
    EXPECT_TRUE(Search().GetSearch().m_resBitmap.GetResRef().IsEmpty());
    Load(SearchMapBuilder(4, 4, 4, 1));
    Search().Init(m_pArea.get(), "TSTSR");
    EXPECT_EQ(Search().m_gridSquareDimensions, CSize(4, 4));
    Search().Uninit();
    EXPECT_EQ(Search().m_pDynamicCost, nullptr);
    EXPECT_EQ(Search().GetCost(CPoint(0, 0), kWalk, code, FALSE), 255);
}

// Opening an opaque door has every party member recompute its sight; a see-through door does
// not. The creature's own marks go on once and come off exactly.
TEST_F(CSearchBitmapTest, OpenedDoorsAndCreatureMarks)
{
    Load(SearchMapBuilder(10, 10, 4, 1));
    const std::vector<BYTE> aCre = CreBuilder().Bytes();
    CGameSprite* pA = new CGameSprite(aCre.data(), LONG(aCre.size()));
    CGameSprite* pB = new CGameSprite(aCre.data(), LONG(aCre.size()));
    CGameSprite* pOutside = new CGameSprite(aCre.data(), LONG(aCre.size()));
    ASSERT_TRUE(pA->IsValid() && pB->IsValid() && pOutside->IsValid());
    PartyPortraits::Place(*m_pGame, 0, pA);
    PartyPortraits::Place(*m_pGame, 1, pB);
    m_pGame->m_nCharacters = 2;
    const CPoint door[] = { CPoint(5, 5) };
    Search().MarkDoorCells(door, 1, TRUE);
    Search().ClearDoorCells(door, 1, TRUE);
    EXPECT_FALSE(pA->m_bForceVisibilityUpdate);
    Search().MarkDoorCells(door, 1, FALSE);
    Search().ClearDoorCells(door, 1, FALSE);
    EXPECT_TRUE(pA->m_bForceVisibilityUpdate);
    EXPECT_TRUE(pB->m_bForceVisibilityUpdate);
    EXPECT_FALSE(pOutside->m_bForceVisibilityUpdate);

    pOutside->m_pArea = m_pArea.get();
    pOutside->m_pos = CPoint(40, 30); // cell (2, 2)
    pOutside->m_bStationary = TRUE;
    pOutside->AddToSearchMap();
    pOutside->AddToSearchMap();
    EXPECT_EQ(Dynamic(2, 2), 0x02);
    EXPECT_EQ(MarkedCells(), 9);
    pOutside->m_pos = CPoint(100, 100);
    pOutside->m_bStationary = FALSE;
    pOutside->RemoveFromSearchMap();
    pOutside->RemoveFromSearchMap();
    EXPECT_EQ(MarkedCells(), 0);
    pOutside->m_pArea = nullptr;

    PartyPortraits::Place(*m_pGame, 0, nullptr);
    PartyPortraits::Place(*m_pGame, 1, nullptr);
    m_pGame->m_nCharacters = 0;
    delete pA;
    delete pB;
    delete pOutside;
}

// The game loop moves a creature of size 3 (9 cells) while the path-search thread takes
// snapshots: every snapshot holds the whole footprint at one place or the other, never part of
// one, and the live map ends unmarked.
TEST_F(CSearchBitmapTest, ConcurrentMarksAndSnapshots)
{
    Load(SearchMapBuilder(20, 20, 4, 1));
    constexpr int kRounds = 2000;
    std::atomic<int> nTorn { 0 };
    // The creature stands on the map before the search thread takes its first snapshot.
    Search().AddCreature(CPoint(5, 5), 128, 3, FALSE);
    std::thread search([&] {
        std::vector<BYTE> aSnapshot(400);
        for (int i = 0; i < kRounds; i++) {
            Search().SnapshotDynamicCost(kWalk, aSnapshot.data(), 128, 3);
            int nMarked = 0;
            for (BYTE b : aSnapshot) {
                nMarked += b != 0 ? 1 : 0;
            }
            if (nMarked != 9) {
                nTorn++;
            }
        }
    });
    for (int i = 0; i < kRounds; i++) {
        // Moves between (5, 5) and (12, 12) under one lock hold each, as a creature re-marks.
        const CPoint from = i % 2 == 0 ? CPoint(5, 5) : CPoint(12, 12);
        const CPoint to = i % 2 == 0 ? CPoint(12, 12) : CPoint(5, 5);
        Search().m_critSection.Lock();
        Search().RemoveCreature(from, 128, 3, FALSE);
        Search().AddCreature(to, 128, 3, FALSE);
        Search().m_critSection.Unlock();
    }
    search.join();
    EXPECT_EQ(nTorn.load(), 0);
    Search().RemoveCreature(kRounds % 2 == 0 ? CPoint(5, 5) : CPoint(12, 12), 128, 3, FALSE);
    EXPECT_EQ(MarkedCells(), 0);
}

class CSearchBitmapDeathTest : public ::testing::Test {
    CForkDeathTests m_forkDeathTests;
};

int SearchBitmapQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

TEST_F(CSearchBitmapDeathTest, ObstacleHeights)
{
    EXPECT_EQ(CSearchBitmap::GetObstacleHeight(0), 1);
    EXPECT_EQ(CSearchBitmap::GetObstacleHeight(10), 2);
    EXPECT_EQ(CSearchBitmap::GetObstacleHeight(13), 3);
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(SearchBitmapQuietBox, nullptr);
            CSearchBitmap::GetObstacleHeight(5);
        },
        "");
}

} // namespace
