// The world screen on the OpenGL display: the tile pool's slots as textures (a tile uploaded once
// per fog key into its slot's texture, a tile without slot through the work texture, which gets
// its work image back), the drawing test against the clip, the black tile, a frame of the ground,
// and the ground glow as a tinted sprite followed by the object's own FX preparation.
//
// The tile image's texture loads and the shared drawing operations are the 3D layer's; the tests
// here watch what the tile layer asks of them through a layer that records its upload and draw
// steps, and the OpenGL calls the layer makes itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CKeyTable.h"
#include "COmnTileSet.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CResVRamTile.h"
#include "CResWED.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVisibilityMap.h"
#include "CWedWriter.h"
#include "RecordingGL.h"
#include "TisBuilder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD LOOSE = KEYTABLE_LOOSE_FILE_ID(0);
const RECT CLIP = { 64, 6, 576, 390 };
const BYTE NO_FOG[4] = { 0, 0, 0, 0 };
const BYTE FOG_A[4] = { 0x0F, 0x00, 0x03, 0x00 };
const BYTE FOG_B[4] = { 0x0F, 0x0F, 0x03, 0x00 };

std::string KeyText(const BYTE key[4])
{
    return std::to_string(key[0]) + "." + std::to_string(key[1]) + "." + std::to_string(key[2]) + "."
        + std::to_string(key[3]);
}

// A tile layer that records the texture steps the drawing asks for; uploads succeed unless told
// otherwise, draws are the layer's own.
class CRecordingTileSet : public COmnTileSet {
public:
    explicit CRecordingTileSet(COmnVRamPool* pPool = nullptr)
        : COmnTileSet(pPool)
    {
    }

    BOOL UploadTile3d(INT nTexture, INT nTile, INT nStencilTile, BYTE nMode, DWORD dwRenderFlags) override
    {
        m_aSteps.push_back("upload " + std::to_string(nTexture) + " tile " + std::to_string(nTile)
            + " stencil " + std::to_string(nStencilTile) + " mode " + std::to_string(nMode) + " flags "
            + std::to_string(dwRenderFlags));
        return m_bUploads;
    }

    BOOL DrawTile3d(
        INT nTexture, const RECT* pClip, INT x, INT y, const BYTE key[4], DWORD dwRenderFlags) override
    {
        const BOOL bDrawn = COmnTileSet::DrawTile3d(nTexture, pClip, x, y, key, dwRenderFlags);
        m_aSteps.push_back("draw " + std::to_string(nTexture) + " at " + std::to_string(x) + ","
            + std::to_string(y) + " key " + KeyText(key) + " flags " + std::to_string(dwRenderFlags)
            + (bDrawn ? "" : " missed"));
        return bDrawn;
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> a;
        a.swap(m_aSteps);
        return a;
    }

    std::vector<std::string> m_aSteps;
    BOOL m_bUploads = TRUE;
};

// A WED whose bytes are placed directly (no resource manager).
class CPlacedWed : public CResWED {
public:
    explicit CPlacedWed(const WED_DESC& desc)
    {
        CWriteStream out;
        std::string sError;
        EXPECT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
        const std::vector<BYTE>& a = out.Buffer();
        m_pData = new BYTE[a.size()];
        std::memcpy(m_pData, a.data(), a.size());
        m_nResSizeFile = static_cast<DWORD>(a.size());
        m_nResSizeActual = static_cast<DWORD>(a.size());
        EXPECT_TRUE(ParseLoaded());
    }
};

} // namespace

