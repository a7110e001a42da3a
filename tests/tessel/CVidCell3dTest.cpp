// The sprite cell's OpenGL forms on the recording table: what each form decodes into the staging
// buffer and uploads (texels against the realized table as it stands after the call), where the
// quads go, frames larger than 256 in blocks, frames refused or empty, the FX composition that
// only decodes, the wall polygons' alpha halving, and the demand count after every call.
#include "Image3dFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CVidCell.h"
#include "CVidPoly.h"
#include "ErrLogCapture.h"
#include "Video3d.h"

using namespace image3d;

namespace {

const RECT VID_CELL3D_SCREEN = { 0, 0, 640, 480 };

// One sequence of one run-length coded frame (index 0 the run index).
BamBuilder VidCell3dOneFrame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, uint32_t nSeed)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, nSeed));
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.nCentreX = nCentreX;
    frame.nCentreY = nCentreY;
    frame.aPixels = BamBuilder::RandomPixels(nWidth, nHeight, 0, nSeed);
    frame.eStore = BamFrameSpec::RLE;
    bam.AddFrame(frame);
    bam.AddSequence({ 0 });
    return bam;
}

const BamBuilder& Seeded()
{
    static const BamBuilder bam = VidCell3dOneFrame(60, 40, 10, 30, 3);
    return bam;
}

const BamBuilder& Big()
{
    static const BamBuilder bam = VidCell3dOneFrame(300, 200, 0, 0, 4);
    return bam;
}

const BamBuilder& Huge()
{
    static const BamBuilder bam = VidCell3dOneFrame(520, 300, 0, 0, 5);
    return bam;
}

// The texels of frame columns x0..x0 + w - 1 and rows y0..y0 + h - 1, as the writers store them:
// the run index transparent (0), every other index its realized value.
std::vector<DWORD> ExpectedTexels(const BamBuilder& bam, int x0, int y0, int w, int h)
{
    const BamFrameSpec& f = bam.Frames()[0];
    std::vector<DWORD> a;
    for (int y = y0; y < y0 + h; y++) {
        for (int x = x0; x < x0 + w; x++) {
            const BYTE n = f.aPixels[static_cast<size_t>(y) * f.nWidth + static_cast<size_t>(x)];
            a.push_back(n == 0 ? 0 : CVidImage::m_realizedPalette[n]);
        }
    }
    return a;
}

// A sprite file of one 600 x 300 run-length coded frame whose bytes cover only its first 100
// pixels: the frame gives no pixels to draw.
std::vector<BYTE> VidCell3dUncoveredFrame()
{
    std::vector<BYTE> a;
    auto add = [&a](DWORD n, int nBytes) {
        for (int i = 0; i < nBytes; i++) {
            a.push_back(static_cast<BYTE>(n >> (8 * i)));
        }
    };
    const DWORD nTable = 24, nSequences = nTable + 12, nLookup = nSequences + 4, nPalette = nLookup + 2;
    const DWORD nData = nPalette + 1024;
    a = { 'B', 'A', 'M', ' ', 'V', '1', ' ', ' ' };
    add(1, 2); // frames
    add(1, 1); // sequences
    add(0, 1); // run-length index
    add(nTable, 4);
    add(nPalette, 4);
    add(nLookup, 4);
    add(600, 2); // the frame: width, height, centre, data
    add(300, 2);
    add(0, 4);
    add(nData, 4);
    add(1, 2); // the sequence: one frame from lookup entry 0
    add(0, 2);
    add(0, 2); // lookup
    for (DWORD n = 0; n < 256; n++) {
        add(n * 0x010101u, 4);
    }
    a.insert(a.end(), 100, 7);
    return a;
}

LONG Demands(CVidCell& cell)
{
    return cell.m_cResCell.GetRes() != nullptr ? cell.m_cResCell.GetRes()->GetDemands() : -1;
}

} // namespace

class CVidCell3dTest : public Image3dFixture {
protected:
    void BeforeStart() override
    {
        ServeBam("SPRITE", BamBuilder::Sprite());
        ServeBam("SEEDED", Seeded());
        ServeBam("BIG", Big());
        ServeBam("HUGE", Huge());
        ServeBam("EMPTY", BamBuilder::Empty());
        ServeFile("UNCOVER.BAM", VidCell3dUncoveredFrame());
    }
};

