// The buttons' entries of the interface benchmark program, on the program's display (BenchUI.h):
// an invalidated 110 x 30 button with one text line drawn by its Render (image and text) on the
// 640 x 480 32-bit back surface, beside a memcpy of the button rectangle's bytes (a lower bound:
// the bytes the draw writes) and an SDL_BlitSurface of the same rectangle from an XRGB8888
// surface (a plain opaque copy).
//
//   BM_UIRenderButton              InvalidateRect + Render(FALSE) of the button
//   BM_UIRenderButtonLowerBound    memcpy of the 110 x 30 rectangle, row by row
//   BM_UIRenderButtonSdlBlitLowerBound
//                                  SDL_BlitSurface of the rectangle, XRGB8888 to XRGB8888 (a floor:
//                                  no image is decoded, no text drawn)
#include "BenchUI.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "CTavrelEngine.h"
#include "CUIControlButton.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "UiArt.h"
#include "UiFonts.h"

namespace {

const LONG WIDTH = 640;
const LONG HEIGHT = 480;
const WORD BUTTON_X = 200;
const WORD BUTTON_Y = 150;
const WORD BUTTON_WIDTH = 110;
const WORD BUTTON_HEIGHT = 30;
const int64_t BUTTON_BYTES = int64_t(BUTTON_WIDTH) * BUTTON_HEIGHT * 4;

void BM_UIRenderButton(benchmark::State& state)
{
    CTavrelEngine* pScreen = UiBench::Screen(WIDTH);
    if (pScreen == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    UiBench::Override("BENCHBTN.BAM", UiArt::Button(BUTTON_WIDTH, BUTTON_HEIGHT).Bam());
    // A panel of the benchmark's own on the screen's manager (the manager keeps no list of it).
    CHU_PANEL info;
    info.nId = 0;
    info.nWidth = WIDTH;
    info.nHeight = HEIGHT;
    auto pPanel = std::make_unique<CUIPanel>(&pScreen->m_cUIManager, &info);
    CHU_CONTROL_BUTTON record {};
    record.nId = 1;
    record.x = BUTTON_X;
    record.y = BUTTON_Y;
    record.nWidth = BUTTON_WIDTH;
    record.nHeight = BUTTON_HEIGHT;
    record.refBam = CResRef("BENCHBTN");
    record.nFrameNormal = 0;
    record.nFramePressed = 1;
    record.nFrameDisabled = 3;
    CUIControlButton* pButton = new CUIControlButton(pPanel.get(), &record, CUIControlButton::MOUSE_LBUTTON, 0);
    pPanel->AddControl(pButton);
    // The program's data has the monospaced test font; the button's text uses it.
    pButton->m_cVidFont.SetResRef(CResRef(UiFonts::MONO12), FALSE, TRUE);
    pButton->SetText("Continue");
    pButton->m_rClip = RECT { 0, 0, WIDTH, HEIGHT };
    if (pButton->m_nTextLines != 1 || pButton->m_vidCell.m_cResCell.GetRes() == nullptr || !pButton->Render(TRUE)) {
        state.SkipWithError("the button could not be set up");
        return;
    }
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
        for (LONG y = BUTTON_Y; y < BUTTON_Y + BUTTON_HEIGHT; ++y) {
            memcpy(&aTarget[size_t(y) * WIDTH + BUTTON_X], &aSource[size_t(y) * WIDTH + BUTTON_X],
                size_t(BUTTON_WIDTH) * 4);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * BUTTON_BYTES);
}
BENCHMARK(BM_UIRenderButtonLowerBound);

void BM_UIRenderButtonSdlBlitLowerBound(benchmark::State& state)
{
    SDL_Surface* pSource = SDL_CreateRGBSurfaceWithFormat(0, BUTTON_WIDTH, BUTTON_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* pTarget = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
    if (pSource == nullptr || pTarget == nullptr) {
        state.SkipWithError("SDL surfaces could not be made");
    } else {
        SDL_FillRect(pSource, NULL, 0x405060);
        SDL_SetSurfaceBlendMode(pSource, SDL_BLENDMODE_NONE);
        for (auto _ : state) {
            SDL_Rect rDest = { BUTTON_X, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT };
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
BENCHMARK(BM_UIRenderButtonSdlBlitLowerBound);

const CBenchRatio s_buttonBound("BM_UIRenderButton", "BM_UIRenderButtonLowerBound");
const CBenchRatio s_buttonBlit("BM_UIRenderButton", "BM_UIRenderButtonSdlBlitLowerBound");

} // namespace
