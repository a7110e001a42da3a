// Lines of sight, straight walks, the first usable cell on a line and the occupancy counts of an
// area, over a search map drawn from rows and a fog grid set by the test.
#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "RecordSetBuilder.h"
#include "SearchMapBuilder.h"
#include "TestSourcePaths.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

const BYTE* const kSight = CSearchBitmap::DEFAULT_VISIBLE_TERRAIN_TABLE;
const BYTE* const kGameAreaSightWalk = CSearchBitmap::DEFAULT_TERRAIN_TABLE;

class CGameAreaSightTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_pArea != nullptr) {
            m_pArea->m_visibility.m_pMap = nullptr;
        }
        m_pArea.reset();
        m_pSet.reset();
    }

    // A data set with the search image and an area over it, every fog tile with wTile, and the
    // occupancy map allocated as area loading does.
    void Load(const SearchMapBuilder& map, WORD wTile = 0x8000)
    {
        m_pSet = std::make_unique<RecordSetBuilder>();
        m_pSet->Record("TSTSR", "BMP", map.Bytes());
        m_pSet->Build();
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_search.Init(m_pArea.get(), "TSTSR");
        const LONG w = map.Width() * 16 / 32 + 1;
        const LONG h = map.Height() * 12 / 32 + 1;
        m_aTiles = std::make_unique<std::atomic<WORD>[]>(size_t(w * h));
        for (LONG i = 0; i < w * h; i++) {
            m_aTiles[size_t(i)] = wTile;
        }
        m_pArea->m_visibility.m_pMap = m_aTiles.get();
        m_pArea->m_visibility.m_nWidth = SHORT(w);
        m_pArea->m_visibility.m_nHeight = SHORT(h);
        m_pArea->m_pCellOccupancy = new BYTE[size_t(map.Width() * map.Height())]();
    }
    void SetTile(LONG tx, LONG ty, WORD wTile) { m_aTiles[size_t(ty * m_pArea->m_visibility.m_nWidth + tx)] = wTile; }

    CGameArea& Area() { return *m_pArea; }

    std::unique_ptr<RecordSetBuilder> m_pSet;
    std::unique_ptr<CGameArea> m_pArea;
    std::unique_ptr<std::atomic<WORD>[]> m_aTiles;
};

// Range with the 4/3 vertical scale; same and opaque cells; doors; the visibility conditions.
TEST_F(CGameAreaSightTest, LineOfSight)
{
    Load(SearchMapBuilder(40, 40, 4, 1).Set(30, 30, 0).Set(20, 10, 13), 0x8001);
    EXPECT_EQ(CGameArea::GetSquaredDistance(CPoint(0, 0), CPoint(0, 336)), 200704);
    EXPECT_EQ(CGameArea::GetSquaredDistance(CPoint(0, 0), CPoint(65535, 65535)), 4294836225LL + 7635264400LL);
    struct SCase {
        CPoint start;
        CPoint goal;
        SHORT range;
        BOOL bExpected;
    };
    const SCase aCases[] = {
        { CPoint(0, 0), CPoint(448, 0), 0, TRUE },
        { CPoint(0, 0), CPoint(449, 0), 0, FALSE },
        { CPoint(0, 0), CPoint(0, 336), 0, TRUE },
        { CPoint(0, 0), CPoint(0, 337), 0, FALSE },
        { CPoint(0, 0), CPoint(100, 0), 100, TRUE },
        { CPoint(0, 0), CPoint(101, 0), 100, FALSE },
        { CPoint(481, 361), CPoint(494, 370), 0, TRUE }, // inside the one opaque cell (30, 30)
        { CPoint(485, 365), CPoint(600, 365), 0, FALSE }, // from it
        { CPoint(600, 365), CPoint(485, 365), 0, TRUE }, // into it: the goal cell is not tested
        { CPoint(300, 126), CPoint(360, 126), 0, FALSE }, // through code 13 at (20, 10)
        { CPoint(300, 114), CPoint(360, 114), 0, TRUE }, // the row above
        { CPoint(5, 5), CPoint(5, 5), 0, TRUE },
        { CPoint(-5, 5), CPoint(50, 5), 0, FALSE }, // start off the map
        { CPoint(600, 5), CPoint(650, 5), 0, FALSE }, // goal off the map
        { CPoint(65535, 65535), CPoint(65000, 65535), 0, FALSE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " -> " << c.goal.x << "," << c.goal.y);
        EXPECT_EQ(Area().CheckLOS(c.start, c.goal, kSight, FALSE, c.range), c.bExpected);
    }

    // Doors on row 0 between (8, 6) and (200, 6): an opaque one blocks, a see-through one does not.
    const CPoint door[] = { CPoint(5, 0) };
    Area().m_search.MarkDoorCells(door, 1, FALSE);
    EXPECT_FALSE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, FALSE, 0));
    Area().m_search.ClearDoorCells(door, 1, FALSE);
    Area().m_search.MarkDoorCells(door, 1, TRUE);
    EXPECT_TRUE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, FALSE, 0));
    Area().m_search.ClearDoorCells(door, 1, TRUE);

    // Visibility: start tile (0, 0) explored, goal tile (6, 0) seen, the cells between explored.
    EXPECT_TRUE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, TRUE, 0));
    SetTile(6, 0, 0x8000);
    EXPECT_FALSE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, TRUE, 0));
    EXPECT_TRUE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, FALSE, 0));
    SetTile(6, 0, 0x0001);
    EXPECT_TRUE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, TRUE, 0));
    SetTile(3, 0, 0x0000);
    EXPECT_FALSE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, TRUE, 0));
    SetTile(3, 0, 0x8000);
    SetTile(0, 0, 0x0001);
    EXPECT_FALSE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, TRUE, 0));
    Area().m_visibility.m_pMap = nullptr;
    EXPECT_FALSE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, TRUE, 0));
    EXPECT_TRUE(Area().CheckLOS(CPoint(8, 6), CPoint(200, 6), kSight, FALSE, 0));
}

