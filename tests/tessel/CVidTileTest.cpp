// Tests of the tile image: the direct forms (plain, dithered, stencilled, blended) into a 64 x 64
// tile surface against the naive reference over the whole surface at 565, 555, 24 and 32 bits,
// the pixel rules spelled out (dither checkerboard, stencils, blend values, the near-black
// fill), the FX form onto the back surface, the width refusals of the writers, and the demand
// count of every tile after every call, on every way out.
#include "CVidTile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CKeyTable.h"
#include "CResTile.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "TisBuilder.h"
#include "VidRef.h"
#include "dx/DDrawTestHooks.h"
#include "win32/MessageBox.h"
#include "ForkDeathTests.h"

namespace {

// The tiles of DMTILE.TIS, by number.
enum {
    T_SEEDED,
    T_OTHER,
    T_WHITE,
    T_BLACK,
    T_STENCIL_ALL_ZERO,
    T_STENCIL_NO_ZERO,
    T_STENCIL_LEFT_ZERO,
    T_COUNT
};

TisBuilder TileSet()
{
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(7));
    tis.Add(TisBuilder::Seeded(8));
    tis.Add(TisBuilder::Solid(RGB(255, 255, 255)));
    tis.Add(TisBuilder::Solid(RGB(0, 0, 0)));
    tis.Add(TisBuilder::Stencil(TisBuilder::STENCIL_ALL_ZERO));
    tis.Add(TisBuilder::Stencil(TisBuilder::STENCIL_NO_ZERO));
    tis.Add(TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO));
    return tis;
}

VidRef::Tile RefTile(const TisTile& t)
{
    VidRef::Tile r;
    r.aPixels.assign(t.aPixels.begin(), t.aPixels.end());
    r.palette.resize(256);
    for (int n = 0; n < 256; n++) {
        r.palette[n]
            = { t.aPalette[n * 4], t.aPalette[n * 4 + 1], t.aPalette[n * 4 + 2], t.aPalette[n * 4 + 3] };
    }
    return r;
}

int VidTileQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

RECT Rc(LONG l, LONG t, LONG r, LONG b)
{
    return RECT { l, t, r, b };
}

} // namespace

class CVidTileTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        m_tis = TileSet();
        ServeFile("DMTILE.TIS", m_tis.File());
    }

    void SetUp() override
    {
        CSpriteFixture::SetUp();
        for (int n = 0; n < T_COUNT; n++) {
            // The area code's way: the tile set's name and the loose locator of tile n.
            m_apTiles[n] = std::make_unique<CResTile>(KEYTABLE_LOOSE_FILE_ID(0) | static_cast<DWORD>(n));
            m_apTiles[n]->m_resRef = "DMTILE";
        }
    }

    void TearDown() override
    {
        ReleaseTileSurface();
        for (auto& p : m_apTiles) {
            p.reset();
        }
        CSpriteFixture::TearDown();
    }

    CResTile* Res(int n) { return m_apTiles[n].get(); }
    VidRef::Tile Ref(int n) const { return RefTile(m_tis.Tile(static_cast<DWORD>(n))); }

    void ActivateWithTileSurface(EVidFormat eFormat)
    {
        Activate(eFormat);
        ASSERT_TRUE(Mode().CreateSurface(&m_pTileSurface, CSize(64, 64)));
    }

    void ReleaseTileSurface()
    {
        if (m_pTileSurface != nullptr) {
            m_pTileSurface->Release();
            m_pTileSurface = nullptr;
        }
    }

    void DeactivateAll()
    {
        ReleaseTileSurface();
        Deactivate();
    }

    // The tile surface as a tight image, and back.
    VidRef::Image ReadTile()
    {
        const int bpp = BytesPerPixel();
        VidRef::Image image(64, 64, bpp);
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(m_pTileSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
        for (int y = 0; y < 64; y++) {
            std::memcpy(&image.aBytes[size_t(y) * 64 * bpp],
                static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch, size_t(64) * bpp);
        }
        m_pTileSurface->Unlock(desc.lpSurface);
        return image;
    }

    void WriteTile(const VidRef::Image& image)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(m_pTileSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
        for (int y = 0; y < 64; y++) {
            std::memcpy(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch,
                &image.aBytes[size_t(y) * 64 * image.nBpp], size_t(64) * image.nBpp);
        }
        m_pTileSurface->Unlock(desc.lpSurface);
    }

    // A noise image in the current format (top byte 0 at 32 bits), written to the tile surface.
    VidRef::Image FillTileWithNoise(uint32_t nSeed)
    {
        std::mt19937 rng(nSeed);
        VidRef::Image image(64, 64, BytesPerPixel());
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                image.Set(x, y, SurfaceValue(rng() & 0xFFFFFF));
            }
        }
        WriteTile(image);
        return image;
    }

    // Each tile's demand count, to compare before and after a call.
    std::vector<LONG> Demands()
    {
        std::vector<LONG> a;
        for (auto& p : m_apTiles) {
            a.push_back(p->GetDemands());
        }
        return a;
    }

    DWORD Key() const { return VidRef::Display(Format()).Key(); }

    TisBuilder m_tis;
    std::unique_ptr<CResTile> m_apTiles[T_COUNT];
    LPDIRECTDRAWSURFACE m_pTileSurface = nullptr;
};

