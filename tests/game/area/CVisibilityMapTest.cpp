// CVisibilityMap: sight trees, revealing through the search map, tracked characters, the explored
// bitmap and the tile codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <functional>

#include "CDeathLogFolder.h"
#include "CGameAIBase.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTimedVisibility.h"
#include "CVisibilityMap.h"
#include "ForkDeathTests.h"
#include "TsLog.h"
#include "VisibilityTestArea.h"
#include "win32/MessageBox.h"

namespace {

using Tiles = std::set<std::pair<LONG, LONG>>;

constexpr WORD SLOT0 = 0x8001;

// A 1280 x 960 area (grid 41 x 31) over an 80 x 80 search map of code 1.
std::unique_ptr<VisibilityTestArea> StandardArea(WORD areaType = 0)
{
    return std::make_unique<VisibilityTestArea>(1280, 960, 80, 80, 1, areaType);
}

// The 26 tiles radius 3 lights from (100, 100) on open ground.
Tiles Radius3Open()
{
    Tiles tiles;
    for (LONG x = 0; x <= 5; x++) {
        for (LONG y = 1; y <= 5; y++) {
            tiles.emplace(x, y);
        }
    }
    for (const auto& t : Tiles { { 0, 1 }, { 0, 5 }, { 1, 5 }, { 5, 5 } }) {
        tiles.erase(t);
    }
    return tiles;
}

Tiles Without(Tiles tiles, const Tiles& out)
{
    for (const auto& t : out) {
        tiles.erase(t);
    }
    return tiles;
}

int VisibilityMapQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// The statement stops the program with an assertion whose error-log text holds szText.
void ExpectAssertion(const std::function<void()>& statement, const char* szText)
{
    CDeathLogFolder logs("TAVREL_VISIBILITY_DEATH_DIR");
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(VisibilityMapQuietBox, nullptr);
            statement();
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find(szText), std::string::npos) << logs.ErrorLog();
    }
}

class CVisibilityMapTest : public ::testing::Test {
protected:
    void TearDown() override { g_bLoggingOn = 0; }
    CForkDeathTests m_forkDeathTests;
};

// ---- sight trees ---------------------------------------------------------------------------------

TEST_F(CVisibilityMapTest, SightTreesHoldTheirRaysAndNodeCounts)
{
    using Points = std::vector<std::pair<LONG, LONG>>;
    EXPECT_EQ(CSightTree::RayEndPoints(1), (Points { { 0, 2 }, { 1, 0 } }));
    Points radius2 = CSightTree::RayEndPoints(2);
    radius2.resize(5);
    EXPECT_EQ(radius2, (Points { { 0, 4 }, { 3, 0 }, { 2, 2 }, { 3, 1 }, { 1, 3 } }));

    CVisibilityMap map; // builds every tree (a fourth child would be a broken invariant)
    const CSightTree& tree1 = map.m_sightTrees[0];
    Points nodes1;
    for (size_t i = 1; i < tree1.m_nodes.size(); i++) {
        if (tree1.IsFilled(static_cast<INT>(i))) {
            nodes1.emplace_back(tree1.m_nodes[i].x, tree1.m_nodes[i].y);
        }
    }
    EXPECT_EQ(nodes1, (Points { { 1, 0 }, { 0, 1 }, { 0, 2 } })); // index order y * 2 + x
    EXPECT_EQ(tree1.m_nodes[0].children[0], 1); // (1, 0)
    EXPECT_EQ(tree1.m_nodes[0].children[1], 2); // (0, 1)
    EXPECT_EQ(tree1.m_nodes[0].children[2], 0); // (1, 1) is not in the tree
    EXPECT_EQ(tree1.m_nodes[2].children[0], 4); // (0, 2) beyond (0, 1)
    EXPECT_EQ(tree1.m_nodes[4].parent, 2);

    const INT counts[14] = { 3, 13, 31, 48, 64, 79, 142, 162, 201, 231, 331, 385, 443, 490 };
    for (BYTE r = 1; r <= 14; r++) {
        SCOPED_TRACE(static_cast<int>(r));
        const CSightTree& tree = map.m_sightTrees[r - 1];
        EXPECT_EQ(tree.CountNodes(), counts[r - 1]);
        // Every filled node but the root hangs under its parent.
        for (size_t i = 1; i < tree.m_nodes.size(); i++) {
            if (!tree.IsFilled(static_cast<INT>(i))) {
                continue;
            }
            const CSightNode& parent = tree.m_nodes[tree.m_nodes[i].parent];
            const BOOL bLinked = parent.children[0] == static_cast<SHORT>(i) || parent.children[1] == static_cast<SHORT>(i)
                || parent.children[2] == static_cast<SHORT>(i);
            EXPECT_TRUE(bLinked) << "node " << i;
        }
    }
}

