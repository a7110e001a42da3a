// Tests of the software blitter: which routine serves each kind of blit for the five switches and
// the depth, the software routines against the surface layer pixel for pixel (every small
// geometry, every kind), the key 0 and one-pixel rows, no stretching, the BltFast flag bits, lock
// retries and failures, result mapping, and the display rebuild after a switch changed.
#include "CVidSoftBlt.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CTessel.h"
#include "CVideoFixture.h"
#include "dx/DDrawTestHooks.h"
#include "ForkDeathTests.h"

namespace {

const WORD VID_SOFT_BLT_KEY = 0x07E0; // pure green at 5-6-5

// The switches, in the order of the members.
struct Switches {
    BYTE bSrcKeyBltFast, bBltFast, bSrcKeyBlt, bBlt, bMirrorBlt;
};

void SetSwitches(CVidSoftBlt& blt, const Switches& s)
{
    blt.m_bSoftSrcKeyBltFast = s.bSrcKeyBltFast;
    blt.m_bSoftBltFast = s.bBltFast;
    blt.m_bSoftSrcKeyBlt = s.bSrcKeyBlt;
    blt.m_bSoftBlt = s.bBlt;
    blt.m_bSoftMirrorBlt = s.bMirrorBlt;
}

// One letter per routine: H HardwareBlt, F HardwareBltFast, S SoftwareBlt, K SoftwareSrcKeyBlt.
char Letter(CVidSoftBlt::PFN_BLT pfn)
{
    if (pfn == &CVidSoftBlt::HardwareBlt) {
        return 'H';
    }
    if (pfn == &CVidSoftBlt::HardwareBltFast) {
        return 'F';
    }
    if (pfn == &CVidSoftBlt::SoftwareBlt) {
        return 'S';
    }
    if (pfn == &CVidSoftBlt::SoftwareSrcKeyBlt) {
        return 'K';
    }
    return '?';
}

// The six pointers in member order: Blt, BltSrcKey, BltFx, BltFxSrcKey, BltFast, BltFastSrcKey.
std::string Table(const CVidSoftBlt& blt)
{
    return { Letter(blt.m_pfnBlt), Letter(blt.m_pfnBltSrcKey), Letter(blt.m_pfnBltFx),
        Letter(blt.m_pfnBltFxSrcKey), Letter(blt.m_pfnBltFast), Letter(blt.m_pfnBltFastSrcKey) };
}

class CVidSoftBltTest : public CVideoFixture {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CVideoFixture::SetUp();
        m_bCapVideoMemory = TRUE; // no test here looks at the optional VRAM tiles
    }

    void TearDown() override
    {
        for (LPDIRECTDRAWSURFACE p : m_aSurfaces) {
            p->Release();
        }
        m_aSurfaces.clear();
        CVideoFixture::TearDown();
    }

    // A system-memory surface of the display's depth with the source key VID_SOFT_BLT_KEY.
    LPDIRECTDRAWSURFACE MakeSurface(DWORD w, DWORD h)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.dwWidth = w;
        desc.dwHeight = h;
        LPDIRECTDRAWSURFACE pSurface = NULL;
        EXPECT_EQ(Video().m_pDirectDraw2->CreateSurface(&desc, &pSurface, NULL), DD_OK);
        if (pSurface != NULL) {
            DDCOLORKEY key = { VID_SOFT_BLT_KEY, VID_SOFT_BLT_KEY };
            EXPECT_EQ(pSurface->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
            m_aSurfaces.push_back(pSurface);
        }
        return pSurface;
    }

