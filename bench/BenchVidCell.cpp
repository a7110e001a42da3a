// The sprite cell's pixel writers and its whole surface form, each beside references on the same
// data in the same run.
//
//   BM_CellFX<Writer>_Engine/<bits>    the FX writer (Plain, Shadow, Translucent, Brightest) of
//                                      the depth drawing a seeded 100 x 120 run-length encoded
//                                      frame (about half transparent, runs crossing rows, shadow
//                                      pixels) into a 100 x 120 area
//   BM_CellFX<Writer>_RefSdlRle/<bits> SDL_BlitSurface of the same frame as an INDEX8 surface with
//                                      its palette, colour key on the run-length index and
//                                      SDL_RLEACCEL (encoded before timing) into a surface of the
//                                      same format; the translucent entry with an alpha mod. The
//                                      shadow entry first mixes each shadow pixel's background
//                                      half with the shadow colour in a plain loop, then blits a
//                                      copy of the frame whose shadow pixels are keyed; the
//                                      brightest entry blits into a black scratch surface, then
//                                      keeps the larger of background and scratch per channel in
//                                      a plain loop
//   BM_CellFX_LowerBoundMemcpy/<bits>  memcpy of 100 x 120 pixels
//   BM_CellSurface_Engine/<bits>       CVidCell::Render onto the back surface: key fill of the FX
//                                      rectangle, the plain writer, keyed copy back
//   BM_CellSurface_RefSdl/<bits>       the key fill of the FX rectangle as a plain row fill, the
//                                      frame's SDL RLE blit, the keyed copy back as a plain row
//                                      loop (SDL_FillRect and the keyed SDL_BlitSurface take slow
//                                      generic paths on these surfaces)
//
// The display runs on the memory surfaces (SDL's dummy driver) at 16 (5-6-5), 24 and 32 bits.
// After the run the ratio of each engine entry to its references is printed.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "BenchDisplay.h"
#include "BenchRatios.h"
#include "CResCell.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "TempDir.h"
#include "dx/DDrawTestHooks.h"
#include "win32/Ini.h"

namespace {

constexpr WORD FRAME_WIDTH = 100;
constexpr WORD FRAME_HEIGHT = 120;
constexpr BYTE RLE_INDEX = 0;
constexpr INT TRANS_VAL = 100;
const int DEPTHS[] = { 16, 24, 32 };

enum EWriter { W_PLAIN, W_SHADOW, W_TRANSLUCENT, W_BRIGHTEST };
const char* const WRITER_NAMES[] = { "Plain", "Shadow", "Translucent", "Brightest" };

// A BAM resource placed from bytes, parsed, without a key entry.
class CPlacedCell : public CResCell {
public:
    explicit CPlacedCell(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        m_bParseOk = ParseLoaded();
        // Loaded as far as the resource manager can tell (a loose-file locator, no archive), so
        // that the cell's own demands find the bytes in place; one demand is held throughout.
        m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        m_dwID = 0xFFF00000;
        m_nBytesRead = m_nResSizeFile;
        m_bHeld = m_bParseOk && Demand() != nullptr;
    }
    ~CPlacedCell() override
    {
        if (m_bHeld) {
            Release();
        }
    }
    BOOL m_bParseOk;
    BOOL m_bHeld = FALSE;
};

Uint32 SdlFormat(int nBits)
{
    switch (nBits) {
    case 16:
        return SDL_PIXELFORMAT_RGB565;
    case 24:
        return SDL_PIXELFORMAT_BGR24; // bytes B, G, R as the engine's 24-bit surfaces
    default:
        return SDL_PIXELFORMAT_RGB888; // X8R8G8B8
    }
}

// The display, the cell and the SDL surfaces, built once and switched between depths.
class CBenchEnv {
public:
    static CBenchEnv& Get()
    {
        static CBenchEnv* pEnv = new CBenchEnv();
        return *pEnv;
    }

    // The display at nBits, and the SDL side in its format; FALSE when it cannot be brought up.
    BOOL Use(int nBits)
    {
        if (nBits == m_display.Bits()) {
            return TRUE;
        }
        if (!m_display.Use(nBits)) {
            return FALSE;
        }
        m_nBits = nBits;
        MakeSdlSurfaces();
        return TRUE;
    }

    CVidOmn& Mode() { return m_display.Mode(); }
    CVidCell& Cell() { return *m_pCell; }
    CPlacedCell& Res() { return *m_pRes; }
    const BAMFRAMEENTRY* Frame() { return m_pFrame; }
    int BytesPerPixel() const { return m_nBits / 8; }

