// The interface framework's frames, each beside its reference from the same run:
//
//   BM_UIRenderIdle                 CUIManager::Render of 10 panels with 200 controls, nothing
//                                   dirty, no viewport (reported: allocations per frame, must
//                                   stay 0)
//   BM_UIVirtualCallLoop            the reference: a plain loop of 200 virtual calls
//   BM_UIRenderViewportOverlap      4 panels repainting their part of a 640 x 60 viewport overlap
//                                   every frame (the world screen's case)
//   BM_UIViewportLowerBound         memcpy of the overlap's bytes
//   BM_UIRenderPanel/640, /1280     full repaint of a start-screen layout (panel 0 shaded with its
//                                   six buttons, popup 7 with two texts and three buttons) after
//                                   InvalidateRect(NULL), single and double size
//   BM_UIRenderPanelLowerBound/W    memcpy of the screen's bytes
//   BM_UIRenderPanelSdlLowerBound/W
//                                   SDL_BlitSurface of a background of the same size as XRGB8888
//                                   (a floor: one opaque copy, no buttons, texts or shading)
//
// The display is 32 bits on system-memory surfaces; presenting does nothing.
#include "BenchUI.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "BenchRatios.h"
#include "CKeyFixture.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "ChuBuilder.h"
#include "TempDir.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "dx/DDraw.h"
#include "win32/TestHooks.h"

// Allocations of the whole program, counted while g_bCountAllocations is set: the global
// operator new and delete are replaced by a counting pair over malloc and free (the compiler's
// view of the library's inline deallocations does not know of the replacement).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Constructed from constants, so both atomics are ready before a dynamic initialiser anywhere in
// the program can call operator new. Relaxed order is enough, as the benchmark needs a total and
// orders no other data by it.
std::atomic<bool> g_bCountAllocations { false };
std::atomic<long> g_nAllocations { 0 };
}

// The standard array form of new calls this one, so array allocations are counted too; direct
// calls of malloc are not.
void* operator new(size_t nSize)
{
    if (g_bCountAllocations.load(std::memory_order_relaxed)) {
        g_nAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would be taken for exhausted memory below; asking for one
    // byte gives a zero-size request a pointer of its own.
    void* p = std::malloc(nSize == 0 ? 1 : nSize);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The sized form has to be replaced with the plain one, so that each block from malloc goes back
// through free whichever form the compiler picks. The size isn't needed.
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

class CBenchMode : public CVidOmn {
public:
    BOOL Flip(BOOL /*bRenderPointer*/) override { return TRUE; }
};

// Adds nothing to its base; its m_cUIManager is the manager that Load fills and the benchmarks
// render.
class CBenchScreen : public CTavrelEngine { };

// A control that is never dirty: the idle frame's controls.
class CIdleControl : public CUIControlBase {
public:
    CIdleControl(CUIPanel* pPanel, const CHU_CONTROL& record)
        : CUIControlBase(pPanel, &record, 0)
    {
    }
    // The empty override means that an invalidation passed down to the control leaves no trace,
    // and Render reports that nothing was drawn. The idle frame then costs the walk over panels
    // and controls, not drawing.
    void InvalidateRect() override { }
    BOOL Render(BOOL /*bForce*/) override { return FALSE; }
};

// Paths are relative, so the chdir in SWorld's constructor has to come first. Mode "wb" replaces
// an existing file, which lets a benchmark run again and write its layout anew.
void WriteFile(const std::string& sPath, const std::vector<BYTE>& aBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile != nullptr) {
        fwrite(aBytes.data(), 1, aBytes.size(), pFile);
        fclose(pFile);
    }
}

// The caller owns the returned reference; null means that creation failed. The description names
// no pixel format, so the surface takes that of the current display mode, which must be set first.
LPDIRECTDRAWSURFACE MakeSurface(LPDIRECTDRAW pDraw, DWORD w, DWORD h)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = w;
    desc.dwHeight = h;
    LPDIRECTDRAWSURFACE p = nullptr;
    return pDraw->CreateSurface(&desc, &p, nullptr) == DD_OK ? p : nullptr;
}

// One screen size's objects, tied together by raw pointers: pMode points into aSurfaces and
// pScreen points to pMode. An SDisplay must therefore stay at its address once Display has filled
// it.
struct SDisplay {
    std::unique_ptr<CBenchMode> pMode;
    std::unique_ptr<CBenchScreen> pScreen;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
};

