// Draws any bytes as a tile, its stencil and the other tile through every form of the tile image
// (the direct plain, stencil and blend forms, the FX form onto a surface of the mode, the
// near-black fill), at 16 (5-6-5), 24 and 32 bits, into memory surfaces whose pixels start as a
// canary pattern. What must hold:
//   - nothing outside the tile's rectangle cut to the clip and the surface changes (the fill:
//     its square cut the same way); the FX form writes nothing of the FX surface outside the
//     tile's 64 x 64;
//   - a form that answers FALSE leaves the whole surface as it was;
//   - every demand is given back: each tile's demand count is 0 after every call;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer) and no
//     arithmetic overflows (UndefinedBehaviourSanitizer).
//
// Input: byte 0 chooses the form (bits 0-2: plain, stencil, blend, fill, FX; 5-7 are plain) and
// the depth (bits 3-4: 16, 24, 32, 16); byte 1 the flags (dither, keyed and palette effects);
// byte 2 the blend level; bytes 3-4 the position and 5-8 the clip rectangle (signed bytes, on a
// 96 x 96 surface); byte 9 the fill's size. The rest is cut into 5,120-byte records: this tile,
// the stencil, the other tile; a missing record is taken from the one before. A record that does
// not parse is drawn only by the form that answers FALSE for missing pixels (the blend): the
// other forms assert on them by design. Each input draws once with its header and three times
// more with parameters drawn from a hash of the whole input.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the test
// fixtures' tile builder.
#include "CEngine.h"
#include "CResTile.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPalette.h"
#include "CVidTile.h"
#include "CVideo.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "TisBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int SURFACE_EDGE = 96;
const size_t PARAM_BYTES = 10;
const size_t RECORD = CResTile::TILE_RECORD_SIZE;
const int DRAWS_PER_INPUT = 4;

struct SWorld {
    CFuzzTessel* pTessel;
    CEngine* pEngine;
    CVidOmn* pMode;
    LPDIRECTDRAW pDirectDraw;
};

SWorld& World()
{
    static SWorld world = [] {
        SWorld w;
        w.pTessel = new CFuzzTessel();
        w.pMode = new CVidOmn();
        w.pEngine = new CEngine();
        w.pEngine->pVidMode = w.pMode;
        w.pTessel->m_pActiveEngine = w.pEngine;
        // The FX form's surfaces are put into the table for each input.
        w.pMode->m_nSurfaces = CVIDOMN_NUM_SURFACES;
        w.pMode->pSurfaces = new LPDIRECTDRAWSURFACE[CVIDOMN_NUM_SURFACES]();
        w.pDirectDraw = nullptr;
        Check(DirectDrawCreate(NULL, &w.pDirectDraw, NULL) == DD_OK);
        return w;
    }();
    return world;
}

DDPIXELFORMAT Format(int nBits)
{
    DDPIXELFORMAT format;
    memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = static_cast<DWORD>(nBits);
    if (nBits == 16) {
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    } else {
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
    }
    return format;
}

void SetDepth(int nBits)
{
    SWorld& world = World();
    world.pMode->SetPixelFormat(Format(nBits));
    world.pMode->m_dwColorKey = world.pMode->m_dwGBitMask;
    world.pTessel->cVideo.m_nBitsPerPixel = static_cast<WORD>(nBits);
}

LPDIRECTDRAWSURFACE MakeSurface(int nBits, int nEdge)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = static_cast<DWORD>(nEdge);
    desc.dwHeight = static_cast<DWORD>(nEdge);
    desc.ddpfPixelFormat = Format(nBits);
    LPDIRECTDRAWSURFACE pSurface = NULL;
    Check(World().pDirectDraw->CreateSurface(&desc, &pSurface, NULL) == DD_OK);
    return pSurface;
}

// The surface's pixel bytes, row after row (pitch included), read or written whole.
std::vector<BYTE> Read(LPDIRECTDRAWSURFACE pSurface, LONG& lPitch, int nEdge = SURFACE_EDGE)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    Check(pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) == DD_OK);
    lPitch = desc.lPitch;
    const BYTE* p = static_cast<const BYTE*>(desc.lpSurface);
    std::vector<BYTE> a(p, p + static_cast<size_t>(desc.lPitch) * nEdge);
    pSurface->Unlock(desc.lpSurface);
    return a;
}

void FillCanary(LPDIRECTDRAWSURFACE pSurface)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    Check(pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) == DD_OK);
    BYTE* p = static_cast<BYTE*>(desc.lpSurface);
    for (size_t i = 0; i < static_cast<size_t>(desc.lPitch) * desc.dwHeight; i++) {
        p[i] = static_cast<BYTE>(0xC5 + i * 7);
    }
    pSurface->Unlock(desc.lpSurface);
}

