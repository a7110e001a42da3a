// The world screen's frame, the area viewport and the game tick, each beside a reference in the
// same run. After the ratios, each entry's mean is printed as a share of the 33.3 ms tick (30
// updates a second).
//
//   BM_ViewportFrame/{565,32}/{640,800}/still   COmnara::Render of Area A, the view standing (every
//                                               tile copied from its VRAM slot)
//   BM_ViewportFrame/.../scroll                 the view moving 64 pixels a frame (a new column of
//                                               tiles into slots every frame)
//   BM_ViewportFrame/.../nopool                 a pool of 0 slots (every tile through the scratch
//                                               surface)
//   BM_MemcpyViewportLowerBound/{565,32}/{640,800}
//                                               memcpy of the viewport's bytes (512 x 384 or 672 x
//                                               510) between two buffers on pages of their own
//   BM_WorldFrame/{565,32}/800                  the world screen's whole frame: panels, the area
//                                               under the world lock, the present with its pointer
//   BM_MemcpyScreenLowerBound/{565,32}/800      memcpy of 800 x 600 pixels (the same buffers)
//   BM_GameTick                                 one game tick with 12 loaded areas
//   BM_AreasAIUpdate                            the 12 areas' AIUpdate called directly
//   BM_FXWallClip/{0,10,50}                     one 64 x 80 sprite through the viewport's six FX steps
//                                               with n walls over it
//   BM_FXCellBlt                                the sprite's FXRenderCell and FXBltToBack alone
//
// The scenes come from the world fixture of the tests (Area A: 32 x 24 tiles, each its own), on
// the memory display; the clock stands and the program's sleeps return at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchAlignedBytes.h"
#include "BenchRatios.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameTestTessel.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResWED.h"
#include "CScreenWorld.h"
#include "CTimerWorld.h"
#include "CVidCell.h"
#include "CVidOmn.h"
#include "CWedWriter.h"
#include "CWorldFixture.h"
#include "RecordSetBuilder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr double TICK_SECONDS = 1.0 / 30.0;
constexpr int AREAS = 12;
const int WALL_COUNTS[] = { 0, 10, 50 };

std::vector<BYTE> WedBytes(const WED_DESC& desc)
{
    CWriteStream out;
    std::string sError;
    CWedWriter::Write(desc, out, sError);
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

// One cell over Area A's tile set and n walls of 12 x 12 pixels spread over the sprite's
// rectangle (268, 220)-(332, 300), none with a base line: all stand in front of it.
std::vector<BYTE> WallMap(int nWalls)
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = 8;
    overlay.nHeight = 8;
    overlay.sTileSet = CWorldFixture::AREA_A;
    overlay.aTiles.resize(64);
    overlay.aTileIndices.assign(64, 0);
    desc.aOverlays.push_back(overlay);
    for (int n = 0; n < nWalls; n++) {
        const WORD x = static_cast<WORD>(268 + (n * 7) % 52);
        const WORD y = static_cast<WORD>(220 + (n * 13) % 68);
        WED_POLYGON wall;
        wall.aVertices = { { x, y }, { static_cast<WORD>(x + 12), y }, { static_cast<WORD>(x + 12), static_cast<WORD>(y + 12) },
            { x, static_cast<WORD>(y + 12) } };
        desc.aWallPolygons.push_back(wall);
    }
    return WedBytes(desc);
}

std::string WallMapName(int nWalls) { return "ZZWALL" + std::to_string(nWalls); }

// A 64 x 80 sprite of one frame: a filled body with a transparent border.
std::vector<BYTE> SpriteBam()
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 5));
    BamFrameSpec frame;
    frame.nWidth = 64;
    frame.nHeight = 80;
    frame.nCentreX = 32;
    frame.nCentreY = 76;
    frame.aPixels.resize(64 * 80);
    for (int y = 0; y < 80; y++) {
        for (int x = 0; x < 64; x++) {
            const bool bBorder = x < 4 || x >= 60 || y < 4 || y >= 76;
            frame.aPixels[static_cast<size_t>(y) * 64 + x] = bBorder ? 0 : static_cast<BYTE>(2 + (x + y) % 200);
        }
    }
    bam.AddSequence({ bam.AddFrame(frame) });
    return bam.Bam();
}

