// The tile's OpenGL forms on the recording table: the texture names accepted (2 and 8 ... 4807)
// and refused, the load sequence and its texels, the stencil's alpha rule, the draw with and
// without blending, missing tile and stencil data, and the demand counts after every call.
#include "Image3dFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CKeyTable.h"
#include "CResTile.h"
#include "CVidTile.h"
#include "CWarningRecorder.h"
#include "ErrLogCapture.h"
#include "TisBuilder.h"
#include "Video3d.h"

using namespace image3d;

namespace {

// The values double as tile numbers in the served set, so their order must match the order of the
// Add calls in VidTile3dTileSet.
enum { VID_TILE3D_T_SEEDED, VID_TILE3D_T_STENCIL_LEFT_ZERO, VID_TILE3D_T_COUNT };
// It must stay at or above VID_TILE3D_T_COUNT, so that the set has no data for it, and below 64,
// because Tile() uses it as an index into m_apTiles.
const DWORD T_MISSING = 40; // no such tile in the set
const char* const INVALID_NAME = "Invalide VRam tile tex id. ";

TisBuilder VidTile3dTileSet()
{
    TisBuilder tis;
    tis.Add(TisBuilder::Seeded(7));
    tis.Add(TisBuilder::Stencil(TisBuilder::STENCIL_LEFT_ZERO));
    return tis;
}

} // namespace

// The served file and the expected texels both come from m_tis, so a test can work out what a load
// should upload without reading the file back.
class CVidTile3dTest : public Image3dFixture {
protected:
    void BeforeStart() override
    {
        m_tis = VidTile3dTileSet();
        ServeFile("DMTILE.TIS", m_tis.File());
    }

    void TearDown() override
    {
        // The tile resources are destroyed first, while the base fixture is still up.
        for (auto& p : m_apTiles) {
            p.reset();
        }
        Image3dFixture::TearDown();
    }

    // Creates the resource on first use and hands out the same object afterwards, so demand counts
    // read before and after a call belong to one resource. The number is not range-checked: n must
    // be below 64. A number past the set's end still gives a resource, just one without data.
    CResTile* Tile(DWORD n)
    {
        auto& p = m_apTiles[n];
        if (!p) {
            p = std::make_unique<CResTile>(KEYTABLE_LOOSE_FILE_ID(0) | n);
            p->m_resRef = "DMTILE";
        }
        return p.get();
    }

    // The tile's texels as loaded: each pixel's realized value.
    std::vector<DWORD> Texels(DWORD n)
    {
        // The palette is shared static state read at the moment of this call, so call this after
        // the load whose texels are being checked.
        std::vector<DWORD> a;
        for (BYTE nIndex : m_tis.Tile(n).aPixels) {
            a.push_back(CVidImage::m_realizedPalette[nIndex]);
        }
        return a;
    }

    TisBuilder m_tis;
    std::unique_ptr<CResTile> m_apTiles[64];
};

TEST_F(CVidTile3dTest, LoadTexture3dAcceptsTheTileNamesOnly)
{
    Activate3d();
    CVidTile tile(Tile(VID_TILE3D_T_SEEDED));
    struct SCase {
        DWORD nName;
        BOOL bAccepted;
    };
    // The range is probed on both sides of each end: 7 and 8, 4807 and 4808. Name 2 is accepted on
    // its own below it.
    const SCase aCases[] = { { 5, FALSE }, { 4808, FALSE }, { 0, FALSE }, { 7, FALSE }, { 2, TRUE },
        { 8, TRUE }, { 4807, TRUE } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nName));
        const LONG nDemands = Tile(VID_TILE3D_T_SEEDED)->GetDemands();
        CWarningRecorder warnings;
        GL().Clear();
        EXPECT_EQ(tile.LoadTexture3d(c.nName, 0, 255), c.bAccepted);
        EXPECT_EQ(Tile(VID_TILE3D_T_SEEDED)->GetDemands(), nDemands);
        if (!c.bAccepted) {
            EXPECT_EQ(warnings.Messages(), std::vector<std::string> { INVALID_NAME });
            EXPECT_TRUE(GL().Calls().empty());
            continue;
        }
        EXPECT_TRUE(warnings.Messages().empty());
        ASSERT_FALSE(GL().Calls().empty());
        // The pointer handed to glDeleteTextures can't be known beforehand, so it is taken from
        // the recorded call itself. The name it pointed to is checked separately through aNames.
        const double dNames = GL().Calls()[0].aArgs.back(); // the address of the name passed
        // The delete has to come before the bind: binding a deleted name starts a new texture
        // object, with nothing left from an earlier load.
        const Seq expected = Seq()
                                 .Call("glDeleteTextures", { 1, dNames })
                                 .BindNearest(c.nName)
                                 .Call("glPixelStorei", { GL_UNPACK_ALIGNMENT, 1 })
                                 .Call("glTexImage2D",
                                     { GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                         Address(GetTileStagingBuffer3d()) });
        EXPECT_EQ(Texts(GL().Calls()), expected.Get());
        ASSERT_FALSE(GL().CallsOf("glDeleteTextures").empty());
        EXPECT_EQ(GL().CallsOf("glDeleteTextures")[0].aNames, std::vector<GLuint> { c.nName });
        EXPECT_EQ(Words(GL().CallsOf("glTexImage2D")[0]), Texels(VID_TILE3D_T_SEEDED));
        EXPECT_EQ(Tessel().cVideo.m_nBoundTexture, c.nName);
    }
}