// The direct forms against the reference over the whole tile surface, with the result, at every
// depth; the writers' width refusals leave the surface untouched.
TEST_F(CVidTileTest, DirectFormsMatchTheReferenceAtEveryDepth)
{
    struct SCase {
        const char* szName;
        VidRef::ETileKind eKind;
        int nSecond; // stencil or other tile
        int x, y;
        RECT rClip;
        DWORD dwFlags;
        BYTE nBlend;
    };
    const SCase aCases[] = {
        { "plain whole", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 64, 64), 0, 0 },
        { "plain upper half", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 64, 32), 0, 0 },
        { "plain columns 10-53", VidRef::TILE_PLAIN, -1, 0, 0, Rc(10, 0, 54, 64), 0, 0 },
        { "plain width 63", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 63, 64), 0, 0 },
        { "plain width 6", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 6, 64), 0, 0 },
        { "plain width 44", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 44, 64), 0, 0 },
        { "plain moved off the surface", VidRef::TILE_PLAIN, -1, -12, -5, Rc(0, 0, 640, 480), 0, 0 },
        { "plain grey", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 64, 64), CVIDPALETTE_GREY, 0 },
        { "plain sepia", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 64, 64), CVIDPALETTE_SEPIA, 0 },
        { "dither whole", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 64, 64), CVIDTILE_DITHER, 0 },
        { "dither columns 10-53", VidRef::TILE_PLAIN, -1, 0, 0, Rc(10, 0, 54, 64), CVIDTILE_DITHER, 0 },
        { "dither 63 rows", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 64, 63), CVIDTILE_DITHER, 0 },
        { "dither width 63", VidRef::TILE_PLAIN, -1, 0, 0, Rc(0, 0, 63, 64), CVIDTILE_DITHER, 0 },
        { "dither odd origin", VidRef::TILE_PLAIN, -1, 0, 0, Rc(3, 7, 51, 60), CVIDTILE_DITHER, 0 },
        { "stencil all 0", VidRef::TILE_STENCIL, T_STENCIL_ALL_ZERO, 0, 0, Rc(0, 0, 64, 64), 0, 0 },
        { "stencil no 0", VidRef::TILE_STENCIL, T_STENCIL_NO_ZERO, 0, 0, Rc(0, 0, 64, 64), 0, 0 },
        { "stencil left 0", VidRef::TILE_STENCIL, T_STENCIL_LEFT_ZERO, 0, 0, Rc(0, 0, 64, 64), 0, 0 },
        { "stencil clipped", VidRef::TILE_STENCIL, T_STENCIL_LEFT_ZERO, 0, 0, Rc(4, 2, 60, 50), 0, 0 },
        { "stencil width 63", VidRef::TILE_STENCIL, T_STENCIL_ALL_ZERO, 0, 0, Rc(0, 0, 63, 64), 0, 0 },
        { "blend 0", VidRef::TILE_BLEND, T_OTHER, 0, 0, Rc(0, 0, 64, 64), 0, 0 },
        { "blend 7", VidRef::TILE_BLEND, T_OTHER, 0, 0, Rc(0, 0, 64, 64), 0, 7 },
        { "blend 100", VidRef::TILE_BLEND, T_OTHER, 0, 0, Rc(0, 0, 64, 64), 0, 100 },
        { "blend 255", VidRef::TILE_BLEND, T_OTHER, 0, 0, Rc(0, 0, 64, 64), 0, 255 },
        { "blend odd width", VidRef::TILE_BLEND, T_OTHER, 0, 0, Rc(3, 5, 40, 61), 0, 128 },
        { "blend tinted", VidRef::TILE_BLEND, T_OTHER, 0, 0, Rc(0, 0, 64, 64), CVIDPALETTE_TINT, 200 },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithTileSurface(eFormat);
        CVidTile tile(Res(T_SEEDED));
        tile.SetTintColor(RGB(0x80, 0xC0, 0x40));
        VidRef::ColorRecord colors;
        colors.rgbTint = RGB(0x80, 0xC0, 0x40);
        const VidRef::Display d(eFormat);
        uint32_t nSeed = 1;
        for (const SCase& c : aCases) {
            SCOPED_TRACE(c.szName);
            VidRef::Image expected = FillTileWithNoise(nSeed++);
            const VidRef::Tile second = c.nSecond >= 0 ? Ref(c.nSecond) : VidRef::Tile();
            const bool bExpected = VidRef::RenderTile(expected, d, c.x, c.y,
                VidRef::Rect { c.rClip.left, c.rClip.top, c.rClip.right, c.rClip.bottom }, Ref(T_SEEDED),
                c.eKind, c.nSecond >= 0 ? &second : nullptr, c.nBlend, c.dwFlags, colors);
            const std::vector<LONG> aBefore = Demands();
            BOOL bResult = FALSE;
            switch (c.eKind) {
            case VidRef::TILE_PLAIN:
                bResult = tile.RenderToSurface(m_pTileSurface, c.x, c.y, c.rClip, c.dwFlags);
                break;
            case VidRef::TILE_STENCIL:
                bResult = tile.RenderStenciled(m_pTileSurface, c.x, c.y, Res(c.nSecond), c.rClip, c.dwFlags);
                break;
            case VidRef::TILE_BLEND:
                bResult = tile.RenderBlended(
                    m_pTileSurface, c.x, c.y, c.rClip, Res(c.nSecond), c.nBlend, c.dwFlags);
                break;
            }
            EXPECT_EQ(bResult, bExpected ? TRUE : FALSE);
            EXPECT_EQ(Demands(), aBefore);
            const VidRef::Image actual = ReadTile();
            const std::string sResult = VidRef::CompareImages(expected, actual, d, "tile");
            EXPECT_TRUE(sResult.empty()) << sResult;
        }
        DeactivateAll();
    }
}

