// Visual effects of the effect benchmarks (BenchEffects.cpp registers them):
//
//   BM_VisualEffects/50x3/100       50 visual effects of the VEF "ZZBVEF" (three cell components of
//                                   a looping VVC, at updates 0, 1 and 2) created in the bed's area, then
//                                   updated 100 times (AIUpdate: the target step, the move, each cell taken
//                                   through the object table, turned, placed and updated, the components
//                                   walked), then destroyed outside the timing
//   BM_VisualEffectsPlain/50x3/100  the reference: the same 50 x 3 cells made from the same VVC
//                                   when their components are due, walked from a
//                                   std::vector of component records and updated from a
//                                   std::vector of cell pointers with the same calls (turned,
//                                   placed, updated), 100 times; also destroyed outside the timing
//
// The cells loop, so that all 150 live through the 100 updates in both runs. Each entry runs 20
// times: every run puts its objects into the bed's object table afresh, and the table's check ids
// would run out over an open-ended count of runs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchVisualEffects.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CResVEF.h"
#include "CResVVC.h"
#include "CVEFVidCell.h"
#include "CVefWriter.h"
#include "CVisualEffect.h"
#include "CVvcWriter.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"

namespace {

constexpr int BENCH_VISUALS = 50;
constexpr int BENCH_VISUAL_UPDATES = 100;
constexpr int BENCH_VISUAL_RUNS = 20;
const char BENCH_VEF[] = "ZZBVEF";
const char BENCH_VVC[] = "ZZBVVC";
const char BENCH_BAM[] = "ZZBBAM";

CreatureTestBed* (*g_pfnBed)() = nullptr;

CPoint BenchPoint(int n)
{
    return CPoint(40 + (n * 37) % 560, 60 + (n * 53) % 400);
}

void DestroyVisuals(std::vector<LONG>& aIds)
{
    COmnGame& game = g_pfnBed()->Game();
    for (LONG id : aIds) {
        CGameObject* p = nullptr;
        if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, 0)
            == CGameObjectArray::SUCCESS) {
            game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
            static_cast<CVisualEffect*>(p)->Destroy();
        }
    }
    aIds.clear();
}

void BM_VisualEffects(benchmark::State& state)
{
    CreatureTestBed& bed = *g_pfnBed();
    CGameObjectArray& table = bed.Game().m_cObjectArray;
    std::vector<LONG> aIds;
    size_t nCells = 0;
    for (auto _ : state) {
        for (int n = 0; n < BENCH_VISUALS; n++) {
            aIds.push_back(CVisualEffect::CreateVisualEffect(CString(BENCH_VEF), &bed.Area(), BenchPoint(n),
                CGameObjectArray::INVALID_INDEX, CPoint(-1, -1), 0, FALSE, -1));
        }
        for (int u = 0; u < BENCH_VISUAL_UPDATES; u++) {
            for (LONG id : aIds) {
                // The area's update holds each object exclusively.
                CGameObject* p = nullptr;
                if (table.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &p, 0) == CGameObjectArray::SUCCESS) {
                    p->AIUpdate();
                    table.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, 0);
                }
            }
        }
        state.PauseTiming();
        nCells = 0;
        for (LONG id : aIds) {
            CGameObject* p = nullptr;
            if (table.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, 0) == CGameObjectArray::SUCCESS) {
                nCells += static_cast<CVisualEffect*>(p)->GetCells().size();
                table.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
            }
        }
        DestroyVisuals(aIds);
        state.ResumeTiming();
    }
    if (nCells != 3 * BENCH_VISUALS) {
        state.SkipWithError(("the effects held " + std::to_string(nCells) + " cells").c_str());
    }
}

// The plain form: the components as records in a vector, the cells as pointers in a vector.
struct SPlainVisual {
    std::vector<SVEFComponent> aPending;
    std::vector<CVEFVidCell*> aCells;
    CPoint pos;
    CPoint posPrevious;
    LONG nCount = 0;
};

