// Tests of the font's OpenGL text on the recording OpenGL table: registrations and their counts,
// the texture layout and upload, textured strings with their clipping, colours and bad
// characters, the glyph-by-glyph form, fonts loaded on another thread, and (under the thread
// checker) registrations changing on a second thread while the main thread draws.
#include "CVidFont.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CEngine.h"
#include "CSpriteFixture.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "CWarningRecorder.h"
#include "FontBamBuilder.h"
#include "RecordingGL.h"

namespace {

CString VidFont3dBytes(const std::string& s)
{
    return CString(s.data(), static_cast<int>(s.size()));
}

BamBuilder Grid100()
{
    return FontBamBuilder::Grid(8, 8, 10, 100);
}

// Fonts the layout must survive: glyphs wider than a texture, a line taller than one, and a font
// of one glyph.
BamBuilder Wide300()
{
    return FontBamBuilder::Grid(300, 8, 10, 4);
}
BamBuilder Tall300()
{
    return FontBamBuilder::Grid(8, 200, 300, 3);
}
BamBuilder OneGlyph()
{
    return FontBamBuilder::Grid(8, 8, 10, 1);
}

// A texture upload of a font, as recorded.
const GLenum TEXTURE_FORMAT = GL_RGB5_A1;

// One vertex of a recorded quad: texture coordinates and position.
struct SVidFont3dVertex {
    double s, t, x, y;
};
using Quad = std::vector<SVidFont3dVertex>;

// The triangle strips of the record, with the texture bound when each was drawn.
struct SQuad {
    Quad aVertices;
    double nTexture;
};

std::vector<SQuad> Quads(const std::vector<SGLCall>& aCalls)
{
    std::vector<SQuad> aQuads;
    double nBound = -1;
    double s = 0, t = 0;
    for (const SGLCall& call : aCalls) {
        if (call.sName == "glBindTexture") {
            nBound = call.aArgs[1];
        } else if (call.sName == "glBegin") {
            aQuads.push_back({ {}, nBound });
        } else if (call.sName == "glTexCoord2f") {
            s = call.aArgs[0];
            t = call.aArgs[1];
        } else if (call.sName == "glVertex3f" && !aQuads.empty()) {
            aQuads.back().aVertices.push_back({ s, t, call.aArgs[0], call.aArgs[1] });
        }
    }
    return aQuads;
}

// The float values the code forms, as the recorder keeps them.
double F(float f)
{
    return static_cast<double>(f);
}
double Px(int n)
{
    return F(static_cast<float>(n) + 0.2f);
}
double Tex(int n)
{
    return F(static_cast<float>(n) / 256.0f);
}

// The expected strip of one glyph quad: texels (s0, t0)-(s1, t1) at pixels (x0, y0)-(x1, y1).
Quad Strip(int s0, int t0, int s1, int t1, int x0, int y0, int x1, int y1)
{
    return { { Tex(s0), Tex(t0), Px(x0), Px(y0) }, { Tex(s0), Tex(t1), Px(x0), Px(y1) },
        { Tex(s1), Tex(t0), Px(x1), Px(y0) }, { Tex(s1), Tex(t1), Px(x1), Px(y1) } };
}

void ExpectQuad(const Quad& actual, const Quad& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); i++) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_EQ(actual[i].s, expected[i].s);
        EXPECT_EQ(actual[i].t, expected[i].t);
        EXPECT_EQ(actual[i].x, expected[i].x);
        EXPECT_EQ(actual[i].y, expected[i].y);
    }
}

