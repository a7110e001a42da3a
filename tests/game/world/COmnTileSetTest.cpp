// COmnTileSet: loading a layer (with or without a second tile set), index checks, requests, the
// VRAM copy that is drawn once and copied after, the scratch surface, clipping, the black tile,
// swapping a tiled object's tile and the pauses while a large layer is freed.
#include <gtest/gtest.h>

#include <cstring>

#include "CKeyTable.h"
#include "COmnTileSet.h"
#include "COmnVRamPool.h"
#include "CResVRamTile.h"
#include "CSpriteFixture.h"
#include "CVidPalette.h"
#include "CVidTile.h"
#include "TisBuilder.h"
#include "dx/DDrawTestHooks.h"
#include "win32/TestHooks.h"

namespace {

constexpr DWORD LOOSE = KEYTABLE_LOOSE_FILE_ID(0);
const RECT CLIP = { 64, 6, 576, 390 };
const BYTE NO_FOG[4] = { 0, 0, 0, 0 };

} // namespace

class COmnTileSetTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        TisBuilder day;
        for (uint32_t i = 0; i < 6; i++) {
            day.Add(TisBuilder::Seeded(10 + i));
        }
        ServeFile("DMLAYER.TIS", day.File());
        TisBuilder rain;
        for (uint32_t i = 0; i < 4; i++) {
            rain.Add(TisBuilder::Seeded(40 + i));
        }
        ServeFile("DMLAYERR.TIS", rain.File());
        TisBuilder big;
        for (int i = 0; i < 1401; i++) {
            big.Add(TisBuilder::Solid(RGB(i & 0xFF, 0, 0)));
        }
        ServeFile("DMBIG.TIS", big.File());
        // One tile whose left half is the transparent green (index 0) and right half a colour.
        TisTile keyed = TisBuilder::Solid(RGB(180, 60, 20));
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 32; x++) {
                keyed.aPixels[size_t(y) * 64 + x] = 0;
            }
        }
        TisBuilder keyedSet;
        keyedSet.Add(keyed);
        ServeFile("DMKEYED.TIS", keyedSet.File());
        // A coloured tile and, as its stencil, the keyed tile (holes on its left half).
        TisBuilder stencilSet;
        stencilSet.Add(TisBuilder::Solid(RGB(40, 90, 200)));
        stencilSet.Add(keyed);
        ServeFile("DMSTENC.TIS", stencilSet.File());
    }

    void TearDown() override
    {
        m_pool.Destroy();
        CSpriteFixture::TearDown();
    }

    void ActivateWithSlots(EVidFormat eFormat, INT nSlots)
    {
        Activate(eFormat);
        const INT nMade = Mode().m_nVRamSurfaces;
        ASSERT_GE(nMade, nSlots);
        Mode().m_nVRamSurfaces = nSlots;
        const BOOL bInit = m_pool.Init(&Mode());
        Mode().m_nVRamSurfaces = nMade;
        ASSERT_TRUE(bInit);
    }

    // The 64 x 64 picture of a tile drawn by the tile image alone (through pStencil when given),
    // as a tight image.
    std::vector<BYTE> TilePicture(
        CResTile* pTile, DWORD dwFlags, COLORREF rgbTint, CResTile* pStencil = nullptr)
    {
        LPDIRECTDRAWSURFACE pSurface = nullptr;
        EXPECT_TRUE(Mode().CreateSurface(&pSurface, CSize(64, 64)));
        CVidTile image;
        image.SetRes(pTile);
        image.SetTintColor(rgbTint);
        const RECT r = { 0, 0, 64, 64 };
        EXPECT_TRUE(pStencil != nullptr ? image.RenderStenciled(pSurface, 0, 0, pStencil, r, dwFlags)
                                        : image.RenderToSurface(pSurface, 0, 0, r, dwFlags));
        std::vector<BYTE> a = ReadWhole(pSurface);
        pSurface->Release();
        return a;
    }

    std::vector<BYTE> ReadWhole(LPDIRECTDRAWSURFACE pSurface)
    {
        const int bpp = BytesPerPixel();
        std::vector<BYTE> a(size_t(64) * 64 * bpp);
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
        for (int y = 0; y < 64; y++) {
            std::memcpy(&a[size_t(y) * 64 * bpp], static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch,
                size_t(64) * bpp);
        }
        pSurface->Unlock(desc.lpSurface);
        return a;
    }

    // The back surface as it was, with the part of the 64 x 64 picture at (x, y) that lies in the
    // clip pasted over it.
    std::vector<BYTE> Pasted(
        const std::vector<BYTE>& aBack, const std::vector<BYTE>& aTile, LONG x, LONG y, const RECT& rClip)
    {
        std::vector<BYTE> a = aBack;
        const int bpp = BytesPerPixel();
        const LONG w = SurfaceWidth(CVIDOMN_SURFACE_BACK);
        for (LONG ty = 0; ty < 64; ty++) {
            for (LONG tx = 0; tx < 64; tx++) {
                const LONG sx = x + tx;
                const LONG sy = y + ty;
                if (sx < rClip.left || sx >= rClip.right || sy < rClip.top || sy >= rClip.bottom) {
                    continue;
                }
                std::memcpy(&a[(size_t(sy) * w + sx) * bpp], &aTile[(size_t(ty) * 64 + tx) * bpp], bpp);
            }
        }
        return a;
    }

    void FillNoise(LPDIRECTDRAWSURFACE pSurface)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64 * BytesPerPixel(); x++) {
                static_cast<BYTE*>(desc.lpSurface)[y * desc.lPitch + x] = static_cast<BYTE>(x * 7 + y * 13);
            }
        }
        pSurface->Unlock(desc.lpSurface);
    }

    COmnVRamPool m_pool;
};

