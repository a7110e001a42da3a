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
//   BM_BoltsAndFlames/60         100 bounce bolts and 100 flame pieces ticked for 60 updates (the
//                                game time stepped once an update) among 30 creatures in the
//                                walled room: each bolt's fixed-point step, its cell change tested
//                                for a wall along the line, the wall rule, and on even game times
//                                its strike pass over the objects within its range; each flame
//                                piece's countdown and frame
//   BM_BoltsAndFlamesPlain/60    the reference: the same steps, cell tests, wall rule, range
//                                queries and countdowns in plain structs over std::vectors (the
//                                search map's costs in a vector; the objects of the area's two
//                                vertical lists, launchers included, copied once: the front ones
//                                sorted by y and walked up and down from the bolt's place, the
//                                back ones all looked at, as the strike pass's two queries do;
//                                each object in a range read for its type as a strike reads it);
//                                its final positions checked against the engine's once. What it
//                                does not model is the engine's own machinery: the object table's
//                                access to each object looked at, the queries' type filter and
//                                creature rule, the time-stop test, and the sound move (which
//                                takes the mixer's lock even for a silent sound)
//   BM_VVCCells/50               50 visual-effect cells (CVEFVidCell over the projectiles' BAM)
//                                drawn at the places of BM_CellDraw/50, its reference
//
// The scene is the creature test bed's area (640 x 512) on the memory surfaces at 16 bits, the
// projectiles' BAM the world fixture's sprite (one frame of 40 x 56). The projectiles fly slowly
// toward points 300 pixels away; the set is fired anew (outside the timing) before any arrives.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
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
#include "CProjectileCone.h"
#include "CProjectileLightning.h"
#include "CVEFVidCell.h"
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

constexpr int BENCH_BOLTS = 100;
constexpr int BENCH_FLAMES = 100;
constexpr int BENCH_BOLT_CREATURES = 30;
constexpr int BENCH_BOLT_UPDATES = 60;

// The room: the search map's cells within six of its border are walls (code 0), the rest open
// ground. A bolt's step crosses at most three cells and the last cell of a step is not tested,
// so a bolt may stand up to three cells deep in a wall before it turns; six keep it in the area.
std::vector<std::string> BenchRoomRows()
{
    constexpr int WALL = 6;
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (int y = 0; y < CreatureTestBed::CELLS_Y; y++) {
        for (int x = 0; x < CreatureTestBed::CELLS_X; x++) {
            if (x < WALL || y < WALL || x >= CreatureTestBed::CELLS_X - WALL || y >= CreatureTestBed::CELLS_Y - WALL) {
                a[y][x] = '0';
            }
        }
    }
    return a;
}

// The bed with the projectiles' BAM (also under the bolts' and flames' sprite names) and the
// sparks' colours in the walled room, the display at 16 bits, 50 launchers on the left of the
// view and 30 creatures.
class CProjectilesBench {
public:
    CProjectilesBench()
        : m_bed(BenchRoomRows())
    {
        m_bed.Set().Record(BENCH_PROJECTILE_BAM, "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Set().Record(CProjectileLightningBounce::SPRITE, "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Set().Record("SPBRNHND", "BAM", CWorldFixture::SpriteBam().Bam());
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
        srand(23);
        for (int n = 0; n < BENCH_BOLT_CREATURES; n++) {
            const CPoint pt(100 + rand() % 440, 76 + rand() % 330);
            if (m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), pt) == nullptr) {
                return;
            }
            m_aCreatures.push_back(pt);
        }
    }
    ~CProjectilesBench()
    {
        Clear();
        m_bed.StopDisplay();
    }

    BOOL Ready() const
    {
        return m_bDisplay && m_aLaunchers.size() == static_cast<size_t>(BENCH_PROJECTILES)
            && m_aCreatures.size() == static_cast<size_t>(BENCH_BOLT_CREATURES);
    }
    const std::vector<CPoint>& Creatures() const { return m_aCreatures; }
    LONG Launcher() const { return m_aLaunchers[0]; }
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
    std::vector<CPoint> m_aCreatures;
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

// ---- the bounce bolts and flame pieces ----