class COmnTileSet3dTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        TisBuilder day;
        for (uint32_t i = 0; i < 12; i++) {
            day.Add(TisBuilder::Seeded(10 + i));
        }
        ServeFile("DMLAYER.TIS", day.File());
        TisBuilder rain;
        for (uint32_t i = 0; i < 12; i++) {
            rain.Add(TisBuilder::Seeded(40 + i));
        }
        ServeFile("DMLAYERR.TIS", rain.File());
        // The glow: sequence 0 of five frames, frame n (n + 1) * 8 pixels square, centred.
        BamBuilder glow;
        std::vector<WORD> aFrames;
        for (WORD n = 0; n < 5; n++) {
            BamFrameSpec frame;
            frame.nWidth = static_cast<WORD>((n + 1) * 8);
            frame.nHeight = frame.nWidth;
            frame.nCentreX = static_cast<SHORT>(frame.nWidth / 2);
            frame.nCentreY = static_cast<SHORT>(frame.nHeight / 2);
            frame.aPixels.assign(size_t(frame.nWidth) * frame.nHeight, static_cast<BYTE>(20 + n));
            aFrames.push_back(glow.AddFrame(frame));
        }
        glow.AddSequence(aFrames);
        ServeBam(COmnara::GROUND_GLOW_BAM, glow);
    }

    // Mode 0 at 32 bits with the OpenGL display switched on over the recording table, on a
    // 640 x 480 screen (OpenGL's rows count from the screen's bottom).
    void ActivateOpenGL()
    {
        m_nSavedScreenHeight = static_cast<INT>(CVidMode::SCREENHEIGHT);
        CVidMode::SCREENHEIGHT = 480;
        Activate(EVidFormat::BPP32);
        m_nMadeSurfaces = Mode().m_nVRamSurfaces;
        m_pTessel->cVideo.m_b3dAccelerated = TRUE;
        m_pTessel->cVideo.m_bBackwardsCompatible3d = FALSE;
    }

    // A pool of nSlots slots on the OpenGL display (its video mode answers nSlots tiles).
    void InitPool(INT nSlots)
    {
        Mode().m_nVRamSurfaces = nSlots;
        ASSERT_TRUE(m_pool.Init(&Mode()));
    }

    void TearDown() override
    {
        m_pool.Destroy();
        if (m_pTessel != nullptr) {
            m_pTessel->cVideo.m_b3dAccelerated = FALSE;
            m_pTessel->cVideo.m_bBackwardsCompatible3d = FALSE;
        }
        if (m_nMadeSurfaces >= 0) {
            Mode().m_nVRamSurfaces = m_nMadeSurfaces;
        }
        if (m_nSavedScreenHeight >= 0) {
            CVidMode::SCREENHEIGHT = static_cast<WORD>(m_nSavedScreenHeight);
        }
        CSpriteFixture::TearDown();
    }

    RecordingGL m_gl;
    COmnVRamPool m_pool;
    INT m_nMadeSurfaces = -1;
    INT m_nSavedScreenHeight = -1;
};

// On the OpenGL display the pool takes the mode's count of tiles as slots (4,800) and no surface
// table: a slot is a texture.
TEST_F(COmnTileSet3dTest, PoolOnOpenGLHasSlotsWithoutSurfaces)
{
    ActivateOpenGL();
    Mode().m_nVRamSurfaces = 0;
    EXPECT_FALSE(m_pool.Init(&Mode()));
    EXPECT_EQ(m_pool.nSlots, 0);
    InitPool(CVIDOMN_MAX_VRAM_TILES);
    EXPECT_EQ(m_pool.nSlots, 4800);
    EXPECT_EQ(m_pool.pSurfaces, nullptr);
    EXPECT_EQ(m_pool.GetSurface(0), nullptr);
    for (INT s : { 0, 4799 }) {
        const COmnVRamPool::SSlot* pSlot = m_pool.GetSlot(s);
        ASSERT_NE(pSlot, nullptr) << s;
        EXPECT_EQ(pSlot->nTile, -1) << s;
        EXPECT_EQ(pSlot->pOwner, nullptr) << s;
    }
    // The last slot's texture is the last tile texture, below the font textures.
    CRecordingTileSet set(&m_pool);
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    for (INT s = 0; s < 4799; s++) {
        m_pool.pSlots[s] = { 11, 1, &set };
    }
    ASSERT_EQ(set.AcquireVRam(0), 1);
    EXPECT_EQ(set.GetTile(0)->nVRamSlot, 4799);
    ASSERT_TRUE(set.RenderTile3d(&Mode(), 0, -1, &CLIP, 64, 6, NO_FOG, 0, 0, 0));
    EXPECT_EQ(set.Take(),
        (std::vector<std::string> {
            "upload 4807 tile 0 stencil -1 mode 0 flags 0", "draw 4807 at 64,6 key 0.0.0.0 flags 0" }));
    for (INT s = 0; s < 4799; s++) {
        m_pool.pSlots[s] = { -1, 0, nullptr };
    }
}

