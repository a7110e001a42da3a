// CProjectileFalling: the fall from one view height (the number of updates to land, the slanted
// start and the offset shrinking to 0), a target-less fall onto the point, the removal when the
// target is gone or leaves the area, and the impact: whom it strikes by the caster's allegiance,
// the effects aimed at the source that only the arrival delivers, the own target not struck twice
// when the PRO flag says so (the impact projectile built for it is destroyed), and the two impact
// visual effects.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileFalling.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD FALLING_TEST_ANIMATION = 0x7F01;
constexpr LONG VIEW_HEIGHT = 480;
const CPoint TARGET_POINT(400, 300);

class CProjectileFallingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<BYTE> aBam = CWorldFixture::SpriteBam().Bam();
        m_bed.Set().Record(CProjectileFalling::IMPACT_EFFECT_1, "BAM", aBam);
        m_bed.Set().Record(CProjectileFalling::IMPACT_EFFECT_2, "BAM", aBam);
        m_bed.Build();
        m_bed.Area().m_cOmnara.rViewPort = CRect(0, 0, 640, VIEW_HEIGHT);
        m_pCaster = Creature(CPoint(40, 40), 2);
        m_pTarget = Creature(TARGET_POINT, 200);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    CGameSprite* Creature(const CPoint& pt, BYTE nEA)
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(FALLING_TEST_ANIMATION), pt);
        EXPECT_NE(p, nullptr);
        if (p != nullptr) {
            p->GetAIType().SetEA(nEA);
        }
        return p;
    }

    static CGameEffect* Effect(DWORD nTargetType, LONG nParam1)
    {
        auto* p = new CGameEffect();
        p->m_effectId = 12;
        p->m_targetType = nTargetType;
        p->m_param1 = nParam1;
        return p;
    }

    // The falling projectile of the type from the caster, with one effect for the struck and one
    // aimed at the source, fired at the target (or at the point when targetId is -1).
    CProjectileFalling* Fire(WORD nType, LONG targetId, const CPoint& pt = TARGET_POINT, BOOL bOwnFlag = FALSE)
    {
        auto* p = dynamic_cast<CProjectileFalling*>(CProjectile::CreateProjectile(nType, m_pCaster));
        EXPECT_NE(p, nullptr);
        if (p == nullptr) {
            return nullptr;
        }
        p->m_bArrivalFlag16 = bOwnFlag;
        p->AddEffect(Effect(2, 5));
        p->AddEffect(Effect(CProjectile::TARGET_TYPE_SOURCE, 9));
        p->Fire(&m_bed.Area(), m_pCaster->m_id, targetId, pt.x, pt.y, 0, 0);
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

    // Updates the projectile until it is gone (at most nMax updates); the number of updates.
    int UpdateUntilGone(CProjectileFalling* p, LONG id, int nMax, std::vector<LONG>* pOffsets = nullptr)
    {
        for (int n = 1; n <= nMax; n++) {
            p->AIUpdate();
            if (!Alive(id)) {
                return n;
            }
            if (pOffsets != nullptr) {
                pOffsets->push_back(p->m_pos.x - TARGET_POINT.x);
            }
        }
        return -1;
    }

    // Effect messages to the object: those from the impact (caller: the falling projectile) and
    // those of the arrival (caller: the caster).
    struct SReceived {
        int nImpact = 0;
        int nArrival = 0;
    };
    SReceived Received(LONG targetId, LONG fallingId)
    {
        SReceived r;
        for (auto& pMessage : Messages()) {
            if (pMessage->GetMsgSubType() != CMessageAddEffect::SUBTYPE || pMessage->m_targetId != targetId) {
                continue;
            }
            auto* m = static_cast<CMessageAddEffect*>(pMessage.get());
            if (m->m_callerId == fallingId) {
                EXPECT_EQ(m->m_pEffect->m_param1, 5);
                EXPECT_NE(m->m_pEffect->m_effectFlags & 0x4, 0u);
                r.nImpact++;
            } else {
                EXPECT_EQ(m->m_callerId, m_pCaster->m_id);
                r.nArrival++;
            }
        }
        return r;
    }

    // The names of the visual effects on the area's lists.
    std::vector<std::string> VisualEffects()
    {
        m_bed.Area().UpdateVertLists();
        std::vector<std::string> a;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortBack, &m_bed.Area().m_lVertSortTop }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* pObject = nullptr;
                if (m_bed.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                    == CGameObjectArray::SUCCESS) {
                    if (auto* pEffect = dynamic_cast<CVisualEffect*>(pObject)) {
                        a.push_back(static_cast<LPCTSTR>(pEffect->m_resRef.GetResRefStr()));
                    }
                    m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                }
            }
        }
        std::sort(a.begin(), a.end());
        return a;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

