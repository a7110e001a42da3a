// Polygon fills into a 256 x 256 FX frame, each beside references on the same spans in the same
// run.
//
//   BM_PolyFill_Engine/<kind>/<bits>  eight seeded 20-vertex simple polygons through the general
//                                     fill (CVidPoly::FillComplexPoly); kind 0 solid, 1
//                                     checkerboard, 2 blend
//   BM_PolyFast_Engine/<kind>/<bits>  eight seeded 20-vertex y-monotone polygons through the fast
//                                     fill (CVidPoly::FillPoly)
//   BM_PolyFill_RefScanline/<kind>/<bits>, BM_PolyFast_RefScanline/<kind>/<bits>
//                                     a plain scanline fill of the same polygons: the edges set up
//                                     in fixed point, each row's crossings sorted and paired, the
//                                     spans written by the kind (a typed fill; every other pixel; a
//                                     quarter of the colour over three quarters of the pixel)
//   BM_PolyFill_LowerBoundMemset/<bits>, BM_PolyFast_LowerBoundMemset/<bits>
//                                     memset of the bytes the engine's spans cover (read back from
//                                     its solid fill before timing: no edges, no kind)
//
// Depths: 16 (5-6-5) and 32 bits; the span routines follow the display's depth and channel masks.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchVidImages.h"
#include "CVidPoly.h"

