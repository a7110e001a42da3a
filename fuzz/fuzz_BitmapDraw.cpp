// Draws any bytes as a bitmap (BMP) through CVidBitmap at 16 (5-6-5), 24 and 32 bits, and asks
// its queries. What must hold:
//   - Render writes nothing outside rClip (cut to the surface): the surface starts as a canary
//     pattern and every pixel outside is compared afterwards;
//   - an empty rClip answers FALSE, a bitmap that does not parse or has 4 bits answers FALSE with
//     nothing written;
//   - the demand count is back to 0 after every call;
//   - the queries answer within the picture and 0 outside it;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer), and no
//     arithmetic overflows at far positions (UndefinedBehaviourSanitizer).
//
// Input: HEADER_BYTES of parameters (see SParams), then the BMP file. The surface is 96 x 80
// pixels; positions reach well past it on every side, and one bit moves them near the ends of the
// 32-bit range.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the test
// fixtures' bitmap builder: 4-, 8- and 24-bit bitmaps of widths 1 to 7 and a larger one.
#include "BmpBuilder.h"
#include "CEngine.h"
#include "CResBitmap.h"
#include "CTessel.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "dx/DDraw.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int SURFACE_WIDTH = 96;
const int SURFACE_HEIGHT = 80;
const size_t HEADER_BYTES = 16;
const int DEPTHS[3] = { 16, 24, 32 };

struct SParams {
    DWORD dwFlags;
    INT x;
    INT y;
    RECT rClip;
    BOOL bDouble;
    BYTE nContrast; // the mode's brightness correction, 0..40
    BYTE nBrightness; // the mode's gamma correction, 0..5
    INT qx; // a query point
    INT qy;
};

SParams ReadParams(const BYTE* p)
{
    static const DWORD EFFECTS[6] = { CVIDPALETTE_GREY, CVIDPALETTE_TINT, CVIDPALETTE_LIGHTEN,
        CVIDPALETTE_ADD, CVIDPALETTE_LIGHTING, CVIDPALETTE_DARK_TRANSPARENT };
    SParams s;
    s.dwFlags = p[0] & (CVIDIMG_TRANSPARENT | CVIDCELL_TRANSLUCENT_SHADOW);
    for (int i = 0; i < 6; i++) {
        if (p[1] & (1u << i)) {
            s.dwFlags |= EFFECTS[i];
        }
    }
    s.x = static_cast<SHORT>(p[2] | (p[3] << 8)) % 200;
    s.y = static_cast<SHORT>(p[4] | (p[5] << 8)) % 200;
    if (p[0] & 0x80) {
        // Far positions: the clip arithmetic must not wrap.
        s.x = (p[0] & 0x40) ? INT_MAX - 200 + s.x : INT_MIN + 200 + s.x;
    }
    const LONG l = static_cast<signed char>(p[6]) % (SURFACE_WIDTH + 20);
    const LONG t = static_cast<signed char>(p[7]) % (SURFACE_HEIGHT + 20);
    const LONG r = p[8] % (SURFACE_WIDTH + 1);
    const LONG b = p[9] % (SURFACE_HEIGHT + 1);
    s.rClip = RECT { l, t, r, b };
    s.bDouble = (p[10] & 1) != 0;
    s.nContrast = static_cast<BYTE>(p[11] % 41);
    s.nBrightness = static_cast<BYTE>(p[12] % 6);
    s.qx = static_cast<signed char>(p[13]) * 4;
    s.qy = static_cast<signed char>(p[14]) * 4;
    return s;
}

struct SWorld {
    CFuzzTessel* pTessel;
    CEngine* pEngine;
    CVidOmn* pMode;
    LPDIRECTDRAW pDraw;
    LPDIRECTDRAWSURFACE aSurfaces[3];
};

