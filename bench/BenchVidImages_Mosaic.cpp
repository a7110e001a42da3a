// Mosaic entries of bench_VidImages.
//
//   BM_MosaicScreen_Engine/<bits>/<mode>     CVidMosaic::Render of a 640 x 480 mosaic in blocks
//                                            of 64 onto the back surface: mode 0 flags 0, mode 1
//                                            CVIDIMG_TRANSPARENT, mode 2 a 320 x 240 mosaic at
//                                            double size
//   BM_MosaicScreen_RefSdl/<bits>/<mode>     per block, SDL_SetPaletteColors on the block as a
//                                            64 x 64 INDEX8 surface and SDL_BlitSurface into a
//                                            640 x 480 surface of the display's format (keyed
//                                            with SDL_SetColorKey in mode 1; in mode 2 blitted
//                                            into a 64 x 64 surface of the display's format,
//                                            then SDL_BlitScaled to 128 x 128)
//   BM_MosaicScreen_LowerBoundMemcpy/<bits>  memcpy of 640 x 480 pixels
//   BM_MosaicBlock_Engine/<bits>             the block writer alone: realize plus a 64 x 64 write
//   BM_MosaicBlock_RefSdl/<bits>             SDL_SetPaletteColors plus one such blit
//   BM_MosaicBlock_LowerBoundMemcpy/<bits>   memcpy of 64 x 64 pixels
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchVidImages.h"
#include "CResMosaic.h"
#include "CVidMosaic.h"
#include "MosBuilder.h"

namespace {

// Times the engine's drawing of a tiled, palettized image, both as a full screen and as a single
// block, beside SDL and memcpy references. SMosaic holds one test image in two forms made from the
// same model: a resource bound to the engine's image class, and a list of INDEX8 surfaces with
// their palettes. M640() and M320() each build theirs once and share it, so a benchmark that
// changes the double-size switch or the colour keys puts them back afterwards. The depth and mode
// arguments select the image, flags and scale, and a start-up initializer pairs the runs by name.
const int SCREEN_W = 640;
const int SCREEN_H = 480;

// A MOS resource placed from bytes, parsed, without a key entry; one demand held throughout.
class CPlacedMosaic : public CResMosaic {
public:
    // The order matters: buffer and sizes are in place before ParseLoaded() runs, and the cell is
    // marked as loaded only after that, before the demand is taken. The bytes are copied, so the
    // caller's vector may be a temporary.
    explicit CPlacedMosaic(const std::vector<BYTE>& aBytes)
    {
        m_pData = new BYTE[aBytes.size()];
        memcpy(m_pData, aBytes.data(), aBytes.size());
        m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        ParseLoaded();
        m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        m_dwID = 0xFFF00000;
        m_nBytesRead = m_nResSizeFile;
        m_bHeld = Demand() != nullptr;
    }
    ~CPlacedMosaic() override
    {
        // Released only if the constructor's demand succeeded, so the count stays balanced.
        if (m_bHeld) {
            Release();
        }
    }
    BOOL m_bHeld = FALSE;
};

// One mosaic: the resource, the image on it, and its blocks as SDL INDEX8 surfaces.
struct SMosaic {
    MosBuilder model;
    CPlacedMosaic res;
    CVidMosaic image;
    std::vector<SDL_Surface*> aBlocks;
    // Kept apart from the surfaces because the SDL benchmarks load them into the palettes again in
    // each iteration.
    std::vector<std::vector<SDL_Color>> aColors;