// Every byte outside r (cut to the surface) as it was.
bool UnchangedOutside(const std::vector<BYTE>& a, const std::vector<BYTE>& b, LONG lPitch, int nBpp, RECT r,
    int nEdge = SURFACE_EDGE)
{
    r.left = std::clamp<LONG>(r.left, 0, nEdge);
    r.right = std::clamp<LONG>(r.right, r.left, nEdge);
    r.top = std::clamp<LONG>(r.top, 0, nEdge);
    r.bottom = std::clamp<LONG>(r.bottom, r.top, nEdge);
    for (LONG y = 0; y < nEdge; y++) {
        for (LONG i = 0; i < lPitch; i++) {
            const LONG x = i / nBpp;
            const bool bInside = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
            const size_t k = static_cast<size_t>(y) * lPitch + i;
            if (!bInside && a[k] != b[k]) {
                return false;
            }
        }
    }
    return true;
}

RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const TisTile aTiles[] = { TisBuilder::Seeded(3), TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO),
        TisBuilder::Solid(RGB(255, 255, 255)) };
    const BYTE aParams[][PARAM_BYTES] = {
        { 0x00, 0x01, 0, 0, 0, 0, 0, 64, 64, 0 },
        { 0x09, 0x00, 0, 10, 5, 0, 0, 96, 96, 0 },
        { 0x12, 0x10, 200, 0xF6, 0xFB, 3, 7, 51, 60, 0 },
        { 0x03, 0x00, 0, 16, 16, 0, 0, 32, 32, 64 },
        { 0x0C, 0x03, 0, 0xF6, 0xFB, 0, 0, 96, 96, 0 },
    };
    int n = 0;
    for (const auto& params : aParams) {
        std::vector<BYTE> a(params, params + PARAM_BYTES);
        for (const TisTile* t : { &aTiles[0], &aTiles[1], &aTiles[2] }) {
            a.insert(a.end(), t->aPalette.begin(), t->aPalette.end());
            a.insert(a.end(), t->aPixels.begin(), t->aPixels.end());
        }
        WriteFuzzSeed(sCorpus, "seed-tile-" + std::to_string(n++), a);
    }
}

