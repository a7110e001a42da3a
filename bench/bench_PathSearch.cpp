// The path search beside plain references in the same run, ratios printed at the end:
//
//   BM_FindPath/<map>/<smooth>   CPathSearch::FindPath corner to corner on a 320 x 320 map (open, or
//                                seeded with 30 % walls), smoothing off (0) and on (1)
//   BM_PlainAStar/<map>          the same search with std::priority_queue: same step costs,
//                                neighbours and estimate, no node pool, no smoothing
//   BM_PlainAStarLowerBound/<map>
//                                the same, as the floor of the smoothed search (which does more)
//   BM_SearchRoundTrip           a request submitted to the path-search thread until it is served
//                                (a one-step walk)
//   BM_CondVarPing               a condition-variable ping between two threads
//   BM_Snapshot                  CSearchBitmap::SnapshotDynamicCost of 320 x 320 cells
//   BM_SnapshotLowerBound        memcpy of 102,400 bytes
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

#include "BenchRatios.h"
#include "CPathSearch.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "PathSearchGame.h"
#include "PathSearchMaps.h"
#include "win32/Random.h"

namespace {

// Times the engine's path search and its supporting work, each beside a plain reference that runs
// in the same program. The search entries share two lazily built maps, so the engine and the plain
// A* walk identical cells from corner to corner. The thread entries time one hand-over to another
// thread and back, and the snapshot entries one pass over the cell costs. The ratio objects at the
// end pair the entries by name, and main passes the registered pairs to the runner that prints
// them.
constexpr LONG SIZE = 320;

// Map 0: open; map 1: 30 % walls from a seeded generator (start and goal kept open).
struct SBenchMap {
    CSearchBitmap map;
    // One byte a cell: 320 * 320 = 102,400 cells have to fit in MAX_NODES.
    std::vector<BYTE> snapshot = std::vector<BYTE>(CPathSearch::MAX_NODES);
    std::vector<BYTE> table = PathTestTable();
};

// Builds a map on first use and keeps it until exit, so the building is paid before the timed loop
// of the first entry that asks. nMap indexes a two-element array and must be 0 or 1.
SBenchMap& BenchMap(int nMap)
{
    static std::unique_ptr<SBenchMap> s_maps[2];
    if (!s_maps[nMap]) {
        s_maps[nMap] = std::make_unique<SBenchMap>();
        SBenchMap& m = *s_maps[nMap];
        MakeSearchMap(m.map, SIZE, SIZE, 1);
        if (nMap == 1) {
            // The fixed seed gives the same walls in every run, so timings stay comparable.
            srand(20);
            for (LONG y = 0; y < SIZE; y++) {
                for (LONG x = 0; x < SIZE; x++) {
                    // Scales a value of 0 to 32767 to a percentage: 9830 gives 29 and makes a
                    // wall, 9831 gives 30 and leaves the cell open.
                    if (rand() * 100 / 32768 < 30) {
                        SetSearchCell(m.map, x, y, 0);
                    }
                }
            }
            // The random pass may have walled either corner, so both are reopened, before the
            // snapshot is taken.
            SetSearchCell(m.map, 0, 0, 1);
            SetSearchCell(m.map, SIZE - 1, SIZE - 1, 1);
        }
        SnapshotFor(m.map, m.table.data(), m.snapshot.data());
    }
    return *s_maps[nMap];
}

void BM_FindPath(benchmark::State& state)
{
    SBenchMap& m = BenchMap(static_cast<int>(state.range(0)));
    // The trailing parentheses set every grid pointer to null. The array is declared before the
    // search that uses it and so outlives it.
    std::unique_ptr<CPathNode*[]> pGrid(new CPathNode*[CPathSearch::MAX_NODES]());
    CPathSearch search(pGrid.get());
    search.m_bSmooth = state.range(1) != 0;
    const CPoint start(0, 0);
    const CPoint goal(SIZE - 1, SIZE - 1);
    const CRect grid(0, 0, SIZE - 1, SIZE - 1);
    LONG nSteps = 0;
    for (auto _ : state) {
        const SHORT nResult = search.FindPath(
            &start, &goal, 1, CPathSearch::MAX_NODES, CPathSearch::MAX_NODES, &m.map, nullptr, TRUE, &grid);
        // The caller owns the array TakePath returns. It is freed on each pass, inside the timing,
        // or every iteration would leak a path.
        delete[] search.TakePath(&nSteps);
        benchmark::DoNotOptimize(nResult);
    }
    state.counters["steps"] = static_cast<double>(nSteps);
}
BENCHMARK(BM_FindPath)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

// The estimate of the search: the cheapest unobstructed walk at cost 5 a cell.
LONG Estimate(LONG x, LONG y)
{
    // The goal is fixed at the far corner. From (300, 310), dx = 19 and dy = 9 give 9 diagonal and
    // 10 straight steps: (50 + 63) * 5 = 565. Cells cheaper than 5 would make this an
    // overestimate, and the path found might not be the cheapest.
    const LONG dx = std::abs(SIZE - 1 - x);
    const LONG dy = std::abs(SIZE - 1 - y);
    const LONG lo = std::min(dx, dy);
    return (5 * (std::max(dx, dy) - lo) + 7 * lo) * 5;
}

void BM_PlainAStar(benchmark::State& state)
{
    SBenchMap& m = BenchMap(static_cast<int>(state.range(0)));
    std::vector<LONG> g(CPathSearch::MAX_NODES);
    std::vector<int> parent(CPathSearch::MAX_NODES);
    std::vector<char> closed(CPathSearch::MAX_NODES);
    struct SItem {
        LONG f;
        LONG g;
        int index;
        // With std::greater the queue yields the smallest f first. On equal f the larger g wins,
        // so of two items with f = 100 the one with g = 60 comes out before g = 40.
        bool operator>(const SItem& o) const { return f > o.f || (f == o.f && g < o.g); }
    };
    const int goal = (SIZE - 1) * SIZE + SIZE - 1;
    for (auto _ : state) {
        // 0x7FFFFFFF marks a cell not reached yet. The parent array needs no reset, because a
        // cell's parent is written whenever its g is.
        std::fill(g.begin(), g.end(), 0x7FFFFFFF);
        std::fill(closed.begin(), closed.end(), 0);
        std::priority_queue<SItem, std::vector<SItem>, std::greater<SItem>> open;
        g[0] = 0;
        parent[0] = -1;
        open.push({ Estimate(0, 0), 0, 0 });
        int nLength = 0;
        while (!open.empty()) {
            const SItem top = open.top();
            open.pop();
            // A cell is pushed again when a cheaper way to it turns up, and the older entry stays
            // queued. The cheaper one is popped first, so later ones are skipped here.
            if (closed[top.index]) {
                continue;
            }
            closed[top.index] = 1;
            if (top.index == goal) {
                // Follows the parents back to the -1 stored for the start, counting both ends; a
                // straight diagonal counts 320. Without a path nLength stays 0.
                for (int i = goal; i != -1; i = parent[i]) {
                    nLength++;
                }
                break;
            }
            const LONG x = top.index % SIZE;
            const LONG y = top.index / SIZE;
            for (LONG dy = -1; dy <= 1; dy++) {
                for (LONG dx = -1; dx <= 1; dx++) {
                    const LONG nx = x + dx;
                    const LONG ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= SIZE || ny >= SIZE) {
                        continue;
                    }
                    const BYTE c = m.map.GetSnapshotCost(nx, ny, TRUE);
                    if (c == CPathSearch::COST_IMPASSABLE) {
                        continue;
                    }
                    const int index = ny * SIZE + nx;
                    // The cost of the entered cell scales the step: at cost 5 a straight step adds
                    // 25 and a diagonal one 35, the same scale as Estimate.
                    const LONG ng = top.g + (dx != 0 && dy != 0 ? 7 : 5) * c;
                    if (ng < g[index]) {
                        g[index] = ng;
                        parent[index] = top.index;
                        open.push({ ng + Estimate(nx, ny), ng, index });
                    }
                }
            }
        }
        benchmark::DoNotOptimize(nLength);
    }
}
BENCHMARK(BM_PlainAStar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same search as the floor of the smoothed one, which also straightens the path it finds.
void BM_PlainAStarLowerBound(benchmark::State& state)
{
    BM_PlainAStar(state);
}
BENCHMARK(BM_PlainAStarLowerBound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchRoundTrip(benchmark::State& state)
{
    PathSearchGame game(30, 10);
    CGameSprite& me = game.AddCreature({ 2, 5 });
    // Started before the loop, so thread start-up is not timed.
    game.m_pGame->StartSearchThread();
    COmnGame& g = *game.m_pGame;
    for (auto _ : state) {
        // The middle of cell (3, 5) in pixels, (56, 66), with cells of 16 by 12: one cell beside
        // the creature.
        CSearchRequest* p = game.NewRequest(me, { CPoint(3 * 16 + 8, 5 * 12 + 6) });
        me.SubmitSearchRequest(p, FALSE, 0);
        for (;;) {
            // The state is read under the lock, which is released before yielding so that the
            // search thread can take it. Any state other than waiting or searching ends the poll,
            // a failed search included.
            g.m_searchLock.Lock();
            const BYTE n = p->m_serviceState;
            g.m_searchLock.Unlock();
            if (n != CSearchRequest::STATE_WAITING && n != CSearchRequest::STATE_SEARCHING) {
                break;
            }
            std::this_thread::yield();
        }
        me.DropSearchRequest();
    }
}
// The work happens on another thread, so wall time is what counts. UseRealTime also appends
// "/real_time" to the entry's name, which the ratio below must spell out.
BENCHMARK(BM_SearchRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CondVarPing(benchmark::State& state)
{
    std::mutex mutex;
    std::condition_variable cv;
    int nAsked = 0;
    int nAnswered = 0;
    bool bQuit = false;
    std::thread responder([&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Both directions share one condition variable, so each side checks its own predicate.
            // A ping sent before this wait begins is still seen through the counters.
            cv.wait(lock, [&] { return bQuit || nAsked != nAnswered; });
            if (bQuit) {
                return;
            }
            nAnswered = nAsked;
            cv.notify_all();
        }
    });
    for (auto _ : state) {
        std::unique_lock<std::mutex> lock(mutex);
        nAsked++;
        cv.notify_all();
        cv.wait(lock, [&] { return nAnswered == nAsked; });
    }
    {
        // Setting the flag under the mutex keeps the responder from missing it between its check
        // and its sleep. The join must follow before the locals it refers to go away.
        std::lock_guard<std::mutex> lock(mutex);
        bQuit = true;
    }
    cv.notify_all();
    responder.join();
}
BENCHMARK(BM_CondVarPing)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Snapshot(benchmark::State& state)
{
    SBenchMap& m = BenchMap(0);
    for (auto _ : state) {
        // Overwrites the snapshot buffer of shared map 0; in registration order the searches on
        // that map have already run.
        m.map.SnapshotDynamicCost(m.table.data(), m.snapshot.data(), 128, 3);
        benchmark::DoNotOptimize(m.snapshot.data());
    }
    state.SetBytesProcessed(state.iterations() * CPathSearch::MAX_NODES);
}
BENCHMARK(BM_Snapshot);

void BM_SnapshotLowerBound(benchmark::State& state)
{
    std::vector<BYTE> from(CPathSearch::MAX_NODES, 1);
    std::vector<BYTE> to(CPathSearch::MAX_NODES);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * CPathSearch::MAX_NODES);
}
BENCHMARK(BM_SnapshotLowerBound);

// Measured entry first, reference second. The names must match the run names exactly, arguments
// included: "/0/1" is the open map with smoothing on.
const CBenchRatio s_ratio1("BM_FindPath/0/0", "BM_PlainAStar/0");
const CBenchRatio s_ratio2("BM_FindPath/0/1", "BM_PlainAStarLowerBound/0");
const CBenchRatio s_ratio3("BM_FindPath/1/0", "BM_PlainAStar/1");
const CBenchRatio s_ratio4("BM_FindPath/1/1", "BM_PlainAStarLowerBound/1");
const CBenchRatio s_ratio5("BM_SearchRoundTrip/real_time", "BM_CondVarPing/real_time");
const CBenchRatio s_ratio6("BM_Snapshot", "BM_SnapshotLowerBound");

} // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios()); }
