// CVisibilityMap's fog drawing: the 2D pieces compared with the naive reference at every test
// format, and the OpenGL shaded shapes on the recording OpenGL table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CSpriteFixture.h"
#include "CVisibilityMap.h"
#include "FogReference.h"
#include "RecordingGL.h"

namespace {

constexpr INT TILE_SURFACE = CVIDOMN_SURFACE_FX; // 256 x 256; the fog lands in its top-left tile

BamBuilder FogBam()
{
    BamBuilder bam;
    std::vector<WORD> frames;
    for (const std::vector<BYTE>& pixels : FogReference::TestFrames()) {
        BamFrameSpec frame;
        frame.nWidth = 32;
        frame.nHeight = 32;
        frame.aPixels = pixels;
        frame.eStore = BamFrameSpec::PLAIN;
        frames.push_back(bam.AddFrame(frame));
    }
    bam.AddSequence(frames);
    return bam;
}

class CVisibilityMapFogTest : public CSpriteFixture {
protected:
    void BeforeStart() override { ServeBam("FOGOWAR", FogBam()); }

    // Draws the codes with the engine and with the reference over the same noise; the two
    // whole surfaces must agree.
    void ExpectSameAsReference(const BYTE codes[4], const char* szTrace)
    {
        SCOPED_TRACE(szTrace);
        FillPattern(TILE_SURFACE, PATTERN_NOISE, codes[0] * 7u + codes[1] + 1u);
        std::vector<BYTE> expected = Surface(TILE_SURFACE);
        const DWORD dwFog = Mode().ConvertToSurfaceRGB(Mode().ApplyBrightnessContrast(RGB(3, 1, 3)));
        m_reference->Render(expected, SurfaceWidth(TILE_SURFACE), codes, dwFog);
        CVisibilityMap::RenderFogTile(&Mode(), Mode().pSurfaces[TILE_SURFACE], codes);
        const std::vector<BYTE>& actual = Surface(TILE_SURFACE);
        ASSERT_EQ(actual.size(), expected.size());
        size_t nFirst = actual.size();
        for (size_t i = 0; i < actual.size(); i++) {
            if (actual[i] != expected[i]) {
                nFirst = i;
                break;
            }
        }
        const size_t nPixel = nFirst / static_cast<size_t>(BytesPerPixel());
        EXPECT_EQ(nFirst, actual.size()) << "first difference at (" << nPixel % SurfaceWidth(TILE_SURFACE) << ", "
                                         << nPixel / SurfaceWidth(TILE_SURFACE) << "): engine "
                                         << static_cast<int>(actual[nFirst]) << ", reference "
                                         << static_cast<int>(expected[nFirst]);
    }

    void ActivateWithFog(EVidFormat eFormat)
    {
        Activate(eFormat);
        Mode().LoadVisibilityCells("FOGOWAR");
        m_reference = std::make_unique<FogReference>(FogReference::TestFrames(), FogBam().GetPalette(), eFormat);
    }

    std::unique_ptr<FogReference> m_reference;
};

TEST_F(CVisibilityMapFogTest, PiecesByCode)
{
    using Pieces = std::vector<std::string>;
    auto pieces = [](BYTE code) {
        Pieces out;
        for (const char* sz : FogReference::Pieces(code)) {
            out.emplace_back(sz);
        }
        return out;
    };
    EXPECT_EQ(pieces(0xFF), (Pieces { "fill" }));
    EXPECT_EQ(pieces(0xF0), (Pieces { "frame 3" }));
    EXPECT_EQ(pieces(0xF3), (Pieces { "frame 3", "frame 1" }));
    for (BYTE code : { 0x10, 0x50, 0xA0, 0x05 }) {
        EXPECT_TRUE(pieces(code).empty()) << static_cast<int>(code);
    }
    EXPECT_EQ(pieces(0x77), (Pieces { "frame 2 ud" }));
    EXPECT_EQ(pieces(0xB9), (Pieces { "frame 6", "frame 0" }));
    EXPECT_EQ(pieces(0xC0), (Pieces { "frame 5 both" }));
    EXPECT_EQ(pieces(0xE6), (Pieces { "frame 6 both", "frame 0 both" }));
}

TEST_F(CVisibilityMapFogTest, EngineDrawsAsTheReferenceAtEveryFormat)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        ActivateWithFog(eFormat);
        // The named cases in the first quarter, the others clear.
        for (BYTE code : { 0xFF, 0xF0, 0xF3, 0x10, 0x50, 0xA0, 0x05, 0x77, 0xB9, 0xC0, 0xE6 }) {
            for (INT q = 0; q < 4; q++) {
                BYTE codes[4] = { 0, 0, 0, 0 };
                codes[q] = code;
                ExpectSameAsReference(codes, (std::to_string(code) + " in quarter " + std::to_string(q)).c_str());
            }
        }
        // Every code in every quarter, four codes a tile.
        for (INT code = 0; code < 256; code++) {
            const BYTE codes[4] = { static_cast<BYTE>(code), static_cast<BYTE>((code + 85) & 0xFF),
                static_cast<BYTE>((code + 170) & 0xFF), static_cast<BYTE>((code * 7 + 3) & 0xFF) };
            ExpectSameAsReference(codes, std::to_string(code).c_str());
            if (HasFailure()) {
                break;
            }
        }
        Deactivate();
    }
}

TEST_F(CVisibilityMapFogTest, FillTakesTheBrightnessCorrection)
{
    ActivateWithFog(EVidFormat::BPP32);
    Mode().m_nBrightnessCorrection = 30;
    const BYTE codes[4] = { 0xFF, 0xFF, 0xFF, 0xFF };
    ExpectSameAsReference(codes, "brightened");
    EXPECT_NE(Mode().ApplyBrightnessContrast(RGB(3, 1, 3)), static_cast<COLORREF>(RGB(3, 1, 3)));
    Mode().m_nBrightnessCorrection = 0;
    Deactivate();
}