// The state a bolt or flame piece starts from, kept so that the reference starts from the same.
struct BenchBoltStart {
    CPoint exact;
    CPoint velocity;
    CPoint pos;
};

// The engine's set: 100 bounce bolts at random open points of the room flying at their speed in
// random directions, and 100 flame pieces of a cone at random points, all kept alive for the 60
// updates. The set is made once and put back to its start before each run (the object table
// gives at most 32,767 ids between two cleans, so a new set each run would soon find no room).
class CBoltScene {
public:
    explicit CBoltScene(CProjectilesBench& bench)
        : m_bench(bench)
    {
        CreatureTestBed& bed = m_bench.Bed();
        srand(31);
        for (int n = 0; n < BENCH_BOLTS; n++) {
            auto* p = new CProjectileLightningBounce();
            const CPoint pt(100 + rand() % 440, 76 + rand() % 330);
            const LONG x = pt.x + 1 + rand() % 200;
            const LONG y = pt.y - 100 + rand() % 200;
            p->Fire(&bed.Area(), m_bench.Launcher(), m_bench.Launcher(), x, y, 0, 0);
            m_aStarts.push_back(BenchBoltStart { CPoint(pt.x * 1024, pt.y * 4096 / 3), p->m_velocity, pt });
            m_aBolts.push_back(p);
        }
        CProjectileFlameCone cone;
        for (int n = 0; n < BENCH_FLAMES; n++) {
            auto* p = new CProjectileFlamePiece(cone);
            p->PlaceAt(&bed.Area(), CPoint(100 + rand() % 440, 76 + rand() % 330), 0);
            m_aFlames.push_back(p);
        }
        Reset();
    }
    ~CBoltScene()
    {
        std::vector<CProjectileBAM*> a(m_aBolts.begin(), m_aBolts.end());
        a.insert(a.end(), m_aFlames.begin(), m_aFlames.end());
        BenchProjectileFlight::Clear(m_bench.Bed(), a);
    }

    // Every bolt back at its start with its lifetime, bounce limit and first-pass skip, every
    // piece's lifetime over the run, the area's vertical list sorted by the places, the game
    // time at 0.
    void Reset()
    {
        CreatureTestBed& bed = m_bench.Bed();
        for (size_t n = 0; n < m_aBolts.size(); n++) {
            CProjectileLightningBounce* p = m_aBolts[n];
            p->m_posExact = m_aStarts[n].exact;
            p->m_velocity = m_aStarts[n].velocity;
            p->m_pos = m_aStarts[n].pos;
            p->m_nLifetime = CProjectileLightningBounce::LIFETIME;
            p->m_nBounceLimit = CProjectileLightningBounce::NO_BOUNCE_LIMIT;
            p->m_bSpecial = 1;
        }
        for (CProjectileFlamePiece* p : m_aFlames) {
            p->m_nLifetime = BENCH_BOLT_UPDATES + 1;
        }
        bed.Area().UpdateVertLists();
        bed.Game().GetWorldTimer().m_gameTime = 0;
    }

    // The 60 updates, the game time stepped before each.
    void Run()
    {
        std::atomic<DWORD>& gameTime = m_bench.Bed().Game().GetWorldTimer().m_gameTime;
        for (int n = 0; n < BENCH_BOLT_UPDATES; n++) {
            gameTime.fetch_add(1, std::memory_order_relaxed);
            for (CProjectileLightningBounce* p : m_aBolts) {
                p->AIUpdate();
            }
            for (CProjectileFlamePiece* p : m_aFlames) {
                p->AIUpdate();
            }
        }
    }

    BOOL Ready() const
    {
        return m_aBolts.size() == static_cast<size_t>(BENCH_BOLTS) && m_aFlames.size() == static_cast<size_t>(BENCH_FLAMES);
    }
    const std::vector<BenchBoltStart>& Starts() const { return m_aStarts; }
    const std::vector<CProjectileLightningBounce*>& Bolts() const { return m_aBolts; }
    const std::vector<CProjectileFlamePiece*>& Flames() const { return m_aFlames; }

private:
    CProjectilesBench& m_bench;
    std::vector<BenchBoltStart> m_aStarts;
    std::vector<CProjectileLightningBounce*> m_aBolts;
    std::vector<CProjectileFlamePiece*> m_aFlames;
};