    // The whole 16-bit surface, row after row.
    static std::vector<WORD> Read(LPDIRECTDRAWSURFACE pSurface)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        std::vector<WORD> a;
        if (pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL) != DD_OK) {
            ADD_FAILURE() << "lock";
            return a;
        }
        a.resize(static_cast<size_t>(desc.dwWidth) * desc.dwHeight);
        for (DWORD y = 0; y < desc.dwHeight; ++y) {
            std::memcpy(
                &a[y * desc.dwWidth], static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch, desc.dwWidth * 2);
        }
        pSurface->Unlock(desc.lpSurface);
        return a;
    }

    static void Write(LPDIRECTDRAWSURFACE pSurface, const std::vector<WORD>& a)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
        ASSERT_EQ(a.size(), static_cast<size_t>(desc.dwWidth) * desc.dwHeight);
        for (DWORD y = 0; y < desc.dwHeight; ++y) {
            std::memcpy(
                static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch, &a[y * desc.dwWidth], desc.dwWidth * 2);
        }
        pSurface->Unlock(desc.lpSurface);
    }

    // Seeded noise with about one pixel in three the key.
    static std::vector<WORD> Noise(size_t n, uint32_t nSeed)
    {
        std::mt19937 rng(nSeed);
        std::vector<WORD> a(n);
        for (WORD& w : a) {
            w = (rng() % 3 == 0) ? VID_SOFT_BLT_KEY : static_cast<WORD>(rng());
        }
        return a;
    }

    // Whether a call of the layer's Blt (or BltFast) was made: one failure is injected before
    // the call and taken by the layer if it was reached.
    template <typename F> BOOL ReachesLayer(PlDDrawCall eCall, F call)
    {
        PlDDrawInjectResult(eCall, DDERR_GENERIC, 1);
        call();
        BOOL bReached = PlDDrawPendingInjections(eCall) == 0;
        PlDDrawInjectResult(eCall, DD_OK, 0);
        return bReached;
    }

    std::vector<LPDIRECTDRAWSURFACE> m_aSurfaces;
};

using CVidSoftBltDeathTest = CVidSoftBltTest;

TEST(CVidSoftBltResultTest, MapResult)
{
    const struct {
        HRESULT hr;
        HRESULT hrMapped;
    } cases[] = {
        { DD_OK, DD_OK },
        { E_OUTOFMEMORY, static_cast<HRESULT>(0x88760037) },
        { E_INVALIDARG, E_INVALIDARG },
        { DDERR_INVALIDOBJECT, DDERR_INVALIDOBJECT },
        { DDERR_SURFACEBUSY, DDERR_SURFACEBUSY },
        { DDERR_SURFACELOST, DDERR_SURFACELOST },
        { DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING },
        { DDERR_INVALIDRECT, static_cast<HRESULT>(0x80004005) },
        { DDERR_NOTLOCKED, E_FAIL },
        { DDERR_EXCEPTION, E_FAIL },
        { S_FALSE, E_FAIL },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CVidSoftBlt::MapResult(c.hr), c.hrMapped) << std::hex << c.hr;
    }
}

TEST(CVidSoftBltResultTest, ConstructedBlitterRoutesEverythingToTheLayer)
{
    CVidSoftBlt blt;
    EXPECT_EQ(Table(blt), "HHHHFF");
    EXPECT_EQ(blt.m_bSoftSrcKeyBltFast | blt.m_bSoftBltFast | blt.m_bSoftSrcKeyBlt | blt.m_bSoftBlt
            | blt.m_bSoftMirrorBlt | blt.m_bReinitialize,
        0);
    EXPECT_EQ(blt.m_pSrcSurface, nullptr);
    EXPECT_EQ(blt.m_pDestSurface, nullptr);
    blt.m_bReInitRequested = 1; // the other name of the same byte
    EXPECT_EQ(blt.m_bReinitialize, 1);
}