    explicit SMosaic(const MosBuilder& mos)
        : model(mos)
        , res(mos.Bytes())
    {
        // The image refers to res, a member of the same object, so the destructor detaches it
        // before the members are destroyed.
        image.SetRes(&res);
        for (DWORD n = 0; n < model.BlockCount(); n++) {
            // Sizes are asked for per block, since blocks at the right or bottom edge can be
            // smaller: 480 rows in blocks of 64 leave 32 for the last row.
            const int w = static_cast<int>(model.BlockWidth(n));
            const int h = static_cast<int>(model.BlockHeight(n));
            SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
            for (int y = 0; y < h; y++) {
                // Model rows are packed at w bytes while the surface may pad its rows, so each row
                // is copied to its own pitch offset.
                memcpy(static_cast<BYTE*>(p->pixels) + y * p->pitch, &model.aPixels[n][y * w], w);
            }
            // Plain copying, so no alpha arithmetic is added to the reference.
            SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
            aBlocks.push_back(p);
            std::vector<SDL_Color> colors(256);
            for (int i = 0; i < 256; i++) {
                const RGBQUAD& q = model.aPalettes[n][i];
                // RGBQUAD stores blue first and SDL_Color red first, so the channels are copied by
                // name.
                colors[i] = SDL_Color { q.rgbRed, q.rgbGreen, q.rgbBlue, 255 };
            }
            aColors.push_back(colors);
        }
    }
    ~SMosaic()
    {
        image.SetRes(nullptr);
        for (SDL_Surface* p : aBlocks) {
            SDL_FreeSurface(p);
        }
    }
};

SMosaic& M640()
{
    // Built at the first call and kept until the process ends, so the SDL surfaces and the engine
    // image stay valid across benchmarks.
    static SMosaic* p = new SMosaic(MosBuilder::M640());
    return *p;
}

SMosaic& M320()
{
    static SMosaic* p = new SMosaic(MosBuilder::M320());
    return *p;
}

bool UseDepth(benchmark::State& state, int nBits)
{
    // On false the run is already marked as skipped, and the caller has to return before its
    // timing loop.
    if (!VidImagesDisplay().Use(nBits)) {
        state.SkipWithError("the display cannot be brought up at this depth");
        return false;
    }
    return true;
}

void BM_MosaicScreen_Engine(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    const int nMode = static_cast<int>(state.range(1));
    if (!UseDepth(state, nBits)) {
        return;
    }
    SMosaic& mos = nMode == 2 ? M320() : M640();
    // The switch lives on the shared image, so it is set for this run and cleared after the loop.
    // A failed Render leaves by break and still gets there.
    mos.image.m_bDoubleSize = nMode == 2;
    const DWORD dwFlags = nMode == 1 ? CVIDIMG_TRANSPARENT : 0;
    // The same rectangle serves mode 2, because 320 x 240 at double size also covers 640 x 480.
    const RECT rSrc = { 0, 0, SCREEN_W, SCREEN_H };
    const RECT rClip = { 0, 0, SCREEN_W, SCREEN_H };
    for (auto _ : state) {
        if (!mos.image.Render(CVIDOMN_SURFACE_BACK, 0, 0, rSrc, rClip, dwFlags, FALSE)) {
            state.SkipWithError("Render failed");
            break;
        }
    }
    mos.image.m_bDoubleSize = FALSE;
}

void BM_MosaicScreen_RefSdl(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    const int nMode = static_cast<int>(state.range(1));
    SMosaic& mos = nMode == 2 ? M320() : M640();
    // The reference draws into its own surfaces in the display's format, so it does not need the
    // display brought up.
    SDL_Surface* pScreen
        = SDL_CreateRGBSurfaceWithFormat(0, SCREEN_W, SCREEN_H, nBits, VidImagesSdlFormat(nBits));
    SDL_Surface* pScratch = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, nBits, VidImagesSdlFormat(nBits));
    SDL_SetSurfaceBlendMode(pScratch, SDL_BLENDMODE_NONE);
    const int nScale = nMode == 2 ? 2 : 1;
    const int b = static_cast<int>(mos.model.nBlockSize);
    const int nColumns = static_cast<int>(mos.model.Columns());
    for (SDL_Surface* p : mos.aBlocks) {
        // The block surfaces are shared, so the key is set explicitly for each mode, either on or
        // off, and switched off again after the loop. A key left on would make the single-block
        // reference skip pixels of index 0.
        SDL_SetColorKey(p, nMode == 1 ? SDL_TRUE : SDL_FALSE, 0);
    }
    for (auto _ : state) {
        for (size_t n = 0; n < mos.aBlocks.size(); n++) {
            SDL_Surface* p = mos.aBlocks[n];
            // Loading the palette each time matches the engine's per-block palette work. It also
            // makes SDL rebuild its colour mapping for the blit, a cost that reusing an unchanged
            // palette would hide.
            SDL_SetPaletteColors(p->format->palette, mos.aColors[n].data(), 0, 256);
            // Blocks are numbered row by row. With 10 columns of 64, block 13 goes to (192, 64);
            // in mode 2, with 5 columns, block 7 goes to (256, 128) and measures 128 x 128.
            SDL_Rect rAt = { static_cast<int>(n % nColumns) * b * nScale,
                static_cast<int>(n / nColumns) * b * nScale, p->w * nScale, p->h * nScale };
            int nResult;
            if (nScale == 2) {
                // SDL scales only between surfaces of one format: the block is converted first.
                nResult = SDL_BlitSurface(p, nullptr, pScratch, nullptr);
                // Limits the scaling to the part just written: a smaller edge block leaves pixels
                // of an earlier block in the rest of the scratch surface.
                SDL_Rect rBlock = { 0, 0, p->w, p->h };
                // Both calls return 0 on success, so OR-ing the results keeps a failure from
                // either one.
                nResult |= SDL_BlitScaled(pScratch, &rBlock, pScreen, &rAt);
            } else {
                nResult = SDL_BlitSurface(p, nullptr, pScreen, &rAt);
            }
            if (nResult != 0) {
                state.SkipWithError(SDL_GetError());
                break;
            }
        }
        benchmark::DoNotOptimize(pScreen->pixels);
    }
    for (SDL_Surface* p : mos.aBlocks) {
        SDL_SetColorKey(p, SDL_FALSE, 0);
    }
    SDL_FreeSurface(pScratch);
    SDL_FreeSurface(pScreen);
}

