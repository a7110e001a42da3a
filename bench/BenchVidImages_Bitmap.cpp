// Bitmap entries of bench_VidImages: 640 x 480 pictures drawn whole onto the back surface.
//
//   BM_Bitmap8_Engine/<bits>/<mode>       CVidBitmap::Render of an 8-bit bitmap: mode 0 flags 0,
//                                         mode 1 grey + tint (the realize takes the effects; the
//                                         row writer is the same)
//   BM_Bitmap8_RefSdl/<bits>/<mode>       SDL_BlitSurface of the INDEX8 picture with its palette
//                                         into a 640 x 480 surface of the display's format (mode
//                                         1: SDL_SetPaletteColors of the grey, tinted palette
//                                         before each blit)
//   BM_Bitmap24_Engine/<bits>/<mode>      the same with a 24-bit bitmap: mode 0 plain, mode 1
//                                         keyed with the translucent shadow, mode 2 grey + tint
//                                         (the effects writer)
//   BM_Bitmap24_RefSdl/<bits>/0           SDL_BlitSurface of the BGR24 picture
//   BM_Bitmap24_LowerBoundSdl/<bits>/<mode>
//                                         the same blit, mode 1 with SDL_SetColorKey on pure
//                                         green, mode 2 with SDL_SetSurfaceColorMod: floors, as
//                                         SDL neither blends the shadow nor greys the picture
//   BM_Bitmap_LowerBoundMemcpy/<bits>     memcpy of 640 x 480 pixels of the display's depth
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchVidImages.h"
#include "BmpBuilder.h"
#include "CResBitmap.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidOmn.h"

namespace {

const int PICTURE_W = 640;
const int PICTURE_H = 480;

// A BMP resource placed from bytes, parsed, without a key entry; one demand held throughout.
class CPlacedBitmap : public CResBitmap {
public:
    explicit CPlacedBitmap(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        m_dwID = 0xFFF00000;
        m_nBytesRead = m_nResSizeFile;
        m_bHeld = Demand() != nullptr;
    }
    ~CPlacedBitmap() override
    {
        if (m_bHeld) {
            Release();
        }
    }
    BOOL m_bHeld = FALSE;
};

// One picture: the resource, the image on it, and the same pixels as an SDL surface.
struct SPicture {
    BmpSpec model;
    CPlacedBitmap res;
    CVidBitmap image;
    SDL_Surface* pSdl = nullptr;