TEST_F(CVidCell3dTest, Render3dDecodesUploadsAndDrawsTheFrameAtItsCentre)
{
    Activate3d();
    CVidCell cell(CResRef("SEEDED"), FALSE);
    const LONG nDemands = Demands(cell);
    ASSERT_TRUE(cell.Render3d(200, 150, VID_CELL3D_SCREEN, nullptr, 0, CVIDIMG_TRANSPARENT, -1, FALSE));
    const Seq expected = Seq()
                             .BindNearest(2)
                             .Call("glPixelStorei", { GL_UNPACK_ALIGNMENT, 1 })
                             .Modulate()
                             .White()
                             .Upload(CACHE, 60, 40)
                             .Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                             .Strip(0, 0, TexIn(60, 60), TexIn(40, 40), 190, 120, 250, 160)
                             .Call("glDisable", { GL_BLEND });
    EXPECT_EQ(Texts(GL().Calls()), expected.Get());
    ASSERT_EQ(GL().CallsOf("glTexSubImage2D").size(), 1u);
    EXPECT_EQ(Words(GL().CallsOf("glTexSubImage2D")[0]), ExpectedTexels(Seeded(), 0, 0, 60, 40));
    EXPECT_EQ(Tessel().cVideo.m_nBoundTexture, CACHE);
    EXPECT_EQ(cell.m_pFrame, nullptr);
    EXPECT_EQ(Demands(cell), nDemands);
}

TEST_F(CVidCell3dTest, Render3dRowsOfTheUploadRuleAndTheFXFlag)
{
    Activate3d(TRUE);
    CVidCell cell(CResRef("SEEDED"), FALSE);
    const LONG nDemands = Demands(cell);
    // "Backwards Compatible 3d": rows of 1,024 bytes, the whole 256 x 256 image uploaded.
    ASSERT_TRUE(cell.Render3d(200, 150, VID_CELL3D_SCREEN, nullptr, 0, CVIDIMG_TRANSPARENT, -1, FALSE));
    const std::vector<SGLCall> aFull = GL().CallsOf("glTexImage2D");
    ASSERT_EQ(aFull.size(), 1u);
    EXPECT_EQ(Text(aFull[0]), Seq().FullImage().Get()[0]);
    const std::vector<DWORD> aTexels = Words(aFull[0]);
    const std::vector<DWORD> aExpected = ExpectedTexels(Seeded(), 0, 0, 60, 40);
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 60; x++) {
            ASSERT_EQ(aTexels[static_cast<size_t>(y) * 256 + x], aExpected[static_cast<size_t>(y) * 60 + x])
                << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(Demands(cell), nDemands);

    // Flag 0x40: decoded, nothing drawn or uploaded.
    Tessel().cVideo.m_bBackwardsCompatible3d = FALSE;
    GL().Clear();
    ASSERT_TRUE(
        cell.Render3d(200, 150, VID_CELL3D_SCREEN, nullptr, 0, CVIDIMG_TRANSPARENT | 0x40, -1, FALSE));
    EXPECT_EQ(GL().Count("glBegin"), 0u);
    EXPECT_EQ(GL().Count("glTexSubImage2D") + GL().Count("glTexImage2D"), 0u);
    const DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    EXPECT_EQ(std::vector<DWORD>(pBuffer, pBuffer + 60 * 40), aExpected);
    EXPECT_EQ(cell.m_pFrame, nullptr);
    EXPECT_EQ(Demands(cell), nDemands);
}