namespace {

const int FRAME = 256; // the FX frame's width and height
const int NUM_POLYGONS = 8;
const int NUM_VERTICES = 20;

// The display the span routines read their depth and masks from: the program's one display (a
// second test application beside it could not bring its own video object up).
CBenchDisplay& PolyDisplay()
{
    return VidImagesDisplay();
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

// An edge of the plain scanline fill.
struct SScanEdge {
    LONG nTop;
    LONG nBottom; // the last row the edge covers
    int64_t nX; // 16.16 at nTop
    int64_t nStep; // 16.16 per row
};

template <class T> T BlendPixel(T nColor, T nExisting)
{
    constexpr DWORD R = sizeof(T) == 2 ? 0xF800 : 0xFF0000;
    constexpr DWORD G = sizeof(T) == 2 ? 0x07E0 : 0x00FF00;
    constexpr DWORD B = sizeof(T) == 2 ? 0x001F : 0x0000FF;
    const auto mix = [&](DWORD m) { return ((((nColor & m) + 3 * (nExisting & m)) >> 2) & m); };
    return static_cast<T>(mix(R) | mix(G) | mix(B));
}

// The plain scanline fill of one polygon into a frame of pixels of T (nKind 0 solid, 1 every other
// pixel, 2 a quarter of the colour over three quarters of the pixel, by the masks of T's layout).
template <class T>
void ScanlineFill(const std::vector<CVIDPOLY_VERTEX>& aVertices, T* pPixels, T nColor, int nKind,
    std::vector<SScanEdge>& aEdges, std::vector<LONG>& aCrossings)
{
    aEdges.clear();
    LONG nTop = FRAME;
    LONG nBottom = -1;
    const size_t n = aVertices.size();
    for (size_t i = 0; i < n; i++) {
        const CVIDPOLY_VERTEX& p = aVertices[i];
        const CVIDPOLY_VERTEX& q = aVertices[(i + 1) % n];
        if (p.y == q.y) {
            continue;
        }
        const CVIDPOLY_VERTEX& u = p.y < q.y ? p : q;
        const CVIDPOLY_VERTEX& l = p.y < q.y ? q : p;
        const int64_t nStep = ((static_cast<int64_t>(l.x) - u.x) << 16) / (static_cast<int64_t>(l.y) - u.y);
        aEdges.push_back(
            { u.y, static_cast<LONG>(l.y) - 1, (static_cast<int64_t>(u.x) << 16) + 0x8000, nStep });
        nTop = std::min<LONG>(nTop, u.y);
        nBottom = std::max<LONG>(nBottom, l.y - 1);
    }
    nTop = std::max<LONG>(nTop, 0);
    nBottom = std::min<LONG>(nBottom, FRAME - 1);
    for (LONG y = nTop; y <= nBottom; y++) {
        aCrossings.clear();
        for (const SScanEdge& e : aEdges) {
            if (y >= e.nTop && y <= e.nBottom) {
                aCrossings.push_back(static_cast<LONG>((e.nX + e.nStep * (y - e.nTop)) >> 16));
            }
        }
        std::sort(aCrossings.begin(), aCrossings.end());
        T* pRow = pPixels + static_cast<size_t>(y) * FRAME;
        for (size_t i = 0; i + 1 < aCrossings.size(); i += 2) {
            const LONG x0 = std::max<LONG>(aCrossings[i], 0);
            const LONG x1 = std::min<LONG>(aCrossings[i + 1], FRAME - 1);
            if (x1 < x0) {
                continue;
            }
            if (nKind == 0) {
                std::fill_n(pRow + x0, x1 - x0 + 1, nColor);
            } else if (nKind == 1) {
                for (LONG x = x0 + ((x0 + y + 1) & 1); x <= x1; x += 2) {
                    pRow[x] = nColor;
                }
            } else {
                for (LONG x = x0; x <= x1; x++) {
                    pRow[x] = BlendPixel<T>(nColor, pRow[x]);
                }
            }
        }
    }
}

template <class T> void RefScanlineLoop(benchmark::State& state, bool bFast, SFrame& frame, int nKind)
{
    T* pPixels = reinterpret_cast<T*>(frame.aPixels.data());
    const T nColor = static_cast<T>(0x00C08040);
    std::vector<SScanEdge> aEdges;
    std::vector<LONG> aCrossings;
    // The reference must cover about what the engine covers (the two differ only in which pixels
    // of an edge's row count as inside).
    size_t nCovered = 0;
    for (const auto& aVertices : PolygonSet(bFast)) {
        std::fill(frame.aPixels.begin(), frame.aPixels.end(), 0);
        ScanlineFill<T>(aVertices, pPixels, nColor, 0, aEdges, aCrossings);
        nCovered += static_cast<size_t>(std::count(pPixels, pPixels + FRAME * FRAME, nColor));
    }
    size_t nEngine = 0;
    for (const SDL_Rect& r : Spans(bFast, frame)) {
        nEngine += static_cast<size_t>(r.w);
    }
    if (nCovered * 100 < nEngine * 95 || nCovered * 100 > nEngine * 105) {
        state.SkipWithError("the reference's spans do not cover what the engine's cover");
        return;
    }
    for (auto _ : state) {
        for (const auto& aVertices : PolygonSet(bFast)) {
            ScanlineFill<T>(aVertices, pPixels, nColor, nKind, aEdges, aCrossings);
        }
        benchmark::ClobberMemory();
    }
}

void RefScanline(benchmark::State& state, bool bFast)
{
    const int nKind = static_cast<int>(state.range(0) % 3);
    const int nBits = static_cast<int>(state.range(1));
    SFrame frame;
    if (!Prepare(state, nBits, frame)) {
        return;
    }
    if (nBits == 16) {
        RefScanlineLoop<uint16_t>(state, bFast, frame, nKind);
    } else {
        RefScanlineLoop<uint32_t>(state, bFast, frame, nKind);
    }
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
void BM_PolyFill_RefScanline(benchmark::State& state)
{
    RefScanline(state, false);
}
void BM_PolyFast_RefScanline(benchmark::State& state)
{
    RefScanline(state, true);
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
BENCHMARK(BM_PolyFill_RefScanline)->ArgsProduct({ { 0, 1, 2 }, { 16, 32 } });
BENCHMARK(BM_PolyFast_RefScanline)->ArgsProduct({ { 0, 1, 2 }, { 16, 32 } });
BENCHMARK(BM_PolyFill_LowerBoundMemset)->Arg(16)->Arg(32);
BENCHMARK(BM_PolyFast_LowerBoundMemset)->Arg(16)->Arg(32);

#define POLY_RATIOS(FILL, KIND, BITS)                                                                        \
    static const CBenchRatio s##FILL##KIND##BITS##Ref(                                                       \
        "BM_" #FILL "_Engine/" #KIND "/" #BITS, "BM_" #FILL "_RefScanline/" #KIND "/" #BITS);                \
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