// At 16 bits the switches choose the routines, and Blt / BltFast call the chosen one by the
// flags: a routine of the layer reaches the layer's Blt or BltFast, a software one does not.
TEST_F(CVidSoftBltTest, SwitchesChooseTheRoutinesAt16Bits)
{
    MakeActive(TRUE);
    ASSERT_EQ(Video().GetBitsPerPixels(), 16);
    LPDIRECTDRAWSURFACE pSrc = MakeSurface(16, 8);
    LPDIRECTDRAWSURFACE pDest = MakeSurface(16, 8);
    const struct {
        const char* szName;
        Switches s;
        const char* szTable;
    } cases[] = {
        { "none", { 0, 0, 0, 0, 0 }, "HHHHFF" },
        { "SoftSrcKeyBltFast", { 1, 0, 0, 0, 0 }, "HHHHFK" },
        { "SoftBltFast", { 0, 1, 0, 0, 0 }, "HHHHSF" },
        { "SoftSrcKeyBlt", { 0, 0, 1, 0, 0 }, "HKHKFF" },
        { "SoftBlt", { 0, 0, 0, 1, 0 }, "SHHHFF" },
        { "SoftMirrorBlt", { 0, 0, 0, 0, 1 }, "HHSKFF" },
        { "SoftBlt + SoftBltFast", { 0, 1, 0, 1, 0 }, "SHHHSF" },
        { "all", { 1, 1, 1, 1, 1 }, "SKSKSK" },
    };
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    RECT rSrc = { 0, 0, 4, 4 };
    RECT rDest = { 2, 2, 6, 6 };
    // Each kind of call, with the letter of its routine in the table.
    const struct {
        const char* szKind;
        int nIndex;
        DWORD dwFlags;
        BOOL bFast;
    } kinds[] = {
        { "Blt", 0, DDBLT_WAIT, FALSE },
        { "Blt KEYSRC", 1, DDBLT_KEYSRC | DDBLT_WAIT, FALSE },
        { "Blt DDFX", 2, DDBLT_DDFX | DDBLT_WAIT, FALSE },
        { "Blt DDFX KEYSRC", 3, DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_WAIT, FALSE },
        { "BltFast", 4, DDBLTFAST_WAIT, TRUE },
        { "BltFast SRCCOLORKEY", 5, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT, TRUE },
    };
    CVidSoftBlt& blt = Video().cSoftBlt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        SetSwitches(blt, c.s);
        blt.SelectRoutines();
        EXPECT_EQ(Table(blt), c.szTable);
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.szKind);
            const char cRoutine = c.szTable[k.nIndex];
            const BOOL bLayer = cRoutine == 'H' || cRoutine == 'F';
            HRESULT hr = DD_OK;
            BOOL bReached = k.bFast ? ReachesLayer(PLDDRAW_CALL_BLTFAST,
                                [&] { hr = blt.BltFast(pDest, 2, 2, pSrc, &rSrc, k.dwFlags); })
                                    : ReachesLayer(PLDDRAW_CALL_BLT,
                                        [&] { hr = blt.Blt(pDest, &rDest, pSrc, &rSrc, k.dwFlags, &fx); });
            EXPECT_EQ(bReached, bLayer);
            EXPECT_EQ(hr, bLayer ? DDERR_GENERIC : DD_OK);
        }
    }
}

TEST_F(CVidSoftBltTest, EveryKindGoesToTheLayerAt24And32Bits)
{
    for (int nBits : { 24, 32 }) {
        SCOPED_TRACE(nBits);
        CTestIni ini;
        ini.Set("Program Options", "BitsPerPixel", nBits);
        MakeActive(TRUE, ini);
        ASSERT_EQ(Video().GetBitsPerPixels(), nBits);
        CVidSoftBlt& blt = Video().cSoftBlt;
        SetSwitches(blt, { 1, 1, 1, 1, 1 });
        blt.SelectRoutines();
        EXPECT_EQ(Table(blt), "HHHHFF");
        m_pApp.reset();
        m_pEngine.reset();
    }
}

