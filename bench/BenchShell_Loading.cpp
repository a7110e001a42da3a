// The loading-progress screen in the shell's program: one progress call (bar, counter and a
// two-line hint, no full redraw) on a 640 x 480 16-bit back surface in system memory, beside a
// memcpy of the frame rectangle's bytes as its lower bound. The pauses the loading screen takes
// (1 s at the set-up, 100 ms after each progress call) are hooked away on the benchmark's thread,
// so that only the drawing is measured.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchRatios.h"
#include "CEngine.h"
#include "CKeyFixture.h"
#include "CLoadingStatus.h"
#include "CTavrelTessel.h"
#include "CTlkWriter.h"
#include "CVidOmn.h"
#include "FontBamBuilder.h"
#include "TempDir.h"
#include "dx/DDraw.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"

namespace {

const LONG WIDTH = 640;
const LONG HEIGHT = 480;
const STRREF HINT = 1;

// The 2D mode without a window: presenting does nothing.
class CBenchMode : public CVidOmn {
public:
    BOOL Flip(BOOL /*bRenderPointer*/) override { return TRUE; }
};

void WriteFile(const std::string& sPath, const std::vector<BYTE>& aBytes)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile != nullptr) {
        fwrite(aBytes.data(), 1, aBytes.size(), pFile);
        fclose(pFile);
    }
}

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

// The application object in a folder of its own with the bar, counter and font as loose files,
// a talk table with the hint, and a 2D mode on memory surfaces; the loading screen set up.
struct SLoadingWorld {
    TempDir folder;
    std::unique_ptr<CTavrelTessel> pApp;
    std::unique_ptr<CBenchMode> pMode;
    std::unique_ptr<CEngine> pEngine;
    LPDIRECTDRAW pDraw = nullptr;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
    bool bReady = false;

    SLoadingWorld()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        PlHookSleep(TRUE);
        if (chdir(folder.Path().c_str()) != 0 || mkdir("override", 0700) != 0) {
            return;
        }
        CKeyFixture key;
        key.AddArchive("data\\NONE.bif", 0, 0x001);
        WriteFile("Tessel.key", key.Build());
        BamBuilder bar;
        std::vector<WORD> aFrames;
        for (int f = 0; f < 10; ++f) {
            BamFrameSpec frame;
            frame.nWidth = 30;
            frame.nHeight = 12;
            frame.nCentreX = static_cast<SHORT>(-(20 + 30 * f));
            frame.nCentreY = -300;
            frame.aPixels.assign(size_t(30) * 12, 2);
            aFrames.push_back(bar.AddFrame(frame));
        }
        bar.AddSequence(aFrames);
        WriteFile("override/LOADBAR.BAM", bar.Bam());
        WriteFile("override/LOADCNTR.BAM", bar.Bam());
        WriteFile("override/STONESML.BAM", FontBamBuilder::Box().Bam());
        CTlkWriter tlk;
        std::string sError;
        tlk.AddEntry(0, "", "", 0, 0, nullptr, sError);
        tlk.AddEntry(CTlkWriter::FLAG_TEXT,
            "Rest before the long road; the wise keep a torch and a spare rope.", "", 0, 0, nullptr, sError);
        CWriteStream out;
        tlk.Write(out, sError);
        WriteFile("dialog.tlk", std::vector<BYTE>(out.Buffer().begin(), out.Buffer().end()));

        pApp = std::make_unique<CTavrelTessel>();
        // The constructor lays the screen out for the ini's resolution (800 x 600 without one);
        // the surfaces here are 640 x 480, and a frame placed for a larger screen would not lock.
        CVidMode::SCREENWIDTH = WIDTH;
        CVidMode::SCREENHEIGHT = HEIGHT;
        pApp->cDimm.AddDirectory(CString(".\\override\\"), FALSE);
        pApp->CTessel::Init();
        pApp->m_cTlkTable.AddTlkFile(CString((folder.Path() + "/dialog.tlk").c_str()), 0, 0, TRUE);
        if (DirectDrawCreate(nullptr, &pDraw, nullptr) != DD_OK
            || pDraw->SetDisplayMode(WIDTH, HEIGHT, 16) != DD_OK) {
            return;
        }
        aSurfaces[CVIDOMN_SURFACE_BACK] = MakeSurface(pDraw, WIDTH, HEIGHT);
        aSurfaces[CVIDOMN_SURFACE_FX] = MakeSurface(pDraw, 256, 256);
        pMode = std::make_unique<CBenchMode>();
        DDPIXELFORMAT format;
        memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        format.dwRGBBitCount = 16;
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
        pMode->SetPixelFormat(format);
        pMode->m_dwColorKey = pMode->m_dwGBitMask;
        pMode->pSurfaces = aSurfaces;
        pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
        pApp->cVideo.m_nBitsPerPixel = 16;
        pEngine = std::make_unique<CEngine>();
        pEngine->pVidMode = pMode.get();
        pApp->m_pActiveEngine = pEngine.get();
        pApp->m_cProgressBar.m_bShowing = 1;
        CLoadingStatus& loading = pApp->m_cLoadingStatus;
        loading.Update(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255);
        loading.m_strrefHint = HINT;
        // The two calls that draw the frame, so that the measured ones draw only the changing part.
        loading.Update(1, 0, 1, 100, 0, 0, 0, 0, 0, 0, 0);
        loading.Update(1, 0, 2, 100, 0, 0, 0, 0, 0, 0, 0);
        bReady = aSurfaces[CVIDOMN_SURFACE_BACK] != nullptr && loading.m_bActive;
    }
    ~SLoadingWorld()
    {
        if (pApp) {
            pApp->m_pActiveEngine = nullptr;
        }
        pMode.reset();
        for (LPDIRECTDRAWSURFACE p : aSurfaces) {
            if (p != nullptr) {
                p->Release();
            }
        }
        if (pDraw != nullptr) {
            pDraw->Release();
        }
    }
};

SLoadingWorld& LoadingWorld()
{
    static SLoadingWorld* pWorld = new SLoadingWorld();
    return *pWorld;
}

void BM_LoadingProgress(benchmark::State& state)
{
    SLoadingWorld& world = LoadingWorld();
    if (!world.bReady) {
        state.SkipWithError("the loading screen could not be set up");
        return;
    }
    CLoadingStatus& loading = world.pApp->m_cLoadingStatus;
    LONG nDone = 0;
    for (auto _ : state) {
        nDone = (nDone + 7) % 100;
        loading.Update(1, 0, nDone, 100, 0, 0, 0, 0, 0, 0, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * WIDTH * HEIGHT * 2);
}
BENCHMARK(BM_LoadingProgress);

void BM_LoadingProgressLowerBound(benchmark::State& state)
{
    std::vector<BYTE> aSource(size_t(WIDTH) * HEIGHT * 2, 0x5A);
    std::vector<BYTE> aTarget(aSource.size());
    for (auto _ : state) {
        memcpy(aTarget.data(), aSource.data(), aSource.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * WIDTH * HEIGHT * 2);
}
BENCHMARK(BM_LoadingProgressLowerBound);

const CBenchRatio s_loading("BM_LoadingProgress", "BM_LoadingProgressLowerBound");

} // namespace
