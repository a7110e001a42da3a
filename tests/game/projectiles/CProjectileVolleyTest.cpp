// Volleys and chains: one, two and five sub-projectiles with their drifts and one fire sound; a
// chain of one strike, a chain whose target stands alone, and the chain switch.
#include <algorithm>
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
#include "CProjectileLightning.h"
#include "CProjectileVolley.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD VOLLEY_TEST_ANIMATION = 0x7F01;
// Sub-projectiles of type 40: BAM bolts that keep a fire sound.
constexpr WORD BOLT_TYPE_INDEX = 39;

class CProjectileVolleyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(VOLLEY_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(VOLLEY_TEST_ANIMATION), CPoint(400, 96));
        ASSERT_NE(m_pSource, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // The callers of the effects sent to id.
    std::vector<LONG> CallersOf(LONG id)
    {
        std::vector<LONG> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageAddEffect::SUBTYPE && p->m_targetId == id) {
                a.push_back(p->m_callerId);
            }
        }
        return a;
    }

    template <class T> std::vector<T*> OnArea()
    {
        m_bed.Area().UpdateVertLists();
        std::vector<T*> a;
        for (POSITION pos = m_bed.Area().m_lVertSort.GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(m_bed.Area().m_lVertSort.GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                == CGameObjectArray::SUCCESS) {
                if (auto* p = dynamic_cast<T*>(pObject)) {
                    a.push_back(p);
                }
                m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            }
        }
        return a;
    }

    // Updates every projectile on the area until the chain is gone; the chain's updates.
    int RunChain()
    {
        int nUpdates = 0;
        while (!OnArea<CProjectileChain>().empty() && nUpdates < 2000) {
            for (CProjectile* p : OnArea<CProjectile>()) {
                p->AIUpdate();
            }
            nUpdates++;
        }
        for (CProjectile* p : OnArea<CProjectile>()) {
            p->RemoveSelf();
        }
        return nUpdates;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

// The aim from (100, 96) to (400, 96) is (20480, 0) at speed 20: the k-th pair drifts k x 20480
// to either side and loses 512 k a step; the odd last one flies straight with decay 20. Only the
// first sub-projectile has a fire sound. Every one carries a copy of the effect.
TEST_F(CProjectileVolleyTest, PairsDriftAndOneFireSound)
{
    using Drift = std::pair<std::pair<LONG, LONG>, WORD>;
    const struct {
        SHORT nCount;
        std::vector<Drift> drifts;
    } aCases[] = {
        { 1, { { { 0, 0 }, 20 } } },
        { 2, { { { 0, -20480 }, 512 }, { { 0, 20480 }, 512 } } },
        { 5,
            { { { 0, -20480 }, 512 }, { { 0, 20480 }, 512 }, { { 0, -40960 }, 1024 }, { { 0, 40960 }, 1024 },
                { { 0, 0 }, 20 } } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nCount);
        auto* pVolley = new CProjectileVolley(CResRef("SPMAGMIS"), c.nCount, BOLT_TYPE_INDEX, 0);
        ASSERT_EQ(pVolley->m_subProjectiles.GetCount(), c.nCount);
        int nSounds = 0;
        for (POSITION pos = pVolley->m_subProjectiles.GetHeadPosition(); pos != nullptr;) {
            nSounds += static_cast<CProjectile*>(pVolley->m_subProjectiles.GetNext(pos))->m_fireSound.IsEmpty() ? 0 : 1;
        }
        EXPECT_EQ(nSounds, 1);
        pVolley->AddEffect(new CGameEffect());
        pVolley->Fire(&m_bed.Area(), m_pSource->m_id, m_pTarget->m_id, 0, 0, 0, 0);
        std::vector<Drift> got;
        for (CProjectileLightningBolt* p : OnArea<CProjectileLightningBolt>()) {
            got.push_back({ { p->m_drift.x, p->m_drift.y }, p->m_nDriftDecay });
            EXPECT_EQ(p->m_bHomingHeight, p->m_drift != CPoint(0, 0) ? 1 : 0);
            EXPECT_EQ(p->m_effectList.GetCount(), 1);
            p->RemoveSelf();
        }
        std::vector<Drift> want = c.drifts;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    // A volley at a target that cannot be reached fires nothing and goes with its sub-projectiles.
    auto* pLost = new CProjectileVolley(CResRef("SPMAGMIS"), 3, BOLT_TYPE_INDEX, 0);
    pLost->Fire(&m_bed.Area(), m_pSource->m_id, 12345, 0, 0, 0, 0);
    EXPECT_TRUE(OnArea<CProjectile>().empty());
}

// A chain of one strike ends after its interval, without searching (91 updates); a chain whose
// target stands alone ends the same way with a strike left. With the switch 1 the second strike
// is the caster's; with 0 it is the first target's.
TEST_F(CProjectileVolleyTest, Chains)
{
    auto fire = [&](CProjectileChain* p, LONG targetId) {
        p->SetTargetType(CAIObjectType::ANYONE);
        p->AddEffect(new CGameEffect());
        p->Fire(&m_bed.Area(), m_pSource->m_id, targetId, 0, 0, 0, 0);
    };
    auto* pOne = static_cast<CProjectileChain*>(CProjectile::CreateProjectile(81, m_pSource));
    fire(pOne, m_pTarget->m_id);
    EXPECT_EQ(CallersOf(m_pTarget->m_id), std::vector<LONG>({ m_pSource->m_id }));
    EXPECT_EQ(RunChain(), CProjectileChainStrike::STRIKE_INTERVAL + 1);
    Messages().clear();

    CGameSprite* pAlone = m_bed.AddCreature(CreatureTestBed::Creature(VOLLEY_TEST_ANIMATION), CPoint(600, 450));
    ASSERT_NE(pAlone, nullptr);
    auto* pTwo = static_cast<CProjectileChain*>(CProjectile::CreateProjectile(82, m_pSource));
    fire(pTwo, pAlone->m_id);
    EXPECT_EQ(RunChain(), CProjectileChainStrike::STRIKE_INTERVAL + 1);
    EXPECT_EQ(CallersOf(pAlone->m_id).size(), 1u);
    Messages().clear();

    CGameSprite* pNext = m_bed.AddCreature(CreatureTestBed::Creature(VOLLEY_TEST_ANIMATION), CPoint(450, 150));
    ASSERT_NE(pNext, nullptr);
    const struct {
        LONG nSwitch;
        LONG nSecondCaller;
    } aSwitches[] = { { 1, m_pSource->m_id }, { 0, m_pTarget->m_id } };
    for (const auto& s : aSwitches) {
        SCOPED_TRACE(s.nSwitch);
        auto* pChain = new CProjectileChain(CResRef("SPMAGMIS"), 2, 5, s.nSwitch,
            CProjectileChainStrike::STRIKE_TYPE_INDEX, CAIObjectType::ANYONE);
        pChain->m_nSearchValue = 1;
        fire(pChain, m_pTarget->m_id);
        RunChain();
        EXPECT_EQ(CallersOf(m_pTarget->m_id), std::vector<LONG>({ m_pSource->m_id }));
        EXPECT_EQ(CallersOf(pNext->m_id), std::vector<LONG>({ s.nSecondCaller }));
        Messages().clear();
    }
}

} // namespace