// The game on the world fixture: Area A visible with AREAS - 1 more areas loaded, the world screen
// active on the display in one format at one width, the clock standing.
class CViewportBed {
public:
    CViewportBed(EVidFormat eFormat, int nResolution)
        : m_eFormat(eFormat)
        , m_nResolution(nResolution)
    {
        RecordSetBuilder& set = m_fx.Session().Set();
        m_fx.m_nResolution = nResolution;
        // The other areas are Area A's record and maps under names of their own; their tile map
        // is named now and written once the fixture has made it.
        for (int n = 1; n < AREAS; n++) {
            const std::string sName = OtherArea(n);
            set.Record(sName, "ARE", m_fx.Session().Area().Record().Build());
            set.Record(sName + "LM", "BMP", CAreaFixture::FlatBitmap(64, 48, 0xA0));
            set.Record(sName + "LN", "BMP", CAreaFixture::FlatBitmap(64, 48, 0x40));
            set.Record(sName + "HT", "BMP", CAreaFixture::FlatBitmap(128, 128, 0x80));
            set.Record(sName + "SR", "BMP", CAreaFixture::FlatBitmap(128, 128, 1));
            set.Record(sName, "WED", std::vector<BYTE>(16, 0));
        }
        for (int nWalls : WALL_COUNTS) {
            set.Record(WallMapName(nWalls), "WED", WallMap(nWalls));
        }
        set.Record("ZZSPRITE", "BAM", SpriteBam());
        set.Record("GUIW08", "CHU", CWorldFixture::WorldLayout(TRUE));
        COmnGame& game = m_fx.Build();
        set.Record("GUIW", "CHU", CWorldFixture::WorldLayout(TRUE));
        for (int n = 1; n < AREAS; n++) {
            set.Record(OtherArea(n), "WED", m_fx.WedBytes(CWorldFixture::AREA_A));
        }
        m_fx.FixClock(100000);
        m_fx.HookSleeps(TRUE);
        m_bReady = m_fx.StartDisplay(eFormat);
        if (!m_bReady) {
            return;
        }
        game.InitGame();
        m_pArea = m_fx.Session().Area().Load();
        for (int n = 1; n < AREAS; n++) {
            game.LoadArea(OtherArea(n).c_str());
        }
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
        CVidMode* pMode = m_fx.Mode();
        pMode->m_bPointerInWindow = TRUE;
        m_fx.App().m_ptPointer = POINT { 300, 200 };
        // The viewport: 512 x 384 at 640, 672 x 510 at 800.
        const CRect rView = nResolution == 640 ? CRect(64, 6, 576, 390) : CRect(64, 0, 736, 510);
        m_pArea->m_cOmnara.SetViewPort(rView);
        m_pArea->m_cOmnara.SetViewPosition(256, 192, TRUE);
        // Until the area has settled nothing is drawn.
        for (int n = 0; n < 12; n++) {
            World().AsynchronousUpdate(TRUE);
            World().TimerSynchronousUpdate();
        }
    }

    ~CViewportBed()
    {
        m_fx.HookSleeps(FALSE);
        m_fx.StopDisplay();
        m_fx.App().m_pObjectCursor = nullptr;
        m_pCursor.reset();
    }

    static std::string OtherArea(int n)
    {
        char sz[16];
        snprintf(sz, sizeof(sz), "ZZAR%02d", n);
        return sz;
    }

    BOOL Ready() const { return m_bReady; }
    BOOL Matches(EVidFormat eFormat, int nResolution) const { return eFormat == m_eFormat && nResolution == m_nResolution; }
    CScreenWorld& World() { return m_fx.Session().World(); }
    COmnGame& Game() { return m_fx.Game(); }
    CGameArea& Area() { return *m_pArea; }
    CVidMode* Mode() { return m_fx.Mode(); }
    CWorldFixture& Fixture() { return m_fx; }

private:
    EVidFormat m_eFormat;
    int m_nResolution;
    CWorldFixture m_fx { CWorldFixture::AREA_A };
    std::unique_ptr<COmnCursor> m_pCursor;
    CGameArea* m_pArea = nullptr;
    BOOL m_bReady = FALSE;
};

