// Particles: flight, landing, rest and death tick by tick, and their trails drawn as lines, dots
// and blobs at each test format.
#include "CParticle.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "CSpriteFixture.h"
#include "ForkDeathTests.h"

namespace {

// Checks particles from two sides. The update tests call Update tick by tick and compare the
// returned state and the fields with expected figures. The trail and blob picture tests run
// through AtEachFormat, which activates a format, blackens the back surface and calls the test's
// body; the body draws with Render and compares the pixels that Drawn collects, as a PixelSet,
// with an expected set. Drawn reports whatever has been drawn since the last blackening, so a body
// fills the surface again between pictures.
typedef std::set<std::pair<int, int>> PixelSet;

TEST(CParticleUpdateTest, DefaultConstructedDiesOnItsFirstUpdate)
{
    // The height starts at -1, already below the ground, so one Update ends the particle although
    // its life is at the largest value.
    CParticle particle;
    EXPECT_EQ(particle.m_nZ, -1);
    EXPECT_EQ(particle.m_nGravity, 1024);
    EXPECT_EQ(particle.m_wFlags, 2);
    EXPECT_EQ(particle.m_nLife, 0x7FFFFFFF);
    EXPECT_EQ(particle.Update(), CPARTICLE_STATE_DEAD);
}

TEST(CParticleUpdateTest, SteadyFall)
{
    // With this flag gravity comes straight off the height and the vertical speed stays 0: 5120 -
    // 1024 = 4096, and so on down to 1024. The fifth tick reaches 0, and with a trail length of 0
    // there is no rest before death.
    CParticle particle(0, 0, 5120, 0, 0, 0, RGB(255, 255, 255), 0, 1024, CPARTICLE_FLAG_STEADY_FALL);
    for (INT nHeight : { 4096, 3072, 2048, 1024 }) {
        EXPECT_EQ(particle.Update(), CPARTICLE_STATE_FLYING);
        EXPECT_EQ(particle.m_nZ, nHeight);
        EXPECT_EQ(particle.m_nVZ, 0);
    }
    EXPECT_EQ(particle.Update(), CPARTICLE_STATE_DEAD);
}

TEST(CParticleUpdateTest, RisesFallsLandsRestsAndDies)
{
    // Gravity comes off the speed before the speed moves the height. From 3072 the speeds are
    // 2048, 1024, 0, -1024 and -2048, which take the height from 1024 through the values listed
    // below. The sixth tick would add -3072 and pass the ground, so the particle lands.
    CParticle particle(0, 0, 1024, 1024, 0, 3072, RGB(255, 255, 255), 2, 1024, 0);
    for (INT nHeight : { 3072, 4096, 4096, 3072, 1024 }) {
        EXPECT_EQ(particle.Update(), CPARTICLE_STATE_FLYING);
        EXPECT_EQ(particle.m_nZ, nHeight);
    }
    EXPECT_EQ(particle.m_nX, 5120);
    EXPECT_EQ(particle.m_nAge, 5);
    // Landing puts the height at 0 and ends the sideways movement, so x keeps the 5 * 1024 of the
    // five flying ticks. The landing tick already counts as rest, and the rest lasts as many ticks
    // as the trail is long, here 2.
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(particle.Update(), CPARTICLE_STATE_RESTING);
        EXPECT_EQ(particle.m_nX, 5120);
        EXPECT_EQ(particle.m_nZ, 0);
    }
    EXPECT_EQ(particle.Update(), CPARTICLE_STATE_DEAD);
}

TEST(CParticleUpdateTest, LifeAndAssignment)
{
    CParticle particle(0, 0, 100000, 0, 0, 0, RGB(1, 2, 3), 4, 1, 0);
    // A life of 1 leaves one flying tick. The next Update ends the particle high above the ground,
    // and the trail length of 4 brings no resting ticks in that case.
    particle.m_nLife = 1;
    EXPECT_EQ(particle.Update(), CPARTICLE_STATE_FLYING);
    EXPECT_EQ(particle.Update(), CPARTICLE_STATE_DEAD);
    particle.m_wReserved = 7;
    particle.m_bReserved = 9;
    CParticle copy;
    // With different values on both sides, the 0 expected below can be neither the source's 9 nor
    // the target's old 5: the assignment itself clears this field.
    copy.m_bReserved = 5;
    copy = particle;
    EXPECT_EQ(copy.m_wReserved, 7);
    EXPECT_EQ(copy.m_bReserved, 0);
    EXPECT_EQ(copy.m_nLife, particle.m_nLife);
    EXPECT_EQ(copy.m_rgbColor, RGB(1, 2, 3));
    EXPECT_EQ(copy.m_nTrailLength, 4);
}