std::unique_ptr<CBoltScene> g_pBoltScene;

CBoltScene* BoltScene(benchmark::State& state)
{
    CProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return nullptr;
    }
    if (!g_pBoltScene) {
        g_pBoltScene = std::make_unique<CBoltScene>(*pBench);
    }
    g_pBoltScene->Reset();
    if (!g_pBoltScene->Ready()) {
        state.SkipWithError("the bolts and flames were not made");
        return nullptr;
    }
    return g_pBoltScene.get();
}

void BM_BoltsAndFlames(benchmark::State& state)
{
    CBoltScene* pScene = BoltScene(state);
    if (pScene == nullptr) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        pScene->Reset();
        state.ResumeTiming();
        pScene->Run();
    }
}

// The reference's room, objects, bolts and flames.
struct PlainObject {
    CPoint pos;
    BOOL bScripted;
};
struct PlainBolt {
    CPoint exact;
    CPoint velocity;
    CPoint pos;
    LONG nLifetime;
    LONG nBounceLimit;
    SHORT nDirection;
    int nFrame;
    BYTE nSpecial;
    size_t nObject; // its own entry among the objects
};
struct PlainFlame {
    SHORT nLifetime;
    int nFrame;
    CPoint pos;
    CPoint soundAt;
};

class CPlainBolts {
public:
    static constexpr int CELL_X = 16;
    static constexpr int CELL_Y = 12;

    // The objects are those of the area's two vertical lists at the scene's start (creatures,
    // bolts, flame pieces, launchers and whatever else the room holds), each with its place and
    // its type bit read once.
    CPlainBolts(const CBoltScene& scene, CGameArea& area, int nFrames)
        : m_nFrames(nFrames)
        , m_size(area.m_cOmnara.nAreaX, area.m_cOmnara.nAreaY)
    {
        // The costs of the room's cells through the bolts' terrain table (code 0 impassable).
        for (const std::string& sRow : BenchRoomRows()) {
            for (char c : sRow) {
                m_aImpassable.push_back(c == '0' ? 1 : 0);
            }
        }
        CGameObjectArray& objects = area.GetGame()->GetObjectArray();
        auto read = [&](LONG id, PlainObject* pObject) -> BOOL {
            CGameObject* p = nullptr;
            if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) != CGameObjectArray::SUCCESS) {
                return FALSE;
            }
            *pObject = PlainObject { p->GetPos(), (p->GetObjectType() & 0x1) != 0 };
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            return TRUE;
        };
        std::vector<LONG> aIds;
        for (POSITION pos = area.m_lVertSort.GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(area.m_lVertSort.GetNext(pos)));
            PlainObject o {};
            if (read(id, &o)) {
                aIds.push_back(id);
                m_aObjects.push_back(o);
            }
        }
        for (POSITION pos = area.m_lVertSortBack.GetHeadPosition(); pos != nullptr;) {
            PlainObject o {};
            if (read(static_cast<LONG>(reinterpret_cast<intptr_t>(area.m_lVertSortBack.GetNext(pos))), &o)) {
                m_aBack.push_back(o);
            }
        }
        const std::vector<BenchBoltStart>& aStarts = scene.Starts();
        for (size_t n = 0; n < aStarts.size(); n++) {
            const BenchBoltStart& start = aStarts[n];
            const size_t nObject = static_cast<size_t>(
                std::find(aIds.begin(), aIds.end(), scene.Bolts()[n]->m_id) - aIds.begin());
            m_aBolts.push_back(PlainBolt { start.exact, start.velocity, start.pos,
                CProjectileLightningBounce::LIFETIME, CProjectileLightningBounce::NO_BOUNCE_LIMIT, 0, 0, 1,
                nObject });
            if (nObject == aIds.size()) {
                m_bComplete = FALSE;
            }
        }
        for (const CProjectileFlamePiece* p : scene.Flames()) {
            m_aFlames.push_back(PlainFlame { static_cast<SHORT>(BENCH_BOLT_UPDATES + 1), 0, p->m_pos, p->m_pos });
        }
        // The vertical list: the objects by y, as they were placed.
        for (size_t n = 0; n < m_aObjects.size(); n++) {
            m_aByY.push_back(n);
        }
        std::stable_sort(m_aByY.begin(), m_aByY.end(),
            [&](size_t a, size_t b) { return m_aObjects[a].pos.y < m_aObjects[b].pos.y; });
        m_aPlace.resize(m_aObjects.size());
        for (size_t n = 0; n < m_aByY.size(); n++) {
            m_aPlace[m_aByY[n]] = n;
        }
        m_bolts0 = m_aBolts;
        m_flames0 = m_aFlames;
        m_objects0 = m_aObjects;
    }

    // Every bolt found among the area's objects.
    BOOL Complete() const { return m_bComplete; }
    size_t Objects() const { return m_aObjects.size() + m_aBack.size(); }

    void Reset()
    {
        m_aBolts = m_bolts0;
        m_aFlames = m_flames0;
        m_aObjects = m_objects0;
        m_nGameTime = 0;
        m_nStruck = 0;
    }

    void Run()
    {
        for (int n = 0; n < BENCH_BOLT_UPDATES; n++) {
            m_nGameTime++;
            for (PlainBolt& b : m_aBolts) {
                Update(b);
            }
            for (PlainFlame& f : m_aFlames) {
                f.nLifetime--;
                f.nFrame = (f.nFrame + 1) % m_nFrames;
                f.soundAt = f.pos;
            }
        }
    }

    const std::vector<PlainBolt>& Bolts() const { return m_aBolts; }
    size_t Struck() const { return m_nStruck; }