// A 480-pixel view at speed 40: 12 updates to land (the impact in the update whose height is 40).
// Type 189 falls straight; type 266 starts (480 / 40) x 40 = 480 pixels to the +x side and its
// offset shrinks by 40 an update, to 40 at height 40. Without a target the fall ends on the point,
// the slanted one still drifting 40 an update from its start.
TEST_F(CProjectileFallingTest, FallFromOneViewHeight)
{
    std::vector<LONG> aSlanted;
    for (LONG n = 440; n >= 40; n -= 40) {
        aSlanted.push_back(n);
    }
    const struct {
        const char* szCase;
        WORD nType;
        BOOL bTarget;
        LONG nStartOffset;
        std::vector<LONG> aOffsets;
    } aCases[] = {
        { "189 at a target", 189, TRUE, 0, std::vector<LONG>(11, 0) },
        { "266 at a target", 266, TRUE, 480, aSlanted },
        { "189 at a point", 189, FALSE, 0, std::vector<LONG>(11, 0) },
        { "266 at a point", 266, FALSE, 480, aSlanted },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        CProjectileFalling* p = Fire(c.nType, c.bTarget ? m_pTarget->m_id : CGameObjectArray::INVALID_INDEX);
        ASSERT_NE(p, nullptr);
        const LONG id = p->m_id;
        ASSERT_TRUE(Alive(id));
        EXPECT_EQ(p->m_posZ, VIEW_HEIGHT);
        EXPECT_EQ(p->m_pos, CPoint(TARGET_POINT.x + c.nStartOffset, TARGET_POINT.y));
        EXPECT_EQ(p->m_ptTarget, TARGET_POINT);
        std::vector<LONG> aOffsets;
        EXPECT_EQ(UpdateUntilGone(p, id, 20, &aOffsets), 12);
        EXPECT_EQ(aOffsets, c.aOffsets);
        EXPECT_EQ(Received(m_pTarget->m_id, id).nArrival, c.bTarget ? 1 : 0);
    }
}

// The target followed while it walks; gone from the table or moved to another area: the projectile
// goes without delivering. A target that cannot be reached at the firing falls onto the point.
TEST_F(CProjectileFallingTest, TargetFollowedOrLost)
{
    CProjectileFalling* p = Fire(189, m_pTarget->m_id);
    const LONG id = p->m_id;
    p->AIUpdate();
    m_pTarget->m_pos = CPoint(300, 200);
    p->AIUpdate();
    EXPECT_EQ(p->m_pos, CPoint(300, 200));
    EXPECT_EQ(p->m_posZ, VIEW_HEIGHT - 80);

    m_pTarget->m_pArea = nullptr;
    p->AIUpdate();
    EXPECT_FALSE(Alive(id));
    m_pTarget->m_pArea = &m_bed.Area();

    CGameSprite* pGone = Creature(CPoint(200, 200), 128);
    p = Fire(189, pGone->m_id);
    const LONG idSecond = p->m_id;
    const LONG goneId = pGone->m_id;
    pGone->RemoveFromArea(); // a creature that is not global deletes itself
    ASSERT_FALSE(Alive(goneId));
    p->AIUpdate();
    EXPECT_FALSE(Alive(idSecond));
    EXPECT_EQ(Received(goneId, idSecond).nArrival, 0);

    p = Fire(189, goneId, CPoint(250, 150));
    EXPECT_EQ(p->m_pos, CPoint(250, 150)) << "placed over the point";
    EXPECT_EQ(UpdateUntilGone(p, p->m_id, 20), 1) << "and removed once it looks for its target";
}