// A tile holding pool slot n lives in texture n + 8: uploaded when its copy is not valid (first
// draw, another fog key, another stencil, mode or colour), then only drawn. RenderTile itself
// hands over to the OpenGL form. A failed upload draws nothing and leaves the copy invalid.
TEST_F(COmnTileSet3dTest, SlotTextureUploadedOnceForEachKey)
{
    ActivateOpenGL();
    InitPool(4);
    CRecordingTileSet set(&m_pool);
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), LOOSE, CResRef("DMLAYERR")));
    ASSERT_EQ(set.AcquireVRam(3), 1);
    ASSERT_EQ(set.AcquireVRam(5), 1);
    CResVRamTile* pTile = set.GetTile(5);
    ASSERT_EQ(pTile->nVRamSlot, 1);

    struct {
        const char* szCase;
        const BYTE* pKey;
        INT nStencil;
        DWORD dwFlags;
        BYTE nMode;
        BOOL bUpload;
    } const aDraws[] = {
        { "first draw", FOG_A, -1, 0, 0, TRUE },
        { "same key", FOG_A, -1, 0, 0, FALSE },
        { "another key", FOG_B, -1, 0, 0, TRUE },
        { "same again", FOG_B, -1, 0, 0, FALSE },
        { "a stencil, nothing else changed", FOG_B, 3, 0, 0, TRUE },
        { "the same stencil", FOG_B, 3, 0, 0, FALSE },
        { "plain again after the stencil", FOG_B, -1, 0, 0, TRUE },
        { "over an overlay with a stencil", FOG_B, 3, COmnTileSet::TILE_DITHER | COmnTileSet::TILE_COLORKEY,
            0, TRUE },
        { "grey", FOG_B, -1, 0x80000, 0, TRUE },
        { "the rain tile", FOG_B, -1, 0x80000, 4, TRUE },
        { "the rain tile again", FOG_B, -1, 0x80000, 4, FALSE },
    };
    for (const auto& d : aDraws) {
        EXPECT_TRUE(
            set.RenderTile(&Mode(), 0, 5, d.nStencil, &CLIP, 100, 50, d.pKey, d.dwFlags, 0x123, d.nMode))
            << d.szCase;
        std::vector<std::string> aExpected;
        if (d.bUpload) {
            aExpected.push_back("upload 9 tile 5 stencil " + std::to_string(d.nStencil) + " mode "
                + std::to_string(d.nMode) + " flags " + std::to_string(d.dwFlags));
        }
        aExpected.push_back(
            "draw 9 at 100,50 key " + KeyText(d.pKey) + " flags " + std::to_string(d.dwFlags));
        EXPECT_EQ(set.Take(), aExpected) << d.szCase;
        EXPECT_NE(pTile->bFlags & CResVRamTile::VRAM_VALID, 0) << d.szCase;
        EXPECT_EQ(std::memcmp(pTile->dwVRamKey, d.pKey, 4), 0) << d.szCase;
    }
    // Invalidated by the pool: uploaded again.
    m_pool.InvalidateAll();
    EXPECT_TRUE(set.RenderTile3d(&Mode(), 5, -1, &CLIP, 100, 50, FOG_B, 0x80000, 0, 4));
    EXPECT_EQ(set.Take().size(), 2u);

    // The upload fails (the tile's data is not there yet): nothing drawn, tried again next time.
    set.m_bUploads = FALSE;
    EXPECT_FALSE(set.RenderTile3d(&Mode(), 5, -1, &CLIP, 100, 50, FOG_A, 0, 0, 0));
    EXPECT_EQ(set.Take(), (std::vector<std::string> { "upload 9 tile 5 stencil -1 mode 0 flags 0" }));
    EXPECT_EQ(pTile->bFlags & CResVRamTile::VRAM_VALID, 0);
    set.m_bUploads = TRUE;
    EXPECT_TRUE(set.RenderTile3d(&Mode(), 5, -1, &CLIP, 100, 50, FOG_A, 0, 0, 0));
    EXPECT_EQ(set.Take().size(), 2u);
    // The slot path leaves texture 2 alone, and a tile that does not exist draws nothing.
    EXPECT_EQ(m_gl.Count("glTexImage2D"), 0u);
    EXPECT_FALSE(set.RenderTile3d(&Mode(), 12, -1, &CLIP, 100, 50, FOG_A, 0, 0, 0));
    EXPECT_TRUE(set.Take().empty());
}