// One bed at a time (the fixture owns the application object); the entries of one format and
// width run one after the other, so the bed is made again only when they change. main takes the
// last one down before the program's static objects go.
std::unique_ptr<CViewportBed> g_pBed;

CViewportBed* Bed(EVidFormat eFormat, int nResolution)
{
    if (g_pBed == nullptr || !g_pBed->Matches(eFormat, nResolution)) {
        g_pBed.reset();
        g_pBed = std::make_unique<CViewportBed>(eFormat, nResolution);
    }
    return g_pBed->Ready() ? g_pBed.get() : nullptr;
}

EVidFormat Format(int nBits) { return nBits == 565 ? EVidFormat::RGB565 : EVidFormat::BPP32; }
int BytesPerPixel(int nBits) { return nBits == 565 ? 2 : 4; }

enum EViewMode { VIEW_STILL, VIEW_SCROLL, VIEW_NOPOOL };

void BM_ViewportFrame(benchmark::State& state, int nBits, int nResolution, EViewMode eMode)
{
    CViewportBed* pBed = Bed(Format(nBits), nResolution);
    if (pBed == nullptr) {
        state.SkipWithError("the display did not start");
        return;
    }
    COmnara& view = pBed->Area().m_cOmnara;
    COmnVRamPool& pool = pBed->Game().m_cVRamPool;
    if (eMode == VIEW_NOPOOL) {
        pool.Destroy();
    }
    const INT nMaxX = view.nAreaX - view.rViewPort.Width();
    INT x = 0;
    view.SetViewPosition(0, 192, TRUE);
    view.Render(pBed->Mode(), CVIDOMN_SURFACE_BACK, 9, &pBed->Area().m_visibility);
    for (auto _ : state) {
        if (eMode == VIEW_SCROLL) {
            x = x + 64 > nMaxX ? 0 : x + 64;
            view.SetViewPosition(x, 192, TRUE);
        }
        benchmark::DoNotOptimize(view.Render(pBed->Mode(), CVIDOMN_SURFACE_BACK, 9, &pBed->Area().m_visibility));
    }
    if (eMode == VIEW_NOPOOL) {
        // The pool comes back as the game brings it back after a display change: Init, then the
        // area's activation makes the viewport lay its tiles out again, so that the tiles in view
        // take slots anew. Without the second step the entries after this one would draw every
        // tile through the scratch surface.
        pool.Init(pBed->Mode());
        view.bForceRedraw = TRUE;
    }
}