TEST_F(CVidTile3dTest, StencilKeepsTheAlphaOnlyWhereItsByteIsZero)
{
    Activate3d();
    CVidTile tile(Tile(VID_TILE3D_T_SEEDED));
    const LONG nTile = Tile(VID_TILE3D_T_SEEDED)->GetDemands();
    const LONG nStencil = Tile(VID_TILE3D_T_STENCIL_LEFT_ZERO)->GetDemands();
    ASSERT_TRUE(tile.LoadStencilTexture3d(8, Tile(VID_TILE3D_T_STENCIL_LEFT_ZERO), 0, 128));
    EXPECT_EQ(Tile(VID_TILE3D_T_SEEDED)->GetDemands(), nTile);
    EXPECT_EQ(Tile(VID_TILE3D_T_STENCIL_LEFT_ZERO)->GetDemands(), nStencil);
    ASSERT_EQ(GL().CallsOf("glTexImage2D").size(), 1u);
    const std::vector<DWORD> aTexels = Words(GL().CallsOf("glTexImage2D")[0]);
    const std::vector<DWORD> aRealized = Texels(VID_TILE3D_T_SEEDED);
    const std::vector<BYTE>& aStencil = m_tis.Tile(VID_TILE3D_T_STENCIL_LEFT_ZERO).aPixels;
    ASSERT_EQ(aTexels.size(), 4096u);
    int nZero = 0;
    for (size_t n = 0; n < 4096; n++) {
        const DWORD dwAlpha = aRealized[n] >> 24;
        // Where the stencil byte is 0, the realized alpha is masked with the 128 passed to the
        // load: 0xFF112233 becomes 0x80112233, while an alpha of 0 stays 0. Elsewhere the realized
        // value is unchanged.
        const DWORD dwExpected
            = aStencil[n] == 0 ? ((aRealized[n] & 0x00FFFFFF) | ((dwAlpha & 128) << 24)) : aRealized[n];
        nZero += aStencil[n] == 0;
        ASSERT_EQ(aTexels[n], dwExpected) << "texel " << n;
    }
    // Both kinds of stencil byte must occur, or the loop would have exercised only one half of the
    // rule.
    EXPECT_GT(nZero, 0);
    EXPECT_LT(nZero, 4096);
}

TEST_F(CVidTile3dTest, MissingTileOrStencilDataGivesFalseWithOneLogLine)
{
    Activate3d();
    struct SCase {
        const char* szName;
        DWORD nTile;
        int nStencil; // -1: none given
    };
    // A stencil value of -2 selects LoadTexture3d; the other rows go through LoadStencilTexture3d,
    // where -1 passes a null stencil.
    const SCase aCases[] = {
        { "missing tile", T_MISSING, -2 },
        { "missing tile, with a stencil", T_MISSING, VID_TILE3D_T_STENCIL_LEFT_ZERO },
        { "missing stencil", VID_TILE3D_T_SEEDED, static_cast<int>(T_MISSING) },
        { "no stencil", VID_TILE3D_T_SEEDED, -1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CVidTile tile(Tile(c.nTile));
        CResTile* pStencil = c.nStencil >= 0 ? Tile(static_cast<DWORD>(c.nStencil)) : nullptr;
        const LONG nTile = Tile(c.nTile)->GetDemands();
        const LONG nStencil = pStencil != nullptr ? pStencil->GetDemands() : 0;
        ErrLogCapture log;
        GL().Clear();
        if (c.nStencil == -2) {
            EXPECT_FALSE(tile.LoadTexture3d(8, 0, 255));
        } else {
            EXPECT_FALSE(tile.LoadStencilTexture3d(8, pStencil, 0, 255));
        }
        // Exactly one line is expected in each row, and the failure must come before any OpenGL
        // call, leaving the texture name untouched.
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_TRUE(GL().Calls().empty());
        EXPECT_EQ(Tile(c.nTile)->GetDemands(), nTile);
        if (pStencil != nullptr) {
            EXPECT_EQ(pStencil->GetDemands(), nStencil);
        }
    }
    // An image with no tile resource set must also give FALSE.
    CVidTile none;
    EXPECT_FALSE(none.LoadTexture3d(8, 0, 255));
}

TEST_F(CVidTile3dTest, RenderTexture3dDrawsTheWholeTileBlendedAsAsked)
{
    Activate3d();
    CVidTile tile(Tile(VID_TILE3D_T_SEEDED));
    struct SCase {
        DWORD dwFlags;
        bool bBlend;
    };
    const SCase aCases[]
        = { { 0, false }, { CVIDIMG_TRANSLUCENT, true }, { CVIDIMG_TRANSPARENT, true }, { 0x80000, false } };
    const INT x = 100, y = 37;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.dwFlags);
        GL().Clear();
        // The 10 x 10 rectangle does not cut the draw: the expected strip still spans the full
        // texture, from (100, 37) to (164, 101).
        tile.RenderTexture3d(9, RECT { 0, 0, 10, 10 }, x, y, c.dwFlags);
        Seq expected;
        expected.BindNearest(9).Modulate();
        if (c.bBlend) {
            expected.Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        expected.White().Strip(0, 0, 1, 1, 100, 37, 100.0f + 64.0f, 37.0f + 64.0f);
        // Blending is switched off again after the strip, so it does not carry over into later
        // draws.
        if (c.bBlend) {
            expected.Call("glDisable", { GL_BLEND });
        }
        EXPECT_EQ(Texts(GL().Calls()), expected.Get());
    }
    // The recorder starts only after the valid draws, so the single message expected belongs to
    // the refused name 5, which must draw nothing.
    CWarningRecorder warnings;
    GL().Clear();
    tile.RenderTexture3d(5, RECT { 0, 0, 640, 480 }, x, y, 0);
    EXPECT_TRUE(GL().Calls().empty());
    EXPECT_EQ(warnings.Messages(), std::vector<std::string> { INVALID_NAME });
}