// The tile count comes from the first tile set, or from the second one when it is given (a
// missing second set leaves the layer empty); locators count up from the set's; every operation
// on a tile that does not exist fails.
TEST_F(COmnTileSetTest, LoadAndIndexChecks)
{
    Activate(EVidFormat::RGB565);
    struct {
        const char* szCase;
        DWORD nLocator2;
        const char* szName2;
        BOOL bLoaded;
        INT nTiles;
    } const aCases[] = {
        { "one set", 0, "", TRUE, 6 },
        { "with its rain set", LOOSE, "DMLAYERR", TRUE, 4 },
        { "rain set missing", 0xFFFFFFFF, "DMLAYERR", FALSE, 0 },
        { "rain set not there", LOOSE, "DMNONE", FALSE, 0 },
    };
    for (const auto& c : aCases) {
        COmnTileSet set;
        EXPECT_EQ(set.rgbTint, 0xFFFFFFu);
        EXPECT_EQ(set.Load(LOOSE, CResRef("DMLAYER"), c.nLocator2, CResRef(c.szName2)), c.bLoaded) << c.szCase;
        ASSERT_EQ(set.nTiles, c.nTiles) << c.szCase;
        for (INT t = 0; t < set.nTiles; t++) {
            CResVRamTile* pTile = set.GetTile(t);
            EXPECT_EQ(pTile->GetID(), LOOSE + t) << c.szCase;
            EXPECT_EQ(pTile->GetResRef(), CResRef("DMLAYER")) << c.szCase;
            EXPECT_EQ(pTile->GetType(), 1003) << c.szCase;
            EXPECT_EQ(pTile->nVRamSlot, -1) << c.szCase;
            if (c.nLocator2 == 0) {
                EXPECT_EQ(pTile->pSecondary, nullptr) << c.szCase;
            } else {
                ASSERT_NE(pTile->pSecondary, nullptr) << c.szCase;
                EXPECT_EQ(pTile->pSecondary->GetID(), LOOSE + t) << c.szCase;
                EXPECT_EQ(pTile->pSecondary->GetResRef(), CResRef(c.szName2)) << c.szCase;
            }
        }
    }

    COmnTileSet set;
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    EXPECT_EQ(set.AcquireVRam(0), -1) << "no pool";
    EXPECT_EQ(set.ReleaseVRam(0), -1) << "no pool";
    set.pVRamPool = &m_pool;
    BYTE key[4] = { 1, 2, 3, 4 };
    for (INT t : { -1, 6 }) {
        EXPECT_EQ(set.AcquireVRam(t), -1) << t;
        EXPECT_EQ(set.ReleaseVRam(t), -1) << t;
        EXPECT_FALSE(set.GetTileKey(t, key)) << t;
        EXPECT_FALSE(set.SetTileKey(t, key)) << t;
        EXPECT_FALSE(set.Request(t, 7, 2)) << t;
        EXPECT_FALSE(set.CancelRequest(t, 7)) << t;
        EXPECT_FALSE(set.RenderTile(&Mode(), 0, t, -1, &CLIP, 64, 6, NO_FOG, 0, 0, 0)) << t;
    }
    EXPECT_TRUE(set.SetTileKey(5, key));
    BYTE back[4] = {};
    EXPECT_TRUE(set.GetTileKey(5, back));
    EXPECT_EQ(std::memcmp(back, key, 4), 0);

    // Requests of the tile and its secondary, each at the priority given.
    COmnTileSet rain;
    ASSERT_TRUE(rain.Load(LOOSE, CResRef("DMLAYER"), LOOSE, CResRef("DMLAYERR")));
    EXPECT_TRUE(rain.Request(2, 1, 2));
    EXPECT_EQ(rain.GetTile(2)->GetPriority(), 2);
    EXPECT_EQ(rain.GetTile(2)->pSecondary->GetPriority(), 0);
    EXPECT_TRUE(rain.Request(2, 4, 1));
    EXPECT_EQ(rain.GetTile(2)->pSecondary->GetPriority(), 1);
    EXPECT_TRUE(rain.CancelRequest(2, 5));
}

