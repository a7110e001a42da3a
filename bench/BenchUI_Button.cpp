// One button in the interface's program: an invalidated 110 x 30 button with one text line drawn
// by its Render (image and text) on a 640 x 480 32-bit back surface in system memory, beside a
// memcpy of the button rectangle's bytes (a lower bound: the bytes the draw writes) and an
// SDL_BlitSurface of the same rectangle from an XRGB8888 surface (a plain opaque copy).
//
//   BM_UIRenderButton              InvalidateRect + Render(FALSE) of the button
//   BM_UIRenderButtonLowerBound    memcpy of the 110 x 30 rectangle, row by row
//   BM_UIRenderButtonSdlBlit       SDL_BlitSurface of the rectangle, XRGB8888 to XRGB8888
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CKeyFixture.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidOmn.h"
#include "TempDir.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "dx/DDraw.h"
#include "win32/TestHooks.h"

namespace {

const LONG WIDTH = 640;
const LONG HEIGHT = 480;
const WORD BUTTON_WIDTH = 110;
const WORD BUTTON_HEIGHT = 30;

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

// The application object in a folder of its own with the button art and the button font as loose
// files, a 32-bit 2D mode on memory surfaces, a screen and one panel with the button.
struct SButtonWorld {
    TempDir folder;
    std::unique_ptr<CTavrelTessel> pApp;
    std::unique_ptr<CBenchMode> pMode;
    std::unique_ptr<CTavrelEngine> pEngine;
    std::unique_ptr<CUIPanel> pPanel;
    CUIControlButton* pButton = nullptr;
    LPDIRECTDRAW pDraw = nullptr;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
    bool bReady = false;

    SButtonWorld()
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
        WriteFile("override/BENCHBTN.BAM", UiArt::Button(BUTTON_WIDTH, BUTTON_HEIGHT).Bam());
        WriteFile("override/STONESML.BAM", UiFonts::Mono12().Bam());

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
        pEngine = std::make_unique<CTavrelEngine>();
        pEngine->pVidMode = pMode.get();
        pApp->m_pActiveEngine = pEngine.get();

        CHU_PANEL info;
        info.nId = 0;
        info.x = 0;
        info.y = 0;
        info.nWidth = WIDTH;
        info.nHeight = HEIGHT;
        pPanel = std::make_unique<CUIPanel>(&pEngine->m_cUIManager, &info);
        CHU_CONTROL_BUTTON record {};
        record.nId = 1;
        record.x = 200;
        record.y = 150;
        record.nWidth = BUTTON_WIDTH;
        record.nHeight = BUTTON_HEIGHT;
        record.refBam = CResRef("BENCHBTN");
        record.nFrameNormal = 0;
        record.nFramePressed = 1;
        record.nFrameDisabled = 3;
        pButton = new CUIControlButton(pPanel.get(), &record, CUIControlButton::MOUSE_LBUTTON, 0);
        pPanel->AddControl(pButton);
        pButton->SetText("Continue");
        pButton->m_rClip = RECT { 0, 0, WIDTH, HEIGHT };
        bReady = aSurfaces[CVIDOMN_SURFACE_BACK] != nullptr && pButton->m_nTextLines == 1
            && pButton->m_vidCell.m_cResCell.GetRes() != nullptr && pButton->Render(TRUE);
    }
    ~SButtonWorld()
    {
        pPanel.reset();
        if (pApp) {
            pApp->m_pActiveEngine = nullptr;
        }
        pEngine.reset();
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

SButtonWorld& ButtonWorld()
{
    static SButtonWorld* pWorld = new SButtonWorld();
    return *pWorld;
}

const int64_t BUTTON_BYTES = int64_t(BUTTON_WIDTH) * BUTTON_HEIGHT * 4;

void BM_UIRenderButton(benchmark::State& state)
{
    SButtonWorld& world = ButtonWorld();
    if (!world.bReady) {
        state.SkipWithError("the button could not be set up");
        return;
    }
    CUIControlButton* pButton = world.pButton;
    for (auto _ : state) {
        pButton->InvalidateRect();
        if (!pButton->Render(FALSE)) {
            state.SkipWithError("the button did not draw");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUTTON_BYTES);
}
BENCHMARK(BM_UIRenderButton);

void BM_UIRenderButtonLowerBound(benchmark::State& state)
{
    std::vector<DWORD> aSource(size_t(WIDTH) * HEIGHT, 0x00405060);
    std::vector<DWORD> aTarget(aSource.size());
    for (auto _ : state) {
        for (LONG y = 150; y < 150 + BUTTON_HEIGHT; ++y) {
            memcpy(&aTarget[size_t(y) * WIDTH + 200], &aSource[size_t(y) * WIDTH + 200], size_t(BUTTON_WIDTH) * 4);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUTTON_BYTES);
}
BENCHMARK(BM_UIRenderButtonLowerBound);

void BM_UIRenderButtonSdlBlit(benchmark::State& state)
{
    SDL_Surface* pSource = SDL_CreateRGBSurfaceWithFormat(0, BUTTON_WIDTH, BUTTON_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* pTarget = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    if (pSource == nullptr || pTarget == nullptr) {
        state.SkipWithError("SDL surfaces could not be made");
    } else {
        SDL_FillRect(pSource, NULL, 0x405060);
        SDL_SetSurfaceBlendMode(pSource, SDL_BLENDMODE_NONE);
        for (auto _ : state) {
            SDL_Rect rDest = { 200, 150, BUTTON_WIDTH, BUTTON_HEIGHT };
            if (SDL_BlitSurface(pSource, NULL, pTarget, &rDest) != 0) {
                state.SkipWithError(SDL_GetError());
                break;
            }
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUTTON_BYTES);
    }
    SDL_FreeSurface(pSource);
    SDL_FreeSurface(pTarget);
}
BENCHMARK(BM_UIRenderButtonSdlBlit);

const CBenchRatio s_buttonBound("BM_UIRenderButton", "BM_UIRenderButtonLowerBound");
const CBenchRatio s_buttonBlit("BM_UIRenderButton", "BM_UIRenderButtonSdlBlit");

} // namespace
