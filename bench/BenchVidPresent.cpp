// Palette realization, the present conversion and surface bitmaps, each beside references on the
// same data in the same run.
//
//   BM_RealizePlain_Engine/<bits>   CVidPalette::RealizePlain of 256 seeded colours
//   BM_RealizeFull_Engine/<bits>    the full realize with tint, lighting, lighten and add
//   BM_RealizeRange_Engine/<bits>   the range realize with a pulsing tint on two ranges
//   BM_Realize_RefMapRgb/<bits>     a plain loop of 256 SDL_MapRGB (the plain realize's reference)
//   BM_Realize_LowerBoundMapRgb/<bits>
//                                   the same loop as the floor of the full and the range realize
//                                   (no tint, no lighting, no ranges)
//   BM_Present_Engine/<case>        the present conversion of a whole frame: 640 x 480 x 16 (case
//                                   16), 800 x 600 x 24 (case 24) and 1024 x 768 x 32 (case 32)
//   BM_Present_RefSdlConvert/<case> SDL_ConvertPixels of the same frame to XRGB8888
//   BM_Present_LowerBoundMemcpy/<case>
//                                   memcpy of the frame's bytes (no conversion)
//   BM_ScreenBitmap_Engine/<factor> CVidOmn::GetScreenBitmap of the 640 x 480 x 16 back surface
//                                   (factor 4: each pixel of the bitmap the average of 4 x 4)
//   BM_ScreenBitmap_RefSdl/1        SDL_ConvertPixels of the same surface to BGR24
//   BM_ScreenBitmap_RefLoop/<factor>
//                                   a plain loop doing the same: the channels of each block of
//                                   factor x factor pixels summed, averaged and widened to 8 bits,
//                                   written B, G, R from the bottom row up
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "BenchRatios.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "CVidImage.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "CVideo.h"
#include "TempDir.h"
#include "dx/CPlFrameConverter.h"
#include "dx/CPlPixelFormat.h"
#include "win32/Ini.h"

namespace {

std::vector<RGBQUAD> SeededColours()
{
    std::mt19937 rng(5);
    std::vector<RGBQUAD> a(256);
    for (RGBQUAD& q : a) {
        q = RGBQUAD { static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), 0 };
    }
    return a;
}

SDL_PixelFormat* SdlFormat(int nBits)
{
    return SDL_AllocFormat(nBits == 16 ? SDL_PIXELFORMAT_RGB565 : nBits == 24 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_RGB888);
}

// The display at nBits (the realize reads the mode's format), with a seeded back surface.
class CBitmapDisplay {
public:
    explicit CBitmapDisplay(int nBits)
    {
        if (!m_display.Use(nBits)) {
            return;
        }
        m_pMode = &m_display.Mode();
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        if (m_pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL)) {
            std::mt19937 rng(3);
            for (DWORD y = 0; y < desc.dwHeight; y++) {
                for (DWORD x = 0; x < desc.dwWidth * static_cast<DWORD>(nBits / 8); x++) {
                    static_cast<BYTE*>(desc.lpSurface)[y * static_cast<DWORD>(desc.lPitch) + x] = static_cast<BYTE>(rng());
                }
            }
            m_aBack.assign(static_cast<BYTE*>(desc.lpSurface), static_cast<BYTE*>(desc.lpSurface) + desc.lPitch * 480);
            m_lPitch = desc.lPitch;
            m_pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        }
    }

    CBenchDisplay m_display;
    CVidOmn* m_pMode = nullptr;
    std::vector<BYTE> m_aBack;
    LONG m_lPitch = 0;
};

void BM_RealizePlain_Engine(benchmark::State& state)
{
    CBitmapDisplay display(static_cast<int>(state.range(0)));
    std::vector<RGBQUAD> aColours = SeededColours();
    CVidPalette palette(CVidPalette::TYPE_RESOURCE);
    palette.SetPalette(aColours.data(), 256, CVidPalette::TYPE_RESOURCE);
    DWORD aTable[256];
    for (auto _ : state) {
        palette.RealizePlain(aTable, static_cast<INT>(state.range(0)));
        benchmark::DoNotOptimize(aTable);
    }
}

void BM_RealizeFull_Engine(benchmark::State& state)
{
    CBitmapDisplay display(static_cast<int>(state.range(0)));
    std::vector<RGBQUAD> aColours = SeededColours();
    CVidImage image;
    image.m_cPalette.SetPalette(aColours.data(), 256, CVidPalette::TYPE_RESOURCE);
    image.SetTintColor(RGB(200, 180, 160));
    image.SetLightenColor(RGB(20, 10, 0));
    image.SetAddColor(10, 9, 8);
    const DWORD dwFlags = CVIDPALETTE_TINT | CVIDPALETTE_LIGHTING | CVIDPALETTE_LIGHTEN | CVIDPALETTE_ADD;
    DWORD aTable[256];
    for (auto _ : state) {
        image.m_cPalette.RealizeFull(aTable, static_cast<INT>(state.range(0)), dwFlags, &image, FALSE);
        benchmark::DoNotOptimize(aTable);
    }
}