// A tile without slot (no pool, or the pool full) is uploaded into texture 2 and drawn on every
// call; then texture 2 is bound again and given back the 256 x 256 work image, unless
// "Backwards Compatible 3d" is set.
TEST_F(COmnTileSet3dTest, TileWithoutSlotGoesThroughTheWorkTexture)
{
    ActivateOpenGL();
    InitPool(1);
    CRecordingTileSet pooled(&m_pool);
    ASSERT_TRUE(pooled.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    ASSERT_EQ(pooled.AcquireVRam(0), 1);
    ASSERT_EQ(pooled.AcquireVRam(1), 0) << "the pool is full";
    CRecordingTileSet unpooled;
    ASSERT_TRUE(unpooled.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));

    DWORD* pWork = CVidMode::GetFXStagingBuffer();
    for (size_t i = 0; i < 65536; i++) {
        pWork[i] = static_cast<DWORD>(i * 2654435761u);
    }
    struct {
        const char* szCase;
        CRecordingTileSet* pSet;
        INT nTile;
        BOOL bBackwards;
        BOOL bUploads;
    } const aCases[] = {
        { "no pool", &unpooled, 1, FALSE, TRUE },
        { "pool full", &pooled, 1, FALSE, TRUE },
        { "backwards compatible", &unpooled, 1, TRUE, TRUE },
        { "upload failed", &unpooled, 1, FALSE, FALSE },
    };
    for (const auto& c : aCases) {
        for (int nCall = 0; nCall < 2; nCall++) {
            SCOPED_TRACE(std::string(c.szCase) + ", call " + std::to_string(nCall));
            m_pTessel->cVideo.m_bBackwardsCompatible3d = c.bBackwards;
            m_pTessel->cVideo.m_nBoundTexture = 77;
            c.pSet->m_bUploads = c.bUploads;
            m_gl.Clear();
            EXPECT_EQ(c.pSet->RenderTile3d(&Mode(), c.nTile, -1, &CLIP, 70, 20, FOG_A, 0, 0, 1), c.bUploads);
            std::vector<std::string> aExpected { "upload 2 tile 1 stencil -1 mode 1 flags 0" };
            if (c.bUploads) {
                aExpected.push_back("draw 2 at 70,20 key 15.0.3.0 flags 0");
            }
            EXPECT_EQ(c.pSet->Take(), aExpected);
            EXPECT_EQ(c.pSet->GetTile(1)->bFlags & CResVRamTile::VRAM_VALID, 0);
            const std::vector<SGLCall> aCalls = m_gl.Calls();
            if (c.bBackwards) {
                // The work image is not given back; texture 2 stays bound from the tile's draw.
                EXPECT_EQ(m_gl.Count("glTexImage2D"), 0u);
                EXPECT_EQ(m_pTessel->cVideo.m_nBoundTexture, 2u);
                continue;
            }
            // The last two calls: the bind and the work image.
            ASSERT_GE(aCalls.size(), 2u);
            const SGLCall& bind = aCalls[aCalls.size() - 2];
            const SGLCall& image = aCalls.back();
            EXPECT_EQ(bind.sName, "glBindTexture");
            EXPECT_EQ(bind.aArgs, (std::vector<double> { GL_TEXTURE_2D, 2 }));
            EXPECT_EQ(image.sName, "glTexImage2D");
            ASSERT_EQ(image.aArgs.size(), 9u);
            EXPECT_EQ(std::vector<double>(image.aArgs.begin(), image.aArgs.begin() + 8),
                (std::vector<double> { GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE }));
            EXPECT_EQ(image.aArgs[8], static_cast<double>(reinterpret_cast<uintptr_t>(pWork)));
            ASSERT_EQ(image.aData.size(), size_t(65536) * 4);
            EXPECT_EQ(std::memcmp(image.aData.data(), pWork, image.aData.size()), 0);
            EXPECT_EQ(m_pTessel->cVideo.m_nBoundTexture, 2u);
        }
    }
}

