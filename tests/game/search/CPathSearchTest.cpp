// CPathSearch: walks, smoothing, the open list's order of equal f, limits and the node setting.
#include "CPathSearch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDeathLogFolder.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "ForkDeathTests.h"
#include "PathSearchMaps.h"
#include "ShellFixture.h"
#include "win32/MessageBox.h"

namespace {

int PathSearchQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// A search with its node grid and a snapshot buffer over a map of the test's table.
class CPathSearchTest : public ::testing::Test {
protected:
    CPathSearchTest()
        : m_pGrid(new CPathNode*[CPathSearch::MAX_NODES]())
        , m_snapshot(CPathSearch::MAX_NODES)
        , m_table(PathTestTable())
    {
        m_pSearch = std::make_unique<CPathSearch>(m_pGrid.get(), &m_bExtended);
    }

    // Searches start -> goals on the map with smoothing as given; the result and the walk's text.
    struct SOutcome {
        SHORT nResult;
        std::string sWalk;
        LONG nSteps;
    };
    SOutcome Search(const CPoint& start, const std::vector<CPoint>& aGoals, BOOL bSmooth, LONG nMin = 800,
        LONG nMax = 32000, const CSearchRequest* pRequest = nullptr)
    {
        SnapshotFor(m_map, m_table.data(), m_snapshot.data());
        m_pSearch->m_bSmooth = bSmooth;
        const CRect grid(0, 0, m_map.m_gridSquareDimensions.cx - 1, m_map.m_gridSquareDimensions.cy - 1);
        SOutcome out;
        out.nResult = m_pSearch->FindPath(&start, aGoals.data(), static_cast<SHORT>(aGoals.size()), nMin, nMax,
            &m_map, pRequest, TRUE, &grid);
        LONG nSteps = 0;
        std::unique_ptr<LONG[]> pPath(m_pSearch->TakePath(&nSteps));
        out.sWalk = WalkText(pPath.get(), nSteps);
        out.nSteps = nSteps;
        return out;
    }

