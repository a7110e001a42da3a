// Projectiles and sparks in a frame, each beside a reference in the same run.
//
//   BM_ProjectileFrame/50        50 BAM projectiles in flight, each ticked (AIUpdate: a step toward
//                                its target) and drawn (Render: the FX surface prepared from the
//                                back surface, the frame, the walls in front, copied back)
//   BM_CellDraw/50               the reference: the same 50 cells (CVidCell of the projectiles'
//                                BAM) drawn at the same places through the viewport's FX steps as
//                                any area object draws its figure (FX surface from the back
//                                surface, the frame, the walls, copied back), with the projectiles'
//                                flags
//   BM_SparkExplosionRender/42   a 42-spark explosion drawn (CParticleEffect::Render: the FX box
//                                cleared, every spark as a pixel, the walls, copied back with the
//                                colour key)
//   BM_SparkExplosionPlain/42    the reference: the same drawing written plainly for this box (16
//                                bits, cleared, not mirrored): the FX box filled with the key in
//                                one fill, each spark plotted as the tests' drawing plots it, the
//                                box copied back row by row with the colour key (checked once
//                                against the tests' per-pixel drawing)
//
// The scene is the creature test bed's area (640 x 512) on the memory surfaces at 16 bits, the
// projectiles' BAM the world fixture's sprite (one frame of 40 x 56). The projectiles fly slowly
// toward points 300 pixels away; the set is fired anew (outside the timing) before any arrives.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchProjectileFlight.h"
#include "BenchRatios.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CParticle.h"
#include "CParticleEffect.h"
#include "CProjectileBAM.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ParticleBoxReference.h"
#include "VidRef.h"

namespace {

constexpr int BENCH_PROJECTILES = 50;
// Ticks a projectile flies before the set is fired again (it arrives after some 300).
constexpr int BENCH_PROJECTILE_REFIRE = 250;
constexpr LONG BENCH_PROJECTILE_RUN = 300;
const char BENCH_PROJECTILE_BAM[] = "ZZPRJBAM";

// The object the projectiles are fired from.
class BenchLauncher : public CGameAIBase {
public:
    BenchLauncher() { m_objectType = CGameObject::TYPE_DOOR; }
};

// The bed with the projectiles' BAM and the sparks' colours, the display at 16 bits, and 50
// launchers on the left of the view.
class CProjectilesBench {
public:
    CProjectilesBench()
    {
        m_bed.Set().Record(BENCH_PROJECTILE_BAM, "BAM", CWorldFixture::SpriteBam().Bam());
        std::string sTable = "2DA V1.0\nRGB(0,0,0)\n A B C D E\n";
        for (int r = 0; r < 12; r++) {
            sTable += "R" + std::to_string(r)
                + " RGB(250,200,40) RGB(240,120,20) RGB(200,80,10) RGB(150,40,0) RGB(90,20,0)\n";
        }
        m_bed.Set().Record("SPRKLCLR", "2DA", std::vector<BYTE>(sTable.begin(), sTable.end()));
        m_bed.Build();
        m_bDisplay = m_bed.StartDisplay(EVidFormat::RGB565);
        if (!m_bDisplay) {
            return;
        }
        // The view at the area's corner, as a frame leaves it.
        m_bed.Frame();
        for (int n = 0; n < BENCH_PROJECTILES; n++) {
            auto* pLauncher = new BenchLauncher();
            LONG id = CGameObjectArray::INVALID_INDEX;
            if (m_bed.Game().m_cObjectArray.Add(&id, pLauncher, -1) != CGameObjectArray::SUCCESS) {
                delete pLauncher;
                return;
            }
            const CPoint pt(40 + (n % 10) * 28, 60 + (n / 10) * 80);
            pLauncher->AddToArea(&m_bed.Area(), pt, 0, CGameObject::LIST_FRONT);
            m_aLaunchers.push_back(id);
            m_aPlaces.push_back(pt);
        }
        m_cell.SetResRef(CResRef(BENCH_PROJECTILE_BAM), FALSE);
    }
    ~CProjectilesBench()
    {
        Clear();
        m_bed.StopDisplay();
    }

    BOOL Ready() const { return m_bDisplay && m_aLaunchers.size() == static_cast<size_t>(BENCH_PROJECTILES); }
    CreatureTestBed& Bed() { return m_bed; }
    CVidCell& Cell() { return m_cell; }
    const std::vector<CPoint>& Places() const { return m_aPlaces; }
    std::vector<CProjectileBAM*>& Projectiles() { return m_aProjectiles; }

    // Removes the projectiles in flight and fires a new set, one from each launcher toward a
    // point BENCH_PROJECTILE_RUN pixels to its right, at speed 1.
    void Fire()
    {
        Clear();
        std::vector<BYTE> a = BenchProjectileFlight::Record(BENCH_PROJECTILE_BAM);
        for (size_t n = 0; n < m_aLaunchers.size(); n++) {
            auto* p = new CProjectileBAM(a.data());
            p->Fire(&m_bed.Area(), m_aLaunchers[n], CGameObjectArray::INVALID_INDEX,
                m_aPlaces[n].x + BENCH_PROJECTILE_RUN, m_aPlaces[n].y, 0, 0);
            m_aProjectiles.push_back(p);
        }
    }

private:
    void Clear() { BenchProjectileFlight::Clear(m_bed, m_aProjectiles); }

