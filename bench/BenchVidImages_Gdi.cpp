// Device-context text and polygons on a 640 x 480 memory surface, each beside references from the
// same run:
//
//   BM_GdiText_Engine/<bits>            TextOut of a 100-glyph line in a font of em 13 (the
//                                       context taken and given back around it, as the display
//                                       mode does); items are glyphs
//   BM_GdiText_RefSdlGlyphCache/<bits>  SDL_BlitSurface of the same glyphs, made beforehand as
//                                       keyed INDEX8 surfaces: the cost of a glyph cache
//   BM_GdiText_LowerBoundMemcpy/<bits>  memcpy of the glyph boxes' bytes
//   BM_GdiPolygon_Engine/<bits>         Polygon of a 20-vertex star covering most of a 256 x 256
//                                       area (fill and outline)
//   BM_GdiPolygon_LowerBoundMemset/<bits>
//                                       memset of the bytes of the area's rows the star covers
//
// The surfaces are the platform's own memory surfaces at 16 (5-6-5), 24 and 32 bits; no display
// mode is brought up.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "dx/DDraw.h"
#include "font/PlFontRaster.h"
#include "win32/Gdi.h"

namespace {

// Times text output and polygon filling through a device context on an off-screen memory surface,
// beside SDL blits and raw memory writes. CGdiBenchEnv prepares what one depth needs: the surface,
// the font, pre-rendered glyphs, copy buffers and the star's vertices. Env() builds it at the
// first request for that depth and hands the same object to the later benchmarks, or skips the run
// if the set-up did not finish. The benchmarks differ in what they time: the text one takes and
// returns the context in each iteration, while the polygon one holds it across the loop.
const int WIDTH = 640;
const int HEIGHT = 480;
const int GLYPHS = 100;
const char* const LINE
    = "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. 0123456789!";

// These match the channel masks given to the surface below. BGR24 names the byte order in memory,
// blue first, which puts red in the top byte just as the mask 0xFF0000 does on a little-endian
// machine.
Uint32 SdlFormat(int nBits)
{
    return nBits == 16 ? SDL_PIXELFORMAT_RGB565
        : nBits == 24  ? SDL_PIXELFORMAT_BGR24
                       : SDL_PIXELFORMAT_RGB888;
}

// A memory surface and its SDL twin at one depth, with the glyphs made beforehand.
class CGdiBenchEnv {
public:
    // Each failed step returns early and leaves m_bReady false. What was created up to then stays
    // in the members, and the destructor frees it.
    explicit CGdiBenchEnv(int nBits)
        : m_nBits(nBits)
    {
        LPDIRECTDRAW pDraw = nullptr;
        if (DirectDrawCreate(NULL, &pDraw, NULL) != DD_OK) {
            return;
        }
        // The first interface is needed only to ask for IDirectDraw2, and is released whether or
        // not the query succeeds.
        pDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&m_pDraw));
        pDraw->Release();
        if (m_pDraw == nullptr || m_pDraw->SetCooperativeLevel(NULL, DDSCL_NORMAL) != DD_OK) {
            return;
        }
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.dwWidth = WIDTH;
        desc.dwHeight = HEIGHT;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(nBits);
        // 16 bits uses the 5-6-5 layout; 24 and 32 bits share the same masks, with 8 bits per
        // channel.
        desc.ddpfPixelFormat.dwRBitMask = nBits == 16 ? 0xF800 : 0xFF0000;
        desc.ddpfPixelFormat.dwGBitMask = nBits == 16 ? 0x07E0 : 0x00FF00;
        desc.ddpfPixelFormat.dwBBitMask = nBits == 16 ? 0x001F : 0x0000FF;
        if (m_pDraw->CreateSurface(&desc, &m_pSurface, NULL) != DD_OK) {
            m_pSurface = nullptr;
            return;
        }
        // A negative height asks for the em size instead of the cell height, which agrees with
        // SIZE_EM and 13 in the raster below, so both sides draw glyphs of the same nominal size.
        m_hFont = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "DejaVu Sans");
        m_pSdlDst = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, nBits, SdlFormat(nBits));
        std::unique_ptr<CPlFontRaster> pRaster
            = CPlFontRaster::Open("DejaVu Sans", FW_NORMAL, CPlFontRaster::SIZE_EM, 13);
        if (m_pSdlDst == nullptr || pRaster == nullptr) {
            return;
        }
        // Index 1 is the white that the engine run sets as its text colour. Index 0 is the
        // background and is never drawn, because it becomes the colour key.
        SDL_Color aColours[2] = { { 0, 255, 0, 255 }, { 255, 255, 255, 255 } };
        // The pen starts at x = 4, the x passed to TextOutA.
        int nPen = 4;
        for (uint32_t nCode : CPlFontRaster::Decode(1252, LINE, std::strlen(LINE))) {
            PlGlyphImage glyph;
            // A glyph that cannot be rendered is left out of the list, and the pen does not move
            // for it.
            if (!pRaster->RenderCode(nCode, CPlFontRaster::RENDER_MONO, &glyph)) {
                continue;
            }
            // A glyph without ink can have a width or height of 0, so the surface is at least 1 x
            // 1. Its one pixel stays at index 0, which the key hides.
            SDL_Surface* pGlyph = SDL_CreateRGBSurfaceWithFormat(
                0, std::max(glyph.nWidth, 1), std::max(glyph.nRows, 1), 8, SDL_PIXELFORMAT_INDEX8);
            if (pGlyph == nullptr) {
                continue;
            }
            SDL_SetPaletteColors(pGlyph->format->palette, aColours, 0, 2);
            for (int r = 0; r < glyph.nRows; ++r) {
                for (int c = 0; c < glyph.nWidth; ++c) {
                    // Coverage is packed at nWidth per row, while the surface uses its own pitch.
                    // Anything other than zero becomes index 1.
                    static_cast<Uint8*>(pGlyph->pixels)[r * pGlyph->pitch + c]
                        = glyph.coverage[static_cast<size_t>(r * glyph.nWidth + c)] != 0 ? 1 : 0;
                }
            }
            SDL_SetColorKey(pGlyph, SDL_TRUE, 0);
            // Row 40 acts as the baseline: with the pen at 4, nLeft 1 and nTop 9, the glyph's
            // corner lands at (5, 31).
            m_aGlyphs.push_back(
                { pGlyph, { nPen + glyph.nLeft, 40 - glyph.nTop, glyph.nWidth, glyph.nRows } });
            // Counted in pixels here and turned into bytes after the loop: a 7 x 9 box adds 63,
            // which is 126 bytes at 16 bits and 252 at 32.
            m_nBoxBytes += static_cast<size_t>(glyph.nWidth) * static_cast<size_t>(glyph.nRows);
            nPen += glyph.nAdvance;
        }
        m_nBoxBytes *= static_cast<size_t>(nBits / 8);
        m_aBoxSource.assign(m_nBoxBytes, 0x5A);
        m_aBoxTarget.assign(m_nBoxBytes, 0);
        // A star of 20 vertices around (128, 128).
        for (int i = 0; i < 20; ++i) {
            // Each step is 18 degrees, with even vertices at radius 127 and odd ones at 60. Vertex
            // 0 is (255, 128), vertex 1 is (185, 147) and vertex 10 is (1, 128). After rounding, x
            // stays within 1 to 255 and y within 7 to 249, so the star fits the 256 x 256 area.
            double dAngle = i * 3.14159265358979 / 10;
            double dRadius = (i % 2 == 0) ? 127 : 60;
            m_aStar.push_back({ 128 + static_cast<LONG>(std::lround(dRadius * std::cos(dAngle))),
                128 + static_cast<LONG>(std::lround(dRadius * std::sin(dAngle))) });
        }
        // Reached only when the surface, the SDL target and the raster face were all made.
        m_bReady = true;
    }
    // The null checks matter because the constructor may have stopped at an early step. The
    // surface is released before the DirectDraw object that created it.
    ~CGdiBenchEnv()
    {
        for (auto& g : m_aGlyphs) {
            SDL_FreeSurface(g.pSurface);
        }
        if (m_pSdlDst != nullptr) {
            SDL_FreeSurface(m_pSdlDst);
        }
        if (m_hFont != NULL) {
            DeleteObject(m_hFont);
        }
        if (m_pSurface != nullptr) {
            m_pSurface->Release();
        }
        if (m_pDraw != nullptr) {
            m_pDraw->Release();
        }
    }
    // The object owns raw handles and surfaces; a copy would free them a second time.
    CGdiBenchEnv(const CGdiBenchEnv&) = delete;
    CGdiBenchEnv& operator=(const CGdiBenchEnv&) = delete;

    struct SGlyph {
        SDL_Surface* pSurface;
        // The final place on the target, with the pen position and bearings already added.
        SDL_Rect rDst;
    };

    int m_nBits;
    bool m_bReady = false;
    IDirectDraw2* m_pDraw = nullptr;
    IDirectDrawSurface* m_pSurface = nullptr;
    HFONT m_hFont = NULL;
    SDL_Surface* m_pSdlDst = nullptr;
    std::vector<SGlyph> m_aGlyphs;
    size_t m_nBoxBytes = 0;
    std::vector<BYTE> m_aBoxSource;
    std::vector<BYTE> m_aBoxTarget;
    std::vector<POINT> m_aStar;
};

