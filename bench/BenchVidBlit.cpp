// Surface copies and fills through the software blitter, each beside references on the same data
// in the same run.
//
//   BM_Copy64_Engine{Soft,Layer}/<bits>     BltFast of a 64 x 64 tile into a 640 x 480 surface
//   BM_Copy64_Ref{Memcpy,Sdl}/<bits>        memcpy of the same rows; SDL_BlitSurface, no key
//   BM_Keyed256_Engine{Soft,Layer}/<bits>   keyed BltFast of a 256 x 256 work surface (a figure on
//                                           the key, about half keyed) back into the 640 x 480
//                                           surface
//   BM_Keyed256_RefSdlKey/<bits>            SDL_BlitSurface with the colour key
//   BM_Keyed256_LowerBound{Memcpy,SdlKeyRle}/<bits>
//                                           memcpy of the same rows (no key test); SDL_BlitSurface
//                                           with key + SDL_RLEACCEL, whose runs are encoded before
//                                           timing (no key test while copying)
//   BM_Mirror256_Engine{Soft,Layer}/<bits>  Blt with DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN
//                                           of the 256 x 256 surface
//   BM_Mirror256_RefLoop/<bits>             a plain loop copying the same rows mirrored both ways,
//                                           one typed pixel store at a time
//   BM_Mirror256_LowerBound{Memcpy,Sdl}/<bits>
//                                           memcpy of the same rows; SDL_BlitSurface, no key (SDL's
//                                           surface blit cannot mirror)
//   BM_Fill256_Engine{Soft,Layer}/<bits>    colour fill of 256 x 256 pixels
//   BM_Fill256_LowerBoundMemset/<bits>      memset of the same rows (a floor: one byte value,
//                                           not the colour)
//   BM_Fill256_RefFill/<bits>               a fill of the same value (the first row by a typed
//                                           fill, or pixel by pixel at 24 bits, then one memcpy
//                                           of it to each further row)
//
// "Soft" is the 16-bit routine of the blitter (16 bits only), "Layer" the blitter routing the
// blit to the surface layer (what every depth but 16 uses). After the run the ratio of each
// engine entry to its references (and how far it lies above its lower bounds) is printed.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "CVidSoftBlt.h"
#include "dx/DDraw.h"

namespace {

const DWORD DEST_W = 640;
const DWORD DEST_H = 480;
const DWORD TILE = 64;
const DWORD WORK = 256;

// The key value of each depth (pure green).
DWORD KeyValue(int nBits)
{
    return nBits == 16 ? 0x07E0 : 0x00FF00;
}

Uint32 SdlFormat(int nBits)
{
    return nBits == 16 ? SDL_PIXELFORMAT_RGB565
                       : (nBits == 24 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_XRGB8888);
}

// A surface of the layer and an SDL surface holding the same pixels.
struct SSurface {
    LPDIRECTDRAWSURFACE pDD = nullptr;
    SDL_Surface* pSdl = nullptr;
};

// Everything of one depth.
struct SDepth {
    int nBits = 0;
    LPDIRECTDRAW pDraw = nullptr;
    SSurface dest;
    SSurface tile; // 64 x 64 noise
    SSurface work; // 256 x 256 figure on the key, keyed
    SSurface workRle; // the same pixels as an RLE-accelerated SDL surface (no layer surface)
    std::vector<BYTE> aDestBytes; // the memcpy / memset references' destination (640 x 480)
    std::vector<BYTE> aWorkBytes; // the 256 x 256 pixels, tight
    std::vector<BYTE> aTileBytes; // the 64 x 64 pixels, tight
};

std::map<int, SDepth> g_depths;

LPDIRECTDRAWSURFACE MakeLayerSurface(LPDIRECTDRAW pDraw, DWORD w, DWORD h)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = w;
    desc.dwHeight = h;
    LPDIRECTDRAWSURFACE p = nullptr;
    if (pDraw->CreateSurface(&desc, &p, nullptr) != DD_OK) {
        std::abort();
    }
    return p;
}

// Writes the tight pixels into both surfaces.
void Upload(SSurface& s, const std::vector<BYTE>& aBytes, DWORD w, DWORD h, int nBytes)
{
    const size_t nRow = static_cast<size_t>(w) * nBytes;
    if (s.pDD != nullptr) {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        if (s.pDD->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
            std::abort();
        }
        for (DWORD y = 0; y < h; ++y) {
            std::memcpy(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch, &aBytes[y * nRow], nRow);
        }
        s.pDD->Unlock(desc.lpSurface);
    }
    SDL_LockSurface(s.pSdl);
    for (DWORD y = 0; y < h; ++y) {
        std::memcpy(static_cast<BYTE*>(s.pSdl->pixels) + y * s.pSdl->pitch, &aBytes[y * nRow], nRow);
    }
    SDL_UnlockSurface(s.pSdl);
}