// The rules spelled out: the realized colours with the key for a pure-green entry 0, the dither
// checkerboard from the first drawn pixel, the stencils and the width refusals by depth.
TEST_F(CVidTileTest, DitherStencilAndWidthRules)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithTileSurface(eFormat);
        const int nBits = VidRef::Display(eFormat).Bits();
        const TisTile& t = m_tis.Tile(T_SEEDED);
        CVidTile tile(Res(T_SEEDED));

        // Plain: every pixel is its entry's value; index 0 (pure green) is the key.
        FillTileWithNoise(1);
        ASSERT_TRUE(tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), 0));
        const VidRef::Image plain = ReadTile();
        int nKeys = 0;
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                const BYTE i = t.aPixels[y * 64 + x];
                if (i == 0) {
                    EXPECT_EQ(plain.Get(x, y), Key());
                } else if (i == 1) {
                    EXPECT_EQ(plain.Get(x, y), SurfaceValue(t.Color(1)));
                }
            }
        }

        // Dither: 2048 key pixels at (x + y) odd, more where the tile's own index is 0.
        ASSERT_TRUE(tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), CVIDTILE_DITHER));
        const VidRef::Image dither = ReadTile();
        nKeys = 0;
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                if ((x + y) % 2) {
                    nKeys += dither.Get(x, y) == Key();
                } else {
                    EXPECT_EQ(dither.Get(x, y), plain.Get(x, y)) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(nKeys, 2048);
        EXPECT_EQ(dither.Get(1, 0), Key());

        // Stencils: all 0 = dithered; none 0 = plain; 0 only left = left half dithered.
        ASSERT_TRUE(tile.RenderStenciled(m_pTileSurface, 0, 0, Res(T_STENCIL_ALL_ZERO), Rc(0, 0, 64, 64), 0));
        EXPECT_EQ(ReadTile().aBytes, dither.aBytes);
        ASSERT_TRUE(tile.RenderStenciled(m_pTileSurface, 0, 0, Res(T_STENCIL_NO_ZERO), Rc(0, 0, 64, 64), 0));
        EXPECT_EQ(ReadTile().aBytes, plain.aBytes);
        ASSERT_TRUE(
            tile.RenderStenciled(m_pTileSurface, 0, 0, Res(T_STENCIL_LEFT_ZERO), Rc(0, 0, 64, 64), 0));
        const VidRef::Image left = ReadTile();
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                EXPECT_EQ(left.Get(x, y), x < 32 ? dither.Get(x, y) : plain.Get(x, y)) << x << "," << y;
            }
        }

        // The dither counts from the first drawn pixel: (10,0) drawn, (11,0) key.
        FillTileWithNoise(2);
        ASSERT_TRUE(tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(10, 0, 54, 64), CVIDTILE_DITHER));
        const VidRef::Image cut = ReadTile();
        EXPECT_EQ(cut.Get(10, 0), plain.Get(10, 0));
        EXPECT_EQ(cut.Get(11, 0), Key());

        // 63 rows: the last row, 62, keyed at odd x.
        ASSERT_TRUE(tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 63), CVIDTILE_DITHER));
        const VidRef::Image rows = ReadTile();
        for (int x = 0; x < 64; x++) {
            EXPECT_EQ(rows.Get(x, 62), x % 2 ? Key() : plain.Get(x, 62)) << x;
        }

        // Widths: the writers of each depth refuse what their stores cannot fill, untouched.
        struct SWidth {
            LONG nWidth;
            bool bStencil;
            bool b16, b24, b32;
        };
        const SWidth aWidths[] = {
            { 63, true, false, false, false },
            { 63, false, true, false, false },
            { 6, false, true, false, true },
            { 44, false, true, true, true },
        };
        for (const SWidth& w : aWidths) {
            SCOPED_TRACE(std::to_string(w.nWidth) + (w.bStencil ? " stencil" : " plain"));
            const VidRef::Image before = FillTileWithNoise(3);
            const BOOL bResult = w.bStencil
                ? tile.RenderStenciled(
                    m_pTileSurface, 0, 0, Res(T_STENCIL_ALL_ZERO), Rc(0, 0, w.nWidth, 64), 0)
                : tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, w.nWidth, 64), 0);
            const bool bDrawn = nBits == 16 ? w.b16 : nBits == 24 ? w.b24 : w.b32;
            EXPECT_EQ(bResult, bDrawn ? TRUE : FALSE);
            const VidRef::Image after = ReadTile();
            if (!bDrawn) {
                EXPECT_EQ(after.aBytes, before.aBytes);
            } else {
                EXPECT_EQ(after.Get(w.nWidth - 1, 63), plain.Get(w.nWidth - 1, 63));
                EXPECT_EQ(after.Get(w.nWidth, 63), before.Get(w.nWidth, 63));
            }
        }
        DeactivateAll();
    }
}

