// Armed area projectiles checking their surroundings, beside a reference in the same run.
//
//   BM_AreaProjectileChecks/20     one area tick of 20 armed proximity traps (AIUpdate of each: the
//                                  check of its period, the trigger search over the area's lists)
//                                  among 40 creatures, none close enough to set one off
//   BM_AreaProjectileSearches/20   the reference: the same range searches (from each trap's place
//                                  in the front list, then the other lists) with the same filter,
//                                  radius and terrain table, called directly on the area
//
// The scene is the creature test bed's area (640 x 480) with 40 creatures on a grid and 20 traps
// between them (trigger radius 32, checked every tick).
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProjectileArea.h"
#include "CreatureTestBed.h"
#include "ProjectileTestRecords.h"

namespace {

constexpr int BENCH_TRAPS = 20;
constexpr int BENCH_CREATURES = 40;
constexpr WORD BENCH_ANIMATION = 0x7F01;

class CAreaProjectilesBench {
public:
    CAreaProjectilesBench()
    {
        m_bed.Build();
        // Creatures 60 pixels apart; traps in the middle of every other square (42 pixels from
        // the nearest creature, beyond the trigger radius of 32).
        for (int n = 0; n < BENCH_CREATURES; n++) {
            CGameSprite* p = m_bed.AddCreature(
                CreatureTestBed::Creature(BENCH_ANIMATION), CPoint(40 + (n % 8) * 60, 40 + (n / 8) * 60));
            if (p == nullptr) {
                return;
            }
        }
        ProjectileTestRecords::SAreaPart part;
        part.nPeriod = 0;
        const std::vector<BYTE> aPro = ProjectileTestRecords::Kind3(20, part);
        for (int n = 0; n < BENCH_TRAPS; n++) {
            auto* p = new CProjectileArea(aPro.data(), nullptr, CResRef("ZZBENCH"));
            p->m_sourceId = CGameObjectArray::INVALID_INDEX;
            p->m_targetId = CGameObjectArray::INVALID_INDEX;
            if (m_bed.Game().m_cObjectArray.Add(&p->m_id, p, -1) != CGameObjectArray::SUCCESS) {
                delete p;
                return;
            }
            p->AddToArea(
                &m_bed.Area(), CPoint(70 + (n % 5) * 120, 70 + (n / 5) * 60), 0, CGameObject::LIST_FRONT);
            p->OnArrival();
            m_aTraps.push_back(p);
        }
        m_bed.Area().UpdateVertLists();
    }

    BOOL Ready() const { return m_aTraps.size() == static_cast<size_t>(BENCH_TRAPS); }
    CreatureTestBed& Bed() { return m_bed; }
    const std::vector<CProjectileArea*>& Traps() const { return m_aTraps; }

private:
    CreatureTestBed m_bed;
    std::vector<CProjectileArea*> m_aTraps;
};

std::unique_ptr<CAreaProjectilesBench> g_pBench;

CAreaProjectilesBench* Bench(benchmark::State& state)
{
    if (!g_pBench) {
        g_pBench = std::make_unique<CAreaProjectilesBench>();
    }
    if (!g_pBench->Ready()) {
        state.SkipWithError("the scene was not made");
        return nullptr;
    }
    return g_pBench.get();
}

void BM_AreaProjectileChecks(benchmark::State& state)
{
    CAreaProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    for (auto _ : state) {
        for (CProjectileArea* p : pBench->Traps()) {
            p->AIUpdate();
        }
    }
    for (CProjectileArea* p : pBench->Traps()) {
        if (p->m_nTriggerCount != 1 || !p->m_bArmed) {
            state.SkipWithError("a trap went off");
            return;
        }
    }
}

void BM_AreaProjectileSearches(benchmark::State& state)
{
    CAreaProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameArea& area = pBench->Bed().Area();
    for (auto _ : state) {
        for (CProjectileArea* p : pBench->Traps()) {
            CPtrList ids;
            area.GetAllInRangeFromObject(p->m_posVertList, p->m_pos, p->m_targetFilter, p->m_nTriggerRadius,
                p->m_terrainTable, ids, TRUE, FALSE);
            area.GetAllInRangeByType(
                p->m_pos, p->m_targetFilter, p->m_nTriggerRadius, p->m_terrainTable, ids, TRUE, FALSE, FALSE);
            benchmark::DoNotOptimize(ids.GetCount());
        }
    }
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_AreaProjectileSearches/20", BM_AreaProjectileSearches);
    benchmark::RegisterBenchmark("BM_AreaProjectileChecks/20", BM_AreaProjectileChecks);
    ratios.emplace_back("BM_AreaProjectileChecks/20", "BM_AreaProjectileSearches/20");
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_pBench.reset();
    return nResult;
}