// ---- revealing -----------------------------------------------------------------------------------

TEST_F(CVisibilityMapTest, RevealLightsWhatTheSearchMapLetsThrough)
{
    struct Case {
        const char* szName;
        BYTE radius;
        std::vector<std::tuple<LONG, LONG, BYTE>> cells; // search cells and their codes
        Tiles expected;
    };
    const Tiles r3 = Radius3Open();
    const std::vector<Case> cases = {
        { "radius 1", 1, {}, { { 2, 3 }, { 3, 2 }, { 3, 3 }, { 3, 4 } } },
        // A level-3 obstacle lights its tile and the two above it.
        { "radius 1, code 13 beside", 1, { { 7, 8, 13 } }, { { 2, 3 }, { 3, 1 }, { 3, 2 }, { 3, 3 }, { 3, 4 } } },
        // A wall (level 1) hides the ground behind it.
        { "radius 1, code 0 below", 1, { { 6, 9, 0 } }, { { 2, 3 }, { 3, 2 }, { 3, 3 } } },
        { "radius 3", 3, {}, r3 },
        // After a level-2 obstacle a level-1 cell on the same ray stays dark.
        { "radius 3, code 10 then code 0", 3, { { 7, 8, 10 }, { 8, 8, 0 } }, Without(r3, { { 4, 3 }, { 5, 3 } }) },
        // After a level-2 obstacle a level-3 cell is lit.
        { "radius 3, code 10 then code 13", 3, { { 7, 8, 10 }, { 8, 8, 13 } }, Without(r3, { { 5, 3 } }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        auto area = StandardArea();
        for (const auto& cell : c.cells) {
            area->SetCode(std::get<0>(cell), std::get<1>(cell), std::get<2>(cell));
        }
        area->Init();
        EXPECT_EQ(area->Map().m_nWidth, 41);
        EXPECT_EQ(area->Map().m_nHeight, 31);
        EXPECT_TRUE(area->Map().AddCharacter(CPoint(100, 100), 7, VisibilityTestArea::SIGHT_TABLE, c.radius));
        EXPECT_EQ(area->Map().GetCharacterId(0), 7);
        EXPECT_EQ(area->TilesWith(SLOT0), c.expected);
        EXPECT_EQ(area->TilesWith(0x8000), c.expected); // nothing else explored
    }
}

TEST_F(CVisibilityMapTest, RadiusLimitsAndPointsOutsideTheGrid)
{
    auto area = StandardArea();
    area->Init();
    // Above 14 acts as 14 (the log line shows it).
    g_bLoggingOn = 1;
    area->Map().AddCharacter(CPoint(640, 480), 1, VisibilityTestArea::SIGHT_TABLE, 20);
    EXPECT_NE(std::string(static_cast<const char*>(g_logLine)).find("R:14"), std::string::npos);
    const Tiles at14 = area->TilesWith(SLOT0);
    auto area14 = StandardArea();
    area14->Init();
    area14->Map().AddCharacter(CPoint(640, 480), 1, VisibilityTestArea::SIGHT_TABLE, 14);
    EXPECT_EQ(area14->TilesWith(SLOT0), at14);
    g_bLoggingOn = 0;

    // Radius 0: the own tile only.
    auto area0 = StandardArea();
    area0->Init();
    area0->Map().AddCharacter(CPoint(100, 100), 1, VisibilityTestArea::SIGHT_TABLE, 0);
    EXPECT_EQ(area0->TilesWith(0x8000), (Tiles { { 3, 3 } }));

    // Points outside the grid write nothing outside it (the sanitizer watches); cells beyond the
    // search map block like walls.
    for (const CPoint& pt : { CPoint(-500, -500), CPoint(5000, 5000), CPoint(65535, 65535), CPoint(1310, 990),
             CPoint(-20, 100) }) {
        auto outside = StandardArea();
        outside->Init();
        outside->Map().AddCharacter(pt, 1, VisibilityTestArea::SIGHT_TABLE, 14);
        outside->Map().UpdateCharacter(pt, CPoint(pt.x + 1, pt.y), 1, VisibilityTestArea::SIGHT_TABLE, 14, FALSE);
        outside->Map().RemoveCharacter(pt, 1, 14, TRUE);
        if (pt.x != 1310) {
            EXPECT_TRUE(outside->TilesWith(0x8000).empty());
        }
    }
}

TEST_F(CVisibilityMapTest, SlotsAreTakenAndFreedByTheFirstMatch)
{
    auto area = StandardArea();
    area->Init();
    CVisibilityMap& map = area->Map();
    for (LONG id = 100; id < 106; id++) {
        map.AddCharacter(CPoint(100, 100), id, VisibilityTestArea::SIGHT_TABLE, 1);
    }
    map.RemoveCharacter(CPoint(100, 100), 102, 1, TRUE); // slot 2 free, id 105 in slot 5
    EXPECT_EQ(map.GetCharacterId(2), CGameObjectArray::INVALID_INDEX);
    map.AddCharacter(CPoint(100, 100), 105, VisibilityTestArea::SIGHT_TABLE, 1);
    EXPECT_EQ(map.GetCharacterId(2), 105);
    EXPECT_EQ(map.GetCharacterId(5), 105);
    EXPECT_FALSE(area->TilesWith(0x8004).empty());
    map.RemoveCharacter(CPoint(100, 100), 105, 1, TRUE);
    EXPECT_EQ(map.GetCharacterId(2), CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(map.GetCharacterId(5), 105);
    EXPECT_TRUE(area->TilesWith(0x0004).empty());
    EXPECT_FALSE(area->TilesWith(0x0020).empty());
    EXPECT_EQ(map.GetCharacterId(15), CGameObjectArray::INVALID_INDEX);

    // An untracked id changes nothing; without bRemoveId the slot stays.
    const Tiles before = area->TilesWith(0x0001);
    map.RemoveCharacter(CPoint(100, 100), 999, 1, TRUE);
    EXPECT_EQ(area->TilesWith(0x0001), before);
    map.RemoveCharacter(CPoint(100, 100), 100, 1, FALSE);
    EXPECT_TRUE(area->TilesWith(0x0001).empty());
    EXPECT_EQ(map.GetCharacterId(0), 100);
    EXPECT_TRUE(map.IsCharacterIdOnMap(100));
    EXPECT_FALSE(map.IsCharacterIdOnMap(102));
}

TEST_F(CVisibilityMapTest, ASixteenthIdIsABrokenInvariant)
{
    auto area = StandardArea();
    area->Init();
    for (LONG id = 0; id < 15; id++) {
        area->Map().AddCharacter(CPoint(100, 100), id, VisibilityTestArea::SIGHT_TABLE, 1);
    }
    ExpectAssertion([&] { area->Map().AddCharacter(CPoint(100, 100), 15, VisibilityTestArea::SIGHT_TABLE, 1); },
        "Msg: i < MAXIMUM_CHARACTERS");
}

TEST_F(CVisibilityMapTest, UpdateMovesSightAndUnexploreKeepsSeenBits)
{
    auto area = StandardArea();
    area->Init();
    CVisibilityMap& map = area->Map();
    map.AddCharacter(CPoint(100, 100), 1, VisibilityTestArea::SIGHT_TABLE, 1);
    const Tiles at100 = area->TilesWith(SLOT0);

    // Equal positions: nothing, unless forced (then cleared and revealed again).
    map.m_pMap[3 * 41 + 3].fetch_and(static_cast<WORD>(~0x0001));
    map.UpdateCharacter(CPoint(100, 100), CPoint(100, 100), 1, VisibilityTestArea::SIGHT_TABLE, 1, FALSE);
    EXPECT_EQ(area->TilesWith(SLOT0).count({ 3, 3 }), 0u);
    map.UpdateCharacter(CPoint(100, 100), CPoint(100, 100), 1, VisibilityTestArea::SIGHT_TABLE, 1, TRUE);
    EXPECT_EQ(area->TilesWith(SLOT0), at100);

    // A move clears the old square and lights the new place; explored bits stay.
    map.UpdateCharacter(CPoint(100, 100), CPoint(600, 600), 1, VisibilityTestArea::SIGHT_TABLE, 1, FALSE);
    for (const auto& t : at100) {
        EXPECT_EQ(area->TilesWith(0x0001).count(t), 0u);
        EXPECT_EQ(area->TilesWith(0x8000).count(t), 1u);
    }
    EXPECT_EQ(area->TilesWith(SLOT0).count({ 18, 18 }), 1u); // (600 / 32, 600 / 32)

    // UnexploreAll forgets explored bits but keeps what is seen now.
    map.UnexploreAll();
    EXPECT_TRUE(area->TilesWith(0x8000).empty());
    EXPECT_EQ(area->TilesWith(0x0001).count({ 18, 18 }), 1u);
    map.ExploreAll();
    EXPECT_EQ(area->TilesWith(0x8000).size(), 41u * 31u);
}

TEST_F(CVisibilityMapTest, OutdoorDoorCellsLetSightThrough)
{
    for (WORD areaType : { WORD(0), WORD(1) }) {
        SCOPED_TRACE(areaType);
        auto area = StandardArea(areaType);
        area->MarkOpaqueDoor(6, 9);
        area->Init();
        EXPECT_EQ(area->Map().m_bOutdoor, areaType);
        area->Map().AddCharacter(CPoint(100, 100), 1, VisibilityTestArea::SIGHT_TABLE, 1);
        // Indoors the door cell blocks as a wall (level 1): the tile below stays dark.
        EXPECT_EQ(area->TilesWith(SLOT0).count({ 3, 4 }), areaType ? 1u : 0u);
    }
}

// ---- explored bitmap -----------------------------------------------------------------------------

TEST_F(CVisibilityMapTest, ExploredBitmapSizesAndRoundTrip)
{
    struct Case {
        LONG nAreaX, nAreaY;
        DWORD nBytes;
        BYTE lastByteMask; // the bits the last byte may use
    };
    for (const Case& c : { Case { 1280, 960, 159, 0x7F }, Case { 1024, 768, 104, 0x01 } }) {
        SCOPED_TRACE(c.nAreaX);
        VisibilityTestArea area(c.nAreaX, c.nAreaY, 64, 64, 1);
        area.Init();
        area.Map().ExploreAll();
        BYTE* pData = nullptr;
        DWORD nData = 0;
        area.Map().Marshal(&pData, &nData);
        ASSERT_EQ(nData, c.nBytes);
        EXPECT_EQ(pData[nData - 1], c.lastByteMask);
        delete[] pData;

        // A pattern survives writing and reading.
        VisibilityTestArea source(c.nAreaX, c.nAreaY, 64, 64, 1);
        source.Init();
        const LONG nTiles = source.Map().m_nWidth * source.Map().m_nHeight;
        for (LONG n = 0; n < nTiles; n += 3) {
            source.Map().m_pMap[n].fetch_or(0x8000);
        }
        source.Map().m_pMap[5].fetch_or(0x0002); // seen bits are not saved
        source.Map().Marshal(&pData, &nData);
        VisibilityTestArea copy(c.nAreaX, c.nAreaY, 64, 64, 1);
        copy.Init();
        copy.Map().Unmarshal(pData, nData);
        delete[] pData;
        EXPECT_EQ(copy.TilesWith(0x8000), source.TilesWith(0x8000));
        EXPECT_TRUE(copy.TilesWith(0x0002).empty());
    }

    // A short bitmap explores only the tiles it holds.
    VisibilityTestArea area(1280, 960, 80, 80, 1);
    area.Init();
    const std::vector<BYTE> ones(50, 0xFF);
    area.Map().Unmarshal(ones.data(), static_cast<DWORD>(ones.size()));
    const Tiles explored = area.TilesWith(0x8000);
    EXPECT_EQ(explored.size(), 400u);
    EXPECT_EQ(explored.count({ 399 % 41, 399 / 41 }), 1u);
    EXPECT_EQ(explored.count({ 400 % 41, 400 / 41 }), 0u);
}

// ---- tile codes ----------------------------------------------------------------------------------

TEST_F(CVisibilityMapTest, TileCodesReadFourCorners)
{
    VisibilityTestArea area(1280, 960, 80, 80, 1);
    area.Init();
    CVisibilityMap& map = area.Map();
    const LONG W = map.m_nWidth;
    const LONG H = map.m_nHeight;
    // Nothing explored or seen: every corner unexplored and unseen.
    EXPECT_EQ(map.GetTileCode(0), 0xFF);
    map.ExploreAll();
    for (LONG n : std::vector<LONG> { 0, 40, W * H - 1, W * (H - 1) + 3 }) {
        EXPECT_EQ(map.GetTileCode(n), 0xF0);
    }
    // Corners: 0 the tile, 1 below, 2 below right, 3 right.
    map.m_pMap[W + 1].fetch_or(0x0001); // below right of tile 0
    EXPECT_EQ(map.GetTileCode(0), 0xB0);
    EXPECT_EQ(map.GetTileCode(1), 0xD0); // its corner 1 (below)
    EXPECT_EQ(map.GetTileCode(W), 0x70); // its corner 3 (right)
    EXPECT_EQ(map.GetTileCode(W + 1), 0xE0); // itself
    map.m_pMap[2].fetch_and(0x7FFF); // tile 2 unexplored
    EXPECT_EQ(map.GetTileCode(1), 0xD8); // its corner 3
    // Last column and last row copy the tile's own state.
    map.m_pMap[W - 1].fetch_or(0x0004);
    EXPECT_EQ(map.GetTileCode(W - 1), 0x20); // corners 2 and 3 copy the seen tile, corner 1 is below
    map.m_pMap[W * H - 1].fetch_and(0x0000);
    EXPECT_EQ(map.GetTileCode(W * H - 1), 0xFF);
    map.m_pMap[W * (H - 1)].fetch_or(0x0008);
    EXPECT_EQ(map.GetTileCode(W * (H - 1)) & 0x60, 0x00); // corners 1, 2 copy corner 0
    EXPECT_EQ(map.GetTileCode(W * (H - 1)) & 0x80, 0x80); // corner 3 is the next tile

    // Blocks of 2 x 2 tiles; b = 20 blocks a row.
    BYTE codes[4] = { 0xAA, 0xAA, 0xAA, 0xAA };
    map.GetTileCodes(1, codes);
    EXPECT_EQ(codes[0], map.GetTileCode(2));
    EXPECT_EQ(codes[1], map.GetTileCode(3));
    EXPECT_EQ(codes[2], map.GetTileCode(W + 2));
    EXPECT_EQ(codes[3], map.GetTileCode(W + 3));
    // A block on the last row (row 30 of 31) stores only its top tiles.
    BYTE last[4] = { 0xAA, 0xAA, 0xAA, 0xAA };
    map.GetTileCodes(15 * 20 + 19, last);
    EXPECT_EQ(last[0], map.GetTileCode(30 * W + 38));
    EXPECT_EQ(last[1], map.GetTileCode(30 * W + 39));
    EXPECT_EQ(last[2], 0xAA);
    EXPECT_EQ(last[3], 0xAA);
}

// A row's codes read at once equal the tile-by-tile codes on grids of every shape, whole rows and
// parts of rows (the last column's and the last row's copied corners among them), with explored
// and seen bits drawn at random.
TEST_F(CVisibilityMapTest, RowTileCodesEqualTheTileCodes)
{
    const struct {
        const char* szCase;
        LONG nAreaX, nAreaY; // grid: x / 32 + 1 by y / 32 + 1
    } cases[] = {
        { "41 x 31", 1280, 960 },
        { "one tile", 20, 20 },
        { "one column", 20, 300 },
        { "one row", 300, 20 },
    };
    std::srand(88);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        VisibilityTestArea area(c.nAreaX, c.nAreaY, 80, 80, 1);
        area.Init();
        CVisibilityMap& map = area.Map();
        const LONG W = map.m_nWidth;
        const LONG H = map.m_nHeight;
        for (LONG n = 0; n < W * H; n++) {
            const int r = std::rand();
            // About half explored, a quarter seen (by slot 1 or 3).
            map.m_pMap[n].store(static_cast<WORD>(((r & 1) ? 0x8000 : 0) | ((r & 6) == 6 ? 0x0001 : 0) | ((r & 6) == 2 ? 0x0004 : 0)));
        }
        const std::vector<std::pair<LONG, LONG>> aRanges = { { 0, W }, { 1, W }, { 0, W - 1 }, { W - 1, W }, { W / 2, W / 2 } };
        for (LONG row = 0; row < H; row++) {
            for (const auto& [c0, c1] : aRanges) {
                if (c0 > c1 || c0 < 0) {
                    continue;
                }
                std::vector<BYTE> aCodes(static_cast<size_t>(c1 - c0) + 1, 0xAA);
                map.GetRowTileCodes(row, c0, c1, aCodes.data());
                for (LONG col = c0; col < c1; col++) {
                    EXPECT_EQ(aCodes[static_cast<size_t>(col - c0)], map.GetTileCode(row * W + col))
                        << "row " << row << " column " << col << " of " << c0 << " to " << c1;
                }
                EXPECT_EQ(aCodes.back(), 0xAA) << "written past the range, row " << row;
            }
        }
    }
}

TEST_F(CVisibilityMapTest, TileCodeOutsideTheGridIsABrokenInvariant)
{
    VisibilityTestArea area(1280, 960, 80, 80, 1);
    area.Init();
    ExpectAssertion([&] { area.Map().GetTileCode(41 * 31); }, "nTile >= 0 && nTile < (m_nWidth * m_nHeight)");
    ExpectAssertion(
        [&] {
            BYTE codes[42];
            area.Map().GetRowTileCodes(31, 0, 41, codes);
        },
        "nRow >= 0 && nRow < m_nHeight");
    ExpectAssertion([&] { area.Map().Init(&area.Area()); }, "Msg: m_pMap == NULL");
}

// ---- timed visibility ----------------------------------------------------------------------------

class CGameAreaTimedVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_area.Area().m_pGame = &m_game;
        m_area.Init();
        m_caster1.m_id = 10;
        m_caster2.m_id = 11;
    }

    BOOL Lit(LONG x, LONG y) { return m_area.TilesWith(static_cast<WORD>(0x8000 | SlotBit())).count({ x, y }) != 0; }
    WORD SlotBit()
    {
        for (BYTE i = 0; i < CVisibilityMap::MAXIMUM_CHARACTERS; i++) {
            if (m_area.Map().GetCharacterId(i) == CTimedVisibility::TIMED_VISIBILITY_ID) {
                return static_cast<WORD>(1u << i);
            }
        }
        return 0;
    }

    COmnGame m_game;
    VisibilityTestArea m_area { 1280, 960, 80, 80, 1 };
    CGameAIBase m_caster1;
    CGameAIBase m_caster2;
};