// Blend values: level 0 shows the other tile, level 31 this tile at 62/64.
TEST_F(CVidTileTest, BlendValues)
{
    struct SBlend {
        int nThis, nOther;
        BYTE nBlend;
        DWORD rgb565, rgb555, rgb888; // channels as the surface stores them
    };
    // 565 (r,g,b) packed as (r << 11 | g << 5 | b), 555 as (r << 10 | g << 5 | b).
    const SBlend aCases[] = {
        { T_WHITE, T_BLACK, 255, (30u << 11) | (61u << 5) | 30u, (30u << 10) | (30u << 5) | 30u, 0xF7F7F7 },
        { T_WHITE, T_BLACK, 128, (15u << 11) | (31u << 5) | 15u, (15u << 10) | (15u << 5) | 15u, 0x7F7F7F },
        { T_BLACK, T_WHITE, 255, (0u << 11) | (1u << 5) | 0u, 0u, 0x070707 },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithTileSurface(eFormat);
        for (const SBlend& c : aCases) {
            SCOPED_TRACE(int(c.nBlend));
            CVidTile tile(Res(c.nThis));
            ASSERT_TRUE(
                tile.RenderBlended(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), Res(c.nOther), c.nBlend, 0));
            const DWORD dwExpected = eFormat == EVidFormat::RGB565 ? c.rgb565
                : eFormat == EVidFormat::RGB555                    ? c.rgb555
                                                                   : c.rgb888;
            const VidRef::Image image = ReadTile();
            EXPECT_EQ(image.Get(0, 0), dwExpected);
            EXPECT_EQ(image.Get(63, 63), dwExpected);
        }
        // Levels 0..7: the other tile's realized colours, as the plain form draws them.
        CVidTile other(Res(T_OTHER));
        ASSERT_TRUE(other.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), 0));
        const VidRef::Image otherImage = ReadTile();
        CVidTile tile(Res(T_SEEDED));
        for (BYTE nBlend = 0; nBlend < 8; nBlend++) {
            FillTileWithNoise(nBlend);
            ASSERT_TRUE(tile.RenderBlended(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), Res(T_OTHER), nBlend, 0));
            EXPECT_EQ(ReadTile().aBytes, otherImage.aBytes) << int(nBlend);
        }
        DeactivateAll();
    }
}

