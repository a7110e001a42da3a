// Tests of the polygon's OpenGL forms: FillPoly3d on the recording OpenGL table, and the 32-bit
// dither and blend fillers on the OpenGL staging buffer (alpha halved, colour with alpha 0x4F).
#include "CVidPoly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRecordingGLModeFixture.h"
#include "CWarningRecorder.h"

namespace {

class CVidPoly3dTest : public CRecordingGLModeFixture { };

struct SVertex {
    double x;
    double y;
    bool operator==(const SVertex& o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const SVertex& v)
{
    return os << "(" << v.x << ", " << v.y << ")";
}

// The vertex sent for pixel (x, y): the float sum the code forms.
SVertex At(int x, int y)
{
    return SVertex { static_cast<float>(x) + 0.2f, static_cast<float>(y) + 0.2f };
}

std::vector<SVertex> Vertices(const RecordingGL& gl)
{
    std::vector<SVertex> a;
    for (const SGLCall& call : gl.CallsOf("glVertex3f")) {
        EXPECT_EQ(call.aArgs.at(2), 0.0);
        a.push_back(SVertex { call.aArgs.at(0), call.aArgs.at(1) });
    }
    return a;
}

TEST_F(CVidPoly3dTest, FillPoly3d)
{
    struct SCase {
        const char* szName;
        std::vector<CVIDPOLY_VERTEX> vertices;
        CRect rClip;
        DWORD dwFlags;
        std::vector<SVertex> expected;
    };
    const SCase cases[] = {
        // The closing edge is not sent: OpenGL closes the polygon itself.
        { "square", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, CRect(0, 0, 100, 100), CVIDPOLY_STIPPLE3D,
            { At(0, 0), At(10, 0), At(10, 0), At(10, 10), At(10, 10), At(0, 10) } },
        { "square without stipple", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, CRect(0, 0, 100, 100),
            CVIDPOLY_SOLID, { At(0, 0), At(10, 0), At(10, 0), At(10, 10), At(10, 10), At(0, 10) } },
        // Edges are cut at the clip's right edge (inclusive); an edge wholly outside sends nothing.
        { "clipped", { { 0, 0 }, { 200, 0 }, { 300, 50 }, { 0, 50 } }, CRect(0, 0, 100, 100), 0,
            { At(0, 0), At(100, 0), At(100, 50), At(0, 50) } },
        { "cut diagonal", { { 0, 0 }, { 200, 0 }, { 0, 50 } }, CRect(0, 0, 100, 100), CVIDPOLY_STIPPLE3D,
            { At(0, 0), At(100, 0), At(100, 25), At(0, 50) } },
    };
    const DWORD dwColor = 0x80FF4020; // red 0x20, green 0x40, blue 0xFF, alpha 0x80
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        GL().Clear();
        std::vector<CVIDPOLY_VERTEX> vertices = c.vertices;
        CVidPoly poly;
        poly.SetPoly(vertices.data(), static_cast<SHORT>(vertices.size()));
        EXPECT_TRUE(poly.FillPoly3d(c.rClip, dwColor, c.dwFlags));

        const bool bStipple = (c.dwFlags & CVIDPOLY_STIPPLE3D) != 0;
        std::vector<std::string> expectedNames = { "glColor4f" };
        if (bStipple) {
            expectedNames.insert(expectedNames.end(), { "glPolygonStipple", "glEnable" });
        }
        expectedNames.insert(expectedNames.end(), { "glDisable", "glDisable", "glBegin" });
        expectedNames.insert(expectedNames.end(), c.expected.size(), "glVertex3f");
        expectedNames.push_back("glEnd");
        if (bStipple) {
            expectedNames.push_back("glDisable");
        }
        EXPECT_EQ(GL().Names(), expectedNames);
        EXPECT_EQ(Vertices(GL()), c.expected);

        const std::vector<SGLCall> calls = GL().Calls();
        ASSERT_EQ(calls.size(), expectedNames.size());
        EXPECT_EQ(calls[0].aArgs,
            (std::vector<double> { 0x20 / 255.0f, 0x40 / 255.0f, 0xFF / 255.0f, 0x80 / 255.0f }));
        size_t n = 1;
        if (bStipple) {
            // A one-pixel checkerboard: rows of 32 bits alternate, and no two set bits touch.
            const std::vector<BYTE>& mask = calls[1].aData;
            ASSERT_EQ(mask.size(), 128u);
            for (size_t i = 0; i < mask.size(); i++) {
                ASSERT_TRUE(mask[i] == 0xAA || mask[i] == 0x55) << i;
                if (i >= 4) {
                    ASSERT_EQ(mask[i], static_cast<BYTE>(~mask[i - 4])) << i;
                }
                if (i % 4 != 0) {
                    ASSERT_EQ(mask[i], mask[i - 1]) << i;
                }
            }
            EXPECT_EQ(calls[2].aArgs, (std::vector<double> { GL_POLYGON_STIPPLE }));
            n = 3;
        }
        EXPECT_EQ(calls[n].aArgs, (std::vector<double> { GL_BLEND }));
        EXPECT_EQ(calls[n + 1].aArgs, (std::vector<double> { GL_TEXTURE_2D }));
        EXPECT_EQ(calls[n + 2].aArgs, (std::vector<double> { GL_POLYGON }));
        if (bStipple) {
            EXPECT_EQ(calls.back().aArgs, (std::vector<double> { GL_POLYGON_STIPPLE }));
        }
    }
}

TEST_F(CVidPoly3dTest, FillPoly3dNeedsThreeVertices)
{
    CVIDPOLY_VERTEX vertices[] = { { 0, 0 }, { 10, 10 } };
    CWarningRecorder warnings;
    CVidPoly poly;
    poly.SetPoly(vertices, static_cast<SHORT>(2));
    EXPECT_FALSE(poly.FillPoly3d(CRect(0, 0, 100, 100), 0xFFFFFFFF, CVIDPOLY_STIPPLE3D));
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>({ "Invalide polygon" }));
    CVidPoly none;
    EXPECT_FALSE(none.FillPoly3d(CRect(0, 0, 100, 100), 0xFFFFFFFF, 0));
    EXPECT_TRUE(GL().Calls().empty());
}

