// Polygon fills into a 256 x 256 FX frame, each beside references on the same spans in the same
// run.
//
//   BM_PolyFill_Engine/<kind>/<bits>  eight seeded 20-vertex simple polygons through the general
//                                     fill (CVidPoly::FillComplexPoly); kind 0 solid, 1
//                                     checkerboard, 2 blend
//   BM_PolyFast_Engine/<kind>/<bits>  eight seeded 20-vertex y-monotone polygons through the fast
//                                     fill (CVidPoly::FillPoly)
//   BM_PolyFill_RefSDLFillRects/<bits>, BM_PolyFast_RefSDLFillRects/<bits>
//                                     SDL_FillRects of the same spans (one rectangle a row span)
//                                     into an SDL surface of the frame's format over the same memory
//   BM_PolyFill_LowerBoundMemset/<bits>, BM_PolyFast_LowerBoundMemset/<bits>
//                                     memset of the bytes those spans cover
//
// The spans of the references are read back from the engine's solid fill before timing. Depths:
// 16 (5-6-5) and 32 bits; the span routines follow the display's depth and channel masks.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "BenchRatios.h"
#include "CVidPoly.h"

namespace {

const int FRAME = 256; // the FX frame's width and height
const int NUM_POLYGONS = 8;
const int NUM_VERTICES = 20;

// The display the span routines read their depth and masks from (made on first use, kept to the
// end of the program).
CBenchDisplay& PolyDisplay()
{
    static CBenchDisplay* pDisplay = new CBenchDisplay();
    return *pDisplay;
}

// Seeded polygons inside the frame: simple ones (vertices sorted by angle around the centre) and
// y-monotone ones (down the right side, up the left side).
std::vector<std::vector<CVIDPOLY_VERTEX>> Polygons(bool bMonotone)
{
    std::mt19937 rng(bMonotone ? 77 : 55);
    std::vector<std::vector<CVIDPOLY_VERTEX>> aPolygons;
    for (int p = 0; p < NUM_POLYGONS; p++) {
        std::vector<CVIDPOLY_VERTEX> aVertices;
        if (!bMonotone) {
            std::vector<std::pair<double, CVIDPOLY_VERTEX>> aByAngle;
            for (int i = 0; i < NUM_VERTICES; i++) {
                const double a = (rng() % 3600) * 3.14159265358979 / 1800.0;
                const double r = 40 + rng() % 88;
                aByAngle.push_back({ a,
                    { static_cast<WORD>(128 + r * std::cos(a)), static_cast<WORD>(128 + r * std::sin(a)) } });
            }
            std::sort(aByAngle.begin(), aByAngle.end(),
                [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& v : aByAngle) {
                aVertices.push_back(v.second);
            }
        } else {
            const int nSide = NUM_VERTICES / 2 - 1;
            std::vector<CVIDPOLY_VERTEX> aLeft;
            aVertices.push_back({ 128, 2 });
            for (int i = 1; i <= nSide; i++) {
                const WORD y = static_cast<WORD>(2 + i * 250 / (nSide + 1));
                aVertices.push_back({ static_cast<WORD>(140 + rng() % 110), y });
                aLeft.push_back({ static_cast<WORD>(6 + rng() % 110), y });
            }
            aVertices.push_back({ 128, 252 });
            aVertices.insert(aVertices.end(), aLeft.rbegin(), aLeft.rend());
        }
        aPolygons.push_back(aVertices);
    }
    return aPolygons;
}

const std::vector<std::vector<CVIDPOLY_VERTEX>>& PolygonSet(bool bFast)
{
    static const auto aSimple = Polygons(false);
    static const auto aMonotone = Polygons(true);
    return bFast ? aMonotone : aSimple;
}

struct SFrame {
    int nBytes = 2;
    std::vector<BYTE> aPixels;
    LONG Pitch() const { return FRAME * nBytes; }
};

// The display at the depth and a frame of its pixel size; FALSE (and the benchmark skipped) when
// the display cannot be brought up.
bool Prepare(benchmark::State& state, int nBits, SFrame& frame)
{
    if (!PolyDisplay().Use(nBits)) {
        state.SkipWithError("the display cannot be brought up");
        return false;
    }
    frame.nBytes = nBits / 8;
    frame.aPixels.assign(static_cast<size_t>(FRAME) * FRAME * frame.nBytes, 0x40);
    return true;
}

void FillAll(bool bFast, SFrame& frame, DWORD dwColor, DWORD dwFlags)
{
    const CRect rClip(0, 0, FRAME, FRAME);
    for (const auto& aVertices : PolygonSet(bFast)) {
        CVidPoly poly;
        poly.SetPoly(const_cast<CVIDPOLY_VERTEX*>(aVertices.data()), static_cast<WORD>(aVertices.size()));
        if (bFast) {
            poly.FillPoly(frame.aPixels.data(), frame.Pitch(), rClip, dwColor, dwFlags, CPoint(0, 0));
        } else {
            poly.FillComplexPoly(frame.aPixels.data(), frame.Pitch(), rClip, dwColor, dwFlags, CPoint(0, 0));
        }
    }
}

// The row spans of the solid fills, one polygon after the other, read back from the frame.
std::vector<SDL_Rect> Spans(bool bFast, SFrame& frame)
{
    std::vector<SDL_Rect> aRects;
    const CRect rClip(0, 0, FRAME, FRAME);
    for (const auto& aVertices : PolygonSet(bFast)) {
        std::fill(frame.aPixels.begin(), frame.aPixels.end(), 0);
        CVidPoly poly;
        poly.SetPoly(const_cast<CVIDPOLY_VERTEX*>(aVertices.data()), static_cast<WORD>(aVertices.size()));
        if (bFast) {
            poly.FillPoly(
                frame.aPixels.data(), frame.Pitch(), rClip, 0xFFFFFFFF, CVIDPOLY_SOLID, CPoint(0, 0));
        } else {
            poly.FillComplexPoly(
                frame.aPixels.data(), frame.Pitch(), rClip, 0xFFFFFFFF, CVIDPOLY_SOLID, CPoint(0, 0));
        }
        for (int y = 0; y < FRAME; y++) {
            const BYTE* pRow = frame.aPixels.data() + static_cast<size_t>(y) * frame.Pitch();
            for (int x = 0; x < FRAME;) {
                if (pRow[x * frame.nBytes] == 0) {
                    x++;
                    continue;
                }
                const int nStart = x;
                while (x < FRAME && pRow[x * frame.nBytes] != 0) {
                    x++;
                }
                aRects.push_back(SDL_Rect { nStart, y, x - nStart, 1 });
            }
        }
    }
    return aRects;
}

void Engine(benchmark::State& state, bool bFast)
{
    const DWORD KINDS[3] = { CVIDPOLY_SOLID, 0, CVIDPOLY_BLEND };
    const DWORD dwFlags = KINDS[state.range(0) % 3];
    SFrame frame;
    if (!Prepare(state, static_cast<int>(state.range(1)), frame)) {
        return;
    }
    for (auto _ : state) {
        FillAll(bFast, frame, 0x00C08040, dwFlags);
        benchmark::ClobberMemory();
    }
}

void RefSDLFillRects(benchmark::State& state, bool bFast)
{
    const int nBits = static_cast<int>(state.range(0));
    SFrame frame;
    if (!Prepare(state, nBits, frame)) {
        return;
    }
    const std::vector<SDL_Rect> aRects = Spans(bFast, frame);
    SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(frame.aPixels.data(), FRAME, FRAME, nBits,
        frame.Pitch(), nBits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888);
    if (pSurface == nullptr) {
        state.SkipWithError("SDL_CreateRGBSurfaceWithFormatFrom failed");
        return;
    }
    for (auto _ : state) {
        SDL_FillRects(pSurface, aRects.data(), static_cast<int>(aRects.size()), 0x00C08040);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(pSurface);
}

void LowerBoundMemset(benchmark::State& state, bool bFast)
{
    SFrame frame;
    if (!Prepare(state, static_cast<int>(state.range(0)), frame)) {
        return;
    }
    const std::vector<SDL_Rect> aRects = Spans(bFast, frame);
    for (auto _ : state) {
        for (const SDL_Rect& r : aRects) {
            std::memset(frame.aPixels.data() + static_cast<size_t>(r.y) * frame.Pitch()
                    + static_cast<size_t>(r.x) * frame.nBytes,
                0x5A, static_cast<size_t>(r.w) * frame.nBytes);
        }
        benchmark::ClobberMemory();
    }
}

void BM_PolyFill_Engine(benchmark::State& state)
{
    Engine(state, false);
}
void BM_PolyFast_Engine(benchmark::State& state)
{
    Engine(state, true);
}
void BM_PolyFill_RefSDLFillRects(benchmark::State& state)
{
    RefSDLFillRects(state, false);
}
void BM_PolyFast_RefSDLFillRects(benchmark::State& state)
{
    RefSDLFillRects(state, true);
}
void BM_PolyFill_LowerBoundMemset(benchmark::State& state)
{
    LowerBoundMemset(state, false);
}
void BM_PolyFast_LowerBoundMemset(benchmark::State& state)
{
    LowerBoundMemset(state, true);
}

BENCHMARK(BM_PolyFill_Engine)->ArgsProduct({ { 0, 1, 2 }, { 16, 32 } });
BENCHMARK(BM_PolyFast_Engine)->ArgsProduct({ { 0, 1, 2 }, { 16, 32 } });
BENCHMARK(BM_PolyFill_RefSDLFillRects)->Arg(16)->Arg(32);
BENCHMARK(BM_PolyFast_RefSDLFillRects)->Arg(16)->Arg(32);
BENCHMARK(BM_PolyFill_LowerBoundMemset)->Arg(16)->Arg(32);
BENCHMARK(BM_PolyFast_LowerBoundMemset)->Arg(16)->Arg(32);

#define POLY_RATIOS(FILL, KIND, BITS)                                                                        \
    static const CBenchRatio s##FILL##KIND##BITS##Ref(                                                       \
        "BM_" #FILL "_Engine/" #KIND "/" #BITS, "BM_" #FILL "_RefSDLFillRects/" #BITS);                      \
    static const CBenchRatio s##FILL##KIND##BITS##Bound(                                                     \
        "BM_" #FILL "_Engine/" #KIND "/" #BITS, "BM_" #FILL "_LowerBoundMemset/" #BITS);

POLY_RATIOS(PolyFill, 0, 16)
POLY_RATIOS(PolyFill, 1, 16)
POLY_RATIOS(PolyFill, 2, 16)
POLY_RATIOS(PolyFill, 0, 32)
POLY_RATIOS(PolyFill, 1, 32)
POLY_RATIOS(PolyFill, 2, 32)
POLY_RATIOS(PolyFast, 0, 16)
POLY_RATIOS(PolyFast, 1, 16)
POLY_RATIOS(PolyFast, 2, 16)
POLY_RATIOS(PolyFast, 0, 32)
POLY_RATIOS(PolyFast, 1, 32)
POLY_RATIOS(PolyFast, 2, 32)

} // namespace