// The environment shared by the benchmarks. bReady is set by the constructor's last statement, so
// an early return leaves it false, possibly with pApp still null; Display and Override check for
// these cases.
struct SWorld {
    TempDir folder;
    std::unique_ptr<CTavrelTessel> pApp;
    std::unique_ptr<COmnGame> pGame;
    std::unique_ptr<COmnCursor> pCursor;
    LPDIRECTDRAW pDraw = nullptr;
    // Keyed by screen width. A map keeps its elements in place when others are added, which the
    // pointers inside SDisplay and those returned by Display rely on.
    std::map<LONG, SDisplay> displays;
    bool bReady = false;

    SWorld()
    {
        // The last argument 0 keeps a driver already chosen in the environment. Both variables are
        // set before the application object exists, so that no sound device is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        PlHookSleep(TRUE);
        // From here on the working directory is the temporary folder, where the key file and the
        // override paths below resolve.
        if (chdir(folder.Path().c_str()) != 0 || mkdir("override", 0700) != 0) {
            return;
        }
        // The key file names one archive and no resource is added to it here; the fonts, pictures
        // and layouts are loose files in the override folder.
        CKeyFixture key;
        key.AddArchive("data\\NONE.bif", 0, 0x001);
        WriteFile("Tessel.key", key.Build());
        for (const auto& font : UiFonts::All()) {
            WriteFile("override/" + font.first + ".BAM", font.second);
        }
        // Sizes match the layouts below: 110 x 30 is each button of StartLayout, 640 x 480 its
        // panel 0, 400 x 300 its popup, and four 160-pixel quarters side by side fill a width of
        // 640.
        WriteFile("override/STBTN.BAM", UiArt::Button(110, 30).Bam());
        WriteFile("override/STSCRL.BAM", UiArt::ScrollBar().Bam());
        WriteFile("override/START.MOS", UiArt::Mos(640, 480, 0x304050).Bytes());
        WriteFile("override/STPOPUP.MOS", UiArt::Mos(400, 300, 0x605040).Bytes());
        WriteFile("override/BGQUART.MOS", UiArt::Mos(160, 480, 0x405060).Bytes());
        pApp = std::make_unique<CTavrelTessel>();
        pApp->cDimm.AddDirectory(CString(".\\override\\"), FALSE);
        // The qualified name calls CTessel's own Init without virtual dispatch, so an override in
        // CTavrelTessel would not run. The files and the search directory are in place before it.
        pApp->CTessel::Init();
        pGame = std::make_unique<COmnGame>();
        pCursor = std::make_unique<COmnCursor>();
        // The application gets plain pointers; the unique_ptr members of this struct keep the
        // ownership.
        pApp->m_pObjectGame = pGame.get();
        pApp->m_pObjectCursor = pCursor.get();
        bReady = DirectDrawCreate(nullptr, &pDraw, nullptr) == DD_OK;
    }
};

// Built at the first call and never destroyed, so no destructor of the application or its surfaces
// runs during static destruction at exit.
SWorld& World()
{
    static SWorld* pWorld = new SWorld();
    return *pWorld;
}