TEST_F(CVidCell3dTest, Render3dEmptyLargeAndMissingFrames)
{
    Activate3d();
    struct SCase {
        const char* szName;
        const char* szBam; // null: a cell without a BAM
        BOOL bResult;
        int nLogLines;
    };
    const SCase aCases[] = {
        { "0 x 8 frame", "EMPTY", TRUE, 0 },
        { "300 x 200 frame", "BIG", FALSE, 1 },
        { "no frame", nullptr, FALSE, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CVidCell cell;
        if (c.szBam != nullptr) {
            cell.SetResRef(CResRef(c.szBam));
        }
        const LONG nDemands = Demands(cell);
        ErrLogCapture log;
        GL().Clear();
        EXPECT_EQ(cell.Render3d(100, 100, VID_CELL3D_SCREEN, nullptr, 0, CVIDIMG_TRANSPARENT, -1, FALSE),
            c.bResult);
        EXPECT_EQ(log.NewLines(), c.nLogLines) << log.NewText();
        EXPECT_EQ(GL().Count("glBegin"), 0u);
        EXPECT_EQ(GL().Count("glTexSubImage2D"), 0u);
        EXPECT_EQ(cell.m_pFrame, nullptr);
        EXPECT_EQ(Demands(cell), nDemands);
    }
}

TEST_F(CVidCell3dTest, RenderBlocks3dDrawsLargeFramesBlockByBlock)
{
    Activate3d();
    struct SBlock {
        int x, y, w, h;
    };
    struct SCase {
        const char* szName;
        const BamBuilder& bam;
        const char* szBam;
        std::vector<SBlock> aBlocks; // frame offsets, row by row
    };
    const SCase aCases[] = {
        { "300 x 200", Big(), "BIG", { { 0, 0, 256, 200 }, { 256, 0, 44, 200 } } },
        { "520 x 300", Huge(), "HUGE",
            { { 0, 0, 256, 256 }, { 256, 0, 256, 256 }, { 512, 0, 8, 256 }, { 0, 256, 256, 44 },
                { 256, 256, 256, 44 }, { 512, 256, 8, 44 } } },
    };
    const INT x = 20, y = 10;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Each case uploads its blocks afresh (the cache's reuse is its own test's).
        CVidTextureCache::Get().Forget();
        DWORD nName = CACHE;
        CVidCell cell(CResRef(c.szBam), FALSE);
        cell.RealizePalette(CVIDIMG_TRANSPARENT);
        const LONG nDemands = Demands(cell);
        GL().Clear();
        // The callers clear the buffer before the first block (BKRender, the font path).
        FillStaging(0);
        ASSERT_TRUE(cell.RenderBlocks3d(x, y, VID_CELL3D_SCREEN, FALSE, CVIDIMG_TRANSPARENT));
        Seq expected;
        expected.BindNearest(2).Call("glPixelStorei", { GL_UNPACK_ALIGNMENT, 1 }).Modulate();
        for (const SBlock& b : c.aBlocks) {
            // Every block: the white vertex colour, its upload, its quad cut to the screen.
            const float x0 = static_cast<float>(x + b.x), y0 = static_cast<float>(y + b.y);
            const int nRight = std::min(x + b.x + b.w, 640), nBottom = std::min(y + b.y + b.h, 480);
            if (x + b.x >= 640 || y + b.y >= 480) {
                expected.White();
                continue;
            }
            const int nCutRight = x + b.x + b.w - nRight, nCutBottom = y + b.y + b.h - nBottom;
            expected.White()
                .Upload(nName++, b.w, b.h)
                .Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                .Strip(0, 0, TexIn(b.w - nCutRight, b.w), TexIn(b.h - nCutBottom, b.h), x0, y0,
                    static_cast<float>(nRight), static_cast<float>(nBottom))
                .Call("glDisable", { GL_BLEND });
        }
        EXPECT_EQ(Texts(GL().Calls()), expected.Get());
        const std::vector<SGLCall> aUploads = GL().CallsOf("glTexSubImage2D");
        ASSERT_FALSE(aUploads.empty());
        const SBlock& last = c.aBlocks[aUploads.size() - 1];
        EXPECT_EQ(Words(aUploads.back()), ExpectedTexels(c.bam, last.x, last.y, last.w, last.h));
        EXPECT_EQ(Words(aUploads.front()), ExpectedTexels(c.bam, 0, 0, c.aBlocks[0].w, c.aBlocks[0].h));
        EXPECT_EQ(cell.m_pFrame, nullptr);
        EXPECT_EQ(Demands(cell), nDemands);
    }
}

