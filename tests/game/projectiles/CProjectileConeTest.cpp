// The cone projectiles: the flame cone's lattice for n = 0, 3 and 4 and its bound, its start
// beside the caster's launch point, the struck objects of the triangles (the colour spray's
// target struck twice, the flame cone's copies marked), the lifetimes and the spray at a point.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileCone.h"
#include "CTavrelTessel.h"
#include "COmnara.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ProjectileDrawingReference.h"
#include "VidRef.h"

namespace {

constexpr WORD CONE_TEST_ANIMATION = 0x7F01;

class CProjectileConeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPBRNHND", "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(CONE_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(CONE_TEST_ANIMATION), CPoint(400, 96));
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        m_ptLaunch = m_pSource->GetPos();
        CProjectile::GetLaunchPoint(m_pSource->m_id, &m_ptLaunch, TRUE);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    std::vector<CMessageAddEffect*> AddedTo(LONG id)
    {
        std::vector<CMessageAddEffect*> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageAddEffect::SUBTYPE && p->m_targetId == id) {
                a.push_back(static_cast<CMessageAddEffect*>(p.get()));
            }
        }
        return a;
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

    // The objects of class T on the area's lists.
    template <class T> std::vector<T*> OnArea()
    {
        std::vector<T*> a;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortBack }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* pObject = nullptr;
                if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                    == CGameObjectArray::SUCCESS) {
                    if (auto* p = dynamic_cast<T*>(pObject)) {
                        a.push_back(p);
                    }
                    m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                }
            }
        }
        return a;
    }

    // Updates every cone and piece until none is left; the number of updates.
    int RunOut()
    {
        int nUpdates = 0;
        for (;;) {
            m_bed.Area().UpdateVertLists();
            std::vector<CProjectileBAM*> a = OnArea<CProjectileBAM>();
            if (a.empty() || nUpdates > 1000) {
                return nUpdates;
            }
            for (CProjectileBAM* p : a) {
                p->AIUpdate();
            }
            nUpdates++;
        }
    }

    CProjectileFlameCone* FireFlameCone(const CPoint& ptAt, LONG targetId, BOOL bEffect)
    {
        auto* p = static_cast<CProjectileFlameCone*>(CProjectile::CreateProjectile(25, m_pSource));
        if (bEffect) {
            p->AddEffect(new CGameEffect());
        }
        p->Fire(&m_bed.Area(), m_pSource->m_id, targetId, ptAt.x, ptAt.y, 0, 0);
        m_bed.Area().UpdateVertLists();
        return p;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
    CGameSprite* m_pTarget = nullptr;
    CPoint m_ptLaunch;
};

// Aimed along +x from 10 pixels beyond the launch point, 32 n + 16 pixels away: n steps. The
// pieces stand at the lattice points a left + b right, 1 <= a + b <= n (two for n = 0); n is held
// to 32 (560 pieces). All of them end with the cone after its 55 updates.
TEST_F(CProjectileConeTest, FlameLatticeAndItsBound)
{
    const struct {
        LONG nDistance;
        size_t nPieces;
    } aCases[] = { { 16, 2 }, { 3 * 32 + 16, 9 }, { 4 * 32 + 16, 14 }, { 40 * 32 + 16, 560 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nDistance);
        CProjectileFlameCone* p
            = FireFlameCone(CPoint(m_ptLaunch.x + 10 + c.nDistance, m_ptLaunch.y), CGameObjectArray::INVALID_INDEX, FALSE);
        ASSERT_EQ(p->GetPos(), CPoint(m_ptLaunch.x + 10, m_ptLaunch.y));
        std::vector<CProjectileFlamePiece*> a = OnArea<CProjectileFlamePiece>();
        ASSERT_EQ(a.size(), c.nPieces);
        // Direction 12 (+x): a left step is (32, -14), a right step (32, 14); the nearest two
        // pieces stand one step from the start.
        int nNearest = 0;
        for (CProjectileFlamePiece* q : a) {
            EXPECT_EQ(q->m_nLifetime, CProjectileFlameCone::LIFETIME);
            EXPECT_EQ(q->m_nDirection, 12);
            const CPoint d(q->GetPos().x - p->GetPos().x, q->GetPos().y - p->GetPos().y);
            EXPECT_EQ(d.x % 32, 0);
            if (d.x == 32 && (d.y == 14 || d.y == -14)) {
                nNearest++;
            }
        }
        EXPECT_EQ(nNearest, 2);
        EXPECT_EQ(RunOut(), CProjectileFlameCone::LIFETIME);
    }
}

