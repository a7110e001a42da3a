// CParticleEffect: colours by kind, explosion directions and fans, colour bands while falling,
// showers that end, and the sparks a flying projectile leaves.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CParticle.h"
#include "CParticleEffect.h"
#include "CreatureTestBed.h"

namespace {

// Row r, column c holds RGB(r, 10 c, 200); row 3 column 2 is malformed.
std::vector<BYTE> SparkleTable()
{
    std::string s = "2DA V1.0\nRGB(9,9,9)\n A B C D E\n";
    for (int r = 0; r < 12; r++) {
        s += "R" + std::to_string(r);
        for (int c = 0; c < 5; c++) {
            if (r == 3 && c == 2) {
                s += " RGB(1,2)";
            } else {
                s += " RGB(" + std::to_string(r) + "," + std::to_string(10 * c) + ",200)";
            }
        }
        s += "\n";
    }
    return std::vector<BYTE>(s.begin(), s.end());
}

class CParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPRKLCLR", "2DA", SparkleTable());
        m_bed.Build();
    }

    BOOL Alive(LONG id)
    {
        CGameObject* p = nullptr;
        if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1)
            != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return TRUE;
    }

    static std::vector<CParticle*> Sparks(CParticleEffect& e)
    {
        std::vector<CParticle*> a;
        for (POSITION pos = e.m_particleList.GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<CParticle*>(e.m_particleList.GetNext(pos)));
        }
        return a;
    }

    CreatureTestBed m_bed;
};

// The kind picks a row; a kind outside 1-12 and a malformed cell give black.
TEST_F(CParticleEffectTest, ColoursByKind)
{
    const struct {
        SHORT nKind;
        INT nRow; // -1: all black
    } aCases[] = { { 1, 5 }, { 2, 0 }, { 9, 3 }, { 12, 11 }, { 0, -1 }, { 13, -1 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nKind);
        CParticleEffect e(c.nKind, CParticleEffect::TYPE_BURST, 25);
        for (int n = 0; n < 5; n++) {
            COLORREF want = c.nRow < 0 ? 0 : RGB(c.nRow, 10 * n, 200);
            if (c.nRow == 3 && n == 2) {
                want = 0;
            }
            EXPECT_EQ(e.m_rgbColors[n], want) << n;
        }
    }
    COLORREF rgb = 1;
    EXPECT_TRUE(CParticleEffect::ParseColor("RGB(300,2,3)", rgb));
    EXPECT_EQ(rgb, RGB(44, 2, 3));
    EXPECT_FALSE(CParticleEffect::ParseColor("RGB(1,2,3", rgb));
    EXPECT_FALSE(CParticleEffect::ParseColor("12", rgb));
}

// The direction index toward the target, and the three fans it throws.
TEST_F(CParticleEffectTest, ExplosionDirectionAndFans)
{
    const struct {
        CPoint target;
        SHORT d;
    } aCases[] = {
        { CPoint(50, 100), 4 }, // left, level
        { CPoint(90, 0), 8 }, // up, steep
        { CPoint(60, 50), 6 }, // up-left
        { CPoint(140, 50), 10 }, // up-right
        { CPoint(200, 90), 12 }, // right, above
        { CPoint(200, 100), 12 }, // right, level
        { CPoint(60, 150), 2 }, // down-left
        { CPoint(100, 300), 0 }, // straight down
        { CPoint(140, 150), 14 }, // down-right
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        EXPECT_EQ(CParticleEffect::ExplosionDirection(100, 100, c.target.x, c.target.y), c.d);
    }
    auto* e = new CParticleEffect(2, CParticleEffect::TYPE_EXPLOSION, 25);
    e->SetExplosionTarget(CPoint(100, 300)); // d = 0
    e->AddToArea(&m_bed.Area(), CPoint(100, 100), 20, CGameObject::LIST_FRONT);
    const std::vector<CParticle*> a = Sparks(*e);
    ASSERT_EQ(a.size(), 42u);
    const INT FAN[3][2] = { { 700, 700 }, { 0, 1000 }, { -700, 700 } };
    for (size_t n = 0; n < a.size(); n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(a[n]->m_nVX, FAN[n / 14][0]);
        EXPECT_EQ(a[n]->m_nVY, FAN[n / 14][1]);
        EXPECT_EQ(a[n]->m_nVZ, 1000);
        EXPECT_EQ(a[n]->m_nGravity, static_cast<INT>(50 + 10 * (n % 14)));
        EXPECT_EQ(a[n]->m_nZ, 20 << 10);
        EXPECT_EQ(a[n]->m_rgbColor, RGB(0, 0, 200));
    }
    EXPECT_EQ(e->m_rBounds, CRect(50, 30, 150, 130));
}

