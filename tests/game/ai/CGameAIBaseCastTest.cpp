// CGameAIBase: casting without a spell book (113, 114, 181, 240, 337) and the application of a
// spell's effects without casting (160): the ability by caster level, turning, the casting time,
// the surge, and where each effect goes by its target type.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageFacePoint.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CasterLevelSupport.h"
#include "../effects/VisualEffectProbe.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD CAST_TEST_ANIMATION = 0x7F01;

class CastTestDoor : public CGameAIBase {
public:
    CastTestDoor() { m_objectType = CGameObject::TYPE_DOOR; }
};

ItemEffectBytes CastBlock(WORD nId, BYTE nTarget)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.target = nTarget;
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// One ability per minimum level; ability n has projectile type 11 + n.
std::vector<BYTE> CastSpellBytes(std::initializer_list<WORD> aLevels, const std::vector<ItemEffectBytes>& aEffects = {},
    WORD nSpeed = 0, BYTE nAbilityTarget = 2)
{
    SSplFile spell;
    spell.nName = 4200;
    spell.nSpellType = 1;
    spell.nLevel = 2;
    WORD nProjectile = 11;
    for (WORD nLevel : aLevels) {
        SSplAbility a;
        a.nMinCasterLevel = nLevel;
        a.nRange = 0xFFFF;
        a.nProjectileType = nProjectile++;
        a.nCastingSpeed = nSpeed;
        a.nTargetType = nAbilityTarget;
        a.aEffects = aEffects;
        spell.aAbilities.push_back(a);
    }
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

class CGameAIBaseCastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZCLVL", "SPL", CastSpellBytes({ 1, 5, 9 }));
        m_bed.Set().Record("SPFLESHS", "BAM", VisualEffectProbe::Bam());
        m_bed.Set().Record("ZZCHIGH", "SPL", CastSpellBytes({ 3 }));
        m_bed.Set().Record("ZZCSLOW", "SPL", CastSpellBytes({ 1 }, {}, 3));
        m_bed.Set().Record("ZZCGROUP", "SPL", CastSpellBytes({ 1 }, { CastBlock(17, 7) }));
        m_bed.Set().Record("ZZCODD", "SPL", CastSpellBytes({ 1 }, { CastBlock(17, 10), CastBlock(17, 0) }));
        m_bed.Set().Record("ZZCLIVE", "SPL", CastSpellBytes({ 1 }, { CastBlock(17, 2) }, 0, 1));
        m_bed.Set().Record("ZZCAIM", "SPL", CastSpellBytes({ 1 }, { CastBlock(17, 2) }));
        m_bed.Set().Record("ZZCSELF", "SPL", CastSpellBytes({ 1 }, { CastBlock(17, 1) }));
        m_bed.Set().Record("ZZCKIND", "SPL", CastSpellBytes({ 1 }, { CastBlock(17, 6) }));
        m_bed.Set().Record("SPWI112", "SPL", CastSpellBytes({ 1 }, { CastBlock(17, 2), CastBlock(17, 1) }));
        m_bed.Build();
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(CAST_TEST_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(CAST_TEST_ANIMATION), CPoint(196, 96));
        ASSERT_NE(m_pCaster, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        m_pCaster->m_bRecordFeedBack = TRUE;
        m_pDoor = new CastTestDoor();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pDoor, -1), CGameObjectArray::SUCCESS);
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(300, 96), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        Messages().clear();
        CTestCallLog::Clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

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

    // The receivers of the effect messages queued.
    std::vector<LONG> EffectReceivers()
    {
        std::vector<LONG> a;
        for (CMessageAddEffect* p : Sent<CMessageAddEffect>()) {
            a.push_back(p->m_targetId);
        }
        return a;
    }

    // One tick of an action: the spell by name (or by number with an empty name), the level or
    // the number in m_specificID, the target by instance.
    SHORT Run(CGameAIBase* pCaster, SHORT nAction, const char* szSpell, LONG nSpecific, CGameObject* pTarget,
        SHORT nCount = 0, const CPoint& dest = CPoint(250, 120), LONG nSpecific2 = 0)
    {
        CAIAction a(nAction);
        a.m_string1 = szSpell;
        a.m_specificID = nSpecific;
        a.m_specificID2 = nSpecific2;
        a.m_dest = dest;
        a.m_target.m_instanceId = pTarget != nullptr ? pTarget->m_id : 999999;
        pCaster->m_curAction = a;
        pCaster->m_actionCount = nCount;
        return pCaster->ExecuteAction();
    }

    // The caster looks at the point already.
    void Face(const CPoint& pt) { m_pCaster->m_nDirection = m_pCaster->GetDirectionTo(pt); }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSprite* m_pTarget = nullptr;
    CGameAIBase* m_pDoor = nullptr;
};