// A tile with a slot is drawn into it once and copied from it after, until its fog key changes
// or its copy is invalidated; without a slot it is drawn through the scratch surface every time.
// Variant modes choose the tile or its secondary and the tint or the lighting colour.
TEST_F(COmnTileSetTest, DrawnOnceIntoItsSlot)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithSlots(eFormat, 1);
        Mode().m_dwLightingColor = RGB(200, 150, 100);
        COmnTileSet set(&m_pool);
        ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), LOOSE, CResRef("DMLAYERR")));
        set.rgbTint = RGB(255, 128, 64);
        ASSERT_EQ(set.AcquireVRam(1), 1);
        ASSERT_EQ(set.AcquireVRam(2), 0);

        struct {
            INT nTile;
            BYTE nMode;
            BOOL bSecondary;
            DWORD dwPalette;
        } const aModes[] = {
            { 1, 0, FALSE, CVIDPALETTE_TINT },
            { 2, 1, FALSE, CVIDPALETTE_LIGHTING },
            { 2, 2, TRUE, CVIDPALETTE_TINT },
            { 2, 4, TRUE, CVIDPALETTE_LIGHTING },
        };
        for (const auto& m : aModes) {
            SCOPED_TRACE(int(m.nMode));
            CResVRamTile* pTile = set.GetTile(m.nTile);
            CResTile* pImage = m.bSecondary ? pTile->pSecondary : pTile;
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 3);
            const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
            ASSERT_TRUE(set.RenderTile(&Mode(), 0, m.nTile, -1, &CLIP, 100, 50, NO_FOG, 0, 0, m.nMode));
            const std::vector<BYTE> aTile = TilePicture(pImage, m.dwPalette, set.rgbTint);
            EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBack, aTile, 100, 50, CLIP));
        }

        // The slot's copy is reused while valid: noise put into it shows.
        CResVRamTile* pTile = set.GetTile(1);
        LPDIRECTDRAWSURFACE pSlot = m_pool.GetSurface(pTile->nVRamSlot);
        ASSERT_NE(pSlot, nullptr);
        FillNoise(pSlot);
        const std::vector<BYTE> aNoise = ReadWhole(pSlot);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
        ASSERT_TRUE(set.RenderTile(&Mode(), 0, 1, -1, &CLIP, 100, 50, NO_FOG, 0, 0, 0));
        EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBack, aNoise, 100, 50, CLIP));
        // A new fog key draws it again and keeps the slot.
        const INT nSlot = pTile->nVRamSlot;
        const BYTE fog[4] = { 1, 0, 0, 1 };
        ASSERT_TRUE(set.RenderTile(&Mode(), 0, 1, -1, &CLIP, 100, 50, fog, 0, 0, 0));
        EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK)
            == Pasted(aBack, TilePicture(pTile, CVIDPALETTE_TINT, set.rgbTint), 100, 50, CLIP));
        EXPECT_EQ(pTile->nVRamSlot, nSlot);
        EXPECT_EQ(std::memcmp(pTile->dwVRamKey, fog, 4), 0);
        // So does an invalidation.
        FillNoise(pSlot);
        set.InvalidateVRam();
        ASSERT_TRUE(set.RenderTile(&Mode(), 0, 1, -1, &CLIP, 100, 50, fog, 0, 0, 0));
        EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK)
            == Pasted(aBack, TilePicture(pTile, CVIDPALETTE_TINT, set.rgbTint), 100, 50, CLIP));
        // A tile without slot is drawn through the scratch surface each time.
        LPDIRECTDRAWSURFACE pScratch = Mode().GetTileSurface(0);
        ASSERT_EQ(pScratch, Mode().pSurfaces[CVIDOMN_SURFACE_FX]);
        FillPattern(CVIDOMN_SURFACE_FX, PATTERN_NOISE, 9);
        ASSERT_TRUE(set.RenderTile(&Mode(), 0, 2, -1, &CLIP, 100, 50, fog, 0, 0, 0));
        EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK)
            == Pasted(aBack, TilePicture(set.GetTile(2), CVIDPALETTE_TINT, set.rgbTint), 100, 50, CLIP));

        set.FreeTiles();
        m_pool.Destroy();
        Deactivate();
    }
}

