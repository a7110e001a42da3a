// CGameSprite: the spell casting actions, one step per pass with the casting cycle advanced by
// hand as the AI pass advances it: turning, the wait for a running cycle, the casting time and its
// sequences, disruption, the memorised copies, and the release's routing and triggers.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAITrigger.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageFacePoint.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageSetTrigger.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD CAST_ANIMATION = 0x7F01;

ItemEffectBytes CastBlock(WORD nId, BYTE nTarget)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.target = nTarget;
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// A mage spell of level 3 with one ability of the casting time and effects.
std::vector<BYTE> CastSpellBytes(
    WORD nCastingTime, const std::vector<ItemEffectBytes>& aEffects = {}, DWORD nFlags = 0)
{
    SSplFile spell;
    spell.nFlags = nFlags;
    spell.nName = 4200;
    spell.nSpellType = 1;
    spell.nLevel = 3;
    SSplAbility a;
    a.nRange = 0xFFFF;
    a.nCastingSpeed = nCastingTime;
    a.nProjectileType = 21;
    a.aEffects = aEffects;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

class CGameSpriteCastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZCNOW", "SPL", CastSpellBytes(0, { CastBlock(17, 2) }));
        m_bed.Set().Record("ZZCFIVE", "SPL", CastSpellBytes(5));
        m_bed.Set().Record(
            "ZZCODD", "SPL", CastSpellBytes(0, { CastBlock(17, 0), CastBlock(17, 10), CastBlock(17, 9) }));
        m_bed.Set().Record("ZZCOTHER", "SPL", CastSpellBytes(0));
        m_bed.Set().Record("ZZCSURE", "SPL", CastSpellBytes(0, {}, 0x4000));
        m_bed.Build();
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(CAST_ANIMATION), CPoint(100, 96));
        m_pCaster->m_bRecordFeedBack = TRUE;
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(CAST_ANIMATION), CPoint(196, 96));
        ASSERT_NE(m_pCaster, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        ASSERT_TRUE(m_pCaster->m_bStatsReady);
        Messages().clear();
        CTestCallLog::Clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    template <class T> std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == T::SUBTYPE) {
                a.push_back(static_cast<T*>(p.get()));
            }
        }
        return a;
    }

    BOOL SentTrigger(SHORT nTrigger)
    {
        for (CMessageSetTrigger* p : Sent<CMessageSetTrigger>()) {
            if (p->m_trigger.GetTriggerID() == nTrigger) {
                return TRUE;
            }
        }
        return FALSE;
    }

    // A new current action, as making an action current leaves the caster.
    void NewAction(SHORT nAction, const char* szSpell, const CPoint& dest = CPoint(0, 0))
    {
        CAIAction action(nAction);
        action.m_string1 = szSpell;
        action.m_dest = dest;
        m_pCaster->m_curAction = action;
        m_pCaster->m_actionCount = 0;
        m_pCaster->m_bCastStarted = FALSE;
        m_pCaster->m_bCastingEffectsStarted = FALSE;
        delete m_pCaster->m_pCurrentSpell;
        m_pCaster->m_pCurrentSpell = nullptr;
    }

    // One pass of the action: the step, then what the AI pass and the message queue would do
    // before the next one (the cycle advances; a new sequence shows).
    SHORT Pass(CGameObject* pTarget)
    {
        const size_t nBefore = Messages().size();
        const SHORT nResult = pTarget != nullptr || m_bObjectCast ? m_pCaster->CastSpell(pTarget)
                                                                  : m_pCaster->CastSpellPoint();
        for (size_t i = nBefore; i < Messages().size(); i++) {
            if (Messages()[i]->GetMsgSubType() == CMessageSetSequence::SUBTYPE) {
                m_pCaster->m_nSequence = static_cast<CMessageSetSequence*>(Messages()[i].get())->m_nSequence;
            }
        }
        m_pCaster->m_actionCount++;
        if (m_pCaster->m_castCounter >= 0) {
            m_pCaster->m_castCounter++;
        }
        return nResult;
    }

    // A memorised mage spell of level 3.
    CCreatureFileMemorizedSpell* Memorise(const char* szSpell)
    {
        auto* p = new CCreatureFileMemorizedSpell();
        p->m_spellId = CResRef(szSpell);
        p->m_flags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        m_pCaster->m_memorizedSpellsMage[2].AddTail(p);
        return p;
    }

    std::vector<WORD> FeedBackCodes()
    {
        std::vector<WORD> a;
        for (const auto& c : m_pCaster->m_aFeedBackCalls) {
            a.push_back(c.nFeedback);
        }
        return a;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSprite* m_pTarget = nullptr;
    BOOL m_bObjectCast = TRUE;
};