// Straight walks: the 448 limit, steps of about 12 pixels (9 over 100 pixels), creatures only in
// the mover's test diamond, walls, and the visibility conditions.
TEST_F(CGameAreaSightTest, StraightWalks)
{
    Load(SearchMapBuilder(40, 40, 4, 1), 0x8001);
    EXPECT_TRUE(Area().CheckWalkable(CPoint(0, 0), CPoint(448, 0), kGameAreaSightWalk, 1, FALSE));
    EXPECT_FALSE(Area().CheckWalkable(CPoint(0, 0), CPoint(449, 0), kGameAreaSightWalk, 1, FALSE));
    EXPECT_TRUE(Area().CheckWalkable(CPoint(3, 3), CPoint(3, 3), kGameAreaSightWalk, 1, FALSE));

    // (0, 0) -> (60, 60) is 100 pixels: 9 steps pass through cell (2, 2), which 8 or 10 steps of
    // the same line miss; its neighbour (2, 1) lies on none of them.
    Area().m_search.AddCreature(CPoint(2, 1), 128, 1, FALSE);
    EXPECT_TRUE(Area().CheckWalkable(CPoint(0, 0), CPoint(60, 60), kGameAreaSightWalk, 1, FALSE));
    Area().m_search.RemoveCreature(CPoint(2, 1), 128, 1, FALSE);
    Area().m_search.AddCreature(CPoint(2, 2), 128, 1, FALSE);
    EXPECT_FALSE(Area().CheckWalkable(CPoint(0, 0), CPoint(60, 60), kGameAreaSightWalk, 1, FALSE));
    Area().m_search.RemoveCreature(CPoint(2, 2), 128, 1, FALSE);

    // A creature beside the row: in the diamond of a size-5 mover, not of a size-1 one; a
    // bumpable one blocks as well.
    Area().m_search.AddCreature(CPoint(4, 1), 128, 1, TRUE);
    EXPECT_TRUE(Area().CheckWalkable(CPoint(8, 6), CPoint(150, 6), kGameAreaSightWalk, 1, FALSE));
    EXPECT_FALSE(Area().CheckWalkable(CPoint(8, 6), CPoint(150, 6), kGameAreaSightWalk, 5, FALSE));
    Area().m_search.RemoveCreature(CPoint(4, 1), 128, 1, TRUE);
    EXPECT_TRUE(Area().CheckWalkable(CPoint(8, 6), CPoint(150, 6), kGameAreaSightWalk, 5, FALSE));
    // The start cell is not tested.
    Area().m_search.AddCreature(CPoint(0, 0), 128, 1, FALSE);
    EXPECT_TRUE(Area().CheckWalkable(CPoint(8, 6), CPoint(150, 6), kGameAreaSightWalk, 1, FALSE));
    Area().m_search.RemoveCreature(CPoint(0, 0), 128, 1, FALSE);

    // Visibility: an unexplored tile on the way stops the walk.
    EXPECT_TRUE(Area().CheckWalkable(CPoint(8, 6), CPoint(150, 6), kGameAreaSightWalk, 1, TRUE));
    SetTile(2, 0, 0x0000);
    EXPECT_FALSE(Area().CheckWalkable(CPoint(8, 6), CPoint(150, 6), kGameAreaSightWalk, 1, TRUE));
    EXPECT_TRUE(Area().CheckWalkable(CPoint(8, 6), CPoint(150, 6), kGameAreaSightWalk, 1, FALSE));

    // Off the map and far out.
    EXPECT_FALSE(Area().CheckWalkable(CPoint(-20, 6), CPoint(100, 6), kGameAreaSightWalk, 1, FALSE));
    EXPECT_FALSE(Area().CheckWalkable(CPoint(630, 6), CPoint(700, 6), kGameAreaSightWalk, 1, FALSE));
    EXPECT_FALSE(Area().CheckWalkable(CPoint(65535, 0), CPoint(65400, 0), kGameAreaSightWalk, 1, FALSE));
}