// The ability by level, explicit levels, the waiting to face and the rules of 181 and 240.
TEST_F(CGameAIBaseCastTest, AbilityByLevelFacingAndTheActionRules)
{
    const struct {
        const char* szCase;
        BOOL bDoor;
        SHORT nAction;
        const char* szSpell;
        LONG nLevel; // m_specificID
        INT nCasterLevel;
        BOOL bFacing;
        BOOL bDead;
        SHORT nResult;
        LONG nProjectile; // -1: nothing fired
        size_t nFaceMessages;
    } aCases[] = {
        { "creature at level 7 uses the second", FALSE, 240, "ZZCLVL", 0, 7, TRUE, FALSE, -1, 12, 0 },
        { "door at level 0 (1) uses the first", TRUE, 113, "ZZCLVL", 0, 1, TRUE, FALSE, -1, 11, 0 },
        { "explicit level 9", TRUE, 113, "ZZCLVL", 9, 1, TRUE, FALSE, -1, 13, 0 },
        { "explicit level 2 against level 3", TRUE, 113, "ZZCHIGH", 2, 1, TRUE, FALSE, -2, -1, 0 },
        { "113 turns first", FALSE, 113, "ZZCLVL", 0, 1, FALSE, FALSE, 0, -1, 1 },
        { "240 turns and casts", FALSE, 240, "ZZCLVL", 0, 1, FALSE, FALSE, -1, 11, 1 },
        { "181 turns and casts", FALSE, 181, "ZZCLVL", 0, 1, FALSE, FALSE, -1, 11, 1 },
        { "181 by a dead creature", FALSE, 181, "ZZCLVL", 0, 1, TRUE, TRUE, -2, -1, 0 },
        { "a missing spell", TRUE, 113, "ZZCNONE", 0, 1, TRUE, FALSE, -2, -1, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        SetCasterLevel(*m_pCaster, c.nCasterLevel);
        m_pCaster->m_bCastStarted = FALSE;
        m_pCaster->m_derivedStats.m_generalState = c.bDead ? CGameSprite::STATE_DEAD : 0;
        if (c.bFacing) {
            Face(m_pTarget->GetPos());
        } else {
            m_pCaster->m_nDirection = static_cast<SHORT>((m_pCaster->GetDirectionTo(m_pTarget->GetPos()) + 8) % 16);
        }
        CGameAIBase* pCaster = c.bDoor ? m_pDoor : m_pCaster;
        EXPECT_EQ(Run(pCaster, c.nAction, c.szSpell, c.nLevel, m_pTarget), c.nResult);
        const auto aFired = Sent<CMessageFireProjectile>();
        if (c.nProjectile < 0) {
            EXPECT_TRUE(aFired.empty());
        } else {
            ASSERT_EQ(aFired.size(), 1u);
            EXPECT_EQ(aFired[0]->m_nProjectileType, c.nProjectile);
            EXPECT_EQ(aFired[0]->m_projectileTargetId, m_pTarget->m_id);
        }
        EXPECT_EQ(Sent<CMessageFacePoint>().size(), c.nFaceMessages);
    }
    m_pCaster->m_derivedStats.m_generalState = 0;
}

// A casting speed of 3 with a lead of 4: the preparing sequence on ticks 0-25, the release
// sequence on 26-29, the cast on tick 30; 337 never surges, 114 does, unless m_specificID2 says no.
TEST_F(CGameAIBaseCastTest, CastingTimeAndTheSurge)
{
    ASSERT_EQ(m_pCaster->GetAnimation()->GetCastReleaseTicks(), 4);
    const CPoint pt(250, 120);
    Face(pt);
    m_pCaster->m_bCastStarted = FALSE;
    m_pCaster->m_nSequence = 0;
    for (SHORT nTick = 0; nTick <= 30; nTick++) {
        SCOPED_TRACE(nTick);
        Messages().clear();
        const SHORT nResult = Run(m_pCaster, 337, "ZZCSLOW", 0, nullptr, nTick, pt);
        const auto aSequences = Sent<CMessageSetSequence>();
        ASSERT_EQ(aSequences.size(), 1u);
        EXPECT_EQ(aSequences[0]->m_nSequence, nTick <= 25 ? 3 : 2);
        EXPECT_EQ(nResult, nTick < 30 ? 0 : -1);
        EXPECT_EQ(Sent<CMessageFireProjectile>().size(), nTick < 30 ? 0u : 1u);
    }
    EXPECT_TRUE(m_pCaster->m_bCastStarted);

    // A caster whose statistic 153 is set surges unless the action or the spell says otherwise.
    // Statistic 154 pushes the surge's roll to the plain cast, which the surge releases itself.
    m_pCaster->m_derivedStats.m_nStat153 = 5;
    m_pCaster->m_tempStats.m_nStat153 = 5;
    m_pCaster->m_derivedStats.m_nStat154 = 1000;
    m_pCaster->m_tempStats.m_nStat154 = 1000;
    const struct {
        const char* szCase;
        SHORT nAction;
        LONG nSpecific2;
        BOOL bSurge;
    } aSurges[] = {
        { "114 surges", 114, 0, TRUE },
        { "114 with m_specificID2", 114, 1, FALSE },
        { "337 never surges", 337, 0, FALSE },
        { "240 surges", 240, 0, TRUE },
        { "181 never surges", 181, 0, FALSE },
    };
    for (const auto& c : aSurges) {
        SCOPED_TRACE(c.szCase);
        // The surge's draws come from rand(): a fixed seed makes its outcome the same whatever
        // ran before in this process.
        srand(11);
        Messages().clear();
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(m_bed.Game());
        m_pCaster->m_bCastStarted = FALSE;
        Face(c.nAction == 114 || c.nAction == 337 ? pt : m_pTarget->GetPos());
        EXPECT_EQ(Run(m_pCaster, c.nAction, "ZZCLVL", 0, m_pTarget, 0, pt, c.nSpecific2), -1);
        // A surge ends with its burst at the caster.
        EXPECT_EQ(VisualEffectProbe::Living(m_bed.Game(), "SPFLESHS").size(), c.bSurge ? 1u : 0u);
        EXPECT_EQ(Sent<CMessageFireProjectile>().size(), 1u);
    }
    m_pCaster->m_derivedStats.m_nStat153 = 0;
    m_pCaster->m_tempStats.m_nStat153 = 0;
    m_pCaster->m_derivedStats.m_nStat154 = 0;
    m_pCaster->m_tempStats.m_nStat154 = 0;
}

// Where the effects of a cast and of 160 go: the caster, the target, the kind of the caster or the
// target; types outside 1-9 are dropped with a log line; a point has no target of type 7; a spell
// for the living does nothing to the dead.
TEST_F(CGameAIBaseCastTest, EffectsByTargetType)
{
    SetCasterLevel(*m_pCaster, 1);
    const LONG nEffectsBefore = CGameEffect::GetInstanceCount();
    const struct {
        const char* szCase;
        SHORT nAction;
        const char* szSpell;
        LONG nSpecific;
        BOOL bAtSelf;
        BOOL bDeadTarget;
        SHORT nResult;
        std::vector<LONG> aReceivers; // 1 caster, 2 target (by role)
        BOOL bSelfFlag; // the first message's effect has flag value 2
        int nDropLines;
    } aCases[] = {
        { "160 by number 2112", 160, "", 2112, FALSE, FALSE, -1, { 2, 1 }, FALSE, 0 },
        { "160 type 2 at itself", 160, "ZZCAIM", 0, TRUE, FALSE, -1, { 1 }, TRUE, 0 },
        { "160 type 2 at another", 160, "ZZCAIM", 0, FALSE, FALSE, -1, { 2 }, FALSE, 0 },
        { "160 for the living at the dead", 160, "ZZCLIVE", 0, FALSE, TRUE, -2, {}, FALSE, 0 },
        { "160 types 10 and 0", 160, "ZZCODD", 0, FALSE, FALSE, -1, {}, FALSE, 2 },
        { "113 types 10 and 0", 113, "ZZCODD", 0, FALSE, FALSE, -1, {}, FALSE, 2 },
        { "114 type 7 at a point", 114, "ZZCGROUP", 0, FALSE, FALSE, -1, {}, FALSE, 0 },
        { "114 type 1", 114, "ZZCSELF", 0, FALSE, FALSE, -1, { 1 }, TRUE, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Messages().clear();
        m_pCaster->m_bCastStarted = FALSE;
        m_pTarget->m_derivedStats.m_generalState = c.bDeadTarget ? CGameSprite::STATE_DEAD : 0;
        m_pTarget->m_baseStats.m_generalState = m_pTarget->m_derivedStats.m_generalState;
        CGameSprite* pTarget = c.bAtSelf ? m_pCaster : m_pTarget;
        Face(c.nAction == 114 ? CPoint(250, 120) : pTarget->GetPos());
        ErrLogCapture log;
        EXPECT_EQ(Run(m_pCaster, c.nAction, c.szSpell, c.nSpecific, pTarget), c.nResult);
        std::vector<LONG> aExpected;
        for (LONG n : c.aReceivers) {
            aExpected.push_back(n == 1 ? m_pCaster->m_id : m_pTarget->m_id);
        }
        EXPECT_EQ(EffectReceivers(), aExpected);
        const auto aAdded = Sent<CMessageAddEffect>();
        if (!aAdded.empty()) {
            EXPECT_EQ((aAdded[0]->m_pEffect->m_effectFlags & 2) != 0, c.bSelfFlag);
        }
        const std::string sLog = log.LogText();
        int nDrops = 0;
        for (size_t n = sLog.find("drops effect"); n != std::string::npos; n = sLog.find("drops effect", n + 1)) {
            nDrops++;
        }
        EXPECT_EQ(nDrops, c.nDropLines);
        Messages().clear();
    }
    m_pTarget->m_derivedStats.m_generalState = 0;
    m_pTarget->m_baseStats.m_generalState = 0;
    // Every effect that was not handed over is gone.
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nEffectsBefore);
}

// A creature outside the party that applies an effect of type 6 reaches the objects of its own
// kind in the area, itself included.
TEST_F(CGameAIBaseCastTest, KindEffectIncludesTheCaster)
{
    CAIObjectType kind = m_pCaster->GetAIType();
    kind.m_specific = 77;
    m_pCaster->SetAllAITypes(kind, TRUE, TRUE);
    CAIObjectType other = m_pTarget->GetAIType();
    other.m_specific = 78;
    m_pTarget->SetAllAITypes(other, TRUE, TRUE);
    Messages().clear();
    EXPECT_EQ(Run(m_pCaster, 160, "ZZCKIND", 0, m_pTarget), -1);
    EXPECT_EQ(EffectReceivers(), std::vector<LONG>({ m_pCaster->m_id }));
}

} // namespace