void BM_MemcpyViewportLowerBound(benchmark::State& state, int nBits, int nResolution)
{
    const size_t nBytes = (nResolution == 640 ? 512u * 384u : 672u * 510u) * static_cast<size_t>(BytesPerPixel(nBits));
    CBenchAlignedBytes a(nBytes, 1);
    CBenchAlignedBytes b(nBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), nBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

void BM_WorldFrame(benchmark::State& state, int nBits)
{
    CViewportBed* pBed = Bed(Format(nBits), 800);
    if (pBed == nullptr) {
        state.SkipWithError("the display did not start");
        return;
    }
    for (auto _ : state) {
        pBed->World().TimerSynchronousUpdate();
    }
}

void BM_MemcpyScreenLowerBound(benchmark::State& state, int nBits)
{
    const size_t nBytes = 800u * 600u * static_cast<size_t>(BytesPerPixel(nBits));
    CBenchAlignedBytes a(nBytes, 1);
    CBenchAlignedBytes b(nBytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), nBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

void BM_GameTick(benchmark::State& state)
{
    CViewportBed* pBed = Bed(EVidFormat::RGB565, 640);
    if (pBed == nullptr) {
        state.SkipWithError("the display did not start");
        return;
    }
    COmnGame& game = pBed->Game();
    // Every area is kept: none is released while no party member is in it.
    game.m_pGameAreaMaster = &pBed->Area();
    for (auto _ : state) {
        pBed->World().AsynchronousUpdate(TRUE);
        state.PauseTiming();
        // The same areas every tick: the release countdown starts again.
        for (CGameArea* pArea : game.m_gameAreas) {
            if (pArea != nullptr) {
                pArea->m_nReleaseCountdown = 15;
            }
        }
        state.ResumeTiming();
    }
}

void BM_AreasAIUpdate(benchmark::State& state)
{
    CViewportBed* pBed = Bed(EVidFormat::RGB565, 640);
    if (pBed == nullptr) {
        state.SkipWithError("the display did not start");
        return;
    }
    COmnGame& game = pBed->Game();
    for (auto _ : state) {
        for (CGameArea* pArea : game.m_gameAreas) {
            if (pArea != nullptr) {
                pArea->AIUpdate();
            }
        }
    }
}

// The sprite and the viewport of a wall map, on the 640 bed.
struct CWallScene {
    explicit CWallScene(CViewportBed& bed, int nWalls)
    {
        CDimm& dimm = g_pTessel->cDimm;
        m_pWED = static_cast<CResWED*>(dimm.GetResObject(CResRef(WallMapName(nWalls).c_str()), CResWED::RES_TYPE));
        if (m_pWED != nullptr) {
            m_pWED->Request();
            m_bReady = m_view.AttachWED(m_pWED, 0, 1);
        }
        m_view.rViewPort = CRect(0, 0, 640, 480);
        m_view.nCurrentX = 0;
        m_view.nCurrentY = 0;
        m_cell.SetResRef(CResRef("ZZSPRITE"), FALSE);
        m_cell.SetSequence(0);
        m_cell.SetFrame(0);
        m_pMode = bed.Mode();
    }
    ~CWallScene()
    {
        m_view.FreeWED();
        if (m_pWED != nullptr) {
            g_pTessel->cDimm.ReleaseResObject(m_pWED);
        }
    }
    COmnara m_view;
    CResWED* m_pWED = nullptr;
    CVidCell m_cell;
    CVidMode* m_pMode = nullptr;
    BOOL m_bReady = FALSE;
};

void BM_FXWallClip(benchmark::State& state, int nWalls)
{
    CViewportBed* pBed = Bed(EVidFormat::RGB565, 640);
    if (pBed == nullptr) {
        state.SkipWithError("the display did not start");
        return;
    }
    CWallScene scene(*pBed, nWalls);
    if (!scene.m_bReady) {
        state.SkipWithError("the wall map did not attach");
        return;
    }
    COmnara& view = scene.m_view;
    const CPoint pt(300, 296); // where the sprite stands
    const CPoint centre(32, 76);
    const RECT rSprite = { 268, 220, 332, 300 };
    for (auto _ : state) {
        RECT rFx = { 0, 0, 64, 80 };
        view.FXPrep(&rFx, CVIDCELL_FXPREP_CLEARFILL, CVIDOMN_SURFACE_BACK, &pt, &centre);
        view.FXLock(&rFx, 0);
        view.FXRender(&scene.m_cell, centre.x, centre.y, 0, 0);
        view.FXRenderClippingPolys(pt.x, pt.y, 35, &centre, &rSprite, 0, 0);
        view.FXUnlock(0, &rFx, &centre);
        view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pt.x, pt.y, centre.x, centre.y, 0);
    }
}

void BM_FXCellBlt(benchmark::State& state)
{
    CViewportBed* pBed = Bed(EVidFormat::RGB565, 640);
    if (pBed == nullptr) {
        state.SkipWithError("the display did not start");
        return;
    }
    CWallScene scene(*pBed, 0);
    CVidMode* pMode = scene.m_pMode;
    const RECT rFx = { 0, 0, 64, 80 };
    const POINT ptDest = { 268, 216 };
    const POINT ptHot = { 0, 0 };
    const RECT rClip = { 0, 0, 640, 480 };
    for (auto _ : state) {
        if (pMode->FXPrep(rFx, CVIDCELL_FXPREP_CLEARFILL, ptDest, ptHot, rClip) && pMode->FXLock(rFx, 0)) {
            pMode->FXRenderCell(&scene.m_cell, 32, 76, 0, 0);
            pMode->FXUnlock(0, NULL, ptHot);
            pMode->FXBltToBack(rFx, ptDest.x, ptDest.y, 0, 0, rClip, 0);
        }
    }
}

// Registered in the order the beds are made: the 640 bed of 565 first (its frames, the tick and
// the walls), then the others.
std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> aRatios;
    for (int nBits : { 565, 32 }) {
        for (int nResolution : { 640, 800 }) {
            const std::string sSuffix = std::to_string(nBits) + "/" + std::to_string(nResolution);
            const std::string sMemcpy = "BM_MemcpyViewportLowerBound/" + sSuffix;
            benchmark::RegisterBenchmark(sMemcpy.c_str(), BM_MemcpyViewportLowerBound, nBits, nResolution);
            const std::pair<const char*, EViewMode> aModes[] = { { "still", VIEW_STILL }, { "scroll", VIEW_SCROLL },
                { "nopool", VIEW_NOPOOL } };
            for (const auto& mode : aModes) {
                const std::string sName = "BM_ViewportFrame/" + sSuffix + "/" + mode.first;
                benchmark::RegisterBenchmark(sName.c_str(), BM_ViewportFrame, nBits, nResolution, mode.second);
                aRatios.emplace_back(sName, sMemcpy);
            }
            if (nBits == 565 && nResolution == 640) {
                benchmark::RegisterBenchmark("BM_GameTick", BM_GameTick);
                benchmark::RegisterBenchmark("BM_AreasAIUpdate", BM_AreasAIUpdate);
                aRatios.emplace_back("BM_GameTick", "BM_AreasAIUpdate");
                benchmark::RegisterBenchmark("BM_FXCellBlt", BM_FXCellBlt);
                for (int nWalls : WALL_COUNTS) {
                    const std::string sName = "BM_FXWallClip/" + std::to_string(nWalls);
                    benchmark::RegisterBenchmark(sName.c_str(), BM_FXWallClip, nWalls);
                    aRatios.emplace_back(sName, "BM_FXCellBlt");
                }
            }
            if (nResolution == 800) {
                const std::string sFrame = "BM_WorldFrame/" + std::to_string(nBits) + "/800";
                const std::string sScreen = "BM_MemcpyScreenLowerBound/" + std::to_string(nBits) + "/800";
                benchmark::RegisterBenchmark(sFrame.c_str(), BM_WorldFrame, nBits);
                benchmark::RegisterBenchmark(sScreen.c_str(), BM_MemcpyScreenLowerBound, nBits);
                aRatios.emplace_back(sFrame, sScreen);
            }
        }
    }
    return aRatios;
}

} // namespace