TEST_F(CGameAreaTimedVisibilityTest, RecordsEndAtTheirTimeAndTheOthersAreRevealedAgain)
{
    CGameArea& area = m_area.Area();
    m_game.m_worldTime.m_gameTime = 1000;
    area.AddTimedVisibility(&m_caster1, CPoint(100, 100), 100); // ends at 1100
    area.AddTimedVisibility(&m_caster2, CPoint(1000, 100), 200); // ends at 1200
    ASSERT_EQ(area.m_lTimedVisibility.GetCount(), 2);
    EXPECT_EQ(SlotBit(), 0x0001); // one shared slot
    EXPECT_TRUE(Lit(3, 3));
    EXPECT_TRUE(Lit(17, 3)); // the second record's farthest column, inside the first's square

    m_game.m_worldTime.m_gameTime = 1099;
    EXPECT_FALSE(area.UpdateTimedVisibility());
    m_game.m_worldTime.m_gameTime = 1100;
    EXPECT_TRUE(area.UpdateTimedVisibility());
    EXPECT_EQ(area.m_lTimedVisibility.GetCount(), 1);
    // The first record's square cleared the shared bit; the second was revealed again at once.
    EXPECT_TRUE(Lit(17, 3));
    EXPECT_TRUE(Lit(31, 3));
    EXPECT_FALSE(Lit(3, 3)); // only the first record lit this tile
    EXPECT_EQ(SlotBit(), 0x0001);

    m_game.m_worldTime.m_gameTime = 1200;
    EXPECT_TRUE(area.UpdateTimedVisibility());
    EXPECT_TRUE(area.m_lTimedVisibility.IsEmpty());
    EXPECT_FALSE(area.m_visibility.IsCharacterIdOnMap(CTimedVisibility::TIMED_VISIBILITY_ID));
    EXPECT_TRUE(m_area.TilesWith(0x0001).empty());
    EXPECT_FALSE(area.UpdateTimedVisibility());
}

