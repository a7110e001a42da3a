// Fills any vertex list as a polygon, by the fast fill and by the general fill, at 16 (5-6-5), 24
// and 32 bits, into a surface with a canary border, and runs the geometric tests on it. What must
// hold:
//   - neither fill writes outside the clip rectangle (nor outside the surface's memory:
//     AddressSanitizer), whatever the vertices, flags, clip and pattern origin;
//   - the general fill leaves its edge lists empty;
//   - a polygon whose vertices all lie on one row answers FALSE with nothing written;
//   - IsPointInPoly, GetPolyMonotony and IsWithinConeAngle (angle at most 180) answer without
//     overflow (UndefinedBehaviourSanitizer).
//
// Input (SParams): byte 0 the vertex count (3 + byte mod 62: 3 to 64), byte 1 the fill flags
// (solid, stipple, mirror, bottom-up, blend) plus bit 7: vertices keep all 16 bits (far
// positions, edges of up to 65,535 rows) instead of being taken mod 256; bytes 2-5 the clip
// rectangle within the surface; bytes 6-9 the pattern origin (two signed 16-bit values); bytes
// 10-13 a point, bytes 14-17 a cone direction, byte 18 a cone angle; then 4 bytes per vertex (x
// and y, little-endian 16-bit); missing vertex bytes are 0.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the worked cases
// of the polygon tests (the triangle, the clipped rectangle, a flat polygon) and seeded simple
// and y-monotone polygons like the tests'.
#include "CEngine.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPoly.h"
#include "CVideo.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const int BORDER = 4; // canary pixels around the surface
const int SURFACE_WIDTH = 96;
const int SURFACE_HEIGHT = 80;
const size_t PARAM_BYTES = 19;

// The application object, an engine and its 2D display mode: the span routines read the depth and
// the mode's channel masks.
struct SWorld {
    CFuzzTessel* pTessel;
    CEngine* pEngine;
    CVidOmn* pMode;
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
        return w;
    }();
    return world;
}

void SetDepth(int nBits)
{
    SWorld& world = World();
    DDPIXELFORMAT format;
    memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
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
    world.pMode->SetPixelFormat(format);
    world.pTessel->cVideo.m_nBitsPerPixel = static_cast<WORD>(nBits);
}

// The surface with its canary border, in a buffer of exactly its size; byte i starts as
// 0xC5 + 7 i (mod 256).
class CSurface {
public:
    explicit CSurface(int nBytes)
        : m_nBytes(nBytes)
        , m_lPitch((SURFACE_WIDTH + 2 * BORDER) * nBytes)
        , m_nSize(static_cast<size_t>(m_lPitch) * (SURFACE_HEIGHT + 2 * BORDER))
        , m_pBytes(new BYTE[m_nSize])
    {
        memcpy(m_pBytes.get(), Canaries(), m_nSize);
    }
    // The memory of surface pixel (x, y).
    BYTE* At(LONG x, LONG y)
    {
        return m_pBytes.get() + static_cast<size_t>(y + BORDER) * m_lPitch
            + static_cast<size_t>(x + BORDER) * m_nBytes;
    }
    LONG Pitch() const { return m_lPitch; }
    // Every byte outside the rectangle (surface coordinates) as it was.
    bool UnchangedOutside(const RECT& r) const
    {
        const LONG nRowBytes = m_lPitch;
        for (LONG y = -BORDER; y < SURFACE_HEIGHT + BORDER; y++) {
            const size_t nRow = static_cast<size_t>(y + BORDER) * static_cast<size_t>(nRowBytes);
            // The bytes of the row inside the rectangle, [nFrom, nTo) (empty off its rows).
            LONG nFrom = 0;
            LONG nTo = 0;
            if (y >= r.top && y < r.bottom && r.left < r.right) {
                nFrom = (r.left + BORDER) * m_nBytes;
                nTo = (r.right + BORDER) * m_nBytes;
            }
            if (!Same(nRow, 0, nFrom) || !Same(nRow, nTo, nRowBytes)) {
                return false;
            }
        }
        return true;
    }
    bool Unchanged() const { return UnchangedOutside(RECT { 0, 0, 0, 0 }); }

private:
    // The canary bytes of the largest surface, made once.
    static const BYTE* Canaries()
    {
        static const std::vector<BYTE> aCanaries = [] {
            std::vector<BYTE> a(
                static_cast<size_t>(SURFACE_WIDTH + 2 * BORDER) * 4 * (SURFACE_HEIGHT + 2 * BORDER));
            for (size_t i = 0; i < a.size(); i++) {
                a[i] = static_cast<BYTE>(0xC5 + 7 * i);
            }
            return a;
        }();
        return aCanaries.data();
    }
    // Bytes [nFrom, nTo) of the row starting at byte nRow as they were.
    bool Same(size_t nRow, LONG nFrom, LONG nTo) const
    {
        return nFrom >= nTo
            || memcmp(
                   m_pBytes.get() + nRow + nFrom, Canaries() + nRow + nFrom, static_cast<size_t>(nTo - nFrom))
            == 0;
    }