private:
    BOOL Impassable(LONG x, LONG y) const
    {
        const LONG cx = x / CELL_X;
        const LONG cy = y / CELL_Y;
        if (cx < 0 || cy < 0 || cx >= CreatureTestBed::CELLS_X || cy >= CreatureTestBed::CELLS_Y) {
            return TRUE;
        }
        return m_aImpassable[static_cast<size_t>(cy) * CreatureTestBed::CELLS_X + static_cast<size_t>(cx)] != 0;
    }
    // A wall on the cells of the line from a to b, the last cell not tested.
    BOOL Blocked(const CPoint& a, const CPoint& b) const
    {
        const CPoint from(a.x / CELL_X, a.y / CELL_Y);
        const CPoint to(b.x / CELL_X, b.y / CELL_Y);
        const LONG dx = to.x - from.x;
        const LONG dy = to.y - from.y;
        LONG x = from.x * 1024 + 512;
        LONG y = from.y * 1024 + 512;
        LONG stepX = 0;
        LONG stepY = 0;
        LONG nSteps = 0;
        if (std::abs(dy) < std::abs(dx)) {
            stepX = dx > 0 ? 1024 : -1024;
            stepY = dy * 1024 / std::abs(dx);
            nSteps = std::abs(dx);
        } else if (dy != 0) {
            stepY = dy > 0 ? 1024 : -1024;
            stepX = dx * 1024 / std::abs(dy);
            nSteps = std::abs(dy);
        }
        for (LONG i = 0; i <= nSteps; i++, x += stepX, y += stepY) {
            const CPoint cell(x >> 10, y >> 10);
            if (cell == to) {
                return FALSE;
            }
            if (Impassable(cell.x * CELL_X, cell.y * CELL_Y)) {
                return TRUE;
            }
        }
        return TRUE;
    }
    static void FromExact(PlainBolt& b)
    {
        b.pos.x = static_cast<LONG>(static_cast<LONGLONG>(b.exact.x) >> 10);
        b.pos.y = static_cast<LONG>((static_cast<LONGLONG>(b.exact.y) * 3 / 4) >> 10);
    }
    static void ReflectX(PlainBolt& b)
    {
        b.exact.x -= 2 * b.velocity.x;
        b.velocity.x = -b.velocity.x;
        FromExact(b);
    }
    static void ReflectY(PlainBolt& b)
    {
        b.exact.y -= 2 * b.velocity.y;
        b.velocity.y = -b.velocity.y;
        FromExact(b);
    }
    void Bounce(PlainBolt& b) const
    {
        if (std::llabs(b.velocity.x) < std::llabs(b.velocity.y)) {
            const LONG yBack = static_cast<LONG>(((static_cast<LONGLONG>(b.exact.y) - 2LL * b.velocity.y) * 3 / 4) >> 10);
            if (Impassable(b.pos.x, yBack)) {
                ReflectX(b);
                if (Impassable(b.pos.x, b.pos.y)) {
                    ReflectY(b);
                }
            } else {
                ReflectY(b);
            }
        } else {
            const LONG xBack = static_cast<LONG>((static_cast<LONGLONG>(b.exact.x) - 2LL * b.velocity.x) >> 10);
            if (Impassable(xBack, b.pos.y)) {
                ReflectY(b);
                if (Impassable(b.pos.x, b.pos.y)) {
                    ReflectX(b);
                }
            } else {
                ReflectX(b);
            }
        }
        // The sixteen directions from the velocity (drawing only).
        const double a = std::atan2(static_cast<double>(b.velocity.x), static_cast<double>(b.velocity.y));
        b.nDirection = static_cast<SHORT>(static_cast<int>(std::lround(a * 8.0 / 3.14159265358979)) & 15);
    }
    // The objects within the range of pt: the vertical list walked up and down from the bolt's own
    // place until the y distance alone is too far, each read for its type as a strike reads it.
    void Strike(const PlainBolt& b, LONG nRange)
    {
        const LONGLONG limit = static_cast<LONGLONG>(nRange) * nRange + 1;
        auto examine = [&](size_t n) -> BOOL {
            const PlainObject& o = m_aObjects[m_aByY[n]];
            const LONGLONG dx = static_cast<LONGLONG>(o.pos.x) - b.pos.x;
            const LONGLONG dy = static_cast<LONGLONG>(o.pos.y) - b.pos.y;
            const LONGLONG dy2 = dy * dy * 16 / 9;
            if (dy2 >= limit) {
                return FALSE;
            }
            if (dx * dx + dy2 < limit && o.bScripted) {
                m_nStruck++;
            }
            return TRUE;
        };
        const size_t nPlace = m_aPlace[b.nObject];
        for (size_t n = nPlace; n-- > 0 && examine(n);) {
        }
        for (size_t n = nPlace + 1; n < m_aByY.size() && examine(n); n++) {
        }
        // The back list is not sorted by y: every object of it is looked at.
        for (const PlainObject& o : m_aBack) {
            const LONGLONG dx = static_cast<LONGLONG>(o.pos.x) - b.pos.x;
            const LONGLONG dy = static_cast<LONGLONG>(o.pos.y) - b.pos.y;
            const LONGLONG dy2 = dy * dy * 16 / 9;
            if (dy2 >= limit || dx * dx + dy2 >= limit) {
                continue;
            }
            if (o.bScripted) {
                m_nStruck++;
            }
        }
    }
    void Update(PlainBolt& b)
    {
        if (b.nLifetime == 0) {
            return;
        }
        b.nLifetime--;
        b.nFrame = (b.nFrame + 1) % m_nFrames;
        const CPoint ptOld = b.pos;
        b.exact.x += b.velocity.x;
        b.exact.y += b.velocity.y;
        FromExact(b);
        // Out of the area the bolt ends (it never does in this room).
        if (b.pos.x < 0 || b.pos.y < 0 || b.pos.x >= m_size.cx || b.pos.y >= m_size.cy) {
            b.nLifetime = 0;
            return;
        }
        if (CPoint(b.pos.x / CELL_X, b.pos.y / CELL_Y) != CPoint(ptOld.x / CELL_X, ptOld.y / CELL_Y)
            && Blocked(ptOld, b.pos)) {
            Bounce(b);
        }
        m_aObjects[b.nObject].pos = b.pos;
        if (m_nGameTime % 2 != 0) {
            return;
        }
        if (b.nSpecial != 0) {
            b.nSpecial--;
            return;
        }
        Strike(b, 2 * 20 - 1);
    }

    int m_nFrames;
    CSize m_size;
    std::vector<BYTE> m_aImpassable;
    std::vector<PlainObject> m_aObjects;
    std::vector<PlainObject> m_aBack;
    std::vector<size_t> m_aByY;
    std::vector<size_t> m_aPlace;
    std::vector<PlainBolt> m_aBolts;
    std::vector<PlainFlame> m_aFlames;
    std::vector<PlainBolt> m_bolts0;
    std::vector<PlainFlame> m_flames0;
    std::vector<PlainObject> m_objects0;
    BOOL m_bComplete = TRUE;
    DWORD m_nGameTime = 0;
    size_t m_nStruck = 0;
};

