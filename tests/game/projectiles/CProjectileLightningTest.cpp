// The bouncing lightning: the wall rule (an exact diagonal takes the horizontal rule), the bounce
// limit, the strike passes on even game times (the first one striking nothing), the start at the
// source's launch point, a bolt with nowhere to go, and the bolt that releases a bounce bolt on
// arrival.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileLightning.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD LIGHTNING_TEST_ANIMATION = 0x7F01;
// The one impassable cell of the fixture's search map (pixels 304-319, 228-239).
constexpr int PILLAR_X = 19;
constexpr int PILLAR_Y = 19;

std::vector<std::string> PillarRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    a[PILLAR_Y][PILLAR_X] = '0';
    return a;
}

// An object that is not scripted and launches from its position.
class LightningTestPlain : public CGameObject {
public:
    LightningTestPlain() { m_objectType = CGameObject::TYPE_SOUND; }
};

class CProjectileLightningTest : public ::testing::Test {
protected:
    CProjectileLightningTest()
        : m_bed(PillarRows())
    {
    }

    void SetUp() override
    {
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(LIGHTNING_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(LIGHTNING_TEST_ANIMATION), CPoint(400, 96));
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    size_t AddedTo(LONG id)
    {
        size_t n = 0;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageAddEffect::SUBTYPE && p->m_targetId == id) {
                n++;
            }
        }
        return n;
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

    // The bounce bolts on the area's front list.
    std::vector<CProjectileLightningBounce*> Bounces()
    {
        m_bed.Area().UpdateVertLists();
        std::vector<CProjectileLightningBounce*> a;
        for (POSITION pos = m_bed.Area().m_lVertSort.GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(m_bed.Area().m_lVertSort.GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                == CGameObjectArray::SUCCESS) {
                if (auto* p = dynamic_cast<CProjectileLightningBounce*>(pObject)) {
                    a.push_back(p);
                }
                m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            }
        }
        return a;
    }

    // A bounce bolt fired from the source and then put at the pixel point with the velocity.
    CProjectileLightningBounce* BoltAt(const CPoint& pt, const CPoint& velocity, LONG nLimit)
    {
        auto* p = new CProjectileLightningBounce();
        p->m_nBounceLimit = nLimit;
        p->Fire(&m_bed.Area(), m_pSource->m_id, m_pSource->m_id, 600, 400, 0, 0);
        p->m_posExact = CPoint(pt.x * 1024, pt.y * 4096 / 3);
        p->m_pos = pt;
        p->m_velocity = velocity;
        return p;
    }

