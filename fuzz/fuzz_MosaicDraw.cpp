// Draws any bytes as a mosaic (MOS) through the mosaic kind and CVidMosaic at 16 (5-6-5), 24 and
// 32 bits, onto a memory surface whose border outside the clip holds canary bytes. What must hold:
//   - GetSize and GetTileIndex answer without dividing by 0 or reading outside the bytes;
//   - Render leaves every surface pixel outside rClip as it was, and a mosaic the kind refuses
//     draws nothing;
//   - the demand count is what it was before each call;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer) and no
//     arithmetic overflows (UndefinedBehaviourSanitizer).
//
// Input: 12 bytes of drawing parameters (see SParams), then the MOS file itself.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the test
// fixtures' mosaic builder: the named mosaics and the damaged forms.
#include "CEngine.h"
#include "CResCompressed.h"
#include "CResMosaic.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidMosaic.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "FuzzSeeds.h"
#include "FuzzSurface.h"
#include "FuzzTessel.h"
#include "MosBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const LONG SURFACE_WIDTH = 200; // the target surface; rClip lies inside it
const LONG SURFACE_HEIGHT = 150;
const DWORD FX_SIZE = 256; // the FX surface of the 2D mode
const size_t PARAM_BYTES = 12;

struct SParams {
    RECT rSrc;
    INT x;
    INT y;
    RECT rClip;
    DWORD dwFlags;
    BOOL bDouble;
};

SParams ReadParams(const BYTE* p)
{
    SParams params;
    // rSrc from -64 to 1984 on each edge (the walk cuts it to the mosaic).
    params.rSrc = RECT { p[0] * 8 - 64, p[1] * 8 - 64, p[2] * 8 - 64, p[3] * 8 - 64 };
    params.x = static_cast<signed char>(p[4]) * 4;
    params.y = static_cast<signed char>(p[5]) * 4;
    const LONG l = p[6] % (SURFACE_WIDTH + 1);
    const LONG t = p[7] % (SURFACE_HEIGHT + 1);
    const LONG r = p[8] % (SURFACE_WIDTH + 1);
    const LONG b = p[9] % (SURFACE_HEIGHT + 1);
    params.rClip = RECT { l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t };
    params.dwFlags = 0;
    if (p[10] & 1) {
        params.dwFlags |= CVIDIMG_TRANSPARENT;
    }
    if (p[10] & 2) {
        params.dwFlags |= CVIDPALETTE_TINT;
    }
    if (p[10] & 4) {
        params.dwFlags |= CVIDPALETTE_GREY;
    }
    if (p[10] & 8) {
        params.dwFlags |= CVIDPALETTE_LIGHTEN;
    }
    params.bDouble = (p[11] & 1) != 0;
    return params;
}

// The mode draws on the surfaces of nBits bits (target and FX surface), made on first use.
void UseDepth(int nBits)
{
    static std::map<int, SFuzzDepth>* pDepths = new std::map<int, SFuzzDepth>();
    SFuzzDepth& d = (*pDepths)[nBits];
    if (d.pDraw == nullptr) {
        d.pDraw = FuzzMakeDraw(static_cast<DWORD>(nBits));
        d.aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(d.pDraw, SURFACE_WIDTH, SURFACE_HEIGHT);
        d.aSurfaces[CVIDOMN_SURFACE_FX] = FuzzMakeSurface(d.pDraw, FX_SIZE, FX_SIZE);
    }
    SFuzzDrawWorld& world = FuzzDrawWorld();
    FuzzUseSurfaces(world.pTessel, world.pMode, d, nBits);
}

// The target surface's bytes, row after row (w x bytes per pixel each); with bFill, each byte
// first set to its canary value.
std::vector<BYTE> TargetBytes(int nBytes, bool bFill)
{
    return FuzzSurfaceBytes(
        FuzzDrawWorld().pMode->pSurfaces[CVIDOMN_SURFACE_BACK], SURFACE_WIDTH, SURFACE_HEIGHT, nBytes, bFill);
}