// The copy is cut to the clip on every side; a square wholly outside, or touching the clip only
// with its right or bottom edge, copies nothing and succeeds. The black tile is cut the same way
// and fails when nothing of it is left.
TEST_F(COmnTileSetTest, ClippedCopiesAndBlackTiles)
{
    ActivateWithSlots(EVidFormat::RGB565, 4);
    COmnTileSet set(&m_pool);
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    ASSERT_EQ(set.AcquireVRam(3), 1);
    const std::vector<BYTE> aTile = TilePicture(set.GetTile(3), CVIDPALETTE_TINT, 0xFFFFFF);
    // Sticking out by 10 on the left (source (10, 0, 64, 64) at the clip's left), on each other side,
    // touching the left or the top edge from outside, at the right or bottom edge, wholly outside.
    const POINT aPlaces[] = { { 54, 100 }, { 40, 100 }, { 540, 100 }, { 200, -30 }, { 200, 360 }, { 30, -40 },
        { 0, 100 }, { 200, -58 }, { 576, 100 }, { 200, 390 }, { 200, -60 }, { 700, 700 } };
    for (const POINT& p : aPlaces) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
        const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
        EXPECT_TRUE(set.RenderTile(&Mode(), 0, 3, -1, &CLIP, p.x, p.y, NO_FOG, 0, 0, 0));
        EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBack, aTile, p.x, p.y, CLIP));
    }

    // Two lost surfaces on the copy: each is handed to the mode to restore, the third try copies.
    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 8);
    const std::vector<BYTE> aBeforeLost = Surface(CVIDOMN_SURFACE_BACK);
    PlDDrawInjectResult(PLDDRAW_CALL_BLTFAST, DDERR_SURFACELOST, 2);
    EXPECT_TRUE(set.RenderTile(&Mode(), 0, 3, -1, &CLIP, 100, 50, NO_FOG, 0, 0, 0));
    EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_BLTFAST), 0u);
    EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBeforeLost, aTile, 100, 50, CLIP));

    std::vector<BYTE> aBlack(size_t(64) * 64 * 2);
    const DWORD dwBlack = Mode().ConvertToSurfaceRGB(Mode().ApplyBrightnessContrast(0x030103));
    EXPECT_EQ(dwBlack, 0x0000u) << "the near-black of 5-6-5 without corrections";
    for (size_t i = 0; i < aBlack.size(); i += 2) {
        aBlack[i] = static_cast<BYTE>(dwBlack);
        aBlack[i + 1] = static_cast<BYTE>(dwBlack >> 8);
    }
    struct {
        LONG x, y;
        BOOL bResult;
    } const aBlackCases[] = { { 40, 100, TRUE }, { 550, 370, TRUE }, { 0, 100, FALSE }, { 576, 6, FALSE } };
    for (const auto& c : aBlackCases) {
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 6);
        const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
        EXPECT_EQ(set.RenderBlackTile(&Mode(), 0, &CLIP, c.x, c.y), c.bResult) << c.x;
        EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBack, aBlack, c.x, c.y, CLIP)) << c.x;
    }
    EXPECT_FALSE(set.RenderBlackTile(&Mode(), 99, &CLIP, 100, 100));
}