    // The FX area the writers draw into.
    std::vector<BYTE> m_aArea;
    LONG m_lAreaPitch = 0;
    // The SDL side: the frame (plain and alpha-modded RLE surfaces), an area of the display's
    // format, an FX surface with the key and a screen-size back surface.
    SDL_Surface* m_pSrc = nullptr;
    SDL_Surface* m_pSrcAlpha = nullptr;
    SDL_Surface* m_pSrcNoShadow = nullptr; // shadow pixels (index 1) keyed too
    SDL_Surface* m_pScratch = nullptr; // frame size, the display's format
    std::vector<size_t> m_aShadowOffsets; // byte offsets in m_pDst of the shadow pixels
    struct SRun {
        int y;
        int x;
        int n;
    };
    std::vector<SRun> m_aOpaqueRuns; // the frame's runs of pixels that are not transparent
    Uint32 m_nShadow = 0; // the shadow colour in the display's format
    SDL_Surface* m_pDst = nullptr;
    SDL_Surface* m_pFx = nullptr;
    SDL_Surface* m_pBack = nullptr;
    std::vector<BYTE> m_aMemSrc;
    std::vector<BYTE> m_aMemDst;

    void Shutdown()
    {
        FreeSdlSurfaces();
        m_pCell->m_pFrame = nullptr;
        m_pCell->m_cResCell.m_pRes = nullptr;
        m_pCell.reset();
        m_display.Shutdown();
        m_pRes.reset();
    }

private:
    CBenchEnv()
    {

        BamBuilder bam;
        bam.SetRleIndex(RLE_INDEX);
        bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
        BamFrameSpec frame;
        frame.nWidth = FRAME_WIDTH;
        frame.nHeight = FRAME_HEIGHT;
        frame.aPixels = BamBuilder::RandomPixels(FRAME_WIDTH, FRAME_HEIGHT, RLE_INDEX, 42);
        frame.eStore = BamFrameSpec::RLE;
        bam.AddSequence({ bam.AddFrame(frame) });
        m_aPixels = frame.aPixels;
        m_aPalette = bam.GetPalette();
        m_pRes = std::make_unique<CPlacedCell>(bam.Bam());
        m_pCell = std::make_unique<CVidCell>();
        m_pCell->m_cResCell.m_pRes = m_pRes.get();
        m_pFrame = m_pRes->m_bHeld ? m_pRes->GetFrame(0, 0) : nullptr;
        m_pCell->m_pFrame = m_pFrame;
    }

    void FreeSdlSurfaces()
    {
        for (SDL_Surface** pp :
            { &m_pSrc, &m_pSrcAlpha, &m_pSrcNoShadow, &m_pScratch, &m_pDst, &m_pFx, &m_pBack }) {
            if (*pp != nullptr) {
                SDL_FreeSurface(*pp);
                *pp = nullptr;
            }
        }
    }