// Every software routine gives the layer's pixels: destination x 0-3 (both pair alignments),
// source x 0-3, widths 1-9, heights 1-3; plain, keyed, mirrored each way and both (keyed too),
// colour fill, and BltFast plain and keyed. The whole destination is compared.
TEST_F(CVidSoftBltTest, SoftwareRoutinesEqualTheLayerOnSmallRectangles)
{
    MakeActive(TRUE);
    LPDIRECTDRAWSURFACE pSrc = MakeSurface(16, 8);
    LPDIRECTDRAWSURFACE pDest = MakeSurface(16, 8);
    const std::vector<WORD> aSrc = Noise(16 * 8, 7);
    const std::vector<WORD> aBack = Noise(16 * 8, 8);
    Write(pSrc, aSrc);

    CVidSoftBlt soft;
    SetSwitches(soft, { 1, 1, 1, 1, 1 });
    soft.SelectRoutines();
    ASSERT_EQ(Table(soft), "SKSKSK");
    CVidSoftBlt layer;
    layer.SelectRoutines();
    ASSERT_EQ(Table(layer), "HHHHFF");

    const struct {
        const char* szKind;
        DWORD dwFlags;
        DWORD dwDDFX;
        BOOL bFast;
    } kinds[] = {
        { "plain", DDBLT_WAIT, 0, FALSE },
        { "keyed", DDBLT_KEYSRC | DDBLT_WAIT, 0, FALSE },
        { "mirror left-right", DDBLT_DDFX | DDBLT_WAIT, DDBLTFX_MIRRORLEFTRIGHT, FALSE },
        { "mirror up-down", DDBLT_DDFX | DDBLT_WAIT, DDBLTFX_MIRRORUPDOWN, FALSE },
        { "mirror both", DDBLT_DDFX | DDBLT_WAIT, DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, FALSE },
        { "keyed mirror left-right", DDBLT_DDFX | DDBLT_KEYSRC, DDBLTFX_MIRRORLEFTRIGHT, FALSE },
        { "keyed mirror up-down", DDBLT_DDFX | DDBLT_KEYSRC, DDBLTFX_MIRRORUPDOWN, FALSE },
        { "keyed mirror both", DDBLT_DDFX | DDBLT_KEYSRC, DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN,
            FALSE },
        { "fill", DDBLT_COLORFILL | DDBLT_WAIT, 0, FALSE },
        { "BltFast", DDBLTFAST_WAIT, 0, TRUE },
        { "BltFast keyed", DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT, 0, TRUE },
    };
    int nCompared = 0;
    for (const auto& k : kinds) {
        for (LONG x = 0; x <= 3; ++x) {
            for (LONG sx = 0; sx <= 3; ++sx) {
                for (LONG w = 1; w <= 9; ++w) {
                    for (LONG h = 1; h <= 3; ++h) {
                        RECT rSrc = { sx, 1 + (w % 2), sx + w, 1 + (w % 2) + h };
                        // A larger destination rectangle: the source's size is what counts.
                        RECT rDest = { x, 2, x + w + (k.bFast ? 0 : 2), 2 + h + 1 };
                        RECT rFill = { x, 2, x + w, 2 + h };
                        DDBLTFX fx;
                        std::memset(&fx, 0, sizeof(fx));
                        fx.dwSize = sizeof(fx);
                        fx.dwDDFX = k.dwDDFX;
                        fx.dwFillColor = 0xABCD1234u + static_cast<DWORD>(w);
                        const BOOL bFill = (k.dwFlags & DDBLT_COLORFILL) != 0;
                        std::vector<WORD> aResult[2];
                        HRESULT hr[2];
                        CVidSoftBlt* apBlt[2] = { &soft, &layer };
                        for (int i = 0; i < 2; ++i) {
                            Write(pDest, aBack);
                            if (k.bFast) {
                                hr[i] = apBlt[i]->BltFast(
                                    pDest, static_cast<DWORD>(x), 2, pSrc, &rSrc, k.dwFlags);
                            } else {
                                hr[i] = apBlt[i]->Blt(pDest, bFill ? &rFill : &rDest, bFill ? NULL : pSrc,
                                    bFill ? NULL : &rSrc, k.dwFlags, &fx);
                            }
                            aResult[i] = Read(pDest);
                        }
                        ASSERT_EQ(hr[0], DD_OK) << k.szKind;
                        ASSERT_EQ(hr[1], DD_OK) << k.szKind;
                        ASSERT_EQ(aResult[0], aResult[1])
                            << k.szKind << " x " << x << " sx " << sx << " w " << w << " h " << h;
                        ++nCompared;
                    }
                }
            }
        }
    }
    EXPECT_EQ(nCompared, 11 * 4 * 4 * 9 * 3);
}