    CreatureTestBed m_bed;
    BOOL m_bDisplay = FALSE;
    std::vector<LONG> m_aLaunchers;
    std::vector<CPoint> m_aPlaces;
    std::vector<CProjectileBAM*> m_aProjectiles;
    CVidCell m_cell;
};

std::unique_ptr<CProjectilesBench> g_pProjectilesBench;

CProjectilesBench* Bench(benchmark::State& state)
{
    if (!g_pProjectilesBench) {
        g_pProjectilesBench = std::make_unique<CProjectilesBench>();
    }
    if (!g_pProjectilesBench->Ready()) {
        state.SkipWithError("the scene was not made");
        return nullptr;
    }
    return g_pProjectilesBench.get();
}

void BM_ProjectileFrame(benchmark::State& state)
{
    CProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameArea& area = pBench->Bed().Area();
    CVidMode* pMode = pBench->Bed().Mode();
    pBench->Fire();
    for (CProjectileBAM* p : pBench->Projectiles()) {
        if (!p->m_bVisible) {
            state.SkipWithError("a projectile is not seen");
            return;
        }
        // Each must really draw.
        pBench->Bed().World().FillBackSurface(3);
        const VidRef::Image before = pBench->Bed().BackSurface();
        p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        if (pBench->Bed().BackSurface().aBytes == before.aBytes) {
            state.SkipWithError("a projectile drew nothing");
            return;
        }
    }
    int nTicks = 0;
    for (auto _ : state) {
        if (++nTicks == BENCH_PROJECTILE_REFIRE) {
            state.PauseTiming();
            pBench->Fire();
            nTicks = 0;
            state.ResumeTiming();
        }
        for (CProjectileBAM* p : pBench->Projectiles()) {
            p->AIUpdate();
            p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        }
    }
}

// One cell drawn as an area object draws its figure: the FX surface prepared from the back
// surface under the frame, the frame rendered with its centre at the area point, the walls in front
// stamped out, copied back with the colour key (the frame's size and centre given).
BOOL BenchDrawCell(
    COmnara& view, CVidCell& cell, const CPoint& pt, const CSize& size, const CPoint& centre, DWORD dwFlags)
{
    RECT rFx = { 0, 0, size.cx, size.cy };
    const RECT rArea
        = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + size.cx, pt.y - centre.y + size.cy };
    if (!view.FXPrep(&rFx, CVIDCELL_FXPREP_COPYFROMBACK, CVIDOMN_SURFACE_BACK, &pt, &centre)
        || !view.FXLock(&rFx, dwFlags)) {
        return FALSE;
    }
    const BOOL bRendered = view.FXRender(&cell, centre.x, centre.y, dwFlags, 0);
    view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rArea, 0, dwFlags);
    view.FXUnlock(dwFlags, nullptr, &centre);
    return bRendered && view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pt.x, pt.y, centre.x, centre.y, dwFlags);
}

void BM_CellDraw(benchmark::State& state)
{
    CProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    COmnara& view = pBench->Bed().Area().m_cOmnara;
    CVidCell& cell = pBench->Cell();
    const BamFrameSpec frame = CWorldFixture::SpriteBam().Frames()[0];
    const CSize size(frame.nWidth, frame.nHeight);
    const CPoint centre(frame.nCentreX, frame.nCentreY);
    const DWORD dwFlags = CProjectileBAM::RENDER_DEFAULT | CProjectileBAM::RENDER_COPYFROMBACK;
    for (const CPoint& pt : pBench->Places()) {
        if (!BenchDrawCell(view, cell, pt, size, centre, dwFlags)) {
            state.SkipWithError("the cell was not drawn");
            return;
        }
    }
    for (auto _ : state) {
        for (const CPoint& pt : pBench->Places()) {
            BenchDrawCell(view, cell, pt, size, centre, dwFlags);
        }
    }
}

// ---- the sparks ----

const CPoint BENCH_SPARKS_AT(320, 260);
constexpr LONG BENCH_SPARKS_HEIGHT = 30;
// Ticks after the explosion, so that the fans have spread.
constexpr int BENCH_SPARKS_SPREAD = 12;

// The explosion in the area, spread by a few ticks; NULL when it was not made.
CParticleEffect* BenchExplosion(CProjectilesBench& bench)
{
    static CParticleEffect* s_pEffect = nullptr;
    if (s_pEffect == nullptr) {
        srand(17);
        auto* p = new CParticleEffect(1, CParticleEffect::TYPE_EXPLOSION, 25);
        p->SetExplosionTarget(CPoint(BENCH_SPARKS_AT.x + 100, BENCH_SPARKS_AT.y + 40));
        p->AddToArea(&bench.Bed().Area(), BENCH_SPARKS_AT, BENCH_SPARKS_HEIGHT, CGameObject::LIST_FRONT);
        for (int n = 0; n < BENCH_SPARKS_SPREAD; n++) {
            p->AIUpdate();
        }
        s_pEffect = p;
    }
    return s_pEffect->m_particleList.GetCount() == 42 ? s_pEffect : nullptr;
}