// The texel (x, y) of an uploaded 256 x 256 RGBA texture.
DWORD Texel(const SGLCall& upload, int x, int y)
{
    const size_t n = (static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4;
    return static_cast<DWORD>(upload.aData[n]) | (static_cast<DWORD>(upload.aData[n + 1]) << 8)
        | (static_cast<DWORD>(upload.aData[n + 2]) << 16) | (static_cast<DWORD>(upload.aData[n + 3]) << 24);
}

const char* const NUMBERED[] = { "FNT00", "FNT01", "FNT02", "FNT03", "FNT04", "FNT05", "FNT06", "FNT07",
    "FNT08", "FNT09", "FNT10", "FNT11", "FNT12" };

class CVidFont3dTest : public CSpriteFixture {
protected:
    void BeforeStart() override
    {
        ServeBam("GRID8", FontBamBuilder::Grid8());
        ServeBam("BIG30", FontBamBuilder::Big30());
        ServeBam("WIDE128", FontBamBuilder::Wide128());
        ServeBam("GRID100", Grid100());
        ServeBam("WIDE300", Wide300());
        ServeBam("TALL300", Tall300());
        ServeBam("ONEGLYPH", OneGlyph());
        for (const char* szName : NUMBERED) {
            ServeBam(szName, FontBamBuilder::Grid8());
        }
    }
    void SetUp() override
    {
        CSpriteFixture::SetUp();
        Activate(EVidFormat::BPP32);
        Tessel().cVideo.m_b3dAccelerated = TRUE;
        Tessel().cVideo.m_nTextureFormat = TEXTURE_FORMAT;
        Tessel().cVideo.m_bBackwardsCompatible3d = FALSE;
        m_rec.Clear();
    }
    void TearDown() override
    {
        CVidFont::ReleaseAllFontTextures();
        Mode().DeleteQueuedTextures();
        Tessel().m_bDBCSEnabled = FALSE;
        Tessel().cVideo.m_b3dAccelerated = FALSE;
        CSpriteFixture::TearDown();
    }

    static void Name(CVidFont& font, const char* szName, BOOL bDoubleSize = FALSE)
    {
        font.SetResRef(CResRef(szName), bDoubleSize, FALSE);
    }
    static CVidFont::SFontRegistrationInfo Info(const char* szName)
    {
        CVidFont::SFontRegistrationInfo info;
        EXPECT_TRUE(CVidFont::GetFontRegistration(CResRef(szName), &info)) << szName;
        return info;
    }
    static bool Registered(const char* szName)
    {
        CVidFont::SFontRegistrationInfo info;
        return CVidFont::GetFontRegistration(CResRef(szName), &info) != FALSE;
    }
    // The names deleted by the mode's deletion queue now.
    std::vector<GLuint> DeletedByQueue()
    {
        m_rec.Clear();
        Mode().DeleteQueuedTextures();
        std::vector<GLuint> aNames;
        for (const SGLCall& call : m_rec.CallsOf("glDeleteTextures")) {
            aNames.insert(aNames.end(), call.aNames.begin(), call.aNames.end());
        }
        m_rec.Clear();
        return aNames;
    }
    int Draw(CVidFont& font, const std::string& sText, int x, int y, const RECT& rClip, DWORD dwFlags = 0)
    {
        return font.Render3d(VidFont3dBytes(sText), x, y, &rClip, dwFlags, FALSE);
    }

    RecordingGL m_rec;
};

const RECT VID_FONT3D_SCREEN = { 0, 0, 640, 480 };

// ---- registrations ------------------------------------------------------------------------------

TEST_F(CVidFont3dTest, RegistrationsAreSharedByNameAndCounted)
{
    CVidFont a, b, c, d;
    Name(a, "GRID8");
    Name(b, "GRID8");
    Name(c, "BIG30");
    EXPECT_EQ(a.RegisterFont(), 1);
    EXPECT_EQ(b.RegisterFont(), 3);
    EXPECT_EQ(Info("GRID8").nReferences, 2);
    EXPECT_FALSE(Info("GRID8").bLoaded);
    EXPECT_EQ(c.RegisterFont(), 1);
    EXPECT_EQ(CVidFont::GetNumFontRegistrations(), 2);
    EXPECT_TRUE(m_rec.Calls().empty()) << "registering makes no OpenGL call";

    // In 2D output and in double-byte mode nothing is registered.
    Name(d, "WIDE128");
    struct SMode {
        const char* szName;
        BOOL b3d;
        BOOL bDBCS;
    };
    for (const SMode& mode : { SMode { "2D", FALSE, FALSE }, SMode { "double-byte", TRUE, TRUE } }) {
        SCOPED_TRACE(mode.szName);
        Tessel().cVideo.m_b3dAccelerated = mode.b3d;
        Tessel().m_bDBCSEnabled = mode.bDBCS;
        EXPECT_EQ(d.RegisterFont(), 1);
        EXPECT_TRUE(d.LoadFont(FALSE));
        d.UnregisterFont();
        a.UnregisterFont();
        CVidFont::ReleaseAllFontTextures();
        Tessel().cVideo.m_b3dAccelerated = TRUE;
        Tessel().m_bDBCSEnabled = FALSE;
        EXPECT_FALSE(Registered("WIDE128"));
        EXPECT_EQ(Info("GRID8").nReferences, 2);
        EXPECT_EQ(CVidFont::GetNumFontRegistrations(), 2);
    }
    EXPECT_EQ(d.m_nFontReg, 0u);
}

TEST_F(CVidFont3dTest, TheLastUnregisterFreesTheSlotAndQueuesTheNames)
{
    CVidFont a, b;
    Name(a, "GRID8");
    Name(b, "GRID8");
    ASSERT_TRUE(a.LoadFont(FALSE));
    EXPECT_EQ(b.RegisterFont(), 3);
    EXPECT_EQ(Info("GRID8").aTextures[0], 4808);
    EXPECT_TRUE(DeletedByQueue().empty());

    b.UnregisterFont();
    EXPECT_EQ(b.m_nFontReg, 0u);
    EXPECT_TRUE(Registered("GRID8"));
    EXPECT_TRUE(DeletedByQueue().empty()) << "kept while a font uses it";

    a.UnregisterFont();
    EXPECT_FALSE(Registered("GRID8"));
    EXPECT_EQ(DeletedByQueue(), std::vector<GLuint> { 4808 });
    // A second unregister of the same font does nothing.
    a.UnregisterFont();
    EXPECT_TRUE(DeletedByQueue().empty());

    // Slot 0 is free again: the next font loaded gets its names.
    CVidFont c;
    Name(c, "BIG30");
    ASSERT_TRUE(c.LoadFont(FALSE));
    EXPECT_EQ(Info("BIG30").aTextures[0], 4808);

    // Without a current display mode nothing is queued.
    CVidMode* pMode = m_pEngine->pVidMode;
    m_pEngine->pVidMode = nullptr;
    c.UnregisterFont();
    m_pEngine->pVidMode = pMode;
    EXPECT_FALSE(Registered("BIG30"));
    EXPECT_TRUE(DeletedByQueue().empty());
}

TEST_F(CVidFont3dTest, ReleasingAllLeavesOldFontsUnableToTouchNewRegistrations)
{
    CVidFont old, fresh;
    Name(old, "GRID8");
    Name(fresh, "GRID8");
    ASSERT_TRUE(old.LoadFont(FALSE));
    CVidFont::ReleaseAllFontTextures();
    EXPECT_EQ(CVidFont::GetNumFontRegistrations(), 0);
    EXPECT_EQ(DeletedByQueue(), std::vector<GLuint> { 4808 });

    EXPECT_EQ(fresh.RegisterFont(), 1);
    old.UnregisterFont();
    EXPECT_EQ(old.m_nFontReg, 0u);
    EXPECT_EQ(Info("GRID8").nReferences, 1);
    fresh.UnregisterFont();
    EXPECT_FALSE(Registered("GRID8"));
}

// ---- layout and upload --------------------------------------------------------------------------

TEST_F(CVidFont3dTest, GlyphsAreLaidOutRowByRowAndUploaded)
{
    struct SLayout {
        const char* szName;
        std::vector<int> aLastGlyphs; // per texture; the others hold no name
        std::vector<std::array<int, 4>> aGlyphs; // glyph, texture index, x, y
    };
    const SLayout LAYOUTS[] = {
        // 32 glyphs a row, 25 rows: everything in texture 0.
        { "GRID8", { 255 }, { { 40, 0, 64, 10 }, { 64, 0, 0, 20 }, { 255, 0, 248, 70 } } },
        // 8 a row, rows at 0, 30 ... 210.
        { "BIG30", { 63, 127, 191, 255 }, { { 63, 0, 210, 210 }, { 64, 1, 0, 0 }, { 200, 3, 0, 30 } } },
        // 2 a row; a 26th row would reach row 260 of the texture.
        { "WIDE128", { 49, 99, 149, 199, 249, 255 },
            { { 49, 0, 128, 240 }, { 50, 1, 0, 0 }, { 255, 5, 128, 20 } } },
    };
    for (const SLayout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.szName);
        CVidFont font;
        Name(font, layout.szName);
        m_rec.Clear();
        ASSERT_TRUE(font.LoadFont(FALSE));
        const CVidFont::SFontRegistrationInfo info = Info(layout.szName);
        EXPECT_TRUE(info.bLoaded);
        EXPECT_EQ(info.nGlyphs, 256);
        for (size_t i = 0; i < CVIDFONTS_MAX_FONT_TEXTURES; i++) {
            if (i < layout.aLastGlyphs.size()) {
                EXPECT_EQ(info.aTextures[i], 4808 + static_cast<LONG>(i));
                EXPECT_EQ(info.aLastGlyph[i], layout.aLastGlyphs[i]) << "texture " << i;
            } else {
                EXPECT_EQ(info.aTextures[i], -1);
            }
        }
        for (const std::array<int, 4>& g : layout.aGlyphs) {
            SCOPED_TRACE("glyph " + std::to_string(g[0]));
            EXPECT_EQ(info.aPositions[static_cast<size_t>(g[0])].x, g[2]);
            EXPECT_EQ(info.aPositions[static_cast<size_t>(g[0])].y, g[3]);
        }
        // One upload per texture, into its own name.
        const std::vector<SGLCall> aUploads = m_rec.CallsOf("glTexImage2D");
        ASSERT_EQ(aUploads.size(), layout.aLastGlyphs.size());
        const std::vector<SGLCall> aCalls = m_rec.Calls();
        double nBound = -1;
        size_t nUpload = 0;
        for (const SGLCall& call : aCalls) {
            if (call.sName == "glBindTexture") {
                nBound = call.aArgs[1];
            } else if (call.sName == "glTexImage2D") {
                EXPECT_EQ(nBound, 4808.0 + static_cast<double>(nUpload));
                EXPECT_EQ(call.aArgs[0], GL_TEXTURE_2D);
                EXPECT_EQ(call.aArgs[1], 0);
                EXPECT_EQ(call.aArgs[2], TEXTURE_FORMAT);
                EXPECT_EQ(call.aArgs[3], 256);
                EXPECT_EQ(call.aArgs[4], 256);
                EXPECT_EQ(call.aArgs[5], 0);
                EXPECT_EQ(call.aArgs[6], GL_RGBA);
                EXPECT_EQ(call.aArgs[7], GL_UNSIGNED_BYTE);
                nUpload++;
            }
        }
        EXPECT_EQ(Tessel().cVideo.m_nBoundTexture, 4808u + layout.aLastGlyphs.size() - 1);
        font.UnregisterFont();
    }
}