// The FX form onto the back surface, the near-black fill, and the realize's reading of the
// dither bit when "Disable Brighten" is set.
TEST_F(CVidTileTest, FxFormDarkFillAndDisableBrighten)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithTileSurface(eFormat);
        VidRef::Display d(eFormat);
        const VidRef::ColorRecord colors;
        CVidTile tile(Res(T_SEEDED));

        // FX form at (-10, -5), keyed and dithered: the visible part lands at (0, 0); key pixels
        // leave the surface as it was.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
        const std::vector<BYTE>& back = Surface(CVIDOMN_SURFACE_BACK);
        VidRef::Image expected(
            back, SurfaceWidth(CVIDOMN_SURFACE_BACK), SurfaceHeight(CVIDOMN_SURFACE_BACK), BytesPerPixel());
        const VidRef::Image before = expected;
        ASSERT_TRUE(VidRef::RenderTileFx(expected, d, -10, -5, VidRef::Rect { 0, 0, 640, 480 }, Ref(T_SEEDED),
            CVIDTILE_KEYED | CVIDTILE_DITHER, colors));
        const std::vector<LONG> aBefore = Demands();
        EXPECT_TRUE(
            tile.Render(CVIDOMN_SURFACE_BACK, -10, -5, Rc(0, 0, 640, 480), CVIDTILE_KEYED | CVIDTILE_DITHER));
        EXPECT_EQ(Demands(), aBefore);
        const std::string sResult
            = VidRef::CompareImages(expected, Surface(CVIDOMN_SURFACE_BACK), d, "tilefx");
        EXPECT_TRUE(sResult.empty()) << sResult;
        // Surface (0, 0) is tile (10, 5), a dither pixel (10 + 5 odd): it keeps what it had;
        // (54, 59) lies past the tile's last column and row.
        const VidRef::Image actual(Surface(CVIDOMN_SURFACE_BACK), SurfaceWidth(CVIDOMN_SURFACE_BACK),
            SurfaceHeight(CVIDOMN_SURFACE_BACK), BytesPerPixel());
        EXPECT_EQ(actual.Get(0, 0), before.Get(0, 0));
        EXPECT_EQ(actual.Get(54, 59), before.Get(54, 59));

        // An empty visible part: FALSE, no demand left.
        EXPECT_FALSE(tile.Render(CVIDOMN_SURFACE_BACK, 700, 0, Rc(0, 0, 640, 480), 0));
        EXPECT_EQ(Demands(), aBefore);

        // RenderDark at (16, 16), size 64, clip (0, 0, 32, 32).
        const VidRef::Image noise = FillTileWithNoise(9);
        EXPECT_TRUE(tile.RenderDark(m_pTileSurface, 16, 16, 64, Rc(0, 0, 32, 32)));
        const VidRef::Image dark = ReadTile();
        const DWORD dwDark
            = eFormat == EVidFormat::RGB565 || eFormat == EVidFormat::RGB555 ? 0x0000u : 0x030103u;
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                const bool bIn = x >= 16 && x < 32 && y >= 16 && y < 32;
                EXPECT_EQ(dark.Get(x, y), bIn ? dwDark : noise.Get(x, y)) << x << "," << y;
            }
        }

        // "Disable Brighten": the realize reads the dither bit as the brightest flag, so near-black
        // entries (6-8 of the seeded palette) become the key too.
        g_bDisableBrighten = TRUE;
        d.bDisableBrighten = true;
        VidRef::Image expectedDark = FillTileWithNoise(11);
        VidRef::RenderTile(expectedDark, d, 0, 0, VidRef::Rect { 0, 0, 64, 64 }, Ref(T_SEEDED),
            VidRef::TILE_PLAIN, nullptr, 0, CVIDTILE_DITHER, colors);
        EXPECT_TRUE(tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), CVIDTILE_DITHER));
        const VidRef::Image brighten = ReadTile();
        g_bDisableBrighten = FALSE;
        EXPECT_EQ(brighten.aBytes, expectedDark.aBytes);
        const TisTile& t = m_tis.Tile(T_SEEDED);
        int nChecked = 0;
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                const BYTE i = t.aPixels[y * 64 + x];
                if (i >= 6 && i <= 8) {
                    EXPECT_EQ(brighten.Get(x, y), Key()) << x << "," << y;
                    nChecked++;
                }
            }
        }
        EXPECT_GT(nChecked, 0);
        DeactivateAll();
    }
}