// Overlapping rectangles of one surface come out as the layer's (the source read whole first).
TEST_F(CVidSoftBltTest, OverlappingCopyWithinOneSurfaceEqualsTheLayer)
{
    MakeActive(TRUE);
    LPDIRECTDRAWSURFACE pSurface = MakeSurface(16, 8);
    const std::vector<WORD> aBack = Noise(16 * 8, 3);
    CVidSoftBlt soft;
    SetSwitches(soft, { 1, 1, 1, 1, 1 });
    soft.SelectRoutines();
    CVidSoftBlt layer;
    const DWORD aFlags[] = { 0, DDBLT_KEYSRC, DDBLT_DDFX, DDBLT_DDFX | DDBLT_KEYSRC };
    for (DWORD dwFlags : aFlags) {
        for (LONG dx : { -2, -1, 1, 3 }) {
            for (LONG dy : { -1, 0, 1 }) {
                RECT rSrc = { 4, 2, 11, 6 };
                RECT rDest = { 4 + dx, 2 + dy, 11 + dx, 6 + dy };
                DDBLTFX fx;
                std::memset(&fx, 0, sizeof(fx));
                fx.dwSize = sizeof(fx);
                fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
                Write(pSurface, aBack);
                ASSERT_EQ(soft.Blt(pSurface, &rDest, pSurface, &rSrc, dwFlags, &fx), DD_OK);
                std::vector<WORD> aSoft = Read(pSurface);
                Write(pSurface, aBack);
                ASSERT_EQ(layer.Blt(pSurface, &rDest, pSurface, &rSrc, dwFlags, &fx), DD_OK);
                EXPECT_EQ(aSoft, Read(pSurface)) << dwFlags << " " << dx << " " << dy;
            }
        }
    }
}

// Key 0: source pixels 0 leave the destination and every other pixel is copied; a row of one
// pixel is tested and written alone at either pair alignment.
TEST_F(CVidSoftBltTest, KeyZeroAndOnePixelRows)
{
    MakeActive(TRUE);
    LPDIRECTDRAWSURFACE pSrc = MakeSurface(8, 1);
    LPDIRECTDRAWSURFACE pDest = MakeSurface(8, 1);
    DDCOLORKEY key = { 0, 0 };
    ASSERT_EQ(pSrc->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    Write(pSrc, { 0x0000, 0x0005, 0x0000, 0x0000, 0x0007, 0xFFFF, 0x0000, 0x0001 });
    CVidSoftBlt blt;
    const std::vector<WORD> aBack(8, 0x1234);

    Write(pDest, aBack);
    RECT rAll = { 0, 0, 8, 1 };
    EXPECT_EQ(blt.SoftwareSrcKeyBlt(pDest, &rAll, pSrc, &rAll, DDBLT_KEYSRC, NULL), DD_OK);
    EXPECT_EQ(
        Read(pDest), std::vector<WORD>({ 0x1234, 0x0005, 0x1234, 0x1234, 0x0007, 0xFFFF, 0x1234, 0x0001 }));

    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
    Write(pDest, aBack);
    EXPECT_EQ(blt.SoftwareSrcKeyBlt(pDest, &rAll, pSrc, &rAll, DDBLT_KEYSRC | DDBLT_DDFX, &fx), DD_OK);
    EXPECT_EQ(
        Read(pDest), std::vector<WORD>({ 0x0001, 0x1234, 0xFFFF, 0x0007, 0x1234, 0x1234, 0x0005, 0x1234 }));

    // One pixel: the key pixel leaves its place alone, another pixel is written alone.
    const struct {
        LONG xSrc, xDest;
        std::vector<WORD> aExpected;
    } cases[] = {
        { 0, 2, aBack },
        { 0, 3, aBack },
        { 1, 2, { 0x1234, 0x1234, 0x0005, 0x1234, 0x1234, 0x1234, 0x1234, 0x1234 } },
        { 1, 3, { 0x1234, 0x1234, 0x1234, 0x0005, 0x1234, 0x1234, 0x1234, 0x1234 } },
    };
    for (const auto& c : cases) {
        for (DWORD dwDDFX : { 0u, static_cast<DWORD>(DDBLTFX_MIRRORLEFTRIGHT) }) {
            Write(pDest, aBack);
            RECT rSrc = { c.xSrc, 0, c.xSrc + 1, 1 };
            RECT rDest = { c.xDest, 0, c.xDest + 1, 1 };
            fx.dwDDFX = dwDDFX;
            EXPECT_EQ(
                blt.SoftwareSrcKeyBlt(pDest, &rDest, pSrc, &rSrc, DDBLT_KEYSRC | DDBLT_DDFX, &fx), DD_OK);
            EXPECT_EQ(Read(pDest), c.aExpected) << c.xSrc << " -> " << c.xDest << " fx " << dwDDFX;
        }
    }
}

// With "SoftBlt" a destination larger than the source takes exactly the source's size at its
// top-left corner.
TEST_F(CVidSoftBltTest, SoftBltNeverStretches)
{
    MakeActive(TRUE);
    LPDIRECTDRAWSURFACE pSrc = MakeSurface(4, 4);
    LPDIRECTDRAWSURFACE pDest = MakeSurface(6, 4);
    Write(pSrc, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });
    Write(pDest, std::vector<WORD>(24, 0));
    CVidSoftBlt& blt = Video().cSoftBlt;
    blt.m_bSoftBlt = 1;
    blt.SelectRoutines();
    RECT rSrc = { 1, 1, 3, 3 };
    RECT rDest = { 1, 0, 6, 4 };
    EXPECT_EQ(ReachesLayer(
                  PLDDRAW_CALL_BLT, [&] { EXPECT_EQ(blt.Blt(pDest, &rDest, pSrc, &rSrc, 0, NULL), DD_OK); }),
        FALSE);
    // clang-format off
    EXPECT_EQ(Read(pDest), std::vector<WORD>({
        0, 6, 7, 0, 0, 0,
        0, 10, 11, 0, 0, 0,
        0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0 }));
    // clang-format on
}