DDPIXELFORMAT Format(int nBits)
{
    DDPIXELFORMAT f;
    memset(&f, 0, sizeof(f));
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = static_cast<DWORD>(nBits);
    f.dwRBitMask = nBits == 16 ? 0xF800 : 0xFF0000;
    f.dwGBitMask = nBits == 16 ? 0x07E0 : 0x00FF00;
    f.dwBBitMask = nBits == 16 ? 0x001F : 0x0000FF;
    return f;
}

SWorld& World()
{
    static SWorld world = [] {
        SWorld w {};
        w.pTessel = new CFuzzTessel();
        w.pMode = new CVidOmn();
        w.pEngine = new CEngine();
        w.pEngine->pVidMode = w.pMode;
        w.pTessel->m_pActiveEngine = w.pEngine;
        DirectDrawCreate(NULL, &w.pDraw, NULL);
        w.pDraw->SetCooperativeLevel(NULL, DDSCL_NORMAL);
        for (int i = 0; i < 3; i++) {
            DDSURFACEDESC desc = {};
            desc.dwSize = sizeof(desc);
            desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
            desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
            desc.dwWidth = SURFACE_WIDTH;
            desc.dwHeight = SURFACE_HEIGHT;
            desc.ddpfPixelFormat = Format(DEPTHS[i]);
            w.pDraw->CreateSurface(&desc, &w.aSurfaces[i], NULL);
            Check(w.aSurfaces[i] != nullptr);
        }
        return w;
    }();
    return world;
}

void SetDepth(int nIndex)
{
    SWorld& world = World();
    const int nBits = DEPTHS[nIndex];
    world.pMode->SetPixelFormat(Format(nBits));
    world.pMode->m_dwColorKey = world.pMode->m_dwGBitMask;
    world.pTessel->cVideo.m_nBitsPerPixel = static_cast<WORD>(nBits);
    world.pMode->pSurfaces = &world.aSurfaces[nIndex];
    world.pMode->m_nSurfaces = 1;
}

// The whole surface's bytes (rows packed); fills it with the canary pattern first when bFill.
std::vector<BYTE> Surface(LPDIRECTDRAWSURFACE pSurface, int nBpp, bool bFill)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    std::vector<BYTE> a;
    if (pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) != DD_OK) {
        Check(false);
        return a;
    }
    const size_t nRow = static_cast<size_t>(SURFACE_WIDTH * nBpp);
    a.resize(nRow * SURFACE_HEIGHT);
    for (int y = 0; y < SURFACE_HEIGHT; y++) {
        BYTE* pRow
            = static_cast<BYTE*>(desc.lpSurface) + static_cast<size_t>(desc.lPitch) * static_cast<size_t>(y);
        if (bFill) {
            for (size_t k = 0; k < nRow; k++) {
                pRow[k] = static_cast<BYTE>(0xC5 + 7 * (k + static_cast<size_t>(y) * 13));
            }
        }
        memcpy(&a[static_cast<size_t>(y) * nRow], pRow, nRow);
    }
    pSurface->Unlock(desc.lpSurface);
    return a;
}

void Draw(CVidBitmap& bitmap, CResBitmap& res, const SParams& s, bool bDrawable)
{
    for (int i = 0; i < 3; i++) {
        SetDepth(i);
        CVidOmn& mode = *World().pMode;
        mode.m_nBrightnessCorrection = s.nContrast;
        mode.m_nGammaCorrection = s.nBrightness;
        const int nBpp = DEPTHS[i] / 8;
        const std::vector<BYTE> before = Surface(World().aSurfaces[i], nBpp, true);
        const BOOL bResult = bitmap.Render(0, s.x, s.y, CRect(s.rClip), s.dwFlags, FALSE);
        Check(res.GetDemands() == 0);
        const bool bEmptyClip = s.rClip.right <= s.rClip.left || s.rClip.bottom <= s.rClip.top;
        if (bEmptyClip || !bDrawable) {
            Check(!bResult);
        }
        const std::vector<BYTE> after = Surface(World().aSurfaces[i], nBpp, false);
        for (int y = 0; y < SURFACE_HEIGHT; y++) {
            for (int x = 0; x < SURFACE_WIDTH; x++) {
                const bool bInside = bResult && x >= s.rClip.left && x < s.rClip.right && y >= s.rClip.top
                    && y < s.rClip.bottom;
                if (!bInside) {
                    const size_t k = (static_cast<size_t>(y) * SURFACE_WIDTH + static_cast<size_t>(x)) * nBpp;
                    Check(memcmp(&before[k], &after[k], static_cast<size_t>(nBpp)) == 0);
                }
            }
        }
    }
    World().pMode->m_nBrightnessCorrection = 0;
    World().pMode->m_nGammaCorrection = 0;
}