// ---- the 32-bit fillers on the staging buffer -------------------------------------------------------

const DWORD COLOUR = 0x00123456;

// A row of 12 texels: texel i has the colour COLOUR + i and the alpha alphas[i].
std::vector<DWORD> Row(const std::vector<DWORD>& alphas)
{
    std::vector<DWORD> row(12);
    for (size_t i = 0; i < row.size(); i++) {
        row[i] = (COLOUR + static_cast<DWORD>(i)) | (alphas.at(i) << 24);
    }
    return row;
}

BYTE* VidPoly3dBytes(std::vector<DWORD>& row)
{
    return reinterpret_cast<BYTE*>(row.data());
}

TEST_F(CVidPoly3dTest, DitherFillersHalveTheAlpha)
{
    const CRect rClip(0, 0, 12, 1); // mirrored column of x: 11 - x
    struct SCase {
        const char* szName;
        CVIDPOLY_SPAN pfnSpan;
        std::vector<DWORD> alphas;
        std::vector<DWORD> expectedAlphas;
    };
    const SCase cases[] = {
        { "span 3..6", &CVidPoly::FillSpanDither32, { 9, 9, 9, 0xFF, 0x80, 0x01, 0x00, 9, 9, 9, 9, 9 },
            { 9, 9, 9, 0x7F, 0x40, 0x00, 0x00, 9, 9, 9, 9, 9 } },
        { "mirrored span 3..6 lands on 8..5", &CVidPoly::FillSpanDitherMirrored32,
            { 9, 9, 9, 9, 9, 0x00, 0x01, 0x80, 0xFF, 9, 9, 9 },
            { 9, 9, 9, 9, 9, 0x00, 0x00, 0x40, 0x7F, 9, 9, 9 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        std::vector<DWORD> row = Row(c.alphas);
        // The colour argument has no effect; so has the pattern origin (no checkerboard).
        c.pfnSpan(VidPoly3dBytes(row), 3, 6, 0xFFFFFFFF, rClip, CPoint(1, 0));
        EXPECT_EQ(row, Row(c.expectedAlphas));
        // An empty span touches nothing.
        std::vector<DWORD> untouched = Row(c.alphas);
        c.pfnSpan(VidPoly3dBytes(untouched), 6, 5, 0, rClip, CPoint(0, 0));
        EXPECT_EQ(untouched, Row(c.alphas));
    }
}

TEST_F(CVidPoly3dTest, BlendFillersWriteTheColourAtAlpha4F)
{
    const CRect rClip(0, 0, 12, 1);
    struct SCase {
        const char* szName;
        CVIDPOLY_SPAN pfnSpan;
        LONG nFirstColumn; // of the four texels written
    };
    const SCase cases[] = { { "span 3..6", &CVidPoly::FillSpanBlend32, 3 },
        { "mirrored span 3..6", &CVidPoly::FillSpanBlendMirrored32, 5 } };
    const std::vector<DWORD> alphas = { 0, 1, 2, 3, 0x80, 0xFF, 0x4F, 0x10, 0xFE, 9, 9, 9 };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        std::vector<DWORD> row = Row(alphas);
        c.pfnSpan(VidPoly3dBytes(row), 3, 6, 0xFF112233, rClip, CPoint(0, 0));
        std::vector<DWORD> expected = Row(alphas);
        for (LONG x = c.nFirstColumn; x < c.nFirstColumn + 4; x++) {
            expected[x] = 0x4F112233;
        }
        EXPECT_EQ(row, expected);
    }
}

// The solid fillers, and every filler outside the OpenGL path, draw as on the 2D path.
TEST_F(CVidPoly3dTest, SolidFillersAndThe2dPathAreUnchanged)
{
    const CRect rClip(0, 0, 12, 1);
    const std::vector<DWORD> alphas(12, 0xC0);
    const CVIDPOLY_SPAN aSpans[] = { &CVidPoly::FillSpanSolid32, &CVidPoly::FillSpanSolidMirrored32,
        &CVidPoly::FillSpanDither32, &CVidPoly::FillSpanDitherMirrored32, &CVidPoly::FillSpanBlend32,
        &CVidPoly::FillSpanBlendMirrored32 };
    const bool aOpenGLChanges[] = { false, false, true, true, true, true };
    for (size_t i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        std::vector<DWORD> onGL = Row(alphas);
        Video().m_b3dAccelerated = TRUE;
        aSpans[i](VidPoly3dBytes(onGL), 2, 8, 0xFF112233, rClip, CPoint(1, 2));
        std::vector<DWORD> on2d = Row(alphas);
        Video().m_b3dAccelerated = FALSE;
        aSpans[i](VidPoly3dBytes(on2d), 2, 8, 0xFF112233, rClip, CPoint(1, 2));
        Video().m_b3dAccelerated = TRUE;
        EXPECT_EQ(onGL != on2d, aOpenGLChanges[i]);
        if (i < 2) {
            EXPECT_EQ(onGL[5], 0xFF112233u); // the whole colour, top byte included
        }
    }
}

// The FX erase on OpenGL: a polygon filled without SOLID or BLEND halves the alpha of the staging
// texels it covers and leaves the others alone.
TEST_F(CVidPoly3dTest, FillPolyOnTheStagingBufferHalvesTheAlpha)
{
    std::vector<DWORD> buffer(16 * 16, 0xFF00FF00);
    CVIDPOLY_VERTEX vertices[] = { { 2, 3 }, { 9, 3 }, { 9, 7 }, { 2, 7 } };
    CVidPoly poly;
    poly.SetPoly(vertices, static_cast<SHORT>(4));
    ASSERT_TRUE(poly.FillPoly(
        buffer.data(), 16 * 4, CRect(0, 0, 16, 16), 0x000000FF, CVIDPOLY_STIPPLE3D, CPoint(0, 0)));
    int nHalved = 0;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            const DWORD v = buffer[y * 16 + x];
            ASSERT_EQ(v & 0xFFFFFF, 0x00FF00u) << x << "," << y;
            ASSERT_TRUE(v >> 24 == 0xFF || v >> 24 == 0x7F) << x << "," << y;
            if (v >> 24 == 0x7F) {
                nHalved++;
                EXPECT_TRUE(x >= 2 && x <= 9 && y >= 3 && y <= 7) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(nHalved, 8 * 5); // the 2D fill includes the right column and the bottom row
    EXPECT_TRUE(GL().Calls().empty());
}

} // namespace