// Builds the display at the first request for a width and reuses it later. Each successful call
// also makes it the current one and empties its manager, so panel pointers taken before the call
// must not be used after it.
SDisplay* Display(LONG nWidth)
{
    SWorld& world = World();
    if (!world.bReady) {
        return nullptr;
    }
    // Screens are 4:3: 640 gives 480 and 1280 gives 960.
    const LONG nHeight = nWidth * 3 / 4;
    auto it = world.displays.find(nWidth);
    if (it == world.displays.end()) {
        SDisplay& d = world.displays[nWidth];
        if (world.pDraw->SetDisplayMode(nWidth, nHeight, 32) != DD_OK) {
            return nullptr;
        }
        d.aSurfaces[CVIDOMN_SURFACE_BACK] = MakeSurface(world.pDraw, nWidth, nHeight);
        d.aSurfaces[CVIDOMN_SURFACE_FX] = MakeSurface(world.pDraw, 256, 256);
        d.pMode = std::make_unique<CBenchMode>();
        DDPIXELFORMAT format;
        memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        format.dwRGBBitCount = 32;
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
        d.pMode->SetPixelFormat(format);
        // With the masks above the key is pure green, 0x00FF00. The same value as low and high end
        // of the range below makes a source-keyed blit from the FX surface skip exactly that
        // colour.
        d.pMode->m_dwColorKey = d.pMode->m_dwGBitMask;
        DDCOLORKEY colorKey = { d.pMode->m_dwColorKey, d.pMode->m_dwColorKey };
        d.aSurfaces[CVIDOMN_SURFACE_FX]->SetColorKey(DDCKEY_SRCBLT, &colorKey);
        d.pMode->pSurfaces = d.aSurfaces;
        d.pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
        d.pScreen = std::make_unique<CBenchScreen>();
        d.pScreen->pVidMode = d.pMode.get();
        it = world.displays.find(nWidth);
    }
    // These globals are shared by all the displays, so they are set on every call and not just at
    // creation. Otherwise a return from 1280 to 640 would leave a 1280 x 960 screen size over a
    // 640 x 480 surface.
    CVidMode::SCREENWIDTH = static_cast<WORD>(nWidth);
    CVidMode::SCREENHEIGHT = static_cast<WORD>(nHeight);
    world.pApp->cVideo.m_nBitsPerPixel = 32;
    world.pApp->m_pActiveEngine = it->second.pScreen.get();
    it->second.pScreen->m_cUIManager.UnInit();
    // Clears the viewport that BM_UIRenderViewportOverlap may have left on this display; a
    // benchmark that wants one sets it after Load.
    it->second.pScreen->m_cUIManager.SetViewport(RECT { 0, 0, 0, 0 });
    it->second.pScreen->m_cUIManager.SetViewport(RECT { 0, 0, 0, 0 });
    return &it->second;
}

// The manager of the display of that width with the layout loaded.
CUIManager* Load(benchmark::State& state, LONG nWidth, const char* szName, BOOL bDoubleSize = FALSE)
{
    // The layout must already have been written with UiBench::Override. A failure is passed to the
    // benchmark state here, so a caller that gets null simply returns.
    SDisplay* pDisplay = Display(nWidth);
    if (pDisplay == nullptr) {
        state.SkipWithError("no display");
        return nullptr;
    }
    CUIManager& manager = pDisplay->pScreen->m_cUIManager;
    manager.Init(pDisplay->pScreen.get(), CResRef(szName), bDoubleSize);
    if (!manager.m_bLoaded) {
        state.SkipWithError("layout not loaded");
        return nullptr;
    }
    return &manager;
}

// ---- idle frame -----------------------------------------------------------------------------------

void BM_UIRenderIdle(benchmark::State& state)
{
    ChuBuilder chu;
    for (DWORD n = 0; n < 10; n++) {
        // The panels are staggered and overlap; the last starts at (360, 180) and ends at (560,
        // 380), still inside 640 x 480.
        chu.Panel(n, static_cast<WORD>(n * 40), static_cast<WORD>(n * 20), 200, 200, "START");
    }
    UiBench::Override("BIDLE.CHU", chu.Bytes());
    CUIManager* pManager = Load(state, 640, "BIDLE");
    if (pManager == nullptr) {
        return;
    }
    for (DWORD n = 0; n < 10; n++) {
        CUIPanel* pPanel = pManager->GetPanel(n);
        for (DWORD nControl = 0; nControl < 20; nControl++) {
            // Twenty controls per panel in five columns and four rows, 40 pixels apart: control 19
            // lies at (160, 120) and ends at (190, 150), inside the 200 x 200 panel. They are
            // added in code because a layout could not name CIdleControl.
            CHU_CONTROL record;
            record.nId = nControl;
            record.x = static_cast<WORD>((nControl % 5) * 40);
            record.y = static_cast<WORD>((nControl / 5) * 40);
            record.nWidth = 30;
            record.nHeight = 30;
            pPanel->AddControl(new CIdleControl(pPanel, record));
        }
    }
    // The first frame draws what loading left dirty. It runs before the counter is cleared and
    // switched on, so its work and allocations stay out of the result.
    pManager->Render();
    g_nAllocations = 0;
    g_bCountAllocations = true;
    for (auto _ : state) {
        pManager->Render();
    }
    g_bCountAllocations = false;
    // This is the sum over all iterations, not divided by their number; 0 means that no frame
    // allocated.
    state.counters["allocations"] = static_cast<double>(g_nAllocations.load());
    pManager->UnInit();
}

class CCallee {
public:
    virtual ~CCallee() = default;
    // Reads a member instead of returning a constant, so each call costs a load besides the
    // dispatch.
    virtual BOOL NeedRender() { return m_bNeed; }
    BOOL m_bNeed = FALSE;
};