void BM_MosaicScreen_LowerBoundMemcpy(benchmark::State& state)
{
    // 307200 pixels: 614400 bytes at 16 bits, 921600 at 24 and 1228800 at 32. The mode plays no
    // part, so one run per depth serves all three modes.
    const size_t nBytes = static_cast<size_t>(SCREEN_W) * SCREEN_H * (state.range(0) / 8);
    std::vector<BYTE> aFrom(nBytes, 0x5A);
    std::vector<BYTE> aTo(nBytes);
    for (auto _ : state) {
        memcpy(aTo.data(), aFrom.data(), nBytes);
        benchmark::DoNotOptimize(aTo.data());
        benchmark::ClobberMemory();
    }
}

void BM_MosaicBlock_Engine(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    if (!UseDepth(state, nBits)) {
        return;
    }
    SMosaic& mos = M640();
    // Rows are packed without padding: 128, 192 or 256 bytes for 16, 24 or 32 bits. The block goes
    // into ordinary memory, so no surface lock is part of the time.
    const LONG lPitch = 64 * (nBits / 8);
    std::vector<BYTE> aArea(static_cast<size_t>(lPitch) * 64);
    const RECT rBlock = { 0, 0, 64, 64 };
    for (auto _ : state) {
        BOOL bDone = FALSE;
        if (nBits == 16) {
            // Block 11 is the second block of the second row in a grid of 10 columns, away from
            // the edges and so a full 64 x 64. The SDL reference uses the same number, and the two
            // must change together.
            bDone = mos.image.RenderTile16(aArea.data(), lPitch, 11, rBlock, 0);
        } else if (nBits == 24) {
            bDone = mos.image.RenderTile24(aArea.data(), lPitch, 11, rBlock, 0);
        } else {
            bDone = mos.image.RenderTile32(aArea.data(), lPitch, 11, rBlock, 0);
        }
        benchmark::DoNotOptimize(bDone);
        benchmark::ClobberMemory();
    }
}

void BM_MosaicBlock_RefSdl(benchmark::State& state)
{
    const int nBits = static_cast<int>(state.range(0));
    SMosaic& mos = M640();
    SDL_Surface* pArea = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, nBits, VidImagesSdlFormat(nBits));
    SDL_Surface* p = mos.aBlocks[11];
    for (auto _ : state) {
        // As in the screen reference, the palette is loaded in each iteration, so the conversion
        // set-up counts along with the blit.
        SDL_SetPaletteColors(p->format->palette, mos.aColors[11].data(), 0, 256);
        SDL_BlitSurface(p, nullptr, pArea, nullptr);
        benchmark::DoNotOptimize(pArea->pixels);
    }
    SDL_FreeSurface(pArea);
}

void BM_MosaicBlock_LowerBoundMemcpy(benchmark::State& state)
{
    const size_t nBytes = static_cast<size_t>(64) * 64 * (state.range(0) / 8);
    std::vector<BYTE> aFrom(nBytes, 0x5A);
    std::vector<BYTE> aTo(nBytes);
    for (auto _ : state) {
        memcpy(aTo.data(), aFrom.data(), nBytes);
        benchmark::DoNotOptimize(aTo.data());
        benchmark::ClobberMemory();
    }
}

// The pairs, per depth and mode.
const bool s_bRegistered = [] {
    // Builds 24 pairs: for each of three depths, two per mode and two for the single block. The
    // full-screen memcpy name carries no mode, so the three modes at one depth are measured
    // against the same run.
    for (int nBits : { 16, 24, 32 }) {
        const std::string sBits = std::to_string(nBits);
        for (int nMode : { 0, 1, 2 }) {
            const std::string sArgs = "/" + sBits + "/" + std::to_string(nMode);
            RegisteredBenchRatios().emplace_back(
                "BM_MosaicScreen_Engine" + sArgs, "BM_MosaicScreen_RefSdl" + sArgs);
            RegisteredBenchRatios().emplace_back(
                "BM_MosaicScreen_Engine" + sArgs, "BM_MosaicScreen_LowerBoundMemcpy/" + sBits);
        }
        RegisteredBenchRatios().emplace_back(
            "BM_MosaicBlock_Engine/" + sBits, "BM_MosaicBlock_RefSdl/" + sBits);
        RegisteredBenchRatios().emplace_back(
            "BM_MosaicBlock_Engine/" + sBits, "BM_MosaicBlock_LowerBoundMemcpy/" + sBits);
    }
    return true;
}();

} // namespace

// Runs each depth with each mode, nine in all. The first list arrives as range(0) and the second
// as range(1), and their order also gives the /bits/mode suffix that the pairs above spell out.
BENCHMARK(BM_MosaicScreen_Engine)
    ->ArgsProduct({ { 16, 24, 32 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MosaicScreen_RefSdl)
    ->ArgsProduct({ { 16, 24, 32 }, { 0, 1, 2 } })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MosaicScreen_LowerBoundMemcpy)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MosaicBlock_Engine)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_MosaicBlock_RefSdl)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_MosaicBlock_LowerBoundMemcpy)->Arg(16)->Arg(24)->Arg(32);