// A tile is drawn when its 64 x 64 square touches the clip, edges included: a square whose right
// edge lies on the clip's left edge is drawn; one pixel further out it is not.
TEST_F(COmnTileSet3dTest, DrawnWhenTheSquareTouchesTheClip)
{
    ActivateOpenGL();
    COmnTileSet set;
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    struct {
        const char* szCase;
        INT x;
        INT y;
        BOOL bDrawn;
    } const aCases[] = {
        { "inside", 100, 100, TRUE },
        { "right edge on the clip's left", CLIP.left - 64, 100, TRUE },
        { "one pixel left of it", CLIP.left - 65, 100, FALSE },
        { "left edge on the clip's right", CLIP.right, 100, TRUE },
        { "one pixel right of it", CLIP.right + 1, 100, FALSE },
        { "bottom edge on the clip's top", 100, CLIP.top - 64, TRUE },
        { "one pixel above it", 100, CLIP.top - 65, FALSE },
        { "top edge on the clip's bottom", 100, CLIP.bottom, TRUE },
        { "one pixel below it", 100, CLIP.bottom + 1, FALSE },
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(set.DrawTile3d(8, &CLIP, c.x, c.y, NO_FOG, 0), c.bDrawn) << c.szCase;
    }
}

// A variant mode other than 0, 1, 2 and 4 is an assertion.
TEST_F(COmnTileSet3dTest, VariantModeOutsideTheFourIsAnAssertion)
{
    ActivateOpenGL();
    COmnTileSet set;
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), LOOSE, CResRef("DMLAYERR")));
    EXPECT_DEATH(set.RenderTile3d(&Mode(), 0, -1, &CLIP, 100, 50, NO_FOG, 0, 0, 3), "COmnTileSet.cpp");
    EXPECT_DEATH(set.UploadTile3d(8, 0, -1, 3, 0), "COmnTileSet.cpp");
}