CGdiBenchEnv* Env(benchmark::State& state)
{
    static std::unique_ptr<CGdiBenchEnv> s_apEnv[3];
    const int nBits = static_cast<int>(state.range(0));
    // Depths 16, 24 and 32 map to slots 0, 1 and 2. Another depth would index outside the array,
    // so a new one needs a larger table.
    std::unique_ptr<CGdiBenchEnv>& pEnv = s_apEnv[nBits / 8 - 2];
    if (pEnv == nullptr) {
        pEnv = std::make_unique<CGdiBenchEnv>(nBits);
    }
    // An object that failed to set up stays in its slot, so later benchmarks at this depth are
    // skipped too without another attempt.
    if (!pEnv->m_bReady) {
        state.SkipWithError("the surface or the face could not be made");
        return nullptr;
    }
    return pEnv.get();
}

void BM_GdiText_Engine(benchmark::State& state)
{
    CGdiBenchEnv* pEnv = Env(state);
    if (pEnv == nullptr) {
        return;
    }
    for (auto _ : state) {
        HDC hDC = NULL;
        // Taking and returning the context is part of the timed work, so the font, mode and colour
        // are set again in each iteration.
        pEnv->m_pSurface->GetDC(&hDC);
        HGDIOBJ hOld = SelectObject(hDC, pEnv->m_hFont);
        // Transparent mode leaves the pixels between the strokes alone, as the colour key does in
        // the SDL reference.
        SetBkMode(hDC, TRANSPARENT);
        SetTextColor(hDC, RGB(255, 255, 255));
        TextOutA(hDC, 4, 28, LINE, GLYPHS);
        // The previous font goes back before the context is released, so the shared font is not
        // left selected in it.
        SelectObject(hDC, hOld);
        pEnv->m_pSurface->ReleaseDC(hDC);
    }
    state.SetItemsProcessed(state.iterations() * GLYPHS);
}

