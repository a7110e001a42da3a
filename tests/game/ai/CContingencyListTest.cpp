// CContingencyList: stored spells that fire when a trigger happens to the creature, when a status
// condition holds (once per countdown), or when an effect asks for those stored from a source;
// one-shot records are used up with their effect; nothing fires in a cut-scene; copies keep the
// order, flags and last-check times.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CContingency.h"
#include "CContingencyList.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD CONTINGENCY_ANIMATION = 0x7F01;
// The stored spells, each known by the projectile type of its one ability.
const char* const CONTINGENCY_SPELL_A = "ZZCSPA";
const char* const CONTINGENCY_SPELL_B = "ZZCSPB";
const char* const CONTINGENCY_SPELL_C = "ZZCSPC";
constexpr WORD CONTINGENCY_PROJECTILE_A = 21;
constexpr WORD CONTINGENCY_PROJECTILE_B = 22;
constexpr WORD CONTINGENCY_PROJECTILE_C = 23;
const char* const CONTINGENCY_SOURCE = "ZZSTORE";
constexpr STRREF CONTINGENCY_USED_UP = 36936;
// No object has this id.
constexpr LONG CONTINGENCY_NOBODY = 0x7FFF0000;

std::vector<BYTE> ContingencySpellBytes(WORD nProjectile)
{
    SSplFile spell;
    spell.nName = 4100;
    SSplAbility ability;
    ability.nMinCasterLevel = 1;
    ability.nRange = 0xFFFF;
    ability.nProjectileType = nProjectile;
    spell.aAbilities.push_back(ability);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// One record to store: its condition, flags, whether its target names nobody and its spells.
struct SContingencyRecord {
    SHORT nCondition;
    DWORD nFlags;
    BOOL bNobody;
    std::vector<const char*> aSpells;
    const char* szSource = CONTINGENCY_SOURCE;
};

class CContingencyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record(CONTINGENCY_SPELL_A, "SPL", ContingencySpellBytes(CONTINGENCY_PROJECTILE_A));
        m_bed.Set().Record(CONTINGENCY_SPELL_B, "SPL", ContingencySpellBytes(CONTINGENCY_PROJECTILE_B));
        m_bed.Set().Record(CONTINGENCY_SPELL_C, "SPL", ContingencySpellBytes(CONTINGENCY_PROJECTILE_C));
        m_bed.Build();
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(CONTINGENCY_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(CONTINGENCY_ANIMATION), CPoint(196, 96));
        ASSERT_NE(m_pCaster, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
    }

    void Reset()
    {
        List().ClearAll();
        m_pCaster->m_timedEffects.ClearAll();
        m_pCaster->m_equipedEffects.ClearAll();
        m_pCaster->m_nContingencyTimer = 0;
        m_bed.Game().m_gameSave.m_mode = 0;
        Messages().clear();
    }

    CContingencyList& List() { return m_pCaster->GetActiveStats()->m_contingencies; }

    // Stores the record on the caster, with the effect that made it in its timed list.
    CContingency* Store(const SContingencyRecord& r)
    {
        CGameEffect* pStored = CGameEffect::NewOfId(232);
        pStored->m_effectId = 232;
        pStored->m_sourceResource = CResRef(r.szSource);
        pStored->m_param1 = static_cast<LONG>(List().GetCount());
        m_pCaster->m_timedEffects.AddTail(pStored);
        auto* pRecord = new CContingency();
        pRecord->m_condition = CAITrigger(r.nCondition, 0);
        const char* aNames[3] = { "", "", "" };
        for (size_t i = 0; i < r.aSpells.size() && i < 3; i++) {
            aNames[i] = r.aSpells[i];
        }
        pRecord->m_spell1 = CResRef(aNames[0]);
        pRecord->m_spell2 = CResRef(aNames[1]);
        pRecord->m_spell3 = CResRef(aNames[2]);
        pRecord->m_target.SetInstance(r.bNobody ? CONTINGENCY_NOBODY : m_pTarget->m_id);
        pRecord->m_flags = r.nFlags;
        pRecord->m_effect.CopyFrom(*pStored);
        List().AddTail(pRecord);
        return pRecord;
    }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // The projectile types fired, in order (each spell is known by its own).
    std::vector<WORD> Fired(LONG* pAimedAt = nullptr)
    {
        std::vector<WORD> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageFireProjectile::SUBTYPE) {
                auto* pFire = static_cast<CMessageFireProjectile*>(p.get());
                a.push_back(pFire->m_nProjectileType);
                if (pAimedAt != nullptr) {
                    *pAimedAt = pFire->m_projectileTargetId;
                }
            }
        }
        return a;
    }

    // The "used up" lines shown for the caster.
    int UsedUpLines()
    {
        int n = 0;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == CMessageDisplayTextRef::SUBTYPE) {
                auto* pLine = static_cast<CMessageDisplayTextRef*>(p.get());
                n += pLine->m_strText == CONTINGENCY_USED_UP && pLine->m_targetId == m_pCaster->m_id ? 1 : 0;
            }
        }
        return n;
    }

    void SetTime(DWORD nTime) { m_bed.Game().GetWorldTimer().m_gameTime.store(nTime); }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSprite* m_pTarget = nullptr;
};

} // namespace