int main(int argc, char** argv)
{
    // The frames are drawn on memory surfaces and presented through SDL's dummy driver, as in the
    // other programs: on a machine without a display SDL would otherwise pick a driver whose
    // presents go through a software GL and measure that instead.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::vector<std::pair<std::string, std::string>> aRatios = RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_pBed.reset();
    for (const auto& [sEntry, sReference] : aRatios) {
        auto entry = reporter.m_times.find(sEntry);
        auto reference = reporter.m_times.find(sReference);
        if (entry != reporter.m_times.end() && reference != reporter.m_times.end() && reference->second > 0) {
            printf("%s\n", RatioLine(sEntry, sReference, entry->second, reference->second).c_str());
        }
    }
    // Each engine entry's mean against the tick's budget.
    for (const auto& [sEntry, sReference] : aRatios) {
        auto entry = reporter.m_times.find(sEntry);
        if (entry != reporter.m_times.end()) {
            printf("share of the 33.3 ms tick %s: %.2f%%\n", sEntry.c_str(), 100.0 * entry->second / TICK_SECONDS);
        }
    }
    for (const std::string& sError : reporter.m_errors) {
        printf("error %s\n", sError.c_str());
    }
    benchmark::Shutdown();
    return reporter.m_errors.empty() ? 0 : 1;
}
