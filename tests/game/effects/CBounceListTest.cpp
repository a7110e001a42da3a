// CBounceList: turned-back effects join the projectile that already goes to their sender with
// their projectile type; processing wears the protection down, fires the projectiles home with
// their announcement, gives the marker effect, plays the turning animation, and drops what has
// no sender any more.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../projectiles/VVCTestRecords.h"
#include "CBounceList.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"
#include "CreatureTestBed.h"
#include "VisualEffectProbe.h"

namespace {

constexpr WORD BOUNCE_ANIMATION = 0x7F01;
constexpr LONG BOUNCE_NOBODY = 0x7FFF0000;

class CBounceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The turning animation: one sequence for each of the 16 directions.
        m_bed.Set().Record("ZZTURNS", "BAM", VVCTestRecords::SpriteSequences(16));
        VVCTestRecords::SVVC turning;
        turning.animation = "ZZTURNS";
        turning.orientations = 16;
        m_bed.Set().Record("SPSTURNI", "VVC", VVCTestRecords::File(turning));
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(BOUNCE_ANIMATION), CPoint(100, 96));
        m_pSender = m_bed.AddCreature(CreatureTestBed::Creature(BOUNCE_ANIMATION), CPoint(300, 96));
        m_pOther = m_bed.AddCreature(CreatureTestBed::Creature(BOUNCE_ANIMATION), CPoint(100, 300));
        ASSERT_NE(m_pSprite, nullptr);
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pOther, nullptr);
    }

    // An effect of projectile type nProjectile from the sender.
    static std::unique_ptr<CGameEffect> Turned(LONG idSender, DWORD nProjectile, LONG nParam1 = 0)
    {
        std::unique_ptr<CGameEffect> p(CGameEffect::NewOfId(17));
        p->m_effectId = 17;
        p->m_sourceId = idSender;
        p->m_projectileType = nProjectile;
        p->m_param1 = nParam1;
        return p;
    }

    // A protecting effect of opcode 201 with an amount left, in one of the creature's lists.
    static CGameEffect* Protection(CGameEffectList& list, LONG nLeft)
    {
        CGameEffect* p = CGameEffect::NewOfId(201);
        p->m_effectId = 201;
        p->m_param1 = nLeft;
        p->m_timing = CGameEffect::TIMING_PERMANENT;
        list.AddTail(p);
        return p;
    }

    std::vector<CMessageFireProjectile*> Fired()
    {
        std::vector<CMessageFireProjectile*> a;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (p->GetMsgSubType() == CMessageFireProjectile::SUBTYPE) {
                a.push_back(static_cast<CMessageFireProjectile*>(p.get()));
            }
        }
        return a;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pOther = nullptr;
};

} // namespace