// Speeds and counters at their limits saturate instead of overflowing.
TEST(CParticleUpdateTest, ExtremeValues)
{
    // The positions sit at a limit with the speed pushing further the same way, and taking off a
    // gravity of INT_MIN would lift the vertical speed past INT_MAX.
    CParticle particle(INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, 0, 0xFFFF, INT_MIN, 0);
    particle.m_nLife = INT_MIN;
    particle.m_nAge = 0xFFFF;
    EXPECT_EQ(particle.Update(), CPARTICLE_STATE_FLYING);
    EXPECT_EQ(particle.m_nX, INT_MAX);
    EXPECT_EQ(particle.m_nY, INT_MIN);
    EXPECT_EQ(particle.m_nZ, INT_MAX);
    // The two counters go round: a life of INT_MIN counts down to INT_MAX, and an age of 0xFFFF
    // counts up to 0.
    EXPECT_EQ(particle.m_nLife, INT_MAX);
    EXPECT_EQ(particle.m_nAge, 0);
}

class CParticleTest : public CSpriteFixture {
protected:
    template <class F> void AtEachFormat(F body)
    {
        for (EVidFormat eFormat : ALL_VID_FORMATS) {
            SCOPED_TRACE(VidFormatName(eFormat));
            Activate(eFormat);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
            body();
            Deactivate();
            // A fatal assertion inside body leaves just that lambda, so the loop has to ask for
            // it. Deactivate has run by then, so no format stays active.
            if (HasFatalFailure()) {
                return;
            }
        }
    }

    // Renders into the back surface locked over rClip (the particle's clip).
    BOOL Render(CParticle& particle, const CRect& rClip, INT nDrawType, INT nSize)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        RECT rLock = rClip;
        EXPECT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_BACK, &desc, &rLock));
        const DDSURFACEDESC* pPrevious = Mode().SetDrawSurface(&desc);
        const BOOL bResult = particle.Render(desc.lpSurface, desc.lPitch, rClip, nDrawType, nSize);
        // The descriptor is a local and its lock is about to end, so the mode gets its former draw
        // surface back first.
        Mode().SetDrawSurface(pPrevious);
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        return bResult;
    }

    PixelSet Drawn()
    {
        const SurfaceImage aImage = ReadSurface(CVIDOMN_SURFACE_BACK);
        PixelSet s;
        const int n = BytesPerPixel();
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                for (int k = 0; k < n; k++) {
                    // One non-zero byte marks the pixel as drawn, whatever the format's pixel
                    // size; this relies on the black background.
                    if (aImage[(static_cast<size_t>(y) * 640 + x) * n + k] != 0) {
                        s.insert({ x, y });
                        break;
                    }
                }
            }
        }
        return s;
    }

    static PixelSet Line(int x1, int y1, int x2, int y2)
    {
        // The short lines of these trails: at most one step along the minor axis.
        PixelSet s;
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int dx = std::abs(x2 - x1), dy = y2 - y1, xs = x2 < x1 ? -1 : 1;
        if (dy == 0) {
            for (int i = 0; i <= dx; i++) {
                s.insert({ x1 + i * xs, y1 });
            }
        } else if (dx == 0 || dx == dy) {
            for (int i = 0; i <= dy; i++) {
                s.insert({ x1 + (dx == 0 ? 0 : i * xs), y1 + i });
            }
        } else {
            // One column step over two rows (runs 1 and 2 for dy 2, dx 1).
            for (int i = 0; i <= dy; i++) {
                // From (4,12) to (5,14), dy is 2 and the step comes at row (2 + 1) / 2 = 1, giving
                // (4,12), (5,13), (5,14). This branch moves one column at most, so it suits dx 1.
                s.insert({ x1 + ((i >= (dy + 1) / 2) ? xs : 0), y1 + i });
            }
        }
        return s;
    }
};

// x 5120, y 20480, z 1024, vx 1024, vz -2048, age 5, trail 2: the points (5,14), (4,12), (3,11)
// and, one tick further back, (2,11).
CParticle Trail()
{
    // The rows follow from ((3 * y >> 2) - z) >> 10: (15360 - 1024) >> 10 = 14. Each tick back
    // undoes the speed and then returns gravity to it, so z becomes 3072, 4096 and 4096, and the
    // rows 12, 11 and 11.
    CParticle particle(5120, 20480, 1024, 1024, 0, -2048, RGB(255, 255, 255), 2, 1024, 0);
    particle.m_nAge = 5;
    return particle;
}