// With "SoftSrcKeyBltFast" a BltFast with DDBLTFAST_SRCCOLORKEY is the keyed software copy,
// whatever other transfer bits come with it.
TEST_F(CVidSoftBltTest, KeyedBltFastIgnoresTheOtherTransferBits)
{
    MakeActive(TRUE);
    LPDIRECTDRAWSURFACE pSrc = MakeSurface(4, 1);
    LPDIRECTDRAWSURFACE pDest = MakeSurface(4, 1);
    Write(pSrc, { 1, VID_SOFT_BLT_KEY, 3, VID_SOFT_BLT_KEY });
    CVidSoftBlt& blt = Video().cSoftBlt;
    blt.m_bSoftSrcKeyBltFast = 1;
    blt.SelectRoutines();
    for (DWORD dwTrans : { 0x1u, 0x11u, 0xFFFFFFFFu, 0x80000001u }) {
        Write(pDest, { 9, 9, 9, 9 });
        EXPECT_FALSE(ReachesLayer(
            PLDDRAW_CALL_BLTFAST, [&] { EXPECT_EQ(blt.BltFast(pDest, 0, 0, pSrc, NULL, dwTrans), DD_OK); }));
        EXPECT_EQ(Read(pDest), std::vector<WORD>({ 1, 9, 3, 9 })) << std::hex << dwTrans;
    }
}