void BM_UIVirtualCallLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<CCallee>> aCallees;
    // As many objects as the idle frame has controls: 10 panels of 20.
    for (int n = 0; n < 200; n++) {
        aCallees.push_back(std::make_unique<CCallee>());
    }
    for (auto _ : state) {
        int nNeed = 0;
        for (auto& p : aCallees) {
            nNeed += p->NeedRender() ? 1 : 0;
        }
        // Without a use of the sum the compiler could drop the loop.
        benchmark::DoNotOptimize(nNeed);
    }
}

// ---- viewport overlap -----------------------------------------------------------------------------

void BM_UIRenderViewportOverlap(benchmark::State& state)
{
    ChuBuilder chu;
    for (DWORD n = 0; n < 4; n++) {
        chu.Panel(n, static_cast<WORD>(n * 160), 0, 160, 480, "BGQUART");
    }
    UiBench::Override("BVIEW.CHU", chu.Bytes());
    CUIManager* pManager = Load(state, 640, "BVIEW");
    if (pManager == nullptr) {
        return;
    }
    // Right and bottom are exclusive, so this is the lowest 60 rows, of which each panel covers
    // 160 x 60. It is set after Load, which empties the viewport. The loop invalidates nothing:
    // the viewport alone causes the repainting.
    const RECT rOverlap { 0, 420, 640, 480 };
    pManager->SetViewport(rOverlap);
    pManager->SetViewport(rOverlap);
    for (auto _ : state) {
        pManager->Render();
        benchmark::ClobberMemory();
    }
    pManager->UnInit();
}

void BM_UIViewportLowerBound(benchmark::State& state)
{
    // 640 x 60 pixels of 4 bytes, 153600 in all. Both buffers are filled before the loop, so
    // first-touch page faults are not timed.
    std::vector<BYTE> aFrom(640 * 60 * 4, 0x5A);
    std::vector<BYTE> aTo(aFrom.size());
    for (auto _ : state) {
        memcpy(aTo.data(), aFrom.data(), aFrom.size());
        benchmark::ClobberMemory();
    }
}

// ---- full panel repaint ---------------------------------------------------------------------------

std::vector<BYTE> StartLayout()
{
    ChuBuilder chu;
    CHU_BUTTON_DESC button;
    button.sBam = "STBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    // The anchor is the middle of the 110 x 30 button.
    button.nAnchorX = 55;
    button.nAnchorY = 15;
    chu.Panel(0, 0, 0, 640, 480, "START");
    // The buttons stand at y = 60 to 310 and x = 40 to 150. The popup begins at (120, 90), so it
    // covers the right 30 pixels of buttons 1 to 5, and the order in which the panels are drawn
    // shows in the picture.
    for (DWORD n = 0; n < 6; n++) {
        chu.Button(n, 40, static_cast<WORD>(60 + n * 50), 110, 30, button);
    }
    chu.Panel(7, 120, 90, 400, 300, "STPOPUP");
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = "UIMONO12";
    text.rgbText = 0xFFFFFF;
    text.nScrollBarId = 0xFFFFFFFF;
    chu.TextDisplay(0, 20, 20, 360, 40, text);
    chu.TextDisplay(1, 20, 70, 360, 80, text);
    // Ids go on from 2 because the texts hold 0 and 1 in this panel. The buttons start at x = 15,
    // 140 and 265; the last ends at 375 of 400.
    for (DWORD n = 2; n < 5; n++) {
        chu.Button(n, static_cast<WORD>(15 + (n - 2) * 125), 240, 110, 30, button);
    }
    return chu.Bytes();
}

void BM_UIRenderPanel(benchmark::State& state)
{
    const LONG nWidth = static_cast<LONG>(state.range(0));
    UiBench::Override("START.CHU", StartLayout());
    // The layout is written for 640 x 480; at 1280 the manager doubles it to fill 1280 x 960.
    CUIManager* pManager = Load(state, nWidth, "START", nWidth >= 1280);
    if (pManager == nullptr) {
        return;
    }
    if (CUIPanel* pMenu = pManager->GetPanel(0)) {
        pMenu->SetActive(FALSE);
    }
    for (auto _ : state) {
        // Marks everything dirty again for each iteration; without it the frames after the first
        // would measure an idle manager.
        pManager->InvalidateRect(NULL);
        pManager->Render();
        benchmark::ClobberMemory();
    }
    pManager->UnInit();
}