    explicit SPicture(const BmpSpec& spec)
        : model(spec)
        , res(spec.Bytes())
    {
        image.SetRes(&res);
        image.SetTintColor(RGB(200, 180, 120));
        if (spec.nBits == 8) {
            pSdl = SDL_CreateRGBSurfaceWithFormat(0, spec.nWidth, spec.nHeight, 8, SDL_PIXELFORMAT_INDEX8);
            std::vector<SDL_Color> colors(256);
            for (int i = 0; i < 256; i++) {
                colors[size_t(i)] = SDL_Color { spec.aPalette[size_t(i) * 3],
                    spec.aPalette[size_t(i) * 3 + 1], spec.aPalette[size_t(i) * 3 + 2], 255 };
            }
            SDL_SetPaletteColors(pSdl->format->palette, colors.data(), 0, 256);
            for (int y = 0; y < spec.nHeight; y++) {
                memcpy(static_cast<BYTE*>(pSdl->pixels) + y * pSdl->pitch,
                    &spec.aPixels[size_t(y) * size_t(spec.nWidth)], size_t(spec.nWidth));
            }
        } else {
            pSdl = SDL_CreateRGBSurfaceWithFormat(0, spec.nWidth, spec.nHeight, 24, SDL_PIXELFORMAT_BGR24);
            for (int y = 0; y < spec.nHeight; y++) {
                BYTE* pRow = static_cast<BYTE*>(pSdl->pixels) + y * pSdl->pitch;
                for (int x = 0; x < spec.nWidth; x++) {
                    const DWORD rgb = spec.Colour(x, y);
                    pRow[3 * x] = GetBValue(rgb);
                    pRow[3 * x + 1] = GetGValue(rgb);
                    pRow[3 * x + 2] = GetRValue(rgb);
                }
            }
        }
        SDL_SetSurfaceBlendMode(pSdl, SDL_BLENDMODE_NONE);
    }
    ~SPicture()
    {
        image.SetRes(nullptr);
        SDL_FreeSurface(pSdl);
    }
};

SPicture& Picture8()
{
    static SPicture* p = new SPicture(BmpSpec::Seeded8(PICTURE_W, PICTURE_H, 11));
    return *p;
}

SPicture& Picture24()
{
    static SPicture* p = new SPicture(BmpSpec::Seeded24(PICTURE_W, PICTURE_H, 12));
    return *p;
}

DWORD Flags(int nBitmapBits, int nMode)
{
    const DWORD dwEffects = CVIDPALETTE_GREY | CVIDPALETTE_TINT;
    if (nBitmapBits == 8) {
        return nMode == 1 ? dwEffects : 0;
    }
    return nMode == 1 ? (CVIDIMG_TRANSPARENT | CVIDCELL_TRANSLUCENT_SHADOW) : (nMode == 2 ? dwEffects : 0);
}

void RunEngine(benchmark::State& state, SPicture& (*pPicture)())
{
    const int nBits = static_cast<int>(state.range(0));
    const int nMode = static_cast<int>(state.range(1));
    if (!VidImagesDisplay().Use(nBits)) {
        state.SkipWithError("the display cannot be brought up at this depth");
        return;
    }
    // Made once the display is up: the resource's demand needs the application.
    SPicture& picture = pPicture();
    const DWORD dwFlags = Flags(picture.model.nBits, nMode);
    const CRect rClip(0, 0, PICTURE_W, PICTURE_H);
    for (auto _ : state) {
        if (!picture.image.Render(CVIDOMN_SURFACE_BACK, 0, 0, rClip, dwFlags, TRUE)) {
            state.SkipWithError("Render failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * PICTURE_W * PICTURE_H);
}

void RunSdl(benchmark::State& state, SPicture& (*pPicture)())
{
    const int nBits = static_cast<int>(state.range(0));
    const int nMode = static_cast<int>(state.range(1));
    if (!VidImagesDisplay().Use(nBits)) {
        state.SkipWithError("the display cannot be brought up at this depth");
        return;
    }
    SPicture& picture = pPicture();
    SDL_Surface* pDest
        = SDL_CreateRGBSurfaceWithFormat(0, PICTURE_W, PICTURE_H, nBits, VidImagesSdlFormat(nBits));
    SDL_Surface* pSrc = picture.pSdl;
    const bool bKeyed = picture.model.nBits == 24 && nMode == 1;
    const bool bTint = (picture.model.nBits == 8 && nMode == 1) || nMode == 2;
    SDL_SetColorKey(pSrc, bKeyed ? SDL_TRUE : SDL_FALSE, SDL_MapRGB(pSrc->format, 0, 255, 0));
    // An indexed picture takes its effects through its palette (set again at every draw, as the
    // engine realizes at every draw); a true-colour one through SDL's colour modulation.
    const bool bIndexed = picture.model.nBits == 8;
    std::vector<SDL_Color> tinted(256);
    for (int i = 0; bIndexed && i < 256; i++) {
        const BYTE* p = &picture.model.aPalette[size_t(i) * 3];
        const int a = (p[0] + p[1] + p[2]) >> 2;
        tinted[size_t(i)] = SDL_Color { BYTE(a * 200 >> 8), BYTE(a * 180 >> 8), BYTE(a * 120 >> 8), 255 };
    }
    SDL_SetSurfaceColorMod(pSrc, 255, 255, 255);
    if (bTint && !bIndexed) {
        SDL_SetSurfaceColorMod(pSrc, 200, 180, 120);
    }
    if (SDL_BlitSurface(pSrc, nullptr, pDest, nullptr) < 0) {
        state.SkipWithError(SDL_GetError());
    } else {
        for (auto _ : state) {
            if (bTint && bIndexed) {
                SDL_SetPaletteColors(pSrc->format->palette, tinted.data(), 0, 256);
            }
            SDL_BlitSurface(pSrc, nullptr, pDest, nullptr);
            benchmark::DoNotOptimize(pDest->pixels);
            benchmark::ClobberMemory();
        }
    }
    if (bIndexed) {
        std::vector<SDL_Color> colors(256);
        for (int i = 0; i < 256; i++) {
            const BYTE* p = &picture.model.aPalette[size_t(i) * 3];
            colors[size_t(i)] = SDL_Color { p[0], p[1], p[2], 255 };
        }
        SDL_SetPaletteColors(pSrc->format->palette, colors.data(), 0, 256);
    }
    SDL_SetColorKey(pSrc, SDL_FALSE, 0);
    SDL_SetSurfaceColorMod(pSrc, 255, 255, 255);
    SDL_FreeSurface(pDest);
    state.SetItemsProcessed(state.iterations() * PICTURE_W * PICTURE_H);
}

void BM_Bitmap8_Engine(benchmark::State& state)
{
    RunEngine(state, Picture8);
}

void BM_Bitmap8_RefSdl(benchmark::State& state)
{
    RunSdl(state, Picture8);
}

void BM_Bitmap24_Engine(benchmark::State& state)
{
    RunEngine(state, Picture24);
}

void BM_Bitmap24_RefSdl(benchmark::State& state)
{
    RunSdl(state, Picture24);
}

void BM_Bitmap24_LowerBoundSdl(benchmark::State& state)
{
    RunSdl(state, Picture24);
}

void BM_Bitmap_LowerBoundMemcpy(benchmark::State& state)
{
    const size_t nBytes
        = static_cast<size_t>(PICTURE_W) * PICTURE_H * static_cast<size_t>(state.range(0) / 8);
    std::vector<BYTE> aFrom(nBytes, 0x5A);
    std::vector<BYTE> aTo(nBytes);
    for (auto _ : state) {
        memcpy(aTo.data(), aFrom.data(), nBytes);
        benchmark::DoNotOptimize(aTo.data());
        benchmark::ClobberMemory();
    }
}

// The pairs, per depth and mode.
const std::vector<std::unique_ptr<CBenchRatio>> s_ratios = [] {
    std::vector<std::unique_ptr<CBenchRatio>> a;
    auto pair = [&a](const std::string& sEntry, const std::string& sReference) {
        a.push_back(std::make_unique<CBenchRatio>(sEntry.c_str(), sReference.c_str()));
    };
    for (int nBits : { 16, 24, 32 }) {
        const std::string sBits = std::to_string(nBits);
        for (int nMode : { 0, 1 }) {
            const std::string sArgs = "/" + sBits + "/" + std::to_string(nMode);
            pair("BM_Bitmap8_Engine" + sArgs, "BM_Bitmap8_RefSdl" + sArgs);
            pair("BM_Bitmap8_Engine" + sArgs, "BM_Bitmap_LowerBoundMemcpy/" + sBits);
        }
        for (int nMode : { 0, 1, 2 }) {
            const std::string sArgs = "/" + sBits + "/" + std::to_string(nMode);
            pair("BM_Bitmap24_Engine" + sArgs,
                (nMode == 0 ? "BM_Bitmap24_RefSdl" : "BM_Bitmap24_LowerBoundSdl") + sArgs);
            pair("BM_Bitmap24_Engine" + sArgs, "BM_Bitmap_LowerBoundMemcpy/" + sBits);
        }
    }
    return a;
}();

} // namespace

BENCHMARK(BM_Bitmap8_Engine)->ArgsProduct({ { 16, 24, 32 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bitmap8_RefSdl)->ArgsProduct({ { 16, 24, 32 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bitmap24_Engine)->ArgsProduct({ { 16, 24, 32 }, { 0, 1, 2 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bitmap24_RefSdl)->ArgsProduct({ { 16, 24, 32 }, { 0 } })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bitmap24_LowerBoundSdl)
    ->ArgsProduct({ { 16, 24, 32 }, { 1, 2 } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bitmap_LowerBoundMemcpy)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