// Triggers: a matching record casts its spells at its target; one-shot records are used up (a
// line, the effect that stored them taken off) even when the target names nobody; a persistent
// record on trigger 32 that the creature caused itself ends the walk; cut-scenes fire nothing.
TEST_F(CContingencyListTest, TriggersFireMatchingRecords)
{
    const struct {
        const char* szCase;
        std::vector<SContingencyRecord> aRecords;
        SHORT nTrigger;
        BOOL bSelfCaused;
        DWORD nMode;
        std::vector<WORD> aFired;
        INT nLeft;
        int nUsedUpLines;
    } aCases[] = {
        { "one-shot: three spells, then used up",
            { { 2, 1, FALSE, { CONTINGENCY_SPELL_A, CONTINGENCY_SPELL_B, CONTINGENCY_SPELL_C } } }, 2, FALSE,
            0, { CONTINGENCY_PROJECTILE_A, CONTINGENCY_PROJECTILE_B, CONTINGENCY_PROJECTILE_C }, 0, 1 },
        { "persistent: fires and stays", { { 2, 0, FALSE, { CONTINGENCY_SPELL_A } } }, 2, FALSE, 0,
            { CONTINGENCY_PROJECTILE_A }, 1, 0 },
        { "another trigger", { { 3, 1, FALSE, { CONTINGENCY_SPELL_A } } }, 2, FALSE, 0, {}, 1, 0 },
        { "persistent 32 caused by itself stops the walk",
            { { 32, 0, FALSE, { CONTINGENCY_SPELL_A } }, { 32, 1, FALSE, { CONTINGENCY_SPELL_B } } }, 32,
            TRUE, 0, {}, 2, 0 },
        { "one-shot 32 caused by itself fires", { { 32, 1, FALSE, { CONTINGENCY_SPELL_B } } }, 32, TRUE, 0,
            { CONTINGENCY_PROJECTILE_B }, 0, 1 },
        { "persistent 32 caused by another",
            { { 32, 0, FALSE, { CONTINGENCY_SPELL_A } }, { 32, 1, FALSE, { CONTINGENCY_SPELL_B } } }, 32,
            FALSE, 0, { CONTINGENCY_PROJECTILE_A, CONTINGENCY_PROJECTILE_B }, 1, 1 },
        { "target names nobody: nothing cast, used up all the same",
            { { 2, 1, TRUE, { CONTINGENCY_SPELL_A } } }, 2, FALSE, 0, {}, 0, 1 },
        { "cut-scene 0x1016E", { { 2, 1, FALSE, { CONTINGENCY_SPELL_A } } }, 2, FALSE, 0x1016E, {}, 1, 0 },
        { "cut-scene 0x3016E", { { 2, 1, FALSE, { CONTINGENCY_SPELL_A } } }, 2, FALSE, 0x3016E, {}, 1, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Reset();
        SetTime(1000);
        for (const SContingencyRecord& r : c.aRecords) {
            Store(r);
        }
        m_bed.Game().m_gameSave.m_mode = c.nMode;
        CAIObjectType cause;
        cause.SetInstance(c.bSelfCaused ? m_pCaster->m_id : m_pTarget->m_id);
        LONG nAimedAt = -1;
        List().ProcessTrigger(m_pCaster, CAITrigger(c.nTrigger, cause, 0));
        EXPECT_EQ(Fired(&nAimedAt), c.aFired);
        if (!c.aFired.empty()) {
            EXPECT_EQ(nAimedAt, m_pTarget->m_id);
        }
        EXPECT_EQ(List().GetCount(), c.nLeft);
        EXPECT_EQ(UsedUpLines(), c.nUsedUpLines);
        // A used-up record takes the effect that stored it along.
        EXPECT_EQ(m_pCaster->m_timedEffects.GetCount(), c.nLeft);
    }
}

// A persistent record fires at most once per world-clock tick; status conditions are tested
// only when the countdown has run out, which restarts it at 100; trigger records are left to
// triggers.
TEST_F(CContingencyListTest, OncePerTickAndStatusConditionsOnTheCountdown)
{
    Reset();
    SetTime(500);
    Store({ 2, 0, FALSE, { CONTINGENCY_SPELL_A } });
    const CAITrigger hit(2, 0);
    List().ProcessTrigger(m_pCaster, hit);
    List().ProcessTrigger(m_pCaster, hit);
    EXPECT_EQ(Fired(), std::vector<WORD>({ CONTINGENCY_PROJECTILE_A }));
    SetTime(501);
    List().ProcessTrigger(m_pCaster, hit);
    EXPECT_EQ(Fired(), std::vector<WORD>({ CONTINGENCY_PROJECTILE_A, CONTINGENCY_PROJECTILE_A }));

    const struct {
        const char* szCase;
        LONG nCountdown;
        DWORD nMode;
        std::vector<WORD> aFired;
        LONG nCountdownAfter;
        INT nLeft;
    } aCases[] = {
        { "run out: the true condition fires, the false one waits", 0, 0, { CONTINGENCY_PROJECTILE_B }, 100,
            2 },
        { "below zero counts as run out", -3, 0, { CONTINGENCY_PROJECTILE_B }, 100, 2 },
        { "still counting", 1, 0, {}, 1, 3 },
        { "cut-scene", 0, 0x1016E, {}, 0, 3 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Reset();
        Store({ 2, 1, FALSE, { CONTINGENCY_SPELL_A } });
        Store({ 0x4023, 1, FALSE, { CONTINGENCY_SPELL_B } }); // True()
        Store({ 0x4030, 1, FALSE, { CONTINGENCY_SPELL_C } }); // False()
        m_pCaster->m_nContingencyTimer = c.nCountdown;
        m_bed.Game().m_gameSave.m_mode = c.nMode;
        List().ProcessStatusTriggers(m_pCaster);
        EXPECT_EQ(Fired(), c.aFired);
        EXPECT_EQ(m_pCaster->m_nContingencyTimer, c.nCountdownAfter);
        EXPECT_EQ(List().GetCount(), c.nLeft);
    }
}

// Records stored from a source fire at an object or a point when asked by that source's name;
// one-shot records then go without a line; others are left alone.
TEST_F(CContingencyListTest, FiringBySourceAtAnObjectOrAPoint)
{
    const struct {
        const char* szCase;
        BOOL bPoint;
        BOOL bTarget;
        std::vector<WORD> aFired;
        INT nLeft;
    } aCases[] = {
        { "at an object", FALSE, TRUE, { CONTINGENCY_PROJECTILE_A, CONTINGENCY_PROJECTILE_C }, 2 },
        { "no object: nothing cast, one-shot still removed", FALSE, FALSE, {}, 2 },
        { "at a point", TRUE, FALSE, { CONTINGENCY_PROJECTILE_A, CONTINGENCY_PROJECTILE_C }, 2 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Reset();
        Store({ 0, 1, TRUE, { CONTINGENCY_SPELL_A } });
        Store({ 0, 0, TRUE, { CONTINGENCY_SPELL_B }, "ZZOTHER" });
        Store({ 0, 0, TRUE, { CONTINGENCY_SPELL_C } });
        if (c.bPoint) {
            List().FireAtPoint(m_pCaster, CResRef(CONTINGENCY_SOURCE), CPoint(300, 96));
        } else {
            List().FireAtObject(m_pCaster, CResRef(CONTINGENCY_SOURCE), c.bTarget ? m_pTarget : nullptr);
        }
        EXPECT_EQ(Fired(), c.aFired);
        EXPECT_EQ(List().GetCount(), c.nLeft);
        EXPECT_EQ(UsedUpLines(), 0);
        EXPECT_EQ(m_pCaster->m_timedEffects.GetCount(), 2);
    }
}

// A copy keeps the order, flags, last checks and stored effects; copying replaces what the list
// held; Find answers the first record the trigger matches.
TEST_F(CContingencyListTest, CopyKeepsTheRecordsInOrder)
{
    Reset();
    Store({ 2, 1, FALSE, { CONTINGENCY_SPELL_A } })->m_nLastCheck = 7;
    Store({ 3, 0, TRUE, { CONTINGENCY_SPELL_B, CONTINGENCY_SPELL_C } })->m_nLastCheck = 9;
    Store({ 3, 1, FALSE, { CONTINGENCY_SPELL_C } });
    CContingencyList copy;
    copy.AddTail(new CContingency());
    copy = List();
    ASSERT_EQ(copy.GetCount(), 3);
    POSITION a = List().GetHeadPosition();
    POSITION b = copy.GetHeadPosition();
    while (a != nullptr) {
        const auto* pA = static_cast<const CContingency*>(List().GetNext(a));
        const auto* pB = static_cast<const CContingency*>(copy.GetNext(b));
        EXPECT_NE(pA, pB);
        EXPECT_EQ(pA->m_condition.m_triggerID, pB->m_condition.m_triggerID);
        EXPECT_EQ(pA->m_flags, pB->m_flags);
        EXPECT_EQ(pA->m_nLastCheck, pB->m_nLastCheck);
        EXPECT_EQ(pA->m_spell2, pB->m_spell2);
        EXPECT_EQ(pA->m_target.GetInstance(), pB->m_target.GetInstance());
        EXPECT_EQ(pA->m_effect.m_param1, pB->m_effect.m_param1);
        EXPECT_EQ(pA->m_effect.m_sourceResource, pB->m_effect.m_sourceResource);
    }
    const CContingency* pFound = copy.Find(CAITrigger(3, 0));
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->m_nLastCheck, 9u);
    EXPECT_EQ(copy.Find(CAITrigger(4, 0)), nullptr);
    // The statistics copy their lists with them.
    CDerivedStats stats(*m_pCaster->GetActiveStats());
    EXPECT_EQ(stats.m_contingencies.GetCount(), 3);
}

// A new effect record: probability 0 to 100, empty names, points (-1, -1), -1 at 0x9C and 1 at
// 0xC4; the rest zero.
TEST_F(CContingencyListTest, TheDefaultEffectRecord)
{
    const CGameEffectBase block;
    BYTE a[CGameEffectBase::SIZE];
    block.WriteBlock(a);
    const struct {
        DWORD nOffset;
        DWORD nValue;
    } aWords[] = { { 0x24, 100 }, { 0x78, 0xFFFFFFFF }, { 0x7C, 0xFFFFFFFF }, { 0x80, 0xFFFFFFFF },
        { 0x84, 0xFFFFFFFF }, { 0x9C, 0xFFFFFFFF }, { 0xC4, 1 } };
    for (DWORD nOffset = 8; nOffset < CGameEffectBase::SIZE; nOffset += 4) {
        DWORD nExpected = 0;
        for (const auto& w : aWords) {
            if (w.nOffset == nOffset) {
                nExpected = w.nValue;
            }
        }
        SCOPED_TRACE(nOffset);
        EXPECT_EQ(block.GetBlockDword(nOffset), nExpected);
    }
    EXPECT_TRUE(block.m_resource.IsEmpty());
    EXPECT_TRUE(block.m_resource2.IsEmpty());
    EXPECT_TRUE(block.m_resource3.IsEmpty());
    EXPECT_TRUE(block.m_sourceResource.IsEmpty());
}

// The creature's own trigger handling reaches the list: a trigger that happens to it fires the
// matching record, and its pending-trigger pass tests the status conditions when the countdown
// has run out.
TEST_F(CContingencyListTest, TheCreaturesTriggersReachTheList)
{
    Reset();
    SetTime(2000);
    Store({ 2, 1, FALSE, { CONTINGENCY_SPELL_A } });
    Store({ 0x4023, 1, FALSE, { CONTINGENCY_SPELL_B } });
    CAIObjectType cause;
    cause.SetInstance(m_pTarget->m_id);
    m_pCaster->SetTrigger(CAITrigger(2, cause, 0));
    EXPECT_EQ(Fired(), std::vector<WORD>({ CONTINGENCY_PROJECTILE_A }));
    m_pCaster->m_nContingencyTimer = 0;
    m_pCaster->ProcessPendingTriggers();
    EXPECT_EQ(Fired(), std::vector<WORD>({ CONTINGENCY_PROJECTILE_A, CONTINGENCY_PROJECTILE_B }));
    EXPECT_EQ(m_pCaster->m_nContingencyTimer, CContingencyList::STATUS_CHECK_PERIOD);
    EXPECT_TRUE(List().IsEmpty());
}

// The creature's update runs the status conditions' countdown: while the clock runs a counting
// countdown goes down by one and nothing is tested; once it is out the conditions are tested
// (whether the clock runs or not) and the countdown starts again.
TEST_F(CContingencyListTest, TheCreaturesUpdateTestsStatusConditions)
{
    const struct {
        const char* szCase;
        BOOL bClock;
        LONG nCountdown;
        std::vector<WORD> aFired;
        LONG nCountdownAfter;
    } aCases[] = {
        { "out: the true condition fires", TRUE, 0, { CONTINGENCY_PROJECTILE_B }, 100 },
        { "below zero counts as out", TRUE, -1, { CONTINGENCY_PROJECTILE_B }, 100 },
        { "counting: down by one", TRUE, 3, {}, 2 },
        { "the clock stands, counting: kept", FALSE, 3, {}, 3 },
        { "the clock stands, out: fires all the same", FALSE, 0, { CONTINGENCY_PROJECTILE_B }, 100 },
    };
    // The first update builds the statistics the list lives in.
    m_pCaster->AIUpdate();
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Reset();
        SetTime(3000);
        m_bed.SetClock(c.bClock);
        Store({ 0x4023, 0, FALSE, { CONTINGENCY_SPELL_B } }); // True()
        Store({ 0x4030, 0, FALSE, { CONTINGENCY_SPELL_C } }); // False()
        m_pCaster->m_nContingencyTimer = c.nCountdown;
        m_pCaster->AIUpdate();
        EXPECT_EQ(Fired(), c.aFired);
        EXPECT_EQ(m_pCaster->m_nContingencyTimer, c.nCountdownAfter);
        EXPECT_EQ(List().GetCount(), 2);
    }
    m_bed.SetClock(TRUE);
}