void BM_SparkExplosionRender(benchmark::State& state)
{
    CProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CParticleEffect* pEffect = BenchExplosion(*pBench);
    if (pEffect == nullptr) {
        state.SkipWithError("the explosion was not made");
        return;
    }
    CGameArea& area = pBench->Bed().Area();
    CVidMode* pMode = pBench->Bed().Mode();
    pBench->Bed().World().FillBackSurface(3);
    const VidRef::Image before = pBench->Bed().BackSurface();
    pEffect->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
    if (pBench->Bed().BackSurface().aBytes == before.aBytes) {
        state.SkipWithError("the explosion drew nothing");
        return;
    }
    for (auto _ : state) {
        pEffect->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
    }
}

void BM_SparkExplosionPlain(benchmark::State& state)
{
    CProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CParticleEffect* pEffect = BenchExplosion(*pBench);
    if (pEffect == nullptr) {
        state.SkipWithError("the explosion was not made");
        return;
    }
    // The same box, place and sparks as the engine's drawing, in screen coordinates.
    const ParticleBoxReference ref = ParticleBoxReference::SparkEffect(
        *pEffect, pBench->Bed().Area().m_cOmnara, pBench->Bed().Mode(), EVidFormat::RGB565);
    VidRef::Image back = pBench->Bed().BackSurface();
    VidRef::Image fx = ref.NewFx();
    if (ref.dwFlags != 0x101 || back.nBpp != 2 || ref.rFx.left != 0 || ref.rFx.top != 0) {
        state.SkipWithError("the box is not the cleared, unmirrored 16-bit box this drawing is for");
        return;
    }
    // Its result is checked against the per-pixel drawing's once, outside the timing.
    const VidRef::Image expected = ref.Draw(back);
    const uint16_t nKey = static_cast<uint16_t>(ref.d.Key());
    const int nWidth = ref.rFx.Width();
    const int nHeight = ref.rFx.Height();
    // The copy back's rectangle, clipped as the FX copy clips it (no mirroring).
    VidRef::Rect r = ref.rFx;
    int X = ref.ptDest.x;
    int Y = ref.ptDest.y;
    if (Y < ref.rClip.top) {
        r.top += ref.rClip.top - Y;
        Y = ref.rClip.top;
    }
    if (Y + r.Height() - 1 >= ref.rClip.bottom) {
        r.bottom = r.top + ref.rClip.bottom - Y;
    }
    if (X < ref.rClip.left) {
        r.left += ref.rClip.left - X;
        X = ref.rClip.left;
    }
    if (X + r.Width() - 1 >= ref.rClip.right) {
        r.right = r.left + ref.rClip.right - X;
    }
    // Rows also kept inside both images.
    r.right = std::min(r.right, std::min(nWidth, r.left + back.nWidth - X));
    r.bottom = std::min(r.bottom, std::min(nHeight, r.top + back.nHeight - Y));
    auto* pFx = reinterpret_cast<uint16_t*>(fx.aBytes.data());
    auto* pBack = reinterpret_cast<uint16_t*>(back.aBytes.data());
    auto draw = [&]() {
        // The box cleared to the key in one fill, the sparks plotted, the box copied back row by
        // row, key pixels passed over.
        std::fill(pFx, pFx + static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight), nKey);
        for (const ParticleBoxReference::Spark& spark : ref.aSparks) {
            VidRef::RenderParticle(fx, ref.d, spark.particle, ref.rFx, spark.nDrawType, spark.nSize);
        }
        for (int y = r.top; y < r.bottom; y++) {
            if (Y + y - r.top < 0) {
                continue;
            }
            const uint16_t* pSource = pFx + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
            uint16_t* pDest = pBack + static_cast<size_t>(Y + y - r.top) * static_cast<size_t>(back.nWidth)
                + (X - r.left);
            for (int x = std::max(r.left, r.left - X); x < r.right; x++) {
                const uint16_t v = pSource[x];
                pDest[x] = v != nKey ? v : pDest[x];
            }
        }
    };
    draw();
    if (back.aBytes != expected.aBytes) {
        state.SkipWithError("the row drawing differs from the per-pixel drawing");
        return;
    }
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(back.aBytes.data());
        benchmark::ClobberMemory();
    }
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    benchmark::RegisterBenchmark("BM_CellDraw/50", BM_CellDraw);
    benchmark::RegisterBenchmark("BM_ProjectileFrame/50", BM_ProjectileFrame);
    ratios.emplace_back("BM_ProjectileFrame/50", "BM_CellDraw/50");
    benchmark::RegisterBenchmark("BM_SparkExplosionPlain/42", BM_SparkExplosionPlain);
    benchmark::RegisterBenchmark("BM_SparkExplosionRender/42", BM_SparkExplosionRender);
    ratios.emplace_back("BM_SparkExplosionRender/42", "BM_SparkExplosionPlain/42");
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, aRatios);
    g_pProjectilesBench.reset();
    return nResult;
}
