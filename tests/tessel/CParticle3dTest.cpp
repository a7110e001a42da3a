// Tests of the particles' OpenGL drawing on the recording OpenGL table: point sizes, the point
// looks with their state, trail and clipping, the offset space, the streak, and large values.
#include "CParticle.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CRecordingGLModeFixture.h"

namespace {

class CParticle3dTest : public CRecordingGLModeFixture {
protected:
    // x 5120, y 20480, z 1024, dx 1024, dy 0, dz -2048, counters 5 and 2: three trail points at
    // (5,14), (4,12), (3,11).
    CParticle MakeParticle(WORD nAge = 5, WORD nTrail = 2)
    {
        CParticle particle(5120, 20480, 1024, 1024, 0, -2048, RGB(255, 128, 0), nTrail, 1024, 0);
        particle.m_nAge = nAge;
        return particle;
    }
};

struct SParticle3dVertex {
    double x;
    double y;
    bool operator==(const SParticle3dVertex& o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const SParticle3dVertex& v)
{
    return os << "(" << v.x << ", " << v.y << ")";
}

SParticle3dVertex Particle3dAt(int x, int y)
{
    return SParticle3dVertex { static_cast<float>(x) + 0.2f, static_cast<float>(y) + 0.2f };
}

std::vector<SParticle3dVertex> Particle3dVertices(const RecordingGL& gl)
{
    std::vector<SParticle3dVertex> a;
    for (const SGLCall& call : gl.CallsOf("glVertex3f")) {
        EXPECT_EQ(call.aArgs.at(2), 0.0);
        a.push_back(SParticle3dVertex { call.aArgs.at(0), call.aArgs.at(1) });
    }
    return a;
}

TEST(CParticle3dPointSizeTest, GetPointSize)
{
    const struct {
        INT nKind;
        FLOAT fSize;
    } cases[]
        = { { 3, 2.0f }, { 4, 2.0f }, { 5, 3.0f }, { 7, 1.0f }, { 0, 1.0f }, { 1, 1.0f }, { -1, 1.0f } };
    for (const auto& c : cases) {
        EXPECT_EQ(CParticle::GetPointSize(c.nKind), c.fSize) << c.nKind;
    }
}

// Looks 1 and 2: the state, then one batch of the trail points inside the clip.
TEST_F(CParticle3dTest, PointLooks)
{
    struct SCase {
        const char* szName;
        WORD nAge;
        WORD nTrail;
        RECT rClip;
        POINT ptOffset;
        INT nLook;
        INT nKind;
        double fPointSize;
        std::vector<SParticle3dVertex> expected;
    };
    const SCase cases[] = {
        { "look 1", 5, 2, { 0, 0, 20, 20 }, { 0, 0 }, CPARTICLE_DRAW_DOTS, 5, 1.0,
            { Particle3dAt(5, 14), Particle3dAt(4, 12), Particle3dAt(3, 11) } },
        { "look 2, kind 5", 5, 2, { 0, 0, 20, 20 }, { 0, 0 }, CPARTICLE_DRAW_BLOBS, 5, 3.0,
            { Particle3dAt(5, 14), Particle3dAt(4, 12), Particle3dAt(3, 11) } },
        { "look 2, kind 7", 5, 2, { 0, 0, 20, 20 }, { 0, 0 }, CPARTICLE_DRAW_BLOBS, 7, 1.0,
            { Particle3dAt(5, 14), Particle3dAt(4, 12), Particle3dAt(3, 11) } },
        { "counters 0 and 9: one point", 0, 9, { 0, 0, 20, 20 }, { 0, 0 }, CPARTICLE_DRAW_DOTS, 0, 1.0,
            { Particle3dAt(5, 14) } },
        { "counters 9 and 0: one point", 9, 0, { 0, 0, 20, 20 }, { 0, 0 }, CPARTICLE_DRAW_DOTS, 0, 1.0,
            { Particle3dAt(5, 14) } },
        // Right and bottom edges are outside.
        { "clip (0,0,5,20)", 5, 2, { 0, 0, 5, 20 }, { 0, 0 }, CPARTICLE_DRAW_DOTS, 0, 1.0,
            { Particle3dAt(4, 12), Particle3dAt(3, 11) } },
        { "clip (0,12,20,14)", 5, 2, { 0, 12, 20, 14 }, { 0, 0 }, CPARTICLE_DRAW_BLOBS, 3, 2.0,
            { Particle3dAt(4, 0) } },
        { "offset (2,3)", 5, 2, { 0, 0, 20, 20 }, { 2, 3 }, CPARTICLE_DRAW_DOTS, 0, 1.0,
            { Particle3dAt(7, 17), Particle3dAt(6, 15), Particle3dAt(5, 14) } },
        // Points are counted from the clip's top left, then moved by the offset.
        { "clip (3,10,20,20), offset (100,50)", 5, 2, { 3, 10, 20, 20 }, { 100, 50 }, CPARTICLE_DRAW_DOTS, 0,
            1.0, { Particle3dAt(102, 54), Particle3dAt(101, 52), Particle3dAt(100, 51) } },
        { "nothing inside", 5, 2, { 10, 0, 20, 20 }, { 0, 0 }, CPARTICLE_DRAW_DOTS, 0, 1.0, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        GL().Clear();
        CParticle particle = MakeParticle(c.nAge, c.nTrail);
        EXPECT_TRUE(particle.Render3d(c.rClip, c.ptOffset, c.nLook, c.nKind));

        std::vector<std::string> expectedNames
            = { "glDisable", "glDisable", "glColor4f", "glPointSize", "glBegin" };
        expectedNames.insert(expectedNames.end(), c.expected.size(), "glVertex3f");
        expectedNames.push_back("glEnd");
        ASSERT_EQ(GL().Names(), expectedNames);
        const std::vector<SGLCall> calls = GL().Calls();
        EXPECT_EQ(calls[0].aArgs, (std::vector<double> { GL_BLEND }));
        EXPECT_EQ(calls[1].aArgs, (std::vector<double> { GL_TEXTURE_2D }));
        EXPECT_EQ(calls[2].aArgs, (std::vector<double> { 1.0f, 128 / 255.0f, 0.0f, 1.0f }));
        EXPECT_EQ(calls[3].aArgs, (std::vector<double> { c.fPointSize }));
        EXPECT_EQ(calls[4].aArgs, (std::vector<double> { GL_POINTS }));
        EXPECT_EQ(Particle3dVertices(GL()), c.expected);
    }
}

// A look-1 trail after a look-2 one draws single points again.
TEST_F(CParticle3dTest, SinglePointsResetThePointSize)
{
    CParticle particle = MakeParticle();
    const RECT rClip = { 0, 0, 20, 20 };
    const POINT ptOffset = { 0, 0 };
    particle.Render3d(rClip, ptOffset, CPARTICLE_DRAW_BLOBS, 5);
    particle.Render3d(rClip, ptOffset, CPARTICLE_DRAW_DOTS, 5);
    const std::vector<SGLCall> sizes = GL().CallsOf("glPointSize");
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].aArgs, (std::vector<double> { 3.0 }));
    EXPECT_EQ(sizes[1].aArgs, (std::vector<double> { 1.0 }));
}

// Look 0 hands the streak to the mode's DrawLine3d: from one tick back to the current position, in
// the offset space, with the clip moved into the same space. The streak sets no point state.
TEST_F(CParticle3dTest, StreakThroughDrawLine3d)
{
    struct SCase {
        const char* szName;
        RECT rClip;
        POINT ptOffset;
        std::vector<SParticle3dVertex> expected;
    };
    const SCase cases[] = {
        { "look 0", { 0, 0, 20, 20 }, { 0, 0 }, { Particle3dAt(4, 12), Particle3dAt(5, 14) } },
        { "offset (2,3)", { 0, 0, 20, 20 }, { 2, 3 }, { Particle3dAt(6, 15), Particle3dAt(7, 17) } },
        { "clip (3,10,20,20), offset (100,50)", { 3, 10, 20, 20 }, { 100, 50 },
            { Particle3dAt(101, 52), Particle3dAt(102, 54) } },
    };
    bool bDrawn = false;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        GL().Clear();
        CParticle particle = MakeParticle();
        EXPECT_TRUE(particle.Render3d(c.rClip, c.ptOffset, CPARTICLE_DRAW_LINES, 5));
        EXPECT_EQ(GL().Count("glPointSize"), 0u);
        for (const SGLCall& call : GL().CallsOf("glBegin")) {
            EXPECT_NE(call.aArgs, (std::vector<double> { GL_POINTS }));
        }
        const std::vector<SParticle3dVertex> vertices = Particle3dVertices(GL());
        if (!vertices.empty()) {
            bDrawn = true;
            EXPECT_EQ(vertices, c.expected);
        }
    }
    if (!bDrawn) {
        FAIL() << "DrawLine3d sent no vertex";
    }
}

// Counters at their maximum with extreme positions and speeds: the trail walk and the projection
// stay in 64 bits (UBSan checks for signed overflow), and only points inside the clip are sent.
TEST_F(CParticle3dTest, LargeValuesDoNotOverflow)
{
    const INT aValues[] = { INT_MAX, INT_MIN, 1 << 20 };
    for (INT a : aValues) {
        for (INT b : aValues) {
            SCOPED_TRACE(testing::Message() << a << " " << b);
            GL().Clear();
            CParticle particle(a, b, a, b, a, b, RGB(1, 2, 3), 65535, 1024, 0);
            particle.m_nAge = 65535;
            const RECT rClip = { INT_MIN, INT_MIN, INT_MAX, INT_MAX };
            const POINT ptOffset = { INT_MAX, INT_MIN };
            EXPECT_TRUE(particle.Render3d(rClip, ptOffset, CPARTICLE_DRAW_BLOBS, 5));
            EXPECT_LE(GL().Count("glVertex3f"), 65536u);
            EXPECT_TRUE(particle.Render3d(rClip, ptOffset, CPARTICLE_DRAW_LINES, 5));
        }
    }
}

} // namespace