void BM_BoltsAndFlamesPlain(benchmark::State& state)
{
    CBoltScene* pScene = BoltScene(state);
    if (pScene == nullptr) {
        return;
    }
    CProjectilesBench* pBench = Bench(state);
    CPlainBolts plain(*pScene, pBench->Bed().Area(), 1);
    if (!plain.Complete() || plain.Objects() < static_cast<size_t>(BENCH_BOLTS + BENCH_FLAMES + BENCH_BOLT_CREATURES)) {
        state.SkipWithError("the plain objects are not the area's");
        return;
    }
    // Checked once: the engine's bolts end where the plain steps end.
    pScene->Run();
    plain.Reset();
    plain.Run();
    for (size_t n = 0; n < plain.Bolts().size(); n++) {
        const CProjectileLightningBounce* p = pScene->Bolts()[n];
        if (p->m_pos != plain.Bolts()[n].pos || p->m_velocity != plain.Bolts()[n].velocity) {
            state.SkipWithError("a plain bolt ends elsewhere than the engine's");
            return;
        }
    }
    if (plain.Struck() == 0) {
        state.SkipWithError("no bolt passed a creature");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        plain.Reset();
        state.ResumeTiming();
        plain.Run();
        benchmark::DoNotOptimize(plain.Struck());
    }
}

