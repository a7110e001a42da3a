// The text display in the interface's program: a full page of a 360 x 240 display (20 lines of
// a 12-pixel font) drawn into a 640 x 480 32-bit back surface in system memory, beside
// SDL_BlitSurface of the same area as XRGB8888.
//
//   BM_UIRenderTextDisplay       one forced Render of the display (its fonts demanded, every
//                                line's text through the video mode)
//   BM_UIRenderTextDisplaySdl    SDL_BlitSurface of a 360 x 240 XRGB8888 surface onto another
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "BenchRatios.h"
#include "CEngine.h"
#include "CKeyFixture.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidOmn.h"
#include "TempDir.h"
#include "dx/DDraw.h"
#include "win32/TestHooks.h"

namespace {

const LONG WIDTH = 640;
const LONG HEIGHT = 480;
const WORD DISPLAY_WIDTH = 360;
const WORD DISPLAY_HEIGHT = 240;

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

// A monospaced font: every glyph 6 x 12 with a one-pixel border, line height 12, base 9.
std::vector<BYTE> MonoFont()
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    auto frame = [](WORD w, WORD h, SHORT yCentre, BOOL bGlyph) {
        BamFrameSpec f;
        f.nWidth = w;
        f.nHeight = h;
        f.nCentreY = yCentre;
        f.aPixels.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; bGlyph && y < h; y++) {
            for (int x = 0; x < w; x++) {
                f.aPixels[static_cast<size_t>(y) * w + x] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 255 : 1;
            }
        }
        return f;
    };
    bam.AddSequence({ bam.AddFrame(frame(0, 9, 0, FALSE)) });
    bam.AddSequence({ bam.AddFrame(frame(0, 12, 0, FALSE)) });
    for (int s = 2; s < 256; s++) {
        bam.AddSequence({ bam.AddFrame(frame(6, 12, 9, TRUE)) });
    }
    return bam.Bam();
}

// The application object in a folder of its own with the font as a loose file, a 2D mode on
// memory surfaces, and one panel with the display filled with 20 lines.
struct STextWorld {
    TempDir folder;
    std::unique_ptr<CTavrelTessel> pApp;
    std::unique_ptr<CBenchMode> pMode;
    std::unique_ptr<CEngine> pEngine;
    std::unique_ptr<CUIManager> pManager;
    CUIControlTextDisplay* pDisplay = nullptr;
    LPDIRECTDRAW pDraw = nullptr;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
    bool bReady = false;

    STextWorld()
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
        WriteFile("override/UIMONO12.BAM", MonoFont());

        pApp = std::make_unique<CTavrelTessel>();
        pApp->cDimm.AddDirectory(CString(".\\override\\"), FALSE);
        pApp->CTessel::Init();
        if (DirectDrawCreate(nullptr, &pDraw, nullptr) != DD_OK
            || pDraw->SetDisplayMode(WIDTH, HEIGHT, 32) != DD_OK) {
            return;
        }
        aSurfaces[CVIDOMN_SURFACE_BACK] = MakeSurface(pDraw, WIDTH, HEIGHT);
        aSurfaces[CVIDOMN_SURFACE_FX] = MakeSurface(pDraw, 256, 256);
        pMode = std::make_unique<CBenchMode>();
        DDPIXELFORMAT format;
        memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        format.dwRGBBitCount = 32;
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
        pMode->SetPixelFormat(format);
        pMode->m_dwColorKey = pMode->m_dwGBitMask;
        pMode->pSurfaces = aSurfaces;
        pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
        pApp->cVideo.m_nBitsPerPixel = 32;
        pEngine = std::make_unique<CEngine>();
        pEngine->pVidMode = pMode.get();
        pApp->m_pActiveEngine = pEngine.get();

        pManager = std::make_unique<CUIManager>();
        pManager->m_bLoaded = TRUE;
        CHU_PANEL panel;
        panel.nId = 0;
        panel.nWidth = static_cast<WORD>(WIDTH);
        panel.nHeight = static_cast<WORD>(HEIGHT);
        CUIPanel* pPanel = new CUIPanel(pManager.get(), &panel);
        pManager->AddPanel(pPanel);
        CHU_CONTROL_TEXTDISPLAY record;
        record.nId = 0;
        record.x = 140;
        record.y = 120;
        record.nWidth = DISPLAY_WIDTH;
        record.nHeight = DISPLAY_HEIGHT;
        record.refTextFont = CResRef("UIMONO12");
        record.refInitialsFont = CResRef("UIMONO12");
        record.rgbText = 0xE0E0E0;
        record.rgbInitials = 0x40C0FF;
        record.rgbBackground = 0;
        record.nScrollBarId = 0xFFFFFFFFu;
        pDisplay = new CUIControlTextDisplay(pPanel, &record, TRUE);
        pPanel->AddControl(pDisplay);
        for (int n = 0; n < 20; n++) {
            char szLine[80];
            snprintf(szLine, sizeof(szLine), "Line %02d of the page: the road goes ever on and on", n);
            pDisplay->DisplayString(CString(n % 5 == 0 ? "Ann" : ""), CString(szLine), pDisplay->m_rgbNameColor,
                pDisplay->m_rgbTextColor, -1, FALSE);
        }
        pDisplay->SetTopString(pDisplay->m_plstStrings->GetHeadPosition());
        pDisplay->m_rClip = pDisplay->GetScreenRect();
        bReady = aSurfaces[CVIDOMN_SURFACE_BACK] != nullptr && pDisplay->Render(TRUE);
    }
    ~STextWorld()
    {
        pManager.reset();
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

STextWorld& TextWorld()
{
    static STextWorld* pWorld = new STextWorld();
    return *pWorld;
}

void BM_UIRenderTextDisplay(benchmark::State& state)
{
    STextWorld& world = TextWorld();
    if (!world.bReady) {
        state.SkipWithError("the text display could not be set up");
        return;
    }
    for (auto _ : state) {
        if (!world.pDisplay->Render(TRUE)) {
            state.SkipWithError("the display did not draw");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DISPLAY_WIDTH * DISPLAY_HEIGHT * 4);
}
BENCHMARK(BM_UIRenderTextDisplay);

void BM_UIRenderTextDisplaySdl(benchmark::State& state)
{
    SDL_Surface* pSource = SDL_CreateRGBSurfaceWithFormat(0, DISPLAY_WIDTH, DISPLAY_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* pTarget = SDL_CreateRGBSurfaceWithFormat(0, DISPLAY_WIDTH, DISPLAY_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    if (pSource == nullptr || pTarget == nullptr) {
        state.SkipWithError(SDL_GetError());
    } else {
        memset(pSource->pixels, 0x5A, static_cast<size_t>(pSource->pitch) * DISPLAY_HEIGHT);
        for (auto _ : state) {
            if (SDL_BlitSurface(pSource, NULL, pTarget, NULL) != 0) {
                state.SkipWithError(SDL_GetError());
                break;
            }
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DISPLAY_WIDTH * DISPLAY_HEIGHT * 4);
    }
    SDL_FreeSurface(pSource);
    SDL_FreeSurface(pTarget);
}
BENCHMARK(BM_UIRenderTextDisplaySdl);

const CBenchRatio s_textDisplay("BM_UIRenderTextDisplay", "BM_UIRenderTextDisplaySdl");

} // namespace