// The block walk fetches and checks the frame once: every block of a frame with pixels is
// uploaded as the frame holds it (the buffer cleared between blocks), and every block of a frame
// its bytes do not cover as the cleared buffer.
TEST_F(CVidCell3dTest, RenderBlocks3dUploadsEveryBlockOfTheFrameChecked)
{
    Activate3d();
    struct SBlock {
        int x, y, w, h;
    };
    const SBlock aBlocks[] = { { 0, 0, 256, 256 }, { 256, 0, 256, 256 }, { 512, 0, 8, 256 },
        { 0, 256, 256, 44 }, { 256, 256, 256, 44 }, { 512, 256, 8, 44 } };
    for (const char* szBam : { "HUGE", "UNCOVER" }) {
        SCOPED_TRACE(szBam);
        const BOOL bCovered = strcmp(szBam, "HUGE") == 0;
        CVidTextureCache::Get().Forget();
        CVidCell cell(CResRef(szBam), FALSE);
        cell.RealizePalette(CVIDIMG_TRANSPARENT);
        const LONG nDemands = Demands(cell);
        GL().Clear();
        FillStaging(0);
        ASSERT_TRUE(cell.RenderBlocks3d(0, 0, VID_CELL3D_SCREEN, FALSE, CVIDIMG_TRANSPARENT));
        const std::vector<SGLCall> aUploads = GL().CallsOf("glTexSubImage2D");
        if (bCovered) {
            ASSERT_EQ(aUploads.size(), 6u);
            for (size_t i = 0; i < aUploads.size(); i++) {
                const SBlock& b = aBlocks[i];
                EXPECT_EQ(Words(aUploads[i]), ExpectedTexels(Huge(), b.x, b.y, b.w, b.h)) << "block " << i;
            }
        } else {
            // Blocks of the same size and texels are uploaded once (the texture cache).
            ASSERT_FALSE(aUploads.empty());
            for (const SGLCall& upload : aUploads) {
                const std::vector<DWORD> aTexels = Words(upload);
                EXPECT_EQ(std::count(aTexels.begin(), aTexels.end(), 0u), static_cast<long>(aTexels.size()));
            }
        }
        EXPECT_EQ(GL().Count("glBegin"), 6u);
        EXPECT_EQ(cell.m_pFrame, nullptr);
        EXPECT_EQ(Demands(cell), nDemands);
    }
}

TEST_F(CVidCell3dTest, RenderScreen3dRealizesAndDropsTheShadowWhenAsked)
{
    Activate3d();
    CVidCell cell(CResRef("SPRITE"), FALSE);
    const LONG nDemands = Demands(cell);
    cell.m_bShadowOn = FALSE;
    CVidImage::m_realizedPalette[1] = 0xFF123456;
    ASSERT_TRUE(cell.RenderScreen3d(300, 200, CVIDIMG_TRANSPARENT, 0));
    EXPECT_EQ(CVidImage::m_realizedPalette[1], 0u);
    EXPECT_EQ(GL().Count("glBegin"), 1u);
    EXPECT_EQ(cell.m_pFrame, nullptr);
    EXPECT_EQ(Demands(cell), nDemands);
}