void BM_RealizeRange_Engine(benchmark::State& state)
{
    CBitmapDisplay display(static_cast<int>(state.range(0)));
    std::vector<RGBQUAD> aColours = SeededColours();
    CVidImage image;
    CVidPalette palette(CVidPalette::TYPE_RANGE);
    std::memcpy(palette.m_pPalette, aColours.data(), sizeof(RGBQUAD) * 256);
    palette.m_nPulseOffset = 3;
    COLORREF rgbTint0 = RGB(255, 0, 0);
    COLORREF rgbTint3 = RGB(0, 0, 255);
    image.m_pRangeTint[0] = &rgbTint0;
    image.m_nRangeTintPeriod[0] = 10;
    image.m_pRangeTint[3] = &rgbTint3;
    image.m_nRangeTintPeriod[3] = 7;
    DWORD aTable[256];
    for (auto _ : state) {
        palette.RealizeRange(aTable, static_cast<INT>(state.range(0)), 0, &image, 0);
        benchmark::DoNotOptimize(aTable);
    }
    image.m_pRangeTint[0] = nullptr;
    image.m_pRangeTint[3] = nullptr;
}

void BM_Realize_RefMapRgb(benchmark::State& state)
{
    std::vector<RGBQUAD> aColours = SeededColours();
    SDL_PixelFormat* pFormat = SdlFormat(static_cast<int>(state.range(0)));
    DWORD aTable[256];
    for (auto _ : state) {
        for (int i = 0; i < 256; i++) {
            aTable[i] = SDL_MapRGB(pFormat, aColours[static_cast<size_t>(i)].rgbRed, aColours[static_cast<size_t>(i)].rgbGreen,
                aColours[static_cast<size_t>(i)].rgbBlue);
        }
        benchmark::DoNotOptimize(aTable);
    }
    SDL_FreeFormat(pFormat);
}

void BM_Realize_LowerBoundMapRgb(benchmark::State& state)
{
    BM_Realize_RefMapRgb(state);
}

// A frame of the case: 640 x 480 x 16, 800 x 600 x 24 or 1024 x 768 x 32, seeded bytes.
struct SFrame {
    int nWidth;
    int nHeight;
    int nBits;
    std::vector<BYTE> aBytes;
};

SFrame MakeFrame(int nCase)
{
    SFrame frame { nCase == 16 ? 640 : nCase == 24 ? 800 : 1024, nCase == 16 ? 480 : nCase == 24 ? 600 : 768, nCase,
        {} };
    frame.aBytes.resize(static_cast<size_t>(frame.nWidth) * frame.nHeight * (nCase / 8));
    std::mt19937 rng(9);
    for (BYTE& b : frame.aBytes) {
        b = static_cast<BYTE>(rng());
    }
    if (nCase == 32) {
        for (size_t i = 3; i < frame.aBytes.size(); i += 4) {
            frame.aBytes[i] = 0;
        }
    }
    return frame;
}

void BM_Present_Engine(benchmark::State& state)
{
    const SFrame frame = MakeFrame(static_cast<int>(state.range(0)));
    CPlPixelFormat format;
    CPlPixelFormat::ForDepth(static_cast<DWORD>(frame.nBits), FALSE, &format);
    std::vector<DWORD> aOut(static_cast<size_t>(frame.nWidth) * frame.nHeight);
    for (auto _ : state) {
        CPlFrameConverter::Convert(frame.aBytes.data(), frame.nWidth * (frame.nBits / 8), frame.nWidth, frame.nHeight, format,
            aOut.data());
        benchmark::DoNotOptimize(aOut.data());
    }
}

void BM_Present_RefSdlConvert(benchmark::State& state)
{
    const SFrame frame = MakeFrame(static_cast<int>(state.range(0)));
    std::vector<DWORD> aOut(static_cast<size_t>(frame.nWidth) * frame.nHeight);
    const Uint32 nSource = frame.nBits == 16 ? SDL_PIXELFORMAT_RGB565
        : frame.nBits == 24                  ? SDL_PIXELFORMAT_BGR24
                                             : SDL_PIXELFORMAT_RGB888;
    for (auto _ : state) {
        SDL_ConvertPixels(frame.nWidth, frame.nHeight, nSource, frame.aBytes.data(), frame.nWidth * (frame.nBits / 8),
            SDL_PIXELFORMAT_RGB888, aOut.data(), frame.nWidth * 4);
        benchmark::DoNotOptimize(aOut.data());
    }
}

void BM_Present_LowerBoundMemcpy(benchmark::State& state)
{
    const SFrame frame = MakeFrame(static_cast<int>(state.range(0)));
    std::vector<BYTE> aOut(frame.aBytes.size());
    for (auto _ : state) {
        std::memcpy(aOut.data(), frame.aBytes.data(), aOut.size());
        benchmark::DoNotOptimize(aOut.data());
    }
}