void AddSeeds(const std::string& sCorpus)
{
    const BYTE aHeader[HEADER_BYTES] = { CVIDIMG_TRANSPARENT | CVIDCELL_TRANSLUCENT_SHADOW, 0x01, 5, 0, 250,
        255, 0, 0, 96, 80, 0, 0, 0, 1, 1, 0 };
    const BYTE aEffects[HEADER_BYTES]
        = { CVIDIMG_TRANSPARENT, 0x0F, 20, 0, 10, 0, 4, 4, 90, 70, 1, 10, 2, 3, 2, 0 };
    int n = 0;
    auto add = [&](const BmpSpec& spec, const BYTE* pHeader) {
        std::vector<BYTE> a(pHeader, pHeader + HEADER_BYTES);
        const std::vector<BYTE> bmp = spec.Bytes();
        a.insert(a.end(), bmp.begin(), bmp.end());
        WriteFuzzSeed(sCorpus, "seed-" + std::to_string(n++), a);
    };
    for (int w = 1; w <= 7; w++) {
        add(BmpSpec::Seeded8(w, 3, uint32_t(w)), aHeader);
        add(BmpSpec::Seeded24(w, 3, uint32_t(w)), w % 2 ? aHeader : aEffects);
        add(BmpSpec::Seeded4(w, 3, uint32_t(w)), aHeader);
    }
    add(BmpSpec::Seeded24(40, 30, 9), aEffects);
    BmpSpec many = BmpSpec::Seeded8(20, 20, 3);
    many.nColorsUsed = 1000;
    add(many, aHeader);
    BmpSpec few = BmpSpec::Seeded8(20, 20, 4);
    few.nColorsUsed = 16;
    add(few, aEffects);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    World();
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        AddSeeds(sCorpus);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < HEADER_BYTES || nInput > 0x40000) {
        return 0;
    }
    const SParams s = ReadParams(pInput);
    CPlaced<CResBitmap> res(pInput + HEADER_BYTES, nInput - HEADER_BYTES);
    res.MarkLoaded();
    CVidBitmap bitmap;
    bitmap.SetRes(&res);
    bitmap.m_bDoubleSize = s.bDouble;

    // The queries.
    CSize size;
    const BOOL bDims = bitmap.GetImageDimensions(size, FALSE);
    const WORD nBits = bitmap.GetBitCount(FALSE);
    Check(res.GetDemands() == 0);
    const bool bParsed = bDims && size.cx > 0;
    Check(!bParsed || nBits == 4 || nBits == 8 || nBits == 24);
    BYTE value = 0;
    if (bitmap.GetPixelValue(value, s.qx, s.qy, FALSE)) {
        const bool bOutside = s.qx < 0 || s.qy < 0 || s.qx >= size.cx || s.qy >= size.cy;
        Check(!bOutside || value == 0);
        Check(nBits == 8 || nBits == 4 || value == 0);
    }
    const bool bInside = s.qx >= 0 && s.qy >= 0 && s.qx < size.cx && s.qy < size.cy;
    if (bParsed && (nBits != 24 || bInside)) {
        RGBQUAD colour = {};
        Check(bitmap.GetPixelColor(colour, s.qx, s.qy, FALSE));
    }
    Check(res.GetDemands() == 0);

    Draw(bitmap, res, s, bParsed && (nBits == 8 || nBits == 24));
    bitmap.SetRes(nullptr);
    return 0;
}
