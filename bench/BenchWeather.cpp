// The weather's storms, each beside a reference in the same run:
//
//   BM_StormUpdate        one tick of a rain storm of 250 drops (CRainStorm::AIUpdate: the storm's
//                         lock, the view, each drop's wrap test, sideways push and fall, the
//                         landed drops put back above the view)
//   BM_PlainDropUpdate    the same particle arithmetic on 250 plain structures in one loop: the
//                         push, the fall with gravity, the rest on the ground and the reseed
//   BM_StormRender        the 250 drops drawn (CRainStorm::Render: the storm's lock, BKLock of the
//                         viewport, each drop as a line, BKUnlock)
//   BM_StraightParticles  250 CVidMode::BKRenderParticle calls of the same drops, with the same
//                         clip and colour, under one BKLock
//
// The scene is the world fixture's Area A, shown in the world screen on the memory display at
// 16 bits (5-6-5), with the party in it, the clock running and weather allowed; the storm is built
// over the viewport (512 x 384) at full density. The drops of each run start from the same seed.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CGameArea.h"
#include "CGameTestTessel.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CRainStorm.h"
#include "CScreenWorld.h"
#include "CTimerWorld.h"
#include "CVidMode.h"
#include "CWeather.h"
#include "CWorldFixture.h"
#include "RecordSetBuilder.h"

namespace {

// The world screen on the world fixture with Area A visible and the master area.
class CWeatherBed {
public:
    CWeatherBed()
    {
        RecordSetBuilder& set = m_fx.Session().Set();
        set.Record("GUIW08", "CHU", CWorldFixture::WorldLayout(TRUE));
        COmnGame& game = m_fx.Build();
        // The layout the world screen needs in place of the fixture's (same name, so the
        // resource manager already knows it).
        set.Record("GUIW", "CHU", CWorldFixture::WorldLayout(TRUE));
        m_fx.FixClock(100000);
        m_fx.HookSleeps(TRUE);
        m_bReady = m_fx.StartDisplay(EVidFormat::RGB565);
        if (!m_bReady) {
            return;
        }
        game.InitGame();
        m_pArea = m_fx.Session().Area().Load();
        if (m_pArea == nullptr) {
            m_bReady = FALSE;
            return;
        }
        game.SetVisibleArea(m_pArea->m_nAreaId);
        game.m_pGameAreaMaster = m_pArea;
        m_fx.App().ReadIniFonts();
        m_pCursor = std::make_unique<COmnCursor>();
        m_fx.App().m_pObjectCursor = m_pCursor.get();
        m_pCursor->LoadCursors();
        m_fx.SelectWorldScreen();
        game.m_worldTime.StartTime();
        m_pArea->m_header.m_areaType |= CWeather::AREA_HAS_WEATHER;
        game.GetOptions().m_bWeatherEnabled = 1;
        m_pArea->m_cOmnara.SetViewPort(CRect(64, 6, 576, 390));
        m_pArea->m_cOmnara.SetViewPosition(256, 192, TRUE);
        for (int n = 0; n < 4; n++) {
            World().AsynchronousUpdate(TRUE);
            World().TimerSynchronousUpdate();
        }
    }

    ~CWeatherBed()
    {
        World().m_weather.StopWeather(nullptr, 0);
        m_fx.HookSleeps(FALSE);
        m_fx.StopDisplay();
        m_fx.App().m_pObjectCursor = nullptr;
        m_pCursor.reset();
    }

    BOOL Ready() const { return m_bReady; }
    CScreenWorld& World() { return m_fx.Session().World(); }
    CGameArea& Area() { return *m_pArea; }
    CVidMode* Mode() { return m_fx.Mode(); }