void BM_ScreenBitmap_Engine(benchmark::State& state)
{
    CBitmapDisplay display(16);
    RECT r = { 0, 0, 640, 480 };
    for (auto _ : state) {
        BYTE* pData = NULL;
        DWORD nSize = 0;
        display.m_pMode->GetScreenBitmap(&pData, CVIDOMN_SURFACE_BACK, &r, &nSize, static_cast<SHORT>(state.range(0)));
        benchmark::DoNotOptimize(pData);
        delete[] pData;
    }
}

void BM_ScreenBitmap_RefSdl(benchmark::State& state)
{
    CBitmapDisplay display(16);
    std::vector<BYTE> aOut(640 * 480 * 3);
    for (auto _ : state) {
        SDL_ConvertPixels(640, 480, SDL_PIXELFORMAT_RGB565, display.m_aBack.data(), display.m_lPitch, SDL_PIXELFORMAT_BGR24,
            aOut.data(), 640 * 3);
        benchmark::DoNotOptimize(aOut.data());
    }
}

// The 5-6-5 back surface averaged over blocks of nFactor x nFactor into a new bottom-up BGR24
// bitmap with rows padded to 4 bytes, as the engine's capture makes it (640 and 480 divide by
// the factors measured, so no block is wider).
void BM_ScreenBitmap_RefLoop(benchmark::State& state)
{
    CBitmapDisplay display(16);
    const int nFactor = static_cast<int>(state.range(0));
    const int nWidth = 640 / nFactor;
    const int nHeight = 480 / nFactor;
    const size_t nRow = (static_cast<size_t>(nWidth) * 3 + 3) & ~static_cast<size_t>(3);
    const BYTE* pBits = display.m_aBack.data();
    const LONG lPitch = display.m_lPitch;
    const unsigned nCount = static_cast<unsigned>(nFactor * nFactor);
    for (auto _ : state) {
        BYTE* pData = new BYTE[54 + nRow * nHeight]();
        BYTE* pOut = pData + 54;
        for (int by = nHeight - 1; by >= 0; by--, pOut += nRow) {
            for (int bx = 0; bx < nWidth; bx++) {
                unsigned nR = 0;
                unsigned nG = 0;
                unsigned nB = 0;
                for (int y = by * nFactor; y < (by + 1) * nFactor; y++) {
                    const BYTE* p = pBits + static_cast<ptrdiff_t>(y) * lPitch + static_cast<ptrdiff_t>(bx) * nFactor * 2;
                    for (int x = 0; x < nFactor; x++, p += 2) {
                        const unsigned v = p[0] | (p[1] << 8);
                        nR += v >> 11;
                        nG += (v >> 5) & 63;
                        nB += v & 31;
                    }
                }
                BYTE* q = pOut + bx * 3;
                q[0] = static_cast<BYTE>(std::min(255u, (nB / nCount * 256) >> 5));
                q[1] = static_cast<BYTE>(std::min(255u, (nG / nCount * 256) >> 6));
                q[2] = static_cast<BYTE>(std::min(255u, (nR / nCount * 256) >> 5));
            }
        }
        benchmark::DoNotOptimize(pData);
        delete[] pData;
    }
}

BENCHMARK(BM_RealizePlain_Engine)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_RealizeFull_Engine)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_RealizeRange_Engine)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Realize_RefMapRgb)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Realize_LowerBoundMapRgb)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Present_Engine)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Present_RefSdlConvert)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Present_LowerBoundMemcpy)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_ScreenBitmap_Engine)->Arg(1)->Arg(4);
BENCHMARK(BM_ScreenBitmap_RefSdl)->Arg(1);
BENCHMARK(BM_ScreenBitmap_RefLoop)->Arg(1)->Arg(4);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::pair<std::string, std::string>> ratios;
    for (const char* szBits : { "16", "24", "32" }) {
        for (const char* szKind : { "Plain", "Full", "Range" }) {
            const char* szReference = std::strcmp(szKind, "Plain") == 0 ? "BM_Realize_RefMapRgb/"
                                                                        : "BM_Realize_LowerBoundMapRgb/";
            ratios.emplace_back(
                std::string("BM_Realize") + szKind + "_Engine/" + szBits, szReference + std::string(szBits));
        }
    }
    for (const char* szCase : { "16", "24", "32" }) {
        ratios.emplace_back(std::string("BM_Present_Engine/") + szCase, std::string("BM_Present_RefSdlConvert/") + szCase);
        ratios.emplace_back(std::string("BM_Present_Engine/") + szCase, std::string("BM_Present_LowerBoundMemcpy/") + szCase);
    }
    ratios.emplace_back("BM_ScreenBitmap_Engine/1", "BM_ScreenBitmap_RefSdl/1");
    for (const char* szFactor : { "1", "4" }) {
        ratios.emplace_back(std::string("BM_ScreenBitmap_Engine/") + szFactor, std::string("BM_ScreenBitmap_RefLoop/") + szFactor);
    }
    return RunBenchmarksWithRatios(argc, argv, ratios);
}