// The black tile's colour as each depth stores it without brightness or contrast corrections.
TEST_F(COmnTileSetTest, BlackTileColourPerDepth)
{
    struct {
        EVidFormat eFormat;
        DWORD dwStored;
    } const aCases[] = { { EVidFormat::RGB565, 0x0000 }, { EVidFormat::BPP32, 0x00030103 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(VidFormatName(c.eFormat));
        Activate(c.eFormat);
        COmnTileSet set;
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 4);
        EXPECT_TRUE(set.RenderBlackTile(&Mode(), 0, &CLIP, 100, 50));
        for (const POINT& p : { POINT { 100, 50 }, POINT { 163, 113 } }) {
            EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, p.x, p.y), c.dwStored) << p.x;
        }
        EXPECT_NE(GetPixel(CVIDOMN_SURFACE_BACK, 164, 50), c.dwStored);
        Deactivate();
    }
}

// With tile flag bit 0 the copy is keyed: the pixels of the key colour (the mode's transparent
// colour) in the tile's drawn copy leave the back surface as it was (with bit 1 the tile image
// turns every other pixel into the key, as for a base tile over an overlay); without the flags
// the whole square is copied. Both from a slot and through the scratch surface.
TEST_F(COmnTileSetTest, ColourKeyedCopy)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithSlots(eFormat, 2);
        COmnTileSet set(&m_pool);
        ASSERT_TRUE(set.Load(LOOSE, CResRef("DMKEYED"), 0, CResRef()));
        const DWORD dwKey = Mode().ConvertToSurfaceRGB(Mode().GetTransparentColor());
        const int bpp = BytesPerPixel();
        struct {
            DWORD dwTileFlags;
            DWORD dwImageFlags;
        } const aFlags[] = {
            { 0, CVIDPALETTE_TINT },
            { COmnTileSet::TILE_COLORKEY | COmnTileSet::TILE_DITHER, CVIDPALETTE_TINT | CVIDTILE_DITHER },
        };
        for (BOOL bSlot : { TRUE, FALSE }) {
            SCOPED_TRACE(bSlot ? "from its slot" : "through the scratch surface");
            if (bSlot) {
                ASSERT_EQ(set.AcquireVRam(0), 1);
            } else {
                ASSERT_EQ(set.ReleaseVRam(0), 0);
            }
            for (const auto& f : aFlags) {
                SCOPED_TRACE(f.dwTileFlags);
                set.InvalidateVRam();
                const std::vector<BYTE> aTile = TilePicture(set.GetTile(0), f.dwImageFlags, 0xFFFFFF);
                FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 21);
                const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
                ASSERT_TRUE(set.RenderTile(&Mode(), 0, 0, -1, &CLIP, 100, 50, NO_FOG, f.dwTileFlags, dwKey, 0));
                std::vector<BYTE> aExpected = Pasted(aBack, aTile, 100, 50, CLIP);
                int nKeyed = 0;
                const LONG w = SurfaceWidth(CVIDOMN_SURFACE_BACK);
                for (LONG y = 0; y < 64 && f.dwTileFlags != 0; y++) {
                    for (LONG x = 0; x < 64; x++) {
                        DWORD dwPixel = 0;
                        std::memcpy(&dwPixel, &aTile[(size_t(y) * 64 + x) * bpp], bpp);
                        if (dwPixel == dwKey) {
                            const size_t nAt = (size_t(50 + y) * w + 100 + x) * bpp;
                            std::memcpy(&aExpected[nAt], &aBack[nAt], bpp);
                            nKeyed++;
                        }
                    }
                }
                if (f.dwTileFlags != 0) {
                    EXPECT_GE(nKeyed, 64 * 32);
                }
                EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == aExpected);
            }
        }
        set.FreeTiles();
        m_pool.Destroy();
        Deactivate();
    }
}