// Walls: a straight walk into a wall fails, one along it succeeds.
TEST_F(CGameAreaSightTest, StraightWalksMeetWalls)
{
    Load(SearchMapBuilder::FromRows({
        "1111111111",
        "1111011111",
        "1111011111",
        "1111111111",
    }));
    EXPECT_FALSE(Area().CheckWalkable(CPoint(8, 18), CPoint(150, 18), kGameAreaSightWalk, 1, FALSE));
    EXPECT_TRUE(Area().CheckWalkable(CPoint(8, 42), CPoint(150, 42), kGameAreaSightWalk, 1, FALSE));
    EXPECT_TRUE(Area().CheckLOS(CPoint(8, 42), CPoint(150, 42), kSight, FALSE, 0));
    EXPECT_FALSE(Area().CheckLOS(CPoint(8, 18), CPoint(150, 18), kSight, FALSE, 0));
}

// The first explored, passable cell on the line, starting with the cell itself.
TEST_F(CGameAreaSightTest, PointOnLine)
{
    Load(SearchMapBuilder::FromRows({
        "1111111111",
        "0001111111",
        "1111111111",
    }));
    struct SCase {
        CPoint cell;
        CPoint target;
        SHORT nSteps;
        BOOL bFound;
        CPoint result;
    };
    const SCase aCases[] = {
        { CPoint(5, 1), CPoint(9, 1), 10, TRUE, CPoint(5, 1) }, // explored and passable: unchanged
        { CPoint(0, 1), CPoint(9, 1), 10, TRUE, CPoint(3, 1) },
        { CPoint(0, 1), CPoint(9, 1), 3, FALSE, CPoint(0, 1) }, // gives up after 3 cells
        { CPoint(0, 1), CPoint(2, 1), 10, FALSE, CPoint(0, 1) }, // reaches the target first
        { CPoint(4, 1), CPoint(4, 1), 10, FALSE, CPoint(4, 1) },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << " -> " << c.target.x << " in " << c.nSteps);
        CPoint cell = c.cell;
        EXPECT_EQ(Area().GetPointOnLine(c.target.x, c.target.y, &cell, 1, c.nSteps), c.bFound);
        EXPECT_EQ(cell, c.result);
    }
    // Unexplored cells are passed over: tile (2, 0) holds cells 4..5 (centres at x 72..88).
    SetTile(2, 0, 0x0000);
    CPoint cell(0, 1);
    EXPECT_TRUE(Area().GetPointOnLine(9, 1, &cell, 1, 10));
    EXPECT_EQ(cell, CPoint(3, 1));
    cell = CPoint(4, 1);
    EXPECT_TRUE(Area().GetPointOnLine(9, 1, &cell, 1, 10));
    EXPECT_EQ(cell, CPoint(6, 1));
}