// Failures: no tile, an empty clip, a failed lock; every demand given back.
TEST_F(CVidTileTest, FailuresGiveBackTheirDemands)
{
    ActivateWithTileSurface(EVidFormat::RGB565);
    const std::vector<LONG> aBefore = Demands();
    CVidTile none;
    EXPECT_FALSE(none.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), 0));
    EXPECT_FALSE(none.RenderBlended(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), Res(T_OTHER), 10, 0));
    EXPECT_FALSE(none.Render(CVIDOMN_SURFACE_BACK, 0, 0, Rc(0, 0, 64, 64), 0));
    CVidTile tile(Res(T_SEEDED));
    EXPECT_FALSE(tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(5, 5, 5, 20), 0));
    EXPECT_FALSE(tile.RenderStenciled(m_pTileSurface, 0, 0, Res(T_STENCIL_ALL_ZERO), Rc(0, 0, 0, 0), 0));
    EXPECT_FALSE(tile.RenderToSurface(m_pTileSurface, 64, 0, Rc(0, 0, 64, 64), 0));
    EXPECT_EQ(Demands(), aBefore);

    const VidRef::Image before = FillTileWithNoise(4);
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_GENERIC, 1);
    EXPECT_FALSE(tile.RenderBlended(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), Res(T_OTHER), 10, 0));
    EXPECT_EQ(Demands(), aBefore);
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_GENERIC, 1);
    EXPECT_FALSE(tile.RenderStenciled(m_pTileSurface, 0, 0, Res(T_STENCIL_ALL_ZERO), Rc(0, 0, 64, 64), 0));
    EXPECT_EQ(Demands(), aBefore);
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_GENERIC, 1);
    EXPECT_FALSE(tile.Render(CVIDOMN_SURFACE_BACK, 0, 0, Rc(0, 0, 64, 64), 0));
    EXPECT_EQ(Demands(), aBefore);
    EXPECT_EQ(ReadTile().aBytes, before.aBytes);

    // A busy or lost surface is tried again (lost: after the mode restored its surfaces).
    for (HRESULT hr : { DDERR_SURFACEBUSY, DDERR_SURFACELOST }) {
        FillTileWithNoise(5);
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, hr, 2);
        EXPECT_TRUE(tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), 0));
        EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_LOCK), 0u);
        EXPECT_NE(ReadTile().aBytes, before.aBytes);
        EXPECT_EQ(Demands(), aBefore);
    }

    // The fill and the FX copy are tried again while the surface is still drawing, unless the
    // application is quitting.
    struct SRetry {
        PlDDrawCall eCall;
        BOOL bQuit;
        UINT nLeft;
    };
    for (const SRetry& c : { SRetry { PLDDRAW_CALL_BLT, FALSE, 0 }, SRetry { PLDDRAW_CALL_BLT, TRUE, 1 },
             SRetry { PLDDRAW_CALL_BLTFAST, FALSE, 0 }, SRetry { PLDDRAW_CALL_BLTFAST, TRUE, 1 } }) {
        SCOPED_TRACE(std::to_string(c.eCall) + (c.bQuit ? " quitting" : ""));
        PlDDrawInjectResult(c.eCall, DDERR_WASSTILLDRAWING, 2);
        Tessel().m_bShutDown = c.bQuit;
        if (c.eCall == PLDDRAW_CALL_BLT) {
            EXPECT_TRUE(tile.RenderDark(m_pTileSurface, 0, 0, 8, Rc(0, 0, 64, 64)));
        } else {
            EXPECT_TRUE(tile.Render(CVIDOMN_SURFACE_BACK, 0, 0, Rc(0, 0, 640, 480), 0));
        }
        Tessel().m_bShutDown = FALSE;
        EXPECT_EQ(PlDDrawPendingInjections(c.eCall), c.nLeft);
        PlDDrawInjectResult(c.eCall, DD_OK, 0);
    }
    EXPECT_EQ(Demands(), aBefore);
    DeactivateAll();
}