// A tile index that the tile map uses in several cells is drawn over an overlay (dithered, through
// the colour key) in one cell and plainly in another, with the same fog: the slot's copy of the
// other form is drawn again, never reused, so no colour-key pixel reaches a plain cell.
TEST_F(COmnTileSetTest, CopyOfAnotherFormIsDrawnAgain)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithSlots(eFormat, 2);
        COmnTileSet set(&m_pool);
        ASSERT_TRUE(set.Load(LOOSE, CResRef("DMKEYED"), 0, CResRef()));
        ASSERT_EQ(set.AcquireVRam(0), 1);
        const DWORD dwKey = Mode().ConvertToSurfaceRGB(Mode().GetTransparentColor());
        const DWORD dwKeyed = COmnTileSet::TILE_COLORKEY | COmnTileSet::TILE_DITHER;
        const std::vector<BYTE> aPlain = TilePicture(set.GetTile(0), CVIDPALETTE_TINT, 0xFFFFFF);
        const std::vector<BYTE> aLit = TilePicture(set.GetTile(0), CVIDPALETTE_LIGHTING, 0xFFFFFF);
        struct {
            const char* pszStep;
            DWORD dwFlags;
            BYTE nMode;
            const std::vector<BYTE>* pExpected; // null: the keyed form, checked elsewhere
        } const aSteps[] = {
            { "over the overlay", dwKeyed, 0, nullptr },
            { "plain after keyed", 0, 0, &aPlain },
            { "keyed after plain", dwKeyed, 0, nullptr },
            { "plain again", 0, 0, &aPlain },
            { "lit after tinted", 0, 1, &aLit },
            { "tinted after lit", 0, 0, &aPlain },
        };
        for (const auto& step : aSteps) {
            SCOPED_TRACE(step.pszStep);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
            const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
            ASSERT_TRUE(
                set.RenderTile(&Mode(), 0, 0, -1, &CLIP, 100, 50, NO_FOG, step.dwFlags, dwKey, step.nMode));
            if (step.pExpected != nullptr) {
                EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBack, *step.pExpected, 100, 50, CLIP));
            } else {
                // Keyed: every other pixel of the square still shows the background.
                EXPECT_FALSE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBack, aPlain, 100, 50, CLIP));
            }
        }
        set.FreeTiles();
        m_pool.Destroy();
        Deactivate();
    }
}

