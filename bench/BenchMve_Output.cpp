// The stand-in movie screen's frame output: a whole 2048 × 1536 8-bit frame (the game's largest
// screen) copied onto a 32-bit and a 5-6-5 surface through the palette table, beside SDL's blit of
// the same frame.
//
//   BM_MveStandInOutput/D   CMovieStandInEngine::CopyFrame (the copy step of the stand-in's
//                           show-frame callback) of the frame into a D-bit surface, the table
//                           made by the stand-in's palette rule
//   BM_MveOutputSdlBlit/D   SDL_BlitSurface of the same frame as an INDEX8 surface with the same
//                           palette into a surface of that format (XRGB8888 or RGB565)
//
// The frame's pixels and the palette are drawn at random (seeded); both entries write to surfaces
// made by SDL, so that the targets are alike.
#include "BenchRatios.h"
#include "CMovieStandInEngine.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int FRAME_W = 2048;
constexpr int FRAME_H = 1536;

// The frame, its palette (6-bit components) and a target surface of the depth.
struct SOutputData {
    std::vector<BYTE> aFrame;
    std::array<BYTE, 768> aPalette {};
    SDL_Surface* pTarget = nullptr;

    explicit SOutputData(int nBits)
        : aFrame(static_cast<size_t>(FRAME_W) * FRAME_H)
    {
        std::mt19937 random(17);
        for (BYTE& b : aFrame) {
            b = static_cast<BYTE>(random());
        }
        for (BYTE& b : aPalette) {
            b = static_cast<BYTE>(random() & 63);
        }
        pTarget = SDL_CreateRGBSurfaceWithFormat(
            0, FRAME_W, FRAME_H, nBits, nBits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    }
    ~SOutputData() { SDL_FreeSurface(pTarget); }
    SOutputData(const SOutputData&) = delete;
    SOutputData& operator=(const SOutputData&) = delete;
};

void SetOutputCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * FRAME_W * FRAME_H);
    state.counters["pixels"] = FRAME_W * FRAME_H;
}

void BM_MveStandInOutput(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    SOutputData data(nBits);
    if (data.pTarget == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const DWORD adwMask[3] = { data.pTarget->format->Rmask, data.pTarget->format->Gmask, data.pTarget->format->Bmask };
    DWORD aTable[256] = {};
    CMovieStandInEngine::PaletteToTable(data.aPalette.data(), 0, 256, adwMask, aTable);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwWidth = FRAME_W;
    desc.dwHeight = FRAME_H;
    desc.lPitch = data.pTarget->pitch;
    desc.lpSurface = data.pTarget->pixels;
    desc.ddpfPixelFormat.dwSize = sizeof(desc.ddpfPixelFormat);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(nBits);
    desc.ddpfPixelFormat.dwRBitMask = adwMask[0];
    desc.ddpfPixelFormat.dwGBitMask = adwMask[1];
    desc.ddpfPixelFormat.dwBBitMask = adwMask[2];
    for (auto _ : state) {
        const RECT r = CMovieStandInEngine::CopyFrame(
            data.aFrame.data(), FRAME_W, FRAME_H, 0, 0, FRAME_W, FRAME_H, 0, 0, FALSE, desc, aTable, adwMask);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
        if (r.right != FRAME_W || r.bottom != FRAME_H) {
            state.SkipWithError("the frame was not copied whole");
            return;
        }
    }
    SetOutputCounters(state);
}

void BM_MveOutputSdlBlit(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    SOutputData data(nBits);
    SDL_Surface* pFrame = SDL_CreateRGBSurfaceWithFormatFrom(
        data.aFrame.data(), FRAME_W, FRAME_H, 8, FRAME_W, SDL_PIXELFORMAT_INDEX8);
    if (data.pTarget == nullptr || pFrame == nullptr) {
        state.SkipWithError(SDL_GetError());
        SDL_FreeSurface(pFrame);
        return;
    }
    // The same palette, its 6-bit components widened to 8 bits.
    SDL_Color aColours[256];
    for (int i = 0; i < 256; i++) {
        const BYTE* p = data.aPalette.data() + 3 * i;
        aColours[i] = SDL_Color { static_cast<Uint8>(p[0] << 2), static_cast<Uint8>(p[1] << 2),
            static_cast<Uint8>(p[2] << 2), 255 };
    }
    SDL_SetPaletteColors(pFrame->format->palette, aColours, 0, 256);
    SDL_SetSurfaceBlendMode(pFrame, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        if (SDL_BlitSurface(pFrame, NULL, data.pTarget, NULL) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(pFrame);
    SetOutputCounters(state);
}

const CBenchRatio s_output32("BM_MveStandInOutput/32", "BM_MveOutputSdlBlit/32");
const CBenchRatio s_output16("BM_MveStandInOutput/16", "BM_MveOutputSdlBlit/16");

} // namespace

BENCHMARK(BM_MveStandInOutput)->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MveOutputSdlBlit)->Arg(32)->Arg(16)->Unit(benchmark::kMillisecond);