void PutPixel(std::vector<BYTE>& a, size_t i, DWORD v, int nBytes)
{
    std::memcpy(&a[i * nBytes], &v, static_cast<size_t>(nBytes));
}

SDepth& Depth(int nBits)
{
    auto it = g_depths.find(nBits);
    if (it != g_depths.end()) {
        return it->second;
    }
    SDepth& d = g_depths[nBits];
    d.nBits = nBits;
    const int nBytes = nBits / 8;
    if (DirectDrawCreate(nullptr, &d.pDraw, nullptr) != DD_OK
        || d.pDraw->SetDisplayMode(DEST_W, DEST_H, static_cast<DWORD>(nBits)) != DD_OK) {
        std::abort();
    }
    const Uint32 nFormat = SdlFormat(nBits);
    d.dest.pDD = MakeLayerSurface(d.pDraw, DEST_W, DEST_H);
    d.dest.pSdl = SDL_CreateRGBSurfaceWithFormat(0, DEST_W, DEST_H, nBits, nFormat);
    d.tile.pDD = MakeLayerSurface(d.pDraw, TILE, TILE);
    d.tile.pSdl = SDL_CreateRGBSurfaceWithFormat(0, TILE, TILE, nBits, nFormat);
    d.work.pDD = MakeLayerSurface(d.pDraw, WORK, WORK);
    d.work.pSdl = SDL_CreateRGBSurfaceWithFormat(0, WORK, WORK, nBits, nFormat);
    d.workRle.pSdl = SDL_CreateRGBSurfaceWithFormat(0, WORK, WORK, nBits, nFormat);
    const DWORD dwMask = nBits == 16 ? 0xFFFF : 0xFFFFFF;

    std::mt19937 rng(11);
    const DWORD dwKey = KeyValue(nBits);
    d.aTileBytes.resize(static_cast<size_t>(TILE) * TILE * nBytes);
    for (size_t i = 0; i < static_cast<size_t>(TILE) * TILE; ++i) {
        PutPixel(d.aTileBytes, i, (rng() & dwMask) | 1, nBytes);
    }
    // A figure on the key: an ellipse of noise covering about half the surface.
    d.aWorkBytes.resize(static_cast<size_t>(WORK) * WORK * nBytes);
    for (DWORD y = 0; y < WORK; ++y) {
        for (DWORD x = 0; x < WORK; ++x) {
            const int dx = static_cast<int>(x) - 128;
            const int dy = static_cast<int>(y) - 128;
            const bool bInside = dx * dx * 2 + dy * dy < 128 * 128 * 13 / 10;
            DWORD v = (rng() & dwMask) | 1;
            if (v == dwKey) {
                v ^= 2;
            }
            PutPixel(d.aWorkBytes, static_cast<size_t>(y) * WORK + x, bInside ? v : dwKey, nBytes);
        }
    }
    Upload(d.tile, d.aTileBytes, TILE, TILE, nBytes);
    Upload(d.work, d.aWorkBytes, WORK, WORK, nBytes);
    Upload(d.workRle, d.aWorkBytes, WORK, WORK, nBytes);
    DDCOLORKEY key = { dwKey, dwKey };
    d.work.pDD->SetColorKey(DDCKEY_SRCBLT, &key);
    SDL_SetColorKey(d.work.pSdl, SDL_TRUE, dwKey);
    SDL_SetColorKey(d.workRle.pSdl, SDL_TRUE, dwKey);
    SDL_SetSurfaceRLE(d.workRle.pSdl, 1);
    // The first blit encodes the runs.
    SDL_Rect rAt = { 100, 100, static_cast<int>(WORK), static_cast<int>(WORK) };
    SDL_BlitSurface(d.workRle.pSdl, nullptr, d.dest.pSdl, &rAt);
    // Blend mode none so that SDL copies instead of blending.
    SDL_SetSurfaceBlendMode(d.tile.pSdl, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(d.work.pSdl, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(d.workRle.pSdl, SDL_BLENDMODE_NONE);
    d.aDestBytes.resize(static_cast<size_t>(DEST_W) * DEST_H * nBytes);
    return d;
}

// The blitter with every kind routed to its 16-bit software routine, and one with every kind
// routed to the layer (the constructor's routing).
CVidSoftBlt& SoftBlitter()
{
    static CVidSoftBlt blt;
    blt.m_pfnBlt = &CVidSoftBlt::SoftwareBlt;
    blt.m_pfnBltSrcKey = &CVidSoftBlt::SoftwareSrcKeyBlt;
    blt.m_pfnBltFx = &CVidSoftBlt::SoftwareBlt;
    blt.m_pfnBltFxSrcKey = &CVidSoftBlt::SoftwareSrcKeyBlt;
    blt.m_pfnBltFast = &CVidSoftBlt::SoftwareBlt;
    blt.m_pfnBltFastSrcKey = &CVidSoftBlt::SoftwareSrcKeyBlt;
    return blt;
}

CVidSoftBlt& LayerBlitter()
{
    static CVidSoftBlt blt;
    return blt;
}

CVidSoftBlt& Blitter(bool bSoft)
{
    return bSoft ? SoftBlitter() : LayerBlitter();
}

// Memcpy of h rows of w pixels from tight rows into the 640-wide reference destination at (x, y).
void CopyRows(SDepth& d, const std::vector<BYTE>& aSrc, DWORD w, DWORD h, DWORD x, DWORD y)
{
    const size_t nBytes = static_cast<size_t>(d.nBits / 8);
    const size_t nRow = w * nBytes;
    for (DWORD j = 0; j < h; ++j) {
        std::memcpy(&d.aDestBytes[((y + j) * DEST_W + x) * nBytes], &aSrc[j * nRow], nRow);
    }
}

void SetBytes(benchmark::State& state, DWORD w, DWORD h, int nBits)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w * h * (nBits / 8));
}