TEST_F(CGameAreaTimedVisibilityTest, ALeavingPlacerEndsItsOwnRecordsOnly)
{
    CGameArea& area = m_area.Area();
    area.AddTimedVisibility(&m_caster1, CPoint(100, 100), 500);
    area.AddTimedVisibility(&m_caster2, CPoint(900, 600), 500);
    area.AddTimedVisibility(&m_caster1, CPoint(1200, 900), 500);
    EXPECT_FALSE(area.RemoveTimedVisibility(nullptr));
    EXPECT_TRUE(area.RemoveTimedVisibility(&m_caster1));
    ASSERT_EQ(area.m_lTimedVisibility.GetCount(), 1);
    EXPECT_EQ(static_cast<CTimedVisibility*>(area.m_lTimedVisibility.GetHead())->m_sourceId, 11);
    EXPECT_TRUE(area.m_visibility.IsCharacterIdOnMap(CTimedVisibility::TIMED_VISIBILITY_ID));
    // The ended records' squares cleared the shared bit there; the rest stays until a record's
    // end re-reveals the others.
    EXPECT_FALSE(Lit(28, 18)); // (900 / 32, 600 / 32), inside the square of (1200, 900)
    EXPECT_TRUE(Lit(20, 15)); // outside both squares
    EXPECT_FALSE(area.RemoveTimedVisibility(&m_caster1));

    // The record keeps its own copy of the sight table: the placer may go first.
    {
        CGameAIBase placer;
        placer.m_id = 12;
        placer.m_visibleTerrainTable[10] = 5; // it sees over code 10
        area.AddTimedVisibility(&placer, CPoint(600, 300), 500);
    }
    EXPECT_EQ(static_cast<CTimedVisibility*>(area.m_lTimedVisibility.GetTail())->m_terrainTable[10], 5);
    m_game.m_worldTime.m_gameTime = 600;
    EXPECT_TRUE(area.UpdateTimedVisibility());
    EXPECT_TRUE(area.m_lTimedVisibility.IsEmpty());
}