    int m_nBytes;
    LONG m_lPitch;
    size_t m_nSize;
    std::unique_ptr<BYTE[]> m_pBytes;
};

WORD Word(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

SHORT Short(const BYTE* p)
{
    return static_cast<SHORT>(Word(p));
}

std::vector<BYTE> Seed(BYTE nFlags, RECT rClip, POINT ptOrigin, const std::vector<CVIDPOLY_VERTEX>& aVertices)
{
    std::vector<BYTE> a(PARAM_BYTES, 0);
    a[0] = static_cast<BYTE>(aVertices.size() - 3);
    a[1] = nFlags;
    a[2] = static_cast<BYTE>(rClip.left);
    a[3] = static_cast<BYTE>(rClip.top);
    a[4] = static_cast<BYTE>(rClip.right);
    a[5] = static_cast<BYTE>(rClip.bottom);
    a[6] = static_cast<BYTE>(ptOrigin.x);
    a[7] = static_cast<BYTE>(ptOrigin.x >> 8);
    a[8] = static_cast<BYTE>(ptOrigin.y);
    a[9] = static_cast<BYTE>(ptOrigin.y >> 8);
    a[10] = 5;
    a[12] = 5;
    a[14] = 10;
    a[18] = 90;
    for (const CVIDPOLY_VERTEX& v : aVertices) {
        a.push_back(static_cast<BYTE>(v.x));
        a.push_back(static_cast<BYTE>(v.x >> 8));
        a.push_back(static_cast<BYTE>(v.y));
        a.push_back(static_cast<BYTE>(v.y >> 8));
    }
    return a;
}

void AddSeeds(const std::string& sCorpus)
{
    WriteFuzzSeed(sCorpus, "triangle",
        Seed(CVIDPOLY_SOLID, { 0, 0, 10, 10 }, { 0, 0 }, { { 2, 1 }, { 8, 1 }, { 5, 4 } }));
    WriteFuzzSeed(sCorpus, "triangle-mirrored-checkerboard",
        Seed(CVIDPOLY_MIRROR, { 0, 0, 10, 10 }, { 0, 0 }, { { 2, 1 }, { 8, 1 }, { 5, 4 } }));
    WriteFuzzSeed(sCorpus, "rectangle-clipped",
        Seed(CVIDPOLY_SOLID | CVIDPOLY_BOTTOMUP, { 10, 0, 30, 20 }, { 10, 0 },
            { { 5, 2 }, { 15, 2 }, { 15, 6 }, { 5, 6 } }));
    WriteFuzzSeed(sCorpus, "flat",
        Seed(CVIDPOLY_BLEND, { 0, 0, 96, 80 }, { 0, 0 }, { { 2, 5 }, { 9, 5 }, { 4, 5 }, { 6, 5 } }));
    WriteFuzzSeed(sCorpus, "far",
        Seed(0x80 | CVIDPOLY_SOLID, { 0, 0, 96, 80 }, { 0, 0 },
            { { 10, 0 }, { 65535, 65535 }, { 40, 30 }, { 0, 65535 } }));
    std::mt19937 rng(1234);
    for (int nSeed = 0; nSeed < 8; nSeed++) {
        std::vector<std::pair<double, CVIDPOLY_VERTEX>> aByAngle;
        const int nCount = 3 + static_cast<int>(rng() % 18);
        for (int i = 0; i < nCount; i++) {
            const double a = (rng() % 3600) * 3.14159265358979 / 1800.0;
            const double r = 2 + rng() % 40;
            aByAngle.push_back({ a,
                { static_cast<WORD>(std::max(0.0, 48 + r * std::cos(a))),
                    static_cast<WORD>(std::max(0.0, 40 + r * std::sin(a))) } });
        }
        std::sort(
            aByAngle.begin(), aByAngle.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<CVIDPOLY_VERTEX> aVertices;
        for (const auto& p : aByAngle) {
            aVertices.push_back(p.second);
        }
        const BYTE nKinds[3] = { CVIDPOLY_SOLID, 0, CVIDPOLY_BLEND };
        WriteFuzzSeed(sCorpus, "simple-" + std::to_string(nSeed),
            Seed(static_cast<BYTE>(nKinds[nSeed % 3] | (nSeed & 4 ? CVIDPOLY_MIRROR : 0)),
                { static_cast<LONG>(rng() % 40), static_cast<LONG>(rng() % 30), 96, 80 }, { 3, 7 },
                aVertices));
    }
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
    if (nInput < PARAM_BYTES || nInput > 4096) {
        return 0;
    }
    const int nVertices = 3 + pInput[0] % 62;
    const BYTE nFlagByte = pInput[1];
    const DWORD dwFlags = nFlagByte
        & (CVIDPOLY_SOLID | CVIDPOLY_STIPPLE3D | CVIDPOLY_MIRROR | CVIDPOLY_BOTTOMUP | CVIDPOLY_BLEND);
    const bool bFar = (nFlagByte & 0x80) != 0;
    const LONG l = pInput[2] % (SURFACE_WIDTH + 1);
    const LONG t = pInput[3] % (SURFACE_HEIGHT + 1);
    const LONG r = pInput[4] % (SURFACE_WIDTH + 1);
    const LONG b = pInput[5] % (SURFACE_HEIGHT + 1);
    const CRect rClip(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
    const CPoint ptOrigin(Short(pInput + 6), Short(pInput + 8));

    std::vector<CVIDPOLY_VERTEX> aVertices(static_cast<size_t>(nVertices), CVIDPOLY_VERTEX { 0, 0 });
    std::vector<CPoint> aPoints;
    for (int i = 0; i < nVertices; i++) {
        const size_t nAt = PARAM_BYTES + static_cast<size_t>(i) * 4;
        if (nAt + 4 <= nInput) {
            aVertices[static_cast<size_t>(i)].x = Word(pInput + nAt);
            aVertices[static_cast<size_t>(i)].y = Word(pInput + nAt + 2);
            if (!bFar) {
                aVertices[static_cast<size_t>(i)].x &= 0xFF;
                aVertices[static_cast<size_t>(i)].y &= 0xFF;
            }
        }
        aPoints.push_back(CPoint(aVertices[static_cast<size_t>(i)].x, aVertices[static_cast<size_t>(i)].y));
    }
    bool bFlat = true;
    for (const CVIDPOLY_VERTEX& v : aVertices) {
        bFlat = bFlat && v.y == aVertices[0].y;
    }

    for (int nBits : { 16, 24, 32 }) {
        SetDepth(nBits);
        for (int nFill = 0; nFill < 2; nFill++) {
            CSurface surface(nBits / 8);
            CVidPoly poly;
            poly.SetPoly(aVertices.data(), static_cast<WORD>(nVertices));
            const DWORD dwColor = 0x00A5C3E1;
            BYTE* p = surface.At(rClip.left, rClip.top);
            const BOOL bResult = nFill == 0
                ? poly.FillPoly(p, surface.Pitch(), rClip, dwColor, dwFlags, ptOrigin)
                : poly.FillComplexPoly(p, surface.Pitch(), rClip, dwColor, dwFlags, ptOrigin);
            Check(surface.UnchangedOutside(rClip));
            Check(poly.m_pEdgeTable == nullptr && poly.m_pActiveEdges == nullptr);
            if (bFlat) {
                Check(!bResult && surface.Unchanged());
            } else {
                Check(bResult);
            }
        }
    }

    IsPointInPoly(
        aPoints.data(), static_cast<short>(nVertices), CPoint(Short(pInput + 10), Short(pInput + 12)));
    IsPointInPoly(aPoints.data(), 1, aPoints[1]);
    IsPointInPoly(aPoints.data(), 2, CPoint(Short(pInput + 10), Short(pInput + 12)));
    BOOL bBoth = FALSE;
    BOOL bY = FALSE;
    GetPolyMonotony(aPoints.data(), static_cast<WORD>(nVertices), &bBoth, &bY);
    Check(bY || !bBoth);
    const CPoint dir(Short(pInput + 14), Short(pInput + 16));
    IsWithinConeAngle(dir, static_cast<WORD>(pInput[18] % 181), aPoints[0]);
    IsWithinConeAngle(
        dir, static_cast<WORD>(pInput[18] % 181), CPoint(Short(pInput + 10), Short(pInput + 12)));
    return 0;
}