// A tile drawn in a plain cell and in a cell with a stencil keeps one copy in its slot: the copy
// made for one is drawn again for the other, whichever comes first, with the same drawing flags.
TEST_F(COmnTileSetTest, TheStencilIsPartOfTheCopysForm)
{
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithSlots(eFormat, 2);
        COmnTileSet set(&m_pool);
        ASSERT_TRUE(set.Load(LOOSE, CResRef("DMSTENC"), 0, CResRef()));
        ASSERT_EQ(set.AcquireVRam(0), 1);
        const std::vector<BYTE> aPlain = TilePicture(set.GetTile(0), CVIDPALETTE_TINT, set.rgbTint);
        const std::vector<BYTE> aStencilled
            = TilePicture(set.GetTile(0), CVIDPALETTE_TINT, set.rgbTint, set.GetTile(1));
        ASSERT_FALSE(aPlain == aStencilled);
        struct {
            const char* pszStep;
            INT nStencil;
            const std::vector<BYTE>* pExpected;
        } const aSteps[] = {
            { "stencilled first", 1, &aStencilled },
            { "plain after stencilled", -1, &aPlain },
            { "stencilled after plain", 1, &aStencilled },
            { "stencilled again", 1, &aStencilled },
            { "plain again", -1, &aPlain },
        };
        for (const auto& step : aSteps) {
            SCOPED_TRACE(step.pszStep);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 7);
            const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
            ASSERT_TRUE(set.RenderTile(&Mode(), 0, 0, step.nStencil, &CLIP, 100, 50, NO_FOG, 0, 0, 0));
            EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == Pasted(aBack, *step.pExpected, 100, 50, CLIP));
        }
        set.FreeTiles();
        m_pool.Destroy();
        Deactivate();
    }
}

// A tiled object's switch moves the VRAM use and the fog key from the old tile to the new one;
// a tile without slot moves nothing.
TEST_F(COmnTileSetTest, SwapTileMovesTheSlotAndKey)
{
    ActivateWithSlots(EVidFormat::RGB565, 4);
    COmnTileSet set(&m_pool);
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    ASSERT_EQ(set.AcquireVRam(2), 1);
    const BYTE key[4] = { 15, 3, 0, 9 };
    set.SetTileKey(2, key);
    set.SwapTile(2, 4);
    EXPECT_EQ(set.GetTile(2)->nVRamSlot, -1);
    EXPECT_EQ(set.GetTile(4)->nVRamSlot, 0);
    EXPECT_EQ(std::memcmp(set.GetTile(4)->dwVRamKey, key, 4), 0);
    set.SwapTile(1, 5);
    EXPECT_EQ(set.GetTile(5)->nVRamSlot, -1);
}

// Freeing a layer pauses 60 ms after every 700 tiles; the destructor frees without pausing.
TEST_F(COmnTileSetTest, FreeingALargeLayerPauses)
{
    Activate(EVidFormat::RGB565);
    COmnTileSet set;
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMBIG"), 0, CResRef()));
    ASSERT_EQ(set.nTiles, 1401);
    PlHookSleep(TRUE);
    PlClearHookedSleeps();
    set.FreeTiles();
    EXPECT_EQ(PlGetHookedSleeps(), (std::vector<DWORD> { 60, 60 }));
    EXPECT_EQ(set.nTiles, 0);
    EXPECT_EQ(set.pTiles, nullptr);
    PlClearHookedSleeps();
    {
        COmnTileSet other;
        ASSERT_TRUE(other.Load(LOOSE, CResRef("DMBIG"), 0, CResRef()));
    }
    EXPECT_TRUE(PlGetHookedSleeps().empty());
    PlHookSleep(FALSE);
}