    SDL_Surface* MakeFrameSurface(BOOL bAlpha, BOOL bNoShadow = FALSE)
    {
        SDL_Surface* pSurface
            = SDL_CreateRGBSurfaceWithFormat(0, FRAME_WIDTH, FRAME_HEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
        for (int y = 0; y < FRAME_HEIGHT; y++) {
            BYTE* pRow = static_cast<BYTE*>(pSurface->pixels) + y * pSurface->pitch;
            memcpy(pRow, &m_aPixels[y * FRAME_WIDTH], FRAME_WIDTH);
            for (int x = 0; x < FRAME_WIDTH && bNoShadow; x++) {
                if (pRow[x] == 1) {
                    pRow[x] = RLE_INDEX;
                }
            }
        }
        SDL_Color colors[256];
        for (int i = 0; i < 256; i++) {
            colors[i]
                = SDL_Color { m_aPalette[i].rgbRed, m_aPalette[i].rgbGreen, m_aPalette[i].rgbBlue, 255 };
        }
        SDL_SetPaletteColors(pSurface->format->palette, colors, 0, 256);
        SDL_SetColorKey(pSurface, SDL_TRUE, RLE_INDEX);
        if (bAlpha) {
            SDL_SetSurfaceBlendMode(pSurface, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(pSurface, static_cast<Uint8>(256 - TRANS_VAL));
        }
        SDL_SetSurfaceRLE(pSurface, 1);
        return pSurface;
    }

    void MakeSdlSurfaces()
    {
        FreeSdlSurfaces();
        const Uint32 nFormat = SdlFormat(m_nBits);
        m_pSrc = MakeFrameSurface(FALSE);
        m_pSrcAlpha = MakeFrameSurface(TRUE);
        m_pSrcNoShadow = MakeFrameSurface(FALSE, TRUE);
        m_pDst = SDL_CreateRGBSurfaceWithFormat(0, FRAME_WIDTH, FRAME_HEIGHT, m_nBits, nFormat);
        m_pScratch = SDL_CreateRGBSurfaceWithFormat(0, FRAME_WIDTH, FRAME_HEIGHT, m_nBits, nFormat);
        m_aShadowOffsets.clear();
        for (size_t i = 0; i < m_aPixels.size(); i++) {
            if (m_aPixels[i] == 1) {
                m_aShadowOffsets.push_back((i / FRAME_WIDTH) * static_cast<size_t>(m_pDst->pitch)
                    + (i % FRAME_WIDTH) * BytesPerPixel());
            }
        }
        m_aOpaqueRuns.clear();
        for (int y = 0; y < FRAME_HEIGHT; y++) {
            for (int x = 0; x < FRAME_WIDTH;) {
                int n = 0;
                const BYTE* pRow = &m_aPixels[size_t(y) * FRAME_WIDTH];
                while (x + n < FRAME_WIDTH && pRow[x + n] != RLE_INDEX) {
                    n++;
                }
                if (n > 0) {
                    m_aOpaqueRuns.push_back({ y, x, n });
                }
                x += n + 1;
            }
        }
        m_nShadow
            = SDL_MapRGB(m_pDst->format, m_aPalette[1].rgbRed, m_aPalette[1].rgbGreen, m_aPalette[1].rgbBlue);
        m_pFx = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, m_nBits, nFormat);
        m_pBack = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, m_nBits, nFormat);
        SDL_SetColorKey(m_pFx, SDL_TRUE, SDL_MapRGB(m_pFx->format, 0, 255, 0));
        // The run-length encoding happens at the first blit: before timing.
        SDL_BlitSurface(m_pSrc, NULL, m_pDst, NULL);
        SDL_BlitSurface(m_pSrcAlpha, NULL, m_pDst, NULL);
        SDL_BlitSurface(m_pSrcNoShadow, NULL, m_pDst, NULL);
        SDL_BlitSurface(m_pSrc, NULL, m_pScratch, NULL);
        SDL_BlitSurface(m_pSrc, NULL, m_pFx, NULL);
        m_lAreaPitch = static_cast<LONG>((FRAME_WIDTH * BytesPerPixel() + 3) & ~3);
        m_aArea.assign(static_cast<size_t>(m_lAreaPitch) * FRAME_HEIGHT, 0x40);
        m_aMemSrc.assign(static_cast<size_t>(FRAME_WIDTH) * FRAME_HEIGHT * BytesPerPixel(), 0x11);
        m_aMemDst.assign(m_aMemSrc.size(), 0);
    }