// ---- visual-effect cells ----

void BM_VVCCells(benchmark::State& state)
{
    CProjectilesBench* pBench = Bench(state);
    if (pBench == nullptr) {
        return;
    }
    CGameArea& area = pBench->Bed().Area();
    CVidMode* pMode = pBench->Bed().Mode();
    std::vector<CVEFVidCell*> aCells;
    for (const CPoint& pt : pBench->Places()) {
        auto* p = new CVEFVidCell();
        p->SetBareAnimation(CResRef(BENCH_PROJECTILE_BAM));
        p->SetPosition(pt);
        if (!p->AddToArea(&area, pt, 0, CGameObject::LIST_FRONT, 0)) {
            state.SkipWithError("a cell was not placed");
            return;
        }
        aCells.push_back(p);
    }
    for (CVEFVidCell* p : aCells) {
        pBench->Bed().World().FillBackSurface(3);
        const VidRef::Image before = pBench->Bed().BackSurface();
        p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        if (pBench->Bed().BackSurface().aBytes == before.aBytes) {
            state.SkipWithError("a cell drew nothing");
            return;
        }
    }
    for (auto _ : state) {
        for (CVEFVidCell* p : aCells) {
            p->Render(&area, pMode, CVIDOMN_SURFACE_BACK);
        }
    }
    for (CVEFVidCell* p : aCells) {
        const LONG id = p->m_id;
        p->RemoveFromArea();
        CGameObject* pGone = nullptr;
        if (id == CGameObjectArray::INVALID_INDEX
            || pBench->Bed().Game().m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pGone, -1)
                == CGameObjectArray::SUCCESS) {
            delete p;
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
    benchmark::RegisterBenchmark("BM_VVCCells/50", BM_VVCCells);
    ratios.emplace_back("BM_VVCCells/50", "BM_CellDraw/50");
    benchmark::RegisterBenchmark("BM_BoltsAndFlamesPlain/60", BM_BoltsAndFlamesPlain);
    benchmark::RegisterBenchmark("BM_BoltsAndFlames/60", BM_BoltsAndFlames);
    ratios.emplace_back("BM_BoltsAndFlames/60", "BM_BoltsAndFlamesPlain/60");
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
    g_pBoltScene.reset();
    g_pProjectilesBench.reset();
    return nResult;
}
