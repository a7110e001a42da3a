// The display mode's drawing primitives and the particles, each beside a plain loop writing the
// same pixels in the same run.
//
//   BM_Lines_Engine/<bits>        200 seeded one-pixel lines across the back surface
//                                 (DrawLineOnSurface into a lock of the whole surface)
//   BM_Lines_RefBresenham/<bits>  the same 200 lines drawn by a plain Bresenham loop, one typed
//                                 store per pixel
//   BM_Lines_LowerBoundStores/<bits>
//                                 a loop storing the colour into each pixel those lines set (the
//                                 pixels listed beforehand: no line is walked)
//   BM_Light_Engine/<bits>        a light of radius 100 in the middle of a grey back surface
//                                 (DrawLightingEffect)
//   BM_Light_Ref/<bits>           a loop scaling the channels of each pixel of the light's ellipse
//                                 by one factor
//   BM_Particles_Engine/<bits>    2,000 seeded particles with trails of 6 ticks drawn as lines
//                                 (CParticle::Render into the locked back surface)
//   BM_Particles_LowerBoundStores/<bits>
//                                 a loop storing the colour into each pixel those trails set (the
//                                 pixels listed beforehand: no particle moves, no trail is walked)
//
// The display runs on the memory surfaces (SDL's dummy driver) at 16 (5-6-5), 24 and 32 bits. The
// pixel lists of the line and particle references are taken from the engine's own output before
// timing. After the
// run the ratio of each engine entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchDisplay.h"
#include "BenchRatios.h"
#include "CParticle.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "TempDir.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Ini.h"

namespace {

const int DEPTHS[] = { 16, 24, 32 };
const int NUM_LINES = 200;
const int NUM_PARTICLES = 2000;
const COLORREF COLOUR = RGB(250, 200, 100);
const RECT SCREEN = { 0, 0, 640, 480 };

struct LineSpec {
    INT x1, y1, x2, y2;
};

// The display at a depth, the seeded figures, and the back surface's lock.
class CBenchEnv {
public:
    static CBenchEnv& Get()
    {
        static CBenchEnv* pEnv = new CBenchEnv();
        return *pEnv;
    }

    BOOL Use(int nBits)
    {
        if (!m_display.Use(nBits)) {
            return FALSE;
        }
        m_nBits = nBits;
        return TRUE;
    }

    CVidOmn& Mode() { return m_display.Mode(); }
    int BytesPerPixel() const { return m_nBits / 8; }

    // Locks the whole back surface and makes it the primitives' draw surface.
    BOOL Lock()
    {
        std::memset(&m_desc, 0, sizeof(m_desc));
        m_desc.dwSize = sizeof(m_desc);
        if (!Mode().LockSurface(CVIDOMN_SURFACE_BACK, &m_desc, NULL)) {
            return FALSE;
        }
        Mode().SetDrawSurface(&m_desc);
        return TRUE;
    }
    void Unlock()
    {
        Mode().SetDrawSurface(NULL);
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, m_desc.lpSurface);
    }
    BYTE* Pixels() { return static_cast<BYTE*>(m_desc.lpSurface); }

    // Fills the locked surface with a byte, draws, and lists the byte offsets of the pixels that
    // changed.
    template <class F> std::vector<size_t> Touched(F draw)
    {
        const size_t nRow = static_cast<size_t>(640) * BytesPerPixel();
        for (int y = 0; y < 480; y++) {
            std::memset(Pixels() + static_cast<size_t>(y) * m_desc.lPitch, 0x11, nRow);
        }
        draw();
        std::vector<size_t> aOffsets;
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                const size_t i
                    = static_cast<size_t>(y) * m_desc.lPitch + static_cast<size_t>(x) * BytesPerPixel();
                for (int k = 0; k < BytesPerPixel(); k++) {
                    if (Pixels()[i + k] != 0x11) {
                        aOffsets.push_back(i);
                        break;
                    }
                }
            }
        }
        return aOffsets;
    }

    void DrawLines()
    {
        for (const LineSpec& l : m_aLines) {
            Mode().DrawLineOnSurface(l.x1, l.y1, l.x2, l.y2, &m_desc, SCREEN, COLOUR, FALSE);
        }
    }
    void DrawLight()
    {
        Mode().DrawLightingEffect(
            &m_desc, POINT { 320, 240 }, SIZE { 100, 100 }, RGB(200, 180, 160), RGB(40, 40, 40));
    }
    void DrawParticles()
    {
        const CRect rClip(SCREEN);
        for (CParticle& p : m_aParticles) {
            p.Render(m_desc.lpSurface, m_desc.lPitch, rClip, CPARTICLE_DRAW_LINES, 1);
        }
    }

    void Shutdown() { m_display.Shutdown(); }

    std::vector<LineSpec> m_aLines;
    std::vector<CParticle> m_aParticles;
    DDSURFACEDESC m_desc;

