// The text display's entries of the interface benchmark program, on the program's display
// (BenchUI.h): a full page of a 360 x 240 display (20 lines of the 12-pixel monospaced test font)
// drawn into the 640 x 480 32-bit back surface, beside SDL_BlitSurface of the same area as
// XRGB8888.
//
//   BM_UIRenderTextDisplay       one forced Render of the display (its fonts demanded, every
//                                line's text through the video mode)
//   BM_UIRenderTextDisplaySdlLowerBound
//                                SDL_BlitSurface of a 360 x 240 XRGB8888 surface onto another (a
//                                floor: no glyph is looked up or keyed)
#include "BenchUI.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "BenchRatios.h"
#include "CTavrelEngine.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "UiFonts.h"

namespace {

const LONG WIDTH = 640;
const LONG HEIGHT = 480;
const WORD DISPLAY_WIDTH = 360;
const WORD DISPLAY_HEIGHT = 240;

void BM_UIRenderTextDisplay(benchmark::State& state)
{
    CTavrelEngine* pScreen = UiBench::Screen(WIDTH);
    if (pScreen == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    UiBench::Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
    // A panel of the benchmark's own on the screen's manager (the manager keeps no list of it).
    CHU_PANEL info;
    info.nId = 0;
    info.nWidth = static_cast<WORD>(WIDTH);
    info.nHeight = static_cast<WORD>(HEIGHT);
    auto pPanel = std::make_unique<CUIPanel>(&pScreen->m_cUIManager, &info);
    CHU_CONTROL_TEXTDISPLAY record {};
    record.nId = 0;
    record.x = 140;
    record.y = 120;
    record.nWidth = DISPLAY_WIDTH;
    record.nHeight = DISPLAY_HEIGHT;
    record.refTextFont = CResRef(UiFonts::MONO12);
    record.refInitialsFont = CResRef(UiFonts::MONO12);
    record.rgbText = 0xE0E0E0;
    record.rgbInitials = 0x40C0FF;
    record.rgbBackground = 0;
    record.nScrollBarId = 0xFFFFFFFFu;
    CUIControlTextDisplay* pDisplay = new CUIControlTextDisplay(pPanel.get(), &record, TRUE);
    pPanel->AddControl(pDisplay);
    for (int n = 0; n < 20; n++) {
        char szLine[80];
        snprintf(szLine, sizeof(szLine), "Line %02d of the page: the road goes ever on and on", n);
        pDisplay->DisplayString(CString(n % 5 == 0 ? "Ann" : ""), CString(szLine), pDisplay->m_rgbNameColor,
            pDisplay->m_rgbTextColor, -1, FALSE);
    }
    pDisplay->SetTopString(pDisplay->m_plstStrings->GetHeadPosition());
    pDisplay->m_rClip = pDisplay->GetScreenRect();
    if (!pDisplay->Render(TRUE)) {
        state.SkipWithError("the text display could not be set up");
        return;
    }
    for (auto _ : state) {
        if (!pDisplay->Render(TRUE)) {
            state.SkipWithError("the display did not draw");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * DISPLAY_WIDTH * DISPLAY_HEIGHT * 4);
}
BENCHMARK(BM_UIRenderTextDisplay);

void BM_UIRenderTextDisplaySdlLowerBound(benchmark::State& state)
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
BENCHMARK(BM_UIRenderTextDisplaySdlLowerBound);

const CBenchRatio s_textDisplay("BM_UIRenderTextDisplay", "BM_UIRenderTextDisplaySdlLowerBound");

} // namespace