// Occupancy counts per cell pair in row order: capped at 15, never below 0, nothing outside.
TEST_F(CGameAreaSightTest, OccupancyCounts)
{
    Load(SearchMapBuilder(5, 4, 4, 1));
    const CPoint pt(20, 15); // cell (1, 1): index 6 / 2 = 3, paired with cell (2, 1)
    for (int i = 0; i < 16; i++) {
        Area().MarkCreatureCell(pt);
    }
    EXPECT_EQ(Area().GetCreatureCellCount(pt), 15);
    EXPECT_EQ(Area().m_pCellOccupancy[3], 0xF0);
    for (int i = 0; i < 15; i++) {
        Area().UnmarkCreatureCell(pt);
    }
    EXPECT_EQ(Area().GetCreatureCellCount(pt), 0);
    Area().UnmarkCreatureCell(pt);
    EXPECT_EQ(Area().m_pCellOccupancy[3], 0);
    // The two cells of a pair, also across a row end of an odd width: (4, 0) and (0, 1).
    Area().MarkCreatureCell(CPoint(20, 15));
    Area().MarkCreatureCell(CPoint(40, 15));
    EXPECT_EQ(Area().GetCreatureCellCount(CPoint(47, 23)), 2);
    Area().MarkCreatureCell(CPoint(70, 5));
    Area().MarkCreatureCell(CPoint(5, 20));
    EXPECT_EQ(Area().GetCreatureCellCount(CPoint(64, 0)), 2);
    // Outside the search map: nothing changes, nothing is read.
    std::vector<BYTE> before(Area().m_pCellOccupancy, Area().m_pCellOccupancy + 20);
    for (const CPoint& p : { CPoint(-1, 0), CPoint(0, -1), CPoint(80, 0), CPoint(0, 48), CPoint(65535, 65535) }) {
        Area().MarkCreatureCell(p);
        Area().UnmarkCreatureCell(p);
        EXPECT_EQ(Area().GetCreatureCellCount(p), 0);
    }
    EXPECT_EQ(std::vector<BYTE>(Area().m_pCellOccupancy, Area().m_pCellOccupancy + 20), before);
}

} // namespace

// The demo's start area: a character alone at the first start position (the party's first slot,
// rules/startpos.2da) sees the straw dummy in the walled room through its door, so the dummy is
// drawn from the start (an unseen creature is not drawn).
TEST_F(CGameAreaSightTest, TheFirstStartPositionSeesTheDummyThroughTheDoor)
{
    auto readJson = [](const char* szFile) {
        std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/" + szFile, std::ios::binary);
        return nlohmann::json::parse(in, nullptr, false);
    };
    const nlohmann::json jSearch = readJson("areas/dmar01sr.json");
    ASSERT_FALSE(jSearch.is_discarded());
    const std::string sChars = jSearch["chars"].get<std::string>();
    const nlohmann::json& jRows = jSearch["rows"];
    const int nHeight = static_cast<int>(jRows.size());
    const int nWidth = static_cast<int>(jRows[0].get<std::string>().size());
    SearchMapBuilder map(nWidth, nHeight, 4, 0);
    for (int y = 0; y < nHeight; y++) {
        const std::string sRow = jRows[static_cast<size_t>(y)].get<std::string>();
        for (int x = 0; x < nWidth && x < static_cast<int>(sRow.size()); x++) {
            map.Set(x, y, static_cast<BYTE>(sChars.find(sRow[static_cast<size_t>(x)])));
        }
    }
    Load(map);

    // The first column of START_XPOS and START_YPOS.
    std::ifstream table(std::string(DEMO_SOURCE_DIR) + "/rules/startpos.2da");
    CPoint start(-1, -1);
    for (std::string sLine; std::getline(table, sLine);) {
        std::istringstream words(sLine);
        std::string sName;
        LONG n = -1;
        words >> sName >> n;
        if (sName == "START_XPOS") {
            start.x = n;
        } else if (sName == "START_YPOS") {
            start.y = n;
        }
    }
    ASSERT_GE(start.x, 0);
    ASSERT_GE(start.y, 0);

    const nlohmann::json jArea = readJson("areas/dmar01.json");
    ASSERT_FALSE(jArea.is_discarded());
    CPoint dummy(-1, -1);
    for (const nlohmann::json& jActor : jArea["actors"]) {
        if (jActor.value("creature", std::string()) == "DMDUMMY") {
            dummy = CPoint(jActor["x"].get<LONG>(), jActor["y"].get<LONG>());
        }
    }
    ASSERT_GE(dummy.x, 0) << "no DMDUMMY in DMAR01";
    EXPECT_TRUE(Area().CheckLOS(start, dummy, kSight, FALSE, 0))
        << start.x << "," << start.y << " -> " << dummy.x << "," << dummy.y;
}
