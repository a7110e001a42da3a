// CParticleCloud: the spray's bursts under a seeded rand, droplets that land and splash, and the
// end of the cloud.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "CParticle.h"
#include "CParticleCloud.h"

namespace {

struct SDroplet {
    INT vx;
    INT vy;
    INT vz;
    INT z;
    COLORREF rgb;
};

// The spray as the creation draws it, replayed from the seed: every droplet in order.
std::vector<SDroplet> ReplaySpray(unsigned nSeed, LONG nSourceHeight)
{
    srand(nSeed);
    const COLORREF COLORS[2] = { CParticleCloud::COLOR_DARK, CParticleCloud::COLOR_LIGHT };
    const LONG base = nSourceHeight * 2048 / 10;
    const LONG span = nSourceHeight * 8192 / 10 - base;
    std::vector<SDroplet> a;
    SDroplet last { 0, 0, 0, 0, 0 };
    LONG sum = 0;
    while (sum < 30) {
        const INT vx0 = -6000 + static_cast<INT>((static_cast<long long>(rand()) * 12000) >> 15);
        const INT vy0 = -6000 + static_cast<INT>((static_cast<long long>(rand()) * 12000) >> 15);
        const INT z = static_cast<INT>(base + ((static_cast<long long>(rand()) * span) >> 15));
        const INT n = static_cast<INT>((static_cast<long long>(rand()) * 20) >> 15);
        last.z = z;
        last.rgb = COLORS[(rand() * 2) >> 15];
        a.push_back(last); // the velocities of the droplet before
        for (INT k = 0; k < n; k++) {
            last.rgb = COLORS[(rand() * 2) >> 15];
            last.vx = vx0 + 50 * k;
            last.vy = ((vy0 + 50 * k) * 3) >> 2;
            last.vz = static_cast<INT>((static_cast<long long>(rand()) * 8000) >> 15);
            a.push_back(last);
        }
        sum += (rand() * 5) >> 15;
    }
    return a;
}

std::vector<CParticle*> Droplets(CPtrList& list)
{
    std::vector<CParticle*> a;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        a.push_back(static_cast<CParticle*>(list.GetNext(pos)));
    }
    return a;
}

// The spray makes bursts until the random sum reaches 30; the first droplet of the first burst
// has no velocity and each later burst's first droplet keeps the velocity of the droplet before.
TEST(CParticleCloudTest, SprayFromASeed)
{
    for (unsigned nSeed : { 1u, 7u, 12345u }) {
        SCOPED_TRACE(nSeed);
        const std::vector<SDroplet> want = ReplaySpray(nSeed, 80);
        srand(nSeed);
        CParticleCloud cloud(nullptr, 100, 200, 40, 0, CParticleCloud::TYPE_SPRAY, 80);
        EXPECT_EQ(cloud.m_nRenderMode, 2);
        EXPECT_EQ(cloud.m_rBounds, CRect(0, 32, 228, 288));
        EXPECT_EQ(cloud.m_ptDrawOrigin, CPoint(-28, 32));
        const std::vector<CParticle*> a = Droplets(cloud.m_particleList);
        ASSERT_EQ(a.size(), want.size());
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a[0]->m_nVX, 0);
        EXPECT_EQ(a[0]->m_nVY, 0);
        EXPECT_EQ(a[0]->m_nVZ, 0);
        for (size_t n = 0; n < a.size(); n++) {
            SCOPED_TRACE(n);
            EXPECT_EQ(a[n]->m_nVX, want[n].vx);
            EXPECT_EQ(a[n]->m_nVY, want[n].vy);
            EXPECT_EQ(a[n]->m_nVZ, want[n].vz);
            EXPECT_EQ(a[n]->m_nZ, want[n].z);
            EXPECT_EQ(a[n]->m_rgbColor, want[n].rgb);
            EXPECT_EQ(a[n]->m_nX, 100 * 1024);
            EXPECT_EQ(a[n]->m_nY, 200 * 1024 * 4 / 3);
            EXPECT_EQ(a[n]->m_nTrailLength, 1);
            EXPECT_EQ(a[n]->m_nGravity, 1024);
        }
    }
}

// From a source height of 0 the droplets start on the ground: the slow ones land on their first
// update and leave a splash; the landed droplet goes at its next update, the splash after its two
// landings; the cloud ends once both lists are empty.
TEST(CParticleCloudTest, LandingSplashAndEnd)
{
    srand(3);
    CParticleCloud cloud(nullptr, 100, 200, 0, 0, CParticleCloud::TYPE_SPRAY, 0);
    std::vector<CParticle*> a = Droplets(cloud.m_particleList);
    size_t nSlow = 0;
    for (CParticle* p : a) {
        EXPECT_EQ(p->m_nZ, 0);
        nSlow += p->m_nVZ <= 1024 ? 1 : 0;
    }
    ASSERT_GT(nSlow, 0u); // the first droplet at least
    EXPECT_TRUE(cloud.AIUpdate());
    EXPECT_EQ(static_cast<size_t>(cloud.m_landedList.GetCount()), nSlow);
    for (CParticle* p : Droplets(cloud.m_landedList)) {
        EXPECT_EQ(p->m_nZ, 0);
        EXPECT_EQ(p->m_nTrailLength, 2);
        EXPECT_GE(p->m_nVZ, 1024);
        EXPECT_LE(p->m_nVZ, 4096);
    }
    int nTicks = 1;
    while (cloud.AIUpdate() && nTicks < 1000) {
        nTicks++;
    }
    EXPECT_LT(nTicks, 1000);
    EXPECT_TRUE(cloud.m_particleList.IsEmpty());
    EXPECT_TRUE(cloud.m_landedList.IsEmpty());
}

} // namespace