void BM_VisualEffectsPlain(benchmark::State& state)
{
    CreatureTestBed& bed = *g_pfnBed();
    std::vector<SPlainVisual> aVisuals(BENCH_VISUALS);
    size_t nCells = 0;
    // The effects stand still: their target point is their position.
    for (auto _ : state) {
        for (int n = 0; n < BENCH_VISUALS; n++) {
            SPlainVisual& v = aVisuals[static_cast<size_t>(n)];
            v.pos = BenchPoint(n);
            v.posPrevious = v.pos;
            v.nCount = 0;
            v.aPending.assign(3, SVEFComponent());
            for (int c = 0; c < 3; c++) {
                v.aPending[static_cast<size_t>(c)].m_nStart = c;
                v.aPending[static_cast<size_t>(c)].m_nKind = SVEFComponent::KIND_CELL;
                v.aPending[static_cast<size_t>(c)].m_name = CResRef(BENCH_VVC);
            }
        }
        for (int u = 0; u < BENCH_VISUAL_UPDATES; u++) {
            for (SPlainVisual& v : aVisuals) {
                for (CVEFVidCell* pCell : v.aCells) {
                    pCell->UpdateOrientation(v.pos, v.posPrevious, v.pos, 0);
                    pCell->SetPosition(v.pos);
                    pCell->Update(v.nCount);
                }
                for (size_t c = 0; c < v.aPending.size();) {
                    const SVEFComponent& comp = v.aPending[c];
                    if (comp.m_nStart > v.nCount) {
                        c++;
                        continue;
                    }
                    CResHelper<CResVVC, CResVVC::RES_TYPE> vvc(comp.m_name);
                    CVEFVidCell* pCell = vvc.CreateVidCell();
                    if (pCell == nullptr) {
                        state.SkipWithError("no cell");
                        return;
                    }
                    const CPoint at(v.pos.x + pCell->m_body.m_nXOffset, v.pos.y + pCell->m_body.m_nYOffset);
                    if (pCell->AddToArea(
                            &bed.Area(), at, pCell->m_body.m_nHeight, CGameObject::LIST_FRONT, v.nCount)) {
                        v.aCells.push_back(pCell);
                    }
                    v.aPending.erase(v.aPending.begin() + static_cast<std::ptrdiff_t>(c));
                }
                v.nCount++;
                v.posPrevious = v.pos;
            }
        }
        state.PauseTiming();
        nCells = 0;
        for (SPlainVisual& v : aVisuals) {
            nCells += v.aCells.size();
            for (CVEFVidCell* pCell : v.aCells) {
                delete pCell;
            }
            v.aCells.clear();
        }
        state.ResumeTiming();
    }
    if (nCells != 3 * BENCH_VISUALS) {
        state.SkipWithError(("the plain visuals held " + std::to_string(nCells) + " cells").c_str());
    }
}

} // namespace

void AddVisualEffectRecords(CreatureTestBed& bed)
{
    // The fixture's sprite, the looping VVC that plays it, and the VEF of three of its cells.
    bed.Set().Record(BENCH_BAM, "BAM", CWorldFixture::SpriteBam().Bam());
    CVvcWriter::SVvc vvc;
    vvc.animation = BENCH_BAM;
    vvc.sequenceFlags = 0x8 | 0x1;
    vvc.xOffset = 4;
    std::vector<BYTE> a;
    std::string sError;
    CVvcWriter::Write(vvc, a, sError);
    bed.Set().Record(BENCH_VVC, "VVC", a);
    CVefWriter::SVef vef;
    for (int c = 0; c < 3; c++) {
        CVefWriter::SComponent comp;
        comp.start = c;
        comp.kind = 1;
        comp.name = BENCH_VVC;
        vef.first.push_back(comp);
    }
    CVefWriter::Write(vef, a, sError);
    bed.Set().Record(BENCH_VEF, "VEF", a);
}

void RegisterVisualEffectBenchmarks(
    std::vector<std::pair<std::string, std::string>>& ratios, CreatureTestBed* (*pfnBed)())
{
    g_pfnBed = pfnBed;
    // A fixed number of runs: each makes 150 cells and 50 effects in the object table, whose check
    // ids (one a new entry, 16 bits) the bed shares with the program's other entries.
    benchmark::RegisterBenchmark("BM_VisualEffectsPlain/50x3/100", BM_VisualEffectsPlain)
        ->Iterations(BENCH_VISUAL_RUNS)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_VisualEffects/50x3/100", BM_VisualEffects)
        ->Iterations(BENCH_VISUAL_RUNS)
        ->Unit(benchmark::kMillisecond);
    const std::string sRuns = "/iterations:" + std::to_string(BENCH_VISUAL_RUNS);
    ratios.emplace_back("BM_VisualEffects/50x3/100" + sRuns, "BM_VisualEffectsPlain/50x3/100" + sRuns);
}