    // The rain storm over the viewport, 250 drops drawn, from seed 90.
    CRainStorm& Storm()
    {
        CRainStorm& storm = World().m_weather.m_cRainStorm;
        COmnara& view = m_pArea->m_cOmnara;
        srand(90);
        storm.Create(view.nCurrentX, view.nCurrentY, CRect(view.rViewPort));
        storm.SetDensity(CRainStorm::MAX_DENSITY);
        return storm;
    }

private:
    CWorldFixture m_fx { CWorldFixture::AREA_A };
    std::unique_ptr<COmnCursor> m_pCursor;
    CGameArea* m_pArea = nullptr;
    BOOL m_bReady = FALSE;
};

std::unique_ptr<CWeatherBed> g_pBed;

// The bed, made on first use; null (the benchmark stopped with an error) when its display did
// not start.
CWeatherBed* Bed(benchmark::State& state)
{
    if (g_pBed == nullptr) {
        g_pBed = std::make_unique<CWeatherBed>();
    }
    if (!g_pBed->Ready()) {
        state.SkipWithError("the display did not start");
        return nullptr;
    }
    return g_pBed.get();
}

// The bed's storm after a few ticks, so that the drops have trails of their own.
CRainStorm& WarmStorm(CWeatherBed& bed)
{
    CRainStorm& storm = bed.Storm();
    for (int n = 0; n < 5; n++) {
        storm.AIUpdate();
    }
    return storm;
}

void BM_StormUpdate(benchmark::State& state)
{
    CWeatherBed* pBed = Bed(state);
    if (pBed == nullptr) {
        return;
    }
    CRainStorm& storm = pBed->Storm();
    for (auto _ : state) {
        storm.AIUpdate();
    }
    storm.Destroy();
}

// A drop as plain numbers: position and height, velocity, age and rest, in 1/1024 pixel.
struct SPlainDrop {
    int64_t x, y, z, vx, vy, vz;
    int nAge, nRest;
};

void BM_PlainDropUpdate(benchmark::State& state)
{
    CWeatherBed* pBed = Bed(state);
    if (pBed == nullptr) {
        return;
    }
    // The same starting drops as the storm's.
    CRainStorm& storm = pBed->Storm();
    std::vector<SPlainDrop> aDrops;
    storm.ForEach([&](CRainDrop& d) {
        aDrops.push_back({ d.m_nX, d.m_nY, d.m_nZ, d.m_nVX, d.m_nVY, d.m_nVZ, d.m_nAge, d.m_nTrailLength });
    });
    storm.Destroy();
    const CRect rView(pBed->Area().m_cOmnara.rViewPort);
    const int64_t nGravity = 1024;
    const int64_t nWidth = rView.Width();
    const int64_t nHeight = static_cast<int64_t>(rView.Height()) * 4 / 3;
    for (auto _ : state) {
        for (SPlainDrop& d : aDrops) {
            if (d.vx < CRainDrop::MAX_SIDEWAYS) {
                d.vx += CRainDrop::ACCELERATION;
            }
            const int64_t vz = d.vz - nGravity;
            const int64_t z = d.z + vz;
            d.z = z > 0 ? z : 0;
            if (d.z > 0) {
                d.nAge++;
                d.x += d.vx;
                d.y += d.vy;
                d.vz = vz;
            } else if (d.nRest > 0) {
                d.nRest--;
            } else {
                const int64_t p = rand();
                const int64_t q = rand();
                d = { (q % nWidth) * 1024, (100 + p % nHeight) * 1024, 100 * 1024, 0, 0, 0, 0,
                    CRainDrop::BOUNCES };
            }
        }
        benchmark::DoNotOptimize(aDrops.data());
        benchmark::ClobberMemory();
    }
}

void BM_StormRender(benchmark::State& state)
{
    CWeatherBed* pBed = Bed(state);
    if (pBed == nullptr) {
        return;
    }
    CRainStorm& storm = WarmStorm(*pBed);
    COmnara& view = pBed->Area().m_cOmnara;
    const CRect rLock(view.rViewPort);
    const CRect rArea(
        view.nCurrentX, view.nCurrentY, view.nCurrentX + rLock.Width(), view.nCurrentY + rLock.Height());
    for (auto _ : state) {
        storm.Render(pBed->Mode(), rLock, rArea, RGB(90, 90, 100));
    }
    storm.Destroy();
}

void BM_StraightParticles(benchmark::State& state)
{
    CWeatherBed* pBed = Bed(state);
    if (pBed == nullptr) {
        return;
    }
    CRainStorm& storm = WarmStorm(*pBed);
    std::vector<CRainDrop> aDrops;
    storm.ForEach([&](CRainDrop& d) {
        aDrops.push_back(d);
        aDrops.back().m_rgbColor = RGB(90, 90, 100);
    });
    storm.Destroy();
    COmnara& view = pBed->Area().m_cOmnara;
    const CRect rLock(view.rViewPort);
    const CRect rArea(
        view.nCurrentX, view.nCurrentY, view.nCurrentX + rLock.Width(), view.nCurrentY + rLock.Height());
    CVidMode* pMode = pBed->Mode();
    for (auto _ : state) {
        if (!pMode->BKLock(rLock)) {
            state.SkipWithError("the back surface did not lock");
            break;
        }
        for (CRainDrop& d : aDrops) {
            benchmark::DoNotOptimize(pMode->BKRenderParticle(&d, rArea, CPARTICLE_DRAW_LINES, 5));
        }
        pMode->BKUnlock();
    }
}

BENCHMARK(BM_StormUpdate);
BENCHMARK(BM_PlainDropUpdate);
BENCHMARK(BM_StormRender);
BENCHMARK(BM_StraightParticles);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int nExit = RunBenchmarksWithRatios(argc, argv,
        { { "BM_StormUpdate", "BM_PlainDropUpdate" }, { "BM_StormRender", "BM_StraightParticles" } });
    g_pBed.reset();
    return nExit;
}