// The start moves 10 pixels toward the aim on each axis where the aim is more than 10 pixels off.
TEST_F(CProjectileConeTest, FlameStartBesideTheLaunchPoint)
{
    const struct {
        CPoint offset;
        CPoint start;
    } aCases[] = {
        { CPoint(200, 0), CPoint(10, 0) },
        { CPoint(-200, 0), CPoint(-10, 0) },
        { CPoint(0, 200), CPoint(0, 10) },
        { CPoint(150, -150), CPoint(10, -10) },
        { CPoint(10, -10), CPoint(0, 0) },
        { CPoint(11, -11), CPoint(10, -10) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        CProjectileFlameCone* p = FireFlameCone(
            CPoint(m_ptLaunch.x + c.offset.x, m_ptLaunch.y + c.offset.y), CGameObjectArray::INVALID_INDEX, FALSE);
        EXPECT_EQ(p->GetPos(), CPoint(m_ptLaunch.x + c.start.x, m_ptLaunch.y + c.start.y));
        RunOut();
    }
}

// A target inside the triangle takes the carried effect twice: once struck, once delivered. The
// flame cone marks the struck copy (effect flag 4) and not the delivered one; n = 0 strikes
// nothing. A cone whose caster cannot be reached fires nothing.
TEST_F(CProjectileConeTest, TriangleStrikes)
{
    auto* pSpray = CProjectile::CreateProjectile(97, m_pSource);
    pSpray->AddEffect(new CGameEffect());
    pSpray->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    EXPECT_EQ(AddedTo(m_pTarget->m_id).size(), 2u);
    EXPECT_EQ(AddedTo(m_pSource->m_id).size(), 0u);
    RunOut();
    Messages().clear();

    FireFlameCone(m_pTarget->GetPos(), m_pTarget->m_id, TRUE);
    std::vector<CMessageAddEffect*> a = AddedTo(m_pTarget->m_id);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->m_pEffect->m_effectFlags & 0x4, 0x4u);
    EXPECT_EQ(a[1]->m_pEffect->m_effectFlags & 0x4, 0u);
    RunOut();
    Messages().clear();

    // n = 0: only the delivery.
    FireFlameCone(CPoint(m_ptLaunch.x + 26, m_ptLaunch.y), m_pTarget->m_id, TRUE);
    EXPECT_EQ(AddedTo(m_pTarget->m_id).size(), 1u);
    RunOut();
    Messages().clear();

    auto* pLost = static_cast<CProjectileFlameCone*>(CProjectile::CreateProjectile(25, m_pSource));
    pLost->AddEffect(new CGameEffect());
    pLost->Fire(&m_bed.Area(), 12345, m_pTarget->m_id, 400, 96, 0, 0);
    m_bed.Area().UpdateVertLists();
    EXPECT_TRUE(OnArea<CProjectileBAM>().empty());
    EXPECT_TRUE(Messages().empty());
}

// The spray fired at a point leaves at its first update; aimed at a creature it lives 55 updates
// and turns the caster toward the target. The burning hands live 30 updates, also after their
// target is gone.
TEST_F(CProjectileConeTest, Lifetimes)
{
    auto* pSpray = CProjectile::CreateProjectile(97, m_pSource);
    pSpray->Fire(&m_bed.Area(), m_pSource->m_id, CGameObjectArray::INVALID_INDEX, 300, 300, 0, 0);
    EXPECT_EQ(RunOut(), 1);

    m_pSource->SetDirection(0);
    pSpray = CProjectile::CreateProjectile(97, m_pSource);
    pSpray->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    EXPECT_EQ(RunOut(), CProjectileColorSpray::LIFETIME);
    EXPECT_EQ(m_pSource->m_nTargetDirection, 12);

    auto* pHands = CProjectile::CreateProjectile(22, m_pSource);
    pHands->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    pHands->m_targetId = 9999;
    EXPECT_EQ(RunOut(), CProjectileBurningHands::LIFETIME);
}

// A flame piece of a cone aimed down the screen (direction 0: sequence 0, not mirrored) draws
// its frame on its point as a naive drawing of the frame over a copy of the screen does.
TEST_F(CProjectileConeTest, FlamePieceDrawnAsTheReferenceDraws)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    FireFlameCone(CPoint(m_ptLaunch.x, m_ptLaunch.y + 100), CGameObjectArray::INVALID_INDEX, FALSE);
    std::vector<CProjectileFlamePiece*> a = OnArea<CProjectileFlamePiece>();
    ASSERT_FALSE(a.empty());
    CProjectileFlamePiece* p = a[0];
    ASSERT_EQ(p->m_nDirection, 0);
    m_bed.Frame();
    const VidRef::Display d(EVidFormat::RGB565);
    const COmnara& view = m_bed.Area().m_cOmnara;
    m_bed.World().FillBackSurface(9);
    const VidRef::Image before = m_bed.BackSurface();
    p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
    // The piece's colours: the cone's range palette (range 0 set to colour 71), copied.
    VidRef::Cell cell = CWorldFixture::SpriteReference(0xFFFFFF);
    ASSERT_EQ(p->m_palette.m_nEntries, 256);
    EXPECT_EQ(p->m_palette.m_rangeColors[0], 71);
    cell.palette.assign(256, VidRef::Entry());
    for (int i = 0; i < 256; i++) {
        const RGBQUAD& e = p->m_palette.m_pPalette[i];
        cell.palette[i] = VidRef::Entry { e.rgbBlue, e.rgbGreen, e.rgbRed, e.rgbReserved };
    }
    cell.ePaletteType = VidRef::PALETTE_RANGE;
    const VidRef::Image want = ProjectileDrawingReference::Draw(
        before, view, p->GetPos(), cell, d, CProjectileBAM::RENDER_DEFAULT | CProjectileBAM::RENDER_COPYFROMBACK, 128);
    EXPECT_EQ(VidRef::CompareImages(want, m_bed.BackSurface(), d, "flame-piece"), "");
    EXPECT_NE(before.aBytes, m_bed.BackSurface().aBytes);
    RunOut();
    m_bed.StopDisplay();
}

} // namespace