TEST_F(CVidFont3dTest, OneUploadIsPreparedAndItsTexelsAreTheGlyphOpacities)
{
    CVidFont font;
    Name(font, "GRID8");
    // With colours the glyph's index is its opacity (the colour comes from the vertex).
    font.SetColor(0x0000FF, 0, TRUE);
    m_rec.Clear();
    ASSERT_TRUE(font.LoadFont(FALSE));
    const std::vector<std::string> EXPECTED = { "glDeleteTextures", "glEnable", "glBindTexture",
        "glPixelStorei", "glTexParameterf", "glTexParameterf", "glTexImage2D" };
    EXPECT_EQ(m_rec.Names(), EXPECTED);
    const std::vector<SGLCall> aCalls = m_rec.Calls();
    ASSERT_EQ(aCalls.size(), EXPECTED.size());
    EXPECT_EQ(aCalls[0].aNames, std::vector<GLuint> { 4808 });
    EXPECT_EQ(aCalls[1].aArgs, std::vector<double> { GL_TEXTURE_2D });
    EXPECT_EQ(aCalls[3].aArgs, (std::vector<double> { GL_UNPACK_ALIGNMENT, 1 }));
    EXPECT_EQ(aCalls[4].aArgs, (std::vector<double> { GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST }));
    EXPECT_EQ(aCalls[5].aArgs, (std::vector<double> { GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST }));

    // Glyph 40 (code 41) at (64, 10): its border, its bit column, its ramp and a clear pixel.
    const SGLCall& upload = aCalls[6];
    ASSERT_EQ(upload.aData.size(), 256u * 256u * 4u);
    EXPECT_EQ(Texel(upload, 64, 10), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(upload, 71, 19), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(upload, 65, 11), 0x80FFFFFFu) << "bit 0 of 41 set";
    EXPECT_EQ(Texel(upload, 65, 12), 0x01FFFFFFu) << "bit 1 of 41 clear";
    EXPECT_EQ(Texel(upload, 66, 13), 0x50FFFFFFu) << "ramp of row 3";
    EXPECT_EQ(Texel(upload, 67, 11), 0u) << "transparent";
    // Glyph 0 (code 1) is 8 high on the same baseline as the rest of its row.
    EXPECT_EQ(Texel(upload, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(upload, 0, 7), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(upload, 0, 8), 0u);
}

TEST_F(CVidFont3dTest, AThirteenthFontGetsNoSlotAndDrawsGlyphByGlyph)
{
    CVidFont fonts[13];
    CWarningRecorder warnings;
    for (int i = 0; i < 12; i++) {
        Name(fonts[i], NUMBERED[i]);
        ASSERT_TRUE(fonts[i].LoadFont(FALSE)) << NUMBERED[i];
    }
    EXPECT_EQ(Info("FNT11").aTextures[0], 4808 + 8 * 11);
    EXPECT_TRUE(warnings.Messages().empty());

    Name(fonts[12], "FNT12");
    m_rec.Clear();
    EXPECT_FALSE(fonts[12].LoadFont(FALSE));
    EXPECT_EQ(warnings.Messages(), std::vector<std::string> { "Fonts loaded exceed max fonts allowable" });
    EXPECT_FALSE(Registered("FNT12"));
    EXPECT_EQ(fonts[12].m_nFontReg, 0u);
    EXPECT_TRUE(m_rec.Calls().empty());

    // Its text goes glyph by glyph: the glyph staged on its own (8 x 10 words) and drawn as one
    // block of that size.
    DWORD* pStaging = CVidMode::GetFXStagingBuffer();
    std::fill(pStaging, pStaging + 256 * 256, 0xCDCDCDCDu);
    EXPECT_EQ(Draw(fonts[12], "A", 20, 50, VID_FONT3D_SCREEN), TRUE);
    EXPECT_EQ(m_rec.Count("glBegin"), 1u);
    const std::vector<SGLCall> aUploads = m_rec.CallsOf("glTexSubImage2D");
    ASSERT_EQ(aUploads.size(), 1u);
    EXPECT_EQ(aUploads[0].aArgs[4], 8.0);
    EXPECT_EQ(aUploads[0].aArgs[5], 10.0);
    EXPECT_EQ(pStaging[8 * 10], 0xCDCDCDCDu);

    // A slot freed by another font serves it again.
    fonts[3].UnregisterFont();
    EXPECT_TRUE(fonts[12].LoadFont(FALSE));
    EXPECT_EQ(Info("FNT12").aTextures[0], 4808 + 8 * 3);
}

TEST_F(CVidFont3dTest, FontsThatDoNotFitATextureStayInsideItsMemory)
{
    struct SCase {
        const char* szName;
        std::vector<std::array<LONG, 2>> aPositions;
        std::vector<std::string> aWarnings;
        BOOL bLoads;
    };
    const SCase CASES[] = {
        // Each glyph opens a row of its own and reaches past the texture's right edge.
        { "WIDE300", { { 0, 10 }, { 0, 20 }, { 0, 30 }, { 0, 40 } }, { "Font Texture not large enough" },
            TRUE },
        // A line taller than the texture: one row, cut at the bottom.
        { "TALL300", { { 0, 0 }, { 8, 0 }, { 16, 0 } }, {}, TRUE },
        // One glyph (no line-height frame): no texture, the text goes glyph by glyph.
        { "ONEGLYPH", {}, { "Unknown font texture dimentions" }, FALSE },
    };
    for (const SCase& c : CASES) {
        SCOPED_TRACE(c.szName);
        // Slot 0 is free before each (and after the last).
        CVidFont next;
        Name(next, "GRID8");
        ASSERT_TRUE(next.LoadFont(FALSE));
        EXPECT_EQ(Info("GRID8").aTextures[0], 4808);
        next.UnregisterFont();
        CWarningRecorder warnings;
        CVidFont font;
        Name(font, c.szName);
        m_rec.Clear();
        EXPECT_EQ(font.LoadFont(FALSE), c.bLoads);
        EXPECT_EQ(warnings.Messages(), c.aWarnings);
        EXPECT_EQ(Draw(font, "\x01\x02\x03\x04", 0, 250, VID_FONT3D_SCREEN), 1);
        if (!c.bLoads) {
            // Glyph by glyph: one block per glyph.
            EXPECT_FALSE(Registered(c.szName));
            EXPECT_EQ(m_rec.Count("glBegin"), 4u);
            continue;
        }
        const CVidFont::SFontRegistrationInfo info = Info(c.szName);
        ASSERT_EQ(info.aPositions.size(), c.aPositions.size());
        for (size_t i = 0; i < c.aPositions.size(); i++) {
            EXPECT_EQ(info.aPositions[i].x, c.aPositions[i][0]) << "glyph " << i;
            EXPECT_EQ(info.aPositions[i].y, c.aPositions[i][1]) << "glyph " << i;
        }
        EXPECT_EQ(m_rec.Count("glTexImage2D"), 1u);
        font.UnregisterFont();
    }
    CVidFont last;
    Name(last, "GRID8");
    ASSERT_TRUE(last.LoadFont(FALSE));
    EXPECT_EQ(Info("GRID8").aTextures[0], 4808);
}

// ---- textured strings -----------------------------------------------------------------------------

TEST_F(CVidFont3dTest, TextIsOneQuadPerGlyphCutToTheClip)
{
    CVidFont font;
    Name(font, "GRID8");
    ASSERT_TRUE(font.LoadFont(FALSE));
    // 'A' is glyph 64 at (0, 20), 'B' glyph 65 at (8, 20); base 8, line 10.
    struct SCase {
        const char* szCase;
        std::string sText;
        int x;
        RECT rClip;
        std::vector<Quad> aQuads;
    };
    const SCase CASES[] = {
        { "left edge cuts A", "AB", 95, { 100, 0, 640, 480 },
            { Strip(5, 20, 8, 30, 100, 42, 103, 52), Strip(8, 20, 16, 30, 103, 42, 111, 52) } },
        { "right edge cuts B", "AB", 95, { 100, 0, 107, 480 },
            { Strip(5, 20, 8, 30, 100, 42, 103, 52), Strip(8, 20, 12, 30, 103, 42, 107, 52) } },
        { "top and bottom cut", "A", 10, { 0, 45, 640, 50 }, { Strip(0, 23, 8, 28, 10, 45, 18, 50) } },
        { "glyphs wholly left are skipped, drawing stops at the right", "ABABA", 83, { 100, 0, 110, 480 },
            { Strip(1, 20, 8, 30, 100, 42, 107, 52), Strip(8, 20, 11, 30, 107, 42, 110, 52) } },
        { "above the clip", "A", 10, { 0, 53, 640, 480 }, {} },
        { "below the clip", "A", 10, { 0, 0, 640, 41 }, {} },
    };
    for (const SCase& c : CASES) {
        SCOPED_TRACE(c.szCase);
        m_rec.Clear();
        EXPECT_EQ(Draw(font, c.sText, c.x, 50, c.rClip), 1);
        const std::vector<SQuad> aQuads = Quads(m_rec.Calls());
        ASSERT_EQ(aQuads.size(), c.aQuads.size());
        for (size_t i = 0; i < aQuads.size(); i++) {
            ExpectQuad(aQuads[i].aVertices, c.aQuads[i]);
            EXPECT_EQ(aQuads[i].nTexture, 4808);
        }
        EXPECT_EQ(m_rec.Count("glBindTexture"), c.aQuads.empty() ? 0u : 1u) << "one bind for the string";
        EXPECT_EQ(m_rec.Count("glTexImage2D"), 0u) << "loaded once";
    }
}

TEST_F(CVidFont3dTest, ATextureIsBoundOnlyWhenTheNextGlyphLiesInAnother)
{
    CVidFont font;
    Name(font, "BIG30");
    ASSERT_TRUE(font.LoadFont(FALSE));
    // Codes 1, 2 (texture 0), 'A' = glyph 64 (texture 1), 'B' (texture 1), 2 (texture 0).
    m_rec.Clear();
    EXPECT_EQ(Draw(font,
                  "\x01\x02"
                  "AB\x02",
                  0, 100, VID_FONT3D_SCREEN),
        1);
    std::vector<double> aBound;
    for (const SGLCall& call : m_rec.CallsOf("glBindTexture")) {
        aBound.push_back(call.aArgs[1]);
    }
    EXPECT_EQ(aBound, (std::vector<double> { 4808, 4809, 4808 }));
    const std::vector<SQuad> aQuads = Quads(m_rec.Calls());
    ASSERT_EQ(aQuads.size(), 5u);
    ExpectQuad(aQuads[2].aVertices, Strip(0, 0, 30, 30, 60, 76, 90, 106));
    EXPECT_EQ(Tessel().cVideo.m_nBoundTexture, 4808u);
}

TEST_F(CVidFont3dTest, BadCharactersWarnAndTakeNoSpace)
{
    CVidFont grid, hundred;
    Name(grid, "GRID8");
    Name(hundred, "GRID100");
    ASSERT_TRUE(grid.LoadFont(FALSE));
    ASSERT_TRUE(hundred.LoadFont(FALSE));
    EXPECT_EQ(Info("GRID100").nGlyphs, 100);
    CWarningRecorder warnings;

    // A byte 0 in the middle: B follows A directly.
    m_rec.Clear();
    EXPECT_EQ(Draw(grid, std::string("A\0B", 3), 20, 50, VID_FONT3D_SCREEN), 1);
    std::vector<SQuad> aQuads = Quads(m_rec.Calls());
    ASSERT_EQ(aQuads.size(), 2u);
    ExpectQuad(aQuads[1].aVertices, Strip(8, 20, 16, 30, 28, 42, 36, 52));
    ASSERT_EQ(warnings.Warnings().size(), 1u);
    // The text ends the message at its byte 0.
    EXPECT_EQ(warnings.Warnings()[0].sMessage, "The String A");

    // A code past the glyph count at the start of a text left of the clip (the skip by width
    // never reads its width), and one inside the text.
    warnings.Clear();
    m_rec.Clear();
    EXPECT_EQ(Draw(hundred, "\xFF\x41\x65\x41", 0, 50, { 5, 0, 640, 480 }), 1);
    EXPECT_EQ(warnings.Messages(),
        (std::vector<std::string> { "The String \xFF\x41\x65\x41 has a bad character at position 0",
            "The String \xFF\x41\x65\x41 has a bad character at position 2" }));
    aQuads = Quads(m_rec.Calls());
    ASSERT_EQ(aQuads.size(), 2u);
    ExpectQuad(aQuads[0].aVertices, Strip(5, 20, 8, 30, 5, 42, 8, 52));
    ExpectQuad(aQuads[1].aVertices, Strip(0, 20, 8, 30, 8, 42, 16, 52));
}

TEST_F(CVidFont3dTest, TheColourComesFromTheFontTheCorrectionsAndTheTint)
{
    const float C41 = 41.0f / 255.0f;
    const float C127 = 127.0f / 255.0f;
    struct SCase {
        const char* szCase;
        BOOL bColours;
        BYTE nBrightness;
        DWORD dwFlags;
        GLenum nEnv;
        std::vector<double> aColour; // empty: no glColor4f
    };
    const SCase CASES[] = {
        { "no colours", FALSE, 0, 0, GL_REPLACE, {} },
        { "red text", TRUE, 0, 0, GL_MODULATE, { 1, 0, 0, 1 } },
        { "red text, brightness 40", TRUE, 40, 0, GL_MODULATE, { 1, F(C41), F(C41), 1 } },
        { "red text, tint 808080", TRUE, 0, CVIDPALETTE_TINT, GL_MODULATE, { F(C127), 0, 0, 1 } },
        { "no colours, tint 808080", FALSE, 0, CVIDPALETTE_TINT, GL_MODULATE,
            { F(C127), F(C127), F(C127), 1 } },
    };
    for (const SCase& c : CASES) {
        SCOPED_TRACE(c.szCase);
        CVidFont font;
        Name(font, "GRID8");
        if (c.bColours) {
            font.SetColor(0x0000FF, 0, TRUE);
        }
        font.SetTintColor(0x808080);
        ASSERT_TRUE(font.LoadFont(FALSE));
        Mode().m_nBrightnessCorrection = c.nBrightness;
        m_rec.Clear();
        EXPECT_EQ(Draw(font, "A", 10, 50, VID_FONT3D_SCREEN, c.dwFlags), 1);
        Mode().m_nBrightnessCorrection = 0;
        std::vector<std::string> aExpected = { "glEnable", "glPixelStorei", "glTexEnvf" };
        if (!c.aColour.empty()) {
            aExpected.push_back("glColor4f");
        }
        for (const char* sz : { "glEnable", "glBlendFunc", "glBindTexture", "glBegin", "glTexCoord2f",
                 "glVertex3f", "glTexCoord2f", "glVertex3f", "glTexCoord2f", "glVertex3f", "glTexCoord2f",
                 "glVertex3f", "glEnd", "glDisable" }) {
            aExpected.push_back(sz);
        }
        EXPECT_EQ(m_rec.Names(), aExpected);
        const std::vector<SGLCall> aCalls = m_rec.Calls();
        ASSERT_EQ(aCalls.size(), aExpected.size());
        EXPECT_EQ(aCalls[0].aArgs, std::vector<double> { GL_TEXTURE_2D });
        EXPECT_EQ(aCalls[1].aArgs, (std::vector<double> { GL_UNPACK_ALIGNMENT, 1 }));
        EXPECT_EQ(aCalls[2].aArgs, (std::vector<double> { GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, F(c.nEnv) }));
        const size_t n = c.aColour.empty() ? 3 : 4;
        if (!c.aColour.empty()) {
            EXPECT_EQ(aCalls[3].aArgs, c.aColour);
        }
        EXPECT_EQ(aCalls[n].aArgs, std::vector<double> { GL_BLEND });
        EXPECT_EQ(aCalls[n + 1].aArgs, (std::vector<double> { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }));
        EXPECT_EQ(aCalls.back().aArgs, std::vector<double> { GL_BLEND });
        font.UnregisterFont();
    }
}

TEST_F(CVidFont3dTest, SetColorWithoutBuildingOnlyMarksThePaletteSet)
{
    CVidFont font;
    Name(font, "GRID8");
    font.SetColor(0x123456, 0x654321, FALSE);
    EXPECT_TRUE(font.m_bPaletteSet);
    EXPECT_EQ(font.m_rgbForeground, 0x123456u);
    EXPECT_EQ(font.m_rgbBackground, 0x654321u);
    EXPECT_EQ(font.m_rgbPaletteForeground, 0u) << "no gradient built";
    EXPECT_EQ(font.m_rgbPaletteBackground, 0u);
    EXPECT_LE(font.m_cPalette.m_nEntries, 0);
    // Building now makes the gradient.
    font.SetColor(0x0000FF, 0, TRUE);
    EXPECT_EQ(font.m_rgbPaletteForeground, 0x0000FFu);
    EXPECT_EQ(font.m_palette[255].rgbRed, 252);
}

// ---- glyph by glyph -----------------------------------------------------------------------------

TEST_F(CVidFont3dTest, GlyphByGlyphStagesEachVisibleGlyphAlone)
{
    struct SCase {
        const char* szCase;
        const char* szName;
        BOOL bDoubleSize;
        BOOL bRegistered;
        BOOL bWholeRows;
        BOOL bDBCS;
        RECT rClip;
        int nCleared; // words cleared; -1 none
    };
    const SCase CASES[] = {
        { "not registered", "GRID8", FALSE, FALSE, FALSE, FALSE, VID_FONT3D_SCREEN, 8 * 10 },
        // A double-size font's glyphs measure twice their size.
        { "double size, registered", "GRID8", TRUE, TRUE, FALSE, FALSE, VID_FONT3D_SCREEN, 16 * 20 },
        { "double-byte mode", "GRID8", FALSE, FALSE, FALSE, TRUE, VID_FONT3D_SCREEN, 8 * 10 },
        { "Backwards Compatible 3d", "BIG30", FALSE, FALSE, TRUE, FALSE, VID_FONT3D_SCREEN, 256 * 30 },
        { "outside the clip", "BIG30", FALSE, FALSE, FALSE, FALSE, { 200, 0, 640, 480 }, -1 },
    };
    DWORD* pStaging = CVidMode::GetFXStagingBuffer();
    for (const SCase& c : CASES) {
        SCOPED_TRACE(c.szCase);
        CVidFont font;
        Name(font, c.szName, c.bDoubleSize);
        if (c.bRegistered) {
            ASSERT_TRUE(font.LoadFont(FALSE));
        }
        Tessel().cVideo.m_bBackwardsCompatible3d = c.bWholeRows;
        Tessel().m_bDBCSEnabled = c.bDBCS;
        std::fill(pStaging, pStaging + 256 * 256, 0xCDCDCDCDu);
        m_rec.Clear();
        const DWORD nHeld = font.m_nFontReg;
        EXPECT_EQ(Draw(font, "A", 20, 50, c.rClip), TRUE);
        EXPECT_EQ(font.m_nFontReg, nHeld) << "drawing leaves the registration held as it was";
        Tessel().cVideo.m_bBackwardsCompatible3d = FALSE;
        Tessel().m_bDBCSEnabled = FALSE;
        // The glyph is one block of its own: one quad, uploaded whole with "Backwards
        // Compatible 3d"; nothing outside the clip. The staging buffer past the glyph's words is
        // untouched.
        const bool bDrawn = c.nCleared > 0;
        EXPECT_EQ(m_rec.Count("glBegin"), bDrawn ? 1u : 0u);
        // (The texture cache gives a glyph drawn otherwise fresh storage without texels.)
        size_t nWhole = 0;
        for (const SGLCall& call : m_rec.CallsOf("glTexImage2D")) {
            nWhole += call.aArgs[8] != 0;
        }
        EXPECT_EQ(nWhole, bDrawn && c.bWholeRows ? 1u : 0u);
        EXPECT_EQ(pStaging[c.nCleared < 0 ? 0 : c.nCleared], 0xCDCDCDCDu);
        font.UnregisterFont();
    }
}

// ---- threads --------------------------------------------------------------------------------------

TEST_F(CVidFont3dTest, AFontLoadedOnAnotherThreadIsUploadedByItsFirstDrawingOnTheMainThread)
{
    CVidFont font;
    Name(font, "GRID8");
    BOOL bLoaded = FALSE;
    int nOffThread = -1;
    std::thread worker([&]() {
        bLoaded = font.LoadFont(FALSE);
        // Drawing is the main thread's: elsewhere it draws nothing.
        nOffThread = Draw(font, "A", 0, 50, VID_FONT3D_SCREEN);
    });
    worker.join();
    EXPECT_TRUE(bLoaded);
    EXPECT_EQ(nOffThread, 0);
    EXPECT_TRUE(m_rec.Calls().empty()) << "no OpenGL call off the main thread";
    CVidFont::SFontRegistrationInfo info = Info("GRID8");
    EXPECT_TRUE(info.bLoaded);
    EXPECT_TRUE(info.bUploadPending);
    EXPECT_EQ(info.aPositions[40].x, 64);
    EXPECT_EQ(info.aPositions[40].y, 10);

    EXPECT_EQ(Draw(font, "AB", 0, 50, VID_FONT3D_SCREEN), 1);
    const std::vector<std::string> aNames = m_rec.Names();
    const auto itUpload = std::find(aNames.begin(), aNames.end(), "glTexImage2D");
    const auto itQuad = std::find(aNames.begin(), aNames.end(), "glBegin");
    ASSERT_NE(itUpload, aNames.end());
    ASSERT_NE(itQuad, aNames.end());
    EXPECT_LT(itUpload - aNames.begin(), itQuad - aNames.begin()) << "the upload comes before the first quad";
    EXPECT_EQ(m_rec.Count("glTexImage2D"), 1u);
    EXPECT_EQ(m_rec.CallsOf("glTexImage2D")[0].aArgs[2], TEXTURE_FORMAT);
    EXPECT_FALSE(Info("GRID8").bUploadPending);
    for (const SGLCall& call : m_rec.Calls()) {
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.sName;
    }
    m_rec.Clear();
    EXPECT_EQ(Draw(font, "AB", 0, 50, VID_FONT3D_SCREEN), 1);
    EXPECT_EQ(m_rec.Count("glTexImage2D"), 0u) << "uploaded once";
}

// A name queued by the registration that held a slot before is deleted before the slot's new
// texels are uploaded, never after.
TEST_F(CVidFont3dTest, ANameQueuedByTheSlotsFormerFontNeverDeletesTheNewTexels)
{
    CVidFont a, b;
    Name(a, "GRID8");
    Name(b, "BIG30");
    ASSERT_TRUE(a.LoadFont(FALSE));
    a.UnregisterFont();
    m_rec.Clear();
    ASSERT_TRUE(b.LoadFont(FALSE));
    EXPECT_EQ(Info("BIG30").aTextures[0], 4808);
    const std::vector<SGLCall> aCalls = m_rec.Calls();
    ASSERT_FALSE(aCalls.empty());
    EXPECT_EQ(aCalls[0].sName, "glDeleteTextures");
    EXPECT_EQ(aCalls[0].aNames, std::vector<GLuint> { 4808 });
    EXPECT_TRUE(DeletedByQueue().empty());
}

// The thread checker's case: a second thread registers, loads and unregisters fonts and queues
// texture deletions while the main thread draws text, empties the deletion queue and generates
// names. Every OpenGL call is the main thread's.
TEST_F(CVidFont3dTest, ThreadedRegistrationsWhileTheMainThreadDraws)
{
    CVidFont drawn;
    Name(drawn, "GRID8");
    ASSERT_TRUE(drawn.LoadFont(FALSE));
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> nStage { 0 };
    const int ROUNDS = 40;
    std::thread worker([&]() {
        CVidFont fonts[3];
        for (int r = 0; r < ROUNDS; r++) {
            CVidFont& font = fonts[r % 3];
            Name(font, NUMBERED[r % 13]);
            font.LoadFont(FALSE);
            CVidFont other;
            Name(other, NUMBERED[r % 13]);
            other.RegisterFont();
            other.UnregisterFont();
            font.UnregisterFont();
            Mode().QueueTextureDeletion(static_cast<DWORD>(5000 + r));
            // Progress for the main thread's loop, which runs until the last round is done.
            nStage.store(r + 1, std::memory_order_release);
        }
        CVidFont last;
        Name(last, "FNT00");
        last.LoadFont(FALSE);
        last.UnregisterFont();
    });
    int nDraws = 0;
    while (nStage.load(std::memory_order_acquire) < ROUNDS) {
        EXPECT_EQ(Draw(drawn, "AB", 10, 50, VID_FONT3D_SCREEN), 1);
        CVidFont passer;
        Name(passer, NUMBERED[nDraws % 13]);
        Draw(passer, "A", 10, 80, VID_FONT3D_SCREEN);
        Mode().DeleteQueuedTextures();
        Mode().GenTexture();
        nDraws++;
    }
    worker.join();
    Mode().DeleteQueuedTextures();
    EXPECT_GT(nDraws, 0);
    const std::vector<SGLCall> aCalls = m_rec.Calls();
    EXPECT_FALSE(aCalls.empty());
    size_t nOther = 0;
    for (const SGLCall& call : aCalls) {
        nOther += (call.thread != main) ? 1 : 0;
    }
    EXPECT_EQ(nOther, 0u) << "OpenGL calls made off the main thread";
    EXPECT_EQ(CVidFont::GetNumFontRegistrations(), 1);
}

} // namespace
