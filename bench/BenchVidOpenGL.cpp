// bench_VidOpenGL: one full 800 x 600 area frame drawn through the OpenGL display against the same
// frame drawn by the 32-bit software path, in the same run; the ratio is printed after the runs.
//
//   BM_Frame_Software   the 32-bit display on memory surfaces: the mosaic background, 130 tiles
//                       blitted from VRAM tile surfaces (filled before the timing), 40 sprites with
//                       shadows (10 translucent, 10 under a wall polygon), 200 glyphs, 2,000
//                       particle points, and the flip with its present conversion
//   BM_Frame_OpenGL     the same frame on the OpenGL display: tiles held as textures 8 ... 137
//                       (uploaded before the timing); each iteration ends with the flip (the
//                       buffer swap) and a one-pixel glReadPixels, so that the frame is finished
//                       inside the timing
//
// The OpenGL side needs an X display with OpenGL (scripts/bench runs this program under xvfb-run,
// where Mesa's llvmpipe renders on the processor: its speed is not a graphics card's). The output
// names the renderer (GL_RENDERER) and LP_NUM_THREADS, which sets llvmpipe's threads. Both sides
// run in one process on one X display: the software side's present goes to its window through
// SDL's renderer. The software side runs first: once the OpenGL library is loaded, the window
// layer makes OpenGL windows only.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchRatios.h"
#include "CParticle.h"
#include "CResCell.h"
#include "CResMosaic.h"
#include "CResTile.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "CVidCell.h"
#include "CVidFont.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "CVidOmn.h"
#include "CVidPoly.h"
#include "CVidTile.h"
#include "CVideo.h"
#include "FontBamBuilder.h"
#include "MosBuilder.h"
#include "TempDir.h"
#include "TisBuilder.h"
#include "dx/DDrawTestHooks.h"
#include "gl/GLTable.h"
#include "win32/Ini.h"

namespace {

const int WIDTH = 800;
const int HEIGHT = 600;
const int TILES = 130;
const int SPRITES = 40;
const int TEXT_LINES = 5; // of 40 glyphs: 200
const int GLYPHS_PER_LINE = 40;
const int PARTICLES = 2000;
const DWORD FIRST_TILE_TEXTURE = 8;

// A resource placed from bytes, without a key entry, loaded as far as the resource manager can tell
// and held (one demand) for the whole run.
template <class TBase> class CHeld : public TBase {
public:
    explicit CHeld(const std::vector<BYTE>& aBytes)
    {
        this->m_pData = new BYTE[aBytes.empty() ? 1 : aBytes.size()];
        if (!aBytes.empty()) {
            memcpy(this->m_pData, aBytes.data(), aBytes.size());
        }
        this->m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        this->m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        this->m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        this->m_dwID = 0xFFF00000;
        this->m_nBytesRead = this->m_nResSizeFile;
        m_bHeld = this->Demand() != nullptr;
    }
    ~CHeld() override
    {
        if (m_bHeld) {
            this->Release();
        }
    }
    BOOL m_bHeld = FALSE;
};

std::vector<BYTE> TileRecord(const TisTile& tile)
{
    std::vector<BYTE> a(tile.aPalette);
    a.insert(a.end(), tile.aPixels.begin(), tile.aPixels.end());
    return a;
}

// The display: a test application in a temporary folder, mode 0 at 800 x 600 in a window, on the
// software path (32 bits) or the OpenGL path; switching takes the one down and brings the other up.
class CFrameDisplay {
public:
    ~CFrameDisplay() { Shutdown(); }

    BOOL Use(bool bOpenGL)
    {
        if (m_pApp != nullptr && m_bOpenGL == bOpenGL) {
            return m_bReady;
        }
        Shutdown();
        CTestTessel::ResetProcessState();
        PlResetDDrawTestHooks();
        CVidMode::SCREENWIDTH = WIDTH;
        CVidMode::SCREENHEIGHT = HEIGHT;
        m_pDir = std::make_unique<TempDir>();
        m_pDir->WriteFile("Tessel.ini",
            std::string("[Program Options]\nFull Screen=0\nBitsPerPixel=32\n3D Acceleration=")
                + (bOpenGL ? "1" : "0") + "\n");
        m_pApp = std::make_unique<CTestTessel>(m_pDir->Path().c_str());
        m_bOpenGL = bOpenGL;
        m_pApp->cVideo.m_b3dAccelerated = bOpenGL ? TRUE : FALSE;
        m_pApp->m_bFullScreen = FALSE;
        if (!m_pApp->InitInstance(NULL, 1)) {
            return FALSE;
        }
        m_pApp->m_bFullScreen = FALSE;
        m_pEngine = std::make_unique<CTestEngine>("bench");
        if (!m_pEngine->SelectVideoMode(0)) {
            return FALSE;
        }
        m_pApp->SelectEngine(m_pEngine.get());
        m_bReady = TRUE;
        return TRUE;
    }