// A frame of the ground on the OpenGL display: every visible tile takes a slot texture of its
// own, uploaded on the first frame and only drawn after; a lighting change uploads nothing (the
// lighting goes over the viewport, not into the tiles). Cells without a tile draw the unexplored
// fog and touch no surface.
TEST_F(COmnTileSet3dTest, AreaFrameOnOpenGL)
{
    ActivateOpenGL();
    InitPool(CVIDOMN_MAX_VRAM_TILES);
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 4;
    base.nHeight = 3;
    base.sTileSet = "DMLAYER";
    for (WORD c = 0; c < 12; c++) {
        WED_TILE tile;
        tile.nFirstIndex = c;
        base.aTiles.push_back(tile);
        base.aTileIndices.push_back(c);
    }
    base.aTiles[1].nOverlayBits = 0x01; // no base tile, no overlay: black
    desc.aOverlays.push_back(base);
    CPlacedWed wed(desc);

    COmnara view;
    view.pResWED = &wed;
    view.bWEDAttached = TRUE;
    view.nTilesX = 4;
    view.nTilesY = 3;
    view.nAreaX = 256;
    view.nAreaY = 192;
    CRecordingTileSet* pBase = new CRecordingTileSet(&m_pool);
    view.pTileSets[0] = pBase;
    for (int n = 1; n < 5; n++) {
        view.pTileSets[n] = new COmnTileSet(&m_pool);
    }
    ASSERT_TRUE(pBase->Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    view.pVRamPool = &m_pool;
    view.rViewPort.SetRect(CLIP.left, CLIP.top, CLIP.right, CLIP.bottom);
    view.nNewX = 0;
    view.nNewY = 0;
    view.nCurrentX = -1000;
    view.bViewReady = TRUE;
    view.bForceRedraw = TRUE;
    CVisibilityMap visibility;

    FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
    const std::vector<BYTE> aBack = Surface(CVIDOMN_SURFACE_BACK);
    ASSERT_EQ(view.Render(&Mode(), 0, 9, &visibility), TRUE);
    std::vector<std::string> aSteps = pBase->Take();
    size_t nUploads = 0;
    size_t nDraws = 0;
    for (const std::string& s : aSteps) {
        nUploads += s.rfind("upload", 0) == 0 ? 1 : 0;
        nDraws += s.rfind("draw", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(nUploads, 11u);
    EXPECT_EQ(nDraws, 11u);
    // Cell (c, r) holds the slot of its turn in the working set: the texture 8 + its slot.
    for (INT t = 0; t < 12; t++) {
        if (t == 1) {
            EXPECT_EQ(pBase->GetTile(t)->nVRamSlot, -1);
            continue;
        }
        const INT nSlot = pBase->GetTile(t)->nVRamSlot;
        ASSERT_GE(nSlot, 0) << t;
        const std::string sDraw = "draw " + std::to_string(8 + nSlot) + " at "
            + std::to_string(CLIP.left + (t % 4) * 64) + "," + std::to_string(CLIP.top + (t / 4) * 64)
            + " key 0.0.0.0 flags 0";
        EXPECT_NE(std::find(aSteps.begin(), aSteps.end(), sDraw), aSteps.end()) << sDraw;
    }
    EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == aBack);

    for (COLORREF rgbWeather : { COLORREF(0xFFFFFF), COLORREF(RGB(128, 160, 255)) }) {
        view.rgbWeatherTint = rgbWeather;
        ASSERT_EQ(view.Render(&Mode(), 0, 9, &visibility), TRUE);
        aSteps = pBase->Take();
        EXPECT_EQ(aSteps.size(), 11u);
        for (const std::string& s : aSteps) {
            EXPECT_EQ(s.rfind("draw", 0), 0u) << s;
        }
        EXPECT_EQ(Mode().m_dwLightingColor, rgbWeather);
    }

    // The black tile on the OpenGL display: drawn as fog wherever the square lies.
    EXPECT_TRUE(pBase->RenderBlackTile(&Mode(), 0, &CLIP, 1000, 1000));
    EXPECT_TRUE(Surface(CVIDOMN_SURFACE_BACK) == aBack);

    view.CancelRequestedTiles(view.nRequestMask);
    view.ReleaseVRamTiles();
    for (COmnTileSet*& pSet : view.pTileSets) {
        delete pSet;
        pSet = nullptr;
    }
    view.pResWED = nullptr;
    view.bWEDAttached = FALSE;
}

// The glow's colour: the light dimmed by the mode's lighting unless that is white; each channel
// of the glow plus half of what the light lacks, at most 255; a channel below 65 left out.
TEST_F(COmnTileSet3dTest, GroundGlowColour)
{
    struct {
        COLORREF rgbGlow;
        COLORREF rgbLight;
        COLORREF rgbLighting;
        COLORREF rgbExpected;
    } const aCases[] = {
        { RGB(100, 40, 20), RGB(255, 255, 255), RGB(255, 255, 255), RGB(100, 0, 0) },
        { RGB(60, 40, 20), RGB(255, 255, 255), RGB(255, 255, 255), 0 },
        { RGB(64, 65, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 65, 0) },
        // Light 100 in every channel: + 77; the lighting is white.
        { RGB(0, 10, 250), RGB(100, 100, 100), RGB(255, 255, 255), RGB(77, 87, 255) },
        // Light 200 under lighting 128: 100, so + 77 again.
        { RGB(0, 10, 250), RGB(200, 200, 200), RGB(128, 128, 128), RGB(77, 87, 255) },
        // Lighting per channel: red 255 dims 200 to 199 (+ 28: 58, left out), green 0 gives 0 (+ 127).
        { RGB(30, 40, 0), RGB(200, 200, 0), RGB(255, 0, 255), RGB(0, 167, 127) },
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(COmnara::GroundGlowColor(c.rgbGlow, c.rgbLight, c.rgbLighting), c.rgbExpected)
            << std::hex << c.rgbGlow << " " << c.rgbLight << " " << c.rgbLighting;
    }
}

// The ground glow on the OpenGL display: a glow colour left after the light draws the sprite
// "GRNDGLOW" (sequence 0, frame (size - 3) / 5) tinted with it; a colour with nothing left draws
// no sprite. Either way the object's own FX preparation follows: the work buffer cleared over the
// object's rectangle and locked at it.
TEST_F(COmnTileSet3dTest, GroundGlowSpriteThenTheObjectsPreparation)
{
    ActivateOpenGL();
    Mode().m_dwLightingColor = 0xFFFFFF;
    struct {
        const char* szCase;
        COLORREF rgbGlow;
        INT nSize;
        BOOL bSprite;
        SHORT nFrame;
    } const aCases[] = {
        { "red glow", RGB(100, 40, 20), 18, TRUE, 3 },
        { "size 7", RGB(100, 40, 20), 7, TRUE, 0 },
        { "nothing left", RGB(60, 40, 20), 18, FALSE, 0 },
        { "black", 0, 18, FALSE, 0 },
    };
    DWORD* pWork = CVidMode::GetFXStagingBuffer();
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        COmnara view;
        view.rViewPort = CRect(0, 0, 640, 480);
        for (size_t i = 0; i < 65536; i++) {
            pWork[i] = 0xABABABAB;
        }
        RECT rFx = { 0, 0, 30, 20 };
        const CPoint pos(200, 150);
        const CPoint centre(15, 10);
        const INT aSize[2] = { c.nSize, c.nSize };
        EXPECT_TRUE(view.FXPrepGroundGlow(&rFx, 0, &pos, &centre, aSize, c.rgbGlow, RGB(255, 255, 255), 0));
        ASSERT_EQ(view.pGroundGlow != nullptr, c.bSprite);
        if (c.bSprite) {
            EXPECT_EQ(view.pGroundGlow->GetTintColor(), static_cast<COLORREF>(RGB(100, 0, 0)));
            EXPECT_EQ(view.pGroundGlow->m_nCurrentSequence, 0);
            EXPECT_EQ(view.pGroundGlow->m_nCurrentFrame, c.nFrame);
        }
        // The object's preparation came last: its rectangle cleared (and, without the sprite,
        // nothing past it), locked at it.
        for (size_t i = 0; i < 600; i++) {
            ASSERT_EQ(pWork[i], 0u) << i;
        }
        if (!c.bSprite) {
            EXPECT_EQ(pWork[600], 0xABABABABu);
        }
        EXPECT_EQ(Mode().m_rLock.left, 0);
        EXPECT_EQ(Mode().m_rLock.right, 30);
        EXPECT_EQ(Mode().m_rLock.bottom, 20);
    }
    // The 2D display's form is left to the 2D path: no sprite.
    m_pTessel->cVideo.m_b3dAccelerated = FALSE;
    COmnara view;
    view.rViewPort = CRect(0, 0, 640, 480);
    RECT rFx = { 0, 0, 30, 20 };
    const CPoint pos(200, 150);
    const CPoint centre(15, 10);
    const INT aSize[2] = { 18, 18 };
    EXPECT_TRUE(
        view.FXPrepGroundGlow(&rFx, 0, &pos, &centre, aSize, RGB(100, 40, 20), RGB(255, 255, 255), 0));
    EXPECT_EQ(view.pGroundGlow, nullptr);
    view.FXUnlock(0, nullptr, nullptr);
}

// The rows below watch the tile image's texture loads and the shared drawing operations at the
// OpenGL level.
//
// Over an overlay without a stencil the tile is loaded translucent at level 128, with a stencil
// at level 128 where the stencil has holes; otherwise opaque. Tiles over an overlay are drawn
// blended. The fog key reaches the fog: a quad for each quarter, two for a quarter whose seen
// and explored shapes differ.
TEST_F(COmnTileSet3dTest, TileTexturesAtTheGLLevel)
{
    ActivateOpenGL();
    m_pTessel->cVideo.m_bBackwardsCompatible3d = TRUE;
    COmnTileSet set;
    ASSERT_TRUE(set.Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    const TisTile tile = TisBuilder::Seeded(10 + 4);
    const TisTile stencil = TisBuilder::Seeded(10 + 7);
    struct {
        const char* szCase;
        INT nStencil;
        DWORD dwFlags;
        const BYTE* pKey;
        BOOL bBlend;
        size_t nFogQuads;
    } const aCases[] = {
        { "opaque", -1, 0, NO_FOG, FALSE, 4 },
        { "over an overlay", -1, COmnTileSet::TILE_DITHER | COmnTileSet::TILE_COLORKEY, NO_FOG, TRUE, 4 },
        { "over an overlay, stencilled", 7, COmnTileSet::TILE_DITHER | COmnTileSet::TILE_COLORKEY, FOG_B,
            TRUE, 7 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_gl.Clear();
        ASSERT_TRUE(set.RenderTile3d(&Mode(), 4, c.nStencil, &CLIP, 100, 50, c.pKey, c.dwFlags, 0, 0));
        const std::vector<SGLCall> aImages = m_gl.CallsOf("glTexImage2D");
        ASSERT_EQ(aImages.size(), 1u);
        EXPECT_EQ(aImages[0].aArgs[3], 64);
        EXPECT_EQ(aImages[0].aArgs[4], 64);
        ASSERT_EQ(aImages[0].aData.size(), size_t(64) * 64 * 4);
        for (size_t n = 0; n < size_t(64) * 64; n++) {
            if (tile.aPixels[n] < 2) {
                continue; // the key and shadow entries keep their own alpha
            }
            const BOOL bHalf = c.dwFlags != 0 && (c.nStencil == -1 || stencil.aPixels[n] == 0);
            ASSERT_EQ(aImages[0].aData[n * 4 + 3], bHalf ? 128 : 255) << n;
        }
        // The tile's strip is the first glBegin; blending is switched on before it only when
        // the tile goes over an overlay.
        const std::vector<SGLCall> aCalls = m_gl.Calls();
        size_t nBegins = 0;
        BOOL bBlendBeforeStrip = FALSE;
        for (const SGLCall& call : aCalls) {
            if (call.sName == "glBegin") {
                nBegins++;
            } else if (nBegins == 0 && call.sName == "glEnable" && call.aArgs[0] == GL_BLEND) {
                bBlendBeforeStrip = TRUE;
            }
        }
        EXPECT_EQ(bBlendBeforeStrip, c.bBlend);
        EXPECT_EQ(nBegins, 1 + c.nFogQuads);
    }
}

// The world screen's entries on the OpenGL display: the viewport becomes the scissor rectangle
// when it changed, the lighting colour goes over the viewport after the tiles, and the weather's
// drawing ends with the screen fade while the fade is below its maximum.
TEST_F(COmnTileSet3dTest, WorldEntriesAtTheGLLevel)
{
    ActivateOpenGL();
    InitPool(CVIDOMN_MAX_VRAM_TILES);
    WED_DESC desc;
    WED_OVERLAY base;
    base.nWidth = 2;
    base.nHeight = 2;
    base.sTileSet = "DMLAYER";
    for (WORD c = 0; c < 4; c++) {
        WED_TILE tile;
        tile.nFirstIndex = c;
        base.aTiles.push_back(tile);
        base.aTileIndices.push_back(c);
    }
    desc.aOverlays.push_back(base);
    CPlacedWed wed(desc);
    COmnara view;
    view.pResWED = &wed;
    view.bWEDAttached = TRUE;
    view.nTilesX = 2;
    view.nTilesY = 2;
    view.nAreaX = 128;
    view.nAreaY = 128;
    for (COmnTileSet*& pSet : view.pTileSets) {
        pSet = new COmnTileSet(&m_pool);
    }
    ASSERT_TRUE(view.pTileSets[0]->Load(LOOSE, CResRef("DMLAYER"), 0, CResRef()));
    view.pVRamPool = &m_pool;
    view.rViewPort.SetRect(CLIP.left, CLIP.top, CLIP.right, CLIP.bottom);
    view.nCurrentX = -1000;
    view.bViewReady = TRUE;
    view.bViewPortChanged = 1;
    view.rgbWeatherTint = RGB(128, 64, 255);
    CVisibilityMap visibility;
    m_gl.Clear();
    ASSERT_EQ(view.Render(&Mode(), 0, 9, &visibility), TRUE);
    const std::vector<SGLCall> aScissors = m_gl.CallsOf("glScissor");
    ASSERT_EQ(aScissors.size(), 1u);
    EXPECT_EQ(aScissors[0].aArgs, (std::vector<double> { 64, 90, 512, 384 }));
    const std::vector<SGLCall> aBlends = m_gl.CallsOf("glBlendFunc");
    ASSERT_FALSE(aBlends.empty());
    EXPECT_EQ(aBlends.back().aArgs, (std::vector<double> { GL_DST_COLOR, GL_SRC_COLOR }));
    const std::vector<SGLCall> aColours = m_gl.CallsOf("glColor4f");
    ASSERT_FALSE(aColours.empty());
    EXPECT_EQ(aColours.back().aArgs,
        (std::vector<double> { 128.0f / 512.0f, 64.0f / 512.0f, 255.0f / 512.0f, 1.0f }));
    m_gl.Clear();
    ASSERT_EQ(view.Render(&Mode(), 0, 9, &visibility), TRUE);
    EXPECT_EQ(m_gl.Count("glScissor"), 0u) << "the viewport did not change";

    for (BYTE nFade : { BYTE(15), BYTE(30) }) {
        Mode().m_nFade = nFade;
        m_gl.Clear();
        EXPECT_TRUE(view.RenderWeather(&Mode(), 0));
        EXPECT_EQ(m_gl.Count("glVertex3f"), nFade < 30 ? 4u : 0u) << int(nFade);
    }
    Mode().m_nFade = 30;

    view.CancelRequestedTiles(view.nRequestMask);
    view.ReleaseVRamTiles();
    for (COmnTileSet*& pSet : view.pTileSets) {
        delete pSet;
        pSet = nullptr;
    }
    view.pResWED = nullptr;
    view.bWEDAttached = FALSE;
}