// One draw with the parameters p (PARAM_BYTES) of the three tiles.
void Draw(const BYTE* p, CResTile* pThis, bool bThisParses, CResTile* pStencil, bool bStencilParses,
    CResTile* pOther, bool bOtherParses)
{
    static const int DEPTHS[4] = { 16, 24, 32, 16 };
    static const DWORD FLAGS[8] = { CVIDTILE_DITHER, CVIDTILE_KEYED, CVIDPALETTE_GREY, CVIDPALETTE_SEPIA,
        CVIDPALETTE_TINT, CVIDPALETTE_DARK_TRANSPARENT, CVIDPALETTE_LIGHTEN, CVIDPALETTE_ADD };
    const int nForm = p[0] & 7;
    const int nBits = DEPTHS[(p[0] >> 3) & 3];
    DWORD dwFlags = 0;
    for (int i = 0; i < 8; i++) {
        if (p[1] & (1u << i)) {
            dwFlags |= FLAGS[i];
        }
    }
    const BYTE nBlend = p[2];
    const INT x = static_cast<signed char>(p[3]);
    const INT y = static_cast<signed char>(p[4]);
    const RECT rClip = { static_cast<signed char>(p[5]), static_cast<signed char>(p[6]),
        static_cast<signed char>(p[7]), static_cast<signed char>(p[8]) };
    const INT nDarkSize = p[9];

    SetDepth(nBits);
    LPDIRECTDRAWSURFACE pSurface = MakeSurface(nBits, SURFACE_EDGE);
    FillCanary(pSurface);
    LONG lPitch = 0;
    const std::vector<BYTE> aBefore = Read(pSurface, lPitch);

    CVidTile tile(pThis);
    tile.SetTintColor(RGB(p[2], p[3], p[4]));
    BOOL bResult = FALSE;
    RECT rArea = Intersect(RECT { x, y, x + 64, y + 64 }, rClip);
    switch (nForm) {
    case 1:
        if (bThisParses && bStencilParses) {
            bResult = tile.RenderStenciled(pSurface, x, y, pStencil, rClip, dwFlags);
        }
        break;
    case 2:
        bResult = tile.RenderBlended(pSurface, x, y, rClip, pOther, nBlend, dwFlags);
        Check(bResult == FALSE || (bThisParses && bOtherParses));
        break;
    case 3:
        bResult = tile.RenderDark(pSurface, x, y, nDarkSize, rClip);
        Check(bResult == TRUE);
        rArea = Intersect(RECT { x, y, x + nDarkSize, y + nDarkSize }, rClip);
        break;
    case 4:
        if (bThisParses) {
            // The FX form: the surface as the mode's surface 0, a 256 x 256 FX surface with the
            // key.
            CVidOmn& mode = *World().pMode;
            LPDIRECTDRAWSURFACE pFx = MakeSurface(nBits, CVIDOMN_FX_WIDTH);
            DDCOLORKEY key = { mode.m_dwColorKey, mode.m_dwColorKey };
            pFx->SetColorKey(DDCKEY_SRCBLT, &key);
            FillCanary(pFx);
            LONG lFxPitch = 0;
            const std::vector<BYTE> aFxBefore = Read(pFx, lFxPitch, CVIDOMN_FX_WIDTH);
            mode.pSurfaces[CVIDOMN_SURFACE_BACK] = pSurface;
            mode.pSurfaces[CVIDOMN_SURFACE_FX] = pFx;
            bResult = tile.Render(CVIDOMN_SURFACE_BACK, x, y, rClip, dwFlags);
            mode.pSurfaces[CVIDOMN_SURFACE_BACK] = NULL;
            mode.pSurfaces[CVIDOMN_SURFACE_FX] = NULL;
            const std::vector<BYTE> aFxAfter = Read(pFx, lFxPitch, CVIDOMN_FX_WIDTH);
            Check(UnchangedOutside(
                aFxBefore, aFxAfter, lFxPitch, nBits / 8, RECT { 0, 0, 64, 64 }, CVIDOMN_FX_WIDTH));
            pFx->Release();
        }
        break;
    default:
        if (bThisParses) {
            bResult = tile.RenderToSurface(pSurface, x, y, rClip, dwFlags);
        }
        break;
    }
    LONG lPitchAfter = 0;
    const std::vector<BYTE> aAfter = Read(pSurface, lPitchAfter);
    Check(lPitchAfter == lPitch);
    Check(UnchangedOutside(aBefore, aAfter, lPitch, nBits / 8, rArea));
    if (!bResult) {
        Check(aBefore == aAfter);
    }
    for (CResTile* pTile : { pThis, pStencil, pOther }) {
        Check(pTile->GetDemands() == 0);
    }
    pSurface->Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    World();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < PARAM_BYTES || nSize > PARAM_BYTES + 3 * RECORD + 64) {
        return 0;
    }
    const uint8_t* pTile = pData + PARAM_BYTES;
    const size_t nTile = nSize - PARAM_BYTES;
    // The three records: this tile, the stencil, the other tile.
    std::vector<std::unique_ptr<CPlaced<CResTile>>> apTiles;
    std::vector<bool> abParses;
    for (size_t k = 0; k < 3; k++) {
        const size_t nFrom = std::min(nTile, k * RECORD);
        const size_t nLength = std::min(nTile - nFrom, RECORD);
        if (k > 0 && nLength == 0) {
            break;
        }
        apTiles.push_back(std::make_unique<CPlaced<CResTile>>(pTile + nFrom, nLength));
        apTiles.back()->MarkLoaded();
        abParses.push_back(nLength == RECORD);
    }
    CResTile* pThis = apTiles[0].get();
    CResTile* pStencil = apTiles[std::min<size_t>(1, apTiles.size() - 1)].get();
    CResTile* pOther = apTiles.back().get();
    const bool bThisParses = abParses[0];
    const bool bStencilParses = abParses[std::min<size_t>(1, abParses.size() - 1)];
    const bool bOtherParses = abParses.back();

    // The header's draw, then DRAWS_PER_INPUT - 1 more whose parameters come from a hash of the
    // whole input: a mutation anywhere in the tiles then reaches other forms, depths and clips
    // too (mutations seldom fall into the few header bytes of a 15 KiB input).
    Draw(pData, pThis, bThisParses, pStencil, bStencilParses, pOther, bOtherParses);
    uint64_t nHash = 1469598103934665603ull;
    for (size_t i = 0; i < nSize; i++) {
        nHash = (nHash ^ pData[i]) * 1099511628211ull;
    }
    for (int k = 1; k < DRAWS_PER_INPUT; k++) {
        BYTE aParams[PARAM_BYTES];
        for (size_t i = 0; i < PARAM_BYTES; i++) {
            nHash = nHash * 6364136223846793005ull + 1442695040888963407ull;
            aParams[i] = static_cast<BYTE>(nHash >> 56);
        }
        Draw(aParams, pThis, bThisParses, pStencil, bStencilParses, pOther, bOtherParses);
    }
    return 0;
}
