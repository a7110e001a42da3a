// bench_VidImages, tiles: the tile image's direct forms into 64 x 64 tile surfaces, each beside
// references on the same tiles in the same run.
//
//   BM_Tile<Kind>_Engine/<bits>/<n>       CVidTile::RenderToSurface plain (Plain) and dithered
//                                         (Dither), RenderStenciled (Stencil, the stencil with 0
//                                         only in its left half) and RenderBlended (Blend, level
//                                         100) of a seeded tile into n tile surfaces (1, or the
//                                         130 of a viewport batch): a lock, a palette realize and
//                                         the writer per tile
//   BM_Tile<Kind>_RefSdl/<bits>/<n>       per tile SDL_SetPaletteColors on the 64 x 64 INDEX8 tile
//                                         (SDL maps the palette again, as the realize does) and
//                                         SDL_BlitSurface into a 64 x 64 surface of the depth's
//                                         format; the blend first blits the other tile, then this
//                                         one with SDL_SetSurfaceAlphaMod (level 100); for the
//                                         stencilled form it is named BM_TileStencil_LowerBoundSdl
//                                         (a floor: no stencil is read)
//   BM_Tile_LowerBoundMemcpy/<bits>/<n>   memcpy of 64 x 64 pixels per tile
//
// At 16 (5-6-5), 24 and 32 bits. The tiles hold one demand throughout, so that the draws' own
// demands find them parsed.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "BenchVidImages.h"
#include "CResTile.h"
#include "CVidOmn.h"
#include "CVidTile.h"
#include "TisBuilder.h"

namespace {

const int TILE_EDGE = 64;
const BYTE BLEND_LEVEL = 100;
const int TILE_DEPTHS[] = { 16, 24, 32 };
const int TILE_BATCHES[] = { 1, 130 };

enum ETileBench { TB_PLAIN, TB_DITHER, TB_STENCIL, TB_BLEND };
const char* const TILE_BENCH_NAMES[] = { "Plain", "Dither", "Stencil", "Blend" };

// A tile placed from bytes, without a key entry, loaded as far as the resource manager can tell
// and held for the whole run.
class CPlacedTile : public CResTile {
public:
    explicit CPlacedTile(const TisTile& tile)
    {
        m_nResSizeFile = CResTile::TILE_RECORD_SIZE;
        m_nResSizeActual = CResTile::TILE_RECORD_SIZE;
        m_pData = new BYTE[CResTile::TILE_RECORD_SIZE];
        memcpy(m_pData, tile.aPalette.data(), tile.aPalette.size());
        memcpy(static_cast<BYTE*>(m_pData) + tile.aPalette.size(), tile.aPixels.data(), tile.aPixels.size());
        m_dwFlags.fetch_or(CRES_LOADED | CRES_ONLOADED_DONE);
        m_dwID = 0xFFF00000;
        m_nBytesRead = m_nResSizeFile;
        m_bHeld = Demand() != nullptr;
    }
    ~CPlacedTile() override
    {
        if (m_bHeld) {
            Release();
        }
    }
    BOOL m_bHeld = FALSE;
};

struct STiles {
    TisTile aTiles[3] = { TisBuilder::Seeded(7), TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO),
        TisBuilder::Seeded(8) };
    std::unique_ptr<CPlacedTile> pThis = std::make_unique<CPlacedTile>(aTiles[0]);
    std::unique_ptr<CPlacedTile> pStencil = std::make_unique<CPlacedTile>(aTiles[1]);
    std::unique_ptr<CPlacedTile> pOther = std::make_unique<CPlacedTile>(aTiles[2]);
};

STiles& Tiles()
{
    static STiles* pTiles = new STiles();
    return *pTiles;
}

void SetSdlPalette(SDL_Surface* pSurface, const TisTile& tile)
{
    SDL_Color aColors[256];
    for (int n = 0; n < 256; n++) {
        aColors[n] = { tile.aPalette[n * 4 + 2], tile.aPalette[n * 4 + 1], tile.aPalette[n * 4], 255 };
    }
    SDL_SetPaletteColors(pSurface->format->palette, aColors, 0, 256);
}

SDL_Surface* MakeIndexedTile(const TisTile& tile)
{
    SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, TILE_EDGE, TILE_EDGE, 8, SDL_PIXELFORMAT_INDEX8);
    for (int y = 0; y < TILE_EDGE; y++) {
        memcpy(static_cast<BYTE*>(p->pixels) + y * p->pitch, &tile.aPixels[size_t(y) * TILE_EDGE], TILE_EDGE);
    }
    SetSdlPalette(p, tile);
    return p;
}