    CBenchDisplay m_display;
    std::unique_ptr<CPlacedCell> m_pRes;
    std::unique_ptr<CVidCell> m_pCell;
    const BAMFRAMEENTRY* m_pFrame = nullptr;
    std::vector<BYTE> m_aPixels;
    std::vector<RGBQUAD> m_aPalette;
    int m_nBits = 0;
};

// The environment at the benchmark's depth, or the run marked failed.
CBenchEnv* Prepare(benchmark::State& state)
{
    CBenchEnv& env = CBenchEnv::Get();
    if (env.Frame() == nullptr) {
        state.SkipWithError("the frame did not parse");
        return nullptr;
    }
    if (!env.Use(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the display did not come up at this depth");
        return nullptr;
    }
    return &env;
}

BOOL RunWriter(CBenchEnv& env, EWriter eWriter, int nBits)
{
    CVidCell& cell = env.Cell();
    void* pDest = env.m_aArea.data();
    const LONG lPitch = env.m_lAreaPitch;
    switch (nBits) {
    case 16:
        switch (eWriter) {
        case W_PLAIN:
            return cell.Render16(pDest, lPitch, 0);
        case W_SHADOW:
            return cell.RenderShadow16(pDest, lPitch, CVIDCELL_TRANSLUCENT_SHADOW);
        case W_TRANSLUCENT:
            return cell.RenderTranslucent16(pDest, lPitch, CVIDIMG_TRANSLUCENT, TRANS_VAL);
        case W_BRIGHTEST:
            return cell.RenderBrightest16(pDest, lPitch, CVIDCELL_BRIGHTEST);
        }
        break;
    case 24:
        switch (eWriter) {
        case W_PLAIN:
            return cell.RenderFX24(pDest, lPitch, 0);
        case W_SHADOW:
            return cell.RenderFXShadow24(pDest, lPitch, CVIDCELL_TRANSLUCENT_SHADOW);
        case W_TRANSLUCENT:
            return cell.RenderFXTranslucent24(pDest, lPitch, CVIDIMG_TRANSLUCENT, TRANS_VAL);
        case W_BRIGHTEST:
            return cell.RenderFXBrightest24(pDest, lPitch, CVIDCELL_BRIGHTEST);
        }
        break;
    default:
        switch (eWriter) {
        case W_PLAIN:
            return cell.RenderFX32(pDest, lPitch, 0, 255);
        case W_SHADOW:
            return cell.RenderFXShadow32(pDest, lPitch, CVIDCELL_TRANSLUCENT_SHADOW);
        case W_TRANSLUCENT:
            return cell.RenderFXTranslucent32(pDest, lPitch, CVIDIMG_TRANSLUCENT, TRANS_VAL);
        case W_BRIGHTEST:
            return cell.RenderFXBrightest32(pDest, lPitch, CVIDCELL_BRIGHTEST);
        }
        break;
    }
    return FALSE;
}

void BM_CellFX_Engine(benchmark::State& state, EWriter eWriter)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    const int nBits = static_cast<int>(state.range(0));
    if (!RunWriter(*pEnv, eWriter, nBits)) {
        state.SkipWithError("the writer answered FALSE");
        return;
    }
    for (auto _ : state) {
        RunWriter(*pEnv, eWriter, nBits);
        benchmark::DoNotOptimize(pEnv->m_aArea.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAME_WIDTH * FRAME_HEIGHT);
}

// Each channel the mean of a's and b's, rounded down; wLow holds each channel's lowest bit.
inline Uint32 HalfChannels(Uint32 a, Uint32 b, Uint32 nLow)
{
    return (a & b) + (((a ^ b) & ~nLow) >> 1);
}

// Each channel the larger of a's and b's.
inline Uint32 MaxChannels(Uint32 a, Uint32 b, const Uint32 (&aMasks)[3])
{
    return std::max(a & aMasks[0], b & aMasks[0]) | std::max(a & aMasks[1], b & aMasks[1])
        | std::max(a & aMasks[2], b & aMasks[2]);
}

template <int N> inline Uint32 LoadPixel(const BYTE* p)
{
    Uint32 v = 0;
    if constexpr (N == 3) {
        v = p[0] | (p[1] << 8) | (static_cast<Uint32>(p[2]) << 16);
    } else if constexpr (N == 2) {
        Uint16 w;
        memcpy(&w, p, sizeof(w));
        v = w;
    } else {
        memcpy(&v, p, sizeof(v));
    }
    return v;
}

template <int N> inline void StorePixel(BYTE* p, Uint32 v)
{
    if constexpr (N == 3) {
        p[0] = static_cast<BYTE>(v);
        p[1] = static_cast<BYTE>(v >> 8);
        p[2] = static_cast<BYTE>(v >> 16);
    } else if constexpr (N == 2) {
        const Uint16 w = static_cast<Uint16>(v);
        memcpy(p, &w, sizeof(w));
    } else {
        memcpy(p, &v, sizeof(v));
    }
}

// The shadow rule written plainly: each shadow pixel of the destination mixed half with the
// shadow colour.
template <int N> void MixShadows(CBenchEnv& env)
{
    const SDL_PixelFormat* pFormat = env.m_pDst->format;
    const Uint32 nAll = pFormat->Rmask | pFormat->Gmask | pFormat->Bmask;
    const Uint32 nLow = (pFormat->Rmask & (~pFormat->Rmask + 1)) | (pFormat->Gmask & (~pFormat->Gmask + 1))
        | (pFormat->Bmask & (~pFormat->Bmask + 1));
    const Uint32 nShadow = env.m_nShadow & nAll;
    BYTE* pPixels = static_cast<BYTE*>(env.m_pDst->pixels);
    for (size_t nOffset : env.m_aShadowOffsets) {
        BYTE* p = pPixels + nOffset;
        const Uint32 v = LoadPixel<N>(p);
        StorePixel<N>(p, (v & ~nAll) | HalfChannels(v & nAll, nShadow, nLow));
    }
}

// The max rule written plainly: every pixel of the destination under an opaque pixel of the frame
// the larger, per channel, of itself and the scratch surface's (the frame's opaque runs are known
// before timing; transparent pixels are left as they are and the scratch surface is read only
// where the frame's blit wrote it).
template <int N> void KeepBrightest(CBenchEnv& env)
{
    const SDL_PixelFormat* pFormat = env.m_pDst->format;
    const Uint32 aMasks[3] = { pFormat->Rmask, pFormat->Gmask, pFormat->Bmask };
    for (const CBenchEnv::SRun& run : env.m_aOpaqueRuns) {
        BYTE* d = static_cast<BYTE*>(env.m_pDst->pixels) + run.y * env.m_pDst->pitch + run.x * N;
        const BYTE* s
            = static_cast<const BYTE*>(env.m_pScratch->pixels) + run.y * env.m_pScratch->pitch + run.x * N;
        for (int x = 0; x < run.n; x++, d += N, s += N) {
            const Uint32 v = LoadPixel<N>(d);
            StorePixel<N>(
                d, (v & ~(aMasks[0] | aMasks[1] | aMasks[2])) | MaxChannels(v, LoadPixel<N>(s), aMasks));
        }
    }
}

template <int N> void RunSdlReference(CBenchEnv& env, EWriter eWriter)
{
    switch (eWriter) {
    case W_SHADOW:
        MixShadows<N>(env);
        SDL_BlitSurface(env.m_pSrcNoShadow, NULL, env.m_pDst, NULL);
        break;
    case W_BRIGHTEST:
        SDL_BlitSurface(env.m_pSrc, NULL, env.m_pScratch, NULL);
        KeepBrightest<N>(env);
        break;
    default:
        SDL_BlitSurface(eWriter == W_TRANSLUCENT ? env.m_pSrcAlpha : env.m_pSrc, NULL, env.m_pDst, NULL);
        break;
    }
}

void BM_CellFX_RefSdlRle(benchmark::State& state, EWriter eWriter)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    const int nBytes = pEnv->BytesPerPixel();
    for (auto _ : state) {
        if (nBytes == 2) {
            RunSdlReference<2>(*pEnv, eWriter);
        } else if (nBytes == 3) {
            RunSdlReference<3>(*pEnv, eWriter);
        } else {
            RunSdlReference<4>(*pEnv, eWriter);
        }
        benchmark::DoNotOptimize(pEnv->m_pDst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAME_WIDTH * FRAME_HEIGHT);
}

void BM_CellFX_LowerBoundMemcpy(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    for (auto _ : state) {
        memcpy(pEnv->m_aMemDst.data(), pEnv->m_aMemSrc.data(), pEnv->m_aMemSrc.size());
        benchmark::DoNotOptimize(pEnv->m_aMemDst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAME_WIDTH * FRAME_HEIGHT);
}

// The whole surface form onto the back surface at (200, 150), clipped to the screen.
BOOL RunSurfaceForm(CBenchEnv& env)
{
    CVidCell& cell = env.Cell();
    cell.m_pFrame = nullptr; // the form fetches the frame itself and gives it back
    const RECT rClip = { 0, 0, 640, 480 };
    return cell.Render(CVIDOMN_SURFACE_BACK, 200, 150, rClip, nullptr, 0, 0, -1);
}

void BM_CellSurface_Engine(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    if (!RunSurfaceForm(*pEnv)) {
        pEnv->Cell().m_pFrame = pEnv->Frame();
        state.SkipWithError("the surface form answered FALSE");
        return;
    }
    for (auto _ : state) {
        RunSurfaceForm(*pEnv);
    }
    pEnv->Cell().m_pFrame = pEnv->Frame();
    state.SetItemsProcessed(state.iterations() * FRAME_WIDTH * FRAME_HEIGHT);
}

// The key fill of the FX rectangle and the keyed copy back written as plain row loops: SDL's fill
// and keyed blit take slow generic paths on these surfaces (the fill alone costs more than the
// engine's whole form at 16 bits).
template <int N> void PlainKeyFill(SDL_Surface* pSurface, int nWidth, int nHeight, Uint32 nKey)
{
    for (int y = 0; y < nHeight; y++) {
        BYTE* p = static_cast<BYTE*>(pSurface->pixels) + y * pSurface->pitch;
        if constexpr (N == 2) {
            std::fill_n(reinterpret_cast<Uint16*>(p), nWidth, static_cast<Uint16>(nKey));
        } else if constexpr (N == 4) {
            std::fill_n(reinterpret_cast<Uint32*>(p), nWidth, nKey);
        } else {
            for (int x = 0; x < nWidth; x++) {
                StorePixel<N>(p + N * x, nKey);
            }
        }
    }
}

template <int N>
void PlainKeyedCopy(
    const SDL_Surface* pSource, SDL_Surface* pDest, int nWidth, int nHeight, int nX, int nY, Uint32 nKey)
{
    for (int y = 0; y < nHeight; y++) {
        const BYTE* s = static_cast<const BYTE*>(pSource->pixels) + y * pSource->pitch;
        BYTE* d = static_cast<BYTE*>(pDest->pixels) + (nY + y) * pDest->pitch + nX * N;
        for (int x = 0; x < nWidth; x++) {
            const Uint32 v = LoadPixel<N>(s + N * x);
            if (v != nKey) {
                StorePixel<N>(d + N * x, v);
            }
        }
    }
}

template <int N> void RunSurfaceReference(CBenchEnv& env, Uint32 nKey)
{
    PlainKeyFill<N>(env.m_pFx, FRAME_WIDTH, FRAME_HEIGHT, nKey);
    SDL_Rect rFrame = { 0, 0, FRAME_WIDTH, FRAME_HEIGHT };
    SDL_BlitSurface(env.m_pSrc, NULL, env.m_pFx, &rFrame);
    PlainKeyedCopy<N>(env.m_pFx, env.m_pBack, FRAME_WIDTH, FRAME_HEIGHT, 200, 150, nKey);
}

void BM_CellSurface_RefSdl(benchmark::State& state)
{
    CBenchEnv* pEnv = Prepare(state);
    if (pEnv == nullptr) {
        return;
    }
    SDL_Surface* pFx = pEnv->m_pFx;
    const Uint32 nKey = SDL_MapRGB(pFx->format, 0, 255, 0);
    const int nBytes = pEnv->BytesPerPixel();
    for (auto _ : state) {
        if (nBytes == 2) {
            RunSurfaceReference<2>(*pEnv, nKey);
        } else if (nBytes == 3) {
            RunSurfaceReference<3>(*pEnv, nKey);
        } else {
            RunSurfaceReference<4>(*pEnv, nKey);
        }
        benchmark::DoNotOptimize(pEnv->m_pBack->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FRAME_WIDTH * FRAME_HEIGHT);
}

std::vector<std::pair<std::string, std::string>> RegisterAll()
{
    std::vector<std::pair<std::string, std::string>> ratios;
    // Grouped by depth, so that the display switches depth three times in all.
    for (int nBits : DEPTHS) {
        const std::string sBits = "/" + std::to_string(nBits);
        benchmark::RegisterBenchmark("BM_CellFX_LowerBoundMemcpy", BM_CellFX_LowerBoundMemcpy)->Arg(nBits);
        for (int w = W_PLAIN; w <= W_BRIGHTEST; w++) {
            const EWriter eWriter = static_cast<EWriter>(w);
            const std::string sEngine = std::string("BM_CellFX") + WRITER_NAMES[w] + "_Engine";
            const std::string sRef = std::string("BM_CellFX") + WRITER_NAMES[w] + "_RefSdlRle";
            benchmark::RegisterBenchmark(sEngine.c_str(), BM_CellFX_Engine, eWriter)->Arg(nBits);
            benchmark::RegisterBenchmark(sRef.c_str(), BM_CellFX_RefSdlRle, eWriter)->Arg(nBits);
            ratios.emplace_back(sEngine + sBits, sRef + sBits);
            ratios.emplace_back(sEngine + sBits, "BM_CellFX_LowerBoundMemcpy" + sBits);
        }
        benchmark::RegisterBenchmark("BM_CellSurface_Engine", BM_CellSurface_Engine)->Arg(nBits);
        benchmark::RegisterBenchmark("BM_CellSurface_RefSdl", BM_CellSurface_RefSdl)->Arg(nBits);
        ratios.emplace_back("BM_CellSurface_Engine" + sBits, "BM_CellSurface_RefSdl" + sBits);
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
