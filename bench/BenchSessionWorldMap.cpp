// The world map's route search: CWorldMap::FindPath on the demo set's map and on a grid of 1000
// areas, each beside a plain binary-heap shortest path over the same links (the same cost is
// checked before timing). The ratios are printed at the end.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "CDWordList.h"
#include "CRecordRecipe.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"

namespace {

using W = CWorldMapWriter;

// A map with its route's ends, and the same links as adjacency lists for the reference.
struct SScene {
    CWorldMap map;
    DWORD nSrc = 0;
    DWORD nDst = 0;
    std::vector<std::vector<std::pair<DWORD, DWORD>>> aAdjacent; // (target, distance)
    std::string sError;
};

void Finish(SScene& scene, const std::vector<BYTE>& aBytes)
{
    // A refused map leaves aAdjacent empty and sError set; both benchmarks look at sError before
    // they search.
    if (!scene.map.UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size()))) {
        scene.sError = "the map was refused";
        return;
    }
    const DWORD nAreas = scene.map.GetNumAreas(0);
    scene.aAdjacent.resize(nAreas);
    for (DWORD a = 0; a < nAreas; a++) {
        // The heap reference follows links without looking at area flags, so both flags are set on
        // all areas here to give FindPath the same open map.
        scene.map.GetArea(0, a)->m_dwFlags |= CWORLDMAPAREA_FLAGS_VISIBLE | CWORLDMAPAREA_FLAGS_REACHABLE;
        // The list is this caller's to delete, which the unique_ptr does at the end of each pass.
        std::unique_ptr<CDWordList> pLinks(scene.map.GetLinkList(0, a));
        for (int i = 0; i < pLinks->GetCount(); i++) {
            // The list holds link indexes, not areas; GetLink turns each index into the link that
            // carries the target area and its distance.
            const CWorldMapLinks* pLink = scene.map.GetLink(0, pLinks->GetAt(i));
            scene.aAdjacent[a].emplace_back(pLink->m_nArea, pLink->m_nDistance);
        }
    }
}

// The demo set's map (from its recipe), every area open, from the start area to the last one.
SScene& Demo()
{
    // The scene is built on the first call and kept until the process ends, so the two benchmarks
    // that name it search the same map and the build stays out of the timed loops.
    static SScene* s_pScene = [] {
        auto* p = new SScene();
        std::ifstream recipe(std::string(TAVREL_DEMO_RECORDS) + "/worldmap.json", std::ios::binary);
        const std::vector<BYTE> aRecipe((std::istreambuf_iterator<char>(recipe)), std::istreambuf_iterator<char>());
        std::vector<BYTE> aBytes;
        if (!CRecordRecipe::Make(CWorldMap::RES_TYPE, aRecipe, aBytes, p->sError)) {
            return p;
        }
        Finish(*p, aBytes);
        // nSrc keeps its initial 0, so the route runs from the first index to the last.
        p->nDst = p->map.GetNumAreas(0) - 1;
        return p;
    }();
    return *s_pScene;
}

// 40 × 25 areas, each linked to its four neighbours with seeded costs of 1 to 9, from one corner
// to the other.
SScene& Grid()
{
    static SScene* s_pScene = [] {
        auto* p = new SScene();
        constexpr int kW = 40;
        constexpr int kH = 25;
        // The seed is fixed, so every run gets the same costs and timings can be compared between
        // runs.
        std::mt19937 random(1000);
        W::SWorldMap wmap;
        wmap.aMaps.resize(1);
        for (int y = 0; y < kH; y++) {
            for (int x = 0; x < kW; x++) {
                W::SArea area;
                // Areas are pushed row by row, so this number is also the area's index: x = 3, y =
                // 2 gives 2 * 40 + 3 = 83. The link targets below rely on that.
                area.sArea = "G" + std::to_string(y * kW + x);
                area.nX = x;
                area.nY = y;
                // Neighbours outside the grid get no link and use up no random number: area 0
                // links east to 1 and south to 40. Each direction draws its own cost, so a step
                // and its way back may differ.
                auto link = [&](int nx, int ny, W::EGroup eGroup) {
                    if (nx >= 0 && nx < kW && ny >= 0 && ny < kH) {
                        W::SLink l;
                        l.nArea = static_cast<DWORD>(ny * kW + nx);
                        l.nDistance = 1 + random() % 9;
                        area.aLinks[eGroup].push_back(l);
                    }
                };
                // The order of these four calls fixes which draw goes to which link; changing it
                // gives another map.
                link(x, y - 1, W::NORTH);
                link(x + 1, y, W::EAST);
                link(x, y + 1, W::SOUTH);
                link(x - 1, y, W::WEST);
                wmap.aMaps[0].aAreas.push_back(area);
            }
        }
        std::vector<BYTE> aBytes;
        if (!W::Build(wmap, aBytes, p->sError)) {
            return p;
        }
        Finish(*p, aBytes);
        p->nDst = kW * kH - 1;
        return p;
    }();
    return *s_pScene;
}