// Busy and lost locks are retried (lost after the current mode restored its surfaces); other
// lock failures come back mapped with nothing drawn and nothing left locked; a failed unlock
// after a copy is not reported.
TEST_F(CVidSoftBltTest, LockRetriesAndFailures)
{
    MakeActive(TRUE);
    LPDIRECTDRAWSURFACE pSrc = MakeSurface(4, 2);
    LPDIRECTDRAWSURFACE pDest = MakeSurface(4, 2);
    const std::vector<WORD> aSrc = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const std::vector<WORD> aZero(8, 0);
    Write(pSrc, aSrc);
    CVidSoftBlt blt;
    RECT rAll = { 0, 0, 4, 2 };

    Write(pDest, aZero);
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_SURFACEBUSY, 3);
    EXPECT_EQ(blt.SoftwareBlt(pDest, &rAll, pSrc, &rAll, 0, NULL), DD_OK);
    EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_LOCK), 0u);
    EXPECT_EQ(Read(pDest), aSrc);

    Write(pDest, aZero);
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_SURFACELOST, 2);
    EXPECT_EQ(blt.SoftwareBlt(pDest, &rAll, pSrc, &rAll, 0, NULL), DD_OK);
    EXPECT_EQ(Read(pDest), aSrc);

    const struct {
        HRESULT hrInjected;
        HRESULT hrReturned;
    } failures[] = { { E_OUTOFMEMORY, DDERR_EXCEPTION }, { DDERR_INVALIDOBJECT, DDERR_INVALIDOBJECT },
        { DDERR_WASSTILLDRAWING, DDERR_WASSTILLDRAWING }, { DDERR_NOTFOUND, E_FAIL } };
    for (const auto& f : failures) {
        Write(pDest, aZero);
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, f.hrInjected, 1);
        EXPECT_EQ(blt.SoftwareBlt(pDest, &rAll, pSrc, &rAll, 0, NULL), f.hrReturned);
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = 0x5555;
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, f.hrInjected, 1);
        EXPECT_EQ(blt.SoftwareBlt(pDest, NULL, NULL, NULL, DDBLT_COLORFILL, &fx), f.hrReturned);
        EXPECT_EQ(Read(pDest), aZero);
    }

    // The source rectangle is refused after the destination was locked: the destination is
    // unlocked again (a whole-surface lock is then the only one held).
    RECT rOutside = { 2, 0, 6, 2 };
    EXPECT_EQ(blt.SoftwareBlt(pDest, &rAll, pSrc, &rOutside, 0, NULL), E_FAIL);
    EXPECT_EQ(Read(pDest), aZero);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(pDest->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
    EXPECT_EQ(pDest->Unlock(NULL), DD_OK);
    EXPECT_EQ(blt.m_pSrcSurface, nullptr);
    EXPECT_EQ(blt.m_pDestSurface, nullptr);

    // A destination outside its surface: mapped, nothing drawn.
    RECT rFar = { 3, 1, 7, 3 };
    EXPECT_EQ(blt.SoftwareBlt(pDest, &rFar, pSrc, &rAll, 0, NULL), E_FAIL);
    EXPECT_EQ(Read(pDest), aZero);

    PlDDrawInjectResult(PLDDRAW_CALL_UNLOCK, DDERR_GENERIC, 1);
    EXPECT_EQ(blt.SoftwareBlt(pDest, &rAll, pSrc, &rAll, 0, NULL), DD_OK);
    EXPECT_EQ(Read(pDest), aSrc);

    // A keyed copy from a source without a key draws nothing.
    ASSERT_EQ(pSrc->SetColorKey(DDCKEY_SRCBLT, NULL), DD_OK);
    Write(pDest, aZero);
    EXPECT_EQ(blt.SoftwareSrcKeyBlt(pDest, &rAll, pSrc, &rAll, DDBLT_KEYSRC, NULL), DDERR_NOCOLORKEY);
    EXPECT_EQ(Read(pDest), aZero);
}

