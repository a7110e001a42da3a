// The built-in family's shared parts: the update guard under the game's freeze, the strike of one
// object with its two first-object rules, and the instant projectile fired at an object that
// cannot be reached.
#include <memory>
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
#include "CProjectileFamily.h"
#include "CProjectileLightning.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD FAMILY_TEST_ANIMATION = 0x7F01;

class FamilyTestScripted : public CGameAIBase {
public:
    FamilyTestScripted() { m_objectType = CGameObject::TYPE_DOOR; }
};

class FamilyTestPlain : public CGameObject {
public:
    FamilyTestPlain() { m_objectType = CGameObject::TYPE_SOUND; }
};

class CProjectileFamilyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(FAMILY_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(FAMILY_TEST_ANIMATION), CPoint(400, 96));
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        Messages().clear();
    }

    void TearDown() override
    {
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
        g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
        Messages().clear();
    }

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

    template <class T> LONG Place(T* pObject, const CPoint& pt)
    {
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pObject, -1), CGameObjectArray::SUCCESS);
        pObject->AddToArea(&m_bed.Area(), pt, 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        return id;
    }

    // An id the object table held once and holds no more.
    LONG GoneId()
    {
        auto* pObject = new FamilyTestPlain();
        const LONG id = Place(pObject, CPoint(500, 300));
        pObject->RemoveFromArea();
        CGameObject* pGone = nullptr;
        EXPECT_EQ(m_bed.Game().m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pGone, -1),
            CGameObjectArray::SUCCESS);
        delete pGone;
        return id;
    }

    static CGameEffect* Effect(DWORD nTargetType)
    {
        auto* p = new CGameEffect();
        p->m_targetType = nTargetType;
        return p;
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

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

// While the freeze holds another object, a flying bolt and a bounce bolt neither move, animate
// nor count down; the exempt object's own projectile updates; without a freeze both update.
TEST_F(CProjectileFamilyTest, UpdateGuardUnderTheFreeze)
{
    auto* pBolt = CProjectile::CreateProjectile(40, m_pSource);
    pBolt->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
    auto* pBounce = new CProjectileLightningBounce();
    pBounce->Fire(&m_bed.Area(), m_pSource->m_id, m_pSource->m_id, 600, 96, 0, 0);
    const LONG boltId = pBolt->m_id;
    const LONG bounceId = pBounce->m_id;
    ASSERT_TRUE(Alive(boltId));
    ASSERT_TRUE(Alive(bounceId));
    const struct {
        const char* szCase;
        LONG nFreeze;
        LONG exemptId;
        BOOL bBoltMoves;
        BOOL bBounceMoves;
    } aCases[] = {
        { "another object exempt", 10, m_pTarget->m_id, FALSE, FALSE },
        { "the bolt exempt", 10, boltId, TRUE, FALSE },
        { "the bounce bolt exempt", 10, bounceId, FALSE, TRUE },
        { "no freeze", 0, -1, TRUE, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = c.nFreeze;
        g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = c.exemptId;
        const CPoint ptBolt = pBolt->GetPos();
        const CPoint ptBounce = pBounce->GetPos();
        const LONG nLifetime = pBounce->m_nLifetime;
        pBolt->AIUpdate();
        pBounce->AIUpdate();
        EXPECT_EQ(pBolt->GetPos() != ptBolt, static_cast<bool>(c.bBoltMoves));
        EXPECT_EQ(pBounce->GetPos() != ptBounce, static_cast<bool>(c.bBounceMoves));
        EXPECT_EQ(pBounce->m_nLifetime, c.bBounceMoves ? nLifetime - 1 : nLifetime);
    }
}

// The strike of one object: the effects aimed at the source go only while the first-object flag
// is set; rule 1 clears it after any object that could be accessed, rule 2 only after a scripted
// one; an object that cannot be accessed leaves it; an immune creature takes nothing.
TEST_F(CProjectileFamilyTest, StrikeVariantsAndTheFirstObjectFlag)
{
    const LONG plainId = Place(new FamilyTestPlain(), CPoint(200, 200));
    const LONG doorId = Place(new FamilyTestScripted(), CPoint(220, 200));
    const LONG goneId = GoneId();
    const LONG creatureId = m_pTarget->m_id;
    CGameSprite* pImmune = m_bed.AddCreature(CreatureTestBed::Creature(FAMILY_TEST_ANIMATION), CPoint(300, 300));
    ASSERT_NE(pImmune, nullptr);
    const WORD nType = 39;
    pImmune->GetActiveStats()->m_projectileImmunities.AddTail(nType);
    const LONG immuneId = pImmune->m_id;
    using ProjectileFamily::FIRST_CLEARED_BY_ANY;
    using ProjectileFamily::FIRST_CLEARED_BY_SCRIPTED;
    const struct {
        const char* szCase;
        ProjectileFamily::EFirstObjectRule eRule;
        std::vector<LONG> aIds;
        size_t nToSource;
        std::vector<LONG> aStruck;
        BOOL bFirstAfter;
    } aCases[] = {
        { "no object", FIRST_CLEARED_BY_ANY, {}, 0, {}, TRUE },
        { "1: plain then door", FIRST_CLEARED_BY_ANY, { plainId, doorId }, 0, { doorId }, FALSE },
        { "2: plain then door", FIRST_CLEARED_BY_SCRIPTED, { plainId, doorId }, 1, { doorId }, FALSE },
        { "2: plain only", FIRST_CLEARED_BY_SCRIPTED, { plainId }, 0, {}, TRUE },
        { "1: immune then creature", FIRST_CLEARED_BY_ANY, { immuneId, creatureId }, 0, { creatureId }, FALSE },
        { "2: immune then creature", FIRST_CLEARED_BY_SCRIPTED, { immuneId, creatureId }, 0, { creatureId }, FALSE },
        { "1: gone then door", FIRST_CLEARED_BY_ANY, { goneId, doorId }, 1, { doorId }, FALSE },
        { "1: door then creature", FIRST_CLEARED_BY_ANY, { doorId, creatureId }, 1, { doorId, creatureId }, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        CProjectile p;
        p.m_nProjectileType = nType;
        p.m_sourceId = m_pSource->m_id;
        p.AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE));
        p.AddEffect(Effect(2));
        BOOL bFirst = TRUE;
        for (LONG id : c.aIds) {
            ProjectileFamily::StrikeObject(p, id, &bFirst, c.eRule);
        }
        EXPECT_EQ(AddedTo(m_pSource->m_id), c.nToSource);
        size_t nStruck = 0;
        for (LONG id : c.aStruck) {
            EXPECT_EQ(AddedTo(id), 1u) << id;
            nStruck++;
        }
        EXPECT_EQ(Messages().size(), c.nToSource + nStruck);
        EXPECT_EQ(bFirst, c.bFirstAfter);
        // The carried effects stay in the projectile.
        EXPECT_EQ(p.m_effectList.GetCount(), 2);
    }
}

// The instant projectile fired at an object that cannot be accessed sends nothing at all, not even
// the effects aimed at the source, and its effects die with it.
TEST_F(CProjectileFamilyTest, InstantAtAnUnreachableObjectSendsNothing)
{
    const LONG goneId = GoneId();
    const LONG nBefore = CGameEffect::GetInstanceCount();
    CProjectile* p = CProjectile::CreateProjectile(1, m_pSource);
    p->AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE));
    p->AddEffect(Effect(2));
    p->Fire(&m_bed.Area(), m_pSource->m_id, goneId, 0, 0, 0, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
}

} // namespace