void BM_GdiText_RefSdlGlyphCache(benchmark::State& state)
{
    CGdiBenchEnv* pEnv = Env(state);
    if (pEnv == nullptr) {
        return;
    }
    for (auto _ : state) {
        for (auto& g : pEnv->m_aGlyphs) {
            // A copy is passed because SDL_BlitSurface stores the clipped rectangle in its
            // argument, which would otherwise change the saved positions for later iterations.
            SDL_Rect r = g.rDst;
            SDL_BlitSurface(g.pSurface, NULL, pEnv->m_pSdlDst, &r);
        }
        benchmark::DoNotOptimize(pEnv->m_pSdlDst->pixels);
    }
    state.SetItemsProcessed(state.iterations() * GLYPHS);
}

void BM_GdiText_LowerBoundMemcpy(benchmark::State& state)
{
    CGdiBenchEnv* pEnv = Env(state);
    if (pEnv == nullptr) {
        return;
    }
    for (auto _ : state) {
        // The boxes are copied as one contiguous block, without row steps or keying, so this is
        // less work than drawing them.
        std::memcpy(pEnv->m_aBoxTarget.data(), pEnv->m_aBoxSource.data(), pEnv->m_nBoxBytes);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * GLYPHS);
}

void BM_GdiPolygon_Engine(benchmark::State& state)
{
    CGdiBenchEnv* pEnv = Env(state);
    if (pEnv == nullptr) {
        return;
    }
    HDC hDC = NULL;
    // Context, pen and brush are set up outside the loop, so just the Polygon call is timed.
    pEnv->m_pSurface->GetDC(&hDC);
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(200, 40, 40));
    HBRUSH hBrush = CreateSolidBrush(RGB(40, 200, 40));
    HGDIOBJ hOldPen = SelectObject(hDC, hPen);
    HBRUSH hOldBrush = SelectObject(hDC, hBrush);
    for (auto _ : state) {
        Polygon(hDC, pEnv->m_aStar.data(), static_cast<int>(pEnv->m_aStar.size()));
    }
    // The old pen and brush are selected back first, since GDI objects should not be deleted while
    // a context still has them selected.
    SelectObject(hDC, hOldPen);
    SelectObject(hDC, hOldBrush);
    DeleteObject(hPen);
    DeleteObject(hBrush);
    pEnv->m_pSurface->ReleaseDC(hDC);
}

