// The queries entries of the objects-and-areas benchmark program: the area's nearest-object and
// objects-in-range queries over 300 creatures on the front list, each beside a linear scan of a
// plain position vector doing the same selection.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "BenchRatios.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "RuleSetBuilder.h"

namespace {

constexpr int kObjects = 300;
// The scans compare squared distances against this, so the limit they test is 448 * 448 = 200704.
constexpr SHORT kRange = 448;

// 300 creatures at seeded positions in a 3,000 x 2,000 area, on the front list in y order.
class CQueryScene {
public:
    CQueryScene()
        : m_area(0)
    {
        m_pGame = &m_set.Build();
        m_area.m_pGame = m_pGame;
        std::mt19937 random(20);
        for (int i = 0; i < kObjects; i++) {
            m_aPoints.emplace_back(LONG(random() % 3000), LONG(random() % 2000));
        }
        // Sorting comes before the sprites are made, so the tail insertions below leave the
        // vertical list in ascending y. It also fixes one index for all three vectors:
        // m_aPoints[i], m_aIds[i] and m_aSprites[i] describe the same creature, which the range
        // scan relies on.
        std::stable_sort(m_aPoints.begin(), m_aPoints.end(), [](const CPoint& a, const CPoint& b) { return a.y < b.y; });
        for (const CPoint& pt : m_aPoints) {
            auto pSprite = std::make_unique<CGameSprite>();
            // Add fills in m_id, so it has to run before the list entry and m_aIds take their
            // copies of the id.
            m_pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite.get(), -1);
            pSprite->m_pos = pt;
            pSprite->m_pArea = &m_area;
            // The list holds the id itself cast to a pointer, not the sprite's address.
            pSprite->SetVertListPos(m_area.m_lVertSort.AddTail(reinterpret_cast<void*>(intptr_t(pSprite->m_id))));
            m_aIds.push_back(pSprite->m_id);
            m_aSprites.push_back(std::move(pSprite));
        }
    }
    // Each sprite is unhooked from the area and taken out of the object table while it is still
    // alive; the memory is freed afterwards by m_aSprites, so pOut is ignored.
    ~CQueryScene()
    {
        for (auto& pSprite : m_aSprites) {
            pSprite->m_pArea = nullptr;
            pSprite->m_posVertList = nullptr;
            CGameObject* pOut = nullptr;
            m_pGame->m_cObjectArray.Delete(pSprite->m_id, CGameObjectArray::THREAD_ASYNCH, &pOut, -1);
        }
    }

    // Declared first and so destroyed last: members go in reverse order, sprites, then area, then
    // the rule set.
    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    CGameArea m_area;
    std::vector<CPoint> m_aPoints;
    std::vector<LONG> m_aIds;
    std::vector<std::unique_ptr<CGameSprite>> m_aSprites;
    BYTE m_terrain[16] = { 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 };
    CAIObjectType m_anyone { 0, 0, 0, 0, 0, 0, 0, -1 };
};

// Built on the first call and shared by the four benchmarks, which call it ahead of their timed
// loops.
CQueryScene& Scene()
{
    static CQueryScene s_scene;
    return s_scene;
}

// Stretches y by 4/3 in integers, dropping the fraction: 100 gives 133, 101 gives 134, 102 gives
// 136. A vertical gap of 336 from y = 0 therefore measures 448, just within range.
int64_t Scaled(LONG y) { return int64_t(y) * 4 / 3; }

void BM_GetNearest(benchmark::State& state)
{
    CQueryScene& scene = Scene();
    size_t i = 0;
    for (auto _ : state) {
        const LONG id = scene.m_aIds[i++ % scene.m_aIds.size()];
        benchmark::DoNotOptimize(scene.m_area.GetNearest(id, scene.m_anyone, kRange, scene.m_terrain, FALSE, FALSE, FALSE, 0));
    }
}
BENCHMARK(BM_GetNearest);

// The nearest other point within range by a scan of every position.
void BM_GetNearestLinearScan(benchmark::State& state)
{
    CQueryScene& scene = Scene();
    const std::vector<CPoint>& a = scene.m_aPoints;
    size_t i = 0;
    for (auto _ : state) {
        const size_t start = i++ % a.size();
        // One above the squared range, so the strict comparison still accepts a point at exactly
        // 448. On a tie the earlier index stays, and a.size() means nothing was found.
        int64_t best = int64_t(kRange) * kRange + 1;
        size_t found = a.size();
        for (size_t j = 0; j < a.size(); j++) {
            // Without this the start point would win with distance 0.
            if (j == start) {
                continue;
            }
            const int64_t dx = a[j].x - a[start].x;
            const int64_t dy = Scaled(a[j].y) - Scaled(a[start].y);
            const int64_t d2 = dx * dx + dy * dy;
            if (d2 < best) {
                best = d2;
                found = j;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GetNearestLinearScan);

void BM_GetAllInRange(benchmark::State& state)
{
    CQueryScene& scene = Scene();
    size_t i = 0;
    CPtrList ids;
    for (auto _ : state) {
        // Emptied each round so that the results of earlier queries don't pile up.
        ids.RemoveAll();
        scene.m_area.GetAllInRange(scene.m_aPoints[i++ % scene.m_aPoints.size()], scene.m_anyone, kRange,
            scene.m_terrain, ids, FALSE, TRUE);
        benchmark::DoNotOptimize(ids.GetCount());
    }
}
BENCHMARK(BM_GetAllInRange);

// The points within range by a scan of every position.
void BM_GetAllInRangeLinearScan(benchmark::State& state)
{
    CQueryScene& scene = Scene();
    const std::vector<CPoint>& a = scene.m_aPoints;
    std::vector<LONG> found;
    size_t i = 0;
    for (auto _ : state) {
        const CPoint centre = a[i++ % a.size()];
        found.clear();
        for (size_t j = 0; j < a.size(); j++) {
            const int64_t dx = a[j].x - centre.x;
            const int64_t dy = Scaled(a[j].y) - Scaled(centre.y);
            // The limit is inclusive, and the centre's own point is counted too, at distance 0.
            if (dx * dx + dy * dy <= int64_t(kRange) * kRange) {
                found.push_back(scene.m_aIds[j]);
            }
        }
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_GetAllInRangeLinearScan);

// The names are plain strings, so renaming a benchmark function means changing them here as well.
const CBenchRatio s_nearest("BM_GetNearest", "BM_GetNearestLinearScan");
const CBenchRatio s_allInRange("BM_GetAllInRange", "BM_GetAllInRangeLinearScan");

} // namespace
