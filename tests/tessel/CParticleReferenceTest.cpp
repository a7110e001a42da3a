// Particles compared with the naive reference: seeded particles updated tick by tick (state after
// every update) and drawn as lines, dots and blobs into a locked rectangle of the back surface,
// at 565, 555, 24 and 32 bits. Each drawing comparison covers the whole surface.
#include <cstring>
#include <random>
#include <string>

#include "CParticle.h"
#include "CSpriteFixture.h"
#include "VidRef.h"
#include <gtest/gtest.h>

namespace {

// The same particle held twice, once for the engine and once for the reference. Both sides must
// start with equal values and get the same number of updates, or the comparison means nothing.
struct ParticlePair {
    CParticle engine;
    VidRef::Particle ref;
};

// The particle depends on the generator state alone, so a seed from a failure message rebuilds it.
// Adding, removing or reordering a draw from rng changes the case behind every seed.
ParticlePair RandomParticle(std::mt19937& rng)
{
    ParticlePair p;
    // Positions count 1024 units to a pixel, so x runs from -30 to just under 670 pixels. The cast
    // comes before the subtraction because rng() is unsigned and a negative result has to stay
    // signed.
    const INT x = static_cast<INT>(rng() % (700 * 1024)) - 30 * 1024;
    const INT y = static_cast<INT>(rng() % (700 * 1024)) - 30 * 1024;
    const INT z = static_cast<INT>(rng() % (60 * 1024));
    const INT vx = static_cast<INT>(rng() % 8192) - 4096;
    const INT vy = static_cast<INT>(rng() % 8192) - 4096;
    const INT vz = static_cast<INT>(rng() % 8192) - 3072;
    const COLORREF rgb = rng() & 0xFFFFFF;
    const WORD nTrail = static_cast<WORD>(rng() % 8);
    const INT nGravity = rng() % 3 == 0 ? 1024 : static_cast<INT>(rng() % 2048);
    const WORD wFlags = static_cast<WORD>(rng() % 3 == 0 ? CPARTICLE_FLAG_STEADY_FALL : 0);
    p.engine = CParticle(x, y, z, vx, vy, vz, rgb, nTrail, nGravity, wFlags);
    p.ref.x = x;
    p.ref.y = y;
    p.ref.z = z;
    p.ref.vx = vx;
    p.ref.vy = vy;
    p.ref.vz = vz;
    p.ref.rgbColor = rgb;
    p.ref.nTrailLength = nTrail;
    p.ref.nGravity = nGravity;
    p.ref.wFlags = wFlags;
    p.ref.nAge = 0;
    // The engine side keeps the life its constructor gave it. State prints life, so the two have
    // to agree here too.
    p.ref.nLife = 0x7FFFFFFF;
    if (rng() % 10 == 0) {
        // Large positions and speeds (64-bit intermediates, stored as 32-bit fields).
        p.ref.x = static_cast<int32_t>(rng());
        p.ref.vx = static_cast<int32_t>(rng());
        p.ref.vz = static_cast<int32_t>(rng() >> 2);
        p.ref.z = static_cast<int32_t>(rng() >> 1);
        // Copied from the reference fields rather than drawn again, since another rng() would give
        // the engine different numbers. The shifts keep vz and z from being negative, while x and
        // vx can take any 32-bit value.
        p.engine.m_nX = p.ref.x;
        p.engine.m_nVX = p.ref.vx;
        p.engine.m_nVZ = p.ref.vz;
        p.engine.m_nZ = p.ref.z;
    }
    // A quarter of the particles get a life of 0 to 5, short enough to run out within the 40 ticks
    // of the update test.
    if (rng() % 4 == 0) {
        const INT nLife = static_cast<INT>(rng() % 6);
        p.engine.m_nLife = nLife;
        p.ref.nLife = nLife;
    }
    return p;
}

// Both overloads must keep the same format, because the update test compares the strings
// themselves. The longest engine text is about 125 characters, well inside the buffer.
std::string State(const CParticle& p)
{
    char sz[200];
    std::snprintf(sz, sizeof(sz), "x %d y %d z %d vx %d vy %d vz %d age %u trail %u life %d", p.m_nX, p.m_nY,
        p.m_nZ, p.m_nVX, p.m_nVY, p.m_nVZ, unsigned(p.m_nAge), unsigned(p.m_nTrailLength), p.m_nLife);
    return sz;
}

std::string State(const VidRef::Particle& p)
{
    char sz[200];
    std::snprintf(sz, sizeof(sz), "x %d y %d z %d vx %d vy %d vz %d age %u trail %u life %d", p.x, p.y, p.z,
        p.vx, p.vy, p.vz, unsigned(p.nAge), unsigned(p.nTrailLength), p.nLife);
    return sz;
}

class CParticleReferenceTest : public CSpriteFixture { };

TEST_F(CParticleReferenceTest, SeededUpdatesEqualTheReference)
{
    int nFailures = 0;
    for (uint32_t nSeed = 0; nSeed < 500 && nFailures < 5; nSeed++) {
        std::mt19937 rng(nSeed);
        ParticlePair p = RandomParticle(rng);
        for (int nTick = 0; nTick < 40; nTick++) {
            const SHORT nEngine = p.engine.Update();
            const int nRef = VidRef::UpdateParticle(p.ref);
            const std::string sEngine = State(p.engine), sRef = State(p.ref);
            // The return values are compared before the check for a dead particle, so both sides
            // must report the end on the same tick and with the same state.
            if (nEngine != nRef || sEngine != sRef) {
                ADD_FAILURE() << "seed " << nSeed << " tick " << nTick << ": engine " << nEngine << " ("
                              << sEngine << "), reference " << nRef << " (" << sRef << ")";
                nFailures++;
                // Later ticks would only repeat the first difference, so the seed ends here.
                break;
            }
            if (nRef == VidRef::PARTICLE_DEAD)
                break;
        }
    }
}

TEST_F(CParticleReferenceTest, SeededDrawingsEqualTheReference)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const LONG w = SurfaceWidth(CVIDOMN_SURFACE_BACK), h = SurfaceHeight(CVIDOMN_SURFACE_BACK);
        int nFailures = 0;
        // The whole surface before the draw, its memory kept from case to case.
        VidRef::Image expected;
        expected.nWidth = static_cast<int>(w);
        expected.nHeight = static_cast<int>(h);
        expected.nBpp = BytesPerPixel();
        for (uint32_t nSeed = 0; nSeed < 80 && nFailures < 4; nSeed++) {
            // Adding the format value gives each format its own set of cases.
            std::mt19937 rng(nSeed * 613u + static_cast<uint32_t>(eFormat));
            ParticlePair p = RandomParticle(rng);
            const int nTicks = static_cast<int>(rng() % 10);
            for (int i = 0; i < nTicks; i++) {
                // Return values are ignored, so a particle whose life has run out is still drawn
                // and compared.
                p.engine.Update();
                VidRef::UpdateParticle(p.ref);
            }
            const INT nDrawType = static_cast<INT>(rng() % 3);
            const INT nSize = 1 + static_cast<INT>(rng() % 5);
            RECT rClip;
            rClip.left = rng() % 3 == 0 ? 0 : static_cast<LONG>(rng() % (w - 2));
            rClip.top = rng() % 3 == 0 ? 0 : static_cast<LONG>(rng() % (h - 2));
            // The right edge lies between left + 2 and w. With w 640 and left 637 the remainder is
            // 0 or 1, giving 639 or 640. As left is at most w - 3, the divisor is never zero.
            rClip.right
                = rng() % 3 == 0 ? w : rClip.left + 2 + static_cast<LONG>(rng() % (w - rClip.left - 1));
            rClip.bottom
                = rng() % 3 == 0 ? h : rClip.top + 2 + static_cast<LONG>(rng() % (h - rClip.top - 1));

            FillPattern(CVIDOMN_SURFACE_BACK, nSeed % 2 ? PATTERN_NOISE : PATTERN_GRADIENT, nSeed);
            // Taken after the fill and before the engine draws, so the reference starts from the
            // same background and a stray engine pixel outside the clip shows up as a difference.
            ReadSurface(CVIDOMN_SURFACE_BACK, expected.aBytes);
            std::memset(&Mode().m_SurfaceDesc, 0, sizeof(Mode().m_SurfaceDesc));
            // DirectDraw needs dwSize to be set before a lock, so it follows the memset that
            // clears it.
            Mode().m_SurfaceDesc.dwSize = sizeof(DDSURFACEDESC);
            ASSERT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_BACK, &Mode().m_SurfaceDesc, &rClip));
            Mode().m_rLock = rClip;
            p.engine.Render(
                Mode().m_SurfaceDesc.lpSurface, Mode().m_SurfaceDesc.lPitch, CRect(rClip), nDrawType, nSize);
            Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, Mode().m_SurfaceDesc.lpSurface);
            // Cleared only after the unlock, which still needs the pointer.
            Mode().m_SurfaceDesc.lpSurface = NULL;

            VidRef::RenderParticle(expected, VidRef::Display(eFormat), p.ref,
                VidRef::Rect { static_cast<int32_t>(rClip.left), static_cast<int32_t>(rClip.top),
                    static_cast<int32_t>(rClip.right), static_cast<int32_t>(rClip.bottom) },
                nDrawType, nSize);
            const std::string sName = "particle-" + VidFormatName(eFormat) + "-seed" + std::to_string(nSeed);
            const std::string sResult = VidRef::CompareImages(
                expected, Surface(CVIDOMN_SURFACE_BACK), VidRef::Display(eFormat), sName.c_str());
            if (!sResult.empty()) {
                ADD_FAILURE() << sResult << "\n  draw type " << nDrawType << " size " << nSize << " clip ("
                              << rClip.left << "," << rClip.top << "," << rClip.right << "," << rClip.bottom
                              << ") " << State(p.ref);
                nFailures++;
            }
        }
        Deactivate();
    }
}

} // namespace