    void SetGameTime(DWORD n) { m_bed.Game().GetWorldTimer().m_gameTime = n; }

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

// A step from (300, 225) to (328, 246) passes the pillar; the cells one step back along x and
// along y are open. An exact diagonal takes the horizontal rule (x turned round); a step that is
// steeper by one unit takes the vertical rule (y turned round). The bounce limit: -1 never ends
// the bolt by bouncing, 1 ends it at the first blocked step, 2 counts one down and bounces.
TEST_F(CProjectileLightningTest, WallRuleAndBounceLimit)
{
    const LONG V = 28963; // 40 pixels a step along the diagonal, in fixed point
    const struct {
        const char* szCase;
        CPoint velocity;
        LONG nLimit;
        BOOL bAlive;
        CPoint velocityAfter;
        LONG nLimitAfter;
    } aCases[] = {
        { "diagonal: the horizontal rule", CPoint(V, V), -1, TRUE, CPoint(-V, V), -1 },
        { "steeper: the vertical rule", CPoint(V - 1, V), -1, TRUE, CPoint(V - 1, -V), -1 },
        { "flatter: the horizontal rule", CPoint(V, V - 1), -1, TRUE, CPoint(-V, V - 1), -1 },
        { "limit 1 ends it", CPoint(V, V), 1, FALSE, CPoint(), 0 },
        { "limit 2 bounces once", CPoint(V, V), 2, TRUE, CPoint(-V, V), 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CProjectileLightningBounce* p = BoltAt(CPoint(300, 225), c.velocity, c.nLimit);
        const LONG id = p->m_id;
        p->AIUpdate();
        ASSERT_EQ(Alive(id), c.bAlive);
        if (!c.bAlive) {
            continue;
        }
        EXPECT_EQ(p->m_velocity, c.velocityAfter);
        EXPECT_EQ(p->m_nBounceLimit, c.nLimitAfter);
        // The position stepped back along the axis turned round.
        if (c.velocityAfter.x != c.velocity.x) {
            EXPECT_EQ(p->m_pos.x, 271);
        } else {
            EXPECT_EQ(p->m_pos.y, 203);
        }
        p->RemoveSelf();
    }
    // Without walls the default bolt lives its 60 updates and ends at the next one.
    CProjectileLightningBounce* p = BoltAt(CPoint(320, 400), CPoint(0, 0), -1);
    const LONG id = p->m_id;
    for (int n = 0; n < CProjectileLightningBounce::LIFETIME; n++) {
        p->AIUpdate();
    }
    EXPECT_TRUE(Alive(id));
    p->AIUpdate();
    EXPECT_FALSE(Alive(id));
    // Leaving the area ends it.
    p = BoltAt(CPoint(630, 400), CPoint(40 * 1024, 0), -1);
    const LONG outId = p->m_id;
    p->AIUpdate();
    EXPECT_FALSE(Alive(outId));
}

// Strike passes run on even game times only; the first even update after Fire strikes nothing;
// a creature that stays within 39 pixels is struck on every later even update; the source is not
// spared.
TEST_F(CProjectileLightningTest, StrikesOnEvenTimesAfterTheFirst)
{
    CGameSprite* pNear = m_bed.AddCreature(CreatureTestBed::Creature(LIGHTNING_TEST_ANIMATION), CPoint(520, 300));
    CGameSprite* pFar = m_bed.AddCreature(CreatureTestBed::Creature(LIGHTNING_TEST_ANIMATION), CPoint(560, 300));
    ASSERT_NE(pNear, nullptr);
    ASSERT_NE(pFar, nullptr);
    auto* p = new CProjectileLightningBounce();
    p->AddEffect(new CGameEffect());
    p->Fire(&m_bed.Area(), m_pSource->m_id, m_pSource->m_id, 600, 400, 0, 0);
    p->m_posExact = CPoint(500 * 1024, 300 * 4096 / 3);
    p->m_pos = CPoint(500, 300);
    p->m_velocity = CPoint(0, 0);
    m_bed.Area().UpdateVertLists();
    const struct {
        DWORD nTime;
        size_t nNear;
    } aSteps[] = { { 10, 0 }, { 11, 0 }, { 12, 1 }, { 13, 1 }, { 14, 2 } };
    for (const auto& s : aSteps) {
        SCOPED_TRACE(s.nTime);
        SetGameTime(s.nTime);
        p->AIUpdate();
        EXPECT_EQ(AddedTo(pNear->m_id), s.nNear);
        EXPECT_EQ(AddedTo(pFar->m_id), 0u);
    }
    Messages().clear();
    // Beside the source: the source is struck too.
    p->m_posExact = CPoint(110 * 1024, 96 * 4096 / 3);
    p->m_pos = CPoint(110, 96);
    m_bed.Area().UpdateVertLists();
    SetGameTime(16);
    p->AIUpdate();
    EXPECT_EQ(AddedTo(m_pSource->m_id), 1u);
    p->RemoveSelf();
}

// The launcher's bolt starts at the caster's launch point and aims at the target point; a bolt
// fired at its own start point from a source standing there has no velocity and ends at its
// first update; the launcher itself is never registered.
TEST_F(CProjectileLightningTest, StartPointAndNowhereToGo)
{
    CPoint ptLaunch = m_pSource->GetPos();
    CProjectile::GetLaunchPoint(m_pSource->m_id, &ptLaunch, TRUE);
    CProjectile* pLauncher = CProjectile::CreateProjectile(206, m_pSource);
    pLauncher->AddEffect(new CGameEffect());
    pLauncher->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 500, 96, 0, 0);
    std::vector<CProjectileLightningBounce*> a = Bounces();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->GetPos(), ptLaunch);
    EXPECT_EQ(a[0]->m_sourceId, m_pSource->m_id);
    EXPECT_EQ(a[0]->m_targetId, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(a[0]->m_nBounceLimit, 1);
    EXPECT_EQ(a[0]->m_effectList.GetCount(), 1);
    EXPECT_GT(a[0]->m_velocity.x, 0);
    EXPECT_EQ(a[0]->m_bSpecial, 1);
    a[0]->RemoveSelf();

    LONG plainId = CGameObjectArray::INVALID_INDEX;
    auto* pPlain = new LightningTestPlain();
    ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&plainId, pPlain, -1), CGameObjectArray::SUCCESS);
    pPlain->AddToArea(&m_bed.Area(), CPoint(250, 250), 0, CGameObject::LIST_FRONT);
    auto* p = new CProjectileLightningBounce();
    p->Fire(&m_bed.Area(), plainId, plainId, 250, 250, 0, 0);
    const LONG id = p->m_id;
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(p->m_velocity, CPoint(0, 0));
    EXPECT_EQ(p->m_nLifetime, 0);
    p->AIUpdate();
    EXPECT_FALSE(Alive(id));
}

// The bolt flies to its target; on arrival the effects aimed at the source go to it twice (when
// the bounce bolt is built and with the delivery), the target takes the carried effect, and the
// released bounce bolt carries a copy of the other effect only, going on eastward from the bolt.
TEST_F(CProjectileLightningTest, BoltReleasesABounceBoltOnArrival)
{
    CProjectile* pBolt = CProjectile::CreateProjectile(40, m_pSource);
    auto* pSelf = new CGameEffect();
    pSelf->m_targetType = CProjectile::TARGET_TYPE_SOURCE;
    pBolt->AddEffect(pSelf);
    pBolt->AddEffect(new CGameEffect());
    pBolt->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    const LONG id = pBolt->m_id;
    ASSERT_TRUE(Alive(id));
    for (int n = 0; n < 20 && Alive(id); n++) {
        pBolt->AIUpdate();
    }
    ASSERT_FALSE(Alive(id));
    EXPECT_EQ(AddedTo(m_pSource->m_id), 2u);
    EXPECT_EQ(AddedTo(m_pTarget->m_id), 1u);
    std::vector<CProjectileLightningBounce*> a = Bounces();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->m_effectList.GetCount(), 1);
    EXPECT_EQ(a[0]->m_sourceId, m_pSource->m_id);
    EXPECT_GT(a[0]->m_velocity.x, 0);
    EXPECT_EQ(a[0]->m_nBounceLimit, CProjectileLightningBounce::NO_BOUNCE_LIMIT);
    a[0]->RemoveSelf();
}

} // namespace
