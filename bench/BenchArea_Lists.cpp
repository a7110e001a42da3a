// The lists entries of the objects-and-areas benchmark program: the front list's re-sort of the
// visible area with 300 objects of which 10 % moved since the last tick, beside a std::stable_sort
// of 300 (id, y) pairs with the same moves.
//
//   BM_UpdateVertLists         UpdateVertLists on the visible area at a time that re-sorts
//   BM_UpdateVertListsStable   std::stable_sort of (id, y) pairs by y
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "AreaListsFixture.h"
#include "BenchRatios.h"
#include "COmnGame.h"

namespace {

const int OBJECTS = 300;
const int MOVED = OBJECTS / 10;

void BM_UpdateVertLists(benchmark::State& state)
{
    AreaListsFixture fix;
    std::vector<CTestAreaObject*> aObjects;
    srand(1);
    for (int i = 0; i < OBJECTS; i++) {
        aObjects.push_back(fix.Object("O", 0, rand() % 3840, CGameObject::LIST_FRONT));
    }
    fix.Game().m_worldTime.m_gameTime = 0;
    fix.Area().UpdateVertLists();
    int nNext = 0;
    for (auto _ : state) {
        for (int i = 0; i < MOVED; i++) {
            CTestAreaObject* pObject = aObjects[static_cast<size_t>((nNext += 7) % OBJECTS)];
            pObject->m_pos.y = (pObject->m_pos.y + 40) % 3840;
        }
        fix.Area().UpdateVertLists();
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_UpdateVertLists);

void BM_UpdateVertListsStable(benchmark::State& state)
{
    std::vector<std::pair<LONG, LONG>> aPairs;
    srand(1);
    for (int i = 0; i < OBJECTS; i++) {
        aPairs.emplace_back(i, rand() % 3840);
    }
    auto byY = [](const std::pair<LONG, LONG>& a, const std::pair<LONG, LONG>& b) { return a.second < b.second; };
    std::stable_sort(aPairs.begin(), aPairs.end(), byY);
    int nNext = 0;
    for (auto _ : state) {
        for (int i = 0; i < MOVED; i++) {
            std::pair<LONG, LONG>& pair = aPairs[static_cast<size_t>((nNext += 7) % OBJECTS)];
            pair.second = (pair.second + 40) % 3840;
        }
        std::stable_sort(aPairs.begin(), aPairs.end(), byY);
        benchmark::DoNotOptimize(aPairs.data());
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
}
BENCHMARK(BM_UpdateVertListsStable);

const CBenchRatio s_updateVertLists("BM_UpdateVertLists", "BM_UpdateVertListsStable");

} // namespace