private:
    CBenchEnv()
    {
        std::mt19937 rng(148);
        auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int i = 0; i < NUM_LINES; i++) {
            m_aLines.push_back({ pick(0, 639), pick(0, 479), pick(0, 639), pick(0, 479) });
        }
        for (int i = 0; i < NUM_PARTICLES; i++) {
            CParticle p(pick(20, 620) * 1024, pick(40, 600) * 1024, pick(1, 60) * 1024, pick(-3000, 3000),
                pick(-3000, 3000), pick(-4000, 1000), RGB(pick(0, 255), pick(0, 255), pick(0, 255)), 6, 1024,
                0);
            p.m_nAge = 10;
            m_aParticles.push_back(p);
        }
    }

    CBenchDisplay m_display;
    int m_nBits = 0;
};

CBenchEnv* Prepare(benchmark::State& state)
{
    CBenchEnv& env = CBenchEnv::Get();
    if (!env.Use(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the display did not come up at this depth");
        return nullptr;
    }
    if (!env.Lock()) {
        state.SkipWithError("the back surface did not lock");
        return nullptr;
    }
    return &env;
}

// A pixel of N bytes read and written as one typed access (three byte accesses at 24 bits).
template <int N> inline DWORD LoadPixel(const BYTE* p)
{
    if constexpr (N == 2) {
        WORD w;
        std::memcpy(&w, p, sizeof(w));
        return w;
    } else if constexpr (N == 3) {
        return p[0] | (p[1] << 8) | (static_cast<DWORD>(p[2]) << 16);
    } else {
        DWORD v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
}

template <int N> inline void StorePixel(BYTE* p, DWORD v)
{
    if constexpr (N == 2) {
        const WORD w = static_cast<WORD>(v);
        std::memcpy(p, &w, sizeof(w));
    } else if constexpr (N == 3) {
        p[0] = static_cast<BYTE>(v);
        p[1] = static_cast<BYTE>(v >> 8);
        p[2] = static_cast<BYTE>(v >> 16);
    } else {
        std::memcpy(p, &v, sizeof(v));
    }
}

// Stores dwValue (the surface's own bytes) at every offset: a plain per-pixel store loop.
template <int N> void StoreAllOf(BYTE* pPixels, const std::vector<size_t>& aOffsets, DWORD dwValue)
{
    for (size_t i : aOffsets) {
        StorePixel<N>(pPixels + i, dwValue);
    }
}

void StoreAll(BYTE* pPixels, const std::vector<size_t>& aOffsets, DWORD dwValue, int nBytes)
{
    if (nBytes == 2) {
        StoreAllOf<2>(pPixels, aOffsets, dwValue);
    } else if (nBytes == 3) {
        StoreAllOf<3>(pPixels, aOffsets, dwValue);
    } else {
        StoreAllOf<4>(pPixels, aOffsets, dwValue);
    }
}

// The light's rule written plainly: each channel of each pixel scaled by 160 / 64 and clamped.
template <int N>
void ScaleAll(
    BYTE* pPixels, const std::vector<size_t>& aOffsets, const int (&aShift)[3], const int (&aBits)[3])
{
    for (size_t i : aOffsets) {
        const DWORD v = LoadPixel<N>(pPixels + i);
        DWORD out = 0;
        for (int k = 0; k < 3; k++) {
            const DWORD maxv = (1u << aBits[k]) - 1;
            const DWORD c = (((v >> aShift[k]) & maxv) * 160) >> 6;
            out |= (c > maxv ? maxv : c) << aShift[k];
        }
        StorePixel<N>(pPixels + i, out);
    }
}

void BM_Lines_Engine(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    for (auto _ : state) {
        pEnv->DrawLines();
        benchmark::ClobberMemory();
    }
    pEnv->Unlock();
}

// One line from (x1, y1) to (x2, y2), both ends drawn, every pixel inside the surface.
template <int N> void BresenhamLine(BYTE* pPixels, LONG lPitch, LineSpec l, DWORD dwValue)
{
    const int dx = std::abs(l.x2 - l.x1);
    const int dy = -std::abs(l.y2 - l.y1);
    const int sx = l.x1 < l.x2 ? 1 : -1;
    const int sy = l.y1 < l.y2 ? 1 : -1;
    int nError = dx + dy;
    for (;;) {
        StorePixel<N>(
            pPixels + static_cast<ptrdiff_t>(l.y1) * lPitch + static_cast<ptrdiff_t>(l.x1) * N, dwValue);
        if (l.x1 == l.x2 && l.y1 == l.y2) {
            break;
        }
        const int e2 = 2 * nError;
        if (e2 >= dy) {
            nError += dy;
            l.x1 += sx;
        }
        if (e2 <= dx) {
            nError += dx;
            l.y1 += sy;
        }
    }
}

template <int N> void BresenhamLines(CBenchEnv& env, DWORD dwValue)
{
    for (const LineSpec& l : env.m_aLines) {
        BresenhamLine<N>(env.Pixels(), env.m_desc.lPitch, l, dwValue);
    }
}

void BM_Lines_RefBresenham(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    const DWORD dwValue = pEnv->Mode().ConvertToSurfaceRGB(COLOUR);
    for (auto _ : state) {
        switch (pEnv->BytesPerPixel()) {
        case 2:
            BresenhamLines<2>(*pEnv, dwValue);
            break;
        case 3:
            BresenhamLines<3>(*pEnv, dwValue);
            break;
        default:
            BresenhamLines<4>(*pEnv, dwValue);
            break;
        }
        benchmark::ClobberMemory();
    }
    pEnv->Unlock();
}

void BM_Lines_LowerBoundStores(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    const std::vector<size_t> aOffsets = pEnv->Touched([pEnv] { pEnv->DrawLines(); });
    const DWORD dwValue = pEnv->Mode().ConvertToSurfaceRGB(COLOUR);
    for (auto _ : state) {
        StoreAll(pEnv->Pixels(), aOffsets, dwValue, pEnv->BytesPerPixel());
        benchmark::ClobberMemory();
    }
    pEnv->Unlock();
}

void BM_Light_Engine(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    for (auto _ : state) {
        // Grey again each time, so that every pass does the same work (the reference does too).
        state.PauseTiming();
        pEnv->Touched([] {});
        state.ResumeTiming();
        pEnv->DrawLight();
        benchmark::ClobberMemory();
    }
    pEnv->Unlock();
}

void BM_Light_Ref(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    // The light writes every pixel of its ellipse (most of them by a factor that rounds to 1, which
    // leaves them as they were): the same ellipse's pixels, row by row.
    std::vector<size_t> aOffsets;
    for (int dy = -100; dy <= 100; dy++) {
        const int nHalf = static_cast<int>(100.0 * std::sqrt(1.0 - (dy * dy) / 10000.0));
        for (int dx = -nHalf; dx < nHalf; dx++) {
            aOffsets.push_back(static_cast<size_t>(240 + dy) * static_cast<size_t>(pEnv->m_desc.lPitch)
                + static_cast<size_t>(320 + dx) * static_cast<size_t>(pEnv->BytesPerPixel()));
        }
    }
    const CVidMode& mode = pEnv->Mode();
    const int nBytes = pEnv->BytesPerPixel();
    const int aShift[3] = { mode.m_nRShift, mode.m_nGShift, mode.m_nBShift };
    const int aBits[3] = { nBytes == 2 ? mode.m_nRBits : 8, nBytes == 2 ? mode.m_nGBits : 8,
        nBytes == 2 ? mode.m_nBBits : 8 };
    state.counters["pixels"] = static_cast<double>(aOffsets.size());
    for (auto _ : state) {
        state.PauseTiming();
        pEnv->Touched([] {});
        state.ResumeTiming();
        BYTE* pPixels = pEnv->Pixels();
        if (nBytes == 2) {
            ScaleAll<2>(pPixels, aOffsets, aShift, aBits);
        } else if (nBytes == 3) {
            ScaleAll<3>(pPixels, aOffsets, aShift, aBits);
        } else {
            ScaleAll<4>(pPixels, aOffsets, aShift, aBits);
        }
        benchmark::ClobberMemory();
    }
    pEnv->Unlock();
}

void BM_Particles_Engine(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    for (auto _ : state) {
        pEnv->DrawParticles();
        benchmark::ClobberMemory();
    }
    pEnv->Unlock();
}

void BM_Particles_LowerBoundStores(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    const std::vector<size_t> aOffsets = pEnv->Touched([pEnv] { pEnv->DrawParticles(); });
    const DWORD dwValue = pEnv->Mode().ConvertToSurfaceRGB(COLOUR);
    for (auto _ : state) {
        StoreAll(pEnv->Pixels(), aOffsets, dwValue, pEnv->BytesPerPixel());
        benchmark::ClobberMemory();
    }
    pEnv->Unlock();
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    const std::pair<const char*, void (*)(benchmark::State&)> aEntries[] = {
        { "BM_Lines_Engine", BM_Lines_Engine },
        { "BM_Lines_RefBresenham", BM_Lines_RefBresenham },
        { "BM_Lines_LowerBoundStores", BM_Lines_LowerBoundStores },
        { "BM_Light_Engine", BM_Light_Engine },
        { "BM_Light_Ref", BM_Light_Ref },
        { "BM_Particles_Engine", BM_Particles_Engine },
        { "BM_Particles_LowerBoundStores", BM_Particles_LowerBoundStores },
    };
    const std::pair<const char*, const char*> aPairs[] = {
        { "BM_Lines_Engine", "BM_Lines_RefBresenham" },
        { "BM_Lines_Engine", "BM_Lines_LowerBoundStores" },
        { "BM_Light_Engine", "BM_Light_Ref" },
        { "BM_Particles_Engine", "BM_Particles_LowerBoundStores" },
    };
    for (int nBits : DEPTHS) {
        const std::string sBits = "/" + std::to_string(nBits);
        for (const auto& entry : aEntries) {
            benchmark::RegisterBenchmark(entry.first, entry.second)->Arg(nBits);
        }
        for (const auto& pair : aPairs) {
            ratios.emplace_back(pair.first + sBits, pair.second + sBits);
        }
    }
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    // The display runs on memory surfaces; nothing here needs a screen or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto ratios = RegisterAll();
    const int nResult = RunBenchmarksWithRatios(argc, argv, ratios);
    CBenchEnv::Get().Shutdown();
    return nResult;
}