void BM_GdiPolygon_LowerBoundMemset(benchmark::State& state)
{
    CGdiBenchEnv* pEnv = Env(state);
    if (pEnv == nullptr) {
        return;
    }
    // A row is 512 bytes at 16 bits, 768 at 24 and 1024 at 32. The whole square is filled,
    // including the corners the star leaves empty.
    const size_t nRow = 256 * static_cast<size_t>(pEnv->m_nBits / 8);
    std::vector<BYTE> aArea(nRow * 256);
    for (auto _ : state) {
        for (size_t y = 0; y < 256; ++y) {
            std::memset(aArea.data() + y * nRow, 0x33, nRow);
        }
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_GdiText_Engine)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_GdiText_RefSdlGlyphCache)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_GdiText_LowerBoundMemcpy)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_GdiPolygon_Engine)->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(BM_GdiPolygon_LowerBoundMemset)->Arg(16)->Arg(24)->Arg(32);

// Each entry names an engine run and the reference it is set against. The strings repeat the
// benchmark name plus the argument suffix, so renaming a benchmark or changing its arguments means
// editing them here too.
const CBenchRatio s_aRatios[] = {
    { "BM_GdiText_Engine/16", "BM_GdiText_RefSdlGlyphCache/16" },
    { "BM_GdiText_Engine/24", "BM_GdiText_RefSdlGlyphCache/24" },
    { "BM_GdiText_Engine/32", "BM_GdiText_RefSdlGlyphCache/32" },
    { "BM_GdiText_Engine/16", "BM_GdiText_LowerBoundMemcpy/16" },
    { "BM_GdiText_Engine/32", "BM_GdiText_LowerBoundMemcpy/32" },
    { "BM_GdiPolygon_Engine/16", "BM_GdiPolygon_LowerBoundMemset/16" },
    { "BM_GdiPolygon_Engine/24", "BM_GdiPolygon_LowerBoundMemset/24" },
    { "BM_GdiPolygon_Engine/32", "BM_GdiPolygon_LowerBoundMemset/32" },
};

} // namespace