// Adds up the distances of the links FindPath returns. A null route gives 0xFFFFFFFF, the value
// HeapCost returns when the destination can't be reached, so the two agree on that case too.
DWORD RouteCost(SScene& scene)
{
    std::unique_ptr<CDWordList> pRoute(scene.map.FindPath(0, scene.nSrc, scene.nDst));
    DWORD nCost = 0;
    for (int i = 0; pRoute != nullptr && i < pRoute->GetCount(); i++) {
        nCost += scene.map.GetLink(0, pRoute->GetAt(i))->m_nDistance;
    }
    return pRoute != nullptr ? nCost : 0xFFFFFFFF;
}

// The reference: a textbook Dijkstra with a binary heap, its distance to the destination.
DWORD HeapCost(const SScene& scene)
{
    const size_t n = scene.aAdjacent.size();
    std::vector<uint64_t> aDistance(n, UINT64_MAX);
    // std::greater puts the smallest distance on top; equal distances are ordered by area index.
    std::priority_queue<std::pair<uint64_t, DWORD>, std::vector<std::pair<uint64_t, DWORD>>, std::greater<>> open;
    aDistance[scene.nSrc] = 0;
    open.emplace(0, scene.nSrc);
    while (!open.empty()) {
        const auto [d, a] = open.top();
        open.pop();
        // Improved areas are pushed again rather than moved in the heap. If an area is reached at
        // 9 and later at 5, the 5 is popped first and the old 9 is dropped here.
        if (d != aDistance[a]) {
            continue;
        }
        // Distances are unsigned, so no later path can undercut a popped entry and the search can
        // stop.
        if (a == scene.nDst) {
            return static_cast<DWORD>(d);
        }
        for (const auto& [to, cost] : scene.aAdjacent[a]) {
            if (d + cost < aDistance[to]) {
                aDistance[to] = d + cost;
                open.emplace(d + cost, to);
            }
        }
    }
    return 0xFFFFFFFF;
}

void BM_WorldMapFindPath(benchmark::State& state, SScene& (*fnScene)())
{
    SScene& scene = fnScene();
    if (!scene.sError.empty()) {
        state.SkipWithError(scene.sError.c_str());
        return;
    }
    // The costs are compared, not the routes, since several routes may share the lowest cost.
    if (RouteCost(scene) != HeapCost(scene)) {
        state.SkipWithError("the route's cost differs from the reference's");
        return;
    }
    for (auto _ : state) {
        // The route list is also deleted inside the loop, so its release is part of the measured
        // time.
        std::unique_ptr<CDWordList> pRoute(scene.map.FindPath(0, scene.nSrc, scene.nDst));
        benchmark::DoNotOptimize(pRoute.get());
    }
}
BENCHMARK_CAPTURE(BM_WorldMapFindPath, demo, Demo);
BENCHMARK_CAPTURE(BM_WorldMapFindPath, grid1000, Grid);

void BM_WorldMapFindPathBinaryHeap(benchmark::State& state, SScene& (*fnScene)())
{
    const SScene& scene = fnScene();
    if (!scene.sError.empty()) {
        state.SkipWithError(scene.sError.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(HeapCost(scene));
    }
}
BENCHMARK_CAPTURE(BM_WorldMapFindPathBinaryHeap, demo, Demo);
BENCHMARK_CAPTURE(BM_WorldMapFindPathBinaryHeap, grid1000, Grid);

// These strings must match the registered names, function and case joined by a slash.
const CBenchRatio s_demo("BM_WorldMapFindPath/demo", "BM_WorldMapFindPathBinaryHeap/demo");
const CBenchRatio s_grid("BM_WorldMapFindPath/grid1000", "BM_WorldMapFindPathBinaryHeap/grid1000");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