// Falling sparks take the band colours below 99, 85, 75 and 55 percent of the start height,
// scaled by (h & 3) + 1; above the first band they keep their colour.
TEST_F(CParticleEffectTest, ColourBandsWhileFalling)
{
    auto* e = new CParticleEffect(2, CParticleEffect::TYPE_BURST, 25); // row 0: RGB(0, 10 c, 200)
    e->AddToArea(&m_bed.Area(), CPoint(200, 200), 100, CGameObject::LIST_FRONT);
    EXPECT_EQ(e->m_nColorHeights[0], 99);
    EXPECT_EQ(e->m_nColorHeights[1], 85);
    EXPECT_EQ(e->m_nColorHeights[2], 75);
    EXPECT_EQ(e->m_nColorHeights[3], 55);
    const struct {
        LONG h; // height in px before the tick
        COLORREF rgb;
    } aCases[] = {
        { 100, RGB(0, 0, 200) }, // untouched
        { 98, RGB(0, 10 * 3, 255) }, // band 1, m = 3
        { 84, RGB(0, 20 * 1, 200) }, // band 2, m = 1
        { 74, RGB(0, 30 * 3, 255) }, // band 3, m = 3
        { 54, RGB(0, 40 * 3, 255) }, // band 4, m = 3
    };
    std::vector<CParticle*> a = Sparks(*e);
    ASSERT_EQ(a.size(), 14u);
    for (size_t n = 0; n < 5; n++) {
        a[n]->m_nZ = static_cast<INT>(aCases[n].h << 10);
        a[n]->m_rgbColor = RGB(0, 0, 200);
        a[n]->m_nGravity = 0;
    }
    e->AIUpdate();
    for (size_t n = 0; n < 5; n++) {
        EXPECT_EQ(a[n]->m_rgbColor, aCases[n].rgb) << aCases[n].h;
    }
}

// A shower from the ground ends in its first tick; so does a continuous one, whatever bursts it
// still had to make. An explosion from the ground first rises.
TEST_F(CParticleEffectTest, ShowersFromTheGroundEndAtOnce)
{
    srand(7);
    for (WORD wType : { CParticleEffect::TYPE_BURST, CParticleEffect::TYPE_CONTINUOUS }) {
        SCOPED_TRACE(wType);
        auto* e = new CParticleEffect(1, wType, 30);
        e->AddToArea(&m_bed.Area(), CPoint(200, 200), 0, CGameObject::LIST_FRONT);
        const LONG id = e->m_id;
        ASSERT_TRUE(Alive(id));
        EXPECT_EQ(e->m_particleList.GetCount(), 14);
        e->AIUpdate();
        EXPECT_FALSE(Alive(id));
    }
    auto* e = new CParticleEffect(1, CParticleEffect::TYPE_EXPLOSION, 25);
    e->SetExplosionTarget(CPoint(300, 200));
    e->AddToArea(&m_bed.Area(), CPoint(200, 200), 0, CGameObject::LIST_FRONT);
    const LONG id = e->m_id;
    e->AIUpdate();
    ASSERT_TRUE(Alive(id));
    EXPECT_GT(Sparks(*e)[0]->m_nZ, 0);
    // A continuous shower from a height keeps adding a burst a tick.
    auto* c = new CParticleEffect(1, CParticleEffect::TYPE_CONTINUOUS, 3);
    c->AddToArea(&m_bed.Area(), CPoint(200, 200), 60, CGameObject::LIST_FRONT);
    for (int n = 1; n <= 5; n++) {
        c->AIUpdate();
        EXPECT_EQ(c->m_nBursts, static_cast<DWORD>(n < 3 ? n : 3));
    }
    EXPECT_EQ(c->m_particleList.GetCount(), 14 * 4);
}

} // namespace