using CVidTileDeathTest = CVidTileTest;

// A null surface in a direct form, a bad surface number in the FX form and a tile whose data
// cannot be had are assertions, logged with their expressions and messages.
TEST_F(CVidTileDeathTest, AssertionsOfTheDrawingForms)
{
    const CForkDeathTests forkDeathTests;
    ActivateWithTileSurface(EVidFormat::RGB565);
    CResTile missing(KEYTABLE_LOOSE_FILE_ID(0) | 40); // past the tile set's last tile
    missing.m_resRef = "DMTILE";
    struct SCase {
        const char* szName;
        int nCase;
        const char* szLogged;
    };
    const SCase aCases[] = {
        { "null surface", 0, "Exp: pSurface != NULL\n" },
        { "bad surface number", 1, "Exp: g_pTessel->GetCurrentVideoMode()->pSurfaces[nSurface] != NULL\n" },
        { "tile data missing", 2, "Tile data accessed when not loaded" },
        { "stencil data missing", 3, "Tile stencil data accessed when not loaded" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CDeathLogFolder logs("TAVREL_TILE_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(VidTileQuietBox, nullptr);
                CVidTile tile(c.nCase == 2 ? &missing : Res(T_SEEDED));
                switch (c.nCase) {
                case 0:
                    tile.RenderToSurface(nullptr, 0, 0, Rc(0, 0, 64, 64), 0);
                    break;
                case 1:
                    tile.Render(99, 0, 0, Rc(0, 0, 64, 64), 0);
                    break;
                case 2:
                    tile.RenderToSurface(m_pTileSurface, 0, 0, Rc(0, 0, 64, 64), 0);
                    break;
                default:
                    tile.RenderStenciled(m_pTileSurface, 0, 0, &missing, Rc(0, 0, 64, 64), 0);
                    break;
                }
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find(c.szLogged), std::string::npos) << logs.ErrorLog();
        }
    }
    DeactivateAll();
}