// ---- 64 x 64 BltFast ---------------------------------------------------------------------------------

void Copy64Engine(benchmark::State& state, bool bSoft)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    CVidSoftBlt& blt = Blitter(bSoft);
    RECT rSrc = { 0, 0, static_cast<LONG>(TILE), static_cast<LONG>(TILE) };
    for (auto _ : state) {
        HRESULT hr = blt.BltFast(d.dest.pDD, 101, 37, d.tile.pDD, &rSrc, DDBLTFAST_WAIT);
        benchmark::DoNotOptimize(hr);
    }
    SetBytes(state, TILE, TILE, d.nBits);
}

void BM_Copy64_EngineSoft(benchmark::State& state)
{
    Copy64Engine(state, true);
}

void BM_Copy64_EngineLayer(benchmark::State& state)
{
    Copy64Engine(state, false);
}

void BM_Copy64_RefMemcpy(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CopyRows(d, d.aTileBytes, TILE, TILE, 101, 37);
        benchmark::ClobberMemory();
    }
    SetBytes(state, TILE, TILE, d.nBits);
}

void BM_Copy64_RefSdl(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SDL_Rect rAt = { 101, 37, static_cast<int>(TILE), static_cast<int>(TILE) };
        int n = SDL_BlitSurface(d.tile.pSdl, nullptr, d.dest.pSdl, &rAt);
        benchmark::DoNotOptimize(n);
    }
    SetBytes(state, TILE, TILE, d.nBits);
}

// ---- 256 x 256 keyed copy back -----------------------------------------------------------------------