TEST(CGameAreaMarkCreaturesSeenTest, CreaturesInRangeAndSightAreMarked)
{
    COmnGame game;
    VisibilityTestArea testArea(1280, 960, 80, 80, 1);
    for (LONG y = 0; y < 80; y++) {
        testArea.SetCode(30, y, 0); // a wall at x 480..495
    }
    testArea.Init();
    CGameArea& area = testArea.Area();
    area.m_pGame = &game;
    struct Object {
        CPoint pos;
        BYTE type;
        SHORT nExpected;
    };
    const Object specs[] = {
        { CPoint(300, 200), CGameObject::TYPE_SPRITE, 32 }, // in range and sight
        { CPoint(100, 436), CGameObject::TYPE_SPRITE, 32 }, // dy 336 counts 448: just in range
        { CPoint(100, 437), CGameObject::TYPE_SPRITE, 0 }, // just out of range
        { CPoint(520, 100), CGameObject::TYPE_SPRITE, 0 }, // behind the wall
        { CPoint(150, 100), CGameObject::TYPE_CONTAINER, 0 }, // not a creature
    };
    std::vector<std::unique_ptr<CGameAIBase>> objects;
    for (const Object& spec : specs) {
        objects.push_back(std::make_unique<CGameAIBase>());
        CGameAIBase& object = *objects.back();
        object.m_objectType = spec.type;
        object.m_pos = spec.pos;
        ASSERT_EQ(game.m_cObjectArray.Add(&object.m_id, &object, INFINITE), CGameObjectArray::SUCCESS);
        area.m_lVertSort.AddTail(CGameArea::IdNode(object.m_id));
    }
    area.m_lVertSort.AddTail(CGameArea::IdNode(0x00050007)); // an id that is gone: skipped

    CGameAIBase caster;
    caster.m_id = 99;
    area.AddTimedVisibility(&caster, CPoint(100, 100), 1000);
    for (size_t i = 0; i < objects.size(); i++) {
        EXPECT_EQ(objects[i]->m_nCountdown, specs[i].nExpected) << i;
    }
    area.m_lVertSort.RemoveAll();
    for (auto& object : objects) {
        game.m_cObjectArray.Delete(object->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
    }
}

} // namespace