TEST_F(CVidCell3dTest, FXRender3dDecodesAtThePlaceOrDrawsAtTheFXPitch)
{
    Activate3d();
    CVidCell cell(CResRef("SEEDED"), FALSE);
    cell.RealizePalette(CVIDIMG_TRANSPARENT);
    const LONG nDemands = Demands(cell);
    const RECT rFX = { 0, 0, 100, 80 };
    // With 0x40 the frame lands at (x - 10, y - 30) of the FX rectangle, rows 100 texels apart,
    // cut to the clip (columns 5.. here).
    FillStaging(0xABABABAB);
    ASSERT_TRUE(
        cell.FXRender3d(20, 35, rFX, RECT { 15, 0, 100, 80 }, FALSE, CVIDIMG_TRANSPARENT | 0x40, FALSE));
    EXPECT_EQ(GL().Count("glBegin"), 0u);
    const std::vector<DWORD> aExpected = ExpectedTexels(Seeded(), 0, 0, 60, 40);
    const DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 60; x++) {
            const DWORD dwFrame = aExpected[static_cast<size_t>(y) * 60 + x];
            const DWORD dwAt = pBuffer[(y + 5) * 100 + (x + 10)];
            if (x + 10 < 15 || dwFrame == 0) {
                ASSERT_EQ(dwAt, 0xABABABABu) << "at (" << x << ", " << y << ")";
            } else {
                ASSERT_EQ(dwAt, dwFrame) << "at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(Demands(cell), nDemands);

    // Without 0x40: from the buffer's origin, drawn as a block of the FX rectangle's size.
    GL().Clear();
    ASSERT_TRUE(cell.FXRender3d(20, 35, rFX, VID_CELL3D_SCREEN, FALSE, CVIDIMG_TRANSPARENT, FALSE));
    const Seq expected = Seq()
                             .White()
                             .Upload(CACHE, 100, 80)
                             .Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
                             .Strip(0, 0, TexIn(60, 100), TexIn(40, 80), 10, 5, 70, 45)
                             .Call("glDisable", { GL_BLEND });
    EXPECT_EQ(From(GL().Calls(), "glColor4f"), expected.Get());
    EXPECT_EQ(cell.m_pFrame, nullptr);
    EXPECT_EQ(Demands(cell), nDemands);
}

// Wall polygons over part of the sprite: the texels under them keep half their alpha (0xFF becomes
// 0x7F), colours unchanged; under a left-right mirror the covered texels are the mirrored ones.
TEST_F(CVidCell3dTest, WallPolygonsHalveTheAlphaOfCoveredTexels)
{
    Activate3d();
    CVidCell cell(CResRef("SEEDED"), FALSE);
    const LONG nDemands = Demands(cell);
    // The frame covers screen (190..249, 120..159); the wall its left half, columns 190..219.
    CVIDPOLY_VERTEX aVertices[] = { { 0, 0 }, { 220, 0 }, { 220, 479 }, { 0, 479 } };
    CVidPoly wall;
    wall.SetPoly(aVertices, static_cast<SHORT>(4));
    for (DWORD dwMirror : { 0u, static_cast<DWORD>(CVIDIMG_MIRROR_X) }) {
        SCOPED_TRACE(dwMirror ? "mirrored" : "plain");
        GL().Clear();
        ASSERT_TRUE(
            cell.Render3d(200, 150, VID_CELL3D_SCREEN, &wall, 1, CVIDIMG_TRANSPARENT | dwMirror, -1, FALSE));
        ASSERT_EQ(GL().CallsOf("glTexSubImage2D").size(), 1u);
        const std::vector<DWORD> aTexels = Words(GL().CallsOf("glTexSubImage2D")[0]);
        const std::vector<DWORD> aFrame = ExpectedTexels(Seeded(), 0, 0, 60, 40);
        for (int y = 0; y < 40; y++) {
            for (int x = 0; x < 60; x++) {
                const size_t n = static_cast<size_t>(y) * 60 + x;
                const int nScreenColumn = dwMirror ? 190 + (59 - x) : 190 + x;
                DWORD dwExpected = aFrame[n];
                if (nScreenColumn <= 220) { // the fill takes its right edge in
                    dwExpected = (dwExpected & 0x00FFFFFF) | (((dwExpected >> 24) >> 1) << 24);
                }
                ASSERT_EQ(aTexels[n], dwExpected) << "at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_EQ(Demands(cell), nDemands);
}

// A frame drawn again with the same texels comes from the texture it was uploaded into the first
// time: moving it or mirroring it (texture coordinates) uploads nothing; another frame, another
// alpha or a wall over it makes other texels, which are uploaded once and kept too.
TEST_F(CVidCell3dTest, AFrameDrawnAgainWithTheSameTexelsIsNotUploadedAgain)
{
    Activate3d();
    CVidCell cell(CResRef("SPRITE"), FALSE);
    CVIDPOLY_VERTEX aVertices[] = { { 0, 0 }, { 300, 0 }, { 300, 479 }, { 0, 479 } };
    CVidPoly wall;
    wall.SetPoly(aVertices, static_cast<SHORT>(4));
    struct SStep {
        const char* szWhat;
        SHORT nFrame;
        INT x;
        DWORD dwFlags;
        INT nTransVal;
        bool bWall;
        size_t nUploads;
    };
    const SStep aSteps[] = {
        { "first draw", 0, 300, 0, -1, false, 1 },
        { "moved", 0, 400, 0, -1, false, 0 },
        { "mirrored", 0, 400, CVIDIMG_MIRROR_X, -1, false, 0 },
        { "another frame", 1, 300, 0, -1, false, 1 },
        { "translucent", 0, 300, CVIDIMG_TRANSLUCENT, 128, false, 1 },
        { "the first again", 0, 500, 0, -1, false, 0 },
        { "under a wall", 0, 300, 0, -1, true, 1 },
        { "under the wall again", 0, 300, 0, -1, true, 0 },
        { "the other frame again", 1, 100, 0, -1, false, 0 },
    };
    for (const SStep& step : aSteps) {
        SCOPED_TRACE(step.szWhat);
        cell.SetFrame(step.nFrame);
        GL().Clear();
        ASSERT_TRUE(cell.Render3d(step.x, 200, VID_CELL3D_SCREEN, step.bWall ? &wall : nullptr,
            step.bWall ? 1 : 0, step.dwFlags, step.nTransVal, FALSE));
        EXPECT_EQ(GL().Count("glTexSubImage2D"), step.nUploads);
        EXPECT_EQ(GL().Count("glBegin"), 1u);
    }
}