void Keyed256Engine(benchmark::State& state, bool bSoft)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    CVidSoftBlt& blt = Blitter(bSoft);
    RECT rSrc = { 0, 0, static_cast<LONG>(WORK), static_cast<LONG>(WORK) };
    for (auto _ : state) {
        HRESULT hr
            = blt.BltFast(d.dest.pDD, 101, 37, d.work.pDD, &rSrc, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        benchmark::DoNotOptimize(hr);
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

void BM_Keyed256_EngineSoft(benchmark::State& state)
{
    Keyed256Engine(state, true);
}

void BM_Keyed256_EngineLayer(benchmark::State& state)
{
    Keyed256Engine(state, false);
}

void BM_Keyed256_LowerBoundMemcpy(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CopyRows(d, d.aWorkBytes, WORK, WORK, 101, 37);
        benchmark::ClobberMemory();
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

void SdlKeyed(benchmark::State& state, bool bRle)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    SDL_Surface* pSrc = bRle ? d.workRle.pSdl : d.work.pSdl;
    for (auto _ : state) {
        SDL_Rect rAt = { 101, 37, static_cast<int>(WORK), static_cast<int>(WORK) };
        int n = SDL_BlitSurface(pSrc, nullptr, d.dest.pSdl, &rAt);
        benchmark::DoNotOptimize(n);
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

void BM_Keyed256_RefSdlKey(benchmark::State& state)
{
    SdlKeyed(state, false);
}

void BM_Keyed256_LowerBoundSdlKeyRle(benchmark::State& state)
{
    SdlKeyed(state, true);
}

// ---- 256 x 256 mirrored copy ---------------------------------------------------------------------------

void Mirror256Engine(benchmark::State& state, bool bSoft)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    CVidSoftBlt& blt = Blitter(bSoft);
    RECT rSrc = { 0, 0, static_cast<LONG>(WORK), static_cast<LONG>(WORK) };
    RECT rDest = { 101, 37, 101 + static_cast<LONG>(WORK), 37 + static_cast<LONG>(WORK) };
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
    for (auto _ : state) {
        HRESULT hr = blt.Blt(d.dest.pDD, &rDest, d.work.pDD, &rSrc, DDBLT_DDFX | DDBLT_WAIT, &fx);
        benchmark::DoNotOptimize(hr);
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

void BM_Mirror256_EngineSoft(benchmark::State& state)
{
    Mirror256Engine(state, true);
}

void BM_Mirror256_EngineLayer(benchmark::State& state)
{
    Mirror256Engine(state, false);
}

// The 256 x 256 pixels mirrored both ways into a 640-wide destination at (101, 37), one typed
// pixel store at a time: T is the pixel's word (uint16_t, uint32_t), or three bytes at 24 bits.
template <class T> void MirrorRows(const T* pSrc, T* pDest)
{
    for (DWORD j = 0; j < WORK; ++j) {
        const T* s = pSrc + static_cast<size_t>(WORK - 1 - j) * WORK;
        T* d = pDest + static_cast<size_t>(37 + j) * DEST_W + 101;
        for (DWORD i = 0; i < WORK; ++i) {
            d[i] = s[WORK - 1 - i];
        }
    }
}

void MirrorRows24(const BYTE* pSrc, BYTE* pDest)
{
    for (DWORD j = 0; j < WORK; ++j) {
        const BYTE* s = pSrc + static_cast<size_t>(WORK - 1 - j) * WORK * 3 + (WORK - 1) * 3;
        BYTE* d = pDest + (static_cast<size_t>(37 + j) * DEST_W + 101) * 3;
        for (DWORD i = 0; i < WORK; ++i, s -= 3, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

// The work pixels as words of T, and a 640 x 480 destination of them.
template <class T> void MirrorLoop(benchmark::State& state, const SDepth& d)
{
    std::vector<T> aSrc(static_cast<size_t>(WORK) * WORK);
    std::vector<T> aDest(static_cast<size_t>(DEST_W) * DEST_H);
    std::memcpy(aSrc.data(), d.aWorkBytes.data(), d.aWorkBytes.size());
    for (auto _ : state) {
        MirrorRows(aSrc.data(), aDest.data());
        benchmark::ClobberMemory();
    }
}

void BM_Mirror256_RefLoop(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    if (d.nBits == 16) {
        MirrorLoop<uint16_t>(state, d);
    } else if (d.nBits == 32) {
        MirrorLoop<uint32_t>(state, d);
    } else {
        for (auto _ : state) {
            MirrorRows24(d.aWorkBytes.data(), d.aDestBytes.data());
            benchmark::ClobberMemory();
        }
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

void BM_Mirror256_LowerBoundMemcpy(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CopyRows(d, d.aWorkBytes, WORK, WORK, 101, 37);
        benchmark::ClobberMemory();
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

void BM_Mirror256_LowerBoundSdl(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    SDL_SetColorKey(d.work.pSdl, SDL_FALSE, 0);
    for (auto _ : state) {
        SDL_Rect rAt = { 101, 37, static_cast<int>(WORK), static_cast<int>(WORK) };
        int n = SDL_BlitSurface(d.work.pSdl, nullptr, d.dest.pSdl, &rAt);
        benchmark::DoNotOptimize(n);
    }
    SDL_SetColorKey(d.work.pSdl, SDL_TRUE, KeyValue(d.nBits));
    SetBytes(state, WORK, WORK, d.nBits);
}

// ---- 256 x 256 colour fill -----------------------------------------------------------------------------

void Fill256Engine(benchmark::State& state, bool bSoft)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    CVidSoftBlt& blt = Blitter(bSoft);
    RECT rDest = { 101, 37, 101 + static_cast<LONG>(WORK), 37 + static_cast<LONG>(WORK) };
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x4208;
    for (auto _ : state) {
        HRESULT hr = blt.Blt(d.dest.pDD, &rDest, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        benchmark::DoNotOptimize(hr);
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

void BM_Fill256_EngineSoft(benchmark::State& state)
{
    Fill256Engine(state, true);
}

void BM_Fill256_EngineLayer(benchmark::State& state)
{
    Fill256Engine(state, false);
}

void BM_Fill256_LowerBoundMemset(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    const size_t nBytes = static_cast<size_t>(d.nBits / 8);
    for (auto _ : state) {
        for (DWORD j = 0; j < WORK; ++j) {
            std::memset(&d.aDestBytes[((37 + j) * DEST_W + 101) * nBytes], 0x42, WORK * nBytes);
        }
        benchmark::ClobberMemory();
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

// The fill colour in every pixel of the 256 x 256 rectangle of a 640 x 480 destination of words
// of T: the first row by a typed fill, every further row a copy of it (one memcpy a row).
template <class T> void FillLoop(benchmark::State& state, T value)
{
    std::vector<T> aDest(static_cast<size_t>(DEST_W) * DEST_H);
    for (auto _ : state) {
        T* pFirst = aDest.data() + static_cast<size_t>(37) * DEST_W + 101;
        std::fill_n(pFirst, WORK, value);
        for (DWORD j = 1; j < WORK; ++j) {
            std::memcpy(pFirst + static_cast<size_t>(j) * DEST_W, pFirst, WORK * sizeof(T));
        }
        benchmark::ClobberMemory();
    }
}

void BM_Fill256_RefFill(benchmark::State& state)
{
    SDepth& d = Depth(static_cast<int>(state.range(0)));
    const DWORD dwColor = 0x4208;
    if (d.nBits == 16) {
        FillLoop<uint16_t>(state, static_cast<uint16_t>(dwColor));
    } else if (d.nBits == 32) {
        FillLoop<uint32_t>(state, dwColor);
    } else {
        for (auto _ : state) {
            // The first row pixel by pixel, every further row a copy of it.
            BYTE* pFirst = &d.aDestBytes[(static_cast<size_t>(37) * DEST_W + 101) * 3];
            for (DWORD i = 0; i < WORK; ++i) {
                pFirst[3 * i] = static_cast<BYTE>(dwColor);
                pFirst[3 * i + 1] = static_cast<BYTE>(dwColor >> 8);
                pFirst[3 * i + 2] = static_cast<BYTE>(dwColor >> 16);
            }
            for (DWORD j = 1; j < WORK; ++j) {
                std::memcpy(pFirst + static_cast<size_t>(j) * DEST_W * 3, pFirst, WORK * 3);
            }
            benchmark::ClobberMemory();
        }
    }
    SetBytes(state, WORK, WORK, d.nBits);
}

} // namespace

BENCHMARK(BM_Copy64_EngineSoft)->Arg(16);
BENCHMARK(BM_Copy64_EngineLayer)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Copy64_RefMemcpy)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Copy64_RefSdl)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Keyed256_EngineSoft)->Arg(16);
BENCHMARK(BM_Keyed256_EngineLayer)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Keyed256_RefSdlKey)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Keyed256_LowerBoundMemcpy)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Keyed256_LowerBoundSdlKeyRle)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Mirror256_EngineSoft)->Arg(16);
BENCHMARK(BM_Mirror256_EngineLayer)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Mirror256_RefLoop)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Mirror256_LowerBoundMemcpy)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Mirror256_LowerBoundSdl)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Fill256_EngineSoft)->Arg(16);
BENCHMARK(BM_Fill256_EngineLayer)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Fill256_LowerBoundMemset)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_Fill256_RefFill)->Arg(16)->Arg(24)->Arg(32);

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::pair<std::string, std::string>> ratios;
    const struct {
        const char* szWhat;
        std::vector<const char*> aRefs;
    } groups[] = {
        { "Copy64", { "RefMemcpy", "RefSdl" } },
        { "Keyed256", { "RefSdlKey", "LowerBoundMemcpy", "LowerBoundSdlKeyRle" } },
        { "Mirror256", { "RefLoop", "LowerBoundMemcpy", "LowerBoundSdl" } },
        { "Fill256", { "LowerBoundMemset", "RefFill" } },
    };
    for (const auto& g : groups) {
        for (int nBits : { 16, 24, 32 }) {
            const std::string sBits = "/" + std::to_string(nBits);
            for (const char* szEngine : { "EngineSoft", "EngineLayer" }) {
                if (nBits != 16 && std::strcmp(szEngine, "EngineSoft") == 0) {
                    continue;
                }
                for (const char* szRef : g.aRefs) {
                    ratios.emplace_back(std::string("BM_") + g.szWhat + "_" + szEngine + sBits,
                        std::string("BM_") + g.szWhat + "_" + szRef + sBits);
                }
            }
        }
    }
    return RunBenchmarksWithRatios(argc, argv, ratios);
}
