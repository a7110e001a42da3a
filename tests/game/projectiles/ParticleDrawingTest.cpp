// Spark effects and the blood spray drawn through the viewport's FX box, compared byte for byte
// with the naive per-pixel drawing of the same particles over the same starting surface.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "COmnara.h"
#include "CParticle.h"
#include "CParticleCloud.h"
#include "CParticleEffect.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CreatureTestBed.h"
#include "ParticleBoxReference.h"
#include "VidRef.h"

namespace {

std::vector<BYTE> SparkColours()
{
    std::string s = "2DA V1.0\nRGB(0,0,0)\n A B C D E\n";
    for (int r = 0; r < 12; r++) {
        s += "R" + std::to_string(r)
            + " RGB(250,200,40) RGB(240,120,20) RGB(200,80,10) RGB(150,40,0) RGB(90,20,0)\n";
    }
    return std::vector<BYTE>(s.begin(), s.end());
}

class ParticleDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPRKLCLR", "2DA", SparkColours());
        m_bed.Build();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
        // The view at the area's corner, as a frame leaves it.
        m_bed.Frame();
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CreatureTestBed m_bed;
};

// Each kind of spark effect, spread by a few ticks (the explosion's fans, a burst falling, a
// continuous shower with several bursts), drawn as the reference draws it: the box placed by
// the kind above the effect's point, every spark a dot in the mode's brightness.
TEST_F(ParticleDrawingTest, SparkEffectsDrawnAsTheReferenceDraws)
{
    const struct {
        WORD wType;
        LONG nHeight;
        int nTicks;
    } aCases[] = {
        { CParticleEffect::TYPE_EXPLOSION, 30, 12 },
        { CParticleEffect::TYPE_EXPLOSION, 0, 3 },
        { CParticleEffect::TYPE_BURST, 60, 6 },
        { CParticleEffect::TYPE_CONTINUOUS, 60, 4 },
    };
    const VidRef::Display d(EVidFormat::RGB565);
    unsigned nSeed = 17;
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "type " << c.wType << " height " << c.nHeight);
        srand(nSeed++);
        auto* p = new CParticleEffect(1, c.wType, 25);
        if (c.wType == CParticleEffect::TYPE_EXPLOSION) {
            p->SetExplosionTarget(CPoint(420, 300));
        }
        p->AddToArea(&m_bed.Area(), CPoint(320, 260), c.nHeight, CGameObject::LIST_FRONT);
        for (int n = 0; n < c.nTicks; n++) {
            p->AIUpdate();
        }
        ASSERT_FALSE(p->m_particleList.IsEmpty());
        m_bed.World().FillBackSurface(static_cast<uint32_t>(c.wType + c.nHeight));
        const VidRef::Image before = m_bed.BackSurface();
        const ParticleBoxReference ref
            = ParticleBoxReference::SparkEffect(*p, m_bed.Area().m_cOmnara, m_bed.Mode(), EVidFormat::RGB565);
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        const VidRef::Image after = m_bed.BackSurface();
        EXPECT_NE(after.aBytes, before.aBytes);
        EXPECT_EQ(VidRef::CompareImages(ref.Draw(before), after, d, "sparks"), "");
    }
}

// The blood spray: the landed splash droplets as dots, then the droplets already released (in
// order, up to the first not yet due) as blobs of a random size 1-5, each lit by the area's
// global light; the box at the cloud's drawing origin.
TEST_F(ParticleDrawingTest, BloodSprayDrawnAsTheReferenceDraws)
{
    const VidRef::Display d(EVidFormat::RGB565);
    for (int nTicks : { 0, 3, 9 }) {
        SCOPED_TRACE(nTicks);
        srand(5);
        CParticleCloud cloud(&m_bed.Area(), 300, 250, 40, 4, CParticleCloud::TYPE_SPRAY, 80);
        for (int n = 0; n < nTicks; n++) {
            cloud.AIUpdate();
        }
        ASSERT_FALSE(cloud.m_particleList.IsEmpty() && cloud.m_landedList.IsEmpty());
        COmnara& view = m_bed.Area().m_cOmnara;
        const COLORREF light = view.GetGlobalLighting(FALSE);
        auto lit = [light](COLORREF rgb) {
            uint32_t out = 0;
            for (int shift : { 0, 8, 16 }) {
                out |= ((((rgb >> shift) & 0xFF) * ((light >> shift) & 0xFF)) >> 8) << shift;
            }
            return out;
        };
        ParticleBoxReference ref(
            view, cloud.m_rBounds, cloud.m_ptDrawOrigin.x, cloud.m_ptDrawOrigin.y, EVidFormat::RGB565);
        for (POSITION pos = cloud.m_landedList.GetHeadPosition(); pos != nullptr;) {
            const auto* p = static_cast<const CParticle*>(cloud.m_landedList.GetNext(pos));
            ref.Add(*p, lit(p->m_rgbColor), VidRef::PARTICLE_DOTS, 5);
        }
        // The blob sizes come from rand in drawing order: replay them from a seed.
        srand(99);
        for (POSITION pos = cloud.m_particleList.GetHeadPosition(); pos != nullptr;) {
            const auto* p = static_cast<const CParticle*>(cloud.m_particleList.GetNext(pos));
            if (p->m_wReserved > cloud.m_nTicks) {
                break;
            }
            const int nSize = cloud.m_nRenderMode == 2 ? 1 + ((rand() * 5) >> 15) : 5;
            ref.Add(*p, lit(p->m_rgbColor), cloud.m_nRenderMode, nSize);
        }
        m_bed.World().FillBackSurface(static_cast<uint32_t>(40 + nTicks));
        const VidRef::Image before = m_bed.BackSurface();
        srand(99);
        cloud.Render(m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        const VidRef::Image after = m_bed.BackSurface();
        EXPECT_NE(after.aBytes, before.aBytes);
        EXPECT_EQ(VidRef::CompareImages(ref.Draw(before), after, d, "blood-spray"), "");
    }
}

} // namespace