// Turning, the wait for a running cycle, statistic 76, and the release on the pass of the start.
TEST_F(CGameSpriteCastTest, TurningWaitingAndStarting)
{
    const struct {
        const char* szCase;
        BOOL bSelf;
        BOOL bFacingAway;
        BYTE nEA;
        SHORT nRunningCycle; // m_castCounter before the first pass
        LONG nStat76;
        SHORT nResult;
        BOOL bFaced;
        std::vector<WORD> aFeedBack;
    } aCases[] = {
        { "self cast facing away", TRUE, TRUE, 128, -1, 0, CGameAIBase::ACTION_DONE, FALSE, { 5 } },
        { "other target facing away", FALSE, TRUE, 128, -1, 0, CGameAIBase::ACTION_NORMAL, TRUE, {} },
        { "casting time 0", FALSE, FALSE, 128, -1, 0, CGameAIBase::ACTION_DONE, FALSE, { 5 } },
        { "cycle running, party side", FALSE, FALSE, 2, 30, 0, CGameAIBase::ACTION_INTERRUPTABLE, FALSE, {} },
        { "cycle running, enemy", FALSE, FALSE, 255, 30, 0, CGameAIBase::ACTION_NORMAL, FALSE, {} },
        { "cycle running, statistic 76", FALSE, FALSE, 255, 30, 1, CGameAIBase::ACTION_DONE, FALSE,
            { 41, 5 } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        CTestCallLog::Clear();
        m_pCaster->m_aFeedBackCalls.clear();
        m_pCaster->m_typeAI.SetEA(c.nEA);
        m_pCaster->m_derivedStats.m_nStat76 = c.nStat76;
        m_pCaster->m_castCounter = c.nRunningCycle;
        NewAction(191, "ZZCNOW");
        const SHORT nToward = m_pCaster->GetDirectionTo(m_pTarget->GetPos());
        m_pCaster->SetFacing(c.bFacingAway ? static_cast<SHORT>((nToward + 8) % 16) : nToward);
        CGameObject* pTarget = c.bSelf ? static_cast<CGameObject*>(m_pCaster) : m_pTarget;
        EXPECT_EQ(m_pCaster->CastSpell(pTarget), c.nResult);
        EXPECT_EQ(Sent<CMessageFacePoint>().size(), c.bFaced ? 1u : 0u);
        EXPECT_EQ(m_pCaster->m_pPath, nullptr);
        EXPECT_EQ(m_pCaster->m_currentSearchRequest, nullptr);
        EXPECT_EQ(FeedBackCodes(), c.aFeedBack);
        const BOOL bReleased = c.nResult == CGameAIBase::ACTION_DONE;
        EXPECT_EQ(Sent<CMessageFireProjectile>().size(), bReleased ? 1u : 0u);
        EXPECT_EQ(SentTrigger(161), bReleased);
        EXPECT_EQ(SentTrigger(145), bReleased);
        if (bReleased) {
            // The effect for the target travels on the projectile and reaches it.
            const auto aAdded = Sent<CMessageAddEffect>();
            ASSERT_EQ(aAdded.size(), 1u);
            EXPECT_EQ(aAdded[0]->m_targetId, pTarget->m_id);
        }
        m_pCaster->m_derivedStats.m_nStat76 = 0;
    }
}

// Casting time 5 less statistic 77 (2): the casting sequence from the start, the release
// sequence from pass 26 (4 passes before the end), the release at 30; disruption loses the spell
// (63) before the release.
TEST_F(CGameSpriteCastTest, CastingTimeSequencesAndDisruption)
{
    const struct {
        const char* szCase;
        INT nDisruptAt; // -1: never
        INT nReleasePass;
        INT nReleaseSequencePass;
        SHORT nLastResult;
        std::vector<WORD> aFeedBack;
    } aCases[] = {
        { "undisturbed", -1, 30, 26, CGameAIBase::ACTION_DONE, { 5 } },
        { "disrupted at 12", 12, 12, -1, CGameAIBase::ACTION_DONE, { 63 } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        m_pCaster->m_aFeedBackCalls.clear();
        m_pCaster->m_castCounter = -1;
        m_pCaster->m_nSequence = CGameSprite::SEQ_READY;
        m_pCaster->m_derivedStats.m_nStat77 = 2;
        m_pCaster->m_bHitThisPass = FALSE;
        NewAction(191, "ZZCFIVE");
        m_pCaster->SetFacing(m_pCaster->GetDirectionTo(m_pTarget->GetPos()));
        INT nPass = 0;
        INT nCastingSequencePass = -1;
        INT nReleaseSequencePass = -1;
        SHORT nResult = CGameAIBase::ACTION_NORMAL;
        for (; nPass <= 100 && nResult == CGameAIBase::ACTION_NORMAL; nPass++) {
            m_pCaster->m_bHitThisPass = nPass == c.nDisruptAt;
            const SHORT nSequenceBefore = m_pCaster->m_nSequence;
            nResult = Pass(m_pTarget);
            if (nCastingSequencePass < 0 && m_pCaster->m_nSequence == 3 && nSequenceBefore != 3) {
                nCastingSequencePass = nPass;
            }
            if (nReleaseSequencePass < 0 && m_pCaster->m_nSequence == 2 && nSequenceBefore != 2) {
                nReleaseSequencePass = nPass;
            }
        }
        EXPECT_EQ(nPass - 1, c.nReleasePass);
        EXPECT_EQ(nResult, c.nLastResult);
        EXPECT_EQ(nCastingSequencePass, 0);
        EXPECT_EQ(nReleaseSequencePass, c.nReleaseSequencePass);
        EXPECT_EQ(FeedBackCodes(), c.aFeedBack);
        EXPECT_EQ(Sent<CMessageFireProjectile>().size(), c.nDisruptAt < 0 ? 1u : 0u);
        m_pCaster->m_bHitThisPass = FALSE;
    }
    m_pCaster->m_derivedStats.m_nStat77 = 0;
}

// A memorised cast uses one copy (a sorcerer one of every spell of the level); none left refuses
// the cast.
TEST_F(CGameSpriteCastTest, MemorisedCopies)
{
    const struct {
        const char* szCase;
        BYTE nClass;
        INT nCopies;
        SHORT nResult;
        INT nAvailableAfter; // of the level's three entries
    } aCases[] = {
        { "one copy used", 2, 2, CGameAIBase::ACTION_DONE, 2 },
        // Of two copies of the spell and one of another, one of each is used.
        { "sorcerer uses one copy of every spell of the level", 19, 2, CGameAIBase::ACTION_DONE, 1 },
        { "no copy", 2, 0, CGameAIBase::ACTION_FAILED, 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CPtrList& level = m_pCaster->m_memorizedSpellsMage[2];
        while (!level.IsEmpty()) {
            delete static_cast<CCreatureFileMemorizedSpell*>(level.RemoveHead());
        }
        for (INT i = 0; i < c.nCopies; i++) {
            Memorise("ZZCNOW");
        }
        Memorise("ZZCOTHER");
        m_pCaster->m_typeAI = CAIObjectType(128, 0, 0, c.nClass, 0, 0, 0, m_pCaster->m_typeAI.GetInstance());
        m_pCaster->m_castCounter = -1;
        NewAction(31, "ZZCNOW");
        m_pCaster->SetFacing(m_pCaster->GetDirectionTo(m_pTarget->GetPos()));
        EXPECT_EQ(m_pCaster->CastSpell(m_pTarget), c.nResult);
        INT nAvailable = 0;
        POSITION p = level.GetHeadPosition();
        while (p != nullptr) {
            const auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(level.GetNext(p));
            nAvailable += (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0 ? 1 : 0;
        }
        EXPECT_EQ(nAvailable, c.nAvailableAfter);
    }
}

// The release's effects by target type: 0 and 10 are dropped without stopping it, 9 travels;
// a point cast sends the spell-cast trigger but no 161.
TEST_F(CGameSpriteCastTest, ReleaseRoutingAndPointCasts)
{
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();
    const struct {
        const char* szCase;
        SHORT nAction;
        size_t nCarried;
        BOOL b161;
    } aCases[] = {
        { "object cast, types 0, 10 and 9", 191, 1, TRUE },
        { "point cast, types 0, 10 and 9", 192, 0, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        CTestCallLog::Clear();
        m_pCaster->m_castCounter = -1;
        const BOOL bPoint = c.nAction == 192;
        m_bObjectCast = !bPoint;
        NewAction(c.nAction, "ZZCODD", CPoint(300, 96));
        m_pCaster->SetFacing(m_pCaster->GetDirectionTo(bPoint ? CPoint(300, 96) : m_pTarget->GetPos()));
        EXPECT_EQ(Pass(bPoint ? nullptr : m_pTarget), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(SentTrigger(145), TRUE);
        EXPECT_EQ(SentTrigger(161), c.b161);
        const auto aFired = Sent<CMessageFireProjectile>();
        ASSERT_EQ(aFired.size(), 1u);
        EXPECT_EQ(aFired[0]->m_projectileTargetId, bPoint ? -1 : m_pTarget->m_id);
        // The effect of type 9 rides the projectile, which hands it to the target object (a
        // point has none).
        EXPECT_EQ(Sent<CMessageAddEffect>().size(), c.nCarried);
        Messages().clear();
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nEffectsBefore);
    }
    m_bObjectCast = TRUE;
}

// The failure tests of the release (roll, the sure flag, the report of statistic 196; a failed
// point cast is an error) and the wild surge (forced by statistic 153; prevented by statistic
// 189, which uses one charge of the protection).
TEST_F(CGameSpriteCastTest, ReleaseFailuresAndSurges)
{
    const struct {
        const char* szCase;
        const char* szSpell;
        BOOL bPoint;
        LONG nFailure; // statistic 51
        DWORD nFailureReport; // statistic 196
        LONG nSurge; // statistic 153
        LONG nSurgeGuard; // statistic 189
        SHORT nResult;
        std::vector<WORD> aFeedBack;
        BOOL bFired;
        LONG nChargesAfter; // of the protection effect (2 before)
    } aCases[] = {
        { "failure roll", "ZZCNOW", FALSE, 100, 0, 0, 0, CGameAIBase::ACTION_DONE, { 63 }, FALSE, 2 },
        { "failure reported as 75", "ZZCNOW", FALSE, 100, 1, 0, 0, CGameAIBase::ACTION_DONE, { 75 }, FALSE,
            2 },
        { "sure spell", "ZZCSURE", FALSE, 100, 0, 0, 0, CGameAIBase::ACTION_DONE, { 5 }, TRUE, 2 },
        { "point cast failure", "ZZCNOW", TRUE, 100, 0, 0, 0, CGameAIBase::ACTION_FAILED, { 63 }, FALSE, 2 },
        // The surge tells its outcome (52260); statistic 154 makes it the plain cast, which it fires.
        { "forced surge", "ZZCNOW", FALSE, 0, 0, 3, 0, CGameAIBase::ACTION_DONE, { 5, 52260 }, TRUE, 2 },
        { "surge prevented", "ZZCNOW", FALSE, 0, 0, 3, 1, CGameAIBase::ACTION_DONE, { 5, 69 }, TRUE, 1 },
        { "no surge for a sure spell", "ZZCSURE", FALSE, 0, 0, 3, 0, CGameAIBase::ACTION_DONE, { 5 }, TRUE,
            2 },
    };
    auto* pGuard = new CGameEffect();
    pGuard->m_effectId = 299;
    m_pCaster->m_timedEffects.AddTail(pGuard);
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        m_pCaster->m_aFeedBackCalls.clear();
        pGuard->m_param1 = 2;
        CDerivedStats& stats = m_pCaster->m_derivedStats;
        stats.m_nStat51 = static_cast<SHORT>(c.nFailure);
        stats.m_nStat196 = c.nFailureReport;
        stats.m_nStat153 = c.nSurge;
        stats.m_nStat189 = c.nSurgeGuard;
        stats.m_nStat154 = c.nSurge != 0 ? 1000 : 0;
        m_pCaster->m_castCounter = -1;
        m_bObjectCast = !c.bPoint;
        NewAction(c.bPoint ? 192 : 191, c.szSpell, CPoint(300, 96));
        m_pCaster->SetFacing(m_pCaster->GetDirectionTo(c.bPoint ? CPoint(300, 96) : m_pTarget->GetPos()));
        EXPECT_EQ(Pass(c.bPoint ? nullptr : m_pTarget), c.nResult);
        EXPECT_EQ(FeedBackCodes(), c.aFeedBack);
        EXPECT_EQ(Sent<CMessageFireProjectile>().size(), c.bFired ? 1u : 0u);
        EXPECT_EQ(pGuard->m_param1, c.nChargesAfter);
    }
    m_bObjectCast = TRUE;
    CDerivedStats& stats = m_pCaster->m_derivedStats;
    stats.m_nStat51 = 0;
    stats.m_nStat196 = 0;
    stats.m_nStat153 = 0;
    stats.m_nStat189 = 0;
    stats.m_nStat154 = 0;
}

} // namespace