void DrawAll(CResMosaic& res, const SParams& params)
{
    // Whether the kind refuses the bytes (the demand answers null).
    const bool bRefused = res.Demand() == nullptr;
    res.Release();
    CVidMosaic mosaic;
    mosaic.SetRes(&res);
    mosaic.SetTintColor(RGB(128, 200, 64));
    mosaic.SetLightenColor(RGB(30, 10, 90));
    for (int nBits : { 16, 24, 32 }) {
        const int nBytes = nBits / 8;
        UseDepth(nBits);
        const std::vector<BYTE> aBefore = TargetBytes(nBytes, true);
        for (BOOL bDouble : { FALSE, params.bDouble }) {
            mosaic.m_bDoubleSize = bDouble;
            const LONG nDemands = res.GetDemands();
            CSize size;
            mosaic.GetSize(size, FALSE);
            (void)mosaic.GetTileIndex(
                params.rSrc.left < 0 ? 0 : params.rSrc.left, params.rSrc.top < 0 ? 0 : params.rSrc.top);
            const BOOL bDrawn = mosaic.Render(
                CVIDOMN_SURFACE_BACK, params.x, params.y, params.rSrc, params.rClip, params.dwFlags, FALSE);
            Check(res.GetDemands() == nDemands);
            const std::vector<BYTE> aAfter = TargetBytes(nBytes, false);
            const RECT& r = params.rClip;
            for (LONG y = 0; y < SURFACE_HEIGHT; y++) {
                for (LONG x = 0; x < SURFACE_WIDTH; x++) {
                    const bool bInside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    if (!bInside) {
                        const size_t i = (static_cast<size_t>(y) * SURFACE_WIDTH + x) * nBytes;
                        Check(memcmp(&aBefore[i], &aAfter[i], nBytes) == 0);
                    }
                }
            }
            if (bRefused) {
                // A refused mosaic draws nothing at all; it answers FALSE unless the clip is four
                // zeros (TRUE before anything is looked at).
                const bool bZeroClip = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
                Check((bZeroClip || !bDrawn) && aBefore == aAfter);
            }
        }
    }
    mosaic.SetRes(nullptr);
    g_pTessel->cVideo.FreeDoubleSizeData();
}

void AddSeeds(const std::string& sCorpus)
{
    const BYTE aParams[PARAM_BYTES] = { 8, 8, 100, 80, 0xF8, 0xFC, 0, 0, 200, 150, 0, 0 };
    const BYTE aParams2[PARAM_BYTES] = { 20, 10, 60, 40, 2, 3, 10, 5, 190, 140, 3, 1 };
    std::vector<std::pair<std::string, MosBuilder>> named;
    named.emplace_back("ime", MosBuilder::ImeUI());
    named.emplace_back("small", MosBuilder(150, 70, 64, 5));
    named.emplace_back("narrow", MosBuilder(130, 40, 16, 6));
    named.emplace_back("big-block", MosBuilder(300, 20, 256, 7));
    MosBuilder zero(150, 70, 64, 8);
    zero.bBlockSizeZero = true;
    named.emplace_back("block-size-0", zero);
    MosBuilder cols(150, 70, 64, 9);
    cols.nHeaderColumns = 5;
    named.emplace_back("columns", cols);
    MosBuilder past(150, 70, 64, 10);
    past.nBlockPastEnd = 3;
    named.emplace_back("past-end", past);
    for (const auto& [sName, mos] : named) {
        for (int k = 0; k < 2; k++) {
            const BYTE* pParams = k == 0 ? aParams : aParams2;
            std::vector<BYTE> a(pParams, pParams + PARAM_BYTES);
            const std::vector<BYTE> aMos = mos.Bytes();
            a.insert(a.end(), aMos.begin(), aMos.end());
            WriteFuzzSeed(sCorpus, "seed-" + sName + (k == 0 ? "-a" : "-b"), a);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // The memory surfaces need no screen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    FuzzDrawWorld();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        AddSeeds(sCorpus);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < PARAM_BYTES || nInput > 0x80000) {
        return 0;
    }
    const SParams params = ReadParams(pInput);
    // A compressed variant the decoder refuses stops the program on purpose (CRes::Demand
    // asserts): such inputs are skipped; one it inflates is drawn from the inflated bytes.
    const BYTE* pData = pInput + PARAM_BYTES;
    size_t nSize = nInput - PARAM_BYTES;
    BYTE* pInflated = nullptr;
    DWORD nInflated = 0;
    const ResInflateResult nResult
        = InflateResData(pData, static_cast<DWORD>(nSize), TRUE, &pInflated, &nInflated);
    std::unique_ptr<BYTE[]> pOwned(pInflated);
    if (nResult == RESINFLATE_INFLATED && nInflated <= 0x100000) {
        pData = pInflated;
        nSize = nInflated;
    } else if (nResult != RESINFLATE_PLAIN) {
        return 0;
    }
    CPlaced<CResMosaic> res(pData, nSize);
    res.MarkLoaded();
    DrawAll(res, params);
    return 0;
}