void BM_UIRenderPanelLowerBound(benchmark::State& state)
{
    // Evaluated from left to right, width x width x 3 / 4 is the pixel count: 640 gives 307200
    // pixels and 1228800 bytes, 1280 gives 4915200 bytes.
    const size_t nBytes = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(0)) * 3 / 4 * 4;
    std::vector<BYTE> aFrom(nBytes, 0x5A);
    std::vector<BYTE> aTo(nBytes);
    for (auto _ : state) {
        memcpy(aTo.data(), aFrom.data(), nBytes);
        benchmark::ClobberMemory();
    }
}

void BM_UIRenderPanelSdlLowerBound(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0));
    const int h = w * 3 / 4;
    // Both surfaces have the same format without alpha, so the blit neither converts nor blends.
    SDL_Surface* pFrom = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Surface* pTo = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (pFrom == nullptr || pTo == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_FillRect(pFrom, NULL, 0x304050);
        for (auto _ : state) {
            if (SDL_BlitSurface(pFrom, NULL, pTo, NULL) != 0) {
                state.SkipWithError(SDL_GetError());
                // SkipWithError does not leave the loop by itself, so the break is needed.
                break;
            }
            benchmark::ClobberMemory();
        }
    }
    // SDL_FreeSurface accepts null, so this also serves the path where one of the surfaces was not
    // created.
    SDL_FreeSurface(pFrom);
    SDL_FreeSurface(pTo);
}

// The names must equal the registered ones, including the "/640" and "/1280" that Arg appends; a
// renamed benchmark or changed argument has to be followed here. The panel repaint is set against
// two floors, the SDL blit and the plain memcpy.
const CBenchRatio s_idle("BM_UIRenderIdle", "BM_UIVirtualCallLoop");
const CBenchRatio s_overlap("BM_UIRenderViewportOverlap", "BM_UIViewportLowerBound");
const CBenchRatio s_panel640("BM_UIRenderPanel/640", "BM_UIRenderPanelSdlLowerBound/640");
const CBenchRatio s_panel1280("BM_UIRenderPanel/1280", "BM_UIRenderPanelSdlLowerBound/1280");
const CBenchRatio s_panelBound640("BM_UIRenderPanel/640", "BM_UIRenderPanelLowerBound/640");
const CBenchRatio s_panelBound1280("BM_UIRenderPanel/1280", "BM_UIRenderPanelLowerBound/1280");

} // namespace

namespace UiBench {

// Goes through Display, so the screen comes back with an empty manager and as the active engine.
// It stays owned by the display; null means there is none.
CTavrelEngine* Screen(LONG nWidth)
{
    SDisplay* pDisplay = Display(nWidth);
    return pDisplay != nullptr ? pDisplay->pScreen.get() : nullptr;
}

void Override(const std::string& sFile, const std::vector<BYTE>& aBytes)
{
    // World comes first because its constructor changes into the folder that the relative path
    // below depends on.
    SWorld& world = World();
    WriteFile("override/" + sFile, aBytes);
    // The search directories are scanned again so that a new name is found.
    if (world.pApp != nullptr) {
        world.pApp->cDimm.ReadKeyFile();
    }
}

// Copies the pixels as last drawn, or returns an empty vector on failure. Display empties the
// manager on the way but does not clear an existing surface, so call this after rendering and load
// the layout again before drawing more.
std::vector<BYTE> BackSurface(LONG nWidth)
{
    std::vector<BYTE> aBytes;
    SDisplay* pDisplay = Display(nWidth);
    if (pDisplay == nullptr) {
        return aBytes;
    }
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pDisplay->pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
        return aBytes;
    }
    // Rows are lPitch bytes apart, which may exceed width x 4, so row y of the result starts at y
    // x lPitch. The copy is made before the unlock, after which lpSurface is no longer valid.
    aBytes.assign(static_cast<BYTE*>(desc.lpSurface),
        static_cast<BYTE*>(desc.lpSurface) + static_cast<size_t>(desc.lPitch) * desc.dwHeight);
    pDisplay->pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
    return aBytes;
}

} // namespace UiBench

BENCHMARK(BM_UIRenderIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIVirtualCallLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIRenderViewportOverlap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIViewportLowerBound)->Unit(benchmark::kMicrosecond);
// The three panel benchmarks take the same arguments, so that each width has both of its floors in
// the same run.
BENCHMARK(BM_UIRenderPanel)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIRenderPanelLowerBound)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UIRenderPanelSdlLowerBound)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
