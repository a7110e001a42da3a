// The 3D fireball's ring, beside a reference in the same run.
//
//   BM_Fireball3dTick            a radius-300 fireball of type 4 at density 250 (spacing 32 px,
//                                speed 10) ticked to its end (CGameFireball3d::AIUpdate: every
//                                flame point stepped, its search-map cell priced twice, the coarse
//                                grid counted, its lead and trailing flames made as moving
//                                animations)
//   BM_Fireball3dPlain           the reference: the same fixed-point steps, search-map prices and
//                                grid counts in one plain loop over arrays of the same points,
//                                making the same flames (CGameMovingAnimation::Make with the same
//                                values)
//   BM_Fireball3dStepsLowerBound the steps, prices and grid counts alone, the flames only counted:
//                                a bound (the flames are most of the work)
//
// The scene is the creature test bed's area (640 x 512, terrain code 1 everywhere); the fireball
// bursts in its middle. Each run of the first two builds a fresh fireball (or starts from the
// same points) outside the timing and takes the flames out of the area afterwards, also outside
// the timing. The object table hands out at most 32,767 ids between two cleans and every run
// makes some 230 flames, so those two run a fixed number of times (three repetitions fit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "CGameArea.h"
#include "CGameFireball3d.h"
#include "CGameMovingAnimation.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"

namespace {

constexpr SHORT BENCH_FIREBALL_RADIUS = 300;
constexpr BYTE BENCH_FIREBALL_SPEED = 10;
constexpr BYTE BENCH_FIREBALL_TYPE = 4;
constexpr WORD BENCH_FIREBALL_DENSITY = 250;
const CPoint BENCH_FIREBALL_CENTRE(320, 256);
constexpr int BENCH_FIREBALL_RUNS = 20;

class CFireballBench {
public:
    CFireballBench()
    {
        m_bed.Build();
        m_bed.Game().m_cOptions.m_nAreaEffectsDensity = BENCH_FIREBALL_DENSITY;
    }

    // A new fireball in the middle of the area (none when it could not be made).
    CGameFireball3d* Burst()
    {
        const BYTE colours[7] = { 3, 3, 3, 3, 3, 3, 3 };
        new CGameFireball3d(BENCH_FIREBALL_TYPE, colours, &m_bed.Area(), BENCH_FIREBALL_CENTRE,
            BENCH_FIREBALL_RADIUS, BENCH_FIREBALL_SPEED, 1, 40, 0, 90, BENCH_FIREBALL_CENTRE);
        CGameFireball3d* p = nullptr;
        Each([&p](CGameObject* pObject) {
            if (auto* pFireball = dynamic_cast<CGameFireball3d*>(pObject)) {
                p = pFireball;
            }
        });
        return p;
    }
    BOOL Alive(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return TRUE;
    }
    // Takes every flame and fireball out of the area; the number of flames.
    int Clear()
    {
        std::vector<CGameObject*> a;
        Each([&a](CGameObject* p) {
            if (dynamic_cast<CGameMovingAnimation*>(p) != nullptr
                || dynamic_cast<CGameFireball3d*>(p) != nullptr) {
                a.push_back(p);
            }
        });
        for (CGameObject* p : a) {
            p->RemoveFromArea();
        }
        m_bed.Area().UpdateVertLists();
        return static_cast<int>(a.size());
    }
    CGameArea& Area() { return m_bed.Area(); }

private:
    template <class F> void Each(F f)
    {
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortAdd }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* p = nullptr;
                if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1)
                    == CGameObjectArray::SUCCESS) {
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                    f(p);
                }
            }
        }
    }

    CreatureTestBed m_bed;
};

std::unique_ptr<CFireballBench> g_pFireballBench;

CFireballBench& Bench()
{
    if (g_pFireballBench == nullptr) {
        g_pFireballBench = std::make_unique<CFireballBench>();
    }
    return *g_pFireballBench;
}

void BM_Fireball3dTick(benchmark::State& state)
{
    CFireballBench& bench = Bench();
    int nFlames = 0;
    int nTicks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Clear();
        CGameFireball3d* p = bench.Burst();
        if (p == nullptr) {
            state.SkipWithError("no fireball");
            return;
        }
        const LONG id = p->m_id;
        nTicks = 0;
        state.ResumeTiming();
        do {
            p->AIUpdate();
            nTicks++;
        } while (bench.Alive(id));
        state.PauseTiming();
        nFlames = bench.Clear();
        state.ResumeTiming();
    }
    state.counters["ticks"] = nTicks;
    state.counters["flames"] = nFlames;
}