    CVidOmn& Mode() { return *static_cast<CVidOmn*>(m_pApp->cVideo.GetVideoMode(0)); }

    void Shutdown()
    {
        if (m_pApp == nullptr) {
            return;
        }
        if (m_bReady) {
            if (!m_bOpenGL) {
                m_pApp->cVideo.GetVideoMode(0)->DeactivateVideoMode(NULL);
            }
            // The OpenGL clean-up deactivates the mode itself before it gives the context back.
            m_pApp->cVideo.CleanUp();
            if (m_pApp->m_pActiveEngine == m_pEngine.get()) {
                m_pApp->m_pActiveEngine = NULL;
            }
        }
        m_pApp.reset();
        m_pEngine.reset();
        m_pDir.reset();
        m_bReady = FALSE;
    }

private:
    std::unique_ptr<TempDir> m_pDir;
    std::unique_ptr<CTestTessel> m_pApp;
    std::unique_ptr<CTestEngine> m_pEngine;
    bool m_bOpenGL = false;
    BOOL m_bReady = FALSE;
};

CFrameDisplay& Display()
{
    // Made on first use and taken down by main, before the statics go.
    static CFrameDisplay* pDisplay = new CFrameDisplay();
    return *pDisplay;
}

// The frame's content, shared by both sides.
struct SContent {
    CHeld<CResMosaic> mosaic { MosBuilder(WIDTH, HEIGHT, 64, 31).Bytes() };
    CHeld<CResCell> sprite { BamBuilder::Sprite().Bam() };
    CHeld<CResCell> font { FontBamBuilder::Box().Bam() };
    std::vector<std::unique_ptr<CHeld<CResTile>>> aTiles;
    std::vector<CParticle> aParticles;
    std::vector<std::string> aLines;
    CVIDPOLY_VERTEX aWall[4] = {};