// The impact of type 266 strikes the scripted objects within 256 pixels that match the filter the
// caster's allegiance gives: 200 for a player-side caster, 30 for an enemy one, everything for any
// other. The effects aimed at the source reach it once, through the arrival only. With the PRO flag
// the own target is not struck by the impact. Type 189 has no impact: only its target is reached.
TEST_F(CProjectileFallingTest, ImpactStrikesByAllegiance)
{
    CGameSprite* pEnemy = Creature(CPoint(480, 300), 200);
    CGameSprite* pFriend = Creature(CPoint(350, 320), 2);
    CGameSprite* pNeutral = Creature(CPoint(420, 250), 128);
    CGameSprite* pFar = Creature(CPoint(630, 470), 200);
    const struct {
        const char* szCase;
        WORD nType;
        BYTE nCasterEA;
        BOOL bOwnFlag;
        int nTarget, nEnemy, nFriend, nNeutral;
        BOOL bEffects;
    } aCases[] = {
        { "player-side caster", 266, 2, FALSE, 1, 1, 0, 0, TRUE },
        { "enemy caster", 266, 255, FALSE, 0, 0, 1, 0, TRUE },
        { "neutral caster", 266, 128, FALSE, 1, 1, 1, 1, TRUE },
        { "own target spared", 266, 2, TRUE, 0, 1, 0, 0, TRUE },
        { "no impact", 189, 2, FALSE, 0, 0, 0, 0, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        const std::vector<std::string> aBefore = VisualEffects();
        m_pCaster->GetAIType().SetEA(c.nCasterEA);
        CProjectileFalling* p = Fire(c.nType, m_pTarget->m_id, TARGET_POINT, c.bOwnFlag);
        const LONG id = p->m_id;
        EXPECT_EQ(UpdateUntilGone(p, id, 20), 12);
        EXPECT_EQ(Received(m_pTarget->m_id, id).nImpact, c.nTarget);
        EXPECT_EQ(Received(m_pTarget->m_id, id).nArrival, 1);
        EXPECT_EQ(Received(pEnemy->m_id, id).nImpact, c.nEnemy);
        EXPECT_EQ(Received(pFriend->m_id, id).nImpact, c.nFriend);
        EXPECT_EQ(Received(pNeutral->m_id, id).nImpact, c.nNeutral);
        EXPECT_EQ(Received(pFar->m_id, id).nImpact, 0) << "outside 256 pixels";
        int nToSource = 0;
        for (auto& pMessage : Messages()) {
            if (pMessage->GetMsgSubType() == CMessageAddEffect::SUBTYPE && pMessage->m_targetId == m_pCaster->m_id) {
                auto* m = static_cast<CMessageAddEffect*>(pMessage.get());
                EXPECT_EQ(m->m_pEffect->m_targetType, CProjectile::TARGET_TYPE_SOURCE);
                EXPECT_EQ(m->m_callerId, m_pCaster->m_id);
                nToSource++;
            }
        }
        EXPECT_EQ(nToSource, 1);
        const std::vector<std::string> aAfter = VisualEffects();
        std::vector<std::string> aNew;
        std::set_difference(aAfter.begin(), aAfter.end(), aBefore.begin(), aBefore.end(), std::back_inserter(aNew));
        const std::vector<std::string> aExpected = c.bEffects
            ? std::vector<std::string> { CProjectileFalling::IMPACT_EFFECT_1, CProjectileFalling::IMPACT_EFFECT_2 }
            : std::vector<std::string>();
        EXPECT_EQ(aNew, aExpected);
    }
}

} // namespace