    std::unique_ptr<CPathNode*[]> m_pGrid;
    std::atomic<LONG> m_bExtended { TRUE };
    std::unique_ptr<CPathSearch> m_pSearch;
    CSearchBitmap m_map;
    std::vector<BYTE> m_snapshot;
    std::vector<BYTE> m_table;
};

// The walks of the 10 x 6 maps (code 1, cost 5; code 2 costs 10; code 0 is a wall).
TEST_F(CPathSearchTest, WalksOnSmallMaps)
{
    struct SRect {
        LONG x0, y0, x1, y1;
        BYTE nCode;
    };
    const struct {
        const char* szName;
        std::vector<SRect> aDrawn;
        CPoint start;
        std::vector<CPoint> aGoals;
        BOOL bSmooth;
        SHORT nResult;
        const char* szWalk;
    } cases[] = {
        { "open, off", {}, { 1, 1 }, { { 8, 4 } }, FALSE, 1, "(1,1) (2,2) (3,3) (4,4) (5,4) (6,4) (7,4) (8,4)" },
        { "open, on", {}, { 1, 1 }, { { 8, 4 } }, TRUE, 1, "(1,1) (8,4)" },
        { "dearer cell on the traced line", { { 5, 3, 5, 3, 2 } }, { 1, 1 }, { { 8, 4 } }, TRUE, 1,
            "(1,1) (2,2) (3,3) (4,4) (5,4) (6,4) (7,4) (8,4)" },
        { "dearer cell off the line", { { 6, 1, 6, 1, 2 } }, { 1, 1 }, { { 8, 4 } }, TRUE, 1, "(1,1) (8,4)" },
        { "one straight run keeps every cell", {}, { 1, 2 }, { { 8, 2 } }, TRUE, 1,
            "(1,2) (2,2) (3,2) (4,2) (5,2) (6,2) (7,2) (8,2)" },
        { "start on the goal", {}, { 3, 3 }, { { 3, 3 } }, TRUE, 1, "(3,3)" },
        { "around a wall", { { 4, 1, 4, 4, 0 } }, { 1, 3 }, { { 8, 3 } }, TRUE, 1,
            "(1,3) (2,3) (3,4) (4,5) (5,4) (6,3) (7,3) (8,3)" },
        { "walled-in goal: the closest cell", { { 6, 1, 8, 1, 0 }, { 6, 3, 8, 3, 0 }, { 6, 2, 6, 2, 0 }, { 8, 2, 8, 2, 0 } },
            { 1, 4 }, { { 7, 2 } }, TRUE, 0, "(1,4) (2,3) (3,2) (4,2) (5,2)" },
        { "around dear ground", { { 2, 1, 6, 3, 2 } }, { 0, 2 }, { { 9, 2 } }, TRUE, 1,
            "(0,2) (1,1) (2,0) (3,0) (4,0) (5,0) (6,0) (7,1) (8,2) (9,2)" },
        { "nearest of several goals", {}, { 0, 0 }, { { 9, 5 }, { -1, -1 }, { 3, 4 } }, FALSE, 1,
            "(0,0) (1,1) (2,2) (3,3) (3,4)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        MakeSearchMap(m_map, 10, 6, 1);
        for (const SRect& r : c.aDrawn) {
            SetSearchRect(m_map, r.x0, r.y0, r.x1, r.y1, r.nCode);
        }
        const SOutcome out = Search(c.start, c.aGoals, c.bSmooth);
        EXPECT_EQ(out.nResult, c.nResult);
        EXPECT_EQ(out.sWalk, c.szWalk);
    }
}

// A longer diagonal run then a straight one: all cells without smoothing, the two ends with it.
TEST_F(CPathSearchTest, LongerWalkIsSmoothedToItsEnds)
{
    MakeSearchMap(m_map, 20, 12, 1);
    const SOutcome off = Search({ 0, 0 }, { { 15, 9 } }, FALSE);
    EXPECT_EQ(off.nResult, 1);
    EXPECT_EQ(off.nSteps, 16);
    EXPECT_EQ(off.sWalk.substr(0, 60), "(0,0) (1,1) (2,2) (3,3) (4,4) (5,5) (6,6) (7,7) (8,8) (9,9) ");
    const SOutcome on = Search({ 0, 0 }, { { 15, 9 } }, TRUE);
    EXPECT_EQ(on.nResult, 1);
    EXPECT_EQ(on.sWalk, "(0,0) (15,9)");
}

// Equal f: the node with the greater (or equal) g rises above its parent; removal never exchanges
// nodes of equal f.
TEST(CPathOpenListTest, EqualCostsOrder)
{
    CPathOpenList list;
    ASSERT_TRUE(list.Reserve(8));
    CPathNode nodes[6] = {};
    auto make = [&nodes](int i, LONG f, LONG g) {
        nodes[i].m_f = f;
        nodes[i].m_g = g;
        nodes[i].m_index = i;
        return &nodes[i];
    };
    // Same f, greater g: rises. Same f and g: the newcomer rises too. Same f, smaller g: stays.
    list.Insert(make(0, 50, 10));
    list.Insert(make(1, 50, 20));
    EXPECT_EQ(list.Top(), &nodes[1]);
    list.Insert(make(2, 50, 20));
    EXPECT_EQ(list.Top(), &nodes[2]);
    list.Insert(make(3, 50, 5));
    EXPECT_EQ(list.Top(), &nodes[2]);
    EXPECT_TRUE(nodes[3].m_bInOpen);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetLevels(), 3);

    // Removing the top: the last node takes the root and does not sink below equal f.
    CPathNode* pLast = &nodes[3];
    EXPECT_EQ(list.RemoveTop(), &nodes[2]);
    EXPECT_EQ(list.Top(), pLast);
    // A strictly lower f does rise to the top and comes out first.
    list.Insert(make(4, 40, 0));
    EXPECT_EQ(list.RemoveTop(), &nodes[4]);
    EXPECT_EQ(list.GetCount(), 3);
}

// Without extended searching the search stops at its minimum; a stale request stops it at once;
// the maximum is limited to the largest map before it is checked against the minimum.
TEST_F(CPathSearchTest, NodeLimitsAndStaleRequests)
{
    MakeSearchMap(m_map, 300, 300, 1);
    m_bExtended = FALSE;
    SOutcome out = Search({ 0, 0 }, { { 299, 299 } }, FALSE, 10, 32000);
    EXPECT_EQ(out.nResult, 0);
    EXPECT_GT(out.nSteps, 1);
    EXPECT_LT(out.nSteps, 12);
    m_bExtended = TRUE;
    out = Search({ 0, 0 }, { { 299, 299 } }, FALSE, 10, 32000);
    EXPECT_EQ(out.nResult, 1);
    EXPECT_EQ(out.nSteps, 300);

    CSearchRequest stale;
    stale.m_serviceState = CSearchRequest::STATE_STALE;
    out = Search({ 5, 5 }, { { 299, 299 } }, FALSE, 800, 32000, &stale);
    EXPECT_EQ(out.nResult, 0);
    EXPECT_EQ(out.sWalk, "(5,5)");

    out = Search({ 0, 0 }, { { 20, 0 } }, FALSE, 110000, 200000);
    EXPECT_EQ(out.nResult, 1);
    EXPECT_GE(CPathSearch::GetPoolCapacity(), CPathSearch::MAX_NODES);
}

// The largest map with an unreachable goal and the largest limits: result 0, the walk to the
// nearest cell, nothing outside the pool or the grid.
TEST_F(CPathSearchTest, LargestMapUnreachableGoal)
{
    MakeSearchMap(m_map, 320, 320, 1);
    SetSearchRect(m_map, 310, 0, 310, 319, 0);
    const SOutcome out = Search({ 0, 0 }, { { 319, 319 } }, TRUE, CPathSearch::MAX_NODES, CPathSearch::MAX_NODES);
    EXPECT_EQ(out.nResult, 0);
    ASSERT_GT(out.nSteps, 1);
    const std::string sEnd = out.sWalk.substr(out.sWalk.rfind(' ') + 1);
    EXPECT_EQ(sEnd, "(309,319)");
}

// "Path Search Nodes": the figures, the pool and the request's limits.
TEST(CPathSearchNodesTest, SettingFiguresPoolAndLimits)
{
    const struct {
        const char* szValue;
        LONG nNodes;
    } cases[] = { { "100", 32000 }, { "1999", 32000 }, { "2000", 2000 }, { "400000", 400000 }, { "400001", 32000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szValue);
        ShellFixture shell;
        shell.Ini().Set("Program Options", "Path Search Nodes", c.szValue);
        shell.Construct();
        std::unique_ptr<CPathNode*[]> pGrid(new CPathNode*[CPathSearch::MAX_NODES]());
        {
            CPathSearch search(pGrid.get());
            EXPECT_EQ(CPathSearch::GetNodeSetting(), c.nNodes);
            EXPECT_EQ(CPathSearch::GetNodeQuarter(), c.nNodes / 4);
            EXPECT_EQ(CPathSearch::GetNodeTenth(), c.nNodes / 10);
            EXPECT_EQ(CPathSearch::GetNodeHalf(), c.nNodes / 2);
            EXPECT_EQ(CPathSearch::GetPoolCapacity(), std::min<LONG>(c.nNodes / 2, 102400));
            CSearchRequest request;
            EXPECT_EQ(request.m_nMinNodes, (c.nNodes / 4) / 10);
            EXPECT_EQ(request.m_nMaxNodes, c.nNodes);
            EXPECT_EQ(request.m_nMinNodesBack, (c.nNodes / 10) / 10);
            EXPECT_EQ(request.m_nMaxNodesBack, c.nNodes / 2);
        }
        EXPECT_EQ(CPathSearch::GetPoolCapacity(), 0);
    }
    ShellFixture shell;
    shell.Construct();
    std::unique_ptr<CPathNode*[]> pGrid(new CPathNode*[CPathSearch::MAX_NODES]());
    CPathSearch search(pGrid.get());
    const CSearchRequest request;
    EXPECT_EQ(request.m_nMinNodes, 800);
    EXPECT_EQ(request.m_nMaxNodes, 32000);
    EXPECT_EQ(request.m_nMinNodesBack, 320);
    EXPECT_EQ(request.m_nMaxNodesBack, 16000);
}

class CPathSearchDeathTest : public CPathSearchTest {
protected:
    CForkDeathTests m_forkDeathTests;
};

// Broken arguments are assertions with the expression in the error log.
TEST_F(CPathSearchDeathTest, ArgumentAssertions)
{
    MakeSearchMap(m_map, 10, 6, 1);
    SnapshotFor(m_map, m_table.data(), m_snapshot.data());
    const CPoint start(1, 1);
    const CPoint goal(8, 4);
    const CPoint badGoal(320, 0);
    const CPoint badStart(-1, 0);
    const CRect grid(0, 0, 9, 5);
    const CRect flat(0, 0, 9, 0);
    const CRect wide(0, 0, 320, 5);
    const struct {
        const char* szExpression;
        std::function<void()> fn;
    } cases[] = {
        { "nGoalPoints > 0", [&] { m_pSearch->FindPath(&start, &goal, 0, 800, 32000, &m_map, nullptr, TRUE, &grid); } },
        { "startPoint->x >= 0",
            [&] { m_pSearch->FindPath(&badStart, &goal, 1, 800, 32000, &m_map, nullptr, TRUE, &grid); } },
        { "minNodeLimit > 1", [&] { m_pSearch->FindPath(&start, &goal, 1, 1, 32000, &m_map, nullptr, TRUE, &grid); } },
        { "maxNodeLimit >= minNodeLimit",
            [&] { m_pSearch->FindPath(&start, &goal, 1, 800, 700, &m_map, nullptr, TRUE, &grid); } },
        { "pSearchBitmap != NULL",
            [&] { m_pSearch->FindPath(&start, &goal, 1, 800, 32000, nullptr, nullptr, TRUE, &grid); } },
        { "gridVirtual->bottom > gridVirtual->top",
            [&] { m_pSearch->FindPath(&start, &goal, 1, 800, 32000, &m_map, nullptr, TRUE, &flat); } },
        { "gridVirtual->right-gridVirtual->left < GRID_ACTUALX",
            [&] { m_pSearch->FindPath(&start, &goal, 1, 800, 32000, &m_map, nullptr, TRUE, &wide); } },
        { "goalPoints[cnt].x >= -1",
            [&] { m_pSearch->FindPath(&start, &badGoal, 1, 800, 32000, &m_map, nullptr, TRUE, &grid); } },
        { "nSteps != NULL", [&] { m_pSearch->TakePath(nullptr); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szExpression);
        CDeathLogFolder logs("TAVREL_PATH_SEARCH_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(PathSearchQuietBox, nullptr);
                c.fn();
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find(c.szExpression), std::string::npos) << logs.ErrorLog();
        }
    }
}

} // namespace