    SContent()
    {
        for (uint32_t n = 0; n < 4; n++) {
            aTiles.push_back(std::make_unique<CHeld<CResTile>>(TileRecord(TisBuilder::Seeded(40 + n))));
        }
        for (int i = 0; i < PARTICLES; i++) {
            const INT x = ((i * 37) % WIDTH) * 1024;
            const INT y = ((i * 53) % (HEIGHT - 40) + 40) * 1024;
            aParticles.emplace_back(
                x, y, 20 * 1024, 300, -200, 800, RGB(255, 200 - i % 100, i % 256), 1, 1024, 2);
            aParticles.back().Update();
        }
        for (int l = 0; l < TEXT_LINES; l++) {
            std::string s;
            for (int i = 0; i < GLYPHS_PER_LINE; i++) {
                s += static_cast<char>('A' + (i * 7 + l) % 58);
            }
            aLines.push_back(s);
        }
    }
};

SContent& Content()
{
    static SContent* pContent = new SContent();
    return *pContent;
}

// Sprite i: where it stands and how it is drawn (10 translucent, 10 under the wall polygon).
void SpritePlace(int i, INT& x, INT& y, DWORD& dwFlags, INT& nTransVal, bool& bWall)
{
    x = 60 + (i % 10) * 72;
    y = 120 + (i / 10) * 110;
    dwFlags = 0;
    nTransVal = -1;
    bWall = false;
    if (i % 4 == 1) {
        dwFlags = CVIDIMG_TRANSLUCENT;
        nTransVal = 128;
    } else if (i % 4 == 2) {
        bWall = true;
    }
}

void PrintRenderer()
{
    static bool bPrinted = false;
    if (bPrinted) {
        return;
    }
    bPrinted = true;
    const char* szRenderer = "(unknown)";
    void* hLib = dlopen("libGL.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (hLib != nullptr) {
        auto pfnGetString = reinterpret_cast<const GLubyte* (*)(GLenum)>(dlsym(hLib, "glGetString"));
        const GLubyte* p = pfnGetString != nullptr ? pfnGetString(GL_RENDERER) : nullptr;
        if (p != nullptr) {
            szRenderer = reinterpret_cast<const char*>(p);
        }
        std::printf("GL_RENDERER: %s\n", szRenderer);
        dlclose(hLib);
    }
    const char* szThreads = std::getenv("LP_NUM_THREADS");
    std::printf("LP_NUM_THREADS: %s\n", szThreads != nullptr ? szThreads : "(not set: llvmpipe's default)");
    std::fflush(stdout);
}

void BM_Frame_Software(benchmark::State& state)
{
    CFrameDisplay& display = Display();
    if (!display.Use(false)) {
        state.SkipWithError("the software display cannot be brought up");
        return;
    }
    SContent& content = Content();
    CVidOmn& mode = display.Mode();
    const RECT rScreen = { 0, 0, WIDTH, HEIGHT };
    const RECT rTile = { 0, 0, 64, 64 };
    // The VRAM tile surfaces, filled before the timing.
    std::vector<LPDIRECTDRAWSURFACE> aSurfaces(TILES, nullptr);
    for (int i = 0; i < TILES; i++) {
        if (!mode.CreateSurface(&aSurfaces[static_cast<size_t>(i)], CSize(64, 64))) {
            state.SkipWithError("no tile surface");
            return;
        }
        CVidTile tile(content.aTiles[static_cast<size_t>(i % 4)].get());
        tile.RenderToSurface(aSurfaces[static_cast<size_t>(i)], 0, 0, rTile, 0);
    }
    CVidMosaic mosaic;
    mosaic.SetRes(&content.mosaic);
    CVidCell sprite;
    sprite.m_cResCell.m_pRes = &content.sprite;
    CVidFont font;
    font.m_cResCell.m_pRes = &content.font;
    CVidPoly wall;
    auto frame = [&]() {
        mosaic.Render(CVIDOMN_SURFACE_BACK, 0, 0, rScreen, rScreen, 0, TRUE);
        LPDIRECTDRAWSURFACE pBack = mode.pSurfaces[CVIDOMN_SURFACE_BACK];
        for (int i = 0; i < TILES; i++) {
            RECT r = rTile;
            pBack->BltFast(static_cast<DWORD>((i % 13) * 64), static_cast<DWORD>((i / 13) * 60),
                aSurfaces[static_cast<size_t>(i)], &r, DDBLTFAST_NOCOLORKEY);
        }
        for (int i = 0; i < SPRITES; i++) {
            INT x, y, nTransVal;
            DWORD dwFlags;
            bool bWall;
            SpritePlace(i, x, y, dwFlags, nTransVal, bWall);
            sprite.SetFrame(static_cast<SHORT>(i % 5));
            if (bWall) {
                content.aWall[0] = { static_cast<WORD>(x - 40), static_cast<WORD>(y - 90) };
                content.aWall[1] = { static_cast<WORD>(x), static_cast<WORD>(y - 90) };
                content.aWall[2] = { static_cast<WORD>(x), static_cast<WORD>(y + 10) };
                content.aWall[3] = { static_cast<WORD>(x - 40), static_cast<WORD>(y + 10) };
                wall.SetPoly(content.aWall, static_cast<SHORT>(4));
            }
            sprite.Render(
                CVIDOMN_SURFACE_BACK, x, y, rScreen, bWall ? &wall : NULL, bWall ? 1 : 0, dwFlags, nTransVal);
        }
        DDSURFACEDESC desc;
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        if (mode.LockSurface(CVIDOMN_SURFACE_BACK, &desc, &rScreen)) {
            for (int l = 0; l < TEXT_LINES; l++) {
                font.Render(CString(content.aLines[static_cast<size_t>(l)].c_str()),
                    static_cast<BYTE*>(desc.lpSurface), desc.lPitch, 20, 500 + l * 16, &rScreen, 0, TRUE);
            }
            for (CParticle& p : content.aParticles) {
                p.Render(desc.lpSurface, desc.lPitch, CRect(rScreen), 1, 1);
            }
            mode.UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        }
        mode.Flip(FALSE);
    };
    // The first frame maps the window and makes the present's buffers: outside the timing.
    frame();
    for (auto _ : state) {
        frame();
    }
    font.m_cResCell.m_pRes = nullptr;
    sprite.m_cResCell.m_pRes = nullptr;
    mosaic.SetRes(nullptr);
    for (LPDIRECTDRAWSURFACE p : aSurfaces) {
        p->Release();
    }
}

void BM_Frame_OpenGL(benchmark::State& state)
{
    CFrameDisplay& display = Display();
    if (!display.Use(true)) {
        state.SkipWithError("the OpenGL display cannot be brought up (an X display with OpenGL is needed)");
        return;
    }
    PrintRenderer();
    SContent& content = Content();
    CVidOmn& mode = display.Mode();
    const RECT rScreen = { 0, 0, WIDTH, HEIGHT };
    // The tile textures, uploaded before the timing.
    for (int i = 0; i < TILES; i++) {
        CVidTile tile(content.aTiles[static_cast<size_t>(i % 4)].get());
        if (!tile.LoadTexture3d(FIRST_TILE_TEXTURE + static_cast<DWORD>(i), 0, 255)) {
            state.SkipWithError("a tile texture could not be made");
            return;
        }
    }
    CVidMosaic mosaic;
    mosaic.SetRes(&content.mosaic);
    CVidCell sprite;
    sprite.m_cResCell.m_pRes = &content.sprite;
    CVidFont font;
    font.m_cResCell.m_pRes = &content.font;
    CVidPoly wall;
    CVidTile tile(content.aTiles[0].get());
    const POINT ptOffset = { 0, 0 };
    BYTE aPixel[4] = {};
    auto frame = [&]() {
        mosaic.Render3d(0, 0, rScreen, rScreen, 0, TRUE);
        for (int i = 0; i < TILES; i++) {
            tile.RenderTexture3d(
                FIRST_TILE_TEXTURE + static_cast<DWORD>(i), rScreen, (i % 13) * 64, (i / 13) * 60, 0);
        }
        for (int i = 0; i < SPRITES; i++) {
            INT x, y, nTransVal;
            DWORD dwFlags;
            bool bWall;
            SpritePlace(i, x, y, dwFlags, nTransVal, bWall);
            sprite.SetFrame(static_cast<SHORT>(i % 5));
            if (bWall) {
                content.aWall[0] = { static_cast<WORD>(x - 40), static_cast<WORD>(y - 90) };
                content.aWall[1] = { static_cast<WORD>(x), static_cast<WORD>(y - 90) };
                content.aWall[2] = { static_cast<WORD>(x), static_cast<WORD>(y + 10) };
                content.aWall[3] = { static_cast<WORD>(x - 40), static_cast<WORD>(y + 10) };
                wall.SetPoly(content.aWall, static_cast<SHORT>(4));
            }
            sprite.Render3d(x, y, rScreen, bWall ? &wall : NULL, bWall ? 1 : 0, dwFlags, nTransVal, 0);
        }
        for (int l = 0; l < TEXT_LINES; l++) {
            font.Render3d(
                CString(content.aLines[static_cast<size_t>(l)].c_str()), 20, 500 + l * 16, &rScreen, 0, TRUE);
        }
        for (CParticle& p : content.aParticles) {
            p.Render3d(rScreen, ptOffset, 1, 1);
        }
        mode.Flip(FALSE);
        g_glTable.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aPixel);
        benchmark::DoNotOptimize(aPixel);
    };
    frame();
    for (auto _ : state) {
        frame();
    }
    font.m_cResCell.m_pRes = nullptr;
    sprite.m_cResCell.m_pRes = nullptr;
    mosaic.SetRes(nullptr);
}

// The software side first (see the header).
BENCHMARK(BM_Frame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_OpenGL)->Unit(benchmark::kMillisecond);
const CBenchRatio s_ratio("BM_Frame_OpenGL", "BM_Frame_Software");

} // namespace

int main(int argc, char** argv)
{
    // No sound is played: the mixer opens no device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int nResult = RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
    Display().Shutdown();
    return nResult;
}