// A colour fill with a null rectangle fills the whole destination with the low 16 bits.
TEST_F(CVidSoftBltTest, FillWithoutRectangleFillsEverything)
{
    MakeActive(TRUE);
    LPDIRECTDRAWSURFACE pDest = MakeSurface(5, 3);
    Write(pDest, std::vector<WORD>(15, 0));
    CVidSoftBlt blt;
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x1234ABCD;
    EXPECT_EQ(blt.SoftwareBlt(pDest, NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(Read(pDest), std::vector<WORD>(15, 0xABCD));
}

// The row routines at both pair alignments of the destination and of the source, for rows of
// 0 to 75 pixels with single keyed pixels and keyed runs.
TEST(CVidSoftBltRowTest, RowRoutinesAtEveryAlignment)
{
    alignas(8) BYTE aSrc[160];
    alignas(8) BYTE aDest[160];
    for (int i = 0; i < 160; ++i) {
        aSrc[i] = static_cast<BYTE>(i * 7 + 1);
    }
    // Source pixels 3, 8-11 and 20-27 are the key: single pixels and runs.
    const WORD wKey = static_cast<WORD>(aSrc[6] | (aSrc[7] << 8));
    for (int i : { 8, 9, 10, 11, 20, 21, 22, 23, 24, 25, 26, 27 }) {
        aSrc[2 * i] = aSrc[6];
        aSrc[2 * i + 1] = aSrc[7];
    }
    for (int nSrcOff : { 0, 2 }) {
        for (int nDestOff : { 0, 2 }) {
            for (DWORD nPixels = 0; nPixels <= 75; ++nPixels) {
                const BYTE* pSrc = aSrc + nSrcOff;
                for (int nRoutine = 0; nRoutine < 4; ++nRoutine) {
                    std::memset(aDest, 0xEE, sizeof(aDest));
                    BYTE* pDest = aDest + nDestOff;
                    std::vector<BYTE> aExpected(aDest, aDest + sizeof(aDest));
                    for (DWORD i = 0; i < nPixels; ++i) {
                        const BOOL bMirror = nRoutine == 1 || nRoutine == 3;
                        const DWORD s = bMirror ? nPixels - 1 - i : i;
                        const WORD w = static_cast<WORD>(pSrc[2 * s] | (pSrc[2 * s + 1] << 8));
                        const BOOL bKeyed = nRoutine >= 2;
                        if (nRoutine == 0) {
                            // FillRow: the colour
                            aExpected[nDestOff + 2 * i] = 0x34;
                            aExpected[nDestOff + 2 * i + 1] = 0x12;
                        } else if (!bKeyed || w != wKey) {
                            aExpected[nDestOff + 2 * i] = static_cast<BYTE>(w);
                            aExpected[nDestOff + 2 * i + 1] = static_cast<BYTE>(w >> 8);
                        }
                    }
                    switch (nRoutine) {
                    case 0:
                        CVidSoftBlt::FillRow(pDest, 0x1234, nPixels);
                        break;
                    case 1:
                        CVidSoftBlt::CopyRowMirrored(pDest, pSrc, nPixels * 2);
                        break;
                    case 2:
                        CVidSoftBlt::CopyRowKeyed(pDest, pSrc, nPixels * 2, wKey);
                        break;
                    default:
                        CVidSoftBlt::CopyRowKeyedMirrored(pDest, pSrc, nPixels * 2, wKey);
                        break;
                    }
                    EXPECT_EQ(std::vector<BYTE>(aDest, aDest + sizeof(aDest)), aExpected)
                        << "routine " << nRoutine << " src+" << nSrcOff << " dest+" << nDestOff << " n "
                        << nPixels;
                }
            }
        }
    }
}

// A switch changed with the request set rebuilds the display at the next synchronous update:
// the engine deactivated and activated once, input cleared, the request cleared, the surfaces
// made again, and the new routines in force.
TEST_F(CVidSoftBltTest, RequestRebuildsTheDisplay)
{
    MakeActive(TRUE);
    CVidSoftBlt& blt = Video().cSoftBlt;
    ASSERT_EQ(Table(blt), "HHHHFF");
    WritePixel(2, 5, 5, 0x1234);
    ASSERT_EQ(ReadPixel(2, 5, 5), 0x1234u);
    m_pEngine->ClearCalls();
    App().m_bSuspended = 1;
    blt.m_bSoftBlt = 1;
    blt.m_bReinitialize = 1;
    App().SynchronousUpdate();
    EXPECT_EQ(m_pEngine->CountCalls("EngineDeactivated"), 1);
    EXPECT_EQ(m_pEngine->CountCalls("EngineActivated"), 1);
    EXPECT_EQ(App().m_bSuspended, 0);
    EXPECT_EQ(blt.m_bReinitialize, 0);
    EXPECT_EQ(Table(blt), "SHHHFF");
    EXPECT_EQ(Video().m_pCurrentVidMode, &Mode());
    ASSERT_NE(Mode().pSurfaces, nullptr);
    EXPECT_NE(ReadPixel(2, 5, 5), 0x1234u);
    // Nothing more happens at the next update.
    m_pEngine->ClearCalls();
    App().SynchronousUpdate();
    EXPECT_EQ(m_pEngine->CountCalls("EngineDeactivated"), 0);
}

TEST_F(CVidSoftBltDeathTest, FailedRebuildIsTheAssertion)
{
    const CForkDeathTests forkDeathTests;
    CDeathLogFolder logs("TAVREL_CVIDSOFTBLT_DEATH_DIR");
    MakeActive(TRUE);
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            PlDDrawRefuseCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
            Video().cSoftBlt.Reinitialize();
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Software Blitter re-initialization failed."), std::string::npos)
            << logs.ErrorLog();
    }
}

} // namespace