// Effects of one projectile type from one sender travel back in one projectile, whose entry keeps
// the first call's arguments; another type or another sender makes a new entry. Each copy leaves
// from the creature, in its name.
TEST_F(CBounceListTest, OneProjectilePerSenderAndType)
{
    const struct {
        const char* szCase;
        BOOL bOtherSender;
        DWORD nSecondType;
        INT nEntries;
    } aCases[] = {
        { "same sender and type merge", FALSE, 5, 1 },
        { "another projectile type", FALSE, 6, 2 },
        { "another sender", TRUE, 5, 2 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CBounceList list;
        auto first = Turned(m_pSender->m_id, 5, 1);
        auto second = Turned(c.bOtherSender ? m_pOther->m_id : m_pSender->m_id, c.nSecondType, 2);
        list.Add(first.get(), 3, 201, m_pSprite, FALSE, 4742, FALSE, FALSE);
        list.Add(second.get(), 7, 223, m_pSprite, TRUE, -1, TRUE, TRUE);
        ASSERT_EQ(list.GetCount(), c.nEntries);
        const CBounceList::SEntry* pEntry = list.GetEntry(list.GetHeadPosition());
        EXPECT_EQ(pEntry->nAmount, 3);
        EXPECT_EQ(pEntry->nProtectionEffectId, 201);
        EXPECT_FALSE(pEntry->bNoReturn);
        EXPECT_EQ(pEntry->strFeedback, 4742u);
        EXPECT_FALSE(pEntry->bPassive);
        EXPECT_FALSE(pEntry->bMarker);
        ASSERT_NE(pEntry->pProjectile, nullptr);
        EXPECT_EQ(pEntry->pProjectile->m_targetId, m_pSender->m_id);
        EXPECT_EQ(pEntry->pProjectile->m_nProjectileType, 5);
        EXPECT_EQ(pEntry->pProjectile->m_effectList.GetCount(), c.nEntries == 1 ? 2 : 1);
        const auto* pCopy = static_cast<const CGameEffect*>(pEntry->pProjectile->m_effectList.GetHead());
        EXPECT_EQ(pCopy->m_param1, 1);
        EXPECT_EQ(pCopy->m_sourceId, m_pSprite->m_id);
        EXPECT_EQ(pCopy->m_sourceTarget, m_pSprite->m_id);
        EXPECT_EQ(CPoint(pCopy->m_sourceX, pCopy->m_sourceY), m_pSprite->GetPos());
        // The caller keeps its own effect as it was.
        EXPECT_EQ(first->m_sourceId, m_pSender->m_id);
        if (c.nEntries == 2) {
            const CBounceList::SEntry* pSecond = list.GetEntry(list.GetTailPosition());
            EXPECT_EQ(pSecond->nAmount, 7);
            EXPECT_TRUE(pSecond->bNoReturn);
            EXPECT_TRUE(pSecond->bPassive);
            EXPECT_TRUE(pSecond->bMarker);
        }
    }
    // Nothing to keep.
    CBounceList list;
    list.Add(nullptr, 1, 201, m_pSprite, FALSE, -1, FALSE, FALSE);
    EXPECT_TRUE(list.IsEmpty());
}

// Processing each kind of entry: the protection's amounts in both lists, the projectile home with
// its announcement and the turning animation, the marker effect, a passive entry, a sender that
// is gone. The list is empty afterwards.
TEST_F(CBounceListTest, ProcessingSendsEffectsHome)
{
    const struct {
        const char* szCase;
        LONG nAmount;
        BOOL bNoReturn;
        BOOL bPassive;
        BOOL bMarker;
        BOOL bSenderGone;
        LONG nTimedLeft; // of 5
        LONG nEquippedLeft; // of 4
        BOOL bFlies;
        BOOL bMarkerGiven;
    } aCases[] = {
        { "amount 2 on opcode 201 lowers both lists", 2, FALSE, FALSE, FALSE, FALSE, 3, 2, TRUE, FALSE },
        { "amount 0 lowers nothing", 0, FALSE, FALSE, FALSE, FALSE, 5, 4, TRUE, FALSE },
        { "no return: lowered, nothing flies", 2, TRUE, FALSE, FALSE, FALSE, 3, 2, FALSE, FALSE },
        { "marker carries the amount", 2, TRUE, FALSE, TRUE, FALSE, 3, 2, FALSE, TRUE },
        { "passive: only the line", 2, FALSE, TRUE, TRUE, FALSE, 5, 4, FALSE, FALSE },
        { "sender gone: dropped, protection kept", 2, FALSE, FALSE, TRUE, TRUE, 5, 4, FALSE, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_pSprite->m_timedEffects.ClearAll();
        m_pSprite->m_equipedEffects.ClearAll();
        CGameEffect* pTimed = Protection(m_pSprite->m_timedEffects, 5);
        CGameEffect* pEquipped = Protection(m_pSprite->m_equipedEffects, 4);
        m_pSprite->m_bRefreshStats = FALSE;
        m_pSprite->m_aAddEffectCalls.clear();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(m_bed.Game());

        auto effect = Turned(c.bSenderGone ? BOUNCE_NOBODY : m_pSender->m_id, 5);
        m_pSprite->m_lstBounce.Add(
            effect.get(), c.nAmount, 201, m_pSprite, c.bNoReturn, 4742, c.bPassive, c.bMarker);
        m_pSprite->m_lstBounce.Process(m_pSprite);

        EXPECT_TRUE(m_pSprite->m_lstBounce.IsEmpty());
        EXPECT_EQ(pTimed->m_param1, c.nTimedLeft);
        EXPECT_EQ(pEquipped->m_param1, c.nEquippedLeft);
        EXPECT_EQ(m_pSprite->m_bRefreshStats != FALSE, c.nTimedLeft != 5);
        const auto aFired = Fired();
        // The turning animation at the creature, facing the sender (direction 12).
        const auto turning = [&]() -> int {
            int n = 0;
            for (CVisualEffect* pEffect : VisualEffectProbe::Living(m_bed.Game(), "SPSTURNI")) {
                EXPECT_EQ(pEffect->m_pos, CPoint(100, 96));
                EXPECT_EQ(pEffect->m_targetId, m_pSprite->m_id);
                EXPECT_EQ(pEffect->GetCells().size(), 1u);
                for (LONG cellId : pEffect->GetCells()) {
                    CGameObject* pObject = nullptr;
                    if (m_bed.Game().m_cObjectArray.GetShare(
                            cellId, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
                        == CGameObjectArray::SUCCESS) {
                        EXPECT_EQ(static_cast<CVEFVidCell*>(pObject)->m_pMain->m_nCurrentSequence, 12);
                        m_bed.Game().m_cObjectArray.ReleaseShare(cellId, CGameObjectArray::THREAD_ASYNCH, 0);
                    }
                }
                n++;
            }
            return n;
        };
        if (c.bFlies) {
            ASSERT_EQ(aFired.size(), 1u);
            // The factory's type: the returned projectile keeps 5.
            EXPECT_EQ(aFired[0]->m_nProjectileType, 6);
            EXPECT_EQ(aFired[0]->m_projectileTargetId, m_pSender->m_id);
            EXPECT_EQ(aFired[0]->m_ptTarget, m_pSender->GetPos());
            EXPECT_EQ(aFired[0]->m_callerId, m_pSprite->m_id);
            EXPECT_EQ(aFired[0]->m_targetId, m_pSprite->m_id);
            EXPECT_EQ(turning(), 1);
        } else {
            EXPECT_TRUE(aFired.empty());
            EXPECT_EQ(turning(), 0);
        }
        if (c.bMarkerGiven) {
            ASSERT_EQ(m_pSprite->m_aAddEffectCalls.size(), 1u);
            EXPECT_EQ(m_pSprite->m_aAddEffectCalls[0].block.m_effectId, 261u);
            EXPECT_EQ(m_pSprite->m_aAddEffectCalls[0].block.m_param1, c.nAmount);
            EXPECT_EQ(m_pSprite->m_aAddEffectCalls[0].sourceId, m_pSprite->m_id);
            EXPECT_EQ(m_pSprite->m_aAddEffectCalls[0].list, 1);
        } else {
            EXPECT_TRUE(m_pSprite->m_aAddEffectCalls.empty());
        }
    }
}

// The creature's update sends what its list holds home once every 25 clock-running updates: when
// its countdown is out the list goes at once and the countdown starts again; while it still
// counts, or while the clock stands, the effect waits.
TEST_F(CBounceListTest, TheCreaturesUpdateSendsTurnedEffectsHome)
{
    const struct {
        const char* szCase;
        BOOL bClock;
        LONG nCountdown;
        size_t nFiredFirst; // after one update
        LONG nCountdownAfter; // after one update
        size_t nFiredSecond; // after a second update
    } aCases[] = {
        { "countdown out: goes home at once", TRUE, 0, 1, 24, 1 },
        { "below zero counts as out", TRUE, -2, 1, 24, 1 },
        { "one update left: goes on the next", TRUE, 1, 0, 0, 1 },
        { "still counting", TRUE, 5, 0, 4, 0 },
        { "the clock stands", FALSE, 0, 0, 0, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_bed.SetClock(c.bClock);
        m_pSprite->m_lstBounce.ClearAll();
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        auto effect = Turned(m_pSender->m_id, 5);
        m_pSprite->m_lstBounce.Add(effect.get(), 0, 201, m_pSprite, FALSE, -1, FALSE, FALSE);
        m_pSprite->m_nBounceListTimer = c.nCountdown;
        m_pSprite->AIUpdate();
        EXPECT_EQ(Fired().size(), c.nFiredFirst);
        EXPECT_EQ(m_pSprite->m_nBounceListTimer, c.nCountdownAfter);
        m_pSprite->AIUpdate();
        const auto aFired = Fired();
        ASSERT_EQ(aFired.size(), c.nFiredSecond);
        EXPECT_EQ(m_pSprite->m_lstBounce.IsEmpty() != FALSE, c.nFiredSecond == 1);
        if (!aFired.empty()) {
            EXPECT_EQ(aFired[0]->m_projectileTargetId, m_pSender->m_id);
            EXPECT_EQ(aFired[0]->m_callerId, m_pSprite->m_id);
        }
    }
    m_pSprite->m_lstBounce.ClearAll();
    m_bed.SetClock(TRUE);
}