// ---- OpenGL ----------------------------------------------------------------------------------------

struct SExpectVertex {
    float x, y, alpha;
};

// One shaded shape as the recording table saw it: its mode and, per vertex, the colour set just
// before it and its position.
struct SShadedShape {
    double mode = -1;
    std::vector<std::vector<double>> colours;
    std::vector<std::vector<double>> positions;
};

std::vector<SShadedShape> ShadedShapes(RecordingGL& rec)
{
    std::vector<SShadedShape> shapes;
    bool bInside = false;
    for (const SGLCall& c : rec.TakeCalls()) {
        if (c.sName == "glBegin") {
            shapes.emplace_back();
            shapes.back().mode = c.aArgs[0];
            bInside = true;
        } else if (c.sName == "glEnd") {
            bInside = false;
        } else if (bInside && c.sName == "glColor4f") {
            shapes.back().colours.push_back(c.aArgs);
        } else if (bInside && c.sName == "glVertex3f") {
            shapes.back().positions.push_back(c.aArgs);
        }
    }
    return shapes;
}

void ExpectCall(const SShadedShape& shape, BOOL bFan, const std::vector<SExpectVertex>& vertices)
{
    EXPECT_EQ(shape.mode, bFan ? GL_TRIANGLE_FAN : GL_QUADS);
    ASSERT_EQ(shape.positions.size(), vertices.size());
    ASSERT_EQ(shape.colours.size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); i++) {
        SCOPED_TRACE(i);
        // Each vertex inside its pixel, exactly as sent.
        const std::vector<double> position = { vertices[i].x + 0.2f, vertices[i].y + 0.2f, 0.0 };
        EXPECT_EQ(shape.positions[i], position);
        const std::vector<double> colour = { 3.0f / 255.0f, 1.0f / 255.0f, 3.0f / 255.0f, vertices[i].alpha };
        EXPECT_EQ(shape.colours[i], colour);
    }
}

TEST(CVisibilityMapFog3dTest, PolygonsPerQuarter)
{
    CVidMode mode; // no corrections, no fading
    RecordingGL rec;

    // 0xF0 in the first quarter: a half-alpha quad, then a clear quad; the clear quarters draw two
    // clear quads each.
    const BYTE f0[4] = { 0xF0, 0x00, 0x00, 0x00 };
    CVisibilityMap::RenderFogTile3d(&mode, 100, 200, f0);
    std::vector<SShadedShape> calls = ShadedShapes(rec);
    ASSERT_EQ(calls.size(), 5u); // n == e == 0 skips the not-seen layer of the other quarters
    ExpectCall(calls[0], FALSE, { { 100, 200, 0.5f }, { 100, 232, 0.5f }, { 132, 232, 0.5f }, { 132, 200, 0.5f } });
    ExpectCall(calls[1], FALSE, { { 100, 200, 0 }, { 100, 232, 0 }, { 132, 232, 0 }, { 132, 200, 0 } });
    ExpectCall(calls[2], FALSE, { { 132, 200, 0 }, { 132, 232, 0 }, { 164, 232, 0 }, { 164, 200, 0 } });

    // 0x10: a fan whose top-left corner is half, centre and the rest clear; then a clear quad.
    const BYTE c10[4] = { 0x10, 0x00, 0x00, 0x00 };
    CVisibilityMap::RenderFogTile3d(&mode, 0, 0, c10);
    calls = ShadedShapes(rec);
    ASSERT_GE(calls.size(), 2u);
    ExpectCall(calls[0], TRUE,
        { { 16, 16, 0 }, { 0, 0, 0.5f }, { 0, 32, 0 }, { 32, 32, 0 }, { 32, 0, 0 }, { 0, 0, 0.5f } });
    ExpectCall(calls[1], FALSE, { { 0, 0, 0 }, { 0, 32, 0 }, { 32, 32, 0 }, { 32, 0, 0 } });

    // 0x07 in the last quarter: a clear quad (not-seen mask 0), then a fan with an opaque centre.
    const BYTE c07[4] = { 0x00, 0x00, 0x00, 0x07 };
    CVisibilityMap::RenderFogTile3d(&mode, 0, 0, c07);
    calls = ShadedShapes(rec);
    ASSERT_EQ(calls.size(), 5u);
    ExpectCall(calls[3], FALSE, { { 32, 32, 0 }, { 32, 64, 0 }, { 64, 64, 0 }, { 64, 32, 0 } });
    ExpectCall(calls[4], TRUE,
        { { 48, 48, 1 }, { 32, 32, 1 }, { 32, 64, 1 }, { 64, 64, 1 }, { 64, 32, 0 }, { 32, 32, 1 } });

    // A wholly fogged tile: per quarter a clear quad, then an opaque one.
    const BYTE c0f[4] = { 0x0F, 0x0F, 0x0F, 0x0F };
    CVisibilityMap::RenderFogTile3d(&mode, 0, 0, c0f);
    calls = ShadedShapes(rec);
    ASSERT_EQ(calls.size(), 8u);
    for (size_t q = 0; q < 4; q++) {
        const float l = (q % 2) * 32.0f;
        const float t = (q / 2) * 32.0f;
        ExpectCall(calls[2 * q], FALSE, { { l, t, 0 }, { l, t + 32, 0 }, { l + 32, t + 32, 0 }, { l + 32, t, 0 } });
        ExpectCall(calls[2 * q + 1], FALSE, { { l, t, 1 }, { l, t + 32, 1 }, { l + 32, t + 32, 1 }, { l + 32, t, 1 } });
    }
}

} // namespace