void BM_Tile_Engine(benchmark::State& state, ETileBench eKind)
{
    const int nBits = static_cast<int>(state.range(0));
    const int nBatch = static_cast<int>(state.range(1));
    CBenchDisplay& display = VidImagesDisplay();
    if (!display.Use(nBits)) {
        state.SkipWithError("the display cannot be brought up");
        return;
    }
    STiles& tiles = Tiles();
    std::vector<LPDIRECTDRAWSURFACE> aSurfaces(static_cast<size_t>(nBatch), nullptr);
    for (LPDIRECTDRAWSURFACE& p : aSurfaces) {
        if (!display.Mode().CreateSurface(&p, CSize(TILE_EDGE, TILE_EDGE))) {
            state.SkipWithError("no tile surface");
            return;
        }
    }
    CVidTile tile(tiles.pThis.get());
    const RECT rClip = { 0, 0, TILE_EDGE, TILE_EDGE };
    BOOL bAll = TRUE;
    for (auto _ : state) {
        for (LPDIRECTDRAWSURFACE p : aSurfaces) {
            switch (eKind) {
            case TB_PLAIN:
                bAll &= tile.RenderToSurface(p, 0, 0, rClip, 0);
                break;
            case TB_DITHER:
                bAll &= tile.RenderToSurface(p, 0, 0, rClip, CVIDTILE_DITHER);
                break;
            case TB_STENCIL:
                bAll &= tile.RenderStenciled(p, 0, 0, tiles.pStencil.get(), rClip, 0);
                break;
            case TB_BLEND:
                bAll &= tile.RenderBlended(p, 0, 0, rClip, tiles.pOther.get(), BLEND_LEVEL, 0);
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    for (LPDIRECTDRAWSURFACE p : aSurfaces) {
        p->Release();
    }
    if (!bAll) {
        state.SkipWithError("a tile was not drawn");
    }
    state.SetItemsProcessed(state.iterations() * nBatch);
}

void BM_Tile_RefSdl(benchmark::State& state, ETileBench eKind)
{
    const int nBits = static_cast<int>(state.range(0));
    const int nBatch = static_cast<int>(state.range(1));
    STiles& tiles = Tiles();
    SDL_Surface* pThis = MakeIndexedTile(tiles.aTiles[0]);
    SDL_Surface* pOther = MakeIndexedTile(tiles.aTiles[2]);
    std::vector<SDL_Surface*> aDest;
    for (int i = 0; i < nBatch; i++) {
        aDest.push_back(
            SDL_CreateRGBSurfaceWithFormat(0, TILE_EDGE, TILE_EDGE, nBits, VidImagesSdlFormat(nBits)));
    }
    if (eKind == TB_BLEND) {
        SDL_SetSurfaceBlendMode(pThis, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(pThis, BLEND_LEVEL);
    }
    for (auto _ : state) {
        for (SDL_Surface* pDest : aDest) {
            if (eKind == TB_BLEND) {
                SetSdlPalette(pOther, tiles.aTiles[2]);
                SDL_BlitSurface(pOther, NULL, pDest, NULL);
            }
            SetSdlPalette(pThis, tiles.aTiles[0]);
            SDL_BlitSurface(pThis, NULL, pDest, NULL);
        }
        benchmark::ClobberMemory();
    }
    for (SDL_Surface* p : aDest) {
        SDL_FreeSurface(p);
    }
    SDL_FreeSurface(pThis);
    SDL_FreeSurface(pOther);
    state.SetItemsProcessed(state.iterations() * nBatch);
}

void BM_Tile_LowerBoundMemcpy(benchmark::State& state)
{
    const size_t nBytes = size_t(TILE_EDGE) * TILE_EDGE * size_t(state.range(0) / 8);
    const int nBatch = static_cast<int>(state.range(1));
    std::vector<BYTE> aSrc(nBytes, 0x5A);
    std::vector<std::vector<BYTE>> aDest(static_cast<size_t>(nBatch), std::vector<BYTE>(nBytes));
    for (auto _ : state) {
        for (std::vector<BYTE>& d : aDest) {
            memcpy(d.data(), aSrc.data(), nBytes);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * nBatch);
}

const bool s_bTileBenchmarks = [] {
    // Grouped by depth, so that the display switches depth once per depth.
    for (int nBits : TILE_DEPTHS) {
        for (int nBatch : TILE_BATCHES) {
            const std::string sArgs = "/" + std::to_string(nBits) + "/" + std::to_string(nBatch);
            benchmark::RegisterBenchmark("BM_Tile_LowerBoundMemcpy", BM_Tile_LowerBoundMemcpy)
                ->Args({ nBits, nBatch });
            for (int k = TB_PLAIN; k <= TB_BLEND; k++) {
                const ETileBench eKind = static_cast<ETileBench>(k);
                const std::string sEngine = std::string("BM_Tile") + TILE_BENCH_NAMES[k] + "_Engine";
                // SDL cannot stencil: its plain blit is the floor of the stencilled form.
                const std::string sRef = std::string("BM_Tile") + TILE_BENCH_NAMES[k]
                    + (k == TB_STENCIL ? "_LowerBoundSdl" : "_RefSdl");
                benchmark::RegisterBenchmark(sEngine.c_str(), BM_Tile_Engine, eKind)->Args({ nBits, nBatch });
                benchmark::RegisterBenchmark(sRef.c_str(), BM_Tile_RefSdl, eKind)->Args({ nBits, nBatch });
                const std::string sEntry = sEngine + sArgs;
                const CBenchRatio ratio(sEntry.c_str(), (sRef + sArgs).c_str());
                const CBenchRatio bound(sEntry.c_str(), ("BM_Tile_LowerBoundMemcpy" + sArgs).c_str());
            }
        }
    }
    return true;
}();

} // namespace