TEST_F(CParticleTest, TrailsAsDotsAndLines)
{
    const CRect rClip(0, 0, 20, 20);
    AtEachFormat([&] {
        CParticle particle = Trail();
        EXPECT_TRUE(Render(particle, rClip, CPARTICLE_DRAW_DOTS, 1));
        EXPECT_EQ(Drawn(), (PixelSet { { 5, 14 }, { 4, 12 }, { 3, 11 } }));
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        EXPECT_TRUE(Render(particle, rClip, CPARTICLE_DRAW_LINES, 1));
        PixelSet expected = Line(4, 12, 5, 14);
        // Below 32 bits a trail of length 2 gives three lines, the oldest ending one tick beyond
        // the last dot. At 32 bits the newest line alone is expected.
        if (PixelFormat().nBits != 32) {
            for (const auto& more : { Line(3, 11, 4, 12), Line(2, 11, 3, 11) }) {
                expected.insert(more.begin(), more.end());
            }
        }
        EXPECT_EQ(Drawn(), expected);
        // Age 0: one point, or one line.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        particle.m_nAge = 0;
        EXPECT_TRUE(Render(particle, rClip, CPARTICLE_DRAW_DOTS, 1));
        EXPECT_EQ(Drawn(), (PixelSet { { 5, 14 } }));
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        EXPECT_TRUE(Render(particle, rClip, CPARTICLE_DRAW_LINES, 1));
        EXPECT_EQ(Drawn(), Line(4, 12, 5, 14));
        // Dots outside the clip are dropped; the clip's origin moves the pixels.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        particle.m_nAge = 5;
        // Right and bottom are exclusive: (5,14) falls on the bottom edge and (3,11) lies left of
        // 4, so one dot remains.
        const CRect rTight(4, 10, 40, 14);
        EXPECT_TRUE(Render(particle, rTight, CPARTICLE_DRAW_DOTS, 1));
        EXPECT_EQ(Drawn(), (PixelSet { { 4, 12 } }));
    });
}

TEST_F(CParticleTest, Blobs)
{
    const CRect rClip(0, 0, 10, 10);
    AtEachFormat([&] {
        // At (0, 5): x 0, height 0 at y 5 * 4 / 3 ... projected row (3 y >> 2) >> 10 = 5.
        CParticle particle(0, 6827, 0, 0, 0, 0, RGB(255, 255, 255), 0, 1024, 0);
        const bool b32 = PixelFormat().nBits == 32;
        EXPECT_TRUE(Render(particle, rClip, CPARTICLE_DRAW_BLOBS, 5));
        // Size 5 is the full plus in each format; its left arm would be at x -1 and is clipped
        // away.
        EXPECT_EQ(Drawn(), (PixelSet { { 0, 5 }, { 0, 4 }, { 1, 5 }, { 0, 6 } }));
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        particle.m_nX = 5 * 1024;
        EXPECT_TRUE(Render(particle, rClip, CPARTICLE_DRAW_BLOBS, 1));
        const PixelSet plus = { { 5, 5 }, { 5, 4 }, { 4, 5 }, { 6, 5 }, { 5, 6 } };
        // At 32 bits the size makes no difference. Elsewhere size 1 is the centre alone, and size
        // 3 adds the pixels above and to the left.
        EXPECT_EQ(Drawn(), b32 ? plus : (PixelSet { { 5, 5 } }));
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        EXPECT_TRUE(Render(particle, rClip, CPARTICLE_DRAW_BLOBS, 3));
        EXPECT_EQ(Drawn(), b32 ? plus : (PixelSet { { 5, 5 }, { 5, 4 }, { 4, 5 } }));
        // y 0, z 1024: row -1 (arithmetic shift), nothing.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        CParticle above(5 * 1024, 0, 1024, 0, 0, 0, RGB(255, 255, 255), 0, 1024, 0);
        EXPECT_TRUE(Render(above, rClip, CPARTICLE_DRAW_DOTS, 1));
        EXPECT_TRUE(Render(above, rClip, CPARTICLE_DRAW_BLOBS, 1));
        // At 32 bits the blob is the full plus, whose lowest pixel reaches row 0.
        EXPECT_EQ(Drawn(), b32 ? (PixelSet { { 5, 0 } }) : PixelSet());
    });
}

TEST_F(CParticleTest, BlobSizeOutsideOneToFiveIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::RGB565);
    // The centre projects to (5,3), well inside the clip, so the size is the one thing out of
    // range.
    CParticle particle(5 * 1024, 5 * 1024, 0, 0, 0, 0, RGB(255, 255, 255), 0, 1024, 0);
    const CRect rClip(0, 0, 10, 10);
    EXPECT_EXIT(Render(particle, rClip, CPARTICLE_DRAW_BLOBS, 0), ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(Render(particle, rClip, CPARTICLE_DRAW_BLOBS, 6), ::testing::KilledBySignal(SIGABRT), "");
}

// Huge positions, speeds and trails draw nothing outside the clip and never overflow.
TEST_F(CParticleTest, ExtremeTrails)
{
    const CRect rClip(0, 0, 640, 480);
    AtEachFormat([&] {
        CParticle particle(
            INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, RGB(255, 255, 255), 0xFFFF, 1, 0);
        // The age bounds how far back a trail is followed, so it must be large as well for the
        // length of 0xFFFF to matter.
        particle.m_nAge = 0xFFFF;
        for (INT nType : { CPARTICLE_DRAW_LINES, CPARTICLE_DRAW_DOTS, CPARTICLE_DRAW_BLOBS }) {
            EXPECT_TRUE(Render(particle, rClip, nType, 5));
        }
    });
}

} // namespace