// The ring of the same fireball as plain arrays: the points laid out by the fireball itself (its
// own layout is not timed on either side), then stepped to the end as the tick steps them; with
// bFlames the flames are made, else counted.
void Fireball3dPlain(benchmark::State& state, bool bFlames)
{
    CFireballBench& bench = Bench();
    bench.Clear();
    CGameFireball3d* p = bench.Burst();
    if (p == nullptr) {
        state.SkipWithError("no fireball");
        return;
    }
    const LONG N4 = 4 * (p->m_nOctant1 + p->m_nOctant2);
    const std::vector<LONG> aStart(p->m_pPoints, p->m_pPoints + 4 * N4);
    const std::vector<BYTE> aStartStates(p->m_pPointStates, p->m_pPointStates + N4);
    const LONG n = p->m_nGridHalfWidth;
    const LONG step = p->m_nStep;
    const LONG nTicksStart = p->m_nTicksLeft;
    BYTE spawn[16];
    BYTE wave[16];
    std::memcpy(spawn, p->m_spawnTerrainTable, 16);
    std::memcpy(wave, p->m_waveTerrainTable, 16);
    const WORD nLead = p->m_nAnimIdLead;
    const WORD nTrail = p->m_nAnimIdTrail;
    const LONG nDuration = p->m_nFlameDuration;
    const BYTE nWallMode = p->m_bStopAtWalls;
    const BYTE bBrightest = static_cast<BYTE>(p->m_bBrightest);
    const BYTE bBlend2000 = static_cast<BYTE>(p->m_bBlend2000);
    BYTE colours[7];
    std::memcpy(colours, p->m_colorRanges, sizeof(colours));
    bench.Clear();
    CGameArea* pArea = &bench.Area();
    const CString sNoSound;
    auto flame = [&](WORD id, LONG wx, LONG wy, LONG vx, LONG vy, LONG life) {
        if (bFlames) {
            CGameMovingAnimation::Make(id, colours, sNoSound, pArea, CPoint(wx, wy), 0, CPoint(vx, vy),
                static_cast<WORD>(life), 0, nWallMode, FALSE, bBrightest, bBlend2000);
        }
    };
    const CSearchBitmap& search = bench.Area().m_search;
    const LONG cx = BENCH_FIREBALL_CENTRE.x;
    const LONG cy = BENCH_FIREBALL_CENTRE.y;
    const size_t nGrid = static_cast<size_t>((2 * n + 1) * (2 * n + 1));
    std::vector<BYTE> grid(nGrid);
    std::vector<LONG> pts(aStart.size());
    std::vector<BYTE> states(aStartStates.size());
    auto cost = [&search](LONG ax, LONG ay, const BYTE* table) -> BYTE {
        if (ax < 0 || ay < 0) {
            return 255;
        }
        SHORT nCode = 0;
        return search.GetCost(CPoint(ax / 16, ay / 12), table, nCode, FALSE);
    };
    int nFlames = 0;
    int nTicks = 0;
    for (auto _ : state) {
        if (bFlames) {
            state.PauseTiming();
            bench.Clear();
            state.ResumeTiming();
        }
        std::copy(aStart.begin(), aStart.end(), pts.begin());
        std::copy(aStartStates.begin(), aStartStates.end(), states.begin());
        nFlames = 0;
        nTicks = 0;
        LONG T = nTicksStart;
        for (;;) {
            nTicks++;
            if (--T == 0) {
                break;
            }
            std::fill(grid.begin(), grid.end(), 0);
            bool bAllDone = true;
            for (LONG i = 0; i < N4; i++) {
                if (states[static_cast<size_t>(i)] == 2) {
                    continue;
                }
                LONG* q = &pts[static_cast<size_t>(4 * i)];
                q[1] += q[3];
                q[0] += q[2];
                const LONG yArea = static_cast<LONG>(3LL * q[0] / 4);
                const LONG ax = cx + (q[1] >> 10);
                const LONG ay = cy + (yArea >> 10);
                if (cost(ax, ay, wave) == 255) {
                    states[static_cast<size_t>(i)] = 2;
                    continue;
                }
                const LONG g = (((q[0] / step) >> 10) + n) * (2 * n + 1) + ((q[1] / step) >> 10) + n;
                BYTE& c = grid[static_cast<size_t>(g)];
                const LONG wx = cx * 1024 + q[1];
                const LONG wy = cy * 1024 + yArea;
                if (c == 0 && cost(ax, ay, spawn) < 255 && i % T == T / 2) {
                    flame(nTrail, wx, wy, 0, 0, nDuration + 2 * T);
                    nFlames++;
                }
                const BYTE was = c;
                c = static_cast<BYTE>(c < 255 ? c + 1 : 255);
                if (states[static_cast<size_t>(i)] == 0) {
                    if (was == 0) {
                        flame(nLead, wx, wy, q[3], static_cast<LONG>(3LL * q[2] / 4), T);
                        states[static_cast<size_t>(i)] = 1;
                        nFlames++;
                    } else {
                        bAllDone = false;
                    }
                }
            }
            if (bAllDone) {
                break;
            }
        }
        benchmark::DoNotOptimize(pts.data());
        benchmark::DoNotOptimize(nFlames);
        benchmark::ClobberMemory();
    }
    bench.Clear();
    state.counters["ticks"] = nTicks;
    state.counters["flames"] = nFlames;
}

void BM_Fireball3dPlain(benchmark::State& state)
{
    Fireball3dPlain(state, true);
}
void BM_Fireball3dStepsLowerBound(benchmark::State& state)
{
    Fireball3dPlain(state, false);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("BM_Fireball3dPlain", BM_Fireball3dPlain)->Iterations(BENCH_FIREBALL_RUNS);
    benchmark::RegisterBenchmark("BM_Fireball3dTick", BM_Fireball3dTick)->Iterations(BENCH_FIREBALL_RUNS);
    benchmark::RegisterBenchmark("BM_Fireball3dStepsLowerBound", BM_Fireball3dStepsLowerBound);
    const std::string sRuns = "/iterations:" + std::to_string(BENCH_FIREBALL_RUNS);
    const std::vector<std::pair<std::string, std::string>> aRatios = {
        { "BM_Fireball3dTick" + sRuns, "BM_Fireball3dPlain" + sRuns },
        { "BM_Fireball3dTick" + sRuns, "BM_Fireball3dStepsLowerBound" },
    };
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_pFireballBench.reset();
    return nResult;
}
